/*
 * Gives each request status its words and decides which names a saved game may carry, with a
 * refusal that is readable as a single line.
 */
#include "platform/services/GamesTypes.h"

#include <algorithm>

namespace tl {

std::string_view statusName(RequestStatus s) {
    switch (s) {
        case RequestStatus::Success: return "success";
        case RequestStatus::Conflict: return "conflict";
        case RequestStatus::NotSignedIn: return "not signed in";
        case RequestStatus::BadInput: return "bad input";
        case RequestStatus::AuthenticationError: return "authentication error";
        case RequestStatus::NetworkError: return "network error";
        case RequestStatus::TimedOut: return "timed out";
        case RequestStatus::InternalError: return "internal error";
    }
    // Reached only by a value outside the enumerators; with no default above, a compiler can warn
    // when a new status lacks its case.
    return "unknown";
}

bool validSavedGameName(std::string_view name, std::string& why) {
    constexpr std::size_t kMaxLength = 64;
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    if (!name.empty() && name.size() <= kMaxLength && std::all_of(name.begin(), name.end(), allowed)) return true;
    // The name may hold anything: show it quoted and cut, with control bytes as '?'.
    std::string shown(name.substr(0, kMaxLength));
    // The cast matters where char is signed: bytes from 0x80 up would count as negative, and
    // accented letters would turn into '?'.
    std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    // A name of 70 letters shows its first 64, then the dots inside the closing quote.
    why = "\"" + shown + (name.size() > kMaxLength ? "...\"" : "\"") +
          " is not a saved game's name: 1 to 64 letters, digits, '_' or '-'";
    return false;
}

}  // namespace tl
