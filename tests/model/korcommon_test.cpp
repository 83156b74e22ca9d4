// The value lines of definition files, and the reading of all kinds in their order.
#include "kordefs_fixture.h"

namespace {

// Keeps one definition file open under FID_OSH, together with the reader r that walks through it.
// A test may call open() once per table row, since it closes the file before it; r then goes to
// the def_ functions, which take the value lines one after another.
struct Values : DefTree {
    DEFREADER r;
    // Opens objectdef/ship/v.txt holding LINES.
    void open(const std::vector<std::string>& LINES) {
        TEXT_CLOSE(FID_OSH);
        write_lines("objectdef/ship/v.txt", LINES);
        r = DEFREADER{};
        r.FID = FID_OSH;
        r.FILENAME = "v.txt";
        TEXT_ASSIGN(FID_OSH, r.FILENAME);
        ASSERT_EQ(TEXT_OPENREAD(FID_OSH), 0);
    }
    void TearDown() override {
        TEXT_CLOSE(FID_OSH);
        DefTree::TearDown();
    }
};

}  // namespace

TEST_F(Values, EachKindOfValue) {
    // fx_b stands at 1 and 2, so the expected 1 shows that the first match wins. sn_both.wav is
    // sample 1 but emitter 0, which tells the two lists apart in the sound rows.
    set_list(EFFECTNAMELIST, {"fx_a", "fx_b", "fx_b"});
    set_list(SAMPLEFILES, {"sn_one.wav", "sn_both.wav"});
    set_list(EMITTERNAMELIST, {"sn_both.wav", "em_only"});
    enum Kind { INT, REAL, FLAG, KEYWORD, NAME, SOUND, SAMPLE, COUNT };
    struct Row {
        Kind kind;
        const char* text;
        double value;
        const char* warning;
    };
    // Each row is the text after the label, the value as a double whatever its kind, and the one
    // warning expected. Text that is no number, such as 4x, gives 0 silently, while 1.5 and NaN
    // count as numbers that fit no 32-bit integer and are logged. em_only is emitter 1, so as a
    // sound it becomes EMITTERSOUNDBASE + 1.
    const std::vector<Row> rows = {
        {INT, "42", 42, ""},
        {INT, "-7", -7, ""},
        {INT, "+5", 5, ""},
        {INT, "", 0, ""},
        {INT, "4x", 0, ""},
        // A number that is no 32-bit integer reads as 0 and says so.
        {INT, "1.5", 0, " - v.txt - line 1: 1.5 is no whole number within 32 bits, 0 taken"},
        {INT, "2147483648", 0, " - v.txt - line 1: 2147483648 is no whole number within 32 bits, 0 taken"},
        {INT, "1e308", 0, " - v.txt - line 1: 1e308 is no whole number within 32 bits, 0 taken"},
        {INT, "NaN", 0, " - v.txt - line 1: NaN is no whole number within 32 bits, 0 taken"},
        {INT, "-inf", 0, " - v.txt - line 1: -inf is no whole number within 32 bits, 0 taken"},
        {REAL, "0.5", 0.5, ""},
        {REAL, "-1e3", -1000, ""},
        {REAL, ".25", 0.25, ""},
        {REAL, "", 0, ""},
        {REAL, "1,5", 0, ""},
        {REAL, "x", 0, ""},
        {FLAG, "yes", 1, ""},
        {FLAG, "Yes", 0, ""},
        {FLAG, "no", 0, ""},
        {FLAG, "", 0, ""},
        {KEYWORD, "ne", 7, ""},
        {KEYWORD, "NE", -1, ""},
        {KEYWORD, "-1", -1, ""},
        {KEYWORD, "", -1, ""},
        {NAME, "fx_b", 1, ""},
        {NAME, "", -1, ""},
        {NAME, "fx_c", -1, " - v.txt - >fx_c< not found"},
        {NAME, "FX_A", -1, " - v.txt - >FX_A< not found"},
        {SOUND, "sn_both.wav", 1, ""},  // a sample before an emitter of the same name
        {SOUND, "em_only", EMITTERSOUNDBASE + 1, ""},
        {SOUND, "", -1, ""},
        {SOUND, "sn_none", -1, " - v.txt - >sn_none< not found"},
        {SAMPLE, "sn_one.wav", 0, ""},
        {SAMPLE, "em_only", -1, " - v.txt - >em_only< not found"},
        {COUNT, "endless", NOLINK, ""},
        {COUNT, "Endless", 0, ""},
        {COUNT, "12", 12, ""},
        {COUNT, "", 0, ""},
        {COUNT, "1e308", 0, " - v.txt - line 1: 1e308 is no whole number within 32 bits, 0 taken"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " >" + row.text + "<");
        // warnings() collects from the whole log, so without this a row would also see the
        // warnings of the rows before it.
        std::filesystem::remove(dir.path + "/log.txt");
        open({std::string("Label: ") + row.text});
        double v = 0;
        switch (row.kind) {
            case INT: v = def_int(r); break;
            case REAL: v = def_real(r); break;
            case FLAG: v = def_flag(r); break;
            case KEYWORD: v = def_keyword(r, DIRECTIONNAMELIST); break;
            case NAME: v = def_name(r, EFFECTNAMELIST); break;
            case SOUND: v = def_sound(r); break;
            case SAMPLE: v = def_sample(r); break;
            case COUNT: v = def_count(r); break;
        }
        EXPECT_EQ(v, row.value);
        // An empty warning asks for an empty list, so a row also fails when a value that should
        // pass silently logs something.
        EXPECT_EQ(warnings(), *row.warning ? std::vector<std::string>{row.warning} : std::vector<std::string>{});
    }
}

