// fontgen: renders the game's two bitmap fonts from a scalable font through FreeType: 256 glyph
// images per font (one per Latin-1 byte) with a sprite manifest for our pack builder, and the
// width tables the game reads (grafic/font/<name>.dat).  See README.md beside this file.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads the command line, then has one Renderer serve every requested font: size_for fits the
// FreeType face to the font's height, and render turns each code from 0 to 255 into a Glyph. A
// Glyph splits in two: its coverage goes through pam_bytes into an image file, its advance into
// the width table. Every output file goes through write_replacing. size_for must come before
// render, because it sets the height and baseline that render draws with. Problems are thrown as
// ToolError and end in main with status 1, while an unknown argument or a missing required option
// gives status 2.
const char* const HELP =
    "usage: fontgen --ttf FONTFILE --glyphs DIR --widths DIR [--font NAME:HEIGHT]...\n"
    "\n"
    "Renders each font's 256 glyphs (one per Latin-1 byte) as white images with\n"
    "their coverage in alpha, HEIGHT pixels high, and writes\n"
    "  DIR/NAME_CCC.pam      one image per character code CCC\n"
    "  DIR/fonts.txt         the sprite manifest for imgpack: im_NAME (code 0), then\n"
    "                        im_NAME_001 .. im_NAME_255, in code order\n"
    "  WIDTHS/NAME.dat       512 bytes: each code's advance in pixels, int16 LE\n"
    "\n"
    "options:\n"
    "  --ttf FILE         the scalable font (TrueType or OpenType)\n"
    "  --glyphs DIR       where the glyph images and the manifest go\n"
    "  --widths DIR       where the width tables go\n"
    "  --font NAME:HEIGHT a font to make; default arialb:32 and arialbig:64\n"
    "  --help             this text\n";

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FontSpec {
    std::string name;
    int32_t height = 0;
};

// One glyph per byte value; at two bytes each this gives the 512 bytes of a width table.
constexpr int32_t GLYPHN = 256;

// The character each byte is drawn as: Latin-1, plus two glyphs the game's texts rely on in
// codes that Latin-1 leaves to control characters: 127, the text cursor, and 149, the centred
// dot of inventory slots and capacity bars.  0 for a code without a glyph.
uint32_t code_point(int32_t C) {
    if (C == 127) return 0x258C;  // left half block
    if (C == 149) return 0x2022;  // bullet
    // The two special codes must be tested before this range, since both 127 and 149 lie inside
    // it.
    if (C < 32 || (C >= 127 && C < 160)) return 0;
    // Latin-1 codes equal their Unicode code points, so 233 is U+00E9 without a table.
    return static_cast<uint32_t>(C);
}

// The defaults describe a glyph without ink: one pixel wide, so that the image stays valid, with
// an advance of 0. w may exceed advance when ink reaches past the next pen position.
struct Glyph {
    int32_t w = 1, h = 1;
    int32_t advance = 0;
    std::vector<uint8_t> alpha;  // w x h, rows top first
};

// Writes a scratch file beside the target and renames it over the target, so a failed write leaves
// the old file intact. The scratch file shares the folder because a rename cannot cross file
// systems; the process id keeps parallel runs apart.
void write_replacing(const std::string& PATH, const std::string& DATA) {
    std::string scratch = PATH + ".new" + std::to_string(getpid());
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(DATA.data(), static_cast<std::streamsize>(DATA.size()));
        // Pushes the buffer out before the check; otherwise a full disk might show only in the
        // destructor, which reports nothing.
        out.flush();
        if (!out) throw ToolError(scratch + ": cannot be written (" + std::strerror(errno) + ")");
    }
    if (std::rename(scratch.c_str(), PATH.c_str()) != 0) {
        std::remove(scratch.c_str());
        throw ToolError(PATH + ": cannot be written (" + std::strerror(errno) + ")");
    }
}

std::string pam_bytes(const Glyph& G) {
    std::string s = "P7\nWIDTH " + std::to_string(G.w) + "\nHEIGHT " + std::to_string(G.h) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    s.reserve(s.size() + G.alpha.size() * 4);
    for (uint8_t a : G.alpha) {
        // White everywhere, so that filtering at the edges lends the glyph no dark fringe.
        s += '\xff';
        s += '\xff';
        s += '\xff';
        s += static_cast<char>(a);
    }
    return s;
}

