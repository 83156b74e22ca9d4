// Ship and structure behaviour: courses with branch points and actions, the controller's
// manners (rolled, idle, stuck, hunting, flanking, side-steps, cruising, avoiding), the stun rule,
// speed steps and drift damping, the structure section, and the same results at any frame rate.
#include "world/behaviour/shipai.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/behaviour/avoidance.h"
#include "world/pools/grid.h"
#include "world/testworld.h"
#include "world/weapons/targeting.h"

namespace {

constexpr int32_t TOPSPEED = 200;
constexpr int32_t SIDESPEED = 40;

struct ShipAI : TestWorld {
    int32_t model = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        TUNING = TUNINGTYP{};
        TUNING.ACCEL = 10;
        TUNING.ANGRATE = 200;
        TUNING.SPEED = 1000;
        TUNING.TURNACCEL = 0.01;
        TUNING.IMPDECFAKS = 0.002;
        clear_mission(MISSION);
        VIEW.REFOBJ = 0;  // the placeholder: no ship is the camera's
        PLAY.AUTOPILOT = 0;
        GAMEMODE = M_ACTION;
        model = add_ship_model(add_rect_sprite(40, 50));  // size 40.5
        SHIPMODELTYP& M = SHIPARRAY[model];
        M.DISTFLANKON = 100;
        M.DISTFLANKOFF = 800;
        M.FLANKSPEED = 0.75;
        M.DISTV0 = 200;
        M.DISTVMAX = 1000;
        M.FOLLOWDURATION = 3000;
    }
    void TearDown() override {
        TUNING = TUNINGTYP{};
        clear_mission(MISSION);
        VIEW.REFOBJ = 0;
        PLAY.AUTOPILOT = 0;
        GAMEMODE = M_INACTIVE;
        PLAY.NAVPTDELAY = false;
        TestWorld::TearDown();
    }

    // A ship of the test model with round limits; BEHAVE as given, no course.
    int32_t ship(double X, double Y, double ANG, int32_t BEHAVE, const std::string& COURSE = "") {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        const int32_t s = GET_SHIP({.SHIPTYP = model,
                                    .X = ROUND_INT(X),
                                    .Y = ROUND_INT(Y),
                                    .ANG = ROUND_INT(ANG),
                                    .FOF = 2,
                                    .ATTDIST = NONE,
                                    .NEWROCKETS = rockets,
                                    .COURSENAME = COURSE});
        SHIPPARTTYP& SH = IOBJS[s].ship;
        SH.BEHAVE = BEHAVE;
        SH.MAXSPEED = TOPSPEED;
        SH.SIDEMAXSPEED = SIDESPEED;
        SH.BACKMAXSPEED = -TOPSPEED / 2;
        return s;
    }

    // Course C named NAME with points {x, y, speed, dist, action, actionpt}.
    struct PT {
        int32_t X, Y, SPEED, DIST, ACTION, ACTIONPT;
    };
    void course(int32_t C, const std::string& NAME, const std::vector<PT>& PTS) {
        COURSETYP& K = MISSION.COURSES[C];
        K.COURSENAME = NAME;
        K.PTN = static_cast<int32_t>(PTS.size());
        for (size_t i = 0; i < PTS.size(); i++) {
            COURSEPTTYP& P = K.PTS[i];
            P.X = PTS[i].X, P.Y = PTS[i].Y, P.SPEED = PTS[i].SPEED, P.DIST = PTS[i].DIST;
            P.ACTION = PTS[i].ACTION, P.ACTIONPT = PTS[i].ACTIONPT;
        }
        MISSION.COURSEN = std::max(MISSION.COURSEN, C + 1);
    }

    // The ticks the per-object pass would run for OBJ this frame.
    static int32_t ticks(int32_t OBJ) {
        int32_t TIMER = 0;
        while (WATCH[1].COUNT >= IOBJS[OBJ].COUNTER) {
            IOBJS[OBJ].COUNTER += 50;
            TIMER++;
        }
        return TIMER;
    }

    // One frame of FRAMEMS for the ships listed: their section, then (with MOVE) motion.
    void frame(const std::vector<int32_t>& SHIPS, int32_t FRAMEMS = 20, bool MOVE = false) {
        advance_game_clock(FRAMEMS);
        for (int32_t s : SHIPS) AUTO_SHIP(s, ticks(s));
        if (MOVE) MOVE_IOBJS();
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
};

double heading_to(const IOBJTYP& O, double X, double Y) { return angle_norm(-RELANGLE(0, O.X, O.Y, X, Y)); }

}  // namespace

// ---- courses ----

