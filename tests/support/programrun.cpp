/*
 * Runs a whole program from a test by an input script and collects what it leaves behind: exit
 * status, output, log, error report and pictures. The folder DIR links the steps: copy_demo_tree
 * fills it, run_scripted writes the script there and reads the log and report back, and keep_shots
 * saves pictures from it. Scripts are plain text joined from the constants below and pieces of the
 * test's own. The log checks work on the ProgramRun alone, so they still hold after the folder is
 * gone. Failures noted here with ADD_FAILURE mark the test as failed but let it go on.
 */
#include "support/programrun.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "framework/textfile.h"

// run_scripted writes its script as it stands, so the caller has to put this line at the end.
const std::string NOTENDED = "wait_log the program has not ended\n";

// Must stay above the two constants built from it: strings of one source file are initialised in
// the order of their definitions.
const std::string TO_MAIN_MENU =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n";
// The main menu's "New Game" (id 1), then the new-game screen's first level (id 1).
const std::string NEWGAME_LEVEL1 = TO_MAIN_MENU +
                                   "click_id 1\n"
                                   "wait_log MNU_CALM.MIS read\n"
                                   "frames 5\n"
                                   "click_id 1\n"
                                   "wait_log level built\n";
const std::string NEWGAME_DEVELOPER = TO_MAIN_MENU +
                                      "click_id 1\n"
                                      "wait_log level built\n";
// Holds only the steps from the main menu on, so a script needs TO_MAIN_MENU or the like before
// it.
const std::string TO_USER_MISSIONS =
    "click_id 19\n"
    "frames 10\n"
    "click_id 1 1\n"
    "frames 3\n"
    "click_id 6\n"
    "frames 5\n";

// The frames lines between the clicks let the program run on, so that each screen can change
// before the next click is sent.
const std::string LEAVE_HUB_AND_CLOSE =
    "click_id 15\n"
    "frames 5\n"
    "click_id 7\n"
    "frames 5\n"
    "click_id 7\n"
    "frames 30\n"
    "close\n";

// Goes through the game's own text unit instead of read_file, so scrambled files come out
// readable. An empty file gives no lines, which sets it apart from one that cannot be opened.
std::vector<std::string> stored_lines(const std::string& DIR, const std::string& NAME, bool SCRAMBLED) {
    static FILETYP entry[1];  // the text unit keeps the table it is given
    // Each call overwrites the one table entry, which is why the file is closed again before
    // returning and why two calls must not overlap.
    entry[0] = FILETYP{DIR, NAME, SCRAMBLED ? MCRYPT : MNORMAL, MNORMAL, 0, {}, {}, {}};
    TEXT_INIT(entry, 1);
    std::vector<std::string> lines;
    if (TEXT_OPENREAD(0) != 0) return {"(unreadable)"};
    while (!TEXT_EOF(0)) {
        TEXT_READLN(0);
        lines.push_back(TEXT_LASTLINE);
    }
    TEXT_CLOSE(0);
    return lines;
}

namespace {

// The last line gets its CR LF too: {"6", "2"} becomes "6\r\n2\r\n".
std::string crlf_lines(const std::vector<std::string>& LINES) {
    std::string s;
    for (const std::string& l : LINES) s += l + "\r\n";
    return s;
}

}  // namespace

// Only the two name lines and the last line vary; ACTION gets a comma after it, so "win mission"
// is written as "win mission,". The counts agree with the blocks after them, such as "0, 1" with
// no passive and one spawner, or "2" with two regions, so adding or removing a block means
// changing its count as well.
std::string short_level_template(const std::string& NAME, const std::string& ACTION) {
    return crlf_lines({"// version info",
                       "6",
                       "// language number",
                       "2",
                       "// name",
                       "#de#" + NAME,
                       "#en#" + NAME,
                       "//",
                       "// description",
                       "#de#",
                       "Kurz. ",
                       "#de#",
                       "#en#",
                       "Short. ",
                       "#en#",
                       "//",
                       "// demo, no briefing, no return, camera, lock, difficulty",
                       "0, 0, 0, 0, 0, 1",
                       "//",
                       "// player name and picture",
                       "Dummy, 0",
                       "//",
                       "// player",
                       "sh_terran_player, 500, 500, 90, 0, 1, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, "
                       "-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, player,,,",
                       "//",
                       "// number of passives, spawners",
                       "0, 1",
                       "// passives",
                       "// spawners",
                       "sp_stars, 0, 0, 2500",
                       "//",
                       "// number of triggers",
                       "1",
                       "// triggers",
                       "Nav1, 0, 0, 400, 0, 0, 0, 1, 0, 1, 1",
                       "#de#Navigationspunkt 1",
                       "#en#Nav point 1",
                       "//",
                       "// number of courses",
                       "1",
                       "//",
                       "// course 1",
                       "E00_main, 1, 0",
                       "500, 500, 0, 100, 500, 0, 0",
                       "#de#",
                       "#en#",
                       "//",
                       "// number of regions",
                       "2",
                       "//",
                       "// region 1",
                       "SHIP,, 0, 0, 0, 0",
                       "//",
                       "// region 2",
                       "E00_1_1_0000,, 0, 0, 0, 0",
                       "//",
                       "// number of messages",
                       "0",
                       "//",
                       "// number of avatarnames",
                       "0",
                       "//",
                       "// number of counters",
                       "0",
                       "//",
                       "// number of clocks",
                       "0",
                       "//",
                       "// number of switches",
                       "0",
                       "//",
                       "// number of controlblocks",
                       "1",
                       "//",
                       "// controlblock 1",
                       "cb_end, 0, 1, 1, 1",
                       "//",
                       "// conditions",
                       "1, mission, 1, 2",
                       "//",
                       "// actions",
                       ACTION + ","});
}

