#pragma once
// A fresh folder of a test's own under the system's temporary directory (TMPDIR), made with a
// unique name and removed with its contents at the end: suites running side by side on one
// machine never share a folder, nor meet what an earlier run left.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tl::test {

/// Makes a new, empty folder with a name no other has ("tomblight-WHAT-" and six letters) and
/// returns its path; removing it is the caller's.
inline std::string makeFreshFolder(const std::string& what) {
    std::string name = (std::filesystem::temp_directory_path() / ("tomblight-" + what + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder like " + name);
    return name;
}

/// A fresh folder that goes with its contents when this object goes.
struct TempDir {
    std::string path;

    explicit TempDir(const std::string& what = "test") : path(makeFreshFolder(what)) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// A path inside the folder.
    std::string file(const std::string& name) const { return path + "/" + name; }
};

}  // namespace tl::test
