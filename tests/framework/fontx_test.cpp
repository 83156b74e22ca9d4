// The bitmap fonts without a window: width files read and refused, text measured, font scales,
// the batches that draw a text, plain and outlined (recorded in place of GL), and where the
// font texture puts its glyphs.
#include "framework/fontx.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawx_recorder.h"
#include "fontx_fake.h"
#include "framework/imagex.h"
#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

// A width file of 512 bytes: advance W(c) for every code c.
template <class F>
std::string width_file(F W) {
    std::string s;
    for (int c = 0; c < 256; c++) {
        // Two bytes per advance, low byte first, in two's complement: 300 is 0x012C and goes out
        // as 2C 01, -2 is 0xFFFE and goes out as FE FF.
        auto v = static_cast<uint16_t>(static_cast<int16_t>(W(c)));
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    return s;
}

// Fonts start fresh in every test and are left fresh afterwards.
struct Fonts : testing::Test {
    void SetUp() override { reset_fontx(); }
    void TearDown() override { reset_fontx(); }
};

}  // namespace

TEST_F(Fonts, WidthFilesAreReadWholeOrRefusedWithACode) {
    TempDir dir;
    std::filesystem::create_directories("grafic/font");
    // A directory under a data file's name: the path exists but cannot be read as a file, and the
    // table below expects the same code 5 as for the locked file at the end.
    std::filesystem::create_directories("grafic/font/folder.dat");
    // 300 needs both bytes, -2 needs the sign, and 233 lies above the range of a signed char. The
    // 7 everywhere else lets the first and last entries, 0 and 255, be checked too.
    const std::string good = width_file([](int c) { return c == 65 ? 300 : c == 66 ? -2 : c == 233 ? 41 : 7; });
    write_file("grafic/font/good.dat", good);
    // One byte under the 512 that a table takes; long.dat below is one byte over.
    write_file("grafic/font/short.dat", good.substr(0, 511));
    write_file("grafic/font/empty.dat", "");
    write_file("grafic/font/long.dat", good + "x");
    struct Case {
        const char* name;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {"grafic/font/missing.dat", FONTFILE_MISSING}, {"grafic/nofolder/arialb.dat", FONTFILE_MISSING},
        {"grafic/font/short.dat", FONTFILE_SHORT},     {"grafic/font/empty.dat", FONTFILE_SHORT},
        {"grafic/font/long.dat", FONTFILE_LONG},       {"grafic/font/folder.dat", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case. The short and long files both carry 300 for code 65, so a
        // loader that filled the table before checking the size would overwrite the 123.
        FONTS[0].FONTDAT[65] = 123;
        EXPECT_EQ(LOAD_FONTDAT(0, c.name), c.result);
        EXPECT_EQ(FONTS[0].FONTDAT[65], 123) << "a refused file leaves the table alone";
    }
    ASSERT_EQ(LOAD_FONTDAT(1, "grafic/font/good.dat"), 0);
    EXPECT_EQ(FONTS[1].FONTDAT[65], 300);
    EXPECT_EQ(FONTS[1].FONTDAT[66], -2);
    EXPECT_EQ(FONTS[1].FONTDAT[233], 41);
    EXPECT_EQ(FONTS[1].FONTDAT[0], 7);
    EXPECT_EQ(FONTS[1].FONTDAT[255], 7);
    // Names are found whatever their case, as every data file is.
    EXPECT_EQ(LOAD_FONTDAT(0, "grafic/font/GOOD.dat"), 0);
    // FONTMAXN is the first number past the fonts and -1 the last one before them; the file itself
    // is good, so only the font number can be refused.
    EXPECT_EQ(LOAD_FONTDAT(FONTMAXN, "grafic/font/good.dat"), FONTFILE_BADFONT);
    EXPECT_EQ(LOAD_FONTDAT(-1, "grafic/font/good.dat"), FONTFILE_BADFONT);

    if (geteuid() != 0) {  // the superuser reads anything
        write_file("grafic/font/locked.dat", good);
        chmod("grafic/font/locked.dat", 0);
        EXPECT_EQ(LOAD_FONTDAT(0, "grafic/font/locked.dat"), 5);
    }
}

TEST_F(Fonts, TextLengthIsTheRoundedSumOfTheAdvancesTimesTheWidthFactor) {
    for (int c = 0; c < 256; c++) FONTS[0].FONTDAT[c] = 10;
    // Where char is signed, '\xe9' is -23 and would index before the table; the cast makes it 233.
    FONTS[0].FONTDAT[static_cast<unsigned char>('\xe9')] = 40;  // Latin-1 e acute
    FONTS[0].FONTDAT[static_cast<unsigned char>('\xff')] = 3;
    FONTS[0].FONTDAT['i'] = 5;
    struct Case {
        const char* text;
        double wfak;
        int32_t length;
    };
    // The sum is rounded once, not each advance: "iii" is 15 x 0.5 = 7.5, which goes to the even
    // 8, while three advances rounded singly would give 2 + 2 + 2 = 6. "a\xff" is (10 + 3) x 0.5 =
    // 6.5.
    const std::vector<Case> cases = {
        {"", 0.5, 0},    {"abcde", 0.5, 25}, {"abcde", 1, 50},  {"i", 0.5, 2},  // 2.5 to the even 2
        {"iii", 0.5, 8}, {"\xe9", 1, 40},    {"a\xff", 0.5, 6},                 // 6.5 to the even 6
    };
    for (const Case& c : cases) {
        FONTS[0].FONTWFAK = c.wfak;
        EXPECT_EQ(TEXT_LENGTH(c.text), c.length) << c.text << " x " << c.wfak;
    }
}

TEST_F(Fonts, ChangeFontScalesTheCurrentFontAndRechangePutsTheSavedPairBack) {
    FONTS[0].FONTABSH = 37;
    FONTS[1].FONTABSH = 64;
    CHANGE_FONT(0.5, 0.5);
    EXPECT_EQ(FONTH, 18);  // 18.5 to the even 18
    EXPECT_DOUBLE_EQ(FONTS[0].FONTWFAK, 0.5);
    // Font 1 is 64 high at its base, so the 18 still in FONTH below is font 0's measure; FONTH
    // follows the new font only at the next CHANGE_FONT.
    SELECT_FONT(1);
    EXPECT_EQ(CURFONT, 1);
    EXPECT_EQ(FONTH, 18) << "selecting a font does not measure it";
    CHANGE_FONT(0.4, 0.4);
    EXPECT_EQ(FONTH, 26);  // 25.6
    // Font 1 gets back the scale 1 it had before the change, and FONTH is measured again with it:
    // 64 x 1.
    RECHANGE_FONT();
    EXPECT_DOUBLE_EQ(FONTS[1].FONTHFAK, 1);
    EXPECT_EQ(FONTH, 64);
    EXPECT_DOUBLE_EQ(FONTS[0].FONTHFAK, 0.5) << "the other font keeps its scale";
    SELECT_FONT(FONTMAXN);
    EXPECT_EQ(CURFONT, 1) << "no such font";
}

TEST_F(Fonts, TheBaseHeightIsTheFirstGlyphSpritesHeight) {
    // The sprite list is global and the fixture resets only the fonts, so the count and the one
    // entry changed here are put back at the end.
    const int32_t savedn = SPRITEN;
    const SPRITETYP saved = SPRITELIST[0];
    SPRITELIST[0].H = 37;
    // With a count of 1 only sprite 0 exists, so sprite 1 below is the first one missing.
    SPRITEN = 1;
    ASSIGN_FONTH(1, 0);
    EXPECT_EQ(FONTS[1].FONTABSH, 37);
    {
        FatalTrap trap;
        EXPECT_THROW(ASSIGN_FONTH(0, 1), HalvornError);
        EXPECT_EQ(error_message(), "font 0: glyph sprite 1 missing");
    }
    {
        FatalTrap trap;
        EXPECT_THROW(BUILD_FONT(0, 0), HalvornError);  // 256 glyphs needed, one there
        EXPECT_EQ(error_message(), "font 0: glyph sprites 0 .. 255 missing");
    }
    SPRITELIST[0] = saved;
    SPRITEN = savedn;
}

TEST_F(Fonts, PutTextIsOneBatchOfGlyphQuadsFromTheFontTextureAtItsScale) {
    fake_font(0, 1000);
    // Half as wide in s as the other glyphs and only the lower half in t, so all four texture
    // coordinates differ. s still starts at 98, the code of 'b', which keeps the text readable
    // from the recorder.
    FONTS[0].GLYPH['b'] = FONTGLYPHTYP{98, 0.5f, 98.5f, 1.0f, 6, 10};
    FONTS[0].GLYPH['A'].B = 8;
    FONTS[0].GLYPH['A'].H = 10;
    // The advance of 9 differs from the quad's width of 8, so mixing up the two would show in the
    // positions below.
    FONTS[0].FONTDAT['A'] = 9;
    FONTS[0].FONTDAT['b'] = 7;
    FONTS[0].FONTWFAK = 0.5;
    FONTS[0].FONTHFAK = 0.25;
    const COLORTYP c{0.1f, 0.2f, 0.3f, 0.4f};
    drawrec::Recorder rec;
    PUT_TEXT(30, 40, c, "Ab\xe9\x7f");
    using drawrec::Kind;
    const std::vector<Kind> order = {drawrec::PUSH,  drawrec::TRANSLATE, drawrec::BIND,
                                     drawrec::QUADS, drawrec::COLOR,     drawrec::POP};
    // Fatal, because the checks below index the operations by position.
    ASSERT_EQ(rec.ops.size(), order.size());
    for (size_t i = 0; i < order.size(); i++) EXPECT_EQ(rec.ops[i].kind, order[i]) << i;
    EXPECT_EQ(rec.ops[1].a, 30);
    EXPECT_EQ(rec.ops[1].b, 40);
    EXPECT_EQ(rec.ops[2].n, 1000u);
    EXPECT_FLOAT_EQ(rec.ops[4].color.B, 0.3f) << "the current colour is the text's afterwards";

    const std::vector<QUADVERTEX>& q = rec.ops[3].corners;
    ASSERT_EQ(q.size(), 16u) << "one quad per byte";
    // Glyph "b" after "A"'s advance of 9 glyph pixels: its quad 6 x 10 glyph pixels at the
    // font's scale, corners upper left, lower left, lower right, upper right, as a sprite's.
    struct Corner {
        double x, y, s, t;
    };
    // (in the text's own frame: the matrix moves it to 30, 40)
    const Corner want[4] = {{4.5, 2.5, 98, 0.5}, {4.5, 0, 98, 1}, {7.5, 0, 98.5, 1}, {7.5, 2.5, 98.5, 0.5}};
    // Corners 4 to 7 are the second quad. Its left edge is 9 x 0.5 = 4.5 and its right edge 4.5 +
    // 6 x 0.5 = 7.5; its top is 10 x 0.25 = 2.5. y grows upwards while t grows downwards, so the
    // upper corners take the smaller t, 0.5.
    for (size_t k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        const QUADVERTEX& v = q[4 + k];
        EXPECT_FLOAT_EQ(v.X, static_cast<float>(want[k].x));
        EXPECT_FLOAT_EQ(v.Y, static_cast<float>(want[k].y));
        EXPECT_FLOAT_EQ(v.S, static_cast<float>(want[k].s));
        EXPECT_FLOAT_EQ(v.T, static_cast<float>(want[k].t));
        EXPECT_FLOAT_EQ(v.C.A, 0.4f);
    }
    // Corner 2 is the lower right of the first quad, 8 x 0.5 = 4. Corner 9 is the lower left of
    // the third, (9 + 7) x 0.5 = 8.
    EXPECT_FLOAT_EQ(q[2].X, 4) << "A's quad, 8 wide at half scale";
    EXPECT_FLOAT_EQ(q[9].X, 8) << "the third glyph starts after both advances";
    EXPECT_EQ(drawrec::recorded_texts(rec).at(0).text, "Ab\xe9\x7f");

    rec.clear();
    PUT_TEXT(0, 0, c, "");
    PUT_TEXT_OUTLINE(0, 0, 1, c, c, "");
    EXPECT_TRUE(rec.ops.empty()) << "an empty text draws nothing";
    // The text is not empty this time, so the missing texture alone must stop the drawing.
    FONTS[0].FONTTEX = 0;
    PUT_TEXT(0, 0, c, "x");
    PUT_TEXT_OUTLINE(0, 0, 1, c, c, "x");
    EXPECT_TRUE(rec.ops.empty()) << "a font without its texture draws nothing";
}

TEST_F(Fonts, OutlinedTextIsOneBatchOfEightEdgeCopiesShiftedInScreenUnitsThenTheText) {
    fake_font(0, 500);
    // A scale other than 1 shows that the outline's shift is not scaled with the glyphs: 2 units
    // left of 100 is 98, where a scaled shift would give 99.
    FONTS[0].FONTWFAK = 0.5;
    FONTS[0].FONTHFAK = 0.5;
    const COLORTYP text{1, 1, 0, 1}, edge{0, 0, 0, 0.8f};
    drawrec::Recorder rec;
    PUT_TEXT_OUTLINE(100, 200, 2, text, edge, "Hi");
    EXPECT_EQ(rec.count(drawrec::QUADS), 1) << "the copies and the text in one batch";
    EXPECT_EQ(rec.count(drawrec::BIND), 1);
    EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
    const std::vector<drawrec::RecordedText> t = drawrec::recorded_texts(rec);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Hi");
    // The eight neighbours at 2 units around (100, 200), column by column from the left, and the
    // centre last, so that the text covers its own outline.
    const double want[9][2] = {{98, 198},  {98, 200},  {98, 202},  {100, 198}, {100, 202},
                               {102, 198}, {102, 200}, {102, 202}, {100, 200}};
    ASSERT_EQ(t[0].copies.size(), 9u);
    for (size_t k = 0; k < 9; k++) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(t[0].copies[k].x, want[k][0]);
        EXPECT_DOUBLE_EQ(t[0].copies[k].y, want[k][1]);
        // The two alphas tell edge from text: the first eight copies carry the edge's 0.8 and the
        // ninth the text's 1.
        EXPECT_FLOAT_EQ(t[0].copies[k].color.A, k < 8 ? 0.8f : 1.0f);
    }
}

