#pragma once
// Blocking HTTP over libcurl for a worker thread: bounded in time and size, certificates checked,
// plain HTTP to loopback addresses only, no redirects (they could carry the credentials away).
// One client per thread; it keeps its connection between requests.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

struct HttpLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{20000};  // the whole request, answer included
    std::size_t maxBody = 1 << 20;           // bytes of answer kept; more ends the request
};

struct HttpRequest {
    std::string method = "GET";  // GET, HEAD, PUT, PROPFIND, MKCOL
    std::string url;             // never carries credentials
    std::vector<std::string> headers;
    std::vector<std::uint8_t> body;
    std::string user;  // sent as HTTP basic authentication when not empty
    std::string password;
};

struct HttpResponse {
    enum class Failure { None, Unreachable, TimedOut, TooLarge, Refused, Cancelled };
    Failure failure = Failure::None;
    long status = 0;  // the HTTP status when the server answered
    std::vector<std::uint8_t> body;
    std::string etag;
    std::string error;  // what went wrong, for a log line (libcurl's words; no credentials)
    bool answered() const { return failure == Failure::None; }
};

class HttpClient {
public:
    /// cancel, when it turns true on another thread, ends the request in progress soon.
    HttpClient(HttpLimits limits, const std::atomic<bool>& cancel);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse perform(const HttpRequest& request);

    /// Empty when the game may send credentials to url: https, or http to a loopback address,
    /// with no user or password inside it. Otherwise why not, without repeating the url's secrets.
    static std::string refuseUrl(const std::string& url);
    /// scheme://host[:port] of url, for log lines: the path may name the user.
    static std::string origin(const std::string& url);

private:
    HttpLimits limits_;
    const std::atomic<bool>& cancel_;
    void* curl_;  // CURL*, kept out of this header
};

}  // namespace tl
