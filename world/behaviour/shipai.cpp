// Ship and structure behaviour: ships follow their mission courses, decide what to do each
// frame (hunt, cruise, avoid, back out of a collision), run their status counters by ticks of
// game time and move their speeds toward what they demand; structures turn as their driver asks.
#include "world/behaviour/shipai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormain.h"  // AUTOPILOT, GAMEMODE
#include "model/play.h"
#include "model/tuning.h"
#include "world/behaviour/avoidance.h"
#include "world/behaviour/ships.h"
#include "world/motion/motion.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

bool is_object(int32_t I) { return in_table(I, MAXIOBJS); }

// The course record of a course index, nullptr for none or one outside the mission.
const COURSETYP* course_of(int32_t COURSE) {
    if (!in_table(COURSE, std::min(MISSION.COURSEN, COURSEMAXN))) return nullptr;
    return &MISSION.COURSES[COURSE];
}

int32_t points_of(const COURSETYP& C) { return std::clamp(C.PTN, 0, COURSEPTSMAXN); }

// The point the ship is heading for, nullptr when it is on no course or past its points.
const COURSEPTTYP* current_point(const SHIPPARTTYP& SH) {
    const COURSETYP* C = course_of(SH.COURSE);
    if (C == nullptr || !in_table(SH.NAVPT, points_of(*C))) return nullptr;
    return &C->PTS[SH.NAVPT];
}

void end_course(SHIPPARTTYP& SH) {
    SH.NAVPT = NAVPTNONE;
    SH.COURSE = NONE;
    SH.LANDINGFLAG = false;
}

void turn_toward(int32_t OBJ, double X, double Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    TURN(OBJ, -RELANGLE(O.ANGLE, O.X, O.Y, X, Y), true);
}

void stop(int32_t OBJ) {
    TURN(OBJ, 0, false);
    IOBJS[OBJ].ship.SPEEDSET = 0;
}

// The ship has reached its current point: where it goes next.
void point_reached(int32_t OBJ, const COURSEPTTYP& P) {
    SHIPPARTTYP& SH = IOBJS[OBJ].ship;
    SH.LASTNAVPT = SH.NAVPT;
    if (OBJ == player_ship()) PLAY.NAVPTDELAY = true;

    if ((P.ACTION & COURSEBRANCH) != 0) {
        const int32_t BRANCHCOURSE = static_cast<int32_t>(static_cast<uint32_t>(P.ACTIONPT) >> 16);
        const int32_t BRANCHPT = P.ACTIONPT & 0xFF;
        // A branch just come from is not taken back at once; one to a course the mission does
        // not have is never taken.
        if (BRANCHCOURSE != SH.COURSEBEFORE && course_of(BRANCHCOURSE) != nullptr && RANDOMX() >= 0.5) {
            SH.COURSEBEFORE = SH.COURSE;
            SH.COURSE = SH.LASTCOURSE = BRANCHCOURSE;
            SH.NAVPT = SH.LASTNAVPT = BRANCHPT;
        } else if ((P.ACTION & 15) == COURSEJUMP) {
            SH.NAVPT = 0;
        } else {
            SH.NAVPT++;
        }
    } else {
        SH.COURSEBEFORE = NONE;
        switch (P.ACTION) {
            case COURSENEXT: SH.NAVPT++; break;
            case COURSEEND: end_course(SH); break;
            case COURSELAND:
                end_course(SH);
                SH.LANDINGFLAG = true;
                break;
            case COURSEJUMP: SH.NAVPT = P.ACTIONPT; break;
            case COURSESWITCHJUMP:
                if (MISSION.RUN.COURSES[SH.COURSE].SWITCH)
                    SH.NAVPT = P.ACTIONPT;
                else
                    SH.NAVPT++;
                break;
            default: break;
        }
    }
    // Past the last point (or sent to a point the course does not have) the course ends.
    const COURSETYP* C = course_of(SH.COURSE);
    if (C != nullptr && !in_table(SH.NAVPT, points_of(*C))) end_course(SH);
}

