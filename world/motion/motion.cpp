// Motion: once per frame every object is moved for the frame's game time.  Carriers and guides
// move before what hangs on them, whatever their order in the object list.
#include "world/motion/motion.h"

#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/tuning.h"
#include "world/pools/grid.h"
#include "world/world.h"

namespace {

// Ships that get no drive and no turn-rate ramp: stations, asteroid-like and mineral targets,
// and stunned ships.  They still turn by the rate they have and drift.
bool is_immobile(const IOBJTYP& O) { return O.TYP == SHIP && (is_driveless(O.TARGTYP) || O.ship.ELECTRICVAL != 0); }

// An object reference of the world; anything outside the pool counts as none.
bool is_object(int32_t I) { return in_table(I, MAXIOBJS); }

// The forward drive of thrust SPEED along heading ANG for this frame, added to (RX, RY).
void add_drive(double& RX, double& RY, double SPEED, double ANG, double FAC) {
    int32_t A = ROUND_INT(ANG);
    RX += CLOCK200 * SPEED * COSINUS[A] * FAC * 0.25;
    RY += CLOCK200 * SPEED * (-SINUS[A]) * FAC * 0.25;
}

void ramp_turn_rate(IOBJTYP& O) {
    double STEP = CLOCK * O.VANGLEMAX * TUNING.TURNACCEL;
    if (std::fabs(O.VANGLE - O.VANGLESET) < STEP)
        O.VANGLE = O.VANGLESET;
    else if (O.VANGLE < O.VANGLESET)
        O.VANGLE += STEP;
    else
        O.VANGLE -= STEP;
}

// A turnable gun stays inside its arc: turned beyond it, it is set back to the nearer limit.
void clamp_gun_arc(IOBJTYP& O) {
    const GUNPARTTYP& G = O.gun;
    if (G.LEFTMAXANG == G.RIGHTMAXANG) return;
    double DL = DIFFANGLE(G.LEFTMAXANG, O.ATTACHANG);
    double DR = DIFFANGLE(G.RIGHTMAXANG, O.ATTACHANG);
    if (std::fabs(DL) <= std::fabs(DR)) {
        if (DL > 0) O.ATTACHANG = G.LEFTMAXANG;
    } else if (DR < 0) {
        O.ATTACHANG = G.RIGHTMAXANG;
    }
}

void extend_beam(IOBJTYP& O) {
    MISSLEPARTTYP& M = O.mis;
    int32_t EXTENDTYP =
        in_table(M.MISBEAMTYP, static_cast<int64_t>(BEAMARRAY.size())) ? BEAMARRAY[M.MISBEAMTYP].EXTENDTYP : NONE;
    if (EXTENDTYP == 0 || EXTENDTYP == 1) {
        M.DIFFX += CLOCK200 * O.SPEED;
        bool FULL = M.DIFFX >= M.DIFFY;
        bool EMPTY = M.DIFFX <= 0;
        if (M.DIFFX > M.DIFFY) M.DIFFX = M.DIFFY;
        if (M.DIFFX < 0) M.DIFFX = 0;
        // Only the end it is heading for stops it: a beam just fired sits at 0 and must grow.
        if (EXTENDTYP == 1 && ((O.SPEED > 0 && FULL) || (O.SPEED < 0 && EMPTY))) O.SPEED = 0;
    } else if (EXTENDTYP == 2) {
        M.DIFFX = O.SPEED > 0 ? M.DIFFY : 0;
    }
    O.ATTACHX = -M.DIFFX;
}

// The pipe of a kicking gun recoils with the gun's reload phase.
void kick_pipe(IOBJTYP& O, const IOBJTYP& C) {
    double KICK = 0;
    if (O.eff.pipe.KICKING && C.TYP == GUN && in_table(C.gun.GTYP, static_cast<int64_t>(WEAPONARRAY.size()))) {
        const WEAPONMODELTYP& W = WEAPONARRAY[C.gun.GTYP];
        // A gun without a reload time has no phase to follow (and would divide by zero).
        if (W.GUNREP > 0) KICK = C.gun.GUNPHASE / W.GUNREP * W.KICK;
    }
    O.ATTACHX = O.eff.pipe.PIPEATTACHX + KICK;
}

void move_attached(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    IOBJTYP& C = IOBJS[O.ATTACHOBJ];
    if (!C.MOVED) MOVE_OBJ(O.ATTACHOBJ);

    if (O.TYP == GUN) {
        bool STUNNED = is_object(O.PARENT) && IOBJS[O.PARENT].TYP == SHIP && IOBJS[O.PARENT].ship.ELECTRICVAL != 0;
        if ((O.gun.TURNTYP & TTURNABLE) != 0 && !STUNNED) {
            CHANGE_ANGLE(OBJ);
            clamp_gun_arc(O);
        }
    } else if (O.TYP == MISSLE && O.mis.MISBEAMTYP != NONE) {
        extend_beam(O);
    } else if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTPIPE) {
        kick_pipe(O, C);
    }

