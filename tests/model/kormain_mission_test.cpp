// The mission record and its file: what a saved mission reads back as, what files of older
// versions give, and how broken or hostile files are refused.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/mylog.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "support/datadir_fixture.h"

namespace {

const std::string FOLDER = "campaign/t/mission";

// A mission folder in the shared data folder, and name lists filled as the definition loader
// would fill them.
struct MissionTest : DataFolder {
    void SetUp() override {
        DataFolder::SetUp();
        std::filesystem::create_directories(FOLDER);
        TEXT_CHDIR(FID_MIS, FOLDER);
        set_list(LANGUAGESHORTNAMELIST, {"de", "en"});
        set_list(SHIPNAMELIST, {"sh_player", "sh_drone", "sh_turret"});
        set_list(WEAPONNAMELIST, {"wp_gun", "wp_laser"});
        set_list(ROCKETNAMELIST, {"rk_dart", "rk_heavy"});
        set_list(SPAWNNAMELIST, {"sp_stars", "sp_dust"});
        set_list(SAMPLEFILES, {"sn_msg_hello.wav", "sn_msg_bye.wav"});
        clear_mission(MISSION);
        clear_mission(BUFFMISSION);
    }
    void TearDown() override {
        for (STRINGLIST* sl :
             {&LANGUAGESHORTNAMELIST, &SHIPNAMELIST, &WEAPONNAMELIST, &ROCKETNAMELIST, &SPAWNNAMELIST, &SAMPLEFILES})
            FREE_STRINGLIST(*sl);
        clear_mission(MISSION);
        clear_mission(BUFFMISSION);
        DataFolder::TearDown();
    }
    std::string path(const std::string& NAME) { return FOLDER + "/" + NAME; }
    // The warnings logged, without their "hh:mm:ss - WARNING: ".
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const std::string& l : split_lines(read_file(dir.path + "/log.txt"))) {
            size_t at = l.find(" - WARNING: ");
            if (at != std::string::npos) out.push_back(l.substr(at + 12));
        }
        return out;
    }
    // The fatal message of F, "" when it ended normally.
    std::string fatal_of(const std::function<void()>& F) {
        reset_myerror();
        return fatal_message(F);
    }
    void load_ok(const std::string& NAME) {
        std::string m = fatal_of([&] { LOADMISSION(NAME); });
        ASSERT_EQ(m, "");
        ASSERT_EQ(WARNINGCOUNTER(), 0);
    }
    void save_ok() { ASSERT_EQ(fatal_of(SAVEMISSION), ""); }
};

// A mission with two or more entries of every element and texts that the line rules of the
// file would misread if they were stored as they stand.
void fill_rich(MISSIONTYP& M) {
    clear_mission(M);
    M.FILENAME = "rich.mis";
    M.NAM = {"Die Falle // Teil 1", "#1, the trap"};
    M.DESCLINEN = {3, 5};
    M.DESCRIPTION[0] = {"#Anfang mit Raute", "a // b ///", "", "", ""};
    M.DESCRIPTION[1] = {"ends in blanks  ", "C:\\path\\to\\x", "\\, \\/ \\# \\x41", "byte \xFF and \xE4",
                        "# still a line"};
    M.DEMO = true;
    M.NORETURN = true;
    M.CAMERAMODE = true;
    M.LOCK = true;
    M.DIFFICULTY = 3;

    WOBJTYP& p = M.PLAYER;
    p.TYP = 0;
    p.X = -100;
    p.Y = 200;
    p.ANG = 90;
    p.SPEED = 5;
    p.FOF = 1;
    p.GUNS[0] = 0;
    p.GUNS[1] = -2;
    p.GUNS[19] = 1;
    p.ROCKETS[0] = 1;
    p.ROCKETS[9] = -2;
    p.TARGPRIOR[0] = 0;
    p.TARGPRIOR[1] = 0x8E;
    p.TARGPRIOR[2] = 0x80000000u;
    p.TARGPRIOR[3] = 0xFFFFFFFEu;
    p.TARGPRIOR[19] = 7;
    p.ATTDIST = 500;
    p.MIR = true;
    p.RND = true;
    p.SHIPNAME = "Leader, one";
    p.COURSENAME = " lead";
    p.ESCORTNAME = "esc//ort";

    M.WAVEN = 2;
    WAVETYP& w = M.WAVES[0];
    w.WAVENAME = "R_alpha";
    w.SOUNDNAME = "sn_msg_hello.wav";
    w.X = 1000;
    w.Y = -1000;
    w.ACTIVATEINIT = true;
    w.OBJN = 2;
    w.OBJS[0].TYP = 1;
    w.OBJS[0].FOF = 2;
    w.OBJS[0].PRIME = true;
    w.OBJS[0].FLASH = true;
    w.OBJS[0].SHIPNAME = "drone1";
    w.OBJS[0].COURSENAME = "c_main";
    w.OBJS[0].COMMANDNAME = "Leader, one";
    w.OBJS[1].TYP = 2;
    w.OBJS[1].X = 30;
    w.OBJS[1].GUNS[4] = 1;
    w.OBJS[1].SHIPNAME = "turret";
    M.WAVES[1].WAVENAME = "S01_beta";
    M.WAVES[1].OBJN = 1;
    M.WAVES[1].OBJS[0].TYP = 1;
    M.WAVES[1].OBJS[0].ROCKETS[3] = 0;

    M.ASTN = 2;
    M.AST[0] = {100, 200, 10, 3, 0, -1, 300, 20, -1};
    M.AST[1] = {-5, -6, 359, 0, 1, 12345, 50, 99, -1};
    M.SPAWNERN = 2;
    M.SPAWNER[0] = {0, 10, 20, 30};
    M.SPAWNER[1] = {1, -10, -20, 5};

    M.COURSEN = 2;
    M.COURSES[0].COURSENAME = "c_main";
    M.COURSES[0].RELFLAG = true;
    M.COURSES[0].PTN = 2;
    M.COURSES[0].PTS[0] = {{"erster // Punkt", "first point"}, 1, 2, 3, 4, 5, 6, 7};
    M.COURSES[0].PTS[1] = {{"", "#not a tag"}, -1, -2, -3, -4, -5, 16, 65536};
    M.COURSES[1].COURSENAME = "c,comma";
    M.COURSES[1].PTN = 1;
    M.COURSES[1].PTS[0].X = 9;

    M.TRIGGERN = 2;
    TRIGGERTYP& t = M.TRIGGERS[0];
    t.TRIGGERNAME = "t_gate";
    t.TRIGGERTEXT = {"Tor", "Gate, north"};
    t.LOCKINIT = true;
    t.X = 5;
    t.Y = 6;
    t.DIST = 150;
    t.FOF = 255;
    t.PRIME = true;
    t.COUNTN = 3;
    t.MULTICOUNT = true;
    t.DIRECTION = true;
    t.PLAYERFLAG = true;
    M.TRIGGERS[1].TRIGGERNAME = "t//two";

    M.TEXTSERIESN = 2;
    TEXTSERIESTYP& s = M.TEXTSERIES[0];
    s.TEXTN = 2;
    s.BRK = true;
    s.TEXTS[0].OBJNAME = "Pilot";
    s.TEXTS[0].SOUNDNAME = "sn_msg_hello.wav";
    s.TEXTS[0].IMGS = {1, 2, 3, -1};
    s.TEXTS[0].IMGPOS = 2;
    s.TEXTS[0].DURATION = 99;
    s.TEXTS[0].DURANTE = 1;
    s.TEXTS[0].DURPOST = 2;
    s.TEXTS[0].LINEN = {2, 1};
    s.TEXTS[0].TEXT[0] = {"#1 Hallo", "zweite // Zeile", "", "", ""};
    s.TEXTS[0].TEXT[1] = {"Hello", "", "", "", ""};
    s.TEXTS[1].LINEN = {0, 0};
    M.TEXTSERIES[1].TEXTSERIESNAME = "s_two";
    M.TEXTSERIES[1].TEXTN = 1;
    M.TEXTSERIES[1].TEXTS[0].SOUNDNAME = "sn_msg_bye.wav";
    M.TEXTSERIES[1].TEXTS[0].LINEN = {1, 5};
    M.TEXTSERIES[1].TEXTS[0].TEXT[0] = {"eins", "", "", "", ""};
    M.TEXTSERIES[1].TEXTS[0].TEXT[1] = {"1", "2", "3", "4", "5"};

    M.AVATARNAMEN = 2;
    M.AVATARNAMES[0] = "Pilot";
    M.AVATARNAMES[1] = "Kommandant, alt";
    M.COUNTERN = 2;
    M.COUNTERS[COUNTERRESERVEDN + 0].COUNTERNAME = "score";
    M.COUNTERS[COUNTERRESERVEDN + 1].COUNTERNAME = "#hash";
    M.CLOCKN = 2;
    M.CLOCKS[CLOCKRESERVEDN + 0].CLOCKNAME = "countdown";
    M.CLOCKS[CLOCKRESERVEDN + 1].CLOCKNAME = "";
    M.SWITCHN = 2;
    M.SWITCHES[SWITCHRESERVEDN + 0].SWITCHNAME = "door open";
    M.SWITCHES[SWITCHRESERVEDN + 1].SWITCHNAME = "x//y";

    M.CONTROLN = 2;
    CONTROLTYP& c = M.CONTROLS[0];
    c.CONTROLNAME = "cb_start";
    c.LOCKPOST = true;
    c.CONDN = 2;
    c.CONDS[0] = {CONDCOUNTER, "score", 1, 5, -1, 0};
    c.CONDS[1] = {CONDSWITCH, "trigger t_gate", 0, 0, -1, 0};
    c.ACTN = 3;
    c.ACTS[0] = {ACTSHOWMESSAGE, "s_two", 1, -1};
    c.ACTS[1] = {ACTWINMISSION, "", NOLINK, -1};
    c.ACTS[2] = {ACTSETCOUNTER, "score", -5, -1};
    M.CONTROLS[1].CONTROLNAME = "cb_two";
    M.CONTROLS[1].LOCKINIT = true;
    M.CONTROLS[1].ACTN = 1;
    M.CONTROLS[1].ACTS[0] = {ACTENDOFEPISODE, "", NOLINK, -1};
}

