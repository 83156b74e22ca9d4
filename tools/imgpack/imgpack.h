// The sprite pack builder: our source images in, grafic/imgpack.dat and grafic/imglist.txt out.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Any problem with the input; main prints it and exits with status 1.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Image {  // 8-bit RGBA, rows top first
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t* px(int32_t X, int32_t Y) { return &rgba[(static_cast<size_t>(Y) * w + X) * 4]; }
    const uint8_t* px(int32_t X, int32_t Y) const { return &rgba[(static_cast<size_t>(Y) * w + X) * 4]; }
};

// One line of a manifest.
struct SpriteSource {
    std::string name;
    std::string path;      // image: .svg, .png or .pam
    std::string scanpath;  // marker layer, "" when the sprite has no scans
    int32_t scann = 0;
    bool tree = false;
    bool repeat = false;
    int32_t cell = 0;              // leaf size in pixels, 0: chosen from the shape's area
    int32_t alpha = 128;           // opacity from which a pixel belongs to the shape
    int32_t sizew = 0, sizeh = 0;  // raster size of an SVG, 0: its own
    std::string where;             // manifest and line, for messages
};

struct Knot {  // a box of the tree, image pixels (x right, y down)
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t child1 = -1, child2 = -1;  // indices into the tree's knots
    int32_t index = -1;                // place on the outline ring
    int32_t pred = -1, next = -1;      // ring neighbours' indices
    uint8_t border = 0;
};

struct Shape {
    int32_t pn = 0;           // opaque pixels
    std::vector<Knot> knots;  // knots[0] is the root when there is a tree
    int32_t indexn = 0;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> scans;  // per scan: (x, y) pixels
};

struct Sprite {
    SpriteSource src;
    Image image;
    Shape shape;
};

// Marker colours of the scan layer, scan 0 first.
constexpr int32_t SCANCOLORN = 6;
extern const uint8_t SCANCOLORS[SCANCOLORN][3];

// images.cpp
extern std::string rsvg_program;
Image load_image(const std::string& PATH, int32_t W, int32_t H);
void write_icon_bmp(const Image& IMG, const std::string& PATH);
// Writes DATA to PATH through a scratch file in PATH's folder renamed over it.
void write_file_replacing(const std::string& PATH, const std::string& DATA);

// shape.cpp
Shape build_shape(const SpriteSource& SRC, const Image& IMG, const Image* SCANLAYER);

// packfile.cpp
std::string pack_bytes(const std::vector<Sprite>& SPRITES);
std::string list_bytes(const std::vector<Sprite>& SPRITES);
// Reads the written pack back with the game's own reader and compares it with what was meant.
void verify_pack(const std::string& PATH, const std::vector<Sprite>& SPRITES);
