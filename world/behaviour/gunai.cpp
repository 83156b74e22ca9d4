// Guns at work: each frame a gun picks its target among its carrier's sector foes, grades how
// well it can engage it, turns, reloads and fires by its model's fire mode; FIRE is one
// discharge of the due pipes.  The behaviour hooks add search lights, one-shot weapons, timed
// self-destruction and the warp-in of ambushers.
#include "world/behaviour/gunai.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // FIELDEFFECT
#include "model/play.h"
#include "world/behaviour/avoidance.h"
#include "world/behaviour/ships.h"
#include "world/behaviour/steering.h"
#include "world/effects/effects.h"
#include "world/effects/particles.h"
#include "world/effects/shake.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/motion/shapes.h"
#include "world/pools/grid.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/weapons/explosions.h"
#include "world/weapons/guns.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

// Runs the mounted guns frame by frame. AUTO_GUN aims, turns, reloads and fires a gun, then calls
// its behaviour hook, which sees the results of the same frame. aim takes a foe from the carrier's
// sector tables, grades it in AI_GUN_STATE and loads GUNSALVO; the fire modes spend that through
// FIRE, which sets GUNPHASE, and reload must bring it back to 0 before the next discharge. This
// state lives in the gun's record, and several hooks use AI_GUN_STATE for steps of their own. In
// this table AI_GUN_n stands at index n.
AIPROCTYP gun_behaviours[GUNBEHAVIOURN] = {AI_GUN_0, AI_GUN_1, AI_GUN_2, AI_GUN_3,  AI_GUN_4,  AI_GUN_5, AI_GUN_6,
                                           AI_GUN_7, AI_GUN_8, AI_GUN_9, AI_GUN_10, AI_GUN_11, AI_GUN_12};

