#include "framework/imagex.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include "framework/binfile.h"
#include "framework/exitchain.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/textfile.h"

SPRITETYP SPRITELIST[SPRITEMAXN];
int32_t SPRITEN = 0;
uint32_t SPRITELISTID = 0;
int32_t OGLMAJOR = 0;
int32_t OGLMINOR = 0;
KNOTPTR DEBUGKNOT = nullptr;

namespace {

uint8_t* MEMPACK = nullptr;  // the pack's data area while its level bytes are held

// The parsed knots, scans and scan pixels of the pack held in MEMPACK; sprite records point
// into them.  Sized once per read, so the pointers stay valid until the pack is released.
std::vector<KNOTTYP> pack_knots;
std::vector<SCANTYP> pack_scans;
std::vector<PIXTYP> pack_pixels;

// The records from here on hold their defaults: no pack has filled them since the last clear.
// A clear leaves them alone, so the table (4 MB) is paid for only as far as packs reach.
int32_t sprites_filled = 0;

void clear_sprites() {
    const int32_t n = std::clamp(std::max(sprites_filled, SPRITEN), 0, SPRITEMAXN);
    for (int32_t i = 0; i < n; i++) SPRITELIST[i] = SPRITETYP{};
    sprites_filled = SPRITEN = 0;
    DEBUGKNOT = nullptr;  // it pointed into a tree that is gone
}

// The sprites are a pack's: their trees and scans lie in the vectors above, their levels in
// MEMPACK until IMAGE_DROPLEVELS lets it go.
bool sprites_from_pack = false;

void release_pack() {
    delete[] MEMPACK;
    MEMPACK = nullptr;
    sprites_from_pack = false;
    std::vector<KNOTTYP>().swap(pack_knots);
    std::vector<SCANTYP>().swap(pack_scans);
    std::vector<PIXTYP>().swap(pack_pixels);
}

// The pack, or else the sprites made piece by piece, which own their parts: level data and scans
// with new[], trees knot by knot with new.
void release_sprites() {
    if (sprites_from_pack || MEMPACK) {
        release_pack();
    } else {
        for (int32_t i = 0; i < SPRITEN; i++) {
            SPRITETYP& s = SPRITELIST[i];
            if (s.SCAN) {
                for (int32_t j = 0; j < s.SCANN; j++) delete[] s.SCAN[j].FIRSTPIX;
                delete[] s.SCAN;
            }
            FREE_KNOT(s.TREE);
            for (uint8_t*& p : s.DATA) {
                delete[] p;
                p = nullptr;
            }
        }
    }
    clear_sprites();
}

// The state a pack reader leaves behind when it refuses a file: nothing held.
void refuse(const std::string& MESSAGE) {
    release_pack();
    clear_sprites();
    DOERROR(MESSAGE);
}

bool read_at(FILE* F, int64_t POS, uint8_t* BUF, size_t N) {
    if (N == 0) return true;
    if (fseeko(F, static_cast<off_t>(POS), SEEK_SET) != 0) return false;
    return std::fread(BUF, 1, N, F) == N;
}

// Offset and length both inside the data area of D bytes.
bool inside(int64_t POS, int64_t LEN, int64_t D) { return POS >= 0 && LEN >= 0 && POS + LEN <= D; }

std::string sprite_text(int32_t I) { return "sprite " + std::to_string(I) + ": "; }

void parse_sprite(const uint8_t* R, SPRITETYP& S) {
    // ID, LISTID and the pointer slots of the file mean nothing here; GL names are ours to make.
    S.B = get_i32(R + 8);
    S.H = get_i32(R + 12);
    for (int j = 0; j <= MIPMAPMAXN; j++) {
        S.B2[j] = get_i32(R + 16 + 4 * j);
        S.H2[j] = get_i32(R + 84 + 4 * j);
        S.SIZE[j] = get_i32(R + 181 + 4 * j);
    }
    S.MIPMAPN = get_i32(R + 152);
    S.BFAK = get_f64(R + 156);
    S.HFAK = get_f64(R + 164);
    S.BPP = get_i32(R + 172);
    S.INTFORM = get_i32(R + 176);
    S.REPEATABLE = R[180] != 0;
    S.INDEXN = get_i32(R + 321);
    S.SCANN = get_i32(R + 329);
    S.FPOSDATA = get_i32(R + 333);
    S.FPOSTREE = get_i32(R + 337);
    S.FPOSSCAN = get_i32(R + 341);
    S.PN = get_i32(R + 345);
}

// The reason a sprite's levels do not fit its data area, or "" when they do.
std::string check_levels(const SPRITETYP& S, int64_t D) {
    if (S.MIPMAPN < 0 || S.MIPMAPN > MIPMAPMAXN) return "mip level count " + std::to_string(S.MIPMAPN);
    if (S.INTFORM == -1 && S.BPP != 3 && S.BPP != 4) return "bytes per pixel " + std::to_string(S.BPP);
    int64_t pos = S.FPOSDATA;
    for (int j = 0; j <= S.MIPMAPN; j++) {
        if (S.B2[j] < 1 || S.H2[j] < 1 || S.B2[j] > TEXTUREMAXSIZE || S.H2[j] > TEXTUREMAXSIZE)
            return "level " + std::to_string(j) + " size " + std::to_string(S.B2[j]) + "x" + std::to_string(S.H2[j]);
        // GL reads width x height x BPP bytes of an uncompressed level, whatever SIZE says.
        if (S.INTFORM == -1 && S.SIZE[j] < static_cast<int64_t>(S.B2[j]) * S.H2[j] * S.BPP)
            return "level " + std::to_string(j) + " shorter than its pixels";
        if (!inside(pos, S.SIZE[j], D)) return "level " + std::to_string(j) + " outside the data area";
        pos += S.SIZE[j];
    }
    return "";
}

// The pack being read: its data area of D bytes in MEMPACK, its N sprite records and the run
// of knot records inside the data area.
struct pack_areas {
    std::string corrupt;  // "imgpack corrupt: <file>: "
    int32_t n = 0;
    int64_t d = 0;
    int32_t knotbegin = 0, knotend = 0;
    std::vector<uint8_t> records;
    // Sprites that name the same scan array share its parsed records: (offset, count) -> first.
    std::map<std::pair<int32_t, int32_t>, int64_t> scanarrays;
};

// The knot record at data offset POS, or -1 when POS is not on the knot run's grid.
int32_t knot_at(const pack_areas& A, int32_t POS) {
    if (POS < A.knotbegin || POS >= A.knotend || (POS - A.knotbegin) % KNOTRECSIZE != 0) return -1;
    return (POS - A.knotbegin) / KNOTRECSIZE;
}

// The trailer is the only place that counts the sprites, so a pack cut short (a broken download
// or copy) ends in bytes that were never meant as a trailer; the player is told that in words.
const std::string cut = "cut short or damaged: ";

// What is wrong with a trailer, or "" when it fits a file of FILESIZE bytes.
std::string trailer_fault(int64_t FILESIZE, int32_t N, int32_t KNOTBEGIN, int32_t KNOTEND) {
    if (N < 0) return cut + "its end announces a negative sprite count";
    const std::string announces = cut + "its end announces " + std::to_string(N) + (N == 1 ? " sprite" : " sprites");
    if (N > SPRITEMAXN) return announces + ", more than " + std::to_string(SPRITEMAXN);
    const int64_t d = FILESIZE - PACKTRAILERSIZE - static_cast<int64_t>(SPRITERECSIZE) * N;
    if (d < 0) return announces + ", more than its " + std::to_string(FILESIZE) + " bytes hold";
    if (d > NOLINK) return "data area beyond 2 GiB";
    // Nothing could use the bytes before the trailer of a pack without sprites.
    if (N == 0 && d > 0)
        return cut + "its end announces no sprites, yet " + std::to_string(d) + " bytes come before it";
    if (!inside(KNOTBEGIN, static_cast<int64_t>(KNOTEND) - KNOTBEGIN, d) || (KNOTEND - KNOTBEGIN) % KNOTRECSIZE != 0)
        return cut + "its end places the knot run at " + std::to_string(KNOTBEGIN) + ".." + std::to_string(KNOTEND) +
               ", which is not whole knots within its " + std::to_string(d) + " bytes of data";
    return "";
}

// The file: trailer, the sprite records that end where it begins, and the data area into
// MEMPACK.  Returns the reason for refusing the pack, or "".
std::string read_areas(const std::string& FNAME, pack_areas& A) {
    std::string path = text_resolve_path(FNAME);
    int64_t filesize = 0;
    file_ptr f = open_regular_file(path.c_str(), filesize);
    if (!f) return "file " + FNAME + " " + std::to_string(text_error_code(errno, path));
    auto readfail = [&]() {
        return "file " + FNAME + " " + std::to_string(text_error_code(errno ? errno : EIO, path));
    };

    if (filesize < PACKTRAILERSIZE)
        return A.corrupt + cut + std::to_string(filesize) + " bytes are too few for a sprite pack";
    uint8_t trailer[PACKTRAILERSIZE];
    if (!read_at(f.get(), filesize - PACKTRAILERSIZE, trailer, sizeof trailer)) return readfail();
    A.n = get_i32(trailer);
    A.knotbegin = get_i32(trailer + 4);
    A.knotend = get_i32(trailer + 8);
    std::string why = trailer_fault(filesize, A.n, A.knotbegin, A.knotend);
    if (!why.empty()) return A.corrupt + why;
    A.d = filesize - PACKTRAILERSIZE - static_cast<int64_t>(SPRITERECSIZE) * A.n;

    try {
        A.records.resize(static_cast<size_t>(SPRITERECSIZE) * A.n);
    } catch (const std::bad_alloc&) {
        return "imgpack out of memory";
    }
    if (!read_at(f.get(), A.d, A.records.data(), A.records.size())) return readfail();
    MEMPACK = new (std::nothrow) uint8_t[static_cast<size_t>(A.d > 0 ? A.d : 1)];
    if (!MEMPACK) return "imgpack out of memory";
    sprites_from_pack = true;
    if (!read_at(f.get(), 0, MEMPACK, static_cast<size_t>(A.d))) return readfail();
    return "";
}

// Step 1, the knots: every record of the run converted once, its children checked to lie on
// the run's grid.
std::string read_knots(const pack_areas& A, double SFACNORM) {
    const int32_t knotn = (A.knotend - A.knotbegin) / KNOTRECSIZE;
    try {
        pack_knots.resize(static_cast<size_t>(knotn));
    } catch (const std::bad_alloc&) {
        return "imgpack out of memory";
    }
    for (int32_t k = 0; k < knotn; k++) {
        const uint8_t* r = MEMPACK + A.knotbegin + static_cast<int64_t>(k) * KNOTRECSIZE;
        KNOTTYP& kn = pack_knots[k];
        kn.INDEX = get_i32(r);
        kn.PREDINDEX = get_i32(r + 4);
        kn.NEXTINDEX = get_i32(r + 8);
        kn.FPOSCHILD1 = get_i32(r + 20);
        kn.FPOSCHILD2 = get_i32(r + 24);
        const std::string at = A.corrupt + "knot at " + std::to_string(A.knotbegin + k * KNOTRECSIZE) + ": ";
        if (kn.FPOSCHILD1 == -1 && kn.FPOSCHILD2 != -1) return at + "second child without a first";
        int32_t c1 = kn.FPOSCHILD1 == -1 ? -1 : knot_at(A, kn.FPOSCHILD1);
        int32_t c2 = kn.FPOSCHILD2 == -1 ? -1 : knot_at(A, kn.FPOSCHILD2);
        if ((kn.FPOSCHILD1 != -1 && c1 < 0) || (kn.FPOSCHILD2 != -1 && c2 < 0))
            return at + "child offset off the knot run";
        kn.CHILD1 = c1 < 0 ? nullptr : &pack_knots[c1];
        kn.CHILD2 = c2 < 0 ? nullptr : &pack_knots[c2];
        kn.X = get_f64(r + 28) * SFACNORM;
        kn.Y = get_f64(r + 36) * SFACNORM;
        kn.B = get_f64(r + 44) * SFACNORM;
        kn.H = get_f64(r + 52) * SFACNORM;
        kn.EDGEDIST = std::sqrt(kn.B * kn.B * 0.25 + kn.H * kn.H * 0.25);
        kn.BORDER = r[68];
    }
    return "";
}

// Step 2, the sprites: records parsed, their levels, trees and scans checked against the data
// area, then the level addresses and the scans fixed up.
std::string read_sprites(pack_areas& A) {
    int64_t scantotal = 0, pixtotal = 0;
    sprites_filled = A.n;  // a refused pack leaves records filled up to here
    for (int32_t i = 0; i < A.n; i++) {
        SPRITETYP& s = SPRITELIST[i];
        parse_sprite(A.records.data() + static_cast<size_t>(SPRITERECSIZE) * i, s);
        const std::string at = A.corrupt + sprite_text(i);
        std::string why = check_levels(s, A.d);
        if (!why.empty()) return at + why;
        if (s.FPOSTREE != 0 && knot_at(A, s.FPOSTREE) < 0) return at + "tree off the knot run";
        if (s.FPOSSCAN == 0) {
            s.SCANN = 0;
            continue;
        }
        if (s.SCANN < 0 || !inside(s.FPOSSCAN, static_cast<int64_t>(s.SCANN) * SCANRECSIZE, A.d))
            return at + "scans outside the data area";
        if (!A.scanarrays.emplace(std::make_pair(s.FPOSSCAN, s.SCANN), scantotal).second) continue;
        for (int32_t j = 0; j < s.SCANN; j++) {
            const uint8_t* r = MEMPACK + s.FPOSSCAN + static_cast<int64_t>(j) * SCANRECSIZE;
            int32_t first = get_i32(r + 4), pixn = get_i32(r + 8);
            if (pixn < 0 || !inside(first, static_cast<int64_t>(pixn) * PIXRECSIZE, A.d))
                return at + "scan " + std::to_string(j) + " outside the data area";
            pixtotal += pixn;
        }
        scantotal += s.SCANN;
    }
    // Scans that would not fit side by side overlap: refused, so a small file cannot make us
    // parse the same bytes over and over.
    if (scantotal * SCANRECSIZE > A.d || pixtotal * PIXRECSIZE > A.d) return A.corrupt + "scans overlap";
    // One spare record each, so a scan array of no scans (or a scan of no pixels) is not nil.
    try {
        pack_scans.resize(static_cast<size_t>(scantotal) + 1);
        pack_pixels.resize(static_cast<size_t>(pixtotal) + 1);
    } catch (const std::bad_alloc&) {
        return "imgpack out of memory";
    }

    size_t scannext = 0, pixnext = 0;
    for (int32_t i = 0; i < A.n; i++) {
        SPRITETYP& s = SPRITELIST[i];
        int64_t pos = s.FPOSDATA;
        for (int j = 0; j <= s.MIPMAPN; j++) {
            s.DATA[j] = MEMPACK + pos;
            pos += s.SIZE[j];
        }
        if (s.FPOSSCAN == 0) continue;
        int64_t first = A.scanarrays[std::make_pair(s.FPOSSCAN, s.SCANN)];
        s.SCAN = &pack_scans[static_cast<size_t>(first)];
        if (first != static_cast<int64_t>(scannext)) continue;  // shared, done
        for (int32_t j = 0; j < s.SCANN; j++) {
            const uint8_t* r = MEMPACK + s.FPOSSCAN + static_cast<int64_t>(j) * SCANRECSIZE;
            SCANTYP& sc = pack_scans[scannext++];
            sc.FPOSFIRSTPIX = get_i32(r + 4);
            sc.PIXN = get_i32(r + 8);
            sc.FIRSTPIX = &pack_pixels[pixnext];
            for (int32_t p = 0; p < sc.PIXN; p++) {
                const uint8_t* px = MEMPACK + sc.FPOSFIRSTPIX + static_cast<int64_t>(p) * PIXRECSIZE;
                pack_pixels[pixnext].X = get_i32(px);
                pack_pixels[pixnext].Y = get_i32(px + 4);
                pixnext++;
            }
        }
    }
    return "";
}

// Step 3, the tree links: every knot belongs to one tree at most (sprites may share a whole
// tree), trees are trees, and every ring link names a knot of its tree.
std::string link_trees(const pack_areas& A) {
    std::vector<int32_t> treeof(pack_knots.size(), -1);
    std::unordered_map<int32_t, KNOTPTR> outline;
    std::vector<std::pair<KNOTPTR, int32_t>> stack;
    std::vector<KNOTPTR> leaves;
    for (int32_t i = 0; i < A.n; i++) {
        SPRITETYP& s = SPRITELIST[i];
        if (s.FPOSTREE == 0) continue;
        int32_t root = knot_at(A, s.FPOSTREE);
        s.TREE = &pack_knots[root];
        if (treeof[root] >= 0 && SPRITELIST[treeof[root]].FPOSTREE == s.FPOSTREE) continue;  // shared, done
        const std::string at = A.corrupt + sprite_text(i);
        // Depth first, CHILD1 before CHILD2: the order in which the searches find a ring index.
        outline.clear();
        stack.clear();
        leaves.clear();
        stack.emplace_back(s.TREE, 1);
        while (!stack.empty()) {
            auto [kn, depth] = stack.back();
            stack.pop_back();
            int32_t k = static_cast<int32_t>(kn - pack_knots.data());
            if (treeof[k] >= 0) return at + "knots shared between trees or in a loop";
            treeof[k] = i;
            if (depth > KNOTTREEMAXDEPTH) return at + "knot tree too deep";
            if (!kn->CHILD1) {
                if (kn->INDEX != -1) {
                    outline.emplace(kn->INDEX, kn);
                    leaves.push_back(kn);
                }
                continue;
            }
            if (kn->CHILD2) stack.emplace_back(kn->CHILD2, depth + 1);
            stack.emplace_back(kn->CHILD1, depth + 1);
        }
        // The links VISIT_KNOT_INDEX makes, found in one pass.
        for (KNOTPTR kn : leaves) {
            auto pred = outline.find(kn->PREDINDEX);
            auto next = outline.find(kn->NEXTINDEX);
            if (pred == outline.end() || next == outline.end())
                return at + "outline knot " + std::to_string(kn->INDEX) + " links to a missing index";
            kn->PRED = pred->second;
            kn->NEXT = next->second;
        }
    }
    return "";
}

// ---- shared pages ----

// A page is as wide as this and grows in height up to the other (both capped by the driver's
// largest texture); heights stay multiples of 8, so levels 1 .. 3 of a page halve exactly.
constexpr int32_t PAGEWIDTH = 1024;
constexpr int32_t PAGEHEIGHTMAX = 4096;
// Levels 0 .. PAGEEXACTLEVELS of a page are the sprites' own levels, each with a border of
// SPRITEPAGEBORDER >> level edge copies; the smaller ones are averaged from the page itself.
// Level 3 is exact too, so what a small sprite drawn small shows does not hang on its
// neighbours in the page (which change whenever the pack's sprites do).
constexpr int32_t PAGEEXACTLEVELS = 3;
static_assert(SPRITEPAGEBORDER >> PAGEEXACTLEVELS >= 1);

struct sprite_page {
    uint32_t id = 0;
    int32_t w = 0, h = 0;
};
sprite_page pages[SPRITEPAGEMAXN];
int32_t pagen = 0;

// The page level last read back, kept for the sprites of one page read one after another (the
// glyphs of a font); let go with the pages.
struct page_readback {
    std::vector<uint8_t> texels;
    int32_t page = -1, level = -1;
};
page_readback readback;

// The cell of a sprite in its page, at level 0: corner and size, the sprite at the corner plus
// the border.
struct page_cell {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

int32_t align8(int32_t V) { return (V + 7) / 8 * 8; }

// Marked pixels-only and every level readable from its bytes: it needs no texture.
bool textureless(const SPRITETYP& S) {
    if (!S.PIXELSONLY || S.INTFORM != -1 || S.MIPMAPN < 0 || S.MIPMAPN > MIPMAPMAXN) return false;
    for (int j = 0; j <= S.MIPMAPN; j++)
        if (S.DATA[j] == nullptr) return false;
    return true;
}

// Uncompressed, clamping, and its chain halves (rounding down) to 1 x 1 as a page's does.
bool pageable(const SPRITETYP& S) {
    if (textureless(S) || S.INTFORM != -1 || S.REPEATABLE || (S.BPP != 3 && S.BPP != 4)) return false;
    for (int j = 1; j <= S.MIPMAPN; j++)
        if (S.B2[j] != std::max(1, S.B2[0] >> j) || S.H2[j] != std::max(1, S.H2[0] >> j)) return false;
    return S.B2[S.MIPMAPN] == 1 && S.H2[S.MIPMAPN] == 1;
}

// Shelves, tallest cells first: each sprite that fits gets its page (PAGE) and its cell; the
// pages' sizes are set.  Sprites left over keep PAGE -1.
void place_cells(std::vector<page_cell>& CELL, int32_t MAXSIZE) {
    const int32_t pw = std::min(PAGEWIDTH, MAXSIZE), phmax = std::min(PAGEHEIGHTMAX, MAXSIZE) / 8 * 8;
    std::vector<int32_t> order;
    for (int32_t i = 0; i < SPRITEN; i++) {
        const SPRITETYP& s = SPRITELIST[i];
        if (!pageable(s)) continue;
        CELL[i] = {0, 0, align8(s.B2[0]) + 2 * SPRITEPAGEBORDER, align8(s.H2[0]) + 2 * SPRITEPAGEBORDER};
        if (CELL[i].w <= pw && CELL[i].h <= phmax) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t A, int32_t B) { return CELL[A].h > CELL[B].h; });
    int32_t page = -1, x = 0, y = 0, shelf = 0;
    for (int32_t i : order) {
        page_cell& c = CELL[i];
        if (page >= 0 && x + c.w > pw) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (page < 0 || y + c.h > phmax) {
            if (page + 1 >= SPRITEPAGEMAXN) break;
            page++;
            pages[page] = {0, pw, 0};
            x = y = shelf = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w;
        shelf = std::max(shelf, c.h);
        pages[page].h = std::max(pages[page].h, y + c.h);
        SPRITELIST[i].PAGE = page;
    }
    pagen = page + 1;
}

// The cell of sprite I in its page.
TEXCELLTYP sprite_cell(const page_cell& C) {
    return TEXCELLTYP{C.x, C.y, C.w, C.h, C.x + SPRITEPAGEBORDER, C.y + SPRITEPAGEBORDER};
}

// Level J (at most PAGEEXACTLEVELS) of page P, blue, green, red, alpha: every cell filled from
// its sprite's level J (its last when its chain is shorter).
void fill_exact_level(int32_t P, int32_t J, const std::vector<page_cell>& CELL, std::vector<uint8_t>& OUT) {
    const int32_t w = pages[P].w >> J, h = pages[P].h >> J;
    OUT.assign(static_cast<size_t>(w) * h * 4, 0);
    std::vector<uint8_t> texels;
    for (int32_t i = 0; i < SPRITEN; i++) {
        const SPRITETYP& s = SPRITELIST[i];
        if (s.PAGE != P) continue;
        const int32_t lv = std::min(J, s.MIPMAPN);
        if (!IMAGE_LEVELPIXELS(i, lv, texels)) continue;
        if (lv == J) {
            IMAGE_FILLCELL(s, J, texels, sprite_cell(CELL[i]), OUT, w);
            continue;
        }
        // A chain ended at 1 x 1 before this level: that texel all over the cell.
        const page_cell& c = CELL[i];
        for (int32_t y = c.y >> J; y < (c.y + c.h) >> J; y++)
            for (int32_t x = c.x >> J; x < (c.x + c.w) >> J; x++)
                std::copy_n(texels.data(), 4, &OUT[(static_cast<size_t>(y) * w + x) * 4]);
    }
}

// U texels into a row or column of N texels (texel centres at .5), filtered linearly between
// the two nearest, clamped to its edge.
struct texel_pair {
    int32_t a = 0, b = 0;
    double w = 0;  // share of b
};
texel_pair between(double U, int32_t N) {
    const double u = std::clamp(U - 0.5, 0.0, static_cast<double>(N - 1));
    const int32_t a = static_cast<int32_t>(u);
    return texel_pair{a, std::min(a + 1, N - 1), u - a};
}

// The next level of a W x H one: halved (rounding down), averaged with premultiplied alpha as
// the pack's own chains are, so transparent texels lend no colour.
void halve_level(std::vector<uint8_t>& LEVEL, int32_t& W, int32_t& H) {
    const int32_t dw = std::max(1, W / 2), dh = std::max(1, H / 2);
    std::vector<uint8_t> d(static_cast<size_t>(dw) * dh * 4);
    for (int32_t y = 0; y < dh; y++)
        for (int32_t x = 0; x < dw; x++) {
            double sum[4] = {0, 0, 0, 0};
            int32_t count = 0;
            for (int32_t sy = y * H / dh; sy < (y + 1) * H / dh; sy++)
                for (int32_t sx = x * W / dw; sx < (x + 1) * W / dw; sx++) {
                    const uint8_t* p = &LEVEL[(static_cast<size_t>(sy) * W + sx) * 4];
                    for (int c = 0; c < 3; c++) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                    count++;
                }
            uint8_t* q = &d[(static_cast<size_t>(y) * dw + x) * 4];
            for (int c = 0; c < 3; c++) q[c] = sum[3] > 0 ? static_cast<uint8_t>(std::nearbyint(sum[c] / sum[3])) : 0;
            q[3] = static_cast<uint8_t>(std::nearbyint(sum[3] / count));
        }
    LEVEL.swap(d);
    W = dw;
    H = dh;
}

void texture_parameters(int32_t WRAP, int32_t MAXLEVEL) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WRAP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WRAP);
    // A chain that stops before 1 x 1 is still complete, so the sprite draws textured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MAXLEVEL);
}

