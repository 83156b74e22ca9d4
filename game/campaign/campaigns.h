// The campaigns: the selected one and its header, the campaign lists, the checks of campaign
// folder and mission file names, and the file utilities of the editor that work on a campaign's
// folder.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/kornum.h"

enum TCAMPAIGNCLASS : int32_t { CCSTORY, CCARCADE, CCMERC, CCKR };

constexpr int32_t CMPDESCLINEMAXN = 5;
using MULTILITERALTYP = std::array<std::array<std::string, CMPDESCLINEMAXN>, 2>;
using MULTILINENTYP = std::array<int32_t, 2>;

// The header of the selected campaign, as its episode file gives it: read into one record and
// taken over whole when a campaign is selected.
struct CAMPAIGNHEADTYP {
    std::string CMPNAME[2];
    int32_t CMPCLASS = CCSTORY;
    int32_t CMPTYP = 0;
    int32_t CMPIMAGE = 0;
    int32_t CMPRACE = NONE;   // -1: the race named in the file is not defined
    std::string CMPRACENAME;  // as read; written back while CMPRACE is -1
    bool CMPSYSTEM = false, CMPPLAYABLE = false, CMPAVAILABLE = false, CMPEDITABLE = false;
    std::string CMPAUTHOR;
    MULTILITERALTYP CMPDESCRIPTION = {};
    MULTILINENTYP CMPDESCLINEN = {0, 0};
    int32_t EPIN = 0;
};

// The selected campaign and its header.
extern int32_t CAMPAIGN;  // index in CAMPAIGNDEFNAMELIST, -1 before the first selection
extern CAMPAIGNHEADTYP CMPHEAD;

extern int32_t FIRSTFANCAMPAIGN;  // first index taken from the fan list
extern int32_t SYSCAMPAIGN;       // the system campaign: menus, intro, outro, tool missions
// No campaign selected, its header blank.
void reset_campaigns();

void SET_CAMPAIGN(int32_t NR);
// A question about campaign NR asked from under another selection: borrow_campaign selects NR
// (no file is read when it is selected already) and returns the selection before, which
// give_back_campaign selects again; before the first selection there is none to go back to.
int32_t borrow_campaign(int32_t NR);
void give_back_campaign(int32_t BEFORE, int32_t NR);
void CHANGE_CAMPAIGN(const std::string& CNAME);
void GET_CAMPAIGNS(int32_t SETCAMPAIGN);
bool FILE_DELETE(const std::string& FNAME);
// The text exchange files: the *.xml files of the working folder whose names begin
// "clipboard_" in any case, sorted.
std::vector<std::string> clipboard_files();
void DELETE_CLIPBOARDS();
void COPY_TEMPLATE(const std::string& CNAME, const std::string& TNAME, const std::string& EXT);

// A text the header keeps as it is: no "//" (the line would become a comment) and, unless
// HASHOK (the names), no "#" (the readers count the header's "#" lines).  The editors refuse
// any other text for a header line.
bool header_text_ok(const std::string& S, bool HASHOK);

// "#" + short name + "#", the tag of language L on the name lines of the episode file.
std::string campaign_tag(int32_t L);

// A campaign folder name that stays inside campaign/: letters, digits, "_" and "-" only.
bool campaign_folder_ok(const std::string& NAME);
// A mission file name that stays inside its folder.
bool mission_file_name_ok(const std::string& NAME);
// The index of the campaign in folder NAME, -1 when it is not listed.
int32_t campaign_index(const std::string& NAME);
