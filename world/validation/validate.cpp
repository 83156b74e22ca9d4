// VALIDATE_WORLD: every invariant of the pools, checked in turn.  Tests call it after every
// step; a fault is reported as a line of text, never as a fatal error, so a test can show all
// of them at once.  Each check is one routine; later parts of the world add theirs to the
// sequence at the end of the file.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/myview.h"  // VIEW
#include "model/items.h"       // ITEMN
#include "model/kormain.h"     // TARGETRECOM
#include "model/play.h"
#include "world/behaviour/shipai.h"
#include "world/pools/grid.h"
#include "world/world.h"

namespace {

struct CHECKTYP {
    std::string OUT;
    std::vector<uint8_t> LIVEOBJ, LIVEPOBJ, LIVESPRING, LIVEQOBJ, LIVEBGOBJ, LIVESOBJ;

    void fault(const char* FORMAT, ...) __attribute__((format(printf, 2, 3))) {
        char line[300];
        va_list args;
        va_start(args, FORMAT);
        std::vsnprintf(line, sizeof(line), FORMAT, args);
        va_end(args);
        OUT += line;
        OUT += '\n';
    }
    bool obj_live(int32_t I) const { return in_table(I, MAXIOBJS) && LIVEOBJ[I]; }
    bool pobj_live(int32_t I) const { return in_table(I, MAXPOBJS) && LIVEPOBJ[I]; }
};

// One pool: its live list from HEAD along PRED (with NEXT naming the newer neighbour, and the
// pool's AHEAD table the same older one as PRED), its free list from FREE along NEXT up to the
// capacity (slots the pool has not threaded yet follow in index order), and its counts.  LIVE
// receives the live slots for the checks that follow.
template <class REC, int32_t CAP, bool LAZY>
void check_pool(CHECKTYP& C, const char* NAME, const free_list_pool<REC, CAP, LAZY>& P, std::vector<uint8_t>& LIVE) {
    constexpr int32_t cap = CAP;
    const REC* POOL = P.RECS;
    const int32_t HEAD = P.HEAD, FREE = P.FREE, N = P.N, MAXN = P.MAXN;
    LIVE.assign(CAP, 0);
    int32_t live = 0, newer = NOLINK;
    for (int32_t i = HEAD; i != NOLINK; newer = i, i = POOL[i].PRED) {
        if (!in_table(i, cap)) {
            C.fault("%s: the live list leads to %d, outside the pool", NAME, i);
            break;
        }
        if (LIVE[i]) {
            C.fault("%s: the live list comes back to slot %d", NAME, i);
            break;
        }
        LIVE[i] = 1;
        live++;
        if (newer != NOLINK && POOL[i].NEXT != newer)
            C.fault("%s: slot %d has NEXT %d, its newer neighbour is %d", NAME, i, POOL[i].NEXT, newer);
        if (P.AHEAD[i] != POOL[i].PRED)
            C.fault("%s: slot %d has PRED %d, the pool's table of links says %d", NAME, i, POOL[i].PRED, P.AHEAD[i]);
    }
    if (live != N) C.fault("%s: %d on the live list, the count says %d", NAME, live, N);
    if (MAXN < N) C.fault("%s: high-water mark %d below the count %d", NAME, MAXN, N);

    std::vector<uint8_t> freed(CAP, 0);
    int32_t nfree = 0;
    for (int32_t i = FREE; i != cap; i = P.next_free(i)) {
        if (!in_table(i, cap)) {
            C.fault("%s: the free list leads to %d, outside the pool", NAME, i);
            break;
        }
        if (LIVE[i]) {
            C.fault("%s: slot %d is on the live list and on the free list", NAME, i);
            break;
        }
        if (freed[i]) {
            C.fault("%s: the free list comes back to slot %d", NAME, i);
            break;
        }
        freed[i] = 1;
        nfree++;
    }
    if (live + nfree != cap) C.fault("%s: %d live and %d free slots of %d", NAME, live, nfree, cap);
}

void check_pools(CHECKTYP& C) {
    check_pool(C, "objects", object_pool, C.LIVEOBJ);
    check_pool(C, "particles", particle_pool, C.LIVEPOBJ);
    check_pool(C, "springs", spring_pool, C.LIVESPRING);
    check_pool(C, "cells", cell_pool, C.LIVEQOBJ);
    check_pool(C, "decorations", decoration_pool, C.LIVEBGOBJ);
    check_pool(C, "spawners", spawner_pool, C.LIVESOBJ);
}

// Every level list: entries of live records of that level, back links that match, the count;
// and every live record that claims a list entry is found in one.
void check_draw_lists(CHECKTYP& C) {
    std::vector<uint8_t> listedobj(MAXIOBJS, 0), listedpobj(MAXPOBJS, 0);
    for (int32_t L = 0; L < LEVELLISTMAXN; L++) {
        int32_t n = 0, prev = LEVELLISTLIMIT;
        for (int32_t E = LEVELLIST[L]; E != LEVELLISTLIMIT;) {
            const bool particle = is_particle_entry(E);
            const int32_t I = particle ? entry_particle(E) : E;
            if (particle ? !C.pobj_live(I) : !C.obj_live(I)) {
                C.fault("level %d: entry %d is no live %s", L, E, particle ? "particle" : "object");
                break;
            }
            uint8_t& seen = particle ? listedpobj[I] : listedobj[I];
            if (seen) {
                C.fault("level %d: entry %d is listed twice", L, E);
                break;
            }
            seen = 1;
            n++;
            const int32_t level = particle ? POBJS[I].LEVEL : IOBJS[I].LEVEL;
            const int32_t pred = particle ? POBJS[I].LEVELLISTPRED : IOBJS[I].LEVELLISTPRED;
            if (level != L) C.fault("level %d: entry %d has LEVEL %d", L, E, level);
            if (pred != prev) C.fault("level %d: entry %d has LEVELLISTPRED %d, expected %d", L, E, pred, prev);
            prev = E;
            E = particle ? POBJS[I].LEVELLISTNEXT : IOBJS[I].LEVELLISTNEXT;
        }
        if (n != LEVELLISTN[L]) C.fault("level %d: %d entries, LEVELLISTN says %d", L, n, LEVELLISTN[L]);
        if (LEVELLISTNMAX[L] < LEVELLISTN[L])
            C.fault("level %d: LEVELLISTNMAX %d below LEVELLISTN %d", L, LEVELLISTNMAX[L], LEVELLISTN[L]);
    }
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        const bool unlisted = O.LEVELLISTPRED == NONE;
        if (unlisted && O.LEVELLISTNEXT != NONE)
            C.fault("object %d: LEVELLISTPRED -1 but LEVELLISTNEXT %d", i, O.LEVELLISTNEXT);
        if (!unlisted && !listedobj[i]) C.fault("object %d: has draw links but is in no level list", i);
        if (unlisted && listedobj[i]) C.fault("object %d: in a level list with LEVELLISTPRED -1", i);
    }
    for (int32_t i = 0; i < MAXPOBJS; i++)
        if (C.LIVEPOBJ[i] && !listedpobj[i]) C.fault("particle %d: in no level list", i);
}

