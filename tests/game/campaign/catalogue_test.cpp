// The mission catalogue: episode lists, mission positions and names, the lock of a mission file,
// and loading a mission of another campaign without losing the selected one.
#include "game/campaign/catalogue.h"

#include <functional>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "game/campaign/campaigns.h"
#include "game/gamedir_fixture.h"
#include "model/kormission.h"

namespace {

// A two-language campaign with three episodes; FIRST.MIS is listed twice, the last episode is
// empty and has no English name.
const std::vector<std::string> ALPHA = {"// version",
                                        "0",
                                        "// number of languages",
                                        "2",
                                        "#de#Alpha de",
                                        "#en#Alpha",
                                        "0, dummy, 0, terran",
                                        "1, 1, 1, 1",
                                        "Korvath team",
                                        "#de#",
                                        "Text",
                                        "#de#",
                                        "#en#",
                                        "Text",
                                        "#en#",
                                        "// number of episodes",
                                        "3",
                                        "// episode - name",
                                        "#de#Anfang",
                                        "#en#Start",
                                        "// episode - number of missions",
                                        "2",
                                        "// list of *.MIS-files in logically order",
                                        "FIRST.MIS",
                                        "SECOND.MIS",
                                        "#de#Ende",
                                        "#en#End",
                                        "2",
                                        "THIRD.MIS",
                                        "FIRST.MIS",
                                        "#de#Leer",
                                        "#en#",
                                        "0"};

// The head of a mission file: version line, one name per language, a one-line description per
// language, the flag line.
std::vector<std::string> mission_head(const std::string& VERSION, const std::vector<std::string>& NAMES,
                                      const std::string& FLAGS) {
    // The position in NAMES selects the tag: 0 is German, 1 is English. NAMES may hold at most two
    // entries, since the tag list ends there.
    const char* tags[] = {"#de#", "#en#"};
    // VERSION is written as it stands and may hold a second number: "6, 1" marks a file whose
    // texts are escaped. The language count follows from NAMES, so it cannot disagree with the
    // names below.
    std::vector<std::string> l = {"// version info", VERSION, "// language number", std::to_string(NAMES.size()),
                                  "// name"};
    for (size_t i = 0; i < NAMES.size(); i++) l.push_back(tags[i] + NAMES[i]);
    l.push_back("// description");
    // The same tag opens and closes a description, so a reader has to look for the second one to
    // find the end of the text.
    for (size_t i = 0; i < NAMES.size(); i++) {
        l.push_back(tags[i]);
        l.push_back("Eine Zeile");
        l.push_back(tags[i]);
    }
    l.push_back("// demo, no briefing, no return, camera, lock, difficulty");
    // FLAGS is not checked against VERSION. The caller passes as many numbers as the version has:
    // four for version 0, five for version 3, six for version 6.
    l.push_back(FLAGS);
    return l;
}

// The rest of a loadable mission without any element.
std::vector<std::string> whole_mission(const std::vector<std::string>& HEAD) {
    std::vector<std::string> l = HEAD;
    // The ship line names sh_player, so a test has to put that name into SHIPNAMELIST before it
    // loads such a mission.
    for (const char* s :
         {"Dummy, 0",
          "sh_player, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "
          "-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,,,,",
          "0, 0", "0", "0", "0", "0", "0", "0", "0", "0", "0"})
        l.push_back(s);
    return l;
}

// Starts every test with campaign alpha selected as number 0 and three mission files on disk. The
// queries find their files through the folders in FILES, which the selection sets.
struct Catalogue : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        reset_campaigns();
        reset_dialogx();
        make_campaign("alpha", ALPHA);
        // On disk in lower case, as the editor's lists name them in upper case.
        write_mission("alpha", "first.mis", mission_head("6", {"Erste", "First"}, "0, 0, 0, 0, 1, 1"));
        write_mission("alpha", "second.mis", mission_head("6", {"Zweite", "Second"}, "0, 0, 0, 0, 0, 1"));
        // Has only a German name, to test what is shown when the current language is absent.
        write_mission("alpha", "third.mis", mission_head("6", {"Dritte"}, "0, 0, 0, 0, 0, 1"));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        // Has to come after the files and the list are in place, as it reads the episode file and
        // sets the folders for all later queries.
        SET_CAMPAIGN(0);
        ASSERT_FALSE(ISERROR());
    }
    // The text buffer and the loaded mission are global, so they are emptied here and do not reach
    // the next test.
    void TearDown() override {
        TEXTBUFFN = 0;
        clear_mission(MISSION);
        GameDir::TearDown();
    }
    static void make_campaign(const std::string& C, const std::vector<std::string>& LINES) {
        std::filesystem::create_directories("campaign/" + C + "/mission");
        write_file("campaign/" + C + "/episode.txt", crlf(LINES));
    }
    // The mission folder has to exist already, so make_campaign comes first. NAME is used as
    // given, including its case.
    static void write_mission(const std::string& C, const std::string& NAME, const std::vector<std::string>& LINES) {
        write_file("campaign/" + C + "/mission/" + NAME, crlf(LINES));
    }
    // Copies only the used part of the buffer; entries from TEXTBUFFN on may be left over from
    // earlier calls.
    static std::vector<std::string> textbuff() { return {TEXTBUFF, TEXTBUFF + TEXTBUFFN}; }
    // The fatal message of F, "" when it ended normally.
    static std::string fatal_of(const std::function<void()>& F) { return fatal_message(F); }
};

}  // namespace

