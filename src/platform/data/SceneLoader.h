#pragma once
// Scene and template files: JSON with comments, under the assets folder (AssetLoaders::root()).
//
// A scene file lists its root objects; a template file holds one root object:
//
//   { "objects": [ OBJECT, ... ], "layout": LAYOUT }        scenes/level3.json ("layout" optional)
//   { "object": OBJECT }                                     templates/Torch.json
//
// OBJECT (only "name" is required):
//   { "name": "Heart1", "tag": "Untagged", "layer": 5, "active": true,
//     "transform": { "position": [x, y] or [x, y, z], "rotation": degrees, "scale": [x, y] or [x, y, z] },
//     "components": { "Image": { "sprite": "hud#heart", "color": [1, 1, 1, 0.5] },
//                     "BoxCollider": [ { "size": [1, 1] }, { "size": [2, 1], "enabled": false } ] },
//     "children": [ OBJECT, ... ] }
// Components are created in file order; a list makes several of one type. "enabled" is each
// component's enabled flag; every other key is a field declared to the Registry, set by its kind:
//   bool true | int 3 | float 0.5 | string "text" | vector2 [x, y] | vector3 [x, y] or [x, y, z]
//   colour [r, g, b] or [r, g, b, a] | asset "hud#heart" (a relative path, read by its kind's AssetLoader)
//   object or component reference "Canvas/HUD/Heart1" (the component is found on that object)
//   template "Torch" (templates/Torch.json) or "templates/x.json" | list [value, ...]
//   binding { "target": "Menu/Panel", "component": "StartMenu", "operation": "ExitGame", "arg": 0 }
// null clears a reference, template or asset. In a list of references "Positions/*" stands for
// every child of Positions, in order.
//
// Object paths are always absolute within their file: the names from a root object down, joined
// by '/'. In a template file the first name is the template root's own. A path must be unique:
// two siblings of one name on it are an error. References are set once every object of the file
// exists, so they may point forwards; references inside a template point into each copy of it.
//
// A template copy is an OBJECT with "template" instead of a required name; its name defaults to
// the template root's. Its keys change the copy (components of a type it already has are
// patched in order, others are added), "children" adds objects, and "overrides" changes the
// copy's own children by path below it (their tag, layer, active, transform and components; their
// "children" adds objects below them, built from this file):
//   { "template": "TorchSupport", "name": "Support3", "transform": { "position": [4, 5] },
//     "components": { "TorchPlace": { "placed": true } },
//     "overrides": { "Flame": { "active": false, "components": { "PointLight": { "radius": 3 } } } } }
//
// LAYOUT: a tile map, one world unit per cell, y up: the first row is the top of the map.
//   { "origin": [0, 0],                       world position of the bottom-left corner
//     "rows": [ "#####", "#.S.#", "#####" ],
//     "legend": { "#": { "tile": "wall", "sprite": "tiles#wall" },
//                 ".": { "tile": "floor", "sprite": "tiles#floor" },
//                 "S": { "sprite": "tiles#floor", "parent": "Positions",
//                        "place": { "template": "SarcophagusPosition", "name": "Pos{n}" } } },
//     "walls": { "name": "Walls", "tag": "Wall", "layer": 8 } }        optional
// "tile" is floor (the default), wall or empty. A marker ("place") cell is floor; it copies a
// template to the cell centre (plus the copy's own position, if given), under "parent" or as a
// scene root, named by "name" where {n} counts that marker's copies from 1 in reading order. The
// walls object (name, tag, layer, components) is a scene root at the origin holding one
// BoxCollider per wall rectangle (each row's runs of wall cells, stacked while the runs match).
//
// A file makes at most TemplateLibrary::maxObjectsPerFile objects, its copies' objects included:
// templates that copy each other twice over would otherwise grow exponentially.
//
// Loading builds everything inside a World::Batch: objects and components, then references,
// then the ValidationRules; only a file without any error is kept, and only then do the
// LayoutConsumers hear of it and the creation callbacks run. Errors name the file, the object
// path and the field, and say what was expected.
#include <string>
#include <string_view>

#include "platform/data/DataError.h"

namespace tl {

class GameObject;
class World;

enum class LoadMode {
    Keep,       // build the scene into the world
    CheckOnly,  // validate: build, then throw it all away before any callback or consumer runs
};

/// Builds the scene file at path (under the assets folder) into world; every error of it, or none.
DataErrors loadScene(World& world, const std::string& path, LoadMode mode = LoadMode::Keep);
/// The same from text already read; file is the name errors give.
DataErrors loadSceneText(World& world, std::string_view text, const std::string& file, LoadMode mode = LoadMode::Keep);
/// Checks template text as a template file, keeping nothing; file is the name errors give.
DataErrors checkTemplateText(World& world, std::string_view text, const std::string& file);
/// The root of a template by name or file, loaded into world on first use and kept; nullptr
/// when it cannot be, with its errors added to errors. Copy it with World::instantiate.
GameObject* loadTemplate(World& world, const std::string& ref, DataErrors& errors);

}  // namespace tl
