// The scene builder's tile-map part: the walls object with its colliders, the tile sprites and
// the template copies of marker cells.
#include "platform/core/Log.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/TileLayoutReader.h"

namespace tl {

namespace {

const char* const kSection = "layout";

std::string entryLabel(char symbol) { return std::string("legend.\"") + symbol + "\""; }

/// The copy's name from the entry's pattern: "Torch{n}" gives Torch1, Torch2, ... in reading order.
std::string numbered(std::string pattern, int n) {
    // Every {n} is replaced, so "T{n}_{n}" with 3 gives T3_3; the loop ends because the digits put
    // in never form a new {n}. A pattern without {n} comes back unchanged, which gives each copy
    // the same name.
    for (std::size_t at; (at = pattern.find("{n}")) != std::string::npos;) pattern.replace(at, 3, std::to_string(n));
    return pattern;
}

}  // namespace

// The order matters: sprites are loaded into the plan's tiles before those are moved into layout_,
// and layout_ is filled last. When no plan can be read, nothing is built and layout_ is left
// alone.
void SceneBuilder::buildLayout(const Json& layout) {
    auto plan = readTileLayout(layout, sink_);
    if (!plan) return;
    loadTileSprites(*plan);

    std::string name = "Walls";
    const Json* node = plan->wallsNode;
    if (node && !node->is_object()) {
        error(kSection, "walls", "expected the walls object {\"name\", \"tag\", \"layer\", \"components\"}");
        // A malformed walls value is reported and then treated as absent, so the walls object is
        // still made under its default name and later problems show up in the same run.
        node = nullptr;
    }
    if (node && node->contains("name")) {
        const Json& n = (*node)["name"];
        if (n.is_string() && !n.get<std::string>().empty() && n.get<std::string>().find('/') == std::string::npos)
            name = n.get<std::string>();
        else
            error(kSection, "walls.name", "expected a name: a non-empty string without '/'");
    }
    GameObject& walls = makeObject(name, nullptr);
    walls.transform().position = Vec3(plan->tiles.origin);
    if (node) applyNode(walls, *node, Role::Walls, 0);
    addWallColliders(walls, *plan);

    std::vector<MarkerPlacement> placed;
    placeMarkers(*plan, placed);
    // The plan's nav, tiles and walls are moved out here, so whatever reads them, as
    // addWallColliders and placeMarkers do, must run before this.
    layout_ = TileLayout{file_, std::move(plan->nav), std::move(plan->tiles), std::move(plan->walls), std::move(placed),
                         Ref<GameObject>(&walls), plan->map};
}

void SceneBuilder::loadTileSprites(LayoutPlan& plan) {
    // Without a sprite loader (a headless test of another module) the names are kept unchecked.
    if (!AssetLoaders::instance().has("sprite")) return;
    // One load per legend entry, not per cell, since cells only index into tiles. After a failure
    // the loop goes on, so every bad sprite is reported.
    for (Tile& tile : plan.tiles.tiles) {
        if (tile.sprite.empty()) continue;
        AssetResult r = AssetLoaders::instance().load("sprite", tile.sprite);
        if (r.asset) tile.spriteAsset = std::move(r.asset);
        else error(kSection, entryLabel(tile.symbol) + ".sprite", "cannot load sprite \"" + tile.sprite + "\": " + r.error);
    }
}

void SceneBuilder::addWallColliders(GameObject& walls, const LayoutPlan& plan) {
    const TypeInfo* box = Registry::instance().find("BoxCollider");
    if (!box) {
        if (!plan.walls.empty())
            logInfo(file_ + ": no BoxCollider type is registered, so the layout's " + std::to_string(plan.walls.size()) +
                    " wall boxes get no colliders");
        return;
    }
    const FieldInfo* offset = box->field("offset");
    const FieldInfo* size = box->field("size");
    const FieldInfo* trigger = box->field("isTrigger");
    // The writes below cast raw field addresses, so these kind checks are what make the casts
    // valid: change the two together.
    if (!box->create || !offset || offset->type->kind() != FieldKind::Vec2 || !size ||
        size->type->kind() != FieldKind::Vec2 || !trigger || trigger->type->kind() != FieldKind::Bool) {
        error(kSection, "walls", "BoxCollider must be creatable with fields offset, size (vector2) and isTrigger (bool)");
        return;
    }
    // The walls object was placed at the map origin, so each offset is the box centre less that
    // origin: with origin (10, 0), a box from (10, 0) of size (3, 1) has centre (11.5, 0.5) and
    // offset (1.5, 0.5).
    for (const WallBox& b : plan.walls) {
        Component& c = walls.addComponent(box->create());
        *static_cast<Vec2*>(offset->address(c)) = b.centre() - plan.tiles.origin;
        *static_cast<Vec2*>(size->address(c)) = b.size;
        *static_cast<bool*>(trigger->address(c)) = false;
    }
}

// Works in two passes: the first checks each legend entry once, so a bad one is reported once and
// not per cell; the second makes the copies in the order of plan.markers.
void SceneBuilder::placeMarkers(const LayoutPlan& plan, std::vector<MarkerPlacement>& out) {
    struct Source {
        bool usable = false;
        GameObject* parent = nullptr;
        std::optional<std::string> pattern;
        int count = 0;
    };
    // Parallel to plan.legend and indexed by cell.entry; an entry that fails a check keeps usable
    // false, and its cells are skipped.
    std::vector<Source> sources(plan.legend.size());
    for (std::size_t i = 0; i < plan.legend.size(); ++i) {
        const LegendEntry& e = plan.legend[i];
        if (!e.place) continue;
        const std::string label = entryLabel(e.symbol) + ".place";
        const Json& place = *e.place;
        Source& s = sources[i];
        if (!place.is_object() || !place.contains("template") || !place["template"].is_string()) {
            error(kSection, label, "expected {\"template\": name, ...}: the copy this marker places");
            continue;
        }
        if (!copySource(place["template"].get<std::string>(), kSection, label + ".template")) continue;
        if (place.contains("name")) {
            const Json& n = place["name"];
            if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().find('/') != std::string::npos) {
                error(kSection, label + ".name", "expected a name such as \"Torch{n}\" ({n} counts the copies from 1)");
                continue;
            }
            s.pattern = n.get<std::string>();
        }
        // The parent is looked up before this layout makes any marker copy, so it cannot be one of
        // them.
        if (!e.parent.empty()) {
            std::string why;
            s.parent = object(e.parent, why);
            if (!s.parent) {
                error(kSection, entryLabel(e.symbol) + ".parent", why);
                continue;
            }
        }
        s.usable = true;
    }
    for (const MarkerCell& cell : plan.markers) {
        Source& s = sources[cell.entry];
        if (!s.usable) continue;
        const LegendEntry& e = plan.legend[cell.entry];
        const std::string name = s.pattern ? numbered(*s.pattern, s.count + 1) : std::string();
        // The count rises before the copy is tried, so the numbers follow the cells even when a
        // copy fails. It is 0 for an entry's first copy, which leaves quiet_ false there and true
        // for the rest.
        quiet_ = s.count++ > 0;
        const std::string where = std::string(kSection) + "/'" + e.symbol + "'(" + std::to_string(cell.x) + "," +
                                  std::to_string(cell.y) + ")";
        GameObject* o = createNode(*e.place, s.parent, where, 0, s.pattern ? &name : nullptr);
        quiet_ = false;
        if (!o) continue;
        // The copy stands on the cell centre; a position given in the entry moves it from there.
        const Vec3 offset = o->transform().position;
        // With origin (0, 0) and cell size 1, cell (3, 1) has centre (3.5, 1.5), and a position of
        // (0, 0.25) moves the copy to (3.5, 1.75). The copy's z is kept.
        const Vec2 centre = plan.nav.centre(cell.x, cell.y);
        o->setPosition({centre.x + offset.x, centre.y + offset.y, offset.z});
        out.push_back({e.symbol, cell.x, cell.y, Ref<GameObject>(o)});
    }
}

}  // namespace tl
