// Reading source images (SVG through rsvg-convert, PNG through libpng, PAM directly) and
// writing the window icon.
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "imgpack.h"

// load_image picks a decoder by file extension and returns 8-bit RGBA whatever the source: an SVG
// is first turned into PNG bytes by a child process, then takes the same decode_png path as a PNG
// file. Size checks follow decoding. In the other direction, write_icon_bmp builds a whole BMP in
// memory and hands it to write_file_replacing. Failures are reported by throwing PackError with
// the path or program concerned.
extern char** environ;

// posix_spawnp searches PATH when this holds no slash; a value with a slash is used as a path. It
// must be set before the first SVG is loaded.
std::string rsvg_program = "rsvg-convert";

namespace {

std::string lower_extension(const std::string& PATH) {
    size_t dot = PATH.find_last_of('.');
    size_t slash = PATH.find_last_of('/');
    // A dot before the last slash belongs to a folder: "art.v2/ship" has no extension, while
    // "art/Ship.SVG" gives "svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = PATH.substr(dot + 1);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e;
}

std::string read_whole(const std::string& PATH) {
    std::ifstream in(PATH, std::ios::binary);
    if (!in) throw PackError(PATH + ": cannot be read (" + std::strerror(errno) + ")");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Image decode_png(const std::string& BYTES, const std::string& WHAT) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, BYTES.data(), BYTES.size()))
        throw PackError(WHAT + ": not a PNG image (" + png.message + ")");
    // Asks libpng to convert any PNG, palette or grey included, to four 8-bit samples per pixel,
    // so the buffer size and the pixel layout are the same for all.
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.w = static_cast<int32_t>(png.width);
    img.h = static_cast<int32_t>(png.height);
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
        std::string msg = png.message;
        png_image_free(&png);
        throw PackError(WHAT + ": broken PNG image (" + msg + ")");
    }
    return img;
}

// Runs rsvg-convert without a shell and takes the PNG it writes to its standard output.
std::string rasterize_svg(const std::string& PATH, int32_t W, int32_t H) {
    std::vector<std::string> args = {rsvg_program, "-f", "png"};
    // A size of 0 leaves the option out, and rsvg-convert then works that side out itself.
    if (W > 0) args.insert(args.end(), {"-w", std::to_string(W)});
    if (H > 0) args.insert(args.end(), {"-h", std::to_string(H)});
    args.push_back(PATH);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // child is started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipefd[2];
    if (pipe(pipefd) != 0) throw PackError("no pipe for " + rsvg_program);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    pid_t pid;
    int rc = posix_spawnp(&pid, rsvg_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read loop would never see the end of the
    // output. Reading until that end before waitpid also matters: a child blocked on a full pipe
    // would never exit.
    close(pipefd[1]);
    if (rc != 0) {
        close(pipefd[0]);
        // posix_spawnp returns its error number instead of setting errno, hence rc here.
        throw PackError(PATH + ": cannot start " + rsvg_program + " (" + std::strerror(rc) + ")");
    }
    std::string out;
    char buf[65536];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw PackError(PATH + ": " + rsvg_program + " failed");
    return out;
}

// Netpbm's PAM: a text header, then 8-bit samples; RGB_ALPHA or RGB.
Image decode_pam(const std::string& BYTES, const std::string& WHAT) {
    std::istringstream in(BYTES);
    std::string line;
    if (!std::getline(in, line) || line != "P7") throw PackError(WHAT + ": not a PAM image");
    int32_t w = 0, h = 0, depth = 0, maxval = 0;
    std::string tupl;
    bool ended = false;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string key;
        l >> key;
        if (key == "WIDTH")
            l >> w;
        else if (key == "HEIGHT")
            l >> h;
        else if (key == "DEPTH")
            l >> depth;
        else if (key == "MAXVAL")
            l >> maxval;
        else if (key == "TUPLTYPE")
            l >> tupl;
        else if (key == "ENDHDR") {
            ended = true;
            break;
        }
    }
    // Bounding both sides before the multiplication keeps the byte count below within size_t on a
    // 64-bit system: 65536 x 65536 x 4 is 2^34.
    if (!ended || w <= 0 || h <= 0 || w > 65536 || h > 65536 || maxval != 255 || (depth != 3 && depth != 4))
        throw PackError(WHAT + ": unsupported PAM header (8-bit RGB or RGB_ALPHA only)");
    // After the ENDHDR line the stream stands on the first sample byte, so its position is the
    // header's length.
    size_t start = static_cast<size_t>(in.tellg());
    size_t need = static_cast<size_t>(w) * h * depth;
    if (BYTES.size() < start + need) throw PackError(WHAT + ": PAM image shorter than its header says");
    Image img;
    img.w = w;
    img.h = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(BYTES.data()) + start;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) {
        for (int c = 0; c < 3; c++) img.rgba[i * 4 + c] = p[i * depth + c];
        // RGB input has no opacity of its own and becomes fully opaque.
        img.rgba[i * 4 + 3] = depth == 4 ? p[i * depth + 3] : 255;
    }
    return img;
}

