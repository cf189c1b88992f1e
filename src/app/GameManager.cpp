#include "app/GameManager.h"

#include "app/GameOptions.h"
#include "app/Globals.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "ui/Input.h"
#include "world/World.h"
#include "world/WorldMaker.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>

namespace {
const std::map<int, std::string> kPlainTex = {{0, "button"}, {1, "unbutton"}};
const std::map<int, std::string> kOnOffTex = {{0, "off"}, {1, "on"}};
const std::map<int, std::string> kShadowTex = {{0, "off"}, {1, "low"}, {2, "medium"}, {3, "high"}};
const std::map<int, std::string> kDifficultyTex = {
    {0, "very easy"}, {1, "easy"}, {2, "normal"}, {3, "hard"}, {4, "insane"}};

unsigned int runOnScreen(World& w) { return w.run(); }

SButton plainButton(const std::string& name, int* toggle) { return SButton(name, kPlainTex, toggle, 2, 0); }

// A box's number truncated toward zero; a typed value beyond an int is held at its ends, a non-number reads 0.
int boxInt(const StatusScreen& s, const std::string& name) {
    const double v = std::atof(s.getText(name).c_str());
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A resolution the window can actually open with; anything else would stop the next start.
bool plausibleSize(const std::string& text) {
    const int v = std::atoi(text.c_str());
    return v >= 1 && v <= 16384;
}
// Degrees of turn per pixel of mouse movement: at 0 or below the view would not turn or turn backwards, and
// above 10 one pixel swings it further than a player can aim.
bool plausibleSensitivity(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && v > 0 && v <= 10;
}
}  // namespace

GameManager::GameManager(SDL_Window* s)
    : mainMenu(""),
      settings("Settings"),
      options("Skirmish Options"),
      campaign("Campaign"),
      load("Load Map"),
      editMap("Edit Map"),
      window(s),
      screen(&mainMenu),
      runMatch(runOnScreen) {
    scanDirectory(missionNames, "Maps");
    // The system lists a folder in no useful order; players find their maps by name.
    std::sort(missionNames.begin(), missionNames.end());
    buildScreens();
}

void GameManager::buildScreens() {
    mainMenu.addButton(plainButton("Campaign", &camp));
    mainMenu.addButton(plainButton("Custom Map", &loadMission));
    mainMenu.addButton(plainButton("Skirmish", &randMission));
    mainMenu.addButton(plainButton("Map Editor", &editor));
    mainMenu.addButton(plainButton("Settings", &setting));
    mainMenu.addButton(plainButton("Quit", &quit));

    for (size_t i = 0; i < missionNames.size() && i < static_cast<size_t>(kMaxMaps); ++i) {
        if (missionNames[i].empty() || missionNames[i][0] == '.') continue;
        load.addButton(plainButton(missionNames[i], &maps[i]));
    }
    load.addButton(plainButton("Back", &back));

    refresh();

    for (const char* row : {"Trees", "Enemies", "Smoothness", "Height", "Floor"}) options.addBox(SNumBox(row, "-1", false));
    options.addButton(plainButton("Skirmish", &randMission));
    options.addButton(plainButton("Map Editor", &editor));
    options.addButton(plainButton("Back", &back));

    editMap.addBox(SNumBox("Map", "test", true));
    editMap.addButton(plainButton("Open", &editor));
    editMap.addButton(plainButton("Back", &back));

    settings.addBox(SNumBox("X Resolution", gameOptions.getString("XRES", "800"), false));
    settings.addBox(SNumBox("Y Resolution", gameOptions.getString("YRES", "600"), false));
    settings.addBox(SNumBox("FOV", gameOptions.getString("FOV", "57"), false));
    settings.addBox(SNumBox("Volume", gameOptions.getString("VOL", "0.5"), false));
    settings.addBox(SNumBox("Sensitivity", gameOptions.getString("SENSITIVITY", "0.03"), false));
    // The window opens windowed unless FULLSCREEN is true, so the toggle starts from the same default.
    fullScrn = gameOptions.getBool("FULLSCREEN", false) ? 1 : 0;
    sing = gameOptions.getBool("SINGULARITY", true) ? 1 : 0;
    shadowSetting = std::clamp(gameOptions.getInt("SHADOWS", 3), 0, 3);
    settings.addButton(SButton("FullScreen", kOnOffTex, &fullScrn, 2, 0));
    settings.addButton(SButton("Singularities", kOnOffTex, &sing, 2, 0));
    settings.addButton(SButton("Shadows", kShadowTex, &shadowSetting, 4, 0));
    invertMouse = gameOptions.getBool("INVERT", false) ? 1 : 0;
    settings.addButton(SButton("Invert mouse", kOnOffTex, &invertMouse, 2, 0));
    settings.addButton(plainButton("Controls", &showControls));
    settings.addButton(plainButton("Back", &back));
}

void GameManager::refresh() {
    campaign.buttons.clear();
    for (int x = 0; x < CampaignManager::kMissions; ++x) {
        Mission& m = campMan.missions[x];
        campaign.addButton(SButton(m.name, kDifficultyTex, &m.diff, 5, x, m.beat ? playCamp : noplayCamp, m.time,
                                   m.beat ? "play" : "noplay", 1));
    }
    campaign.addButton(plainButton("Back", &back));
}

void GameManager::run() {
    if (window) glClearColor(0, 0, 0, 1);
    while (!quit) {
        menuInput(quit, screen);
        render();
        pollToggles();
    }
}

void GameManager::render() {
    if (!window) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    logo.showCredit = creditFits();
    logo.render();
    screen->render();
    SDL_Delay(50);
    SDL_GL_SwapWindow(window);
}

bool GameManager::creditFits() const {
    // The last row's top is 5 units per row below the first; its value column hangs 3 units under that.
    const float lastBottom = static_cast<float>(screen->offset - 5 * (screen->rowCount() - 1)) - 3.0f;
    return lastBottom > kCreditTop;
}

void GameManager::pollToggles() {
    if (back) {
        if (screen == &settings) saveSettings();
        screen = &mainMenu;
        back = 0;
    }
    if (setting) {
        setting = 0;
        screen = &settings;
    }
    if (showControls) {
        showControls = 0;
        screen = &controls.screen;
    }
    if (controls.back) {
        controls.back = 0;
        controls.screen.selected = -1;
        controls.save("settings.ini");
        screen = &settings;
    }
    if (screen == &controls.screen) controls.refresh();
    if (editor && screen == &mainMenu) {
        editor = 0;
        screen = &editMap;
    }
    if (editor && screen == &options) {
        editor = 0;
        skirmish(randMission, true);
    }
    if (editor && screen == &editMap) {
        editor = 0;
        mission(editMap.getText("Map") + ".map", true, false, 1);
    }
    if (camp) {
        screen = &campaign;
        camp = 0;
    }
    if (loadMission) {
        screen = &load;
        loadMission = 0;
    }
    for (int i = 0; i < kMaxMaps; ++i) {
        if (!maps[i]) continue;
        maps[i] = 0;
        if (static_cast<size_t>(i) < missionNames.size()) mission(missionNames[i], false, false, 1);
    }
    if (randMission && screen == &mainMenu) {
        screen = &options;
        randMission = 0;
    } else if (randMission && screen == &options) {
        randMission = 0;
        skirmish(0, false);
    }
}

void GameManager::saveSettings() {
    const std::string vol = settings.getText("Volume");
    gameOptions.setString("VOL", vol);
    soundManager.setVolume(gameOptions.getFloat("VOL", 0.5f));
    gameOptions.setString("SHADOWS", std::to_string(shadowSetting));
    gameOptions.setString("SINGULARITY", sing ? "true" : "false");
    const std::string sens = settings.getText("Sensitivity");
    if (plausibleSensitivity(sens))
        gameOptions.setString("SENSITIVITY", sens);
    else
        std::cerr << "Ignoring the sensitivity " << sens << "; SENSITIVITY stays "
                  << gameOptions.getString("SENSITIVITY", "0.03") << std::endl;
    gameOptions.setString("INVERT", invertMouse ? "true" : "false");

    GameOptions next = gameOptions;
    for (const auto& [key, row] : {std::pair<const char*, const char*>{"XRES", "X Resolution"}, {"YRES", "Y Resolution"}}) {
        const std::string text = settings.getText(row);
        if (plausibleSize(text))
            next.setString(key, text);
        else
            std::cerr << "Ignoring the window size " << text << "; " << key << " stays "
                      << next.getString(key, "unset") << std::endl;
    }
    next.setString("FOV", settings.getText("FOV"));
    next.setString("FULLSCREEN", fullScrn ? "true" : "false");
    next.writeOptions("settings.ini");
}

void GameManager::enterMatch() {
    if (!window) return;
    glClearColor(0.5f, 0.5f, 1, 1);
    SDL_ShowCursor(SDL_DISABLE);
}

void GameManager::leaveMatch() {
    if (!window) return;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, getTexture("blackground"));
    glActiveTexture(GL_TEXTURE0);
    SDL_ShowCursor(SDL_ENABLE);
    glClearColor(0, 0, 0, 1);
}

