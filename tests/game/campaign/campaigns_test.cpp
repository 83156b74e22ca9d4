// Campaign lists, the selection of a campaign with its episode file header, the header rewrite,
// the episode list and the editor's file utilities.
#include "game/campaign/campaigns.h"

#include <cerrno>
#include <string>
#include <vector>

#include "game/campaign/catalogue.h"
#include "game/gamedir_fixture.h"

namespace {

// Runs the campaign functions on real files written into the directory that GameDir prepares. A
// typical test writes episode files with make_campaign, fills CAMPAIGNDEFNAMELIST or the list
// file, calls SET_CAMPAIGN or GET_CAMPAIGNS, and then checks the globals CMPHEAD, CAMPAIGN and
// FILES, the lines on disk and the warning counter. These globals outlive a test, so SetUp resets
// the campaign state after the base fixture. A fatal error shows up as a thrown HalvornError plus
// a stored message, which a test clears with reset_myerror before it goes on to another failure.
struct Campaigns : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        // The order fixes the race numbers the tests expect: terran is 0 and vesk is 1.
        set_list(RACEDEFNAMELIST, {"terran", "vesk"});
        reset_campaigns();
    }
    // Creating the mission subfolder creates the campaign folder on the way, so the episode file
    // can be written right after. A second call with the same name replaces the episode file,
    // which the table-driven tests rely on.
    static void make_campaign(const std::string& C, const std::vector<std::string>& LINES) {
        std::filesystem::create_directories("campaign/" + C + "/mission");
        write_file("campaign/" + C + "/episode.txt", crlf(LINES));
    }
    // Undoes the crlf() of make_campaign, so the result compares directly with the list of lines
    // that was written.
    static std::vector<std::string> episode(const std::string& C) {
        return split_lines(read_file("campaign/" + C + "/episode.txt"));
    }
    // Fills only the normal list. The fan list, campaignfan.txt, is written by the one test that
    // needs it.
    static void list_campaigns(const std::vector<std::string>& NAMES) {
        std::filesystem::create_directories("campaign");
        write_file("campaign/campaign.txt", crlf(NAMES));
    }
};

// A campaign with both languages and two episodes; FLAGS is its flag line.
std::vector<std::string> two_language_file(const std::string& NAME, const std::string& FLAGS) {
    // The order of the lines is the format: a leading number, the language count, one name per
    // language, the line with class, image and race, the flags, the author, one tagged description
    // block per language, the episode count, and then for each episode its names, its mission
    // count and its files. The comment lines in between, one of them inside the English
    // description, check that readers skip them wherever they stand.
    return {"// version",
            "0",
            "2",
            "#de#" + NAME + " de",
            "#en#" + NAME,
            "770, dummy, 4, vesk",
            FLAGS,
            "Korvath team",
            "#de#",
            "Erste Zeile",
            "Zweite Zeile",
            "#de#",
            "#en#",
            "// the English text",
            "First line",
            "#en#",
            "// episodes",
            "2",
            "#de#Anfang",
            "#en#Start",
            "2",
            "L00.MIS",
            "L01.MIS",
            "#de#Ende",
            "#en#End",
            "1",
            "L02.MIS"};
}

// Both counters are global and keep their value between tests, so a test that checks them sets
// them to 0 first.
int removals = 0;
int sleeps = 0;
// Fails the way the C function remove() does when access is denied, with -1 and errno set, and
// leaves the file on disk. The caller therefore meets the same failure on every retry.
int refusing_remove(const char*) {
    removals++;
    errno = EACCES;
    return -1;
}
// Counts the pauses instead of waiting, so the retries cost no test time.
void counting_sleep(int32_t) { sleeps++; }

}  // namespace

