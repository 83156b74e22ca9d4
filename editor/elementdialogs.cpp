// The element property dialogs of the map editor: one runner for the common steps (undo copy,
// working name, OK and Cancel), and per dialog what it shows and which field each widget sets.
#include "editor/elementdialogs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "editor/elementnames.h"
#include "editor/missionlist.h"  // COURSETEXTCHANGES, TRIGGERTEXTCHANGES
#include "editor/toolcalc.h"     // add_bounded_rows
#include "framework/dialogx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

// Edits single records of MISSION in modal dialogs, writing each widget's change straight into the
// record. Each EDIT_ function checks its index, binds the record and passes closures to
// run_element_dialog, which adds the buttons and runs the loop. A build draws the dialog from the
// record, so a handler has to store a change before it asks for another build, or the change is
// lost from view. The closures share the function's locals (row counts, name and seed texts),
// which outlive them because the call returns only after the loop. Sliders go through SLIDERFIELD,
// lists through the scratch lines and chosen.
constexpr int32_t LINEW = 200;  // list and entry line width
constexpr int32_t NAMELEN = 80;
constexpr int32_t FILTER_ANY = 0, FILTER_NAME = 1, FILTER_DIGITS = 2;
// Eight digits give at most 99999999, which fits an int32_t, so a typed seed cannot overflow the
// parse in seed_of.
constexpr int32_t SEEDW = 100, SEEDLEN = 8;

std::string num(int64_t V) { return std::to_string(V); }
// Index into the texts kept per language, held inside the table even when LANGUAGE is not.
size_t lang() { return static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGUAGEN - 1)); }
void line() { INSERT_CR(-1, -1, -1, -1, false); }

// ---- value widgets ----

// A number of N positions (shown as position + OFFSET) with its value slider SIZE wide, on a
// line of its own (so the frame around it is as wide as the slider).
void number_slider(int32_t ID, const std::string& CAPTION, int32_t N, int32_t POS, int32_t OFFSET, int32_t DIGITS,
                   int32_t SIZE) {
    // The slider takes the id after the number's, so the id enums must keep each such pair
    // adjacent (ES_SIZE 3, ES_SIZESLIDER 4). Handlers are called with the slider's id but read the
    // position from the number's.
    INSERT_NUMBER(ID, CAPTION, nullptr, N, std::clamp(POS, 0, N - 1), OFFSET, DIGITS, 0, false);
    INSERT_SLIDEBAR(ID + 1, true, SIZE);
    line();
}

