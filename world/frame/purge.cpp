// The purge of dead objects.  Whatever dies during a frame only gets KILL; here, once per
// frame, the dead leave in a fixed order of passes, each of which keeps every index that a
// survivor holds valid for the passes after it:
//   1. death spreads from owners to what they own (gun wrecks are left behind),
//   2. particles of the dead are let go or freed,
//   3. springs with a dead end are freed and their chains cut; dangling chains run out,
//   4. survivors drop their references to the dead,
//   5. the dead leave: gun lists, trails, chains, structures, voices, counters, slots.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "model/kormain.h"  // TARGETRECOM
#include "model/kormission.h"
#include "model/play.h"
#include "world/behaviour/ships.h"
#include "world/effects/effects.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/motion/structs.h"
#include "world/player/equipment.h"
#include "world/pools/grid.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

namespace {

// The objects that leave in this purge, newest first: dying once death has spread.  Links and
// chain effects the spring and reference passes mark wait for the next purge, which first lets
// go of what refers to them.  The last walk of the spread, which marks nothing, lists them, so
// the dead leave from the list instead of another walk of the whole pool.
int32_t LEAVINGLIST[MAXIOBJS];
int32_t LEAVINGN = 0;

// What the purge knows of each slot's KILL, so that a reference is tested in this small table
// instead of in the record it names: 0 not known (the record is read), else KNOWNALIVE or
// KNOWNDYING.  The spread's walks learn every live object, and wherever the purge marks or
// clears KILL it learns that object again; KILL_WEAPON, which marks objects anywhere, makes it
// forget all.  New objects take free slots, which it never knows, and it forgets all at the
// start of every purge, since objects die between purges.
constexpr uint8_t KNOWNALIVE = 1, KNOWNDYING = 2;
uint8_t KNOWN[MAXIOBJS];

void learn(int32_t I) { KNOWN[I] = (IOBJS[I].STATE & KILL) ? KNOWNDYING : KNOWNALIVE; }

void forget_all() { std::fill(std::begin(KNOWN), std::end(KNOWN), uint8_t{0}); }

bool dying(int32_t I) {
    if (!in_table(I, MAXIOBJS)) return false;
    const uint8_t K = KNOWN[I];
    return K != 0 ? K == KNOWNDYING : (IOBJS[I].STATE & KILL) != 0;
}

// Debug builds check after every pass that what the table knows is so.
[[maybe_unused]] bool known_is_so() {
    for (int32_t i = 0; i < MAXIOBJS; i++)
        if (KNOWN[i] != 0 && (KNOWN[i] == KNOWNDYING) != ((IOBJS[i].STATE & KILL) != 0)) return false;
    return true;
}

bool chained_passive(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].TYP == ASTEROID && IOBJS[I].pas.CHAINED; }

// Frees spring S; a harpoon at its end forgets it, so no projectile keeps a freed spring.
void free_spring(int32_t S) {
    const int32_t B = SPRINGS[S].OBJB;
    FREE_SPRING(S);
    if (in_table(B, MAXIOBJS) && IOBJS[B].TYP == MISSLE && IOBJS[B].mis.HARPOONSPRING == S)
        IOBJS[B].mis.HARPOONSPRING = NONE;
}

// A chain link whose chain is gone: an ordinary solid passive if the chain says so, else dead.
void release_link(int32_t B) {
    IOBJTYP& L = IOBJS[B];
    L.pas.CHAINED = false;
    if (L.pas.CHAINPOSTPERM)
        MAKE_SOLID(B, NONE);
    else
        L.STATE |= KILL;
    learn(B);
}

// The timed cut of a chain spring S whose link has lost its own chain: armed on first sight,
// it frees and cuts S once the game clock reaches the arming time.  True when it fired.
bool timed_cut(int32_t S) {
    SPRINGTYP& P = SPRINGS[S];
    const int32_t now = WATCH[1].COUNT;
    if (P.DURATIONCOUNT == NOLINK) P.DURATIONCOUNT = time_add(now, P.CUTSPRINGDUR);
    if (now < P.DURATIONCOUNT) return false;
    free_spring(S);
    CHAIN_CUTSPRING(S);
    return true;
}

