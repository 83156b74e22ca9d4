// The campaign text exchange files: what the export writes, what the import takes back into the
// episode and mission files, and what a missing, short or broken file does.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editordir_fixture.h"
#include "framework/sdlinit.h"
#include "game/campaign/campaigns.h"

namespace {

using lines = std::vector<std::string>;

// Tests store a copy of MISSION here and compare it with the record after a later load or export.
// Each test that uses it assigns it first, so nothing carries over from one test to the next.
MISSIONTYP before_mission;  // records are too big for the stack

// A small campaign in both languages with an episode and two missions, and an empty one.
struct Clipboards : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        // A description line ending in "^" closes a paragraph, and one ending in a space is an
        // ordinary line end. The export drops both marks, so these two German lines go out as
        // "Erste Zeile" and "zweiter Absatz".
        make_campaign("alpha", joined_lines(header_lines("Alpha", {"Erste Zeile^", "zweiter Absatz "}, {"Only line "}),
                                            {"1", "#de#Anfang", "#en#Start", "1", "M01.MIS"}));
        make_campaign("beta", joined_lines(header_lines("Beta", {" "}, {" "}), {"0"}));
        // The list order sets the campaign numbers the tests pass to select and load: alpha is 0
        // and beta is 1.
        set_list(CAMPAIGNDEFNAMELIST, {"alpha", "beta"});
        select(0);
        plain_mission("a.mis", "A de", "A en");
        MISSIONTYP& m = MISSION;
        // MISSION still holds the texts of a.mis that plain_mission has just saved, so it is
        // emptied before m01.mis is built in the same record.
        clear_mission(m);
        m.FILENAME = "m01.mis";
        m.NAM = {"Erste", "First"};
        m.DESCLINEN = {1, 1};
        m.DESCRIPTION[0][0] = "Kurz ";
        m.DESCRIPTION[1][0] = "Short ";
        m.PLAYER.TYP = 0;
        m.TRIGGERN = 1;
        m.TRIGGERS[0].TRIGGERNAME = "t_gate";
        m.TRIGGERS[0].TRIGGERTEXT = {"Tor", "Gate"};
        m.COURSEN = 1;
        m.COURSES[0].COURSENAME = "c_main";
        m.COURSES[0].PTN = 1;
        // The German text of this point is empty on purpose: the export must still write an empty
        // de block beside the filled en block.
        m.COURSES[0].PTS[0].PTTEXT = {"", "Point one"};
        // The two series show both dialog elements of the export: the texts of s_brief come out
        // under briefing and those of s_later under message.
        m.TEXTSERIESN = 2;
        m.TEXTSERIES[0].TEXTSERIESNAME = "s_brief";
        m.TEXTSERIES[0].TEXTN = 1;
        TEXTTYP& b = m.TEXTSERIES[0].TEXTS[0];
        b.OBJNAME = "hero";
        // German has one line and English two. "Hello^" ends a paragraph, so the English text
        // becomes two lines in the exchange file.
        b.LINEN = {1, 2};
        b.TEXT[0][0] = "Hallo ";
        b.TEXT[1][0] = "Hello^";
        b.TEXT[1][1] = "World ";
        m.TEXTSERIES[1].TEXTSERIESNAME = "s_later";
        m.TEXTSERIES[1].TEXTN = 1;
        TEXTTYP& x = m.TEXTSERIES[1].TEXTS[0];
        x.OBJNAME = "wing";
        x.LINEN = {1, 1};
        x.TEXT[0][0] = "Bis bald // Ende ";  // goes out as a line no reader sees
        x.TEXT[1][0] = "See you ";
        save();
    }
    static void save() {
        // SAVEMISSION writes the global MISSION record into the selected campaign, so the caller
        // must have selected the campaign and filled the record. A failing ASSERT here leaves just
        // this helper; the calling code runs on.
        SAVEMISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // A mission of the selected campaign with a name and nothing else.
    static void plain_mission(const std::string& FILE, const std::string& DE, const std::string& EN) {
        clear_mission(MISSION);
        MISSION.FILENAME = FILE;
        MISSION.NAM = {DE, EN};
        MISSION.DESCLINEN = {1, 1};
        MISSION.DESCRIPTION[0][0] = " ";
        MISSION.DESCRIPTION[1][0] = " ";
        MISSION.PLAYER.TYP = 0;
        save();
    }
    // EXPORT_CLIPBOARDS writes nothing unless TEXTCHANGES is set, so the flag is raised first. It
    // is lowered again afterwards so that a test starts with no pending change and can see whether
    // the import raises it.
    static void export_all() {
        TEXTCHANGES = true;
        EXPORT_CLIPBOARDS();
        ASSERT_FALSE(ISERROR()) << error_message();
        TEXTCHANGES = false;
    }
    static lines clipboard(const std::string& C) { return split_lines(read_file("clipboard_" + C + ".xml")); }
    // The lines are joined with CRLF, and an existing exchange file of that campaign is replaced
    // whole. Tests therefore read the file, edit the lines and write them back.
    static void write_clipboard(const std::string& C, const lines& L) {
        write_file("clipboard_" + C + ".xml", crlf(L));
    }
    // Every file of the campaign folders, byte for byte; the work files of episode blocks too
    // unless WORKFILES is false.
    static std::map<std::string, std::string> campaign_files(bool WORKFILES = true) {
        // Keyed by path, so comparing two of these maps also catches a file that was added or
        // removed, not just changed content. The exchange files lie outside the campaign folder
        // and are not part of it.
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator("campaign"))
            if (e.is_regular_file() && (WORKFILES || e.path().filename() != "temp2.txt"))
                files[e.path().string()] = read_file(e.path().string());
        return files;
    }
    // Finds the exchange files by name instead of by the campaign list, so a file left over from
    // an unlisted campaign shows up as well.
    static std::vector<std::string> clipboard_names() {
        std::vector<std::string> out;
        for (const std::string& n : names_in("."))
            if (n.find("clipboard_") != std::string::npos) out.push_back(n);
        return out;
    }
    // The campaign has to be selected before LOADMISSION, which gets just the bare file name and
    // looks for it in the selected campaign's folder.
    static void load(int32_t CAMPAIGNNR, const std::string& FILE) {
        select(CAMPAIGNNR);
        clear_mission(MISSION);  // lines beyond a text's count stay as the record had them
        LOADMISSION(FILE);
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // Replaces the first line equal to OLD that comes after the first line equal to AFTER.
    static void replace_line(lines& L, const std::string& AFTER, const std::string& OLD, const lines& NEW) {
        // Both searches share one index, so OLD is looked for from the AFTER line onwards. This
        // picks one of several equal lines: "<de>" or a name may occur in many blocks. Whole lines
        // are compared, so "Alpha" does not stop at "Alpha de". If AFTER is missing, the index is
        // already at the end and the check below fails.
        size_t i = 0;
        while (i < L.size() && L[i] != AFTER) i++;
        while (i < L.size() && L[i] != OLD) i++;
        // Must come before the erase, since erasing at the end iterator is undefined.
        ASSERT_LT(i, L.size()) << OLD;
        // After the erase the index points at the gap, or at the end if the last line went, and
        // both are valid places to insert. NEW may hold more than one line, so the file can grow.
        L.erase(L.begin() + static_cast<std::ptrdiff_t>(i));
        L.insert(L.begin() + static_cast<std::ptrdiff_t>(i), NEW.begin(), NEW.end());
    }
};

