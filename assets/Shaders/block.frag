#version 130
// What "mode" means here:
// 0 lit, textured blocks with sun shading, "shiny" specular and shadows
// 1 vov udid: dark, translucent, slowly pulsing, glowing where murk gathers
// 2 beams   3 the pulsing wire cube and the mine's marker   4 template preview
// 5 landscape and small entity cubes   6 field boxes (bounds, shields)   7 singularity lens
// 8 sun billboard   9 the ship   10 the bounds' lines alone, over a background already behind its glass

in vec2 texCoord;
in vec3 worldPos;
in vec3 normal;
in float glow;
in vec4 shadowCoord;
in vec3 toEye;
in vec3 toSun;
in vec3 skyLight;
in vec3 sunLight;

uniform sampler2D Sampler;
#ifdef TEXTURE_ARRAY
uniform sampler2DArray Blocks;
flat in float layer;
flat in vec2 layerShiny;
#define SHINY layerShiny
#else
#define SHINY shiny
#endif
uniform sampler2DShadow shadowMap;
uniform int mode;
// A program built for one mode has it fixed, and the compiler drops the other branches.
#ifdef FIXED_MODE
#define MODE FIXED_MODE
#else
#define MODE mode
#endif
uniform vec2 shiny;
uniform float time;
uniform float depth;
uniform vec3 sunPos;
uniform vec3 playerPos;
uniform ivec2 shadowBuff;
uniform vec4 dort;
uniform vec3 uColor;
// Seen from inside the world, the bounds' glass lies over all the landscape beyond the world, the sky and the sun:
// those draw with its tint themselves (colour and amount; amount 0 for everything else) instead of the glass being
// blended over a whole window of pixels. glassBox is the far corner of the world's box, the near one at 0.
uniform vec4 glass;
uniform vec3 glassBox;

out vec4 fragColor;

const vec3 skyColor = vec3(0.5, 0.5, 1.0);

// A program built with NO_SHADOWS (frames with shadows off) never looks the map up.
// 1 where the sun reaches the fragment, 0 in full shadow. The lookup compares four texels of the map and
// blends them, which softens an edge over a texel: a sixteenth of a block with the finest map. The light's
// projection is orthographic (w is 1), and beyond the map's edge the border reads as the far plane, lit: the
// lookup needs no divide and no tests of its own. A zero bias (shadows off, or no map bound) gives w = 0: lit.
float sunlight() {
    if (shadowCoord.w <= 0.0) return 1.0;
    return texture(shadowMap, vec3(shadowCoord.xy, shadowCoord.z - 0.0015));
}

// x to the whole power n (1 to 127) by squaring: every highlight's power is a whole number, and a few products
// cost a software rasteriser much less per pixel than the logarithm and exponential a general power takes.
float powWhole(float x, int n) {
    float r = 1.0;
    for (int i = 0; i < 7; ++i) {
        if ((n & (1 << i)) != 0) r *= x;
        x *= x;
    }
    return r;
}

// The surface lit by sky and sun, the sun's part dimmed by the shadow; "shiny" adds a highlight. A surface
// without a normal (normal zero) gets an even, bright light and no highlight.
vec3 shade(vec3 albedo, float spec, float shadow) {
    vec3 col = albedo * (skyLight + sunLight * shadow);
    if (spec > 0.0 && SHINY.x > 0.0) {
        vec3 h = normalize(toSun + normalize(toEye));
        col += vec3(1.0, 0.97, 0.9) * SHINY.x * powWhole(max(dot(normal, h), 0.0), int(max(SHINY.y, 1.0) * 4.0 + 0.5)) *
               shadow;
    }
    return col;
}

vec3 fog(vec3 col) {
    float dist = length(toEye);
    return mix(col, skyColor, clamp((dist - 140.0) / 360.0, 0.0, 0.85));
}

// A colour seen through the bounds' glass when it lies outside the world's box.
vec3 behindGlass(vec3 col) {
    bool beyond = any(lessThan(worldPos, vec3(0.0))) || any(greaterThan(worldPos, glassBox));
    return beyond ? mix(col, glass.rgb, glass.a) : col;
}