// Page P's texture with its whole chain; its sprites learn where they lie in it.
void build_page(int32_t P, const std::vector<page_cell>& CELL) {
    GLuint id = 0;
    glGenTextures(1, &id);
    pages[P].id = id;
    glBindTexture(GL_TEXTURE_2D, id);
    int32_t w = pages[P].w, h = pages[P].h, levels = 0;
    while ((w >> levels) > 1 || (h >> levels) > 1) levels++;
    texture_parameters(GL_CLAMP_TO_EDGE, levels);
    std::vector<uint8_t> level;
    for (int32_t j = 0; j <= levels; j++) {
        if (j <= PAGEEXACTLEVELS) {
            fill_exact_level(P, j, CELL, level);
            w = pages[P].w >> j;
            h = pages[P].h >> j;
        } else {
            halve_level(level, w, h);
        }
        glTexImage2D(GL_TEXTURE_2D, j, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, level.data());
    }
    const double pw = pages[P].w, ph = pages[P].h;
    for (int32_t i = 0; i < SPRITEN; i++) {
        SPRITETYP& s = SPRITELIST[i];
        if (s.PAGE != P) continue;
        s.ID = id;
        s.S0 = (CELL[i].x + SPRITEPAGEBORDER) / pw;
        s.T0 = (CELL[i].y + SPRITEPAGEBORDER) / ph;
        s.SW = s.B2[0] / pw;
        s.TH = s.H2[0] / ph;
    }
}

