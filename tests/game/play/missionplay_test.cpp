// Mission play on our demo definitions with the drawing stubbed: the world a mission start
// builds, the frame's order in every mode, the camera glides, the damage indicator, the shake
// and the death turn against hand-computed values, and the end-of-mission log.
#include "game/play/missionplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/play/pause.h"
#include "game/play/settings.h"
#include "model/gamectrl.h"
#include "model/korcommon.h"
#include "model/kormission.h"
#include "model/messages.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

std::vector<std::string> calls;  // what the hooks saw, in order
int32_t frames_left = 0;         // frames until the test's phase machine stops the loop
uint32_t fake_ticks = 0;
uint32_t clock_seed = 1;

uint32_t next_tick() { return fake_ticks += 20; }
uint32_t fixed_clock_seed() { return clock_seed; }

void note(const char* WHAT) { calls.emplace_back(WHAT); }

// Runs the loop for as many frames as asked, then stops it.
void counting_phases() {
    note("phase");
    PLAY.INGAMESTATE = --frames_left > 0 ? IGS_RUNNING : IGS_STOP;
}

class MissionPlay : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(logdir.path, "log.txt");
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = counting_phases;
        calls.clear();
        fake_ticks = 1000;
        TIMERHOOKS.tick_source = next_tick;
        clock_seed = 1;
        MYRANDOMHOOKS.clock_seed_source = fixed_clock_seed;
        PLAY.AUTOPILOT = 0;
        SCREENSHAKE = 100;
        SCREENSHAKEF = 1;
        VIEW = VIEWS;
        for (int32_t z = 0; z < ZOOMSTEPN; z++) VIEW.ZOOMSTEP[z] = 0.1 * (z + 1);
        load_fixture();
    }
    void TearDown() override {
        DIALOGSTACKTOP = -1;
        DIALOGPROC = nullptr;
        DemoPlay::TearDown();
    }

    static void load_fixture() {
        FILES[FID_MIS].DIRNAME = std::string(KR_SOURCE_DIR) + "/tests/fixtures/mission";
        LOADMISSION("play.mis");
    }
    static void play(int32_t MODE, int32_t FRAMES) {
        frames_left = FRAMES;
        GAME(MODE);
    }

    // The passives within HALF of (X, Y), with their places.
    static std::vector<std::pair<double, double>> rocks_near(double X, double Y, double HALF) {
        std::vector<std::pair<double, double>> R;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == ASTEROID && std::abs(IOBJS[i].X - X) <= HALF && std::abs(IOBJS[i].Y - Y) <= HALF)
                R.emplace_back(IOBJS[i].X, IOBJS[i].Y);
        std::sort(R.begin(), R.end());
        return R;
    }
    std::vector<std::string> log() const { return log_texts(logdir.path + "/log.txt"); }

    TempDir logdir;
};

// A material with passives of its own and one without.
std::pair<int32_t, int32_t> materials() {
    int32_t with = NONE, without = NONE;
    for (int32_t m = 0; m < static_cast<int32_t>(PSTYPESN.size()); m++) {
        if (PSTYPESN[m] > 0 && with == NONE) with = m;
        if (PSTYPESN[m] == 0 && without == NONE) without = m;
    }
    return {with, without};
}

// ---- the world a start builds ----

TEST_F(MissionPlay, AsteroidFieldsHoldTheRocksTheirSizeAndDensityAsk) {
    const auto [rock, bare] = materials();
    ASSERT_NE(rock, NONE);
    ASSERT_NE(bare, NONE) << "the demo has a passive type without passives";
    struct CASE {
        int32_t MATERIAL, SIZE, DENSITY;
        size_t ROCKS;
    };
    const std::vector<CASE> cases = {
        {rock, 5, 2, 3},                    // (5 / 5)^2 x 2 = 2, and one more
        {rock, 10, 1, 5},                   // (10 / 5)^2 x 1 = 4, and one more
        {rock, 7, 1, 2},                    // 1.96 cut to 1, and one more
        {rock, 5, 0, 1},  {bare, 5, 2, 0},  // a material without passives makes none
    };
    for (const CASE& c : cases) {
        load_fixture();
        MISSION.ASTN = 1;
        MISSION.AST[0] = MASTTYP{};
        MISSION.AST[0].X = 20000;
        MISSION.AST[0].MATERIAL = c.MATERIAL;
        MISSION.AST[0].SEED = 17;
        MISSION.AST[0].SIZE = c.SIZE;
        MISSION.AST[0].DENSITY = c.DENSITY;
        play(M_DEMO, 1);
        EXPECT_EQ(rocks_near(20000, 0, c.SIZE * 250).size(), c.ROCKS)
            << "material " << c.MATERIAL << " size " << c.SIZE << " density " << c.DENSITY;
    }
}

// The map editor's preview draws a field from the same layout of its seed: a seeded field's
// rocks lie where that layout puts them, whatever draw a change might slip in between.
TEST_F(MissionPlay, ASeededFieldsRocksLieWhereTheLayoutOfItsSeedPutsThem) {
    const int32_t rock = materials().first;
    ASSERT_NE(rock, NONE);
    load_fixture();
    MISSION.ASTN = 1;
    MISSION.AST[0] = MASTTYP{.X = 20000, .Y = -3000, .MATERIAL = rock, .SEED = 17, .SIZE = 8, .DENSITY = 3};
    play(M_DEMO, 1);
    std::vector<std::pair<double, double>> laid;
    random_seed(17);
    const int32_t n = lay_out_asteroid_field(
        MISSION.AST[0],
        [](const FIELDROCKTYP& R, void* TO) {
            static_cast<std::vector<std::pair<double, double>>*>(TO)->emplace_back(20000 + R.DX, -3000 + R.DY);
        },
        &laid);
    EXPECT_EQ(n, 8);  // trunc(1.6^2 x 3) + 1
    std::sort(laid.begin(), laid.end());
    EXPECT_EQ(rocks_near(20000, -3000, 8 * 250), laid);
}

