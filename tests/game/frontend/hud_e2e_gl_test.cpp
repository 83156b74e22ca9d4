// The head-up display of a played level as the program itself draws it: a developer new game in a
// copy of the developer tree, driven by a script on the fixed tick, its shots read back as pixels
// at the places the layout file (grafic/hud/hud.txt) gives the display's parts.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

using Rgb = Picture::Rgb;

// Main menu, its "New Game" (a developer's new game goes straight into the first level, with the
// developer start inventory), then the level built behind the load screen.
const std::string TO_LEVEL =
    "wait_log INTRO1.MIS read\n"
    "key Escape\n"
    "wait_log MNU_MAIN.MIS read\n"
    "frames 5\n"
    "click_id 1\n"
    "wait_log level built\n";

// A box of the view in its own units (600 high, as wide as the window's aspect, y growing
// upward, both corners inside), as window pixels from the top left.
struct Box {
    int x1, y1, x2, y2;  // pixels, the second corner just outside
};

Box in_pixels(const Picture& P, int X1, int YTOP, int X2, int YBOTTOM) {
    const double s = P.h / 600.0;  // window pixels per view unit
    return {static_cast<int>(X1 * s), static_cast<int>((599 - YTOP) * s), static_cast<int>((X2 + 1) * s),
            static_cast<int>((600 - YBOTTOM) * s)};
}

// Colours as the display draws them, with the glyphs' soft edges.
std::function<bool(Rgb)> like(int R, int G, int B, int TOL = 45) {
    return [=](Rgb c) { return std::abs(c.r - R) + std::abs(c.g - G) + std::abs(c.b - B) <= TOL; };
}
const auto YELLOW = like(255, 255, 0, 60);     // messages, nav digits
const auto RED = like(255, 0, 0, 60);          // a message coloured by \r
const auto LETTERING = like(176, 214, 239);    // "Nav"
const auto CONSUMABLE = like(122, 240, 133);   // item class colours of the demo colour file
const auto ONESHOT = like(255, 214, 92);       //
const auto WEAPON = like(255, 143, 82);        //
const auto DESCRIPTION = like(204, 219, 235);  // the description panel's text
const auto GREY = like(102, 102, 102, 20);     // rounds, ingredient bars
const auto WHITE = like(255, 255, 255, 12);    // cursor frame, stack dots

// The parts of the display, in view units from the layout file; FONTH is 16 at the display's
// font scale, so the inventory's row I spans 16 units from the list's top down.
struct Part {
    const char* name;
    int x1, ytop, x2, ybottom;
};
const Part NAVWORD{"nav word", 10, 589, 45, 566};
const Part NAVDIGITS{"nav digits", 46, 589, 229, 566};
const Part MESSAGE{"message line", 180, 529, 779, 490};
// The log's small font is 13 units high.
const Part LOG{"log", 690, 489, 949, 220};
const Part LOGRIGHT{"log right end", 880, 489, 949, 460};
const Part LOGLEFT{"log left end", 690, 489, 740, 220};
const Part LOGLINE1{"log line 1", 690, 489, 949, 478};
const Part LOGLINE2{"log line 2", 690, 476, 949, 462};
const Part ITEMS{"item list", 10, 465, 229, 136};
Part row(int I, int X1 = 10, int X2 = 229) { return {"row", X1, 465 - 16 * I, X2, 465 - 16 * (I + 1) + 1}; }
// A cursor frame's left edge, just outside the list's left edge X, in the middle of row I (its
// top and bottom edges reach a unit into the rows beside).
Part frame_edge(int I, int X = 10) { return {"frame edge", X - 3, 465 - 16 * I - 3, X + 1, 465 - 16 * (I + 1) + 4}; }
const Part LANE{"bar lane", 230, 465, 249, 136};
const Part RECIPELIST{"recipe list", 250, 465, 479, 136};
Part recipe_row(int I) { return row(I, 250, 479); }
const Part DESCPANEL{"description", 10, 89, 479, 10};
const Part DESCLINE{"description line", 10, 25, 479, 10};
const Part CLASSLINE{"class line", 10, 41, 479, 26};
const Part THIRDLINE{"third line", 10, 57, 479, 42};
const Part FOURTHLINE{"fourth line", 10, 73, 479, 58};

int count(const Picture& P, const Part& A, const std::function<bool(Rgb)>& HOLDS) {
    const Box b = in_pixels(P, A.x1, A.ytop, A.x2, A.ybottom);
    return P.count(b.x1, b.y1, b.x2, b.y2, HOLDS);
}

