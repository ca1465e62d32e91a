/*
 * Sets up a complete small world in the constructor, so a test only has to add zones and then
 * drive it frame by frame. Contact between the player and a zone's box starts a dialogue. The
 * overlay's button then passes each advance, from key, controller or pointer, to the manager, and
 * tests read the outcome through small query methods. Zones are added after construction, because
 * each one is handed the panel built there. The raw pointers are borrowed from objects the world
 * owns.
 */
#pragma once
// A level built in code around the dialogue: the player (kinematic, circle collider, keyboard
// movement, footsteps, the lantern flash and its HUD button), the HUD canvas tagged "Canvas",
// the dialogue canvas with its modal overlay (the advance control), panel, label and map button,
// the manager on the object tagged "DialogueTrigger" with ten arrows, game data for the language,
// and dialogue zones along the x axis. The game's own input bindings and systems.
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialogueTrigger.h"
#include "dialogue/DialogueTypes.h"
#include "dialogue/TutorialArrows.h"
#include "level/LevelFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/RecordingGraphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Flash.h"
#include "player/PlayerMovement.h"
#include "player/TapAhead.h"
#include "progress/DataManager.h"

namespace tl::test {

class DialogueTest : public LevelTest {
protected:
    RecordingGraphics graphics{PixelSize{1920, 1080}};  // outlives the world, which draws through it

    // The order follows the pointers: makeHud hangs the flash and its area on the player, and
    // makeDialogueCanvas hands the manager the mapButton that makeHud made. Swapping the two would
    // give the manager a null button.
    DialogueTest() {
        registerDialogueTypes();
        app::createSystems(world);
        world.system<RenderSystem>().setGraphics(graphics);
        GameObject& data = world.createObject("GameData");
        data.setTag("DataManager");
        dataManager = &data.addComponent<DataManager>();
        makePlayer({0, 0});
        auto& move = player->addComponent<PlayerMovement>();
        // Without the joystick the player follows the input axes, which a test can set directly.
        move.joystick = false;
        move.speed = 3;
        footsteps = &player->addComponent<AudioSource>();
        move.playerClips = {silence("steps")};
        footsteps->setLoop(true);
        player->addComponent<TapAhead>();
        makeHud();
        makeDialogueCanvas();
    }

    /// A zone at x (a 1 x 4 trigger box) with English and Spanish sentences.
    DialogueTrigger& zone(const std::string& name, float x, std::vector<std::string> en, std::vector<std::string> es = {}) {
        // The box is 1 wide and centred on x, so a zone at 3 covers 2.5 to 3.5 and one at 6 covers
        // 5.5 to 6.5. Zones three units apart never overlap.
        GameObject& z = world.createObject(name);
        z.setPosition({x, 0, 0});
        auto& box = z.addComponent<BoxCollider>();
        box.size = {1, 4};
        box.isTrigger = true;
        auto& d = z.addComponent<Dialogue>();
        d.sentences = std::move(en);
        d.sentencesEs = std::move(es);
        auto& t = z.addComponent<DialogueTrigger>();
        t.dialoguePanel = panel;
        return t;
    }

    // Arrives within one frame instead of at walking speed. That same step reports the contact, so
    // a zone that opens at once is already open on return.
    void walkTo(float x) {
        moveTo(*player, {x, 0});
        world.step(kFrame);
    }
    // The key stays down for exactly one step; its release is left for the next step to see.
    void press(const char* key) {
        auto& in = world.system<InputSystem>();
        in.keyDown(key);
        world.step(kFrame);
        in.keyUp(key);
    }
    /// A press and release of the mouse on a screen point (pixels, y down).
    void tapScreen(Vec2 at) {
        // Both events are queued before the step, so a single frame has to handle the whole tap.
        auto& in = world.system<InputSystem>();
        in.pointerDown(0, at);
        in.pointerUp(0, at);
        world.step(kFrame);
    }
    std::string shown() const { return manager->shownSentence(); }
    bool open() const { return manager->dialogueActive; }
    bool hudInteractable() const { return hud->getComponent<ui::CanvasGroup>()->interactable; }

