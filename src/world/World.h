// One match: the block grid, the active blocks, events, the player, the renderers and the sector table.
#pragma once

#include "app/Helpers.h"
#include "render/BlockRenderer.h"
#include "render/EntityRenderer.h"
#include "render/PlayerRenderer.h"
#include "render/RenderScale.h"
#include "render/SectorRenderer.h"
#include "ui/Player.h"
#include "world/ActiveBlock.h"
#include "world/Block.h"
#include "world/BlockGrid.h"
#include "world/Event.h"
#include "world/MatchRandom.h"

#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
class Ship;
class Netable;
class Entity;
class StatusScreen;
class ReplayRecorder;

class World {
public:
    vec3 sunPos{50, 500, 50};
    char mapType = 0;
    bool editorMode = false;
    int saveButton = 0;
    int strengthButton = 0;
    int addEventButton = 0;
    // Editor: the map's name under Maps/ (without ".map"), offered when leaving with unsaved changes.
    std::string mapName;
    // Editor: something changed since the map was opened or last saved.
    bool unsaved = false;
    // Editor: where the last save went (or that it failed), shown under the editor's keys.
    std::string editorNote;
    // "Restart" was chosen on the pause screen, or "Retry" on the end screen: the game manager plays the map again.
    bool restartRequested = false;
    // "Next mission" was chosen on the victory screen.
    bool nextRequested = false;
    // Set by the game manager for a campaign mission: its difficulty's name, the best time there before this
    // match (0: none), and whether a victory leads on to a next mission.
    std::string levelName;
    unsigned int bestBefore = 0;
    bool offerNext = false;
    std::list<Event> events;
    unsigned int depth, width, height;
    int SHADOWBUFF_X, SHADOWBUFF_Y;
    std::vector<std::vector<SectorRenderer>> sectors;
    std::list<ActiveBlock*> actives;  // owned
    std::set<vec3, veccomp> convertQueue;
    Player player;
    SDL_Window* screen;
    BlockRenderer blockRend;
    EntityRenderer entRend;
    PlayerRenderer pRend;
    Ship* theShip = nullptr;  // also in actives
    // The live block that opened the panel now open, or null. Replacing or closing the panel clears it, so it never
    // outlives the panel nor names a block that has gone.
    const void* panelOwner = nullptr;
    int result = 0;
    // Why the match was lost, as its end screen says it; empty while it runs, and when it was won or left.
    std::string lossReason;
    // The match's random source, seeded once before generation or the first tick (see MatchRandom).
    MatchRandom rng;
    // Called in every tick just before the player's step, with the tick: a recording takes the walking keys and
    // the view there, a replay sets them. Empty in a plain match.
    std::function<void(long long)> beforePlayerStep;
    // Takes down what the player does in this match, for its replay; null when nothing records.
    ReplayRecorder* recorder = nullptr;
    // A match rebuilt from its journal goes on from this tick, and opens on the pause screen.
    long long resumedAt = 0;
    // The tick in which the match ended (its result set), before the end screen.
    long long endTick = 0;
    // No mind acts before this tick (0: from the start). A skirmish's minds sleep through its opening while the
    // player finds their feet; walling one in still kills it.
    long long mindsWake = 0;
    // Minds killed so far in this match, for the lessons that wait for one.
    int mindsDestroyed = 0;
    // The tick the last dialog showed in (0: none yet); a lesson that waited for the player's pause shows later
    // than its event's time.
    long long lastDialogAt = 0;
    // The match's goal as the HUD states it, in one short line; a lesson may set a new one as the match goes on.
    // Empty: the HUD says to destroy every mind.
    std::string objective;
    // What just happened (a mind destroyed, a first machine built, a machine lost), on the HUD until noticeUntil.
    std::string notice;
    long long noticeUntil = 0;
    // The tick the match last ran; the HUD counts the minds' sleep from it.
    long long now = 0;
    // Kinds of machine (class ids) the player has built in this match, so only the first of each is announced.
    std::set<int> builtKinds;
    // Every dialog line shown in this match, in the order shown, for the player to read again.
    std::vector<DialogItem> dialogLog;
    // Asked for by a key, done by the match loop: the help over the frozen view, and a screenshot of the next
    // frame as shown.
    bool helpWanted = false;
    bool logWanted = false;
    bool screenshotWanted = false;
    int minx = 0, maxx = 0, miny = 0, minz = 0, maxy = 0, maxz = 0;

