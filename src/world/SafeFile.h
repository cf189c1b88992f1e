// Writing a player's file (settings, progress, maps) without ever leaving it half-written.
#pragma once

#include <string>
#include <vector>

// Writes the bytes to a temporary file beside `path` and renames it over `path`.
// On failure the old file stays untouched, a line goes to stderr, false is returned and, when `why` is given,
// it receives the reason in a player's words ("permission denied").
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// The temporary file a write of `path` goes through in process `pid`: hidden (a leading dot) so that no list
// of the game shows it, and ending in ".tmp" and the pid so that a crashed run's leftovers can be told apart.
std::string temporaryPathFor(const std::string& path, long pid);

// Removes the temporary files in `folder` left by runs that are no longer alive (a kill or a crash in the
// middle of a save); files of a live process are left alone. Only the exact names temporaryPathFor makes count
// (hidden, a name, ".tmp" and a pid): a player's castle.tmp99999 is theirs. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

// Every folder, under the game folder `root`, that the game saves files into through writeFileAtomically.
const std::vector<std::string>& savedFolders();
// removeStaleTemporaries over every one of savedFolders(); the total removed.
int removeInterruptedSaves(const std::string& root = ".");

// What a path names. A device, a pipe or a folder would block a reader or never end: only regular files are read,
// whether the path comes from the command line, a replay or a menu.
enum class FileKind { Missing, Regular, Other };
FileKind fileKind(const std::string& path);

// Only the letters, digits, '-' and '_' of `name` (spaces and dots become '_'), at most 40 of them, for a file
// name that stays in its folder; `fallback` when nothing is left.
std::string safeFileStem(const std::string& name, const std::string& fallback);
