// The world's look-ups by type and by tag come from indexes that the lifecycle keeps: after
// every kind of change, and from callbacks in the middle of one, they return exactly what a
// walk of the scene returns, in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl::test {
namespace {

// Compares the world's indexed look-ups with a plain walk over its objects after many kinds of
// scene change. Scene builds the same starting tree for each entry of kCases, the entry changes
// it, and mismatch runs each look-up beside its walk and names the first difference. Probe
// components repeat that comparison from their lifecycle callbacks and collect what they find in a
// list. Flame derives from Lamp so that look-ups by a base type are covered too.
struct Lamp : Component {};
struct Flame : Lamp {};
struct Guard : Component {};

// mismatch checks only these tags, so a case that uses a new tag must add it here.
const char* const kTags[] = {"Torch", "Watch", "Untagged", "Moved"};

// The reference: depth first, parents before children, skipping inactive and destroyed ones.
void walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
    // Returning before the children hides the whole subtree of an inactive or dying object.
    if (!o.activeInHierarchy() || o.destroying()) return;
    fn(o);
    for (auto& ch : o.children()) walk(*ch, fn);
}
template <class T>
std::vector<T*> walkType(World& w) {
    std::vector<T*> out;
    for (GameObject* r : w.roots())
        walk(*r, [&](GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
        });
    return out;
}
std::vector<GameObject*> walkTag(World& w, std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : w.roots())
        walk(*r, [&](GameObject& o) {
            if (o.tag() == tag) out.push_back(&o);
        });
    return out;
}

// Comparing the vectors checks order as well as content, and the single look-up must give the
// walk's first match, or null when there is none.
template <class T>
std::string compareType(World& w, const char* name) {
    const std::vector<T*> all = walkType<T>(w);
    T* first = all.empty() ? nullptr : all.front();
    if (w.findObjectsOfType<T>() != all) return std::string("findObjectsOfType<") + name + "> differs from a walk";
    if (w.findObjectOfType<T>() != first) return std::string("findObjectOfType<") + name + "> differs from a walk";
    if (w.objectsOfType<T>().size() != all.size()) return std::string("objectsOfType<") + name + "> differs in size";
    return {};
}

/// Empty when every look-up agrees with the walk, else what differs.
std::string mismatch(World& w) {
    // Component, the common base, brings in the types not listed by name, such as Probe.
    for (std::string m : {compareType<Lamp>(w, "Lamp"), compareType<Flame>(w, "Flame"),
                          compareType<Guard>(w, "Guard"), compareType<Component>(w, "Component")})
        if (!m.empty()) return m;
    for (const char* tag : kTags) {
        const auto all = walkTag(w, tag);
        if (w.findAllWithTag(tag) != all) return std::string("findAllWithTag ") + tag + " differs from a walk";
        if (w.findWithTag(tag) != (all.empty() ? nullptr : all.front()))
            return std::string("findWithTag ") + tag + " differs from a walk";
    }
    return {};
}

