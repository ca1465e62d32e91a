/*
 * Gives render tests a world whose render system draws into a recorder instead of a window, so
 * that they can examine the draw commands. SetUp connects the two; a fixture that overrides it
 * must call it before drawing. Tests then add cameras and sprites with the helpers, run a frame
 * and read the recording.
 */
#pragma once
// A small world for render tests: registered types, a camera, sprites from the test sheets.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RecordingGraphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"

namespace tl::test {

class RenderFixture : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so this has to stay declared above the world.
    RecordingGraphics recording{PixelSize{1280, 720}};  // outlives the world that draws on it
    World world;
    SpriteLibrary sprites{std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/sprites"};

    void SetUp() override {
        registerRenderTypes();
        world.system<RenderSystem>().setGraphics(recording);
    }
    RenderSystem& render() { return world.system<RenderSystem>(); }

    // Size is half the view's height: 5 gives 720 / 10 = 72 pixels a unit.
    Camera& camera(Vec3 at = {0, 0, -10}, float size = 5) {
        GameObject& o = world.createObject("Camera");
        o.setTag("MainCamera");
        o.transform().position = at;
        auto& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
    SpriteHandle sprite(std::string_view name) {
        std::string error;
        SpriteHandle s = sprites.find(name, &error);
        // A missing sprite fails the test without ending it, and the empty handle is still
        // returned.
        EXPECT_TRUE(s) << error;
        return s;
    }
    SpriteRenderer& spriteAt(std::string name, Vec3 at, std::string_view sheet = "test/tile#floor") {
        GameObject& o = world.createObject(std::move(name));
        o.transform().position = at;
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = sprite(sheet);
        return r;
    }
    /// Runs one frame of 1/60 s.
    void frame() { world.step(1.0f / 60.0f); }
};

}  // namespace tl::test