// A field shown on a slider of N positions through POSITION and set back through VALUE.  The
// field is written only when the slider's position is not the one the field already shows, so
// a value outside the range stays until the designer moves the slider.
struct SLIDERFIELD {
    int32_t N;
    std::function<int64_t(int32_t FIELD)> POSITION;  // may lie outside 0 .. N - 1, for any field
    // Gets only positions from 0 to N - 1, because slider_moved clamps first, so it needs no range
    // check of its own.
    std::function<int32_t(int32_t POS)> VALUE;
};
int32_t shown(const SLIDERFIELD& F, int32_t FIELD) {
    // Clamped in 64 bits before the cast, so a wild field value cannot wrap into the range. With
    // FIELDSIZE a field of 45 gives position 42, shown as 27, which the dialog displays as 30.
    return static_cast<int32_t>(std::clamp<int64_t>(F.POSITION(FIELD), 0, F.N - 1));
}
void slider_moved(const SLIDERFIELD& F, int32_t NUMBERID, int32_t& FIELD) {
    const int32_t pos = std::clamp(GET_DIALOG(NUMBERID), 0, F.N - 1);
    // Compares positions, not values. A field of 45 in FIELDSIZE shows as position 27: a slider
    // event that still reads 27 leaves 45 alone, while moving to 26 writes 29.
    if (pos != shown(F, FIELD)) FIELD = F.VALUE(pos);
}
// Position of a value in steps of STEP, rounded, OFS positions below the first step.
int64_t steps_of(int32_t FIELD, int32_t STEP, int32_t OFS) {
    // The division is done in double so that it rounds to the nearest step instead of truncating.
    // For SPAWNERSIZE a field of 3200 is 6.4 steps, rounded to 6, less 5 gives position 1. A size
    // below 2250 gives a negative position, which shown lifts to 0.
    return std::llround(static_cast<double>(FIELD) / STEP) - OFS;
}
SLIDERFIELD shifted(int32_t N, int32_t FIRST) {
    // Position is the value less FIRST. Widening before the subtraction keeps a field near the
    // lowest int32_t from overflowing.
    return {N, [FIRST](int32_t V) { return int64_t{V} - FIRST; }, [FIRST](int32_t P) { return P + FIRST; }};
}
SLIDERFIELD stepped(int32_t N, int32_t STEP, int32_t OFS) {
    // The way back lands on whole steps: in SPAWNERSIZE position 1 becomes (1 + 5) * 500 = 3000. A
    // field of 3200 also shows at position 1, so the two directions are not exact inverses, and
    // the position test in slider_moved is what preserves the 3200.
    return {N, [STEP, OFS](int32_t V) { return steps_of(V, STEP, OFS); },
            [STEP, OFS](int32_t P) { return (P + OFS) * STEP; }};
}
const SLIDERFIELD SPAWNERSIZE = stepped(16, 500, 5);  // 2500 .. 10000
const SLIDERFIELD FIELDSIZE = shifted(28, 3);         // 3 .. 30
const SLIDERFIELD FIELDDENSITY = shifted(16, 5);      // 5 .. 20
const SLIDERFIELD RANGE = stepped(101, 100, 0);       // 0 .. 10000
const SLIDERFIELD PASSES = shifted(100, 0);           // 0 .. 99
const SLIDERFIELD POINTSPEED = shifted(301, 0);       // 0 .. 300

// The selected row of a list or option of a radio group when it is one of its N, else NONE.
int32_t chosen(int32_t ID, int32_t N) {
    // The check covers a widget without a selection and an empty list, so callers can use any
    // result other than NONE directly as an index.
    const int32_t v = GET_DIALOG(ID);
    return in_table(v, N) ? v : NONE;
}
// A two-way radio group over a flag: option 0 when the flag is set.
int32_t option_of(bool FLAG) { return FLAG ? 0 : 1; }
void set_by_option(int32_t ID, bool& FLAG) {
    const int32_t v = chosen(ID, 2);
    // With no option selected the flag keeps its value, where a plain comparison with 0 would
    // clear it.
    if (v != NONE) FLAG = v == 0;
}

// Lines of section TAG; the texts every dialog shows live as long as the dialog.
struct TEXTS {
    // Must have room for the largest group filled by fill_texts, which does not check N; the
    // longest here is the trigger's eight sides.
    std::string S[20];
};
int32_t fill_texts(TEXTS& T, int32_t TAG, int32_t FIRST, int32_t N) {
    // Returning N lets the call stand as the count argument of an INSERT_ call. The lines are
    // filled before that call's body runs, and the array passed beside it is only an address, so
    // the order in which the arguments are evaluated does not matter.
    for (int32_t k = 0; k < N; k++) T.S[k] = LTR[TAG + FIRST + k];
    return N;
}

// ---- the common pattern ----

struct ELEMENTDIALOG {
    int32_t OK, CANCEL;
    int32_t KIND = NONE;                  // of the name check; NONE for an unnamed kind
    // NAME and WORKNAME are set together or not at all: the runner tests only NAME before it uses
    // both. NAME points into the record being edited, and stays valid through Cancel because the
    // record is assigned to, not replaced.
    std::string* NAME = nullptr;          // the record's name
    std::string* WORKNAME = nullptr;      // the name the entry line edits
    std::function<void()> BUILD;          // the dialog from the current record, between BEGIN_ and END_DIALOG
    std::function<bool(int32_t ID)> ACT;  // a widget's change written; true to build again
    std::function<void()> ACCEPTED = [] {};
};

