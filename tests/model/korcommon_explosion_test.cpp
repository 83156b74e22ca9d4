// Explosion, effect and particle source definitions: every field of a rich file, the explosion
// writer's file read back, unused slots, masks, and the particle source's corrected values.
#include "korcommon_kinds_fixture.h"

namespace {

// Expected contents of ex_rich.txt, built by hand so the reader is checked against something other
// than itself. Slots 0, 1 and 3 throw missiles; slot 2 and slots 4 to 9 are unused. MISSPREADN is
// left alone because the reader does not fill it, so a test that compares whole records must set
// it itself. A change to the fixture file has to be repeated here.
EXPLOSIONMODELTYP rich_explosion() {
    EXPLOSIONMODELTYP m;
    m.REFAREA = 250, m.SIZE = -1, m.DURATION = 12;
    const int32_t mistyp[EXPLOSIONSLOTN] = {1, 0, -1, 2, -1, -1, -1, -1, -1, -1};
    const double misn[4] = {1.5, 0.25, 0, 2}, start[4] = {0, 0.1, 0, 0.5}, stop[4] = {0.6, 1, 0, 0.75};
    const int32_t angle[4] = {180, 30, 0, 0};
    // Mask 7 has three bits set. 0x80000001 sets the highest and lowest of the 32 bits, so a
    // reader or writer that dropped a digit at either end would be noticed.
    const uint32_t mask[4] = {1, 7, 1, 0x80000001u};
    // Gives all ten slots the values of an unused one; the next loop then overrides the first
    // four. Slot 2 gets zeros and mask 1 there, which is again the unused state.
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) {
        m.MISTYP[j] = mistyp[j];
        m.MISSOUND[j] = -1;
        m.MISSPREADMASK[j] = 1;  // an unused slot reads its bare scatter line as one fragment
    }
    for (int32_t j = 0; j < 4; j++) {
        m.MISN[j] = misn[j], m.MISSTART[j] = start[j], m.MISSTOP[j] = stop[j];
        m.MISGRAINANG[j] = angle[j], m.MISSPREADMASK[j] = mask[j];
    }
    // Sounds and emitters share one number range: a plain index is a sound file, an index from
    // EMITTERSOUNDBASE up is an emitter. Slot 2 has a sound although it throws nothing, because a
    // slot's sound is kept independently of its missile.
    m.MISSOUND[0] = 2, m.MISSOUND[1] = EMITTERSOUNDBASE + 1, m.MISSOUND[2] = 3;
    m.SHOCKMISSLETYP = 2, m.SHOCKMISSLESTART = 0.25, m.SOUND = 2, m.HUBPASSIVETYP = 0, m.INHERITCREATOR = true;
    return m;
}

// Expected contents of fx_rich.txt. FXSPREADN is not set, since the reader leaves it to be counted
// from the mask; 21 is 10101 in binary, three bits.
EFFECTMODELTYP rich_effect() {
    EFFECTMODELTYP m;
    m.FIRSTIMAGE = 2, m.IMAGEN = 4, m.IMAGERATE = 0.25, m.IMAGECYCLE = 3, m.IMAGEHOLD = true, m.LEVEL = 45;
    m.SFAKTOR = 0.6, m.FXMISSLETYP = 1, m.FXGRAINANG = 20, m.FXSPREADMASK = 21, m.SOUND = 3;
    m.PSOURCEA = 0, m.PSOURCEB = 1;
    const float colour[4] = {0.9f, 0.6f, 0.3f, 0.8f};
    for (int32_t k = 0; k < 4; k++) m.COLOR[k] = colour[k];
    m.COLORADD = true;
    return m;
}

