// The element property dialogs in the program itself: korvath in a copy of the developer tree,
// driven by an input script on a fixed tick, opens the map sampler's map, and in properties mode
// a click on the trigger and on a region (found by their world positions through the map's own
// pointer mapping, as a designer's click finds them) opens their dialogs.  A new range and a
// region sound kept with OK reach the mission file; a text edited and then cancelled leaves the
// file as it was.
#include <cmath>
#include <filesystem>
#include <string>

#include "editor/elementdialogs.h"
#include "editor/mapedit.h"
#include "editordir_fixture.h"
#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;

const char* const USERCAMPAIGN = "frontier";
const char* const SAMPLER = "workshop.mis";
constexpr int32_t SAMPLERROW = 7;  // WORKSHOP.MIS in the user campaign's mission list
// The test display the runs' window fills, and the view it shows (600 units tall).
constexpr int32_t SCREENW = 1280, SCREENH = 800;
constexpr int32_t VIEWW = SCREENW * 600 / SCREENH, VIEWH = 600;
constexpr int32_t MAPZOOM = 4;  // one wheel step out from the map's start

// The sampler as LOADMISSION reads it from the tree copy (the working folder).
MISSIONTYP& sampler_record() {
    set_list(CAMPAIGNDEFNAMELIST, {"main", USERCAMPAIGN});
    set_list(SHIPNAMELIST, {"sh_terran_player", "sh_vesk_raider", "sh_vesk_relay", "sh_terran_tug"});
    set_list(SPAWNNAMELIST, {"sp_stars", "sp_dust"});
    EditorDir::select(1);
    clear_mission(MISSION);
    EXPECT_EQ(EditorDir::fatal_of([] { LOADMISSION(SAMPLER); }), "");
    return MISSION;
}

// The view point a click on world point (X, Y) takes on the map at its start (centred on the
// origin) after one zoom step and one scroll step up (key W: the elements move down, away from
// the panel), checked against the map's own pointer mapping.
std::string click_at(int32_t X, int32_t Y) {
    MAPSTATE s;
    set_map_zoom(s, MAPZOOM);
    s.VY -= map_units(s, 100);
    const int32_t mx = VIEWW / 2 + static_cast<int32_t>(std::lround((X - s.VX) * 2 * s.ZOOMF));
    const int32_t my = VIEWH / 2 + static_cast<int32_t>(std::lround((Y - s.VY) * 2 * s.ZOOMF));
    map_pointer(s, mx, my, VIEWW, VIEWH);
    EXPECT_LT(std::abs(s.CX - X), MAPPICKHALF);
    EXPECT_LT(std::abs(s.CY - Y), MAPPICKHALF);
    return "click " + std::to_string(mx) + " " + std::to_string(my) + "\n";
}

// Past the intro to the user campaign's missions, the sampler, Edit, Map; properties mode, a
// click below the panel where the map shows nothing (it opens nothing, and the pointer leaves
// the panel), one zoom step out, one scroll step.
std::string to_properties_mode() {
    return TO_MAIN_MENU + TO_USER_MISSIONS + "click_id 1 " + std::to_string(SAMPLERROW) +
           "\n"
           "frames 3\n"
           "click_id 6\n"
           "frames 10\n"
           "click_id 12\n"
           "frames 10\n"
           "shot map.ppm\n"
           "click_id 7 5\n"
           "frames 3\n"
           "click 900 580\n"
           "frames 3\n"
           "wheel -1\n"
           "frames 3\n"
           "key W\n"
           "frames 3\n";
}
// OK on the map, Back from the hub, close.
std::string leave_map() {
    return "click_id 0\n"
           "frames 10\n"
           "click_id 15\n"
           "frames 10\n"
           "close\n" +
           NOTENDED;
}

// The trigger's range on the middle of its slider, OK; the relay's region (its anchor is its
// station's place, and a region is picked before its objects): the fourth sample of its list
// (the radio crackle), OK.
std::string change_range_and_sound(const TRIGGERTYP& T, const WAVETYP& W) {
    return to_properties_mode() + click_at(T.X, T.Y) +
           "frames 5\n"
           "shot trigger.ppm\n"
           "click_id 4\n"
           "frames 3\n"
           "click_id 11\n"
           "frames 5\n" +
           click_at(W.X, W.Y) +
           "frames 5\n"
           "click_id 3 3\n"
           "frames 3\n"
           "shot region.ppm\n"
           "click_id 5\n"
           "frames 5\n"
           "shot after.ppm\n" +
           leave_map();
}

