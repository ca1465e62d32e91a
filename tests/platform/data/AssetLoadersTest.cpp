// Asset loaders by kind: cached per path, errors passed on, paths kept inside the assets folder.
#include <gtest/gtest.h>

#include "TestTypes.h"

namespace tl::test {
namespace {

// Loads assets through the shared AssetLoaders by kind and path, and uses the counts in
// assetLoads() to tell a cached answer from a real call to the loader. Successes are kept per path
// until the cache is cleared or the loader is replaced; failures are not kept. Registering the
// test loader again before each test therefore also drops assets cached by an earlier one.
class AssetLoadersTest : public ::testing::Test {
protected:
    void SetUp() override { registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets"); }
    AssetLoaders& loaders = AssetLoaders::instance();
};

TEST_F(AssetLoadersTest, LoadsOncePerPathAndSharesTheAsset) {
    AssetResult a = loaders.load("testasset", "ok/a");
    AssetResult again = loaders.load("testasset", "ok/a");
    ASSERT_TRUE(a.asset);
    EXPECT_EQ(a.asset.get(), again.asset.get());
    EXPECT_EQ(static_cast<const TestAsset*>(a.asset.get())->path, "ok/a");
    EXPECT_EQ(assetLoads()["ok/a"], 1);
    loaders.clearCache();
    loaders.load("testasset", "ok/a");
    EXPECT_EQ(assetLoads()["ok/a"], 2);
}

TEST_F(AssetLoadersTest, FailuresSayWhyAndAreTriedAgain) {
    AssetResult r = loaders.load("testasset", "gone");
    EXPECT_FALSE(r.asset);
    EXPECT_EQ(r.error, "no test asset there");
    loaders.load("testasset", "gone");
    EXPECT_EQ(assetLoads()["gone"], 2) << "the file may have been fixed meanwhile";
    // Only the start of the message is compared, since the list of known kinds depends on what is
    // registered.
    EXPECT_NE(loaders.load("music", "x").error.find("no loader for music assets is registered (known kinds: "),
              std::string::npos);
}

TEST_F(AssetLoadersTest, PathsStayInsideTheAssetsFolder) {
    // Covers an absolute path, a climb out at once, a climb that first enters a folder and still
    // ends one level above, and an empty path.
    for (const char* bad : {"/etc/passwd", "../x", "ok/../../x", ""}) {
        AssetResult r = loaders.load("testasset", bad);
        EXPECT_FALSE(r.asset) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
        EXPECT_EQ(assetLoads().count(bad), 0u) << "the loader never sees " << bad;
    }
    // An empty result means the path is accepted, here with a part after "#".
    EXPECT_EQ(checkDataPath("sprites/hud#heart"), "");
}

TEST_F(AssetLoadersTest, ReplacingALoaderForgetsWhatTheOldOneLoaded) {
    auto before = loaders.load("testasset", "ok/a").asset;  // held, so its address cannot be reused
    registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets");
    EXPECT_NE(loaders.load("testasset", "ok/a").asset, before);
}

}  // namespace
}  // namespace tl::test