// A shot kept among the build's artifacts as hud_e2e_<RUN>_<NAME>, to be looked at.
void keep_shot(const TempDir& DIR, const std::string& RUN, const std::string& NAME) {
    std::filesystem::create_directories(std::string(KR_BINARY_DIR) + "/artifacts");
    if (file_exists(DIR.path + "/" + NAME))
        std::filesystem::copy_file(DIR.path + "/" + NAME,
                                   std::string(KR_BINARY_DIR) + "/artifacts/hud_e2e_" + RUN + "_" + NAME,
                                   std::filesystem::copy_options::overwrite_existing);
}

Picture shot_of(const TempDir& DIR, const std::string& NAME) { return read_ppm(DIR.path + "/" + NAME); }

// One expectation on a shot: between MIN and MAX pixels of a colour in a part.
struct Check {
    const char* what;
    Part part;
    std::function<bool(Rgb)> colour;
    int min, max;
};
constexpr int ANY = 1 << 30;

void expect_all(const Picture& P, const std::string& SHOT, const std::vector<Check>& CHECKS) {
    ASSERT_GT(P.w, 0) << SHOT << " missing";
    for (const Check& c : CHECKS) {
        const int n = count(P, c.part, c.colour);
        EXPECT_TRUE(n >= c.min && n <= c.max)
            << SHOT << ": " << c.what << " (" << c.part.name << "): " << n << " pixels, expected " << c.min << " .. "
            << (c.max == ANY ? std::string("any") : std::to_string(c.max));
    }
}

}  // namespace

