// Touches and hits: impact effects and mines, hit points and smoke stages, scrap, stuns, the
// shock absorber, death and its counters, passives, the impact effect's side, and loot.
#include "world/weapons/damage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/motion/structs.h"
#include "world/testworld.h"

namespace {

// Hits ships, passives and mines in a small test world through the damage functions, then compares
// hull points, stun values, effects, sounds, kill counters and dropped items with numbers worked
// out by hand. The fixture makes one sprite of 40 x 40 and builds a ship model and three effect
// models on it, and its helpers enter a ship or a shot and count what a hit left behind. Those
// counts walk the whole object list, so the table tests mark their objects KILL and purge them
// after a case, or the next case would count old remains. Much of the input is global state such
// as VIEW.REFOBJ, PLAY and the effect numbers, which has to be set before the hit and is put back
// in TearDown. The loot tests build on the same fixture, adding items, an enemy entry and a log
// file.
struct DamageTest : TestWorld {
    int32_t box = NONE, ship_model = NONE, smoke = NONE, scrap = NONE, spark = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        box = add_rect_sprite(40, 40);
        ship_model = add_ship_model(box, "hull");
        smoke = add_effect_model(box);
        scrap = add_effect_model(box);
        spark = add_effect_model(box);
        EFFECTARRAY[smoke].IMAGERATE = 0;  // lasting
        // The damage code finds its smoke and scrap models through these globals, so the models
        // have to be added first.
        STRUCTDAMAGEEFFECT = smoke;
        DEBRIESEFFECT = scrap;
        PLAY.ACTIVEDEVICES = 0;
        PLAY.PLAYERDMGACCU = 0;
    }
    void TearDown() override {
        // These globals outlive the fixture, so they go back to neutral values before the base
        // class takes the world down. Otherwise the next test would start with effect numbers, a
        // reference object or names that belong to this one.
        STRUCTDAMAGEEFFECT = DEBRIESEFFECT = NONE;
        PLAY.ACTIVEDEVICES = 0;
        PLAY.PLAYERDMGACCU = 0;
        VIEW.REFOBJ = 0;
        ITEMN = 0;
        ENEMYN = 0;
        PASSIVENAMELIST = STRINGLIST{};
        IMPACTMETALSOUND = IMPACTNONMETALSOUND = NONE;
        reset_mylog();
        TestWorld::TearDown();
    }
    // OHP is set apart from OM, so ship(5) is a hull of 5 points with OM at 100. Writing the field
    // directly also means no smoke hangs on the ship yet, however low the hull is. With the
    // default DAMPN of 4 a smoke stage falls due at every quarter of OM lost. MODEL NONE stands
    // for the fixture's ship_model.
    int32_t ship(double OHP, double OM = 100, int32_t DAMPN = 4, int32_t MODEL = NONE) {
        const int32_t S = add_plain_ship(MODEL == NONE ? ship_model : MODEL, 0, 0);
        IOBJS[S].OM = OM;
        IOBJS[S].OJ = OM;
        IOBJS[S].OHP = OHP;
        IOBJS[S].ship.DAMPN = DAMPN;
        return S;
    }
    // The default place is 10 beside the origin, where ship() puts its ships, and matches the
    // touch point 10, 0 that the tests pass to GET_IMPACT.
    int32_t shot(double X = 10, double Y = 0) { return enter_object(MISSLE, X, Y, 180); }
    // The braces set all factors to 0, so a hit with this table costs hull points and neither
    // stuns nor slows.
    static DAMFACTYP structure_only() {
        DAMFACTYP F{};
        F[DAMSTRUCTURE] = 1;
        return F;
    }
    // Walks the object list from IOBJHEAD along PRED and counts the effects attached to PARENT.
    // The model is recognised by its first image, and MODEL NONE accepts any effect that has an
    // image.
    static int32_t count_effects(int32_t MODEL, int32_t PARENT) {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == EFFECT && IOBJS[i].FIRSTIMAGE != NONE && IOBJS[i].ATTACHOBJ == PARENT &&
                (MODEL == NONE || IOBJS[i].FIRSTIMAGE == EFFECTARRAY[MODEL].FIRSTIMAGE))
                n++;
        return n;
    }
    // Counts the whole chain of damage effects hanging on the ship, including those already fading
    // out. After a repair the fading ones have to be left out, as the repair test does in its own
    // loop.
    static int32_t smoke_stages(int32_t S) {
        int32_t n = 0;
        for (int32_t e = IOBJS[S].ship.HEADDAMAGE; e != NOLINK; e = IOBJS[e].eff.PREDEFFECT) n++;
        return n;
    }
    // Scrap flies free, so it is told from smoke and sparks by having no ATTACHOBJ. The count
    // covers the whole world and adds up over several hits until a purge.
    static int32_t scrap_pieces() {
        int32_t n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == EFFECT && IOBJS[i].ATTACHOBJ == NONE) n++;
        return n;
    }
    // A played sound records an fx_get and then an fx_play, so counting just the first kind gives
    // one per sound. Clear CALLS before the hit to be counted.
    static int32_t sounds() {
        return static_cast<int32_t>(std::count_if(test_sound.CALLS.begin(), test_sound.CALLS.end(),
                                                  [](const SOUNDCALLTYP& C) { return C.CALL == "fx_get"; }));
    }
};

