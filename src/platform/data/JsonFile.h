#pragma once
// Reading data files: JSON with // and /* */ comments, object keys kept in file order (the
// order of components and of legend entries is the author's). Private to the data module:
// nlohmann types stay out of the headers other modules include.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/DataError.h"

namespace tl {

using Json = nlohmann::ordered_json;

/// Parses text; a syntax error is added with its line and column and gives nullopt.
std::optional<Json> parseJson(std::string_view text, ErrorSink& errors);
/// Reads a whole file into text; nullopt (and an error) when it cannot be read.
std::optional<std::string> readTextFile(const std::string& file, ErrorSink& errors);

/// A number that fits a float; nullopt for anything else (other types, numbers out of range).
std::optional<float> floatOf(const Json& value);
/// Short description of what a value is, for "expected X, got Y" messages.
std::string describeJson(const Json& value);
/// Adds an error for every key of object that is not in allowed; returns false if there was one.
bool checkKeys(const Json& object, const std::vector<std::string>& allowed, ErrorSink& errors,
               const std::string& path, const std::string& field);

}  // namespace tl
