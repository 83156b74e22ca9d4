// The level builder's raster, its links and placements, the border walk and the raster print.
#include "game/campaign/levelraster.h"

#include <algorithm>
#include <string>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "model/kormission.h"

// Keeps the level layout on a raster of cells and works out where a further element can join it.
// INITRASTER must come first; RASTERENTRY then writes an element, blocks the cells round it,
// reopens those along its linked sides and records a link for each such side. BUILD_POSLINKS turns
// these links into the list of placements that pass RASTERCHECK, from which the next element can
// be entered. Once the layout stands, RASTERBORDER walks round its outline to set the nav points.
// The state lies in LEVELRASTER, while position, turn and activation go to the regions of
// TEMPMISSION.
LEVELRASTERTYP LEVELRASTER;

namespace {

bool inside(int32_t X, int32_t Y) { return X >= RASTERLOW && X <= RASTERHIGH && Y >= RASTERLOW && Y <= RASTERHIGH; }

// Raster coordinates start at RASTERLOW, hence the shift. There is no bounds check here, so the
// coordinates must be known to be inside.
uint8_t& cell(int32_t X, int32_t Y) { return LEVELRASTER.RASTER[X - RASTERLOW][Y - RASTERLOW]; }

// Writes only inside the array: the callers keep placements off its edge, this keeps a slip
// from writing past it.
void set_cell(int32_t X, int32_t Y, uint8_t V) {
    if (inside(X, Y)) cell(X, Y) = V;
}

// Changes only free cells, so the margin of a new element never overwrites a neighbour.
void block_free_cell(int32_t X, int32_t Y) {
    if (inside(X, Y) && cell(X, Y) == RASTERFREE) cell(X, Y) = RASTERBLOCKED;
}

// Changes only blocked cells, so opening a linked side never clears an element's cell.
void free_blocked_cell(int32_t X, int32_t Y) {
    if (inside(X, Y) && cell(X, Y) == RASTERBLOCKED) cell(X, Y) = RASTERFREE;
}

// The walker steps on free and blocked cells; outside the array is a wall that is not an
// element, so it turns the walker but never carries a nav point.
bool walkable(int32_t X, int32_t Y) {
    if (!inside(X, Y)) return false;
    uint8_t v = cell(X, Y);
    return v == RASTERFREE || v == RASTERBLOCKED;
}

bool occupied(int32_t X, int32_t Y) { return inside(X, Y) && !walkable(X, Y); }

// When the table is full the link is dropped and the element stays without it. The flag keeps the
// log to one line per layout.
void add_rasterlink(int32_t X, int32_t Y, uint8_t DIR, int32_t SIZE, int32_t ENR) {
    LEVELRASTERTYP& R = LEVELRASTER;
    if (R.RASTERLINKN >= RASTERLINKMAXN) {
        if (!R.LINKFULLLOGGED) LOGENTRY("raster link table full");
        R.LINKFULLLOGGED = true;
        return;
    }
    R.RASTERLINK[R.RASTERLINKN++] = {X, Y, DIR, static_cast<uint8_t>(SIZE), ENR};
}

struct walkstart {
    bool found = false;
    int32_t X = 0, Y = 0;
};

// (0, -1) below the start element's first cell; when another element covers it, the first
// cell of that row beside the start element; else the cell below the layout's lowest cell.
// Each has an occupied cell on the walker's first right hand (+Y), so the walk runs round the
// outline and comes back.
walkstart find_walkstart() {
    const LEVELRASTERTYP& R = LEVELRASTER;
    if (walkable(0, -1)) return {true, 0, -1};
    // The last column of the start element; without a start element only column 0 is tried.
    int32_t last = R.STARTSET ? R.STARTX + R.STARTW - 1 : 0;
    for (int32_t x = 0; x <= std::min(last, RASTERHIGH); x++)
        if (walkable(x, -1) && occupied(x, 0)) return {true, x, -1};
    // Begins one row up so that y - 1 is still inside the array.
    for (int32_t y = RASTERLOW + 1; y <= RASTERHIGH; y++)
        for (int32_t x = RASTERLOW; x <= RASTERHIGH; x++)
            if (occupied(x, y) && walkable(x, y - 1)) return {true, x, y - 1};
    return {};
}

// One pass from START: the steps taken round the layout (pass 0) or the nav points set every
// Q steps (pass 1).  False when the step limit ran out first.
bool walk_pass(const walkstart& START, int32_t PASS, int32_t Q, int32_t& N, int32_t& NAVN) {
    LEVELRASTERTYP& R = LEVELRASTER;
    int32_t x = START.X, y = START.Y;
    // (sx, sy) is the heading and (rx, ry) the right hand, at first +X and +Y. They always turn
    // together and stay at right angles.
    int32_t sx = 1, sy = 0, rx = 0, ry = 1;
    N = 0;
    NAVN = 0;
    bool moved = false;  // a walker that only turned on the start cell is not back there
    for (int32_t iteration = 0; iteration < RASTERWALKMAXSTEPS; iteration++) {
        if (walkable(x + sx, y + sy)) {
            x += sx;
            y += sy;
            N++;
            moved = true;
            // A point needs an element on the right hand, so a due point waits at a corner until
            // there is one. Only Q is then taken off: with Q 5 and a point set at step 7, N goes
            // on from 2 and the next is due 3 steps later, so delays do not add up.
            if (PASS == 1 && N >= Q && occupied(x + rx, y + ry)) {
                N -= Q;
                // Cell centres lie on whole numbers, so half a step to the right is the edge
                // between the walker's cell and the element.
                R.NAVPOINTX[NAVN] = x + 0.5 * rx;
                R.NAVPOINTY[NAVN] = y + 0.5 * ry;
                if (++NAVN == NAVPOINTN) return true;
            }
        }
        // An open right hand means the wall has ended: turn right, from (1, 0) to (0, 1), and step
        // round the corner in the next iteration. With the right closed and the way ahead closed
        // too, turn left; a dead end takes two iterations. Turns therefore use up the iteration
        // limit but do not count in N.
        if (walkable(x + rx, y + ry)) {
            int32_t t = sx;
            sx = -sy;
            sy = t;
            t = rx;
            rx = -ry;
            ry = t;
        } else if (!walkable(x + sx, y + sy)) {
            int32_t t = sx;
            sx = sy;
            sy = -t;
            t = rx;
            rx = ry;
            ry = -t;
        }
        if (moved && x == START.X && y == START.Y) return true;
    }
    return false;
}

// Nav points from FIRST on at the middles of the start element's low-Y, high-X and high-Y
// sides: the outline the walk would have followed.
void outline_navpoints(int32_t FIRST) {
    LEVELRASTERTYP& R = LEVELRASTER;
    // Without a start element a single cell at 0,0 stands in for it.
    int32_t w = R.STARTSET ? R.STARTW : 1, h = R.STARTSET ? R.STARTH : 1;
    int32_t x0 = R.STARTSET ? R.STARTX : 0, y0 = R.STARTSET ? R.STARTY : 0;
    // A start element 3 wide at column 0 covers centres 0 to 2: its middle is 0 + 3 / 2 = 1 in
    // whole numbers and its high-X edge 0 + 3 - 0.5 = 2.5. Points before FIRST keep what the walk
    // gave them.
    const double px[NAVPOINTN] = {x0 + w / 2 + 0.0, x0 + w - 0.5, x0 + w / 2 + 0.0};
    const double py[NAVPOINTN] = {y0 - 0.5, y0 + h / 2 + 0.0, y0 + h - 0.5};
    for (int32_t i = std::max(FIRST, 0); i < NAVPOINTN; i++) {
        R.NAVPOINTX[i] = px[i];
        R.NAVPOINTY[i] = py[i];
    }
}

}  // namespace

