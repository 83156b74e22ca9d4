/*
 * Moves through an episode file one data line at a time, each step resting on walk_line, which
 * fetches into W.LINE through W.READ. The steps must run in file order: walk_header,
 * walk_episode_count, then the blocks from 0 upward, because the W.L left by the header says how
 * many name lines a block has. A fault stays in W.FAULT and makes later walk_line calls fail
 * without reading, so callers can chain steps and check once.
 */
#include "game/campaign/episodewalk.h"

#include <string>

#include "game/campaign/gamefiles.h"
#include "model/kormain.h"

namespace {

bool has_hash(const std::string& S) { return S.find('#') != std::string::npos; }
// The text of a line that starts with its language tag: the four characters are dropped unseen.
std::string after_tag(const std::string& LINE) { return LINE.size() > 4 ? LINE.substr(4) : ""; }

}  // namespace

bool walk_fail(EPISODEWALK& W, const std::string& WHAT) {
    W.FAULT = "file " + W.FILE + WHAT;
    return false;
}

bool walk_line(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE) {
    if (!W.FAULT.empty()) return false;
    if (W.READ(W.LINE, COPYCOMMENTS, COPYLINE)) return true;
    return walk_fail(W, W.EPISODE == NONE ? " ends in its header" : " ends in episode " + std::to_string(W.EPISODE));
}

bool walk_lines(EPISODEWALK& W, int32_t N, bool COPY) {
    for (int32_t k = 0; k < N; k++)
        if (!walk_line(W, COPY, COPY)) return false;
    return true;
}

// One count that is no count would throw every later position off.
bool walk_count(EPISODEWALK& W, int32_t& N, const std::string& WHAT) {
    if (!W.FAULT.empty()) return false;
    if (parse_int32(trim_blanks(W.LINE), N) && N >= 0) return true;
    // Zeroed so that a caller looping over the count does nothing after a fault.
    N = 0;
    return walk_fail(W, ": " + WHAT + " \"" + W.LINE + "\" is no count");
}

bool walk_header(EPISODEWALK& W, bool COPY) {
    // The version is not used.
    if (!walk_line(W, COPY, COPY) || !walk_line(W, COPY, COPY)) return false;
    if (!walk_count(W, W.L, "language count")) return false;
    // walk_count lets 0 pass, but a file needs at least one language.
    if (W.L < 1) return walk_fail(W, ": language count \"" + W.LINE + "\" is no count");
    // Only the 3 L lines that carry a language tag are known to be there.
    for (int64_t k = 0; k < 3 * static_cast<int64_t>(W.L); k++) {
        // Untagged lines are passed over without being counted: with L = 2 the header ends at the
        // sixth line holding a "#".
        do {
            if (!walk_line(W, COPY, COPY)) return false;
        } while (!has_hash(W.LINE));
    }
    return true;
}

bool walk_episode_count(EPISODEWALK& W, bool COPYCOMMENTS, bool COPYLINE) {
    return walk_line(W, COPYCOMMENTS, COPYLINE) && walk_count(W, W.EPISODEN, "episode count");
}

int32_t walk_episode_head(EPISODEWALK& W, int32_t E, std::string* NAME, bool COPY) {
    W.EPISODE = E;
    if (NAME != nullptr) NAME->clear();
    for (int32_t l = 0; l < W.L; l++) {
        if (!walk_line(W, COPY, COPY)) return 0;
        // The other names are still read, so that the next line is the mission count.
        if (NAME != nullptr && l == LANGUAGE) *NAME = after_tag(W.LINE);
    }
    int32_t n = 0;
    if (!walk_line(W, COPY, COPY)) return 0;
    walk_count(W, n, "number of missions of episode " + std::to_string(E));
    return n;
}

bool walk_episode(EPISODEWALK& W, int32_t E, bool COPY) {
    const int32_t n = walk_episode_head(W, E, nullptr, COPY);
    // An episode without missions also gives 0, so FAULT has to tell it from a stopped walk.
    return W.FAULT.empty() && walk_lines(W, n, COPY);
}

bool walk_episodes(EPISODEWALK& W, int32_t N, bool COPY) {
    for (int32_t e = 0; e < N; e++)
        if (!walk_episode(W, e, COPY)) return false;
    return true;
}
