// The mission's name lookups: objects, regions, triggers, counters, clocks and switches by
// name, the implied names of conditions ("waypoint raider"), and the catalogue's episode lists
// that kinds 71 and 72 read.  The mission start resolves its names through them and the
// editor's consistency check asks them the same questions, so a name the check passes always
// resolves in play.  Names are compared exactly; where several elements match, the last wins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/kornum.h"
#include "model/kormission.h"

// The index in FROM .. TO - 1 of the last entry named N; -1 for none and for an empty N, so
// the unnamed reserved entries are never found.
template <typename NAMEOF>
int32_t last_named(int32_t FROM, int32_t TO, const std::string& N, NAMEOF NAME_OF) {
    int32_t found = NONE;
    if (N.empty()) return found;
    for (int32_t i = FROM; i < TO; i++)
        if (NAME_OF(i) == N) found = i;
    return found;
}

bool begins_with(const std::string& S, const char* PREFIX);
// An implied name without its prefix word and the one character that follows it: the blank
// of "waypoint raider" whether or not it is one.
std::string after_prefix(const std::string& S, const char* PREFIX);

// The player's ship under its start number first, then the last region object of that name;
// an empty name is never found.
int32_t object_by_name(const std::string& N);
int32_t region_by_name(const std::string& N);
int32_t trigger_by_name(const std::string& N);

// Ends of the counter, clock and switch tables in use: reserved entries, then user entries.
int32_t counters_end();
int32_t clocks_end();
int32_t switches_end();
// The last entry from FROM on named N: 0 reaches the reserved entries, the reserved count
// only the user entries.
int32_t counter_by_name(int32_t FROM, const std::string& N);
int32_t clock_by_name(int32_t FROM, const std::string& N);
int32_t switch_by_name(int32_t FROM, const std::string& N);

// CONDINDEX (and CONDBYPASS for the implied kinds) of C from its name; -1 when it names nothing.
void resolve_condition(CONDTYP& C);

// The system campaign's episode whose missions "reveal gallery" names.
constexpr int32_t GALLERYEPISODE = 2;

// What kinds 71 and 72 need of the catalogue, read at most once per mission start.
struct catalogue_answers {
    bool GALLERYREAD = false;
    std::vector<std::string> GALLERY;  // the mission files of the gallery episode
    bool EPISODEREAD = false;
    int32_t EPISODE = NONE;  // the episode that lists the current mission
};

// The gallery episode's mission files of the system campaign; the campaign selection and the
// shared list TEXTBUFF are the same afterwards.
const std::vector<std::string>& gallery_missions(catalogue_answers& C);
// The episode of the selected campaign that lists MISSION.FILENAME; -1 for none.
int32_t current_episode(catalogue_answers& C);
// The position of mission file N in the current mission's episode; -1 when it lies elsewhere.
int32_t next_mission_position(const std::string& N, catalogue_answers& C);

// The index the name of A resolves to for its kind; -1 when it names nothing (or the kind
// names nothing at all).
int32_t action_index(const ACTTYP& A, catalogue_answers& C);
// Whether the value of A lies in its kind's range (a kind without a value takes any).
bool value_in_range(const ACTTYP& A);
// What is wrong with an action of an unknown kind or a value out of range, for messages.
std::string action_fault(const ACTTYP& A);
// ACTINDEX and ACTINVALID of action J of block B; an invalid action is logged as a warning
// naming the mission file.
void resolve_action(const CONTROLTYP& B, int32_t J, ACTTYP& A, catalogue_answers& C);