// Appends the lowest byte first: 40 in 4 bytes becomes 28 00 00 00. BYTES may be at most 4, the
// width of V.
void put_le(std::string& S, uint32_t V, int BYTES) {
    for (int i = 0; i < BYTES; i++) S += static_cast<char>(V >> (8 * i) & 0xFF);
}

}  // namespace

Image load_image(const std::string& PATH, int32_t W, int32_t H) {
    std::string ext = lower_extension(PATH);
    Image img;
    if (ext == "svg")
        img = decode_png(rasterize_svg(PATH, W, H), PATH);
    else if (ext == "png")
        img = decode_png(read_whole(PATH), PATH);
    else if (ext == "pam")
        img = decode_pam(read_whole(PATH), PATH);
    else
        throw PackError(PATH + ": unknown image kind (svg, png or pam)");
    if (img.w <= 0 || img.h <= 0 || img.w > 65536 || img.h > 65536) throw PackError(PATH + ": image size out of range");
    // Only an SVG can be rendered to the requested size; other kinds must already have it. A 0
    // accepts whatever that side is.
    if (ext != "svg" && ((W > 0 && W != img.w) || (H > 0 && H != img.h)))
        throw PackError(PATH + ": is " + std::to_string(img.w) + "x" + std::to_string(img.h) + ", not the size asked");
    return img;
}

// A 24-bit BMP whose pure black is the transparent colour: transparent pixels become black,
// opaque ones never quite do.
void write_icon_bmp(const Image& IMG, const std::string& PATH) {
    // BMP rows are padded to a multiple of 4 bytes: 33 pixels take 99 bytes and are stored as 100.
    const uint32_t rowbytes = (static_cast<uint32_t>(IMG.w) * 3 + 3) & ~3u;
    const uint32_t datasize = rowbytes * static_cast<uint32_t>(IMG.h);
    std::string s = "BM";
    // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header.
    put_le(s, 54 + datasize, 4);
    put_le(s, 0, 4);
    put_le(s, 54, 4);
    put_le(s, 40, 4);
    put_le(s, static_cast<uint32_t>(IMG.w), 4);
    put_le(s, static_cast<uint32_t>(IMG.h), 4);
    put_le(s, 1, 2);
    put_le(s, 24, 2);
    put_le(s, 0, 4);
    put_le(s, datasize, 4);
    put_le(s, 2835, 4);
    put_le(s, 2835, 4);
    put_le(s, 0, 4);
    put_le(s, 0, 4);
    // A positive height in the header means the bottom row is stored first.
    for (int32_t y = IMG.h - 1; y >= 0; y--) {
        std::string row;
        for (int32_t x = 0; x < IMG.w; x++) {
            const uint8_t* p = IMG.px(x, y);
            uint8_t bgr[3] = {0, 0, 0};
            if (p[3] >= 128) {
                // Blends the pixel over black by its opacity, rounding to nearest, and reverses
                // RGB to the BGR order of the file: 200 at opacity 128 becomes 100.
                for (int c = 0; c < 3; c++) bgr[2 - c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
                // A visible pixel that came out pure black would turn transparent, so it is lifted
                // to 1, 1, 1.
                if (bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 0) bgr[0] = bgr[1] = bgr[2] = 1;
            }
            row.append(reinterpret_cast<const char*>(bgr), 3);
        }
        row.resize(rowbytes, '\0');
        s += row;
    }
    write_file_replacing(PATH, s);
}

void write_file_replacing(const std::string& PATH, const std::string& DATA) {
    std::string scratch = PATH + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f) throw PackError(scratch + ": cannot be written (" + std::strerror(errno) + ")");
    bool ok = std::fwrite(DATA.data(), 1, DATA.size(), f) == DATA.size();
    // The call stands left of && so that it runs even after an earlier failure; for fclose below,
    // this means the file is closed in every case.
    ok = std::fflush(f) == 0 && ok;
    // Puts the data on disk before the rename, so that a crash does not leave the final name on an
    // incomplete file.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(scratch.c_str(), PATH.c_str()) != 0) {
        // Saved first, because remove may overwrite errno.
        int e = errno;
        std::remove(scratch.c_str());
        throw PackError(PATH + ": cannot be written (" + std::strerror(e) + ")");
    }
}
