// The mission consistency check.
#include "editor/linkcheck.h"

#include <string>

#include "editor/elementnames.h"
#include "framework/dialogx.h"
#include "framework/kornum.h"
#include "game/play/namelookup.h"
#include "model/kormission.h"

namespace {

// The text box ends a display line at "^", so a finding cut to the line keeps it.
constexpr size_t FINDINGMAXLEN = 255;
// This line is stored without passing the length cut in add_finding, so it must carry its own
// closing "^".
const char* const FURTHERFINDINGS = " > further findings not shown^";

std::string quoted(const std::string& S) { return "\"" + S + "\""; }

// Every section reports through here, and lines already in TEXTBUFF count against the limit. The
// notice takes the last free slot in place of the finding that arrives there, even if that finding
// would have been the final one.
void add_finding(const std::string& S) {
    // Once the notice fills the last slot, TEXTBUFFN equals TEXTBUFFSIZE and later findings end
    // here, so the notice is written once and nothing lands past the end.
    if (TEXTBUFFN >= TEXTBUFFSIZE) return;
    if (TEXTBUFFN == TEXTBUFFSIZE - 1) {
        TEXTBUFF[TEXTBUFFN++] = FURTHERFINDINGS;
        return;
    }
    // A finding of 255 characters is stored whole; one of 256 loses its last two and gets "^",
    // which makes 255 again.
    TEXTBUFF[TEXTBUFFN++] = S.size() > FINDINGMAXLEN ? S.substr(0, FINDINGMAXLEN - 1) + "^" : S;
}

// ---- references, kind by kind ----

bool is_object_action(int32_t K) { return K >= ACTTYPUSFIRSTOBJINDEX && K <= ACTTYPUSLASTOBJINDEX; }
// Two single kinds plus one inclusive range, so a course kind added outside that range has to be
// named here as well.
bool is_course_action(int32_t K) {
    return K == ACTBYPASSCOURSE || K == ACTSTRAIGHTCOURSE || (K >= ACTASSIGNCOURSE && K <= ACTASSIGNCOURSERND);
}

// Scans the actions of every control block in MISSION and stops at the first whose kind passes
// KIND_FITS and whose name equals N exactly, case included.
template <typename TEST>
bool any_action(TEST KIND_FITS, const std::string& N) {
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
        for (int32_t j = 0; j < count_within(MISSION.CONTROLS[b].ACTN, ACTMAXN); j++) {
            const ACTTYP& a = MISSION.CONTROLS[b].ACTS[j];
            if (KIND_FITS(static_cast<int32_t>(a.ACTTYPUS)) && a.ACTNAME == N) return true;
        }
    return false;
}
// Both ends are included, so giving the same kind twice tests for that one kind, as
// interrupt_target does.
bool action_in(int32_t FROM, int32_t TO, const std::string& N) {
    return any_action([FROM, TO](int32_t k) { return k >= FROM && k <= TO; }, N);
}

// Whether anything refers to NAME as an element of KIND: the rename check's reading, so the
// list of unused elements and a rename never disagree about a reference.
bool referenced(int32_t KIND, const std::string& NAME) {
    return CHECK_ELEMENTNAME(KIND, NAME, "", false) != ELEMENTNAME_OK;
}

// ---- the sections ----

void unused_elements() {
    const MISSIONTYP& M = MISSION;
    for (int32_t i = 0; i < count_within(M.COURSEN, COURSEMAXN); i++)
        if (!referenced(ELEMENTCOURSE, M.COURSES[i].COURSENAME))
            add_finding(" > course " + quoted(M.COURSES[i].COURSENAME) + " not used^");
    // An unnamed player or region object is passed over, since there is no name to look for.
    if (!M.PLAYER.SHIPNAME.empty() && !referenced(ELEMENTOBJECT, M.PLAYER.SHIPNAME))
        add_finding(" > playername " + quoted(M.PLAYER.SHIPNAME) + " not used^");
    for (int32_t k = 0; k < count_within(M.WAVEN, WAVEMAXN); k++)
        for (int32_t l = 0; l < count_within(M.WAVES[k].OBJN, WOBJMAXN); l++) {
            const std::string& n = M.WAVES[k].OBJS[l].SHIPNAME;
            if (!n.empty() && !referenced(ELEMENTOBJECT, n))
                add_finding(" > region " + quoted(M.WAVES[k].WAVENAME) + " / objectname " + quoted(n) + "  not used^");
        }
    // The first series is the mission's opening one: nothing needs to name it.
    for (int32_t i = 1; i < count_within(M.TEXTSERIESN, TEXTSERIESMAXN); i++)
        if (!referenced(ELEMENTTEXTSERIES, M.TEXTSERIES[i].TEXTSERIESNAME))
            add_finding(" > textserie " + quoted(M.TEXTSERIES[i].TEXTSERIESNAME) + " not used^");
    for (int32_t i = 0; i < count_within(M.TRIGGERN, TRIGGERMAXN); i++)
        if (!referenced(ELEMENTTRIGGER, M.TRIGGERS[i].TRIGGERNAME))
            add_finding(" > trigger " + quoted(M.TRIGGERS[i].TRIGGERNAME) + " not used^");
    // The reserved switches, clocks and counters belong to the game.
    for (int32_t i = SWITCHRESERVEDN; i < switches_end(); i++)
        if (!referenced(ELEMENTSWITCH, M.SWITCHES[i].SWITCHNAME))
            add_finding(" > switch " + quoted(M.SWITCHES[i].SWITCHNAME) + " not used^");
    // Like the switches above and the counters below, the clocks start after their reserved
    // entries and run to the end given by clocks_end().
    for (int32_t i = CLOCKRESERVEDN; i < clocks_end(); i++)
        if (!referenced(ELEMENTCLOCK, M.CLOCKS[i].CLOCKNAME))
            add_finding(" > clock " + quoted(M.CLOCKS[i].CLOCKNAME) + " not used^");
    for (int32_t i = COUNTERRESERVEDN; i < counters_end(); i++)
        if (!referenced(ELEMENTCOUNTER, M.COUNTERS[i].COUNTERNAME))
            add_finding(" > counter " + quoted(M.COUNTERS[i].COUNTERNAME) + " not used^");
    for (int32_t i = 0; i < count_within(M.AVATARNAMEN, AVATARNAMEMAXN); i++)
        if (!referenced(ELEMENTAVATAR, M.AVATARNAMES[i]))
            add_finding(" > avatarname " + quoted(M.AVATARNAMES[i]) + " not used^");
}

bool course_exists(const std::string& N) {
    for (int32_t i = 0; i < count_within(MISSION.COURSEN, COURSEMAXN); i++)
        if (MISSION.COURSES[i].COURSENAME == N) return true;
    return false;
}

// SUBJECT is the finished front part of the line. The two tests are independent, so one object can
// yield two findings.
void object_links(const std::string& SUBJECT, const WOBJTYP& O) {
    // An empty course name means no course was chosen and is no finding.
    if (!O.COURSENAME.empty() && !course_exists(O.COURSENAME))
        add_finding(SUBJECT + " / course " + quoted(O.COURSENAME) + " not found^");
    // Without the test for an empty commander, every object that has neither commander nor escort
    // would be reported, because two empty names compare equal.
    if (!O.COMMANDNAME.empty() && O.COMMANDNAME == O.ESCORTNAME) add_finding(SUBJECT + " / commander = escort^");
}

void object_sections() {
    // The player's commander and escort are only read with a course to follow.
    if (!MISSION.PLAYER.COURSENAME.empty()) object_links(" > player", MISSION.PLAYER);
    // Region objects are checked with or without a course, so equal commander and escort names are
    // reported here even where the player's would be passed over.
    for (int32_t k = 0; k < count_within(MISSION.WAVEN, WAVEMAXN); k++)
        for (int32_t l = 0; l < count_within(MISSION.WAVES[k].OBJN, WOBJMAXN); l++)
            object_links(" > region " + quoted(MISSION.WAVES[k].WAVENAME) + " / object " +
                             quoted(MISSION.WAVES[k].OBJS[l].SHIPNAME),
                         MISSION.WAVES[k].OBJS[l]);
}

// The point actions that go on at another point of the same course (ACTIONPT).
constexpr int32_t PTJUMP = 3, PTJUMPALT = 4;
// The point action that goes on to the next point.
constexpr int32_t PTNEXT = 0;

// ACTIONPT counts from 0 but the report counts points from 1. In a course of 3 points, a jump at j
// = 1 is reported as point 2: ACTIONPT 1 is a jump to itself, 3 or -1 has no target, and 0 or 2
// passes.
void course_sections() {
    for (int32_t i = 0; i < count_within(MISSION.COURSEN, COURSEMAXN); i++) {
        const COURSETYP& c = MISSION.COURSES[i];
        const int32_t ptn = count_within(c.PTN, COURSEPTSMAXN);
        for (int32_t j = 0; j < ptn; j++) {
            const COURSEPTTYP& p = c.PTS[j];
            if (p.ACTION != PTJUMP && p.ACTION != PTJUMPALT) continue;
            const std::string subject = " > course " + quoted(c.COURSENAME) + " / point " + std::to_string(j + 1);
            if (p.ACTIONPT == j)
                add_finding(subject + " / jumping to myself^");
            else if (p.ACTIONPT >= c.PTN || p.ACTIONPT < 0)
                add_finding(subject + " / target not found^");
        }
        // Only the last point can run out of successors. The ptn > 0 test keeps an empty course
        // from reading PTS[-1], and ptn is already the last point's number counted from 1.
        if (ptn > 0 && c.PTS[ptn - 1].ACTION == PTNEXT)
            add_finding(" > course " + quoted(c.COURSENAME) + " / point " + std::to_string(ptn) +
                        " / continuing without further points^");
    }
}

// Covers every series, the opening one included. Text numbers start again at 1 in each series.
void message_sections() {
    for (int32_t s = 0; s < count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN); s++) {
        const TEXTSERIESTYP& series = MISSION.TEXTSERIES[s];
        for (int32_t m = 0; m < count_within(series.TEXTN, TEXTMAXN); m++)
            if (series.TEXTS[m].OBJNAME.empty())
                add_finding(" > message " + quoted(series.TEXTSERIESNAME) + " / text " + std::to_string(m + 1) +
                            " /  no name assigned^");
    }
}

