// The explosion tool.
#include "editor/explosiontool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/tooltest.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myview.h"
#include "game/frontend/menuframe.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/world.h"

// Runs a test loop in which a chosen ship or passive is blown up and the resulting explosion's
// model is edited while its effect is watched. DO_EXPLOSIONTOOL alternates between the menu pass
// and the carrier chooser; both leave their result in EXPLOSIONTOOL, whose CARRIERCHANGED flag
// makes the next running menu frame place the carrier. EXPLOSIONTOOLEXNR names the explosion under
// test, and test_explosion_model turns it into a model number for the dialog, the edits and the
// overlay. Edits go straight into EXPLOSIONARRAY, and WRITE_EXPLOSION is called only for the save
// button.
EXPLOSIONTOOLTYP EXPLOSIONTOOL;

namespace {

constexpr int32_t CARRIERX = 20, CARRIERY = 230;
constexpr int32_t SPACEKEY = 44;  // the scancode of the space bar
constexpr int32_t LISTW = 250, CHOOSERW = 300;

// Guards each model number before it indexes a store, so that NONE or a number past the end is
// refused instead of read.
template <class T>
bool in_store(int32_t I, const std::vector<T>& A) {
    return in_table(I, static_cast<int64_t>(A.size()));
}

// Gives an empty text for an index outside the list, so a slot without a projectile shows as a
// blank row.
std::string list_entry(const STRINGLIST& L, int32_t I) {
    return in_table(I, L.N) ? L.LIST[static_cast<size_t>(I)] : std::string();
}

// The pointer leads into EXPLOSIONARRAY itself, so writing through it changes the model for every
// explosion that uses it. It is null without a test explosion; fetch it anew where it is needed
// instead of keeping it across frames.
EXPLOSIONMODELTYP* test_model() {
    const int32_t m = test_explosion_model();
    return m < 0 ? nullptr : &EXPLOSIONARRAY[static_cast<size_t>(m)];
}

// Lets the shock be handled as one more slot: SHOCKSLOT leads to SHOCKMISSLETYP, any other K
// indexes MISTYP and must be a valid slot.
int32_t slot_projectile(const EXPLOSIONMODELTYP& E, int32_t K) {
    return K == SHOCKSLOT ? E.SHOCKMISSLETYP : E.MISTYP[K];
}
void set_slot_projectile(EXPLOSIONMODELTYP& E, int32_t K, int32_t P) {
    (K == SHOCKSLOT ? E.SHOCKMISSLETYP : E.MISTYP[K]) = P;
}

// ---- the menu ----

std::string slotrows[EXPLOSIONSLOTN + 1];
std::string filtertexts[EXPLOSIONSLOTN + 1];

void line() { INSERT_CR(-1, -1, -1, -1, false); }

// N is the number of values, so the range is 0 to N - 1, and a model value beyond it is clamped
// for display only. The slider takes ID + 1; ID must therefore be even, because number_of finds
// the number element by clearing the lowest bit.
void number_slider(int32_t ID, const std::string& NAME, int32_t N, int32_t V, int32_t DIGITS, int32_t W) {
    INSERT_NUMBER(ID, NAME, nullptr, N, std::clamp(V, 0, N - 1), 0, DIGITS, 0, false);
    INSERT_SLIDEBAR(ID + 1, true, W);
}

// Rounds instead of truncating: 0.29 times 100 can come out just below 29 in floating point and
// would otherwise show as 28.
int32_t hundredths(double V) { return static_cast<int32_t>(std::lround(100.0 * V)); }

// Without a test explosion the same elements are built with zeros and blank rows. The dialog
// therefore has to be built again once an explosion exists, which the menu procedure requests with
// D_REINIT after placing the carrier.
void build() {
    const EXPLOSIONMODELTYP* e = test_model();
    const bool carrier = EXPLOSIONTOOL.CARRIERNR >= 0;
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(ET_CARRIER, "Carrier", true);
    INSERT_BUTTON(ET_START, "Start", carrier);
    INSERT_BUTTON(ET_SAVE, "save", carrier);
    INSERT_BUTTON(ET_BACK, LTR[IL_BACK], true);
    line();
    // One line per slot: the rate's whole part and hundredths, then start and stop.
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++) {
        const std::string c = std::to_string(i);
        // The rate is stored as one number but edited as two, split here and joined again by
        // misn_join in apply_explosion_edit.
        const MISNSPLITTYP r = e != nullptr ? misn_split(e->MISN[i]) : MISNSPLITTYP{};
        number_slider(ET_WHOLE0 + 2 * i, c, MISNWHOLEMAX + 1, r.WHOLE, 2, 100);
        number_slider(ET_FRACTION0 + 2 * i, c, 100, r.HUNDREDTHS, 2, 100);
        number_slider(ET_START0 + 2 * i, c, 101, e != nullptr ? hundredths(e->MISSTART[i]) : 0, 3, 101);
        number_slider(ET_STOP0 + 2 * i, c, 101, e != nullptr ? hundredths(e->MISSTOP[i]) : 0, 3, 101);
        line();
    }
    number_slider(ET_SHOCKSTART, "S", 101, e != nullptr ? hundredths(e->SHOCKMISSLESTART) : 0, 3, 101);
    line();
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++) filtertexts[i] = std::to_string(i);
    filtertexts[SHOCKSLOT] = "S";
    INSERT_CHECK(ET_FILTER, "", filtertexts, EXPLOSIONSLOTN + 1, static_cast<int32_t>(EXPLOSIONTOOLFILTER), 0, false,
                 false);
    line();
    for (int32_t i = 0; i <= SHOCKSLOT; i++)
        slotrows[i] = e != nullptr ? list_entry(MISSLENAMELIST, slot_projectile(*e, i)) : std::string();
    INSERT_LIST(ET_SLOTS, "", slotrows, EXPLOSIONSLOTN + 1, EXPLOSIONTOOL.MISNR, EXPLOSIONSLOTN + 1, LISTW, nullptr);
    // The selected slot's projectile decides both whether delete is enabled and which row of the
    // projectile list is marked; a number outside MISSLEARRAY counts as an empty slot.
    const int32_t chosen = e != nullptr ? slot_projectile(*e, EXPLOSIONTOOL.MISNR) : NONE;
    INSERT_BUTTON(ET_DELETE, LTR[IL_DELETE], in_store(chosen, MISSLEARRAY));
    INSERT_LIST(ET_PROJECTILES, "", MISSLENAMELIST.LIST.data(), MISSLENAMELIST.N,
                in_store(chosen, MISSLEARRAY) ? chosen : NONE, 10, LISTW, nullptr);
    INSERT_SLIDEBAR(ET_PROJECTILESCROLL, false, 0);
    if (e == nullptr) SET_SELECTABLE(ET_PROJECTILES, false);
    line();
    END_DIALOG(-1, -1);
    ASSIGN_RETESC(ET_BACK, ET_BACK);
    ASSIGN_KEY(SPACEKEY, ET_START);
}

