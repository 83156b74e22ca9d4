// The map editor's operations and picking over a small mission: what each changes in the
// mission and the clipboard, what it refuses, and that the result is a mission the file keeps.
#include "editor/mapedit.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/mapeditor.h"
#include "editordir_fixture.h"
#include "framework/imagex.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kortypes.h"
#include "scripteddialogs.h"

namespace {

// Scratch copy of the whole mission shared by the tests. The full-list cases store the state
// before a refused call here, and expect_file_keeps_it overwrites it, so a comparison against such
// a snapshot has to come before that helper runs.
MISSIONTYP saved_mission;  // records are too big for the stack

// Ship models: 0 and 1 ordinary (levels 2 and 1), 2 ordinary level 3, 3 a complex object of
// level 1.  Models 0..2 show sprite 0 (40 x 60, half size 20), model 3 sprite 1 (200 x 100 at
// scale 1.5, half size 75).
struct MapEdit : EditorDir {
    // The editor state handed to the map functions. The tests of the operations fill its cursor
    // and current places by hand, so they do not depend on map_pick finding the right element
    // first.
    MAPSTATE S;
    void SetUp() override {
        EditorDir::SetUp();
        set_list(SHIPNAMELIST, {"sh_a", "sh_b", "sh_c", "sh_cx"});
        set_list(SPAWNNAMELIST, {"sp_dust"});
        // The levels matter for order as well as for content: regions sort their objects by level,
        // so models 1 and 3 (level 1) come before model 0 (level 2), and model 2 (level 3) goes
        // last.
        SHIPARRAY.assign(4, SHIPMODELTYP{});
        const int32_t levels[4] = {2, 1, 3, 1};
        for (size_t k = 0; k < 4; k++) {
            SHIPARRAY[k].LEVEL = levels[k];
            SHIPARRAY[k].SFAKTOR = 1.0;
        }
        SHIPARRAY[3].TARGTYP = COMPLEXTARGTYP;
        SHIPARRAY[3].FIRSTIMAGE = 1;
        SHIPARRAY[3].SFAKTOR = 1.5;
        // The half size used by picking comes from the shorter side times the scale: 40 of 40 x 60
        // gives 20, and 100 of 200 x 100 at scale 1.5 gives 75.
        SPRITELIST[0].B = 40;
        SPRITELIST[0].H = 60;
        SPRITELIST[1].B = 200;
        SPRITELIST[1].H = 100;
        make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"0"}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha"});
        select(0);
        small_mission();
        // Cleared after the mission is built, so a flag found set in a test comes from the
        // operation that test ran.
        TRIGGERTEXTCHANGES = COURSETEXTCHANGES = false;
    }
    void TearDown() override {
        // The editor's own state and the model and sprite tables are global, so they are emptied
        // here before the base fixture cleans up; otherwise one test's models would be visible to
        // the next.
        reset_mapeditor();
        SHIPARRAY.clear();
        SPRITELIST[0] = SPRITELIST[1] = SPRITETYP{};
        EditorDir::TearDown();
    }
    // Two regions (alpha with two objects, beta with one), a spawner, a field, a trigger, a
    // course of two points, the player at the origin.
    static void small_mission() {
        // Starts from a blank record, so the table loops can call this before each case and lose
        // whatever the case before left in the mission, also behind the counts.
        blank_mission("m01.mis", "Karte", "Map");
        MISSIONTYP& m = MISSION;
        m.PLAYER.TYP = 0;
        m.WAVEN = 2;
        m.WAVES[0].WAVENAME = "alpha";
        m.WAVES[0].X = 1000;
        m.WAVES[0].OBJN = 2;
        // Object places are relative to their region: with the region at 1000, 0 this one stands
        // at 1010, 20 on the map. Its level 1 comes before the level 2 of the next object, so the
        // region starts out sorted.
        m.WAVES[0].OBJS[0] = object(1, 10, 20, "a1");
        m.WAVES[0].OBJS[1] = object(0, -30, 0, "a2");
        // Refers to the first object by name. The region paste below checks that such a reference
        // is dropped together with the names.
        m.WAVES[0].OBJS[1].COMMANDNAME = "a1";
        m.WAVES[1].WAVENAME = "beta";
        m.WAVES[1].X = -1000;
        m.WAVES[1].Y = 500;
        m.WAVES[1].OBJN = 1;
        m.WAVES[1].OBJS[0] = object(2, 0, 0, "b1");
        m.SPAWNERN = 1;
        m.SPAWNER[0] = {0, 3000, 0, 2500};
        m.ASTN = 1;
        m.AST[0].X = -3000;
        m.AST[0].SEED = 7;
        m.AST[0].SIZE = 5;
        m.AST[0].DENSITY = 10;
        m.TRIGGERN = 1;
        m.TRIGGERS[0].TRIGGERNAME = "t_gate";
        m.TRIGGERS[0].Y = 3000;
        m.TRIGGERS[0].DIST = 500;
        m.COURSEN = 1;
        m.COURSES[0].COURSENAME = "c_main";
        m.COURSES[0].PTN = 2;
        // The two points lie 400, 300 apart; the paste and move cases check that this offset
        // survives.
        m.COURSES[0].PTS[0].X = 5000;
        m.COURSES[0].PTS[1].X = 5400;
        m.COURSES[0].PTS[1].Y = 300;
    }
    // An object with FOF 1, the same value map_insert gives a new one, and the other fields at
    // their defaults. An empty name is allowed and used for filler objects.
    static WOBJTYP object(int32_t TYP, int32_t X, int32_t Y, const std::string& NAME) {
        WOBJTYP o;
        o.TYP = TYP;
        o.X = X;
        o.Y = Y;
        o.FOF = 1;
        o.SHIPNAME = NAME;
        return o;
    }
    // Puts an element under the cursor directly. NR1 is the region, course or list number, NR2 the
    // object or point inside it; kinds with one number leave NR2 at 0.
    void under(int32_t TYP, int32_t NR1 = 0, int32_t NR2 = 0) {
        S.CURSORTYP = TYP;
        S.CURSORNR1 = NR1;
        S.CURSORNR2 = NR2;
    }
    // Sets the pointer in world units, skipping the conversion from pixels that map_pointer does.
    void at(int32_t X, int32_t Y) {
        S.CX = X;
        S.CY = Y;
    }
    // The mission after its file was written and read again is the mission before.
    static void expect_file_keeps_it() {
        // Leaves the reloaded mission in MISSION. An ASSERT that fails here ends this helper and
        // not the calling test, so a test goes on after it with whatever MISSION holds then.
        saved_mission = MISSION;
        SAVEMISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
        // Empties the mission in memory before loading, so that a field the file does not carry
        // shows up as a difference instead of surviving from before.
        clear_mission(MISSION);
        ASSERT_TRUE(LOADMISSION(saved_mission.FILENAME)) << error_message();
        EXPECT_TRUE(MISSION == saved_mission);
    }
};