namespace {

constexpr COLORTYP C_CLEAR{0, 0, 0, 0};
constexpr int32_t LIGHTLIFE = 100000;  // ms a behaviour's light lives unless kept alive
constexpr int32_t CASEDURATION = 350;  // ms an ejected case flies, fading after 250
constexpr int32_t CASELEVEL = 42;
constexpr double CASESPEED = 50;
constexpr uint32_t DEVICEFASTSPECIAL = 4;  // device code that reloads the special weapon faster
constexpr const char* EMPTYCARGONAME = "wp_terra_deco_cargo_empty";

// AUTO_GUN sets this just before it calls a hook; every_ticks and self_destruct read it, so they
// give meaningful answers only when called from a hook.
int32_t hook_ticks = 0;  // ticks of the frame, for the behaviour hook that runs now

// This and missle_of can give null, which their callers test. A gun without a weapon model neither
// aims nor fires; one without a projectile gets a target but cannot fire.
const WEAPONMODELTYP* weapon_of(int32_t G) { return model_at(WEAPONARRAY, IOBJS[G].gun.GTYP); }
const MISSLEMODELTYP* missle_of(int32_t G) { return model_at(MISSLEARRAY, IOBJS[G].gun.MISSLETYP); }

int32_t now() { return WATCH[1].COUNT; }
// COVERCOUNTER holds the clock value at which contact ended, or NONE while there is contact. With
// 5000 there and a DURATION of 3000 this turns true at 8000. The difference is taken in 64 bits so
// that it cannot overflow.
bool out_of_contact(int32_t I, int32_t DURATION) {
    const int32_t C = IOBJS[I].COVERCOUNTER;
    return C != NONE && int64_t{now()} - C >= DURATION;
}

// ---- aiming ----

// The carrier's nearest sector foe in one of the gun's sectors.
int32_t choose_target(int32_t G, int32_t C) {
    const GUNPARTTYP& GP = IOBJS[G].gun;
    const SHIPPARTTYP& S = IOBJS[C].ship;
    const bool players_gun = C == player_ship();
    // NOLINK is also the distance of a sector without a foe, so it serves as the start value that
    // any real distance beats.
    int32_t best = NONE, bestdist = NOLINK;
    for (int32_t i = 0; i < SECTORN; i++) {
        if ((GP.GUNSECTORS & (1u << i)) == 0) continue;
        const int32_t F = S.SECTORFOEOBJ[i], D = S.SECTORFOEDIST[i];
        // The distance is tested first, so the foe index of an empty sector is never looked at. Of
        // two equally near foes the one in the lower sector wins.
        if (D == NOLINK || !is_alive(F) || D >= bestdist) continue;
        // A player long out of sight is not shot at blindly; the player's own guns leave foes
        // out of sight and structure members alone.
        if (F == player_ship() && out_of_contact(C, S.HUNTDURATION)) continue;
        if (players_gun) {
            if (IOBJS[F].ATTACHCODE >= 0) continue;
            if (IOBJS[F].TYP == SHIP && out_of_contact(F, IOBJS[F].ship.HUNTDURATION)) continue;
        }
        best = F;
        bestdist = D;
    }
    return best;
}

// The aim state of a gun with target T; writes the aim point.  Each test passed raises it.
int32_t aim_state(int32_t G, int32_t C, int32_t T, const WEAPONMODELTYP& W) {
    IOBJTYP& O = IOBJS[G];
    GUNPARTTYP& GP = O.gun;
    const IOBJTYP& TG = IOBJS[T];
    // This is the distance to the target itself, not to the aim point, and it is stored even when
    // the grading stops early.
    GP.GUNDIST = ROUND_INT(std::hypot(TG.X - O.X, TG.Y - O.Y));
    const MISSLEMODELTYP* M = missle_of(G);
    // A gun that fires nothing has a target but nothing to reach it with.
    if (M == nullptr) return AITARGET;
    // Only a ballistic shot needs to lead its target. A gun with a beam in its first pipe, a shot
    // with CONTROL above 0 and one that has CREATEOBJ together with CREATEFLAG aim at the target's
    // present position.
    const bool ballistic = GP.BULLET[0] == NONE && M->CONTROL <= 0 && !(M->CREATEOBJ != NONE && M->CREATEFLAG);

    if (ballistic) {
        if (!PROJECT_TARGET(G, T, GP.GUNDIST, M->MAXSPEED, 0.25 * M->TOTALDURATION * W.RANGEMOD, GP.PROJECTX,
                            GP.PROJECTY))
            return AITARGET;
    } else {
        GP.PROJECTX = TG.X;
        GP.PROJECTY = TG.Y;
        // With a CREATEOBJ, RANGEMOD is the range itself; otherwise it scales the model's RANGE.
        // Half the target's smaller side is added to the reach: a range of 300 and a SIZEMIN of 40
        // reach targets nearer than 320.
        const double R = M->CREATEOBJ != NONE ? W.RANGEMOD : M->RANGE * W.RANGEMOD;
        if (!(R > GP.GUNDIST - 0.5 * TG.SIZEMIN)) return AITARGET;
    }

    // The aim point as the gun sees it counts only for a gun that fires ahead alone and for a
    // ballistic shot's slope; other guns skip the survey.
    double RX = 0, RY = 0;
    if (W.FRONTONLY) {
        // In the gun's own frame ahead is negative X, so an aim point beside or behind the gun
        // ends the grading here.
        SURVEY(O.ANGLE, O.X, O.Y, GP.PROJECTX, GP.PROJECTY, RX, RY);
        if (!(RX < 0)) return AIINRANGE;
    }

    if (!W.FRIENDLYFIRE) {
        const IOBJTYP& CA = IOBJS[C];
        double PX, PY;
        // Surveyed from the carrier instead of the gun, because the friend distances are kept by
        // the carrier's sectors.
        SURVEY(CA.ANGLE, CA.X, CA.Y, GP.PROJECTX, GP.PROJECTY, PX, PY);
        // The square is capped before the root, so that the rounded distance fits its integer
        // however far the aim point lies.
        const int32_t D = ROUND_INT(std::sqrt(std::min(PX * PX + PY * PY, static_cast<double>(NOLINK))));
        int32_t SEC, LSEC, RSEC;
        GET_SECTOR(PX, PY, CA.EDGEDIST, SEC, LSEC, RSEC);
        const auto& FD = CA.ship.SECTORFRIENDDIST;
        // A friend nearer than the aim point blocks the shot, in the aim point's sector or in the
        // adjoining ones GET_SECTOR returns. An index outside the table blocks nothing.
        auto blocked = [&](int32_t S) { return in_table(S, SECTORN) && D > FD[S]; };
        if (blocked(SEC) || blocked(LSEC) || blocked(RSEC)) return AIINFRONT;
    }

    if (!ballistic) return AIINLOF;
    // A FRONTONLY gun has made this survey already, so RX and RY are valid in both cases below.
    if (!W.FRONTONLY) SURVEY(O.ANGLE, O.X, O.Y, GP.PROJECTX, GP.PROJECTY, RX, RY);
    // The aim point must lie nearly on the gun's axis or be far ahead compared with its offset.
    // With RX -400, RY 50 and SIZEMIN 100 the offset misses the limit of 40, so the slope of 8
    // decides against FIRESLOPE.
    if (!(std::fabs(RY) < 0.4 * TG.SIZEMIN || std::fabs(RX) / std::fabs(RY) >= W.FIRESLOPE)) return AINOBLOCK;
    return AIINLOF;
}

// Runs only while the gun's control pause is over. It rewrites AI_GUN_STATE from scratch, so a
// state set by a hook survives only on a gun that does not target or is still paused.
void aim(int32_t G, int32_t C, const WEAPONMODELTYP& W) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    GP.GUNTARGET = choose_target(G, C);
    // A change from one foe straight to another raises both flags in the same frame.
    if (GP.GUNTARGET != GP.LASTGUNTARGET) {
        GP.AI_GUN_TARGETLOST = GP.LASTGUNTARGET != NONE;
        GP.AI_GUN_NEWTARGET = GP.GUNTARGET != NONE;
        GP.LASTGUNTARGET = GP.GUNTARGET;
    }
    GP.AI_GUN_STATE = AINONE;
    if (GP.GUNTARGET == NONE) return;
    GP.AI_GUN_STATE = aim_state(G, C, GP.GUNTARGET, W);
    // A salvo under way is neither refilled nor restarted; it runs on even if the target is lost
    // meanwhile.
    if (GP.AI_GUN_STATE != AIINLOF || GP.GUNSALVO != 0) return;
    // A salvo starts only while the carrier is steady enough.
    IOBJTYP& CA = IOBJS[C];
    // Steadiness is judged by the speed and turn the carrier has been set to, not by its present
    // motion. With MAXSPEED 200 and FPARENTMAXV 0.5, a setting above 100 in either direction holds
    // the salvo back.
    if (std::fabs(static_cast<double>(CA.ship.SPEEDSET)) > CA.ship.MAXSPEED * W.FPARENTMAXV) return;
    if (std::fabs(CA.VANGLESET) > CA.VANGLEMAX * W.FPARENTMAXVANG) return;
    GP.GUNSALVO = W.SALVO;
    // The larger value stays, so a new pause never cuts a longer one short. The pause stops aiming
    // only: turning, reloading and the salvo just loaded go on.
    if (W.CTRLADD > 0) GP.AI_GUN_CONTROLVAL = std::max(GP.AI_GUN_CONTROLVAL, W.CTRLADD);
    if (W.PARENTCTRLADD > 0) CA.ship.CONTROLVAL = std::max(CA.ship.CONTROLVAL, W.PARENTCTRLADD);
}

// ---- turning ----

// The turn toward the aim point, kept within the gun's limits: when the short way passes a
// limit it goes the long way round, and when both ways are blocked the gun goes back to rest.
double limited_turn(const IOBJTYP& O, double A) {
    const GUNPARTTYP& GP = O.gun;
    // Equal limits mean that the gun may turn freely.
    if (GP.LEFTMAXANG == GP.RIGHTMAXANG) return A;
    // Negated because the caller negates the result again; the gun then turns by the same amount
    // as in the branch of turn_gun that returns it to rest.
    const double rest = -DIFFANGLE(GP.STDANG, O.ATTACHANG);
    if (A < 0) {
        const double T = DIFFANGLE(O.ATTACHANG, GP.RIGHTMAXANG);
        // With A at -50 and the right limit at -30 the short way is blocked and A becomes 310. A
        // left limit at 100 lies on that way too, so the gun returns to rest. The other branch
        // mirrors this.
        if (A < T && T < 0) {
            A += 360;
            const double T2 = DIFFANGLE(O.ATTACHANG, GP.LEFTMAXANG);
            if (0 <= T2 && T2 < A) A = rest;
        }
    } else {
        const double T = DIFFANGLE(O.ATTACHANG, GP.LEFTMAXANG);
        if (0 <= T && T < A) {
            A -= 360;
            const double T2 = DIFFANGLE(O.ATTACHANG, GP.RIGHTMAXANG);
            if (A < T2 && T2 < 0) A = rest;
        }
    }
    return A;
}

