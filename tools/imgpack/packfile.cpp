// The pack file: data area (pixel levels, then the run of knots, then scans), sprite records,
// trailer; little-endian, records packed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "imgpack.h"

namespace {

// One size of the image: w * h * 4 bytes of red, green, blue and alpha, with the colour not
// multiplied by alpha.
struct Level {
    int32_t w, h;
    std::vector<uint8_t> rgba;
};

// Every level down to 1 x 1, each halved (rounding down) from the one before, averaged with
// premultiplied alpha so that transparent pixels lend no colour to the edges.
std::vector<Level> mip_chain(const Image& IMG) {
    std::vector<Level> chain;
    chain.push_back(Level{IMG.w, IMG.h, IMG.rgba});
    while (chain.back().w > 1 || chain.back().h > 1) {
        // This reference points into chain and is dead once push_back below moves the storage, so
        // the new level is built apart and appended last.
        const Level& s = chain.back();
        // The shorter side stays at 1 while the longer goes on halving: 5 x 1 gives 2 x 1, then 1
        // x 1.
        Level d{std::max(1, s.w / 2), std::max(1, s.h / 2), {}};
        d.rgba.resize(static_cast<size_t>(d.w) * d.h * 4);
        for (int32_t y = 0; y < d.h; y++)
            for (int32_t x = 0; x < d.w; x++) {
                // The source ranges meet without gap or overlap, so odd sizes lose no pixels:
                // going from 5 columns to 2, the first takes columns 0-1 and the second 2-4. A
                // level is never larger than its source, so each range holds at least one pixel
                // and count is not 0.
                int32_t sx0 = x * s.w / d.w, sx1 = (x + 1) * s.w / d.w;
                int32_t sy0 = y * s.h / d.h, sy1 = (y + 1) * s.h / d.h;
                double sum[4] = {0, 0, 0, 0};
                int32_t count = 0;
                for (int32_t sy = sy0; sy < sy1; sy++)
                    for (int32_t sx = sx0; sx < sx1; sx++) {
                        const uint8_t* p = &s.rgba[(static_cast<size_t>(sy) * s.w + sx) * 4];
                        for (int c = 0; c < 3; c++) sum[c] += p[c] * p[3];
                        sum[3] += p[3];
                        count++;
                    }
                uint8_t* q = &d.rgba[(static_cast<size_t>(y) * d.w + x) * 4];
                // Dividing by the alpha sum undoes the weighting. An opaque red pixel averaged
                // with a transparent white one stays pure red, and its alpha becomes 255 / 2,
                // rounded to 128. Where the whole block is transparent there is nothing to divide
                // by, so the colour is set to 0.
                for (int c = 0; c < 3; c++)
                    q[c] = sum[3] > 0 ? static_cast<uint8_t>(std::nearbyint(sum[c] / sum[3])) : 0;
                q[3] = static_cast<uint8_t>(std::nearbyint(sum[3] / count));
            }
        chain.push_back(std::move(d));
    }
    return chain;
}

// Takes 64 bits so that offsets and counts worked out in 64 bits are checked here before they are
// narrowed. The shifts write the low byte first on any machine: 258 becomes 2, 1, 0, 0.
void put_i32(std::string& S, int64_t V) {
    if (V < INT32_MIN || V > INT32_MAX) throw PackError("pack larger than its 32-bit offsets allow");
    uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(V));
    for (int i = 0; i < 4; i++) S += static_cast<char>(u >> (8 * i) & 0xFF);
}

// Copies the bit pattern through memcpy, which is the defined way to see a double as an integer,
// and writes its low byte first.
void put_f64(std::string& S, double V) {
    uint64_t u;
    std::memcpy(&u, &V, sizeof u);
    for (int i = 0; i < 8; i++) S += static_cast<char>(u >> (8 * i) & 0xFF);
}

// Looks at the alpha bytes only; a single pixel below 255 makes the sprite use four bytes a pixel.
// Testing the full image is enough, because averaging pixels of alpha 255 gives 255 again in the
// smaller levels.
bool fully_opaque(const Image& IMG) {
    for (size_t i = 3; i < IMG.rgba.size(); i += 4)
        if (IMG.rgba[i] != 255) return false;
    return true;
}

}  // namespace

