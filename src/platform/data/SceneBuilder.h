#pragma once
// Builds one data file, a scene or a template, into a world, in two phases: every object and
// component first, with the fields that need nothing else; then the fields that name objects of
// the file (references, bindings), once all of them exist. Then the validation rules. The caller
// holds a World::Batch, so no callback runs while this works. Private to the data module.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/FieldReader.h"
#include "platform/data/TextTable.h"
#include "platform/data/TileLayout.h"

namespace tl {

struct LayoutPlan;

class SceneBuilder final : public FieldLinks {
public:
    enum class Kind { Scene, Template };

    /// errors collects every problem of the file (and of templates it uses) under the name file.
    SceneBuilder(World& world, std::string file, Kind kind, DataErrors& errors);

    /// Builds the parsed document and runs the rules. True when the file had no error.
    bool run(const Json& doc);
    /// Destroys everything built, before any callback could run: for a file with errors, or a check.
    void discard();
    /// Called with a template's root as soon as it exists, so that its own fields can name it.
    void onRoot(std::function<void(GameObject&)> fn) { onRoot_ = std::move(fn); }

    /// The scene's tile map once built, or nullptr.
    const TileLayout* layout() const { return layout_ ? &*layout_ : nullptr; }

    GameObject* object(const std::string& path, std::string& error) override;
    std::vector<GameObject*> children(const std::string& path, std::string& error) override;
    GameObject* templateRoot(const std::string& ref, std::string& error) override;
    /// Texts come from the table beside the file, read on first use.
    const Json* text(const std::string& name, const std::string& language, std::string& error) override;

private:
    enum class Role { New, Instance, Patch, Walls };
    struct Deferred {
        Ref<Component> component;
        const FieldInfo* field;
        const Json* value;
        std::string path, label;
        bool quiet;
    };

    void buildScene(const Json& doc);
    void buildTemplate(const Json& doc);
    GameObject* createNode(const Json& node, GameObject* parent, const std::string& where, int depth,
                           const std::string* name = nullptr);
    GameObject* createInstance(const Json& node, GameObject* parent, const std::string& where, int depth,
                               const std::string* name);
    GameObject& makeObject(const std::string& name, GameObject* parent);
    void applyNode(GameObject& o, const Json& node, Role role, int depth);
    void applyTransform(GameObject& o, const Json& t);
    void applyComponents(GameObject& o, const Json& components, bool patch);
    void applyFields(Component& c, const TypeInfo& info, const Json& body, const std::string& path,
                     const std::string& component);
    void applyOverrides(GameObject& root, const Json& overrides, int depth);
    void buildLayout(const Json& layout);
    void addWallColliders(GameObject& walls, const LayoutPlan& plan);
    void placeMarkers(const LayoutPlan& plan, std::vector<MarkerPlacement>& out);
    void loadTileSprites(LayoutPlan& plan);
    GameObject* copySource(const std::string& ref, const std::string& path, const std::string& field);
    /// Counts a copy of source towards the file's objects; false, with an error, when it would pass the cap.
    bool reserve(const GameObject& source, const std::string& ref, const std::string& path);
    void resolveDeferred();
    void error(const std::string& path, const std::string& field, const std::string& message);

    World& world_;
    std::string file_;
    Kind kind_;
    DataErrors& errors_;
    ErrorSink sink_;
    std::vector<Ref<GameObject>> roots_;
    std::vector<Deferred> deferred_;
    std::optional<TileLayout> layout_;
    std::set<std::string> reportedTemplates_;  // templates whose own errors are already in errors_
    std::function<void(GameObject&)> onRoot_;
    std::optional<TextTable> texts_;
    bool textsRead_ = false;
    std::size_t objects_ = 0;  // made by this file so far, the objects of its copies included
    bool full_ = false;        // a copy was refused for want of room: the rest are refused without a word
    // Marker copies after the first of a legend entry repeat its errors word for word: count them, say them once.
    bool quiet_ = false;
    std::size_t suppressed_ = 0;
};

}  // namespace tl
