// The level builder: a campaign level assembled from its template mission on a worker thread.
// The template's element regions are laid out on the raster at random fitting places and
// turns, everything each element carries moves with it, the element triggers are linked into
// rings, the main courses of neighbours are joined, the nav triggers are set round the layout
// and the level is populated by the template's own rules.  The work is done in TEMPMISSION;
// MISSION receives the result in one copy at the end.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t ELEMENTMAXN = 100;  // element numbers are two digits

// The thread body: builds the level AGAME.PLAYERLEVEL of the current campaign into MISSION.
// 0 after a complete build; after a fatal error (flagged only, on a worker) -1, with MISSION
// holding at most the loaded template.
int32_t BUILD_LEVEL(void* DATA);

// The template's tag: "L" and the level in two digits ("L00" the first level, "L99" the one-off).
std::string level_tag(int32_t LEVEL);
// The first mission file of the mission folder (byte order, the dummy file skipped) whose
// display name begins with TAG, as it is handed to LOADMISSION ("L05.MIS"); false when none,
// NAME then the last file examined (empty when there was none).  Errors of the name reads are
// flagged; the caller tests ISERROR.
bool find_level_template(const std::string& TAG, std::string& NAME);

// Reads the element name of TEMPMISSION region INDEX: width (position 5), height (7), side bits
// (9 to 12, each 0 or 1, read as a base-2 number).  False for a name that does not carry them
// (width and height must be 1 to 9).
bool READWAVE(int32_t INDEX, int32_t& W, int32_t& H, uint8_t& LINKS);
// From the given index on (inclusive): the first region, course or trigger of TEMPMISSION
// whose name begins with S, or the first asteroid field whose ANG is ENR; NONE when none is left.
void FINDWAVE(const std::string& S, int32_t& WNR);
void FINDCOURSE(const std::string& S, int32_t& C_NR);
void FINDTRIGGER(const std::string& S, int32_t& TNR);
void FINDPAS(int32_t ENR, int32_t& PNR);
