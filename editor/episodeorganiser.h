// The episode organiser of the selected campaign: the episode list (new, delete, move up, edit),
// the editor of one episode's name and missions, and the chooser of a mission to add.  Every
// change of episode.txt goes through the episode block routines.
#pragma once
#include <cstdint>
#include <string>

// The episode list's ids.
enum TEDITEPISODES : int32_t {
    EL_LIST = 1,
    EL_SCROLL = 2,
    EL_NEW = 3,
    EL_DELETE = 4,
    EL_MOVE = 5,
    EL_EDIT = 6,
    EL_LEAVE = 7
};
// The episode editor's ids.
enum TEDITEPISODE : int32_t {
    EE_NAME = 0,
    EE_LIST = 1,
    EE_SCROLL = 2,
    EE_ADD = 3,
    EE_REMOVE = 4,
    EE_MOVE = 5,
    EE_LEAVE = 6
};
// The mission chooser's ids.
enum TSELECTMISSION : int32_t { SM_LIST = 1, SM_SCROLL = 2, SM_OK = 3, SM_CANCEL = 4 };

// The episode list; FOCUS is as it was afterwards.
void DO_EPISODEN();
// The editor of episode FOCUS: the name of the current language and the missions in play order.
// The episode is written back when the editor is left.
void EDIT_EPISODE();
// The chooser of a mission of the campaign; true with its file name and list text.  Outside a
// developer installation a locked mission cannot be chosen.
bool SELECT_MISSION(std::string& FNAME, std::string& MNAME);

// A new episode named NAME in the current language (and "no name" in the other) from the
// templates epi_first.txt and epi_last.txt, put in as episode FOCUS.  A name with "//" is
// refused with an alert: the block writer could not keep it.  True when it was put in.
bool new_episode(const std::string& NAME);
