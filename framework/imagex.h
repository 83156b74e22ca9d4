// The sprite pack: every image of the game (hulls, guns, effects, interface pieces, glyphs) is a
// sprite of grafic/imgpack.dat, with its mip levels, a display list that draws it as a quad, an
// optional knot tree (boxes approximating its shape, for collisions, shadows and outline points)
// and optional scans (groups of marked pixels, from which mount points are derived).
//
// The pack is read on the loading worker (no GL), the textures and lists are built on the main
// thread.  The file's records are parsed field by field into the native records below; its
// 4-byte pointer slots are ignored and every offset is checked, so a damaged pack is refused
// with "imgpack corrupt: ..." instead of being read out of bounds.
//
// Knot frame (pack builder and world agree on it): a knot's X runs down the image (X = row -
// H / 2) and its Y to the left (Y = B / 2 - column), relative to the sprite centre; B is the box
// width across the image and H its height.  Sprites point up: the top of the image is the
// heading of an object.  BORDER bits of a leaf tell which of its sides face out of the shape:
// 1 right, 2 top, 4 left, 8 bottom (an inner knot has the bits of its leaves).
//
// The outline ring runs counter-clockwise through NEXT as the sprite is seen on screen: nose,
// left side, tail, right side.  The pack builder and the test sprites make it so, and every
// walk round an outline relies on it.  In numbers: a knot's bearing from the centre,
// atan2(x, y) in degrees with the x offset first, grows by a step along NEXT, in the knot
// frame and in the world alike (neither turns a sprite over).  So a walk that wants the knot
// whose bearing is WANTED, starting from one at bearing HAVE, takes
// round(INDEXN / 360 x DIFFANGLE(WANTED, HAVE)) steps, along NEXT when positive and along PRED
// when negative.  The knot facing an observer is the one from which the object's centre lies
// in the same bearing as from the observer: atan2(-x, -y) of the knot's world offset equals
// the observer's bearing of the centre.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t SPRITEMAXN = 10000;
constexpr int32_t MIPMAPMAXN = 16;  // levels 0 .. 16

struct KNOTTYP;
using KNOTPTR = KNOTTYP*;

struct KNOTTYP {             // one box of a knot tree
    int32_t INDEX = -1;      // place on the outline ring; -1 for interior leaves and inner knots
    KNOTPTR PRED = nullptr;  // ring neighbours of an outline leaf
    KNOTPTR NEXT = nullptr;
    int32_t PREDINDEX = -1;  // INDEX of PRED and NEXT, as the file names them
    int32_t NEXTINDEX = -1;
    KNOTPTR CHILD1 = nullptr;  // nil for a leaf
    KNOTPTR CHILD2 = nullptr;  // may be nil in an inner knot
    int32_t FPOSCHILD1 = -1;   // file offsets of the children, -1 none
    int32_t FPOSCHILD2 = -1;
    double X = 0, Y = 0;  // box centre, relative to the sprite centre
    double B = 0, H = 0;  // box size
    double EDGEDIST = 0;  // half the box diagonal
    uint8_t BORDER = 0;
};

struct PIXTYP {  // one marked pixel of a scan, in image pixels (row 0 at the top)
    int32_t X = 0, Y = 0;
};

struct SCANTYP {
    PIXTYP* FIRSTPIX = nullptr;
    int32_t FPOSFIRSTPIX = 0;
    int32_t PIXN = 0;
};

struct SPRITETYP {
    uint32_t ID = 0;                  // GL texture, 0 while none; sprites of a shared page share it
    uint32_t LISTID = 0;              // GL display list drawing the sprite
    int32_t B = 0, H = 0;             // image size in pixels
    int32_t B2[MIPMAPMAXN + 1] = {};  // texture size of each mip level
    int32_t H2[MIPMAPMAXN + 1] = {};
    int32_t MIPMAPN = 0;                 // highest level present
    double BFAK = 0;                     // texture s at the image's right edge
    double HFAK = 0;                     // texture t at the image's lower edge
    int32_t BPP = 0;                     // 3: blue, green, red; 4: and alpha
    int32_t INTFORM = -1;                // -1 uncompressed, else the GL compressed format
    bool REPEATABLE = false;             // tiles instead of clamping
    int32_t SIZE[MIPMAPMAXN + 1] = {};   // bytes of each level
    uint8_t* DATA[MIPMAPMAXN + 1] = {};  // each level's bytes, rows top first
    KNOTPTR TREE = nullptr;
    int32_t INDEXN = 0;       // outline knots of the tree
    SCANTYP* SCAN = nullptr;  // SCANN scans, nil when none
    int32_t SCANN = 0;
    int32_t FPOSDATA = 0;  // file offsets in the data area
    int32_t FPOSTREE = 0;
    int32_t FPOSSCAN = 0;
    int32_t PN = 0;  // opaque pixels of the image: its area
    // Where the sprite lies in its texture: its own coordinates (S, T), 0 .. BFAK and 0 .. HFAK,
    // are (S0 + S x SW, T0 + T x TH) in ID.  A sprite with a texture of its own has 0, 0, 1, 1.
    int32_t PAGE = -1;  // the shared page holding it, -1 for a texture of its own
    double S0 = 0, T0 = 0;
    double SW = 1, TH = 1;
    // Only its pixels are read, from its levels while they are held (IMAGE_PIXELSONLY).
    bool PIXELSONLY = false;
};

// Sprite S's own texture coordinates in the texture it is drawn from.
inline double sprite_s(const SPRITETYP& S, double OWN) { return S.S0 + OWN * S.SW; }
inline double sprite_t(const SPRITETYP& S, double OWN) { return S.T0 + OWN * S.TH; }

