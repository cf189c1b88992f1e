// Writing a player's file (settings, progress, maps) without ever leaving it half-written.
#pragma once

#include <string>

// Writes the bytes to a temporary file beside `path` and renames it over `path`.
// On failure the old file stays untouched, a line goes to stderr and false is returned.
bool writeFileAtomically(const std::string& path, const std::string& bytes);