// Checks the look-ups from inside its own callbacks, where the scene is half changed.
struct Probe : Component {
    std::vector<std::string>* seen = nullptr;
    void note(const char* when) {
        // Callbacks that run before seen has been set are passed over.
        if (!seen) return;
        if (std::string m = mismatch(world()); !m.empty()) seen->push_back(std::string(when) + ": " + m);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// The tree is a with a1 and a2, b with b1 and b11 below it, and c, inactive, with c1. At the start
// a walk for "Torch" gives a, a1, b1 and leaves out c and c1. The template tmpl has a child,
// inner, so its copies bring a subtree along.
struct Scene {
    World& w;
    std::vector<std::string>& seen;  // outlives the world, whose teardown still reports
    GameObject *a, *a1, *a2, *b, *b1, *b11, *c, *c1, *tmpl;

    Scene(World& world, std::vector<std::string>& s) : w(world), seen(s) {
        // A new Scene is built for each case while the registry is a single instance, so these
        // names are added again each time.
        Registry::instance().add<Lamp>("IndexTestLamp");
        Registry::instance().add<Flame>("IndexTestFlame");
        Registry::instance().add<Guard>("IndexTestGuard");
        Registry::instance().add<Probe>("IndexTestProbe");
        a = &make("a", nullptr, "Torch");
        a1 = &make("a1", a, "Torch");
        a2 = &make("a2", a, "Watch");
        b = &make("b", nullptr, "Watch");
        b1 = &make("b1", b, "Torch");
        b11 = &make("b11", b1, "Untagged");
        c = &make("c", nullptr, "Torch");
        c1 = &make("c1", c, "Torch");
        // Switched off before c1 gets its components, so they are added to an object that is
        // already inactive.
        c->setActive(false);
        a->addComponent<Flame>();
        a1->addComponent<Lamp>();
        a1->addComponent<Guard>();
        // Together with the Lamp above, this puts a base and a derived component on one object.
        a1->addComponent<Flame>();
        b1->addComponent<Guard>();
        b11->addComponent<Lamp>();
        c1->addComponent<Flame>();
        // One probe in each of the three trees, so callbacks come from different places in the
        // scene.
        for (GameObject* o : {a2, b11, c1}) o->addComponent<Probe>().seen = &seen;

        tmpl = &w.createTemplate("tmpl");
        tmpl->setTag("Torch");
        tmpl->addComponent<Flame>();
        GameObject& inner = w.createObject("inner", tmpl);
        inner.setTag("Watch");
        inner.addComponent<Guard>();
        inner.addComponent<Probe>().seen = &seen;
    }
    // A null parent makes a root. The tag is set after creation, so it goes through setTag like a
    // later retag.
    GameObject& make(const char* name, GameObject* parent, const char* tag) {
        GameObject& o = w.createObject(name, parent);
        o.setTag(tag);
        return o;
    }
};

// run makes the change; the test itself compares before and after it.
struct Case {
    const char* name;
    std::function<void(Scene&)> run;
};

const Case kCases[] = {
    {"nothing changed", [](Scene&) {}},
    {"disable and enable components",
     [](Scene& s) {
         s.a1->getComponent<Lamp>()->setEnabled(false);
         s.b1->getComponent<Guard>()->setEnabled(false);
         s.b1->getComponent<Guard>()->setEnabled(true);
     }},
    {"deactivate a parent", [](Scene& s) { s.a->setActive(false); }},
    {"deactivate and reactivate: the order stays the scene's",
     [](Scene& s) {
         // b stays active throughout while a2 leaves and returns. The walk for "Watch" must again
         // give a2 before b, which an index that appends on activation would get wrong.
         s.a->setActive(false);
         s.b1->setActive(false);
         s.a->setActive(true);
         s.b1->setActive(true);
     }},
    {"activate an inactive parent", [](Scene& s) { s.c->setActive(true); }},
    {"deactivate a child then its parent, reactivate the parent",
     [](Scene& s) {
         s.a1->setActive(false);
         s.a->setActive(false);
         s.a->setActive(true);
     }},
    {"destroy an object with children", [](Scene& s) { s.w.destroy(*s.b1); }},
    {"destroy a root, then step the frame",
     [](Scene& s) {
         s.w.destroy(*s.a);
         // Carries out the destruction before the first comparison; without a step, as in the case
         // above, the object is only marked as being destroyed.
         s.w.step(0.016f);
     }},
    {"destroy components",
     [](Scene& s) {
         s.w.destroy(*s.a1->getComponent<Flame>());
         s.w.destroy(*s.b1->getComponent<Guard>());
         s.w.step(0.016f);
     }},
    {"add components to active and inactive objects",
     [](Scene& s) {
         s.b->addComponent<Lamp>();
         s.a->addComponent<Guard>();
         // Added while c1 is inactive, so it may be found only once c is activated on the next
         // line.
         s.c1->addComponent<Lamp>();
         s.c->setActive(true);
     }},
    {"a child made under an object being destroyed",
     [](Scene& s) {
         s.w.destroy(*s.b);
         // s.b is still a valid parent because destruction waits for the frame. The walk stops at
         // b, so the new Lamp must not be found.
         s.w.createObject("late", s.b).addComponent<Lamp>();
     }},
    {"retag active and inactive objects",
     [](Scene& s) {
         s.a1->setTag("Moved");
         // Retagged while inactive: after c is activated, "Moved" must give both a1 and c1.
         s.c1->setTag("Moved");
         s.b->setTag("Torch");
         s.c->setActive(true);
     }},
    {"reparent under inactive, active and no parent",
     [](Scene& s) {
         // Leaves a below b, with a2 and b11 under a. b1 becomes a root, and a1 is hidden under
         // the inactive c.
         s.a1->setParent(s.c);
         s.b11->setParent(s.a);
         s.b1->setParent(nullptr);
         s.a->setParent(s.b);
     }},
    {"template copies as roots, under active and under inactive parents",
     [](Scene& s) {
         s.w.instantiate(*s.tmpl, {1, 2, 0}, 0);
         s.w.instantiate(*s.tmpl, {0, 0, 0}, 0, s.a);
         // The parent is inactive, so this copy must stay out of every look-up.
         s.w.instantiate(*s.tmpl, {0, 0, 0}, 0, s.c);
         s.w.instantiate(*s.a, {0, 0, 0}, 0);  // a scene object copied like a template
     }},
    {"a copy destroyed in the frame it was made",
     [](Scene& s) {
         // Destroyed before it has seen a single frame.
         s.w.destroy(s.w.instantiate(*s.tmpl, {0, 0, 0}, 0));
         s.w.step(0.016f);
     }},
    {"scene loads keep what is kept alive",
     [](Scene& s) {
         s.w.scenes().setBuildList({"One", "Two"});
         // The source captures the Scene by reference and copies its template on each load of
         // "One", so both must outlast the loads.
         s.w.scenes().setSource([&s](World& w, const SceneInfo& info) {
             if (info.name == "Two") return false;  // a broken scene: the running one stays
             GameObject& root = w.createObject("loaded");
             root.setTag("Torch");
             root.addComponent<Flame>();
             w.instantiate(*s.tmpl, {0, 0, 0}, 0, &root);
             return true;
         });
         // b11 is a child deep in the tree, not a root, and must still be found after the scene
         // around it is replaced.
         s.w.keepAlive(*s.b11);
         s.w.loadSceneNow(*s.w.scenes().lookup("One"));
         s.w.loadSceneNow(*s.w.scenes().lookup("Two"));
         s.w.scenes().load("One");
         s.w.step(0.016f);
     }},
};

TEST(Index, LookupsReturnWhatAWalkWouldThroughEveryChange) {
    for (const Case& k : kCases) {
        std::vector<std::string> seen;
        World w;
        Scene s(w, seen);
        // Ends the whole test if the starting scene already disagrees, so later failures can be
        // put down to the case's change.
        ASSERT_EQ(mismatch(w), "") << "before: " << k.name;
        k.run(s);
        // Compared once right after the change, with destructions possibly pending, and once more
        // after a frame has carried them out.
        EXPECT_EQ(mismatch(w), "") << k.name;
        w.step(0.016f);
        EXPECT_EQ(mismatch(w), "") << k.name << ", a frame later";
        EXPECT_EQ(seen, std::vector<std::string>{}) << k.name << ": seen from callbacks";
    }
}

}  // namespace
}  // namespace tl::test
