#version 130
// The world program: blocks, machines, entities, the sky objects.

in vec3 in_Position;
in vec2 in_Tex;
in vec4 in_Norm;  // normal pointing into the block, and the vov udid glow; (0,0,0,1) for arrays without normals

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform mat4 shadowpMatrix;
uniform mat4 shadowvMatrix;
uniform mat4 shadowbMatrix;
uniform int mode;
// A program built for one mode has it fixed, and the compiler drops the other branches.
#ifdef FIXED_MODE
#define MODE FIXED_MODE
#else
#define MODE mode
#endif

out vec2 texCoord;
out vec3 worldPos;
out vec3 normal;
out float glow;
out vec4 shadowCoord;

void main() {
    vec4 wp = modelMatrix * vec4(in_Position, 1.0);
    worldPos = wp.xyz;
    // Meshes store the normal facing into the block; lighting wants the outward one.
    normal = -(mat3(modelMatrix) * in_Norm.xyz);
    glow = in_Norm.w;
    texCoord = in_Tex;
    // The landscape is one quad ten worlds wide with one texture square: tile it in world units instead.
    if (MODE == 5 && length(modelMatrix[0].xyz) > 4.0) texCoord = worldPos.xz / 12.0;
    // Sampling the shadow map a little off the surface keeps lit faces free of acne.
    float n = length(normal);
    vec3 offset = n > 0.5 ? normal / n * 0.06 : vec3(0.0);
    // Vector by vector: a matrix product per vertex would cost four times as much.
    shadowCoord = shadowbMatrix * (shadowpMatrix * (shadowvMatrix * vec4(wp.xyz + offset, 1.0)));
    gl_Position = projectionMatrix * (viewMatrix * wp);
}