// Expected contents of pt_rich.txt, except STATN and STATMAXN, which the reader must leave as they
// were and the test fills in.
PARTICLEMODELTYP rich_particle() {
    PARTICLEMODELTYP m;
    m.TYP = PECHOCHILD, m.FIRSTIMAGE = 3, m.IMAGEN = 2, m.IMAGERND = true, m.N = 3, m.DELAY = 40, m.DELAYSCATTER = 10;
    m.POSXFACTOR = -0.5, m.POSYFACTOR = 0.25, m.INTERVAL = 0.3, m.XSCATTER = -1, m.YSCATTER = 6, m.DIR = 180;
    m.DIRSCATTER = 15, m.OPTICANGRND = true, m.ANGALPHA = 90, m.ANGBETA = 30, m.ANGCHANGING = 0.95;
    m.ANGJITTERING = 4, m.SHADOWFLAG = true, m.SIZE = 12, m.SIZESCATTER = 3, m.SIZEJITTERING = 0.1;
    m.SIZECHANGING = 1.05, m.SIZECHANGINGRATE = 0.5, m.SPEED = 9, m.SPEEDSCATTER = 2, m.MAXLENGTH = -1;
    m.DURATION = 800, m.STARTCOUNT = 50, m.FADECOUNT = 400, m.UNPARENTTIME = 0.5;
    const float colour[4] = {1, 0.75f, 0.5f, 1}, change[4] = {0, -0.01f, -0.02f, -0.05f};
    const float edge[4] = {0.5f, 0.25f, 0, 0.5f}, edgechange[4] = {0, 0, 0, -0.025f};
    for (int32_t k = 0; k < 4; k++)
        m.COLOR[k] = colour[k], m.COLORCHANGING[k] = change[k], m.COLOREDGE[k] = edge[k],
        m.COLORCHANGINGEDGE[k] = edgechange[k];
    m.COLORADD = true, m.LEVEL = 76;
    return m;
}

// The name list and EXPLOSIONARRAY run in parallel: index 1 is both the record and the name from
// which WRITE_EXPLOSION(1) gets its file. The rich record is not at index 0, so a writer that
// ignored its argument would show up.
struct ExplosionDefs : KindTree {
    void SetUp() override {
        KindTree::SetUp();
        set_list(EXPLOSIONNAMELIST, {"ex_hit_s", "ex_rich"});
        EXPLOSIONARRAY.assign(2, EXPLOSIONMODELTYP{});
    }
    EXPLOSIONMODELTYP& rich() { return EXPLOSIONARRAY[1]; }
    // Reads the rich file into record 1, with C replacing the text behind the given labels;
    // without changes the file is read as it stands.
    bool read_explosion(const CHANGES& C = {}) {
        return read_rich(FID_OEX, "ex_rich.txt", read_explosion_def, rich(), C);
    }
    std::string written() const { return read_file("objectdef/explosion/ex_rich.txt"); }
};

using EffectDefs = KindTree;
using ParticleDefs = KindTree;

}  // namespace

// ---- explosions ----

