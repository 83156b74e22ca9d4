#include "render/beams.h"

#include <algorithm>
#include <cmath>

#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/timer.h"
#include "render/levelgl.h"
#include "world/world.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int32_t RAYSHAPEMASK = 31;  // the offset table repeats every 32 points

double clamp01(double V) { return V < 0 ? 0 : (V > 1 ? 1 : V); }

struct RAYWORK {
    double WX = 0, WIDTHRATE = 0;
    double COLORX[4] = {}, COLORRATE[4] = {};
    double SCATTERX = 0, SCATTERRATE = 0;
    // this segment
    double WY = 0, COLORY[4] = {}, SCATTERY = 0;
    double OFSX = 0, OFSY = 0, WIDTHXWORK = 0, WIDTHYWORK = 0;
};

double channel(const COLORTYP& C, int K) { return K == 0 ? C.R : K == 1 ? C.G : K == 2 ? C.B : C.A; }

COLORTYP to_color(const double* V, double ALPHAFAC) {
    return COLORTYP{static_cast<float>(V[0]), static_cast<float>(V[1]), static_cast<float>(V[2]),
                    static_cast<float>(V[3] * ALPHAFAC)};
}

// The sideways offsets of ray R at the far (X) and near (Y) end of segment S.
void ray_offsets(const BEAMMODELTYP& M, const RAYPARTTYP& P, int32_t R, int32_t S, double DISTXNORM, double DISTYNORM,
                 double POINTS2STEPS, double& OFSX, double& OFSY) {
    OFSX = OFSY = 0;
    switch (M.RAYTYP[R]) {
        case RAYRANDOM:
            OFSX = P.POINTS[R][S & RAYSHAPEMASK];
            OFSY = P.POINTS[R][(S + 1) & RAYSHAPEMASK];
            break;
        case RAYFRACTAL:
            if (M.VAL1[R] > 0) {
                // the 32-point shape stretched over the whole beam
                OFSX = P.POINTS[R][ROUND_INT(S * POINTS2STEPS) & RAYSHAPEMASK];
                OFSY = P.POINTS[R][ROUND_INT((S + 1) * POINTS2STEPS) & RAYSHAPEMASK];
            } else {
                OFSX = P.POINTS[R][S & RAYSHAPEMASK];
                OFSY = P.POINTS[R][(S + 1) & RAYSHAPEMASK];
            }
            break;
        case RAYSINUS: {
            // a wave running along the beam with the game clock; a ray without a period stands
            const int32_t MASK = P.TIMEMASK[R];
            const double phase = MASK > 0 ? static_cast<double>(WATCH[1].COUNT % MASK) / MASK : 0.0;
            const double TEMPTIME = (phase + P.RNDOFS[R]) * 2 * PI;
            const double TEMPLENGTH = 2 * PI * M.VAL1[R];
            OFSX = std::sin(DISTXNORM * TEMPLENGTH + TEMPTIME);
            OFSY = std::sin(DISTYNORM * TEMPLENGTH + TEMPTIME);
            break;
        }
        default: break;  // RAYSIMPLE
    }
}

}  // namespace