// Runs one dialog over R, which must be copyable and assignable. BUILD has to call begin first,
// since the closing END_DIALOG is issued here, after the buttons.
template <class RECORD>
bool run_element_dialog(RECORD& R, const ELEMENTDIALOG& D) {
    // Taken before the loop, because entry lines and handlers change R directly from the first
    // frame on.
    const auto undo = std::make_unique<RECORD>(R);
    // The entry line edits a copy so that the record still holds the old name at OK, when the
    // check needs both.
    if (D.NAME != nullptr) *D.WORKNAME = *D.NAME;
    bool ok = false;
    RUN_EDITORDIALOG(
        [&]() {
            D.BUILD();
            INSERT_CR(0, -1, -1, -1, true);
            INSERT_BUTTON(D.OK, LTR[IL_OK], true);
            INSERT_BUTTON(D.CANCEL, LTR[IL_OK + 1], true);
            INSERT_CR(0, -1, -1, -1, false);
            END_DIALOG(0, 0);
            // Part of every build, so the Return and Escape keys are assigned again whenever the
            // buttons are inserted again.
            ASSIGN_RETESC(D.OK, D.CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID < 0) return;
            if (ID == D.CANCEL) {
                // Restores R alone. That is enough, because references elsewhere in the mission
                // are renamed only by a successful OK, after which the loop ends and Cancel can no
                // longer be pressed.
                R = *undo;
                L.FINISH = true;
                return;
            }
            if (ID != D.OK) {
                // A false result never clears REBUILD, so a rebuild that is already due is kept.
                if (D.ACT(ID)) L.REBUILD = true;
                return;
            }
            if (D.NAME != nullptr) {
                // Runs while the record still has its old name, since the check finds the
                // references by it and rewrites them on success. An unchanged name is accepted at
                // once, even an empty one, so an unnamed element can still be edited.
                const int32_t r = CHECK_ELEMENTNAME(D.KIND, *D.NAME, *D.WORKNAME, true);
                // Shows the alert itself and quotes the refused name in it, so the working name
                // may be reset only afterwards. The other edits stay in the record and the dialog
                // stays open.
                if (!elementname_accepted(r, *D.WORKNAME)) {
                    // The alert was a dialog of its own: this one is built again with the old name.
                    *D.WORKNAME = *D.NAME;
                    after_nested_dialog(L);
                    return;
                }
                *D.NAME = *D.WORKNAME;
            }
            // Reached only with an accepted name or for an unnamed kind, and while the dialog's
            // widgets still stand, so the callback may read them with GET_DIALOG.
            D.ACCEPTED();
            ok = true;
            L.FINISH = true;
        },
        true);
    // An error raised in the very frame of OK still makes the result false.
    return ok && !ISERROR();
}

void begin(const std::string& TITLE) { BEGIN_DIALOG(TITLE, nullptr, false, 0, 0); }
void name_line(std::string& WORKNAME) {
    // Id 1 is the name entry in each named dialog (ET_NAME, EC_NAME, ER_NAME). No handler deals
    // with it: the text is read at OK.
    INSERT_EDLINE(1, LTR[IL_NAME], &WORKNAME, LINEW, NAMELEN, FILTER_NAME, false);
    line();
}