TEST_F(MissionPlay, SeededFieldIsTheSameAtEveryPlayAndTheClockReseedsAroundIt) {
    clock_seed = 11;
    play(M_DEMO, 1);
    const auto seeded = rocks_near(9000, 0, 1250);
    const auto unseeded = rocks_near(-9000, 0, 1250);
    ASSERT_FALSE(seeded.empty());
    ASSERT_FALSE(unseeded.empty());
    const uint32_t after = static_cast<uint32_t>(random_int(1000000));

    clock_seed = 12;
    load_fixture();
    play(M_DEMO, 1);
    EXPECT_EQ(rocks_near(9000, 0, 1250), seeded);
    EXPECT_NE(rocks_near(-9000, 0, 1250), unseeded) << "the field before it follows the clock";
    EXPECT_NE(static_cast<uint32_t>(random_int(1000000)), after)
        << "the generator is reseeded from the clock after the fields";
}

TEST_F(MissionPlay, FieldOfATurnedRegionLiesTurnedWhereTheRegionWasPlaced) {
    // Template origin (2000, 2000), 2000 wide and 1000 high, placed at (50000, 0) with one
    // quarter turn: a template point (x, y) goes to (50000 + (y - 2000), 0 + 2000 - (x - 2000)).
    WAVETYP& W = MISSION.WAVES[1];
    W.OX = W.OY = 2000;
    W.WW = 2000;
    W.WH = 1000;
    W.LNROTATION = 1;
    W.X = 50000;
    W.Y = 0;
    MISSION.AST[2].WVNR = 1;
    play(M_DEMO, 1);
    // The field's square of 2000 around template (3000, 3000) lands around (51000, 1000).
    EXPECT_FALSE(rocks_near(51000, 1000, 1000).empty());
    EXPECT_TRUE(rocks_near(3000, 3000, 1000).empty());
}

// A play without a window (tests, benchmarks) keeps the warp field's rule: the fixture's fields
// at 9000 lie far beyond the plain field of 2000 and are swallowed in the first frame, gone after
// the next purge, while the player's ship at the centre stays; a blocked field swallows nothing.
TEST_F(MissionPlay, WithoutAWindowTheWarpFieldStillSwallowsWhatLiesBeyondIt) {
    ASSERT_EQ(WINDOW, nullptr) << "headless";
    struct CASE {
        bool BLOCKED;
        int32_t FRAMES;
        bool FARROCKS;  // rocks round (9000, 0) still in the pool
        bool MARKED;    // and marked for the next purge
    };
    const std::vector<CASE> cases = {
        {false, 1, true, true},    // swallowed in the first frame, still there until the purge
        {false, 3, false, false},  // gone
        {true, 3, true, false},    // the field switched off
    };
    const bool blocked = WARPFIELDOFF;
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.BLOCKED ? "blocked, " : "") + std::to_string(c.FRAMES) + " frames");
        load_fixture();
        WARPFIELDOFF = c.BLOCKED;
        play(M_DEMO, c.FRAMES);
        int32_t far = 0, marked = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
            if (IOBJS[i].TYP != ASTEROID || std::abs(IOBJS[i].X - 9000) > 1250) continue;
            far++;
            marked += (IOBJS[i].STATE & KILL) != 0;
        }
        EXPECT_EQ(far > 0, c.FARROCKS);
        EXPECT_EQ(far > 0 && marked == far, c.MARKED);
        EXPECT_EQ(IOBJS[VIEW.REFOBJ].STATE & KILL, 0) << "the player at the centre stays";
        EXPECT_EQ(MISSION.RUN.OUTCOME, 0);
    }
    WARPFIELDOFF = blocked;
}

// Without a window the view is sized as the window the settings ask for would size it, so the
// world (the decorations' reach, the view fields) is the one a window would show; the native
// choice and a mode that means nothing take the view's own logical size, never a view without
// a reach.
TEST_F(MissionPlay, WithoutAWindowTheViewTakesTheSizeOfTheSettingsWindow) {
    struct CASE {
        std::string MODE;
        int32_t W, H;
        int32_t SPAWNDIST;  // centre to corner at the widest zoom, in world units
    };
    for (const CASE& c : std::vector<CASE>{{"1280x720", 1067, 600, 12240},
                                           {"800x1000", 600, 750, 9600},
                                           {"?", 960, 600, 11320},
                                           {"0x0", 960, 600, 11320}}) {
        SCOPED_TRACE(c.MODE);
        VIEW = VIEWS;
        SMODEWIN = c.MODE;
        load_fixture();
        play(M_DEMO, 1);
        EXPECT_EQ(VIEW.W, c.W);
        EXPECT_EQ(VIEW.H, c.H);
        EXPECT_EQ(VIEW.CX, c.W / 2) << "the camera centre in the middle of the view";
        EXPECT_EQ(VIEW.SPAWNDIST, c.SPAWNDIST);
    }
    SMODEWIN = "?";
}

TEST_F(MissionPlay, FirstRealObjectIsTheCameraShipAfterThePlaceholder) {
    play(M_DEMO, 1);
    EXPECT_EQ(IOBJS[0].TYP, PLACEHOLDER);
    EXPECT_GE(VIEW.REFOBJ, 1);
    EXPECT_EQ(IOBJS[VIEW.REFOBJ].TYP, SHIP);
    EXPECT_EQ(MISSION.RUN.STARTNRLIST[STARTNRPLAYER], VIEW.REFOBJ);
    EXPECT_EQ(as_ship(VIEW.REFOBJ).STARTNR, STARTNRPLAYER);
}

void note_region(int32_t I, bool EDGE) { calls.push_back("region " + std::to_string(I) + (EDGE ? " edge" : "")); }

