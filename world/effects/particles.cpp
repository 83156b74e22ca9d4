// Particles and their sources: light records in their own pool, drawn through the draw-level
// lists, never collided.  Every object has two sources (A and B) naming a particle model; the
// emission pass makes particles from the switched-on ones, the particle pass ages them.
#include "world/effects/particles.h"

#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "world/motion/motion.h"
#include "world/pools/store.h"
#include "world/world.h"

namespace {

// Particle model PSRC (the live statistics included); nullptr for none or an index past the
// models.
PARTICLEMODELTYP* particle_model(int32_t PSRC) { return model_at(PARTICLEARRAY, PSRC); }

// Attached to the emitting object, in its frame.
bool child_kind(int32_t TYP) { return TYP == PCHILD || TYP == PECHOCHILD || TYP == PLIGHT || TYP == PTRACECHILD; }
// Chained into the object's trail.
bool trace_kind(int32_t TYP) { return TYP == PTRACE || TYP == PTRACECHILD; }

// A draw of -S .. S from the pre-drawn table.  Always drawn, also for S = 0, so that the draws
// of one particle come in the same order whatever the model's scatters are.
int64_t scatter(int32_t S) { return RANDOMX(clamp_to_int32(2.0 * S + 1)) - static_cast<int64_t>(S); }

float clamp01(double V) { return static_cast<float>(std::clamp(V, 0.0, 1.0)); }

// Frame NR of model D; a model without a first image has no image at all.
int32_t model_image(const PARTICLEMODELTYP& D, int32_t NR) { return D.FIRSTIMAGE < 0 ? NONE : D.FIRSTIMAGE + NR; }

// The model's point on the object: its first extent goes with the model's Y factor.
void emission_point(const IOBJTYP& O, const PARTICLEMODELTYP& D, double& X, double& Y) {
    RELTOABS(O, O.X, O.Y, O.SIZEB * 0.5 * D.POSYFACTOR, O.SIZEH * 0.5 * D.POSXFACTOR, X, Y);
}

bool has_knot_tree(const IOBJTYP& O) {
    return in_table(O.FIRSTIMAGE, SPRITEMAXN) && SPRITELIST[O.FIRSTIMAGE].TREE != nullptr;
}

// Where a particle is in the world.  An attached one keeps (0, 0) in X, Y and its place in the
// parent's frame in ATX, ATY; the distance limit measures it at the parent's pose, so that an
// attached particle with a limit is not judged by the parent's distance from the origin.
void particle_world_position(const POBJTYP& P, double& X, double& Y) {
    if (P.PARENT != NONE && in_table(P.PARENT, MAXIOBJS)) {
        const IOBJTYP& O = IOBJS[P.PARENT];
        RELTOABS(O, O.X, O.Y, P.ATX, P.ATY, X, Y);
    } else {
        X = P.X;
        Y = P.Y;
    }
}

}  // namespace

void INIT_POBJS() {
    particle_pool.reset();
    for (PARTICLEMODELTYP& D : PARTICLEARRAY) {
        D.STATN = 0;
        D.STATMAXN = 0;
    }
}

void PSWITCHON(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    O.PSASWITCH = O.PSBSWITCH = true;
    O.PSALASTX = O.PSBLASTX = O.X;
    O.PSALASTY = O.PSBLASTY = O.Y;
}