// Rows of a list in the scratch lines, from its first: as many as they hold, with one warning.
int32_t list_rows(const std::vector<std::string>& ROWS, const std::string& WHAT) {
    // Starts the scratch lines over, so a dialog can hold one such list at a time. Callers must go
    // on with the returned count, which may be smaller than the number of rows given.
    TEXTBUFFN = 0;
    return add_bounded_rows(ROWS, WHAT);
}
std::vector<std::string> names_of(const STRINGLIST& L) {
    // The count is held within the vector, so a negative or too large N cannot move the end
    // iterator out of it.
    const int32_t n = std::clamp(L.N, 0, static_cast<int32_t>(L.LIST.size()));
    return std::vector<std::string>(L.LIST.begin(), L.LIST.begin() + n);
}
// The list's row of index I, NONE when the list does not hold it.
int32_t row_of(int32_t I, int32_t ROWN) { return in_table(I, ROWN) ? I : NONE; }
// A list of the scratch lines that marks row SEL, or none for NONE (a list always holds a
// selection, so the mark is what says it): a record naming what is no longer defined.
void choice_list(int32_t ID, const std::string& CAPTION, int32_t ROWN, int32_t SEL, int32_t VIEWROWS) {
    INSERT_LIST(ID, CAPTION, TEXTBUFF, ROWN, std::max(SEL, 0), VIEWROWS, LINEW, nullptr);
    // Addresses the element inserted last, so it has to follow INSERT_LIST directly, before the
    // scroll bar is added.
    if (SEL == NONE) DIALOGOBJARRAY[DIALOGOBJN - 1].VSHOW = false;
}

// An index outside its table: no dialog, the buttons let go as after one.
bool opened_nothing() {
    MOUSEBUT = 0;
    return false;
}

// ---- the seed rule of an asteroid field ----

int32_t seed_of(int32_t MODE, const std::string& TEXT) {
    if (MODE == 0) return NONE;
    int32_t v = 0;
    const char* end = TEXT.data() + TEXT.size();
    // Accepts the text only when all of it is a number: "0042" gives 42, while an empty text or
    // one with a stray character gives 0, which is still a fixed seed.
    const auto [p, err] = std::from_chars(TEXT.data(), end, v);
    return err == std::errc{} && p == end ? v : 0;
}
std::string seed_text(int32_t SEED) { return SEED == NONE ? std::string() : num(SEED); }

// The sample rows of a region: the message sounds in sample order.
std::vector<std::string> message_sounds() {
    std::vector<std::string> r;
    // Bounded by the table limit as well as by the list's real length. Rows of the result are not
    // sample numbers, as the samples without the mark are left out.
    const int32_t n = std::clamp(SAMPLEFILES.N, 0, std::min(SAMPLEMAXN, static_cast<int32_t>(SAMPLEFILES.LIST.size())));
    for (int32_t i = 0; i < n; i++)
        if (SAMPLEFILES.LIST[static_cast<size_t>(i)].find(MESSAGESOUNDMARK) != std::string::npos)
            r.push_back(SAMPLEFILES.LIST[static_cast<size_t>(i)]);
    return r;
}

}  // namespace

bool EDIT_SPAWNERFEATURES(int32_t NR) {
    if (!in_table(NR, count_within(MISSION.SPAWNERN, MSPAWNERMAXN))) return opened_nothing();
    MSPAWNERTYP& s = MISSION.SPAWNER[NR];
    const int32_t tag = IL_EDITSPAWNER;
    // Declared outside the closures because the handler judges a selection by the row count of the
    // latest build.
    int32_t rows = 0;
    return run_element_dialog(s, {.OK = ES_OK,
                                  .CANCEL = ES_CANCEL,
                                  .BUILD =
                                      [&] {
                                          begin(LTR[tag + 1]);
                                          rows = list_rows(names_of(SPAWNNAMELIST), "spawner models");
                                          choice_list(ES_MODEL, LTR[tag + 2], rows, row_of(s.TYP, rows), 15);
                                          INSERT_SLIDEBAR(ES_MODELSCROLL, false, 0);
                                          line();
                                          number_slider(ES_SIZE, LTR[tag + 3], SPAWNERSIZE.N,
                                                        shown(SPAWNERSIZE, s.SIZE), 0, 2, 200);
                                      },
                                  .ACT =
                                      [&](int32_t ID) {
                                          // Falls through to the next test, which returns false
                                          // for the slider: no rebuild is needed for it.
                                          if (ID == ES_SIZESLIDER) slider_moved(SPAWNERSIZE, ES_SIZE, s.SIZE);
                                          if (ID != ES_MODEL || chosen(ES_MODEL, rows) == NONE) return false;
                                          s.TYP = chosen(ES_MODEL, rows);
                                          return true;  // marked again
                                      }});
}