// One row of the operations table: ACT prepares the state and runs the operation, CHECK looks at
// the mission, the clipboard and the editor state. Both get the fixture, because the lambdas have
// no access to it otherwise.
struct OpCase {
    const char* NAME;
    std::function<void(MapEdit&)> ACT;
    std::function<void(MapEdit&)> CHECK;
};

TEST_F(MapEdit, OperationsChangeTheMissionAndTheClipboardAsAskedAndRefuseWhatTheyCannot) {
    const std::vector<OpCase> cases = {
        {"copy spawner",
         [](MapEdit& t) {
             t.under(ME_SPAWNER);
             map_copy(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_SPAWNER);
             EXPECT_TRUE(EDITORCLIPBOARD.GLOBBUFFSPAWNER == MISSION.SPAWNER[0]);
         }},
        {"copy region with its objects",
         [](MapEdit& t) {
             t.under(ME_REGION, 0);
             map_copy(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_REGION);
             EXPECT_TRUE(EDITORCLIPBOARD.GLOBBUFFWAVE == MISSION.WAVES[0]);
         }},
        {"the player start is not copied nor cut",
         [](MapEdit& t) {
             // Both ways into the clipboard are tried; its kind has to stay ME_NONE, as it was
             // after the clearing before the case.
             t.under(ME_PLAYER);
             map_copy(t.S);
             map_cut(t.S);
         },
         [](MapEdit&) { EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_NONE); }},
        {"cut trigger",
         [](MapEdit& t) {
             t.under(ME_TRIGGER, 0);
             map_cut(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.TRIGGERN, 0);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTRIGGER.TRIGGERNAME, "t_gate");
             EXPECT_TRUE(TRIGGERTEXTCHANGES);
             // The cursor has to let go of the element: its number would now name a removed record
             // or the one that moved into its slot.
             EXPECT_EQ(t.S.CURSORTYP, ME_NONE);
         }},
        {"cut the current point steps the current point back",
         [](MapEdit& t) {
             // The current point is the one being cut. After the cut the course has one point, so
             // place 1 would lie past the end and the current place goes from 1 to 0.
             t.S.LASTCOURSE = 0;
             t.S.LASTPT = 1;
             t.under(ME_COURSEPT, 0, 1);
             map_cut(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.COURSES[0].PTN, 1);
             EXPECT_EQ(t.S.LASTPT, 0);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_COURSEPT);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFCOURSEPT.X, 5400);
             EXPECT_TRUE(COURSETEXTCHANGES);
         }},
        {"a course's only point is neither cut nor copied",
         [](MapEdit& t) {
             MISSION.COURSES[0].PTN = 1;
             // The record behind the shortened count is blanked as well, so that nothing left
             // there can make the mission differ once the file has been read back.
             MISSION.COURSES[0].PTS[1] = {};
             t.under(ME_COURSEPT, 0, 0);
             map_cut(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.COURSES[0].PTN, 1);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_NONE);
             // A refused cut must not report changed course texts either.
             EXPECT_FALSE(COURSETEXTCHANGES);
         }},
        {"the only region is neither cut nor copied",
         [](MapEdit& t) {
             MISSION.WAVEN = 1;
             // Blanked for the same reason as the spare point above: only the counted records
             // belong to this mission.
             MISSION.WAVES[1] = {};
             t.under(ME_REGION, 0);
             map_cut(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVEN, 1);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_NONE);
         }},
        {"cut the current region: the current one steps back, the mark follows its region",
         [](MapEdit& t) {
             MISSION.WAVEN = 3;
             MISSION.WAVES[2].WAVENAME = "gamma";
             // The cut region 1 is the current one and gamma, in slot 2, is marked. Removing slot
             // 1 moves gamma down to it, so the mark goes from 2 to 1 and still means gamma, while
             // the current region steps back to 0.
             t.S.LASTPHASE = 1;
             t.S.LASTSHIP = 0;
             t.S.MARKPHASE = 2;
             t.under(ME_REGION, 1);
             map_cut(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.WAVEN, 2);
             EXPECT_EQ(MISSION.WAVES[1].WAVENAME, "gamma");
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFWAVE.WAVENAME, "beta");
             EXPECT_EQ(t.S.LASTPHASE, 0);
             // The object number belonged to the region that was cut, so it is reset to none (-1)
             // and not carried over to the region that becomes current.
             EXPECT_EQ(t.S.LASTSHIP, -1);
             EXPECT_EQ(t.S.MARKPHASE, 1);
         }},
        {"cut the current object",
         [](MapEdit& t) {
             // Cutting object 1 while it is current leaves one object, and the current number
             // steps back to 0.
             t.S.LASTPHASE = 0;
             t.S.LASTSHIP = 1;
             t.under(ME_OBJECT, 0, 1);
             map_cut(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.WAVES[0].OBJN, 1);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFOBJ.SHIPNAME, "a2");
             EXPECT_EQ(t.S.LASTSHIP, 0);
         }},
        {"cut the current course",
         [](MapEdit& t) {
             // Unlike the last region or the last point of a course, the last course may go. The
             // current course then stays at 0 although the list is empty, so code using LASTCOURSE
             // has to check it against COURSEN; LASTPT becomes -1.
             t.S.LASTCOURSE = 0;
             t.S.LASTPT = 1;
             t.under(ME_COURSE, 0);
             map_cut(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.COURSEN, 0);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFCOURSE.PTN, 2);
             EXPECT_EQ(t.S.LASTCOURSE, 0);
             EXPECT_EQ(t.S.LASTPT, -1);
         }},
        {"a trigger pasted three times takes ever longer names, the clipboard the last",
         [](MapEdit& t) {
             t.under(ME_TRIGGER, 0);
             map_copy(t.S);
             // Each paste renames the clipboard's trigger until its name is free and leaves the
             // new name in the clipboard. The next paste starts from that name: t_gate gives
             // t_gate_, that gives t_gate__, and the third t_gate___. The pointer moves to x 0,
             // 100 and 200, so the last copy is at 200.
             for (int32_t k = 0; k < 3; k++) {
                 t.at(100 * k, 7);
                 map_paste(t.S);
             }
         },
         [](MapEdit&) {
             ASSERT_EQ(MISSION.TRIGGERN, 4);
             EXPECT_EQ(MISSION.TRIGGERS[1].TRIGGERNAME, "t_gate_");
             EXPECT_EQ(MISSION.TRIGGERS[2].TRIGGERNAME, "t_gate__");
             EXPECT_EQ(MISSION.TRIGGERS[3].TRIGGERNAME, "t_gate___");
             EXPECT_EQ(MISSION.TRIGGERS[3].X, 200);
             EXPECT_EQ(MISSION.TRIGGERS[3].Y, 7);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTRIGGER.TRIGGERNAME, "t_gate___");
         }},
        {"a paste into a full list does nothing",
         [](MapEdit& t) {
             t.under(ME_SPAWNER);
             map_copy(t.S);
             MISSION.SPAWNERN = MSPAWNERMAXN;
             // Fills the raised count with distinct spawners, so that a paste overwriting or
             // shifting one of them would show in the comparison with the copy taken next.
             for (int32_t k = 1; k < MSPAWNERMAXN; k++) MISSION.SPAWNER[k] = {0, k, k, 2500};
             saved_mission = MISSION;
             map_paste(t.S);
         },
         [](MapEdit&) { EXPECT_TRUE(MISSION == saved_mission); }},
        {"a region pasted goes after the current one, unique, its objects without names",
         [](MapEdit& t) {
             t.under(ME_REGION, 0);
             map_copy(t.S);
             // With region 0 current the copy lands in slot 1 and beta moves from 1 to 2. The mark
             // was on beta and has to move with it.
             t.S.LASTPHASE = 0;
             t.S.MARKPHASE = 1;
             t.at(-50, 60);
             map_paste(t.S);
         },
         [](MapEdit& t) {
             ASSERT_EQ(MISSION.WAVEN, 3);
             const WAVETYP& w = MISSION.WAVES[1];
             EXPECT_EQ(w.WAVENAME, "alpha_");
             EXPECT_EQ(w.X, -50);
             EXPECT_EQ(w.Y, 60);
             EXPECT_EQ(w.OBJN, 2);
             // Only the region's anchor takes the pointer's place. The objects keep their relative
             // places, so the whole group moves with it.
             EXPECT_EQ(w.OBJS[0].X, 10);
             EXPECT_EQ(w.OBJS[1].SHIPNAME, "");
             EXPECT_EQ(w.OBJS[1].COMMANDNAME, "");
             // The command name is emptied in the clipboard too, not just in the pasted region, so
             // a further paste starts from the same nameless objects.
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFWAVE.OBJS[1].COMMANDNAME, "");
             EXPECT_EQ(MISSION.WAVES[2].WAVENAME, "beta");
             EXPECT_EQ(t.S.MARKPHASE, 2);
         }},
        {"a course pasted keeps its shape with point 0 at the pointer",
         [](MapEdit& t) {
             t.under(ME_COURSE, 0);
             map_copy(t.S);
             // Point 0 goes from 5000, 0 to 100, 100, a shift of -4900, +100. The same shift takes
             // point 1 from 5400, 300 to 500, 400.
             t.at(100, 100);
             map_paste(t.S);
         },
         [](MapEdit&) {
             ASSERT_EQ(MISSION.COURSEN, 2);
             const COURSETYP& c = MISSION.COURSES[1];
             EXPECT_EQ(c.COURSENAME, "c_main_");
             EXPECT_EQ(c.PTS[0].X, 100);
             EXPECT_EQ(c.PTS[0].Y, 100);
             EXPECT_EQ(c.PTS[1].X, 500);
             EXPECT_EQ(c.PTS[1].Y, 400);
             EXPECT_TRUE(COURSETEXTCHANGES);
         }},
        {"an object pasted goes into the current region relative to it, nameless, sorted",
         [](MapEdit& t) {
             t.under(ME_OBJECT, 1, 0);
             map_copy(t.S);
             // The copied object comes from beta, but the paste goes by the current region, alpha
             // at 1000, 0. The pointer at 1100, 50 therefore becomes the relative place 100, 50.
             t.S.LASTPHASE = 0;
             t.S.LASTSHIP = -1;
             t.at(1100, 50);
             map_paste(t.S);
         },
         [](MapEdit&) {
             ASSERT_EQ(MISSION.WAVES[0].OBJN, 3);
             const WOBJTYP& o = MISSION.WAVES[0].OBJS[2];  // level 3 goes last
             EXPECT_EQ(o.TYP, 2);
             EXPECT_EQ(o.X, 100);
             EXPECT_EQ(o.Y, 50);
             EXPECT_EQ(o.SHIPNAME, "");
             EXPECT_EQ(MISSION.WAVES[0].OBJS[0].SHIPNAME, "a1");
         }},
        {"a point pasted goes after the current point each time",
         [](MapEdit& t) {
             t.under(ME_COURSEPT, 0, 1);
             map_copy(t.S);
             t.S.LASTCOURSE = 0;
             // The current point stays 0 through both pastes, so each new point goes into slot 1
             // and pushes the former one on. The x values end up as 5000, 2, 1, 5400, with the
             // later paste in front.
             t.S.LASTPT = 0;
             t.at(1, 1);
             map_paste(t.S);
             t.at(2, 2);
             map_paste(t.S);
         },
         [](MapEdit& t) {
             ASSERT_EQ(MISSION.COURSES[0].PTN, 4);
             EXPECT_EQ(MISSION.COURSES[0].PTS[1].X, 2);
             EXPECT_EQ(MISSION.COURSES[0].PTS[2].X, 1);
             EXPECT_EQ(MISSION.COURSES[0].PTS[3].X, 5400);
             EXPECT_EQ(t.S.LASTPT, 0);
         }},
        {"current places past the tables take no paste",
         [](MapEdit& t) {
             t.under(ME_OBJECT, 0, 0);
             map_copy(t.S);
             // Place 7 lies inside the table but past the two regions in use, and course 3 past
             // the single course. The paste has to compare with the counts and not just with the
             // table size.
             t.S.LASTPHASE = 7;
             map_paste(t.S);
             t.under(ME_COURSEPT, 0, 0);
             map_copy(t.S);
             t.S.LASTCOURSE = 3;
             map_paste(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVES[0].OBJN, 2);
             EXPECT_EQ(MISSION.COURSES[0].PTN, 2);
         }},
        {"transfer keeps the world position and sorts the target",
         [](MapEdit& t) {
             // MARKPHASE is the target and the cursor names the object to move. a1 stands at 1010,
             // 20 on the map; relative to beta at -1000, 500 that is 2010, -480.
             t.S.MARKPHASE = 1;
             t.S.LASTPHASE = 0;
             t.S.LASTSHIP = 0;
             t.under(ME_OBJECT, 0, 0);
             map_transfer(t.S);
         },
         [](MapEdit& t) {
             EXPECT_EQ(MISSION.WAVES[0].OBJN, 1);
             ASSERT_EQ(MISSION.WAVES[1].OBJN, 2);
             const WOBJTYP& o = MISSION.WAVES[1].OBJS[0];  // level 1 before level 3
             EXPECT_EQ(o.SHIPNAME, "a1");
             EXPECT_EQ(MISSION.WAVES[1].X + o.X, 1010);
             EXPECT_EQ(MISSION.WAVES[1].Y + o.Y, 20);
             // A transfer passes the object through the clipboard, so it replaces what was copied
             // before.
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_OBJECT);
             EXPECT_EQ(t.S.LASTSHIP, -1);
         }},
        {"no transfer into its own region",
         [](MapEdit& t) {
             // The marked region is the object's own. The refusal has to come before the clipboard
             // is touched, which the check for ME_NONE shows.
             t.S.MARKPHASE = 0;
             t.under(ME_OBJECT, 0, 0);
             map_transfer(t.S);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVES[0].OBJN, 2);
             EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_NONE);
         }},
        {"turns wrap, objects and fields",
         [](MapEdit& t) {
             // With SUBMODUS 0 the step is 45: 10 - 45 = -35, which wraps to 325. With SUBMODUS 1
             // it is 5: 358 + 5 = 363, which wraps to 3.
             MISSION.WAVES[0].OBJS[0].ANG = 10;
             t.under(ME_OBJECT, 0, 0);
             map_turn(t.S, false);  // 45 back
             MISSION.AST[0].ANG = 358;
             t.S.SUBMODUS = 1;
             t.under(ME_ASTEROIDS, 0);
             map_turn(t.S, true);  // 5 on
             // A spawner has no angle to turn. The call is here to show that it passes without
             // effect on the rest, and the file check after the case covers the mission.
             t.under(ME_SPAWNER, 0);
             map_turn(t.S, true);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVES[0].OBJS[0].ANG, 325);
             EXPECT_EQ(MISSION.AST[0].ANG, 3);
         }},
        {"a region turned left twice: objects mirrored through the anchor, half turned",
         [](MapEdit& t) {
             // Each left turn is 90 degrees and takes x, y to -y, x: 10, 20 becomes -20, 10 and
             // then -10, -20. The angle goes 100, 10, -80, and the last wraps to 280.
             MISSION.WAVES[0].OBJS[0].ANG = 100;
             t.S.SUBMODUS = 2;  // the step does not count for regions
             t.under(ME_REGION, 0);
             map_turn(t.S, false);
             map_turn(t.S, false);
         },
         [](MapEdit&) {
             const WOBJTYP& o = MISSION.WAVES[0].OBJS[0];
             EXPECT_EQ(o.X, -10);
             EXPECT_EQ(o.Y, -20);
             EXPECT_EQ(o.ANG, 280);
         }},
        {"a region turned right once",
         [](MapEdit& t) {
             // Two turns give the same places in either direction, so this single turn pins the
             // direction down: right takes x, y to y, -x, hence 20, -10, and 300 + 90 = 390 wraps
             // to 30.
             MISSION.WAVES[0].OBJS[0].ANG = 300;
             t.under(ME_REGION, 0);
             map_turn(t.S, true);
         },
         [](MapEdit&) {
             const WOBJTYP& o = MISSION.WAVES[0].OBJS[0];
             EXPECT_EQ(o.X, 20);
             EXPECT_EQ(o.Y, -10);
             EXPECT_EQ(o.ANG, 30);
         }},
        {"speeds stay in their bounds",
         [](MapEdit& t) {
             // In map_speed false means faster and true slower. Each start value is close enough
             // to its limit for one step to pass it, so the result shows the limit: 200 for
             // objects, 0 at the bottom, 500 for fields.
             MISSION.WAVES[0].OBJS[0].SPEED = 190;
             t.under(ME_OBJECT, 0, 0);
             map_speed(t.S, false);
             MISSION.PLAYER.SPEED = 3;
             t.under(ME_PLAYER);
             map_speed(t.S, true);
             MISSION.AST[0].SPEED = 490;
             t.under(ME_ASTEROIDS, 0);
             map_speed(t.S, false);
             MISSION.TRIGGERS[0].DIST = 500;
             t.under(ME_TRIGGER, 0);
             map_speed(t.S, false);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVES[0].OBJS[0].SPEED, 200);
             EXPECT_EQ(MISSION.PLAYER.SPEED, 0);
             EXPECT_EQ(MISSION.AST[0].SPEED, 500);
             EXPECT_EQ(MISSION.TRIGGERS[0].DIST, 500);
         }},
        {"nudges and a course moved whole",
         [](MapEdit& t) {
             // The offsets are added in world units: the spawner goes from 3000, 0 to 3001, -1.
             // For a course every point gets the same offset, here -5, 5, so that its shape stays.
             t.under(ME_SPAWNER, 0);
             map_move(t.S, 1, -1, false);
             t.under(ME_COURSE, 0);
             map_move(t.S, -5, 5, false);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.SPAWNER[0].X, 3001);
             EXPECT_EQ(MISSION.SPAWNER[0].Y, -1);
             EXPECT_EQ(MISSION.COURSES[0].PTS[0].X, 4995);
             EXPECT_EQ(MISSION.COURSES[0].PTS[1].Y, 305);
         }},
        {"a region dragged by its anchor alone leaves its objects on the map",
         [](MapEdit& t) {
             t.under(ME_REGION, 0);
             // With the last argument true only the anchor moves, by 30, 40, and the relative
             // places take the opposite offset: x 10 becomes -20, and 1030 - 20 is still 1010 on
             // the map.
             map_move(t.S, 30, 40, true);
         },
         [](MapEdit&) {
             const WAVETYP& w = MISSION.WAVES[0];
             EXPECT_EQ(w.X, 1030);
             EXPECT_EQ(w.X + w.OBJS[0].X, 1010);
             EXPECT_EQ(w.Y + w.OBJS[0].Y, 20);
         }},
        {"a region dragged with its objects",
         [](MapEdit& t) {
             t.under(ME_REGION, 0);
             // With false the relative places stay untouched, and the objects follow because their
             // region moved.
             map_move(t.S, 30, 40, false);
         },
         [](MapEdit&) {
             EXPECT_EQ(MISSION.WAVES[0].OBJS[0].X, 10);
             EXPECT_EQ(MISSION.WAVES[0].Y, 40);
         }},
        {"seed steps: from random to 0, never below 0",
         [](MapEdit& t) {
             t.under(ME_ASTEROIDS, 0);
             // -1 stands for a random seed. One step up gives 0; the two steps down stay at 0 and
             // do not fall back to -1, so stepping cannot bring the random seed back.
             MISSION.AST[0].SEED = -1;
             map_seed(t.S, 1);
             map_seed(t.S, -1);
             map_seed(t.S, -1);
         },
         [](MapEdit&) { EXPECT_EQ(MISSION.AST[0].SEED, 0); }},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.NAME);
        // All cases share one fixture object, so the mission, the clipboards, the text flags and
        // the editor state are reset by hand before each. A new global that the operations write
        // to needs its reset here as well.
        small_mission();
        clear_editor_clipboards();
        TRIGGERTEXTCHANGES = COURSETEXTCHANGES = false;
        S = MAPSTATE{};
        c.ACT(*this);
        c.CHECK(*this);
        // Comes after CHECK, because it overwrites saved_mission, which the full-list case
        // compares with, and replaces the mission by the one read from the file.
        expect_file_keeps_it();
    }
}

