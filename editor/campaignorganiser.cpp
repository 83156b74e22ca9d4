// The editor's start screen and the campaign organiser: the two campaign lists rewritten entry
// by entry, new campaigns made from the templates, campaigns deleted and switched between the
// lists, and the properties dialog of a campaign's header.
#include "editor/campaignorganiser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/clipboards.h"
#include "editor/editordialogs.h"
#include "editor/episodeblocks.h"  // FOCUS
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/gamefiles.h"
#include "game/frontend/menuframe.h"  // BINARY_QUESTFX, DIALOGSTRING, DIALOGINOUT
#include "model/kormain.h"
#include "model/kormission.h"

EDITORCLIPBOARDTYP EDITORCLIPBOARD;
CAMPAIGNORGANISER_HOOKS CAMPAIGNORGANISERHOOKS;

void clear_editor_clipboards() { EDITORCLIPBOARD = EDITORCLIPBOARDTYP{}; }

void reset_campaignorganiser() {
    clear_editor_clipboards();
    CAMPAIGNORGANISERHOOKS = CAMPAIGNORGANISER_HOOKS{};
}

namespace {

const std::string MAINCAMPAIGN = "main";  // the main loop's campaign, also a user's first choice
const std::string CAMPAIGNDIR = "campaign";
const std::string MISSIONDIR = "mission";
constexpr int32_t LISTROWS = 15;
constexpr int32_t LISTW = 300;
constexpr int32_t QUESTIONW = 300;
constexpr int32_t NAMEENTRYW = 200;
constexpr int32_t NAMEENTRYLEN = 80;
constexpr int32_t DESCEDITORROWS = 5;
constexpr int32_t SMALLLISTROWS = 5;
constexpr int32_t IMAGELISTW = 150;
constexpr int32_t RACELISTW = 100;
constexpr int32_t OPTIONW = 100;
constexpr int32_t NEWCAMPAIGNTYP = 2;

std::string num(int64_t V) { return std::to_string(V); }
std::string txt(int32_t K) { return LTR[IL_EDITCAMPAIGNS + K]; }
std::string alert_line(int32_t K) { return LTR[IL_ALERT + K]; }
int32_t lang() { return LANGUAGE >= 0 && LANGUAGE < LANGUAGEN ? LANGUAGE : 0; }

std::string folder_at(int32_t I) {
    if (I < 0 || I >= CAMPAIGNDEFNAMELIST.N) return "";
    return CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(I)];
}

std::string lower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return S;
}

bool listed_ignoring_case(const std::string& NAME) {
    for (int32_t i = 0; i < CAMPAIGNDEFNAMELIST.N; i++)
        if (lower(folder_at(i)) == lower(NAME)) return true;
    return false;
}

// Whether PATH names anything on disk, found as the game finds names (letter case aside).
bool exists_on_disk(const std::string& PATH) {
    struct stat st {};
    return lstat(text_resolve_path(PATH).c_str(), &st) == 0;
}

// ---- the list files ----

// A line the list reader takes for an entry: the entries are counted as GET_CAMPAIGNS lists
// them, so a blank or refused line never shifts the place of an entry.
bool is_entry(const std::string& LINE) {
    const std::string name = short_text(trim_blanks(LINE));
    return !name.empty() && campaign_folder_ok(name);
}

// The list file of FOCUS and the place in it.
int32_t list_of_focus(int32_t& P) {
    if (FOCUS < FIRSTFANCAMPAIGN) {
        P = FOCUS;
        return FID_CMP;
    }
    P = FOCUS - FIRSTFANCAMPAIGN;
    return FID_CMPFAN;
}

// Copies the old file's lines up to and including its P-th entry; false when it has fewer.
bool copy_entries(int32_t P) {
    std::string line;
    for (int32_t n = 0; n < P;) {
        if (!rewrite_next(line)) return false;
        rewrite_line(line);
        if (is_entry(line)) n++;
    }
    return true;
}

