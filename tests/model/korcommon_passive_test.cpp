// Passive, beam, chain, spawner and sound emitter definitions: every field of a rich file, the
// passive writer's file read back in all its bare forms, the explosion chosen by size, the
// beam's drawing order, and counts over slots that are not filled in turn.
#include "korcommon_kinds_fixture.h"

namespace {

// Expected record for ps_rich.txt, built by hand so that the reader is checked against values that
// did not pass through it. References such as IMAGE, IMPACT and CHILD are positions in name lists,
// so these numbers depend on the order in which the fixtures fill those lists.
PASSIVEMODELTYP rich_passive() {
    PASSIVEMODELTYP m;
    m.NAM[0] = "Rich Rock";
    m.NAM[1] = "Reicher Fels";
    m.TYP = 1, m.METAL = true, m.MINE = false, m.DAMAGEMIS = 1, m.PERMEABLE = true, m.COLLISIONNOSPIN = false;
    m.IMPULSEBREAKING = true, m.HPFACTOR = 2.5, m.IMAGE = 0, m.LEVEL = 35;
    // Unused child slots hold -1, because 0 is a valid position in a list. The two entries set
    // next run downwards (2, then 1), so a reader that sorted or swapped the slots would be
    // noticed.
    for (int32_t& c : m.CHILD) c = -1;
    m.CHILD[0] = 2, m.CHILD[1] = 1;
    m.DAMFIRSTIMG = 1, m.DAMIMGN = 3, m.IMPACT = 1;
    m.EXPLOSIONTXT = "ex_hit";
    m.EXPLOSION = 0;  // 100 pixels: area 2, nearer to 100 than to 400
    m.REPLACEPS = 0, m.DURATION = 45000, m.IMMUNESTRUCTURE = 0.75, m.SPEED = 12, m.MAXANGRATE = 3;
    // In the file EFFECTLOCATION 2 is the word "tree" and an EFFECTDURATION of NOLINK is the word
    // "endless"; LinesWithRulesOfTheirOwn tests both words on their own.
    m.EFFECT = 3, m.EFFECTLOCATION = 2, m.EFFECTWAIT = 500, m.EFFECTWAITSCATTER = 250, m.EFFECTDURATION = NOLINK;
    m.CARRYEXPLOSION = 1;
    return m;
}

// Field f of the beam fixture for ray j: f + (j + 1) / 10, negative for even f.
double beam_real(int32_t F, int32_t J) { return (F + (J + 1) / 10.0) * (F % 2 ? 1 : -1); }

// Expected record for bm_rich.txt. The real values and colours differ from ray to ray and from
// field to field, so a value read into the wrong ray or the wrong field shows up as a difference.
BEAMMODELTYP rich_beam() {
    BEAMMODELTYP m;
    m.EXTENDTYP = 1, m.HITQUIT = true, m.POSTHITSPEEDFACTOR = 0.5, m.VISIBELTYP = 2, m.ANIMATETYP = 1;
    m.FADEFRONT = true, m.STEPSIZE = 6, m.RAYN = 4, m.HIDEMAIN = true;
    // The order follows from the levels 2, 0, 1, 0: rays 1 and 3 share the lowest level and keep
    // their index order, then comes ray 2 with level 1 and last ray 0 with level 2, which gives 1,
    // 3, 2, 0.
    const int32_t effect[RAYMAXN] = {2, 3, 1, 0}, level[RAYMAXN] = {2, 0, 1, 0}, order[RAYMAXN] = {1, 3, 2, 0};
    const bool rel[RAYMAXN] = {false, true, false, true};
    const bool sdf[RAYMAXN] = {1, 0, 0, 1}, sdb[RAYMAXN] = {0, 1, 0, 0}, wdf[RAYMAXN] = {0, 0, 1, 1},
               wdb[RAYMAXN] = {1, 1, 0, 0};
    for (int32_t j = 0; j < RAYMAXN; j++) {
        m.EFFECTTYP[j] = effect[j], m.RAYTYP[j] = j, m.LOCALLEVEL[j] = level[j], m.RAYORDER[j] = order[j];
        m.REL[j] = rel[j];
        // beam_real(1, 0) is 1.1, beam_real(2, 0) is -2.1 and beam_real(2, 3) is -2.4: the whole
        // part tells the field, the tenth tells the ray, and negative numbers are covered as well.
        m.VAL1[j] = beam_real(1, j), m.VAL2[j] = beam_real(2, j), m.VAL3[j] = beam_real(3, j);
        m.SCATTERFRONT[j] = beam_real(4, j), m.SCATTERBACK[j] = beam_real(5, j);
        m.WIDTHFRONT[j] = beam_real(6, j), m.WIDTHBACK[j] = beam_real(7, j);
        m.WIDTHJITTERFRONT[j] = beam_real(8, j), m.WIDTHJITTERBACK[j] = beam_real(9, j);
        m.SCATTERDAMPFRONT[j] = sdf[j], m.SCATTERDAMPBACK[j] = sdb[j];
        m.WIDTHDAMPFRONT[j] = wdf[j], m.WIDTHDAMPBACK[j] = wdb[j];
        // Pointers to the four colour rows of ray j let one formula fill them. The position in
        // this array is the c of that formula, so changing the order changes the expected values.
        float* colours[4] = {m.COLORFRONT[j], m.COLORBACK[j], m.COLORJITTERFRONT[j], m.COLORJITTERBACK[j]};
        // The numerator runs from 1 (j, c and k all 0) to 3 * 16 + 3 * 4 + 3 + 1 = 64, so no two
        // components are equal and the largest is 1. Multiples of 1/64 are exact in a float, so
        // the cast loses nothing.
        for (int32_t c = 0; c < 4; c++)
            for (int32_t k = 0; k < 4; k++) colours[c][k] = static_cast<float>((j * 16 + c * 4 + k + 1) / 64.0);
    }
    return m;
}

// Puts four passives into the tables, with ps_rich at position 3. rich(), the calls of
// WRITE_PASSIVE(3) and the child numbers in rich_passive() rely on that order, so new names belong
// at the end.
struct PassiveDefs : KindTree {
    void SetUp() override {
        KindTree::SetUp();
        set_list(PASSIVENAMELIST, {"ps_wreck", "ps_rock", "ps_shard", "ps_rich"});
        PASSIVEARRAY.assign(4, PASSIVEMODELTYP{});
    }
    PASSIVEMODELTYP& rich() { return PASSIVEARRAY[3]; }
    // C replaces the text behind the named labels before the read; without it the rich file is
    // read as it stands. The result lands in record 3, where the tests inspect or change it.
    bool read_passive(const CHANGES& C = {}) { return read_rich(FID_OPS, "ps_rich.txt", read_passive_def, rich(), C); }
    // Reads from disk what WRITE_PASSIVE(3) left there, so it has to be called after the writer
    // and before the next read_passive().
    std::vector<std::string> written() const { return split_lines(read_file("objectdef/passive/ps_rich.txt")); }
};

using BeamDefs = KindTree;
using ChainDefs = KindTree;
using SpawnerDefs = KindTree;
using EmitterDefs = KindTree;

// Compares whole lines, not prefixes: "Type:" does not match "Type: 1". That is what lets the
// tests tell a line written bare from one with a value.
bool has_line(const std::vector<std::string>& LINES, const std::string& LINE) {
    return std::find(LINES.begin(), LINES.end(), LINE) != LINES.end();
}

}  // namespace

