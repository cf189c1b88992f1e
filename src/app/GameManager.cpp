#include "app/GameManager.h"

#include "app/CommandLine.h"
#include "app/GameFolders.h"
#include "app/GameOptions.h"
#include "app/ReplayRun.h"
#include "world/SafeFile.h"
#include "play/Replay.h"
#include "app/SaveNotice.h"
#include "app/Unfinished.h"
#include "app/Globals.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "ui/Input.h"
#include "world/World.h"
#include "world/WorldMaker.h"
#include "graphics/WindowSize.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {
const std::map<int, std::string> kPlainTex = {{0, "button"}, {1, "unbutton"}};
const std::map<int, std::string> kOnOffTex = {{0, "off"}, {1, "on"}};
const std::map<int, std::string> kShadowTex = {{0, "off"}, {1, "low"}, {2, "medium"}, {3, "high"}};
const std::map<int, std::string> kDifficultyTex = {
    {0, "very easy"}, {1, "easy"}, {2, "normal"}, {3, "hard"}, {4, "insane"}};

unsigned int runOnScreen(World& w) { return w.run(); }

void settingsFromPause(World* w) {
    if (mainGame) mainGame->settingsOverMatch(*w);
}

SButton plainButton(const std::string& name, int* toggle) { return SButton(name, kPlainTex, toggle, 2, 0); }

// Every skirmish box takes what a replay's header can record, so the match and its replay make the same world;
// -1 (and any number past what generation takes) leaves the choice to chance.
WholeRange skirmishBox(const char* row) { return {row, ReplayHeader::kSettingLow, ReplayHeader::kSettingHigh}; }
const char kSkirmishNote[] = "-1: random";

// The settings the Settings screen shows in number boxes, each under its row's caption in the settings table.
const char* const kBoxKeys[] = {"XRES", "YRES", "FOV", "VOL", "SENSITIVITY"};

SNumBox* findBox(StatusScreen& s, const std::string& name) {
    for (SNumBox& b : s.boxes)
        if (b.name == name) return &b;
    return nullptr;
}

// Every row of the settings screen as the store `o` has it, read with the table's defaults as the game reads it.
void showSettings(GameManager& g, const GameOptions& o) {
    for (const char* key : kBoxKeys)
        if (SNumBox* box = findBox(g.settings, findSetting(key)->row)) box->text = o.getString(key);
    g.fullScrn = o.getBool("FULLSCREEN") ? 1 : 0;
    g.sing = o.getBool("SINGULARITY") ? 1 : 0;
    g.shadowSetting = std::clamp(o.getInt("SHADOWS"), 0, 3);
    g.invertMouse = o.getBool("INVERT") ? 1 : 0;
}

// The sizes a new map from the Edit Map screen may have: big enough to stand in, small enough to edit smoothly.
const int kNewMapMin = 10, kNewMapMax = 256;
}  // namespace

GameManager::GameManager(SDL_Window* s)
    : mainMenu(""),
      settings("Settings"),
      options("Skirmish Options"),
      campaign("Campaign"),
      load("Load Map"),
      editMap("Edit Map"),
      unfinished("Continue"),
      window(s),
      screen(&mainMenu),
      runMatch(runOnScreen),
      watchMatch(watchReplay) {
    buildScreens();
    listUnfinishedMatches();
    if (window) settingsInMatch = settingsFromPause;
}

void GameManager::listMaps() {
    missionNames.clear();
    scanDirectory(missionNames, gamePath(GameFile::Maps));
    // The system lists a folder in no useful order; players find their maps by name.
    std::sort(missionNames.begin(), missionNames.end());
    std::fill(std::begin(maps), std::end(maps), 0);
    load.buttons.clear();
    for (size_t i = 0; i < missionNames.size() && i < static_cast<size_t>(kMaxMaps); ++i) {
        if (missionNames[i].empty() || missionNames[i][0] == '.') continue;
        load.addButton(plainButton(missionNames[i], &maps[i]));
    }
    load.addButton(plainButton("Back", &back));
    // A list longer than the window keeps its Back row in view.
    load.pinned = load.rowCount() > 18 ? 1 : 0;
    load.offset = 83;
}