uint8_t RASTERCELL(int32_t X, int32_t Y) { return inside(X, Y) ? cell(X, Y) : RASTERBLOCKED; }

// Moves each side bit one place down and wraps the lowest to the top: 3 becomes 9, and four calls
// give back the start value. It goes with swapping width and height.
uint8_t SIDE_QUARTERTURN(uint8_t LINKS) {
    LINKS &= 15;
    return static_cast<uint8_t>((LINKS >> 1) | ((LINKS & 1) << 3));
}

// Two places down with wrap: 1 and 4 change into each other, as do 2 and 8. Expects exactly one
// side bit.
uint8_t SIDE_OPPOSITE(uint8_t DIR) {
    for (int32_t i = 0; i < 2; i++) {
        DIR = static_cast<uint8_t>(DIR >> 1);
        if (DIR == 0) DIR = 8;
    }
    return DIR;
}

// The same turn counted the other way round: 1 becomes 3, 2 stays 2, 3 becomes 1. Expects 0 to 3.
int32_t LNROTATION_OF(int32_t NROTATION) { return NROTATION == 0 ? 0 : 4 - NROTATION; }

void INITRASTER() {
    LEVELRASTER = LEVELRASTERTYP{};
    for (int32_t i = RASTERLOW; i <= RASTERHIGH; i++) {
        cell(i, RASTERLOW) = RASTERBLOCKED;
        cell(i, RASTERHIGH) = RASTERBLOCKED;
        cell(RASTERLOW, i) = RASTERBLOCKED;
        cell(RASTERHIGH, i) = RASTERBLOCKED;
    }
    // Regions count as active only once they are placed or chosen; the population passes over the
    // others.
    for (int32_t i = 0; i < std::min(TEMPMISSION.WAVEN, WAVEMAXN); i++) TEMPMISSION.WAVES[i].ACTIVATEINIT = false;
}

