#pragma once
// A private X server for tests that need a real window: started on the first free display from
// :90 to :99, stopped (by its own pid) when this object goes.
#include <sys/types.h>

#include <memory>
#include <string>

namespace tl::test {

class Xvfb {
public:
    /// Starts Xvfb with one screen (width x height x depth) and points DISPLAY at it; nullptr
    /// with *why set when no server could start.
    static std::unique_ptr<Xvfb> start(std::string* why, const std::string& screen = "1280x720x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }

private:
    Xvfb(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

}  // namespace tl::test
