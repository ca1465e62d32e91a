#pragma once
// Puts the engine together for the game: every component type registered, the asset loaders
// that scene data names ("sprite", "sound", "animator", "animation", "level record"), the
// modules that build from a level's tile map, and the engine systems in their frame order.
// The real game, --check, the scripted runner and the end-to-end tests share it.
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/data/DataError.h"

namespace tl {
class SoundRenderer;
class World;
}

namespace tl::app {

/// The process's sound renderer: scene data's sounds render there, off the main thread, and are
/// kept in the per-user cache (AppPaths::cacheDir() + "sounds/").
SoundRenderer& soundRenderer();
/// Registers every engine and game component type. Idempotent.
void registerAllTypes();
/// Points every asset path at this assets folder and installs the loaders for world. Returns
/// what is wrong with the shared data read on the way (the collision layers table).
DataErrors installAssetLoaders(World& world, const std::string& assetsDir);
/// Creates the engine systems in the order their frame hooks must run (input before the
/// interface, navigation before physics, the world drawn before the interface).
void createSystems(World& world);
/// The world point under a screen pixel, through the camera drawn there; nullopt if none is.
std::optional<Vec2> worldPointOf(World& world, Vec2 screen);
/// Everything above, then the build list; returns false (after logging why) if it cannot be read.
bool setUpWorld(World& world, const std::string& assetsDir);
/// For a game that starts at a scene other than the splash: the splash's game data (the
/// template GameData, kept alive across scene loads) with the sign-in started, as the splash
/// would have made it. Logs why when the template cannot be read.
void startGameData(World& world);

}  // namespace tl::app
