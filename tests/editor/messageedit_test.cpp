// The message editor: the list operations on a series of three, the new message, the series
// list, and the three dialogs driven by element id (undo at each layer, the languages, the
// clipboard across series), and a message's text through the mission file and back.
#include "editor/messageedit.h"

#include <filesystem>
#include <string>
#include <vector>

#include "editor/elementnames.h"
#include "editordir_fixture.h"
#include "framework/sound.h"
#include "model/kormission.h"
#include "scripteddialogs.h"
#include "support/krtest.h"

namespace {

namespace fs = std::filesystem;

// Both languages start with the same text from new_message, then language 1 gets the suffix. "a"
// gives "a" and "a de", so a row or a saved line shows which language it was read from.
TEXTTYP message(const std::string& FIRST) {
    TEXTTYP m = new_message(FIRST);
    m.TEXT[1][0] = FIRST + " de";
    return m;
}
// Built through message_append, so the count and the slots agree. The name "talk" matters: later
// tests refuse it as taken and look for it in a control block that starts the series.
TEXTSERIESTYP three() {
    TEXTSERIESTYP s;
    s.TEXTSERIESNAME = "talk";
    for (const char* t : {"a", "b", "c"}) message_append(s, message(t));
    return s;
}
// Reduces a series to the first lines of language 0, up to message_count. Anything left in the
// slots behind the count is invisible here, so a test that cares about those has to look at them
// itself.
lines order(const TEXTSERIESTYP& S) {
    lines l;
    for (int32_t i = 0; i < message_count(S); i++) l.push_back(S.TEXTS[i].TEXT[0][0]);
    return l;
}

// Gives each test the same mission: an empty briefing at index 0, "talk" with three messages at 1
// and an empty "later" at 2. LANGUAGE and SAMPLEFILES are globals that outlive a test, so both are
// saved before they are changed and put back in TearDown.
struct MessageEditor : EditorDir {
    STRINGLIST saved_samples;
    int32_t saved_language = 0;
    void SetUp() override {
        EditorDir::SetUp();
        saved_language = LANGUAGE;
        LANGUAGE = 0;
        letterings();
        install_scripted_dialogs();
        saved_samples = SAMPLEFILES;
        // Two of the four names have to turn up in the message dialog's sound list and two must
        // not, so the list's filter is tested along with its order.
        set_list(SAMPLEFILES, {"sn_alarm.wav", "sn_msg_kara.wav", "xsn_msg_relay.wav", "sn_hit.wav"});
        MISSION.TEXTSERIESN = 3;
        MISSION.TEXTSERIES[0].TEXTN = 0;  // the briefing
        MISSION.TEXTSERIES[1] = three();
        MISSION.TEXTSERIES[2].TEXTSERIESNAME = "later";
        MISSION.AVATARNAMEN = 2;
        MISSION.AVATARNAMES[0] = "Kara";
        MISSION.AVATARNAMES[1] = "Relay";
    }
    void TearDown() override {
        // An answer left over means that a dialog closed earlier than the script expected, so the
        // checks attached to the remaining answers never ran.
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers not used";
        SAMPLEFILES = saved_samples;
        LANGUAGE = saved_language;
        EditorDir::TearDown();
    }
};

}  // namespace