// The flag line "1, 0, 257, 0" fills system, playable, available and editable in this order;
// mixing the values shows a swapped pair.
TEST_F(Campaigns, SelectingACampaignReadsItsHeaderAndPointsTheFileTable) {
    make_campaign("alpha", two_language_file("Alpha", "1, 0, 257, 0"));
    set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
    SET_CAMPAIGN(0);
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_EQ(CMPHEAD.CMPNAME[0], "Alpha de");
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "Alpha");
    EXPECT_EQ(CMPHEAD.CMPCLASS, CCKR);  // 770 = 3 * 256 + 2
    EXPECT_EQ(CMPHEAD.CMPTYP, 2);
    EXPECT_EQ(CMPHEAD.CMPIMAGE, 4);
    // The header holds the name "vesk"; its position in RACEDEFNAMELIST is stored.
    EXPECT_EQ(CMPHEAD.CMPRACE, 1);
    EXPECT_TRUE(CMPHEAD.CMPSYSTEM);
    EXPECT_FALSE(CMPHEAD.CMPPLAYABLE);
    EXPECT_TRUE(CMPHEAD.CMPAVAILABLE);  // the low byte of 257
    EXPECT_FALSE(CMPHEAD.CMPEDITABLE);
    EXPECT_EQ(CMPHEAD.CMPAUTHOR, "Korvath team");
    // One line count per language, German first. The English block holds two lines, but the
    // comment line is not counted.
    EXPECT_EQ(CMPHEAD.CMPDESCLINEN, (MULTILINENTYP{2, 1}));
    EXPECT_EQ(CMPHEAD.CMPDESCRIPTION[0][1], "Zweite Zeile");
    EXPECT_EQ(CMPHEAD.CMPDESCRIPTION[1][0], "First line");
    EXPECT_EQ(CMPHEAD.EPIN, 2);
    // The temporary files live in the same folder as the file they replace, so selecting a
    // campaign has to move all of these entries together. The mission entries go one folder
    // deeper.
    for (int32_t id : {FID_EPI, FID_TMP1, FID_TMP2}) EXPECT_EQ(FILES[id].DIRNAME, "campaign/alpha");
    for (int32_t id : {FID_MIS, FID_TMPMIS}) EXPECT_EQ(FILES[id].DIRNAME, "campaign/alpha/mission");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    // A two-language file in use is not rewritten.
    EXPECT_EQ(episode("alpha"), two_language_file("Alpha", "1, 0, 257, 0"));
}

TEST_F(Campaigns, HeaderEdgeCases) {
    // No description lines at all, an undefined race, six description lines.
    make_campaign("beta", {"0", "2", "#de#B", "#en#B", "0, dummy, 0, martian", "0, 1, 1, 1", "", "#de#", "#de#", "#en#",
                           "1", "2", "3", "4", "5", "6", "#en#", "3"});
    set_list(CAMPAIGNDEFNAMELIST, {"beta"});
    SET_CAMPAIGN(0);
    ASSERT_FALSE(ISERROR());
    // An unknown race gives no number, but its name is kept in CMPRACENAME, so that a later header
    // rewrite can put it back.
    EXPECT_EQ(CMPHEAD.CMPRACE, NONE);
    EXPECT_EQ(CMPHEAD.CMPRACENAME, "martian");
    // The blank line after the flags is taken as an empty author. Were it skipped as blank, the
    // first "#de#" would be read as the author and the rest would shift.
    EXPECT_EQ(CMPHEAD.CMPAUTHOR, "");
    // Of the six English lines "1" to "6" the first five are kept. They look like numbers but
    // count as text because they stand between the tags.
    EXPECT_EQ(CMPHEAD.CMPDESCLINEN, (MULTILINENTYP{0, 5}));
    EXPECT_EQ(CMPHEAD.CMPDESCRIPTION[1][4], "5");
    EXPECT_EQ(CMPHEAD.EPIN, 3);  // the count is found after an empty description
    // The single warning is the one for the sixth description line; the undefined race adds none.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    EXPECT_TRUE(logged("WARNING: file campaign/beta/episode.txt: description lines beyond the 5th ignored"));
}