// The first level of a developer's new game: after the title page the nav panel, the inventory
// with the focused item's description and the level's two messages, the first blinking at first
// and going into the log when the second, red one replaces it; both kept once their time is
// over.  The item keys move the cursor; the crafting key lists the recipes the start inventory
// can make, tied to their ingredients, and closes the list again.
TEST(HudOnScreen, ALevelShowsItsPartsWhereTheLayoutPlacesThem) {
    constexpr int BLINKSHOTS = 50;
    std::string script = TO_LEVEL + "frames 100\nshot title.ppm\nframes 60\n";
    // Two frames a shot: the shot's own and one more.
    for (int i = 0; i < BLINKSHOTS; i++) script += "shot b" + std::to_string(i) + ".ppm\nframes 1\n";
    script +=
        "frames 60\nshot first.ppm\n"
        "frames 150\nshot second.ppm\n"
        "frames 180\nshot gone.ppm\n"
        "key Down\nframes 3\nshot focus.ppm\n"
        "key Up\nframes 3\n"
        "key C\nframes 3\nshot craft.ppm\n"
        "key Down\nframes 3\nshot warning.ppm\n"
        "key C\nframes 3\nshot closed.ppm\n"
        "close\n" +
        NOTENDED;
    TempDir dir;
    copy_demo_tree(dir, "dev");
    ProgramRun r = run_korvath(dir, script, {"KR_SEED=1"});
    for (const char* s :
         {"title.ppm", "first.ppm", "second.ppm", "gone.ppm", "focus.ppm", "craft.ppm", "warning.ppm", "closed.ppm"})
        keep_shot(dir, "developer", s);
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    in_order(r, {"level built", "close request"});
    auto shot = [&](const std::string& NAME) { return read_ppm(dir.path + "/" + NAME); };

    // The title page stands alone: nothing of the display yet.
    expect_all(shot("title.ppm"), "title.ppm",
               {{"no nav", NAVWORD, LETTERING, 0, 0},
                {"no items", ITEMS, WEAPON, 0, 0},
                {"no message", MESSAGE, YELLOW, 0, 0}});

    // The display comes with the level's run; the first message blinks through its first
    // second (bit 7 of the game clock, 128 ms on, 128 off), then stays lit.
    std::vector<bool> shown, lit;
    for (int i = 0; i < BLINKSHOTS; i++) {
        const Picture p = shot("b" + std::to_string(i) + ".ppm");
        ASSERT_GT(p.w, 0) << i;
        shown.push_back(count(p, NAVWORD, LETTERING) > 20);
        lit.push_back(count(p, MESSAGE, YELLOW) > 200);
    }
    const auto first = std::find(shown.begin(), shown.end(), true);
    ASSERT_NE(first, shown.end()) << "the display never came within the blink shots";
    const long from = first - shown.begin();
    ASSERT_LE(from, BLINKSHOTS - 25) << "the display came too late to see the blinking";
    EXPECT_TRUE(std::all_of(first, shown.end(), [](bool b) { return b; })) << "the display went away again";
    // 25 shots are 50 frames of 20 ms: the first second.
    const long litn = std::count(lit.begin() + from, lit.begin() + from + 25, true);
    EXPECT_GE(litn, 8) << "hardly ever lit while blinking";
    EXPECT_LE(litn, 17) << "not blinking in its first second";
    EXPECT_TRUE(lit[static_cast<size_t>(from)]) << "a message starts lit";

    expect_all(shot("first.ppm"), "first.ppm",
               {{"\"Nav\" in the lettering colour", NAVWORD, LETTERING, 40, ANY},
                {"no digit on \"Nav\"", NAVWORD, YELLOW, 0, 0},
                {"the three nav digits, none reached", NAVDIGITS, YELLOW, 40, ANY},
                {"the first message, steady now", MESSAGE, YELLOW, 300, ANY},
                {"the message not red", MESSAGE, RED, 0, 0},
                {"the log still empty", LOG, YELLOW, 0, 0},
                {"slot 0: the oil drums", row(0), CONSUMABLE, 60, ANY},
                {"slot 1: the barrel guns", row(1), ONESHOT, 60, ANY},
                {"slot 2: a weapon", row(2), WEAPON, 60, ANY},
                {"slot 2: its rounds in grey", row(2, 10, 40), GREY, 10, ANY},
                {"the cursor frame on slot 0", frame_edge(0), WHITE, 8, ANY},
                {"no cursor frame on slot 1", frame_edge(1), WHITE, 0, 0},
                {"the focused item's description", DESCLINE, DESCRIPTION, 100, ANY},
                {"its class", CLASSLINE, DESCRIPTION, 100, ANY},
                {"its stack of three", THIRDLINE, WHITE, 10, ANY},
                {"and room for two more", THIRDLINE, GREY, 25, ANY},
                {"above them, what the fire key does with it", FOURTHLINE, DESCRIPTION, 60, ANY},
                {"no recipes outside crafting", RECIPELIST, ONESHOT, 0, 0}});

    expect_all(shot("second.ppm"), "second.ppm",
               {{"the second message in red", MESSAGE, RED, 300, ANY},
                {"the first message gone from the line", MESSAGE, YELLOW, 0, 0},
                {"the first message kept in the log", LOGLINE1, YELLOW, 100, ANY},
                {"right-aligned", LOGRIGHT, YELLOW, 10, ANY},
                {"reaching not left", LOGLEFT, YELLOW, 0, 0},
                {"one line only", LOGLINE2, RED, 0, 0}});

    expect_all(shot("gone.ppm"), "gone.ppm",
               {{"no message after its post time", MESSAGE, RED, 0, 0},
                {"nor the first", MESSAGE, YELLOW, 0, 0},
                {"the first still the log's first line", LOGLINE1, YELLOW, 100, ANY},
                {"the second below it, in red", LOGLINE2, RED, 100, ANY}});

    expect_all(shot("focus.ppm"), "focus.ppm",
               {{"the cursor frame moved down", frame_edge(1), WHITE, 8, ANY},
                {"off slot 0", frame_edge(0), WHITE, 0, 0},
                {"the barrel guns' description", DESCLINE, DESCRIPTION, 100, ANY},
                {"a full stack of three", THIRDLINE, WHITE, 10, ANY},
                {"no room left (the white dots' soft edges only)", THIRDLINE, GREY, 0, 10}});

    // The start inventory makes barrel guns of an oil drum, and a chisel rail of a chisel gun
    // and an EMP charge; its rails are a full stack, so that one comes with a warning.
    expect_all(shot("craft.ppm"), "craft.ppm",
               {{"the barrel gun recipe first", recipe_row(0), ONESHOT, 60, ANY},
                {"the chisel rail second", recipe_row(1), WEAPON, 60, ANY},
                {"then how to craft", recipe_row(2), DESCRIPTION, 60, ANY},
                {"nothing more", recipe_row(3), [](Rgb c) { return c.r + c.g + c.b > 300; }, 0, 0},
                {"the oil drums' bar to the recipe", row(0, 160, 249), GREY, 60, ANY},
                {"no bar from the barrel guns", row(1, 170, 240), GREY, 0, 0},
                {"no item cursor while crafting", frame_edge(0), WHITE, 0, 0},
                {"the recipe's cursor frame", frame_edge(0, 250), WHITE, 8, ANY},
                {"the product's description", DESCLINE, DESCRIPTION, 100, ANY},
                {"no warning", THIRDLINE, ONESHOT, 0, 0}});

    expect_all(shot("warning.ppm"), "warning.ppm",
               {{"the rail's recipe focused", frame_edge(1, 250), WHITE, 8, ANY},
                {"its chisel guns tied to it", row(11, 160, 249), GREY, 60, ANY},
                {"and its EMP charges", row(12, 160, 249), GREY, 60, ANY},
                {"the oil drums no longer", row(0, 200, 249), GREY, 0, 0},
                {"the warning line", THIRDLINE, ONESHOT, 100, ANY}});

    expect_all(
        shot("closed.ppm"), "closed.ppm",
        {{"the recipes gone", RECIPELIST, ONESHOT, 0, 0}, {"the item cursor back", frame_edge(0), WHITE, 8, ANY}});
}

