/*
 * Builds the objects of a scene or template from its parsed document, reporting problems as it
 * goes instead of stopping at the first. run creates the tree through createNode, which either
 * makes a new object or copies a template, and applyNode then fills it in and recurses into
 * children and overrides. Fields that refer to objects wait in deferred_ until the whole tree
 * exists, and validation rules run last, on an error-free build. The builder is itself the
 * FieldLinks that readField uses to look up paths, templates and texts. After a failed run the
 * objects remain until discard is called.
 */
#include "platform/data/SceneBuilder.h"

#include "platform/data/ObjectPaths.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/ValidationRules.h"

namespace tl {

namespace {

// Bounds the recursion between createNode and applyNode. Roots have depth 0 and the test is
// "greater than", so 65 levels pass and the next is refused.
constexpr int kMaxDepth = 64;
// Counts o itself too, so an object without children gives 1. The explicit stack keeps a deep tree
// from using up the call stack.
std::size_t treeSize(const GameObject& o) {
    std::size_t n = 0;
    std::vector<const GameObject*> stack{&o};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        ++n;
        for (auto& c : g->children()) stack.push_back(c.get());
    }
    return n;
}

// role is a Role value cast by applyNode and indexes the rows unchecked, so the rows must stay in
// the order of that enum.
const std::vector<std::string>& keysOf(int role) {
    static const std::vector<std::string> keys[] = {
        {"name", "tag", "layer", "active", "transform", "components", "children"},
        {"template", "name", "tag", "layer", "active", "transform", "components", "children", "overrides"},
        {"tag", "layer", "active", "transform", "components", "children"},
        {"name", "tag", "layer", "components"},
    };
    return keys[role];
}

std::optional<std::string> nameOf(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    std::string s = v.get<std::string>();
    // A slash would make the object unreachable, since path lookup splits names there.
    if (s.empty() || s.find('/') != std::string::npos) return std::nullopt;
    return s;
}

const char* const kNameExpected = "expected a name: a non-empty string without '/'";

/// Reads two or three numbers over the first components of v; the rest keep their value.
bool readVec3Into(const Json& j, Vec3& v) {
    // Components are written as they are read: [3, "a"] sets x to 3 and then fails. Callers report
    // the failure, which makes the run fail, so the half-read value does not matter.
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    float* parts[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto f = floatOf(j[i]);
        if (!f) return false;
        *parts[i] = *f;
    }
    return true;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, std::string file, Kind kind, DataErrors& errors)
    : world_(world), file_(std::move(file)), kind_(kind), errors_(errors), sink_(file_, errors) {}

bool SceneBuilder::run(const Json& doc) {
    // errors_ may already hold entries of other files, so success means that nothing was added
    // since this point, not that the list is empty.
    const std::size_t before = errors_.size();
    if (kind_ == Kind::Scene) buildScene(doc);
    else buildTemplate(doc);
    // Has to follow the build, because a reference may name an object that stands later in the
    // file.
    resolveDeferred();
    // Rules see only a build without errors, so they need not cope with half-made objects. They
    // report through sink_, which is why the count is compared again at the end.
    const bool clean = errors_.size() == before && suppressed_ == 0;
    if (clean) {
        std::vector<GameObject*> roots;
        for (auto& r : roots_)
            if (r) roots.push_back(r.get());
        ValidationRules::instance().run({file_, kind_ == Kind::Template, roots, layout()}, sink_);
    }
    return errors_.size() == before && suppressed_ == 0;
}

void SceneBuilder::discard() {
    // Roots alone are destroyed, as the other objects hang below them. A template root skips
    // setActive.
    for (auto& r : roots_) {
        if (!r) continue;
        if (!r->isTemplate()) r->setActive(false);  // dormant and inactive: waking it runs nothing
        world_.destroy(*r);
    }
    roots_.clear();
    layout_.reset();
}

// Quiet errors are counted but not listed, so run still returns false for a problem that was not
// told.
void SceneBuilder::error(const std::string& path, const std::string& field, const std::string& message) {
    if (quiet_) ++suppressed_;
    else sink_.add(path, field, message);
}

void SceneBuilder::buildScene(const Json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error({}, "objects", "a scene file is {\"objects\": [...], \"layout\": {...} (optional)}");
        return;
    }
    checkKeys(doc, {"objects", "layout"}, sink_, {}, {});
    const Json& objects = doc["objects"];
    // A node that fails does not end the loop, so one run shows the problems of all the objects.
    // The index serves as the location because the object has no path yet.
    for (std::size_t i = 0; i < objects.size(); ++i)
        createNode(objects[i], nullptr, "objects[" + std::to_string(i) + "]", 0);
    if (doc.contains("layout")) buildLayout(doc["layout"]);
}