// Each operation returns the position that is current afterwards, and each row of the table checks
// that position together with the resulting order.
TEST(MessageLists, CutPasteDuplicateAndMoveKeepTheirPositions) {
    const TEXTTYP clip = message("x");
    struct op_case {
        const char* what;
        int32_t messages;  // of a, b, c
        // One signature for all operations, so that they fit in one table. Duplicate and move have
        // no use for the clipboard message and leave the parameter unnamed.
        int32_t (*op)(TEXTSERIESTYP&, int32_t, TEXTTYP&);
        int32_t cur;
        lines after;
        int32_t curafter;
    };
    auto cut = [](TEXTSERIESTYP& S, int32_t C, TEXTTYP& K) { return message_cut(S, C, K); };
    auto paste = [](TEXTSERIESTYP& S, int32_t C, TEXTTYP& K) { return message_paste(S, C, K); };
    auto duplicate = [](TEXTSERIESTYP& S, int32_t C, TEXTTYP&) { return message_duplicate(S, C); };
    auto up = [](TEXTSERIESTYP& S, int32_t C, TEXTTYP&) { return message_move_up(S, C); };
    const std::vector<op_case> cases = {
        {"cut the last leaves the one before current", 3, cut, 2, {"a", "b"}, 1},
        {"cut the first", 3, cut, 0, {"b", "c"}, 0},
        {"cut the middle", 3, cut, 1, {"a", "c"}, 1},
        {"cut the only message", 1, cut, 0, {}, 0},
        {"cut in an empty series", 0, cut, 0, {}, 0},
        {"paste at the middle", 3, paste, 1, {"a", "x", "b", "c"}, 1},
        {"paste at the start", 3, paste, 0, {"x", "a", "b", "c"}, 0},
        {"paste into an empty series", 0, paste, 0, {"x"}, 0},
        {"duplicate the first: the copy is last and current", 3, duplicate, 0, {"a", "b", "c", "a"}, 3},
        {"duplicate in an empty series", 0, duplicate, 0, {}, 0},
        {"move the last up", 3, up, 2, {"a", "c", "b"}, 1},
        {"the first does not move", 3, up, 0, {"a", "b", "c"}, 0},
        {"a position outside the list moves nothing", 3, up, 7, {"a", "b", "c"}, 7},
    };
    for (const op_case& c : cases) {
        SCOPED_TRACE(c.what);
        TEXTSERIESTYP s = three();
        // Shortens the series by hand. The slots given up are blanked too, because the check at
        // the end of the loop wants every slot behind the count to be empty. With one message,
        // slots 1 and 2 are cleared.
        s.TEXTN = c.messages;
        for (int32_t i = c.messages; i < 3; i++) s.TEXTS[i] = TEXTTYP{};
        // A copy for each case, as a cut overwrites the clipboard message it is handed.
        TEXTTYP k = clip;
        EXPECT_EQ(c.op(s, c.cur, k), c.curafter);
        EXPECT_EQ(order(s), c.after);
        // The unary plus turns the lambda into a function pointer, which can be compared with the
        // one in the table. A cut in an empty series takes nothing, so only the others are
        // checked: cutting at 2 must leave "c" in the clipboard.
        if (c.op == +cut && c.messages > 0) {
            EXPECT_EQ(k.TEXT[0][0], lines({"a", "b", "c"})[static_cast<size_t>(c.cur)]);
        }
        // A cut has to clear the slot it frees. Moving "b" and "c" down over "a" without that
        // would leave a second "c" in slot 2, which order() would not show.
        for (int32_t i = message_count(s); i < TEXTMAXN; i++) EXPECT_EQ(s.TEXTS[i], TEXTTYP{}) << "slot " << i;
    }

    // Paste twice: two copies.  A full series takes no paste and no duplicate.
    TEXTSERIESTYP s = three();
    message_paste(s, 1, clip);
    message_paste(s, 1, clip);
    EXPECT_EQ(order(s), (lines{"a", "x", "x", "b", "c"}));
    while (message_count(s) < TEXTMAXN) message_append(s, clip);
    const TEXTSERIESTYP full = s;
    // The refused calls still return a position inside the list: paste and duplicate the one they
    // were given, append the last slot.
    EXPECT_EQ(message_paste(s, 0, clip), 0);
    EXPECT_EQ(message_duplicate(s, 4), 4);
    EXPECT_EQ(message_append(s, clip), TEXTMAXN - 1);
    EXPECT_EQ(s, full);
}

TEST(MessageLists, ANewMessageHasTheDefaultsAndTheListShowsAnEmptyFirstLineAsThePlaceholder) {
    const TEXTTYP m = new_message("New message");
    EXPECT_EQ(m.OBJNAME, "");
    EXPECT_EQ(m.SOUNDNAME, "");
    EXPECT_EQ(m.IMGS, (IMGSTYP{-1, -1, -1, -1}));
    EXPECT_EQ(m.IMGPOS, 0);
    EXPECT_EQ(m.DURATION, 99);
    EXPECT_EQ(m.DURANTE, 0);
    EXPECT_EQ(m.DURPOST, 0);
    // Every language starts with the text as its one line, so a message never translated still
    // shows something in each.
    for (size_t l = 0; l < LANGUAGEN; l++) {
        EXPECT_EQ(m.LINEN[l], 1);
        EXPECT_EQ(m.TEXT[l], (LITERALTYP{"New message", "", "", "", ""}));
    }
    TEXTTYP blank = m;
    // Only language 1 is emptied. Language 0 must go on showing its plain text, while language 1
    // falls back to the placeholder in brackets.
    blank.TEXT[1][0] = "";
    EXPECT_EQ(message_row(blank, 0, "New message"), "New message");
    EXPECT_EQ(message_row(blank, 1, "New message"), "[New message]");
    blank.LINEN[0] = 0;  // no line at all: the stale text is not shown
    EXPECT_EQ(message_row(blank, 0, "New message"), "[New message]");
}