// A new chain effect anchored on B for the chain of spring S: the rest of the chain lives on
// from there.  Returns the effect, -1 when none was made.
int32_t anchor_chain_effect(int32_t B, int32_t S) {
    const int32_t E = GET_EFFECT({.EFFTYP = EFFECTCHAIN, .PAROBJ = B, .TYP = SPRINGS[S].EFFECTTYP});
    if (!in_table(E, MAXIOBJS)) return NONE;
    EFFECTPARTTYP& F = IOBJS[E].eff;
    F.EFFECTPHASE = NOLINK;
    F.chain.EFFECTCHAINCODE = SPRINGS[S].CHAINCODE;
    F.chain.CHAINDURATIONCOUNT = NOLINK;
    F.chain.RETRACTSTEP = 0;
    return E;
}

// ---- pass 1: death spreads to owned objects ----

// A gun shot off its ship leaves the passive its model names, moving as the gun did.
void leave_post_passive(int32_t GUNOBJ) {
    const IOBJTYP& G = IOBJS[GUNOBJ];
    const int32_t SHIPOBJ = G.PARENT;
    const int32_t GTYP = G.gun.GTYP;
    if (!in_table(GTYP, static_cast<int64_t>(WEAPONARRAY.size()))) return;
    const int32_t POST = WEAPONARRAY[GTYP].POSTPASSIVE;
    if (POST == NONE) return;
    const int32_t P = GET_ASTEROID(
        {.TYPUS = POST, .X = ROUND_INT(G.X), .Y = ROUND_INT(G.Y), .ANG = ROUND_INT(G.ANGLE), .LEV = G.LEVEL});
    if (!in_table(P, MAXIOBJS)) return;
    IOBJTYP& W = IOBJS[P];
    const IOBJTYP& S = IOBJS[SHIPOBJ];
    W.RX = G.RX;
    W.RY = G.RY;
    W.VANGLE = G.VANGLE;
    W.FRIENDORFOE = S.FRIENDORFOE;
    W.SIGHTED = S.SIGHTED;
    W.FOVOBJ = false;
    // It slides off the ship's wreck before it collides with it.
    if (is_alive(S.HEIROBJ)) {
        W.CREATEDBY = S.HEIROBJ;
        W.CREATORCOLLISION = 0;
    }
}

// One walk, newest first; true when it marked anything.  A child newer than its parent (a
// gun's pipes) is passed before the parent dies, so the walk is repeated until nothing more
// dies: otherwise the child would outlive this purge naming a freed parent.  Each walk learns
// every object it passes.
bool spread_death_walk() {
    bool marked = false;
    LEAVINGN = 0;
    object_pool.each([&](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        if (O.STATE & KILL) {
            LEAVINGLIST[LEAVINGN++] = i;
        } else if (dying(O.PARENT)) {
            LEAVINGLIST[LEAVINGN++] = i;
            O.STATE |= KILL;
            marked = true;
            if (O.TYP == GUN && IOBJS[O.PARENT].TYP == SHIP) leave_post_passive(i);
        }
        learn(i);
        if ((O.STATE & KILL) && O.TYP == ASTEROID && is_alive(O.pas.MOUNTEDGUN)) {
            KILL_WEAPON(O.pas.MOUNTEDGUN);
            forget_all();  // it may mark objects the walk has passed
            if (dying(O.pas.MOUNTEDGUN)) marked = true;
        }
    });
    return marked;
}

void spread_death() {
    while (spread_death_walk()) {
    }
}

// ---- pass 2: particles ----

void release_particles() {
    particle_pool.each([&](int32_t p) {
        POBJTYP& P = POBJS[p];
        if (dying(P.PARENT)) {
            // A light cone has nothing to light any more; smoke and sparks drift on.
            if (P.ANGLEA != NONE) {
                FREE_POBJ(p);
                return;
            }
            UNPARENT_POBJ(p);
        }
        if (dying(P.SOURCE)) P.SOURCE = NONE;
    });
}

// ---- pass 3: springs ----

