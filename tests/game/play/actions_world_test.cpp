// The script's actions on the world, the view and the mission's end, each group on the fixture
// mission with a real world built on the demo tree and the drawing off.  The routines are called
// through the interpreter's table as the game ships it.
#include "game/play/actions_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "game/play/controlblocks.h"
#include "game/play/missioninit.h"
#include "game/play/missionplay.h"
#include "game/play/phases.h"
#include "missionfixture.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

// ---- what the world asked of the sound ----

std::vector<uint32_t> played;        // samples granted and played, in order
std::vector<int32_t> stopped;        // voices stopped
constexpr int32_t VOICEBASE = 7000;  // the voice granted for sample s is VOICEBASE + s
// The voice number carries the sample: sample 3 is granted voice 7003, and record_play subtracts
// VOICEBASE to file 3 again. An unexpected play therefore shows up in played under its own sample
// number.
int32_t record_get_2d(uint32_t S, float) { return VOICEBASE + static_cast<int32_t>(S); }
void record_play(int32_t V) { played.push_back(static_cast<uint32_t>(V - VOICEBASE)); }
// Files the voice number as it comes, without subtracting VOICEBASE, since the test that stops a
// voice sets the channel numbers 3 and 4 by hand.
void record_stop(int32_t V) { stopped.push_back(V); }

// The model's index in SHIPNAMELIST. SetUp requires it to be 0 or more before any ship is built
// with it.
int32_t model_named(const char* NAME) { return SEARCH_STRINGLIST(SHIPNAMELIST, NAME); }

// The smokes of ship S, newest first.
std::vector<int32_t> smokes(int32_t S) {
    std::vector<int32_t> v;
    // The chain starts at the ship's HEADDAMAGE and runs through PREDEFFECT until an index lies
    // outside the table. The limit of 100 ends the walk even if a faulty chain loops back on
    // itself, so a test fails on the count instead of hanging.
    for (int32_t e = as_ship(S).HEADDAMAGE; in_table(e, MAXIOBJS) && v.size() < 100; e = IOBJS[e].eff.PREDEFFECT)
        v.push_back(e);
    return v;
}

// Gives each test a fresh world and an initialised fixture mission, with the sound calls replaced
// by the recorders above. The tests set up ships with spawn and user, run one action with act, and
// then read the globals MISSION, PLAY, VIEW and IOBJS. As those are shared by the whole program,
// SetUp saves or rebuilds what the tests change and TearDown puts it back.
class Actions : public DemoPlay {
public:
    void SetUp() override {
        // The base fixture comes first, as the model names looked up below are those of the demo
        // tree. The macro leaves SetUp if the base reports a fatal failure.
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        saved_watch = WATCH[1];
        saved_view = VIEW;
        played.clear();
        stopped.clear();
        world_sound.get_2d = record_get_2d;
        world_sound.fx_play = record_play;
        world_sound.fx_stop = record_stop;
        raider = model_named("sh_vesk_raider");
        ASSERT_GE(raider, 0) << "the demo tree has the raider";
        VIEW.REFOBJ = NONE;
        PLAY = PLAYTYP{};
        // Empty the pools first, then make the placeholder object in them. The tests that rebuild
        // the world between their rows repeat this pair in the same order.
        init_world_pools();
        make_placeholder_object();
        make_fixture_mission(MISSION);
        // Each object of each wave gets a model known to exist in the demo tree, so that region
        // activation can build it. This has to follow make_fixture_mission, which fills the
        // mission, and precede INIT_MISSION.
        for (WAVETYP& W : MISSION.WAVES)
            for (WOBJTYP& O : W.OBJS) O.TYP = raider;
        INIT_MISSION();
        saved_mode = GAMEMODE;
        // Demo mode with TESTMODE off is the state in which no action under test is held back:
        // changing the player is refused in M_ACTION, and the campaign records are not written
        // while TESTMODE is on.
        GAMEMODE = M_DEMO;
        TESTMODE = false;
    }
    void TearDown() override {
        // The ships go before the mission they are filed in. The sound hooks and the random
        // generator are reset too, since the tests replace the first and reseed the second.
        init_world_pools();
        clear_mission(MISSION);
        PLAY = PLAYTYP{};
        WATCH[1] = saved_watch;
        VIEW = saved_view;
        GAMEMODE = saved_mode;
        TESTMODE = false;
        reset_world_sound();
        reset_myrandom();
        DemoPlay::TearDown();
    }

    // Runs one action the way the interpreter does, through the routine table. KIND serves both as
    // the table index and as the action's own type, so the two cannot disagree. VAL stays NOLINK
    // for actions that take no value.
    static void act(int32_t KIND, int32_t INDEX, int32_t VAL = NOLINK) {
        ACTTYP A;
        A.ACTTYPUS = static_cast<uint8_t>(KIND);
        A.ACTINDEX = INDEX;
        A.ACTVAL = VAL;
        CONTROLACTIONS.KIND[static_cast<size_t>(KIND)](0, A);
    }
    // A raider in the world filed under start number NR, side FOF.
    int32_t spawn(int32_t NR, uint8_t FOF = 2, int32_t X = 0, int32_t Y = 500) const {
        const int32_t s = GET_SHIP({.SHIPTYP = raider, .X = X, .Y = Y, .FOF = FOF});
        // A negative index means no ship was made. It is handed back before anything is filed,
        // because as_ship and the start number list need a real index.
        if (s < 0) return s;
        as_ship(s).STARTNR = NR;
        // The object actions find their ship through this list. Spawning again under the same
        // number redirects the entry to the new ship, while the old one stays in the world; the
        // side change test relies on that from row to row.
        MISSION.RUN.STARTNRLIST[NR] = s;
        return s;
    }
    // The user's ship, the camera's reference, on side 1.
    int32_t user() const {
        const int32_t p = spawn(STARTNRPLAYER, 1, 0, 0);
        VIEW.REFOBJ = p;
        return p;
    }

