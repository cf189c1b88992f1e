/*
 * Lays out and draws two full-screen text panels, the controls help and the dialog log, as lists
 * of positioned lines in HUD units. helpLayout and dialogLogLayout build HelpLine lists, and
 * drawLinesOverlay paints a dark backdrop and then each line over the frame. dialogLogEvent turns
 * input into changes of a scroll value, which the next dialogLogLayout call clamps. Lines above y
 * = 90 are drawn in the large title size.
 */
#include "render/HelpOverlay.h"

#include "app/KeyBindings.h"
#include "graphics/GLHelp.h"
#include "graphics/ShaderHelp.h"
#include "graphics/TextRenderer.h"
#include "graphics/Textures.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {
// The first body row of each column, and the drop between rows, in HUD units.
constexpr float kTop = 86;
constexpr float kStep = 4.2f;
const char* const kMatchTools[] = {
    "1 Remove: dig a block out, or", "  break a machine block",  "2 Activate: make a cluster a",
    "  machine, or undo it",         "3 Place: put a component", "  from the ship's store",
    "4 Templates: record a machine,", "  then stamp building sites",
};
const char* const kEditorTools[] = {
    "1 Remove: clear a cell, or",    "  break a machine block",   "2 Special: put a ship, a mind",
    "  or a turret",                 "3 Place: the chosen block", "  type",
    "4 Mass: two corners fill a box",
};
}  // namespace

std::vector<HelpLine> helpLayout(bool editor) {
    std::vector<HelpLine> out;
    out.push_back({editor ? "Editor controls" : "Controls", 7, 94, true});
    float y = kTop;
    // Only actions whose where bits include this context are listed, one row each: the key label
    // at x 7 and its help at x 19.
    const int place = editor ? InEditor : InMatch;
    for (const ActionInfo& a : keyActions()) {
        if (!(a.where & place)) continue;
        out.push_back({keyLabel(boundKey(a.action)), 7, y, false});
        out.push_back({a.help, 19, y, false});
        y -= kStep;
    }
    // The right column starts again at the top, at x 56, beside the key list.
    y = kTop;
    auto right = [&](const std::string& s, bool heading) {
        out.push_back({s, 56, y, heading});
        y -= kStep;
    };
    right("Mouse", true);
    right("Move: look around", false);
    right("Left click: a machine's panel", false);
    right("Right click: use the tool", false);
    right("Wheel: next tool or entry", false);
    y -= kStep / 2;
    right("Tools (right click)", true);
    if (editor)
        for (const char* s : kEditorTools) right(s, false);
    else
        for (const char* s : kMatchTools) right(s, false);
    if (!editor) {
        y -= kStep / 2;
        right("Top bar: the ship's store", true);
        right("matter, energy, sensors,", false);
        right("capacitors, generators, relays", false);
    }
    out.push_back({"Any key closes this; Settings > Controls rebinds", 7, 9, true});
    return out;
}

