// The mission's name lookups, shared by the mission start and the editor's consistency check so
// that a name the check passes always resolves in play.
#include "game/play/namelookup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace {

// An index of a table plus the number of an element that may be missing: a missing element
// leaves -1 instead of binding to the entry just below the table's part.
int32_t offset_or_none(int32_t BASE, int32_t NR) { return NR == NONE ? NONE : BASE + NR; }

}  // namespace

// Searching backwards from position 0 can match only at the very start, so a prefix further inside
// the name does not count. The comparison is case-sensitive, and an empty PREFIX matches every
// name.
bool begins_with(const std::string& S, const char* PREFIX) { return S.rfind(PREFIX, 0) == 0; }

// An implied name without its prefix word and the one character that follows it: the blank
// of "waypoint raider" whether or not it is one.
std::string after_prefix(const std::string& S, const char* PREFIX) {
    // For "waypoint raider" and a prefix of "waypoint", width is 8 + 1 = 9 and the rest is
    // "raider".
    const size_t width = std::strlen(PREFIX) + 1;
    // A name that ends with the prefix or with the one character after it gives an empty string,
    // which the lookups turn into NONE. The size test also keeps substr from throwing on a start
    // beyond the end.
    return S.size() > width ? S.substr(width) : std::string();
}

// The player's ship under its start number first, then the last region object of that name.
int32_t object_by_name(const std::string& N) {
    if (N.empty()) return NONE;
    // This return comes before the region search, so a region object that shares the player's ship
    // name cannot be reached by name.
    if (!MISSION.PLAYER.SHIPNAME.empty() && MISSION.PLAYER.SHIPNAME == N) return STARTNRPLAYER;
    int32_t found = NONE;
    for (int32_t k = 0; k < count_within(MISSION.WAVEN, WAVEMAXN); k++) {
        // Each region owns a block of WOBJMAXN object numbers, filled or not: slot 3 of region 2
        // is 2 * WOBJMAXN + 3. The search runs on after a match, so a later one replaces it.
        const WAVETYP& w = MISSION.WAVES[k];
        for (int32_t l = 0; l < count_within(w.OBJN, WOBJMAXN); l++)
            if (w.OBJS[l].SHIPNAME == N) found = k * WOBJMAXN + l;
    }
    return found;
}

// The result is a plain index into MISSION.WAVES; resolve_condition adds CLOCKWAVEINDEX itself
// where it needs the region's clock.
int32_t region_by_name(const std::string& N) {
    return last_named(0, count_within(MISSION.WAVEN, WAVEMAXN), N, [](int32_t i) { return MISSION.WAVES[i].WAVENAME; });
}
int32_t trigger_by_name(const std::string& N) {
    return last_named(0, count_within(MISSION.TRIGGERN, TRIGGERMAXN), N,
                      [](int32_t i) { return MISSION.TRIGGERS[i].TRIGGERNAME; });
}

// Ends of the counter, clock and switch tables in use: reserved entries, then user entries.
int32_t counters_end() { return COUNTERRESERVEDN + count_within(MISSION.COUNTERN, COUNTERUSERMAXN); }
int32_t clocks_end() { return CLOCKRESERVEDN + count_within(MISSION.CLOCKN, CLOCKUSERMAXN); }
int32_t switches_end() { return SWITCHRESERVEDN + count_within(MISSION.SWITCHN, SWITCHUSERMAXN); }

// The index counts from the start of the whole table, not from FROM: with FROM at COUNTERRESERVEDN
// the first user counter comes back as COUNTERRESERVEDN, not 0.
int32_t counter_by_name(int32_t FROM, const std::string& N) {
    return last_named(FROM, counters_end(), N, [](int32_t i) { return MISSION.COUNTERS[i].COUNTERNAME; });
}
int32_t clock_by_name(int32_t FROM, const std::string& N) {
    return last_named(FROM, clocks_end(), N, [](int32_t i) { return MISSION.CLOCKS[i].CLOCKNAME; });
}
int32_t switch_by_name(int32_t FROM, const std::string& N) {
    return last_named(FROM, switches_end(), N, [](int32_t i) { return MISSION.SWITCHES[i].SWITCHNAME; });
}