TEST_F(Catalogue, EpisodeNamesCountsAndMissionLists) {
    // Appended after what the caller keeps in the buffer.
    TEXTBUFF_ADD("kept");
    GET_EPISODES();
    // The third episode has no English name and still gets an entry. Leaving it out would shift
    // the numbers of the episodes after it.
    EXPECT_EQ(textbuff(), (std::vector<std::string>{"kept", "Start", "End", ""}));
    LANGUAGE = 0;
    TEXTBUFFN = 0;
    GET_EPISODES();
    EXPECT_EQ(textbuff(), (std::vector<std::string>{"Anfang", "Ende", "Leer"}));

    // Starting from -1 shows that both results are really set.
    int32_t all = -1, episodes = -1;
    GET_EPICOUNT(all, episodes);
    // 2 + 2 + 0 missions. FIRST.MIS counts twice, because entries are counted and not different
    // files.
    EXPECT_EQ(all, 4);
    EXPECT_EQ(episodes, 3);

    struct Case {
        int32_t nr;
        std::vector<std::string> files;
    };
    const Case cases[] = {{0, {"FIRST.MIS", "SECOND.MIS"}}, {1, {"THIRD.MIS", "FIRST.MIS"}}, {2, {}}};
    for (const Case& c : cases) {
        TEXTBUFFN = 0;
        GET_EPIMISSIONS(c.nr);
        EXPECT_EQ(textbuff(), c.files) << c.nr;
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    TEXTBUFFN = 0;
    // Episodes run from 0 to 2, so 3 is one past the end: nothing is added and a warning is
    // logged.
    GET_EPIMISSIONS(3);
    EXPECT_EQ(TEXTBUFFN, 0);
    EXPECT_TRUE(logged("WARNING: file campaign/alpha/episode.txt lists no episode 3"));
}

// Asks for every listed position and for positions just outside. Positions that are not listed
// give an empty name and one warning, while NOLINK gives an empty name and no warning.
TEST_F(Catalogue, MissionFileNameByPosition) {
    struct Case {
        int32_t epi, mis;
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {0, 0, "FIRST.MIS", true},
        {0, 1, "SECOND.MIS", true},
        {1, 0, "THIRD.MIS", true},
        {1, 1, "FIRST.MIS", true},
        {0, NOLINK, "", true},
        // Past the end of an episode the next episode's lines are no file names.
        {0, 2, "", false},
        {2, 0, "", false},
        {3, 0, "", false},
        {-1, 0, "", false},
        {0, -1, "", false},
    };
    for (const Case& c : cases) {
        // Sets the counter back, so that each case can expect exactly 0 or 1.
        RESETWARNING();
        EXPECT_EQ(GET_MISFILENAME(c.epi, c.mis), c.name) << c.epi << "/" << c.mis;
        EXPECT_EQ(WARNINGCOUNTER(), c.listed ? 0 : 1) << c.epi << "/" << c.mis;
    }
    EXPECT_TRUE(logged("WARNING: file campaign/alpha/episode.txt lists no mission 2 in episode 0"));
    // "No mission" needs no file at all.
    std::filesystem::remove("campaign/alpha/episode.txt");
    EXPECT_EQ(GET_MISFILENAME(0, NOLINK), "");
    EXPECT_FALSE(ISERROR());
}

TEST_F(Catalogue, PositionOfAMissionByFileOrDisplayName) {
    // "real" chooses what the name is compared with: the display name in the current language when
    // true, the file name in the episode list when false.
    struct Case {
        const char* name;
        bool real;
        int32_t lang;
        int32_t epi, mis;
    };
    const Case cases[] = {
        {"FIRST.MIS", false, 1, 0, 0},                                     // listed twice: the first wins
        {"THIRD.MIS", false, 1, 1, 0},   {"first.mis", false, 1, -1, -1},  // file names compare exactly
        {"GONE.MIS", false, 1, -1, -1},  {"Second", true, 1, 0, 1},       {"Zweite", true, 0, 0, 1},
        {"Second", true, 0, -1, -1},     {"Dritte", true, 1, 1, 0},  // a one-language mission shows its first name
        {"SECOND.MIS", true, 1, -1, -1},
    };
    for (const Case& c : cases) {
        LANGUAGE = c.lang;
        // 99 is neither a valid position nor the -1 for "not found", so an output left unset would
        // fail the test.
        int32_t e = 99, m = 99;
        GET_EPIMISPOS(c.name, c.real, e, m);
        EXPECT_EQ(e, c.epi) << c.name << " " << c.real;
        EXPECT_EQ(m, c.mis) << c.name << " " << c.real;
    }
    // A name that is not found is an ordinary result and logs nothing.
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(Catalogue, DisplayNameOfAMissionFile) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;
        int32_t lang;
        std::string name;
    };
    // Longer than a name may be; the expected result is cut to 255 characters.
    const std::string longname(300, 'x');
    // A mission with one language shows that name in any language, but an empty English name stays
    // empty and is not replaced by the German one. In the escaped file the text holds "/\/" and
    // "\#", so that it is not read as a comment or a tag; dropping the backslashes gives "//" and
    // "#".
    const Case cases[] = {
        {"TWO.MIS", mission_head("6", {"Zwei", "Two"}, "0, 0, 0, 0, 0, 0"), 1, "Two"},
        {"TWO.MIS", mission_head("6", {"Zwei", "Two"}, "0, 0, 0, 0, 0, 0"), 0, "Zwei"},
        {"ONE.MIS", mission_head("6", {"Nur Deutsch"}, "0, 0, 0, 0, 0, 0"), 1, "Nur Deutsch"},
        {"OLD.MIS", mission_head("0", {"Alt", "Old"}, "0, 0, 0, 0"), 1, "Old"},
        // Escaped texts read as LOADMISSION reads them; other files keep their backslashes.
        {"ESC.MIS", mission_head("6, 1", {"Falle", "Trap /\\/ one \\#2"}, "0, 0, 0, 0, 0, 0"), 1, "Trap // one #2"},
        {"RAW.MIS", mission_head("6", {"Pfad", "C:\\x"}, "0, 0, 0, 0, 0, 0"), 1, "C:\\x"},
        {"EMPTY.MIS", mission_head("6", {"Leer", ""}, "0, 0, 0, 0, 0, 0"), 1, ""},
        {"LONG.MIS", mission_head("6", {"Lang", longname}, "0, 0, 0, 0, 0, 0"), 1, longname.substr(0, 255)},
    };
    for (const Case& c : cases) {
        write_mission("alpha", c.file, c.lines);
        LANGUAGE = c.lang;
        EXPECT_EQ(GET_MISSIONNAME(c.file), c.name) << c.file << " " << c.lang;
        // The query leaves the file table pointing at the file it was asked for.
        EXPECT_EQ(FILES[FID_MIS].FNAME, c.file);
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);

    // A file that breaks off before its name.
    write_mission("alpha", "CUT.MIS", {"6", "2", "#de#Nur eine"});
    // The file announces two languages but has only one name line, so the English name is not
    // there to read.
    EXPECT_EQ(GET_MISSIONNAME("CUT.MIS"), "");
    EXPECT_TRUE(logged("WARNING: mission campaign/alpha/mission/CUT.MIS ends before its name"));

    // No name, no file: not even a folder is needed.
    TEXT_CHDIR(FID_MIS, "nowhere");
    EXPECT_EQ(GET_MISSIONNAME(""), "");
    // The entry still has the name of the previous query, so an empty name returns before the file
    // table is touched.
    EXPECT_EQ(FILES[FID_MIS].FNAME, "CUT.MIS");
    EXPECT_FALSE(ISERROR());
}

