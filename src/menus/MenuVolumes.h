#pragma once
// The volume sliders' handler shared by the menu and the in-level panels: the mixer parameter
// ("Music" or "SFX") takes the slider value in decibels, and the game data keeps the value
// (the save file is written when the settings panel closes, not here).
#include <string_view>

#include "platform/core/Ref.h"

namespace tl {

class DataManager;
class World;

/// Finds the game data by its tag when `data` is empty.
DataManager* gameData(World& w, Ref<DataManager>& data);
void setVolume(World& w, Ref<DataManager>& data, std::string_view parameter, float volume);

}  // namespace tl
