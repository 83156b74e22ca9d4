// The world's step of a frame: a duel of our demo ships among rocks, stepped frame by frame as
// mission play steps it with the world checked after every frame; the trigger hook and the
// target scan taking turns; nothing happening while the game is paused.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "model/kormission.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "support/datadir_fixture.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMEMS = 20;
constexpr uint8_t OURSIDE = 1, THEIRSIDE = 2;

// Our ship at the origin, a raider flying in from 450 ahead and a laser turret close by, rocks
// drifting between and around.
struct DUELTYP {
    int32_t PLAYER = NONE;
    std::vector<int32_t> ENEMIES, ROCKS;
};

// What a run leaves that a player could see: every live object's kind, place and hit points,
// and how full the pools are.
using DIGESTTYP = std::vector<std::tuple<int32_t, uint8_t, double, double, double>>;

// The demo tree, loaded once for every case: the duel is fought with our own definitions.
class WorldStep : public ::testing::Test {
public:
    static void SetUpTestSuite() { load_demo_tree(tree); }
    static void TearDownTestSuite() {
        if (!tree.tree_ok) return;
        init_world_pools();
        reset_world_sound();
        unload_demo_tree(tree);
    }
    void SetUp() override {
        ASSERT_TRUE(tree.tree_ok) << "the build makes " << tree.DIR;
        ASSERT_TRUE(tree.loaded) << error_message();
        start_mission();
    }
    void TearDown() override {
        PLAY.GAMEPAUSED = 0;
        reset_world_hooks();
    }

    // The pools and the mission's state as a mission start leaves them; the clock at 0 with
    // frames of FRAMEMS, a fixed random list, the recording sound layer.
    static void start_mission() {
        std::fill(std::begin(IOBJS), std::end(IOBJS), IOBJTYP{});
        std::fill(std::begin(POBJS), std::end(POBJS), POBJTYP{});
        record_world_sound();
        set_game_clock(0, FRAMEMS);
        set_random_list({0.13, 0.71, 0.42, 0.97, 0.05, 0.58, 0.33, 0.86, 0.24, 0.65});
        random_seed(7);
        reset_equipment();
        PLAY.WARPFIELDINIT = false;
        init_world_pools();
        reset_warpfield();
        make_placeholder_object();
        clear_mission(MISSION);
        PLAY.TARGETRECOM = NONE;
        PLAY.BUILDSTRUCTSFLAG = false;
        PLAY.GAMEPAUSED = 0;
        PLAY = PLAYTYP{};
        reset_world_hooks();
    }

    static int32_t ship(const char* NAME, int32_t X, int32_t Y, int32_t ANG, bool PLAYER, uint8_t SIDE) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        const int32_t S = GET_SHIP({.SHIPTYP = SEARCH_STRINGLIST(SHIPNAMELIST, NAME),
                                    .X = X,
                                    .Y = Y,
                                    .ANG = ANG,
                                    .PLAYERORIG = PLAYER,
                                    .FOF = SIDE,
                                    .ATTDIST = 3000,
                                    .NEWROCKETS = rockets,
                                    .SHIPNAME = NAME});
        if (PLAYER) VIEW.REFOBJ = S;
        return S;
    }
    static int32_t rock(const char* NAME, int32_t X, int32_t Y, int32_t ANG, int32_t SPEED) {
        return GET_ASTEROID(
            {.TYPUS = SEARCH_STRINGLIST(PASSIVENAMELIST, NAME), .X = X, .Y = Y, .ANG = ANG, .SPEED = SPEED});
    }
    // The passive type (a field's material) of passive model NAME.
    static int32_t material(const char* NAME) {
        return PASSIVEARRAY.at(static_cast<size_t>(SEARCH_STRINGLIST(PASSIVENAMELIST, NAME))).TYP;
    }
    // The rocks the mission's asteroid field F lays out, in the order they were made.
    static std::vector<int32_t> asteroid_field(const MASTTYP& F) {
        const int32_t before = IOBJHEAD;
        make_asteroid_field(F);
        std::vector<int32_t> rocks;
        for (int32_t i = IOBJHEAD; i != before && i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == ASTEROID && (IOBJS[i].STATE & KILL) == 0) rocks.push_back(i);
        std::reverse(rocks.begin(), rocks.end());
        return rocks;
    }
    // The duel among four rocks, or, with FIELD, among a seeded field of rocks laid out after
    // our ship and before the enemies, in a mission start's order.
    static DUELTYP set_up_duel(bool FIELD = false) {
        DUELTYP D;
        D.PLAYER = ship("sh_terran_player", 0, 0, 0, true, OURSIDE);
        if (FIELD)
            D.ROCKS = asteroid_field({.X = 100,
                                      .Y = 0,
                                      .SPEED = 2,
                                      .MATERIAL = material("ps_rock_asteroid"),
                                      .SEED = 4711,
                                      .SIZE = 4,
                                      .DENSITY = 20});
        D.ENEMIES = {ship("sh_vesk_raider", 450, -120, 180, false, THEIRSIDE),
                     ship("sh_outlaw_turret", 200, 100, 180, false, THEIRSIDE)};
        if (!FIELD)
            D.ROCKS = {rock("ps_rock_asteroid", 220, 300, 90, 3), rock("ps_rock_asteroid_m", 250, -320, 270, 2),
                       rock("ps_rock_asteroid_s", -300, 150, 45, 4), rock("ps_metal_asteroid", -250, -250, 0, 0)};
        return D;
    }

    static DIGESTTYP digest() {
        DIGESTTYP D;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            D.emplace_back(i, IOBJS[i].TYP, IOBJS[i].X, IOBJS[i].Y, IOBJS[i].OHP);
        D.emplace_back(IOBJMAXN, 0, POBJMAXN, SPRINGMAXN, QOBJMAXN);
        return D;
    }

    static DEMOTREETYP tree;
};
DEMOTREETYP WorldStep::tree;

