/*
 * Finds one object by its slash-joined path, starting from a file's roots or from the children of
 * a given object. Both entry points collect the first level of candidates and hand it to walk,
 * which matches one name per level and moves on to the children of the match. A failure sets the
 * error text and returns nullptr; on success the text is left untouched.
 */
#include "platform/data/ObjectPaths.h"

namespace tl {

namespace {

// Empty names are kept: "a//b" gives three parts and an empty path gives one empty part, so walk
// can refuse both. The parts are views into path.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

/// Walks the names from a set of candidates, one level per name.
GameObject* walk(std::vector<GameObject*> level, std::string_view path, GameObject* below, std::string& error) {
    const auto parts = split(path);
    GameObject* at = nullptr;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) {
            error = "the path \"" + std::string(path) + "\" has an empty name in it";
            return nullptr;
        }
        GameObject* found = nullptr;
        int count = 0;
        // Goes through the whole level even after a match, because the error tells how many
        // objects share the name.
        for (GameObject* o : level)
            if (o->name() == parts[i]) {
                if (!found) found = o;
                ++count;
            }
        GameObject* parent = at ? at : below;
        const std::string inside = parent ? "\"" + parent->path() + "\"" : std::string("the file");
        if (count == 0) {
            error = "no object \"" + std::string(path) + "\": " + inside + " has no " +
                    (parent ? "child" : "root object") + " named \"" + std::string(parts[i]) + "\"";
            return nullptr;
        }
        if (count > 1) {
            error = "the path \"" + std::string(path) + "\" is ambiguous: " + inside + " has " + std::to_string(count) +
                    " objects named \"" + std::string(parts[i]) + "\"; give them unique names";
            return nullptr;
        }
        at = found;
        level.clear();
        for (auto& c : at->children()) level.push_back(c.get());
    }
    return at;
}

}  // namespace

GameObject* findPath(const std::vector<Ref<GameObject>>& roots, std::string_view path, std::string& error) {
    std::vector<GameObject*> level;
    // An empty reference among the roots is skipped, as walk reads the name of each candidate.
    for (auto& r : roots)
        if (r) level.push_back(r.get());
    return walk(std::move(level), path, nullptr, error);
}

GameObject* findBelow(GameObject& root, std::string_view path, std::string& error) {
    std::vector<GameObject*> level;
    for (auto& c : root.children()) level.push_back(c.get());
    return walk(std::move(level), path, &root, error);
}

}  // namespace tl
