// Loading and creating the benchmark world as a level scene (about 280 objects, 37 wall
// colliders, 131 template copies placed by markers), beside parsing the same file with
// nlohmann-json alone. The physics module is not linked here: "BoxCollider" is a stand-in with
// the same fields, so the walls cost what the registry path costs, without physics bodies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.h"
#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "platform/data/SceneLoader.h"
#include "Stats.h"

namespace tl::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Holds just the path it was asked for; see the loader in Fixture.
struct Sprite {
    std::string name;
};

}  // namespace
}  // namespace tl::bench

// The namespaces are closed around this specialisation because it has to be declared in a scope
// that encloses tl's primary template, and tl::bench does not.
template <>
struct tl::AssetKind<tl::bench::Sprite> {
    static constexpr const char* name = "sprite";
};

namespace tl::bench {
namespace {

// The field names in these describe functions are the keys used by the JSON in makeAssets; a name
// changed on one side has to change on the other.
struct BoxCollider : Component {
    Vec2 offset, size{1, 1};
    bool isTrigger = false;
    static void describe(TypeBuilder<BoxCollider>& t) {
        t.field("offset", &BoxCollider::offset).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
    }
};
struct SpriteRenderer : Component {
    std::shared_ptr<const Sprite> sprite;
    Color color;
    int sortingOrder = 0;
    Vec2 size{1, 1};
    static void describe(TypeBuilder<SpriteRenderer>& t) {
        t.field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color);
        t.field("sortingOrder", &SpriteRenderer::sortingOrder).field("size", &SpriteRenderer::size);
    }
};
struct PointLight : Component {
    float radius = 1, intensity = 1;
    Color color;
    static void describe(TypeBuilder<PointLight>& t) {
        t.field("radius", &PointLight::radius).field("intensity", &PointLight::intensity).field("color", &PointLight::color);
    }
};
// The target is written in the scene as an object's name, "Player", so loading a Chaser includes
// resolving a reference as well as reading numbers.
struct Chaser : Component {
    float speed = 0, stoppingDistance = 0, radius = 0;
    Ref<GameObject> target;
    static void describe(TypeBuilder<Chaser>& t) {
        t.field("speed", &Chaser::speed).field("stoppingDistance", &Chaser::stoppingDistance);
        t.field("radius", &Chaser::radius).field("target", &Chaser::target);
    }
};
struct ContactCounter : Component {
    int begins = 0, ends = 0;
    static void describe(TypeBuilder<ContactCounter>& t) { t.field("begins", &ContactCounter::begins).field("ends", &ContactCounter::ends); }
};
// Covers the costlier reference cases: a list of references to components, each written as the
// path of its object, such as "Canvas/Icon1".
struct Label : Component {
    std::string text;
    Ref<GameObject> source;
    std::vector<Ref<SpriteRenderer>> icons;
    static void describe(TypeBuilder<Label>& t) {
        t.field("text", &Label::text).field("source", &Label::source).field("icons", &Label::icons);
    }
};

// Parent folders come first, as opening a stream doesn't create them. The stream is a temporary,
// so the file is flushed and closed by the time the function returns.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Reads the bytes unchanged, without newline translation. A file that can't be opened yields an
// empty string, which the JSON parser then rejects.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Components and children are comma-separated fragments without their outer brackets, which are
// added here; an empty children string gives an empty list.
std::string templateFile(const std::string& root, const std::string& components, const std::string& children) {
    return "{\"object\": {\"name\": \"" + root + "\", \"components\": {" + components + "}, \"children\": [" + children + "]}}";
}

/// Writes the level scene and its templates under a fresh assets folder.
void makeAssets(const fs::path& root) {
    // The folder macro is a string literal, joined to the rest of the path at compile time.
    std::ifstream in(TOMBLIGHT_SOURCE_DIR "/bench/data/world-60x40.txt");
    std::string rows, line;
    // Turns each map line into one quoted JSON string and leaves out the lines beginning with
    // "path". The text goes in unescaped, so the map can't contain quotes or backslashes.
    while (std::getline(in, line))
        if (line.rfind("path", 0) != 0) rows += std::string(rows.empty() ? "" : ",\n      ") + "\"" + line + "\"";
    // An unfinished fragment that stops inside the sprite's name. Each use supplies the rest and
    // the closing quote, so adding marker" completes props#marker.
    const std::string sprite = R"("SpriteRenderer": {"sprite": "props#)";
    write(root / "templates/Trigger.json",
          templateFile("Trigger", R"("BoxCollider": {"size": [0.6, 0.6], "isTrigger": true}, "ContactCounter": {})",
                       R"({"name": "Marker", "components": {)" + sprite + R"(marker", "sortingOrder": 2}}})"));
    write(root / "templates/Prop.json",
          templateFile("Prop", sprite + R"(urn", "size": [0.5, 0.5]})",
                       R"({"name": "Shadow", "transform": {"position": [0, -0.2]}, "components": {)" + sprite +
                           R"(shadow", "color": [0, 0, 0, 0.4]}}})"));
    write(root / "templates/Torch.json",
          templateFile("Torch", R"("PointLight": {"radius": 5, "color": [1, 0.8, 0.5]})",
                       R"({"name": "Flame", "components": {)" + sprite + R"(flame"}}})"));
    // No target is given here; the layout's "A" entry adds it to each placed copy, so those copies
    // combine template values with an override.
    write(root / "templates/Mummy.json",
          templateFile("Mummy", R"("Chaser": {"speed": 3.5, "stoppingDistance": 0.5, "radius": 0.35})",
                       R"({"name": "Body", "components": {)" + sprite + R"(mummy"}}},
                          {"name": "Hitbox", "components": {"BoxCollider": {"size": [0.7, 0.7], "isTrigger": true}}})"));
    // Three icons, each followed by a comma, then four labels with commas only between them. The
    // seven children therefore join into a valid list without a trailing comma.
    std::string hud;
    for (int i = 1; i <= 3; ++i)
        hud += R"({"name": "Icon)" + std::to_string(i) + R"(", "components": {)" + sprite + R"(icon"}}},)";
    for (int i = 1; i <= 4; ++i)
        hud += std::string(i > 1 ? "," : "") + R"({"name": "Label)" + std::to_string(i) +
               R"(", "components": {"Label": {"text": "0", "source": "Player", "icons": ["Canvas/Icon1", "Canvas/Icon2", "Canvas/Icon3"]}}})";
    // Also left open, inside the template's name: each legend entry finishes the name, adds its
    // own keys and closes the braces.
    const std::string marker = R"({"sprite": "tiles#floor", "place": {"template": ")";
    // The scene text starts with a comment line, which is why the plain parses below must ask
    // nlohmann-json to ignore comments.
    write(root / "scenes/world-60x40.json", R"(// The benchmark world as a level.
{
  "objects": [
    {"name": "Player", "tag": "Player", "transform": {"position": [10.5, 33.5]},
     "components": {"Chaser": {"radius": 0.35, "speed": 4}},
     "children": [{"name": "Lantern", "components": {"PointLight": {"radius": 4}}},
                  {"name": "Flash", "tag": "Flash", "components": {"BoxCollider": {"size": [2, 1], "isTrigger": true, "enabled": false}}}]},
    {"name": "Camera", "tag": "MainCamera", "components": {"Chaser": {"target": "Player"}}},
    {"name": "Canvas", "tag": "Canvas", "children": [)" + hud + R"(]}
  ],
  "layout": {
    "rows": [
      )" + rows + R"(
    ],
    "legend": {
      "#": {"tile": "wall", "sprite": "tiles#wall"},
      ".": {"sprite": "tiles#floor"},
      "T": )" + marker + R"(Trigger", "name": "Trigger{n}"}},
      "S": )" + marker + R"(Prop", "name": "Prop{n}"}},
      "L": )" + marker + R"(Torch", "name": "Torch{n}"}},
      "A": )" + marker + R"(Mummy", "name": "Mummy{n}", "components": {"Chaser": {"target": "Player"}}}}
    },
    "walls": {"name": "Walls", "layer": 8}
  }
}
)");
}

