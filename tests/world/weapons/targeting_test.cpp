// Target scan and target choice: the target a ship picks among ships and passives at ranges
// and priorities, its alternatives, sector foes and friends, keeping a target, the player's own
// choice and the recommendation, dying targets, a homing projectile's pick, waking a ship, the
// attacker counts, and the world check's target and attachment faults.
#include "world/weapons/targeting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/myview.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/weapons/grid_reach.h"

namespace {

// A priority word: hunting manner, target rank, engaged sector by sector, sector rank.
constexpr uint32_t word(uint32_t HUNT, uint32_t RANK, bool SECTORS = false, uint32_t SECTORRANK = 0) {
    return HUNT | RANK << 4 | (SECTORS ? PRIORSECTORGUNS : 0u) | SECTORRANK << 8;
}

constexpr uint8_t OWNSIDE = 1, FOESIDE = 2, FRIENDSIDE = 3;  // 3 shares a bit with 1: a friend

struct Targeting : TestWorld {
    int32_t SPRITE = NONE;
    VIEWTYP saved_view;
    uint32_t saved_autopilot = 0;
    int32_t saved_recom = NONE;
    bool saved_drop = false;

    void SetUp() override {
        TestWorld::SetUp();
        SPRITE = add_rect_sprite(16, 16);
        saved_view = VIEW;
        saved_autopilot = PLAY.AUTOPILOT;
        saved_recom = PLAY.TARGETRECOM;
        saved_drop = PLAY.DROPALLTARGETS;
        VIEW.REFOBJ = 0;  // the placeholder: no ship is the player's unless a test says so
        PLAY.AUTOPILOT = 0;
        PLAY.TARGETRECOM = NONE;
        PLAY.DROPALLTARGETS = false;
    }
    void TearDown() override {
        VIEW = saved_view;
        PLAY.AUTOPILOT = saved_autopilot;
        PLAY.TARGETRECOM = saved_recom;
        PLAY.DROPALLTARGETS = saved_drop;
        TestWorld::TearDown();
    }

    // An object of KIND at (X, Y) heading 0, filed in the grid.  Ships do not scan unless a test
    // lets them.
    int32_t make(uint8_t KIND, int32_t X, int32_t Y, uint8_t SIDE, uint8_t CLASS) {
        return enter_object(
            KIND, X, Y, 0,
            {.SPRITE = SPRITE, .SFAKTOR = SFAKTORNORM, .TARGTYP = CLASS, .FRIENDORFOE = SIDE, .SOLID = true});
    }
    // A scanning ship at (X, Y) that hunts nothing until its words are set.
    int32_t scanner(int32_t X = 0, int32_t Y = 0, uint8_t SIDE = OWNSIDE) {
        const int32_t S = make(SHIP, X, Y, SIDE, 0);
        IOBJS[S].ship.PASSIVE_TARGET = false;
        IOBJS[S].TARGPRIOR.fill(0);
        return S;
    }
    // The hostile ships that have T as their target.
    static int32_t attackers(int32_t T) {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == SHIP && IOBJS[i].ship.TARGETOBJ == T && are_foes(i, T)) n++;
        return n;
    }
};

// Classes the scanner below prices: 1 rank 3, 2 rank 7, 3 a foe it does not hunt, 4 rank 3 of
// the other hunting manner.
constexpr uint8_t RANK3 = 1, RANK7 = 2, UNHUNTED = 3, RANK3OTHER = 4;
void price_classes(int32_t S) {
    IOBJS[S].TARGPRIOR[RANK3] = word(2, 3);
    IOBJS[S].TARGPRIOR[RANK7] = word(2, 7);
    IOBJS[S].TARGPRIOR[UNHUNTED] = word(0, 7);
    IOBJS[S].TARGPRIOR[RANK3OTHER] = word(1, 3);
}

}  // namespace