// What SetUp's alpha must give, line for line. The blank descriptions of a.mis become empty
// language blocks, and a.mis is written although no episode lists it. Internal names such as
// t_gate, c_main and s_brief do not appear, while the speaker's OBJNAME does, outside the language
// blocks.
const lines ALPHA_EXPORT = {"<?xml version=\"1.0\"?>",
                            "<campaign>",
                            "<campaignname>",
                            "<de>",
                            "Alpha de",
                            "</de>",
                            "<en>",
                            "Alpha",
                            "</en>",
                            "</campaignname>",
                            "<description>",
                            "<de>",
                            "Erste Zeile",
                            "zweiter Absatz",
                            "</de>",
                            "<en>",
                            "Only line",
                            "</en>",
                            "</description>",
                            "<episodes>",
                            "<episodename>",
                            "<de>",
                            "Anfang",
                            "</de>",
                            "<en>",
                            "Start",
                            "</en>",
                            "</episodename>",
                            "</episodes>",
                            "<mission>",
                            "<filename>a.mis</filename>",
                            "<missionname>",
                            "<de>",
                            "A de",
                            "</de>",
                            "<en>",
                            "A en",
                            "</en>",
                            "</missionname>",
                            "<description>",
                            "<de>",
                            "</de>",
                            "<en>",
                            "</en>",
                            "</description>",
                            "<navigation>",
                            "</navigation>",
                            "<dialogs>",
                            "</dialogs>",
                            "</mission>",
                            "<mission>",
                            "<filename>m01.mis</filename>",
                            "<missionname>",
                            "<de>",
                            "Erste",
                            "</de>",
                            "<en>",
                            "First",
                            "</en>",
                            "</missionname>",
                            "<description>",
                            "<de>",
                            "Kurz",
                            "</de>",
                            "<en>",
                            "Short",
                            "</en>",
                            "</description>",
                            "<navigation>",
                            "<trigger>",
                            "<de>",
                            "Tor",
                            "</de>",
                            "<en>",
                            "Gate",
                            "</en>",
                            "</trigger>",
                            "<course>",
                            "<point>",
                            "<de>",
                            "</de>",
                            "<en>",
                            "Point one",
                            "</en>",
                            "</point>",
                            "</course>",
                            "</navigation>",
                            "<dialogs>",
                            "<briefing>",
                            "<text>",
                            "<speaker>hero</speaker>",
                            "<de>",
                            "Hallo",
                            "</de>",
                            "<en>",
                            "Hello",
                            "World",
                            "</en>",
                            "</text>",
                            "</briefing>",
                            "<message>",
                            "<text>",
                            "<speaker>wing</speaker>",
                            "<de>",
                            "Bis bald // Ende",
                            "</de>",
                            "<en>",
                            "See you",
                            "</en>",
                            "</text>",
                            "</message>",
                            "</dialogs>",
                            "</mission>",
                            "</campaign>"};