bool EDIT_ASTEROIDFEATURES(int32_t NR) {
    if (!in_table(NR, count_within(MISSION.ASTN, MASTMAXN))) return opened_nothing();
    MASTTYP& a = MISSION.AST[NR];
    const int32_t tag = IL_EDITPASSIVE;
    int32_t rows = 0;
    std::string seedtext = seed_text(a.SEED);
    TEXTS modes;
    // Turns the radio group and the typed text into the record's seed. Text typed while the random
    // option is selected is ignored.
    const auto apply_seed = [&] { a.SEED = seed_of(GET_DIALOG(EA_SEEDMODE), seedtext); };
    return run_element_dialog(
        a, {.OK = EA_OK,
            .CANCEL = EA_CANCEL,
            .BUILD =
                [&] {
                    begin(LTR[tag + 1]);
                    BEGIN_GROUP(LTR[tag + 2]);
                    rows = list_rows(names_of(PSTYPNAMELIST), "passive types");
                    choice_list(EA_MATERIAL, "", rows, row_of(a.MATERIAL, rows), 5);
                    INSERT_SLIDEBAR(EA_MATERIALSCROLL, false, 0);
                    line();
                    END_FRAME();
                    line();
                    BEGIN_GROUP(LTR[tag + 7]);
                    number_slider(EA_SIZE, LTR[tag + 8], FIELDSIZE.N, shown(FIELDSIZE, a.SIZE), 3, 2, 100);
                    number_slider(EA_DENSITY, LTR[tag + 9], FIELDDENSITY.N, shown(FIELDDENSITY, a.DENSITY), 5, 2, 100);
                    END_FRAME();
                    line();
                    BEGIN_GROUP(LTR[tag + 5]);
                    // The option is derived from the record, so a mode must be stored as soon as
                    // it is picked; otherwise choosing a material, which rebuilds the dialog,
                    // would put the old mode back.
                    INSERT_RADIO(EA_SEEDMODE, "", modes.S, fill_texts(modes, tag, 3, 2), 0, a.SEED == NONE ? 0 : 1, 0,
                                 false, false, false);
                    line();
                    // The text lives outside the build, so half-typed digits survive a rebuild.
                    // They reach the record at OK or when the mode changes, not on each key.
                    INSERT_EDLINE(EA_SEED, LTR[tag + 6], &seedtext, SEEDW, SEEDLEN, FILTER_DIGITS, false);
                    END_FRAME();
                    line();
                },
            .ACT =
                [&](int32_t ID) {
                    switch (ID) {
                        case EA_MATERIAL:
                            if (chosen(EA_MATERIAL, rows) == NONE) return false;
                            a.MATERIAL = chosen(EA_MATERIAL, rows);
                            return true;
                        case EA_SIZESLIDER: slider_moved(FIELDSIZE, EA_SIZE, a.SIZE); return false;
                        case EA_DENSITYSLIDER: slider_moved(FIELDDENSITY, EA_DENSITY, a.DENSITY); return false;
                        case EA_SEEDMODE:
                            apply_seed();
                            // Brings the entry in line with the new mode: picking random empties
                            // the text, and picking fixed again then yields seed 0 and shows "0".
                            seedtext = seed_text(a.SEED);
                            return true;
                        default: return false;
                    }
                },
            .ACCEPTED = apply_seed});
}