// Rewrites the list file of FOCUS: its first P entries, then EDIT, which copies the rest.
void rewrite_list(const std::function<bool(const std::string& PATH)>& EDIT) {
    int32_t p = 0;
    const int32_t fid = list_of_focus(p);
    const std::string path = FILES[fid].DIRNAME + "/" + FILES[fid].FNAME;
    rewrite_file(fid, FID_TMP1, fid == FID_CMPFAN, [&]() {
        if (!copy_entries(p)) return rewrite_fail("file " + path + " lists fewer than " + num(p) + " campaigns");
        return EDIT(path);
    });
}

// The old file's lines not yet copied, comments included.
std::vector<std::string> rest_of_file() {
    std::vector<std::string> rest;
    while (!TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        rest.push_back(TEXT_LASTLINE);
    }
    return rest;
}

// ---- the refusals ----

void refuse(int32_t ALERTLINE, const std::string& WHAT = "") {
    if (WHAT.empty())
        ALERT(alert_line(ALERTLINE), "", "");
    else
        ALERT(WHAT, alert_line(ALERTLINE), "");
}

// The folder of the campaign to delete: listed, a plain name, a real folder directly inside
// campaign/ (no link, nothing else).
bool real_campaign_folder(const std::string& C) {
    if (!campaign_folder_ok(C) || campaign_index(C) < 0) return false;
    struct stat st {};
    return lstat((CAMPAIGNDIR + "/" + C).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The plain files of FOLDER, sorted; false (and the offending name) when it holds anything else
// than plain files and, when SUBFOLDER is given, that one folder.
bool plain_files(const std::string& FOLDER, const std::string& SUBFOLDER, std::vector<std::string>& FILESOUT,
                 std::string& OTHER) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(FOLDER, ec)) {
        const std::string name = e.path().filename().string();
        const auto st = e.symlink_status(ec);
        if (std::filesystem::is_regular_file(st)) {
            FILESOUT.push_back(name);
        } else if (!(std::filesystem::is_directory(st) && name == SUBFOLDER)) {
            OTHER = FOLDER + "/" + name;
            return false;
        }
    }
    std::sort(FILESOUT.begin(), FILESOUT.end());
    return true;
}

bool delete_files(const std::string& FOLDER, const std::vector<std::string>& NAMES) {
    for (const std::string& n : NAMES) {
        if (FILE_DELETE(FOLDER + "/" + n)) continue;
        refuse(6, FOLDER + "/" + n);
        return false;
    }
    return true;
}

bool remove_folder(const std::string& FOLDER) {
    if (::rmdir(FOLDER.c_str()) == 0) return true;
    refuse(6, FOLDER + " (" + num(text_error_code(errno, FOLDER)) + ")");
    return false;
}

// A folder made for the new campaign; failure is fatal as for any file the game must write.
bool make_folder(const std::string& PATH) {
    if (::mkdir(PATH.c_str(), 0777) == 0) return true;
    DOERROR("file " + PATH + " " + num(text_error_code(errno, PATH)));
    return false;
}

// ---- the start screen ----

void fill_list() {
    TEXTBUFFN = 0;
    for (int32_t i = 0; i < CAMPAIGNDEFNAMELIST.N; i++) {
        const std::string name = i < CAMPAIGNNAMELIST.N ? CAMPAIGNNAMELIST.LIST[static_cast<size_t>(i)] : std::string();
        TEXTBUFF_ADD(std::string(i < FIRSTFANCAMPAIGN ? "" : "[U.C.]") + "{50}" + name + "{250}");
    }
}

bool may_change() { return DEVMODE || CMPHEAD.CMPEDITABLE; }

void line() { INSERT_CR(-1, -1, -1, -1, false); }

void after_action(EDITORLOOPTYP& L) { after_nested_dialog(L); }

