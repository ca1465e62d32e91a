#pragma once
// Test components that declare every kind of field and operation, a test asset kind, and the
// fixture set-up the data tests share (also used by the scene loader's fuzz target).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/AssetLoaders.h"
#include "TempDir.h"

namespace tl::test {

struct TestAsset {
    std::string path;
};

}  // namespace tl::test

template <>
struct tl::AssetKind<tl::test::TestAsset> {
    static constexpr const char* name = "testasset";
};

namespace tl::test {

class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    static void describe(TypeBuilder<Counter>& t) {
        t.field("hits", &Counter::hits);
        t.op("Hit", &Counter::Hit);
        t.op("Add", &Counter::Add);
    }
};

/// One field of every kind; remembers what it saw when its creation callback ran.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Color tint;
    Ref<GameObject> target;
    Ref<Counter> counter;
    Template spawn;
    std::shared_ptr<const TestAsset> icon;
    Binding onClick;
    std::vector<int> counts;
    std::vector<float> speeds;
    std::vector<std::string> names;
    std::vector<Vec2> path;
    std::vector<Color> tints;
    std::vector<Ref<GameObject>> marks;
    std::vector<Ref<Counter>> hearts;
    std::vector<Template> spawns;
    std::vector<std::shared_ptr<const TestAsset>> icons;
    std::vector<Binding> clicks;

    // Operations for bindings.
    int confirmed = -1;
    void Confirm(int v) { confirmed = v; }
    void SetSpeed(float v) { speed = v; }
    void Toggle(bool v) { flag = v; }
    void Say(std::string s) { label = std::move(s); }
    void Ping() { ++pings; }
    int pings = 0;

    // What the creation callback saw: every field and reference is set before it runs.
    static inline int awakes = 0;
    bool sawTarget = false;
    std::size_t sawHearts = 0;
    void awake() override {
        ++awakes;
        sawTarget = static_cast<bool>(target);
        sawHearts = hearts.size();
    }

    static void describe(TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag).field("count", &Probe::count).field("speed", &Probe::speed);
        t.field("label", &Probe::label).field("offset", &Probe::offset).field("point", &Probe::point);
        t.field("tint", &Probe::tint).field("target", &Probe::target).field("counter", &Probe::counter);
        t.field("spawn", &Probe::spawn).field("icon", &Probe::icon).field("onClick", &Probe::onClick);
        t.field("counts", &Probe::counts).field("speeds", &Probe::speeds).field("names", &Probe::names);
        t.field("path", &Probe::path).field("tints", &Probe::tints).field("marks", &Probe::marks);
        t.field("hearts", &Probe::hearts).field("spawns", &Probe::spawns).field("icons", &Probe::icons);
        t.field("clicks", &Probe::clicks);
        t.op("Confirm", &Probe::Confirm).op("SetSpeed", &Probe::SetSpeed).op("Toggle", &Probe::Toggle);
        t.op("Say", &Probe::Say).op("Ping", &Probe::Ping);
    }
};

/// Stands in for the physics module's collider, with the fields the layout's walls set.
class TestBoxCollider : public Component {
public:
    Vec2 offset, size{1, 1};
    bool isTrigger = false;
    static void describe(TypeBuilder<TestBoxCollider>& t) {
        t.field("offset", &TestBoxCollider::offset).field("size", &TestBoxCollider::size);
        t.field("isTrigger", &TestBoxCollider::isTrigger);
    }
};

/// How often the test asset loader ran, by path.
inline std::map<std::string, int>& assetLoads() {
    static std::map<std::string, int> loads;
    return loads;
}

/// Registers the test types and the "testasset" kind (paths under "ok/" exist), with the assets
/// folder at root.
inline void registerDataTestTypes(const std::string& root) {
    TL_REGISTER(Counter);
    TL_REGISTER(Probe);
    Registry::instance().add<TestBoxCollider>("BoxCollider");
    AssetLoaders::instance().setRoot(root);
    AssetLoaders::instance().add("testasset", [](const std::string& path) -> AssetResult {
        ++assetLoads()[path];
        if (path.rfind("ok/", 0) != 0) return {nullptr, "no test asset there"};
        return {std::make_shared<const TestAsset>(TestAsset{path}), {}};
    });
    assetLoads().clear();
    Probe::awakes = 0;
}

/// A fresh folder of its own for a test (CTest runs tests in parallel processes, and suites run side by side).
inline std::filesystem::path scratchFolder(const std::string& what) { return test::makeFreshFolder("data-" + what); }

/// Every object of the world below the roots, depth first.
inline std::vector<GameObject*> allObjects(World& w) {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        out.push_back(&o);
        for (auto& c : o.children()) walk(*c);
    };
    for (GameObject* r : w.roots()) walk(*r);
    return out;
}

/// The object at a path of the running scene ("Canvas/HUD/Heart1"), or nullptr.
inline GameObject* at(World& w, const std::string& path) {
    GameObject* o = nullptr;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!o) {
            for (GameObject* r : w.roots())
                if (r->name() == name && !r->destroying()) o = r;
        } else {
            o = o->findChild(name);
        }
        if (!o || slash == std::string::npos) return o;
        start = slash + 1;
    }
}

}  // namespace tl::test