bool EDIT_TRIGGERFEATURES(int32_t NR) {
    if (!in_table(NR, count_within(MISSION.TRIGGERN, TRIGGERMAXN))) return opened_nothing();
    TRIGGERTYP& t = MISSION.TRIGGERS[NR];
    const int32_t tag = IL_EDITTRIGGER;
    std::string name;
    TEXTS lock, sides, multi, prime, player, directions;
    // A check group with one box, whose state is bit 0 of the group's value. Each box needs a
    // TEXTS of its own, since sharing one would overwrite the first box's caption.
    const auto one_box = [](int32_t ID, TEXTS& T, int32_t K, bool ON) {
        T.S[0] = LTR[IL_EDITTRIGGER + K];
        INSERT_CHECK(ID, "", T.S, 1, ON ? 1 : 0, 0, false, false);
    };
    return run_element_dialog(
        t, {.OK = ET_OK,
            .CANCEL = ET_CANCEL,
            .KIND = ELEMENTTRIGGER,
            .NAME = &t.TRIGGERNAME,
            .WORKNAME = &name,
            .BUILD =
                [&] {
                    begin(LTR[tag + 1]);
                    BEGIN_GROUP(LTR[tag + 18]);
                    name_line(name);
                    // Edits the record's own text in the current language, with no working copy;
                    // Cancel gets the old text back from the undo copy.
                    INSERT_EDLINE(ET_TEXT, LTR[tag + 21], &t.TRIGGERTEXT[lang()], LINEW, NAMELEN, FILTER_ANY, false);
                    line();
                    one_box(ET_LOCK, lock, 20, t.LOCKINIT);
                    line();
                    number_slider(ET_DIST, LTR[tag + 3], RANGE.N, shown(RANGE, t.DIST), 0, 3, 200);
                    END_FRAME();
                    line();
                    BEGIN_GROUP(LTR[tag + 19]);
                    number_slider(ET_COUNT, LTR[tag + 4], PASSES.N, shown(PASSES, t.COUNTN), 0, 2, 200);
                    // Eight boxes in one value, a bit for each side: the first and third ticked
                    // give 1 + 4 = 5.
                    INSERT_CHECK(ET_FOF, LTR[tag + 2], sides.S, fill_texts(sides, tag, 10, 8), t.FOF, 0, false, true);
                    line();
                    one_box(ET_MULTICOUNT, multi, 7, t.MULTICOUNT);
                    one_box(ET_PRIME, prime, 6, t.PRIME);
                    one_box(ET_PLAYER, player, 5, t.PLAYERFLAG);
                    line();
                    INSERT_RADIO(ET_DIRECTION, "", directions.S, fill_texts(directions, tag, 8, 2), 0,
                                 option_of(t.DIRECTION), 0, false, false, false);
                    END_FRAME();
                    line();
                },
            .ACT =
                [&](int32_t ID) {
                    // Meaningful only for the one-box groups; the other cases read their widgets
                    // themselves.
                    const bool ticked = (GET_DIALOG(ID) & 1) != 0;
                    switch (ID) {
                        case ET_LOCK: t.LOCKINIT = ticked; break;
                        case ET_MULTICOUNT: t.MULTICOUNT = ticked; break;
                        case ET_PRIME: t.PRIME = ticked; break;
                        case ET_PLAYER: t.PLAYERFLAG = ticked; break;
                        case ET_FOF: t.FOF = static_cast<uint8_t>(GET_DIALOG(ET_FOF) & 0xFF); break;
                        case ET_DIRECTION: set_by_option(ET_DIRECTION, t.DIRECTION); break;
                        case ET_DISTSLIDER: slider_moved(RANGE, ET_DIST, t.DIST); break;
                        case ET_COUNTSLIDER: slider_moved(PASSES, ET_COUNT, t.COUNTN); break;
                        default: break;
                    }
                    return false;
                },
            .ACCEPTED = [] { TRIGGERTEXTCHANGES = true; }});
}

