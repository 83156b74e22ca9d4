// The map editor screen: the loop, its panel, the description of the element under the pointer
// and the bindings of keys and buttons.  Every change to the mission is a call of the map module.
#include "editor/mapeditor.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/editordialogs.h"
#include "editor/mapedit.h"
#include "editor/templateimport.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "game/play/window.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"

// Runs a frame loop over one MAPSTATE: events and clocks, a panel rebuild when INIT is set, the
// dialog step, map_input, the drawn frame, then the pressed panel button. Within map_input the
// view is settled first, then the element under the pointer is picked, and only then do keys and
// mouse act on it. Changes land directly in MISSION. MOUSEBUT is shared input state that is set to
// 0 to end a click. Code that changes what the panel shows sets INIT, and nested dialogs go
// through after_dialog so that the drawn panel has live texts.
MAPEDITOR_HOOKS MAPEDITORHOOKS;

// The false result means "not changed": open_properties copies an object back into MISSION only on
// true, so a hook left at its default leaves the mission as it was.
bool mapeditor_standins::no_dialog(int32_t) { return false; }
bool mapeditor_standins::no_point_dialog(int32_t, int32_t) { return false; }
bool mapeditor_standins::no_object_dialog() { return false; }
void mapeditor_standins::show_map_frame(const MAPSTATE& S) {
    CLS();
    // A map shows hundreds of sprites, most of them from one page: consecutive ones are one draw.
    SPRITE_RUN_BEGIN();
    // The panel is drawn after the map and the pointer after the panel, so each covers what came
    // before; SUPDATE comes last because it presents the finished frame.
    draw_map(S);
    SPRITE_RUN_END();
    DRAW_DIALOG();
    if (DIALOGXHOOKS.DRAW_CURSOR != nullptr) DIALOGXHOOKS.DRAW_CURSOR();
    SUPDATE();
}

// The object dialog's working state goes back to its start values too, so no object, gun mount or
// launcher selection carries over.
void reset_mapeditor() {
    MAPEDITORHOOKS = MAPEDITOR_HOOKS{};
    TRIGGERTEXTCHANGES = COURSETEXTCHANGES = false;
    OBJECTEDIT = OBJECTEDITTYP{};
}

namespace {

constexpr int32_t PANELW = 140;
constexpr int32_t DESCROWS = 9;
// Capacity of the description including its closing empty string; DESCROWS is only how many of
// these lines are visible at once.
constexpr int32_t DESCMAXN = 20;
// Pauses after one step while a button is held: 200 ms gives at most five turns a second, 100 ms
// at most ten speed steps.
constexpr int32_t TURNWAITMS = 200, SPEEDWAITMS = 100;
constexpr char DEGREE = '\xB0';  // the fonts' single-byte degree sign

std::string txt(int32_t K) { return LTR[IL_EDITMAP + K]; }
std::string num(int64_t V) { return std::to_string(V); }
std::string flag(bool B) { return B ? "+" : "-"; }
// A number outside the list gives "?" instead of an access past its end, so a mission with odd
// values can still be described.
std::string list_entry(const STRINGLIST& L, int32_t I) {
    return I >= 0 && I < L.N ? L.LIST[static_cast<size_t>(I)] : "?";
}
int32_t lang() { return std::clamp(LANGUAGE, 0, LANGUAGEN - 1); }

bool ctrl_held() { return FETCH_KEY(SDL_SCANCODE_LCTRL, false) || FETCH_KEY(SDL_SCANCODE_RCTRL, false); }
bool take(int32_t CODE) { return FETCH_KEY(CODE, true); }

// Adds nine lines, as many as the panel shows without scrolling. A type outside SHIPARRAY leaves m
// null, and the model name and target type then read "?" while the object's own values still
// appear.
void object_lines(std::vector<std::string>& D, const WOBJTYP& O) {
    const bool known = O.TYP >= 0 && static_cast<size_t>(O.TYP) < SHIPARRAY.size();
    const SHIPMODELTYP* m = known ? &SHIPARRAY[static_cast<size_t>(O.TYP)] : nullptr;
    D.push_back((m ? m->NAM[lang()] : "?") + "^");
    D.push_back(O.SHIPNAME + "^");
    D.push_back((m ? list_entry(TARGTYPNAMELIST, m->TARGTYP) : "?") + "^");
    D.push_back("x=" + num(O.X) + " y=" + num(O.Y) + "^");
    D.push_back("a=" + num(O.ANG) + " v=" + num(O.SPEED) + "^");
    D.push_back("fof=" + num(O.FOF) + " pri=" + flag(O.PRIME) + "^");
    D.push_back(">" + O.COMMANDNAME + "^");
    D.push_back(">>" + O.ESCORTNAME + "^");
    // -1 is no distance but a special setting, shown as "..." so that it isn't read as a number.
    D.push_back(O.ATTDIST == -1 ? "dst=...^" : "dst=" + num(O.ATTDIST) + "^");
}

}  // namespace

