// The editor's start screen: the list of all campaigns, where the designer makes a campaign
// from the templates, deletes, reorders and moves campaigns between the system and the user
// list, and edits a campaign's header.
#pragma once
#include <cstdint>
#include <string>

#include "editor/episodeorganiser.h"
#include "editor/missionlist.h"
#include "model/kormission.h"

// The map editor's and the message editor's clipboards, one record: a designer copies in one
// mission and pastes in another, so they live as long as the program, and the start screen
// empties them whole.
struct EDITORCLIPBOARDTYP {
    int32_t GLOBBUFFTYP = -1;       // what the map clipboard holds, -1 nothing
    bool GLOBBUFFTEXTFLAG = false;  // the message clipboard holds a message
    TEXTTYP GLOBBUFFTEXT;           // the message clipboard's message
    // The map clipboard's records, one per element kind; GLOBBUFFTYP says which one holds it.
    MASTTYP GLOBBUFFAST;
    WAVETYP GLOBBUFFWAVE;  // a region with its objects
    WOBJTYP GLOBBUFFOBJ;
    MSPAWNERTYP GLOBBUFFSPAWNER;
    TRIGGERTYP GLOBBUFFTRIGGER;
    COURSETYP GLOBBUFFCOURSE;  // a course with its points
    COURSEPTTYP GLOBBUFFCOURSEPT;
    // The control-block clipboard: a block cut from the list, emptied whenever the list opens,
    // so it moves blocks within one mission only.
    CONTROLTYP GLOBBUFFCONTROL;
    bool GLOBBUFFCONTROLFLAG = false;
};
extern EDITORCLIPBOARDTYP EDITORCLIPBOARD;
// Both clipboards empty, every record blank.
void clear_editor_clipboards();

// The start screen's element ids.
enum TEDITCAMPAIGNS : int32_t {
    EC_LIST = 1,
    EC_SCROLL = 2,
    EC_NEW = 3,
    EC_DELETE = 4,
    EC_EPISODES = 5,
    EC_MISSIONS = 6,
    EC_LEAVE = 7,
    EC_EDIT = 10,
    EC_MOVE = 20,
    EC_SWITCH = 21
};
// The properties dialog's element ids.
enum TEDITCAMPAIGN : int32_t {
    CP_NAME = 0,
    CP_PLAYABLE = 1,
    CP_AVAILABLE = 2,
    CP_EDITABLE = 3,
    CP_OK = 4,
    CP_CANCEL = 5,
    CP_DESCRIPTION = 30,
    CP_DESCSCROLL = 31,
    CP_IMAGES = 32,
    CP_IMAGESCROLL = 33,
    CP_RACE = 34,
    CP_RACESCROLL = 35,
    CP_TYPE = 36,
    CP_CLASS = 37,
    CP_AUTHOR = 40
};

// The screens below the start screen: the episode organiser and the mission list.
struct CAMPAIGNORGANISER_HOOKS {
    void (*DO_EPISODEN)() = ::DO_EPISODEN;
    void (*DO_MISSIONEN)() = ::DO_MISSIONEN;
};
extern CAMPAIGNORGANISER_HOOKS CAMPAIGNORGANISERHOOKS;
// The clipboards empty, the hooks back to their defaults.
void reset_campaignorganiser();

// Runs the start screen until the user leaves it; the focused campaign stays selected.
void DO_EDITOR();
// The start screen as it is built for FOCUS, after the lists were read again.
void build_editor_screen();

// The list files, by FOCUS: an index below FIRSTFANCAMPAIGN falls in campaign.txt, any other in
// campaignfan.txt, at FOCUS's place in that file.  Each is a copy-edit of the list file that
// replaces it only when complete; comment lines stay where they stood.
void PUT_CAMPAIGN(const std::string& S);  // S becomes the entry at that place
void DELETE_CAMPAIGN();                   // the entry at that place goes; files stay
void MOVE_CAMPAIGN();                     // the entry swaps with the one above it
// The entry goes to the end of the other list, and every mission of the selected campaign's
// mission folder is locked (now a system campaign) or unlocked; a mission that does not load
// is left as it is and named in the log and in one alert.
void SWITCH_CAMPAIGN();
// The properties dialog of the selected campaign; OK writes its header.
void DO_CAMPAIGN();

// The actions of the start screen's buttons on the focused campaign, each refusing with an
// alert what it cannot do safely, and changing nothing then.  True when it was done.
bool new_campaign(const std::string& NAME);
bool delete_campaign_files();  // after the question: folders and files, then the list entry
bool may_delete_or_switch();   // not the system campaign, not "main"

// The alert that refuses a name for a new campaign (an IL_ALERT line, or the "exists" entry of
// the start screen), 0 for a name that may be made.
int32_t refused_campaign_name(const std::string& NAME);