TEST_F(MissionPlay, RegionsNamedWithRComeOnlyInTheSecondPassAtTheEdge) {
    MISSIONHOOKS.ACTIVATE_REGION = note_region;
    MISSIONHOOKS.INIT_PLAYERSHIP = [] { note("player ship"); };
    MISSIONHOOKS.EDGEWAVE_COVERPLAYER = [] { note("cover player"); };
    play(M_DEMO, 1);
    const std::vector<std::string> setup(calls.begin(), std::find(calls.begin(), calls.end(), "phase"));
    EXPECT_EQ(setup,
              (std::vector<std::string>{"region 1", "player ship", "cover player", "region 0 edge", "region 1 edge"}));
}

TEST_F(MissionPlay, TriggersOfFiftyPassesAreShownFromTheStart) {
    PLAY.SHOWTRIGGERS = 0;
    play(M_DEMO, 1);
    EXPECT_EQ(PLAY.SHOWTRIGGERS, uint64_t{1}) << "only t_shown, trigger 0";
}

TEST_F(MissionPlay, ReservedSwitchesCountersAndClocksAfterAFrame) {
    MISSION.RUN.COUNTERS[COUNTERSPECIAL].COUNTERVAL = 99;
    MISSION.RUN.SWITCHES[SWITCHSLOWMOTION].SWITCHVAL = true;
    MISSION.RUN.SWITCHES[SWITCHFLOTSAMPICKED].SWITCHVAL = true;
    MISSION.CLOCKS[CLOCKMESSAGE].CLOCKVAL = 777;
    MISSION.CLOCKS[CLOCKGUN].CLOCKVAL = 55;
    MISSION.RUN.CLOCKS[CLOCKGUN].LOCK = true;
    VIEW.ZOOMMIN = 2;
    MISSIONHOOKS.CONTROL_MISSION = [] {
        SHIPPARTTYP& S = as_ship(VIEW.REFOBJ);
        S.SPEEDSET = -S.MAXSPEED;  // full speed back
        PLAY.AUTOPILOT = APA;
    };
    MISSION.CLOCKS[CLOCKMISSION].CLOCKVAL = 12345;
    MISSION.RUN.CLOCKS[CLOCKMISSION].LOCK = true;
    static int32_t started_at;
    started_at = -1;
    MISSIONHOOKS.INIT_MISSIONSCOPE = [] { started_at = WATCH[1].COUNT; };
    play(M_DEMO, 2);
    EXPECT_EQ(MISSION.CLOCKS[CLOCKMISSION].CLOCKVAL, started_at) << "the game time the mission started";
    EXPECT_FALSE(MISSION.RUN.CLOCKS[CLOCKMISSION].LOCK);
    EXPECT_EQ(MISSION.CLOCKS[CLOCKMESSAGE].CLOCKVAL, 777);
    EXPECT_EQ(MISSION.CLOCKS[CLOCKGUN].CLOCKVAL, 0);
    EXPECT_FALSE(MISSION.RUN.CLOCKS[CLOCKGUN].LOCK);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHSLOWMOTION].SWITCHVAL);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHFLOTSAMPICKED].SWITCHVAL);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHAUTOPILOT].SWITCHVAL);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHTARGETSET].SWITCHVAL);
    EXPECT_FALSE(MISSION.RUN.SWITCHES[SWITCHCOMMANDTARGET].SWITCHVAL);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSPEEDSET].COUNTERVAL, -100);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERSPECIAL].COUNTERVAL, 0);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERZOOMSET].COUNTERVAL, 5 - 2 + 1);
    EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERINVENTORY].COUNTERVAL, INVENTORYSIZE);
    PLAY.AUTOPILOT = 0;
}

TEST_F(MissionPlay, IndicesOfAnEarlierMissionNameNothingOfTheNextOne) {
    for (int32_t& t : PLAY.TNAV) t = 2;
    PLAY.CARRIEROBJ = PLAY.DOORSTEP1OBJ = PLAY.DOORSTEP2OBJ = PLAY.CARRIERDRIVEOBJ = 3;
    PLAY.PLAYERWEAPONOBJS.fill(4);
    PLAY.PLAYERSPECIALOBJ = PLAY.PLAYERTURRETOBJ = 5;
    play(M_DEMO, 1);
    EXPECT_EQ(PLAY.TNAV[0], NONE) << "only a played level looks for nav triggers";
    EXPECT_EQ(PLAY.CARRIEROBJ, NONE);
    EXPECT_EQ(PLAY.PLAYERSPECIALOBJ, NONE);

    load_fixture();
    for (int32_t& t : PLAY.TNAV) t = 2;
    PLAY.CARRIEROBJ = PLAY.DOORSTEP1OBJ = PLAY.DOORSTEP2OBJ = PLAY.CARRIERDRIVEOBJ = 3;
    PLAY.PLAYERSPECIALOBJ = 5;
    const auto rocks = rocks_near(9000, 0, 1250);
    play(M_ACTION, 1);
    EXPECT_EQ(PLAY.TNAV[0], 1);
    EXPECT_EQ(PLAY.TNAV[1], 4) << "the later of two triggers named Nav2";
    EXPECT_EQ(PLAY.TNAV[2], 3);
    EXPECT_EQ(PLAY.CARRIEROBJ, NONE);
    EXPECT_EQ(PLAY.DOORSTEP1OBJ, NONE);
    EXPECT_EQ(PLAY.DOORSTEP2OBJ, NONE);
    EXPECT_EQ(PLAY.CARRIERDRIVEOBJ, NONE);
    // The special gun is the ship's own on slot 0, or none when its model is missing.
    if (PLAY.SPECIAL_WEAPONDEF == NONE) {
        EXPECT_EQ(PLAY.PLAYERSPECIALOBJ, NONE);
    } else {
        ASSERT_TRUE(is_alive(PLAY.PLAYERSPECIALOBJ));
        EXPECT_EQ(IOBJS[PLAY.PLAYERSPECIALOBJ].PARENT, VIEW.REFOBJ);
        EXPECT_EQ(as_gun(PLAY.PLAYERSPECIALOBJ).GUNSLOT, 0);
    }
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == GUN) {
            EXPECT_NE(as_gun(i).GTYP, NONE) << "no gun of model -1";
        }
}