    WATCHTYP saved_watch;
    VIEWTYP saved_view;
    int32_t saved_mode = M_INACTIVE;
    int32_t raider = NONE;
};

// ---- regions ----

TEST_F(Actions, RegionsSpawnOnceChooseAmongTheInactiveAndOverwriteMinionsForOneMission) {
    // Activation spawns the region's object once.
    act(ACTACTIVATEREGION, FXRAIDNORTH);
    const int32_t s = MISSION.RUN.STARTNRLIST[FXRAIDERNR];
    ASSERT_NE(s, NONE);
    // The same index in the list after a second activation shows that no new object replaced the
    // first one.
    act(ACTACTIVATEREGION, FXRAIDNORTH);
    EXPECT_EQ(MISSION.RUN.STARTNRLIST[FXRAIDERNR], s);
    EXPECT_TRUE(MISSION.RUN.WAVES[FXRAIDNORTH].ACTIVATED);

    // The group choice draws from the general generator: the seeds below give each member once.
    uint32_t seed_of[2] = {0, 0};
    // 0 stands for "not found yet", which is why the seeds start at 1. The loop ends as soon as
    // both results of random_int(2) have a seed, and the two asserts below catch a search that ran
    // out.
    for (uint32_t seed = 1; seed < 100 && (seed_of[0] == 0 || seed_of[1] == 0); seed++) {
        random_seed(seed);
        seed_of[random_int(2)] = seed;
    }
    ASSERT_NE(seed_of[0], 0u);
    ASSERT_NE(seed_of[1], 0u);
    struct CASE {
        const char* WHAT;
        bool NORTH, SOUTH;  // already active
        uint32_t SEED;
        bool NORTHAFTER, SOUTHAFTER;
        bool DRAWS;  // a number is drawn
    };
    const std::vector<CASE> cases = {
        {"no inactive member: nothing", true, true, 1, true, true, false},
        {"one inactive member, taken without a draw", false, true, 1, true, true, false},
        {"two, the draw takes the second", false, false, seed_of[1], false, true, true},
        {"two, the draw takes the first", false, false, seed_of[0], true, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        init_world_pools();
        make_placeholder_object();
        // The pools were just emptied, so entries left from the row before would name ships that
        // no longer exist.
        std::fill(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST), NONE);
        MISSION.RUN.WAVES[FXRAIDNORTH].ACTIVATED = c.NORTH;
        MISSION.RUN.WAVES[FXRAIDSOUTH].ACTIVATED = c.SOUTH;
        random_seed(c.SEED);
        // Taken after seeding and before the action. Comparing the generator's whole state reveals
        // a draw even where the regions end up the same with or without one.
        const std::string before = random_state();
        // The index only names the group, not the region to start: the call always passes
        // FXRAIDSOUTH, yet the last row expects the north region to be activated.
        act(ACTACTIVATEREGIONRND, FXRAIDSOUTH);
        EXPECT_EQ(MISSION.RUN.WAVES[FXRAIDNORTH].ACTIVATED, c.NORTHAFTER);
        EXPECT_EQ(MISSION.RUN.WAVES[FXRAIDSOUTH].ACTIVATED, c.SOUTHAFTER);
        EXPECT_EQ(random_state() != before, c.DRAWS);
    }
    const std::string before = random_state();
    act(ACTACTIVATEREGIONRND, FXHOME);  // "home" has no group: nothing, not even a draw
    EXPECT_EQ(random_state(), before);

    // The overwrite names the raider's model for ships that projectiles create; the shared
    // models keep what they were read with, and the next mission's fresh record has none.
    // The template fields of every rocket and missile model, as read.
    auto templates = [] {
        std::vector<int32_t> v;
        // Flattens two fields of each model in both arrays into one list, so a single comparison
        // before and after the overwrites covers them all.
        for (const auto* A : {&ROCKETARRAY, &MISSLEARRAY})
            for (const MISSLEMODELTYP& m : *A) v.insert(v.end(), {m.TEMPLATEREGION, m.TEMPLATEINDEX});
        return v;
    };
    const std::vector<int32_t> read_with = templates();
    act(ACTENABLEMINIONOVERWRITE, FXRAIDNORTH, 2);  // the region has one object: nothing
    EXPECT_EQ(PLAY.MINIONOVERWRITE[0], MINIONOVERWRITETYP{});
    act(ACTENABLEMINIONOVERWRITE, FXRAIDNORTH, 1);
    // The script counts objects from 1 and the record from 0, so value 1 is stored as INDEX 0.
    EXPECT_EQ(PLAY.MINIONOVERWRITE[0], (MINIONOVERWRITETYP{.SHIPMODEL = raider, .REGION = FXRAIDNORTH, .INDEX = 0}));
    // Entries are keyed by ship model. Both regions use the raider here, so the second call
    // rewrites entry 0 and leaves entry 1 empty.
    act(ACTENABLEMINIONOVERWRITE, FXHOME, 1);  // the same model again replaces its entry
    EXPECT_EQ(PLAY.MINIONOVERWRITE[0], (MINIONOVERWRITETYP{.SHIPMODEL = raider, .REGION = FXHOME, .INDEX = 0}));
    EXPECT_EQ(PLAY.MINIONOVERWRITE[1], MINIONOVERWRITETYP{});
    EXPECT_EQ(templates(), read_with);
    EXPECT_EQ(PLAYTYP{}.MINIONOVERWRITE[0], MINIONOVERWRITETYP{});
    act(ACTDISABLEMINIONOVERWRITE, NONE);
    EXPECT_EQ(PLAY.MINIONOVERWRITE[0], MINIONOVERWRITETYP{});
}

