// The inventory in play on a real headless world: units taken in with their magazines and the
// ammunition store, reloading, the focused item used by class, drifting items picked up and
// dropped, the recipes checked and crafted.  Sounds are heard through the recording sound layer.
#include "game/play/inventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/timer.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// Item numbers as the fixture makes them.
enum : int32_t { GUN12, GUN1, AMMO, SCRAPA, SCRAPB, SCRAPC, DEVICE, REPAIR, SLOWMO, CAN, ONESHOT, ITEMCOUNT };
// Divides evenly by 2 and by 3, so the staggered phases the salvo test expects are whole numbers:
// 15 for two guns, 10 and 20 for three.
constexpr int32_t GUNREP = 30;
// Only the twelve-round gun gets this reload time, so a reload of it begun at NOW must leave the
// counter at 5000 + 700 = 5700.
constexpr int32_t RELOADMS = 700;
// Sample numbers that differ from one another, so a recorded call tells which event made the
// sound. They start at 1, apart from the -1 that TearDown puts back for the shared sounds.
enum : int32_t { S_PICKUP = 1, S_DROP, S_CRAFT, S_EMPTY, S_DEFAULTRELOAD, S_GUNRELOAD, S_CONSUME };
// The game clock of each test. It lies well above 0, so a RELOADCOUNTER of 0 is in the past and
// means no reload is running.
constexpr int32_t NOW = 5000;

// A press of fire in the frame's command, and whether the item used left it (held, it repeats)
// or took it.
void press_fire() { PLAY.COMMAND = COMMANDTYP{.DOWN = control_bit(GAMECTRL_FIRE)}; }
// True when the press is still there for the next frame, so a held key goes on repeating; false
// once the item used has taken it and a new press is needed.
bool fire_press_left() { return (PLAY.COMMAND.TAKEN & control_bit(GAMECTRL_FIRE)) == 0; }

// One slot's contents as the case tables write them. MAGAZINE counts the rounds in each weapon of
// the stack, not in the stack as a whole, and can be left out for items that load nothing.
struct SlotFill {
    int32_t SLOT, ITEM, STACK, MAGAZINE = 0;
};