// The folder is declared first because root is initialised from it. The constructor registers the
// component types, writes the files and sets the asset root, all of which must be done before a
// scene is loaded.
struct Fixture {
    tl::test::TempDir folder{"bench-data"};
    fs::path root = folder.path;
    fs::path scene;
    Fixture() {
        TL_REGISTER(BoxCollider);
        TL_REGISTER(SpriteRenderer);
        TL_REGISTER(PointLight);
        TL_REGISTER(Chaser);
        TL_REGISTER(ContactCounter);
        TL_REGISTER(Label);
        makeAssets(root);
        scene = root / "scenes/world-60x40.json";
        AssetLoaders::instance().setRoot(root);
        // Answers every sprite request with its own path and no error. No image files have to
        // exist, and decoding pictures is no part of the measured load.
        AssetLoaders::instance().add("sprite", [](const std::string& path) -> AssetResult {
            return {std::make_shared<const Sprite>(Sprite{path}), {}};
        });
    }
};

// Built on the first call and shared by both benchmarks, so either can run alone. Both call it
// ahead of their loops, which keeps writing the assets out of the timings, and the folder lasts
// until the program exits.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Counts the roots and everything below them: Player with its Lantern and Flash adds 3.
std::size_t countObjects(World& w) {
    std::size_t n = 0;
    // Held in a std::function because the lambda has to call itself by name.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        ++n;
        for (auto& c : o.children()) walk(*c);
    };
    for (GameObject* r : w.roots()) walk(*r);
    return n;
}

