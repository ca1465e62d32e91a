/*
 * Runs one request on its own thread and publishes the answer through an atomic flag.
 */
#include "platform/services/TextFetch.h"

namespace tl {

std::shared_ptr<TextFetch> TextFetch::start(std::string url, HttpLimits limits) {
    std::shared_ptr<TextFetch> f(new TextFetch());
    TextFetch* raw = f.get();
    // The thread holds a raw pointer: a shared one would keep the fetch alive and its destructor
    // from cancelling.
    raw->thread_ = std::thread([raw, url = std::move(url), limits] {
        HttpClient client(limits, raw->cancel_);
        HttpRequest request;
        request.url = url;
        raw->response_ = client.perform(request);
        // Stored after response_, so whoever sees done() also sees the whole answer.
        raw->done_.store(true, std::memory_order_release);
    });
    return f;
}

TextFetch::~TextFetch() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace tl