int32_t GET_POBJ(const POBJARGTYP& ARGS) {
    const auto& [PSRC, IMG, ECHO, PAR, SRC, CHAINED, MAXLEN, XX, YY, IX, IY, ANG, OPTRND, ANGALPHA, ANGBETA, ANGCHNG,
                 ANGJTTR, SHAD, SIZ, SIZECHNG, SIZECHNGRT, SIZEJTTR, DUR, COL, COLCHNG, COLEDGE, COLCHNGEDGE, COLADD,
                 FCOUNT, SCOUNT, FREEFAK, LVL] = ARGS;
    if (particle_pool.full()) return NONE;
    const int32_t N = particle_pool.take();
    if (PARTICLEMODELTYP* D = particle_model(PSRC)) {
        note_made(DKPARTICLE, PSRC);
        D->STATN++;
        if (D->STATN > D->STATMAXN) D->STATMAXN = D->STATN;
    }
    POBJTYP& P = POBJS[N];

    P.PREDLINK = P.NEXTLINK = NOLINK;
    P.SOURCE = SRC;
    if (CHAINED && in_table(SRC, MAXIOBJS)) {  // a chain needs an owner
        IOBJTYP& S = IOBJS[SRC];
        P.PREDLINK = -SRC;
        P.NEXTLINK = S.PARTICLES;
        if (S.PARTICLES != NOLINK) POBJS[S.PARTICLES].PREDLINK = N;
        S.PARTICLES = N;
    }

    P.MAXLENGTH = MAXLEN;
    P.PSOURCE = PSRC;
    P.PARENT = PAR;
    P.LEVEL = LVL;
    if (PAR != NONE) {
        P.ATX = XX;
        P.ATY = YY;
        P.X = P.Y = 0;
    } else {
        P.ATX = P.ATY = 0;
        P.X = XX;
        P.Y = YY;
    }

    P.COLOR = COL;
    P.COLORCHANGE = COLCHNG;
    P.COLOREDGE = COLEDGE;
    P.COLORCHANGEEDGE = COLCHNGEDGE;
    P.COLORADD = COLADD;
    P.IMPRX = IX;
    P.IMPRY = IY;
    P.SIZE = SIZ;
    P.SIZECHANGE = SIZECHNG;
    P.SIZECHANGERATE = SIZECHNGRT;
    P.SIZEJITTER = SIZEJTTR;
    P.CURSIZEJITTER = 1;

    const int32_t now = WATCH[1].COUNT;
    P.DURATION = time_add(now, DUR);
    P.STARTWAIT = time_add(now, SCOUNT);
    P.FADEWAIT = time_add(now, FCOUNT);
    P.FREEWAIT = time_add(now, ROUND_INT64(DUR * FREEFAK));
    P.ALPHAVAL = COL.A;
    P.ALPHAVALEDGE = COLEDGE.A;
    P.COUNTER = time_add(now, 50);

    P.ANGLE = ANG;
    P.OPTICRND = OPTRND;
    P.ANGLEA = ANGALPHA;
    P.ANGLEB = ANGBETA;
    P.ANGLEWORK = P.ANGLEA;
    P.ANGCHANGE = ANGCHNG;
    P.ANGJITTER = ANGJTTR;
    P.SHADOW = SHAD;

    if (in_table(ECHO, MAXIOBJS)) {
        const IOBJTYP& E = IOBJS[ECHO];
        P.IMAGE = E.FIRSTIMAGE + ROUND_INT(E.IMAGE);
        P.LASTSIZEFAK = E.SFAKTOR;
        P.SIZE = E.SIZE;
        P.REFSIZE = E.IMAGESIZE;
    } else {
        P.IMAGE = CHAINED ? NONE : IMG;
        if (P.IMAGE != NONE && in_table(P.IMAGE, SPRITEMAXN)) {
            // The reference is the sprite's smaller side.
            const SPRITETYP& S = SPRITELIST[P.IMAGE];
            if (S.B < S.H) {
                P.REFSIZE = S.B;
                P.LASTSIZEFAK = static_cast<double>(P.SIZE) / S.B;
            } else {
                P.REFSIZE = S.H;
                P.LASTSIZEFAK = static_cast<double>(P.SIZE) / S.H;
            }
        } else {
            P.LASTSIZEFAK = 1;
            P.REFSIZE = P.SIZE;
        }
    }
    P.SIZEFAK = P.LASTSIZEFAK;

    INSERT_LEVELLIST(N, LEVELENTRYPOBJ);
    particle_pool.link_newest(N);
    return N;
}

void FREE_POBJ(int32_t ANPOBJ) {
    const POBJTYP& P = POBJS[ANPOBJ];
    particle_pool.give_back(ANPOBJ);
    // Out of the owner's chain: a negative PREDLINK names the owner of the newest particle.
    if (P.PREDLINK != NOLINK) {
        if (P.PREDLINK < 0)
            IOBJS[-P.PREDLINK].PARTICLES = P.NEXTLINK;
        else
            POBJS[P.PREDLINK].NEXTLINK = P.NEXTLINK;
    }
    if (P.NEXTLINK != NOLINK) POBJS[P.NEXTLINK].PREDLINK = P.PREDLINK;
    // A particle made without a model (PSOURCE -1, shell cases) was counted by none.
    if (PARTICLEMODELTYP* D = particle_model(P.PSOURCE)) D->STATN--;
    DELETE_LEVELLIST(ANPOBJ, LEVELENTRYPOBJ);
}

