// The level builder: a level assembled from a template written into a temporary campaign, the
// point turn it shares with the mission start, the template search, the edge cases of the
// layout and the fatal errors on a real worker thread.
#include "game/campaign/levelbuild.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/sdlinit.h"
#include "game/campaign/levelpopulate.h"
#include "game/campaign/levelraster.h"
#include "game/campaign/runrecord.h"
#include "game/gamedir_fixture.h"
#include "model/items.h"
#include "model/kormission.h"

namespace {

// Writes small level templates to disk, lets BUILD_LEVEL assemble them and checks the result in
// the global MISSION. Template fills MISSION and saves it as a file; the build then loads that
// file and leaves the finished level in the same record, so the template's contents and the built
// level share one global. The LevelBuild fixture sets up the campaign and hooks the random seed
// and the item reader, which makes layouts repeatable enough to compare with fixed strings.
// Region, trigger and course indices handed out while writing still hold after the build, and
// several checks rely on that.
enum : int32_t { PLAYERSHIP, GUARD };

// One entry per line of episode.txt: a minimal campaign with two languages, matching the pairs of
// names and descriptions Template writes, and no episodes.
const std::vector<std::string> EPISODES = {"// version",
                                           "0",
                                           "// number of languages",
                                           "2",
                                           "#de#Alpha",
                                           "#en#Alpha",
                                           "0, dummy, 0, terran",
                                           "1, 1, 1, 1",
                                           "Korvath team",
                                           "#de#",
                                           "Text",
                                           "#de#",
                                           "#en#",
                                           "Text",
                                           "#en#",
                                           "// number of episodes",
                                           "0"};

// A constant in place of the clock seed. The expected layout string and digest further down hold
// for this value alone, so changing it means working out both again.
uint32_t fixed_seed() { return 4711; }
// Deals no items, so that the population step adds nothing random to the levels built here.
void no_levelitems(int32_t) { LEVELITEMN = 0; }

// A template being written: regions, triggers, courses and fields by name.
struct Template {
    // A reference to the global record, not a copy: constructing a second Template wipes what the
    // first one wrote, so each must be saved before the next is made.
    MISSIONTYP& M = MISSION;
    explicit Template(const std::string& NAME) {
        clear_mission(M);
        M.NAM = {NAME, NAME};
        M.DESCLINEN = {1, 1};
        M.DESCRIPTION[0][0] = " ";
        M.DESCRIPTION[1][0] = " ";
        M.PLAYER.TYP = PLAYERSHIP;
    }
    // Returns the region's index, taken before the count goes up. Width, height and openings are
    // not set here; the builder reads them from the name.
    int32_t region(const std::string& NAME, int32_t X = 0, int32_t Y = 0) {
        WAVETYP& w = M.WAVES[M.WAVEN];
        w.WAVENAME = NAME;
        w.X = X;
        w.Y = Y;
        return M.WAVEN++;
    }
    // X and Y are relative to the region, unlike those of triggers, courses and fields, which are
    // template coordinates. In a region at 10000, an object at 250 stands at 10250, while a
    // trigger there needs 10250 itself.
    void object(int32_t R, int32_t X, int32_t Y, int32_t ANG, const std::string& NAME = "", int32_t TYP = GUARD) {
        WOBJTYP& o = M.WAVES[R].OBJS[M.WAVES[R].OBJN++];
        o.TYP = TYP;
        o.X = X;
        o.Y = Y;
        o.ANG = ANG;
        o.SHIPNAME = NAME;
    }
    // The count of 1 is a placeholder for triggers named after an element: the build overwrites it
    // with a packed region and trigger reference.
    int32_t trigger(const std::string& NAME, int32_t X = 0, int32_t Y = 0) {
        TRIGGERTYP& t = M.TRIGGERS[M.TRIGGERN];
        t.TRIGGERNAME = NAME;
        t.X = X;
        t.Y = Y;
        t.DIST = 300;
        t.COUNTN = 1;
        return M.TRIGGERN++;
    }
    // Points are appended at the entry's current count, so this depends on the constructor's
    // clear_mission having emptied the course table.
    int32_t course(const std::string& NAME, const std::vector<std::pair<int32_t, int32_t>>& PTS) {
        COURSETYP& c = M.COURSES[M.COURSEN];
        c.COURSENAME = NAME;
        for (auto [x, y] : PTS) {
            c.PTS[c.PTN].X = x;
            c.PTS[c.PTN].Y = y;
            c.PTN++;
        }
        return M.COURSEN++;
    }
    void field(int32_t ANG, int32_t X, int32_t Y) {
        MASTTYP& a = M.AST[M.ASTN++];
        a.ANG = ANG;
        a.X = X;
        a.Y = Y;
        a.SIZE = 2;
    }
    // The selection region every level needs: keep up to nine guards.
    void ship() { object(region("SHIP"), 0, 0, 0, "guard_9"); }
    // MISSION still holds the template after saving. The ASSERT leaves this function only, so a
    // failed save is reported but the calling test runs on.
    void save(const std::string& FILE) {
        M.FILENAME = FILE;
        SAVEMISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
    }
};

struct LevelBuild : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        set_list(RACEDEFNAMELIST, {"terran"});
        // The order must match the enum at the top: PLAYERSHIP is index 0 and GUARD index 1, and
        // the templates store these indices as object types.
        set_list(SHIPNAMELIST, {"sh_player", "sh_guard"});
        std::filesystem::create_directories("campaign/alpha/mission");
        // The folder and episode.txt have to exist, and the list has to name the campaign, before
        // SET_CAMPAIGN selects entry 0.
        write_file("campaign/alpha/episode.txt", crlf(EPISODES));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        SET_CAMPAIGN(0);
        ASSERT_FALSE(ISERROR()) << error_message();
        LEVELPOPULATEHOOKS.read_levelitems = no_levelitems;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        AGAME = GAMETYP{};
    }
    // Hooks and both mission records are global and would carry over into the next test, so they
    // go back to their defaults before the base fixture is torn down.
    void TearDown() override {
        LEVELPOPULATEHOOKS = LEVELPOPULATE_HOOKS{};
        MYRANDOMHOOKS = MYRANDOM_HOOKS{};
        clear_mission(MISSION);
        clear_mission(TEMPMISSION);
        GameDir::TearDown();
    }
    // Builds level LEVEL on the test's thread; false after a fatal error.
    bool build(int32_t LEVEL) {
        AGAME.PLAYERLEVEL = LEVEL;
        // A nonzero return from BUILD_LEVEL is recorded as a test failure inside the lambda but
        // does not make this return false; that depends solely on whether a fatal message came
        // back.
        return fatal_message([] { EXPECT_EQ(BUILD_LEVEL(nullptr), 0); }).empty();
    }
    // Gives the first region of that name. Callers use the result directly as an index into WAVES,
    // so the name must be one the template contains.
    static int32_t region_of(const std::string& NAME) {
        for (int32_t w = 0; w < MISSION.WAVEN; w++)
            if (MISSION.WAVES[w].WAVENAME == NAME) return w;
        return NONE;
    }
    static int32_t trigger_of(const std::string& NAME) {
        for (int32_t t = 0; t < MISSION.TRIGGERN; t++)
            if (MISSION.TRIGGERS[t].TRIGGERNAME == NAME) return t;
        return NONE;
    }
    // LX, LY, LW and LH count cells of 1000 units, with LW and LH as they are after the turn. An
    // element at cell 2,4 of 2x1 cells covers x 2000 to 4000 and y 4000 to 5000. Borders count as
    // inside, so a point on a shared edge belongs to both neighbours.
    static bool inside_element(const WAVETYP& E, int32_t X, int32_t Y) {
        return X >= E.LX * 1000 && X <= (E.LX + E.LW) * 1000 && Y >= E.LY * 1000 && Y <= (E.LY + E.LH) * 1000;
    }
    int32_t count_logged(const std::string& PREFIX) const {
        int32_t n = 0;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test; each true adds 1.
        for (const std::string& l : log()) n += l.rfind(PREFIX, 0) == 0;
        return n;
    }
};