void GameManager::buildScreens() {
    mainMenu.addButton(plainButton("Campaign", &camp));
    mainMenu.addButton(plainButton("Custom Map", &loadMission));
    mainMenu.addButton(plainButton("Skirmish", &randMission));
    mainMenu.addButton(plainButton("Map Editor", &editor));
    mainMenu.addButton(plainButton("Settings", &setting));
    mainMenu.addButton(plainButton("Quit", &quit));

    listMaps();

    refresh();
    // Twenty-six missions run past the window: Back stays at its foot.
    campaign.pinned = 1;

    for (const char* row : {"Trees", "Enemies", "Smoothness", "Height", "Floor"})
        options.addBox(SNumBox(row, "-1", false));
    // Every box starts at -1, which a player cannot guess the meaning of.
    options.note = kSkirmishNote;
    options.addButton(plainButton("Skirmish", &randMission));
    options.addButton(plainButton("Map Editor", &editor));
    options.addButton(plainButton("Back", &back));

    editMap.addBox(SNumBox("Map", "test", true));
    // The size of a new map, used when "Open" names a map that does not exist yet.
    editMap.addBox(SNumBox("Width", "64", false));
    editMap.addBox(SNumBox("Height", "48", false));
    editMap.addBox(SNumBox("Depth", "64", false));
    editMap.addButton(plainButton("Open", &editor));
    editMap.addButton(plainButton("Back", &back));

    for (const char* key : kBoxKeys) settings.addBox(SNumBox(findSetting(key)->row, "", false));
    // The toggles start from the defaults the game itself reads with: the window opens windowed unless
    // FULLSCREEN is true.
    settings.addButton(SButton("FullScreen", kOnOffTex, &fullScrn, 2, 0));
    settings.addButton(SButton("Singularities", kOnOffTex, &sing, 2, 0));
    settings.addButton(SButton("Shadows", kShadowTex, &shadowSetting, 4, 0));
    settings.addButton(SButton("Invert mouse", kOnOffTex, &invertMouse, 2, 0));
    showSettings(*this, gameOptions);
    settings.addButton(plainButton("Controls", &showControls));
    settings.addButton(plainButton("Back", &back));
    rememberSettings();
}

void GameManager::scrollToUnfinished() {
    int first = 0;
    while (first < CampaignManager::kMissions - 1) {
        const unsigned int* t = campMan.missions[first].time;
        if (std::all_of(t, t + 5, [](unsigned int v) { return v == 0; })) break;
        ++first;
    }
    // Two finished missions stay in view above it, for a player who wants to play one again.
    campaign.offset = 83 + 5 * std::max(0, first - 2);
    campaign.setOffset(0);
}