// Series 0 is the briefing and takes no part in the list. The calls work on mission indices, and
// what they return is the index that becomes current.
TEST_F(MessageEditor, TheSeriesListAppendsAtTheEndDeletesAndMovesButNeverSeriesZero) {
    MISSION.TEXTSERIES[0].TEXTSERIESNAME = "intro";
    struct name_case {
        std::string name;
        int32_t result;
    };
    // The comparison minds upper and lower case, so "Talk" is free beside "talk". The briefing's
    // name counts as taken although the list does not show it.
    for (const name_case& c : std::vector<name_case>{{"", ELEMENTNAME_EMPTY},
                                                     {"talk", ELEMENTNAME_USED},
                                                     {"intro", ELEMENTNAME_USED},  // series 0's too
                                                     {"Talk", ELEMENTNAME_OK}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(new_series_name(c.name), c.result);
    }
    EXPECT_EQ(series_append("third"), 3);
    EXPECT_EQ(MISSION.TEXTSERIESN, 4);
    EXPECT_TRUE(MISSION.TEXTSERIES[3].BRK);
    EXPECT_EQ(MISSION.TEXTSERIES[3].TEXTN, 0);
    // "third" changes places with "later", so the order from index 1 is now talk, third, later.
    // The deletions below build on that.
    EXPECT_EQ(series_move_up(3), 2);
    EXPECT_EQ(MISSION.TEXTSERIES[2].TEXTSERIESNAME, "third");
    EXPECT_EQ(series_move_up(1), 1) << "series 1 stays below the briefing";
    EXPECT_EQ(series_delete(3), 2) << "the last one deleted: the cursor moves up";
    // "talk" goes and "third" slides down into index 1, so the position stays the same but means
    // another series.
    EXPECT_EQ(series_delete(1), 1);
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTSERIESNAME, "third");
    // The result is still 1 although only series 0 is left, so a caller must check the count
    // before using it as an index.
    EXPECT_EQ(series_delete(1), 1) << "the only listed series";
    EXPECT_EQ(MISSION.TEXTSERIESN, 1);
    EXPECT_EQ(series_delete(0), 1) << "the briefing is not deleted";
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTSERIESNAME, "intro");

    // A mission without any series gets its briefing before the first listed one.
    clear_mission(MISSION);
    EXPECT_EQ(series_append("first"), 1);
    EXPECT_EQ(MISSION.TEXTSERIESN, 2);
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTSERIESNAME, "");
    while (MISSION.TEXTSERIESN < TEXTSERIESMAXN) series_append("s" + std::to_string(MISSION.TEXTSERIESN));
    // A full mission is reported with -1, unlike message_append, which returns the last slot of a
    // full series.
    EXPECT_EQ(series_append("more"), -1);
}

