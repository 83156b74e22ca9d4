// Ship definitions: every field of a rich file, the race scaling, the explosion chosen by size,
// warnings and fatal lines, and the writer's file read back.
#include "kordefs_fixture.h"

namespace {

// Expected record for sh_rich.txt after the race's profile has been applied. The factors are
// therefore products: HPFACTOR is 1.5 from the file times 2, and ENGINE is 0.8 times 1.25.
SHIPMODELTYP rich_ship() {
    SHIPMODELTYP m;
    m.NAM[0] = "Rich Raider";
    // The umlaut is the single byte 0xE4. The escape ends by itself before the g, which is no
    // hexadecimal digit.
    m.NAM[1] = "Reicher J\xe4ger";
    m.RACE = 1;
    m.TARGTYP = 4;
    m.SUBTYP = 2;
    m.METAL = true, m.BREAKSTRUCT = true, m.FOVGHOST = true;
    m.HPFACTOR = 3, m.SHIELD = 1, m.ENGINE = 1, m.TURNING = 1.25 * 0.8;
    // These are scaled as well: the file holds 4.000 for the entry at index 6, and the profile
    // turns it into 1.
    const double special[SPECIALN] = {1, 4, 1.5, 2, 0, 1.5, 1}, immune[DAMAGEN] = {1, 0.5, 4, 0, 0.625, 0.75, 6};
    for (int32_t j = 0; j < SPECIALN; j++) m.SPECIAL[j] = special[j];
    for (int32_t j = 0; j < DAMAGEN; j++) m.IMMUNE[j] = immune[j];
    m.SHIELDTYP = 0, m.FIRSTIMAGE = 0, m.IMAGEN = 4, m.IMAGERATE = 0.25, m.IMAGECYCLE = NOLINK, m.KLON = 0;
    // Bits 31, 2 and 0. The file writes the mask as 32 binary digits, so the top bit must survive
    // as an unsigned value.
    m.LEVEL = 40, m.SFAKTOR = 1.2, m.SFAKTORFILE = 1.2, m.FIELDMISSLE = 0, m.FIELDMASK = 0x80000005u;
    m.BEHAV = AVOID | SHAKEOFF | HUNT | IRAM | GRAV;
    m.FOLLOWDURATION = 3000, m.DISTVMAX = 900, m.DISTV0 = 120, m.DISTFLANKON = 400, m.DISTFLANKOFF = -50;
    m.FLANKSPEED = 0.75;
    // 3000000000 does not fit into an int32_t, and all bits set is written as -1; both must come
    // back unchanged.
    const uint32_t presets[TARGTYPN] = {142, 0, 142, 3000000000u, 0xFFFFFFFFu, 7, 0,  0,  1,  2,
                                        3,   4, 5,   6,           8,           9, 10, 11, 12, 13};
    for (int32_t k = 0; k < TARGTYPN; k++) m.TARGPRESET[k] = presets[k];
    for (int32_t& g : m.GUNS) g = -1;
    for (int32_t& a : m.GUNANG) a = -1;
    m.GUNS[0] = 0, m.GUNLEVEL[0] = 45, m.GUNANG[0] = 0;
    m.GUNS[1] = 1, m.GUNLEVEL[1] = 46, m.GUNANG[1] = 7;
    // Mount 2 stays empty between used ones: mounts keep their own positions and are not moved
    // together.
    m.GUNS[3] = 0, m.GUNLEVEL[3] = 44, m.GUNANG[3] = 4;
    for (int32_t j = 0; j < ROCKETMOUNTMAXN; j++) m.MISSLES[j] = m.MISANG[j] = m.MISDROPANG[j] = -1;
    m.MISSLES[0] = 0, m.MISANG[0] = 2, m.MISDROPANG[0] = 3, m.MISDROPSPEED[0] = 5;
    m.MISSLES[1] = 0, m.MISANG[1] = 6, m.MISDROPANG[1] = 5, m.MISDROPSPEED[1] = 6;
    m.CHILD = 0, m.DAMFIRSTIMG = 1, m.DAMIMGN = 3, m.IMPACT = 1;
    m.EXPLOSIONTXT = "ex_hit";
    m.EXPLOSION = 0;  // area 3: nearer to 100 than to 400
    m.DAMPSA = 0, m.DAMPSB = 1;
    for (int32_t j = 0; j < JETMAXN; j++) m.JETS[j] = m.JETTYP[j] = m.JETANG[j] = -1;
    m.JETS[0] = 2, m.JETTYP[0] = 0, m.JETDIRMASK[0] = 1, m.JETANG[0] = 4;
    m.JETS[1] = 3, m.JETTYP[1] = 1, m.JETDIRMASK[1] = 10, m.JETANG[1] = 0;
    m.FAHEAD = 1.5, m.FBACK = 1, m.FSIDE = 1;
    // The engine sound may be a sample or an emitter; emitters are numbered from EMITTERSOUNDBASE
    // on, so this is the first emitter, while a plain 0 would be the first sample.
    m.JETSOUND = EMITTERSOUNDBASE + 0;
    m.WAKEUPSOUND = 1;
    m.HOVER = true;
    return m;
}

std::vector<std::string> fields_text(const std::vector<int32_t>& OFFSETS) {
    std::vector<std::string> s;
    for (int32_t o : OFFSETS) s.push_back(std::to_string(o));
    return s;
}

using ShipDefs = RichTree;

}  // namespace