// The kind parts share storage, so each live object must be of a kind whose part the storage
// holds, or of the placeholder kind, which has none (the effect kinds are checked with the
// effect lists).
void check_kinds(CHECKTYP& C) {
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        const uint8_t T = IOBJS[i].TYP;
        if (C.LIVEOBJ[i] && T > ASTEROID && T != PLACEHOLDER) C.fault("object %d: of kind %d, which has no part", i, T);
    }
}

// A reference field: NONEVAL (and NOLINK where a list ends), or a live object.
void check_ref(CHECKTYP& C, int32_t OBJ, const char* FIELD, int32_t V) {
    if (V == NONE || V == NOLINK || V <= GUIDEUNDECIDED) return;
    if (!C.obj_live(V)) C.fault("object %d: %s names %d, which is no live object", OBJ, FIELD, V);
}

template <size_t N>
void check_refs(CHECKTYP& C, int32_t OBJ, const char* FIELD, const std::array<int32_t, N>& V) {
    for (int32_t v : V) check_ref(C, OBJ, FIELD, v);
}

// No live record names a free slot: the object references of the common part and of the
// object's own kind part, particle owners, spring ends.
void check_references(CHECKTYP& C) {
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        check_ref(C, i, "PARENT", O.PARENT);
        check_ref(C, i, "ATTACHOBJ", O.ATTACHOBJ);
        check_ref(C, i, "CREATEDBY", O.CREATEDBY);
        check_ref(C, i, "HEIROBJ", O.HEIROBJ);
        check_ref(C, i, "NEXTSTRUCTOBJ", O.NEXTSTRUCTOBJ);
        if (O.QUADRANT != NOLINK && !(in_table(O.QUADRANT, MAXQOBJS) && C.LIVEQOBJ[O.QUADRANT]))
            C.fault("object %d: QUADRANT %d is no live cell", i, O.QUADRANT);
        switch (O.TYP) {
            case SHIP:
                check_ref(C, i, "TARGETOBJ", O.ship.TARGETOBJ);
                check_ref(C, i, "AVOIDOBJ", O.ship.AVOIDOBJ);
                check_ref(C, i, "STUCKOBJ", O.ship.STUCKOBJ);
                check_ref(C, i, "GUIDINGOBJ", O.ship.GUIDINGOBJ);
                check_ref(C, i, "HEADGUN", O.ship.HEADGUN);
                check_ref(C, i, "HEADJET", O.ship.HEADJET);
                check_ref(C, i, "HEADDAMAGE", O.ship.HEADDAMAGE);
                check_refs(C, i, "SECTORFOEOBJ", O.ship.SECTORFOEOBJ);
                break;
            case STRUCT:
                check_ref(C, i, "HEADSTRUCTOBJ", O.strc.HEADSTRUCTOBJ);
                check_ref(C, i, "DRIVEOBJ", O.strc.DRIVEOBJ);
                break;
            case GUN:
                check_ref(C, i, "PREDGUN", O.gun.PREDGUN);
                check_ref(C, i, "GUNTARGET", O.gun.GUNTARGET);
                check_refs(C, i, "PIPE", O.gun.PIPE);
                check_refs(C, i, "BULLET", O.gun.BULLET);
                check_refs(C, i, "BEAM", O.gun.BEAM);
                break;
            case MISSLE:
                check_ref(C, i, "TARGET", O.mis.TARGET);
                check_ref(C, i, "SOURCEPIPE", O.mis.SOURCEPIPE);
                check_ref(C, i, "ONESHOTBEAMGUN", O.mis.ONESHOTBEAMGUN);
                break;
            case EFFECT:
                check_ref(C, i, "PREDEFFECT", O.eff.PREDEFFECT);
                if (O.eff.EFFECTTYP == EFFECTRAY) {
                    check_ref(C, i, "BEAMBULLET", O.eff.ray.BEAMBULLET);
                    check_refs(C, i, "RAY", O.eff.ray.RAY);
                }
                break;
            case ASTEROID: check_ref(C, i, "MOUNTEDGUN", O.pas.MOUNTEDGUN); break;
            case TEXPLOSION:
                check_ref(C, i, "HUB", O.expl.HUB);
                check_ref(C, i, "EXPLOSIONTARGET", O.expl.EXPLOSIONTARGET);
                break;
            default: break;
        }
    }
    for (int32_t i = 0; i < MAXPOBJS; i++) {
        if (!C.LIVEPOBJ[i]) continue;
        const POBJTYP& P = POBJS[i];
        if (P.PARENT != NONE && !C.obj_live(P.PARENT)) C.fault("particle %d: PARENT %d is no live object", i, P.PARENT);
        if (P.SOURCE != NONE && !C.obj_live(P.SOURCE)) C.fault("particle %d: SOURCE %d is no live object", i, P.SOURCE);
    }
}