// The shared fixture: a ship at the origin, one model behind the drifting items, and a small item
// list with the traits the tests need. The inventory, the items and the recipes are globals, so
// the tests that loop over cases call INIT_INVENTORY before each one and reset by hand what they
// need beyond it.
struct Inventory : TestWorld {
    int32_t player = NONE, ship_model = NONE, gun_model = NONE, gun1_model = NONE, item_passive = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        // A clock set by hand lets the tests compare times exactly, such as a pickup highlight
        // that ends at NOW + PICKUPHIGHLIGHT.
        set_game_clock(NOW);
        TUNING = TUNINGTYP{};
        TUNING.FTIMEMIN = 0.3;
        const int32_t shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));
        // A silent shot keeps firing out of the recorded sounds, so the lists the tests expect
        // hold just reloads, clicks, pickups, drops, crafting and consumables.
        MISSLEARRAY[static_cast<size_t>(shot)].SOUND = NONE;
        gun_model = add_weapon_model(shot);
        WEAPONARRAY[static_cast<size_t>(gun_model)].GUNREP = GUNREP;
        gun1_model = add_weapon_model(shot);
        ship_model = add_ship_model(add_rect_sprite(40, 50), "player ship");
        item_passive = add_passive_model(add_rect_sprite(8, 8, 1, 1), "ps_test_item");
        name_passive_model(item_passive, "ps_test_item");
        name_passive_model(add_passive_model(add_rect_sprite(10, 10, 1, 1), "ps_item_flotsam"), "ps_item_flotsam");
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        player = GET_SHIP({.SHIPTYP = ship_model, .X = 0, .Y = 0, .FOF = 1, .NEWROCKETS = rockets});
        // The view's reference object is the new ship. Some of the tests' lambdas capture nothing
        // and so reach the ship through player_ship() and not through the fixture's member.
        VIEW.REFOBJ = player;
        // The tests' numbers rest on these four values: a repair of 50 is measured against a full
        // hull of 100, the pickup reach of 150 comes from the edge distance of 50, and a dropped
        // item must lie about SIZE = 40 away.
        IOBJS[player].OM = 100;
        IOBJS[player].OHP = 100;
        IOBJS[player].EDGEDIST = 50;
        IOBJS[player].SIZE = 40;

        const struct {
            const char* NAME;
            uint8_t CLASS;
        } defs[ITEMCOUNT] = {
            {"it_weapon_twelve", IWEAPON}, {"it_weapon_single", IWEAPON},   {"it_ammo_clip", IAMMO},
            {"it_scrap_a", ISCRAP},        {"it_scrap_b", ISCRAP},          {"it_scrap_c", ISCRAP},
            {"it_device_x", IDEVICE},      {"it_consume_repair", ICONSUME}, {"it_consume_slow", ICONSUME},
            {"it_scrap_can", ISCRAP},      {"it_oneshot_rocket", IONESHOT}};
        // The enum's constants are used as indexes into ITEMS, so the table above must keep the
        // enum's order. A new item goes into both at the same place; if the two drift apart, the
        // assertion ends SetUp and the test body does not run.
        for (int32_t i = 0; i < ITEMCOUNT; i++) {
            ASSERT_EQ(add_item(defs[i].NAME, defs[i].CLASS), i);
            ITEMS[i].PASSIVEDEF = item_passive;
        }
        // Has no reload sound of its own, so its reloads are heard as the default one. The stack
        // limit of 3 matches the three mounts, and ammunition type 2 is the one the AMMO clip
        // supplies.
        ITEMS[GUN12].WEAPONDEF = gun_model;
        ITEMS[GUN12].MAGAZINESIZE = 12;
        ITEMS[GUN12].ATYP = 2;
        ITEMS[GUN12].RELOADTIME = RELOADMS;
        ITEMS[GUN12].STACKMAXSIZE = 3;
        // Its magazine of one round is what sets it apart in the salvo test: guns of this kind
        // fire together instead of in turn. It also has its own reload sound, to be heard in place
        // of the default.
        ITEMS[GUN1].WEAPONDEF = gun1_model;
        ITEMS[GUN1].MAGAZINESIZE = 1;
        ITEMS[GUN1].ATYP = 3;
        ITEMS[GUN1].RELOADSOUND = S_GUNRELOAD;
        ITEMS[AMMO].AMMOTYP = 2;
        ITEMS[AMMO].CLIPSIZE = 30;
        // A bit in PLAY.ACTIVEDEVICES: with this device carried, the mask has the value 4.
        ITEMS[DEVICE].DEVICECODE = 4;
        // Gives 50 hit points up to the hull's maximum and leaves a can behind. The remains are
        // found by name, so the name here must match the can's entry in the table above.
        ITEMS[REPAIR].HPS = 50;
        ITEMS[REPAIR].CONSUMESOUND = S_CONSUME;
        ITEMS[REPAIR].REMAINS = "it_scrap_can";
        // With no hit points to give, this consumable is expected to be used even on a whole hull,
        // where the repair item is refused.
        ITEMS[SLOWMO].HPS = 0;
        ITEMS[ONESHOT].ONESHOTWDEF = gun_model;

        PICKUPSOUND = S_PICKUP;
        DROPSOUND = S_DROP;
        CRAFTSOUND = S_CRAFT;
        EMPTYSOUND = S_EMPTY;
        DEFAULTRELOADSOUND = S_DEFAULTRELOAD;
        INIT_INVENTORY();
    }
    // All of these are globals that outlive the fixture, so a later test in the same process would
    // otherwise start with this fixture's sounds, tuning, frame time and shake. The base's
    // TearDown runs last, mirroring SetUp, where it ran first.
    void TearDown() override {
        CRAFTSOUND = EMPTYSOUND = DEFAULTRELOADSOUND = PICKUPSOUND = DROPSOUND = -1;
        TUNING = TUNINGTYP{};
        PLAY.FTIMESET = 1;
        PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
        TestWorld::TearDown();
    }

    // Writes the slots directly, without the stacking and sharing of rounds that ITEM_TO_INVENTORY
    // does. Slots not listed keep what they hold, so callers empty the inventory first.
    static void fill(const std::vector<SlotFill>& F) {
        for (const SlotFill& f : F) put_in_slot(f.SLOT, f.ITEM, f.STACK, f.MAGAZINE);
    }
    // Every slot from FROM on holds a full stack of scrap C.
    static void fill_rest(int32_t FROM) {
        // Overwrites whatever the slots held. Full stacks matter: with no room in them, and no
        // empty slot left, a unit of any item has nowhere to go.
        for (int32_t s = FROM; s < INVENTORYMAXN; s++) put_in_slot(s, SCRAPC, ITEMS[SCRAPC].STACKMAXSIZE);
    }
    // Does no range check, and a negative number such as NONE would turn into a huge index. Tests
    // that get a slot number from a call check it before they read the slot.
    static const INVENTORYTYP& slot(int32_t S) { return INVENTORY[static_cast<size_t>(S)]; }
    // The samples started as 2-D sounds, with their extra priorities.
    static std::vector<std::pair<uint32_t, float>> sounds() {
        std::vector<std::pair<uint32_t, float>> v;
        // Keeps the order of the calls, so comparing the whole list also checks which sound came
        // first and that no other 2-D sound was started.
        for (const SOUNDCALLTYP& c : test_sound.CALLS)
            if (c.CALL == "get_2d") v.emplace_back(c.SAMPLE, c.PRIO);
        return v;
    }
    // Live passives not dying: the items in space.
    static int32_t drifting_count() {
        // Walks the object list from its head, the newest object, along PRED to the end mark.
        // Dying passives stay in the list until a world frame purges them, so they have to be left
        // out here by their KILL bit.
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            n += IOBJS[i].TYP == ASTEROID && (IOBJS[i].STATE & KILL) == 0;
        return n;
    }
    // The newest passive.
    static int32_t newest_drifting() {
        // The list starts with the newest object, so the first passive met is the last one made.
        // KILL is not looked at: callers use this right after they have seen the count of live
        // passives rise.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == ASTEROID) return i;
        return NONE;
    }
    // A live passive at (X, Y) carrying ITEMS.
    static int32_t drifting(double X, double Y, const std::vector<int32_t>& CARRIED) {
        // Entries after the given ones stay as enter_object leaves them, so an empty CARRIED makes
        // a passive without items. CARRIED must fit the ITEMINDEX array; the longest list used
        // here has ten items.
        const int32_t N = enter_object(ASTEROID, X, Y);
        for (size_t k = 0; k < CARRIED.size(); k++) IOBJS[N].pas.ITEMINDEX[k] = CARRIED[k];
        return N;
    }
};

using Sounds = std::vector<std::pair<uint32_t, float>>;