// The command's aim point in world units around the view centre, turned with the view.
void mouse_in_world(double& P, double& Q) {
    // The view angle in whole quarter turns. The remainder of a negative number is negative in
    // C++, so -90 gives -1 and is lifted to 3, the same quarter as 270.
    int32_t q = (ROUND_INT(VIEW.ANGLEVP) / 90) % 4;
    if (q < 0) q += 4;
    const double MX = PLAY.COMMAND.CURSORX, MY = PLAY.COMMAND.CURSORY;
    switch (q) {
        case 0:
            P = -MY;
            Q = MX;
            break;
        case 1:
            P = MX;
            Q = MY;
            break;
        case 2:
            P = MY;
            Q = -MX;
            break;
        default:
            P = -MX;
            Q = -MY;
            break;
    }
    // The cursor offset is in screen units; dividing by the zoom makes it a distance in the world.
    P /= VIEW.ZOOMDRAW;
    Q /= VIEW.ZOOMDRAW;
}

void turn_gun(int32_t G, int32_t C, const WEAPONMODELTYP& W) {
    IOBJTYP& O = IOBJS[G];
    GUNPARTTYP& GP = O.gun;
    if (GP.TURNTYP & TTURNABLE) {
        // A target comes first. Without one, a player's gun that does not target by itself follows
        // the cursor, and any other turnable gun returns to its resting angle.
        if (GP.GUNTARGET != NONE) {
            // PROJECTX and PROJECTY come from aim, which is why AUTO_GUN aims before it turns.
            // RELANGLE and TURN count in opposite directions, hence the minus sign.
            const double A = RELANGLE(O.ANGLE, O.X, O.Y, GP.PROJECTX, GP.PROJECTY);
            TURN(G, -limited_turn(O, A), true);
        } else if (C == player_ship() && !W.TARGETING) {
            double P, Q;
            mouse_in_world(P, Q);
            // The cursor point is relative to the view centre, so the gun's position must be made
            // relative to it as well.
            TURN(G, -RELANGLE(O.ANGLE, O.X - VIEW.X, O.Y - VIEW.Y, P, Q), true);
        } else {
            TURN(G, DIFFANGLE(GP.STDANG, O.ATTACHANG), true);
        }
    }
    // A sweeping gun reverses when its angle equals a limit exactly; between the limits this block
    // leaves the turning speed alone. Equal limits mean free turning and leave nothing to sweep
    // between.
    if ((GP.TURNTYP & TPERMATURN) && GP.AI_GUN_STATE != AIOFF && GP.LEFTMAXANG != GP.RIGHTMAXANG) {
        if (O.ATTACHANG == GP.LEFTMAXANG)
            O.VANGLESET = O.VANGLEMAX;
        else if (O.ATTACHANG == GP.RIGHTMAXANG)
            O.VANGLESET = -O.VANGLEMAX;
    }
}

// ---- reload and firing ----

void reload(int32_t G) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // Leaving here when nothing is pending makes the steps after the countdown run once per
    // reload, not in every frame.
    if (!(GP.GUNPHASE > 0)) return;
    // GUNPHASE falls by 1 for every 50 of CLOCK, so a GUNREP of 10 takes 500.
    GP.GUNPHASE -= CLOCK / 50.0;
    if (GP.GUNPHASE > 0) return;
    // Set to exactly 0 because FIRE and the pause in fire mode 5 compare with 0; any overshoot is
    // dropped.
    GP.GUNPHASE = 0;
    for (int32_t P : GP.PIPE)
        if (in_table(P, MAXIOBJS) && IOBJS[P].TYP == EFFECT) IOBJS[P].eff.pipe.KICKING = false;
    // The schedule is a single byte whose bits move down one place per reload and start over at 0.
    // With SLOTSCHEDINIT 2 it runs 2, 1, 2, 1, so pipes with the masks 2 and 1 fire in turn.
    GP.SLOTSCHEDULE = static_cast<uint8_t>(GP.SLOTSCHEDULE >> 1);
    if (GP.SLOTSCHEDULE == 0) GP.SLOTSCHEDULE = GP.SLOTSCHEDINIT;
    PSWITCHOFF(G);
}

// The rest of a salvo, as far as the gun is ready.
void fire_salvo(int32_t G, int32_t C) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // FIRE loads the reload time, so normally one round leaves per frame and the next call fails;
    // with a GUNREP of 0 several can go at once. A refused discharge costs no round.
    while (GP.GUNSALVO > 0 && FIRE(C, G, false)) {
        GP.AI_GUN_FIRED = true;
        GP.GUNSALVO--;
    }
}

void fire_by_mode(int32_t G, int32_t C, const WEAPONMODELTYP& W) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // Mode 0 spends the salvo that aim or a hook has loaded. Mode 4 fires whenever the gun is
    // ready, whether or not there is a target. Mode 5 alternates at random between bursts and
    // pauses. Other modes fire nothing here.
    switch (W.FIRESPEC) {
        case 0: fire_salvo(G, C); break;
        case 4: GP.AI_GUN_FIRED = FIRE(C, G, false); break;
        case 5:
            // The sign of GUNSALVO tells a burst from a pause, and 0 asks for a new draw. With
            // SALVO 20, L is 2 and M is 18, so the length is 2 plus RANDOMX(19), and about half
            // the draws become pauses.
            if (GP.GUNSALVO == 0) {
                const int32_t L = std::max(1, W.SALVO / 10);
                const int32_t M = std::max(1, W.SALVO - L);
                GP.GUNSALVO = L + RANDOMX(M + 1);
                if (RANDOMX() >= 0.5) GP.GUNSALVO = -GP.GUNSALVO;
            }
            if (GP.GUNSALVO > 0) {
                fire_salvo(G, C);
            } else if (GP.GUNPHASE == 0) {
                // A pause lasts as many reload periods as the burst would have had shots.
                GP.GUNPHASE = W.GUNREP;
                // A pause counts up toward 0, one step per reload period in which nothing was
                // fired.
                GP.GUNSALVO++;
            }
            break;
        default: break;
    }
}

void shell_case(const IOBJTYP& O, const IOBJTYP& CA, const WEAPONMODELTYP& W) {
    if (!in_table(W.SHELLIMAGE, SPRITEN)) return;
    double H = O.ANGLE + O.gun.SHELLDIR + RANDOMX(5) - 2;
    if (H >= 360) H -= 360;
    const double r = H * static_cast<double>(DEG_TO_RAD);
    double SR, CR;
    sin_cos(r, SR, CR);
    // The carrier's own velocity is added, so that a case thrown from a moving ship drifts along
    // with it.
    const double IX = -CASESPEED * CR + CA.RX, IY = CASESPEED * SR + CA.RY;
    GET_POBJ({.IMG = W.SHELLIMAGE,
              .XX = O.X,
              .YY = O.Y,
              .IX = IX,
              .IY = IY,
              .ANG = O.ANGLE + RANDOMX(45) - 22,
              .SIZ = SPRITELIST[W.SHELLIMAGE].H,
              .DUR = CASEDURATION,
              .COLCHNG = C_CLEAR,
              .COLCHNGEDGE = C_CLEAR,
              .SCOUNT = 50,
              .LVL = CASELEVEL});
}