TEST_F(Catalogue, DisplayNamesOfTheBufferedFileNames) {
    for (const char* f : {"FIRST.MIS", "", "THIRD.MIS"}) TEXTBUFF_ADD(f);
    // The display names are put behind the file names without moving TEXTBUFFN: with n file names,
    // the display name of entry i is at n + i. Here entry 0 is answered in slot 3 and entry 2 in
    // slot 5.
    GET_MISSIONNAMES();
    EXPECT_EQ(TEXTBUFFN, 3);
    EXPECT_EQ((std::vector<std::string>{TEXTBUFF, TEXTBUFF + 6}),
              (std::vector<std::string>{"FIRST.MIS", "", "THIRD.MIS", "First", "", "Dritte"}));

    // A listed file the folder lacks (an episode naming a deleted mission) shows no name and
    // is named in a warning; the names after it are still read.
    TEXTBUFFN = 0;
    for (const char* f : {"GONE.MIS", "THIRD.MIS"}) TEXTBUFF_ADD(f);
    // Asking for one name with GET_MISSIONNAME is fatal when the file does not exist; for a whole
    // list the gap must not hide the other names.
    EXPECT_EQ(fatal_of(GET_MISSIONNAMES), "");
    EXPECT_EQ((std::vector<std::string>{TEXTBUFF + 2, TEXTBUFF + 4}), (std::vector<std::string>{"", "Dritte"}));
    EXPECT_TRUE(logged("WARNING: mission campaign/alpha/mission/GONE.MIS is missing: listed without a name"));
    RESETWARNING();

    // The names would run past the end of the buffer.
    TEXTBUFFN = 501;
    // Marks the last slot, to show that the limit is checked before anything is written there.
    TEXTBUFF[1000 - 1] = "LAST";
    EXPECT_EQ(fatal_of(GET_MISSIONNAMES), "text buffer reaching limit: 1000");
    EXPECT_EQ(TEXTBUFF[1000 - 1], "LAST");
    // 500 + 500 fills the buffer exactly and has to pass.
    TEXTBUFFN = 500;
    // Empty file names open no file, so only the buffer limit is tested here.
    for (int32_t i = 0; i < 500; i++) TEXTBUFF[i] = "";
    GET_MISSIONNAMES();
    EXPECT_FALSE(ISERROR());
}