// Only words the problem and looks nothing up: a condition that resolved gets a text too, so the
// caller must test CONDINDEX as well.
std::string condition_problem(const CONDTYP& C) {
    const std::string& n = C.CONDNAME;
    switch (C.CONDTYPUS) {
        case CONDCOUNTER:
            // The prefixes are tried before the plain counter text, because a prefixed name stands
            // for an object's own counter and the report should name that object without the
            // prefix.
            if (begins_with(n, SWAYPOINT))
                return "object-waypoint-counter / object " + quoted(after_prefix(n, SWAYPOINT)) + " not found^";
            if (begins_with(n, SAGGRESSORS))
                return "object-aggressors-counter / object " + quoted(after_prefix(n, SAGGRESSORS)) + " not found^";
            return "counter " + quoted(n) + " not found^";
        case CONDCLOCK:
            if (begins_with(n, SREGION))
                return "region-clock / region " + quoted(after_prefix(n, SREGION)) + " not found^";
            return "clock " + quoted(n) + " not found^";
        case CONDSWITCH:
            if (begins_with(n, SOBJECT))
                return "object-switch / object " + quoted(after_prefix(n, SOBJECT)) + " not found^";
            if (begins_with(n, SCAMPAIGN))
                return "campaign-lock-switch / campaign " + quoted(after_prefix(n, SCAMPAIGN)) + " not found^";
            if (begins_with(n, STRIGGER)) return "trigger " + quoted(after_prefix(n, STRIGGER)) + " not found^";
            return "switch " + quoted(n) + " not found^";
        // The empty text keeps block_sections silent for other condition types, even when their
        // index is NONE.
        default: return std::string();
    }
}