TEST_F(ShipDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    // rich_ship() sets neither this field nor EXITUS, so leftovers in the record must not appear
    // as differences after the read.
    SHIPARRAY[1].DISCOVERSTATE = 2;
    SHIPARRAY[1].EXITUS[1] = 9;
    ASSERT_TRUE(read_rich_ship());
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    EXPECT_EQ(differing_fields(SHIPARRAY[1], rich_ship(), 1e-12), std::vector<int32_t>{})
        << "offsets " << testing::PrintToString(fields_text(differing_fields(SHIPARRAY[1], rich_ship(), 1e-12)));
}

TEST_F(ShipDefs, TheWriterWritesTheFileItWasReadFromAndItReadsBackTheSame) {
    ASSERT_TRUE(read_rich_ship());
    const SHIPMODELTYP first = SHIPARRAY[1];
    WRITE_SHIP(1);
    EXPECT_FALSE(ISERROR());
    const std::string written = read_file("objectdef/ship/sh_rich.txt");
    std::string expected;
    // The writer ends its lines with CR LF, the last one included.
    for (const std::string& l : fixture_lines("sh_rich.txt")) expected += l + "\r\n";
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(file_exists("objectdef/ship/.sh_rich.txt.tmp"));

    SHIPARRAY[1] = SHIPMODELTYP{};
    ASSERT_TRUE(read_def(FID_OSH, "sh_rich", read_ship_def, SHIPARRAY[1]));
    // Factors are divided by the profile on writing and multiplied again on reading, which may
    // cost the last digits; hence a small tolerance.
    EXPECT_EQ(differing_fields(SHIPARRAY[1], first, 1e-9), std::vector<int32_t>{});
}