void GameManager::refresh() {
    campaign.buttons.clear();
    for (int x = 0; x < CampaignManager::kMissions; ++x) {
        Mission& m = campMan.missions[x];
        SButton row(m.name, kDifficultyTex, &m.diff, 5, x, m.beat ? playCamp : noplayCamp, m.time,
                    m.beat ? "play" : "noplay", 1);
        // A click meant for the row above must not set a locked mission's difficulty.
        row.locked = !m.beat;
        // A best time whose replay is still there can be watched again.
        row.watchBack = watchCamp;
        for (int level = 0; level < 5; ++level)
            row.watchable.push_back(m.time[level] != 0 && fileKind(bestReplayPath(m.name, level)) == FileKind::Regular);
        campaign.addButton(std::move(row));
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
    showFrame(window);
}

bool GameManager::creditFits() const {
    // The last row's top is 5 units per row below the first; its value column hangs 3 units under that.
    const float lastBottom = static_cast<float>(screen->offset - 5 * (screen->rowCount() - 1)) - 3.0f;
    return lastBottom > kCreditTop;
}

void GameManager::escape() {
    quit = 0;
    if (screen == &mainMenu) {
        quit = 1;
        return;
    }
    // Escape on the settings screen is a cancel: what was typed is dropped and nothing is written.
    if (screen == &settings) {
        settings.boxes = settingsOpened;
        fullScrn = fullScrnOpened;
        sing = singOpened;
        shadowSetting = shadowOpened;
        invertMouse = invertOpened;
        settings.note.clear();
    }
    // On the Controls screen it puts back the keys the screen opened with and returns to the settings.
    if (screen == &controls.screen) {
        controls.cancel();
        screen = &settings;
        return;
    }
    screen = &mainMenu;
}

void GameManager::rememberSettings() {
    settingsOpened = settings.boxes;
    fullScrnOpened = fullScrn;
    singOpened = sing;
    shadowOpened = shadowSetting;
    invertOpened = invertMouse;
}

void GameManager::openSettings() {
    settings.note.clear();
    settings.selected = -1;
    rememberSettings();
    screen = &settings;
}

void GameManager::pollToggles() {
    if (quit == -1) escape();
    if (back) {
        back = 0;
        // A refused value or a failed save keeps the settings screen up, saying why; after a failed save the next
        // Back leaves whatever happens.
        if (screen != &settings) {
            screen = &mainMenu;
        } else {
            const bool stay = !saveSettings() && !settingsRetried;
            settingsRetried = stay;
            if (!stay) screen = &mainMenu;
        }
    }
    if (setting) {
        setting = 0;
        openSettings();
    }
    stepControls(screen);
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
        openEditor();
    }
    if (camp) {
        screen = &campaign;
        camp = 0;
        scrollToUnfinished();
    }
    if (loadMission) {
        listMaps();
        screen = &load;
        loadMission = 0;
    }
    for (int i = 0; i < kMaxMaps; ++i) {
        if (!maps[i]) continue;
        maps[i] = 0;
        if (static_cast<size_t>(i) < missionNames.size()) mission(missionNames[i], false, false, 1);
    }
    if (carryOn) {
        carryOn = 0;
        // One match to go on with is one click away; several are listed, newest first.
        if (journals.size() == 1) {
            resume(journals[0].path);
        } else if (!journals.empty()) {
            screen = &unfinished;
        }
    }
    for (size_t i = 0; i < journals.size() && i < static_cast<size_t>(kKeptJournals); ++i) {
        if (!journalRows[i]) continue;
        journalRows[i] = 0;
        const std::string path = journals[i].path;
        screen = &mainMenu;
        resume(path);
        break;
    }
    if (randMission && screen == &mainMenu) {
        screen = &options;
        randMission = 0;
    } else if (randMission && screen == &options) {
        randMission = 0;
        skirmish(0, false);
    }
}

void GameManager::stepControls(StatusScreen*& shown) {
    if (showControls) {
        showControls = 0;
        controls.open();
        shown = &controls.screen;
    }
    if (controls.back) {
        controls.back = 0;
        // A failed save keeps the Controls screen up with the reason; the keys stay bound for this run.
        std::string why;
        if (controls.save(settingsPath, &why)) {
            setSaveNotice(controls.screen, "");
            shown = &settings;
        } else {
            setSaveNotice(controls.screen, "Could not save the controls: " + why);
        }
    }
    if (shown == &controls.screen) controls.refresh();
}

