// The editor's cell drawers.  Cells come in screen units with y downward; the primitives count
// y upward, so every y is passed as VIEW.H minus it.  An item that names no model, or a model
// whose sprite is not in the sprite list, draws the empty plate and reads nothing further.
#include "editor/listcells.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/mapedit.h"  // OBJECTEDIT
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "world/world.h"  // I_CIRCLE

namespace {

constexpr double CAPTIONSCALE = 0.4;
constexpr double PLATEMARGIN = 0.125;                     // of the cell's side
constexpr double HULLROOM = 1.25;                         // the full ship image leaves room for guns that stick out
constexpr int32_t EMPTYROCKETCELL = 65535;                // the rocket list's entry for an empty launcher
constexpr int32_t EDITTYP_NOPICTURE = 2;                  // weapons of this editor type have no picture
constexpr int32_t ROCKETLEFTEMPTY = -2;                   // an object's launcher left empty on purpose
constexpr int32_t SLOTKIND_GUN = 1, SLOTKIND_ROCKET = 2;  // what the full ship image's item selects
constexpr int32_t MARKBIT = 128;                          // the selection mark shows while this bit of the clock is set

bool is_sprite(int32_t NR) { return NR >= 0 && NR < std::min(SPRITEN, SPRITEMAXN); }
double larger_side(int32_t NR) { return std::max(SPRITELIST[NR].B, SPRITELIST[NR].H); }
// min(1, ROOM / S), and 1 for a sprite of no size.
double fit(double ROOM, double S) { return S > 0 ? std::min(1.0, ROOM / S) : 1.0; }
int32_t gl_y(double Y) { return ROUND_INT(VIEW.H - Y); }

template <typename T>
const T* entry(const std::vector<T>& ARRAY, int32_t I) {
    return in_table(I, static_cast<int64_t>(ARRAY.size())) ? &ARRAY[static_cast<size_t>(I)] : nullptr;
}
const std::string& name_of(const std::string (&NAM)[LANGNAMEN]) { return NAM[std::clamp(LANGUAGE, 0, LANGNAMEN - 1)]; }

void empty_plate(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t M) {
    PLATE(X + M, gl_y(Y + M), X + W - M, gl_y(Y + H - M), M, false, C_IMAGE_EMPTY, C_IMAGE_EMPTY);
}
void empty_cell(int32_t X, int32_t Y, int32_t W, int32_t H) {
    empty_plate(X, Y, W, H, ROUND_INT(std::min(W, H) * PLATEMARGIN));
}

// The name with a blank after it, cut from the end until it is narrower than the cell, outlined
// at the cell's bottom-left corner.
void caption(const std::string& NAME, int32_t X, int32_t Y, int32_t W, int32_t H) {
    CHANGE_FONT(CAPTIONSCALE, CAPTIONSCALE);
    std::string text = NAME + " ";
    while (!text.empty() && TEXT_LENGTH(text) >= W) text.pop_back();
    PUT_TEXT_OUTLINE(X, gl_y(Y + H), 1, C_CONTENT_TXT, C_OUTLINE_EDGE, text);
    RECHANGE_FONT();
}

// Sprite NR at the cell's centre point (screen units), at scale F.
void sprite_at(int32_t NR, double X, double Y, double F, double ANGLE, const COLORTYP& C) {
    PUT_SPRITE(NR, X, VIEW.H - Y, F, F, ANGLE, C, false);
}

// ---- the full ship image ----

struct SHIPIMAGE {
    const SHIPMODELTYP& M;
    const WOBJTYP& O;
    double CX, CY, F;
};

const WEAPONMODELTYP* mounted_weapon(const SHIPIMAGE& I, int32_t MOUNT) {
    const int32_t own = I.O.GUNS[static_cast<size_t>(MOUNT)];
    return entry(WEAPONARRAY, own == NONE ? I.M.GUNS[MOUNT] : own);
}
const MISSLEMODELTYP* mounted_rocket(const SHIPIMAGE& I, int32_t LAUNCHER) {
    const int32_t own = I.O.ROCKETS[static_cast<size_t>(LAUNCHER)];
    if (own == ROCKETLEFTEMPTY) return nullptr;
    return entry(ROCKETARRAY, own == NONE ? I.M.MISSLES[LAUNCHER] : own);
}
// The last sprite of an effect model, or -1.
int32_t effect_sprite(int32_t EFFECT) {
    const EFFECTMODELTYP* e = entry(EFFECTARRAY, EFFECT);
    return e != nullptr ? e->FIRSTIMAGE + e->IMAGEN - 1 : NONE;
}

// A point given in the model's frame (x ahead, y to the side), on the screen.
double mount_x(const SHIPIMAGE& I, double Y) { return I.CX - ROUND_INT(Y * I.F); }
double mount_y(const SHIPIMAGE& I, double X) { return I.CY + ROUND_INT(X * I.F); }

void draw_gun(const SHIPIMAGE& I, int32_t MOUNT, const COLORTYP& C) {
    const WEAPONMODELTYP* w = mounted_weapon(I, MOUNT);
    if (w == nullptr) return;
    const int32_t a = I.M.GUNANG[MOUNT] * 45;
    const double sn = SINUS[a], cs = COSINUS[a];
    const double gx = I.M.GUNX[MOUNT], gy = I.M.GUNY[MOUNT];
    if (is_sprite(w->FIRSTIMAGE))
        for (int32_t k = 0; k < std::clamp(w->PIPEN, 0, PIPEMAXN); k++) {
            const double h = w->PIPEHOR[k], v = w->PIPEVER[k];
            sprite_at(w->FIRSTIMAGE, mount_x(I, h * cs + gy - v * sn), mount_y(I, gx - h * sn - v * cs), I.F, a, C);
        }
    const int32_t housing = effect_sprite(w->CASEEFFECT);
    if (is_sprite(housing)) sprite_at(housing, mount_x(I, gy), mount_y(I, gx), I.F, a, C);
}

void draw_rocket(const SHIPIMAGE& I, int32_t LAUNCHER, const COLORTYP& C) {
    const MISSLEMODELTYP* r = mounted_rocket(I, LAUNCHER);
    if (r == nullptr || !is_sprite(r->FIRSTIMAGE)) return;
    sprite_at(r->FIRSTIMAGE, mount_x(I, I.M.MISY[LAUNCHER]), mount_y(I, I.M.MISX[LAUNCHER]), I.F,
              I.M.MISANG[LAUNCHER] * 45.0, C);
}

// The mounts below the hull's level (BELOW) or the others.
void draw_guns(const SHIPIMAGE& I, bool BELOW) {
    if (I.M.GUNS[0] == NONE) return;
    for (int32_t i = 0; i < GUNMOUNTMAXN; i++)
        if (I.M.GUNS[i] != NONE && (I.M.GUNLEVEL[i] < I.M.LEVEL) == BELOW) draw_gun(I, i, C_WHITE);
}

// The selected mount or launcher lit additively: its gun or rocket again in yellow, a ring at
// the mount point.
void draw_selection(const SHIPIMAGE& I, int32_t KIND, int32_t SLOT) {
    const bool gun = KIND == SLOTKIND_GUN;
    if (!gun && KIND != SLOTKIND_ROCKET) return;
    if (SLOT >= (gun ? GUNMOUNTMAXN : ROCKETMOUNTMAXN)) return;
    dialog_gl.BLEND(true);
    if (gun) {
        draw_gun(I, SLOT, C_YELLOW);
        if (is_sprite(I_CIRCLE))
            sprite_at(I_CIRCLE, mount_x(I, I.M.GUNY[SLOT]), mount_y(I, I.M.GUNX[SLOT]), I.F * 0.5,
                      I.M.GUNANG[SLOT] * 45.0, C_SLOT);
    } else {
        draw_rocket(I, SLOT, C_YELLOW);
        if (is_sprite(I_CIRCLE))
            sprite_at(I_CIRCLE, mount_x(I, I.M.MISY[SLOT]), mount_y(I, I.M.MISX[SLOT]), I.F * 0.5,
                      I.M.MISANG[SLOT] * 45.0, C_SLOT);
    }
    dialog_gl.BLEND(false);
}

}  // namespace

void DRAWSHIPLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const SHIPMODELTYP* m = entry(SHIPARRAY, INDEX);
    if (m == nullptr || !is_sprite(m->FIRSTIMAGE)) {
        empty_cell(X, Y, W, H);
    } else {
        sprite_at(m->FIRSTIMAGE, X + W / 2, Y + H / 2, fit(W, larger_side(m->FIRSTIMAGE)), 0, C_CONTENT_TXT);
    }
    if (m != nullptr) caption(name_of(m->NAM), X, Y, W, H);
}

void DRAWWEAPONLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const WEAPONMODELTYP* w = entry(WEAPONARRAY, INDEX);
    if (w == nullptr || w->EDITTYP == EDITTYP_NOPICTURE) {
        empty_cell(X, Y, W, H);
        return;
    }
    const int32_t last = w->FIRSTIMAGE + w->IMAGEN - 1;
    if (!is_sprite(last)) {
        empty_cell(X, Y, W, H);
    } else {
        const double f = fit(std::min(W, H), larger_side(last));
        const double cx = X + W / 2, cy = Y + H / 2;
        for (int32_t k = 0; k < std::clamp(w->PIPEN, 0, PIPEMAXN); k++)
            sprite_at(last, cx + w->PIPEHOR[k] * f, cy - w->PIPEVER[k] * f, f, 0, C_CONTENT_TXT);
        const int32_t housing = effect_sprite(w->CASEEFFECT);
        if (is_sprite(housing)) sprite_at(housing, cx, cy, f, 0, C_CONTENT_TXT);
    }
    caption(name_of(w->NAM), X, Y, W, H);
}

void DRAWROCKETLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const MISSLEMODELTYP* r = INDEX == EMPTYROCKETCELL ? nullptr : entry(ROCKETARRAY, INDEX);
    if (r == nullptr || !is_sprite(r->FIRSTIMAGE)) {
        empty_cell(X, Y, W, H);
    } else {
        sprite_at(r->FIRSTIMAGE, X + W / 2, Y + H / 2, fit(std::min(W, H), larger_side(r->FIRSTIMAGE)), 0,
                  C_CONTENT_TXT);
    }
    if (r != nullptr) caption(name_of(r->NAM), X, Y, W, H);
}

void DRAWLISTCELL(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    if (!is_sprite(INDEX)) {
        empty_cell(X, Y, W, H);
        return;
    }
    sprite_at(INDEX, X + W / 2, Y + H / 2, fit(W, larger_side(INDEX)), 0, C_CONTENT_TXT);
}

void DRAWFULLSHIPIMG(int32_t INDEX, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const uint32_t item = static_cast<uint32_t>(INDEX);
    const int32_t kind = static_cast<int32_t>(item >> 16 & 0xFF), slot = static_cast<int32_t>(item >> 8 & 0xFF);
    const WOBJTYP& o = OBJECTEDIT.GLOBTEMPOBJ;
    const SHIPMODELTYP* m = entry(SHIPARRAY, o.TYP);
    if (m == nullptr || !is_sprite(m->FIRSTIMAGE)) {
        empty_plate(X, Y, W, H, ROUND_INT(W * PLATEMARGIN));
        return;
    }
    const double s = ROUND_INT(larger_side(m->FIRSTIMAGE) * HULLROOM);
    const SHIPIMAGE img{*m, o, static_cast<double>(X + W / 2), static_cast<double>(Y + H / 2), fit(W, s)};
    if (m->MISSLES[0] != NONE)
        for (int32_t i = 0; i < ROCKETMOUNTMAXN; i++)
            if (m->MISSLES[i] != NONE) draw_rocket(img, i, C_WHITE);
    draw_guns(img, true);
    sprite_at(m->FIRSTIMAGE, img.CX, img.CY, img.F, 0, C_WHITE);
    draw_guns(img, false);
    if (kind != 0 && (WATCH[1].COUNT & MARKBIT) != 0) draw_selection(img, kind, slot);
}
