// The campaign text exchange files: every translatable text of a campaign, in both languages, in
// one file clipboard_<folder>.xml for the translators.  They look like XML but are written and
// read line by line in one fixed order: every tag and every text on a line of its own.
#include "editor/clipboards.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/episodeblocks.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/gamefiles.h"
#include "model/kormain.h"
#include "model/kormission.h"

bool TEXTCHANGES = false;
std::string BUFFCMPNAME[2];
MULTILINENTYP BUFFCMPDESCLINEN = {0, 0};
MULTILITERALTYP BUFFCMPDESCRIPTION;

void reset_clipboards() {
    TEXTCHANGES = false;
    for (std::string& n : BUFFCMPNAME) n.clear();
    BUFFCMPDESCLINEN = {0, 0};
    BUFFCMPDESCRIPTION = MULTILITERALTYP{};
}

int32_t misdesc_editor_width() { return 18 * FONTH + 6 * EXTRAW; }

namespace {

// The exchange files lie in the working folder, where DELETE_CLIPBOARDS clears them.
const std::string CLIPFOLDER = ".";
const std::string CLIPPREFIX = "clipboard_";
constexpr size_t PIECELEN = 250;    // a paragraph line is cut into pieces this long for the editor
constexpr int32_t WRAPMISDESC = 0;  // ids of the word-wrapping editors
constexpr int32_t WRAPTEXT = 1;

using LINESTYP = std::array<std::string, TEXTMAXLINEN>;

std::string num(int64_t V) { return std::to_string(V); }

std::string clip_name(const std::string& C) { return CLIPPREFIX + C + ".xml"; }
// An export writes under this name until every file is complete; "." keeps it out of listings.
std::string scratch_name(const std::string& C) { return "." + clip_name(C); }

std::string short_name(int32_t L) {
    if (L < 0 || L >= LANGUAGESHORTNAMELIST.N) return "";
    return LANGUAGESHORTNAMELIST.LIST[static_cast<size_t>(L)];
}
std::string open_tag(int32_t L) { return "<" + short_name(L) + ">"; }
std::string close_tag(int32_t L) { return "</" + short_name(L) + ">"; }

int32_t used(int32_t N) { return N < 0 ? 0 : (N > TEXTMAXLINEN ? TEXTMAXLINEN : N); }

std::string joined(const LINESTYP& T, int32_t N) {
    std::string s;
    for (int32_t k = 0; k < used(N); k++) s += T[static_cast<size_t>(k)];
    return s;
}

std::string right_trimmed(std::string S) {
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= 32) S.pop_back();
    return S;
}

bool same_lines(const LINESTYP& A, int32_t NA, const LINESTYP& B, int32_t NB) {
    if (used(NA) != used(NB)) return false;
    for (int32_t k = 0; k < used(NA); k++)
        if (A[static_cast<size_t>(k)] != B[static_cast<size_t>(k)]) return false;
    return true;
}

// The work file of the campaign's episode blocks, once the campaign is done with.
bool drop_work_file() {
    if (TEXT_ERASE(FID_TMP2) == 0) return true;
    DOERROR("file " + FILES[FID_TMP2].DIRNAME + "/" + FILES[FID_TMP2].FNAME + " could not be deleted");
    return false;
}

// The work file of an episode block whose reading failed; false, for the caller to return.
bool forget_work_file() {
    TEXT_ERASE(FID_TMP2);
    return false;
}

// ---- export ----

void put(const std::string& S) { TEXT_WRITELN(FID_CLP, S); }

// A language block per language: the tag, the text unless it is empty, the closing tag.
void put_names(const std::string* NAMES) {
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        put(open_tag(l));
        if (!NAMES[l].empty()) put(NAMES[l]);
        put(close_tag(l));
    }
}

// A text of display lines as its paragraphs: one line per hard break ("^"), the rest after the
// last break only when it holds more than blanks.
void put_paragraphs(const LINESTYP& T, int32_t N) {
    const std::string s = joined(T, N);
    size_t from = 0;
    for (size_t p; (p = s.find('^', from)) != std::string::npos; from = p + 1) put(s.substr(from, p - from));
    const std::string rest = right_trimmed(s.substr(from));
    if (!rest.empty()) put(rest);
}