// A texture of the sprite's own, its levels as the pack holds them.
void build_own_texture(SPRITETYP& S) {
    GLuint id = 0;
    glGenTextures(1, &id);
    S.ID = id;
    glBindTexture(GL_TEXTURE_2D, id);
    texture_parameters(S.REPEATABLE ? GL_REPEAT : GL_CLAMP_TO_EDGE, S.MIPMAPN);
    for (int j = 0; j <= S.MIPMAPN; j++) {
        if (S.INTFORM == -1)
            glTexImage2D(GL_TEXTURE_2D, j, S.BPP, S.B2[j], S.H2[j], 0, S.BPP == 3 ? GL_BGR : GL_BGRA, GL_UNSIGNED_BYTE,
                         S.DATA[j]);
        else
            glCompressedTexImage2D(GL_TEXTURE_2D, j, static_cast<GLenum>(S.INTFORM), S.B2[j], S.H2[j], 0, S.SIZE[j],
                                   S.DATA[j]);
    }
}

}  // namespace

void init_imagex() {
    reset_imagex();
    add_exitproc(IMAGE_EXIT);
}

void reset_imagex() {
    release_sprites();
    for (sprite_page& p : pages) p = sprite_page{};
    pagen = 0;
    readback = page_readback{};
    SPRITELISTID = 0;
    OGLMAJOR = OGLMINOR = 0;
}