void SceneBuilder::buildTemplate(const Json& doc) {
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        error({}, "object", "a template file is {\"object\": {the template's root object}}");
        return;
    }
    checkKeys(doc, {"object"}, sink_, {}, {});
    // A copy is made by instantiate, not by createTemplate, so a copied root would not be a
    // template object.
    if (doc["object"].contains("template")) {
        error("object", "template", "a template's root cannot be a copy of another template; put the copy under it");
        return;
    }
    createNode(doc["object"], nullptr, "object", 0);
}

GameObject& SceneBuilder::makeObject(const std::string& name, GameObject* parent) {
    // Counts towards the total that reserve compares with the limit; copied objects are counted
    // there instead.
    ++objects_;
    GameObject& o = !parent && kind_ == Kind::Template ? world_.createTemplate(name) : world_.createObject(name, parent);
    // Only roots are recorded, as children are reached through their parents. onRoot_ runs before
    // the root has any components or children, so its receiver must not expect a finished tree.
    if (!parent) {
        roots_.emplace_back(&o);
        if (kind_ == Kind::Template && onRoot_) onRoot_(o);
    }
    return o;
}

// A name passed in wins over the node's own "name" key, which is then not checked. Returns nullptr
// when nothing was made; an object with errors inside it is still returned.
GameObject* SceneBuilder::createNode(const Json& node, GameObject* parent, const std::string& where, int depth,
                                     const std::string* name) {
    if (!node.is_object()) {
        error(where, {}, "expected an object {\"name\": ..., \"components\": ...}, got " + describeJson(node));
        return nullptr;
    }
    if (depth > kMaxDepth) {
        error(where, {}, "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    if (node.contains("template")) return createInstance(node, parent, where, depth, name);
    // The location stands in for a missing or bad name, so the rest of the node is still read and
    // its errors found. The third root without a name is called "objects[2]".
    std::string own = name ? *name : where;
    if (!name) {
        auto given = node.contains("name") ? nameOf(node["name"]) : std::nullopt;
        if (given) own = *given;
        else error(where, "name", kNameExpected);
    }
    GameObject& o = makeObject(own, parent);
    applyNode(o, node, Role::New, depth);
    return &o;
}

GameObject* SceneBuilder::createInstance(const Json& node, GameObject* parent, const std::string& where, int depth,
                                         const std::string* name) {
    GameObject* source = nullptr;
    if (node["template"].is_string()) {
        const std::string ref = node["template"].get<std::string>();
        source = copySource(ref, where, "template");
        // The room is reserved before instantiate runs, so a copy that is too large is never made.
        if (source && !reserve(*source, ref, where)) return nullptr;  // nor a stand-in: the file is full
    } else {
        error(where, "template", "expected a template name or file, got " + describeJson(node["template"]));
    }

    // The name comes from the caller, else from the node, else from the template. A bad "name" is
    // reported and the template's name stays.
    std::string own = name ? *name : source ? source->name() : where;
    if (!name && node.contains("name")) {
        if (auto given = nameOf(node["name"])) own = *given;
        else error(where, "name", kNameExpected);
    }
    if (!source) return &makeObject(own, parent);  // a stand-in, so that paths through it still resolve

    GameObject& o = world_.instantiate(*source, {}, 0, parent);
    // instantiate bypasses makeObject, so a copied root has to be recorded here or discard and
    // path lookup would miss it.
    if (!parent) roots_.emplace_back(&o);
    o.setName(own);
    // Both resets must come before applyNode, whose "transform" would otherwise be overwritten.
    // The rotation is taken from the source because instantiate was given 0.
    o.transform().position = {};  // a template's own position means nothing; the copy's comes from here
    o.transform().rotation = source->transform().rotation;
    applyNode(o, node, Role::Instance, depth);
    return &o;
}

// Applies the keys a node may have, in a fixed order: overrides come after children, so they can
// also reach children that this node adds to a copy. An absent key leaves the object as it is,
// which lets the same code set up new objects and patch copies.
void SceneBuilder::applyNode(GameObject& o, const Json& node, Role role, int depth) {
    // The name and parent are settled by now, so this path is the one under which the object is
    // found later.
    const std::string path = o.path();
    checkKeys(node, keysOf(static_cast<int>(role)), sink_, path, {});
    if (node.contains("tag")) {
        if (node["tag"].is_string()) o.setTag(node["tag"].get<std::string>());
        else error(path, "tag", "expected a string, got " + describeJson(node["tag"]));
    }
    if (node.contains("layer")) {
        const Json& l = node["layer"];
        // The range is tested on 64 bits before narrowing, as 4294967296 could otherwise turn into
        // layer 0. A number written as 3.0 is not an integer in JSON terms and is refused.
        if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() <= 31)
            o.setLayer(static_cast<int>(l.get<std::int64_t>()));
        else
            error(path, "layer", "expected a layer from 0 to 31, got " + describeJson(l));
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean()) o.setActive(node["active"].get<bool>());
        else error(path, "active", "expected true or false, got " + describeJson(node["active"]));
    }
    if (node.contains("transform")) applyTransform(o, node["transform"]);
    // Copies and override targets already have components, so theirs are patched; the other roles
    // add new ones.
    if (node.contains("components")) applyComponents(o, node["components"], role == Role::Instance || role == Role::Patch);
    // For Walls the key is skipped, and checkKeys has already reported it as unknown.
    if (node.contains("children") && role != Role::Walls) {
        const Json& kids = node["children"];
        if (!kids.is_array()) error(path, "children", "expected a list of objects, got " + describeJson(kids));
        else
            for (std::size_t i = 0; i < kids.size(); ++i)
                createNode(kids[i], &o, path + "/children[" + std::to_string(i) + "]", depth + 1);
    }
    if (node.contains("overrides") && role == Role::Instance) applyOverrides(o, node["overrides"], depth);
}

