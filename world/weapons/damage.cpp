// What a touch or a hit does: the touch of two bodies shows impact effects, sets off mines and
// sounds; a damaging hit pushes, costs hit points by the target's immunities, shows smoke
// stages and scrap, stuns, slows and drains, and may end a ship with its explosion, its kill
// counted and its loot dropped.
#include "world/weapons/damage.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // DEBRIESEFFECT
#include "model/items.h"
#include "model/kormain.h"  // PASSIVENAMELIST
#include "model/kormission.h"
#include "model/play.h"
#include "world/effects/effects.h"
#include "world/effects/shake.h"
#include "world/motion/shapes.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/surroundings/passives.h"
#include "world/weapons/explosions.h"
#include "world/weapons/targeting.h"
#include "world/world.h"

// Turns touches and damaging hits into effects, sounds and changed state on the struck objects,
// which are addressed by index in the shared IOBJS table and altered in place.
// GET_COLLISION_IMPACT runs touch_side once for each body and merges the two sound choices into
// one sound; GET_IMPACT picks hit_ship or hit_passive by the target's type and plays the choice
// that comes back. On the way GET_MISIMPACT may turn that choice silent. When a ship dies its
// explosion must come before its loot, because drop_loot reads the HEIROBJ that the explosion
// sets.
int32_t IMPACTMETALSOUND = NONE, IMPACTNONMETALSOUND = NONE;