void build_beam(int32_t EFFECTOBJ, std::vector<TEXQUADTYP>& QUADS) {
    QUADS.clear();
    if (!in_table(EFFECTOBJ, MAXIOBJS)) return;
    const IOBJTYP& E = IOBJS[EFFECTOBJ];
    const RAYPARTTYP& P = E.eff.ray;
    if (!in_table(P.EFFECTBEAMTYP, static_cast<int64_t>(BEAMARRAY.size()))) return;
    if (!in_table(P.BEAMBULLET, MAXIOBJS)) return;
    const IOBJTYP& B = IOBJS[P.BEAMBULLET];
    if (B.TYP != MISSLE || (B.STATE & INVISIBEL) != 0) return;
    if (in_table(E.PARENT, MAXIOBJS) && IOBJS[E.PARENT].TYP == SHIP && IOBJS[E.PARENT].ship.SUPPRESSLEVEL <= E.LEVEL)
        return;
    const BEAMMODELTYP& M = BEAMARRAY[P.EFFECTBEAMTYP];
    const double DIST = B.mis.DIFFX;
    if (M.STEPSIZE <= 0 || !(DIST > 0) || !(B.mis.DIFFY > 0)) return;

    const double LENFAC = DIST / B.mis.DIFFY;
    const double STEPCOUNT = B.mis.DIFFY / M.STEPSIZE;
    const double POINTS2STEPS = 32 / STEPCOUNT;
    const bool DAMPING = !(M.FADEFRONT && B.mis.IMPACTOBJ == NONE);
    double FRONTFADEFAC = DAMPING ? 1 : 0;
    const double FRONTFADERATE = DAMPING ? 0 : 1 / (0.25 * STEPCOUNT);
    const int32_t RAYN = std::clamp(M.RAYN, 0, RAYMAXN);

    RAYWORK W[RAYMAXN];
    for (int32_t r = 0; r < RAYN; r++) {
        RAYWORK& w = W[r];
        w.WIDTHRATE = (P.WFRONT[r] - P.WBACK[r]) / STEPCOUNT;
        w.WX = P.WFRONT[r] - (1 - LENFAC) * STEPCOUNT * w.WIDTHRATE;
        for (int k = 0; k < 4; k++) {
            w.COLORRATE[k] = (channel(P.COLFRONT[r], k) - channel(P.COLBACK[r], k)) / STEPCOUNT;
            w.COLORX[k] = channel(P.COLFRONT[r], k) - w.COLORRATE[k] * STEPCOUNT * (1 - LENFAC);
        }
        w.SCATTERRATE = (M.SCATTERFRONT[r] - M.SCATTERBACK[r]) / STEPCOUNT;
        w.SCATTERX = M.SCATTERFRONT[r] - (1 - LENFAC) * STEPCOUNT * w.SCATTERRATE;
    }
    int32_t sprite[RAYMAXN];
    for (int32_t r = 0; r < RAYN; r++) {
        sprite[r] = object_sprite(P.RAY[r]);
        if (sprite[r] != NONE && SPRITELIST[sprite[r]].B <= 0) sprite[r] = NONE;
    }

    const double FADE = B.FADEFAK;
    int32_t S = 0;
    for (double DISTX = DIST; DISTX > 0; DISTX -= M.STEPSIZE, S++) {
        const double DISTY = std::max(0.0, DISTX - M.STEPSIZE);
        const double DISTXNORM = DISTX / DIST, DISTYNORM = DISTY / DIST;
        const double DAMPX = std::sin(PI * DISTXNORM), DAMPY = std::sin(PI * DISTYNORM);
        for (int32_t r = 0; r < RAYN; r++) {
            RAYWORK& w = W[r];
            w.WY = std::max(0.0, w.WX - w.WIDTHRATE);
            for (int k = 0; k < 4; k++) w.COLORY[k] = clamp01(w.COLORX[k] - w.COLORRATE[k]);
            w.SCATTERY = std::max(0.0, w.SCATTERX - w.SCATTERRATE);
            ray_offsets(M, P, r, S, DISTXNORM, DISTYNORM, POINTS2STEPS, w.OFSX, w.OFSY);
            w.OFSX *= w.SCATTERX * LENFAC;
            w.OFSY *= w.SCATTERY * LENFAC;
            if (M.REL[r]) {
                // ray 0 as computed in this step: for ray 0 itself this doubles its offsets
                w.OFSX += W[0].OFSX;
                w.OFSY += W[0].OFSY;
            }
            const bool WIDTHDAMPING = M.WIDTHDAMPFRONT[r] || M.WIDTHDAMPBACK[r];
            w.WIDTHXWORK = WIDTHDAMPING ? w.WX * LENFAC : w.WX;
            w.WIDTHYWORK = WIDTHDAMPING ? w.WY * LENFAC : w.WY;
            // toward both ends: the emitter half always, the head half only while the head is damped
            auto damp_end = [&](double NORM, double DAMP, double& OFS, double& WIDTH) {
                const bool back = NORM < 0.5;
                if (!back && !DAMPING) return;
                if (back ? M.SCATTERDAMPBACK[r] : M.SCATTERDAMPFRONT[r]) OFS *= DAMP;
                if (back ? M.WIDTHDAMPBACK[r] : M.WIDTHDAMPFRONT[r]) WIDTH *= DAMP;
            };
            damp_end(DISTXNORM, DAMPX, w.OFSX, w.WIDTHXWORK);
            damp_end(DISTYNORM, DAMPY, w.OFSY, w.WIDTHYWORK);
        }
        for (int32_t k = 0; k < RAYN; k++) {
            const int32_t r = M.RAYORDER[k];
            if (!in_table(r, RAYN) || (r == 0 && M.HIDEMAIN) || sprite[r] == NONE) continue;
            const RAYWORK& w = W[r];
            const double BW = SPRITELIST[sprite[r]].B;
            const double alpha = FRONTFADEFAC * FADE;
            TEXQUADTYP q;
            q.RAY = r;
            q.SPRITE = sprite[r];
            const COLORTYP CX = to_color(w.COLORX, alpha), CY = to_color(w.COLORY, alpha);
            q.V[0] = {w.WIDTHXWORK + w.OFSX, DISTX, (DIST - DISTX) / BW, 0, CX};
            q.V[1] = {w.OFSX - w.WIDTHXWORK, DISTX, (DIST - DISTX) / BW, 1, CX};
            q.V[2] = {w.OFSY - w.WIDTHYWORK, DISTY, (DIST - DISTY) / BW, 1, CY};
            q.V[3] = {w.WIDTHYWORK + w.OFSY, DISTY, (DIST - DISTY) / BW, 0, CY};
            QUADS.push_back(q);
        }
        for (int32_t r = 0; r < RAYN; r++) {
            RAYWORK& w = W[r];
            w.WX = std::max(0.0, w.WX - w.WIDTHRATE);
            for (int k = 0; k < 4; k++) w.COLORX[k] = clamp01(w.COLORX[k] - w.COLORRATE[k]);
            // inside the per-ray advance: the head fades in RAYN times as fast
            FRONTFADEFAC = std::min(1.0, FRONTFADEFAC + FRONTFADERATE);
            w.SCATTERX = std::max(0.0, w.SCATTERX - w.SCATTERRATE);
        }
    }
}