// Four elements: E00 (2 x 3, open at high Y), then three that grow the level upwards.  Each
// further element has a guard at a known place and angle, a main course, triggers; E01 carries
// a region and has a two-trigger ring and a constellation trigger, E02 a single trigger and a
// field.
void write_four_elements(const std::string& FILE, const std::string& NAME) {
    Template t(NAME);
    t.ship();
    const int32_t e0 = t.region("E00_2_3_0010", 0, 0);
    t.object(e0, 500, 500, 0);
    t.course("E00_main", {{500, 500}, {1000, 1500}, {1500, 2500}});
    struct element {
        const char* NAME;
        int32_t OX;
    };
    // Origins 10000 apart keep the template coordinates of the elements from overlapping, so a
    // trigger or course point lies in one element at most.
    const element elements[] = {{"E01_2_2_1111", 10000}, {"E02_1_2_1010", 20000}, {"E03_1_1_1111", 30000}};
    for (int32_t n = 1; n <= 3; n++) {
        const element& el = elements[n - 1];
        const int32_t e = t.region(el.NAME, el.OX, 0);
        // A different angle per element shows whose guard was turned. The largest, 30 plus three
        // quarter turns, is 300, so the later check needs no wrap at 360.
        t.object(e, 250, 750, 10 * n);
        // Written in element order after E00_main, so course n belongs to element n. The checks
        // index COURSES that way and treat the first four courses as the main ones.
        t.course("E0" + std::to_string(n) + "_main", {{el.OX + 100, 100}, {el.OX + 500, 500}, {el.OX + 900, 900}});
    }
    // Shares E01's origin, and its S01_ prefix ties it to that element. The angle of 350 would
    // wrap past 360 on a first quarter turn, giving 80.
    const int32_t s01 = t.region("S01_a", 10000, 0);
    t.object(s01, 600, 400, 350);
    t.trigger("E01", 10500, 500);
    t.trigger("E01b", 11500, 1500);
    t.trigger("E01X", 10200, 200);
    t.trigger("E02", 20500, 500);
    t.trigger("Nav1");
    t.trigger("Nav2");
    t.trigger("Nav3");
    t.field(2, 20500, 1500);
    // Lies beyond the last element, which ends at 31000, and so must end up without an owner.
    t.field(7, 40000, 0);
    // Has to stay the last course written: the check on COURSETOPLAYER expects the index COURSEN -
    // 1.
    t.course("toplayer", {{0, 0}});
    t.save(FILE);
}

