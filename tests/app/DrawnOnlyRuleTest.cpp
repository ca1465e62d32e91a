// The validator refuses a drawn-only animator whose controller does more than change how things
// look, naming the file, the object and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "app/GameSetup.h"
#include "platform/core/World.h"
#include "platform/data/CheckFiles.h"

namespace tl::test {
namespace {

// Writes a scene with three drawn-only animators and expects the validator to refuse two of them.
// Torch passes, Door fails because its controller has a parameter, and Arrow fails because its
// controller moves the object. Types, systems and asset loaders are set up before the check.
TEST(DrawnOnlyRule, NamesTheFileObjectAndFieldOfAnAnimatorThatMayNotWaitForADraw) {
    World world;
    app::registerAllTypes();
    app::createSystems(world);
    app::installAssetLoaders(world, TOMBLIGHT_SOURCE_DIR "/assets");
    TempDir dir("drawn-only");
    const std::string file = dir.path + "/crypt.json";
    std::ofstream(file) << R"({ "objects": [ { "name": "Crypt", "children": [
        { "name": "Torch", "components": { "SpriteRenderer": {}, "PointLight": {},
            "Animator": { "controller": "anim/wall_torch.json", "drawnOnly": true } } },
        { "name": "Door", "components": { "SpriteRenderer": {}, "BoxCollider": {}, "LightOccluder": {},
            "Animator": { "controller": "anim/door_h.json", "drawnOnly": true } } },
        { "name": "Arrow", "components": { "SpriteRenderer": {},
            "Animator": { "controller": "anim/tutorial_arrow.json", "drawnOnly": true } } } ] } ] })";
    const DataErrors errors = checkFiles({file}).errors;
    // Stops the test on any other count, since the loop below indexes both entries.
    ASSERT_EQ(errors.size(), 2u);
    // Listed in the order the objects stand in the scene, because errors are matched by position.
    const struct {
        const char *path, *message;
    } expected[] = {
        {"Crypt/Door", "has parameter \"Open\""},
        {"Crypt/Arrow", "track (self): Transform.position: changes more than how things look"},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(errors[i].file, file);
        EXPECT_EQ(errors[i].path, expected[i].path);
        EXPECT_EQ(errors[i].field, "Animator.drawnOnly");
        // Only a part of the message is matched, so the words around it may change freely.
        EXPECT_NE(errors[i].message.find(expected[i].message), std::string::npos) << errors[i].text();
    }
}

}  // namespace
}  // namespace tl::test