// Selects a good campaign first, so that each failure has a selection it could damage, then checks
// after every failure that number, header and folders still belong to alpha.
TEST_F(Campaigns, AFailedSelectionIsFatalAndChangesNothing) {
    make_campaign("alpha", two_language_file("Alpha", "1, 1, 1, 0"));
    make_campaign("short", {"0", "2", "#de#S", "#en#S", "0, dummy, 0, terran"});
    set_list(CAMPAIGNDEFNAMELIST, {"alpha", "short", "ghost", "../alpha"});
    SET_CAMPAIGN(0);
    ASSERT_FALSE(ISERROR());
    struct Case {
        int32_t nr;
        const char* message;
    };
    // The list has entries 0 to 3. Entry 1 breaks off after the race line, entry 2 has no folder,
    // entry 3 has a name that leads out of the campaign folder, and 4 is one past the end.
    const Case cases[] = {
        {1, "file campaign/short/episode.txt ends in its header"},
        {2, "file episode.txt 3"},
        {3, "campaign folder \"../alpha\" refused"},
        {4, "campaign 4 not listed"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(SET_CAMPAIGN(c.nr), HalvornError) << c.nr;
        EXPECT_EQ(error_message(), c.message);
        // Clears the fatal error, so that the next case is judged on its own message.
        reset_myerror();
        // The short file fails only after part of its header has been read, so this holds only if
        // the new header and folders are taken over after the whole header was read.
        EXPECT_EQ(CAMPAIGN, 0);
        EXPECT_EQ(CMPHEAD.CMPNAME[1], "Alpha");
        EXPECT_EQ(FILES[FID_EPI].DIRNAME, "campaign/alpha");
        EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/alpha/mission");
    }
}

// Edits CMPHEAD in memory, lets CHANGE_CAMPAIGN write it, and compares the whole file line by
// line. The header comes from memory, while the comment lines and everything from the episode
// count on come from the old file.
TEST_F(Campaigns, ChangeCampaignRewritesTheHeaderAndKeepsTheEpisodes) {
    make_campaign("alpha", two_language_file("Alpha", "1, 0, 1, 0"));
    set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
    SET_CAMPAIGN(0);
    CMPHEAD.CMPNAME[1] = "Alpha Reach";
    // Class and type share one number, class * 256 + type. The expected 513 is 2 * 256 + 1, so
    // CCMERC counts as 2, where the file had 770 = 3 * 256 + 2.
    CMPHEAD.CMPCLASS = CCMERC;
    CMPHEAD.CMPTYP = 1;
    CMPHEAD.CMPRACE = 0;
    CMPHEAD.CMPEDITABLE = true;
    // "#" starts a language tag and "//" a comment, so neither may reach the file as text. The
    // rewrite turns "#" into a space and "//" into a single "/".
    CMPHEAD.CMPAUTHOR = "Us # and // them";
    // No German line and two English ones. The empty German description is written as one line
    // with a blank, which the expected file shows between its "#de#" tags.
    CMPHEAD.CMPDESCLINEN = {0, 2};
    CMPHEAD.CMPDESCRIPTION[1][0] = "Line one";
    // At the start of a line a "#" could be taken for a tag; it is written as " 2".
    CMPHEAD.CMPDESCRIPTION[1][1] = "#2";
    CHANGE_CAMPAIGN("alpha");
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(episode("alpha"), (std::vector<std::string>{"// version",
                                                          "0",
                                                          "2",
                                                          "#de#Alpha de",
                                                          "#en#Alpha Reach",
                                                          "513, dummy, 4, terran",
                                                          "1, 0, 1, 1",
                                                          "Us   and / them",
                                                          "#de#",
                                                          " ",
                                                          "#de#",
                                                          "#en#",
                                                          "Line one",
                                                          " 2",
                                                          "// the English text",
                                                          "#en#",
                                                          "// episodes",
                                                          "2",
                                                          "#de#Anfang",
                                                          "#en#Start",
                                                          "2",
                                                          "L00.MIS",
                                                          "L01.MIS",
                                                          "#de#Ende",
                                                          "#en#End",
                                                          "1",
                                                          "L02.MIS"}));
    // What was written reads back as written.
    SET_CAMPAIGN(0);
    EXPECT_EQ(CMPHEAD.CMPCLASS, CCMERC);
    EXPECT_EQ(CMPHEAD.CMPTYP, 1);
    // The German count was set to 0 but comes back as 1, because the blank line written for an
    // empty description is read as a line.
    EXPECT_EQ(CMPHEAD.CMPDESCLINEN, (MULTILINENTYP{1, 2}));
    EXPECT_EQ(CMPHEAD.EPIN, 2);
    // No temporary file may be left behind by the rewrite.
    EXPECT_EQ(names_in("campaign/alpha"), (std::vector<std::string>{"episode.txt", "mission"}));
    // The table entry of the temporary file must also still have its own name and the campaign's
    // folder, since the next rewrite goes through it.
    EXPECT_EQ(FILES[FID_TMP1].FNAME, "temp1.txt");
    EXPECT_EQ(FILES[FID_TMP1].DIRNAME, "campaign/alpha");

    // A race that is not defined is written back as it was read.
    make_campaign("beta", {"0", "2", "#de#B", "#en#B", "0, dummy, 0, martian", "0, 0, 0, 0", "x", "#de#", "d", "#de#",
                           "#en#", "e", "#en#", "0"});
    set_list(CAMPAIGNDEFNAMELIST, {"alpha", "beta"});
    SET_CAMPAIGN(1);
    // The header written is the one in CMPHEAD, so beta has to be selected before its file is
    // rewritten.
    CHANGE_CAMPAIGN("beta");
    EXPECT_EQ(episode("beta")[4], "0, dummy, 0, martian");
}

TEST_F(Campaigns, AHeaderThatCannotBeRewrittenStaysAsItWas) {
    // The file ends inside the German description: its closing tag, the English block and the
    // episode count are absent.
    const std::vector<std::string> cut = {"0",          "2", "#de#A", "#en#A", "0, dummy, 0, terran",
                                          "1, 1, 1, 0", "x", "#de#",  "text"};
    make_campaign("alpha", cut);
    EXPECT_THROW(CHANGE_CAMPAIGN("alpha"), HalvornError);
    EXPECT_EQ(error_message(), "file campaign/alpha/episode.txt ends in its header");
    // The old file is replaced only when the new one is complete, so a failure halfway leaves
    // every line in place.
    EXPECT_EQ(episode("alpha"), cut);
    // The temporary file is gone after a failure as well.
    EXPECT_EQ(names_in("campaign/alpha"), (std::vector<std::string>{"episode.txt", "mission"}));
    reset_myerror();
    // The folder name is checked here too, not just when a campaign is selected.
    EXPECT_THROW(CHANGE_CAMPAIGN("../alpha"), HalvornError);
    EXPECT_EQ(error_message(), "campaign folder \"../alpha\" refused");
}

// Selecting a file with language count 1 rewrites it for two languages. Empty "#en#" lines are
// added after the campaign name and after each episode name, and an English description with one
// blank line follows the German one. Comment lines and mission files stay in their order.
TEST_F(Campaigns, AOneLanguageEpisodeFileIsUpgradedOnItsFirstSelection) {
    make_campaign("old", {"1", "1", "#de#Alt", "0, dummy, 2, terran", "1, 1, 1, 1", "Autor", "#de#", "Text", "#de#",
                          "// two episodes", "2", "#de#Eins", "1", "A.MIS", "#de#Zwei", "2", "B.MIS", "C.MIS"});
    set_list(CAMPAIGNDEFNAMELIST, {"old"});
    SET_CAMPAIGN(0);
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(episode("old"), (std::vector<std::string>{"0",
                                                        "2",
                                                        "#de#Alt",
                                                        "#en#",
                                                        "0, dummy, 2, terran",
                                                        "1, 1, 1, 1",
                                                        "Autor",
                                                        "#de#",
                                                        "Text",
                                                        "#de#",
                                                        "#en#",
                                                        " ",
                                                        "#en#",
                                                        "// two episodes",
                                                        "2",
                                                        "#de#Eins",
                                                        "#en#",
                                                        "1",
                                                        "A.MIS",
                                                        "#de#Zwei",
                                                        "#en#",
                                                        "2",
                                                        "B.MIS",
                                                        "C.MIS"}));
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "");
    // The blank line added as the English description counts as one line.
    EXPECT_EQ(CMPHEAD.CMPDESCLINEN, (MULTILINENTYP{1, 1}));
    // Looks the name up in the upgraded file: second episode, second mission.
    EXPECT_EQ(GET_MISFILENAME(1, 1), "C.MIS");
}