// The play record as the first frame of a play finds it, before any step has run.
PLAYTYP at_first_frame;
bool snapshot_due = false;

void snapshot_then_count() {
    if (snapshot_due) at_first_frame = PLAY;
    snapshot_due = false;
    counting_phases();
}

// Whatever a mission leaves in the play record, the next one starts as from a fresh program:
// each case dirties its part in every frame of a played level, and the level played again must
// find at its first frame exactly what a level played after a fresh record found.
TEST_F(MissionPlay, AMissionAfterAnotherStartsFromAFreshPlayRecord) {
    struct CASE {
        const char* WHAT;
        MISSIONHOOK DIRTY;
    };
    const std::vector<CASE> cases = {
        {"the course that follows the player", [] { PLAY.COURSETOPLAYER = 0; }},
        {"the warp field's easing and centre",
         [] {
             std::fill(std::begin(PLAY.WARPFIELDF), std::end(PLAY.WARPFIELDF), 0.5);
             PLAY.NEXTWARPFIELDX = PLAY.WARPFIELDX = 700;
             PLAY.WARPFIELDCOUNTER = 1 << 30;
         }},
        {"the carrier and its guns",
         [] {
             PLAY.CARRIEROBJ = PLAY.DOORSTEP1OBJ = PLAY.DOORSTEP2OBJ = PLAY.CARRIERDRIVEOBJ = VIEW.REFOBJ;
             std::fill(std::begin(PLAY.CARRIERWEAPONLIST), std::end(PLAY.CARRIERWEAPONLIST), 7);
             PLAY.CARRIERWEAPONCOUNT = 3;
         }},
        {"the shown triggers and the markers",
         [] {
             PLAY.SHOWTRIGGERS = ~uint64_t{0};
             for (HORIZONTYP& h : PLAY.HORIZONTRIGGERS) h.CODE = 9;
             PLAY.COUNTDOWNSHOW = true;
         }},
        {"the damage indicator, the shake and the death turn",
         [] {
             PLAY.PLAYERDMGACCU = 5;
             PLAY.PLAYERDMGORBIT = 21;
             PLAY.SHAKE_X = PLAY.SHAKEZOOM = 3;
             PLAY.SHAKECOUNTER = PLAY.DEATHTURNCOUNTER = 1 << 30;
         }},
        {"the map view and its fades",
         [] {
             PLAY.FREECAMERAMODE = 1;
             PLAY.MAPTEXTFADE = PLAY.MAPLINEFADE = 1;
             PLAY.MAPTEXTFADECOUNTER = 1 << 30;
             PLAY.ABORTKEYPRESS = true;
         }},
        {"the player's equipment and timers",
         [] {
             PLAY.ACTIVEDEVICES = ~0u;
             PLAY.SLOWMOTIONCOUNTER = PLAY.PLAYERSAVECOUNTER = 1 << 30;
             PLAY.REMOVEDPASSIVES = 12;
             PLAY.ATTACHCOUNTER = 40;
         }},
    };
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = snapshot_then_count;
    PLAY = PLAYTYP{};
    snapshot_due = true;
    play(M_ACTION, 1);
    ASSERT_FALSE(snapshot_due);
    const PLAYTYP fresh = at_first_frame;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        load_fixture();
        MISSIONHOOKS.CONTROL_MISSION = c.DIRTY;
        play(M_ACTION, 3);
        MISSIONHOOKS.CONTROL_MISSION = [] {};
        load_fixture();
        snapshot_due = true;
        play(M_ACTION, 1);
        EXPECT_TRUE(at_first_frame == fresh);
        EXPECT_EQ(at_first_frame.COURSETOPLAYER, NONE);
        EXPECT_EQ(at_first_frame.CARRIERWEAPONCOUNT, 0);
        EXPECT_EQ(at_first_frame.WARPFIELDF[0], 0);
    }
}

TEST_F(MissionPlay, MissingSpecialAndTurretModelsAreNamedNotMounted) {
    // The demo data defines both: hide their names for this play.
    std::vector<std::pair<size_t, std::string>> hidden;
    for (const std::string& name : {std::string(SPECIALWEAPONNAME), std::string(TURRETWEAPONNAME)}) {
        const int32_t i = SEARCH_STRINGLIST(WEAPONNAMELIST, name);
        if (i < 0) continue;
        hidden.emplace_back(static_cast<size_t>(i), name);
        WEAPONNAMELIST.LIST[static_cast<size_t>(i)] = "hidden_" + name;
    }
    play(M_ACTION, 1);
    for (const auto& [i, name] : hidden) WEAPONNAMELIST.LIST[i] = name;
    const auto l = log();
    const bool named = std::any_of(l.begin(), l.end(), [](const std::string& S) {
        return S.find(SPECIALWEAPONNAME) != std::string::npos || S.find(TURRETWEAPONNAME) != std::string::npos;
    });
    EXPECT_TRUE(named);
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if (IOBJS[i].TYP == GUN) {
            EXPECT_NE(as_gun(i).GTYP, NONE);
        }
}

TEST_F(MissionPlay, PlayerWithoutShipModelIsAFatalErrorNamingTheMission) {
    FatalTrap trap;
    MISSION.PLAYER.TYP = NONE;
    const std::string message = fatal_message([] { play(M_DEMO, 3); });
    EXPECT_NE(message.find("play.mis"), std::string::npos) << message;
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "phase") == calls.end()) << "nothing is played";
}

// ---- the frame ----

