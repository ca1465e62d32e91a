#pragma once
// What the game data reaches in engine modules the game does not link yet: the keyboard, the
// volume sliders and the audio mixer. One per world (world.system<ProgressPorts>()); the app wires
// each function once those modules exist. An unwired one reads as "no key", "no slider", "no mixer".
#include <functional>
#include <string_view>

#include "platform/core/System.h"

namespace tl {

class GameObject;

class ProgressPorts : public System {
public:
    explicit ProgressPorts(World&) {}

    /// True when the key went down in this frame; keys by the input module's names ("N", "M").
    std::function<bool(std::string_view key)> keyPressedThisFrame;
    /// Sets the slider on that object, notifying its handler as a move by the player would; false if it has none.
    std::function<bool(GameObject& slider, float value)> setSliderValue;
    /// Sets a decibel parameter ("Music", "SFX") of the game's audio mixer.
    std::function<void(std::string_view parameter, float decibels)> setMixerDecibels;

    bool keyPressed(std::string_view key) const { return keyPressedThisFrame && keyPressedThisFrame(key); }
    bool setSlider(GameObject& slider, float value) const { return setSliderValue && setSliderValue(slider, value); }
    void setMixer(std::string_view parameter, float decibels) const {
        if (setMixerDecibels) setMixerDecibels(parameter, decibels);
    }
};

}  // namespace tl
