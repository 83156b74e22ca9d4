/*
 * Runs the debriefing in two phases held in DIALOGINOUT: 0 while the bar fills, 1 once the player
 * may choose. setup_debriefing takes the start time, build_debriefing gathers the rows and lays
 * out the elements for the current phase, and the draw hooks work out the text and bar afresh from
 * the elapsed time at each drawing. DEBRIEFING ends the first phase by the clock and requests a
 * rebuild, which puts buttons in place of the bar. On closing, the chosen button's code becomes
 * the result.
 */
#include "game/frontend/debriefing.h"

#include <algorithm>
#include <limits>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/menuframe.h"
#include "game/frontend/startup.h"  // PROCESSINGSOUND
#include "model/items.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/play.h"

// The lists are built over the strings in here and the draw hooks read it again at each drawing,
// so it has to stay filled as long as the screen is up.
DEBRIEFINGROWSTYP DEBRIEFROWS;

namespace {

// NEWDATAMAXN has room for one level plus each enemy and item of the tables; rows beyond that are
// dropped silently.
void add_newdata(const std::string& LABEL, const std::string& NAME) {
    DEBRIEFINGROWSTYP& r = DEBRIEFROWS;
    if (r.NEWDATAN >= NEWDATAMAXN) return;
    r.NEWDATALABEL[r.NEWDATAN] = LABEL;
    r.NEWDATANAME[r.NEWDATAN] = NAME;
    r.NEWDATAN++;
}

// The level's count K of enemy E: summed over all of its ship models, kept within 32 bits.
int32_t exitus_sum(int32_t E, int32_t K) {
    int64_t sum = 0;
    // The search resumes at s + 1, so a model already counted is not found again.
    for (int32_t s = ENEMY_FINDNEXTSHIP(E, 0); s >= 0; s = ENEMY_FINDNEXTSHIP(E, s + 1)) {
        if (static_cast<size_t>(s) >= SHIPARRAY.size()) break;
        // A negative counter adds nothing, so it cannot cancel another model's count.
        sum += std::max(SHIPARRAY[static_cast<size_t>(s)].EXITUS[K], 0);
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// Interface time at which the shown debriefing started; its set-up takes it.
int32_t started_at = 0;

int32_t elapsed() { return WATCH[0].COUNT - started_at; }

const std::string& language_text(const std::string (&TEXTS)[LANGUAGEN]) {
    return TEXTS[std::clamp(LANGUAGE, 0, LANGUAGEN - 1)];
}

}  // namespace

void fill_debriefing_rows() {
    DEBRIEFINGROWSTYP& r = DEBRIEFROWS;
    // The build runs again when the phase changes, so the rows of the first pass must go or they
    // would appear twice.
    r = DEBRIEFINGROWSTYP{};
    // A level counts as new only while it exceeds MAXLEVEL. This is read at each build, so raising
    // MAXLEVEL while the screen is up would drop the row at the change of phase. The same holds
    // for the discovery states, where 1 marks a find of this level.
    const int32_t level = AGAME.PLAYERLEVEL;
    // Only a level of the campaign has a name: after the one-off level there is none to show.
    if (level > MAXLEVEL && level >= 1 && level <= LASTLEVEL)
        add_newdata(LTR[IL_DEBRIEFING + 8], LTR[IL_LEVELS + 2 + level]);
    for (int32_t e = 0; e < ENEMYN; e++)
        if (ENEMY_HASDISCOVERSTATE(e, 1))
            add_newdata(LTR[IL_DEBRIEFING + 17 + ENEMIES[e].ENEMYCLASS], language_text(ENEMIES[e].NAME));
    for (int32_t i = 0; i < ITEMN; i++)
        if (ITEMS[i].DISCOVERSTATE == 1)
            add_newdata(LTR[IL_DEBRIEFING + 20 + ITEMS[i].ITEMCLASS], language_text(ITEMS[i].NAME));

    for (int32_t e = 0; e < ENEMYN && r.EXITUSN < ENEMYMAXN; e++) {
        // Enemies of class 0 or below get no count row.
        if (ENEMIES[e].ENEMYCLASS <= 0) continue;
        int32_t c[EXITUSCOUNTN];
        bool any = false;
        for (int32_t k = 0; k < EXITUSCOUNTN; k++) {
            c[k] = exitus_sum(e, k);
            any = any || c[k] != 0;
        }
        // An enemy whose three counts are all zero is left out altogether.
        if (!any) continue;
        r.EXITUSTEXT[r.EXITUSN] = language_text(ENEMIES[e].NAME) + " " + " {Rg175}";
        std::copy(c, c + EXITUSCOUNTN, r.EXITUSCOUNT[r.EXITUSN]);
        r.EXITUSN++;
    }
}

int32_t debriefing_elapsed() { return elapsed(); }

// Starts at 65 ('A') and rises by one each 34 ms up to 122 ('z'), reached at 1938 ms. At 1000 ms
// it is 94: capitals are readable, small letters are not.
int32_t scramble_threshold(int32_t E) { return 65 + std::clamp(E / 34, 0, 57); }

std::string scrambled_name(const std::string& NAME, int32_t E, std::mt19937& G) {
    // Needed for characters whose reduced code lies above 122, which the threshold never reaches:
    // they resolve only here.
    if (E >= PROCESSINGMS) return NAME;
    const int32_t t = scramble_threshold(E);
    std::string s = NAME;
    for (char& ch : s) {
        // Read as unsigned, because a plain char may be negative for codes above 127. Code 228 is
        // then compared as 100 and resolves together with the small letters.
        int32_t code = static_cast<unsigned char>(ch);
        if (code > 128) code -= 128;
        // Multiplying by 91 and keeping the upper 32 bits maps a draw to 0 .. 90. The result stays
        // below '{' (123), so noise cannot start a format code.
        if (code > t) ch = static_cast<char>(32 + ((static_cast<uint64_t>(G()) * 91) >> 32));
    }
    return s;
}

std::string newdata_line(int32_t J, int32_t E, std::mt19937& G) {
    if (J < 0 || J >= DEBRIEFROWS.NEWDATAN) return "";
    return DEBRIEFROWS.NEWDATALABEL[J] + " {Rg200} " + scrambled_name(DEBRIEFROWS.NEWDATANAME[J], E, G) + "{200}";
}

// A count of 10 shows 2 after 500 ms, as 500 * 10 / 2000 is rounded down, and 10 from 2000 ms on.
// The product is formed in 64 bits because a large count times 2000 does not fit into 32.
int32_t count_at(int32_t E, int32_t C) {
    if (C <= 0) return 0;
    const int64_t e = std::clamp(E, 0, PROCESSINGMS);
    return static_cast<int32_t>(std::min<int64_t>(e * C / PROCESSINGMS, C));
}

std::string exitus_line(int32_t J, int32_t E) {
    if (J < 0 || J >= DEBRIEFROWS.EXITUSN) return "";
    std::string s = DEBRIEFROWS.EXITUSTEXT[J];
    for (int32_t k = 0; k < EXITUSCOUNTN; k++) {
        const int32_t c = DEBRIEFROWS.EXITUSCOUNT[J][k];
        // A zero shows as a dash from the start, which tells it apart from a count that is still
        // at 0 on its way up.
        s += c == 0 ? "  -{g75}" : "  " + std::to_string(count_at(E, c)) + "{75}";
    }
    return s;
}

// A bar 200 wide is filled for 50 after 500 ms. Times outside the phase give an empty or a full
// bar, and a negative width counts as 0.
int32_t processing_width(int32_t E, int32_t W) {
    return static_cast<int32_t>(static_cast<int64_t>(std::clamp(E, 0, PROCESSINGMS)) * std::max(W, 0) / PROCESSINGMS);
}

std::mt19937 scramble_generator(int32_t CLOCK) { return std::mt19937(static_cast<uint32_t>(CLOCK) >> 7); }

std::string exitus_title() {
    // The first caption is padded to 250, the 175 of the name column plus the 75 of the first
    // count in exitus_line. With two more columns of 75 this makes the 400 of row_list.
    std::string s = FILL_STRING(FILL_STRING(SHORTEN_STRING(LTR[IL_DEBRIEFING + 14], "", 75), 75, false), 250, true);
    for (int32_t k = 15; k <= 16; k++) s += FILL_STRING(SHORTEN_STRING(LTR[IL_DEBRIEFING + k], "", 75), 75, false);
    return s;
}

// ---- drawing ----

namespace {

// Clips to the cells of list DIALOGOBJ; LINE gives each visible row's text.
template <class F>
void draw_rows(int32_t DIALOGOBJ, int32_t N, F LINE) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    int32_t ax = 0, ay = 0;
    GET_CELLAREAXY(DIALOGOBJ, ax, ay);
    const int32_t x2 = e.X + e.W, y2 = e.Y + e.H;
    dialog_gl.CLIPSTART(ax, VIEW.H - y2, std::max(x2 - ax, 0), std::max(y2 - ay, 0));
    const int32_t n = std::min(N, e.N);
    // Goes one row beyond the visible ones at both ends, so rows partly scrolled into view are
    // painted too; the clip box cuts off the rest. The 64-bit index keeps the sums from
    // overflowing.
    for (int64_t j = static_cast<int64_t>(e.FIRST) - 1; j <= static_cast<int64_t>(e.FIRST) + e.VIEWN; j++) {
        if (j < 0 || j >= n) continue;
        int32_t cx = 0, cy = 0;
        GET_CELLXY(DIALOGOBJ, static_cast<int32_t>(j - e.FIRST), cx, cy);
        PRINT_FORMSTR(cx, cy, e.CELLW, LINE(static_cast<int32_t>(j)), C_CONTENT_TXT, true);
    }
    dialog_gl.CLIPEND();
}

}  // namespace

void DRAW_LIST_CONTENT_NEWDATA(int32_t DIALOGOBJ) {
    const int32_t E = elapsed();
    // Built anew at each drawing from the same coarse seed, so the noise repeats between frames; a
    // generator kept across frames would make it flicker at the frame rate.
    std::mt19937 g = scramble_generator(WATCH[0].COUNT);
    draw_rows(DIALOGOBJ, DEBRIEFROWS.NEWDATAN, [&](int32_t J) { return newdata_line(J, E, g); });
}

void DRAW_LIST_CONTENT_EXITUS(int32_t DIALOGOBJ) {
    const int32_t E = elapsed();
    draw_rows(DIALOGOBJ, DEBRIEFROWS.EXITUSN, [&](int32_t J) { return exitus_line(J, E); });
}

void DRAW_BUTTON_BG_PROCESSING(int32_t DIALOGOBJ) {
    if (!dialog_valid(DIALOGOBJ)) return;
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[DIALOGOBJ];
    // The frame reaches 2 pixels beyond the button on each side and is painted first, so the
    // filled part lies on top of it.
    QUAD(e.X - 2, VIEW.H - (e.Y - 2), e.X + e.W + 2, VIEW.H - (e.Y + e.H + 2), C_GRAY2);
    const int32_t w = processing_width(elapsed(), e.W);
    if (w > 0) QUAD(e.X, VIEW.H - e.Y, e.X + w, VIEW.H - (e.Y + e.H), C_HEADLINE);
}

// ---- the screen ----

namespace {

std::string button_captions[2];
std::string exitus_caption;

void begin_group() {
    BEGIN_CLUSTER();
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
}

void end_group() {
    END_FRAME();
    INSERT_CR(0, -1, -1, -1, false);
}

// A list drawn by CONTENT only, 8 rows of 400 pixels, with its scroll bar.
void row_list(int32_t ID, const std::string& TITLE, std::string* ROWS, int32_t N, ELEMENTPROCTYP CONTENT) {
    INSERT_LIST(ID, TITLE, ROWS, N, -1, 8, 400, nullptr);
    DIALOGOBJTYP& l = DIALOGOBJARRAY[DIALOGOBJN - 1];
    l.DRAWCNTBG = nullptr;
    l.DRAWCNTCONTENT = CONTENT;
    // The list only displays: it has no chosen row and cannot be dragged, and scrolling is left to
    // the bar next to it.
    l.DRAGABLE = false;
    l.VSHOW = false;
    INSERT_SLIDEBAR(ID + 1, false, 0);
    INSERT_CR(0, -1, -1, -1, false);
}

// Must run before the build, which reads DIALOGINOUT to choose the phase, and before any drawing,
// which measures from started_at.
void setup_debriefing() {
    started_at = WATCH[0].COUNT;
    DIALOGINOUT = 0;
    SOUNDPLAY(PROCESSINGSOUND);
}

void build_debriefing() {
    fill_debriefing_rows();
    DEBRIEFINGROWSTYP& r = DEBRIEFROWS;
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    // One column that flows top to bottom inside one line of the canvas, as in the main menu.
    BEGIN_CLUSTER();

    begin_group();
    INSERT_HEADLINE(DEBRIEF_HEADLINE, LTR[IL_DEBRIEFING + 1]);
    INSERT_CR(0, -1, -1, -1, false);
    end_group();

    if (r.NEWDATAN > 0 || r.EXITUSN > 0) {
        begin_group();
        if (r.NEWDATAN > 0) {
            BEGIN_CLUSTER();
            INSERT_HEADLINE(DEBRIEF_NEWDATA - 1, LTR[IL_DEBRIEFING + 7]);
            INSERT_CR(0, -1, -1, -1, false);
            row_list(DEBRIEF_NEWDATA, "", r.NEWDATANAME, r.NEWDATAN, DRAW_LIST_CONTENT_NEWDATA);
            END_FRAME();
        }
        if (r.EXITUSN > 0) {
            BEGIN_CLUSTER();
            INSERT_HEADLINE(DEBRIEF_EXITUS - 1, LTR[IL_DEBRIEFING + 13]);
            INSERT_CR(0, -1, -1, -1, false);
            exitus_caption = exitus_title();
            row_list(DEBRIEF_EXITUS, exitus_caption, r.EXITUSTEXT, r.EXITUSN, DRAW_LIST_CONTENT_EXITUS);
            END_FRAME();
        }
        INSERT_CR(0, -1, -1, -1, false);
        end_group();
    }

    begin_group();
    if (DIALOGINOUT == 0) {
        // Nothing to choose and no key while the level is processed.
        ASSIGN_BUTTONWIDTH(200);
        INSERT_BUTTON(DEBRIEF_PROCESSING, "", false);
        DIALOGOBJTYP& b = DIALOGOBJARRAY[DIALOGOBJN - 1];
        b.DRAWCNTBG = DRAW_BUTTON_BG_PROCESSING;
        b.DRAWCNTTITLE = MY_DRAW_TITLE;
        AUTO_BUTTONWIDTH();
        INSERT_CR(0, -1, -1, -1, false);
    } else if (AGAME.PLAYERLEVEL < LASTLEVEL) {
        button_captions[0] = LTR[IL_DEBRIEFING + 3];
        button_captions[1] = LTR[IL_DEBRIEFING + 4];
        INSERT_BUTTONSERIE(DEBRIEF_CONTINUE, button_captions, 2, 0);
        INSERT_CR(0, -1, -1, -1, false);
    } else {
        INSERT_BUTTON(DEBRIEF_MENU, LTR[IL_DEBRIEFING + 5], true);
        INSERT_CR(0, -1, -1, -1, false);
    }
    end_group();

    END_FRAME();
    INSERT_CR(0, 0, -1, -1, false);  // the column in the middle of the canvas
    END_DIALOG(0, 0);
    // Has to follow the last insert, as the loop reaches just the elements that exist by then.
    if (DIALOGINOUT == 0) {
        // The lists scroll only once the choice is offered: until then nothing takes input.
        for (int32_t i = 0; i < DIALOGOBJN; i++) DIALOGOBJARRAY[i].SELECTABLE = false;
        ASSIGN_RETESC(-1, -1);
    } else if (AGAME.PLAYERLEVEL < LASTLEVEL)
        ASSIGN_RETESC(DEBRIEF_CONTINUE, DEBRIEF_MENU);
    else
        ASSIGN_RETESC(DEBRIEF_MENU, DEBRIEF_MENU);
}

// Only the choice's buttons close the screen, and they exist only once the bar is gone.
bool debriefing_closes(int32_t ID) { return DIALOGINOUT == 1 && (ID == DEBRIEF_CONTINUE || ID == DEBRIEF_MENU); }
// The 1 that marked the second phase is not the result: the menu button gives 0 although
// DIALOGINOUT is 1 when it is pressed.
int32_t debriefing_code(int32_t ID) { return ID == DEBRIEF_CONTINUE ? 1 : 0; }

}  // namespace

void DEBRIEFING() {
    // The clock counts only while the dialog is running, because before set-up started_at is still
    // that of an earlier debriefing. Testing for phase 0 makes the change happen once, and it is
    // made ahead of screen_frame so that call already sees the request to rebuild.
    if (DIALOGSTATE == D_RUNNING && DIALOGINOUT == 0 && elapsed() > PROCESSINGPHASEMS) {
        DIALOGINOUT = 1;
        DIALOGSTATE = D_REINIT;
    }
    screen_frame({setup_debriefing, build_debriefing, debriefing_closes, debriefing_code});
}
