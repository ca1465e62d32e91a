#pragma once
// Private to the services: libcurl, opened the first time a request or a web address needs it
// instead of linked. Most starts make no request, and linking it made every start load some
// thirty more libraries (about 12 ms of the dynamic loader's time).
#include <curl/curl.h>

#include <string>

namespace tl::curl {

/// The functions the client uses, with libcurl's own types.
struct Api {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;
};

/// The library, opened and initialised once for the process, from any thread; nullptr when it
/// cannot be, with why in error (the same words each time).
const Api* api(std::string& error);

}  // namespace tl::curl
