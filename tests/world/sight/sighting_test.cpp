// The line of sight's bookkeeping: the sector lookup of the three key tables, the candidate list
// keeping the nearest, the cover a big asteroid casts round the player's ship, an enemy hidden
// behind it and woken when it comes into view, the jammed view, sprites without an outline,
// and the region rules that hang on sighting stations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/myrandom.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/sight.h"
#include "world/testworld.h"

namespace {

TEST(SectorLookup, KeysOfEveryTableFindTheirOwnSector) {
    struct table {
        const double* THETA;
        int32_t N;
        const long double* SIN;
        const long double* COS;
    };
    const table tables[] = {{WARPFIELDTHETA, WARPFIELDN, WARPFIELDSIN, WARPFIELDCOS},
                            {VIEWSHADOWTHETA, VIEWSHADOWN, VIEWSHADOWSIN, VIEWSHADOWCOS},
                            {LIGHTSHADOWTHETA, LIGHTSHADOWN, LIGHTSHADOWSIN, LIGHTSHADOWCOS}};
    for (const table& T : tables) {
        for (int32_t quarter = 0; quarter < 4; quarter++) {
            const int32_t i = quarter * T.N / 4;
            SCOPED_TRACE(testing::Message() << T.N << " sectors, sector " << i);
            const double DX = 500 * static_cast<double>(T.SIN[i]), DY = 500 * static_cast<double>(T.COS[i]);
            EXPECT_EQ(sector_of(T.THETA, T.N, DX, DY), i);
            // A little either way of the key still finds it; the last sector wraps to 0.
            const double a = 2 * M_PI * (i + 0.3) / T.N, b = 2 * M_PI * (i - 0.3) / T.N;
            EXPECT_EQ(sector_of(T.THETA, T.N, std::sin(a), std::cos(a)), i);
            EXPECT_EQ(sector_of(T.THETA, T.N, std::sin(b), std::cos(b)), i);
        }
        EXPECT_EQ(sector_of(T.THETA, T.N, 0, 0), 0);
    }
    // On the 512-sector map the directions the world's axes give: +Y is 0, +X a quarter.
    EXPECT_EQ(sector_of(VIEWSHADOWTHETA, VIEWSHADOWN, 600, 0), 128);
    EXPECT_EQ(sector_of(VIEWSHADOWTHETA, VIEWSHADOWN, 0, -600), 256);
    EXPECT_EQ(sector_of(VIEWSHADOWTHETA, VIEWSHADOWN, -600, 0), 384);
}

TEST(CandidateList, AFullListKeepsTheNearest) {
    // 250 candidates from 1000 on, then one more of each kind.
    struct step {
        const char* what;
        double dist;
        bool taken;
    };
    const step steps[] = {{"nearer than all", 10, true},
                          {"between", 1100.5, true},
                          {"farther than all", 5000, false},
                          {"as far as the farthest", 1249, false}};
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        SHADOWLISTN = 0;
        for (int32_t k = 0; k < SHADOWLISTMAXN; k++) insert_candidate(k, 1000 + (SHADOWLISTMAXN - 1 - k));
        ASSERT_EQ(SHADOWLISTN, SHADOWLISTMAXN);
        ASSERT_EQ(SHADOWLISTOBJ[0], SHADOWLISTMAXN - 1);
        const double farthest = SHADOWLISTDIST[SHADOWLISTMAXN - 1];
        insert_candidate(999, s.dist);
        EXPECT_EQ(SHADOWLISTN, SHADOWLISTMAXN);
        bool held = false;
        for (int32_t k = 0; k < SHADOWLISTN; k++) held = held || SHADOWLISTOBJ[k] == 999;
        EXPECT_EQ(held, s.taken);
        for (int32_t k = 1; k < SHADOWLISTN; k++) EXPECT_LE(SHADOWLISTDIST[k - 1], SHADOWLISTDIST[k]);
        EXPECT_EQ(SHADOWLISTDIST[SHADOWLISTMAXN - 1] < farthest, s.taken);
    }
    SHADOWLISTN = 0;
}

constexpr int32_t FRAMEMS = 20;
constexpr int32_t HUNT = 3000;