void purge_springs() {
    const int32_t now = WATCH[1].COUNT;
    for (int32_t s = SPRINGHEAD; s != NOLINK; s = SPRINGS[s].PRED) {
        const int32_t A = SPRINGS[s].OBJA, B = SPRINGS[s].OBJB, CODE = SPRINGS[s].CHAINCODE;
        const bool inchain = SPRINGS[s].CHAINCHAIN != NONE;
        if (dying(A) || dying(B)) {
            free_spring(s);
            if (inchain && is_alive(A) && IOBJS[A].CHAINSPRING != NONE) CHAIN_CUTSPRING(s);
            if (in_table(B, MAXIOBJS) && IOBJS[B].TYP == ASTEROID && CODE != NONE &&
                IOBJS[B].pas.SOURCECHAINCODE == CODE)
                IOBJS[B].pas.SOURCECHAINCODE = NONE;
        } else if (inchain && chained_passive(B) && IOBJS[B].CHAINSPRING == NONE) {
            // The last link of a chain whose end is gone runs out and lets go.
            if (timed_cut(s)) release_link(B);
        } else if (!inchain && now >= SPRINGS[s].DURATIONCOUNT) {
            free_spring(s);
        }
    }
}

// ---- pass 4: survivors drop references to the dead ----

void drop_ship_refs(int32_t i) {
    SHIPPARTTYP& H = IOBJS[i].ship;
    if (dying(H.AVOIDOBJ)) H.AVOIDOBJ = NONE;
    if (H.GUIDINGOBJ >= 0 && dying(H.GUIDINGOBJ)) H.GUIDINGOBJ = GUIDEUNDECIDED;  // lost guide
    if (dying(H.TARGETOBJ)) DROP_TARGET(i);
    if (dying(H.STUCKOBJ)) H.STUCKOBJ = NONE;
    for (int32_t k = 0; k < SECTORN; k++)
        if (H.SECTORFOEDIST[k] != NOLINK && dying(H.SECTORFOEOBJ[k])) H.SECTORFOEDIST[k] = NOLINK;
    // The scan fills these again; until then none of them may name a freed slot.
    for (int32_t k = 0; k < SECTORN; k++)
        if (dying(H.SECTORFOEOBJ[k])) H.SECTORFOEOBJ[k] = NONE;
    for (int32_t& T : H.ALTTARGETOBJ)
        if (dying(T)) T = NONE;
}

// True when any entry of L is 0 or more, so may name an object; the test compiles to a few
// vector compares, where a look at each entry would be a hundred branches.
template <size_t N>
bool names_a_slot(const std::array<int32_t, N>& L) {
    int32_t top = NONE;
    for (const int32_t H : L) top = std::max(top, H);
    return top >= 0;
}

void drop_missle_refs(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    MISSLEPARTTYP& M = O.mis;
    if (dying(M.SOURCEPIPE)) M.SOURCEPIPE = NONE;
    if (dying(M.ONESHOTBEAMGUN)) M.ONESHOTBEAMGUN = NONE;
    if (dying(M.TARGET)) {
        if (M.ATTACHED) {  // stuck in it: comes loose and drifts
            M.ATTACHED = false;
            O.SPEED = 0;
            O.ATTACHOBJ = NONE;
            M.KILLCOUNT = 0;
        }
        M.TARGET = NONE;
    }
    // A penetrating shot remembers what it went through across frames; only it writes the list
    // (counting what it adds), so another's list is not even read.  Most penetrating shots
    // remember nothing: one pass without branches over the list finds that before the
    // entry-by-entry look.
    if (((M.CLAS & MPENE) != 0 || M.IMPACTLISTN > 0) && names_a_slot(M.IMPACTOBJLIST))
        for (int32_t& H : M.IMPACTOBJLIST)
            if (dying(H)) H = NONE;
    if (dying(M.IMPACTOBJ)) M.IMPACTOBJ = NONE;
}