// The lock is the fifth number of the flag line. To reach it the query has to step over the names
// and descriptions, whose number depends on the language count, and to respect the version, which
// decides whether the fifth number is a lock.
TEST_F(Catalogue, LockFlagOfAMissionFile) {
    // A German text that quotes the English tag must not be taken for the English texts.
    const std::vector<std::string> quoting = {
        "6",    "2",    "#de#Name #en#", "#en#Name",        "#de#", "Schreib #en# nie", "#de#",
        "#en#", "Text", "#en#",          "0, 0, 0, 0, 1, 0"};
    struct Case {
        const char* file;
        std::vector<std::string> lines;
        bool lock;
    };
    // The unlocked version 6 file has 1 in all four flags before the lock, so a reader that is off
    // by one place would report it as locked.
    const Case cases[] = {
        {"L6.MIS", mission_head("6", {"A", "B"}, "0, 0, 0, 0, 1, 2"), true},
        {"U6.MIS", mission_head("6", {"A", "B"}, "1, 1, 1, 1, 0, 2"), false},
        {"L3.MIS", mission_head("3", {"A", "B"}, "0, 1, 0, 1, 1"), true},
        {"L2.MIS", mission_head("2", {"A", "B"}, "0, 0, 0, 0, 1"), false},        // no lock before version 3
        {"LOW.MIS", mission_head("6", {"A", "B"}, "0, 0, 0, 0, 256, 2"), false},  // its low byte
        {"ONE.MIS", mission_head("6", {"A"}, "0, 0, 0, 0, 1, 2"), true},
        {"ESC.MIS", mission_head("6, 1", {"A", "B"}, "0, 0, 0, 0, 1, 2"), true},
        {"QUOTE.MIS", quoting, true},
    };
    for (const Case& c : cases) {
        write_mission("alpha", c.file, c.lines);
        EXPECT_EQ(GET_MISSIONLOCK(c.file), c.lock) << c.file;
    }
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    // What LOADMISSION reads agrees.
    set_list(SHIPNAMELIST, {"sh_player"});
    write_mission("alpha", "WHOLE.MIS", whole_mission(quoting));
    // Loads the same head with the full loader and compares, so that the short way to the flag and
    // the real loader cannot drift apart.
    LOADMISSION("WHOLE.MIS");
    EXPECT_TRUE(MISSION.LOCK);
    EXPECT_TRUE(GET_MISSIONLOCK("WHOLE.MIS"));

    write_mission("alpha", "CUT.MIS", {"6", "2", "#de#A", "#en#B", "#de#", "text"});
    // The file ends inside the German description. The answer is then "not locked", with a warning
    // and no fatal error.
    EXPECT_FALSE(GET_MISSIONLOCK("CUT.MIS"));
    EXPECT_TRUE(logged("WARNING: mission campaign/alpha/mission/CUT.MIS ends before its flags"));
}

