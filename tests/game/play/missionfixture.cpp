// The fixture mission of the mission start and control-block tests.
#include "missionfixture.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

// A test that overfills a table has a fault of its own; say so instead of writing past it.
void room(int32_t N, int32_t MAXN, const char* WHAT) {
    // N is the count before the append, so a full table shows as N == MAXN. Callers check before
    // they raise a count, so a throw leaves the table as it was.
    if (N >= MAXN) throw std::logic_error(std::string("fixture mission: no room for another ") + WHAT);
}

void add_text(TEXTSERIESTYP& S, const std::string& SPEAKER, const std::string& LINE) {
    // The limit is the series' own, so a full "briefing" does not stop a message being added to
    // "alarm".
    room(S.TEXTN, TEXTMAXN, "message");
    TEXTTYP& t = S.TEXTS[S.TEXTN++];
    t.OBJNAME = SPEAKER;
    t.DURATION = 5;
    // Each language gets the same single line, so a test reads the same text whichever language is
    // selected.
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        t.LINEN[static_cast<size_t>(l)] = 1;
        t.TEXT[static_cast<size_t>(l)][0] = LINE;
    }
}

void add_course(MISSIONTYP& M, const std::string& NAME, std::initializer_list<std::pair<int32_t, int32_t>> PTS) {
    room(M.COURSEN, COURSEMAXN, "course");
    // The slot is not reset here, and the points go in from its present PTN on. The mission
    // therefore has to be cleared before the first course is added.
    COURSETYP& c = M.COURSES[M.COURSEN++];
    c.COURSENAME = NAME;
    for (const auto& [x, y] : PTS) {
        COURSEPTTYP& p = c.PTS[c.PTN++];
        p.X = x;
        p.Y = y;
        p.SPEED = 100;
        p.DIST = 300;
    }
}

void add_trigger(MISSIONTYP& M, const std::string& NAME, int32_t X, int32_t Y, bool LOCKINIT) {
    room(M.TRIGGERN, TRIGGERMAXN, "trigger");
    TRIGGERTYP& t = M.TRIGGERS[M.TRIGGERN++];
    t.TRIGGERNAME = NAME;
    t.X = X;
    t.Y = Y;
    t.DIST = 500;
    // The same side value as the player's own FOF in make_fixture_mission.
    t.FOF = 1;
    t.COUNTN = 1;
    t.PLAYERFLAG = true;
    t.LOCKINIT = LOCKINIT;
}

}  // namespace

int32_t add_block(MISSIONTYP& M, const std::string& NAME, bool LOCKINIT, bool LOCKPOST) {
    room(M.CONTROLN, CONTROLMAXN, "control block");
    // CONTROLN is raised only in the return, so the index handed back is the new block's: 0 for
    // the first one, which is FXSTART.
    CONTROLTYP& b = M.CONTROLS[M.CONTROLN];
    // Tests set CONTROLN to 0 and fill the table again. Without this reset the slot would keep the
    // earlier block's conditions and actions, counts included.
    b = CONTROLTYP{};
    b.CONTROLNAME = NAME;
    b.LOCKINIT = LOCKINIT;
    b.LOCKPOST = LOCKPOST;
    return M.CONTROLN++;
}

CONDTYP& add_condition(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME, int32_t OP, int32_t VAL) {
    room(B.CONDN, CONDMAXN, "condition");
    // The reference points into the block's own table, so a test can go on to change the entry,
    // for example to plant a stale CONDINDEX.
    CONDTYP& c = B.CONDS[B.CONDN++];
    c = CONDTYP{};
    c.CONDTYPUS = static_cast<uint8_t>(TYPUS);
    c.CONDNAME = NAME;
    c.CONDOP = static_cast<uint8_t>(OP);
    c.CONDVAL = VAL;
    return c;
}

ACTTYP& add_action(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME, int32_t VAL) {
    room(B.ACTN, ACTMAXN, "action");
    ACTTYP& a = B.ACTS[B.ACTN++];
    a = ACTTYP{};
    a.ACTTYPUS = static_cast<uint8_t>(TYPUS);
    a.ACTNAME = NAME;
    // NOLINK, the default, stands for an action written without a number. Kinds that need a value
    // are set aside at the mission start if they get it.
    a.ACTVAL = VAL;
    return a;
}

int32_t add_region_object(MISSIONTYP& M, int32_t R, const std::string& SHIPNAME) {
    // R has to be a region index inside the table. WAVEN is neither checked nor changed, so the
    // caller counts the region itself.
    WAVETYP& w = M.WAVES[R];
    room(w.OBJN, WOBJMAXN, "region object");
    WOBJTYP& o = w.OBJS[w.OBJN];
    o = WOBJTYP{};
    o.SHIPNAME = SHIPNAME;
    o.FOF = 2;
    // Start numbers run in blocks of WOBJMAXN (50) per region: the second object of region 1 gets
    // 1 * 50 + 1 = 51.
    return R * WOBJMAXN + w.OBJN++;
}

