// The models the object dialog's tests choose from: three races (the third owns only a weapon),
// five ship models of target types 0, 8 and 10 with mounts and launchers, five weapons of three
// editor types and three rockets of two races.  English names (language 1) sort differently from
// the German ones, and two ship models share a name.
#pragma once
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "model/kormain.h"
#include "model/kortypes.h"

struct ShipModels : EditorDir {
    struct ship {
        std::string de, en;
        int32_t race, targtyp;
        std::vector<int32_t> guns, rockets;
    };
    static inline const std::vector<ship> ships = {
        {"Anton", "Wasp", 0, 0, {0, 1}, {0}},   // 0
        {"Bruno", "Hornet", 0, 0, {2}, {}},     // 1
        {"Caesar", "Anvil", 0, 8, {}, {0, 1}},  // 2
        {"Dora", "Hornet", 0, 0, {}, {}},       // 3: same English name as 1
        {"Emil", "Spire", 1, 10, {3}, {2}},     // 4
    };
    void SetUp() override {
        EditorDir::SetUp();
        set_list(RACENAMELIST, {"Terran", "Vesk", "Outlaw"});
        set_list(WPTYPNAMELIST, {"light", "heavy", "special"});
        std::vector<std::string> targ;
        for (int32_t t = 0; t < TARGTYPN; t++) targ.push_back("tt" + std::to_string(t));
        set_list(TARGTYPNAMELIST, targ);
        SHIPARRAY.assign(ships.size(), SHIPMODELTYP{});
        std::vector<std::string> names;
        for (size_t k = 0; k < ships.size(); k++) {
            SHIPMODELTYP& m = SHIPARRAY[k];
            m.NAM[0] = ships[k].de;
            m.NAM[1] = ships[k].en;
            m.RACE = ships[k].race;
            m.TARGTYP = ships[k].targtyp;
            for (int32_t& g : m.GUNS) g = NONE;
            for (int32_t& r : m.MISSLES) r = NONE;
            for (uint32_t& p : m.TARGPRESET) p = PRIORNONE;
            for (size_t j = 0; j < ships[k].guns.size(); j++) m.GUNS[j] = ships[k].guns[j];
            for (size_t j = 0; j < ships[k].rockets.size(); j++) m.MISSLES[j] = ships[k].rockets[j];
            names.push_back("sh_" + std::to_string(k));
        }
        set_list(SHIPNAMELIST, names);
        SHIPARRAY[0].TARGPRESET[0] = 5;
        const std::vector<std::tuple<std::string, int32_t, int32_t>> weapons = {
            {"Laser", 0, 0}, {"Cannon", 0, 2}, {"Beam", 0, 0}, {"Blaster", 1, 1}, {"Ripper", 2, 0}};
        WEAPONARRAY.assign(weapons.size(), WEAPONMODELTYP{});
        for (size_t k = 0; k < weapons.size(); k++) {
            WEAPONARRAY[k].NAM[0] = WEAPONARRAY[k].NAM[1] = std::get<0>(weapons[k]);
            WEAPONARRAY[k].RACE = std::get<1>(weapons[k]);
            WEAPONARRAY[k].EDITTYP = std::get<2>(weapons[k]);
        }
        set_list(WEAPONNAMELIST, {"wp_laser", "wp_cannon", "wp_beam", "wp_blaster", "wp_ripper"});
        const std::vector<std::pair<std::string, int32_t>> rockets = {{"Dart", 0}, {"Lance", 0}, {"Sting", 1}};
        ROCKETARRAY.assign(rockets.size(), MISSLEMODELTYP{});
        for (size_t k = 0; k < rockets.size(); k++) {
            ROCKETARRAY[k].NAM[0] = ROCKETARRAY[k].NAM[1] = rockets[k].first;
            ROCKETARRAY[k].RACE = rockets[k].second;
        }
        set_list(ROCKETNAMELIST, {"rk_dart", "rk_lance", "rk_sting"});
        LANGUAGE = 1;
    }
    void TearDown() override {
        SHIPARRAY.clear();
        WEAPONARRAY.clear();
        ROCKETARRAY.clear();
        EditorDir::TearDown();
    }
    // A placed object of model TYP with the standard equipment and priorities.
    static WOBJTYP object(int32_t TYP, const std::string& NAME = "") {
        WOBJTYP o;
        o.TYP = TYP;
        o.FOF = 1;
        o.SHIPNAME = NAME;
        return o;
    }
};