TEST_F(MessageEditor, TheSeriesDialogRefusesBadNamesAndItsButtonsFollowTheList) {
    answers = {
        look(
            [] {
                EXPECT_EQ(title(), "serieslist+1");
                EXPECT_EQ(rows_of(TS_LIST), (lines{"talk", "later"}));
                EXPECT_TRUE(selectable(TS_NEW));
                // Moving goes upwards, and the place above series 1 belongs to the briefing.
                EXPECT_FALSE(selectable(TS_MOVE)) << "series 1 is current";
            },
            TS_NEW),
        type(NAME_ENTRY, "", NAME_OK),       // empty: alert, again
        type(NAME_ENTRY, "later", NAME_OK),  // taken: alert, again empty
        look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(NAME_ENTRY)].PEDIT, ""); }, NAME_CANCEL),
        press(TS_NEW),
        type(NAME_ENTRY, "third", NAME_OK),
        look(
            [] {
                EXPECT_EQ(rows_of(TS_LIST), (lines{"talk", "later", "third"}));
                // The list's V counts rows from 0 without the briefing, so row 2 is series 3.
                EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(TS_LIST)].V, 2) << "the new one is current";
            },
            TS_DELETE),
        look([] { EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(TS_LIST)].V, 1); }, TS_MOVE),
        look(
            [] {
                // Deleting "third" in the last row made "later" in row 1 current, and Move then
                // put it above "talk".
                EXPECT_EQ(rows_of(TS_LIST), (lines{"later", "talk"}));
            },
            TS_DELETE),
        press(TS_DELETE),
        look(
            [] {
                // With no row left, the buttons that need a current series are off. New still
                // works, since it needs only a free place.
                EXPECT_EQ(rows_of(TS_LIST), lines{});
                for (int32_t id : {TS_DELETE, TS_MOVE, TS_OPEN}) EXPECT_FALSE(selectable(id)) << id;
                EXPECT_TRUE(selectable(TS_NEW));
            },
            TS_CANCEL),
    };
    // The result tells the caller how the dialog was left: false for Cancel, true for OK. The
    // deletions are still in MISSION after Cancel, so undoing them is up to the caller.
    EXPECT_FALSE(EDIT_TEXTSERIES());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], lines{"\"\" alert+2"});
    EXPECT_EQ(alerts[1], lines{"\"later\" alert+3"});
    EXPECT_EQ(MISSION.TEXTSERIESN, 1) << "the caller puts the mission back";

    while (MISSION.TEXTSERIESN < TEXTSERIESMAXN) series_append("s" + std::to_string(MISSION.TEXTSERIESN));
    answers = {look([] { EXPECT_FALSE(selectable(TS_NEW)); }, TS_OK)};
    EXPECT_TRUE(EDIT_TEXTSERIES());
}

TEST_F(MessageEditor, ASeriesCancelledPutsEverythingBackButTheClipboardSurvivesIntoAnotherSeries) {
    // A control block that starts "talk" by name. Renaming a series has to follow such references,
    // and cancelling has to restore them.
    MISSION.CONTROLN = 1;
    MISSION.CONTROLS[0].ACTN = 1;
    MISSION.CONTROLS[0].ACTS[0].ACTTYPUS = ACTSTARTTEXTSERIE;
    MISSION.CONTROLS[0].ACTS[0].ACTNAME = "talk";
    const MISSIONTYP before = MISSION;
    answers = {
        look(
            [] {
                // The title leaves the briefing out of its count: the mission holds three series,
                // and this is the first of the two listed.
                EXPECT_EQ(title(), "series+1 1 of 2");
                EXPECT_EQ(rows_of(TF_LIST), (lines{"a", "b", "c"}));
                EXPECT_FALSE(selectable(TF_PASTE)) << "the clipboard is empty";
                EXPECT_FALSE(selectable(TF_MOVE));
            },
            TF_NEW),
        look(
            [] {
                // The new message goes to the end and becomes current, so the Cut that follows
                // takes it and not "a".
                EXPECT_EQ(rows_of(TF_LIST), (lines{"a", "b", "c", "series+2"}));
            },
            TF_CUT),
        choose(TF_LIST, 0),
        press(TF_PASTE),
        press(TF_PASTE),
        look(
            [] {
                // Each paste goes in before the current row and becomes current itself, so two
                // pastes at row 0 stand above "a".
                EXPECT_EQ(rows_of(TF_LIST), (lines{"series+2", "series+2", "a", "b", "c"}));
            },
            TF_NAME),
        type(TF_NAME, "renamed", TF_CANCEL),
    };
    EDIT_TEXTSERIESFEATURES(1);
    EXPECT_EQ(MISSION, before) << "name, messages and references as before";
    // The clipboard is kept outside MISSION, so restoring the mission does not empty it.
    ASSERT_TRUE(EDITORCLIPBOARD.GLOBBUFFTEXTFLAG);

    // The clipboard reaches the other series; a taken name is refused and reverts, a free one
    // renames the series and the blocks that start it.
    answers = {
        look([] { EXPECT_TRUE(selectable(TF_PASTE)); }, TF_PASTE),
        type(TF_NAME, "talk", TF_OK),
        look([] { EXPECT_EQ(*DIALOGOBJARRAY[FIND_OBJ(TF_NAME)].PEDIT, "later"); }, TF_NAME),
        type(TF_NAME, "", TF_OK),
        type(TF_NAME, "news", TF_OK),
    };
    // Both refused names leave the dialog open with the old name back in its line, which is why
    // one call can use up three OK presses.
    EDIT_TEXTSERIESFEATURES(2);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], lines{"\"talk\" alert+3"});
    EXPECT_EQ(alerts[1], lines{"\"\" alert+2"});
    EXPECT_EQ(MISSION.TEXTSERIES[2].TEXTSERIESNAME, "news");
    EXPECT_EQ(order(MISSION.TEXTSERIES[2]), lines{"series+2"});
    // A rename touches only the blocks that name the series renamed. This one went from "later" to
    // "news", so the block for "talk" stays.
    EXPECT_EQ(MISSION.CONTROLS[0].ACTS[0].ACTNAME, "talk") << "another series' block";

    answers = {type(TF_NAME, "chat", TF_OK)};
    EDIT_TEXTSERIESFEATURES(1);
    EXPECT_EQ(MISSION.CONTROLS[0].ACTS[0].ACTNAME, "chat");

    // The briefing has no name line and a title of its own.
    answers = {look(
        [] {
            EXPECT_EQ(title(), "series+10");
            // FIND_OBJ gives a negative index for an element the dialog does not have. Elements
            // that exist but are switched off are checked with selectable instead.
            EXPECT_LT(FIND_OBJ(TF_NAME), 0);
            EXPECT_EQ(rows_of(TF_LIST), lines{});
            for (int32_t id : {TF_CUT, TF_DUPLICATE, TF_MOVE, TF_EDIT}) EXPECT_FALSE(selectable(id)) << id;
        },
        TF_OK)};
    EDIT_TEXTSERIESFEATURES(0);
}

