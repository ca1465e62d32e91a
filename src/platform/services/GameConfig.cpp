/*
 * Looks up settings in JSON files, reading each file at its first use and keeping its string
 * values until reload. get splits the name, load merges the shipped file with the user's, and
 * readInto writes one file's values over those already there. A new assets folder empties the
 * cache, since its values came from the old one.
 */
#include "platform/services/GameConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/services/AppPaths.h"

namespace tl {

namespace {

std::string& assetsRoot() {
    static std::string dir = "assets";
    return dir;
}

using Values = std::map<std::string, std::string, std::less<>>;

std::map<std::string, Values, std::less<>>& cache() {
    static std::map<std::string, Values, std::less<>> files;
    return files;
}

// Reads the string values of one JSON object file into out; a missing file is no error.
void readInto(const std::string& path, Values& out) {
    std::ifstream in(path);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // The flags turn a syntax error into a discarded value instead of an exception, and allow
    // comments in the file.
    auto json = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        logError(path + ": not a JSON object of settings; its values are ignored");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) out[key] = value.get<std::string>();
        else logError(path + ": \"" + key + "\" must be a string");
    }
}

const Values& load(std::string_view file) {
    auto it = cache().find(file);
    if (it != cache().end()) return it->second;
    Values values;
    const std::string name = std::string(file) + ".json";
    // The shipped file goes first so that the user's values overwrite it. A file missing in both
    // places is cached as empty and not looked for again before reload.
    readInto(assetsRoot() + "/config/" + name, values);
    if (std::string user = AppPaths::dataDir(); !user.empty()) readInto(user + "config/" + name, values);
    return cache().emplace(std::string(file), std::move(values)).first->second;
}

}  // namespace

void GameConfig::setAssetsDir(std::string dir) {
    assetsRoot() = std::move(dir);
    reload();
}

const std::string& GameConfig::assetsDir() { return assetsRoot(); }

std::string GameConfig::get(std::string_view fileAndKey, std::string_view fallback) {
    // Only the first dot splits: "services.a.b" is key "a.b" of services.json.
    const auto dot = fileAndKey.find('.');
    if (dot == std::string_view::npos) return std::string(fallback);
    const Values& values = load(fileAndKey.substr(0, dot));
    auto it = values.find(fileAndKey.substr(dot + 1));
    // A key set to "" counts as set, so fallback is not used.
    return it == values.end() ? std::string(fallback) : it->second;
}

void GameConfig::reload() { cache().clear(); }

}  // namespace tl
