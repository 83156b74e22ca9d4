// The message and name-list editors in the program itself: korvath in a copy of the developer
// tree under a display of its own, on a fixed tick.  From the hub of the demo map mission a new
// series with one message, a new avatar name and a new counter are made, and a clock name a
// condition would misread is refused; the mission file read back holds exactly those changes,
// and the campaign's exchange file the new message.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/elementnames.h"
#include "editor/messageedit.h"
#include "editor/namelistedit.h"
#include "editordir_fixture.h"
#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;

const char* const MAPMISSION = "workshop.mis";  // the user campaign's row 7

// The hub of the map mission; Messages: New "Patrol talk", Open, New message, Edit, a click
// into the text and the text typed, OK three times; Avatar names: New "Scout Leader", OK; Counters: New "patrols", OK;
// Clocks: New "region alarm" refused, the entry cancelled, Cancel; Back to the start screen.
std::string script() {
    return TO_MAIN_MENU + TO_USER_MISSIONS +
           "click_id 1 7\n"
           "frames 3\n"
           "click_id 6\n"
           "frames 10\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text Patrol talk\n"
           "key Return\n"
           "frames 5\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 4\n"
           "frames 3\n"
           "click_id 9\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 2\n"
           "text Hold the line.\n"
           "frames 3\n"
           "shot message.ppm\n"
           "click_id 11\n"
           "frames 5\n"
           "shot series.ppm\n"
           "click_id 10\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text Scout Leader\n"
           "key Return\n"
           "frames 5\n"
           "shot avatars.ppm\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 8\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text patrols\n"
           "key Return\n"
           "frames 5\n"
           "click_id 7\n"
           "frames 5\n"
           "click_id 9\n"
           "frames 5\n"
           "click_id 3\n"
           "frames 5\n"
           "text region alarm\n"
           "key Return\n"
           "frames 5\n"
           "shot alert.ppm\n"
           "key Return\n"
           "frames 3\n"
           "key Escape\n"
           "frames 3\n"
           "click_id 8\n"
           "frames 5\n" +
           LEAVE_HUB_AND_CLOSE + NOTENDED;
}

struct MessageEditorRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
    // A mission file of the user campaign as the check of all missions reads it: names the
    // test does not load come out the same in both readings.
    static const MISSIONTYP& read(const std::string& FILE) {
        clear_mission(MISSION);
        LOADMISSION(FILE, true);
        MISSION.FILENAME.clear();
        return MISSION;
    }
};

MISSIONTYP BEFORE, AFTER;  // two megabytes each: static, never on the stack

bool light(Picture::Rgb C) { return C.r > 150 && C.g > 150 && C.b > 150; }

}  // namespace

TEST_F(MessageEditorRun, ASeriesWithAMessageAnAvatarNameAndACounterAreAllTheMissionFileGains) {
    const std::string folder = "campaign/frontier/mission/";
    ProgramRun run = run_korvath(dir, script());
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    for (const char* s : {"message.ppm", "series.ppm", "avatars.ppm", "alert.ppm"}) {
        const Picture shot = read_ppm(dir.path + "/" + s);
        ASSERT_GT(shot.w, 0) << s;
        EXPECT_GT(shot.share(light, 0.3, 0.7), 0.001) << s << " shows its texts";
    }
    EXPECT_TRUE(logged_part(run, "alert: \"region alarm\"")) << all_of(run);

    set_list(CAMPAIGNDEFNAMELIST, {"main", "frontier"});
    select(1);
    // The mission as the demo tree has it, under a name the program never listed.
    fs::copy_file(std::string(KR_SOURCE_DIR) + "/data/tree/" + folder + MAPMISSION, folder + "zz_before.mis");
    BEFORE = read("zz_before.mis");
    AFTER = read(MAPMISSION);
    ASSERT_GT(BEFORE.WAVEN, 0) << "the mission was read whole";

    // What the editors should have added, applied to the mission as it was.
    MISSION = BEFORE;
    const int32_t s = series_append("Patrol talk");
    ASSERT_GE(s, 1);
    ASSERT_EQ(s, AFTER.TEXTSERIESN - 1);
    TEXTSERIESTYP& series = MISSION.TEXTSERIES[s];
    message_append(series, new_message("New message"));
    // The text typed in the program's language, whose lines the editor wrapped.
    const TEXTTYP& typed = AFTER.TEXTSERIES[s].TEXTS[0];
    const size_t l = static_cast<size_t>(LANGUAGE);
    // The click right of the text put the cursor after its end.
    ASSERT_EQ(typed.TEXT[l][0], "New messageHold the line.");
    series.TEXTS[0].TEXT[l] = typed.TEXT[l];
    series.TEXTS[0].LINEN[l] = typed.LINEN[l];
    namelist_append(ELEMENTAVATAR, "Scout Leader");
    namelist_append(ELEMENTCOUNTER, "patrols");
    EXPECT_TRUE(MISSION == AFTER) << "the file holds exactly the three changes";
    EXPECT_EQ(AFTER.CLOCKN, BEFORE.CLOCKN);
    EXPECT_EQ(AFTER.TEXTSERIES[s].TEXTS[0].TEXT[1 - l][0], "New message") << "the other language untouched";

    // The translators' exchange file has the new message.
    const std::vector<std::string> clip = split_lines(read_file("clipboard_frontier.xml"));
    const bool listed = std::any_of(
        clip.begin(), clip.end(), [&](const std::string& L) { return L.find("Hold the line.") != std::string::npos; });
    EXPECT_TRUE(listed);
}