int32_t GET_PARTICLE(int32_t IOBJ, int32_t PSOURCE, bool XYOVERRIDE, double OX, double OY, int32_t& INR) {
    const PARTICLEMODELTYP* DP = particle_model(PSOURCE);
    if (DP == nullptr || !in_table(IOBJ, MAXIOBJS)) return NONE;
    const PARTICLEMODELTYP& D = *DP;
    const IOBJTYP& O = IOBJS[IOBJ];

    double ANG = O.ANGLE;
    double BX = OX, BY = OY;
    if (!XYOVERRIDE) emission_point(O, D, BX, BY);

    // Frames in turn across calls.  The counter wraps at the frame count, and a count of 0 keeps
    // the first frame, so the counter never reaches the sprites after the model's own.
    int32_t IMG = NONE;
    if (!D.IMAGERND) {
        if (INR < 0 || INR >= D.IMAGEN) INR = 0;
        IMG = model_image(D, INR);
        INR++;
        if (INR >= D.IMAGEN) INR = 0;
    }

    const bool child = child_kind(D.TYP);
    const bool flame = O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTFLAME && O.eff.flame.ENGINETYPE == 0;
    int32_t last = NONE;
    for (int32_t n = 0; n < D.N; n++) {
        if (D.IMAGERND) IMG = model_image(D, RANDOMX(std::max(D.IMAGEN, 0)));

        double H = D.DIR + static_cast<double>(scatter(D.DIRSCATTER));
        if (!child) H += ANG;
        if (H >= 360) H -= 360;
        // A random rotation holds for this particle and the rest of the call.
        if (D.OPTICANGRND) ANG = RANDOMX(360);

        const double V = D.SPEED + static_cast<double>(scatter(D.SPEEDSCATTER));
        const int32_t h = ROUND_INT(H);
        const double IX = -V * COSINUS[h], IY = V * SINUS[h];

        int32_t PAR = NONE, ECHO = NONE;
        bool CHAINED = false;
        COLORTYP COL = model_color(D.COLOR), EDGE = model_color(D.COLOREDGE);
        const int32_t CONE = D.TYP == PLIGHT ? D.ANGALPHA : NONE;
        double PX, PY;
        if (child) {
            PAR = IOBJ;
            ECHO = D.TYP == PECHOCHILD ? IOBJ : NONE;
            CHAINED = D.TYP == PTRACECHILD;
            if (D.XSCATTER == -1) {
                // Anywhere on the object.
                if (has_knot_tree(O)) {
                    GET_KNOT_XY(IOBJ, PX, PY);
                } else {
                    PX = RANDOMX(O.SIZEB) - O.SIZEB / 2;
                    PY = RANDOMX(O.SIZEH) - O.SIZEH / 2;
                }
            } else {
                PX = static_cast<double>(scatter(D.XSCATTER)) + O.SIZEB * 0.5 * D.POSYFACTOR;
                PY = static_cast<double>(scatter(D.YSCATTER)) + O.SIZEH * 0.5 * D.POSXFACTOR;
            }
        } else {
            ECHO = D.TYP == PECHO || D.TYP == PECHOX ? IOBJ : NONE;
            CHAINED = D.TYP == PTRACE;
            PX = BX + static_cast<double>(scatter(D.XSCATTER));
            PY = BY + static_cast<double>(scatter(D.YSCATTER));
        }
        COL.A = static_cast<float>(COL.A * O.FADEFAK);
        EDGE.A = static_cast<float>(EDGE.A * O.FADEFAK);

        int32_t SIZ = clamp_to_int32(static_cast<double>(D.SIZE + scatter(D.SIZESCATTER)));
        int32_t DUR = D.DURATION;
        // A ship's main flame scales its trail and exhaust with its thrust.
        if (flame && trace_kind(D.TYP)) {
            SIZ = ROUND_INT(SIZ * O.eff.flame.FLAMESIZE);
            DUR = time_add(D.DURATION, ROUND_INT64(D.DURATION * 0.02 * O.eff.flame.FLAMESIZE));
        } else if (flame && D.TYP == PCHILD) {
            SIZ = ROUND_INT(SIZ * O.eff.flame.FLAMESIZE);
        }

        const int32_t p = GET_POBJ({.PSRC = PSOURCE,
                                    .IMG = IMG,
                                    .ECHO = ECHO,
                                    .PAR = PAR,
                                    .SRC = IOBJ,
                                    .CHAINED = CHAINED,
                                    .MAXLEN = D.MAXLENGTH,
                                    .XX = PX,
                                    .YY = PY,
                                    .IX = IX,
                                    .IY = IY,
                                    .ANG = ANG,
                                    .OPTRND = D.OPTICANGRND,
                                    .ANGALPHA = CONE,
                                    .ANGBETA = D.ANGBETA,
                                    .ANGCHNG = D.ANGCHANGING,
                                    .ANGJTTR = D.ANGJITTERING,
                                    .SHAD = D.SHADOWFLAG,
                                    .SIZ = SIZ,
                                    .SIZECHNG = D.SIZECHANGING,
                                    .SIZECHNGRT = D.SIZECHANGINGRATE,
                                    .SIZEJTTR = D.SIZEJITTERING,
                                    .DUR = DUR,
                                    .COL = COL,
                                    .COLCHNG = model_color(D.COLORCHANGING),
                                    .COLEDGE = EDGE,
                                    .COLCHNGEDGE = model_color(D.COLORCHANGINGEDGE),
                                    .COLADD = D.COLORADD,
                                    .FCOUNT = D.FADECOUNT,
                                    .SCOUNT = D.STARTCOUNT,
                                    .FREEFAK = D.UNPARENTTIME,
                                    .LVL = D.LEVEL});
        if (p == NONE) break;  // the pool is full: the rest would not be made either
        last = p;
    }
    return last;
}