// The player's way into the first level: developer mode switched off in the main menu, the
// new-game screen's first level, its start equipment of two items and eighteen empty slots.  The
// ship flies up and to the right, where the level lays a piece of scrap near the start; picked
// up, it flashes in its slot and fades, and the crafting key lists the one recipe it makes.
TEST(HudOnScreen, ThePlayersFirstScrapFlashesInItsSlotAndCanBeCrafted) {
    std::string script =
        "wait_log INTRO1.MIS read\n"
        "key Escape\n"
        "wait_log MNU_MAIN.MIS read\n"
        "frames 5\n"
        "click_id 9\n"
        "frames 20\n"
        "click_id 1\n"
        "wait_log MNU_CALM.MIS read\n"
        "frames 5\n"
        "click_id 1\n"
        "wait_log level built\n"
        "frames 300\n"
        "shot start.ppm\n";
    for (int i = 0; i < 8; i++) script += "hold W 20\nhold D 20\nframes 21\n";
    // The scrap lies at the warp field's edge, where the ship cannot stay long: the shots follow
    // each other closely.
    script +=
        "key E\nframes 2\nshot picked.ppm\n"
        "key C\nframes 3\nshot craft.ppm\n"
        "key C\nframes 22\nshot fading.ppm\n"
        "close\n" +
        NOTENDED;
    TempDir dir;
    copy_demo_tree(dir, "dev");
    ProgramRun r = run_korvath(dir, script, {"KR_SEED=1"});
    for (const char* s : {"start.ppm", "picked.ppm", "craft.ppm", "fading.ppm"}) keep_shot(dir, "player", s);
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    in_order(r, {"mission campaign/main/mission/MNU_CALM.MIS read", "level built", "close request"});
    auto shot = [&](const std::string& NAME) { return read_ppm(dir.path + "/" + NAME); };
    // The flash is a white box under the slot's text, which begins with a blank.
    const Part FLASH{"slot 2's leading blank", 11, 433, 14, 420};
    const auto flashing = [](Rgb c) { return c.r == c.g && c.g == c.b && c.r >= 60; };

    expect_all(shot("start.ppm"), "start.ppm",
               {{"slot 0: the pulse cannon", row(0), WEAPON, 60, ANY},
                {"its rounds, magazine and store", row(0, 10, 40), GREY, 10, ANY},
                {"its cursor frame", frame_edge(0), WHITE, 8, ANY},
                {"slot 1: the repair kit", row(1), CONSUMABLE, 60, ANY},
                {"slot 2 empty: a dot", row(2, 10, 30), DESCRIPTION, 3, ANY},
                {"and nothing else", row(2), WEAPON, 0, 0},
                {"slot 19 empty too", row(19, 10, 30), DESCRIPTION, 3, ANY},
                {"the cannon's description", DESCLINE, DESCRIPTION, 100, ANY},
                {"its one-place stack, full", THIRDLINE, WHITE, 3, ANY},
                {"no flash yet", FLASH, flashing, 0, 0}});
    expect_all(shot("picked.ppm"), "picked.ppm",
               {{"the scrap flashes in slot 2", FLASH, flashing, 10, ANY},
                {"the dot gone", row(2, 10, 30), DESCRIPTION, 0, 0}});
    expect_all(shot("craft.ppm"), "craft.ppm",
               {{"the hull patch, made of the scrap", recipe_row(0), CONSUMABLE, 60, ANY},
                {"then how to craft", recipe_row(1), DESCRIPTION, 60, ANY},
                // Bright text, not the dashes of the goal's warm yellow ring, which may pass behind.
                {"nothing more",
                 {"inside recipe row 2", 250, 465 - 32 - 3, 479, 465 - 48 + 4},
                 [](Rgb c) { return c.r + c.g + c.b > 300 && !(c.r > c.g && c.g > c.b && 2 * c.b < c.r); },
                 0,
                 0},
                {"the scrap's bar to it", row(2, 160, 249), GREY, 60, ANY},
                {"the patch's description", DESCLINE, DESCRIPTION, 100, ANY}});
    // Half a second on, the flash is fainter; the display is still up.
    const Picture fading = shot("fading.ppm"), picked = shot("picked.ppm");
    expect_all(fading, "fading.ppm", {{"the display still up", NAVWORD, LETTERING, 40, ANY}});
    const Box b = in_pixels(picked, FLASH.x1, FLASH.ytop, FLASH.x2, FLASH.ybottom);
    const int y = (b.y1 + b.y2) / 2;
    EXPECT_GT(picked.at(b.x1 + 1, y).r, 90) << "a fresh flash is half white";
    EXPECT_LT(fading.at(b.x1 + 1, y).r, picked.at(b.x1 + 1, y).r - 30) << "not fading";
}

