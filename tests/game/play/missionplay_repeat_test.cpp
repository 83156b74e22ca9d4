// Repeatable mission play on the demo tree, headless: on the fixed tick with a clock seed, a
// mission played twice ends in the same world (the same world checksum in the log), also when
// another mission was played before it, and another seed gives another world.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/drawx_recorder.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "game/play/eventpump.h"
#include "game/play/missionplay.h"
#include "game/play/pause.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "render/marks.h"
#include "render/scene.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/view.h"
#include "world/world.h"

namespace {

int32_t frames_left = 0;

void counted_phases() { PLAY.INGAMESTATE = --frames_left > 0 ? IGS_RUNNING : IGS_STOP; }

// The same, with the map view opened for the second half of the frames.
int32_t frames_total = 0;
void counted_phases_map() {
    counted_phases();
    if (frames_left == frames_total / 2) PLAY.FREECAMERAMODE = 1;
}

// The markers' passes as a window would draw them (into a recorder), where the scene would.
void draw_marks() {
    if (PLAY.SHOWN.FRONTMARKS) {
        DRAW_BACKOBJMARKS();
        DRAW_FRONTOBJMARKS();
    }
    if (PLAY.SHOWN.MAPMARKS) {
        DRAW_MAPOBJMARKS();
        DRAW_EDGEOBJS();
    }
}

// The environment variable NAME set to VALUE for one test, or unset for an empty VALUE.
struct EnvVar {
    std::string NAME;
    std::string OLD;
    bool HAD = false;
    EnvVar(std::string N, const std::string& VALUE) : NAME(std::move(N)) {
        if (const char* v = std::getenv(NAME.c_str())) {
            HAD = true;
            OLD = v;
        }
        set(VALUE);
    }
    void set(const std::string& VALUE) const {
        if (VALUE.empty())
            unsetenv(NAME.c_str());
        else
            setenv(NAME.c_str(), VALUE.c_str(), 1);
    }
    ~EnvVar() { HAD ? set(OLD) : set(""); }
};

class RepeatPlay : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(logdir.path, "log.txt");
        FILES[FID_MIS].DIRNAME = tree.DIR + "/campaign/main/mission";
    }
    void TearDown() override {
        reset_eventpump();
        reset_timer();
        DemoPlay::TearDown();
    }

    // Mission NAME of the demo campaign played FRAMES frames in MODE as a program started with
    // KR_FIXED_TICK=20 and KR_SEED=SEED plays it; the checksum line its end logged.
    std::string play(const std::string& NAME, int32_t MODE, int32_t FRAMES, const std::string& SEED, bool MARKS = false,
                     bool MAP = false) {
        EnvVar tick("KR_FIXED_TICK", "20"), seed("KR_SEED", SEED);
        // What a program started so holds when its main loop begins: clocks at zero on the fixed
        // tick, the random table at its start.
        reset_eventpump();
        reset_timer();
        reset_myrandom();
        read_fixed_tick();
        return play_on(NAME, MODE, FRAMES, MARKS, MAP);
    }
    // The same, played after whatever ran before, without a fresh start.
    std::string play_on(const std::string& NAME, int32_t MODE, int32_t FRAMES, bool MARKS = false, bool MAP = false) {
        if (!LOADMISSION(NAME + "." + MISEXTS)) return "not loaded: " + error_message();
        reset_mission_hooks();
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = MAP ? counted_phases_map : counted_phases;
        if (MARKS) MISSIONHOOKS.DRAW_SCENE = draw_marks;
        frames_total = FRAMES;
        frames_left = FRAMES;
        const size_t before = log().size();
        GAME(MODE);
        const std::vector<std::string> l = log();
        for (size_t i = before; i < l.size(); i++)
            if (l[i].starts_with("world checksum ")) return l[i];
        return "no checksum logged";
    }
    std::vector<std::string> log() const { return log_texts(logdir.path + "/log.txt"); }

    TempDir logdir;
};

constexpr int32_t FRAMES = 600;

}  // namespace

TEST_F(RepeatPlay, TheDemoMissionEndsInTheSameWorldEveryTimeAndTheSeedChangesIt) {
    const std::string first = play("mis001", M_DEMO, FRAMES, "1");
    ASSERT_TRUE(first.ends_with(" after 600 frames")) << first;
    ASSERT_EQ(first.size(), std::string("world checksum  after 600 frames").size() + 16) << first;
    EXPECT_EQ(play("mis001", M_DEMO, FRAMES, "1"), first);
    EXPECT_EQ(play("mis001", M_DEMO, FRAMES, ""), first) << "KR_SEED is 1 when unset";
    EXPECT_NE(play("mis001", M_DEMO, FRAMES, "2"), first);
    EXPECT_NE(play("mis001", M_DEMO, FRAMES, "-7"), first);
}

