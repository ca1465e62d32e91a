/*
 * Translates SDL's events into calls on the InputSystem, through one switch in handle(). Mouse and
 * touch positions are brought to drawable pixels first, so both share one coordinate space. Two
 * maps carry state between events: open controllers by instance id, and fingers by the pointer id
 * they were lent. A finger keeps its id from touch to lift, unless losing focus or going to the
 * background clears the map.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace tl {

// handle() casts SDL's button number straight to ControllerButton, so a reordering on either side
// must stop the build.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(ControllerButton::A) &&
                  SDL_CONTROLLER_BUTTON_START == static_cast<int>(ControllerButton::Start) &&
                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(ControllerButton::DPadRight),
              "ControllerButton follows SDL's button order");

namespace {

/// Window points to drawable pixels (they differ on high-density screens).
Vec2 pixelScale(Uint32 windowId) {
    // A window 800 points wide with 1600 pixels gives 2, so a click at x = 100 lands on pixel 200.
    // An unknown window or one of zero size gives 1, which also avoids dividing by zero.
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {1, 1};
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh)};
}

// Touch positions come as fractions of the window, so they need its whole size, not a scale. With
// no window at all the size is 0 and the touch lands at the origin.
Vec2 windowPixels(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GetMouseFocus();
    int pw = 0, ph = 0;
    if (w) SDL_GetWindowSizeInPixels(w, &pw, &ph);
    return {static_cast<float>(pw), static_cast<float>(ph)};
}

// SDL's range is -32768 to 32767, so a full negative push comes out a hair beyond -1.
float axisValue(SDL_GameController* c, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

}  // namespace

SdlInputSource::SdlInputSource(InputSystem& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystem_ = true;
    else logWarning(std::string("input: no game controller support: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // Controllers must be closed while their subsystem still runs. It is quit only if the
    // constructor's start succeeded, because SDL counts starts and quits.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The index is only a position in SDL's current device list; later events name the controller by
// its instance id, hence the lookup after opening.
void SdlInputSource::addController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        logWarning(std::string("input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers_.count(id)) {  // SDL may announce a device twice at start-up
        // Opening an open controller again only raises SDL's reference count, so this close drops
        // the extra reference and the stored pointer stays valid.
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    input_.controllerAdded(id);
}

void SdlInputSource::removeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    // A device that failed to open has no entry, so its removal isn't reported either.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    input_.controllerRemoved(instanceId);
}

int SdlInputSource::touchPointer(long long finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // A finger not in the map, such as one still down after focus was lost, gets -1 and its moves
    // and lift are dropped until it touches again.
    if (!create) return -1;
    // With 1 and 3 taken, the next finger gets 2.
    int id = 1;  // the lowest free touch pointer, so ids stay small
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInputSource::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        // Auto-repeat would otherwise count as fresh presses while a key is held.
        if (!e.key.repeat) input_.keyDown(static_cast<KeyCode>(e.key.keysym.sym));
        break;
    case SDL_KEYUP:
        input_.keyUp(static_cast<KeyCode>(e.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as touch events too; their mouse copies would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Vec2 s = pixelScale(e.button.windowID);
        Vec2 p{static_cast<float>(e.button.x) * s.x, static_cast<float>(e.button.y) * s.y};
        if (e.type == SDL_MOUSEBUTTONDOWN) input_.pointerDown(0, p);
        else input_.pointerUp(0, p);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        Vec2 s = pixelScale(e.motion.windowID);
        input_.pointerMove(0, {static_cast<float>(e.motion.x) * s.x, static_cast<float>(e.motion.y) * s.y});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // These are touches SDL makes up from the mouse, which already reports as pointer 0.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        Vec2 size = windowPixels(e.tfinger.windowID);
        Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
        int id = touchPointer(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) input_.pointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) input_.pointerMove(id, p);
        else {
            input_.pointerUp(id, p);
            // Frees the pointer id for the next finger, after the release has been sent under it.
            fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        addController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < kControllerButtonCount)
            input_.controllerButton(e.cbutton.which, static_cast<ControllerButton>(e.cbutton.button),
                                    e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // A change on either axis sends both, read from the controller's current state.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            auto it = controllers_.find(e.caxis.which);
            if (it == controllers_.end()) break;
            // SDL's y grows downwards; movement's y grows upwards.
            input_.controllerStick(it->first, {axisValue(it->second, SDL_CONTROLLER_AXIS_LEFTX),
                                               -axisValue(it->second, SDL_CONTROLLER_AXIS_LEFTY)});
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_.releaseAll();
            // Must go along with releaseAll(), or a finger still down would go on moving a pointer
            // already released.
            fingers_.clear();
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        input_.releaseAll();
        fingers_.clear();
        break;
    default:
        break;
    }
}

}  // namespace tl
