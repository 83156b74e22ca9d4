// The markers' decisions and geometry without GL, and each pass's matrix discipline read from a
// recorder of the drawing calls.
#include "render/marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/fontx.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "world/kinds.h"
#include "world/testworld.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// The expected dash lengths run from 2 with the whole reload still to come to 98 with almost none
// left. What is left is RELOADCOUNTER less NOW, taken as a share of RELOADTIME: 2000 of 2000 in
// the first call.
TEST(Guides, ReloadDashesGrowFromTwoToNinetyEightAndEndAtTwoThousand) {
    bool shown = false;
    // A reload just begun.
    auto bars = guide_shape({.NOW = 1000, .RELOADCOUNTER = 3000, .RELOADTIME = 2000, .MAGAZINE = 3}, true, shown);
    ASSERT_EQ(bars.size(), 20u);
    EXPECT_DOUBLE_EQ(bars[0].Y2 - bars[0].Y1, 2);
    // Twenty dashes at a pitch of 100 put the last middle at 19 * 100 + 50 = 1950. The middle is
    // checked rather than an end because the ends move as the dash grows.
    EXPECT_DOUBLE_EQ((bars.back().Y1 + bars.back().Y2) / 2, 1950);
    // One about to end.
    bars = guide_shape({.NOW = 2999, .RELOADCOUNTER = 3000, .RELOADTIME = 2000000}, true, shown);
    // The huge RELOADTIME makes the one millisecond left a share of 1 in 2,000,000, so the dash is
    // within a thousandth of its full 98.
    EXPECT_NEAR(bars[0].Y2 - bars[0].Y1, 98, 1e-3);
    // No reload time (a bolt weapon): full length, no division.
    bars = guide_shape({.NOW = 0, .RELOADCOUNTER = 10, .RELOADTIME = 0}, true, shown);
    ASSERT_EQ(bars.size(), 20u);
    EXPECT_DOUBLE_EQ(bars[5].Y2 - bars[5].Y1, 98);
    for (const GUIDEBARTYP& b : bars) EXPECT_EQ(b.LOOK, GL_INRANGE);
    // Reload dashes leave the flag down, even in the first call, which has 3 shots in the
    // magazine.
    EXPECT_FALSE(shown);
}

// An empty magazine with no reload running gives one unbroken bar whose look follows NOW / 128:
// even is grey, odd is transparent. So 127 gives 0 and grey, 128 and 255 give 1 and transparent,
// and 256 gives 2 and grey again.
TEST(Guides, EmptyMagazineBlinksEvery128ms) {
    bool shown = false;
    for (const auto& [now, look] :
         {std::pair{0, GL_GREY}, {127, GL_GREY}, {128, GL_TRANS}, {255, GL_TRANS}, {256, GL_GREY}}) {
        const auto bars = guide_shape({.NOW = now, .MAGAZINE = 0, .MAGAZINESIZE = 8}, true, shown);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].LOOK, look) << now;
        EXPECT_DOUBLE_EQ(bars[0].Y2, 2000);
    }
}

// The gun line is cut open to make room for the shot ticks. Eight ticks of pitch 16 starting at
// 120 end at 120 + 8 * 16 = 248, where the second piece begins; the first piece stops at 112, 8
// short of the ticks.
TEST(Guides, FiveOfEightShotsAndOnlyTheHighestGunCarriesTheTicks) {
    const GUIDESTATETYP s{.NOW = 0, .MAGAZINE = 5, .MAGAZINESIZE = 8};
    const auto g = weapon_guides({10, 11, 12}, s, {true, true, true});
    // Order matters to the checks below: entries 0 and 1 are the two pieces of the line, and the
    // ticks follow from entry 2 on, nearest first.
    ASSERT_EQ(g[2].size(), 2u + 8u);
    EXPECT_DOUBLE_EQ(g[2][0].Y2, 112);
    EXPECT_DOUBLE_EQ(g[2][1].Y1, 248);
    EXPECT_DOUBLE_EQ(g[2][1].Y2, 2000);
    int inrange = 0, grey = 0;
    for (size_t j = 2; j < g[2].size(); j++) {
        EXPECT_DOUBLE_EQ(g[2][j].Y1, 120 + 16.0 * (j - 2));
        // There is one tick for each place in the magazine, not for each shot left, so 5 of 8 must
        // come out as 5 bright and 3 grey.
        EXPECT_DOUBLE_EQ(g[2][j].HALFW, 8);
        (g[2][j].LOOK == GL_INRANGE ? inrange : grey)++;
    }
    EXPECT_EQ(inrange, 5);
    EXPECT_EQ(grey, 3);
    // The lower guns get a single line to 2000 without a gap, since gun 2 already carries the
    // ticks.
    for (size_t i : {0u, 1u}) {
        ASSERT_EQ(g[i].size(), 1u);
        EXPECT_DOUBLE_EQ(g[i][0].Y2, 2000);
    }
    // Gun 0 missing hides all; a gun of no known model shows no ticks, the next one does.
    const auto none = weapon_guides({NONE, 11, 12}, s, {true, true, true});
    for (const auto& v : none) EXPECT_TRUE(v.empty());
    // The ticks are looked for from the highest gun down: gun 2 has its flag off and keeps a plain
    // line, gun 1 is absent although its flag is on, so gun 0 gets the 2 + 8 bars.
    const auto bad = weapon_guides({10, NONE, 12}, s, {true, true, false});
    EXPECT_EQ(bad[2].size(), 1u);
    EXPECT_EQ(bad[0].size(), 10u);
}