bool GameManager::saveSettings() {
    // What the file holds now: the live store has the old window keys, the file may have newer ones.
    const GameOptions onDisk(settingsPath);
    std::string refused;
    GameOptions next = gameOptions;
    for (const char* key : kBoxKeys) {
        const SettingRow& setting = *findSetting(key);
        SNumBox* box = findBox(settings, setting.row);
        if (!box) continue;
        const std::string why = settingRefusal(setting, box->text);
        if (why.empty()) {
            // A whole number is saved as the game reads it: a typed fraction is dropped here, not at the next start.
            if (setting.kind == SettingKind::Whole) box->text = std::to_string(std::atoi(box->text.c_str()));
            next.setString(key, box->text);
            continue;
        }
        // The value in force stays, in the file and in the box: the file's, else the one read at start, else the
        // default every reader falls back to.
        std::string kept = setting.def;
        for (const GameOptions* o : {static_cast<const GameOptions*>(&gameOptions), &onDisk}) {
            const std::string v = o->getString(key, "");
            if (!v.empty() && settingRefusal(setting, v).empty()) kept = v;
        }
        std::cerr << "Ignoring " << setting.row << " " << box->text << "; " << key << " stays " << kept << std::endl;
        box->text = kept;
        next.setString(key, kept);
        if (refused.empty()) refused = why;
    }
    next.setString("SHADOWS", std::to_string(shadowSetting));
    next.setString("SINGULARITY", sing ? "true" : "false");
    next.setString("INVERT", invertMouse ? "true" : "false");
    next.setString("FULLSCREEN", fullScrn ? "true" : "false");
    std::string why;
    if (!next.writeOptions(settingsPath, &why)) {
        setSaveNotice(settings, "Could not save settings: " + why);
        // Nothing was saved, so nothing changes now either; every row goes back to what the next start will read.
        GameOptions inFile(settingsPath);
        inFile.dropBadSettings(std::cerr);
        showSettings(*this, inFile);
        settings.note = refused;
        rememberSettings();
        return false;
    }
    // Volume, mouse and shadows apply at once; the window and the field of view wait for the next start.
    for (const char* key : {"VOL", "SENSITIVITY", "SHADOWS", "SINGULARITY", "INVERT"})
        gameOptions.setString(key, next.getString(key, ""));
    soundManager.setVolume(gameOptions.getFloat("VOL"));
    setSaveNotice(settings, "");
    settings.note = refused;
    // What the screen shows now is what is in force: a later Escape goes back to it.
    rememberSettings();
    return refused.empty();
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
    // Every box is read before any is used: one refused box starts nothing and changes nothing.
    int* fields[] = {&makeSettings.trees, &makeSettings.enemies, &makeSettings.smoothness, &makeSettings.height,
                     &makeSettings.bed};
    const char* rows[] = {"Trees", "Enemies", "Smoothness", "Height", "Floor"};
    Typed<long long> typed[5];
    for (int i = 0; i < 5; ++i) typed[i] = options.whole(skirmishBox(rows[i]));
    options.note = kSkirmishNote;
    if (!options.noteRefusals(
            {typed[0].refusal, typed[1].refusal, typed[2].refusal, typed[3].refusal, typed[4].refusal}))
        return;
    for (int i = 0; i < 5; ++i) *fields[i] = static_cast<int>(typed[i].value);
    enterMatch();
    // "Restart" on the pause screen plays a new world made with the same options.
    for (bool again = true; again;) {
        World w(100, 100, 100, window);
        w.editorMode = edit;
        w.rng.reseed(chooseMatchSeed());
        w.genRandomWorld();
        w.mapType = 1;
        w.objective = skirmishObjective(w.mindsLeft());
        // A generated world exists nowhere else: leaving it unsaved asks first.
        w.unsaved = edit;
        ReplayRecorder recording;
        if (!edit && startRecording(recording, w, "", 2))
            startJournal(recording, "skirmish", std::cerr, unfinishedFolder);
        runMatch(w);
        if (!edit) finishRecording(recording, w, "", std::cout);
        again = w.restartRequested;
    }
    leaveMatch();
    camp = 0;
    randMission = 0;
    listUnfinishedMatches();
}

