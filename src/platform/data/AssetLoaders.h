#pragma once
// Assets named in data ("sprite", "sound", "animator", "clip", ...) are loaded through loaders
// that their modules register by kind name. Loaded assets are shared, immutable and cached by
// kind and path, so that a sprite used by a hundred objects is read once.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl {

/// A loaded asset, or the reason there is none (asset empty, error set).
struct AssetResult {
    std::shared_ptr<const void> asset;
    std::string error;
};

/// Loads one asset from its path as written in data (checked to stay inside the assets folder).
using AssetLoader = std::function<AssetResult(const std::string& path)>;

/// The assets folder and the loaders of asset kinds; one per process, main thread only.
class AssetLoaders {
public:
    static AssetLoaders& instance();

    /// The folder every data path is relative to: scenes, templates and asset files. Default "assets".
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    /// The file a data path names: root / path.
    std::filesystem::path file(std::string_view path) const;

    /// Registers the loader of a kind, or replaces it (and forgets what it loaded); idempotent.
    void add(std::string kind, AssetLoader loader);
    bool has(std::string_view kind) const;
    /// Registered kind names, sorted.
    std::vector<std::string> kinds() const;

    /// The asset of that kind at path, loaded on first use and cached; failures are not cached.
    AssetResult load(std::string_view kind, std::string_view path);
    /// Forgets every cached asset (those still held elsewhere stay alive).
    void clearCache();

private:
    std::filesystem::path root_ = "assets";
    std::map<std::string, AssetLoader, std::less<>> loaders_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>, std::less<>> cache_;
};

/// Checks a path written in data: relative, without "..", so it cannot leave the assets folder.
/// Returns what is wrong, or "" when the path is fine.
std::string checkDataPath(std::string_view path);

}  // namespace tl
