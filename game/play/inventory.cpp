/*
 * Holds the player's item slots and shared ammunition store, and the rules for picking up,
 * dropping, using, reloading and crafting. Slot-based actions start from the focused slot in
 * INVENTORYRUN and do nothing when it is empty. Gains, whether picked up or crafted, pass through
 * ITEM_TO_INVENTORY, which stacks units, evens out magazines and sends loose rounds to AMMOSTORE.
 * Reload deadlines live in the slots and are compared with WATCH[1]. UPDATE_CRAFTING has to mark
 * the recipes and set the focus before CRAFT_RECIPE can do anything.
 */
#include "game/play/inventory.h"

#include <algorithm>
#include <array>

#include "framework/kornum.h"
#include "framework/mystringlist.h"
#include "framework/timer.h"
#include "game/campaign/runrecord.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "world/world.h"

// A sample below 0 makes play_2d return at once, so these stay silent until they are given a
// sample.
int32_t CRAFTSOUND = -1, EMPTYSOUND = -1, DEFAULTRELOADSOUND = -1, PICKUPSOUND = -1, DROPSOUND = -1;

namespace {

constexpr float SOUNDPRIO = 0.5f;
constexpr float EMPTYSOUNDPRIO = 0.3f;
constexpr double DROPSTEP = 100;
constexpr double PICKUPREACH = 100;  // beyond the ship's edge distance

const ITEMTYP* item_at(int32_t I) { return in_table(I, ITEMN) ? &ITEMS[I] : nullptr; }

// Returns nullptr for a focus out of range, an unknown item or a stack below one, so callers can
// index ITEMS and divide by STACKSIZE without checking again.
INVENTORYTYP* focused_slot() {
    if (!in_table(INVENTORYRUN.INVENTORYFOCUS, INVENTORYMAXN)) return nullptr;
    INVENTORYTYP& S = INVENTORY[static_cast<size_t>(INVENTORYRUN.INVENTORYFOCUS)];
    return item_at(S.ITEM) != nullptr && S.STACKSIZE > 0 ? &S : nullptr;
}

int32_t now() { return WATCH[1].COUNT; }

void play_2d(int32_t SAMPLE, float PRIO) {
    if (SAMPLE < 0) return;
    const int32_t voice = world_sound.get_2d(static_cast<uint32_t>(SAMPLE), PRIO);
    if (voice != NONE) world_sound.fx_play(voice);
}

// The store's rounds of ammunition type A; nullptr for a type the store has no place for.
int32_t* store_of(int32_t A) { return ammo_type_valid(A) ? &AMMOSTORE[static_cast<size_t>(A)] : nullptr; }

// The sum is formed in 64 bits and clamped before it is stored, so a nearly full store does not
// wrap. Types without a store are ignored.
void add_rounds(int32_t A, int64_t N) {
    if (int32_t* s = store_of(A)) *s = clamp_to_int32(static_cast<double>(*s + N));
}

// The current press of fire is used up, so holding the key does not repeat what it did.
void consume_fire_press() { take_press(PLAY.COMMAND, GAMECTRL_FIRE); }

// The heading next to the player's ship that drops and remains are placed at.
int32_t beside_heading(const IOBJTYP& R) {
    // A quarter turn from the ship's own heading, brought back under 360: an ANGLE of 300 gives
    // 390, then 30.
    int32_t h = ROUND_INT(R.ANGLE + 90);
    if (h >= 360) h -= 360;
    return h;
}

// Item DEFNAME put into space next to the player's ship; the passive, or below 0 when none.
int32_t drop_beside_ship(const std::string& DEFNAME) {
    if (!player_ship_live()) return NONE;
    const IOBJTYP& R = IOBJS[player_ship()];
    const int32_t N = CREATE_ITEM_PASSIVE(DEFNAME, R.X, R.Y, beside_heading(R), R.SIZE, DROPSTEP);
    if (N >= 0) play_2d(DROPSOUND, SOUNDPRIO);
    return N;
}

// The first slot holding ITEM, -1 none.
int32_t first_slot_of(int32_t ITEM) {
    for (int32_t s = 0; s < INVENTORYMAXN; s++)
        if (INVENTORY[static_cast<size_t>(s)].ITEM == ITEM) return s;
    return NONE;
}

// Recipe R's ingredients found unit by unit in the slots: SLOTS and whether all are there.  A
// recipe naming an unknown item is never craftable.
bool find_ingredients(RECIPETYP& R) {
    R.SLOTS = 0;
    if (item_at(R.ITEM) == nullptr) return false;
    // Units already claimed per slot, so a recipe listing the same item twice needs two units: a
    // single stack of one satisfies only the first.
    std::array<int32_t, INVENTORYMAXN> used{};
    const int32_t n = std::clamp(R.INGREDIENTN, 0, INGREDIENTMAXN);
    bool found_all = true;
    for (int32_t k = 0; k < n; k++) {
        const int32_t ing = R.INGREDIENTS[k];
        if (item_at(ing) == nullptr) return false;
        bool found = false;
        for (int32_t s = 0; s < INVENTORYMAXN && !found; s++) {
            const INVENTORYTYP& S = INVENTORY[static_cast<size_t>(s)];
            if (S.ITEM != ing || used[static_cast<size_t>(s)] >= S.STACKSIZE) continue;
            // SLOTS is a bit set with bit s for slot s. The loop goes on after a missing
            // ingredient, so the slots of those that are present are still marked.
            R.SLOTS |= 1u << s;
            used[static_cast<size_t>(s)]++;
            found = true;
        }
        found_all = found_all && found;
    }
    return found_all;
}

// The weapon guns mounted now, in PLAYERWEAPONOBJS order.
int32_t mounted_guns(std::array<int32_t, PLAYERWEAPONN>& G) {
    int32_t n = 0;
    for (int32_t g : PLAY.PLAYERWEAPONOBJS)
        if (in_table(g, MAXIOBJS) && IOBJS[g].TYP == GUN) G[static_cast<size_t>(n++)] = g;
    return n;
}

void use_weapon(INVENTORYTYP& S, const ITEMTYP& IT, const IOBJTYP& R) {
    // The fire press is not consumed on these early returns, so a held key can fire as soon as the
    // weapon is ready.
    if (R.ship.ELECTRICVAL != 0 || now() < S.RELOADCOUNTER) return;
    if (S.MAGAZINE > 0) {
        std::array<int32_t, PLAYERWEAPONN> guns{};
        const int32_t n = mounted_guns(guns);
        // The first of guns 0 and 1 that is mounted paces the salvos; with neither, the
        // weapon is not ready.
        int32_t first = NONE;
        for (int32_t k = 0; k < 2 && first == NONE; k++) {
            const int32_t g = PLAY.PLAYERWEAPONOBJS[static_cast<size_t>(k)];
            if (in_table(g, MAXIOBJS) && IOBJS[g].TYP == GUN) first = g;
        }
        if (first == NONE || IOBJS[first].gun.GUNPHASE != 0) return;
        // One gun with a salvo still pending holds back the whole group, so the guns stay in step.
        for (int32_t k = 0; k < n; k++)
            if (IOBJS[guns[static_cast<size_t>(k)]].gun.GUNSALVO != 0) return;
        int32_t step = 0;
        if (IT.MAGAZINESIZE != 1) {
            const WEAPONMODELTYP* W = model_at(WEAPONARRAY, IT.WEAPONDEF);
            // Spreads the guns evenly over one repeat period: GUNREP 30 with three guns gives
            // phases 0, 10 and 20. n is at least 1 here, because the pacing gun found above is
            // also counted in it.
            step = W != nullptr ? W->GUNREP / n : 0;
        }
        for (int32_t k = 0; k < n; k++) {
            GUNPARTTYP& G = IOBJS[guns[static_cast<size_t>(k)]].gun;
            G.GUNPHASE = static_cast<double>(int64_t{k} * step);
            G.GUNSALVO = 1;
        }
        // A salvo costs one unit of MAGAZINE however many guns are mounted.
        S.MAGAZINE--;
        // RELOAD works on the focused slot, which is the one USE_ITEM passed in as S. With false,
        // only the weapon's own reload sound can be heard.
        if (S.MAGAZINE == 0) RELOAD(false);
        return;
    }
    const int32_t* store = store_of(IT.ATYP);
    // A reload gives every weapon in the stack the same number of rounds, so the store must hold
    // at least one per weapon.
    if (store != nullptr && *store >= S.STACKSIZE) {
        RELOAD(true);
    } else {
        play_2d(EMPTYSOUND, EMPTYSOUNDPRIO);
        consume_fire_press();
    }
}

void use_consumable(const ITEMTYP& IT, const IOBJTYP& R) {
    // A repair item is not spent on an undamaged ship. HPS 0 marks the slow-motion kind, which
    // works at any health.
    if (R.OHP >= R.OM && IT.HPS != 0) return;
    if (IT.HPS == 0)
        INIT_SLOWMOTION();
    else
        APPLY_REPAIR(IT.HPS);
    play_2d(IT.CONSUMESOUND, SOUNDPRIO);
    const std::string remains = IT.REMAINS;
    // The used unit goes first, so a slot it frees can take the remains. They are dropped in space
    // only on NONE (no room); an unknown name gives -2 and drops nothing.
    DEC_SLOT(INVENTORYRUN.INVENTORYFOCUS);
    if (!remains.empty() && CREATE_ITEM_INVENTORY(remains) == NONE) drop_beside_ship(remains);
    consume_fire_press();
}

}  // namespace

