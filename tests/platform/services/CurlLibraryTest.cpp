// libcurl is opened the first time something needs it, not when the game starts: a start that
// makes no request never loads it, nor the thirty-odd libraries it brings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/services/HttpClient.h"

namespace tl::test {
namespace {

bool curlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

TEST(CurlLibraryDeathTest, OpensOnlyWhenAWebAddressIsFirstRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whatever ran before
    EXPECT_EXIT(
        {
            if (curlMapped()) std::exit(1);
            if (!HttpClient::refuseUrl("https://example.org/dav/").empty()) std::exit(2);
            std::exit(curlMapped() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tl::test