void put_paragraph_blocks(const MULTILITERALTYP& T, const MULTILINENTYP& N) {
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        put(open_tag(l));
        put_paragraphs(T[static_cast<size_t>(l)], N[static_cast<size_t>(l)]);
        put(close_tag(l));
    }
}

void put_mission(const std::string& FNAME) {
    const MISSIONTYP& m = MISSION;
    put("<mission>");
    put("<filename>" + FNAME + "</filename>");
    put("<missionname>");
    put_names(m.NAM.data());
    put("</missionname>");
    put("<description>");
    put_paragraph_blocks(m.DESCRIPTION, m.DESCLINEN);
    put("</description>");
    put("<navigation>");
    for (int32_t t = 0; t < m.TRIGGERN && t < TRIGGERMAXN; t++) {
        put("<trigger>");
        put_names(m.TRIGGERS[t].TRIGGERTEXT.data());
        put("</trigger>");
    }
    for (int32_t c = 0; c < m.COURSEN && c < COURSEMAXN; c++) {
        put("<course>");
        for (int32_t p = 0; p < m.COURSES[c].PTN && p < COURSEPTSMAXN; p++) {
            put("<point>");
            put_names(m.COURSES[c].PTS[p].PTTEXT.data());
            put("</point>");
        }
        put("</course>");
    }
    put("</navigation>");
    put("<dialogs>");
    for (int32_t s = 0; s < m.TEXTSERIESN && s < TEXTSERIESMAXN; s++) {
        const std::string kind = s == 0 ? "briefing" : "message";
        put("<" + kind + ">");
        for (int32_t t = 0; t < m.TEXTSERIES[s].TEXTN && t < TEXTMAXN; t++) {
            const TEXTTYP& x = m.TEXTSERIES[s].TEXTS[t];
            put("<text>");
            put("<speaker>" + x.OBJNAME + "</speaker>");
            put_paragraph_blocks(x.TEXT, x.LINEN);
            put("</text>");
        }
        put("</" + kind + ">");
    }
    put("</dialogs>");
    put("</mission>");
}

// Drops the unfinished export: the open file and every scratch written so far; then MESSAGE is
// the fatal error ("" when the routine that failed has reported it).
void abandon_export(const std::vector<std::string>& SCRATCHES, const std::string& MESSAGE) {
    try {
        TEXT_CLOSE(FID_CLP);
    } catch (const TextIoError&) {
        // it goes in any case
    }
    for (const std::string& c : SCRATCHES) {
        TEXT_ASSIGN(FID_CLP, scratch_name(c));
        TEXT_ERASE(FID_CLP);
    }
    if (!MESSAGE.empty()) DOERROR(MESSAGE);
}

