// The markers' decisions and geometry: what each mark shows, read from the world and the
// mission, without drawing.
#include "render/marks.h"

#include <algorithm>
#include <cmath>

#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "world/kinds.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Tests bit 7 of the count, so it is false for 128 ms and then true for 128 ms: 100 gives false,
// 200 true, 300 (256 + 44) false again.
bool blink_on(int32_t NOW) { return (NOW & 128) != 0; }

// Null when the reference object is not alive, so a caller must test the result before reading
// through it.
const IOBJTYP* reference() { return is_alive(VIEW.REFOBJ) ? &IOBJS[VIEW.REFOBJ] : nullptr; }

int32_t reference_control(const IOBJTYP& R) { return R.TYP == SHIP ? R.ship.CONTROLVAL : 0; }

// Only an ASTEROID has its item slots read here; other types give NONE, which scan_text then turns
// away with its range check.
int32_t first_item(const IOBJTYP& O) { return O.TYP == ASTEROID ? O.pas.ITEMINDEX[0] : NONE; }

}  // namespace

// The cases are tried in a fixed order: a running reload hides the empty magazine, and an empty
// magazine hides the ticks. MAGSHOWN is both read and written, so the result depends on which guns
// were handled before.
std::vector<GUIDEBARTYP> guide_shape(const GUIDESTATETYP& S, bool TICKSOK, bool& MAGSHOWN) {
    std::vector<GUIDEBARTYP> bars;
    if (S.RELOADCOUNTER > S.NOW) {
        // Without a reload time the dashes stand at their full length.
        double F = S.RELOADTIME > 0 ? static_cast<double>(S.RELOADCOUNTER - S.NOW) / S.RELOADTIME : 0;
        F = std::clamp(F, 0.0, 1.0);
        // Half the length of a dash, growing from 1 to 49 as the reload runs out. The centres lie
        // 100 apart from 50 on, so a gap of 2 stays even at the end. Halfway through (F = 0.5) h
        // is 25 and the first dash covers 25 to 75.
        const double h = 1 + 48 * (1 - F);
        for (double c = GUIDESTEP; c <= GUIDELEN; c += 2 * GUIDESTEP)
            bars.push_back({GUIDEWIDTH, c - h, c + h, GL_INRANGE});
    } else if (S.MAGAZINE == 0) {
        bars.push_back({GUIDEWIDTH, 0, GUIDELEN, blink_on(S.NOW) ? GL_TRANS : GL_GREY});
    } else if (S.MAGAZINESIZE > 1 && !MAGSHOWN && TICKSOK) {
        // The plain bar is interrupted where the ticks stand. With 10 rounds end is 120 + 160 =
        // 280, giving bars from 0 to 112 and from 280 to 2000; from 118 rounds on end passes 2000
        // and the second bar is dropped.
        const double end = AMMOOFS + AMMOSTEP * S.MAGAZINESIZE;
        bars.push_back({GUIDEWIDTH, 0, AMMOOFS - AMMOSIZE, GL_INRANGE});
        if (end < GUIDELEN) bars.push_back({GUIDEWIDTH, end, GUIDELEN, GL_INRANGE});
        // More ticks than fit the guide would only overdraw it.
        const int32_t n = std::min(S.MAGAZINESIZE, static_cast<int32_t>((GUIDELEN - AMMOOFS) / AMMOSTEP));
        for (int32_t j = 0; j < n; j++)
            bars.push_back({AMMOWIDTH, AMMOOFS + AMMOSTEP * j, AMMOOFS + AMMOSIZE + AMMOSTEP * j,
                            j < S.MAGAZINE ? GL_INRANGE : GL_GREY});
        // The guns handled after this one now fall through to the plain full bar, so the ticks
        // appear once per weapon.
        MAGSHOWN = true;
    } else {
        bars.push_back({GUIDEWIDTH, 0, GUIDELEN, GL_INRANGE});
    }
    return bars;
}