namespace {

// These numbers also travel through the plain int32_t IMPACTSND of GET_MISIMPACT, whose
// declaration promises -1 and 1, so they cannot be renumbered here alone.
enum TIMPACTSOUND : int32_t { SOUNDSILENT = -1, SOUNDPLAIN = 0, SOUNDMETAL = 1 };

constexpr uint32_t DEVICESHOCKABSORBER = 32;  // ACTIVEDEVICES: shock waves hit the player a third as hard
// Ceiling of PLAY.PLAYERDMGACCU, counted in whole percent of the ship's full hit points.
constexpr int32_t PLAYERDMGACCUMAX = 10;
constexpr int32_t SCRAPMAXN = 10;          // pieces one hit throws at most
constexpr int32_t LOOTPICKUPDELAY = 1000;  // ms before dropped loot can be picked up
constexpr double LOOTSCALE = 1.5;
const char* const FLOTSAMNAME = "ps_item_flotsam";  // the carrier of more than one item

// Masses below this count as this light, as in the contact response.
double mass_of(const IOBJTYP& O) { return O.OM >= 0.001 ? O.OM : 0.001; }

bool is_mine(int32_t O) {
    if (IOBJS[O].TYP == SHIP) {
        const SHIPMODELTYP* M = ship_model_of(O);
        return M != nullptr && M->MINE;
    }
    if (IOBJS[O].TYP == ASTEROID) {
        const PASSIVEMODELTYP* P = passive_model_of(O);
        return P != nullptr && P->MINE;
    }
    return false;
}

bool is_projectile(int32_t O) { return in_table(O, MAXIOBJS) && IOBJS[O].TYP == MISSLE; }

// The hit point (X, Y) in OBJ's frame, and the heading of OTHER relative to OBJ's.
struct HITFRAMETYP {
    double RELX = 0, RELY = 0, RELANG = 0;
};
// Without a valid OTHER its heading counts as 0, which leaves -O.ANGLE. The position still comes
// from X and Y, so a hit without a source object can be placed too.
HITFRAMETYP hit_frame(int32_t OBJ, int32_t OTHER, int32_t X, int32_t Y) {
    const IOBJTYP& O = IOBJS[OBJ];
    HITFRAMETYP H;
    SURVEY(O.ANGLE, O.X, O.Y, X, Y, H.RELX, H.RELY);
    H.RELANG = in_table(OTHER, MAXIOBJS) ? IOBJS[OTHER].ANGLE - O.ANGLE : -O.ANGLE;
    if (H.RELANG >= 360) H.RELANG -= 360;
    return H;
}

// An effect of model MODEL on OBJ at the hit point, facing RELANG in OBJ's frame.
void impact_effect(int32_t OBJ, const HITFRAMETYP& H, int32_t MODEL) {
    GET_EFFECT({.PAROBJ = OBJ,
                .RELX = ROUND_INT(H.RELX),
                .RELY = ROUND_INT(H.RELY),
                .ANG = ROUND_INT(H.RELANG),
                .TYP = MODEL});
}

void impact_sound(int32_t CHOICE, int32_t X, int32_t Y) {
    if (CHOICE == SOUNDSILENT) return;
    const int32_t S = CHOICE == SOUNDMETAL ? IMPACTMETALSOUND : IMPACTNONMETALSOUND;
    // Both sound numbers start as NONE, so impacts stay quiet until they have been set.
    if (S == NONE) return;
    play_sound_once(SOLVE_SOUND(S), X, Y, 0, 0, 0);
}

// One side of a touch: OBJ touched by OTHER; its sound choice.
int32_t touch_side(int32_t OBJ, int32_t OTHER, int32_t X, int32_t Y) {
    IOBJTYP& O = IOBJS[OBJ];
    const bool mine = is_mine(OBJ);
    // Two mines touching do not set each other off, and a mine already marked KILL does not go off
    // again. In both cases the mine falls through to the plain sound without an impact effect.
    const bool sets_off = mine && !is_mine(OTHER) && (O.STATE & KILL) == 0;
    if (O.TYP == SHIP) {
        const SHIPMODELTYP* M = ship_model_of(OBJ);
        if (M == nullptr) return SOUNDPLAIN;
        if (sets_off) {
            // The mine takes over the toucher's velocity before it explodes, since GET_EXPLOSION
            // copies RX and RY into the explosion. Set afterwards, the blast would keep the mine's
            // old motion.
            O.RX = IOBJS[OTHER].RX;
            O.RY = IOBJS[OTHER].RY;
            GET_EXPLOSION(OBJ, M->EXPLOSION, NONE, false);
            return SOUNDSILENT;
        }
        if (mine) return SOUNDPLAIN;
        impact_effect(OBJ, hit_frame(OBJ, OTHER, X, Y), M->IMPACT);
        return M->METAL ? SOUNDMETAL : SOUNDPLAIN;
    }
    if (O.TYP == ASTEROID) {
        const PASSIVEMODELTYP* P = passive_model_of(OBJ);
        if (P == nullptr) return SOUNDPLAIN;
        // Only a kill that KILL_ASTEROID reports as done silences the touch; otherwise it still
        // gives the plain sound.
        if (sets_off) return KILL_ASTEROID(OBJ) ? SOUNDSILENT : SOUNDPLAIN;
        if (mine) return SOUNDPLAIN;
        impact_effect(OBJ, hit_frame(OBJ, OTHER, X, Y), P->IMPACT);
        return P->METAL ? SOUNDMETAL : SOUNDPLAIN;
    }
    return SOUNDPLAIN;
}

// The loot of an enemy ship T that has just died, drawn with the general generator.
void drop_loot(int32_t T) {
    const IOBJTYP& O = IOBJS[T];
    const int32_t e = O.ship.ENEMYINDEX;
    if (!in_table(e, ENEMYN)) return;
    const ENEMYTYP& E = ENEMIES[e];
    const int32_t r = 1 + random_int(100);
    LOGENTRY(">>> loot rnd " + std::to_string(r));
    LOGENTRY(" loot prob " + std::to_string(E.LOOTPROB));
    // r runs from 1 to 100, so LOOTPROB is a percentage: with 30, the rolls 1 to 30 drop something
    // and 31 to 100 do not. At 0 nothing ever drops.
    if (E.LOOTPROB < r) return;

    // Unknown item names were read as -1: they are no candidates.
    std::array<int32_t, LOOTMAXN> candidates{};
    int32_t n = 0;
    const int32_t lootn = std::clamp(E.LOOTN, 0, LOOTMAXN);
    for (int32_t k = 0; k < lootn; k++)
        if (in_table(E.LOOT[k], ITEMN)) candidates[n++] = E.LOOT[k];
    LOGENTRY(" loot n " + std::to_string(E.LOOTN));
    std::array<int32_t, ITEMINDEXN> drop = filled<int32_t, ITEMINDEXN>(NONE);
    int32_t dropn = 0;
    // Draws without putting back, until LOOTNUM items are drawn, the carrier's slots are full or
    // no candidate is left. From candidates 4, 7, 9 a j of 1 takes 7 and closes the gap to 4, 9.
    // An item listed twice can be drawn twice. The last candidate is taken without a random draw.
    while (dropn < E.LOOTNUM && dropn < ITEMINDEXN && n > 0) {
        const int32_t j = n > 1 ? random_int(n) : 0;
        LOGENTRY(" loot nr " + std::to_string(j));
        drop[dropn++] = candidates[j];
        for (int32_t k = j; k + 1 < n; k++) candidates[k] = candidates[k + 1];
        n--;
    }
    if (dropn == 0) return;

    // drop[0] is a valid ITEMS index here, because unknown items were filtered out and an empty
    // draw has already returned. The passive found may still be none, hence the check that
    // follows.
    const int32_t carrier =
        E.LOOTNUM > 1 && E.LOOTN > 1 ? SEARCH_STRINGLIST(PASSIVENAMELIST, FLOTSAMNAME) : ITEMS[drop[0]].PASSIVEDEF;
    if (!in_table(carrier, static_cast<int64_t>(PASSIVEARRAY.size()))) return;
    const int32_t C =
        GET_ASTEROID({.TYPUS = carrier, .X = ROUND_INT(O.X), .Y = ROUND_INT(O.Y), .NEWDIR = true, .SFAC = LOOTSCALE});
    if (C == NONE) return;
    IOBJTYP& R = IOBJS[C];
    // The whole array is copied, so slots beyond the drawn items hold NONE.
    R.pas.ITEMINDEX = drop;
    R.pas.ITEMCOUNTER = time_add(WATCH[1].COUNT, LOOTPICKUPDELAY);
    R.pas.ITEMSCANCOUNTER = 0;
    R.pas.EMPTYMAGAZINE = true;
    // It slides off the wreck before it can bump into it.
    if (O.HEIROBJ != NONE) {
        // HEIROBJ is the wreck left by GET_EXPLOSION. Naming it as creator, with CREATORCOLLISION
        // at 0, makes the collision pass treat the two as areas only until they have been apart
        // once.
        R.CREATEDBY = O.HEIROBJ;
        R.CREATORCOLLISION = 0;
    }
}

// A damaging hit on ship T; the sound choice it leaves.
int32_t hit_ship(int32_t T, int32_t SRC, int32_t SRCX, int32_t SRCY, double IERG, const DAMFACTYP& DAMFAC,
                 const MISSLEMODELTYP* MISPTR, uint8_t IMPBORDER) {
    SHIPMODELTYP* M = ship_model_of(T);
    if (M == nullptr) return SOUNDSILENT;
    IOBJTYP& O = IOBJS[T];
    SHIPPARTTYP& S = O.ship;
    const int32_t player = player_ship();
    const bool is_player = T == player;
    const HITFRAMETYP H = hit_frame(T, SRC, SRCX, SRCY);
    int32_t sound = M->METAL ? SOUNDMETAL : SOUNDPLAIN;

    if (is_projectile(SRC)) {
        const double I = DAMFAC[DAMIMPULS] * IERG * M->IMMUNE[DAMIMPULS];
        // An attached ship is not pushed. The push uses IERG before the shock absorber reduces it,
        // so the device softens what follows but not the push.
        if (I != 0 && O.ATTACHCODE < 0) BOLT_RESPONSE(T, SRC, SRCX, SRCY, I, false);
    }
    if (is_player && (PLAY.ACTIVEDEVICES & DEVICESHOCKABSORBER) != 0 && is_projectile(SRC) &&
        (IOBJS[SRC].mis.CLAS & MSHOCK) != 0) {
        // From here on damage, stun, slowing and drain all work with the reduced energy: 9 becomes
        // 3. The impact effects come from the ship's FIELDMISSLE model if it has one, else from
        // the original projectile model.
        IERG /= 3;
        if (const MISSLEMODELTYP* F = model_at(MISSLEARRAY, M->FIELDMISSLE)) MISPTR = F;
    }
    // Runs before the damage is worked out, so the projectile's impact effect shows even on a ship
    // immune to structural damage.
    GET_MISIMPACT(T, ROUND_INT(H.RELANG), ROUND_INT(H.RELX), ROUND_INT(H.RELY), MISPTR, IMPBORDER, sound);

    bool died = false;
    const double D = M->IMMUNE[DAMSTRUCTURE] * DAMFAC[DAMSTRUCTURE] * IERG;
    if (D > 0) {
        const bool by_player_side = in_table(SRC, MAXIOBJS) && IOBJS[SRC].PLAYERORIGIN;
        if (by_player_side && !is_player) {
            // A hit from the player's side wakes the enemy only if COVERCOUNTER was running and at
            // least HUNTDURATION has passed since it. The subtraction is done in 64 bits so that
            // it cannot overflow. The counter is cleared either way.
            if (O.COVERCOUNTER != NONE && static_cast<int64_t>(WATCH[1].COUNT) - O.COVERCOUNTER >= S.HUNTDURATION)
                WAKEUP_ENEMY(T);
            O.COVERCOUNTER = NONE;
        }
        const double OM = mass_of(O);
        const int32_t hp0 = TRUNC_INT(O.OHP);
        const int32_t pct0 = TRUNC_INT(100 * O.OHP / OM);
        const int32_t stage0 = damage_stage_count(S.DAMPN, O.OHP, OM);
        O.OHP = std::max(0.0, O.OHP - D);
        // Counts the stages before and after the loss, so one heavy hit that crosses two stages
        // adds two smoke effects, and a hit within a stage adds none.
        const int32_t stages = damage_stage_count(S.DAMPN, O.OHP, OM) - stage0;
        for (int32_t k = 0; k < stages; k++) add_damage_smoke(T, *M, ROUND_INT(H.RELX), ROUND_INT(H.RELY));
        // Compares whole hit points, not the size of the loss: 10.4 to 9.9 counts as 1, while 10.9
        // to 10.1 counts as 0. Many small hits therefore throw scrap only when they cross a whole
        // number.
        const int32_t lost = hp0 - TRUNC_INT(O.OHP);
        GET_SCRAP(lost, SRCX, SRCY, M->DAMFIRSTIMG, M->DAMIMGN);
        if (lost >= 1) impact_effect(T, H, M->IMPACT);
        if (is_player) {
            SHAKE_ZOOM(D * 5 / OM);
            // Adds the whole percent lost. With a mass of 200, falling from 150 to 139 hit points
            // goes from 75 to 69 percent and adds 6, up to the ceiling.
            PLAY.PLAYERDMGACCU = std::min(PLAYERDMGACCUMAX, PLAY.PLAYERDMGACCU + pct0 - TRUNC_INT(100 * O.OHP / OM));
            // The kit may mend the ship at once, before death is looked at.
            if (O.OHP == 0 && (PLAY.ACTIVEDEVICES & DEVICEEMERGENCYKIT) != 0) WORLDHOOKS.EMERGENCYKIT();
        }
        // The comparison with 0 is exact because the loss was clamped there. The KILL test keeps a
        // ship that is already dying from being counted, exploded and looted a second time. A
        // PROTECT ship stays in play at 0.
        if (O.OHP == 0 && (O.STATE & KILL) == 0 && !S.PROTECT) {
            died = true;
            if (by_player_side) {
                // Without a valid player ship the kill counts as a foe.
                const bool friends = in_table(player, MAXIOBJS) && !are_foes(T, player);
                if (friends) {
                    MISSION.RUN.COUNTERS[COUNTERKILLFRIEND].COUNTERVAL += 1;
                } else {
                    MISSION.RUN.COUNTERS[COUNTERKILLFOE].COUNTERVAL += 1;
                    // EXITUS lives in the ship model, so all ships of the model share it. Slot 1
                    // takes foes killed by the player's side and slot 2 kills by others; a friend
                    // killed by the player's side enters neither.
                    M->EXITUS[1] += 1;
                }
            } else {
                M->EXITUS[2] += 1;
            }
        }
    } else {
        sound = SOUNDSILENT;
    }

    if (is_player) {
        // Stun, slowing and drain also apply when the hit did no structural damage. Each keeps the
        // larger of the old and new value, so repeated hits do not add up: 40 followed by 25 stays
        // 40.
        const int32_t v = ROUND_INT(DAMFAC[DAMPILOT] * IERG);
        if (v > 0) S.CONTROLVAL = std::max(S.CONTROLVAL, v);
    }
    const double electric = DAMFAC[DAMELECTRIC] * IERG * M->IMMUNE[DAMELECTRIC];
    if (electric > 0) S.ELECTRICVAL = std::max(S.ELECTRICVAL, ROUND_INT(electric));
    const double move = DAMFAC[DAMMOVE] * IERG * M->IMMUNE[DAMMOVE];
    if (move > 0) S.MOVEVAL = std::max(S.MOVEVAL, ROUND_INT(move));
    const double energy = DAMFAC[DAMENERGY] * IERG;
    if (energy > 0) {
        // A structure member's drain goes to its structure.
        const int32_t W = O.ATTACHCODE > NONE && in_table(O.ATTACHOBJ, MAXIOBJS) ? O.ATTACHOBJ : T;
        IOBJS[W].WARPVAL = std::max(IOBJS[W].WARPVAL, ROUND_INT(energy));
    }

    if (died) {
        // Sets KILL and makes the wreck. It waits until here so that the ship's own values are
        // complete first, and it must precede drop_loot, which reads the wreck from HEIROBJ.
        GET_EXPLOSION(T, M->EXPLOSION, NONE, false);
        drop_loot(T);
    }
    return sound;
}

// A damaging hit on passive T; the sound choice it leaves.
int32_t hit_passive(int32_t T, int32_t SRC, int32_t SRCX, int32_t SRCY, double IERG, const DAMFACTYP& DAMFAC,
                    const MISSLEMODELTYP* MISPTR, uint8_t IMPBORDER) {
    const PASSIVEMODELTYP* P = passive_model_of(T);
    if (P == nullptr) return SOUNDSILENT;
    IOBJTYP& O = IOBJS[T];
    const HITFRAMETYP H = hit_frame(T, SRC, SRCX, SRCY);
    int32_t sound = P->METAL ? SOUNDMETAL : SOUNDPLAIN;
    const bool member = O.ATTACHCODE > NONE;

    if (!member) {
        const double I = DAMFAC[DAMIMPULS] * IERG;
        if (I != 0 && is_projectile(SRC) && !O.pas.PERMEABLE) BOLT_RESPONSE(T, SRC, SRCX, SRCY, I, P->COLLISIONNOSPIN);
    }
    GET_MISIMPACT(T, ROUND_INT(H.RELANG), ROUND_INT(H.RELX), ROUND_INT(H.RELY), MISPTR, IMPBORDER, sound);
    const double D = P->IMMUNESTRUCTURE * DAMFAC[DAMSTRUCTURE] * IERG;
    // By now the push and the projectile's impact effect have happened. A passive that takes no
    // structural damage gets no hit sound and, unlike a ship, no energy drain.
    if (!(D > 0)) return SOUNDSILENT;

    if (member) {
        // A structure's passive shows the hit but loses nothing.
        const int32_t pieces = TRUNC_INT(D);
        GET_SCRAP(pieces, SRCX, SRCY, P->DAMFIRSTIMG, P->DAMIMGN);
        if (pieces >= 1) impact_effect(T, H, P->IMPACT);
        return sound;
    }
    const int32_t hp0 = TRUNC_INT(O.OHP);
    O.OHP = std::max(0.0, O.OHP - D);
    const int32_t lost = hp0 - TRUNC_INT(O.OHP);
    GET_SCRAP(lost, SRCX, SRCY, P->DAMFIRSTIMG, P->DAMIMGN);
    if (lost >= 1) impact_effect(T, H, P->IMPACT);
    const double energy = DAMFAC[DAMENERGY] * IERG;
    if (energy > 0) O.WARPVAL = std::max(O.WARPVAL, ROUND_INT(energy));
    if (O.OHP == 0 && (O.STATE & KILL) == 0) KILL_ASTEROID(T);
    return sound;
}

}  // namespace