// The trigger's text (in the program's start language, English) replaced, then Cancel.
std::string edit_text_and_cancel(const TRIGGERTYP& T) {
    std::string erase;
    for (size_t k = 0; k < T.TRIGGERTEXT[1].size(); k++) erase += "key Backspace\n";
    return to_properties_mode() + click_at(T.X, T.Y) +
           "frames 5\n"
           "click_id 30\n"
           "frames 2\n"
           "key End\n" +
           erase +
           "text Elsewhere\n"
           "frames 3\n"
           "shot edited.ppm\n"
           "click_id 12\n"
           "frames 5\n" +
           leave_map();
}

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }
// Texts in the lower middle of the screen, below the map's panel: the dialogs stand there (the
// map is not drawn behind them).
bool shows_dialog(const TempDir& DIR, const char* SHOT) {
    const Picture p = read_ppm(DIR.path + "/" + SHOT);
    return p.count(p.w * 3 / 10, p.h * 11 / 20, p.w * 7 / 10, p.h * 3 / 4, light) > 100;
}

// The shots of a run in the build's artifacts, each checked to show its texts.
void keep_shots(const TempDir& DIR, const std::string& PREFIX, std::initializer_list<const char*> SHOTS) {
    fs::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
    for (const char* s : SHOTS) {
        const Picture shot = read_ppm(DIR.path + "/" + s);
        if (shot.w == 0) {
            ADD_FAILURE() << s << " was not taken";
            continue;
        }
        EXPECT_EQ(shot.w, SCREENW) << s;
        EXPECT_GT(shot.share(light, 0.3, 0.7), 0.0005) << s << " shows its texts";
        fs::copy_file(DIR.path + "/" + s, std::string(KR_BINARY_DIR) + "/artifacts/" + PREFIX + s,
                      fs::copy_options::overwrite_existing);
    }
}

struct ElementDialogsRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
};

}  // namespace

TEST_F(ElementDialogsRun, ANewRangeAndARegionSoundKeptWithOKAreInTheMissionFile) {
    MISSIONTYP expected = sampler_record();
    ASSERT_GE(expected.TRIGGERN, 1);
    const TRIGGERTYP trigger = expected.TRIGGERS[0];
    ASSERT_GE(expected.WAVEN, 3);
    const WAVETYP relay = expected.WAVES[2];
    ASSERT_EQ(relay.WAVENAME, "relay");
    ASSERT_EQ(relay.SOUNDNAME, "sn_msg_alarm.wav");

    const ProgramRun run = run_korvath(dir, change_range_and_sound(trigger, relay));
    keep_shots(dir, "elementdialogs_", {"map.ppm", "trigger.ppm", "region.ppm", "after.ppm"});
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    EXPECT_TRUE(shows_dialog(dir, "trigger.ppm"));
    EXPECT_TRUE(shows_dialog(dir, "region.ppm"));

    const MISSIONTYP& saved = sampler_record();
    const int32_t range = saved.TRIGGERS[0].DIST;
    EXPECT_NE(range, trigger.DIST) << "the slider moved the range";
    EXPECT_EQ(range % 100, 0);
    EXPECT_GE(range, 3000);
    EXPECT_LE(range, 7000) << "the middle of the slider";
    expected.TRIGGERS[0].DIST = range;
    expected.WAVES[2].SOUNDNAME = "sn_msg_static.wav";
    EXPECT_TRUE(saved == expected) << "nothing else changed";
}

TEST_F(ElementDialogsRun, ATextEditedThenCancelledLeavesTheMissionAsItWas) {
    const MISSIONTYP before = sampler_record();
    const ProgramRun run = run_korvath(dir, edit_text_and_cancel(before.TRIGGERS[0]));
    keep_shots(dir, "elementdialogs_cancel_", {"edited.ppm"});
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    EXPECT_TRUE(shows_dialog(dir, "edited.ppm")) << "the trigger's dialog was open";
    EXPECT_TRUE(sampler_record() == before);
}
