/*
 * Decides where each kind of game file lives and builds every path from that choice. processClues
 * gathers the program folder, working folder and environment; chooseGameFolders turns them into a
 * GameFolders, and useGameFolders stores it in the file-scope `current` that gamePath(kind),
 * mapOnDisk and mapGameName read afterwards. Portable mode leaves every folder empty, so joined()
 * yields bare relative names; installed mode fills the data, config and saves folders.
 * prepareGameFolders makes and probes the player's folders, collecting a FolderTrouble for each
 * failure, and seeds campaign.dat; savingFolders lists the folders that hold safely rewritten
 * files.
 */
#include "app/GameFolders.h"

#include "world/SafeFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Default-constructed, so portable until useGameFolders replaces it.
GameFolders current;

// Where the data of an installed game lies, seen from the program's own folder: <prefix>/bin and
// <prefix>/share/vovudid.
const char* const kDataFromProgram = "../share/vovudid";

bool holdsData(const fs::path& folder) {
    std::error_code ec;
    // A folder counts as holding data only if it has a Shaders subfolder; a filesystem error
    // counts as no.
    return !folder.empty() && fs::is_directory(folder / "Shaders", ec);
}

std::string joined(const std::string& folder, const std::string& name) {
    // For example, joined("", "settings.ini") gives "settings.ini", and
    // joined("/h/.config/vovudid", "settings.ini") gives "/h/.config/vovudid/settings.ini".
    return folder.empty() ? name : folder + "/" + name;
}

// An XDG variable counts only when it is an absolute path; a relative one is to be ignored.
std::string xdgFolder(const std::string& variable, const std::string& home, const char* fallback) {
    // A relative value such as "cfg" falls through to the home-based fallback.
    if (!variable.empty() && variable[0] == '/') return variable;
    // With no home at all, nothing of the player's can be kept anywhere: a path below a file can never be made,
    // so every save fails with its reason and nothing lands in the working folder by accident.
    if (home.empty()) return std::string("/dev/null/") + fallback;
    // For example, home "/home/p" and ".config" give "/home/p/.config"; the caller appends
    // "/vovudid".
    return home + "/" + fallback;
}

// Whether a file can be made in `folder`: tried, since permissions alone say nothing to root or on a read-only
// mount.
bool canWriteIn(const std::string& folder, std::string& why) {
    // The probe's name comes from temporaryPathFor, given the folder's "probe" path and this
    // process's id.
    const std::string probe = temporaryPathFor(folder + "/probe", static_cast<long>(getpid()));
    std::ofstream f(probe, std::ios::binary);
    if (!f) {
        // errno is read straight after the failed open, before anything else can change it.
        why = std::strerror(errno);
        return false;
    }
    f.close();
    std::remove(probe.c_str());
    return true;
}

// Makes `folder` (and its parents); true when it exists and takes files, else what is lost goes to `troubles`.
bool readyFolder(const std::string& folder, const std::string& lost, std::vector<FolderTrouble>& troubles) {
    std::error_code ec;
    // create_directories also succeeds when the folder already exists, so ec reports only a real
    // failure.
    fs::create_directories(folder, ec);
    std::string why;
    // A folder that could not be made is not probed; its error message becomes the reason.
    if (ec)
        why = ec.message();
    else if (canWriteIn(folder, why))
        return true;
    std::string shown = lost + " will not be saved";
    troubles.push_back({"Cannot write to " + folder + " (" + why + "): " + shown, shown});
    // The short form is the same text capitalised: "settings will not be saved" becomes "Settings
    // will not be saved".
    troubles.back().lost[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return false;
}
}  // namespace

GameFolders chooseGameFolders(const FolderClues& clues) {
    GameFolders f;
    std::error_code ec;
    const fs::path beside = fs::path(clues.programFolder) / kDataFromProgram;
    // An empty program folder would leave beside relative to the working folder, so it is tested
    // first.
    if (!clues.programFolder.empty() && holdsData(beside)) {
        f.installed = true;
        // weakly_canonical resolves ".." and symlinks; on error the lexical form is kept, e.g.
        // "/usr/bin/../share/vovudid" becomes "/usr/share/vovudid".
        f.data = fs::weakly_canonical(beside, ec).string();
        if (ec) f.data = beside.lexically_normal().string();
    } else if (holdsData(clues.workFolder) && !clues.workFolderWritable) {
        // A game folder somewhere only an administrator may write: its data is read from there all the same.
        f.installed = true;
        f.data = clues.workFolder;
    } else {
        // Portable: data, config and saves all stay empty.
        return f;
    }
    f.config = xdgFolder(clues.xdgConfigHome, clues.home, ".config") + "/vovudid";
    f.saves = xdgFolder(clues.xdgDataHome, clues.home, ".local/share") + "/vovudid";
    return f;
}

FolderClues processClues() {
    FolderClues c;
    std::error_code ec;
    // If the link cannot be read, programFolder stays empty and chooseGameFolders skips the
    // install-prefix test.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) c.programFolder = program.parent_path().string();
    c.workFolder = fs::current_path(ec).string();
    // Writability is asked of access(), which checks permissions only.
    c.workFolderWritable = access(c.workFolder.c_str(), W_OK) == 0;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    c.home = env("HOME");
    // HOME unset or empty: the password entry of the real user id supplies the home.
    if (c.home.empty()) {
        if (const passwd* pw = getpwuid(getuid())) c.home = pw->pw_dir ? pw->pw_dir : "";
    }
    c.xdgConfigHome = env("XDG_CONFIG_HOME");
    c.xdgDataHome = env("XDG_DATA_HOME");
    return c;
}