void record_frame_hooks() {
    MISSIONHOOKS.CONTROL_MISSION = [] { note("script"); };
    MISSIONHOOKS.GAME_KEYS = [] { note("keys"); };
    MISSIONHOOKS.CHECK_TRIGGER = [] { note("trigger"); };
    MISSIONHOOKS.CARRIER_LANDING = [] { note("landing"); };
    MISSIONHOOKS.DRAW_SCENE = [] { note("scene"); };
    MISSIONHOOKS.DRAW_DEBUG = [] { note("debug"); };
    // A carrier for the played level, as its region would bring it.
    MISSIONHOOKS.INIT_PLAYERSHIP = [] {
        GET_SHIP({.SHIPTYP = IOBJS[VIEW.REFOBJ].ship.SHIPTYPUS,
                  .X = 3000,
                  .FOF = 1,
                  .ATTDIST = NONE,
                  .SHIPNAME = "Carrier"});
    };
}

std::vector<std::string> frames_after_setup() {
    return std::vector<std::string>(std::find(calls.begin(), calls.end(), "phase"), calls.end());
}

TEST_F(MissionPlay, FrameRunsItsStepsInOrderInEveryMode) {
    using V = std::vector<std::string>;
    struct CASE {
        int32_t MODE;
        V FRAMES;
    };
    const std::vector<CASE> cases = {
        {M_DEMO,
         {"phase", "script", "keys", "trigger", "scene", "debug",  // the scan runs in the second
          "phase", "script", "keys", "scene", "debug", "phase", "script", "keys", "trigger", "scene", "debug"}},
        {M_ACTION,
         {"phase", "script", "keys", "landing", "trigger", "scene", "debug", "phase", "script", "keys", "landing",
          "scene", "debug"}},
        {M_DIALOG, {"phase", "script", "keys", "trigger", "scene", "dialog", "debug"}},
    };
    for (const CASE& c : cases) {
        load_fixture();
        calls.clear();
        record_frame_hooks();
        DIALOGSTACKTOP = -1;
        if (c.MODE == M_DIALOG) DIALOGBEGIN([] { note("dialog"); });
        const int32_t n = static_cast<int32_t>(std::count(c.FRAMES.begin(), c.FRAMES.end(), "phase"));
        play(c.MODE, n);
        EXPECT_EQ(frames_after_setup(), c.FRAMES) << "mode " << c.MODE;
        if (c.MODE == M_DIALOG) DIALOGEND();
    }
}

TEST_F(MissionPlay, PausedFrameDrawsAndReadsKeysButStepsNothing) {
    record_frame_hooks();
    MISSIONHOOKS.GAME_KEYS = [] {
        note("keys");
        START_BREAK(BRIGD);
    };
    play(M_DEMO, 3);
    // The menu opens in the first frame's keys: from there on nothing of the world steps.
    EXPECT_EQ(frames_after_setup(),
              (std::vector<std::string>{"phase", "script", "keys", "scene", "debug", "phase", "keys", "scene", "debug",
                                        "phase", "keys", "scene", "debug"}));
    EXPECT_EQ(PLAY.GAMEPAUSED, 0) << "the end of the loop removes every pause reason";
}

TEST_F(MissionPlay, EscapeBreaksOffASelfRunningMissionWhichEndsItsTitleRunsOnceAndFadesOut) {
    reset_mission_hooks();
    MISSIONHOOKS.CONTROL_MISSION = [] { UPDATE_KEY(41, true); };
    static std::vector<int32_t> phases;
    phases.clear();
    MISSIONHOOKS.DRAW_DEBUG = [] { phases.push_back(PLAY.INGAMESTATE); };
    GAME(M_DEMO);
    EXPECT_EQ(MISSION.RUN.OUTCOME, 2);
    EXPECT_EQ(GAMEMODE, M_INACTIVE);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), IGS_RUNNING), 1);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.back(), IGS_STOP);
    EXPECT_EQ(PLAY.FADEVAL_COVER, 1) << "the end fade was played";
    EXPECT_GT(std::count(phases.begin(), phases.end(), IGS_FINAL), 1);
}

namespace {

// What a played level showed, frame by frame, as the end of each frame left it.
struct LevelFrame {
    int32_t INGAMESTATE, GAMEMODE, GAMEPAUSED, SPEEDSET, MAXSPEED;
};
std::vector<LevelFrame> level_frames;
int32_t running_frames = 0;
constexpr int32_t KEY_W = 26, KEY_ESCAPE = 41;

// Holds W from the first running frame, opens the menu with Escape after 30, holds W again
// after 40 (a pause lets go of every key) and wins after 60.
void drive_level() {
    const bool live = player_ship_live();
    level_frames.push_back({PLAY.INGAMESTATE, GAMEMODE, PLAY.GAMEPAUSED, live ? as_ship(VIEW.REFOBJ).SPEEDSET : 0,
                            live ? as_ship(VIEW.REFOBJ).MAXSPEED : 0});
    if (PLAY.INGAMESTATE != IGS_RUNNING) return;
    running_frames++;
    if (running_frames == 1) UPDATE_KEY(KEY_W, true);
    if (running_frames == 30) UPDATE_KEY(KEY_ESCAPE, true);
    if (running_frames == 40) UPDATE_KEY(KEY_W, true);
    if (running_frames == 60) MISSION.RUN.OUTCOME = OUTCOME_WON;
}

}  // namespace

