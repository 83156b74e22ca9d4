// The message series list, one series with the message clipboard, and one message.
#include "editor/messageedit.h"

#include <algorithm>
#include <string>

#include "editor/campaignorganiser.h"  // EDITORCLIPBOARD
#include "editor/editordialogs.h"
#include "editor/elementnames.h"
#include "editor/listcells.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/sound.h"
#include "model/kormain.h"

namespace {

// Edits the mission's messages on three levels: the list of series, one series, and one message.
// Small list functions change MISSION or a series and return the index to select next; each dialog
// hands RUN_EDITORDIALOG a build step and an event step that share local variables. Series 0 is
// the briefing, which the series list leaves out and the other dialogs lay out differently. The
// lists share TEXTBUFF, so a dialog must be rebuilt after a nested one has used it. Edits go
// straight into MISSION, and EDIT_TEXTSERIESFEATURES puts copies back on Cancel.
constexpr int32_t MESSAGEROWS = 8, MESSAGELISTW = 200;
constexpr int32_t NAMEENTRYW = 200, NAMEENTRYLEN = 80;
constexpr int32_t PICKROWS = 8, PICKLISTW = 200;
constexpr int32_t TEXTEDITORW = 440, SLIDERW = 200, PORTRAITCELL = 80;
constexpr double TEXTEDITORFW = 0.4;
constexpr int32_t IMGPOSN = 4;
constexpr int32_t TIMEDIGITS = 2;
// Only sample files whose name contains this text are offered as message sounds.
constexpr const char* MESSAGESOUNDMARK = "sn_msg_";
// The message dialog's text lines stay in TEXTBUFF[0 .. TEXTMAXLINEN - 1] while it is open; its
// lists come after them.
constexpr int32_t PICKFIRSTROW = TEXTMAXLINEN;
// The portrait cell's one item, then the sample numbers of the sound list's rows.
constexpr int32_t PORTRAITITEM = 0, SOUNDFIRSTITEM = 1;

// A language number out of range falls back to language 0, so the result can index the
// per-language arrays.
int32_t lang() { return LANGUAGE >= 0 && LANGUAGE < LANGUAGEN ? LANGUAGE : 0; }
std::string num(int64_t V) { return std::to_string(V); }
std::string list_text(int32_t K) { return LTR[IL_EDITTEXTSERIES + K]; }
std::string serie_text(int32_t K) { return LTR[IL_EDITTEXTSERIE + K]; }
std::string text_text(int32_t K) { return LTR[IL_EDITTEXT + K]; }
void line() { INSERT_CR(-1, -1, -1, -1, false); }
void empty_line() { INSERT_CR(-1, -1, -1, -1, true); }

// Holds the stored count to the array's size, so loops over the series stay inside it even if the
// mission carries a bad number.
int32_t series_count() { return std::clamp(MISSION.TEXTSERIESN, 0, TEXTSERIESMAXN); }
bool in_list(int32_t I, int32_t N) { return I >= 0 && I < N; }

// A row for a list that shares TEXTBUFF: false once the buffer is full, warned once per list.
bool add_row(const std::string& S, bool& WARNED) {
    if (TEXTBUFFN >= 0 && TEXTBUFFN < TEXTBUFFSIZE) {
        // Longer texts are cut to SHORTSTRINGLEN in the row only; the mission's own string keeps
        // its length.
        TEXTBUFF[TEXTBUFFN++] = S.substr(0, SHORTSTRINGLEN);
        return true;
    }
    if (!WARNED) DOWARNING("text buffer reaching limit: " + num(TEXTBUFFSIZE) + " rows, the list is cut");
    WARNED = true;
    return false;
}

// The closing row shared by the dialogs here; the callers pass their own ids, since each dialog
// numbers its buttons separately.
void ok_cancel(int32_t OK, int32_t CANCEL) {
    INSERT_BUTTON(OK, LTR[IL_OK], true);
    INSERT_BUTTON(CANCEL, LTR[IL_OK + 1], true);
    INSERT_CR(0, -1, -1, -1, false);
}

}  // namespace