std::unique_ptr<World> GameManager::prepareMission(const std::string& name, bool edit, bool camp, float dif) {
    const std::string path = gamePath(camp ? GameFile::Campaign : GameFile::Maps) + "/" + name;
    if (fileKind(path) != FileKind::Regular) return nullptr;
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
    w->rng.reseed(chooseMatchSeed());
    w->levelName = campaignLevel.name;
    w->bestBefore = campaignLevel.best;
    w->offerNext = campaignLevel.next;
    return w;
}

unsigned int GameManager::mission(const std::string& name, bool edit, bool camp, float dif) {
    std::cout << "Loading: Maps/" << name << std::endl;
    std::unique_ptr<World> w = prepareMission(name, edit, camp, dif);
    if (!w) return 0;
    enterMatch();
    const std::string path = (camp ? "Campaign/" : "Maps/") + name;
    // Every attempt is a match of its own, with a replay of its own.
    auto recorded = [&](World& world) {
        ReplayRecorder recording;
        if (!edit && startRecording(recording, world, path, difficultyLevel(dif)))
            startJournal(recording, path, std::cerr, unfinishedFolder);
        unsigned int r = runMatch(world);
        const std::string saved = edit ? "" : finishRecording(recording, world, path, std::cout);
        lastReplay = saved;
        return r;
    };
    // "Restart" on the pause screen or "Retry" on the end screen: the same map afresh. The quickest victory of
    // the attempts counts, with its replay.
    unsigned int best = 0;
    std::string bestReplay;
    for (;;) {
        const unsigned int result = recorded(*w);
        if (result != 0 && (best == 0 || result < best)) {
            best = result;
            bestReplay = lastReplay;
            if (campaignLevel.best == 0 || result < campaignLevel.best) campaignLevel.best = result;
        }
        nextWanted = w->nextRequested;
        if (!w->restartRequested) break;
        std::cout << "Loading: Maps/" << name << std::endl;
        w.reset();
        w = prepareMission(name, edit, camp, dif);
        if (!w) break;
    }
    if (best != 0) lastReplay = bestReplay;
    w.reset();
    leaveMatch();
    listUnfinishedMatches();
    return best;
}

void GameManager::openEditor() {
    const std::string name = editMap.getText("Map");
    const std::string file = name + ".map";
    if (fileKind(gamePath(GameFile::Maps) + "/" + file) == FileKind::Regular) {
        editMap.note.clear();
        std::cout << "Loading: Maps/" << file << std::endl;
        if (std::unique_ptr<World> w = prepareMission(file, true, false, 1)) {
            w->mapName = name;
            enterMatch();
            runMatch(*w);
            w.reset();
            leaveMatch();
        }
        return;
    }
    // No such map yet: a new flat one of the size on the screen, saved under the typed name.
    if (name.empty()) {
        editMap.note = "Name the map first";
        return;
    }
    int size[3] = {0, 0, 0};
    const char* rows[3] = {"Width", "Height", "Depth"};
    Typed<long long> typed[3];
    for (int i = 0; i < 3; ++i) typed[i] = editMap.whole({rows[i], kNewMapMin, kNewMapMax});
    editMap.note.clear();
    if (!editMap.noteRefusals({typed[0].refusal, typed[1].refusal, typed[2].refusal})) return;
    for (int i = 0; i < 3; ++i) size[i] = static_cast<int>(typed[i].value);
    std::cout << "New map: Maps/" << file << " (" << size[0] << " x " << size[1] << " x " << size[2] << ")"
              << std::endl;
    enterMatch();
    {
        World w(static_cast<unsigned>(size[0]), static_cast<unsigned>(size[1]), static_cast<unsigned>(size[2]), window);
        w.editorMode = true;
        w.makeFlatMap();
        w.mapName = name;
        runMatch(w);
    }
    leaveMatch();
}

