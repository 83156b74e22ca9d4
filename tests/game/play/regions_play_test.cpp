// The demo mission played through the mission loop, headless: the keys hook flies the player's
// ship to the nav point and the phase hook ends the run once the nav trigger has fired.  What
// the mission start spawned stands under its start numbers, the edge region came in at the
// warp field's edge, the item drop lies in space, the warp field's beat runs without a window
// and swallows nothing of the mission, and the world stays sound in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/play/missionplay.h"
#include "game/play/pause.h"
#include "game/play/regions.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMEBOUND = 3000;  // 60 s of game time at 20 ms a frame
constexpr uint32_t FRAMEMS = 20;

// Never set back on running clocks: they would see a jump (a test that wants fresh clocks
// resets them first).
uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return 4711; }

// What the hooks saw during the run.
struct RUNTYP {
    int32_t NAV = NONE;  // trigger "t_nav"
    int32_t FRAMES = 0;
    std::vector<int32_t> STARTNRS;                  // MISSION.RUN.STARTNRLIST at the first frame
    std::vector<std::pair<double, double>> PLACES;  // where each of those stood then
    std::vector<int32_t> HEADS;                     // enemies, prime and other enemies, friends then
    std::string FIRSTFAULT;                         // the first unsound world, with its frame
    double CLOSEST = 1e30;                          // nearest the player came to the nav point
    double PLAYERHP = -1;                           // the player's hit points at the first frame
    std::set<int32_t> SIGHTED;                      // start numbers of the ships sighted so far
};
RUNTYP run;

bool nav_fired() { return MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + run.NAV].SWITCHVAL; }

bool player_live() { return in_table(VIEW.REFOBJ, MAXIOBJS) && IOBJS[VIEW.REFOBJ].TYP == SHIP; }

void watch_and_stop() {
    if (run.FRAMES == 0) {
        run.STARTNRS.assign(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST));
        for (int32_t s : run.STARTNRS)
            run.PLACES.emplace_back(in_table(s, MAXIOBJS) ? IOBJS[s].X : 0, in_table(s, MAXIOBJS) ? IOBJS[s].Y : 0);
        for (int32_t c : {COUNTERENEMIES, COUNTERPRIMEENEMIES, COUNTEROTHERENEMIES, COUNTERFRIENDS})
            run.HEADS.push_back(MISSION.RUN.COUNTERS[c].COUNTERVAL);
    }
    if (run.FIRSTFAULT.empty()) {
        const std::string fault = VALIDATE_WORLD();
        if (!fault.empty()) run.FIRSTFAULT = "frame " + std::to_string(run.FRAMES) + ": " + fault;
    }
    for (int32_t nr = 0; nr < STARTNRPLAYER; nr++) {
        const int32_t o = MISSION.RUN.STARTNRLIST[nr];
        if (in_table(o, MAXIOBJS) && IOBJS[o].TYP == SHIP && IOBJS[o].SIGHTED) run.SIGHTED.insert(nr);
    }
    if (player_live()) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[run.NAV];
        run.CLOSEST = std::min(run.CLOSEST, std::hypot(IOBJS[VIEW.REFOBJ].X - T.X, IOBJS[VIEW.REFOBJ].Y - T.Y));
    }
    const bool over = nav_fired() || MISSION.RUN.OUTCOME != 0 || ++run.FRAMES >= FRAMEBOUND;
    PLAY.INGAMESTATE = over ? IGS_STOP : IGS_RUNNING;
}

// Full ahead, turning toward the nav point's centre the way the ships' own steering turns.
void fly_to_nav() {
    if (!player_live()) return;
    IOBJTYP& P = IOBJS[VIEW.REFOBJ];
    // The raiders see our ship all the way and fire on it; the flight is what is tested here,
    // so the ship is kept whole.
    if (run.PLAYERHP < 0) run.PLAYERHP = P.OHP;
    P.OHP = std::max(P.OHP, run.PLAYERHP);
    const TRIGGERTYP& T = MISSION.TRIGGERS[run.NAV];
    TURN(VIEW.REFOBJ, -RELANGLE(P.ANGLE, P.X, P.Y, T.X, T.Y), true);
    P.ship.SPEEDSET = P.ship.MAXSPEED;
}