// FNV-1a over what the build decides: region places, turns and activation, the objects,
// trigger places, marks and masks, course points and junctions, field owners, the pre-damage
// and the course to the player.
std::string built_digest() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t V) {
        // Each value goes in as eight bytes, lowest first, so the digest does not depend on the
        // byte order of the machine, and negative coordinates are covered by their sign-extended
        // bytes.
        for (int32_t b = 0; b < 8; b++) {
            h ^= static_cast<uint8_t>(V >> (8 * b));
            h *= 1099511628211ull;
        }
    };
    const MISSIONTYP& m = MISSION;
    for (int32_t w = 0; w < m.WAVEN; w++) {
        const WAVETYP& r = m.WAVES[w];
        // The order of the values is part of the digest; adding, removing or moving one changes
        // the expected string even if the level is the same.
        for (int64_t v : {int64_t{r.X}, int64_t{r.Y}, int64_t{r.LNROTATION}, int64_t{r.ACTIVATEINIT}, int64_t{r.OBJN}})
            mix(v);
        for (int32_t o = 0; o < r.OBJN; o++) {
            mix(r.OBJS[o].X);
            mix(r.OBJS[o].Y);
            mix(r.OBJS[o].ANG);
        }
    }
    for (int32_t t = 0; t < m.TRIGGERN; t++) {
        mix(m.TRIGGERS[t].X);
        mix(m.TRIGGERS[t].Y);
        mix(m.TRIGGERS[t].COUNTN);
        mix(static_cast<int64_t>(m.TRIGGERS[t].WAVEMASK));
    }
    for (int32_t c = 0; c < m.COURSEN; c++)
        for (int32_t p = 0; p < m.COURSES[c].PTN; p++) {
            const COURSEPTTYP& P = m.COURSES[c].PTS[p];
            for (int64_t v : {int64_t{P.X}, int64_t{P.Y}, int64_t{P.ACTION}, int64_t{P.ACTIONPT}}) mix(v);
        }
    for (int32_t a = 0; a < m.ASTN; a++) mix(m.AST[a].WVNR);
    // Turned into whole thousandths, since mix takes integers: 0.25 goes in as 250.
    mix(static_cast<int64_t>(m.PLAYER.PREDAMAGE * 1000));
    mix(m.COURSETOPLAYER);
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

