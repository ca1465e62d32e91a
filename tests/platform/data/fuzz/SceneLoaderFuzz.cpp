// libFuzzer target for the scene loader: any bytes given as a scene, template or build list must
// end in a scene or in errors, never in a crash, a hang or a leak. Built and run by
// scripts/fuzz-scene-loader, not by CMake or CI.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TestTypes.h"
#include "platform/core/Log.h"
#include "platform/data/BuildList.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tl::setLogSink([](tl::LogLevel, std::string_view) {});
    tl::test::registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tl::World world;
    for (const tl::DataError& e : tl::loadSceneText(world, text, "fuzz.json")) (void)e.text();
    world.step(1.0f / 60);  // a kept scene runs its callbacks and a frame; a discarded one is freed
    (void)tl::checkTemplateText(world, text, "fuzz-template.json");
    tl::DataErrors errors;
    (void)tl::parseBuildList(text, "fuzz-build.json", errors);
    return 0;
}