// The player's ship at the origin, a big asteroid at (600, 0) and an enemy right behind it at
// (1200, 0), out of sight; the open side is -X.
struct Sight : TestWorld {
    int32_t SMALL = NONE, BIG = NONE, SHIPMODEL = NONE, ROCKMODEL = NONE;
    int32_t player = NONE, rock = NONE, enemy = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        GAMEMODE = M_ACTION;
        SMALL = add_rect_sprite(40, 40, 8, 8);
        BIG = add_rect_sprite(400, 400, 8, 8);
        SHIPMODEL = add_ship_model(SMALL, "scout");
        ROCKMODEL = add_passive_model(BIG, "boulder");
        player = add_plain_ship(SHIPMODEL, 0, 0);
        rock = enter_body(ASTEROID, BIG, 600, 0);
        IOBJS[rock].pas.PASSIVETYPUS = ROCKMODEL;
        IOBJS[rock].pas.ASTEROIDSIZE = 400;
        enemy = ship_at(1200, 0);
        IOBJS[enemy].ship.HUNTDURATION = HUNT;
        IOBJS[enemy].COVERCOUNTER = NONE;  // in contact so far
        IOBJS[enemy].ship.WAKEUPCOUNTER = -7;
        VIEW.REFOBJ = player;
    }
    void TearDown() override {
        GAMEMODE = M_INACTIVE;
        TestWorld::TearDown();
    }
    int32_t ship_at(double X, double Y) {
        const int32_t s = add_plain_ship(SHIPMODEL, X, Y);
        IOBJS[s].EDGEDIST = 20;
        return s;
    }
    // The bookkeeping of frames FRAMEMS apart until game time END.
    static void sight_until(int32_t END) {
        while (WATCH[1].COUNT + FRAMEMS <= END) {
            advance_game_clock(FRAMEMS);
            SIGHT_FRAME();
        }
    }
    // Two seconds at rest: the drawn radii have come within 0.01 % of the map.
    static void settle() { sight_until(WATCH[1].COUNT + 2000); }
};

TEST_F(Sight, TheAsteroidHidesTheEnemyBehindIt) {
    settle();
    const int32_t behind = sector_of(VIEWSHADOWTHETA, VIEWSHADOWN, 1200, 0);
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[behind], rock);
    EXPECT_LT(PLAY.VIEWSHADOWDIST[behind], 450);  // square-rooted: the near face
    EXPECT_NEAR(PLAY.VIEWSHADOWLASTDIST[behind], PLAY.VIEWSHADOWDIST[behind], 1);
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[384], NONE);
    EXPECT_NEAR(PLAY.VIEWSHADOWLASTDIST[384], FOVDIST, 1);
    EXPECT_DOUBLE_EQ(PLAY.VIEWSHADOWDIST[VIEWSHADOWN], PLAY.VIEWSHADOWDIST[0]);

    EXPECT_TRUE(IOBJS[rock].SIGHTED);
    EXPECT_EQ(PASSIVEARRAY[static_cast<size_t>(ROCKMODEL)].DISCOVERSTATE, 1);
    EXPECT_FALSE(IOBJS[enemy].SIGHTED);
    EXPECT_EQ(IOBJS[enemy].COVERCOUNTER, FRAMEMS);  // the first frame it was out of sight
    EXPECT_EQ(SHIPARRAY[static_cast<size_t>(SHIPMODEL)].DISCOVERSTATE, 0);
}

// The menus' backgrounds, the intros and the outro sight as a level does, but what they show
// the player has not found: the debriefing would list it and the statistics record it.
TEST_F(Sight, OnlyAPlayedLevelDiscoversWhatItSights) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t state;
    };
    const Case cases[] = {
        {"played level", M_ACTION, 1}, {"intro or outro", M_DEMO, 0}, {"menu background", M_DIALOG, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PASSIVEARRAY[static_cast<size_t>(ROCKMODEL)].DISCOVERSTATE = 0;
        IOBJS[rock].SIGHTED = false;
        GAMEMODE = c.mode;
        settle();
        EXPECT_TRUE(IOBJS[rock].SIGHTED);
        EXPECT_EQ(PASSIVEARRAY[static_cast<size_t>(ROCKMODEL)].DISCOVERSTATE, c.state);
    }
}