void GET_COLLISION_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG) {
    // A mine reacts to the slightest touch, so the threshold is waived when either body is one.
    if (IERG < 1 && !is_mine(TRGOBJ) && !is_mine(SRCOBJ)) return;
    const int32_t t = touch_side(TRGOBJ, SRCOBJ, SRCX, SRCY);
    const int32_t s = touch_side(SRCOBJ, TRGOBJ, SRCX, SRCY);
    // touch_side returns silent only for a mine that went off, so one silent side suppresses the
    // touch sound for both.
    if (t != SOUNDSILENT && s != SOUNDSILENT)
        impact_sound(t == SOUNDMETAL || s == SOUNDMETAL ? SOUNDMETAL : SOUNDPLAIN, SRCX, SRCY);
    const int32_t player = player_ship();
    if (player == TRGOBJ || player == SRCOBJ) SHAKE_ZOOM(IERG * 0.1 / mass_of(IOBJS[player]));
}

void GET_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG, const DAMFACTYP& DAMFAC,
                const MISSLEMODELTYP* MISPTR, uint8_t IMPBORDER) {
    // Guards the table lookups below. A target that is neither ship nor passive passes through
    // with the silent choice.
    if (IERG == 0 || !in_table(TRGOBJ, MAXIOBJS)) return;
    int32_t sound = SOUNDSILENT;
    if (IOBJS[TRGOBJ].TYP == SHIP)
        sound = hit_ship(TRGOBJ, SRCOBJ, SRCX, SRCY, IERG, DAMFAC, MISPTR, IMPBORDER);
    else if (IOBJS[TRGOBJ].TYP == ASTEROID)
        sound = hit_passive(TRGOBJ, SRCOBJ, SRCX, SRCY, IERG, DAMFAC, MISPTR, IMPBORDER);
    impact_sound(sound, SRCX, SRCY);
}