std::string pack_bytes(const std::vector<Sprite>& SPRITES) {
    if (SPRITES.size() > static_cast<size_t>(SPRITEMAXN)) throw PackError("more than 10000 sprites");
    // What the passes over the data area learn about a sprite and its record needs later. Levels
    // the image doesn't have stay 0, and so do the tree and scan offsets of a sprite without knots
    // or scans. Pixels come first in the file, so a real tree never starts at offset 0.
    struct Placed {
        int32_t bpp = 4, mipmapn = 0;
        int32_t b2[MIPMAPMAXN + 1] = {}, h2[MIPMAPMAXN + 1] = {}, size[MIPMAPMAXN + 1] = {};
        int64_t fposdata = 0, fpostree = 0, fposscan = 0;
    };
    std::vector<Placed> placed(SPRITES.size());
    std::string data;

    // Pixel levels, rows top first, blue-green-red(-alpha).
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Image& img = SPRITES[i].image;
        Placed& p = placed[i];
        p.bpp = fully_opaque(img) ? 3 : 4;
        std::vector<Level> chain = mip_chain(img);
        if (chain.size() > static_cast<size_t>(MIPMAPMAXN + 1))
            throw PackError(SPRITES[i].src.name + ": image too large");
        // The number of the last level, not the count: a 4 x 4 image has the levels 4, 2 and 1, so
        // this is 2.
        p.mipmapn = static_cast<int32_t>(chain.size()) - 1;
        p.fposdata = static_cast<int64_t>(data.size());
        for (size_t j = 0; j < chain.size(); j++) {
            const Level& l = chain[j];
            p.b2[j] = l.w;
            p.h2[j] = l.h;
            // Bytes of the level, with no padding at the row ends: 4 x 2 pixels at 3 bytes make
            // 24.
            p.size[j] = l.w * l.h * p.bpp;
            for (size_t k = 0; k < l.rgba.size(); k += 4) {
                data += static_cast<char>(l.rgba[k + 2]);
                data += static_cast<char>(l.rgba[k + 1]);
                data += static_cast<char>(l.rgba[k]);
                if (p.bpp == 4) data += static_cast<char>(l.rgba[k + 3]);
            }
        }
    }

    // One run of knot records, each sprite's tree root first.  Boxes are in image pixels
    // relative to the image centre: X down the image, Y to the left.
    const int64_t knotbegin = static_cast<int64_t>(data.size());
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Shape& sh = SPRITES[i].shape;
        const Image& img = SPRITES[i].image;
        if (sh.knots.empty()) continue;
        // Children are indices into sh.knots and become file offsets from this base. That works
        // only while each knot writes exactly KNOTRECSIZE bytes; the fields below come to 7 * 4 +
        // 5 * 8 + 1 = 69.
        int64_t base = static_cast<int64_t>(data.size());
        placed[i].fpostree = base;
        for (const Knot& k : sh.knots) {
            put_i32(data, k.index);
            // PRED and NEXT are written as ring indices, not offsets. Knots outside the ring,
            // inner nodes among them, get -1 for both.
            put_i32(data, k.index == -1 ? -1 : k.pred);
            put_i32(data, k.index == -1 ? -1 : k.next);
            put_i32(data, 0);
            put_i32(data, 0);
            put_i32(data, k.child1 < 0 ? -1 : base + static_cast<int64_t>(k.child1) * KNOTRECSIZE);
            put_i32(data, k.child2 < 0 ? -1 : base + static_cast<int64_t>(k.child2) * KNOTRECSIZE);
            // In an image 20 wide and 10 high, a box over x 4 to 8 and y 0 to 4 has its centre at
            // X = 2 - 5 = -3 and Y = 10 - 6 = 4, so above and left of the image centre. The two
            // sizes that follow are full lengths, across first and then down.
            put_f64(data, (k.y0 + k.y1) / 2 - img.h / 2.0);
            put_f64(data, img.w / 2.0 - (k.x0 + k.x1) / 2);
            put_f64(data, k.x1 - k.x0);
            put_f64(data, k.y1 - k.y0);
            put_f64(data, 0);
            data += static_cast<char>(k.border);
        }
    }
    const int64_t knotend = static_cast<int64_t>(data.size());

    // Scan arrays, each followed by its pixel records.
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Shape& sh = SPRITES[i].shape;
        if (sh.scans.empty()) continue;
        int64_t base = static_cast<int64_t>(data.size());
        placed[i].fposscan = base;
        // The pixel records start right behind the sprite's scan records, and pix moves on by the
        // length of each scan. The second loop must therefore write the scans in the same order.
        // An empty scan gets a count of 0 and the offset where the next one starts.
        int64_t pix = base + static_cast<int64_t>(sh.scans.size()) * SCANRECSIZE;
        for (const auto& scan : sh.scans) {
            put_i32(data, 0);
            put_i32(data, pix);
            put_i32(data, static_cast<int64_t>(scan.size()));
            pix += static_cast<int64_t>(scan.size()) * PIXRECSIZE;
        }
        for (const auto& scan : sh.scans)
            for (auto [x, y] : scan) {
                put_i32(data, x);
                put_i32(data, y);
            }
    }

    // The data area opens the file, so positions noted in data are file offsets as they stand.
    // Anything put in front of it would shift them all.
    std::string out = data;
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Sprite& s = SPRITES[i];
        const Placed& p = placed[i];
        std::string r;
        put_i32(r, 0);  // texture and list ids: the game's own
        put_i32(r, 0);
        put_i32(r, s.image.w);
        put_i32(r, s.image.h);
        // Writes the unused level slots too, as zeros, which keeps the records the same length
        // whatever the image size.
        for (int j = 0; j <= MIPMAPMAXN; j++) put_i32(r, p.b2[j]);
        for (int j = 0; j <= MIPMAPMAXN; j++) put_i32(r, p.h2[j]);
        put_i32(r, p.mipmapn);
        put_f64(r, 1.0);  // the texture is the image, no padding
        put_f64(r, 1.0);
        put_i32(r, p.bpp);
        put_i32(r, -1);
        r += static_cast<char>(s.src.repeat ? 1 : 0);
        for (int j = 0; j <= MIPMAPMAXN; j++) put_i32(r, p.size[j]);
        for (int j = 0; j <= MIPMAPMAXN; j++) put_i32(r, 0);
        put_i32(r, 0);
        put_i32(r, s.shape.indexn);
        put_i32(r, 0);
        put_i32(r, static_cast<int64_t>(s.shape.scans.size()));
        put_i32(r, p.fposdata);
        put_i32(r, p.fpostree);
        put_i32(r, p.fposscan);
        put_i32(r, s.shape.pn);
        // Stops the build when a field is added or dropped above without SPRITERECSIZE being
        // changed to match.
        if (r.size() != static_cast<size_t>(SPRITERECSIZE)) throw PackError("internal: sprite record size");
        out += r;
    }
    // The trailer is the last 12 bytes: the number of records, then the start and end of the knot
    // run.
    put_i32(out, static_cast<int64_t>(SPRITES.size()));
    put_i32(out, knotbegin);
    put_i32(out, knotend);
    return out;
}