// The grid: every filed object in the list of its kind of the cell GET_QXY gives for its
// reference position; every cell list holding only live objects of its kind that name the
// cell; one cell per place, found in the place index at it; and each cell linked to exactly
// the live cells around it, both ways.
void check_grid(CHECKTYP& C) {
    auto cell_live = [&](int32_t Q) { return in_table(Q, MAXQOBJS) && C.LIVEQOBJ[Q]; };
    std::map<std::pair<int32_t, int32_t>, int32_t> place;
    for (int32_t q = 0; q < MAXQOBJS; q++) {
        if (!C.LIVEQOBJ[q]) continue;
        auto [at, fresh] = place.try_emplace({QOBJS[q].X, QOBJS[q].Y}, q);
        if (!fresh) C.fault("cell %d: cell %d has the same place (%d, %d)", q, at->second, QOBJS[q].X, QOBJS[q].Y);
    }
    for (const std::string& fault : cell_place_faults(C.LIVEQOBJ)) C.fault("%s", fault.c_str());

    std::vector<uint8_t> infound(MAXIOBJS, 0);
    for (int32_t q = 0; q < MAXQOBJS; q++) {
        if (!C.LIVEQOBJ[q]) continue;
        for (uint8_t kind : {SHIP, MISSLE, ASTEROID}) {
            for (int32_t i = *grid_list(QOBJS[q], kind); i != NOLINK; i = IOBJS[i].SAMEOBJNEXT) {
                if (!C.obj_live(i)) {
                    C.fault("cell %d: its list of kind %d names %d, which is no live object", q, kind, i);
                    break;
                }
                if (infound[i]) {
                    C.fault("cell %d: object %d is in a cell list twice", q, i);
                    break;
                }
                infound[i] = 1;
                if (IOBJS[i].TYP != kind)
                    C.fault("cell %d: object %d of kind %d in the list of kind %d", q, i, IOBJS[i].TYP, kind);
                if (IOBJS[i].QUADRANT != q)
                    C.fault("cell %d: object %d in its list has QUADRANT %d", q, i, IOBJS[i].QUADRANT);
            }
        }
        // Neighbour links: slot k of a cell at (X, Y) is the live cell at (X, Y) + offset k.
        static constexpr int32_t DX[QNEIGHBORN] = {0, -1, -1, -1, 0, 1, 1, 1};
        static constexpr int32_t DY[QNEIGHBORN] = {1, 1, 0, -1, -1, -1, 0, 1};
        for (int32_t k = 0; k < QNEIGHBORN; k++) {
            const int32_t B = QOBJS[q].QNEIGHBOR[k];
            const auto there = place.find(
                {static_cast<int32_t>(int64_t{QOBJS[q].X} + DX[k]), static_cast<int32_t>(int64_t{QOBJS[q].Y} + DY[k])});
            const int32_t expected = there == place.end() ? NOLINK : there->second;
            if (B != NOLINK && !cell_live(B)) {
                C.fault("cell %d: neighbour %d names %d, which is no live cell", q, k, B);
                continue;
            }
            if (B != expected) C.fault("cell %d: neighbour %d is %d, the cell at that place is %d", q, k, B, expected);
            if (B != NOLINK && QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN] != q)
                C.fault("cell %d: neighbour %d is %d, whose neighbour %d is %d", q, k, B, (k + 4) % QNEIGHBORN,
                        QOBJS[B].QNEIGHBOR[(k + 4) % QNEIGHBORN]);
        }
    }

    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || IOBJS[i].QUADRANT == NOLINK) continue;
        const IOBJTYP& O = IOBJS[i];
        if (!cell_live(O.QUADRANT)) continue;  // reported with the references
        if (grid_list(QOBJS[O.QUADRANT], O.TYP) == nullptr) {
            C.fault("object %d: of kind %d, which is never filed, but QUADRANT %d", i, O.TYP, O.QUADRANT);
            continue;
        }
        if (!infound[i]) C.fault("object %d: QUADRANT %d, but it is in no list of that cell", i, O.QUADRANT);
        double X, Y;
        grid_reference_xy(i, X, Y);
        int32_t QX, QY;
        GET_QXY(X, Y, QX, QY);
        if (QX != QOBJS[O.QUADRANT].X || QY != QOBJS[O.QUADRANT].Y)
            C.fault("object %d: at (%g, %g) belongs in cell (%d, %d), filed in cell %d at (%d, %d)", i, X, Y, QX, QY,
                    O.QUADRANT, QOBJS[O.QUADRANT].X, QOBJS[O.QUADRANT].Y);
    }
}