void follow_course(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    if (SH.COURSE == NONE) return;
    if (SH.COURSE == COURSEREJOIN) {
        ASSIGN_COURSEPT(OBJ);
        if (SH.COURSE == NONE) return;
    }
    const COURSETYP* C = course_of(SH.COURSE);
    if (C == nullptr) return;
    if (!in_table(SH.NAVPT, points_of(*C))) {
        end_course(SH);
        return;
    }
    if (SH.NAVPAUSE) return;
    const COURSEPTTYP& P = C->PTS[SH.NAVPT];
    if (CHECKRANGE(O.X, O.Y, P.X, P.Y, P.DIST)) point_reached(OBJ, P);
}

// One tick of the status counters.
void ship_tick(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    // A heavy hit stuns: more than a tenth of the mass in hit points lost within five ticks.
    // The player and the members of a structure are never stunned.
    if (OBJ != player_ship() && O.ATTACHCODE < 0) {
        if (SH.OHPTICKS[0] - O.OHP > STUNLOSS * O.OM) SH.ELECTRICVAL = std::max(SH.ELECTRICVAL, STUNTICKS);
        for (int32_t i = 0; i + 1 < OHPTICKN; i++) SH.OHPTICKS[i] = SH.OHPTICKS[i + 1];
        SH.OHPTICKS[OHPTICKN - 1] = O.OHP;
    }
    if (SH.CONTROLVAL > 0) SH.CONTROLVAL--;
    if (SH.ELECTRICVAL > 0) SH.ELECTRICVAL--;
    if (SH.ROCKETPROOF > 0) SH.ROCKETPROOF--;
    if (SH.MOVEVAL > 0) {
        SH.MOVEFAC = 0.25;
        SH.MOVEVAL--;
    } else {
        SH.MOVEFAC = 1;
    }
}

double step_toward(double V, double SET, double A) {
    if (std::fabs(SET - V) <= A) return SET;
    return V < SET ? V + A : V - A;
}

void damp_drift(IOBJTYP& O) {
    const double F = velocity_damping(TUNING.IMPDECFAKS);
    O.RX *= F;
    O.RY *= F;
}

// ---- the controller ----

bool stuck_manoeuvre(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    const double DURATION = std::max(500.0, 10 * SH.SHIPSIZE);
    if (static_cast<double>(static_cast<int64_t>(WATCH[1].COUNT) - SH.STUCKCOUNTER) >= DURATION) {
        SH.STUCKING = false;
        return false;
    }
    turn_toward(OBJ, SH.STUCKX, SH.STUCKY);
    SH.SPEEDSET = ROUND_INT(-0.25 * SH.MAXSPEED);
    // Backing off, it slides toward the side it turns away from.
    SH.SIDESPEEDSET = O.VANGLESET < 0 ? ROUND_INT(0.25 * SH.SIDEMAXSPEED) : ROUND_INT(-0.25 * SH.SIDEMAXSPEED);
    SH.CONTROLMODE = STUCK;
    return true;
}

// The ship has lost the player for long enough that it gives up the hunt.
bool hunt_given_up(const IOBJTYP& O) {
    const SHIPPARTTYP& SH = O.ship;
    if (SH.TARGETOBJ != player_ship() || O.COVERCOUNTER == NONE) return false;
    return static_cast<int64_t>(WATCH[1].COUNT) - O.COVERCOUNTER >= SH.HUNTDURATION;
}