// CONDBYPASS says how CONDINDEX is to be read: 0 for the kind's own table, 1 or 2 for an object or
// a campaign. Both are reset first, so a condition can be resolved again and an unlisted kind ends
// as NONE. Prefixes are tested before the tables, so a user entry whose own name starts with such
// a prefix is not found here.
void resolve_condition(CONDTYP& C) {
    C.CONDINDEX = NONE;
    C.CONDBYPASS = 0;
    const std::string& n = C.CONDNAME;
    switch (C.CONDTYPUS) {
        case CONDCOUNTER:
            if (begins_with(n, SWAYPOINT)) {
                // Set before the lookup and kept when the object is missing, so CONDBYPASS alone
                // does not prove that CONDINDEX is usable.
                C.CONDBYPASS = 1;
                C.CONDINDEX = object_by_name(after_prefix(n, SWAYPOINT));
            } else if (begins_with(n, SAGGRESSORS)) {
                C.CONDBYPASS = 2;
                C.CONDINDEX = object_by_name(after_prefix(n, SAGGRESSORS));
            } else {
                C.CONDINDEX = counter_by_name(0, n);
            }
            break;
        case CONDCLOCK:
            // A region's clock is reached through an offset, so CONDBYPASS stays 0: region 3 gives
            // CLOCKWAVEINDEX + 3, and an unknown region stays NONE.
            if (begins_with(n, SREGION))
                C.CONDINDEX = offset_or_none(CLOCKWAVEINDEX, region_by_name(after_prefix(n, SREGION)));
            else
                C.CONDINDEX = clock_by_name(0, n);
            break;
        case CONDSWITCH:
            if (begins_with(n, SOBJECT)) {
                C.CONDBYPASS = 1;
                C.CONDINDEX = object_by_name(after_prefix(n, SOBJECT));
            } else if (begins_with(n, SCAMPAIGN)) {
                // Only campaigns below FIRSTFANCAMPAIGN can be named here; the minimum keeps the
                // search inside a list that is shorter than that.
                C.CONDBYPASS = 2;
                C.CONDINDEX =
                    last_named(0, std::min(FIRSTFANCAMPAIGN, CAMPAIGNDEFNAMELIST.N), after_prefix(n, SCAMPAIGN),
                               [](int32_t i) { return CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(i)]; });
            } else if (begins_with(n, STRIGGER)) {
                C.CONDINDEX = offset_or_none(SWITCHTRIGGERINDEX, trigger_by_name(after_prefix(n, STRIGGER)));
            } else {
                C.CONDINDEX = switch_by_name(0, n);
            }
            break;
        default: break;
    }
}

// The returned reference points into C and lives no longer than C does. The read flag is set
// before anything can fail, so after a failure the list stays empty and is not tried again with
// the same C.
const std::vector<std::string>& gallery_missions(catalogue_answers& C) {
    if (C.GALLERYREAD) return C.GALLERY;
    C.GALLERYREAD = true;
    if (SYSCAMPAIGN < 0 || SYSCAMPAIGN >= CAMPAIGNDEFNAMELIST.N) return C.GALLERY;
    const int32_t before = borrow_campaign(SYSCAMPAIGN);
    if (ISERROR()) return C.GALLERY;
    // The shared list may hold a screen's or the editor's entries (some beyond TEXTBUFFN): the
    // query borrows it and gives it back as it was.
    std::vector<std::string> borrowed(std::begin(TEXTBUFF), std::end(TEXTBUFF));
    // The count is kept apart because the copy above takes the whole array, whatever TEXTBUFFN
    // says.
    const int32_t borrowedn = TEXTBUFFN;
    TEXTBUFFN = 0;
    GET_EPIMISSIONS(GALLERYEPISODE);
    // The names must be copied out before the next lines put the borrowed entries back over them.
    C.GALLERY.assign(TEXTBUFF, TEXTBUFF + TEXTBUFFN);
    std::copy(borrowed.begin(), borrowed.end(), std::begin(TEXTBUFF));
    TEXTBUFFN = borrowedn;
    give_back_campaign(before, SYSCAMPAIGN);
    return C.GALLERY;
}

// The answer, NONE included, is kept in C, so C must not outlive a change of CAMPAIGN or
// MISSION.FILENAME. Without a selected campaign EPISODE keeps its initial NONE.
int32_t current_episode(catalogue_answers& C) {
    if (C.EPISODEREAD) return C.EPISODE;
    C.EPISODEREAD = true;
    int32_t pos = NONE;
    if (CAMPAIGN >= 0) GET_EPIMISPOS(MISSION.FILENAME, false, C.EPISODE, pos);
    return C.EPISODE;
}

int32_t next_mission_position(const std::string& N, catalogue_answers& C) {
    if (CAMPAIGN < 0 || N.empty()) return NONE;
    int32_t e = NONE, p = NONE;
    GET_EPIMISPOS(N, false, e, p);
    // Without this test a file listed nowhere would count as lying in the same episode as a
    // current mission that is listed nowhere, since NONE equals NONE.
    if (e == NONE) return NONE;
    return e == current_episode(C) ? p : NONE;
}

