// A sprite's shape: its opaque pixel count, its knot tree with border bits and outline ring,
// and the scans of its marker layer.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "imgpack.h"

const uint8_t SCANCOLORS[SCANCOLORN][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
};

namespace {

// Border bits, as the game reads them: which sides of a leaf face out of the shape.
constexpr uint8_t BORDERRIGHT = 1, BORDERTOP = 2, BORDERLEFT = 4, BORDERBOTTOM = 8;

struct Mask {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> on;
    bool at(int32_t X, int32_t Y) const {
        return X >= 0 && Y >= 0 && X < w && Y < h && on[static_cast<size_t>(Y) * w + X];
    }
};

struct Cell {
    int32_t x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;  // tight box of its pixels, inclusive
    int32_t faces[4] = {0, 0, 0, 0};                       // exposed pixel sides: right, top, left, bottom
    int32_t leaf = -1;
};

// The 8-connected part of the mask with the most pixels, as a mask of its own.
Mask largest_part(const Mask& M) {
    std::vector<int32_t> label(M.on.size(), -1);
    std::vector<int32_t> sizes;
    std::deque<int32_t> queue;
    for (int32_t start = 0; start < static_cast<int32_t>(M.on.size()); start++) {
        if (!M.on[start] || label[start] >= 0) continue;
        int32_t id = static_cast<int32_t>(sizes.size());
        sizes.push_back(0);
        label[start] = id;
        queue.push_back(start);
        while (!queue.empty()) {
            int32_t p = queue.front();
            queue.pop_front();
            sizes[id]++;
            int32_t x = p % M.w, y = p / M.w;
            for (int32_t dy = -1; dy <= 1; dy++)
                for (int32_t dx = -1; dx <= 1; dx++) {
                    if (!M.at(x + dx, y + dy)) continue;
                    int32_t q = (y + dy) * M.w + x + dx;
                    if (label[q] < 0) {
                        label[q] = id;
                        queue.push_back(q);
                    }
                }
        }
    }
    Mask part;
    part.w = M.w;
    part.h = M.h;
    part.on.assign(M.on.size(), 0);
    if (sizes.empty()) return part;
    int32_t best = static_cast<int32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (size_t i = 0; i < M.on.size(); i++) part.on[i] = label[i] == best;
    return part;
}

// The outer outline of a one-part mask: the pixels along it in order, found by following the
// cracks between inside and outside pixels.  Each crack runs clockwise round its pixel, so
// cracks chain into closed loops; at a pinch of two diagonal pixels the walk turns so that
// the two stay one part.  The loop enclosing the largest area is the outer one.
std::vector<std::pair<int32_t, int32_t>> outline_pixels(const Mask& M) {
    struct Crack {
        int32_t fx, fy, tx, ty;  // from and to corner (x right, y down)
        int32_t px, py;          // its pixel
    };
    std::vector<Crack> cracks;
    for (int32_t y = 0; y < M.h; y++)
        for (int32_t x = 0; x < M.w; x++) {
            if (!M.at(x, y)) continue;
            if (!M.at(x, y - 1)) cracks.push_back({x, y, x + 1, y, x, y});
            if (!M.at(x + 1, y)) cracks.push_back({x + 1, y, x + 1, y + 1, x, y});
            if (!M.at(x, y + 1)) cracks.push_back({x + 1, y + 1, x, y + 1, x, y});
            if (!M.at(x - 1, y)) cracks.push_back({x, y + 1, x, y, x, y});
        }
    auto corner = [&](int32_t X, int32_t Y) { return static_cast<int64_t>(Y) * (M.w + 1) + X; };
    std::unordered_map<int64_t, std::array<int32_t, 2>> leaving;
    for (int32_t i = 0; i < static_cast<int32_t>(cracks.size()); i++) {
        auto& slot =
            leaving.try_emplace(corner(cracks[i].fx, cracks[i].fy), std::array<int32_t, 2>{-1, -1}).first->second;
        slot[slot[0] < 0 ? 0 : 1] = i;
    }
    std::vector<uint8_t> used(cracks.size(), 0);
    std::vector<int32_t> best;
    int64_t bestarea = -1;
    for (int32_t first = 0; first < static_cast<int32_t>(cracks.size()); first++) {
        if (used[first]) continue;
        std::vector<int32_t> loop;
        int64_t area2 = 0;
        int32_t c = first;
        while (c >= 0) {
            used[c] = 1;
            loop.push_back(c);
            const Crack& k = cracks[c];
            area2 += static_cast<int64_t>(k.fx) * k.ty - static_cast<int64_t>(k.tx) * k.fy;
            const auto& out = leaving[corner(k.tx, k.ty)];
            int32_t a = out[0] >= 0 && !used[out[0]] ? out[0] : -1;
            int32_t b = out[1] >= 0 && !used[out[1]] ? out[1] : -1;
            if (a >= 0 && b >= 0) {
                int32_t dx = k.tx - k.fx, dy = k.ty - k.fy;
                const Crack& ka = cracks[a];
                int32_t cross = dy * (ka.tx - ka.fx) - dx * (ka.ty - ka.fy);
                c = cross > 0 ? a : b;
            } else {
                c = a >= 0 ? a : b;
            }
        }
        if (std::llabs(area2) > bestarea) {
            bestarea = std::llabs(area2);
            best = loop;
        }
    }
    std::vector<std::pair<int32_t, int32_t>> pixels;
    for (int32_t c : best) pixels.emplace_back(cracks[c].px, cracks[c].py);
    return pixels;
}

// Builds the subtree over LEAVES (indices into NODES) and returns its node: halves by the
// median along the longer side of their box, so the tree stays balanced.
int32_t build_subtree(std::vector<Knot>& NODES, std::vector<int32_t> LEAVES) {
    if (LEAVES.size() == 1) return LEAVES[0];
    Knot box;
    box.x0 = box.y0 = 1e300;
    box.x1 = box.y1 = -1e300;
    for (int32_t l : LEAVES) {
        box.x0 = std::min(box.x0, NODES[l].x0);
        box.y0 = std::min(box.y0, NODES[l].y0);
        box.x1 = std::max(box.x1, NODES[l].x1);
        box.y1 = std::max(box.y1, NODES[l].y1);
    }
    bool across = box.x1 - box.x0 >= box.y1 - box.y0;
    std::sort(LEAVES.begin(), LEAVES.end(), [&](int32_t A, int32_t B) {
        double ka = across ? NODES[A].x0 + NODES[A].x1 : NODES[A].y0 + NODES[A].y1;
        double kb = across ? NODES[B].x0 + NODES[B].x1 : NODES[B].y0 + NODES[B].y1;
        if (ka != kb) return ka < kb;
        return A < B;
    });
    size_t half = (LEAVES.size() + 1) / 2;
    int32_t c1 = build_subtree(NODES, std::vector<int32_t>(LEAVES.begin(), LEAVES.begin() + half));
    int32_t c2 = build_subtree(NODES, std::vector<int32_t>(LEAVES.begin() + half, LEAVES.end()));
    box.child1 = c1;
    box.child2 = c2;
    box.border = NODES[c1].border | NODES[c2].border;
    NODES.push_back(box);
    return static_cast<int32_t>(NODES.size()) - 1;
}

void build_tree(const SpriteSource& SRC, const Mask& M, Shape& SH) {
    int32_t g = SRC.cell > 0 ? SRC.cell : std::clamp(static_cast<int32_t>(std::nearbyint(std::sqrt(SH.pn) / 8)), 2, 16);
    int32_t xmin = INT_MAX, ymin = INT_MAX, xmax = -1, ymax = -1;
    for (int32_t y = 0; y < M.h; y++)
        for (int32_t x = 0; x < M.w; x++)
            if (M.at(x, y)) {
                xmin = std::min(xmin, x);
                ymin = std::min(ymin, y);
                xmax = std::max(xmax, x);
                ymax = std::max(ymax, y);
            }
    const int32_t gw = (xmax - xmin) / g + 1, gh = (ymax - ymin) / g + 1;
    std::vector<Cell> cells(static_cast<size_t>(gw) * gh);
    auto cell_of = [&](int32_t X, int32_t Y) -> Cell& {
        return cells[static_cast<size_t>((Y - ymin) / g) * gw + (X - xmin) / g];
    };
    for (int32_t y = ymin; y <= ymax; y++)
        for (int32_t x = xmin; x <= xmax; x++) {
            if (!M.at(x, y)) continue;
            Cell& c = cell_of(x, y);
            c.x0 = std::min(c.x0, x);
            c.y0 = std::min(c.y0, y);
            c.x1 = std::max(c.x1, x);
            c.y1 = std::max(c.y1, y);
            c.faces[0] += !M.at(x + 1, y);
            c.faces[1] += !M.at(x, y - 1);
            c.faces[2] += !M.at(x - 1, y);
            c.faces[3] += !M.at(x, y + 1);
        }
    // A side counts when at least half as many pixels face out through it as through the
    // side most exposed: a shallow slope is a top, a 45-degree one top and side.
    std::vector<Knot> nodes;
    for (Cell& c : cells) {
        if (c.x1 < 0) continue;
        Knot k;
        k.x0 = c.x0;
        k.y0 = c.y0;
        k.x1 = c.x1 + 1;
        k.y1 = c.y1 + 1;
        int32_t most = *std::max_element(c.faces, c.faces + 4);
        const uint8_t bits[4] = {BORDERRIGHT, BORDERTOP, BORDERLEFT, BORDERBOTTOM};
        for (int d = 0; d < 4; d++)
            if (c.faces[d] > 0 && 2 * c.faces[d] >= most) k.border |= bits[d];
        c.leaf = static_cast<int32_t>(nodes.size());
        nodes.push_back(k);
    }

    // The ring: the leaves along the outer outline of the largest part, counter-clockwise as
    // seen on screen; each leaf once, where the outline first reaches it.
    std::vector<int32_t> ring;
    for (auto [x, y] : outline_pixels(largest_part(M))) {
        int32_t leaf = cell_of(x, y).leaf;
        if (ring.empty() || ring.back() != leaf) ring.push_back(leaf);
    }
    while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    std::vector<uint8_t> seen(nodes.size(), 0);
    std::vector<int32_t> order;
    for (int32_t l : ring)
        if (!seen[l]) {
            seen[l] = 1;
            order.push_back(l);
        }
    double area2 = 0;  // screen coordinates: y up
    for (size_t i = 0; i < order.size(); i++) {
        const Knot& a = nodes[order[i]];
        const Knot& b = nodes[order[(i + 1) % order.size()]];
        double ax = a.x0 + a.x1, ay = -(a.y0 + a.y1), bx = b.x0 + b.x1, by = -(b.y0 + b.y1);
        area2 += ax * by - bx * ay;
    }
    if (area2 < 0) std::reverse(order.begin(), order.end());
    const int32_t n = static_cast<int32_t>(order.size());
    for (int32_t i = 0; i < n; i++) {
        Knot& k = nodes[order[i]];
        k.index = i;
        k.pred = (i + n - 1) % n;
        k.next = (i + 1) % n;
    }
    SH.indexn = n;

    std::vector<int32_t> leaves(nodes.size());
    std::iota(leaves.begin(), leaves.end(), 0);
    int32_t root = build_subtree(nodes, leaves);

    // Depth first from the root, CHILD1 first: the order the knots are written in.
    std::vector<int32_t> newindex(nodes.size(), -1), stack = {root};
    std::vector<int32_t> preorder;
    while (!stack.empty()) {
        int32_t k = stack.back();
        stack.pop_back();
        newindex[k] = static_cast<int32_t>(preorder.size());
        preorder.push_back(k);
        if (nodes[k].child2 >= 0) stack.push_back(nodes[k].child2);
        if (nodes[k].child1 >= 0) stack.push_back(nodes[k].child1);
    }
    for (int32_t k : preorder) {
        Knot kn = nodes[k];
        if (kn.child1 >= 0) kn.child1 = newindex[kn.child1];
        if (kn.child2 >= 0) kn.child2 = newindex[kn.child2];
        SH.knots.push_back(kn);
    }
}

int32_t marker_scan(const uint8_t* P) {
    for (int32_t k = 0; k < SCANCOLORN; k++) {
        bool near = true;
        for (int c = 0; c < 3; c++) near = near && std::abs(P[c] - SCANCOLORS[k][c]) <= 64;
        if (near) return k;
    }
    return -1;
}

}  // namespace

