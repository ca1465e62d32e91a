/*
 * Runs blocking HTTP requests, one at a time, on a libcurl handle that is reused between them.
 * perform() checks the library, the address and the cancel flag before it touches the network,
 * then resets the handle, has setUp() apply limits and callbacks, and runs the transfer. The
 * callbacks share one Transfer on perform()'s stack, through which they fill the response, feed
 * the upload and see a cancel. If libcurl reports an error, failureOf() turns it into the
 * response's failure. The table of libcurl functions may be null, so it is checked wherever it is
 * fetched.
 */
#include "platform/services/HttpClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/services/CurlLibrary.h"

namespace tl {

namespace {

CURL* handle(void* p) { return static_cast<CURL*>(p); }

// Valid only while perform() runs, since it points into that call's request and response.
// perform() fills it by position, so a change in the order of the fields must be made there too.
struct Transfer {
    const HttpRequest* request;
    HttpResponse* response;
    std::size_t maxBody;
    std::size_t sent = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    auto& body = t.response->body;
    // Checked before the insert, so the body never passes maxBody; exactly maxBody still fits.
    // With a limit of 1000 and 900 bytes held, a piece of 100 is taken and one of 101 ends the
    // transfer.
    if (body.size() + n > t.maxBody) {
        t.tooLarge = true;
        return 0;  // ends the transfer: no answer may grow without bound
    }
    body.insert(body.end(), data, data + n);
    return n;
}

// Hands libcurl the next piece of the body, with sent as the position. A body of 40,000 bytes and
// a buffer of 16,384 give 16,384, 16,384 and 7,232; after that the result is 0, which libcurl
// takes as the end.
std::size_t onUpload(char* out, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const auto& body = t.request->body;
    const std::size_t n = std::min(size * count, body.size() - t.sent);
    std::memcpy(out, body.data() + t.sent, n);
    t.sent += n;
    return n;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// libcurl calls this once per header line, with the line end still on it and no terminating zero,
// hence the view with a length and the trimming. Any return value other than n would abort the
// transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) t.response->etag.clear();  // a new answer (after 100 Continue)
    constexpr std::string_view key = "etag:";
    // The size test comes first because std::equal reads key.size() characters of line. Header
    // names have no fixed case, so the server's side is lowered and key must stay in lower case.
    if (line.size() > key.size() &&
        std::equal(key.begin(), key.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        }))
        t.response->etag = trimmed(line.substr(key.size()));
    return n;
}

// A result other than 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which failureOf()
// reports as Cancelled.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

bool isLoopback(std::string host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, host.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

struct UrlParts {
    std::string scheme, host, port;
    bool credentials = false;
};

// Splits url with libcurl's own parser, so the checks see the same host that the transfer will
// use. The zero flags mean no scheme is guessed: an address without one fails.
bool parse(const curl::Api& k, const std::string& url, UrlParts& out) {
    std::unique_ptr<CURLU, decltype(k.url_cleanup)> u(k.url(), k.url_cleanup);
    if (!u || k.url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart p, std::string& into) {
        char* v = nullptr;
        if (k.url_get(u.get(), p, &v, 0) != CURLUE_OK) return false;
        into = v;
        k.free(v);
        return true;
    };
    std::string ignored;
    out.credentials = part(CURLUPART_USER, ignored) || part(CURLUPART_PASSWORD, ignored);
    // May fail without harm: port stays empty unless the address spells one out.
    part(CURLUPART_PORT, out.port);
    return part(CURLUPART_SCHEME, out.scheme) && part(CURLUPART_HOST, out.host);
}

// An answer that is too large ends in one of two ways: libcurl finds its size over
// CURLOPT_MAXFILESIZE_LARGE, or onBody stops it, which libcurl reports as a write error. tooLarge
// tells that write error from others. Errors without a case of their own, a rejected certificate
// among them, count as Unreachable.
HttpResponse::Failure failureOf(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Failure::TimedOut;
        case CURLE_FILESIZE_EXCEEDED: return HttpResponse::Failure::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK: return HttpResponse::Failure::Cancelled;
        case CURLE_WRITE_ERROR:
            if (tooLarge) return HttpResponse::Failure::TooLarge;
            [[fallthrough]];
        default: return HttpResponse::Failure::Unreachable;
    }
}

// Expects a handle just reset, because it sets only what this request needs and relies on defaults
// for the rest. libcurl keeps the pointers to t, headers and error, so they must outlive the
// transfer.
void setUp(const curl::Api& k, CURL* c, const HttpRequest& r, const HttpLimits& limits, Transfer& t, curl_slist* headers,
           char* error) {
    k.easy_setopt(c, CURLOPT_URL, r.url.c_str());
    k.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Without this libcurl may use signals for timeouts, which is unsafe in a program with several
    // threads.
    k.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    k.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect thus comes back as an ordinary answer with its 3xx status.
    k.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    k.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host being contacted.
    k.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    k.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    k.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    k.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
    k.easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    k.easy_setopt(c, CURLOPT_WRITEDATA, &t);
    k.easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    k.easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // libcurl calls onProgress only with this off; otherwise a cancel would go unnoticed during
    // the transfer.
    k.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    k.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    k.easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    k.easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (!r.user.empty()) {
        k.easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        k.easy_setopt(c, CURLOPT_USERNAME, r.user.c_str());
        k.easy_setopt(c, CURLOPT_PASSWORD, r.password.c_str());
    }
    if (r.method == "HEAD") {
        // Setting only the method word to HEAD would leave libcurl waiting for a body that never
        // comes.
        k.easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (r.method == "PUT") {
        k.easy_setopt(c, CURLOPT_UPLOAD, 1L);
        k.easy_setopt(c, CURLOPT_READFUNCTION, onUpload);
        k.easy_setopt(c, CURLOPT_READDATA, &t);
        // The known size lets libcurl announce a Content-Length.
        k.easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else if (r.method != "GET") {
        // Changes only the method word; request.body is sent with PUT alone.
        k.easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
}

}  // namespace

// Keeps a reference to cancel, which must outlive the client. If libcurl cannot start, curl_ stays
// null and perform() refuses each request.
HttpClient::HttpClient(HttpLimits limits, const std::atomic<bool>& cancel) : limits_(limits), cancel_(cancel) {
    std::string ignored;  // perform() says why
    const curl::Api* k = curl::api(ignored);
    curl_ = k ? k->easy_init() : nullptr;
}

HttpClient::~HttpClient() {
    std::string ignored;
    if (const curl::Api* k = curl::api(ignored); k && curl_) k->easy_cleanup(handle(curl_));
}

// Credentials inside the address are refused before the scheme is looked at, so https does not
// excuse them. The messages repeat at most the host.
std::string HttpClient::refuseUrl(const std::string& url) {
    std::string missing;
    const curl::Api* k = curl::api(missing);
    if (!k) return "web addresses cannot be read here: " + missing;
    UrlParts parts;
    if (!parse(*k, url, parts)) return "it is not a web address";
    if (parts.credentials) return "it holds a user name or password; give them as \"user\" and \"password\" instead";
    if (parts.scheme == "https") return {};
    if (parts.scheme != "http") return "it is not an http or https address";
    if (!isLoopback(parts.host))
        return "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https for " + parts.host;
    return {};
}

std::string HttpClient::origin(const std::string& url) {
    std::string missing;
    const curl::Api* k = curl::api(missing);
    UrlParts parts;
    if (!k || !parse(*k, url, parts)) return "(an invalid address)";
    return parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port);
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    std::string missing;
    const curl::Api* k = curl::api(missing);
    if (!k || !curl_) {
        response.failure = HttpResponse::Failure::Refused;
        response.error = "libcurl could not start" + (missing.empty() ? std::string() : ": " + missing);
        return response;
    }
    if (std::string why = refuseUrl(request.url); !why.empty()) {
        response.failure = HttpResponse::Failure::Refused;
        response.error = why;
        return response;
    }
    if (cancel_) {
        response.failure = HttpResponse::Failure::Cancelled;
        response.error = "cancelled";
        return response;
    }
    CURL* c = handle(curl_);
    // Clears the options of the previous request but keeps its open connections for reuse.
    k->easy_reset(c);
    Transfer t{&request, &response, limits_.maxBody, 0, false, &cancel_};
    curl_slist* headers = k->slist_append(nullptr, "Expect:");  // no 100-continue pause before a body
    for (const auto& h : request.headers) headers = k->slist_append(headers, h.c_str());
    char error[CURL_ERROR_SIZE] = "";
    setUp(*k, c, request, limits_, t, headers, error);
    const CURLcode code = k->easy_perform(c);
    k->slist_free_all(headers);
    k->easy_setopt(c, CURLOPT_PASSWORD, "");  // keep the password no longer than the request
    // Means only that an answer arrived: a 404 or 500 also lands here, with failure None, and the
    // caller must look at status.
    if (code == CURLE_OK) {
        k->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }
    response.failure = failureOf(code, t.tooLarge);
    response.error = error[0] ? error : k->easy_strerror(code);
    // Part of an answer may have arrived before the failure; it must not pass for a whole one.
    response.body.clear();
    return response;
}

}  // namespace tl
