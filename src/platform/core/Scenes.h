#pragma once
// The build list and scene loading. A load asked for during a frame happens at its end:
// every object not kept alive is destroyed, then the scene's source builds the new objects.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class World;

struct SceneInfo {
    int number = -1;
    std::string name;
};

/// Builds a scene's objects into the world; returns false (after logging why) if it cannot.
using SceneSource = std::function<bool(World&, const SceneInfo&)>;

class Scenes {
public:
    /// Scene names in build order; the index is the scene number.
    void setBuildList(std::vector<std::string> names) { names_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return names_; }
    void setSource(SceneSource s) { source_ = std::move(s); }

    /// The scene that is running; number -1 before the first load.
    const SceneInfo& active() const { return active_; }
    std::optional<SceneInfo> lookup(int number) const;
    std::optional<SceneInfo> lookup(std::string_view name) const;

    /// Asks for a load at the end of this frame; an unknown scene is logged and ignored.
    void load(int number);
    void load(std::string_view name);
    bool loadPending() const { return pending_.has_value(); }

private:
    friend class World;
    std::vector<std::string> names_;
    SceneSource source_;
    SceneInfo active_;
    std::optional<SceneInfo> pending_;
};

}  // namespace tl