// One particle chain from its newest particle FIRST along NEXTLINK: live particles, each linked
// back to the one before (the newest to BACK: -(owner), or NOLINK for a trail whose owner
// died).  A particle of two chains or a loop fails the back link.  WHO names the chain.
void check_chain(CHECKTYP& C, const char* WHO, int32_t FIRST, int32_t BACK, std::vector<uint8_t>& INCHAIN) {
    int32_t back = BACK, n = 0;
    for (int32_t p = FIRST; p != NOLINK; back = p, p = POBJS[p].NEXTLINK) {
        if (!C.pobj_live(p)) {
            C.fault("%s: its particle chain names %d, which is no live particle", WHO, p);
            return;
        }
        if (POBJS[p].PREDLINK != back) {
            C.fault("%s: particle %d of its chain has PREDLINK %d, expected %d", WHO, p, POBJS[p].PREDLINK, back);
            return;
        }
        INCHAIN[p] = 1;
        if (++n > MAXPOBJS) {
            C.fault("%s: its particle chain does not end", WHO);
            return;
        }
    }
}

// Particle chains and the particle models' counts.  Every object's chain is sound; a trail that
// outlived its owner starts at a particle with PREDLINK NOLINK and is sound as well; every other
// linked particle belongs to one of these chains.  Each model counts its live particles, and
// nothing counts a particle without a model.
void check_particles(CHECKTYP& C) {
    std::vector<uint8_t> inchain(MAXPOBJS, 0);
    char who[40];
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || IOBJS[i].PARTICLES == NOLINK) continue;
        std::snprintf(who, sizeof(who), "object %d", i);
        check_chain(C, who, IOBJS[i].PARTICLES, -i, inchain);
    }
    for (int32_t p = 0; p < MAXPOBJS; p++) {
        if (!C.LIVEPOBJ[p] || inchain[p] || POBJS[p].PREDLINK != NOLINK || POBJS[p].NEXTLINK == NOLINK) continue;
        std::snprintf(who, sizeof(who), "trail from particle %d", p);
        check_chain(C, who, p, NOLINK, inchain);
    }
    const int64_t models = static_cast<int64_t>(PARTICLEARRAY.size());
    std::vector<int32_t> counted(PARTICLEARRAY.size(), 0);
    for (int32_t p = 0; p < MAXPOBJS; p++) {
        if (!C.LIVEPOBJ[p]) continue;
        const POBJTYP& P = POBJS[p];
        if (!inchain[p] && (P.PREDLINK != NOLINK || P.NEXTLINK != NOLINK))
            C.fault("particle %d: linked (PREDLINK %d, NEXTLINK %d) but in no chain", p, P.PREDLINK, P.NEXTLINK);
        if (in_table(P.PSOURCE, models))
            counted[P.PSOURCE]++;
        else if (P.PSOURCE != NONE)
            C.fault("particle %d: PSOURCE %d is no particle model", p, P.PSOURCE);
    }
    for (int64_t d = 0; d < models; d++) {
        const PARTICLEMODELTYP& D = PARTICLEARRAY[d];
        if (D.STATN != counted[d])
            C.fault("particle model %lld: %d live particles, STATN says %d", static_cast<long long>(d), counted[d],
                    D.STATN);
        if (D.STATMAXN < D.STATN)
            C.fault("particle model %lld: STATMAXN %d below STATN %d", static_cast<long long>(d), D.STATMAXN, D.STATN);
    }
}

