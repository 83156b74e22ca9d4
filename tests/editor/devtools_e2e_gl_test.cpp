// The developer tools in the program itself: korvath in a copy of the developer tree, driven by
// an input script on a fixed tick, with OpenAL Soft's wave-file writer recording what is heard.
// The sound tool tries a positional sample in the world, moves a slider and saves; the passive
// tool fills, deletes and saves a child list; the explosion tool blows up a ship carrier,
// clears a filter bit, changes a slot's rate and saves.  Each definition file differs from the
// one before in the changed line only.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

using lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string SOUNDDEF = "sound/sounddef.txt", PASSIVE = "objectdef/passive/ps_chain_link.txt",
                  EXPLOSION = "objectdef/explosion/ex_hit_l.txt";

// The lines of A and B that differ, as "a | b" (a file that grew or shrank shows its extra lines).
lines changed(const lines& A, const lines& B) {
    lines d;
    for (size_t i = 0; i < std::max(A.size(), B.size()); i++) {
        const std::string a = i < A.size() ? A[i] : "(none)", b = i < B.size() ? B[i] : "(none)";
        if (a != b) d.push_back(a + " | " + b);
    }
    return d;
}

// The largest sample of the 16-bit mono recording, 0 when there is none.
int peak_of(const std::string& WAV) {
    if (WAV.size() < 44 || WAV.substr(0, 4) != "RIFF") return 0;
    auto le = [&](size_t P, int N) {
        uint32_t v = 0;
        for (int i = N - 1; i >= 0; i--) v = (v << 8) | static_cast<uint8_t>(WAV[P + static_cast<size_t>(i)]);
        return v;
    };
    for (size_t pos = 12; pos + 8 <= WAV.size();) {
        const uint32_t len = le(pos + 4, 4);
        if (WAV.substr(pos, 4) == "data") {
            int peak = 0;
            const size_t end = std::min<size_t>(WAV.size(), pos + 8 + len);
            for (size_t i = pos + 8; i + 1 < end; i += 2)
                peak = std::max(peak, std::abs(static_cast<int16_t>(le(i, 2))));
            return peak;
        }
        pos += 8 + len + (len & 1);
    }
    return 0;
}

// The sound tool's row of sample NAME: the samples with a definition line come first, in the
// file's order (its first line is the heading).
int sound_row(const std::string& NAME) {
    const lines l = split_lines(read_file(std::string(KR_SOURCE_DIR) + "/data/tree/" + SOUNDDEF));
    for (size_t i = 1; i < l.size(); i++)
        if (l[i].find(NAME + ",") != std::string::npos) return static_cast<int>(i) - 1;
    ADD_FAILURE() << NAME << " has no line in " << SOUNDDEF;
    return 0;
}

// A function: TO_MAIN_MENU is a constant of another file, not made yet when this file's are.
std::string script() {
    // A mission read again logs the same line as before, so the script waits for such a return
    // by frames: the end fade of the mission left and the start of the next take under 60.
    return TO_MAIN_MENU +
           // The sound tool: the first positional sample of the list, a click into the world,
           // "Max N" to the middle of its slider, save, back.
           "click_id 12\n"
           "wait_log MIS900.MIS read\n"
           "frames 10\n"
           "click_id 1 " +
           std::to_string(sound_row("sn_player_emptygun.wav")) +
           "\n"
           "frames 5\n"
           "click 700 300\n"
           "frames 30\n"
           "shot sound.ppm\n"
           "click_id 13\n"
           "frames 5\n"
           "click_id 5\n"
           "frames 5\n"
           "click_id 0\n"
           "frames 60\n"
           // The passive tool: slot 0 and slot 1 filled from the right-hand list, slot 0 deleted
           // (slot 1's child moves up), save, back.
           "click_id 10\n"
           "frames 10\n"
           "click_id 6 2\n"
           "frames 3\n"
           "click_id 3 1\n"
           "frames 3\n"
           "click_id 6 1\n"
           "frames 3\n"
           "click_id 3 0\n"
           "frames 3\n"
           "click_id 10\n"
           "frames 10\n"
           "shot passive.ppm\n"
           "click_id 12\n"
           "frames 3\n"
           "click_id 0\n"
           "frames 60\n"
           // The explosion tool: the carrier ship, Start, filter bit 1 off, slot 0's whole rate
           // to the middle of its slider, save, back.
           "click_id 11\n"
           "frames 60\n"
           "click_id 1\n"
           "wait_log MNU_CALM.MIS read\n"
           "frames 10\n"
           "click_id 1 2\n"
           "frames 60\n"
           "click_id 2\n"
           "frames 60\n"
           "click_id 4 1\n"
           "frames 3\n"
           "click_id 121\n"
           "frames 10\n"
           "shot explosion.ppm\n"
           "click_id 5\n"
           "frames 3\n"
           "click_id 3\n"
           "frames 60\n"
           "close\n" +
           NOTENDED;
}

}  // namespace

TEST(ToolsRun, EachToolChangesItsDefinitionFileInTheEditedLineOnly) {
    TempDir dir;
    copy_demo_tree(dir, "dev");
    const lines sound0 = split_lines(read_file(SOUNDDEF)), passive0 = split_lines(read_file(PASSIVE)),
                explosion0 = split_lines(read_file(EXPLOSION));
    const std::string wav = dir.path + "/heard.wav";
    write_file("alsoft.conf",
               "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n[wave]\nfile = " + wav + "\n");
    ProgramRun run = run_korvath(dir, script(), {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + dir.path + "/alsoft.conf"});
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report;
    EXPECT_GT(peak_of(read_file(wav)), 500) << "the recording is silent";

    // The emptygun's line changed; the whistle, which had no line, got one with its defaults.
    const lines sound = changed(sound0, split_lines(read_file(SOUNDDEF)));
    ASSERT_EQ(sound.size(), 2u) << ::testing::PrintToString(sound);
    EXPECT_NE(sound[0].find("sn_player_emptygun.wav,  0.80,     2,"), std::string::npos) << sound[0];
    EXPECT_NE(sound[0].find("sn_player_emptygun.wav,  0.80,    10,"), std::string::npos) << sound[0];
    EXPECT_EQ(sound[1].rfind("(none) | ", 0), 0u) << sound[1];
    EXPECT_NE(sound[1].find("sn_whistle.wav,  0.50,    10,  yes,"), std::string::npos) << sound[1];
    EXPECT_EQ(changed(passive0, split_lines(read_file(PASSIVE))), (lines{"Child1: | Child1: ps_crystal_boulder"}));
    const lines explosion = changed(explosion0, split_lines(read_file(EXPLOSION)));
    ASSERT_EQ(explosion.size(), 1u) << ::testing::PrintToString(explosion);
    EXPECT_EQ(explosion[0].rfind("Missile1NumberPerFrame: 1.500 | Missile1NumberPerFrame: ", 0), 0u) << explosion[0];
    for (const char* shot : {"sound.ppm", "passive.ppm", "explosion.ppm"}) {
        EXPECT_TRUE(fs::exists(shot)) << shot;
        fs::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
        fs::copy_file(shot, std::string(KR_BINARY_DIR) + "/artifacts/tools_" + shot,
                      fs::copy_options::overwrite_existing);
    }
}