TEST_F(Catalogue, AFileThatCannotBeOpenedIsFatal) {
    // Only receive the results of the two queries that have outputs. Their values do not matter
    // here, as every call is expected to fail.
    int32_t a = 0, b = 0;
    struct Case {
        const char* what;
        std::function<void()> query;
        const char* message;
    };
    // The number in the message tells the cases apart: a file that does not exist ends in 2, while
    // a name that leads out of the mission folder ends in 123.
    const std::vector<Case> missions = {
        {"name", [] { GET_MISSIONNAME("GONE.MIS"); }, "file GONE.MIS 2"},
        {"lock", [] { GET_MISSIONLOCK("GONE.MIS"); }, "file GONE.MIS 2"},
        {"outside", [] { GET_MISSIONNAME("../alpha/episode.txt"); }, "file ../alpha/episode.txt 123"},
    };
    // The messages stay empty because all five queries have to report the same text, which the
    // loops below supply.
    const std::vector<Case> episodes = {
        {"file name", [] { GET_MISFILENAME(0, 0); }, ""},
        {"position", [&] { GET_EPIMISPOS("FIRST.MIS", false, a, b); }, ""},
        {"missions", [] { GET_EPIMISSIONS(0); }, ""},
        {"episodes", [] { GET_EPISODES(); }, ""},
        {"count", [&] { GET_EPICOUNT(a, b); }, ""},
    };
    for (const Case& c : missions) {
        TEXTBUFFN = 0;
        EXPECT_EQ(fatal_of(c.query), c.message) << c.what;
    }
    // First only the file is removed, which gives 2, and then the whole folder, which gives 3. The
    // mission cases above have to run before this, while their folder still exists.
    std::filesystem::remove("campaign/alpha/episode.txt");
    for (const Case& c : episodes) EXPECT_EQ(fatal_of(c.query), "file episode.txt 2") << c.what;
    std::filesystem::remove_all("campaign/alpha");
    for (const Case& c : episodes) EXPECT_EQ(fatal_of(c.query), "file episode.txt 3") << c.what;
}

