/*
 * Turns the text of a data file into a JSON tree and supplies the checks that readers of such
 * trees share. Text from readTextFile goes to parseJson, whose SAX handler feeds nlohmann's tree
 * builder and notes where parsing stopped. Failures become entries in the caller's ErrorSink and
 * an empty or false result, so callers test the return value. floatOf alone reports nothing, which
 * leaves the wording to its caller.
 */
#include "platform/data/JsonFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tl {

namespace {

/// Builds the document as nlohmann's own parser does, but keeps where and why parsing stopped:
/// a number too large for a double throws out_of_range there, which carries no position.
class PositionedSax {
public:
    // The tree is written straight into doc, so doc must outlive this object.
    explicit PositionedSax(Json& doc) : dom_(doc, false) {}
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    // A template because the parser passes different exception types, parse_error and out_of_range
    // among them. Returning false makes the parser stop, so the first error is the one kept.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        failed = true;
        at = position;
        what = e.what();
        return false;
    }

    bool failed = false;
    std::size_t at = 0;  // 1-based offset just past the offending character
    std::string what;

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

/// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ...".
std::string plainMessage(std::string what) {
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    if (what.rfind("parse error", 0) == 0)
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, ErrorSink& errors) {
    Json doc;
    PositionedSax sax(doc);
    // The last two arguments make text after the document an error and let comments through.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true, true);
    if (ok && !sax.failed) return doc;
    const std::size_t end = std::min<std::size_t>(sax.at > 0 ? sax.at - 1 : 0, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    errors.all().push_back({errors.file(), line, column, {}, {}, plainMessage(sax.what)});
    return std::nullopt;
}

std::optional<std::string> readTextFile(const std::string& file, ErrorSink& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.add({}, {}, "cannot open the file");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets a fail bit on text, not on in, so it gives an empty string and no error
    // here.
    text << in.rdbuf();
    if (in.bad()) {
        errors.add({}, {}, "cannot read the file");
        return std::nullopt;
    }
    return text.str();
}

std::optional<float> floatOf(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Checked before the cast, since converting a double outside float's range is undefined. 1e39
    // is refused, while 16777217 passes and rounds to 16777216.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

std::string describeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            // A string of 41 bytes comes out as 37 bytes and three dots, 40 in all.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return v.dump();
        case Json::value_t::array: return "a list of " + std::to_string(v.size());
        case Json::value_t::object: return "an object";
        default: return "a " + std::string(v.type_name());
    }
}

// Callers pass a JSON object, since key() throws for an iterator over an array. With field
// "transform", an unknown key "pos" is reported as "transform.pos".
bool checkKeys(const Json& object, const std::vector<std::string>& allowed, ErrorSink& errors, const std::string& path,
               const std::string& field) {
    bool fine = true;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            const std::string where = field.empty() ? it.key() : field + "." + it.key();
            errors.add(path, where, "unknown key \"" + it.key() + "\"; " + suggest(it.key(), allowed));
            fine = false;
        }
    return fine;
}

}  // namespace tl
