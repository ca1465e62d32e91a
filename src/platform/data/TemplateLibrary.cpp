/*
 * Loads template files into a world on demand and keeps each outcome, failures included, under the
 * file's name. get answers from the map or adds an entry, and load fills it by running a
 * SceneBuilder, during which further templates may be loaded. If the build fails, the templates
 * that finished during it are dropped too, and a later get reads them afresh.
 */
#include "platform/data/TemplateLibrary.h"

#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/JsonFile.h"
#include "platform/data/SceneBuilder.h"

namespace tl {

std::string TemplateLibrary::fileOf(const std::string& ref) {
    const bool isFile = ref.size() >= 5 && ref.compare(ref.size() - 5, 5, ".json") == 0;
    return isFile ? ref : "templates/" + ref + ".json";
}

const TemplateLibrary::Entry& TemplateLibrary::get(const std::string& ref) {
    const std::string file = fileOf(ref);
    if (auto it = entries_.find(file); it != entries_.end()) return it->second;
    // The entry goes in before its file loads, so a nested request for the same file finds it
    // instead of loading again. References into a std::map survive other insertions, so e stays
    // valid meanwhile.
    Entry& e = entries_[file];
    e.file = file;
    if (std::string bad = checkDataPath(ref); !bad.empty()) {
        e.problem = bad;
        return e;
    }
    building_.push_back(ref);
    load(e);
    building_.pop_back();
    return e;
}

void TemplateLibrary::load(Entry& e) {
    const std::string shown = AssetLoaders::instance().file(e.file).string();
    ErrorSink sink(shown, e.errors);
    auto text = readTextFile(shown, sink);
    auto doc = text ? parseJson(*text, sink) : std::nullopt;
    // Loads that finish during this one get a higher order: with finished_ at 5, two nested loads
    // take 6 and 7, a failure evicts both, and this entry then takes 8.
    const std::uint64_t mark = finished_;
    if (doc) {
        e.loading = true;
        SceneBuilder builder(world_, shown, SceneBuilder::Kind::Template, e.errors);
        builder.onRoot([&e](GameObject& root) { e.root = Ref<GameObject>(&root); });
        const bool ok = builder.run(*doc);
        e.loading = false;
        if (!ok) {
            builder.discard();
            e.root = nullptr;
            // Templates loaded on the way may hold references to the discarded root: load them again when asked.
            evictAfter(mark);
        }
    }
    if (!e.root)
        e.problem = "\"" + shown + "\" has " + std::to_string(e.errors.size()) + (e.errors.size() == 1 ? " error" : " errors");
    e.order = ++finished_;
}

// Entries still loading have callers at work on them and must stay. The entry that just failed
// stays as well, its order being still 0. References that get returned for evicted entries end
// here.
void TemplateLibrary::evictAfter(std::uint64_t mark) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.order > mark && !it->second.loading) {
            if (it->second.root) world_.destroy(*it->second.root);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tl
