#include "render/PlayerRenderer.h"

#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"
#include "network/Ship.h"
#include "ui/Player.h"
#include "ui/StatusScreen.h"
#include "world/Block.h"
#include "world/World.h"

#include <GL/glew.h>
#include <SDL2/SDL_timer.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
HudItem icon(const std::string& tex, float x, float y, float z, float scale, int mode) {
    HudItem h;
    h.kind = HudItem::Icon;
    h.name = tex;
    h.pos = glm::vec3(x, y, z);
    h.scale = scale;
    h.mode = mode;
    return h;
}

const char* const kEditorKeys = "G save   V murk strength   B events   E choose   Esc leave";
// The band behind the editor's key line: icons this big side by side, each 2.34 x this wide and high.
const float kBandScale = 1.3f;

HudItem text(const std::string& s, float x, float y, glm::vec2 size, int mode) {
    HudItem h;
    h.kind = HudItem::Text;
    h.name = s;
    h.pos = glm::vec3(x, y, 0);
    h.textSize = size;
    h.mode = mode;
    return h;
}

// A dark plate of w x h units centred on (x, y), behind what is drawn over it.
HudItem plate(float x, float y, float w, float h) {
    HudItem p = icon("blackground", x, y, -1, h / 2.34f, 1);
    p.aspect = w / h;
    return p;
}

// A blueprint drawn within `radius` units of (x, y): inside the clear middle of the box it sits in.
HudItem templateIcon(int index, float x, float y, float z, float radius) {
    HudItem h;
    h.kind = HudItem::TemplateIcon;
    h.templateIndex = index;
    h.pos = glm::vec3(x, y, z);
    h.scale = radius;
    return h;
}

// The clear middles of a tool box (scale 3) and of the chooser's slot frame (scale 2).
const float kRowIconRadius = 2.5f, kSlotIconRadius = 1.65f;

