// The cloud text: its fields for any number of levels, the example text both ways, decimal
// numbers that read back as written, and texts that are not cloud texts refused whole.
#include <gtest/gtest.h>

#include <limits>

#include "ProgressFixture.h"
#include "progress/CloudText.h"

namespace tl::test {
namespace {

// Keeps empty pieces, also the one after a final separator: "4|1|1|" gives four pieces, the last
// of them empty. An empty text gives one empty piece.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> pieces{""};
    for (char c : text) {
        if (c == '|') pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

TEST(CloudText, ARecordOfNLevelsHas3Plus3NFieldsEachEndedByTheSeparator) {
    for (std::size_t n : {0u, 1u, 2u, 11u}) {
        SCOPED_TRACE(n);
        const std::string text = CloudText::write(sampleRecord(n, 7));
        const std::vector<std::string> pieces = split(text);
        // The extra 1 is the empty piece behind the last separator: two levels make 9 fields and
        // so 10 pieces.
        ASSERT_EQ(pieces.size(), 3 + 3 * n + 1);
        EXPECT_EQ(pieces.back(), "") << "the text ends with \"|\"";
        // Stops before the last piece, which has to be empty.
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_FALSE(pieces[i].empty()) << i;
        std::string why;
        EXPECT_EQ(CloudText::read(text, why), sampleRecord(n, 7)) << why;
    }
}

TEST(CloudText, TheExampleOfTwoLevels) {
    // Levels are written by kind, not one after the other: total 4, volumes 1 and 1, then stars 3
    // 1, minutes 1 2 and seconds 25 3.
    const PlayerData d{4, {3, 1}, {1, 2}, {25, 3}, 1, 1};
    EXPECT_EQ(CloudText::write(d), "4|1|1|3|1|1|2|25|3|");
    std::string why;
    EXPECT_EQ(CloudText::read("4|1|1|3|1|1|2|25|3|", why), d) << why;
}

// Plain decimals only (no 1e-05), and every float comes back as the very same float.
TEST(CloudText, DecimalNumbersArePlainAndReadBackExactly) {
    struct Case {
        float value;
        const char* written;
    };
    // 59.999996 is the largest float below 60, so writing fewer digits would turn it into 60, a
    // seconds value out of range.
    for (Case c : {Case{0.75f, "0.75"}, Case{1, "1"}, Case{0, "0"}, Case{0.1f, "0.1"}, Case{1e-5f, "0.00001"},
                   Case{59.999996f, "59.999996"}, Case{-0.5f, "-0.5"}}) {
        SCOPED_TRACE(c.written);
        // With no levels the text is just three fields, and the value under test is the middle
        // one.
        PlayerData d{0, {}, {}, {}, c.value, 1};
        const std::string text = CloudText::write(d);
        EXPECT_EQ(text, "0|" + std::string(c.written) + "|1|");
        std::string why;
        auto back = CloudText::read(text, why);
        ASSERT_TRUE(back) << why;
        // Compares without a tolerance on purpose, since the text must give back the identical
        // float.
        EXPECT_EQ(back->music, c.value);
    }
}

TEST(CloudText, ATextThatIsNotACloudTextIsRefusedSayingWhatIsWrongWhere) {
    struct Case {
        std::string text, why;
    };
    // The number of fields must be 3 + 3n, so 2 and 4 are refused before a field is looked at.
    // Number fields are strict: no plus sign, no leading space, nothing after the digits, no value
    // too large for an int. Bytes that cannot be printed are quoted as question marks, and long
    // fields are cut short.
    const std::vector<Case> cases = {
        {"", "it is empty"},
        {"4|1|1", "it does not end with \"|\""},
        {"4|1|", "it has 2 fields"},
        {"4|1|1|3|", "it has 4 fields"},
        {"|1|1|", "field 0 (total stars) is empty, not a whole number"},
        {"four|1|1|", "field 0 (total stars) is \"four\", not a whole number"},
        {"4|1|loud|", "field 2 (sound volume) is \"loud\", not a decimal number"},
        {"4|1|1|3|1.5|25|", "field 4 (minutes of level 0) is \"1.5\", not a whole number"},
        {"4|1|1|3|1|25s|", "field 5 (seconds of level 0) is \"25s\", not a decimal number"},
        {"+4|1|1|", "field 0 (total stars) is \"+4\""},
        {"4| 1|1|", "field 1 (music volume) is \" 1\""},
        {"99999999999|1|1|", "field 0 (total stars) is \"99999999999\""},
        {"4|1|1|3|\x01\xff|25|", "field 4 (minutes of level 0) is \"??\""},
        {"<html>" + std::string(5000, 'x') + "|1|1|", "is \"<html>xxxxxxxxxxxxxxxxxx...\""},
    };
    for (const Case& c : cases) {
        // Cuts the text, or the last case would put 5000 characters into every failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string why;
        EXPECT_FALSE(CloudText::read(c.text, why));
        // Looks for a part only, as some of the expected texts are just the beginning or the end
        // of the message.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace tl::test