TEST_F(Campaigns, ALanguageBeyondTheSecondIsDroppedWhenTheHeaderIsWritten) {
    // French appears in each of the three places that depend on the language count: the campaign
    // name, the description and the episode name.
    make_campaign("tri", {"0",          "3",     "#de#D", "#en#E", "#fr#F", "0, dummy, 0, terran",
                          "1, 1, 1, 0", "a",     "#de#",  "d",     "#de#",  "#en#",
                          "e",          "#en#",  "#fr#",  "f",     "#fr#",  "1",
                          "#de#1",      "#en#1", "#fr#1", "1",     "X.MIS"});
    set_list(CAMPAIGNDEFNAMELIST, {"tri"});
    SET_CAMPAIGN(0);
    EXPECT_EQ(CMPHEAD.CMPNAME[1], "E");
    EXPECT_EQ(CMPHEAD.EPIN, 1);
    // The episode has three names here, so the lookup has to skip as many lines as the file's own
    // language count says before it reaches the mission count.
    EXPECT_EQ(GET_MISFILENAME(0, 0), "X.MIS");
    // The third language is worth one warning and does not stop the selection.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    CHANGE_CAMPAIGN("tri");
    // The count becomes 2 and all "#fr#" lines go, the one in the episode list included. If one
    // stayed there, it would stand where the mission count is expected.
    EXPECT_EQ(episode("tri"),
              (std::vector<std::string>{"0", "2", "#de#D", "#en#E", "0, dummy, 0, terran", "1, 1, 1, 0", "a", "#de#",
                                        "d", "#de#", "#en#", "e", "#en#", "1", "#de#1", "#en#1", "1", "X.MIS"}));
    EXPECT_EQ(GET_MISFILENAME(0, 0), "X.MIS");
}

