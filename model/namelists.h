// Readers of the name lists and the localised texts: the languages, races, passive and weapon
// types, sprite names, and the letterings of the current language.
#pragma once
#include <string>

// Each fills its list from its file, one entry per non-comment line; a missing or empty file
// is fatal.
void READ_LANGUAGES();
void READ_RACES();
void READ_PASSIVETYPES();
void READ_WEAPONTYPES();
void READ_SPRITENAMES();
// LANGUAGE := the index of the short name given on the command line, or 1 when none was given
// or it is not in the list.
void choose_language(const std::string& SHORTNAME);
// Reads the strings file of LANGUAGE and points the localised lists and IL_* indices into it;
// may run again (the developer re-read), everything then follows the new file.
void READ_LETTERINGS();
// The localised lists empty and the line indices 0, as at the start (reset_<module>, kormain.h).
void reset_namelists();
