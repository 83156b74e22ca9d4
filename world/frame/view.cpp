// Camera setters and the per-frame view transform with its culling flags.
#include "world/view.h"

#include <algorithm>
#include <cmath>

#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

double VRTOP = 0, VRBOTTOM = 0;
double ZOOMEDGEH1 = 0, ZOOMEDGEH2 = 0;
double ZOOMEDGEW1 = 0, ZOOMEDGEW2 = 0;
double ZOOMEDGE = 0;

void reset_camera() {
    VRTOP = VRBOTTOM = 0;
    ZOOMEDGEH1 = ZOOMEDGEH2 = ZOOMEDGEW1 = ZOOMEDGEW2 = ZOOMEDGE = 0;
}

// ---- setters ----

void SET_ZOOM(int32_t ADJUST, bool HARD) {
    // Callers pass levels 0 .. 9; a stray one is held at the nearest rather than read past the table.
    VIEW.ZOOMSET = std::clamp(ADJUST, 0, ZOOMSTEPN - 1);
    if (HARD) {
        VIEW.ZOOMDELTA = 0;
        VIEW.ZOOMCUR = VIEW.ZOOMSTEP[VIEW.ZOOMSET];
    } else {
        VIEW.ZOOMDELTA = VIEW.ZOOMSTEP[VIEW.ZOOMSET] - VIEW.ZOOMCUR;
    }
}

namespace {

// A camera quantity set gliding to its target: there at once when HARD, else DELTA still to go.
template <typename T>
void set_glide(T ADJUST, bool HARD, double& CUR, T& SET, double& DELTA) {
    SET = ADJUST;
    if (HARD) {
        DELTA = 0;
        CUR = SET;
    } else {
        DELTA = SET - CUR;
    }
}

// An angle glides the short way round.
void set_angle(double ADJUST, bool HARD, double& CUR, double& SET, double& DELTA) {
    set_glide(ADJUST, HARD, CUR, SET, DELTA);
    if (!HARD) DELTA = DIFFANGLE(SET, CUR);
}

}  // namespace

void SET_XYOFS(double XADJUST, double YADJUST, bool HARD) {
    set_glide(XADJUST, HARD, VIEW.XOFS, VIEW.XOFSSET, VIEW.XOFSDELTA);
    set_glide(YADJUST, HARD, VIEW.YOFS, VIEW.YOFSSET, VIEW.YOFSDELTA);
}

void SET_ANGLEOBJ(double ADJUST, bool HARD) {
    set_angle(ADJUST, HARD, VIEW.ANGLEOBJ, VIEW.ANGLEOBJSET, VIEW.ANGLEOBJDELTA);
}

void SET_ANGLEVP(double ADJUST, bool HARD) {
    set_angle(ADJUST, HARD, VIEW.ANGLEVP, VIEW.ANGLEVPSET, VIEW.ANGLEVPDELTA);
}

void SET_CXY(int32_t XADJUST, int32_t YADJUST, bool HARD) {
    set_glide(XADJUST, HARD, VIEW.CXWORK, VIEW.CXSET, VIEW.CXDELTA);
    set_glide(YADJUST, HARD, VIEW.CYWORK, VIEW.CYSET, VIEW.CYDELTA);
}

// ---- the view transform ----