bool EDIT_COURSEFEATURES(int32_t NR) {
    if (!in_table(NR, count_within(MISSION.COURSEN, COURSEMAXN))) return opened_nothing();
    COURSETYP& c = MISSION.COURSES[NR];
    const int32_t tag = IL_EDITCOURSE;
    std::string name;
    TEXTS refs;
    return run_element_dialog(c, {.OK = EC_OK,
                                  .CANCEL = EC_CANCEL,
                                  .KIND = ELEMENTCOURSE,
                                  .NAME = &c.COURSENAME,
                                  .WORKNAME = &name,
                                  .BUILD =
                                      [&] {
                                          begin(LTR[tag + 1]);
                                          name_line(name);
                                          INSERT_RADIO(EC_RELATIVE, "", refs.S, fill_texts(refs, tag, 2, 2), 0,
                                                       option_of(c.RELFLAG), 0, false, false, false);
                                          line();
                                      },
                                  .ACT =
                                      [&](int32_t ID) {
                                          if (ID == EC_RELATIVE) set_by_option(EC_RELATIVE, c.RELFLAG);
                                          return false;
                                      }});
}

bool EDIT_COURSEPTFEATURES(int32_t NR, int32_t PNR) {
    if (!in_table(NR, count_within(MISSION.COURSEN, COURSEMAXN))) return opened_nothing();
    COURSETYP& c = MISSION.COURSES[NR];
    const int32_t ptn = count_within(c.PTN, COURSEPTSMAXN);
    // Tested after the course index, because the point count may be read only from a course that
    // exists.
    if (!in_table(PNR, ptn)) return opened_nothing();
    COURSEPTTYP& p = c.PTS[PNR];
    const int32_t tag = IL_EDITCOURSEPOINT;
    int32_t rows = 0;
    TEXTS actions;
    return run_element_dialog(
        p, {.OK = EP_OK,
            .CANCEL = EP_CANCEL,
            .BUILD =
                [&] {
                    // Numbers start at 1 for the designer and at 0 in the record; the addition is
                    // done in 64 bits.
                    begin(LTR[tag + 1] + " " + num(int64_t{PNR} + 1) + " " + LTR[IL_OF] + " " + num(c.PTN));
                    BEGIN_GROUP(LTR[tag + 12]);
                    INSERT_EDLINE(EP_TEXT, LTR[tag + 2], &p.PTTEXT[lang()], LINEW, NAMELEN, FILTER_ANY, false);
                    line();
                    number_slider(EP_SPEED, LTR[tag + 3], POINTSPEED.N, shown(POINTSPEED, p.SPEED), 0, 3, 301);
                    END_FRAME();
                    line();
                    BEGIN_GROUP(LTR[tag + 13]);
                    number_slider(EP_DIST, LTR[tag + 4], RANGE.N, shown(RANGE, p.DIST), 0, 3, 200);
                    // A junction is none of the offered actions: nothing is marked, nothing changes.
                    INSERT_RADIO(EP_ACTION, LTR[tag + 5], actions.S, fill_texts(actions, tag, 6, COURSEACTIONN), 0,
                                 row_of(p.ACTION, COURSEACTIONN), 0, true, true, false);
                    // Rows are made anew at each build, so a point text typed above appears in its
                    // row only after the next one. Numbers below 10 get a leading blank to line
                    // up: " 9: ", then "10: ".
                    std::vector<std::string> points;
                    for (int32_t i = 0; i < ptn; i++) {
                        const std::string n = num(int64_t{i} + 1);
                        points.push_back((n.size() < 2 ? " " : "") + n + ": " + c.PTS[i].PTTEXT[lang()]);
                    }
                    rows = list_rows(points, "course points");
                    // A target beyond the rows the list could hold is left unmarked, and ACTIONPT
                    // keeps its value until a row is picked.
                    choice_list(EP_TARGET, LTR[tag + 11], rows, row_of(p.ACTIONPT, rows), 5);
                    INSERT_SLIDEBAR(EP_TARGETSCROLL, false, 0);
                    line();
                    END_FRAME();
                    line();
                },
            .ACT =
                [&](int32_t ID) {
                    switch (ID) {
                        case EP_SPEEDSLIDER: slider_moved(POINTSPEED, EP_SPEED, p.SPEED); break;
                        case EP_DISTSLIDER: slider_moved(RANGE, EP_DIST, p.DIST); break;
                        case EP_ACTION:
                            if (chosen(EP_ACTION, COURSEACTIONN) != NONE) p.ACTION = chosen(EP_ACTION, COURSEACTIONN);
                            break;
                        case EP_TARGET:
                            if (chosen(EP_TARGET, rows) == NONE) break;
                            // Stores the row, which is the point's index: the row labelled 3 gives
                            // 2.
                            p.ACTIONPT = chosen(EP_TARGET, rows);
                            return true;  // marked again
                        default: break;
                    }
                    return false;
                },
            .ACCEPTED = [] { COURSETEXTCHANGES = true; }});
}