// ---- the series list ----

void ensure_briefing_series() {
    // Index 0 must exist before any other series is added, or the first new series would land in
    // the briefing's place. An existing entry is left untouched.
    if (MISSION.TEXTSERIESN >= 1) return;
    MISSION.TEXTSERIESN = 1;
    MISSION.TEXTSERIES[0] = TEXTSERIESTYP{};
    MISSION.TEXTSERIES[0].BRK = true;
}

int32_t new_series_name(const std::string& NAME) {
    // No old name: nothing is renamed, only the refusals apply (the check takes an unchanged
    // name at once, so the empty one is refused here).
    return NAME.empty() ? ELEMENTNAME_EMPTY : CHECK_ELEMENTNAME(ELEMENTTEXTSERIES, "", NAME, true);
}

int32_t series_append(const std::string& NAME) {
    // With an empty mission this makes the briefing first, so the new series gets index 1 and
    // never 0.
    ensure_briefing_series();
    const int32_t n = series_count();
    if (n >= TEXTSERIESMAXN) return NONE;
    // Starts from a blank entry, so nothing left in that slot from earlier shows up in the new
    // series.
    MISSION.TEXTSERIES[n] = TEXTSERIESTYP{};
    MISSION.TEXTSERIES[n].TEXTSERIESNAME = NAME;
    MISSION.TEXTSERIES[n].BRK = true;
    MISSION.TEXTSERIESN = n + 1;
    return n;
}

int32_t series_delete(int32_t CUR) {
    const int32_t n = series_count();
    // The briefing and numbers past the end can't be deleted. The answer is then the nearest valid
    // selection, or 1 when only the briefing is left.
    if (CUR < 1 || CUR >= n) return std::clamp(CUR, 1, std::max(1, n - 1));
    std::move(MISSION.TEXTSERIES + CUR + 1, MISSION.TEXTSERIES + n, MISSION.TEXTSERIES + CUR);
    // After the shift the last slot still holds an old entry, so it is cleared before the count
    // drops.
    MISSION.TEXTSERIES[n - 1] = TEXTSERIESTYP{};
    MISSION.TEXTSERIESN = n - 1;
    // The selection stays on the entry that moved up, except at the end: with 5 series, deleting 4
    // selects 3, while deleting 2 keeps 2. Index 1 is the lowest answer.
    return CUR == n - 1 && CUR > 1 ? CUR - 1 : CUR;
}

int32_t series_move_up(int32_t CUR) {
    // Starts at 2, because moving series 1 up would swap it with the briefing at index 0.
    if (CUR < 2 || CUR >= series_count()) return CUR;
    std::swap(MISSION.TEXTSERIES[CUR], MISSION.TEXTSERIES[CUR - 1]);
    return CUR - 1;
}

// ---- one series' messages ----

TEXTTYP new_message(const std::string& FIRSTLINE) {
    TEXTTYP m;
    m.IMGPOS = 0;
    // Durations run from 0 to MESSAGETIMEN - 1, so a new message starts with the longest one and
    // with no time before or after it.
    m.DURATION = MESSAGETIMEN - 1;
    m.DURANTE = m.DURPOST = 0;
    // Every language gets the first line, so the message has a visible row in the list whichever
    // language is set.
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        m.LINEN[static_cast<size_t>(l)] = 1;
        m.TEXT[static_cast<size_t>(l)][0] = FIRSTLINE;
    }
    return m;
}

int32_t message_count(const TEXTSERIESTYP& S) { return std::clamp(S.TEXTN, 0, TEXTMAXN); }

int32_t message_append(TEXTSERIESTYP& S, const TEXTTYP& M) {
    const int32_t n = message_count(S);
    // A full series stays as it is, and the last message's index is returned.
    if (n >= TEXTMAXN) return n - 1;
    S.TEXTS[n] = M;
    S.TEXTN = n + 1;
    return n;
}

