// Episode blocks of the selected campaign's episode file: copied out one at a time into the work
// file temp2.txt, read into the string table and written back, and copied in at a position.
#include "editor/episodeblocks.h"

#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/episodewalk.h"
#include "game/campaign/gamefiles.h"
#include "model/kormain.h"

void reset_episodeblocks() { FOCUS = 0; }

namespace {

std::string num(int64_t V) { return std::to_string(V); }
bool is_comment(const std::string& S) { return S.find("//") != std::string::npos; }
std::string path_of(int32_t FID) { return FILES[FID].DIRNAME + "/" + FILES[FID].FNAME; }

// A count line: a whole number, at least 0.
bool parse_count(const std::string& LINE, int32_t& N) { return parse_int32(trim_blanks(LINE), N) && N >= 0; }

// The reader of a walk through the episode file of the copy-edit in progress (FIDCOPY into
// FIDTEMP): whatever it reads is copied or dropped together with the comment lines before it,
// so the comments before an episode's first name travel with its block.
bool copy_episode_line(std::string& LINE, bool COPYCOMMENTS, bool COPYLINE) {
    while (!TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        const bool comment = is_comment(TEXT_LASTLINE);
        if (comment ? COPYCOMMENTS : COPYLINE) TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
        if (!comment) {
            LINE = TEXT_LASTLINE;
            return true;
        }
    }
    return false;
}

EPISODEWALK copy_walk() {
    EPISODEWALK w;
    w.READ = copy_episode_line;
    w.FILE = path_of(FIDCOPY);
    return w;
}

// Episode FOCUS is one of the E episodes, or LAST is E and it may come after them.
bool focus_in(EPISODEWALK& W, int32_t E, int32_t LAST) {
    if (FOCUS >= 0 && FOCUS <= LAST) return true;
    return walk_fail(W, " holds " + num(E) + " episodes, none at " + num(FOCUS));
}

// The lines of temp2.txt, comments included; false after a fatal error.
bool read_work_file(std::vector<std::string>& LINES) {
    if (!open_data_file(FID_TMP2, false)) return false;
    text_close_guard guard(FID_TMP2);
    try {
        while (!TEXT_EOF(FID_TMP2)) {
            TEXT_READLN(FID_TMP2);
            LINES.push_back(TEXT_LASTLINE);
        }
    } catch (const TextIoError& e) {
        DOERROR("file " + FILES[FID_TMP2].FNAME + " " + num(text_io_code(e)));
        return false;
    }
    return true;
}

// A work file holds one whole block of both languages: two name lines, a count and that many
// file lines.  Anything else would throw every later block of episode.txt out of step.
bool work_block_whole(const std::vector<std::string>& LINES) {
    std::vector<std::string> data;
    for (const std::string& l : LINES)
        if (!is_comment(l)) data.push_back(l);
    int32_t n = 0;
    return data.size() >= 3 && parse_count(data[2], n) && data.size() == 3 + static_cast<size_t>(n);
}

// A name written on a block line must not turn the line into a comment.
std::string name_text(std::string S) {
    for (size_t p; (p = S.find("//")) != std::string::npos;) S.erase(p, 1);
    return S;
}

// The file name as episode lists carry it: its extension replaced by ".MIS".
std::string mis_name(const std::string& S) {
    const size_t dot = S.rfind('.');
    return (dot == std::string::npos ? S : S.substr(0, dot)) + ".MIS";
}

}  // namespace

void GET_EPISODE() {
    int32_t err = FID_EPI;
    const int32_t r = TEXT_COPYSTART(FID_EPI, FID_TMP2, err);
    if (r != 0) {
        DOERROR("file " + FILES[err].FNAME + " " + num(r));
        return;
    }
    EPISODEWALK w = copy_walk();
    bool ok = false;
    try {
        ok = walk_header(w, false) && walk_episode_count(w, false, false) && focus_in(w, w.EPISODEN, w.EPISODEN - 1) &&
             walk_episodes(w, FOCUS, false) && walk_episode(w, FOCUS, true);
        if (ok) TEXT_COPYENDKEEP();
    } catch (const TextIoError& x) {
        w.FAULT = "file " + FILES[x.FILEID == FID_EPI ? FID_EPI : FID_TMP2].FNAME + " " + num(text_io_code(x));
        ok = false;
    }
    if (ok) return;
    try {
        TEXT_COPYENDKEEP();
    } catch (const TextIoError&) {
        // the work file goes in any case
    }
    TEXT_ERASE(FID_TMP2);  // no half block is left to be put in
    DOERROR(w.FAULT);
}