void INIT_INVENTORY() {
    INVENTORYRUN = INVENTORYRUNTYP{};
    INVENTORYSIZE = 0;
    INIT_INV(INVENTORY);
    INIT_AMMO(AMMOSTORE);
    PLAY.PLAYERWEAPONOBJS.fill(NONE);
    PLAY.ACTIVEDEVICES = 0;
    for (RECIPETYP& r : RECIPES) r.CRAFTABLE = false;
}

// Both counters hold times on WATCH[1]; zero means already past, so weapons are ready at once and
// no pickup highlight lingers.
void RESTART_INVENTORY_CLOCKS() {
    for (INVENTORYTYP& S : INVENTORY) S.RELOADCOUNTER = S.PICKUPCOUNTER = 0;
}

// A stack with room is preferred over an empty slot, even one further forward. NONE means an
// unknown item or no room.
int32_t SEARCH_INVENTORY(int32_t ITEMNR) {
    const ITEMTYP* it = item_at(ITEMNR);
    if (it == nullptr) return NONE;
    for (int32_t s = 0; s < INVENTORYMAXN; s++) {
        const INVENTORYTYP& S = INVENTORY[static_cast<size_t>(s)];
        if (S.ITEM == ITEMNR && S.STACKSIZE < it->STACKMAXSIZE) return s;
    }
    for (int32_t s = 0; s < INVENTORYMAXN; s++)
        if (INVENTORY[static_cast<size_t>(s)].ITEM == NONE) return s;
    return NONE;
}

