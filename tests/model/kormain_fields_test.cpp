#include <clocale>
#include <string>
#include <vector>

#include "model/kormain.h"
#include "support/krtest.h"

namespace {
// One step of a walk along a line: which call, and what it must give.
struct Step {
    char kind;         // 's' GETS, 'v' GETV, 'f' GETF, 'g' GETFS
    std::string text;  // for GETS
    double number;     // for the others
};
}  // namespace

TEST(FieldTokenizer, WalksAlongLines) {
    struct Case {
        std::string line;
        std::vector<Step> steps;
    };
    const std::string far = std::string(299, 'x') + ",7";
    const std::vector<Case> cases = {
        {"12,abc,,7", {{'v', "", 12}, {'s', "abc", 0}, {'s', "", 0}, {'v', "", 7}, {'v', "", 0}}},
        {"12 ,5", {{'v', "", 0}, {'v', "", 5}}},                 // a trailing blank spoils a number
        {"   name  ,x", {{'s', "name  ", 0}, {'s', "x", 0}}},    // only leading blanks go
        {far, {{'s', std::string(299, 'x'), 0}, {'v', "", 7}}},  // cut at the first comma, however far
        {"1.5e2,1,5", {{'f', "", 150}, {'f', "", 1}, {'f', "", 5}}},
        {"-1,2147483648,-2147483648,+5", {{'v', "", -1}, {'v', "", 0}, {'v', "", -2147483648.0}, {'v', "", 5}}},
        {"$1F,-$10,$FFFFFFFF,$7FFFFFFF,$",
         {{'v', "", 31}, {'v', "", -16}, {'v', "", 0}, {'v', "", 2147483647}, {'v', "", 0}}},
        {"  42, 0.25,1e,.5,5.,-.5e-1",
         {{'v', "", 42}, {'f', "", 0.25}, {'f', "", 0}, {'f', "", 0.5}, {'f', "", 5}, {'f', "", -0.05}}},
        {"inf,nan,1e400,0x10,1,5",
         {{'f', "", 0}, {'f', "", 0}, {'f', "", 0}, {'v', "", 0}, {'g', "", 1}, {'v', "", 5}}},
        {"0.1", {{'g', "", static_cast<float>(0.1)}}},
        {"", {{'s', "", 0}, {'v', "", 0}, {'f', "", 0}}},
    };
    for (const Case& c : cases) {
        std::string rest = c.line;
        for (size_t k = 0; k < c.steps.size(); k++) {
            const Step& s = c.steps[k];
            SCOPED_TRACE(c.line + " step " + std::to_string(k));
            if (s.kind == 's') {
                std::string got = "?";
                GETS(rest, got);
                EXPECT_EQ(got, s.text);
            } else if (s.kind == 'v') {
                int32_t got = 99;
                GETV(rest, got);
                EXPECT_EQ(got, static_cast<int32_t>(s.number));
            } else if (s.kind == 'f') {
                double got = 99;
                GETF(rest, got);
                EXPECT_DOUBLE_EQ(got, s.number);
            } else {
                float got = 99;
                GETFS(rest, got);
                EXPECT_EQ(got, static_cast<float>(s.number));
            }
        }
    }
}

TEST(FieldTokenizer, WordsTakeEveryBitPattern) {
    // Any 32-bit integer as its bits, or an unsigned decimal written the way integers are.
    const std::vector<std::pair<std::string, uint32_t>> good = {
        {"0", 0u},
        {"-1", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"2147483648", 0x80000000u},
        {"4294967295", 0xFFFFFFFFu},
        {"+3000000000", 3000000000u},
        {" \t3000000000", 3000000000u},
        {"004294967295", 0xFFFFFFFFu},
        {"$10", 16u},
    };
    for (const auto& [text, word] : good) {
        uint32_t got = 7;
        EXPECT_TRUE(parse_uint32(text, got)) << text;
        EXPECT_EQ(got, word) << text;
    }
    for (const char* text : {"", "+", "4294967296", "-2147483649", "-3000000000", "$FFFFFFFF", "12 ", "1.0", "x"}) {
        uint32_t got = 7;
        EXPECT_FALSE(parse_uint32(text, got)) << text;
        EXPECT_EQ(got, 7u) << text;
    }
}

TEST(FieldTokenizer, NumbersIgnoreTheUsersLocale) {
    // A locale with a decimal comma must not change what a data file means.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE")) {
        GTEST_SKIP() << "no German locale installed";
    }
    std::string line = "0.5,2.25";
    double a = 0, b = 0;
    GETF(line, a);
    GETF(line, b);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 2.25);
    EXPECT_EQ(format_fixed(1.0, 3), "1.000");
    std::setlocale(LC_ALL, "C");
}
