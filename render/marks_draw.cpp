// The markers' drawing passes: each pushes the model-view, draws what the decisions give and
// pops it.  They read the world, the mission and the play record and write none of them.
#include <algorithm>
#include <cmath>

#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "render/levels.h"
#include "render/marks.h"
#include "world/kinds.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// One correction each way is enough for an ANGLE within a turn: 90 gives 270, and 0 gives 360,
// which wraps to 0.
double view_rotation() {
    double r = 360 - VIEW.ANGLE;
    if (r < 0) r += 360;
    if (r >= 360) r -= 360;
    return r;
}

// The fallback of 1 keeps the many divisions by the zoom finite.
double zoom() { return VIEW.ZOOMDRAW > 0 ? VIEW.ZOOMDRAW : 1; }

// World coordinates enter the GL swapped: X runs up the screen.
void to_world(double X, double Y) { draw_backend.TRANSLATE(Y, X, 0); }

// Upright at a world point; PIXELS scales lengths to screen pixels.
void upright_at(double X, double Y, bool PIXELS) {
    // The order matters: the move is made in world units, then the view's rotation is undone about
    // that point, and the pixel scale comes last so that it does not shrink the move. The current
    // matrix is changed, so callers push before and pop after.
    world_transform();
    to_world(X, Y);
    draw_backend.ROTATE(-view_rotation(), 0, 0, 1);
    if (PIXELS) draw_backend.SCALE(1 / zoom(), 1 / zoom(), 1);
}

COLORTYP with_alpha(COLORTYP C, double A) {
    C.A = static_cast<float>(A);
    return C;
}

// An unknown item number gives white, and a class beyond the colour table takes the nearest colour
// in it.
COLORTYP item_colour(int32_t ITEM) {
    if (!in_table(ITEM, std::clamp(ITEMN, 0, ITEMMAXN))) return C_WHITE;
    return ICOLORS[std::clamp<int32_t>(ITEMS[ITEM].ITEMCLASS, 0, ICOLORN - 1)];
}

COLORTYP guide_colour(GUIDELOOK L) {
    switch (L) {
        case GL_INRANGE: return C_MARK_WEAPON_PILOT_TARGET_INRANGE;
        case GL_GREY: return C_GRAY8;
        case GL_TRANS: return C_TRANS;
    }
    // Reached only by a value outside the enumeration.
    return C_TRANS;
}

// Supplies TICKSOK for weapon_guides. A gun that is not alive fails too, so the ticks are not
// given to a gun that the drawing then skips.
bool gun_models_known(int32_t G) {
    if (!is_alive(G) || IOBJS[G].TYP != GUN) return false;
    return in_table(IOBJS[G].gun.GTYP, static_cast<int64_t>(WEAPONARRAY.size())) &&
           in_table(IOBJS[G].gun.MISSLETYP, static_cast<int64_t>(MISSLEARRAY.size()));
}

void draw_blip(const IOBJTYP& O, int32_t NOW) {
    // The same bit as blink_on, read from the same clock, so blips and a blinking hull readout
    // flash in step.
    if ((NOW & 128) == 0) return;
    draw_backend.PUSHMATRIX();
    upright_at(O.X, O.Y, true);
    OUTLINESECTOR(0, 0, 4.5, 3.5, 0, 360, 1, C_WHITE);
    draw_backend.POPMATRIX();
}