void playCamp(int x, int y) {
    GameManager* g = mainGame;
    if (!g || x < 0 || x >= CampaignManager::kMissions || y < 0 || y > 4) return;
    // A victory leads on only to a mission there is.
    const bool next = x + 1 < CampaignManager::kMissions && !g->campMan.missions[x + 1].name.empty();
    g->campaignLevel = {kDifficultyTex.at(y), g->campMan.missions[x].time[y], next};
    g->nextWanted = false;
    const unsigned int result = g->mission(g->campMan.missions[x].name, false, true, difficultyFactor(y));
    g->campaignLevel = {};
    // The best time keeps the replay that made it; a slower victory leaves both alone.
    if (g->campMan.record(x, y, result) && !g->lastReplay.empty())
        keepBestReplay(g->lastReplay, g->campMan.missions[x].name, y, std::cout);
    g->refresh();
    std::string why;
    setSaveNotice(g->campaign, g->campMan.write(&why) ? "" : "Could not save campaign progress: " + why);
    // "Next mission" on the victory screen: the one just unlocked, at the same difficulty.
    if (g->nextWanted && result != 0 && x + 1 < CampaignManager::kMissions && g->campMan.missions[x + 1].beat) {
        g->nextWanted = false;
        g->campMan.missions[x + 1].diff = y;
        playCamp(x + 1, y);
    }
    g->nextWanted = false;
}

void noplayCamp(int, int) {}

void GameManager::settingsOverMatch(World& w) {
    StatusScreen* const was = screen;
    openSettings();
    StatusScreen* shown = &settings;
    // Drawn over the frozen view, it needs the backing a world panel has.
    settings.opaque = controls.screen.opaque = true;
    for (;;) {
        int closed = 0;
        menuInput(closed, shown);
        if (closed == 1) {
            w.result = 2;
            break;
        }
        if (closed == -1) {
            // Escape: the Controls screen goes back to the settings, the settings back to the match, each as opened.
            screen = shown;
            escape();
            if (shown == &settings) break;
            shown = &settings;
        }
        if (back) {
            back = 0;
            const bool stay = !saveSettings() && !settingsRetried;
            settingsRetried = stay;
            if (!stay) break;
        }
        stepControls(shown);
        if (!window) continue;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w.renderForDialog();
        glClear(GL_DEPTH_BUFFER_BIT);
        shown->render();
        showFrame(window);
        SDL_Delay(30);
    }
    settings.opaque = controls.screen.opaque = false;
    screen = was;
}

void GameManager::watch(const std::string& path) {
    std::ostringstream why;
    enterMatch();
    const int code = watchMatch(path, window, std::cout, why);
    leaveMatch();
    std::cerr << why.str();
    // The reason is on the error stream; the note must fit beside the title.
    campaign.note = code == 0 ? "" : "That replay cannot be played";
    refresh();
}

void watchCamp(int x, int y) {
    GameManager* g = mainGame;
    if (!g || x < 0 || x >= CampaignManager::kMissions || y < 0 || y > 4) return;
    g->watch(bestReplayPath(g->campMan.missions[x].name, y));
}

namespace {
// A Continue row: the mission, how far it got, and whether it was left on purpose or cut off.
std::string journalRow(const JournalInfo& j) {
    return j.name + " " + ticksToClock(static_cast<unsigned int>(j.tick)) + (j.saved ? "" : " (cut off)");
}
}  // namespace

void GameManager::listUnfinishedMatches() {
    journals = listUnfinished(unfinishedFolder);
    if (journals.size() > static_cast<size_t>(kKeptJournals)) journals.resize(kKeptJournals);
    // The main menu's Continue row and the line above it come and go with the unfinished matches.
    mainMenu.labels.clear();
    if (!mainMenu.buttons.empty() && mainMenu.buttons.front().name == "Continue")
        mainMenu.buttons.erase(mainMenu.buttons.begin());
    if (!journals.empty()) {
        mainMenu.addLabel(SLabel(journalRow(journals.front()), static_cast<int*>(nullptr), nullptr, 3));
        mainMenu.buttons.insert(mainMenu.buttons.begin(), plainButton("Continue", &carryOn));
    }
    unfinished.buttons.clear();
    std::fill(std::begin(journalRows), std::end(journalRows), 0);
    for (size_t i = 0; i < journals.size(); ++i)
        unfinished.addButton(plainButton(journalRow(journals[i]), &journalRows[i]));
    unfinished.addButton(plainButton("Back", &back));
    if (screen == &unfinished && journals.empty()) screen = &mainMenu;
}

