/*
 * Makes the light, vignette and particle textures in code, as white squares whose alpha is a curve
 * of the distance from the centre. Each is built on first use and kept in a function-local static,
 * so later calls return the same handle.
 */
#include "platform/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tl {

namespace {

constexpr int kLightSize = 128;

// Limits falloff to 64 steps and so bounds the light texture cache: 1.3 * 4 = 5.2 rounds to 5,
// giving 1.25.
float quantised(float falloff) { return std::round(std::clamp(falloff, 0.25f, 16.0f) * 4) / 4; }

/// A square texture whose alpha is f(distance from the centre, 0..1 at the edge's midpoints).
TextureHandle radial(int size, const std::string& name, float (*f)(float, float), float param) {
    Image img(size, size, {1, 1, 1, 0});
    const float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The half pixel samples at pixel centres, which keeps the texture symmetric about its
            // middle.
            const float dx = (static_cast<float>(x) + 0.5f - c) / c, dy = (static_cast<float>(y) + 0.5f - c) / c;
            img.set(x, y, {1, 1, 1, f(std::sqrt(dx * dx + dy * dy), param)});
        }
    return Texture::create(std::move(img), name, true);
}

float lightCurve(float d, float falloff) { return lightAt(d, 1, falloff); }

float vignetteCurve(float d, float) {
    const float t = std::clamp((d / std::sqrt(2.0f) - 0.35f) / 0.65f, 0.0f, 1.0f);  // corners are at sqrt(2)
    return t * t * (3 - 2 * t);
}

float dotCurve(float d, float) {
    const float t = std::clamp(1 - d, 0.0f, 1.0f);
    return t * t;
}

}  // namespace

float lightAt(float d, float radius, float falloff) {
    // Testing the radius first keeps zero out of the division below.
    if (radius <= 0 || d >= radius) return 0;
    return std::pow(1 - d / radius, quantised(falloff));
}

const TextureHandle& lightTexture(float falloff) {
    static std::map<float, TextureHandle> made;
    const float q = quantised(falloff);
    // A new key starts as an empty handle, which the next line fills; map references stay valid as
    // more entries are added.
    TextureHandle& t = made[q];
    if (!t) t = radial(kLightSize, "light", lightCurve, q);
    return t;
}

const TextureHandle& vignetteTexture() {
    static TextureHandle t = radial(256, "vignette", vignetteCurve, 0);
    return t;
}

const TextureHandle& dotTexture() {
    static TextureHandle t = radial(16, "particle", dotCurve, 0);
    return t;
}

}  // namespace tl
