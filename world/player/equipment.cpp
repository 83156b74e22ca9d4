// The player's equipment acting on the world: guns and devices mounted from the inventory, a
// unit taken from a slot, repairs, one-shot items, items dropped into space, slow motion and
// the emergency kit's rescue.
#include "world/player/equipment.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/behaviour/ships.h"
#include "world/effects/shake.h"
#include "world/pools/records.h"
#include "world/pools/store.h"
#include "world/world.h"

namespace {

constexpr double oneshot_volume_max = 2.5;
constexpr int32_t item_pickup_delay = 1000;  // ms before a dropped item can be picked up
constexpr double item_passive_scale = 1.5;
constexpr double slowmotion_zoom_shake = 0.15;
constexpr double slowmotion_angle_shake = 4;
constexpr char item_list_separator = '#';

// The player's ship, -1 when the view follows no live ship.
int32_t live_player_ship() { return player_ship_live() ? player_ship() : NONE; }

const ITEMTYP* item_at(int32_t I) { return in_table(I, ITEMN) ? &ITEMS[I] : nullptr; }

// A gun of model GUNTYP on mount SLOT of the player's ship, placed as the ship model places that
// mount; -1 when none was made (no such model or mount).
int32_t mount_player_gun(int32_t P, int32_t GUNTYP, int32_t SLOT) {
    const SHIPMODELTYP* M = ship_model_of(P);
    if (M == nullptr || !in_table(SLOT, GUNMOUNTMAXN)) return NONE;
    return GET_WEAPON({.PARENTOBJ = P,
                       .GUNTYP = GUNTYP,
                       .GUNLEVEL = M->GUNLEVEL[SLOT],
                       .GUNX = M->GUNX[SLOT],
                       .GUNY = M->GUNY[SLOT],
                       .GUNANG = M->GUNANG[SLOT],
                       .GUNSLOT = SLOT});
}

// Removes the player's gun held in REF (KILL_WEAPON) and sets REF to -1; true when there was one.
bool take_off(int32_t& REF) {
    if (REF == NONE) return false;
    KILL_WEAPON(REF);
    REF = NONE;
    return true;
}

void purge_taken_off() {
    if (PLAY.PURGEHOLD == 0) PURGE_IOBJS();
}

// The first slot holding item ITEM, -1 none.
int32_t slot_of(int32_t ITEM) {
    if (ITEM == NONE) return NONE;
    for (int32_t s = 0; s < INVENTORYMAXN; s++)
        if (INVENTORY[static_cast<size_t>(s)].ITEM == ITEM) return s;
    return NONE;
}

// The item numbers of a "#" list, or of one name; false at the first name that is no item.
bool item_numbers(const std::string& NAMES, std::vector<int32_t>& OUT) {
    size_t from = 0;
    for (;;) {
        const size_t to = NAMES.find(item_list_separator, from);
        const int32_t i = SEARCH_STRINGLIST(ITEMDEFNAMELIST, NAMES.substr(from, to - from));
        if (!in_table(i, ITEMN)) return false;
        OUT.push_back(i);
        if (to == std::string::npos) return true;
        from = to + 1;
    }
}

}  // namespace

void reset_equipment() {
    PLAY.PLAYERWEAPONOBJS.fill(NONE);
    PLAY.PLAYERSPECIALOBJ = PLAY.PLAYERTURRETOBJ = NONE;
    PLAY.ACTIVEDEVICES = 0;
    PLAY.SLOWMOTIONCOUNTER = PLAY.PLAYERSAVECOUNTER = 0;
    PLAY.TURRET_WEAPONDEF = NONE;
    PLAY.PURGEHOLD = 0;
}

void UPDATE_DEVICES() {
    PLAY.ACTIVEDEVICES = 0;
    for (const INVENTORYTYP& slot : INVENTORY) {
        const ITEMTYP* it = item_at(slot.ITEM);
        if (it != nullptr && it->ITEMCLASS == IDEVICE) PLAY.ACTIVEDEVICES |= it->DEVICECODE;
    }
    if (take_off(PLAY.PLAYERTURRETOBJ)) purge_taken_off();
    const int32_t P = live_player_ship();
    if (P == NONE || (PLAY.ACTIVEDEVICES & DEVICEREARTURRET) == 0) return;
    // The gun made, not merely the head of the gun list: with no turret model nothing is made,
    // and the head is then one of the weapon guns.
    PLAY.PLAYERTURRETOBJ = mount_player_gun(P, PLAY.TURRET_WEAPONDEF, PLAYERTURRETSLOT);
    SCAN_WEAPONS(P);
}