// Hit points fall by the structure damage; every whole point lost throws a scrap piece (at most
// 10) and every new stage of DAMPN x (1 - OHP / OM) shows a smoke effect.
TEST_F(DamageTest, ShipsLoseHitPointsSmokeAndShedScrap) {
    struct Case {
        const char* name;
        double ohp, ierg, immune;
        double ohp_after;
        int32_t scrap, smoke;
    };
    // Scrap follows the whole numbers passed, not the size of the loss: 10.2 to 6.5 goes from 10
    // to 6 and gives 4 pieces although 3.7 was lost, while 50.5 to 50.1 stays at 50 and gives
    // none. Smoke follows the truncated stage: 100 to 40 reaches 4 x 0.6 = 2.4, so two effects,
    // and 10.2 to 6.5 moves from 3.59 to 3.74, so no new one.
    const std::vector<Case> cases = {
        {"10.2 -> 6.5 loses 4 whole points", 10.2, 3.7, 1, 6.5, 4, 0},
        {"a loss of 25 throws 10 pieces and one stage", 100, 25, 1, 75, 10, 1},
        {"100 -> 40: two stages of four", 100, 60, 1, 40, 10, 2},
        {"half immune", 100, 10, 0.5, 95, 5, 0},
        {"immune: nothing", 100, 10, 0, 100, 0, 0},
        {"below a whole point: no scrap", 50.5, 0.4, 1, 50.1, 0, 0},
    };
    for (const Case& c : cases) {
        // IMMUNE is a factor on the damage and not a protection that grows with its value: 1 lets
        // all of it through, 0.5 turns 10 into 5, and 0 stops it.
        SHIPARRAY[ship_model].IMMUNE[DAMSTRUCTURE] = c.immune;
        const int32_t s = ship(c.ohp);
        const int32_t src = shot();
        test_sound.CALLS.clear();
        GET_IMPACT(s, src, 10, 0, c.ierg, structure_only(), nullptr, BBOTTOM);
        EXPECT_EQ(VALIDATE_WORLD(), "") << c.name;
        EXPECT_NEAR(IOBJS[s].OHP, c.ohp_after, 1e-9) << c.name;
        EXPECT_EQ(scrap_pieces(), c.scrap) << c.name;
        EXPECT_EQ(smoke_stages(s), c.smoke) << c.name;
        EXPECT_EQ(IOBJS[s].STATE & KILL, 0) << c.name;
        // The scrap count covers the whole world, so everything goes before the next case.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
    }
}

TEST_F(DamageTest, StunsSlowingAndDrainByKind) {
    // DAMSTRUCTURE stays 0, which is why both hulls are still at 100 after the hit.
    DAMFACTYP F{};
    F[DAMPILOT] = 1;
    F[DAMELECTRIC] = 2;
    F[DAMMOVE] = 0.5;
    F[DAMENERGY] = 3;
    SHIPARRAY[ship_model].IMMUNE[DAMELECTRIC] = 0.5;
    const int32_t enemy = ship(100), player = ship(100);
    // Being the reference object is what makes this ship the player's. The two ships are otherwise
    // alike, so the difference in CONTROLVAL below comes from this line.
    VIEW.REFOBJ = player;
    for (int32_t s : {enemy, player}) GET_IMPACT(s, shot(), 10, 0, 10, F, nullptr, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    for (int32_t s : {enemy, player}) {
        EXPECT_EQ(IOBJS[s].ship.ELECTRICVAL, 10);  // 2 x 10 x 0.5
        // The value is factor x 10 x immunity, here 0.5 x 10 with nothing held back; WARPVAL is 3
        // x 10 in the same way.
        EXPECT_EQ(IOBJS[s].ship.MOVEVAL, 5);
        EXPECT_EQ(IOBJS[s].WARPVAL, 30);
        EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 100);
    }
    EXPECT_EQ(IOBJS[enemy].ship.CONTROLVAL, 0);  // only the player's pilot is stunned
    EXPECT_EQ(IOBJS[player].ship.CONTROLVAL, 10);
}

