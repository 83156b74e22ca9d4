/*
 * Reads the plain name lists and turns the strings file of the current language into localised
 * lists and line indices. The plain readers share read_list, while READ_LETTERINGS looks up tag
 * lines in LETTERINGLIST and works through four tables that say what to fill from each tag. It
 * needs the languages, the language choice and the race, passive and weapon lists done first,
 * because they give the file name and the entry counts.
 */
#include "model/namelists.h"

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "model/kormain.h"

namespace {

std::string entry_path(int32_t FID) { return FILES[FID].DIRNAME + "/" + FILES[FID].FNAME; }

// Loads a plain name list; false (after the fatal error) when it is empty.
bool read_list(int32_t FID, STRINGLIST& SL, const std::string& FAILURE, const std::string& WHAT) {
    // Emptying the list first lets a reader run again without keeping entries of the earlier read.
    FREE_STRINGLIST(SL);
    GET_STRINGLIST_FROM_FILE(FID, 0, SL, false);
    // An error raised while reading ends here, so FAILURE is reported only for a file that read
    // without error but gave no entries.
    if (ISERROR()) return false;
    if (SL.N == 0) {
        DOERROR(FAILURE);
        return false;
    }
    LOGENTRY(std::to_string(SL.N) + WHAT);
    return true;
}

// One localised list, copied from the lines that follow its tag. The count is taken through a
// pointer when the letterings are read, so it follows the length the other list has at that
// moment.
struct view_def {
    STRINGLIST* list;
    const char* tag;
    const STRINGLIST* count_of;  // the count is that list's, or FIXED
    int32_t fixed;
};

const view_def VIEWS[] = {
    {&RACENAMELIST, "tag_races", &RACEDEFNAMELIST, 0},
    {&PSTYPNAMELIST, "tag_passivetypes", &PSTYPDEFNAMELIST, 0},
    {&WPTYPNAMELIST, "tag_weapontypes", &WPTYPDEFNAMELIST, 0},
    {&TARGTYPNAMELIST, "tag_targettypes", nullptr, 20},
    {&LANGUAGENAMELIST, "tag_languages", &LANGUAGESHORTNAMELIST, 0},
    {&GAMECTRLNAMELIST, "tag_controls", nullptr, 29},
    {&GAMECTRLGROUPNAMELIST, "tag_controlgroups", nullptr, 7},
    {&SPECABILITYNAMELIST, "tag_abilities", nullptr, 7},
    {&COMMANDNAMELIST, "tag_commands", nullptr, 9},
    {&MAPZONENAMELIST, "tag_mapzone", nullptr, 5},
    {&BASETYPENAMELIST, "tag_basetype", nullptr, 10},
};

// The index receives the line of the tag itself, so the first text of the section is one line
// further on.
struct section_def {
    int32_t* index;
    const char* tag;
};

const section_def SECTIONS[] = {
    {&IL_GAME, "tag_game"},
    {&IL_LEVELS, "tag_levels"},
    {&IL_OPTIONS, "tag_options"},
    {&IL_SHOWKEYS, "tag_showkeys"},
    {&IL_INGAME, "tag_ingame"},
    {&IL_DEBRIEFING, "tag_debriefing"},
    {&IL_BRIEFING, "tag_briefing"},
    {&IL_GALLERY, "tag_gallery"},
    {&IL_MERC, "tag_merc"},
    {&IL_HANGAR, "tag_hangar"},
    {&IL_WORKSHOP, "tag_workshop"},
    {&IL_OUTFIT, "tag_outfit"},
    {&IL_PREGAME, "tag_pregame"},
    {&IL_PRECHOICE, "tag_prechoice"},
    {&IL_NEWGAME, "tag_newgame"},
    {&IL_DATA, "tag_data"},
    {&IL_MAINMENU, "tag_mainmenu"},
    {&IL_MAINLOOP, "tag_mainloop"},
    {&IL_EDITBRIEFING, "tag_editbriefing"},
    {&IL_EDITSPAWNER, "tag_editspawner"},
    {&IL_EDITPASSIVE, "tag_editpassive"},
    {&IL_EDITTRIGGER, "tag_edittrigger"},
    {&IL_EDITCOURSE, "tag_editcourse"},
    {&IL_EDITCOURSEPOINT, "tag_editcoursepoint"},
    {&IL_EDITREGION, "tag_editregion"},
    {&IL_EDITTEXT, "tag_edittext"},
    {&IL_EDITTEXTSERIE, "tag_edittextserie"},
    {&IL_EDITTEXTSERIES, "tag_edittextseries"},
    {&IL_EDITAVATARNAME, "tag_editavatarname"},
    {&IL_EDITPLAYERAVATAR, "tag_editplayeravatar"},
    {&IL_EDITCOUNTER, "tag_editcounter"},
    {&IL_EDITCLOCK, "tag_editclock"},
    {&IL_EDITSWITCH, "tag_editswitch"},
    {&IL_EDITCONDITION, "tag_editcondition"},
    {&IL_EDITACT, "tag_editact"},
    {&IL_EDITCONTROL, "tag_editcontrol"},
    {&IL_EDITCONTROLS, "tag_editcontrols"},
    {&IL_EDITSHIP, "tag_editship"},
    {&IL_EDITSHIPPROFIL, "tag_editshipprofil"},
    {&IL_EDITSHIPWEAPON, "tag_editshipweapon"},
    {&IL_EDITSHIPROCKET, "tag_editshiprocket"},
    {&IL_EDITSHIPACTION, "tag_editshipaction"},
    {&IL_IMPORTTEMPLATES, "tag_importtemplates"},
    {&IL_EDITMAP, "tag_editmap"},
    {&IL_EDITMISSION, "tag_editmission"},
    {&IL_GETMISSIONNAMES, "tag_getmissionnames"},
    {&IL_EDITMISSIONS, "tag_editmissions"},
    {&IL_SELECTMISSION, "tag_selectmission"},
    {&IL_EDITEPISODE, "tag_editepisode"},
    {&IL_EDITEPISODES, "tag_editepisodes"},
    {&IL_EDITCAMPAIGN, "tag_editcampaign"},
    {&IL_EDITCAMPAIGNS, "tag_editcampaigns"},
};
// Adding or removing a row breaks the build until this number is changed too, so no section is
// lost unnoticed.
static_assert(sizeof SECTIONS / sizeof SECTIONS[0] == 52);

// A single text at a fixed distance behind a shared tag. The offsets depend on the line order of
// the strings file, so a line inserted there shifts the words after it.
struct word_def {
    int32_t* index;
    int32_t offset;
};

const word_def DIALOGWORDS[] = {
    {&IL_CONFIRM, 1}, {&IL_OK, 2},      {&IL_CANCEL, 3},  {&IL_BACK, 4},  {&IL_EXIT, 5},
    {&IL_MORE, 6},    {&IL_WARNING, 7}, {&IL_PERFORM, 8}, {&IL_EMPTY, 9},
};

const word_def EDITORWORDS[] = {
    {&IL_STD, 1},  {&IL_NAME, 2}, {&IL_OF, 3},    {&IL_NEW, 4},   {&IL_DELETE, 5},  {&IL_CUT, 6},    {&IL_PASTE, 7},
    {&IL_COPY, 8}, {&IL_MOVE, 9}, {&IL_EDIT, 10}, {&IL_NDME, 11}, {&IL_NONAME, 15}, {&IL_ALERT, 16},
};

// The line of a tag; a missing tag gives -1 (its texts then come from the start of the list)
// and a warning, so a gap in a strings file shows in the log instead of as wrong texts.
int32_t find_tag(const char* TAG) {
    int32_t i = SEARCH_STRINGLIST(LETTERINGLIST, TAG);
    if (i < 0) DOWARNING(std::string("lettering tag missing: ") + TAG + " in " + entry_path(FID_STR));
    return i;
}

}  // namespace