void UPDATE_PLAYERWEAPONS() {
    bool removed = false;
    for (int32_t& g : PLAY.PLAYERWEAPONOBJS) removed = take_off(g) || removed;
    if (removed) purge_taken_off();
    const int32_t P = live_player_ship();
    if (P == NONE || !in_table(INVENTORYRUN.INVENTORYFOCUS, INVENTORYMAXN)) return;
    const INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(INVENTORYRUN.INVENTORYFOCUS)];
    const ITEMTYP* it = item_at(slot.ITEM);
    if (it == nullptr || it->ITEMCLASS != IWEAPON) return;
    std::vector<int32_t> mounts;
    switch (slot.STACKSIZE) {
        case 1: mounts = {PLAYERWEAPONSLOTS[0]}; break;
        case 2: mounts = {PLAYERWEAPONSLOTS[1], PLAYERWEAPONSLOTS[2]}; break;
        case 3: mounts = {PLAYERWEAPONSLOTS[0], PLAYERWEAPONSLOTS[1], PLAYERWEAPONSLOTS[2]}; break;
        default: return;
    }
    for (size_t k = 0; k < mounts.size(); k++) PLAY.PLAYERWEAPONOBJS[k] = mount_player_gun(P, it->WEAPONDEF, mounts[k]);
}

void DEC_SLOT(int32_t SLOTNR) {
    if (!in_table(SLOTNR, INVENTORYMAXN)) return;
    INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(SLOTNR)];
    if (slot.ITEM == NONE) return;
    const ITEMTYP* it = item_at(slot.ITEM);
    if (it != nullptr && it->ITEMCLASS == IWEAPON && slot.MAGAZINE != 0) {
        if (in_table(it->ATYP, AMMOSTOREMAXN)) {
            int32_t& store = AMMOSTORE[static_cast<size_t>(it->ATYP)];
            store = clamp_to_int32(static_cast<double>(int64_t{store} + slot.MAGAZINE));
        } else {
            DOWARNING("file itemdef.txt: item " + it->DEFNAME + " has ammunition type " + std::to_string(it->ATYP) +
                      ", outside 0.." + std::to_string(AMMOSTOREMAXN - 1) + ": its rounds are lost");
        }
        // The rounds went back once; the units left in the stack hold none of them.
        slot.MAGAZINE = 0;
    }
    slot.STACKSIZE--;
    if (slot.STACKSIZE <= 0) {
        slot = INVENTORYTYP{};
        INVENTORYSIZE = occupied_slots();
        if (SLOTNR == INVENTORYRUN.INVENTORYFOCUS) {
            for (int32_t k = 1; k < INVENTORYMAXN; k++) {
                const int32_t s = (SLOTNR - k + INVENTORYMAXN) % INVENTORYMAXN;
                if (INVENTORY[static_cast<size_t>(s)].ITEM != NONE) {
                    INVENTORYRUN.INVENTORYFOCUS = s;
                    break;
                }
            }
        }
    }
    UPDATE_DEVICES();
    UPDATE_PLAYERWEAPONS();
}

void APPLY_REPAIR(int32_t HPS) {
    const int32_t P = live_player_ship();
    if (P == NONE) return;
    repair_ship(P, HPS);
}