// Field by field, so that a failure says where.
void expect_same_mission(const MISSIONTYP& A, const MISSIONTYP& B) {
    EXPECT_EQ(A.NAM, B.NAM);
    EXPECT_EQ(A.DESCLINEN, B.DESCLINEN);
    EXPECT_EQ(A.DESCRIPTION, B.DESCRIPTION);
    EXPECT_TRUE(A.PLAYER == B.PLAYER) << "player";
    EXPECT_EQ(A.PLAYER.TARGPRIOR, B.PLAYER.TARGPRIOR);
    for (int32_t k = 0; k < WAVEMAXN; k++) EXPECT_TRUE(A.WAVES[k] == B.WAVES[k]) << "region " << k;
    for (int32_t k = 0; k < MASTMAXN; k++) EXPECT_TRUE(A.AST[k] == B.AST[k]) << "asteroid field " << k;
    for (int32_t k = 0; k < COURSEMAXN; k++) EXPECT_TRUE(A.COURSES[k] == B.COURSES[k]) << "course " << k;
    for (int32_t k = 0; k < TRIGGERMAXN; k++) EXPECT_TRUE(A.TRIGGERS[k] == B.TRIGGERS[k]) << "trigger " << k;
    for (int32_t k = 0; k < TEXTSERIESMAXN; k++) EXPECT_TRUE(A.TEXTSERIES[k] == B.TEXTSERIES[k]) << "series " << k;
    for (int32_t k = 0; k < CONTROLMAXN; k++) EXPECT_TRUE(A.CONTROLS[k] == B.CONTROLS[k]) << "control block " << k;
    EXPECT_TRUE(A == B) << "some other field differs";
}

}  // namespace

