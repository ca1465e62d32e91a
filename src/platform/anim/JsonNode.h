#pragma once
// Reading animation files: a JSON value with its path, so that every read names where it
// failed and what it expected. Private to the animation loader.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tl::animjson {

using Json = nlohmann::json;

/// A fault at a JSON path ("/states/1/clip"); the loader adds the file name.
struct DataError {
    std::string path;
    std::string message;
};

class Node {
public:
    Node(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const Json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    /// Throws a DataError at this path.
    [[noreturn]] void fail(const std::string& message) const;

    /// Requires an object whose keys are all among `keys` (a typo is an error, not a default).
    void object(std::initializer_list<std::string_view> keys) const;
    /// A member that must be there, or one that may be.
    Node operator[](std::string_view key) const;
    std::optional<Node> optional(std::string_view key) const;
    /// Requires an array; its elements.
    std::vector<Node> items() const;

    std::string text() const;  // a non-empty string
    float number() const;      // any finite number that fits a float
    int integer() const;       // a whole number that fits an int
    bool boolean() const;

private:
    const Json* value_;
    std::string path_;
};

/// "a string", "an object", ...: what a value is, for messages.
std::string describe(const Json& v);

}  // namespace tl::animjson
