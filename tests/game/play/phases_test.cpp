// The phases of a mission play and their fades against a fake interface clock: the timings of a
// level's title and end, of a self-running mission and of further end pages, the break-off by
// Escape, the title lines, and the hull fraction the run keeps.
#include "game/play/phases.h"

#include <string>
#include <vector>

#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/runrecord.h"
#include "game/play/pause.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

// The fade lengths follow from this step. A text or cover fade gains 0.1 a frame and needs an
// eleventh step to arrive, hence the 550 ms that the expected times below are built on. Another
// value would shift those times.
constexpr int32_t FRAMEMS = 50;  // one frame of interface time: a fade moves once per frame
constexpr int32_t PLAYERSHIP = 3;

// Equality lets whole lists of these be compared at once, so a test checks the order of the fade
// states and their timing together.
struct StateAt {
    int32_t FADESTATE;
    int32_t MS;  // interface time of the frame that entered it
    bool operator==(const StateAt&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StateAt. With it a failed comparison prints state and time instead of raw bytes.
void PrintTo(const StateAt& S, std::ostream* OS) { *OS << "{" << S.FADESTATE << " at " << S.MS << "}"; }

struct Phases : testing::Test {
    // Time of the next frame, not of the last one: frame() uses it and then advances it. A test
    // that wants the time of a frame must copy it before the call.
    int32_t now = 0;

    void SetUp() override {
        clear();
        // Positions matter here, as the title lines are looked up relative to the two tags set
        // below. "Uncharted" is IL_GAME + 2, "Proving Ground" IL_GAME + 3, and the level names
        // start at IL_LEVELS + 3, so level 0 reads entry 7, "First", and level 1 entry 8,
        // "Second".
        LETTERINGLIST.LIST = {"tag_game",    "Level",  "Uncharted", "Proving Ground", "tag_levels",
                              "not reached", "locked", "First",     "Second"};
        LETTERINGLIST.N = static_cast<int32_t>(LETTERINGLIST.LIST.size());
        IL_GAME = 0;
        IL_LEVELS = 4;
    }
    void TearDown() override {
        clear();
        LETTERINGLIST = STRINGLIST{};
    }
    // Also called between the cases of a table, so that one case's outcome, phase and ship don't
    // leak into the next. It leaves the letterings alone, because later cases still need them.
    // Whatever a case sets, such as MAXLEVEL or TESTMODE, must be set after this call.
    static void clear() {
        init_world_pools();
        reset_myinput();
        MOUSEINIT();
        reset_timer();
        sound_reset_voices();
        reset_pause();
        reset_myview();
        reset_runrecord();
        reset_campaigns();
        PLAY = PLAYTYP{};
        MISSION.RUN.OUTCOME = OUTCOME_NONE;
        MISSION.RUN.BREAK = false;
        GAMEMODE = M_INACTIVE;
        TESTMODE = false;
        MAXLEVEL = 0;
        CLOCK_0_200 = 0;
    }

    // The player's ship, live, with HP of MASS hit points left.
    static void make_ship(double HP, double MASS) {
        // The share HP / MASS is what the run keeps of the hull: 50 of 200 gives 0.25. The view
        // has to refer to this slot too, as that is how the ship counts as the player's.
        IOBJS[PLAYERSHIP].TYP = SHIP;
        IOBJS[PLAYERSHIP].OHP = HP;
        IOBJS[PLAYERSHIP].OM = MASS;
        VIEW.REFOBJ = PLAYERSHIP;
    }

    // GAMEMODE must be set before the phases are initialised. The ship, level and campaign class
    // are likewise put in place by the tests before they call this.
    void start(int32_t MODE) {
        GAMEMODE = MODE;
        INIT_MISSIONSCOPE();
        now = 0;
    }
    // One frame of the phase machine at interface time now, then time moves on.
    void frame() {
        // Both clocks are set before the phase machine runs, since it reads them in the call. The
        // second is the frame's share of 200 ms: 50 / 200 = 0.25.
        WATCH[0].COUNT = now;
        CLOCK_0_200 = FRAMEMS / 200.0;
        CONTROL_MISSIONSCOPE();
        now += FRAMEMS;
    }
    // Frames until the phase is STOP (at most MAXFRAMES): the fade states in the order entered.
    std::vector<StateAt> run(int32_t UNTILSTATE, int32_t MAXFRAMES = 400) {
        // An entry is added only when the fade state differs from the last one noted, and the
        // first frame adds one in any case, even if it changed nothing. The list is empty if the
        // wanted phase already holds on entry. The frame limit, 400 frames or 20 seconds by
        // default, keeps a phase that never comes from hanging the test.
        std::vector<StateAt> seen;
        for (int32_t f = 0; f < MAXFRAMES && PLAY.INGAMESTATE != UNTILSTATE; f++) {
            const int32_t t = now;
            frame();
            if (seen.empty() || seen.back().FADESTATE != PLAY.FADESTATE) seen.push_back({PLAY.FADESTATE, t});
        }
        return seen;
    }
    void run_title() {
        // ASSERT_EQ returns from a void function only, so the check sits here and not in run(),
        // which returns a list.
        run(IGS_RUNNING);
        ASSERT_EQ(PLAY.INGAMESTATE, IGS_RUNNING);
    }
};

}  // namespace

TEST_F(Phases, ALevelsTitleFadesTheTextInWaitsThenTheCoverOutWhileTheGameRuns) {
    make_ship(1, 1);
    start(M_ACTION);
    std::vector<int32_t> paused_at;
    std::vector<StateAt> seen;
    // The loop of run() is written out here because the pause has to be sampled after each frame
    // as well. The bound of 10000 ms lies well beyond the 3650 ms the title takes.
    while (PLAY.INGAMESTATE != IGS_RUNNING && now < 10000) {
        const int32_t t = now;
        frame();
        if (seen.empty() || seen.back().FADESTATE != PLAY.FADESTATE) seen.push_back({PLAY.FADESTATE, t});
        if ((PLAY.GAMEPAUSED & BRSCOPE) != 0) paused_at.push_back(t);
    }
    // 550 ms text in, 2000 ms wait, 550 ms cover out, 550 ms text out.
    EXPECT_EQ(seen, (std::vector<StateAt>{{INITIAL_FADEIN_TEXT, 0},
                                          {INITIAL_FADEWAIT_TEXT, 550},
                                          {INITIAL_FADEOUT_COVER, 2550},
                                          {INITIAL_FADEOUT_TEXT, 3100},
                                          {INITIAL_FADE_READY, 3650}}));
    EXPECT_EQ(PLAY.FADEVAL_COVER, 0);
    EXPECT_EQ(PLAY.FADEVAL_TEXT, 0);
    EXPECT_FALSE(PLAY.FADINGCOVER || PLAY.FADINGTEXT);
    // The game stands from the first frame until the frame after the cover starts to go.
    ASSERT_FALSE(paused_at.empty());
    EXPECT_EQ(paused_at.front(), 0);
    EXPECT_EQ(paused_at.back(), 2550);
    EXPECT_EQ(PLAY.GAMEPAUSED, 0);
}

TEST_F(Phases, TheTextArrivesOnTheEleventhStepExactlyFull) {
    start(M_ACTION);
    frame();  // the title is set up and the text starts
    std::vector<double> values;
    while (PLAY.FADESTATE == INITIAL_FADEIN_TEXT) {
        // The value is noted after the frame, so the step that leaves the state is still recorded.
        // That step is the eleventh value, the one that is exactly 1.
        frame();
        values.push_back(PLAY.FADEVAL_TEXT);
    }
    // This must stop the test on failure, because the lines below index up to values[10].
    ASSERT_EQ(values.size(), 11u);
    EXPECT_NEAR(values[9], 1.0, 1e-9);
    EXPECT_LT(values[9], 1.0) << "ten steps of 0.1 fall just short of 1";
    EXPECT_EQ(values[10], 1.0) << "the arriving step lands on the end";
}

TEST_F(Phases, EndSequencesOfALevelAndOfASelfRunningMission) {
    struct Case {
        const char* what;
        int32_t MODE;
        int32_t OUTCOME;
        std::vector<StateAt> seen;  // from the frame the outcome is seen
    };
    const Case cases[] = {
        // 550 ms empty page in, 4000 ms the game runs on, 550 ms cover in, 50 ms, 550 ms out.
        {"level won",
         M_ACTION,
         OUTCOME_WON,
         {{INITIAL_FADE_READY, 0},
          {FINAL_FADEIN_TEXT, 50},
          {FINAL_FADEWAIT_PRECOVER, 600},
          {FINAL_FADEIN_COVER, 4600},
          {FINAL_FADEWAIT_TEXT, 5150},
          {FINAL_FADEOUT_TEXT, 5200},
          {FINAL_FADE_READY, 5750}}},
        {"self-running, no pages",
         M_DEMO,
         OUTCOME_WON,
         {{INITIAL_FADE_READY, 0}, {FINAL_FADEIN_COVER, 50}, {FINAL_FADE_READY, 600}}},
    };
    for (const Case& c : cases) {
        clear();
        make_ship(1, 1);
        start(c.MODE);
        run_title();
        // The next frame is the one that sees the outcome, so it gets time 0 once t0 is taken off.
        // It still shows the finished title fade, which is why both expected lists open with
        // INITIAL_FADE_READY. The end sequence follows one frame later; for a level its times add
        // up as 50 + 550 = 600, + 4000 = 4600, + 550 = 5150, + 50 = 5200, + 550 = 5750.
        const int32_t t0 = now;
        MISSION.RUN.OUTCOME = c.OUTCOME;
        std::vector<StateAt> seen = run(IGS_STOP);
        for (StateAt& s : seen) s.MS -= t0;
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP) << c.what;
        EXPECT_EQ(PLAY.FADEVAL_COVER, 1) << c.what << ": the cover stays for the screen after";
        EXPECT_EQ(MISSION.RUN.OUTCOME, c.OUTCOME) << c.what << ": the phases never clear an outcome";
    }
}