TEST_F(MissionPlay, APlayedLevelOpensUnderItsCoverFliesByTheKeysAndEndsWithItsFade) {
    reset_mission_hooks();
    const GAMECTRLKEYTYP keys = GAMECTRLKEY[0];
    const bool relative = MOVERELATIVE;
    GAMECTRLKEY[0][GAMECTRL_AHEAD] = KEY_W;
    GAMECTRLKEY[0][GAMECTRL_MENU] = KEY_ESCAPE;
    MOVERELATIVE = true;
    level_frames.clear();
    running_frames = 0;
    MISSIONHOOKS.DRAW_DEBUG = drive_level;
    MISSION.RUN.OUTCOME = OUTCOME_NONE;
    GAME(M_ACTION);
    GAMECTRLKEY[0] = keys;
    MOVERELATIVE = relative;
    CLEAR_KEY();

    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_WON);
    ASSERT_FALSE(level_frames.empty());
    EXPECT_EQ(level_frames.front().INGAMESTATE, IGS_INITIAL);
    EXPECT_NE(level_frames.front().GAMEPAUSED & BRSCOPE, 0) << "the game stands under the title";
    EXPECT_EQ(level_frames.back().INGAMESTATE, IGS_STOP);
    // The phases come in their order, each once.
    std::vector<int32_t> order;
    for (const LevelFrame& f : level_frames)
        if (order.empty() || order.back() != f.INGAMESTATE) order.push_back(f.INGAMESTATE);
    EXPECT_EQ(order,
              (std::vector<int32_t>{IGS_INITIAL, IGS_RUNNING_INIT, IGS_RUNNING, IGS_FINAL_INIT, IGS_FINAL, IGS_STOP}));
    // Held W flies at full speed; the menu closed in the frame it opened and play went on, the
    // keys let go by the menu's pause.
    int32_t running = 0;
    for (const LevelFrame& f : level_frames) {
        if (f.INGAMESTATE != IGS_RUNNING) continue;
        running++;
        EXPECT_EQ(f.GAMEMODE, M_ACTION) << "running frame " << running;
        EXPECT_EQ(f.GAMEPAUSED, 0) << "running frame " << running;
        EXPECT_GT(f.MAXSPEED, 0);
        const bool flying = (running >= 2 && running <= 31) || running >= 41;
        EXPECT_EQ(f.SPEEDSET, flying ? f.MAXSPEED : 0) << "running frame " << running;
    }
    EXPECT_EQ(running, 60);
}

TEST_F(MissionPlay, EndOfTheLoopLogsTheMissionAndThePoolsHighWaterMarks) {
    const int32_t language = LANGUAGE;
    LANGUAGE = 1;
    play(M_DEMO, 3);
    LANGUAGE = language;
    const auto l = log();
    const auto at = std::find(l.begin(), l.end(), "Play sample maxn ...");
    ASSERT_NE(at, l.end());
    ASSERT_GE(l.end() - at, 5);
    EXPECT_EQ(at[1], "    objects: " + std::to_string(IOBJMAXN));
    EXPECT_EQ(at[2], "  particles: " + std::to_string(POBJMAXN));
    EXPECT_EQ(at[3], " bg-objects: " + std::to_string(BGOBJMAXN));
    EXPECT_EQ(at[4], "  quadrants: " + std::to_string(QOBJMAXN));
    EXPECT_GT(IOBJMAXN, 1);
    for (auto it = at + 5; it != l.end(); ++it) EXPECT_EQ(it->rfind("  ", 0), 0u) << "a particle line: " << *it;
}

TEST_F(MissionPlay, ShipExitusCountersAreClearedForEveryModel) {
    for (SHIPMODELTYP& M : SHIPARRAY) M.EXITUS[0] = M.EXITUS[1] = M.EXITUS[2] = 4;
    RESET_SHIP_EXITUS();
    for (const SHIPMODELTYP& M : SHIPARRAY)
        EXPECT_EQ(std::vector<int32_t>(M.EXITUS, M.EXITUS + 3), std::vector<int32_t>(3, 0));
}

// ---- frame steps against hand-computed values ----

TEST(MissionPlaySteps, GlideLandsExactlyAndNeverOvershoots) {
    struct CASE {
        double V, S, D, STEP200;  // value, target, rate, CLOCK_0_200
        double V1, D1;
    };
    const std::vector<CASE> cases = {
        {0, 10, 10, 0.5, 5, 10},                             // half way
        {0, 10, 10, 1.0, 10, 10},                            // a step of exactly the rest lands, the next one ends it
        {10, 10, 10, 0.5, 10, 0},                            // arrived: the rate goes
        {0, 10, 10, 1.5, 10, 0},                             // would pass: lands on the target
        {4, -6, -10, 0.25, 1.5, -10},                        // downward
        {4, -6, -10, 2.0, -6, 0},     {3, 9, 0, 1.0, 3, 0},  // no rate, no glide
    };
    for (const CASE& c : cases) {
        CLOCK_0_200 = c.STEP200;
        double v = c.V, d = c.D;
        glide_value(v, c.S, d);
        EXPECT_DOUBLE_EQ(v, c.V1) << c.V << " toward " << c.S << " at " << c.D << " x " << c.STEP200;
        EXPECT_DOUBLE_EQ(d, c.D1);
    }
    CLOCK_0_200 = 0;
}

TEST(MissionPlaySteps, AngleGlidesTheShortWayRoundAndStaysBelow360) {
    struct CASE {
        double V, S, STEP200, V1;
    };
    const std::vector<CASE> cases = {
        {350, 10, 0.25, 355},  // rest +20
        {350, 10, 0.75, 5},    // through 360
        {350, 10, 2.0, 10},    // lands
        {10, 350, 0.5, 0},     // rest -20
        {10, 350, 0.75, 355},
    };
    for (const CASE& c : cases) {
        VIEW = VIEWS;
        VIEW.ANGLEOBJ = c.V;
        VIEW.ANGLEOBJSET = c.S;
        VIEW.ANGLEOBJDELTA = DIFFANGLE(c.S, c.V);
        VIEW.ANGLEVP = c.V;
        VIEW.ANGLEVPSET = c.S;
        VIEW.ANGLEVPDELTA = DIFFANGLE(c.S, c.V);
        CLOCK_0_200 = c.STEP200;
        step_camera_glides();
        EXPECT_DOUBLE_EQ(VIEW.ANGLEOBJ, c.V1) << c.V << " toward " << c.S << " x " << c.STEP200;
        EXPECT_DOUBLE_EQ(VIEW.ANGLEVP, c.V1);
    }
    VIEW = VIEWS;
    CLOCK_0_200 = 0;
}

