// Element names and the references to them, over MISSION.
#include "editor/elementnames.h"

#include <cstring>
#include <functional>

#include "editor/editordialogs.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

// The references to OLD met in a walk over the mission.  With NEW each is rewritten and the walk
// goes on; without, the first one ends it (the later visits return at once).
struct reference_walk {
    const std::string& OLD;
    const std::string* NEW = nullptr;
    bool FOUND = false;

    bool done() const { return FOUND && NEW == nullptr; }
    void plain(std::string& FIELD) {
        if (done() || FIELD != OLD) return;
        FOUND = true;
        if (NEW) FIELD = *NEW;
    }
    // An implied name: the prefix word, one character (the blank the editor writes; the mission
    // start skips whatever stands there) and the name.  Rewritten with the blank.
    void implied(std::string& FIELD, const char* PREFIX) {
        const size_t width = std::strlen(PREFIX) + 1;
        if (done() || FIELD.size() <= width || FIELD.rfind(PREFIX, 0) != 0 ||
            FIELD.compare(width, std::string::npos, OLD) != 0)
            return;
        FOUND = true;
        if (NEW) FIELD = std::string(PREFIX) + " " + *NEW;
    }
};

int32_t wave_count() { return count_within(MISSION.WAVEN, WAVEMAXN); }

// Every placed object: the player's ship first, then each region's objects.
void each_object(const std::function<void(WOBJTYP&)>& VISIT) {
    VISIT(MISSION.PLAYER);
    for (int32_t k = 0; k < wave_count(); k++) {
        WAVETYP& w = MISSION.WAVES[k];
        for (int32_t l = 0; l < count_within(w.OBJN, WOBJMAXN); l++) VISIT(w.OBJS[l]);
    }
}

void each_control(const std::function<void(CONTROLTYP&)>& VISIT) {
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++) VISIT(MISSION.CONTROLS[b]);
}

void object_field(reference_walk& W, std::string WOBJTYP::*FIELD) {
    each_object([&](WOBJTYP& o) { W.plain(o.*FIELD); });
}

void message_speakers(reference_walk& W) {
    for (int32_t s = 0; s < count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN); s++) {
        TEXTSERIESTYP& series = MISSION.TEXTSERIES[s];
        for (int32_t t = 0; t < count_within(series.TEXTN, TEXTMAXN); t++) W.plain(series.TEXTS[t].OBJNAME);
    }
}

// The conditions of kind CONDTYPUS: named exactly (PREFIX null) or implied with PREFIX.
void conditions(reference_walk& W, int32_t CONDTYPUS, const char* PREFIX) {
    each_control([&](CONTROLTYP& b) {
        for (int32_t j = 0; j < count_within(b.CONDN, CONDMAXN); j++) {
            CONDTYP& c = b.CONDS[j];
            if (c.CONDTYPUS != CONDTYPUS) continue;
            if (PREFIX)
                W.implied(c.CONDNAME, PREFIX);
            else
                W.plain(c.CONDNAME);
        }
    });
}

// The actions of the kinds FIRST to LAST.
void actions(reference_walk& W, int32_t FIRST, int32_t LAST) {
    each_control([&](CONTROLTYP& b) {
        for (int32_t j = 0; j < count_within(b.ACTN, ACTMAXN); j++) {
            ACTTYP& a = b.ACTS[j];
            if (a.ACTTYPUS >= FIRST && a.ACTTYPUS <= LAST) W.plain(a.ACTNAME);
        }
    });
}

// An object's references that name it as a commander or an escort; these alone may go empty.
void object_holders(reference_walk& W) {
    object_field(W, &WOBJTYP::COMMANDNAME);
    object_field(W, &WOBJTYP::ESCORTNAME);
}
// The messages, conditions and actions that name an object.
void object_users(reference_walk& W) {
    message_speakers(W);
    conditions(W, CONDCOUNTER, SWAYPOINT);
    conditions(W, CONDCOUNTER, SAGGRESSORS);
    conditions(W, CONDSWITCH, SOBJECT);
    actions(W, ACTTYPUSFIRSTOBJINDEX, ACTTYPUSLASTOBJINDEX);
}

