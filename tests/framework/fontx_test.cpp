// The bitmap fonts without a window: width files read and refused, text measured, font scales,
// and the list calls that draw a text, plain and outlined (recorded in place of GL).
#include "framework/fontx.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawx_recorder.h"
#include "framework/imagex.h"
#include "framework/mylog.h"
#include "support/krtest.h"

namespace {

// A width file of 512 bytes: advance W(c) for every code c.
template <class F>
std::string width_file(F W) {
    std::string s;
    for (int c = 0; c < 256; c++) {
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
    std::filesystem::create_directories("grafic/font/folder.dat");
    const std::string good = width_file([](int c) { return c == 65 ? 300 : c == 66 ? -2 : c == 233 ? 41 : 7; });
    write_file("grafic/font/good.dat", good);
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
    FONTS[0].FONTDAT[static_cast<unsigned char>('\xe9')] = 40;  // Latin-1 e acute
    FONTS[0].FONTDAT[static_cast<unsigned char>('\xff')] = 3;
    FONTS[0].FONTDAT['i'] = 5;
    struct Case {
        const char* text;
        double wfak;
        int32_t length;
    };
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
    SELECT_FONT(1);
    EXPECT_EQ(CURFONT, 1);
    EXPECT_EQ(FONTH, 18) << "selecting a font does not measure it";
    CHANGE_FONT(0.4, 0.4);
    EXPECT_EQ(FONTH, 26);  // 25.6
    RECHANGE_FONT();
    EXPECT_DOUBLE_EQ(FONTS[1].FONTHFAK, 1);
    EXPECT_EQ(FONTH, 64);
    EXPECT_DOUBLE_EQ(FONTS[0].FONTHFAK, 0.5) << "the other font keeps its scale";
    SELECT_FONT(FONTMAXN);
    EXPECT_EQ(CURFONT, 1) << "no such font";
}

TEST_F(Fonts, TheBaseHeightIsTheFirstGlyphSpritesHeight) {
    const int32_t savedn = SPRITEN;
    const SPRITETYP saved = SPRITELIST[0];
    SPRITELIST[0].H = 37;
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

TEST_F(Fonts, PutTextCallsTheFontsListsForEveryByteAtItsScale) {
    FONTS[0].FONTLISTID = 1000;
    FONTS[0].FONTWFAK = 0.5;
    FONTS[0].FONTHFAK = 0.25;
    const COLORTYP c{0.1f, 0.2f, 0.3f, 0.4f};
    drawrec::Recorder rec;
    PUT_TEXT(30, 40, c, "Ab\xe9\x7f");
    ASSERT_EQ(rec.ops.size(), 7u);
    using drawrec::Kind;
    const Kind order[] = {drawrec::PUSH,     drawrec::TRANSLATE, drawrec::SCALE, drawrec::COLOR,
                          drawrec::LISTBASE, drawrec::CALLLISTS, drawrec::POP};
    for (size_t i = 0; i < 7; i++) EXPECT_EQ(rec.ops[i].kind, order[i]) << i;
    EXPECT_EQ(rec.ops[1].a, 30);
    EXPECT_EQ(rec.ops[1].b, 40);
    EXPECT_EQ(rec.ops[2].a, 0.5);
    EXPECT_EQ(rec.ops[2].b, 0.25);
    EXPECT_FLOAT_EQ(rec.ops[3].color.B, 0.3f);
    EXPECT_EQ(rec.ops[4].n, 1000u);
    EXPECT_EQ(rec.ops[5].codes, "Ab\xe9\x7f");

    rec.clear();
    PUT_TEXT(0, 0, c, "");
    PUT_TEXT_OUTLINE(0, 0, 1, c, c, "");
    EXPECT_TRUE(rec.ops.empty()) << "an empty text draws nothing";
    FONTS[0].FONTLISTID = -1;
    PUT_TEXT(0, 0, c, "x");
    PUT_TEXT_OUTLINE(0, 0, 1, c, c, "x");
    EXPECT_TRUE(rec.ops.empty()) << "a font without lists draws nothing";
}

TEST_F(Fonts, OutlinedTextIsEightEdgeCopiesShiftedInScreenUnitsThenTheTextItself) {
    FONTS[0].FONTLISTID = 500;
    FONTS[0].FONTWFAK = 0.5;
    FONTS[0].FONTHFAK = 0.5;
    const COLORTYP text{1, 1, 0, 1}, edge{0, 0, 0, 0.8f};
    drawrec::Recorder rec;
    PUT_TEXT_OUTLINE(100, 200, 2, text, edge, "Hi");
    struct Pass {
        double x, y;  // where the text's origin lands
        COLORTYP color;
    };
    std::vector<Pass> passes;
    COLORTYP color{};
    for (size_t i = 0; i < rec.ops.size(); i++) {
        const drawrec::Op& o = rec.ops[i];
        if (o.kind == drawrec::COLOR) color = o.color;
        if (o.kind != drawrec::CALLLISTS) continue;
        EXPECT_EQ(o.codes, "Hi");
        drawrec::Matrix m = rec.matrix_at(i);
        EXPECT_DOUBLE_EQ(m[0], 0.5) << "scaled by the font's factors";
        EXPECT_DOUBLE_EQ(m[5], 0.5);
        drawrec::Point p = drawrec::apply(m, 0, 0);
        passes.push_back({p.x, p.y, color});
    }
    const double want[9][2] = {{98, 198},  {98, 200},  {98, 202},  {100, 198}, {100, 202},
                               {102, 198}, {102, 200}, {102, 202}, {100, 200}};
    ASSERT_EQ(passes.size(), 9u);
    for (size_t k = 0; k < 9; k++) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(passes[k].x, want[k][0]);
        EXPECT_DOUBLE_EQ(passes[k].y, want[k][1]);
        EXPECT_FLOAT_EQ(passes[k].color.A, k < 8 ? 0.8f : 1.0f);
    }
    EXPECT_EQ(rec.count(drawrec::PUSH), rec.count(drawrec::POP));
    EXPECT_EQ(rec.count(drawrec::LISTBASE), 1);
}

TEST_F(Fonts, FreeingForgetsTheListsAndTheExitSaysSo) {
    TempDir dir;
    LOGCREATE(dir.path, "log.txt");
    FONTS[0].FONTLISTID = 1;
    FONTS[1].FONTLISTID = 257;
    FONT_EXIT();  // no GL context here: the lists went with it
    for (const FONTTYP& f : FONTS) EXPECT_EQ(f.FONTLISTID, -1);
    std::vector<std::string> log = split_lines(read_file(dir.path + "/log.txt"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(11), "fonts released");
    EXPECT_EQ(log[1].substr(11), "font done");
    reset_mylog();
}

TEST(FontData, TheGeneratedWidthTablesGiveEveryPrintableCodeAnAdvance) {
    const std::string tree = std::string(KR_BINARY_DIR) + "/tree/dev";
    ASSERT_TRUE(file_exists(tree + "/grafic/font/arialb.dat")) << "the build makes the fonts";
    FONTTYP saved[2] = {FONTS[0], FONTS[1]};
    for (int nr = 0; nr < 2; nr++) {
        SCOPED_TRACE(nr);
        ASSERT_EQ(LOAD_FONTDAT(nr, tree + (nr == 0 ? "/grafic/font/arialb.dat" : "/grafic/font/arialbig.dat")), 0);
        const int16_t* w = FONTS[nr].FONTDAT;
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