TEST_F(Phases, ASelfRunningMissionFadesOnlyItsCoverAtTheStart) {
    make_ship(1, 1);
    start(M_DEMO);
    // The list has no text states at all: the cover starts to go on the first frame and the game
    // is running 550 ms later, against 3650 ms for a level.
    EXPECT_EQ(run(IGS_RUNNING), (std::vector<StateAt>{{INITIAL_FADEOUT_COVER, 0}, {INITIAL_FADE_READY, 550}}));
    EXPECT_TRUE(as_ship(PLAYERSHIP).PROTECT);
    EXPECT_EQ(PLAY.GAMEPAUSED, 0) << "a self-running mission runs under its cover";
    EXPECT_EQ(PLAY.AUTOPILOT, APCINEMA);
}

TEST_F(Phases, AMenuBackgroundRunsAtOnceWithoutFades) {
    make_ship(1, 1);
    start(M_DIALOG);
    frame();
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING);
    EXPECT_EQ(PLAY.FADESTATE, FINAL_FADE_READY);
    EXPECT_FALSE(PLAY.FADINGCOVER);
    EXPECT_TRUE(as_ship(PLAYERSHIP).PROTECT);
    // A hundred frames are 5000 ms, longer than the 4000 ms wait at a level's end, so a timed
    // phase of that length would show up here.
    for (int32_t i = 0; i < 100; i++) frame();
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_RUNNING) << "only its dialog procedure stops it";
}

