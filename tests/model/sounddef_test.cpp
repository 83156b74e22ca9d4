// The sound definitions file: fields read into the sample settings, looping samples cut into
// their parts, bad lines warned about, and the file written back in its column layout,
// safely and the same in every locale.
#include "model/sounddef.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "framework/mylog.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/kormain.h"
#include "support/datadir_fixture.h"

namespace {

// Drives READ_SOUNDDEF and WRITE_SOUNDDEF against a scratch data folder. A test first enters fake
// samples into SAMPLEFILES and SOUNDBUFFERS, then writes sound/sounddef.txt and reads it, because
// a line takes effect only if its name matches a sample already entered. The results are looked up
// by sample number in SAMPLEDESCS and SOUNDBUFFERS, in the warnings of log.txt, or in the file the
// writer leaves behind. These tables are global, so reset_sound runs both before and after each
// test.
struct SoundDef : DataFolder {
    void SetUp() override {
        DataFolder::SetUp();
        std::filesystem::create_directories("sound");
        reset_sound();
    }
    void TearDown() override {
        reset_sound();
        DataFolder::TearDown();
    }
    // A loaded sample of N 16-bit values after the lead-in of its rate.
    int32_t add_sample(const std::string& NAME, uint32_t FREQ = 22050, uint32_t N = 5000) {
        // The count before the list grows is the new sample's number, and the same number indexes
        // SAMPLEFILES.LIST, SOUNDBUFFERS and SAMPLEDESCS.
        int32_t nr = SAMPLEFILES.N;
        GET_STRINGLIST(SAMPLEFILES, 1, true);
        SAMPLEFILES.LIST.back() = NAME;
        // A hundredth of a second of 16-bit values, rounded up to an even byte count so that the
        // samples after it stay on two-byte boundaries: 22050 * 2 / 100 = 441 becomes 442, while
        // 44100 gives 882 as it is.
        uint32_t lead = FREQ * 2 / 100;
        if (lead % 2 != 0) lead++;
        TSOUNDBUFFER& b = SOUNDBUFFERS[nr];
        b.SAMPLEFREQ = FREQ;
        b.DATALEN = lead + 2 * N;
        b.DATA = new uint8_t[b.DATALEN]();
        return nr;
    }
    // Each entry, the last included, ends in CR LF, so an empty string in LINES becomes an empty
    // line of the file.
    void write_def(const std::vector<std::string>& LINES) {
        std::string s;
        for (const std::string& l : LINES) s += l + "\r\n";
        write_file("sound/sounddef.txt", s);
    }
    // The file is replaced as a whole, but SAMPLEDESCS is not reset first. A second call within a
    // test therefore also shows whether old settings are overwritten.
    void read_def(const std::vector<std::string>& LINES) {
        write_def(LINES);
        READ_SOUNDDEF();
    }
    // Gathers warnings from the whole log, in the order they were written, and keeps just the text
    // behind the nine characters of the marker. They add up over several reads until clear_log is
    // called.
    std::vector<std::string> warnings() {
        std::vector<std::string> w;
        for (const std::string& l : split_lines(read_file(dir.path + "/log.txt")))
            if (l.find("WARNING: ") != std::string::npos) w.push_back(l.substr(l.find("WARNING: ") + 9));
        return w;
    }
    // Needed between the cases of a table test: each case compares the complete list of warnings,
    // so one left by an earlier case would fail it.
    void clear_log() {
        LOGCREATE(dir.path, "log.txt");
        RESETWARNING();
    }
};

// Byte offsets of a part from the start of the sample data; -1 when the part is absent.
struct Part {
    int64_t offset = -1;
    uint32_t len = 0;
    // Compares offset and length together, so an absent part matches only if its length is 0 as
    // well.
    bool operator==(const Part&) const = default;
};
// Turns the pointer into an offset, so expected values don't depend on where the sample was
// allocated. LEN is passed on even for a null pointer, which exposes a length left over from an
// earlier cut.
Part part(const TSOUNDBUFFER& B, const uint8_t* P, uint32_t LEN) {
    if (P == nullptr) return {-1, LEN};
    return {P - B.DATA, LEN};
}
// Lets a failed comparison print the offset and length instead of raw bytes.
std::ostream& operator<<(std::ostream& O, const Part& P) { return O << "{" << P.offset << ", " << P.len << "}"; }

std::string spaces(size_t N) { return std::string(N, ' '); }

}  // namespace