int32_t ITEM_TO_INVENTORY(int32_t ITEMNR, bool EMPTY) {
    if (item_at(ITEMNR) == nullptr) return NONE;
    ITEMTYP& IT = ITEMS[ITEMNR];
    if (IT.DISCOVERSTATE == 0) IT.DISCOVERSTATE = 1;
    // Ammunition takes no slot, so it is accepted even when the inventory is full, and EMPTY does
    // not matter for it.
    if (IT.ITEMCLASS == IAMMO) {
        add_rounds(IT.AMMOTYP, IT.CLIPSIZE);
        return AMMOSLOT;
    }
    const int32_t slot = SEARCH_INVENTORY(ITEMNR);
    if (slot == NONE) return NONE;
    INVENTORYTYP& S = INVENTORY[static_cast<size_t>(slot)];
    // A newly taken slot is cleared, so the magazine and counters of its former item do not carry
    // over.
    if (S.ITEM != ITEMNR) S = INVENTORYTYP{};
    S.ITEM = ITEMNR;
    // A hand-edited saved run may hold a stack below one: the new unit starts it again.
    S.STACKSIZE = std::max(S.STACKSIZE, 0) + 1;
    S.PICKUPCOUNTER = time_add(now(), PICKUPHIGHLIGHT);
    INVENTORYSIZE = occupied_slots();
    if (IT.ITEMCLASS == IWEAPON) {
        // A stack shares one MAGAZINE value, so all rounds are pooled and divided again. Two
        // weapons with 10 each plus a new one with 30 make 50: each gets 16 and the 2 left over go
        // to the store.
        int64_t total = int64_t{S.STACKSIZE - 1} * S.MAGAZINE;
        if (!EMPTY) total += IT.MAGAZINESIZE;
        S.MAGAZINE = clamp_to_int32(static_cast<double>(total / S.STACKSIZE));
        add_rounds(IT.ATYP, total - int64_t{S.MAGAZINE} * S.STACKSIZE);
        S.RELOADCOUNTER = 0;
        if (slot == INVENTORYRUN.INVENTORYFOCUS) UPDATE_PLAYERWEAPONS();
    } else if (IT.ITEMCLASS == IDEVICE) {
        UPDATE_DEVICES();
    }
    return slot;
}