TEST(MissionPlaySteps, DamageIndicatorRunsItsPatternEvery100Ms) {
    WATCH[1] = WATCHTYP{};
    PLAY.PLAYERDMGACCU = 2;
    PLAY.PLAYERDMGORBIT = 0;
    PLAY.PLAYERDMGCOUNTER = 0;
    struct STEP {
        int32_t TOTAL, ORBIT, ACCU;
    };
    const std::vector<STEP> steps = {
        {50, 1, 1},   {100, 1, 1},  {151, 3, 0},  {200, 3, 0}, {252, 6, 0},
        {353, 12, 0}, {454, 24, 0}, {555, 16, 0}, {656, 0, 0}, {900, 0, 0},
    };
    for (const STEP& s : steps) {
        WATCH[1].COUNT = s.TOTAL;
        step_damage_indicator();
        EXPECT_EQ(PLAY.PLAYERDMGORBIT, s.ORBIT) << "at " << s.TOTAL;
        EXPECT_EQ(PLAY.PLAYERDMGACCU, s.ACCU) << "at " << s.TOTAL;
    }
    EXPECT_EQ(PLAY.PLAYERDMGCOUNTER, 756) << "no step after the pattern ran out";
    WATCH[1] = WATCHTYP{};
}

TEST(MissionPlaySteps, ShakeHalvesAndFlipsEvery25MsAndMovesTheCentre) {
    WATCH[1] = WATCHTYP{};
    VIEW = VIEWS;
    VIEW.CXWORK = 400;
    VIEW.CYWORK = 300;
    VIEW.ZOOMCUR = 0.5;
    SCREENSHAKE = 100;
    SCREENSHAKEF = 1;
    PLAY.SHAKECOUNTER = 0;
    PLAY.SHAKE_X = 8;
    PLAY.SHAKE_Y = -4;
    PLAY.SHAKEZOOM = 0.2;
    PLAY.SHAKEANGLE = 2;
    struct STEP {
        int32_t TOTAL;
        double X;
        int32_t CX, CY;
    };
    const std::vector<STEP> steps = {
        {10, -4, 396, 302}, {20, -4, 396, 302}, {36, 2, 402, 299}, {61, 2, 402, 299}, {62, -1, 399, 300}};
    for (const STEP& s : steps) {
        WATCH[1].COUNT = s.TOTAL;
        step_screen_shake();
        EXPECT_DOUBLE_EQ(PLAY.SHAKE_X, s.X) << "at " << s.TOTAL;
        EXPECT_EQ(VIEW.CX, s.CX) << "at " << s.TOTAL;
        EXPECT_EQ(VIEW.CY, s.CY) << "at " << s.TOTAL;
    }
    EXPECT_DOUBLE_EQ(VIEW.ZOOMDRAW, 0.5 * (1 - 0.025));
    EXPECT_DOUBLE_EQ(PLAY.SHAKEANGLE, -0.25);

    SCREENSHAKE = 0;
    SCREENSHAKEF = 0;
    step_screen_shake();
    EXPECT_EQ(std::vector<double>({PLAY.SHAKE_X, PLAY.SHAKE_Y, PLAY.SHAKEZOOM, PLAY.SHAKEANGLE}),
              std::vector<double>(4, 0.0));
    EXPECT_EQ(VIEW.CX, 400);
    VIEW = VIEWS;
    WATCH[1] = WATCHTYP{};
}

TEST(MissionPlaySteps, DeathTurnSlowsFrom40DegreesToAStopIn4Seconds) {
    WATCH[1] = WATCHTYP{};
    VIEW = VIEWS;
    MISSION.RUN.OUTCOME = -3;
    PLAY.DEATHTURNCOUNTER = 0;
    VIEW.ANGLEVP = 350;
    WATCH[1].COUNT = 1000;
    step_death_turn();
    EXPECT_EQ(PLAY.DEATHTURNCOUNTER, 5000);
    EXPECT_EQ(VIEW.ANGLEVPDELTA, 0) << "the first frame only starts the turn";
    struct STEP {
        int32_t TOTAL;
        double SET, DELTA;
    };
    const std::vector<STEP> steps = {{1000, 30, 40}, {3050, 9, 19}, {4999, 350, 0}, {7000, 350, 0}};
    for (const STEP& s : steps) {
        WATCH[1].COUNT = s.TOTAL;
        step_death_turn();
        EXPECT_DOUBLE_EQ(VIEW.ANGLEVPSET, s.SET) << "at " << s.TOTAL;
        EXPECT_DOUBLE_EQ(VIEW.ANGLEVPDELTA, s.DELTA) << "at " << s.TOTAL;
    }
    MISSION.RUN.OUTCOME = 0;
    PLAY.DEATHTURNCOUNTER = 0;
    VIEW = VIEWS;
    WATCH[1] = WATCHTYP{};
}

}  // namespace

// ---- extreme values from the file ----

