// The program itself as a test runs it: started in a copied tree under an X server of its own
// with OpenAL's null device, following an input script frame by frame on a tick of 20 ms, so a
// run is the same on every machine; and the pictures its "shot" lines take, read back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "support/krtest.h"

// Every script ends waiting for a line no run logs: a program that did not end on what came
// before stops there after 30 s with a fatal error naming that line, instead of running on.
extern const std::string NOTENDED;

struct ProgramRun {
    ProcessResult result;
    std::vector<std::string> log;  // this run's log, without time stamps
    std::string report;            // error.txt, "" when there is none
};

// Starts korvath in DIR as it is, following SCRIPT (written to DIR/input.txt); ENV ("NAME=value")
// is added to what every run has (KR_SCRIPT, KR_FIXED_TICK=20, KR_NO_EDITOR, null OpenAL), a name
// given there replacing the default of that name.
ProgramRun run_korvath(const TempDir& DIR, const std::string& SCRIPT, const std::vector<std::string>& ENV = {});
// The same for another program that follows scripts, a helper of the tests.
ProgramRun run_scripted(const std::string& PROGRAM, const TempDir& DIR, const std::string& SCRIPT,
                        const std::vector<std::string>& ENV = {});

// The first intro broken off by Escape, then the main menu standing; a player's new game from
// there: the new-game screen, and its first level built; in the developer tree, whose new game
// starts at once, the first level built.
extern const std::string TO_MAIN_MENU;
extern const std::string NEWGAME_LEVEL1;
extern const std::string NEWGAME_DEVELOPER;
// From the developer main menu: the editor (id 19), the demo user campaign's row (the second)
// and its mission list.
extern const std::string TO_USER_MISSIONS;
// From a mission's properties hub: the hub left (id 15), the mission list and the campaign
// chooser left (id 7 each), then the window closed.
extern const std::string LEAVE_HUB_AND_CLOSE;

// A short level template named NAME in both languages, without enemies, whose only control
// block carries out ACTION ("win mission", "lose mission") once the mission clock has run for
// 2 s.  The builder needs a region SHIP (its population rules, here none) and a start element
// E00 of one raster cell without links.
std::string short_level_template(const std::string& NAME, const std::string& ACTION);
// The lines of text file NAME in folder DIR as the game reads them: plain, or scrambled as the
// normal tree holds its stored run and statistics; {"(unreadable)"} when it cannot be opened.
std::vector<std::string> stored_lines(const std::string& DIR, const std::string& NAME, bool SCRAMBLED);

// Copies demo tree TREE ("dev" or "normal") into DIR, then changes it by BREAK.
void copy_demo_tree(const TempDir& DIR, const std::string& TREE, const std::function<void()>& BREAK = {});

bool logged(const ProgramRun& R, const std::string& LINE);
bool logged_part(const ProgramRun& R, const std::string& PART);
// The log as one text, for failure messages.
std::string all_of(const ProgramRun& R);
// Each of LINES in the log, in this order: the position of the last, or -1 after a failure.
long in_order(const ProgramRun& R, const std::vector<std::string>& LINES);

// A binary PPM's pixels; w and h are 0 when the file is missing or no PPM.
struct Picture {
    int w = 0, h = 0;
    std::string px;
    struct Rgb {
        int r = -1, g = -1, b = -1;
    };
    // The colour at (X, Y) from the top left; -1s outside.
    Rgb at(int X, int Y) const;
    // Pixels of the box from (X1, Y1) to before (X2, Y2), clipped to the picture, that pass HOLDS.
    int count(int X1, int Y1, int X2, int Y2, const std::function<bool(Rgb)>& HOLDS) const;
    // The share of pixels of the columns from LEFT to RIGHT (shares of the width) that pass
    // HOLDS; -1 for an empty picture.
    double share(const std::function<bool(Rgb)>& HOLDS, double LEFT = 0, double RIGHT = 1) const;
};

Picture read_ppm(const std::string& PATH);
// An 8-bit RGB PNG's pixels in the layout of a PPM's; w and h 0 when unreadable.
Picture read_png(const std::string& PATH);
// The shots SHOTS of a run in DIR copied into the build's artifacts folder as PREFIX + name, to
// be looked at after the tests; a shot the run did not take is left out.
void keep_shots(const TempDir& DIR, const std::string& PREFIX, const std::vector<std::string>& SHOTS);

// A test for Picture::count and share.
bool not_black(Picture::Rgb C);