// A mission start puts back what a fresh program holds: the play record, the game clock, the
// random table's index and fresh records in the pools' slots; the background mission before it
// leaves no trace.

TEST_F(RepeatPlay, AMissionAfterABackgroundMissionEndsAsInAFreshProgram) {
    const std::string fresh = play("mis001", M_DEMO, FRAMES, "1");
    std::vector<std::pair<std::string, std::string>> after;  // background, the checksum after it
    for (const char* background : {"mnu_main", "mnu_calm"}) {
        play(background, M_DIALOG, 200, "1");
        after.emplace_back(background, play_on("mis001", M_DEMO, FRAMES));
        ASSERT_TRUE(after.back().second.ends_with(" after 600 frames")) << after.back().second;
    }
    for (const auto& [background, checksum] : after) EXPECT_EQ(checksum, fresh) << "after " << background;
}

// A mission that ends paused, in slow motion, with the inventory's crafting list open on another
// slot, the warp field off, a chain code handed out, the camera gliding and every once-a-mission
// warning said leaves none of it to the mission after it (the warnings are in its checksum too);
// the inventory's place is the campaign run's and carries on, changing nothing of the world.
void leave_state_behind() {
    counted_phases();
    if (frames_left != 1) return;
    START_BREAK(BRIGD);
    PLAY.FTIMESET = 0.25;
    INVENTORYRUN.INVENTORYFOCUS = 3;
    INVENTORYRUN.CRAFTINGMODE = true;
    INVENTORYRUN.RECIPEFOCUS = 1;
    PLAY.WARPFIELDBLOCKED = true;
    PLAY.CURCHAINCODE = 4711;
    PLAY.QCHECKCOUNTER = 99;
    PLAY.SOBJFIRSTTIME = false;
    SET_ZOOM(2, false);
    SET_XYOFS(300, -200, false);
    SET_ANGLEVP(90, false);
    PLAY.CELLPOOLWARNED = PLAY.KNOTSTACKWARNED = PLAY.EDGECELLSWARNED = true;
}

TEST_F(RepeatPlay, AMissionAfterOneThatLeftItsStateBehindEndsAsInAFreshProgram) {
    const std::string fresh = play("mis001", M_DEMO, FRAMES, "1");
    ASSERT_TRUE(fresh.ends_with(" after 600 frames")) << fresh;
    EnvVar tick("KR_FIXED_TICK", "20"), seed("KR_SEED", "1");
    ASSERT_TRUE(LOADMISSION("mis001." + MISEXTS)) << error_message();
    reset_mission_hooks();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = leave_state_behind;
    frames_left = 300;
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(PLAY.CURCHAINCODE, 4711) << "the first mission ended with its state set";
    EXPECT_EQ(play_on("mis001", M_DEMO, FRAMES), fresh);
    EXPECT_FALSE(PLAY.CELLPOOLWARNED || PLAY.KNOTSTACKWARNED || PLAY.EDGECELLSWARNED)
        << "the warnings are said again in the next mission";
    EXPECT_EQ(INVENTORYRUN, (INVENTORYRUNTYP{.INVENTORYFOCUS = 3, .CRAFTINGMODE = true, .RECIPEFOCUS = 1}))
        << "the run's place in the inventory is handed on";
    INVENTORYRUN = INVENTORYRUNTYP{};
}

// The markers only draw: a played level with its marks drawn (into a recorder) as a window
// would, the map view opened half-way, ends in the world it ends in without them.
TEST_F(RepeatPlay, DrawingTheMarkersChangesNothingOfTheWorld) {
    const std::string headless = play("mis001", M_ACTION, FRAMES, "1", false, true);
    ASSERT_TRUE(headless.ends_with(" after 600 frames")) << headless;
    drawrec::Recorder rec;
    const LEVELGLTYP saved = level_gl;
    level_gl.LOADIDENTITY = [] {};
    level_gl.STIPPLE = [](bool, const uint8_t*) {};
    const std::string drawn = play("mis001", M_ACTION, FRAMES, "1", true, true);
    level_gl = saved;
    EXPECT_EQ(drawn, headless);
    EXPECT_FALSE(rec.ops.empty()) << "the marks were drawn";
}

// The sound lends an object a voice by what the device has free, and a voice comes free when its
// sample has played out in real time, so which object holds which voice differs between runs of
// one world (with a window or without, on a loaded machine or an idle one).  The tools' mission
// (raiders' engines, a tug's tow hook) played with every voice refused ends in the world of a
// play whose sound grants each emitting object a voice it keeps.
int32_t voices_granted = 0;
int32_t keep_a_voice(uint32_t, uint32_t OBJECTNR, float, float, float, float, float, float, float, float, bool) {
    const int32_t v = 1 + static_cast<int32_t>(OBJECTNR % (SOURCEDESCMAXN - 1));
    SOURCEDESCS[v].OBJECTREF = OBJECTNR;
    voices_granted++;
    return v;
}
int32_t refuse_a_voice(uint32_t, uint32_t, float, float, float, float, float, float, float, float, bool) {
    return NONE;
}