TEST_F(Values, LabelsAndComments) {
    // Any label or none; a line holding "//" anywhere is not a value line; the value is the text
    // after the first colon, trimmed.
    open({"// heading", "Anything at all: 5", "6", "Weapon1: 7 // a note", "  Spaced:   8   ", "Time: 12:30", "9"});
    // The heading is passed over and 5 is read; 6 needs no label. The whole Weapon1 line drops out
    // because of its note, so the third value is 8 and not 7.
    EXPECT_EQ(def_int(r), 5);
    EXPECT_EQ(def_int(r), 6);
    EXPECT_EQ(def_int(r), 8);
    // def_next steps to the next value line and leaves its text unconverted in r.S. Only the first
    // colon splits, hence 12:30 keeps its own.
    def_next(r);
    EXPECT_EQ(r.S, "12:30");
    EXPECT_EQ(def_int(r), 9);
    // Past the end the last value is read again.
    EXPECT_EQ(def_int(r), 9);
    EXPECT_EQ(def_real(r), 9.0);
}

TEST_F(Values, NamesPairs) {
    // Without a comma the one name fills both entries; with a comma the second entry is what
    // follows it, even when that is empty. A third name is dropped.
    const std::vector<std::tuple<const char*, const char*, const char*>> rows = {
        {"Anna", "Anna", "Anna"},
        {"Anna, Bert", "Anna", "Bert"},
        {"Anna,", "Anna", ""},
        {"Anna,   ", "Anna", ""},
        {"Anna, Bert, Carl", "Anna", "Bert"},
        {" Anna ,  Bert ", "Anna", "Bert"},
        {"", "", ""},
        {", Bert", "", "Bert"},
    };
    for (const auto& [text, first, second] : rows) {
        open({std::string("Name: ") + text});
        std::string nam[LANGNAMEN];
        def_names(r, nam);
        EXPECT_EQ(nam[0], first) << text;
        EXPECT_EQ(nam[1], second) << text;
    }
    open({"Name: " + std::string(300, 'x')});
    std::string nam[LANGNAMEN];
    def_names(r, nam);
    EXPECT_EQ(nam[0].size(), 255u);
}

