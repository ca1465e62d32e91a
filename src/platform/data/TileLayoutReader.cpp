/*
 * Turns the "layout" JSON of a scene into a LayoutPlan: tile indices per cell, a walkability grid,
 * merged wall boxes and marker cells. readTileLayout drives the steps in an order that matters:
 * the legend first, since rows are looked up in it, and the derived grids last, from finished
 * cells. Problems go to the ErrorSink and reading continues where it can, so one load can report
 * several. The plan is returned only if no error was added. It keeps pointers into the JSON, which
 * must therefore outlive it.
 */
#include "platform/data/TileLayoutReader.h"

#include <map>

namespace tl {

namespace {

const char* const kSection = "layout";

std::string symbolLabel(char c) { return std::string("legend.\"") + c + "\""; }

// Appends to plan.tiles.tiles and plan.legend together, so one index names the same symbol in
// both. A bad key or a non-object value adds nothing. An entry with a bad field is still added, so
// that rows using its symbol do not also fail as "not in the legend".
bool readLegendEntry(const std::string& key, const Json& v, LayoutPlan& plan, ErrorSink& errors) {
    const char c = key.empty() ? ' ' : key[0];
    const std::string label = symbolLabel(c);
    // The size counts bytes, so a character that takes two or more in UTF-8, such as é, is refused
    // as well.
    if (key.size() != 1) {
        errors.add(kSection, "legend.\"" + key + "\"", "legend keys are single characters");
        return false;
    }
    if (!v.is_object()) {
        errors.add(kSection, label, "expected {\"tile\": \"floor\", \"sprite\": name, \"place\": {...}}, got " + describeJson(v));
        return false;
    }
    bool fine = checkKeys(v, {"tile", "sprite", "place", "parent"}, errors, kSection, label);
    // An entry without "tile" is floor, which is what lets a marker leave the field out.
    Tile tile{c, TileKind::Floor, {}, nullptr};
    if (v.contains("tile")) {
        static const std::map<std::string, TileKind> kinds{
            {"floor", TileKind::Floor}, {"wall", TileKind::Wall}, {"empty", TileKind::Empty}};
        // A value that is not a string is sent to the same error as an unknown word, because
        // get<std::string>() would throw on it.
        auto it = v["tile"].is_string() ? kinds.find(v["tile"].get<std::string>()) : kinds.end();
        if (it == kinds.end()) {
            errors.add(kSection, label + ".tile", "expected \"floor\", \"wall\" or \"empty\", got " + describeJson(v["tile"]));
            fine = false;
        } else {
            tile.kind = it->second;
        }
    }
    if (v.contains("sprite")) {
        if (v["sprite"].is_string()) tile.sprite = v["sprite"].get<std::string>();
        else {
            errors.add(kSection, label + ".sprite", "expected a sprite name, got " + describeJson(v["sprite"]));
            fine = false;
        }
    }
    LegendEntry entry{c, nullptr, {}};
    if (v.contains("place")) {
        // Points into the caller's JSON instead of copying. A non-null place is also what makes
        // the entry a marker, here and in readRows.
        entry.place = &v["place"];
        if (tile.kind != TileKind::Floor) {
            errors.add(kSection, label + ".tile", "a marker cell is floor: its copy stands on it");
            fine = false;
        }
    }
    if (v.contains("parent")) {
        if (!entry.place) {
            errors.add(kSection, label + ".parent", "only a marker (an entry with \"place\") has a parent");
            fine = false;
        } else if (!v["parent"].is_string()) {
            errors.add(kSection, label + ".parent", "expected an object path, got " + describeJson(v["parent"]));
            fine = false;
        } else {
            entry.parent = v["parent"].get<std::string>();
        }
    }
    plan.tiles.tiles.push_back(std::move(tile));
    plan.legend.push_back(std::move(entry));
    return fine;
}

// Fills plan.tiles.cells and plan.markers. An error that leaves no usable width or row stops it at
// once; a wrong width or an unknown symbol is reported and the next row or cell is read.
bool readRows(const Json& rows, LayoutPlan& plan, ErrorSink& errors) {
    if (!rows.is_array() || rows.empty()) {
        errors.add(kSection, "rows", "expected a list of strings, one per row, top row first");
        return false;
    }
    std::map<char, int> index;
    // The index is the position in plan.legend, not in the JSON, since rejected entries were never
    // appended. This number is what a cell stores.
    for (std::size_t i = 0; i < plan.legend.size(); ++i) index.emplace(plan.legend[i].symbol, static_cast<int>(i));
    std::vector<std::string> keys;
    for (auto& e : plan.legend) keys.push_back(std::string("'") + e.symbol + "'");

    const int height = static_cast<int>(rows.size());
    int width = -1;
    bool fine = true;
    std::vector<std::pair<int, int>> cells;  // (file row, column) of markers, reading order
    for (int r = 0; r < height; ++r) {
        const std::string label = "rows[" + std::to_string(r) + "]";
        const Json& row = rows[static_cast<std::size_t>(r)];
        if (!row.is_string()) {
            errors.add(kSection, label, "expected a string of cells, got " + describeJson(row));
            return false;
        }
        const std::string& s = row.get_ref<const std::string&>();
        // The first row sets the width for all others. The grid is allocated here, once, with -1
        // meaning that no tile has been set.
        if (width < 0) {
            width = static_cast<int>(s.size());
            if (width == 0) {
                errors.add(kSection, label, "rows cannot be empty");
                return false;
            }
            plan.tiles.cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
        }
        if (static_cast<int>(s.size()) != width) {
            errors.add(kSection, label, "is " + std::to_string(s.size()) + " cells wide; the first row is " +
                                            std::to_string(width));
            fine = false;
            continue;
        }
        // Rows are flipped because y points up: with height 3, row 0 gets y = 2 and row 2 gets y =
        // 0.
        const int y = height - 1 - r;  // the file's first row is the top
        for (int x = 0; x < width; ++x) {
            auto it = index.find(s[static_cast<std::size_t>(x)]);
            if (it == index.end()) {
                errors.add(kSection, label, "column " + std::to_string(x) + ": '" + s[static_cast<std::size_t>(x)] +
                                                "' is not in the legend; expected " + joinNames(keys));
                fine = false;
                continue;
            }
            // Cells are stored row by row from the bottom: with width 4, the cell x = 1, y = 2 is
            // number 2 * 4 + 1 = 9.
            plan.tiles.cells[static_cast<std::size_t>(y * width + x)] = it->second;
            if (plan.legend[static_cast<std::size_t>(it->second)].place)
                plan.markers.push_back({x, y, static_cast<std::size_t>(it->second)});
        }
    }
    plan.tiles.width = width;
    plan.tiles.height = height;
    return fine;
}

// Needs the complete cells, tiles, size and origin. The nav grid copies the size and origin, so
// one cell index means the same place in both grids.
void deriveGrids(LayoutPlan& plan) {
    TileGrid& t = plan.tiles;
    plan.nav = WalkableGrid{t.width, t.height, t.cellSize, t.origin, {}};
    plan.nav.walkable.resize(t.cells.size());
    // Only floor can be walked on; wall and empty cells both block. The sign test comes first so
    // that a -1 cell never indexes tiles.
    for (std::size_t i = 0; i < t.cells.size(); ++i)
        plan.nav.walkable[i] = t.cells[i] >= 0 && t.tiles[static_cast<std::size_t>(t.cells[i])].kind == TileKind::Floor;
    plan.walls = mergeWalls(t);
}

// "offset" is required once "map" is given, "color" is optional. The result is built in a local
// and stored last, so after an error plan.map stays unset.
void readMap(const Json& m, LayoutPlan& plan, ErrorSink& errors) {
    const char* expected = "expected {\"offset\": [x, y], \"color\": [r, g, b, a]}: the map view's drawing of the tiles";
    if (!m.is_object()) return errors.add(kSection, "map", expected);
    checkKeys(m, {"offset", "color"}, errors, kSection, "map");
    LayoutMap map;
    const Json* o = m.contains("offset") ? &m["offset"] : nullptr;
    auto x = o && o->is_array() && o->size() == 2 ? floatOf((*o)[0]) : std::nullopt;
    auto y = o && o->is_array() && o->size() == 2 ? floatOf((*o)[1]) : std::nullopt;
    if (!x || !y) return errors.add(kSection, "map.offset", "expected [x, y], how far the map's drawing lies from the level");
    map.offset = {*x, *y};
    if (m.contains("color")) {
        const Json& c = m["color"];
        // The shape is tested inside the loop, so a wrong length and a bad component end in the
        // same single error. Without "color", LayoutMap's own default stays.
        for (std::size_t i = 0; i < 4; ++i) {
            auto v = c.is_array() && c.size() == 4 ? floatOf(c[i]) : std::nullopt;
            if (!v) return errors.add(kSection, "map.color", "expected [r, g, b, a], each 0 to 1");
            map.color[i] = *v;
        }
    }
    plan.map = map;
}

}  // namespace

std::optional<LayoutPlan> readTileLayout(const Json& layout, ErrorSink& errors) {
    if (!layout.is_object()) {
        errors.add(kSection, {}, "expected {\"origin\": [x, y], \"rows\": [...], \"legend\": {...}}");
        return std::nullopt;
    }
    // The sink may already hold errors from elsewhere, so success is judged by comparing with this
    // count and not with zero.
    const std::size_t before = errors.count();
    checkKeys(layout, {"origin", "rows", "legend", "walls", "map"}, errors, kSection, {});
    LayoutPlan plan;
    // Without an origin the grid keeps its default. A malformed one is reported, but the legend
    // and rows are still read to find further errors.
    if (layout.contains("origin")) {
        const Json& o = layout["origin"];
        auto x = o.is_array() && o.size() == 2 ? floatOf(o[0]) : std::nullopt;
        auto y = o.is_array() && o.size() == 2 ? floatOf(o[1]) : std::nullopt;
        if (x && y)
            plan.tiles.origin = {*x, *y};
        else
            errors.add(kSection, "origin", "expected [x, y], the world position of the map's bottom-left corner");
    }
    // Stops here, because without a legend each cell of the rows would raise an error of its own.
    if (!layout.contains("legend") || !layout["legend"].is_object() || layout["legend"].empty()) {
        errors.add(kSection, "legend", "expected an object mapping characters to tiles");
        return std::nullopt;
    }
    // The results of readLegendEntry and readRows are dropped; the error count below decides.
    for (auto it = layout["legend"].begin(); it != layout["legend"].end(); ++it) readLegendEntry(it.key(), it.value(), plan, errors);
    if (!layout.contains("rows")) {
        errors.add(kSection, "rows", "expected a list of strings, one per row, top row first");
        return std::nullopt;
    }
    readRows(layout["rows"], plan, errors);
    // Handed on unchecked, as a pointer into the JSON.
    if (layout.contains("walls")) plan.wallsNode = &layout["walls"];
    if (layout.contains("map")) readMap(layout["map"], plan, errors);
    // Must come before deriveGrids, so that grids and walls are built only from a layout that
    // added no errors.
    if (errors.count() != before) return std::nullopt;
    deriveGrids(plan);
    return plan;
}

}  // namespace tl
