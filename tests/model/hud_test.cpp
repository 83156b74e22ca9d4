// The HUD layout, colour and system-object files read from small fixtures in a temporary
// installation, with their malformed forms.
#include "model/hud.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/textfile.h"
#include "model/kormain.h"
#include "support/datadir_fixture.h"

namespace {

// The shared data folder with the HUD's and colours' folders.
struct HudData : DataFolder {
    // The base class goes first because the folder names here are relative: they have to land in
    // the temporary installation it prepares, where the readers later look.
    void SetUp() override {
        DataFolder::SetUp();
        std::filesystem::create_directories("objectdef");
        std::filesystem::create_directories("grafic/hud");
        std::filesystem::create_directories("grafic/color");
    }
    void TearDown() override {
        // The readers fill global tables, so they are emptied before the folder goes; otherwise
        // one test's colours and elements would still be there in the next.
        reset_hud();
        DataFolder::TearDown();
    }
};

// A colour file whose value n (1 .. 142) is (n / 255, 1 - n / 255, 0.5, 1), hexadecimal on even
// lines, with comments between.
std::string numbered_colors(int N) {
    std::vector<std::string> lines = {"// numbered colours"};
    for (int n = 1; n <= N; n++) {
        char buf[80];
        // Both notations carry the same red and green for a given n. Number 2 becomes "c2:
        // 02FD80FF", so red is 2/255 and green 253/255; number 3 is written as the decimals of
        // 3/255 and 252/255, with 17 digits so that no precision is lost in the text.
        if (n % 2 == 0)
            std::snprintf(buf, sizeof buf, "c%d: %02X%02X80FF", n, n, 255 - n);
        else
            std::snprintf(buf, sizeof buf, "c%d: %.17g, %.17g, 0.5, 1", n, n / 255.0, (255 - n) / 255.0);
        lines.push_back(buf);
        // For 142 colours these land after 40, 80 and 120. A reader that counted comment lines as
        // colours would shift everything behind them.
        if (n % 40 == 0) lines.push_back("// more");
    }
    return crlf(lines);
}

// The expected values are narrowed to float first, so that a fraction such as 128/255 is rounded
// like the stored component before gtest compares within a few units in the last place.
void expect_color(const COLORTYP& C, double R, double G, double B, double A) {
    EXPECT_FLOAT_EQ(C.R, static_cast<float>(R));
    EXPECT_FLOAT_EQ(C.G, static_cast<float>(G));
    EXPECT_FLOAT_EQ(C.B, static_cast<float>(B));
    EXPECT_FLOAT_EQ(C.A, static_cast<float>(A));
}

}  // namespace

