// The object dialog's rules: the priority word's bit fields through the editor's target-type
// order, the standard-word normalisation, what a model change resets, and the list contents of
// a two-race set of models.
#include "editor/shiprules.h"

#include <tuple>
#include <vector>

#include "model/korcommon.h"
#include "shipfixture.h"
#include "world/world.h"

namespace {

using ShipRules = ShipModels;
using ints = std::vector<int32_t>;

TEST_F(ShipRules, EachPriorityElementWritesItsFieldOfItsRowsTargetType) {
    // (element id, value, target type written, word expected from 0xFFFFF800 | 0x155)
    const std::vector<std::tuple<int32_t, int32_t, int32_t, uint32_t>> cases = {
        {330 + 0, 2, 10, 0xFFFFF800u | 0x156u},   // bits 0-1 of the first row's type
        {330 + 9, 0, 13, 0xFFFFF800u | 0x154u},   // last row of the first page
        {360 + 3, 2, 4, 0xFFFFF800u | 0x159u},    // the second box is bit 3, bit 2 cleared
        {390 + 10, 7, 14, 0xFFFFF800u | 0x175u},  // bits 4-6 on the second page
        {420 + 14, 0, 7, 0xFFFFF800u | 0x155u},   // bit 7 was clear already
        {420 + 15, 1, 8, 0xFFFFF800u | 0x1D5u},   // bit 7 set
        {450 + 19, 6, 19, 0xFFFFF800u | 0x655u},  // bits 8-10 of the last type
        {450 + 5, 9, 11, 0xFFFFF800u | 0x155u},   // 9 cut to the field's three bits: 1
    };
    for (const auto& [id, v, type, expected] : cases) {
        WOBJTYP o = object(0);
        o.TARGPRIOR.fill(0xFFFFF800u | 0x155u);
        int32_t row = -1;
        const PRIORFIELDTYP* f = prior_field_of(id, row);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_EQ(TARGTYPINDEX[static_cast<size_t>(row)], type) << id;
        set_priority(o, *f, row, v);
        for (int32_t t = 0; t < TARGTYPN; t++)
            EXPECT_EQ(o.TARGPRIOR[t], t == type ? expected : 0xFFFFF800u | 0x155u) << id << " type " << t;
    }
    int32_t row = 0;
    for (const int32_t id : {329, 350, 380, 410, 470, 500}) EXPECT_EQ(prior_field_of(id, row), nullptr) << id;
}

TEST_F(ShipRules, ElementsShowOnlyTheBitsTheyHaveOptionsFor) {
    // A hand-edited word: bits 0-1 = 3 (no switch for it), all the high bits set.
    const uint32_t word = 0xFFFFF000u | 0x5u << 8 | 1u << 7 | 3u << 4 | 1u << 3 | 3u;
    const ints shown = {prior_shown(word, PRIORFIELDS[0]), prior_shown(word, PRIORFIELDS[1]),
                        prior_shown(word, PRIORFIELDS[2]), prior_shown(word, PRIORFIELDS[3]),
                        prior_shown(word, PRIORFIELDS[4])};
    EXPECT_EQ(shown, (ints{NONE, 2, 3, 1, 5}));
    // A choice keeps the unknown high bits.
    WOBJTYP o = object(0);
    o.TARGPRIOR[10] = word;
    set_priority(o, PRIORFIELDS[0], 0, 1);
    EXPECT_EQ(o.TARGPRIOR[10], (word & ~3u) | 1u);
    set_priority(o, PRIORFIELDS[0], 20, 1);  // no row 20: nothing outside the table
    set_priority(o, PRIORFIELDS[0], -1, 1);
    EXPECT_EQ(o.TARGPRIOR[10], (word & ~3u) | 1u);
}

TEST_F(ShipRules, StandardWordsAreShownAsBitsAndStoredAsNone) {
    WOBJTYP o = object(0);
    o.TARGPRIOR[0] = PRIORMUSTER[0];  // stored explicitly: becomes the none word
    o.TARGPRIOR[7] = 0;               // type 7's standard is 0
    o.TARGPRIOR[1] = 0;               // not type 1's standard: kept
    o.TARGPRIOR[2] = 0x1234;
    open_priorities(o);
    for (size_t t = 0; t < TARGTYPN; t++) {
        const uint32_t expected = t == 1 ? 0u : t == 2 ? 0x1234u : PRIORMUSTER[t];
        EXPECT_EQ(o.TARGPRIOR[t], expected) << t;
    }
    close_priorities(o);
    for (size_t t = 0; t < TARGTYPN; t++) {
        const uint32_t expected = t == 1 ? 0u : t == 2 ? 0x1234u : PRIORNONE;
        EXPECT_EQ(o.TARGPRIOR[t], expected) << t;
    }
}

TEST_F(ShipRules, PresetAndPatternsAreComparedAndStoredAsTheModelKeepsThem) {
    const VALPRIORTYP preset = preset_priorities(0);
    for (size_t t = 0; t < TARGTYPN; t++) EXPECT_EQ(preset[t], t == 0 ? 5u : PRIORMUSTER[t]) << t;
    EXPECT_EQ(preset_priorities(99), PRIORMUSTER);
    WOBJTYP o = object(0);
    open_priorities(o);
    EXPECT_FALSE(priorities_differ(o, PRIORMUSTER));
    EXPECT_TRUE(priorities_differ(o, PRIOR0MUSTER));
    EXPECT_TRUE(priorities_differ(o, preset));
    o.TARGPRIOR[3] = 77;
    ASSERT_TRUE(store_preset(o));
    for (size_t t = 0; t < TARGTYPN; t++) EXPECT_EQ(SHIPARRAY[0].TARGPRESET[t], t == 3 ? 77u : PRIORNONE) << t;
    o.TYP = 99;
    EXPECT_FALSE(store_preset(o));
}

TEST_F(ShipRules, AModelChangeResetsEquipmentAndOwnChoicesAreStoredAsNone) {
    WOBJTYP o = object(0);
    EXPECT_EQ(gun_mounts(0), 2);
    EXPECT_EQ(gun_mounts(2), 0);
    EXPECT_EQ(rocket_launchers(2), 2);
    EXPECT_EQ(gun_mounts(NONE), 0);
    EXPECT_EQ(rocket_launchers(5), 0);

    set_mount_weapon(o, 1, 2);  // another weapon on mount 1
    EXPECT_EQ(o.GUNS[1], 2);
    EXPECT_EQ(effective_weapon(o, 1), 2);
    set_mount_weapon(o, 1, 1);  // the model's own: stored as none
    EXPECT_EQ(o.GUNS[1], NONE);
    EXPECT_EQ(effective_weapon(o, 1), 1);
    set_mount_weapon(o, 0, 99);  // no such weapon: nothing
    set_mount_weapon(o, 20, 2);  // no such mount
    EXPECT_EQ(o.GUNS, VALWEAPONEMPTY);

    set_launcher_rocket(o, 0, ROCKETLEFTEMPTY);
    EXPECT_EQ(o.ROCKETS[0], ROCKETLEFTEMPTY);
    EXPECT_EQ(effective_rocket(o, 0), NONE);
    set_launcher_rocket(o, 0, 0);  // the model's own
    EXPECT_EQ(o.ROCKETS[0], NONE);
    set_launcher_rocket(o, 0, 2);
    EXPECT_EQ(o.ROCKETS[0], 2);
    set_launcher_rocket(o, 0, 7);
    EXPECT_EQ(o.ROCKETS[0], 2);

    o.GUNS[0] = 3;
    set_ship_model(o, 4);
    EXPECT_EQ(o.TYP, 4);
    EXPECT_EQ(o.GUNS, VALWEAPONEMPTY);
    EXPECT_EQ(o.ROCKETS, VALROCKETEMPTY);
    set_ship_model(o, 9);  // outside the table: the model stays
    EXPECT_EQ(o.TYP, 4);

    // A hand-edited object: weapons and rockets outside the tables are no weapon.
    o.GUNS[0] = 40;
    o.ROCKETS[0] = -7;
    EXPECT_EQ(effective_weapon(o, 0), NONE);
    EXPECT_EQ(effective_rocket(o, 0), NONE);
    EXPECT_EQ(effective_weapon(o, 25), NONE);
}

TEST_F(ShipRules, ListsHoldWhatTheRacesOwnSortedByLocalisedName) {
    EXPECT_EQ(ship_races(), (ints{0, 1}));  // the third race has no ship model
    EXPECT_EQ(weapon_races(), (ints{0, 1, 2}));
    EXPECT_EQ(rocket_races(), (ints{0, 1}));
    EXPECT_EQ(ship_targtypes(0), (ints{0, 8}));  // the editor's order puts type 0 before 8
    EXPECT_EQ(ship_targtypes(1), (ints{10}));
    EXPECT_EQ(ship_models(0, 0), (ints{1, 3, 0}));  // Hornet, Hornet (index order), Wasp
    EXPECT_EQ(ship_models(0, NONE), (ints{2, 1, 3, 0}));
    EXPECT_EQ(weapon_types(0), (ints{0, 2}));
    EXPECT_EQ(weapon_models(0, 0), (ints{2, 0}));  // Beam, Laser
    EXPECT_EQ(weapon_models(1, NONE), (ints{3}));
    EXPECT_EQ(rocket_models(0), (ints{0, 1}));
    LANGUAGE = 0;
    EXPECT_EQ(ship_models(0, 0), (ints{0, 1, 3}));  // Anton, Bruno, Dora
}

TEST_F(ShipRules, TheOpeningRocketRaceFollowsTheFirstFilledLauncher) {
    struct rocket_case {
        int32_t typ;
        ints rockets;
        int32_t race;
    };
    const std::vector<rocket_case> cases = {
        {2, {}, 0},                                  // launcher 0's own rocket
        {2, {ROCKETLEFTEMPTY, 2}, 1},                // 0 empty: launcher 1's rocket
        {2, {ROCKETLEFTEMPTY, ROCKETLEFTEMPTY}, 0},  // all empty: the model's race
        {4, {ROCKETLEFTEMPTY}, 1},
        {1, {}, 0},  // no launchers
        {NONE, {}, 0},
    };
    for (const rocket_case& c : cases) {
        WOBJTYP o = object(c.typ);
        for (size_t l = 0; l < c.rockets.size(); l++) o.ROCKETS[l] = c.rockets[l];
        EXPECT_EQ(opening_rocket_race(o), c.race) << c.typ;
    }
}

TEST_F(ShipRules, NameListsMarkFreeAvatarsAndListLeadersOnce) {
    MISSION.AVATARNAMEN = 4;
    for (const auto& [k, n] : {std::pair{0, "Ace"}, {1, "Bolt"}, {2, "Cleo"}, {3, "Dusk"}}) MISSION.AVATARNAMES[k] = n;
    MISSION.PLAYER.SHIPNAME = "Ace";
    MISSION.WAVEN = 2;
    MISSION.WAVES[0].OBJN = 2;
    MISSION.WAVES[0].OBJS[0].SHIPNAME = "Bolt";
    MISSION.WAVES[1].OBJN = 1;
    MISSION.WAVES[1].OBJS[0].SHIPNAME = "Cleo";
    MISSION.WAVES[1].OBJS[1].SHIPNAME = "Dusk";  // beyond OBJN: not placed
    EXPECT_EQ(avatar_rows("Bolt"), (std::vector<std::string>{"Ace", "Bolt", "Cleo", "Dusk [*]"}));
    EXPECT_EQ(avatar_rows(""), (std::vector<std::string>{"Ace", "Bolt", "Cleo", "Dusk [*]"}));
    EXPECT_EQ(leader_names("Bolt"), (std::vector<std::string>{"Ace", "Cleo"}));
    MISSION.AVATARNAMEN = 900;  // a count past the table reads only the table
    EXPECT_EQ(avatar_rows("").size(), static_cast<size_t>(AVATARNAMEMAXN));
}

TEST_F(ShipRules, TheDistanceSliderShowsHundredsAndLeavesAnOffDistanceOff) {
    const std::vector<std::pair<int32_t, int32_t>> shown = {
        {NONE, 0}, {0, 0}, {12345, 123}, {19900, 199}, {25000, 199}};
    for (const auto& [d, pos] : shown) EXPECT_EQ(attdist_position(d), pos) << d;
    WOBJTYP o = object(0);
    move_attdist(o, 50);
    EXPECT_EQ(o.ATTDIST, NONE);
    o.ATTDIST = 12345;
    move_attdist(o, 123);
    EXPECT_EQ(o.ATTDIST, 12300);
    move_attdist(o, 500);
    EXPECT_EQ(o.ATTDIST, 19900);
}

}  // namespace