TEST_F(MissionTest, ReservedEntriesComeFirstAndUserEntriesFollowThem) {
    EXPECT_EQ(MISSION.COUNTERS[0].COUNTERNAME, "kills");
    EXPECT_EQ(MISSION.COUNTERS[COUNTERSHIELD].COUNTERNAME, "shield (%)");
    EXPECT_EQ(MISSION.COUNTERS[22].COUNTERNAME, "inventory size");
    EXPECT_EQ(MISSION.CLOCKS[CLOCKGUN].CLOCKNAME, "primary weapon");
    EXPECT_EQ(MISSION.CLOCKS[4].CLOCKNAME, "special ability");
    EXPECT_EQ(MISSION.SWITCHES[SWITCHTUGGING].SWITCHNAME, "tugging");
    EXPECT_EQ(MISSION.SWITCHES[15].SWITCHNAME, "bosses killed");
    // one unnamed clock per region and one unnamed switch per trigger
    EXPECT_EQ(CLOCKWAVEINDEX + WAVEMAXN - 1, 54);
    EXPECT_EQ(MISSION.CLOCKS[54].CLOCKNAME, "");
    EXPECT_EQ(SWITCHTRIGGERINDEX + TRIGGERMAXN - 1, 75);
    EXPECT_EQ(MISSION.SWITCHES[75].SWITCHNAME, "");
    EXPECT_EQ(CLOCKTABLEN, 105);  // 50 regions and 50 user clocks fit
    EXPECT_EQ(MISSION.SWITCHTRIGGERINDEX, 76 - 60);
    EXPECT_EQ(BUFFMISSION.COUNTERS[1].COUNTERNAME, "prime enemies kills");
    EXPECT_EQ(TEMPMISSION.SWITCHES[0].SWITCHNAME, "autopilot");

    // A mission's own entries land behind the reserved ones, which no file touches.
    fill_rich(MISSION);
    save_ok();
    std::string text = read_file(path("rich.mis"));
    EXPECT_EQ(text.find("kills"), std::string::npos);
    EXPECT_EQ(text.find("autopilot"), std::string::npos);
    clear_mission(MISSION);
    MISSION.RUN.COUNTERS[0].COUNTERVAL = 7;
    load_ok("rich.mis");
    EXPECT_EQ(MISSION.COUNTERS[COUNTERRESERVEDN].COUNTERNAME, "score");
    EXPECT_EQ(MISSION.CLOCKS[55].CLOCKNAME, "countdown");
    EXPECT_EQ(MISSION.SWITCHES[76].SWITCHNAME, "door open");
    EXPECT_EQ(MISSION.COUNTERS[0].COUNTERNAME, "kills");
    EXPECT_EQ(MISSION.RUN.COUNTERS[0].COUNTERVAL, 7);
    EXPECT_EQ(MISSION.CLOCKS[54].CLOCKNAME, "");
    EXPECT_EQ(MISSION.SWITCHES[75].SWITCHNAME, "");
}

TEST_F(MissionTest, ScriptVocabulary) {
    EXPECT_STREQ(ACTTYPUSNAME[ACTTYPUSNONAMEINDEX], "end of episode");
    EXPECT_STREQ(ACTTYPUSNAME[ACTTYPUSFIRSTOBJINDEX], "immortal object");
    EXPECT_STREQ(ACTTYPUSNAME[ACTTYPUSLASTOBJINDEX], "mark object");
    EXPECT_STREQ(ACTTYPUSNAME[ACTZOOM], "zoom");
    EXPECT_STREQ(ACTGROUPNAME[ACTTYPUSGROUP[ACTMARKTARGETTYPE]], "object");
    EXPECT_STREQ(ACTGROUPNAME[ACTTYPUSGROUP[ACTHIDECLOCK]], "clock");
    EXPECT_EQ(ACTTYPUSRANGE[ACTSETCOUNTER].MIN, -999999);
    EXPECT_EQ(ACTTYPUSRANGE[ACTSHOWCLOCK].MAX, 999999);
    EXPECT_EQ(ACTTYPUSRANGE[ACTWINMISSION].MAX, 0);
    // Keywords must be told apart when read back.
    for (int32_t a = 0; a < ACTTYPUSN; a++)
        for (int32_t b = a + 1; b < ACTTYPUSN; b++) EXPECT_STRNE(ACTTYPUSNAME[a], ACTTYPUSNAME[b]);
}

TEST_F(MissionTest, AGroupPrefixEndsAtTheFirstUnderscoreUnlessTheNameBeginsWithIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"raid_north", "raid_"},
        {"raid_north_2", "raid_"},
        {"raid_", "raid_"},
        {"a_b", "a_"},
        {"_raid_north", ""},
        {"_", ""},
        {"raid", ""},
        {"", ""},
    };
    for (const auto& [name, group] : cases) EXPECT_EQ(group_prefix(name), group) << name;
}

// Saved and read back, in both forms of the installation, a rich mission is the same record;
// writing it again gives the same bytes.
TEST_F(MissionTest, RichMissionReadsBackFieldIdentical) {
    for (bool dev : {true, false}) {
        SCOPED_TRACE(dev ? "plain" : "scrambled");
        set_installation(dev);
        fill_rich(MISSION);
        save_ok();
        std::string file = path(dev ? "rich.mis" : "rich.ctx");
        ASSERT_TRUE(file_exists(file));
        std::string first = read_file(file);
        BUFFMISSION = MISSION;
        clear_mission(MISSION);
        load_ok("rich.mis");
        expect_same_mission(MISSION, BUFFMISSION);
        save_ok();
        if (dev) {
            EXPECT_EQ(read_file(file), first);
        }
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(FOLDER)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{dev ? "rich.mis" : "rich.ctx"}) << "no scratch file stays";
        std::filesystem::remove(file);
    }
}

// The escaped form shows in the file only where a text needs it; the file says so in its
// version line.
TEST_F(MissionTest, TrickyTextsAreStoredEscaped) {
    fill_rich(MISSION);
    save_ok();
    std::vector<std::string> lines = split_lines(read_file(path("rich.mis")));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "// version info, escaped texts");
    EXPECT_EQ(lines[1], "6, 1");
    EXPECT_EQ(lines[5], "#de#Die Falle /\\/ Teil 1");
    EXPECT_EQ(lines[6], "#en##1, the trap");
    EXPECT_EQ(lines[10], "\\#Anfang mit Raute");
    EXPECT_EQ(lines[11], "a /\\/ b /\\/\\/");
    auto has = [&](const std::string& L) { return std::find(lines.begin(), lines.end(), L) != lines.end(); };
    EXPECT_TRUE(has("C:\\\\path\\\\to\\\\x"));
    EXPECT_TRUE(has("byte \\xFF and \xE4"));
    EXPECT_TRUE(has("\\# still a line"));
    EXPECT_TRUE(has("#en##not a tag"));   // after a tag nothing ends a block
    EXPECT_TRUE(has("Kommandant, alt"));  // whole-line names keep their commas
    EXPECT_TRUE(has("x/\\/y"));
    EXPECT_TRUE(has("#hash"));  // a whole line, not a block line
    EXPECT_TRUE(has("t/\\/two, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"));
    EXPECT_TRUE(has("c\\,comma, 1, 0"));
    bool player = false;
    for (const std::string& l : lines)
        if (l.starts_with(
                "sh_player, -100, 200, 90, 5, 1, 1, 0, 0, 1, 500, 1, 1, 0, 142, 2147483648, 4294967294, -1,")) {
            player = true;
            EXPECT_TRUE(l.ends_with(", 7, -1, -1, -1, -1, -1, Leader\\, one, \\ lead,, esc/\\/ort")) << l;
        }
    EXPECT_TRUE(player);
    for (const std::string& l : lines) {
        if (l.find("//") == std::string::npos) continue;
        EXPECT_TRUE(l.starts_with("//")) << "a data line the reader would skip: " << l;
    }
}