void useGameFolders(const GameFolders& f) { current = f; }
const GameFolders& gameFolders() { return current; }

std::string gamePath(const GameFolders& f, GameFile kind) {
    switch (kind) {
        case GameFile::Settings:
            return joined(f.config, "settings.ini");
        case GameFile::Progress:
            return joined(f.saves, "campaign.dat");
        case GameFile::Maps:
            return joined(f.saves, "Maps");
        case GameFile::Replays:
            return joined(f.saves, "Replays");
        case GameFile::BestReplays:
            return joined(f.saves, "Replays/Best");
        case GameFile::Screenshots:
            return joined(f.saves, "Screenshots");
        case GameFile::Shaders:
            return joined(f.data, "Shaders");
        case GameFile::Textures:
            return joined(f.data, "Textures");
        case GameFile::Sounds:
            return joined(f.data, "Sounds");
        case GameFile::Campaign:
            return joined(f.data, "Campaign");
        case GameFile::FirstProgress:
            return joined(f.data, "campaign.dat");
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return "";
}

std::string gamePath(GameFile kind) { return gamePath(current, kind); }

std::string mapOnDisk(const std::string& gameName) {
    // Portable: a replay's name is already the relative path of the file.
    if (!current.installed) return gameName;
    for (GameFile kind : {GameFile::Campaign, GameFile::Maps}) {
        const std::string prefix = kind == GameFile::Campaign ? "Campaign/" : "Maps/";
        // For example, "Maps/a.map" becomes gamePath(Maps) + "/a.map"; a name with neither prefix
        // is returned unchanged.
        if (gameName.compare(0, prefix.size(), prefix) == 0)
            return gamePath(kind) + "/" + gameName.substr(prefix.size());
    }
    return gameName;
}

std::string mapGameName(const std::string& path) {
    if (!current.installed || path.empty()) return path;
    std::error_code ec;
    // Both sides are made canonical so that symlinks or ".." in either path do not break the
    // comparison.
    const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return path;
    for (GameFile kind : {GameFile::Campaign, GameFile::Maps}) {
        const fs::path folder = fs::weakly_canonical(gamePath(kind), ec);
        if (ec) continue;
        const fs::path inside = file.lexically_relative(folder);
        // A file outside the folder gives an empty relative path or one starting "..". For
        // example, "/s/Maps/x/y.map" against "/s/Maps" gives "x/y.map", hence "Maps/x/y.map".
        if (inside.empty() || *inside.begin() == "..") continue;
        return (kind == GameFile::Campaign ? "Campaign/" : "Maps/") + inside.generic_string();
    }
    return path;
}

std::string folderSummary(const GameFolders& f) {
    if (!f.installed) return "Portable: settings, progress, maps, replays and screenshots stay in the game folder";
    return "Installed: data from " + f.data + ", settings in " + f.config +
           ", progress, maps, replays and "
           "screenshots in " +
           f.saves;
}

std::vector<FolderTrouble> prepareGameFolders(const GameFolders& f) {
    std::vector<FolderTrouble> problems;
    if (!f.installed) return problems;
    // A settings folder failure is only reported, while a saves failure returns early, since the
    // remaining folders lie inside saves.
    readyFolder(f.config, "settings", problems);
    if (!readyFolder(f.saves, "progress, maps, replays and screenshots", problems)) return problems;
    const std::pair<GameFile, const char*> inside[] = {{GameFile::Maps, "maps"},
                                                       {GameFile::Replays, "replays"},
                                                       {GameFile::BestReplays, "best-time replays"},
                                                       {GameFile::Screenshots, "screenshots"}};
    for (const auto& [kind, lost] : inside) readyFolder(gamePath(f, kind), lost, problems);
    // A player's progress is theirs: the shipped file only ever starts a campaign.dat that is not there.
    const std::string progress = gamePath(f, GameFile::Progress);
    // The shipped file is copied only when the player has none and the shipped one is a regular
    // file.
    if (fileKind(progress) == FileKind::Missing &&
        fileKind(gamePath(f, GameFile::FirstProgress)) == FileKind::Regular) {
        std::ifstream in(gamePath(f, GameFile::FirstProgress), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string why;
        if (!in || !writeFileAtomically(progress, bytes.str(), &why))
            problems.push_back({"Cannot write " + progress + " (" + why + "): progress will not be saved",
                                "Progress will not be saved"});
    }
    return problems;
}

std::vector<std::string> savingFolders(const GameFolders& f) {
    std::vector<std::string> folders;
    // The parent folders of the two files; an adjacent duplicate is skipped, so in portable mode
    // both give "." and it is listed once.
    for (GameFile kind : {GameFile::Settings, GameFile::Progress}) {
        const std::string file = gamePath(f, kind);
        const std::string::size_type slash = file.rfind('/');
        // A bare file name has no folder part, so its folder is ".".
        const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
        if (folders.empty() || folders.back() != folder) folders.push_back(folder);
    }
    for (GameFile kind : {GameFile::Maps, GameFile::Replays, GameFile::BestReplays, GameFile::Screenshots})
        folders.push_back(gamePath(f, kind));
    return folders;
}