TEST_F(MapEdit, NewElementsStartFromBlankRecordsWithTheirStartValues) {
    MISSIONTYP& m = MISSION;
    // Old contents behind the counts must not leak into new elements.
    m.WAVES[2].SOUNDNAME = "old";
    // These slots lie just behind the counts, which is where the insertions below either write
    // directly or shift records to. Any field an insertion forgets to blank keeps the old value
    // and fails a whole-record comparison.
    m.WAVES[0].OBJS[2].FLASH = true;
    m.TRIGGERS[1].LOCKINIT = m.TRIGGERS[1].MULTICOUNT = true;
    m.TRIGGERS[1].WAVEMASK = 5;
    m.COURSES[1].RELFLAG = true;
    m.COURSES[1].PTS[0].PTTEXT = {"alt", "old"};
    // Region 0, object 0, course 0 and point 0 are current, so objects and points go in right
    // after those places, and the new region takes slot 1.
    S.LASTPHASE = 0;
    S.LASTSHIP = 0;
    S.LASTCOURSE = 0;
    S.LASTPT = 0;
    at(70, 80);
    // These kinds have no name to check and take an empty one; the three kinds inserted below are
    // given theirs.
    for (int32_t k : {MI_SPAWNER, MI_ASTEROIDS, MI_OBJECT, MI_COURSEPT}) EXPECT_TRUE(map_insert(S, k, "")) << k;
    EXPECT_TRUE(map_insert(S, MI_REGION, "r_new"));
    EXPECT_TRUE(map_insert(S, MI_TRIGGER, "t_new"));
    EXPECT_TRUE(map_insert(S, MI_COURSE, "c_new"));

    EXPECT_TRUE(m.SPAWNER[1] == (MSPAWNERTYP{0, 70, 80, 2500}));
    MASTTYP a{};
    a.X = 70;
    a.Y = 80;
    // A new field starts with the random seed, -1.
    a.SEED = -1;
    a.SIZE = 5;
    a.DENSITY = 10;
    EXPECT_TRUE(m.AST[1] == a);

    WOBJTYP o{};
    o.TYP = 0;
    // Map place 70 less the region's anchor at 1000 gives -930; the region's y is 0, so 80 stays
    // as it is.
    o.X = 70 - 1000;
    o.Y = 80;
    o.FOF = 1;
    // Inserted after object 0 (level 1) with level 2, before a2 of level 2.
    ASSERT_EQ(m.WAVES[0].OBJN, 3);
    // The new object and a2 both have level 2. It was put in before a2, and sorting by level has
    // to keep equal levels in their given order for it to stay there.
    EXPECT_TRUE(m.WAVES[0].OBJS[1] == o);
    EXPECT_EQ(m.WAVES[0].OBJS[2].SHIPNAME, "a2");

    COURSEPTTYP p{};
    p.X = 70;
    p.Y = 80;
    p.SPEED = 100;
    p.DIST = 500;
    ASSERT_EQ(m.COURSES[0].PTN, 3);
    EXPECT_TRUE(m.COURSES[0].PTS[1] == p);

    WAVETYP w{};
    w.WAVENAME = "r_new";
    w.X = 70;
    w.Y = 80;
    ASSERT_EQ(m.WAVEN, 3);
    // The region goes in after the current one, so beta moves on to slot 2 and replaces the old
    // record there.
    EXPECT_TRUE(m.WAVES[1] == w);

    TRIGGERTYP t{};
    t.TRIGGERNAME = "t_new";
    t.X = 70;
    t.Y = 80;
    t.DIST = 500;
    t.FOF = 1;
    t.COUNTN = 1;
    t.DIRECTION = t.PLAYERFLAG = true;
    EXPECT_TRUE(m.TRIGGERS[1] == t);

    COURSETYP c{};
    c.COURSENAME = "c_new";
    c.PTN = 1;
    // A new course is not empty: it begins with one point at the pointer, with the same start
    // values as a single inserted point. This fits the rule that a course's only point cannot be
    // cut.
    c.PTS[0] = p;
    EXPECT_TRUE(m.COURSES[1] == c);
    EXPECT_TRUE(TRIGGERTEXTCHANGES);
    EXPECT_TRUE(COURSETEXTCHANGES);
    expect_file_keeps_it();
}