void draw_launcher_pulse(const IOBJTYP& O, const IOBJTYP& R, int32_t NOW) {
    // The index is valid only because shows_launcher_pulse accepted this gun; call that first.
    const double M = WEAPONARRAY[static_cast<size_t>(O.gun.GTYP)].RANGEMOD;
    const double z = zoom();
    draw_backend.PUSHMATRIX();
    world_transform();
    to_world(O.X, O.Y);
    // Lays the middle of the arcs along the line between the gun and the reference object; the
    // arcs then open evenly to both sides.
    draw_backend.ROTATE(180 - RELANGLE(0, O.X, O.Y, R.X, R.Y), 0, 0, 1);
    // Two arcs run half a cycle apart: at NOW = 100 they stand at 100 and 350 beyond the gun's
    // range.
    for (const int32_t p : {NOW % 500, (NOW + 250) % 500}) {
        const double r = p + M;
        // Falls to 0 as an arc nears M + 500 and sets both opacity and opening. With M = 500 and p
        // = 100, r is 600, F is 0.4 and the arc spans 29 degrees to each side.
        const double F = M + 500 > 0 ? 1 - r / (M + 500) : 0;
        const double a = 60 * F + 5;
        // Dividing by the zoom keeps the arc 5 pixels thick, while its radius stays in world
        // units.
        OUTLINESECTOR(0, 0, r + 2.5 / z, r - 2.5 / z, -a, a, 1 / z, with_alpha(C_GRAY8, F));
    }
    draw_backend.POPMATRIX();
}

// Far flotsam gets brackets and near flotsam its name, never both. A near one whose name is
// crowded out draws nothing at all.
void draw_flotsam(int32_t I, int32_t NOW, const FLOTSAMNAMESTYP& NAMES) {
    const IOBJTYP& O = IOBJS[I];
    const int32_t item = O.pas.ITEMINDEX[0];
    draw_backend.PUSHMATRIX();
    upright_at(O.X, O.Y, true);
    if (!flotsam_near(I)) {
        // Steps through 0 to 3, one step each 128 ms, so the brackets shrink from 40 to 34 (or
        // from 20 to 17) and jump back.
        const int32_t k = (NOW >> 7) & 3;
        if (O.pas.PERMEABLE)
            FRAMECORNERS(40 - 2 * k, 8, 2, C_ORANGE);
        else
            FRAMECORNERS(20 - k, 4, 1, item_colour(item));
    } else if (NAMES.shows(I)) {
        const std::string S = scan_text(I);
        // Before the rule's first frame the timer is still 0: the name waits untyped.
        const int32_t counter = O.pas.ITEMSCANCOUNTER == 0 ? NOW + SCANDURATION : O.pas.ITEMSCANCOUNTER;
        const int32_t len = static_cast<int32_t>(S.size());
        const int32_t n = scan_typed(len, counter, NOW);
        // Centred on the width of the full name, not of the typed part, so the text does not slide
        // while it is being typed.
        const int32_t x0 = -(TEXT_LENGTH(S) / 2);
        const std::string shown = S.substr(0, static_cast<size_t>(std::max(0, n)));
        PUT_TEXT(x0, 0, item_colour(item), shown);
        // Until the name is complete, one '\x7f' character follows the typed part.
        if (n < len) PUT_TEXT(x0 + TEXT_LENGTH(shown), 0, item_colour(item), std::string(1, '\x7f'));
    }
    draw_backend.POPMATRIX();
}

void draw_nav_rings(int32_t NOW) {
    // One degree per 25 ms, which is a full turn in 9 seconds.
    const double help = (NOW / 25) % 360;
    const double z = zoom();
    for (int32_t t = 0; t < std::min(std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN), 64); t++) {
        if (!shows_nav_ring(t)) continue;
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        draw_backend.PUSHMATRIX();
        world_transform();
        to_world(T.X, T.Y);
        draw_backend.ROTATE(help, 0, 0, 1);
        // The radius is the trigger's DIST in world units; the line itself stays one pixel thick
        // at any zoom.
        OUTLINEFENCESECTOR(0, 0, T.DIST + 0.5 / z, T.DIST - 0.5 / z, 0, 360, 1 / z, C_MARK_NAVPOINT_TOVISIT);
        draw_backend.POPMATRIX();
    }
}