using IMAGECALLBACK = void (*)();

extern SPRITETYP SPRITELIST[SPRITEMAXN];
extern int32_t SPRITEN;
extern uint32_t SPRITELISTID;  // first of SPRITEN display lists, 0 while none
extern int32_t OGLMAJOR;
extern int32_t OGLMINOR;
// The outline knot the developer overlay inspects, nil for none.  It points into a sprite's
// tree, so it is dropped together with the sprites.
extern KNOTPTR DEBUGKNOT;

// Module start: reset_imagex, and registers IMAGE_EXIT.
void init_imagex();
// Releases the pack or the sprites made piece by piece, empties the table and forgets the GL
// version; GL objects are IMAGE_GLRELEASE's, while a context is current.
void reset_imagex();

// Replaces the pack held (release its GL objects first); knot boxes are multiplied by SFACNORM.
// A refused pack leaves no sprite and nothing allocated.
void READ_IMGPACK(const std::string& FNAME, double SFACNORM);
// The textures and lists.  Sprites that clamp at their edges and carry an uncompressed chain
// down to 1 x 1 share a few large pages (consecutive sprites then draw without a texture
// change); each lies in a cell of its own with a border of copies of its edge texels, so linear
// filtering at its edges reads what its own clamped texture would.  Sprites that tile, and any
// other, keep a texture of their own.  CALLBACK, when given, runs once before each sprite (the
// load screen keeps turning).
// A sprite marked pixels-only whose levels are held uncompressed gets no texture and no cell,
// and its list draws nothing: after IMAGE_DROPLEVELS its pixels are gone.
void IMAGE_GLBUILD(IMAGECALLBACK CALLBACK);
// Marks sprites FIRST .. FIRST + N - 1 as read only for their pixels before IMAGE_GLBUILD (the
// font glyphs, copied into the font textures); numbers outside the table are left alone.
void IMAGE_PIXELSONLY(int32_t FIRST, int32_t N);
// Shared pages in use (for the tests and the log).
int32_t IMAGE_PAGEN();
// Level LEVEL of sprite NR, B2[LEVEL] x H2[LEVEL] texels of blue, green, red and alpha, rows top
// first, into OUT: from the pack's bytes while they are held, else read back from its texture
// (a page's levels past the first four are the page's own averages).  Main thread, after
// IMAGE_GLBUILD; false for a compressed sprite without its bytes or a level it lacks.
bool IMAGE_LEVELPIXELS(int32_t NR, int32_t LEVEL, std::vector<uint8_t>& OUT);
// Where a sprite lies in a shared texture, in texels of its level 0: the cell it owns and the
// corner of its own texture in it.
struct TEXCELLTYP {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    int32_t OX = 0, OY = 0;
};
// Level LEVEL of a shared texture TEXW texels wide at that level (TEX, blue, green, red, alpha)
// gets the cell C filled from level LEVEL of S (TEXELS as IMAGE_LEVELPIXELS gives them), clamped
// to the sprite's edges as its own texture samples.  A level whose size does not halve evenly is
// narrower than half the one above but spans the same quad, so it is resampled to the cell's
// scale: each texel centre of the cell gets what the sprite's own level gave at that point.
void IMAGE_FILLCELL(const SPRITETYP& S, int32_t LEVEL, const std::vector<uint8_t>& TEXELS, const TEXCELLTYP& C,
                    std::vector<uint8_t>& TEX, int32_t TEXW);
// Once the textures hold them: a pack's level bytes let go (the pack's whole data area, a few
// MB; the trees and scans are copies of their own) and every level reads nil.  A later
// IMAGE_GLBUILD needs the pack read again.  Sprites made piece by piece keep theirs.
void IMAGE_DROPLEVELS();
// Whether a pack's data area is held: from a read until IMAGE_DROPLEVELS or the reset.
bool IMAGE_PACKHELD();
void IMAGE_GLRELEASE();
// Sprite S's texture as a quad from (0, 0) to (B, H), the image upright; for display lists
// being compiled (main thread, GL context).
void put_sprite_quad(const SPRITETYP& S);
void QUERY_OGLVERSION();
KNOTPTR FIND_KNOT_ANYINDEX(KNOTPTR AKNOT);
KNOTPTR FIND_KNOT_INDEX(KNOTPTR AKNOT, int32_t I);
void VISIT_KNOT_INDEX(KNOTPTR AKNOT, KNOTPTR TREE);
// For trees made knot by knot with new (never the pack's own).
void FREE_KNOT(KNOTPTR AKNOT);
void IMAGE_EXIT();

// Major and minor of a GL version text: "4.5 (Compatibility Profile) Mesa 22.3.6" gives 4 and 5;
// the minor is the digits right after the first ".".
void gl_version_numbers(const std::string& TEXT, int32_t& MAJOR, int32_t& MINOR);

// Sizes of the pack's file records.
constexpr int32_t SPRITERECSIZE = 349;
constexpr int32_t KNOTRECSIZE = 69;
constexpr int32_t SCANRECSIZE = 12;
constexpr int32_t PIXRECSIZE = 8;
constexpr int32_t PACKTRAILERSIZE = 12;
constexpr int32_t KNOTTREEMAXDEPTH = 1000;  // deeper trees are refused (searches recurse)
constexpr int32_t TEXTUREMAXSIZE = 65536;   // largest level side accepted
constexpr int32_t SPRITEPAGEMAXN = 16;      // shared pages at most; sprites past them keep their own
constexpr int32_t SPRITEPAGEBORDER = 8;     // edge copies round a sprite in its page, level 0
