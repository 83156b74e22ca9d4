// The program's pictures against reference shots taken before text was drawn in batches: the
// main menu and the first level after its title page in the normal tree, and the first level
// in the developer tree (its long inventory list) as it starts and after the ship has flown,
// each in a copy of the tree with a frozen first level (tests/fixtures/shots), on the fixed
// tick with a fixed seed, so every run draws the same frame.  The busy fight (the developer
// tree's ship firing its gatling gun and then its chisel rail while it flies, the rounds, trails
// and markers over the level) was taken after text and sprites went into batches: it holds the
// later passes to the pictures they draw now.
//
// Tolerance: the glyphs' mip levels in the shared font texture are resampled where a glyph's
// width does not halve evenly, which moves the edges of small text by a few levels of 255.  So
// every byte must lie within 48 of the reference, at most 0.4 % of the bytes more than 8 away
// and at most 0.15 % more than 16.  A text missing, moved by a pixel or in another colour, or a
// sprite out of place, breaks the first bound.  A picture that changes on purpose needs new
// references: the run's shots are kept in the build's artifacts folder (convert them to PNG).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

const std::string FIXTURES = std::string(KR_SOURCE_DIR) + "/tests/fixtures/shots/";

constexpr int MOSTOFF = 48;
constexpr double SHAREOVER8 = 0.004, SHAREOVER16 = 0.0015;

struct Difference {
    int most = 0;
    size_t over8 = 0, over16 = 0;
};

Difference difference(const Picture& A, const Picture& B) {
    Difference d;
    for (size_t i = 0; i < A.px.size() && i < B.px.size(); i++) {
        const int o = std::abs(static_cast<unsigned char>(A.px[i]) - static_cast<unsigned char>(B.px[i]));
        d.most = std::max(d.most, o);
        d.over8 += o > 8;
        d.over16 += o > 16;
    }
    return d;
}

// Fire as a player does: the left button uses the inventory's focused item, so a number key
// selects the weapon's slot first (scancode 30 is "1"); each click is one press of the button.
std::string firing(int SLOT, int CLICKS) {
    std::string s = "key " + std::to_string(30 + SLOT) + "\nframes 3\n";
    for (int i = 0; i < CLICKS; i++) s += "click 600 380\nframes 3\n";
    return s;
}

struct ShotCase {
    const char* name;  // the reference NAME.png and the shot NAME.ppm
    const char* tree;
    std::string script;  // up to the frame shot
};

}  // namespace

TEST(Shots, TheMenuAndTheFirstLevelLookAsTheReferencesWithinTheTolerance) {
    const ShotCase cases[] = {
        {"menu", "normal", TO_MAIN_MENU + "frames 60\n"},
        {"level", "normal", NEWGAME_LEVEL1 + "frames 240\n"},
        {"leveldev", "dev", NEWGAME_DEVELOPER + "frames 240\n"},
        {"flown", "dev", NEWGAME_DEVELOPER + "frames 200\nhold W 80\nframes 200\n"},
        // slot 6 the gatling gun, slot 3 the chisel rail
        {"fight", "dev", NEWGAME_DEVELOPER + "frames 200\nhold W 60\n" + firing(6, 20) + firing(3, 15)},
    };
    const std::string artifacts = std::string(KR_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shot = std::string(c.name) + ".ppm";
        TempDir dir;
        copy_demo_tree(dir, c.tree, [&] {
            const std::string level = dir.path + "/campaign/main/mission/";
            const std::string frozen = std::string(c.tree) == "dev" ? "l00.mis" : "l00.ctx";
            std::filesystem::copy_file(FIXTURES + frozen, level + frozen,
                                       std::filesystem::copy_options::overwrite_existing);
        });
        const ProgramRun r = run_korvath(dir, c.script + "shot " + shot + "\nclose\n" + NOTENDED, {"KR_SEED=1"});
        ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
        if (file_exists(dir.path + "/" + shot))
            std::filesystem::copy_file(dir.path + "/" + shot, artifacts + "/shots_e2e_" + shot,
                                       std::filesystem::copy_options::overwrite_existing);
        const Picture got = read_ppm(dir.path + "/" + shot), want = read_png(FIXTURES + c.name + ".png");
        ASSERT_EQ(want.w, 1280) << "the reference";
        ASSERT_EQ(got.w, want.w);
        ASSERT_EQ(got.h, want.h);
        const Difference d = difference(got, want);
        const double bytes = static_cast<double>(want.px.size());
        EXPECT_LE(d.most, MOSTOFF);
        EXPECT_LE(static_cast<double>(d.over8), SHAREOVER8 * bytes);
        EXPECT_LE(static_cast<double>(d.over16), SHAREOVER16 * bytes);
        // Not a black screen that matches a black reference: the picture has something in it.
        EXPECT_GT(got.share(not_black), 0.02);
    }
}