void fade_in(IOBJTYP& P, const MISSLEMODELTYP& M) {
    // The step is the inverse of the duration: 20 gives 0.05, which is full visibility after 20
    // steps. Without a fade both values are still written, because a beam that is used again keeps
    // its old ones.
    if (M.FADEINDURATION > 0) {
        P.FADEFAK = 0;
        P.FADESTEP = 1.0 / M.FADEINDURATION;
    } else {
        P.FADEFAK = 1;
        P.FADESTEP = 0;
    }
}

// A new shot from pipe PIPE (with its harpoon line when the model has one); the projectile, or
// -1 when none was made.
int32_t launch(int32_t G, int32_t C, int32_t PIPE, const WEAPONMODELTYP& W, const MISSLEMODELTYP& M) {
    // One call can make several projectiles, but only one index comes back. Remembering the old
    // head of the object list lets the loop below walk from the new head back to it and fade in
    // each missile added in between.
    const int32_t before = IOBJHEAD;
    const IOBJTYP& O = IOBJS[G];
    const int32_t P = GET_MISSLE({.MP = &M,
                                  .ANG = O.ANGLE,
                                  .SRC = C,
                                  .SRCGUN = G,
                                  .SRCPIPE = PIPE,
                                  .TRG = O.gun.GUNTARGET,
                                  .SPREADMASK = W.SPREADMASK,
                                  .GRAINANG = W.GRAINANG});
    if (!in_table(P, MAXIOBJS)) return NONE;
    if (M.FADEINDURATION > 0)
        for (int32_t I = IOBJHEAD; in_table(I, MAXIOBJS) && I != before; I = IOBJS[I].PRED)
            if (IOBJS[I].TYP == MISSLE) fade_in(IOBJS[I], M);
    if (M.CHAIN != NONE) {
        IOBJTYP& S = IOBJS[P];
        S.OM = M.MASS;
        // The moment of inertia of a disc with EDGEDIST as its radius: a mass of 4 and a radius of
        // 10 give 200.
        S.OJ = 0.5 * S.OM * S.EDGEDIST * S.EDGEDIST;
        const int32_t SPR = BUILD_CHAIN(M.CHAIN, C, P, O.ATTACHX, O.ATTACHY, 0.5 * S.SIZEB * M.CHAINOFS, 0, true, true,
                                        false, true, NONE, 0);
        IOBJS[P].mis.HARPOONSPRING = SPR;
        IOBJS[P].mis.SOURCEPIPE = PIPE;
        // Marks the line as out: FIRE passes over this pipe until the value is NONE again.
        IOBJS[PIPE].eff.pipe.PIPETUGVAL = NOLINK;
    }
    return P;
}

// The standing beam of a pipe goes out again.
void relaunch_beam(int32_t BL, const WEAPONMODELTYP& W, const MISSLEMODELTYP& M) {
    IOBJTYP& B = IOBJS[BL];
    // FIRE gets here only when the beam's energy is used up; refilling it makes FIRE pass over the
    // pipe while the beam burns.
    B.mis.ERG = M.ERG;
    B.SPEED = B.mis.PMISSLETYP != nullptr ? B.mis.PMISSLETYP->MAXSPEED : M.MAXSPEED;
    // DURATION counts ticks, so it is converted to ms before it is added to the clock.
    B.mis.KILLCOUNT = time_add(now(), int64_t{TICKMS} * M.DURATION);
    B.RX = B.RY = B.VANGLE = 0;
    fade_in(B, M);
    // Energy, lifetime and fade are renewed even when the beam model is missing; only visibility
    // and animation depend on it.
    if (!in_table(W.SBEAM, static_cast<int64_t>(BEAMARRAY.size()))) return;
    const BEAMMODELTYP& BM = BEAMARRAY[static_cast<size_t>(W.SBEAM)];
    if (BM.VISIBELTYP < 2) {
        B.STATE &= static_cast<uint8_t>(~INVISIBEL);
        PSWITCHON(BL);
    }
    if (BM.ANIMATETYP < 2) B.IMAGEPAUSED = false;
}

void shot_sound(int32_t G, int32_t C, int32_t SHOT, const MISSLEMODELTYP& M) {
    if (M.SOUND == NONE) return;
    // Numbers from EMITTERSOUNDBASE on stand for emitters, lower ones for samples: the base plus 3
    // is emitter 3.
    if (M.SOUND >= EMITTERSOUNDBASE) {
        // A lasting sound rides on the projectile; an emitter without samples stays silent.
        const int64_t E = int64_t{M.SOUND} - EMITTERSOUNDBASE;
        if (in_table(E, static_cast<int64_t>(EMITTERARRAY.size())) && EMITTERARRAY[static_cast<size_t>(E)].SOUNDN > 0 &&
            in_table(SHOT, MAXIOBJS))
            IOBJS[SHOT].EMITTER = static_cast<int32_t>(E);
        return;
    }
    const int32_t S = SOLVE_SOUND(M.SOUND);
    if (!in_table(S, SAMPLEMAXN)) return;
    const IOBJTYP& O = IOBJS[G];
    if (C != player_ship()) {
        // Sounded at the gun's position, but with the velocity of the carrier.
        play_sound_once(S, O.X, O.Y, IOBJS[C].RX, IOBJS[C].RY, O.ANGLE);
        return;
    }
    // The player's own shots sound at the listener.
    const double vol = std::min(1.0 / SAMPLEDESCS[S].VOLUME, 2.5);
    // The volume makes up for a quiet sample: a VOLUME of 0.5 gives 2, while 0.2 would give 5 and
    // is held at 2.5. The finite test covers a value that is not a number, which the minimum would
    // let through.
    const int32_t V =
        world_sound.fx_get(static_cast<uint32_t>(S), SOUNDNONE, 1, 0, 0, 0, 0, static_cast<float>(O.ANGLE), 1,
                           static_cast<float>(std::isfinite(vol) ? vol : 2.5), true);
    if (V != NONE) world_sound.fx_play(V);
}