std::array<std::vector<GUIDEBARTYP>, 3> weapon_guides(const std::array<int32_t, 3>& GUNS, const GUIDESTATETYP& S,
                                                      const std::array<bool, 3>& TICKSOK) {
    std::array<std::vector<GUIDEBARTYP>, 3> r;
    if (GUNS[0] == NONE) return r;
    bool shown = false;
    // Counting down matters: the highest-numbered gun with TICKSOK takes the ticks, and
    // DRAW_BACKOBJMARKS draws in the same order.
    for (int32_t i = 2; i >= 0; i--)
        if (GUNS[static_cast<size_t>(i)] != NONE)
            r[static_cast<size_t>(i)] = guide_shape(S, TICKSOK[static_cast<size_t>(i)], shown);
    return r;
}

// S is written only on success; on false the caller's values are left untouched.
bool focused_weapon(GUIDESTATETYP& S) {
    if (PLAY.PLAYERWEAPONOBJS[0] == NONE || !in_table(INVENTORYRUN.INVENTORYFOCUS, INVENTORYMAXN)) return false;
    const INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(INVENTORYRUN.INVENTORYFOCUS)];
    // ITEMN is clamped to the size of the table before it serves as the bound, so a wrong count
    // cannot let ITEMS be read past its end.
    if (!in_table(slot.ITEM, std::clamp(ITEMN, 0, ITEMMAXN))) return false;
    const ITEMTYP& item = ITEMS[slot.ITEM];
    if (item.ITEMCLASS != IWEAPON) return false;
    S = {WATCH[1].COUNT, slot.RELOADCOUNTER, item.RELOADTIME, slot.MAGAZINE, item.MAGAZINESIZE};
    return true;
}

HULLREADOUTTYP hull_readout(double OHP, double OM, int32_t NOW) {
    HULLREADOUTTYP r;
    // Without a positive OM the share counts as 0, which ends in the blinking look below 10.
    const double P = OM > 0 ? 100 * OHP / OM : 0;
    r.TEXT = std::to_string(ROUND_INT(P));
    // Three characters mean 100 or more (or -10 and less): the readout is then left out, with LOOK
    // still HL_NONE. The test is on the rounded text, so 99.6 is hidden like 100.
    if (r.TEXT.size() > 2) {
        r.TEXT.clear();
        return r;
    }
    // The look follows the unrounded share: 49.6 prints as "50" but already has the warning look.
    if (P >= 50)
        r.LOOK = HL_NORMAL;
    else if (P >= 10)
        r.LOOK = HL_WARNING;
    else
        r.LOOK = blink_on(NOW) ? HL_WARNING : HL_NORMAL;
    return r;
}

// A blip needs the scanner and a reference object whose control value is 0. The candidate must be
// a ship sharing no FRIENDORFOE bit with the reference, not created by it and not INVISIBEL. A
// failed test of any one condition hides it.
bool shows_blip(int32_t I) {
    const IOBJTYP* R = reference();
    if (!R || !is_alive(I) || I == VIEW.REFOBJ) return false;
    const IOBJTYP& O = IOBJS[I];
    return O.TYP == SHIP && (PLAY.ACTIVEDEVICES & DEVICE_SCANNER) != 0 && reference_control(*R) == 0 &&
           (O.STATE & INVISIBEL) == 0 && O.TARGTYP != TARGSTATION && (O.FRIENDORFOE & R->FRIENDORFOE) == 0 &&
           O.CREATEDBY != VIEW.REFOBJ && O.FADEFAK == 1 && O.COVERCOUNTER != -1;
}

bool shows_launcher_pulse(int32_t I) {
    const IOBJTYP* R = reference();
    if (!R || !is_alive(I)) return false;
    const IOBJTYP& O = IOBJS[I];
    if (O.TYP != GUN || (PLAY.ACTIVEDEVICES & DEVICE_WARNER) == 0 || reference_control(*R) != 0) return false;
    // Both model numbers are checked before they index the model tables. draw_launcher_pulse reads
    // WEAPONARRAY without a check of its own and relies on this one.
    if (!in_table(O.gun.GTYP, static_cast<int64_t>(WEAPONARRAY.size())) ||
        !in_table(O.gun.MISSLETYP, static_cast<int64_t>(MISSLEARRAY.size())))
        return false;
    const WEAPONMODELTYP& w = WEAPONARRAY[static_cast<size_t>(O.gun.GTYP)];
    const MISSLEMODELTYP& m = MISSLEARRAY[static_cast<size_t>(O.gun.MISSLETYP)];
    if (m.CREATEOBJ == NONE || !m.CREATEFLAG || w.FIRESPEC == GCTRLNEVER || O.gun.GUNSALVO != 0) return false;
    if (!in_table(O.PARENT, MAXIOBJS)) return false;
    const IOBJTYP& P = IOBJS[O.PARENT];
    if ((P.FRIENDORFOE & 1) != 0 || P.TARGTYP != TARGSTATION) return false;
    const double dx = O.X - R->X, dy = O.Y - R->Y;
    // This is a difference of squares, not the square of the distance beyond the range. With
    // RANGEMOD 2000 the limit is 4000000 + 2250000 = 6250000, so the warning starts at a distance
    // of 2500, not 3500.
    const double d = std::max(0.0, dx * dx + dy * dy - w.RANGEMOD * w.RANGEMOD);
    return d < LAUNCHERWARNDIST2;
}