TEST(ValColor, CommaAndHexadecimalFormsAndWhatAMalformedValueGives) {
    struct Case {
        const char* text;
        double r, g, b, a;
        bool malformed;
    };
    // A comma in the text selects the decimal form and no comma the hexadecimal one. Parts fail
    // one by one: in "FG8000FF" red falls to 0 while green stays 128/255. A missing alpha differs
    // by form: "1, 0.5, 0" gives 0, but "FF8000" gives 1.
    const std::vector<Case> cases = {
        {"1, 0.5, 0, 1", 1, 0.5, 0, 1, false},
        {"0.25,0.5,0.75,0.125", 0.25, 0.5, 0.75, 0.125, false},
        {"FF8000FF", 1, 128 / 255.0, 0, 1, false},
        {"ff8000cc", 1, 128 / 255.0, 0, 204 / 255.0, false},
        {"1, x, 0, 1", 1, 0, 0, 1, true},   // a part that is no number is 0
        {"1, 0.5, 0", 1, 0.5, 0, 0, true},  // so is a missing one
        {"1, 0.5, 0, 1, 7", 1, 0.5, 0, 1, true},
        {"1 ,0.5,0,1", 0, 0.5, 0, 1, true},      // strict: no blank after a number
        {"FF8000", 1, 128 / 255.0, 0, 1, true},  // no alpha pair: opaque
        {"FF80", 1, 128 / 255.0, 0, 1, true},
        {"FG8000FF", 0, 128 / 255.0, 0, 1, true},  // a bad pair is 0, the others stand
        {"FF8000F", 1, 128 / 255.0, 0, 0, true},
        {"FF8000FF00", 1, 128 / 255.0, 0, 1, true},
        {"", 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The flag starts as the opposite of the expected answer, so a call that leaves it
        // untouched fails in good rows as well as bad ones.
        bool malformed = !c.malformed;
        COLORTYP col = valcolor_checked(c.text, malformed);
        expect_color(col, c.r, c.g, c.b, c.a);
        EXPECT_EQ(malformed, c.malformed);
        COLORTYP plain = VALCOLOR(c.text);
        EXPECT_EQ(plain.G, col.G);
    }
}

TEST_F(HudData, ColoursAreReadInTheirFixedOrder) {
    write_file("grafic/color/color.txt", numbered_colors(COLORFILEN));
    READ_COLORS();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    // Red is n/255, so multiplying by 255 and rounding recovers the number of the line a colour
    // was read from: 12/255 comes back as 12 despite the float in between.
    auto n_of = [](const COLORTYP& C) { return static_cast<int>(std::lround(C.R * 255)); };
    struct Place {
        const COLORTYP* color;
        int n;
    };
    // These named samples pin the order of the file. The loop further down would still pass if two
    // entries of COLORFILEORDER changed places, since it asks just for distinct numbers.
    const std::vector<Place> places = {
        {&C_OUTLINE_EDGE, 1},
        {&C_CURSOR, 2},
        {&C_MENU_BG, 3},
        {&C_BUTTON_TXT_FOCUS, 12},
        {&C_HEADLINE, 18},
        {&C_CONTENT_TXT, 25},
        {&C_BAR_NEUTRAL, 35},
        {&C_BAR_DAMAGE, 36},
        {&C_SQUAD_NEUTRAL, 41},
        {&ICOLORS[0], 42},
        {&ICOLORS[6], 48},
        {&C_HUD_WARNING, 49},
        {&C_HUD_WEAPON_ERG_ACTIVE_NONBLOCK, 79},
        {&C_HUD_COMMAND_SUB_HP, 84},
        {&C_RADAR_ASTEROID, 85},
        {&C_RADAR_BELT_OUTER, 93},
        {&C_MARK_NAVPOINT_TOVISIT, 94},
        {&C_MARK_CURSOR, 114},
        {&C_MARK_WEAPON_PILOT_TARGET_NOTINRANGE, 125},
        {&C_EDIT_CURSOR, 126},
        {&C_EDIT_PASSIVE_RANDOM, 140},
        {&C_EDIT_ATTACKDIST, 142},
    };
    for (const Place& p : places) EXPECT_EQ(n_of(*p.color), p.n);
    // Every place has a colour of its own, and both forms read the same values.
    std::vector<bool> seen(COLORFILEN + 1, false);
    for (COLORTYP* c : COLORFILEORDER) {
        int n = n_of(*c);
        // ASSERT instead of EXPECT, because n indexes seen in the next line. Slot 0 stays unused
        // as the numbers start at 1.
        ASSERT_TRUE(n >= 1 && n <= COLORFILEN);
        EXPECT_FALSE(seen[n]) << n;
        seen[n] = true;
        EXPECT_NEAR(c->G, (255 - n) / 255.0, 1e-6);
        // Blue tells the two notations apart: hexadecimal 80 is 128/255, about 0.50196, on even
        // numbers, while odd ones have exactly 0.5. The tolerance of 1e-6 is far below that
        // difference.
        EXPECT_NEAR(c->B, 128 / 255.0 + (n % 2 ? 0.5 - 128 / 255.0 : 0), 1e-6);
        EXPECT_FLOAT_EQ(c->A, 1);
    }
    EXPECT_EQ(log().back(), "colors read");
}

TEST_F(HudData, AShortOrMalformedColourFileIsWarnedAboutNamingTheFile) {
    // Filling every colour beforehand gives the ones past the end of the file a known value, which
    // the alpha check on C_HUD_MSG_TXT relies on.
    for (COLORTYP* c : COLORFILEORDER) *c = C_TRANS;
    // The closing comment is there so that the count in the warning must be 50 and not 51.
    std::string text = numbered_colors(50) + "// a closing comment is no colour\r\n";
    text.replace(text.find("c3: "), 4, "c3: GG");  // "GG0.01..." breaks the third value
    write_file("grafic/color/color.txt", text);
    READ_COLORS();
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    std::vector<std::string> l = log();
    ASSERT_GE(l.size(), 3u);
    // rfind with position 0 tests for a prefix; the rest of the warning quotes the long decimals
    // of the broken line.
    EXPECT_EQ(l[0].rfind("WARNING: file color.txt: colour 3 >GG", 0), 0u) << l[0];
    EXPECT_EQ(l[1], "WARNING: file color.txt ends after 50 of 142 colours");
    EXPECT_EQ(l[2], "colors read");
    EXPECT_FLOAT_EQ(C_HUD_MSG_TXT.A, 0) << "the colours the file does not give keep theirs";
    // Number 35 lies behind the broken third line, so this shows that a malformed colour still
    // uses up its place.
    EXPECT_NEAR(C_BAR_NEUTRAL.R, 35 / 255.0, 1e-6);
}

// SetUp makes the folders but none of the files, so each reader fails on its own file. The
// exception must be HalvornError, and the message is compared in full.
TEST_F(HudData, MissingFilesAreFatalWithTheirNameAndCode) {
    struct Case {
        void (*read)();
        const char* message;
    };
    const Case cases[] = {
        {READ_HUD, "file hud.txt 2"},
        {READ_COLORS, "file color.txt 2"},
        {READ_SYSTEMOBJS, "file systemobjs.txt 2"},
    };
    for (const Case& c : cases) {
        FatalTrap again;
        EXPECT_THROW(c.read(), HalvornError);
        EXPECT_EQ(error_message(), c.message);
    }
}

TEST_F(HudData, HudElementsWithNoneOrTooManyContentRectanglesStayAligned) {
    std::vector<std::string> lines = {"// message line"};
    // One element is a size line, alignment, offsets, a further pair, the count and then the
    // rectangles. N is passed apart from RECTS so that a count can be written that the reader has
    // to correct.
    auto element = [&](int B, int N, const std::vector<std::string>& RECTS) {
        lines.push_back(std::to_string(B) + ", " + std::to_string(B / 2));
        lines.push_back("0, -1");
        lines.push_back("// offsets");
        lines.push_back("5, 10");
        lines.push_back("0, 0");
        lines.push_back(std::to_string(N));
        for (const std::string& r : RECTS) lines.push_back(r);
    };
    element(100, 1, {"0, 0, 99, 49"});
    element(200, 0, {});  // the next element's size follows at once
    // Four rectangles fit, yet the fifth line must still be read past. If it were left, "17, 20"
    // style numbers would be taken for the size of the element after it.
    element(300, 5, {"1, 2, 3, 4", "5, 6, 7, 8", "9, 10, 11, 12", "13, 14, 15, 16", "17, 18, 19, 20"});
    element(400, -2, {});
    element(500, 2, {"0, 0, 10, 10", "// between", "20, 20, 30, 30"});
    element(600, 1, {"x, 1, 2, 3"});  // no number: 0
    element(700, 0, {});
    write_file("grafic/hud/hud.txt", crlf(lines));
    READ_HUD();
    EXPECT_FALSE(ISERROR());
    for (int i = 0; i < HUDELEMENTN; i++) {
        SCOPED_TRACE(i);
        // The sizes rise by 100 per element, so a reader that slips by a single line shows up here
        // at once.
        EXPECT_EQ(HUDDEFELEMENTS[i].B, 100 * (i + 1));
        EXPECT_EQ(HUDDEFELEMENTS[i].H, 50 * (i + 1));
        EXPECT_EQ(HUDDEFELEMENTS[i].ALIGNH, 0);
        EXPECT_EQ(HUDDEFELEMENTS[i].ALIGNV, -1);
        EXPECT_EQ(HUDDEFELEMENTS[i].OFSH, 5);
        EXPECT_EQ(HUDDEFELEMENTS[i].OFSV, 10);
    }
    // One entry per HUD element, like the element() calls above; if HUDELEMENTN grows, both need
    // another. The counts 5 and -2 come out as 4 and 0.
    const int counts[] = {1, 0, 4, 0, 2, 1, 0};
    for (int i = 0; i < HUDELEMENTN; i++) EXPECT_EQ(HUDDEFELEMENTS[i].CONTENTN, counts[i]) << i;
    EXPECT_EQ(HUDDEFELEMENTS[0].CONTENTRECS[0].X2, 99);
    EXPECT_EQ(HUDDEFELEMENTS[0].CONTENTRECS[0].Y2, 49);
    EXPECT_EQ(HUDDEFELEMENTS[2].CONTENTRECS[3].X1, 13);
    EXPECT_EQ(HUDDEFELEMENTS[2].CONTENTRECS[3].Y2, 16);
    EXPECT_EQ(HUDDEFELEMENTS[4].CONTENTRECS[1].X1, 20);
    EXPECT_EQ(HUDDEFELEMENTS[4].CONTENTRECS[1].Y2, 30);
    EXPECT_EQ(HUDDEFELEMENTS[5].CONTENTRECS[0].X1, 0);
    EXPECT_EQ(HUDDEFELEMENTS[5].CONTENTRECS[0].Y1, 1);
    // The two bad counts are warned about; nothing is logged otherwise.
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    // The warnings number elements from 0, so "element 2" is the one of width 300.
    std::vector<std::string> l = log();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "WARNING: file hud.txt: element 2 has 5 content rectangles, 4 are used");
    EXPECT_EQ(l[1], "WARNING: file hud.txt: element 3 has -2 content rectangles, 0 are used");
}