// The share is rounded before it is judged: 99.6 becomes 100 and shows nothing, 9.4 becomes 9.
// From 50 up to 99 the look is normal, from 10 to 49 a steady warning, and below 10 it alternates
// each 128 ms, starting with normal at time 0.
TEST(HullReadout, ByShare) {
    struct Row {
        double hp;
        int32_t now;
        HULLLOOK look;
        const char* text;
    };
    for (const Row& r : {Row{99.6, 0, HL_NONE, ""}, Row{100, 0, HL_NONE, ""}, Row{120, 0, HL_NONE, ""},
                         Row{50, 0, HL_NORMAL, "50"}, Row{49, 0, HL_WARNING, "49"}, Row{10, 0, HL_WARNING, "10"},
                         Row{9.4, 0, HL_NORMAL, "9"}, Row{9.4, 128, HL_WARNING, "9"}, Row{9.4, 256, HL_NORMAL, "9"}}) {
        const HULLREADOUTTYP h = hull_readout(r.hp, 100, r.now);
        EXPECT_EQ(h.LOOK, r.look) << r.hp << " at " << r.now;
        EXPECT_EQ(h.TEXT, r.text) << r.hp;
    }
    // A mass of 0 must not reach the division; the share counts as 0 whatever the hull points are.
    EXPECT_EQ(hull_readout(5, 0, 128).TEXT, "0");  // no mass: 0 %
}

// The arguments are the text's length, the time at which typing ends and the present time. Typing
// starts 500 ms before the end, so at 1400 it is 400 / 500 of 10 letters, which is 8. Past the end
// the count stays at the full length.
TEST(ScanText, TypesOverHalfASecond) {
    EXPECT_EQ(scan_typed(10, 1500, 1000), 0);
    EXPECT_EQ(scan_typed(10, 1500, 1250), 5);
    EXPECT_EQ(scan_typed(10, 1500, 1400), 8);
    EXPECT_EQ(scan_typed(10, 1500, 1500), 10);
    EXPECT_EQ(scan_typed(10, 1500, 9000), 10);
}

// Steps 0 to 4 use font 0 with a scale that does not shrink, then step 5 changes to font 1 and
// starts at a smaller scale again. A step outside the table, here -1, gets the same result as step
// 6.
TEST(MapFont, ByZoomStep) {
    struct Row {
        int32_t set, font;
        double scale;
    };
    for (const Row& r : {Row{0, 0, 0.2}, Row{1, 0, 0.2}, Row{2, 0, 0.3}, Row{3, 0, 0.4}, Row{4, 0, 0.5}, Row{5, 1, 0.4},
                         Row{6, 1, 0.5}, Row{-1, 1, 0.5}}) {
        // Start values that no row expects, so a call that leaves an output unset fails.
        int32_t f = -5;
        double s = 0;
        map_font(r.set, f, s);
        EXPECT_EQ(f, r.font) << r.set;
        EXPECT_DOUBLE_EQ(s, r.scale) << r.set;
    }
}

