// The tools on a headless world: the click's effect leaves the structure damage effect model as
// it was, the test explosion is forgotten once it is gone, the live fragments are counted per
// slot, the dialog's edits reach the explosion model, and the save buttons write the definition
// files or, when the new file cannot take the old one's place, stop naming it and leave it whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/explosiontool.h"
#include "editor/soundtool.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/myinput.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/frontend/menuframe.h"
#include "model/hud.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/sounddef.h"
#include "support/datadir_fixture.h"
#include "world/testworld.h"

namespace {

struct ToolWorld : TestWorld {
    int32_t sprite = NONE, blast = NONE, shard = NONE, shock = NONE;
    int32_t saved_struct = STRUCTDAMAGEEFFECT;
    STRINGLIST saved_samples = SAMPLEFILES;
    void SetUp() override {
        TestWorld::SetUp();
        sprite = add_rect_sprite(20, 10);
        blast = add_explosion_model();
        shard = add_missle_model(sprite);
        shock = add_missle_model(sprite);
        SAMPLEFILES.LIST = {"a.wav", "b.wav", "c.wav", "d.wav"};
        SAMPLEFILES.N = 4;
    }
    void TearDown() override {
        STRUCTDAMAGEEFFECT = saved_struct;
        SAMPLEFILES = saved_samples;
        SAMPLEDESCS[2] = TSAMPLEDESC{};
        EXPLOSIONTOOLEXNR = NONE;
        EXPLOSIONTOOL.MISNR = 0;
        EXPLOSIONTOOLFILTER = 0;
        EXPLOSIONTOOL.CARRIERTYP = EXPLOSIONTOOL.CARRIERNR = NONE;
        TestWorld::TearDown();
    }
    EXPLOSIONMODELTYP& model() const { return EXPLOSIONARRAY[static_cast<size_t>(blast)]; }
    int32_t test_explosion() {
        const int32_t x = enter_object(TEXPLOSION, 0, 0);
        IOBJS[x].expl = EXPLOSIONPARTTYP{};
        IOBJS[x].expl.EXPLOSIONTYP = blast;
        return x;
    }
    int32_t projectile(int32_t MODEL) {
        ENTRYTYP e;
        e.SPRITE = sprite;
        const int32_t m = enter_object(MISSLE, 10, 10, 0, e);
        IOBJS[m].mis = MISSLEPARTTYP{};
        IOBJS[m].mis.PMISSLETYP = &MISSLEARRAY[static_cast<size_t>(MODEL)];
        return m;
    }
};

TEST_F(ToolWorld, AClickLendsTheEffectModelItsLooksForTheClickOnly) {
    const int32_t fx = add_effect_model(sprite);
    EFFECTMODELTYP& m = EFFECTARRAY[static_cast<size_t>(fx)];
    m.SOUND = 1;
    m.IMAGEHOLD = false;
    const EFFECTMODELTYP before = m;
    STRUCTDAMAGEEFFECT = fx;
    SAMPLEDESCS[2]._3D = true;
    const int32_t n = IOBJN;
    play_tool_sample(2, 120, -40);
    EXPECT_EQ(m.SOUND, before.SOUND);
    EXPECT_EQ(m.FIRSTIMAGE, before.FIRSTIMAGE);
    EXPECT_EQ(m.IMAGEHOLD, before.IMAGEHOLD);
    ASSERT_EQ(IOBJN, n + 1);
    const int32_t e = IOBJHEAD;
    ASSERT_EQ(IOBJS[e].TYP, EFFECT);
    EXPECT_EQ(IOBJS[e].eff.EFFECTPHASE, 20);
    EXPECT_DOUBLE_EQ(IOBJS[e].X, 120);
    EXPECT_DOUBLE_EQ(IOBJS[e].Y, -40);
    bool heard = false;  // the effect played the clicked sample, not the model's own
    for (const SOUNDCALLTYP& c : test_sound.CALLS) heard |= c.CALL == "fx_get" && c.SAMPLE == 2;
    EXPECT_TRUE(heard);
    // Without a structure damage effect model nothing enters the world: the sample goes to a
    // voice at the listener.
    STRUCTDAMAGEEFFECT = NONE;
    test_sound.CALLS.clear();
    play_tool_sample(2, 0, 0);
    EXPECT_EQ(IOBJN, n + 1);
    ASSERT_EQ(test_sound.CALLS.size(), 2u);
    EXPECT_EQ(test_sound.CALLS[0].CALL, "get_2d");
    EXPECT_EQ(test_sound.CALLS[0].SAMPLE, 2u);
    EXPECT_EQ(test_sound.CALLS[1].CALL, "fx_play");
    EXPECT_EQ(test_sound.CALLS[1].VOICE, test_sound.CALLS[0].VOICE);
}

TEST_F(ToolWorld, TheCarrierSetsOffItsExplosionOrTheNewestInTheWorldIsTaken) {
    model().DURATION = 30;
    const int32_t ship = add_ship_model(sprite), bare = add_passive_model(sprite, "bare rock");
    SHIPARRAY[static_cast<size_t>(ship)].EXPLOSION = blast;
    PASSIVEARRAY[static_cast<size_t>(bare)].EXPLOSION = NONE;
    // A passive without an explosion in an empty world: no test explosion, every number 0.
    EXPLOSIONTOOL.CARRIERTYP = CARRIERPASSIVE;
    EXPLOSIONTOOL.CARRIERNR = bare;
    place_explosion_carrier();
    EXPECT_EQ(EXPLOSIONTOOLEXNR, NONE);
    EXPECT_EQ(test_explosion_model(), NONE);
    // The ship carrier dies in its own explosion, which becomes the test explosion.
    EXPLOSIONTOOL.CARRIERTYP = CARRIERSHIP;
    EXPLOSIONTOOL.CARRIERNR = ship;
    place_explosion_carrier();
    const int32_t x = EXPLOSIONTOOLEXNR;
    ASSERT_NE(x, NONE);
    EXPECT_EQ(IOBJS[x].TYP, TEXPLOSION);
    EXPECT_EQ(test_explosion_model(), blast);
    EXPECT_DOUBLE_EQ(IOBJS[x].X, 20);
    EXPECT_DOUBLE_EQ(IOBJS[x].Y, 230);
    // The bare passive again: the newest explosion already burning is taken.
    EXPLOSIONTOOL.CARRIERTYP = CARRIERPASSIVE;
    EXPLOSIONTOOL.CARRIERNR = bare;
    place_explosion_carrier();
    EXPECT_EQ(EXPLOSIONTOOLEXNR, x);
    // A carrier model the store lacks places nothing.
    EXPLOSIONTOOL.CARRIERNR = 99;
    const int32_t n = IOBJN;
    place_explosion_carrier();
    EXPECT_EQ(IOBJN, n);
}

TEST_F(ToolWorld, EachStartOfTheMenuForgetsTheExplosionAndItsPeaksAndTheFilterTakesItsBoxes) {
    EXPLOSIONTOOLEXNR = test_explosion();
    EXPLOSIONTOOL.PEAKS.SLOT[3] = 7;
    EXPLOSIONTOOL.PEAKS.SHOCK = 2;
    EXPLOSIONTOOL.PEAKS.TOTAL = 9;
    start_explosion_menu();
    EXPECT_EQ(EXPLOSIONTOOLEXNR, NONE);
    EXPECT_EQ(EXPLOSIONTOOL.PEAKS.SLOT[3], 0);
    EXPECT_EQ(EXPLOSIONTOOL.PEAKS.SHOCK, 0);
    EXPECT_EQ(EXPLOSIONTOOL.PEAKS.TOTAL, 0);
    // The boxes need no explosion; only the eleven bits of the slots and the shock count.
    for (auto [boxes, filter] : {std::pair{0x7FD, 0x7FDu}, {0x400, 0x400u}, {-1, 0x7FFu}, {0, 0u}}) {
        apply_explosion_edit(ET_FILTER, boxes);
        EXPECT_EQ(EXPLOSIONTOOLFILTER, filter) << boxes;
    }
    EXPECT_EQ(EXPLOSIONTOOLFILTERALL & EXPLOSIONTOOLSHOCKBIT, EXPLOSIONTOOLSHOCKBIT);
}

// A drawing backend that only counts the vertices handed to it and the yellow of the line of the
// present.
int32_t vertices = 0, yellows = 0;
void count_vertex(double, double) { vertices++; }
void count_yellow(const COLORTYP& C) { yellows += C.R == 1 && C.G == 1 && C.B == 0; }
void no_mode(DRAWMODE) {}
void no_call() {}
void no_xy(double, double) {}
void no_flag(bool) {}
void no_id(uint32_t) {}
void no_xyz(double, double, double) {}
void no_rotate(double, double, double, double) {}
void no_quads(const QUADVERTEX*, int32_t) {}

TEST_F(ToolWorld, ARunOfNoTicksDrawsNoTimeline) {
    model().MISTYP[0] = shard;
    model().MISN[0] = 1;
    model().MISSTOP[0] = 1;
    EXPLOSIONTOOLEXNR = test_explosion();
    draw_backend = {no_mode, no_call, count_vertex, no_xy,  count_yellow, no_flag, no_id,   no_call,
                    no_call, no_xyz,  no_rotate,    no_xyz, no_id,        no_call, no_quads};
    dialog_gl.CLIPSTART = [](int32_t, int32_t, int32_t, int32_t) {};
    dialog_gl.CLIPEND = no_call;
    auto drawn = [&](int32_t FULL) {
        IOBJS[EXPLOSIONTOOLEXNR].expl.EXPLOSIONFULL = FULL;
        IOBJS[EXPLOSIONTOOLEXNR].expl.EXPLOSIONPHASE = FULL / 2;
        vertices = yellows = 0;
        DRAW_EXPLOSIONINFO();
        return vertices;
    };
    // No ticks: no share of the run to place the present at.
    const int32_t none = drawn(0);
    EXPECT_EQ(yellows, 0);
    const int32_t some = drawn(40);
    EXPECT_EQ(yellows, 1);
    reset_drawx();
    dialog_reset_gl();
    // Forty ticks: a grey line and a mark each, two vertices a line at the least.
    EXPECT_GE(some - none, 2 * 2 * 40);
}

TEST_F(ToolWorld, TheTestExplosionIsCountedAndForgottenOnceGone) {
    model().MISTYP[0] = shard;
    model().MISTYP[3] = shard;  // two slots of one model count the same projectiles
    model().SHOCKMISSLETYP = shock;
    EXPLOSIONTOOLEXNR = test_explosion();
    projectile(shard);
    projectile(shard);
    projectile(shock);
    check_test_explosion();
    EXPECT_EQ(test_explosion_model(), blast);
    int32_t c[EXPLOSIONSLOTN + 1];
    count_test_projectiles(c);
    EXPECT_EQ(c[0], 2);
    EXPECT_EQ(c[3], 2);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[SHOCKSLOT], 1);

