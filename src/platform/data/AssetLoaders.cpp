/*
 * Maps an asset kind to its loader and caches what the loaders return, by kind and path. A load
 * passes through the loader look-up, the path check and the cache before the loader is called with
 * the relative path, which file() can join to the root.
 */
#include "platform/data/AssetLoaders.h"

#include "platform/data/DataError.h"

namespace tl {

AssetLoaders& AssetLoaders::instance() {
    static AssetLoaders loaders;
    return loaders;
}

void AssetLoaders::setRoot(std::filesystem::path root) {
    // Cached assets belong to the old root; setting the same root again keeps them.
    if (root != root_) cache_.clear();
    root_ = std::move(root);
}

std::filesystem::path AssetLoaders::file(std::string_view path) const { return root_ / std::filesystem::path(path); }

void AssetLoaders::add(std::string kind, AssetLoader loader) {
    // Replacing a loader drops only its own kind's results, and must happen before kind is moved
    // from.
    std::erase_if(cache_, [&](auto& entry) { return entry.first.first == kind; });
    loaders_[std::move(kind)] = std::move(loader);
}

bool AssetLoaders::has(std::string_view kind) const { return loaders_.find(kind) != loaders_.end(); }

std::vector<std::string> AssetLoaders::kinds() const {
    std::vector<std::string> out;
    for (auto& [k, _] : loaders_) out.push_back(k);
    return out;
}

// Failures are not cached, so the next call for the same path runs the loader again.
AssetResult AssetLoaders::load(std::string_view kind, std::string_view path) {
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end())
        return {nullptr, "no loader for " + std::string(kind) + " assets is registered (known kinds: " +
                             (loaders_.empty() ? std::string("none") : joinNames(kinds())) + ")"};
    if (std::string bad = checkDataPath(path); !bad.empty()) return {nullptr, bad};
    auto key = std::make_pair(std::string(kind), std::string(path));
    if (auto hit = cache_.find(key); hit != cache_.end()) return {hit->second, {}};
    AssetResult r = loader->second(key.second);
    if (!r.asset && r.error.empty()) r.error = "the " + key.first + " loader gave nothing";
    if (r.asset) {
        // An asset counts as success even if the loader also reported an error.
        r.error.clear();
        cache_.emplace(std::move(key), r.asset);
    }
    return r;
}

void AssetLoaders::clearCache() { cache_.clear(); }

// Returns an empty string for an acceptable path, otherwise the reason.
std::string checkDataPath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || path.front() == '/' || path.front() == '\\')
        return "\"" + std::string(path) + "\" must be relative to the assets folder";
    // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return "\"" + std::string(path) + "\" must not leave the assets folder (no \"..\")";
    return {};
}

}  // namespace tl
