#pragma once
// Opens web pages in the system browser. Only secure (https:) addresses with a host are opened;
// anything else is refused and logged. Providers: SDL's URL opener for a windowed game, a
// recording one (opens nothing) for headless runs and tests. One per world: world.system<Browser>().
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace tl {

class BrowserProvider {
public:
    virtual ~BrowserProvider() = default;
    /// Hands a checked address to the system; false when the system could not open it.
    virtual bool open(const std::string& url) = 0;
};

/// The desktop's browser, through SDL_OpenURL.
class SdlBrowser : public BrowserProvider {
public:
    bool open(const std::string& url) override;
};

/// Opens nothing; the addresses are kept in Browser::opened().
class RecordingBrowser : public BrowserProvider {
public:
    bool open(const std::string&) override { return true; }
};

class Browser : public System {
public:
    explicit Browser(World&) : provider_(std::make_unique<RecordingBrowser>()) {}
    void setProvider(std::unique_ptr<BrowserProvider> p) { provider_ = std::move(p); }

    /// Opens url when it is an https: address with a host; false (and a log line) otherwise.
    bool open(const std::string& url);
    /// Why url may not be opened; empty when it may.
    static std::string refuse(const std::string& url);
    /// Every address handed to the provider, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::unique_ptr<BrowserProvider> provider_;
    std::vector<std::string> opened_;
};

}  // namespace tl
