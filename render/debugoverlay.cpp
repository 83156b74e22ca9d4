/*
 * Shows the running game's internals as text columns over the window and as shapes drawn in the
 * world. The line builders only read the global tables and return strings, which DRAW_DEBUG lays
 * out in columns chosen by three INFOFLAG entries. The shapes for quadrants, courses and knots go
 * straight to draw_backend and are reached through hooks that plug_debug_overlays fills in. List
 * walks and table lookups check their indices, because the tables are read as they stand.
 */
#include "render/debugoverlay.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <locale>
#include <sstream>

#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "render/levels.h"
#include "render/scene.h"
#include "world/world.h"

namespace {

// The last bucket, not the bucket count: buckets run from 0 to 36, which makes 37 rows.
constexpr int32_t HISTOGRAMMS = 36;
// Its length is the longest bar a histogram row can show.
const std::string SFULL(30, '|');

// Reals as the overlay shows them: general format, 15 significant digits, a point whatever the
// locale.
std::string general(double F) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(15);
    s << F;
    return s.str();
}

std::string two_digits(int32_t I) { return (I < 10 ? "0" : "") + std::to_string(I); }

// A text already W wide or wider comes back whole, never cut, so a large number shifts its column
// rather than losing digits.
std::string right(const std::string& S, size_t W) { return S.size() < W ? std::string(W - S.size(), ' ') + S : S; }

std::string link_text(uint32_t L) { return L == SOUNDNONE ? "" : std::to_string(L); }

// The range test runs before the table is read, so callers may pass list ends and unchecked
// references directly.
bool live_object(int64_t I) { return I >= 0 && I < MAXIOBJS && IOBJS[I].TYP != PLACEHOLDER; }

}  // namespace

// ---- the lines ----

std::vector<std::string> histogram_lines(const int32_t* CLOCKS, int32_t N) {
    int32_t count[HISTOGRAMMS + 1] = {};
    // Out-of-range values land in the end buckets: 50 counts as 36 and -2 as 0. Three entries of 7
    // give the row "||| 07", while 45 entries still draw 30 strokes.
    for (int32_t k = 0; k < N; k++) count[std::clamp(CLOCKS[k], 0, HISTOGRAMMS)]++;
    std::vector<std::string> l;
    for (int32_t i = 0; i <= HISTOGRAMMS; i++)
        l.push_back(SFULL.substr(0, static_cast<size_t>(std::min<int32_t>(count[i], 30))) + " " + two_digits(i));
    return l;
}

std::vector<std::string> input_lines() {
    std::vector<std::string> l = {
        "device " + std::to_string(STEERINGDEVICE),
        "M.x " + std::to_string(MOUSEX) + " M.y " + std::to_string(MOUSEY),
        "M.relx " + std::to_string(MOUSERELX) + " M.rely " + std::to_string(MOUSERELY),
        std::to_string(CURSORMINX) + " " + std::to_string(CURSORMINY),
        std::to_string(CURSORMAXX) + " " + std::to_string(CURSORMAXY),
    };
    for (int32_t a = 0; a < std::min(10, AXISMAXN); a++)
        l.push_back(std::to_string(ROUND_INT(AXISLIST[a].VALUEHOLD)) + " " +
                    std::to_string(ROUND_INT(AXISLIST[a].VALUEMOVE)));
    // Follows the object list from its head through PRED. The walk ends at the first index that is
    // no live object, and the guard ends it after MAXIOBJS steps should the links form a ring.
    for (int32_t i = IOBJHEAD, guard = 0; live_object(i) && guard < MAXIOBJS; i = IOBJS[i].PRED, guard++)
        if (IOBJS[i].TYP == ASTEROID && IOBJS[i].QUADRANT == NOLINK) l.push_back(std::to_string(IOBJS[i].CHAINSPRING));
    return l;
}