// A shock wave hits the player's ship with the absorber a third as hard: 30 -> 10 points.
TEST_F(DamageTest, TheShockAbsorberTakesTwoThirdsOfAShockWave) {
    for (bool absorber : {false, true}) {
        const int32_t p = ship(100);
        VIEW.REFOBJ = p;
        PLAY.ACTIVEDEVICES = absorber ? 32 : 0;
        const int32_t wave = shot();
        // The impact reads the class from its source object, so the shot has to become a shock
        // wave before GET_IMPACT is called.
        IOBJS[wave].mis.CLAS = MSHOCK;
        GET_IMPACT(p, wave, 10, 0, 30, structure_only(), nullptr, 0);
        EXPECT_NEAR(IOBJS[p].OHP, absorber ? 90 : 70, 1e-9) << absorber;
        EXPECT_EQ(PLAY.PLAYERDMGACCU, 10) << absorber;  // 10 or 30 points lost: the display holds 10 at most
    }
}

// Death at 0 hit points with the kill counted by side; a protected ship never dies.
TEST_F(DamageTest, ShipsDieAtZeroAndTheKillIsCounted) {
    struct Case {
        const char* name;
        bool protect, by_player, friend_of_player;
        bool dies;
        int32_t foe_kills, friend_kills, exitus1, exitus2;
    };
    // COUNTERKILLFOE and EXITUS[1] rise together when the player's side kills a foe, and EXITUS[2]
    // rises when the shot was not the player's. A friend killed by the player's side appears in
    // COUNTERKILLFRIEND alone, and a ship that does not die is counted nowhere.
    const std::vector<Case> cases = {
        {"killed by an enemy", false, false, false, true, 0, 0, 0, 1},
        {"a foe killed by the player's side", false, true, false, true, 1, 0, 1, 0},
        {"a friend killed by the player's side", false, true, true, true, 0, 1, 0, 0},
        {"protected", true, true, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The counters belong to the mission and the model, not to the ship, so a purge does not
        // clear them and each case has to start them at 0.
        MISSION.RUN.COUNTERS[COUNTERKILLFOE].COUNTERVAL = MISSION.RUN.COUNTERS[COUNTERKILLFRIEND].COUNTERVAL = 0;
        SHIPARRAY[ship_model].EXITUS[1] = SHIPARRAY[ship_model].EXITUS[2] = 0;
        const int32_t player = ship(100);
        VIEW.REFOBJ = player;
        const int32_t s = ship(5);
        // Friend or foe is decided against the side of the reference object: the same value as the
        // player's makes a friend, and 2 makes a foe here.
        IOBJS[s].FRIENDORFOE = c.friend_of_player ? IOBJS[player].FRIENDORFOE : 2;
        IOBJS[s].ship.PROTECT = c.protect;
        const int32_t src = shot();
        IOBJS[src].PLAYERORIGIN = c.by_player;
        GET_IMPACT(s, src, 10, 0, 10, structure_only(), nullptr, 0);
        EXPECT_EQ(VALIDATE_WORLD(), "") << c.name;
        // 5 points less 10 would be -5, but the hull stops at 0. This holds for the protected ship
        // too: it loses its points like the others and is merely not marked KILL.
        EXPECT_DOUBLE_EQ(IOBJS[s].OHP, 0) << c.name;
        EXPECT_EQ((IOBJS[s].STATE & KILL) != 0, c.dies) << c.name;
        EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERKILLFOE].COUNTERVAL, c.foe_kills) << c.name;
        EXPECT_EQ(MISSION.RUN.COUNTERS[COUNTERKILLFRIEND].COUNTERVAL, c.friend_kills) << c.name;
        EXPECT_EQ(SHIPARRAY[ship_model].EXITUS[1], c.exitus1) << c.name;
        EXPECT_EQ(SHIPARRAY[ship_model].EXITUS[2], c.exitus2) << c.name;
        // The player is purged in a second step. The other objects go while VIEW.REFOBJ still
        // names a living ship, and the reference is cleared before the player's own slot is given
        // up.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (i != player) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
        IOBJS[player].STATE |= KILL;
        VIEW.REFOBJ = 0;
        PURGE_IOBJS();
    }
}