void recoil(int32_t G, int32_t C, int32_t SHOT, const WEAPONMODELTYP& W) {
    if (W.RECOIL == 0 || !is_ship(C)) return;
    // A carrier that is part of a structure is not pushed, nor is any when there is no shot to
    // push against. The player's view shakes in both cases.
    if (IOBJS[C].ATTACHCODE < 0 && in_table(SHOT, MAXIOBJS))
        BOLT_RESPONSE(C, SHOT, IOBJS[G].X, IOBJS[G].Y, -W.RECOIL, false);
    if (C == player_ship()) SHAKE_XY(2 * W.RECOIL);
}

// ---- behaviour helpers ----

// The light the behaviours switch on and off: made when missing, from the model's particle.
int32_t behaviour_light(int32_t G) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // A light that exists is returned as it is, so changes made by a hook last and the model's
    // values are read only at creation. The result is NONE when the weapon has no light particle.
    if (in_table(GP.LIGHT, MAXPOBJS)) return GP.LIGHT;
    const WEAPONMODELTYP* W = weapon_of(G);
    if (W == nullptr || !in_table(W->LIGHTPARTICLE, static_cast<int64_t>(PARTICLEARRAY.size()))) return NONE;
    const PARTICLEMODELTYP& D = PARTICLEARRAY[static_cast<size_t>(W->LIGHTPARTICLE)];
    const COLORTYP COL = model_color(D.COLOR);
    const COLORTYP EDGE = model_color(D.COLOREDGE);
    GP.LIGHT = GET_POBJ({.PSRC = W->LIGHTPARTICLE,
                         .IMG = D.FIRSTIMAGE < 0 ? NONE : D.FIRSTIMAGE,
                         .PAR = G,
                         .SRC = G,
                         .MAXLEN = D.MAXLENGTH,
                         .ANG = static_cast<double>(D.DIR),
                         .OPTRND = D.OPTICANGRND,
                         .ANGALPHA = D.ANGALPHA,
                         .ANGBETA = 360,
                         .ANGCHNG = D.ANGCHANGING,
                         .ANGJTTR = D.ANGJITTERING,
                         .SHAD = D.SHADOWFLAG,
                         .SIZ = D.SIZE,
                         .SIZECHNGRT = D.SIZECHANGINGRATE,
                         .SIZEJTTR = D.SIZEJITTERING,
                         .DUR = LIGHTLIFE,
                         .COL = COL,
                         .COLCHNG = C_CLEAR,
                         .COLEDGE = EDGE,
                         .COLCHNGEDGE = C_CLEAR,
                         .COLADD = true,
                         .FCOUNT = LIGHTLIFE,
                         .SCOUNT = D.STARTCOUNT,
                         .FREEFAK = D.UNPARENTTIME,
                         .LVL = D.LEVEL});
    return GP.LIGHT;
}

void light_off(int32_t G) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // DURATION holds the clock time at which the particle ends, so setting it to now lets the
    // light end at once. Forgetting the index makes the next keep_light create a new light.
    if (in_table(GP.LIGHT, MAXPOBJS)) POBJS[GP.LIGHT].DURATION = now();
    GP.LIGHT = NONE;
}

void keep_light(int32_t G, int32_t MS) {
    const int32_t L = behaviour_light(G);
    // Moves the end to MS from now; hooks that call this in every frame keep the light alive for
    // as long as they do so.
    if (L != NONE) POBJS[L].DURATION = time_add(now(), MS);
}

// AUTO_GUN clears AI_GUN_FIRED in each frame, so this holds only in the frame in which the last
// round left.
bool salvo_done(const GUNPARTTYP& GP) { return GP.AI_GUN_FIRED && GP.GUNSALVO == 0; }

// The gun mounted on the carrier's slot SLOT, -1 none.
int32_t gun_in_slot(int32_t C, int32_t SLOT) {
    // Guns are chained from the latest through PREDGUN. A dead gun may still be in the chain and
    // does not count as filling its slot.
    for (int32_t I = IOBJS[C].ship.HEADGUN; in_table(I, MAXIOBJS); I = IOBJS[I].gun.PREDGUN)
        if (is_alive(I) && IOBJS[I].gun.GUNSLOT == SLOT) return I;
    return NONE;
}

// A new gun of model GUNTYP on slot SLOT of the carrier, with the slot's mount from its model.
void mount_in_slot(int32_t C, int32_t GUNTYP, int32_t SLOT) {
    const int32_t T = IOBJS[C].ship.SHIPTYPUS;
    // Whether the slot is taken is not tested here: AI_GUN_4 looks first, and AI_GUN_6 removes the
    // old gun.
    if (!in_table(T, static_cast<int64_t>(SHIPARRAY.size())) || !in_table(SLOT, GUNMOUNTMAXN)) return;
    const SHIPMODELTYP& SM = SHIPARRAY[static_cast<size_t>(T)];
    GET_WEAPON({.PARENTOBJ = C,
                .GUNTYP = GUNTYP,
                .GUNLEVEL = SM.GUNLEVEL[SLOT],
                .GUNX = SM.GUNX[SLOT],
                .GUNY = SM.GUNY[SLOT],
                .GUNANG = SM.GUNANG[SLOT],
                .GUNSLOT = SLOT});
}

// Did a multiple of N ticks pass in this frame's ticks?  Counted on the gun's own tick clock.
bool every_ticks(int32_t G, int32_t N) {
    const int64_t t = IOBJS[G].COUNTER / TICKMS;
    // Compares the count of full periods before and after this frame, so a multiple is not missed
    // when a frame covers several ticks. With N 20 and 3 ticks, a clock of 41 gives 2 against 1
    // and is true; 45 gives 2 twice and is false.
    return t / N != (t - hook_ticks) / N;
}

void explode_carrier(int32_t C) {
    // self_destruct calls this in each frame of its window, so a carrier already dead has to be
    // left alone.
    if (!is_alive(C)) return;
    IOBJS[C].OHP = 0;
    const int32_t T = IOBJS[C].ship.SHIPTYPUS;
    if (in_table(T, static_cast<int64_t>(SHIPARRAY.size())))
        GET_EXPLOSION(C, SHIPARRAY[static_cast<size_t>(T)].EXPLOSION, NONE, false);
}