TEST_F(Sight, AnEnemyWakesOnceWhenItComesIntoViewAfterItsHuntTime) {
    settle();  // hidden since 20 ms
    // Into view before its hunt time is up: seen, but not woken.
    move_and_refile(enemy, -1200, 0);
    sight_until(2100);
    EXPECT_TRUE(IOBJS[enemy].SIGHTED);
    EXPECT_EQ(SHIPARRAY[static_cast<size_t>(SHIPMODEL)].DISCOVERSTATE, 1);
    EXPECT_EQ(IOBJS[enemy].COVERCOUNTER, NONE);
    EXPECT_EQ(IOBJS[enemy].ship.WAKEUPCOUNTER, -7);

    // Behind the asteroid again from 2120 on, back in view 20 ms short of its hunt time.
    move_and_refile(enemy, 1200, 0);
    sight_until(2120);
    EXPECT_EQ(IOBJS[enemy].COVERCOUNTER, 2120);
    sight_until(2120 + HUNT - FRAMEMS * 2);
    move_and_refile(enemy, -1200, 0);
    sight_until(2120 + HUNT - FRAMEMS);
    EXPECT_EQ(IOBJS[enemy].ship.WAKEUPCOUNTER, -7);

    // Hidden once more; in view after a whole hunt time it wakes, and only the once.
    move_and_refile(enemy, 1200, 0);
    sight_until(6000);
    const int32_t vanished = IOBJS[enemy].COVERCOUNTER;
    ASSERT_EQ(vanished, 2120 + HUNT);
    sight_until(vanished + HUNT - FRAMEMS);
    move_and_refile(enemy, -1200, 0);
    sight_until(vanished + HUNT);
    EXPECT_EQ(IOBJS[enemy].ship.WAKEUPCOUNTER, vanished + HUNT + 1500);
    IOBJS[enemy].ship.WAKEUPCOUNTER = -7;
    sight_until(vanished + HUNT + 500);
    EXPECT_EQ(IOBJS[enemy].ship.WAKEUPCOUNTER, -7);
}

TEST_F(Sight, TheWorldFrameSightsInPausedFramesToo) {
    // The world's own frame, paused: nothing moves, the line of sight is worked out all the same.
    move_and_refile(enemy, -1200, 0);
    PLAY.GAMEPAUSED = 1;
    world_frame(FRAMEMS);
    PLAY.GAMEPAUSED = 0;
    EXPECT_TRUE(IOBJS[enemy].SIGHTED);
    EXPECT_TRUE(IOBJS[rock].SIGHTED);
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[sector_of(VIEWSHADOWTHETA, VIEWSHADOWN, 1200, 0)], rock);
    EXPECT_DOUBLE_EQ(IOBJS[enemy].X, -1200);
}

TEST_F(Sight, AShipIsNotHiddenByItsOwnOutline) {
    // In the open the drawn radius settles on the enemy's near face, short of its centre.
    move_and_refile(enemy, -1200, 0);
    settle();
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[384], enemy);
    EXPECT_LT(PLAY.VIEWSHADOWLASTDIST[384], 1200);
    EXPECT_EQ(IOBJS[enemy].COVERCOUNTER, NONE);
    // Behind another ship it is out of sight all the same.
    const int32_t screen = ship_at(-600, 0);
    IOBJS[screen].ship.SHIPSIZE = 40;
    settle();
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[384], screen);
    EXPECT_NE(IOBJS[enemy].COVERCOUNTER, NONE);
}

