// Where each kind of the game's files lives: beside the program in a portable game folder, or, installed, the
// data in the install prefix and the player's own files in the XDG folders of their home.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Every kind of file the game reads or writes by a name of its own.
enum class GameFile {
    Settings,     // settings.ini
    Progress,     // campaign.dat, the player's times
    Maps,         // the player's maps (Custom Map, the editor)
    Replays,      // a replay of every match
    BestReplays,  // the replay of each mission's best time
    Screenshots,  // Screenshots/NNNN.png
    Shaders,      // read-only from here on
    Textures,
    Sounds,
    Campaign,       // the shipped mission maps
    FirstProgress,  // the campaign.dat a new player starts from
};

struct GameFolders {
    // Portable: every folder is empty and each file keeps the name it has always had, relative to the working
    // folder. Installed: absolute folders for the read-only data, for settings.ini and for the rest of the
    // player's files.
    bool installed = false;
    std::string data, config, saves;
};

// What the chooser looks at; empty strings are unset variables.
struct FolderClues {
    std::string programFolder;  // where the running program is
    std::string workFolder;     // the working folder at start
    bool workFolderWritable = true;
    std::string home, xdgConfigHome, xdgDataHome;
};

// Installed when the program runs from an install prefix (its folder's ../share/vovudid holds the data) or when
// the working folder holds the data but cannot be written; portable otherwise, which is how the game has
// always run from its game folder.
GameFolders chooseGameFolders(const FolderClues& clues);
// The clues of this process: /proc/self/exe, the working folder and the environment (the password file's home
// when HOME is unset).
FolderClues processClues();

// The folders every other file name is made from; portable until the entry point says otherwise.
void useGameFolders(const GameFolders& f);
const GameFolders& gameFolders();

// The one answer to where a kind of file goes: a file's path (Settings, Progress, FirstProgress) or a folder's.
std::string gamePath(const GameFolders& f, GameFile kind);
std::string gamePath(GameFile kind);

// A map as a replay names it, "Campaign/<file>" or "Maps/<file>" whichever mode recorded it, to the file to open.
std::string mapOnDisk(const std::string& gameName);
// The reverse for a path that already names a file on disk (absolute or from the working folder): its
// "Campaign/..." or "Maps/..." name when installed and it lies in one of those folders; as given otherwise.
std::string mapGameName(const std::string& path);

// The line said once at start: the mode and its folders.
std::string folderSummary(const GameFolders& f);

// A folder of the player's that takes no files: the whole story for standard error, and the short one that fits
// a line of the menu.
struct FolderTrouble {
    std::string line;  // "Cannot write to <folder> (<reason>): <what> will not be saved"
    std::string lost;  // "<What> will not be saved"
};
// Installed only: makes the player's folders, copies the first campaign.dat where none exists yet, and says what
// each folder that cannot be made or written costs (the game then plays on without saving there). Portable:
// nothing to do.
std::vector<FolderTrouble> prepareGameFolders(const GameFolders& f);

// Every folder the game saves into through the safe rewrite, for the start's clean-up of interrupted saves.
std::vector<std::string> savingFolders(const GameFolders& f);
