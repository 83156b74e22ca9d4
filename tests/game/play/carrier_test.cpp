// The carrier: its landing machine walked step by step on a hand-built carrier, the doorsteps'
// module type held by the play record, the plough, the gun shuffle and the edge cell kept free
// at the player's side.
#include "game/play/carrier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/play/regions.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// Frames count from 0, so a gun frozen on its last frame shows image 2, which a test can tell from
// the image 0 seen before the freeze.
constexpr int32_t GUNFRAMES = 3;
// The guns and their weapon model both carry this rate, so a gun brought back from 0 is compared
// with one number. 2.5 is exact in binary, which lets EXPECT_EQ be used on it.
constexpr double TURNRATE = 2.5;

// A test calls build() first and then alternates guide() and step(). The members hold model
// indices and object slots, valid only for the world that the last SetUp made.
struct Carrier : TestWorld {
    int32_t hull = NONE, hangar = NONE, door = NONE, weapon = NONE;
    int32_t carrier = NONE, door1 = NONE, door2 = NONE, drive = NONE, player = NONE, structure = NONE;
    std::vector<int32_t> guns;
    int32_t now = 1000;

    void SetUp() override {
        TestWorld::SetUp();
        PLAY = PLAYTYP{};
        const int32_t sprite = add_rect_sprite(20, 20);
        hull = add_ship_model(sprite, "hull");
        hangar = add_ship_model(sprite, "deck");
        SHIPARRAY[static_cast<size_t>(hangar)].SUBTYP = SUBTYPHANGAR;
        door = add_ship_model(sprite, "doorstep");
        weapon = add_weapon_model(add_missle_model(sprite), sprite);
        WEAPONARRAY[static_cast<size_t>(weapon)].TURNINGFACTOR = TURNRATE;
        // Two different sample numbers let sounds() tell the shutdown from the startup. They are
        // globals, so TearDown puts them back to -1 for the tests that follow.
        SHUTDOWNSOUND = 7;
        STARTUPSOUND = 8;
        set_game_clock(now);
    }
    void TearDown() override {
        SHUTDOWNSOUND = STARTUPSOUND = -1;
        PLAY = PLAYTYP{};
        TestWorld::TearDown();
    }

    // A gun on OBJ that turns by itself and has an animation of GUNFRAMES frames.
    int32_t add_gun(int32_t OBJ) {
        const int32_t g = enter_object(GUN, IOBJS[OBJ].X, IOBJS[OBJ].Y, 0, {.PARENT = OBJ});
        IOBJS[g].gun.GTYP = weapon;
        IOBJS[g].gun.TURNTYP = TPERMATURN;
        // The state, turn rate and image cycle all start at values the power-down changes (AIOFF,
        // 0 and 0), so a gun that was skipped shows up in the checks.
        IOBJS[g].gun.AI_GUN_STATE = AITARGET;
        IOBJS[g].VANGLESET = TURNRATE;
        IOBJS[g].IMAGEN = GUNFRAMES;
        IOBJS[g].IMAGECYCLE = 1;
        // Kept in order of creation: the carrier's guns come first, then one for each doorstep.
        // guns[0] is therefore on the carrier whenever GUNN is above 0.
        guns.push_back(g);
        return g;
    }

    // The carrier on its deck model, two doorsteps and the drive in one structure; GUNN guns on
    // the carrier, one on each doorstep; the player's ship on the deck, not yet guided.
    void build(int32_t GUNN) {
        carrier = add_plain_ship(hangar, 0, 0);
        door1 = add_plain_ship(door, 200, 100);
        door2 = add_plain_ship(door, 200, -100);
        drive = add_plain_ship(hull, -200, 0);
        IOBJS[carrier].ship.SHIPNAME = CARRIERNAME;
        IOBJS[door1].ship.SHIPNAME = DOORSTEP1NAME;
        IOBJS[door2].ship.SHIPNAME = DOORSTEP2NAME;
        IOBJS[drive].ship.SHIPNAME = DRIVENAME;
        structure = add_structure({carrier, door1, door2, drive});
        for (int32_t k = 0; k < GUNN; k++) add_gun(carrier);
        add_gun(door1);
        add_gun(door2);
        // The player stands at the carrier's own position but outside its structure. What the
        // machine takes as being on the deck is set through guide(), not by moving the ship.
        player = add_plain_ship(hull, 0, 0);
        IOBJS[player].FRIENDORFOE = 1;
        VIEW.REFOBJ = player;
        PLAY.CARRIEROBJ = carrier;
        PLAY.DOORSTEP1OBJ = door1;
        PLAY.DOORSTEP2OBJ = door2;
        PLAY.CARRIERDRIVEOBJ = drive;
        // Both doorsteps share one ship model, and their module type is kept in PLAY, where
        // ship_module_type() finds it.
        PLAY.DOORSTEPMODEL[0] = PLAY.DOORSTEPMODEL[1] = door;
        PLAY.DOORSTEPSUBTYP = SUBTYPALLOUT;
        MISSION.RUN.LANDINGSTATE = 0;
        // The machine waits for this game time. With now at 1000 the counter is 1020, so a first
        // step(101) calls at 1101 and is past it.
        MISSION.RUN.LANDINGCOUNTER = now + 20;
        MISSION.RUN.TOLAND = false;
        MISSION.RUN.OUTCOME = OUTCOME_NONE;
    }