// Loop points count 16-bit values from the end of the lead-in, so point p lies at byte 442 + 2 *
// p. With 500 and 1000 the intro is 1000 bytes at 442, the loop 1000 bytes at 1442, and the extro
// the remaining 8000 bytes at 2442.
TEST_F(SoundDef, LoopPointsCutTheSampleAfterItsLeadIn) {
    // 22050 Hz: lead-in 442 bytes, then 5000 samples (10000 bytes).
    struct Case {
        const char* s;
        const char* e;
        // In the table 0 is no loop, 1 is the word pair first and last, and 2 is every other
        // usable pair, even one such as 0 and 5000 that covers the whole sample.
        int32_t loop;
        Part intro, loopp, extro;
        const char* warning;  // "" for none
    };
    const Part none;
    // Points outside the sample are pulled to its ends: 99999 acts as 5000 and -5 as 0. A start at
    // or past the end leaves nothing to loop, which gives a warning, as does text that is neither
    // a whole number nor the fitting word. An empty start means no loop and gives no warning, even
    // with an end present.
    const std::vector<Case> cases = {
        {"", "", 0, none, none, none, ""},
        {"", "500", 0, none, none, none, ""},
        {"first", "last", 1, none, {442, 10000}, none, ""},
        {"first", "1000", 2, none, {442, 2000}, {2442, 8000}, ""},
        {"500", "last", 2, {442, 1000}, {1442, 9000}, none, ""},
        {"500", "1000", 2, {442, 1000}, {1442, 1000}, {2442, 8000}, ""},
        {"first", "99999", 2, none, {442, 10000}, none, ""},
        {"-5", "1000", 2, none, {442, 2000}, {2442, 8000}, ""},
        {"0", "5000", 2, none, {442, 10000}, none, ""},
        {"6000", "last", 0, none, none, none,
         "sound >s.wav< loop points 6000, last hold no loop part, played without loop"},
        {"1000", "500", 0, none, none, none,
         "sound >s.wav< loop points 1000, 500 hold no loop part, played without loop"},
        {"first", "0", 0, none, none, none,
         "sound >s.wav< loop points first, 0 hold no loop part, played without loop"},
        {"start", "last", 0, none, none, none, "sound >s.wav< loop points start, last malformed, played without loop"},
        {"first", "", 0, none, none, none, "sound >s.wav< loop points first,  malformed, played without loop"},
        {"first", "1e3", 0, none, none, none, "sound >s.wav< loop points first, 1e3 malformed, played without loop"},
    };
    int32_t nr = add_sample("s.wav");
    const TSOUNDBUFFER& b = SOUNDBUFFERS[nr];
    const TSAMPLEDESC& d = SAMPLEDESCS[nr];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.e);
        clear_log();
        read_def({std::string("s.wav, 0.5, , yes, ") + c.s + ", " + c.e + ", 1.0, , 1, 1000"});
        EXPECT_EQ(d.LOOP, c.loop);
        EXPECT_EQ(part(b, b.INTRODATA, b.INTROLEN), c.intro);
        EXPECT_EQ(part(b, b.LOOPDATA, b.LOOPLEN), c.loopp);
        EXPECT_EQ(part(b, b.EXTRODATA, b.EXTROLEN), c.extro);
        EXPECT_EQ(d.SLOOPSTART, c.s);
        // With an empty start the end is dropped too: the case with only 500 as its end stores an
        // empty SLOOPEND.
        EXPECT_EQ(d.SLOOPEND, *c.s == '\0' ? "" : c.e) << "kept as written, so it is written back";
        std::vector<std::string> want;
        if (*c.warning != '\0') want.push_back(c.warning);
        EXPECT_EQ(warnings(), want);
    }

    // At 44100 Hz the lead-in is 882 bytes.
    int32_t hi = add_sample("hi.wav", 44100, 3000);
    read_def({"hi.wav, 0.5, , yes, first, 1000, 1.0, , 1, 1000"});
    // 1000 values are 2000 bytes from 882 on. The extro starts at 2882 and has the other 4000 of
    // the 6000 bytes.
    EXPECT_EQ(part(SOUNDBUFFERS[hi], SOUNDBUFFERS[hi].LOOPDATA, SOUNDBUFFERS[hi].LOOPLEN), (Part{882, 2000}));
    EXPECT_EQ(part(SOUNDBUFFERS[hi], SOUNDBUFFERS[hi].EXTRODATA, SOUNDBUFFERS[hi].EXTROLEN), (Part{2882, 4000}));
}