// Each iteration parses the file, then loads it into a new World, so no objects carry over from
// one load to the next. Only the span around loadScene becomes the reported time; the parse is
// kept for the counters.
void BM_LoadLevelScene(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<double> engine, raw;
    std::size_t objects = 0, walls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Reading the file from disk is part of this span. The last argument allows comments, and
        // the one before it makes bad input throw.
        auto doc = nlohmann::ordered_json::parse(readFile(f.scene), nullptr, true, true);
        benchmark::DoNotOptimize(doc);
        const auto t1 = Clock::now();
        // Constructed between the two spans, so setting up an empty world is charged to neither
        // side.
        World world;
        const auto t2 = Clock::now();
        // This path is relative to the asset root set in Fixture, whereas the parse above opens
        // the full path of the same file.
        DataErrors errors = loadScene(world, "scenes/world-60x40.json");
        const auto t3 = Clock::now();
        // Stops at the first failed load, before its time is recorded and before the lookup of
        // "Walls", which needs a complete scene.
        if (!errors.empty()) {
            state.SkipWithError(errors.front().text().c_str());
            return;
        }
        raw.push_back(std::chrono::duration<double>(t1 - t0).count());
        engine.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(engine.back());
        // Counted after the last clock reading. The numbers show that the whole level was created,
        // which the time alone would not.
        objects = countObjects(world);
        walls = world.find("Walls")->getComponents<BoxCollider>().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["wall_boxes"] = static_cast<double>(walls);
    state.counters["load_median_ms"] = median(engine) * 1e3;
    state.counters["json_parse_median_ms"] = median(raw) * 1e3;
    // The ratio of two medians, not the median of per-iteration ratios. Each call to median sorts
    // its own copy, so the samples keep their order.
    state.counters["ratio"] = median(engine) / median(raw);
}
BENCHMARK(BM_LoadLevelScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// Uses the library's own clock over the whole loop body, so destroying the document is included
// here, unlike in the raw span of BM_LoadLevelScene. The two parse figures can differ for that
// reason.
void BM_ParseLevelSceneJsonOnly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto doc = nlohmann::ordered_json::parse(readFile(f.scene), nullptr, true, true);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseLevelSceneJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tl::bench

BENCHMARK_MAIN();