TEST_F(Phases, EscapeInASelfRunningTitleEndsItWithOneRunningFrame) {
    make_ship(1, 1);
    start(M_DEMO);
    frame();
    frame();
    // BREAK is a request that the phase machine takes and clears in the next frame. Two frames
    // have passed by now, so it arrives in the middle of the cover fade and not at its start.
    MISSION.RUN.BREAK = true;
    frame();
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_BROKENOFF) << "at once";
    EXPECT_FALSE(MISSION.RUN.BREAK);
    EXPECT_EQ(PLAY.FADESTATE, INITIAL_FADEOUT_COVER) << "the title fade goes on";
    // The title fade ends in the running phase although the outcome is already set. The next frame
    // then sees that outcome and moves on to the end, so the running phase is observed after
    // exactly one frame.
    int32_t running_frames = 0;
    while (PLAY.INGAMESTATE != IGS_STOP && now < 10000) {
        frame();
        if (PLAY.INGAMESTATE == IGS_RUNNING) running_frames++;
    }
    EXPECT_EQ(running_frames, 1);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP);
    EXPECT_EQ(PLAY.FADEVAL_COVER, 1) << "the end fade was played";
}

TEST_F(Phases, EscapeInALevelsEndWaitCutsItShort) {
    make_ship(1, 1);
    start(M_ACTION);
    run_title();
    MISSION.RUN.OUTCOME = OUTCOME_LOST;
    while (PLAY.FADESTATE != FINAL_FADEWAIT_PRECOVER) frame();
    frame();
    frame();
    // The first frame after this takes the request, the second one starts the cover. As now is
    // already past both, the difference comes to 100 ms, just the 2 * FRAMEMS allowed below;
    // without the break the wait would last 80 frames.
    const int32_t t = now;
    MISSION.RUN.BREAK = true;
    frame();
    EXPECT_FALSE(MISSION.RUN.BREAK);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_LOST) << "a level keeps its outcome";
    frame();
    EXPECT_EQ(PLAY.FADESTATE, FINAL_FADEIN_COVER) << "100 ms into a wait of 4000";
    EXPECT_LE(now - t, 2 * FRAMEMS);
    // An Escape during the cover fade changes nothing of it.
    MISSION.RUN.BREAK = true;
    frame();
    EXPECT_EQ(PLAY.FADESTATE, FINAL_FADEIN_COVER);
    EXPECT_NE(PLAY.GAMEPAUSED & BRSCOPE, 0) << "the game freezes as the cover comes";
}