// What one duel showed, frame by frame.
struct DUELRUNTYP {
    std::string FAULT;  // the first validator finding, with its frame
    int32_t FRAMES = 0;
    int32_t SHOTS = 0;                      // the enemies' free-flying projectiles, each counted when it appears
    std::vector<int32_t> WARPTICKS;         // game times at which the warp field was recalculated
    std::set<const MISSLEMODELTYP*> FIRED;  // the models of every projectile and beam seen
    DIGESTTYP END;
};

DUELRUNTYP run_duel(const DUELTYP& D, int32_t MS) {
    DUELRUNTYP R;
    std::set<int32_t> flying;
    for (int32_t t = 0; t < MS; t += FRAMEMS) {
        advance_game_clock(FRAMEMS);
        const int32_t due = PLAY.WARPFIELDCOUNTER;
        world_frame();
        R.FRAMES++;
        if (PLAY.WARPFIELDCOUNTER != due) R.WARPTICKS.push_back(WATCH[1].COUNT);
        const std::string fault = VALIDATE_WORLD();
        if (!fault.empty() && R.FAULT.empty()) R.FAULT = "frame " + std::to_string(R.FRAMES) + ": " + fault;
        std::set<int32_t> now;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
            const IOBJTYP& O = IOBJS[i];
            const bool enemy_shot = std::find(D.ENEMIES.begin(), D.ENEMIES.end(), O.CREATEDBY) != D.ENEMIES.end();
            // A shot flies free; a beam stays on its pipe and burns while it has energy.
            const bool fired = O.ATTACHOBJ == NONE || O.mis.ERG > 0;
            if (O.TYP == MISSLE && fired && enemy_shot && (O.STATE & KILL) == 0) now.insert(i);
            if (O.TYP == MISSLE) R.FIRED.insert(O.mis.PMISSLETYP);
        }
        for (int32_t i : now) R.SHOTS += flying.count(i) == 0;
        flying = now;
    }
    R.END = WorldStep::digest();
    return R;
}

