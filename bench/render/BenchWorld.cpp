/*
 * Fills an engine world with the lit benchmark level and walks the player round it. The build
 * reads the map, sets up tiles, sprites and lights cell by cell, adds the merged walls as
 * occluders on request, and ends with the player, its lantern and the camera. The returned struct
 * points to objects that live in the engine world, so it is usable only as long as that world is.
 * Each walk call then moves player and camera together along the loop stored by the build.
 */
#include "BenchWorld.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/render/AmbientLight.h"
#include "platform/render/Camera.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TileMapRenderer.h"

namespace tl::bench {

namespace {

constexpr float kSpeed = 4;

std::vector<Vec2> parsePath(const std::string& line, int height) {
    std::vector<Vec2> pts;
    // Skips the word "path" and the one character after it.
    std::istringstream in(line.substr(5));
    for (std::string xy; in >> xy;) {
        const auto comma = xy.find(',');
        if (comma == std::string::npos) throw std::runtime_error("bad path point '" + xy + "'");
        // The file's y points down; ours points up.
        pts.push_back({std::stof(xy.substr(0, comma)), static_cast<float>(height) - std::stof(xy.substr(comma + 1))});
    }
    return pts;
}

/// The walls as the level loader merges them: each row's runs of '#', a run continuing the box
/// above it when it has the same start and width (37 boxes). Boxes in cells, y down.
struct CellBox {
    // x and y are the top left cell; y stays at the row where the box began while h grows.
    int x, y, w, h;
};
std::vector<CellBox> mergeWalls(const std::vector<std::string>& rows) {
    std::vector<CellBox> done;
    // Only boxes that reach the row above are kept here, so a gap of one row is enough to end a
    // box.
    std::map<std::pair<int, int>, CellBox> open;  // by (x, width)
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        std::map<std::pair<int, int>, CellBox> next;
        const std::string& r = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(r.size());) {
            int w = 0;
            while (x + w < static_cast<int>(r.size()) && r[static_cast<std::size_t>(x + w)] == '#') ++w;
            if (w == 0) {
                ++x;
                continue;
            }
            auto it = open.find({x, w});
            // A new box starts with height 0 because the increment below counts the current row
            // for new and continued boxes alike.
            CellBox box = it != open.end() ? it->second : CellBox{x, y, w, 0};
            if (it != open.end()) open.erase(it);
            ++box.h;
            next[{x, w}] = box;
            x += w;
        }
        // Whatever this row did not continue is complete. A run that grows from width 2 to width 3
        // closes the old box and opens another, even though the cells touch.
        for (auto& [key, box] : open) done.push_back(box);
        open = std::move(next);
    }
    // Boxes that reach the last row have no later row to close them.
    for (auto& [key, box] : open) done.push_back(box);
    return done;
}

}  // namespace