// ---- passives ----

TEST_F(PassiveDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    rich().DISCOVERSTATE = 2;  // game state, not the file's
    ASSERT_TRUE(read_passive());
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    PASSIVEMODELTYP expected = rich_passive();
    // The read has to leave the value set above alone, so the expected record gets it too; a
    // reader that cleared the whole record would fail here.
    expected.DISCOVERSTATE = 2;
    EXPECT_EQ(differing_fields(rich(), expected, 1e-12), std::vector<int32_t>{})
        << offsets_text(differing_fields(rich(), expected, 1e-12));
}

TEST_F(PassiveDefs, TheWriterWritesTheFileItWasReadFromAndItReadsBackTheSame) {
    ASSERT_TRUE(read_passive());
    // A copy is needed, because the record itself is emptied before the file is read a second
    // time.
    const PASSIVEMODELTYP first = rich();
    WRITE_PASSIVE(3);
    EXPECT_FALSE(ISERROR());
    EXPECT_EQ(read_file("objectdef/passive/ps_rich.txt"), fixture_text("ps_rich.txt"));
    // The temporary file must be gone after a successful write, leaving just the finished file in
    // the directory.
    EXPECT_FALSE(file_exists("objectdef/passive/.ps_rich.txt.tmp"));
    // Emptied first, so that a field the reader misses cannot pass by still holding its old value.
    rich() = PASSIVEMODELTYP{};
    ASSERT_TRUE(read_def(FID_OPS, "ps_rich", read_passive_def, rich()));
    // Tolerance 0: the text is identical to the fixture, so the same digits must give exactly the
    // same numbers.
    EXPECT_EQ(differing_fields(rich(), first, 0), std::vector<int32_t>{});
}

