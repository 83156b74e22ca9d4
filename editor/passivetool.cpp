// The passive tool.
#include "editor/passivetool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "editor/toolcalc.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/korcommon.h"
#include "model/kormain.h"

// Runs a dialog for browsing the passive definitions and changing the child slots of the one
// selected. PASSIVETOOL holds the selected passive and slot, and the dialog, its event handler and
// the picture all read it. Changes go straight into PASSIVEARRAY, so the picture shows them at
// once, while writing them out needs the save button. The handler checks a list value before
// storing it, because children() indexes with the stored numbers unchecked.
PASSIVETOOLTYP PASSIVETOOL;

namespace {

constexpr int32_t LISTW = 300, IMAGESIZE = 200;

// These rows live outside build() because the lists are given pointers to them; each build fills
// them again.
std::string childrows[PASSIVECHILDN];
std::vector<std::string> parentrows;

bool is_passive(int32_t P) { return in_table(P, static_cast<int64_t>(PASSIVEARRAY.size())); }
// The name list may be shorter than PASSIVEARRAY, so both bounds are tested and "-" stands in for
// a missing name.
std::string passive_name(int32_t P) {
    return is_passive(P) && P < PASSIVENAMELIST.N ? PASSIVENAMELIST.LIST[static_cast<size_t>(P)] : std::string("-");
}
CHILDLISTTYP& children() { return PASSIVEARRAY[static_cast<size_t>(PASSIVETOOL.NR)].CHILD; }
int32_t selected_child() { return children()[PASSIVETOOL.CHILDNR]; }

void line() { INSERT_CR(-1, -1, -1, -1, false); }

// Three rows: the passives, the picture and the list to choose a child from; the child slots
// and the parents; the buttons.
void build() {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(PT_PASSIVES, "Passive", PASSIVENAMELIST.LIST.data(), PASSIVENAMELIST.N, PASSIVETOOL.NR, 20, LISTW,
                nullptr);
    INSERT_SLIDEBAR(PT_PASSIVESCROLL, false, 0);
    INSERT_IMG(PT_PASSIVESCROLL, "", DRAWPASSIVEIMG, true, 0, IMAGESIZE, IMAGESIZE);
    // A negative entry is an empty slot: the choice list then has no row selected, and delete and
    // duplicate are unselectable.
    const bool filled = selected_child() >= 0;
    INSERT_LIST(PT_CHOICE, "Passive", PASSIVENAMELIST.LIST.data(), PASSIVENAMELIST.N, filled ? selected_child() : NONE,
                20, LISTW, nullptr);
    INSERT_SLIDEBAR(PT_CHOICESCROLL, false, 0);
    line();
    for (int32_t i = 0; i < PASSIVECHILDN; i++) childrows[i] = children()[i] < 0 ? "-" : passive_name(children()[i]);
    INSERT_LIST(PT_CHILDREN, "Children", childrows, PASSIVECHILDN, PASSIVETOOL.CHILDNR, PASSIVECHILDN, LISTW, nullptr);
    // A parent that is also among its own descendants is marked: breaking it makes it again.
    parentrows.clear();
    for (int32_t p : passive_parents(PASSIVETOOL.NR))
        parentrows.push_back(passive_name(p) + (passive_in_cycle(p) ? " (cycle)" : ""));
    INSERT_LIST(PT_PARENTS, "Parents", parentrows.data(), static_cast<int32_t>(parentrows.size()), NONE, 10, LISTW,
                nullptr);
    INSERT_SLIDEBAR(PT_PARENTSCROLL, false, 0);
    line();
    INSERT_BUTTON(PT_DELETE, LTR[IL_DELETE], filled);
    INSERT_BUTTON(PT_DUPLICATE, "duplicate", filled && child_first_empty(children()) >= 0);
    INSERT_BUTTON(PT_SAVE, "save", true);
    INSERT_BUTTON(PT_BACK, LTR[IL_BACK], true);
    line();
    END_DIALOG(0, 0);
    ASSIGN_RETESC(PT_BACK, PT_BACK);
}

// Cases that break have changed what is shown and cause a rebuild; those that return leave the
// dialog as built.
void act(int32_t ID, EDITORLOOPTYP& L) {
    switch (ID) {
        case PT_BACK: L.FINISH = true; return;
        case PT_PASSIVES:
            if (!is_passive(GET_DIALOG(PT_PASSIVES))) return;
            PASSIVETOOL.NR = GET_DIALOG(PT_PASSIVES);
            // The selected slot belonged to the previous passive, so the selection starts again at
            // the first one.
            PASSIVETOOL.CHILDNR = 0;
            break;
        case PT_CHILDREN:
            if (!in_table(GET_DIALOG(PT_CHILDREN), PASSIVECHILDN)) return;
            PASSIVETOOL.CHILDNR = GET_DIALOG(PT_CHILDREN);
            break;
        case PT_CHOICE:
            if (!is_passive(GET_DIALOG(PT_CHOICE))) return;
            children()[PASSIVETOOL.CHILDNR] = GET_DIALOG(PT_CHOICE);
            break;
        case PT_DELETE: child_delete(children(), PASSIVETOOL.CHILDNR); break;
        case PT_DUPLICATE: child_duplicate(children(), PASSIVETOOL.CHILDNR); break;
        // Passes on the shown passive alone. One edited earlier has to be selected again to be
        // saved.
        case PT_SAVE: WRITE_PASSIVE(PASSIVETOOL.NR); return;
        default: return;
    }
    L.REBUILD = true;
}

int32_t passive_image(int32_t P) { return is_passive(P) ? PASSIVEARRAY[static_cast<size_t>(P)].IMAGE : NONE; }

}  // namespace