BenchWorld BenchWorld::build(World& w, Graphics& g, const std::string& sourceDir, bool shadows) {
    registerRenderTypes();
    RenderSystem& rs = w.system<RenderSystem>();
    // Graphics and sprite root are set before the first sprite lookup below, which resolves its
    // names against that root.
    rs.setGraphics(g);
    rs.sprites().setRoot(sourceDir + "/assets/sprites");
    const std::string file = sourceDir + "/bench/data/world-60x40.txt";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<std::string> rows;
    std::string pathLine;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("path", 0) == 0) pathLine = line;
        else if (!line.empty()) rows.push_back(line);
    }
    const int height = static_cast<int>(rows.size()), width = height ? static_cast<int>(rows[0].size()) : 0;

    BenchWorld b;
    std::string error;
    // A missing sprite stops the build with the lookup's own message, so the benchmark cannot run
    // with parts of its scene absent.
    auto sprite = [&](const char* name) {
        SpriteHandle s = rs.sprites().find(name, &error);
        if (!s) throw std::runtime_error(error);
        return s;
    };
    w.createObject("Ambient").addComponent<AmbientLight>().color = {0.08f, 0.08f, 0.12f, 1};
    auto& map = w.createObject("Tiles").addComponent<TileMapRenderer>();
    // The order matters: setTile below uses 0 for floor and 1 for wall.
    map.tiles = {sprite("test/tile#floor"), sprite("test/tile#wall")};
    map.resize(width, height);
    const SpriteHandle prop = sprite("test/torch#lit1");  // 8 px at 16 a unit: 0.5 units
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            // Row 0 is the top of the map, so with 40 rows it becomes tile row 39, with its cell
            // centres at y 39.5.
            const int y = height - 1 - r;
            // Cells marked S or L get a floor tile too, beneath their sprite or light.
            map.setTile(x, y, c == '#' ? 1 : 0);
            const Vec3 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0};
            if (c == 'S') {
                GameObject& o = w.createObject("Sprite");
                o.transform().position = centre;
                o.addComponent<SpriteRenderer>().sprite = prop;
                ++b.sprites;
            } else if (c == 'L') {
                GameObject& o = w.createObject("Light");
                o.transform().position = centre;
                auto& l = o.addComponent<PointLight>();
                l.radius = 5;
                l.color = {1, 0.7f, 0.4f, 1};
                ++b.lights;
            }
        }
    if (shadows) {
        // One object carries all the occluders. It is left where it was created, and each box is
        // placed by its offset alone.
        GameObject& walls = w.createObject("Walls");
        for (const CellBox& c : mergeWalls(rows)) {
            auto& o = walls.addComponent<LightOccluder>();
            // The box's upper edge is height - c.y, and half its height below that is the centre:
            // with 40 rows, a box of height 2 from row 0 is centred at y 39.
            o.offset = {static_cast<float>(c.x) + static_cast<float>(c.w) / 2,
                        static_cast<float>(height - c.y) - static_cast<float>(c.h) / 2};
            o.size = {static_cast<float>(c.w), static_cast<float>(c.h)};
            ++b.occluders;
        }
    }
    // Parsed only now because flipping y needs the full row count, wherever the path line stands
    // in the file.
    b.loop = parsePath(pathLine, height);
    if (b.loop.size() < 2) throw std::runtime_error(file + ": no walking path");
    b.player = &w.createObject("Player");
    b.player->setTag("Player");
    b.player->transform().position = b.loop[0];
    b.player->addComponent<SpriteRenderer>().sprite = sprite("test/character#idle");
    // As a child of the player the lantern moves with it, so walk() need not touch it. It is
    // counted in lights with the L cells.
    auto& lantern = w.createObject("Lantern", b.player).addComponent<PointLight>();
    lantern.radius = 4;
    ++b.lights;
    b.camera = &w.createObject("Main Camera");
    b.camera->setTag("MainCamera");
    b.camera->transform().position = {b.loop[0].x, b.loop[0].y, -10};
    // The size is half the visible height, so the view is 10.125 units high, which is 18 wide at
    // 16:9.
    b.camera->addComponent<Camera>().orthographicSize = 10.125f / 2;
    return b;
}

// Finds the spot afresh from the total distance, passing over completed laps leg by leg. With legs
// of 4, 3, 4 and 3, a total of 19 uses up one lap of 14 and the first leg, and lands 1 unit into
// the second. Needs the player, camera and loop that build() sets.
void BenchWorld::walk(float dt) {
    walked += kSpeed * dt;
    float left = walked;
    for (std::size_t i = 0;; i = (i + 1) % loop.size()) {
        const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const float len = (b - a).length();
        if (left <= len) {
            // Two equal points in a row make a leg of length 0; the test avoids dividing by it and
            // stays at a.
            const Vec2 at = a + (b - a) * (len > 0 ? left / len : 0);
            player->transform().position = at;
            // Keeps the camera at the depth build() gave it, behind the level's plane at z 0.
            camera->transform().position = {at.x, at.y, -10};
            return;
        }
        left -= len;
    }
}

}  // namespace tl::bench
