// Writes sprite packs byte by byte for the imagex tests, so that a test can lay out exactly the
// records it needs and then damage single fields.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testpack {

// The numbers index, pred and next are ring numbers and go out as they stand, while child1 and
// child2 are positions in the knots vector that make turns into file offsets; -1 means none.
struct Knot {
    int32_t index = -1, pred = -1, next = -1;
    int32_t child1 = -1, child2 = -1;  // indices into the sprite's knots
    double x = 0, y = 0, b = 0, h = 0;
    uint8_t border = 0;
};

// The length of bytes is what make writes as the level's size; it is not compared with w, h and
// the sprite's bpp.
struct Level {
    int32_t w = 1, h = 1;
    std::string bytes;
};

struct Sprite {
    int32_t b = 1, h = 1;
    int32_t bpp = 4;
    int32_t intform = -1;
    bool repeat = false;
    double bfak = 1, hfak = 1;
    // A record has 17 level slots, so no more than 17 levels fit.
    std::vector<Level> levels;  // level 0 first
    std::vector<Knot> knots;    // knots[0] is the root
    int32_t indexn = 0;
    int32_t pn = 0;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> scans;
    // Must name a smaller sprite index, because make copies an offset it has already stored.
    int32_t sharetree = -1;  // use the tree of this earlier sprite instead
};

// Where things went, for tests that patch the bytes afterwards.
struct Layout {
    std::vector<int64_t> treepos, scanpos;
    int64_t knotbegin = 0, knotend = 0, d = 0;
    // 349 is the length of one record as make writes it, so a field sits at record(i) plus its R_
    // offset.
    int64_t record(size_t I) const { return d + 349 * static_cast<int64_t>(I); }
};

// Little-endian, low 32 bits only; -1 becomes four FF bytes.
inline void put32(std::string& S, int64_t V) {
    uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(V));
    for (int i = 0; i < 4; i++) S += static_cast<char>(u >> (8 * i) & 0xFF);
}

// Copies the bits of the double, lowest byte first, so no rounding comes between test and reader.
inline void putf(std::string& S, double V) {
    uint64_t u;
    std::memcpy(&u, &V, sizeof u);
    for (int i = 0; i < 8; i++) S += static_cast<char>(u >> (8 * i) & 0xFF);
}

// Overwrites four bytes in place, in the byte order of put32; AT to AT + 3 must lie inside the
// string.
inline void patch32(std::string& S, int64_t AT, int32_t V) {
    for (int i = 0; i < 4; i++)
        S[static_cast<size_t>(AT + i)] = static_cast<char>(static_cast<uint32_t>(V) >> (8 * i) & 0xFF);
}

// Solid-colour level of W x H pixels, BPP bytes each.
inline Level solid(int32_t W, int32_t H, const std::string& PIXEL) {
    Level l{W, H, {}};
    for (int32_t i = 0; i < W * H; i++) l.bytes += PIXEL;
    return l;
}