TEST_F(RepeatPlay, TheVoicesTheSoundLendsAreNoPartOfTheWorld) {
    const auto quiet =
        [](int32_t (*GET)(uint32_t, uint32_t, float, float, float, float, float, float, float, float, bool)) {
            world_sound.fx_get = GET;
            world_sound.fx_play = world_sound.fx_stop = world_sound.fx_drop = [](int32_t) {};
            world_sound.fx_move = [](int32_t, float, float, float, float, float, float, float) {};
        };
    std::vector<TSOURCEDESC> kept(std::begin(SOURCEDESCS), std::end(SOURCEDESCS));
    quiet(refuse_a_voice);
    const std::string refused = play("mis900", M_DEMO, FRAMES, "1");
    quiet(keep_a_voice);
    voices_granted = 0;
    const std::string granted = play("mis900", M_DEMO, FRAMES, "1");
    reset_world_sound();
    std::copy(kept.begin(), kept.end(), std::begin(SOURCEDESCS));
    ASSERT_TRUE(refused.ends_with(" after 600 frames")) << refused;
    EXPECT_GT(voices_granted, 0) << "the mission's objects asked for voices";
    EXPECT_EQ(granted, refused);
}

// The program's first level starts with the input as the program started it; the levels after
// it with the cursor a level leaves.  Both end in the same world.
TEST_F(RepeatPlay, ALevelAfterTheInputsStartEndsAsOneAfterAnotherLevel) {
    play("mis001", M_ACTION, 1, "1");
    const std::string after_a_level = play("mis001", M_ACTION, FRAMES, "1");
    reset_myinput();
    const std::string after_start = play("mis001", M_ACTION, FRAMES, "1");
    EXPECT_EQ(after_start, after_a_level);
}

TEST_F(RepeatPlay, ASeedThatIsNoIntegerIsAFatalErrorNamingIt) {
    FatalTrap trap;
    for (const char* bad : {"one", "12x", "99999999999"}) {
        SCOPED_TRACE(bad);
        EnvVar tick("KR_FIXED_TICK", "20"), seed("KR_SEED", bad);
        reset_eventpump();
        EXPECT_EQ(fatal_message([] { read_fixed_tick(); }), std::string("KR_SEED ") + bad + " is no integer");
        EXPECT_EQ(fixed_tick_ms(), 0) << "a bad seed leaves the clocks on the system's time";
    }
}

TEST_F(RepeatPlay, WithoutTheFixedTickTheClockSeedsAndNoChecksumIsLogged) {
    EnvVar tick("KR_FIXED_TICK", ""), seed("KR_SEED", "5");
    reset_eventpump();
    read_fixed_tick();
    EXPECT_EQ(fixed_tick_ms(), 0);
    EXPECT_EQ(MYRANDOMHOOKS.clock_seed_source, system_clock_seed) << "KR_SEED alone fixes nothing";
    EXPECT_EQ(play_on("mis001", M_DEMO, 3), "no checksum logged");
}

// The inventory outlives a level but the game clock starts over with the next: a reload begun
// late in a long level (its end a time of that level's clock) and a pick-up's highlight must not
// hold the weapon or light the slot for minutes of the next.
int32_t held_at_start = 0;
void note_the_slots_at_the_first_frame() {
    counted_phases();
    if (held_at_start >= 0) return;
    held_at_start = 0;
    for (const INVENTORYTYP& S : INVENTORY)
        held_at_start += S.RELOADCOUNTER > WATCH[1].COUNT || S.PICKUPCOUNTER > WATCH[1].COUNT;
}

TEST_F(RepeatPlay, AReloadUnderWayWhenALevelEndsHoldsNothingInTheNext) {
    EnvVar tick("KR_FIXED_TICK", "20"), seed("KR_SEED", "1");
    ASSERT_TRUE(LOADMISSION("mis001." + MISEXTS)) << error_message();
    const INVTYP kept = INVENTORY;
    INVENTORY[0].RELOADCOUNTER = 224880;  // 3 3/4 minutes into the level before
    INVENTORY[1].PICKUPCOUNTER = 224000;
    reset_mission_hooks();
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = note_the_slots_at_the_first_frame;
    held_at_start = -1;
    frames_left = 5;
    GAME(M_ACTION);
    INVENTORY = kept;
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(held_at_start, 0);
}