// Owns the FreeType library and one face, and cannot be copied because two owners would release
// the same handles.
class Renderer {
public:
    explicit Renderer(const std::string& TTF) {
        // FreeType calls return 0 on success, so a true condition here is the failure.
        if (FT_Init_FreeType(&lib_)) fail("FreeType cannot start");
        if (FT_New_Face(lib_, TTF.c_str(), 0, &face_)) fail(TTF + ": not a font FreeType can read");
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE)) fail(TTF + ": has no Unicode character map");
        // size_for relies on units_per_EM and the design ascender and descender, which only a
        // scalable font supplies.
        if (!FT_IS_SCALABLE(face_)) fail(TTF + ": not a scalable font");
    }
    ~Renderer() { release(); }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sizes the face so that its ascender and descender fill HEIGHT pixels; the baseline then
    // lies at the ascender, counted from the top row.
    void size_for(int32_t HEIGHT) {
        // The descender is negative below the baseline, so subtracting it adds its depth. With
        // 1000 units per em, ascender 950 and descender -250, the span is 1200, and a height of 32
        // gives floor(26.67) = 26 as the first size to try.
        const double span = static_cast<double>(face_->ascender) - face_->descender;
        int32_t px = static_cast<int32_t>(std::floor(HEIGHT * face_->units_per_EM / span));
        // The scaled metrics are rounded to pixels and can overshoot the estimate, so the size
        // steps down until they fit: 25 above and 8 below make 33, too much for 32, and the next
        // smaller size is tried.
        for (; px > 1; px--) {
            if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px))) throw ToolError("the font cannot be sized");
            // Size metrics come in 64ths of a pixel: 1600 means 25.
            const int32_t asc = static_cast<int32_t>(std::lround(face_->size->metrics.ascender / 64.0));
            const int32_t desc = static_cast<int32_t>(std::lround(-face_->size->metrics.descender / 64.0));
            if (asc + desc <= HEIGHT) {
                baseline_ = asc;
                break;
            }
        }
        height_ = HEIGHT;
    }

    Glyph render(int32_t CODE) {
        Glyph g;
        g.h = height_;
        uint32_t cp = code_point(CODE);
        // Index 0 is FreeType's missing glyph, so a code without a character and a character
        // absent from the font take the same empty path below.
        FT_UInt index = cp ? FT_Get_Char_Index(face_, cp) : 0;
        // A font without the half block still gets a visible text cursor, drawn as an underscore.
        if (cp == 0x258C && index == 0) index = FT_Get_Char_Index(face_, '_');
        if (index == 0) {
            if (cp != 0) std::fprintf(stderr, "fontgen: no glyph for code %d (U+%04X), left empty\n", CODE, cp);
            g.alpha.assign(static_cast<size_t>(g.w) * g.h, 0);
            return g;
        }
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL))
            throw ToolError("glyph " + std::to_string(CODE) + " cannot be rendered");
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // The copy below takes one byte per pixel, so it needs the grey format. A blank glyph such
        // as the space has no rows to copy and is let through.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0)
            throw ToolError("glyph " + std::to_string(CODE) + ": unexpected bitmap kind");
        g.advance = static_cast<int32_t>(std::lround(slot->advance.x / 64.0));
        // The image starts at the pen position; ink left of it (a negative bearing) is cut.
        const int32_t left = slot->bitmap_left;
        // bitmap_top counts upwards from the baseline to the first ink row: with baseline 25 and
        // bitmap_top 18, the ink starts at image row 7.
        const int32_t top = baseline_ - slot->bitmap_top;
        // Wide enough for both pen movement and ink: advance 10 with 11 columns of ink starting at
        // 1 gives 12. The 1 keeps a glyph with neither from having zero width.
        g.w = std::max({g.advance, left + static_cast<int32_t>(bm.width), 1});
        g.alpha.assign(static_cast<size_t>(g.w) * g.h, 0);
        for (int32_t y = 0; y < static_cast<int32_t>(bm.rows); y++) {
            const int32_t row = top + y;
            // Ink above the ascender or below the last row is dropped, since every image of a font
            // must keep the same height.
            if (row < 0 || row >= g.h) continue;
            // Rows are pitch bytes apart, which can be more than width because of padding.
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int32_t x = 0; x < static_cast<int32_t>(bm.width); x++) {
                const int32_t col = left + x;
                if (col < 0 || col >= g.w) continue;
                g.alpha[static_cast<size_t>(row) * g.w + col] = src[x];
            }
        }
        return g;
    }

