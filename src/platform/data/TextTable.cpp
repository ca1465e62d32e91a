/*
 * Reads, checks and searches tables of texts in two languages. read takes a file through parsing
 * to parse, which checks every entry and makes a table only when no problem was added. find then
 * looks up a name and a language in that table and explains a miss in words.
 */
#include "platform/data/TextTable.h"

namespace tl {

namespace {

// Serves both as the test for a known language, where nullptr means unknown, and as the source of
// names for messages.
const char* languageName(const std::string& code) {
    for (const auto& l : TextTable::kLanguages)
        if (code == l.code) return l.name;
    return nullptr;
}

// An empty list does not count, nor does a list with one empty or non-string item.
bool isSentences(const Json& v) {
    if (!v.is_array() || v.empty()) return false;
    for (const Json& s : v)
        if (!s.is_string() || s.get<std::string>().empty()) return false;
    return true;
}

bool isText(const Json& v) { return v.is_string() && !v.get<std::string>().empty(); }

std::string kindOf(const Json& v) { return v.is_array() ? "a list of sentences" : "a text"; }

void checkEntry(const std::string& name, const Json& entry, ErrorSink& errors) {
    if (!entry.is_object()) {
        errors.add("texts", name, "expected {\"en\": ..., \"es\": ...}, got " + describeJson(entry));
        return;
    }
    // The first valid value sets the kind the other must match: after "en": "Hi", an "es" of
    // ["Hola."] is reported as a list of sentences where the other language has a text. Unknown
    // codes and malformed values are passed over before they can set it.
    const Json* first = nullptr;
    for (const auto& [code, value] : entry.items()) {
        if (!languageName(code)) {
            errors.add("texts", name, "\"" + code + "\" is not a language of the game; expected en or es");
            continue;
        }
        if (!isText(value) && !isSentences(value)) {
            errors.add("texts", name + "." + code,
                       "expected a text, or a list of sentences, none of them empty; got " + describeJson(value));
            continue;
        }
        if (first && first->is_array() != value.is_array())
            errors.add("texts", name + "." + code, "is " + kindOf(value) + " but the other language has " + kindOf(*first));
        if (!first) first = &value;
    }
    // Looks only for the key, so a language with a malformed value is not also reported as
    // missing, while an empty entry gets one error per language.
    for (const auto& l : TextTable::kLanguages)
        if (!entry.contains(l.code))
            errors.add("texts", name, std::string("has no ") + l.name + " (" + l.code + "); every text is in English and Spanish");
}

}  // namespace

// The length is tested first because the unsigned subtraction would wrap for a name shorter than
// the extension. A file not ending in .json gives an empty string.
std::string TextTable::fileBeside(const std::string& file) {
    const std::string ext = ".json";
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) return {};
    return file.substr(0, file.size() - ext.size()) + ".texts.json";
}

std::optional<TextTable> TextTable::parse(const Json& doc, const std::string& file, ErrorSink& errors) {
    // The sink may already hold problems from earlier work, so success is judged by whether the
    // count has grown, not by whether it is zero.
    const std::size_t before = errors.count();
    if (!isTable(doc) || !doc["texts"].is_object()) {
        errors.add({}, "texts", "a text table is {\"texts\": {NAME: {\"en\": ..., \"es\": ...}}}");
        return std::nullopt;
    }
    checkKeys(doc, {"texts"}, errors, {}, {});
    for (const auto& [name, entry] : doc["texts"].items()) checkEntry(name, entry, errors);
    if (errors.count() != before) return std::nullopt;
    TextTable t;
    t.entries_ = doc["texts"];
    t.file_ = file;
    return t;
}

std::optional<TextTable> TextTable::read(const std::string& file, ErrorSink& errors) {
    auto text = readTextFile(file, errors);
    if (!text) return std::nullopt;
    auto doc = parseJson(*text, errors);
    if (!doc) return std::nullopt;
    return parse(*doc, file, errors);
}

// The result points into this table's own JSON, so it must not outlive the table. On success why
// is left untouched.
const Json* TextTable::find(const std::string& name, const std::string& language, std::string& why) const {
    if (!entries_.contains(name)) {
        why = "no text \"" + name + "\" in " + file_;
        return nullptr;
    }
    const Json& entry = entries_[name];
    if (!entry.contains(language)) {
        const char* lang = languageName(language);
        why = "the text \"" + name + "\" in " + file_ + " has no " + (lang ? lang : language) + " (" + language + ")";
        return nullptr;
    }
    return &entry[language];
}

}  // namespace tl