TEST_F(Catalogue, AnEpisodeFileOfOneLanguage) {
    // Read as it stands: the queries never rewrite the file, that is the selection's business.
    const std::vector<std::string> old = {"1",          "1",        "#de#Alt",  "0, dummy, 2, terran",
                                          "1, 1, 1, 1", "Autor",    "#de#",     "Text",
                                          "#de#",       "2",        "#de#Eins", "1",
                                          "A.MIS",      "#de#Zwei", "2",        "B.MIS",
                                          "C.MIS"};
    make_campaign("old", old);
    // Points the table at the folder directly. Going through SET_CAMPAIGN would upgrade the file
    // to two languages, and the old format would not be tested.
    TEXT_CHDIR(FID_EPI, "campaign/old");
    GET_EPISODES();
    // An episode without an English name is listed as empty; unlike a mission name, it does not
    // fall back to the first language.
    EXPECT_EQ(textbuff(), (std::vector<std::string>{"", ""}));
    LANGUAGE = 0;
    TEXTBUFFN = 0;
    GET_EPISODES();
    EXPECT_EQ(textbuff(), (std::vector<std::string>{"Eins", "Zwei"}));
    int32_t all = 0, episodes = 0;
    GET_EPICOUNT(all, episodes);
    // 1 + 2 missions. With one language there is one name line per episode, so a reader that
    // always skips two would take "1" for a name and lose its place.
    EXPECT_EQ(all, 3);
    EXPECT_EQ(episodes, 2);
    EXPECT_EQ(GET_MISFILENAME(1, 1), "C.MIS");
    int32_t e = 0, m = 0;
    GET_EPIMISPOS("B.MIS", false, e, m);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(m, 0);
    // All queries have run by now, and the file must still have its original lines.
    EXPECT_EQ(split_lines(read_file("campaign/old/episode.txt")), old);
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST_F(Catalogue, ABrokenEpisodeListIsReportedAndReadUpToTheFault) {
    // A complete header with empty descriptions, so the next line the reader expects is the
    // episode count.
    const std::vector<std::string> head = {"0",    "2",    "#de#B", "#en#B", "0, dummy, 0, terran", "1, 1, 1, 1", "x",
                                           "#de#", "#de#", "#en#",  "#en#"};
    // Puts the lines under test behind the valid header. TAIL is passed by value, so each case
    // gets its own list.
    auto with = [&](std::vector<std::string> TAIL) {
        std::vector<std::string> l = head;
        l.insert(l.end(), TAIL.begin(), TAIL.end());
        return l;
    };
    struct Case {
        std::vector<std::string> lines;
        int32_t all, episodes;
        std::vector<std::string> names;
        const char* warning;
    };
    // The episode total comes from the count line and stays even if a later line is broken. Names
    // and missions are taken only up to the fault: with "two" or "-1" as the mission count of
    // episode 0, that episode is not listed, and the intact episode after "-1" is not read either.
    // When the count line itself is no number, or the header is cut, everything is 0.
    const Case cases[] = {
        // The last episode is listed, its missing file is not counted.
        {with({"3", "#de#A", "#en#A", "1", "A.MIS", "#de#B", "#en#B", "2", "B.MIS"}),
         1,
         3,
         {"A", "B"},
         "file campaign/bad/episode.txt ends in episode 1"},
        {with({"2", "#de#A", "#en#A", "two", "A.MIS", "B.MIS"}),
         0,
         2,
         {},
         "file campaign/bad/episode.txt: number of missions of episode 0 \"two\" is no count"},
        {with({"2", "#de#A", "#en#A", "-1", "#de#B", "#en#B", "0"}),
         0,
         2,
         {},
         "file campaign/bad/episode.txt: number of missions of episode 0 \"-1\" is no count"},
        {with({"many"}), 0, 0, {}, "file campaign/bad/episode.txt: episode count \"many\" is no count"},
        {{"0", "2", "#de#B", "#en#B", "#de#"}, 0, 0, {}, "file campaign/bad/episode.txt ends in its header"},
    };
    // Once is enough, since it sets only the folder in the table; the loop below replaces the file
    // in it for each case.
    TEXT_CHDIR(FID_EPI, "campaign/bad");
    for (const Case& c : cases) {
        // Writes the case over the previous one, so each query reads the new contents from disk.
        make_campaign("bad", c.lines);
        RESETWARNING();
        int32_t all = -1, episodes = -1;
        GET_EPICOUNT(all, episodes);
        EXPECT_EQ(all, c.all) << c.warning;
        EXPECT_EQ(episodes, c.episodes) << c.warning;
        TEXTBUFFN = 0;
        GET_EPISODES();
        EXPECT_EQ(textbuff(), c.names) << c.warning;
        EXPECT_EQ(WARNINGCOUNTER(), 2) << c.warning;  // once per query
        EXPECT_TRUE(logged(std::string("WARNING: ") + c.warning)) << c.warning;
        // A broken list is worth a warning but never stops the program.
        EXPECT_FALSE(ISERROR());
    }
}

// The arguments of LOAD_MISSIONCEM are campaign, episode and mission. It has to select the other
// campaign to find the file and then restore the old selection, so after each call the test checks
// the loaded mission as well as the campaign state.
TEST_F(Catalogue, LoadingAMissionOfAnotherCampaignKeepsTheSelection) {
    make_campaign("menus", {"0", "2", "#de#Menues", "#en#Menus", "0, dummy, 0, terran", "1, 0, 0, 0", "us", "#de#",
                            "#de#", "#en#", "#en#", "1", "#de#Hinten", "#en#Back", "1", "BACK.MIS"});
    // Named in lower case on disk but "BACK.MIS" in the episode list, so loading has to find it
    // regardless of case.
    write_mission("menus", "back.mis", whole_mission(mission_head("6", {"Kulisse", "Backdrop"}, "1, 0, 0, 0, 0, 0")));
    // The order gives the numbers used below: alpha 0, menus 1, and ghost 2, which has no folder.
    set_list(CAMPAIGNDEFNAMELIST, {"alpha", "menus", "ghost"});
    set_list(SHIPNAMELIST, {"sh_player"});

    LOAD_MISSIONCEM(1, 0, 0);
    ASSERT_FALSE(ISERROR());
    // The name is kept as the episode list spells it, not as it is spelled on disk.
    EXPECT_EQ(MISSION.FILENAME, "BACK.MIS");
    EXPECT_EQ(MISSION.NAM[1], "Backdrop");
    EXPECT_TRUE(MISSION.DEMO);
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Alpha");
    // Alpha has 3 episodes and menus has 1, so a header left over from menus would show here.
    EXPECT_EQ(CMPHEAD.EPIN, 3);
    for (int32_t id : {FID_EPI, FID_TMP1, FID_TMP2}) EXPECT_EQ(FILES[id].DIRNAME, "campaign/alpha");
    for (int32_t id : {FID_MIS, FID_TMPMIS}) EXPECT_EQ(FILES[id].DIRNAME, "campaign/alpha/mission");

    // The selected campaign is not selected again: header edits not yet written stay.
    SET_CAMPAIGN(1);
    // This edit exists only in memory. Selecting menus again would read the author "us" from the
    // file and lose it.
    CMPHEAD.CMPAUTHOR = "not written yet";
    // Empties the mission, so that the name checked below can only come from the second load.
    clear_mission(MISSION);
    LOAD_MISSIONCEM(1, 0, 0);
    EXPECT_EQ(MISSION.NAM[1], "Backdrop");
    EXPECT_EQ(CMPHEAD.CMPAUTHOR, "not written yet");

    // Before the first selection there is none to return to.
    CAMPAIGN = NONE;
    LOAD_MISSIONCEM(1, 0, 0);
    EXPECT_FALSE(ISERROR());
    // With no earlier selection to go back to, the campaign of the loaded mission stays selected.
    EXPECT_EQ(CAMPAIGN, 1);

    // A campaign that cannot be selected leaves the selection as it was.
    SET_CAMPAIGN(0);
    // Ghost has no folder, so the selection fails before any mission is sought, and alpha must
    // still be selected afterwards.
    EXPECT_EQ(fatal_of([] { LOAD_MISSIONCEM(2, 0, 0); }), "file episode.txt 3");
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/alpha/mission");
}