// A ship's effect lists: its engine flames (HEADJET) and its damage smoke (HEADDAMAGE), each
// from the newest along PREDEFFECT through live effects to its end, the flames all of kind
// flame; and every effect of a known kind.
void check_effect_lists(CHECKTYP& C) {
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP == EFFECT && O.eff.EFFECTTYP > EFFECTCHAIN)
            C.fault("effect %d: EFFECTTYP %d is no effect kind", i, O.eff.EFFECTTYP);
        if (O.TYP != SHIP) continue;
        for (const bool flames : {true, false}) {
            const char* list = flames ? "HEADJET" : "HEADDAMAGE";
            int32_t n = 0;
            for (int32_t e = flames ? O.ship.HEADJET : O.ship.HEADDAMAGE; e != NOLINK; e = IOBJS[e].eff.PREDEFFECT) {
                if (!C.obj_live(e) || IOBJS[e].TYP != EFFECT) {
                    C.fault("ship %d: its %s list leads to %d, which is no live effect", i, list, e);
                    break;
                }
                if (flames && IOBJS[e].eff.EFFECTTYP != EFFECTFLAME)
                    C.fault("ship %d: effect %d of its HEADJET list is no flame", i, e);
                if (++n > IOBJN) {
                    C.fault("ship %d: its %s list comes back on itself", i, list);
                    break;
                }
            }
        }
    }
}

// Target and attachment references: -1 or a live object other than the object itself.  The
// fields the reference check reads for free slots are checked here only for what it lets pass
// (NOLINK and -2 or below mean nothing in them); the alternative targets, an explosion's target
// and the player's recommended target are checked whole.  A chain of carriers must end.
void check_targets_and_attachments(CHECKTYP& C) {
    auto ref = [&](int32_t OBJ, const char* FIELD, int32_t V, bool FREESLOTSCHECKED) {
        if (V == NONE) return;
        if (FREESLOTSCHECKED ? (V == NOLINK || V <= -2) : !C.obj_live(V))
            C.fault("object %d: %s names %d, which is neither -1 nor a live object", OBJ, FIELD, V);
        else if (V == OBJ)
            C.fault("object %d: %s names the object itself", OBJ, FIELD);
    };
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        ref(i, "ATTACHOBJ", O.ATTACHOBJ, true);
        switch (O.TYP) {
            case SHIP:
                ref(i, "TARGETOBJ", O.ship.TARGETOBJ, true);
                for (int32_t T : O.ship.SECTORFOEOBJ) ref(i, "SECTORFOEOBJ", T, true);
                for (int32_t T : O.ship.ALTTARGETOBJ) ref(i, "ALTTARGETOBJ", T, false);
                break;
            case GUN: ref(i, "GUNTARGET", O.gun.GUNTARGET, true); break;
            case MISSLE: ref(i, "TARGET", O.mis.TARGET, true); break;
            case TEXPLOSION: ref(i, "EXPLOSIONTARGET", O.expl.EXPLOSIONTARGET, false); break;
            default: break;
        }
    }
    if (PLAY.TARGETRECOM != NONE && !C.obj_live(PLAY.TARGETRECOM))
        C.fault("TARGETRECOM names %d, which is neither -1 nor a live object", PLAY.TARGETRECOM);

    // Carrier chains, each object visited once: 1 on the chain being walked, 2 known to end.
    std::vector<uint8_t> mark(MAXIOBJS, 0);
    std::vector<int32_t> path;
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || mark[i]) continue;
        path.clear();
        int32_t at = i;
        while (C.obj_live(at) && mark[at] == 0) {
            mark[at] = 1;
            path.push_back(at);
            at = IOBJS[at].ATTACHOBJ;
        }
        if (C.obj_live(at) && mark[at] == 1 && IOBJS[at].ATTACHOBJ != at)
            C.fault("object %d: its chain of carriers comes back to it", at);
        for (int32_t p : path) mark[p] = 2;
    }
}

// Springs and chain-spring lists.  Each end of a spring is a live object or a fixed point (-1),
// and a fixed point is fixed; a chain's spring hangs on an object.  Each object's chain-spring
// list runs through live springs whose end A is that object and ends with its end marker.
void check_springs(CHECKTYP& C) {
    auto spring_live = [&](int32_t S) { return in_table(S, MAXSPRINGS) && C.LIVESPRING[S]; };
    for (int32_t i = 0; i < MAXSPRINGS; i++) {
        if (!C.LIVESPRING[i]) continue;
        const SPRINGTYP& S = SPRINGS[i];
        if (S.OBJA != NONE && !C.obj_live(S.OBJA)) C.fault("spring %d: OBJA %d is no live object", i, S.OBJA);
        if (S.OBJB != NONE && !C.obj_live(S.OBJB)) C.fault("spring %d: OBJB %d is no live object", i, S.OBJB);
        if (S.OBJA == NONE && !S.FIXA) C.fault("spring %d: end A is a fixed point but FIXA is not set", i);
        if (S.OBJB == NONE && !S.FIXB) C.fault("spring %d: end B is a fixed point but FIXB is not set", i);
        if (S.CHAINCODE != NONE && S.OBJA == NONE)
            C.fault("spring %d: of chain %d, but its end A is a fixed point", i, S.CHAINCODE);
    }
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || IOBJS[i].CHAINSPRING == NONE) continue;
        if (!spring_live(IOBJS[i].CHAINSPRING)) {
            C.fault("object %d: CHAINSPRING %d is no live spring", i, IOBJS[i].CHAINSPRING);
            continue;
        }
        int32_t n = 0;
        for (int32_t s = IOBJS[i].CHAINSPRING; s != chain_list_end(i); s = SPRINGS[s].CHAINCHAIN) {
            if (!spring_live(s)) {
                C.fault("object %d: its chain-spring list ends in %d, not in its end marker %d", i, s,
                        chain_list_end(i));
                break;
            }
            if (SPRINGS[s].OBJA != i) {
                C.fault("object %d: spring %d of its chain-spring list has OBJA %d", i, s, SPRINGS[s].OBJA);
                break;
            }
            if (++n > MAXSPRINGS) {
                C.fault("object %d: its chain-spring list does not end", i);
                break;
            }
        }
    }
}