// Returns -2 for an unknown name, apart from NONE for no room, so callers can tell when dropping
// the item instead makes sense. Weapons made here arrive with an empty magazine.
int32_t CREATE_ITEM_INVENTORY(const std::string& ITEMDEFNAME) {
    const int32_t i = SEARCH_STRINGLIST(ITEMDEFNAMELIST, ITEMDEFNAME);
    if (item_at(i) == nullptr) return -2;
    return ITEM_TO_INVENTORY(i, true);
}

int32_t NEXT_ITEM() {
    const int32_t P = player_ship();
    if (!in_table(P, MAXIOBJS)) return NONE;
    const IOBJTYP& R = IOBJS[P];
    const double reach = R.EDGEDIST + PICKUPREACH;
    // Squared distances are compared, which avoids a square root. The limit shrinks with each
    // nearer find, and of two equally near items the first met stays.
    double best = reach * reach;
    int32_t found = NONE;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP != ASTEROID || (O.STATE & KILL) != 0 || O.pas.ITEMINDEX[0] == NONE) continue;
        const double dx = O.X - R.X, dy = O.Y - R.Y, d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t PICKUP_PASSIVE(int32_t OBJ) {
    if (!is_alive(OBJ) || IOBJS[OBJ].TYP != ASTEROID) return NONE;
    const PASSIVEPARTTYP& S = IOBJS[OBJ].pas;
    const int32_t slot = ITEM_TO_INVENTORY(S.ITEMINDEX[0], S.EMPTYMAGAZINE);
    // With no room the object is left untouched in space; the item is taken from it only once the
    // inventory has accepted it.
    if (slot == NONE) return NONE;
    if (take_carried_item(OBJ)) MISSION.RUN.SWITCHES[SWITCHFLOTSAMPICKED].SWITCHVAL = true;
    play_2d(PICKUPSOUND, SOUNDPRIO);
    return slot;
}

void DROP_ITEM() {
    INVENTORYTYP* S = focused_slot();
    if (S == nullptr) return;
    const ITEMTYP& IT = ITEMS[S->ITEM];
    if (IT.PASSIVEDEF == NONE) return;
    const int32_t N = drop_beside_ship(IT.DEFNAME);
    // The unit leaves the slot only after its object exists, so a failed drop loses nothing.
    if (!in_table(N, MAXIOBJS)) return;
    // Dropped on purpose, so it may be taken back at once and is known where it lies.
    IOBJS[N].pas.ITEMCOUNTER = 0;
    IOBJS[N].pas.ITEMSCANCOUNTER = 0;
    IOBJS[N].SIGHTED = true;
    DEC_SLOT(INVENTORYRUN.INVENTORYFOCUS);
}

void RELOAD(bool PLAYDEFAULTSOUND) {
    INVENTORYTYP* S = focused_slot();
    if (S == nullptr) return;
    const ITEMTYP& IT = ITEMS[S->ITEM];
    int32_t* store = store_of(IT.ATYP);
    if (IT.ITEMCLASS != IWEAPON || store == nullptr) return;
    // A magazine above its size (a hand-edited save) counts as full.
    if (now() < S->RELOADCOUNTER || S->MAGAZINE >= IT.MAGAZINESIZE || *store < S->STACKSIZE) return;
    // Rounds are moved in equal shares. With size 10, magazine 4, stack 3 and 14 in the store, 18
    // are wanted and 14 available; cut to a multiple of 3, 12 move, so the magazine becomes 8 and
    // 2 stay in the store.
    int64_t total = std::min(int64_t{IT.MAGAZINESIZE - S->MAGAZINE} * S->STACKSIZE, int64_t{*store});
    total -= total % S->STACKSIZE;
    *store -= static_cast<int32_t>(total);
    S->MAGAZINE += static_cast<int32_t>(total / S->STACKSIZE);
    S->RELOADCOUNTER = time_add(now(), IT.RELOADTIME);
    if (IT.RELOADSOUND != NONE)
        play_2d(IT.RELOADSOUND, SOUNDPRIO);
    else if (PLAYDEFAULTSOUND)
        play_2d(DEFAULTRELOADSOUND, SOUNDPRIO);
}

