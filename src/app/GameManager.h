// The game between start-up and shut-down: the six menu screens, the title, campaign progress and the menu loop.
#pragma once

#include "app/CampaignManager.h"
#include "app/GameFolders.h"
#include "app/ControlsScreen.h"
#include "app/Logo.h"
#include "play/Replay.h"
#include "ui/StatusScreen.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
class World;

class GameManager {
public:
    StatusScreen mainMenu;
    StatusScreen settings;
    StatusScreen options;
    StatusScreen campaign;
    StatusScreen load;
    StatusScreen editMap;
    // The unfinished matches, newest first, when there is more than one to choose from.
    StatusScreen unfinished;
    ControlsScreen controls;  // opened from the settings screen, returns to it
    LogoVAO logo;
    CampaignManager campMan{gamePath(GameFile::Progress)};
    SDL_Window* window;
    StatusScreen* screen;
    int camp = 0, loadMission = 0, randMission = 0, quit = 0, setting = 0, back = 0, editor = 0;
    int fullScrn = 0, sing = 0, shadowSetting = 0, invertMouse = 0, showControls = 0, carryOn = 0;
    std::vector<JournalInfo> journals;
    int journalRows[kKeptJournals] = {};
    // Where unfinished matches are kept; tests point it into a scratch folder.
    std::string unfinishedFolder = gamePath(GameFile::UnfinishedReplays);
    static const int kMaxMaps = 1000;
    int maps[kMaxMaps] = {};
    std::vector<std::string> missionNames;
    // The settings screen as it was opened, so Escape can leave it exactly as it was.
    std::vector<SNumBox> settingsOpened;
    int fullScrnOpened = 0, singOpened = 0, shadowOpened = 0, invertOpened = 0;
    // Plays a prepared world to its end and returns World::run's result. Tests put a headless runner here.
    unsigned int (*runMatch)(World& w);
    // Plays a replay file on the window (0, or 1 with the reason on `err`). Tests put a stand-in here.
    int (*watchMatch)(const std::string& path, SDL_Window* window, std::ostream& out, std::ostream& err);

    // A null window makes a manager that never touches GL or the mouse: the menus' logic still works.
    explicit GameManager(SDL_Window* s);
    // The fields are declared so that they go in the intended order: the map listing, the campaign store,
    // the logo, then the screens from the edit map screen back to the main menu.
    ~GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The menu loop: input, drawing, then the screen's toggles, until the player quits.
    void run();
    // Clears, draws the logo and the current screen, waits 50 ms and swaps.
    void render();
    // Acts on the toggles the current screen's buttons have set (one pass of the menu loop after drawing).
    void pollToggles();
    // Whether the current screen's rows all end above the title's credit line, which would otherwise be drawn
    // through them.
    bool creditFits() const;
    // Rebuilds the campaign screen's rows from the campaign store.
    void refresh();
    // Volume, shadows and singularities apply at once; resolution, field of view and full screen at the next start.
    // A value outside its range is refused: the store keeps the old one, the box shows it again and the screen's
    // note says why. False when something was refused.
    // False as well when the file could not be written: the screen then says so and shows what the next
    // start will use.
    bool saveSettings();
    // The Controls screen's own buttons, over the menus or over a paused match: `shown` is the screen up now.
    void stepControls(StatusScreen*& shown);
    // Lists the folder Maps afresh into missionNames and the load screen, so a map saved a moment ago is there.
    void listMaps();
    // The Edit Map screen's "Open": the named map in the editor, or a new flat map of the screen's size when no
    // such map exists yet.
    void openEditor();
    // The replay the last match wrote, empty when it wrote none.
    std::string lastReplay;
    // Where saveSettings writes; tests point it into a scratch folder.
    std::string settingsPath = gamePath(GameFile::Settings);
    // Back was pressed on the settings screen after a failed save; the next Back leaves whatever happens.
    bool settingsRetried = false;

    // The campaign attempt being played: its difficulty's name, the best time there so far, and whether a
    // victory offers the next mission. Empty outside the campaign.
    struct CampaignLevel {
        std::string name;
        unsigned int best = 0;
        bool next = false;
    } campaignLevel;
    // "Next mission" was chosen on the last victory screen.
    bool nextWanted = false;
    // The settings screen (and its Controls screen) over a paused match, until Back or Escape.
    void settingsOverMatch(World& w);
    // Scrolls the campaign screen to the first mission with no victory yet.
    void scrollToUnfinished();

    // A generated world with the options screen's settings; the integer is not used.
    void skirmish(int, bool edit);
    // Maps/<name> (or Campaign/<name>) at a difficulty factor: the tick count on a win, 0 otherwise.
    unsigned int mission(const std::string& name, bool edit, bool camp, float dif);
    // Loads the map into a new world ready to run; null when the file is missing or broken, or when a map
    // that may not be edited is asked for in the editor.
    std::unique_ptr<World> prepareMission(const std::string& name, bool edit, bool camp, float dif);
    // Plays a kept replay from the menus; a replay that cannot be played is named on the campaign screen.
    void watch(const std::string& path);
    // Lists the unfinished matches afresh: the main menu offers "Continue" above the rest while there is one.
    void listUnfinishedMatches();
    // Continue: rebuilds the unfinished match and plays it on from where it stopped; a campaign mission won
    // counts its whole time. One that cannot be continued is set aside and the main menu says why. The match's
    // result as mission() gives it.
    unsigned int resume(const std::string& path);

private:
    void buildScreens();
    // Escape: back to the main menu (the settings screen as it was opened), or quit from the main menu.
    void escape();
    void openSettings();
    // The settings screen's boxes and toggles as they are now, for Escape to go back to.
    void rememberSettings();
    void enterMatch();
    void leaveMatch();
};

// The campaign rows' play parts: mission x at difficulty level y. A locked mission's part does nothing.
void playCamp(int x, int y);
void noplayCamp(int x, int y);
// The campaign rows' watch parts: the replay of mission x's best time at difficulty level y.
void watchCamp(int x, int y);
