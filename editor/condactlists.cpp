// The choices of the condition and action dialogs, built from the loaded mission.
#include "editor/condactlists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/myerror.h"
#include "framework/sound.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/play/namelookup.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace {
// Turns the loaded mission into the lines a condition or action dialog can offer, and fits the
// entry being edited to them. The builders write into the shared TEXTBUFF through list_builder,
// which stops at the list's end, and return the count the select functions need. A caller
// therefore builds first and selects second, since selecting compares the entry's name with the
// lines just written and may replace it. The element list has a second column, held here under the
// same indexes. The other functions give start values, check typed numbers and format an entry as
// one line.
std::string ACTELEMENTTEXTS[ACTKINDBUFF];
}  // namespace

std::string* action_element_texts() { return ACTELEMENTTEXTS; }

namespace {

// Lines appended to TEXTBUFF from FROM on, never reaching END: the list is cut there with one
// warning instead of running into the next list or the buffer's fatal end.
struct list_builder {
    int32_t FROM = 0, END = TEXTBUFFSIZE;
    const char* WHAT = "";
    int32_t N = 0;
    bool CUT = false;

    void add(const std::string& S, const std::string& TEXT = "") {
        // With FROM 0 and END 950 the last line lands at index 949. The next call finds 950 >=
        // 950, warns once through CUT and leaves N alone, so N stays the number of lines written.
        if (FROM + N >= END) {
            if (!CUT) DOWARNING(std::string("the list of ") + WHAT + " holds only its first " + std::to_string(N));
            CUT = true;
            return;
        }
        TEXTBUFF[FROM + N] = S.substr(0, SHORTSTRINGLEN);
        if (FROM == ACTELEMENTBUFF) ACTELEMENTTEXTS[N] = TEXT;
        N++;
    }
    // PREFIX + NAME for every non-empty NAME.
    void add_named(const std::string& PREFIX, const std::string& NAME) {
        // The test is on NAME alone, since PREFIX + NAME would be non-empty for an unnamed entry
        // too.
        if (!NAME.empty()) add(PREFIX + NAME);
    }
};

// The player's name, when named, then every named region object, in regions' order.
void add_objects(list_builder& B, const std::string& PREFIX) {
    B.add_named(PREFIX, MISSION.PLAYER.SHIPNAME);
    for (int32_t k = 0; k < count_within(MISSION.WAVEN, WAVEMAXN); k++) {
        const WAVETYP& w = MISSION.WAVES[k];
        for (int32_t l = 0; l < count_within(w.OBJN, WOBJMAXN); l++) B.add_named(PREFIX, w.OBJS[l].SHIPNAME);
    }
}
void add_regions(list_builder& B, const std::string& PREFIX) {
    for (int32_t k = 0; k < count_within(MISSION.WAVEN, WAVEMAXN); k++) B.add_named(PREFIX, MISSION.WAVES[k].WAVENAME);
}
void add_triggers(list_builder& B, const std::string& PREFIX) {
    for (int32_t k = 0; k < count_within(MISSION.TRIGGERN, TRIGGERMAXN); k++)
        B.add_named(PREFIX, MISSION.TRIGGERS[k].TRIGGERNAME);
}
// The system campaigns' folder names (with their display names as second column).
void add_system_campaigns(list_builder& B, const std::string& PREFIX, bool TEXTS) {
    const int32_t n = std::min(FIRSTFANCAMPAIGN, CAMPAIGNDEFNAMELIST.N);
    for (int32_t i = 0; i < n; i++) {
        const size_t k = static_cast<size_t>(i);
        // The list of display names can be shorter than that of the folders; a campaign beyond its
        // end gets an empty second column.
        const std::string text = TEXTS && i < CAMPAIGNNAMELIST.N ? CAMPAIGNNAMELIST.LIST[k] : std::string();
        B.add(PREFIX + CAMPAIGNDEFNAMELIST.LIST[k], text);
    }
}
void add_user_counters(list_builder& B) {
    // Starts behind the reserved counters: a condition lists those separately, and an action is
    // offered none of them.
    for (int32_t i = COUNTERRESERVEDN; i < counters_end(); i++) B.add_named("", MISSION.COUNTERS[i].COUNTERNAME);
}
void add_user_clocks(list_builder& B) {
    for (int32_t i = CLOCKRESERVEDN; i < clocks_end(); i++) B.add_named("", MISSION.CLOCKS[i].CLOCKNAME);
}
void add_user_switches(list_builder& B) {
    for (int32_t i = SWITCHRESERVEDN; i < switches_end(); i++) B.add_named("", MISSION.SWITCHES[i].SWITCHNAME);
}

// The mission files of episode EPISODE of campaign NR (the selected one for -1), their names
// as second column; the selection is the same afterwards.
void add_episode_missions(list_builder& B, int32_t NR, int32_t EPISODE) {
    if (EPISODE < 0) return;
    // Remembers the selection to return to. With NR -1 nothing is borrowed, so nothing is given
    // back below either.
    const int32_t before = NR >= 0 ? borrow_campaign(NR) : CAMPAIGN;
    if (!ISERROR()) {
        // The catalogue appends to the shared list: the files at 0 .., their names after them.
        TEXTBUFFN = 0;
        GET_EPIMISSIONS(EPISODE);
        const int32_t n = std::min(TEXTBUFFN, B.END / 2);
        TEXTBUFFN = n;
        if (!ISERROR()) GET_MISSIONNAMES();
        // Copied out before the first add, because add writes into the same TEXTBUFF these lines
        // are read from.
        std::vector<std::string> files(TEXTBUFF, TEXTBUFF + n), names(TEXTBUFF + n, TEXTBUFF + 2 * n);
        TEXTBUFFN = 0;
        for (int32_t i = 0; i < n && !ISERROR(); i++)
            B.add(files[static_cast<size_t>(i)], names[static_cast<size_t>(i)]);
    }
    if (NR >= 0) give_back_campaign(before, NR);
}

}  // namespace