// Expects the origin at the centre of the disc and a frame in pixels, which draw_hull_readout sets
// up. The second ring fades the disc out between radius 8 and 10.
void draw_readout_disc(bool WARNING, const std::string& S) {
    const COLORTYP disc = WARNING ? C_HUD_WARNING : with_alpha(C_BLACK, 0.7);
    PCIRCLE(0, 0, 8, disc, disc);
    TORUS(0, 0, 10, 8, 0, 360, C_TRANS, disc);
    const int32_t x = TRUNC_INT(-TEXT_LENGTH(S) * 0.5), y = TRUNC_INT(-FONTH * 0.5);
    if (WARNING)
        PUT_TEXT(x, y, C_BLACK, S);
    else
        PUT_TEXT_OUTLINE(x, y, 1, C_YELLOW, C_OUTLINE_EDGE, S);
}

void draw_hull_readout(const IOBJTYP& R, int32_t NOW) {
    const HULLREADOUTTYP h = hull_readout(R.OHP, R.OM, NOW);
    // At full hull the look is HL_NONE, so the damage rings below are left out together with the
    // number.
    if (h.LOOK == HL_NONE) return;
    draw_backend.PUSHMATRIX();
    world_transform();
    to_world(R.X, R.Y);
    // The offset is applied in the ship's own frame so that the readout follows its stern as it
    // turns. Both rotations are then undone to keep the text upright, and the pixel scale comes
    // last so that the offset stays in world units.
    draw_backend.ROTATE(R.ANGLE, 0, 0, 1);
    draw_backend.TRANSLATE(-HULLREADOUTOFS, -HULLREADOUTOFS, 0);
    draw_backend.ROTATE(-R.ANGLE, 0, 0, 1);
    draw_backend.ROTATE(-view_rotation(), 0, 0, 1);
    draw_backend.SCALE(1 / zoom(), 1 / zoom(), 1);
    for (int32_t j = PLAYERDMGORBITN - 1; j >= 0; j--) {
        // Each bit of PLAYERDMGORBIT switches on one ring: a value of 5 (bits 0 and 2) draws the
        // radii 17 and 11.
        if ((PLAY.PLAYERDMGORBIT & (1 << j)) == 0) continue;
        const double s = PLAYERDMGORBITSIZE[j];
        // Two bands meet at radius s, where the yellow is strongest, and fade to nothing 2 pixels
        // outward and inward.
        TORUS(0, 0, s + 2, s, 0, 360, C_TRANS, C_YELLOW);
        TORUS(0, 0, s, s - 2, 0, 360, C_YELLOW, C_TRANS);
    }
    draw_readout_disc(h.LOOK == HL_WARNING, h.TEXT);
    draw_backend.POPMATRIX();
}

// The same bound as in trigger_shown: no more than 64, as SHOWTRIGGERS has one bit for each
// trigger.
int32_t shown_trigger_n() { return std::min(std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN), 64); }

// A view position in pixels from the view centre, as the camera pass left it.
bool trigger_posinview(int32_t T) { return MISSION.TRIGGERS[T].POSINVIEW; }

void draw_link(int32_t I) {
    const TRIGGERMARKTYP m = trigger_mark(I);
    if (m.KIND != TM_REGION || m.PARTNER == NONE) return;
    const TRIGGERTYP& A = MISSION.TRIGGERS[I];
    const TRIGGERTYP& B = MISSION.TRIGGERS[m.PARTNER];
    const int32_t rb = trigger_mark(m.PARTNER).REGION;
    // A partner without a region gives no link, and a link with both end points out of view is
    // skipped, even if its middle would cross the screen.
    if (rb < 0 || (!A.POSINVIEW && !B.POSINVIEW)) return;
    const WAVERUNTYP& wa = MISSION.RUN.WAVES[m.REGION];
    const WAVERUNTYP& wb = MISSION.RUN.WAVES[rb];
    if (!wa.VISITED && !wb.VISITED) return;
    const COLORTYP ca = link_end_colour(wa.VISITED, wa.REVEALED, PLAY.MAPTEXTFADE);
    const COLORTYP cb = link_end_colour(wb.VISITED, wb.REVEALED, PLAY.MAPTEXTFADE);
    const double L = std::hypot(static_cast<double>(B.X) - A.X, static_cast<double>(B.Y) - A.Y);
    draw_backend.PUSHMATRIX();
    world_transform();
    to_world(A.X, A.Y);
    // Turns the y axis to run from A to B, so that 0 in link_segments is this trigger and L its
    // partner. The colours ca and cb must be passed in the same order.
    draw_backend.ROTATE(-RELANGLE(0, A.X, A.Y, B.X, B.Y), 0, 0, 1);
    for (const LINKSEGTYP& s : link_segments(wa.VISITED, wb.VISITED, ca, cb, L, PLAY.MAPLINEFADE))
        PATH(-LINKWIDTH, s.Y1, LINKWIDTH, s.Y2, s.C1, s.C2);
    draw_backend.POPMATRIX();
}