TEST_F(MessageEditor, AMessageCancelledIsAsBeforeAndAnEditInLanguageOneLeavesLanguageZero) {
    TEXTTYP& b = MISSION.TEXTSERIES[1].TEXTS[1];
    b.OBJNAME = "Kara";
    b.SOUNDNAME = "sn_msg_kara.wav";
    const TEXTTYP before = b;
    answers = {
        choose(TF_LIST, 1),
        press(TF_EDIT),
        look(
            [] {
                EXPECT_EQ(title(), "message+1 2 of 3");
                // The avatar names come first and a row for no speaker last, so row 2 clears the
                // speaker here. The sound list is built the same way.
                EXPECT_EQ(rows_of(TX_SPEAKERS), (lines{"Kara", "Relay", "[message+2]"}));
                EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(TX_SPEAKERS)].V, 0);
                EXPECT_EQ(rows_of(TX_SOUNDS), (lines{"sn_msg_kara.wav", "xsn_msg_relay.wav", "[message+4]"}));
                EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(TX_SOUNDS)].V, 0);
                for (int32_t id : {TX_DURANTE, TX_DURANTESLIDER, TX_DURPOST, TX_DURPOSTSLIDER, TX_DURATIONSLIDER})
                    EXPECT_GE(FIND_OBJ(id), 0) << id;
                EXPECT_LT(FIND_OBJ(TX_IMGPOS), 0) << "image positions are the briefing's";
                const DIALOGOBJTYP& p = DIALOGOBJARRAY[FIND_OBJ(TX_PORTRAIT)];
                EXPECT_EQ(p.N, 1);
                EXPECT_EQ((*p.INDIRECTLIST)[0], -1) << "the empty plate";
            },
            TX_SPEAKERS),
        choose(TX_SPEAKERS, 2),  // none
        choose(TX_SOUNDS, 1),
        choose(TX_DURATION, 12),
        press(TX_DURATIONSLIDER),
        then([] { TEXTBUFF[0] = "changed"; }),
        press(TX_CANCEL),
        press(TF_OK),
    };
    // The message is left with Cancel but the series with OK. The series therefore keeps whatever
    // the message dialog left behind, and the comparison tests the message's own undo.
    EDIT_TEXTSERIESFEATURES(1);
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[1], before);

    // OK keeps the fields; language 1's lines are written, language 0's stay.
    LANGUAGE = 1;
    answers = {
        choose(TF_LIST, 1),
        press(TF_EDIT),
        choose(TX_SPEAKERS, 1),
        choose(TX_SOUNDS, 2),
        choose(TX_DURANTE, 5),
        press(TX_DURANTESLIDER),
        choose(TX_DURPOST, 7),
        press(TX_DURPOSTSLIDER),
        then([] { TEXTBUFF[0] = "neu^zweite"; }),
        press(TX_OK),
        look(
            [] {
                EXPECT_EQ(rows_of(TF_LIST), (lines{"a de", "neu^", "c de"}));
            },
            TF_OK),
    };
    EDIT_TEXTSERIESFEATURES(1);
    LANGUAGE = 0;
    const TEXTTYP& m = MISSION.TEXTSERIES[1].TEXTS[1];
    EXPECT_EQ(m.OBJNAME, "Relay");
    EXPECT_EQ(m.SOUNDNAME, "");
    EXPECT_EQ(m.DURANTE, 5);
    EXPECT_EQ(m.DURPOST, 7);
    EXPECT_EQ(m.TEXT[0], before.TEXT[0]);
    EXPECT_EQ(m.LINEN[0], before.LINEN[0]);
    // The "^" typed into the text ends a line and stays as that line's last character, so
    // "neu^zweite" becomes "neu^" and "zweite", two lines.
    EXPECT_EQ(m.LINEN[1], 2);
    EXPECT_EQ(m.TEXT[1], (LITERALTYP{"neu^", "zweite", "", "", ""}));
}

