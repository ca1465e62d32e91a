#pragma once
// A treasure chamber built in code: a TreasuresController tagged "TController" with its positions,
// the sarcophagus, empty sarcophagus, treasure and mummy templates, a closed exit, and the four
// messages (inactive). Positions stand 4 units apart along x at height z = 5, each turned a little.
#include "LevelFixture.h"
#include "enemies/Enemy.h"
#include "level/Entrance.h"
#include "level/Treasure.h"
#include "level/TreasureBox.h"
#include "level/TreasurePos.h"
#include "level/TreasuresController.h"
#include "platform/nav/NavAgent.h"
#include "progress/DataManager.h"

namespace tl::test {

/// Level data flags of one position.
struct Flags {
    bool emptySarc = false;
    bool mummy = false;
};

class ChamberTest : public LevelTest {
protected:
    static constexpr float kMummyRotation = 45;
    static constexpr float kMummySpeed = 2;

    /// A chamber over flags.size() positions (not started: the first step deals it).
    TreasuresController& makeChamber(const std::vector<Flags>& flags, bool tutorial = false) {
        GameObject& o = world.createObject("TController");
        o.setTag("TController");
        auto& c = o.addComponent<TreasuresController>();
        c.tutorial = tutorial;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            GameObject& p = world.createObject("Pos" + std::to_string(i));
            p.setPosition({4.0f * static_cast<float>(i), 1, 5});
            p.setRotation(10.0f * static_cast<float>(i));
            auto& pos = p.addComponent<TreasurePos>();
            pos.emptySarcSpawned = flags[i].emptySarc;
            pos.mummySpawned = flags[i].mummy;
            c.sarcophagusPos.push_back(&p);
        }
        GameObject& sarc = world.createTemplate("Sarcophagus");
        sarc.addComponent<TreasureBox>();
        world.createObject("TreasurePoint", &sarc).transform().position = {0, 0.5f, 0};
        c.sarcophagus.root = &sarc;
        c.emptySarc.root = &world.createTemplate("EmptySarc");
        Template* treasures[] = {&c.treasure1, &c.treasure2, &c.treasure3};
        for (int i = 0; i < 3; ++i) {
            GameObject& t = spriteTemplate("Treasure" + std::to_string(i + 1));
            t.addComponent<Treasure>().speed = 1000;
            treasures[i]->root = &t;
        }
        GameObject& mummy = world.createTemplate("Mummy");
        mummy.setTag("Mummy");
        mummy.setRotation(kMummyRotation);
        mummy.addComponent<NavAgent>().speed = kMummySpeed;
        mummy.addComponent<Enemy>().mummySound = {silence("attack"), silence("stun")};
        c.mummy.root = &mummy;

        GameObject& exit = world.createObject("Exit");
        exit.setPosition({-10, 0});
        auto& box = exit.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.setEnabled(false);
        exit.addComponent<Entrance>();
        c.entrance = &exit;
        c.mummyAppearsTextEn = &message("MummyEn");
        c.mummyAppearsTextSp = &message("MummySp");
        c.exitTextEn = &message("ExitEn");
        c.exitTextSp = &message("ExitSp");
        chamber = &c;
        return c;
    }

    /// Game data tagged "DataManager" with the language chosen.
    void makeGameData(bool spanish) {
        GameObject& o = world.createObject("GameData");
        o.setTag("DataManager");
        auto& d = o.addComponent<DataManager>();
        d.spanish = spanish;
        d.english = !spanish;
    }

    GameObject& message(const std::string& name) {
        GameObject& m = world.createObject(name);
        m.setActive(false);
        return m;
    }

    TreasurePos& pos(std::size_t i) const { return *chamber->sarcophagusPos[i]->getComponent<TreasurePos>(); }
    bool exitOpen() const { return chamber->entrance->getComponent<BoxCollider>()->enabled(); }

    /// The placed sarcophagus holding treasure n (1 to 3), or nullptr.
    GameObject* sarcophagusWith(int n) const {
        const Template& t = n == 1 ? chamber->treasure1 : n == 2 ? chamber->treasure2 : chamber->treasure3;
        for (GameObject* o : named("Sarcophagus"))
            if (o->getComponent<TreasureBox>()->treasure == t) return o;
        return nullptr;
    }
    /// Index of the position an object stands on (its place and turn), or -1.
    int positionOf(const GameObject& o) const {
        for (std::size_t i = 0; i < chamber->sarcophagusPos.size(); ++i) {
            const GameObject& p = *chamber->sarcophagusPos[i];
            if (p.position() == o.position() && p.rotation() == o.rotation()) return static_cast<int>(i);
        }
        return -1;
    }

    TreasuresController* chamber = nullptr;
};

}  // namespace tl::test