// MAGAZINE is the count per weapon, so a new unit makes the stack share its rounds anew. A second
// gun brings 12: with 10 loaded, 22 rounds give 11 each; with 9 loaded, 21 give 10 each and the
// odd one goes to the store. If it arrives empty, the 10 rounds give 5 each.
TEST_F(Inventory, AUnitTakenInStacksSharesTheRoundsAndFillsTheStore) {
    struct Case {
        const char* WHAT;
        std::vector<SlotFill> BEFORE;
        bool FULL;  // every other slot full
        int32_t ITEM;
        bool EMPTY;
        int32_t RESULT;
        int32_t STACK, MAGAZINE;  // of the slot taken
        int32_t STORE;            // ammunition type 2
        int32_t SIZE;
    };
    // AMMOSLOT is an answer of its own, not a slot: ammunition goes to the store and takes no
    // room, so it is accepted even when the inventory is full. Its 30 rounds are the clip size. A
    // refused item returns NONE and leaves the store alone.
    const std::vector<Case> cases = {
        {"second weapon, 10 loaded", {{0, GUN12, 1, 10}}, false, GUN12, false, 0, 2, 11, 0, 1},
        {"second weapon, 9 loaded", {{0, GUN12, 1, 9}}, false, GUN12, false, 0, 2, 10, 1, 1},
        {"second weapon arriving empty", {{0, GUN12, 1, 10}}, false, GUN12, true, 0, 2, 5, 0, 1},
        {"first weapon, full magazine", {}, false, GUN12, false, 0, 1, 12, 0, 1},
        {"a full stack takes the next empty slot", {{0, GUN12, 3, 4}}, false, GUN12, false, 1, 1, 12, 0, 2},
        {"ammunition goes to the store", {}, false, AMMO, false, AMMOSLOT, 0, 0, 30, 0},
        {"ammunition with a full inventory", {}, true, AMMO, false, AMMOSLOT, 0, 0, 30, 20},
        {"a full inventory", {}, true, SCRAPA, false, NONE, 0, 0, 0, 20},
        {"a saved stack below one starts again", {{0, GUN12, -1, 5}}, false, GUN12, false, 0, 1, 12, 0, 1},
        {"no such item", {}, false, ITEMCOUNT + 5, false, NONE, 0, 0, 0, 0},
        {"an unknown name's -1", {}, false, NONE, false, NONE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        // The discovery mark belongs to the item list and not to the inventory. Without this
        // reset, a mark set by an earlier case would let the check below pass for the wrong
        // reason.
        ITEMS[GUN12].DISCOVERSTATE = 0;
        fill(c.BEFORE);
        if (c.FULL) fill_rest(0);
        EXPECT_EQ(ITEM_TO_INVENTORY(c.ITEM, c.EMPTY), c.RESULT);
        // AMMOSLOT and NONE are no indexes into the inventory, so the slot is read only for a real
        // slot number.
        if (c.RESULT >= 0 && c.RESULT < INVENTORYMAXN) {
            EXPECT_EQ(slot(c.RESULT).ITEM, c.ITEM);
            EXPECT_EQ(slot(c.RESULT).STACKSIZE, c.STACK);
            EXPECT_EQ(slot(c.RESULT).MAGAZINE, c.MAGAZINE);
            EXPECT_EQ(slot(c.RESULT).PICKUPCOUNTER, NOW + PICKUPHIGHLIGHT);
            EXPECT_EQ(ITEMS[c.ITEM].DISCOVERSTATE, 1);
        }
        EXPECT_EQ(AMMOSTORE[2], c.STORE);
        EXPECT_EQ(INVENTORYSIZE, c.SIZE);
    }
}

// Slot 0 has the focus after INIT_INVENTORY, so a weapon arriving there must be mounted at once,
// without a separate call to UPDATE_PLAYERWEAPONS. The device lands in slot 1, out of focus, and
// still counts as active.
TEST_F(Inventory, AWeaponInTheFocusedSlotIsMountedAsItsStackGrows) {
    EXPECT_EQ(ITEM_TO_INVENTORY(GUN12, false), 0);
    EXPECT_NE(PLAY.PLAYERWEAPONOBJS[0], NONE);
    EXPECT_EQ(ITEM_TO_INVENTORY(GUN12, false), 0);
    EXPECT_NE(PLAY.PLAYERWEAPONOBJS[0], NONE);
    EXPECT_NE(PLAY.PLAYERWEAPONOBJS[1], NONE) << "two units take two mounts";
    EXPECT_EQ(ITEM_TO_INVENTORY(DEVICE, false), 1);
    EXPECT_EQ(PLAY.ACTIVEDEVICES, 4u);
}

// A stack with room wins even when an empty slot comes before it: with slot 0 empty and 3 scrap A
// in slot 1, the answer is 1. Scrap stacks are full at 10 here, so such a stack is skipped and the
// search falls back to the first empty slot, or to NONE.
TEST_F(Inventory, SearchFindsAStackWithRoomBeforeAnEmptySlot) {
    struct Case {
        const char* WHAT;
        std::vector<SlotFill> BEFORE;
        bool FULL_FROM_2;
        int32_t ITEM, SLOT;
    };
    const std::vector<Case> cases = {
        {"partial stack after an empty slot", {{1, SCRAPA, 3}}, false, SCRAPA, 1},
        {"a full stack is passed by", {{0, SCRAPA, 10}, {2, SCRAPA, 1}}, false, SCRAPA, 2},
        {"only full stacks: the first empty slot", {{1, SCRAPA, 10}}, false, SCRAPA, 0},
        {"another item's stack is no home", {{0, SCRAPB, 1}}, false, SCRAPA, 1},
        {"nothing free", {{0, SCRAPA, 10}, {1, SCRAPB, 1}}, true, SCRAPA, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        fill(c.BEFORE);
        if (c.FULL_FROM_2) fill_rest(2);
        EXPECT_EQ(SEARCH_INVENTORY(c.ITEM), c.SLOT);
    }
}

// Rounds are handed out in equal shares, and what does not divide stays in the store. With three
// empty guns and 7 rounds, each gets 2 and 1 is left; with 2 rounds the share is 0, so no reload
// starts, no sound is made and the counter stays as it was.
TEST_F(Inventory, ReloadLoadsEveryWeaponOfTheStackEvenly) {
    struct Case {
        const char* WHAT;
        int32_t ITEM, STACK, MAGAZINE, STORE, RELOADCOUNTER;
        int32_t MAGAZINE_AFTER, STORE_AFTER;
        bool RELOADED;
        Sounds HEARD;
    };
    // One tick past the clock is the smallest time that still blocks a reload. A counter equal to
    // NOW counts as finished, which the case with NOW itself pins down.
    const int32_t busy = NOW + 1;
    const std::vector<Case> cases = {
        {"stack of 3, 7 in store", GUN12, 3, 0, 7, 0, 2, 1, true, {{S_DEFAULTRELOAD, 0.5f}}},
        {"one weapon, plenty in store", GUN12, 1, 4, 100, 0, 12, 92, true, {{S_DEFAULTRELOAD, 0.5f}}},
        {"the weapon's own sound", GUN1, 1, 0, 5, 0, 1, 4, true, {{S_GUNRELOAD, 0.5f}}},
        {"still reloading", GUN12, 3, 0, 7, busy, 0, 7, false, {}},
        {"reload over at this very time", GUN12, 1, 0, 7, NOW, 7, 0, true, {{S_DEFAULTRELOAD, 0.5f}}},
        {"full magazine", GUN12, 2, 12, 7, 0, 12, 7, false, {}},
        {"fewer rounds than weapons", GUN12, 3, 0, 2, 0, 0, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        test_sound.CALLS.clear();
        put_in_slot(0, c.ITEM, c.STACK, c.MAGAZINE);
        // Set after put_in_slot, so the case's counter is the one that RELOAD finds.
        INVENTORY[0].RELOADCOUNTER = c.RELOADCOUNTER;
        const int32_t atyp = ITEMS[c.ITEM].ATYP;
        AMMOSTORE[static_cast<size_t>(atyp)] = c.STORE;
        RELOAD(true);
        EXPECT_EQ(slot(0).MAGAZINE, c.MAGAZINE_AFTER);
        EXPECT_EQ(AMMOSTORE[static_cast<size_t>(atyp)], c.STORE_AFTER);
        // A reload that starts moves the counter to the end of the item's own reload time; one
        // that is refused must leave the counter untouched, so that trying again does not lengthen
        // a running reload.
        EXPECT_EQ(slot(0).RELOADCOUNTER, c.RELOADED ? NOW + ITEMS[c.ITEM].RELOADTIME : c.RELOADCOUNTER);
        EXPECT_EQ(sounds(), c.HEARD);
    }
    // Without the default sound a weapon without its own reloads silently.
    INIT_INVENTORY();
    test_sound.CALLS.clear();
    put_in_slot(0, GUN12, 1, 0);
    AMMOSTORE[2] = 12;
    RELOAD(false);
    EXPECT_EQ(slot(0).MAGAZINE, 12);
    EXPECT_TRUE(sounds().empty());
}

// The focused weapon with its guns mounted and standing ready.
struct WeaponUse : Inventory {
    // Puts the weapon in the focused slot and mounts one gun per unit of the stack. Mounting comes
    // first, because the loop after it clears the phase and salvo of the guns just mounted; a gun
    // with either one set would keep USE_ITEM from firing. The sounds are cleared last, so a test
    // hears only its own actions.
    void arm(int32_t ITEM, int32_t STACK, int32_t MAGAZINE) {
        put_in_slot(0, ITEM, STACK, MAGAZINE);
        INVENTORYRUN.INVENTORYFOCUS = 0;
        UPDATE_PLAYERWEAPONS();
        for (int32_t g : PLAY.PLAYERWEAPONOBJS)
            if (g != NONE) {
                IOBJS[g].gun.GUNPHASE = 0;
                IOBJS[g].gun.GUNSALVO = 0;
            }
        test_sound.CALLS.clear();
    }
    // One entry per mounted gun, in mount order, with -1 for a gun that has no salvo running.
    // Empty mounts add nothing, so the length of the list also tells how many guns are mounted.
    static std::vector<double> phases() {
        std::vector<double> v;
        for (int32_t g : PLAY.PLAYERWEAPONOBJS)
            if (g != NONE) v.push_back(IOBJS[g].gun.GUNSALVO == 1 ? IOBJS[g].gun.GUNPHASE : -1);
        return v;
    }
};

// Guns of one stack divide the repeat time of 30 among them, so three start at 0, 10 and 20 and
// give an even stream of shots. One use costs one round of MAGAZINE whatever the stack, since that
// count is per weapon.
TEST_F(WeaponUse, TheMountedGunsFireStaggeredSalvos) {
    struct Case {
        const char* WHAT;
        int32_t ITEM, STACK;
        std::vector<double> PHASES;  // -1: no salvo
    };
    const std::vector<Case> cases = {
        {"one gun", GUN12, 1, {0}},
        {"two guns share the repeat time", GUN12, 2, {0, GUNREP / 2}},
        {"three guns", GUN12, 3, {0, GUNREP / 3, 2 * (GUNREP / 3)}},
        {"single-shot guns fire together", GUN1, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        arm(c.ITEM, c.STACK, 1);
        // With rounds in the store, the gun would reload as soon as its last round is fired and
        // the magazine would not be seen at 0.
        AMMOSTORE[static_cast<size_t>(ITEMS[c.ITEM].ATYP)] = 0;
        USE_ITEM();
        EXPECT_EQ(phases(), c.PHASES);
        EXPECT_EQ(slot(0).MAGAZINE, 0);
    }
}

// Each SPOIL breaks one condition for firing after the guns have been made ready. A running salvo
// on any gun holds back the whole stack, and the magazine must stay at 5, since a use that fires
// nothing may not cost a round.
TEST_F(WeaponUse, AWeaponThatIsNotReadyFiresNothingAndKeepsItsRounds) {
    struct Case {
        const char* WHAT;
        void (*SPOIL)();
    };
    const std::vector<Case> cases = {
        {"a salvo running on the last gun", [] { IOBJS[PLAY.PLAYERWEAPONOBJS[2]].gun.GUNSALVO = 1; }},
        {"the first gun between shots", [] { IOBJS[PLAY.PLAYERWEAPONOBJS[0]].gun.GUNPHASE = 3; }},
        {"electrics down", [] { IOBJS[player_ship()].ship.ELECTRICVAL = 1; }},
        {"reloading", [] { INVENTORY[0].RELOADCOUNTER = WATCH[1].COUNT + 1; }},
        {"no gun 0 or 1 mounted", [] { PLAY.PLAYERWEAPONOBJS[0] = PLAY.PLAYERWEAPONOBJS[1] = NONE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        // The ship lives through all the cases, so the value set by the electrics case would keep
        // the guns silent in the cases after it.
        IOBJS[player].ship.ELECTRICVAL = 0;
        arm(GUN12, 3, 5);
        c.SPOIL();
        USE_ITEM();
        EXPECT_EQ(slot(0).MAGAZINE, 5);
        // The last gun is left out because the first case starts a salvo on it by hand, which says
        // nothing about what USE_ITEM did.
        for (int32_t g : PLAY.PLAYERWEAPONOBJS)
            if (g != NONE && g != PLAY.PLAYERWEAPONOBJS[2]) {
                EXPECT_EQ(IOBJS[g].gun.GUNSALVO, 0);
            }
    }
    // With gun 0 gone, gun 1 paces the salvo.
    INIT_INVENTORY();
    IOBJS[player].ship.ELECTRICVAL = 0;
    arm(GUN12, 3, 5);
    PLAY.PLAYERWEAPONOBJS[0] = NONE;
    USE_ITEM();
    EXPECT_EQ(slot(0).MAGAZINE, 4);
    // The two guns left share the repeat time as a pair would: the first one still mounted starts
    // at 0 and the other at 15, not at the 10 and 20 they had as part of three.
    EXPECT_EQ(phases(), (std::vector<double>{0, GUNREP / 2}));
}

// A single gun fires its last round and at once takes 12 of the 30 stored, leaving 18. Two empty
// guns take 24 and leave 6. Three guns cannot share 2 rounds, so the weapon clicks and takes the
// press; otherwise a held key would click again in the next frames.
TEST_F(WeaponUse, AnEmptyMagazineReloadsOrClicksOncePerPress) {
    struct Case {
        const char* WHAT;
        int32_t STACK, MAGAZINE, STORE;
        int32_t MAGAZINE_AFTER, STORE_AFTER;
        Sounds HEARD;
        bool PRESS_LEFT;
    };
    const std::vector<Case> cases = {
        {"the last round fires and reloads quietly", 1, 1, 30, 12, 18, {}, true},
        {"empty with rounds in store reloads with a sound", 2, 0, 30, 12, 6, {{S_DEFAULTRELOAD, 0.5f}}, true},
        {"empty and short of rounds clicks", 3, 0, 2, 0, 2, {{S_EMPTY, 0.3f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        arm(GUN12, c.STACK, c.MAGAZINE);
        AMMOSTORE[2] = c.STORE;
        // Replaces the whole command, which also clears the TAKEN bits left by the case before; a
        // press taken there would otherwise still look taken here.
        press_fire();
        USE_ITEM();
        EXPECT_EQ(slot(0).MAGAZINE, c.MAGAZINE_AFTER);
        EXPECT_EQ(AMMOSTORE[2], c.STORE_AFTER);
        EXPECT_EQ(sounds(), c.HEARD);
        EXPECT_EQ(fire_press_left(), c.PRESS_LEFT);
    }
}

// A repair adds 50 and stops at the maximum: 20 becomes 70, but 80 becomes 100. The remains look
// for room after the unit is gone, so the last unit's can takes slot 0 itself, while a stack of 2
// still holds slot 0 and sends the can to slot 1. With no room at all the can is dropped into
// space.
TEST_F(Inventory, AConsumableRepairsOrSlowsTimeAndLeavesItsRemains) {
    struct Case {
        const char* WHAT;
        int32_t ITEM, STACK;
        double OHP;
        bool FULL;  // every other slot full
        bool USED;
        double OHP_AFTER;
        int32_t REMAINS_SLOT;  // -1: dropped into space; -2: none
    };
    const std::vector<Case> cases = {
        {"repair at full hit points is refused", REPAIR, 1, 100, false, false, 100, -2},
        {"repair when damaged", REPAIR, 1, 20, false, true, 70, 0},
        {"repair short of full", REPAIR, 1, 80, false, true, 100, 0},
        {"the remains take the next free slot", REPAIR, 2, 20, false, true, 70, 1},
        {"remains with a full inventory drift beside the ship", REPAIR, 2, 20, true, true, 70, -1},
        {"slow motion at full hit points", SLOWMO, 1, 100, false, true, 100, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        // Play state that the test clears itself, so that a slow motion left by another case is
        // not taken for one started here.
        PLAY.SLOWMOTIONCOUNTER = 0;
        IOBJS[player].OHP = c.OHP;
        put_in_slot(0, c.ITEM, c.STACK);
        if (c.FULL) fill_rest(1);
        test_sound.CALLS.clear();
        // Cans dropped by earlier cases may still drift in the world, so the test compares with
        // the count before the use and does not expect a fixed number.
        const int32_t passives = drifting_count();
        press_fire();
        USE_ITEM();
        EXPECT_DOUBLE_EQ(IOBJS[player].OHP, c.OHP_AFTER);
        // When the last unit is used, its can may move into slot 0 with a stack of its own. The
        // stack is therefore counted only while the slot still holds the item used, and as 0
        // otherwise.
        EXPECT_EQ(slot(0).ITEM == c.ITEM ? slot(0).STACKSIZE : 0, c.USED ? c.STACK - 1 : c.STACK);
        // A use takes the press, so holding the key does not eat the whole stack. A refused one
        // leaves it.
        EXPECT_EQ(fire_press_left(), !c.USED);
        EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER != 0, c.USED && c.ITEM == SLOWMO);
        if (c.REMAINS_SLOT >= 0) {
            EXPECT_EQ(slot(c.REMAINS_SLOT).ITEM, CAN);
        }
        if (c.REMAINS_SLOT == -1) {
            ASSERT_EQ(drifting_count(), passives + 1);
            EXPECT_EQ(IOBJS[newest_drifting()].pas.ITEMINDEX[0], CAN);
            EXPECT_EQ(sounds(), (Sounds{{S_CONSUME, 0.5f}, {S_DROP, 0.5f}}));
        } else {
            EXPECT_EQ(drifting_count(), passives);
        }
    }
}

TEST_F(Inventory, AOneShotFiresOnceAndIsUsedUp) {
    put_in_slot(0, ONESHOT, 2);
    press_fire();
    // Taken before the use, since the shot itself is what must raise the number of objects.
    const int32_t before = IOBJN;
    USE_ITEM();
    EXPECT_GT(IOBJN, before) << "the shot";
    EXPECT_EQ(slot(0).STACKSIZE, 1);
    EXPECT_FALSE(fire_press_left());
}

// The reach is exclusive: an item at exactly 150 is not found. Passives that carry nothing or are
// dying are skipped even if they are nearer, and of two at the same distance the one made last
// wins, because the search meets it first and the later one is not nearer.
TEST_F(Inventory, NextItemIsTheNearestCarrierWithinReach) {
    struct Drift {
        double X, Y;
        bool CARRIES = true, DEAD = false;
    };
    struct Case {
        const char* WHAT;
        std::vector<Drift> DRIFTS;
        int32_t FOUND;  // index into DRIFTS, -1 none
    };
    // The ship's edge distance is 50: reach 150.
    const std::vector<Case> cases = {
        {"one within reach", {{100, 0}}, 0},
        {"at the reach exactly", {{150, 0}}, -1},
        {"the nearer one", {{120, 0}, {0, -60}}, 1},
        {"an empty passive is passed by", {{20, 0, false}, {0, 90}}, 1},
        {"a dying passive is passed by", {{20, 0, true, true}, {0, 90}}, 1},
        {"a tie keeps the first found (newest first)", {{100, 0}, {0, 100}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        std::vector<int32_t> made;
        for (const Drift& d : c.DRIFTS) {
            made.push_back(drifting(d.X, d.Y, d.CARRIES ? std::vector<int32_t>{SCRAPA} : std::vector<int32_t>{}));
            if (d.DEAD) IOBJS[made.back()].STATE |= KILL;
        }
        EXPECT_EQ(NEXT_ITEM(), c.FOUND < 0 ? NONE : made[static_cast<size_t>(c.FOUND)]);
        // Marks the case's passives as dying so that the next case does not find them. No world
        // frame runs here to purge them, so this also relies on NEXT_ITEM skipping dying ones.
        for (int32_t m : made) IOBJS[m].STATE |= KILL;
    }
}

// The item at index 0 is handed out and the last one carried moves into its place, so the order is
// A, C, B and not A, B, C. The list stays without gaps, and the container is marked KILL once
// index 0 has nothing to move in.
TEST_F(Inventory, AContainerGivesItsItemsOneByOneAndGoesWithTheLast) {
    const int32_t box = CREATE_ITEM_PASSIVE("it_scrap_a#it_scrap_b#it_scrap_c", 60, 0, 0, 0, 100);
    ASSERT_GE(box, 0);
    struct Step {
        int32_t TAKEN;
        std::vector<int32_t> LEFT;  // ITEMINDEX 0, 1, 2 after
        bool GONE;
    };
    const std::vector<Step> steps = {
        {SCRAPA, {SCRAPC, SCRAPB, NONE}, false},
        {SCRAPC, {SCRAPB, NONE, NONE}, false},
        {SCRAPB, {NONE, NONE, NONE}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.TAKEN);
        test_sound.CALLS.clear();
        const int32_t got = PICKUP_PASSIVE(box);
        // A refused pickup returns a negative number, which must not be used as a slot index in
        // the next check.
        ASSERT_GE(got, 0);
        EXPECT_EQ(slot(got).ITEM, s.TAKEN);
        const auto& carried = IOBJS[box].pas.ITEMINDEX;
        EXPECT_EQ((std::vector<int32_t>{carried[0], carried[1], carried[2]}), s.LEFT);
        EXPECT_EQ((IOBJS[box].STATE & KILL) != 0, s.GONE);
        EXPECT_TRUE(MISSION.RUN.SWITCHES[SWITCHFLOTSAMPICKED].SWITCHVAL);
        EXPECT_EQ(sounds(), (Sounds{{S_PICKUP, 0.5f}}));
    }
    EXPECT_EQ(PICKUP_PASSIVE(box), NONE) << "a dying container gives nothing";
}

// Ten items fill the container up to index 9, the far end of what a pickup has to search: scrap B
// must move from there to index 0 and leave NONE behind.
TEST_F(Inventory, AFullContainerHandsOnItsTenthItemAndAFullInventoryLeavesItInSpace) {
    const int32_t box =
        drifting(60, 0, {SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPA, SCRAPB});
    EXPECT_EQ(PICKUP_PASSIVE(box), 0);
    EXPECT_EQ(IOBJS[box].pas.ITEMINDEX[0], SCRAPB);
    EXPECT_EQ(IOBJS[box].pas.ITEMINDEX[9], NONE);

    const int32_t lone = drifting(0, 60, {SCRAPB});
    // Also overwrites the scrap A just picked up, so no slot has room for scrap B. The pickup must
    // then change nothing: the item stays aboard its passive, the passive lives on and no sound is
    // made.
    fill_rest(0);
    test_sound.CALLS.clear();
    EXPECT_EQ(PICKUP_PASSIVE(lone), NONE);
    EXPECT_EQ(IOBJS[lone].pas.ITEMINDEX[0], SCRAPB);
    EXPECT_EQ(IOBJS[lone].STATE & KILL, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Inventory, ADroppedItemLiesBesideTheShipSightedAndIsPickedUpAgain) {
    IOBJS[player].ANGLE = 300;  // the drop heads 30 degrees
    put_in_slot(0, GUN12, 2, 7);
    INVENTORYRUN.INVENTORYFOCUS = 0;
    test_sound.CALLS.clear();
    DROP_ITEM();
    EXPECT_EQ(slot(0).STACKSIZE, 1);
    EXPECT_EQ(AMMOSTORE[2], 7) << "the loaded rounds went back to the store";
    const int32_t n = NEXT_ITEM();
    ASSERT_NE(n, NONE);
    // A reference into the object array. It can still be read after the pickup below, because
    // taking the last item only sets KILL, and the object is not purged until a world frame runs.
    const IOBJTYP& O = IOBJS[n];
    EXPECT_EQ(O.TYP, ASTEROID);
    EXPECT_EQ(O.pas.ITEMINDEX[0], GUN12);
    EXPECT_TRUE(O.SIGHTED);
    EXPECT_TRUE(O.pas.EMPTYMAGAZINE);
    EXPECT_EQ(O.pas.ITEMCOUNTER, 0);
    // The ship stands at the origin, so the distance from there is the distance from the ship. The
    // limit is 40 - 1 = 39, with one unit of slack.
    EXPECT_GE(std::hypot(O.X, O.Y), IOBJS[player].SIZE - 1) << "beside the ship, not on it";
    EXPECT_EQ(sounds(), (Sounds{{S_DROP, 0.5f}}));

    // The drop marked the gun as having an empty magazine, so the pickup adds a unit without
    // rounds. Had it come back like a fresh weapon, its 12 rounds would have been shared out among
    // the two guns.
    EXPECT_EQ(PICKUP_PASSIVE(n), 0);
    EXPECT_EQ(slot(0).STACKSIZE, 2);
    EXPECT_EQ(slot(0).MAGAZINE, 0) << "it came back empty";
    EXPECT_NE(O.STATE & KILL, 0);

    // Nothing to drop: an empty slot, or an item that cannot drift.
    INIT_INVENTORY();
    put_in_slot(1, SCRAPA, 1);
    // Without a passive model there is nothing to put into space, so the drop is refused and the
    // unit stays in its slot. SetUp gives the item its model again for the next test.
    ITEMS[SCRAPA].PASSIVEDEF = NONE;
    const int32_t objects = drifting_count();
    // The focus is still on slot 0, which is empty. The second drop, with the focus on slot 1,
    // tries the item that has no model.
    DROP_ITEM();
    INVENTORYRUN.INVENTORYFOCUS = 1;
    DROP_ITEM();
    EXPECT_EQ(drifting_count(), objects);
    EXPECT_EQ(slot(1).STACKSIZE, 1);
}

TEST_F(Inventory, ADroppedItemDriftsThroughWorldFramesAndIsGoneOnceTakenBack) {
    put_in_slot(0, SCRAPA, 1);
    INVENTORYRUN.INVENTORYFOCUS = 0;
    DROP_ITEM();
    // Lets the item move away from the ship for ten frames, to show that a dropped item does not
    // leave the pickup reach before the player can turn back for it.
    for (int32_t f = 0; f < 10; f++) world_frame(20);
    const int32_t n = NEXT_ITEM();
    ASSERT_NE(n, NONE) << "still within reach";
    EXPECT_EQ(IOBJS[n].pas.ITEMINDEX[0], SCRAPA);
    EXPECT_EQ(INVENTORYSIZE, 0);
    EXPECT_EQ(PICKUP_PASSIVE(n), 0);
    EXPECT_EQ(INVENTORYSIZE, 1);
    // The pickup only marks the passive as dying; it takes a world frame to remove it from the
    // object list.
    world_frame(20);
    EXPECT_FALSE(object_live(n)) << "purged";
    EXPECT_EQ(NEXT_ITEM(), NONE);
}

// A product and its ingredients as item numbers. An ingredient needed twice is listed twice, as
// there is no count.
struct Recipe {
    int32_t PRODUCT;
    std::vector<int32_t> INGREDIENTS;
};

// Replaces the recipes from index 0 on and sets their number. Each entry is made new first, so the
// craftable mark, warning and slot bits of an earlier case do not carry over.
void set_recipes(const std::vector<Recipe>& R) {
    RECIPEN = static_cast<int32_t>(R.size());
    for (size_t r = 0; r < R.size(); r++) {
        RECIPES[r] = RECIPETYP{};
        RECIPES[r].ITEM = R[r].PRODUCT;
        RECIPES[r].INGREDIENTN = static_cast<int32_t>(R[r].INGREDIENTS.size());
        for (size_t k = 0; k < R[r].INGREDIENTS.size(); k++) RECIPES[r].INGREDIENTS[k] = R[r].INGREDIENTS[k];
    }
}

// SLOTBITS has bit s set for each slot s that gives a unit, so 0b101 means slots 0 and 2. WARNING
// is 0 for none, 1 for a device already present, 2 for a weapon whose stack is full, and 3 for a
// new weapon with no rounds in store and no ammunition that can be crafted now. A warning does not
// stop a recipe from being craftable.
TEST_F(Inventory, CraftingFindsIngredientsUnitByUnitAndWarns) {
    struct Case {
        const char* WHAT;
        std::vector<SlotFill> SLOTS;
        std::vector<Recipe> RECIPES;
        uint32_t DEVICES;
        int32_t STORE;  // ammunition type 2
        std::vector<bool> CRAFTABLE;
        std::vector<int32_t> WARNING;
        std::vector<uint32_t> SLOTBITS;
        int32_t FOCUS;
    };
    const std::vector<Case> cases = {
        {"two units from one stack of 2", {{0, SCRAPA, 2}}, {{SCRAPB, {SCRAPA, SCRAPA}}}, 0, 0, {true}, {0}, {1}, 0},
        {"two units from two stacks of 1",
         {{0, SCRAPA, 1}, {1, SCRAPB, 1}, {2, SCRAPA, 1}},
         {{SCRAPC, {SCRAPA, SCRAPA}}},
         0,
         0,
         {true},
         {0},
         {0b101},
         0},
        {"one unit short", {{0, SCRAPA, 1}}, {{SCRAPB, {SCRAPA, SCRAPA}}}, 0, 0, {false}, {0}, {1}, NONE},
        {"the first craftable takes the focus",
         {{0, SCRAPA, 1}},
         {{SCRAPC, {SCRAPB}}, {SCRAPB, {SCRAPA}}, {SCRAPC, {SCRAPA}}},
         0,
         0,
         {false, true, true},
         {0, 0, 0},
         {0, 1, 1},
         1},
        {"a device already present", {{0, SCRAPA, 1}}, {{DEVICE, {SCRAPA}}}, 4 | 8, 0, {true}, {1}, {1}, 0},
        {"a device not yet present", {{0, SCRAPA, 1}}, {{DEVICE, {SCRAPA}}}, 8, 0, {true}, {0}, {1}, 0},
        {"a weapon stack full", {{0, SCRAPA, 1}, {1, GUN12, 3}}, {{GUN12, {SCRAPA}}}, 0, 0, {true}, {2}, {1}, 0},
        {"a weapon stack with room", {{0, SCRAPA, 1}, {1, GUN12, 2}}, {{GUN12, {SCRAPA}}}, 0, 0, {true}, {0}, {1}, 0},
        {"a new weapon without ammunition", {{0, SCRAPA, 1}}, {{GUN12, {SCRAPA}}}, 0, 0, {true}, {3}, {1}, 0},
        {"a new weapon with rounds in store", {{0, SCRAPA, 1}}, {{GUN12, {SCRAPA}}}, 0, 5, {true}, {0}, {1}, 0},
        {"a new weapon whose ammunition can be crafted",
         {{0, SCRAPA, 1}, {1, SCRAPB, 1}},
         {{GUN12, {SCRAPA}}, {AMMO, {SCRAPB}}},
         0,
         0,
         {true, true},
         {0, 0},
         {1, 2},
         0},
        {"ammunition that cannot be crafted yet",
         {{0, SCRAPA, 1}},
         {{GUN12, {SCRAPA}}, {AMMO, {SCRAPB}}},
         0,
         0,
         {true, false},
         {3, 0},
         {1, 0},
         0},
        {"an unknown product", {{0, SCRAPA, 1}}, {{NONE, {SCRAPA}}}, 0, 0, {false}, {0}, {0}, NONE},
        {"an unknown ingredient", {{0, SCRAPA, 1}}, {{SCRAPB, {SCRAPA, NONE}}}, 0, 0, {false}, {0}, {0}, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        fill(c.SLOTS);
        set_recipes(c.RECIPES);
        // Set after INIT_INVENTORY, which clears the active devices. The device's code is 4, so
        // the mask 4 | 8 contains it and gives warning 1, while 8 alone does not.
        PLAY.ACTIVEDEVICES = c.DEVICES;
        AMMOSTORE[2] = c.STORE;
        // Opened beforehand so that the last check can see UPDATE_CRAFTING close it when no recipe
        // is craftable.
        INVENTORYRUN.CRAFTINGMODE = true;
        UPDATE_CRAFTING();
        for (size_t r = 0; r < c.RECIPES.size(); r++) {
            SCOPED_TRACE(r);
            EXPECT_EQ(RECIPES[r].CRAFTABLE, c.CRAFTABLE[r]);
            EXPECT_EQ(RECIPES[r].WARNING, c.WARNING[r]);
            // The slots matter only where the recipe can be crafted. For one that cannot, the
            // table's value is not compared.
            if (c.CRAFTABLE[r]) {
                EXPECT_EQ(RECIPES[r].SLOTS, c.SLOTBITS[r]);
            }
        }
        EXPECT_EQ(INVENTORYRUN.RECIPEFOCUS, c.FOCUS);
        EXPECT_EQ(INVENTORYRUN.CRAFTINGMODE, c.FOCUS != NONE) << "the list closes when nothing can be crafted";
    }
}

// Ingredients leave before the product looks for a slot. Two scrap A out of a stack of 2 empty
// slot 0, and the gun goes there; one out of 3 leaves the slot in use, so the product takes slot
// 1. In the full inventory the 2 left still block slot 0, so the gun is dropped, with the drop
// heard before the crafting sound.
TEST_F(Inventory, CraftingTakesTheIngredientsAndBringsTheProduct) {
    struct Case {
        const char* WHAT;
        std::vector<SlotFill> SLOTS;
        bool FULL_FROM_2;
        Recipe RECIPE;
        int32_t PRODUCT_SLOT;  // -1: dropped beside the ship
        Sounds HEARD;
    };
    const std::vector<Case> cases = {
        {"from one stack of 2", {{0, SCRAPA, 2}}, false, {GUN12, {SCRAPA, SCRAPA}}, 0, {{S_CRAFT, 0.5f}}},
        {"into a free slot", {{0, SCRAPA, 3}}, false, {SCRAPB, {SCRAPA}}, 1, {{S_CRAFT, 0.5f}}},
        {"a full inventory drops the product",
         {{0, SCRAPA, 3}, {1, SCRAPB, 10}},
         true,
         {GUN12, {SCRAPA}},
         -1,
         {{S_DROP, 0.5f}, {S_CRAFT, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        INIT_INVENTORY();
        fill(c.SLOTS);
        if (c.FULL_FROM_2) fill_rest(2);
        set_recipes({c.RECIPE});
        UPDATE_CRAFTING();
        // CRAFT_RECIPE works on the focused recipe, so the check that UPDATE_CRAFTING chose recipe
        // 0 has to hold before the rest means anything.
        ASSERT_EQ(INVENTORYRUN.RECIPEFOCUS, 0);
        INVENTORYRUN.CRAFTINGMODE = true;
        test_sound.CALLS.clear();
        const int32_t objects = drifting_count();
        CRAFT_RECIPE();
        const int32_t used = static_cast<int32_t>(c.RECIPE.INGREDIENTS.size());
        // A stack used up completely frees its slot, which the product may then have taken, so the
        // remainder is checked only when some units are left over.
        if (c.SLOTS[0].STACK > used) {
            EXPECT_EQ(slot(0).STACKSIZE, c.SLOTS[0].STACK - used);
        }
        if (c.PRODUCT_SLOT >= 0) {
            EXPECT_EQ(slot(c.PRODUCT_SLOT).ITEM, c.RECIPE.PRODUCT);
            EXPECT_EQ(slot(c.PRODUCT_SLOT).MAGAZINE, 0) << "crafted weapons arrive empty";
            EXPECT_EQ(drifting_count(), objects);
        } else {
            ASSERT_EQ(drifting_count(), objects + 1);
            EXPECT_EQ(IOBJS[newest_drifting()].pas.ITEMINDEX[0], c.RECIPE.PRODUCT);
        }
        EXPECT_EQ(sounds(), c.HEARD);
        EXPECT_FALSE(INVENTORYRUN.CRAFTINGMODE);
    }
    // A recipe whose ingredients went since the check takes nothing.
    INIT_INVENTORY();
    put_in_slot(0, SCRAPA, 1);
    set_recipes({{SCRAPB, {SCRAPA, SCRAPA}}});
    UPDATE_CRAFTING();
    // Forces the mark and the focus that an earlier check would have left, although one scrap A is
    // too few for the two needed. CRAFT_RECIPE must find this out before it takes the first unit.
    RECIPES[0].CRAFTABLE = true;
    INVENTORYRUN.RECIPEFOCUS = 0;
    CRAFT_RECIPE();
    EXPECT_EQ(slot(0).STACKSIZE, 1);
    EXPECT_EQ(SEARCH_INVENTORY(SCRAPB), 1);
}

TEST_F(Inventory, CreatingByNameAndTheNewRunsStart) {
    // Returns the slot when the item fits. An unknown name gives -2, which keeps it apart from the
    // NONE that a full inventory gives.
    EXPECT_EQ(CREATE_ITEM_INVENTORY("it_weapon_twelve"), 0);
    EXPECT_EQ(slot(0).MAGAZINE, 0) << "created weapons arrive empty";
    EXPECT_EQ(CREATE_ITEM_INVENTORY("it_nothing_such"), -2);
    EXPECT_EQ(CREATE_ITEM_INVENTORY(""), -2);

    // From here to INIT_INVENTORY every piece of state that a new run must not inherit is set to
    // something else, so each check after it would fail if that piece were left alone.
    put_in_slot(1, DEVICE, 1);
    UPDATE_DEVICES();
    AMMOSTORE[2] = 40;
    INVENTORYRUN.INVENTORYFOCUS = 1;
    set_recipes({{SCRAPB, {GUN12}}});
    UPDATE_CRAFTING();
    ASSERT_TRUE(RECIPES[0].CRAFTABLE);
    INVENTORYRUN.CRAFTINGMODE = true;
    // Made-up object numbers that differ from NONE; no guns stand behind them. They only show that
    // INIT_INVENTORY forgets the mounts.
    PLAY.PLAYERWEAPONOBJS = {7, 8, 9};
    INIT_INVENTORY();
    EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 0);
    EXPECT_EQ(INVENTORYSIZE, 0);
    for (const INVENTORYTYP& s : INVENTORY) EXPECT_EQ(s.ITEM, NONE);
    EXPECT_EQ(AMMOSTORE[2], 0);
    EXPECT_EQ(PLAY.PLAYERWEAPONOBJS, (std::array<int32_t, PLAYERWEAPONN>{NONE, NONE, NONE}));
    EXPECT_EQ(PLAY.ACTIVEDEVICES, 0u);
    EXPECT_FALSE(RECIPES[0].CRAFTABLE);
    EXPECT_FALSE(INVENTORYRUN.CRAFTINGMODE);
    // A new run starts with the focus on recipe 0 even though nothing is craftable, unlike
    // UPDATE_CRAFTING, which sets it to NONE in that case.
    EXPECT_EQ(INVENTORYRUN.RECIPEFOCUS, 0);
}

}  // namespace
