// The level pilot (levelpilot.h) flying in a process of its own (helpers/pilot_play_helper.cpp)
// on the fixed tick with a fixed seed, in copies of the developer tree whose settings ask for a
// 1280 x 800 window.  A window only shows the world: a play with one ends in the world a play
// without one ends in, and two plays with one end alike.  And the first fight of every level, as
// the window showed it while the pilot fired at an enemy near the ship (the last level's boss
// too), is kept among the build's artifacts as pilotplay_L<nn>_fight.ppm (and _boss.ppm), to be
// looked at.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/campaign/runrecord.h"
#include "support/programrun.h"

namespace {

const std::string WINDOWSETTING = "resolution_window: 1280x800\r\n";

// The helper in a fresh copy of the developer tree, on a display of its own; it follows no
// script, the pilot presses the keys.
ProgramRun fly(const TempDir& DIR, const std::vector<std::string>& ENV) {
    copy_demo_tree(DIR, "dev", [&] { write_file(DIR.path + "/config.txt", WINDOWSETTING); });
    return run_scripted(helper_path("pilot_play_helper"), DIR, "# flown by the level pilot\n", ENV);
}

// The last line of the log that starts with START, "" when none does.
std::string logged_starting(const ProgramRun& R, const std::string& START) {
    for (auto l = R.log.rbegin(); l != R.log.rend(); ++l)
        if (l->starts_with(START)) return *l;
    return "";
}

struct SAMEPLAY {
    const char* NAME;
    const char* WHAT;  // KR_PLAY_MISSION=... or KR_PLAY_LEVEL=...
    int FRAMES;
};

void PrintTo(const SAMEPLAY& P, std::ostream* OUT) { *OUT << P.NAME; }

class SameWorld : public testing::TestWithParam<SAMEPLAY> {};

// The tools' mission (a tug whose tow hook catches a rock, raiders with rockets), the second
// intro (a tug and a marauder's harpoon light) and the stream level, whose tug the relay
// station carries, flown by the pilot through its first fights.
TEST_P(SameWorld, APlayEndsInOneWorldWithoutAWindowAndWithOneEveryTime) {
    const SAMEPLAY& c = GetParam();
    std::vector<std::string> sums;
    for (const char* headless : {"1", "0", "0"}) {
        SCOPED_TRACE(std::string(c.NAME) + (headless[0] == '1' ? " headless" : " windowed"));
        TempDir dir;
        const ProgramRun r = fly(dir, {c.WHAT, "KR_SEED=7", "KR_PLAY_FRAMES=" + std::to_string(c.FRAMES),
                                       std::string("KR_HEADLESS=") + headless});
        ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
        sums.push_back(logged_starting(r, "world checksum "));
        ASSERT_TRUE(sums.back().ends_with(" after " + std::to_string(c.FRAMES) + " frames")) << all_of(r);
    }
    EXPECT_EQ(sums[1], sums[0]) << "with a window and without";
    EXPECT_EQ(sums[2], sums[1]) << "two plays with a window";
}

INSTANTIATE_TEST_SUITE_P(Tugs, SameWorld,
                         testing::Values(SAMEPLAY{"Tools", "KR_PLAY_MISSION=mis900", 600},
                                         SAMEPLAY{"Intro2", "KR_PLAY_MISSION=intro2", 250},
                                         SAMEPLAY{"L06", "KR_PLAY_LEVEL=6", 1000}),
                         [](const testing::TestParamInfo<SAMEPLAY>& I) { return std::string(I.param.NAME); });

// A lit picture: more than the stars and the dark of space.
bool lit(Picture::Rgb C) { return C.r + C.g + C.b > 90; }

constexpr int LASTLEVEL = 9;
const char* const BOSS = "warlord";  // the last level's boss, a marauder with a harpoon launcher

class FightShots : public testing::TestWithParam<int> {};

// The helper keeps the frame once the pilot has held the fire button for 0.3 s at an enemy on the
// screen within its fire range of the ship (900), and logs whom and how near; the level is left
// at the first such fight in the ship's sight (the first level's only foe hides behind a rock).
TEST_P(FightShots, TheFirstFightOfTheLevelIsKeptInAPictureWithTheEnemyNearTheShip) {
    const int level = GetParam();
    TempDir dir;
    std::vector<std::string> env = {"KR_PLAY_LEVEL=" + std::to_string(level), "KR_SEED=7", "KR_FIGHT_SHOTS=1"};
    std::vector<std::string> shots = {"fight.ppm"};
    if (level == LASTLEVEL) {
        env.push_back(std::string("KR_BOSS=") + BOSS);
        shots.push_back("boss.ppm");
    }
    const ProgramRun r = fly(dir, env);
    keep_shots(dir, "pilotplay_L" + two_digits(level) + "_", shots);
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        const std::string line = logged_starting(r, "fight shot " + shot + " after ");
        ASSERT_FALSE(line.empty()) << "the pilot fought no enemy near the ship before the level ended\n" << all_of(r);
        std::printf("L%s %s\n", two_digits(level).c_str(), line.c_str());
        // "fight shot S after F frames: NAME D from the ship, in sight (or: behind cover), hull H%"
        const size_t from = line.find(" from the ship");
        ASSERT_NE(from, std::string::npos) << line;
        const size_t at = line.rfind(' ', from - 1);
        const long d = std::stol(line.substr(at + 1, from - at - 1));
        EXPECT_LE(d, 900) << line;
        if (shot == "boss.ppm") {
            EXPECT_NE(line.find(std::string(": ") + BOSS + " "), std::string::npos) << line;
        }
        const Picture p = read_ppm(dir.path + "/" + shot);
        ASSERT_EQ(p.w, 1280) << "no picture of the fight";
        EXPECT_GT(p.share(lit), 0.01) << "the fight is shown, not a black screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, FightShots, testing::Range(0, LASTLEVEL + 1),
                         [](const testing::TestParamInfo<int>& I) { return "L" + two_digits(I.param); });

}  // namespace