std::vector<std::string> motion_lines() {
    std::vector<std::string> l;
    const int32_t r = VIEW.REFOBJ;
    // Without a live reference object the three motion lines show 0, so the rows below keep their
    // places.
    const bool ref = live_object(r);
    l.push_back("speed " + general(ref ? IOBJS[r].SPEED : 0));
    l.push_back("rx " + general(ref ? CLOCK200 * IOBJS[r].RX : 0));
    l.push_back("ry " + general(ref ? CLOCK200 * IOBJS[r].RY : 0));
    l.push_back("");
    l.push_back("activedevices " + std::to_string(PLAY.ACTIVEDEVICES));
    l.push_back("");
    const std::pair<const char*, int32_t> pools[] = {
        {"Qu n ", QOBJN},  {"Qu maxn ", QOBJMAXN},  {"Pr n ", POBJN},   {"Pr maxn ", POBJMAXN},
        {"Bg n ", BGOBJN}, {"Bg maxn ", BGOBJMAXN}, {"Sp n ", SPRINGN}, {"Sp maxn ", SPRINGMAXN},
        {"Ob n ", IOBJN},  {"Ob maxn ", IOBJMAXN},
    };
    for (const auto& [label, n] : pools) l.push_back(label + std::to_string(n));
    l.push_back("");
    // TYP indexes this table directly, so type values have to stay below 256. One walk of the list
    // fills the counts for all the rows below.
    int32_t n[256] = {};
    for (int32_t i = IOBJHEAD, guard = 0; live_object(i) && guard < MAXIOBJS; i = IOBJS[i].PRED, guard++)
        n[IOBJS[i].TYP]++;
    l.push_back("Schiffe " + std::to_string(n[SHIP]));
    l.push_back("Strukturen " + std::to_string(n[STRUCT]));
    l.push_back("Waffen " + std::to_string(n[GUN]));
    l.push_back("Geschosse " + std::to_string(n[MISSLE]));
    l.push_back("Effekte " + std::to_string(n[EFFECT]));
    l.push_back("Explosionen " + std::to_string(n[TEXPLOSION]));
    l.push_back("Passive " + std::to_string(n[ASTEROID]) + " (" + std::to_string(PLAY.REMOVEDPASSIVES) + ")");
    return l;
}

std::vector<LEVELLINETYP> level_lines() {
    std::vector<LEVELLINETYP> l;
    // Levels holding only the LEVELLISTLIMIT marker are left out. The padding to 3 and 6
    // characters matches the column positions DRAW_DEBUG measures.
    for (int32_t i = 0; i < LEVELLISTMAXN; i++)
        if (LEVELLIST[i] != LEVELLISTLIMIT)
            l.push_back({right(std::to_string(i), 3), right(std::to_string(LEVELLISTN[i]), 6),
                         right(std::to_string(LEVELLISTNMAX[i]), 6)});
    return l;
}

// The state is passed in rather than queried, so the line can be built without touching the sound
// device. Voice 3, playing, with no predecessor, successor 7 and object 12 reads "3 PLAY < 7 REF
// 12"; with no successor, ">" stands in place of the 7. A live ship adds its name and channel.
std::string voice_line(int32_t I, int32_t STATE) {
    std::string s = std::to_string(I);
    switch (STATE) {
        case AL_INITIAL: s += " INIT "; break;
        case AL_PLAYING: s += " PLAY "; break;
        case AL_PAUSED: s += " PAUS "; break;
        case AL_STOPPED: s += " STOP "; break;
        default: s += " ???? "; break;
    }
    // An index without a descriptor, or a voice without a sample, still yields its number and
    // state.
    if (I < 0 || I >= SOURCEDESCMAXN) return s;
    const TSOURCEDESC& v = SOURCEDESCS[I];
    if (v.SAMPLEREF == SOUNDNONE) return s;
    s += v.GROUPPRED == SOUNDNONE ? "<" : link_text(v.GROUPPRED);
    s += v.GROUPNEXT == SOUNDNONE ? " >" : " " + link_text(v.GROUPNEXT);
    if (v.OBJECTREF != SOUNDNONE) {
        s += " REF " + std::to_string(v.OBJECTREF);
        const int64_t o = v.OBJECTREF;
        if (live_object(o) && IOBJS[o].TYP == SHIP) {
            // The ship type and the language both index tables here: a type outside SHIPARRAY
            // shows as "?", and the language is clamped to a valid name.
            const int32_t m = IOBJS[o].ship.SHIPTYPUS;
            const std::string name = m >= 0 && static_cast<size_t>(m) < SHIPARRAY.size()
                                         ? SHIPARRAY[static_cast<size_t>(m)].NAM[std::clamp(LANGUAGE, 0, LANGNAMEN - 1)]
                                         : "?";
            s += " NAM " + name + " CHN " + std::to_string(IOBJS[o].CHANNEL);
        }
    }
    return s;
}