// A mission of plain texts is written exactly in the long-standing form.
TEST_F(MissionTest, PlainMissionIsWrittenInTheCommonForm) {
    MISSION.FILENAME = "demo.mis";
    MISSION.NAM = {"Demo", "Demo"};
    MISSION.PLAYER.TYP = 0;
    MISSION.PLAYER.FOF = 1;
    save_ok();
    std::string prior;
    for (int32_t i = 0; i < 25; i++) prior += ", -1";
    EXPECT_EQ(read_file(path("demo.mis")), crlf({"// version info",
                                                 "6",
                                                 "// language number",
                                                 "2",
                                                 "// name",
                                                 "#de#Demo",
                                                 "#en#Demo",
                                                 "//",
                                                 "// description",
                                                 "#de#",
                                                 "#de#",
                                                 "#en#",
                                                 "#en#",
                                                 "//",
                                                 "// demo, no briefing, no return, camera, lock, difficulty",
                                                 "0, 0, 0, 0, 0, 0",
                                                 "//",
                                                 "// player name and picture",
                                                 "Dummy, 0",
                                                 "//",
                                                 "// player",
                                                 "// sh_player",
                                                 "sh_player, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0" + prior + ",,,,",
                                                 "//",
                                                 "// number of passives, spawners",
                                                 "0, 0",
                                                 "// passives",
                                                 "// spawners",
                                                 "//",
                                                 "// number of triggers",
                                                 "0",
                                                 "// triggers",
                                                 "//",
                                                 "// number of courses",
                                                 "0",
                                                 "//",
                                                 "// number of regions",
                                                 "0",
                                                 "//",
                                                 "// number of messages",
                                                 "0",
                                                 "//",
                                                 "// number of avatarnames",
                                                 "0",
                                                 "//",
                                                 "// number of counters",
                                                 "0",
                                                 "//",
                                                 "// number of clocks",
                                                 "0",
                                                 "//",
                                                 "// number of switches",
                                                 "0",
                                                 "//",
                                                 "// number of controlblocks",
                                                 "0"}));
}