TEST_F(PassiveDefs, EveryBareFormReadsBackAsTheValueItStandsFor) {
    // One set of changes to the rich record, the lines the writer must produce for it, and the
    // warnings expected when that file is read again.
    struct Variant {
        void (*change)(PASSIVEMODELTYP&);
        std::vector<std::string> lines;
        std::vector<std::string> warnings;  // on reading back
    };
    // The first variant sets fields to the values that are written as nothing behind the label.
    // The second covers their neighbours, which need text: level 0 is written as "0" while -1 is
    // bare, and Duration 0 is written as "0" while NOLINK is bare.
    const std::vector<Variant> variants = {
        {[](PASSIVEMODELTYP& M) {
             M.NAM[1] = "";
             M.TYP = -1, M.DAMAGEMIS = -1, M.IMAGE = -1, M.LEVEL = -1, M.DAMFIRSTIMG = -1, M.IMPACT = -1;
             M.REPLACEPS = -1, M.DURATION = NOLINK, M.SPEED = 0, M.MAXANGRATE = 0, M.EFFECT = -1;
             M.EFFECTLOCATION = 0, M.EFFECTWAIT = 0, M.EFFECTWAITSCATTER = 0, M.EFFECTDURATION = 0;
             M.CARRYEXPLOSION = -1, M.METAL = false, M.CHILD[0] = -1;
             M.EXPLOSIONTXT = "", M.EXPLOSION = -1;
         },
         {"Name: Rich Rock, ",
          "Type:",
          "Metal:",
          "DamageMissile:",
          "Image:",
          "GraficLevel:",
          "Child1:",
          "DebrisImageFirst:",
          "ImpactEffect:",
          "Explosion:",
          "ChangeToPassive:",
          "Duration:",
          "Speed:",
          "Agility:",
          "Effect:",
          "EffectLocation:",
          "EffectWait:",
          "EffectWaitScatter:",
          "EffectDuration:",
          "CarryExplosion:"},
         {" - ps_rich.txt -> no entry for explosion"}},
        {[](PASSIVEMODELTYP& M) {
             // EFFECTDURATION works the other way round from DURATION: there 0 is the bare form,
             // so a plain number such as 1234 is tested here.
             M.LEVEL = 0, M.DURATION = 0, M.EFFECTLOCATION = 1, M.EFFECTDURATION = 1234, M.SPEED = -2;
             // 0.0004 is written with three decimals as 0.000 and comes back as 0. The difference
             // of 0.0004 is why the comparison below allows 0.0005.
             M.HPFACTOR = 0.0004, M.IMMUNESTRUCTURE = 12;
         },
         {"GraficLevel: 0", "Duration: 0", "EffectLocation: edge", "EffectDuration: 1234", "Speed: -2",
          "HP-Factor: 0.000", "DamageFactorStructure: 12.000"},
         {}},
    };
    for (size_t v = 0; v < variants.size(); v++) {
        SCOPED_TRACE(v);
        // Starts again from the rich file, so that the changes of one variant do not carry over
        // into the next.
        ASSERT_TRUE(read_passive());
        variants[v].change(rich());
        const PASSIVEMODELTYP changed = rich();
        WRITE_PASSIVE(3);
        const std::vector<std::string> lines = written();
        // The number of lines stays the same in both variants: an empty value still keeps its
        // label, and no line is left out.
        ASSERT_EQ(lines.size(), 36u);
        for (const std::string& l : variants[v].lines) EXPECT_TRUE(has_line(lines, l)) << l;
        // The log is removed after writing, so the warnings compared below come from reading back
        // alone.
        std::filesystem::remove(dir.path + "/log.txt");
        rich() = PASSIVEMODELTYP{};
        ASSERT_TRUE(read_def(FID_OPS, "ps_rich", read_passive_def, rich()));
        EXPECT_EQ(warnings(), variants[v].warnings);
        EXPECT_EQ(differing_fields(rich(), changed, 0.0005), std::vector<int32_t>{})
            << offsets_text(differing_fields(rich(), changed, 0.0005));
    }

    // A location the file cannot name is written bare and comes back as the default.
    ASSERT_TRUE(read_passive());
    // 7 is none of the locations that have a word. The record is not emptied before the second
    // read, so the 0 found at the end must have been stored by the reader over this 7.
    rich().EFFECTLOCATION = 7;
    WRITE_PASSIVE(3);
    EXPECT_TRUE(has_line(written(), "EffectLocation:"));
    ASSERT_TRUE(read_def(FID_OPS, "ps_rich", read_passive_def, rich()));
    EXPECT_EQ(rich().EFFECTLOCATION, 0);
}