int32_t trigger_named(const std::string& NAME) {
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++)
        if (MISSION.TRIGGERS[t].TRIGGERNAME == NAME) return t;
    return NONE;
}

int32_t region_named(const std::string& NAME) {
    for (int32_t k = 0; k < MISSION.WAVEN; k++)
        if (MISSION.WAVES[k].WAVENAME == NAME) return k;
    return NONE;
}

bool is_drop(const WOBJTYP& O) { return O.SHIPNAME.find("it_") != std::string::npos; }

// Ships lost to the warp field so far, over every model.
int32_t swallowed_ships() {
    int32_t n = 0;
    for (const SHIPMODELTYP& M : SHIPARRAY) n += M.EXITUS[0];
    return n;
}

class RegionsPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(tree.COPY->path, "log.txt");
        RESETWARNING();
        const std::string fault = fatal_message([] {
            GET_CAMPAIGNS(0);
            SET_CAMPAIGN(SYSCAMPAIGN);
            LOADMISSION("mis001.mis");
        });
        ASSERT_EQ(fault, "");

        MISSIONHOOKS.CONTROL_MISSIONSCOPE = watch_and_stop;
        MISSIONHOOKS.GAME_KEYS = fly_to_nav;
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        VIEW = VIEWS;
        run = RUNTYP{};
        run.NAV = trigger_named("t_nav");
        ASSERT_NE(run.NAV, NONE) << "the demo mission has its nav trigger";
    }

    static std::vector<std::string> log() { return log_texts(tree.COPY->path + "/log.txt"); }
};

