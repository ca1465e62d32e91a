/*
 * Checks an address, records it, then passes it to the current provider. A refused address reaches
 * neither the record nor the provider.
 */
#include "platform/services/Browser.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace tl {

bool SdlBrowser::open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

std::string Browser::refuse(const std::string& url) {
    const std::string scheme = "https://";
    if (url.compare(0, scheme.size(), scheme) != 0) return "not an https: address";
    const std::string rest = url.substr(scheme.size());
    // The host ends at the first '/', '?' or '#', or at the end of the text, so an '@' later in
    // the path is accepted.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    if (host.empty()) return "no host";
    if (host.find('@') != std::string::npos) return "a user name before the host";
    // The cast keeps bytes above 0x7f from counting as negative and being refused.
    auto bad = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\' || c == 0x7f; };
    if (std::any_of(url.begin(), url.end(), bad)) return "spaces or control characters";
    return {};
}

bool Browser::open(const std::string& url) {
    if (std::string why = refuse(url); !why.empty()) {
        logError("browser: refused to open \"" + url + "\": " + why);
        return false;
    }
    opened_.push_back(url);
    if (provider_->open(url)) return true;
    logError("browser: the system could not open \"" + url + "\"");
    return false;
}

}  // namespace tl
