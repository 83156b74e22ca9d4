// The mission start: the state every play begins from, the names of conditions, actions and
// messages turned into indices, actions with values outside their range set aside, and the
// same start for a mission played a second time.
#include "game/play/missioninit.h"

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/sound.h"
#include "game/campaign/campaigns.h"
#include "game/gamedir_fixture.h"
#include "missionfixture.h"
#include "model/kormission.h"
#include "model/play.h"

namespace {

struct MissionStart : GameDir {
    void SetUp() override {
        GameDir::SetUp();
        make_fixture_mission(MISSION);
    }
    void TearDown() override {
        clear_mission(MISSION);
        reset_kormain_play();
        FREE_STRINGLIST(SAMPLEFILES);
        TEXTBUFFN = 0;
        GameDir::TearDown();
    }
};

// A value the kind accepts, so a resolution case is not set aside for its value.
int32_t accepted_value(int32_t KIND) {
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[KIND];
    return r.MIN == 0 && r.MAX == 0 ? NOLINK : r.MIN;
}

// The fixture with the names that make lookups interesting: two region objects "twin" (the
// later is region 2's), a region object of the player's name, a second region "raid_south"
// (region 3) and a second trigger "nav_2" (trigger 3), a user counter and a user switch whose
// names read as implied names, and system and fan campaigns.
void add_lookup_traps() {
    add_region_object(MISSION, FXHOME, "twin");         // start number 1
    add_region_object(MISSION, FXRAIDSOUTH, "twin");    // 100
    add_region_object(MISSION, FXRAIDNORTH, "falcon");  // 51
    MISSION.WAVES[MISSION.WAVEN++].WAVENAME = "raid_south";
    MISSION.TRIGGERS[MISSION.TRIGGERN++].TRIGGERNAME = "nav_2";
    MISSION.COUNTERS[COUNTERRESERVEDN + MISSION.COUNTERN++].COUNTERNAME = "aggressors list";  // 25
    MISSION.SWITCHES[SWITCHRESERVEDN + MISSION.SWITCHN++].SWITCHNAME = "object list";         // 78
    set_list(CAMPAIGNDEFNAMELIST, {"main", "extra", "fanstuff"});
    FIRSTFANCAMPAIGN = 2;
    set_list(SAMPLEFILES, {"beep.wav", "boom.wav"});
}

TEST_F(MissionStart, ConditionNamesResolveToTheirIndexOrStayUnresolved) {
    struct CASE {
        int32_t TYPUS;
        const char* NAME;
        int32_t INDEX;
        int32_t BYPASS;
    };
    const std::vector<CASE> cases = {
        // counters: user and reserved, and the two implied readings of an object
        {CONDCOUNTER, "score", FXSCORE, 0},
        {CONDCOUNTER, "waves", FXWAVES, 0},
        {CONDCOUNTER, "enemies", COUNTERENEMIES, 0},
        {CONDCOUNTER, "inventory size", COUNTERINVENTORY, 0},
        {CONDCOUNTER, "Score", NONE, 0},
        {CONDCOUNTER, "", NONE, 0},
        {CONDCOUNTER, "waypoint raider", FXRAIDERNR, 1},
        {CONDCOUNTER, "waypoint_raider", FXRAIDERNR, 1},
        {CONDCOUNTER, "waypointraider", NONE, 1},  // the character after the word is dropped: "aider"
        {CONDCOUNTER, "waypoint", NONE, 1},
        {CONDCOUNTER, "waypoint ghost", NONE, 1},
        {CONDCOUNTER, "waypoint twin", 2 * WOBJMAXN, 1},
        {CONDCOUNTER, "waypoint falcon", STARTNRPLAYER, 1},
        {CONDCOUNTER, "aggressors scout", FXSCOUTNR, 2},
        {CONDCOUNTER, "aggressors-scout", FXSCOUTNR, 2},
        {CONDCOUNTER, "aggressors list", NONE, 2},  // a user counter of that name cannot be read
        // clocks: reserved, user and region clocks
        {CONDCLOCK, "mission", CLOCKMISSION, 0},
        {CONDCLOCK, "special ability", CLOCKSPECIAL, 0},
        {CONDCLOCK, "countdown", FXCOUNTDOWN, 0},
        {CONDCLOCK, "delay", FXDELAY, 0},
        {CONDCLOCK, "region home", CLOCKWAVEINDEX + FXHOME, 0},
        {CONDCLOCK, "region.raid_north", CLOCKWAVEINDEX + FXRAIDNORTH, 0},
        {CONDCLOCK, "region raid_south", CLOCKWAVEINDEX + 3, 0},
        {CONDCLOCK, "region nowhere", NONE, 0},  // not clock 4 "special ability"
        {CONDCLOCK, "region", NONE, 0},
        {CONDCLOCK, "ghost", NONE, 0},
        // switches: reserved, user, trigger, object and campaign
        {CONDSWITCH, "autopilot", SWITCHAUTOPILOT, 0},
        {CONDSWITCH, "bosses killed", SWITCHBOSSESKILLED, 0},
        {CONDSWITCH, "alarm", FXALARMSWITCH, 0},
        {CONDSWITCH, "docked", FXDOCKED, 0},
        {CONDSWITCH, "trigger gate", SWITCHTRIGGERINDEX + FXGATE, 0},
        {CONDSWITCH, "trigger_nav_1", SWITCHTRIGGERINDEX + FXNAV1, 0},
        {CONDSWITCH, "trigger nav_2", SWITCHTRIGGERINDEX + 3, 0},
        {CONDSWITCH, "trigger nowhere", NONE, 0},  // not switch 15 "bosses killed"
        {CONDSWITCH, "object scout", FXSCOUTNR, 1},
        {CONDSWITCH, "objectXraider", FXRAIDERNR, 1},
        {CONDSWITCH, "object falcon", STARTNRPLAYER, 1},
        {CONDSWITCH, "object twin", 2 * WOBJMAXN, 1},
        {CONDSWITCH, "object nobody", NONE, 1},
        {CONDSWITCH, "object list", NONE, 1},  // a user switch of that name cannot be read
        {CONDSWITCH, "campaign main", 0, 2},
        {CONDSWITCH, "campaign extra", 1, 2},
        {CONDSWITCH, "campaign fanstuff", NONE, 2},  // a fan campaign is no system campaign
        {CONDSWITCH, "ghost", NONE, 0},
        // a kind outside the three
        {3, "score", NONE, 0},
    };
    add_lookup_traps();
    MISSION.CONTROLN = 0;
    for (size_t i = 0; i < cases.size(); i += CONDMAXN) {
        CONTROLTYP& b = MISSION.CONTROLS[add_block(MISSION, "c" + std::to_string(i), false, false)];
        for (size_t j = i; j < cases.size() && j < i + CONDMAXN; j++) {
            CONDTYP& c = add_condition(b, cases[j].TYPUS, cases[j].NAME, 0, 0);
            c.CONDINDEX = 1234;  // what the last play left
            c.CONDBYPASS = 7;
        }
    }
    INIT_MISSION();
    ASSERT_FALSE(ISERROR());
    for (size_t i = 0; i < cases.size(); i++) {
        const CONDTYP& c = MISSION.CONTROLS[i / CONDMAXN].CONDS[i % CONDMAXN];
        SCOPED_TRACE(std::string(CONDTYPUSNAME[cases[i].TYPUS < 3 ? cases[i].TYPUS : 0]) + " \"" + cases[i].NAME +
                     "\"");
        EXPECT_EQ(c.CONDINDEX, cases[i].INDEX);
        EXPECT_EQ(c.CONDBYPASS, cases[i].BYPASS);
    }
}

TEST_F(MissionStart, ActionNamesResolveToTheirIndexOrStayUnresolved) {
    struct CASE {
        int32_t KIND;
        const char* NAME;
        int32_t INDEX;
    };
    const std::vector<CASE> cases = {
        {ACTACTIVATEREGION, "raid_north", FXRAIDNORTH},
        {ACTACTIVATEREGIONOBJECT, "home", FXHOME},
        {ACTACTIVATEREGIONRND, "raid_south", 3},
        {ACTENABLEMINIONOVERWRITE, "nowhere", NONE},
        {ACTSTARTTEXTSERIE, "briefing", FXBRIEFING},
        {ACTSHOWMESSAGE, "alarm", FXALARM},
        {ACTSHOWMESSAGE, "Alarm", NONE},
        {ACTPLAYSOUND, "boom.wav", 1},
        {ACTPLAYSOUND, "bang.wav", NONE},
        {ACTPLAYMUSIC, "beep.wav", NONE},
        {ACTMARKTARGETTYPE, "hunter", 0},
        {ACTMARKTARGETTYPE, "destroyer", 4},
        {ACTMARKTARGETTYPE, "dreadnought", NONE},
        {ACTBYPASSCOURSE, "dock", FXDOCK},
        {ACTSTRAIGHTCOURSE, "patrol_east", FXPATROLEAST},
        {ACTASSIGNCOURSE, "patrol_west", FXPATROLWEST},
        {ACTASSIGNCOURSERND, "patrol_", NONE},
        {ACTLOCKCONTROLBLOCK, "end", FXEND},
        {ACTCALLINTERRUPT, "gate", FXGATEBLOCK},
        {ACTENABLECONTROLJUMP, "finish", NONE},
        {ACTLOCKTRIGGER, "gate", FXGATE},
        {ACTHIDETRIGGER, "nav_2", 3},
        {ACTUNLOCKTRIGGER, "nav_3", NONE},
        // user entries only; a reserved name or a missing one stays -1 instead of binding
        // to the entry below the user part (counter 22, clock 54, switch 75)
        {ACTSETCOUNTER, "score", FXSCORE},
        {ACTCOUNTERTOPOINTS, "waves", FXWAVES},
        {ACTADDCOUNTER, "aggressors list", COUNTERRESERVEDN + 2},
        {ACTSETCOUNTER, "kills", NONE},
        {ACTSETCOUNTER, "inventory size", NONE},
        {ACTADDCOUNTER, "ghost", NONE},
        {ACTSTARTCLOCK, "countdown", FXCOUNTDOWN},
        {ACTSHOWCLOCK, "delay", FXDELAY},
        {ACTSTARTCLOCK, "mission", NONE},
        {ACTSTOPCLOCK, "ghost", NONE},
        {ACTSWITCHON, "alarm", FXALARMSWITCH},
        {ACTSWITCHOFF, "object list", SWITCHRESERVEDN + 2},
        {ACTSWITCHON, "autopilot", NONE},
        {ACTSWITCHOFF, "ghost", NONE},
        // objects: the player's name first, then the last region object of the name
        {ACTIMMORTALOBJECT, "scout", FXSCOUTNR},
        {ACTDELETEOBJECT, "twin", 2 * WOBJMAXN},
        {ACTMARKOBJECT, "falcon", STARTNRPLAYER},
        {ACTOBJECTGETSPLAYER, "raider", FXRAIDERNR},
        {ACTAUTOPRIORITY, "nobody", NONE},
        {ACTDESTROYOBJECT, "", NONE},
        {ACTUNLOCKCAMPAIGN, "fanstuff", 2},
        {ACTUNLOCKCAMPAIGN, "elsewhere", NONE},
        {ACTENDOFEPISODE, "", NONE},
        {ACTWINMISSION, "score", NONE},
        {ACTZOOM, "", NONE},
    };
    add_lookup_traps();
    // Behind the fixture's own blocks, which the block actions name.
    const int32_t first = MISSION.CONTROLN;
    for (size_t i = 0; i < cases.size(); i += ACTMAXN) {
        CONTROLTYP& b = MISSION.CONTROLS[add_block(MISSION, "b" + std::to_string(i), false, false)];
        for (size_t j = i; j < cases.size() && j < i + ACTMAXN; j++) {
            ACTTYP& a = add_action(b, cases[j].KIND, cases[j].NAME, accepted_value(cases[j].KIND));
            a.ACTINDEX = 1234;  // what the last play left
        }
    }
    INIT_MISSION();
    ASSERT_FALSE(ISERROR());
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    for (size_t i = 0; i < cases.size(); i++) {
        const ACTTYP& a = MISSION.CONTROLS[first + static_cast<int32_t>(i) / ACTMAXN].ACTS[i % ACTMAXN];
        SCOPED_TRACE(std::string(ACTTYPUSNAME[cases[i].KIND]) + " \"" + cases[i].NAME + "\"");
        EXPECT_EQ(a.ACTINDEX, cases[i].INDEX);
        EXPECT_FALSE(a.ACTINVALID);
        // Found names run, and so do the kinds that name nothing.
        EXPECT_EQ(action_runs(a), cases[i].INDEX != NONE || cases[i].KIND >= ACTTYPUSNONAMEINDEX);
    }
}

TEST_F(MissionStart, MessageSpeakersResolveToAvatarOrObject) {
    add_lookup_traps();
    MISSION.AVATARNAMES[MISSION.AVATARNAMEN++] = "scout";    // an avatar of an object's name
    MISSION.AVATARNAMES[MISSION.AVATARNAMEN++] = "Command";  // the later avatar wins
    TEXTSERIESTYP& s = MISSION.TEXTSERIES[MISSION.TEXTSERIESN++];
    s.TEXTSERIESNAME = "chatter";
    s.TEXTN = 3;
    s.TEXTS[0].OBJNAME = "twin";
    s.TEXTS[1].OBJNAME = "";
    s.TEXTS[2].OBJNAME = "nobody";
    INIT_MISSION();
    struct CASE {
        int32_t SERIES, TEXT;
        int32_t NAMEINDEX, OBJINDEX;
    };
    const std::vector<CASE> cases = {
        {FXBRIEFING, 0, 2, NONE},           // "Command"
        {FXBRIEFING, 1, 1, FXSCOUTNR},      // "scout": both an avatar and an object
        {FXALARM, 0, NONE, STARTNRPLAYER},  // "falcon": the player over region 1's falcon
        {2, 0, NONE, 2 * WOBJMAXN},         // "twin"
        {2, 1, NONE, NONE},                 // nobody speaks
        {2, 2, NONE, NONE},
    };
    for (const CASE& c : cases) {
        const TEXTTYP& t = MISSION.TEXTSERIES[c.SERIES].TEXTS[c.TEXT];
        SCOPED_TRACE(t.OBJNAME);
        EXPECT_EQ(t.NAMEINDEX, c.NAMEINDEX);
        EXPECT_EQ(t.OBJINDEX, c.OBJINDEX);
    }
}

TEST_F(MissionStart, ValuesOutsideTheirRangeAreSetAsideAndLogged) {
    struct CASE {
        int32_t KIND;
        const char* NAME;
        int32_t VALUE;
        bool INVALID;
    };
    const std::vector<CASE> cases = {
        {ACTACTIVATEREGIONOBJECT, "home", 0, true},  // the value picks a region object
        {ACTACTIVATEREGIONOBJECT, "home", 1, false},
        {ACTACTIVATEREGIONOBJECT, "home", 50, false},
        {ACTACTIVATEREGIONOBJECT, "home", 51, true},
        {ACTENABLEMINIONOVERWRITE, "home", -5, true},
        {ACTSHOWMESSAGE, "briefing", 0, true},  // a message of the series
        {ACTSHOWMESSAGE, "briefing", 20, false},
        {ACTSHOWMESSAGE, "briefing", 21, true},
        {ACTSHOWMESSAGE, "briefing", NOLINK, true},    // written without its number
        {ACTMOVETRIGGERTOWAYPOINT, "gate", 1, false},  // a course point
        {ACTMOVETRIGGERTOWAYPOINT, "gate", 21, true},
        {ACTSETCOUNTER, "score", -999999, false},
        {ACTSETCOUNTER, "score", -1000000, true},
        {ACTMULCOUNTER, "score", 1000000, true},
        {ACTRANDOMIZECOUNTER, "score", 1, true},
        {ACTRANDOMIZECOUNTER, "score", 2, false},
        {ACTSHOWCLOCK, "countdown", 0, false},
        {ACTSHOWCLOCK, "countdown", -1, true},
        {ACTSHOWCLOCK, "countdown", 999999, false},
        {ACTSHOWCLOCK, "countdown", 2147483000, true},  // seconds that overflow as milliseconds
        {ACTREPAIROBJECTPERCENT, "scout", 100, false},
        {ACTDAMAGEOBJECTPERCENT, "scout", 101, true},
        {ACTPUTOBJECTINTOGROUP, "scout", 9, true},  // a side bit of eight
        {ACTTAKEOBJECTFROMGROUP, "scout", 0, true},
        {ACTATTACKDIST, "raider", 30000, false},
        {ACTATTACKDIST, "raider", 30001, true},
        {ACTPILOTPRIORITY, "raider", 8, false},
        {ACTAUTOPRIORITY, "raider", 9, true},
        {ACTDRIVECAMERA, "raider", 0, true},
        {ACTSHAKEZOOM, "", 10, false},
        {ACTSHAKEZOOM, "", 11, true},
        {ACTCAMERAZOOM, "", 0, true},
        {ACTZOOM, "", 6, false},
        {ACTZOOM, "", 7, true},
        // kinds without a value take whatever the file holds
        {ACTACTIVATEREGION, "home", 7, false},
        {ACTWINMISSION, "", -3, false},
        // a kind the game does not know
        {200, "home", NOLINK, true},
    };
    MISSION.CONTROLN = 0;
    for (size_t i = 0; i < cases.size(); i += ACTMAXN) {
        CONTROLTYP& b = MISSION.CONTROLS[add_block(MISSION, "values" + std::to_string(i / ACTMAXN), false, false)];
        for (size_t j = i; j < cases.size() && j < i + ACTMAXN; j++) {
            ACTTYP& a = add_action(b, cases[j].KIND, cases[j].NAME, cases[j].VALUE);
            a.ACTINVALID = !cases[j].INVALID;  // what the last play left
        }
    }
    int32_t invalid = 0;
    for (const CASE& c : cases) invalid += c.INVALID ? 1 : 0;

    INIT_MISSION();
    ASSERT_FALSE(ISERROR());
    for (size_t i = 0; i < cases.size(); i++) {
        const ACTTYP& a = MISSION.CONTROLS[i / ACTMAXN].ACTS[i % ACTMAXN];
        SCOPED_TRACE("kind " + std::to_string(cases[i].KIND) + " value " + std::to_string(cases[i].VALUE));
        EXPECT_EQ(a.ACTINVALID, cases[i].INVALID);
        if (cases[i].INVALID) {
            EXPECT_FALSE(action_runs(a));
        }
    }
    // One warning for each, naming the mission file, the block and the action.
    EXPECT_EQ(WARNINGCOUNTER(), invalid);
    EXPECT_TRUE(logged("WARNING: mission " + FILES[FID_MIS].DIRNAME +
                       "/FIXTURE.MIS: controlblock \"values0\" action 1 \"activate region object\" has the "
                       "value 0, not 1..50; it is skipped"))
        << testing::PrintToString(log());
    EXPECT_TRUE(logged("WARNING: mission " + FILES[FID_MIS].DIRNAME +
                       "/FIXTURE.MIS: controlblock \"values0\" action 9 \"show message\" has no value, not 1..20; "
                       "it is skipped"));
    // The region is found all the same, for the editor's check to show.
    EXPECT_EQ(MISSION.CONTROLS[0].ACTS[0].ACTINDEX, FXHOME);

    // A value mended between two plays runs in the second.
    MISSION.CONTROLS[0].ACTS[0].ACTVAL = 2;
    RESETWARNING();
    INIT_MISSION();
    EXPECT_FALSE(MISSION.CONTROLS[0].ACTS[0].ACTINVALID);
    EXPECT_TRUE(action_runs(MISSION.CONTROLS[0].ACTS[0]));
    EXPECT_EQ(WARNINGCOUNTER(), invalid - 1);
}

// The state a start leaves, from a record that a play has left in every state it can.
void play_on(MISSIONTYP& M) {
    M.RUN.BREAK = M.RUN.LEAVE = M.RUN.TOLAND = true;
    M.RUN.LANDINGSTATE = 2;
    M.RUN.LANDINGCOUNTER = 81234;
    M.RUN.CURTEXTSERIE = FXALARM;
    M.RUN.TEXTPHASE = 3;
    M.RUN.OUTCOME = -3;
    M.RUN.UNLOCKEDCAMPAIGN = 1;
    M.RUN.REVEALEDGALLERY = 4;
    M.RUN.OBJMARK = 17;
    M.RUN.TARGETTYPEMARK = 2;
    M.RUN.SPAWNCOURSE = FXPATROLWEST;
    M.RUN.SPAWNPT = 1;
    M.RUN.SPAWNDX = 40;
    M.RUN.SPAWNDY = -40;
    M.RUN.WAVES[FXHOME].ACTIVATED = M.RUN.WAVES[FXRAIDNORTH].ACTIVATED = true;
    for (int32_t t = 0; t < M.TRIGGERN; t++) {
        M.RUN.TRIGGERS[t].LOCK = !M.TRIGGERS[t].LOCKINIT;
        M.RUN.TRIGGERS[t].PLAYERREG = true;
        M.RUN.TRIGGERS[t].COUNTER = t + 1;
        M.RUN.SWITCHES[SWITCHTRIGGERINDEX + t].SWITCHVAL = true;
    }
    M.RUN.COURSES[FXDOCK].SWITCH = true;
    for (int32_t s = 0; s < M.TEXTSERIESN; s++)
        for (int32_t m = 0; m < M.TEXTSERIES[s].TEXTN; m++)
            M.TEXTSERIES[s].TEXTS[m].NAMEINDEX = M.TEXTSERIES[s].TEXTS[m].OBJINDEX = 9;
    for (int32_t i : std::initializer_list<int32_t>{COUNTERKILLS, COUNTERENEMIES, COUNTERINVENTORY, FXSCORE, FXWAVES})
        M.RUN.COUNTERS[i].COUNTERVAL = 5;
    for (int32_t i : std::initializer_list<int32_t>{CLOCKMISSION, CLOCKSPECIAL, CLOCKWAVEINDEX + FXRAIDNORTH,
                                                    FXCOUNTDOWN, FXDELAY}) {
        M.RUN.CLOCKS[i].LOCK = false;
        M.CLOCKS[i].CLOCKVAL = 61000;
    }
    M.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL = M.RUN.SWITCHES[FXDOCKED].SWITCHVAL = true;
    M.RUN.STARTNRLIST[FXSCOUTNR] = 3;
    M.RUN.STARTNRLIST[FXRAIDERNR] = 4;
    M.RUN.STARTNRLIST[STARTNRPLAYER] = 1;
    M.RUN.INTERRUPTNR = FXEND;
    M.RUN.CONTROLJUMPNR = FXGATEBLOCK;
    for (int32_t b = 0; b < M.CONTROLN; b++) {
        CONTROLTYP& c = M.CONTROLS[b];
        M.RUN.CONTROLS[b].LOCK = !c.LOCKINIT;
        for (int32_t j = 0; j < c.CONDN; j++) c.CONDS[j].CONDINDEX = c.CONDS[j].CONDBYPASS = 1;
        for (int32_t j = 0; j < c.ACTN; j++) {
            c.ACTS[j].ACTINDEX = 1;
            c.ACTS[j].ACTINVALID = true;
        }
    }
    PLAY.SHOWTRIGGERS = 7;
    PLAY.HORIZONTRIGGERS[FXNAV1].CODE = 12;
}

TEST_F(MissionStart, StartsArmedLockedAndAtZero) {
    play_on(MISSION);
    MISSION.RUN.SWITCHES[SWITCHAUTOPILOT].SWITCHVAL = true;
    MISSION.RUN.SWITCHES[SWITCHBOSSESKILLED].SWITCHVAL = true;
    MISSION.NEXTMISSION = 3;
    INIT_MISSION();
    const MISSIONTYP& M = MISSION;

    EXPECT_EQ(PLAY.SHOWTRIGGERS, 0u);
    for (int32_t t = 0; t < M.TRIGGERN; t++) EXPECT_EQ(PLAY.HORIZONTRIGGERS[t].CODE, NOLINK) << t;
    EXPECT_FALSE(M.RUN.BREAK || M.RUN.LEAVE || M.RUN.TOLAND);
    EXPECT_EQ(M.RUN.LANDINGSTATE, 0);
    EXPECT_EQ(M.RUN.LANDINGCOUNTER, 0);
    EXPECT_EQ(M.RUN.CURTEXTSERIE, NONE);
    EXPECT_EQ(M.RUN.TEXTPHASE, NONE);
    EXPECT_EQ(M.RUN.OUTCOME, 0);
    EXPECT_EQ(M.RUN.UNLOCKEDCAMPAIGN, NOLINK);
    EXPECT_EQ(M.RUN.REVEALEDGALLERY, NOLINK);
    EXPECT_EQ(M.RUN.OBJMARK, NONE);
    EXPECT_EQ(M.RUN.TARGETTYPEMARK, NONE);
    EXPECT_EQ(M.RUN.SPAWNCOURSE, NONE);
    EXPECT_EQ(M.NEXTMISSION, 3);  // only loading and the script set it
    for (int32_t r = 0; r < M.WAVEN; r++) EXPECT_FALSE(M.RUN.WAVES[r].ACTIVATED) << r;

    // Triggers as designed: the gate armed, the two navigation points locked.
    const bool triggerlock[] = {false, true, true};
    for (int32_t t = 0; t < M.TRIGGERN; t++) {
        EXPECT_EQ(M.RUN.TRIGGERS[t].LOCK, triggerlock[t]) << t;
        EXPECT_FALSE(M.RUN.TRIGGERS[t].PLAYERREG) << t;
        EXPECT_EQ(M.RUN.TRIGGERS[t].COUNTER, 0) << t;
        EXPECT_FALSE(M.RUN.SWITCHES[SWITCHTRIGGERINDEX + t].SWITCHVAL) << t;
    }
    EXPECT_FALSE(M.RUN.COURSES[FXDOCK].SWITCH);
    const bool blocklock[] = {false, false, true, false, false, false, false};
    ASSERT_EQ(M.CONTROLN, static_cast<int32_t>(std::size(blocklock)));
    for (int32_t b = 0; b < M.CONTROLN; b++) EXPECT_EQ(M.RUN.CONTROLS[b].LOCK, blocklock[b]) << b;

    for (int32_t i = 0; i < COUNTERRESERVEDN + M.COUNTERN; i++) EXPECT_EQ(M.RUN.COUNTERS[i].COUNTERVAL, 0) << i;
    for (int32_t i = 0; i < CLOCKRESERVEDN + M.CLOCKN; i++) EXPECT_TRUE(M.RUN.CLOCKS[i].LOCK) << i;
    EXPECT_FALSE(M.RUN.SWITCHES[FXALARMSWITCH].SWITCHVAL);
    EXPECT_FALSE(M.RUN.SWITCHES[FXDOCKED].SWITCHVAL);
    // The named reserved switches are the play loop's to set.
    EXPECT_TRUE(M.RUN.SWITCHES[SWITCHAUTOPILOT].SWITCHVAL);
    EXPECT_TRUE(M.RUN.SWITCHES[SWITCHBOSSESKILLED].SWITCHVAL);

    for (int32_t n = 0; n < STARTNRLISTN; n++) ASSERT_EQ(M.RUN.STARTNRLIST[n], NONE) << n;
    EXPECT_EQ(M.RUN.INTERRUPTNR, NONE);
    EXPECT_EQ(M.RUN.CONTROLJUMPNR, NONE);

    // The fixture's own script resolves completely.
    const CONTROLTYP& end = M.CONTROLS[FXEND];
    EXPECT_EQ(end.CONDS[0].CONDINDEX, FXSCORE);
    EXPECT_EQ(end.CONDS[1].CONDINDEX, CLOCKWAVEINDEX + FXRAIDNORTH);
    EXPECT_EQ(end.CONDS[2].CONDINDEX, FXRAIDERNR);
    EXPECT_EQ(end.CONDS[2].CONDBYPASS, 1);
    for (int32_t b = 0; b < M.CONTROLN; b++)
        for (int32_t j = 0; j < M.CONTROLS[b].ACTN; j++)
            EXPECT_TRUE(action_runs(M.CONTROLS[b].ACTS[j])) << b << "/" << j;
}

// The parts of the record that differ, for a readable failure.
std::vector<std::string> differences(const MISSIONTYP& A, const MISSIONTYP& B) {
    std::vector<std::string> d;
    auto part = [&d](bool SAME, const std::string& NAME) {
        if (!SAME) d.push_back(NAME);
    };
    for (int32_t i = 0; i < WAVEMAXN; i++) part(A.WAVES[i] == B.WAVES[i], "region " + std::to_string(i));
    for (int32_t i = 0; i < TRIGGERMAXN; i++) part(A.TRIGGERS[i] == B.TRIGGERS[i], "trigger " + std::to_string(i));
    for (int32_t i = 0; i < COURSEMAXN; i++) part(A.COURSES[i] == B.COURSES[i], "course " + std::to_string(i));
    for (int32_t i = 0; i < TEXTSERIESMAXN; i++)
        part(A.TEXTSERIES[i] == B.TEXTSERIES[i], "series " + std::to_string(i));
    for (int32_t i = 0; i < COUNTERMAXN; i++) part(A.COUNTERS[i] == B.COUNTERS[i], "counter " + std::to_string(i));
    for (int32_t i = 0; i < CLOCKTABLEN; i++) part(A.CLOCKS[i] == B.CLOCKS[i], "clock " + std::to_string(i));
    for (int32_t i = 0; i < SWITCHMAXN; i++) part(A.SWITCHES[i] == B.SWITCHES[i], "switch " + std::to_string(i));
    for (int32_t i = 0; i < CONTROLMAXN; i++) part(A.CONTROLS[i] == B.CONTROLS[i], "block " + std::to_string(i));
    for (int32_t i = 0; i < STARTNRLISTN; i++)
        part(A.RUN.STARTNRLIST[i] == B.RUN.STARTNRLIST[i], "start number " + std::to_string(i));
    if (d.empty() && !(A == B)) d.push_back("a field of the mission itself");
    return d;
}

// What play cannot see of a stopped clock (its start time) and of course spawning while it is
// off (the point it would use): a start need not clear those.
void forget_dormant(MISSIONTYP& M) {
    for (int32_t c = 0; c < CLOCKTABLEN; c++)
        if (M.RUN.CLOCKS[c].LOCK) M.CLOCKS[c].CLOCKVAL = 0;
    if (M.RUN.SPAWNCOURSE == NONE) M.RUN.SPAWNPT = M.RUN.SPAWNDX = M.RUN.SPAWNDY = 0;
}

TEST_F(MissionStart, ASecondPlayStartsLikeTheFirst) {
    static MISSIONTYP first;
    INIT_MISSION();
    first = MISSION;
    const uint64_t firstshown = PLAY.SHOWTRIGGERS;
    std::vector<int32_t> firstmarkers;
    for (const HORIZONTYP& h : PLAY.HORIZONTRIGGERS) firstmarkers.push_back(h.CODE);

    play_on(MISSION);
    ASSERT_FALSE(differences(MISSION, first).empty());
    INIT_MISSION();

    forget_dormant(first);
    forget_dormant(MISSION);
    EXPECT_EQ(differences(MISSION, first), std::vector<std::string>{});
    EXPECT_EQ(PLAY.SHOWTRIGGERS, firstshown);
    for (int32_t t = 0; t < TRIGGERMAXN; t++)
        EXPECT_EQ(PLAY.HORIZONTRIGGERS[t].CODE, firstmarkers[static_cast<size_t>(t)]) << t;
}

// Kinds 71 and 72 ask the catalogue: the gallery episode of the system campaign and the
// selected campaign's episode of the running mission.
struct MissionStartCatalogue : MissionStart {
    static std::vector<std::string> episode_file(const std::vector<std::vector<std::string>>& EPISODES) {
        std::vector<std::string> l = {"// version",
                                      "0",
                                      "// number of languages",
                                      "2",
                                      "#de#Kampagne",
                                      "#en#Campaign",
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
                                      std::to_string(EPISODES.size())};
        for (size_t e = 0; e < EPISODES.size(); e++) {
            l.push_back("#de#Episode " + std::to_string(e));
            l.push_back("#en#Episode " + std::to_string(e));
            l.push_back(std::to_string(EPISODES[e].size()));
            for (const std::string& m : EPISODES[e]) l.push_back(m);
        }
        return l;
    }
    void SetUp() override {
        MissionStart::SetUp();
        for (const char* c : {"sys", "fan"})
            std::filesystem::create_directories(std::string("campaign/") + c + "/mission");
        write_file("campaign/sys/episode.txt",
                   crlf(episode_file({{"M0.MIS"}, {"T0.MIS"}, {"G0.MIS", "G1.MIS", "G0.MIS"}})));
        write_file("campaign/fan/episode.txt", crlf(episode_file({{"A.MIS", "B.MIS"}, {"C.MIS", "A.MIS"}})));
        set_list(CAMPAIGNDEFNAMELIST, {"sys", "fan"});
        FIRSTFANCAMPAIGN = 1;
        SYSCAMPAIGN = 0;
        MISSION.FILENAME = "B.MIS";
        MISSION.CONTROLN = 0;
        CONTROLTYP& b = MISSION.CONTROLS[add_block(MISSION, "catalogue", false, false)];
        for (const char* g : {"G0.MIS", "G1.MIS", "T0.MIS", "A.MIS", "g1.mis"}) add_action(b, ACTREVEALGALLERY, g);
        for (const char* n : {"A.MIS", "B.MIS", "C.MIS", "Z.MIS", "G1.MIS"}) add_action(b, ACTNEXTMISSION, n);
    }
    static std::vector<int32_t> indices() {
        std::vector<int32_t> r;
        const CONTROLTYP& b = MISSION.CONTROLS[0];
        for (int32_t j = 0; j < b.ACTN; j++) r.push_back(b.ACTS[j].ACTINDEX);
        return r;
    }
};

TEST_F(MissionStartCatalogue, GalleryAndNextMissionFromAFanCampaign) {
    SET_CAMPAIGN(1);
    ASSERT_FALSE(ISERROR());
    // A list a screen keeps in the shared buffer, with display names behind its count.
    TEXTBUFFN = 0;
    for (const char* l : {"X.MIS", "Y.MIS", "Ex", "Why"}) TEXTBUFF_ADD(l);
    TEXTBUFFN = 2;
    INIT_MISSION();
    ASSERT_FALSE(ISERROR()) << GLOBERRORS;
    // Gallery: the last entry of the name in episode 2 of "sys"; next mission: a position in
    // the episode that lists B.MIS ("C.MIS" is in the other one, "A.MIS" is found first in
    // episode 0).
    EXPECT_EQ(indices(), (std::vector<int32_t>{2, 1, NONE, NONE, NONE, 0, 1, NONE, NONE, NONE}));
    // The fan campaign is selected again, its folders too.
    EXPECT_EQ(CAMPAIGN, 1);
    EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/fan/mission");
    EXPECT_EQ(FILES[FID_EPI].DIRNAME, "campaign/fan");
    EXPECT_EQ(CMPHEAD.EPIN, 2);
    EXPECT_EQ(TEXTBUFFN, 2);
    EXPECT_EQ((std::vector<std::string>(TEXTBUFF, TEXTBUFF + 4)),
              (std::vector<std::string>{"X.MIS", "Y.MIS", "Ex", "Why"}));
}

TEST_F(MissionStartCatalogue, GalleryAndNextMissionInTheSystemCampaign) {
    SET_CAMPAIGN(0);
    ASSERT_FALSE(ISERROR());
    MISSION.FILENAME = "G1.MIS";
    INIT_MISSION();
    ASSERT_FALSE(ISERROR()) << GLOBERRORS;
    EXPECT_EQ(indices(), (std::vector<int32_t>{2, 1, NONE, NONE, NONE, NONE, NONE, NONE, NONE, 1}));
    EXPECT_EQ(CAMPAIGN, 0);
    EXPECT_EQ(FILES[FID_MIS].DIRNAME, "campaign/sys/mission");
}

TEST_F(MissionStartCatalogue, WithoutASystemCampaignTheGalleryStaysUnresolved) {
    SET_CAMPAIGN(1);
    SYSCAMPAIGN = NONE;
    INIT_MISSION();
    ASSERT_FALSE(ISERROR()) << GLOBERRORS;
    EXPECT_EQ(indices(), (std::vector<int32_t>{NONE, NONE, NONE, NONE, NONE, 0, 1, NONE, NONE, NONE}));
    EXPECT_EQ(CAMPAIGN, 1);
}

}  // namespace