// Writes three campaigns that are all flagged as system but lists only two of them at first, then
// adds the third as a fan campaign and reads the lists again.
TEST_F(Campaigns, GetCampaignsBuildsBothListsAndFindsTheSystemCampaign) {
    make_campaign("menus", two_language_file("Menus", "1, 0, 0, 0"));
    make_campaign("main", two_language_file("Main", "1, 1, 1, 0"));
    make_campaign("fan", two_language_file("Fan", "1, 1, 1, 1"));
    // A blank line and names that would leave the campaign folder are skipped.
    list_campaigns({"menus", "", "   ", "// comment", "main", "../outside", "a/b"});
    // There is no campaignfan.txt yet, and that is no error: the fan part of the list just stays
    // empty.
    GET_CAMPAIGNS(99);
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(CAMPAIGNDEFNAMELIST.LIST, (std::vector<std::string>{"menus", "main"}));
    EXPECT_EQ(CAMPAIGNNAMELIST.LIST, (std::vector<std::string>{"Menus", "Main"}));
    // Fan campaigns follow the normal ones in the same list, so the first fan number equals the
    // count of normal campaigns, even when there is no fan campaign.
    EXPECT_EQ(FIRSTFANCAMPAIGN, 2);
    EXPECT_EQ(SYSCAMPAIGN, 1);  // the later of the two flagged ones
    EXPECT_EQ(CAMPAIGN, 1);     // 99 is cut to the last
    // One warning each for "../outside" and "a/b". Blank lines and comments are skipped silently.
    EXPECT_EQ(WARNINGCOUNTER(), 2);
    std::vector<std::string> l = log();
    EXPECT_NE(std::find(l.begin(), l.end(), "2 campaigns listed"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "0 fan-campaigns listed"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "system campaign: 1"), l.end());
    EXPECT_EQ(campaign_index("main"), 1);
    // The folder of fan exists, but only listed campaigns have a number.
    EXPECT_EQ(campaign_index("fan"), NONE);

    // A fan campaign flagged as system never becomes the system campaign.
    write_file("campaign/campaignfan.txt", crlf({"fan", ""}));
    // Display names are read in the current language, so switching to German and reading the lists
    // again has to change every name.
    LANGUAGE = 0;
    GET_CAMPAIGNS(0);
    EXPECT_EQ(CAMPAIGNDEFNAMELIST.LIST, (std::vector<std::string>{"menus", "main", "fan"}));
    EXPECT_EQ(CAMPAIGNNAMELIST.LIST, (std::vector<std::string>{"Menus de", "Main de", "Fan de"}));
    // The fan campaign is number 2 and has the flag, yet the last flagged normal campaign stays
    // the system campaign.
    EXPECT_EQ(SYSCAMPAIGN, 1);
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_TRUE(logged("1 fan-campaigns listed"));
}