// Gun lists: each ship's list from HEADGUN along PREDGUN holds live guns of that ship, each
// once, and every live gun whose parent is a ship is in that ship's list.  A gun's pipes are
// pipe effects fastened to it.
void check_gun_lists(CHECKTYP& C) {
    std::vector<int32_t> listedby(MAXIOBJS, NONE);
    for (int32_t s = 0; s < MAXIOBJS; s++) {
        if (!C.LIVEOBJ[s] || IOBJS[s].TYP != SHIP) continue;
        for (int32_t g = IOBJS[s].ship.HEADGUN; g != NOLINK; g = IOBJS[g].gun.PREDGUN) {
            if (!C.obj_live(g) || IOBJS[g].TYP != GUN) {
                C.fault("ship %d: its gun list names %d, which is no live gun", s, g);
                break;
            }
            if (listedby[g] != NONE) {
                C.fault("ship %d: gun %d is in its gun list twice or also in ship %d's", s, g, listedby[g]);
                break;
            }
            listedby[g] = s;
            if (IOBJS[g].PARENT != s) C.fault("ship %d: gun %d in its gun list has PARENT %d", s, g, IOBJS[g].PARENT);
        }
    }
    for (int32_t g = 0; g < MAXIOBJS; g++) {
        if (!C.LIVEOBJ[g] || IOBJS[g].TYP != GUN) continue;
        const int32_t p = IOBJS[g].PARENT;
        if (C.obj_live(p) && IOBJS[p].TYP == SHIP && listedby[g] != p)
            C.fault("gun %d: its parent is ship %d, but it is not in that ship's gun list", g, p);
        for (int32_t k = 0; k < PIPEMAXN; k++) {
            const int32_t pipe = IOBJS[g].gun.PIPE[k];
            if (!C.obj_live(pipe)) continue;  // a dead reference is reported with the references
            const IOBJTYP& P = IOBJS[pipe];
            if (P.TYP != EFFECT || P.eff.EFFECTTYP != EFFECTPIPE || P.ATTACHOBJ != g)
                C.fault("gun %d: pipe %d is no pipe effect fastened to it", g, pipe);
        }
    }
}

// Passives and explosions of the factories (raw objects of these kinds name no model): each
// names a model that exists; an explosion's phase lies within its length, which is at least one
// step (or the update pass would never end it).
void check_passives_and_explosions(CHECKTYP& C) {
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP == ASTEROID && O.pas.PASSIVETYPUS != NONE &&
            !in_table(O.pas.PASSIVETYPUS, static_cast<int64_t>(PASSIVEARRAY.size())))
            C.fault("passive %d: PASSIVETYPUS %d is no passive model", i, O.pas.PASSIVETYPUS);
        if (O.TYP != TEXPLOSION || O.expl.EXPLOSIONTYP == NONE) continue;
        const EXPLOSIONPARTTYP& E = O.expl;
        if (!in_table(E.EXPLOSIONTYP, static_cast<int64_t>(EXPLOSIONARRAY.size())))
            C.fault("explosion %d: EXPLOSIONTYP %d is no explosion model", i, E.EXPLOSIONTYP);
        if (E.EXPLOSIONFULL < 1 || E.EXPLOSIONPHASE < 0 || E.EXPLOSIONPHASE > E.EXPLOSIONFULL)
            C.fault("explosion %d: phase %d of length %d", i, E.EXPLOSIONPHASE, E.EXPLOSIONFULL);
    }
}