TEST_F(SoundDef, FieldsFillTheSampleSettings) {
    int32_t x = add_sample("sn_x.wav");
    int32_t y = add_sample("sn_y.wav");
    read_def({"// a comment line, anywhere", "sn_x.wav, 0.75, 3, yes, , , 0.8, 0.2, 10, 2000, frontal",
              "sn_y.wav,1.5,,Yes,,,0.4,,2.5,300"});
    EXPECT_FALSE(ISERROR());
    const TSAMPLEDESC& a = SAMPLEDESCS[x];
    // The comment line takes no number, so the first sample line is 0.
    EXPECT_EQ(a.FILELINE, 0);
    EXPECT_FLOAT_EQ(a.PRIORITY, 0.75f);
    EXPECT_EQ(a.MAXN, 3u);
    EXPECT_TRUE(a._3D);
    // VOLUME holds the sum of the seventh and eighth fields, 0.8 + 0.2, while VOLUMEPLUS keeps the
    // 0.2 on its own. The writer has to take it off again.
    EXPECT_FLOAT_EQ(a.VOLUME, 1.0f);
    EXPECT_FLOAT_EQ(a.VOLUMEPLUS, 0.2f);
    EXPECT_FLOAT_EQ(a.MINDIST, 10);
    EXPECT_FLOAT_EQ(a.MAXDIST, 2000);
    // The word frontal in the 11th field sets all three cone values: the inner and outer angles
    // and the volume outside.
    EXPECT_EQ(a.IANGLE, 180);
    EXPECT_EQ(a.OANGLE, 270);
    EXPECT_FLOAT_EQ(a.OUTVOL, 0.5f);
    const TSAMPLEDESC& b = SAMPLEDESCS[y];
    EXPECT_EQ(b.FILELINE, 1);
    EXPECT_EQ(b.MAXN, SOUNDNONE) << "empty: no limit";
    // The second line says Yes with a capital, which does not match.
    EXPECT_FALSE(b._3D) << "only \"yes\" is positional";
    EXPECT_FLOAT_EQ(b.VOLUME, 0.4f);
    EXPECT_FLOAT_EQ(b.VOLUMEPLUS, 0.0f);
    EXPECT_EQ(b.IANGLE, 360) << "no 11th field: no cone";
    EXPECT_EQ(warnings(), std::vector<std::string>{});

    struct Limit {
        const char* text;
        uint32_t maxn;
    };
    // A negative number or a word gives 0 and not the unlimited value that an empty field gives,
    // whereas 2147483647 does read as SOUNDNONE.
    for (const Limit& l :
         {Limit{"0", 0}, Limit{"12", 12}, Limit{"-3", 0}, Limit{"many", 0}, Limit{"2147483647", SOUNDNONE}}) {
        read_def({std::string("sn_x.wav, 1, ") + l.text + ", yes, , , 1, , 1, 10"});
        EXPECT_EQ(SAMPLEDESCS[x].MAXN, l.maxn) << l.text;
    }
    // A line without "frontal" takes the cone away again.
    read_def({"sn_x.wav, 1, 1, yes, , , 1, , 1, 10,"});
    // The trailing comma makes an 11th field that is present but empty; it counts as no cone, with
    // full circles and no change of volume outside.
    EXPECT_EQ(SAMPLEDESCS[x].IANGLE, 360);
    EXPECT_EQ(SAMPLEDESCS[x].OANGLE, 360);
    EXPECT_FLOAT_EQ(SAMPLEDESCS[x].OUTVOL, 1.0f);
}