// ---- panel texts ----

std::vector<std::string> map_description(const MAPSTATE& S) {
    std::vector<std::string> d;
    // Both numbers index the mission's tables directly in the cases below, so the cursor must name
    // an element the mission still holds; ME_NONE reads neither.
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    const MISSIONTYP& m = MISSION;
    switch (S.CURSORTYP) {
        case ME_SPAWNER: {
            const MSPAWNERTYP& s = m.SPAWNER[i];
            const bool known = s.TYP >= 0 && static_cast<size_t>(s.TYP) < SPAWNARRAY.size();
            d = {txt(9) + "^", (known ? SPAWNARRAY[static_cast<size_t>(s.TYP)].NAM : "?") + "^",
                 "x=" + num(s.X) + " y=" + num(s.Y) + "^", "s=" + num(s.SIZE) + "^"};
            break;
        }
        case ME_ASTEROIDS: {
            const MASTTYP& a = m.AST[i];
            d = {txt(10) + "^", "x=" + num(a.X) + " y=" + num(a.Y) + "^",
                 "s=" + num(a.SIZE) + " d=" + num(a.DENSITY) + "^", "a=" + num(a.ANG) + " v=" + num(a.SPEED) + "^",
                 list_entry(PSTYPNAMELIST, a.MATERIAL) + "^"};
            break;
        }
        case ME_TRIGGER: {
            const TRIGGERTYP& t = m.TRIGGERS[i];
            // The start flag is the reverse of LOCKINIT: a trigger that begins locked shows
            // start=-.
            d = {txt(11) + "^",
                 t.TRIGGERNAME + "^",
                 "x=" + num(t.X) + " y=" + num(t.Y) + "^",
                 "d=" + num(t.DIST) + "^",
                 "fof=" + num(t.FOF) + " start=" + flag(!t.LOCKINIT) + " pri=" + flag(t.PRIME) + "^",
                 "n=" + num(t.COUNTN) + " mlt=" + flag(t.MULTICOUNT) + "^",
                 std::string(t.DIRECTION ? "dir=in" : "dir=out") + " spl=" + flag(t.PLAYERFLAG) + "^"};
            break;
        }
        case ME_COURSE: {
            const COURSETYP& c = m.COURSES[i];
            d = {txt(12) + "^", c.COURSENAME + "^", std::string(c.RELFLAG ? "ref=rel" : "ref=abs") + "^"};
            break;
        }
        case ME_COURSEPT: {
            const COURSETYP& c = m.COURSES[i];
            const COURSEPTTYP& p = c.PTS[j];
            // Actions 0 to 4 have consecutive lettering lines, so action 3 reads txt(17); any
            // other number shows "?".
            std::string action = p.ACTION >= 0 && p.ACTION <= 4 ? txt(14 + p.ACTION) : "?";
            // Only actions 3 and 4 refer to another point of the course. Points are shown counted
            // from 1, so ACTIONPT 2 gives " > 3: " and the text of PTS[2]. The sum is made in 64
            // bits so the largest 32-bit value can't overflow.
            if (p.ACTION == 3 || p.ACTION == 4) {
                // A target outside the course's points still shows its number, but no text is read
                // for it.
                const bool inside = p.ACTIONPT >= 0 && p.ACTIONPT < count_within(c.PTN, COURSEPTSMAXN);
                action += " > " + num(int64_t{p.ACTIONPT} + 1) + ": " +
                          (inside ? c.PTS[p.ACTIONPT].PTTEXT[static_cast<size_t>(lang())] : "");
            }
            d = {txt(13) + "^", p.PTTEXT[static_cast<size_t>(lang())] + "^", "x=" + num(p.X) + " y=" + num(p.Y) + "^",
                 "v=" + num(p.SPEED) + " a=" + num(p.ANG) + " d=" + num(p.DIST) + "^", action + "^"};
            break;
        }
        case ME_REGION: {
            const WAVETYP& w = m.WAVES[i];
            d = {txt(19) + " (" + num(w.OBJN) + "/" + num(WOBJMAXN) + ")^", w.WAVENAME + "^",
                 "x=" + num(w.X) + " y=" + num(w.Y) + "^", std::string(w.ACTIVATEINIT ? "start=+" : "start=-") + "^"};
            break;
        }
        case ME_OBJECT: object_lines(d, m.WAVES[i].OBJS[j]); break;
        case ME_PLAYER: object_lines(d, m.PLAYER); break;
        default: d = {txt(8) + "^"}; break;
    }
    // Leaves room for the closing empty string: 20 or more lines are cut to 19, and the empty one
    // makes 20, which just fills panel.DESC.
    if (static_cast<int32_t>(d.size()) >= DESCMAXN) d.resize(DESCMAXN - 1);
    d.emplace_back();
    return d;
}