namespace {

// The frame's view, computed once: the camera's position, its rotation and the screen's edges,
// held by value so that the walks keep them at hand instead of reading them anew for every
// record.
struct VIEWFRAME {
    long double X = 0, Y = 0;
    long double S = 0, C = 1;
    double H1 = 0, H2 = 0, W1 = 0, W2 = 0;
};

struct VIEWPOS {
    double XVIEW, YVIEW;
    bool POSINVIEW, INVIEW;
};

inline VIEWPOS view_of(const VIEWFRAME& F, double X, double Y, double MARGIN) {
    const long double DX = F.X - X, DY = F.Y - Y;
    VIEWPOS p;
    p.XVIEW = static_cast<double>(DX * F.C + DY * F.S);
    p.YVIEW = static_cast<double>(-DX * F.S + DY * F.C);
    p.POSINVIEW = F.H1 <= p.XVIEW && p.XVIEW <= F.H2 && F.W1 <= p.YVIEW && p.YVIEW <= F.W2;
    p.INVIEW =
        p.XVIEW + MARGIN >= F.H1 && p.XVIEW - MARGIN <= F.H2 && p.YVIEW + MARGIN >= F.W1 && p.YVIEW - MARGIN <= F.W2;
    return p;
}

template <class REC>
void store(REC& R, const VIEWPOS& P) {
    R.XVIEW = P.XVIEW;
    R.YVIEW = P.YVIEW;
    R.POSINVIEW = P.POSINVIEW;
    R.INVIEW = P.INVIEW;
}

void view_edges() {
    const double W = VIEW.W, H = VIEW.H, CX = VIEW.CX, CY = VIEW.CY;
    VRTOP = CX / (H - CY);
    VRBOTTOM = CX / CY;
    ZOOMEDGEH1 = -(H - CY) / VIEW.ZOOMDRAW;
    ZOOMEDGEH2 = CY / VIEW.ZOOMDRAW;
    ZOOMEDGEW1 = -(W - CX) / VIEW.ZOOMDRAW;
    ZOOMEDGEW2 = CX / VIEW.ZOOMDRAW;
    const double e =
        std::max({std::fabs(ZOOMEDGEH2), std::fabs(ZOOMEDGEH1), std::fabs(ZOOMEDGEW1), std::fabs(ZOOMEDGEW2)});
    ZOOMEDGE = std::sqrt(e * e + e * e);
}

bool object_inview(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].INVIEW; }

// A ray's beam may reach far beyond its emitter's own size.
double object_margin(const IOBJTYP& O) {
    double m = O.EDGEDIST;
    if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTRAY) {
        const int32_t b = O.eff.ray.BEAMBULLET;
        if (in_table(b, MAXIOBJS) && IOBJS[b].TYP == MISSLE) m = std::max(m, IOBJS[b].mis.DIFFX);
    }
    return m;
}

// A chain is in view when any object it links is: from the owner, link by link along the
// springs of the chain's code.  The walk stops after as many links as the pool holds, so a
// chain that loops back on itself cannot hang the frame.
bool chain_inview(const IOBJTYP& EFF) {
    const int32_t code = EFF.eff.chain.EFFECTCHAINCODE;
    int32_t o = EFF.PARENT;
    for (int32_t steps = 0; steps < MAXSPRINGS && in_table(o, MAXIOBJS); steps++) {
        const int32_t s = chain_spring_on(o, code);
        if (s == NONE) return false;
        if (object_inview(SPRINGS[s].OBJA) || object_inview(SPRINGS[s].OBJB)) return true;
        o = SPRINGS[s].OBJB;
    }
    return false;
}

// A trace is drawn from its end particle when any particle of it, or its owner, is in view.
// Bounded like the chain walk: a link back to itself cannot hang the frame.
bool trace_inview(const POBJTYP& END) {
    int32_t l = END.PREDLINK;
    for (int32_t steps = 0; l >= 0 && l != POBJLIMIT; steps++) {
        if (!in_table(l, MAXPOBJS) || steps >= MAXPOBJS) return false;
        if (POBJS[l].INVIEW) return true;
        l = POBJS[l].PREDLINK;
    }
    return l < 0 && in_table(-static_cast<int64_t>(l), MAXIOBJS) && IOBJS[-l].INVIEW;
}

// The object walk's second look-ahead, EFFECTSTEPS behind the first: by then a record's kind has
// arrived, and for an effect (about half the objects of a fight) it asks for the line of the
// effect's kind, which the margin and the chain test read; the walk's own look-ahead would fetch
// that line for every object.
constexpr int32_t EFFECTSTEPS = 12;
[[gnu::always_inline]] inline void ask_for_effect(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    if (O.TYP == EFFECT) ask_for_lines<offsetof(IOBJTYP, eff.EFFECTTYP)>(O);
}
// The first look-ahead brings in what the view of every object reads: its margin and where
// the view goes.
using what_the_view_reads =
    brings<far_lines<offsetof(IOBJTYP, EDGEDIST), offsetof(IOBJTYP, XVIEW)>, near_reads<ask_for_effect, EFFECTSTEPS>>;

// Q ends a trace: is_trace_end's test, inlined into the particle walk so that the walk keeps
// the frame's view in its registers instead of setting it aside for a call.
inline bool trace_end(const POBJTYP& Q) {
    return Q.IMAGE == NONE && Q.ANGLEA == NONE && Q.PREDLINK != POBJLIMIT && Q.NEXTLINK == POBJLIMIT;
}

}  // namespace

