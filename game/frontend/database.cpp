/*
 * Shows the database screen and keeps its position (tab, class, row) packed into one integer in
 * DIALOGINOUT. build_data unpacks and checks that integer into CODE, builds the items or the
 * enemies half from it, and writes back the position it really shows. react turns a click into a
 * new packed position, then either leaves the screen or asks for a rebuild through D_REINIT. The
 * captions, rows and property lines live at file scope because the elements are drawn from them
 * after the build has returned.
 */
#include "game/frontend/database.h"

#include <algorithm>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/myerror.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/frontend/menuframe.h"
#include "game/frontend/options.h"  // the switch rows' hooks
#include "model/items.h"
#include "model/kormain.h"
#include "model/kortypes.h"

namespace {

// A LANGUAGE outside 0 .. LANGUAGEN - 1 picks the nearest existing text instead of reading past
// the array.
const std::string& language_text(const std::string (&TEXTS)[LANGUAGEN]) {
    return TEXTS[std::clamp(LANGUAGE, 0, LANGUAGEN - 1)];
}

// The index must lie below the count in use and below the table size; NONE fails as well, so
// callers can pass "nothing selected" straight in.
bool valid_item(int32_t I) { return I >= 0 && I < ITEMN && I < ITEMMAXN; }

// Only discovery state 2 counts as recorded. E is not checked here, so it has to come from
// data_class_entries.
bool entry_recorded(int32_t TAB, int32_t E) {
    if (TAB == DATATAB_ENEMIES) return ENEMY_HASDISCOVERSTATE(E, 2);
    return ITEMS[E].DISCOVERSTATE == 2;
}

const std::string& entry_name(int32_t TAB, int32_t E) {
    return TAB == DATATAB_ENEMIES ? language_text(ENEMIES[E].NAME) : language_text(ITEMS[E].NAME);
}

// The name of item I in a recipe row: "?" for an index the recipe file could not resolve,
// scrambled while undiscovered.
std::string recipe_name(int32_t I, std::mt19937& G) {
    if (!valid_item(I)) return "?";
    const std::string& n = language_text(ITEMS[I].NAME);
    // Only state 0 is scrambled here, so an item in state 1 is readable in a recipe while its row
    // in the class list is still scrambled and blocked.
    return ITEMS[I].DISCOVERSTATE == 0 ? data_scrambled(n, G) : n;
}

// The undiscovered test comes first, so an undiscovered item keeps its own colour even if it is
// SELECTED. An index that is not a valid item gets the plain 'g'.
char recipe_colour(int32_t I, int32_t SELECTED) {
    if (valid_item(I) && ITEMS[I].DISCOVERSTATE == 0) return 'b';
    if (valid_item(I) && I == SELECTED) return 'w';
    return 'g';
}

}  // namespace

// ---- the position code ----

int32_t pack_data_code(const DATACODETYP& C) {
    // Tab 1, class 2, row 5 becomes 0x010205, that is 66053. The masks keep a field from spilling
    // into its neighbour and leave the top byte zero, so no packed position can equal the negative
    // DATACODE_LEAVE.
    return ((C.TAB & 0xFF) << 16) | ((C.CLASS & 0xFF) << 8) | (C.ROW & 0xFF);
}

DATACODETYP unpack_data_code(int32_t CODE) {
    // The shifts work on the unsigned value, so a negative code splits cleanly: -1 gives 255 in
    // each field.
    const uint32_t u = static_cast<uint32_t>(CODE);
    return {static_cast<int32_t>((u >> 16) & 0xFF), static_cast<int32_t>((u >> 8) & 0xFF),
            static_cast<int32_t>(u & 0xFF)};
}

// DATACODE_LEAVE passed in here unpacks to 255, 255, 255: the tab becomes items, class 255 is out
// of range, and the result is class 0 with no row.
DATACODETYP checked_data_code(int32_t CODE) {
    DATACODETYP c = unpack_data_code(CODE);
    if (c.TAB != DATATAB_ENEMIES) c.TAB = DATATAB_ITEMS;
    if (c.CLASS >= data_class_count(c.TAB)) return {c.TAB, 0, DATAROWNONE};
    // Row 0 is what a change of class asks for: in an empty class it simply selects nothing.
    if (c.ROW == DATAROWNONE || c.ROW == 0) return c;
    // The length is capped as in data_rows, so an accepted row other than 0 exists in the list
    // that will be built. Whether it is blocked is settled later by data_selection.
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(data_class_entries(c.TAB, c.CLASS).size()), DATAROWMAXN);
    if (c.ROW >= n) return {c.TAB, 0, DATAROWNONE};
    return c;
}

