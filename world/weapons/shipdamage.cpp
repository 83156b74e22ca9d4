// The damage stages of a ship and the steps that add or retire their smokes, shared by the hit
// routine, the predamage of a new ship, the player's repair and the mission script.
#include <algorithm>

#include "framework/kornum.h"
#include "world/motion/motion.h"
#include "world/weapons/damage.h"
#include "world/weapons/explosions.h"
#include "world/world.h"

int32_t damage_stage_count(int32_t DAMPN, double H, double OM) {
    // Without stages or hit points there is nothing to show, and no division by 0.
    if (DAMPN <= 0 || !(OM > 0)) return 0;
    return TRUNC_INT(DAMPN * (1 - H / OM));
}

void repair_ship(int32_t S, double PERCENT) {
    if (!in_table(S, MAXIOBJS) || IOBJS[S].TYP != SHIP) return;
    IOBJTYP& O = IOBJS[S];
    SHIPPARTTYP& SH = O.ship;
    const int32_t before = damage_stage_count(SH.DAMPN, O.OHP, O.OM);
    O.OHP = std::min(O.OHP + PERCENT / 100 * O.OM, O.OM);
    int32_t retire = before - damage_stage_count(SH.DAMPN, O.OHP, O.OM);
    for (; retire > 0 && in_table(SH.HEADDAMAGE, MAXIOBJS); retire--) {
        EFFECTPARTTYP& E = IOBJS[SH.HEADDAMAGE].eff;
        E.EFFECTPHASE = 2;  // fades out
        SH.HEADDAMAGE = E.PREDEFFECT;
    }
}

void damage_ship(int32_t S, double PERCENT) {
    if (!in_table(S, MAXIOBJS) || IOBJS[S].TYP != SHIP) return;
    IOBJTYP& O = IOBJS[S];
    const SHIPMODELTYP* M = model_at(SHIPARRAY, O.ship.SHIPTYPUS);
    const int32_t before = damage_stage_count(O.ship.DAMPN, O.OHP, O.OM);
    O.OHP -= PERCENT / 100 * O.OM;
    const int32_t added = damage_stage_count(O.ship.DAMPN, O.OHP, O.OM) - before;
    for (int32_t k = 0; M != nullptr && k < added; k++) {
        double KX = 0, KY = 0;
        GET_KNOT_XY(S, KX, KY);
        add_damage_smoke(S, *M, ROUND_INT(KX), ROUND_INT(KY));
    }
    if (O.OHP <= 0) {
        O.OHP = 0;
        if ((O.STATE & KILL) == 0 && !O.ship.PROTECT) GET_EXPLOSION(S, M != nullptr ? M->EXPLOSION : NONE, NONE, false);
    }
}