void READ_LANGUAGES() {
    if (!read_list(FID_LNG, LANGUAGESHORTNAMELIST, entry_path(FID_LNG), " languages listed")) return;
    // Missions, items and enemies carry exactly two per-language texts.
    if (LANGUAGESHORTNAMELIST.N < LANGUAGEN) {
        DOERROR(entry_path(FID_LNG));
        return;
    }
    // Surplus languages are only a warning. LIST and N are cut together, since N is what gives
    // LANGUAGENAMELIST its length and bounds LANGUAGE in READ_LETTERINGS.
    if (LANGUAGESHORTNAMELIST.N > LANGUAGEN) {
        DOWARNING("languages beyond the second ignored in " + entry_path(FID_LNG));
        LANGUAGESHORTNAMELIST.LIST.resize(LANGUAGEN);
        LANGUAGESHORTNAMELIST.N = LANGUAGEN;
    }
    // This runs after the cut, so only the languages that are kept are checked; an odd name is
    // reported but stays in the list.
    for (const std::string& name : LANGUAGESHORTNAMELIST.LIST)
        if (name.size() != 2) DOWARNING("language short name \"" + name + "\" is not two letters");
}

void READ_RACES() { read_list(FID_RCD, RACEDEFNAMELIST, entry_path(FID_RCD), " races listed"); }