int32_t message_cut(TEXTSERIESTYP& S, int32_t CUR, TEXTTYP& CLIP) {
    const int32_t n = message_count(S);
    // An index outside the series changes neither the series nor the clipboard.
    if (!in_list(CUR, n)) return CUR;
    CLIP = S.TEXTS[CUR];
    // Closes the gap by moving the later messages down one place; the freed last slot is then
    // blanked.
    std::move(S.TEXTS + CUR + 1, S.TEXTS + n, S.TEXTS + CUR);
    S.TEXTS[n - 1] = TEXTTYP{};
    S.TEXTN = n - 1;
    // Cutting the last of three messages (2) selects 1, cutting 1 keeps 1, which is now the former
    // 2. An emptied series gives 0.
    return CUR == n - 1 && CUR > 0 ? CUR - 1 : CUR;
}

int32_t message_paste(TEXTSERIESTYP& S, int32_t CUR, const TEXTTYP& CLIP) {
    const int32_t n = message_count(S);
    // CUR may equal the count, which appends; this is how pasting into an empty series works, with
    // CUR 0.
    if (n >= TEXTMAXN || CUR < 0 || CUR > n) return CUR;
    // The message at CUR and those after it move up one place. The ranges overlap, so the copy has
    // to run from the back, or messages would be overwritten before they were moved.
    std::move_backward(S.TEXTS + CUR, S.TEXTS + n, S.TEXTS + n + 1);
    S.TEXTS[CUR] = CLIP;
    S.TEXTN = n + 1;
    return CUR;
}

int32_t message_duplicate(TEXTSERIESTYP& S, int32_t CUR) {
    if (!in_list(CUR, message_count(S))) return CUR;
    // The copy goes to the end of the series, not next to its source, and the returned index
    // selects it there.
    const TEXTTYP copy = S.TEXTS[CUR];
    return message_count(S) >= TEXTMAXN ? CUR : message_append(S, copy);
}

int32_t message_move_up(TEXTSERIESTYP& S, int32_t CUR) {
    // Message 0 may not move up. Unlike the series list, index 1 may, since no message has a
    // reserved place.
    if (CUR < 1 || CUR >= message_count(S)) return CUR;
    std::swap(S.TEXTS[CUR], S.TEXTS[CUR - 1]);
    return CUR - 1;
}

std::string message_row(const TEXTTYP& M, int32_t LANG, const std::string& PLACEHOLDER) {
    const size_t l = static_cast<size_t>(std::clamp(LANG, 0, LANGUAGEN - 1));
    const std::string& first = M.LINEN[l] > 0 ? M.TEXT[l][0] : std::string();
    // A message without lines or with an empty first line shows the placeholder in brackets, so
    // its row can still be seen and selected.
    return first.empty() ? "[" + PLACEHOLDER + "]" : first;
}

// ---- the message dialog ----