// ---- messages ----

// The value of "activate region object" counts the region's objects from 1: over a region of
// three, 1 to 3 bring that one object alive and nothing else, 0 and 4 none.
TEST_F(Actions, ActivateRegionObjectCountsTheObjectsFromOne) {
    WAVETYP& W = MISSION.WAVES[FXRAIDNORTH];
    W.OBJN = 3;
    for (int32_t l = 0; l < 3; l++) {
        // Copying object 0 gives all three the same raider model, and RND is switched off so that
        // none of them is left to chance. The X positions become 0, 100 and 200.
        W.OBJS[l] = W.OBJS[0];
        W.OBJS[l].RND = false;
        W.OBJS[l].X = 100 * l;  // apart, so no two collide at birth
    }
    const struct {
        int32_t VAL;
        int32_t ALIVE;  // the object that comes alive, NONE for none
    } cases[] = {{0, NONE}, {1, 0}, {2, 1}, {3, 2}, {4, NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.VAL);
        init_world_pools();
        make_placeholder_object();
        std::fill(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST), NONE);
        MISSION.RUN.WAVES[FXRAIDNORTH].ACTIVATED = false;
        act(ACTACTIVATEREGIONOBJECT, FXRAIDNORTH, c.VAL);
        for (int32_t l = 0; l < 3; l++) {
            // The objects of a region are filed under consecutive start numbers, the first under
            // FXRAIDERNR. For value 2 only FXRAIDERNR + 1 may hold a ship; for 0 and 4 ALIVE is
            // NONE, which matches no l, so all three must be empty.
            const int32_t s = MISSION.RUN.STARTNRLIST[FXRAIDERNR + l];
            EXPECT_EQ(s != NONE, l == c.ALIVE) << "object " << l;
            if (s != NONE) {
                EXPECT_EQ(IOBJS[s].TYP, SHIP);
            }
        }
        EXPECT_FALSE(MISSION.RUN.WAVES[FXRAIDNORTH].ACTIVATED) << "one object, not the region";
    }
}

// Follows a message from the mission's text series into the ring PLAY.MESSAGES and, once the ring
// is full, on into the log PLAY.MESSAGELIST. The texts are changed in place between posts, so the
// test also shows that the ring holds the wording from the time of posting.
TEST_F(Actions, MessagesArePostedJoinedAndCutAndTheQueueKeepsTheNineNewest) {
    TEXTSERIESTYP& S = MISSION.TEXTSERIES[FXBRIEFING];
    TEXTTYP& m = S.TEXTS[0];
    const size_t lang = static_cast<size_t>(LANGUAGE);
    m.LINEN[lang] = 3;
    // The lines are joined with nothing between them, so the blank in "Contact ahead." has to come
    // from the first line itself.
    m.TEXT[lang][0] = "Contact ";
    m.TEXT[lang][1] = "ahead";
    m.TEXT[lang][2] = ".";
    // The durations here are a thousandth of what is posted: 4 becomes 4000 in MESSAGETIME and 2
    // becomes 2000 in MESSAGEPOSTTIME.
    m.DURATION = 4;
    m.DURPOST = 2;
    m.DURANTE = 1;
    m.SOUNDNAME = SAMPLEFILES.N == 0 ? "" : SAMPLEFILES.LIST[0];
    // Cleared so that the index 0 expected further down can only come from INIT_MISSION looking up
    // SOUNDNAME. Without samples the name is empty and the index has to stay NONE.
    m.SOUNDINDEX = NONE;
    S.TEXTS[1].LINEN[lang] = 2;
    // Together the two lines have 300 characters. A posted message holds 255, so all 200 of the
    // first line and 55 of the second remain.
    S.TEXTS[1].TEXT[lang][0] = std::string(200, 'a');
    S.TEXTS[1].TEXT[lang][1] = std::string(100, 'b');
    S.TEXTS[2] = m;  // beyond TEXTN (2): an older mission's text
    INIT_MISSION();  // resolves the sound
    ASSERT_EQ(S.TEXTN, 2);

    act(ACTSHOWMESSAGE, FXBRIEFING, 1);
    // The head is at 0 and the first message goes into slot 1: the slot at the head holds no
    // waiting message.
    EXPECT_EQ(PLAY.MESSAGETAIL, 1);
    EXPECT_EQ(PLAY.MESSAGES[1], "Contact ahead.");
    EXPECT_EQ(PLAY.MESSAGETIME[1], 4000);
    EXPECT_EQ(PLAY.MESSAGEPOSTTIME[1], 2000);
    EXPECT_TRUE(PLAY.MESSAGEKEEP[1]);
    EXPECT_EQ(PLAY.MESSAGESOUND[1], SAMPLEFILES.N == 0 ? NONE : 0);
    act(ACTSHOWMESSAGE, FXBRIEFING, 2);
    EXPECT_EQ(PLAY.MESSAGES[2], std::string(200, 'a') + std::string(55, 'b'));
    EXPECT_EQ(PLAY.MESSAGESOUND[2], NONE);
    // Slot 2 of the series does hold a full text, so a check against the array size alone would
    // post it. The limit has to be TEXTN.
    act(ACTSHOWMESSAGE, FXBRIEFING, 3);  // number 3 of a series of 2: nothing posted
    EXPECT_EQ(PLAY.MESSAGETAIL, 2);
    EXPECT_EQ(PLAY.MESSAGES[3], "");

    // Eleven posts before the display takes one: the ring keeps the nine newest waiting, in
    // order, behind the head; the dropped kept ones go to the log.
    PLAY = PLAYTYP{};
    for (int32_t i = 1; i <= 11; i++) {
        S.TEXTS[0].LINEN[lang] = 1;
        S.TEXTS[0].TEXT[lang][0] = "m" + std::to_string(i);
        act(ACTSHOWMESSAGE, FXBRIEFING, 1);
    }
    EXPECT_EQ(PLAY.MESSAGEHEAD, 0);
    std::vector<std::string> waiting;
    // Starts one past the head and ends after taking the slot at the tail, so the tail message is
    // included. The first post went to slot 1, but after eleven posts slot 1 holds "m3": the
    // waiting messages have moved up. The limit of 20 ends the walk if the tail is never met.
    for (int32_t k = (PLAY.MESSAGEHEAD + 1) % MESSAGEMAXN; waiting.size() < 20; k = (k + 1) % MESSAGEMAXN) {
        waiting.push_back(PLAY.MESSAGES[k]);
        if (k == PLAY.MESSAGETAIL) break;
    }
    EXPECT_EQ(waiting, (std::vector<std::string>{"m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11"}));
    // Eleven posts less nine waiting leaves two, logged oldest first.
    ASSERT_EQ(PLAY.MESSAGELISTN, 2);
    EXPECT_EQ(PLAY.MESSAGELIST[0], "m1");
    EXPECT_EQ(PLAY.MESSAGELIST[1], "m2");
    act(ACTCLEARMESSAGES, NONE);
    EXPECT_EQ(PLAY.MESSAGELISTN, 0);

    // The fresh record of a mission start: texts empty, sounds -1, the rest 0.
    const PLAYTYP fresh;
    for (int32_t k = 0; k < MESSAGEMAXN; k++) {
        EXPECT_EQ(fresh.MESSAGES[k], "");
        EXPECT_EQ(fresh.MESSAGESOUND[k], NONE);
        EXPECT_EQ(fresh.MESSAGETIME[k] + fresh.MESSAGEPOSTTIME[k], 0);
        EXPECT_FALSE(fresh.MESSAGEKEEP[k]);
    }
    EXPECT_EQ(
        fresh.MESSAGEHEAD + fresh.MESSAGETAIL + fresh.MESSAGECOUNTER + fresh.MESSAGEPOSTCOUNTER + fresh.MESSAGELISTN,
        0);
}

