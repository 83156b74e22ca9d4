#include "game/play/carrier.h"

#include <algorithm>
#include <cmath>

#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "game/play/regions.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/warpfield.h"
#include "world/world.h"

int32_t SHUTDOWNSOUND = -1, STARTUPSOUND = -1;

namespace {

int32_t game_total() { return WATCH[1].COUNT; }

// The carrier's structure, -1 when the carrier is gone or in none.
int32_t carrier_structure() {
    if (!is_alive(PLAY.CARRIEROBJ) || !is_ship(PLAY.CARRIEROBJ)) return NONE;
    const int32_t S = IOBJS[PLAY.CARRIEROBJ].ATTACHOBJ;
    return is_alive(S) && IOBJS[S].TYP == STRUCT ? S : NONE;
}

// Calls VISIT for each member of the carrier's structure, in chain order.
template <typename F>
void each_member(F VISIT) {
    const int32_t S = carrier_structure();
    if (S == NONE) return;
    // A chain longer than the pool is broken; it ends there.
    int32_t steps = 0;
    for (int32_t m = IOBJS[S].strc.HEADSTRUCTOBJ; in_table(m, MAXIOBJS) && steps < MAXIOBJS;
         m = IOBJS[m].NEXTSTRUCTOBJ, steps++)
        VISIT(m);
}

// Calls VISIT for each gun whose parent is OBJ and for each barrel of such a gun.
template <typename F>
void each_gun_and_barrel(int32_t OBJ, F VISIT) {
    for (int32_t g = IOBJHEAD; g != IOBJLIMIT; g = IOBJS[g].PRED) {
        const IOBJTYP& G = IOBJS[g];
        if (G.TYP != GUN || G.PARENT != OBJ) continue;
        VISIT(g);
        const int32_t W = G.gun.GTYP;
        if (!in_table(W, static_cast<int64_t>(WEAPONARRAY.size()))) continue;
        const int32_t n = std::min(WEAPONARRAY[static_cast<size_t>(W)].PIPEN, PIPEMAXN);
        for (int32_t k = 0; k < n; k++)
            if (is_alive(G.gun.PIPE[static_cast<size_t>(k)])) VISIT(G.gun.PIPE[static_cast<size_t>(k)]);
    }
}

// A global naming the carrier or one of its parts is kept only while it names a live ship of
// that name: a part destroyed in play leaves a slot that a stranger, even a ship, may take.
void forget_lost(int32_t& OBJ, const char* NAME) {
    if (OBJ != NONE && !(is_alive(OBJ) && is_ship(OBJ) && IOBJS[OBJ].ship.SHIPNAME.str() == NAME)) OBJ = NONE;
}

void play_at_carrier(int32_t SAMPLE) {
    const IOBJTYP& C = IOBJS[PLAY.CARRIEROBJ];
    play_sound_once(SAMPLE, C.X, C.Y, C.RX, C.RY, C.ANGLE);
}

// One gun of the list powered down or up, the next one 20 ms later; true once the list is used up.
bool next_gun(void (*POWER)()) {
    if (PLAY.CARRIERWEAPONCOUNT == 0) return true;
    POWER();
    MISSION.RUN.LANDINGCOUNTER = game_total() + CARRIERSTEPMS;
    return false;
}

bool docked_at_hangar(int32_t GUIDE) {
    return is_ship(GUIDE) && ship_module_type(IOBJS[GUIDE].ship.SHIPTYPUS) == SUBTYPHANGAR;
}

}  // namespace

void FREEZE_OBJ(int32_t OBJ) { each_gun_and_barrel(OBJ, hold_last_image); }

void FREEZE_CARRIER() { each_member(FREEZE_OBJ); }

void REANIMATE_CARRIER() {
    each_member([](int32_t M) {
        reanimate(M);
        each_gun_and_barrel(M, reanimate);
    });
}

void HIDE_WEAPON(int32_t OBJ) {
    if (is_alive(OBJ) && IOBJS[OBJ].TYP == GUN) power_gun(OBJ, false);
}

void SHOW_WEAPON(int32_t OBJ) {
    if (is_alive(OBJ) && IOBJS[OBJ].TYP == GUN) power_gun(OBJ, true);
}

void BUILD_CARRIERWEAPONLIST() {
    int32_t& n = PLAY.CARRIERWEAPONCOUNT;
    n = 0;
    each_member([&n](int32_t M) {
        for (int32_t g = IOBJHEAD; g != IOBJLIMIT; g = IOBJS[g].PRED) {
            if (IOBJS[g].TYP != GUN || IOBJS[g].PARENT != M || n >= CARRIERWEAPONMAXN) continue;
            // A shuffle by insertion: the new gun takes a random place, its holder moves to the end.
            int32_t slot = 0;
            if (n > 0) {
                slot = random_int(n + 1);
                if (slot < n) PLAY.CARRIERWEAPONLIST[n] = PLAY.CARRIERWEAPONLIST[slot];
            }
            PLAY.CARRIERWEAPONLIST[slot] = g;
            n++;
        }
    });
}