void drop_explosion_refs(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    EXPLOSIONPARTTYP& X = O.expl;
    if (dying(X.EXPLOSIONTARGET)) X.EXPLOSIONTARGET = NONE;
    if (dying(X.HUB)) X.HUB = NONE;
    if (dying(O.ATTACHOBJ)) {
        if (X.EXPLOSIONPHASE > 1) X.EXPLOSIONPHASE = 1;
        if (X.EXPLOSIONSHOCK != NONE) X.EXPLOSIONSHOCK = X.EXPLOSIONPHASE;
        O.ATTACHOBJ = NONE;
    }
}

// Ships and pipes that tug on chain CODE let go of it.
void release_tugs(int32_t CODE) {
    object_pool.each<brings<far_lines<offsetof(IOBJTYP, KINDSTORE)>>>([&](int32_t j) {
        IOBJTYP& O = IOBJS[j];
        if (O.TYP == SHIP && O.ship.SHIPTUGVAL == CODE) O.ship.SHIPTUGVAL = NONE;
        if (O.TYP == EFFECT && O.eff.EFFECTTYP == EFFECTPIPE && O.eff.pipe.PIPETUGVAL == CODE)
            O.eff.pipe.PIPETUGVAL = NONE;
    });
}

// A chain effect lives as long as its anchor still holds the first spring of its chain.  An
// anchor that is itself a loose link runs its first spring out; when that cut fires the chain
// lives on from the next link with a new effect.
void check_chain_effect(int32_t i) {
    IOBJTYP& E = IOBJS[i];
    const int32_t P = E.PARENT;
    const int32_t CODE = E.eff.chain.EFFECTCHAINCODE;
    E.STATE |= KILL;
    if (!in_table(P, MAXIOBJS) || IOBJS[P].CHAINSPRING == NONE) {
        if (chained_passive(P)) release_link(P);
    } else {
        const int32_t S = chain_spring_on(P, CODE);
        if (S != NONE) {
            if (!chained_passive(P)) {
                E.STATE &= ~KILL;
            } else if (!timed_cut(S)) {
                E.STATE &= ~KILL;
            } else {
                if (IOBJS[P].CHAINSPRING == NONE) release_link(P);
                const int32_t B = SPRINGS[S].OBJB;
                if (is_alive(B)) {
                    const int32_t N = anchor_chain_effect(B, S);
                    if (N != NONE) {
                        IOBJS[N].eff.FADECOUNT = E.eff.FADECOUNT;
                        IOBJS[N].eff.FADEVAL = E.eff.FADEVAL;
                    }
                }
            }
        }
    }
    learn(i);
    if (E.STATE & KILL) release_tugs(CODE);
}

// Every record's links and the first line of its kind.
using what_dropping_reads = brings<far_lines<offsetof(IOBJTYP, ATTACHCODE), offsetof(IOBJTYP, KINDSTORE)>>;

void drop_references() {
    object_pool.each<what_dropping_reads>([&](int32_t i) {
        IOBJTYP& O = IOBJS[i];
        if (O.STATE & KILL) return;
        switch (O.TYP) {
            case SHIP: drop_ship_refs(i); break;
            case GUN:
                if (dying(O.gun.GUNTARGET)) O.gun.GUNTARGET = NONE;
                break;
            case MISSLE: drop_missle_refs(i); break;
            case TEXPLOSION: drop_explosion_refs(i); break;
            case ASTEROID:
                if (dying(O.pas.MOUNTEDGUN)) O.pas.MOUNTEDGUN = NONE;
                break;
            case EFFECT:
                if (O.eff.EFFECTTYP == EFFECTCHAIN) check_chain_effect(i);
                break;
            default: break;
        }
        if (dying(O.ATTACHOBJ)) O.ATTACHOBJ = NONE;
        if (dying(O.CREATEDBY)) O.CREATEDBY = NONE;
        if (dying(O.HEIROBJ)) O.HEIROBJ = NONE;
    });
}

// ---- pass 5: the dead leave ----