void SceneBuilder::applyTransform(GameObject& o, const Json& t) {
    const std::string path = o.path();
    if (!t.is_object()) {
        error(path, "transform", "expected {\"position\": [x, y], \"rotation\": degrees, \"scale\": [x, y]}");
        return;
    }
    checkKeys(t, {"position", "rotation", "scale"}, sink_, path, "transform");
    Transform& tr = o.transform();
    // Each key is tested with contains first, because operator[] on a const Json needs the key to
    // exist. Parts left out keep their value: [3, 4] over (1, 2, 5) gives (3, 4, 5).
    if (t.contains("position") && !readVec3Into(t["position"], tr.position))
        error(path, "transform.position", "expected [x, y] or [x, y, z], got " + describeJson(t["position"]));
    if (t.contains("rotation")) {
        if (auto r = floatOf(t["rotation"])) tr.rotation = *r;
        else error(path, "transform.rotation", "expected degrees about z, got " + describeJson(t["rotation"]));
    }
    if (t.contains("scale") && !readVec3Into(t["scale"], tr.scale))
        error(path, "transform.scale", "expected [x, y] or [x, y, z], got " + describeJson(t["scale"]));
}

// Pairs the data for each type with components by position. If a copy has two components of a type
// and the list has three entries, the first two are patched and the third is added. A single
// object counts as a list of one and so patches the first.
void SceneBuilder::applyComponents(GameObject& o, const Json& components, bool patch) {
    const std::string path = o.path();
    if (!components.is_object()) {
        error(path, "components", "expected {\"Type\": {\"field\": value}, \"Other\": [{...}, {...}]}");
        return;
    }
    for (auto it = components.begin(); it != components.end(); ++it) {
        const std::string& type = it.key();
        const TypeInfo* info = Registry::instance().find(type);
        if (!info) {
            error(path, type, "unknown component type; " + suggest(type, Registry::instance().names()));
            continue;
        }
        std::vector<const Json*> bodies;
        if (it.value().is_array())
            for (auto& b : it.value()) bodies.push_back(&b);
        else
            bodies.push_back(&it.value());
        std::vector<Component*> existing;  // a copy's components of this type, patched in order
        // Collected before the loop below adds any, so a new component is never mistaken for one
        // to patch. Without patch the list stays empty and each valid entry adds a component.
        if (patch)
            for (auto& c : o.components())
                if (c->type() == info) existing.push_back(c.get());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const std::string label = it.value().is_array() ? type + "[" + std::to_string(i) + "]" : type;
            // A bad entry still uses up its position, so the entries after it keep their partners.
            if (!bodies[i]->is_object()) {
                error(path, label, "expected the component's fields {\"field\": value}, got " + describeJson(*bodies[i]));
                continue;
            }
            Component* c = i < existing.size() ? existing[i] : nullptr;
            if (!c && !info->create) {
                error(path, label, type + " cannot be made from data (it has no default constructor)");
                continue;
            }
            if (!c) c = &o.addComponent(info->create());
            applyFields(*c, *info, *bodies[i], path, label);
        }
    }
}