std::vector<std::string> sample_lines() {
    std::vector<std::string> l;
    for (int32_t i = 0; i < SAMPLEMAXN; i++)
        if (SAMPLEDESCS[i].PLAYBACKN != 0)
            l.push_back(std::to_string(SAMPLEDESCS[i].PLAYBACKN) + " " +
                        (static_cast<size_t>(i) < SAMPLEFILES.LIST.size() ? SAMPLEFILES.LIST[static_cast<size_t>(i)]
                                                                          : std::string()));
    return l;
}

COLORTYP course_colour(int32_t I) {
    static const COLORTYP colours[7] = {C_LILA, C_GREEN, C_YELLOW, C_LBLUE, C_LRED, C_CYAN, C_WHITE};
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 6, the last colour. Course 7 starts again at the first.
    return colours[((I % 7) + 7) % 7];
}

// Bits 1 and 4 pull in opposite directions along x, 2 and 8 along y, so opposite borders cancel.
// With LEN 10, BORDER 3 gives (10, 10) and BORDER 5 gives (0, 0).
void border_tick(uint8_t BORDER, double LEN, double& NX, double& NY) {
    NX = 0;
    NY = 0;
    if (BORDER & 1) NX += LEN;
    if (BORDER & 4) NX -= LEN;
    if (BORDER & 8) NY -= LEN;
    if (BORDER & 2) NY += LEN;
}

// Places the same relative point with the object's present pose and with its kept one, and takes
// the difference. Turning therefore counts as well as travel, and points of one object can differ
// in velocity. A dead object gives 0.
void CALC_POINTVEL(int32_t REFOBJ, double RELX, double RELY, double& VELX, double& VELY) {
    VELX = 0;
    VELY = 0;
    if (!live_object(REFOBJ)) return;
    const IOBJTYP& o = IOBJS[REFOBJ];
    double nx = 0, ny = 0, bx = 0, by = 0;
    RELTOABS(o.ANGLE, o.X, o.Y, RELX, RELY, nx, ny);
    RELTOABS(o.KEEPANG, o.KEEPX, o.KEEPY, RELX, RELY, bx, by);
    VELX = nx - bx;
    VELY = ny - by;
    // With CLOCK at 0 the plain displacement is returned, undivided.
    if (CLOCK > 0) {
        VELX /= CLOCK200;
        VELY /= CLOCK200;
    }
}

// ---- the drawing ----

namespace {

// Lines from the top of the window at X (RIGHT: each ending at the right edge).
void column(const std::vector<std::string>& L, int32_t X, bool RIGHT) {
    // Window y grows upward, so the first line starts one font height below the top and later ones
    // step down.
    int32_t y = VIEW.H - FONTH;
    for (const std::string& t : L) {
        PUT_TEXT(RIGHT ? VIEW.W - TEXT_LENGTH(t) : X, y, C_WHITE, t);
        y -= FONTH;
    }
}

// Text at the world point (X, Y), one view unit per pixel whatever the zoom.
void world_text(double X, double Y, const COLORTYP& C, const std::string& S) {
    draw_backend.PUSHMATRIX();
    draw_backend.TRANSLATE(Y, X, 0);
    if (VIEW.ZOOMDRAW > 0) draw_backend.SCALE(1 / VIEW.ZOOMDRAW, 1 / VIEW.ZOOMDRAW, 1);
    // Glyphs need texturing, but it is left off afterwards because the callers go on drawing plain
    // shapes. They switch it back on themselves once finished.
    draw_backend.TEXTURING(true);
    PUT_TEXT(0, 0, C, S);
    draw_backend.TEXTURING(false);
    draw_backend.POPMATRIX();
}

// NX and NY are the offset from the start, not the end point.
void line_to(double X, double Y, double NX, double NY) {
    draw_backend.BEGIN(DM_LINES);
    draw_backend.VERTEX(X, Y);
    draw_backend.VERTEX(X + NX, Y + NY);
    draw_backend.END();
}

void each_leaf(KNOTPTR K, int32_t DEPTH, const std::function<void(const KNOTTYP&)>& F) {
    // The packs' trees are shallow; the bound keeps a broken one from running away.
    if (K == nullptr || DEPTH > 64) return;
    // CHILD1 alone decides what a leaf is; null children end the recursion at the test above.
    if (K->CHILD1 == nullptr) F(*K);
    each_leaf(K->CHILD1, DEPTH + 1, F);
    each_leaf(K->CHILD2, DEPTH + 1, F);
}

}  // namespace