TEST_F(ShipAI, CoursePointActions) {
    struct Case {
        const char* what;
        int32_t ACTION, ACTIONPT;
        double RANDOM;
        bool SWITCH;
        int32_t COURSEBEFORE;
        int32_t COURSE, NAVPT, LASTCOURSE, LASTNAVPT, NEWCOURSEBEFORE;
        bool LANDING;
    };
    const int32_t branch_to_1_pt_1 = (1 << 16) | 1;
    const std::vector<Case> cases = {
        {"next point", COURSENEXT, 0, 0.5, false, 1, 0, 2, 0, 1, NONE, false},
        {"end", COURSEEND, 0, 0.5, false, NONE, NONE, NAVPTNONE, 0, 1, NONE, false},
        {"end with landing", COURSELAND, 0, 0.5, false, NONE, NONE, NAVPTNONE, 0, 1, NONE, true},
        {"jump", COURSEJUMP, 0, 0.5, false, NONE, 0, 0, 0, 1, NONE, false},
        {"jump while the switch is on", COURSESWITCHJUMP, 0, 0.5, true, NONE, 0, 0, 0, 1, NONE, false},
        {"no jump while it is off", COURSESWITCHJUMP, 0, 0.5, false, NONE, 0, 2, 0, 1, NONE, false},
        {"jump past the last point ends it", COURSEJUMP, 7, 0.5, false, NONE, NONE, NAVPTNONE, 0, 1, NONE, false},
        {"unknown action stays", 9, 0, 0.5, false, NONE, 0, 1, 0, 1, NONE, false},
        {"branch taken", COURSEBRANCH, branch_to_1_pt_1, 0.5, false, NONE, 1, 1, 1, 1, 0, false},
        {"branch left: next point", COURSEBRANCH, branch_to_1_pt_1, 0.49, false, NONE, 0, 2, 0, 1, NONE, false},
        {"branch left: restart", COURSEBRANCH | COURSEJUMP, branch_to_1_pt_1, 0.3, false, NONE, 0, 0, 0, 1, NONE,
         false},
        {"no branch back to where it came from", COURSEBRANCH, branch_to_1_pt_1, 0.9, false, 1, 0, 2, 0, 1, 1, false},
        {"no branch to a missing course", COURSEBRANCH, (5 << 16) | 1, 0.9, false, NONE, 0, 2, 0, 1, NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        course(0, "Patrol", {{0, 0, 80, 100, 0, 0}, {500, 0, 80, 50, c.ACTION, c.ACTIONPT}, {900, 0, 80, 50, 0, 0}});
        course(1, "Other", {{0, 900, 80, 50, 0, 0}, {500, 900, 80, 50, 0, 0}});
        MISSION.RUN.COURSES[0].SWITCH = c.SWITCH;
        set_random_table(c.RANDOM);
        const int32_t s = ship(520, 30, 0, 0, "Patrol");  // within 50 of point 1
        SHIPPARTTYP& SH = IOBJS[s].ship;
        SH.NAVPT = SH.LASTNAVPT = 1;
        SH.COURSEBEFORE = c.COURSEBEFORE;
        frame({s});
        EXPECT_EQ(SH.COURSE, c.COURSE);
        EXPECT_EQ(SH.NAVPT, c.NAVPT);
        EXPECT_EQ(SH.LASTCOURSE, c.LASTCOURSE);
        EXPECT_EQ(SH.LASTNAVPT, c.LASTNAVPT);
        EXPECT_EQ(SH.COURSEBEFORE, c.NEWCOURSEBEFORE);
        EXPECT_EQ(SH.LANDINGFLAG, c.LANDING);
        EXPECT_FALSE(PLAY.NAVPTDELAY);  // only the camera's ship reports its points
    }
}

TEST_F(ShipAI, APointCountsOnlyWithinItsDistanceAndWhileNotPaused) {
    course(0, "Patrol", {{0, 0, 80, 100, 0, 0}, {500, 0, 80, 50, 0, 0}, {900, 0, 80, 50, 0, 0}});
    const int32_t s = ship(530, 40, 0, 0, "Patrol");  // 50 from point 1: on its edge
    SHIPPARTTYP& SH = IOBJS[s].ship;
    SH.NAVPT = 1;
    SH.NAVPAUSE = true;
    frame({s});
    EXPECT_EQ(SH.NAVPT, 1);
    SH.NAVPAUSE = false;
    IOBJS[s].X = 531;  // just outside
    frame({s});
    EXPECT_EQ(SH.NAVPT, 1);
    IOBJS[s].X = 530;
    VIEW.REFOBJ = s;  // the camera's ship reports the point it reached
    frame({s});
    EXPECT_EQ(SH.NAVPT, 2);
    EXPECT_TRUE(PLAY.NAVPTDELAY);
}

// A cruising ship flies its course, takes the branch onto the "E" course, loops there, breaks
// off to hunt and afterwards re-joins the "E" course at the point nearest to it.
TEST_F(ShipAI, FliesACourseTakesTheBranchAndRejoinsTheECourseAfterAHunt) {
    course(0, "Patrol", {{600, 0, 80, 150, COURSENEXT, 0}, {600, 600, 80, 150, COURSEBRANCH, (1 << 16) | 0}});
    course(1, "East", {{1200, 600, 80, 150, COURSENEXT, 0}, {1200, 0, 80, 150, COURSEJUMP, 0}});
    const int32_t s = ship(0, 0, 0, CRUISE, "Patrol");
    IOBJS[s].ACCEL = 0.05;
    SHIPPARTTYP& SH = IOBJS[s].ship;
    std::vector<std::pair<int32_t, int32_t>> visited = {{SH.COURSE, SH.NAVPT}};
    for (int32_t f = 0; f < 1000 && visited.size() < 5; f++) {
        frame({s}, 20, true);
        if (visited.back() != std::make_pair(SH.COURSE, SH.NAVPT)) visited.push_back({SH.COURSE, SH.NAVPT});
        EXPECT_EQ(SH.CONTROLMODE, CRUISE);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(SH.COURSEBEFORE, NONE);  // points after the branch clear it
    EXPECT_TRUE(CHECKRANGE(IOBJS[s].X, IOBJS[s].Y, 1200, 0, 150));

    // A foe shows up: the ship faces it and leaves its course.
    const int32_t foe = ship(1200, 900, 0, 0);
    IOBJS[s].TARGPRIOR[IOBJS[foe].TARGTYP] = 1;
    SH.BEHAVE = CRUISE | HUNT;
    SET_TARGET(s, foe);
    frame({s}, 20, true);
    EXPECT_EQ(SH.CONTROLMODE, HUNT);
    EXPECT_EQ(SH.COURSE, COURSEREJOIN);
    // The foe gone, the next frame puts it on the nearest "E" point: (1200, 0), point 1.
    DROP_TARGET(s);
    IOBJS[s].X = 1250, IOBJS[s].Y = 250;  // nearer (1200, 0) than (1200, 600)
    CHECK_QUADRANT(s);
    frame({s}, 20, true);
    EXPECT_EQ(SH.COURSE, 1);
    EXPECT_EQ(SH.NAVPT, 1);
    EXPECT_EQ(SH.CONTROLMODE, CRUISE);
    EXPECT_EQ(SH.DESTINATIONTYP, 1);
    EXPECT_EQ(SH.DESTINATIONX, 1200);
}

// ---- the controller ----

TEST_F(ShipAI, TheControllerRunsUnlessPausedAndForTheCameraOnlyUnderTheAutopilot) {
    struct Case {
        const char* what;
        bool CAMERA;
        uint32_t AUTOPILOT;
        int32_t CONTROLVAL;
        bool RUNS;
    };
    const std::vector<Case> cases = {
        {"a ship", false, 0, 0, true},
        {"paused", false, 0, 3, false},
        {"the camera's ship", true, 0, 0, false},
        {"the camera's ship on autopilot", true, APCONTROL, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s = ship(0, 0, 0, CRUISE);
        VIEW.REFOBJ = c.CAMERA ? s : 0;
        PLAY.AUTOPILOT = c.AUTOPILOT;
        IOBJS[s].ship.CONTROLVAL = c.CONTROLVAL;
        IOBJS[s].ship.CONTROLMODE = 77;
        frame({s});
        EXPECT_EQ(IOBJS[s].ship.CONTROLMODE, c.RUNS ? CRUISE : 77);
    }
}

TEST_F(ShipAI, RolledIdleAndBackingOutOfACollision) {
    const int32_t s = ship(0, 0, 0, CRUISE);
    SHIPPARTTYP& SH = IOBJS[s].ship;
    IOBJTYP& O = IOBJS[s];

    // Rolled by a guide: full ahead, unless it is the player's ship being landed.
    SH.GUIDINGOBJ = 0;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, ROLLING);
    EXPECT_EQ(SH.SPEEDSET, TOPSPEED);
    SH.SPEEDSET = 5;
    VIEW.REFOBJ = s;
    MISSION.RUN.LANDINGSTATE = 6;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.SPEEDSET, 5);
    VIEW.REFOBJ = 0;
    SH.GUIDINGOBJ = NONE;

    // No behaviour: stops and stops turning.
    SH.BEHAVE = 0;
    O.DEBITANGLE = 45;
    O.VANGLESET = 3;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, 0);
    EXPECT_EQ(SH.SPEEDSET, 0);
    EXPECT_EQ(O.VANGLESET, 0);
    EXPECT_EQ(O.DEBITANGLE, NOLINK);

    // Stuck: a ship of size 30 backs off for 500 ms, one of size 80 for 800 ms, facing the
    // point of the collision and sliding to the side it turns away from.
    struct Case {
        double SIZE;
        double STUCKY;  // the point lies at (0, STUCKY): left (-) or right (+) of the heading
        int32_t MS;
        bool STILL;
        int32_t SIDE;
    };
    const std::vector<Case> cases = {
        {30, -300, 499, true, -10},
        {30, -300, 500, false, 0},
        {80, 300, 799, true, 10},
        {80, 300, 800, false, 0},
    };
    SH.BEHAVE = CRUISE;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.SIZE) + " after " + std::to_string(c.MS));
        set_game_clock(10000);
        SH.SHIPSIZE = c.SIZE;
        SH.STUCKING = true;
        SH.STUCKCOUNTER = 10000;
        SH.STUCKX = 0, SH.STUCKY = c.STUCKY;
        set_game_clock(10000 + c.MS);
        CONTROL_SHIP(s);
        EXPECT_EQ(SH.STUCKING, c.STILL);
        if (c.STILL) {
            EXPECT_EQ(SH.CONTROLMODE, STUCK);
            EXPECT_EQ(SH.SPEEDSET, -50);  // round(-0.25 x 200)
            EXPECT_EQ(SH.SIDESPEEDSET, c.SIDE);
            EXPECT_DOUBLE_EQ(O.DEBITANGLE, c.STUCKY < 0 ? 90 : 270);
        } else {
            EXPECT_EQ(SH.CONTROLMODE, CRUISE);  // goes on with its decision
            EXPECT_EQ(SH.SIDESPEEDSET, 0);
        }
    }
}

