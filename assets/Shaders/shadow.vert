#version 130
// Depth from the sun: only positions matter.

in vec3 in_Position;

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;

void main() {
    gl_Position = projectionMatrix * (viewMatrix * (modelMatrix * vec4(in_Position, 1.0)));
}