TEST_F(Sight, AJammedPilotSeesLessAndFlickering) {
    IOBJS[player].ship.CONTROLVAL = 5;
    set_random_list({0.0, 0.25, 0.5, 0.99, 0.7});
    const int32_t near = ship_at(-900, 0), far = ship_at(0, -1500);
    settle();
    std::set<double> dists;
    for (int32_t i = 0; i <= VIEWSHADOWN; i++) {
        EXPECT_LE(PLAY.VIEWSHADOWDIST[i], FOVJAMDIST);
        EXPECT_LE(PLAY.VIEWSHADOWLASTDIST[i], FOVJAMDIST);
        if (PLAY.VIEWSHADOWOBJ[i] == NONE) {
            EXPECT_GT(PLAY.VIEWSHADOWDIST[i], FOVJAMDIST - FOVFLICKER);
            dists.insert(PLAY.VIEWSHADOWDIST[i]);
        }
    }
    EXPECT_GE(dists.size(), 3u);  // the random table's values, 100 apart at most
    EXPECT_TRUE(IOBJS[near].SIGHTED);
    EXPECT_FALSE(IOBJS[far].SIGHTED);
}

TEST_F(Sight, TheRadiiAreSmoothedAndTheFlickerDrawnExactlyWhenTheShadeIsDrawn) {
    // Drawn or not is the switches' business, never a window's: switched off, the radii and
    // the world's random cycle stand; the cover map and the sighting go on.
    IOBJS[player].ship.CONTROLVAL = 5;
    struct switches {
        bool developer, blocked, smoothed;
    };
    for (const switches& w :
         {switches{true, false, false}, switches{false, true, false}, switches{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "INFOFLAG[9] " << w.developer << ", blocked " << w.blocked);
        INFOFLAG[9] = w.developer;
        VIEWSHADOWBLOCKED = w.blocked;
        std::fill(std::begin(PLAY.VIEWSHADOWLASTDIST), std::end(PLAY.VIEWSHADOWLASTDIST), 700);
        IOBJS[rock].SIGHTED = false;
        const int32_t drawn_before = IRANDOM;
        sight_until(WATCH[1].COUNT + FRAMEMS);
        EXPECT_TRUE(IOBJS[rock].SIGHTED);
        EXPECT_EQ(IRANDOM != drawn_before, w.smoothed);
        EXPECT_EQ(IRANDOM, w.smoothed ? (drawn_before + VIEWSHADOWN + 1) % RANDOMVALN : drawn_before);
        EXPECT_EQ(PLAY.VIEWSHADOWLASTDIST[384] != 700, w.smoothed);
        // Unsmoothed, the map stays squared: the open sector at the sight radius squared.
        EXPECT_DOUBLE_EQ(PLAY.VIEWSHADOWDIST[384], w.smoothed ? PLAY.VIEWSHADOWDIST[384] : FOVDIST * FOVDIST);
    }
    INFOFLAG[9] = false;
    VIEWSHADOWBLOCKED = false;
}

TEST_F(Sight, NoOutlineNoCover) {
    // The same asteroid without a knot tree, or with a tree but no outline knot, hides nothing
    // and is not sighted by its outline; carrying items, the visibility sights it.
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "no outline knot" : "no knot tree");
        TearDown();
        SetUp();
        const int32_t sprite = tree ? add_rect_sprite(400, 400, 8, 8) : add_plain_sprite(400, 400);
        if (tree) SPRITELIST[sprite].INDEXN = 0;
        IOBJS[rock].FIRSTIMAGE = sprite;
        IOBJS[rock].IMAGE = 0;
        settle();
        for (int32_t i = 0; i <= VIEWSHADOWN; i++) EXPECT_NE(PLAY.VIEWSHADOWOBJ[i], rock);
        EXPECT_TRUE(IOBJS[enemy].SIGHTED);
        EXPECT_FALSE(IOBJS[rock].SIGHTED);
        IOBJS[rock].pas.ITEMINDEX[0] = 0;
        sight_until(WATCH[1].COUNT + FRAMEMS);
        EXPECT_TRUE(IOBJS[rock].SIGHTED);
    }
}

TEST_F(Sight, TheNearestCoverIsKeptAmongMoreCandidatesThanTheListHolds) {
    // 250 pebbles round the player's ship at 1900, made after a second asteroid that hides an
    // enemy on the open side: the live list, newest first, brings the pebbles first, and the
    // asteroid is nearer than all of them.
    const int32_t second = enter_body(ASTEROID, BIG, -600, 0);
    const int32_t hidden = ship_at(-1200, 0);
    const int32_t PEBBLE = add_rect_sprite(8, 8);
    for (int32_t k = 0; k < SHADOWLISTMAXN; k++) {
        const double a = 2 * M_PI * (k + 0.5) / SHADOWLISTMAXN;
        enter_body(ASTEROID, PEBBLE, 1900 * std::sin(a), 1900 * std::cos(a));
    }
    settle();
    EXPECT_TRUE(IOBJS[second].SIGHTED);
    EXPECT_FALSE(IOBJS[hidden].SIGHTED);
    EXPECT_EQ(PLAY.VIEWSHADOWOBJ[384], second);
}

