// Rocket and missile definitions: every field of a rich file, the sticky line, the object a
// projectile creates, names and keywords that miss, and the energy checks after each file.
#include "korcommon_kinds_fixture.h"

namespace {

// Checks the reading of rockets and missiles, which share one record type and here one fixture
// text but have a reader each. The record built by hand is compared with what both readers return;
// the other tests replace single lines and look at the fields and the logged warnings. The log is
// removed before a read whose warnings are compared in a loop, since warnings would otherwise pile
// up from row to row. The energy rows show where the two readers part: in how they divide and in
// whether they correct the delay.
MISSLEMODELTYP rich_projectile() {
    MISSLEMODELTYP m;
    m.NAM[0] = "Rich Dart";
    m.NAM[1] = "Reicher Pfeil";
    m.RACE = 1, m.SIZECLASS = 3, m.VALUE = 12, m.MAXSPEED = 55, m.SPEEDSCATTER = 3, m.ACCEL = 4;
    m.SRCIMPULSE = 0.5, m.MAXANGRATE = 7, m.OPTICANGRATE = -2, m.BLOCK = 0.25;
    m.DURATION = 60, m.DURATIONSCATTER = 5, m.STARTTIME = 2, m.FADEINDURATION = 3, m.FADEOUTPOSTDURATION = 4;
    // These values keep the energy checks quiet: 12.5 / 2.5 is exactly 5 and the delay is not 0.
    // Changing one of them can bring a warning into the test that expects none.
    m.ERG = 12.5, m.RATE = 2.5, m.DELAY = 2, m.USAGE = 1.5;
    const double damfac[DAMAGEN] = {1, 0.5, 0, -0.25, 2, 0, 0.75};
    for (int32_t j = 0; j < DAMAGEN; j++) m.DAMFAC[j] = damfac[j];
    m.DAMDIRECT = 1 << DAMSTRUCTURE | 1 << DAMPILOT | 1 << DAMMOVE;  // "Yes" on the electric line is no
    m.FIRSTIMAGE = 1, m.IMAGEN = 3, m.IMAGERATE = 0.5, m.IMAGECYCLE = NOLINK, m.IMAGEHOLD = true;
    m.REWINDIMAGE = 1, m.LEVEL = 52, m.SFAKTOR = 0.8, m.SIZECHANGE = 1.02, m.SIZECHANGERATE = 0.1;
    m.STICKY = true, m.STICKDURATION = 40, m.STICKPARTICLES = true;
    m.ONESHOTBEAMGUNDEF = 1, m.CONTROL = 2, m.CONTROLSTARTTIME = 6;
    m.CHAIN = 1, m.CHAINOFS = 0.75, m.RETRACTFACTOR = 1.25, m.RETRACTSTEP = 8, m.MASS = 2.5;
    m.EXPLOSION = 1, m.PENETRATE = true, m.COLLISIONDIST = 5, m.IMPACTOVRMETAL = 1, m.IMPACTOVRNOMETAL = 3;
    // CREATEOBJ is an index into the passives when CREATEFLAG is false and into the ships when it
    // is true; here it is passive 1, "ps_rock" in the KindTree list.
    m.IMPACTMISSILE = true, m.WARNING = 3, m.CREATEOBJ = 1, m.CREATEFLAG = false, m.REINFORCEMENT = true;
    // Sounds from EMITTERSOUNDBASE upwards are emitters, so this is emitter 0, "em_hum"; smaller
    // values are indices of samples.
    m.SOUND = EMITTERSOUNDBASE + 0, m.PSOURCEA = 1, m.PSOURCEB = 0;
    const float colour[4] = {1.0f, 0.5f, 0.25f, 0.75f};
    for (int32_t k = 0; k < 4; k++) m.COLOR[k] = colour[k];
    m.COLORADD = true;
    return m;
}

// Values the files do not give, which a (re-)read leaves as they are.
void set_derived(MISSLEMODELTYP& M) {
    // The same marks are set on the records before reading and on the expected record, so a reader
    // that reset or computed one of these fields would show up as a difference.
    M.TOTALDURATION = 11, M.RANGE = 22, M.MAXSPEEDREAL = 3.5, M.FIXED = true;
    M.TEMPLATEREGION = 4, M.TEMPLATEINDEX = 5;
}

// Both readers get the same file name and text, written into the folder of their own file entry. A
// difference between the two results therefore comes from the reader, and warnings name
// rk_rich.txt in both cases.
struct ProjectileDefs : KindTree {
    bool read_rocket(MISSLEMODELTYP& M, const CHANGES& C = {}) {
        return read_rich(FID_ORC, "rk_rich.txt", read_rocket_def, M, C);
    }
    bool read_missile(MISSLEMODELTYP& M, const CHANGES& C = {}) {
        return read_rich(FID_OMS, "rk_rich.txt", read_missile_def, M, C);
    }
};

}  // namespace