bool shows_flotsam(int32_t I) {
    if (!is_alive(I)) return false;
    const IOBJTYP& O = IOBJS[I];
    return O.TYP == ASTEROID && O.pas.ITEMINDEX[0] != NONE && O.SIGHTED;
}

bool flotsam_near(int32_t I) {
    const IOBJTYP* R = reference();
    if (!R || !is_alive(I)) return false;
    const IOBJTYP& O = IOBJS[I];
    // The distance is taken to the centre of the flotsam: an EDGEDIST of 30 gives a radius of 130.
    const double dx = O.X - R->X, dy = O.Y - R->Y, r = 100 + R->EDGEDIST;
    return dx * dx + dy * dy < r * r;
}

std::string scan_text(int32_t I) {
    if (!is_alive(I)) return {};
    const IOBJTYP& O = IOBJS[I];
    const int32_t it = first_item(O);
    if (!in_table(it, std::clamp(ITEMN, 0, ITEMMAXN))) return {};
    std::string s = ITEMS[it].NAME[std::clamp(LANGUAGE, 0, LANGUAGEN - 1)];
    // The slots may be read here because first_item gave a valid item, which it does only for an
    // ASTEROID.
    if (O.pas.ITEMINDEX[1] != NONE) s += " [...]";
    return s;
}

namespace {

// Reads the reference object without a null test; flotsam_names returns early when there is none.
double distance2_to_reference(const IOBJTYP& O) {
    const IOBJTYP* R = reference();
    const double dx = O.X - R->X, dy = O.Y - R->Y;
    return dx * dx + dy * dy;
}

// The box a near flotsam's name takes on the screen (y up): centred on the object, from its
// middle upward by a line, as the upright pixel frame draws it.
struct NAMEBOX {
    double X1, Y1, X2, Y2;
};
// The view axes are swapped and reversed against the screen: YVIEW runs left and XVIEW runs down.
// The integer w / 2 matches the halving in draw_flotsam, so the box lies where the text is put.
NAMEBOX name_box(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    const double x = VIEW.CX - O.YVIEW * VIEW.ZOOMDRAW, y = VIEW.CY - O.XVIEW * VIEW.ZOOMDRAW;
    const int32_t w = TEXT_LENGTH(scan_text(I));
    return {x - (w / 2), y, x - (w / 2) + w, y + FONTH};
}

// The comparisons are strict, so boxes that merely touch do not cross and both names stay.
bool boxes_cross(const NAMEBOX& A, const NAMEBOX& B) {
    return A.X1 < B.X2 && B.X1 < A.X2 && A.Y1 < B.Y2 && B.Y1 < A.Y2;
}

}  // namespace