int32_t build_condition_names(int32_t CONDTYPUS) {
    list_builder b{.FROM = CONDNAMEBUFF, .END = TEXTBUFFSIZE, .WHAT = "condition names"};
    const std::string sp = " ";
    switch (CONDTYPUS) {
        case CONDCOUNTER:
            for (int32_t i = 0; i < COUNTERRESERVEDN; i++) b.add(MISSION.COUNTERS[i].COUNTERNAME);
            add_objects(b, SWAYPOINT + sp);
            add_objects(b, SAGGRESSORS + sp);
            add_user_counters(b);
            break;
        case CONDCLOCK:
            for (int32_t i = 0; i < CLOCKWAVEINDEX; i++) b.add(MISSION.CLOCKS[i].CLOCKNAME);
            add_regions(b, SREGION + sp);
            add_user_clocks(b);
            break;
        case CONDSWITCH:
            for (int32_t i = 0; i < SWITCHTRIGGERINDEX; i++) b.add(MISSION.SWITCHES[i].SWITCHNAME);
            add_triggers(b, STRIGGER + sp);
            add_system_campaigns(b, SCAMPAIGN + sp, false);
            add_objects(b, SOBJECT + sp);
            add_user_switches(b);
            break;
        default: break;
    }
    return b.N;
}