// A repair by a share of the hull never lifts it past its full strength, and retires one smoke
// per stage won back; a damage by a share that empties the hull blows the ship up unless it is
// protected, which keeps it in the world at 0.
TEST_F(DamageTest, RepairStopsAtAFullHullAndAProtectedShipSurvivesAnEmptyOne) {
    struct Case {
        const char* name;
        double hp, percent;  // before; the share repaired (> 0) or taken (< 0)
        bool protect;
        double hp_after;
        int32_t smokes_after;  // of 4 stages over 100 hit points
        bool dies;
    };
    // With 4 stages over 100 points, a hull of 30 has trunc(4 x 0.7) = 2 smokes. Repaired to 70 it
    // is at 4 x 0.3 = 1.2, so one stays and one is retired. At 80 the value is 0.8 and there is no
    // smoke to begin with.
    const std::vector<Case> cases = {
        {"a repair within the hull", 30, 40, false, 70, 1, false},
        {"a repair past the hull stops at it", 80, 50, false, 100, 0, false},
        {"a repair of a full hull", 100, 1000, false, 100, 0, false},
        {"damage emptying the hull", 30, -50, false, 0, 4, true},
        {"the same damage to a protected ship", 30, -50, true, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t s = ship(100);
        damage_ship(s, 100 - c.hp);  // the smokes of the hull before
        // The cases mean nothing from a wrong starting hull, so the test stops here if the first
        // damage did not leave exactly hp. PROTECT is set after it, since that damage never
        // empties the hull.
        ASSERT_DOUBLE_EQ(IOBJS[s].OHP, c.hp);
        IOBJS[s].ship.PROTECT = c.protect;
        if (c.percent > 0)
            repair_ship(s, c.percent);
        else
            damage_ship(s, -c.percent);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        EXPECT_DOUBLE_EQ(IOBJS[s].OHP, c.hp_after);
        int32_t lasting = 0;  // the smokes not fading out
        // A retired smoke stays linked while it fades, marked by EFFECTPHASE 2, so the length of
        // the chain alone would be too high after a repair.
        for (int32_t e = IOBJS[s].ship.HEADDAMAGE; in_table(e, MAXIOBJS); e = IOBJS[e].eff.PREDEFFECT)
            lasting += IOBJS[e].eff.EFFECTPHASE != 2;
        EXPECT_EQ(lasting, c.smokes_after);
        EXPECT_EQ((IOBJS[s].STATE & KILL) != 0, c.dies);
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
    }
}

// A free passive loses hit points and ends at 0; a structure's passive shows scrap and loses
// nothing.
TEST_F(DamageTest, PassivesLoseHitPointsUnlessTheyAreInAStructure) {
    const int32_t pm = add_passive_model(box);
    const int32_t free_rock = GET_ASTEROID({.TYPUS = pm});
    const int32_t held = GET_ASTEROID({.TYPUS = pm, .X = 500});
    // The passive has to be allowed in a structure and hold a fresh attach code before
    // ADDTO_STRUCT makes it a structure of its own, with NOLINK for no partner.
    IOBJS[held].pas.STRUCTABLE = true;
    IOBJS[held].ATTACHCODE = PLAY.ATTACHCOUNTER++;
    ADDTO_STRUCT(held, NOLINK);
    // The product is 32.4 and the passive starts with the whole 32, so the 3.5 taken below leaves
    // 28.5.
    const double hp = IOBJS[free_rock].OHP;  // 1600 pixels x 0.009 x 1.5^2 = 32
    ASSERT_DOUBLE_EQ(hp, 32);
    GET_IMPACT(free_rock, shot(), 10, 0, 3.5, structure_only(), nullptr, 0);
    EXPECT_DOUBLE_EQ(IOBJS[free_rock].OHP, 28.5);
    EXPECT_EQ(scrap_pieces(), 4);  // 32 -> 28
    GET_IMPACT(held, shot(510, 0), 510, 0, 3.5, structure_only(), nullptr, 0);
    EXPECT_DOUBLE_EQ(IOBJS[held].OHP, 32);
    // Nothing has been purged since the first hit, so its 4 pieces are still counted: 4 + 3 = 7.
    EXPECT_EQ(scrap_pieces(), 7);  // trunc(3.5) more
    GET_IMPACT(free_rock, shot(), 10, 0, 40, structure_only(), nullptr, 0);
    EXPECT_DOUBLE_EQ(IOBJS[free_rock].OHP, 0);
    EXPECT_NE(IOBJS[free_rock].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A weak touch of two plain bodies does nothing; a mine goes off when something else touches
// it, even weakly, silently; two mines touching only sound.
TEST_F(DamageTest, TouchesShowEffectsAndSetOffMines) {
    const int32_t mine_model = add_ship_model(box, "mine");
    SHIPARRAY[mine_model].MINE = true;
    // The spark is given to the plain ship model and not to the mine model, so the spark expected
    // in the case with one mine is the plain ship's.
    SHIPARRAY[ship_model].IMPACT = spark;
    IMPACTNONMETALSOUND = 5;
    struct Case {
        const char* name;
        bool mine_a, mine_b;
        double ierg;
        bool a_dies, b_dies;
        int32_t sparks, sounds;
    };
    // The strength that counts as a real touch lies between the 0.5 and the 2 used here. A mine
    // against a plain ship ignores that limit, and a mine against a mine makes its sound at 0.5
    // without either going off.
    const std::vector<Case> cases = {
        {"0.5 between plain ships: nothing", false, false, 0.5, false, false, 0, 0},
        {"2 between plain ships: a spark on each, one sound", false, false, 2, false, false, 2, 1},
        {"0.5 against a mine: the mine goes off", true, false, 0.5, true, false, 1, 0},
        {"two mines: neither goes off", true, true, 0.5, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        const int32_t a = ship(100, 100, 4, c.mine_a ? mine_model : ship_model);
        const int32_t b = ship(100, 100, 4, c.mine_b ? mine_model : ship_model);
        test_sound.CALLS.clear();
        GET_COLLISION_IMPACT(a, b, 10, 0, c.ierg);
        EXPECT_EQ(VALIDATE_WORLD(), "") << c.name;
        EXPECT_EQ((IOBJS[a].STATE & KILL) != 0, c.a_dies) << c.name;
        EXPECT_EQ((IOBJS[b].STATE & KILL) != 0, c.b_dies) << c.name;
        EXPECT_EQ(count_effects(spark, a) + count_effects(spark, b), c.sparks) << c.name;
        EXPECT_EQ(sounds(), c.sounds) << c.name;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
    }
}

// The impact effect faces away from the side hit; opposite sides cancel; the metal effect for
// a metal target; an effect with its own sound silences the hit.
TEST_F(DamageTest, TheImpactEffectFacesAwayFromTheSideHit) {
    const int32_t metal = add_effect_model(box), plain = add_effect_model(box);
    const int32_t m = add_missle_model(box);
    MISSLEARRAY[m].IMPACTOVRMETAL = metal;
    MISSLEARRAY[m].IMPACTOVRNOMETAL = plain;
    // The model is filled in first, and no further projectile model is added while this pointer is
    // in use.
    const MISSLEMODELTYP* mp = &MISSLEARRAY[m];
    struct Case {
        uint8_t border;
        int32_t angle;  // -1: no effect
    };
    // The border is a set of sides: 1, 2, 4 and 8 alone give 270, 0, 90 and 180. Two neighbours
    // give the angle between them, so 3 = 1 + 2 gives 315. 1 and 4 are opposite, as are 2 and 8,
    // and cancel: 7 = 1 + 2 + 4 leaves 2 and so 0, while 5, 10 and 15 leave nothing and show no
    // effect.
    const std::vector<Case> cases = {
        {1, 270}, {2, 0},   {3, 315}, {4, 90}, {6, 45}, {8, 180},  {9, 225},  {12, 135},
        {5, -1},  {10, -1}, {15, -1}, {0, -1}, {7, 0},  {13, 180}, {11, 270}, {14, 90},
    };
    const int32_t s = ship(100);
    for (const Case& c : cases) {
        int32_t snd = 0;
        // A new object becomes the head of the list, so an unchanged IOBJHEAD proves that no
        // effect was made.
        const int32_t before = IOBJHEAD;
        // The 33 selects the effect for targets that are not metal; the calls with 0 after the
        // loop select the metal one.
        GET_MISIMPACT(s, 33, 5, 0, mp, c.border, snd);
        if (c.angle < 0) {
            EXPECT_EQ(IOBJHEAD, before) << int(c.border);
            continue;
        }
        ASSERT_NE(IOBJHEAD, before) << int(c.border);
        EXPECT_DOUBLE_EQ(IOBJS[IOBJHEAD].ANGLE, c.angle) << int(c.border);
        EXPECT_EQ(IOBJS[IOBJHEAD].FIRSTIMAGE, EFFECTARRAY[plain].FIRSTIMAGE) << int(c.border);
        EXPECT_EQ(snd, 0) << int(c.border);
    }
    // The sound number goes in and out by reference. An effect without a sound leaves it at 1, and
    // once the effect has a sound of its own it comes back as -1, so the caller plays none for the
    // hit.
    int32_t snd = 1;
    GET_MISIMPACT(s, 0, 5, 0, mp, 2, snd);
    EXPECT_EQ(IOBJS[IOBJHEAD].FIRSTIMAGE, EFFECTARRAY[metal].FIRSTIMAGE);
    EXPECT_EQ(snd, 1);
    EFFECTARRAY[metal].SOUND = 3;
    GET_MISIMPACT(s, 0, 5, 0, mp, 2, snd);
    EXPECT_EQ(snd, -1);
    GET_MISIMPACT(s, 0, 5, 0, nullptr, 2, snd);  // no projectile model: nothing
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// An enemy's loot, drawn with the seeded general generator and logged.
struct LootTest : DamageTest {
    // Holds the log file that log() reads back. TearDown resets the log before this member is
    // destroyed.
    TempDir dir;
    int32_t item_passive = NONE, flotsam = NONE;
    void SetUp() override {
        DamageTest::SetUp();
        LOGCREATE(dir.path, "log.txt");
        item_passive = add_passive_model(box, "ps_item_crate");
        flotsam = add_passive_model(box, "ps_item_flotsam");
        // The name list runs parallel to PASSIVEARRAY, with a name at the index of its model. It
        // is sized after both models are added, so their numbers fit, and N has to agree with its
        // length.
        PASSIVENAMELIST.LIST.assign(PASSIVEARRAY.size(), "");
        PASSIVENAMELIST.LIST[static_cast<size_t>(item_passive)] = "ps_item_crate";
        PASSIVENAMELIST.LIST[static_cast<size_t>(flotsam)] = "ps_item_flotsam";
        PASSIVENAMELIST.N = static_cast<int32_t>(PASSIVENAMELIST.LIST.size());
        ITEMN = 4;
        for (int32_t i = 0; i < ITEMN; i++) ITEMS[i] = ITEMTYP{};
        // Three items share one passive, so the carrier's model does not tell which item was
        // dropped; the tests compare ITEMINDEX for that.
        ITEMS[0].PASSIVEDEF = item_passive;
        ITEMS[1].PASSIVEDEF = item_passive;
        ITEMS[2].PASSIVEDEF = item_passive;
        ITEMS[3].PASSIVEDEF = NONE;  // an item nothing shows in space
        ENEMYN = 1;
        ENEMIES[0] = ENEMYTYP{};
    }
    // Kills an enemy ship with enemy entry 0 and returns what it dropped.
    std::vector<int32_t> kill_enemy(int32_t& CARRIERMODEL) {
        const int32_t s = ship(5);
        // The loot is drawn while the impact kills the ship, so the enemy entry has to be set
        // before the hit.
        IOBJS[s].ship.ENEMYINDEX = 0;
        GET_IMPACT(s, shot(), 10, 0, 10, structure_only(), nullptr, 0);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        EXPECT_NE(IOBJS[s].STATE & KILL, 0);
        CARRIERMODEL = NONE;
        std::vector<int32_t> items;
        // Whatever passive is in the world counts as dropped, so an earlier carrier has to be
        // purged before the next kill. CARRIERMODEL stays NONE when nothing was dropped.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
            if (IOBJS[i].TYP != ASTEROID) continue;
            CARRIERMODEL = IOBJS[i].pas.PASSIVETYPUS;
            for (int32_t it : IOBJS[i].pas.ITEMINDEX)
                if (it != NONE) items.push_back(it);
            EXPECT_TRUE(IOBJS[i].pas.EMPTYMAGAZINE);
            EXPECT_EQ(IOBJS[i].pas.ITEMCOUNTER, WATCH[1].COUNT + 1000);
        }
        return items;
    }
    std::vector<std::string> log() const { return log_texts(dir.path + "/log.txt"); }
};

TEST_F(LootTest, OneItemComesInItsOwnPassive) {
    ENEMIES[0].LOOT[0] = 2;
    ENEMIES[0].LOOTN = 1;
    ENEMIES[0].LOOTNUM = 1;
    ENEMIES[0].LOOTPROB = 100;
    int32_t carrier;
    EXPECT_EQ(kill_enemy(carrier), std::vector<int32_t>{2});
    EXPECT_EQ(carrier, item_passive);
    const std::vector<std::string> L = log();
    ASSERT_EQ(L.size(), 4u);
    // The rest of this line is the number drawn, so just its beginning is compared; rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(L[0].rfind(">>> loot rnd ", 0), 0u);
    EXPECT_EQ(L[1], " loot prob 100");
    EXPECT_EQ(L[2], " loot n 1");
    // The number is the place in the list of candidates, not the item: the item dropped is 2, but
    // it stands at place 0.
    EXPECT_EQ(L[3], " loot nr 0");
}

TEST_F(LootTest, SeveralItemsAreDrawnWithoutRepetitionIntoFlotsam) {
    ENEMIES[0].LOOT[0] = 0;
    ENEMIES[0].LOOT[1] = 1;
    ENEMIES[0].LOOT[2] = 2;
    ENEMIES[0].LOOTN = 3;
    ENEMIES[0].LOOTNUM = 2;
    ENEMIES[0].LOOTPROB = 100;
    // The same seed is set again before the second kill. Without it the two draws could differ and
    // the comparison would prove nothing.
    random_seed(7);
    int32_t carrier;
    const std::vector<int32_t> first = kill_enemy(carrier);
    EXPECT_EQ(carrier, flotsam);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    random_seed(7);
    // The first flotsam has to go, or kill_enemy would collect its two items along with the new
    // ones.
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) IOBJS[i].STATE |= KILL;
    PURGE_IOBJS();
    EXPECT_EQ(kill_enemy(carrier), first);  // the same seed, the same loot
    std::vector<std::string> L = log();
    // The log runs on over both kills, and these are lines of the first. The 3 is the number of
    // candidates, not the 2 asked for, and each of the two draws writes its own line.
    EXPECT_EQ(L[2], " loot n 3");
    EXPECT_EQ(L[3].rfind(" loot nr ", 0), 0u);
    EXPECT_EQ(L[4].rfind(" loot nr ", 0), 0u);
}

// More items asked for than there are, unknown names among them, a carrier that does not
// exist, or a failed draw: what can be dropped is, and nothing is read that is not there.
TEST_F(LootTest, WhatCannotBeDroppedIsNot) {
    struct Case {
        const char* name;
        std::vector<int32_t> loot;
        int32_t lootnum, prob;
        std::vector<int32_t> dropped;
    };
    // The list shrinks to what can be shown: {1, NONE} with three asked for leaves one candidate
    // and drops item 1 once. Item 3 exists but has no passive, so it is no candidate, and a
    // probability of 0 drops nothing although item 0 could be shown.
    const std::vector<Case> cases = {
        {"three asked for, one known", {1, NONE}, 3, 100, {1}},
        {"the only item shows in no passive", {3}, 1, 100, {}},
        {"the draw fails", {0}, 1, 0, {}},
        {"no candidates at all", {}, 2, 100, {}},
    };
    for (const Case& c : cases) {
        // The entry is cleared first, since the loop below writes no more places than the case has
        // and the loot of the case before would remain in the others.
        ENEMIES[0] = ENEMYTYP{};
        for (size_t k = 0; k < c.loot.size(); k++) ENEMIES[0].LOOT[k] = c.loot[k];
        ENEMIES[0].LOOTN = static_cast<int32_t>(c.loot.size());
        ENEMIES[0].LOOTNUM = c.lootnum;
        ENEMIES[0].LOOTPROB = c.prob;
        int32_t carrier;
        EXPECT_EQ(kill_enemy(carrier), c.dropped) << c.name;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) IOBJS[i].STATE |= KILL;
        PURGE_IOBJS();
    }
}

}  // namespace