bool EDIT_TEXT(int32_t NR, int32_t ATEXT) {
    // The series is checked first, because the second test already reads it.
    if (!in_list(NR, series_count()) || !in_list(ATEXT, message_count(MISSION.TEXTSERIES[NR]))) return false;
    TEXTSERIESTYP& s = MISSION.TEXTSERIES[NR];
    TEXTTYP& m = s.TEXTS[ATEXT];
    const size_t l = static_cast<size_t>(lang());
    // The stored line count is held to the array's size, and all remaining editor lines are
    // emptied so that no rows of another dialog show through.
    const int32_t had = std::clamp(m.LINEN[l], 0, TEXTMAXLINEN);
    for (int32_t k = 0; k < TEXTMAXLINEN; k++)
        TEXTBUFF[k] = k < had ? m.TEXT[l][static_cast<size_t>(k)] : std::string();
    // The briefing shows five lines beside its picture, a series' message four.
    const bool briefing = NR == 0;
    const int32_t editlines = briefing ? TEXTMAXLINEN : TEXTMAXLINEN - 1;
    std::string positions[IMGPOSN];
    for (int32_t k = 0; k < IMGPOSN; k++) positions[k] = text_text(12 + k);
    int32_t viewpos = 0;
    bool ok = false;
    int32_t speakern = 0, soundn = 0;
    // The build step may run again while the dialog is open, as on a new view position. It reads
    // the fields of m, which the event step keeps up to date, and the text lines in TEXTBUFF.
    RUN_EDITORDIALOG(
        [&]() {
            BEGIN_DIALOG(text_text(1) + " " + num(ATEXT + 1) + " " + LTR[IL_OF] + " " + num(message_count(s)), nullptr,
                         false, 0, 0);
            bool warned = false;
            // Every build restarts the list rows behind the text lines, so rebuilding doesn't
            // overwrite what was typed.
            TEXTBUFFN = PICKFIRSTROW;
            BEGIN_GROUP(text_text(9));
            int32_t selected = NONE;
            for (int32_t i = 0; i < SAMPLEFILES.N; i++) {
                const std::string& f = SAMPLEFILES.LIST[static_cast<size_t>(i)];
                if (f.find(MESSAGESOUNDMARK) == std::string::npos) continue;
                const int32_t row = TEXTBUFFN - PICKFIRSTROW;
                // Stops one item before the end of LIST so that the "none" row below still gets
                // its entry.
                if (SOUNDFIRSTITEM + row >= LISTTYPN - 1 || !add_row(f, warned)) break;
                // The list shows only the matching samples, so a row number isn't a sample number.
                // If files 3 and 7 match, rows 0 and 1 store 3 and 7 here.
                LIST[static_cast<size_t>(SOUNDFIRSTITEM + row)] = i;
                if (f == m.SOUNDNAME) selected = row;
            }
            // Number of real sounds, taken before the "none" row is added; the event step reads
            // any row from here on as no sound.
            soundn = TEXTBUFFN - PICKFIRSTROW;
            // No sound, or one the sample folder lacks: the "none" row shows it.
            if (add_row("[" + text_text(4) + "]", warned)) {
                LIST[static_cast<size_t>(SOUNDFIRSTITEM + soundn)] = NONE;
                if (selected == NONE) selected = soundn;
            }
            INSERT_LIST(TX_SOUNDS, text_text(5), &TEXTBUFF[PICKFIRSTROW], TEXTBUFFN - PICKFIRSTROW, selected, PICKROWS,
                        PICKLISTW, nullptr);
            INSERT_SLIDEBAR(TX_SOUNDSCROLL, false, 0);
            line();
            if (briefing) {
                INSERT_RADIO(TX_VIEWPOS, text_text(11), positions, IMGPOSN, 0, viewpos, 0, false, true, false);
                line();
                INSERT_RADIO(TX_IMGPOS, text_text(16), positions, IMGPOSN, 0, std::clamp(m.IMGPOS, 0, IMGPOSN - 1), 0,
                             false, true, false);
                line();
            }
            LIST[PORTRAITITEM] = NONE;
            INSERT_IMGLIST(TX_PORTRAIT, text_text(8), DRAWLISTCELL, &LIST, 1, 0, 1, PORTRAITCELL, PORTRAITCELL, false,
                           false);
            INSERT_SLIDEBAR(TX_PORTRAITSCROLL, false, 0);
            END_FRAME();

            BEGIN_GROUP(text_text(10));
            // The speaker rows follow the sound rows in the same buffer, so this list has its own
            // start.
            const int32_t first = TEXTBUFFN;
            selected = NONE;
            for (int32_t i = 0; i < std::clamp(MISSION.AVATARNAMEN, 0, AVATARNAMEMAXN); i++) {
                if (!add_row(MISSION.AVATARNAMES[i], warned)) break;
                if (MISSION.AVATARNAMES[i] == m.OBJNAME) selected = i;
            }
            // Again the count without the "none" row, whose number it therefore is. A speaker name
            // not in the mission's list selects that row too.
            speakern = TEXTBUFFN - first;
            if (add_row("[" + text_text(2) + "]", warned) && selected == NONE) selected = speakern;
            INSERT_LIST(TX_SPEAKERS, text_text(3), &TEXTBUFF[first], TEXTBUFFN - first, selected, PICKROWS, PICKLISTW,
                        nullptr);
            INSERT_SLIDEBAR(TX_SPEAKERSCROLL, false, 0);
            line();
            INSERT_EDITOR(TX_EDITOR, text_text(7), TEXTBUFF, editlines, editlines, TEXTEDITORW, 0, TEXTEDITORFW);
            INSERT_SLIDEBAR(TX_EDITORSCROLL, false, 0);
            line();
            // Number field and slider form a pair: the slider's id is the field's id plus one. A
            // stored time out of range is clamped for display.
            auto time = [](int32_t ID, const std::string& CAPTION, int32_t V) {
                INSERT_NUMBER(ID, CAPTION, nullptr, MESSAGETIMEN, std::clamp(V, 0, MESSAGETIMEN - 1), 0, TIMEDIGITS, 0,
                              false);
                INSERT_SLIDEBAR(ID + 1, true, SLIDERW);
                line();
            };
            // The times before and after the message are offered only for series messages; the
            // briefing has just its duration.
            if (!briefing) time(TX_DURANTE, text_text(17), m.DURANTE);
            time(TX_DURATION, text_text(6), m.DURATION);
            if (!briefing) time(TX_DURPOST, text_text(18), m.DURPOST);
            END_FRAME();
            line();
            ok_cancel(TX_OK, TX_CANCEL);
            END_DIALOG(0, 0);
            // Return stays with the text editor, where it breaks the line.
            ASSIGN_KEY(KEYESCAPE, TX_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            switch (ID) {
                case TX_SPEAKERS: {
                    const int32_t r = GET_DIALOG(TX_SPEAKERS);
                    // The "none" row, and no selection at all, clear the speaker's name.
                    m.OBJNAME = in_list(r, speakern) ? MISSION.AVATARNAMES[r] : std::string();
                    break;
                }
                case TX_SOUNDS: {
                    const int32_t r = GET_DIALOG(TX_SOUNDS);
                    // Turns the row back into a sample number through LIST; the "none" row gives
                    // NONE and so an empty sound name.
                    const int32_t sample = in_list(r, soundn) ? LIST[static_cast<size_t>(SOUNDFIRSTITEM + r)] : NONE;
                    m.SOUNDNAME = in_list(sample, SAMPLEFILES.N) ? SAMPLEFILES.LIST[static_cast<size_t>(sample)] : "";
                    break;
                }
                case TX_IMGPOS: m.IMGPOS = std::clamp(GET_DIALOG(TX_IMGPOS), 0, IMGPOSN - 1); break;
                case TX_VIEWPOS:
                    viewpos = std::clamp(GET_DIALOG(TX_VIEWPOS), 0, IMGPOSN - 1);
                    // The view position is kept only in a local variable for this dialog, so the
                    // change shows through a rebuild and nothing is stored in the message.
                    L.REBUILD = true;
                    break;
                case TX_DURANTESLIDER: m.DURANTE = GET_DIALOG(TX_DURANTE); break;
                case TX_DURATIONSLIDER: m.DURATION = GET_DIALOG(TX_DURATION); break;
                case TX_DURPOSTSLIDER: m.DURPOST = GET_DIALOG(TX_DURPOST); break;
                case TX_OK:
                case TX_CANCEL:
                    ok = ID == TX_OK;
                    L.FINISH = true;
                    break;
                default: break;
            }
        },
        true);
    int32_t n = TEXTMAXLINEN;
    // The typed text goes into the current language only, and on Cancel as well. Together with the
    // direct changes to m, this means the caller must keep a copy and restore it when false is
    // returned.
    PRINT_EDITOR(TX_EDITOR, m.TEXT[l].data(), n);
    m.LINEN[l] = n;
    return ok;
}

// ---- one series ----

void EDIT_TEXTSERIESFEATURES(int32_t NR) {
    if (!in_list(NR, series_count())) return;
    TEXTSERIESTYP& s = MISSION.TEXTSERIES[NR];
    // Copy of the whole series for Cancel. It also supplies the old name for the check on OK, so
    // keeping the name isn't refused as a duplicate.
    const TEXTSERIESTYP atentry = s;
    // The name is edited apart from the series and written back only once it has passed the check.
    std::string name = s.TEXTSERIESNAME;
    int32_t cur = 0;
    RUN_EDITORDIALOG(
        [&]() {
            const int32_t n = message_count(s);
            // Corrects the selection after messages were removed; in an empty series it is 0, and
            // the list is then told NONE.
            cur = std::clamp(cur, 0, std::max(0, n - 1));
            const std::string title =
                NR == 0 ? serie_text(10)
                        : serie_text(1) + " " + num(NR) + " " + LTR[IL_OF] + " " + num(series_count() - 1);
            BEGIN_DIALOG(title, nullptr, false, 0, 0);
            if (NR > 0) {
                INSERT_EDLINE(TF_NAME, LTR[IL_NAME], &name, NAMEENTRYW, NAMEENTRYLEN, 1, false);
                empty_line();
            }
            TEXTBUFFN = 0;
            bool warned = false;
            for (int32_t i = 0; i < n; i++)
                if (!add_row(message_row(s.TEXTS[i], lang(), serie_text(2)), warned)) break;
            INSERT_LIST(TF_LIST, serie_text(3), TEXTBUFF, TEXTBUFFN, n > 0 ? cur : NONE, MESSAGEROWS, MESSAGELISTW,
                        nullptr);
            INSERT_SLIDEBAR(TF_SCROLL, false, 0);
            BEGIN_CLUSTER();
            int32_t w = 0;
            // All six buttons get the width of the widest label plus one font height.
            // AUTO_BUTTONWIDTH below ends this before OK and Cancel are added.
            for (int32_t k = 4; k <= 9; k++) w = std::max(w, TEXT_LENGTH(serie_text(k)));
            ASSIGN_BUTTONWIDTH(w + FONTH);
            const bool room = n<TEXTMAXN, any = n> 0;
            // In the order of the ids from TF_NEW to TF_EDIT. Pasting needs room and a filled
            // clipboard but no message, so it also works in an empty series.
            const bool on[] = {room, any, room && EDITORCLIPBOARD.GLOBBUFFTEXTFLAG, room && any, cur > 0, any};
            for (int32_t id = TF_NEW; id <= TF_EDIT; id++) {
                INSERT_BUTTON(id, serie_text(id), on[id - TF_NEW]);
                line();
            }
            END_FRAME();
            AUTO_BUTTONWIDTH();
            line();
            ok_cancel(TF_OK, TF_CANCEL);
            END_DIALOG(0, 0);
            ASSIGN_RETESC(TF_OK, TF_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            // No event, or typing in the name line, needs no rebuild; other events change the
            // list, the selection or the buttons.
            if (ID < 0 || ID == TF_NAME) return;
            L.REBUILD = true;
            switch (ID) {
                case TF_LIST: cur = GET_DIALOG(TF_LIST); break;
                case TF_NEW: cur = message_append(s, new_message(serie_text(2))); break;
                case TF_CUT:
                    // The clipboard is EDITORCLIPBOARD's, not this dialog's, so a message can be
                    // cut here and pasted into another series. Cancel restores the series but
                    // leaves the clipboard filled.
                    cur = message_cut(s, cur, EDITORCLIPBOARD.GLOBBUFFTEXT);
                    EDITORCLIPBOARD.GLOBBUFFTEXTFLAG = true;
                    break;
                case TF_PASTE:
                    if (EDITORCLIPBOARD.GLOBBUFFTEXTFLAG) cur = message_paste(s, cur, EDITORCLIPBOARD.GLOBBUFFTEXT);
                    break;
                case TF_DUPLICATE: cur = message_duplicate(s, cur); break;
                case TF_MOVE: cur = message_move_up(s, cur); break;
                case TF_EDIT: {
                    if (!in_list(cur, message_count(s))) break;
                    after_nested_dialog(L);
                    // EDIT_TEXT works directly on the message, so this copy is the only way back
                    // when it is cancelled.
                    const TEXTTYP copy = s.TEXTS[cur];
                    if (!EDIT_TEXT(NR, cur)) s.TEXTS[cur] = copy;
                    break;
                }
                case TF_OK: {
                    // For the briefing no name line was shown, so its name is unchanged and passes
                    // at once.
                    const int32_t result = CHECK_ELEMENTNAME(ELEMENTTEXTSERIES, atentry.TEXTSERIESNAME, name, true);
                    if (result == ELEMENTNAME_OK) {
                        s.TEXTSERIESNAME = name;
                        L.FINISH = true;
                        break;
                    }
                    after_nested_dialog(L);
                    elementname_accepted(result, name);
                    // After a refusal the name line returns to the name at entry, and the dialog
                    // stays open with the message changes kept.
                    name = atentry.TEXTSERIESNAME;
                    break;
                }
                case TF_CANCEL:
                    s = atentry;
                    L.FINISH = true;
                    break;
                default: break;
            }
        },
        true);
}

// ---- the series list ----

bool EDIT_TEXTSERIES() {
    // Starts at the first series after the briefing. List rows count from 0 and series here from
    // 1, so row = cur - 1 throughout.
    int32_t cur = 1;
    bool ok = false;
    const std::string buttons[4] = {LTR[IL_NEW], LTR[IL_DELETE], LTR[IL_NDME + 1], LTR[IL_EDIT]};
    RUN_EDITORDIALOG(
        [&]() {
            const int32_t n = series_count();
            // With only the briefing left cur stays 1, although that series doesn't exist; the
            // tests for n > 1 below then select nothing and switch off delete and edit.
            cur = std::clamp(cur, 1, std::max(1, n - 1));
            TEXTBUFFN = 0;
            bool warned = false;
            for (int32_t i = 1; i < n; i++)
                if (!add_row(MISSION.TEXTSERIES[i].TEXTSERIESNAME, warned)) break;
            // In button order: new needs room, delete and edit need a series, and moving up needs
            // one above it that isn't the briefing.
            const bool on[4] = {n<TEXTSERIESMAXN, n> 1, cur > 1, n > 1};
            build_listdialog(list_text(1), TEXTBUFF, TEXTBUFFN, n > 1 ? cur - 1 : NONE, buttons, on);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            if (ID < 0) return;
            L.REBUILD = true;
            switch (ID) {
                case TS_LIST: cur = GET_DIALOG(TS_LIST) + 1; break;
                case TS_NEW: {
                    after_nested_dialog(L);
                    if (series_count() >= TEXTSERIESMAXN) break;
                    std::string name;
                    // Asks again after each refused name, starting blank, until one is accepted,
                    // the entry is cancelled or an error occurs. Only an accepted name adds a
                    // series and selects it.
                    while (ENTER_NAME(list_text(2), LTR[IL_NAME], name) && !ISERROR()) {
                        if (elementname_accepted(new_series_name(name), name)) {
                            cur = series_append(name);
                            break;
                        }
                        name.clear();
                    }
                    break;
                }
                case TS_DELETE: cur = series_delete(cur); break;
                case TS_MOVE: cur = series_move_up(cur); break;
                case TS_OPEN:
                    after_nested_dialog(L);
                    // That dialog settles its own OK or Cancel, so nothing has to be restored
                    // here; the rebuild shows a changed name.
                    EDIT_TEXTSERIESFEATURES(cur);
                    break;
                case TS_OK:
                case TS_CANCEL:
                    // New, deleted and moved series are already in MISSION at this point; the
                    // result only tells the caller which button closed the list.
                    ok = ID == TS_OK;
                    L.FINISH = true;
                    break;
                default: break;
            }
        },
        true);
    return ok;
}