void unlink_gun(int32_t GUNOBJ) {
    const int32_t SHIPOBJ = IOBJS[GUNOBJ].PARENT;
    if (!is_alive(SHIPOBJ) || IOBJS[SHIPOBJ].TYP != SHIP) return;
    SHIPPARTTYP& H = IOBJS[SHIPOBJ].ship;
    const int32_t NEXT = IOBJS[GUNOBJ].gun.PREDGUN;
    if (H.HEADGUN == GUNOBJ) {
        H.HEADGUN = NEXT;
    } else {
        int32_t n = 0;
        for (int32_t g = H.HEADGUN; in_table(g, MAXIOBJS) && n < MAXIOBJS; g = IOBJS[g].gun.PREDGUN, n++) {
            if (IOBJS[g].gun.PREDGUN == GUNOBJ) {
                IOBJS[g].gun.PREDGUN = NEXT;
                break;
            }
        }
    }
    SCAN_WEAPONS(SHIPOBJ);
}

// The trail of a dying object outlives it: one last particle where it died, then the chain is
// cut loose from its owner.
void end_trail(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    if (O.PARTICLES == NOLINK) return;
    const PARTICLEMODELTYP* A = model_at(PARTICLEARRAY, O.PSOURCEA);
    int32_t SRC = NONE;
    int32_t* INR = nullptr;
    if (A != nullptr && (A->TYP == PTRACE || A->TYP == PTRACECHILD)) {
        SRC = O.PSOURCEA;
        INR = &O.PSAIMGNR;
    } else if (model_at(PARTICLEARRAY, O.PSOURCEB) != nullptr) {
        SRC = O.PSOURCEB;
        INR = &O.PSBIMGNR;
    }
    if (SRC != NONE) {
        const int32_t before = POBJHEAD;
        // What it emits now must not hold on to it either.
        if (GET_PARTICLE(i, SRC, false, 0, 0, *INR) != NONE) {
            for (int32_t p = POBJHEAD; p != before && p != POBJLIMIT; p = POBJS[p].PRED) {
                if (POBJS[p].PARENT != NONE) UNPARENT_POBJ(p);
                POBJS[p].SOURCE = NONE;
            }
        }
    }
    if (O.PARTICLES != NOLINK) POBJS[O.PARTICLES].PREDLINK = NOLINK;
    O.PARTICLES = NOLINK;
}

// The chains hanging on a dying object go on from their first living link.  Its springs were
// freed in pass 3; their records still say where they led.
void reanchor_chains(int32_t i) {
    // The list's end marker lies outside the spring pool, so the walk stops there.
    int32_t n = 0;
    for (int32_t S = IOBJS[i].CHAINSPRING; in_table(S, MAXSPRINGS) && n < MAXSPRINGS; S = SPRINGS[S].CHAINCHAIN, n++) {
        const int32_t B = SPRINGS[S].OBJB;
        if (is_alive(B) && IOBJS[B].CHAINSPRING != NONE) anchor_chain_effect(B, S);
    }
    IOBJS[i].CHAINSPRING = NONE;
}

void leave_structure(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    if (O.TYP == STRUCT || O.ATTACHCODE < 0) return;
    if (O.TYP == SHIP && is_alive(O.HEIROBJ)) {
        IOBJTYP& W = IOBJS[O.HEIROBJ];
        MAKE_SOLID(O.HEIROBJ, NONE);
        if (in_table(O.ATTACHOBJ, MAXIOBJS)) {
            const IOBJTYP& S = IOBJS[O.ATTACHOBJ];
            W.RX = S.RX;
            W.RY = S.RY;
            W.VANGLE = S.VANGLE;
        }
    }
    DESTROY_STRUCT(i);
    PLAY.BUILDSTRUCTSFLAG = true;
}

void stop_voice(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    if (O.CHANNEL == NONE) return;
    if (in_table(O.CHANNEL, SOURCEDESCMAXN)) {
        const TSOURCEDESC& V = SOURCEDESCS[O.CHANNEL];
        const uint32_t me = static_cast<uint32_t>(i);
        if (V.OBJECTREF == me)
            world_sound.fx_stop(O.CHANNEL);
        else if (V.DROPFADING == 2 && V.PEND_OBJECTNR == me)
            world_sound.fx_drop(O.CHANNEL);
    }
    O.CHANNEL = NONE;
}