TEST(LevelPointTurn, QuarterStepsMoveThePointAndTheAngle) {
    // A 2000 x 1000 element whose template origin was (10000, 5000), now at (3000, 4000).
    WAVETYP w;
    w.OX = 10000;
    w.OY = 5000;
    w.X = 3000;
    w.Y = 4000;
    // The size before any turn. After an odd number of turns the element occupies 1000 x 2000
    // instead, but the input to the turn stays the same.
    w.WW = 2000;
    w.WH = 1000;
    struct step {
        int32_t TURNS, X, Y, ANG;
    };
    // The point (10500, 5200) is (500, 200) in the element; each step maps (x, y) to (y, w - x)
    // with the current width.
    const step steps[] = {
        {0, 3500, 4200, 350}, {1, 3200, 5500, 80}, {2, 4500, 4800, 170}, {3, 3800, 4500, 260}, {4, 3500, 4200, 350}};
    for (const step& s : steps) {
        SCOPED_TRACE(s.TURNS);
        w.LNROTATION = s.TURNS;
        // Set anew for every step because place_in_region changes the point in place; each row
        // tests the full number of turns from the start.
        int32_t x = 10500, y = 5200;
        // One turn: (500, 200) becomes (200, 2000 - 500) = (200, 1500), and adding the new origin
        // gives (3200, 5500). For the second turn the width is 1000: (1500, 1000 - 200) = (1500,
        // 800), giving (4500, 4800).
        place_in_region(w, x, y);
        EXPECT_EQ(x, s.X);
        EXPECT_EQ(y, s.Y);
        EXPECT_EQ(turn_angle(350, s.TURNS), s.ANG);
    }
    // Results stay within 0 to 359: 270 + 90 comes back as 0, and 359 + 270 = 629 as 269.
    EXPECT_EQ(turn_angle(0, 1), 90);
    EXPECT_EQ(turn_angle(270, 1), 0);
    EXPECT_EQ(turn_angle(359, 3), 269);
}

TEST_F(LevelBuild, TheTemplateSearchTakesTheFirstFileOfTheTag) {
    struct file {
        const char* FILE;
        const char* NAME;
    };
    // The tag is looked for in the mission's name, not the file name: z.mis answers to L99.
    // dummy.MIS carries L05 and sorts before l05b.mis, yet must be passed over, and m.mis loses to
    // the earlier match.
    const file files[] = {{"a.mis", "Anything"},   {"dummy.MIS", "L05 dummy"}, {"l05b.mis", "L05 first"},
                          {"m.mis", "L05 second"}, {"z.mis", "L99 once"},      {"zz.Mis", "L00 start"}};
    for (const file& f : files) {
        Template t(f.NAME);
        t.save(f.FILE);
    }
    struct search {
        int32_t LEVEL;
        const char* TAG;
        bool FOUND;
        const char* NAME;
    };
    const search searches[] = {
        {5, "L05", true, "L05B.MIS"},
        {99, "L99", true, "Z.MIS"},
        {0, "L00", true, "ZZ.MIS"},
        {7, "L07", false, "ZZ.MIS"},  // the last file examined
    };
    for (const search& s : searches) {
        SCOPED_TRACE(s.TAG);
        EXPECT_EQ(level_tag(s.LEVEL), s.TAG);
        std::string name;
        EXPECT_EQ(find_level_template(s.TAG, name), s.FOUND);
        EXPECT_EQ(name, s.NAME);
    }
    // A failed search reports false and raises no error; making it fatal is left to the build.
    EXPECT_FALSE(ISERROR());
}

TEST_F(LevelBuild, AFolderWithOnlyTheDummyHasNoTemplate) {
    Template t("L01 dummy");
    t.save("DUMMY.mis");
    // Starts non-empty to show that the search clears the name when it examines no file.
    std::string name = "x";
    EXPECT_FALSE(find_level_template("L01", name));
    EXPECT_EQ(name, "");
}