void FIRE_ONESHOT(int32_t WEAPONDEF, bool WARPSAVE) {
    const int32_t P = live_player_ship();
    if (P == NONE) return;
    IOBJTYP& O = IOBJS[P];
    const WEAPONMODELTYP* W = model_at(WEAPONARRAY, WEAPONDEF);
    const MISSLEMODELTYP* M = W != nullptr ? model_at(MISSLEARRAY, W->MISSLETYP) : nullptr;
    if (M != nullptr) {
        const int32_t shot = GET_MISSLE({.MP = M,
                                         .X = O.X,
                                         .Y = O.Y,
                                         .ANG = O.ANGLE,
                                         .CLAS = MSECWEP,
                                         .SRC = P,
                                         .SPREADMASK = W->SPREADMASK,
                                         .GRAINANG = W->GRAINANG});
        if (M->SOUND >= EMITTERSOUNDBASE) {
            const int64_t e = static_cast<int64_t>(M->SOUND) - EMITTERSOUNDBASE;
            // An emitter that lists no samples is silent.
            if (in_table(shot, MAXIOBJS) && in_table(e, static_cast<int64_t>(EMITTERARRAY.size())) &&
                EMITTERARRAY[static_cast<size_t>(e)].SOUNDN > 0)
                IOBJS[shot].EMITTER = static_cast<int32_t>(e);
        } else if (M->SOUND != NONE) {
            const int32_t sample = SOLVE_SOUND(M->SOUND);
            if (in_table(sample, SAMPLEMAXN)) {
                const float v = SAMPLEDESCS[sample].VOLUME;
                const double gain = v > 0 ? std::min(1.0 / v, oneshot_volume_max) : oneshot_volume_max;
                play_sound_once(sample, O.X, O.Y, O.RX, O.RY, O.ANGLE, gain);
            }
        }
    }
    if (WARPSAVE) {
        PLAY.PLAYERSAVECOUNTER = time_add(WATCH[1].COUNT, PLAYERSAVEDURATION);
        O.ship.PROTECT = true;
        PLAY.WARPFIELDCOUNTER = 0;
    }
}

int32_t CREATE_ITEM_PASSIVE(const std::string& ITEMDEFNAME, double X, double Y, int32_t HEADING, double DIST,
                            double STEP) {
    std::vector<int32_t> items;
    const bool list = ITEMDEFNAME.find(item_list_separator) != std::string::npos;
    if (list && std::count(ITEMDEFNAME.begin(), ITEMDEFNAME.end(), item_list_separator) >= ITEMINDEXN) {
        DOWARNING("items \"" + ITEMDEFNAME + "\" not dropped: a container holds at most " + std::to_string(ITEMINDEXN));
        return NONE;
    }
    if (!item_numbers(ITEMDEFNAME, items)) return NONE;
    const int32_t model = list ? SEARCH_STRINGLIST(PASSIVENAMELIST, "ps_item_flotsam") : ITEMS[items[0]].PASSIVEDEF;
    if (!in_table(model, static_cast<int64_t>(PASSIVEARRAY.size()))) return -2;

    const int32_t N = GET_ASTEROID({.TYPUS = model, .NEWDIR = true, .SFAC = item_passive_scale});
    if (!in_table(N, MAXIOBJS)) return -2;
    PASSIVEPARTTYP& S = IOBJS[N].pas;
    S.ITEMINDEX.fill(NONE);
    std::copy(items.begin(), items.end(), S.ITEMINDEX.begin());
    S.ITEMCOUNTER = time_add(WATCH[1].COUNT, item_pickup_delay);
    S.ITEMSCANCOUNTER = 0;
    S.EMPTYMAGAZINE = true;
    PLACE_OBJ(N, X, Y, HEADING, DIST, STEP);
    return N;
}

void INIT_SLOWMOTION() {
    PLAY.FTIMESET = TUNING.FTIMEMIN;
    PLAY.SLOWMOTIONCOUNTER = time_add(WATCH[1].COUNT, SLOWMOTIONDURATION);
    SHAKE_ZOOM(slowmotion_zoom_shake);
    SHAKE_ANGLE(slowmotion_angle_shake);
}

void emergency_rescue() {
    PLAY.PURGEHOLD++;
    if (EMERGENCYSOUND >= 0) {
        const int32_t voice = world_sound.get_2d(static_cast<uint32_t>(EMERGENCYSOUND), 1);
        if (voice != NONE) world_sound.fx_play(voice);
    }
    // Device bit 16 may come from another item than the kit, and either item may be missing
    // from the data: each step without its item or slot is skipped.
    DEC_SLOT(slot_of(SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_device_emergencykit")));
    if (const ITEMTYP* emp = item_at(SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_oneshot_emp")))
        FIRE_ONESHOT(emp->ONESHOTWDEF, emp->WARPSAVER);
    APPLY_REPAIR(EMERGENCYREPAIR);
    INIT_SLOWMOTION();
    PLAY.PURGEHOLD--;
}

void forget_equipment_object(int32_t OBJ) {
    for (int32_t& g : PLAY.PLAYERWEAPONOBJS)
        if (g == OBJ) g = NONE;
    if (PLAY.PLAYERSPECIALOBJ == OBJ) PLAY.PLAYERSPECIALOBJ = NONE;
    if (PLAY.PLAYERTURRETOBJ == OBJ) PLAY.PLAYERTURRETOBJ = NONE;
}