// A text of more glyphs than one batch holds goes in several, in order, with nothing lost.
TEST_F(Fonts, ALongTextIsDrawnInConsecutiveBatches) {
    fake_font(0, 7);
    for (int16_t& w : FONTS[0].FONTDAT) w = 1;
    std::string s;
    // Neighbouring letters always differ, so a glyph lost or swapped where two batches meet
    // changes the string read back.
    for (int i = 0; i < 3000; i++) s += static_cast<char>('a' + i % 26);
    drawrec::Recorder rec;
    PUT_TEXT_OUTLINE(0, 0, 1, C_WHITE, C_BLACK, s);
    EXPECT_GT(rec.count(drawrec::QUADS), 1);
    std::string drawn;
    size_t corners = 0;
    // fake_font starts glyph c at s = c, so the first corner of each group of four gives back the
    // byte drawn.
    for (const drawrec::Op& o : rec.ops)
        if (o.kind == drawrec::QUADS)
            for (size_t k = 0; k < o.corners.size(); k += 4, corners += 4) drawn += static_cast<char>(o.corners[k].S);
    // Eight edge copies and the text, four corners a glyph: 9 x 4 x 3000 = 108000. The first 8 x
    // 3000 = 24000 glyphs are the edges, and the last 3000 must spell the text.
    EXPECT_EQ(corners, 9 * 4 * s.size());
    EXPECT_EQ(drawn.substr(8 * s.size()), s) << "the text itself comes last";
}

