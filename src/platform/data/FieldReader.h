#pragma once
// Sets any component field from its data value by the field's FieldType: one generic reader for
// every kind (bool, int, float, string, vectors, colour, object and component references,
// templates, assets, bindings and lists of any of these), so no component has loading code.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FieldType.h"
#include "platform/data/JsonFile.h"

namespace tl {

/// What values that point outside themselves are resolved through, for the file being built.
class FieldLinks {
public:
    virtual ~FieldLinks() = default;
    /// The object at a path of the file; nullptr with error set when there is none or several.
    virtual GameObject* object(const std::string& path, std::string& error) = 0;
    /// The children, in order, of the object at a path (for "Positions/*" in a list).
    virtual std::vector<GameObject*> children(const std::string& path, std::string& error) = 0;
    /// The root of a template named by name or file; nullptr with error set when it cannot load.
    virtual GameObject* templateRoot(const std::string& ref, std::string& error) = 0;
    /// A text of the file's text table (TextTable.h) by name and language: a string, or a list
    /// of sentences; nullptr with error set when there is none.
    virtual const Json* text(const std::string& name, const std::string& language, std::string& error) {
        error = "texts by name (\"" + name + "\", " + language + ") are read only in scene and template files";
        return nullptr;
    }
};

/// Receives each problem: the field label ("Holder.parts[2]") and what was expected.
using FieldReport = std::function<void(const std::string& field, const std::string& message)>;

/// True for types whose values name objects of the file (references, bindings, lists of them):
/// those are read once every object of the file exists.
bool needsObjects(const FieldType& type);

/// Reads value into the field at `at`. Returns false when anything was wrong (each problem
/// reported); the field may then hold a partial value, which the loader throws away.
bool readField(const FieldType& type, void* at, const Json& value, FieldLinks& links, const std::string& label,
               const FieldReport& report);

/// What a value of the type looks like in data, for messages: "[x, y]", "a whole number".
std::string expectedValue(const FieldType& type);

}  // namespace tl