// Line and record belong together by position, as both are written in the order of SPRITES.
std::string list_bytes(const std::vector<Sprite>& SPRITES) {
    std::string s;
    for (const Sprite& sp : SPRITES) s += sp.src.name + "\r\n";
    return s;
}

void verify_pack(const std::string& PATH, const std::vector<Sprite>& SPRITES) {
    // Fills the globals SPRITEN and SPRITELIST that the checks below compare with the sprites in
    // memory. A fatal error in the reader may not return here at all; the next line handles one
    // that does.
    READ_IMGPACK(PATH, 1.0);
    if (ISERROR()) throw PackError(PATH + ": the game refuses it: " + error_message());
    if (SPRITEN != static_cast<int32_t>(SPRITES.size())) throw PackError(PATH + ": sprite count differs on reading");
    for (size_t i = 0; i < SPRITES.size(); i++) {
        const Sprite& s = SPRITES[i];
        const SPRITETYP& r = SPRITELIST[i];
        const std::string what = PATH + ": " + s.src.name + " reads back with ";
        if (r.B != s.image.w || r.H != s.image.h || r.PN != s.shape.pn) throw PackError(what + "another size");
        if (r.INDEXN != s.shape.indexn || (r.TREE != nullptr) != !s.shape.knots.empty())
            throw PackError(what + "another tree");
        // The ring closes after INDEXN steps along NEXT, counting up.
        if (r.TREE && r.INDEXN > 0) {
            // With INDEXN 3 the walk must meet 0, 1 and 2, each linked back by its successor, and
            // then stand on knot 0 again. A ring of one knot is its own NEXT and PRED.
            KNOTPTR k = FIND_KNOT_INDEX(r.TREE, 0);
            for (int32_t j = 0; j < r.INDEXN; j++) {
                if (!k || k->INDEX != j || !k->NEXT || k->NEXT->PRED != k) throw PackError(what + "a broken ring");
                k = k->NEXT;
            }
            if (k != FIND_KNOT_INDEX(r.TREE, 0)) throw PackError(what + "an open ring");
        }
        if (r.SCANN != static_cast<int32_t>(s.shape.scans.size())) throw PackError(what + "other scans");
        for (int32_t j = 0; j < r.SCANN; j++) {
            const auto& want = s.shape.scans[static_cast<size_t>(j)];
            if (r.SCAN[j].PIXN != static_cast<int32_t>(want.size())) throw PackError(what + "other scan pixels");
            for (int32_t p = 0; p < r.SCAN[j].PIXN; p++)
                if (r.SCAN[j].FIRSTPIX[p].X != want[static_cast<size_t>(p)].first ||
                    r.SCAN[j].FIRSTPIX[p].Y != want[static_cast<size_t>(p)].second)
                    throw PackError(what + "other scan pixels");
        }
    }
}