void make_fixture_mission(MISSIONTYP& M) {
    // This has to come first: the steps below append at the counts they find and set only some
    // fields of each entry.
    clear_mission(M);
    M.FILENAME = "FIXTURE.MIS";
    for (int32_t l = 0; l < LANGUAGEN; l++) M.NAM[static_cast<size_t>(l)] = "Fixture";

    M.PLAYER.SHIPNAME = "falcon";
    M.PLAYER.FOF = 1;

    const char* regions[] = {"home", "raid_north", "raid_south"};
    const int32_t origins[][2] = {{0, 0}, {4000, 3000}, {4000, -3000}};
    // The order of the names fixes the region indices, so it has to match FXHOME, FXRAIDNORTH and
    // FXRAIDSOUTH.
    for (int32_t r = 0; r < 3; r++) {
        WAVETYP& w = M.WAVES[M.WAVEN++];
        w.WAVENAME = regions[r];
        w.X = origins[r][0];
        w.Y = origins[r][1];
    }
    M.WAVES[FXHOME].ACTIVATEINIT = true;
    add_region_object(M, FXHOME, "scout");
    // add_region_object gives every object side 2, so the scout is moved to the player's side
    // afterwards.
    M.WAVES[FXHOME].OBJS[0].FOF = 1;
    M.WAVES[FXHOME].OBJS[0].COURSENAME = "patrol_east";
    add_region_object(M, FXRAIDNORTH, "raider");
    M.WAVES[FXRAIDNORTH].OBJS[0].COURSENAME = "patrol_west";

    M.TEXTSERIES[FXBRIEFING].TEXTSERIESNAME = "briefing";
    add_text(M.TEXTSERIES[FXBRIEFING], "Command", "Form up on the scout.");
    add_text(M.TEXTSERIES[FXBRIEFING], "scout", "Contacts to the north.");
    M.TEXTSERIES[FXALARM].TEXTSERIESNAME = "alarm";
    add_text(M.TEXTSERIES[FXALARM], "falcon", "Raiders inbound!");
    // The series were filled by index, not appended, so their count is set by hand and has to
    // cover the highest one used.
    M.TEXTSERIESN = 2;
    M.AVATARNAMES[M.AVATARNAMEN++] = "Command";

    add_course(M, "patrol_east", {{1000, 0}, {2000, 500}, {3000, 0}});
    add_course(M, "patrol_west", {{3000, 3000}, {1000, 3000}});
    add_course(M, "dock", {{0, -500}});

    add_trigger(M, "gate", 2000, 0, false);
    add_trigger(M, "nav_1", 4000, 2000, true);
    add_trigger(M, "nav_2", 4000, -2000, true);

    M.COUNTERS[FXSCORE].COUNTERNAME = "score";
    M.COUNTERS[FXWAVES].COUNTERNAME = "waves";
    // Only user entries are counted. They sit behind the reserved ones, at COUNTERRESERVEDN + 0
    // and + 1; clocks and switches work the same way.
    M.COUNTERN = 2;
    M.CLOCKS[FXCOUNTDOWN].CLOCKNAME = "countdown";
    M.CLOCKS[FXDELAY].CLOCKNAME = "delay";
    M.CLOCKN = 2;
    M.SWITCHES[FXALARMSWITCH].SWITCHNAME = "alarm";
    M.SWITCHES[FXDOCKED].SWITCHNAME = "docked";
    M.SWITCHN = 2;

    // Blocks are appended in the order of the FX block constants; inserting one in between shifts
    // the indices the tests use. Actions may name a later block, as "gate" does with "end",
    // because names are looked up only at the mission start.
    CONTROLTYP& start = M.CONTROLS[add_block(M, "start", false, true)];
    add_action(start, ACTSHOWMESSAGE, "briefing", 1);
    add_action(start, ACTACTIVATEREGION, "raid_north");
    add_action(start, ACTSTARTCLOCK, "countdown");
    add_action(start, ACTSHOWTRIGGER, "gate");

    CONTROLTYP& gate = M.CONTROLS[add_block(M, "gate", false, true)];
    // An implied name: the word "trigger", one separating character, then the trigger's name. It
    // resolves to SWITCHTRIGGERINDEX + FXGATE, not to a user switch.
    add_condition(gate, CONDSWITCH, "trigger gate", 0, 0);
    add_action(gate, ACTADDCOUNTER, "score", 1);
    add_action(gate, ACTSWITCHON, "alarm");
    add_action(gate, ACTSHOWMESSAGE, "alarm", 1);
    add_action(gate, ACTUNLOCKTRIGGER, "nav_1");
    add_action(gate, ACTUNLOCKCONTROLBLOCK, "end");

    CONTROLTYP& end = M.CONTROLS[add_block(M, "end", true, true)];
    // Operator 1 is "at least", so this holds from a score of 3 on.
    add_condition(end, CONDCOUNTER, "score", 1, 3);
    add_condition(end, CONDCLOCK, "region raid_north", 1, 10);
    // For a switch condition the value 0 asks for on or present and 1 for off or gone, so this one
    // waits until the raider is no longer there.
    add_condition(end, CONDSWITCH, "object raider", 0, 1);
    // Winning names no element. Its index stays NONE and it runs all the same.
    add_action(end, ACTWINMISSION, "");

    CONTROLTYP& patrol = M.CONTROLS[add_block(M, "patrol", false, true)];
    add_condition(patrol, CONDCOUNTER, "waypoint scout", 1, 2);
    add_action(patrol, ACTADDCOUNTER, "waves", 1);

    CONTROLTYP& defence = M.CONTROLS[add_block(M, "defence", false, true)];
    add_condition(defence, CONDCOUNTER, "aggressors falcon", 1, 2);
    add_action(defence, ACTSTARTCLOCK, "delay");

    CONTROLTYP& campaign = M.CONTROLS[add_block(M, "campaign", false, true)];
    // This name is looked up in the campaign list, outside the mission record, so its result
    // depends on what the test has put there.
    add_condition(campaign, CONDSWITCH, "campaign main", 0, 0);
    add_action(campaign, ACTSWITCHON, "docked");

    CONTROLTYP& hold = M.CONTROLS[add_block(M, "hold", false, true)];
    add_condition(hold, CONDSWITCH, "alarm", 0, 0);
    add_action(hold, ACTCALLINTERRUPT, "patrol");
}