std::string clipboard_text() {
    // The lettering lines of the kinds aren't consecutive, hence a case for each. An empty
    // clipboard, or a kind not listed, takes the default text.
    switch (EDITORCLIPBOARD.GLOBBUFFTYP) {
        case ME_SPAWNER: return txt(3);
        case ME_ASTEROIDS: return txt(4);
        case ME_REGION: return txt(5);
        case ME_OBJECT: return txt(6);
        case ME_TRIGGER: return txt(42);
        case ME_COURSE: return txt(43);
        case ME_COURSEPT: return txt(44);
        default: return txt(2);
    }
}

bool enter_map_name(int32_t KIND, std::string& NAME) {
    NAME.clear();
    for (;;) {
        // Cancel and a framework error both leave with false, so the caller inserts nothing. The
        // caption uses the same lettering line as the insert switch of this kind.
        if (!ENTER_NAME(txt(31 + KIND), LTR[IL_NAME], NAME) || ISERROR()) return false;
        const int32_t refusal = refused_map_name(KIND, NAME);
        if (refusal == 0) return true;
        // The second alert line depends on the refusal: IL_ALERT, a taken name, goes with the line
        // after it, and the empty-name refusal with IL_ALERT + 4.
        ALERT(LTR[refusal], LTR[refusal == IL_ALERT ? IL_ALERT + 1 : IL_ALERT + 4], "");
        if (ISERROR()) return false;
        // A taken name is wiped so that the next entry starts blank.
        if (refusal == IL_ALERT) NAME.clear();
    }
}