// The references of a control block, message series, trigger, region, switch, clock or
// counter: conditions of one kind (named exactly, or implied with PREFIX) and actions of the
// kinds FIRST to LAST.
struct script_references {
    int32_t CONDKIND;  // -1: no condition names the element
    const char* PREFIX;
    int32_t FIRST, LAST;
};
const script_references SCRIPTREFERENCES[] = {
    {NONE, nullptr, ACTLOCKCONTROLBLOCK, ACTCALLINTERRUPT},             // ELEMENTCONTROL
    {NONE, nullptr, ACTSTARTTEXTSERIE, ACTSHOWMESSAGE},                 // ELEMENTTEXTSERIES
    {CONDSWITCH, STRIGGER, ACTLOCKTRIGGER, ACTHIDETRIGGER},             // ELEMENTTRIGGER
    {CONDCLOCK, SREGION, ACTACTIVATEREGION, ACTENABLEMINIONOVERWRITE},  // ELEMENTREGION
    {CONDSWITCH, nullptr, ACTSWITCHON, ACTSWITCHOFF},                   // ELEMENTSWITCH
    {CONDCLOCK, nullptr, ACTSTARTCLOCK, ACTSHOWCLOCK},                  // ELEMENTCLOCK
    {CONDCOUNTER, nullptr, ACTSETCOUNTER, ACTCOUNTERTOPOINTS},          // ELEMENTCOUNTER
};
static_assert(ELEMENTCOUNTER - ELEMENTCONTROL + 1 == sizeof SCRIPTREFERENCES / sizeof SCRIPTREFERENCES[0]);

// Every reference of the kind, in the order of the kinds' table.
void walk_references(int32_t KIND, reference_walk& W) {
    if (KIND >= ELEMENTCONTROL && KIND <= ELEMENTCOUNTER) {
        const script_references& r = SCRIPTREFERENCES[KIND - ELEMENTCONTROL];
        if (r.CONDKIND != NONE) conditions(W, r.CONDKIND, r.PREFIX);
        actions(W, r.FIRST, r.LAST);
        return;
    }
    switch (KIND) {
        case ELEMENTCOURSE:
            object_field(W, &WOBJTYP::COURSENAME);
            actions(W, ACTBYPASSCOURSE, ACTSTRAIGHTCOURSE);
            actions(W, ACTASSIGNCOURSE, ACTASSIGNCOURSERND);
            break;
        case ELEMENTAVATAR: object_field(W, &WOBJTYP::SHIPNAME); [[fallthrough]];
        case ELEMENTOBJECT:
            object_holders(W);
            object_users(W);
            break;
        default: break;
    }
}

bool object_named(const std::string& N) {
    bool found = false;
    each_object([&](WOBJTYP& o) { found = found || o.SHIPNAME == N; });
    return found;
}

// Whether one of the first COUNT names that NAME_OF gives is N.
template <typename NAMEOF>
bool among(int32_t COUNT, const std::string& N, NAMEOF NAME_OF) {
    for (int32_t i = 0; i < COUNT; i++)
        if (NAME_OF(i) == N) return true;
    return false;
}