// The carrier condition repeats the one that enables the start button in build, so an ET_START
// without a carrier does not end the pass when it comes from the space key.
bool closes(int32_t ID) {
    return ID == ET_CARRIER || ID == ET_BACK || (ID == ET_START && EXPLOSIONTOOL.CARRIERNR >= 0);
}
// Start only sets the flag. The pass ends, DO_EXPLOSIONTOOL begins a new one, and the carrier is
// placed there in the fresh world.
void closing(int32_t ID) {
    if (ID == ET_START) EXPLOSIONTOOL.CARRIERCHANGED = true;
}

// The number element's value for an action of its slider or of itself (ids pair up from even).
int32_t number_of(int32_t ID) { return GET_DIALOG(ID - (ID & 1)); }

// Turns an element's action into one value for apply_explosion_edit. Ids that carry no edit leave
// at the final else, so frames without an action change nothing.
void act(int32_t ID) {
    if (ID == ET_FILTER) {
        apply_explosion_edit(ET_FILTER, GET_DIALOG(ET_FILTER));
        return;
    }
    if (ID == ET_SAVE) {
        if (test_explosion_model() >= 0) WRITE_EXPLOSION(test_explosion_model());
        return;
    }
    int32_t v = 0;
    if (ID == ET_SLOTS || ID == ET_PROJECTILES)
        v = GET_DIALOG(ID);
    else if (ID >= ET_START0 && ID < ET_WHOLE0 + 2 * EXPLOSIONSLOTN)
        v = number_of(ID);
    else if (ID != ET_DELETE)
        return;
    // A rate's edit carries both of its sliders: whole x 100 + hundredths.
    const int32_t n = ID - (ID & 1);
    // The two elements of one slot's rate lie 30 ids apart. For slot 2, moving the hundredths
    // slider gives ID 95 and n = 94, with the whole part at 124; 3 and 25 are sent as 325. The
    // next line does the same from the whole part's side.
    if (ID >= ET_FRACTION0 && ID < ET_FRACTION0 + 2 * EXPLOSIONSLOTN) v = GET_DIALOG(n + 30) * 100 + GET_DIALOG(n);
    if (ID >= ET_WHOLE0 && ID < ET_WHOLE0 + 2 * EXPLOSIONSLOTN) v = GET_DIALOG(n) * 100 + GET_DIALOG(n - 30);
    // Only edits that change other elements, such as the rows or the marked projectile, ask for a
    // rebuild; a moved slider already shows its new value.
    if (apply_explosion_edit(ID, v)) DIALOGSTATE = D_REINIT;
}