void DRAWPASSIVEIMG(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    (void)INDEX;
    if (!is_passive(PASSIVETOOL.NR)) return;
    const int32_t img = passive_image(PASSIVETOOL.NR);
    double f = 1;
    if (in_table(img, SPRITEN)) {
        // The larger sprite side plus a quarter has to fit the cell width. A side of 320 gives s =
        // 400 and, with W = 200, f = 0.5; a side of 100 gives s = 125, and f stays at 1 because
        // sprites are not enlarged.
        const int32_t s = static_cast<int32_t>(std::lround(std::max(SPRITELIST[img].B, SPRITELIST[img].H) * 1.25));
        if (s > 0) f = std::min(1.0, static_cast<double>(W) / s);
    }
    // One degree per 20 counts, so a turn takes 7200 counts: a count of 1800 gives 90.
    const double a = (WATCH[1].COUNT / 20) % 360;
    // Dialog positions run downwards, drawing positions upwards. With VIEW.H = 600, Y = 100 and H
    // = 200 the centre lies at 400.
    const double cx = X + W / 2, cy = VIEW.H - (Y + H / 2);
    // The scale fits the passive itself; a child larger than its parent stays inside the cell.
    dialog_gl.CLIPSTART(X, VIEW.H - (Y + H), W, H);
    PUT_SPRITE(img, cx, cy, f, f, 0, C_WHITE, false);
    for (const ORBITTYP& o : orbit_angles(children(), a)) {
        // Each child gets its own matrix, or its rotation would carry over to the next one. Moving
        // to the centre before rotating makes the offset of H / 3 the radius of the circle.
        draw_backend.PUSHMATRIX();
        draw_backend.TRANSLATE(cx, cy, 0);
        draw_backend.ROTATE(o.ANGLE, 0, 0, 1);
        PUT_SPRITE(passive_image(children()[o.SLOT]), 0, H / 3, f, f, a,
                   o.SLOT == PASSIVETOOL.CHILDNR ? C_LLRED : C_WHITE, false);
        draw_backend.POPMATRIX();
    }
    dialog_gl.CLIPEND();
}

void DO_PASSIVETOOL() {
    // An empty table has to be turned away here, since build() reads the children of passive 0 at
    // once.
    if (PASSIVEARRAY.empty() || PASSIVENAMELIST.N == 0) return;
    CHANGE_FONT(0.3, 0.3);
    PASSIVETOOL = PASSIVETOOLTYP{};
    RUN_EDITORDIALOG(build, act, true);
    CHANGE_FONT(0.5, 0.5);
}