void ask_delete(EDITORLOOPTYP& L) {
    after_action(L);
    if (!may_delete_or_switch()) return;
    const std::string c = folder_at(FOCUS);
    DIALOGINOUT = -1;
    DIALOGSTRING = SHORTEN_STRING("\"" + c, "\" " + txt(8), QUESTIONW);
    EDITORDIALOGSHOOKS.DIALOGSERVER(BINARY_QUESTFX);
    if (ISERROR() || DIALOGINOUT != 1) return;
    delete_campaign_files();
}

void ask_new(EDITORLOOPTYP& L) {
    after_action(L);
    std::string name;
    if (!ENTER_NAME(txt(6), LTR[IL_NAME], name)) return;
    new_campaign(name);
}

void switch_campaign(EDITORLOOPTYP& L) {
    after_action(L);
    if (may_delete_or_switch()) SWITCH_CAMPAIGN();
}

// A lower screen keeps the start screen's cursor as it found it.
void run_lower(void (*SCREEN)(), EDITORLOOPTYP& L) {
    after_action(L);
    const int32_t focus = FOCUS;
    SCREEN();
    FOCUS = focus;
}

void act_on_screen(int32_t ID, EDITORLOOPTYP& L) {
    switch (ID) {
        case EC_LIST:
            FOCUS = GET_DIALOG(EC_LIST);
            L.REBUILD = true;
            break;
        case EC_NEW: ask_new(L); break;
        case EC_DELETE: ask_delete(L); break;
        case EC_MOVE:
            after_action(L);
            MOVE_CAMPAIGN();
            break;
        case EC_SWITCH: switch_campaign(L); break;
        case EC_EDIT:
            after_action(L);
            DO_CAMPAIGN();
            break;
        case EC_EPISODES: run_lower(CAMPAIGNORGANISERHOOKS.DO_EPISODEN, L); break;
        case EC_MISSIONS: run_lower(CAMPAIGNORGANISERHOOKS.DO_MISSIONEN, L); break;
        case EC_LEAVE: L.FINISH = true; break;
        default: break;
    }
}

}  // namespace