// ---- region rules ----

constexpr int32_t REGION = 1;

struct Regions : Sight {
    int32_t open_station = NONE, hidden_station = NONE;

    void SetUp() override {
        Sight::SetUp();
        MISSION.WAVEN = 2;
        open_station = station_at(-800, 0, REGION);
        hidden_station = station_at(1200, 300, REGION);
        station_at(-700, 400, 60);  // a region the mission does not have
        // Area 0 waits for the region alone; area 1 for it and region 0; area 2 for it with no
        // text; area 3 is an ordinary one near the player that makes way.
        MISSION.TRIGGERN = 4;
        TRIGGERTYP* T = MISSION.TRIGGERS;
        T[0].WAVEMASK = uint64_t{1} << REGION;
        T[0].TRIGGERTEXT[static_cast<size_t>(LANGUAGE)] = "Amber gate";
        T[0].X = 5000;
        T[1].WAVEMASK = (uint64_t{1} << REGION) | 1;
        T[1].TRIGGERTEXT[static_cast<size_t>(LANGUAGE)] = "Bright";
        T[1].X = 7000;
        T[2].WAVEMASK = uint64_t{1} << REGION;
        T[2].X = 9000;
        T[2].Y = 9000;
        T[3].PLAYERFLAG = T[3].DIRECTION = true;
        T[3].COUNTN = 100;
        T[3].X = 100;
        T[3].Y = -50;
        MISSION.CONTROLN = 3;
        MISSION.CONTROLS[0].CONTROLNAME = "note_A";
        MISSION.CONTROLS[1].CONTROLNAME = "note_B";
        MISSION.CONTROLS[2].CONTROLNAME = "note_";
        for (int32_t c = 0; c < 3; c++) MISSION.RUN.CONTROLS[c].LOCK = true;
    }
    int32_t station_at(double X, double Y, int32_t R) {
        const int32_t s = ship_at(X, Y);
        IOBJS[s].TARGTYP = TARGSTATION;
        IOBJS[s].ATTACHCODE = 0;
        IOBJS[s].ship.REGIONNR = R;
        return s;
    }
};

TEST_F(Regions, OneUnsightedStationKeepsTheRegionHidden) {
    settle();
    EXPECT_TRUE(IOBJS[open_station].SIGHTED);
    EXPECT_FALSE(IOBJS[hidden_station].SIGHTED);
    EXPECT_TRUE(MISSION.RUN.WAVES[REGION].VISITED);
    EXPECT_FALSE(MISSION.RUN.WAVES[REGION].REVEALED);
    EXPECT_EQ(MISSION.TRIGGERS[0].WAVEMASK, uint64_t{1} << REGION);
    EXPECT_EQ(MISSION.TRIGGERS[0].X, 5000);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[0].LOCK);
}