int32_t build_action_elements(int32_t ACTTYPUS) {
    list_builder b{.FROM = ACTELEMENTBUFF, .END = ACTKINDBUFF, .WHAT = "action elements"};
    // add sets only the entries beside the lines it writes, so texts of a longer earlier list
    // would remain behind them without this.
    std::fill(std::begin(ACTELEMENTTEXTS), std::end(ACTELEMENTTEXTS), std::string());
    const int32_t k = ACTTYPUS;
    // The first two tests have no lower bound, so their order matters. element_caption repeats the
    // same division: a kind moved to another branch here must move there too. A kind that matches
    // no branch gets an empty list.
    if (k <= ACTENABLEMINIONOVERWRITE) {
        add_regions(b, "");
    } else if (k <= ACTSHOWMESSAGE) {
        // Series 0 is the briefing, which no action shows.
        for (int32_t i = 1; i < count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN); i++)
            b.add_named("", MISSION.TEXTSERIES[i].TEXTSERIESNAME);
    } else if (k == ACTPLAYSOUND) {
        for (const std::string& s : SAMPLEFILES.LIST)
            if (s.find("sn_msg_") != std::string::npos) b.add(s);
    } else if (k == ACTMARKTARGETTYPE) {
        for (int32_t t : TARGTYPINDEX) b.add(TARGTYPNAME[t]);
    } else if (k == ACTBYPASSCOURSE || k == ACTSTRAIGHTCOURSE || (k >= ACTASSIGNCOURSE && k <= ACTASSIGNCOURSERND)) {
        for (int32_t i = 0; i < count_within(MISSION.COURSEN, COURSEMAXN); i++)
            b.add_named("", MISSION.COURSES[i].COURSENAME);
    } else if (k >= ACTLOCKCONTROLBLOCK && k <= ACTCALLINTERRUPT) {
        for (int32_t i = 0; i < count_within(MISSION.CONTROLN, CONTROLMAXN); i++)
            b.add_named("", MISSION.CONTROLS[i].CONTROLNAME);
    } else if (k >= ACTLOCKTRIGGER && k <= ACTHIDETRIGGER) {
        add_triggers(b, "");
    } else if (k >= ACTSETCOUNTER && k <= ACTCOUNTERTOPOINTS) {
        add_user_counters(b);
    } else if (k >= ACTSTARTCLOCK && k <= ACTSHOWCLOCK) {
        add_user_clocks(b);
    } else if (k == ACTSWITCHON || k == ACTSWITCHOFF) {
        add_user_switches(b);
    } else if (k >= ACTTYPUSFIRSTOBJINDEX && k <= ACTTYPUSLASTOBJINDEX) {
        add_objects(b, "");
    } else if (k == ACTUNLOCKCAMPAIGN) {
        add_system_campaigns(b, "", true);
    } else if (k == ACTREVEALGALLERY) {
        if (DEVMODE && SYSCAMPAIGN >= 0 && SYSCAMPAIGN < CAMPAIGNDEFNAMELIST.N)
            add_episode_missions(b, SYSCAMPAIGN, GALLERYEPISODE);
    } else if (k == ACTNEXTMISSION) {
        catalogue_answers c;
        // NONE stands for the campaign already selected, so none is borrowed; a negative episode
        // gives an empty list.
        if (CAMPAIGN >= 0) add_episode_missions(b, NONE, current_episode(c));
    }
    return b.N;
}

int32_t build_action_kinds(int32_t GROUP) {
    int32_t n = 0;
    for (int32_t k = 0; k < ACTTYPUSN; k++) {
        if (ACTTYPUSGROUP[k] != GROUP) continue;
        TEXTBUFF[ACTKINDBUFF + n] = ACTTYPUSNAME[k];
        LIST[static_cast<size_t>(n)] = k;
        n++;
    }
    return n;
}

int32_t element_caption(int32_t ACTTYPUS) {
    const int32_t k = ACTTYPUS;
    if (k <= ACTENABLEMINIONOVERWRITE) return 4;
    if (k <= ACTSHOWMESSAGE) return 5;
    if (k == ACTPLAYSOUND) return 6;
    if (k == ACTMARKTARGETTYPE) return 22;
    if (k == ACTBYPASSCOURSE || k == ACTSTRAIGHTCOURSE || (k >= ACTASSIGNCOURSE && k <= ACTASSIGNCOURSERND)) return 8;
    if (k >= ACTLOCKCONTROLBLOCK && k <= ACTCALLINTERRUPT) return 9;
    if (k >= ACTLOCKTRIGGER && k <= ACTHIDETRIGGER) return 15;
    if (k >= ACTSETCOUNTER && k <= ACTCOUNTERTOPOINTS) return 10;
    if (k >= ACTSTARTCLOCK && k <= ACTSHOWCLOCK) return 11;
    if (k == ACTSWITCHON || k == ACTSWITCHOFF) return 12;
    if (k >= ACTTYPUSFIRSTOBJINDEX && k <= ACTTYPUSLASTOBJINDEX) return 13;
    if (k == ACTUNLOCKCAMPAIGN) return 17;
    if (k == ACTREVEALGALLERY) return 18;
    if (k == ACTNEXTMISSION) return 16;
    return 14;  // "play music" and the kinds that name nothing
}

int32_t select_name(std::string& NAME, const std::string* LINES, int32_t N) {
    int32_t found = NONE;
    // Runs on after a hit so that the last equal line wins: "b" in "a", "b", "b" gives 2. A NAME
    // "c" would become "a" with result 0.
    for (int32_t i = 0; i < N; i++)
        if (LINES[i] == NAME) found = i;
    if (found != NONE || N <= 0) return found;
    NAME = LINES[0];
    return 0;
}