TEST_F(Targeting, AShipChoosesItsTargetByRankThenDistanceWithinItsAttackDistance) {
    struct Other {
        int32_t X, Y;
        uint8_t CLASS;
        uint8_t SIDE = FOESIDE;
        bool PRIME = false, FADED = false, DYING = false;
    };
    struct Case {
        const char* what;
        int32_t ATTACKDIST;
        std::vector<Other> others;
        int32_t target;   // index into others, -1 none
        int32_t nearest;  // NEARESTFOEDIST
    };
    const std::vector<Case> cases = {
        {"the nearer of equal ranks", NONE, {{300, 0, RANK3}, {0, -200, RANK3}}, 1, 200},
        {"a higher rank beats a nearer foe", NONE, {{100, 0, RANK3}, {900, 0, RANK7}}, 1, 100},
        {"either hunting manner", NONE, {{100, 0, RANK3OTHER}}, 0, 100},
        {"a foe it does not hunt is counted but not chosen", NONE, {{100, 0, UNHUNTED}}, NONE, 100},
        {"a foe of no class is never chosen", NONE, {{100, 0, TARGNONE}}, NONE, 100},
        {"a friend is never chosen", NONE, {{100, 0, RANK7, FRIENDSIDE}}, NONE, NOLINK},
        {"an invisible ship is not seen", NONE, {{100, 0, RANK7, FOESIDE, false, true}, {500, 0, RANK3}}, 1, 500},
        {"a dying ship is not seen", NONE, {{100, 0, RANK7, FOESIDE, false, false, true}}, NONE, NOLINK},
        {"prime is no bonus for other ships", NONE, {{100, 0, RANK3, FOESIDE, true}, {500, 0, RANK7}}, 1, 100},
        {"a foe exactly at the attack distance", 300, {{180, 240, RANK3}}, 0, 300},
        {"a foe just beyond it", 300, {{181, 240, RANK3}}, NONE, NOLINK},
        {"the attack distance keeps out a better foe", 300, {{900, 0, RANK7}, {200, 0, RANK3}}, 1, 200},
        {"no attack distance: far foes too", NONE, {{40000, 0, RANK3}}, 0, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = scanner();
        price_classes(S);
        IOBJS[S].ship.ATTACKDIST = c.ATTACKDIST;
        std::vector<int32_t> objs;
        for (const Other& o : c.others) {
            const int32_t T = make(SHIP, o.X, o.Y, o.SIDE, o.CLASS);
            IOBJS[T].ship.PRIME = o.PRIME;
            if (o.FADED) IOBJS[T].FADEFAK = 0;
            if (o.DYING) IOBJS[T].STATE |= KILL;
            objs.push_back(T);
        }
        SCAN_TARGET();
        EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, c.target == NONE ? NONE : objs[c.target]);
        EXPECT_EQ(IOBJS[S].ship.NEARESTFOEDIST, c.nearest);
        if (c.target != NONE) {
            EXPECT_EQ(IOBJS[objs[c.target]].ship.ATTACKALERT, 1);
            EXPECT_EQ(IOBJS[S].ship.ALTTARGETOBJ[0], objs[c.target]);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Targeting, HostilePassivesAreChosenByTheirClassOrAsStructureMembers) {
    struct Case {
        const char* what;
        uint8_t CLASS;
        bool MEMBER;   // of a structure
        bool OWNMADE;  // created by the scanner
        uint8_t SIDE;
        bool chosen;
    };
    const std::vector<Case> cases = {
        {"a hunted class", RANK3, false, false, FOESIDE, true},
        {"a class it does not hunt", UNHUNTED, false, false, FOESIDE, false},
        {"a structure member is priced as a station", UNHUNTED, true, false, FOESIDE, true},
        {"a member of a hunted class priced as a station", RANK7, true, false, FOESIDE, false},
        {"one the ship made", RANK3, false, true, FOESIDE, false},
        {"a friendly passive", RANK3, false, false, FRIENDSIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = scanner();
        price_classes(S);
        IOBJS[S].TARGPRIOR[TARGSTATION] = c.CLASS == UNHUNTED ? word(2, 1) : 0u;
        const int32_t P = make(ASTEROID, 200, 0, c.SIDE, c.CLASS);
        if (c.MEMBER) add_structure({P});
        if (c.OWNMADE) IOBJS[P].CREATEDBY = S;
        SCAN_TARGET();
        EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, c.chosen ? P : NONE);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Targeting, AlternativeTargetsKeepTheBestInFrontAndTwentyAtMost) {
    // Ships of a cell are walked newest first: the rank 7 foe made last is found first.
    const int32_t S = scanner();
    price_classes(S);
    std::vector<int32_t> lower;
    for (int32_t k = 0; k < ALTTARGETN; k++) lower.push_back(make(SHIP, 100 + 10 * k, 5, FOESIDE, RANK3));
    const int32_t best = make(SHIP, 600, 5, FOESIDE, RANK7);
    SCAN_TARGET();
    const auto& ALT = IOBJS[S].ship.ALTTARGETOBJ;
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, best);
    EXPECT_EQ(ALT[0], best);
    // Nineteen places were left for the twenty lower foes: the last one found is not remembered.
    const std::set<int32_t> kept(ALT.begin() + 1, ALT.end());
    EXPECT_EQ(kept.size(), size_t(ALTTARGETN - 1));
    EXPECT_EQ(kept.count(NONE), 0u);
    EXPECT_EQ(kept.count(lower.front()), 0u);
    for (size_t k = 1; k < lower.size(); k++) EXPECT_EQ(kept.count(lower[k]), 1u) << k;

    // A better candidate found later goes to the front and pushes the others back.
    TearDown();
    SetUp();
    const int32_t S2 = scanner();
    price_classes(S2);
    const int32_t late = make(SHIP, 700, 5, FOESIDE, RANK7);
    const int32_t far = make(SHIP, 500, 5, FOESIDE, RANK3);
    const int32_t near = make(SHIP, 300, 5, FOESIDE, RANK3);
    SCAN_TARGET();
    const auto& ALT2 = IOBJS[S2].ship.ALTTARGETOBJ;
    EXPECT_EQ(ALT2[0], late);
    EXPECT_EQ(ALT2[1], near);
    EXPECT_EQ(ALT2[2], far);
    EXPECT_EQ(ALT2[3], NONE);
    EXPECT_EQ(IOBJS[S2].ship.TARGETOBJ, late);
}

TEST_F(Targeting, SectorsHoldTheMostWantedFoeAndTheNearestFriend) {
    // Classes for the sector scan: 1 rank 2 and hunted, 2 rank 5 by the guns only, 3 hunted
    // but not engaged by sector, 4 rank 2 by the guns only.
    struct Obj {
        uint8_t KIND;
        int32_t X, Y;
        uint8_t SIDE;
        uint8_t CLASS;
        bool SAMESTRUCT = false;
    };
    struct Foe {
        int32_t SECTOR, obj, dist;
    };
    struct Case {
        const char* what;
        int32_t WEAPONDIST;
        std::vector<Obj> objs;
        std::vector<Foe> foes;                             // every other sector stays empty
        std::vector<std::pair<int32_t, int32_t>> friends;  // sector, distance
    };
    const std::vector<Case> cases = {
        {"ahead", 0, {{SHIP, 100, 0, FOESIDE, 1}}, {{0, 0, 100}}, {}},
        {"the four sides",
         0,
         {{SHIP, 100, 0, FOESIDE, 1},
          {SHIP, 0, 100, FOESIDE, 1},
          {SHIP, -100, 0, FOESIDE, 1},
          {SHIP, 0, -100, FOESIDE, 1}},
         {{0, 0, 100}, {3, 1, 100}, {5, 2, 100}, {6, 3, 100}},
         {}},
        {"a higher sector rank beats a nearer foe",
         0,
         {{SHIP, 100, 0, FOESIDE, 1}, {SHIP, 400, -10, FOESIDE, 2}},
         {{0, 1, 400}},
         {}},
        {"equal sector ranks: the nearer",
         0,
         {{SHIP, 300, -5, FOESIDE, 1}, {SHIP, 200, -5, FOESIDE, 4}},
         {{0, 1, 200}},
         {}},
        {"beyond 500 without weapons", 0, {{SHIP, 600, 0, FOESIDE, 1}}, {}, {}},
        {"within the weapons' reach", 800, {{SHIP, 600, 0, FOESIDE, 1}}, {{0, 0, 600}}, {}},
        {"a class not engaged by sector", 0, {{SHIP, 100, 0, FOESIDE, 3}}, {}, {}},
        {"a passive foe", 0, {{ASTEROID, 100, 0, FOESIDE, 2}}, {{0, 0, 100}}, {}},
        {"friends: the nearest per sector",
         0,
         {{SHIP, 0, -300, FRIENDSIDE, 1}, {SHIP, 0, -200, OWNSIDE, 1}, {SHIP, 50, 0, FRIENDSIDE, 1}},
         {},
         {{6, 200}, {0, 50}}},
        {"a friend in the ship's own structure does not count", 0, {{SHIP, 0, -200, OWNSIDE, 1, true}}, {}, {}},
        {"friendly passives do not count", 0, {{ASTEROID, 0, -200, OWNSIDE, 1}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = scanner();
        IOBJS[S].TARGPRIOR[1] = word(2, 1, true, 2);
        IOBJS[S].TARGPRIOR[2] = word(0, 0, true, 5);
        IOBJS[S].TARGPRIOR[3] = word(2, 1);
        IOBJS[S].TARGPRIOR[4] = word(0, 0, true, 2);
        IOBJS[S].ship.MAXALLWEAPONDIST = c.WEAPONDIST;
        std::vector<int32_t> objs;
        for (const Obj& o : c.objs) {
            objs.push_back(make(o.KIND, o.X, o.Y, o.SIDE, o.CLASS));
            if (o.SAMESTRUCT) add_structure({S, objs.back()});
        }
        SCAN_TARGET();
        std::array<int32_t, SECTORN> foedist, foeobj, frienddist;
        foedist.fill(NOLINK);
        foeobj.fill(NONE);
        frienddist.fill(NOLINK);
        for (const Foe& f : c.foes) {
            foedist[f.SECTOR] = f.dist;
            foeobj[f.SECTOR] = objs[f.obj];
        }
        for (auto [sec, dist] : c.friends) frienddist[sec] = dist;
        const SHIPPARTTYP& ship = IOBJS[S].ship;
        for (int32_t s = 0; s < SECTORN; s++) {
            SCOPED_TRACE("sector " + std::to_string(s));
            EXPECT_EQ(ship.SECTORFOEDIST[s], foedist[s]);
            if (foedist[s] != NOLINK) {
                EXPECT_EQ(ship.SECTORFOEOBJ[s], foeobj[s]);
            }
            EXPECT_EQ(ship.SECTORFRIENDDIST[s], frienddist[s]);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Targeting, WhereTheTargetLiesAndWhetherAFriendIsInTheWay) {
    struct Case {
        const char* what;
        int32_t TX, TY;  // the target
        bool FRIEND;
        int32_t FX, FY;  // a friend
        bool SAMESTRUCT;
        bool infront, blocked;
        int32_t dist;
    };
    const std::vector<Case> cases = {
        {"ahead, nobody in the way", 300, 0, false, 0, 0, false, true, false, 300},
        {"behind", -300, 40, false, 0, 0, false, false, false, 303},
        {"a nearer friend in its sector", 300, 0, true, 100, 0, false, true, true, 300},
        {"a friend beyond it", 300, 0, true, 500, 0, false, true, false, 300},
        {"a friend of the own structure", 300, 0, true, 100, 0, true, true, false, 300},
        {"a friend in the sector its size reaches", 300, -1, true, 100, 30, false, true, true, 300},
        {"a friend in a sector it does not reach", 300, -1, true, 30, 100, false, true, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = scanner();
        price_classes(S);
        const int32_t T = make(SHIP, c.TX, c.TY, FOESIDE, RANK3);
        if (c.FRIEND) {
            const int32_t F = make(SHIP, c.FX, c.FY, OWNSIDE, RANK3);
            if (c.SAMESTRUCT) add_structure({S, F});
        }
        SCAN_TARGET();
        ASSERT_EQ(IOBJS[S].ship.TARGETOBJ, T);
        EXPECT_EQ(IOBJS[S].ship.TARGETDIST, c.dist);
        EXPECT_EQ(IOBJS[S].ship.TARGETINFRONT, c.infront);
        EXPECT_EQ(IOBJS[S].ship.TARGETFRIENDLYBLOCKED, c.blocked);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Targeting, ATargetIsKeptUntilADropCondition) {
    const int32_t S = scanner();
    price_classes(S);
    IOBJS[S].ship.ATTACKDIST = 500;
    const int32_t T = make(SHIP, 400, 0, FOESIDE, RANK3);
    SCAN_TARGET();
    ASSERT_EQ(IOBJS[S].ship.TARGETOBJ, T);

    // A better foe does not take the place of a kept target.
    const int32_t U = make(SHIP, 0, 100, FOESIDE, RANK7);
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, T);
    EXPECT_EQ(IOBJS[S].ship.ALTTARGETOBJ[0], U);

    // A mission region came alive: every ship chooses anew at its next scan, once.
    PLAY.DROPALLTARGETS = true;
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, U);
    EXPECT_FALSE(PLAY.DROPALLTARGETS);
    move_and_refile(U, 0, 450);
    move_and_refile(T, 50, 0);
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, U);
    EXPECT_EQ(IOBJS[T].ship.ATTACKALERT, 0);
    EXPECT_EQ(IOBJS[U].ship.ATTACKALERT, 1);

    // Out of range: the distance measured at the scan before decides, so the target is given up
    // one scan after it left; one exactly at the attack distance is kept.
    move_and_refile(U, 0, 500);
    SCAN_TARGET();
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, U);
    move_and_refile(U, 0, 501);
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, U);
    EXPECT_EQ(IOBJS[S].ship.TARGETDIST, 501);
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, T);
    EXPECT_EQ(IOBJS[U].ship.ATTACKALERT, 0);
    EXPECT_EQ(IOBJS[T].ship.ATTACKALERT, 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Targeting, ATargetThatDiedThisFrameIsDroppedAndNeverChosen) {
    const int32_t S = scanner();
    IOBJS[S].TARGPRIOR[RANK3] = word(2, 3, true, 1);
    IOBJS[S].TARGPRIOR[RANK7] = word(2, 7, true, 1);
    const int32_t T = make(SHIP, 100, 0, FOESIDE, RANK7);
    const int32_t U = make(SHIP, 300, 0, FOESIDE, RANK3);
    SCAN_TARGET();
    ASSERT_EQ(IOBJS[S].ship.TARGETOBJ, T);
    ASSERT_EQ(IOBJS[S].ship.SECTORFOEOBJ[0], T);

    IOBJS[T].STATE |= KILL;  // shot down; the purge comes after the scan
    SCAN_TARGET();
    const SHIPPARTTYP& ship = IOBJS[S].ship;
    EXPECT_EQ(ship.TARGETOBJ, U);
    EXPECT_EQ(IOBJS[T].ship.ATTACKALERT, 0);
    EXPECT_EQ(IOBJS[U].ship.ATTACKALERT, 1);
    EXPECT_EQ(ship.SECTORFOEOBJ[0], U);
    EXPECT_EQ(ship.NEARESTFOEDIST, 300);
    for (int32_t A : ship.ALTTARGETOBJ) EXPECT_NE(A, T);

    // A homing projectile launched now does not pick it either.
    const int32_t M = make(MISSLE, 0, 0, OWNSIDE, TARGNONE);
    IOBJS[M].TARGPRIOR = IOBJS[S].TARGPRIOR;
    EXPECT_EQ(PICK_TARGET(M), U);
}

TEST_F(Targeting, ThePlayersChoiceStaysAndTheRecommendationFollowsTheScan) {
    const int32_t P = scanner();
    price_classes(P);
    VIEW.REFOBJ = P;
    const int32_t chosen = make(SHIP, 2000, 0, FOESIDE, RANK3);
    const int32_t prime = make(SHIP, 500, 0, FOESIDE, RANK3);
    IOBJS[prime].ship.PRIME = true;
    const int32_t strong = make(SHIP, 100, 0, FOESIDE, RANK7);
    SET_TARGET(P, chosen);

    // Rank 3 + 5 for a prime foe beats rank 7 for the player.
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[P].ship.TARGETOBJ, chosen);
    EXPECT_EQ(PLAY.TARGETRECOM, prime);
    EXPECT_EQ(IOBJS[P].ship.TARGETDIST, 2000);
    EXPECT_EQ(IOBJS[chosen].ship.ATTACKALERT, 1);
    EXPECT_EQ(IOBJS[prime].ship.ATTACKALERT, 0);
    EXPECT_EQ(IOBJS[strong].ship.ATTACKALERT, 0);

    // The recommendation is chosen anew each scan, the player's target never.
    IOBJS[prime].ship.PRIME = false;
    SCAN_TARGET();
    EXPECT_EQ(PLAY.TARGETRECOM, strong);
    EXPECT_EQ(IOBJS[P].ship.TARGETOBJ, chosen);

    // Under autopilot the player's ship keeps and chooses like any other; the bonus stays.
    IOBJS[prime].ship.PRIME = true;
    PLAY.AUTOPILOT = APCONTROL;
    PLAY.TARGETRECOM = NONE;
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[P].ship.TARGETOBJ, chosen);
    EXPECT_EQ(PLAY.TARGETRECOM, NONE);
    DROP_TARGET(P);
    SCAN_TARGET();
    EXPECT_EQ(IOBJS[P].ship.TARGETOBJ, prime);
    EXPECT_EQ(IOBJS[prime].ship.ATTACKALERT, 1);
    EXPECT_EQ(IOBJS[chosen].ship.ATTACKALERT, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Targeting, AttackerCountsStayExactThroughManyScans) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int32_t> pos(-3000, 3000);
    std::vector<int32_t> ships;
    const uint8_t sides[] = {OWNSIDE, FOESIDE, FRIENDSIDE, 4};
    for (int32_t k = 0; k < 16; k++) {
        const int32_t S = scanner(pos(rng), pos(rng), sides[k % 4]);
        price_classes(S);
        IOBJS[S].TARGTYP = static_cast<uint8_t>(1 + k % 4);
        IOBJS[S].ship.ATTACKDIST = k % 3 == 0 ? NONE : 1500;
        IOBJS[S].ship.PRIME = k % 5 == 0;
        ships.push_back(S);
    }
    VIEW.REFOBJ = ships[0];
    for (int32_t scan = 0; scan < 60; scan++) {
        for (int32_t S : ships) move_and_refile(S, IOBJS[S].X + pos(rng) / 10, IOBJS[S].Y + pos(rng) / 10);
        if (scan % 7 == 3) PLAY.DROPALLTARGETS = true;
        if (scan % 11 == 5) PLAY.AUTOPILOT = PLAY.AUTOPILOT ? 0 : APCONTROL;
        if (scan % 13 == 6) SET_TARGET(ships[0], ships[1 + scan % 15]);
        SCAN_TARGET();
        for (int32_t S : ships) ASSERT_EQ(IOBJS[S].ship.ATTACKALERT, attackers(S)) << "scan " << scan << " ship " << S;
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
}

namespace {

// The reference walk: every live cell for every ship, nearest or not.
const std::vector<int32_t>& every_cell(double, double, double) {
    static std::vector<int32_t> all;
    all.clear();
    for (int32_t q = QOBJHEAD; q != QOBJLIMIT; q = QOBJS[q].PRED) all.push_back(q);
    return all;
}

// What a scan left in one ship, as one line to compare.
std::string scan_result(int32_t S) {
    const SHIPPARTTYP& ship = IOBJS[S].ship;
    std::string r = "target " + std::to_string(ship.TARGETOBJ) + " at " + std::to_string(ship.TARGETDIST) +
                    (ship.TARGETINFRONT ? " ahead" : "") + (ship.TARGETFRIENDLYBLOCKED ? " blocked" : "") +
                    ", nearest foe " + std::to_string(ship.NEARESTFOEDIST) + ", attackers " +
                    std::to_string(ship.ATTACKALERT) + ", alternatives";
    for (int32_t a : ship.ALTTARGETOBJ) r += " " + std::to_string(a);
    r += ", sectors";
    for (int32_t s = 0; s < SECTORN; s++)
        r += " " + std::to_string(ship.SECTORFOEOBJ[s]) + "@" + std::to_string(ship.SECTORFOEDIST[s]) + "/" +
             std::to_string(ship.SECTORFRIENDDIST[s]);
    return r;
}

}  // namespace

// A busy world over many cells: ships and passives of three sides at random places, many of
// them on cell borders and some on the very same spot (equal distances), random priorities of
// few ranks (equal ranks), every kind of attack distance, invisible, dying, prime and structure
// members, the player's ship.  Scanned through the cells within reach and through every cell,
// frame after frame, every ship must come out the same.
TEST_F(Targeting, TheScanOverTheCellsWithinReachChoosesAsTheWalkOverEveryCell) {
    struct Case {
        const char* what;
        uint32_t seed;
        bool misfiled;  // one ship moved without being refiled: the index must not trust the cells
        bool rims;      // scanners far out: the cells' places span too wide a box for a table
    };
    const std::vector<Case> cases = {
        {"a busy world", 7, false, true},
        {"another busy world", 1234, false, true},
        {"a ship outside its cell", 99, true, true},
        {"a busy world whose cells lie in a small box", 4321, false, false},
    };
    const uint8_t sides[] = {OWNSIDE, FOESIDE, FRIENDSIDE};
    const int32_t attackdists[] = {NONE, 0, 300, 1023, 1024, 1500, 3000, 8000, 46340, 50000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> runs;
        for (CELLSWITHINPROC cells : {grid_reach_cells, every_cell}) {
            TearDown();
            SetUp();
            std::mt19937 rng(c.seed);
            std::uniform_int_distribution<int32_t> pick(0, 1 << 20);
            auto place = [&]() {
                // A third on a cell border, some a hair inside or beyond it, the rest anywhere.
                const double base = (pick(rng) % 12 - 6) * double{QUADRANTSIZE};
                const double border[] = {0, 0.5, -0.5, 1023.5, -1, 511};
                return pick(rng) % 3 == 0 ? base + border[pick(rng) % 6] : (pick(rng) % 12000) - 6000.0;
            };
            std::vector<int32_t> ships;
            for (int32_t k = 0; k < 240; k++) {
                const bool same_spot = k > 0 && pick(rng) % 8 == 0;
                const double X = same_spot ? IOBJS[ships.back()].X : place();
                const double Y = same_spot ? IOBJS[ships.back()].Y : place();
                const uint8_t KIND = k % 4 == 3 ? ASTEROID : SHIP;
                const int32_t T = enter_object(KIND, X, Y, pick(rng) % 360,
                                               {.SPRITE = SPRITE,
                                                .SFAKTOR = SFAKTORNORM,
                                                .TARGTYP = static_cast<uint8_t>(pick(rng) % 10),
                                                .FRIENDORFOE = sides[pick(rng) % 3],
                                                .SOLID = true});
                IOBJS[T].TARGPRIOR.fill(0);
                for (int32_t cls = 0; cls < 10; cls++)
                    IOBJS[T].TARGPRIOR[cls] = word(pick(rng) % 3, pick(rng) % 3, pick(rng) % 2 == 0, pick(rng) % 3);
                if (pick(rng) % 10 == 0) IOBJS[T].ATTACHCODE = 1 + pick(rng) % 3;
                if (pick(rng) % 20 == 0) IOBJS[T].STATE |= KILL;
                if (KIND == ASTEROID) {
                    if (!ships.empty() && pick(rng) % 6 == 0) IOBJS[T].CREATEDBY = ships[pick(rng) % ships.size()];
                    continue;
                }
                IOBJS[T].ship.PASSIVE_TARGET = pick(rng) % 10 == 0;
                IOBJS[T].ship.ATTACKDIST = attackdists[pick(rng) % std::size(attackdists)];
                IOBJS[T].ship.MAXALLWEAPONDIST = pick(rng) % 2000;
                IOBJS[T].ship.PRIME = pick(rng) % 7 == 0;
                if (pick(rng) % 15 == 0) IOBJS[T].FADEFAK = 0;
                ships.push_back(T);
            }
            // Scanners whose one foe lies exactly at their attack distance, just on either side
            // of a cell border, each pair in a place of its own: the foe must be seen.
            std::vector<std::pair<int32_t, int32_t>> rims;  // scanner, attack distance
            const double dirs[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.6, 0.8}, {-0.8, -0.6}};
            for (int32_t d : c.rims ? std::vector<int32_t>{300, 1023, 1024, 1500, 3000} : std::vector<int32_t>{})
                for (const auto& dir : dirs)
                    for (double t : {-0.5, 0.4}) {
                        const double BX = (200 + 10 * static_cast<double>(rims.size())) * QUADRANTSIZE + t;
                        const double BY = 300.0 * QUADRANTSIZE + t;
                        const int32_t F = make(SHIP, 0, 0, FOESIDE, RANK3);
                        move_and_refile(F, BX, BY);
                        const int32_t S = scanner();
                        move_and_refile(S, BX - dir[0] * d, BY - dir[1] * d);
                        price_classes(S);
                        IOBJS[S].ship.ATTACKDIST = d;
                        rims.emplace_back(S, d);
                    }
            VIEW.REFOBJ = ships[3];
            ASSERT_GT(QOBJN, 60) << "the world should spread over many cells";
            std::vector<std::string> run;
            for (int32_t frame = 0; frame < 6; frame++) {
                for (int32_t S : ships)
                    if (pick(rng) % 3 == 0) move_and_refile(S, IOBJS[S].X + pick(rng) % 801 - 400, IOBJS[S].Y);
                if (c.misfiled) IOBJS[ships[frame]].X += 5000;  // not refiled
                if (frame == 2) PLAY.DROPALLTARGETS = true;
                if (frame == 4) PLAY.AUTOPILOT = APCONTROL;
                scan_targets_over(cells);
                for (int32_t S : ships) run.push_back(std::to_string(S) + ": " + scan_result(S));
                for (auto [S, d] : rims) {
                    run.push_back(std::to_string(S) + ": " + scan_result(S));
                    EXPECT_EQ(IOBJS[S].ship.NEARESTFOEDIST, d) << "the scanner at " << IOBJS[S].X << ", " << IOBJS[S].Y;
                }
                run.push_back("recommended " + std::to_string(PLAY.TARGETRECOM));
            }
            runs.push_back(run);
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        int32_t chosen = 0;
        for (size_t i = 0; i < runs[0].size(); i++) {
            EXPECT_EQ(runs[0][i], runs[1][i]);
            chosen +=
                runs[0][i].find(": target ") != std::string::npos && runs[0][i].find("target -1 ") == std::string::npos;
        }
        EXPECT_GT(chosen, 300) << "the world should give its ships targets to choose";
    }
}

// The cells handed out for a point hold every ship and passive within reach, in live-list
// order.  The ships of one cell ask for the same cells one after the other, and the first ship
// of the next scan may ask as the last of this one did: every answer, asked once, twice in a
// row or again after the world changed and the index was made anew, is the world's as it is.
TEST_F(Targeting, TheCellsWithinReachHoldEveryShipAndPassiveWithinReachInLiveListOrder) {
    struct Case {
        const char* what;
        double X, Y, REACH;
    };
    const std::vector<Case> cases = {
        {"far beyond every cell", 1e6, -1e6, 3000},
        {"within one cell", 100, 100, 50},
        {"across a cell border", 1023.5, 0, 10},
        {"over several cells", -2000, 500, 2500},
        {"the whole world", 0, 0, 1e5},
        {"no limit", 0, 0, -1},
    };
    std::mt19937 rng(5);
    std::uniform_int_distribution<int32_t> pos(-6000, 6000);
    for (int32_t k = 0; k < 150; k++) make(k % 3 == 0 ? ASTEROID : SHIP, pos(rng), pos(rng), FOESIDE, RANK3);
    auto check = [&](const Case& c, const char* when) {
        SCOPED_TRACE(std::string(c.what) + ", " + when);
        const std::vector<int32_t> got = grid_reach_cells(c.X, c.Y, c.REACH);
        std::vector<int32_t> rank(MAXQOBJS, NONE);
        int32_t n = 0;
        for (int32_t q = QOBJHEAD; q != QOBJLIMIT; q = QOBJS[q].PRED) rank[q] = n++;
        for (size_t i = 0; i < got.size(); i++) {
            ASSERT_TRUE(in_table(got[i], MAXQOBJS) && rank[got[i]] != NONE) << "not a live cell: " << got[i];
            if (i > 0) {
                EXPECT_LT(rank[got[i - 1]], rank[got[i]]) << "out of live-list order";
            }
        }
        const std::set<int32_t> cells(got.begin(), got.end());
        for (int32_t T = IOBJHEAD; T != IOBJLIMIT; T = IOBJS[T].PRED) {
            if (IOBJS[T].TYP != SHIP && IOBJS[T].TYP != ASTEROID) continue;
            if (c.REACH >= 0 && std::hypot(IOBJS[T].X - c.X, IOBJS[T].Y - c.Y) > c.REACH) continue;
            EXPECT_EQ(cells.count(IOBJS[T].QUADRANT), 1u)
                << "object " << T << " at " << IOBJS[T].X << ", " << IOBJS[T].Y;
        }
        if (c.REACH < 0) {
            EXPECT_EQ(static_cast<int32_t>(got.size()), QOBJN);
        }
    };
    // Rounds over a world that grows a ship within reach of every point between them (the one
    // far out in a new cell each time): the first round's cells lie in a small box with a table
    // of places, the later ones in a box far too wide for one.  Each round ends with the
    // question the next one starts with.
    for (int32_t round = 0; round < 3; round++) {
        grid_reach_prepare();
        for (const Case& c : cases) {
            check(c, "asked once");
            check(c, "asked again at once");
        }
        for (const Case& c : cases) check(c, "asked after the others");
        check(cases[0], "asked last");
        for (const Case& c : cases)
            if (c.REACH >= 0)
                make(SHIP, static_cast<int32_t>(c.X + c.REACH * (round + 1) / 4), static_cast<int32_t>(c.Y), FOESIDE,
                     RANK3);
    }
}

TEST_F(Targeting, SetAndDropCountTheAttackersOfHostileShipsOnly) {
    struct Case {
        const char* what;
        uint8_t KIND, SIDE;
        int32_t alert;  // ATTACKALERT while targeted; -1: not a ship, nothing to count
    };
    const std::vector<Case> cases = {
        {"a hostile ship", SHIP, FOESIDE, 1},
        {"a friendly ship", SHIP, FRIENDSIDE, 0},
        {"a hostile passive", ASTEROID, FOESIDE, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t S = scanner();
        const int32_t T = make(c.KIND, 100, 0, c.SIDE, RANK3);
        SET_TARGET(S, T);
        EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, T);
        if (c.alert != NONE) {
            EXPECT_EQ(IOBJS[T].ship.ATTACKALERT, c.alert);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
        DROP_TARGET(S);
        EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, NONE);
        if (c.alert != NONE) {
            EXPECT_EQ(IOBJS[T].ship.ATTACKALERT, 0);
        }
    }
    // A new target set over a hostile one releases the old one's count.
    const int32_t S = scanner();
    const int32_t A = make(SHIP, 100, 0, FOESIDE, RANK3), B = make(SHIP, 200, 0, FOESIDE, RANK3);
    SET_TARGET(S, A);
    SET_TARGET(S, B);
    EXPECT_EQ(IOBJS[A].ship.ATTACKALERT, 0);
    EXPECT_EQ(IOBJS[B].ship.ATTACKALERT, 1);
    SET_TARGET(S, NONE);
    EXPECT_EQ(IOBJS[S].ship.TARGETOBJ, NONE);
    EXPECT_EQ(IOBJS[B].ship.ATTACKALERT, 0);
}

TEST_F(Targeting, AHomingProjectilePicksByItsOwnPrioritiesWithoutALimit) {
    struct Other {
        uint8_t KIND;
        int32_t X, Y;
        uint8_t CLASS;
        uint8_t SIDE = FOESIDE;
        bool MEMBER = false, FADED = false;
    };
    struct Case {
        const char* what;
        std::vector<Other> others;
        int32_t picked;  // index into others, -1 none
    };
    const std::vector<Case> cases = {
        {"nothing to pick", {}, NONE},
        {"the higher rank", {{SHIP, 100, 0, RANK3}, {SHIP, 900, 0, RANK7}}, 1},
        {"the nearer of equal ranks", {{SHIP, 300, 0, RANK3}, {ASTEROID, 0, 200, RANK3}}, 1},
        {"no distance limit", {{SHIP, 100000, 0, RANK3}}, 0},
        {"not a friend", {{SHIP, 100, 0, RANK7, FRIENDSIDE}}, NONE},
        {"not a class it does not hunt", {{SHIP, 100, 0, UNHUNTED}}, NONE},
        {"not an invisible ship", {{SHIP, 100, 0, RANK7, FOESIDE, false, true}}, NONE},
        {"a structure member priced as a station", {{ASTEROID, 100, 0, UNHUNTED, FOESIDE, true}}, 0},
        {"a member is not priced by its class", {{ASTEROID, 100, 0, RANK7, FOESIDE, true}, {SHIP, 900, 0, RANK3}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t M = make(MISSLE, 0, 0, OWNSIDE, TARGNONE);
        IOBJS[M].TARGPRIOR.fill(0);
        price_classes(M);
        IOBJS[M].TARGPRIOR[TARGSTATION] = word(2, 1);
        std::vector<int32_t> objs;
        for (const Other& o : c.others) {
            const int32_t T = make(o.KIND, o.X, o.Y, o.SIDE, o.CLASS);
            if (o.MEMBER) add_structure({T});
            if (o.FADED) IOBJS[T].FADEFAK = 0;
            objs.push_back(T);
        }
        EXPECT_EQ(PICK_TARGET(M), c.picked == NONE ? NONE : objs[c.picked]);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Targeting, AWokenShipPausesItsControllerAndEveryGun) {
    set_game_clock(5000);
    const int32_t S = scanner();
    const int32_t G1 = make(GUN, 0, 0, OWNSIDE, TARGNONE), G2 = make(GUN, 0, 0, OWNSIDE, TARGNONE);
    IOBJS[S].ship.HEADGUN = G2;
    IOBJS[G2].gun.PREDGUN = G1;
    IOBJS[G1].gun.PREDGUN = NOLINK;
    WAKEUP_ENEMY(S);
    EXPECT_EQ(IOBJS[S].ship.WAKEUPCOUNTER, 6500);
    EXPECT_EQ(IOBJS[S].ship.CONTROLVAL, 10);
    EXPECT_EQ(IOBJS[G1].gun.AI_GUN_CONTROLVAL, 10);
    EXPECT_EQ(IOBJS[G2].gun.AI_GUN_CONTROLVAL, 10);
    // Late in a very long mission the counter stops at the end of time instead of wrapping.
    set_game_clock(NOLINK - 100);
    WAKEUP_ENEMY(S);
    EXPECT_EQ(IOBJS[S].ship.WAKEUPCOUNTER, NOLINK);
}

TEST_F(Targeting, TheWorldCheckReportsBrokenTargetAndAttachmentReferences) {
    struct W {
        int32_t S, T, G, M, E, FREED;
    };
    struct Case {
        const char* what;
        std::function<void(const W&)> BREAK;
        std::string report;  // a part of the report line
    };
    const std::vector<Case> cases = {
        {"alternative target freed", [](const W& w) { IOBJS[w.S].ship.ALTTARGETOBJ[3] = w.FREED; },
         "ALTTARGETOBJ names 3, which is neither -1 nor a live object"},
        {"target without meaning", [](const W& w) { IOBJS[w.S].ship.TARGETOBJ = -2; },
         "TARGETOBJ names -2, which is neither"},
        {"target itself", [](const W& w) { IOBJS[w.S].ship.TARGETOBJ = w.S; }, "TARGETOBJ names the object itself"},
        {"sector foe itself", [](const W& w) { IOBJS[w.S].ship.SECTORFOEOBJ[5] = w.S; },
         "SECTORFOEOBJ names the object itself"},
        {"gun target NOLINK", [](const W& w) { IOBJS[w.G].gun.GUNTARGET = NOLINK; }, "GUNTARGET names 2147483647"},
        {"projectile target below -1", [](const W& w) { IOBJS[w.M].mis.TARGET = -7; }, "TARGET names -7"},
        {"explosion target freed", [](const W& w) { IOBJS[w.E].expl.EXPLOSIONTARGET = w.FREED; },
         "EXPLOSIONTARGET names 3"},
        {"recommended target freed", [](const W& w) { PLAY.TARGETRECOM = w.FREED; },
         "TARGETRECOM names 3, which is neither -1 nor a live object"},
        {"carrier below -1", [](const W& w) { IOBJS[w.G].ATTACHOBJ = -3; }, "ATTACHOBJ names -3"},
        {"carrier itself", [](const W& w) { IOBJS[w.G].ATTACHOBJ = w.G; }, "ATTACHOBJ names the object itself"},
        {"carriers in a ring",
         [](const W& w) {
             IOBJS[w.S].ATTACHOBJ = w.G;
             IOBJS[w.G].ATTACHOBJ = w.T;
             IOBJS[w.T].ATTACHOBJ = w.S;
         },
         "its chain of carriers comes back to it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        W w;
        w.S = scanner();
        w.T = make(SHIP, 100, 0, FOESIDE, RANK3);
        w.FREED = make(ASTEROID, 0, 0, FOESIDE, RANK3);
        w.G = make(GUN, 0, 0, OWNSIDE, TARGNONE);
        IOBJS[w.G].ATTACHOBJ = w.S;  // a gun on its ship
        w.M = make(MISSLE, 0, 0, OWNSIDE, TARGNONE);
        w.E = make(TEXPLOSION, 0, 0, OWNSIDE, TARGNONE);
        IOBJS[w.E].expl.EXPLOSIONTARGET = w.T;
        FREE_IOBJ(w.FREED);  // after the others, so that none of them takes its slot
        SET_TARGET(w.S, w.T);
        IOBJS[w.S].ship.ALTTARGETOBJ[0] = w.T;
        PLAY.TARGETRECOM = w.T;
        ASSERT_EQ(VALIDATE_WORLD(), "");
        c.BREAK(w);
        const std::string report = VALIDATE_WORLD();
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}