TEST_F(Regions, TheLastStationSightedRevealsTheRegionAndMovesItsAreaToThePlayer) {
    settle();
    move_and_refile(player, 30, 40);
    move_and_refile(hidden_station, -1000, -300);
    sight_until(WATCH[1].COUNT + FRAMEMS);
    ASSERT_TRUE(IOBJS[hidden_station].SIGHTED);
    EXPECT_TRUE(MISSION.RUN.WAVES[REGION].REVEALED);

    const TRIGGERTYP* T = MISSION.TRIGGERS;
    // Area 0 waited for the region alone: at the player, its note unlocked, area 3 made way.
    EXPECT_EQ(T[0].WAVEMASK, 0u);
    EXPECT_FALSE(MISSION.RUN.CONTROLS[0].LOCK);
    EXPECT_TRUE(std::abs(T[0].X - T[3].X) >= TRIGGERMINDIST || std::abs(T[0].Y - T[3].Y) >= TRIGGERMINDIST);
    // Player at (30, 40), area 3 at (100, -50): 70 and 90 apart, so both move 91 and 81 on
    // the axes; area 2, placed at the player after area 0, pushes it once more (45 and 40).
    EXPECT_EQ(T[3].X, 100 + 91 + 45);
    EXPECT_EQ(T[3].Y, -50 - 81 - 40);
    EXPECT_EQ(T[2].X, 30 - 45);
    EXPECT_EQ(T[2].Y, 40 + 40);
    // Area 1 still waits for region 0.
    EXPECT_EQ(T[1].WAVEMASK, 1u);
    EXPECT_EQ(T[1].X, 7000);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[1].LOCK);
    // Area 2 has no text: placed at the player, but no block unlocked.
    EXPECT_EQ(T[2].WAVEMASK, 0u);
    EXPECT_TRUE(MISSION.RUN.CONTROLS[2].LOCK);
}

TEST_F(Regions, OnlyArmedEntryAreasMakeWay) {
    // Area 3 near the player as before, changed one way at a time: only an unlocked area that
    // counts the player's entry, has not fired, waits for no region and counts at least 50
    // passes with a low half of 100 or more is pushed apart.
    struct change {
        const char* what;
        void (*apply)(TRIGGERTYP&);
        bool moves;
    };
    const change changes[] = {
        {"armed", [](TRIGGERTYP&) {}, true},
        {"locked", [](TRIGGERTYP&) { MISSION.RUN.TRIGGERS[3].LOCK = true; }, false},
        {"not for the player", [](TRIGGERTYP& T) { T.PLAYERFLAG = false; }, false},
        {"no direction", [](TRIGGERTYP& T) { T.DIRECTION = false; }, false},
        {"fired", [](TRIGGERTYP&) { MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + 3].SWITCHVAL = true; }, false},
        {"still waiting for region 0", [](TRIGGERTYP& T) { T.WAVEMASK = 1; }, false},
        {"49 passes", [](TRIGGERTYP& T) { T.COUNTN = 49; }, false},
        {"low half 99", [](TRIGGERTYP& T) { T.COUNTN = (1 << 16) | 99; }, false},
        {"low half 100 of many", [](TRIGGERTYP& T) { T.COUNTN = (7 << 16) | 100; }, true},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MISSION.TRIGGERN = 4;
        c.apply(MISSION.TRIGGERS[3]);
        settle();
        move_and_refile(hidden_station, -1000, -300);
        sight_until(WATCH[1].COUNT + FRAMEMS);
        ASSERT_TRUE(MISSION.RUN.WAVES[REGION].REVEALED);
        EXPECT_EQ(MISSION.TRIGGERS[3].X != 100, c.moves);
        EXPECT_EQ(MISSION.TRIGGERS[0].X != 0, c.moves);  // placed at the player, pushed or not
    }
}

TEST(ControlBlocks, TheFirstExactMatchWithinTheCount) {
    clear_mission(MISSION);
    MISSION.CONTROLN = 3;
    MISSION.CONTROLS[0].CONTROLNAME = "note_a";
    MISSION.CONTROLS[1].CONTROLNAME = "note_A";
    MISSION.CONTROLS[2].CONTROLNAME = "note_A";
    MISSION.CONTROLS[3].CONTROLNAME = "beyond";
    EXPECT_EQ(GET_CONTROLBLOCK("note_A"), 1);
    EXPECT_EQ(GET_CONTROLBLOCK("note_a"), 0);
    EXPECT_EQ(GET_CONTROLBLOCK("note_"), NONE);
    EXPECT_EQ(GET_CONTROLBLOCK("beyond"), NONE);
    MISSION.CONTROLN = CONTROLMAXN + 5;  // a count past the table is held to it
    EXPECT_EQ(GET_CONTROLBLOCK("beyond"), 3);
    MISSION.CONTROLN = -1;
    EXPECT_EQ(GET_CONTROLBLOCK("note_A"), NONE);
    clear_mission(MISSION);
}

}  // namespace