TEST_F(Actions, PlaySoundIsOneUnpositionedVoice) {
    // Sample 3 must exist for the first call to be a valid one.
    ASSERT_GT(SAMPLEFILES.N, 3) << "the demo tree has samples";
    act(ACTPLAYSOUND, 3);
    // NONE and SAMPLEFILES.N lie just outside the valid range on either side, the latter being the
    // first index past the last sample. Neither may reach the sound hooks.
    act(ACTPLAYSOUND, NONE);
    act(ACTPLAYSOUND, SAMPLEFILES.N);
    EXPECT_EQ(played, std::vector<uint32_t>{3});
}

// ---- courses ----

TEST_F(Actions, CoursesSpawnAtAShipsPointAndAssignTheMarkedShip) {
    const int32_t scout = spawn(FXSCOUTNR);
    act(ACTENABLECOURSESPAWNING, FXSCOUTNR);  // no course yet: off
    EXPECT_EQ(MISSION.RUN.SPAWNCOURSE, NONE);
    as_ship(scout).LASTCOURSE = FXPATROLWEST;
    as_ship(scout).LASTNAVPT = 1;
    // Put to a non-zero value so that the sum of 0 below proves that enabling the spawning clears
    // the offset.
    MISSION.RUN.SPAWNDX = MISSION.RUN.SPAWNDY = 9;
    act(ACTENABLECOURSESPAWNING, FXSCOUTNR);
    EXPECT_EQ(MISSION.RUN.SPAWNCOURSE, FXPATROLWEST);
    EXPECT_EQ(MISSION.RUN.SPAWNPT, 1);
    EXPECT_EQ(MISSION.RUN.SPAWNDX + MISSION.RUN.SPAWNDY, 0);
    act(ACTDISABLECOURSESPAWNING, NONE);
    EXPECT_EQ(MISSION.RUN.SPAWNCOURSE, NONE);

    act(ACTBREAKCOURSE, FXSCOUTNR);
    EXPECT_TRUE(as_ship(scout).NAVPAUSE);
    act(ACTCONTINUECOURSE, FXSCOUTNR);
    EXPECT_FALSE(as_ship(scout).NAVPAUSE);
    act(ACTBYPASSCOURSE, FXDOCK);
    EXPECT_TRUE(MISSION.RUN.COURSES[FXDOCK].SWITCH);
    act(ACTSTRAIGHTCOURSE, FXDOCK);
    EXPECT_FALSE(MISSION.RUN.COURSES[FXDOCK].SWITCH);

    // Nothing marked: no assignment.
    act(ACTASSIGNCOURSE, FXDOCK);
    EXPECT_EQ(as_ship(scout).COURSE, NONE);
    act(ACTMARKOBJECT, FXSCOUTNR);
    ASSERT_EQ(marked_object(), scout);
    // Progress along the course and the pause are set on purpose. Assigning a course must start
    // the ship at point 0 and let it fly, so values left from an old course must not survive.
    as_ship(scout).NAVPT = as_ship(scout).LASTNAVPT = 1;
    as_ship(scout).NAVPAUSE = true;
    act(ACTASSIGNCOURSE, FXDOCK);
    EXPECT_EQ(as_ship(scout).COURSE, FXDOCK);
    EXPECT_EQ(as_ship(scout).LASTCOURSE, FXDOCK);
    EXPECT_EQ(as_ship(scout).NAVPT + as_ship(scout).LASTNAVPT, 0);
    EXPECT_FALSE(as_ship(scout).NAVPAUSE);

    // Nearest in the group "patrol_": a tie takes the lower index.
    IOBJS[scout].X = 0;
    IOBJS[scout].Y = 0;
    MISSION.COURSES[FXPATROLEAST].PTS[0].X = 300;
    MISSION.COURSES[FXPATROLEAST].PTS[0].Y = 0;
    MISSION.COURSES[FXPATROLWEST].PTS[0].X = 0;
    MISSION.COURSES[FXPATROLWEST].PTS[0].Y = -300;
    act(ACTASSIGNCOURSENEAREST, FXPATROLWEST);
    EXPECT_EQ(as_ship(scout).COURSE, FXPATROLEAST);
    MISSION.COURSES[FXPATROLWEST].PTS[0].Y = -299;
    act(ACTASSIGNCOURSENEAREST, FXPATROLEAST);
    EXPECT_EQ(as_ship(scout).COURSE, FXPATROLWEST);
    act(ACTASSIGNCOURSENEAREST, FXDOCK);  // "dock" has no group: nothing
    EXPECT_EQ(as_ship(scout).COURSE, FXPATROLWEST);

    // Random needs two members; a seed whose first draw of two picks the first, "patrol_east".
    uint32_t seed = 1;
    // Finding the seed uses up its first draw, so the generator is seeded again below to let the
    // action make that same draw.
    for (random_seed(seed); random_int(2) != 0; random_seed(++seed)) {
    }
    random_seed(seed);
    act(ACTASSIGNCOURSERND, FXPATROLWEST);
    EXPECT_EQ(as_ship(scout).COURSE, std::min(FXPATROLEAST, FXPATROLWEST));
    // Without the shared "patrol_" prefix the west course is a group of its own, which leaves
    // nothing to choose from. The ship keeps its course and the generator stays untouched.
    MISSION.COURSES[FXPATROLWEST].COURSENAME = "lone_west";
    const std::string before = random_state();
    act(ACTASSIGNCOURSERND, FXPATROLWEST);
    EXPECT_EQ(as_ship(scout).COURSE, std::min(FXPATROLEAST, FXPATROLWEST)) << "a group of one: nothing";
    EXPECT_EQ(random_state(), before) << "and no draw";
}