// A campaign without episodes or missions still gets its name, description and episodes blocks,
// with nothing inside the last two but the language tags of the description. There is no mission
// element.
const lines BETA_EXPORT = {"<?xml version=\"1.0\"?>",
                           "<campaign>",
                           "<campaignname>",
                           "<de>",
                           "Beta de",
                           "</de>",
                           "<en>",
                           "Beta",
                           "</en>",
                           "</campaignname>",
                           "<description>",
                           "<de>",
                           "</de>",
                           "<en>",
                           "</en>",
                           "</description>",
                           "<episodes>",
                           "</episodes>",
                           "</campaign>"};

// The routine a worker runs, as the loading thread runs the import.
void (*worker_job)() = nullptr;
// START_THREAD is given just the function, so the job reaches the worker through worker_job, which
// must be set before the thread starts.
int32_t worker_body(void*) {
    worker_job();
    SIGNALQUIT();
    return 0;
}
void run_on_worker(void (*JOB)()) {
    // Set before INIT_SDL because SDL picks its video driver during initialisation; the dummy
    // driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    INIT_SDL();
    worker_job = JOB;
    const int32_t t = START_THREAD(worker_body);
    ASSERT_GE(t, 0);
    STOP_THREAD(t);  // waits for the worker to finish
    SDLEXIT();
}

}  // namespace

TEST_F(Clipboards, ExportWritesEveryTextOfEveryCampaignInItsPlace) {
    // The campaign is not in the list, so the export has to remove this file; the check of the
    // names below fails if it survives.
    write_file("clipboard_gone.xml", "of a campaign no longer listed\r\n");
    export_all();
    EXPECT_EQ(clipboard("alpha"), ALPHA_EXPORT);
    EXPECT_EQ(clipboard("beta"), BETA_EXPORT);
    EXPECT_EQ(clipboard_names(), (lines{"clipboard_alpha.xml", "clipboard_beta.xml"}));
    EXPECT_TRUE(logged("text export done"));
    EXPECT_EQ(CAMPAIGN, 1);  // the last campaign stays selected
    EXPECT_FALSE(file_exists(work_path("alpha")));

    // Without a changed text there is nothing to write.
    write_clipboard("alpha", {"kept"});
    // export_all has left TEXTCHANGES false, so this call must leave the hand-written line in
    // place.
    EXPORT_CLIPBOARDS();
    EXPECT_EQ(clipboard("alpha"), (lines{"kept"}));
}

TEST_F(Clipboards, AnUnchangedFileChangesNoFile) {
    export_all();
    // Work files are included here, so the comparison after the import also fails if a work file
    // is left behind.
    const auto before = campaign_files();
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(campaign_files(), before);
    EXPECT_EQ(logged_with("text changed"), lines{});
    EXPECT_EQ(logged_with("WARNING"), lines{});
    EXPECT_TRUE(logged("text import done"));
    EXPECT_FALSE(TEXTCHANGES);
    // The text that could not go out whole is still the same.
    load(0, "m01.mis");
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[0].TEXT[0][0], "Bis bald // Ende ");
}

