/*
 * Turns a parsed JSON tree into C++ values, throwing DataError at the first mismatch. Each step
 * down through optional, operator[] or items makes a new Node that points into the same tree and
 * carries a path one segment longer, so the Json must outlive its Nodes. The readers test the type
 * before they call get, so a wrong type surfaces with its path and not as the library's own
 * exception.
 */
#include "platform/anim/JsonNode.h"

#include <cmath>
#include <limits>

namespace tl::animjson {

std::string describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

void Node::fail(const std::string& message) const { throw DataError{path_, message}; }

void Node::object(std::initializer_list<std::string_view> keys) const {
    if (!value_->is_object()) fail("expected an object, found " + describe(*value_));
    for (auto& [key, _] : value_->items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (known) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        // The temporary Node exists only to put the offending key into the path; its value is
        // still the parent object, which fail does not look at.
        Node(*value_, path_ + "/" + key).fail("unknown key \"" + key + "\"; expected one of " + list);
    }
}

Node Node::operator[](std::string_view key) const {
    auto found = optional(key);
    // Fails at the parent's path, since a missing member has none of its own.
    if (!found) fail("missing \"" + std::string(key) + "\"");
    return *found;
}

// Only an absent key gives nullopt. A key set to null still gives a Node, and the typed reader
// called on it then reports "found null".
std::optional<Node> Node::optional(std::string_view key) const {
    if (!value_->is_object()) fail("expected an object, found " + describe(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return Node(*it, path_ + "/" + std::string(key));
}

std::vector<Node> Node::items() const {
    if (!value_->is_array()) fail("expected an array, found " + describe(*value_));
    std::vector<Node> out;
    for (std::size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], path_ + "/" + std::to_string(i));
    return out;
}

std::string Node::text() const {
    if (!value_->is_string()) fail("expected a string, found " + describe(*value_));
    std::string s = value_->get<std::string>();
    if (s.empty()) fail("expected a name, found an empty string");
    return s;
}

float Node::number() const {
    if (!value_->is_number()) fail("expected a number, found " + describe(*value_));
    const double v = value_->get<double>();
    // Checked as a double before narrowing: 1e39 is finite here but beyond the float range, where
    // the cast would be undefined.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) fail("the number is out of range");
    return static_cast<float>(v);
}

int Node::integer() const {
    // Goes by how the number is written: 2 passes, 2.0 is stored as a float and fails.
    if (!value_->is_number_integer()) fail("expected a whole number, found " + describe(*value_));
    const auto v = value_->get<long long>();
    // Unsigned values are tested unconverted, because a huge one wraps in v: 18446744073709551615
    // becomes -1 and would pass the range test below.
    if (value_->is_number_unsigned() && value_->get<unsigned long long>() > std::numeric_limits<int>::max())
        fail("the number is out of range");
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("the number is out of range");
    return static_cast<int>(v);
}

bool Node::boolean() const {
    if (!value_->is_boolean()) fail("expected true or false, found " + describe(*value_));
    return value_->get<bool>();
}

}  // namespace tl::animjson