TEST_F(RegionsPlay, FlyingThroughTheNavPointFiresItsTriggerWithTheStartRegionsInPlace) {
    // The mission as our demo lays it out; a change there should show up here first.
    struct REGIONCASE {
        const char* NAME;
        bool INITIAL;
    };
    const std::vector<REGIONCASE> regions = {
        {"w_raiders", true}, {"w_ambush", false}, {"R_stragglers", true}, {"w_salvage", true}, {"w_scouts", false},
    };
    for (const REGIONCASE& r : regions) {
        const int32_t k = region_named(r.NAME);
        ASSERT_NE(k, NONE) << r.NAME;
        EXPECT_EQ(MISSION.WAVES[k].ACTIVATEINIT, r.INITIAL) << r.NAME;
    }
    const TRIGGERTYP& nav = MISSION.TRIGGERS[run.NAV];
    ASSERT_TRUE(nav.DIRECTION && nav.PLAYERFLAG && !nav.LOCKINIT) << "counts the player's entry, armed at the start";

    const int32_t swallowed_before = swallowed_ships();
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_FALSE(run.STARTNRS.empty()) << "the loop ran";
    EXPECT_FALSE(PLAY.WARPFIELDBLOCKED);
    EXPECT_GT(PLAY.WARPFIELDCOUNTER, WARPFIELDPERIOD) << "the field's beat ran in this play without a window";

    // The nav trigger fired on the player's entry, well before the bound.
    EXPECT_TRUE(nav_fired()) << "closest to the nav point: " << run.CLOSEST << " after " << run.FRAMES << " frames";
    EXPECT_LT(run.FRAMES, FRAMEBOUND);
    EXPECT_TRUE(MISSION.RUN.TRIGGERS[run.NAV].PLAYERREG);
    EXPECT_EQ(MISSION.RUN.TRIGGERS[run.NAV].COUNTER, 1);
    ASSERT_TRUE(player_live());
    const double dist = std::hypot(IOBJS[VIEW.REFOBJ].X - nav.X, IOBJS[VIEW.REFOBJ].Y - nav.Y);
    EXPECT_LT(dist, nav.DIST) << "the player is inside the nav point when it fires";

    EXPECT_EQ(run.FIRSTFAULT, "") << "the world stays sound in every frame";
    // Our own mission on our own data: the start and the flight leave nothing to warn about (a
    // player sprite without its outline knot 0, a gun the player's ship cannot have).
    for (const std::string& line : log()) EXPECT_EQ(line.rfind("WARNING", 0), std::string::npos) << line;
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The player under 2500, from the first frame to the last.
    EXPECT_EQ(run.STARTNRS[STARTNRPLAYER], VIEW.REFOBJ);
    EXPECT_EQ(MISSION.RUN.STARTNRLIST[STARTNRPLAYER], VIEW.REFOBJ);
    EXPECT_EQ(IOBJS[VIEW.REFOBJ].ship.STARTNR, STARTNRPLAYER);

    // Object L of region K under K * 50 + L: the ships of the initial regions at the first frame
    // and still at the end; nothing of the other regions, nothing for an item drop, nothing for
    // a number no object has.  An object left to chance may be either.  The script's ambush
    // comes in with the nav trigger, in the last frame, after the phase hook looked (the
    // recorded numbers) and before the loop ended (the mission's list).
    const int32_t ambush = region_named("w_ambush");
    int32_t ships = 0;
    for (int32_t nr = 0; nr < STARTNRPLAYER; nr++) {
        const int32_t k = nr / WOBJMAXN, l = nr % WOBJMAXN;
        const bool object = k < MISSION.WAVEN && l < MISSION.WAVES[k].OBJN;
        const WOBJTYP* O = object ? &MISSION.WAVES[k].OBJS[l] : nullptr;
        const bool ship = object && MISSION.WAVES[k].ACTIVATEINIT && !is_drop(*O);
        SCOPED_TRACE("start number " + std::to_string(nr) + (object ? " " + O->SHIPNAME : std::string()));
        const int32_t s = run.STARTNRS[nr];
        if (object && k == ambush && !is_drop(*O)) {
            EXPECT_EQ(s, NONE);
            const int32_t a = MISSION.RUN.STARTNRLIST[nr];
            ASSERT_TRUE(in_table(a, MAXIOBJS)) << "the ambush is in the world";
            EXPECT_EQ(IOBJS[a].ship.STARTNR, nr);
            continue;
        }
        if (!ship) {
            EXPECT_EQ(s, NONE);
            EXPECT_EQ(MISSION.RUN.STARTNRLIST[nr], NONE);
            continue;
        }
        if (O->RND && s == NONE) continue;
        ships++;
        ASSERT_TRUE(in_table(s, MAXIOBJS));
        EXPECT_EQ(MISSION.RUN.STARTNRLIST[nr], s);
        ASSERT_EQ(IOBJS[s].TYP, SHIP);
        EXPECT_EQ(IOBJS[s].ship.STARTNR, nr);
        EXPECT_EQ(IOBJS[s].ship.REGIONNR, k);
        EXPECT_EQ(IOBJS[s].ship.SHIPNAME.str(), O->SHIPNAME);
    }
    EXPECT_EQ(ships, 4) << "two raiders and two stragglers";
    // All four are the player's foes; the raiders are the prime ones.
    EXPECT_EQ(run.HEADS, (std::vector<int32_t>{4, 2, 2, 0}));
    for (int32_t k = 0; k < MISSION.WAVEN; k++)
        EXPECT_EQ(MISSION.RUN.WAVES[k].ACTIVATED, MISSION.WAVES[k].ACTIVATEINIT || k == ambush)
            << MISSION.WAVES[k].WAVENAME;

    // The "R" region came in at the warp field's edge, just inside it, not at its designed
    // place by the player's start; and it stayed.
    const int32_t edge = region_named("R_stragglers");
    const WAVETYP& stragglers = MISSION.WAVES[edge];
    for (int32_t l = 0; l < stragglers.OBJN; l++) {
        SCOPED_TRACE("straggler " + std::to_string(l));
        const auto [x, y] = run.PLACES[static_cast<size_t>(edge * WOBJMAXN + l)];
        const int32_t cell = warpfield_cell(x - PLAY.WARPFIELDX, y - PLAY.WARPFIELDY);
        ASSERT_TRUE(in_table(cell, WARPFIELDN));
        const double d = std::hypot(x - PLAY.WARPFIELDX, y - PLAY.WARPFIELDY);
        EXPECT_LT(d, PLAY.WARPFIELDLASTDIST[cell]) << "inside the field";
        EXPECT_GT(d, PLAY.WARPFIELDLASTDIST[cell] - EDGEINSET - 300) << "at its edge";
        EXPECT_GT(std::hypot(x - stragglers.X, y - stragglers.Y), 1000);
    }
    // The warp field ran all along and took no ship: everything of the mission lies inside it.
    EXPECT_EQ(swallowed_ships(), swallowed_before);

    // The salvage region's drop lies in space near its place, carrying its item.
    const int32_t salvage = region_named("w_salvage");
    const WOBJTYP& drop = MISSION.WAVES[salvage].OBJS[0];
    const int32_t item = SEARCH_STRINGLIST(ITEMDEFNAMELIST, drop.SHIPNAME);
    ASSERT_GE(item, 0) << drop.SHIPNAME;
    int32_t drops = 0;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (IOBJS[i].TYP != ASTEROID || IOBJS[i].pas.ITEMINDEX[0] != item) continue;
        drops++;
        const double x = MISSION.WAVES[salvage].X + drop.X, y = MISSION.WAVES[salvage].Y + drop.Y;
        EXPECT_LT(std::hypot(IOBJS[i].X - x, IOBJS[i].Y - y), 500);
    }
    EXPECT_EQ(drops, 1);
}