// Names are matched with their case, so A.WAV does not find a.wav, and its priority of 0.9 must
// not reach that sample.
TEST_F(SoundDef, UnknownSamplesAndEmptyLinesAreSkippedWithAWarning) {
    int32_t a = add_sample("a.wav");
    int32_t b = add_sample("b.wav");
    int32_t c = add_sample("c.wav");
    read_def({"nope.wav, 1, , yes, , , 1, , 1, 10", "", "b.wav, 0.2, , yes, , , 1, , 1, 10",
              "a.wav, 0.3, , yes, first, last, 1, , 1, 10", "A.WAV, 0.9, , yes, , , 1, , 1, 10"});
    EXPECT_EQ(warnings(), (std::vector<std::string>{"sound >nope.wav< not found", "sound >< not found",
                                                    "sound >A.WAV< not found"}));
    // Only lines that found their sample are numbered: the unknown name and the empty line ahead
    // of b.wav use up no number.
    EXPECT_EQ(SAMPLEDESCS[b].FILELINE, 0);
    EXPECT_EQ(SAMPLEDESCS[a].FILELINE, 1);
    EXPECT_FLOAT_EQ(SAMPLEDESCS[a].PRIORITY, 0.3f);
    // A freshly made record supplies the expected defaults, so the test needs no copy of their
    // values.
    const TSAMPLEDESC start;
    // 9999 marks a sample without a line.
    EXPECT_EQ(SAMPLEDESCS[c].FILELINE, 9999);
    EXPECT_EQ(SAMPLEDESCS[c].PRIORITY, start.PRIORITY);
    EXPECT_EQ(SAMPLEDESCS[c].MAXN, start.MAXN);
    EXPECT_EQ(SAMPLEDESCS[c]._3D, start._3D);
    EXPECT_EQ(SAMPLEDESCS[c].MAXDIST, start.MAXDIST);
}

TEST_F(SoundDef, SampleListedTwiceKeepsItsLastLine) {
    int32_t a = add_sample("a.wav");
    add_sample("b.wav");
    add_sample("c.wav");
    read_def({"a.wav, 0.3, 2, yes, first, last, 1, , 1, 10, frontal", "b.wav, 0.2, , , , , 1, , 1, 10",
              "a.wav, 0.9, 4, yes, , , 0.5, , 5, 50"});
    const TSAMPLEDESC& d = SAMPLEDESCS[a];
    EXPECT_EQ(d.FILELINE, 2);
    EXPECT_FLOAT_EQ(d.PRIORITY, 0.9f);
    EXPECT_EQ(d.MAXN, 4u);
    EXPECT_EQ(d.LOOP, 0);
    EXPECT_EQ(SOUNDBUFFERS[a].LOOPDATA, nullptr);
    EXPECT_EQ(d.SLOOPSTART, "");
    EXPECT_EQ(d.IANGLE, 360);
    WRITE_SOUNDDEF();
    std::vector<std::string> lines = split_lines(read_file("sound/sounddef.txt"));
    // The heading and one row for each of the three samples; the repeated line does not come back.
    ASSERT_EQ(lines.size(), 4u);
    // Names are right-aligned to end at column 60, so a name of five characters starts at 55.
    EXPECT_EQ(lines[1].substr(55, 5), "b.wav");
    EXPECT_EQ(lines[2].substr(55, 5), "a.wav");
    EXPECT_EQ(lines[3].substr(55, 5), "c.wav") << "unlisted samples follow the listed ones";
    EXPECT_EQ(lines[2].substr(60, 15), ",  0.90,     4,") << lines[2];
}

// SetUp has made the folder but no file in it, and the reader has to throw instead of carrying on
// with defaults.
TEST_F(SoundDef, MissingFileIsFatal) {
    add_sample("a.wav");
    try {
        READ_SOUNDDEF();
        FAIL() << "no error";
    } catch (const HalvornError&) {
        EXPECT_EQ(error_message(), "file sounddef.txt 2");
    }
}

TEST_F(SoundDef, WriterLaysOutItsColumns) {
    int32_t x = add_sample("sn_x.wav");
    int32_t y = add_sample("sn_player_click.wav");
    add_sample("sn_z.wav");
    read_def({"sn_x.wav, 0.75, 3, yes, first, 1000, 0.8, 0.2, 10, 2000, frontal",
              "sn_player_click.wav, 0.5, , , , , 1.0, , 1, 1000"});
    (void)x;
    (void)y;
    WRITE_SOUNDDEF();
    ASSERT_FALSE(ISERROR());
    // The name is padded on the left to 60 columns, 52 + 8 or 41 + 19, and the headings line up
    // with the fields below. Volume is written as 0.80, the stored 1.0 less the plus of 0.2. A
    // plus of zero, no limit and no cone become blanks of full width. The sample sn_z.wav has no
    // line of its own, so its row shows the defaults.
    const std::string want =
        "//" + spaces(50) + "filename" + "    Pri" + "   MaxN" + "    3D" + "   LoopStart" + "     LoopEnd" +
        "    Vol" + "   Vol+" + "   MinDist" + "       MaxDist" + "   Spread" + "\r\n" + spaces(52) + "sn_x.wav" +
        ",  0.75,     3,  yes,      first,       1000,  0.80,  0.20,     10.0,       2000.0, frontal\r\n" + spaces(41) +
        "sn_player_click.wav" +
        ",  0.50,      ,     ,           ,           ,  1.00,      ,      1.0,       1000.0,        \r\n" + spaces(52) +
        "sn_z.wav" + ",  0.50,    10,  yes,           ,           ,  1.00,      ,      1.0, 1000000000.0,        \r\n";
    EXPECT_EQ(read_file("sound/sounddef.txt"), want);
}

