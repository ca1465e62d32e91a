#pragma once
// A test component that writes every callback it hears into a shared journal.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl::test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    /// Lines that start with prefix, in order.
    std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;
    Ref<GameObject> other;  // a reference field, for template copies

    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void onDestroy() override { log("destroy"); }
    void Ping() { log("Ping"); }
    void PingWith(int v) { log("Ping " + std::to_string(v)); }

    static void describe(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label);
        t.field("other", &Recorder::other);
        t.op("Ping", &Recorder::Ping);
        t.op("PingWith", &Recorder::PingWith);
    }

private:
    void log(const std::string& what) {
        if (journal) journal->add(what + " " + (label.empty() ? gameObject().name() : label));
    }
};

/// Makes an object with a Recorder; the journal and label are set before the creation callback.
inline Recorder& recorded(World& w, Journal& j, const std::string& name, GameObject* parent = nullptr) {
    World::Batch batch(w);
    GameObject& o = w.createObject(name, parent);
    auto& r = o.addComponent<Recorder>();
    r.journal = &j;
    return r;
}

}  // namespace tl::test
