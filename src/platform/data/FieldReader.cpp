/*
 * Reads JSON values into component fields through type-erased FieldType access, where the field's
 * kind decides how the raw pointer is used. The entry point sends named texts, references,
 * templates, assets and bindings to their own readers, walks ordinary lists by calling itself per
 * element, and leaves simple values to a plain reader. Objects, templates and texts are looked up
 * through FieldLinks, assets through AssetLoaders. Failures are reported under a label that gains
 * an index at each list level, and list reading goes on after a bad element so that all of them
 * are reported.
 */
#include "platform/data/FieldReader.h"

#include <climits>
#include <cstdint>

#include "platform/core/Binding.h"
#include "platform/core/GameObject.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/BindingReader.h"

namespace tl {

namespace {

// Unsigned values are tested first because they count as integers too, and one above the int64
// range would turn negative in the second branch. A number written with a fraction, such as 2.5,
// gives nothing.
std::optional<int> toInt(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

/// Two to four numbers in a list; missing ones keep their defaults.
bool readFloats(const Json& v, std::size_t least, std::size_t most, float* out) {
    // Values are written as they are read, so a bad third element leaves the first two in out. The
    // callers pass local arrays and copy them to the field only on success.
    if (!v.is_array() || v.size() < least || v.size() > most) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto f = floatOf(v[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

bool isReference(const FieldType& t) { return t.kind() == FieldKind::Object || t.kind() == FieldKind::Component; }

std::string componentName(const FieldType& t) {
    const std::string n = t.name();  // "component Image"
    // Ten is the length of the prefix, so "component Image" gives "Image"; a name without it is
    // returned whole.
    return n.rfind("component ", 0) == 0 ? n.substr(10) : n;
}

bool setReference(const FieldType& type, void* at, GameObject* target, const std::string& path, const std::string& label,
                  const FieldReport& report) {
    // setRef decides whether the target suits the field; a refusal is reported as a missing
    // component.
    if (type.setRef(at, target)) return true;
    report(label, "\"" + path + "\" has no " + componentName(type) + " component");
    return false;
}

bool readReference(const FieldType& type, void* at, const Json& v, FieldLinks& links, const std::string& label,
                   const FieldReport& report) {
    if (v.is_null()) return type.setRef(at, nullptr);
    if (!v.is_string() || v.get<std::string>().empty()) {
        report(label, "expected " + expectedValue(type) + ", got " + describeJson(v));
        return false;
    }
    std::string error;
    const std::string path = v.get<std::string>();
    GameObject* target = links.object(path, error);
    if (!target) {
        report(label, error);
        return false;
    }
    return setReference(type, at, target, path, label, report);
}

/// A list of references, where "Path/*" stands for every child of Path in order.
bool readReferenceList(const FieldType& list, void* at, const Json& v, FieldLinks& links, const std::string& label,
                       const FieldReport& report) {
    const FieldType& element = *list.element();
    struct Item {
        GameObject* target;
        std::string path;
        std::string label;
    };
    std::vector<Item> items;
    bool fine = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at_i = label + "[" + std::to_string(i) + "]";
        const Json& e = v[i];
        const std::string s = e.is_string() ? e.get<std::string>() : std::string();
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, "/*") == 0) {
            std::string error;
            const std::string parent = s.substr(0, s.size() - 2);
            auto kids = links.children(parent, error);
            // Failure is told by the error text and not by an empty list, since a parent may have
            // no children.
            if (!error.empty()) {
                report(at_i, error);
                fine = false;
            }
            for (GameObject* k : kids) items.push_back({k, k->path(), at_i});
        } else if (e.is_null()) {
            items.push_back({nullptr, {}, at_i});
        } else if (!e.is_string() || s.empty()) {
            report(at_i, "expected " + expectedValue(element) + " or \"Path/*\", got " + describeJson(e));
            fine = false;
        } else {
            std::string error;
            GameObject* target = links.object(s, error);
            if (!target) {
                report(at_i, error);
                fine = false;
                continue;
            }
            items.push_back({target, s, at_i});
        }
    }
    // Entries that failed above leave no slot, so the list can be shorter than the data; the false
    // result tells the caller.
    list.resize(at, items.size());
    // setReference stands left of && so that it runs for each item; the other way round, nothing
    // after the first failure would be set or reported.
    for (std::size_t i = 0; i < items.size(); ++i)
        fine = setReference(element, list.at(at, i), items[i].target, items[i].path, items[i].label, report) && fine;
    return fine;
}

bool readAsset(const FieldType& type, void* at, const Json& v, const std::string& label, const FieldReport& report) {
    if (v.is_null()) {
        type.setAsset(at, nullptr);
        return true;
    }
    if (!v.is_string()) {
        report(label, "expected " + expectedValue(type) + ", got " + describeJson(v));
        return false;
    }
    // Goes through the loaders' cache, so fields naming the same kind and path share one asset.
    // The kind comes from the field's type, not from the data.
    AssetResult r = AssetLoaders::instance().load(type.assetKind(), v.get<std::string>());
    if (!r.asset) {
        report(label, "cannot load " + std::string(type.assetKind()) + " \"" + v.get<std::string>() + "\": " + r.error);
        return false;
    }
    type.setAsset(at, std::move(r.asset));
    return true;
}

bool readTemplate(const FieldType& type, void* at, const Json& v, FieldLinks& links, const std::string& label,
                  const FieldReport& report) {
    if (v.is_null()) return type.setRef(at, nullptr);
    if (!v.is_string()) {
        report(label, "expected " + expectedValue(type) + ", got " + describeJson(v));
        return false;
    }
    std::string error;
    // The field refers to the template's root object itself; no copy is made here.
    GameObject* root = links.templateRoot(v.get<std::string>(), error);
    if (!root) {
        report(label, error);
        return false;
    }
    return type.setRef(at, root);
}

/// A text or a list of sentences named in the text table: {"en": NAME} or {"es": NAME}.
bool readNamedText(const FieldType& type, void* at, const Json& v, FieldLinks& links, const std::string& label,
                   const FieldReport& report) {
    // Only types accepted by isStrings reach this function, so a list here is a list of strings.
    // The casts to std::string below depend on that.
    const bool list = type.kind() == FieldKind::List;
    const char* what = list ? "a list of sentences" : "a text";
    // The size is tested before begin() is read, so {} is reported and not dereferenced. The key
    // is not checked here but handed to links.text as the language.
    if (v.size() != 1 || !v.begin().value().is_string()) {
        report(label, std::string("expected ") + what + " of the text table as {\"en\": NAME} or {\"es\": NAME}, got " +
                          describeJson(v));
        return false;
    }
    std::string error;
    const std::string name = v.begin().value().get<std::string>();
    const Json* found = links.text(name, v.begin().key(), error);
    if (!found) {
        report(label, error);
        return false;
    }
    // A single text and a list of sentences are not converted into each other, so the entry's form
    // has to match the field before anything is written.
    if (found->is_array() != list) {
        report(label, "the text \"" + name + "\" is " + (found->is_array() ? "a list of sentences" : "a text") +
                          "; this field takes " + what);
        return false;
    }
    if (!list) {
        *static_cast<std::string*>(at) = found->get<std::string>();
        return true;
    }
    type.resize(at, found->size());
    for (std::size_t i = 0; i < found->size(); ++i) *static_cast<std::string*>(type.at(at, i)) = (*found)[i].get<std::string>();
    return true;
}

bool isStrings(const FieldType& t) {
    return t.kind() == FieldKind::String || (t.kind() == FieldKind::List && t.element()->kind() == FieldKind::String);
}

// The pointer must lead to a T, which readPlain ensures by choosing T from the field's kind. An
// empty value leaves the field untouched.
template <class T>
bool put(void* at, std::optional<T> value) {
    if (!value) return false;
    *static_cast<T*>(at) = *value;
    return true;
}

// Returns false without writing or reporting anything; readField adds the message, so a refused
// value leaves the field as it was.
bool readPlain(const FieldType& type, void* at, const Json& v) {
    switch (type.kind()) {
        case FieldKind::Bool: return v.is_boolean() && put(at, std::optional<bool>(v.get<bool>()));
        case FieldKind::Int: return put(at, toInt(v));
        case FieldKind::Float: return put(at, floatOf(v));
        case FieldKind::String: return v.is_string() && put(at, std::optional<std::string>(v.get<std::string>()));
        case FieldKind::Vec2: {
            float xy[2] = {0, 0};
            return readFloats(v, 2, 2, xy) && put(at, std::optional<Vec2>(Vec2{xy[0], xy[1]}));
        }
        case FieldKind::Vec3: {
            // A missing z becomes 0 whatever the field held before: [1, 2] gives (1, 2, 0).
            float xyz[3] = {0, 0, 0};
            return readFloats(v, 2, 3, xyz) && put(at, std::optional<Vec3>(Vec3{xyz[0], xyz[1], xyz[2]}));
        }
        case FieldKind::Color: {
            // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
            float rgba[4] = {1, 1, 1, 1};
            return readFloats(v, 3, 4, rgba) && put(at, std::optional<Color>(Color{rgba[0], rgba[1], rgba[2], rgba[3]}));
        }
        default: return false;
    }
}

}  // namespace

// True for the kinds whose reading looks up scene objects through links. Templates are not among
// them, as they are found by templateRoot, and a list answers for its element type at any depth.
bool needsObjects(const FieldType& type) {
    switch (type.kind()) {
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Binding: return true;
        case FieldKind::List: return needsObjects(*type.element());
        default: return false;
    }
}

// The wording nests with the type: a list of Vec2 fields reads "a list of [x, y]".
std::string expectedValue(const FieldType& type) {
    switch (type.kind()) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "a whole number";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string, or {\"en\"|\"es\": NAME} of the text table";
        case FieldKind::Vec2: return "[x, y]";
        case FieldKind::Vec3: return "[x, y] or [x, y, z]";
        case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
        case FieldKind::Object: return "an object path such as \"Canvas/HUD\", or null";
        case FieldKind::Component: return "the path of an object with a " + componentName(type) + ", or null";
        case FieldKind::Template: return "a template name or file, or null";
        case FieldKind::Asset: return "a " + std::string(type.assetKind()) + " path, or null";
        case FieldKind::Binding: return bindingShape();
        case FieldKind::List: return "a list of " + expectedValue(*type.element());
    }
    return type.name();
}

bool readField(const FieldType& type, void* at, const Json& v, FieldLinks& links, const std::string& label,
               const FieldReport& report) {
    // This has to come before the switch, where an object given for a string or a list of strings
    // would be refused as the wrong type.
    if (v.is_object() && isStrings(type)) return readNamedText(type, at, v, links, label, report);
    switch (type.kind()) {
        case FieldKind::Object:
        case FieldKind::Component: return readReference(type, at, v, links, label, report);
        case FieldKind::Template: return readTemplate(type, at, v, links, label, report);
        case FieldKind::Asset: return readAsset(type, at, v, label, report);
        case FieldKind::Binding: return readBinding(*static_cast<Binding*>(at), v, links, label, report);
        case FieldKind::List: {
            if (!v.is_array()) {
                report(label, "expected " + expectedValue(type) + ", got " + describeJson(v));
                return false;
            }
            if (isReference(*type.element())) return readReferenceList(type, at, v, links, label, report);
            // Resizing comes first because each element is then read straight into its slot. As
            // above, the call stands left of && so that a bad element does not stop the rest:
            // errors in [1] and [3] are both reported.
            type.resize(at, v.size());
            bool fine = true;
            for (std::size_t i = 0; i < v.size(); ++i)
                fine = readField(*type.element(), type.at(at, i), v[i], links, label + "[" + std::to_string(i) + "]",
                                 report) && fine;
            return fine;
        }
        default:
            if (readPlain(type, at, v)) return true;
            report(label, "expected " + expectedValue(type) + ", got " + describeJson(v));
            return false;
    }
}

}  // namespace tl