TEST_F(WorldStep, DuelAmongRocksIsSoundEveryFrameAndRunsTheSameTwice) {
    const DUELTYP D = set_up_duel();
    ASSERT_EQ(VALIDATE_WORLD(), "");
    std::vector<std::pair<double, double>> start;
    for (int32_t o : {D.ENEMIES[0], D.ROCKS[0]}) start.emplace_back(IOBJS[o].X, IOBJS[o].Y);

    const DUELRUNTYP R = run_duel(D, 10000);
    EXPECT_EQ(R.FAULT, "");
    EXPECT_EQ(R.FRAMES, 500);
    // The raider flies at us and both shoot; the drifting rock drifts.
    int32_t k = 0;
    for (int32_t o : {D.ENEMIES[0], D.ROCKS[0]}) {
        SCOPED_TRACE(o);
        if ((IOBJS[o].STATE & KILL) == 0 && IOBJS[o].TYP != 255) {
            EXPECT_GT(std::hypot(IOBJS[o].X - start[k].first, IOBJS[o].Y - start[k].second), 10);
        }
        k++;
    }
    EXPECT_GE(R.SHOTS, 2);
    // Once a second of game time, from the first frame on.
    EXPECT_EQ(R.WARPTICKS, (std::vector<int32_t>{20, 1020, 2020, 3020, 4020, 5020, 6020, 7020, 8020, 9020}));
    // Nothing left the pools.
    EXPECT_LT(IOBJMAXN, MAXIOBJS);
    EXPECT_LT(POBJMAXN, MAXPOBJS);
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        EXPECT_TRUE(std::isfinite(IOBJS[i].X) && std::isfinite(IOBJS[i].Y)) << "object " << i;

    // The same mission again: the same world at its end.
    start_mission();
    const DUELTYP D2 = set_up_duel();
    EXPECT_EQ(D2.PLAYER, D.PLAYER);
    const DUELRUNTYP R2 = run_duel(D2, 10000);
    EXPECT_EQ(R2.FAULT, "");
    EXPECT_EQ(R2.SHOTS, R.SHOTS);
    EXPECT_EQ(R2.END, R.END);
}

// Who a minute's fight left and how many objects of each kind the world holds at its end.
struct OUTCOMETYP {
    std::vector<std::pair<bool, double>> FIGHTERS;  // player, raider, turret: still there, hit points
    std::vector<int32_t> ROCKSLEFT;
    std::vector<int32_t> KINDS;  // live objects by kind, ship to asteroid
    bool operator==(const OUTCOMETYP&) const = default;
};

bool still_there(int32_t O, uint8_t KIND) { return (IOBJS[O].STATE & KILL) == 0 && IOBJS[O].TYP == KIND; }

OUTCOMETYP outcome(const DUELTYP& D) {
    OUTCOMETYP R;
    std::vector<int32_t> fighters{D.PLAYER};
    fighters.insert(fighters.end(), D.ENEMIES.begin(), D.ENEMIES.end());
    for (int32_t o : fighters) {
        const bool there = still_there(o, SHIP);
        R.FIGHTERS.emplace_back(there, there ? IOBJS[o].OHP : 0);
    }
    for (int32_t o : D.ROCKS)
        if (still_there(o, ASTEROID)) R.ROCKSLEFT.push_back(o);
    R.KINDS.assign(ASTEROID + 1, 0);
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
        if ((IOBJS[i].STATE & KILL) == 0 && IOBJS[i].TYP <= ASTEROID) R.KINDS[IOBJS[i].TYP]++;
    return R;
}

std::string describe(const OUTCOMETYP& R) {
    std::string s = "fighters";
    for (const auto& [there, hp] : R.FIGHTERS) s += " " + std::to_string(there) + "/" + std::to_string(hp);
    s += "; rocks";
    for (int32_t o : R.ROCKSLEFT) s += " " + std::to_string(o);
    s += "; kinds";
    for (int32_t n : R.KINDS) s += " " + std::to_string(n);
    return s;
}

const MISSLEMODELTYP* missile_model(const char* NAME) {
    const int32_t m = SEARCH_STRINGLIST(MISSLENAMELIST, NAME);
    return in_table(m, static_cast<int64_t>(MISSLEARRAY.size())) ? &MISSLEARRAY[static_cast<size_t>(m)] : nullptr;
}