void READ_IMGPACK(const std::string& FNAME, double SFACNORM) {
    release_pack();
    clear_sprites();
    pack_areas a;
    a.corrupt = "imgpack corrupt: " + FNAME + ": ";
    std::string why = read_areas(FNAME, a);
    if (why.empty()) why = read_knots(a, SFACNORM);
    if (why.empty()) why = read_sprites(a);
    if (why.empty()) why = link_trees(a);
    if (!why.empty()) return refuse(why);
    SPRITEN = a.n;
}

void put_sprite_quad(const SPRITETYP& S) {
    // Texture row 0 is the image's top, drawn at y = H (y points up).
    glBindTexture(GL_TEXTURE_2D, S.ID);
    glBegin(GL_QUADS);
    const double s0 = sprite_s(S, 0), s1 = sprite_s(S, S.BFAK), t0 = sprite_t(S, 0), t1 = sprite_t(S, S.HFAK);
    glTexCoord2d(s0, t0);
    glVertex2d(0, S.H);
    glTexCoord2d(s0, t1);
    glVertex2d(0, 0);
    glTexCoord2d(s1, t1);
    glVertex2d(S.B, 0);
    glTexCoord2d(s1, t0);
    glVertex2d(S.B, S.H);
    glEnd();
}

KNOTPTR FIND_KNOT_ANYINDEX(KNOTPTR AKNOT) {
    if (!AKNOT) return nullptr;
    if (!AKNOT->CHILD1) return AKNOT->INDEX != -1 ? AKNOT : nullptr;
    KNOTPTR k = FIND_KNOT_ANYINDEX(AKNOT->CHILD1);
    return k ? k : FIND_KNOT_ANYINDEX(AKNOT->CHILD2);
}