TEST_F(ExplosionDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    // A value the reader would not produce by itself: if it cleared or counted MISSPREADN, the 5
    // would be gone and the comparison below would fail.
    for (int32_t& n : rich().MISSPREADN) n = 5;  // counted from the masks later, not read
    ASSERT_TRUE(read_explosion());
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    EXPLOSIONMODELTYP expected = rich_explosion();
    for (int32_t& n : expected.MISSPREADN) n = 5;
    // An empty list means that no field differs. On failure the message shows the offsets of the
    // fields that do.
    EXPECT_EQ(differing_fields(rich(), expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(rich(), expected, 1e-12));
}

TEST_F(ExplosionDefs, TheWriterWritesTheFileItWasReadFromAndItReadsBackTheSame) {
    ASSERT_TRUE(read_explosion());
    const EXPLOSIONMODELTYP first = rich();
    WRITE_EXPLOSION(1);
    EXPECT_FALSE(ISERROR());
    EXPECT_EQ(written(), fixture_text("ex_rich.txt"));
    // The temporary file must have been renamed, not copied, or it would be left beside the
    // definition.
    EXPECT_FALSE(file_exists("objectdef/explosion/.ex_rich.txt.tmp"));

    // Clears the record so that the match with the first reading cannot come from values left over
    // in memory. Tolerance 0 is fair here because both readings parse identical text.
    rich() = EXPLOSIONMODELTYP{};
    ASSERT_TRUE(read_def(FID_OEX, "ex_rich", read_explosion_def, rich()));
    EXPECT_EQ(differing_fields(rich(), first, 0), std::vector<int32_t>{});
}

TEST_F(ExplosionDefs, UnusedSlotsAndTheShockWaveWrittenBare) {
    ASSERT_TRUE(read_explosion());
    // A reference into EXPLOSIONARRAY, so the changes below are what WRITE_EXPLOSION(1) writes.
    EXPLOSIONMODELTYP& m = rich();
    // Slot 1 given up: its values go, its sound stays.  A shock wave's start means nothing
    // without a shock wave.  Reals are kept to three decimals.
    m.MISTYP[0] = -1;
    // SHOCKMISSLESTART still holds 0.25 in the record; the writer has to leave it out because the
    // missile is gone.
    m.SHOCKMISSLETYP = -1;
    m.MISN[1] = 0.33349;
    // Slot 3 is in use, so its zero mask must be written as 32 digits. A bare line would read back
    // as mask 1, one fragment instead of none.
    m.MISSPREADMASK[3] = 0;
    m.SOUND = -1;
    m.INHERITCREATOR = false;
    WRITE_EXPLOSION(1);
    const std::vector<std::string> lines = split_lines(written());
    // Unused values keep their labels, so the length does not depend on the contents: seven lines
    // for each of ten slots and eight for the rest make 78.
    ASSERT_EQ(lines.size(), 78u);
    // Whole lines are compared, so "Missile1:" matches only if nothing follows the colon. The
    // order of the lines is not checked here.
    for (const char* l :
         {"Missile1:", "Missile1NumberPerFrame:", "Missile1Start:", "Missile1Stop:", "Missile1Sound: sn_boom.wav",
          "Missile1ScatterAngle:", "Missile1Scatter:", "Missile2NumberPerFrame: 0.333", "Missile3Sound: sn_hiss.wav",
          "Missile2Sound: em_crackle", "Missile4Scatter: 00000000000000000000000000000000",
          "ShockwaveMissile:", "ShockwaveStart:", "Sound:", "InheritCreator:"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;

    // The record is deliberately not cleared first. Slot 0 still holds 1.5 fragments, stop 0.6 and
    // angle 180, so the zeros expected below show that bare lines overwrite old values.
    ASSERT_TRUE(read_def(FID_OEX, "ex_rich", read_explosion_def, m));
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(m.MISTYP[0], -1);
    EXPECT_EQ(m.MISN[0], 0.0);
    EXPECT_EQ(m.MISSTOP[0], 0.0);
    EXPECT_EQ(m.MISGRAINANG[0], 0);
    EXPECT_EQ(m.MISSPREADMASK[0], 1u);
    EXPECT_EQ(m.MISSOUND[0], 2);
    EXPECT_EQ(m.MISN[1], 0.333);
    EXPECT_EQ(m.MISSPREADMASK[3], 0u);
    EXPECT_EQ(m.SHOCKMISSLESTART, 0.0);
    EXPECT_EQ(m.SOUND, -1);
}

// A scatter line is a binary number with its highest digit first: 110 gives 4 + 2 = 6. An empty
// line means 1, while an explicit 0 stays 0.
TEST_F(ExplosionDefs, ScatterLines) {
    struct Row {
        const char* text;
        uint32_t mask;
        std::string fatal;
    };
    const std::vector<Row> rows = {
        {"", 1, ""},  // one fragment per emission
        {"0", 0, ""},
        {"110", 6, ""},
        {"12", 0, "file ex_rich.txt line 65: mask >12< is not binary"},
        {"yes", 0, "file ex_rich.txt line 65: mask >yes< is not binary"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // An empty fatal text marks a row that must be read; otherwise the row must throw with
        // exactly that message.
        if (r.fatal.empty()) {
            ASSERT_TRUE(read_explosion({{"Missile2Scatter", r.text}}));
            EXPECT_EQ(rich().MISSPREADMASK[1], r.mask);
        } else {
            EXPECT_THROW(read_explosion({{"Missile2Scatter", r.text}}), HalvornError);
            EXPECT_EQ(error_message(), r.fatal);
            // Clears the recorded error so that the next row starts without it.
            reset_myerror();
        }
    }
}

// A name that is not found only costs a warning and leaves the reference at -1; a failed write or
// a bad model number throws.
TEST_F(ExplosionDefs, NamesThatMissAndAWriterThatCannotWrite) {
    ASSERT_TRUE(read_explosion({{"Missile1", "ms_none"}, {"Missile2Sound", "sn_none.wav"}, {"HubPassive", "ps_none"}}));
    EXPECT_EQ(warnings(), (std::vector<std::string>{" - ex_rich.txt - >ms_none< not found",
                                                    " - ex_rich.txt - >sn_none.wav< not found",
                                                    " - ex_rich.txt - >ps_none< not found"}));
    EXPECT_EQ(rich().MISTYP[0], -1);
    EXPECT_EQ(rich().MISSOUND[1], -1);
    EXPECT_EQ(rich().HUBPASSIVETYP, -1);

    const std::string old = written();
    // Lets everything up to the rename succeed and fails only that last step, the moment when the
    // old file could be lost.
    TEXTFILEHOOKS.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    EXPECT_THROW(WRITE_EXPLOSION(1), HalvornError);
    EXPECT_EQ(error_message(), "file ex_rich.txt 5");
    // The old definition survives because the new text replaces it only through the rename.
    EXPECT_EQ(written(), old);
    // Both resets are needed before the next call: the hook would go on failing renames, and the
    // recorded error belongs to the previous write.
    reset_textfile();
    reset_myerror();
    // Two models are loaded, so 2 is the first index past the end.
    EXPECT_THROW(WRITE_EXPLOSION(2), HalvornError);
    EXPECT_EQ(error_message(), "explosion model 2 is not loaded");
}

// ---- effects ----

TEST_F(EffectDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    EFFECTMODELTYP m;
    m.FXSPREADN = 3;  // counted later, not read
    ASSERT_TRUE(read_rich(FID_OEF, "fx_rich.txt", read_effect_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    EFFECTMODELTYP expected = rich_effect();
    expected.FXSPREADN = 3;
    EXPECT_EQ(differing_fields(m, expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(m, expected, 1e-12));
}

// Unlike an explosion's scatter line, an empty mask is an error here. A blank between digits is
// refused too, but a plain 0 is a valid mask.
TEST_F(EffectDefs, TheSpreadMaskHasNoDefault) {
    for (const char* text : {"", "2", "1 0"}) {
        SCOPED_TRACE(text);
        EFFECTMODELTYP m;
        EXPECT_THROW(read_rich(FID_OEF, "fx_rich.txt", read_effect_def, m, {{"FXSPREADMASK", text}}), HalvornError);
        EXPECT_EQ(error_message(), std::string("file fx_rich.txt line 10: mask >") + text + "< is not binary");
        reset_myerror();
    }
    EFFECTMODELTYP m;
    ASSERT_TRUE(
        read_rich(FID_OEF, "fx_rich.txt", read_effect_def, m, {{"FXSPREADMASK", "0"}, {"IMAGECYCLE", "endless"}}));
    EXPECT_EQ(m.FXSPREADMASK, 0u);
    EXPECT_EQ(m.IMAGECYCLE, NOLINK);
    // An emitter is a sound as well as a sample.
    ASSERT_TRUE(read_rich(FID_OEF, "fx_rich.txt", read_effect_def, m, {{"SOUND", "em_crackle"}}));
    EXPECT_EQ(m.SOUND, EMITTERSOUNDBASE + 1);
}

// ---- particle sources ----

TEST_F(ParticleDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    PARTICLEMODELTYP m;
    // Arbitrary marks: had the reader reset these two fields, the comparison with the same marks
    // in expected would fail.
    m.STATN = 7, m.STATMAXN = 9;  // the particle pool's, not the file's
    ASSERT_TRUE(read_rich(FID_OPR, "pt_rich.txt", read_particle_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    PARTICLEMODELTYP expected = rich_particle();
    expected.STATN = 7, expected.STATMAXN = 9;
    EXPECT_EQ(differing_fields(m, expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(m, expected, 1e-12));
}

// Each row replaces one line of the rich file and checks one field. Exactly one of the two member
// pointers is set and selects whether value is compared as an integer or as a real.
TEST_F(ParticleDefs, DelayIntervalAndLevel) {
    struct Row {
        const char* label;
        const char* text;
        int32_t PARTICLEMODELTYP::*number;  // the field: an integer one,
        double PARTICLEMODELTYP::*real;     // or a real one
        double value;
    };
    // DELAY turns 0, empty or unreadable text into 1 but lets negative numbers through, whereas
    // INTERVAL raises everything below 0.1 to 0.1. Words are case-sensitive: "top" is level 51,
    // "Top" falls back to 0, and an unknown TYP becomes -1.
    const std::vector<Row> rows = {
        {"DELAY", "0", &PARTICLEMODELTYP::DELAY, nullptr, 1},
        {"DELAY", "", &PARTICLEMODELTYP::DELAY, nullptr, 1},
        {"DELAY", "soon", &PARTICLEMODELTYP::DELAY, nullptr, 1},
        {"DELAY", "5", &PARTICLEMODELTYP::DELAY, nullptr, 5},
        {"DELAY", "-3", &PARTICLEMODELTYP::DELAY, nullptr, -3},
        {"INTERVAL", "0.05", nullptr, &PARTICLEMODELTYP::INTERVAL, 0.1},
        {"INTERVAL", "0.1", nullptr, &PARTICLEMODELTYP::INTERVAL, 0.1},
        {"INTERVAL", "", nullptr, &PARTICLEMODELTYP::INTERVAL, 0.1},
        {"INTERVAL", "-2", nullptr, &PARTICLEMODELTYP::INTERVAL, 0.1},
        {"INTERVAL", "0.25", nullptr, &PARTICLEMODELTYP::INTERVAL, 0.25},
        {"LEVEL", "bottom", &PARTICLEMODELTYP::LEVEL, nullptr, 11},
        {"LEVEL", "top", &PARTICLEMODELTYP::LEVEL, nullptr, 51},
        {"LEVEL", "super", &PARTICLEMODELTYP::LEVEL, nullptr, 76},
        {"LEVEL", "Top", &PARTICLEMODELTYP::LEVEL, nullptr, 0},
        {"LEVEL", "17", &PARTICLEMODELTYP::LEVEL, nullptr, 17},
        {"LEVEL", "-4", &PARTICLEMODELTYP::LEVEL, nullptr, -4},
        {"LEVEL", "", &PARTICLEMODELTYP::LEVEL, nullptr, 0},
        {"TYP", "tracechild", &PARTICLEMODELTYP::TYP, nullptr, PTRACECHILD},
        {"TYP", "Trace", &PARTICLEMODELTYP::TYP, nullptr, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + ": " + r.text);
        // A fresh model for each row, so no value can carry over from the row before.
        PARTICLEMODELTYP m;
        ASSERT_TRUE(read_rich(FID_OPR, "pt_rich.txt", read_particle_def, m, {{r.label, r.text}}));
        if (r.number)
            EXPECT_EQ(m.*r.number, static_cast<int32_t>(r.value));
        else
            EXPECT_EQ(m.*r.real, r.value);
    }
    EXPECT_TRUE(warnings().empty());
}
