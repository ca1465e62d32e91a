// Built meshes kept on disk: a second world on the same folder reads the mesh the first built,
// the same mesh; a damaged file is built anew and replaced; other inputs are another mesh.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "NavFixture.h"
#include "TempDir.h"

namespace tl::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files(const std::string& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh world (a fresh start) with its mesh of rows, cached in folder: its polygons and path.
struct Built {
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Vec3> path;
};
Built buildWith(const std::string& folder, const std::vector<std::string>& rows, float radius = kRadius) {
    registerNavTypes();
    World world;
    auto& nav = world.system<NavigationSystem>();
    nav.setCacheFolder(folder);
    std::string error;
    auto grid = NavGrid::fromRows(rows, ".", error);
    EXPECT_TRUE(grid && nav.build(*grid, radius)) << error << nav.lastError();
    return {nav.debugData().polygons, nav.findPath(kInsideL, kBeyondL).points};
}

TEST(NavMeshCache, ASecondStartReadsTheSameMeshTheFirstBuilt) {
    TempDir dir("nav-cache");
    const std::string folder = dir.file("navmesh");
    const Built first = buildWith(folder, kLWall);
    ASSERT_EQ(files(folder).size(), 1u);  // and no temporary file beside it
    const auto written = fs::last_write_time(files(folder).front());

    const Built second = buildWith(folder, kLWall);
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_EQ(second.path, first.path);
    EXPECT_FALSE(second.path.empty());
    EXPECT_EQ(fs::last_write_time(files(folder).front()), written) << "read, not built and written again";

    buildWith(folder, kLWall, 0.25f);  // another radius is another mesh
    EXPECT_EQ(files(folder).size(), 2u);
}

TEST(NavMeshCache, ADamagedFileIsBuiltAnewAndReplaced) {
    TempDir dir("nav-cache");
    const std::string folder = dir.file("navmesh");
    const Built first = buildWith(folder, kLWall);
    const fs::path file = files(folder).front();
    const std::string good = contents(file);
    for (std::size_t keep : {std::size_t{0}, std::size_t{20}, good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(keep);
        fs::resize_file(file, keep);
        const Built again = buildWith(folder, kLWall);
        EXPECT_EQ(again.polygons, first.polygons);
        EXPECT_EQ(again.path, first.path);
        EXPECT_EQ(contents(file), good);
    }
    // Bytes changed past the header: the checksum tells.
    std::string bad = good;
    bad[good.size() - 5] = static_cast<char>(bad[good.size() - 5] ^ 0x40);
    std::ofstream(file, std::ios::binary) << bad;
    EXPECT_EQ(buildWith(folder, kLWall).polygons, first.polygons);
    EXPECT_EQ(contents(file), good);
}

}  // namespace
}  // namespace tl::test