void attack_run(int32_t OBJ, const SHIPMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    const IOBJTYP& T = IOBJS[SH.TARGETOBJ];
    // Each switch of the flanking turn takes a frame of its own.
    if (SH.FLANKING) {
        if (SH.TARGETDIST > M.DISTFLANKOFF) {
            SH.FLANKING = false;
            return;
        }
    } else if (SH.TARGETDIST < M.DISTFLANKON) {
        SH.FLANKING = true;
        return;
    }
    SH.DESTINATIONTYP = 0;
    SH.DESTINATIONX = T.X;
    SH.DESTINATIONY = T.Y;
    // The target as the ship sees it counts only to flank it or to step round a friend.
    double RX = 0, RY = 0;
    if (SH.FLANKING || SH.TARGETFRIENDLYBLOCKED) SURVEY(O.ANGLE, O.X, O.Y, T.X, T.Y, RX, RY);
    if (SH.FLANKING) {
        // Past the target on the side it lies to.
        const double S = ((RX < 0 && RY > 0) || (RX >= 0 && RY <= 0)) ? -1 : 1;
        SH.DESTINATIONSEC = true;
        RELTOABS(O, O.X, O.Y, RX, RY + S * M.DISTFLANKON, SH.DESTINATIONXSEC, SH.DESTINATIONYSEC);
        turn_toward(OBJ, SH.DESTINATIONXSEC, SH.DESTINATIONYSEC);
        SH.SPEEDSET = ROUND_INT(SH.MAXSPEED * M.FLANKSPEED);
        return;
    }
    turn_toward(OBJ, T.X, T.Y);
    SH.SPEEDSET = SH.MAXSPEED;
    if (SH.TARGETINFRONT && SH.TARGETDIST < M.DISTVMAX) {
        if (SH.TARGETDIST < M.DISTV0)
            SH.SPEEDSET = 0;
        else
            // In 64 bits: distances from a file may lie further apart than an int32 holds.
            SH.SPEEDSET = ROUND_INT(static_cast<double>(SH.MAXSPEED) * (int64_t{SH.TARGETDIST} - M.DISTV0) /
                                    std::max(int64_t{1}, int64_t{M.DISTVMAX} - M.DISTV0));
    }
    if (SH.TARGETFRIENDLYBLOCKED) {
        // Ships of odd and even index step to opposite sides of the friend in the way.
        const double D = std::max(500, M.DISTV0);
        SH.DESTINATIONSEC = true;
        RELTOABS(O, O.X, O.Y, RX, (OBJ % 2 != 0) ? RY - D : RY + D, SH.DESTINATIONXSEC, SH.DESTINATIONYSEC);
        turn_toward(OBJ, SH.DESTINATIONXSEC, SH.DESTINATIONYSEC);
        SH.SPEEDSET = std::max(SH.SPEEDSET, SH.MAXSPEED / 2);
    }
    if (!SH.TARGETINFRONT) SH.SPEEDSET = 0;
}

void hunt(int32_t OBJ, const SHIPMODELTYP& M) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    if ((SH.BEHAVE & HUNT) == 0 || !is_object(SH.TARGETOBJ) || hunt_given_up(O)) return;
    const uint32_t MANNER = member_prior(O.TARGPRIOR, SH.TARGETOBJ) & PRIORHUNTBITS;
    if (MANNER == 0) return;
    if (MANNER == 1) {
        turn_toward(OBJ, IOBJS[SH.TARGETOBJ].X, IOBJS[SH.TARGETOBJ].Y);
        SH.SPEEDSET = 0;
    } else if (MANNER == 2) {
        attack_run(OBJ, M);
    }
    SH.CONTROLMODE = HUNT;
    // After the hunt the course goes on from the point nearest to where the hunt ended.
    if (SH.COURSE >= 0) SH.COURSE = COURSEREJOIN;
}

void cruise(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    const COURSEPTTYP* P = SH.NAVPAUSE ? nullptr : current_point(SH);
    if (P != nullptr) {
        SH.DESTINATIONTYP = 1;
        SH.DESTINATIONX = P->X;
        SH.DESTINATIONY = P->Y;
        turn_toward(OBJ, P->X, P->Y);
        // A member of a structure only steers; the structure moves at its driver's speed.
        if (O.ATTACHCODE < 0) SH.SPEEDSET = std::min(P->SPEED, SH.MAXSPEED);
    } else {
        stop(OBJ);
    }
    SH.CONTROLMODE = CRUISE;
}