void draw_disc(double X, double Y, const COLORTYP& C) {
    draw_backend.PUSHMATRIX();
    upright_at(X, Y, false);
    PCIRCLESECTOR(0, 0, MAPDISCR, 0, 360, C, C);
    // A soft rim one pixel wide at any zoom, while the disc itself scales with the map.
    TORUS(0, 0, MAPDISCR + 1 / zoom(), MAPDISCR, 0, 360, C_TRANS, C);
    draw_backend.POPMATRIX();
}

void draw_note_diamond(int32_t T) {
    const TRIGGERTYP& t = MISSION.TRIGGERS[T];
    draw_backend.PUSHMATRIX();
    upright_at(t.X, t.Y, false);
    // The turn makes the square a diamond, so its tips reach about 57 world units from the centre
    // instead of 40.
    draw_backend.ROTATE(45, 0, 0, 1);
    QUAD(-NOTEDIAMOND, NOTEDIAMOND, NOTEDIAMOND, -NOTEDIAMOND, with_alpha(C_LETTERING, PLAY.MAPTEXTFADE));
    // A read note gets a smaller diamond on top. READ is kept in MISSION.WAVES, unlike VISITED and
    // REVEALED, which are in MISSION.RUN.WAVES.
    if (MISSION.WAVES[trigger_mark(T).REGION].READ)
        QUAD(-NOTEREADDIAMOND, NOTEREADDIAMOND, NOTEREADDIAMOND, -NOTEREADDIAMOND,
             with_alpha(C_OUTLINE_EDGE, PLAY.MAPTEXTFADE));
    draw_backend.POPMATRIX();
}

void draw_note_text(int32_t T) {
    const TRIGGERTYP& t = MISSION.TRIGGERS[T];
    const std::vector<std::string> lines =
        note_lines(t.TRIGGERTEXT[static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGUAGEN - 1))]);
    if (lines.empty()) return;
    draw_backend.PUSHMATRIX();
    upright_at(t.X, t.Y, true);
    // The base of the top line, chosen so that the block is centred on the trigger. Three lines of
    // height 10 start at 5, -5 and -15 and so fill 15 down to -15.
    int32_t y = (static_cast<int32_t>(lines.size()) * FONTH) / 2 - FONTH;
    for (const std::string& l : lines) {
        PUT_TEXT_OUTLINE(-ROUND_INT(TEXT_LENGTH(l) * 0.5), y, 1, with_alpha(C_LETTERING, PLAY.MAPTEXTFADE),
                         with_alpha(C_OUTLINE_EDGE, PLAY.MAPTEXTFADE), l);
        y -= FONTH;
    }
    draw_backend.POPMATRIX();
}

void draw_region_label(int32_t T) {
    std::string text;
    COLORTYP c{};
    // The text and colour are filled in only when this succeeds, so nothing may be drawn before
    // the test.
    if (!region_label(T, text, c)) return;
    const TRIGGERTYP& t = MISSION.TRIGGERS[T];
    draw_backend.PUSHMATRIX();
    upright_at(t.X, t.Y, true);
    PUT_TEXT_OUTLINE(-(TEXT_LENGTH(text) >> 1), -(FONTH >> 1), 1, c, with_alpha(C_OUTLINE_EDGE, PLAY.MAPTEXTFADE),
                     text);
    draw_backend.POPMATRIX();
}