// ---- the rows ----

int32_t data_class_count(int32_t TAB) { return TAB == DATATAB_ENEMIES ? ENEMYCLASSN : DATAITEMCLASSN; }

// A row number is a position in this vector, so checked_data_code and data_rows agree on rows only
// because both take their entries from here. A class without entries gives an empty vector.
std::vector<int32_t> data_class_entries(int32_t TAB, int32_t CLS) {
    std::vector<int32_t> l;
    if (TAB == DATATAB_ENEMIES) {
        for (int32_t e = 0; e < std::min(ENEMYN, ENEMYMAXN); e++)
            if (ENEMIES[e].ENEMYCLASS == CLS) l.push_back(e);
    } else {
        for (int32_t i = 0; i < std::min(ITEMN, ITEMMAXN); i++)
            if (ITEMS[i].ITEMCLASS == CLS) l.push_back(i);
    }
    return l;
}

// The length stays the same and each byte costs one draw. The codes run from 32 to 122, just below
// '{' (123), so the noise cannot open one of the {...} codes that the row texts carry.
std::string data_scrambled(const std::string& NAME, std::mt19937& G) {
    std::string s = NAME;
    std::uniform_int_distribution<int32_t> d(0, 90);
    for (char& c : s) c = static_cast<char>(32 + d(G));
    return s;
}

DATAROWSTYP data_rows(int32_t TAB, int32_t CLS, std::mt19937& G) {
    DATAROWSTYP r;
    const std::vector<int32_t> l = data_class_entries(TAB, CLS);
    if (static_cast<int32_t>(l.size()) > DATAROWMAXN)
        DOWARNING("database: class " + std::to_string(CLS) + " has " + std::to_string(l.size()) + " entries, " +
                  std::to_string(DATAROWMAXN) + " listed");
    for (int32_t e : l) {
        // The cut also keeps the shift below valid: r.N stays under 64, the width of the mask.
        if (r.N >= DATAROWMAXN) break;
        if (entry_recorded(TAB, e)) {
            r.TEXT[r.N] = " " + entry_name(TAB, e) + "{175}";
            r.ENTRY[r.N] = e;
        } else {
            r.TEXT[r.N] = " " + data_scrambled(entry_name(TAB, e), G) + "{b175}";
            // A blocked row carries no entry, so nothing that reads ENTRY can learn which item or
            // enemy it hides.
            r.ENTRY[r.N] = NONE;
            // The one has to be 64 bits wide; a plain int could not be shifted to the rows above
            // 31.
            r.BLOCKED |= uint64_t{1} << r.N;
        }
        r.N++;
    }
    return r;
}

// With rows 0 and 1 blocked in a list of four, ROW 0 gives 2. The search only runs downwards, so a
// ROW with nothing but blocked rows from there on gives DATAROWNONE even if an earlier row is
// open. DATAROWNONE as input lies past the longest list and comes back unchanged.
int32_t data_selection(const DATAROWSTYP& R, int32_t ROW) {
    if (ROW < 0 || ROW >= R.N) return DATAROWNONE;
    for (int32_t j = ROW; j < R.N; j++)
        if ((R.BLOCKED & (uint64_t{1} << j)) == 0) return j;
    return DATAROWNONE;
}