bool EDIT_REGIONFEATURES(int32_t NR) {
    const int32_t waven = count_within(MISSION.WAVEN, WAVEMAXN);
    if (!in_table(NR, waven)) return opened_nothing();
    WAVETYP& w = MISSION.WAVES[NR];
    const int32_t tag = IL_EDITREGION;
    std::string name;
    TEXTS starts;
    std::vector<std::string> sounds;
    int32_t rows = 0;
    return run_element_dialog(
        w, {.OK = ER_OK,
            .CANCEL = ER_CANCEL,
            .KIND = ELEMENTREGION,
            .NAME = &w.WAVENAME,
            .WORKNAME = &name,
            .BUILD =
                [&] {
                    begin(LTR[tag + 1] + num(int64_t{NR} + 1) + " " + LTR[IL_OF] + " " + num(waven));
                    name_line(name);
                    INSERT_RADIO(ER_START, "", starts.S, fill_texts(starts, tag, 2, 2), 0, option_of(w.ACTIVATEINIT), 0,
                                 false, false, false);
                    line();
                    // The last row is "none"; a sound no longer among the samples shows as none.
                    sounds = message_sounds();
                    std::vector<std::string> r = sounds;
                    r.push_back("[" + LTR[tag + 4] + "]");
                    rows = list_rows(r, "region sounds");
                    const auto at = std::find(sounds.begin(), sounds.end(), w.SOUNDNAME);
                    // The second test matters when the scratch lines held fewer rows than there
                    // are sounds. With three sounds and room for all, the rows are 0 to 3, and a
                    // name not found selects row 3. An empty SOUNDNAME ends there too, since every
                    // listed name contains the mark.
                    const int32_t sel = at != sounds.end() && at - sounds.begin() < rows
                                            ? static_cast<int32_t>(at - sounds.begin())
                                            : rows - 1;
                    // Inserted without choice_list, because having no sound is a row of its own
                    // here and the mark can always be shown.
                    INSERT_LIST(ER_SOUND, LTR[tag + 5], TEXTBUFF, rows, sel, 5, LINEW, nullptr);
                    INSERT_SLIDEBAR(ER_SOUNDSCROLL, false, 0);
                    line();
                },
            .ACT =
                [&](int32_t ID) {
                    if (ID == ER_START) set_by_option(ER_START, w.ACTIVATEINIT);
                    const int32_t r = ID == ER_SOUND ? chosen(ER_SOUND, rows) : NONE;
                    if (r == NONE) return false;
                    // With three sounds, rows 0 to 2 give their names and row 3, the "none" entry,
                    // clears the field.
                    w.SOUNDNAME = r < static_cast<int32_t>(sounds.size()) ? sounds[static_cast<size_t>(r)] : "";
                    return false;
                }});
}