// Decorations and spawners: the decoration list from its head runs in ascending level; each
// decoration names -1 or a live spawner, and each spawner counts exactly its live decorations
// and names a spawn model.
void check_decorations(CHECKTYP& C) {
    auto spawner_live = [&](int32_t S) { return in_table(S, MAXSOBJS) && C.LIVESOBJ[S]; };
    std::vector<int32_t> counted(MAXSOBJS, 0);
    int32_t level = 0, n = 0;
    for (int32_t i = BGOBJHEAD; i != NOLINK; i = BGOBJS[i].PRED) {
        if (!in_table(i, MAXBGOBJS) || !C.LIVEBGOBJ[i] || ++n > BGOBJN) break;  // reported with the pools
        const BGOBJTYP& B = BGOBJS[i];
        if (n > 1 && B.LEVEL < level)
            C.fault("decorations: slot %d at level %d comes after level %d", i, B.LEVEL, level);
        level = B.LEVEL;
        if (spawner_live(B.SPAWNER))
            counted[B.SPAWNER]++;
        else if (B.SPAWNER != NONE)
            C.fault("decoration %d: SPAWNER %d is no live spawner", i, B.SPAWNER);
    }
    for (int32_t s = 0; s < MAXSOBJS; s++) {
        if (!C.LIVESOBJ[s]) continue;
        if (SOBJS[s].BGN != counted[s])
            C.fault("spawner %d: %d live decorations, BGN says %d", s, counted[s], SOBJS[s].BGN);
        if (!in_table(SOBJS[s].TYP, static_cast<int64_t>(SPAWNARRAY.size())))
            C.fault("spawner %d: TYP %d is no spawn model", s, SOBJS[s].TYP);
    }
}

// Structures: each live structure object's member list holds live objects (no structure
// among them) that carry its code and name it as their carrier, as many as STRUCTOBJN says, and
// its driver is one of them; one structure per code; every object with a structure code is on
// its structure's list, and every other object's code is -(its index).  A dissolved structure
// (code NOLINK) is dying and holds no member.
void check_structures(CHECKTYP& C) {
    std::vector<uint8_t> listed(MAXIOBJS, 0);
    std::map<int32_t, int32_t> bycode;
    for (int32_t s = 0; s < MAXIOBJS; s++) {
        if (!C.LIVEOBJ[s] || IOBJS[s].TYP != STRUCT) continue;
        const IOBJTYP& S = IOBJS[s];
        if (S.ATTACHCODE == NOLINK) {
            if (!(S.STATE & KILL)) C.fault("structure %d: dissolved (code %d) but not dying", s, NOLINK);
            if (S.strc.HEADSTRUCTOBJ != NOLINK || S.strc.STRUCTOBJN != 0)
                C.fault("structure %d: dissolved but still lists members (head %d, %d members)", s,
                        S.strc.HEADSTRUCTOBJ, S.strc.STRUCTOBJN);
            continue;
        }
        if (S.ATTACHCODE < 0) {
            if (S.strc.HEADSTRUCTOBJ != NOLINK) C.fault("structure %d: code %d is no structure code", s, S.ATTACHCODE);
            continue;
        }
        auto [at, fresh] = bycode.try_emplace(S.ATTACHCODE, s);
        if (!fresh) C.fault("structure %d: structure %d has the same code %d", s, at->second, S.ATTACHCODE);
        int32_t n = 0;
        bool driver = S.strc.DRIVEOBJ == NONE;
        for (int32_t W = S.strc.HEADSTRUCTOBJ; W != NOLINK; W = IOBJS[W].NEXTSTRUCTOBJ) {
            if (!C.obj_live(W)) {
                C.fault("structure %d: its member list names %d, which is no live object", s, W);
                break;
            }
            if (listed[W]) {
                C.fault("structure %d: member %d is listed twice", s, W);
                break;
            }
            listed[W] = 1;
            n++;
            const IOBJTYP& M = IOBJS[W];
            if (M.TYP == STRUCT) C.fault("structure %d: member %d is a structure itself", s, W);
            if (M.ATTACHOBJ != s) C.fault("structure %d: member %d has ATTACHOBJ %d", s, W, M.ATTACHOBJ);
            if (M.ATTACHCODE != S.ATTACHCODE)
                C.fault("structure %d: member %d has code %d, the structure %d", s, W, M.ATTACHCODE, S.ATTACHCODE);
            if (W == S.strc.DRIVEOBJ) driver = true;
        }
        if (n != S.strc.STRUCTOBJN)
            C.fault("structure %d: %d members listed, STRUCTOBJN says %d", s, n, S.strc.STRUCTOBJN);
        if (!driver) C.fault("structure %d: its driver %d is no member", s, S.strc.DRIVEOBJ);
    }
    // Slot 0 is skipped: its "no structure" code -0 reads as the first structure code.
    for (int32_t i = 1; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || IOBJS[i].TYP == STRUCT) continue;
        const int32_t CODE = IOBJS[i].ATTACHCODE;
        if (CODE >= 0 && !listed[i])
            C.fault("object %d: structure code %d, but on no structure's member list", i, CODE);
        if (CODE < 0 && CODE != -i) C.fault("object %d: in no structure with code %d, not %d", i, CODE, -i);
    }
}