void SHUTDOWN_CARRIER() {
    if (PLAY.CARRIERWEAPONCOUNT <= 0) return;
    PLAY.CARRIERWEAPONCOUNT--;
    HIDE_WEAPON(PLAY.CARRIERWEAPONLIST[PLAY.CARRIERWEAPONCOUNT]);
}

void STARTUP_CARRIER() {
    if (PLAY.CARRIERWEAPONCOUNT <= 0) return;
    PLAY.CARRIERWEAPONCOUNT--;
    SHOW_WEAPON(PLAY.CARRIERWEAPONLIST[PLAY.CARRIERWEAPONCOUNT]);
}

void PLOUGH_DOORSTEP(int32_t OBJ) {
    if (!is_alive(OBJ)) return;
    const IOBJTYP& D = IOBJS[OBJ];
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT;) {
        const int32_t next = IOBJS[i].PRED;  // the removal may free i
        const IOBJTYP& P = IOBJS[i];
        if (P.TYP == ASTEROID && P.ATTACHCODE <= -1 && (P.STATE & KILL) == 0) {
            double rx = 0, ry = 0;
            SURVEY(D.ANGLE, D.X, D.Y, P.X, P.Y, rx, ry);
            if (rx < 0 && std::fabs(rx) < DOORSTEPLENGTH && std::fabs(ry) - P.SIZE < DOORSTEPHALFWIDTH)
                remove_loose_passive(i);
        }
        i = next;
    }
}

void EDGEWAVE_COVERPLAYER() {
    if (!player_ship_live()) return;
    const IOBJTYP& P = IOBJS[player_ship()];
    EDGEWAVE_MARKUSED(warpfield_cell(P.X - PLAY.WARPFIELDX, P.Y - PLAY.WARPFIELDY), COVERPLAYERSPAN);
}

void CARRIER_LANDING() {
    forget_lost(PLAY.CARRIEROBJ, CARRIERNAME);
    forget_lost(PLAY.DOORSTEP1OBJ, DOORSTEP1NAME);
    forget_lost(PLAY.DOORSTEP2OBJ, DOORSTEP2NAME);
    forget_lost(PLAY.CARRIERDRIVEOBJ, DRIVENAME);
    // Without a carrier in a structure the level is the script's to end.
    if (carrier_structure() == NONE || !player_ship_live()) return;
    const int32_t now = game_total();
    if (MISSION.RUN.LANDINGCOUNTER >= now) return;
    MISSION.RUN.LANDINGCOUNTER = now + LANDINGIDLEMS;
    const int32_t ship = player_ship();
    const int32_t guide = IOBJS[ship].ship.GUIDINGOBJ;
    int32_t& state = MISSION.RUN.LANDINGSTATE;
    switch (state) {
        case 0:
            if (guide >= 0)
                state = 1;
            else if (guide == NONE)
                state = 2;
            break;
        case 1:
            if (guide != NONE) break;
            BUILD_CARRIERWEAPONLIST();
            SET_AUTOPILOT(PLAY.AUTOPILOT & ~APROLLING);
            play_at_carrier(SHUTDOWNSOUND);
            state = 2;
            break;
        case 2:
            if (next_gun(SHUTDOWN_CARRIER)) {
                FREEZE_CARRIER();
                state = 3;
            }
            break;
        case 3:
            if (!MISSION.RUN.TOLAND) break;
            BUILD_CARRIERWEAPONLIST();
            play_at_carrier(STARTUPSOUND);
            state = 4;
            break;
        case 4:
            if (next_gun(STARTUP_CARRIER)) {
                REANIMATE_CARRIER();
                PLAY.DOORSTEPSUBTYP = SUBTYPPLAYERIN;
                MISSION.RUN.LANDINGCOUNTER = 0;
                state = 5;
            }
            break;
        case 5:
            if (guide >= 0 && docked_at_hangar(guide)) {
                halt_ship(ship);
                state = 6;
            }
            break;
        case 6:
            MISSION.RUN.OUTCOME = OUTCOME_WON;
            if (is_alive(PLAY.CARRIERDRIVEOBJ)) {
                // The drive's own steering would stop it in its next tick: it is held off
                // for as long as the machine keeps demanding the speed.
                SHIPPARTTYP& D = IOBJS[PLAY.CARRIERDRIVEOBJ].ship;
                D.SPEEDSET = DRIVESPEED;
                D.CONTROLVAL = std::max(D.CONTROLVAL, DRIVEHOLDTICKS);
            }
            FREEZE_OBJ(PLAY.DOORSTEP1OBJ);
            FREEZE_OBJ(PLAY.DOORSTEP2OBJ);
            break;
        default: break;  // negative: the machine is off
    }
}