TEST_F(HudData, AHudFileThatEndsEarlyLeavesTheRestZeroAndSaysSo) {
    // The count promises two rectangles but the text stops after the first. The count stays 2 and
    // the second rectangle is zero.
    write_file("grafic/hud/hud.txt", crlf({"100, 50", "1, 1", "0, 0", "0, 0", "2", "0, 0, 10, 10"}));
    // A leftover value in an element the file never reaches: it has to be zeroed by the read
    // itself.
    HUDDEFELEMENTS[3].B = 77;
    READ_HUD();
    EXPECT_FALSE(ISERROR());
    EXPECT_EQ(HUDDEFELEMENTS[0].B, 100);
    EXPECT_EQ(HUDDEFELEMENTS[0].CONTENTN, 2);
    EXPECT_EQ(HUDDEFELEMENTS[0].CONTENTRECS[0].X2, 10);
    EXPECT_EQ(HUDDEFELEMENTS[0].CONTENTRECS[1].X2, 0);
    EXPECT_EQ(HUDDEFELEMENTS[3].B, 0);
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_EQ(log().back(), "WARNING: file hud.txt ends early");
}

TEST_F(HudData, SystemObjectsAreResolvedAndAnUnknownNameIsMinusOneWithoutAWarning) {
    // The name lists are global, so they are copied here and put back at the end. The checks are
    // all EXPECT, which lets a failed one still reach the restoring lines.
    STRINGLIST saved_effects = EFFECTNAMELIST, saved_sprites = SPRITENAMELIST, saved_types = PSTYPDEFNAMELIST;
    EFFECTNAMELIST.LIST = {"ef_spark", "ef_beam", "ef_debris", "ef_field"};
    EFFECTNAMELIST.N = 4;
    SPRITENAMELIST.LIST = {"im_a", "im_contact"};
    SPRITENAMELIST.N = 2;
    PSTYPDEFNAMELIST.LIST = {"rock", "item"};
    PSTYPDEFNAMELIST.N = 2;
    write_file("objectdef/systemobjs.txt",
               crlf({"// roles", "Beam: ef_beam", "Debris: ef_debris", "StructureDamage: ef_gone", "Field: ef_field",
                     "Contact: im_contact", "// the item carrier", "ItemType: item"}));
    READ_SYSTEMOBJS();
    EXPECT_EQ(BEAMEFFECT, 1);
    EXPECT_EQ(DEBRIESEFFECT, 2);
    EXPECT_EQ(STRUCTDAMAGEEFFECT, -1);
    EXPECT_EQ(SYSTEMOBJ.STRUCTDAMAGEEFFECTNAME, "ef_gone");
    EXPECT_EQ(FIELDEFFECT, 3);
    EXPECT_EQ(CONTACTIMAGE, 1);
    EXPECT_EQ(PSTYPITEM, 1);
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    EXPECT_EQ(log().back(), "system-objects read");

    // A file of three lines: the rest are empty names, -1, and one warning says the file is short.
    write_file("objectdef/systemobjs.txt", crlf({"Beam: ef_beam", "Debris: ef_debris", "StructureDamage: ef_spark"}));
    // This read follows the first without a reset, so FIELDEFFECT has to go from 3 back to -1 and
    // its name to empty.
    READ_SYSTEMOBJS();
    EXPECT_EQ(STRUCTDAMAGEEFFECT, 0);
    EXPECT_EQ(FIELDEFFECT, -1);
    EXPECT_EQ(SYSTEMOBJ.FIELDEFFECTNAME, "");
    EXPECT_EQ(PSTYPITEM, -1);
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EFFECTNAMELIST = saved_effects;
    SPRITENAMELIST = saved_sprites;
    PSTYPDEFNAMELIST = saved_types;
}