void UNPARENT_POBJ(int32_t POBJ) {
    POBJTYP& P = POBJS[POBJ];
    if (!in_table(P.PARENT, MAXIOBJS)) return;
    const IOBJTYP& O = IOBJS[P.PARENT];
    RELTOABS(O, O.X, O.Y, P.ATX, P.ATY, P.X, P.Y);
    // The velocity from the parent's frame into world axes, plus the parent's own.
    const int32_t a = ROUND_INT(O.ANGLE);
    const double ix = P.IMPRX, iy = P.IMPRY;
    P.IMPRX = -ix * COSINUS[a] - iy * SINUS[a] + O.RX;
    P.IMPRY = ix * SINUS[a] - iy * COSINUS[a] + O.RY;
    P.PARENT = NONE;
}

namespace {

// One 50 ms tick of a particle: cone, scale, jitter, colour.
void tick_particle(POBJTYP& P) {
    // Only a light cone has an opening to change; a particle without one (-1) keeps none.
    if (P.ANGLEA != NONE) {
        if (P.ANGCHANGE != 1) P.ANGLEA = std::clamp(ROUND_INT(P.ANGLEA * P.ANGCHANGE), 2, 360);
        P.ANGLEWORK = P.ANGLEA;
        if (P.ANGJITTER > 0)
            P.ANGLEWORK = static_cast<int32_t>(
                std::clamp<int64_t>(static_cast<int64_t>(P.ANGLEA) + RANDOMX(P.ANGJITTER) - P.ANGJITTER / 2, 2, 360));
    }

    if (P.SIZECHANGERATE != 0) {
        P.LASTSIZEFAK += P.SIZECHANGERATE / P.REFSIZE;
        P.SIZECHANGERATE = P.SIZECHANGE * P.SIZECHANGERATE;
    } else {
        P.LASTSIZEFAK = P.SIZECHANGE * P.LASTSIZEFAK;
    }
    P.SIZEFAK = P.LASTSIZEFAK;

    if (P.SIZEJITTER != 0) {
        const double r1 = RANDOMX(), r2 = RANDOMX();
        P.CURSIZEJITTER = 1 + P.SIZEJITTER * (r1 + r2 - 1);
    }

    // The edge keeps its hue; both alphas change.
    P.COLOR.R = clamp01(P.COLOR.R + P.COLORCHANGE.R);
    P.COLOR.G = clamp01(P.COLOR.G + P.COLORCHANGE.G);
    P.COLOR.B = clamp01(P.COLOR.B + P.COLORCHANGE.B);
    P.ALPHAVAL = clamp01(P.ALPHAVAL + P.COLORCHANGE.A);
    P.COLOR.A = static_cast<float>(P.ALPHAVAL);
    P.ALPHAVALEDGE = clamp01(P.ALPHAVALEDGE + P.COLORCHANGEEDGE.A);
    P.COLOREDGE.A = static_cast<float>(P.ALPHAVALEDGE);
}

// The lines of every particle its change reads, past its link.
using what_a_change_reads = brings<far_lines<offsetof(POBJTYP, XVIEW), offsetof(POBJTYP, IMPRY),
                                             offsetof(POBJTYP, COLOR), offsetof(POBJTYP, SIZEJITTER)>>;

void change_particle(int32_t I, int32_t NOW) {
    POBJTYP& P = POBJS[I];
    if (NOW >= P.DURATION) {
        FREE_POBJ(I);
        return;
    }
    if (P.MAXLENGTH != -1 && in_table(P.SOURCE, MAXIOBJS)) {
        double x, y;
        particle_world_position(P, x, y);
        const double dx = x - IOBJS[P.SOURCE].X, dy = y - IOBJS[P.SOURCE].Y;
        if (dx * dx + dy * dy > P.MAXLENGTH * P.MAXLENGTH) {
            FREE_POBJ(I);
            return;
        }
    }
    // A light cone stays on its owner.
    if (P.PARENT != NONE && P.ANGLEA == NONE && NOW >= P.FREEWAIT) UNPARENT_POBJ(I);

    // The scale between two ticks, interpolated toward the next one.
    const double rate =
        P.SIZECHANGERATE == 0 ? P.SIZECHANGE * P.LASTSIZEFAK - P.LASTSIZEFAK : P.SIZECHANGERATE / P.REFSIZE;
    P.SIZEFAK = P.LASTSIZEFAK + rate * static_cast<double>(50 - (static_cast<int64_t>(P.COUNTER) - NOW)) / 50;

    while (NOW >= P.COUNTER && P.COUNTER != NOLINK) {
        P.COUNTER = time_add(P.COUNTER, 50);
        tick_particle(P);
    }
    P.SIZEFAK = P.CURSIZEJITTER * P.SIZEFAK;

    if (P.PARENT != NONE) {
        P.ATX += CLOCK200 * P.IMPRX;
        P.ATY += CLOCK200 * P.IMPRY;
    } else {
        P.X += CLOCK200 * P.IMPRX;
        P.Y += CLOCK200 * P.IMPRY;
    }

    const int64_t F = static_cast<int64_t>(P.DURATION) - P.FADEWAIT;
    if (F > 0 && NOW >= P.FADEWAIT) {
        const double k = 1 - static_cast<double>(static_cast<int64_t>(NOW) - P.FADEWAIT) / static_cast<double>(F);
        P.COLOR.A = static_cast<float>(k * P.ALPHAVAL);
        P.COLOREDGE.A = static_cast<float>(k * P.ALPHAVALEDGE);
    }
}

}  // namespace