// Writes the file of the selected campaign C under its scratch name; false after a fatal error.
bool export_campaign(const std::string& C, std::vector<std::string>& SCRATCHES) {
    TEXT_CHDIR(FID_CLP, CLIPFOLDER);
    TEXT_ASSIGN(FID_CLP, scratch_name(C));
    const int32_t r = TEXT_CREATE(FID_CLP);
    if (r != 0) {
        abandon_export(SCRATCHES, "file " + clip_name(C) + " " + num(r));
        return false;
    }
    SCRATCHES.push_back(C);
    text_close_guard guard(FID_CLP);
    // The routines called on the way report their own failures.
    auto stopped = [&]() {
        if (!ISERROR()) return false;
        abandon_export(SCRATCHES, "");
        return true;
    };
    try {
        put("<?xml version=\"1.0\"?>");
        put("<campaign>");
        put("<campaignname>");
        put_names(CMPHEAD.CMPNAME);
        put("</campaignname>");
        put("<description>");
        put_paragraph_blocks(CMPHEAD.CMPDESCRIPTION, CMPHEAD.CMPDESCLINEN);
        put("</description>");

        put("<episodes>");
        for (int32_t j = 0; j < CMPHEAD.EPIN; j++) {
            FOCUS = j;
            GET_EPISODE();
            if (stopped()) return false;
            LOAD_EPISODE();
            if (stopped()) return forget_work_file();
            put("<episodename>");
            for (int32_t l = 0; l < LANGUAGEN; l++) {
                put(open_tag(l));
                if (!TEXTBUFF[EPINAMEBUFF - l].empty()) put(TEXTBUFF[EPINAMEBUFF - l]);
                put(close_tag(l));
            }
            put("</episodename>");
        }
        put("</episodes>");
        if (!drop_work_file() && stopped()) return false;

        for (const std::string& name : text_list_folder(FILES[FID_MIS].DIRNAME, MISEXTS)) {
            LOADMISSION(name);
            if (stopped()) return false;
            put_mission(name);
        }
        put("</campaign>");
        TEXT_CLOSE(FID_CLP);
    } catch (const TextIoError& e) {
        abandon_export(SCRATCHES, "file " + clip_name(C) + " " + num(text_io_code(e)));
        return false;
    }
    return true;
}

// Gives every complete scratch its name.  A rename that fails takes the files renamed before it
// away again: a partial set would make the next start stop for the campaigns without a file.
bool publish(const std::vector<std::string>& SCRATCHES) {
    for (size_t i = 0; i < SCRATCHES.size(); i++) {
        TEXT_ASSIGN(FID_CLP, scratch_name(SCRATCHES[i]));
        const int32_t r = TEXT_RENAME(FID_CLP, CLIPFOLDER + "/" + clip_name(SCRATCHES[i]));
        if (r == 0) continue;
        for (size_t k = 0; k < i; k++) {
            TEXT_ASSIGN(FID_CLP, clip_name(SCRATCHES[k]));
            TEXT_ERASE(FID_CLP);
        }
        abandon_export(std::vector<std::string>(SCRATCHES.begin() + static_cast<std::ptrdiff_t>(i), SCRATCHES.end()),
                       "file " + clip_name(SCRATCHES[i]) + " " + num(r));
        return false;
    }
    return true;
}

// ---- import ----

// The exchange file being read, non-comment lines only.  Its end is remembered: a text block
// the file does not hold to its end is never taken.
struct clip_reader {
    explicit clip_reader(const std::string& N) : NAME(N) {}
    std::string NAME;  // for messages
    bool ENDED = false;
    std::string LINE;

    bool next() {
        if (!ENDED && read_data_line(FID_CLP, LINE)) return true;
        ENDED = true;
        LINE.clear();
        return false;
    }
    // Up to the next line that contains S.
    bool search(const std::string& S) {
        while (next())
            if (LINE.find(S) != std::string::npos) return true;
        return false;
    }
    void skip(int32_t N) {
        for (int32_t k = 0; k < N; k++) next();
    }
    // One name per language; an empty block keeps the name.
    void names(std::string* NAMES) {
        for (int32_t l = 0; l < LANGUAGEN; l++) {
            skip(2);
            if (LINE == close_tag(l)) continue;
            NAMES[l] = short_text(LINE);
            next();
        }
    }
    // One text per language in paragraph form, wrapped by the editor WRAPPER into display lines.
    void paragraphs(int32_t WRAPPER, MULTILITERALTYP& T, MULTILINENTYP& N) {
        for (int32_t l = 0; l < LANGUAGEN; l++) {
            LINESTYP& t = T[static_cast<size_t>(l)];
            int32_t& n = N[static_cast<size_t>(l)];
            std::vector<std::string> pieces;
            skip(2);
            while (!ENDED && LINE != close_tag(l)) {
                const std::string s = LINE + "^";
                for (size_t p = 0; p < s.size(); p += PIECELEN) pieces.push_back(s.substr(p, PIECELEN));
                next();
            }
            if (pieces.empty())
                pieces.push_back(" ");
            else
                pieces.back().back() = ' ';  // the final break
            // A text holding "//" went out as a line that no reader sees: it cannot have come back.
            if (joined(t, n).find("//") != std::string::npos) continue;
            for (int32_t k = 0; k < TEXTMAXLINEN; k++)
                TEXTBUFF[k] = static_cast<size_t>(k) < pieces.size() ? pieces[static_cast<size_t>(k)] : "";
            LINESTYP wrapped;
            int32_t wn = TEXTMAXLINEN;
            PRINT_EDITOR(WRAPPER, wrapped.data(), wn);
            t = wrapped;
            n = wn;
        }
    }
};

