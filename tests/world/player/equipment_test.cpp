// The player's equipment on the world: guns mounted from the focused slot, devices and the rear
// turret, units taken from slots, repairs, one-shot items, dropped items, slow motion and the
// emergency kit's rescue at the warp field's edge; every step ends in a sound world.
#include "world/player/equipment.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/effects/effects.h"
#include "world/surroundings/warpfield.h"
#include "world/testworld.h"

namespace {

constexpr int32_t EMPTY_SAMPLE = 7;  // a sample number of the rescue sound

struct Equipment : TestWorld {
    int32_t sprite = NONE, shot = NONE, cannon = NONE, turret = NONE, emp_gun = NONE, smoke = NONE;
    int32_t model = NONE, player = NONE;
    int32_t it_cannon = NONE, it_turret = NONE, it_scanner = NONE, it_kit = NONE, it_emp = NONE, it_repair = NONE;
    float saved_volume = 1;
    int32_t saved_rescue_sound = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        saved_volume = SAMPLEDESCS[5].VOLUME;
        saved_rescue_sound = EMERGENCYSOUND;
        build();
    }
    // Models, the player's ship and the items, in a fresh test world.
    void build() {
        TUNING = TUNINGTYP{};
        TUNING.ACCEL = 10;
        TUNING.ANGRATE = 200;
        TUNING.SPEED = 1000;
        TUNING.FTIMEMIN = 0.3;
        EMERGENCYSOUND = EMPTY_SAMPLE;

        sprite = add_rect_sprite(40, 50);
        shot = add_missle_model(add_rect_sprite(4, 8, 1, 1));
        MISSLEARRAY[shot].SOUND = NONE;
        cannon = add_weapon_model(shot);
        turret = add_weapon_model(shot);  // aims by itself
        emp_gun = add_weapon_model(shot);
        WEAPONARRAY[cannon].TARGETING = WEAPONARRAY[emp_gun].TARGETING = false;
        smoke = add_effect_model(add_rect_sprite(6, 6, 1, 1));

        // Mount k lies at (10 k, -k), level 40 + k, facing k eighths (slot 7 faces back-left).
        model = add_ship_model(sprite, "player ship");
        for (int32_t k = 0; k < 8; k++) {
            SHIPARRAY[model].GUNX[k] = 10 * k;
            SHIPARRAY[model].GUNY[k] = -k;
            SHIPARRAY[model].GUNLEVEL[k] = 40 + k;
            SHIPARRAY[model].GUNANG[k] = k;
        }
        player = make_ship(0, 0);
        VIEW.REFOBJ = player;
        PLAY.TURRET_WEAPONDEF = turret;

        it_cannon = add_item("it_weapon_cannon", IWEAPON);
        ITEMS[it_cannon].WEAPONDEF = cannon;
        ITEMS[it_cannon].ATYP = 2;
        it_turret = add_item("it_device_rearturret", IDEVICE);
        ITEMS[it_turret].DEVICECODE = DEVICEREARTURRET;
        it_scanner = add_item("it_device_scanner", IDEVICE);
        ITEMS[it_scanner].DEVICECODE = 1;
        it_kit = add_item("it_device_emergencykit", IDEVICE);
        ITEMS[it_kit].DEVICECODE = DEVICEEMERGENCYKIT;
        it_emp = add_item("it_oneshot_emp", IONESHOT);
        ITEMS[it_emp].ONESHOTWDEF = emp_gun;
        ITEMS[it_emp].WARPSAVER = true;
        it_repair = add_item("it_consume_repair", ICONSUME);
        ITEMS[it_repair].HPS = 50;
    }
    void TearDown() override {
        TUNING = TUNINGTYP{};
        SAMPLEDESCS[5].VOLUME = saved_volume;
        EMERGENCYSOUND = saved_rescue_sound;
        PLAY.FTIMESET = 1;
        PLAY.SHAKEZOOM = PLAY.SHAKEANGLE = 0;
        TestWorld::TearDown();
    }

