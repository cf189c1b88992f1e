#version 130
// The world program: blocks, machines, entities, the sky objects.

in vec3 in_Position;
in vec2 in_Tex;
in vec4 in_Norm;  // normal pointing into the block, and the vov udid glow; (0,0,0,1) for arrays without normals
#ifdef TEXTURE_ARRAY
// A sector's opaque blocks of every type in one batch: the type's layer of the block textures and its "shiny".
in vec3 in_Layer;
flat out float layer;
flat out vec2 layerShiny;
#endif

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform mat4 shadowpMatrix;
uniform mat4 shadowvMatrix;
uniform mat4 shadowbMatrix;
uniform int mode;
uniform vec3 sunPos;
uniform vec3 playerPos;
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
// Lighting that changes slowly over a face is worked out here, once a corner, rather than once a pixel.
out vec3 toEye;     // from the surface to the eye: exact when interpolated, it gives distance and view
out vec3 toSun;     // unit vector towards the sun; the sun is far enough for it to stay unit over a face
out vec3 skyLight;  // what lights the surface without the sun: sky on a face, an even light without a normal
out vec3 sunLight;  // what the sun adds where it is not shadowed

void main() {
    vec4 wp = modelMatrix * vec4(in_Position, 1.0);
    worldPos = wp.xyz;
    // Meshes store the normal facing into the block; lighting wants the outward one.
    vec3 n = -(mat3(modelMatrix) * in_Norm.xyz);
    float nl = length(n);
    normal = nl < 0.5 ? vec3(0.0) : n / nl;
    toEye = playerPos - wp.xyz;
    vec3 d = sunPos - wp.xyz;
    toSun = length(d) > 0.001 ? normalize(d) : vec3(0.0, 1.0, 0.0);
    // Warm sun, and sky that lights tops more than sides and sides more than bottoms.
    const vec3 tint = vec3(1.0, 0.98, 0.93);
    skyLight = nl < 0.5 ? vec3(0.95) : (0.42 + 0.12 * normal.y) * tint;
    sunLight = nl < 0.5 ? vec3(0.0) : 0.68 * max(dot(normal, toSun), 0.0) * tint;
    glow = in_Norm.w;
    texCoord = in_Tex;
#ifdef TEXTURE_ARRAY
    layer = in_Layer.x;
    layerShiny = in_Layer.yz;
#endif
    // The landscape is one quad ten worlds wide with one texture square: tile it in world units instead.
    if (MODE == 5 && length(modelMatrix[0].xyz) > 4.0) texCoord = worldPos.xz / 12.0;
#ifdef NO_SHADOWS
    shadowCoord = vec4(0.0);
#else
    // Sampling the shadow map a little off the surface keeps lit faces free of acne.
    vec3 offset = normal * 0.06;
    // Vector by vector: a matrix product per vertex would cost four times as much.
    shadowCoord = shadowbMatrix * (shadowpMatrix * (shadowvMatrix * vec4(wp.xyz + offset, 1.0)));
#endif
    gl_Position = projectionMatrix * (viewMatrix * wp);
}