TEST_F(MissionTest, EscapedFormDecoding) {
    struct Case {
        std::string stored, text;
    };
    const std::vector<Case> cases = {
        {"a/\\/b", "a//b"},         {"\\\\", "\\"},     {"\\x41\\x0d", "A\r"}, {"\\,\\ \\#", ", #"},
        {"\\q stays", "\\q stays"}, {"end\\", "end\\"}, {"\\x4", "\\x4"},      {"\\xZZ", "\\xZZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(mission_text_decode(c.stored), c.text) << c.stored;
    EXPECT_FALSE(mission_escaped("6"));
    EXPECT_TRUE(mission_escaped("6, 1"));
    EXPECT_FALSE(mission_escaped("6, 0"));
    EXPECT_FALSE(mission_escaped("6,"));
}

// ---- files of older versions ----

struct OldMission : MissionTest {
    void load_fixture(const std::string& NAME) {
        std::filesystem::copy_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/mission/" + NAME, path(NAME));
        load_ok(NAME);
    }
};

TEST_F(OldMission, Version0GetsTheDefaultsOfEverythingItLacks) {
    load_fixture("v0.mis");
    const MISSIONTYP& m = MISSION;
    EXPECT_EQ(m.FILENAME, "v0.mis");
    EXPECT_EQ(m.NEXTMISSION, -1);
    EXPECT_EQ(m.NAM, (MULTINAMETYP{"Alte Mission", "Old mission"}));
    EXPECT_EQ(m.DESCLINEN, (MULTILINENTYP{1, 2}));
    EXPECT_EQ(m.DESCRIPTION[1][1], "Second line");
    EXPECT_TRUE(m.DEMO);
    EXPECT_TRUE(m.NORETURN);
    EXPECT_FALSE(m.LOCK);        // the flag line's fifth value is not read before version 3
    EXPECT_EQ(m.DIFFICULTY, 0);  // nor its sixth before version 5

    const WOBJTYP& p = m.PLAYER;
    EXPECT_EQ(p.TYP, 0);
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.FOF, 1);
    EXPECT_TRUE(p.FLASH);
    EXPECT_FALSE(p.RND);
    EXPECT_EQ(p.ATTDIST, -1);
    EXPECT_EQ(p.SHIPNAME, "hero");
    EXPECT_EQ(p.COURSENAME, "c_one");
    EXPECT_EQ(p.COMMANDNAME, "");
    EXPECT_EQ(p.ESCORTNAME, "");  // not in version 0 files: the "escort" field is not read
    EXPECT_EQ(p.PREDAMAGE, 0);
    EXPECT_EQ(p.SHIPSPACENR, -1);
    EXPECT_EQ(p.GUNS[0], 0);
    EXPECT_EQ(p.GUNS[1], -1);
    EXPECT_EQ(p.GUNS[2], -2);
    EXPECT_EQ(p.GUNS[3], 1);
    EXPECT_EQ(p.ROCKETS, VALROCKETEMPTY);
    // ten group values 7, 0, 16, 1, 2, 4, 32, 64, 128, 8 spread over the twenty target types
    const VALPRIORTYP expected = {0x8E, PRIORNONE, 0x110, 0x2, 0x84,  0x8,   0x220, 0x330, 0x440, 0x0,
                                  0x8E, 0x110,     0x8,   0x8, 0x220, 0x220, 0x220, 0x0,   0x0,   0x0};
    EXPECT_EQ(p.TARGPRIOR, expected);

    ASSERT_EQ(m.ASTN, 1);
    EXPECT_EQ(m.SPAWNERN, 0);  // the count line had no spawner count
    EXPECT_TRUE(m.AST[0] == (MASTTYP{100, 200, 0, 5, 0, -1, 300, 10, -1}));
    ASSERT_EQ(m.TRIGGERN, 1);
    EXPECT_EQ(m.TRIGGERS[0].TRIGGERNAME, "t_gate");
    EXPECT_EQ(m.TRIGGERS[0].COUNTN, 2);
    EXPECT_TRUE(m.TRIGGERS[0].PLAYERFLAG);
    EXPECT_EQ(m.TRIGGERS[0].TRIGGERTEXT, (MULTINAMETYP{"", ""}));
    ASSERT_EQ(m.COURSEN, 1);
    ASSERT_EQ(m.COURSES[0].PTN, 2);
    EXPECT_TRUE(m.COURSES[0].RELFLAG);
    EXPECT_TRUE(m.COURSES[0].PTS[1] == (COURSEPTTYP{{"Punkt zwei", "Point two"}, 50, 60, 0, 70, 80, 16, 65536}));
    ASSERT_EQ(m.WAVEN, 1);
    EXPECT_EQ(m.WAVES[0].WAVENAME, "r_one");
    EXPECT_TRUE(m.WAVES[0].ACTIVATEINIT);
    ASSERT_EQ(m.WAVES[0].OBJN, 1);
    const WOBJTYP& d = m.WAVES[0].OBJS[0];
    EXPECT_EQ(d.TYP, 1);
    EXPECT_EQ(d.ANG, 180);
    EXPECT_TRUE(d.MIR);
    EXPECT_TRUE(d.PRIME);
    EXPECT_EQ(d.ATTDIST, 400);
    EXPECT_EQ(d.COMMANDNAME, "hero");
    EXPECT_EQ(d.TARGPRIOR[19], 0x2u);
    ASSERT_EQ(m.TEXTSERIESN, 1);
    EXPECT_EQ(m.TEXTSERIES[0].TEXTS[0].OBJNAME, "hero");
    EXPECT_EQ(m.TEXTSERIES[0].TEXTS[0].DURATION, 5);
    EXPECT_EQ(m.TEXTSERIES[0].TEXTS[0].TEXT[1][0], "Hello");
    EXPECT_EQ(m.AVATARNAMES[0], "Kapit\xE4n");
    // An old file is read as it stands: backslashes are its own text.
    EXPECT_EQ(m.COUNTERS[COUNTERRESERVEDN].COUNTERNAME, "back\\slash\\, kept");
    EXPECT_EQ(m.SWITCHES[SWITCHRESERVEDN].SWITCHNAME, "door");
    ASSERT_EQ(m.CONTROLN, 1);
    const CONTROLTYP& c = m.CONTROLS[0];
    EXPECT_EQ(c.CONDN, 1);
    EXPECT_EQ(c.CONDS[0].CONDTYPUS, CONDSWITCH);
    EXPECT_EQ(c.ACTN, 2);
    EXPECT_EQ(c.ACTS[0].ACTTYPUS, ACTWINMISSION);
    EXPECT_EQ(c.ACTS[0].ACTVAL, NOLINK);                 // two fields: no value
    EXPECT_EQ(c.ACTS[1].ACTTYPUS, ACTTYPUSNONAMEINDEX);  // an unknown keyword
    EXPECT_EQ(c.ACTS[1].ACTNAME, "r_one");
    EXPECT_EQ(c.ACTS[1].ACTVAL, 3);

    // Written back it is a version 6 file with the unknown action as "end of episode" and the
    // action without value on two fields.
    save_ok();
    std::vector<std::string> lines = split_lines(read_file(path("v0.mis")));
    EXPECT_EQ(lines[1], "6, 1");  // the counter's backslashes now need escaping
    auto has = [&](const std::string& L) { return std::find(lines.begin(), lines.end(), L) != lines.end(); };
    EXPECT_TRUE(has("win mission,"));
    EXPECT_TRUE(has("end of episode, r_one, 3"));
    EXPECT_TRUE(has("back\\\\slash\\\\, kept"));
    BUFFMISSION = MISSION;
    load_ok("v0.mis");
    expect_same_mission(MISSION, BUFFMISSION);
}

TEST_F(OldMission, Version3HasLockAndEscortButNoRndAnglesOrDifficulty) {
    load_fixture("v3.mis");
    const MISSIONTYP& m = MISSION;
    EXPECT_TRUE(m.NOBRIEFING);
    EXPECT_TRUE(m.CAMERAMODE);
    EXPECT_TRUE(m.LOCK);
    EXPECT_EQ(m.DIFFICULTY, 0);
    EXPECT_EQ(m.PLAYER.ANG, 270);
    EXPECT_TRUE(m.PLAYER.MIR);
    EXPECT_FALSE(m.PLAYER.RND);
    EXPECT_EQ(m.PLAYER.ESCORTNAME, "wing");
    VALPRIORTYP three;
    three.fill(0x86);
    EXPECT_EQ(m.PLAYER.TARGPRIOR, three);
    ASSERT_EQ(m.SPAWNERN, 1);
    EXPECT_TRUE(m.SPAWNER[0] == (MSPAWNERTYP{0, 10, 20, 3}));
    EXPECT_EQ(m.TRIGGERS[0].TRIGGERTEXT, (MULTINAMETYP{"Tor", "Gate"}));
    EXPECT_EQ(m.TRIGGERS[0].FOF, 4);
    EXPECT_TRUE(m.TRIGGERS[0].LOCKINIT);
    EXPECT_TRUE(m.TRIGGERS[0].MULTICOUNT);
    EXPECT_FALSE(m.TRIGGERS[0].DIRECTION);
    EXPECT_TRUE(m.COURSES[0].PTS[0] == (COURSEPTTYP{{"", "Only English"}, 11, 12, 0, 13, 14, 3, 0}));
    const WOBJTYP& t = m.WAVES[0].OBJS[0];
    EXPECT_EQ(m.WAVES[0].SOUNDNAME, "sn_msg_hello.wav");
    EXPECT_EQ(t.TYP, 2);
    EXPECT_EQ(t.ESCORTNAME, "hero");
    EXPECT_EQ(t.TARGPRIOR, VALPRIORNONE);
    EXPECT_EQ(t.GUNS, VALWEAPONEMPTY);
    EXPECT_EQ(t.ROCKETS[0], 0);
    EXPECT_EQ(t.ROCKETS[1], -2);
    EXPECT_EQ(m.CLOCKN, 1);
    EXPECT_EQ(m.CLOCKS[CLOCKRESERVEDN].CLOCKNAME, "countdown");
}

TEST_F(OldMission, Version5HasDifficultyRndAndAnglesButOldPriorities) {
    load_fixture("v5.mis");
    const MISSIONTYP& m = MISSION;
    EXPECT_EQ(m.NAM[0], "Mission f\xFCnf");
    EXPECT_FALSE(m.LOCK);
    EXPECT_EQ(m.DIFFICULTY, 4);
    EXPECT_TRUE(m.PLAYER.RND);
    EXPECT_EQ(m.PLAYER.ATTDIST, 250);
    EXPECT_EQ(m.PLAYER.TARGPRIOR[0], 0x196u);  // 19 = 16 + 2 + 1
    EXPECT_EQ(m.PLAYER.TARGPRIOR[1], 0x0u);    // 48: two groups at once give nothing
    EXPECT_EQ(m.PLAYER.TARGPRIOR[2], 0x8Eu);   // -1
    EXPECT_EQ(m.PLAYER.TARGPRIOR[3], PRIORNONE);
    EXPECT_EQ(m.PLAYER.TARGPRIOR[10], 0x196u);
    EXPECT_EQ(m.PLAYER.TARGPRIOR[11], 0x8Eu);
    EXPECT_TRUE(m.COURSES[0].PTS[0] == (COURSEPTTYP{{"Eins", "One"}, 11, 12, 45, 13, 14, 0, 0}));
}

TEST_F(OldMission, OneLanguageGivesTheSecondItsEmptyTexts) {
    MISSION.DESCRIPTION[1][1] = "kept";
    load_fixture("lang1.mis");
    const MISSIONTYP& m = MISSION;
    EXPECT_EQ(m.NAM, (MULTINAMETYP{"Nur Deutsch", ""}));
    EXPECT_EQ(m.DESCLINEN, (MULTILINENTYP{1, 1}));
    EXPECT_EQ(m.DESCRIPTION[0][0], "Eine Zeile");
    EXPECT_EQ(m.DESCRIPTION[1][0], " ");
    EXPECT_EQ(m.DESCRIPTION[1][1], "kept");  // lines past the count are left alone
    EXPECT_EQ(m.DIFFICULTY, 1);
    EXPECT_EQ(m.TRIGGERS[0].TRIGGERTEXT, (MULTINAMETYP{"Tor", ""}));
    EXPECT_EQ(m.COURSES[0].PTS[0].PTTEXT, (MULTINAMETYP{"Punkt", ""}));
    const TEXTTYP& t = m.TEXTSERIES[0].TEXTS[0];
    EXPECT_EQ(t.LINEN, (MULTILINENTYP{1, 1}));
    EXPECT_EQ(t.TEXT[0][0], "Nachricht");
    EXPECT_EQ(t.TEXT[1][0], " ");
    EXPECT_EQ(t.DURATION, 9);
}

// ---- broken and hostile files ----

// A minimal version 6 file without comments, one part per section, so that each case changes
// only its own part and line numbers stay plain: the version is line 1, the player line 11,
// the count lines 12 (asteroid fields, spawners) to 21 (control blocks).
struct FileParts {
    std::vector<std::string> head = {
        "6", "2", "#de#N", "#en#N", "#de#", "#de#", "#en#", "#en#", "0, 0, 0, 0, 0, 0", "Dummy, 0"};
    std::vector<std::string> player = {player_line("sh_player")};
    std::vector<std::string> passives = {"0, 0"};
    std::vector<std::string> triggers = {"0"}, courses = {"0"}, regions = {"0"}, messages = {"0"};
    std::vector<std::string> avatars = {"0"}, counters = {"0"}, clocks = {"0"}, switches = {"0"};
    std::vector<std::string> controls = {"0"};
    static std::string player_line(const std::string& MODEL, const std::string& G = "0", const std::string& R = "0") {
        std::string s = MODEL + ", 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, " + G + ", " + R;
        for (int32_t i = 0; i < 25; i++) s += ", -1";
        return s + ",,,,";
    }
    std::string text() const {
        std::vector<std::string> all;
        for (const auto* part : {&head, &player, &passives, &triggers, &courses, &regions, &messages, &avatars,
                                 &counters, &clocks, &switches, &controls})
            all.insert(all.end(), part->begin(), part->end());
        return crlf(all);
    }
};

TEST_F(MissionTest, BrokenFilesAreRefusedNamingFileAndLine) {
    const std::string at = "mission " + FOLDER + "/bad.mis line ";
    struct Case {
        const char* what;
        std::function<void(FileParts&)> change;
        std::string fatal;
    };
    const std::vector<Case> cases = {
        {"a newer version", [](FileParts& f) { f.head[0] = "7"; }, at + "1: version 7 is unknown (0 to 6 are read)"},
        {"no version", [](FileParts& f) { f.head[0] = "six"; }, at + "1: the version is no number: \"six\""},
        {"three languages", [](FileParts& f) { f.head[1] = "3"; },
         at + "2: the number of languages is not 1 or 2: \"3\""},
        {"no language", [](FileParts& f) { f.head[1] = "0"; }, at + "2: the number of languages is not 1 or 2: \"0\""},
        {"cut after the player",
         [](FileParts& f) {
             for (auto* p : {&f.passives, &f.triggers, &f.courses, &f.regions, &f.messages, &f.avatars, &f.counters,
                             &f.clocks, &f.switches, &f.controls})
                 p->clear();
         },
         at + "12: the file ends before the number of asteroid fields and spawners"},
        {"cut inside an object",
         [](FileParts& f) {
             f.player = {FileParts::player_line("sh_player", "1")};
             for (auto* p : {&f.passives, &f.triggers, &f.courses, &f.regions, &f.messages, &f.avatars, &f.counters,
                             &f.clocks, &f.switches, &f.controls})
                 p->clear();
         },
         at + "12: the file ends before the guns of an object"},
        {"a region count with a trailing comma", [](FileParts& f) { f.regions = {"3,"}; },
         at + "15: the number of regions is no number: \"3,\""},
        {"a negative trigger count", [](FileParts& f) { f.triggers = {"-1"}; },
         at + "13: the number of triggers is below 0: -1"},
        {"an empty count line", [](FileParts& f) { f.clocks = {""}; },
         at + "19: the number of clocks is no number: \"\""},
        {"more objects than the file holds",
         [](FileParts& f) {
             f.regions = {"1", "r, , 0, 0, 2000000000, 0", FileParts::player_line("sh_drone")};
         },
         at + "24: the file ends before an object line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileParts f;
        c.change(f);
        write_file(path("bad.mis"), f.text());
        EXPECT_EQ(fatal_of([] { LOADMISSION("bad.mis"); }), c.fatal);
    }
    write_file(path("empty.mis"), "");
    EXPECT_EQ(fatal_of([] { LOADMISSION("empty.mis"); }),
              "mission " + FOLDER + "/empty.mis line 1: the file ends before the version");
}

TEST_F(MissionTest, MissionNamesStayInTheirFolder) {
    write_file("outside.mis", FileParts().text());
    for (const char* name : {"../../../outside.mis", "sub/x.mis", "..", "", "a\\b.mis"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fatal_of([&] { LOADMISSION(name); }), std::string("file ") + name + " 123");
        MISSION.FILENAME = name;
        EXPECT_EQ(fatal_of(SAVEMISSION), std::string("file ") + name + " 123");
    }
    EXPECT_EQ(read_file("outside.mis"), FileParts().text());
    EXPECT_EQ(fatal_of([] { LOADMISSION("nosuch.mis"); }), "file nosuch.mis 2");
}

// Unknown names are warnings with the texts the log has always shown; the whole file is read
// and any warning makes the load fail at its end.
TEST_F(MissionTest, UnknownNamesAreCountedAndFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(FileParts&)> change;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"ship", [](FileParts& f) { f.player = {FileParts::player_line("sh_nope")}; }, {"> sh_nope< not found"}},
        {"spawner",
         [](FileParts& f) {
             f.passives = {"0, 1", "sp_nope, 1, 2, 3"};
         },
         {">sp_nope< not found"}},
        {"message sound",
         [](FileParts& f) {
             f.messages = {"1", "s, 1, 1", ", sn_nope.wav, -1, -1, -1, -1, 0, 1, 0, 0", "#de#", "#de#", "#en#", "#en#"};
         },
         {" >sn_nope.wav< not found"}},
        {"gun and rocket",
         [](FileParts& f) {
             f.player = {FileParts::player_line("sh_player", "1", "1"),
                         "wp_gun, wp_nope, -2, , -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1",
                         "rk_nope, rk_dart, -1, -1, -1, -1, -1, -1, -1, -1"};
         },
         {" >wp_nope< not found", ">rk_nope< not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileParts f;
        c.change(f);
        write_file(dir.path + "/log.txt", "");
        write_file(path("bad.mis"), f.text());
        EXPECT_EQ(fatal_of([] { LOADMISSION("bad.mis"); }),
                  "mission " + FOLDER + "/bad.mis has " + std::to_string(c.warnings.size()) + " warnings");
        EXPECT_EQ(warnings(), c.warnings);
    }
    // the last case: an unknown gun is -1, "-2" stays, an empty field is -1
    EXPECT_EQ(MISSION.PLAYER.GUNS[0], 0);
    EXPECT_EQ(MISSION.PLAYER.GUNS[1], -1);
    EXPECT_EQ(MISSION.PLAYER.GUNS[2], -2);
    EXPECT_EQ(MISSION.PLAYER.GUNS[3], -1);
    EXPECT_EQ(MISSION.PLAYER.ROCKETS[1], 0);
}

// Every table keeps its capacity: the surplus is read past (what follows still reads right),
// dropped and warned about.
TEST_F(MissionTest, DataBeyondATableIsCutAndWarned) {
    auto repeat = [](std::vector<std::string>& OUT, int32_t N, const std::vector<std::string>& ENTRY) {
        for (int32_t i = 0; i < N; i++) OUT.insert(OUT.end(), ENTRY.begin(), ENTRY.end());
    };
    const std::string at = "mission " + FOLDER + "/big.mis line ";
    struct Case {
        const char* what;
        std::function<void(FileParts&)> change;
        std::string warning;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"asteroid fields",
         [&](FileParts& f) {
             f.passives = {"21, 0"};
             repeat(f.passives, 21, {"1, 2, 3, 4, 0, -1, 5, 6"});
         },
         at + "12: 21 asteroid fields, room for 20: the rest is dropped", [] { EXPECT_EQ(MISSION.ASTN, 20); }},
        {"triggers",
         [&](FileParts& f) {
             f.triggers = {"61"};
             repeat(f.triggers, 61, {"t, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1", "#de#x", "#en#y"});
         },
         at + "13: 61 triggers, room for 60: the rest is dropped", [] { EXPECT_EQ(MISSION.TRIGGERN, 60); }},
        {"course points",
         [&](FileParts& f) {
             f.courses = {"1", "c, 21, 0"};
             repeat(f.courses, 21, {"1, 2, 3, 4, 5, 0, 0", "#de#", "#en#"});
         },
         at + "15: 21 points of course c, room for 20: the rest is dropped",
         [] { EXPECT_EQ(MISSION.COURSES[0].PTN, 20); }},
        {"objects of a region",
         [&](FileParts& f) {
             f.regions = {"1", "r, , 0, 0, 51, 1"};
             repeat(f.regions, 51, {FileParts::player_line("sh_drone")});
         },
         at + "16: 51 objects of region r, room for 50: the rest is dropped",
         [] { EXPECT_EQ(MISSION.WAVES[0].OBJN, 50); }},
        {"description lines",
         [](FileParts& f) {
             f.head = {"6",       "2",    "#de#N", "#en#N", "#de#",
                       "1",       "2",    "3",     "4",     "5",
                       "6",       "#de#", "#en#",  "#en#",  "0, 0, 0, 0, 0, 0",
                       "Dummy, 0"};
         },
         at + "12: the description of 6 lines, room for 5: the rest is dropped",
         [] {
             EXPECT_EQ(MISSION.DESCLINEN[0], 5);
             EXPECT_EQ(MISSION.DESCRIPTION[0][4], "5");
         }},
        {"messages of a series",
         [&](FileParts& f) {
             f.messages = {"1", "s, 21, 1"};
             repeat(f.messages, 21, {", , -1, -1, -1, -1, 0, 1, 0, 0", "#de#", "a", "#de#", "#en#", "#en#"});
         },
         at + "17: 21 messages of series s, room for 20: the rest is dropped",
         [] { EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTN, 20); }},
        {"avatar names",
         [&](FileParts& f) {
             f.avatars = {"51"};
             repeat(f.avatars, 51, {"name"});
         },
         at + "17: 51 avatar names, room for 50: the rest is dropped", [] { EXPECT_EQ(MISSION.AVATARNAMEN, 50); }},
        {"counters",
         [&](FileParts& f) {
             f.counters = {"178"};
             repeat(f.counters, 178, {"c"});
         },
         at + "18: 178 counters, room for 177: the rest is dropped",
         [] {
             EXPECT_EQ(MISSION.COUNTERN, 177);
             EXPECT_EQ(MISSION.COUNTERS[COUNTERMAXN - 1].COUNTERNAME, "c");
         }},
        {"clocks",
         [&](FileParts& f) {
             f.clocks = {"51"};
             repeat(f.clocks, 51, {"k"});
         },
         at + "19: 51 clocks, room for 50: the rest is dropped",
         [] { EXPECT_EQ(MISSION.CLOCKS[CLOCKTABLEN - 1].CLOCKNAME, "k"); }},
        {"switches",
         [&](FileParts& f) {
             f.switches = {"125"};
             repeat(f.switches, 125, {"s"});
         },
         at + "20: 125 switches, room for 124: the rest is dropped", [] { EXPECT_EQ(MISSION.SWITCHN, 124); }},
        {"conditions and a byte count of actions",
         [&](FileParts& f) {
             f.controls = {"1", "cb, 0, 1, 11, 256"};
             repeat(f.controls, 11, {"0, c, 1, 1"});
             repeat(f.controls, 256, {"zoom, , 2"});
         },
         at + "23: 11 conditions of control block cb, room for 10: the rest is dropped",
         [] {
             EXPECT_EQ(MISSION.CONTROLS[0].CONDN, 10);
             EXPECT_EQ(MISSION.CONTROLS[0].ACTN, 20);
             EXPECT_EQ(MISSION.CONTROLS[0].ACTS[19].ACTTYPUS, ACTZOOM);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileParts f;
        c.change(f);
        // A section after the cut one shows that reading kept its place.
        f.switches = f.switches == std::vector<std::string>{"0"} ? std::vector<std::string>{"1", "after"} : f.switches;
        write_file(dir.path + "/log.txt", "");
        write_file(path("big.mis"), f.text());
        clear_mission(MISSION);
        std::string m = fatal_of([] { LOADMISSION("big.mis"); });
        EXPECT_TRUE(m.ends_with("/big.mis has 1 warnings") || m.ends_with("/big.mis has 2 warnings")) << m;
        ASSERT_FALSE(warnings().empty());
        EXPECT_EQ(warnings()[0], c.warning);
        c.check();
        if (f.switches[0] == "1") {
            EXPECT_EQ(MISSION.SWITCHES[SWITCHRESERVEDN].SWITCHNAME, "after");
        }
    }
}

// A course point's speed and distance beyond what play's arithmetic carries are held when read,
// with the warning naming file, line and field; the packed branch target keeps all 32 bits.
TEST_F(MissionTest, ACoursePointsSpeedAndDistanceAreHeldWhenRead) {
    const std::string at = "mission " + FOLDER + "/far.mis line 16: ";
    struct Case {
        const char* point;
        std::string warning;
        int32_t speed, dist;
    };
    const Case cases[] = {
        {"1, 2, 3, 2147483647, 5, 0, -1", at + "course point speed 2147483647 held to 1000000", 1000000, 5},
        {"1, 2, 3, -2147483648, 5, 0, -1", at + "course point speed -2147483648 held to -1000000", -1000000, 5},
        {"1, 2, 3, 4, 2147483647, 0, -1", at + "course point distance 2147483647 held to 100000000", 4, 100000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        FileParts f;
        f.courses = {"1", "c, 1, 0", c.point, "#de#", "#en#"};
        write_file(dir.path + "/log.txt", "");
        write_file(path("far.mis"), f.text());
        clear_mission(MISSION);
        EXPECT_TRUE(fatal_of([] { LOADMISSION("far.mis"); }).ends_with("/far.mis has 1 warnings"));
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_EQ(warnings()[0], c.warning);
        const COURSEPTTYP& p = MISSION.COURSES[0].PTS[0];
        EXPECT_EQ(p.SPEED, c.speed);
        EXPECT_EQ(p.DIST, c.dist);
        EXPECT_EQ(p.ACTIONPT, -1);
    }
}

TEST_F(MissionTest, PriorityWordsReadBackAsWritten) {
    struct Case {
        std::string field;
        uint32_t word;
    };
    const std::vector<Case> cases = {{"-1", PRIORNONE},
                                     {"0", 0},
                                     {"142", 0x8E},
                                     {"2147483648", 0x80000000},
                                     {"4294967294", 0xFFFFFFFE},
                                     {"4294967295", PRIORNONE},
                                     {"-2", 0xFFFFFFFE},
                                     {"4294967296", 0},
                                     {"x", 0},
                                     {"$10", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FileParts f;
        std::string line = "sh_player, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, " + c.field;
        for (int32_t i = 1; i < 25; i++) line += ", -1";
        f.player = {line + ",,,,"};
        write_file(path("p.mis"), f.text());
        load_ok("p.mis");
        EXPECT_EQ(MISSION.PLAYER.TARGPRIOR[0], c.word);
        EXPECT_EQ(MISSION.PLAYER.TARGPRIOR[1], PRIORNONE);
    }
}

// ---- writing safely ----

namespace {
int fail_rename(const char*, const char*) {
    errno = EACCES;
    return -1;
}
FILE* create_on_full_disk(const char* PATH, TEXTOPENHOW HOW) {
    if (HOW == TOPEN_CREATE) return std::fopen("/dev/full", "wb");
    return text_open_file(PATH, HOW);
}
FILE* refuse_create(const char* PATH, TEXTOPENHOW HOW) {
    if (HOW == TOPEN_CREATE) {
        errno = EACCES;
        return nullptr;
    }
    return text_open_file(PATH, HOW);
}
}  // namespace

TEST_F(MissionTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::string old = "the old mission\r\n";
    struct Case {
        const char* what;
        TEXTOPENHOOK open;
        TEXTPATHHOOK rename;
        std::string fatal;
    };
    const std::vector<Case> cases = {
        {"create refused", refuse_create, ::rename, "file m01.mis 5"},
        {"disk full", create_on_full_disk, ::rename, "file m01.mis 112"},
        {"rename refused", text_open_file, fail_rename, "file m01.mis 5"},
    };
    text_retry_attempts = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.open == create_on_full_disk && !file_exists("/dev/full")) continue;
        write_file(path("m01.mis"), old);
        fill_rich(MISSION);
        MISSION.FILENAME = "m01.mis";
        TEXTFILEHOOKS.open = c.open;
        TEXTFILEHOOKS.rename = c.rename;
        EXPECT_EQ(fatal_of(SAVEMISSION), c.fatal);
        TEXTFILEHOOKS.open = TEXTFILE_HOOKS{}.open;
        TEXTFILEHOOKS.rename = TEXTFILE_HOOKS{}.rename;
        EXPECT_EQ(read_file(path("m01.mis")), old);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(FOLDER)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"m01.mis"});
        EXPECT_EQ(FILES[FID_MIS].FNAME, "m01.mis");
    }
    // and when nothing fails the file is replaced
    save_ok();
    EXPECT_NE(read_file(path("m01.mis")), old);
}