// ---- objects ----

TEST_F(Actions, TheUsersShipAndDyingShipsAreSparedRemoval) {
    const int32_t p = user();
    const int32_t dying = spawn(FXSCOUTNR);
    // The flag is set by hand to get a ship that is already dying but still has its slot, its
    // start number and its hit points.
    IOBJS[dying].STATE |= KILL;
    for (int32_t k : {ACTDELETEOBJECT, ACTWRECKOBJECT, ACTDESTROYOBJECT, ACTIMMORTALOBJECT}) {
        SCOPED_TRACE(ACTTYPUSNAME[k]);
        act(k, STARTNRPLAYER);
        EXPECT_EQ(IOBJS[p].STATE & KILL, 0);
        EXPECT_FALSE(as_ship(p).PROTECT);
        EXPECT_GT(IOBJS[p].OHP, 0);
    }
    const double hp = IOBJS[dying].OHP;
    act(ACTDESTROYOBJECT, FXSCOUTNR);
    EXPECT_EQ(IOBJS[dying].OHP, hp);
    // The same ship without the flag can be removed, which shows that KILL was what held the
    // action back above. Removal sets the flag again but leaves the hit points.
    IOBJS[dying].STATE &= static_cast<uint8_t>(~KILL);
    act(ACTDELETEOBJECT, FXSCOUTNR);
    EXPECT_NE(IOBJS[dying].STATE & KILL, 0);
    EXPECT_GT(IOBJS[dying].OHP, 0) << "removed without a fight";

    // Destroyed: no hit points, and the explosion takes it out of the world, protected or not.
    const int32_t doomed = spawn(FXRAIDERNR);
    act(ACTIMMORTALOBJECT, FXRAIDERNR);
    act(ACTDESTROYOBJECT, FXRAIDERNR);
    EXPECT_EQ(IOBJS[doomed].OHP, 0);
    EXPECT_NE(IOBJS[doomed].STATE & KILL, 0);
    // The ship is only marked until the purge takes it out. The start number is checked after it,
    // and the world must then still be consistent.
    PURGE_IOBJS();
    EXPECT_EQ(MISSION.RUN.STARTNRLIST[FXRAIDERNR], NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Actions, DamageAndRepairStepTheSmokesAndZeroHitPointsExplodeUnlessProtected) {
    const int32_t s = spawn(FXSCOUTNR);
    // Percentages are taken from OM, not from the current hit points: 100 falls to 70, then to 40
    // and not 49, and the repair by 50 gives 90. With four stages the smokes number 1, 2 and 0,
    // which fits the lost share times DAMPN rounded down: 1.2, 2.4 and 0.4.
    as_ship(s).DAMPN = 4;
    IOBJS[s].OM = 100;
    IOBJS[s].OHP = 100;
    act(ACTDAMAGEOBJECTPERCENT, FXSCOUTNR, 30);
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 70);
    EXPECT_EQ(smokes(s).size(), 1u);
    act(ACTDAMAGEOBJECTPERCENT, FXSCOUTNR, 30);
    // The indices are kept because the repair unhooks the smokes from the ship. Their slots can
    // then still be looked at to see them fading.
    const std::vector<int32_t> two = smokes(s);
    ASSERT_EQ(two.size(), 2u);
    for (int32_t e : two) EXPECT_EQ(IOBJS[e].eff.EFFECTPHASE, NOLINK);
    act(ACTREPAIROBJECTPERCENT, FXSCOUTNR, 50);
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 90);
    EXPECT_TRUE(smokes(s).empty());
    for (int32_t e : two) EXPECT_EQ(IOBJS[e].eff.EFFECTPHASE, 2) << "fades out";
    // 90 plus 100 percent of OM would be 190; the repair stops at OM.
    act(ACTREPAIROBJECTPERCENT, FXSCOUTNR, 100);
    EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 100);

    // Protected: 0 hit points and no explosion; unprotected: it explodes.
    act(ACTIMMORTALOBJECT, FXSCOUTNR);
    act(ACTDAMAGEOBJECTPERCENT, FXSCOUTNR, 100);
    EXPECT_EQ(IOBJS[s].OHP, 0);
    EXPECT_EQ(IOBJS[s].STATE & KILL, 0);
    act(ACTMORTALOBJECT, FXSCOUTNR);
    // The ship is already at 0, so the hit points cannot show any change. Any further damage
    // without the protection is enough to set KILL.
    act(ACTDAMAGEOBJECTPERCENT, FXSCOUTNR, 1);
    EXPECT_EQ(IOBJS[s].OHP, 0);
    EXPECT_NE(IOBJS[s].STATE & KILL, 0);

    // No stages or no hit points: no smokes; with OM 0 the hit points stay.
    const int32_t t = spawn(FXRAIDERNR);
    as_ship(t).DAMPN = 0;
    act(ACTDAMAGEOBJECTPERCENT, FXRAIDERNR, 50);
    EXPECT_TRUE(smokes(t).empty());
    as_ship(t).DAMPN = 4;
    // A percentage of an OM of 0 is no damage at all, so the 5 hit points stay, and no smoke
    // appears although the ship has stages again.
    IOBJS[t].OM = 0;
    IOBJS[t].OHP = 5;
    act(ACTDAMAGEOBJECTPERCENT, FXRAIDERNR, 50);
    EXPECT_EQ(IOBJS[t].OHP, 5);
    EXPECT_TRUE(smokes(t).empty());
}