    // The machine MS of game time later.
    void step(int32_t MS) {
        // The clock moves before the one call, so a step makes at most one move of the machine,
        // however long it is: step(101) handles one gun, not five.
        now += MS;
        set_game_clock(now);
        CARRIER_LANDING();
    }
    void guide(int32_t BY) { IOBJS[player].ship.GUIDINGOBJ = BY; }

    int32_t sounds(int32_t SAMPLE) const {
        // Counts over the whole recorded call list, so an expected 1 also says that the sound was
        // not asked for again in earlier steps.
        return static_cast<int32_t>(std::count_if(test_sound.CALLS.begin(), test_sound.CALLS.end(), [&](auto& c) {
            return c.CALL == "fx_get" && c.SAMPLE == static_cast<uint32_t>(SAMPLE);
        }));
    }
    int32_t powered_down() const {
        return static_cast<int32_t>(
            std::count_if(guns.begin(), guns.end(), [](int32_t g) { return IOBJS[g].gun.AI_GUN_STATE == AIOFF; }));
    }
};

TEST_F(Carrier, LeavingTheDeckPowersTheGunsDownOneEveryTwentyMsAndTheReturnPowersThemUp) {
    build(10);  // 10 on the carrier and one on each doorstep: 12 guns
    guide(GUIDEUNDECIDED);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 0) << "undecided: waits";
    guide(carrier);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 1);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 1) << "still on the deck";
    EXPECT_EQ(sounds(SHUTDOWNSOUND), 0);

    guide(NONE);
    PLAY.AUTOPILOT = APROLLING | APCONTROL;
    // Leaving the deck from state 1 builds the gun list and plays the shutdown sound in the same
    // step; no gun is off yet.
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 2);
    EXPECT_EQ(PLAY.CARRIERWEAPONCOUNT, 12);
    EXPECT_EQ(sounds(SHUTDOWNSOUND), 1);
    EXPECT_EQ(PLAY.AUTOPILOT, APCONTROL) << "the rolling bit cleared";

    // Landing permitted early is acted on only once the power-down is over.
    MISSION.RUN.TOLAND = true;
    // This step turns the first gun off, so the loop starts with one gun down at k = 1.
    step(101);
    for (int32_t k = 1; k <= 12; k++) {
        EXPECT_EQ(powered_down(), k);
        EXPECT_EQ(IOBJS[guns[0]].IMAGE, 0) << "frozen only after the last gun";
        step(19);
        EXPECT_EQ(powered_down(), k) << "not before 20 ms";
        // 19 + 2 = 21 ms have passed, so the next gun goes off. At k = 12 none is left, and this
        // step freezes the images and enters state 3 instead.
        step(2);
    }
    for (int32_t g : guns) EXPECT_EQ(IOBJS[g].VANGLESET, 0);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 3);
    for (int32_t g : guns) {
        EXPECT_EQ(IOBJS[g].IMAGE, GUNFRAMES - 1);
        EXPECT_EQ(IOBJS[g].IMAGECYCLE, 0);
    }

    // The permission given back in state 2 takes effect here: the list is built anew and the
    // startup sound played, but the first gun comes up with the next step.
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 4);
    EXPECT_EQ(sounds(STARTUPSOUND), 1);
    EXPECT_EQ(PLAY.CARRIERWEAPONCOUNT, 12);
    // Twelve steps bring up twelve guns; a thirteenth finds none left and opens the doorsteps.
    for (int32_t k = 0; k < 12; k++) step(101);
    EXPECT_EQ(powered_down(), 0);
    for (int32_t g : guns) EXPECT_EQ(IOBJS[g].VANGLESET, TURNRATE);
    EXPECT_EQ(ship_module_type(door), SUBTYPALLOUT) << "closed until the last gun is up";
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 5);
    EXPECT_EQ(ship_module_type(door), SUBTYPPLAYERIN);
    for (int32_t m : {carrier, door1, door2, drive}) EXPECT_TRUE(IOBJS[m].IMAGEREANIMATE);
    for (int32_t g : guns) EXPECT_TRUE(IOBJS[g].IMAGEREANIMATE);
    EXPECT_EQ(MISSION.RUN.LANDINGCOUNTER, 0) << "the next step comes at once";

    // Guided by a doorstep (not a hangar) the player has not docked; on the deck it has.
    guide(door1);
    IOBJS[player].SPEED = 30;
    // One millisecond is enough because the counter is 0. The machine does run here, so staying in
    // state 5 is due to the doorstep guiding the player and not to a wait.
    step(1);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 5);
    guide(carrier);
    IOBJS[player].RX = 4;
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 6);
    EXPECT_EQ(IOBJS[player].SPEED, 0);
    EXPECT_EQ(IOBJS[player].RX, 0);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_NONE);
    IOBJS[door1].IMAGEN = GUNFRAMES;
    step(101);
    EXPECT_EQ(MISSION.RUN.OUTCOME, OUTCOME_WON);
    EXPECT_EQ(IOBJS[drive].ship.SPEEDSET, DRIVESPEED);

    // The shared model was never written: the next mission's fresh record closes the doorsteps.
    EXPECT_EQ(SHIPARRAY[static_cast<size_t>(door)].SUBTYP, 0);
    PLAY = PLAYTYP{};
    EXPECT_EQ(ship_module_type(door), 0);
}

