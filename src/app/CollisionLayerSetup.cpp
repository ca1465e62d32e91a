/*
 * Fills the CollisionLayers table from JSON text and adds a validation rule that reports colliders
 * with layer problems. installCollisionLayers reads the file and hands its text to
 * defineCollisionLayers, which checks the shape of the whole document before touching the table.
 * The rule runs later, over the object trees the validator passes in, and asks each collider to
 * resolve its own filter.
 */
#include "app/CollisionLayerSetup.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ValidationRules.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"

namespace tl::app {

namespace {

constexpr const char* kLayersFile = "physics/layers.json";

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

void checkLayers(const RuleInput& in, RuleReport& report) {
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const Collider* c : o.getComponents<Collider>()) {
                std::vector<Collider::LayerProblem> problems;
                // Called only for the problems it lists; the filter itself is not needed here.
                c->filter(&problems);
                for (auto& p : problems) report.error(&o, p.field, p.message + " (" + kLayersFile + ")");
            }
        });
}

// All or nothing: one entry that is not a string rejects the list, while an empty array gives an
// empty list.
std::optional<std::vector<std::string>> names(const Json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const Json& n : v) {
        if (!n.is_string()) return std::nullopt;
        out.push_back(n.get<std::string>());
    }
    return out;
}

}  // namespace

bool defineCollisionLayers(const std::string& text, const std::string& file, DataErrors& errors) {
    ErrorSink sink(file, errors);
    const std::size_t before = sink.count();
    const auto doc = parseJson(text, sink);
    if (!doc) return false;
    if (!doc->is_object()) {
        sink.add({}, {}, "expected an object with \"layers\" and \"passThrough\", got " + describeJson(*doc));
        return false;
    }
    checkKeys(*doc, {"layers", "passThrough"}, sink, {}, {});
    // A missing "layers" becomes null, which names rejects, so the key is required. A missing
    // "passThrough" becomes an empty array and is fine.
    const auto layers = names(doc->value("layers", Json()));
    if (!layers) sink.add({}, "layers", "expected a list of layer names");
    std::vector<std::pair<std::string, std::string>> pairs;
    const Json pass = doc->value("passThrough", Json::array());
    if (!pass.is_array()) sink.add({}, "passThrough", "expected a list of pairs of layer names");
    for (std::size_t i = 0; pass.is_array() && i < pass.size(); ++i) {
        const auto pair = names(pass[i]);
        if (!pair || pair->size() != 2)
            sink.add({}, "passThrough[" + std::to_string(i) + "]", "expected two layer names, got " + describeJson(pass[i]));
        else
            pairs.emplace_back((*pair)[0], (*pair)[1]);
    }
    // Waiting until here reports every shape error in one go. It also guards the dereference of
    // layers below, because a missing list has added an error by now.
    if (sink.count() != before) return false;
    const std::string error = CollisionLayers::instance().define(*layers, pairs);
    if (!error.empty()) sink.add({}, {}, error);
    return error.empty();
}

void installCollisionLayers(const std::string& assetsDir, DataErrors& errors) {
    // Added before the file is read, so the rule is in place even when reading fails.
    ValidationRules::instance().add("collision layers", checkLayers);
    const std::string file = assetsDir + "/" + kLayersFile;
    ErrorSink sink(file, errors);
    const auto text = readTextFile(file, sink);
    if (!text || !defineCollisionLayers(*text, file, errors)) CollisionLayers::instance().reset();
}

}  // namespace tl::app