// FRIENDORFOE holds one bit per group, group n at bit n - 1, and a ship sharing a bit with the
// user on side 1 is a friend. Enemy 2 joining group 1 becomes 3 and changes standing. Joining
// group 3 makes it 6, which still shares nothing with 1, so no counter moves.
TEST_F(Actions, SideChangesMoveTheHeadCountersOnlyWhenTheStandingChanges) {
    user();
    struct CASE {
        const char* WHAT;
        uint8_t FOF;
        bool PRIME;
        int32_t KIND, VAL;
        uint8_t FOFAFTER;
        int32_t ENEMIES, FRIENDS, PRIMEENEMIES, PRIMEFRIENDS, OTHERENEMIES, OTHERFRIENDS;  // changes
    };
    const std::vector<CASE> cases = {
        {"a friend leaves the user's group", 1, false, ACTTAKEOBJECTFROMGROUP, 1, 0, 1, -1, 0, 0, 1, -1},
        {"a prime enemy joins it", 2, true, ACTPUTOBJECTINTOGROUP, 1, 3, -1, 1, -1, 1, 0, 0},
        {"an enemy joins another group", 2, false, ACTPUTOBJECTINTOGROUP, 3, 6, 0, 0, 0, 0, 0, 0},
        {"a value outside 1..8 changes no bit", 1, false, ACTPUTOBJECTINTOGROUP, 9, 1, 0, 0, 0, 0, 0, 0},
    };
    // The order must match that of want below, as the two arrays are read with the same index.
    const int32_t counters[] = {COUNTERENEMIES,      COUNTERFRIENDS,      COUNTERPRIMEENEMIES,
                                COUNTERPRIMEFRIENDS, COUNTEROTHERENEMIES, COUNTEROTHERFRIENDS};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        const int32_t s = spawn(FXSCOUTNR, c.FOF);
        as_ship(s).PRIME = c.PRIME;
        // A second ship aimed at the first one shows that targets are dropped in every row, even
        // where the side and the counters stay as they were.
        const int32_t hunter = spawn(FXRAIDERNR, 2);
        as_ship(hunter).TARGETOBJ = s;
        // Starting at 10 leaves room for a counter to go down as well as up.
        for (int32_t k : counters) MISSION.RUN.COUNTERS[k].COUNTERVAL = 10;
        act(c.KIND, FXSCOUTNR, c.VAL);
        EXPECT_EQ(IOBJS[s].FRIENDORFOE, c.FOFAFTER);
        EXPECT_EQ(as_ship(hunter).TARGETOBJ, NONE) << "every ship drops its target";
        const int32_t want[] = {c.ENEMIES, c.FRIENDS, c.PRIMEENEMIES, c.PRIMEFRIENDS, c.OTHERENEMIES, c.OTHERFRIENDS};
        for (size_t k = 0; k < std::size(counters); k++)
            EXPECT_EQ(MISSION.RUN.COUNTERS[counters[k]].COUNTERVAL, 10 + want[k]) << "counter " << counters[k];
    }
}

