/*
 * Tests of where the game keeps its files. chooseGameFolders turns FolderClues into a GameFolders;
 * the clues are a binary folder, a candidate game folder, whether that folder is writable, the
 * home folder, and the XDG config and data settings. gamePath maps each GameFile kind to a path.
 * prepareGameFolders creates the player's folders and reports each failure as a FolderTrouble.
 * InstalledTree builds an installed layout in a scratch folder, and FoldersInUse sets the
 * process-wide folders that pathInGameFolder and mapOnDisk read.
 */
#include "app/GameFolders.h"

#include "app/ReplayRun.h"
#include "world/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A game installed under <scratch>/usr: bin/ beside share/vovudid/ with its data and the first campaign.dat.
struct InstalledTree {
    ScratchDir dir;
    // prefix stands for the install root, data for its read-only share folder and home for the
    // player's home.
    std::string prefix = dir.file("usr"), data = prefix + "/share/vovudid", home = dir.file("home");
    InstalledTree() {
        fs::create_directories(prefix + "/bin");
        fs::create_directories(data + "/Shaders");
        fs::create_directories(data + "/Campaign");
        fs::create_directories(home);
        dir.write("usr/share/vovudid/campaign.dat", "first progress");
        dir.write("usr/share/vovudid/Campaign/01_first.map", "a map");
    }
    // The candidate game folder here is a path that is never created.
    FolderClues clues() const { return {prefix + "/bin", dir.file("elsewhere"), true, home, "", ""}; }
};

// Sets the process's folders for one test and puts the portable ones back after it.
struct FoldersInUse {
    explicit FoldersInUse(const GameFolders& f) { useGameFolders(f); }
    // Putting a default GameFolders back keeps the folders of one test from reaching the next.
    ~FoldersInUse() { useGameFolders(GameFolders()); }
};
}  // namespace