TEST_F(ShipAI, HuntingManners) {
    struct Case {
        const char* what;
        uint32_t PRIOR;
        int32_t DIST;
        bool INFRONT, FLANKING, BLOCKED;
        int32_t SPEEDSET;  // 77 when left as it was
        bool FLANKINGAFTER;
        double DEBITANGLE;  // -1 when left as it was
        int32_t MODE;
    };
    // The hunter at (0, 0) heading 0 (along +X); its target at (DIST, 0) ahead.
    const std::vector<Case> cases = {
        {"no hunting: stops", 0x10, 600, true, false, false, 0, false, NOLINK, 0},
        {"face and stop", 1, 600, true, false, false, 0, false, 0, HUNT},
        {"no manoeuvre", 3, 600, true, false, false, 77, false, -1, HUNT},
        {"far: full speed", 2, 1500, true, false, false, TOPSPEED, false, 0, HUNT},
        {"nearer: slower", 2, 600, true, false, false, 100, false, 0, HUNT},  // 200 x 400 / 800
        {"near: stops", 2, 150, true, false, false, 0, false, 0, HUNT},
        {"behind: stops", 2, 1500, false, false, false, 0, false, 0, HUNT},
        {"too near: the flank starts", 2, 99, true, false, false, 77, true, -1, HUNT},
        {"far off: the flank ends", 2, 801, true, true, false, 77, false, -1, HUNT},
        {"blocked: side-step at half speed", 2, 300, true, false, true, 100, false, -1, HUNT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t s = ship(0, 0, 0, HUNT);
        const int32_t t = ship(c.DIST, 0, 180, 0);
        IOBJTYP& O = IOBJS[s];
        SHIPPARTTYP& SH = O.ship;
        O.TARGPRIOR[IOBJS[t].TARGTYP] = c.PRIOR;
        SET_TARGET(s, t);
        SH.TARGETDIST = c.DIST;
        SH.TARGETINFRONT = c.INFRONT;
        SH.FLANKING = c.FLANKING;
        SH.TARGETFRIENDLYBLOCKED = c.BLOCKED;
        SH.SPEEDSET = 77;
        O.DEBITANGLE = -1;
        CONTROL_SHIP(s);
        EXPECT_EQ(SH.SPEEDSET, c.SPEEDSET);
        EXPECT_EQ(SH.FLANKING, c.FLANKINGAFTER);
        if (c.DEBITANGLE != -1 || !c.BLOCKED) {
            EXPECT_DOUBLE_EQ(O.DEBITANGLE, c.DEBITANGLE);
        }
        EXPECT_EQ(SH.CONTROLMODE, c.MODE);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
}

// Flank points and side-steps worked out by hand: the target's place in the hunter's frame
// (SURVEY: straight ahead at distance d is (-d, 0)) moved sideways and turned back.
TEST_F(ShipAI, FlankPointsAndSideStepsLieOnTheRightSide) {
    struct Case {
        const char* what;
        double TX, TY;
        bool FLANKING;
        int32_t DIST;
        int32_t HUNTER;  // index parity that matters: 0 even, 1 odd
        double SECX, SECY;
    };
    const std::vector<Case> cases = {
        // Flank: RX = -400, RY = 0 -> +1: RY + 100 -> (400, -100).
        {"flank, target dead ahead", 400, 0, true, 400, 0, 400, -100},
        // Target at Y -50: RY = 50 > 0 with RX < 0 -> -1: RY - 100 = -50 -> (400, 50).
        {"flank, target to the left", 400, -50, true, 400, 0, 400, 50},
        // Target at Y +50: RY = -50 -> +1: RY + 100 = 50 -> (400, -50).
        {"flank, target to the right", 400, 50, true, 400, 0, 400, -50},
        // Blocked: D = max(500, DISTV0 200) = 500; odd RY - 500 -> Y +500, even RY + 500 -> Y -500.
        {"odd hunter side-steps", 600, 0, false, 300, 1, 600, 500},
        {"even hunter side-steps", 600, 0, false, 300, 0, 600, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int32_t s = ship(0, 0, 0, HUNT);
        if (s % 2 != c.HUNTER) s = ship(0, 0, 0, HUNT);
        ASSERT_EQ(s % 2, c.HUNTER);
        const int32_t t = ship(c.TX, c.TY, 180, 0);
        IOBJTYP& O = IOBJS[s];
        SHIPPARTTYP& SH = O.ship;
        O.TARGPRIOR[IOBJS[t].TARGTYP] = 2;
        SET_TARGET(s, t);
        SH.TARGETDIST = c.DIST;
        SH.TARGETINFRONT = true;
        SH.FLANKING = c.FLANKING;
        SH.TARGETFRIENDLYBLOCKED = !c.FLANKING;
        CONTROL_SHIP(s);
        EXPECT_TRUE(SH.DESTINATIONSEC);
        EXPECT_NEAR(SH.DESTINATIONXSEC, c.SECX, 1e-9);
        EXPECT_NEAR(SH.DESTINATIONYSEC, c.SECY, 1e-9);
        EXPECT_EQ(SH.DESTINATIONTYP, 0);
        EXPECT_NEAR(SH.DESTINATIONX, c.TX, 1e-9);
        EXPECT_NEAR(O.DEBITANGLE, heading_to(O, c.SECX, c.SECY), 1e-9);
        EXPECT_EQ(SH.SPEEDSET, c.FLANKING ? 150 : 100);  // round(200 x 0.75); max(25, 200 div 2)
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(ShipAI, WhatIsHuntedAndForHowLong) {
    const int32_t s = ship(0, 0, 0, HUNT, "");
    const int32_t t = ship(600, 0, 0, 0);
    IOBJTYP& O = IOBJS[s];
    SHIPPARTTYP& SH = O.ship;
    O.TARGPRIOR.fill(0);
    SET_TARGET(s, t);

    // A structure member is priced as a station, whatever its own class.
    IOBJS[t].ATTACHCODE = 3;
    O.TARGPRIOR[TARGSTATION] = 1;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, HUNT);
    IOBJS[t].ATTACHCODE = -t;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, 0);

    // The player is hunted until this ship has been out of contact for HUNTDURATION (3000 ms).
    O.TARGPRIOR[IOBJS[t].TARGTYP] = 1;
    VIEW.REFOBJ = t;
    set_game_clock(10000);
    for (int32_t cover : {NONE, 7001, 7000}) {
        SCOPED_TRACE(cover);
        O.COVERCOUNTER = cover;
        CONTROL_SHIP(s);
        EXPECT_EQ(SH.CONTROLMODE, cover == 7000 ? 0 : HUNT);
    }
    // Without the hunting bit, or without a target, nothing is hunted.
    O.COVERCOUNTER = NONE;
    SH.BEHAVE = CRUISE;
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, CRUISE);
    SH.BEHAVE = HUNT;
    DROP_TARGET(s);
    CONTROL_SHIP(s);
    EXPECT_EQ(SH.CONTROLMODE, 0);
}

// An attack run flown for real: the hunter closes in, turns off into its flank when nearer
// than 300, flies past and comes about once it is farther than 800.
TEST_F(ShipAI, AnAttackRunFlanksAndComesAbout) {
    SHIPARRAY[model].DISTFLANKON = 300;
    SHIPARRAY[model].DISTV0 = 50;
    const int32_t s = ship(0, 0, 0, HUNT);
    const int32_t t = ship(1500, 0, 0, 0);
    IOBJTYP& O = IOBJS[s];
    SHIPPARTTYP& SH = O.ship;
    O.ACCEL = 0.05;
    O.VANGLEMAX = 1;  // wide turns: it flies out past the flank's end before it comes about
    O.TARGPRIOR[IOBJS[t].TARGTYP] = 2;
    SET_TARGET(s, t);
    std::vector<bool> flanks = {false};
    double farthest_x = 0;
    for (int32_t f = 0; f < 3000 && flanks.size() < 4; f++) {
        // What the target scan would report.
        const double d = std::hypot(IOBJS[t].X - O.X, IOBJS[t].Y - O.Y);
        SH.TARGETDIST = ROUND_INT(d);
        SH.TARGETINFRONT = std::fabs(RELANGLE(O.ANGLE, O.X, O.Y, IOBJS[t].X, IOBJS[t].Y)) < 45;
        frame({s}, 20, true);
        farthest_x = std::max(farthest_x, O.X);
        EXPECT_EQ(SH.CONTROLMODE, HUNT);
        if (SH.FLANKING != flanks.back()) {
            flanks.push_back(SH.FLANKING);
            EXPECT_EQ(SH.FLANKING ? SH.TARGETDIST < 300 : SH.TARGETDIST > 800, true) << SH.TARGETDIST;
        }
    }
    EXPECT_EQ(flanks, (std::vector<bool>{false, true, false, true}));
    EXPECT_GT(farthest_x, 1500);  // it flew past the target
}

TEST_F(ShipAI, Cruising) {
    course(0, "Patrol", {{0, 0, 80, 10, 0, 0}, {0, -1000, 300, 10, 0, 0}});
    struct Case {
        const char* what;
        bool ONCOURSE, PAUSED, MEMBER;
        int32_t SPEEDSET, DESTINATIONTYP;
        double DEBITANGLE;
    };
    const std::vector<Case> cases = {
        {"to the point, at most top speed", true, false, false, TOPSPEED, 1, 90},
        {"paused: stops", true, true, false, 0, NONE, NOLINK},
        {"no course: stops", false, false, false, 0, NONE, NOLINK},
        {"a structure member only steers", true, false, true, 77, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s = ship(500, 0, 0, CRUISE, c.ONCOURSE ? "Patrol" : "");
        SHIPPARTTYP& SH = IOBJS[s].ship;
        SH.NAVPT = 1;
        SH.NAVPAUSE = c.PAUSED;
        if (c.MEMBER) IOBJS[s].ATTACHCODE = 1;
        SH.SPEEDSET = 77;
        CONTROL_SHIP(s);
        EXPECT_EQ(SH.CONTROLMODE, CRUISE);
        EXPECT_EQ(SH.SPEEDSET, c.SPEEDSET);
        EXPECT_EQ(SH.DESTINATIONTYP, c.DESTINATIONTYP);
        // From (500, 0) to (0, -1000): the heading along (cos, -sin).
        const double expect = c.DEBITANGLE == 90 ? heading_to(IOBJS[s], 0, -1000) : c.DEBITANGLE;
        EXPECT_NEAR(IOBJS[s].DEBITANGLE, expect, 1e-9);
        IOBJS[s].ATTACHCODE = -s;
    }
}

// A warp field whose centre lies 5000 below the way from (0, 0) to (1000, 0): its edge runs
// 6000 out, beyond the way, unless DENT pulls the entry straight below the way's middle in to
// 2000, so the void reaches across the way there.
struct FieldBelowTheWay {
    double saved[WARPFIELDN + 1];
    explicit FieldBelowTheWay(bool DENT) {
        std::copy(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), saved);
        PLAY.WARPFIELDX = 500;
        PLAY.WARPFIELDY = -5000;
        std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 6000);
        if (DENT) PLAY.WARPFIELDDIST[0] = PLAY.WARPFIELDDIST[WARPFIELDN] = 2000;
    }
    ~FieldBelowTheWay() {
        std::copy(std::begin(saved), std::end(saved), PLAY.WARPFIELDDIST);
        PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
    }
};

// Ship S moved along the way (+X) so that the obstacle its avoidance finds lies DIST ahead.
static void obstacle_ahead(int32_t S, double DIST) {
    DETERMINE_AVOIDOBJ(S);
    ASSERT_NE(IOBJS[S].ship.AVOIDOBJ, NONE);
    IOBJS[S].X += IOBJS[S].ship.AVOIDDIST - DIST;
    CHECK_QUADRANT(S);
    DETERMINE_AVOIDOBJ(S);
    ASSERT_NEAR(IOBJS[S].ship.AVOIDDIST, DIST, 1e-9);
}

TEST_F(ShipAI, AvoidingTheVoidAndObstaclesOnTheWay) {
    course(0, "Patrol", {{0, 0, 300, 10, 0, 0}, {1000, 0, 300, 10, 0, 0}});
    // A rock 120 across at (400, 20), reaching across the way, big enough to steer round.
    const int32_t rockmodel = add_passive_model(add_rect_sprite(80, 80, 8, 8));
    const int32_t rock = GET_ASTEROID({.TYPUS = rockmodel, .X = 400, .Y = 20});
    ASSERT_NE(rock, NONE);
    IOBJS[rock].pas.ASTEROIDSIZE = 120;
    const int32_t carrier = ship(400, -20, 0, 0);
    struct Case {
        const char* what;
        int32_t MODE;
        bool VOID;  // the void reaches across the way
        bool OBSTACLE, MEMBER;
        double DISTFAC;  // how far ahead the obstacle lies, in units of the ship's SIZEB
        int32_t SPEEDSET;
        double SWERVE;  // the demanded heading minus the bearing of the obstacle; 0: none
        bool LOOKED;    // it looked for an obstacle: AVOIDOBJ is what it found
        int32_t CONTROLMODE;
    };
    const std::vector<Case> cases = {
        {"the void turns it back", M_ACTION, true, false, false, 0, TOPSPEED / 2, 0, false, AVOID},
        {"no void outside a played level", M_DEMO, true, false, false, 0, TOPSPEED, 0, true, CRUISE},
        // F = SIZEB / (SIZEB / 2) = 2: W = 90, speed max(min(100, 200), 40).
        {"an obstacle: swerve", M_ACTION, false, true, false, 0.5, 100, 90, true, AVOID},
        // F = 1 / 2: W = 45, speed min(400, 200).
        {"a far obstacle: small swerve", M_ACTION, false, true, false, 2, TOPSPEED, 45, true, AVOID},
        // Its carrier lies on the other side of the way: the swerve goes the other way.
        {"a structure member: by its carrier", M_ACTION, false, true, true, 0.5, 100, -90, true, AVOID},
        // Right ahead: F = 10, the widest swerve at the lowest speed.
        {"an obstacle right ahead", M_ACTION, false, true, false, 0.1, 40, 90, true, AVOID},
        {"nothing in the way", M_ACTION, false, false, false, 0, TOPSPEED, 0, true, CRUISE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FieldBelowTheWay field(c.VOID);
        // Out of the way, the rock is no obstacle.
        IOBJS[rock].Y = c.OBSTACLE ? 20 : 2000;
        CHECK_QUADRANT(rock);
        const int32_t s = ship(0, 0, 0, CRUISE | AVOID, "Patrol");
        IOBJTYP& O = IOBJS[s];
        O.ship.NAVPT = 1;
        GAMEMODE = c.MODE;
        IOBJS[rock].ATTACHCODE = c.MEMBER ? 5 : -rock;
        IOBJS[rock].ATTACHOBJ = c.MEMBER ? carrier : NONE;
        if (c.OBSTACLE) {
            O.ship.DESTINATIONTYP = 1;
            O.ship.DESTINATIONX = 1000;
            O.ship.DESTINATIONY = 0;
            obstacle_ahead(s, c.DISTFAC * O.SIZEB);
        }
        O.ship.AVOIDOBJ = carrier;  // what it saw before: left alone unless it looks again
        CONTROL_SHIP(s);
        EXPECT_EQ(O.ship.DESTINATIONX, 1000);
        EXPECT_EQ(O.ship.DESTINATIONY, 0);
        EXPECT_EQ(O.ship.AVOIDOBJ, !c.LOOKED ? carrier : c.OBSTACLE ? rock : NONE);
        EXPECT_EQ(O.ship.CONTROLMODE, c.CONTROLMODE);
        EXPECT_EQ(O.ship.SPEEDSET, c.SPEEDSET);
        if (c.SWERVE != 0) {
            const double bearing = heading_to(O, 400, 20);
            EXPECT_NEAR(DIFFANGLE(O.DEBITANGLE, bearing), c.SWERVE, 1e-9);
        }
        if (c.VOID && c.MODE == M_ACTION) {
            // Turned toward the field's centre.
            EXPECT_NEAR(DIFFANGLE(O.DEBITANGLE, heading_to(O, PLAY.WARPFIELDX, PLAY.WARPFIELDY)), 0, 1e-9);
        }
        IOBJS[rock].ATTACHOBJ = NONE;
        IOBJS[rock].ATTACHCODE = -rock;
        ASSERT_EQ(VALIDATE_WORLD(), "");
        FREE_IOBJ(s);
    }
}

// With a flank point the goal and the second goal change places when the way to the first is
// clear, and the void check on the second one also stops the ship.
TEST_F(ShipAI, TheSecondGoalIsCheckedAfterTheFirst) {
    const int32_t s = ship(0, 0, 0, HUNT | AVOID);
    const int32_t t = ship(400, 0, 180, 0);
    IOBJTYP& O = IOBJS[s];
    O.TARGPRIOR[IOBJS[t].TARGTYP] = 2;
    SET_TARGET(s, t);
    O.ship.TARGETDIST = 400;
    O.ship.TARGETINFRONT = true;
    O.ship.FLANKING = true;
    // The field's centre lies 5000 above the ship, every entry at 6000 beyond both ways but
    // the one straight below the centre, at 5025: (200, -25) lies above the way to the flank
    // point (400, -100), on the centre's side, and below the way to the target (400, 0).
    double saved[WARPFIELDN + 1];
    std::copy(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), saved);
    PLAY.WARPFIELDX = 200;
    PLAY.WARPFIELDY = 5000;
    std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), 6000);
    PLAY.WARPFIELDDIST[WARPFIELDN / 2] = 5025;
    O.ship.AVOIDOBJ = t;  // what it saw before
    CONTROL_SHIP(s);
    const double to_centre = heading_to(O, PLAY.WARPFIELDX, PLAY.WARPFIELDY);
    std::copy(std::begin(saved), std::end(saved), PLAY.WARPFIELDDIST);
    PLAY.WARPFIELDX = PLAY.WARPFIELDY = 0;
    EXPECT_EQ(O.ship.AVOIDOBJ, NONE);     // the way to the target was clear of obstacles too
    EXPECT_EQ(O.ship.DESTINATIONX, 400);  // the flank point is the goal now
    EXPECT_EQ(O.ship.DESTINATIONY, -100);
    EXPECT_NEAR(DIFFANGLE(O.DEBITANGLE, to_centre), 0, 1e-9);  // turned back from the void
    EXPECT_EQ(O.ship.CONTROLMODE, AVOID);
    EXPECT_EQ(O.ship.SPEEDSET, 0);
    EXPECT_EQ(O.ship.DESTINATIONXSEC, 400);  // the target is the second goal now
    EXPECT_EQ(O.ship.DESTINATIONYSEC, 0);
}