TEST_F(Clipboards, AnEditedFileChangesExactlyTheEditedTexts) {
    export_all();
    load(0, "m01.mis");
    // Taken before the edit and compared at the end, to show that nothing else in the mission
    // moved.
    before_mission = MISSION;
    const auto before = campaign_files();
    lines f = clipboard("alpha");
    replace_line(f, "<episodename>", "Start", {"Beginning"});
    replace_line(f, "<filename>m01.mis</filename>", "Erste", {"Die Erste"});
    // One line becomes three. The one starting with "//" is skipped by the import, and the other
    // two come back as two paragraph lines, "New text^" and "second ".
    replace_line(f, "<campaignname>", "Only line", {"// a translator's note", "New text", "second"});
    write_clipboard("alpha", f);
    // Raised on purpose, so that finding it false after the import proves that the import cleared
    // it.
    TEXTCHANGES = true;
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_FALSE(TEXTCHANGES);

    // The episode file appears twice because the campaign description and the episode name were
    // both edited, and each change is logged for itself. a.mis has no entry because its texts are
    // equal.
    EXPECT_EQ(logged_with("text changed"),
              (lines{"text changed: campaign/alpha/episode.txt", "text changed: campaign/alpha/episode.txt",
                     "text changed: campaign/alpha/mission/m01.mis"}));
    // SetUp wrote the episode block without comment lines. The rewritten file has them, so the
    // episode part is written anew and not patched in place.
    EXPECT_EQ(episode("alpha"),
              joined_lines(header_lines("Alpha", {"Erste Zeile^", "zweiter Absatz "}, {"New text^", "second "}),
                           {"1", "// episode - name", "#de#Anfang", "#en#Beginning", "// episode - number of missions",
                            "1", "// list of *.MIS-files in logically order", "M01.MIS"}));
    auto after = campaign_files();
    // A file missing after the import yields an empty string through the index operator and fails
    // the comparison, while at() throws if the path was wrong from the start.
    for (const char* same : {"campaign/alpha/mission/a.mis", "campaign/beta/episode.txt"})
        EXPECT_EQ(after[same], before.at(same)) << same;
    load(0, "m01.mis");
    EXPECT_EQ(MISSION.NAM[0], "Die Erste");
    // With the one edited name put back, the whole record must equal the earlier copy. This covers
    // every field that the comparison of MISSIONTYP looks at, without naming them.
    MISSION.NAM[0] = "Erste";
    EXPECT_TRUE(MISSION == before_mission);
}