// With both ends visited the line grows from its middle at 50 toward both ends: at f = 0.5 the
// halves reach 25 and 75. With one end visited it grows from that end across the whole length.
TEST(LinkLines, GrowOutOfTheVisitedEnd) {
    const COLORTYP a{0.2f, 0.2f, 0.2f, 0.5f}, b{0.4f, 0.4f, 0.4f, 0.5f};
    for (double f : {0.0, 0.5, 1.0}) {
        auto both = link_segments(true, true, a, b, 100, f);
        // The number of segments does not depend on f: at f = 0 they are still returned, with no
        // length.
        ASSERT_EQ(both.size(), 2u);
        EXPECT_DOUBLE_EQ(both[0].Y1, 50);
        EXPECT_DOUBLE_EQ(both[0].Y2, 50 - 50 * f);
        EXPECT_DOUBLE_EQ(both[1].Y2, 50 + 50 * f);
        // Both halves meet at the middle, so their shared colour is the mean of the two ends: (0.2
        // + 0.4) / 2 = 0.3.
        EXPECT_FLOAT_EQ(both[0].C1.R, 0.3f);
        auto one = link_segments(true, false, a, b, 100, f);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_DOUBLE_EQ(one[0].Y1, 0);
        EXPECT_DOUBLE_EQ(one[0].Y2, 100 * f);
        // Toward an end that has not been visited the line fades out to alpha 0.
        EXPECT_EQ(one[0].C2.A, 0);
        auto other = link_segments(false, true, a, b, 100, f);
        ASSERT_EQ(other.size(), 1u);
        EXPECT_DOUBLE_EQ(other[0].Y1, 100);
        EXPECT_DOUBLE_EQ(other[0].Y2, 100 - 100 * f);
        EXPECT_TRUE(link_segments(false, false, a, b, 100, f).empty());
    }
    EXPECT_EQ(link_end_colour(false, false, 1).A, 0);
    EXPECT_FLOAT_EQ(link_end_colour(true, false, 0.5).A, 0.25f);
}