void SceneBuilder::applyFields(Component& c, const TypeInfo& info, const Json& body, const std::string& path,
                               const std::string& component) {
    // Adapts readField's reports to error, which needs the object's path and obeys quiet_.
    const FieldReport report = [this, path](const std::string& field, const std::string& message) {
        error(path, field, message);
    };
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string label = component + "." + it.key();
        // Handled before the lookup because it is set through setEnabled, not through a field
        // address. A registered field of this name would not be reached from data.
        if (it.key() == "enabled") {
            if (it.value().is_boolean()) c.setEnabled(it.value().get<bool>());
            else error(path, label, "expected true or false, got " + describeJson(it.value()));
            continue;
        }
        const FieldInfo* field = info.field(it.key());
        if (!field) {
            std::vector<std::string> names{"enabled"};
            for (const FieldInfo* f : info.allFields()) names.push_back(f->name);
            error(path, label, "unknown field; " + suggest(it.key(), names));
            continue;
        }
        // Stores a pointer into the document, so the document must stay alive and unchanged until
        // resolveDeferred has run; run does both within one call. The current quiet_ is saved too,
        // since it may differ by then.
        if (needsObjects(*field->type)) deferred_.push_back({Ref<Component>(&c), field, &it.value(), path, label, quiet_});
        else readField(*field->type, field->address(c), it.value(), *this, label, report);
    }
}

void SceneBuilder::applyOverrides(GameObject& root, const Json& overrides, int depth) {
    const std::string path = root.path();
    if (!overrides.is_object()) {
        error(path, "overrides", "expected {\"Child/Path\": {\"components\": ..., \"active\": ..., \"transform\": ...}}");
        return;
    }
    // Each target is looked up at its turn, so a later key can name a child that an earlier
    // override added.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string label = "overrides.\"" + it.key() + "\"";
        std::string why;
        GameObject* target = findBelow(root, it.key(), why);
        if (!target) error(path, label, why);
        else if (!it.value().is_object()) error(path, label, "expected the changes to make, as an object");
        else applyNode(*target, it.value(), Role::Patch, depth + 1);
    }
}

