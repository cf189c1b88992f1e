// Draws single blocks, outlines and beams for the world's machines, minds and entities.
#pragma once

#include "render/GLObject.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

class Player;

// One (offset, block type) cell of a blueprint.
using TemplateCell = std::pair<glm::vec3, int>;

// One shared unit cube; every operation places it with its own model matrix.
class BlockRenderer {
public:
    GLVertexArray vao;
    GLBuffer vbo[2];  // positions (location 0), texture coordinates (location 2)

    BlockRenderer() = default;

    // The landscape plane around the map, on the top face of a box 10 times the map.
    void renderLandScape(glm::vec3 pos);
    // A billboard of the sun at pos, turned towards the player.
    void renderSun(glm::vec3 pos, const Player& player);
    // A box of size pos with its corner at src.
    void renderField(glm::vec3 pos, glm::vec3 src);
    // Only the lines of the world's bounds box of this size (mode 10), for a frame whose background already wears
    // the glass's tint: the wall's faint colour between the lines costs a blend over every background pixel.
    void renderBoundsLines(glm::vec3 size);
    // The tint the bounds' glass lays over what lies beyond it at this "depth" (as mode 6 draws it): colour and
    // amount. The tenth of the wall's colour its texture gives is left out: at a thirtieth of opacity it moves
    // no pixel by a level.
    static glm::vec4 glassTint(float depth);
    // The strips of a box's walls of this size where mode 6 draws a line, in the unit cube's coordinates: four
    // corners a strip (3 coordinates each) and their texture coordinates as the cube's faces map them. Strips
    // never overlap, so each line is blended once.
    static void boundsLineStrips(glm::vec3 size, std::vector<float>& coords, std::vector<float>& tex);
    static constexpr float lineHalfWidth = 0.12f;
    // The edges of a slightly enlarged cube around the cell pos, dark and light, outlineWidths pixels wide.
    void renderOutline(glm::vec3 pos);
    static constexpr float outlineWidths[2] = {8, 3};
    void renderNormalBlock(int type, glm::vec3 pos);
    // Every cell of a blueprint at pos + its offset.
    template <class Blueprint>
    void renderTemplate(const Blueprint& t, glm::vec3 pos) {
        renderTemplateCells(cellsOf(t), pos);
    }
    // A blueprint as a HUD icon centred on pos (in x and y), within `radius` HUD units, in the "post" program.
    template <class Blueprint>
    void renderTemplateIcon(const Blueprint& t, glm::vec3 pos, float radius = iconRadius) {
        renderTemplateIconCells(cellsOf(t), pos, radius);
    }
    void renderTemplateCells(const std::vector<TemplateCell>& cells, glm::vec3 pos);
    void renderTemplateIconCells(const std::vector<TemplateCell>& cells, glm::vec3 pos, float radius = iconRadius);
    // A half-size cube centred on pos (packets, shots) in the given program, mode 5.
    void renderEntityBlock(const std::string& tex, glm::vec3 pos, unsigned int program);

    // Model matrices of the operations above.
    static glm::mat4 landscapeModel(glm::vec3 pos);
    static glm::mat4 sunModel(glm::vec3 pos, float yaw, float pit);
    static glm::mat4 fieldModel(glm::vec3 pos, glm::vec3 src);
    static glm::mat4 outlineModel(glm::vec3 pos);
    static glm::mat4 entityBlockModel(glm::vec3 pos);
    // The model matrix of a blueprint drawn as a HUD icon centred on (pos.x, pos.y): a cell's cube is
    // this times a translation by its offset. Every cube lies within `radius` of (pos.x, pos.y, iconDepth).
    static glm::mat4 iconModel(const std::vector<TemplateCell>& cells, glm::vec3 pos, float radius = iconRadius);
    static constexpr float iconRadius = 2.8f;
    static constexpr float iconDepth = -20;

    static const float cubeCoords[24 * 3];
    static const float cubeTex[24 * 2];

private:
    GLVertexArray linesVao;
    GLBuffer linesVbo[2];
    glm::vec3 linesSize{0.0f};
    int linesVertices = 0;

    void bindCube();
    // Sets "modelMatrix" in the program and draws vertices [first, first + count) of the cube.
    void draw(unsigned int program, const glm::mat4& model, unsigned int primitive, int first, int count);

    template <class Blueprint>
    static std::vector<TemplateCell> cellsOf(const Blueprint& t) {
        return std::vector<TemplateCell>(t.data.begin(), t.data.end());
    }
};