    int32_t make_ship(int32_t X, int32_t Y) {
        VALROCKETTYP rockets;
        rockets.fill(NONE);
        return GET_SHIP({.SHIPTYP = model, .X = X, .Y = Y, .FOF = 1, .NEWROCKETS = rockets});
    }

    // The player's guns that stay (not dying), as (mount, model) pairs, newest first.
    std::vector<std::pair<int32_t, int32_t>> guns() const {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t g = IOBJS[player].ship.HEADGUN; g != NOLINK; g = IOBJS[g].gun.PREDGUN)
            if ((IOBJS[g].STATE & KILL) == 0) v.emplace_back(IOBJS[g].gun.GUNSLOT, IOBJS[g].gun.GTYP);
        return v;
    }
    // Live gun objects anywhere in the world, dying or not.
    static int32_t gun_objects() {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) n += IOBJS[i].TYP == GUN;
        return n;
    }
    // The mount each recorded weapon gun sits on, -1 for none.
    static std::vector<int32_t> weapon_mounts() {
        std::vector<int32_t> v;
        for (int32_t g : PLAY.PLAYERWEAPONOBJS) v.push_back(g == NONE ? NONE : IOBJS[g].gun.GUNSLOT);
        return v;
    }
    // A damage smoke on the player's ship, put at the head of its list as the ship factory does.
    void add_smoke() {
        const int32_t E = GET_EFFECT({.PAROBJ = player, .TYP = smoke, .STATEOVERRIDE = INVISIBEL});
        IOBJS[E].eff.EFFECTPHASE = NOLINK;
        IOBJS[E].eff.PREDEFFECT = IOBJS[player].ship.HEADDAMAGE;
        IOBJS[player].ship.HEADDAMAGE = E;
    }
    // The rear turret in slot 9 and CANNONS cannons in the focused slot 12, mounted.
    void equip(int32_t CANNONS) {
        put_in_slot(9, it_turret, 1);
        put_in_slot(12, it_cannon, CANNONS);
        INVENTORYRUN.INVENTORYFOCUS = 12;
        UPDATE_PLAYERWEAPONS();
        UPDATE_DEVICES();
    }
    static int32_t inventory_count(int32_t ITEM) {
        int32_t n = 0;
        for (const INVENTORYTYP& s : INVENTORY) n += s.ITEM == ITEM ? s.STACKSIZE : 0;
        return n;
    }
};

// ---- weapons from the focused slot ----

