// The control-block list, the block dialog and the condition and action dialogs.
#include "editor/controleditor.h"

#include <algorithm>
#include <string>

#include "editor/campaignorganiser.h"  // EDITORCLIPBOARD
#include "editor/condactlists.h"
#include "editor/controllist.h"
#include "editor/editordialogs.h"
#include "editor/elementnames.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

// Runs four nested dialogs over the control blocks of MISSION: the block list opens a block, and a
// block opens one of its conditions or actions. Each is a struct whose build() lays out the dialog
// from the current data and whose act() handles one control, both driven by RUN_EDITORDIALOG.
// act() changes the mission directly and sets L.REBUILD to have the dialog laid out again or
// L.FINISH to end it. The three inner dialogs keep a copy, BEFORE, that cancel writes back. They
// share TEXTBUFF, so a dialog's lines hold only until a nested one opens, and build() writes them
// afresh.
constexpr int32_t BLOCKROWS = 10, BLOCKLISTW = 200;
constexpr int32_t ENTRYROWS = 5, ENTRYLISTW = 300;
constexpr int32_t NAMEROWS = 5, NAMELISTW = 200;
constexpr int32_t GROUPROWS = 20, GROUPLISTW = 150, KINDLISTW = 200;
constexpr int32_t ELEMENTROWS = 10, ELEMENTLISTW = 200;
constexpr int32_t NAMEENTRYW = 200, NAMEENTRYLEN = 80;
constexpr int32_t VALUEW = 100, VALUELEN = 7, RANGEW = 150;
constexpr int32_t FILTER_NAME = 1, FILTER_SIGNEDDIGITS = 3;
// Where the block dialog keeps its lines in TEXTBUFF: conditions, then actions.
constexpr int32_t CONDLINEBUFF = 0, ACTLINEBUFF = CONDMAXN;