TEST_F(MessageEditor, TheBriefingMessageEditsItsImagePositionOnFiveLines) {
    message_append(MISSION.TEXTSERIES[0], message("hello"));
    answers = {
        press(TF_EDIT),
        look(
            [] {
                // The two durations are missing from a briefing message, which has the image
                // position in their place. For messages of other series it is the other way round.
                for (int32_t id : {TX_DURANTE, TX_DURPOST}) EXPECT_LT(FIND_OBJ(id), 0) << id;
                EXPECT_EQ(rows_of(TX_IMGPOS), (lines{"message+12", "message+13", "message+14", "message+15"}));
            },
            TX_VIEWPOS),
        choose(TX_VIEWPOS, 3),
        look([] { EXPECT_EQ(DIALOGOBJARRAY[FIND_OBJ(TX_VIEWPOS)].V, 3) << "remembered across the rebuild"; },
             TX_IMGPOS),
        choose(TX_IMGPOS, 2),
        press(TX_OK),
        press(TF_OK),
    };
    EDIT_TEXTSERIESFEATURES(0);
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTS[0].IMGPOS, 2);
    EXPECT_EQ(MISSION.TEXTSERIES[0].TEXTS[0].TEXT[0][0], "hello");
}

TEST_F(MessageEditor, SlashesAndALeadingHashInAMessageComeBackFromTheMissionFile) {
    // Saving and loading go through the selected campaign's folder, so the campaign has to exist
    // on disk and be selected before SAVEMISSION.
    make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"// episodes", "0"}));
    set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
    select(0);
    MISSION.FILENAME = "talk.mis";
    MISSION.NAM = {"Talk", "Talk"};
    answers = {
        choose(TF_LIST, 0), press(TF_EDIT), then([] { TEXTBUFF[0] = "#one // two^http://x, y"; }),
        press(TX_OK),       press(TF_OK),
    };
    EDIT_TEXTSERIESFEATURES(1);
    // A copy and not a reference, since clear_mission and the load both overwrite MISSION.
    const TEXTTYP edited = MISSION.TEXTSERIES[1].TEXTS[0];
    SAVEMISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    clear_mission(MISSION);
    ASSERT_TRUE(LOADMISSION("talk.mis")) << error_message();
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[0].TEXT, edited.TEXT);
    // The edited copy is checked against the typed text as well. Otherwise a dialog that spoiled
    // the text before saving would pass, with both sides equally wrong.
    EXPECT_EQ(edited.TEXT[0], (LITERALTYP{"#one // two^", "http://x, y", "", "", ""}));
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[0].LINEN[0], 2);
}