    O.ANGLE = angle_below_360(O.ATTACHANG + C.ANGLE);
    double OLDX = O.X, OLDY = O.Y;
    O.STRETCHX = C.STRETCHX;
    O.STRETCHY = C.STRETCHY;
    // Stretch works crosswise: the world is drawn with its axes exchanged.
    RELTOABS(C, C.X, C.Y, O.ATTACHX * C.STRETCHY, O.ATTACHY * C.STRETCHX, O.X, O.Y);

    O.ABSX = O.X - OLDX;
    O.ABSY = O.Y - OLDY;
    // The velocity it was carried with; a frame without time keeps the last one.
    if (CLOCK > 0) {
        O.RX = O.ABSX / CLOCK200;
        O.RY = O.ABSY / CLOCK200;
    }
    O.REALSPEED = std::sqrt(O.RX * O.RX + O.RY * O.RY);
    if ((O.X != OLDX || O.Y != OLDY) && is_filed_kind(O.TYP)) CHECK_QUADRANT(OBJ);
    if (O.TYP == MISSLE && O.mis.ATTACHED) {
        O.mis.LASTX = O.X;
        O.mis.LASTY = O.Y;
    }
}

void move_free(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    CHANGE_ANGLE(OBJ);

    switch (O.TYP) {
        case SHIP:
            if (!is_immobile(O)) {
                double H = O.ANGLE + 90;
                if (H > 360) H -= 360;
                add_drive(O.RX, O.RY, O.ship.SIDESPEED, H, O.ship.MOVEFAC);
                add_drive(O.RX, O.RY, O.SPEED, O.ANGLE, O.ship.MOVEFAC);
            }
            break;
        case MISSLE: {
            bool CONTROLLED = O.mis.PMISSLETYP != nullptr && O.mis.PMISSLETYP->CONTROL > 0;
            // STARTCOUNT last: a plain shot then need not wait for that line of its record.
            if ((O.ACCEL != 0 || CONTROLLED) && O.mis.STARTCOUNT == 0) add_drive(O.RX, O.RY, O.SPEED, O.ANGLE, 1);
            // The hit test sweeps from here.
            O.mis.LASTX = O.X;
            O.mis.LASTY = O.Y;
            break;
        }
        case STRUCT:
            if (is_object(O.strc.DRIVEOBJ)) {
                const IOBJTYP& D = IOBJS[O.strc.DRIVEOBJ];
                add_drive(O.RX, O.RY, D.SPEED, D.ANGLE, D.ship.MOVEFAC);
            }
            break;
        default: break;
    }

    O.REALSPEED = std::sqrt(O.RX * O.RX + O.RY * O.RY);
    O.ABSX = CLOCK200 * O.RX;
    O.ABSY = CLOCK200 * O.RY;

    // A guided ship is carried along with its guide on top of its own motion.  A guide still
    // being moved (two ships guiding each other) has no displacement yet and carries nothing.
    if (O.TYP == SHIP && is_object(O.ship.GUIDINGOBJ)) {
        int32_t G = O.ship.GUIDINGOBJ;
        if (!IOBJS[G].MOVED) MOVE_OBJ(G);
        if (!IOBJS[G].MOVING) {
            O.ABSX += IOBJS[G].ABSX;
            O.ABSY += IOBJS[G].ABSY;
        }
    }

    O.X += O.ABSX;
    O.Y += O.ABSY;
    if ((O.ABSX != 0 || O.ABSY != 0) && is_filed_kind(O.TYP)) CHECK_QUADRANT(OBJ);
}