template <typename T>
std::string plain(T v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The resource bar: icons from x = 4, 16 units apart, each count to its icon's right.
const float kBarFirst = 4, kBarPitch = 16, kBarTextGap = 1.9f;
const glm::vec2 kBarText(1.6f, 2.6f);
// Big enough to find at once, on any ground.
const float kReticleScale = 1.5f;

// Why the last act was refused, over a dark plate above the reticle while it is fresh.
void refusalLine(std::vector<HudItem>& out, const Player& p) {
    if (p.refusalTicks <= 0 || p.refusal.empty()) return;
    const glm::vec2 size(1.8f, 3);
    float w = size.x * static_cast<float>(p.refusal.size());
    out.push_back(plate(50, 60 - size.y / 2, w + 2, size.y + 1.4f));
    HudItem line = text(p.refusal, 50 - w / 2, 60, size, 2);
    line.color = glm::vec3(1, 0.78f, 0.3f);
    out.push_back(line);
}

// A line centred on x = 50 with its top at y, over a dark plate that keeps it readable on sky and ground alike.
void plateLine(std::vector<HudItem>& out, const std::string& s, float y, glm::vec2 size, glm::vec3 color) {
    const float w = size.x * static_cast<float>(s.size());
    out.push_back(plate(50, y - size.y / 2, w + 2, size.y + 1.2f));
    HudItem line = text(s, 50 - w / 2, y, size, 2);
    line.color = color;
    out.push_back(line);
}

// The goal and how far along it is, under the resource bar; what just happened, above the reticle while fresh.
void guideLines(std::vector<HudItem>& out, const World& w) {
    plateLine(out, w.objectiveLine(), 89.6f, glm::vec2(1.3f, 2.4f), glm::vec3(1, 1, 1));
    if (!w.notice.empty() && w.now < w.noticeUntil)
        plateLine(out, w.notice, 74, glm::vec2(1.8f, 3), glm::vec3(0.55f, 1, 0.55f));
}

// A small caption with its left end at x and its top at y, on its own plate.
void caption(std::vector<HudItem>& out, const std::string& s, float x, float y) {
    const glm::vec2 size(1.2f, 2.1f);
    const float w = size.x * static_cast<float>(s.size());
    out.push_back(plate(x + w / 2, y - size.y / 2, w + 1, size.y + 0.8f));
    out.push_back(text(s, x, y, size, 3));
}

// While the chooser is open, every counter, tool and entry says what it is (and what a block costs).
void chooserNames(std::vector<HudItem>& out, const Player& p, const resourceStruct& n) {
    static const char* const bar[] = {"Matter", "Energy", "Sensors", "Capacitors", "Generators", "Relays"};
    for (int i = 0; i < 6; ++i) caption(out, bar[i], kBarFirst + kBarPitch * static_cast<float>(i) - 1.2f, 93.2f);
    // The tool boxes stand too close for their names beneath them: the names go in a list to their left.
    static const char* const tools[] = {"1 Remove", "2 Activate", "3 Place", "4 Templates"};
    for (int t = 0; t < 4; ++t) caption(out, tools[t], 2, 13.4f - 2.6f * static_cast<float>(t));
    auto entry = [&](int column, int i, const std::string& s) {
        caption(out, s, 20.0f + 7 * column + 4, 15.1f + 7 * i);
    };
    switch (p.menu) {
        case 0:
            entry(0, 0, "Dig a block out");
            entry(0, 1, "Break a machine block");
            break;
        case 1:
            entry(1, 0, "Activate a cluster");
            entry(1, 1, "Deactivate a machine");
            break;
        case 2: {
            static const char* const blocks[] = {"Matter", "Generator", "Capacitor", "Relay", "Sensor"};
            for (int i = 0; i < 5; ++i)
                entry(2, i, std::string(blocks[i]) + " block: 1 of " + std::to_string(n.data[i]) + " in store");
            break;
        }
        case 3:
            entry(3, 0, "Record a machine");
            for (int i = 1; i <= static_cast<int>(p.templates.size()); ++i)
                entry(3, i, "Stamp template " + std::to_string(i));
            break;
        default:
            break;
    }
}

// A block type's picture in the editor; air, slopes and the invisible cells have none of their own and show an
// empty box rather than asking for a texture with no name.
void blockIcon(std::vector<HudItem>& out, int type, float x, float y, float z) {
    const std::string& tex = blockAttribs[type].tex;
    if (!tex.empty()) out.push_back(icon(tex, x, y, z, 2, 1));
}

// The four tool boxes of the bottom row, the current tool highlighted.
void toolBoxes(std::vector<HudItem>& out, int mode) {
    for (int t = 0; t < 4; ++t) out.push_back(icon("box2", 20.0f + 7 * t, 7, 0, 3, mode == t ? 2 : 1));
}

void removeMenu(std::vector<HudItem>& out, int remMode) {
    for (int i = 0; i < 2; ++i) out.push_back(icon("box2", 20, 14.0f + 7 * i, 0, 3, remMode == i ? 2 : 1));
    out.push_back(icon("removeIcon", 20, 14, 0, 3, 1));
    out.push_back(icon("breakIcon", 20, 21, 0, 3, 1));
}

// Fills a buffer of the bound vertex array: as the element list when location is -1, else as the vertex
// attribute at that location with `size` floats a vertex.
void fillBuffer(unsigned int buffer, const void* data, GLsizeiptr bytes, GLenum usage, int location, int size) {
    GLenum target = location < 0 ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glBindBuffer(target, buffer);
    glBufferData(target, bytes, data, usage);
    if (location < 0) return;
    glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
}

// The icon quad, 2.34 units across, centred on its position.
const float kIconCoords[] = {-1.17f, -1.17f, -5, -1.17f, 1.17f, -5, 1.17f, 1.17f, -5, 1.17f, -1.17f, -5};
const float kIconTex[] = {0, 1, 0, 0, 1, 0, 1, 1};
const unsigned int kIconIndices[] = {0, 1, 2, 3};
}  // namespace

PlayerRenderer::~PlayerRenderer() {
    delete screen;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo[0]) glDeleteBuffers(3, vbo);
}

std::string PlayerRenderer::modeToIcon(int m) {
    static const char* const names[] = {"matter", "gens", "caps", "relay", "sensor"};
    return m >= 0 && m < 5 ? names[m] : "add";
}

std::string PlayerRenderer::getTemplateTex(int slot) { return slot != 0 ? "box2" : "add"; }

int PlayerRenderer::removalLineWidth(int remStatus) { return std::abs(15 - std::abs(remStatus - 15)); }

std::string PlayerRenderer::countText(double v) {
    // Energy is kept in fractions; the bar shows what can be spent.
    long long n = static_cast<long long>(std::floor(v));
    if (n > 99999999) return std::to_string(std::min(n / 1000000, 99999LL)) + "M";
    if (n > 999999) return std::to_string(n / 1000) + "k";
    return std::to_string(std::max(n, -99999LL));
}