TEST_F(ProjectileDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    MISSLEMODELTYP rocket, missile;
    set_derived(rocket);
    set_derived(missile);
    ASSERT_TRUE(read_rocket(rocket));
    ASSERT_TRUE(read_missile(missile));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());

    // One expected record serves both comparisons; the rocket has to be compared first, because
    // the size class is then overwritten for the missile.
    MISSLEMODELTYP expected = rich_projectile();
    set_derived(expected);
    EXPECT_EQ(differing_fields(rocket, expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(rocket, expected, 1e-12));
    // A missile has no size class, whatever its line says.
    expected.SIZECLASS = -1;
    EXPECT_EQ(differing_fields(missile, expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(missile, expected, 1e-12));
}

TEST_F(ProjectileDefs, StickyLine) {
    struct Row {
        const char* text;
        bool sticky;
        int32_t duration;
    };
    // Any text at all makes the projectile sticky, even "no"; only an empty line does not. The
    // text is also read as the duration, so words give 0 and "-3" is kept as it is.
    const std::vector<Row> rows = {
        {"yes", true, 0}, {"", false, 0}, {"no", true, 0}, {"Yes", true, 0}, {"25", true, 25}, {"-3", true, -3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        MISSLEMODELTYP m;
        // The 99 shows that the duration is written in each case, also when the line is empty and
        // the projectile is not sticky.
        m.STICKDURATION = 99;
        ASSERT_TRUE(read_rocket(m, {{"STICKY", r.text}}));
        EXPECT_EQ(m.STICKY, r.sticky);
        EXPECT_EQ(m.STICKDURATION, r.duration);
    }
}

TEST_F(ProjectileDefs, CreatedObjectAndRace) {
    // A name that is a ship and a passive alike makes a ship.
    set_list(SHIPNAMELIST, {"sh_base", "sh_rich", "ps_twin"});
    // "ps_twin" is ship 2 but passive 1, so the index in the first row tells which list was
    // searched first.
    set_list(PASSIVENAMELIST, {"ps_wreck", "ps_twin"});
    struct Row {
        const char* text;
        int32_t obj;
        bool ship;
        std::vector<std::string> warnings;
    };
    const std::vector<Row> rows = {
        {"ps_twin", 2, true, {}},
        {"sh_base", 0, true, {}},
        {"ps_wreck", 0, false, {}},
        {"", -1, false, {}},
        {"sh_none", -1, false, {" - rk_rich.txt - >sh_none< not found"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::filesystem::remove(dir.path + "/log.txt");
        MISSLEMODELTYP m;
        ASSERT_TRUE(read_missile(m, {{"CREATEOBJ", r.text}}));
        EXPECT_EQ(m.CREATEOBJ, r.obj);
        EXPECT_EQ(m.CREATEFLAG, r.ship);
        EXPECT_EQ(warnings(), r.warnings);
    }

    // A race that is not listed is the first race, silently.
    for (const auto& [text, race] :
         std::vector<std::pair<const char*, int32_t>>{{"vesk", 1}, {"terran", 0}, {"zorg", 0}, {"", 0}, {"Vesk", 0}}) {
        std::filesystem::remove(dir.path + "/log.txt");
        MISSLEMODELTYP m;
        // The fixture's own object, "ps_rock", is no longer among the passives set above and would
        // log a warning, so the line is replaced by a name that is found.
        ASSERT_TRUE(read_rocket(m, {{"RACE", text}, {"CREATEOBJ", "ps_twin"}}));
        EXPECT_EQ(m.RACE, race) << text;
        EXPECT_TRUE(warnings().empty()) << text;
    }
}

TEST_F(ProjectileDefs, NamesAndKeywordsThatMiss) {
    struct Row {
        const char* label;
        const char* value;
        int32_t MISSLEMODELTYP::*field;
        bool warns;
    };
    // All these misses give -1. Unknown names are logged, while an empty particle source and
    // unknown keywords are not. Names are matched with their case, as "FX_GLOW" shows.
    const std::vector<Row> rows = {
        {"FIRSTIMAGE", "im_none", &MISSLEMODELTYP::FIRSTIMAGE, true},
        {"ONESHOTBEAMGUNDEF", "wp_none", &MISSLEMODELTYP::ONESHOTBEAMGUNDEF, true},
        {"CHAIN", "ch_none", &MISSLEMODELTYP::CHAIN, true},
        // An explosion is named exactly: a part of a name is no name.
        {"EXPLOSION", "ex_hit", &MISSLEMODELTYP::EXPLOSION, true},
        {"IMPACTOVRMETAL", "fx_none", &MISSLEMODELTYP::IMPACTOVRMETAL, true},
        {"IMPACTOVRNOMETAL", "FX_GLOW", &MISSLEMODELTYP::IMPACTOVRNOMETAL, true},
        {"SOUND", "sn_none.wav", &MISSLEMODELTYP::SOUND, true},
        {"PSOURCEA", "pt_none", &MISSLEMODELTYP::PSOURCEA, true},
        {"PSOURCEB", "", &MISSLEMODELTYP::PSOURCEB, false},
        {"SIZECLASS", "XL", &MISSLEMODELTYP::SIZECLASS, false},
        {"CONTROL", "Turn", &MISSLEMODELTYP::CONTROL, false},
        {"WARNING", "homing", &MISSLEMODELTYP::WARNING, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + ": " + r.value);
        std::filesystem::remove(dir.path + "/log.txt");
        MISSLEMODELTYP m;
        ASSERT_TRUE(read_rocket(m, {{r.label, r.value}}));
        // The row carries a pointer to the member its line fills, so one loop can check fields of
        // different lines.
        EXPECT_EQ(m.*r.field, -1);
        EXPECT_EQ(warnings(),
                  r.warns ? std::vector<std::string>{std::string(" - rk_rich.txt - >") + r.value + "< not found"}
                          : std::vector<std::string>{});
    }
}

TEST_F(ProjectileDefs, EnergyChecks) {
    const std::string rest = " - rk_rich.txt -> EnergyTotal / EnergyRate : rest <> 0";
    const std::string delay = " - rk_rich.txt -> EnergyRateDelay = 0 : set to 1";
    struct Row {
        bool rocket;
        const char *erg, *rate, *delay, *explosion;
        std::vector<std::string> warnings;
        int32_t delay_after;
    };
    // The rest warning needs a rate above 0 and a positive quotient with a fraction: 10 / 3 warns,
    // -7 / 2 does not. A rocket with delay 0, no explosion and a quotient above 1 also has its
    // delay set to 1; 3 / 3 is a single shot and stays at 0. A missile's delay is left alone. It
    // rounds both values to thousandths first: 10.0006 becomes 10001, which 2000 does not divide,
    // while 10.0004 becomes 10000, which it does. As doubles, 0.3 / 0.1 falls just below 3, hence
    // the rocket's warning.
    const std::vector<Row> rows = {
        {true, "10", "3", "0", "", {rest, delay}, 1},
        {false, "10", "3", "0", "", {rest}, 0},
        // Thousandths: 300 / 100 is whole for a missile; the rocket divides the doubles.
        {false, "0.3", "0.1", "0", "", {}, 0},
        {true, "0.3", "0.1", "0", "", {rest, delay}, 1},
        {true, "10", "3", "0", "ex_hit_s", {rest}, 0},
        {true, "9", "3", "0", "", {delay}, 1},
        {true, "10", "3", "4", "", {rest}, 4},
        {true, "3", "3", "0", "", {}, 0},
        {true, "2", "3", "0", "", {rest}, 0},
        {true, "-7", "2", "0", "", {}, 0},
        // No rate: nothing to check.
        {true, "10", "0", "0", "", {}, 0},
        {true, "10", "-2", "0", "", {}, 0},
        {true, "10", "", "0", "", {}, 0},
        // A rate below a thousandth is no whole number of thousandths to divide by.
        {false, "10", "0.0004", "0", "", {}, 0},
        {false, "10.0004", "2", "0", "", {}, 0},
        {false, "10.0006", "2", "0", "", {rest}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.rocket ? "rocket " : "missile ") + r.erg + " " + r.rate + " " + r.delay + " " +
                     r.explosion);
        std::filesystem::remove(dir.path + "/log.txt");
        MISSLEMODELTYP m;
        // All four lines are replaced in every row. The fixture's own explosion would otherwise
        // suppress the delay warning.
        const CHANGES c = {{"ERG", r.erg}, {"RATE", r.rate}, {"DELAY", r.delay}, {"EXPLOSION", r.explosion}};
        ASSERT_TRUE(r.rocket ? read_rocket(m, c) : read_missile(m, c));
        EXPECT_EQ(warnings(), r.warnings);
        // The delay is compared as well as the log, because that warning goes with a changed
        // value.
        EXPECT_EQ(m.DELAY, r.delay_after);
    }
}