    World(unsigned w, unsigned h, unsigned d, SDL_Window* s);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    bool inside(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && static_cast<unsigned>(x) < width && static_cast<unsigned>(y) < height &&
               static_cast<unsigned>(z) < depth;
    }
    // Unchecked cell access for code that has already tested `inside`. Read only: a write goes through setBlock,
    // which keeps the grid's fingerprint and the meshes right.
    const Block& cell(int x, int y, int z) const { return grid[cellIndex(x, y, z)]; }
    size_t cellIndex(int x, int y, int z) const { return (static_cast<size_t>(x) * height + y) * depth + z; }
    const BlockGrid& blocks() const { return grid; }

    Block getBlock(vec3 v) const {
        // The bounds test is on the unconverted coordinate: -0.5 is outside, not cell 0.
        if (v.x >= 0 && v.y >= 0 && v.z >= 0 && v.x < width && v.y < height && v.z < depth)
            return cell(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z));
        return Block(0);
    }
    std::vector<Block> getNeighbors(vec3 v) const;
    void setBlock(int x, int y, int z, int type, int data);
    void setBlockData(int x, int y, int z, int data);
    void setBlockAndUpdate(int x, int y, int z, int type, int data);
    void setActiveBlockAndUpdate(int x, int y, int z, ActiveBlock* a);
    void removeActiveBlock(int x, int y, int z);
    ActiveBlock* getActBlock(vec3 v);
    vec3 rayTrace(vec3 start, vec3 dir, float dist, vec3* face) const;
    vec3 playerCanMove(vec3 p, vec3 off) const;
    bool canPlayerPlace(vec3 v) const;
    // Why the player may not put a block at v, said as the HUD says it; empty when the block may go.
    std::string placeRefusal(vec3 v) const;
    void massPlace();
    void onClick(int x, int y, int z);
    void placeEntity(Entity* e);
    // One tick of a sector's entities: move the ones that left to their new sector, update the living, delete the
    // dead.
    void updateEntities(SectorRenderer& s);

    // Murk contact.
    void placeMurk(int x, int y, int z, int strength);
    void murkDamage(int x, int y, int z);
    void updateConverts();

    // Match loop and tick.
    // One game tick: due events, player, murk conversion, sun, view ray, active blocks, end test,
    // network rebuild, entities.
    void tick(long long l);
    // Runs and removes, in list order, every event whose time is `time` (-1: the victory events).
    void fireEvents(long long time);
    void checkEnd();
    // A fingerprint of the match's state (cells, body, machines, ship's store): two runs that agree on it have
    // played alike so far. The cells' part is kept up to date as they change, so it costs next to nothing.
    unsigned long long stateHash() const;
    // Scales every mind's strength by a difficulty factor (truncated).
    void applyDif(float f);
    bool hurtPlayer();
    void updatePlayer();
    int getResult() const { return result; }
    // The HUD's objective line: the goal, the minds left and, while a mind sleeps, the time until the next wakes.
    std::string objectiveLine() const;
    // Minds still alive.
    int mindsLeft() const;
    // A short line on the HUD for a few seconds (its sound is the caller's).
    void announce(const std::string& line);
    // The HUD's notes on what the player did and lost: a new active block in a running match, one about to go.
    void noteBuilt(ActiveBlock* a);
    void noteGone(ActiveBlock* a);
    // The end screen of a finished match: the time and best time of a victory, the reason for a loss, and the
    // buttons that step `menu` ("Back to Menu"), `retry` and `next` ("Next mission", offered only after a victory
    // that leads on).
    StatusScreen* endScreen(int& menu, int& retry, int& next) const;
    // Runs the match (or the editor) to its end screen; the tick count on a victory, else 0.
    unsigned int run();
    // The pause screen: returns with result 0 (resume) or 2 (quit, or restart with restartRequested set); no tick
    // runs meanwhile. The editor's pause screen has no "Restart".
    void pause(long long count);
    // The key list over the frozen view until a key or a click; closing the window ends the match.
    void help();
    // The match's dialog log over the frozen view until its key, Escape or a click; the wheel scrolls it.
    void showLog();
    // Leaving the editor with unsaved changes: "Save", "Discard" or "Cancel". True when the editor may close
    // (saved, discarded, or nothing to lose); false to keep editing.
    bool confirmLeave(long long count);
    // One frame of the end screen for the player: a failure drains the health (the view reddens), a victory
    // brings it back up (the view clears).
    void endScreenStep();

    // Map files.
    // Writes the map atomically; false (with a line on stderr) when the file could not be written.
    bool write(const std::string& path, std::string* why = nullptr);
    // Replaces the grid and appends the file's active blocks and events. A broken file leaves a
    // line on stderr and returns false; the world then holds no block or event from it and must
    // not be played.
    bool read(const std::string& path);
    // A fresh sector table for the current width and depth (the old one and its entities are dropped).
    void resetSectors();
    // A new, unpositioned block of a map class id, or null for an id the reader cannot create.
    ActiveBlock* getActBlock(int id);
    // Skirmish generation (terrain, ship, objectives, minds, trees) from makeSettings and the match's rng.
    void genRandomWorld();
    void genTrees(int num);

    // Drawing.
    // Render targets and the screen quad, made at the first draw and deleted with the world.
    GLFramebuffer shadowBuffer, sceneBuffer;
    GLTexture shadowTexture, sceneTexture, sceneDepth;
    GLVertexArray vao;
    GLBuffer vbo[2];
    // The scene is drawn at this scale of the window and stretched over it; a match lowers it while
    // frames are too slow for its pace.
    RenderScale renderScale;
    int sceneW = 0, sceneH = 0;
    // The window's size the scene image was made for (as windowSizeChanges counts them).
    unsigned sizedFor = 0;
    // Frames redraw the shadow map a band at a time, in this many bands (a match uses several:
    // the land and the sun change slowly, and the whole map at once is a slow frame).
    int shadowSlices = 1;
    long long shadowFrames = 0;
    // Bands holding a sector rebuilt since the band was last drawn: drawn before the round comes to them.
    std::vector<bool> shadowStale;
    int shadowRound = 0;
    // Set while a match is more than a few milliseconds behind its pace: the next frame leaves the shadow map
    // as it is (the match loop lets only a few frames in a row do so).
    bool holdShadows = false;
    // How long the last frame's buffer swap blocked, in milliseconds, with the drawing finished before it: the wait
    // for the display, which the match loop does not count as the frame's work.
    double swapWaitMs = 0;

    // Fills the sector's batches with the visible faces of its cells (CPU only).
    void renderSector(int sx, int sz, SectorRenderer& s);
    // Flags every sector for a new mesh, as after loading or generating a world.
    void markAllSectors();
    // Creates the render targets and the screen quad if they do not exist yet; needs a context.
    void ensureRenderTargets();
    // (Re)allocates the scene image and depth at the render scale.
    void sizeSceneTargets();
    // Rebuilds the sector's mesh if it is flagged.
    void refreshSector(SectorRenderer& s);
    // Rebuilds flagged sectors, nearest the eye first: those within two sectors of the eye's always (the player
    // reaches no farther, so what they dig or place shows in the frame after), the rest while this frame has spent
    // less than meshBudgetMs on them; the others wait for the next frame. A budget below 0 rebuilds them all.
    void refreshSectors();
    double meshBudgetMs = -1;
    // Rebuilds every flagged sector now, showing "Preparing the view" and its progress on the window while it
    // takes more than a glance.
    void meshAllSectors();
    // What rebuilding has cost the frame so far; render starts it at 0.
    double meshSpentMs = 0;
    glm::mat4 cameraView() const;
    // The cell height the land around the map lies at: the middle one of the highest filled cells along the
    // map's edge (a tree or a wall there does not lift it), so the landscape meets the map's own ground. An
    // edge with nothing on it gives -1, the landscape then lying at the map's floor.
    int edgeGround() const;
    // edgeGround as last worked out: the landscape is drawn every frame, but the edge changes only when a sector
    // along it is rebuilt.
    int landscapeLevel();
    glm::mat4 lightProjection() const;
    glm::mat4 lightView() const;
    static glm::mat4 shadowBias();
    void render(long long t);
    void renderShadowMap();
    // Redraws band `slice` of `slices` equal bands of the shadow map's columns.
    void renderShadowSlice(int slice, int slices);
    // A frame's share of the shadow map: the whole map in a world's first frame; after that a band holding a
    // rebuilt sector, or else every other frame the next band in turn (the sun moves a few hundredths of a degree a
    // second). Nothing while holdShadows.
    void freshenShadows();
    // Marks the bands of the shadow map that the column of sector (sx, sz) falls in.
    void markShadowBands(int sx, int sz);
    void renderPost(long long t);
    void renderForSingle(unsigned int target);
    void renderForDialog();
    // The scene pass of a frame (no shadow pass, no post pass): into the scene image, or straight into the
    // window when `toWindow` (the scene at full size and no effect reading the image back).
    void renderScene(long long t, bool toWindow = false);
    // Where the last scene pass drew: the scene image's framebuffer, or 0 for the window.
    unsigned int sceneTarget = 0;
    // Set while the scene image is older than the last frame, because that frame went straight to the window.
    bool sceneImageStale = false;
    long long lastSceneTime = 0;
    // The scene pass into sceneTarget; `remesh` rebuilds flagged sectors first.
    void drawScene(long long t, bool remesh);
    // The steps of drawScene in their order, each leaving the state the next expects (a bench times them alone):
    // the target cleared and the frame's uniforms set; the opaque blocks of the columns in view, which it
    // notes in `inView`; the background behind them (landscape, sun, bounds box); the see-through blocks of
    // those columns; outlines, machines, entities and shields.
    void beginScene(long long t);
    void drawOpaque(bool remesh);
    void drawBackground();
    void drawSeeThrough();
    void drawSceneRest();
    std::vector<SectorRenderer*> inView;
    // Whether the background takes the bounds' glass tint as it is drawn, with only the wall's lines blended over
    // it: when `glassOnBackground` and the eye is inside the world's box, where every background pixel lies behind
    // one wall. Otherwise the whole glass box is blended over the background.
    bool glassOnBackground = true;
    bool backgroundTakesGlass() const;
    // Whether the scene is drawn at the window's own size (the render scale at 100%).
    bool sceneFitsWindow() const;
    // The scene as the last scene pass left it, in the window: the scene image on the screen quad, or the hurt
    // red over a scene drawn there already. Leaves the window bound with its depth clear for the HUD.
    void composeScene();
    // The scene image on the screen quad, in the "post" program.
    void drawSceneQuad();
    // The red that closes in as health falls, blended over a scene drawn straight to the window; nothing at
    // full health.
    void drawHurt();
    // The screen quad in the "post" program with the given mode, "hp" from the player's health; `rect` is the part
    // of the window it covers (x, y, width, height in the program's 0 to 100 units).
    void drawScreenQuad(int mode, glm::vec4 rect = glm::vec4(0, 0, 100, 100));

    // Network.
    // Drops every link to n (and forgets the ship if n is the ship) so no node keeps a pointer to it.
    void unlink(Netable* n);
    // Recomputes every node's route to the ship, in list order.
    void updateNet();

    // Editor.
    // One map-editor tick: the player, murk conversion, the view ray and the blocks' editing state; then what the
    // editor panels' buttons asked for (save, murk strength, events and their dialog lines). No match rule runs.
    void editorTick(long long l);
    // Points player.selected at the cell the player looks at (up to 10 cells away) and player.selFace at its face.
    void castViewRay();
    // A new map to edit: a flat floor of stone under dirt and grass, the player standing over its middle.
    void makeFlatMap();
    // Writes the map to Maps/<name>.map and notes on the editor's HUD where it went. True when written.
    bool saveMap(const std::string& name);