std::vector<HudItem> PlayerRenderer::hudLayout() const {
    std::vector<HudItem> out;
    const Player& p = *player;
    struct Slot {
        const char* tex;
        double count;
    };
    resourceStruct n = getNumbers(p.world);
    auto d = [](auto v) { return static_cast<double>(v); };
    const Slot bar[] = {{"matter", d(n.matter)}, {"energy", d(n.energy)}, {"sensor", d(n.sensors)},
                        {"caps", d(n.caps)},     {"gens", d(n.gens)},     {"relay", d(n.relays)}};
    for (int i = 0; i < 6; ++i) {
        // Six characters of 1.6 units fit between an icon and the next one.
        float x = kBarFirst + kBarPitch * static_cast<float>(i);
        out.push_back(icon(bar[i].tex, x, 95, 0, 1, 1));
        out.push_back(text(countText(bar[i].count), x + kBarTextGap, 96.3f, kBarText, 3));
    }

    out.push_back(icon(p.remMode != 0 ? "breakIcon" : "removeIcon", 20, 7, 0, 3, 1));
    out.push_back(icon(p.actMode != 0 ? "deactivate" : "activate", 27, 7, 0, 3, 1));
    // The chosen component as it is, framed by its tool box only.
    out.push_back(icon(modeToIcon(p.blockMode), 34, 7, -1, 2.4f, 1));
    int templates = static_cast<int>(p.templates.size());
    if (p.tempMode == 0 || p.tempMode > templates)
        out.push_back(icon("add", 41, 7, -1, 3, 1));
    else
        out.push_back(templateIcon(p.tempMode - 1, 41, 7, -1, kRowIconRadius));

    out.push_back(icon("reticle", 50, 50, 0, kReticleScale, 3));
    refusalLine(out, p);
    // A panel stands where these lines do, and has the player's attention while it is up.
    if (p.world && !screen) guideLines(out, *p.world);

    toolBoxes(out, p.mode);
    if (!hint.empty()) out.push_back(text(hint, 50 - static_cast<float>(hint.size()), 85, glm::vec2(2, 2.6f), 3));
    if (p.menu >= 0 && p.menu <= 3 && !screen) chooserNames(out, p, n);

    switch (p.menu) {
        case 0:
            removeMenu(out, p.remMode);
            break;
        case 1:
            for (int i = 0; i < 2; ++i) out.push_back(icon("box2", 27, 14.0f + 7 * i, 0, 3, p.actMode == i ? 2 : 1));
            out.push_back(icon("activate", 27, 14, 0, 3, 1));
            out.push_back(icon("deactivate", 27, 21, 0, 3, 1));
            break;
        case 2:
            for (int i = 0; i < 5; ++i) {
                out.push_back(icon("box2", 34, 14.0f + 7 * i, 0, 3, p.blockMode == i ? 2 : 1));
                out.push_back(icon(modeToIcon(i), 34, 14.0f + 7 * i, 0, 2, 1));
            }
            break;
        case 3:
            for (int i = 0; i <= templates; ++i) {
                float y = 14.0f + 7 * i;
                out.push_back(icon("box2", 41, y, 0, 3, p.tempMode == i ? 2 : 1));
                if (i > 0) {
                    out.push_back(templateIcon(i - 1, 41, y, -1, kSlotIconRadius));
                    out.push_back(icon(getTemplateTex(i), 41, y, 0, 2, 1));
                }
            }
            break;
        default:
            break;
    }
    return out;
}

std::vector<HudItem> PlayerRenderer::editorHudLayout() const {
    std::vector<HudItem> out;
    const Player& p = *player;
    static const char* const specials[] = {"ship", "mind", "turret"};
    out.push_back(icon(p.remMode != 0 ? "breakIcon" : "removeIcon", 20, 7, 0, 3, 1));
    out.push_back(icon(p.actMode >= 0 && p.actMode < 3 ? specials[p.actMode] : "add", 27, 7, 0, 3, 1));
    blockIcon(out, p.blockMode, 34, 7, -1);
    out.push_back(icon("add", 34, 7, 0, 3, 1));
    out.push_back(icon(p.mass1 == glm::vec3(0, 0, 0) ? "m1" : "m2", 41, 7, 0, 3, 1));

    out.push_back(icon("reticle", 50, 50, 0, kReticleScale, 3));
    refusalLine(out, p);
    out.push_back(text(plain(p.blockMode), 31, 10, glm::vec2(1, 1.5f), 2));
    // Nothing else tells a designer how to keep a map: the keys along the top, and where the last save went, on a
    // dark band so they read over the sky and the ground alike.
    const bool note = p.world && !p.world->editorNote.empty();
    for (float y : {98.3f, 95.5f}) {
        if (y < 98 && !note) break;
        for (float x = 1.17f * kBandScale; x < 100 + 1.17f * kBandScale; x += 2.34f * kBandScale)
            out.push_back(icon("blackground", x, y, -1, kBandScale, 1));
    }
    out.push_back(text(kEditorKeys, 2, 99.5f, glm::vec2(1.3f, 2.4f), 3));
    if (note) out.push_back(text(p.world->editorNote, 2, 96.7f, glm::vec2(1.3f, 2.4f), 3));

    toolBoxes(out, p.mode);

    switch (p.menu) {
        case 0:
            removeMenu(out, p.remMode);
            break;
        case 1:
            for (int i = 0; i < 3; ++i) out.push_back(icon("box2", 27, 14.0f + 7 * i, 0, 3, p.actMode == i ? 2 : 1));
            for (int i = 0; i < 3; ++i) out.push_back(icon(specials[i], 27, 14.0f + 7 * i, 0, 3, 1));
            break;
        case 2: {
            int n = static_cast<int>(blockAttribs.size());
            for (int i = 0; i < 5; ++i) {
                out.push_back(icon("box2", 34, 14.0f + 7 * i, 0, 3, 1));
                int type = n > 0 ? ((p.blockMode + i) % n + n) % n : 0;
                blockIcon(out, type, 34, 14.0f + 7 * i, 0);
            }
            break;
        }
        default:
            break;
    }
    return out;
}

