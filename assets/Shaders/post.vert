#version 130
// Screen-space program: scene quad, HUD, panels, text, dialogs and the title logo, in 0..100 units.

in vec3 in_Position;
in vec2 in_Tex;

uniform mat4 projectionMatrix;
uniform mat4 modelMatrix;

out vec2 texCoord;
out vec2 screenPos;

void main() {
    vec4 p = modelMatrix * vec4(in_Position, 1.0);
    screenPos = p.xy;
    texCoord = in_Tex;
    gl_Position = projectionMatrix * p;
}