private:
    BlockGrid grid;
    // Per column (x * depth + z), a row at or above its highest cell that is not air: a bound that only rises
    // while the grid is kept, so the mesher never reads the open sky above the ground.
    std::vector<int> columnTops;
    void markSector(int sx, int sz);
    // landscapeLevel's answer, and whether a rebuilt edge sector may have changed it since.
    bool landscapeStale = true;
    int landscapeHeight = 0;
};

// Where the view points at `yaw` and `pitch` (degrees, pitch positive down): the direction of the crosshair's ray.
vec3 viewDirection(float yaw, float pitch);
vec3 getDims(World* w);
std::vector<Block> getNeighbors(World* w, vec3 v);
bool editMode(World* w);
vec3 canMove(World* w, vec3 p, vec3 off);
EntityRenderer* getEntityRenderer(World* w);
BlockRenderer* getBlockRenderer(World* w);
Player* getPlayer(World* w);
Block getWBlock(World* w, int x, int y, int z);
ActiveBlock* getActiveBlock(World* w, vec3 v);
// The match's random source, for the blocks that decide by chance.
MatchRandom& matchRandom(World* w);
void setBlockWithNotify(World* w, int x, int y, int z, int type, int data);
void setBlockData(World* w, int x, int y, int z, int data);
void placeEntity(World* w, Entity* e);
// Replaces (and frees) the open panel; `owner`, when given, is the block the panel belongs to.
void setStatusScreen(World* w, StatusScreen* s, const void* owner = nullptr);
StatusScreen* getStatusScreen(World* w);
// Closes the open panel if `owner` opened it: a block that goes takes its panel, and only its own, with it.
void closeStatusScreenOf(World* w, const void* owner);

// A generated world's objective: "Destroy the N minds".
std::string skirmishObjective(int minds);
// The settings screen over a paused match, put here by the game manager; null where there is none.
extern void (*settingsInMatch)(World*);

// Drawing.
void renderSingle(World* w, unsigned int target);
// A blueprint as a HUD icon centred on pos.
void renderTemplateIcon(World* w, const Template& t, glm::vec3 pos);