void DRAW_DEBUG() {
    // Leaving before CHANGE_FONT keeps the font scale untouched while none of these three overlays
    // is on.
    if (!INFOFLAG[0] && !INFOFLAG[4] && !INFOFLAG[5]) return;
    // Half scale, and left so, as the scene leaves it.
    CHANGE_FONT(0.5, 0.5);
    if (INFOFLAG[0]) {
        // The 0 has no effect here: right-aligned lines take their position from their own length.
        column(histogram_lines(PLAY.CLOCKLIST, CLOCKLISTN), 0, true);
        column(input_lines(), VIEW.W / 2, false);
        column(motion_lines(), 0, false);
    }
    if (INFOFLAG[4]) {
        const int32_t x0 = TEXT_LENGTH(std::string(18, 'X'));
        // Offsets are measured from sample text so that they follow the font scale. Four
        // characters hold the 3-wide level and a gap; eleven hold those plus the 6-wide count and
        // another gap.
        const int32_t x1 = x0 + TEXT_LENGTH("0000"), x2 = x0 + TEXT_LENGTH("00000000000");
        int32_t y = VIEW.H - FONTH;
        for (const LEVELLINETYP& l : level_lines()) {
            PUT_TEXT(x0, y, C_WHITE, l.LEVEL);
            PUT_TEXT(x1, y, C_WHITE, l.N);
            PUT_TEXT(x2, y, C_WHITE, l.NMAX);
            y -= FONTH;
        }
    }
    if (INFOFLAG[5]) {
        std::vector<std::string> voices;
        // The smaller of the two limits keeps both the source query and the descriptor lookup in
        // range.
        for (int32_t i = 0; i < std::min(SOURCEMAXN, SOURCEDESCMAXN); i++)
            voices.push_back(voice_line(i, sound_source_state(i)));
        column(voices, TEXT_LENGTH(std::string(36, 'X')), false);
        column(sample_lines(), TEXT_LENGTH(std::string(52, 'X')), false);
    }
}

void DRAW_QUADRANTS() {
    draw_backend.PUSHMATRIX();
    world_transform();
    draw_backend.TEXTURING(false);
    COLORTYP c = C_YELLOW;
    c.A = 0.2f;
    // The index is checked before each cell is read, and the guard bounds the walk if the links
    // form a ring.
    for (int32_t q = QOBJHEAD, guard = 0; q >= 0 && q < MAXQOBJS && guard < MAXQOBJS; q = QOBJS[q].PRED, guard++) {
        const QOBJTYP& cell = QOBJS[q];
        const double x = static_cast<double>(QUADRANTSIZE) * cell.X, y = static_cast<double>(QUADRANTSIZE) * cell.Y;
        // World x runs up the screen, world y across it.
        draw_backend.COLOR(c);
        draw_backend.BEGIN(DM_QUADS);
        // The inset of 4 on each side leaves a strip 8 wide between neighbouring cells, so their
        // edges can be told apart.
        draw_backend.VERTEX(y + 4, x + 4);
        draw_backend.VERTEX(y + QUADRANTSIZE - 4, x + 4);
        draw_backend.VERTEX(y + QUADRANTSIZE - 4, x + QUADRANTSIZE - 4);
        draw_backend.VERTEX(y + 4, x + QUADRANTSIZE - 4);
        draw_backend.END();
        // Tests the zoom target, not the gliding value, so labels appear or vanish as soon as a
        // step is chosen. Cell 12 with neighbours 11, none and 13 begins "12: 11 - 13".
        if (VIEW.ZOOMSET > 3) {
            std::string t = std::to_string(q) + ": ";
            for (int32_t k = 0; k < QNEIGHBORN; k++) {
                const int32_t n = cell.QNEIGHBOR[static_cast<size_t>(k)];
                t += n == QOBJLIMIT ? "- " : std::to_string(n) + " ";
            }
            world_text(x, y, C_WHITE, t);
        }
    }
    draw_backend.TEXTURING(true);
    draw_backend.POPMATRIX();
}