bool PlayerRenderer::closeOrphanPanel() {
    if (!screen) return false;
    World* w = player->world;
    if (screen->source != glm::vec3(0, 0, 0) && !getActiveBlock(w, screen->source)) {
        setStatusScreen(w, nullptr);
        return false;
    }
    return true;
}

void PlayerRenderer::drawItems(const std::vector<HudItem>& items) {
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "uColor", glm::vec3(1, 0, 0));
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(3, vbo);
        glBindVertexArray(vao);
        fillBuffer(vbo[0], kIconCoords, sizeof kIconCoords, GL_STATIC_DRAW, 0, 3);
        fillBuffer(vbo[1], kIconTex, sizeof kIconTex, GL_STATIC_DRAW, 2, 2);
        fillBuffer(vbo[2], kIconIndices, sizeof kIconIndices, GL_STATIC_DRAW, -1, 0);
    }
    TextRenderer font("TextAB");
    for (const HudItem& h : items) {
        glm::mat4 at = glm::translate(glm::mat4(1.0f), h.pos);
        setUniform(post, "uColor", h.color);
        if (h.kind == HudItem::Icon) {
            glBindVertexArray(vao);
            glBindTexture(GL_TEXTURE_2D, getTexture(h.name));
            setUniform(post, "mode", h.mode);
            setUniform(post, "modelMatrix", glm::scale(at, glm::vec3(h.scale * h.aspect, h.scale, 1)));
            glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, nullptr);
        } else if (h.kind == HudItem::Text) {
            setUniform(post, "mode", h.mode);
            setUniform(post, "modelMatrix", at);
            font.setRenderSize(h.textSize.x, h.textSize.y);
            font.renderString(h.name, 0);
        } else if (h.templateIndex >= 0 && static_cast<size_t>(h.templateIndex) < player->templates.size()) {
            setUniform(post, "mode", 1);
            player->world->blockRend.renderTemplateIcon(player->templates[static_cast<size_t>(h.templateIndex)], h.pos,
                                                        h.scale);
            glUseProgram(post);
        }
    }
    glBindVertexArray(0);
}

void PlayerRenderer::renderHUD() {
    drawItems(hudLayout());
    if (!hint.empty()) {
        const unsigned int now = SDL_GetTicks();
        if (!hintShownAt) hintShownAt = now;
        if (now - hintShownAt >= hintMs) hint.clear();
    }
    if (closeOrphanPanel()) screen->render();
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void PlayerRenderer::renderEditorHUD() {
    drawItems(editorHudLayout());
    if (screen) screen->render();
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void PlayerRenderer::renderRemoval() {
    int width = removalLineWidth(player->remStatus);
    // GL refuses a width of 0: at the ends of the swell there is nothing to draw.
    if (width <= 0) return;
    glm::vec3 c = player->remBlock;
    const float x = c.x, y = c.y, z = c.z;
    const float corners[] = {x, y + 1, z,     x + 1, y + 1, z,     x + 1, y, z,     x, y, z,
                             x, y + 1, z + 1, x + 1, y + 1, z + 1, x + 1, y, z + 1, x, y, z + 1};
    const unsigned int edges[] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    unsigned int block = shaders["block"];
    glUseProgram(block);
    unsigned int tmpVao = 0, tmpVbo[2] = {0, 0};
    glGenVertexArrays(1, &tmpVao);
    glGenBuffers(2, tmpVbo);
    glBindVertexArray(tmpVao);
    fillBuffer(tmpVbo[0], corners, sizeof corners, GL_DYNAMIC_DRAW, 0, 3);
    fillBuffer(tmpVbo[1], edges, sizeof edges, GL_DYNAMIC_DRAW, -1, 0);
    setUniform(block, "modelMatrix", glm::mat4(1.0f));
    setUniform(block, "mode", 3);
    glLineWidth(static_cast<float>(width));
    glDrawElements(GL_LINES, 24, GL_UNSIGNED_INT, nullptr);
    glLineWidth(1);
    glBindVertexArray(0);
    glDeleteBuffers(2, tmpVbo);
    glDeleteVertexArrays(1, &tmpVao);
}