FLOTSAMNAMESTYP flotsam_names() {
    FLOTSAMNAMESTYP t;
    if (!reference()) return t;
    double d[FLOTSAMNAMEMAXN];
    for (int32_t j = IOBJHEAD; in_table(j, MAXIOBJS); j = IOBJS[j].PRED) {
        if (!shows_flotsam(j) || !flotsam_near(j)) continue;
        const double dj = distance2_to_reference(IOBJS[j]);
        // Nearest first, the lower number first at the same distance; beyond the table's end
        // the farthest fall out.
        int32_t at = t.N;
        while (at > 0 && (dj < d[at - 1] || (dj == d[at - 1] && j < t.OBJ[at - 1]))) at--;
        // Only a full table whose entries all come before this one leads here, so the newcomer is
        // the farthest and is dropped.
        if (at >= FLOTSAMNAMEMAXN) continue;
        // In a full table last is 63, so the shift overwrites the farthest entry and N stays 64;
        // otherwise the shift opens a new place at the end.
        const int32_t last = std::min(t.N, FLOTSAMNAMEMAXN - 1);
        for (int32_t k = last; k > at; k--) t.OBJ[k] = t.OBJ[k - 1], d[k] = d[k - 1];
        t.OBJ[at] = j, d[at] = dj;
        t.N = last + 1;
    }
    NAMEBOX shown[FLOTSAMNAMEMAXN];
    int32_t n = 0;
    for (int32_t k = 0; k < t.N; k++) {
        const NAMEBOX b = name_box(t.OBJ[k]);
        // Only names already shown can block. If B crosses A, and C crosses B but not A, then B is
        // left out and A and C are both shown.
        t.SHOWN[k] = std::none_of(shown, shown + n, [&](const NAMEBOX& S) { return boxes_cross(S, b); });
        if (t.SHOWN[k]) shown[n++] = b;
    }
    return t;
}

// An object missing from the table also gives false, so its name is not drawn.
bool FLOTSAMNAMESTYP::shows(int32_t I) const {
    for (int32_t k = 0; k < N; k++)
        if (OBJ[k] == I) return SHOWN[k];
    return false;
}

// SCANCOUNTER is the time at which typing ends. For 10 characters ending at 1000, NOW = 750 gives
// F = 0.5 and 5 characters; 500 ms or more before the end gives 0, and from the end on all 10.
int32_t scan_typed(int32_t LEN, int32_t SCANCOUNTER, int32_t NOW) {
    const double F = NOW >= SCANCOUNTER ? 0 : std::min(1.0, static_cast<double>(SCANCOUNTER - NOW) / SCANDURATION);
    return LEN - TRUNC_INT(LEN * F);
}

bool trigger_shown(int32_t T) {
    // The limit of 64 keeps the shift below inside the 64 bits of SHOWTRIGGERS, and the whole test
    // keeps T inside the trigger tables.
    if (T < 0 || T >= std::min(std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN), 64)) return false;
    if ((PLAY.SHOWTRIGGERS & (uint64_t{1} << T)) == 0) return false;
    const TRIGGERTYP& t = MISSION.TRIGGERS[T];
    if (MISSION.RUN.TRIGGERS[T].LOCK || !t.PLAYERFLAG || !t.DIRECTION) return false;
    const int32_t s = MISSION.SWITCHTRIGGERINDEX + T;
    // A switch number outside the table counts as not fired, so it does not hide the trigger.
    return !(in_table(s, SWITCHMAXN) && MISSION.RUN.SWITCHES[s].SWITCHVAL);
}

bool shows_nav_ring(int32_t T) { return trigger_shown(T) && trigger_mark(T).KIND == TM_ORDINARY; }

// FONT and SCALE belong together: from step 5 on the font changes and the scale drops back from
// 0.5 to 0.4. Values outside 0 to 5 take the largest setting.
void map_font(int32_t ZOOMSET, int32_t& FONT, double& SCALE) {
    FONT = 0;
    switch (ZOOMSET) {
        case 0:
        case 1: SCALE = 0.2; break;
        case 2: SCALE = 0.3; break;
        case 3: SCALE = 0.4; break;
        case 4: SCALE = 0.5; break;
        case 5:
            FONT = 1;
            SCALE = 0.4;
            break;
        default: FONT = 1; SCALE = 0.5;
    }
}

COLORTYP link_end_colour(bool VISITED, bool REVEALED, double TEXTFADE) {
    if (!VISITED && !REVEALED) return C_TRANS;
    COLORTYP c = REVEALED ? C_GRAY6 : C_GRAY4;
    c.A = static_cast<float>(0.5 * TEXTFADE);
    return c;
}

// F is the share of the link already grown. With both sides visited it grows from the middle
// outward: L = 200 and F = 0.5 give 100 to 50 and 100 to 150. With one side visited it grows from
// that end and fades to transparent, so Y1 can be larger than Y2.
std::vector<LINKSEGTYP> link_segments(bool VA, bool VB, const COLORTYP& CA, const COLORTYP& CB, double L, double F) {
    std::vector<LINKSEGTYP> r;
    if (VA && VB) {
        const COLORTYP mid{(CA.R + CB.R) / 2, (CA.G + CB.G) / 2, (CA.B + CB.B) / 2, (CA.A + CB.A) / 2};
        r.push_back({L / 2, L / 2 - F * L / 2, mid, CA});
        r.push_back({L / 2, L / 2 + F * L / 2, mid, CB});
    } else if (VA) {
        r.push_back({0, F * L, CA, C_TRANS});
    } else if (VB) {
        r.push_back({L, L - F * L, CB, C_TRANS});
    }
    return r;
}

