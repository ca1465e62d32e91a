#pragma once
// The advertising service: initialised with the game identifier, then asked to show an
// advertisement. Providers: the desktop's local one (shows none), a recording fake for tests;
// a phone build adds the real network's. One per world: world.system<Advertising>().
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace tl {

class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual void initialize(const std::string& gameId) = 0;
    /// Shows an advertisement if one is available; failures are the provider's own.
    virtual void show() = 0;
};

/// The desktop has no advertising network: nothing is shown and nothing fails.
class LocalAdProvider : public AdProvider {
public:
    void initialize(const std::string&) override {}
    void show() override {}
};

/// Remembers every call, for tests.
class RecordingAdProvider : public AdProvider {
public:
    std::vector<std::string> calls;  // "initialize 1234567", "show"
    void initialize(const std::string& gameId) override { calls.push_back("initialize " + gameId); }
    void show() override { calls.push_back("show"); }
};

class Advertising : public System {
public:
    explicit Advertising(World&) : provider_(std::make_unique<LocalAdProvider>()) {}
    void setProvider(std::unique_ptr<AdProvider> p) { provider_ = std::move(p); }
    AdProvider& provider() { return *provider_; }

private:
    std::unique_ptr<AdProvider> provider_;
};

}  // namespace tl