// Counts down TICKS from the first call; inside ticks 91..99 left the carrier blows up.
// Returns whether the countdown is in that window.
bool self_destruct(int32_t G, int32_t TICKS) {
    GUNPARTTYP& GP = IOBJS[G].gun;
    // 0 means not started yet. The countdown below therefore stops at 1, since reaching 0 would
    // start it over on the next call.
    if (GP.SELFDESTRUCTTICKS == 0) GP.SELFDESTRUCTTICKS = TICKS;
    GP.SELFDESTRUCTTICKS = std::max(1, GP.SELFDESTRUCTTICKS - hook_ticks);
    // The window is 9 ticks wide, so frames of up to 9 ticks cannot step over it. Started with
    // 200, the blast comes after about 101 ticks, not at the end of the count.
    const bool window = GP.SELFDESTRUCTTICKS > 90 && GP.SELFDESTRUCTTICKS < 100;
    if (window && is_ship(IOBJS[G].PARENT)) explode_carrier(IOBJS[G].PARENT);
    return window;
}

// The warp-in of a carrier hidden beyond the warp field; true when it has just become visible.
bool warp_in(int32_t G) {
    if (GAMEMODE != M_ACTION) return false;
    GUNPARTTYP& GP = IOBJS[G].gun;
    const int32_t C = IOBJS[G].PARENT;
    if (!is_ship(C)) return false;
    IOBJTYP& CA = IOBJS[C];
    // The steps run from AINONE over AISPEC0 and AISPEC1 to AISPEC2: hide, wait for the hunt, fade
    // in, done. They are kept in AI_GUN_STATE, so they need a gun whose state aim does not
    // rewrite.
    switch (GP.AI_GUN_STATE) {
        case AINONE:
            MOVE_OBJINVOID(C);
            // MOVE_OBJINVOID changes only the position, so the carrier has to be filed in the grid
            // again.
            CHECK_QUADRANT(C);
            CA.ANGLE = RANDOMX(360);
            // Invisible, and with a step of 0 it stays so until the hunt begins. FIRE also refuses
            // to discharge for a carrier that is not fully faded in, unless told to ignore the
            // fade.
            CA.FADEFAK = 0;
            CA.FADESTEP = 0;
            CA.ship.PROTECT = true;
            CA.ship.ATTACKDIST = 1000;
            GP.AI_GUN_STATE = AISPEC0;
            break;
        case AISPEC0:
            if (CA.ship.CONTROLMODE != HUNT) break;
            // Full visibility takes 40 steps of 0.025.
            CA.FADESTEP = 0.025;
            CA.ship.ATTACKDIST = NONE;
            PLAY.WARPFIELDCOUNTER = 0;
            {
                const int32_t E = GET_EFFECT(
                    {.RELX = ROUND_INT(CA.X), .RELY = ROUND_INT(CA.Y), .ANG = ROUND_INT(CA.ANGLE), .TYP = FIELDEFFECT});
                if (in_table(E, MAXIOBJS)) IOBJS[E].eff.EFFECTPHASE = 3;
            }
            GP.AI_GUN_STATE = AISPEC1;
            break;
        case AISPEC1:
            if (CA.FADEFAK < 1) {
                const double t = static_cast<double>(now() >> 5);
                // The stretching has full strength until the carrier is half visible and then dies
                // away: a FADEFAK of 0.75 leaves half of it. The carrier thus nears its true shape
                // as it becomes solid.
                const double d = CA.FADEFAK > 0.5 ? 2 * (1 - CA.FADEFAK) : 1;
                double ST, CT;
                sin_cos(t, ST, CT);
                CA.STRETCHX = 1 + 0.25 * ST * d;
                CA.STRETCHY = 1 + 0.25 * CT * d;
                break;
            }
            CA.ship.PROTECT = false;
            // The new state ends the sequence, so true is returned only once.
            GP.AI_GUN_STATE = AISPEC2;
            return true;
        default: break;
    }
    return false;
}

}  // namespace

// ---- the gun section ----

void AUTO_GUN(int32_t OBJ, int32_t TIMER) {
    IOBJTYP& O = IOBJS[OBJ];
    GUNPARTTYP& GP = O.gun;
    // One step per tick of the frame, stopping at 0; aiming resumes in the frame that gets there.
    for (int32_t t = 0; t < TIMER && GP.AI_GUN_CONTROLVAL > 0; t++) GP.AI_GUN_CONTROLVAL--;
    const int32_t C = O.PARENT;
    const WEAPONMODELTYP* W = weapon_of(OBJ);
    // These flags describe a single frame. They are cleared before aim and the fire modes can
    // raise them, and the hook at the end reads them.
    GP.AI_GUN_NEWTARGET = GP.AI_GUN_TARGETLOST = GP.AI_GUN_FIRED = false;
    if (in_table(C, MAXIOBJS) && W != nullptr) {
        // The gun takes over the carrier's visibility, so both fade together.
        O.FADEFAK = IOBJS[C].FADEFAK;
        if (GP.AI_GUN_CONTROLVAL == 0 && W->TARGETING && IOBJS[C].TYP == SHIP) aim(OBJ, C, *W);
        // A stunned carrier's guns hang still, but their behaviour goes on.
        if (!(IOBJS[C].TYP == SHIP && IOBJS[C].ship.ELECTRICVAL != 0)) {
            turn_gun(OBJ, C, *W);
            // Reloading comes before firing, so a gun whose reload ends in this frame can fire in
            // it.
            reload(OBJ);
            fire_by_mode(OBJ, C, *W);
        }
    }
    // The hook comes last and may remove the gun, so nothing after it uses the record. It runs
    // even when the gun has no carrier or no model.
    if (GP.AI_GUN != nullptr) {
        hook_ticks = TIMER;
        GP.AI_GUN(OBJ);
    }
}

