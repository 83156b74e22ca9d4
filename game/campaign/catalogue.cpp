// The mission catalogue: read-only questions about the selected campaign's episode list and
// about the heads of its mission files.  Nothing is kept between calls: every query reads its
// file anew, so the editor's lists show a change at once.
#include "game/campaign/catalogue.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/episodewalk.h"
#include "game/campaign/gamefiles.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

std::string num(int64_t V) { return std::to_string(V); }
// The text of a line that starts with its language tag: the four characters are dropped unseen.
std::string after_tag(const std::string& LINE) { return LINE.size() > 4 ? LINE.substr(4) : ""; }

// ---- the episode file ----

std::string episode_file() { return FILES[FID_EPI].DIRNAME + "/" + FILES[FID_EPI].FNAME; }

bool read_episode_line(std::string& LINE, bool, bool) { return read_data_line(FID_EPI, LINE); }

// The common head of every episode query: opens the episode file and reads it past its header
// and episode count; BODY then walks the episode blocks.  A fault of the file is a warning
// (the query gives what it found up to there); a file that cannot be opened or read is fatal.
void query_episodes(const std::function<void(EPISODEWALK&)>& BODY) {
    if (!open_data_file(FID_EPI, false)) return;
    text_close_guard guard(FID_EPI);
    try {
        EPISODEWALK w;
        w.READ = read_episode_line;
        w.FILE = episode_file();
        if (walk_header(w, false) && walk_episode_count(w, false, false)) BODY(w);
        if (!w.FAULT.empty()) DOWARNING(w.FAULT);
    } catch (const TextIoError& e) {
        TEXT_CLOSE(FID_EPI);
        DOERROR(e.what());
    }
}

// ---- the head of a mission file ----

struct mission_head {
    std::string FILE;      // folder/name, for messages
    int32_t V = 0;         // format version
    int32_t LM = 0;        // languages of the file
    bool ESCAPED = false;  // texts stored in escaped form
    bool STOPPED = false;
    std::string LINE;
};

bool next_line(mission_head& H, const std::string& WHAT) {
    if (H.STOPPED) return false;
    if (read_data_line(FID_MIS, H.LINE)) return true;
    DOWARNING("mission " + H.FILE + " ends before " + WHAT);
    H.STOPPED = true;
    return false;
}

// Opens mission file NAME of the selected campaign (entry FID_MIS, which keeps the name) and
// reads its version and language count; BODY reads on from there.  A name that would leave the
// mission folder and a file that cannot be opened or read are fatal, as for LOADMISSION.
void read_mission_head(const std::string& NAME, const std::function<void(mission_head&)>& BODY) {
    if (!mission_file_name_ok(NAME)) {
        DOERROR("file " + NAME + " 123");
        return;
    }
    TEXT_ASSIGN(FID_MIS, NAME);
    const int32_t r = TEXT_OPENREAD(FID_MIS);
    if (r != 0) {
        DOERROR("file " + NAME + " " + num(r));
        return;
    }
    text_close_guard guard(FID_MIS);
    try {
        mission_head h;
        h.FILE = FILES[FID_MIS].DIRNAME + "/" + NAME;
        if (!next_line(h, "its languages")) return;
        std::string s = h.LINE;
        GETV(s, h.V);
        h.ESCAPED = mission_escaped(h.LINE);
        if (!next_line(h, "its languages")) return;
        s = h.LINE;
        GETV(s, h.LM);
        if (h.LM < 1) {
            DOWARNING("mission " + h.FILE + ": number of languages \"" + h.LINE + "\" is below 1");
            return;
        }
        BODY(h);
    } catch (const TextIoError& e) {
        TEXT_CLOSE(FID_MIS);
        DOERROR("file " + NAME + " " + num(text_error_code(e.ERRNO, e.PATH)));
    }
}