void LOAD_EPISODE() {
    if (!open_data_file(FID_TMP2, false)) return;
    text_close_guard guard(FID_TMP2);
    const std::string name = FILES[FID_TMP2].FNAME;
    for (int32_t l = 0; l < LANGUAGEN; l++) TEXTBUFF[EPINAMEBUFF - l].clear();
    std::string fault;
    try {
        std::string line;
        bool more = read_data_line(FID_TMP2, line);
        for (int32_t l = 0; more && !line.empty() && line[0] == '#'; l++) {
            if (l < LANGUAGEN) TEXTBUFF[EPINAMEBUFF - l] = short_text(line.size() > 4 ? line.substr(4) : "");
            more = read_data_line(FID_TMP2, line);
        }
        int32_t n = 0;
        if (!more)
            fault = "file " + name + " ends before its number of missions";
        else if (!parse_count(line, n))
            fault = "file " + name + ": number of missions \"" + line + "\" is no count";
        else if (n > EPIMISSIONMAXN)
            fault = "file " + name + ": " + num(n) + " missions, reaching limit of " + num(EPIMISSIONMAXN);
        TEXTBUFFN = 0;
        for (int32_t k = 0; fault.empty() && k < n; k++) {
            if (!read_data_line(FID_TMP2, line)) {
                fault = "file " + name + " ends before mission " + num(k);
                break;
            }
            TEXTBUFF[k] = short_text(line);
            TEXTBUFFN = k + 1;
        }
    } catch (const TextIoError& e) {
        fault = "file " + name + " " + num(text_io_code(e));
    }
    if (!fault.empty()) {
        DOERROR(fault);
        return;
    }
    GET_MISSIONNAMES();
}

void SAVE_EPISODE() {
    const std::string name = FILES[FID_TMP2].FNAME;
    if (TEXTBUFFN < 0 || TEXTBUFFN > EPIMISSIONMAXN) {
        DOERROR("episode of " + num(TEXTBUFFN) + " missions, reaching limit of " + num(EPIMISSIONMAXN));
        return;
    }
    const int32_t r = TEXT_CREATE(FID_TMP2);
    if (r != 0) {
        DOERROR("file " + name + " " + num(r));
        return;
    }
    int32_t code = 0;
    try {
        TEXT_WRITELN(FID_TMP2, "// episode - name");
        for (int32_t l = 0; l < LANGUAGEN; l++)
            TEXT_WRITELN(FID_TMP2, campaign_tag(l) + name_text(TEXTBUFF[EPINAMEBUFF - l]));
        TEXT_WRITELN(FID_TMP2, "// episode - number of missions");
        TEXT_WRITELN(FID_TMP2, num(TEXTBUFFN));
        TEXT_WRITELN(FID_TMP2, "// list of *.MIS-files in logically order");
        for (int32_t k = 0; k < TEXTBUFFN; k++) TEXT_WRITELN(FID_TMP2, mis_name(TEXTBUFF[k]));
        TEXT_CLOSE(FID_TMP2);
    } catch (const TextIoError& e) {
        code = text_io_code(e);
        try {
            TEXT_CLOSE(FID_TMP2);
        } catch (const TextIoError&) {
            // already failed
        }
    }
    if (code == 0) return;
    TEXT_ERASE(FID_TMP2);  // a half block must not be put in
    DOERROR("file " + name + " " + num(code));
}

void PUT_EPISODE() {
    std::vector<std::string> block;
    if (!read_work_file(block)) return;
    const std::string name = FILES[FID_TMP2].FNAME;
    if (!work_block_whole(block)) {
        DOERROR("file " + name + " holds no whole episode");
        return;
    }
    const bool done = rewrite_file(FID_EPI, FID_TMP1, false, [&]() {
        EPISODEWALK w = copy_walk();
        bool ok = walk_header(w, true) && walk_episode_count(w, true, false) && focus_in(w, w.EPISODEN, w.EPISODEN);
        if (ok && w.L > LANGUAGEN)
            ok = walk_fail(w, ": " + num(w.L) + " languages, an episode of " + num(LANGUAGEN) + " cannot go in");
        if (!ok) return rewrite_fail(w.FAULT);
        rewrite_line(num(static_cast<int64_t>(w.EPISODEN) + 1));
        if (!walk_episodes(w, FOCUS, true)) return rewrite_fail(w.FAULT);
        // The work block: its first L names, without the ones the file has no language for.
        int32_t d = 0;
        for (const std::string& l : block) {
            if (is_comment(l)) {
                rewrite_line(l);
                continue;
            }
            const bool dropped = d >= w.L && d < LANGUAGEN;
            d++;
            if (!dropped) rewrite_line(l);
        }
        rewrite_rest();
        return true;
    });
    if (!done) return;
    const int32_t r = TEXT_ERASE(FID_TMP2);
    if (r != 0) DOERROR("file " + name + " " + num(r));
}

void DELETE_EPISODE() {
    rewrite_file(FID_EPI, FID_TMP1, false, [&]() {
        EPISODEWALK w = copy_walk();
        if (!walk_header(w, true) || !walk_episode_count(w, true, false) || !focus_in(w, w.EPISODEN, w.EPISODEN - 1))
            return rewrite_fail(w.FAULT);
        rewrite_line(num(static_cast<int64_t>(w.EPISODEN) - 1));
        if (!walk_episodes(w, FOCUS, true) || !walk_episode(w, FOCUS, false)) return rewrite_fail(w.FAULT);
        rewrite_rest();
        return true;
    });
}

void MOVE_EPISODE() {
    if (FOCUS < 1) return;  // the first episode has no place above it
    GET_EPISODE();
    if (ISERROR()) return;
    // Should the episode stay in episode.txt, no copy of it stays behind.
    if (!rewrite_or_clean(DELETE_EPISODE, []() { TEXT_ERASE(FID_TMP2); })) return;
    FOCUS--;
    PUT_EPISODE();
    FOCUS++;
}