// The first intro's messages in element 5 (80 .. 879 wide, 219 .. 60 high, centred on 139.5) in
// pale yellow, the sequences' colour: the first on one line across the centre, then the second
// on two centred lines above and below it; the second gone after its show and post time, while
// the intro still runs.  A shot every half second from the intro's start.
TEST(HudOnScreen, AnIntrosMessagesStandCentredInTheSequenceLine) {
    constexpr int SHOTS = 9;
    std::string script = "wait_log INTRO1.MIS read\n";
    for (int i = 0; i < SHOTS; i++) script += "frames 24\nshot i" + std::to_string(i) + ".ppm\n";
    script += "wait_log MNU_MAIN.MIS read\nframes 3\nkey Escape\n" + NOTENDED;
    TempDir dir;
    copy_demo_tree(dir, "dev");
    ProgramRun r = run_korvath(dir, script, {"KR_SEED=1"});
    for (int i = 0; i < SHOTS; i++) keep_shot(dir, "intro", "i" + std::to_string(i) + ".ppm");
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.report << all_of(r);
    in_order(r, {"mission campaign/main/mission/INTRO1.MIS read", "mission campaign/main/mission/MNU_MAIN.MIS read"});

    const auto PALE = like(234, 234, 136);
    const Part ELEMENT5{"element 5", 80, 219, 879, 60};
    const Part ONELINE{"across the centre", 80, 148, 879, 131};
    const Part ABOVEONE{"above one line", 80, 170, 879, 150};
    const Part UPPER{"upper line", 80, 165, 879, 142};
    const Part GAP{"between the lines", 80, 143, 879, 138};
    const Part LOWER{"lower line", 80, 137, 879, 108};
    const Part LEFTHALF{"left of the centre", 80, 219, 479, 60};
    const Part RIGHTHALF{"right of the centre", 480, 219, 879, 60};
    struct Case {
        int shot;
        const char* what;
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {0, "the opening fade: no message yet", {{"nothing", ELEMENT5, PALE, 0, 0}}},
        {2, "the first message", {{"one line", ONELINE, PALE, 300, ANY}, {"nothing above it", ABOVEONE, PALE, 0, 0}}},
        {6,
         "the second message, in its post time",
         {{"its first line", UPPER, PALE, 300, ANY},
          {"a gap", GAP, PALE, 0, 0},
          {"its second line", LOWER, PALE, 300, ANY}}},
        {8, "the second message over", {{"nothing", ELEMENT5, PALE, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "i" + std::to_string(c.shot) + ".ppm";
        const Picture p = shot_of(dir, name);
        expect_all(p, name, c.checks);
        // Nowhere else, and centred: the halves left and right of the centre hold alike.
        EXPECT_EQ(p.count(0, 0, p.w, p.h, PALE), count(p, ELEMENT5, PALE)) << name << ": pale yellow elsewhere";
        const int left = count(p, LEFTHALF, PALE), right = count(p, RIGHTHALF, PALE);
        EXPECT_LE(std::abs(left - right), (left + right) / 5 + 10)
            << name << ": " << left << " left, " << right << " right";
    }
}