bool FIRE(int32_t PARENTOBJ, int32_t GUNOBJ, bool IGNOREFADE) {
    if (!in_table(PARENTOBJ, MAXIOBJS) || !in_table(GUNOBJ, MAXIOBJS)) return false;
    const int32_t C = PARENTOBJ, G = GUNOBJ;
    // The reload is tested once, before the pipes. The loop sets GUNPHASE at the first discharge,
    // and the other pipes due in the same step still go off with it.
    if (!(IOBJS[C].FADEFAK == 1 || IGNOREFADE) || IOBJS[G].gun.GUNPHASE != 0) return false;
    const WEAPONMODELTYP* W = weapon_of(G);
    const MISSLEMODELTYP* M = missle_of(G);
    if (W == nullptr || M == nullptr) return false;  // a gun without projectile fires nothing
    bool fired = false;
    // The model's count is kept within the size of the pipe arrays.
    const int32_t pipes = std::clamp(W->PIPEN, 0, PIPEMAXN);
    for (int32_t k = 0; k < pipes; k++) {
        GUNPARTTYP& GP = IOBJS[G].gun;
        const int32_t PIPE = GP.PIPE[k], BL = GP.BULLET[k];
        if (!in_table(PIPE, MAXIOBJS) || IOBJS[PIPE].TYP != EFFECT) continue;
        if (IOBJS[PIPE].eff.pipe.PIPETUGVAL != NONE) continue;          // a harpoon line is out
        if (in_table(BL, MAXIOBJS) && IOBJS[BL].mis.ERG > 0) continue;  // the beam still burns
        // A pipe is due when its mask shares a bit with the current schedule step. If none is due
        // or ready, the result is false and GUNPHASE stays 0.
        if ((GP.SCHEDGUN[k] & GP.SLOTSCHEDULE) == 0) continue;

        fired = true;
        if (C == player_ship()) MISSION.CLOCKS[CLOCKGUN].CLOCKVAL = now();
        IOBJS[PIPE].eff.pipe.KICKING = true;

        if (GP.FLASH != NONE) {
            const int32_t F = GET_EFFECT({.PAROBJ = C, .TYP = GP.FLASH, .LEVELOVERRIDE = IOBJS[G].LEVEL + 1});
            // Moves the flash from the carrier to the pipe, half the pipe's size ahead of its
            // middle; ahead is negative X.
            if (in_table(F, MAXIOBJS)) CHANGE_ATTACHDATA(F, PIPE, -0.5 * IOBJS[PIPE].SIZEB, 0, 0);
        }
        if (W->SHELLIMAGE != NONE) shell_case(IOBJS[G], IOBJS[C], *W);

        int32_t SHOT = NONE;
        // A weapon without a beam model makes a new projectile; otherwise the pipe's standing beam
        // is used again. If that beam is missing, SHOT stays NONE, yet sound and reload follow as
        // usual.
        if (W->SBEAM == NONE) {
            SHOT = launch(G, C, PIPE, *W, *M);
        } else if (in_table(BL, MAXIOBJS)) {
            relaunch_beam(BL, *W, *M);
            SHOT = BL;
        }

        if (IOBJS[PIPE].IMAGECYCLEBUFF != NOLINK) IOBJS[PIPE].IMAGEREANIMATE = true;
        shot_sound(G, C, SHOT, *M);

        IOBJTYP& O = IOBJS[G];
        if (O.IMAGECYCLEBUFF != NOLINK) O.IMAGEREANIMATE = true;
        PSWITCHON(G);
        O.gun.GUNPHASE = W->GUNREP;
        // Cuts the reload to a third: a GUNREP of 12 leaves 4 steps.
        if (G == PLAY.PLAYERSPECIALOBJ && (PLAY.ACTIVEDEVICES & DEVICEFASTSPECIAL)) O.gun.GUNPHASE /= 3;
        recoil(G, C, SHOT, *W);
    }
    return fired;
}

// ---- behaviours ----

void AI_GUN_0(int32_t OBJ) {
    // The light follows the aim state: with a clear line of fire it also starts changing its
    // angle, with the shot still blocked or off the axis it just stays on, and below that it goes
    // out.
    const int32_t S = IOBJS[OBJ].gun.AI_GUN_STATE;
    if (S >= AIINLOF) {
        keep_light(OBJ, LIGHTLIFE);
        if (in_table(IOBJS[OBJ].gun.LIGHT, MAXPOBJS)) POBJS[IOBJS[OBJ].gun.LIGHT].ANGCHANGE = 0.8;
    } else if (S == AIINFRONT || S == AINOBLOCK) {
        keep_light(OBJ, 10000000);
    } else {
        light_off(OBJ);
    }
}

void AI_GUN_1(int32_t OBJ) {
    if (IOBJS[OBJ].gun.AI_GUN_STATE == AIOFF) {
        light_off(OBJ);
        return;
    }
    keep_light(OBJ, 10000000);
    // Written again in every frame, so the light keeps this opening angle whatever its particle
    // model says.
    if (in_table(IOBJS[OBJ].gun.LIGHT, MAXPOBJS)) POBJS[IOBJS[OBJ].gun.LIGHT].ANGLEA = 30;
}

void AI_GUN_2(int32_t OBJ) {
    // Gone after a single discharge, even if the salvo has rounds left; AI_GUN_3 waits for the
    // last round instead.
    if (!IOBJS[OBJ].gun.AI_GUN_FIRED) return;
    KILL_WEAPON(OBJ);
    if (is_ship(IOBJS[OBJ].PARENT)) IOBJS[IOBJS[OBJ].PARENT].ship.BEHAVE = 0;
}

void AI_GUN_3(int32_t OBJ) {
    if (salvo_done(IOBJS[OBJ].gun)) KILL_WEAPON(OBJ);
}

void AI_GUN_4(int32_t OBJ) {
    GUNPARTTYP& GP = IOBJS[OBJ].gun;
    const int32_t C = IOBJS[OBJ].PARENT;
    // Looks only once every 20 ticks, which also puts at least one interval between finding the
    // slot empty and filling it.
    if (!is_ship(C) || !every_ticks(OBJ, 20)) return;
    if (GP.AI_GUN_STATE == AINONE) {
        if (gun_in_slot(C, MULUSDRILLSLOT) != NONE) return;
        // The drill is gone: the carrier holds still while a new one is fitted.
        TURN(C, 0, false);
        IOBJS[C].ship.SPEEDSET = 0;
        IOBJS[C].ship.CONTROLVAL = 100;
        // The pause must outlast the 20 ticks to the next check, or aim would overwrite AISPEC0
        // first.
        GP.AI_GUN_CONTROLVAL = 100;
        GP.AI_GUN_STATE = AISPEC0;
    } else if (GP.AI_GUN_STATE == AISPEC0) {
        // Fitted at the next check, while the pause still holds: once it ends, a gun that aims
        // grades its state afresh and the re-arming would never come.
        const int32_t T = IOBJS[C].ship.SHIPTYPUS;
        if (in_table(T, static_cast<int64_t>(SHIPARRAY.size())))
            mount_in_slot(C, SHIPARRAY[static_cast<size_t>(T)].GUNS[MULUSDRILLSLOT], MULUSDRILLSLOT);
        GP.AI_GUN_STATE = AINONE;
        // Comes after the mounting, so that the scan includes the new gun.
        SCAN_WEAPONS(C);
    }
}