bool is_trace_end(int32_t P) { return in_table(P, MAXPOBJS) && trace_end(POBJS[P]); }

void CALC_VIEW() {
    view_edges();
    const long double a = (360.0L - VIEW.ANGLE) * DEG_TO_RAD;
    const VIEWFRAME F{.X = VIEW.X,
                      .Y = VIEW.Y,
                      .S = std::sin(a),
                      .C = std::cos(a),
                      .H1 = ZOOMEDGEH1,
                      .H2 = ZOOMEDGEH2,
                      .W1 = ZOOMEDGEW1,
                      .W2 = ZOOMEDGEW2};

    // The linking passes walk the pools again only when the first pass left a chain or a trace
    // end out of view: in a frame without one they would change nothing.
    bool chain_out = false;
    object_pool.each<what_the_view_reads>([&](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        store(O, view_of(F, O.X, O.Y, object_margin(O)));
        chain_out = chain_out || (!O.INVIEW && O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTCHAIN);
    });
    if (chain_out)
        object_pool.each([](int32_t i) {
            IOBJTYP& O = IOBJS[i];
            if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTCHAIN && !O.INVIEW && chain_inview(O)) O.INVIEW = true;
        });

    bool trace_out = false;
    particle_pool.each<brings<far_lines<offsetof(POBJTYP, XVIEW)>>>([&](int32_t i) {
        POBJTYP& P = POBJS[i];
        // Attached particles follow their owner here, so they move with it while the game stands.
        if (P.PARENT != NONE && in_table(P.PARENT, MAXIOBJS)) {
            const IOBJTYP& O = IOBJS[P.PARENT];
            RELTOABS(O, O.X, O.Y, P.ATX, P.ATY, P.X, P.Y);
        }
        store(P, view_of(F, P.X, P.Y, P.SIZE * P.SIZEFAK));
        trace_out = trace_out || (!P.INVIEW && trace_end(P));
    });
    if (trace_out)
        particle_pool.each([](int32_t i) {
            POBJTYP& P = POBJS[i];
            if (!P.INVIEW && is_trace_end(i) && trace_inview(P)) P.INVIEW = true;
        });

    const int32_t n = std::min<int32_t>(MISSION.TRIGGERN, TRIGGERMAXN);
    for (int32_t i = 0; i < n; i++) {
        TRIGGERTYP& T = MISSION.TRIGGERS[i];
        if ((PLAY.SHOWTRIGGERS >> i & 1) == 0 || MISSION.RUN.TRIGGERS[i].LOCK || !T.PLAYERFLAG || !T.DIRECTION)
            continue;
        store(T, view_of(F, T.X, T.Y, T.DIST));
    }
}

namespace {

// The player's ship is flown by something else: docked, or guided in.
bool reference_guided() {
    if (!in_table(VIEW.REFOBJ, MAXIOBJS)) return false;
    const IOBJTYP& r = IOBJS[VIEW.REFOBJ];
    return r.TYP == SHIP && r.ship.GUIDINGOBJ >= 0;
}

bool zoom_at_rest() { return VIEW.ZOOMCUR == VIEW.ZOOMSTEP[std::clamp(VIEW.ZOOMSET, 0, ZOOMSTEPN - 1)]; }

}  // namespace

void DECIDE_SHOWN() {
    SHOWNTYP& S = PLAY.SHOWN;
    // Only while a level runs, the ship is flown by nothing else and the player's ship is not lost.
    S.ACTIONVIEW = GAMEMODE == M_ACTION && PLAY.INGAMESTATE == IGS_RUNNING && !reference_guided() &&
                   MISSION.RUN.OUTCOME != OUTCOME_PLAYERGONE;
    S.FRONTMARKS = S.ACTIONVIEW && PLAY.FREECAMERAMODE == 0 && zoom_at_rest();
    S.MAPMARKS = S.ACTIONVIEW && PLAY.FREECAMERAMODE != 0;
    S.MESSAGES = GAMEMODE == M_ACTION ? S.ACTIONVIEW && PLAY.FREECAMERAMODE == 0
                                      : GAMEMODE == M_DEMO && PLAY.INGAMESTATE == IGS_RUNNING;
}