void GameManager::skirmish(int, bool edit) {
    enterMatch();
    {
        World w(100, 100, 100, window);
        makeSettings.trees = boxInt(options, "Trees");
        makeSettings.enemies = boxInt(options, "Enemies");
        makeSettings.smoothness = boxInt(options, "Smoothness");
        makeSettings.height = boxInt(options, "Height");
        makeSettings.bed = boxInt(options, "Floor");
        w.editorMode = edit;
        w.genRandomWorld();
        w.mapType = 1;
        runMatch(w);
    }
    leaveMatch();
    camp = 0;
    randMission = 0;
}

std::unique_ptr<World> GameManager::prepareMission(const std::string& name, bool edit, bool camp, float dif) {
    const std::string path = (camp ? "Campaign/" : "Maps/") + name;
    if (!std::ifstream(path, std::ios::binary)) return nullptr;
    auto w = std::make_unique<World>(100, 100, 100, window);
    w->editorMode = edit;
    if (!w->read(path)) {
        std::cerr << "Not starting " << path << ": the map could not be read" << std::endl;
        return nullptr;
    }
    if (w->mapType == 3 && edit) {
        std::cout << path << " cannot be opened in the editor" << std::endl;
        return nullptr;
    }
    // Whatever the editor saves is a plain custom map.
    if (edit) w->mapType = 1;
    w->applyDif(dif);
    return w;
}

unsigned int GameManager::mission(const std::string& name, bool edit, bool camp, float dif) {
    std::cout << "Loading: Maps/" << name << std::endl;
    std::unique_ptr<World> w = prepareMission(name, edit, camp, dif);
    if (!w) return 0;
    enterMatch();
    const unsigned int result = runMatch(*w);
    w.reset();
    leaveMatch();
    return result;
}

void playCamp(int x, int y) {
    GameManager* g = mainGame;
    if (!g || x < 0 || x >= CampaignManager::kMissions || y < 0 || y > 4) return;
    const unsigned int result = g->mission(g->campMan.missions[x].name, false, true, difficultyFactor(y));
    g->campMan.record(x, y, result);
    g->refresh();
    g->campMan.write();
}

void noplayCamp(int, int) {}