double chain_link_fade(int32_t DURATIONCOUNT, int32_t CUTSPRINGDUR, int32_t NOW) {
    const int64_t left = static_cast<int64_t>(DURATIONCOUNT) - NOW;
    if (CUTSPRINGDUR <= 0) return left > 0 ? 1.0 : 0.0;
    return static_cast<double>(std::clamp<int64_t>(left, 0, CUTSPRINGDUR)) / CUTSPRINGDUR;
}

void build_chain(int32_t EFFECTOBJ, std::vector<CHAINBANDTYP>& BANDS) {
    BANDS.clear();
    if (!in_table(EFFECTOBJ, MAXIOBJS)) return;
    const IOBJTYP& E = IOBJS[EFFECTOBJ];
    const int32_t sprite = object_sprite(EFFECTOBJ);
    if (sprite == NONE) return;
    const double WIDTHX = SPRITELIST[sprite].B * E.SFAKTOR;
    if (!(WIDTHX > 0)) return;
    const int32_t CODE = E.eff.chain.EFFECTCHAINCODE;
    const int32_t NOW = WATCH[1].COUNT;
    int32_t O = E.PARENT;
    for (int32_t steps = 0; steps < MAXSPRINGS && in_table(O, MAXIOBJS); steps++) {
        const int32_t s = chain_spring_on(O, CODE);
        if (s == NONE) break;
        const SPRINGTYP& SP = SPRINGS[s];
        CHAINBANDTYP b;
        b.SPRING = s;
        b.XA = SP.XA;
        b.YA = SP.YA;
        b.ANGLE = SP.ANGLE;
        b.Q.SPRITE = sprite;
        COLORTYP C = E.COLOR;
        C.A = static_cast<float>(C.A * chain_link_fade(SP.DURATIONCOUNT, SP.CUTSPRINGDUR, NOW));
        const double L = SP.CURLEN, OF = SP.DRAWOFS;
        b.Q.V[0] = {WIDTHX / 2, L - OF, (L - OF) / WIDTHX, 0, C};
        b.Q.V[1] = {-WIDTHX / 2, L - OF, (L - OF) / WIDTHX, 1, C};
        b.Q.V[2] = {-WIDTHX / 2, OF, OF / WIDTHX, 1, C};
        b.Q.V[3] = {WIDTHX / 2, OF, OF / WIDTHX, 0, C};
        BANDS.push_back(b);
        O = SP.OBJB;
    }
}

namespace {

// The quads that follow one another with one texture go to the driver in one draw, from this
// fixed buffer: nothing is made or freed per frame.  A beam's rays of different sprites take
// turns segment by segment, so their quads stay in separate draws in the order they come.
QUADBATCHTYP<512> batch;

void draw_batch() { DRAW_QUADBATCH(batch, draw_backend); }

// Quad Q into the batch, each corner through PLACE (its frame into the current matrix's).
template <class PLACE>
void add_quad(const TEXQUADTYP& Q, PLACE place) {
    const SPRITETYP& S = SPRITELIST[Q.SPRITE];
    QUADVERTEX* corner = QUADBATCH_ROOM(batch, S.ID, Q.V[3].C, draw_backend);
    for (const QUADVERTEXTYP& v : Q.V) {
        double X = v.X, Y = v.Y;
        place(X, Y);
        *corner++ = QUADVERTEX{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(sprite_s(S, v.S)),
                               static_cast<float>(sprite_t(S, v.T)), v.C};
    }
}

// Built anew each frame; kept so a frame allocates nothing once the lists have grown.
std::vector<TEXQUADTYP> beam_quads;
std::vector<CHAINBANDTYP> chain_bands;

}  // namespace

void DRAW_BEAM(int32_t EFFECTOBJ) {
    build_beam(EFFECTOBJ, beam_quads);
    if (beam_quads.empty()) return;
    const IOBJTYP& E = IOBJS[EFFECTOBJ];
    // In the beam's own frame, as its quads are: the corners go unchanged to the matrix.
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(E.Y, E.X, 0);
    draw_backend.ROTATE(E.ANGLE, 0, 0, 1);
    for (const TEXQUADTYP& q : beam_quads) add_quad(q, [](double&, double&) {});
    draw_batch();
    draw_backend.POPMATRIX();
}

void DRAW_CHAIN(int32_t EFFECTOBJ) {
    build_chain(EFFECTOBJ, chain_bands);
    // Each band from its link's frame into the current one, as its matrix would place it, so
    // the bands of a chain are one draw.
    for (const CHAINBANDTYP& b : chain_bands) {
        const double a = b.ANGLE * PI / 180, c = std::cos(a), s = std::sin(a);
        add_quad(b.Q, [&](double& X, double& Y) {
            const double x = X, y = Y;
            X = b.YA + x * c - y * s;
            Y = b.XA + x * s + y * c;
        });
    }
    draw_batch();
}