TEST_F(Phases, TitleLinesByLevelAndTheLevelsReachedBefore) {
    struct Case {
        int32_t LEVEL, MAXLEVEL;
        std::vector<std::string> lines;
        std::vector<int32_t> classes;
    };
    // Levels count from 0 but are shown from 1. The name appears only if LEVEL is below MAXLEVEL:
    // level 1 reads "Second" with 2 and "Uncharted" with 1. Level 5 would need entry 4 + 3 + 5 =
    // 12 of a list of 9, so its name is empty. Level 99 ignores MAXLEVEL. The first line has class
    // 1, a name below it class 0.
    const Case cases[] = {
        {0, 2, {"1", "First"}, {1, 0}},     {1, 2, {"2", "Second"}, {1, 0}},
        {1, 1, {"2", "Uncharted"}, {1, 0}},  // not reached in an earlier run
        {5, 9, {"6", ""}, {1, 0}},           // a name the letterings lack reads empty
        {99, 0, {"Proving Ground"}, {1}},    // the one-off level: one line
        {99, 10, {"Proving Ground"}, {1}},
    };
    for (const Case& c : cases) {
        clear();
        AGAME.PLAYERLEVEL = c.LEVEL;
        MAXLEVEL = c.MAXLEVEL;
        start(M_ACTION);
        frame();
        ASSERT_EQ(PLAY.FADEPAGEN, 1);
        std::vector<std::string> lines;
        std::vector<int32_t> classes;
        for (int32_t i = 0; i < PLAY.FADETEXTN[0]; i++) {
            lines.push_back(PLAY.FADETEXT[0][i]);
            classes.push_back(PLAY.FADETEXTCLASS[0][i]);
        }
        EXPECT_EQ(lines, c.lines) << "level " << c.LEVEL;
        EXPECT_EQ(classes, c.classes) << "level " << c.LEVEL;
    }
}