std::vector<std::string> property_lines(int32_t I) {
    std::vector<std::string> l;
    if (!valid_item(I)) return l;
    const ITEMTYP& it = ITEMS[I];
    // K chooses the label relative to IL_DATA; CODE closes the line and may begin with a unit, as
    // the "%" of the HPS line does.
    auto line = [&](int32_t K, const std::string& VALUE, const std::string& CODE) {
        l.push_back(LTR[IL_DATA + K] + ": {g150}" + VALUE + CODE);
    };
    switch (it.ITEMCLASS) {
        case IWEAPON: {
            // The weapon names the first ammunition item in table order with its ammunition type;
            // without a match the line is left out.
            for (int32_t a = 0; a < std::min(ITEMN, ITEMMAXN); a++)
                if (ITEMS[a].ITEMCLASS == IAMMO && ITEMS[a].AMMOTYP == it.ATYP) {
                    line(4, language_text(ITEMS[a].NAME), "{200}");
                    break;
                }
            line(8, std::to_string(it.STACKMAXSIZE), "{150}");
            // A magazine of one or less gets no line.
            if (it.MAGAZINESIZE > 1) line(5, std::to_string(it.MAGAZINESIZE), "{150}");
            break;
        }
        case ICONSUME:
            if (it.HPS > 0) line(6, std::to_string(it.HPS), "%{150}");
            break;
        case IAMMO: line(7, std::to_string(it.CLIPSIZE), "{150}"); break;
        default: break;
    }
    return l;
}

// A selected product Foo made from A and B gives " Foo{Rw175}: {g*20}A{g*150} + {g*20}B{g*150}"
// when all three are discovered. Names of undiscovered items draw from G, so their noise differs
// from one build to the next.
std::string recipe_row(int32_t R, int32_t SELECTED, std::mt19937& G) {
    if (R < 0 || R >= RECIPEN || R >= RECIPEMAXN) return "";
    const RECIPETYP& r = RECIPES[R];
    std::string s = " " + recipe_name(r.ITEM, G) + "{R" + recipe_colour(r.ITEM, SELECTED) + "175}: {g*20}";
    // The clamp keeps a wrong ingredient count from reading outside INGREDIENTS.
    const int32_t n = std::clamp(r.INGREDIENTN, 0, INGREDIENTMAXN);
    for (int32_t k = 0; k < n; k++) {
        const int32_t i = r.INGREDIENTS[k];
        if (k > 0) s += " + {g*20}";
        s += recipe_name(i, G) + "{" + recipe_colour(i, SELECTED) + "*150}";
    }
    return s;
}

std::mt19937& data_generator() {
    static std::mt19937 g;
    return g;
}

// ---- the screen ----

namespace {

std::string TABCAPTIONS[DATATABN];
// Shared by both tabs: build_enemies writes ENEMYCLASSN captions here, so that count must not
// exceed DATAITEMCLASSN.
std::string CLASSCAPTIONS[DATAITEMCLASSN];
DATAROWSTYP ROWS;
LISTTYP ROWENTRY;
std::string DESCTEXT[1];
// The property list is handed a pointer into this vector, so it must not be resized or replaced
// while a dialog built from it is still drawn.
std::vector<std::string> PROPLINES;
constexpr int32_t RECIPEROWMAXN = RECIPEMAXN;
std::string RECIPEROWS[RECIPEROWMAXN];

// The position the current build shows. react compares clicks with it to tell a change from a
// repeated choice.
DATACODETYP CODE;

void begin_group() {
    BEGIN_GROUP("");
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
}

void line() { INSERT_CR(-1, -1, -1, -1, false); }

void switch_row(int32_t N, int32_t W, int32_t V) {
    INSERT_RADIO(DATA_CLASSES, "", CLASSCAPTIONS, N, W, V, 0, false, false, true);
    // The hooks go to the element inserted last, so this must follow the insert before anything
    // else is added.
    DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJN - 1];
    e.DRAWCNTCONTENT = DRAW_RADIO_CONTENT_DATA;
    e.DRAWCNTBG = DRAW_ELEMENT_CNT_BG_DATA;
    e.DRAGABLE = true;
}

// A list of the screen without background, drawn by the screen's content hook.
DIALOGOBJTYP& data_list(int32_t ID, std::string* TEXTS, int32_t N, int32_t V, int32_t H, int32_t W) {
    INSERT_LIST(ID, "", TEXTS, N, V, H, W, nullptr);
    DIALOGOBJTYP& l = DIALOGOBJARRAY[DIALOGOBJN - 1];
    l.DRAWCNTBG = nullptr;
    l.DRAWCNTCONTENT = DRAW_LIST_CONTENT_DATA;
    return l;
}