TEST_F(LevelBuild, FourElementsArePlacedWithWhatTheyCarry) {
    write_four_elements("l03.mis", "L03 four");
    AGAME.PLAYERSTRUCTURE = 0.75;
    ASSERT_TRUE(build(3));
    const std::vector<std::string> l = log();
    const std::vector<std::string> steps = {"begin of level building thread", "L03", "level mission loaded",
                                            "end of level building thread"};
    auto at = l.begin();
    for (const std::string& s : steps) {
        // Each search starts at the previous hit, so the lines must appear in this order, not
        // merely be present.
        at = std::find(at, l.end(), s);
        EXPECT_NE(at, l.end()) << s;
    }
    EXPECT_EQ(count_logged("DROP ELEMENT"), 0);
    EXPECT_EQ(count_logged("WARNING: "), 0);

    // The start element stays at the origin unturned.
    const WAVETYP& e0 = MISSION.WAVES[region_of("E00_2_3_0010")];
    EXPECT_TRUE(e0.ACTIVATEINIT);
    EXPECT_EQ(e0.X, 0);
    EXPECT_EQ(e0.Y, 0);
    EXPECT_EQ(e0.LNROTATION, 0);
    EXPECT_EQ(e0.OBJS[0].X, 500);

    // Every further element lies in rows 3 up, its guard turned with it inside its cells.
    const char* names[] = {"E01_2_2_1111", "E02_1_2_1010", "E03_1_1_1111"};
    for (int32_t n = 1; n <= 3; n++) {
        SCOPED_TRACE(names[n - 1]);
        const WAVETYP& e = MISSION.WAVES[region_of(names[n - 1])];
        ASSERT_TRUE(e.ACTIVATEINIT);
        EXPECT_EQ(e.X, e.LX * 1000);
        EXPECT_EQ(e.Y, e.LY * 1000);
        EXPECT_GE(e.LY, 3);
        // The template origin is kept beside the new place, since moving a point means subtracting
        // the one and adding the other.
        EXPECT_EQ(e.OX, n * 10000);
        EXPECT_EQ(e.OY, 0);
        const WOBJTYP& g = e.OBJS[0];
        EXPECT_TRUE(inside_element(e, e.X + g.X, e.Y + g.Y));
        EXPECT_EQ(g.ANG, 10 * n + 90 * e.LNROTATION);
        int32_t x = 250, y = 750;
        // Works out the guard's place separately from WW and WH, the size before the turn. For
        // E02, 1000 x 2000 with three turns, (250, 750) goes to (750, 750), (750, 1250) and then
        // (1250, 250).
        turn_point(x, y, e.WW, e.WH, e.LNROTATION);
        EXPECT_EQ(g.X, x);
        EXPECT_EQ(g.Y, y);
        // Its main course moved with it.
        const COURSETYP& c = MISSION.COURSES[n];
        for (int32_t p = 0; p < c.PTN; p++) EXPECT_TRUE(inside_element(e, c.PTS[p].X, c.PTS[p].Y)) << p;
    }
    // The layout of seed 4711, and the digest of the whole result.
    std::string layout;
    for (const char* name : names) {
        const WAVETYP& e = MISSION.WAVES[region_of(name)];
        layout += std::to_string(e.LX) + "," + std::to_string(e.LY) + " " + std::to_string(e.LW) + "x" +
                  std::to_string(e.LH) + " r" + std::to_string(e.LNROTATION) + ";";
    }
    // Per element: cell, size after the turn, quarter turns. E02 is 1x2 in its name and 2x1 here
    // because three turns swap its sides; E03 shows that columns may be negative.
    EXPECT_EQ(layout, "0,3 2x2 r0;2,4 2x1 r3;-1,4 1x1 r3;");
    // Covers what the layout string leaves out. If this alone changes, the elements lie where they
    // did and something they carry, or a junction, differs.
    EXPECT_EQ(built_digest(), "949a1bed8c7d615a");
    // No two elements share a cell.
    for (int32_t a = 0; a < 3; a++)
        for (int32_t b = a + 1; b < 3; b++) {
            const WAVETYP &A = MISSION.WAVES[region_of(names[a])], &B = MISSION.WAVES[region_of(names[b])];
            // Two rectangles are apart if one ends before or where the other begins on at least
            // one axis; touching edges are allowed.
            EXPECT_TRUE(A.LX + A.LW <= B.LX || B.LX + B.LW <= A.LX || A.LY + A.LH <= B.LY || B.LY + B.LH <= A.LY);
        }

    // The carried region stays where it is; its object moves and turns with E01.
    const int32_t e1i = region_of("E01_2_2_1111");
    const WAVETYP& e1 = MISSION.WAVES[e1i];
    const int32_t s01 = region_of("S01_a");
    const WAVETYP& s = MISSION.WAVES[s01];
    EXPECT_TRUE(s.ACTIVATEINIT);
    EXPECT_EQ(s.X, 10000);
    // As the region does not move, the object's offset takes up the whole move. With E01 at (0,
    // 3000) unturned, (10600, 400) becomes (600, 3400), which is -9400 from the region's X of
    // 10000.
    EXPECT_TRUE(inside_element(e1, s.X + s.OBJS[0].X, s.Y + s.OBJS[0].Y));
    EXPECT_EQ(s.OBJS[0].ANG, turn_angle(350, e1.LNROTATION));
    EXPECT_FALSE(MISSION.WAVES[region_of("SHIP")].ACTIVATEINIT);

    // E01's ring of two: each names the other in its high word; the constellation trigger
    // watches the element and its carried region.
    const int32_t t1 = trigger_of("E01"), t1b = trigger_of("E01b"), t1x = trigger_of("E01X");
    // The low word is a region index plus 50, the high word a trigger index plus 1, so that 0 can
    // mean no partner. S01_a is region 5 and E01b trigger 1, giving 55 and 2. E01b finds no region
    // starting with S01b and falls back to the element itself, region 2, giving 52.
    EXPECT_EQ(MISSION.TRIGGERS[t1].COUNTN, (s01 + 50) | ((t1b + 1) << 16));
    EXPECT_EQ(MISSION.TRIGGERS[t1b].COUNTN, (e1i + 50) | ((t1 + 1) << 16));
    EXPECT_EQ(MISSION.TRIGGERS[t1x].COUNTN, e1i + 100);
    // One bit per region: bits 5 and 2 make 36. The 1 must be 64 bits wide, as the mask has room
    // for region indices past 31.
    EXPECT_EQ(MISSION.TRIGGERS[t1x].WAVEMASK, (uint64_t{1} << s01) | (uint64_t{1} << e1i));
    for (int32_t t : {t1, t1b, t1x}) EXPECT_TRUE(inside_element(e1, MISSION.TRIGGERS[t].X, MISSION.TRIGGERS[t].Y)) << t;
    // A single trigger: high word 0.
    const int32_t e2i = region_of("E02_1_2_1010");
    EXPECT_EQ(MISSION.TRIGGERS[trigger_of("E02")].COUNTN, e2i + 50);
    EXPECT_TRUE(logged("E01: " + std::to_string(s01 + 50) + " " + std::to_string(t1b + 1)));

    // The field of element 2 belongs to its region; the one of no element to none.
    EXPECT_EQ(MISSION.AST[0].WVNR, e2i);
    // The field keeps its template position; ownership is recorded in WVNR without moving it.
    EXPECT_EQ(MISSION.AST[0].X, 20500);
    EXPECT_EQ(MISSION.AST[1].WVNR, NONE);

    // Every element is joined to its neighbour: one point pair per junction, naming each other.
    int32_t junctions = 0;
    for (int32_t c = 0; c < 4; c++)
        for (int32_t p = 0; p < MISSION.COURSES[c].PTN; p++) {
            const COURSEPTTYP& P = MISSION.COURSES[c].PTS[p];
            // Bit 16 of ACTION marks a junction point, and ACTIONPT then packs the partner's
            // course in the high word and its point in the low one.
            if (!(P.ACTION & 16)) continue;
            junctions++;
            const int32_t oc = P.ACTIONPT >> 16, op = P.ACTIONPT & 65535;
            // Checked before the values are used as indices. The limit of 4 also excludes the
            // course to the player from being a partner.
            ASSERT_TRUE(oc >= 0 && oc < 4 && op < MISSION.COURSES[oc].PTN);
            EXPECT_EQ(MISSION.COURSES[oc].PTS[op].ACTIONPT, (c << 16) | p);
        }
    // Four elements need three joins, and each is counted once from either end.
    EXPECT_EQ(junctions, 6);
    int32_t joinlines = 0;
    for (const std::string& line : log()) joinlines += line.find(" > ") != std::string::npos;
    EXPECT_EQ(joinlines, 3);

    // The nav triggers lie on half cells around the layout.
    for (const char* nav : {"Nav1", "Nav2", "Nav3"}) {
        const TRIGGERTYP& t = MISSION.TRIGGERS[trigger_of(nav)];
        EXPECT_EQ(t.X % 500, 0) << nav;
        EXPECT_EQ(t.Y % 500, 0) << nav;
        // The template left these triggers at the origin, which would pass the half-cell checks
        // even if the build had not moved them.
        EXPECT_FALSE(t.X == 0 && t.Y == 0) << nav;
    }
    EXPECT_EQ(MISSION.COURSETOPLAYER, MISSION.COURSEN - 1);
    // The damage is what the player's structure lacks: 1 - 0.75.
    EXPECT_DOUBLE_EQ(MISSION.PLAYER.PREDAMAGE, 0.25);

    // The same seed builds the same level.
    const MISSIONTYP first = MISSION;
    ASSERT_TRUE(build(3));
    EXPECT_TRUE(MISSION == first);
}