// Goes through the failures from the outside in: no list file, a list without a usable name,
// campaigns without a system flag, and a listed folder that does not exist.
TEST_F(Campaigns, GetCampaignsFailures) {
    EXPECT_THROW(GET_CAMPAIGNS(0), HalvornError);
    EXPECT_EQ(error_message(), "file campaign/campaign.txt could not be read");
    reset_myerror();

    // A list with nothing but comments and blank lines gets the same message as a file that is not
    // there.
    list_campaigns({"// only a comment", ""});
    EXPECT_THROW(GET_CAMPAIGNS(0), HalvornError);
    EXPECT_EQ(error_message(), "file campaign/campaign.txt could not be read");
    reset_myerror();

    // The first flag, the one for the system campaign, is 0 in the only campaign listed.
    make_campaign("plain", two_language_file("Plain", "0, 1, 1, 0"));
    list_campaigns({"plain"});
    EXPECT_THROW(GET_CAMPAIGNS(0), HalvornError);
    EXPECT_EQ(error_message(), "no system campaign found");
    reset_myerror();

    // A list cut inside a line names a folder that is not there: the message says where.
    list_campaigns({"plain", "// cut short", "mis"});
    EXPECT_THROW(GET_CAMPAIGNS(0), HalvornError);
    EXPECT_EQ(error_message(), "file campaign/campaign.txt line 3: campaign folder campaign/mis not found");
}

// A number of the header that is no number stops the selection with the file and the line, and
// a header rewrite refuses the file, which stays as it was.
TEST_F(Campaigns, AHeaderNumberThatIsNoNumberNamesTheFileAndTheLine) {
    struct Case {
        const char* what;
        std::vector<std::string> file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"language count",
         {"// version", "0", "two", "#de#A", "#en#A"},
         "file campaign/alpha/episode.txt line 3: language count \"two\" is not a number"},
        {"class",
         {"0", "2", "#de#A", "#en#A", "x, dummy, 0, terran", "1, 1, 1, 1"},
         "file campaign/alpha/episode.txt line 5: class \"x\" is not a number"},
        {"flag",
         {"0", "2", "#de#A", "#en#A", "0, dummy, 0, terran", "1, yes, 1, 1"},
         "file campaign/alpha/episode.txt line 6: flag \"yes\" is not a number"},
        {"episode count",
         {"0", "2", "#de#A", "#en#A", "0, dummy, 0, terran", "1, 1, 1, 1", "me", "#de#", "#de#", "#en#", "#en#",
          "// episodes", "3x"},
         "file campaign/alpha/episode.txt line 13: episode count \"3x\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_campaign("alpha", c.file);
        // Keeps the raw contents and not the split lines, so a change of the line ends would be
        // noticed too.
        const std::string before = read_file("campaign/alpha/episode.txt");
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        EXPECT_THROW(SET_CAMPAIGN(0), HalvornError);
        EXPECT_EQ(error_message(), c.message);
        reset_myerror();
        EXPECT_EQ(read_file("campaign/alpha/episode.txt"), before);
        // The failed selection may leave no temporary file either.
        EXPECT_EQ(names_in("campaign/alpha"), (std::vector<std::string>{"episode.txt", "mission"}));
    }
}

TEST_F(Campaigns, MissionFileNamesOfTheEpisodeList) {
    make_campaign("alpha", two_language_file("Alpha", "1, 1, 1, 0"));
    set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
    SET_CAMPAIGN(0);
    EXPECT_EQ(GET_MISFILENAME(0, 0), "L00.MIS");
    EXPECT_EQ(GET_MISFILENAME(0, 1), "L01.MIS");
    EXPECT_EQ(GET_MISFILENAME(1, 0), "L02.MIS");
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    // Only episodes 0 and 1 exist. A position outside the list gives an empty name and a warning,
    // not a fatal error.
    EXPECT_EQ(GET_MISFILENAME(5, 0), "");
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    // "No mission" needs no file.
    std::filesystem::remove("campaign/alpha/episode.txt");
    // NOLINK has to be answered before the file is opened, since opening the removed file would be
    // fatal.
    EXPECT_EQ(GET_MISFILENAME(0, NOLINK), "");
    EXPECT_FALSE(ISERROR());
}