TEST_F(PassiveDefs, LinesWithRulesOfTheirOwn) {
    // One replaced line of the rich file and the value it must give; the pointer to member lets
    // fields of the same type share one table.
    struct Row {
        const char* label;
        const char* text;
        int32_t PASSIVEMODELTYP::*field;
        int32_t value;
    };
    // An empty text and an unreadable one can differ: Duration gives NOLINK for "" but 0 for
    // "soon", and GraficLevel gives -1 for "" but 0 for "top". Words are case-sensitive, so
    // "Endless" and "Edge" fall back to 0.
    const std::vector<Row> rows = {
        {"Duration", "", &PASSIVEMODELTYP::DURATION, NOLINK},
        {"Duration", "soon", &PASSIVEMODELTYP::DURATION, 0},
        {"Duration", "-5", &PASSIVEMODELTYP::DURATION, -5},
        {"GraficLevel", "", &PASSIVEMODELTYP::LEVEL, -1},
        {"GraficLevel", "top", &PASSIVEMODELTYP::LEVEL, 0},
        {"Speed", "", &PASSIVEMODELTYP::SPEED, 0},
        {"EffectWait", "", &PASSIVEMODELTYP::EFFECTWAIT, 0},
        {"EffectDuration", "", &PASSIVEMODELTYP::EFFECTDURATION, 0},
        {"EffectDuration", "endless", &PASSIVEMODELTYP::EFFECTDURATION, NOLINK},
        {"EffectDuration", "Endless", &PASSIVEMODELTYP::EFFECTDURATION, 0},
        {"EffectDuration", "77", &PASSIVEMODELTYP::EFFECTDURATION, 77},
        {"EffectLocation", "edge", &PASSIVEMODELTYP::EFFECTLOCATION, 1},
        {"EffectLocation", "tree", &PASSIVEMODELTYP::EFFECTLOCATION, 2},
        {"EffectLocation", "Edge", &PASSIVEMODELTYP::EFFECTLOCATION, 0},
        {"EffectLocation", "outline", &PASSIVEMODELTYP::EFFECTLOCATION, 0},
        // The explosion carried along is named exactly.
        {"CarryExplosion", "ex_hit_s", &PASSIVEMODELTYP::CARRYEXPLOSION, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + ": " + r.text);
        ASSERT_TRUE(read_passive({{r.label, r.text}}));
        EXPECT_EQ(rich().*r.field, r.value);
    }
    // The log is not removed between the rows, so this one check covers all of them: odd numbers
    // and unknown words in these lines pass without a warning.
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());

    // Three faults in one read. The unknown type gives -1 silently, while the two unknown names
    // are logged.
    ASSERT_TRUE(read_passive({{"Type", "granite"}, {"CarryExplosion", "ex_hit"}, {"Child10", "ps_none"}}));
    EXPECT_EQ(rich().TYP, -1);
    // "ex_hit" is good enough for the Explosion line, where it picks among names that begin with
    // it, but CarryExplosion needs the full name and so finds nothing.
    EXPECT_EQ(rich().CARRYEXPLOSION, -1);
    EXPECT_EQ(rich().CHILD[9], -1);
    // The warning for the child comes before the one for the explosion, although the changes above
    // are listed the other way round.
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{" - ps_rich.txt - >granite< not found", " - ps_rich.txt - >ps_none< not found",
                                        " - ps_rich.txt - >ex_hit< not found"}));
}