// The class list with its rows, the chosen row written back into the position.
void class_list(int32_t ID, int32_t H) {
    ROWS = data_rows(CODE.TAB, CODE.CLASS, data_generator());
    // Entries past ROWS.N would otherwise keep the values of the class shown before.
    ROWENTRY.fill(NONE);
    for (int32_t j = 0; j < ROWS.N; j++) ROWENTRY[static_cast<size_t>(j)] = ROWS.ENTRY[j];
    // Needs the block mask of the new rows, and must precede the insert, which takes the chosen
    // row. A request for row 0 with rows 0 and 1 blocked becomes row 2 here.
    CODE.ROW = data_selection(ROWS, CODE.ROW);
    data_list(ID, ROWS.TEXT, ROWS.N, CODE.ROW == DATAROWNONE ? -1 : CODE.ROW, H, 175);
    MAKE_INDIRECT(&ROWENTRY);
    SET_BLOCKBITS(ID, ROWS.BLOCKED);
    // The scroll bar's id is the list's plus one, a pairing the ids in TDATAID have to keep.
    INSERT_SLIDEBAR(ID + 1, false, 0);
    DIALOGINOUT = pack_data_code(CODE);
}

void build_items() {
    for (int32_t c = 0; c < DATAITEMCLASSN; c++) CLASSCAPTIONS[c] = LTR[IL_DEBRIEFING + 20 + c];
    switch_row(DATAITEMCLASSN, 84, CODE.CLASS);
    line();
    class_list(DATA_ITEMLIST, 10);
    // Without a selected row this is NONE: the detail cluster is then skipped and no recipe is
    // highlighted.
    const int32_t item = CODE.ROW == DATAROWNONE ? NONE : ROWS.ENTRY[CODE.ROW];
    if (valid_item(item)) {
        const ITEMTYP& it = ITEMS[item];
        BEGIN_CLUSTER();
        const int32_t p = it.PASSIVEDEF;
        if (p >= 0 && static_cast<size_t>(p) < PASSIVEARRAY.size()) {
            INSERT_IMG(DATA_PICTURE, "", nullptr, false, PASSIVEARRAY[static_cast<size_t>(p)].IMAGE, 48, 48);
            line();
        }
        DESCTEXT[0] = language_text(it.DESC) + "^";
        INSERT_TEXT(DATA_DESC, "", DESCTEXT, 1, 3, 300, 0);
        DIALOGOBJARRAY[DIALOGOBJN - 1].DRAWCNTCONTENT = DRAW_TEXT_CONTENT_DATA;
        line();
        PROPLINES = property_lines(item);
        if (!PROPLINES.empty()) {
            DIALOGOBJTYP& l =
                data_list(DATA_PROPS, PROPLINES.data(), static_cast<int32_t>(PROPLINES.size()), -1, 3, 300);
            l.VSHOW = false;
            line();
        }
        END_FRAME();
    }
    line();
    begin_group();
    INSERT_HEADLINE(DATA_PICTURE, LTR[IL_DATA + 3]);
    line();
    const int32_t n = std::min(RECIPEN, RECIPEROWMAXN);
    // The rows carry the highlight of the selected item in their text, so a new selection shows
    // only after they are built again.
    for (int32_t r = 0; r < n; r++) RECIPEROWS[r] = recipe_row(r, item, data_generator());
    DIALOGOBJTYP& l = data_list(DATA_RECIPELIST, RECIPEROWS, n, -1, 10, 550);
    l.VSHOW = false;
    INSERT_SLIDEBAR(DATA_RECIPESCROLL, false, 0);
    line();
    END_FRAME();
    line();
}

void build_enemies() {
    for (int32_t c = 0; c < ENEMYCLASSN; c++) CLASSCAPTIONS[c] = LTR[IL_DEBRIEFING + 17 + c];
    switch_row(ENEMYCLASSN, 120, CODE.CLASS);
    line();
    class_list(DATA_ENEMYLIST, 20);
    line();
}