// The rectangle must lie within both the layout's own limits and the placement range, and each of
// its cells must be free. Blocked margins are refused as well, so elements touch only where a
// linked side has opened the margin.
bool RASTERCHECK(int32_t X, int32_t Y, int32_t W, int32_t H) {
    const LEVELRASTERTYP& R = LEVELRASTER;
    if (W < 1 || H < 1) return false;
    int32_t minx = std::max(R.RASTERMINX, RASTERPLACELOW), maxx = std::min(R.RASTERMAXX, RASTERPLACEHIGH);
    int32_t miny = std::max(R.RASTERMINY, RASTERPLACELOW), maxy = std::min(R.RASTERMAXY, RASTERPLACEHIGH);
    // In 64 bits: a rectangle from data may reach past the int32 range.
    int64_t lastx = static_cast<int64_t>(X) + W - 1, lasty = static_cast<int64_t>(Y) + H - 1;
    if (X < minx || lastx > maxx || Y < miny || lasty > maxy) return false;
    for (int32_t i = X; i <= lastx; i++)
        for (int32_t j = Y; j <= lasty; j++)
            if (cell(i, j) != RASTERFREE) return false;
    return true;
}

// NR is the region index plus one and is also the value written to the cells. Overlap is not
// tested here: the place should have passed RASTERCHECK. A refused element leaves raster and
// region untouched.
void RASTERENTRY(int32_t NR, int32_t X, int32_t Y, int32_t W, int32_t H, uint8_t LINKS, int32_t NROTATION,
                 int32_t ENR) {
    LEVELRASTERTYP& R = LEVELRASTER;
    if (NR < 1 || NR > std::min(TEMPMISSION.WAVEN, WAVEMAXN) || W < 1 || H < 1 || X < RASTERPLACELOW ||
        Y < RASTERPLACELOW || static_cast<int64_t>(X) + W - 1 > RASTERPLACEHIGH ||
        static_cast<int64_t>(Y) + H - 1 > RASTERPLACEHIGH) {
        DOWARNING("element " + std::to_string(ENR) + " of region " + std::to_string(NR - 1) + " at " +
                  std::to_string(X) + "," + std::to_string(Y) + " " + std::to_string(W) + "x" + std::to_string(H) +
                  " does not fit the raster");
        return;
    }
    WAVETYP& wave = TEMPMISSION.WAVES[NR - 1];
    wave.LX = X;
    wave.LY = Y;
    wave.LW = W;
    wave.LH = H;
    wave.LNROTATION = LNROTATION_OF(NROTATION);
    wave.ACTIVATEINIT = true;
    // The first element entered becomes the start element, on which the walk's start and the
    // fallback nav points rest.
    if (!R.STARTSET) {
        R.STARTSET = true;
        R.STARTX = X;
        R.STARTY = Y;
        R.STARTW = W;
        R.STARTH = H;
    }
    // The margin is one cell wide, corners included: a 2x1 element at 0,0 blocks columns -1 to 2
    // and rows -1 to 1. It must come before the linked sides below, or it would close them again.
    for (int32_t i = X - 1; i <= X + W; i++)
        for (int32_t j = Y - 1; j <= Y + H; j++) block_free_cell(i, j);
    for (int32_t i = X; i < X + W; i++)
        for (int32_t j = Y; j < Y + H; j++) set_cell(i, j, static_cast<uint8_t>(NR));
    if (LINKS & SIDELOWY) {
        for (int32_t i = X - 1; i <= X + W; i++) free_blocked_cell(i, Y - 1);
        // The link holds the first cell just outside the side, not a cell of the element, so
        // BUILD_POSLINKS can place a neighbour directly on it.
        add_rasterlink(X, Y - 1, SIDELOWY, W, ENR);
    }
    if (LINKS & SIDEHIGHX) {
        for (int32_t i = Y - 1; i <= Y + H; i++) free_blocked_cell(X + W, i);
        add_rasterlink(X + W, Y, SIDEHIGHX, H, ENR);
    }
    if (LINKS & SIDEHIGHY) {
        for (int32_t i = X - 1; i <= X + W; i++) free_blocked_cell(i, Y + H);
        add_rasterlink(X, Y + H, SIDEHIGHY, W, ENR);
    }
    if (LINKS & SIDELOWX) {
        for (int32_t i = Y - 1; i <= Y + H; i++) free_blocked_cell(X - 1, i);
        add_rasterlink(X - 1, Y, SIDELOWX, H, ENR);
    }
}