    // Purged, its slot taken by another kind: forgotten, and every number reads 0.
    const int32_t x = EXPLOSIONTOOLEXNR;
    FREE_IOBJ(x);
    const int32_t other = projectile(shard);
    ASSERT_EQ(other, x);
    check_test_explosion();
    EXPECT_EQ(EXPLOSIONTOOLEXNR, NONE);
    EXPECT_EQ(test_explosion_model(), NONE);
    count_test_projectiles(c);
    for (int32_t v : c) EXPECT_EQ(v, 0);
    EXPECT_FALSE(apply_explosion_edit(ET_START0 + 1, 50));  // no explosion: no edit
    EXPECT_EQ(model().MISSTART[0], 0);
}

TEST_F(ToolWorld, DialogEditsReachTheExplosionModel) {
    EXPLOSIONTOOLEXNR = test_explosion();
    struct Case {
        int32_t ID, V;
        double (EXPLOSIONMODELTYP::*FIELD)[EXPLOSIONSLOTN];
        int32_t SLOT;
        double WANT;
    };
    const Case cases[] = {
        {ET_START0 + 2 * 4 + 1, 35, &EXPLOSIONMODELTYP::MISSTART, 4, 0.35},
        {ET_STOP0 + 2 * 9 + 1, 80, &EXPLOSIONMODELTYP::MISSTOP, 9, 0.8},
        {ET_FRACTION0 + 2 * 2 + 1, 235, &EXPLOSIONMODELTYP::MISN, 2, 2.35},
        {ET_WHOLE0 + 2 * 2 + 1, 250, &EXPLOSIONMODELTYP::MISN, 2, 2.5},
    };
    for (const Case& c : cases) {
        apply_explosion_edit(c.ID, c.V);
        EXPECT_NEAR((model().*c.FIELD)[c.SLOT], c.WANT, 1e-12) << c.ID;
    }
    apply_explosion_edit(ET_SHOCKSTART + 1, 40);
    EXPECT_DOUBLE_EQ(model().SHOCKMISSLESTART, 0.4);
    // The slot list chooses a slot, the projectile list fills it, delete empties it; row 10 is
    // the shock projectile.
    EXPECT_TRUE(apply_explosion_edit(ET_SLOTS, 6));
    EXPECT_TRUE(apply_explosion_edit(ET_PROJECTILES, shard));
    EXPECT_EQ(model().MISTYP[6], shard);
    EXPECT_FALSE(apply_explosion_edit(ET_PROJECTILES, 99));  // no such projectile
    EXPECT_EQ(model().MISTYP[6], shard);
    EXPECT_TRUE(apply_explosion_edit(ET_DELETE, 0));
    EXPECT_EQ(model().MISTYP[6], NONE);
    EXPECT_TRUE(apply_explosion_edit(ET_SLOTS, SHOCKSLOT));
    apply_explosion_edit(ET_PROJECTILES, shock);
    EXPECT_EQ(model().SHOCKMISSLETYP, shock);
    EXPECT_FALSE(apply_explosion_edit(ET_SLOTS, SHOCKSLOT + 1));
    EXPECT_EQ(EXPLOSIONTOOL.MISNR, SHOCKSLOT);
}