// Portable folders give the bare relative names. Installed ones put settings under the XDG config
// folder and progress, maps and screenshots under the XDG data folder, both in vovudid. Shaders
// and Campaign are read from the game's own data folder.
TEST(GameFolders, EachKindOfFileGoesWhereItsModeKeepsIt) {
    InstalledTree t;
    ScratchDir game;
    fs::create_directories(game.file("Shaders"));
    const std::string h = t.home;
    struct Case {
        const char* what;
        FolderClues clues;
        bool installed;
        std::string settings, progress, maps, screenshots, shaders, campaign;
    } cases[] = {
        // A build's game folder: every name exactly as the game has always used it.
        {"portable game folder",
         {game.path(), game.path(), true, h, "", ""},
         false,
         "settings.ini",
         "campaign.dat",
         "Maps",
         "Screenshots",
         "Shaders",
         "Campaign"},
        {"portable, started from elsewhere",
         {"/nowhere/bin", game.path(), true, h, "", ""},
         false,
         "settings.ini",
         "campaign.dat",
         "Maps",
         "Screenshots",
         "Shaders",
         "Campaign"},
        {"installed, XDG defaults", t.clues(), true, h + "/.config/vovudid/settings.ini",
         h + "/.local/share/vovudid/campaign.dat", h + "/.local/share/vovudid/Maps",
         h + "/.local/share/vovudid/Screenshots", t.data + "/Shaders", t.data + "/Campaign"},
        {"installed, XDG set",
         {t.prefix + "/bin", "/", true, h, "/cfg", "/dat"},
         true,
         "/cfg/vovudid/settings.ini",
         "/dat/vovudid/campaign.dat",
         "/dat/vovudid/Maps",
         "/dat/vovudid/Screenshots",
         t.data + "/Shaders",
         t.data + "/Campaign"},
        // A relative XDG folder is no folder at all: the default stands.
        {"installed, XDG relative",
         {t.prefix + "/bin", "/", true, h, "cfg", "dat"},
         true,
         h + "/.config/vovudid/settings.ini",
         h + "/.local/share/vovudid/campaign.dat",
         h + "/.local/share/vovudid/Maps",
         h + "/.local/share/vovudid/Screenshots",
         t.data + "/Shaders",
         t.data + "/Campaign"},
        {"game folder nobody may write",
         {"/nowhere/bin", game.path(), false, h, "", ""},
         true,
         h + "/.config/vovudid/settings.ini",
         h + "/.local/share/vovudid/campaign.dat",
         h + "/.local/share/vovudid/Maps",
         h + "/.local/share/vovudid/Screenshots",
         game.path() + "/Shaders",
         game.path() + "/Campaign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFolders f = chooseGameFolders(c.clues);
        EXPECT_EQ(f.installed, c.installed);
        EXPECT_EQ(gamePath(f, GameFile::Settings), c.settings);
        EXPECT_EQ(gamePath(f, GameFile::Progress), c.progress);
        EXPECT_EQ(gamePath(f, GameFile::Maps), c.maps);
        // BestReplays swaps the trailing "Maps" for "Replays/Best": "/dat/vovudid/Maps" becomes
        // "/dat/vovudid/Replays/Best".
        EXPECT_EQ(gamePath(f, GameFile::BestReplays), c.maps.substr(0, c.maps.size() - 4) + "Replays/Best");
        EXPECT_EQ(gamePath(f, GameFile::Screenshots), c.screenshots);
        EXPECT_EQ(gamePath(f, GameFile::Shaders), c.shaders);
        EXPECT_EQ(gamePath(f, GameFile::Campaign), c.campaign);
        // Portable, the start's clean-up looks where it always has.
        if (!f.installed) {
            // In portable mode the folders to be saved into are the same ones the start-up
            // clean-up already looks in.
            EXPECT_EQ(savingFolders(f), savedFolders());
        }
    }
}

TEST(GameFolders, AnInstalledGameMakesThePlayersFoldersAndCopiesTheFirstProgressOnlyWhereNoneExists) {
    InstalledTree t;
    const GameFolders f = chooseGameFolders(t.clues());
    ASSERT_TRUE(f.installed);
    // An empty trouble list means every folder was made.
    EXPECT_TRUE(prepareGameFolders(f).empty());
    for (GameFile kind : {GameFile::Maps, GameFile::Replays, GameFile::BestReplays, GameFile::Screenshots})
        EXPECT_TRUE(fs::is_directory(gamePath(f, kind))) << gamePath(f, kind);
    EXPECT_TRUE(fs::is_directory(f.config));
    // The first progress file is copied into the player's data folder.
    EXPECT_EQ(t.dir.read("home/.local/share/vovudid/campaign.dat"), "first progress");

    // The player's times are theirs from then on: a later start, or a reinstall, leaves them.
    t.dir.write("home/.local/share/vovudid/campaign.dat", "the player's times");
    t.dir.write("usr/share/vovudid/campaign.dat", "a newer first progress");
    // A second prepare finds the player's progress and copies nothing over it, even when the
    // installed copy has changed.
    EXPECT_TRUE(prepareGameFolders(f).empty());
    EXPECT_EQ(t.dir.read("home/.local/share/vovudid/campaign.dat"), "the player's times");
}

TEST(GameFolders, AFolderThatCannotBeMadeIsOneLineAndTheRestStillWorks) {
    InstalledTree t;
    // A file where the data folder should be: nothing, not even root, can make a folder below it.
    t.dir.write("blocked", "");
    FolderClues clues = t.clues();
    // The XDG data home is a file, so no folder can be created below it.
    clues.xdgDataHome = t.dir.file("blocked");
    const GameFolders f = chooseGameFolders(clues);
    std::vector<FolderTrouble> troubles;
    ASSERT_NO_THROW(troubles = prepareGameFolders(f));
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0].line,
              "Cannot write to " + t.dir.file("blocked") +
                  "/vovudid (Not a directory): progress, maps, replays and screenshots will not be saved");
    // The line carries the path and the system's reason, while lost is the short form of what is
    // given up.
    EXPECT_EQ(troubles[0].lost, "Progress, maps, replays and screenshots will not be saved");
    // Settings have a folder of their own, which still works.
    EXPECT_TRUE(fs::is_directory(f.config));

    // No home at all: every save fails with its reason; nothing lands in the working folder.
    const GameFolders homeless = chooseGameFolders({t.prefix + "/bin", "/", true, "", "", ""});
    // With no home, settings point under /dev/null/, so saving fails instead of landing in the
    // working folder.
    EXPECT_EQ(gamePath(homeless, GameFile::Settings).rfind("/dev/null/", 0), 0u)
        << gamePath(homeless, GameFile::Settings);
    // One trouble each for the config folder and the data folder.
    EXPECT_EQ(prepareGameFolders(homeless).size(), 2u);
    std::string why;
    EXPECT_FALSE(writeFileAtomically(gamePath(homeless, GameFile::Settings), "VOL=1\n", &why));
}

TEST(GameFolders, InstalledAReplayNamesItsMapAsTheGameKnowsItAndFindsItAgain) {
    InstalledTree t;
    const FoldersInUse use(chooseGameFolders(t.clues()));
    ASSERT_TRUE(prepareGameFolders(gameFolders()).empty());
    t.dir.write("home/.local/share/vovudid/Maps/mine.map", "my map");
    const std::string campaignMap = t.data + "/Campaign/01_first.map";
    const std::string playerMap = t.home + "/.local/share/vovudid/Maps/mine.map";
    EXPECT_EQ(pathInGameFolder(campaignMap), "Campaign/01_first.map");
    // A path through ".." is resolved before it is matched, so it names the same campaign map.
    EXPECT_EQ(pathInGameFolder(t.prefix + "/bin/../share/vovudid/Campaign/01_first.map"), "Campaign/01_first.map");
    EXPECT_EQ(pathInGameFolder(playerMap), "Maps/mine.map");
    EXPECT_EQ(mapOnDisk("Campaign/01_first.map"), gamePath(GameFile::Campaign) + "/01_first.map");
    EXPECT_EQ(mapOnDisk("Maps/mine.map"), gamePath(GameFile::Maps) + "/mine.map");
    // Anywhere else is no map of the game's.
    t.dir.write("stray.map", "a map");
    // A file outside the game's folders has no name within them, which is given as the empty
    // string.
    EXPECT_EQ(pathInGameFolder(t.dir.file("stray.map")), "");
}
