// The first level as the builder makes it from our demo trees: what the start element lays round
// the player lies where play expects it and clear of the way to the win area, and the element
// the builder attaches carries stations whose sighting unlocks the note block.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/levelbuild.h"
#include "game/campaign/runrecord.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "support/datadir_fixture.h"

namespace {

constexpr int32_t STATION = 8;  // target type "complex"

int32_t trigger(const std::string& NAME) {
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++)
        if (MISSION.TRIGGERS[t].TRIGGERNAME == NAME) return t;
    return -1;
}

// Distance of (X, Y) from the segment between (AX, AY) and (BX, BY).
double from_segment(double X, double Y, double AX, double AY, double BX, double BY) {
    const double dx = BX - AX, dy = BY - AY;
    double f = ((X - AX) * dx + (Y - AY) * dy) / (dx * dx + dy * dy);
    f = std::clamp(f, 0.0, 1.0);
    return std::hypot(X - (AX + f * dx), Y - (AY + f * dy));
}

std::vector<std::string> split(const std::string& S, char SEP) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t end; (end = S.find(SEP, at)) != std::string::npos; at = end + 1)
        parts.push_back(S.substr(at, end - at));
    parts.push_back(S.substr(at));
    return parts;
}

const SHIPMODELTYP& model_of(const WOBJTYP& O) { return SHIPARRAY[static_cast<size_t>(O.TYP)]; }

int32_t gun_light(const SHIPMODELTYP& M) {
    const int32_t g = M.GUNS[0];
    return g >= 0 ? WEAPONARRAY[static_cast<size_t>(g)].LIGHTPARTICLE : -1;
}

