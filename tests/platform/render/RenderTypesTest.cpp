/*
 * Checks by name what the registry holds for the rendering components once registerRenderTypes has
 * run: a way to create each type, the listed fields and the listed operations. One table drives
 * the loop, and two further lookups check which kind of asset the sprite fields take. The table is
 * a lower limit, so a renamed field fails here while an added one goes unnoticed.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/render/RenderTypes.h"

namespace tl::test {
namespace {

TEST(RenderTypes, RegisteredWithTheFieldsAndOperationsDataUses) {
    registerRenderTypes();
    struct Case {
        const char* type;
        std::vector<const char*> fields, ops;
    } cases[] = {
        {"Camera", {"orthographicSize", "backgroundColor", "viewportOrigin", "viewportSize", "depth", "cullingMask", "lit", "postProcessing"}, {}},
        {"SpriteRenderer", {"sprite", "color", "sortingOrder", "flipX", "flipY", "emissive"}, {}},
        {"TileMapRenderer", {"tiles", "cells", "columns", "cellSize", "color", "sortingOrder"}, {}},
        {"TrailRenderer", {"time", "width", "widthMultiplier", "color", "endColor", "minVertexDistance", "emitting"}, {"Clear"}},
        {"ParticleEmitter", {"playOnAwake", "rate", "burst", "duration", "lifetime", "speed", "startSize", "startColor", "sprite"},
         {"Play", "Stop", "Clear", "Emit"}},
        {"PointLight", {"radius", "color", "intensity", "falloff", "sourceRadius"}, {}},
        {"AmbientLight", {"color"}, {}},
        {"LightOccluder", {"offset", "size", "faceDepth"}, {}},
        {"ScreenEffects", {"vignetteIntensity", "vignetteColor", "tint", "saturation", "contrast"}, {}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = Registry::instance().find(c.type);
        // A missing type ends the test, since the lookups below would go through a null pointer.
        // Fields and operations use EXPECT instead, so one run reports all the names a type lacks.
        ASSERT_TRUE(t) << c.type;
        ASSERT_TRUE(t->create) << c.type;
        for (const char* f : c.fields) EXPECT_TRUE(t->field(f)) << c.type << "." << f;
        for (const char* o : c.ops) EXPECT_TRUE(t->operation(o)) << c.type << "." << o;
    }
    EXPECT_STREQ(Registry::instance().find("SpriteRenderer")->field("sprite")->type->assetKind(), "sprite");
    // The field holds a list, so the asset kind is asked of its element type.
    EXPECT_STREQ(Registry::instance().find("TileMapRenderer")->field("tiles")->type->element()->assetKind(), "sprite");
}

}  // namespace
}  // namespace tl::test