// Needs the frame of DRAW_EDGEOBJS, with its origin at the view centre and lengths in pixels.
// CALC_EDGEOBJ returns the upward axis first, which is why ey is passed as the horizontal
// position.
void edge_ring(double RELX, double RELY, const COLORTYP& C) {
    double ex = 0, ey = 0;
    CALC_EDGEOBJ(RELX, RELY, ex, ey);
    OUTLINESECTOR(ey, ex, 7, 6, 0, 360, 1, C);
}

}  // namespace

void DRAW_BACKOBJMARKS() {
    draw_backend.PUSHMATRIX();
    GUIDESTATETYP s;
    if (focused_weapon(s)) {
        const auto& guns = PLAY.PLAYERWEAPONOBJS;
        std::array<bool, 3> ok{};
        // Tested for all three guns before the guides are built, because the choice of the gun
        // with the ticks depends on it.
        for (size_t i = 0; i < 3; i++) ok[i] = gun_models_known(guns[i]);
        const auto guides = weapon_guides(guns, s, ok);
        // Stays on for all the guides and is switched off after the loop; leaving in between would
        // stipple whatever is drawn next.
        level_gl.STIPPLE(true, STIPPLE2);
        for (int32_t i = 2; i >= 0; i--) {
            const int32_t g = guns[static_cast<size_t>(i)];
            if (!is_alive(g) || guides[static_cast<size_t>(i)].empty()) continue;
            // There is no push or pop inside the loop, so each gun starts again from the world
            // transform; the outer pair restores the caller's matrix.
            world_transform();
            to_world(IOBJS[g].X, IOBJS[g].Y);
            draw_backend.ROTATE(IOBJS[g].ANGLE, 0, 0, 1);
            for (const GUIDEBARTYP& b : guides[static_cast<size_t>(i)])
                QUAD(-b.HALFW, b.Y2, b.HALFW, b.Y1, guide_colour(b.LOOK));
        }
        level_gl.STIPPLE(false, nullptr);
    }
    draw_backend.POPMATRIX();
}

void DRAW_FRONTOBJMARKS() {
    draw_backend.PUSHMATRIX();
    // Set before flotsam_names, which measures the names, so that they are measured and drawn
    // under the same font setting.
    CHANGE_FONT(0.4, 0.4);
    const int32_t now = WATCH[1].COUNT;
    if (is_alive(VIEW.REFOBJ)) {
        const IOBJTYP& R = IOBJS[VIEW.REFOBJ];
        // Worked out once before the loop, since whether a name shows depends on the nearer ones
        // and not on the order of the object list.
        const FLOTSAMNAMESTYP names = flotsam_names();
        for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
            if (shows_blip(i)) draw_blip(IOBJS[i], now);
            if (shows_launcher_pulse(i)) draw_launcher_pulse(IOBJS[i], R, now);
            if (shows_flotsam(i)) draw_flotsam(i, now, names);
        }
        draw_nav_rings(now);
        draw_hull_readout(R, now);
    }
    // Puts the scale back to 0.5, also when there was no reference object and nothing was drawn.
    CHANGE_FONT(0.5, 0.5);
    draw_backend.POPMATRIX();
}