TEST_F(MapEdit, InsertionsRefuseFullListsAndMissingPlaces) {
    MISSION.ASTN = MASTMAXN;
    MISSION.TRIGGERN = TRIGGERMAXN;
    // The trigger list is filled with distinct names, so that the refusal below is due to the full
    // list and the mission can still pass through the file.
    for (int32_t k = 1; k < TRIGGERMAXN; k++) MISSION.TRIGGERS[k].TRIGGERNAME = "t" + std::to_string(k);
    MISSION.WAVES[0].OBJN = WOBJMAXN;
    for (int32_t k = 2; k < WOBJMAXN; k++) MISSION.WAVES[0].OBJS[k] = object(0, k, k, "");
    S.LASTPHASE = 0;
    // No course is current, so the course point has no place to go, although the course itself has
    // room.
    S.LASTCOURSE = -1;
    saved_mission = MISSION;
    for (int32_t k : {MI_ASTEROIDS, MI_TRIGGER, MI_OBJECT, MI_COURSEPT}) EXPECT_FALSE(map_insert(S, k, "x")) << k;
    // Region 1 still has its record in the table; only the count is 0. An insertion that looked at
    // the record alone would accept the object, so the count must decide.
    S.LASTPHASE = 1;
    MISSION.WAVEN = 0;  // a mission without regions takes no object
    EXPECT_FALSE(map_insert(S, MI_OBJECT, ""));
    // The count is put back before comparing, so that any other difference comes from an
    // insertion.
    MISSION.WAVEN = 2;
    EXPECT_TRUE(MISSION == saved_mission);
    expect_file_keeps_it();
}