namespace {

// The panel's texts live as long as the dialog that points at them.
struct PANELTEXTS {
    std::string CLIP[1];
    std::string DESC[DESCMAXN];
    std::string FILTERS[5], MODES[6], SUBMODES[7];
};
// One static set of strings, because the dialog keeps pointing into it after build_panel has
// returned. Each build overwrites the strings in place.
PANELTEXTS panel;

void build_panel(const MAPSTATE& S) {
    panel.CLIP[0] = clipboard_text();
    const std::vector<std::string> d = map_description(S);
    // Fills all DESCMAXN slots, with empty strings past the end, so lines of a longer earlier
    // description don't remain.
    for (int32_t k = 0; k < DESCMAXN; k++) panel.DESC[k] = k < static_cast<int32_t>(d.size()) ? d[k] : "";
    for (int32_t k = 0; k < 5; k++) panel.FILTERS[k] = txt(20 + k);
    for (int32_t k = 0; k < 6; k++) panel.MODES[k] = txt(25 + k);
    int32_t subn = 0;
    if (S.MODUS == MM_ROTATE || S.MODUS == MM_SPEED) {
        // The row is picked by the comparison below: false (0) for turning in degrees, true (1)
        // for speed in m/s. Each row lists its steps in SUBMODUS order, so SUBMODUS 1 is labelled
        // 5 in both.
        static const char* const STEPS[2][3] = {{"45", "5", "1"}, {"25", "5", "1"}};
        for (int32_t k = 0; k < 3; k++)
            panel.SUBMODES[k] = std::string("+/- ") + STEPS[S.MODUS == MM_SPEED][k] +
                                (S.MODUS == MM_ROTATE ? std::string(1, DEGREE) : std::string(" m/s"));
        subn = 3;
    } else if (S.MODUS == MM_INSERT) {
        // The labels follow the order of TMAPINSERT, since the chosen row becomes SUBMODUS and
        // insert_here uses that as the insert kind.
        for (int32_t k = 0; k < 7; k++) panel.SUBMODES[k] = txt(31 + k);
        subn = 7;
    } else if (S.MODUS == MM_CLIPBOARD) {
        for (int32_t k = 0; k < 3; k++) panel.SUBMODES[k] = txt(38 + k);
        subn = 3;
    }
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(EM_OK, LTR[IL_OK], true);
    INSERT_BUTTON(EM_CANCEL, LTR[IL_CANCEL], true);
    INSERT_CR(0, -1, -1, -1, false);
    INSERT_BUTTON(EM_PLAYER, txt(1), true);
    INSERT_BUTTON(EM_IMPORT, txt(41), true);
    INSERT_CR(0, -1, -1, -1, false);
    INSERT_VAL(EM_CLIPBOARD, txt(7), panel.CLIP, 1, 0, PANELW, false);
    INSERT_CR(0, -1, -1, -1, false);
    INSERT_TEXT(EM_DESCRIPTION, "", panel.DESC, DESCMAXN, DESCROWS, PANELW, 0);
    INSERT_CR(0, -1, -1, -1, false);
    // Keeps the five bits that have a check box; FILTER starts at 255, so all five are checked at
    // first.
    INSERT_CHECK(EM_FILTER, "", panel.FILTERS, 5, S.FILTER & 31, 0, false, false);
    INSERT_CR(0, -1, -1, -1, false);
    INSERT_RADIO(EM_MODE, "", panel.MODES, 6, 0, S.MODUS, 0, false, false, true);
    // Move and properties leave subn at 0 and get no second switch, which also keeps the clamp
    // below from an upper limit of -1.
    if (subn > 0) {
        INSERT_CR(0, -1, -1, -1, false);
        INSERT_RADIO(EM_SUBMODE, "", panel.SUBMODES, subn, 0, std::clamp(S.SUBMODUS, 0, subn - 1), 0, false, false,
                     true);
    }
    END_DIALOG(-1, -1);
    ASSIGN_RETESC(EM_OK, EM_CANCEL);
}

// Events and clocks for MS interface milliseconds, nothing drawn: a held button repeats turns
// and speed steps at a steady rate.
void wait_interface(int32_t MS) {
    const int32_t start = WATCH[0].COUNT;
    // The difference from the start is compared, not an absolute count. A paused watch or an error
    // ends the wait early, so it doesn't rely on the count still advancing.
    while (WATCH[0].COUNT - start < MS && !ISERROR()) {
        EDITORDIALOGSHOOKS.UPDATE_EVENT();
        TIMER_UPDATE();
        if (WATCH[0].PAUSED) break;
    }
}

// The element table is the closed dialog's until the panel is built again, and this frame still
// draws it: built now, so nothing shows a dialog whose texts lived in the routine that ran it.
void after_dialog(MAPSTATE& S) {
    // INIT stays set although the panel is built right here: the main loop builds it again before
    // the next dialog step and so picks up later changes of this frame.
    S.INIT = true;
    RESETFOCUSFADING = true;
    build_panel(S);
}

void open_properties(MAPSTATE& S) {
    // The click is used up before the dialog opens, so a button still noted as held can't open it
    // again on the next frame.
    MOUSEBUT = 0;
    const int32_t i = S.CURSORNR1, j = S.CURSORNR2;
    switch (S.CURSORTYP) {
        case ME_SPAWNER: MAPEDITORHOOKS.EDIT_SPAWNERFEATURES(i); break;
        case ME_ASTEROIDS: MAPEDITORHOOKS.EDIT_ASTEROIDFEATURES(i); break;
        case ME_TRIGGER: MAPEDITORHOOKS.EDIT_TRIGGERFEATURES(i); break;
        case ME_COURSE: MAPEDITORHOOKS.EDIT_COURSEFEATURES(i); break;
        case ME_COURSEPT: MAPEDITORHOOKS.EDIT_COURSEPTFEATURES(i, j); break;
        case ME_REGION: MAPEDITORHOOKS.EDIT_REGIONFEATURES(i); break;
        case ME_OBJECT:
            // The dialog edits a copy in OBJECTEDIT. It goes back into the mission only on OK, so
            // Cancel needs no undo.
            OBJECTEDIT.GLOBTEMPOBJ = MISSION.WAVES[i].OBJS[j];
            if (MAPEDITORHOOKS.EDIT_SHIPFEATURES()) {
                MISSION.WAVES[i].OBJS[j] = OBJECTEDIT.GLOBTEMPOBJ;
                // The edited object may now belong at another drawing level, so the region's order
                // is restored. Its index can change here, and j need not name it afterwards.
                SORT_PHASEOBJS(i);
            }
            break;
        case ME_PLAYER:
            OBJECTEDIT.GLOBTEMPOBJ = MISSION.PLAYER;
            if (MAPEDITORHOOKS.EDIT_SHIPFEATURES()) MISSION.PLAYER = OBJECTEDIT.GLOBTEMPOBJ;
            break;
        default: break;
    }
    after_dialog(S);
}

void insert_here(MAPSTATE& S) {
    const int32_t kind = S.SUBMODUS;
    std::string name;
    const bool named = kind == MI_REGION || kind == MI_TRIGGER || kind == MI_COURSE;
    // Unnamed kinds are inserted at once. For the others a cancelled name entry skips the
    // insertion, but the steps below still run because a dialog was open.
    if (!named || enter_map_name(kind, name)) map_insert(S, kind, name);
    MOUSEBUT = 0;
    // Forgets the hover so that the next map_input picks afresh and can find the new element.
    S.CURSORTYP = ME_NONE;
    after_dialog(S);
}

void clipboard_click(MAPSTATE& S) {
    // Noted before the action, because a cut may take away the element that the rebuild test below
    // asks about.
    const bool under = S.CURSORTYP != ME_NONE;
    switch (S.SUBMODUS) {
        case MC_COPY: map_copy(S); break;
        case MC_CUT: map_cut(S); break;
        case MC_PASTE:
            map_paste(S);
            // Pasting needs no element under the pointer, so its rebuild depends on the clipboard
            // holding something instead.
            if (EDITORCLIPBOARD.GLOBBUFFTYP != ME_NONE) S.INIT = true;
            break;
        default: break;
    }
    if (under && S.SUBMODUS != MC_PASTE) {
        S.INIT = true;
        // After a cut the cursor's numbers may name a different element or none, so they must not
        // be used for the next description.
        if (S.SUBMODUS == MC_CUT) S.CURSORTYP = ME_NONE;
    }
    // One click does one clipboard action; without this a held button would paste again on every
    // frame.
    MOUSEBUT = 0;
}

void mouse_action(MAPSTATE& S) {
    const bool right = MOUSEBUT == 2;
    const bool under = S.CURSORTYP != ME_NONE;
    switch (S.MODUS) {
        case MM_MOVE: {
            const int32_t dx = map_units(S, MOUSERELX), dy = map_units(S, MOUSERELY);
            // A small motion can round to nothing. At ZOOM 0 the map shows 2 pixels per unit, so 1
            // pixel is 0.5 and becomes 0, while 3 pixels are 1.5 and become 2. No move and no
            // rebuild happen for 0, 0.
            if ((dx != 0 || dy != 0) && under) {
                map_move(S, dx, dy, right);
                S.INIT = true;
            }
            break;
        }
        case MM_ROTATE:
            if (!under) break;
            map_turn(S, right);
            S.INIT = true;
            // MOUSEBUT is left alone here, so a held button turns again after the wait.
            wait_interface(TURNWAITMS);
            break;
        case MM_SPEED:
            if (!under) break;
            map_speed(S, right);
            S.INIT = true;
            wait_interface(SPEEDWAITMS);
            break;
        case MM_INSERT:
            // New elements go only on empty map; a click on an existing one does nothing in this
            // mode.
            if (!under) insert_here(S);
            break;
        case MM_CLIPBOARD: clipboard_click(S); break;
        case MM_PROPERTIES:
            if (under) open_properties(S);
            break;
        default: break;
    }
}

void ctrl_keys(MAPSTATE& S) {
    if (!ctrl_held()) return;
    if (take(SDL_SCANCODE_I)) {
        IMPORT_TEMPLATES();
        after_dialog(S);
    }
    if (take(SDL_SCANCODE_UP)) map_seed(S, 1);
    if (take(SDL_SCANCODE_DOWN)) map_seed(S, -1);
    // Marks the current region, the one map_pick last made current, as the target for a later
    // transfer with T.
    if (take(SDL_SCANCODE_M)) S.MARKPHASE = S.LASTPHASE;
    // Taken before the four actions, since cutting or transferring can change what the cursor
    // refers to.
    const bool under = S.CURSORTYP != ME_NONE;
    bool acted = false;
    if (take(SDL_SCANCODE_T)) {
        map_transfer(S);
        acted = true;
    }
    if (take(SDL_SCANCODE_C)) {
        map_copy(S);
        acted = true;
    }
    if (take(SDL_SCANCODE_X)) {
        map_cut(S);
        acted = true;
    }
    if (take(SDL_SCANCODE_V)) {
        map_paste(S);
        acted = true;
    }
    if (acted && under) {
        S.INIT = true;
        // Drops the button so that mouse_action doesn't also act on the element in this frame, and
        // the next frame picks again.
        MOUSEBUT = 0;
    }
}

void nudge_keys(MAPSTATE& S) {
    struct {
        int32_t CODE, DX, DY;
    } const keys[] = {
        {SDL_SCANCODE_UP, 0, -1}, {SDL_SCANCODE_DOWN, 0, 1}, {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_RIGHT, 1, 0}};
    // Each key moves by one world unit, whatever the zoom. Holding the right button has the same
    // meaning as in a drag: a region's anchor moves without its objects.
    for (const auto& k : keys)
        if (take(k.CODE) && S.CURSORTYP != ME_NONE) {
            map_move(S, k.DX, k.DY, MOUSEBUT == 2);
            S.INIT = true;
        }
}

}  // namespace