void build_data() {
    // Has to come first, since the captions' selection, the branch below and class_list all work
    // from CODE.
    CODE = checked_data_code(DIALOGINOUT);
    for (int32_t t = 0; t < DATATABN; t++) TABCAPTIONS[t] = LTR[IL_DATA + 1 + t];
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    begin_group();
    INSERT_RADIO(DATA_TABS, "", TABCAPTIONS, DATATABN, 150, CODE.TAB, 0, false, false, true);
    DIALOGOBJTYP& tabs = DIALOGOBJARRAY[DIALOGOBJN - 1];
    tabs.DRAWCNTCONTENT = DRAW_RADIO_CONTENT_DATA;
    tabs.DRAWCNTBG = DRAW_ELEMENT_CNT_BG_DATA;
    tabs.DRAGABLE = true;
    ASSIGN_BUTTONWIDTH(150);
    INSERT_BUTTON(DATA_BACK, LTR[IL_BACK], true);
    AUTO_BUTTONWIDTH();
    line();
    if (CODE.TAB == DATATAB_ENEMIES)
        build_enemies();
    else
        build_items();
    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(DATA_BACK, DATA_BACK);
    // Stores the corrected position, so an out-of-range code does not outlive the build.
    DIALOGINOUT = pack_data_code(CODE);
}

void setup_data() { data_generator().seed(static_cast<uint32_t>(WATCH[0].COUNT)); }

// The reaction to element ID; true when the screen is left with DIALOGINOUT.
bool react(int32_t ID) {
    // Where an entry's change returns true the caller gets the new position; where it sets
    // D_REINIT the screen stays and is rebuilt. Items are rebuilt in place, while each change
    // among the enemies leaves the screen.
    switch (ID) {
        case DATA_TABS: {
            const int32_t t = GET_DIALOG(DATA_TABS);
            if (t == CODE.TAB) return false;
            // Row 0 asks for the first readable row of the new class; DATAROWNONE would leave
            // nothing selected.
            DIALOGINOUT = pack_data_code({t, 0, 0});
            return true;
        }
        case DATA_BACK: DIALOGINOUT = DATACODE_LEAVE; return true;
        case DATA_CLASSES: {
            const int32_t c = GET_DIALOG(DATA_CLASSES);
            if (c == CODE.CLASS) return false;
            DIALOGINOUT = pack_data_code({CODE.TAB, c, 0});
            if (CODE.TAB == DATATAB_ENEMIES) return true;
            DIALOGSTATE = D_REINIT;
            return false;
        }
        case DATA_ENEMYLIST: {
            const int32_t r = GET_DIALOGDIRECT(DATA_ENEMYLIST);
            if (r < 0 || r == CODE.ROW) return false;
            DIALOGINOUT = pack_data_code({CODE.TAB, CODE.CLASS, r});
            return true;
        }
        case DATA_ITEMLIST: {
            const int32_t r = GET_DIALOGDIRECT(DATA_ITEMLIST);
            // A negative result means no row, and the row already shown needs no rebuild.
            if (r < 0 || r == CODE.ROW) return false;
            DIALOGINOUT = pack_data_code({CODE.TAB, CODE.CLASS, r});
            DIALOGSTATE = D_REINIT;
            return false;
        }
        default: return false;
    }
}

// react has already put the result into DIALOGINOUT, so the id is not needed.
int32_t left_with(int32_t) { return DIALOGINOUT; }

}  // namespace

void DO_DATA() { screen_frame({setup_data, build_data, react, left_with}); }

void DRAW_LIST_CONTENT_DATA(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    if (e.P == nullptr) return;
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    const int32_t x2 = e.X + e.W, y2 = e.Y + e.H;
    // Rows count downwards and the clip box is placed from the bottom: in a view 600 high, a list
    // ending at y 500 starts its box at 100. The extents are held at zero or more.
    dialog_gl.CLIPSTART(ax, VIEW.H - y2, std::max(x2 - ax, 0), std::max(y2 - ay, 0));
    for (int32_t j = std::max(e.FIRST, 0); j < e.N && j < e.FIRST + e.VIEWN; j++) {
        if (e.VSHOW && j == e.V) PAINT_CELL(DIALOGOBJ, j - e.FIRST, C_CONTENT_SELECTED);
        std::string s = e.P[j];
        if (e.DOUBLEP != nullptr) s += " " + e.DOUBLEP[j];
        int32_t cx = 0, cy = 0;
        GET_CELLXY(DIALOGOBJ, j - e.FIRST, cx, cy);
        PRINT_FORMSTR(cx, cy, e.CELLW, s, C_CONTENT_TXT, true);
    }
    dialog_gl.CLIPEND();
}

void DRAW_TEXT_CONTENT_DATA(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    int32_t n = 0;
    FORMAT_EDITOR(DIALOGOBJ, 1, nullptr, n);
}