TEST_F(ShipDefs, WrittenLinesOfTheWritersOwnForms) {
    ASSERT_TRUE(read_rich_ship());
    SHIPMODELTYP& m = SHIPARRAY[1];
    m.TARGTYP = -1;
    m.KLON = -1;
    m.IMAGECYCLE = 12;
    m.GUNS[1] = -1;    // an emptied mount: its level and direction go too
    m.GUNANG[3] = -1;  // a used mount without a direction
    m.MISDROPANG[1] = -1;
    // 0x25 is 100101 in binary. Four digits are the least that is written, as "0000" for engine 4
    // shows, not the most.
    m.JETDIRMASK[2] = 0x25;  // a mask beyond four digits keeps its bits
    m.TARGPRESET[0] = 0x80000001u;
    // Written as 2 / 2 = 1.000, since the file holds the factor without the race's share.
    m.SPECIAL[1] = 2;  // profile 2: the profile's own value
    m.JETSOUND = 0;
    m.WAKEUPSOUND = -1;
    WRITE_SHIP(1);
    const std::vector<std::string> lines = split_lines(read_file("objectdef/ship/sh_rich.txt"));
    // Emptied values keep their labels, so the number of lines does not depend on the contents.
    ASSERT_EQ(lines.size(), 199u);
    for (const char* l :
         {"Type:", "KlonOfObject:", "AnimationRepeatNumber: 12", "Weapon2:", "Weapon2Level:", "Weapon2Orientation:",
          "Weapon4: wp_a", "Weapon4Level: 44", "Weapon4Orientation:", "Rocket2DropDirection:", "Rocket2DropSpeed: 6",
          "Engine3DirectionMask: 100101", "Engine4DirectionMask: 0000", "SpecialFactor1: 1.000",
          "EngineSound: sn_engine.wav", "WakeUpSound:", "ForcefieldScatter: 10000000000000000000000000000101",
          "TargetPresets: 2147483649, 0, 142, 3000000000, -1, 7, 0, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, "
          "11, 12, 13, -1, -1, -1, -1, -1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;

    // Every value written reads back, priorities with the top bit set included.
    const SHIPMODELTYP changed = m;
    m = SHIPMODELTYP{};
    ASSERT_TRUE(read_def(FID_OSH, "sh_rich", read_ship_def, m));
    EXPECT_EQ(m.TARGPRESET[0], 0x80000001u);
    EXPECT_EQ(m.JETDIRMASK[2], 0x25);
    EXPECT_EQ(m.GUNS[1], -1);
    EXPECT_EQ(m.GUNLEVEL[1], 0);  // an empty mount's level is not kept
    // The level 46 and direction 7 of the emptied mount were not written. They are put back here
    // so that the comparison covers the remaining fields.
    m.GUNLEVEL[1] = changed.GUNLEVEL[1];
    m.GUNANG[1] = changed.GUNANG[1];
    EXPECT_EQ(differing_fields(m, changed, 1e-9), std::vector<int32_t>{});
}

TEST_F(ShipDefs, RaceScaling) {
    // Profile HPFACTOR 2 and a file value of 1.5 give 3 (the rich file); a profile thrust
    // factor of 0 leaves the ship without that thrust, written back as "1.000".
    RACEARRAY[1].FAHEAD = 0;
    // 0.750 times 0 is 0. The writer cannot divide that by the profile again, so the 0.750 of the
    // file is lost and 1.000 takes its place.
    ASSERT_TRUE(read_rich_ship({{"AheadFactor", "0.750"}}));
    EXPECT_DOUBLE_EQ(SHIPARRAY[1].HPFACTOR, 3.0);
    EXPECT_EQ(SHIPARRAY[1].FAHEAD, 0.0);
    // 1.25 / 1.25 gives the 1.000 expected below.
    SHIPARRAY[1].ENGINE = 1.25;  // the profile's own value
    WRITE_SHIP(1);
    std::vector<std::string> lines = split_lines(read_file("objectdef/ship/sh_rich.txt"));
    for (const char* l : {"HPFactor: 1.500", "AheadFactor: 1.000", "EngineFactor: 1.000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;

    // An unknown race: the factors as the file gives them, a warning, and written unscaled.
    RESETWARNING();
    ASSERT_TRUE(read_rich_ship({{"Race", "zorg"}}));
    EXPECT_EQ(SHIPARRAY[1].RACE, -1);
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    // The log still holds what came before, so just the last entry is compared.
    EXPECT_EQ(warnings().back(), " - sh_rich.txt - race >zorg< not found, factors not scaled");
    EXPECT_DOUBLE_EQ(SHIPARRAY[1].HPFACTOR, 1.5);
    EXPECT_DOUBLE_EQ(SHIPARRAY[1].SPECIAL[6], 4.0);
    EXPECT_DOUBLE_EQ(SHIPARRAY[1].FSIDE, 0.5);
    WRITE_SHIP(1);
    lines = split_lines(read_file("objectdef/ship/sh_rich.txt"));
    for (const char* l : {"Race:", "HPFactor: 1.500", "SpecialFactor6: 4.000", "SideFactor: 0.500"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;

    // No race at all is no warning.
    RESETWARNING();
    ASSERT_TRUE(read_rich_ship({{"Race", ""}}));
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    // The 0.8 of the file as it stands, where the race would have made it 1.
    EXPECT_DOUBLE_EQ(SHIPARRAY[1].ENGINE, 0.8);
}

TEST_F(ShipDefs, TheExplosionIsChosenBySize) {
    // A sprite of PN opaque pixels at size factor 1 has the area PN x 0.009 x 1.5 x 1.5.
    set_list(EXPLOSIONNAMELIST, {"ex_small", "ex_hit_a", "ex_other", "ex_hit_b"});
    EXPLOSIONARRAY.assign(4, EXPLOSIONMODELTYP{});
    EXPLOSIONARRAY[1].REFAREA = 100;
    EXPLOSIONARRAY[3].REFAREA = 400;
    EXPLOSIONARRAY[0].REFAREA = EXPLOSIONARRAY[2].REFAREA = 260;
    struct Row {
        int32_t pn;
        const char* text;
        int32_t explosion;
        std::vector<std::string> warnings;
    };
    // The second row ties because the area counts as a whole number: 12346 x 0.02025 is 250.0065,
    // and 250 lies 150 from both. Names decide before size, so the two explosions of area 260 are
    // not taken for "ex_hit".
    const std::vector<Row> rows = {
        {12840, "ex_hit", 3, {}},  // area 260: 140 from the later, 160 from the earlier
        {12346, "ex_hit", 1, {}},  // area 250: 150 from both, the earlier stays
        {0, "ex_hit", 1, {}},      // no pixels: area 0
        {12840, "ex_other", 2, {}},
        {12840, "ex_none", -1, {" - sh_rich.txt - >ex_none< not found", " - sh_rich.txt -> no entry for explosion"}},
        {12840, "", -1, {" - sh_rich.txt -> no entry for explosion"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.pn) + " " + r.text);
        std::filesystem::remove(dir.path + "/log.txt");
        SPRITELIST[0].PN = r.pn;
        // The rich file has a size factor of 1.2; 1.000 makes the area depend on the pixel count
        // alone.
        ASSERT_TRUE(read_rich_ship({{"SizeFactor", "1.000"}, {"Explosion", r.text}}));
        EXPECT_EQ(SHIPARRAY[1].EXPLOSION, r.explosion);
        EXPECT_EQ(SHIPARRAY[1].EXPLOSIONTXT, r.text);
        EXPECT_EQ(warnings(), r.warnings);
    }
    // A ship without an image has area 0.
    ASSERT_TRUE(read_rich_ship({{"ImageFirst", ""}, {"Explosion", "ex_hit"}}));
    // Sprite 0 still has its 12840 pixels from the last row, which would choose 3. Getting 1 shows
    // that the missing image gives area 0.
    EXPECT_EQ(SHIPARRAY[1].EXPLOSION, 1);
}

TEST_F(ShipDefs, TargetPresets) {
    struct Row {
        const char* line;
        std::vector<uint32_t> first;  // the rest are 0
    };
    // Values keep their positions: an unreadable or empty entry becomes 0 and the 7 stays seventh.
    // -2 wraps to 0xFFFFFFFE, while 4294967296 is beyond 32 bits and gives 0.
    const std::vector<Row> rows = {
        {"1, 2", {1, 2}},
        {"-1, 4294967295, 4294967296, -2, x, , 7", {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFEu, 0, 0, 7}},
        {"", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ASSERT_TRUE(read_rich_ship({{"TargetPresets", r.line}}));
        // Starts from the rich file's presets, so a short line must also clear the entries it does
        // not mention.
        for (int32_t k = 0; k < TARGTYPN; k++)
            EXPECT_EQ(SHIPARRAY[1].TARGPRESET[k], static_cast<size_t>(k) < r.first.size() ? r.first[k] : 0u) << k;
    }
}

TEST_F(ShipDefs, BrokenLines) {
    struct Row {
        const char* label;
        std::string value;
        std::vector<std::string> warnings;
        std::string fatal;
    };
    // Three outcomes: an unknown name warns, an unknown word such as "Destroyer" passes silently,
    // and a bad mask stops the read with its line number. An empty mask is an error too, and 32
    // digits is the longest allowed.
    const std::vector<Row> rows = {
        {"ShieldEffect", "fx_none", {" - sh_rich.txt - >fx_none< not found"}, ""},
        {"Weapon5", "wp_none", {" - sh_rich.txt - >wp_none< not found"}, ""},
        {"Rocket1", "rk_none", {" - sh_rich.txt - >rk_none< not found"}, ""},
        {"KlonOfObject", "SH_BASE", {" - sh_rich.txt - >SH_BASE< not found"}, ""},
        {"WakeUpSound", "em_hum", {" - sh_rich.txt - >em_hum< not found"}, ""},
        {"EngineSound", "sn_none.wav", {" - sh_rich.txt - >sn_none.wav< not found"}, ""},
        {"Type", "Destroyer", {}, ""},
        {"Weapon1Orientation", "north", {}, ""},
        {"Engine2Type", "pulse", {}, ""},
        {"ForcefieldScatter", "", {}, "file sh_rich.txt line 37: mask >< is not binary"},
        {"ForcefieldScatter", "0x5", {}, "file sh_rich.txt line 37: mask >0x5< is not binary"},
        {"ForcefieldScatter",
         std::string(33, '1'),
         {},
         "file sh_rich.txt line 37: mask >" + std::string(33, '1') + "< has more than 32 digits"},
        {"Engine8DirectionMask", "", {}, "file sh_rich.txt line 185: mask >< is not binary"},
        {"Engine4DirectionMask", "0102", {}, "file sh_rich.txt line 181: mask >0102< is not binary"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + ": " + r.value);
        std::filesystem::remove(dir.path + "/log.txt");
        // An empty fatal text marks the rows whose read must succeed.
        if (r.fatal.empty()) {
            ASSERT_TRUE(read_rich_ship({{r.label, r.value}}));
            EXPECT_EQ(warnings(), r.warnings);
        } else {
            EXPECT_THROW(read_rich_ship({{r.label, r.value}}), HalvornError);
            EXPECT_EQ(error_message(), r.fatal);
            reset_myerror();
        }
    }
    // The silent rows are read again for their values: -1 must replace the type 4 and direction 0
    // of the rich file.
    ASSERT_TRUE(read_rich_ship({{"Type", "Destroyer"}, {"Weapon1Orientation", "north"}}));
    EXPECT_EQ(SHIPARRAY[1].TARGTYP, -1);
    EXPECT_EQ(SHIPARRAY[1].GUNANG[0], -1);
}

TEST_F(ShipDefs, AWriterThatCannotWriteKeepsTheOldFile) {
    ASSERT_TRUE(read_rich_ship());
    const std::string old = read_file("objectdef/ship/sh_rich.txt");
    // A changed value, so that the file would differ if the failed write had reached it.
    SHIPARRAY[1].LEVEL = 77;
    // The new text goes to a temporary file that is then renamed over the old one. Failing at that
    // last step must leave the old file whole and remove the temporary one.
    TEXTFILEHOOKS.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    EXPECT_THROW(WRITE_SHIP(1), HalvornError);
    EXPECT_EQ(error_message(), "file sh_rich.txt 5");
    EXPECT_EQ(read_file("objectdef/ship/sh_rich.txt"), old);
    EXPECT_FALSE(file_exists("objectdef/ship/.sh_rich.txt.tmp"));
    // Takes the failing rename out again, so that the next error comes from the missing directory.
    reset_textfile();
    reset_myerror();

    std::filesystem::remove_all("objectdef/ship");
    EXPECT_THROW(WRITE_SHIP(1), HalvornError);
    EXPECT_EQ(error_message(), "file sh_rich.txt 3");
    reset_myerror();

    // The directory is gone, yet the message names the model: the position is checked before any
    // file is opened.
    EXPECT_THROW(WRITE_SHIP(2), HalvornError);
    EXPECT_EQ(error_message(), "ship model 2 is not loaded");
}