void map_input(MAPSTATE& S, int32_t W, int32_t H, int32_t CLOCK) {
    // Leaves before any key is looked at, so zoom, scroll and shortcuts also rest while the
    // pointer is over the panel.
    if (CURSOR_OVERDIALOG()) return;
    // Zoom: the wheel, and 1 .. 7 for the steps.
    int32_t zoom = S.ZOOM;
    // A smaller ZOOM means a larger scale, so a positive wheel value zooms in.
    if (MOUSEWHEEL > 0) zoom--;
    if (MOUSEWHEEL < 0) zoom++;
    // The scancodes of 1 to 7 are consecutive, so key 4 gives step 3, the starting zoom. A key
    // overrides the wheel of the same frame.
    for (int32_t k = 0; k <= MAPZOOMMAX; k++)
        if (take(SDL_SCANCODE_1 + k)) zoom = k;
    zoom = std::clamp(zoom, 0, MAPZOOMMAX);
    if (zoom != S.ZOOM) {
        set_map_zoom(S, zoom);
        S.INIT = true;
    }
    // Scroll by 100 pixels a key, and at the screen's edges one pixel a millisecond.
    const int32_t step = map_units(S, 100);
    struct {
        int32_t CODE, DX, DY;
    } const keys[] = {{SDL_SCANCODE_W, 0, -1}, {SDL_SCANCODE_S, 0, 1}, {SDL_SCANCODE_A, -1, 0}, {SDL_SCANCODE_D, 1, 0}};
    for (const auto& k : keys)
        if (take(k.CODE)) {
            S.VX += k.DX * step;
            S.VY += k.DY * step;
            // Jumping the view ends a drag, otherwise the held element would stay selected while
            // the map moves away beneath it.
            MOUSEBUT = 0;
        }
    if (take(SDL_SCANCODE_Q)) {
        S.VX = MISSION.PLAYER.X;
        S.VY = MISSION.PLAYER.Y;
        MOUSEBUT = 0;
    }
    // The clock's milliseconds serve as pixels, which keeps the speed on screen equal at every
    // zoom: 16 ms at ZOOM 3 scroll 64 units. In a corner both axes scroll.
    const int32_t t = map_units(S, CLOCK);
    if (MOUSEX == 0) S.VX -= t;
    if (MOUSEX == W - 1) S.VX += t;
    if (MOUSEY == 0) S.VY -= t;
    if (MOUSEY == H - 1) S.VY += t;
    // Must follow zoom and scrolling, because the world point under the pointer depends on both,
    // and the pick and insertions use it.
    map_pointer(S, MOUSEX, MOUSEY, W, H);
    // Without a button the hover is released and picked again; a held button keeps its element.
    if (MOUSEBUT == 0) {
        if (S.CURSORTYP != ME_NONE) S.INIT = true;
        S.CURSORTYP = ME_NONE;
    }
    // Runs only without a current element, so during a drag the pointer may pass over others
    // without switching to them.
    if (S.CURSORTYP == ME_NONE && map_pick(S)) S.INIT = true;
    ctrl_keys(S);
    if (S.MODUS == MM_MOVE) nudge_keys(S);
    if (MOUSEBUT != 0 && !ISERROR()) mouse_action(S);
}