void build_editor_screen() {
    fill_list();
    BEGIN_DIALOG(txt(1), nullptr, false, 0, 0);
    INSERT_LIST(EC_LIST, txt(2), TEXTBUFF, TEXTBUFFN, FOCUS, LISTROWS, LISTW, nullptr);
    INSERT_SLIDEBAR(EC_SCROLL, false, 0);
    BEGIN_CLUSTER();
    ASSIGN_BUTTONWIDTH(TEXT_LENGTH(txt(10)) + FONTH);
    const bool change = may_change();
    INSERT_BUTTON(EC_NEW, LTR[IL_NEW], true);
    line();
    INSERT_BUTTON(EC_DELETE, LTR[IL_DELETE], change);
    line();
    INSERT_BUTTON(EC_MOVE, LTR[IL_MOVE], change && FOCUS > 0 && FOCUS != FIRSTFANCAMPAIGN);
    line();
    INSERT_BUTTON(EC_SWITCH, txt(10), DEVMODE);
    line();
    INSERT_BUTTON(EC_EDIT, LTR[IL_EDIT], DEVMODE);
    line();
    END_FRAME();
    line();
    ASSIGN_BUTTONWIDTH(TEXT_LENGTH(txt(3)) + FONTH);
    INSERT_BUTTON(EC_EPISODES, txt(3), change);
    INSERT_BUTTON(EC_MISSIONS, txt(4), change);
    line();
    AUTO_BUTTONWIDTH();
    INSERT_BUTTON(EC_LEAVE, txt(5), true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(EC_LEAVE, EC_LEAVE);
}

void DO_EDITOR() {
    FOCUS = CAMPAIGN;
    clear_editor_clipboards();
    RUN_EDITORDIALOG(
        []() {
            GET_CAMPAIGNS(FOCUS);
            if (ISERROR()) return;
            FOCUS = CAMPAIGN;
            build_editor_screen();
        },
        [](int32_t ID, EDITORLOOPTYP& L) {
            act_on_screen(ID, L);
            // Every action shows the lists as the files now hold them.
            if (ID >= 0) L.REBUILD = true;
        });
}

// ---- the list files ----

void PUT_CAMPAIGN(const std::string& S) {
    rewrite_list([&](const std::string&) {
        // Right before the entry that follows, below the comments over it (a list's heading
        // stays on top); at the end of the file when none follows.
        const std::vector<std::string> rest = rest_of_file();
        size_t next = 0;
        while (next < rest.size() && (rest[next].find("//") != std::string::npos || !is_entry(rest[next]))) next++;
        for (size_t i = 0; i < rest.size(); i++) {
            if (i == next) rewrite_line(S);
            rewrite_line(rest[i]);
        }
        if (next == rest.size()) rewrite_line(S);
        return true;
    });
}

void DELETE_CAMPAIGN() {
    rewrite_list([&](const std::string& PATH) {
        std::string line;
        do {
            if (!rewrite_next(line)) return rewrite_fail("file " + PATH + " lists no campaign " + folder_at(FOCUS));
            if (!is_entry(line)) rewrite_line(line);
        } while (!is_entry(line));
        rewrite_rest();
        return true;
    });
}

// Moving and switching write the entry at its new place before they take it from the old one:
// should the second write fail, the campaign is listed twice rather than not at all.
void MOVE_CAMPAIGN() {
    if (FOCUS <= 0 || FOCUS == FIRSTFANCAMPAIGN || FOCUS >= CAMPAIGNDEFNAMELIST.N) return;
    const std::string s = folder_at(FOCUS);
    const int32_t from = FOCUS;
    FOCUS = from - 1;
    PUT_CAMPAIGN(s);
    if (ISERROR()) return;
    // The entry above it moved one down, and the list holds one more meanwhile.
    const bool systemlist = from < FIRSTFANCAMPAIGN;
    if (systemlist) FIRSTFANCAMPAIGN++;
    FOCUS = from + 1;
    DELETE_CAMPAIGN();
    if (systemlist) FIRSTFANCAMPAIGN--;
    FOCUS = from - 1;
}

void SWITCH_CAMPAIGN() {
    if (FOCUS < 0 || FOCUS >= CAMPAIGNDEFNAMELIST.N) return;
    const std::string s = folder_at(FOCUS);
    const int32_t from = FOCUS;
    const bool fromsystem = from < FIRSTFANCAMPAIGN;
    bool lock = false;
    if (fromsystem) {
        // The end of the user list; the system list keeps its places.
        FOCUS = CAMPAIGNDEFNAMELIST.N;
        PUT_CAMPAIGN(s);
        if (ISERROR()) return;
        FOCUS = from;
        DELETE_CAMPAIGN();
        if (ISERROR()) return;
        FIRSTFANCAMPAIGN--;
        FOCUS = CAMPAIGNDEFNAMELIST.N - 1;
    } else {
        // The end of the system list, which now holds one more: the user entries move one on.
        FOCUS = FIRSTFANCAMPAIGN;
        FIRSTFANCAMPAIGN++;
        PUT_CAMPAIGN(s);
        if (ISERROR()) return;
        FOCUS = from + 1;
        DELETE_CAMPAIGN();
        if (ISERROR()) return;
        FOCUS = FIRSTFANCAMPAIGN - 1;
        lock = true;
    }

    // The missions of the campaign switched: the file table still points at its folder.
    const std::string folder = FILES[FID_MIS].DIRNAME;
    std::string broken;
    for (const std::string& name : text_list_folder(folder, MISEXTS)) {
        if (!LOADMISSION(name, true)) {
            DOWARNING("mission " + folder + "/" + name + " not switched: it does not load");
            broken += (broken.empty() ? "" : ", ") + name;
            continue;
        }
        MISSION.LOCK = lock;
        SAVEMISSION();
        if (ISERROR()) return;
    }
    if (!broken.empty()) ALERT(folder + ": " + broken, txt(13), "");
}

// ---- the actions ----

bool may_delete_or_switch() {
    if (FOCUS != SYSCAMPAIGN && folder_at(FOCUS) != MAINCAMPAIGN) return true;
    refuse(5, "\"" + folder_at(FOCUS) + "\"");
    return false;
}

int32_t refused_campaign_name(const std::string& NAME) {
    const std::string trimmed = trim_blanks(NAME);
    if (trimmed.empty()) return IL_ALERT + (NAME.empty() ? 2 : 4);
    if (trimmed != NAME) return IL_ALERT + 4;
    if (!campaign_folder_ok(NAME)) return IL_ALERT + 1;
    if (listed_ignoring_case(NAME)) return IL_ALERT + 3;
    if (exists_on_disk(CAMPAIGNDIR + "/" + NAME)) return IL_EDITCAMPAIGNS + 7;
    return 0;
}

bool new_campaign(const std::string& NAME) {
    if (const int32_t r = refused_campaign_name(NAME); r != 0) {
        ALERT("\"" + NAME + "\" " + LTR[r], "", "");
        return false;
    }
    // Both templates before anything is made, so a missing one leaves no half campaign.
    for (const char* t : {"episode.txt", "dummy.txt"}) {
        const std::string path = "template/" + std::string(t);
        struct stat st {};
        if (stat(text_resolve_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            ALERT(path, txt(11), "");
            return false;
        }
    }
    const std::string dir = CAMPAIGNDIR + "/" + NAME;
    if (!make_folder(dir)) return false;
    COPY_TEMPLATE(NAME, "episode", ".txt");
    if (ISERROR()) return false;

    CAMPAIGNHEADTYP h;
    h.CMPNAME[lang()] = NAME;
    for (int32_t l = 0; l < LANGUAGEN; l++) {
        h.CMPDESCRIPTION[static_cast<size_t>(l)][0] = " ";
        h.CMPDESCLINEN[static_cast<size_t>(l)] = 1;
    }
    h.CMPTYP = NEWCAMPAIGNTYP;
    h.CMPCLASS = CCSTORY;
    h.CMPRACE = 0;
    h.CMPIMAGE = 1;
    h.CMPSYSTEM = false;
    h.CMPPLAYABLE = h.CMPAVAILABLE = h.CMPEDITABLE = true;
    CMPHEAD = h;
    CHANGE_CAMPAIGN(NAME);
    if (ISERROR()) return false;

    if (!make_folder(dir + "/" + MISSIONDIR)) return false;
    COPY_TEMPLATE(NAME + "/" + MISSIONDIR, "dummy", ".mis");
    if (ISERROR()) return false;

    FOCUS = CAMPAIGNDEFNAMELIST.N;
    PUT_CAMPAIGN(NAME);
    if (ISERROR()) return false;
    GET_CAMPAIGNS(FOCUS);
    if (ISERROR()) return false;
    FOCUS = CAMPAIGN;
    mark_text_change();
    return !ISERROR();
}

bool delete_campaign_files() {
    const std::string c = folder_at(FOCUS);
    if (!real_campaign_folder(c)) {
        ALERT("\"" + c + "\"", txt(12), "");
        return false;
    }
    const std::string dir = CAMPAIGNDIR + "/" + c;
    const std::string missions = dir + "/" + MISSIONDIR;
    std::vector<std::string> missionfiles, topfiles;
    std::string other;
    struct stat st {};
    const bool hasmissions = lstat(missions.c_str(), &st) == 0;
    if ((hasmissions && !plain_files(missions, "", missionfiles, other)) ||
        !plain_files(dir, hasmissions ? MISSIONDIR : "", topfiles, other)) {
        refuse(6, other);
        return false;
    }
    // The files and folders first: the list entry goes only once nothing of them is left.
    if (!delete_files(missions, missionfiles)) return false;
    if (hasmissions && !remove_folder(missions)) return false;
    if (!delete_files(dir, topfiles) || !remove_folder(dir)) return false;
    DELETE_CAMPAIGN();
    if (ISERROR()) return false;
    LOGENTRY("campaign " + c + " deleted");
    GET_CAMPAIGNS(FOCUS);
    if (ISERROR()) return false;
    FOCUS = CAMPAIGN;
    mark_text_change();
    return !ISERROR();
}

// ---- the properties dialog ----

namespace {

// The working copies of the dialog, kept across a rebuild after a refusal.
struct campaign_edit {
    std::string NAME, AUTHOR;
    std::string CHECKTEXT[3];
    std::string TYPES[3], CLASSES[4];
    int32_t FLAGS[3] = {0, 0, 0};
    int32_t TYP = 0, CLASS = 0, RACE = 0;
};

void load_description() {
    const auto& d = CMPHEAD.CMPDESCRIPTION[static_cast<size_t>(lang())];
    const int32_t n = CMPHEAD.CMPDESCLINEN[static_cast<size_t>(lang())];
    for (int32_t k = 0; k < DESCEDITORROWS; k++)
        TEXTBUFF[k] = k < n && k < CMPDESCLINEMAXN ? d[static_cast<size_t>(k)] : std::string();
}

void build_campaign_dialog(campaign_edit& E) {
    const auto t = [](int32_t K) { return LTR[IL_EDITCAMPAIGN + K]; };
    BEGIN_DIALOG(t(1), nullptr, false, 0, 0);
    INSERT_EDLINE(CP_NAME, LTR[IL_NAME], &E.NAME, NAMEENTRYW, NAMEENTRYLEN, 0, false);
    line();
    INSERT_EDLINE(CP_AUTHOR, t(6), &E.AUTHOR, NAMEENTRYW, NAMEENTRYLEN, 0, false);
    line();
    INSERT_EDITOR(CP_DESCRIPTION, t(7), TEXTBUFF, DESCEDITORROWS, DESCEDITORROWS, TEXTEDITORW, 0, TEXTEDITORFW);
    INSERT_SLIDEBAR(CP_DESCSCROLL, false, 0);
    line();
    for (int32_t k = 0; k < 3; k++) {
        E.CHECKTEXT[k] = t(2 + k);
        INSERT_CHECK(CP_PLAYABLE + k, "", &E.CHECKTEXT[k], 1, E.FLAGS[k], 0, false, false);
    }
    line();
    for (int32_t k = 0; k < 3; k++) E.TYPES[k] = t(9 + k);
    INSERT_RADIO(CP_TYPE, t(8), E.TYPES, 3, OPTIONW, E.TYP, 0, false, true, false);
    line();
    for (int32_t k = 0; k < 4; k++) E.CLASSES[k] = t(14 + k);
    INSERT_RADIO(CP_CLASS, "", E.CLASSES, 4, OPTIONW, E.CLASS, 0, false, false, false);
    line();
    INSERT_LIST(CP_IMAGES, t(12), TEXTBUFF + DESCEDITORROWS, 0, -1, SMALLLISTROWS, IMAGELISTW, nullptr);
    INSERT_SLIDEBAR(CP_IMAGESCROLL, false, 0);
    const int32_t racen = RACENAMELIST.N;
    INSERT_LIST(CP_RACE, t(13), racen > 0 ? RACENAMELIST.LIST.data() : nullptr, racen, E.RACE, SMALLLISTROWS, RACELISTW,
                nullptr);
    INSERT_SLIDEBAR(CP_RACESCROLL, false, 0);
    line();
    INSERT_BUTTON(CP_OK, LTR[IL_OK], true);
    INSERT_BUTTON(CP_CANCEL, LTR[IL_CANCEL], true);
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_KEY(KEYESCAPE, CP_CANCEL);
}

// The dialog's choices into the working copies, so a rebuild shows them again.
void take_choices(campaign_edit& E) {
    for (int32_t k = 0; k < 3; k++) E.FLAGS[k] = GET_DIALOG(CP_PLAYABLE + k);
    E.TYP = GET_DIALOG(CP_TYPE);
    E.CLASS = GET_DIALOG(CP_CLASS);
    E.RACE = GET_DIALOG(CP_RACE);
}

// OK: every text checked first, then the header written; false (after the alert, the refused
// text put back) when a text would change on its way into the file.
bool store_campaign(campaign_edit& E) {
    MULTILITERALTYP desc = CMPHEAD.CMPDESCRIPTION;
    auto& mine = desc[static_cast<size_t>(lang())];
    for (std::string& s : mine) s.clear();
    int32_t n = CMPDESCLINEMAXN;
    PRINT_EDITOR(CP_DESCRIPTION, mine.data(), n);
    bool descok = true;
    for (int32_t k = 0; k < n; k++) descok = descok && header_text_ok(mine[static_cast<size_t>(k)], false);
    const bool nameok = header_text_ok(E.NAME, true);
    const bool authorok = header_text_ok(E.AUTHOR, false);
    if (!nameok || !authorok || !descok) {
        if (!nameok) E.NAME = CMPHEAD.CMPNAME[lang()];
        if (!authorok) E.AUTHOR = CMPHEAD.CMPAUTHOR;
        if (!descok) load_description();
        ALERT(alert_line(7), "", "");
        return false;
    }
    CMPHEAD.CMPDESCRIPTION = desc;
    CMPHEAD.CMPDESCLINEN[static_cast<size_t>(lang())] = n;
    CMPHEAD.CMPNAME[lang()] = E.NAME;
    CMPHEAD.CMPAUTHOR = E.AUTHOR;
    CMPHEAD.CMPPLAYABLE = (E.FLAGS[0] & 1) != 0;
    CMPHEAD.CMPAVAILABLE = (E.FLAGS[1] & 1) != 0;
    CMPHEAD.CMPEDITABLE = (E.FLAGS[2] & 1) != 0;
    CMPHEAD.CMPTYP = E.TYP;
    CMPHEAD.CMPCLASS = E.CLASS;
    if (E.RACE >= 0) CMPHEAD.CMPRACE = E.RACE;
    CMPHEAD.CMPIMAGE = 0;
    CHANGE_CAMPAIGN(folder_at(CAMPAIGN));
    if (ISERROR()) return true;
    mark_text_change();
    return true;
}

}  // namespace

void DO_CAMPAIGN() {
    if (CAMPAIGN < 0 || CAMPAIGN >= CAMPAIGNDEFNAMELIST.N) return;
    campaign_edit e;
    e.NAME = CMPHEAD.CMPNAME[lang()];
    e.AUTHOR = CMPHEAD.CMPAUTHOR;
    e.FLAGS[0] = CMPHEAD.CMPPLAYABLE ? 1 : 0;
    e.FLAGS[1] = CMPHEAD.CMPAVAILABLE ? 1 : 0;
    e.FLAGS[2] = CMPHEAD.CMPEDITABLE ? 1 : 0;
    e.TYP = CMPHEAD.CMPTYP;
    e.CLASS = CMPHEAD.CMPCLASS;
    e.RACE = CMPHEAD.CMPRACE;
    load_description();
    const CAMPAIGNHEADTYP before = CMPHEAD;
    RUN_EDITORDIALOG([&]() { build_campaign_dialog(e); },
                     [&](int32_t ID, EDITORLOOPTYP& L) {
                         if (ID == CP_CANCEL) {
                             CMPHEAD = before;
                             L.FINISH = true;
                         } else if (ID == CP_OK) {
                             take_choices(e);
                             if (store_campaign(e))
                                 L.FINISH = true;
                             else
                                 after_nested_dialog(L);
                         }
                     });
}