void DRAW_MAPOBJMARKS() {
    draw_backend.PUSHMATRIX();
    CHANGE_FONT(0.4, 0.4);
    const int32_t n = shown_trigger_n();
    // The links come first so that discs, flotsam and labels lie over their lines.
    for (int32_t t = 0; t < n; t++)
        if (trigger_shown(t)) draw_link(t);
    if (carrier_present() && IOBJS[PLAY.CARRIEROBJ].POSINVIEW)
        draw_disc(IOBJS[PLAY.CARRIEROBJ].X, IOBJS[PLAY.CARRIEROBJ].Y, C_MARK_CARRIER);
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        if (!shows_flotsam(i) || !IOBJS[i].POSINVIEW) continue;
        const IOBJTYP& O = IOBJS[i];
        const double s = O.pas.PERMEABLE ? 40 : 20;
        draw_backend.PUSHMATRIX();
        upright_at(O.X, O.Y, false);
        QUAD(-s, s, s, -s, O.pas.PERMEABLE ? C_ORANGE : item_colour(O.pas.ITEMINDEX[0]));
        draw_backend.POPMATRIX();
    }
    int32_t font = 0;
    double scale = 0.5;
    // Set only after the links and flotsam, which have no text; the labels and the note below use
    // the font and scale for the current zoom step.
    map_font(VIEW.ZOOMSET, font, scale);
    SELECT_FONT(font);
    CHANGE_FONT(scale, scale);
    // The focus the mission's rule chose this frame, if it still names a note on screen.
    const int32_t focus = PLAY.NOTEFOCUS;
    for (int32_t t = 0; t < n; t++) {
        // trigger_shown comes first because it also checks the range that the read of the trigger
        // relies on.
        if (!trigger_shown(t) || !trigger_posinview(t)) continue;
        const TRIGGERMARKTYP m = trigger_mark(t);
        if (m.KIND == TM_ORDINARY)
            draw_disc(MISSION.TRIGGERS[t].X, MISSION.TRIGGERS[t].Y, C_MARK_NAVPOINT_TOVISIT);
        else if (m.KIND == TM_REGION)
            draw_region_label(t);
        else if (m.KIND == TM_NOTE && t != focus)
            draw_note_diamond(t);
    }
    // NOTEFOCUS is tested again in full, since the trigger it names may be hidden, off screen or
    // not a note. The order of the tests keeps a number outside the table from being read.
    if (focus != NONE && trigger_shown(focus) && trigger_posinview(focus) && trigger_mark(focus).KIND == TM_NOTE)
        draw_note_text(focus);
    // Both the font and the scale are put back, as map_font may have chosen font 1.
    SELECT_FONT(0);
    CHANGE_FONT(0.5, 0.5);
    draw_backend.POPMATRIX();
}

void DRAW_EDGEOBJS() {
    draw_backend.PUSHMATRIX();
    // The pushed matrix is replaced altogether: from here on positions are pixels from the view
    // centre, with no world position, rotation or zoom. The pop at the end brings the former one
    // back.
    level_gl.LOADIDENTITY();
    draw_backend.TRANSLATE(VIEW.CX, VIEW.CY, 0);
    for (int32_t i = IOBJHEAD; in_table(i, MAXIOBJS); i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (!shows_flotsam(i) || O.POSINVIEW) continue;
        double ex = 0, ey = 0;
        CALC_EDGEOBJ(O.XVIEW, O.YVIEW, ex, ey);
        // A square of 8 pixels with the axes swapped as in edge_ring. Orange stands for more than
        // one item here, whereas on the map it stands for PERMEABLE.
        OUTERFRAME(ey - 4, ex + 4, ey + 4, ex - 4, 1, 0, 0,
                   O.pas.ITEMINDEX[1] != NONE ? C_ORANGE : item_colour(O.pas.ITEMINDEX[0]));
    }
    for (int32_t t = 0; t < shown_trigger_n(); t++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        // Only nav rings get a border mark; region and note triggers out of view have none.
        if (shows_nav_ring(t) && !T.POSINVIEW) edge_ring(T.XVIEW, T.YVIEW, C_MARK_NAVPOINT_TOVISIT);
    }
    if (carrier_present() && !IOBJS[PLAY.CARRIEROBJ].POSINVIEW)
        edge_ring(IOBJS[PLAY.CARRIEROBJ].XVIEW, IOBJS[PLAY.CARRIEROBJ].YVIEW, C_MARK_CARRIER);
    CHANGE_FONT(0.5, 0.5);
    draw_backend.POPMATRIX();
}