bool EDIT_MAP() {
    MAPSTATE s;
    RESETFOCUSFADING = true;
    // Puts every region into drawing order before the first frame; later edits sort only the
    // region they touch.
    for (int32_t r = 0; r < count_within(MISSION.WAVEN, WAVEMAXN); r++) SORT_PHASEOBJS(r);
    int32_t result = -1;
    while (result < 0 && !ISERROR()) {
        EDITORDIALOGSHOOKS.UPDATE_EVENT();
        TIMER_UPDATE();
        if (s.INIT) {
            build_panel(s);
            s.INIT = false;
        }
        const int32_t id = EDITORDIALOGSHOOKS.DO_DIALOG();
        // The map's input is handled before the panel button in id, so a mode or filter change
        // takes effect on the map from the next frame.
        map_input(s, VIEW.W, VIEW.H, WATCH[1].CLOCK);
        if (ISERROR()) break;
        MAPEDITORHOOKS.SHOW(s);
        switch (id) {
            case EM_OK: result = 1; break;
            case EM_CANCEL: result = 0; break;
            case EM_PLAYER:
                s.VX = MISSION.PLAYER.X;
                s.VY = MISSION.PLAYER.Y;
                break;
            case EM_IMPORT:
                IMPORT_TEMPLATES();
                after_dialog(s);
                break;
            case EM_FILTER:
                s.FILTER = GET_DIALOG(EM_FILTER);
                // The chosen element may just have been filtered out, so it is released and picked
                // again under the new filter.
                s.CURSORTYP = ME_NONE;
                s.INIT = true;
                break;
            case EM_MODE:
                s.MODUS = GET_DIALOG(EM_MODE);
                // The submodes mean different things in each mode and differ in number, so an old
                // value can't be carried over.
                s.SUBMODUS = 0;
                s.INIT = true;
                break;
            case EM_SUBMODE:
                s.SUBMODUS = GET_DIALOG(EM_SUBMODE);
                s.INIT = true;
                break;
            default: break;
        }
    }
    MOUSEBUT = 0;
    // An error ends the loop with result still -1, which counts as Cancel.
    return result == 1;
}