// Lays out level bytes, knots, scans, one record per sprite and a 12-byte trailer, in that order.
// Offsets are collected while the data grows, since the records that hold them come last. Nothing
// is checked, so a test can also build a pack that the reader must refuse.
inline std::string make(const std::vector<Sprite>& SPRITES, Layout* OUT = nullptr) {
    Layout lay;
    std::string data;
    std::vector<int64_t> fposdata;
    for (const Sprite& s : SPRITES) {
        fposdata.push_back(static_cast<int64_t>(data.size()));
        for (const Level& l : s.levels) data += l.bytes;
    }
    lay.knotbegin = static_cast<int64_t>(data.size());
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Sprite& s = SPRITES[i];
        if (s.sharetree >= 0) {
            lay.treepos.push_back(lay.treepos[static_cast<size_t>(s.sharetree)]);
            continue;
        }
        int64_t base = static_cast<int64_t>(data.size());
        // Zero stands for a sprite without a tree.
        lay.treepos.push_back(s.knots.empty() ? 0 : base);
        // A knot takes 7 * 4 + 5 * 8 + 1 = 69 bytes. With base 23, the knot at position 2 is named
        // by offset 23 + 138 = 161.
        for (const Knot& k : s.knots) {
            put32(data, k.index);
            put32(data, k.pred);
            put32(data, k.next);
            put32(data, 0);
            put32(data, 0);
            put32(data, k.child1 < 0 ? -1 : base + 69 * k.child1);
            put32(data, k.child2 < 0 ? -1 : base + 69 * k.child2);
            putf(data, k.x);
            putf(data, k.y);
            putf(data, k.b);
            putf(data, k.h);
            putf(data, 0);
            data += static_cast<char>(k.border);
        }
    }
    lay.knotend = static_cast<int64_t>(data.size());
    for (const Sprite& s : SPRITES) {
        if (s.scans.empty()) {
            lay.scanpos.push_back(0);
            continue;
        }
        int64_t base = static_cast<int64_t>(data.size());
        lay.scanpos.push_back(base);
        // The pixel lists follow all scan records of the sprite. Two scans at base 230 put the
        // first list at 254; if that holds one pixel, the second starts at 262.
        int64_t pix = base + 12 * static_cast<int64_t>(s.scans.size());
        for (const auto& sc : s.scans) {
            put32(data, 0);
            put32(data, pix);
            put32(data, static_cast<int64_t>(sc.size()));
            pix += 8 * static_cast<int64_t>(sc.size());
        }
        for (const auto& sc : s.scans)
            for (auto [x, y] : sc) {
                put32(data, x);
                put32(data, y);
            }
    }
    lay.d = static_cast<int64_t>(data.size());
    std::string out = data;
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Sprite& s = SPRITES[i];
        std::string r;
        put32(r, 0);
        put32(r, 0);
        put32(r, s.b);
        put32(r, s.h);
        for (int j = 0; j < 17; j++) put32(r, j < static_cast<int>(s.levels.size()) ? s.levels[j].w : 0);
        for (int j = 0; j < 17; j++) put32(r, j < static_cast<int>(s.levels.size()) ? s.levels[j].h : 0);
        // The index of the last level, not the number of levels: two levels give 1, none gives -1.
        put32(r, static_cast<int64_t>(s.levels.size()) - 1);
        putf(r, s.bfak);
        putf(r, s.hfak);
        put32(r, s.bpp);
        put32(r, s.intform);
        r += static_cast<char>(s.repeat ? 1 : 0);
        for (int j = 0; j < 17; j++)
            put32(r, j < static_cast<int>(s.levels.size()) ? static_cast<int64_t>(s.levels[j].bytes.size()) : 0);
        for (int j = 0; j < 17; j++) put32(r, 0);
        put32(r, 0);
        put32(r, s.indexn);
        put32(r, 0);
        put32(r, static_cast<int64_t>(s.scans.size()));
        put32(r, fposdata[i]);
        put32(r, lay.treepos[i]);
        put32(r, lay.scanpos[i]);
        put32(r, s.pn);
        out += r;
    }
    // The trailer holds the sprite count, then begin and end of the knot run; tests patch these at
    // size - 12, size - 8 and size - 4.
    put32(out, static_cast<int64_t>(SPRITES.size()));
    put32(out, lay.knotbegin);
    put32(out, lay.knotend);
    if (OUT) *OUT = lay;
    return out;
}

// Offsets of sprite record fields.
constexpr int64_t R_B2 = 16, R_H2 = 84, R_MIPMAPN = 152, R_BPP = 172, R_SIZE = 181, R_SCANN = 329, R_FPOSDATA = 333,
                  R_FPOSTREE = 337, R_FPOSSCAN = 341;
// Offsets of knot record fields.
constexpr int64_t K_INDEX = 0, K_PRED = 4, K_NEXT = 8, K_FPOSCHILD1 = 20, K_FPOSCHILD2 = 24;

}  // namespace testpack
