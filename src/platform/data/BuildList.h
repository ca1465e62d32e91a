#pragma once
// The build list: which scene file each scene number builds. Scene numbers are places in the
// list: 0 the splash, 1 "Menu", 2 "Tutorial", 3 to 12 the main levels, 13 on the further ones.
//
//   { "scenes": [
//       { "name": "Splash", "file": "scenes/splash.json" },         // 0
//       { "name": "Menu", "file": "scenes/menu.json", "number": 1 }  // "number" is optional and checked
//   ] }
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scenes.h"
#include "platform/data/DataError.h"

namespace tl {

class World;

struct BuildEntry {
    std::string name;
    std::string file;  // under the assets folder
};

/// Reads a build list file (under the assets folder); errors name the entry. Entries in number order.
std::vector<BuildEntry> loadBuildList(const std::string& path, DataErrors& errors);
/// The same from text; file is the name errors give. Checks that every scene file exists.
std::vector<BuildEntry> parseBuildList(std::string_view text, const std::string& file, DataErrors& errors);

/// A scene source that builds each entry's file; a scene with errors logs them all and does not load.
SceneSource buildListSource(std::vector<BuildEntry> entries);
/// Gives world the build list's names and its source, so that World::scenes().load(number or name)
/// and World::loadSceneNow build the scene files.
void useBuildList(World& world, std::vector<BuildEntry> entries);

}  // namespace tl