// The lines of O's kind part its motion reads; inlined, as world/pool.h's asking is.
[[gnu::always_inline]] inline void ask_kind_lines(const IOBJTYP& O) {
    switch (O.TYP) {
        case SHIP:
            __builtin_prefetch(&O.ship.ELECTRICVAL);
            __builtin_prefetch(&O.ship.GUIDINGOBJ);
            __builtin_prefetch(&O.ship.SIDESPEED);
            break;
        case STRUCT: __builtin_prefetch(&O.strc.DRIVEOBJ); break;
        case GUN:
            __builtin_prefetch(&O.gun.GTYP);
            __builtin_prefetch(&O.gun.TURNTYP);
            break;
        case MISSLE:
            __builtin_prefetch(&O.mis.PMISSLETYP);
            if (O.ACCEL != 0) __builtin_prefetch(&O.mis.STARTCOUNT);
            if (is_object(O.ATTACHOBJ)) __builtin_prefetch(&O.mis.MISBEAMTYP);
            break;
        case EFFECT: __builtin_prefetch(&O.eff.EFFECTTYP); break;
        case ASTEROID: __builtin_prefetch(&O.pas.CHAINED); break;
        default: break;
    }
}

// The lines of carrier C that moving what hangs on it reads (its position, stretch and heading
// pair), and the common ones that moving C itself from inside reads.
[[gnu::always_inline]] inline void ask_carrier_lines(const IOBJTYP& C) {
    ask_for_lines<offsetof(IOBJTYP, PRED), offsetof(IOBJTYP, RX), offsetof(IOBJTYP, VANGLESET),
                  offsetof(IOBJTYP, ATTACHX), offsetof(IOBJTYP, HEADINGSINCOS)>(C);
}

// What the motion walk reads past the first lines of the record LINKS carrier links up from I
// (a cursor's slot): the kind part of the record reached and the common lines of its carrier.
template <int32_t LINKS>
[[gnu::always_inline]] inline void ask_motion_lines(int32_t I) {
    for (int32_t k = 0; k < LINKS; k++) {
        I = IOBJS[I].ATTACHOBJ;
        if (!is_object(I)) return;
    }
    const IOBJTYP& R = IOBJS[I];
    ask_kind_lines(R);
    if (is_object(R.ATTACHOBJ)) {
        ask_for_lines<offsetof(IOBJTYP, ATTACHX)>(R);
        ask_carrier_lines(IOBJS[R.ATTACHOBJ]);
    }
}

// Steps ahead of the motion walk of the reads that go up no carrier link, one and two.  The
// walk's far look-ahead asks for the common lines AHEADSTEPS on; each read follows what the one
// before it asked for.
constexpr int32_t OWNSTEPS = 16, CARRIERSTEPS = 10, SECONDCARRIERSTEPS = 4;

// The motion reads the first three lines of every record; the rest it reads by kind and
// carrier.
using what_keeping_reads = brings<far_lines<offsetof(IOBJTYP, RX), offsetof(IOBJTYP, VANGLESET)>>;
using what_motion_reads =
    brings<far_lines<offsetof(IOBJTYP, RX), offsetof(IOBJTYP, VANGLESET)>, near_reads<ask_motion_lines<0>, OWNSTEPS>,
           near_reads<ask_motion_lines<1>, CARRIERSTEPS>, near_reads<ask_motion_lines<2>, SECONDCARRIERSTEPS>>;

}  // namespace

void CHANGE_ANGLE(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    O.ABSANG = 0;
    if (is_object(O.ATTACHOBJ)) {
        if (O.VANGLE != 0) {
            O.ABSANG = CLOCK30 * O.VANGLE;
            O.ATTACHANG = angle_norm(O.ATTACHANG + O.ABSANG);
        }
        return;
    }
    // Guns and the placeholder never turn freely.
    bool TURNS = O.TYP == SHIP || O.TYP == STRUCT || O.TYP == MISSLE || O.TYP == EFFECT || O.TYP == TEXPLOSION ||
                 O.TYP == ASTEROID;
    if (!TURNS || O.VANGLE == 0) return;
    O.ABSANG = CLOCK30 * O.VANGLE;
    if (O.TYP == SHIP) O.ABSANG *= O.ship.MOVEFAC;
    O.ANGLE = angle_norm(O.ANGLE + O.ABSANG);
}

void MOVE_OBJ(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    // Carriers and guides are moved first from inside; one that leads back here is not
    // entered again.
    if (O.MOVING) return;
    O.MOVING = true;
    if (is_object(O.ATTACHOBJ))
        move_attached(OBJ);
    else
        move_free(OBJ);
    O.MOVING = false;
    O.MOVED = true;

    constexpr double FAR = 2147483647.0;
    if ((std::fabs(O.X) > FAR || std::fabs(O.Y) > FAR) && std::fabs(O.KEEPX) < FAR && std::fabs(O.KEEPY) < FAR)
        DOERROR("Extreme Koordinaten ang:" + std::to_string(TRUNC_INT(O.ANGLE)) +
                " rx:" + std::to_string(TRUNC_INT(O.RX)) + " ry:" + std::to_string(TRUNC_INT(O.RY)));
    if (O.ANGLE > 360)
        DOERROR("Winkel zu gro\xdf " + std::to_string(TRUNC_INT(O.ANGLE)) + " t:" + std::to_string(O.TYP) +
                " a:" + std::to_string(O.ATTACHOBJ));
}