// ---- ticks: stun and counters ----

// A loss counts while it is within the five-tick history, and every tick that sees it stuns
// anew: a single heavy hit keeps the ship stunned for the 5 ticks it is seen plus 9 more.
TEST_F(ShipAI, TheStunRule) {
    struct Case {
        const char* what;
        double LOSS;  // of OM 100, lost before each of the first LOSSTICKS ticks
        int32_t LOSSTICKS;
        bool CAMERA, MEMBER;
        int32_t FIRST, LAST;  // the first and last tick after which ELECTRICVAL is not 0; 0 never
    };
    const std::vector<Case> cases = {
        {"11 at once", 11, 1, false, false, 1, 13},
        {"10 at once is not enough", 10, 1, false, false, 0, 0},
        {"3 a tick: 12 within five ticks", 3, 4, false, false, 4, 13},
        {"2 a tick never adds up to more than 10", 2, 20, false, false, 0, 0},
        {"the player is never stunned", 11, 1, true, false, 0, 0},
        {"nor a structure member", 11, 1, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s = ship(0, 0, 0, 0);
        IOBJTYP& O = IOBJS[s];
        O.OM = O.OHP = 100;
        O.ship.OHPTICKS.fill(100);
        VIEW.REFOBJ = c.CAMERA ? s : 0;
        if (c.MEMBER) add_structure({s, ship(0, 100, 0, 0)});
        int32_t first = 0, last = 0;
        for (int32_t k = 1; k <= 20; k++) {
            if (k <= c.LOSSTICKS) O.OHP -= c.LOSS;
            frame({s}, 50);  // one tick each
            if (O.ship.ELECTRICVAL == 0) continue;
            if (first == 0) {
                EXPECT_EQ(O.ship.ELECTRICVAL, 9);  // 10, less the tick that set it
                first = k;
            }
            last = k;
        }
        EXPECT_EQ(first, c.FIRST);
        EXPECT_EQ(last, c.LAST);
        VIEW.REFOBJ = 0;
    }
}

TEST_F(ShipAI, AStunnedShipKeepsItsSpeedsUndampedUntilTheStunEnds) {
    const int32_t s = ship(0, 0, 0, CRUISE);  // no course: the controller asks for a stop
    IOBJTYP& O = IOBJS[s];
    SHIPPARTTYP& SH = O.ship;
    O.ACCEL = 0.05;
    O.SPEED = 50;
    SH.SIDESPEED = 5;
    O.RX = 10;
    SH.ELECTRICVAL = 10;
    SH.CONTROLVAL = 3;
    SH.ROCKETPROOF = 2;
    SH.MOVEVAL = 1;
    for (int32_t k = 1; k <= 10; k++) {
        frame({s}, 50);
        EXPECT_EQ(SH.ELECTRICVAL, 10 - k);
        EXPECT_EQ(SH.CONTROLVAL, std::max(0, 3 - k));
        EXPECT_EQ(SH.ROCKETPROOF, std::max(0, 2 - k));
        EXPECT_EQ(SH.MOVEFAC, k == 1 ? 0.25 : 1);
        // The controller runs again once its pause is over, stunned or not.
        EXPECT_EQ(SH.CONTROLMODE, k <= 3 ? 0 : CRUISE);
        if (k < 10) {
            EXPECT_EQ(O.SPEED, 50);
            EXPECT_EQ(SH.SIDESPEED, 5);
            EXPECT_EQ(O.RX, 10);
        }
    }
    // The tick that ends the stun lets this frame's step through: 50 ms x 0.05 = 2.5.
    EXPECT_DOUBLE_EQ(O.SPEED, 47.5);
    EXPECT_DOUBLE_EQ(SH.SIDESPEED, 2.5);
    EXPECT_DOUBLE_EQ(O.RX, 10 * 0.9);  // 1 - 50 x 0.002
}

// ---- speed steps and drift ----

TEST_F(ShipAI, SpeedStepsAndDriftDampingByHand) {
    struct Case {
        const char* what;
        double ACCEL;
        int32_t FRAMEMS;
        double SPEED, SIDESPEED;
        int32_t SPEEDSET, SIDESPEEDSET;
        uint8_t TARGTYP;
        double NEWSPEED, NEWSIDESPEED, DAMP;
    };
    const std::vector<Case> cases = {
        // A = 20 x 0.05 = 1; damping 1 - 20 x 0.002 = 0.96.
        {"a step toward each demand", 0.05, 20, 0, 0.5, 24, -3, TARGSFIGHTER, 1, -0.5, 0.96},
        {"within a step: the demand itself", 0.05, 20, 23.4, -2.5, 24, -3, TARGSFIGHTER, 24, -3, 0.96},
        {"no acceleration: no change", 0, 20, 3, 1, 24, -3, TARGSFIGHTER, 3, 1, 0.96},
        {"a long frame damps to rest, never backwards", 0.05, 600, 0, 0, 24, -3, TARGSFIGHTER, 24, -3, 0},
        {"a station drifts on", 0.05, 20, 0, 0, 24, 0, TARGSTATION, 1, 0, 1},
        {"an asteroid drifts on", 0.05, 20, 0, 0, 24, 0, TARGASTEROID, 1, 0, 1},
        {"a small mineral drifts on", 0.05, 20, 0, 0, 24, 0, TARGSMALLMINERAL, 1, 0, 1},
        {"a medium mineral drifts on", 0.05, 20, 0, 0, 24, 0, TARGMEDIUMMINERAL, 1, 0, 1},
        {"a large mineral drifts on", 0.05, 20, 0, 0, 24, 0, TARGLARGEMINERAL, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s = ship(0, 0, 0, 0);
        IOBJTYP& O = IOBJS[s];
        O.ship.BEHAVE = HUNT;  // no target: the controller stops it; the demands are set below
        O.ship.CONTROLVAL = 1000;
        O.TARGTYP = c.TARGTYP;
        O.ACCEL = c.ACCEL;
        O.SPEED = c.SPEED;
        O.ship.SIDESPEED = c.SIDESPEED;
        O.ship.SPEEDSET = c.SPEEDSET;
        O.ship.SIDESPEEDSET = c.SIDESPEEDSET;
        O.RX = 10, O.RY = -5;
        frame({s}, c.FRAMEMS);
        EXPECT_DOUBLE_EQ(O.SPEED, c.NEWSPEED);
        EXPECT_DOUBLE_EQ(O.ship.SIDESPEED, c.NEWSIDESPEED);
        EXPECT_DOUBLE_EQ(O.RX, 10 * c.DAMP);
        EXPECT_DOUBLE_EQ(O.RY, -5 * c.DAMP);
    }
}

// ---- the structure section ----

TEST_F(ShipAI, AStructureTurnsAsItsDriverAsksWithinItsLimit) {
    const int32_t driver = ship(0, 0, 0, 0);
    GET_IOBJ(
        {.TYPUS = STRUCT, .MAXANGR = 2, .IMGN = 0, .IMGR = 0, .IMGC = 0, .SFAK = 1.5, .STATUS = INVISIBEL, .FORF = 2});
    const int32_t st = IOBJHEAD;
    IOBJTYP& S = IOBJS[st];
    S.strc = STRUCTPARTTYP{};
    S.VANGLEMAX = 2;
    struct Case {
        double ASK, TURN;
    };
    for (const Case& c : std::vector<Case>{{5, 2}, {-5, -2}, {1.5, 1.5}, {0, 0}}) {
        SCOPED_TRACE(c.ASK);
        S.strc.DRIVEOBJ = driver;
        IOBJS[driver].VANGLESET = c.ASK;
        S.RX = 10, S.RY = 20;
        AUTO_STRUCT(st, 1);
        EXPECT_DOUBLE_EQ(S.VANGLESET, c.TURN);
        EXPECT_DOUBLE_EQ(S.RX, 9.6);  // 1 - 20 x 0.002
        EXPECT_DOUBLE_EQ(S.RY, 19.2);
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
    // Without a driver nothing changes.
    S.strc.DRIVEOBJ = NONE;
    S.VANGLESET = 1;
    S.RX = 10;
    AUTO_STRUCT(st, 1);
    EXPECT_EQ(S.VANGLESET, 1);
    EXPECT_EQ(S.RX, 10);
}

// ---- frame rates ----

// One second of game time at 20, 60 and 144 frames per second gives the same ship: every tick
// counter exactly, the course the same, and the speeds and drift within one tick of game time:
// the frame in which the stun's last tick falls steps for its whole length (50, 17 or 7 ms).
TEST_F(ShipAI, OneSecondIsTheSameAtAnyFrameRate) {
    struct RESULT {
        int32_t ELECTRICVAL, CONTROLVAL, MOVEVAL, ROCKETPROOF, NAVPT, CONTROLMODE;
        double MOVEFAC, SPEED, SIDESPEED, RX, DEBITANGLE;
    };
    auto run = [&](int32_t FPS) {
        TearDown();
        SetUp();
        TUNING.IMPDECFAKS = 0.0005;
        course(0, "Patrol", {{0, 0, 150, 50, 0, 0}, {0, -2000, 150, 50, 0, 0}});
        const int32_t s = ship(0, 0, 0, CRUISE, "Patrol");
        const int32_t wall = ship(3000, 3000, 0, 0);  // what it is stuck against
        IOBJTYP& O = IOBJS[s];
        SHIPPARTTYP& SH = O.ship;
        O.ACCEL = 0.05;
        O.RX = 100;
        SH.ELECTRICVAL = 10;  // stunned for 10 ticks: over at the tick of t = 500
        SH.MOVEVAL = 6;
        SH.ROCKETPROOF = 25;
        SH.STUCKING = true;  // backs off for 500 ms first
        SH.STUCKOBJ = wall;
        SH.STUCKCOUNTER = 0;
        SH.STUCKX = 100, SH.STUCKY = 100;
        int32_t last = 0;
        for (int32_t f = 1; f <= FPS; f++) {
            const int32_t now = ROUND_INT(1000.0 * f / FPS);
            frame({s}, now - last);
            last = now;
        }
        EXPECT_EQ(WATCH[1].COUNT, 1000);
        return RESULT{SH.ELECTRICVAL, SH.CONTROLVAL, SH.MOVEVAL,   SH.ROCKETPROOF, SH.NAVPT,    SH.CONTROLMODE,
                      SH.MOVEFAC,     O.SPEED,       SH.SIDESPEED, O.RX,           O.DEBITANGLE};
    };
    const RESULT ref = run(20);
    // 20 ticks: the stun and the slow-down are over, 5 of 25 immune ticks left, the first point
    // reached, cruising toward the second after backing off.
    EXPECT_EQ(ref.ELECTRICVAL, 0);
    EXPECT_EQ(ref.MOVEVAL, 0);
    EXPECT_EQ(ref.ROCKETPROOF, 5);
    EXPECT_EQ(ref.NAVPT, 1);
    EXPECT_EQ(ref.CONTROLMODE, CRUISE);
    EXPECT_GT(ref.SPEED, 0);
    for (int32_t fps : {60, 144}) {
        SCOPED_TRACE(fps);
        const RESULT r = run(fps);
        EXPECT_EQ(r.ELECTRICVAL, ref.ELECTRICVAL);
        EXPECT_EQ(r.CONTROLVAL, ref.CONTROLVAL);
        EXPECT_EQ(r.MOVEVAL, ref.MOVEVAL);
        EXPECT_EQ(r.ROCKETPROOF, ref.ROCKETPROOF);
        EXPECT_EQ(r.NAVPT, ref.NAVPT);
        EXPECT_EQ(r.CONTROLMODE, ref.CONTROLMODE);
        EXPECT_EQ(r.MOVEFAC, ref.MOVEFAC);
        EXPECT_DOUBLE_EQ(r.DEBITANGLE, ref.DEBITANGLE);
        const double step = 50 * 0.05;  // one tick of acceleration
        EXPECT_NEAR(r.SPEED, ref.SPEED, step);
        EXPECT_NEAR(r.SIDESPEED, ref.SIDESPEED, step);
        // Damped per frame from the frame the stun ends in: 0.975^11 at 20 against 0.9965^72 at 144.
        EXPECT_NEAR(r.RX, ref.RX, 0.05 * ref.RX);
    }
}