TEST_F(Clipboards, TextsAreWrappedAsTheirEditorsWrapThem) {
    export_all();
    // N nine-letter words with single spaces between and none at the end, so words(100) is one
    // line of 999 characters.
    auto words = [](int32_t N) {
        std::string s;
        for (int32_t k = 0; k < N; k++) s += k + 1 < N ? "abcdefghi " : "abcdefghi";
        return s;
    };
    // Each word brings its trailing space, so times(N) is exactly 10 * N characters, the form a
    // wrapped line has in the record.
    auto times = [](int32_t N) {
        std::string s;
        for (int32_t k = 0; k < N; k++) s += "abcdefghi ";
        return s;
    };
    // Mission descriptions: 210 pixels at 4 per character, so 52 characters fit and 53 do not;
    // the others 440 at 3.2, so 137 fit and 138 do not.
    lines f = clipboard("alpha");
    // times(5) is 50 characters, and "x " brings the line to 52, which still fits. Adding "y"
    // would make 53, so "y z " moves to the next line.
    replace_line(f, "<filename>m01.mis</filename>", "Kurz", {times(5) + "x y z"});
    // 130 characters plus "abcde " make 136. The "x" alone would end at 137, but its trailing
    // space makes 138, so the word wraps: the space counts towards the width.
    replace_line(f, "<speaker>wing</speaker>", "See you", {times(13) + "abcde x"});
    // Thirteen words fill 130 characters and a fourteenth would make 140. The 100 words would need
    // eight lines, but a message holds five, so the first 65 words stay and the rest is cut off.
    replace_line(f, "<speaker>hero</speaker>", "Hallo", {words(100)});
    // Two file lines are two paragraphs: "kurz" keeps its own line with "^", although there is
    // room behind it, and the second paragraph is wrapped by itself.
    replace_line(f, "<campaignname>", "Only line", {"kurz", times(13) + "abcde x"});
    write_clipboard("alpha", f);
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();

    // got refers to the live MISSION and CMPHEAD records while n is a copy, so the cases may be
    // built only after the load below, and nothing may load another mission before they are
    // checked.
    struct wrap_case {
        const char* name;
        const LITERALTYP& got;
        int32_t n;
        lines want;
    };
    load(0, "m01.mis");  // selects the campaign too
    const TEXTTYP& brief = MISSION.TEXTSERIES[0].TEXTS[0];
    const TEXTTYP& later = MISSION.TEXTSERIES[1].TEXTS[0];
    const std::vector<wrap_case> cases = {
        {"mission description", MISSION.DESCRIPTION[0], MISSION.DESCLINEN[0], {times(5) + "x ", "y z "}},
        {"message", later.TEXT[1], later.LINEN[1], {times(13) + "abcde ", "x "}},
        {"a message longer than five lines",
         brief.TEXT[0],
         brief.LINEN[0],
         {times(13), times(13), times(13), times(13), times(13)}},
        {"campaign description",
         CMPHEAD.CMPDESCRIPTION[1],
         CMPHEAD.CMPDESCLINEN[1],
         {"kurz^", times(13) + "abcde ", "x "}},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is checked against the array bounds first, because it is used below to form
        // the end iterator.
        ASSERT_GE(c.n, 0);
        ASSERT_LE(c.n, TEXTMAXLINEN);
        EXPECT_EQ(lines(c.got.begin(), c.got.begin() + c.n), c.want);
    }
}

TEST_F(Clipboards, WithoutExchangeFilesTheImportWritesThem) {
    // With no exchange file at all, the import has nothing to take in and writes the files itself.
    // The flag starts true to show that it is cleared once they are written.
    TEXTCHANGES = true;
    const auto before = campaign_files();
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_FALSE(TEXTCHANGES);
    EXPECT_EQ(clipboard("alpha"), ALPHA_EXPORT);
    EXPECT_EQ(clipboard("beta"), BETA_EXPORT);
    EXPECT_EQ(clipboard_names(), (lines{"clipboard_alpha.xml", "clipboard_beta.xml"}));
    EXPECT_EQ(campaign_files(), before);
    EXPECT_TRUE(logged("text export done"));
}

TEST_F(Clipboards, AMissionMissingFromTheFileIsOnlyLogged) {
    export_all();
    // The export leaves the last campaign, beta, selected, so alpha has to be selected again
    // before the new mission is saved. Being saved after the export, z.mis is unknown to the
    // exchange file.
    select(0);
    plain_mission("z.mis", "Neu", "New");
    const auto before = campaign_files();
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(campaign_files(), before);
    EXPECT_EQ(logged_with("mission not found"), (lines{"mission not found in clipboard: z.mis"}));
    EXPECT_TRUE(logged("text import done"));
}

TEST_F(Clipboards, AFileThatEndsEarlyChangesNothing) {
    export_all();
    struct cut_case {
        const char* name;
        std::string after, old, changed;  // the text changed before the cut
        std::string cut;                  // the file ends after this line
        std::string warning;
    };
    // Each case edits a text that stands before the cut, so the import has read a real change by
    // the time the file ends. It must drop that change instead of writing half of the block. The
    // result is a warning and not an error.
    const std::vector<cut_case> cases = {
        {"in the campaign texts", "<campaignname>", "Alpha", "Alpha Reach", "<description>",
         "WARNING: file clipboard_alpha.xml ends before the texts of the campaign"},
        {"in the episodes", "<episodename>", "Start", "Beginning", "Beginning",
         "WARNING: file clipboard_alpha.xml ends before the name of episode 0"},
        {"in a mission", "<filename>m01.mis</filename>", "Erste", "Die Erste", "<speaker>hero</speaker>",
         "WARNING: file clipboard_alpha.xml ends in the texts of mission m01.mis"},
    };
    const lines whole = clipboard("alpha");
    const auto before = campaign_files();
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the edit and the cut of the previous one do not add up.
        lines f = whole;
        replace_line(f, c.after, c.old, {c.changed});
        size_t i = 0;
        while (i < f.size() && f[i] != c.cut) i++;
        ASSERT_LT(i, f.size());
        // Keeps the cut line itself as the last line of the file: with the cut at "Beginning", the
        // name has been read but its closing tag is missing.
        f.resize(i + 1);
        write_clipboard("alpha", f);
        IMPORT_CLIPBOARDS();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(campaign_files(), before);
        EXPECT_EQ(logged_with("WARNING"), lines{c.warning});
        // Starts a new log, so the next case sees its own warning alone.
        LOGCREATE(dir.path, "log.txt");
    }
}

