// Walking an episode file line by line, for the catalogue's questions and the editor's block
// routines alike.
#pragma once
#include <cstdint>
#include <string>

#include "framework/kornum.h"

// An episode file: the header (version, language count L, then lines among which 3 L carry a
// language tag), the episode count, then per episode L name lines, the mission count and that
// many mission file lines; lines holding "//" are comments.  A walk gets the next non-comment
// line from READ, which may copy what it passes: the comment lines before the line when
// COPYCOMMENTS, the line itself when COPYLINE (the editor's block routines copy as they go).
// The first fault (the file ends, a count is no count) stops the walk: FAULT says what and
// where, and every later step fails.
using EPISODEREADPROC = bool (*)(std::string& LINE, bool COPYCOMMENTS, bool COPYLINE);
struct EPISODEWALK {
    EPISODEREADPROC READ = nullptr;
    std::string FILE;        // the file's path, for FAULT
    int32_t L = 0;           // languages of the file
    int32_t EPISODEN = 0;    // the episode count
    int32_t EPISODE = NONE;  // the block being read, NONE in the header
    std::string LINE;        // the line read last
    std::string FAULT;       // "" while the walk goes on
};
// FAULT := "file " + FILE + WHAT; false.
bool walk_fail(EPISODEWALK& W, const std::string& WHAT);
bool walk_line(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE);
bool walk_lines(EPISODEWALK& W, int32_t N, bool COPY);
// N := the count on the line read last (a whole number, at least 0).
bool walk_count(EPISODEWALK& W, int32_t& N, const std::string& WHAT);
// Through the header, and the episode count into EPISODEN.
bool walk_header(EPISODEWALK& W, bool COPY);
bool walk_episode_count(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE);
// The name lines and the mission count of block E, the next one; NAME, when given, gets the
// name in LANGUAGE ("" when the file lacks it).  Returns the count, 0 once the walk stopped.
int32_t walk_episode_head(EPISODEWALK& W, int32_t E, std::string* NAME, bool COPY);
// Whole blocks: block E (the next one), or the first N blocks.
bool walk_episode(EPISODEWALK& W, int32_t E, bool COPY);
bool walk_episodes(EPISODEWALK& W, int32_t N, bool COPY);