ProgramRun run_scripted(const std::string& PROGRAM, const TempDir& DIR, const std::string& SCRIPT,
                        const std::vector<std::string>& ENV) {
    ProgramRun r;
    const std::string log = DIR.path + "/output/log.txt";
    // The log and the report must be this run's.
    std::filesystem::remove(log);
    std::filesystem::remove(DIR.path + "/error.txt");
    write_file(DIR.path + "/input.txt", SCRIPT);
    // A script runs only while the window has the input focus.
    OwnDisplay x;
    // The program is started even so, with an empty DISPLAY, and the test is already marked as
    // failed.
    if (x.name.empty()) ADD_FAILURE() << "no X server of its own";
    std::vector<std::string> env = {"DISPLAY=" + x.name, "KR_NO_EDITOR=1", "ALSOFT_DRIVERS=null", "KR_SCRIPT=input.txt",
                                    "KR_FIXED_TICK=20"};
    // A variable of ENV takes the place of the default of that name (the wave writer's tests
    // choose their own sound driver).
    auto name_of = [](const std::string& E) { return E.substr(0, E.find('=')); };
    // run_process adds the list it is given unchanged, so a default left in here would reach the
    // program beside its replacement. With ALSOFT_DRIVERS=wave in ENV, the default
    // ALSOFT_DRIVERS=null is dropped; even DISPLAY can be replaced this way.
    std::erase_if(env, [&](const std::string& E) {
        return std::any_of(ENV.begin(), ENV.end(), [&](const std::string& O) { return name_of(O) == name_of(E); });
    });
    env.insert(env.end(), ENV.begin(), ENV.end());
    r.result = run_process(PROGRAM, {}, DIR.path, env);
    // When no log was written this is empty, since read_file gives "" for a missing file. A
    // program that could not be started thus shows status -1 and no log lines.
    r.log = log_texts(log);
    if (file_exists(DIR.path + "/error.txt")) r.report = read_file(DIR.path + "/error.txt");
    return r;
}

