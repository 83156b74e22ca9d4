/*
 * Checks the scrambling of text lines, which works in place on a string. Encoding leaves the line
 * one byte longer, with its key as the last byte, and decoding needs nothing but that string to
 * restore the text. The tests cover round trips with random and chosen keys, the escapes that keep
 * line breaks out of the result, a stored sample, bytes outside the range 1 to CRYPTW, and two
 * threads at once.
 */
#include "framework/mycrypto.h"

#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/krtest.h"

namespace {

// What a scrambled line must never hold: it is written as one text line.
bool holds_break(const std::string& S) { return S.find_first_of(std::string("\n\r\x1a\0", 4)) != std::string::npos; }

void expect_round_trip(const std::string& PLAIN) {
    std::string s = PLAIN;
    ENCODE_STRING(s);
    EXPECT_EQ(s.size(), PLAIN.size() + 1);
    EXPECT_FALSE(holds_break(s));
    // The key must be read before decoding, which takes it off the line. The cast keeps a byte
    // above 127 from turning negative where char is signed.
    unsigned char key = static_cast<unsigned char>(s.back());
    EXPECT_GE(key, CRYPTKEYLOW);
    EXPECT_LE(key, CRYPTKEYHIGH);
    DECODE_STRING(s);
    EXPECT_EQ(s, PLAIN);
}

}  // namespace

TEST(Scramble, EveryByteOneToWSurvives) {
    std::string all;
    for (int b = 1; b <= CRYPTW; b++) all += static_cast<char>(b);
    expect_round_trip(all);

    std::mt19937 gen(20240607);
    // Length 0 is included, so empty lines also go through the round trip.
    std::uniform_int_distribution<int> length(0, 300), byte(1, CRYPTW);
    for (int n = 0; n < 10000; n++) {
        std::string s(static_cast<size_t>(length(gen)), ' ');
        for (char& c : s) c = static_cast<char>(byte(gen));
        expect_round_trip(s);
        // The helper's EXPECT checks don't end the test, so this stops the loop at the first bad
        // line instead of reporting thousands.
        if (HasFailure()) break;
    }
}

TEST(Scramble, AnEmptyLineBecomesItsKey) {
    std::string s;
    ENCODE_STRING(s);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GE(static_cast<unsigned char>(s[0]), CRYPTKEYLOW);
    EXPECT_LE(static_cast<unsigned char>(s[0]), CRYPTKEYHIGH);
    DECODE_STRING(s);
    EXPECT_EQ(s, "");
    DECODE_STRING(s);  // an empty scrambled line stays empty
    EXPECT_EQ(s, "");
}

// With one key, the 252 one-byte lines give 252 different scrambled bytes, and the three that
// would be a line feed, a carriage return or 26 come out as the three escapes.
TEST(Scramble, ControlCodesAreEscapedForEveryKey) {
    for (int key = CRYPTKEYLOW; key <= CRYPTKEYHIGH; key++) {
        std::set<int> seen;
        for (int b = 1; b <= CRYPTW; b++) {
            std::string s(1, static_cast<char>(b));
            encode_string_key(s, static_cast<uint8_t>(key));
            ASSERT_EQ(s.size(), 2u);
            ASSERT_FALSE(holds_break(s)) << "key " << key << " byte " << b;
            // Taken before decoding overwrites it: s[0] is the scrambled byte and s[1] the key.
            seen.insert(static_cast<unsigned char>(s[0]));
            DECODE_STRING(s);
            ASSERT_EQ(s, std::string(1, static_cast<char>(b)));
        }
        // As many different results as inputs means no two bytes collide under this key, so
        // decoding is unambiguous.
        EXPECT_EQ(seen.size(), static_cast<size_t>(CRYPTW));
        EXPECT_TRUE(seen.count(CRYPTESC10) && seen.count(CRYPTESC13) && seen.count(CRYPTESC26)) << "key " << key;
    }
    // The same holds at later positions of a line.
    std::string prefix(40, 'q');
    std::set<int> seen;
    for (int b = 1; b <= CRYPTW; b++) {
        std::string s = prefix + static_cast<char>(b);
        // The key is fixed because results from different keys could coincide, and the count of
        // distinct bytes would then mean nothing.
        encode_string_key(s, 'Z');
        seen.insert(static_cast<unsigned char>(s[prefix.size()]));
        DECODE_STRING(s);
        EXPECT_EQ(s, prefix + static_cast<char>(b));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(CRYPTW));
}

// A round trip can't notice a change made alike to encoding and decoding; stored scrambled lines
// can.
TEST(Scramble, GoldenFixtureStillUnscrambles) {
    std::string dir = std::string(KR_SOURCE_DIR) + "/tests/fixtures/textfile/";
    std::vector<std::string> plain = split_lines(read_file(dir + "golden.txt"));
    std::string ctx = read_file(dir + "golden.ctx");
    std::vector<std::string> scrambled;
    size_t start = 0;
    // Splitting at CR LF is sound because a scrambled line holds neither byte. For "ab\r\ncd\r\n"
    // the breaks are found at 2 and 6, and start ends at 8, the size.
    for (size_t at; (at = ctx.find("\r\n", start)) != std::string::npos; start = at + 2)
        scrambled.push_back(ctx.substr(start, at - start));
    // Holds only if the file ends with a line break; otherwise an unfinished last line would be
    // dropped unnoticed.
    ASSERT_EQ(start, ctx.size());
    ASSERT_EQ(scrambled.size(), 11u);
    // split_lines drops an empty final line, not empty lines inside: the golden has one.
    ASSERT_EQ(plain.size(), scrambled.size());
    for (size_t i = 0; i < scrambled.size(); i++) {
        DECODE_STRING(scrambled[i]);
        EXPECT_EQ(scrambled[i], plain[i]) << "line " << i + 1;
    }
}

TEST(Scramble, BytesItCannotCarryAreFoundAndReplaced) {
    struct Case {
        std::string line;
        int32_t at;
    };
    // The expected value is the index of the first byte that can't be carried, or -1. Byte 252
    // (\xfc) still passes, while 0, 253 and 255 don't.
    std::vector<Case> cases = {
        {"", -1},      {"plain text", -1}, {"\xfc top of the range", -1}, {std::string("a\0b", 3), 1},
        {"ab\xfd", 2}, {"\xff", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(first_unscramblable(c.line), c.at) << c.line;

    // The explicit length 4 keeps the trailing zero byte in the string. Each of the two bad bytes
    // becomes one question mark, so the length stays the same.
    std::string s(
        "y\xfe"
        "s\0",
        4);
    ENCODE_STRING(s);
    EXPECT_FALSE(holds_break(s));
    DECODE_STRING(s);
    EXPECT_EQ(s, "y?s?");
}

// Each call has its own generator: threads scrambling at once do not disturb each other.
TEST(Scramble, ThreadsScrambleAtTheSameTime) {
    // Each thread reports through its own flag, which is read only after join, so the test itself
    // shares no data between them.
    auto work = [](int seed, bool* ok) {
        std::mt19937 gen(static_cast<uint32_t>(seed));
        std::uniform_int_distribution<int> byte(1, CRYPTW);
        *ok = true;
        for (int n = 0; n < 5000; n++) {
            std::string plain(80, ' ');
            for (char& c : plain) c = static_cast<char>(byte(gen));
            std::string s = plain;
            ENCODE_STRING(s);
            DECODE_STRING(s);
            if (s != plain) *ok = false;
        }
    };
    // Starting at false means a flag passes only if its thread really ran.
    bool ok1 = false, ok2 = false;
    std::thread t1(work, 1, &ok1), t2(work, 2, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}