KNOTPTR FIND_KNOT_INDEX(KNOTPTR AKNOT, int32_t I) {
    if (!AKNOT) return nullptr;
    if (!AKNOT->CHILD1) return AKNOT->INDEX == I ? AKNOT : nullptr;
    KNOTPTR k = FIND_KNOT_INDEX(AKNOT->CHILD1, I);
    return k ? k : FIND_KNOT_INDEX(AKNOT->CHILD2, I);
}

void VISIT_KNOT_INDEX(KNOTPTR AKNOT, KNOTPTR TREE) {
    if (!AKNOT) return;
    if (AKNOT->CHILD1) {
        VISIT_KNOT_INDEX(AKNOT->CHILD1, TREE);
        VISIT_KNOT_INDEX(AKNOT->CHILD2, TREE);
        return;
    }
    if (AKNOT->INDEX == -1) return;
    AKNOT->PRED = FIND_KNOT_INDEX(TREE, AKNOT->PREDINDEX);
    AKNOT->NEXT = FIND_KNOT_INDEX(TREE, AKNOT->NEXTINDEX);
}

void FREE_KNOT(KNOTPTR AKNOT) {
    if (!AKNOT) return;
    FREE_KNOT(AKNOT->CHILD1);
    FREE_KNOT(AKNOT->CHILD2);
    delete AKNOT;
}