TEST_F(Values, Masks) {
    // The last digit is bit 0, so 101 gives 4 + 1 = 5, and a 1 followed by 31 zeros gives the top
    // bit alone.
    const std::vector<std::pair<std::string, uint32_t>> good = {{"101", 5u},
                                                                {"0", 0u},
                                                                {std::string(32, '1'), 0xFFFFFFFFu},
                                                                {"1" + std::string(31, '0'), 0x80000000u},
                                                                {"0001", 1u}};
    for (const auto& [text, mask] : good) {
        open({"Scatter: " + text});
        // 7 is no expected mask of the table, so a mask left unwritten would fail.
        uint32_t m = 7;
        EXPECT_TRUE(def_mask(r, m));
        EXPECT_EQ(m, mask) << text;
    }
    open({"Scatter:"});
    uint32_t m = 7;
    // The third argument is the mask for an empty value. Without it the same line is an error, as
    // the first row of the bad table shows.
    EXPECT_TRUE(def_mask(r, m, 1u));
    EXPECT_EQ(m, 1u);

    // The 33 zeros would fit as a value, yet they fail: the limit counts digits.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"", "file v.txt line 1: mask >< is not binary"},
        {"12", "file v.txt line 1: mask >12< is not binary"},
        {"1 0", "file v.txt line 1: mask >1 0< is not binary"},
        {"-1", "file v.txt line 1: mask >-1< is not binary"},
        {std::string(33, '0'), "file v.txt line 1: mask >" + std::string(33, '0') + "< has more than 32 digits"},
    };
    for (const auto& [text, message] : bad) {
        open({"Scatter: " + text});
        EXPECT_THROW(def_mask(r, m), HalvornError) << text;
        EXPECT_EQ(error_message(), message);
        // The error stays recorded after the throw, where error_message() reads it; it is cleared
        // so that the next row starts without it.
        reset_myerror();
    }
    // A default for the empty line does not excuse other text.
    open({"Scatter: 2"});
    EXPECT_THROW(def_mask(r, m, 1u), HalvornError);
    reset_myerror();
}

TEST_F(DefTree, AFileCutShortRepeatsItsLastValue) {
    // A gun file of 7 value lines: every later field is converted from "1".
    set_list(WEAPONNAMELIST, {"wp_short"});
    WEAPONARRAY.assign(1, WEAPONMODELTYP{});
    set_list(MISSLENAMELIST, {"ms_a"});
    write_lines("objectdef/weapon/wp_short.txt",
                {"Name: Short", "Race:", "Size: s", "Type:", "Missile: ms_a", "Mode:", "Salvo: 1"});
    ASSERT_TRUE(read_def(FID_OWP, "wp_short", read_gun_def, WEAPONARRAY[0]));
    const WEAPONMODELTYP& m = WEAPONARRAY[0];
    EXPECT_EQ(m.MISSLETYP, 0);
    EXPECT_EQ(m.SALVO, 1);
    // How the repeated 1 turns out depends on the kind of field: 1 as a whole number, 1.0 as a
    // real, false as a flag because only yes is true, bit 0 as a mask, and -1 as a name that is in
    // no list.
    EXPECT_EQ(m.GUNREP, 1);
    EXPECT_EQ(m.RECOIL, 1.0);
    EXPECT_EQ(m.IMAGECYCLE, 1);
    EXPECT_EQ(m.FIRSTIMAGE, -1);
    EXPECT_FALSE(m.TARGETING);
    EXPECT_EQ(m.TURNTYP, TTURNABLE);
    EXPECT_EQ(m.CALLBACKNR, 1);
    EXPECT_EQ(m.SPREADMASK, 1u);
    EXPECT_EQ(m.PIPEHOR[3], 1);
    EXPECT_EQ(m.PIPEMASK[0], 0);
    EXPECT_EQ(m.SOUND, -1);
    // Each name field warns on its own: 3 sprites, 2 effects, 2 passives, the beam, 2 chains,
    // the particle source and the sound.
    const std::vector<std::string> w = warnings();
    // The exact count also shows that the empty Race, Type and Mode lines log nothing.
    EXPECT_EQ(w.size(), 12u);
    for (const std::string& s : w) EXPECT_EQ(s, " - wp_short.txt - >1< not found");
}