TEST_F(Actions, PriorityWordsChangeTheirFieldForTheMarkedTargetType) {
    const int32_t s = spawn(FXSCOUTNR);
    IOBJS[s].TARGPRIOR.fill(0);
    // The field to change is chosen by an earlier "mark target type". Until then the action has no
    // word to write to.
    act(ACTPILOTCONTROLMOVE, FXSCOUTNR);  // no target type marked: nothing
    EXPECT_EQ(IOBJS[s].TARGPRIOR[1], 0u);
    act(ACTMARKTARGETTYPE, 1);
    ASSERT_EQ(MISSION.RUN.TARGETTYPEMARK, 1);
    struct CASE {
        int32_t KIND, VAL;
        uint32_t WORD;  // after this and the rows before
    };
    // The rows build on each other and show the layout. The low two bits are the control: 0
    // ignore, 1 turn, 2 move. 0x4 and 0x8 are the pilot's two weapons, the next three bits his
    // priority, 0x80 the automatic weapon, and the three bits from 0x100 its priority. A priority
    // of 8 is held to 7: 0x3D becomes 0x7D, not 0x8D.
    const std::vector<CASE> cases = {
        {ACTPILOTCONTROLMOVE, NOLINK, 0x2},
        {ACTPILOTCONTROLTURN, NOLINK, 0x1},
        {ACTPILOTPRIMWEAPONON, NOLINK, 0x5},
        {ACTPILOTSECWEAPONON, NOLINK, 0xD},
        {ACTPILOTPRIORITY, 3, 0x3D},
        {ACTPILOTPRIORITY, 8, 0x7D},
        {ACTAUTOWEAPONON, NOLINK, 0xFD},
        {ACTAUTOPRIORITY, 8, 0x7FD},
        {ACTAUTOPRIORITY, 2, 0x2FD},
        {ACTAUTOWEAPONOFF, NOLINK, 0x27D},
        {ACTPILOTSECWEAPONOFF, NOLINK, 0x275},
        {ACTPILOTPRIMWEAPONOFF, NOLINK, 0x271},
        {ACTPILOTCONTROLIGNORE, NOLINK, 0x270},
    };
    for (const CASE& c : cases) {
        act(c.KIND, FXSCOUTNR, c.VAL);
        EXPECT_EQ(IOBJS[s].TARGPRIOR[1], c.WORD) << ACTTYPUSNAME[c.KIND];
        EXPECT_EQ(IOBJS[s].TARGPRIOR[0], 0u);
    }

    // A ship that cannot move gets the reach of its weapons, 900, in place of "no distance". With
    // a speed of 50 the same action stores NONE.
    as_ship(s).MAXSPEED = 0;
    as_ship(s).MAXALLWEAPONDIST = 900;
    act(ACTATTACKDISTNON, FXSCOUTNR);
    EXPECT_EQ(as_ship(s).ATTACKDIST, 900);
    as_ship(s).MAXSPEED = 50;
    act(ACTATTACKDISTNON, FXSCOUTNR);
    EXPECT_EQ(as_ship(s).ATTACKDIST, NONE);
    act(ACTATTACKDIST, FXSCOUTNR, 1200);
    EXPECT_EQ(as_ship(s).ATTACKDIST, 1200);
}

// ---- camera and player ----

TEST_F(Actions, TheCameraStepsWithinItsZoomRangeAndShakes) {
    VIEW.ZOOMMIN = 2;
    VIEW.ZOOMMAX = 7;
    struct CASE {
        const char* WHAT;
        int32_t SET, KIND, VAL, WANT;
    };
    // The steps stop at either end of the range 2 to 7. The zoom value counts from 1, so 1 sets 2
    // and 6 sets 7; the camera's own zoom below follows the same rule, 4 giving 5.
    const std::vector<CASE> cases = {
        {"in at the top", 7, ACTZOOMIN, NOLINK, 7},
        {"in below it", 6, ACTZOOMIN, NOLINK, 7},
        {"out at the bottom", 2, ACTZOOMOUT, NOLINK, 2},
        {"out above it", 3, ACTZOOMOUT, NOLINK, 2},
        {"zoom 1", 5, ACTZOOM, 1, 2},
        {"zoom 6", 5, ACTZOOM, 6, 7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        SET_ZOOM(c.SET, true);
        act(c.KIND, NONE, c.VAL);
        EXPECT_EQ(VIEW.ZOOMSET, c.WANT);
    }
    act(ACTCAMERAZOOM, NONE, 4);
    EXPECT_EQ(VIEW.ZOOMSETCAMERA, 5);
    PLAY.SHAKEZOOM = 0;
    act(ACTSHAKEZOOM, NONE, 4);
    // Only the size of the shake is checked, 0.2 for a value of 4, as it may go either way.
    EXPECT_NEAR(std::fabs(PLAY.SHAKEZOOM), 0.2, 1e-9);
}

TEST_F(Actions, AnObjectBecomesThePlayerInADemoOnly) {
    const int32_t p = user();
    as_ship(p).PROTECT = true;
    const int32_t s = spawn(FXSCOUTNR);
    IOBJS[p].CHANNEL = 3;
    // A voice belongs to a ship only while its source description names that ship. Channel 3 still
    // names p and must be stopped. Channel 4 names another object, so it plays on, and only the
    // ship's own reference to it is dropped.
    SOURCEDESCS[3].OBJECTREF = static_cast<uint32_t>(p);
    IOBJS[s].CHANNEL = 4;
    SOURCEDESCS[4].OBJECTREF = 12345;  // the voice went on to another object

    GAMEMODE = M_ACTION;
    act(ACTOBJECTGETSPLAYER, FXSCOUTNR);
    EXPECT_EQ(VIEW.REFOBJ, p) << "refused in a played level";

    GAMEMODE = M_DEMO;
    act(ACTOBJECTGETSPLAYER, FXSCOUTNR);
    EXPECT_EQ(VIEW.REFOBJ, s);
    EXPECT_TRUE(as_ship(s).PROTECT);
    // The protection moves with the role: the new player's ship gains it and the former one loses
    // it.
    EXPECT_FALSE(as_ship(p).PROTECT);
    EXPECT_EQ(stopped, std::vector<int32_t>{3});
    EXPECT_EQ(IOBJS[p].CHANNEL, NONE);
    EXPECT_EQ(IOBJS[s].CHANNEL, NONE);
    EXPECT_TRUE(PLAY.SOBJFIRSTTIME);
    // TearDown above does not touch the source descriptions, so the test clears the two it filled.
    SOURCEDESCS[3] = TSOURCEDESC{};
    SOURCEDESCS[4] = TSOURCEDESC{};
}

// ---- campaign and mission ----

TEST_F(Actions, CampaignRecordsWaitForARealRunAndTheMissionEnds) {
    // Kept for comparison, since the fixture mission's starting values are not assumed here.
    const int32_t unlocked = MISSION.RUN.UNLOCKEDCAMPAIGN, revealed = MISSION.RUN.REVEALEDGALLERY;
    TESTMODE = true;
    act(ACTUNLOCKCAMPAIGN, 2);
    act(ACTREVEALGALLERY, 3);
    EXPECT_EQ(MISSION.RUN.UNLOCKEDCAMPAIGN, unlocked);
    EXPECT_EQ(MISSION.RUN.REVEALEDGALLERY, revealed);
    act(ACTNEXTMISSION, 4);
    EXPECT_EQ(MISSION.NEXTMISSION, 4) << "recorded under test play too";
    TESTMODE = false;
    act(ACTUNLOCKCAMPAIGN, 2);
    act(ACTREVEALGALLERY, 3);
    EXPECT_EQ(MISSION.RUN.UNLOCKEDCAMPAIGN, 2);
    EXPECT_EQ(MISSION.RUN.REVEALEDGALLERY, 3);
    // Replaces the 4 recorded above, so the end of an episode cancels a next mission already set.
    act(ACTENDOFEPISODE, NONE);
    EXPECT_EQ(MISSION.NEXTMISSION, NOLINK);

    act(ACTPERMITLANDING, NONE);
    EXPECT_TRUE(MISSION.RUN.TOLAND);
    // Each of the three calls overwrites the outcome of the one before; a mission already won can
    // still become lost and the other way round.
    act(ACTWINMISSION, NONE);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_WON);
    act(ACTLOSEMISSION, NONE);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_LOST);
    act(ACTWINMISSIONQUIET, NONE);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_WON);
    act(ACTBOSSESKILLED, NONE);
    EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHBOSSESKILLED].SWITCHVAL);
}

