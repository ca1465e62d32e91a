#include "app/GameSetup.h"

#include "app/CollisionLayerSetup.h"
#include "app/GameModules.h"
#include "menus/MapasoWeno.h"
#include "platform/anim/AnimLoader.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SoundRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/BuildList.h"
#include "platform/data/LayoutConsumers.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TileLayout.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/services/AppPaths.h"
#include "platform/services/GameConfig.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/Slider.h"
#include "progress/DataManager.h"
#include "progress/LevelRecords.h"
#include "progress/ProgressPorts.h"
#include "progress/PuebaGP.h"

namespace tl::app {

namespace {

constexpr float kAgentRadius = 0.35f;  // the mummy's and the robot's; the mesh keeps it off walls

AssetResult fromSprite(World& world, const std::string& name) {
    std::string error;
    SpriteHandle s = world.system<RenderSystem>().sprites().find(name, &error);
    return {s, s ? "" : error};
}

// Names inside animation files: sprites by sprite name, clips by file stem under anim/.
AssetResolver animResolver(World& world) {
    return [&world](std::string_view kind, std::string_view name) -> std::shared_ptr<const void> {
        if (kind == "sprite") return fromSprite(world, std::string(name)).asset;
        if (kind == "animation") {
            const std::string path = "anim/" + std::string(name) + ".json";
            if (!checkDataPath(path).empty()) return nullptr;
            return AssetLoaders::instance().load("animation", path).asset;
        }
        return nullptr;
    };
}

template <class T>
AssetResult fromLoaded(const Loaded<T>& l) {
    return {l.asset, l.error};
}

void buildNavigation(World& world, const TileLayout* layout) {
    auto& nav = world.system<NavigationSystem>();
    if (!layout) {
        nav.clear();
        return;
    }
    NavGrid grid = NavGrid::blocked(layout->nav.width, layout->nav.height, layout->nav.cellSize, layout->nav.origin);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) grid.setWalkable(x, y, layout->nav.at(x, y));
    NavBuildSettings settings;
    settings.agentRadius = kAgentRadius;
    // Built once the scene runs: the props it places, and those dealt at start, are left out of it.
    nav.buildLater(grid, settings, layout->file);
}

// Whatever blocks the player blocks agents: the mesh leaves out the static solids.
NavObstacleSource solidsOf(PhysicsSystem& physics) {
    auto shapes = [&physics] {
        std::vector<NavObstacle> out;
        for (WorldShape& s : physics.staticSolids())
            out.push_back(s.circle ? NavObstacle{{}, s.center, s.radius} : NavObstacle{std::move(s.polygon), {}, 0});
        return out;
    };
    return {[&physics] { return physics.staticSolidsRevision(); }, shapes};
}

void buildTiles(World& world, const TileLayout* layout) {
    if (!layout || layout->tiles.width == 0) return;
    const TileGrid& g = layout->tiles;
    GameObject& o = world.createObject("Tiles");
    o.transform().position = {g.origin.x, g.origin.y, 1};
    auto& map = o.addComponent<TileMapRenderer>();
    for (const Tile& t : g.tiles) map.tiles.push_back(std::static_pointer_cast<const Sprite>(t.spriteAsset));
    map.columns = g.width;
    map.cells = g.cells;
    map.cellSize = {g.cellSize, g.cellSize};
    if (layout->map) {
        // The map view's drawing: the same cells, beside the level, in the map's tint.
        GameObject& copy = world.instantiate(o, {g.origin.x + layout->map->offset.x, g.origin.y + layout->map->offset.y, 1}, 0);
        copy.setName(MapasoWeno::kDrawingName);  // the map view fits its camera to it
        const auto& c = layout->map->color;
        copy.getComponent<TileMapRenderer>()->color = {c[0], c[1], c[2], c[3]};
    }
    // The walls stop the light as they stop the player: one occluder per merged wall box.
    for (const WallBox& wall : layout->walls) {
        auto& occluder = o.addComponent<LightOccluder>();
        occluder.offset = wall.centre() - g.origin;
        occluder.size = wall.size;
    }
}

}  // namespace

SoundRenderer& soundRenderer() {
    static SoundRenderer renderer;
    return renderer;
}

void registerAllTypes() {
    registerPhysicsTypes();
    registerNavTypes();
    registerRenderTypes();
    registerAnimTypes();
    registerUiTypes();
    registerAudioTypes();
    registerGameTypes();
}