// K counts from the start of a section of the text table, here and in the three helpers below, so
// the numbers passed in this file depend on the order of lines within each section.
std::string list_text(int32_t K) { return LTR[IL_EDITCONTROLS + K]; }
std::string block_text(int32_t K) { return LTR[IL_EDITCONTROL + K]; }
std::string cond_text(int32_t K) { return LTR[IL_EDITCONDITION + K]; }
std::string act_text(int32_t K) { return LTR[IL_EDITACT + K]; }
// "Condition 2 of 5"
std::string numbered(const std::string& WHAT, int32_t NR, int32_t N) {
    // NR counts from 0, so NR 1 with N 5 reads "2 of 5".
    return WHAT + " " + std::to_string(NR + 1) + " " + LTR[IL_OF] + " " + std::to_string(N);
}
void line_end() { INSERT_CR(-1, -1, -1, -1, false); }
void ok_cancel(int32_t OK, int32_t CANCEL) {
    // Closes the dialog as well as adding the two buttons, so this has to be the last call of a
    // build().
    INSERT_CR(-1, -1, -1, -1, true);
    INSERT_BUTTON(OK, LTR[IL_OK], true);
    INSERT_BUTTON(CANCEL, LTR[IL_OK + 1], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(OK, CANCEL);
}
// A column of buttons FIRST .. FIRST + N - 1 with the texts TEXT(K0 ..), as wide as the widest.
template <typename TEXT, typename ON>
void button_column(int32_t FIRST, int32_t N, int32_t K0, TEXT T, ON SELECTABLE) {
    BEGIN_CLUSTER();
    int32_t w = 0;
    // A first pass measures the texts, because the common width must be set before the first
    // button is inserted. IDs and texts run in parallel: FIRST 40, N 4 and K0 9 would give buttons
    // 40 to 43 the texts 9 to 12.
    for (int32_t i = 0; i < N; i++) w = std::max(w, TEXT_LENGTH(T(K0 + i)));
    ASSIGN_BUTTONWIDTH(w + FONTH);
    for (int32_t i = 0; i < N; i++) {
        INSERT_BUTTON(FIRST + i, T(K0 + i), SELECTABLE(FIRST + i));
        line_end();
    }
    END_FRAME();
    // Ends the fixed width, which would otherwise carry over to the buttons inserted after the
    // column, such as OK and cancel.
    AUTO_BUTTONWIDTH();
}
// The loops and index checks of this file take their bound from here rather than from CONTROLN
// itself, and block_list::ROWS has room for just CONTROLMAXN names.
int32_t blocks() { return count_within(MISSION.CONTROLN, CONTROLMAXN); }

// ---- the block list ----

// The name of a new block, asked until it is free or the entry is cancelled ("" then).
std::string ask_new_name() {
    std::string name;
    // Each refused name is reported by elementname_accepted and then cleared before asking again.
    // The ISERROR checks end the loop after a failure, which could otherwise keep it asking.
    for (;;) {
        if (!ENTER_NAME(list_text(2), LTR[IL_NAME], name) || ISERROR()) return "";
        const int32_t refusal =
            name.empty() ? ELEMENTNAME_EMPTY : (block_named(name) ? ELEMENTNAME_USED : ELEMENTNAME_OK);
        if (elementname_accepted(refusal, name)) return name;
        if (ISERROR()) return "";
        name.clear();
    }
}

struct block_list {
    int32_t SEL = 0;
    // Members rather than locals of build(), since INSERT_LIST is given a pointer to them.
    std::string ROWS[CONTROLMAXN];
    bool OK = false;

    // Serves twice: build() uses it to enable the buttons, and act() asks again before it changes
    // anything. New, paste and duplicate need a free slot; moving up needs a block above the
    // selected one.
    bool selectable(int32_t ID) const {
        const int32_t n = blocks();
        switch (ID) {
            case CL_NEW: return n < CONTROLMAXN;
            case CL_CUT:
            case CL_EDIT: return n > 0;
            case CL_PASTE: return n < CONTROLMAXN && EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG;
            case CL_DUPLICATE: return n > 0 && n < CONTROLMAXN;
            case CL_MOVE: return SEL > 0;
            default: return true;
        }
    }
    void build() {
        const int32_t n = blocks();
        // Cutting or pasting may have changed the count since the last build. With 2 blocks left,
        // a selection of 2 becomes 1; with none left it becomes 0, and the list is given -1
        // instead.
        SEL = std::clamp(SEL, 0, std::max(0, n - 1));
        for (int32_t i = 0; i < n; i++) ROWS[i] = MISSION.CONTROLS[i].CONTROLNAME;
        BEGIN_DIALOG(list_text(1), nullptr, false, 0, 0);
        INSERT_LIST(CL_LIST, "", ROWS, n, n > 0 ? SEL : -1, BLOCKROWS, BLOCKLISTW, nullptr);
        INSERT_SLIDEBAR(CL_SCROLL, false, 0);
        button_column(CL_NEW, CL_EDIT - CL_NEW + 1, 3, list_text, [this](int32_t ID) { return selectable(ID); });
        ok_cancel(CL_OK, CL_CANCEL);
    }
    void act(int32_t ID, EDITORLOOPTYP& L) {
        if (ID < 0) return;
        L.REBUILD = true;
        // The list, OK and cancel are exempt; a button that is not selectable now has no effect
        // beyond the rebuild.
        if (ID != CL_LIST && ID != CL_OK && ID != CL_CANCEL && !selectable(ID)) return;
        switch (ID) {
            case CL_LIST: SEL = std::clamp(GET_DIALOG(CL_LIST), 0, std::max(0, blocks() - 1)); break;
            case CL_NEW: {
                // Despite its name, this is called before the nested dialog opens, here and
                // elsewhere in this file.
                after_nested_dialog(L);
                const std::string name = ask_new_name();
                // An empty name means the entry was cancelled or failed; the selection then stays
                // where it was.
                if (!name.empty()) SEL = new_block(name);
                break;
            }
            // This and the next three calls return the selection to use afterwards, which build()
            // still clamps.
            case CL_CUT: SEL = cut_block(SEL); break;
            case CL_PASTE: SEL = paste_block(SEL); break;
            case CL_DUPLICATE: SEL = duplicate_block(SEL); break;
            case CL_MOVE: SEL = move_block_up(SEL); break;
            case CL_EDIT:
                after_nested_dialog(L);
                EDIT_CONTROLFEATURES(SEL);
                break;
            case CL_OK:
            case CL_CANCEL:
                OK = ID == CL_OK;
                L.FINISH = true;
                break;
            default: break;
        }
    }
};

// ---- one block ----

// Removes entry SEL of the N entries of TABLE, the later ones moving up; the selection after.
template <typename T>
int32_t remove_entry(T* TABLE, uint8_t& N, int32_t SEL) {
    // Closes the gap by shifting. With N 3 and SEL 1, entry 2 moves to 1, slot 2 is blanked, N
    // becomes 2 and the result is 1. With SEL 2 the selection falls back to 1.
    if (SEL < 0 || SEL >= N) return SEL;
    for (int32_t i = SEL; i + 1 < N; i++) TABLE[i] = TABLE[i + 1];
    TABLE[N - 1] = T{};
    N--;
    // N - 1 is computed as int, so removing the only entry gives -1 here, which the outer max
    // turns into 0.
    return std::max(0, std::min<int32_t>(SEL, N - 1));
}
template <typename T>
int32_t move_entry_up(T* TABLE, int32_t N, int32_t SEL) {
    // The first entry has nothing above it, and an index beyond the count would swap in an unused
    // slot; both return SEL unchanged.
    if (SEL < 1 || SEL >= N) return SEL;
    std::swap(TABLE[SEL - 1], TABLE[SEL]);
    return SEL - 1;
}

struct block_dialog {
    int32_t NR = 0;
    // The whole block as it was on opening, with its name, flags, counts and entries.
    CONTROLTYP BEFORE;
    // The name is typed into this copy and reaches the block only through ok(), after its check.
    // The flags and entries, by contrast, are changed in the block at once.
    std::string WORKNAME;
    int32_t CONDSEL = 0, ACTSEL = 0;
    std::string CHECKTEXT[2];

    // Looked up by NR at each call, so no reference is kept across nested dialogs.
    CONTROLTYP& block() const { return MISSION.CONTROLS[NR]; }
    bool selectable(int32_t ID) const {
        const int32_t c = std::min<int32_t>(block().CONDN, CONDMAXN), a = std::min<int32_t>(block().ACTN, ACTMAXN);
        switch (ID) {
            case CB_CONDNEW: return c < CONDMAXN;
            case CB_CONDDELETE:
            case CB_CONDEDIT: return c > 0;
            case CB_CONDMOVE: return CONDSEL > 0;
            case CB_ACTNEW: return a < ACTMAXN;
            case CB_ACTDELETE:
            case CB_ACTEDIT: return a > 0;
            case CB_ACTMOVE: return ACTSEL > 0;
            default: return true;
        }
    }
    void build() {
        CONTROLTYP& b = block();
        // The capped counts are written back, so the loops below and the code that appends or
        // removes entries can index by CONDN and ACTN without leaving the tables.
        b.CONDN = static_cast<uint8_t>(std::min<int32_t>(b.CONDN, CONDMAXN));
        b.ACTN = static_cast<uint8_t>(std::min<int32_t>(b.ACTN, ACTMAXN));
        CONDSEL = std::clamp<int32_t>(CONDSEL, 0, std::max(0, b.CONDN - 1));
        ACTSEL = std::clamp<int32_t>(ACTSEL, 0, std::max(0, b.ACTN - 1));
        // Conditions fill TEXTBUFF from 0 and actions from CONDMAXN, so even a full set of
        // conditions does not reach the action lines. The nested dialogs write over this area,
        // hence the refill at each build.
        for (int32_t i = 0; i < b.CONDN; i++) TEXTBUFF[CONDLINEBUFF + i] = condition_line(b.CONDS[i]);
        for (int32_t j = 0; j < b.ACTN; j++) TEXTBUFF[ACTLINEBUFF + j] = action_line(b.ACTS[j]);
        CHECKTEXT[0] = block_text(2);
        CHECKTEXT[1] = block_text(8);
        auto on = [this](int32_t ID) { return selectable(ID); };

        BEGIN_DIALOG(numbered(block_text(1), NR, blocks()), nullptr, false, 0, 0);
        BEGIN_GROUP(block_text(3));
        INSERT_EDLINE(CB_NAME, LTR[IL_NAME], &WORKNAME, NAMEENTRYW, NAMEENTRYLEN, FILTER_NAME, false);
        line_end();
        INSERT_CHECK(CB_LOCKINIT, "", &CHECKTEXT[0], 1, b.LOCKINIT ? 1 : 0, 0, false, false);
        INSERT_CHECK(CB_LOCKPOST, "", &CHECKTEXT[1], 1, b.LOCKPOST ? 1 : 0, 0, false, false);
        line_end();
        END_FRAME();
        line_end();
        BEGIN_GROUP(block_text(7));
        INSERT_LIST(CB_CONDS, "", &TEXTBUFF[CONDLINEBUFF], b.CONDN, b.CONDN > 0 ? CONDSEL : -1, ENTRYROWS, ENTRYLISTW,
                    nullptr);
        INSERT_SLIDEBAR(CB_CONDSCROLL, false, 0);
        // Both columns use texts 9 to 12, so the four condition IDs and the four action IDs must
        // follow the same order: new first, then the others as the texts have them.
        button_column(CB_CONDNEW, 4, 9, block_text, on);
        line_end();
        END_FRAME();
        line_end();
        BEGIN_GROUP(block_text(4));
        INSERT_LIST(CB_ACTS, "", &TEXTBUFF[ACTLINEBUFF], b.ACTN, b.ACTN > 0 ? ACTSEL : -1, ENTRYROWS, ENTRYLISTW,
                    nullptr);
        INSERT_SLIDEBAR(CB_ACTSCROLL, false, 0);
        button_column(CB_ACTNEW, 4, 9, block_text, on);
        line_end();
        END_FRAME();
        ok_cancel(CB_OK, CB_CANCEL);
    }
    void ok(EDITORLOOPTYP& L) {
        // Compares the typed name with the one held on opening. On refusal the message is shown,
        // the entry returns to the old name and the dialog stays open.
        const int32_t r = CHECK_ELEMENTNAME(ELEMENTCONTROL, BEFORE.CONTROLNAME, WORKNAME, true);
        if (r == ELEMENTNAME_OK) {
            block().CONTROLNAME = WORKNAME;
            L.FINISH = true;
            return;
        }
        after_nested_dialog(L);
        elementname_accepted(r, WORKNAME);
        WORKNAME = BEFORE.CONTROLNAME;
    }
    void act(int32_t ID, EDITORLOOPTYP& L) {
        if (ID < 0) return;
        CONTROLTYP& b = block();
        if (ID == CB_NAME) return;  // typing needs no rebuild
        L.REBUILD = true;
        // Also guards the two new cases below: they write to slot CONDN or ACTN, which exists only
        // while the count is below its maximum.
        if (!selectable(ID)) return;
        switch (ID) {
            case CB_LOCKINIT: b.LOCKINIT = (GET_DIALOG(CB_LOCKINIT) & 1) != 0; break;
            case CB_LOCKPOST: b.LOCKPOST = (GET_DIALOG(CB_LOCKPOST) & 1) != 0; break;
            case CB_CONDS: CONDSEL = GET_DIALOG(CB_CONDS); break;
            case CB_ACTS: ACTSEL = GET_DIALOG(CB_ACTS); break;
            case CB_CONDNEW: {
                CONDTYP& c = b.CONDS[b.CONDN];
                // Blanks the slot before use, then names the first counter, which is the first
                // line build_condition_names offers for this kind.
                c = CONDTYP{};
                c.CONDTYPUS = CONDCOUNTER;
                c.CONDNAME = MISSION.COUNTERS[0].COUNTERNAME;
                // The old count is the new entry's index, so it is selected before the count
                // grows: with 2 conditions, CONDSEL becomes 2 and CONDN 3.
                CONDSEL = b.CONDN++;
                break;
            }
            case CB_ACTNEW: {
                ACTTYP& a = b.ACTS[b.ACTN];
                a = ACTTYP{};
                a.ACTTYPUS = ACTENDOFEPISODE;
                ACTSEL = b.ACTN++;
                break;
            }
            case CB_CONDDELETE: CONDSEL = remove_entry(b.CONDS, b.CONDN, CONDSEL); break;
            case CB_ACTDELETE: ACTSEL = remove_entry(b.ACTS, b.ACTN, ACTSEL); break;
            case CB_CONDMOVE: CONDSEL = move_entry_up(b.CONDS, b.CONDN, CONDSEL); break;
            case CB_ACTMOVE: ACTSEL = move_entry_up(b.ACTS, b.ACTN, ACTSEL); break;
            case CB_CONDEDIT:
                after_nested_dialog(L);
                EDIT_CONDFEATURES(NR, CONDSEL);
                break;
            case CB_ACTEDIT:
                after_nested_dialog(L);
                EDIT_ACTFEATURES(NR, ACTSEL);
                break;
            case CB_OK: ok(L); break;
            case CB_CANCEL:
                // Also undoes entries that were confirmed with OK in the condition and action
                // dialogs, as those were written into this same block.
                b = BEFORE;
                L.FINISH = true;
                break;
            default: break;
        }
    }
};

// ---- the value entry the two entry dialogs share ----

// The verdict on TEXT for VAL in MIN .. MAX shown as the alert; true when the dialog may end.
bool value_accepted(const std::string& TEXT, int32_t MIN, int32_t MAX, int32_t& VAL, EDITORLOOPTYP& L) {
    const int32_t verdict = check_value_text(TEXT, MIN, MAX, VAL);
    // An empty text counts as accepted and leaves VAL as it was. The callers use this to skip the
    // check for entries that have no typed value.
    if (verdict == VALUE_OK || verdict == VALUE_EMPTY) return true;
    after_nested_dialog(L);
    if (verdict == VALUE_NONUMBER)
        ALERT("\"" + TEXT + "\" " + act_text(23), "", "");
    else
        ALERT("\"" + TEXT + "\" " + act_text(24), std::to_string(MIN) + " ... " + std::to_string(MAX), "");
    return false;
}

// ---- one condition ----

struct condition_dialog {
    // NR1 is the block and NR2 the condition within it.
    int32_t NR1 = 0, NR2 = 0;
    CONDTYP BEFORE;
    std::string VALUETEXT;
    // Tells build() that VALUETEXT already belongs to this condition. Cleared, it makes the next
    // build take the text from CONDVAL again.
    bool TEXTSHOWN = false;
    std::string KINDS[3], STATES[2];

    CONDTYP& cond() const { return MISSION.CONTROLS[NR1].CONDS[NR2]; }
    void build() {
        CONDTYP& c = cond();
        // An unknown kind becomes a counter condition before it is used to choose control IDs and
        // names.
        if (c.CONDTYPUS > CONDSWITCH) c.CONDTYPUS = CONDCOUNTER;
        // The IDs depend on the kind: base is the name list, base + 1 its slide bar, base + 2 the
        // operator and base + 3 the bound.
        const int32_t k = c.CONDTYPUS, base = cond_names_id(k);
        TEXTBUFF[CONDOPBUFF] = "<=";
        TEXTBUFF[CONDOPBUFF + 1] = ">=";
        const int32_t n = build_condition_names(k);
        // Taken before the selection, which may replace the name and reset the bound; the
        // comparison below then knows to renew the typed text.
        const std::string named = c.CONDNAME;
        const int32_t line = select_condition_name(c, &TEXTBUFF[CONDNAMEBUFF], n);
        // The typed bound stays over a rebuild until the value itself starts again.
        if (!TEXTSHOWN || c.CONDNAME != named) VALUETEXT = std::to_string(c.CONDVAL);
        TEXTSHOWN = true;
        for (int32_t i = 0; i < 3; i++) KINDS[i] = cond_text(8 + i);
        STATES[0] = cond_text(4);
        STATES[1] = cond_text(5);

        BEGIN_DIALOG(numbered(cond_text(1), NR2, MISSION.CONTROLS[NR1].CONDN), nullptr, false, 0, 0);
        BEGIN_GROUP(cond_text(2));
        INSERT_RADIO(CD_KIND, "", KINDS, 3, 0, k, 0, true, false, false);
        line_end();
        // A switch condition with no names to offer gets no list at all, while the other kinds
        // show theirs even when empty.
        if (k != CONDSWITCH || n > 0) {
            INSERT_LIST(base, LTR[IL_NAME], &TEXTBUFF[CONDNAMEBUFF], n, line, NAMEROWS, NAMELISTW, nullptr);
            INSERT_SLIDEBAR(base + 1, false, 0);
            line_end();
        }
        END_FRAME();
        line_end();
        BEGIN_GROUP(cond_text(3));
        if (k == CONDSWITCH) {
            INSERT_RADIO(CD_SWITCHVALUE, "", STATES, 2, 0, c.CONDVAL == 0 ? 0 : 1, 0, true, false, false);
        } else {
            INSERT_RADIO(base + 2, cond_text(6), &TEXTBUFF[CONDOPBUFF], 2, 0, c.CONDOP == 0 ? 0 : 1, 0, true, false,
                         false);
            line_end();
            INSERT_EDLINE(base + 3, cond_text(7), &VALUETEXT, VALUEW, VALUELEN, FILTER_SIGNEDDIGITS, true);
        }
        line_end();
        END_FRAME();
        ok_cancel(CD_OK, CD_CANCEL);
    }
    void act(int32_t ID, EDITORLOOPTYP& L) {
        if (ID < 0) return;
        CONDTYP& c = cond();
        // Read before the kind can change below, since the ID that arrived belongs to the dialog
        // as last built.
        const int32_t base = cond_names_id(c.CONDTYPUS);
        if (ID == base + 3) return;  // typing
        L.REBUILD = true;
        if (ID == CD_KIND) {
            c.CONDTYPUS = static_cast<uint8_t>(std::clamp(GET_DIALOG(CD_KIND), 0, 2));
            // The new kind's names are fitted only in the next build, which then shows the value
            // that results.
            TEXTSHOWN = false;
        } else if (ID == base) {
            const int32_t i = GET_DIALOG(base);
            // The condition stores the text of the line, not its index. An index of -1 means no
            // line is selected and changes nothing.
            if (i >= 0 && CONDNAMEBUFF + i < TEXTBUFFSIZE) c.CONDNAME = TEXTBUFF[CONDNAMEBUFF + i];
        } else if (ID == base + 2 && c.CONDTYPUS != CONDSWITCH) {
            c.CONDOP = static_cast<uint8_t>(GET_DIALOG(ID) == 0 ? 0 : 1);
        } else if (ID == CD_SWITCHVALUE) {
            c.CONDVAL = GET_DIALOG(ID) == 0 ? 0 : 1;
        } else if (ID == CD_OK) {
            // A switch has its state in CONDVAL already, set by the radio buttons. The empty text
            // passes the check and keeps it.
            const std::string text = c.CONDTYPUS == CONDSWITCH ? std::string() : VALUETEXT;
            L.FINISH = value_accepted(text, INT32_MIN, INT32_MAX, c.CONDVAL, L);
            // TEXTSHOWN stays true here, so build() would keep the refused text; it is replaced by
            // the last valid bound directly.
            if (!L.FINISH) VALUETEXT = std::to_string(c.CONDVAL);
        } else if (ID == CD_CANCEL) {
            c = BEFORE;
            L.FINISH = true;
        }
    }
};

// ---- one action ----

struct action_dialog {
    int32_t NR1 = 0, NR2 = 0;
    ACTTYP BEFORE;
    // Derived from the action's kind at each build, so the group list follows the kind and is not
    // stored in the action.
    int32_t GROUP = 0;
    std::string VALUETEXT, RANGETEXT;
    bool TEXTSHOWN = false;
    std::string GROUPS[ACTGROUPN];

    ACTTYP& action() const { return MISSION.CONTROLS[NR1].ACTS[NR2]; }
    void build() {
        ACTTYP& a = action();
        // Must come first, as the kind indexes the group and range tables below.
        if (a.ACTTYPUS >= ACTTYPUSN) a.ACTTYPUS = ACTENDOFEPISODE;
        const int32_t k = a.ACTTYPUS;
        GROUP = ACTTYPUSGROUP[k];
        // Elements are built before kinds: for the episode lists the catalogue writes into
        // TEXTBUFF first and its count is cut only afterwards, so the kind lines at ACTKINDBUFF
        // are written last.
        const int32_t n = build_action_elements(k);
        const int32_t line = select_action_element(a, n);
        const int32_t kinds = build_action_kinds(GROUP);
        int32_t kindline = 0;
        for (int32_t i = 0; i < kinds; i++)
            if (LIST[static_cast<size_t>(i)] == k) kindline = i;
        for (int32_t g = 0; g < ACTGROUPN; g++) GROUPS[g] = ACTGROUPNAME[g];
        const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[k];
        RANGETEXT = std::to_string(r.MIN) + " ... " + std::to_string(r.MAX);
        if (!TEXTSHOWN) VALUETEXT = a.ACTVAL == NOLINK ? std::string() : std::to_string(a.ACTVAL);
        TEXTSHOWN = true;
        // These three kinds fill the second column with display names; the other lists pass no
        // second column.
        const bool second = k == ACTUNLOCKCAMPAIGN || k == ACTREVEALGALLERY || k == ACTNEXTMISSION;

        BEGIN_DIALOG(numbered(act_text(1), NR2, MISSION.CONTROLS[NR1].ACTN), nullptr, false, 0, 0);
        BEGIN_GROUP(act_text(2));
        INSERT_LIST(AD_GROUPS, "", GROUPS, ACTGROUPN, GROUP, GROUPROWS, GROUPLISTW, nullptr);
        INSERT_LIST(AD_KINDS, "", &TEXTBUFF[ACTKINDBUFF], kinds, kindline, GROUPROWS, KINDLISTW, nullptr);
        // Makes the kind list work through LIST, so act() receives the number of a kind from it
        // and not a line.
        MAKE_INDIRECT(&LIST);
        INSERT_SLIDEBAR(AD_KINDSCROLL, false, 0);
        line_end();
        END_FRAME();
        // The element and the value beside the kind lists: the three lists stand side by side.
        BEGIN_CLUSTER();
        BEGIN_GROUP(act_text(3));
        INSERT_LIST(AD_ELEMENTS, act_text(element_caption(k)), &TEXTBUFF[ACTELEMENTBUFF], n, line, ELEMENTROWS,
                    ELEMENTLISTW, second ? action_element_texts() : nullptr);
        INSERT_SLIDEBAR(AD_ELEMENTSCROLL, false, 0);
        line_end();
        END_FRAME();
        line_end();
        // Decided by the action's own value: with NOLINK neither the range nor the entry is shown.
        if (a.ACTVAL != NOLINK) {
            BEGIN_GROUP(act_text(19));
            INSERT_VAL(AD_RANGE, act_text(20), &RANGETEXT, 1, 0, RANGEW, true);
            line_end();
            INSERT_EDLINE(AD_VALUE, act_text(21), &VALUETEXT, VALUEW, VALUELEN, FILTER_SIGNEDDIGITS, true);
            line_end();
            END_FRAME();
            line_end();
        }
        END_FRAME();
        ok_cancel(AD_OK, AD_CANCEL);
    }
    void act(int32_t ID, EDITORLOOPTYP& L) {
        if (ID < 0 || ID == AD_VALUE) return;
        ACTTYP& a = action();
        L.REBUILD = true;
        switch (ID) {
            case AD_GROUPS: {
                const int32_t k = first_kind_of_group(std::clamp(GET_DIALOG(AD_GROUPS), 0, ACTGROUPN - 1));
                // A group without kinds leaves the action as it is.
                if (k < 0) break;
                a.ACTTYPUS = static_cast<uint8_t>(k);
                // The old value may lie outside the new kind's range, so it starts again. The name
                // is fitted by select_action_element in the next build.
                reset_action_value(a);
                TEXTSHOWN = false;
                break;
            }
            case AD_KINDS: {
                const int32_t k = GET_DIALOG(AD_KINDS);
                if (k < 0 || k >= ACTTYPUSN) break;
                a.ACTTYPUS = static_cast<uint8_t>(k);
                reset_action_value(a);
                TEXTSHOWN = false;
                break;
            }
            case AD_ELEMENTS: {
                const int32_t i = GET_DIALOG(AD_ELEMENTS);
                if (i >= 0 && i < ACTKINDBUFF) a.ACTNAME = TEXTBUFF[ACTELEMENTBUFF + i];
                break;
            }
            case AD_OK: {
                const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[a.ACTTYPUS];
                // Without a value the empty text passes the check and ACTVAL remains NOLINK.
                const std::string text = a.ACTVAL == NOLINK ? std::string() : VALUETEXT;
                L.FINISH = value_accepted(text, r.MIN, r.MAX, a.ACTVAL, L);
                // The next build shows the stored value again. With a range of 0 to 10 and a
                // stored 3, typing 12 brings the alert "0 ... 10" and then 3 in the entry.
                if (!L.FINISH) TEXTSHOWN = false;
                break;
            }
            case AD_CANCEL:
                a = BEFORE;
                L.FINISH = true;
                break;
            default: break;
        }
    }
};

}  // namespace