void NEWPOSLINK(int32_t RLINDEX, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t NROTATION, uint8_t LINKS) {
    LEVELRASTERTYP& R = LEVELRASTER;
    // A full list drops further placements without a message. RLINDEX refers to a slot of
    // RASTERLINK and holds only until a link is removed.
    if (R.POSLINKN >= POSLINKMAXN) return;
    R.POSLINK[R.POSLINKN++] = {RLINDEX, X, Y, W, H, NROTATION, LINKS};
    LOGENTRY("P " + std::to_string(X) + "," + std::to_string(Y) + " " + std::to_string(W) + "x" + std::to_string(H) +
             " " + std::to_string(NROTATION) + " " + std::to_string(LINKS));
}

// Rebuilds the list from nothing: for each link, each quarter turn and each shift along the side,
// the placements that fit are added. The same place may come up more than once, through another
// link or turn.
void BUILD_POSLINKS(int32_t W, int32_t H, uint8_t LINKS) {
    LEVELRASTERTYP& R = LEVELRASTER;
    R.POSLINKN = 0;
    for (int32_t i = 0; i < R.RASTERLINKN; i++) {
        const TRASTERLINK rl = R.RASTERLINK[i];
        LOGENTRY("RL " + std::to_string(rl.X) + "," + std::to_string(rl.Y) + " " + std::to_string(rl.SIZE) + " " +
                 std::to_string(rl.DIR));
        // The new element must have a link on the side that faces the placed one.
        uint8_t dir = SIDE_OPPOSITE(rl.DIR);
        int32_t w = W, h = H;
        uint8_t links = LINKS;
        for (int32_t j = 0; j < 4; j++) {
            if (links & dir) {
                LOGENTRY("EL " + std::to_string(links));
                // The joined side is taken out, so that entering the placement with these bits
                // records no new link into the neighbour.
                uint8_t rest = static_cast<uint8_t>(links & ~dir);
                auto offer = [&](int32_t X, int32_t Y) {
                    if (RASTERCHECK(X, Y, w, h)) NEWPOSLINK(i, X, Y, w, h, j, rest);
                };
                switch (rl.DIR) {
                    case SIDELOWY:
                        // Slides the element so that at least one cell touches the side: with w 2,
                        // a link at X 0 and SIZE 3, k runs from -1 to 2. It extends towards lower
                        // Y, so with h 2 and a link row of -1 it starts at -2 and ends on -1.
                        for (int32_t k = rl.X - (w - 1); k <= rl.X + rl.SIZE - 1; k++) offer(k, rl.Y - h + 1);
                        break;
                    case SIDEHIGHX:
                        for (int32_t k = rl.Y - (h - 1); k <= rl.Y + rl.SIZE - 1; k++) offer(rl.X, k);
                        break;
                    case SIDEHIGHY:
                        for (int32_t k = rl.X - (w - 1); k <= rl.X + rl.SIZE - 1; k++) offer(k, rl.Y);
                        break;
                    case SIDELOWX:
                        for (int32_t k = rl.Y - (h - 1); k <= rl.Y + rl.SIZE - 1; k++) offer(rl.X - w + 1, k);
                        break;
                    default: break;
                }
            }
            // Sides and size turn together, so at the top of the loop both match j quarter turns.
            links = SIDE_QUARTERTURN(links);
            std::swap(w, h);
        }
    }
}