TEST_F(LevelBuild, EdgeCasesOfTheElementList) {
    struct edge {
        const char* WHAT;
        std::vector<const char*> ELEMENTS;
        std::vector<const char*> PLACED;
        // Elements behind a gap in the numbering belong in neither list: they are ignored, not
        // dropped, and so produce no log line.
        std::vector<const char*> DROPPED;
        int32_t WARNINGS;
    };
    const edge edges[] = {
        {"only the start", {"E00_2_1_0000"}, {"E00_2_1_0000"}, {}, 0},
        {"a gap ends the list",
         {"E00_1_1_0100", "E01_1_1_1111", "E03_1_1_1111"},
         {"E00_1_1_0100", "E01_1_1_1111"},
         {},
         0},
        // E02 could only sit beside E01 in row 0.
        {"rows 0 to 2 closed",
         {"E00_1_1_0100", "E01_1_1_0101", "E02_1_1_0001"},
         {"E00_1_1_0100", "E01_1_1_0101"},
         {"E02_1_1_0001"},
         0},
        {"a malformed element",
         {"E00_1_3_0010", "E01_0_1_1111", "E02_1_1_1x11", "E03_1_1_1111"},
         {"E00_1_3_0010", "E03_1_1_1111"},
         {"E01_0_1_1111", "E02_1_1_1x11"},
         2},
    };
    for (const edge& e : edges) {
        SCOPED_TRACE(e.WHAT);
        Template t("L04 edge");
        t.ship();
        for (const char* name : e.ELEMENTS) {
            t.region(name);
            // The first three characters tie the course to its element: E01_1_1_1111 gets
            // E01_main.
            t.course(std::string(name).substr(0, 3) + "_main", {{100, 100}});
        }
        t.trigger("Nav1");
        t.trigger("Nav3");
        t.save("l04.mis");
        // Starts the log afresh for each case, since the counts below would otherwise include the
        // drops and warnings of earlier cases.
        LOGCREATE(dir.path, "log.txt");
        ASSERT_TRUE(build(4));
        for (const char* name : e.ELEMENTS) {
            // Converting to std::string makes the search compare the text rather than the
            // pointers.
            const bool placed = std::find(e.PLACED.begin(), e.PLACED.end(), std::string(name)) != e.PLACED.end();
            EXPECT_EQ(MISSION.WAVES[region_of(name)].ACTIVATEINIT, placed) << name;
            const bool dropped = std::find(e.DROPPED.begin(), e.DROPPED.end(), std::string(name)) != e.DROPPED.end();
            EXPECT_EQ(logged(std::string("DROP ELEMENT ") + name), dropped) << name;
        }
        EXPECT_EQ(count_logged("DROP ELEMENT"), static_cast<int32_t>(e.DROPPED.size()));
        EXPECT_EQ(count_logged("WARNING: "), e.WARNINGS);
        if (e.ELEMENTS.size() == 1) {
            // The nav triggers lie on the start element's outline; the missing Nav2 is skipped.
            for (const char* nav : {"Nav1", "Nav3"}) {
                const TRIGGERTYP& n = MISSION.TRIGGERS[trigger_of(nav)];
                // E00_2_1_0000 covers 2000 x 1000 units from the origin, so a point on its outline
                // has one coordinate at a border and the other within the side.
                const bool onx = (n.X == 0 || n.X == 2000) && n.Y >= 0 && n.Y <= 1000;
                const bool ony = (n.Y == 0 || n.Y == 1000) && n.X >= 0 && n.X <= 2000;
                EXPECT_TRUE(onx || ony) << nav << " " << n.X << "," << n.Y;
            }
        }
    }
}