bool EDIT_CONTROLS() {
    // Empties the block clipboard at each start, so paste stays disabled until a block is put
    // there during this run.
    EDITORCLIPBOARD.GLOBBUFFCONTROL = CONTROLTYP{};
    EDITORCLIPBOARD.GLOBBUFFCONTROLFLAG = false;
    block_list d;
    RUN_EDITORDIALOG([&]() { d.build(); }, [&](int32_t ID, EDITORLOOPTYP& L) { d.act(ID, L); }, true);
    // Cancel restores nothing here: the result tells the caller whether the changes were
    // confirmed, and an error counts as not confirmed.
    return d.OK && !ISERROR();
}

void EDIT_CONTROLFEATURES(int32_t NR) {
    if (NR < 0 || NR >= blocks()) return;
    block_dialog d;
    d.NR = NR;
    // Copied before the first build, which may already cap the counts, so cancel brings back the
    // block exactly as it was found.
    d.BEFORE = MISSION.CONTROLS[NR];
    d.WORKNAME = d.BEFORE.CONTROLNAME;
    RUN_EDITORDIALOG([&]() { d.build(); }, [&](int32_t ID, EDITORLOOPTYP& L) { d.act(ID, L); }, true);
}

void EDIT_CONDFEATURES(int32_t NR1, int32_t NR2) {
    // The block index is checked before CONTROLS[NR1] is read for the count, so the order of these
    // tests matters.
    if (NR1 < 0 || NR1 >= blocks() || NR2 < 0 || NR2 >= std::min<int32_t>(MISSION.CONTROLS[NR1].CONDN, CONDMAXN))
        return;
    condition_dialog d;
    d.NR1 = NR1;
    d.NR2 = NR2;
    d.BEFORE = MISSION.CONTROLS[NR1].CONDS[NR2];
    RUN_EDITORDIALOG([&]() { d.build(); }, [&](int32_t ID, EDITORLOOPTYP& L) { d.act(ID, L); }, true);
}

void EDIT_ACTFEATURES(int32_t NR1, int32_t NR2) {
    if (NR1 < 0 || NR1 >= blocks() || NR2 < 0 || NR2 >= std::min<int32_t>(MISSION.CONTROLS[NR1].ACTN, ACTMAXN)) return;
    action_dialog d;
    d.NR1 = NR1;
    d.NR2 = NR2;
    // Taken before build() can replace an unknown kind or a name that is not in the list; cancel
    // undoes those changes as well.
    d.BEFORE = MISSION.CONTROLS[NR1].ACTS[NR2];
    RUN_EDITORDIALOG([&]() { d.build(); }, [&](int32_t ID, EDITORLOOPTYP& L) { d.act(ID, L); }, true);
}