// Reads a file, writes it, wipes the settings and reads the written file. Both reads must agree,
// and a second write must reproduce the first byte for byte.
TEST_F(SoundDef, WhatIsWrittenReadsBackTheSame) {
    struct Setting {
        const char* name;
        float priority;
        uint32_t maxn;
        bool positional;
        const char* s;
        const char* e;
        float volume, plus, mindist, maxdist;
        bool frontal;
    };
    const std::vector<Setting> settings = {
        {"sn_engine_hum.wav", 0.8f, 2, true, "first", "last", 0.6f, 0.0f, 40, 3000, false},
        {"sn_engine_turbo.wav", 1.25f, 1, true, "2000", "6000", 0.9f, 0.1f, 25.5f, 2500, true},
        {"sn_player_click.wav", 0.5f, SOUNDNONE, false, "", "", 1.0f, 0.0f, 1, 1000, false},
        {"sn_weapon_laser.wav", 1.0f, SOUNDNONE, true, "first", "3000", 0.7f, 0.3f, 10, 1800, false},
    };
    for (const Setting& s : settings) add_sample(s.name);
    // Listed in another order than the sample numbers.
    std::vector<std::string> lines;
    for (size_t i = settings.size(); i-- > 0;) {
        const Setting& s = settings[i];
        lines.push_back(std::string(s.name) + ", " + format_fixed(s.priority, 2) + ", " +
                        (s.maxn == SOUNDNONE ? std::string() : std::to_string(s.maxn)) + ", " +
                        (s.positional ? "yes" : "") + ", " + s.s + ", " + s.e + ", " + format_fixed(s.volume, 2) +
                        ", " + format_fixed(s.plus, 2) + ", " + format_fixed(s.mindist, 1) + ", " +
                        format_fixed(s.maxdist, 1) + ", " + (s.frontal ? "frontal" : ""));
    }
    read_def(lines);
    std::vector<TSAMPLEDESC> first(SAMPLEDESCS, SAMPLEDESCS + settings.size());
    // The cuts are later compared by address, which works because the sample data stays in place
    // and only the cut points are set again.
    std::vector<TSOUNDBUFFER> cut(SOUNDBUFFERS, SOUNDBUFFERS + settings.size());
    WRITE_SOUNDDEF();
    std::string written = read_file("sound/sounddef.txt");

    // Without this wipe the second read could do nothing and still pass on values left from the
    // first.
    for (TSAMPLEDESC& d : SAMPLEDESCS) d = TSAMPLEDESC();
    READ_SOUNDDEF();
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    for (size_t i = 0; i < settings.size(); i++) {
        SCOPED_TRACE(settings[i].name);
        const TSAMPLEDESC& a = first[i];
        const TSAMPLEDESC& b = SAMPLEDESCS[i];
        EXPECT_EQ(b.FILELINE, a.FILELINE);
        EXPECT_EQ(b.FILELINE, static_cast<int32_t>(settings.size() - 1 - i));
        EXPECT_FLOAT_EQ(b.PRIORITY, settings[i].priority);
        EXPECT_EQ(b.MAXN, settings[i].maxn);
        EXPECT_EQ(b._3D, a._3D);
        EXPECT_EQ(b.LOOP, a.LOOP);
        EXPECT_EQ(b.SLOOPSTART, a.SLOOPSTART);
        EXPECT_EQ(b.SLOOPEND, a.SLOOPEND);
        // Would come out too high if the writer stored the sum as the volume, since the second
        // read adds the plus once more.
        EXPECT_FLOAT_EQ(b.VOLUME, settings[i].volume + settings[i].plus);
        EXPECT_FLOAT_EQ(b.VOLUMEPLUS, a.VOLUMEPLUS);
        EXPECT_FLOAT_EQ(b.MINDIST, a.MINDIST);
        EXPECT_FLOAT_EQ(b.MAXDIST, a.MAXDIST);
        EXPECT_EQ(b.IANGLE, a.IANGLE);
        EXPECT_EQ(b.OANGLE, a.OANGLE);
        EXPECT_FLOAT_EQ(b.OUTVOL, a.OUTVOL);
        EXPECT_EQ(SOUNDBUFFERS[i].LOOPDATA, cut[i].LOOPDATA);
        EXPECT_EQ(SOUNDBUFFERS[i].LOOPLEN, cut[i].LOOPLEN);
        EXPECT_EQ(SOUNDBUFFERS[i].INTROLEN, cut[i].INTROLEN);
    }
    EXPECT_EQ(SAMPLEDESCS[1].LOOP, 2);
    // The loop runs from 2000 to 6000 in a sample of 5000 values: the intro is 2000 * 2 bytes, the
    // end is cut back to the sample's length, and the text 6000 is still written back.
    EXPECT_EQ(SOUNDBUFFERS[1].INTROLEN, 4000u);
    WRITE_SOUNDDEF();
    EXPECT_EQ(read_file("sound/sounddef.txt"), written);
}