TEST(CampaignNames, FoldersAndMissionFilesThatStayInTheirFolder) {
    struct Case {
        const char* name;
        bool folder, mission;
    };
    // Both checks refuse an empty name, "..", separators of either kind and a leading dot. A
    // mission file name may also hold a dot inside, a space or a letter such as "ü", which a
    // folder name may not.
    const Case cases[] = {
        {"main", true, true},     {"my-saves_2", true, true},  {"", false, false},      {"..", false, false},
        {"../x", false, false},   {"a/b", false, false},       {"a\\b", false, false},  {".hidden", false, false},
        {"L00.MIS", false, true}, {"with space", false, true}, {"ümlaut", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(campaign_folder_ok(c.name), c.folder) << c.name;
        EXPECT_EQ(mission_file_name_ok(c.name), c.mission) << c.name;
    }
    // The letters themselves are allowed, so it is the length of 256 that is refused.
    EXPECT_FALSE(campaign_folder_ok(std::string(256, 'a')));
}

// Deletes a normal file, then one that does not exist, then one whose deletion is refused each
// time through the hooks.
TEST_F(Campaigns, FileDeleteRetriesTenTimes) {
    write_file("doomed.txt", "x");
    EXPECT_TRUE(FILE_DELETE("doomed.txt"));
    EXPECT_FALSE(file_exists("doomed.txt"));
    // A file that is not there counts as deleted, so callers need not check for it first.
    EXPECT_TRUE(FILE_DELETE("never_there.txt"));

    write_file("stuck.txt", "x");
    removals = sleeps = 0;
    TEXTFILEHOOKS.remove = refusing_remove;
    TEXTFILEHOOKS.sleep = counting_sleep;
    EXPECT_FALSE(FILE_DELETE("stuck.txt"));
    // Ten tries and ten pauses: after the last try the function gives up and returns false without
    // an error.
    EXPECT_EQ(removals, 10);
    EXPECT_EQ(sleeps, 10);
}

TEST_F(Campaigns, DeleteClipboardsRemovesOnlyClipboardFiles) {
    // A file must match in both its prefix and its extension, in upper or lower case.
    // "clipboard.txt" has the wrong extension and "other.xml" the wrong prefix, so both stay.
    for (const char* f : {"clipboard_main.xml", "Clipboard_fan.XML", "clipboard.txt", "other.xml"}) write_file(f, "x");
    DELETE_CLIPBOARDS();
    EXPECT_EQ(names_in("."),
              (std::vector<std::string>{"campaign", "clipboard.txt", "log.txt", "objectdef", "other.xml"}));
    write_file("clipboard_a.xml", "x");
    TEXTFILEHOOKS.remove = refusing_remove;
    TEXTFILEHOOKS.sleep = counting_sleep;
    // Unlike FILE_DELETE, which only returns false, this function makes a file it cannot delete a
    // fatal error.
    EXPECT_THROW(DELETE_CLIPBOARDS(), HalvornError);
    EXPECT_EQ(error_message(), "file ./clipboard_a.xml could not be deleted");
}

// The source is always sought as a .txt file in the template folder; the extension given applies
// only to the copy, so dummy.txt arrives as dummy.mis. The target is a path below the campaign
// folder and may name a subfolder.
TEST_F(Campaigns, CopyTemplatePlacesATemplateInACampaign) {
    std::filesystem::create_directories("template");
    std::filesystem::create_directories("campaign/alpha/mission");
    write_file("template/dummy.txt", crlf({"6", "2"}));
    COPY_TEMPLATE("alpha/mission", "dummy", ".mis");
    EXPECT_EQ(read_file("campaign/alpha/mission/dummy.mis"), crlf({"6", "2"}));

    // The target folder exists, so the error can only come from the template, and the message
    // names missing.txt.
    EXPECT_THROW(COPY_TEMPLATE("alpha", "missing", ".txt"), HalvornError);
    EXPECT_EQ(error_message(), "file missing.txt 2");
    reset_myerror();
    // The template exists this time, so it is the target folder that is refused.
    EXPECT_THROW(COPY_TEMPLATE("../alpha", "dummy", ".mis"), HalvornError);
    EXPECT_EQ(error_message(), "template dummy.mis for campaign folder \"../alpha\" refused");
    EXPECT_FALSE(file_exists("campaign/alpha/dummy.mis"));
}
