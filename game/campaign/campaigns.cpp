// Campaign folders: the two campaign lists, the selected campaign and its header in the episode
// file, and the editor's small file utilities.
#include "game/campaign/campaigns.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/gamefiles.h"
#include "model/kormain.h"

int32_t CAMPAIGN = NONE;
CAMPAIGNHEADTYP CMPHEAD;
int32_t FIRSTFANCAMPAIGN = 0;
int32_t SYSCAMPAIGN = NONE;

void reset_campaigns() {
    CAMPAIGN = NONE;
    CMPHEAD = CAMPAIGNHEADTYP{};
    FIRSTFANCAMPAIGN = 0;
    SYSCAMPAIGN = NONE;
}

namespace {

constexpr int32_t DELETEATTEMPTS = 10;
constexpr int32_t DELETEWAIT = 100;  // ms after every failed attempt

std::string num(int64_t V) { return std::to_string(V); }
bool not_found(int32_t CODE) { return CODE == 2 || CODE == 1002; }
bool has_hash(const std::string& S) { return S.find('#') != std::string::npos; }

std::string campaign_folder(const std::string& C) { return "campaign/" + C; }
std::string episode_path(const std::string& C) { return campaign_folder(C) + "/" + FILES[FID_EPI].FNAME; }

std::string tag(int32_t L) { return campaign_tag(L); }

// A text the header writes must not turn its line into a comment; author, description and race
// lines must also hold no "#", or every reader that counts the header's "#" lines is thrown off.
std::string header_text(std::string S, bool HASHOK) {
    for (size_t p; (p = S.find("//")) != std::string::npos;) S.erase(p, 1);
    if (!HASHOK)
        for (char& c : S)
            if (c == '#') c = ' ';
    return S;
}

// The number of the line the episode file's entry read last.
int32_t episode_line() {
    const FILETYP& e = FILES[FID_EPI];
    return e.RMODE == MNORMAL ? e.NF.LINE : e.CF.LINE;
}

// A number of the header into V; for one that is no number the message naming file and line
// (nothing is taken for it: a header read wrong would be written back wrong).
std::string bad_header_int(const std::string& C, const std::string& TEXT, const std::string& WHAT, int32_t& V) {
    V = 0;
    if (parse_int32(trim_blanks(TEXT), V)) return "";
    return "file " + episode_path(C) + " line " + num(episode_line()) + ": " + WHAT + " \"" + TEXT +
           "\" is not a number";
}

// The same while reading the header: false after the fatal error.
bool header_int(const std::string& C, const std::string& TEXT, const std::string& WHAT, int32_t& V) {
    const std::string bad = bad_header_int(C, TEXT, WHAT, V);
    if (bad.empty()) return true;
    DOERROR(bad);
    return false;
}

bool next_int_field(const std::string& C, std::string& LINE, const std::string& WHAT, int32_t& V) {
    std::string field;
    GETS(LINE, field);
    return header_int(C, field, WHAT, V);
}

// The header as read, and the file's language count.
struct header_rec {
    int32_t L = 0;
    CAMPAIGNHEADTYP HEAD;
};

// Reads the header of the open episode file of campaign C; false after a fatal error.
bool read_header(const std::string& C, header_rec& H) {
    std::string line;
    auto next = [&]() {
        if (read_data_line(FID_EPI, line)) return true;
        DOERROR("file " + episode_path(C) + " ends in its header");
        return false;
    };
    if (!next()) return false;  // the format version, not used
    if (!next() || !header_int(C, line, "language count", H.L)) return false;
    if (H.L < 1) {
        DOERROR("file " + episode_path(C) + ": language count " + num(H.L));
        return false;
    }
    if (H.L > LANGUAGEN) DOWARNING("file " + episode_path(C) + ": languages beyond the second ignored");
    for (int32_t l = 0; l < H.L; l++) {
        if (!next()) return false;
        if (l < LANGUAGEN) H.HEAD.CMPNAME[l] = short_text(line.size() > 4 ? line.substr(4) : "");
    }

    if (!next()) return false;
    int32_t classtyp = 0;
    if (!next_int_field(C, line, "class", classtyp)) return false;
    H.HEAD.CMPCLASS = classtyp >> 8;
    H.HEAD.CMPTYP = classtyp & 255;
    std::string placeholder;
    GETS(line, placeholder);
    if (!next_int_field(C, line, "image", H.HEAD.CMPIMAGE)) return false;
    GETS(line, H.HEAD.CMPRACENAME);
    H.HEAD.CMPRACENAME = short_text(H.HEAD.CMPRACENAME);
    H.HEAD.CMPRACE = SEARCH_STRINGLIST(RACEDEFNAMELIST, H.HEAD.CMPRACENAME);

    if (!next()) return false;
    bool* flags[4] = {&H.HEAD.CMPSYSTEM, &H.HEAD.CMPPLAYABLE, &H.HEAD.CMPAVAILABLE, &H.HEAD.CMPEDITABLE};
    for (bool* f : flags) {
        int32_t v = 0;
        if (!next_int_field(C, line, "flag", v)) return false;
        *f = (v & 255) != 0;
    }
    if (!next()) return false;
    H.HEAD.CMPAUTHOR = short_text(line);

    // Each description: the opening tag, then its lines up to the closing tag; an empty
    // description is only the two tags.
    bool toolong = false;
    for (int32_t l = 0; l < H.L; l++) {
        if (!next()) return false;
        int32_t n = 0;
        for (;;) {
            if (!next()) return false;
            if (!line.empty() && line[0] == '#') break;
            if (l >= LANGUAGEN) continue;
            if (n < CMPDESCLINEMAXN)
                H.HEAD.CMPDESCRIPTION[static_cast<size_t>(l)][static_cast<size_t>(n++)] = short_text(line);
            else
                toolong = true;
        }
        if (l < LANGUAGEN) H.HEAD.CMPDESCLINEN[static_cast<size_t>(l)] = n;
    }
    if (toolong)
        DOWARNING("file " + episode_path(C) + ": description lines beyond the " + num(CMPDESCLINEMAXN) + "th ignored");
    for (int32_t l = H.L; l < LANGUAGEN; l++) {
        H.HEAD.CMPNAME[l].clear();
        H.HEAD.CMPDESCRIPTION[static_cast<size_t>(l)][0] = " ";
        H.HEAD.CMPDESCLINEN[static_cast<size_t>(l)] = 1;
    }

    return next() && header_int(C, line, "episode count", H.HEAD.EPIN);
}

// The file-table folders a selection points at, restored unless the selection succeeds.
struct folder_guard {
    static constexpr int32_t IDS[5] = {FID_EPI, FID_TMP1, FID_TMP2, FID_MIS, FID_TMPMIS};
    std::string SAVED[5];
    bool KEEP = false;
    folder_guard() {
        for (int32_t i = 0; i < 5; i++) SAVED[i] = FILES[IDS[i]].DIRNAME;
    }
    ~folder_guard() {
        if (KEEP) return;
        for (int32_t i = 0; i < 5; i++) FILES[IDS[i]].DIRNAME = SAVED[i];
    }
    folder_guard(const folder_guard&) = delete;
    folder_guard& operator=(const folder_guard&) = delete;
};

void write_description(int32_t L) {
    int32_t n = CMPHEAD.CMPDESCLINEN[static_cast<size_t>(L)];
    if (n < 0) n = 0;
    if (n > CMPDESCLINEMAXN) n = CMPDESCLINEMAXN;
    // One blank line stands for an empty description, so the block keeps a line to read.
    if (n == 0) rewrite_line(" ");
    for (int32_t k = 0; k < n; k++)
        rewrite_line(header_text(CMPHEAD.CMPDESCRIPTION[static_cast<size_t>(L)][static_cast<size_t>(k)], false));
}

std::string race_text() {
    if (CMPHEAD.CMPRACE >= 0 && CMPHEAD.CMPRACE < RACEDEFNAMELIST.N)
        return RACEDEFNAMELIST.LIST[static_cast<size_t>(CMPHEAD.CMPRACE)];
    return CMPHEAD.CMPRACENAME;
}

// The body of the header rewrite of campaign C.
bool rewrite_header(const std::string& C) {
    std::string line;
    auto next = [&]() { return rewrite_next(line) || rewrite_fail("file " + episode_path(C) + " ends in its header"); };
    if (!next()) return false;
    rewrite_line("0");
    if (!next()) return false;
    int32_t oldl = 0;
    if (std::string bad = bad_header_int(C, line, "language count", oldl); !bad.empty()) return rewrite_fail(bad);
    if (oldl < 1) return rewrite_fail("file " + episode_path(C) + ": language count " + num(oldl));
    rewrite_line(num(LANGUAGEN));
    for (int32_t l = 0; l < oldl; l++) {
        if (!next()) return false;
        if (l < LANGUAGEN) rewrite_line(tag(l) + header_text(CMPHEAD.CMPNAME[l], true));
    }
    for (int32_t l = oldl; l < LANGUAGEN; l++) rewrite_line(tag(l) + header_text(CMPHEAD.CMPNAME[l], true));

    if (!next()) return false;
    rewrite_line(num(static_cast<int64_t>(CMPHEAD.CMPCLASS) * 256 + CMPHEAD.CMPTYP) + ", dummy, " +
                 num(CMPHEAD.CMPIMAGE) + ", " + header_text(race_text(), false));
    if (!next()) return false;
    auto bit = [](bool B) { return std::string(B ? "1" : "0"); };
    rewrite_line(bit(CMPHEAD.CMPSYSTEM) + ", " + bit(CMPHEAD.CMPPLAYABLE) + ", " + bit(CMPHEAD.CMPAVAILABLE) + ", " +
                 bit(CMPHEAD.CMPEDITABLE));
    if (!next()) return false;
    rewrite_line(header_text(CMPHEAD.CMPAUTHOR, false));

    for (int32_t l = 0; l < oldl; l++) {
        if (!next()) return false;  // the opening tag
        const bool kept = l < LANGUAGEN;
        if (kept) {
            rewrite_line(line);
            write_description(l);
        }
        do {
            if (!next()) return false;
        } while (!has_hash(line));
        if (kept) rewrite_line(line);
    }
    for (int32_t l = oldl; l < LANGUAGEN; l++) {
        rewrite_line(tag(l));
        write_description(l);
        rewrite_line(tag(l));
    }

    // Every episode block holds one name line per language of the header.
    if (oldl != LANGUAGEN) {
        if (!next()) return false;
        rewrite_line(line);
        int32_t epin = 0;
        if (std::string bad = bad_header_int(C, line, "episode count", epin); !bad.empty()) return rewrite_fail(bad);
        for (int32_t e = 0; e < epin; e++) {
            for (int32_t l = 0; l < oldl; l++) {
                for (;;) {
                    if (!rewrite_next(line))
                        return rewrite_fail("file " + episode_path(C) + " ends in episode " + num(e));
                    if (has_hash(line)) break;
                    rewrite_line(line);  // mission count and names of the episode before
                }
                if (l < LANGUAGEN) rewrite_line(line);
            }
            for (int32_t l = oldl; l < LANGUAGEN; l++) rewrite_line(tag(l));
        }
    }
    rewrite_rest();
    return true;
}

// Where each entry of CAMPAIGNDEFNAMELIST was read: list file and line.
std::vector<std::string> listed_at;

// Appends the valid entries of a list file to CAMPAIGNDEFNAMELIST.
void read_campaign_list(int32_t FID, bool SYSTEMLIST) {
    const std::string path = FILES[FID].DIRNAME + "/" + FILES[FID].FNAME;
    int32_t r = TEXT_OPENREAD(FID);
    if (r != 0) {
        // A missing fan list only means that nobody has made a campaign yet.
        if (!SYSTEMLIST && !not_found(r)) DOWARNING("file " + path + " " + num(r) + ": no fan campaigns listed");
        return;
    }
    try {
        std::string line;
        while (read_data_line(FID, line)) {
            std::string name = short_text(trim_blanks(line));
            if (name.empty()) continue;
            if (!campaign_folder_ok(name)) {
                DOWARNING("file " + path + ": campaign folder \"" + name + "\" refused");
                continue;
            }
            GET_STRINGLIST(CAMPAIGNDEFNAMELIST, 1, true);
            CAMPAIGNDEFNAMELIST.LIST.back() = name;
            const FILETYP& e = FILES[FID];
            listed_at.push_back(path + " line " + num(e.RMODE == MNORMAL ? e.NF.LINE : e.CF.LINE));
        }
    } catch (const TextIoError& e) {
        TEXT_CLOSE(FID);
        DOWARNING(e.what());
        return;
    }
    TEXT_CLOSE(FID);
}

bool starts_with_ignoring_case(const std::string& S, const std::string& PREFIX) {
    if (S.size() < PREFIX.size()) return false;
    for (size_t i = 0; i < PREFIX.size(); i++) {
        char a = S[i], b = PREFIX[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

// ---- names ----

bool header_text_ok(const std::string& S, bool HASHOK) {
    return S.find("//") == std::string::npos && (HASHOK || S.find('#') == std::string::npos);
}

bool campaign_folder_ok(const std::string& NAME) {
    if (NAME.empty() || NAME.size() > STRLISTLEN) return false;
    for (char c : NAME) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool mission_file_name_ok(const std::string& NAME) {
    return !NAME.empty() && NAME.size() <= STRLISTLEN && NAME[0] != '.' && text_plain_name(NAME);
}

int32_t campaign_index(const std::string& NAME) { return SEARCH_STRINGLIST(CAMPAIGNDEFNAMELIST, NAME); }

// ---- selection and header ----

void SET_CAMPAIGN(int32_t NR) {
    if (NR < 0 || NR >= CAMPAIGNDEFNAMELIST.N) {
        DOERROR("campaign " + num(NR) + " not listed");
        return;
    }
    const std::string c = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(NR)];
    if (!campaign_folder_ok(c)) {
        DOERROR("campaign folder \"" + c + "\" refused");
        return;
    }
    folder_guard folders;
    const std::string dir = campaign_folder(c);
    TEXT_CHDIR(FID_EPI, dir);
    TEXT_CHDIR(FID_TMP1, dir);
    TEXT_CHDIR(FID_TMP2, dir);
    TEXT_CHDIR(FID_MIS, dir + "/mission");
    TEXT_CHDIR(FID_TMPMIS, dir + "/mission");
    if (!open_data_file(FID_EPI, false)) return;
    header_rec h;
    bool ok = false;
    try {
        ok = read_header(c, h);
    } catch (const TextIoError& e) {
        TEXT_CLOSE(FID_EPI);
        DOERROR(e.what());
        return;
    }
    TEXT_CLOSE(FID_EPI);
    if (!ok) return;

    folders.KEEP = true;
    CMPHEAD = h.HEAD;
    CAMPAIGN = NR;
    // Every episode file in use carries both languages.
    if (h.L < LANGUAGEN) CHANGE_CAMPAIGN(c);
}

int32_t borrow_campaign(int32_t NR) {
    const int32_t before = CAMPAIGN;
    if (before != NR) SET_CAMPAIGN(NR);
    return before;
}

void give_back_campaign(int32_t BEFORE, int32_t NR) {
    if (BEFORE != NR && BEFORE != NONE) SET_CAMPAIGN(BEFORE);
}

void CHANGE_CAMPAIGN(const std::string& CNAME) {
    if (!campaign_folder_ok(CNAME)) {
        DOERROR("campaign folder \"" + CNAME + "\" refused");
        return;
    }
    TEXT_CHDIR(FID_EPI, campaign_folder(CNAME));
    TEXT_CHDIR(FID_TMP1, campaign_folder(CNAME));
    rewrite_file(FID_EPI, FID_TMP1, false, [&]() { return rewrite_header(CNAME); });
}

void GET_CAMPAIGNS(int32_t SETCAMPAIGN) {
    listed_at.clear();
    FREE_STRINGLIST(CAMPAIGNDEFNAMELIST);
    FREE_STRINGLIST(CAMPAIGNNAMELIST);
    read_campaign_list(FID_CMP, true);
    if (CAMPAIGNDEFNAMELIST.N == 0) {
        DOERROR("file " + FILES[FID_CMP].DIRNAME + "/" + FILES[FID_CMP].FNAME + " could not be read");
        return;
    }
    LOGENTRY(num(CAMPAIGNDEFNAMELIST.N) + " campaigns listed");
    FIRSTFANCAMPAIGN = CAMPAIGNDEFNAMELIST.N;
    read_campaign_list(FID_CMPFAN, false);
    LOGENTRY(num(CAMPAIGNDEFNAMELIST.N - FIRSTFANCAMPAIGN) + " fan-campaigns listed");

    GET_STRINGLIST(CAMPAIGNNAMELIST, CAMPAIGNDEFNAMELIST.N, false);
    SYSCAMPAIGN = NONE;
    const int32_t lang = (LANGUAGE >= 0 && LANGUAGE < LANGUAGEN) ? LANGUAGE : 0;
    for (int32_t i = 0; i < CAMPAIGNDEFNAMELIST.N; i++) {
        // A name the list holds but the disk does not (a list cut inside a line, a folder
        // gone): the message says where the list names it.
        const std::string c = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(i)];
        struct stat st {};
        if (stat(text_resolve_path(campaign_folder(c)).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            DOERROR("file " + listed_at[static_cast<size_t>(i)] + ": campaign folder " + campaign_folder(c) +
                    " not found");
            return;
        }
        SET_CAMPAIGN(i);
        if (ISERROR()) return;
        CAMPAIGNNAMELIST.LIST[static_cast<size_t>(i)] = CMPHEAD.CMPNAME[lang];
        if (i < FIRSTFANCAMPAIGN && CMPHEAD.CMPSYSTEM) SYSCAMPAIGN = i;
    }
    if (SYSCAMPAIGN == NONE) {
        DOERROR("no system campaign found");
        return;
    }
    LOGENTRY("system campaign: " + num(SYSCAMPAIGN));
    if (SETCAMPAIGN > CAMPAIGNDEFNAMELIST.N - 1) SETCAMPAIGN = CAMPAIGNDEFNAMELIST.N - 1;
    if (SETCAMPAIGN < 0) SETCAMPAIGN = 0;
    SET_CAMPAIGN(SETCAMPAIGN);
}

// ---- file utilities of the editor ----

bool FILE_DELETE(const std::string& FNAME) {
    for (int32_t attempt = 0; attempt < DELETEATTEMPTS; attempt++) {
        std::string path = text_resolve_path(FNAME);
        errno = 0;
        // A file that is not there is as gone as a deleted one.
        if (TEXTFILEHOOKS.remove(path.c_str()) == 0 || errno == ENOENT) return true;
        TEXTFILEHOOKS.sleep(DELETEWAIT);
    }
    return false;
}

std::vector<std::string> clipboard_files() {
    std::vector<std::string> names;
    for (const std::string& name : text_list_folder(".", "xml"))
        if (starts_with_ignoring_case(name, "clipboard_")) names.push_back(name);
    return names;
}

void DELETE_CLIPBOARDS() {
    for (const std::string& name : clipboard_files()) {
        if (!FILE_DELETE("./" + name)) {
            DOERROR("file ./" + name + " could not be deleted");
            return;
        }
    }
}

void COPY_TEMPLATE(const std::string& CNAME, const std::string& TNAME, const std::string& EXT) {
    // CNAME is a campaign folder, or one followed by "/mission" for a mission template.
    size_t slash = CNAME.find('/');
    bool ok =
        campaign_folder_ok(CNAME.substr(0, slash)) && (slash == std::string::npos || CNAME.substr(slash) == "/mission");
    if (!ok || !text_plain_name(TNAME + ".txt") || !mission_file_name_ok(TNAME + EXT)) {
        DOERROR("template " + TNAME + EXT + " for campaign folder \"" + CNAME + "\" refused");
        return;
    }
    TEXT_CHDIR(FID_TPL, "template");
    TEXT_ASSIGN(FID_TPL, TNAME + ".txt");
    TEXT_CHDIR(FID_TMP3, campaign_folder(CNAME));
    TEXT_ASSIGN(FID_TMP3, TNAME + EXT);
    int32_t err = FID_TPL;
    int32_t r = 0;
    try {
        r = TEXT_COPY(FID_TPL, FID_TMP3, err);
    } catch (const TextIoError& e) {
        err = e.FILEID == FID_TPL ? FID_TPL : FID_TMP3;
        r = text_io_code(e);
        TEXT_CLOSE(FID_TPL);
        try {
            TEXT_CLOSE(FID_TMP3);
        } catch (const TextIoError&) {
            // already failed
        }
        TEXT_ERASE(FID_TMP3);  // no half copy is left behind
    }
    if (r != 0) DOERROR("file " + FILES[err].FNAME + " " + num(r));
}

std::string campaign_tag(int32_t L) {
    if (L < 0 || L >= LANGUAGESHORTNAMELIST.N) return "##";
    return "#" + LANGUAGESHORTNAMELIST.LIST[static_cast<size_t>(L)] + "#";
}