// The warp field, once it is set up: a centre that is a place, a computed radius no smaller
// than the plain one, a current radius that is a number, and the closing entry of both tables
// repeating the first.
void check_warpfield(CHECKTYP& C) {
    if (!PLAY.WARPFIELDINIT) return;
    if (!std::isfinite(PLAY.WARPFIELDX) || !std::isfinite(PLAY.WARPFIELDY) || !std::isfinite(PLAY.NEXTWARPFIELDX) ||
        !std::isfinite(PLAY.NEXTWARPFIELDY))
        C.fault("warp field: centre (%g, %g), next (%g, %g)", PLAY.WARPFIELDX, PLAY.WARPFIELDY, PLAY.NEXTWARPFIELDX,
                PLAY.NEXTWARPFIELDY);
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        if (!(PLAY.WARPFIELDDIST[i] >= WARPDIST) || !std::isfinite(PLAY.WARPFIELDDIST[i])) {
            C.fault("warp field: computed radius %g in cell %d", PLAY.WARPFIELDDIST[i], i);
            break;
        }
    }
    for (int32_t i = 0; i < WARPFIELDN; i++) {
        if (!std::isfinite(PLAY.WARPFIELDLASTDIST[i])) {
            C.fault("warp field: current radius %g in cell %d", PLAY.WARPFIELDLASTDIST[i], i);
            break;
        }
    }
    if (PLAY.WARPFIELDDIST[WARPFIELDN] != PLAY.WARPFIELDDIST[0])
        C.fault("warp field: computed radius closes with %g, not %g", PLAY.WARPFIELDDIST[WARPFIELDN],
                PLAY.WARPFIELDDIST[0]);
    if (PLAY.WARPFIELDLASTDIST[WARPFIELDN] != PLAY.WARPFIELDLASTDIST[0])
        C.fault("warp field: current radius closes with %g, not %g", PLAY.WARPFIELDLASTDIST[WARPFIELDN],
                PLAY.WARPFIELDLASTDIST[0]);
}

// Ship courses: a ship is on no course (-1), waiting to re-join one (-2), or on a course of the
// mission at one of its points.
void check_ship_courses(CHECKTYP& C) {
    const int32_t courses = MISSION.COURSEN < COURSEMAXN ? MISSION.COURSEN : COURSEMAXN;
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i] || IOBJS[i].TYP != SHIP) continue;
        const SHIPPARTTYP& SH = IOBJS[i].ship;
        if (SH.COURSE == NONE || SH.COURSE == COURSEREJOIN) continue;
        if (!in_table(SH.COURSE, courses)) {
            C.fault("ship %d: COURSE %d is no course of the mission", i, SH.COURSE);
            continue;
        }
        const int32_t points = MISSION.COURSES[SH.COURSE].PTN;
        if (points > 0 && !in_table(SH.NAVPT, points < COURSEPTSMAXN ? points : COURSEPTSMAXN))
            C.fault("ship %d: NAVPT %d is no point of its course %d", i, SH.NAVPT, SH.COURSE);
    }
}

// The player's equipment: each gun it records is -1 or a live gun of the player's ship.
void check_equipment(CHECKTYP& C) {
    auto gun = [&](const char* WHAT, int32_t G) {
        if (G == NONE) return;
        if (!C.obj_live(G) || IOBJS[G].TYP != GUN)
            C.fault("%s names %d, which is neither -1 nor a live gun", WHAT, G);
        else if (IOBJS[G].PARENT != player_ship())
            C.fault("%s names gun %d of object %d, not of the player's ship %d", WHAT, G, IOBJS[G].PARENT,
                    player_ship());
    };
    for (int32_t g : PLAY.PLAYERWEAPONOBJS) gun("PLAYERWEAPONOBJS", g);
    gun("PLAYERSPECIALOBJ", PLAY.PLAYERSPECIALOBJ);
    gun("PLAYERTURRETOBJ", PLAY.PLAYERTURRETOBJ);
}

// What the collision pass keeps: draw levels a ship is raised to, the creator rule, a stuck
// ship's structure, and the items a passive carries.
void check_collisions(CHECKTYP& C) {
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        if (!C.LIVEOBJ[i]) continue;
        const IOBJTYP& O = IOBJS[i];
        if (O.CREATORCOLLISION < NONE || O.CREATORCOLLISION > 1)
            C.fault("object %d: CREATORCOLLISION %d", i, O.CREATORCOLLISION);
        if (O.TYP == SHIP) {
            if (O.ship.SUPPRESSLEVEL < 0 || O.ship.SUPPRESSLEVEL > LEVELLISTMAXN)
                C.fault("ship %d: SUPPRESSLEVEL %d", i, O.ship.SUPPRESSLEVEL);
            if (O.ship.STUCKING && O.ship.STUCKOBJ == NONE) C.fault("ship %d: stuck against nothing", i);
        } else if (O.TYP == ASTEROID) {
            for (int32_t it : O.pas.ITEMINDEX)
                if (it != NONE && !in_table(it, ITEMN)) C.fault("passive %d: carries item %d of %d", i, it, ITEMN);
        }
    }
}

}  // namespace

std::string VALIDATE_WORLD() {
    CHECKTYP C;
    // The pool walk comes first: the checks after it rely on its live marks.
    check_pools(C);
    check_draw_lists(C);
    check_kinds(C);
    check_references(C);
    check_grid(C);
    check_particles(C);
    check_effect_lists(C);
    check_targets_and_attachments(C);
    check_springs(C);
    check_gun_lists(C);
    check_passives_and_explosions(C);
    check_decorations(C);
    check_structures(C);
    check_warpfield(C);
    check_ship_courses(C);
    check_equipment(C);
    check_collisions(C);
    return C.OUT;
}