TEST_F(LevelBuild, TriggerNamesChooseTheirRegion) {
    Template t("L02 triggers");
    t.ship();
    t.region("E00_1_3_0010");
    t.region("E01_1_1_1111");
    t.region("E02_1_1_1111");
    const int32_t e3 = t.region("E03_1_1_1111");
    const int32_t s3 = t.region("S03_x");
    const int32_t s3a = t.region("S03a");
    const int32_t s3x = t.region("S03Xtra");
    // E03 looks for "S03_", E03a for "S03a", E03X finds "S03Xtra" and is no constellation.
    const int32_t a = t.trigger("E03"), b = t.trigger("E03a"), c = t.trigger("E03X"), d = t.trigger("E03q");
    t.save("l02.mis");
    ASSERT_TRUE(build(2));
    ASSERT_TRUE(MISSION.WAVES[e3].ACTIVATEINIT);
    // With SHIP as region 0, the S03 regions are 5, 6 and 7 and E03 is 4, so the low words are 55,
    // 56, 57 and 54. E03q has no region of its own and falls back to the element.
    auto low = [](int32_t T) { return MISSION.TRIGGERS[T].COUNTN & 65535; };
    auto high = [](int32_t T) { return MISSION.TRIGGERS[T].COUNTN >> 16; };
    EXPECT_EQ(low(a), s3 + 50);
    EXPECT_EQ(low(b), s3a + 50);
    EXPECT_EQ(low(c), s3x + 50);
    EXPECT_EQ(low(d), e3 + 50);
    // A ring of four: each names the one before, the first the last.
    EXPECT_EQ(high(a), d + 1);
    EXPECT_EQ(high(b), a + 1);
    EXPECT_EQ(high(c), b + 1);
    EXPECT_EQ(high(d), c + 1);
}