// State 1 is passed over, so no list is built and its count stays 0. The next step finds no gun to
// turn off and goes on to the freeze, which reaches the guns without the list.
TEST_F(Carrier, APlayerStartingFreeGoesStraightToThePowerDownWithoutListOrSound) {
    build(4);
    guide(NONE);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 2);
    EXPECT_EQ(PLAY.CARRIERWEAPONCOUNT, 0);
    EXPECT_EQ(sounds(SHUTDOWNSOUND), 0);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 3);
    EXPECT_EQ(powered_down(), 0);
    EXPECT_EQ(IOBJS[guns[0]].IMAGE, GUNFRAMES - 1) << "frozen all the same";
}

TEST_F(Carrier, ALostCarrierLeavesTheMachineIdleAndNamesNoStranger) {
    // No carrier at all.
    build(2);
    PLAY.CARRIEROBJ = NONE;
    guide(NONE);
    step(101);
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 0);

    // The carrier destroyed while its guns power down; its slot taken by a new ship.
    PLAY.CARRIEROBJ = carrier;
    guide(carrier);
    step(101);
    guide(NONE);
    step(101);
    // The loss must fall in the middle of the power-down, with four guns listed and none off;
    // otherwise the idle checks below would prove nothing.
    ASSERT_EQ(MISSION.RUN.LANDINGSTATE, 2);
    ASSERT_EQ(PLAY.CARRIERWEAPONCOUNT, 4);
    IOBJS[carrier].STATE |= KILL;
    PURGE_IOBJS();
    // The newcomer uses the same deck model and may get the freed slot, so neither slot number nor
    // model can tell it from the carrier.
    const int32_t stranger = add_plain_ship(hangar, 500, 500);
    step(101);
    EXPECT_EQ(PLAY.CARRIEROBJ, NONE) << "slot " << carrier << " now holds " << stranger;
    EXPECT_EQ(MISSION.RUN.LANDINGSTATE, 2);
    // Four guns would need four steps, so five would have turned them all off if the machine were
    // still working through the list.
    for (int32_t k = 0; k < 5; k++) step(101);
    EXPECT_EQ(PLAY.CARRIERWEAPONCOUNT, 4) << "idle";
    EXPECT_EQ(powered_down(), 0);
}