// The problem text of an action whose name did not resolve; empty for the kinds that name
// nothing.
std::string action_problem(const ACTTYP& A, catalogue_answers& C) {
    const int32_t k = A.ACTTYPUS;
    const std::string n = quoted(A.ACTNAME);
    // The tests lean on the numeric order of the action kinds. This one and the next have no lower
    // bound, so they must stay first and in this order; a kind inserted into a range takes over
    // that range's text.
    if (k <= ACTENABLEMINIONOVERWRITE) return "region " + n + " not found^";
    if (k <= ACTSHOWMESSAGE) return "message " + n + " not found^";
    if (k == ACTPLAYSOUND) return "sound " + n + " not found^";
    if (k == ACTMARKTARGETTYPE) return "target type " + n + " not found^";
    if (is_course_action(k)) return "course " + n + " not found^";
    if (k >= ACTLOCKCONTROLBLOCK && k <= ACTCALLINTERRUPT) return "controlblock " + n + " not found^";
    if (k >= ACTLOCKTRIGGER && k <= ACTHIDETRIGGER) return "trigger " + n + " not found^";
    if (k >= ACTSETCOUNTER && k <= ACTCOUNTERTOPOINTS) return "counter " + n + " not found^";
    if (k >= ACTSTARTCLOCK && k <= ACTSHOWCLOCK) return "clock " + n + " not found^";
    if (k == ACTSWITCHON || k == ACTSWITCHOFF) return "switch " + n + " not found^";
    if (is_object_action(k)) return "object " + n + " not found^";
    if (k == ACTUNLOCKCAMPAIGN) return "campaign " + n + " not found^";
    if (k == ACTREVEALGALLERY) return "mission " + n + " not part of gallery episode^";
    if (k == ACTNEXTMISSION) {
        // With no current episode the target cannot be judged, so the finding names the mission
        // being edited instead of the target.
        if (current_episode(C) == NONE)
            return "current mission " + quoted(MISSION.FILENAME) + " not part of any episode^";
        return "mission " + n + " not part of current episode^";
    }
    return std::string();  // "play music" and the kinds that name nothing
}

