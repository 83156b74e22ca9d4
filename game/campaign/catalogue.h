// The mission catalogue: questions about the selected campaign's episode list and about
// mission file heads.
#pragma once
#include <cstdint>
#include <string>

// Every call reads the file anew; list results are appended to TEXTBUFF.
// A file that cannot be opened is fatal ("file episode.txt 2", "file X.MIS 2"); a file that
// breaks off, or a position it does not list, gives a warning and what was found up to there.

// The display name of mission file MISFILENAME in LANGUAGE (the first language's when the file
// has fewer); "" for an empty name.  Leaves FILES[FID_MIS] naming the file.
std::string GET_MISSIONNAME(const std::string& MISFILENAME);
// TEXTBUFF[TEXTBUFFN + i] := the display name of TEXTBUFF[i] for i < TEXTBUFFN; TEXTBUFFN stays.
// A file the mission folder lacks gets an empty name and a warning naming it.
void GET_MISSIONNAMES();
// The file name of mission MISNR of episode EPINR of the selected campaign, as the episode file
// writes it; "" for NOLINK (the file is not read then) and for a position it does not list.
std::string GET_MISFILENAME(int32_t EPINR, int32_t MISNR);
// The first episode and mission whose file name (or, with REALNAMEFLAG, display name) is
// INDEFNAME; -1 and -1 when there is none.
void GET_EPIMISPOS(const std::string& INDEFNAME, bool REALNAMEFLAG, int32_t& EPINR, int32_t& MISNR);
// Appends the file names of episode NR.
void GET_EPIMISSIONS(int32_t NR);
// Appends every episode's name in LANGUAGE ("" when the file lacks that language).
void GET_EPISODES();
// The number of episodes and the number of missions of all of them together.
void GET_EPICOUNT(int32_t& ALLEPIMISN, int32_t& EPISODEN);
// The lock flag of mission file MISFILENAME; files before version 3 have none: false.
bool GET_MISSIONLOCK(const std::string& MISFILENAME);
// Loads mission M of episode E of campaign C into MISSION; the campaign selection stays.
void LOAD_MISSIONCEM(int32_t C, int32_t E, int32_t M);
