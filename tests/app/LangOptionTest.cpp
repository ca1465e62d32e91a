// --lang picks the language of one run; anything but en or es is refused, naming the flag.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace tl::app {
namespace {

TEST(LangOption, TakesEnglishOrSpanishOnly) {
    EXPECT_EQ(parseCommandLine({"--lang", "es"}).options.lang, "es");
    EXPECT_EQ(parseCommandLine({"--lang", "en"}).options.lang, "en");
    EXPECT_EQ(parseCommandLine({}).options.lang, "");
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--lang"}, {"--lang", "fr"}, {"--lang", "ES"},
                                                {"--lang", "--headless"}}) {
        const std::string error = parseCommandLine(bad).error;
        EXPECT_NE(error.find("--lang"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tl::app
