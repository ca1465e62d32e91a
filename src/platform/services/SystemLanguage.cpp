/*
 * Works out the user's language from an override, then LC_ALL, then SDL's list of preferred
 * locales. Locales without a usable language are dropped while the list is built, so language()
 * can take the first entry as it is.
 */
#include "platform/services/SystemLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <cctype>
#include <cstdlib>

namespace tl {

namespace {
// A static inside the function is built at first use, so setOverride works even during static
// initialisation.
std::string& languageOverride() {
    static std::string language;
    return language;
}
}  // namespace

std::string SystemLanguage::languageOf(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        // The cast matters: a negative char passed to isalpha is undefined behaviour.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C" and "POSIX" name no language; real language codes have two or three letters.
    if (language.size() < 2 || language.size() > 3 || language == "posix") return {};
    return language;
}

std::vector<std::string> SystemLanguage::preferredLocales() {
    std::vector<std::string> out;
    if (const char* all = std::getenv("LC_ALL"); all && !languageOf(all).empty()) out.emplace_back(all);
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // The list ends at an entry whose language is null. The country may be null too, which
        // gives "en" instead of "en_US".
        for (const SDL_Locale* l = list; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            if (!languageOf(name).empty()) out.push_back(std::move(name));
        }
        // SDL allocates the list as one block, so a single free releases the strings too.
        SDL_free(list);
    }
    return out;
}

std::string SystemLanguage::language() {
    if (!languageOverride().empty()) return languageOverride();
    const auto locales = preferredLocales();
    return locales.empty() ? std::string() : languageOf(locales.front());
}

void SystemLanguage::setOverride(std::string language) { languageOverride() = std::move(language); }

}  // namespace tl