void AI_GUN_5(int32_t OBJ) {
    AI_GUN_0(OBJ);
    GUNPARTTYP& GP = IOBJS[OBJ].gun;
    // Tested before the arming below, so the gun is removed once its salvo is spent and not loaded
    // again.
    if (salvo_done(GP)) {
        KILL_WEAPON(OBJ);
        GP.AI_GUN_STATE = AINONE;
        return;
    }
    // The light serves as the fuse: the salvo is loaded once its opening angle is exactly 2.
    // Losing the target puts the light out in AI_GUN_0, and the next one starts from its model's
    // angle.
    if (!in_table(GP.LIGHT, MAXPOBJS) || POBJS[GP.LIGHT].ANGLEA != 2 || GP.GUNSALVO != 0) return;
    GP.GUNSALVO = 3;
    const int32_t C = IOBJS[OBJ].PARENT;
    if (!is_ship(C)) return;
    // The carrier's other guns of this one model get two rounds each, replacing whatever they had
    // left, so they fire along.
    for (int32_t I = IOBJS[C].ship.HEADGUN; in_table(I, MAXIOBJS); I = IOBJS[I].gun.PREDGUN)
        if (is_alive(I) && I != OBJ && IOBJS[I].gun.GTYP == ID_WP_BOWL_LG_N01) IOBJS[I].gun.GUNSALVO = 2;
}

void AI_GUN_6(int32_t OBJ) {
    if (!salvo_done(IOBJS[OBJ].gun)) return;
    const int32_t C = IOBJS[OBJ].PARENT;
    KILL_WEAPON(OBJ);
    if (!is_ship(C)) return;
    IOBJS[C].ship.BEHAVE = 0;
    const int32_t T = SEARCH_STRINGLIST(WEAPONNAMELIST, EMPTYCARGONAME);
    // Without the empty cargo model the slot simply stays empty and a warning is given.
    if (T < 0) {
        DOWARNING(std::string(" - >") + EMPTYCARGONAME + "< not found");
        return;
    }
    mount_in_slot(C, T, IOBJS[OBJ].gun.GUNSLOT);
}

// The carrier blows up about 101 ticks after the first call.
void AI_GUN_7(int32_t OBJ) { self_destruct(OBJ, 200); }

void AI_GUN_8(int32_t OBJ) { warp_in(OBJ); }

// As AI_GUN_7, but the blast comes after about 201 ticks.
void AI_GUN_9(int32_t OBJ) { self_destruct(OBJ, 300); }

void AI_GUN_10(int32_t OBJ) {
    // If nothing happens earlier, the countdown ends the carrier after about 401 ticks.
    if (self_destruct(OBJ, 500)) return;
    const int32_t C = IOBJS[OBJ].PARENT;
    if (!is_ship(C)) return;
    // This works across frames: touching the target loads one round, a later AUTO_GUN can fire it,
    // and the hook of that frame sees the shot and blows up the carrier.
    if (IOBJS[OBJ].gun.AI_GUN_FIRED)
        explode_carrier(C);
    else if (IOBJS[C].ship.TARGETCOLLIDED)
        IOBJS[OBJ].gun.GUNSALVO = 1;
}

void AI_GUN_11(int32_t OBJ) {
    GUNPARTTYP& GP = IOBJS[OBJ].gun;
    const int32_t C = IOBJS[OBJ].PARENT;
    // Kept from before warp_in so that the frame in which the carrier is hidden can be told from
    // the waiting frames after it.
    const int32_t before = GP.AI_GUN_STATE;
    if (before == AISPEC2) {
        AI_GUN_12(OBJ);
        return;
    }
    const bool visible = warp_in(OBJ);
    if (!is_ship(C)) return;
    // Done once, in the frame the carrier was moved out: it gets its lurking priority and the
    // light goes out until it has arrived.
    if (before == AINONE && GP.AI_GUN_STATE == AISPEC0) {
        IOBJS[C].TARGPRIOR = PRIORLURKMUSTER;
        light_off(OBJ);
    }
    if (visible) {
        IOBJS[C].TARGPRIOR = PRIORMUSTER;
        GET_WEAPONLIGHT(OBJ);
        // Sets the alarm that AI_GUN_12 plays from the next frame on, when the state is AISPEC2:
        // one second until the carrier wakes.
        IOBJS[C].ship.WAKEUPCOUNTER = time_add(now(), 1000);
    }
}

void AI_GUN_12(int32_t OBJ) {
    const int32_t L = IOBJS[OBJ].gun.LIGHT;
    const int32_t C = IOBJS[OBJ].PARENT;
    if (!in_table(L, MAXPOBJS) || !is_ship(C)) return;
    POBJTYP& P = POBJS[L];
    // The ms until the carrier wakes, negative once that time has passed. The alarm look belongs
    // to the last 999 of them.
    const int64_t left = int64_t{IOBJS[C].ship.WAKEUPCOUNTER} - now();
    if (left >= 1 && left <= 999) {
        // OPTICRND doubles as the mark that the alarm is on. Without this exit the size would
        // double and the sound start again in every frame.
        if (P.OPTICRND) return;
        P.COLOR = COLORTYP{1, 0, 0, 1};
        P.ALPHAVAL = 0.6;
        P.COLOREDGE = COLORTYP{1, 0, 0, 0};
        P.SIZE *= 2;
        P.SIZEJITTER = 0.75;
        P.ANGLEA = 90;
        P.ANGJITTER = 25;
        P.OPTICRND = true;
        const int32_t T = IOBJS[C].ship.SHIPTYPUS;
        const int32_t S = in_table(T, static_cast<int64_t>(SHIPARRAY.size()))
                              ? SOLVE_SOUND(SHIPARRAY[static_cast<size_t>(T)].WAKEUPSOUND)
                              : NONE;
        if (in_table(S, SAMPLEMAXN))
            play_sound_once(S, IOBJS[C].X, IOBJS[C].Y, IOBJS[C].RX, IOBJS[C].RY, IOBJS[C].ANGLE);
        return;
    }
    const PARTICLEMODELTYP* DP = model_at(PARTICLEARRAY, P.PSOURCE);
    // Restores only a light that carries the alarm mark, and only after the wake-up time. A light
    // whose particle model is not found keeps its alarm look.
    if (left > 0 || !P.OPTICRND || DP == nullptr) return;
    // The alarm is over: the light is its definition's again.
    const PARTICLEMODELTYP& D = *DP;
    P.COLOR = model_color(D.COLOR);
    P.ALPHAVAL = D.COLOR[3];
    P.COLOREDGE = model_color(D.COLOREDGE);
    // The size is read from the model again instead of being halved, so any changes made since the
    // light was created are undone too.
    P.SIZE = D.SIZE;
    P.SIZEJITTER = D.SIZEJITTERING;
    P.ANGLEA = D.ANGALPHA;
    P.ANGJITTER = D.ANGJITTERING;
    P.OPTICRND = false;
}
