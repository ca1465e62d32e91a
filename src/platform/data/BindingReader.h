#pragma once
// Bindings in data: a button click, slider change or animation event calls an operation by name
// on a component of a referenced object, with an optional argument. Checked at load: the
// component type has that operation and the argument fits it.
#include <string>

#include "platform/core/Binding.h"
#include "platform/data/FieldReader.h"

namespace tl {

/// {"target": "Menu/Panel", "component": "StartMenu", "operation": "ExitGame", "arg": 0}
bool readBinding(Binding& out, const Json& value, FieldLinks& links, const std::string& label, const FieldReport& report);
/// The shape of a binding in data, for messages.
std::string bindingShape();

}  // namespace tl
