// The player's command applied to the ship: the speed settings and the turn the controls asked
// for this frame.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "model/play.h"
#include "world/world.h"

namespace {

constexpr uint32_t DEVICEBOOST = 8;  // ACTIVEDEVICES: thrust times 1.5
constexpr double BOOSTFACTOR = 1.5;
constexpr double RUDDERDIVISOR = 64;  // cursor units per degree of turn per tick

void add_rounded(int32_t& V, double D) { V = saturate_int32(V + std::llround(D)); }

void thrust(const COMMANDTYP& C, SHIPPARTTYP& SHIP) {
    double M = SHIP.MAXSPEED;
    if ((PLAY.ACTIVEDEVICES & DEVICEBOOST) != 0) M *= BOOSTFACTOR;
    if (C.RELATIVE) {
        if (C.AHEAD) add_rounded(SHIP.SPEEDSET, M);
        if (C.BACK) add_rounded(SHIP.SPEEDSET, -M);
        if (C.LEFT) add_rounded(SHIP.SIDESPEEDSET, M);
        if (C.RIGHT) add_rounded(SHIP.SIDESPEEDSET, -M);
        return;
    }
    // Along the screen's axes: each direction split between the ship's own two.
    const double r = C.HEADING * std::numbers::pi / 180;
    const double s = std::sin(r), c = std::cos(r);
    if (C.AHEAD) {
        add_rounded(SHIP.SPEEDSET, M * c);
        add_rounded(SHIP.SIDESPEEDSET, -M * s);
    }
    if (C.BACK) {
        add_rounded(SHIP.SPEEDSET, -M * c);
        add_rounded(SHIP.SIDESPEEDSET, M * s);
    }
    if (C.LEFT) {
        add_rounded(SHIP.SPEEDSET, M * s);
        add_rounded(SHIP.SIDESPEEDSET, M * c);
    }
    if (C.RIGHT) {
        add_rounded(SHIP.SPEEDSET, -M * s);
        add_rounded(SHIP.SIDESPEEDSET, -M * c);
    }
}

}  // namespace

void APPLY_COMMAND() {
    const COMMANDTYP& C = PLAY.COMMAND;
    if (!C.HAND || !player_ship_live()) return;
    const int32_t S = player_ship();
    SHIPPARTTYP& ship = as_ship(S);
    ship.SPEEDSET = 0;
    ship.SIDESPEEDSET = 0;
    if (!C.STEER) return;
    thrust(C, ship);
    if (C.RUDDERMODE) {
        IOBJS[S].VANGLESET = -C.CURSORX / RUDDERDIVISOR;
        return;
    }
    TURN(S, -RELANGLE(C.HEADING, 0, 0, -C.CURSORY, C.CURSORX), true);
}