TEST_F(MapEdit, NamesOfNewElementsMustBeGivenAndFreeInTheirOwnList) {
    struct {
        int32_t KIND;
        const char* NAME;
        // What refused_map_name returns: 0 when the name may be used, otherwise the number of the
        // text to show, one for a missing name and one for a name already taken.
        int32_t REFUSAL;
    } const cases[] = {
        {MI_REGION, "", IL_ALERT + 2},    {MI_REGION, "alpha", IL_ALERT}, {MI_REGION, "t_gate", 0},
        {MI_TRIGGER, "t_gate", IL_ALERT}, {MI_TRIGGER, "c_main", 0},      {MI_COURSE, "c_main", IL_ALERT},
        {MI_COURSE, "c_Main", 0},
    };
    // Names are compared within the list of their own kind, so a region may be called t_gate like
    // the trigger. Upper and lower case count as different, so c_Main is free beside c_main.
    for (const auto& c : cases) EXPECT_EQ(refused_map_name(c.KIND, c.NAME), c.REFUSAL) << c.KIND << " " << c.NAME;
}

// One row of the picking table. SETUP may be null when the small mission serves as it is; NR1 and
// NR2 are compared only when a hit is expected.
struct PickCase {
    const char* NAME;
    std::function<void(MapEdit&)> SETUP;
    int32_t CX, CY;
    int32_t FILTER;
    int32_t TYP, NR1, NR2;
    std::function<void(MapEdit&)> CHECK;  // side effects, may be null
};