void CHANGE_POBJS() {
    const int32_t now = WATCH[1].COUNT;
    // A particle's change gives back at most the particle itself.
    particle_pool.walk<what_a_change_reads>([&](int32_t i) { change_particle(i, now); });
}

namespace {

// One source of object OBJ: model MODEL with its last point (LX, LY), its time counter C and
// its frame counter INR.
void run_source(int32_t OBJ, int32_t MODEL, double& LX, double& LY, int32_t& C, int32_t& INR, int32_t NOW) {
    const PARTICLEMODELTYP* DP = particle_model(MODEL);
    if (DP == nullptr) return;
    const PARTICLEMODELTYP& D = *DP;
    const IOBJTYP& O = IOBJS[OBJ];
    double EX, EY;
    emission_point(O, D, EX, EY);

    switch (D.TYP) {
        case PFREE:
        case PECHO: {
            // Spaced by distance: one particle per step along the way since the last point.
            if (LX == 0 && LY == 0) {
                LX = EX;
                LY = EY;
            }
            const double S = D.INTERVAL * (D.TYP == PECHO ? O.SIZE : D.SIZE);
            const double DX = EX - LX, DY = EY - LY;
            const double DIST = std::sqrt(DX * DX + DY * DY);
            // No step (S 0 or less) would repeat for ever: such a source counts as one that
            // moved less than a step.
            const bool stepping = S > 0 && std::isfinite(S);
            bool moved_less = !stepping || DIST < S;
            if (stepping && S <= DIST) {
                double sx, sy, ol;
                SCALE(DX, DY, S, sx, sy, ol);
                double done = 0;
                for (int32_t k = 0; done + S <= DIST; k++) {
                    if (k >= MAXPOBJS || particle_pool.full()) {
                        // None of the remaining steps can make a particle: the last point goes
                        // where they would have taken it.
                        const double rest = std::floor((DIST - done) / S);
                        LX += rest * sx;
                        LY += rest * sy;
                        break;
                    }
                    LX += sx;
                    LY += sy;
                    done += S;
                    GET_PARTICLE(OBJ, MODEL, true, LX, LY, INR);
                }
            }
            // Still or slow: one particle per 50 ms where the source is.
            if (D.TYP == PFREE && moved_less && NOW >= C) {
                C = time_add(NOW, 50);
                GET_PARTICLE(OBJ, MODEL, false, 0, 0, INR);
                LX = EX;
                LY = EY;
            }
            break;
        }
        case PTRACE:
        case PTRACECHILD: {
            // A child trail's points sit on the object; (0.1, 0.1) only marks the source started.
            const bool child = D.TYP == PTRACECHILD;
            const double MX = child ? 0.1 : EX, MY = child ? 0.1 : EY;
            if (O.PARTICLES != NOLINK) {
                if (NOW >= C) {
                    C = time_add(NOW, D.DELAY + scatter(D.DELAYSCATTER));
                    GET_PARTICLE(OBJ, MODEL, true, MX, MY, INR);
                    LX = MX;
                    LY = MY;
                }
            } else if (LX == 0 && LY == 0) {
                LX = MX;
                LY = MY;
                GET_PARTICLE(OBJ, MODEL, true, LX, LY, INR);
            }
            break;
        }
        default:
            // Spaced by time.
            if (NOW >= C) {
                C = time_add(NOW, D.DELAY + scatter(D.DELAYSCATTER));
                GET_PARTICLE(OBJ, MODEL, false, 0, 0, INR);
            }
            break;
    }
}

}  // namespace

