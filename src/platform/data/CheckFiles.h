#pragma once
// `tomblight --check [FILES...]`: validates scenes, templates and build lists headless, with the
// same loader the game uses, and reports every error of every file.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/data/DataError.h"

namespace tl {

struct CheckResult {
    DataErrors errors;
    std::size_t files = 0;
};

/// Checks the given files and folders (every .json below a folder), or with none every .json
/// under the assets folder's scenes/ and templates/ except test/ folders (data of the engine's own tests, which uses
/// test-only components). Each file is told apart by its top-level key: "objects" a scene,
/// "object" a template, "scenes" a build list. Register every component type and asset
/// loader first. Nothing is kept and no callback runs.
CheckResult checkFiles(const std::vector<std::string>& paths = {});

/// For the app's --check: prints every error, then a summary line, to out. Returns the exit
/// code: 0 when every file is clean, 1 otherwise. setupErrors, found while setting up what the
/// files are read with (a shared table), come first and count as well.
int runCheck(const std::vector<std::string>& paths, std::FILE* out, DataErrors setupErrors = {});

}  // namespace tl
