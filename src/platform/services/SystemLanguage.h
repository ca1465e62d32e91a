#pragma once
// The language of the desktop the game runs on: the first of the user's preferred locales.
// SDL gives the preferred list (on Linux from LANG, then LANGUAGE); LC_ALL, which outranks them
// both for every program, comes first when it is set. A language given on the command line
// (--lang) replaces the answer for that run. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class SystemLanguage {
public:
    /// The user's preferred locales, most wanted first, as "es_ES", "en" or "pt_BR"; empty when
    /// nothing is set (or only the "C" / "POSIX" locale).
    static std::vector<std::string> preferredLocales();
    /// The two-letter language of the most wanted locale ("es", "en", "de"), lower case; the
    /// override when one is set; "" when there is none.
    static std::string language();
    /// Reports this language instead of the desktop's from now on; "" goes back to the desktop's.
    static void setOverride(std::string language);

    /// The language part of a locale name: "es_MX.UTF-8" and "es-419" give "es"; "C" gives "".
    static std::string languageOf(std::string_view locale);
};

}  // namespace tl