TEST_F(Phases, TheRunKeepsTheHullOfACampaignLevelOnly) {
    struct Case {
        const char* what;
        int32_t CLASS, MODE;
        bool TEST;
        int32_t OUTCOME;
        bool ship;  // the player's ship is still there
        double MASS;
        double kept;
    };
    // The value 0.9 is what the run held before, so it marks the cases where nothing may be
    // written, while 0.25 is 50 / 200 from the ship. A mass of 0 must leave the old value, as no
    // fraction can be formed from it.
    const Case cases[] = {
        {"won", CCKR, M_ACTION, false, OUTCOME_WON, true, 200, 0.25},
        {"lost", CCKR, M_ACTION, false, OUTCOME_LOST, true, 200, 0.25},
        {"ship gone", CCKR, M_ACTION, false, OUTCOME_PLAYERGONE, false, 200, 0.9},
        {"ship without mass", CCKR, M_ACTION, false, OUTCOME_WON, true, 0, 0.9},
        {"editor test", CCKR, M_ACTION, true, OUTCOME_WON, true, 200, 0.9},
        {"story campaign", CCSTORY, M_ACTION, false, OUTCOME_WON, true, 200, 0.9},
        {"self-running", CCKR, M_DEMO, false, OUTCOME_WON, true, 200, 0.9},
    };
    for (const Case& c : cases) {
        clear();
        CMPHEAD.CMPCLASS = c.CLASS;
        TESTMODE = c.TEST;
        AGAME.PLAYERSTRUCTURE = 0.9;
        if (c.ship) make_ship(50, c.MASS);
        start(c.MODE);
        run_title();
        MISSION.RUN.OUTCOME = c.OUTCOME;
        // One frame is enough: the hull is stored in the same frame that sees the outcome and
        // leaves the running phase, before the end fades begin.
        frame();
        EXPECT_EQ(PLAY.INGAMESTATE, IGS_FINAL_INIT) << c.what;
        EXPECT_DOUBLE_EQ(AGAME.PLAYERSTRUCTURE, c.kept) << c.what;
        if (c.ship) {
            EXPECT_TRUE(as_ship(PLAYERSHIP).PROTECT) << c.what;
        }
    }
}

TEST_F(Phases, FurtherEndPagesScrollInWithin200Ms) {
    make_ship(1, 1);
    start(M_DEMO);
    run_title();
    MISSION.RUN.OUTCOME = OUTCOME_WON;
    frame();  // the outcome is seen
    frame();  // the end sequence starts with no pages; two are given before its fades begin
    PLAY.FADESTATE = FINAL_FADE_INIT;
    PLAY.FADEPAGEN = 2;
    const int32_t t0 = now;
    std::vector<StateAt> seen = run(IGS_STOP);
    for (StateAt& s : seen) s.MS -= t0;
    // With two pages the text wait is 4000 ms for each page, where a level's single page has 50
    // ms. The wait before the cover is one frame here, as this is a self-running mission. From
    // 1150 it goes + 4000 = 5150, + 200 for the scroll = 5350, + 4000 = 9350, + 550 = 9900.
    EXPECT_EQ(seen, (std::vector<StateAt>{{FINAL_FADEIN_TEXT, 0},
                                          {FINAL_FADEWAIT_PRECOVER, 550},
                                          {FINAL_FADEIN_COVER, 600},
                                          {FINAL_FADEWAIT_TEXT, 1150},
                                          {FINAL_SCROLLUP_TEXT, 5150},
                                          {FINAL_FADEWAIT_TEXT, 5350},
                                          {FINAL_FADEOUT_TEXT, 9350},
                                          {FINAL_FADE_READY, 9900}}));
    // Pages count from 0, so 1 is the second and last. The scroll offset must be back at 0 once
    // the new page stands.
    EXPECT_EQ(PLAY.FADEPAGECUR, 1);
    EXPECT_EQ(PLAY.FADESCROLL, 0);
}

TEST_F(Phases, APageCountBeyondThePageTableIsHeldToIt) {
    make_ship(1, 1);
    start(M_DEMO);
    run_title();
    MISSION.RUN.OUTCOME = OUTCOME_WON;
    frame();
    frame();
    PLAY.FADESTATE = FINAL_FADE_INIT;
    PLAY.FADEPAGEN = 1000;
    // A further page costs 4200 ms, or 84 frames, so a thousand pages would need about 84000
    // frames. Reaching the stop within 2000 therefore shows that the count was cut, and the
    // default limit of 400 would cover only four pages.
    run(IGS_STOP, 2000);
    EXPECT_EQ(PLAY.INGAMESTATE, IGS_STOP);
    EXPECT_EQ(PLAY.FADEPAGECUR, FADEPAGEMAX - 1);
}