namespace {
// A number format that differs from the classic one in its decimal comma, so the test does not
// depend on an installed locale.
struct comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST_F(SoundDef, NumbersUseAPointInEveryLocale) {
    add_sample("a.wav");
    // The locale object takes ownership of the facet, so it is not deleted here. A locale built
    // this way has no name and leaves the C library's locale alone, which is why LC_NUMERIC is
    // switched separately.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new comma));
    // Copied into a string because a later setlocale call may overwrite the returned buffer.
    std::string oldc = std::setlocale(LC_NUMERIC, nullptr);
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    read_def({"a.wav, 0.8, , yes, , , 0.6, 0.2, 12.5, 99.5"});
    WRITE_SOUNDDEF();
    // Both locales are put back before the checks, so these and later tests run under the old
    // settings.
    std::locale::global(old);
    std::setlocale(LC_NUMERIC, oldc.c_str());
    EXPECT_FLOAT_EQ(SAMPLEDESCS[0].PRIORITY, 0.8f);
    EXPECT_FLOAT_EQ(SAMPLEDESCS[0].MINDIST, 12.5f);
    std::string line = split_lines(read_file("sound/sounddef.txt")).at(1);
    EXPECT_NE(line.find(",  0.80,"), std::string::npos) << line;
    EXPECT_NE(line.find(",     12.5,         99.5,"), std::string::npos) << line;
    if (!german) GTEST_LOG_(INFO) << "no German C locale here; checked with a C++ locale only";
}

TEST_F(SoundDef, WriterKeepsTheOldFileWhenItFails) {
    add_sample("a.wav");
    read_def({"a.wav, 0.8, , yes, , , 0.6, , 12.5, 99.5"});
    const std::string old = read_file("sound/sounddef.txt");
    // Runs the writer from a clean error state and returns the message of the error it throws. The
    // message is fetched before the second reset, and WHAT appears only if no error came.
    auto fatal = [](const char* WHAT) {
        reset_myerror();
        try {
            WRITE_SOUNDDEF();
        } catch (const HalvornError&) {
            std::string m = error_message();
            reset_myerror();
            return m;
        }
        return std::string(WHAT) + ": no error";
    };
    // The disk fills up while the new file is written.
    TEXTFILEHOOKS.open = [](const char*, TEXTOPENHOW) { return std::fopen("/dev/full", "wb"); };
    EXPECT_EQ(fatal("disk full"), "file sound/sounddef.txt 112");
    EXPECT_EQ(read_file("sound/sounddef.txt"), old);
    reset_textfile();

    // The new file cannot take the old one's place.
    TEXTFILEHOOKS.rename = [](const char*, const char*) {
        // The number in the message is not the plain errno, which is 13 for EACCES on Linux; 5 is
        // expected here.
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(fatal("rename"), "file sound/sounddef.txt 5");
    EXPECT_EQ(read_file("sound/sounddef.txt"), old);
    reset_textfile();

    // Checked after the failed rename, the case in which a complete scratch file had been written
    // and must be removed again.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("sound")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"sounddef.txt"}) << "no scratch file left behind";

    // Comes last because it also deletes the old file that the checks above compare with.
    std::filesystem::remove_all("sound");
    EXPECT_EQ(fatal("no folder"), "file sound/sounddef.txt 3");
}

TEST_F(SoundDef, WriterReplacesTheFileWhereverItsNameIsSpelt) {
    add_sample("a.wav");
    // SetUp made the lower-case folder; it has to go so that only the other spelling can be found.
    std::filesystem::remove_all("sound");
    std::filesystem::create_directories("Sound");
    write_file("Sound/SoundDef.txt", "a.wav, 0.8, , yes, , , 0.6, , 12.5, 99.5\r\n");
    READ_SOUNDDEF();
    WRITE_SOUNDDEF();
    ASSERT_FALSE(ISERROR());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("Sound")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"SoundDef.txt"});
    // The heading and the one sample, which shows that the file found under its other spelling was
    // really rewritten.
    EXPECT_EQ(split_lines(read_file("Sound/SoundDef.txt")).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists("sound"));
}