void IMAGE_GLBUILD(IMAGECALLBACK CALLBACK) {
    if (SPRITEN <= 0) return;
    SPRITELISTID = glGenLists(SPRITEN);
    if (SPRITELISTID == 0) {
        DOERROR("imgpack display lists not available");
        return;
    }
    // Levels are tightly packed; rows of 1 or 2 BGR pixels are not 4-byte aligned.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint maxsize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxsize);
    std::vector<page_cell> cell(static_cast<size_t>(SPRITEN));
    for (int32_t i = 0; i < SPRITEN; i++) SPRITELIST[i].PAGE = -1;
    place_cells(cell, std::max<GLint>(maxsize, 0));
    int32_t paged = 0, texels = 0;
    for (int32_t p = 0; p < pagen; p++) {
        build_page(p, cell);
        texels += pages[p].w * pages[p].h;
    }
    int32_t bare = 0;
    for (int32_t i = 0; i < SPRITEN; i++) {
        paged += SPRITELIST[i].PAGE >= 0;
        bare += textureless(SPRITELIST[i]);
    }
    LOGENTRY(std::to_string(paged) + " sprites in " + std::to_string(pagen) + " shared textures of " +
             std::to_string(texels) + " texels, " + std::to_string(bare) + " read for their pixels only");
    for (int32_t i = 0; i < SPRITEN; i++) {
        SPRITETYP& s = SPRITELIST[i];
        if (CALLBACK) CALLBACK();
        const bool bare_sprite = textureless(s);
        if (s.PAGE < 0 && !bare_sprite) build_own_texture(s);
        glNewList(SPRITELISTID + static_cast<GLuint>(i), GL_COMPILE);
        if (!bare_sprite) put_sprite_quad(s);
        glEndList();
        s.LISTID = SPRITELISTID + static_cast<uint32_t>(i);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

int32_t IMAGE_PAGEN() { return pagen; }

void IMAGE_PIXELSONLY(int32_t FIRST, int32_t N) {
    const int64_t from = std::max<int64_t>(FIRST, 0), to = std::min<int64_t>(int64_t{FIRST} + N, SPRITEN);
    for (int64_t i = from; i < to; i++) SPRITELIST[i].PIXELSONLY = true;
}

void IMAGE_FILLCELL(const SPRITETYP& S, int32_t LEVEL, const std::vector<uint8_t>& TEXELS, const TEXCELLTYP& C,
                    std::vector<uint8_t>& TEX, int32_t TEXW) {
    const int32_t gw = S.B2[LEVEL], gh = S.H2[LEVEL];
    if (gw <= 0 || gh <= 0 || S.B2[0] <= 0 || S.H2[0] <= 0) return;
    const double scale = 1.0 / (1 << LEVEL);
    // Own texels per texel of the cell at this level.
    const double sx = gw / (S.B2[0] * scale), sy = gh / (S.H2[0] * scale);
    const double ox = C.OX * scale, oy = C.OY * scale;
    const int32_t x0 = C.X >> LEVEL, y0 = C.Y >> LEVEL, x1 = (C.X + C.W) >> LEVEL, y1 = (C.Y + C.H) >> LEVEL;
    for (int32_t y = y0; y < y1; y++) {
        const texel_pair ty = between((y + 0.5 - oy) * sy, gh);
        for (int32_t x = x0; x < x1; x++) {
            const texel_pair tx = between((x + 0.5 - ox) * sx, gw);
            uint8_t* to = TEX.data() + (static_cast<size_t>(y) * static_cast<size_t>(TEXW) + x) * 4;
            auto at = [&](int32_t X, int32_t Y, int32_t K) {
                return static_cast<double>(TEXELS[(static_cast<size_t>(Y) * gw + X) * 4 + K]);
            };
            for (int32_t k = 0; k < 4; k++) {
                const double top = at(tx.a, ty.a, k) * (1 - tx.w) + at(tx.b, ty.a, k) * tx.w;
                const double low = at(tx.a, ty.b, k) * (1 - tx.w) + at(tx.b, ty.b, k) * tx.w;
                to[k] = static_cast<uint8_t>(std::lround(top * (1 - ty.w) + low * ty.w));
            }
        }
    }
}

bool IMAGE_LEVELPIXELS(int32_t NR, int32_t LEVEL, std::vector<uint8_t>& OUT) {
    if (NR < 0 || NR >= SPRITEN) return false;
    const SPRITETYP& s = SPRITELIST[NR];
    if (LEVEL < 0 || LEVEL > s.MIPMAPN) return false;
    const int32_t w = s.B2[LEVEL], h = s.H2[LEVEL];
    OUT.assign(static_cast<size_t>(w) * h * 4, 0);
    if (s.DATA[LEVEL] && s.INTFORM == -1) {
        for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) {
            const uint8_t* p = s.DATA[LEVEL] + i * s.BPP;
            OUT[i * 4] = p[0];
            OUT[i * 4 + 1] = p[1];
            OUT[i * 4 + 2] = p[2];
            OUT[i * 4 + 3] = s.BPP == 4 ? p[3] : 255;
        }
        return true;
    }
    if (s.ID == 0) return false;
    GLint packing = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, s.ID);
    if (s.PAGE < 0) {
        glGetTexImage(GL_TEXTURE_2D, LEVEL, GL_BGRA, GL_UNSIGNED_BYTE, OUT.data());
    } else {
        std::vector<uint8_t>& level = readback.texels;
        int32_t &read_page = readback.page, &read_level = readback.level;
        const sprite_page& pg = pages[s.PAGE];
        const int32_t pw = std::max(1, pg.w >> LEVEL), ph = std::max(1, pg.h >> LEVEL);
        if (read_page != s.PAGE || read_level != LEVEL) {
            level.assign(static_cast<size_t>(pw) * ph * 4, 0);
            glGetTexImage(GL_TEXTURE_2D, LEVEL, GL_BGRA, GL_UNSIGNED_BYTE, level.data());
            read_page = s.PAGE;
            read_level = LEVEL;
        }
        const int32_t ox = static_cast<int32_t>(std::lround(s.S0 * pg.w)) >> LEVEL;
        const int32_t oy = static_cast<int32_t>(std::lround(s.T0 * pg.h)) >> LEVEL;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                const int32_t px = std::min(ox + x, pw - 1), py = std::min(oy + y, ph - 1);
                std::copy_n(&level[(static_cast<size_t>(py) * pw + px) * 4], 4,
                            &OUT[(static_cast<size_t>(y) * w + x) * 4]);
            }
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packing);
    return true;
}