// ---- the carrier chooser ----

void chooser_build() {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(EC_SHIPS, "Ships", SHIPNAMELIST.LIST.data(), SHIPNAMELIST.N,
                EXPLOSIONTOOL.CARRIERTYP == CARRIERSHIP ? EXPLOSIONTOOL.CARRIERNR : NONE, 20, CHOOSERW, nullptr);
    INSERT_SLIDEBAR(EC_SHIPSCROLL, false, 0);
    INSERT_LIST(EC_PASSIVES, "Passives", PASSIVENAMELIST.LIST.data(), PASSIVENAMELIST.N,
                EXPLOSIONTOOL.CARRIERTYP == CARRIERPASSIVE ? EXPLOSIONTOOL.CARRIERNR : NONE, 20, CHOOSERW, nullptr);
    INSERT_SLIDEBAR(EC_PASSIVESCROLL, false, 0);
    line();
    END_DIALOG(0, 0);
}

// A click ends the chooser only when its row is a model in the store, so chooser_closing can take
// the row number over unchecked.
bool chooser_closes(int32_t ID) {
    if (ID == EC_SHIPS) return in_store(GET_DIALOG(EC_SHIPS), SHIPARRAY);
    if (ID == EC_PASSIVES) return in_store(GET_DIALOG(EC_PASSIVES), PASSIVEARRAY);
    return false;
}
// CARRIERTYP and CARRIERNR belong together, since the number means a different model in each
// store; change both or neither.
void chooser_closing(int32_t ID) {
    EXPLOSIONTOOL.CARRIERTYP = ID == EC_SHIPS ? CARRIERSHIP : CARRIERPASSIVE;
    EXPLOSIONTOOL.CARRIERNR = GET_DIALOG(ID);
    EXPLOSIONTOOL.CARRIERCHANGED = true;
}
int32_t chooser_code(int32_t) { return 1; }

// ---- the overlay ----