TEST_F(MessageEditor, AHandEditedSeriesBeyondTheTablesShowsWhatTheTablesHoldAndTakesNoMore) {
    TEXTSERIESTYP& s = MISSION.TEXTSERIES[1];
    while (message_count(s) < TEXTMAXN) message_append(s, message("m"));
    s.TEXTN = 25;  // more than a series holds
    // The speaker list must stop at the table's size whatever the count says, giving
    // AVATARNAMEMAXN names and the row for none.
    MISSION.AVATARNAMEN = 60;
    // With something in the clipboard, only the full series can be the reason for Paste being off.
    EDITORCLIPBOARD.GLOBBUFFTEXTFLAG = true;
    answers = {look(
                   [] {
                       EXPECT_EQ(rows_of(TF_LIST).size(), static_cast<size_t>(TEXTMAXN));
                       for (int32_t id : {TF_NEW, TF_PASTE, TF_DUPLICATE}) EXPECT_FALSE(selectable(id)) << id;
                       EXPECT_TRUE(selectable(TF_CUT) && selectable(TF_EDIT));
                   },
                   TF_EDIT),
               look([] { EXPECT_EQ(rows_of(TX_SPEAKERS).size(), static_cast<size_t>(AVATARNAMEMAXN + 1)); }, TX_OK),
               press(TF_CUT), look([] { EXPECT_TRUE(selectable(TF_NEW) && selectable(TF_PASTE)); }, TF_OK)};
    EDIT_TEXTSERIESFEATURES(1);
    // The cut starts from what the table holds and not from the count of 25, so one message fewer
    // than the maximum is left instead of 24.
    EXPECT_EQ(s.TEXTN, TEXTMAXN - 1);
    MISSION.TEXTSERIESN = 500;
    // One row fewer than the table has places, because the briefing is not listed.
    answers = {look([] { EXPECT_EQ(rows_of(TS_LIST).size(), static_cast<size_t>(TEXTSERIESMAXN - 1)); }, TS_OK)};
    EXPECT_TRUE(EDIT_TEXTSERIES());
}

namespace {

// Adds what the hub needs to the message fixture: a selected campaign with one mission on disk,
// and the editors it opens. The mission list is loaded only after the file is written, and FOCUS 0
// then points at that mission.
struct MessageHub : MessageEditor {
    void SetUp() override {
        MessageEditor::SetUp();
        make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"// episodes", "0"}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
        write_mission("MIS001.MIS", "First", false);
        // The hub calls the editors through these hooks, so the test has to set them before it
        // presses Messages.
        MISSIONEDITORHOOKS.EDIT_TEXTSERIES = EDIT_TEXTSERIES;
        MISSIONEDITORHOOKS.EDIT_TEXTSERIESFEATURES = EDIT_TEXTSERIESFEATURES;
        LOAD_MISSIONS();
        FOCUS = 0;
    }
    static std::string mission_file() { return read_file("campaign/alpha/mission/MIS001.MIS"); }
};

}  // namespace

// Runs the same path twice, leaving the series list with Cancel and then with OK, and judges both
// by the mission file and the exchange file.
TEST_F(MessageHub, TheHubKeepsTheSeriesOnOkAndPutsTheMissionBackOnCancel) {
    const std::string before = mission_file();
    answers = {press(MP_MESSAGES), press(TS_NEW),  type(NAME_ENTRY, "talk", NAME_OK),
               press(TS_OPEN),     press(TF_NEW),  press(TF_OK),
               press(TS_CANCEL),   press(MP_LEAVE)};
    EXPECT_EQ(fatal_of(EDIT_MISSION), "");
    // The inner dialog was left with OK, so the new series and its message were in MISSION by
    // then. Cancel one level up has to drop them.
    EXPECT_EQ(mission_file(), before) << "Cancel in the series list";
    EXPECT_FALSE(fs::exists("clipboard_alpha.xml"));
    LOAD_MISSIONS();  // the list screen reads its list again, which the editors' lists overwrote

    answers = {press(MP_MESSAGES),
               press(TS_NEW),
               type(NAME_ENTRY, "talk", NAME_OK),
               press(TS_OPEN),
               press(TF_NEW),
               press(TF_EDIT),
               then([] { TEXTBUFF[0] = "Hold on"; }),
               press(TX_OK),
               press(TF_OK),
               press(TS_OK),
               press(MP_LEAVE)};
    EDIT_MISSION();
    ASSERT_TRUE(LOADMISSION("MIS001.MIS")) << error_message();
    ASSERT_EQ(MISSION.TEXTSERIESN, 2) << "the briefing's place and the new series";
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTSERIESNAME, "talk");
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[0].TEXT[0][0], "Hold on");
    // The text was typed in language 0 only, so language 1 keeps the default that New gave the
    // message.
    EXPECT_EQ(MISSION.TEXTSERIES[1].TEXTS[0].TEXT[1][0], "series+2");
    const std::string clip = read_file("clipboard_alpha.xml");
    EXPECT_NE(clip.find("Hold on"), std::string::npos) << "the translatable change is exported";
}
