// The main loop over fakes of the mission play loop and the mission loader: the intro, the main
// menu's entries, the action of each of its codes, the new-game and database loops, the check
// of all missions, the developer start inventory and the checks at the start.
#include <string>
#include <vector>

#include "game/campaign/runrecord.h"
#include "menuframe_fixture.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "world/world.h"

using menutest::MenuDir;

namespace {

// Shared by the tests that need no hooks and, through Hooked, by those that do. The lists `calls`
// and `outcomes` used below come from the base fixture: tests fill `outcomes` with the results the
// faked play loop hands back and read in `calls` what was loaded and played, in order.
struct MainLoop : MenuDir {
    // The main menu built once, as its first frame builds it.
    static void build_menu() {
        // The dialog must be begun before the builder runs, and the caller ends it with
        // DIALOGEND() before building again, as each loop over cases here does.
        DIALOGBEGIN(DO_MAIN_MENU);
        DO_MAIN_MENU();
    }
    // Gives null for an id the menu does not have, which the tests use to ask whether an entry is
    // shown. The pointer goes into DIALOGOBJARRAY itself, so read it before the menu is ended or
    // built again.
    static const DIALOGOBJTYP* element(int32_t ID) {
        const int32_t i = FIND_OBJ(ID);
        return i < 0 ? nullptr : &DIALOGOBJARRAY[i];
    }
};

// Hooks that write what they were asked into one record.
std::vector<std::string> done;
// The level is read at the moment the run starts, so the record tells what the menu action had set
// by then: "run 99" for the one-off level, "run 0" for the first.
void note_gameloop() { done.push_back("run " + std::to_string(AGAME.PLAYERLEVEL)); }
void note_analysis() { done.push_back("analysis"); }
void note_passive() { done.push_back("passive tool"); }
void note_explosion() { done.push_back("explosion tool"); }
void note_sound() { done.push_back("sound tool"); }
void note_reread() { done.push_back("reread"); }
void note_editor() { done.push_back("editor"); }
// Besides the record it puts a line with the loaded mission's name into the text buffer. The
// mission check test looks for that line in the log, which proves both that the buffer is written
// out and which mission was loaded when the links were checked.
void note_links(bool UNUSED) {
    done.push_back(UNUSED ? "links+unused" : "links");
    TEXTBUFF_ADD("report of " + MISSION.FILENAME);
}
int32_t answer = 0;
std::string asked;
// Answers a question without showing it. DIALOGINOUT is read first, since on entry -1 means a
// question without an image, and is then overwritten with the scripted answer: 1 is yes, 0 is no.
// The dialog procedure handed in is not called.
void answering_server(void (*P)()) {
    asked = DIALOGSTRING + (DIALOGINOUT == -1 ? " (no image)" : " (image)");
    (void)P;
    DIALOGINOUT = answer;
}
// Screens that close at once with the next scripted code, noting they were shown.
std::vector<int32_t> codes;
std::string screen_name;
// Takes one code off the front of `codes` at each showing, so a screen that comes back gets the
// next one; an empty script closes with 0. Tests set `screen_name` and the screen hooks
// themselves, as SetUp fills in neither.
void scripted_screen() {
    done.push_back(screen_name);
    int32_t c = codes.empty() ? 0 : codes.front();
    if (!codes.empty()) codes.erase(codes.begin());
    close_screen(c);
    // Closing the dialog does not by itself set the play state here, so a finished screen also
    // asks the play loop beneath it to stop.
    if (DIALOGSTATE == D_FINISH) PLAY.INGAMESTATE = IGS_STOP;
}

// Puts recording hooks in place of the game loop, the tools and the dialog server, so that a menu
// action leaves only a line in `done`. The records live outside the fixture and outlast a test,
// hence the clearing in SetUp.
struct Hooked : MainLoop {
    void SetUp() override {
        MainLoop::SetUp();
        done.clear();
        codes.clear();
        asked.clear();
        answer = 0;
        MAINLOOPHOOKS.GAMELOOP = note_gameloop;
        MAINLOOPHOOKS.WRITE_ANALYSIS = note_analysis;
        MAINLOOPHOOKS.DO_PASSIVETOOL = note_passive;
        MAINLOOPHOOKS.DO_EXPLOSIONTOOL = note_explosion;
        MAINLOOPHOOKS.DO_SOUNDTOOL = note_sound;
        MAINLOOPHOOKS.REREAD_DEFS = note_reread;
        MAINLOOPHOOKS.DO_EDITOR = note_editor;
        MAINLOOPHOOKS.CHECK_LINKS = note_links;
        MAINLOOPHOOKS.DIALOGSERVER = answering_server;
        write_file("objectdef/itempresets.txt", crlf({"// no blocks"}));
    }
};

}  // namespace