int32_t surface_of_carrier() {
    int32_t img = NONE;
    double f = 1;
    if (EXPLOSIONTOOL.CARRIERTYP == CARRIERSHIP && in_store(EXPLOSIONTOOL.CARRIERNR, SHIPARRAY)) {
        img = SHIPARRAY[static_cast<size_t>(EXPLOSIONTOOL.CARRIERNR)].FIRSTIMAGE;
        f = SHIPARRAY[static_cast<size_t>(EXPLOSIONTOOL.CARRIERNR)].SFAKTOR;
    } else if (EXPLOSIONTOOL.CARRIERTYP == CARRIERPASSIVE && in_store(EXPLOSIONTOOL.CARRIERNR, PASSIVEARRAY)) {
        img = PASSIVEARRAY[static_cast<size_t>(EXPLOSIONTOOL.CARRIERNR)].IMAGE;
        // This is the same factor as SFAC in place_explosion_carrier; change them together, or the
        // surface shown no longer fits the passive that is placed.
        f = 1.5;
    }
    if (!in_table(img, SPRITEN)) return 0;
    return static_cast<int32_t>(std::lround(0.009 * SPRITELIST[img].PN * f * f));
}

std::string carrier_name() {
    return EXPLOSIONTOOL.CARRIERTYP == CARRIERSHIP ? list_entry(SHIPNAMELIST, EXPLOSIONTOOL.CARRIERNR)
                                                   : list_entry(PASSIVENAMELIST, EXPLOSIONTOOL.CARRIERNR);
}

void right_text(int32_t X, int32_t Y, const std::string& S) { PUT_TEXT(X - TEXT_LENGTH(S), Y, C_WHITE, S); }

// Maps the run onto half the view's width, one row per slot and the shock in the row beneath them.
// Grey bars span start to stop, white lines mark the frames given by emission_marks, and the
// expected count stands to the left of each row, even for a slot without a projectile.
void draw_timeline(const EXPLOSIONMODELTYP& E, const EXPLOSIONPARTTYP& X) {
    const int32_t full = X.EXPLOSIONFULL;
    const int32_t x0 = VIEW.W / 2 - FONTH, w = VIEW.W / 2, top = 12 * FONTH, bottom = FONTH;
    BOX(x0, top, x0 + w, bottom, C_WHITE);
    PUT_TEXT(x0, top + 1, C_WHITE, std::to_string(50 * full) + " ms  " + std::to_string(full) + " frames");
    if (full <= 0) return;  // no run to divide: the panel stays empty
    // Converts a fraction of the run into a screen column: 0 is the left edge, 1 the right edge.
    auto at = [&](double F) { return x0 + static_cast<int32_t>(std::lround(w * F)); };
    for (int32_t j = 0; j < full; j++) VLINE(top, bottom, at(static_cast<double>(j) / full), C_GRAY8);
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++) {
        const int32_t rtop = top - i * FONTH, rbottom = rtop - FONTH + 2;
        if (in_store(E.MISTYP[i], MISSLEARRAY)) {
            PBOX(at(E.MISSTART[i]), rtop - 2, at(E.MISSTOP[i]), rbottom + 2, C_GRAY10);
            for (int32_t j : emission_marks(E.MISN[i], E.MISSTART[i], E.MISSTOP[i], full))
                VLINE(rtop - 1, rbottom + 1, at(static_cast<double>(j) / full), C_WHITE);
        }
        right_text(x0, rbottom, std::to_string(expected_count(E.MISN[i], E.MISSTART[i], E.MISSTOP[i], full)) + " ");
    }
    if (in_store(E.SHOCKMISSLETYP, MISSLEARRAY)) {
        const int32_t rtop = top - EXPLOSIONSLOTN * FONTH, x = at(E.SHOCKMISSLESTART);
        PBOX(x, rtop - 2, x + 2, rtop - FONTH + 4, C_GRAY10);
    }
    // EXPLOSIONPHASE is read as the frames still to run: with full = 40 and a phase of 30 the
    // yellow line stands at 0.25, and at phase 0 it reaches the right edge.
    const int32_t now = at(1.0 - static_cast<double>(X.EXPLOSIONPHASE) / full);
    VLINE(top, bottom, now, C_YELLOW);
}

}  // namespace

