// The map view of every tomb: the whole drawing of the tomb, framed by its background, lies on
// screen above the map's title and Back button, centred in that space, at a size a player reads.
#include "GameRun.h"
#include "platform/render/Camera.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/ui/RectTransform.h"

namespace tl::app {
namespace {

class MapView : public GameRun {};

TEST_F(MapView, EveryTombShowsWholeAndCentredAboveItsTitle) {
    writeSave(std::vector<int>(14, 1), 14);  // every scene of the build won once
    for (const char* scene : {"Tutorial", "Level01", "Level02", "Level03", "Level04", "Level05", "Level06", "Level07",
                              "Level08", "Level09", "Level10", "Further01", "Further02", "Further03"}) {
        SCOPED_TRACE(scene);
        start(scene);
        run("frames 2\nclick Canvas/HUD/MapButton\nframes 1\n");
        auto* camera = component<Camera>("Map Camera");
        GameObject* drawing = find("MapTiles");
        ASSERT_TRUE(camera && camera->isActiveAndEnabled() && drawing);
        const auto& tiles = *drawing->getComponent<TileMapRenderer>();

        // Screen pixels, y down: the drawing's corners, and the space above the title and Back.
        const Vec2 cells{static_cast<float>(tiles.columns), static_cast<float>(tiles.rows())};
        const Vec2 extent{cells.x * tiles.cellSize.x, cells.y * tiles.cellSize.y};
        const Vec3 lo = camera->worldToScreenPoint(drawing->position());  // bottom-left
        const Vec3 hi = camera->worldToScreenPoint(drawing->position() + Vec3(extent));
        const float width = static_cast<float>(camera->screenSize().w), height = static_cast<float>(camera->screenSize().h);
        float controls = 0;
        for (const char* c : {"Canvas/MapBlock/TitleEn", "Canvas/MapBlock/Back"})
            controls = std::max(controls, component<ui::RectTransform>(c)->rect().max.y);
        const float freeBottom = height - controls;
        ASSERT_GT(controls, 0) << "the title is laid out";

        EXPECT_GE(lo.x, 0);
        EXPECT_LE(hi.x, width);
        EXPECT_GE(hi.y, 0);
        EXPECT_LE(lo.y, freeBottom) << "no row under the title";
        EXPECT_NEAR((lo.x + hi.x) / 2, width / 2, 1);
        EXPECT_NEAR((lo.y + hi.y) / 2, freeBottom / 2, 1);
        EXPECT_GE((hi.x - lo.x) / cells.x, 10) << "cells too small to read";
    }
}

}  // namespace
}  // namespace tl::app