// The last link moves into the gap, so placements listed before may name the wrong link;
// BUILD_POSLINKS has to run again before they are used.
void remove_rasterlink(int32_t I) {
    LEVELRASTERTYP& R = LEVELRASTER;
    if (I < 0 || I >= R.RASTERLINKN) return;
    R.RASTERLINK[I] = R.RASTERLINK[R.RASTERLINKN - 1];
    R.RASTERLINKN--;
}

void RASTERBORDER() {
    walkstart start = find_walkstart();
    int32_t n = 0, navn = 0;
    if (!start.found) {
        DOWARNING("level layout without elements: nav points on the start cell");
        outline_navpoints(0);
        return;
    }
    if (!walk_pass(start, 0, 0, n, navn)) {
        DOWARNING("border walk of the level layout does not end: nav points on the start element");
        outline_navpoints(0);
        return;
    }
    // Both passes follow the same path, so the first one's length gives the spacing. Round a
    // single 1x1 element at 0,0 the walk takes 8 steps, q is 2, and the first points fall on
    // 0.5,0, then 0,0.5, then -0.5,0.
    int32_t q = n / 4;
    bool ended = walk_pass(start, 1, q, n, navn);
    if (!ended || navn < NAVPOINTN) {
        DOWARNING("border walk of the level layout gave " + std::to_string(navn) +
                  " nav points: the rest on the start element");
        // Points already set are kept; only the missing ones come from the start element.
        outline_navpoints(navn);
    }
}

void PRINTRASTER() {
    for (int32_t y = RASTERLOW; y <= RASTERHIGH; y++) {
        std::string line(RASTERCELLN, ' ');
        for (int32_t x = RASTERLOW; x <= RASTERHIGH; x++) {
            uint8_t v = cell(x, y);
            // Element cells print as a letter counted from 'A' by their value, so region 0, stored
            // as 1, shows as 'B'. The lowest row is logged first.
            char c = v == RASTERFREE      ? '.'
                     : v == RASTERMARK    ? '@'
                     : v == RASTERBLOCKED ? '#'
                                          : static_cast<char>(static_cast<uint8_t>(65 + v));
            line[static_cast<size_t>(x - RASTERLOW)] = c;
        }
        LOGENTRY(line);
    }
}
