// imgpack: builds the game's sprite pack and its name list from our source images.  See
// README.md beside this file for the manifest and the drawing conventions.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "imgpack.h"

namespace {

const char* const HELP =
    "usage: imgpack --pack OUT.dat --list OUT.txt [options] MANIFEST...\n"
    "\n"
    "Builds the sprite pack (grafic/imgpack.dat) and the sprite name list\n"
    "(grafic/imglist.txt) from the sprites the manifests name, in manifest order,\n"
    "then reads the pack back with the game's own reader to check it.\n"
    "\n"
    "options:\n"
    "  --pack FILE        the pack to write\n"
    "  --list FILE        the name list to write (one name a line, CR LF)\n"
    "  --icon SRC FILE    also write the window icon SRC as a 24-bit BMP (black is\n"
    "                     transparent)\n"
    "  --rsvg PROGRAM     the SVG rasterizer (default: rsvg-convert from PATH)\n"
    "  --help             this text\n"
    "\n"
    "A manifest line is:  NAME SOURCE [tree] [cell=N] [scans=N] [marks=FILE]\n"
    "                     [repeat] [size=WxH] [alpha=N]\n"
    "'#' starts a comment line; SOURCE (.svg, .png or .pam) is relative to the manifest.\n";

// Keeps the trailing slash so that joined can simply put the two strings together: "art/list.txt"
// gives "art/", while "list.txt" gives an empty folder and its sources stay relative to the
// working folder.
std::string folder_of(const std::string& PATH) {
    size_t slash = PATH.find_last_of('/');
    return slash == std::string::npos ? "" : PATH.substr(0, slash + 1);
}

std::string joined(const std::string& DIR, const std::string& PATH) {
    return !PATH.empty() && PATH[0] == '/' ? PATH : DIR + PATH;
}

// "ship.svg" -> "ship.scan.svg": the marker layer beside its image.
std::string marker_path(const std::string& PATH) {
    // A dot counts only when it comes after the last slash. In "art.v2/ship" the dot belongs to
    // the folder, so the result is "art.v2/ship.scan" and not a name cut inside the folder part.
    size_t dot = PATH.find_last_of('.');
    size_t slash = PATH.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PATH + ".scan";
    return PATH.substr(0, dot) + ".scan" + PATH.substr(dot);
}

int32_t option_number(const std::string& VALUE, int32_t LO, int32_t HI, const std::string& WHERE) {
    char* end = nullptr;
    // strtol stops at the first character it can't use, so end must stand on the terminator:
    // "12px" is refused. An empty string would pass that test with the value 0, hence its own
    // check. A number too long for a long is clamped to the limit of long, which the range check
    // refuses, so the cast below loses nothing.
    long v = std::strtol(VALUE.c_str(), &end, 10);
    if (VALUE.empty() || *end != '\0' || v < LO || v > HI)
        throw PackError(WHERE + ": " + VALUE + " is not a number from " + std::to_string(LO) + " to " +
                        std::to_string(HI));
    return static_cast<int32_t>(v);
}

// Names go one to a line into the name list, so spaces and control characters are refused. The
// loop reads unsigned bytes, which lets bytes from 128 up pass instead of turning negative.
bool good_name(const std::string& S) {
    if (S.empty() || S.size() > 255 || S.find("//") != std::string::npos) return false;
    for (unsigned char c : S)
        if (c < 33 || c == 127) return false;
    return true;
}

std::vector<SpriteSource> read_manifest(const std::string& PATH) {
    std::ifstream in(PATH, std::ios::binary);
    if (!in) throw PackError(PATH + ": cannot be read");
    const std::string dir = folder_of(PATH);
    std::vector<SpriteSource> out;
    std::string line;
    int32_t lineno = 0;
    while (std::getline(in, line)) {
        lineno++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream tok(line);
        std::vector<std::string> t;
        for (std::string w; tok >> w;) t.push_back(w);
        // Words from the stream are never empty, so t[0][0] exists. A '#' opens a comment only as
        // the first word; after a source it is read as an option and refused as unknown.
        if (t.empty() || t[0][0] == '#') continue;
        SpriteSource s;
        s.where = PATH + ":" + std::to_string(lineno);
        if (t.size() < 2) throw PackError(s.where + ": a name and a source are needed");
        s.name = t[0];
        if (!good_name(s.name)) throw PackError(s.where + ": " + s.name + " cannot be a sprite name");
        s.path = joined(dir, t[1]);
        std::string marks;
        for (size_t i = 2; i < t.size(); i++) {
            const std::string& o = t[i];
            size_t eq = o.find('=');
            // Without '=' the whole word becomes the key and the value stays empty. A bare "cell"
            // therefore reaches option_number and fails there, while a bare "marks" leaves the
            // default marker path in force.
            std::string key = o.substr(0, eq), value = eq == std::string::npos ? "" : o.substr(eq + 1);
            if (o == "tree")
                s.tree = true;
            else if (o == "repeat")
                s.repeat = true;
            else if (key == "cell")
                s.cell = option_number(value, 1, 256, s.where);
            else if (key == "scans")
                s.scann = option_number(value, 1, SCANCOLORN, s.where);
            else if (key == "alpha")
                s.alpha = option_number(value, 1, 255, s.where);
            else if (key == "marks")
                marks = value;
            else if (key == "size") {
                // Splits at the first 'x': "64x32" gives 64 and 32, while "64x32x2" leaves "32x2"
                // for the height, which option_number refuses.
                size_t x = value.find('x');
                if (x == std::string::npos) throw PackError(s.where + ": size=WxH expected");
                s.sizew = option_number(value.substr(0, x), 1, 65536, s.where);
                s.sizeh = option_number(value.substr(x + 1), 1, 65536, s.where);
            } else {
                throw PackError(s.where + ": unknown option " + o);
            }
        }
        // Worked out after the option loop because marks= may stand before or after scans=. The
        // default starts from s.path, which already has its folder; a marks= value still needs the
        // manifest's folder.
        if (s.scann > 0) s.scanpath = marks.empty() ? marker_path(s.path) : joined(dir, marks);
        out.push_back(s);
    }
    return out;
}

// Shared by run, report_fatal and main. It is set from just before the scratch file is written
// until the rename has succeeded, and whoever finds it set on the way out removes that file.
std::string pending_scratch;  // the pack written but not yet checked

// A fatal error of the game's reader ends the program through the exit chain: say why, and
// leave no half-checked pack behind.
void report_fatal() {
    if (!pending_scratch.empty()) std::remove(pending_scratch.c_str());
    if (ISERROR()) std::fprintf(stderr, "imgpack: the written pack is refused: %s\n", error_message().c_str());
}

// Reads the options, loads and shapes the sprites, then writes, checks and installs the pack
// before the list and the icon. It returns 0 on success or help and 2 for wrong usage; other
// failures leave as exceptions, which main turns into status 1.
int run(int argc, char** argv) {
    std::string packpath, listpath, iconsrc, iconpath;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Advances the loop's own i, so the word taken as a value is not parsed again as an option
        // or a manifest. A value may begin with '-'.
        auto value = [&](const char* WHAT) {
            if (i + 1 >= argc) throw PackError(a + " needs " + WHAT);
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (a == "--pack")
            packpath = value("a file");
        else if (a == "--list")
            listpath = value("a file");
        else if (a == "--rsvg")
            rsvg_program = value("a program");
        else if (a == "--icon") {
            iconsrc = value("a source and a file");
            iconpath = value("a file");
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "imgpack: unknown option %s\n%s", a.c_str(), HELP);
            return 2;
        } else {
            manifests.push_back(a);
        }
    }
    if (packpath.empty() || listpath.empty() || manifests.empty()) {
        std::fputs(HELP, stderr);
        return 2;
    }

