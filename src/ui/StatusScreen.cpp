/*
 * Lays out, draws and drives one panel of label, box and button rows in HUD units, where 0..100
 * spans the window both ways with the origin at the bottom left. Rows are counted as labels, then
 * boxes, then buttons, in both layout() and input(), so what is clicked matches what is drawn.
 * rowTop and rowShown derive every row's place from offset and the clamped pinned count; setOffset
 * keeps offset in range. render() draws the layout() list with a quad made at the first draw. The
 * move operations hand the GL names over, so only one screen deletes them.
 */
#include "ui/StatusScreen.h"

#include "graphics/WindowSize.h"
#include "app/GameOptions.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"

#include <GL/glew.h>

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <utility>

namespace {
// Every row is 5 units tall; the value column spans x 30..50 and the 3 units below the row's top.
constexpr int kRowStep = 5;
constexpr float kRowHeight = 3;
constexpr float kValueX = 30;
constexpr float kValueWidth = 20;
const glm::vec2 kTitleSize{3, 4};
// Narrow enough that the longest caption the panels use, "Energy Storage", ends before the value column.
const glm::vec2 kTextSize{1.65f, 3};
// The text shadow sits a fraction of a unit right of and below its letters.
const glm::vec2 kShadowOffset{0.25f, -0.35f};
constexpr float kNoteX = 55;
constexpr float kNoteRight = 99;
// A campaign row's watch part stands clear of the longest best time.
constexpr float kWatchX = 88;
// Pinned buttons stand from here upward; scrolling rows are shown only above them.
constexpr int kPinnedTop = 10;
// The first row's top when the screen is not scrolled; the title stands a row above it.
constexpr int kFirstTop = 83;

// memcpy reads an int's storage back as a float without breaking aliasing rules; the float SLabel
// constructor stores its float pointers as int pointers.
float readFloatBits(const int* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// The test is strict, so a value exactly on lo or hi is outside: a pointer exactly on a border
// between rows lands in neither row.
bool within(float v, float lo, float hi) { return lo < v && v < hi; }
}  // namespace

SLabel::SLabel(std::string name, int* num1, int* num2, int dispMode)
    : dispMode(dispMode), name(std::move(name)), num1(num1), num2(num2) {}

// The float pointers are kept as int pointers; valueText turns them back into floats through
// readFloatBits in mode 1.
SLabel::SLabel(std::string name, float* num1, float* num2, int dispMode)
    : dispMode(dispMode),
      name(std::move(name)),
      num1(reinterpret_cast<int*>(num1)),
      num2(reinterpret_cast<int*>(num2)) {}

// Mode 0 with values 3 and 10 gives "3/10", or just "3" without num2; mode 1 prints the floats the
// same way.
std::string SLabel::valueText() const {
    if ((dispMode != 0 && dispMode != 1) || !num1) return "";
    std::ostringstream s;
    if (dispMode == 0) {
        s << *num1;
        if (num2) s << "/" << *num2;
    } else {
        s << readFloatBits(num1);
        if (num2) s << "/" << readFloatBits(num2);
    }
    return s.str();
}

// For example, 3 of 10 fills 0.3 and 15 of 10 is clamped to 1. A total of 0 or less gives 0 rather
// than dividing by it.
float SLabel::fill() const {
    if (!num1 || !num2 || *num2 <= 0) return 0;
    return std::clamp(static_cast<float>(*num1) / static_cast<float>(*num2), 0.0f, 1.0f);
}

SButton::SButton(std::string name, std::map<int, std::string> tex, int* toggle, int num, int mode)
    : mode(mode), tex(std::move(tex)), name(std::move(name)), toggle(toggle), num(num) {}

SButton::SButton(std::string name, std::map<int, std::string> tex, int* toggle, int num, int callnum,
                 std::function<void(int, int)> callBack, unsigned int* times, std::string buttonTex, int mode)
    : mode(mode),
      tex(std::move(tex)),
      name(std::move(name)),
      toggle(toggle),
      num(num),
      callnum(callnum),
      callBack(std::move(callBack)),
      times(times),
      buttonTex(std::move(buttonTex)) {}

// With num 3 the state runs 0, 1, 2, 0. A null toggle or a num of 0 or less leaves it as is, which
// also avoids a modulo by zero.
void SButton::activate() {
    if (!toggle || num <= 0) return;
    *toggle = (*toggle + 1) % num;
}

// A state with no entry gives an empty name, and layout's quad helper then draws nothing.
std::string SButton::currentTex() const {
    if (!toggle) return "";
    auto it = tex.find(*toggle);
    return it == tex.end() ? "" : it->second;
}

// A stored 0 counts as never won; a null times array or a negative state also gives "--".
std::string SButton::bestTimeText() const {
    unsigned int t = 0;
    if (times && toggle && *toggle >= 0) t = times[*toggle];
    return "Best Time: " + (t == 0 ? std::string("--") : ticksToClock(t));
}

// The watch part needs a callback, a non-negative state, and a true entry at that state; states
// past the end of watchable have nothing to watch.
bool SButton::canWatch() const {
    if (!watchBack || !toggle || *toggle < 0) return false;
    const size_t state = static_cast<size_t>(*toggle);
    return state < watchable.size() && watchable[state];
}

// At 60 ticks a second there are 216000 ticks in an hour and 3600 in a minute. For example, 219600
// ticks gives 1, 61 mod 60 = 1 and 3660 mod 60 = 0, so "1:01:00"; the hours are not padded.
std::string ticksToClock(unsigned int t) {
    std::ostringstream s;
    s << t / 216000 << ":" << std::setfill('0') << std::setw(2) << (t / 3600) % 60 << ":" << std::setw(2)
      << (t / 60) % 60;
    return s.str();
}

SNumBox::SNumBox(std::string name, std::string text, bool mode)
    : name(std::move(name)), text(std::move(text)), mode(mode) {}

// A text longer than 10 characters shows its last 11, so the end being typed stays in view; an
// 11-character text shows whole either way.
std::string SNumBox::shownText() const { return text.size() > 10 ? text.substr(text.size() - 11) : text; }

StatusScreen::StatusScreen(std::string name, glm::vec3 source) : name(std::move(name)), source(source) {}

StatusScreen::~StatusScreen() { releaseGL(); }

// The GL names are taken over and zeroed in the source, so the source's destructor deletes
// nothing. Its selected becomes -1 because its boxes are now gone.
StatusScreen::StatusScreen(StatusScreen&& o) noexcept
    : name(std::move(o.name)),
      source(o.source),
      labels(std::move(o.labels)),
      buttons(std::move(o.buttons)),
      boxes(std::move(o.boxes)),
      selected(o.selected),
      replaceOnType(o.replaceOnType),
      pinned(o.pinned),
      note(std::move(o.note)),
      opaque(o.opaque),
      rowClicks(o.rowClicks),
      vao(o.vao),
      vbo{o.vbo[0], o.vbo[1]},
      offset(o.offset),
      keyCatcher(std::move(o.keyCatcher)) {
    o.vao = 0;
    o.vbo[0] = o.vbo[1] = 0;
    o.selected = -1;
}

// The self-check keeps releaseGL from deleting the very buffers about to be kept. Otherwise this
// screen's own names are freed before the other's are taken.
StatusScreen& StatusScreen::operator=(StatusScreen&& o) noexcept {
    if (this == &o) return *this;
    releaseGL();
    name = std::move(o.name);
    source = o.source;
    labels = std::move(o.labels);
    buttons = std::move(o.buttons);
    boxes = std::move(o.boxes);
    selected = o.selected;
    replaceOnType = o.replaceOnType;
    pinned = o.pinned;
    note = std::move(o.note);
    opaque = o.opaque;
    rowClicks = o.rowClicks;
    vao = o.vao;
    vbo[0] = o.vbo[0];
    vbo[1] = o.vbo[1];
    offset = o.offset;
    keyCatcher = std::move(o.keyCatcher);
    o.vao = 0;
    o.vbo[0] = o.vbo[1] = 0;
    o.selected = -1;
    return *this;
}

// A pinned count that is negative or larger than the button count still splits the rows validly.
int StatusScreen::pinnedCount() const {
    return std::clamp(pinned, 0, static_cast<int>(buttons.size()));
}

// For example, with 5 rows and 1 pinned, row 4 stands at 10, and at offset 83 rows 0 and 1 stand
// at 83 and 78. Pinned rows stack upward from y 10, with the last row lowest.
float StatusScreen::rowTop(int row) const {
    const int first = rowCount() - pinnedCount();
    if (row >= first) return static_cast<float>(kPinnedTop + kRowStep * (rowCount() - 1 - row));
    return static_cast<float>(offset - kRowStep * row);
}

// Once offset is 83 or more the title stays at 88, so scrolling moves the rows under it and not
// the title.
float StatusScreen::titleY() const { return static_cast<float>(std::min(offset, kFirstTop) + kRowStep); }

namespace {
// The lowest top the last scrolling row may have: at y 5, or just above the pinned rows.
int lastRowTop(int pinned) {
    // With 2 pinned rows the top one stands at 15, and this gives 15 + 3 + 1 = 19, one unit clear
    // of it; with none it is 5.
    return pinned > 0 ? kPinnedTop + kRowStep * (pinned - 1) + static_cast<int>(kRowHeight) + 1 : kRowStep;
}
}  // namespace

// For example, 20 rows with none pinned put the last row's unscrolled top at 83 - 95 = -12, below
// 5, so the list scrolls.
bool StatusScreen::scrolls() const {
    const int scrolling = rowCount() - pinnedCount();
    return rowCount() > 18 && kFirstTop - kRowStep * (scrolling - 1) < lastRowTop(pinnedCount());
}

// shown counts the row places between 83 and the lowest top (16 with none pinned, by integer
// division), and from counts the rows scrolled past. With 32 scrolling rows, offset 83 gives (0,
// 0.5) and offset 123 gives (0.25, 0.75).
glm::vec2 StatusScreen::shownPart() const {
    const int scrolling = std::max(1, rowCount() - pinnedCount());
    const float shown = static_cast<float>((kFirstTop - lastRowTop(pinnedCount())) / kRowStep + 1);
    const float from = static_cast<float>(offset - kFirstTop) / kRowStep;
    return {std::clamp(from / static_cast<float>(scrolling), 0.0f, 1.0f),
            std::clamp((from + shown) / static_cast<float>(scrolling), 0.0f, 1.0f)};
}

bool StatusScreen::rowShown(int row) const {
    const bool pinnedRow = row >= rowCount() - pinnedCount();
    // Scrolled up past the first row's place, a row would run into the title.
    if (!pinnedRow && rowTop(row) > static_cast<float>(kFirstTop)) return false;
    if (pinnedCount() == 0 || pinnedRow) return true;
    // A scrolling row is hidden once any of it would reach the pinned rows.
    return rowTop(row) - kRowHeight > static_cast<float>(kPinnedTop + kRowStep * (pinnedCount() - 1));
}

std::vector<PanelItem> StatusScreen::layout() const {
    std::vector<PanelItem> out;
    // Text items default to mode 3; mode 2 tints them with the panel colour.
    auto text = [&out](const std::string& s, float x, float y, glm::vec2 size, int mode = 3) {
        out.push_back({true, s, {x, y}, size, mode});
    };
    auto quad = [&out](const std::string& t, float x, float y, float w, int mode) {
        // A state with no picture of its own (the end screen's button after the window closed) shows nothing.
        if (t.empty()) return;
        out.push_back({false, t, {x, y}, {w, kRowHeight}, mode});
    };
    const float titleAt = titleY();
    text(name, 5, titleAt, kTitleSize);
    // The note stands clear of the longest title, in the panel's red; one too long for the window there moves left
    // until it ends inside it, never onto this screen's own title.
    if (!note.empty()) {
        const float width = kTextSize.x * static_cast<float>(note.size());
        float x = kNoteX;
        // For example, a 30-character note is 49.5 wide and would end at 104.5, so it moves to
        // 49.5 unless the title reaches further right.
        if (x + width > kNoteRight)
            x = std::max(5 + kTitleSize.x * static_cast<float>(name.size()) + 2, kNoteRight - width);
        out.push_back({true, note, {x, titleAt}, kTextSize, 2});
    }
    int row = 0;
    for (const SLabel& l : labels) {
        float y = rowTop(row);
        if (rowShown(row)) {
            text(l.name, 5, y, kTextSize);
            if (l.dispMode == 0 || l.dispMode == 1) {
                text(l.valueText(), kValueX, y, kTextSize);
            } else if (l.dispMode == 2) {
                // The fill is drawn first and the outline over it; a fill of 0.3 gives a bar 6
                // units wide.
                quad("white1", kValueX, y, kValueWidth * l.fill(), 2);
                quad("box", kValueX, y, kValueWidth, 1);
            }
        }
        ++row;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        float y = rowTop(row);
        if (rowShown(row)) {
            text(boxes[i].name, 5, y, kTextSize);
            // Mode 2 tints the letters with the panel colour.
            text(boxes[i].shownText(), kValueX, y, kTextSize, boxes[i].warn ? 2 : 3);
            // Only the box receiving keys gets an outline.
            if (selected == static_cast<int>(i)) quad("box", kValueX, y, kValueWidth, 1);
        }
        ++row;
    }
    for (const SButton& b : buttons) {
        float y = rowTop(row);
        if (rowShown(row)) {
            text(b.name, 5, y, kTextSize);
            if (b.mode == 1) {
                // A campaign row's parts are 8 units wide: the action part at 30..38, the state
                // picture at 40..48, the best time at 55 and the watch part at 88. input() tests
                // these same spans.
                quad(b.buttonTex, kValueX, y, kValueWidth * 0.4f, 1);
                quad(b.currentTex(), 40, y, kValueWidth * 0.4f, 1);
                text(b.bestTimeText(), 55, y, kTextSize);
                if (b.canWatch()) quad("watch", kWatchX, y, kValueWidth * 0.4f, 1);
            } else {
                quad(b.currentTex(), kValueX, y, kValueWidth, 1);
            }
        }
        ++row;
    }
    // Where a long list stands: a bar at the right edge with the shown part lit.
    if (scrolls()) {
        // The bar runs from 83 down to one row height below the lowest top, and its lit part is
        // the shown fraction: (0.25, 0.75) lights the middle half.
        const float top = static_cast<float>(kFirstTop),
                    bottom = static_cast<float>(lastRowTop(pinnedCount())) - kRowHeight;
        const glm::vec2 part = shownPart();
        out.push_back({false, "box", {97, top}, {1.5f, top - bottom}, 1});
        out.push_back(
            {false, "white1", {97, top - part.x * (top - bottom)}, {1.5f, (part.y - part.x) * (top - bottom)}, 2});
    }
    if (opaque) {
        // A plate behind everything drawn, a little larger than what it holds.
        float right = 52, bottom = titleAt - kTitleSize.y;
        for (const PanelItem& item : out) {
            const float width = item.isText ? item.size.x * static_cast<float>(item.str.size()) : item.size.x;
            right = std::max(right, item.at.x + width);
            bottom = std::min(bottom, item.at.y - item.size.y);
        }
        PanelItem plate{
            false, "blackground", {3, titleAt + 1.5f}, {std::min(right, 99.0f) - 1, titleAt + 1.5f - bottom + 1.5f}, 1,
            -1};
        out.insert(out.begin(), plate);
    }
    return out;
}

void StatusScreen::input(const SDL_Event& e) {
    // Multiply before dividing so that a pointer exactly on a row border lands exactly on it.
    const WindowSize size = windowSize();
    // Pixels become HUD units. y is flipped because SDL counts pixels downward from the top.
    float x = static_cast<float>(e.button.x) * 100.0f / static_cast<float>(size.w);
    float y = 100.0f - static_cast<float>(e.button.y) * 100.0f / static_cast<float>(size.h);
    auto inRow = [&](int row) {
        const float r = rowTop(row);
        return rowShown(row) && within(y, r - kRowHeight, r);
    };
    // Labels take no clicks, but they still use up the first row numbers, as in layout.
    int row = static_cast<int>(labels.size());
    for (size_t i = 0; i < boxes.size(); ++i, ++row) {
        if ((rowClicks ? within(x, 0, 100) : within(x, 30, 50)) && inRow(row)) {
            selected = static_cast<int>(i);
            replaceOnType = true;
            return;
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i, ++row) {
        SButton& b = buttons[i];
        if (!inRow(row)) continue;
        // A locked row ends the click here, so none of its parts act.
        if (b.locked) return;
        if (b.mode == 0) {
            if (within(x, 30, 50)) {
                b.activate();
                return;
            }
        } else if (b.mode == 1) {
            if (within(x, 40, 48)) {
                b.activate();
                return;
            }
            if (b.canWatch() && within(x, kWatchX, kWatchX + kValueWidth * 0.4f)) {
                // The watch callback is copied before the call for the same reason the action's is
                // below. canWatch has already ensured toggle is not null.
                auto call = b.watchBack;
                call(b.callnum, *b.toggle);
                return;
            }
            if (within(x, 30, 38)) {
                // The callback may rebuild this very screen (a campaign row starts a mission), so copy first.
                auto call = b.callBack;
                int n = b.callnum, state = b.toggle ? *b.toggle : 0;
                if (call) call(n, state);
                return;
            }
        }
    }
}

namespace {
// The character a key adds to a box, or 0 when the key adds nothing.
char typedChar(SDL_Keycode k, bool shift, bool textBox) {
    // Number boxes take digits, '.' and '-' only. Letters, space, comma, quote, and '!' or '?'
    // with Shift are only for text boxes.
    if (k >= SDLK_a && k <= SDLK_z) {
        if (!textBox) return 0;
        char c = static_cast<char>('a' + (k - SDLK_a));
        return shift ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        if (textBox && shift && k == SDLK_1) return '!';
        return static_cast<char>('0' + (k - SDLK_0));
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<char>('1' + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return '0';
    if (k == SDLK_PERIOD || k == SDLK_KP_PERIOD) return '.';
    if (k == SDLK_MINUS || k == SDLK_KP_MINUS) return '-';
    if (!textBox) return 0;
    if (k == SDLK_SLASH) return shift ? '?' : 0;
    if (k == SDLK_SPACE) return ' ';
    if (k == SDLK_COMMA) return ',';
    if (k == SDLK_QUOTE) return '\'';
    return 0;
}
}  // namespace

// With no box selected, or for a key that adds nothing, this returns false so the caller can
// handle the key itself, for example Escape.
bool StatusScreen::keyInput(const SDL_Event& e) {
    if (selected < 0 || static_cast<size_t>(selected) >= boxes.size()) return false;
    SNumBox& box = boxes[static_cast<size_t>(selected)];
    SDL_Keycode k = e.key.keysym.sym;
    // Backspace is always taken. It clears replaceOnType, so typing afterwards appends to what is
    // left.
    if (k == SDLK_BACKSPACE) {
        if (!box.text.empty()) box.text.pop_back();
        replaceOnType = false;
        return true;
    }
    bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    char c = typedChar(k, shift, box.mode);
    if (!c) return false;
    if (replaceOnType) box.text.clear();
    replaceOnType = false;
    box.text.push_back(c);
    return true;
}

// With 18 rows or fewer the offset does not move, but it is still clamped, so a screen that lost
// rows snaps back into range.
void StatusScreen::setOffset(int d) {
    int rows = rowCount();
    if (rows > 18) offset += d;
    // Far enough that the last scrolling row comes into view: at y 5, or just above the pinned rows.
    const int scrolling = rows - pinnedCount();
    // For example, 30 rows with none pinned allow up to 5 + 5 x 29 = 150, where the last row's top
    // reaches 5.
    offset = std::clamp(offset, kFirstTop, std::max(kFirstTop, lastRowTop(pinnedCount()) + kRowStep * (scrolling - 1)));
}

// A missing box reads as "0", so a number read of it sees zero.
std::string StatusScreen::getText(const std::string& n) const {
    for (const SNumBox& b : boxes)
        if (b.name == n) return b.text;
    return "0";
}

namespace {
// The first box with the range's name is parsed, but every box with that name gets the warning
// colour when the text is refused.
template <typename T, typename Range>
Typed<T> readBox(StatusScreen& s, const Range& r, Typed<T> (*read)(const std::string&, const Range&)) {
    Typed<T> t = read(s.getText(r.name), r);
    for (SNumBox& b : s.boxes)
        if (b.name == r.name) b.warn = !t.taken;
    return t;
}
}  // namespace

// An empty string means that box was accepted. When every string is empty the existing note is
// left as it is.
bool StatusScreen::noteRefusals(std::initializer_list<std::string> refusals) {
    for (const std::string& r : refusals)
        if (!r.empty()) {
            note = r;
            return false;
        }
    return true;
}

Typed<long long> StatusScreen::whole(const WholeRange& r) { return readBox(*this, r, typedWhole); }
Typed<double> StatusScreen::real(const RealRange& r) { return readBox(*this, r, typedReal); }

void StatusScreen::render() {
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    if (!vao) {
        // One quad 20 wide and 3 tall hangs down from its top-left corner at z -5; each item
        // scales it by its size over (20, 3).
        const float coords[] = {0, 0, -5, 0, -kRowHeight, -5, kValueWidth, -kRowHeight, -5, kValueWidth, 0, -5};
        const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
        setupVAO(tex, 8, coords, 12, vao, vbo);
    }
    TextRenderer font("TextAB");
    const std::vector<PanelItem> items = layout();
    // A dark copy just under every text keeps a panel readable over a bright world (over the menus' black it
    // does not show).
    setUniform(post, "uColor", glm::vec3(0, 0, 0));
    // The shadow pass draws text only, all of it black in mode 2. The second pass then draws every
    // item in its own mode with the uniform colour red.
    setUniform(post, "mode", 2);
    for (const PanelItem& item : items) {
        if (!item.isText) continue;
        setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(item.at + kShadowOffset, 0)));
        font.setRenderSize(item.size.x, item.size.y);
        font.renderString(item.str, 0);
    }
    setUniform(post, "uColor", glm::vec3(1, 0, 0));
    for (const PanelItem& item : items) {
        glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(item.at, item.z));
        setUniform(post, "mode", item.mode);
        if (item.isText) {
            setUniform(post, "modelMatrix", at);
            font.setRenderSize(item.size.x, item.size.y);
            font.renderString(item.str, 0);
        } else {
            glBindVertexArray(vao);
            // The texture is looked up by name for each quad item.
            glBindTexture(GL_TEXTURE_2D, getTexture(item.str));
            setUniform(post, "modelMatrix",
                       glm::scale(at, glm::vec3(item.size.x / kValueWidth, item.size.y / kRowHeight, 1)));
            glDrawArrays(GL_QUADS, 0, 4);
        }
    }
    // The vertex array and texture are unbound so later drawing does not inherit them.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The names are zeroed after deletion, so a second call, such as the destructor after a move,
// deletes nothing twice.
void StatusScreen::releaseGL() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo[0]) glDeleteBuffers(2, vbo);
    vao = 0;
    vbo[0] = vbo[1] = 0;
}