// The kind's number picks the table, and the tests depend on their order and on the numbering of
// the kinds: the first two have upper bounds only, so each takes whatever the earlier ones left. A
// kind inserted into one of the ranges is looked up in that range's table.
int32_t action_index(const ACTTYP& A, catalogue_answers& C) {
    const std::string& n = A.ACTNAME;
    const int32_t k = A.ACTTYPUS;
    if (k <= ACTENABLEMINIONOVERWRITE) return region_by_name(n);
    if (k <= ACTSHOWMESSAGE)
        return last_named(0, count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN), n,
                          [](int32_t i) { return MISSION.TEXTSERIES[i].TEXTSERIESNAME; });
    if (k == ACTPLAYSOUND) return SEARCH_STRINGLIST(SAMPLEFILES, n);
    if (k == ACTMARKTARGETTYPE) return SEARCH_STRINGLIST(TRTYPDEFNAMELIST, n);
    if (k == ACTBYPASSCOURSE || k == ACTSTRAIGHTCOURSE || (k >= ACTASSIGNCOURSE && k <= ACTASSIGNCOURSERND))
        return last_named(0, count_within(MISSION.COURSEN, COURSEMAXN), n,
                          [](int32_t i) { return MISSION.COURSES[i].COURSENAME; });
    if (k >= ACTLOCKCONTROLBLOCK && k <= ACTCALLINTERRUPT)
        return last_named(0, count_within(MISSION.CONTROLN, CONTROLMAXN), n,
                          [](int32_t i) { return MISSION.CONTROLS[i].CONTROLNAME; });
    if (k >= ACTLOCKTRIGGER && k <= ACTHIDETRIGGER) return trigger_by_name(n);
    // Actions reach user entries only: the reserved ones belong to the game.
    if (k >= ACTSETCOUNTER && k <= ACTCOUNTERTOPOINTS) return counter_by_name(COUNTERRESERVEDN, n);
    if (k >= ACTSTARTCLOCK && k <= ACTSHOWCLOCK) return clock_by_name(CLOCKRESERVEDN, n);
    if (k == ACTSWITCHON || k == ACTSWITCHOFF) return switch_by_name(SWITCHRESERVEDN, n);
    if (k >= ACTTYPUSFIRSTOBJINDEX && k <= ACTTYPUSLASTOBJINDEX) return object_by_name(n);
    // Unlike the campaign condition, this search is not cut off at FIRSTFANCAMPAIGN.
    if (k == ACTUNLOCKCAMPAIGN) return SEARCH_STRINGLIST(CAMPAIGNDEFNAMELIST, n);
    if (k == ACTREVEALGALLERY) {
        // An empty name would find nothing anyway; leaving here spares borrowing the system
        // campaign for it.
        if (n.empty()) return NONE;
        const std::vector<std::string>& g = gallery_missions(C);
        return last_named(0, static_cast<int32_t>(g.size()), n, [&g](int32_t i) { return g[static_cast<size_t>(i)]; });
    }
    if (k == ACTNEXTMISSION) return next_mission_position(n, C);
    return NONE;  // "play music" and the kinds that name nothing
}

// The kind indexes ACTTYPUSRANGE unchecked, so the caller must first rule out kinds from ACTTYPUSN
// up.
bool value_in_range(const ACTTYP& A) {
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[A.ACTTYPUS];
    // A range of 0..0 is the mark for "no value", so the table cannot express a kind that accepts
    // nothing but 0.
    if (r.MIN == 0 && r.MAX == 0) return true;  // the kind takes no value
    return A.ACTVAL >= r.MIN && A.ACTVAL <= r.MAX;
}

std::string action_fault(const ACTTYP& A) {
    if (A.ACTTYPUS >= ACTTYPUSN) return "has the unknown kind " + std::to_string(A.ACTTYPUS);
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[A.ACTTYPUS];
    const std::string value = A.ACTVAL == NOLINK ? "no value" : "the value " + std::to_string(A.ACTVAL);
    return "\"" + std::string(ACTTYPUSNAME[A.ACTTYPUS]) + "\" has " + value + ", not " + std::to_string(r.MIN) + ".." +
           std::to_string(r.MAX);
}

void resolve_action(const CONTROLTYP& B, int32_t J, ACTTYP& A, catalogue_answers& C) {
    A.ACTINDEX = NONE;
    // The order matters: the short circuit keeps an unknown kind from indexing the range table in
    // value_in_range.
    A.ACTINVALID = A.ACTTYPUS >= ACTTYPUSN || !value_in_range(A);
    if (A.ACTINVALID) {
        DOWARNING("mission " + FILES[FID_MIS].DIRNAME + "/" + MISSION.FILENAME + ": controlblock \"" + B.CONTROLNAME +
                  "\" action " + std::to_string(J + 1) + " " + action_fault(A) + "; it is skipped");
        // An action with a known kind but a bad value goes on to the lookup, so it carries its
        // index although it is marked invalid.
        if (A.ACTTYPUS >= ACTTYPUSN) return;
    }
    A.ACTINDEX = action_index(A, C);
}