TEST_F(Clipboards, AFailureStopsTheImportOnTheMainThreadAndOnTheLoadingThread) {
    export_all();
    const lines exported = clipboard("alpha");
    struct stop_case {
        const char* name;
        std::vector<std::string> campaigns;
        bool beta_file;
        lines broken_mission;  // written as a0.mis, read before m01.mis
        std::string message;
    };
    const std::vector<stop_case> cases = {
        // The mission before m01.mis fails, so m01.mis keeps its old texts.
        {"a mission that does not load",
         {"alpha", "beta"},
         true,
         {"6", "2", "#de#Kaputt", "#en#Broken", "#de#"},
         "mission campaign/alpha/mission/a0.mis line 6: the file ends before the description"},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        lines f = exported;
        // This pending edit shows whether the import stopped: if it went on past a0.mis, m01.mis
        // would change.
        replace_line(f, "<filename>m01.mis</filename>", "Erste", {"Die Erste"});
        write_clipboard("alpha", f);
        if (!c.beta_file) std::filesystem::remove("clipboard_beta.xml");
        write_file("campaign/alpha/mission/a0.mis", crlf(c.broken_mission));
        set_list(CAMPAIGNDEFNAMELIST, c.campaigns);
        // Taken after the broken mission is written, so that a0.mis itself does not count as a
        // change.
        const auto before = campaign_files();

        // A fatal error on the main thread ends the program where it stands.
        EXPECT_EQ(fatal_of(IMPORT_CLIPBOARDS), c.message);
        // The work file is left out because a run ended in the middle may leave it behind. It is
        // removed next, so that the second run can be compared with work files included.
        EXPECT_EQ(campaign_files(false), before);
        std::filesystem::remove(work_path("alpha"));

        // On the loading thread the error only flags: the import must stop by itself.
        LOGCREATE(dir.path, "log.txt");
        run_on_worker(IMPORT_CLIPBOARDS);
        // The flag and the message stay set after the worker has ended. They are read first and
        // then reset, so that the error does not reach the following steps.
        EXPECT_TRUE(ISERROR());
        EXPECT_EQ(error_message(), c.message);
        reset_myerror();
        EXPECT_EQ(campaign_files(), before);
        // Neither a changed text nor the closing line of an import or export may be in the log, as
        // all of these contain "text".
        EXPECT_EQ(logged_with("text"), lines{});
        EXPECT_FALSE(TEXTCHANGES);
    }
}

// An episode naming a mission file that is gone (deleted by hand) no longer stops every
// developer start: the import goes on, takes the texts in and names the missing file.
TEST_F(Clipboards, AnEpisodeNamingAMissingMissionIsImportedWithAWarning) {
    export_all();
    lines f = clipboard("alpha");
    replace_line(f, "<filename>m01.mis</filename>", "Erste", {"Die Erste"});
    write_clipboard("alpha", f);
    // Rewrites the episode after the export: it now lists two missions, and no M02.MIS exists in
    // the folder.
    make_campaign("alpha", joined_lines(header_lines("Alpha", {"Erste Zeile^", "zweiter Absatz "}, {"Only line "}),
                                        {"1", "#de#Anfang", "#en#Start", "2", "M01.MIS", "M02.MIS"}));
    IMPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(logged_with("WARNING"),
              lines{"WARNING: mission campaign/alpha/mission/M02.MIS is missing: listed without a name"});
    // The line breaks on both sides make this match the whole line, so a longer name containing
    // the same words would not pass.
    EXPECT_NE(read_file("campaign/alpha/mission/m01.mis").find("\r\n#de#Die Erste\r\n"), std::string::npos);
}