TEST_F(PassiveDefs, TheExplosionIsChosenBySize) {
    // A passive's area is its sprite's PN x 0.009 x 1.5 x 1.5: it has no scale of its own.
    set_list(EXPLOSIONNAMELIST, {"ex_small", "ex_hit_a", "ex_other", "ex_hit_b"});
    EXPLOSIONARRAY.assign(4, EXPLOSIONMODELTYP{});
    EXPLOSIONARRAY[1].REFAREA = 100;
    EXPLOSIONARRAY[3].REFAREA = 400;
    // These two have exactly the area of the 12840 pixel rows, yet must not be taken for "ex_hit":
    // the text narrows the candidates first, and size decides just among those left.
    EXPLOSIONARRAY[0].REFAREA = EXPLOSIONARRAY[2].REFAREA = 260;
    struct Row {
        int32_t pn;
        const char *image, *text;
        int32_t explosion;
        std::vector<std::string> warnings;
    };
    // 12840 x 0.02025 is 260.01 and 12346 x 0.02025 is 250.0065. Unrounded, the second would lie a
    // little nearer to 400 than to 100, so the tie expected in that row rests on the area being a
    // whole number, 250.
    const std::vector<Row> rows = {
        {12840, "im_hull", "ex_hit", 3, {}},  // area 260: 140 from the later, 160 from the earlier
        {12346, "im_hull", "ex_hit", 1, {}},  // area 250: 150 from both, the earlier stays
        {12840, "", "ex_hit", 1, {}},         // no image: area 0
        {12840, "im_hull", "ex_other", 2, {}},
        {12840,
         "im_hull",
         "ex_none",
         -1,
         {" - ps_rich.txt - >ex_none< not found", " - ps_rich.txt -> no entry for explosion"}},
        {12840, "im_hull", "", -1, {" - ps_rich.txt -> no entry for explosion"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.pn) + " " + r.image + " " + r.text);
        std::filesystem::remove(dir.path + "/log.txt");
        // Has to be set before the read, because the explosion is chosen while the file is being
        // read. Sprite 0 is the one the rich file uses.
        SPRITELIST[0].PN = r.pn;
        // CarryExplosion is emptied because the list of explosions was replaced above; a name
        // missing from the new list would add a warning to those compared below.
        ASSERT_TRUE(read_passive({{"Image", r.image}, {"Explosion", r.text}, {"CarryExplosion", ""}}));
        EXPECT_EQ(rich().EXPLOSION, r.explosion);
        // The text is kept as written even when no explosion was found, so that it is not lost
        // when the file is written again.
        EXPECT_EQ(rich().EXPLOSIONTXT, r.text);
        EXPECT_EQ(warnings(), r.warnings);
    }
}

TEST_F(PassiveDefs, AWriterThatCannotWrite) {
    ASSERT_TRUE(read_passive());
    // Without its directory the file cannot be created, which ends in an error of its own and not
    // in a silent return.
    std::filesystem::remove_all("objectdef/passive");
    EXPECT_THROW(WRITE_PASSIVE(3), HalvornError);
    EXPECT_EQ(error_message(), "file ps_rich.txt 3");
    reset_myerror();
    // With four records 4 is the first position past the end, and -1 below is the first before the
    // start. The directory is still missing, yet the message is about the model, so the position
    // is checked before any file is touched.
    EXPECT_THROW(WRITE_PASSIVE(4), HalvornError);
    EXPECT_EQ(error_message(), "passive model 4 is not loaded");
    reset_myerror();
    EXPECT_THROW(WRITE_PASSIVE(-1), HalvornError);
    EXPECT_EQ(error_message(), "passive model -1 is not loaded");
}

// ---- beams ----