TEST_F(Fonts, FreeingForgetsTheTexturesAndTheExitSaysSo) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    // Made-up texture numbers; they only have to be other than 0 for the release to be seen.
    FONTS[0].FONTTEX = 1;
    FONTS[1].FONTTEX = 2;
    FONT_EXIT();  // no GL context here: the textures went with it
    for (const FONTTYP& f : FONTS) EXPECT_EQ(f.FONTTEX, 0u);
    std::vector<std::string> log = split_lines(read_file(dir.path + "/log.txt"));
    ASSERT_EQ(log.size(), 2u);
    // The first 11 characters of a log line stand before the message and are skipped.
    EXPECT_EQ(log[0].substr(11), "fonts released");
    EXPECT_EQ(log[1].substr(11), "font done");
    reset_mylog();
}

// The font texture's cells: each glyph's level-0 size with a border of a grid step on every
// side, on the grid, in rows that never overlap; refused when a cell or the rows do not fit.
TEST(FontLayout, CellsLieOnTheGridInRowsAndARefusalNamesNoPlace) {
    struct Case {
        const char* what;
        int32_t glyphw, glyphh, width, maxsize;
        bool fits;
        int32_t height;  // when it fits
    };
    // The border adds 16 each way, then the size goes up to the grid: 3 or 4 wide gives 19 or 20,
    // so 24; 1024 / 24 is 42 a row, and 256 glyphs need 7 rows. 1000 + 16 = 1016 fits once in
    // 1024, but 1010 + 16 = 1026 does not. 100 + 16 goes up to 120, 8 a row, so 32 rows of 80 make
    // 2560, past the limit of 600.
    const Case cases[] = {
        {"narrow glyphs, many a row", 3, 32, 1024, 4096, true, 48 * 7},  // cells 24 x 48, 42 a row
        {"one cell a row", 1000, 32, 1024, 100000, true, 48 * 256},
        {"a cell wider than the texture", 1010, 32, 1024, 100000, false, 0},
        {"rows past the largest texture", 100, 64, 1024, 600, false, 0},
        {"an empty glyph still has its border", 0, 0, 1024, 4096, true, 16 * 4},  // 16 x 16, 64 a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SPRITETYP> g(FONTGLYPHN);
        for (int32_t k = 0; k < FONTGLYPHN; k++) {
            // every other glyph one wider, so the cells differ
            g[k].B2[0] = c.glyphw + (c.glyphw > 0 && c.glyphw < 100 ? k % 2 : 0);
            g[k].H2[0] = c.glyphh;
        }
        FONTPLACETYP p[FONTGLYPHN];
        // No layout has this height, so a success that leaves it unset fails the check below.
        int32_t h = -1;
        ASSERT_EQ(font_layout(g.data(), c.width, c.maxsize, p, h), c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(h, c.height);
        for (int32_t k = 0; k < FONTGLYPHN; k++) {
            EXPECT_EQ(p[k].X % FONTTEXGRID, 0);
            EXPECT_EQ(p[k].Y % FONTTEXGRID, 0);
            EXPECT_GE(p[k].W, g[k].B2[0] + 2 * FONTTEXGRID);
            EXPECT_GE(p[k].H, g[k].H2[0] + 2 * FONTTEXGRID);
            EXPECT_LE(p[k].X + p[k].W, c.width);
            EXPECT_LE(p[k].Y + p[k].H, h);
            for (int32_t m = 0; m < k; m++) {
                // Two cells are apart when one ends at or before the other's start on either axis;
                // sharing an edge is allowed.
                const bool apart = p[m].X + p[m].W <= p[k].X || p[k].X + p[k].W <= p[m].X ||
                                   p[m].Y + p[m].H <= p[k].Y || p[k].Y + p[k].H <= p[m].Y;
                ASSERT_TRUE(apart) << k << " overlaps " << m;
            }
        }
    }
}

TEST(FontData, TheGeneratedWidthTablesGiveEveryPrintableCodeAnAdvance) {
    const std::string tree = std::string(KR_BINARY_DIR) + "/tree/dev";
    ASSERT_TRUE(file_exists(tree + "/grafic/font/arialb.dat")) << "the build makes the fonts";
    // This test has no fixture to reset the fonts, so both are copied here and put back at the
    // end.
    FONTTYP saved[2] = {FONTS[0], FONTS[1]};
    for (int nr = 0; nr < 2; nr++) {
        SCOPED_TRACE(nr);
        ASSERT_EQ(LOAD_FONTDAT(nr, tree + (nr == 0 ? "/grafic/font/arialb.dat" : "/grafic/font/arialbig.dat")), 0);
        const int16_t* w = FONTS[nr].FONTDAT;
        // Control codes have no advance. Of 127 to 159 only the two codes drawn as special glyphs,
        // 127 and 149, are checked.
        for (int c = 0; c < 32; c++) EXPECT_EQ(w[c], 0) << c;
        for (int c = 32; c < 127; c++) EXPECT_GT(w[c], 0) << c;
        for (int c = 160; c < 256; c++) EXPECT_GT(w[c], 0) << c;
        EXPECT_GT(w[127], 0) << "the cursor glyph";
        EXPECT_GT(w[149], 0) << "the inventory dot";
        EXPECT_GT(w['W'], w['i']);
        EXPECT_EQ(w['0'], w['9']) << "digits line up in columns";
        EXPECT_GT(w[' '], 0);
    }
    EXPECT_GT(FONTS[1].FONTDAT['A'], FONTS[0].FONTDAT['A']) << "the big font is bigger";
    FONTS[0] = saved[0];
    FONTS[1] = saved[1];
}
