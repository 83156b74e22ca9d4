// Mission play with a real window, sound device and data: a helper program loads one of our
// demo trees, plays its demo mission self-running on a fixed tick until a scripted Escape breaks
// it off, and ends with status 0 and the end-of-mission log: the mission's name with " maxn"
// and the high-water marks of the four pools.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/programrun.h"

namespace {

using Played = ProgramRun;

// The helper in a copy of demo tree TREE on a display of its own, following SCRIPT frame by frame on a 20 ms tick.
Played play_in(const TempDir& dir, const std::string& TREE, const std::string& SCRIPT,
               const std::vector<std::string>& ENV = {}) {
    copy_demo_tree(dir, TREE);
    return run_scripted(helper_path("mission_play_helper"), dir, SCRIPT, ENV);
}

// The number after PREFIX in log line LINE, -1 when the line is not PREFIX and a number.
long count_after(const std::string& LINE, const std::string& PREFIX) {
    if (!LINE.starts_with(PREFIX) || LINE.size() == PREFIX.size()) return -1;
    const std::string n = LINE.substr(PREFIX.size());
    if (!std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stol(n);
}

}  // namespace

TEST(MissionPlayProcess, TheDemoMissionPlaysUntilEscapeBreaksItOffAndLogsItsPools) {
    // A second of play first, so the world steps and draws; the last line stops a run that
    // did not end on the Escape, after 30 s, with a fatal error naming it.
    const std::string script =
        "wait_log demo mission loaded\n"
        "frames 50\n"
        "key Escape\n"
        "wait_log the mission has not ended\n";
    for (const std::string tree : {"dev", "normal"}) {
        SCOPED_TRACE(tree);
        TempDir dir;
        Played p = play_in(dir, tree, script);
        ASSERT_EQ(p.result.status, 0) << p.result.out << p.report << all_of(p);
        EXPECT_TRUE(p.report.empty()) << p.report;

        auto named = std::find(p.log.begin(), p.log.end(), "First Contact maxn ...");
        ASSERT_NE(named, p.log.end()) << all_of(p);
        ASSERT_GE(p.log.end() - named, 6) << all_of(p);
        const long objects = count_after(*(named + 1), "    objects: ");
        const long particles = count_after(*(named + 2), "  particles: ");
        const long bgobjects = count_after(*(named + 3), " bg-objects: ");
        const long quadrants = count_after(*(named + 4), "  quadrants: ");
        // The placeholder, the player's ship and the mission's objects; the spawners'
        // decorations; the quadrants they stand in.
        EXPECT_GT(objects, 2) << *(named + 1);
        EXPECT_GE(particles, 0) << *(named + 2);
        EXPECT_GT(bgobjects, 0) << *(named + 3);
        EXPECT_GT(quadrants, 0) << *(named + 4);
        // Broken off, not won or lost, and after the loop had ended.
        EXPECT_NE(std::find(named, p.log.end(), "outcome 2"), p.log.end()) << all_of(p);
        EXPECT_EQ(p.log.back(), "NO ERROR");
    }
}

TEST(MissionPlayProcess, ALevelOpensWithItsTitleIsFlownByHeldWAndEscapeCutsItsEndWait) {
    // The shot falls in the title's wait; W is pressed once the game runs (the end of the
    // title's pause lets go of every key) and held until the program ends; Escape comes a little
    // more than a second into the end, inside its 4 s wait.
    const std::string script =
        "wait_log demo mission loaded\n"
        "frames 80\n"
        "shot title.ppm\n"
        "frames 120\n"
        "hold W 3000\n"
        "wait_log goal reached\n"
        "frames 60\n"
        "key Escape\n"
        "wait_log the mission has not ended\n";
    TempDir dir;
    Played p = play_in(dir, "dev", script, {"KR_PLAY_LEVEL=0"});
    ASSERT_EQ(p.result.status, 0) << p.result.out << p.report << all_of(p);
    EXPECT_NE(std::find(p.log.begin(), p.log.end(), "outcome 1"), p.log.end()) << all_of(p);
    EXPECT_EQ(p.log.back(), "NO ERROR");

    // The title: the level's number and, below it, its name lit in the middle of a dark cover.
    const Picture shot = read_ppm(dir.path + "/title.ppm");
    ASSERT_GT(shot.w, 0) << "no picture of the title";
    const int w = shot.w, h = shot.h;
    const auto lit = [](Picture::Rgb c) { return std::max({c.r, c.g, c.b}) > 60; };
    const int headline = shot.count(0, h / 2 - 30, w, h / 2 + 4, lit);
    const int nameline = shot.count(0, h / 2 + 4, w, h / 2 + 35, lit);
    const int elsewhere = shot.count(0, 0, w, h, lit) - headline - nameline;
    EXPECT_GT(headline, 50);
    EXPECT_GT(nameline, 100) << "the level's name";
    EXPECT_EQ(elsewhere, 0) << "the cover is dark round the title";

    // Escape cut the end short: the 4 s wait alone would take 200 frames of 20 ms.
    long goal = -1, last = -1;
    for (const std::string& l : p.log) {
        if (l.starts_with("goal reached after ")) goal = std::stol(l.substr(19));
        if (const size_t at = l.find(" after "); l.starts_with("world checksum ") && at != std::string::npos)
            last = std::stol(l.substr(at + 7));
    }
    ASSERT_GT(goal, 0) << all_of(p);
    ASSERT_GT(last, goal) << all_of(p);
    EXPECT_LT(last - goal, 200) << all_of(p);
    EXPECT_GT(last - goal, 60) << "Escape came 60 frames after the goal";
}