void check_first_level() {
    GET_CAMPAIGNS(0);
    ASSERT_FALSE(ISERROR()) << error_message();
    SET_CAMPAIGN(SYSCAMPAIGN);
    MYRANDOMHOOKS.clock_seed_source = [] { return uint32_t{1}; };
    AGAME = GAMETYP{};
    AGAME.PLAYERLEVEL = 0;
    ASSERT_EQ(BUILD_LEVEL(nullptr), 0);
    ASSERT_FALSE(ISERROR()) << error_message();

    // The start and the win area another run flies to stay as they are.
    EXPECT_EQ(MISSION.PLAYER.X, 500);
    EXPECT_EQ(MISSION.PLAYER.Y, 1000);
    const int32_t ahead = trigger("t_ahead");
    ASSERT_GE(ahead, 0);
    const TRIGGERTYP& A = MISSION.TRIGGERS[ahead];
    EXPECT_EQ(A.X, 1500);
    EXPECT_EQ(A.Y, 1000);
    EXPECT_EQ(A.DIST, 300);

    // The start element's objects: none within 300 of the way, the items a flight away.
    const WAVETYP* start = nullptr;
    for (int32_t k = 0; k < MISSION.WAVEN; k++)
        if (MISSION.WAVES[k].WAVENAME.rfind("E00", 0) == 0) start = &MISSION.WAVES[k];
    ASSERT_NE(start, nullptr);
    std::multiset<int32_t> classes;
    int32_t containers = 0, permeable = 0, weapons = 0;
    std::set<std::string> weapon_names;
    const WOBJTYP* lurker = nullptr;
    const WOBJTYP* lamp = nullptr;
    const WOBJTYP* watch = nullptr;
    for (int32_t o = 0; o < start->OBJN; o++) {
        const WOBJTYP& O = start->OBJS[o];
        SCOPED_TRACE(O.SHIPNAME);
        EXPECT_GE(from_segment(O.X, O.Y, 500, 1000, 1500, 1000), 300.0);
        if (O.SHIPNAME.find("it_") != std::string::npos) {
            EXPECT_LT(std::hypot(O.X - 500.0, O.Y - 1000.0), 1000.0);
            const std::vector<std::string> items = split(O.SHIPNAME, '#');
            if (items.size() > 1) {
                containers++;
                EXPECT_EQ(items.size(), 3u);
            }
            for (const std::string& name : items) {
                const int32_t i = SEARCH_STRINGLIST(ITEMDEFNAMELIST, name);
                ASSERT_GE(i, 0) << name;
                classes.insert(ITEMS[i].ITEMCLASS);
                if (ITEMS[i].ITEMCLASS == IWEAPON) {
                    weapons++;
                    weapon_names.insert(name);
                }
                const int32_t p = ITEMS[i].PASSIVEDEF;
                if (items.size() == 1 && p >= 0 && PASSIVEARRAY[static_cast<size_t>(p)].PERMEABLE) permeable++;
            }
        } else if (O.TYP >= 0 && O.FOF == 2 && model_of(O).TARGTYP != STATION && gun_light(model_of(O)) >= 0) {
            watch = &O;
        } else if (O.TYP >= 0 && O.FOF == 2 && O.SHIPNAME == "lurker") {
            lurker = &O;
        } else if (O.TYP >= 0 && O.FOF == MISSION.PLAYER.FOF && gun_light(model_of(O)) >= 0) {
            lamp = &O;
        }
    }
    // Two units of one weapon, ammunition, scrap, a repair item, one container of three.
    EXPECT_EQ(weapons, 2);
    EXPECT_EQ(weapon_names.size(), 1u);
    EXPECT_GE(classes.count(IAMMO), 1u);
    EXPECT_GE(classes.count(ISCRAP), 3u);
    EXPECT_GE(classes.count(ICONSUME), 1u);
    EXPECT_EQ(containers, 1);
    EXPECT_EQ(permeable, 1);

    // The boulder: one rock laid exactly at its field's place, large enough to hide what lies
    // behind it and to stay as a silhouette; the marauder lies behind it as seen from the start.
    const MASTTYP* boulder = nullptr;
    for (int32_t f = 0; f < MISSION.ASTN; f++)
        if (MISSION.AST[f].SIZE == 0 && MISSION.AST[f].DENSITY == 1) boulder = &MISSION.AST[f];
    ASSERT_NE(boulder, nullptr);
    int32_t kinds = 0, image = -1;
    for (const PASSIVEMODELTYP& p : PASSIVEARRAY)
        if (p.TYP == boulder->MATERIAL) {
            kinds++;
            image = p.IMAGE;
        }
    EXPECT_EQ(kinds, 1) << "a material of its own: the field can lay no other rock";
    EXPECT_GE(sprite_area(image, 1.0), 300);
    ASSERT_NE(lurker, nullptr);
    const double to_boulder = std::atan2(boulder->Y - 1000.0, boulder->X - 500.0);
    const double to_lurker = std::atan2(lurker->Y - 1000.0, lurker->X - 500.0);
    EXPECT_LT(std::abs(to_boulder - to_lurker), 0.05);
    EXPECT_GT(std::hypot(lurker->X - 500.0, lurker->Y - 1000.0), std::hypot(boulder->X - 500.0, boulder->Y - 1000.0));

    // A turret's shadow-casting search light in view of the start, a lamp without shadows on a
    // ship of the player's side.
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(PARTICLEARRAY[static_cast<size_t>(gun_light(model_of(*watch)))].SHADOWFLAG);
    EXPECT_LT(std::hypot(watch->X - 500.0, watch->Y - 1000.0), 2000.0);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(PARTICLEARRAY[static_cast<size_t>(gun_light(model_of(*lamp)))].SHADOWFLAG);

    // Near and far decorations beside the stars.
    std::set<std::string> spawners;
    for (int32_t s = 0; s < MISSION.SPAWNERN; s++)
        if (MISSION.SPAWNER[s].TYP >= 0)
            spawners.insert(SPAWNNAMELIST.LIST[static_cast<size_t>(MISSION.SPAWNER[s].TYP)]);
    EXPECT_EQ(spawners, (std::set<std::string>{"sp_dust", "sp_far_rocks", "sp_stars"}));

    // The items' nav area: an ordinary trigger a ring shows.
    const int32_t nav = trigger("n_items");
    ASSERT_GE(nav, 0);
    EXPECT_LT(MISSION.TRIGGERS[nav].COUNTN, 50);
    EXPECT_TRUE(MISSION.TRIGGERS[nav].DIRECTION && MISSION.TRIGGERS[nav].PLAYERFLAG);
    // It admits the player's side, so reaching it fires it and its ring goes.
    EXPECT_NE(MISSION.TRIGGERS[nav].FOF & MISSION.PLAYER.FOF, 0);

    // The constellation trigger waits for regions that each hold a station; its text's first
    // letter names a locked note block, the rest three lines; the other triggers of its element
    // are region triggers linked in a ring.
    int32_t constellations = 0, links = 0;
    for (int32_t t = 0; t < MISSION.TRIGGERN; t++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        const uint32_t low = static_cast<uint32_t>(T.COUNTN) & 65535, high = static_cast<uint32_t>(T.COUNTN) >> 16;
        if (low >= 50 && low < 100 && high != 0) links++;
        if (low < 100 || T.WAVEMASK == 0) continue;
        constellations++;
        SCOPED_TRACE(T.TRIGGERNAME);
        for (int32_t r = 0; r < 64; r++) {
            if (!(T.WAVEMASK >> r & 1)) continue;
            ASSERT_LT(r, MISSION.WAVEN);
            bool station = false;
            for (int32_t o = 0; o < MISSION.WAVES[r].OBJN; o++) {
                const WOBJTYP& O = MISSION.WAVES[r].OBJS[o];
                if (O.TYP < 0 || model_of(O).TARGTYP != STATION) continue;
                station = true;
                // Its gun launches a ship: the launcher the warner pulses on.
                const WEAPONMODELTYP& g = WEAPONARRAY[static_cast<size_t>(model_of(O).GUNS[0])];
                const MISSLEMODELTYP& m = MISSLEARRAY[static_cast<size_t>(g.MISSLETYP)];
                EXPECT_TRUE(m.CREATEOBJ >= 0 && m.CREATEFLAG);
            }
            EXPECT_TRUE(station) << MISSION.WAVES[r].WAVENAME;
        }
        for (int32_t l = 0; l < LANGUAGEN; l++) {
            const std::string& text = T.TRIGGERTEXT[static_cast<size_t>(l)];
            ASSERT_GE(text.size(), 2u);
            EXPECT_EQ(split(text.substr(1), '^').size(), 3u) << text;
            bool found = false;
            for (int32_t c = 0; c < MISSION.CONTROLN; c++)
                if (MISSION.CONTROLS[c].CONTROLNAME == std::string("note_") + text[0]) {
                    found = true;
                    EXPECT_TRUE(MISSION.CONTROLS[c].LOCKINIT);
                }
            EXPECT_TRUE(found) << text;
        }
    }
    EXPECT_EQ(constellations, 1);
    EXPECT_GE(links, 2);
    EXPECT_EQ(WARNINGCOUNTER(), 0);

    MYRANDOMHOOKS = MYRANDOM_HOOKS{};
    AGAME = GAMETYP{};
    clear_mission(MISSION);
    clear_mission(TEMPMISSION);
}

}  // namespace

TEST(FirstLevelData, TheStartElementAndTheStationsLieWherePlayExpectsThemInBothTrees) {
    for (const char* tree : {"/tree/dev", "/tree/normal"}) {
        SCOPED_TRACE(tree);
        FatalTrap trap;
        DEMOTREETYP T;
        T.DIR = std::string(KR_BINARY_DIR) + tree;
        ASSERT_TRUE(file_exists(T.DIR)) << "the build makes " << T.DIR;
        copy_demo_tree(T);
        load_demo_tree(T);
        ASSERT_TRUE(T.loaded) << error_message();
        check_first_level();
        unload_demo_tree(T);
    }
}