bool IMAGE_PACKHELD() { return MEMPACK != nullptr; }

void IMAGE_DROPLEVELS() {
    if (!MEMPACK) return;
    for (int32_t i = 0; i < SPRITEN; i++)
        for (uint8_t*& p : SPRITELIST[i].DATA) p = nullptr;
    delete[] MEMPACK;
    MEMPACK = nullptr;
}

void IMAGE_GLRELEASE() {
    if (SPRITELISTID != 0) glDeleteLists(SPRITELISTID, SPRITEN);
    SPRITELISTID = 0;
    for (int32_t i = 0; i < SPRITEN; i++) {
        SPRITETYP& s = SPRITELIST[i];
        if (s.ID != 0 && s.PAGE < 0) {
            GLuint id = s.ID;
            glDeleteTextures(1, &id);
        }
        s.ID = 0;
        s.LISTID = 0;
        s.PAGE = -1;
        s.S0 = s.T0 = 0;
        s.SW = s.TH = 1;
    }
    for (int32_t p = 0; p < pagen; p++) {
        GLuint id = pages[p].id;
        if (id != 0) glDeleteTextures(1, &id);
        pages[p] = sprite_page{};
    }
    pagen = 0;
    readback = page_readback{};
}

void gl_version_numbers(const std::string& TEXT, int32_t& MAJOR, int32_t& MINOR) {
    size_t dot = TEXT.find('.');
    MAJOR = leading_number(TEXT.substr(0, dot));
    MINOR = dot == std::string::npos ? 0 : leading_number(TEXT, dot + 1);
}

void QUERY_OGLVERSION() {
    const GLubyte* text = glGetString(GL_VERSION);
    gl_version_numbers(text ? reinterpret_cast<const char*>(text) : "", OGLMAJOR, OGLMINOR);
}

void IMAGE_EXIT() {
    IMAGE_GLRELEASE();
    const bool packed = sprites_from_pack;
    release_sprites();
    LOGENTRY(packed ? "image mempack released" : "image sprite memory released");
    LOGENTRY("image done");
}