void MOVE_IOBJS() {
    object_pool.each<what_keeping_reads>([](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        O.KEEPX = O.X;
        O.KEEPY = O.Y;
        O.KEEPANG = O.ANGLE;
        O.MOVED = false;
        O.MOVING = false;
        bool TURNS = O.TYP == SHIP || O.TYP == STRUCT || O.TYP == GUN || O.TYP == MISSLE || O.TYP == ASTEROID;
        // The rates before the kind's part: most objects hold their rate and need not read it.
        if (TURNS && O.VANGLE != O.VANGLESET && !is_immobile(O)) ramp_turn_rate(O);
    });
    // Chain links are left to the spring pass.
    object_pool.each<what_motion_reads>([](int32_t i) {
        const IOBJTYP& O = IOBJS[i];
        if (!O.MOVED && !(O.TYP == ASTEROID && O.pas.CHAINED)) MOVE_OBJ(i);
    });
}

double velocity_damping(double F) { return std::max(0.0, std::min(1.0, 1 - CLOCK * F)); }

void GET_KNOT_XY(int32_t IOBJ, double& X, double& Y) {
    const IOBJTYP& O = IOBJS[IOBJ];
    X = 0;
    Y = 0;
    if (!in_table(O.FIRSTIMAGE, SPRITEMAXN)) return;
    KNOTPTR K = SPRITELIST[O.FIRSTIMAGE].TREE;
    if (K == nullptr) return;
    while (K->CHILD1 != nullptr) {
        // An inner knot without a second child has only the first.
        KNOTPTR SECOND = K->CHILD2 != nullptr ? K->CHILD2 : K->CHILD1;
        K = RANDOMX(2) == 0 ? K->CHILD1 : SECOND;
    }
    X = K->X;
    Y = K->Y;
    if (O.SFAKTOR != SFAKTORNORM) {
        X *= O.SFAKTOR / SFAKTORNORM;
        Y *= O.SFAKTOR / SFAKTORNORM;
    }
}

void CHANGE_ATTACHOBJ(int32_t OBJ, int32_t ATCOBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    if (ATCOBJ != NONE) {
        if (!in_table(ATCOBJ, MAXIOBJS)) {
            DOWARNING("object " + std::to_string(OBJ) + " not fastened: no object " + std::to_string(ATCOBJ));
            return;
        }
        const IOBJTYP& C = IOBJS[ATCOBJ];
        SURVEY(C.ANGLE, C.X, C.Y, O.X, O.Y, O.ATTACHX, O.ATTACHY);
        O.ATTACHANG = O.ANGLE - C.ANGLE;
        if (O.ATTACHANG >= 360) O.ATTACHANG -= 360;
    }
    O.ATTACHOBJ = ATCOBJ;
}

void CHANGE_ATTACHDATA(int32_t OBJ, int32_t ATCOBJ, double ATCX, double ATCY, double ATCANG) {
    IOBJTYP& O = IOBJS[OBJ];
    if (!in_table(ATCOBJ, MAXIOBJS)) {
        DOWARNING("object " + std::to_string(OBJ) + " not fastened: no object " + std::to_string(ATCOBJ));
        return;
    }
    const IOBJTYP& C = IOBJS[ATCOBJ];
    O.ATTACHOBJ = ATCOBJ;
    O.ATTACHX = ATCX;
    O.ATTACHY = ATCY;
    O.ATTACHANG = ATCANG;
    O.ANGLE = angle_below_360(O.ATTACHANG + C.ANGLE);
    RELTOABS(C, C.X, C.Y, O.ATTACHX, O.ATTACHY, O.X, O.Y);
    // The first motion step starts from the new pose.
    O.KEEPX = O.X;
    O.KEEPY = O.Y;
    O.KEEPANG = O.ANGLE;
    // A filed object is scanned where it now is, not where it was; the motion pass refiles it
    // only once it moves again.
    CHECK_QUADRANT(OBJ);
}
