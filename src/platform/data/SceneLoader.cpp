/*
 * Turns scene or template text into objects in a world, or into a list of errors with nothing
 * kept. loadScene reads a file and hands its text to loadSceneText, which shares build with
 * checkTemplateText; the two differ in kind and mode. build parses the text, runs a SceneBuilder,
 * and then either discards the result or tells the LayoutConsumers. loadTemplate goes through the
 * world's TemplateLibrary instead and passes on the errors stored there.
 */
#include "platform/data/SceneLoader.h"

#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/LayoutConsumers.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/TemplateLibrary.h"

namespace tl {

namespace {

DataErrors build(World& world, std::string_view text, const std::string& file, SceneBuilder::Kind kind, LoadMode mode) {
    DataErrors errors;
    ErrorSink sink(file, errors);
    auto doc = parseJson(text, sink);
    if (!doc) return errors;
    World::Batch batch(world);  // no callback runs until the scene is whole and kept
    SceneBuilder builder(world, file, kind, errors);
    const bool ok = builder.run(*doc);
    if (!ok || mode == LoadMode::CheckOnly) {
        builder.discard();
        return errors;
    }
    // The batch is still open here, so consumers hear of the layout before the creation callbacks
    // run; they get nullptr for a scene without one.
    LayoutConsumers::instance().notify(world, builder.layout());
    return errors;
}

}  // namespace

DataErrors loadScene(World& world, const std::string& path, LoadMode mode) {
    const std::string file = AssetLoaders::instance().file(path).string();
    DataErrors errors;
    ErrorSink sink(file, errors);
    if (std::string bad = checkDataPath(path); !bad.empty()) {
        sink.add({}, {}, bad);
        return errors;
    }
    auto text = readTextFile(file, sink);
    return text ? loadSceneText(world, *text, file, mode) : errors;
}

DataErrors loadSceneText(World& world, std::string_view text, const std::string& file, LoadMode mode) {
    return build(world, text, file, SceneBuilder::Kind::Scene, mode);
}

DataErrors checkTemplateText(World& world, std::string_view text, const std::string& file) {
    return build(world, text, file, SceneBuilder::Kind::Template, LoadMode::CheckOnly);
}

GameObject* loadTemplate(World& world, const std::string& ref, DataErrors& errors) {
    const TemplateLibrary::Entry& e = world.system<TemplateLibrary>().get(ref);
    if (e.root) return e.root.get();
    errors.insert(errors.end(), e.errors.begin(), e.errors.end());
    // A reference refused by its path check has a problem but no errors, since its file was not
    // read; the problem becomes the error, so a nullptr comes with a reason.
    if (e.errors.empty()) errors.push_back({TemplateLibrary::fileOf(ref), 0, 0, {}, {}, e.problem});
    return nullptr;
}

}  // namespace tl