TEST_F(LevelBuild, AMissionReadFromAFileHasNoCourseToThePlayer) {
    Template t("L00 plain");
    // Present so that a plain load which picked up the course by its name would be noticed.
    t.course("toplayer", {{0, 0}});
    t.save("plain.mis");
    MISSION.COURSETOPLAYER = 0;  // as a built level left it
    ASSERT_TRUE(LOADMISSION("PLAIN.MIS"));
    EXPECT_EQ(MISSION.COURSETOPLAYER, NONE);
}

namespace {

struct fatal_case {
    const char* WHAT;
    // Writes the case's template when called, after the folder has been emptied, so the cases can
    // share a file name.
    std::function<void()> WRITE;
    const char* MESSAGE;
};

}  // namespace

TEST_F(LevelBuild, FatalErrorsOnTheWorkerOnlyFlagAndLeaveMissionUnbuilt) {
    // The first case asks for level 1 with a template for level 2; its message names OTHER.MIS
    // because the search hands back the last file it examined.
    const fatal_case cases[] = {
        {"no template", [] { Template("L02 other level").save("other.mis"); }, "level mission OTHER.MIS not found"},
        {"no start element",
         [] {
             Template t("L01 no start");
             t.ship();
             t.region("E01_1_1_1111");
             t.save("l01.mis");
         },
         "region E00 not found"},
        {"a malformed start element",
         [] {
             Template t("L01 bad start");
             t.ship();
             t.region("E00_1_1");
             t.save("l01.mis");
         },
         "region E00 not valid"},
        {"no selection region",
         [] {
             Template t("L01 no ship");
             t.region("E00_1_1_0000");
             t.save("l01.mis");
         },
         "region SHIP not found"},
    };
    // Must be set before INIT_SDL, so that SDL starts without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    INIT_SDL();
    for (const fatal_case& c : cases) {
        SCOPED_TRACE(c.WHAT);
        for (const std::string& f : names_in("campaign/alpha/mission"))
            std::filesystem::remove("campaign/alpha/mission/" + f);
        c.WRITE();
        // Has to come after WRITE, because Template writes through MISSION and would leave its
        // regions there for the checks to find.
        clear_mission(MISSION);
        // A marker: if it survives, the failed search did not touch MISSION. The other cases do
        // load a template, so it is checked for the first one only.
        MISSION.FILENAME = "before";
        AGAME.PLAYERLEVEL = 1;
        const int32_t t = START_THREAD(BUILD_LEVEL);
        ASSERT_GE(t, 0);
        while (!QUITTED(t)) SDL_Delay(1);
        // The results are read after the worker has quit, so this thread does not look at MISSION
        // while it is being built.
        STOP_THREAD(t);
        EXPECT_TRUE(ISERROR());
        EXPECT_EQ(error_message(), c.MESSAGE);
        EXPECT_FALSE(logged("end of level building thread"));
        // At most the template was loaded: no element of it placed.
        for (int32_t w = 0; w < MISSION.WAVEN; w++) EXPECT_FALSE(MISSION.WAVES[w].ACTIVATEINIT);
        EXPECT_EQ(MISSION.COURSETOPLAYER, NONE);
        if (std::string(c.WHAT) == "no template") {
            EXPECT_EQ(MISSION.FILENAME, "before");
        }
        // The error flag outlasts the worker; without this the next case would start with an error
        // already set.
        reset_myerror();
    }
    SDLEXIT();
}