// ---- the test explosion ----

void start_explosion_menu() {
    EXPLOSIONTOOLEXNR = NONE;
    EXPLOSIONTOOL.PEAKS = EXPLOSIONPEAKTYP{};
    tool_apply_zoom();
}

// The slot number alone proves nothing, so the object's type and its model number are checked too
// before either is used.
int32_t test_explosion_model() {
    if (!in_table(EXPLOSIONTOOLEXNR, MAXIOBJS) || IOBJS[EXPLOSIONTOOLEXNR].TYP != TEXPLOSION) return NONE;
    const int32_t m = IOBJS[EXPLOSIONTOOLEXNR].expl.EXPLOSIONTYP;
    return in_store(m, EXPLOSIONARRAY) ? m : NONE;
}

// Walks the object list because a purged object's slot can still hold its old type; only a slot
// that is linked and holds an explosion keeps its number.
void check_test_explosion() {
    if (EXPLOSIONTOOLEXNR == NONE) return;
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
        if (o == EXPLOSIONTOOLEXNR) {
            if (IOBJS[o].TYP == TEXPLOSION) return;
            break;
        }
    EXPLOSIONTOOLEXNR = NONE;
}

// Sets off the explosion directly on the new object, then searches the list from its head and
// keeps the first explosion not marked KILL. When none is found, EXPLOSIONTOOLEXNR stays NONE and
// the dialog shows no model.
void place_explosion_carrier() {
    if (EXPLOSIONTOOL.CARRIERTYP == CARRIERSHIP && in_store(EXPLOSIONTOOL.CARRIERNR, SHIPARRAY)) {
        const int32_t s = GET_SHIP({.SHIPTYP = EXPLOSIONTOOL.CARRIERNR, .X = CARRIERX, .Y = CARRIERY});
        if (is_ship(s)) {
            IOBJS[s].OHP = 0;
            GET_EXPLOSION(s, SHIPARRAY[static_cast<size_t>(EXPLOSIONTOOL.CARRIERNR)].EXPLOSION, NONE, false);
        }
    } else if (EXPLOSIONTOOL.CARRIERTYP == CARRIERPASSIVE && in_store(EXPLOSIONTOOL.CARRIERNR, PASSIVEARRAY)) {
        const int32_t p = GET_ASTEROID({.TYPUS = EXPLOSIONTOOL.CARRIERNR, .X = CARRIERX, .Y = CARRIERY, .SFAC = 1.5});
        const int32_t x = PASSIVEARRAY[static_cast<size_t>(EXPLOSIONTOOL.CARRIERNR)].EXPLOSION;
        if (p >= 0 && x >= 0) GET_EXPLOSION(p, x, NONE, false);
    }
    EXPLOSIONTOOLEXNR = NONE;
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED)
        if (IOBJS[o].TYP == TEXPLOSION && (IOBJS[o].STATE & KILL) == 0) {
            EXPLOSIONTOOLEXNR = o;
            break;
        }
}

// Projectiles are matched by their model, not by the slot that released them. If slots 2 and 5 use
// the same projectile and 12 are alive, both counts are 12. C is cleared first, so it is valid
// even without a test explosion.
void count_test_projectiles(int32_t (&C)[EXPLOSIONSLOTN + 1]) {
    std::fill(std::begin(C), std::end(C), 0);
    const EXPLOSIONMODELTYP* e = test_model();
    if (e == nullptr) return;
    const MISSLEMODELTYP* model[EXPLOSIONSLOTN + 1];
    for (int32_t i = 0; i <= SHOCKSLOT; i++) {
        const int32_t t = slot_projectile(*e, i);
        model[i] = in_store(t, MISSLEARRAY) ? &MISSLEARRAY[static_cast<size_t>(t)] : nullptr;
    }
    for (int32_t o = IOBJHEAD; in_table(o, MAXIOBJS); o = IOBJS[o].PRED) {
        if (IOBJS[o].TYP != MISSLE || (IOBJS[o].STATE & KILL) != 0) continue;
        for (int32_t i = 0; i <= SHOCKSLOT; i++)
            if (model[i] != nullptr && IOBJS[o].mis.PMISSLETYP == model[i]) C[i]++;
    }
}