int32_t select_condition_name(CONDTYP& C, const std::string* LINES, int32_t N) {
    // A copy, as select_name changes CONDNAME through its reference. The operator and bound
    // belonged to the old name, so they start again only when it was replaced.
    const std::string before = C.CONDNAME;
    const int32_t line = select_name(C.CONDNAME, LINES, N);
    if (C.CONDNAME != before) {
        C.CONDOP = 0;
        C.CONDVAL = 0;
    }
    return line;
}

int32_t select_action_element(ACTTYP& A, int32_t N) {
    // Without this, the name left by a previously chosen kind would stay in an action that names
    // nothing.
    if (A.ACTTYPUS >= ACTTYPUSNONAMEINDEX) {
        A.ACTNAME.clear();
        return NONE;
    }
    return select_name(A.ACTNAME, &TEXTBUFF[ACTELEMENTBUFF], N);
}

void reset_action_value(ACTTYP& A) {
    const ACTTYPUSRANGETYPE& r = ACTTYPUSRANGE[std::min<int32_t>(A.ACTTYPUS, ACTTYPUSN - 1)];
    // Equal bounds mean the kind takes no value, which NOLINK marks. Otherwise a range of -5 to 10
    // starts at 0 and one of 3 to 8 at 3.
    if (r.MIN == r.MAX)
        A.ACTVAL = NOLINK;
    else
        A.ACTVAL = std::max(r.MIN, 0);
}

int32_t first_kind_of_group(int32_t GROUP) {
    for (int32_t k = 0; k < ACTTYPUSN; k++)
        if (ACTTYPUSGROUP[k] == GROUP) return k;
    return NONE;
}

int32_t check_value_text(const std::string& TEXT, int32_t MIN, int32_t MAX, int32_t& VAL) {
    if (TEXT.empty()) return VALUE_EMPTY;
    const size_t digits = TEXT[0] == '-' ? 1 : 0;
    // A lone minus has no digits. Eleven characters are enough for -2147483648, and the limit also
    // keeps std::stoll from overflowing, as 99999999999 still fits 64 bits.
    if (TEXT.size() == digits || TEXT.size() > 11) return VALUE_NONUMBER;
    for (size_t i = digits; i < TEXT.size(); i++)
        if (TEXT[i] < '0' || TEXT[i] > '9') return VALUE_NONUMBER;
    // VAL is written only after the last check, so a refused text leaves the old value. For 0 to
    // 10, "12" gives VALUE_OUTOFRANGE, while "3000000000" exceeds 32 bits and gives
    // VALUE_NONUMBER.
    const int64_t v = std::stoll(TEXT);
    if (v < INT32_MIN || v > INT32_MAX) return VALUE_NONUMBER;
    if (v < MIN || v > MAX) return VALUE_OUTOFRANGE;
    VAL = static_cast<int32_t>(v);
    return VALUE_OK;
}

std::string condition_line(const CONDTYP& C) {
    // Caps the kind before it indexes the table; a larger number is shown as a switch condition.
    const int32_t k = std::min<int32_t>(C.CONDTYPUS, CONDSWITCH);
    std::string s = std::string(CONDTYPUSNAME[k]) + " [" + C.CONDNAME.substr(0, 60) + "]";
    if (k == CONDSWITCH) return s + " = " + LTR[IL_EDITCONTROL + (C.CONDVAL == 0 ? 5 : 6)];
    return s + (C.CONDOP == 0 ? " <=" : " >=") + " " + std::to_string(C.CONDVAL);
}

std::string action_line(const ACTTYP& A) {
    // Has to come before the table lookup below, which such a kind would overrun.
    if (A.ACTTYPUS >= ACTTYPUSN) return "? " + std::to_string(A.ACTTYPUS);
    std::string s = ACTTYPUSNAME[A.ACTTYPUS];
    if (A.ACTTYPUS < ACTTYPUSNONAMEINDEX) s += " [" + A.ACTNAME.substr(0, 60) + "]";
    if (A.ACTVAL != NOLINK) s += " [" + std::to_string(A.ACTVAL) + "]";
    return s;
}