// Entries are read in the order they were queued, so when a template copy's field is set twice, by
// the node and by an override, the override wins.
void SceneBuilder::resolveDeferred() {
    for (auto& d : deferred_) {
        // The component may be gone by now, and its Ref is then empty.
        if (!d.component) continue;
        quiet_ = d.quiet;
        const std::string path = d.path;
        readField(*d.field->type, d.field->address(*d.component), *d.value, *this, d.label,
                  [this, &path](const std::string& field, const std::string& message) { error(path, field, message); });
    }
    // The loop leaves the last entry's setting behind, which would hide errors of the validation
    // rules' caller if it were kept.
    quiet_ = false;
    deferred_.clear();
}

GameObject* SceneBuilder::copySource(const std::string& ref, const std::string& path, const std::string& field) {
    const TemplateLibrary::Entry& e = world_.system<TemplateLibrary>().get(ref);
    // Tested before root, so a template that is still being built is not copied into itself.
    // templateRoot has no such test: a field may refer to a template as soon as its root is known.
    if (e.loading) {
        error(path, field, "template \"" + ref + "\" would contain a copy of itself");
        return nullptr;
    }
    if (e.root) return e.root.get();
    std::string why;
    templateRoot(ref, why);  // adds the template's own errors once
    error(path, field, why);
    return nullptr;
}

// Checks the whole source tree against the limit and counts it if it fits. With a limit of 1000
// and 990 objects so far, a tree of 20 is refused and the count stays at 990, so a tree of 10
// would still fit.
bool SceneBuilder::reserve(const GameObject& source, const std::string& ref, const std::string& path) {
    const TemplateLibrary& library = world_.system<TemplateLibrary>();
    const std::size_t size = treeSize(source);
    if (objects_ + size <= library.maxObjectsPerFile) {
        objects_ += size;
        return true;
    }
    if (full_) return false;  // said once; the file fails already
    full_ = true;
    std::string chain;
    // With "A" and "B" being built and "C" to be copied, the message ends in "A" > "B" > "C".
    for (const std::string& t : library.building()) chain += "\"" + t + "\" > ";
    // Never quiet: a marker's later copy meets this where its first did not.
    sink_.add(path, "template",
              "copying \"" + ref + "\" (" + std::to_string(size) + (size == 1 ? " object" : " objects") +
                  ") would take this file past " +
                  std::to_string(library.maxObjectsPerFile) + " objects; the chain of copies: " + chain + "\"" +
                  ref + "\"");
    return false;
}

GameObject* SceneBuilder::templateRoot(const std::string& ref, std::string& why) {
    const TemplateLibrary::Entry& e = world_.system<TemplateLibrary>().get(ref);
    if (e.root) return e.root.get();
    // Keyed by file, not by ref, because a template can be named in two ways. insert is not
    // reached while quiet_, so a hidden first failure does not keep a later one from listing the
    // template's errors.
    if (!quiet_ && reportedTemplates_.insert(e.file).second) errors_.insert(errors_.end(), e.errors.begin(), e.errors.end());
    why = "template \"" + ref + "\" cannot be used: " + e.problem;
    return nullptr;
}

GameObject* SceneBuilder::object(const std::string& path, std::string& why) { return findPath(roots_, path, why); }

const Json* SceneBuilder::text(const std::string& name, const std::string& language, std::string& why) {
    const std::string file = TextTable::fileBeside(file_);
    // A separate flag is needed because an empty texts_ can also mean that reading failed. Without
    // it each text would read the file again and repeat its errors.
    if (!textsRead_) {
        textsRead_ = true;  // the table's own errors are told once, under its own name
        ErrorSink sink(file, errors_);
        if (!file.empty()) texts_ = TextTable::read(file, sink);
    }
    if (!texts_) {
        why = "the text \"" + name + "\" needs a readable text table \"" + file + "\" beside this file";
        return nullptr;
    }
    return texts_->find(name, language, why);
}

std::vector<GameObject*> SceneBuilder::children(const std::string& path, std::string& why) {
    // An empty result can mean an object without children or a path that failed; only the latter
    // sets why.
    std::vector<GameObject*> out;
    if (GameObject* o = findPath(roots_, path, why))
        for (auto& c : o->children()) out.push_back(c.get());
    return out;
}

}  // namespace tl