TEST_F(Carrier, TheShuffleListsEachGunOnceAndAtMostForty) {
    for (const int32_t n : {2, 12, 45}) {
        SCOPED_TRACE(n);
        SetUp();  // a fresh world for each count
        // SetUp does not empty this vector. Slots from the previous world would otherwise stay in
        // it and let a wrong list entry pass the search below.
        guns.clear();
        // The doorsteps add two guns, so the carrier gets 0, 10 and 43. With 45 in all, five are
        // left out of the list.
        build(n - 2);
        BUILD_CARRIERWEAPONLIST();
        const int32_t want = std::min(n, CARRIERWEAPONMAXN);
        ASSERT_EQ(PLAY.CARRIERWEAPONCOUNT, want);
        // A set drops duplicates, so it has the wanted size only if no gun is listed twice.
        std::set<int32_t> listed(PLAY.CARRIERWEAPONLIST, PLAY.CARRIERWEAPONLIST + want);
        EXPECT_EQ(static_cast<int32_t>(listed.size()), want) << "each once";
        for (int32_t g : listed) EXPECT_NE(std::find(guns.begin(), guns.end(), g), guns.end());
    }
}

TEST_F(Carrier, ThePloughClearsTheStripBehindTheDoorstep) {
    // RX and RY are offsets in the doorstep's own frame, where negative RX lies behind it.
    struct CASE {
        const char* what;
        double RX, RY;
        int32_t SIZE;
        bool ATTACHED, FIRE;
        const char* after;  // "kept", "freed" or "marked"
    };
    // Size decides from 21 upwards: 20 is kept at the same spot. A burning rock is marked even at
    // size 10, and marked means KILL is set while the object still lives.
    const std::vector<CASE> cases = {
        {"inside, size 21", -450, 120, 21, false, false, "freed"},
        {"inside, size 20", -450, 120, 20, false, false, "kept"},
        {"on the other side", 450, 0, 50, false, false, "kept"},
        {"beyond 500", -510, 0, 50, false, false, "kept"},
        {"in a structure", -200, 0, 10, true, false, "kept"},
        {"burning", -200, 0, 10, false, true, "marked"},
    };
    build(0);
    IOBJS[door1].ANGLE = 90;  // the strip turns with the doorstep
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        double x = 0, y = 0;
        RELTOABS(IOBJS[door1].ANGLE, IOBJS[door1].X, IOBJS[door1].Y, c.RX, c.RY, x, y);
        const int32_t rock = enter_object(ASTEROID, x, y);
        IOBJS[rock].SIZE = c.SIZE;
        if (c.ATTACHED) add_structure({rock});
        if (c.FIRE) enter_object(EFFECT, x, y, 0, {.PARENT = rock});
        PLOUGH_DOORSTEP(door1);
        // Liveness is asked first, since the STATE of a freed slot no longer speaks for the rock.
        const std::string after = !object_live(rock) ? "freed" : (IOBJS[rock].STATE & KILL) ? "marked" : "kept";
        EXPECT_EQ(after, c.after);
        // A rock that survived is removed so that the next case has the strip to itself.
        if (object_live(rock)) FREE_IOBJ(rock);
    }
}

TEST_F(Carrier, NoEdgeWaveEntersAtThePlayersSide) {
    build(0);
    // A centre away from the origin makes the test notice if the player's position is used without
    // subtracting it.
    PLAY.WARPFIELDX = 100;
    PLAY.WARPFIELDY = -50;
    for (const auto& [dx, dy] :
         std::vector<std::pair<double, double>>{{900, 400}, {-900, 400}, {-900, -400}, {900, -400}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(dx) + " " + std::to_string(dy));
        // Cells taken for the previous position are given back first, or the count at the end
        // would add up over the positions.
        reset_regions();
        IOBJS[player].X = PLAY.WARPFIELDX + dx;
        IOBJS[player].Y = PLAY.WARPFIELDY + dy;
        EDGEWAVE_COVERPLAYER();
        const int32_t cell = warpfield_cell(dx, dy);
        EXPECT_TRUE(PLAY.EDGEWAVEUSED[cell]);
        // Half the ring further on is the opposite cell; the modulo wraps numbers past the last
        // cell back to the start.
        EXPECT_FALSE(PLAY.EDGEWAVEUSED[(cell + WARPFIELDN / 2) % WARPFIELDN]) << "the far side stays open";
        // The player's own cell plus COVERPLAYERSPAN others, and no more, also with the player
        // exactly at the centre.
        EXPECT_EQ(std::count(std::begin(PLAY.EDGEWAVEUSED), std::end(PLAY.EDGEWAVEUSED), true), COVERPLAYERSPAN + 1);
    }
}

}  // namespace
