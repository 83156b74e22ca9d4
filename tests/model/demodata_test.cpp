// Our demo data, as the build lays it out, loads through the real readers without a warning,
// in the developer tree (plain files) and in the normal tree (scrambled twins).
#include <algorithm>
#include <filesystem>
#include <string>

#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "model/namelists.h"
#include "model/tuning.h"
#include "support/datadir_fixture.h"

namespace {

// The developer tree's definitions: every file has its kind's number of value lines, the
// references the game relies on resolve, and each ship file is what the ship editor would write.
void check_definitions(const std::string& TREE) {
    const std::vector<std::pair<const char*, size_t>> kinds = {
        {"ship", 199}, {"weapon", 68}, {"rocket", 71},   {"missile", 71}, {"explosion", 78}, {"beam", 139},
        {"chain", 12}, {"effect", 18}, {"particle", 50}, {"passive", 36}, {"spawn", 28},     {"emitter", 16}};
    for (const auto& [kind, lines] : kinds)
        for (const auto& f : std::filesystem::directory_iterator(TREE + "/objectdef/" + kind)) {
            size_t values = 0;
            for (const std::string& l : split_lines(read_file(f.path().string())))
                if (l.find("//") == std::string::npos) values++;
            EXPECT_EQ(values, lines) << f.path();
        }

    ASSERT_GE(SHIPNAMELIST.N, 3);
    for (int32_t i = 0; i < SHIPNAMELIST.N; i++) {
        const SHIPMODELTYP& m = SHIPARRAY[static_cast<size_t>(i)];
        SCOPED_TRACE(SHIPNAMELIST.LIST[static_cast<size_t>(i)]);
        ASSERT_GE(m.FIRSTIMAGE, 0);
        // Mount points come from the sprite's three scans; collisions need its knot tree.
        EXPECT_EQ(SPRITELIST[m.FIRSTIMAGE].SCANN, 3);
        EXPECT_NE(SPRITELIST[m.FIRSTIMAGE].TREE, nullptr);
        EXPECT_GE(m.RACE, 0);
        EXPECT_GE(m.EXPLOSION, 0);
        // The level templates' item placeholder never flies: the level builder names or deletes it.
        if (SHIPNAMELIST.LIST[static_cast<size_t>(i)] != "sh_sonstige_item_placeholder") {
            EXPECT_GE(m.GUNS[0], 0);
        }
    }
    for (int32_t i = 0; i < WEAPONNAMELIST.N; i++) EXPECT_GE(WEAPONARRAY[static_cast<size_t>(i)].MISSLETYP, 0);

    // A duel from our own data: enemies of two races, one of them a beam turret that cannot
    // move; every ship leaves a wreck; the player's sprite marks every gun mount its equipment
    // uses (slots 1, 4 and 5, the turret slot 7) besides its own two.
    auto ship = [](const char* NAME) -> const SHIPMODELTYP& {
        const int32_t i = SEARCH_STRINGLIST(SHIPNAMELIST, NAME);
        EXPECT_GE(i, 0) << NAME;
        return SHIPARRAY[static_cast<size_t>(std::max(i, 0))];
    };
    const SHIPMODELTYP& player = ship("sh_terran_player");
    ASSERT_GE(player.FIRSTIMAGE, 0);
    ASSERT_GE(SPRITELIST[player.FIRSTIMAGE].SCANN, 1);
    EXPECT_EQ(SPRITELIST[player.FIRSTIMAGE].SCAN[0].PIXN, 8);
    const SHIPMODELTYP& turret = ship("sh_outlaw_turret");
    EXPECT_NE(turret.RACE, ship("sh_vesk_raider").RACE);
    EXPECT_EQ(turret.ENGINE, 0.0);
    const WEAPONMODELTYP& laser = WEAPONARRAY[static_cast<size_t>(std::max(turret.GUNS[0], 0))];
    EXPECT_EQ(laser.SBEAM, SEARCH_STRINGLIST(BEAMNAMELIST, "bm_laser"));
    EXPECT_EQ(laser.MISSLETYP, SEARCH_STRINGLIST(MISSLENAMELIST, "ms_outlaw_laser"));
    for (int32_t i = 0; i < SHIPNAMELIST.N; i++) {
        const SHIPMODELTYP& m = SHIPARRAY[static_cast<size_t>(i)];
        EXPECT_GE(m.CHILD, 0) << SHIPNAMELIST.LIST[static_cast<size_t>(i)];
        // Each gun of the model turns by whole 45-degree steps and is no editor-only model.
        for (int32_t g : m.GUNS) {
            if (g < 0) continue;
            const WEAPONMODELTYP& w = WEAPONARRAY[static_cast<size_t>(g)];
            EXPECT_NE(w.EDITTYP, 2) << w.NAM[1];
            EXPECT_TRUE(w.LEFTMAXANG >= -7 && w.LEFTMAXANG <= 7 && w.RIGHTMAXANG >= -7 && w.RIGHTMAXANG <= 7)
                << w.NAM[1];
        }
    }

    TempDir out;
    std::filesystem::create_directories("objectdef/ship");
    for (int32_t i = 0; i < SHIPNAMELIST.N; i++) {
        const std::string name = SHIPNAMELIST.LIST[static_cast<size_t>(i)] + ".txt";
        WRITE_SHIP(i);
        const std::vector<std::string> written = split_lines(read_file("objectdef/ship/" + name));
        const std::vector<std::string> source = split_lines(read_file(TREE + "/objectdef/ship/" + name));
        ASSERT_EQ(written.size(), source.size()) << name;
        for (size_t k = 0; k < written.size(); k++) EXPECT_EQ(written[k], source[k]) << name << " line " << k + 1;
    }

    // The files of the other kinds with a writer are what their tools would write.
    for (const DEFKINDTYP& kind : DEFKINDS) {
        if (kind.WRITE == nullptr || kind.FID == FID_OSH) continue;
        std::filesystem::create_directories(std::string("objectdef/") + kind.NAME);
        for (int32_t i = 0; i < kind.NAMES->N; i++) {
            const std::string name = std::string(kind.NAME) + "/" + kind.NAMES->LIST[static_cast<size_t>(i)] + ".txt";
            kind.WRITE(i);
            EXPECT_EQ(read_file("objectdef/" + name), read_file(TREE + "/objectdef/" + name)) << name;
        }
    }
    // What the world needs of the other kinds to show and sound anything: effects live
    // round(IMAGEN / IMAGERATE) ticks, sizes change by a factor (0 would shrink to nothing),
    // spawners, emitters and beams have their first slot filled, chains are not cut at once.
    for (const EFFECTMODELTYP& e : EFFECTARRAY) EXPECT_TRUE(e.IMAGEN > 0 && e.IMAGERATE > 0);
    for (const std::vector<MISSLEMODELTYP>* a : {&ROCKETARRAY, &MISSLEARRAY})
        for (const MISSLEMODELTYP& m : *a) EXPECT_GT(m.SIZECHANGE, 0.0) << m.NAM[1];
    for (const PARTICLEMODELTYP& p : PARTICLEARRAY) EXPECT_GT(p.SIZECHANGING, 0.0);
    for (const SPAWNMODELTYP& s : SPAWNARRAY) EXPECT_GE(spawn_image(s, 0), 0) << s.NAM;
    for (const EMITTERMODELTYP& e : EMITTERARRAY) EXPECT_GE(emitter_sample(e, 0), 0);
    for (const BEAMMODELTYP& b : BEAMARRAY) EXPECT_TRUE(b.RAYN > 0 && b.EFFECTTYP[0] >= 0 && b.STEPSIZE > 0);
    for (const CHAINMODELTYP& c : CHAINARRAY) EXPECT_TRUE(c.DURATION != 0 && c.CUTSPRINGDUR > 0);

    // The lance rocket and the needle bullet: their own sprites, their explosions, and what the
    // projectile factory needs of them (the rocket starts from rest and homes, the bullet has an
    // energy rate, so it is filed and hits).
    auto index = [](const STRINGLIST& L, const char* NAME) {
        const int32_t i = SEARCH_STRINGLIST(L, NAME);
        EXPECT_GE(i, 0) << NAME;
        return i;
    };
    const int32_t lance = index(ROCKETNAMELIST, "rk_terran_lance"), needle = index(MISSLENAMELIST, "ms_terran_needle");
    if (lance >= 0) {
        const MISSLEMODELTYP& r = ROCKETARRAY[static_cast<size_t>(lance)];
        EXPECT_EQ(r.FIRSTIMAGE, index(SPRITENAMELIST, "im_multi_rocket_lance"));
        EXPECT_EQ(r.EXPLOSION, index(EXPLOSIONNAMELIST, "ex_rocket"));
        EXPECT_EQ(r.PSOURCEA, index(PARTICLENAMELIST, "pt_rocket_trail"));
        EXPECT_GT(r.ACCEL, 0);
        EXPECT_GT(r.CONTROL, 0);
    }
    if (needle >= 0) {
        const MISSLEMODELTYP& m = MISSLEARRAY[static_cast<size_t>(needle)];
        EXPECT_EQ(m.FIRSTIMAGE, index(SPRITENAMELIST, "im_multi_missile_needle"));
        EXPECT_EQ(m.EXPLOSION, index(EXPLOSIONNAMELIST, "ex_missile"));
        EXPECT_EQ(m.IMPACTOVRMETAL, index(EFFECTNAMELIST, "fx_impact_spark"));
        EXPECT_GT(m.RATE, 0.0);
        EXPECT_EQ(m.CREATEOBJ, NONE);
    }

    // The background: drifting dust kept around the camera at several depths, and the ringed
    // planet, a landmark (one decoration, placed once, neither drifting nor turning); each shows
    // its own sprite from the pack.
    struct SPAWNCASE {
        const char* name;
        const char* sprite;
        int32_t B, H;
        bool landmark;
    };
    for (const SPAWNCASE& c : {SPAWNCASE{"sp_dust", "im_bg_dust", 32, 32, false},
                               SPAWNCASE{"sp_landmark_ringed_planet", "im_bg_ringed_planet", 256, 256, true}}) {
        SCOPED_TRACE(c.name);
        const int32_t k = index(SPAWNNAMELIST, c.name);
        if (k < 0) continue;
        const SPAWNMODELTYP& s = SPAWNARRAY[static_cast<size_t>(k)];
        const int32_t img = spawn_image(s, 0);
        EXPECT_EQ(s.IMAGEN, 1);
        ASSERT_EQ(img, index(SPRITENAMELIST, c.sprite));
        EXPECT_EQ(SPRITELIST[img].B, c.B);
        EXPECT_EQ(SPRITELIST[img].H, c.H);
        EXPECT_GE(s.MINZ, 1);
        EXPECT_GT(s.SIZE, 0.0);
        if (c.landmark) {
            EXPECT_EQ(s.MAXN, 1);
            EXPECT_EQ(s.MOVEFAK, 0.0);
            EXPECT_EQ(s.ANGFAK, 0.0);
        } else {
            EXPECT_GT(s.MAXN, 1);
            EXPECT_LT(s.MINZ, s.MAXZ);
            EXPECT_GT(s.MOVEFAK, 0.0);
        }
    }
}

// Every mission of the demo campaigns loads without a warning: each name it uses resolves.
// Where this tree's definitions are not loaded (the packed store is not read here), the name
// lists are those of the definition folders, which hold the same names.
void load_demo_missions() {
    if (SHIPARRAY.empty()) {
        const std::pair<int32_t, STRINGLIST*> kinds[] = {{FID_OSH, &SHIPNAMELIST},
                                                         {FID_OWP, &WEAPONNAMELIST},
                                                         {FID_ORC, &ROCKETNAMELIST},
                                                         {FID_OSP, &SPAWNNAMELIST}};
        for (const auto& [fid, list] : kinds) GET_STRINGLIST_FROM_DIR(FILES[fid].DIRNAME, TXTEXTS, *list, false, true);
    }
    int32_t missions = 0;
    std::vector<std::string> campaigns;
    for (const auto& c : std::filesystem::directory_iterator("campaign"))
        if (c.is_directory()) campaigns.push_back(c.path().filename().string());
    std::sort(campaigns.begin(), campaigns.end());
    for (const std::string& campaign : campaigns) {
        const std::string folder = "campaign/" + campaign + "/mission";
        for (const std::string& file : text_list_folder(folder, MISEXTS)) {
            SCOPED_TRACE(folder + "/" + file);
            TEXT_CHDIR(FID_MIS, folder);
            try {
                LOADMISSION(file.substr(0, file.rfind('.')) + ".mis");
            } catch (const HalvornError&) {
                // reported below
            }
            EXPECT_FALSE(ISERROR()) << error_message();
            reset_myerror();
            EXPECT_EQ(WARNINGCOUNTER(), 0);
            missions++;
        }
    }
    EXPECT_GE(missions, 1);
    clear_mission(MISSION);
}

// Items, recipes, enemies and the item levels: every class of item, every enemy's models are
// definitions, and each level of a run has something to find.
void check_items() {
    std::vector<int32_t> classes(ITEMCLASSN, 0);
    for (int32_t i = 0; i < ITEMN; i++) classes[ITEMS[i].ITEMCLASS]++;
    for (int32_t c = 0; c < ITEMCLASSN; c++) EXPECT_GT(classes[static_cast<size_t>(c)], 0) << ITEMCLASSNAME[c];
    EXPECT_GE(RECIPEN, 1);
    ASSERT_GE(ENEMYN, 1);
    for (int32_t e = 0; e < ENEMYN; e++) {
        std::string defs = ENEMIES[e].DEFS, name;
        while (!defs.empty()) {
            GETS(defs, name);
            EXPECT_TRUE(SEARCH_STRINGLIST(SHIPNAMELIST, name) >= 0 || SEARCH_STRINGLIST(PASSIVENAMELIST, name) >= 0)
                << ENEMIES[e].DEFNAME << ": " << name;
        }
    }
    // The player's equipment looks these up by name: the kit is a device of the rescue's bit
    // (16), the pulse a warp-saving one-shot whose gun fires a projectile, and a repair exists.
    const int32_t kit = SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_device_emergencykit");
    ASSERT_GE(kit, 0);
    EXPECT_EQ(ITEMS[kit].ITEMCLASS, IDEVICE);
    EXPECT_EQ(ITEMS[kit].DEVICECODE, 16u);
    const int32_t emp = SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_oneshot_emp");
    ASSERT_GE(emp, 0);
    EXPECT_EQ(ITEMS[emp].ITEMCLASS, IONESHOT);
    EXPECT_TRUE(ITEMS[emp].WARPSAVER);
    ASSERT_GE(ITEMS[emp].ONESHOTWDEF, 0);
    EXPECT_GE(WEAPONARRAY.at(static_cast<size_t>(ITEMS[emp].ONESHOTWDEF)).MISSLETYP, 0);
    EXPECT_GE(ITEMS[kit].PASSIVEDEF, 0);
    EXPECT_GE(ITEMS[emp].PASSIVEDEF, 0);
    const int32_t repair = SEARCH_STRINGLIST(ITEMDEFNAMELIST, "it_consume_repair");
    ASSERT_GE(repair, 0);
    EXPECT_GT(ITEMS[repair].HPS, 0);
    for (int32_t level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99}) {
        READ_ITEMLEVELINFO(level);
        EXPECT_GT(LEVELITEMN, 0) << level;
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

// The store of one tree: the definitions as packs, then the items, recipes and enemies.
std::vector<std::vector<uint8_t>> loaded_store() {
    std::vector<std::vector<uint8_t>> s;
    for (int32_t k = 0; k < OBJPACKKINDN; k++) s.push_back(objpack_bytes(k));
    std::string t;
    auto add = [&t](const auto& V) { t += testing::PrintToString(V) + "\n"; };
    for (int32_t i = 0; i < ITEMN; i++) {
        const ITEMTYP& it = ITEMS[i];
        add(std::vector<std::string>{it.DEFNAME, it.NAME[0], it.NAME[1], it.DESC[0], it.DESC[1], it.REMAINS});
        add(std::vector<int64_t>{it.STACKMAXSIZE, it.PASSIVEDEF, it.ITEMCLASS, it.WEAPONDEF, it.ATYP, it.RELOADTIME,
                                 it.RELOADSOUND, it.MAGAZINESIZE, it.DEVICECODE, it.ONESHOTWDEF, it.WARPSAVER, it.HPS,
                                 it.CONSUMESOUND, it.AMMOTYP, it.CLIPSIZE});
    }
    for (int32_t r = 0; r < RECIPEN; r++)
        add(std::vector<int32_t>(RECIPES[r].INGREDIENTS, RECIPES[r].INGREDIENTS + RECIPES[r].INGREDIENTN)),
            add(RECIPES[r].ITEM);
    for (int32_t e = 0; e < ENEMYN; e++) {
        const ENEMYTYP& en = ENEMIES[e];
        add(std::vector<std::string>{en.DEFNAME, en.NAME[0], en.NAME[1], en.DESC[0], en.DESC[1], en.DEFS});
        add(std::vector<int32_t>(en.LOOT, en.LOOT + en.LOOTN));
        add(std::vector<int32_t>{en.ENEMYCLASS, en.LOOTPROB, en.LOOTNUM});
    }
    add(PSTYPESN);
    s.emplace_back(t.begin(), t.end());
    return s;
}

std::vector<std::vector<std::vector<uint8_t>>> LOADEDSTORES;

void load_tree(const std::string& TREE) {
    FatalTrap trap;
    const INSTALLATIONTYP saved = save_installation();
    std::string oldcwd = std::filesystem::current_path().string();
    std::filesystem::current_path(TREE);

    set_installation(file_exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    RESETWARNING();
    // Definitions come from their folders in the developer tree; the normal tree packs them,
    // but its race profiles are text like the developer tree's.
    run_load_steps(LOADFORGAME, "", nullptr);
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    EXPECT_EQ(LANGUAGESHORTNAMELIST.N, 2);
    EXPECT_EQ(RACENAMELIST.N, RACEDEFNAMELIST.N);
    for (const std::string& name : RACENAMELIST.LIST) EXPECT_FALSE(name.empty() || name.starts_with("tag_"));
    EXPECT_GT(TUNING.FTIMEMIN, 0.0);
    EXPECT_LT(TUNING.FTIMECHANGE, 1.0);
    // Projectile speed decays by this factor per 200 ms; it must stay a decay.
    EXPECT_GT(1 - 200 * TUNING.IMPDECFAKR, 0.0);
    EXPECT_LT(1 - 200 * TUNING.IMPDECFAKR, 1.0);
    ASSERT_EQ(RACEARRAY.size(), static_cast<size_t>(RACEDEFNAMELIST.N));
    for (const RACEMODELTYP& p : RACEARRAY) EXPECT_GT(p.HPFACTOR, 0.0);
    // The HUD fits the 960 x 600 view; the dialog colours show; the system objects resolve.
    for (const THUDDEFELEMENT& e : HUDDEFELEMENTS) {
        EXPECT_TRUE(e.B >= 0 && e.B <= 960 && e.H >= 0 && e.H <= 600);
        for (int32_t k = 0; k < e.CONTENTN; k++) EXPECT_LT(e.CONTENTRECS[k].X2, e.B);
    }
    for (int32_t i = 0; i < 35; i++) EXPECT_GT(COLORFILEORDER[i]->A, 0.3f) << "colour " << i + 1;
    EXPECT_GE(CONTACTIMAGE, 0);
    EXPECT_GE(PSTYPITEM, 0);
    if (DEVPLACE) {
        EXPECT_GE(BEAMEFFECT, 0);
    }
    EXPECT_EQ(LOAD_FONTDAT(0, "grafic/font/arialb.dat"), 0);
    EXPECT_EQ(LOAD_FONTDAT(1, "grafic/font/arialbig.dat"), 0);
    if (DEVPLACE) check_definitions(TREE);
    expect_demo_fx_sprites();
    // The loading finishes with the derived values; the store is then what both trees hold.
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    check_items();
    LOADEDSTORES.push_back(loaded_store());
    load_demo_missions();

    forget_loaded_data();
    std::filesystem::current_path(oldcwd);
    restore_installation(saved);
}

}  // namespace

TEST(DemoData, LoadsInBothTreesWithoutWarnings) {
    for (const char* tree : {"/tree/dev", "/tree/normal"}) {
        SCOPED_TRACE(tree);
        std::string path = std::string(KR_BINARY_DIR) + tree;
        ASSERT_TRUE(file_exists(path)) << "the build makes " << path;
        load_tree(path);
    }
    // Plain files and the folders in one tree, scrambled files and packs in the other: the
    // same definitions, items, recipes and enemies.
    ASSERT_EQ(LOADEDSTORES.size(), 2u);
    for (size_t k = 0; k < LOADEDSTORES[0].size(); k++)
        EXPECT_TRUE(LOADEDSTORES[0][k] == LOADEDSTORES[1][k])
            << (k < static_cast<size_t>(OBJPACKKINDN) ? DEFKINDS[k].NAME : "items");
}