// The demo mission is written by hand in exactly the form the writer gives, so the editor
// rewrites it without a change.
TEST_F(MissionTest, DemoMissionIsInTheWrittenForm) {
    set_list(SHIPNAMELIST, {"sh_terran_player", "sh_vesk_marauder", "sh_vesk_raider"});
    set_list(WEAPONNAMELIST, {"wp_terran_cannon", "wp_vesk_blaster", "wp_vesk_repeater"});
    set_list(SPAWNNAMELIST, {"sp_stars"});
    const std::string source = read_file(std::string(KR_SOURCE_DIR) + "/data/tree/campaign/main/mission/mis001.mis");
    write_file(path("mis001.mis"), source);
    load_ok("mis001.mis");
    EXPECT_EQ(MISSION.PLAYER.TYP, 0);
    EXPECT_EQ(MISSION.ASTN, 1);
    EXPECT_EQ(MISSION.COURSEN, 1);
    EXPECT_EQ(MISSION.TRIGGERN, 4);
    EXPECT_EQ(MISSION.CONTROLN, 11);
    ASSERT_EQ(MISSION.WAVEN, 5);
    EXPECT_EQ(MISSION.WAVES[0].OBJN + MISSION.WAVES[1].OBJN, 3);
    EXPECT_EQ(MISSION.WAVES[1].OBJS[0].GUNS[0], 2);
    save_ok();
    EXPECT_EQ(read_file(path("mis001.mis")), source);
}