TEST_F(Equipment, AWeaponStackMountsGunsOnSlotsOneFourAndFive) {
    struct CASE {
        const char* WHAT;
        bool WEAPON;
        int32_t STACK;
        std::vector<int32_t> MOUNTS;  // of PLAYERWEAPONOBJS 0, 1, 2
    };
    const std::vector<CASE> cases = {
        {"one", true, 1, {1, NONE, NONE}},
        {"two", true, 2, {4, 5, NONE}},
        {"three", true, 3, {1, 4, 5}},
        {"four mount nothing", true, 4, {NONE, NONE, NONE}},
        {"a device mounts nothing", false, 1, {NONE, NONE, NONE}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        put_in_slot(6, c.WEAPON ? it_cannon : it_scanner, c.STACK);
        INVENTORYRUN.INVENTORYFOCUS = 6;
        UPDATE_PLAYERWEAPONS();
        EXPECT_EQ(weapon_mounts(), c.MOUNTS);
        const int32_t mounted =
            static_cast<int32_t>(std::count_if(c.MOUNTS.begin(), c.MOUNTS.end(), [](int32_t m) { return m != NONE; }));
        // The guns mounted before were purged at once: only the new ones are in the world.
        EXPECT_EQ(gun_objects(), mounted);
        for (int32_t g : PLAY.PLAYERWEAPONOBJS) {
            if (g == NONE) continue;
            const int32_t slot = IOBJS[g].gun.GUNSLOT;
            EXPECT_EQ(IOBJS[g].gun.GTYP, cannon);
            EXPECT_EQ(IOBJS[g].PARENT, player);
            EXPECT_EQ(IOBJS[g].LEVEL, 40 + slot + 1);  // drawn above its mount's level
            EXPECT_EQ(IOBJS[g].gun.STDANG, slot * 45);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    // An empty focused slot takes the guns off.
    INVENTORY[6] = INVENTORYTYP{};
    UPDATE_PLAYERWEAPONS();
    EXPECT_EQ(weapon_mounts(), (std::vector<int32_t>{NONE, NONE, NONE}));
    EXPECT_EQ(gun_objects(), 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Equipment, TakingOneOfTwoWeaponsRemountsOneGunAndReturnsTheRoundsOnce) {
    put_in_slot(2, it_cannon, 2, 7);
    INVENTORYRUN.INVENTORYFOCUS = 2;
    AMMOSTORE[2] = 10;
    UPDATE_PLAYERWEAPONS();
    ASSERT_EQ(weapon_mounts(), (std::vector<int32_t>{4, 5, NONE}));

    DEC_SLOT(2);
    EXPECT_EQ(INVENTORY[2].STACKSIZE, 1);
    EXPECT_EQ(INVENTORY[2].MAGAZINE, 0);
    EXPECT_EQ(AMMOSTORE[2], 17);
    EXPECT_EQ(weapon_mounts(), (std::vector<int32_t>{1, NONE, NONE}));
    EXPECT_EQ(gun_objects(), 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The last one: the rounds already went back, the slot empties, no gun is left.
    DEC_SLOT(2);
    EXPECT_EQ(AMMOSTORE[2], 17);
    EXPECT_EQ(INVENTORY[2].ITEM, NONE);
    EXPECT_EQ(INVENTORYSIZE, 0);
    EXPECT_EQ(weapon_mounts(), (std::vector<int32_t>{NONE, NONE, NONE}));
    EXPECT_EQ(gun_objects(), 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- slots ----

TEST_F(Equipment, AnEmptiedFocusedSlotHandsTheFocusToTheNearestOneBelow) {
    struct CASE {
        std::vector<int32_t> FILLED;
        int32_t FOCUS, TAKEN, FOCUSAFTER;
    };
    const std::vector<CASE> cases = {
        {{3, 7}, 7, 7, 3},    // the nearest below
        {{0, 5}, 0, 0, 5},    // from 0 on to 19, 18, ...
        {{2, 19}, 2, 2, 19},  // the wrap finds 19 first
        {{2}, 2, 2, 2},       // nothing left: the focus stays
        {{3, 7}, 7, 3, 7},    // another slot emptied: the focus stays
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.TAKEN);
        reset_inventory();
        for (int32_t s : c.FILLED) put_in_slot(s, it_scanner, 1);
        INVENTORYRUN.INVENTORYFOCUS = c.FOCUS;
        DEC_SLOT(c.TAKEN);
        EXPECT_EQ(INVENTORY[static_cast<size_t>(c.TAKEN)].ITEM, NONE);
        EXPECT_EQ(INVENTORYSIZE, static_cast<int32_t>(c.FILLED.size()) - 1);
        EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, c.FOCUSAFTER);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

TEST_F(Equipment, TakingFromAnEmptySlotOrNoSlotChangesNothing) {
    put_in_slot(4, it_scanner, 2);
    INVENTORYRUN.INVENTORYFOCUS = 4;
    UPDATE_DEVICES();
    for (int32_t s : {NONE, 3, INVENTORYMAXN}) {
        SCOPED_TRACE(s);
        DEC_SLOT(s);
        EXPECT_EQ(INVENTORYSIZE, 1);
        EXPECT_EQ(INVENTORY[4].STACKSIZE, 2);
        EXPECT_EQ(INVENTORYRUN.INVENTORYFOCUS, 4);
        EXPECT_EQ(PLAY.ACTIVEDEVICES, 1u);
    }
}

// ---- devices ----

TEST_F(Equipment, DevicesSwitchOnWithTheirItemsAndTheTurretFollowsItsBit) {
    put_in_slot(0, it_scanner, 1);
    equip(1);
    EXPECT_EQ(PLAY.ACTIVEDEVICES, 1u | DEVICEREARTURRET);
    ASSERT_NE(PLAY.PLAYERTURRETOBJ, NONE);
    EXPECT_EQ(IOBJS[PLAY.PLAYERTURRETOBJ].gun.GUNSLOT, PLAYERTURRETSLOT);
    EXPECT_EQ(IOBJS[PLAY.PLAYERTURRETOBJ].gun.GTYP, turret);
    // The aiming turret gives the ship its reach: the shot's 2000 at range factor 1.
    EXPECT_EQ(IOBJS[player].ship.MAXALLWEAPONDIST, 2000);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Mounted anew at every update, never twice.
    UPDATE_DEVICES();
    EXPECT_EQ(guns(), (std::vector<std::pair<int32_t, int32_t>>{{PLAYERTURRETSLOT, turret}, {1, cannon}}));
    EXPECT_EQ(gun_objects(), 2);

    // The turret device used up: its bit goes, the turret is taken off, the cannon stays.
    DEC_SLOT(9);
    EXPECT_EQ(PLAY.ACTIVEDEVICES, 1u);
    EXPECT_EQ(PLAY.PLAYERTURRETOBJ, NONE);
    EXPECT_EQ(guns(), (std::vector<std::pair<int32_t, int32_t>>{{1, cannon}}));
    EXPECT_EQ(gun_objects(), 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The last device drained: nothing is active.
    DEC_SLOT(0);
    EXPECT_EQ(PLAY.ACTIVEDEVICES, 0u);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Equipment, WithoutATurretModelTheTurretBitMountsNothingAndKeepsTheWeapons) {
    PLAY.TURRET_WEAPONDEF = NONE;
    equip(1);
    EXPECT_EQ(PLAY.PLAYERTURRETOBJ, NONE);
    // A second update takes off no turret, so the weapon gun at the head of the list survives.
    UPDATE_DEVICES();
    EXPECT_EQ(guns(), (std::vector<std::pair<int32_t, int32_t>>{{1, cannon}}));
    EXPECT_EQ(weapon_mounts(), (std::vector<int32_t>{1, NONE, NONE}));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Equipment, GunsThatDieWithThePlayersShipAreForgotten) {
    equip(3);
    IOBJS[player].STATE |= KILL;
    PURGE_IOBJS();  // the player's ship stays as a ghost, its guns are freed
    EXPECT_EQ(weapon_mounts(), (std::vector<int32_t>{NONE, NONE, NONE}));
    EXPECT_EQ(PLAY.PLAYERTURRETOBJ, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Another ship's guns take the freed slots; the next update must leave them alone.
    const int32_t other = make_ship(3000, 0);
    const int32_t gun = GET_WEAPON({.PARENTOBJ = other, .GUNTYP = cannon, .GUNLEVEL = 40, .GUNSLOT = 1});
    UPDATE_PLAYERWEAPONS();
    UPDATE_DEVICES();
    EXPECT_EQ(IOBJS[gun].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- repair ----

TEST_F(Equipment, ARepairEndsTheDamageSmokeOfTheStagesItTakesBack) {
    struct CASE {
        double FROM;  // of the mass
        int32_t HPS;
        double TO;
        int32_t SMOKES;  // damage stages shown before: trunc(4 (1 - FROM))
        int32_t RETIRED;
    };
    const std::vector<CASE> cases = {
        {0.4, 50, 0.9, 2, 2},  // 2 stages -> 0
        {0.1, 30, 0.4, 3, 1},  // 3 -> 2
        {0.1, 10, 0.2, 3, 0},  // 3.6 -> 3.2: still 3
        {0.8, 50, 1.0, 0, 0},  // never above the mass
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.FROM);
        reset_test_world();
        build();
        IOBJTYP& O = IOBJS[player];
        O.ship.DAMPN = 4;
        O.OHP = c.FROM * O.OM;
        for (int32_t k = 0; k < c.SMOKES; k++) add_smoke();
        std::vector<int32_t> smokes;
        for (int32_t e = O.ship.HEADDAMAGE; e != NOLINK; e = IOBJS[e].eff.PREDEFFECT) smokes.push_back(e);

        APPLY_REPAIR(c.HPS);
        EXPECT_NEAR(O.OHP, c.TO * O.OM, 1e-9);
        int32_t left = 0;
        for (int32_t e = O.ship.HEADDAMAGE; e != NOLINK; e = IOBJS[e].eff.PREDEFFECT) left++;
        EXPECT_EQ(left, c.SMOKES - c.RETIRED);
        // The newest smokes go, and end two ticks later.
        for (int32_t k = 0; k < c.SMOKES; k++) {
            const int32_t e = smokes[static_cast<size_t>(k)];
            EXPECT_EQ(IOBJS[e].eff.EFFECTPHASE, k < c.RETIRED ? 2 : NOLINK);
            AUTO_EFFECT(e, 2);
            EXPECT_EQ((IOBJS[e].STATE & KILL) != 0, k < c.RETIRED);
        }
        EXPECT_EQ(VALIDATE_WORLD(), "");
        PURGE_IOBJS();
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- one-shot items ----

TEST_F(Equipment, AOneShotLaunchesFromTheShipWithItsSound) {
    struct CASE {
        const char* WHAT;
        int32_t SOUND;  // -2: an emitter with a sample, -3: an emitter without
        float VOLUME;
        bool WARPSAVE;
        float GAIN;  // 0: no voice asked for
        bool EMITTER;
    };
    const std::vector<CASE> cases = {
        {"silent", NONE, 1, false, 0, false},
        {"quiet sample", 5, 0.5f, false, 2.0f, false},
        {"very quiet sample", 5, 0.2f, true, 2.5f, false},
        {"emitter", -2, 1, false, 0, true},
        {"emitter without samples", -3, 1, true, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.WHAT);
        reset_test_world();
        build();
        set_game_clock(4000);
        move_and_refile(player, 300, -200);
        IOBJS[player].ANGLE = 90;
        SAMPLEDESCS[5].VOLUME = c.VOLUME;
        const int32_t with = add_emitter_model(3);
        const int32_t without = add_emitter_model(3);
        EMITTERARRAY[without].SOUNDN = 0;
        MISSLEARRAY[shot].SOUND = c.SOUND == -2   ? EMITTERSOUNDBASE + with
                                  : c.SOUND == -3 ? EMITTERSOUNDBASE + without
                                                  : c.SOUND;
        PLAY.WARPFIELDCOUNTER = 5000;

        FIRE_ONESHOT(emp_gun, c.WARPSAVE);
        const int32_t S = IOBJHEAD;
        ASSERT_EQ(IOBJS[S].TYP, MISSLE);
        EXPECT_NE(IOBJS[S].mis.CLAS & MSECWEP, 0);
        EXPECT_EQ(IOBJS[S].mis.SOURCEPIPE, NONE);
        EXPECT_EQ(IOBJS[S].mis.TARGET, NONE);
        EXPECT_EQ(IOBJS[S].ANGLE, 90);
        EXPECT_EQ(IOBJS[S].EMITTER, c.EMITTER ? with : NONE);
        std::vector<SOUNDCALLTYP> gets;
        for (const SOUNDCALLTYP& call : test_sound.CALLS)
            if (call.CALL == "fx_get" || call.CALL == "get_2d") gets.push_back(call);
        if (c.GAIN > 0) {
            ASSERT_EQ(gets.size(), 1u);
            EXPECT_EQ(gets[0].SAMPLE, 5u);
            EXPECT_FLOAT_EQ(gets[0].VOLUME, c.GAIN);
            EXPECT_EQ(gets[0].X, 300);
            EXPECT_EQ(gets[0].Y, -200);
        } else {
            EXPECT_TRUE(gets.empty());
        }
        EXPECT_EQ(IOBJS[player].ship.PROTECT, c.WARPSAVE);
        EXPECT_EQ(PLAY.PLAYERSAVECOUNTER, c.WARPSAVE ? 19000 : 0);
        EXPECT_EQ(PLAY.WARPFIELDCOUNTER, c.WARPSAVE ? 0 : 5000);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// ---- items dropped into space ----

TEST_F(Equipment, DroppedItemsDriftInAPassiveNearThePlace) {
    const int32_t crate = add_passive_model(add_rect_sprite(10, 10, 1, 1), "crate");
    const int32_t flotsam = add_passive_model(add_rect_sprite(12, 12, 1, 1), "flotsam");
    name_passive_model(crate, "ps_item_crate");
    name_passive_model(flotsam, "ps_item_flotsam");
    ITEMS[it_repair].PASSIVEDEF = crate;
    set_game_clock(2500);
    // A list of N names, repair kits and scanners in turn, and the items it stands for.
    auto names = [](int32_t N) {
        std::string s;
        for (int32_t i = 0; i < N; i++)
            s += (i > 0 ? "#" : "") + std::string(i % 2 ? "it_device_scanner" : "it_consume_repair");
        return s;
    };
    std::vector<int32_t> ten;
    for (int32_t i = 0; i < 10; i++) ten.push_back(i % 2 ? it_scanner : it_repair);

    struct CASE {
        std::string NAMES;
        int32_t RESULT;  // 0: a passive
        int32_t MODEL;
        std::vector<int32_t> ITEMS;
    };
    const std::vector<CASE> cases = {
        {"it_consume_repair", 0, crate, {it_repair}},
        {"it_weapon_cannon", -2, NONE, {}},  // no passive for it
        {"it_no_such_thing", -1, NONE, {}},
        {"it_consume_repair#it_device_scanner#it_weapon_cannon", 0, flotsam, {it_repair, it_scanner, it_cannon}},
        {"it_consume_repair#it_no_such_thing#it_weapon_cannon", -1, NONE, {}},
        {"it_consume_repair#", -1, NONE, {}},
        {names(10), 0, flotsam, ten},  // all places taken: no closing -1
        {names(11), -1, NONE, {}},     // more than fit: refused
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.NAMES);
        const int32_t before = IOBJN;
        RESETWARNING();
        const int32_t N = CREATE_ITEM_PASSIVE(c.NAMES, 1000, 500, 90, 200, 50);
        EXPECT_EQ(WARNINGCOUNTER(), c.NAMES == names(11) ? 1 : 0);
        if (c.RESULT != 0) {
            EXPECT_EQ(N, c.RESULT);
            EXPECT_EQ(IOBJN, before);
            continue;
        }
        ASSERT_TRUE(object_live(N));
        const IOBJTYP& O = IOBJS[N];
        EXPECT_EQ(O.TYP, ASTEROID);
        EXPECT_EQ(O.pas.PASSIVETYPUS, c.MODEL);
        EXPECT_EQ(O.SFAKTOR, 1.5);
        std::vector<int32_t> carried = c.ITEMS;
        carried.resize(ITEMINDEXN, NONE);
        EXPECT_EQ(std::vector<int32_t>(O.pas.ITEMINDEX.begin(), O.pas.ITEMINDEX.end()), carried);
        EXPECT_EQ(O.pas.ITEMCOUNTER, 3500);
        EXPECT_EQ(O.pas.ITEMSCANCOUNTER, 0);
        EXPECT_TRUE(O.pas.EMPTYMAGAZINE);
        // Placed as PLACE_OBJ places it: 200 away heading 90, or further round when that is taken.
        EXPECT_GE(std::hypot(O.X - 1000, O.Y - 500), 199.999);
        EXPECT_NE(O.QUADRANT, NOLINK);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    // The first drop lies exactly at its spot, heading 90 from the place.
    const int32_t first = CREATE_ITEM_PASSIVE("it_consume_repair", -5000, 0, 90, 200, 50);
    EXPECT_NEAR(IOBJS[first].X, -5000 + 200, 1e-9);
    EXPECT_NEAR(IOBJS[first].Y, 0, 1e-9);

    // Without the flotsam container a list has nowhere to go.
    PASSIVENAMELIST.LIST[static_cast<size_t>(flotsam)] = "ps_other";
    EXPECT_EQ(CREATE_ITEM_PASSIVE("it_consume_repair#it_device_scanner", 0, 0, 0, 100, 50), -2);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- slow motion ----

TEST_F(Equipment, SlowMotionAimsAtTheSlowestSpeedForThirtySecondsWithAShake) {
    set_game_clock(12000);
    INIT_SLOWMOTION();
    EXPECT_EQ(PLAY.FTIMESET, 0.3);
    EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER, 42000);
    EXPECT_DOUBLE_EQ(std::fabs(PLAY.SHAKEZOOM), 0.15);
    EXPECT_DOUBLE_EQ(std::fabs(PLAY.SHAKEANGLE), 4);
    EXPECT_EQ(FTIME, 1.0);  // the speed itself glides there in mission play
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// ---- the emergency kit at the warp field's edge ----

struct Rescue : Equipment {
    int32_t rock = NONE;

    void SetUp() override {
        Equipment::SetUp();
        PLAY.WARPFIELDINIT = true;
        std::fill(std::begin(PLAY.WARPFIELDDIST), std::end(PLAY.WARPFIELDDIST), static_cast<double>(WARPDIST));
        std::fill(std::begin(PLAY.WARPFIELDLASTDIST), std::end(PLAY.WARPFIELDLASTDIST), 2500.0);
        set_game_clock(60000);
        PLAY.WARPFIELDCOUNTER = 61000;
        // The player beyond the edge with a kit, the rescue's one-shot, a turret and a cannon.
        move_and_refile(player, 0, 2600);
        IOBJS[player].OHP = 0.3 * IOBJS[player].OM;
        put_in_slot(0, it_emp, 2);
        put_in_slot(3, it_kit, 1);
        equip(1);
        // A rock beyond the edge, newer than the player: the swallow pass reaches it first.
        rock = GET_ASTEROID({.TYPUS = add_passive_model(add_rect_sprite(10, 10, 1, 1)), .X = 2600});
        test_sound.CALLS.clear();
    }
    static int32_t dying_guns() {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            n += IOBJS[i].TYP == GUN && (IOBJS[i].STATE & KILL);
        return n;
    }
};

TEST_F(Rescue, TheKitSavesThePlayersShipAtTheEdgeAndItsGunsDieAtTheFramesPurge) {
    ASSERT_EQ(PLAY.ACTIVEDEVICES, DEVICEEMERGENCYKIT | DEVICEREARTURRET);
    const int32_t old_turret = PLAY.PLAYERTURRETOBJ, old_cannon = PLAY.PLAYERWEAPONOBJS[0];
    SWALLOW_WARPFIELD();

    EXPECT_EQ(IOBJS[player].STATE & KILL, 0);
    EXPECT_NE(IOBJS[rock].STATE & KILL, 0);
    // The rescue sound, not positional; the rock's swallow sound has no sample here.
    ASSERT_FALSE(test_sound.CALLS.empty());
    EXPECT_EQ(test_sound.CALLS[0].CALL, "get_2d");
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, static_cast<uint32_t>(EMPTY_SAMPLE));
    // One kit used up, the one-shot kept; the kit's bit is gone.
    EXPECT_EQ(inventory_count(it_kit), 0);
    EXPECT_EQ(inventory_count(it_emp), 2);
    EXPECT_EQ(INVENTORYSIZE, 3);
    EXPECT_EQ(PLAY.ACTIVEDEVICES, DEVICEREARTURRET);
    // The warp-saving shot: protected for 15 s, the field recalculated at its next tick.
    EXPECT_EQ(IOBJS[IOBJHEAD].TYP, MISSLE);
    EXPECT_EQ(IOBJS[IOBJHEAD].mis.CLAS & MSECWEP, MSECWEP);
    EXPECT_TRUE(IOBJS[player].ship.PROTECT);
    EXPECT_EQ(PLAY.PLAYERSAVECOUNTER, 75000);
    EXPECT_EQ(PLAY.WARPFIELDCOUNTER, 0);
    EXPECT_NEAR(IOBJS[player].OHP, 0.8 * IOBJS[player].OM, 1e-9);
    EXPECT_EQ(PLAY.FTIMESET, 0.3);
    EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER, 90000);
    // Re-mounted at once, but nothing purged inside the swallow pass: the old guns and the rock
    // are still in the world, dying.
    EXPECT_EQ(guns(), (std::vector<std::pair<int32_t, int32_t>>{{1, cannon}, {PLAYERTURRETSLOT, turret}}));
    EXPECT_EQ(dying_guns(), 2);
    EXPECT_TRUE(object_live(old_turret));
    EXPECT_TRUE(object_live(old_cannon));
    EXPECT_TRUE(object_live(rock));
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The frame's purge takes them.
    PURGE_IOBJS();
    EXPECT_EQ(dying_guns(), 0);
    EXPECT_FALSE(object_live(rock));
    EXPECT_EQ(gun_objects(), 2);
    EXPECT_EQ(MISSION.RUN.OUTCOME, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // The next tick: the protected ship counts for the field and is not swallowed again.
    test_sound.CALLS.clear();
    WARP_TICK();
    EXPECT_EQ(IOBJS[player].STATE & KILL, 0);
    EXPECT_TRUE(test_sound.CALLS.empty());
    EXPECT_GT(PLAY.WARPFIELDDIST[warpfield_cell(0, 2600)], 2600);
    EXPECT_EQ(inventory_count(it_emp), 2);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Rescue, WithoutTheKitOrTheOneShotInTheDataTheRescueStillRepairsAndSlowsDown) {
    // Device bit 16 from another item; neither named item exists.
    ITEMDEFNAMELIST.LIST[static_cast<size_t>(it_kit)] = "it_device_otherkit";
    ITEMDEFNAMELIST.LIST[static_cast<size_t>(it_emp)] = "it_oneshot_other";
    const int32_t objects = IOBJN;
    SWALLOW_WARPFIELD();
    EXPECT_EQ(IOBJS[player].STATE & KILL, 0);
    EXPECT_EQ(inventory_count(it_kit), 1);
    EXPECT_EQ(IOBJN, objects);  // no shot
    EXPECT_FALSE(IOBJS[player].ship.PROTECT);
    EXPECT_NEAR(IOBJS[player].OHP, 0.8 * IOBJS[player].OM, 1e-9);
    EXPECT_EQ(PLAY.SLOWMOTIONCOUNTER, 90000);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Rescue, WithoutAKitThePlayersShipIsSwallowed) {
    DEC_SLOT(3);
    ASSERT_EQ(PLAY.ACTIVEDEVICES, DEVICEREARTURRET);
    SWALLOW_WARPFIELD();
    EXPECT_NE(IOBJS[player].STATE & KILL, 0);
    PURGE_IOBJS();
    EXPECT_EQ(MISSION.RUN.OUTCOME, -3);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

}  // namespace
