// Which definitions of the demo data play makes.  Every level is built from its template on a
// few fixed seeds and played from the start equipment of its item presets, and every mission
// of the system campaign's episodes (menus, tools, database, intro, outro) and the user
// campaign's shipyard is played self-running, all headless through the mission loop and the
// real factories, which report every definition they make of (the world's MADE hook).  What
// no factory hears is read off the world the frame leaves: the emitters objects carry and the
// items that drift or sit in the inventory.  A definition that nothing makes is demo data no
// player ever meets: the test lists what is made and fails on such a definition, unless the
// short list below names it and why.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demoplay_fixture.h"
#include "framework/dialogx.h"  // TEXTBUFF
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "game/play/missionplay.h"
#include "game/play/phases.h"
#include "model/defkinds.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr int32_t LEVELFRAMES = 1500;    // 30 s of each built level at 20 ms a frame
constexpr int32_t MISSIONFRAMES = 1500;  // 30 s: the intros and the outro end by their script before
constexpr uint32_t FRAMEMS = 20;
constexpr int32_t LEVELS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
constexpr uint32_t SEEDS[] = {1, 2, 3};

// The kinds the check covers (spawners are the background's, not met as such).
constexpr int32_t CHECKEDKINDS[] = {DKSHIP,  DKWEAPON, DKROCKET,   DKMISSILE, DKEXPLOSION, DKBEAM,
                                    DKCHAIN, DKEFFECT, DKPARTICLE, DKPASSIVE, DKEMITTER};

// Definitions no play makes on purpose, each with its reason.  Every name here must still be
// unmade: one that play makes again is taken off the list.
const std::map<std::string, std::string> EXCEPTIONS = {
    {"ship sh_sonstige_item_placeholder",
     "the level templates' item placeholder: the builder names it after an item or deletes it, so it never flies"},
    {"rocket rk_terran_dart",
     "no part of the game launches rockets yet: the ships' rocket mounts are read, never fired"},
    {"rocket rk_terran_lance", "no part of the game launches rockets yet"},
    {"weapon wp_vesk_plasma_lobber",
     "the editors' own weapon type (editor type 2): the yard's bastion carries it on a mount, the world makes no such "
     "gun"},
    {"rocket rk_vesk_spike",
     "the bastion's racks and the warden's second pod hold it, but rockets wait for a launcher"},
    {"explosion ex_rocket", "the lance rocket's explosion, so it waits for rockets too"},
    {"weapon wp_terran_emp",
     "the one-shot gun of the EMP charge and the emergency kit: only the player's use of the item fires it"},
    {"missile ms_terran_emp", "the pulse of that one-shot gun"},
    {"weapon wp_terran_mine_layer",
     "the Mine Layer's gun: only the player's choice of the item mounts it (minelayer_test fires it)"},
    {"missile ms_terran_mine", "the drop of that gun, so only the player's fire makes it"},
    {"passive ps_terran_mine", "the mine that drop becomes"},
    {"missile ms_rock_impact",
     "no projectile: the damage rocks and wrecks deal on contact, read as the hit's strength, never launched"},
    {"effect fx_shield_flash",
     "the ships' shield effect: read with the ship models, nothing in the world makes it yet"},
    {"effect fx_warp_field",
     "the warp-in of a hidden ship: a gun behaviour that plays in levels only, on guns no demo ship carries"},
};

struct MADETYP {
    std::set<std::pair<int32_t, int32_t>> DEFS;  // (kind, index)
    std::set<int32_t> ITEMS;
};
MADETYP made;
int32_t frame_count = 0, frame_limit = 0;
uint32_t fake_ticks = 1000;
uint32_t seed = 1;
MISSIONHOOK phases = nullptr;  // the program's own phase machine

uint32_t next_tick() { return fake_ticks += FRAMEMS; }
uint32_t fixed_seed() { return seed; }
void hear(int32_t KIND, int32_t DEF) { made.DEFS.insert({KIND, DEF}); }

// What the frame left that no factory reports: emitters on objects, items drifting or carried.
void look_round() {
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.EMITTER != NONE) made.DEFS.insert({DKEMITTER, O.EMITTER});
        if (O.TYP != ASTEROID) continue;
        for (int32_t item : O.pas.ITEMINDEX)
            if (item != NONE) made.ITEMS.insert(item);
    }
    for (const INVENTORYTYP& slot : INVENTORY)
        if (slot.ITEM != NONE) made.ITEMS.insert(slot.ITEM);
}

void phases_then_look() {
    phases();
    look_round();
    if (++frame_count >= frame_limit) PLAY.INGAMESTATE = IGS_STOP;
}