void DRAW_COURSES() {
    draw_backend.PUSHMATRIX();
    world_transform();
    draw_backend.TEXTURING(false);
    for (int32_t i = 0; i < std::min(MISSION.COURSEN, COURSEMAXN); i++) {
        const COURSETYP& c = MISSION.COURSES[i];
        for (int32_t j = 0; j < std::clamp(c.PTN, 0, COURSEPTSMAXN); j++) {
            // The marker's matrix is popped before the label is drawn: world_text translates to
            // the point itself and would otherwise shift twice.
            draw_backend.PUSHMATRIX();
            draw_backend.TRANSLATE(c.PTS[j].Y, c.PTS[j].X, 0);
            OUTLINESECTOR(0, 0, 50, 58, 0, 360, 1, course_colour(i));
            draw_backend.POPMATRIX();
            world_text(c.PTS[j].X, c.PTS[j].Y, C_WHITE, std::to_string(j));
        }
    }
    draw_backend.TEXTURING(true);
    draw_backend.POPMATRIX();
}

// Pushes no matrix, so the outlines land in whatever frame the caller has set. Only leaves with at
// least one border bit are drawn.
void VISIT_KNOT(KNOTPTR AKNOT) {
    each_leaf(AKNOT, 0, [](const KNOTTYP& K) {
        if (K.BORDER == 0) return;
        // Knot coordinates are swapped and negated for drawing: a knot at (3, 5) is centred at
        // (-5, -3).
        const double cx = -K.Y, cy = -K.X, b = K.B / 2, h = K.H / 2;
        draw_backend.BEGIN(DM_LINE_LOOP);
        draw_backend.VERTEX(cx - b, cy + h);
        draw_backend.VERTEX(cx + b, cy + h);
        draw_backend.VERTEX(cx + b, cy - h);
        draw_backend.VERTEX(cx - b, cy - h);
        draw_backend.END();
        double nx = 0, ny = 0;
        border_tick(K.BORDER, 10, nx, ny);
        line_to(cx, cy, nx, ny);
    });
}

void VISIT_KNOT2(int32_t OBJ, KNOTPTR AKNOT) {
    if (!live_object(OBJ)) return;
    // The velocity is turned by minus the object's angle. At 90 degrees a velocity of (1, 0)
    // becomes rx 0, ry -1, which is drawn as the offset (-1, 0).
    const double a = -IOBJS[OBJ].ANGLE * 3.14159265358979323846 / 180;
    each_leaf(AKNOT, 0, [&](const KNOTTYP& K) {
        double vx = 0, vy = 0;
        CALC_POINTVEL(OBJ, K.X, K.Y, vx, vy);
        // Back to world orientation; the screen shows world axes swapped.
        const double rx = vx * std::cos(a) - vy * std::sin(a), ry = vx * std::sin(a) + vy * std::cos(a);
        line_to(-K.Y, -K.X, ry, rx);
    });
}

void DRAW_DEBUGKNOT() {
    if (DEBUGKNOT == nullptr) return;
    double nx = 0, ny = 0;
    // Five times the tick length VISIT_KNOT uses, so the selected knot stands out among the
    // others.
    border_tick(DEBUGKNOT->BORDER, 50, nx, ny);
    line_to(-DEBUGKNOT->Y, -DEBUGKNOT->X, nx, ny);
}

// Has to run before the scene and level drawing can reach these functions through their hooks.
// DRAW_DEBUG is not hooked up here and needs a call of its own.
void plug_debug_overlays() {
    SCENEHOOKS.DRAW_QUADRANTS = DRAW_QUADRANTS;
    SCENEHOOKS.DRAW_COURSES = DRAW_COURSES;
    LEVELHOOKS.VISIT_KNOT = VISIT_KNOT;
    LEVELHOOKS.VISIT_KNOT2 = VISIT_KNOT2;
    LEVELHOOKS.DRAW_DEBUGKNOT = DRAW_DEBUGKNOT;
}