TEST_F(SoundDef, OurDemoSamplesAreAllDefinedAndWriteBackUnchanged) {
    const std::string tree = std::string(KR_BINARY_DIR) + "/tree/dev/sound";
    ASSERT_TRUE(file_exists(tree + "/sounddef.txt")) << "the build makes " << tree;
    // The test works on a copy, so the write below does not change the build's own tree.
    std::filesystem::remove_all("sound");
    std::filesystem::copy(tree, "sound", std::filesystem::copy_options::recursive);
    LOADSAMPLES("sound/samples");
    ASSERT_FALSE(ISERROR()) << error_message();
    READ_SOUNDDEF();
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    bool whole = false, parts = false;
    for (int32_t i = 0; i < SAMPLEFILES.N; i++) {
        const TSAMPLEDESC& d = SAMPLEDESCS[i];
        const TSOUNDBUFFER& b = SOUNDBUFFERS[i];
        SCOPED_TRACE(SAMPLEFILES.LIST[static_cast<size_t>(i)]);
        // Every sample has its line but the sound tool's test tone, which shows a sample without one.
        EXPECT_EQ(d.FILELINE == 9999, SAMPLEFILES.LIST[static_cast<size_t>(i)] == "sn_whistle.wav");
        EXPECT_GT(d.PRIORITY, 0.0f);
        EXPECT_GE(d.MAXN, 1u);
        EXPECT_EQ(b.SAMPLEFREQ, 22050u);
        // Collected over all samples, since it is enough for one of them to show each kind of
        // loop.
        whole = whole || d.LOOP == 1;
        parts = parts || (d.LOOP == 2 && b.INTROLEN > 0 && b.LOOPLEN > 0 && b.EXTROLEN > 0);
    }
    EXPECT_TRUE(whole) << "a sample that loops whole";
    EXPECT_TRUE(parts) << "a sample with intro, loop and extro";
    for (const char* name :
         {"sn_player_click.wav", "sn_player_mouseover.wav", "sn_terra_carrier_shutdown.wav",
          "sn_terra_carrier_startup.wav", "sn_player_craft.wav", "sn_player_emergency.wav", "sn_player_emptygun.wav",
          "sn_player_defaultreload.wav", "sn_player_pickup.wav", "sn_player_drop.wav", "sn_player_key.wav",
          "sn_multi_impact_metal.wav", "sn_multi_impact_asteroid.wav", "sn_multi_swallow_xs.wav",
          "sn_multi_swallow_s.wav", "sn_multi_swallow_m.wav", "sn_multi_swallow_l.wav", "sn_multi_swallow_xl.wav",
          "sn_player_processing.wav"})
        EXPECT_GE(SEARCH_STRINGLIST(SAMPLEFILES, name), 0) << name;
    EXPECT_FALSE(SAMPLEDESCS[SEARCH_STRINGLIST(SAMPLEFILES, "sn_player_click.wav")]._3D);

    // Written back, the file is the same with the tone's line, its defaults, added at the end.
    WRITE_SOUNDDEF();
    // The sample without a line sorts last, so taking off the final row must leave the shipped
    // file line for line.
    std::vector<std::string> written = split_lines(read_file("sound/sounddef.txt"));
    ASSERT_FALSE(written.empty());
    const std::string added = written.back();
    written.pop_back();
    EXPECT_EQ(written, split_lines(read_file(tree + "/sounddef.txt")));
    // Skips the padding before the name; the 22 characters are the name, its comma and the
    // priority column with the default 0.50.
    EXPECT_EQ(added.substr(added.find_first_not_of(' '), 22), "sn_whistle.wav,  0.50,") << added;
}