TEST_F(MapEdit, PickingFindsTheNearestInTheTablesInItsOrder) {
    const std::vector<PickCase> cases = {
        {"a spawner before a field at the same distance", [](MapEdit&) { MISSION.AST[0].X = 3010; }, 3005, 0, 255,
         ME_SPAWNER, 0, 0, nullptr},
        {"a later candidate wins when strictly nearer", [](MapEdit&) { MISSION.AST[0].X = 3010; }, 3006, 0, 255,
         ME_ASTEROIDS, 0, 0, nullptr},
        {"exactly the half size away is no hit", nullptr, 3064, 0, 255, ME_NONE, 0, 0, nullptr},
        {"just inside is one", nullptr, 3063, 63, 255, ME_SPAWNER, 0, 0, nullptr},
        {"a filtered kind is not picked", nullptr, 3000, 0, 255 - MF_SPAWNERS, ME_NONE, 0, 0, nullptr},
        {"the handle makes its course current with point 0", [](MapEdit& t) { t.S.LASTPT = 1; }, 5100, 100, 255,
         ME_COURSE, 0, 0,
         [](MapEdit& t) {
             // Picking is not a pure query: hitting a course, a point, a region or an object also
             // makes it current. Here the handle sets the course and puts the point back from 1 to
             // 0.
             EXPECT_EQ(t.S.LASTCOURSE, 0);
             EXPECT_EQ(t.S.LASTPT, 0);
         }},
        {"a point makes itself current", nullptr, 5390, 300, 255, ME_COURSEPT, 0, 1,
         [](MapEdit& t) { EXPECT_EQ(t.S.LASTPT, 1); }},
        {"a loser's side effects stay: the handle, then a nearer region",
         [](MapEdit&) {
             // The handle is tested first and sets the current course. The region at 5110, 100 is
             // then nearer to 5111, 100 and wins, but the course chosen on the way is not put
             // back.
             MISSION.WAVES[1].X = 5110;
             MISSION.WAVES[1].Y = 100;
         },
         5111, 100, 255, ME_REGION, 1, 0,
         [](MapEdit& t) {
             EXPECT_EQ(t.S.LASTCOURSE, 0);
             EXPECT_EQ(t.S.LASTPHASE, 1);
             EXPECT_EQ(t.S.LASTSHIP, -1);
         }},
        {"without the navigation bit no trigger, but the region's objects stay", nullptr, 1010, 20, 255 - MF_NAVIGATION,
         ME_OBJECT, 0, 0,
         [](MapEdit& t) {
             // The pointer is exactly on a1 at 1010, 20. The object makes its region current too,
             // as an object number means nothing without one.
             EXPECT_EQ(t.S.LASTPHASE, 0);
             EXPECT_EQ(t.S.LASTSHIP, 0);
         }},
        {"a region's anchor under its object: the anchor is nearer", nullptr, 1002, 2, 255, ME_REGION, 0, 0, nullptr},
        {"an object's half size comes from its sprite", nullptr, 1010, 39, MF_OBJECTS, ME_OBJECT, 0, 0, nullptr},
        {"and ends there", nullptr, 1010, 40, MF_OBJECTS, ME_NONE, 0, 0, nullptr},
        {"complex objects only by their bit", [](MapEdit&) { MISSION.WAVES[1].OBJS[0].TYP = 3; }, -930, 500, MF_OBJECTS,
         ME_NONE, 0, 0, nullptr},
        {"complex objects by their bit, with their own size", [](MapEdit&) { MISSION.WAVES[1].OBJS[0].TYP = 3; }, -930,
         500, MF_COMPLEX, ME_OBJECT, 1, 0, nullptr},
        {"the player start whatever the filter", nullptr, 5, -5, 0, ME_PLAYER, 0, 0, nullptr},
        {"the player start last among equals", [](MapEdit&) { MISSION.SPAWNER[0].X = 10; }, 5, 0, 255, ME_SPAWNER, 0, 0,
         nullptr},
        {"counts of a hand-edited file are held to the tables",
         [](MapEdit&) {
             // The counts are past the tables or negative, and picking must not read outside them.
             // The unused regions are blank and stand at 0, 0; region 2 is the first of them, and
             // the later ones at the same distance are not strictly nearer, so it wins.
             MISSION.WAVEN = 90;
             MISSION.WAVES[0].OBJN = 80;
             MISSION.COURSEN = -4;
             MISSION.PLAYER.TYP = 99;  // no model: no size
         },
         0, 0, 255, ME_REGION, 2, 0, nullptr},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.NAME);
        small_mission();
        S = MAPSTATE{};
        if (c.SETUP) c.SETUP(*this);
        // Set after SETUP, so the row's filter decides. 255 lets all kinds through, and
        // subtracting a flag from it clears just that bit.
        S.FILTER = c.FILTER;
        at(c.CX, c.CY);
        // The return value has to agree with the kind left in the cursor: true exactly when
        // something was hit.
        EXPECT_EQ(map_pick(S), c.TYP != ME_NONE);
        EXPECT_EQ(S.CURSORTYP, c.TYP);
        if (c.TYP != ME_NONE) {
            EXPECT_EQ(S.CURSORNR1, c.NR1);
            EXPECT_EQ(S.CURSORNR2, c.NR2);
        }
        if (c.CHECK) c.CHECK(*this);
    }
}

TEST_F(MapEdit, ThePointerMapsToWholeWorldUnitsHalvesToEven) {
    struct {
        // MX is a pixel on a 1920 wide screen whose middle, 960, shows VX. Step 0 has half a unit
        // per pixel and each step doubles it, so step 3 has 4: 100 + (970 - 960) * 4 = 140. Step 6
        // has 32, and 9 is treated as 6.
        int32_t ZOOM, MX, VX, CX;
    } const cases[] = {
        {0, 961, 0, 0},                       // half a unit: to the even neighbour
        {0, 963, 0, 2},                       // one and a half: to 2
        {3, 970, 100, 140},                   // 4 units per pixel
        {6, 959, 0, -32},   {9, 961, 0, 32},  // held to the last step
    };
    for (const auto& c : cases) {
        set_map_zoom(S, c.ZOOM);
        S.VX = c.VX;
        map_pointer(S, c.MX, 540, 1920, 1080);
        EXPECT_EQ(S.CX, c.CX) << c.ZOOM << " " << c.MX;
        EXPECT_EQ(S.CY, 0);
    }
    // A step below the first is held to it, the same way as one past the last.
    set_map_zoom(S, -3);
    EXPECT_EQ(S.ZOOM, 0);
    EXPECT_EQ(S.ZOOMF, 1.0);
}