class DefinitionUse : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        LOGCREATE(tree.COPY->path, "log.txt");
        TIMERHOOKS.tick_source = next_tick;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        phases = MISSIONHOOKS.CONTROL_MISSIONSCOPE;
        MISSIONHOOKS.CONTROL_MISSIONSCOPE = phases_then_look;
        WORLDHOOKS.MADE = hear;
        made = MADETYP{};
    }
    void TearDown() override {
        WORLDHOOKS.MADE = nullptr;
        DemoPlay::TearDown();
    }
    static void play(int32_t MODE, int32_t FRAMES) {
        frame_count = 0;
        frame_limit = FRAMES;
        VIEW = VIEWS;
        GAME(MODE);
    }
};

std::string def_name(int32_t KIND, int32_t DEF) {
    return std::string(DEFKINDS[KIND].NAME) + " " + DEFKINDS[KIND].NAMES->LIST[DEF];
}

TEST_F(DefinitionUse, EveryDefinitionOfTheDemoDataIsMadeInPlay) {
    GET_CAMPAIGNS(0);
    SET_CAMPAIGN(SYSCAMPAIGN);
    for (int32_t level : LEVELS)
        for (uint32_t s : SEEDS) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(s));
            seed = s;
            const std::string fault = fatal_message([level] {
                AGAME = GAMETYP{};
                AGAME.PLAYERLEVEL = level;
                reset_inventory();
                READ_ITEMPRESETS(level);
                EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
            });
            ASSERT_EQ(fault, "");
            play(M_ACTION, LEVELFRAMES);
            ASSERT_FALSE(ISERROR()) << error_message();
        }
    reset_inventory();
    seed = 1;
    int32_t missions = 0, episodes = 0;
    GET_EPICOUNT(missions, episodes);
    ASSERT_GT(episodes, 0);
    for (int32_t e = 0; e < episodes; e++) {
        TEXTBUFFN = 0;
        GET_EPIMISSIONS(e);
        const std::vector<std::string> files(TEXTBUFF, TEXTBUFF + TEXTBUFFN);
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            ASSERT_EQ(fatal_message([&file] { LOADMISSION(file); }), "");
            play(M_DEMO, MISSIONFRAMES);
            ASSERT_FALSE(ISERROR()) << error_message();
        }
    }

    // The user campaign's shipyard, in no episode: the models the object dialog shows off.
    const int32_t user = SEARCH_STRINGLIST(CAMPAIGNDEFNAMELIST, "frontier");
    ASSERT_GE(user, 0);
    SET_CAMPAIGN(user);
    for (const std::string file : {"YARD.MIS"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(fatal_message([&file] { LOADMISSION(file); }), "");
        play(M_DEMO, MISSIONFRAMES);
        ASSERT_FALSE(ISERROR()) << error_message();
    }

    std::vector<std::string> unmade;
    std::set<std::string> excused;
    for (int32_t kind : CHECKEDKINDS) {
        const STRINGLIST& names = *DEFKINDS[kind].NAMES;
        int32_t n = 0;
        for (int32_t i = 0; i < names.N; i++) {
            const std::string name = def_name(kind, i);
            if (made.DEFS.count({kind, i}) != 0) {
                n++;
                continue;
            }
            if (EXCEPTIONS.count(name) != 0)
                excused.insert(name);
            else
                unmade.push_back(name);
        }
        std::cout << DEFKINDS[kind].PLURAL << ": " << n << " of " << names.N << " made:";
        for (int32_t i = 0; i < names.N; i++)
            if (made.DEFS.count({kind, i}) != 0) std::cout << " " << names.LIST[i];
        std::cout << "\n";
    }
    int32_t items = 0;
    for (int32_t i = 0; i < ITEMN; i++) {
        const std::string name = "item " + ITEMS[i].DEFNAME;
        if (made.ITEMS.count(i) != 0)
            items++;
        else if (EXCEPTIONS.count(name) != 0)
            excused.insert(name);
        else
            unmade.push_back(name);
    }
    std::cout << "items: " << items << " of " << ITEMN << " made:";
    for (int32_t i : made.ITEMS) std::cout << " " << ITEMS[i].DEFNAME;
    std::cout << "\n";
    for (const std::string& name : unmade) std::cout << "  never made: " << name << "\n";
    EXPECT_TRUE(unmade.empty()) << unmade.size() << " definitions of the demo data are never made in play";
    for (const auto& [name, why] : EXCEPTIONS)
        EXPECT_EQ(excused.count(name), 1u)
            << name << " is made in play now (or no longer exists): take it off the list";
}

}  // namespace
