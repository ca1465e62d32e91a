#pragma once
// Feeds an InputSystem from SDL events in the real game: keyboard, mouse (pointer 0), touch
// (pointers 1, 2, ...) and game controllers, opened and closed as they are plugged in and out.
// The window hands every SDL event it polls to handle(); nothing else reads SDL input.
#include <map>
#include <memory>

union SDL_Event;
struct _SDL_GameController;

namespace tl {

class InputSystem;

class SdlInputSource {
public:
    /// Starts SDL's game-controller subsystem. input must outlive this source.
    explicit SdlInputSource(InputSystem& input);
    /// Closes the controllers and stops the subsystem.
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Turns one SDL event into queued input; events that are not input are ignored.
    void handle(const SDL_Event& e);

private:
    void addController(int deviceIndex);
    void removeController(int instanceId);
    int touchPointer(long long finger, bool create);

    InputSystem& input_;
    bool subsystem_ = false;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    std::map<long long, int> fingers_;                 // SDL finger id -> pointer id
};

}  // namespace tl