int32_t kept_explosion = NONE;

// The tools' dialogs frame by frame in a folder of their own with the game's file table, a font
// of fixed metrics and a drawing backend that draws nothing; a click is the pointer on an
// element with the button down for one frame, then a frame without.
struct ToolSave : ToolWorld {
    TempDir dir;
    FatalTrap trap;
    INSTALLATIONTYP saved = save_installation();
    void SetUp() override {
        ToolWorld::SetUp();
        TEXT_INIT(FILES, FILEN);
        text_retry_delay = 0;
        std::filesystem::create_directories("sound");
        std::filesystem::create_directories(FILES[FID_OEX].DIRNAME);
        add_ship_model(sprite);  // the sound tool's observer
        for (int16_t& w : FONTS[0].FONTDAT) w = 8;
        FONTS[0].FONTABSH = 20;
        SELECT_FONT(0);
        draw_backend = {no_mode,   no_call, no_xy,   no_xy,   [](const COLORTYP&) {},
                        no_flag,   no_id,   no_call, no_call, no_xyz,
                        no_rotate, no_xyz,  no_id,   no_call, no_quads};
        dialog_gl.CLIPSTART = [](int32_t, int32_t, int32_t, int32_t) {};
        dialog_gl.CLIPEND = no_call;
        DIALOGSTATE = D_INIT;
    }
    void TearDown() override {
        MOUSEBUT = 0;
        reset_dialogx();
        reset_drawx();
        dialog_reset_gl();
        reset_fontx();
        reset_textfile();
        restore_installation(saved);
        ToolWorld::TearDown();
    }
    static void click(void (*MENU)(), int32_t ID) {
        const int32_t e = FIND_OBJ(ID);
        ASSERT_GE(e, 0) << "no element " << ID;
        MOUSEX = DIALOGOBJARRAY[e].X + DIALOGOBJARRAY[e].W / 2;
        MOUSEY = DIALOGOBJARRAY[e].Y + DIALOGOBJARRAY[e].H / 2;
        MOUSEBUT = 1;
        MENU();
        MOUSEBUT = 0;
        MENU();
    }
    static std::vector<std::string> folder(const std::string& DIR) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(DIR)) names.push_back(e.path().filename().string());
        return names;
    }
    static void refuse_renames() {
        TEXTFILEHOOKS.rename = [](const char*, const char*) {
            errno = EACCES;
            return -1;
        };
    }
    // A save through MENU's button SAVE after a change: with the rename refused, the fatal error
    // names FILE, which stays as it was with no scratch file beside it; then a save that works
    // writes the change.
    static void expect_failed_save_leaves_the_file(void (*MENU)(), int32_t SAVE, const std::string& FILE,
                                                   const std::string& MESSAGE) {
        const std::string old = read_file(FILE);
        const std::string dir = std::filesystem::path(FILE).parent_path().string();
        const std::vector<std::string> before = folder(dir);
        refuse_renames();
        MENU();
        EXPECT_EQ(fatal_message([&] { click(MENU, SAVE); }), MESSAGE);
        MOUSEBUT = 0;
        EXPECT_EQ(read_file(FILE), old);
        EXPECT_EQ(folder(dir), before);
        reset_textfile();
        DIALOGSTATE = D_INIT;
        MENU();
        click(MENU, SAVE);
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_NE(read_file(FILE), old) << "the change is saved";
        EXPECT_EQ(folder(dir), before);
    }
};