    std::vector<Sprite> sprites;
    std::set<std::string> names;
    for (const std::string& m : manifests)
        for (const SpriteSource& src : read_manifest(m)) {
            // The set spans the manifests, so a name repeated in a second manifest is refused too,
            // before its image is loaded.
            if (!names.insert(src.name).second) throw PackError(src.where + ": " + src.name + " is named twice");
            Sprite s;
            s.src = src;
            s.image = load_image(src.path, src.sizew, src.sizeh);
            Image marks;
            // Asks for the marker layer in the size the image came out with, since build_shape
            // refuses a layer of any other size.
            if (src.scann > 0) marks = load_image(src.scanpath, s.image.w, s.image.h);
            s.shape = build_shape(src, s.image, src.scann > 0 ? &marks : nullptr);
            sprites.push_back(std::move(s));
        }
    if (sprites.size() > static_cast<size_t>(SPRITEMAXN)) throw PackError("more than 10000 sprites");

    // The pack is checked as the game reads it before it replaces the old one.
    std::string bytes = pack_bytes(sprites);
    // The scratch file lies in the same folder as the pack, so the rename stays within one file
    // system and replaces the old pack in one step. The process id keeps two runs at once from
    // sharing a scratch file.
    std::string scratch = packpath + ".new" + std::to_string(getpid());
    // Set before the write so that a failure while writing or checking also gets the file removed.
    pending_scratch = scratch;
    write_file_replacing(scratch, bytes);
    verify_pack(scratch, sprites);
    if (std::rename(scratch.c_str(), packpath.c_str()) != 0)
        throw PackError(packpath + ": cannot be written (" + std::strerror(errno) + ")");
    pending_scratch.clear();
    // Comes after the rename, so a refused pack leaves the old name list beside the old pack.
    write_file_replacing(listpath, list_bytes(sprites));
    if (!iconsrc.empty()) write_icon_bmp(load_image(iconsrc, 0, 0), iconpath);
    std::printf("imgpack: %zu sprites, %zu bytes -> %s\n", sprites.size(), bytes.size(), packpath.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Registered before run because the reader inside verify_pack can end the program without
    // coming back here.
    add_exitproc(report_fatal);
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imgpack: %s\n", e.what());
    }
    // Covers the exceptions caught above; report_fatal does the same for exits that never reach
    // this line.
    if (!pending_scratch.empty()) std::remove(pending_scratch.c_str());
    return status;
}