void GET_MISIMPACT(int32_t OBJ, int32_t ANG, int32_t X, int32_t Y, const MISSLEMODELTYP* MP, uint8_t BORDER,
                   int32_t& IMPACTSND) {
    (void)ANG;  // the side that was hit decides which way the effect faces
    if (MP == nullptr) return;
    const int32_t model = IMPACTSND == SOUNDMETAL ? MP->IMPACTOVRMETAL : MP->IMPACTOVRNOMETAL;
    if (model == NONE || BORDER == 0) return;
    uint8_t B = BORDER;
    // The side bits 1 and 4 face each other, as do 2 and 8, and a pair set together is dropped. A
    // BORDER of 7 (1, 2 and 4) becomes 2 and gives angle 0; 5 alone becomes 0 and shows nothing.
    if ((B & 5) == 5) B &= static_cast<uint8_t>(~5);
    if ((B & 10) == 10) B &= static_cast<uint8_t>(~10);
    int32_t angle;
    switch (B) {
        case 1: angle = 270; break;
        case 2: angle = 0; break;
        // Two neighbouring sides give the diagonal between their angles: side 1 is 270 and side 2
        // is 0, so together they give 315.
        case 3: angle = 315; break;
        case 4: angle = 90; break;
        case 6: angle = 45; break;
        case 8: angle = 180; break;
        case 9: angle = 225; break;
        case 12: angle = 135; break;
        default: return;  // all four sides cancelled: no side to face away from
    }
    GET_EFFECT({.PAROBJ = OBJ, .RELX = X, .RELY = Y, .ANG = angle, .TYP = model});
    if (in_table(model, static_cast<int64_t>(EFFECTARRAY.size())) && EFFECTARRAY[model].SOUND != NONE)
        IMPACTSND = SOUNDSILENT;
}

void GET_SCRAP(int32_t SP, int32_t X, int32_t Y, int32_t IMGFIRST, int32_t IMGN) {
    // A count of 0 or less makes no pieces, so callers may pass a loss of 0 unchecked.
    const int32_t n = std::min(SP, SCRAPMAXN);
    for (int32_t k = 0; k < n; k++) {
        const int32_t E = GET_EFFECT({.RELX = X, .RELY = Y, .ANG = RANDOMX(360), .TYP = DEBRIESEFFECT});
        // When no effect can be made, the remaining pieces are given up as well.
        if (E == NONE) return;
        IOBJTYP& P = IOBJS[E];
        P.eff.EFFECTPHASE = 5 + RANDOMX(20);
        // Subtracting 7 centres the draw on 0, so pieces drift and spin either way.
        P.RX = RANDOMX(15) - 7;
        P.RY = RANDOMX(15) - 7;
        P.VANGLE = RANDOMX(15) - 7;
        const int32_t img = RANDOMX(IMGN);
        // A model without scrap images keeps the debris effect's own.
        if (IMGFIRST != NONE) P.FIRSTIMAGE = IMGFIRST + img;
        APPLY_EFFECTFADE(E, 0.2);
    }
}