// The raiders wait in plain view of the way to the nav point: the line of sight works without a
// window, sights them on the way and marks their model discovered for the database.
TEST_F(RegionsPlay, TheRaidersOnTheWayAreSightedAndTheirModelDiscovered) {
    for (SHIPMODELTYP& M : SHIPARRAY) M.DISCOVERSTATE = 0;
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_TRUE(nav_fired());
    const int32_t raiders = region_named("w_raiders");
    ASSERT_NE(raiders, NONE);
    int32_t seen = 0;
    for (int32_t l = 0; l < MISSION.WAVES[raiders].OBJN; l++) {
        const int32_t nr = raiders * WOBJMAXN + l;
        SCOPED_TRACE("raider " + std::to_string(l));
        ASSERT_TRUE(in_table(run.STARTNRS[static_cast<size_t>(nr)], MAXIOBJS));
        EXPECT_EQ(run.SIGHTED.count(nr), 1u);
        seen += static_cast<int32_t>(run.SIGHTED.count(nr));
        const int32_t model = MISSION.WAVES[raiders].OBJS[l].TYP;
        ASSERT_TRUE(in_table(model, static_cast<int64_t>(SHIPARRAY.size())));
        EXPECT_EQ(SHIPARRAY[static_cast<size_t>(model)].DISCOVERSTATE, 1);
    }
    EXPECT_EQ(seen, 2);
}

// Playing the mission again, as after a lost ship: with the same clock and seed the second start
// spawns the same regions at the same places under the same numbers (the edge cells of the first
// play are free again), and the nav point fires again at the same frame.
TEST_F(RegionsPlay, ASecondPlayOfTheMissionStartsAndFiresAsTheFirst) {
    // Both plays start on fresh clocks: the ships' 50 ms ticks and the warp field's beat fall on
    // the same frames, so the raiders near the nav point meet the player the same way.
    auto fresh_clocks = [] {
        reset_timer();
        TIMERHOOKS.tick_source = next_tick;
        fake_ticks = 1000;
    };
    fresh_clocks();
    GAME(M_ACTION);
    ASSERT_TRUE(nav_fired());
    const RUNTYP first = run;

    ASSERT_EQ(fatal_message([] { LOADMISSION("mis001.mis"); }), "");
    run = RUNTYP{};
    run.NAV = first.NAV;
    fresh_clocks();
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();

    EXPECT_TRUE(nav_fired());
    EXPECT_EQ(run.FIRSTFAULT, "");
    EXPECT_EQ(run.HEADS, first.HEADS);
    ASSERT_EQ(run.STARTNRS.size(), first.STARTNRS.size());
    for (size_t nr = 0; nr < run.STARTNRS.size(); nr++) {
        SCOPED_TRACE("start number " + std::to_string(nr));
        EXPECT_EQ(run.STARTNRS[nr] == NONE, first.STARTNRS[nr] == NONE);
        EXPECT_EQ(run.PLACES[nr], first.PLACES[nr]);
    }
    EXPECT_EQ(run.FRAMES, first.FRAMES) << "the same flight: nothing of the first play is left over";
}

}  // namespace