// A campaign made by an editor that was killed before its exit export: the start goes on, the
// other campaigns' texts come in, and the exit export writes the missing file.
TEST_F(Clipboards, ACampaignWithoutItsFileIsLoggedAndWrittenByTheExitExport) {
    export_all();
    lines f = clipboard("alpha");
    replace_line(f, "<filename>m01.mis</filename>", "Erste", {"Die Erste"});
    write_clipboard("alpha", f);
    std::filesystem::remove("clipboard_beta.xml");
    // beta now comes first, so the import meets the missing file before it reaches alpha and has
    // to carry on to take in the edited name.
    set_list(CAMPAIGNDEFNAMELIST, {"beta", "alpha"});
    LOGCREATE(dir.path, "log.txt");

    run_on_worker(IMPORT_CLIPBOARDS);
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(logged_with("no exchange file"), lines{"no exchange file for beta"});
    EXPECT_EQ(logged_with("text changed"), lines{"text changed: campaign/alpha/mission/m01.mis"});
    EXPECT_TRUE(logged("text import done"));
    // The raised flag is what makes the EXPORT_CLIPBOARDS call below write at all; the import
    // itself does not create beta's file, as the next check shows.
    EXPECT_TRUE(TEXTCHANGES);
    EXPECT_EQ(clipboard_names(), lines{"clipboard_alpha.xml"});

    EXPORT_CLIPBOARDS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(clipboard_names(), (lines{"clipboard_alpha.xml", "clipboard_beta.xml"}));
    // The edited file went through the import into the mission and out again, and must come back
    // line for line.
    EXPECT_EQ(clipboard("alpha"), f);
}

// The editor's saves are in the exchange files at once, and its selection, cursor, string
// table and mission are as they were.
TEST_F(Clipboards, AMarkedChangeIsExportedAtOnce) {
    export_all();
    select(1);
    load(0, "m01.mis");
    MISSION.NAM[1] = "First of all";
    SAVEMISSION();
    // The export loads other campaigns and missions into the same globals. These values stand for
    // the editor's state, which has to be put back afterwards.
    FOCUS = 7;
    TEXTBUFF[3] = "kept";
    TEXTBUFFN = 4;
    before_mission = MISSION;
    mark_text_change();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_TRUE(TEXTCHANGES);
    const lines f = clipboard("alpha");
    EXPECT_NE(std::find(f.begin(), f.end(), "First of all"), f.end());
    // A plain export would leave beta, number 1, selected. The folder in FILES is checked too,
    // because a later save would go to the wrong campaign if just the number were restored.
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/alpha/mission");
    EXPECT_EQ(FOCUS, 7);
    EXPECT_EQ(TEXTBUFF[3], "kept");
    EXPECT_EQ(TEXTBUFFN, 4);
    EXPECT_EQ(MISSION.NAM, before_mission.NAM);
    EXPECT_EQ(MISSION.FILENAME, "m01.mis");
}

// The exit procedures of a run that failed: the export leaves the files as they are instead of
// deleting them and stopping at its next check.
TEST_F(Clipboards, AnExportAfterAFatalErrorLeavesTheFilesAlone) {
    export_all();
    const lines alpha = clipboard("alpha");
    // The error is raised on a worker, where it sets the flag and returns; on the main thread it
    // would end the program. A lambda without captures converts to the plain function pointer the
    // helper takes.
    run_on_worker([] { DOERROR("a failure before the exit"); });
    ASSERT_TRUE(ISERROR());
    // With the flag raised, the export has a reason to write, so the pending error must be what
    // holds it back.
    TEXTCHANGES = true;
    EXPORT_CLIPBOARDS();
    reset_myerror();
    EXPECT_EQ(clipboard_names(), (lines{"clipboard_alpha.xml", "clipboard_beta.xml"}));
    EXPECT_EQ(clipboard("alpha"), alpha);
}

TEST_F(Clipboards, AFailedExportLeavesNoExchangeFile) {
    export_all();
    // The broken mission is in beta, the second campaign, so alpha has had its turn when the
    // export fails. Its file must be gone as well.
    write_file("campaign/beta/mission/bad.mis", "not a mission\r\n");
    // The successful export above has already logged "text export done", so the log is started
    // anew for the last check to mean anything.
    LOGCREATE(dir.path, "log.txt");
    TEXTCHANGES = true;
    run_on_worker(EXPORT_CLIPBOARDS);
    EXPECT_TRUE(ISERROR());
    reset_myerror();
    // None at all, so the next start writes them afresh instead of taking old texts back.
    EXPECT_EQ(clipboard_names(), lines{});
    EXPECT_FALSE(logged("text export done"));
}