bool mission_changed(const MISSIONTYP& A, const MISSIONTYP& B) {
    auto para = [](const MULTILITERALTYP& TA, const MULTILINENTYP& NA, const MULTILITERALTYP& TB,
                   const MULTILINENTYP& NB) {
        for (size_t l = 0; l < LANGUAGEN; l++)
            if (!same_lines(TA[l], NA[l], TB[l], NB[l])) return true;
        return false;
    };
    if (A.NAM != B.NAM || para(A.DESCRIPTION, A.DESCLINEN, B.DESCRIPTION, B.DESCLINEN)) return true;
    for (int32_t t = 0; t < A.TRIGGERN && t < TRIGGERMAXN; t++)
        if (A.TRIGGERS[t].TRIGGERTEXT != B.TRIGGERS[t].TRIGGERTEXT) return true;
    for (int32_t c = 0; c < A.COURSEN && c < COURSEMAXN; c++)
        for (int32_t p = 0; p < A.COURSES[c].PTN && p < COURSEPTSMAXN; p++)
            if (A.COURSES[c].PTS[p].PTTEXT != B.COURSES[c].PTS[p].PTTEXT) return true;
    for (int32_t s = 0; s < A.TEXTSERIESN && s < TEXTSERIESMAXN; s++)
        for (int32_t t = 0; t < A.TEXTSERIES[s].TEXTN && t < TEXTMAXN; t++) {
            const TEXTTYP& x = A.TEXTSERIES[s].TEXTS[t];
            const TEXTTYP& y = B.TEXTSERIES[s].TEXTS[t];
            if (para(x.TEXT, x.LINEN, y.TEXT, y.LINEN)) return true;
        }
    return false;
}

// The texts of the mission block whose file name line was read last, into MISSION.
void read_mission(clip_reader& R) {
    MISSIONTYP& m = MISSION;
    R.search("<missionname>");
    R.names(m.NAM.data());
    R.next();
    R.search("<description>");
    R.paragraphs(WRAPMISDESC, m.DESCRIPTION, m.DESCLINEN);
    R.next();
    R.search("<navigation>");
    for (int32_t t = 0; t < m.TRIGGERN && t < TRIGGERMAXN; t++) {
        R.next();
        R.names(m.TRIGGERS[t].TRIGGERTEXT.data());
        R.next();
    }
    for (int32_t c = 0; c < m.COURSEN && c < COURSEMAXN; c++) {
        R.next();
        for (int32_t p = 0; p < m.COURSES[c].PTN && p < COURSEPTSMAXN; p++) {
            R.next();
            R.names(m.COURSES[c].PTS[p].PTTEXT.data());
            R.next();
        }
        R.next();
    }
    R.next();
    R.search("<dialogs>");
    for (int32_t s = 0; s < m.TEXTSERIESN && s < TEXTSERIESMAXN; s++) {
        R.next();
        for (int32_t t = 0; t < m.TEXTSERIES[s].TEXTN && t < TEXTMAXN; t++) {
            TEXTTYP& x = m.TEXTSERIES[s].TEXTS[t];
            R.skip(2);  // the text tag and the speaker, which is not taken
            R.paragraphs(WRAPTEXT, x.TEXT, x.LINEN);
            R.next();
        }
        R.next();
    }
    R.next();
}

