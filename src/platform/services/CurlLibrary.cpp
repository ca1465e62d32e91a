/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to api opens
 * the library, resolves each name and runs curl's global start-up; later calls reuse that outcome,
 * whether success or failure. A caller gets either a complete table or null with the reason.
 */
#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace tl::curl {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    Api api{};
    bool ok = false;
    std::string error;
};

template <class F>
bool find(void* lib, const char* name, F& into, std::string& error) {
    // dlsym returns an untyped pointer; F, deduced from the table's field, supplies the signature.
    into = reinterpret_cast<F>(dlsym(lib, name));
    if (!into) error = std::string(kLibrary) + " has no " + name;
    return into != nullptr;
}

Loaded open() {
    Loaded l;
    // Kept open for the process: its functions are called until the end.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        l.error = std::string("cannot open ") + kLibrary + (why ? std::string(": ") + why : "");
        return l;
    }
    Api& a = l.api;
    std::string& e = l.error;
    // decltype uses only the declared type from curl's header, so the program needs no link to the
    // function itself.
    decltype(&::curl_global_init) globalInit = nullptr;
    // The && chain stops at the first missing name, so the error tells which one it was.
    const bool all = find(lib, "curl_global_init", globalInit, e) && find(lib, "curl_easy_init", a.easy_init, e) &&
                     find(lib, "curl_easy_cleanup", a.easy_cleanup, e) && find(lib, "curl_easy_reset", a.easy_reset, e) &&
                     find(lib, "curl_easy_setopt", a.easy_setopt, e) && find(lib, "curl_easy_perform", a.easy_perform, e) &&
                     find(lib, "curl_easy_getinfo", a.easy_getinfo, e) && find(lib, "curl_easy_strerror", a.easy_strerror, e) &&
                     find(lib, "curl_slist_append", a.slist_append, e) && find(lib, "curl_slist_free_all", a.slist_free_all, e) &&
                     find(lib, "curl_url", a.url, e) && find(lib, "curl_url_cleanup", a.url_cleanup, e) &&
                     find(lib, "curl_url_set", a.url_set, e) && find(lib, "curl_url_get", a.url_get, e) &&
                     find(lib, "curl_free", a.free, e);
    if (!all) return l;
    // Global start-up must precede the other curl calls, so ok is set only after it succeeds.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        l.error = std::string(kLibrary) + " could not start (code " + std::to_string(static_cast<int>(code)) + ")";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const Api* api(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    // call_once makes threads arriving together wait for one load. The static result keeps the
    // returned pointer valid between calls.
    std::call_once(once, [] { loaded = open(); });
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace tl::curl
