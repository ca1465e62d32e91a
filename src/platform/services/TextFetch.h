#pragma once
// One GET of a small text resource on a thread of its own, for a timed sequence to wait on:
// `co_await waitUntil([f] { return f->done(); })`. The answer is read on the main thread once
// done() holds. Destroying the fetch (its scene ended) cancels the request and joins the thread.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/services/HttpClient.h"

namespace tl {

class TextFetch {
public:
    /// Starts the request at once. The address obeys HttpClient::refuseUrl (https, or http to
    /// a loopback address); a refused one is done at once, with Failure::Refused.
    static std::shared_ptr<TextFetch> start(std::string url, HttpLimits limits);
    ~TextFetch();
    TextFetch(const TextFetch&) = delete;
    TextFetch& operator=(const TextFetch&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    /// The request's outcome; only once done().
    const HttpResponse& response() const { return response_; }

private:
    TextFetch() = default;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    HttpResponse response_;
    std::thread thread_;
};

}  // namespace tl