namespace {

// A source of O runs this frame.
bool source_on(const IOBJTYP& O) { return (O.PSOURCEA > NONE && O.PSASWITCH) || (O.PSOURCEB > NONE && O.PSBSWITCH); }

// The walk's second look-ahead, SOURCESTEPS behind the first: by then a record's switches have
// arrived, and for the few objects whose source will run it asks for the lines a source reads
// beyond them (the position, the fade and first image, the heading pair, the kind's first
// fields, and the sources' counters and last points at the record's end), which the walk cannot
// ask for every object without fetching far more than it reads.
constexpr int32_t SOURCESTEPS = 12;
[[gnu::always_inline]] inline void ask_for_source(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    if (source_on(O))
        ask_for_lines<offsetof(IOBJTYP, X), offsetof(IOBJTYP, FADEFAK), offsetof(IOBJTYP, HEADINGSINCOS),
                      offsetof(IOBJTYP, KINDSTORE), offsetof(IOBJTYP, PSACOUNT), offsetof(IOBJTYP, PSBIMGNR)>(O);
}
// The walk steps along the pool's table of links, which holds every live object's PRED (the
// world's validation checks it), so an object without a running source costs the walk only
// the line of its switches.
using what_the_sources_read = brings<far_lines<offsetof(IOBJTYP, PSOURCEA)>, near_reads<ask_for_source, SOURCESTEPS>>;

}  // namespace

void DO_PSOURCES() {
    const int32_t now = WATCH[1].COUNT;
    // Nothing here links or frees an object.
    object_pool.each_by_table<what_the_sources_read>([&](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        if (O.PSOURCEA > NONE && O.PSASWITCH)
            run_source(i, O.PSOURCEA, O.PSALASTX, O.PSALASTY, O.PSACOUNT, O.PSAIMGNR, now);
        if (O.PSOURCEB > NONE && O.PSBSWITCH)
            run_source(i, O.PSOURCEB, O.PSBLASTX, O.PSBLASTY, O.PSBCOUNT, O.PSBIMGNR, now);
        if (O.PSWITCHOFFPOST) {
            PSWITCHOFF(i);
            O.PSWITCHOFFPOST = false;
        }
    });
}