// Places, sizes and speeds beyond what play's 32-bit arithmetic carries are held when the
// mission is read, with a warning naming file and line, and the mission then plays soundly
// (the sanitizers stop the test at an overflow).
TEST_F(MissionPlay, ExtremePlacesSizesAndSpeedsAreHeldWhenReadAndPlaySoundly) {
    struct CASE {
        const char* LINE;  // replaces the fixture's unseeded asteroid field, or its first region
        std::vector<std::string> WARNINGS;
        int32_t X, Y, SPEED, SIZE, DENSITY;  // of the first asteroid field afterwards
    };
    const std::string field = "-9000, 0, 0, 0, 0, -1, 5, 2";
    const std::string region = "Rearguard,, 12000, 0, 0, 1";
    const std::vector<CASE> cases = {
        {"2147483647, -2147483648, 0, 0, 0, -1, 5, 2",
         {"line 28: asteroid field x 2147483647 held to 100000000",
          "line 28: asteroid field y -2147483648 held to -100000000"},
         100000000,
         -100000000,
         0,
         5,
         2},
        {"-9000, 0, 0, -2147483648, 0, -1, 5, 2",
         {"line 28: asteroid field speed -2147483648 held to -1000000"},
         -9000,
         0,
         -1000000,
         5,
         2},
        {"-9000, 0, 0, 0, 0, -1, 2147483647, 0",
         {"line 28: asteroid field size 2147483647 held to 1000"},
         -9000,
         0,
         0,
         1000,
         0},
        {"-9000, 0, 0, 0, 0, -1, 5, 2147483647",
         {"line 28: asteroid field density 2147483647 held to 100"},
         -9000,
         0,
         0,
         5,
         100},
        {"-9000, 0, 0, 0, 0, -1, -5, -2",
         {"line 28: asteroid field size -5 held to 0", "line 28: asteroid field density -2 held to 0"},
         -9000,
         0,
         0,
         0,
         0},
        // Numbers no int32 holds read as 0, each with its warning.
        {"NaN, 1e308, 0, -inf, 0, -1, 5, 2.5",
         {"line 28: NaN is no whole number within 32 bits, 0 taken",
          "line 28: 1e308 is no whole number within 32 bits, 0 taken",
          "line 28: -inf is no whole number within 32 bits, 0 taken",
          "line 28: 2.5 is no whole number within 32 bits, 0 taken"},
         0,
         0,
         0,
         5,
         0},
        {"Rearguard,, -2147483648, 2147483647, 0, 1",
         {"line 62: region x -2147483648 held to -100000000", "line 62: region y 2147483647 held to 100000000"},
         -9000,
         0,
         0,
         5,
         2},
    };
    const std::string plain = read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/mission/play.mis");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.LINE);
        std::string text = plain;
        const std::string& old = std::string(c.LINE).rfind("Rearguard", 0) == 0 ? region : field;
        const size_t at = text.find(old + "\r\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, old.size(), c.LINE);
        TempDir dir;
        write_file(dir.path + "/extreme.mis", text);
        FILES[FID_MIS].DIRNAME = dir.path;
        LOGCREATE(logdir.path, "log.txt");
        RESETWARNING();
        ASSERT_TRUE(LOADMISSION("extreme.mis", true));
        EXPECT_EQ(WARNINGCOUNTER(), static_cast<int32_t>(c.WARNINGS.size()));
        for (const std::string& w : c.WARNINGS) {
            const std::string want = "WARNING: mission " + dir.path + "/extreme.mis " + w;
            const std::vector<std::string> l = log();
            EXPECT_NE(std::find(l.begin(), l.end(), want), l.end()) << want;
        }
        const MASTTYP& a = MISSION.AST[0];
        EXPECT_EQ(std::make_tuple(a.X, a.Y, a.SPEED, a.SIZE, a.DENSITY),
                  std::make_tuple(c.X, c.Y, c.SPEED, c.SIZE, c.DENSITY));
        play(M_DEMO, 3);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    RESETWARNING();
}

// ---- the message ring ----

namespace ringplay {
bool map_view = false;
int32_t script_runs = 0;
// The script posts one kept message in its first frame; the map view may be opened meanwhile.
void post_once() {
    if (script_runs++ == 0) POST_MESSAGE("hello", 0.1, 0.1, true, NONE);
    if (map_view) PLAY.FREECAMERAMODE = 1;
}
}  // namespace ringplay

TEST_F(MissionPlay, TheMessageRingStepsInTheFramesWhoseSceneShowsIt) {
    struct CASE {
        const char* what;
        int32_t MODE;
        bool MAP;
        bool STEPPED;
    };
    const CASE cases[] = {
        {"self-running", M_DEMO, false, true},
        {"action view", M_ACTION, false, true},
        {"map view", M_ACTION, true, false},  // the front display is not drawn there
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        load_fixture();
        MISSIONHOOKS.CONTROL_MISSION = ringplay::post_once;
        ringplay::map_view = c.MAP;
        ringplay::script_runs = 0;
        play(c.MODE, 30);  // 600 ms of game time: shown, post time over, archived
        ASSERT_GT(ringplay::script_runs, 0);
        if (c.STEPPED) {
            EXPECT_EQ(PLAY.MESSAGEHEAD, 1);
            EXPECT_FALSE(PLAY.MESSAGESHOWN);
            ASSERT_EQ(PLAY.MESSAGELISTN, 1);
            EXPECT_EQ(PLAY.MESSAGELIST[0], "hello");
        } else {
            EXPECT_EQ(PLAY.MESSAGEHEAD, 0);
            EXPECT_EQ(PLAY.MESSAGETAIL, 1) << "still waiting";
            EXPECT_EQ(PLAY.MESSAGELISTN, 0);
        }
    }
    ringplay::map_view = false;
}

namespace {

int32_t outcome_to_decide = OUTCOME_NONE;
bool decided = false;
std::vector<bool> protected_at_frames;  // the player ship's protection as each frame begins

// The level decided in the script's step of the first frame, with the ship protected for the
// end as the phase machine does at an outcome; no timed protection is running.
void decide_once() {
    if (decided) return;
    decided = true;
    MISSION.RUN.OUTCOME = outcome_to_decide;
    if (player_ship_live()) as_ship(VIEW.REFOBJ).PROTECT = true;
}

void note_protection() {
    protected_at_frames.push_back(player_ship_live() && as_ship(VIEW.REFOBJ).PROTECT);
    counting_phases();
}

}  // namespace

TEST_F(MissionPlay, TheProtectionOfALevelsEndOutlastsTheTimedOne) {
    struct Case {
        const char* what;
        int32_t outcome;
        bool kept;
    };
    const Case cases[] = {
        {"undecided: the protection ran out long ago", OUTCOME_NONE, false},
        {"won", OUTCOME_WON, true},
        {"lost by the script", OUTCOME_LOST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load_fixture();
        outcome_to_decide = c.outcome;
        decided = false;
        protected_at_frames.clear();
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = note_protection;
        MISSIONHOOKS.CONTROL_MISSION = decide_once;
        play(M_ACTION, 4);
        ASSERT_FALSE(ISERROR()) << error_message();
        ASSERT_EQ(protected_at_frames.size(), 4u);
        for (size_t f = 1; f < protected_at_frames.size(); f++) EXPECT_EQ(protected_at_frames[f], c.kept) << f;
    }
}
