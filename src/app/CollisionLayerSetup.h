#pragma once
// The game's collision layers from physics/layers.json, and the validation rule that names a
// collider's unknown layer (by scene or template, object path and field).
#include <string>

#include "platform/data/DataError.h"

namespace tl::app {

/// Reads the layers file of the assets folder into CollisionLayers; on an error the table keeps
/// "default" alone, and the error is added to errors. Adds the validation rule (idempotent).
void installCollisionLayers(const std::string& assetsDir, DataErrors& errors);

/// Reads a layers file's text into CollisionLayers; errors name the file and the field.
bool defineCollisionLayers(const std::string& text, const std::string& file, DataErrors& errors);

}  // namespace tl::app