DataErrors installAssetLoaders(World& world, const std::string& assetsDir) {
    GameConfig::setAssetsDir(assetsDir);
    auto& loaders = AssetLoaders::instance();
    loaders.setRoot(assetsDir);
    DataErrors layerErrors;
    installCollisionLayers(assetsDir, layerErrors);
    world.system<RenderSystem>().sprites().setRoot(assetsDir + "/sprites");
    loaders.add("sprite", [&world](const std::string& name) { return fromSprite(world, name); });
    const std::string cache = AppPaths::cacheDir();
    soundRenderer().setCacheFolder(cache.empty() ? cache : cache + "sounds/");
    world.system<NavigationSystem>().setCacheFolder(cache.empty() ? cache : cache + "navmesh/");
    loaders.add("sound", [&loaders](const std::string& path) {
        SoundLoad s = soundRenderer().load(loaders.file(path).string());
        return AssetResult{s.clip, s.error};
    });
    loaders.add("animation", [&world, &loaders](const std::string& path) {
        return fromLoaded(loadAnimationClip(loaders.file(path).string(), animResolver(world)));
    });
    loaders.add("animator", [&world, &loaders](const std::string& path) {
        return fromLoaded(loadAnimatorController(loaders.file(path).string(), animResolver(world)));
    });
    loaders.add("level record", [&world](const std::string& path) {
        return AssetResult{world.system<LevelRecords>().get(path), ""};
    });
    LayoutConsumers::instance().add("navigation", buildNavigation);
    LayoutConsumers::instance().add("tiles", buildTiles);
    return layerErrors;
}

void createSystems(World& world) {
    auto& input = world.system<InputSystem>();
    // The level's buttons name these actions, so keys and controller buttons press them too.
    input.bindAction({"Flash", {"Space"}, {ControllerButton::X}});
    input.bindAction({"Torch", {"E"}, {ControllerButton::Y}});
    input.bindAction({"Interact", {"F", "Return"}, {ControllerButton::A}});
    // A dialogue's advance control: the keys and the button a player reaches for to read on.
    input.bindAction({"Continue", {"Return", "Space"}, {ControllerButton::A}});
    world.system<RenderSystem>();
    auto& ui = world.system<ui::UiSystem>();
    auto& nav = world.system<NavigationSystem>();
    nav.setObstacleSource(solidsOf(world.system<PhysicsSystem>()));
    world.system<AudioMixer>();
    world.system<AudioSystem>();
    // The game data reads the development keys, moves the volume sliders and sets the mixer.
    auto& ports = world.system<ProgressPorts>();
    // An open dialogue holds the development keys with every other action.
    ports.keyPressedThisFrame = [&input](std::string_view key) { return !input.actionsHeld() && input.getKeyDown(key); };
    ports.setSliderValue = [](GameObject& o, float v) {
        auto* slider = o.getComponent<ui::Slider>();
        if (slider) slider->setValue(v);
        return slider != nullptr;
    };
    ports.setMixerDecibels = [&world](std::string_view name, float dB) { world.system<AudioMixer>().setFloat(name, dB); };
    // A press no widget takes is a tap on the world under it.
    ui.setWorldPressHandler([&world](const ui::WorldPress& p) {
        if (auto point = worldPointOf(world, p.screen)) world.system<PhysicsSystem>().tapAt(*point);
    });
}

std::optional<Vec2> worldPointOf(World& world, Vec2 screen) {
    Camera* cam = Camera::atScreenPoint(world, screen);
    if (!cam) return std::nullopt;
    return cam->screenToWorldPoint({screen.x, screen.y, 0}).xy();
}

bool setUpWorld(World& world, const std::string& assetsDir) {
    registerAllTypes();
    createSystems(world);
    for (const DataError& e : installAssetLoaders(world, assetsDir)) logError(e.text());
    DataErrors errors;
    auto entries = loadBuildList("scenes/build.json", errors);
    if (!errors.empty()) {
        for (const auto& e : errors) logError(e.text());
        return false;
    }
    useBuildList(world, std::move(entries));
    return true;
}

void startGameData(World& world) {
    DataErrors errors;
    GameObject* data = loadTemplate(world, "GameData", errors);
    if (!data) {
        for (const auto& e : errors) logError(e.text());
        return;
    }
    GameObject& copy = world.instantiate(*data, data->position(), data->rotation());
    // The splash's game data chooses the language as it starts; this one stands in for it.
    if (auto* d = copy.getComponent<DataManager>(); d && d->menu) d->chooseSystemLanguage();
    if (auto* cloud = copy.getComponent<PuebaGP>()) cloud->Initialize();
}

}  // namespace tl::app