// The player's ship stays in its slot as an invisible ghost that neither moves nor collides.
void make_player_ghost(int32_t i) {
    IOBJTYP& O = IOBJS[i];
    O.STATE &= ~KILL;
    MAKE_GHOST(i);
    O.STATE |= INVISIBEL;
    MISSION.RUN.OUTCOME = OUTCOME_PLAYERGONE;
    PLAY.LASTTARGETOBJ = NONE;
    SHIPPARTTYP& H = O.ship;
    H.BEHAVE = 0;
    H.COURSE = NONE;
    O.FADEFAK = O.FADESTEP = 0;
    O.SPEED = 0;
    H.SPEEDSET = 0;
    H.SIDESPEED = 0;
    H.SIDESPEEDSET = 0;
    H.MAXSPEED = 0;
    H.SIDEMAXSPEED = 0;
    O.ACCEL = O.VANGLESET = O.VANGLE = O.VANGLEMAX = 0;
    O.RX = O.RY = 0;
    O.OHP = 1;
    H.HEADGUN = NOLINK;
    // Its flames and smoke died with it in the first pass and leave in this one.
    H.HEADJET = NOLINK;
    H.HEADDAMAGE = NOLINK;
}

bool is_foe_of_camera(int32_t SHIP) { return !in_table(VIEW.REFOBJ, MAXIOBJS) || are_foes(SHIP, VIEW.REFOBJ); }

void count_ship_loss(int32_t i) {
    const IOBJTYP& O = IOBJS[i];
    count_heads(i, -1);
    if (!(O.OHP <= 0)) return;  // merely removed (swallowed, despawned), not destroyed
    const bool prime = O.ship.PRIME;
    auto& C = MISSION.RUN.COUNTERS;
    if (is_foe_of_camera(i)) {
        C[COUNTERKILLS].COUNTERVAL++;
        C[prime ? COUNTERPRIMEKILLS : COUNTEROTHERKILLS].COUNTERVAL++;
    } else {
        C[COUNTERLOSSES].COUNTERVAL++;
        C[prime ? COUNTERPRIMELOSSES : COUNTEROTHERLOSSES].COUNTERVAL++;
    }
}

// Newest first, as a walk of the live list would meet them: only the purge frees objects, and
// what it makes goes to the head, so the listed objects are all still live and in that order.
void free_the_dead() {
    for (int32_t n = 0; n < LEAVINGN; n++) {
        const int32_t i = LEAVINGLIST[n];
        IOBJTYP& O = IOBJS[i];
        if (O.TYP == GUN) unlink_gun(i);
        if (O.TYP == SHIP) {
            DROP_TARGET(i);
            if (in_table(O.ship.STARTNR, STARTNRLISTN)) MISSION.RUN.STARTNRLIST[O.ship.STARTNR] = NONE;
        }
        end_trail(i);
        reanchor_chains(i);
        leave_structure(i);
        stop_voice(i);
        if (i == PLAY.TARGETRECOM) PLAY.TARGETRECOM = NONE;
        forget_equipment_object(i);
        if (i == player_ship()) {
            make_player_ghost(i);
            continue;
        }
        if (O.TYP == SHIP) count_ship_loss(i);
        FREE_IOBJ(i);
    }
}

}  // namespace

void count_heads(int32_t SHIP, int32_t STEP) {
    const bool prime = IOBJS[SHIP].ship.PRIME;
    auto& C = MISSION.RUN.COUNTERS;
    if (is_foe_of_camera(SHIP)) {
        C[COUNTERENEMIES].COUNTERVAL += STEP;
        C[prime ? COUNTERPRIMEENEMIES : COUNTEROTHERENEMIES].COUNTERVAL += STEP;
    } else {
        C[COUNTERFRIENDS].COUNTERVAL += STEP;
        C[prime ? COUNTERPRIMEFRIENDS : COUNTEROTHERFRIENDS].COUNTERVAL += STEP;
    }
}

void PURGE_IOBJS() {
    forget_all();
    spread_death();
    assert(known_is_so());
    release_particles();
    assert(known_is_so());
    purge_springs();
    assert(known_is_so());
    drop_references();
    assert(known_is_so());
    free_the_dead();
}