void main() {
#ifdef TEXTURE_ARRAY
    vec4 tex = texture(Blocks, vec3(texCoord, layer));
#else
    vec4 tex = texture(Sampler, texCoord);
#endif
    float pulse = 0.5 + 0.5 * sin(time * 0.035);

    if (MODE == 1) {
        // Vov udid: nearly black violet, breathing slowly, glowing deep inside where many murk cells meet.
        float wave = 0.5 + 0.5 * sin(time * 0.03 + worldPos.x * 0.6 + worldPos.z * 0.45 + worldPos.y * 0.3);
        vec3 base = mix(vec3(0.035, 0.01, 0.055), tex.rgb * 0.55, 0.55);
        vec3 lit = shade(base, 0.0, 1.0);
        float g = pow(clamp(glow, 0.0, 2.0) * 0.5, 1.5);
        vec3 glowCol = vec3(0.5, 0.06, 0.7) * g * (0.12 + 0.38 * wave);
        fragColor = vec4(fog(lit + glowCol), 0.8 + 0.12 * wave);
    } else if (MODE == 2) {
        // Beams: bright, flowing along the line.
        float flow = 0.65 + 0.35 * sin(texCoord.x * 40.0 + texCoord.y * 40.0 - time * 0.4);
        vec3 col = tex.rgb * (1.0 + 0.5 * flow) + vec3(0.12, 0.2, 0.3) * flow;
        fragColor = vec4(col, max(tex.a, 0.6));
    } else if (MODE == 3) {
        // The marker pulses orange; it draws with whatever texture is bound, so it does not use one.
        float p = 0.5 + 0.5 * sin(time * 0.25);
        fragColor = vec4(vec3(1.0, 0.42 + 0.25 * p, 0.08) * (0.75 + 0.25 * p), 1.0);
    } else if (MODE == 4) {
        // Template preview: a ghost of the blocks, bluish, gently blinking.
        vec3 col = mix(tex.rgb, vec3(0.55, 0.8, 1.0), 0.35) * 1.1;
        fragColor = vec4(col, 0.4 + 0.15 * pulse);
    } else if (MODE == 5) {
#ifndef SOLID_SURFACE
        if (tex.a < 0.05) discard;
#endif
        fragColor = vec4(behindGlass(fog(tex.rgb * 0.95)), tex.a);
    } else if (MODE == 6 || MODE == 10) {
        if (MODE == 6 && depth < 0.0) {
            // Shield: a cyan energy skin with bands running up it.
            float band = 0.5 + 0.5 * sin(worldPos.y * 6.0 - time * 0.15);
            float grid = max(1.0 - abs(fract(texCoord.x * 8.0) - 0.5) * 8.0, 1.0 - abs(fract(texCoord.y * 8.0) - 0.5) * 8.0);
            vec3 col = vec3(0.25, 0.75, 1.0) * (0.7 + 0.3 * band) + 0.25 * max(grid, 0.0);
            fragColor = vec4(col, 0.28 + 0.12 * band + 0.2 * max(grid, 0.0));
        } else {
            // World bounds: a barely there glass wall with a line every ten cells.
            // The wall itself lies on a grid plane: only the two axes along the wall draw lines.
            vec3 across = abs(cross(dFdx(worldPos), dFdy(worldPos)));
            vec3 cell = abs(fract(worldPos / 10.0 + 0.5) - 0.5) * 10.0;
            if (across.x >= across.y && across.x >= across.z) cell.x = 10.0;
            else if (across.y >= across.z) cell.y = 10.0;
            else cell.z = 10.0;
            float line = 1.0 - smoothstep(0.0, 0.12, min(min(cell.x, cell.y), cell.z));
            vec3 col = mix(vec3(0.7, 0.82, 1.0), tex.rgb, 0.1);
            float a = depth * (0.1 + 0.8 * line);
            // Over a background that wears the glass's own tint (depth / 10) already, only what the line adds.
            if (MODE == 10) a = depth * 0.8 * line / (1.0 - depth * 0.1);
            fragColor = vec4(col, a);
        }
    } else if (MODE == 7) {
        // Singularity: the view behind it, pulled towards a black core that grows as it charges.
        vec2 c = texCoord - 0.5;
        float r = length(c) * 2.0;
        if (r > 1.0) discard;
        float strength = clamp(-dort.y, 0.0, 1.0);
        float core = clamp(-dort.w / 1.5, 0.0, 1.0) * 0.32 * dort.x;
        if (r < core) {
            fragColor = vec4(0.0, 0.0, 0.0, 1.0);
            return;
        }
        float pull = strength * 0.45 * pow(1.0 - r, 2.0);
        vec2 uv = 0.5 + c * (1.0 + pull / max(r, 0.001));
        vec3 col = texture(Sampler, clamp(uv, 0.0, 1.0)).rgb;
        float ring = exp(-pow((r - core) * 22.0, 2.0)) * strength;
        col = col * (1.0 - 0.3 * strength) + vec3(0.8, 0.45, 1.0) * ring;
        fragColor = vec4(col, smoothstep(1.0, 0.85, r));
    } else if (MODE == 8) {
        // Sun billboard: unlit and a little brighter than its texture.
        if (tex.a < 0.02) discard;
        // Far beyond the world, always behind the glass.
        fragColor = vec4(mix(min(tex.rgb * 1.25, vec3(1.0)), glass.rgb, glass.a), tex.a);
    } else if (MODE == 9) {
        // The ship: evenly lit hull, its blue lights breathing.
        float lights = smoothstep(0.25, 0.5, tex.b - tex.r);
        vec3 col = tex.rgb * (0.8 + 0.15 * toSun.y) + tex.rgb * lights * (0.3 + 0.5 * pulse);
        fragColor = vec4(fog(col), 1.0);
    } else {
        // Mode 0 and anything unknown: the ordinary lit block.
#ifndef SOLID_SURFACE
        if (tex.a < 0.05) discard;
#endif
#ifdef NO_SHADOWS
        float shadow = 1.0;
#else
        float shadow = dot(normal, normal) > 0.25 ? sunlight() : 1.0;
#endif
        fragColor = vec4(fog(shade(tex.rgb, 1.0, shadow)), tex.a);
    }
}
