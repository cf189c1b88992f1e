#version 130
// What "mode" means here:
// 0 the scene image with a red vignette as health falls   1 icons and panels as they are
// 2 highlighted elements tinted by uColor   3 text and the reticle   4 the animated title   5 a dialog portrait
// 6 the red of mode 0 alone, for blending over the window

in vec2 texCoord;
in vec2 screenPos;

uniform sampler2D Sampler;
uniform sampler2D Scene;
uniform int mode;
// A program built for one mode has it fixed, and the compiler drops the other branches.
#ifdef FIXED_MODE
#define MODE FIXED_MODE
#else
#define MODE mode
#endif
uniform float hp;
uniform float time;
uniform vec3 uColor;

out vec4 fragColor;

const vec3 hurtColor = vec3(0.55, 0.0, 0.02);

// How much red covers the screen here: it closes in from the corners and reaches further the less health is left.
// uv: where on the window, 0 to 1 across.
float hurtRed(vec2 uv) {
    float hurt = clamp(1.0 - hp, 0.0, 1.0);
    float edge = length((uv - 0.5) * vec2(1.0, 1.15)) * 1.6;
    return smoothstep(1.05 - 0.75 * hurt, 1.35, edge) * min(hurt * 1.6, 0.92);
}

void main() {
    if (MODE == 0) {
        vec3 scene = texture(Scene, texCoord).rgb;
        fragColor = vec4(mix(scene, hurtColor, hurtRed(texCoord)), 1.0);
    } else if (MODE == 6) {
        // The same red blended over a scene that went straight to the window, drawn in pieces of it.
        fragColor = vec4(hurtColor, hurtRed(screenPos / 100.0));
    } else if (MODE == 2) {
        vec4 tex = texture(Sampler, texCoord);
        if (tex.a < 0.02) discard;
        float lum = dot(tex.rgb, vec3(0.3, 0.59, 0.11));
        fragColor = vec4(uColor * (0.35 + 0.75 * lum), tex.a);
    } else if (MODE == 3) {
        vec4 tex = texture(Sampler, texCoord);
        if (tex.a < 0.02) discard;
        fragColor = tex;
    } else if (MODE == 4) {
        // The title: violet letters with light running through them and murk-dark bands drifting down.
        float run = 0.5 + 0.5 * sin(screenPos.x * 0.18 - time * 0.09);
        float drift = 0.5 + 0.5 * sin(screenPos.y * 0.5 + time * 0.05 + sin(screenPos.x * 0.3 + time * 0.02) * 1.5);
        vec3 deep = vec3(0.28, 0.05, 0.42);
        vec3 bright = vec3(0.95, 0.55, 1.0);
        vec3 col = mix(deep, bright, run * 0.75 + 0.25 * drift);
        fragColor = vec4(col, 1.0);
    } else if (MODE == 5) {
        // Portrait: a thin frame in the dialog colour and faint scan lines, like a call on a screen.
        vec4 tex = texture(Sampler, texCoord);
        float edge = min(min(texCoord.x, 1.0 - texCoord.x), min(texCoord.y, 1.0 - texCoord.y));
        vec3 col = tex.rgb * (0.93 + 0.07 * sin(texCoord.y * 260.0));
        if (edge < 0.025) col = uColor * 0.8 + 0.1;
        fragColor = vec4(col, 1.0);
    } else {
        // Mode 1 and anything unknown: the texture as it is.
        vec4 tex = texture(Sampler, texCoord);
        if (tex.a < 0.02) discard;
        fragColor = tex;
    }
}