// Files already in DIR are overwritten where the tree has the same name and otherwise stay. BREAK
// runs after the copy so that its changes are not overwritten; an empty one is skipped, because
// calling an empty std::function throws.
void copy_demo_tree(const TempDir& DIR, const std::string& TREE, const std::function<void()>& BREAK) {
    std::filesystem::copy(std::string(KR_BINARY_DIR) + "/tree/" + TREE, DIR.path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (BREAK) BREAK();
}

// The copies outlive the TempDir of the run. PREFIX keeps shots of the same name from different
// tests apart, and a later run replaces its own earlier copies.
void keep_shots(const TempDir& DIR, const std::string& PREFIX, const std::vector<std::string>& SHOTS) {
    const std::string artifacts = std::string(KR_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);
    for (const std::string& s : SHOTS)
        if (file_exists(DIR.path + "/" + s))
            std::filesystem::copy_file(DIR.path + "/" + s, artifacts + "/" + PREFIX + s,
                                       std::filesystem::copy_options::overwrite_existing);
}

ProgramRun run_korvath(const TempDir& DIR, const std::string& SCRIPT, const std::vector<std::string>& ENV) {
    return run_scripted(std::string(KR_BINARY_DIR) + "/app/korvath", DIR, SCRIPT, ENV);
}

// Compares whole entries: "level built" does not match an entry "level built twice", which
// logged_part would accept.
bool logged(const ProgramRun& R, const std::string& LINE) {
    return std::find(R.log.begin(), R.log.end(), LINE) != R.log.end();
}

bool logged_part(const ProgramRun& R, const std::string& PART) {
    return std::any_of(R.log.begin(), R.log.end(),
                       [&](const std::string& l) { return l.find(PART) != std::string::npos; });
}

std::string all_of(const ProgramRun& R) {
    std::string t;
    for (const std::string& l : R.log) t += l + "\n";
    return t;
}

// With the log a, b, c and LINES a, c the result is 2, counted from 0. Empty LINES give 0 without
// a failure. A missing line stops the search at once, and the failure shows the whole log.
long in_order(const ProgramRun& R, const std::vector<std::string>& LINES) {
    long at = 0;
    for (const std::string& m : LINES) {
        auto it = std::find(R.log.begin() + at, R.log.end(), m);
        if (it == R.log.end()) {
            ADD_FAILURE() << "missing or out of order: " << m << "\n" << all_of(R);
            return -1;
        }
        at = it - R.log.begin();
    }
    return at;
}

Picture::Rgb Picture::at(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= w || Y >= h) return {};
    // Pixels lie row by row in three bytes each, without padding: in a picture 100 wide, (2, 1)
    // starts at byte (1 * 100 + 2) * 3 = 306.
    const size_t i = (static_cast<size_t>(Y) * static_cast<size_t>(w) + static_cast<size_t>(X)) * 3;
    // Through unsigned char, because a plain char may be signed: a full 255 would then read as -1,
    // the mark for a point outside.
    return {static_cast<unsigned char>(px[i]), static_cast<unsigned char>(px[i + 1]),
            static_cast<unsigned char>(px[i + 2])};
}

int Picture::count(int X1, int Y1, int X2, int Y2, const std::function<bool(Rgb)>& HOLDS) const {
    int n = 0;
    // Clipping the box first means HOLDS never sees the -1 colour of a point outside; a box wholly
    // outside or turned round gives 0.
    for (int y = std::max(Y1, 0); y < std::min(Y2, h); y++)
        for (int x = std::max(X1, 0); x < std::min(X2, w); x++) n += HOLDS(at(x, y));
    return n;
}

double Picture::share(const std::function<bool(Rgb)>& HOLDS, double LEFT, double RIGHT) const {
    // Both bounds are cut down to whole columns: at a width of 100, 0.25 to 0.5 covers columns 25
    // to 49. A strip too narrow to hold a column gives -1, like an empty picture. LEFT and RIGHT
    // are meant to lie within 0 to 1, since the number of columns is not clipped here.
    const int x0 = static_cast<int>(LEFT * w), x1 = static_cast<int>(RIGHT * w);
    const long seen = static_cast<long>(std::max(x1 - x0, 0)) * h;
    if (seen <= 0) return -1;
    return static_cast<double>(count(x0, 0, x1, h, HOLDS)) / static_cast<double>(seen);
}

Picture read_ppm(const std::string& PATH) {
    Picture p;
    if (!file_exists(PATH)) return p;
    const std::string d = read_file(PATH);
    int max = 0, used = 0;
    // The %n stores how many characters were read and does not count in sscanf's result, hence 3.
    // A fresh Picture is returned on failure because p.w and p.h may already be filled.
    if (std::sscanf(d.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &max, &used) != 3 || p.w <= 0 || p.h <= 0) return Picture{};
    // Exactly one whitespace byte parts the header from the pixels: after "P6 2 1 255" used is 10,
    // so they start at byte 11.
    p.px = d.substr(static_cast<size_t>(used) + 1);
    // Pixel data cut short or followed by more bytes is refused, so at can index px without
    // checking its length.
    if (p.px.size() != static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3) return Picture{};
    return p;
}

Picture read_png(const std::string& PATH) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, PATH.c_str())) return p;
    // Set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends
    // on the format.
    image.format = PNG_FORMAT_RGB;
    std::string px(PNG_IMAGE_SIZE(image), '\0');
    // A row stride of 0 means rows packed without gaps, the layout that at expects. The size is
    // filled in only after this succeeds, so a failed read leaves w and h at 0.
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return p;
    p.w = static_cast<int>(image.width);
    p.h = static_cast<int>(image.height);
    p.px = std::move(px);
    return p;
}

// The -1 colour that at gives for a point outside also passes as not black, which matters when
// this is used on at directly.
bool not_black(Picture::Rgb C) { return C.r != 0 || C.g != 0 || C.b != 0; }