void USE_ITEM() {
    INVENTORYTYP* S = focused_slot();
    if (S == nullptr || !player_ship_live()) return;
    const ITEMTYP& IT = ITEMS[S->ITEM];
    const IOBJTYP& R = IOBJS[player_ship()];
    switch (IT.ITEMCLASS) {
        case IWEAPON: use_weapon(*S, IT, R); break;
        case IONESHOT:
            FIRE_ONESHOT(IT.ONESHOTWDEF, IT.WARPSAVER);
            DEC_SLOT(INVENTORYRUN.INVENTORYFOCUS);
            consume_fire_press();
            break;
        case ICONSUME: use_consumable(IT, R); break;
        default: break;
    }
}

void UPDATE_CRAFTING() {
    const int32_t n = std::clamp(RECIPEN, 0, RECIPEMAXN);
    // CRAFTABLE is settled for all recipes first, because the ammunition check in the second loop
    // looks at recipes further down the list.
    for (int32_t r = 0; r < n; r++) {
        RECIPES[r].WARNING = 0;
        RECIPES[r].CRAFTABLE = find_ingredients(RECIPES[r]);
    }
    INVENTORYRUN.RECIPEFOCUS = NONE;
    for (int32_t r = 0; r < n; r++) {
        RECIPETYP& R = RECIPES[r];
        if (!R.CRAFTABLE) continue;
        if (INVENTORYRUN.RECIPEFOCUS == NONE) INVENTORYRUN.RECIPEFOCUS = r;
        const ITEMTYP& P = ITEMS[R.ITEM];
        if (P.ITEMCLASS == IWEAPON) {
            const int32_t s = first_slot_of(R.ITEM);
            // Warning 2: the first stack of this weapon is already full.
            if (s != NONE && INVENTORY[static_cast<size_t>(s)].STACKSIZE >= P.STACKMAXSIZE) R.WARNING = 2;
            if (s == NONE) {
                const int32_t* store = store_of(P.ATYP);
                bool ammo = store != nullptr && *store != 0;
                for (int32_t q = 0; q < n && !ammo && store != nullptr; q++) {
                    const ITEMTYP* A = item_at(RECIPES[q].ITEM);
                    ammo = RECIPES[q].CRAFTABLE && A != nullptr && A->ITEMCLASS == IAMMO && A->AMMOTYP == P.ATYP;
                }
                // Warning 3: the player does not own the weapon yet, and there are neither stored
                // rounds for it nor a craftable recipe that makes them.
                if (!ammo) R.WARNING = 3;
            }
        } else if (P.ITEMCLASS == IDEVICE && (P.DEVICECODE & PLAY.ACTIVEDEVICES) == P.DEVICECODE) {
            // Warning 1: every bit of the device's code is already active, so it would add
            // nothing. A device with only some bits active gets no warning.
            R.WARNING = 1;
        }
    }
    // Crafting mode cannot stay open without a craftable recipe to focus.
    if (INVENTORYRUN.RECIPEFOCUS == NONE) INVENTORYRUN.CRAFTINGMODE = false;
}

void CRAFT_RECIPE() {
    if (!in_table(INVENTORYRUN.RECIPEFOCUS, std::clamp(RECIPEN, 0, RECIPEMAXN))) return;
    RECIPETYP& R = RECIPES[INVENTORYRUN.RECIPEFOCUS];
    // Checked again on the slots as they are now: no ingredient is taken for a recipe that
    // cannot be finished.
    if (!R.CRAFTABLE || !find_ingredients(R)) return;
    for (int32_t k = 0; k < R.INGREDIENTN; k++) DEC_SLOT(first_slot_of(R.INGREDIENTS[k]));
    // The product comes after the ingredients are taken, so it can use a slot they freed. If there
    // is still no room, it is put beside the ship.
    if (ITEM_TO_INVENTORY(R.ITEM, true) == NONE) drop_beside_ship(ITEMS[R.ITEM].DEFNAME);
    play_2d(CRAFTSOUND, SOUNDPRIO);
    INVENTORYRUN.CRAFTINGMODE = false;
}