// The filter and the slot selection come before the model check because they touch only the tool's
// own state; everything after it needs a live test explosion and is ignored without one.
bool apply_explosion_edit(int32_t ID, int32_t V) {
    if (ID == ET_FILTER) {
        EXPLOSIONTOOLFILTER = static_cast<uint32_t>(V) & EXPLOSIONTOOLFILTERALL;
        return false;
    }
    if (ID == ET_SLOTS) {
        if (!in_table(V, EXPLOSIONSLOTN + 1)) return false;
        EXPLOSIONTOOL.MISNR = V;
        return true;
    }
    EXPLOSIONMODELTYP* e = test_model();
    if (e == nullptr) return false;
    const int32_t k = EXPLOSIONTOOL.MISNR;
    if (ID == ET_DELETE) {
        set_slot_projectile(*e, k, NONE);
        return true;
    }
    if (ID == ET_PROJECTILES) {
        if (!in_store(V, MISSLEARRAY)) return false;
        set_slot_projectile(*e, k, V);
        return true;
    }
    const double f = V / 100.0;
    if (ID == ET_SHOCKSTART + 1 || ID == ET_SHOCKSTART) e->SHOCKMISSLESTART = f;
    // Halving the distance from the base gives the same slot for the number and its slider: ids 14
    // and 15 both give slot 2.
    if (ID >= ET_START0 && ID < ET_START0 + 2 * EXPLOSIONSLOTN) e->MISSTART[(ID - ET_START0) / 2] = f;
    if (ID >= ET_STOP0 && ID < ET_STOP0 + 2 * EXPLOSIONSLOTN) e->MISSTOP[(ID - ET_STOP0) / 2] = f;
    // A rate arrives as whole x 100 + hundredths, from either of its two sliders.
    const bool fraction = ID >= ET_FRACTION0 && ID < ET_FRACTION0 + 2 * EXPLOSIONSLOTN;
    const bool whole = ID >= ET_WHOLE0 && ID < ET_WHOLE0 + 2 * EXPLOSIONSLOTN;
    // Undoes the packing: 325 becomes whole part 3 and hundredths 25.
    if (fraction || whole) e->MISN[(ID - (fraction ? ET_FRACTION0 : ET_WHOLE0)) / 2] = misn_join(V / 100, V % 100);
    return false;
}

void DRAW_EXPLOSIONINFO() {
    int32_t y = VIEW.H - FONTH;
    for (int32_t k = 0; k < CLOCKLISTN; k++, y -= FONTH) {
        // Reads the ring backwards from the entry before CLOCKLISTNR. The remainder of a negative
        // number is negative in C++, hence the added CLOCKLISTN: with CLOCKLISTNR 0 and k 0, -1
        // becomes the last entry.
        const int32_t i = ((PLAY.CLOCKLISTNR - 1 - k) % CLOCKLISTN + CLOCKLISTN) % CLOCKLISTN;
        right_text(VIEW.W, y, std::to_string(PLAY.CLOCKLIST[i]));
    }
    const EXPLOSIONMODELTYP* e = test_model();
    if (e == nullptr) return;
    const int32_t m = test_explosion_model();
    PUT_TEXT(VIEW.W / 2, VIEW.H - FONTH, C_WHITE,
             list_entry(EXPLOSIONNAMELIST, m) + "  Ref-Surface: " + std::to_string(e->REFAREA));
    PUT_TEXT(VIEW.W / 2, VIEW.H - 2 * FONTH, C_WHITE,
             carrier_name() + "  Surface: " + std::to_string(surface_of_carrier()));
    int32_t c[EXPLOSIONSLOTN + 1];
    count_test_projectiles(c);
    // The peaks advance only here, so they cover just the frames in which this overlay is drawn
    // with a test explosion present.
    const int32_t total = update_peaks(EXPLOSIONTOOL.PEAKS, c);
    const int32_t x = VIEW.W / 2 - 75;
    // Starts one line below the timeline's top at 12 font heights, so that each count stands level
    // with its slot's row.
    y = 11 * FONTH;
    for (int32_t i = 0; i < EXPLOSIONSLOTN; i++, y -= FONTH)
        PUT_TEXT(x, y, C_WHITE,
                 std::to_string(i) + ": " + std::to_string(c[i]) + " (" + std::to_string(EXPLOSIONTOOL.PEAKS.SLOT[i]) +
                     ") ");
    PUT_TEXT(x, y, C_WHITE,
             "S: " + std::to_string(c[SHOCKSLOT]) + " (" + std::to_string(EXPLOSIONTOOL.PEAKS.SHOCK) + ") ");
    y -= FONTH;
    PUT_TEXT(x, y, C_WHITE, "+: " + std::to_string(total) + " (" + std::to_string(EXPLOSIONTOOL.PEAKS.TOTAL) + ")");
    draw_timeline(*e, as_explosion(EXPLOSIONTOOLEXNR));
}