void READ_PASSIVETYPES() { read_list(FID_PSD, PSTYPDEFNAMELIST, entry_path(FID_PSD), " passive types listed"); }

void READ_WEAPONTYPES() { read_list(FID_WPD, WPTYPDEFNAMELIST, entry_path(FID_WPD), " weapon types listed"); }

void READ_SPRITENAMES() {
    read_list(FID_IML, SPRITENAMELIST, "file imglist.txt could not be read", " spritenames listed");
}

void choose_language(const std::string& SHORTNAME) {
    // A name found at index 0 gives LANGUAGE 0; a failed search gives a negative index and so
    // falls back to 1.
    int32_t i = SEARCH_STRINGLIST(LANGUAGESHORTNAMELIST, SHORTNAME);
    LANGUAGE = (i >= 0 && i < LANGUAGEN) ? i : 1;
}

void READ_LETTERINGS() {
    // The range check keeps an unset or outdated LANGUAGE from indexing past the list.
    std::string shortname = LANGUAGE >= 0 && LANGUAGE < LANGUAGESHORTNAMELIST.N
                                ? LANGUAGESHORTNAMELIST.LIST[static_cast<size_t>(LANGUAGE)]
                                : std::string();
    // The file name must be set before read_list, which reads through FID_STR; the warnings of
    // find_tag quote the same entry. A short name "de" gives "strings_de." followed by TXTEXTS.
    TEXT_ASSIGN(FID_STR, "strings_" + shortname + "." + TXTEXTS);
    if (ISERROR()) return;
    if (!read_list(FID_STR, LETTERINGLIST, entry_path(FID_STR), " letterings listed")) return;

    for (const view_def& v : VIEWS) {
        int32_t start = find_tag(v.tag) + 1;
        int32_t n = v.count_of ? v.count_of->N : v.fixed;
        FREE_STRINGLIST(*v.list);
        GET_STRINGLIST(*v.list, n, false);
        for (int32_t k = 0; k < n; k++) v.list->LIST[static_cast<size_t>(k)] = LTR[start + k];
    }
    for (const section_def& s : SECTIONS) *s.index = find_tag(s.tag);
    // When the tag is missing, dialog is -1 and the words count from the top of the list,
    // IL_CONFIRM becoming 0.
    int32_t dialog = find_tag("tag_dialogmulti");
    for (const word_def& w : DIALOGWORDS) *w.index = dialog + w.offset;
    int32_t editor = find_tag("tag_editormulti");
    for (const word_def& w : EDITORWORDS) *w.index = editor + w.offset;
}

// Walks the same tables as READ_LETTERINGS, so a new row is reset without more code. The lists
// read directly from files, such as RACEDEFNAMELIST and LETTERINGLIST, are left as they are.
void reset_namelists() {
    for (const view_def& v : VIEWS) FREE_STRINGLIST(*v.list);
    for (const section_def& s : SECTIONS) *s.index = 0;
    for (const word_def& w : DIALOGWORDS) *w.index = 0;
    for (const word_def& w : EDITORWORDS) *w.index = 0;
}