TEST_F(ToolSave, TheSoundToolsSaveThatCannotReplaceTheFileLeavesItWhole) {
    SAMPLEDESCS[1].PRIORITY = 0.5f;
    WRITE_SOUNDDEF();
    ASSERT_FALSE(ISERROR()) << error_message();
    SAMPLEDESCS[1].PRIORITY = 0.75f;
    expect_failed_save_leaves_the_file(DO_SOUNDTOOL_MENU, ST_SAVE, "sound/sounddef.txt", "file sound/sounddef.txt 5");
    EXPECT_NE(read_file("sound/sounddef.txt").find("0.75"), std::string::npos);
    SAMPLEDESCS[1] = TSAMPLEDESC{};
}

TEST_F(ToolSave, TheExplosionToolsSaveThatCannotReplaceTheFileLeavesItWhole) {
    std::vector<std::string> names;
    for (size_t k = 0; k < EXPLOSIONARRAY.size(); k++) names.push_back("ex_" + std::to_string(k));
    set_list(EXPLOSIONNAMELIST, names);
    set_list(MISSLENAMELIST, std::vector<std::string>(MISSLEARRAY.size(), "ms_shard"));
    model().MISTYP[0] = shard;
    model().MISN[0] = 1;
    WRITE_EXPLOSION(blast);
    ASSERT_FALSE(ISERROR()) << error_message();
    const std::string file = FILES[FID_OEX].DIRNAME + "/" + names[static_cast<size_t>(blast)] + ".txt";
    // A carrier chosen and an explosion of the model under way, as Start leaves them.
    EXPLOSIONTOOL.CARRIERTYP = 0;
    EXPLOSIONTOOL.CARRIERNR = 0;
    DO_EXPLOSIONTOOL_MENU();
    EXPLOSIONTOOLEXNR = test_explosion();
    kept_explosion = EXPLOSIONTOOLEXNR;
    model().MISN[0] = 2.5;
    expect_failed_save_leaves_the_file(
        [] {
            DO_EXPLOSIONTOOL_MENU();
            // Each pass's start forgets the explosion; the test keeps it under way.
            EXPLOSIONTOOLEXNR = kept_explosion;
        },
        ET_SAVE, file, "file " + names[static_cast<size_t>(blast)] + ".txt 5");
    EXPECT_NE(read_file(file).find("2.5"), std::string::npos);
}

}  // namespace
