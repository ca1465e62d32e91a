#pragma once
// The texts of a scene (or template) in English and Spanish, kept in a file beside it:
// scenes/tutorial.json has its texts in scenes/tutorial.texts.json.
//
//   { "texts": {
//       "winTitle": { "en": "You escaped the tomb!", "es": "¡Escapaste de la tumba!" },
//       "welcome":  { "en": ["Welcome.", "Walk on."], "es": ["Bienvenido.", "Sigue andando."] } } }
//
// Every entry has both languages, of one kind: a text, or a list of sentences (a dialogue).
// In the scene, a string field takes a text by name and language, { "en": "winTitle" }, and a
// list of strings takes a list of sentences the same way, { "es": "welcome" }.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/JsonFile.h"

namespace tl {

class TextTable {
public:
    /// The languages every entry needs, with the names messages use.
    struct Language {
        const char* code;
        const char* name;
    };
    static constexpr Language kLanguages[] = {{"en", "English"}, {"es", "Spanish"}};

    /// The table file beside a data file: "x/tutorial.json" gives "x/tutorial.texts.json".
    static std::string fileBeside(const std::string& file);
    /// True for a document shaped as a table (it has "texts").
    static bool isTable(const Json& doc) { return doc.is_object() && doc.contains("texts"); }

    /// Checks a parsed table, adding each problem to errors; nullopt when there was one.
    static std::optional<TextTable> parse(const Json& doc, const std::string& file, ErrorSink& errors);
    /// Reads and checks the table file; nullopt (with the reasons in errors) when it cannot be used.
    static std::optional<TextTable> read(const std::string& file, ErrorSink& errors);

    /// An entry's value in a language; nullptr with why set when there is no such entry or language.
    const Json* find(const std::string& name, const std::string& language, std::string& why) const;
    const std::string& file() const { return file_; }

private:
    Json entries_;
    std::string file_;
};

}  // namespace tl