namespace {
// The log's text column: 70 characters of 1.25 units from x = 7, rows 3.4 apart between the title and the foot.
constexpr size_t kLogColumns = 70;
constexpr float kLogTop = 86, kLogBottom = 14, kLogStep = 3.4f;

// Words into lines of at most `width` characters; a word longer than a line is cut.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        // A word wider than a line is cut into width-sized pieces, each on its own line. With
        // width 5, "abcdefghijk lo" gives "abcde", "fghij" and then "k lo".
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Consecutive blanks leave an empty word, which adds nothing, so runs of spaces collapse.
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(line), line.clear();
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n')
            flushWord();
        else
            word.push_back(c);
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<HelpLine> dialogLogLayout(const std::vector<DialogItem>& log, int& scroll) {
    std::vector<HelpLine> out;
    out.push_back({"Dialog log", 7, 94, true});
    // Every line the match has shown, each speaker's name over the words, a gap between lines.
    std::vector<HelpLine> rows;
    for (const DialogItem& d : log) {
        if (!rows.empty()) rows.push_back({"", 7, 0, false});
        rows.push_back({d.speaker, 7, 0, true});
        for (const std::string& l : wrap(d.text, kLogColumns)) rows.push_back({l, 9, 0, false});
    }
    // (86 - 14) / 3.4 is 21.2, so 22 rows fit, counting the top one.
    const int fits = static_cast<int>((kLogTop - kLogBottom) / kLogStep) + 1;
    const int most = std::max(0, static_cast<int>(rows.size()) - fits);
    // Scrolled back from the newest lines, which show first.
    scroll = std::clamp(scroll, 0, most);
    // Scroll 0 shows the newest rows. With 30 rows, most is 8, so scroll 0 shows rows 8 to 29 and
    // scroll 8 shows rows 0 to 21.
    const int first = most - scroll;
    float y = kLogTop;
    for (int i = first; i < static_cast<int>(rows.size()) && i < first + fits; ++i, y -= kLogStep) {
        rows[static_cast<size_t>(i)].y = y;
        out.push_back(rows[static_cast<size_t>(i)]);
    }
    if (rows.empty()) out.push_back({"No dialog yet in this match", 7, kLogTop, false});
    const std::string keys = keyLabel(boundKey(Action::Log));
    out.push_back(
        {most > 0 ? "Wheel or arrows: scroll; " + keys + ", Esc or a click: close" : keys + ", Esc or a click: close",
         7, 9, true});
    return out;
}

bool dialogLogEvent(const SDL_Event& e, int& scroll) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN:
            return false;
        case SDL_MOUSEWHEEL:
            // Three rows per wheel notch; a flipped wheel reports y reversed, so it is negated.
            scroll += 3 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Up and Page Up raise scroll, which goes back to older lines; dialogLogLayout clamps
            // it on the next layout.
            if (k == SDLK_UP) scroll += 1;
            if (k == SDLK_DOWN) scroll -= 1;
            if (k == SDLK_PAGEUP) scroll += 15;
            if (k == SDLK_PAGEDOWN) scroll -= 15;
            // A repeat of a held key only scrolls and never closes the log.
            if (e.key.repeat) return true;
            // False means close: the log key, the pause key or Escape.
            return !(isKey(Action::Log, k) || isKey(Action::Pause, k) || k == SDLK_ESCAPE);
        }
        default:
            return true;
    }
}

void drawHelpOverlay(bool editor) { drawLinesOverlay(helpLayout(editor)); }

void drawLinesOverlay(const std::vector<HelpLine>& lines) {
    unsigned int post = shaders["post"];
    glUseProgram(post);
    setUniform(post, "projectionMatrix", orthoMat);
    setUniform(post, "uColor", glm::vec3(1, 0.35f, 0.3f));
    // Over everything the frame holds, HUD included.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Drawn only while the game stands still, so the panel's quad is made for the frame and let go after it.
    unsigned int vao = 0, vbo[2] = {0, 0};
    // A unit quad from (0, 0) to (1, -1); the model matrix below stretches it to x 4 to 96 and y
    // 98 down to 5.
    const float coords[] = {0, 0, -5, 0, -1, -5, 1, -1, -5, 1, 0, -5};
    const float tex[] = {0, 0, 0, 1, 1, 1, 1, 0};
    setupVAO(tex, 8, coords, 12, vao, vbo);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, getTexture("blackground"));
    setUniform(post, "mode", 1);
    setUniform(post, "modelMatrix",
               glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4, 98, -1)), glm::vec3(92, 93, 1)));
    glDrawArrays(GL_QUADS, 0, 4);
    glBindVertexArray(0);
    glDeleteBuffers(2, vbo);
    glDeleteVertexArrays(1, &vao);

    TextRenderer font("TextAB");
    for (const HelpLine& l : lines) {
        // Headings draw in mode 2 and other lines in mode 3; lines above y = 90, the titles at 94,
        // use the larger glyph size.
        setUniform(post, "mode", l.heading ? 2 : 3);
        setUniform(post, "modelMatrix", glm::translate(glm::mat4(1.0f), glm::vec3(l.x, l.y, 0)));
        if (l.y > 90)
            font.setRenderSize(3, 4);
        else
            font.setRenderSize(1.25f, 2.6f);
        font.renderString(l.text, 0);
    }
    // The model matrix goes back to identity and the program is unbound, so later drawing does not
    // inherit the last text line's offset.
    setUniform(post, "modelMatrix", glm::mat4(1.0f));
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