private:
    void release() {
        // The face goes first because closing the library also destroys its faces. Clearing both
        // pointers makes a second call do nothing.
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
        face_ = nullptr;
        lib_ = nullptr;
    }
    // A constructor that throws runs no destructor: give FreeType back first.
    [[noreturn]] void fail(const std::string& WHAT) {
        release();
        throw ToolError(WHAT);
    }

    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    int32_t height_ = 1;
    int32_t baseline_ = 0;
};

std::string glyph_file(const FontSpec& F, int32_t C) {
    char buf[300];
    std::snprintf(buf, sizeof buf, "%s_%03d.pam", F.name.c_str(), C);
    return buf;
}

std::string sprite_name(const FontSpec& F, int32_t C) {
    // Code 0 carries the bare name, the first name from which the others are counted: im_arialb,
    // then im_arialb_001.
    if (C == 0) return "im_" + F.name;
    char buf[300];
    std::snprintf(buf, sizeof buf, "im_%s_%03d", F.name.c_str(), C);
    return buf;
}

FontSpec parse_font(const std::string& S) {
    size_t colon = S.find(':');
    FontSpec f;
    if (colon == std::string::npos || colon == 0) throw ToolError("--font " + S + ": NAME:HEIGHT expected");
    f.name = S.substr(0, colon);
    // The name becomes part of file names and of space-separated manifest lines, so slashes and
    // spaces must stay out. The unsigned type matters: isalnum is undefined for negative values.
    for (unsigned char c : f.name)
        if (!(std::isalnum(c) || c == '_')) throw ToolError("--font " + S + ": a name of letters, digits and _");
    const std::string h = S.substr(colon + 1);
    char* end = nullptr;
    long v = std::strtol(h.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "32px" leaves end on the p and is
    // refused. An empty text needs its own test, and a number too large for long comes back as its
    // limit, which the range rejects.
    if (h.empty() || *end != '\0' || v < 4 || v > 512) throw ToolError("--font " + S + ": a height from 4 to 512");
    f.height = static_cast<int32_t>(v);
    return f;
}

int run(int argc, char** argv) {
    std::string ttf, glyphdir, widthdir;
    std::vector<FontSpec> fonts;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option.
        auto value = [&]() {
            if (i + 1 >= argc) throw ToolError(a + " needs a value");
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (a == "--ttf")
            ttf = value();
        else if (a == "--glyphs")
            glyphdir = value();
        else if (a == "--widths")
            widthdir = value();
        else if (a == "--font")
            fonts.push_back(parse_font(value()));
        else {
            std::fprintf(stderr, "fontgen: unknown argument %s\n%s", a.c_str(), HELP);
            return 2;
        }
    }
    if (ttf.empty() || glyphdir.empty() || widthdir.empty()) {
        std::fputs(HELP, stderr);
        return 2;
    }
    // A single --font replaces both defaults rather than adding to them.
    if (fonts.empty()) fonts = {{"arialb", 32}, {"arialbig", 64}};

    Renderer renderer(ttf);
    std::string manifest =
        "# The glyph sprites of the game's fonts, written by fontgen: glyph c of a font is the\r\n"
        "# sprite of its first name + c.\r\n";
    for (const FontSpec& f : fonts) {
        renderer.size_for(f.height);
        std::string widths;
        for (int32_t c = 0; c < GLYPHN; c++) {
            Glyph g = renderer.render(c);
            write_replacing(glyphdir + "/" + glyph_file(f, c), pam_bytes(g));
            manifest += sprite_name(f, c) + " " + glyph_file(f, c) + "\r\n";
            // Limits the advance to int16, then goes unsigned so that the bytes split cleanly: 300
            // is 0x012C and is stored as 2C 01.
            const auto adv = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(g.advance, -32768, 32767)));
            widths += static_cast<char>(adv & 0xFF);
            widths += static_cast<char>(adv >> 8);
        }
        write_replacing(widthdir + "/" + f.name + ".dat", widths);
        std::printf("fontgen: %s, %d pixels high -> %s/%s.dat\n", f.name.c_str(), f.height, widthdir.c_str(),
                    f.name.c_str());
    }
    // Last, so that a complete manifest always names complete images.
    write_replacing(glyphdir + "/fonts.txt", manifest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}
