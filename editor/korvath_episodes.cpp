// Episode blocks of the selected campaign's episode file: copied out one at a time into the work
// file temp2.txt, read into the string table and written back, and copied in at a position.
#include <string>
#include <vector>

#include "editor/korvath.h"
#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/korvath.h"
#include "model/kormain.h"

int32_t FOCUS = 0;

namespace {

std::string num(int64_t V) { return std::to_string(V); }
bool is_comment(const std::string& S) { return S.find("//") != std::string::npos; }
bool has_hash(const std::string& S) { return S.find('#') != std::string::npos; }
std::string path_of(int32_t FID) { return FILES[FID].DIRNAME + "/" + FILES[FID].FNAME; }

// "#" + short name + "#", the language tag of language L.
std::string tag(int32_t L) {
    if (L < 0 || L >= LANGUAGESHORTNAMELIST.N) return "##";
    return "#" + LANGUAGESHORTNAMELIST.LIST[static_cast<size_t>(L)] + "#";
}

// A count line: a whole number, at least 0.
bool parse_count(const std::string& LINE, int32_t& N) { return parse_int32(trim_blanks(LINE), N) && N >= 0; }


// Walks the episode file of the copy-edit in progress (FIDCOPY into FIDTEMP) line by line.
// Whatever it reads is either copied or dropped, together with the comment lines before it, so
// the comments before an episode's first name travel with its block.  A file that ends early or
// holds no count where one belongs stops the walk with FAULT; the caller then abandons the edit.
struct episode_copy {
    int32_t L = 0;               // languages of the file
    int32_t EPISODE = NONE;      // block being read, NONE in the header; for messages
    std::string LINE;            // the non-comment line read last
    std::string FAULT;

    bool fail(const std::string& WHAT) {
        FAULT = "file " + path_of(FIDCOPY) + WHAT;
        return false;
    }
    // The next non-comment line into LINE; its comments and the line itself are copied or not.
    bool line(bool COPYCOMMENTS, bool COPYLINE) {
        while (!TEXT_EOF(FIDCOPY)) {
            TEXT_READLN(FIDCOPY);
            const bool comment = is_comment(TEXT_LASTLINE);
            if (comment ? COPYCOMMENTS : COPYLINE) TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
            if (!comment) {
                LINE = TEXT_LASTLINE;
                return true;
            }
        }
        return fail(EPISODE == NONE ? " ends in its header" : " ends in episode " + num(EPISODE));
    }
    bool lines(int32_t N, bool COPY) {
        for (int32_t k = 0; k < N; k++)
            if (!line(COPY, COPY)) return false;
        return true;
    }
    bool count(int32_t& N, const std::string& WHAT) {
        if (parse_count(LINE, N)) return true;
        return fail(": " + WHAT + " \"" + LINE + "\" is no count");
    }
    // Version and language count, then the 3 L header lines that carry a language tag.
    bool header(bool COPY) {
        if (!line(COPY, COPY) || !line(COPY, COPY) || !count(L, "language count")) return false;
        if (L < 1) return fail(": language count " + num(L));
        for (int64_t k = 0; k < 3 * static_cast<int64_t>(L); k++) {
            do {
                if (!line(COPY, COPY)) return false;
            } while (!has_hash(LINE));
        }
        return true;
    }
    // The episode count; its comments are copied when COPYCOMMENTS, the line when COPYLINE.
    bool episodes(int32_t& E, bool COPYCOMMENTS, bool COPYLINE) {
        return line(COPYCOMMENTS, COPYLINE) && count(E, "episode count");
    }
    // Block E: its L name lines and its count, then as many mission file lines.
    bool block(int32_t E, bool COPY) {
        EPISODE = E;
        int32_t n = 0;
        return lines(L + 1, COPY) && count(n, "number of missions of episode " + num(E)) && lines(n, COPY);
    }
    bool blocks(int32_t N, bool COPY) {
        for (int32_t e = 0; e < N; e++)
            if (!block(e, COPY)) return false;
        return true;
    }
    bool focus_in(int32_t E, int32_t LAST) {
        if (FOCUS >= 0 && FOCUS <= LAST) return true;
        return fail(" holds " + num(E) + " episodes, none at " + num(FOCUS));
    }
};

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
    episode_copy w;
    bool ok = false;
    try {
        int32_t e = 0;
        ok = w.header(false) && w.episodes(e, false, false) && w.focus_in(e, e - 1) && w.blocks(FOCUS, false) &&
             w.block(FOCUS, true);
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
    TEXT_ERASE(FID_TMP2);   // no half block is left to be put in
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
        for (int32_t l = 0; l < LANGUAGEN; l++) TEXT_WRITELN(FID_TMP2, tag(l) + name_text(TEXTBUFF[EPINAMEBUFF - l]));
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
    TEXT_ERASE(FID_TMP2);   // a half block must not be put in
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
        episode_copy w;
        int32_t e = 0;
        bool ok = w.header(true) && w.episodes(e, true, false) && w.focus_in(e, e);
        if (ok && w.L > LANGUAGEN)
            ok = w.fail(": " + num(w.L) + " languages, an episode of " + num(LANGUAGEN) + " cannot go in");
        if (!ok) return rewrite_fail(w.FAULT);
        rewrite_line(num(static_cast<int64_t>(e) + 1));
        if (!w.blocks(FOCUS, true)) return rewrite_fail(w.FAULT);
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
        episode_copy w;
        int32_t e = 0;
        if (!w.header(true) || !w.episodes(e, true, false) || !w.focus_in(e, e - 1)) return rewrite_fail(w.FAULT);
        rewrite_line(num(static_cast<int64_t>(e) - 1));
        if (!w.blocks(FOCUS, true) || !w.block(FOCUS, false)) return rewrite_fail(w.FAULT);
        rewrite_rest();
        return true;
    });
}

void MOVE_EPISODE() {
    if (FOCUS < 1) return;   // the first episode has no place above it
    GET_EPISODE();
    if (ISERROR()) return;
    DELETE_EPISODE();
    if (ISERROR()) return;
    FOCUS--;
    PUT_EPISODE();
    FOCUS++;
}