TEST_F(BeamDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    BEAMMODELTYP m;
    m.REL[0] = true;  // ray 0 is never relative
    ASSERT_TRUE(read_rich(FID_OBM, "bm_rich.txt", read_beam_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    // The tolerance absorbs the rounding of decimal values such as 2.1, which a double cannot hold
    // exactly.
    EXPECT_EQ(differing_fields(m, rich_beam(), 1e-9), std::vector<int32_t>{})
        << offsets_text(differing_fields(m, rich_beam(), 1e-9));
}

TEST_F(BeamDefs, RaysAreDrawnInTheOrderOfTheirLevels) {
    struct Row {
        std::vector<const char*> levels;
        std::vector<int32_t> order;
    };
    // Lower levels are drawn first and equal levels keep their index order: -5, 100, -5, 7 gives
    // 0, 2, 3, 1. The last row holds both ends of the int32_t range, where comparing by
    // subtraction would overflow and spoil the order.
    const std::vector<Row> rows = {
        {{"2", "0", "1", "0"}, {1, 3, 2, 0}},
        {{"-5", "100", "-5", "7"}, {0, 2, 3, 1}},
        {{"0", "0", "0", "0"}, {0, 1, 2, 3}},
        {{"3", "2", "1", "0"}, {3, 2, 1, 0}},
        {{"2147483647", "-2147483648", "0", "0"}, {1, 2, 3, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.levels));
        CHANGES c;
        for (int32_t j = 0; j < RAYMAXN; j++)
            c.push_back({"LOCALLEVEL" + std::to_string(j + 1), r.levels[static_cast<size_t>(j)]});
        BEAMMODELTYP m;
        ASSERT_TRUE(read_rich(FID_OBM, "bm_rich.txt", read_beam_def, m, c));
        EXPECT_EQ(std::vector<int32_t>(m.RAYORDER, m.RAYORDER + RAYMAXN), r.order);
        // With all four effects present, beam_ray() must return just what RAYORDER holds.
        for (int32_t k = 0; k < RAYMAXN; k++) EXPECT_EQ(beam_ray(m, k), r.order[static_cast<size_t>(k)]);
    }
}

TEST_F(BeamDefs, TheRayCountCountsFoundEffects) {
    struct Row {
        std::vector<const char*> effects;
        int32_t rayn;
        std::vector<int32_t> order;  // RAYORDER, levels 2, 0, 1, 0
        std::vector<int32_t> drawn;  // beam_ray for K = 0..3
        std::vector<std::string> warnings;
    };
    // RAYN is the number of effects found, not the last slot used. In the last row three are
    // found, so rays 0 to 2 with levels 2, 0, 1 are ordered 1, 2, 0; ray 1 has no effect and gives
    // -1, and ray 3 lies outside the count although its effect exists.
    const std::vector<Row> rows = {
        {{"fx_flame", "fx_glow", "", ""}, 2, {1, 0, -1, -1}, {1, 0, -1, -1}, {}},
        {{"", "", "", ""}, 0, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {}},
        // Effects on rays 0 and 2: the count covers rays 0 and 1, and ray 1 has nothing to draw.
        {{"fx_flame", "", "fx_impact", ""},
         2,
         {1, 0, -1, -1},
         {-1, 0, -1, -1},
         {" - bm_rich.txt -> ray 3 follows an empty slot"}},
        {{"fx_flame", "fx_none", "fx_impact", "fx_glow"},
         3,
         {1, 2, 0, -1},
         {-1, 2, 0, -1},
         {" - bm_rich.txt - >fx_none< not found", " - bm_rich.txt -> ray 3 follows an empty slot"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.effects));
        std::filesystem::remove(dir.path + "/log.txt");
        CHANGES c;
        for (int32_t j = 0; j < RAYMAXN; j++)
            c.push_back({"EFFECTTYP" + std::to_string(j + 1), r.effects[static_cast<size_t>(j)]});
        // A new record for each row, so that no count or order is left over from the row before.
        BEAMMODELTYP m;
        ASSERT_TRUE(read_rich(FID_OBM, "bm_rich.txt", read_beam_def, m, c));
        EXPECT_EQ(m.RAYN, r.rayn);
        EXPECT_EQ(std::vector<int32_t>(m.RAYORDER, m.RAYORDER + RAYMAXN), r.order);
        for (int32_t k = 0; k < RAYMAXN; k++) EXPECT_EQ(beam_ray(m, k), r.drawn[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(warnings(), r.warnings);
    }
}

// ---- chains ----

TEST_F(ChainDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    CHAINMODELTYP m;
    ASSERT_TRUE(read_rich(FID_OCH, "ch_rich.txt", read_chain_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    CHAINMODELTYP e;
    e.PASSIVETYP = 1, e.EFFECTTYP = 2, e.SPRINGCONST = 0.4, e.SPRINGLENGTH = 12.5, e.SPRINGN = 8,
    e.SPRINGMODE = SPAIRBAG;
    e.OFFSET = -3, e.CHAINFRICTION = 0.05, e.COLLIDE = true, e.PERMANENT = true, e.CUTSPRINGDUR = 1500,
    e.DURATION = 20000;
    EXPECT_EQ(differing_fields(m, e, 1e-12), std::vector<int32_t>{}) << offsets_text(differing_fields(m, e, 1e-12));

    // m is reused, so it still holds the mode of the previous read: the -1 for "Airbag" must be
    // stored over SPSPRING. The word is matched with its case, unlike a lenient search would do.
    for (const auto& [text, mode] : std::vector<std::pair<const char*, int32_t>>{
             {"rope", SPROPE}, {"spring", SPSPRING}, {"Airbag", -1}, {"", -1}}) {
        ASSERT_TRUE(read_rich(FID_OCH, "ch_rich.txt", read_chain_def, m, {{"SPRINGMODE", text}}));
        EXPECT_EQ(m.SPRINGMODE, mode) << text;
    }
}

// ---- spawners ----

TEST_F(SpawnerDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    SPAWNMODELTYP m;
    ASSERT_TRUE(read_rich(FID_OSP, "sp_rich.txt", read_spawn_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    SPAWNMODELTYP e;
    e.NAM = "Distant Rocks", e.MOVEFAK = 0.2, e.ANGFAK = 0.5, e.MINZ = 20, e.MAXZ = 60, e.SIZE = 1.5, e.LIGHT = 0.6;
    e.MAXN = 30, e.IMAGEN = 3;
    // The images fill slots 0 to 2 with the sprites of the same numbers; the rest must be -1,
    // since 0 would be a real sprite.
    for (int32_t j = 0; j < SPAWNIMAGEMAXN; j++) e.IMAGE[j] = j < 3 ? j : -1;
    EXPECT_EQ(differing_fields(m, e, 1e-12), std::vector<int32_t>{}) << offsets_text(differing_fields(m, e, 1e-12));

    // A name of 300 characters is cut to 255 instead of being refused.
    ASSERT_TRUE(read_rich(FID_OSP, "sp_rich.txt", read_spawn_def, m, {{"NAM", std::string(300, 'n')}}));
    EXPECT_EQ(m.NAM, std::string(255, 'n'));
}

TEST_F(SpawnerDefs, TheImageCountReachesTheLastFoundImage) {
    struct Row {
        std::vector<std::pair<int32_t, const char*>> images;  // slot, sprite; the other slots empty
        int32_t imagen;
        std::vector<std::string> warnings;
    };
    // Here the count is the last found slot plus one, not the number of images found as with
    // beams: slots 0 and 5 give 6. A name that is not found does not raise it, so slots 0 and 1
    // with an unknown second name give 1.
    const std::vector<Row> rows = {
        {{{0, "im_glow"}, {1, "im_spark"}}, 2, {}},
        {{}, 0, {}},
        {{{0, "im_glow"}, {5, "im_spark"}}, 6, {" - sp_rich.txt -> image 6 follows an empty slot"}},
        {{{19, "im_hull"}}, 20, {" - sp_rich.txt -> image 20 follows an empty slot"}},
        {{{0, "im_glow"}, {1, "im_none"}}, 1, {" - sp_rich.txt - >im_none< not found"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.imagen);
        std::filesystem::remove(dir.path + "/log.txt");
        CHANGES c;
        std::vector<int32_t> sprites(SPAWNIMAGEMAXN, -1);
        for (int32_t j = 0; j < SPAWNIMAGEMAXN; j++) {
            const char* name = "";
            for (const auto& [slot, sprite] : r.images)
                if (slot == j) name = sprite;
            // Empty slots are passed on too, as otherwise the images of the rich file would remain
            // in them.
            c.push_back({"IMAGE" + std::to_string(j + 1), name});
            sprites[static_cast<size_t>(j)] = SEARCH_STRINGLIST(SPRITENAMELIST, name);
        }
        SPAWNMODELTYP m;
        ASSERT_TRUE(read_rich(FID_OSP, "sp_rich.txt", read_spawn_def, m, c));
        EXPECT_EQ(m.IMAGEN, r.imagen);
        EXPECT_EQ(std::vector<int32_t>(m.IMAGE, m.IMAGE + SPAWNIMAGEMAXN), sprites);
        EXPECT_EQ(warnings(), r.warnings);
        // Only filled slots below the count give a sprite.
        for (int32_t k = -1; k <= SPAWNIMAGEMAXN; k++)
            EXPECT_EQ(spawn_image(m, k), k >= 0 && k < r.imagen ? sprites[static_cast<size_t>(k)] : -1) << k;
    }
}

// ---- sound emitters ----

TEST_F(EmitterDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    EMITTERMODELTYP m;
    // A stale count: the reader must start from zero, since adding its 3 samples to this 9 would
    // give 12.
    m.SOUNDN = 9;
    ASSERT_TRUE(read_rich(FID_OEM, "em_rich.txt", read_emitter_def, m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    EMITTERMODELTYP e;
    e.SOUNDN = 3;
    for (int32_t& s : e.SOUNDS) s = -1;
    e.SOUNDS[0] = 0, e.SOUNDS[1] = 2, e.SOUNDS[2] = 3;
    e.PLAYTYPE = 2, e.DELAY = 20, e.DELAYSCATTER = 5, e.TEMPOTYPE = 17, e.TEMPORANGE = 0.5, e.TEMPOOFS = 0.75;
    EXPECT_EQ(differing_fields(m, e, 1e-12), std::vector<int32_t>{}) << offsets_text(differing_fields(m, e, 1e-12));
    for (int32_t k = 0; k < 3; k++) EXPECT_EQ(emitter_sample(m, k), e.SOUNDS[k]);
    // Position 3 is the first past the count and must give no sample.
    EXPECT_EQ(emitter_sample(m, 3), -1);
}

TEST_F(EmitterDefs, TheSampleCountCountsFoundSamples) {
    struct Row {
        std::vector<std::pair<int32_t, const char*>> samples;  // slot, name; the other slots empty
        int32_t soundn;
        std::vector<int32_t> played;  // emitter_sample for K = 0 .. soundn - 1
        std::vector<std::string> warnings;
    };
    // emitter_sample() counts samples found, not slots: with names in slots 0 and 5 the count is
    // 2, and position 1 gives the sample from slot 5. A sample named twice counts twice.
    const std::vector<Row> rows = {
        {{{0, "sn_boom.wav"}, {5, "sn_hiss.wav"}}, 2, {2, 3}, {" - em_rich.txt -> sample 6 follows an empty slot"}},
        // Samples only: an emitter is no sample of an emitter.
        {{{0, "sn_wake.wav"}, {1, "em_hum"}}, 1, {1}, {" - em_rich.txt - >em_hum< not found"}},
        {{{0, "sn_wake.wav"}, {1, "sn_wake.wav"}}, 2, {1, 1}, {}},
        {{}, 0, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.soundn);
        std::filesystem::remove(dir.path + "/log.txt");
        CHANGES c;
        for (int32_t j = 0; j < EMITTERSOUNDN; j++) {
            const char* name = "";
            for (const auto& [slot, sample] : r.samples)
                if (slot == j) name = sample;
            c.push_back({"SOUNDS" + std::to_string(j + 1), name});
        }
        EMITTERMODELTYP m;
        ASSERT_TRUE(read_rich(FID_OEM, "em_rich.txt", read_emitter_def, m, c));
        EXPECT_EQ(m.SOUNDN, r.soundn);
        EXPECT_EQ(warnings(), r.warnings);
        std::vector<int32_t> played;
        for (int32_t k = 0; k < m.SOUNDN; k++) played.push_back(emitter_sample(m, k));
        EXPECT_EQ(played, r.played);
        // One past the count and one before the start must both give -1, also for the emitter
        // without any samples.
        EXPECT_EQ(emitter_sample(m, m.SOUNDN), -1);
        EXPECT_EQ(emitter_sample(m, -1), -1);
    }
}

TEST(CountedSlots, CountsBeyondTheTablesGiveNothing) {
    // Records as a packed file may hold them: counts past the tables, orders past the rays.
    BEAMMODELTYP b;
    // 9 is more than the four rays, so beam_ray() cannot rely on the count alone: position 4 is
    // below 9 and must still give -1.
    b.RAYN = 9;
    // 7 and -3 are no rays. They must give -1 rather than be used as an index into EFFECTTYP,
    // while the valid entries 0 and 2 around them still work.
    const int32_t order[RAYMAXN] = {0, 7, -3, 2};
    for (int32_t j = 0; j < RAYMAXN; j++) b.RAYORDER[j] = order[j], b.EFFECTTYP[j] = 5;
    EXPECT_EQ(beam_ray(b, 0), 0);
    EXPECT_EQ(beam_ray(b, 1), -1);
    EXPECT_EQ(beam_ray(b, 2), -1);
    EXPECT_EQ(beam_ray(b, 3), 2);
    EXPECT_EQ(beam_ray(b, 4), -1);
    // A negative count means nothing to draw, even at position 0 where the order is valid.
    b.RAYN = -2;
    EXPECT_EQ(beam_ray(b, 0), -1);

    SPAWNMODELTYP s;
    // The table has 20 slots: 19 is the last that gives an image, while 20 and 49 are below the
    // count but outside the table.
    s.IMAGEN = 50;
    for (int32_t& i : s.IMAGE) i = 4;
    EXPECT_EQ(spawn_image(s, 19), 4);
    EXPECT_EQ(spawn_image(s, 20), -1);
    EXPECT_EQ(spawn_image(s, 49), -1);

    EMITTERMODELTYP e;
    // The same for 10 sample slots: 9 is the last usable position, and 39 passes the count but not
    // the table.
    e.SOUNDN = 40;
    for (int32_t& i : e.SOUNDS) i = 6;
    EXPECT_EQ(emitter_sample(e, 9), 6);
    EXPECT_EQ(emitter_sample(e, 10), -1);
    EXPECT_EQ(emitter_sample(e, 39), -1);
}