// A minute of the duel in a seeded asteroid field: the raider's blaster and seeker pod and the
// turret's laser all in play, the world sound after every frame, and the same end on every run
// of the same mission.
TEST_F(WorldStep, MinuteOfGunsRocketsAndBeamInAnAsteroidFieldEndsTheSameEveryRun) {
    const DUELTYP D = set_up_duel(true);
    std::vector<double> starthp;
    for (int32_t o : {D.PLAYER, D.ENEMIES[0], D.ENEMIES[1]}) starthp.push_back(IOBJS[o].OHP);
    const DUELRUNTYP R = run_duel(D, 60000);
    EXPECT_EQ(R.FAULT, "");
    EXPECT_EQ(R.FRAMES, 60000 / FRAMEMS);
    for (const char* shot : {"ms_vesk_bolt", "ms_vesk_seeker", "ms_outlaw_laser"}) {
        SCOPED_TRACE(shot);
        ASSERT_NE(missile_model(shot), nullptr);
        EXPECT_EQ(R.FIRED.count(missile_model(shot)), 1U) << "never fired";
    }
    EXPECT_EQ(R.WARPTICKS.size(), 60U);
    EXPECT_LT(IOBJMAXN, MAXIOBJS);
    EXPECT_LT(POBJMAXN, MAXPOBJS);
    // The fixed random table and the field's seed decide it: all three still fighting, our
    // ship worn down to its last hit point, the turret scratched by the raider's fire, the raider
    // unhurt (our own guns wait for the pointer), all thirteen rocks of the field still there.
    // The line of sight keeps raider and turret in contact with our ship in plain view (before
    // it was worked out, nothing was ever sighted and both counted our ship out of contact once
    // their hunt time was up), so they fire on all minute long: 71 shots, not 24.
    const OUTCOMETYP first = outcome(D);
    SCOPED_TRACE(describe(first));
    EXPECT_EQ(D.ROCKS.size(), 13U);
    const std::vector<std::pair<bool, double>> fighters{{true, 1}, {true, 25}, {true, 81.5}};
    ASSERT_EQ(first.FIGHTERS.size(), fighters.size());
    for (size_t k = 0; k < fighters.size(); k++) {
        EXPECT_EQ(first.FIGHTERS[k].first, fighters[k].first) << "fighter " << k;
        EXPECT_NEAR(first.FIGHTERS[k].second, fighters[k].second, 1e-9) << "fighter " << k;
    }
    EXPECT_LT(first.FIGHTERS[0].second, starthp[0]) << "our ship was hit";
    EXPECT_LT(first.FIGHTERS[2].second, starthp[2]) << "the turret was hit";
    EXPECT_EQ(first.ROCKSLEFT, D.ROCKS);
    EXPECT_EQ(first.KINDS, (std::vector<int32_t>{3, 0, 3, 1, 8, 0, 13}));
    EXPECT_EQ(R.SHOTS, 71);

    start_mission();
    const DUELTYP D2 = set_up_duel(true);
    EXPECT_EQ(D2.ROCKS, D.ROCKS) << "the seed lays out the same field";
    const DUELRUNTYP R2 = run_duel(D2, 60000);
    EXPECT_EQ(R2.FAULT, "");
    EXPECT_EQ(R2.SHOTS, R.SHOTS);
    EXPECT_EQ(outcome(D2), first) << describe(outcome(D2)) << "\nfirst run: " << describe(first);
    EXPECT_EQ(R2.END, R.END);
}

int32_t trigger_checks = 0;

TEST_F(WorldStep, TriggerCheckAndTargetScanTakeTurns) {
    const DUELTYP D = set_up_duel();
    trigger_checks = 0;
    WORLDHOOKS.TRIGGER_CHECK = [] { trigger_checks++; };
    advance_game_clock(FRAMEMS);
    world_frame();
    EXPECT_EQ(trigger_checks, 1);
    EXPECT_EQ(IOBJS[D.ENEMIES[0]].ship.TARGETOBJ, NONE) << "no scan in the trigger check's frame";
    advance_game_clock(FRAMEMS);
    world_frame();
    EXPECT_EQ(trigger_checks, 1);
    EXPECT_EQ(IOBJS[D.ENEMIES[0]].ship.TARGETOBJ, D.PLAYER);
    for (int32_t f = 0; f < 8; f++) {
        advance_game_clock(FRAMEMS);
        world_frame();
    }
    EXPECT_EQ(trigger_checks, 5);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(WorldStep, NothingHappensWhileThePauseLasts) {
    const DUELTYP D = set_up_duel();
    for (int32_t f = 0; f < 25; f++) {
        advance_game_clock(FRAMEMS);
        world_frame();
    }
    const DIGESTTYP before = digest();
    const int32_t due = PLAY.WARPFIELDCOUNTER;
    trigger_checks = 0;
    WORLDHOOKS.TRIGGER_CHECK = [] { trigger_checks++; };
    PLAY.GAMEPAUSED = 1;
    for (int32_t f = 0; f < 100; f++) {
        set_game_clock(WATCH[1].COUNT, 0);  // the game clock stands while the game is paused
        world_frame();
    }
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, due) << "the warp field waits for the game";
    EXPECT_EQ(trigger_checks, 0);
    // The game goes on where it stopped; the warp field beats when the game clock reaches it.
    PLAY.GAMEPAUSED = 0;
    advance_game_clock(FRAMEMS);
    world_frame();
    EXPECT_NE(digest(), before);
    while (WATCH[1].COUNT + FRAMEMS < due) {
        advance_game_clock(FRAMEMS);
        world_frame();
    }
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, due);
    advance_game_clock(FRAMEMS);
    world_frame();
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, due + WARPFIELDPERIOD);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