// Whether a non-empty N is taken among the names a new name of the kind must differ from.
bool name_taken(int32_t KIND, const std::string& N) {
    switch (KIND) {
        case ELEMENTCOURSE:
            return among(count_within(MISSION.COURSEN, COURSEMAXN), N,
                         [](int32_t i) { return MISSION.COURSES[i].COURSENAME; });
        case ELEMENTOBJECT: return object_named(N);
        case ELEMENTCONTROL:
            return among(count_within(MISSION.CONTROLN, CONTROLMAXN), N,
                         [](int32_t i) { return MISSION.CONTROLS[i].CONTROLNAME; });
        case ELEMENTTEXTSERIES:
            return among(count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN), N,
                         [](int32_t i) { return MISSION.TEXTSERIES[i].TEXTSERIESNAME; });
        case ELEMENTTRIGGER:
            return among(count_within(MISSION.TRIGGERN, TRIGGERMAXN), N,
                         [](int32_t i) { return MISSION.TRIGGERS[i].TRIGGERNAME; });
        case ELEMENTREGION: return among(wave_count(), N, [](int32_t i) { return MISSION.WAVES[i].WAVENAME; });
        case ELEMENTSWITCH:
            return among(SWITCHRESERVEDN + count_within(MISSION.SWITCHN, SWITCHUSERMAXN), N,
                         [](int32_t i) { return MISSION.SWITCHES[i].SWITCHNAME; });
        case ELEMENTCLOCK:
            return among(CLOCKRESERVEDN + count_within(MISSION.CLOCKN, CLOCKUSERMAXN), N,
                         [](int32_t i) { return MISSION.CLOCKS[i].CLOCKNAME; });
        case ELEMENTCOUNTER:
            return among(COUNTERRESERVEDN + count_within(MISSION.COUNTERN, COUNTERUSERMAXN), N,
                         [](int32_t i) { return MISSION.COUNTERS[i].COUNTERNAME; });
        case ELEMENTAVATAR:
            // Renaming an avatar renames the objects that carry its name: the new one must not
            // be another object's.
            return among(count_within(MISSION.AVATARNAMEN, AVATARNAMEMAXN), N,
                         [](int32_t i) { return MISSION.AVATARNAMES[i]; }) ||
                   object_named(N);
        default: return false;
    }
}

bool referenced(int32_t KIND, const std::string& OLD) {
    reference_walk w{OLD};
    walk_references(KIND, w);
    return w.FOUND;
}

}  // namespace

int32_t CHECK_ELEMENTNAME(int32_t ELEMENTTYP, const std::string& OLDNAME, const std::string& NEWNAME, bool RENAME) {
    if (ELEMENTTYP < 0 || ELEMENTTYP >= ELEMENTTYPN) return ELEMENTNAME_OK;
    if (!RENAME) return !OLDNAME.empty() && referenced(ELEMENTTYP, OLDNAME) ? ELEMENTNAME_REFERENCED : ELEMENTNAME_OK;
    if (OLDNAME == NEWNAME) return ELEMENTNAME_OK;
    if (NEWNAME.empty() && ELEMENTTYP != ELEMENTOBJECT) return ELEMENTNAME_EMPTY;
    if (!NEWNAME.empty() && name_taken(ELEMENTTYP, NEWNAME)) return ELEMENTNAME_USED;
    // A switch, clock or counter name that a condition would read as another element's.
    if (ELEMENTTYP >= ELEMENTSWITCH && ELEMENTTYP <= ELEMENTCOUNTER &&
        implied_condition_name(SCRIPTREFERENCES[ELEMENTTYP - ELEMENTCONTROL].CONDKIND, NEWNAME))
        return ELEMENTNAME_IMPLIED;
    // Nothing named "" is a reference: an unnamed element has none, and rewriting the empty
    // fields would give every unlinked object, message and action the new name.
    if (OLDNAME.empty()) return ELEMENTNAME_OK;
    if (ELEMENTTYP == ELEMENTOBJECT && NEWNAME.empty()) {
        // An object may lose its name only when nothing but commanders and escorts uses it.
        reference_walk users{OLDNAME};
        object_users(users);
        if (users.FOUND) return ELEMENTNAME_EMPTY;
        reference_walk holders{OLDNAME, &NEWNAME};
        object_holders(holders);
        return ELEMENTNAME_OK;
    }
    reference_walk w{OLDNAME, &NEWNAME};
    walk_references(ELEMENTTYP, w);
    return ELEMENTNAME_OK;
}

bool elementname_accepted(int32_t RESULT, const std::string& NEWNAME) {
    int32_t line = NONE;  // of the editor's alert lines
    switch (RESULT) {
        case ELEMENTNAME_USED: line = 3; break;
        case ELEMENTNAME_EMPTY: line = 2; break;
        case ELEMENTNAME_IMPLIED: line = 8; break;
        default: return true;
    }
    ALERT("\"" + NEWNAME + "\" " + LTR[IL_ALERT + line], "", "");
    return false;
}