// The first character is not part of the note and is dropped, then the rest is split at each ^. An
// empty string has no first character to drop, so it needs its own case, and "x" has nothing left
// after the drop.
TEST(NoteLines, ThreeAtMostAndNothingForAnEmptyText) {
    EXPECT_EQ(note_lines("xone^two^three^four"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(note_lines("xsingle"), (std::vector<std::string>{"single"}));
    EXPECT_TRUE(note_lines("").empty());
    EXPECT_TRUE(note_lines("x").empty());
}

// Fixture with a player ship at the origin and a recorder that lives as long as the test. What is
// drawn piles up in rec.ops, so a test that looks at several passes has to clear it in between.
struct Marks : TestWorld {
    drawrec::Recorder rec;
    int32_t player = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        reset_levels();
        level_gl.LOADIDENTITY = [] {};
        level_gl.STIPPLE = [](bool, const uint8_t*) {};
        // The expected screen places further down rest on this view: 800 x 600 with its centre at
        // (400, 300). The ratios VRTOP and VRBOTTOM are half the width over the height above and
        // below the centre, so they must change together with the size.
        VIEW.W = 800, VIEW.H = 600, VIEW.CX = 400, VIEW.CY = 300;
        VIEW.ZOOMDRAW = 1;
        VRTOP = 400.0 / 300, VRBOTTOM = 400.0 / 300;
        player = enter_object(SHIP, 0, 0, 0, {.FRIENDORFOE = 1});
        IOBJS[player].EDGEDIST = 20;
        VIEW.REFOBJ = player;
        // Ten regions make the small region numbers used below valid, while a number such as 60 is
        // out of range.
        MISSION.WAVEN = 10;
        MISSION.TRIGGERN = 0;
    }
    void TearDown() override {
        reset_levels();
        TestWorld::TearDown();
    }
    // Appends a trigger and returns its index, counting from 0 in each test, so codes that link to
    // a trigger by number depend on the order of the calls. There is no bounds check: the index
    // has to stay below TRIGGERMAXN, and below 64 for the shift. POSINVIEW is left off.
    int32_t trigger(int32_t COUNTN, int32_t X = 0, int32_t Y = 0) {
        const int32_t t = MISSION.TRIGGERN++;
        MISSION.TRIGGERS[t] = TRIGGERTYP{};
        MISSION.TRIGGERS[t].COUNTN = COUNTN;
        MISSION.TRIGGERS[t].X = X, MISSION.TRIGGERS[t].Y = Y;
        MISSION.TRIGGERS[t].PLAYERFLAG = MISSION.TRIGGERS[t].DIRECTION = true;
        PLAY.SHOWTRIGGERS |= uint64_t{1} << t;
        return t;
    }
    // An asteroid that carries one or two items and has been sighted. POSINVIEW is not set, so a
    // test that wants it drawn inside the view sets it itself.
    int32_t flotsam(double X, double Y, int32_t ITEM, int32_t ITEM2 = NONE) {
        const int32_t f = enter_object(ASTEROID, X, Y);
        IOBJS[f].pas.ITEMINDEX[0] = ITEM;
        IOBJS[f].pas.ITEMINDEX[1] = ITEM2;
        IOBJS[f].SIGHTED = true;
        return f;
    }
};

// COUNTN packs two numbers. The low half is an ordinary count below 50, 50 plus a region, or 100
// plus a note number; the upper half is the linked trigger's index plus 1, with 0 for no link. So
// 3 << 16 in the second trigger names trigger 2, which is the third one made.
TEST_F(Marks, TriggerCodesDecode) {
    const int32_t ord = trigger(3);
    const int32_t a = trigger(50 + 2 + (3 << 16));  // region 2 linked to trigger 2
    const int32_t b = trigger(50 + 4);              // region 4
    const int32_t note = trigger(100 + 1);
    // The low half is 110, above the note base of 100, yet with a link in the upper half it must
    // not be read as a note.
    const int32_t far = trigger(50 + 60 + (1 << 16));     // region 60: none
    const int32_t orphan = trigger(50 + 1 + (40 << 16));  // a partner that is no trigger
    const int32_t toord = trigger(50 + 1 + (1 << 16));    // a partner that is no region trigger
    const int32_t hidden = trigger(100 + 1);
    // The code is the same as that of the visible note above, so the missing mark comes from the
    // wave mask alone.
    MISSION.TRIGGERS[hidden].WAVEMASK = 4;
    EXPECT_EQ(trigger_mark(ord).KIND, TM_ORDINARY);
    EXPECT_EQ(trigger_mark(a).KIND, TM_REGION);
    EXPECT_EQ(trigger_mark(a).REGION, 2);
    EXPECT_EQ(trigger_mark(a).PARTNER, b);
    EXPECT_EQ(trigger_mark(b).PARTNER, NONE);
    EXPECT_EQ(trigger_mark(note).KIND, TM_NOTE);
    EXPECT_EQ(trigger_mark(note).REGION, 1);
    EXPECT_EQ(trigger_mark(far).KIND, TM_NONE);
    EXPECT_EQ(trigger_mark(orphan).PARTNER, NONE);
    EXPECT_EQ(trigger_mark(toord).PARTNER, NONE);
    EXPECT_EQ(trigger_mark(hidden).KIND, TM_NONE);
    // Validity is judged against the mission's present region count at each call, so a partner
    // that was good before must now give NONE.
    MISSION.WAVEN = 2;  // region 4 is beyond the mission's regions
    EXPECT_EQ(trigger_mark(b).KIND, TM_NONE);
    EXPECT_EQ(trigger_mark(a).PARTNER, NONE);
    EXPECT_EQ(trigger_mark(99).KIND, TM_NONE);
}

// Lock and switch each hide the ring on their own. Each is set back before the next check, so that
// one cause is tested at a time.
TEST_F(Marks, NavRingsOnlyOnShownOrdinaryTriggers) {
    const int32_t t = trigger(3);
    EXPECT_TRUE(shows_nav_ring(t));
    MISSION.RUN.TRIGGERS[t].LOCK = true;
    EXPECT_FALSE(shows_nav_ring(t));
    MISSION.RUN.TRIGGERS[t].LOCK = false;
    // The triggers' switches lie in a block of the common switch table that begins at
    // SWITCHTRIGGERINDEX, hence the offset.
    MISSION.RUN.SWITCHES[MISSION.SWITCHTRIGGERINDEX + t].SWITCHVAL = true;
    EXPECT_FALSE(shows_nav_ring(t));
    MISSION.RUN.SWITCHES[MISSION.SWITCHTRIGGERINDEX + t].SWITCHVAL = false;
    EXPECT_FALSE(shows_nav_ring(trigger(50)));
    // All bits on and the table filled up, so that the last slot is a real trigger and the limits
    // below are tested on the index alone.
    PLAY.SHOWTRIGGERS = ~uint64_t{0};
    while (MISSION.TRIGGERN < TRIGGERMAXN) trigger(1);
    EXPECT_TRUE(shows_nav_ring(TRIGGERMAXN - 1));
    EXPECT_FALSE(shows_nav_ring(64));  // beyond the 64 bits of SHOWTRIGGERS
    MISSION.TRIGGERN = 1000;           // a count beyond the table reads no further
    EXPECT_FALSE(shows_nav_ring(TRIGGERMAXN));
}

// The enemy starts out meeting all the conditions, then each row breaks just one. A row that still
// showed the blip would point to a condition that is not checked.
TEST_F(Marks, BlipConditionsOneRowEach) {
    PLAY.ACTIVEDEVICES = DEVICE_SCANNER;
    // Side 2 is hostile to the player's side 1, while the friendly row below uses 3, so being
    // friendly does not mean having an equal number.
    const int32_t e = enter_object(SHIP, 300, 0, 0, {.FRIENDORFOE = 2});
    IOBJS[e].COVERCOUNTER = 5;
    EXPECT_TRUE(shows_blip(e));
    struct Row {
        const char* what;
        void (*spoil)(int32_t E, int32_t P);
    };
    const Row rows[] = {
        {"no scanner", [](int32_t, int32_t) { PLAY.ACTIVEDEVICES = DEVICE_WARNER; }},
        {"jammed", [](int32_t, int32_t P) { IOBJS[P].ship.CONTROLVAL = 1; }},
        {"invisible", [](int32_t E, int32_t) { IOBJS[E].STATE |= INVISIBEL; }},
        {"complex", [](int32_t E, int32_t) { IOBJS[E].TARGTYP = TARGSTATION; }},
        {"friendly", [](int32_t E, int32_t) { IOBJS[E].FRIENDORFOE = 3; }},
        {"player-made", [](int32_t E, int32_t P) { IOBJS[E].CREATEDBY = P; }},
        {"fading", [](int32_t E, int32_t) { IOBJS[E].FADEFAK = 0.5; }},
        {"visible", [](int32_t E, int32_t) { IOBJS[E].COVERCOUNTER = -1; }},
    };
    for (const Row& r : rows) {
        // The rows change the enemy or the player, so both are copied and put back. ACTIVEDEVICES
        // lies outside the objects and is set again by hand.
        const IOBJTYP keepe = IOBJS[e], keepp = IOBJS[player];
        r.spoil(e, player);
        EXPECT_FALSE(shows_blip(e)) << r.what;
        IOBJS[e] = keepe, IOBJS[player] = keepp;
        PLAY.ACTIVEDEVICES = DEVICE_SCANNER;
    }
    EXPECT_FALSE(shows_blip(player));
}

TEST_F(Marks, LauncherPulseConditionsOneRowEach) {
    PLAY.ACTIVEDEVICES = DEVICE_WARNER;
    const int32_t mis = add_missle_model(NONE);
    const int32_t wpn = add_weapon_model(mis);
    // Index 0 is a valid object to create; only NONE means that the projectile creates nothing.
    MISSLEARRAY[static_cast<size_t>(mis)].CREATEOBJ = 0;
    MISSLEARRAY[static_cast<size_t>(mis)].CREATEFLAG = true;
    WEAPONARRAY[static_cast<size_t>(wpn)].RANGEMOD = 500;
    const int32_t st = enter_object(SHIP, 1000, 0, 0, {.TARGTYP = TARGSTATION, .FRIENDORFOE = 2});
    // Side and station type are given to the parent and not to the gun, and the rows that spoil
    // them change the parent too.
    const int32_t g = enter_object(GUN, 1000, 0, 0, {.PARENT = st});
    IOBJS[g].gun.GTYP = wpn;
    IOBJS[g].gun.MISSLETYP = mis;
    EXPECT_TRUE(shows_launcher_pulse(g));
    struct Row {
        const char* what;
        void (*spoil)(int32_t G, int32_t S);
    };
    // The last two rows use model numbers outside the tables, 99 and -7. They must be turned down
    // before they are used as an index.
    const Row rows[] = {
        {"no warner", [](int32_t, int32_t) { PLAY.ACTIVEDEVICES = DEVICE_SCANNER; }},
        {"creates nothing",
         [](int32_t G, int32_t) { MISSLEARRAY[static_cast<size_t>(IOBJS[G].gun.MISSLETYP)].CREATEOBJ = NONE; }},
        {"creates a passive",
         [](int32_t G, int32_t) { MISSLEARRAY[static_cast<size_t>(IOBJS[G].gun.MISSLETYP)].CREATEFLAG = false; }},
        {"never fires",
         [](int32_t G, int32_t) { WEAPONARRAY[static_cast<size_t>(IOBJS[G].gun.GTYP)].FIRESPEC = GCTRLNEVER; }},
        {"in a salvo", [](int32_t G, int32_t) { IOBJS[G].gun.GUNSALVO = 1; }},
        {"friendly parent", [](int32_t, int32_t S) { IOBJS[S].FRIENDORFOE = 3; }},
        {"parent no station", [](int32_t, int32_t S) { IOBJS[S].TARGTYP = TARGNONE; }},
        {"dead", [](int32_t G, int32_t) { IOBJS[G].STATE |= KILL; }},
        {"far", [](int32_t G, int32_t) { IOBJS[G].X = 5000; }},
        {"unknown gun model", [](int32_t G, int32_t) { IOBJS[G].gun.GTYP = 99; }},
        {"unknown projectile", [](int32_t G, int32_t) { IOBJS[G].gun.MISSLETYP = -7; }},
    };
    for (const Row& r : rows) {
        const IOBJTYP kg = IOBJS[g], ks = IOBJS[st];
        // Some rows change the shared weapon and projectile models rather than the gun, so both
        // tables are copied whole and put back; otherwise one broken row would make the later ones
        // pass for the wrong reason.
        const auto wk = WEAPONARRAY;
        const auto mk = MISSLEARRAY;
        r.spoil(g, st);
        EXPECT_FALSE(shows_launcher_pulse(g)) << r.what;
        IOBJS[g] = kg, IOBJS[st] = ks;
        WEAPONARRAY = wk, MISSLEARRAY = mk;
        PLAY.ACTIVEDEVICES = DEVICE_WARNER;
    }
}

TEST_F(Marks, FlotsamConditionsAndScanText) {
    const int32_t it = add_item("it_a", IWEAPON);
    // Both name slots get the same text, so the result does not depend on which of them is read.
    ITEMS[it].NAME[0] = ITEMS[it].NAME[1] = "Bolt";
    const int32_t one = flotsam(500, 0, it);
    const int32_t two = flotsam(50, 0, it, it);
    EXPECT_TRUE(shows_flotsam(one));
    EXPECT_FALSE(flotsam_near(one));
    EXPECT_TRUE(flotsam_near(two));
    EXPECT_EQ(scan_text(one), "Bolt");
    EXPECT_EQ(scan_text(two), "Bolt [...]");
    IOBJS[one].SIGHTED = false;
    EXPECT_FALSE(shows_flotsam(one));
    IOBJS[one].SIGHTED = true;
    // The first item slot decides whether there is anything to show: with NONE in it the sighted
    // asteroid gets no mark.
    IOBJS[one].pas.ITEMINDEX[0] = NONE;
    EXPECT_FALSE(shows_flotsam(one));
    EXPECT_FALSE(shows_flotsam(player));
}

// Near items whose names would lie over each other: the nearest keeps its name, one that would
// cover a shown name goes without, and one that only covers a name left out keeps its own.
TEST_F(Marks, ANameThatWouldCoverANearerOnesIsLeftOut) {
    reset_fontx();
    for (int16_t& w : FONTS[0].FONTDAT) w = 10;
    FONTS[0].FONTABSH = 40;
    CHANGE_FONT(0.4, 0.4);  // glyphs 4 wide, lines 16 high: "Bolt" is 16 wide
    const int32_t it = add_item("it_a", IWEAPON);
    ITEMS[it].NAME[0] = ITEMS[it].NAME[1] = "Bolt";
    struct CASE {
        const char* what;
        double x, y;          // world place: the order of nearness
        double xview, yview;  // where the view puts it: screen x 400 - YVIEW, y 300 - XVIEW
        bool named;
    };
    // Each name is 16 wide and centred on its object: a YVIEW of -30 gives screen x 430 and a box
    // from 422 to 438. Boxes that share just an edge, as 406 .. 422 does with it, do not count as
    // covering.
    const CASE cases[] = {
        {"nearest", 30, 0, 0, -30, true},                      // name box x 422 .. 438, y 300 .. 316
        {"over the nearest", 34, 0, 0, -33, false},            // 425 .. 441
        {"over the one left out only", 50, 0, 0, -47, true},   // 439 .. 455
        {"a line lower", 0, 40, -40, 0, true},                 // y 340 .. 356
        {"touching the nearest's edge", 0, 60, 0, -14, true},  // 406 .. 422
    };
    std::vector<int32_t> objs;
    for (const CASE& c : cases) {
        const int32_t f = flotsam(c.x, c.y, it);
        IOBJS[f].XVIEW = c.xview, IOBJS[f].YVIEW = c.yview;
        objs.push_back(f);
    }
    const int32_t far = flotsam(500, 0, it);  // not near: brackets, no name
    const FLOTSAMNAMESTYP names = flotsam_names();
    // N counts the near items including the one whose name is left out, but not the far one.
    EXPECT_EQ(names.N, 5);
    EXPECT_EQ(names.OBJ[0], objs[0]);
    for (size_t k = 0; k < objs.size(); k++) EXPECT_EQ(names.shows(objs[k]), cases[k].named) << cases[k].what;
    EXPECT_FALSE(names.shows(far));
    reset_fontx();
}

// The reach is 32 pixels on screen, so in world units it is 32 divided by the zoom. The third
// note, at 40, is out of reach at zoom 1 and within the 64 units at zoom 0.5.
TEST_F(Marks, FocusedNoteTieKeepsTheLowerNumber) {
    const int32_t a = trigger(101), b = trigger(101), far = trigger(101);
    for (int32_t t : {a, b, far}) MISSION.TRIGGERS[t].POSINVIEW = true;
    MISSION.TRIGGERS[a].XVIEW = 10, MISSION.TRIGGERS[a].YVIEW = 0;
    MISSION.TRIGGERS[b].XVIEW = 0, MISSION.TRIGGERS[b].YVIEW = -10;
    MISSION.TRIGGERS[far].XVIEW = 40, MISSION.TRIGGERS[far].YVIEW = 0;
    // Both are 10 away. A later note has to be strictly nearer to take the focus, so the first one
    // found keeps it.
    EXPECT_EQ(focused_note(1), a);
    MISSION.TRIGGERS[b].YVIEW = -5;
    EXPECT_EQ(focused_note(1), b);
    EXPECT_EQ(focused_note(0.5), b);  // 32 pixels are 64 units at half zoom
    MISSION.TRIGGERS[a].XVIEW = MISSION.TRIGGERS[b].YVIEW = 100;
    EXPECT_EQ(focused_note(1), NONE);
    EXPECT_EQ(focused_note(0.5), far);
}

TEST_F(Marks, RegionLabelUnknownUntilRevealed) {
    const int32_t t = trigger(50 + 3);
    MISSION.TRIGGERS[t].TRIGGERTEXT[0] = MISSION.TRIGGERS[t].TRIGGERTEXT[1] = "Shipyard";
    std::string text;
    COLORTYP c{};
    EXPECT_FALSE(region_label(t, text, c));
    // The run's state is looked up by the region number 3 from the code, not by the trigger's
    // index, which is 0 here.
    MISSION.RUN.WAVES[3].VISITED = true;
    ASSERT_TRUE(region_label(t, text, c));
    EXPECT_EQ(text, "unknown");
    MISSION.RUN.WAVES[3].REVEALED = true;
    ASSERT_TRUE(region_label(t, text, c));
    EXPECT_EQ(text, "Shipyard");
}

TEST_F(Marks, CarrierOnlyWhileItLives) {
    PLAY.CARRIEROBJ = NONE;
    EXPECT_FALSE(carrier_present());
    const int32_t c = enter_object(SHIP, 0, 0);
    PLAY.CARRIEROBJ = c;
    EXPECT_TRUE(carrier_present());
    // A killed carrier may still hold its index in PLAY.CARRIEROBJ, so its state has to be looked
    // at as well.
    IOBJS[c].STATE |= KILL;
    EXPECT_FALSE(carrier_present());
}

TEST_F(Marks, EdgePointOnTheFourBorders) {
    struct Row {
        double relx, rely, ex, ey;
    };
    // CX 400, CY 300 in an 800 x 600 view.
    for (const Row& r : {Row{-100, 0, 300 * 0.95, -0.001 * 3 * 0.95}, Row{100, 0, -300 * 0.95, -0.001 * 3 * 0.95},
                         Row{-10, 100, 40 * 0.95, -400 * 0.95}, Row{10, -100, -40 * 0.95, 400 * 0.95},
                         Row{0, 100, -400 * 0.95 / 100000, -400 * 0.95}}) {
        double ex = 0, ey = 0;
        CALC_EDGEOBJ(r.relx, r.rely, ex, ey);
        EXPECT_NEAR(ex, r.ex, 1e-6) << r.relx << "," << r.rely;
        EXPECT_NEAR(ey, r.ey, 1e-6) << r.relx << "," << r.rely;
    }
}

TEST_F(Marks, EveryPassDrawsInsideItsOwnPushAndPop) {
    const int32_t it = add_item("it_a", IWEAPON);
    ITEMS[it].MAGAZINESIZE = 4;
    put_in_slot(0, it, 1, 2);
    INVENTORYRUN.INVENTORYFOCUS = 0;
    const int32_t g = enter_object(GUN, 0, 0, 0, {.PARENT = player});
    // The first gun has to be present, since a missing gun 0 hides the guides of all three.
    PLAY.PLAYERWEAPONOBJS = {g, NONE, NONE};
    IOBJS[flotsam(50, 0, it)].POSINVIEW = true;
    flotsam(5000, 0, it);
    const int32_t n = trigger(2, 3000, 0);
    MISSION.TRIGGERS[n].DIST = 100;
    trigger(102, 0, 0);
    // Index 1 is the note made just above, because the ordinary trigger took index 0. NOTEFOCUS
    // names it by the same number.
    MISSION.TRIGGERS[1].POSINVIEW = true;
    PLAY.NOTEFOCUS = 1;
    MISSION.TRIGGERS[1].TRIGGERTEXT[0] = MISSION.TRIGGERS[1].TRIGGERTEXT[1] = "xa^b";
    IOBJS[player].OHP = 5, IOBJS[player].OM = 100;
    PLAY.PLAYERDMGORBIT = 31;
    int32_t which = 0;
    for (void (*pass)() : {DRAW_BACKOBJMARKS, DRAW_FRONTOBJMARKS, DRAW_MAPOBJMARKS, DRAW_EDGEOBJS}) {
        SCOPED_TRACE(which++);
        rec.ops.clear();
        pass();
        ASSERT_FALSE(rec.ops.empty());
        EXPECT_EQ(rec.ops.front().kind, drawrec::PUSH);
        EXPECT_EQ(rec.ops.back().kind, drawrec::POP);
        // Balanced counts alone would let a pass close its outer push early and open another. The
        // lowest depth before the last operation shows that: PUSH, POP, PUSH, POP ends at 0 but
        // also drops to 0 in the middle, so lowest would fail the check.
        int depth = 0, lowest = 1;
        size_t prims = 0;
        for (size_t k = 0; k < rec.ops.size(); k++) {
            depth += rec.ops[k].kind == drawrec::PUSH ? 1 : rec.ops[k].kind == drawrec::POP ? -1 : 0;
            if (k + 1 < rec.ops.size()) lowest = std::min(lowest, depth);
            prims += rec.ops[k].kind == drawrec::BEGIN;
        }
        EXPECT_EQ(depth, 0);
        EXPECT_GE(lowest, 1);
        EXPECT_GT(prims, 0u);
    }
}

// In the first 500 ms of the map view both fades are 0: the links, labels and diamonds draw
// nothing visible, the nav disc, the carrier disc and the item square show at once.
TEST_F(Marks, OnlyDiscsAndSquaresWhileTheFadesAreZero) {
    // These colours are global, so they are kept and put back at the end. Each mark gets a colour
    // of its own by which its vertices can be told apart.
    const COLORTYP keep_nav = C_MARK_NAVPOINT_TOVISIT, keep_carrier = C_MARK_CARRIER, keep_item = ICOLORS[IWEAPON];
    C_MARK_NAVPOINT_TOVISIT = {0, 1, 0, 1};
    C_MARK_CARRIER = {0, 0, 1, 1};
    ICOLORS[IWEAPON] = {1, 0, 1, 1};
    const int32_t it = add_item("it_a", IWEAPON);
    IOBJS[flotsam(0, 300, it)].POSINVIEW = true;
    const int32_t c = enter_object(SHIP, 0, -300);
    IOBJS[c].POSINVIEW = true;
    PLAY.CARRIEROBJ = c;
    const int32_t nav = trigger(1, 300, 0);
    // The two regions link to each other: 3 << 16 names trigger 2 and 2 << 16 names trigger 1.
    const int32_t a = trigger(50 + 1 + (3 << 16), -300, 0);
    const int32_t b = trigger(50 + 2 + (2 << 16), -300, 300);
    const int32_t note = trigger(100 + 1, 200, 200);
    for (int32_t t : {nav, a, b, note}) MISSION.TRIGGERS[t].POSINVIEW = true;
    for (int32_t r : {1, 2})
        MISSION.RUN.WAVES[r].VISITED = MISSION.RUN.WAVES[r].REVEALED = MISSION.WAVES[r].READ = true;
    // Sorts the drawn vertices by colour. Those with alpha 0 are passed over, as a faded mark may
    // still be drawn without being seen, and alpha is left out of the comparison because the fades
    // change it.
    const auto kinds = [&] {
        std::set<std::string> seen;
        for (const drawrec::Primitive& p : rec.primitives())
            for (const drawrec::Vertex& v : p.v) {
                if (v.color.A == 0) continue;
                const auto is = [&](const COLORTYP& C) {
                    return v.color.R == C.R && v.color.G == C.G && v.color.B == C.B;
                };
                seen.insert(is(C_MARK_NAVPOINT_TOVISIT) ? "nav"
                            : is(C_MARK_CARRIER)        ? "carrier"
                            : is(ICOLORS[IWEAPON])      ? "item"
                                                        : "other");
            }
        return seen;
    };
    PLAY.MAPTEXTFADE = PLAY.MAPLINEFADE = 0;
    DRAW_MAPOBJMARKS();
    EXPECT_EQ(kinds(), (std::set<std::string>{"nav", "carrier", "item"}));
    // With the fades up the link and the diamond show too.
    PLAY.MAPTEXTFADE = PLAY.MAPLINEFADE = 1;
    // Without this the second result would also hold the first pass's vertices.
    rec.ops.clear();
    DRAW_MAPOBJMARKS();
    EXPECT_EQ(kinds(), (std::set<std::string>{"nav", "carrier", "item", "other"}));
    // The checks above are EXPECTs, which do not leave the function when they fail, so the colours
    // are put back in that case too.
    C_MARK_NAVPOINT_TOVISIT = keep_nav, C_MARK_CARRIER = keep_carrier, ICOLORS[IWEAPON] = keep_item;
}

}  // namespace