// Whether an "interrupt controlblocks" action names block N: locked while its interrupt is
// pending, that block never fires, and no other block runs again in the mission.
bool interrupt_target(const std::string& N) { return action_in(ACTCALLINTERRUPT, ACTCALLINTERRUPT, N); }

void block_sections() {
    // One object serves the whole pass and is handed by reference to action_index and
    // action_problem.
    catalogue_answers catalogue;
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++) {
        const CONTROLTYP& block = MISSION.CONTROLS[b];
        const std::string subject = " > controlblock " + quoted(block.CONTROLNAME);
        for (int32_t j = 0; j < count_within(block.CONDN, CONDMAXN); j++) {
            // The mission start's own reading, on a copy: the check leaves every field as it was.
            CONDTYP c = block.CONDS[j];
            // Must run before CONDINDEX is tested below, since the test relies on the index this
            // call leaves in the copy.
            resolve_condition(c);
            const std::string problem = condition_problem(c);
            if (c.CONDINDEX == NONE && !problem.empty())
                add_finding(subject + " / condition " + std::to_string(j + 1) + " / " + problem);
        }
        for (int32_t j = 0; j < count_within(block.ACTN, ACTMAXN); j++) {
            const ACTTYP& a = block.ACTS[j];
            const std::string step = subject + " / action " + std::to_string(j + 1) + " / ";
            // An action with a known kind but a bad value goes on to the name checks, so it can
            // produce several findings.
            if (a.ACTTYPUS >= ACTTYPUSN || !value_in_range(a)) {
                add_finding(step + action_fault(a) + "^");
                // An unknown kind ends here, as the checks below choose by kind.
                if (a.ACTTYPUS >= ACTTYPUSN) continue;
            }
            // The interrupt may be called from any block of the mission. Which action would run
            // first is not worked out, so the pair alone is enough for a finding.
            if (a.ACTTYPUS == ACTLOCKCONTROLBLOCK && interrupt_target(a.ACTNAME))
                add_finding(step + "controlblock " + quoted(a.ACTNAME) +
                            " is an interrupt target: locked before it fires, it stops the script^");
            // NONE also comes back for kinds that name nothing; the empty text from action_problem
            // keeps those out of the report.
            if (action_index(a, catalogue) != NONE) continue;
            const std::string problem = action_problem(a, catalogue);
            if (!problem.empty()) add_finding(step + problem);
        }
    }
}

}  // namespace

// The call order is the report's order. It also decides what is lost when TEXTBUFF fills: a long
// list of unused elements can crowd out the broken links that follow.
void CHECK_LINKS(bool UNUSED) {
    if (UNUSED) unused_elements();
    object_sections();
    course_sections();
    message_sections();
    block_sections();
}