// Opens the exchange file of campaign C from its start; false after a fatal error.
bool open_clipboard(const std::string& C) {
    TEXT_CHDIR(FID_CLP, CLIPFOLDER);
    TEXT_ASSIGN(FID_CLP, clip_name(C));
    const int32_t r = TEXT_OPENREAD(FID_CLP);
    if (r == 0) return true;
    DOERROR("file " + clip_name(C) + " " + num(r));
    return false;
}

// The campaign's name, description and episode names; false after a fatal error.
bool import_campaign_texts(const std::string& C) {
    if (!open_clipboard(C)) return false;
    text_close_guard guard(FID_CLP);
    clip_reader rd(clip_name(C));
    const std::string episodes = FILES[FID_EPI].DIRNAME + "/" + FILES[FID_EPI].FNAME;

    for (int32_t l = 0; l < LANGUAGEN; l++) BUFFCMPNAME[l] = CMPHEAD.CMPNAME[l];
    BUFFCMPDESCLINEN = CMPHEAD.CMPDESCLINEN;
    BUFFCMPDESCRIPTION = CMPHEAD.CMPDESCRIPTION;
    rd.search("<campaignname>");
    rd.names(CMPHEAD.CMPNAME);
    rd.next();
    rd.search("<description>");
    rd.paragraphs(WRAPTEXT, CMPHEAD.CMPDESCRIPTION, CMPHEAD.CMPDESCLINEN);
    rd.next();
    bool changed = false;
    for (size_t l = 0; l < LANGUAGEN; l++)
        changed =
            changed || CMPHEAD.CMPNAME[l] != BUFFCMPNAME[l] ||
            !same_lines(CMPHEAD.CMPDESCRIPTION[l], CMPHEAD.CMPDESCLINEN[l], BUFFCMPDESCRIPTION[l], BUFFCMPDESCLINEN[l]);
    if (rd.ENDED) {
        for (int32_t l = 0; l < LANGUAGEN; l++) CMPHEAD.CMPNAME[l] = BUFFCMPNAME[l];
        CMPHEAD.CMPDESCLINEN = BUFFCMPDESCLINEN;
        CMPHEAD.CMPDESCRIPTION = BUFFCMPDESCRIPTION;
        DOWARNING("file " + rd.NAME + " ends before the texts of the campaign");
        return true;
    }
    if (changed) {
        CHANGE_CAMPAIGN(C);
        if (ISERROR()) return false;
        LOGENTRY("text changed: " + episodes);
    }

    // Episodes go by position in the file.
    rd.search("<episodes>");
    for (int32_t j = 0; j < CMPHEAD.EPIN; j++) {
        FOCUS = j;
        GET_EPISODE();
        if (ISERROR()) return false;
        LOAD_EPISODE();
        if (ISERROR()) return forget_work_file();
        std::string old[LANGUAGEN];
        std::string name[LANGUAGEN];
        for (int32_t l = 0; l < LANGUAGEN; l++) old[l] = name[l] = TEXTBUFF[EPINAMEBUFF - l];
        rd.search("<episodename>");
        rd.names(name);
        rd.next();
        if (rd.ENDED) {
            DOWARNING("file " + rd.NAME + " ends before the name of episode " + num(j));
            break;
        }
        changed = false;
        for (int32_t l = 0; l < LANGUAGEN; l++) {
            if (name[l] == old[l]) continue;
            TEXTBUFF[EPINAMEBUFF - l] = name[l];
            changed = true;
        }
        if (!changed) continue;
        DELETE_EPISODE();
        if (ISERROR()) return false;
        SAVE_EPISODE();
        if (ISERROR()) return false;
        PUT_EPISODE();
        if (ISERROR()) return false;
        LOGENTRY("text changed: " + episodes);
    }
    rd.next();
    return drop_work_file();
}