Shape build_shape(const SpriteSource& SRC, const Image& IMG, const Image* SCANLAYER) {
    Shape sh;
    Mask m;
    m.w = IMG.w;
    m.h = IMG.h;
    m.on.resize(static_cast<size_t>(IMG.w) * IMG.h);
    for (int32_t y = 0; y < IMG.h; y++)
        for (int32_t x = 0; x < IMG.w; x++) {
            bool opaque = IMG.px(x, y)[3] >= SRC.alpha;
            m.on[static_cast<size_t>(y) * IMG.w + x] = opaque;
            sh.pn += opaque;
        }
    if (SRC.tree) {
        if (sh.pn == 0) throw PackError(SRC.where + ": " + SRC.name + " has no opaque pixel for its knot tree");
        build_tree(SRC, m, sh);
    }
    if (SRC.scann > 0) {
        if (!SCANLAYER || SCANLAYER->w != IMG.w || SCANLAYER->h != IMG.h)
            throw PackError(SRC.where + ": marker layer " + SRC.scanpath + " must be as large as the image");
        sh.scans.resize(static_cast<size_t>(SRC.scann));
        for (int32_t y = 0; y < IMG.h; y++)
            for (int32_t x = 0; x < IMG.w; x++) {
                const uint8_t* p = SCANLAYER->px(x, y);
                if (p[3] < 128) continue;
                int32_t k = marker_scan(p);
                if (k < 0 || k >= SRC.scann)
                    throw PackError(SRC.where + ": " + SRC.scanpath + " pixel " + std::to_string(x) + "," +
                                    std::to_string(y) + " has no marker colour of scans 0.." +
                                    std::to_string(SRC.scann - 1));
                sh.scans[static_cast<size_t>(k)].emplace_back(x, y);
            }
    }
    return sh;
}