// Only outcome 2 breaks the intro off: it leaves the one load of mission 0 of episode 3. After 1
// or -1 mission 1 is loaded and played as well, whatever its own outcome.
TEST_F(MainLoop, BreakingOffTheFirstIntroSkipsTheSecond) {
    struct Case {
        std::vector<int32_t> outcomes;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{2}, {"load 0:3/0", "play 2"}},
        {{1, 1}, {"load 0:3/0", "play 2", "load 0:3/1", "play 2"}},
        {{-1, 2}, {"load 0:3/0", "play 2", "load 0:3/1", "play 2"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        outcomes = c.outcomes;
        play_intro();
        EXPECT_EQ(calls, c.calls);
    }
}

// WARPFIELDOFF is set before the intro and must be set again after it. In between it depends on
// the briefing: with nobriefing true the field is on while the intro plays, otherwise it stays
// blocked.
TEST_F(MainLoop, AnIntroWithoutBriefingPlaysWithTheWarpField) {
    for (bool nb : {false, true}) {
        SCOPED_TRACE(nb);
        nobriefing = nb;
        WARPFIELDOFF = true;
        outcomes = {1, 1};
        play_intro();
        EXPECT_EQ(warp_blocked_in_play, !nb);
        EXPECT_TRUE(WARPFIELDOFF);
    }
}

// KRGAME.LVL counts from 0 and the label from 1, so a stored 4 reads "Lvl 5". Only 1 to 9 can be
// resumed: 0 stands for no stored run, and 10 or the one-off level 99 leave the plain label and an
// entry that can't be chosen.
TEST_F(MainLoop, TheContinueEntryOffersOnlyAStoredLevelOfTheRun) {
    struct Case {
        int32_t lvl;
        std::string label;
        bool selectable;
    };
    const Case cases[] = {
        {0, menutest::menu_text(3), false},
        {1, menutest::menu_text(3) + "  Lvl 2", true},
        {4, menutest::menu_text(3) + "  Lvl 5", true},
        {9, menutest::menu_text(3) + "  Lvl 10", true},
        {10, menutest::menu_text(3), false},
        {99, menutest::menu_text(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        KRGAME.LVL = c.lvl;
        build_menu();
        const DIALOGOBJTYP* e = element(MM_CONTINUE);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->NAME, c.label);
        EXPECT_EQ(e->SELECTABLE, c.selectable);
        DIALOGEND();
    }
}

// Two flags with separate effects: DEVPLACE alone decides whether the check box for the mode is
// there, DEVMODE alone whether the developer cluster is. The last case, mode without place,
// therefore expects the cluster but no check box.
TEST_F(MainLoop, TheDeveloperEntriesShowOnlyInADeveloperInstallationAndMode) {
    struct Case {
        bool place, mode;
        bool check, cluster;
    };
    const Case cases[] = {
        {false, false, false, false}, {true, false, true, false}, {true, true, true, true}, {false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + std::to_string(c.mode));
        DEVPLACE = c.place;
        DEVMODE = c.mode;
        build_menu();
        for (int32_t id : {MM_NEWGAME, MM_CONTINUE, MM_OPTIONS, MM_DATABASE, MM_CREDITS, MM_EXIT})
            EXPECT_NE(element(id), nullptr) << id;
        EXPECT_EQ(element(MM_EXIT)->NAME, "Exit");
        // Stops the test on a mismatch, because the next step reads through the pointer when the
        // check box is expected.
        ASSERT_EQ(element(MM_DEVMODE) != nullptr, c.check);
        if (c.check) {
            EXPECT_EQ(element(MM_DEVMODE)->V, c.mode ? 1 : 0);
        }
        for (int32_t id : {MM_STARTLEVEL, MM_EDITOR, MM_CHECKMISSIONS, MM_REPORTS, MM_PASSIVETOOL, MM_EXPLOSIONTOOL,
                           MM_SOUNDTOOL, MM_REREADDEFS})
            EXPECT_EQ(element(id) != nullptr, c.cluster) << id;
        DIALOGEND();
    }
}

// The menu as a player sees it: one column down the middle of the screen, the 200 high empty
// line, then the main cluster, the credits and, in developer mode, the developer cluster, each
// below the one before, every entry inside its cluster and on the screen, none over another.
TEST_F(MainLoop, TheMenuStandsInOneColumnTopToBottom) {
    struct rect {
        int32_t x, y, w, h;
    };
    // Strict comparisons, so rectangles that only touch do not overlap: with one at y 0 and 10
    // high and the next at y 10, the test 10 < 0 + 10 fails.
    auto overlap = [](const rect& A, const rect& B) {
        return A.x < B.x + B.w && B.x < A.x + A.w && A.y < B.y + B.h && B.y < A.y + A.h;
    };
    // Edges may coincide here, so an entry that fills its cluster exactly still counts as inside.
    auto inside = [](const rect& A, const rect& OUTER) {
        return A.x >= OUTER.x && A.y >= OUTER.y && A.x + A.w <= OUTER.x + OUTER.w && A.y + A.h <= OUTER.y + OUTER.h;
    };
    struct Case {
        bool place, mode;
        std::vector<std::vector<int32_t>> clusters;  // the entries of each cluster, top to bottom
    };
    const std::vector<int32_t> main_plain = {MM_CONTINUE, MM_NEWGAME, MM_DATABASE, MM_OPTIONS, MM_EXIT};
    const std::vector<int32_t> main_dev = {MM_CONTINUE, MM_NEWGAME, MM_DATABASE, MM_OPTIONS, MM_DEVMODE, MM_EXIT};
    const std::vector<int32_t> dev = {MM_STARTLEVEL,  MM_EDITOR,        MM_CHECKMISSIONS, MM_REPORTS,
                                      MM_PASSIVETOOL, MM_EXPLOSIONTOOL, MM_SOUNDTOOL,     MM_REREADDEFS};
    const Case cases[] = {
        {false, false, {main_plain, {MM_CREDITS}}},
        {true, false, {main_dev, {MM_CREDITS}}},
        {true, true, {main_dev, {MM_CREDITS}, dev}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + std::to_string(c.mode));
        DEVPLACE = c.place;
        DEVMODE = c.mode;
        KRGAME.LVL = 4;
        build_menu();
        std::vector<rect> clusters;
        for (int32_t i = 0; i < DIALOGOBJN; i++) {
            const DIALOGOBJTYP& e = DIALOGOBJARRAY[i];
            // Clusters are told from other frames by their background routine. They are gathered
            // in the order they were built, which the checks below require to be top to bottom.
            if (e.TYP == DLGFRAME && e.DRAWCNTBG == MY_DRAW_BG) clusters.push_back({e.X, e.Y, e.W, e.H});
        }
        // Must hold before the loop, which uses the same index for the frames found and for the
        // expected entries.
        ASSERT_EQ(clusters.size(), c.clusters.size());
        const rect screen{0, 0, VIEW.W, VIEW.H};
        EXPECT_GE(clusters[0].y, 200);
        for (size_t k = 0; k < clusters.size(); k++) {
            SCOPED_TRACE(k);
            const rect& r = clusters[k];
            EXPECT_TRUE(inside(r, screen)) << r.x << " " << r.y << " " << r.w << " " << r.h;
            // One pixel of tolerance for the halves that integer division drops: in a view 1280
            // wide, a cluster 301 wide placed at (1280 - 301) / 2 = 489 has its middle at 489 +
            // 150 = 639, not 640.
            EXPECT_NEAR(r.x + r.w / 2, VIEW.W / 2, 1);
            if (k > 0) {
                EXPECT_GE(r.y, clusters[k - 1].y + clusters[k - 1].h);
            }
            std::vector<rect> entries;
            for (int32_t id : c.clusters[k]) {
                const DIALOGOBJTYP* e = element(id);
                ASSERT_NE(e, nullptr) << id;
                const rect er{e->X, e->Y, e->W, e->H};
                EXPECT_TRUE(inside(er, r)) << id;
                // Each entry is compared with those already placed in its cluster, which covers
                // every pair once.
                for (const rect& o : entries) EXPECT_FALSE(overlap(er, o)) << id;
                entries.push_back(er);
            }
        }
        // The main cluster's entries in the order of the menu, one under the other.
        for (size_t k = 1; k < c.clusters[0].size(); k++)
            EXPECT_GT(element(c.clusters[0][k])->Y, element(c.clusters[0][k - 1])->Y);
        DIALOGEND();
    }
}

TEST_F(MainLoop, EscapeInTheMenuChoosesExit) {
    each_frame = [](int32_t F) {
        // Pressed at frame 2 and not at the first frame, which still has to build the menu.
        if (F == 2) key(KEYESCAPE);
    };
    EXPECT_FALSE(main_menu_round());
    EXPECT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(DIALOGINOUT, MM_EXIT);
    EXPECT_EQ(calls, (std::vector<std::string>{"load 0:0/0", "play 3"}));
}

// Cell 0 of the radio is the one-off level 99; each other tested cell stands for the level one
// below it, so cell 3 gives level 2 and cell 10 level 9. Building the menu again checks the way
// back, from the level to the marked cell.
TEST_F(MainLoop, TheLevelRadioSetsTheDeveloperStartLevel) {
    DEVPLACE = DEVMODE = true;
    struct Case {
        int32_t cell;
        int32_t level;
    };
    for (const Case& c : {Case{0, 99}, Case{3, 2}, Case{1, 0}, Case{10, 9}}) {
        SCOPED_TRACE(c.cell);
        calls.clear();
        each_frame = [&](int32_t F) { click_cell(MM_STARTLEVEL, c.cell, F, 2); };
        // Cleared because the case before left MM_STARTLEVEL here, which would satisfy the check
        // below without a click.
        DIALOGINOUT = 0;
        EXPECT_TRUE(main_menu_round());
        UPDATE_MOUSEBUT(-1);  // the menu closed on the press
        EXPECT_EQ(DIALOGSTATE, D_FINISH);
        EXPECT_EQ(DIALOGINOUT, MM_STARTLEVEL);
        EXPECT_EQ(DEVSTARTLEVEL, c.level);
        // The next showing marks the level chosen.
        build_menu();
        EXPECT_EQ(element(MM_STARTLEVEL)->V, c.cell);
        DIALOGEND();
    }
}

// Runs each code through act_on_menu() and compares its return value, the hooks run and the
// missions loaded. Only MM_EXIT returns false, which ends the menu. Codes without an action, such
// as 0, 14 or 21, do nothing and keep the menu going. A new game in developer mode skips the
// screen and starts at DEVSTARTLEVEL, here 4.
TEST_F(Hooked, EachMenuCodeStartsItsAction) {
    struct Case {
        int32_t code;
        bool dev;
        int32_t answer;
        bool goes_on;
        std::vector<std::string> done;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {MM_NEWGAME, false, 0, true, {"screen"}, {"load 0:0/1", "play 3"}},
        {MM_NEWGAME, true, 0, true, {"run 4"}, {}},
        {MM_CONTINUE, false, 0, true, {"run 6"}, {}},
        {MM_OPTIONS, false, 0, true, {"screen"}, {"load 0:0/1", "play 3"}},
        {MM_DATABASE, false, 0, true, {"screen"}, {"load 0:2/0", "play 3"}},
        {MM_CREDITS, false, 0, true, {"screen"}, {"load 0:0/1", "play 3"}},
        {MM_CHECKMISSIONS, true, 0, true, {}, {}},
        {MM_REPORTS, true, 0, true, {}, {}},
        {MM_REPORTS, true, 1, true, {"analysis"}, {}},
        {MM_EXIT, false, 0, false, {}, {}},
        {MM_PASSIVETOOL, true, 0, true, {"passive tool"}, {}},
        {MM_EXPLOSIONTOOL, true, 0, true, {"explosion tool"}, {}},
        {MM_SOUNDTOOL, true, 0, true, {"sound tool"}, {}},
        {MM_REREADDEFS, true, 0, true, {"reread"}, {}},
        {14, true, 0, true, {}, {}},
        {18, true, 0, true, {}, {}},
        {MM_EDITOR, true, 0, true, {"editor"}, {}},
        {0, false, 0, true, {}, {}},
        {21, false, 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.dev ? " dev" : ""));
        done.clear();
        calls.clear();
        DEVMODE = c.dev;
        DEVSTARTLEVEL = 4;
        KRGAME.LVL = 6;
        answer = c.answer;
        screen_name = "screen";
        // The database screen is shown again until it is left with -1; the other screens are done
        // after closing with 0.
        codes = {MM_DATABASE == c.code ? -1 : 0};
        MAINLOOPHOOKS.DO_NEWGAME = MAINLOOPHOOKS.DO_OPTIONS = MAINLOOPHOOKS.DO_DATA = MAINLOOPHOOKS.DO_CREDITS =
            scripted_screen;
        EXPECT_EQ(act_on_menu(c.code), c.goes_on);
        EXPECT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(calls, c.calls);
    }
    // The questions: with their texts, without an image; reports written only on yes.
    auto written = [&] {
        std::vector<std::string> l = log();
        return std::count(l.begin(), l.end(), "reports written");
    };
    // The table above has already said yes to the reports once, so the log is compared with this
    // count and not with zero.
    const auto before = written();
    asked.clear();
    answer = 0;
    act_on_menu(MM_CHECKMISSIONS);
    EXPECT_EQ(asked, "Check missions? (no image)");
    act_on_menu(MM_REPORTS);
    EXPECT_EQ(asked, "Write reports? (no image)");
    EXPECT_EQ(written(), before);
    answer = 1;
    act_on_menu(MM_REPORTS);
    EXPECT_EQ(written(), before + 1);
    // The check box switches the developer mode.
    DEVMODE = false;
    act_on_menu(MM_DEVMODE);
    EXPECT_TRUE(DEVMODE);
    act_on_menu(MM_DEVMODE);
    EXPECT_FALSE(DEVMODE);
    // A resumed run takes over the stored one, which is cleared.
    KRGAME.LVL = 3;
    done.clear();
    act_on_menu(MM_CONTINUE);
    EXPECT_EQ(done, (std::vector<std::string>{"run 3"}));
    EXPECT_EQ(KRGAME.LVL, 0);
}

// Codes 1 to 10 start level code - 1 and end the screen's loop; 100 starts level 99 and then shows
// the screen again; others start nothing. For {100, 100, 3} that makes two runs of 99, each
// followed by the screen, and a last run of level 2.
TEST_F(Hooked, TheNewGameScreenComesBackAfterTheOneOffLevel) {
    DEVMODE = false;
    struct Case {
        std::vector<int32_t> codes;
        std::vector<std::string> done;
    };
    const Case cases[] = {
        {{100, 100, 3}, {"newgame", "run 99", "newgame", "run 99", "newgame", "run 2"}},
        {{100, 0}, {"newgame", "run 99", "newgame"}},
        {{1}, {"newgame", "run 0"}},
        {{10}, {"newgame", "run 9"}},
        {{0}, {"newgame"}},
        {{11}, {"newgame"}},
        {{-1}, {"newgame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.front());
        done.clear();
        codes = c.codes;
        screen_name = "newgame";
        MAINLOOPHOOKS.DO_NEWGAME = scripted_screen;
        KRGAME.LVL = 5;
        act_on_menu(MM_NEWGAME);
        EXPECT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(done, c.done);
        // Every run started clears the stored one.
        EXPECT_EQ(KRGAME.LVL, c.done.size() > 1 ? 0 : 5);
    }
}

// A row counts the enemies of its class in ENEMIES order, undiscovered ones included. If the enemy
// there is not known, the next known one is taken; if no showcase is found, the default mission 0
// is. Row 0 is the undiscovered raider, so it gives the marauder's mission 1.
TEST_F(Hooked, TheDatabaseShowsTheChosenEnemysMissionOrTheDefault) {
    set_list(SHIPNAMELIST, {"sh_raider", "sh_marauder", "sh_ghost"});
    set_list(PASSIVENAMELIST, {"ps_rock"});
    SHIPARRAY.assign(3, SHIPMODELTYP{});
    PASSIVEARRAY.assign(1, PASSIVEMODELTYP{});
    // State 2 makes a model known. The raider's is left as constructed, so it counts as
    // undiscovered.
    SHIPARRAY[1].DISCOVERSTATE = 2;
    SHIPARRAY[2].DISCOVERSTATE = 2;
    PASSIVEARRAY[0].DISCOVERSTATE = 2;
    // Attackers: an undiscovered raider, the marauder, a ghost without a showcase; a hazard.
    ENEMYN = 4;
    ENEMIES[0] = {};
    ENEMIES[0].DEFNAME = "en_raider";
    ENEMIES[0].DEFS = "sh_raider";
    ENEMIES[1] = {};
    ENEMIES[1].DEFNAME = "en_marauder";
    ENEMIES[1].DEFS = "sh_marauder";
    ENEMIES[2] = {};
    ENEMIES[2].DEFNAME = "en_ghost";
    ENEMIES[2].DEFS = "sh_ghost";
    ENEMIES[3] = {};
    // The name picks the showcase and the model decides whether the enemy is known. With the
    // marauder's name and a passive model this hazard leads to mission 1 too, but only if the
    // passive list is searched.
    ENEMIES[3].DEFNAME = "en_marauder";
    ENEMIES[3].DEFS = "ps_rock";
    ENEMIES[3].ENEMYCLASS = EHAZARD;
    // Packs a choice as the screen returns it: bit 16 marks an enemy entry, the class stands from
    // bit 8 up and the row in the low byte. Class 2, row 3 gives 65536 + 512 + 3 = 0x10203. The
    // row must stay below 256 or it would run into the class.
    auto entry = [](int32_t CLS, int32_t ROW) { return (1 << 16) | (CLS << 8) | ROW; };
    struct Case {
        int32_t code;
        int32_t mis;
    };
    const Case cases[] = {
        {entry(EATTACKER, 0), 1},  // the raider is not known: the next attacker, the marauder
        {entry(EATTACKER, 1), 1},
        {entry(EATTACKER, 2), 0},  // the ghost's mission is not listed
        {entry(EATTACKER, 3), 0},  // past the last attacker
        {entry(EATTACKER, 200), 0},
        {entry(EHAZARD, 0), 1},  // known by its passive model
        {entry(EBOSS, 0), 0},
        {(2 << 16) | 1, 0},  // no enemy entry
        {5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(database_showcase(c.code), c.mis) << std::hex << c.code;

    // The screen again over the showcase of each choice until it is left.
    codes = {entry(EATTACKER, 1), entry(EATTACKER, 2), 17, -1};
    screen_name = "data";
    MAINLOOPHOOKS.DO_DATA = scripted_screen;
    calls.clear();
    act_on_menu(MM_DATABASE);
    EXPECT_EQ(calls, (std::vector<std::string>{"load 0:2/0", "play 3", "load 0:2/1", "play 3", "load 0:2/0", "play 3",
                                               "load 0:2/0", "play 3"}));
    EXPECT_FALSE(ISERROR()) << error_message();
    // These arrays are global, so the models made here would otherwise still be there for the next
    // test.
    SHIPARRAY.clear();
    PASSIVEARRAY.clear();
}

TEST_F(Hooked, TheMissionCheckReportsABrokenMissionAndGoesOn) {
    set_list(SHIPNAMELIST, {"sh_player"});
    const std::vector<std::string> head = {
        "// version info", "6",    "// language number", "1",       "#de#Name", "#de#",
        "Zeile",           "#de#", "0, 0, 0, 0, 0, 1",   "Dummy, 0"};
    // Builds a mission text with one object of the given model. Without WHOLE the text ends right
    // after that object, so reading breaks off; with it the remaining sections follow, empty.
    auto mission = [&](const std::string& MODEL, bool WHOLE) {
        std::vector<std::string> l = head;
        l.push_back(MODEL +
                    ", 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "
                    "-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, player,,,");
        if (WHOLE)
            for (const char* s : {"0, 0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}) l.push_back(s);
        return crlf(l);
    };
    write_file("campaign/main/mission/a_broken.mis", mission("sh_player", false));
    // Only sh_player is in the ship list, so this mission can be read to its end but gives one
    // warning.
    write_file("campaign/main/mission/b_warned.mis", mission("sh_unknown", true));
    write_file("campaign/main/mission/c_fine.mis", mission("sh_player", true));
    write_file("campaign/main/mission/notes.txt", "not a mission");
    answer = 1;
    act_on_menu(MM_CHECKMISSIONS);
    EXPECT_FALSE(ISERROR()) << error_message();
    // The check: every file, the links of each one that could be read.
    EXPECT_EQ(done, (std::vector<std::string>{"links+unused", "links+unused"}));
    std::vector<std::string> l = log();
    // Gives the index of the first line equal to T, or the size of the log if there is none.
    auto at = [&](const std::string& T) { return std::find(l.begin(), l.end(), T) - l.begin(); };
    // The count of 3 shows that notes.txt is not taken for a mission.
    const std::vector<std::string> order = {"3 main",
                                            "checking missionfile main/a_broken.mis",
                                            "checking missionfile main/b_warned.mis",
                                            "WARNING: > sh_unknown< not found",
                                            "mission campaign/main/mission/b_warned.mis has 1 warnings",
                                            "report of b_warned.mis",
                                            "checking missionfile main/c_fine.mis",
                                            "report of c_fine.mis",
                                            "missions checked"};
    for (size_t i = 0; i < order.size(); i++) {
        // Needed before the order is compared: a missing line has the highest index of all and
        // would pass as coming after its predecessor.
        ASSERT_LT(at(order[i]), static_cast<long>(l.size())) << order[i];
        if (i > 0) {
            EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
        }
    }
    // The broken file is named with the line it breaks off at.
    bool named = false;
    // Only the start is compared, as the line number and what follows it vary with the mission
    // text.
    for (const std::string& s : l) named |= s.starts_with("WARNING: mission campaign/main/mission/a_broken.mis line");
    EXPECT_TRUE(named);
}

TEST_F(Hooked, TheDeveloperStartInventoryLeavesUnknownItemsOut) {
    // An item's number is its position in this list: the bolt gun is 0, the oil drum 1 and the
    // rear turret 2. Start items not listed here are unknown and must leave their slots empty.
    set_list(ITEMDEFNAMELIST, {"it_weapon_boltmg", "it_consume_oildrum", "it_device_rearturret"});
    DEVMODE = true;
    DEVSTARTLEVEL = 2;
    // This and the ammunition below are leftovers that the new start must wipe: slot 7 has to end
    // with magazine 0 and store 0 with no rounds.
    INVENTORY[7].MAGAZINE = 9;  // left from an earlier run
    AMMOSTORE[0] = 5;
    act_on_menu(MM_NEWGAME);
    EXPECT_EQ(done, (std::vector<std::string>{"run 2"}));
    struct Slot {
        int32_t slot, item, stack, magazine;
    };
    // An empty slot has item -1 with stack and magazine 0. Slot 5 holds item 0, the bolt gun,
    // three times with 15 in the magazine.
    const Slot slots[] = {{0, 1, 3, 0}, {5, 0, 3, 15}, {18, 2, 1, 0}, {1, -1, 0, 0}, {7, -1, 0, 0}, {19, -1, 0, 0}};
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        EXPECT_EQ(INVENTORY[s.slot].ITEM, s.item);
        EXPECT_EQ(INVENTORY[s.slot].STACKSIZE, s.stack);
        EXPECT_EQ(INVENTORY[s.slot].MAGAZINE, s.magazine);
    }
    const std::vector<int32_t> ammo = {0, 20, 50, 30, 50, 30, 30, 30, 30, 50, 30, 75, 10, 100, 0};
    EXPECT_EQ(std::vector<int32_t>(AMMOSTORE.begin(), AMMOSTORE.begin() + 15), ammo);
}

// The campaign main needs five episodes, with at least two missions in episodes 0 and 3 and one in
// episode 4; more are accepted, as the second case shows. Elsewhere in these tests the menu and
// its screens load missions 0 and 1 of episode 0, and the intros those of episode 3.
TEST_F(MainLoop, TheStartChecksNameWhatTheFrontEndLacks) {
    struct Case {
        std::vector<std::string> campaigns;
        std::vector<std::vector<std::string>> episodes;
        std::string message;
    };
    const Case cases[] = {
        {{"main"}, menutest::FRONTEND, ""},
        {{"main"}, {{"A", "B", "C"}, {"T"}, {"S"}, {"I", "J"}, {"O"}, {"L01.MIS"}}, ""},
        {{"other"}, menutest::FRONTEND, "campaign main not found"},
        {{"main"}, {{"A", "B"}, {"T"}, {"S"}, {"I", "J"}}, "system campaign main has 4 episodes, 5 needed"},
        {{"main"},
         {{"A"}, {"T"}, {"S"}, {"I", "J"}, {"O"}},
         "system campaign main: episode 0 has 1 missions, 2 needed"},
        {{"main"},
         {{"A", "B"}, {"T"}, {"S"}, {"I"}, {"O"}},
         "system campaign main: episode 3 has 1 missions, 2 needed"},
        {{"main"},
         {{"A", "B"}, {"T"}, {"S"}, {"I", "J"}, {}},
         "system campaign main: episode 4 has 0 missions, 1 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        make_campaign(c.episodes);
        std::filesystem::create_directories("campaign/other");
        // The other campaign gets a complete front end, so that case can fail only for the missing
        // name main.
        write_file("campaign/other/episode.txt", crlf(menutest::episode_file(menutest::FRONTEND)));
        set_list(CAMPAIGNDEFNAMELIST, c.campaigns);
        SYSCAMPAIGN = 0;
        // A check that passes gives the empty message, which the first two cases expect.
        EXPECT_EQ(fatal_message(check_front_end_campaigns), c.message);
    }
}