// Steers round the void or an obstacle on the way to the current goal; true when it did.
bool avoid_on_way(int32_t OBJ, bool SECONDGOAL) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    if (GAMEMODE == M_ACTION && AVOID_VOID(OBJ)) {
        if (SECONDGOAL) SH.SPEEDSET = 0;
        SH.CONTROLMODE = AVOID;
        return true;
    }
    DETERMINE_AVOIDOBJ(OBJ);
    if (!is_object(SH.AVOIDOBJ)) return false;
    const IOBJTYP& A = IOBJS[SH.AVOIDOBJ];
    // An obstacle at no distance (or closer) calls for the widest swerve at the lowest speed.
    const double F = SH.AVOIDDIST > 0 ? (O.SIZEB + O.SPEED) / SH.AVOIDDIST : std::numeric_limits<double>::infinity();
    const double W = std::min(90 * F, 90.0);
    const IOBJTYP& REF = (A.ATTACHCODE > NONE && is_object(A.ATTACHOBJ)) ? IOBJS[A.ATTACHOBJ] : A;
    const double HEADING =
        CCW(O.X, O.Y, REF.X, REF.Y, SH.DESTINATIONX, SH.DESTINATIONY) > 0 ? O.ANGLE - W : O.ANGLE + W;
    TURN(OBJ, -RELANGLE(HEADING, O.X, O.Y, A.X, A.Y), true);
    SH.SPEEDSET = ROUND_INT(std::max(std::min(SH.MAXSPEED / F, static_cast<double>(SH.MAXSPEED)), 0.2 * SH.MAXSPEED));
    SH.CONTROLMODE = AVOID;
    return true;
}

}  // namespace

void CONTROL_SHIP(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    SH.CONTROLMODE = 0;

    if (SH.GUIDINGOBJ > NONE) {
        // The player's ship sits still while it is being landed.
        if (!(OBJ == player_ship() && MISSION.RUN.LANDINGSTATE == 6)) SH.SPEEDSET = SH.MAXSPEED;
        SH.CONTROLMODE = ROLLING;
        return;
    }
    if (SH.BEHAVE == 0) {
        stop(OBJ);
        return;
    }
    if (SH.STUCKING && stuck_manoeuvre(OBJ)) return;

    SH.SIDESPEEDSET = 0;
    SH.DESTINATIONTYP = NONE;
    SH.DESTINATIONSEC = false;

    static const SHIPMODELTYP no_model{};
    const SHIPMODELTYP& M =
        in_table(SH.SHIPTYPUS, static_cast<int64_t>(SHIPARRAY.size())) ? SHIPARRAY[SH.SHIPTYPUS] : no_model;
    hunt(OBJ, M);
    if (SH.CONTROLMODE == 0 && (SH.BEHAVE & CRUISE) != 0) cruise(OBJ);

    if ((SH.BEHAVE & AVOID) != 0 && SH.DESTINATIONTYP > NONE) {
        if (avoid_on_way(OBJ, false)) return;
        if (SH.DESTINATIONSEC) {
            std::swap(SH.DESTINATIONX, SH.DESTINATIONXSEC);
            std::swap(SH.DESTINATIONY, SH.DESTINATIONYSEC);
            if (avoid_on_way(OBJ, true)) return;
        }
    }
    if (SH.CONTROLMODE == 0) stop(OBJ);
}

void AUTO_SHIP(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    SHIPPARTTYP& SH = O.ship;
    follow_course(OBJ);

    if (SH.CONTROLVAL == 0 && (OBJ != player_ship() || PLAY.AUTOPILOT != 0)) CONTROL_SHIP(OBJ);

    for (int32_t t = 0; t < TIMER; t++) ship_tick(OBJ);

    // A stunned ship keeps its speeds and drifts on undamped.
    if (SH.ELECTRICVAL != 0) return;

    const double A = CLOCK * O.ACCEL;
    O.SPEED = step_toward(O.SPEED, SH.SPEEDSET, A);
    SH.SIDESPEED = step_toward(SH.SIDESPEED, SH.SIDESPEEDSET, A);

    if (!is_driveless(O.TARGTYP)) damp_drift(O);
}

void AUTO_STRUCT(int32_t OBJ, int32_t) {
    IOBJTYP& O = IOBJS[OBJ];
    const int32_t D = O.strc.DRIVEOBJ;
    if (!is_object(D)) return;
    const double V = IOBJS[D].VANGLESET;
    O.VANGLESET = V > O.VANGLEMAX ? O.VANGLEMAX : (V < -O.VANGLEMAX ? -O.VANGLEMAX : V);
    damp_drift(O);
}