// TEXT and C are set only when the result is true. T must be a valid trigger number, as it is not
// checked here.
bool region_label(int32_t T, std::string& TEXT, COLORTYP& C) {
    const TRIGGERMARKTYP m = trigger_mark(T);
    if (m.KIND != TM_REGION) return false;
    const WAVERUNTYP& w = MISSION.RUN.WAVES[m.REGION];
    if (!w.VISITED) return false;
    if (w.REVEALED) {
        TEXT = MISSION.TRIGGERS[T].TRIGGERTEXT[static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGUAGEN - 1))];
        C = C_GRAY8;
    } else {
        TEXT = "unknown";
        C = C_GRAY4;
    }
    C.A = static_cast<float>(PLAY.MAPTEXTFADE);
    return true;
}

int32_t focused_note(double ZOOMDRAW) {
    // Written as a negation so that a NaN zoom is refused as well as zero and negative ones.
    if (!(ZOOMDRAW > 0)) return NONE;
    const double lim = CENTERDIST / ZOOMDRAW;
    int32_t best = NONE;
    int64_t bestd = 0;
    for (int32_t t = 0; t < std::min(std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN), 64); t++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        if (!trigger_shown(t) || !T.POSINVIEW || trigger_mark(t).KIND != TM_NOTE) continue;
        // The focus area is a square, not a circle: at zoom 0.5 each axis must stay below 64 world
        // units.
        if (std::abs(T.XVIEW) >= lim || std::abs(T.YVIEW) >= lim) continue;
        const int64_t d = ROUND_INT64(T.XVIEW * T.XVIEW + T.YVIEW * T.YVIEW);
        if (best == NONE || d < bestd) {  // a tie keeps the lower number
            best = t;
            bestd = d;
        }
    }
    return best;
}

// The first character is skipped, so "Nab^cd" gives "ab" and "cd", and a text of one character
// gives no lines. A "^" at the end adds an empty line; whatever follows the third line is dropped.
std::vector<std::string> note_lines(const std::string& TEXT) {
    std::vector<std::string> lines;
    if (TEXT.size() < 2) return lines;
    size_t from = 1;
    while (static_cast<int32_t>(lines.size()) < NOTELINEMAXN) {
        const size_t at = TEXT.find('^', from);
        lines.push_back(TEXT.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return lines;
}

bool carrier_present() { return is_alive(PLAY.CARRIEROBJ); }

// Projects a direction in view axes onto the screen border, in pixels from the view centre. The
// signs turn round, since negative RELX lies up the screen. With CX 400, CY 300, H 600, RELX -100
// and RELY 50, when the top is chosen, EDGEX is 300 and EDGEY -150, then 285 and -142.5 after the
// inset.
void CALC_EDGEOBJ(double RELX, double RELY, double& EDGEX, double& EDGEY) {
    // Zero components are nudged off zero because RELX divides here and DELTA divides below.
    if (RELX == 0) RELX = 0.001;
    if (RELY == 0) RELY = 0.001;
    const double DELTA = RELY / RELX;
    const double side = RELY > 0 ? -VIEW.CX : VIEW.W - VIEW.CX;
    if (RELX < 0) {
        if (std::abs(DELTA) > VRTOP) {
            EDGEY = side;
            EDGEX = EDGEY / DELTA;
        } else {
            EDGEX = VIEW.H - VIEW.CY;
            EDGEY = DELTA * EDGEX;
        }
    } else if (std::abs(DELTA) > VRBOTTOM) {
        EDGEY = side;
        EDGEX = EDGEY / DELTA;
    } else {
        EDGEX = -VIEW.CY;
        EDGEY = DELTA * EDGEX;
    }
    // Pulls the point 5% toward the centre, so that a mark drawn round it is not cut in half by
    // the border.
    EDGEX *= 0.95;
    EDGEY *= 0.95;
}