TEST_F(DefTree, ReadingAllKindsInOrder) {
    // One model per kind; files of one line give every field that line's text ("0"), which
    // is a valid mask and an unknown name everywhere.
    const std::vector<std::tuple<const char*, STRINGLIST*, const char*>> kinds = {
        {"ship", &SHIPNAMELIST, "sh_a"},           {"weapon", &WEAPONNAMELIST, "wp_a"},
        {"rocket", &ROCKETNAMELIST, "rk_a"},       {"missile", &MISSLENAMELIST, "ms_a"},
        {"explosion", &EXPLOSIONNAMELIST, "ex_a"}, {"beam", &BEAMNAMELIST, "bm_a"},
        {"chain", &CHAINNAMELIST, "ch_a"},         {"effect", &EFFECTNAMELIST, "fx_a"},
        {"particle", &PARTICLENAMELIST, "pt_a"},   {"passive", &PASSIVENAMELIST, "ps_a"},
        {"spawn", &SPAWNNAMELIST, "sp_a"},         {"emitter", &EMITTERNAMELIST, "em_a"}};
    // Every list gets one name and a file to match, since a listed name without its file ends the
    // reading, as the last part of the test shows.
    for (const auto& [kind, list, name] : kinds) {
        set_list(*list, {name});
        write_lines(std::string("objectdef/") + kind + "/" + name + ".txt", {"0"});
    }
    SHIPARRAY.resize(1), WEAPONARRAY.resize(1), ROCKETARRAY.resize(1), MISSLEARRAY.resize(1), EXPLOSIONARRAY.resize(1);
    BEAMARRAY.resize(1), CHAINARRAY.resize(1), EFFECTARRAY.resize(1), PARTICLEARRAY.resize(1);
    PASSIVEARRAY.resize(1), SPAWNARRAY.resize(1), EMITTERARRAY.resize(1);
    // Game state is cleared by a re-read, mount points are kept.
    SHIPARRAY[0].GUNX[3] = 17;
    SHIPARRAY[0].DISCOVERSTATE = 1;

    READ_OBJECTDEFS();
    EXPECT_FALSE(ISERROR());
    std::vector<std::string> done;
    for (const std::string& l : log())
        if (l.size() > 5 && l.compare(l.size() - 5, 5, " read") == 0) done.push_back(l);
    // The expected order is that of the reading itself; it differs from the order of the kinds
    // table above.
    EXPECT_EQ(done, (std::vector<std::string>{"explosions read", "ships read", "weapons read", "rockets read",
                                              "missiles read", "beams read", "chains read", "effects read",
                                              "particles read", "passives read", "spawners read", "emitters read"}));
    EXPECT_EQ(SHIPARRAY[0].GUNX[3], 17);
    EXPECT_EQ(SHIPARRAY[0].DISCOVERSTATE, 0);
    EXPECT_EQ(SHIPARRAY[0].FIELDMASK, 0u);
    EXPECT_EQ(SHIPARRAY[0].EXPLOSION, -1);

    // A listed file that has gone stops the reading at its kind.
    std::filesystem::remove("objectdef/weapon/wp_a.txt");
    // Without this the "weapons read" of the first run would still be in the log and the last
    // check would fail.
    std::filesystem::remove(dir.path + "/log.txt");
    EXPECT_THROW(READ_OBJECTDEFS(), HalvornError);
    EXPECT_EQ(error_message(), "file wp_a.txt 2");
    const std::vector<std::string> l = log();
    EXPECT_NE(std::find(l.begin(), l.end(), "ships read"), l.end());
    EXPECT_EQ(std::find(l.begin(), l.end(), "weapons read"), l.end());
}