    DataManager* dataManager = nullptr;
    AudioSource* footsteps = nullptr;
    GameObject* hud = nullptr;
    ui::Button* flashButton = nullptr;
    Flash* flash = nullptr;
    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
    DialogueManager* manager = nullptr;
    ui::Button* mapButton = nullptr;

private:
    // Equal anchors pin the rect to one point of its parent, and size is then its extent, as with
    // the 1400 x 300 panel. Anchors {0, 0} and {1, 1} with the default zero size fill the parent,
    // as the overlay does.
    GameObject& rect(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position = {},
                     Vec2 size = {}) {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<ui::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    void makeHud() {
        hud = &world.createObject("Canvas");
        hud->setTag("Canvas");
        hud->addComponent<ui::Canvas>();
        hud->addComponent<ui::CanvasGroup>();
        GameObject& area = world.createObject("FlashArea", player);
        area.setTag("Flash");
        auto& poly = area.addComponent<PolygonCollider>();
        // A strip reaching 3 units along the player's local x axis and 1 to either side; as a
        // child of the player it turns with the player.
        poly.points = {{0, -1}, {3, -1}, {3, 1}, {0, 1}};
        poly.isTrigger = true;
        flash = &player->addComponent<Flash>();
        flash->flashCol = &poly;
        GameObject& b = rect("FlashButton", *hud, {1, 0}, {1, 0}, {-150, 150}, {200, 200});
        b.addComponent<ui::Image>();
        flashButton = &b.addComponent<ui::Button>();
        flashButton->inputAction = "Flash";
        // Key and tap share this one route: both click the button, which finds Flash and FlashBut
        // on the player by name. A rename there has to be matched here.
        flashButton->onClick.push_back(Binding{Ref<GameObject>(player), "Flash", "FlashBut", {}, false});
        GameObject& map = rect("MapButton", *hud, {0, 1}, {0, 1}, {150, -150}, {200, 200});
        map.addComponent<ui::Image>();
        mapButton = &map.addComponent<ui::Button>();
    }

    void makeDialogueCanvas() {
        GameObject& c = world.createObject("DialogueCanvas");
        // Sorted above the HUD canvas, so a tap on a spot where both have a button goes to the
        // overlay.
        c.addComponent<ui::Canvas>().sortingOrder = 10;
        overlay = &rect("BlockTouch", c, {0, 0}, {1, 1});
        overlay->addComponent<ui::CanvasGroup>().modal = true;
        overlay->addComponent<ui::Image>().color = {0, 0, 0, 0.3f};
        auto& next = overlay->addComponent<ui::Button>();
        next.inputAction = "Continue";
        panel = &rect("Panel", *overlay, {0.5f, 0}, {0.5f, 0}, {0, 200}, {1400, 300});
        auto& text = rect("Text", *panel, {0, 0}, {1, 1}).addComponent<ui::Text>();
        overlay->setActive(false);
        panel->setActive(false);

        GameObject& m = world.createObject("Dialogue");
        m.setTag("DialogueTrigger");
        manager = &m.addComponent<DialogueManager>();
        manager->dialogueText = &text;
        manager->dialoguePanel = panel;
        manager->blockTouch = overlay;
        manager->mapButton = mapButton;
        // Ten are needed because the first dialogue's hint lights indices 8 and 9.
        for (int i = 0; i < 10; ++i) {
            GameObject& arrow = world.createObject("Arrow" + std::to_string(i));
            arrow.setActive(false);
            manager->arrows.emplace_back(&arrow);
        }
        // The only route by which the fixture advances a dialogue: the Continue action and a tap
        // on the overlay both end in this call.
        next.onClick.push_back(Binding{Ref<GameObject>(&m), "DialogueManager", "DisplayNextSentence", {}, false});
    }
};

}  // namespace tl::test