// The texts of every mission file of the selected campaign C; false after a fatal error.
bool import_missions(const std::string& C) {
    const std::string folder = FILES[FID_MIS].DIRNAME;
    for (const std::string& name : text_list_folder(folder, MISEXTS)) {
        if (!open_clipboard(C)) return false;
        text_close_guard guard(FID_CLP);
        clip_reader rd(clip_name(C));
        LOADMISSION(name);
        if (ISERROR()) return false;
        BUFFMISSION = MISSION;
        if (!rd.search("<filename>" + MISSION.FILENAME + "</filename>")) {
            LOGENTRY("mission not found in clipboard: " + name);
            continue;
        }
        read_mission(rd);
        if (rd.ENDED) {
            DOWARNING("file " + rd.NAME + " ends in the texts of mission " + name);
            continue;
        }
        if (!mission_changed(MISSION, BUFFMISSION)) continue;
        SAVEMISSION();
        if (ISERROR()) return false;
        LOGENTRY("text changed: " + folder + "/" + name);
    }
    return true;
}

// The exchange file of campaign C is there, found as the reader finds it.
bool clip_file_exists(const std::string& C) {
    struct stat st {};
    return stat(text_resolve_path(CLIPFOLDER + "/" + clip_name(C)).c_str(), &st) == 0;
}

// A dialog that is never drawn: its two editors only wrap the texts read.
void build_wrappers() {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_EDITOR(WRAPMISDESC, "", TEXTBUFF, TEXTMAXLINEN, TEXTMAXLINEN, misdesc_editor_width(), 0, MISDESCEDITORFW);
    INSERT_EDITOR(WRAPTEXT, "", TEXTBUFF, TEXTMAXLINEN, TEXTMAXLINEN, TEXTEDITORW, 0, TEXTEDITORFW);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(-1, -1);
}

}  // namespace

void EXPORT_CLIPBOARDS() {
    // After a fatal error (the exit procedures of a failed run) every step would stop at its
    // first check, but only once the old files were deleted: they are left alone instead.
    if (!TEXTCHANGES || ISERROR()) return;
    DELETE_CLIPBOARDS();
    if (ISERROR()) return;
    std::vector<std::string> scratches;
    for (int32_t i = 0; i < CAMPAIGNDEFNAMELIST.N; i++) {
        SET_CAMPAIGN(i);
        if (ISERROR()) {
            abandon_export(scratches, "");
            return;
        }
        if (!export_campaign(CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(i)], scratches)) return;
    }
    if (!publish(scratches)) return;
    LOGENTRY("text export done");
}

void mark_text_change() {
    TEXTCHANGES = true;
    const int32_t campaign = CAMPAIGN, focus = FOCUS, textn = TEXTBUFFN;
    std::vector<std::string> texts(TEXTBUFF, TEXTBUFF + TEXTBUFFSIZE);
    static MISSIONTYP mission;  // too big for the stack
    mission = MISSION;
    EXPORT_CLIPBOARDS();
    if (ISERROR()) return;
    MISSION = mission;
    std::copy(texts.begin(), texts.end(), TEXTBUFF);
    TEXTBUFFN = textn;
    FOCUS = focus;
    if (campaign >= 0 && campaign < CAMPAIGNDEFNAMELIST.N) SET_CAMPAIGN(campaign);
}

void IMPORT_CLIPBOARDS() {
    TEXTCHANGES = false;
    if (clipboard_files().empty()) {
        TEXTCHANGES = true;
        EXPORT_CLIPBOARDS();
        if (!ISERROR()) TEXTCHANGES = false;
        return;
    }
    build_wrappers();
    if (ISERROR()) return;
    bool missing = false;
    for (int32_t i = 0; i < CAMPAIGNDEFNAMELIST.N; i++) {
        SET_CAMPAIGN(i);
        if (ISERROR()) return;
        const std::string c = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(i)];
        // A campaign made by an editor that was stopped before its exit procedures: nothing
        // to take in, and the export at exit writes its file.
        if (!clip_file_exists(c)) {
            LOGENTRY("no exchange file for " + c);
            missing = true;
            continue;
        }
        if (!import_campaign_texts(c) || !import_missions(c)) return;
    }
    if (missing) TEXTCHANGES = true;
    LOGENTRY("text import done");
}
