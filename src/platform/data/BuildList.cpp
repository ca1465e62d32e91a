/*
 * Reads the ordered list of scene files and connects it to a World. Text becomes entries whose
 * index is the scene number, and the entries are returned only if none raised an error, since
 * dropping one would shift the numbers after it. They then move into a function that the world's
 * scenes call with a scene number to load the matching file, while the names are handed over
 * separately.
 */
#include "platform/data/BuildList.h"

#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/JsonFile.h"
#include "platform/data/SceneLoader.h"

namespace tl {

std::vector<BuildEntry> loadBuildList(const std::string& path, DataErrors& errors) {
    const std::string file = AssetLoaders::instance().file(path).string();
    ErrorSink sink(file, errors);
    auto text = readTextFile(file, sink);
    return text ? parseBuildList(*text, file, errors) : std::vector<BuildEntry>{};
}

std::vector<BuildEntry> parseBuildList(std::string_view text, const std::string& file, DataErrors& errors) {
    ErrorSink sink(file, errors);
    auto doc = parseJson(text, sink);
    if (!doc) return {};
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        sink.add({}, "scenes", "a build list is {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        return {};
    }
    checkKeys(*doc, {"scenes"}, sink, {}, {});
    // The caller's list may already hold errors, including any from the key check above. Only
    // errors added from here on, by the entries themselves, empty the result.
    const std::size_t before = errors.size();
    std::vector<BuildEntry> out;
    std::set<std::string> names;
    const Json& scenes = (*doc)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string at = "scenes[" + std::to_string(i) + "]";
        const Json& e = scenes[i];
        if (!e.is_object()) {
            sink.add(at, {}, "expected {\"name\": ..., \"file\": ...}, got " + describeJson(e));
            continue;
        }
        checkKeys(e, {"name", "file", "number"}, sink, at, {});
        BuildEntry entry;
        if (e.contains("name") && e["name"].is_string() && !e["name"].get<std::string>().empty())
            entry.name = e["name"].get<std::string>();
        else
            sink.add(at, "name", "expected the scene's name");
        // An empty name has been reported already and stays out of the set, or two nameless
        // entries would count as duplicates as well.
        if (!entry.name.empty() && !names.insert(entry.name).second)
            sink.add(at, "name", "\"" + entry.name + "\" names two scenes; scene names are unique");
        if (e.contains("file") && e["file"].is_string()) {
            entry.file = e["file"].get<std::string>();
            // The path is checked before the disk is touched, so a path that leaves the assets
            // folder is never looked up.
            if (std::string bad = checkDataPath(entry.file); !bad.empty()) sink.add(at, "file", bad);
            else if (std::error_code ec; !std::filesystem::is_regular_file(AssetLoaders::instance().file(entry.file), ec))
                sink.add(at, "file", "no file \"" + AssetLoaders::instance().file(entry.file).string() + "\"" +
                                         (ec ? " (" + ec.message() + ")" : std::string()));
        } else {
            sink.add(at, "file", "expected the scene file's path under the assets folder");
        }
        // The number only confirms the position and never moves an entry: the third entry has
        // index 2, so it may say 2 or nothing, and 3 is an error.
        if (e.contains("number") && !(e["number"].is_number_integer() && e["number"].get<std::int64_t>() ==
                                                                          static_cast<std::int64_t>(i)))
            sink.add(at, "number", "this entry is scene number " + std::to_string(i) + ", not " + describeJson(e["number"]));
        out.push_back(std::move(entry));
    }
    if (errors.size() != before) return {};
    return out;
}

SceneSource buildListSource(std::vector<BuildEntry> entries) {
    // The function owns its entries, so it does not depend on the caller's list. With two entries,
    // 0 and 1 load and 2 is logged and refused.
    return [entries = std::move(entries)](World& world, const SceneInfo& scene) {
        if (scene.number < 0 || scene.number >= static_cast<int>(entries.size())) {
            logError("scene " + std::to_string(scene.number) + " is not in the build list");
            return false;
        }
        const DataErrors errors = loadScene(world, entries[static_cast<std::size_t>(scene.number)].file);
        for (const DataError& e : errors) logError(e.text());
        return errors.empty();
    };
}

void useBuildList(World& world, std::vector<BuildEntry> entries) {
    std::vector<std::string> names;
    // Names are copied out first because the entries are moved away below.
    for (auto& e : entries) names.push_back(e.name);
    world.scenes().setBuildList(std::move(names));
    world.scenes().setSource(buildListSource(std::move(entries)));
}

}  // namespace tl