TEST_F(MapEdit, RegionsKeepTheirObjectsInDrawingOrder) {
    WAVETYP& w = MISSION.WAVES[0];
    // Two objects share level 1, so the result also shows that equals keep their order: o1 stays
    // before o3, then comes o2 with level 2 and o0 with level 3.
    const int32_t typs[4] = {2, 1, 0, 3};  // levels 3, 1, 2, 1
    w.OBJN = 4;
    for (int32_t k = 0; k < 4; k++) w.OBJS[k] = object(typs[k], k, 0, "o" + std::to_string(k));
    MISSION.WAVES[1] = w;
    // A region with this name is left unsorted, which the second list shows: the same objects in
    // their original order.
    MISSION.WAVES[1].WAVENAME = "SHIP";
    SORT_PHASEOBJS(0);
    SORT_PHASEOBJS(1);
    SORT_PHASEOBJS(7);  // no such region
    std::vector<std::string> order, kept;
    for (int32_t k = 0; k < 4; k++) {
        order.push_back(w.OBJS[k].SHIPNAME);
        kept.push_back(MISSION.WAVES[1].OBJS[k].SHIPNAME);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"o1", "o3", "o2", "o0"}));
    EXPECT_EQ(kept, (std::vector<std::string>{"o0", "o1", "o2", "o3"}));
}

// The loop over scripted frames: each answer runs before that frame's map work.  The clocks
// advance 10 ms at each update and the pointer starts on empty map away from the screen's edges,
// so no run scrolls there by the time a frame took.
struct MapLoop : MapEdit {
    // Static because the tick source below has no captures. It is not reset between tests, so
    // tests may rely on differences in time but not on its value.
    static inline uint32_t ticks = 1000;
    void SetUp() override {
        MapEdit::SetUp();
        // Each reading moves time on by 10 ms. A wait in the loop therefore ends after a number of
        // readings, without real time passing.
        TIMERHOOKS.tick_source = []() { return ticks += 10; };
        MOUSEX = VIEW.W / 2 + 100;
        MOUSEY = VIEW.H / 2 + 100;
        // The highest text offset looked up in these tests is 44, from IL_EDITMAP. The expected
        // strings are read from LTR after this has run.
        numbered_letterings({&IL_OK, &IL_CANCEL, &IL_WARNING, &IL_NAME, &IL_ALERT, &IL_EDITMAP, &IL_IMPORTTEMPLATES},
                            44);
        install_scripted_dialogs();
        // Replaces the drawing of the map with nothing, so the loop runs its logic without a
        // picture.
        MAPEDITORHOOKS.SHOW = [](const MAPSTATE&) {};
    }
    void TearDown() override {
        // The wait test leaves the interface clock paused. It is released and updated while the
        // scripted tick source is still in place, and only then does the real source return, so
        // the next test starts with a running clock.
        TIMER_PAUSE(0, false);
        TIMER_UPDATE();
        TIMERHOOKS.tick_source = TIMER_HOOKS{}.tick_source;
        MapEdit::TearDown();
    }
    // The pointer DX, DY pixels from the view's centre, with the buttons BUT.
    static std::function<int32_t()> point(int32_t DX, int32_t DY, uint32_t BUT) {
        // The view's size is read when the frame runs and not when the script is written. The
        // buttons stay as set until another answer changes them, so a press lasts over the
        // following frames.
        return then([=]() {
            MOUSEX = VIEW.W / 2 + DX;
            MOUSEY = VIEW.H / 2 + DY;
            MOUSEBUT = BUT;
        });
    }
    // Presses the keys and does not release them. A script can hold Ctrl in one frame and use it
    // in a later one, and has to release keys itself where that matters.
    static std::function<int32_t()> keys(std::vector<int32_t> CODES) {
        return then([=]() {
            for (int32_t c : CODES) UPDATE_KEY(c, true);
        });
    }
};

TEST_F(MapLoop, AClickInInsertModeAsksForANameUntilItIsGivenAndFreeThenPlacesTheTrigger) {
    answers = {choose(EM_MODE, MM_INSERT),
               choose(EM_SUBMODE, MI_TRIGGER),
               point(100, 100, 1),  // 400, 400 on the map at the first zoom step
               type(NAME_ENTRY, "", NAME_OK),
               type(NAME_ENTRY, "t_gate", NAME_OK),
               type(NAME_ENTRY, "t_new", NAME_OK),
               press(EM_OK)};
    // Each refused name shows an alert and asks again, so the three entries belong to one click.
    // An empty script afterwards proves that the loop asked for as many answers as were given.
    EXPECT_TRUE(EDIT_MAP());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(alerts, (std::vector<std::vector<std::string>>{{LTR[IL_ALERT + 2], LTR[IL_ALERT + 4]},
                                                             {LTR[IL_ALERT], LTR[IL_ALERT + 1]}}));
    ASSERT_EQ(MISSION.TRIGGERN, 2);
    EXPECT_EQ(MISSION.TRIGGERS[1].TRIGGERNAME, "t_new");
    EXPECT_EQ(MISSION.TRIGGERS[1].X, 400);
    EXPECT_EQ(MISSION.TRIGGERS[1].Y, 400);
    // The script does not release the button; the editor has cleared it itself. Otherwise the same
    // click would count again once the name dialog is closed.
    EXPECT_EQ(MOUSEBUT, 0u);
    expect_file_keeps_it();
}

TEST_F(MapLoop, KeysZoomPickCopyAndPasteAndCancelSaysSo) {
    answers = {keys({SDL_SCANCODE_7}),  // one pixel for 32 units
               point(0, 94, 0),         // 0, 3008: on the trigger
               keys({SDL_SCANCODE_LCTRL, SDL_SCANCODE_C}),
               point(50, 0, 0),
               keys({SDL_SCANCODE_V}),  // Ctrl still held
               press(EM_CANCEL)};
    // Cancel is reported through the return value alone. The pasted trigger is still in the
    // mission, so undoing the changes is up to the caller.
    EXPECT_FALSE(EDIT_MAP());
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_TRIGGER);
    ASSERT_EQ(MISSION.TRIGGERN, 2);
    EXPECT_EQ(MISSION.TRIGGERS[1].TRIGGERNAME, "t_gate_");
    // 50 pixels from the centre at 32 units each.
    EXPECT_EQ(MISSION.TRIGGERS[1].X, 1600);
    EXPECT_EQ(MISSION.TRIGGERS[1].Y, 0);
    expect_file_keeps_it();
}