void DO_EXPLOSIONTOOL_MENU() {
    CHANGE_FONT(0.3, 0.3);
    if (DIALOGSTATE == D_RUNNING) {
        // Placing waits for a running frame because start_explosion_menu, at the start of the
        // pass, clears EXPLOSIONTOOLEXNR and would lose an explosion placed earlier.
        if (EXPLOSIONTOOL.CARRIERCHANGED) {
            EXPLOSIONTOOL.CARRIERCHANGED = false;
            place_explosion_carrier();
            DIALOGSTATE = D_REINIT;
        }
        // Must come before the overlay and the dialog, which both look up the model through
        // EXPLOSIONTOOLEXNR.
        check_test_explosion();
        tool_wheel_zoom();
    }
    // The first frame of a pass has not forgotten the last pass's explosion yet: nothing to show.
    if (DIALOGSTATE != D_INIT && DIALOGSTATE != D_FINISH) DRAW_EXPLOSIONINFO();
    const int32_t id = screen_frame({start_explosion_menu, build, closes, nullptr, closing});
    if (DIALOGSTATE == D_RUNNING) act(id);
    CHANGE_FONT(0.5, 0.5);
}

void SELECT_EXPLOSIONCARRIER() {
    CHANGE_FONT(0.3, 0.3);
    screen_frame({nullptr, chooser_build, chooser_closes, chooser_code, chooser_closing});
    CHANGE_FONT(0.5, 0.5);
}

// Start and the carrier button both end a menu pass; the loop then opens a new one, after the
// chooser in the carrier's case. Only the back button or an error leaves the tool, and the inner
// block ends the guard's lifetime on either way out.
void DO_EXPLOSIONTOOL() {
    EXPLOSIONTOOL = EXPLOSIONTOOLTYP{};
    TOOLZOOMSET = 3;
    EXPLOSIONTOOLFILTER = EXPLOSIONTOOLFILTERALL;
    {
        const TOOLACTIVEGUARD active;
        // Each mission starts with a world of its own: the kept explosion's number means nothing
        // there, and the world must not keep whatever took that slot.
        for (;;) {
            DIALOGINOUT = NONE;
            EXPLOSIONTOOLEXNR = NONE;
            run_screen(DO_EXPLOSIONTOOL_MENU, BG_TOOLTEST);
            EXPLOSIONTOOLEXNR = NONE;
            if (ISERROR() || DIALOGINOUT == ET_BACK) break;
            if (DIALOGINOUT == ET_CARRIER) run_screen(SELECT_EXPLOSIONCARRIER, BG_SCREEN);
            if (ISERROR()) break;
        }
    }
    EXPLOSIONTOOLEXNR = NONE;
}