// ---- every kind on what is not there ----

TEST_F(Actions, NoKindTouchesTheMissionOrTheWorldWithoutItsElement) {
    // Besides the placeholder, the user's ship is the one object in the world, so an action that
    // reaches the wrong object shows in its values or in the object count.
    const int32_t p = user();
    const int32_t inert[] = {ACTSTARTTEXTSERIE,     ACTPLAYMUSIC,   ACTASSIGNCOMMANDER,
                             ACTDELETECOMMANDER,    ACTDRIVECAMERA, ACTLAUNCHROCKET,
                             ACTLAUNCHTARGETROCKET, ACTBREAKCAMERA, ACTMAKESAVEPOINT};
    const std::string before_world = VALIDATE_WORLD();
    const int32_t live = IOBJN;
    for (int32_t k = 0; k < ACTTYPUSN; k++) {
        SCOPED_TRACE(ACTTYPUSNAME[k]);
        const bool named = k < ACTTYPUSNONAMEINDEX;
        const bool object = k >= ACTTYPUSFIRSTOBJINDEX && k <= ACTTYPUSLASTOBJINDEX;
        const bool is_inert = std::find(std::begin(inert), std::end(inert), k) != std::end(inert);
        // Kinds at or past ACTTYPUSNONAMEINDEX are passed over, except those in the inert list,
        // which must change nothing whatever they are given.
        if (!named && !is_inert) continue;
        // Full copies taken anew for each kind, so a change is reported under the kind that made
        // it. The two mark actions may alter the mission without upsetting the kinds after them.
        const MISSIONTYP mission = MISSION;
        const PLAYTYP play = PLAY;
        const double hp = IOBJS[p].OHP;
        const uint8_t state = IOBJS[p].STATE, fof = IOBJS[p].FRIENDORFOE;
        const VALPRIORTYP prior = IOBJS[p].TARGPRIOR;
        // Unresolved, beyond every table, and (objects) a start number with nothing filed.  The
        // campaign positions have no table here to be beyond.
        const bool position = k >= ACTUNLOCKCAMPAIGN && k <= ACTNEXTMISSION;
        // For the campaign positions only the negative indices are tried, since 1000000 would be
        // taken as a position and recorded.
        for (int32_t index : {NONE, 1000000, -5})
            if (!(position && index >= 0)) act(k, index, 1);
        if (object) act(k, FXSCOUTNR, 1);
        // "mark target type" and "mark object" record the absence itself.
        if (k != ACTMARKTARGETTYPE && k != ACTMARKOBJECT) {
            EXPECT_TRUE(MISSION == mission);
            EXPECT_TRUE(PLAY == play);
        } else {
            // Each call stores what it found, so after a last call that found nothing the mark has
            // to read NONE.
            EXPECT_EQ(k == ACTMARKTARGETTYPE ? MISSION.RUN.TARGETTYPEMARK : MISSION.RUN.OBJMARK, NONE);
        }
        EXPECT_EQ(IOBJN, live);
        EXPECT_EQ(IOBJS[p].OHP, hp);
        EXPECT_EQ(IOBJS[p].STATE, state);
        EXPECT_EQ(IOBJS[p].FRIENDORFOE, fof);
        EXPECT_TRUE(IOBJS[p].TARGPRIOR == prior);
    }
    EXPECT_EQ(VALIDATE_WORLD(), before_world);
    EXPECT_TRUE(played.empty());
}

}  // namespace