// Neither form of mission file NAME is in the mission folder, in any letter case.
bool mission_missing(const std::string& NAME) {
    if (NAME.empty() || !mission_file_name_ok(NAME)) return false;
    TEXT_ASSIGN(FID_MIS, NAME);
    const FILETYP& e = FILES[FID_MIS];
    const std::string path = e.RMODE == MNORMAL ? text_plain_path(e) : text_crypt_path(e);
    struct stat st {};
    return ::stat(text_resolve_path(path).c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

// ---- mission file heads ----

std::string GET_MISSIONNAME(const std::string& MISFILENAME) {
    if (MISFILENAME.empty()) return "";
    std::string result;
    read_mission_head(MISFILENAME, [&](mission_head& H) {
        // A file without the current language shows its first one.
        const int32_t n = (LANGUAGE < 0 || LANGUAGE >= H.LM) ? 1 : LANGUAGE + 1;
        for (int32_t k = 0; k < n; k++)
            if (!next_line(H, "its name")) return;
        const std::string name = after_tag(H.LINE);
        result = short_text(H.ESCAPED ? mission_text_decode(name) : name);
    });
    return result;
}

void GET_MISSIONNAMES() {
    const int32_t n = TEXTBUFFN;
    if (n > TEXTBUFFSIZE - n) {
        DOERROR("text buffer reaching limit: " + num(TEXTBUFFSIZE));
        return;
    }
    for (int32_t i = 0; i < n; i++) {
        // A listed file that is gone shows no name, so the list that names it can be opened
        // and mended.
        if (mission_missing(TEXTBUFF[i])) {
            DOWARNING("mission " + FILES[FID_MIS].DIRNAME + "/" + TEXTBUFF[i] + " is missing: listed without a name");
            TEXTBUFF[n + i].clear();
            continue;
        }
        std::string name = GET_MISSIONNAME(TEXTBUFF[i]);
        if (ISERROR()) return;
        TEXTBUFF[n + i] = name;
    }
}

bool GET_MISSIONLOCK(const std::string& MISFILENAME) {
    bool lock = false;
    read_mission_head(MISFILENAME, [&](mission_head& H) {
        // Walked as LOADMISSION walks it: the name lines, then each description from its opening
        // line up to the first line that begins with "#".  Hunting for the last language's tag
        // instead would stop at a text that merely quotes it.
        for (int32_t l = 0; l < H.LM; l++)
            if (!next_line(H, "its flags")) return;
        for (int32_t l = 0; l < H.LM; l++) {
            if (!next_line(H, "its flags")) return;
            do {
                if (!next_line(H, "its flags")) return;
            } while (H.LINE.empty() || H.LINE[0] != '#');
        }
        if (!next_line(H, "its flags")) return;
        // demo, no briefing, no return, camera, then the lock from version 3 on
        std::string s = H.LINE;
        int32_t v = 0;
        for (int32_t k = 0; k < 5; k++) GETV(s, v);
        lock = H.V >= 3 && (v & 0xFF) != 0;
    });
    return lock;
}

// ---- the episode list ----

std::string GET_MISFILENAME(int32_t EPINR, int32_t MISNR) {
    if (MISNR == NOLINK) return "";
    std::string result;
    query_episodes([&](EPISODEWALK& W) {
        auto none = [&]() {
            DOWARNING("file " + episode_file() + " lists no mission " + num(MISNR) + " in episode " + num(EPINR));
        };
        if (EPINR < 0 || EPINR >= W.EPISODEN) return none();
        walk_episodes(W, EPINR, false);
        const int32_t n = walk_episode_head(W, EPINR, nullptr, false);
        if (!W.FAULT.empty()) return;
        if (MISNR < 0 || MISNR >= n) return none();
        walk_lines(W, MISNR + 1, false);
        if (W.FAULT.empty()) result = short_text(W.LINE);
    });
    return result;
}

void GET_EPIMISPOS(const std::string& INDEFNAME, bool REALNAMEFLAG, int32_t& EPINR, int32_t& MISNR) {
    EPINR = NONE;
    MISNR = NONE;
    query_episodes([&](EPISODEWALK& W) {
        for (int32_t e = 0; e < W.EPISODEN && W.FAULT.empty(); e++) {
            const int32_t n = walk_episode_head(W, e, nullptr, false);
            for (int32_t m = 0; m < n && walk_line(W, false, false); m++) {
                const std::string file = short_text(W.LINE);
                const std::string candidate = REALNAMEFLAG ? GET_MISSIONNAME(file) : file;
                if (ISERROR()) return;
                if (candidate == INDEFNAME) {
                    EPINR = e;
                    MISNR = m;
                    return;
                }
            }
        }
    });
}

void GET_EPIMISSIONS(int32_t NR) {
    query_episodes([&](EPISODEWALK& W) {
        if (NR < 0 || NR >= W.EPISODEN) {
            DOWARNING("file " + episode_file() + " lists no episode " + num(NR));
            return;
        }
        walk_episodes(W, NR, false);
        const int32_t n = walk_episode_head(W, NR, nullptr, false);
        for (int32_t m = 0; m < n && walk_line(W, false, false); m++) {
            TEXTBUFF_ADD(W.LINE);
            if (ISERROR()) return;
        }
    });
}

void GET_EPISODES() {
    query_episodes([&](EPISODEWALK& W) {
        for (int32_t e = 0; e < W.EPISODEN; e++) {
            std::string name;
            const int32_t n = walk_episode_head(W, e, &name, false);
            if (!W.FAULT.empty()) return;
            TEXTBUFF_ADD(name);
            if (ISERROR()) return;
            walk_lines(W, n, false);
        }
    });
}

void GET_EPICOUNT(int32_t& ALLEPIMISN, int32_t& EPISODEN) {
    ALLEPIMISN = 0;
    EPISODEN = 0;
    query_episodes([&](EPISODEWALK& W) {
        EPISODEN = W.EPISODEN;
        for (int32_t e = 0; e < W.EPISODEN && W.FAULT.empty(); e++) {
            const int32_t n = walk_episode_head(W, e, nullptr, false);
            walk_lines(W, n, false);
            // Only missions that are there count, so the sum stays within the file's lines.
            if (W.FAULT.empty()) ALLEPIMISN += n;
        }
    });
}

// ---- a mission of any campaign ----

void LOAD_MISSIONCEM(int32_t C, int32_t E, int32_t M) {
    const int32_t before = borrow_campaign(C);
    if (ISERROR()) return;  // a failed selection changes nothing
    const std::string name = GET_MISFILENAME(E, M);
    if (!ISERROR()) LOADMISSION(name);
    give_back_campaign(before, C);
}