// Over the panel the map takes nothing: no zoom (wheel, number keys), no scroll, no shortcut,
// no nudge, no drag; the element picked before stays the one a held button drags afterwards.
TEST_F(MapLoop, ThePointerOverThePanelLeavesTheMapAndItsPickedElementAlone) {
    const std::vector<int32_t> keys_there = {SDL_SCANCODE_1, SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_LCTRL,
                                             SDL_SCANCODE_X};
    auto over_panel = [](uint32_t BUT, int32_t RELX) {
        return then([=]() {
            // The panel's place is read inside the frame, because the dialog is not open yet when
            // the script is put together.
            const DIALOGOBJTYP& panel = DIALOGOBJARRAY[0];
            MOUSEX = panel.X + panel.W / 2;
            MOUSEY = panel.Y + panel.H / 2;
            MOUSEBUT = BUT;
            MOUSERELX = RELX;
        });
    };
    answers = {keys({SDL_SCANCODE_7}),  // one pixel for 32 units
               point(0, 94, 0),         // 0, 3008: the trigger picked
               over_panel(1, 3),
               then([=]() {
                   MOUSEWHEEL = 1;
                   for (int32_t c : keys_there) UPDATE_KEY(c, true);
               }),
               then([=]() {
                   // The keys and the wheel are released before the pointer leaves the panel; held
                   // any longer, they would act on the map in the frames after it.
                   MOUSEWHEEL = 0;
                   for (int32_t c : keys_there) UPDATE_KEY(c, false);
               }),
               over_panel(1, 0),
               then([]() {  // back on empty map, the button still held: the trigger moves 32 units
                   // This spot, 1600, 3008, holds nothing, so the trigger can move here only
                   // because it is still the element picked before. One pixel of movement at 32
                   // units gives the 32 checked below.
                   MOUSEX = VIEW.W / 2 + 50;
                   MOUSEY = VIEW.H / 2 + 94;
                   MOUSERELX = 1;
               }),
               then([]() { MOUSERELX = 0; }),
               point(0, 94, 0),  // still the trigger: neither zoomed nor scrolled
               keys({SDL_SCANCODE_LCTRL, SDL_SCANCODE_C}),
               press(EM_CANCEL)};
    EXPECT_FALSE(EDIT_MAP());
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(MISSION.TRIGGERN, 1);
    // Exactly one step of 32. Had the 3 pixels moved over the panel counted, it would be 96 more,
    // and a zoom in by key or wheel would have changed the step.
    EXPECT_EQ(MISSION.TRIGGERS[0].X, 32);
    EXPECT_EQ(MISSION.TRIGGERS[0].Y, 3000);
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_TRIGGER);
    // The trigger in the clipboard shows that it was still under the same pixel at the end, and
    // that the Ctrl and X pressed over the panel did not cut it.
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTRIGGER.TRIGGERNAME, "t_gate");
}

// A held button turns or speeds once a frame, each step followed by a wait of 200 (turn) or
// 100 ms (speed) of interface time, so the rate does not follow the frame rate; a paused
// interface clock ends the wait instead of holding the loop for ever.
TEST_F(MapLoop, AHeldButtonStepsOnceAWaitOfTheInterfaceClock) {
    // Each held frame adds one entry, those with the button up too: 0 to 3 are the turning frames
    // and the release after them, 4 to 6 the speed frames and their release, 7 and 8 the two with
    // the clock paused.
    std::vector<int32_t> held_at;  // the interface clock at each held frame
    auto held = [&](uint32_t BUT) {
        return then([&held_at, BUT]() {
            held_at.push_back(WATCH[0].COUNT);
            MOUSEX = VIEW.W / 2 - 94;  // -3008, 0: the field
            MOUSEY = VIEW.H / 2;
            MOUSEBUT = BUT;
        });
    };
    answers = {keys({SDL_SCANCODE_7}),
               point(-94, 0, 0),
               choose(EM_MODE, MM_ROTATE),
               held(1),
               held(1),
               held(1),
               held(0),
               choose(EM_MODE, MM_SPEED),
               held(1),
               held(1),
               held(0),
               then([]() { TIMER_PAUSE(0, true); }),
               held(1),  // a speed step whose wait ends at once
               held(0),
               press(EM_CANCEL)};
    EXPECT_FALSE(EDIT_MAP());
    EXPECT_TRUE(answers.empty());
    // Three frames with the left button turn the field back by 45 each, from 0 to -135, stored as
    // 225.
    EXPECT_EQ(MISSION.AST[0].ANG, 360 - 3 * 45);
    // Two steps with the clock running and one with it paused, 25 each: the pause ends the wait
    // but does not suppress the step.
    EXPECT_EQ(MISSION.AST[0].SPEED, 3 * 25);
    ASSERT_EQ(held_at.size(), 9u);
    // One tick of the loop's own clock update lies between two frames beside the wait.
    for (size_t k : {1u, 2u, 3u}) {
        EXPECT_GE(held_at[k] - held_at[k - 1], 200) << k;
        EXPECT_LE(held_at[k] - held_at[k - 1], 220) << k;
    }
    for (size_t k : {5u, 6u}) {
        EXPECT_GE(held_at[k] - held_at[k - 1], 100) << k;
        EXPECT_LE(held_at[k] - held_at[k - 1], 120) << k;
    }
}

TEST_F(MapLoop, ThePanelDescribesEveryKindAndNamesEveryClipboardKind) {
    MISSION.COURSES[0].PTS[1].ACTION = 3;
    // The target point is stored from 0 and shown from 1, so point 0 appears as 1 in the expected
    // text, followed by the second of its two texts.
    MISSION.COURSES[0].PTS[1].ACTIONPT = 0;
    MISSION.COURSES[0].PTS[0].PTTEXT = {"Anfang", "Start"};
    MISSION.TRIGGERS[0].LOCKINIT = true;
    MISSION.WAVES[0].OBJS[0].ATTDIST = 700;
    struct {
        int32_t TYP, NR1, NR2;
        std::vector<std::string> LINES;  // the first ones
    } const cases[] = {
        {ME_NONE, 0, 0, {LTR[IL_EDITMAP + 8] + "^", ""}},
        {ME_TRIGGER, 0, 0, {LTR[IL_EDITMAP + 11] + "^", "t_gate^", "x=0 y=3000^", "d=500^", "fof=0 start=- pri=-^"}},
        {ME_COURSEPT,
         0,
         1,
         {LTR[IL_EDITMAP + 13] + "^", "^", "x=5400 y=300^", "v=0 a=0 d=0^", LTR[IL_EDITMAP + 17] + " > 1: Start^", ""}},
        {ME_REGION, 0, 0, {LTR[IL_EDITMAP + 19] + " (2/50)^", "alpha^", "x=1000 y=0^", "start=-^", ""}},
        {ME_OBJECT, 0, 0, {"^", "a1^", "?^", "x=10 y=20^", "a=0 v=0^", "fof=1 pri=-^", ">^", ">>^", "dst=700^", ""}},
    };
    for (const auto& c : cases) {
        under(c.TYP, c.NR1, c.NR2);
        std::vector<std::string> d = map_description(S);
        // Cuts the description down to the lines the row lists. The smaller of the two sizes is
        // taken so that a description that is too short stays short and fails, instead of being
        // filled up with empty lines.
        d.resize(std::min(d.size(), c.LINES.size()));
        EXPECT_EQ(d, c.LINES) << c.TYP;
    }
    // Pairs each clipboard kind with the offset of its text from IL_EDITMAP, the empty clipboard
    // included. The offsets are not in one run, so a new kind needs its own entry here.
    const int32_t texts[][2] = {{ME_NONE, 2},   {ME_SPAWNER, 3},  {ME_ASTEROIDS, 4}, {ME_REGION, 5},
                                {ME_OBJECT, 6}, {ME_TRIGGER, 42}, {ME_COURSE, 43},   {ME_COURSEPT, 44}};
    for (const auto& t : texts) {
        EDITORCLIPBOARD.GLOBBUFFTYP = t[0];
        EXPECT_EQ(clipboard_text(), LTR[IL_EDITMAP + t[1]]) << t[0];
    }
}

}  // namespace