unsigned int GameManager::resume(const std::string& path) {
    JournalInfo info;
    peekJournal(path, info);
    std::cout << "Continuing: " << path << std::endl;
    // A long match takes a moment to play again: past half a second the screen says how far it is.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    Clock::time_point drawn = began;
    StatusScreen* shown = screen;
    auto progress = [&](long long t, long long last) {
        const Clock::time_point now = Clock::now();
        if (now - began < std::chrono::milliseconds(500) || now - drawn < std::chrono::milliseconds(250)) return;
        drawn = now;
        shown->note = "Rebuilding the match: " + std::to_string(last > 0 ? t * 100 / last : 100) + "%";
        if (window) SDL_PumpEvents();
        render();
    };
    ReplayRecorder recording;
    std::string why;
    std::unique_ptr<World> w = resumeMatch(path, recording, window, why, progress);
    shown->note.clear();
    if (!w) {
        std::cerr << "Cannot continue " << path << ": " << why << std::endl;
        // Only a journal of the game's own folder is moved; a file named on the command line stays where it is.
        std::error_code ec;
        namespace fs = std::filesystem;
        if (fs::weakly_canonical(fs::path(path).parent_path(), ec) == fs::weakly_canonical(unfinishedFolder, ec))
            setAside(path, why);
        listUnfinishedMatches();
        screen = &mainMenu;
        mainMenu.note = "Cannot continue " + info.name + ": " + why;
        return 0;
    }
    mainMenu.note.clear();
    std::cout << "Continued at tick " << w->resumedAt << ": " << simulationSummary(*w, w->resumedAt) << std::endl;
    const ReplayHeader h = recording.header;
    enterMatch();
    unsigned int result = runMatch(*w);
    lastReplay = finishRecording(recording, *w, h.skirmish ? "" : h.map, std::cout);
    const bool again = w->restartRequested;
    w.reset();
    leaveMatch();
    // A campaign mission counts as it would have unbroken: its whole time, at its own difficulty.
    const std::string campaignFolder = "Campaign/";
    int mission = -1;
    if (!h.skirmish && h.map.rfind(campaignFolder, 0) == 0)
        for (int x = 0; x < CampaignManager::kMissions; ++x)
            if (campMan.missions[x].name == h.map.substr(campaignFolder.size())) mission = x;
    if (again) {
        // Restart: the same match afresh, as the pause screen promises.
        if (h.skirmish) {
            const char* rows[5] = {"Trees", "Enemies", "Smoothness", "Height", "Floor"};
            for (int i = 0; i < 5; ++i)
                if (SNumBox* box = findBox(options, rows[i])) box->text = std::to_string(h.settings[i]);
            skirmish(0, false);
        } else if (mission >= 0) {
            result = this->mission(campMan.missions[mission].name, false, true, difficultyFactor(h.difficulty));
        } else if (h.map.rfind("Maps/", 0) == 0) {
            result = this->mission(h.map.substr(5), false, false, difficultyFactor(h.difficulty));
        }
    }
    if (mission >= 0) {
        if (campMan.record(mission, h.difficulty, result) && !lastReplay.empty())
            keepBestReplay(lastReplay, campMan.missions[mission].name, h.difficulty, std::cout);
        refresh();
        std::string fail;
        setSaveNotice(campaign, campMan.write(&fail) ? "" : "Could not save campaign progress: " + fail);
    }
    listUnfinishedMatches();
    return result;
}
