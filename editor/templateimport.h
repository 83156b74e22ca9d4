// Reusable pieces from the template missions of every campaign: a region with its objects taken
// into the map clipboard, or an environment (asteroid fields, background spawners) put into the
// edited mission.  A template is a mission whose name begins "TPL_REG_" or "TPL_ENV_".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TTEMPLATEKIND : int32_t { TK_REGION, TK_ENVIRONMENT };
// The import dialog's element ids.
enum TIMPORTTEMPLATES : int32_t { TI_KIND = 1, TI_LIST = 2, TI_SCROLL = 3, TI_OK = 5, TI_CANCEL = 6 };

// The scans below read template missions into MISSION and select every campaign in turn; they
// expect the edited mission in TEMPMISSION and leave MISSION a copy of it again, the campaign
// selection as they found it.  A file that does not load is skipped and named in the log; its
// "campaign/file" is added to BROKEN.

// TEXTBUFF := the entries offered for KIND: the names of the regions of region templates, the
// names of environment templates after their prefix.  A full TEXTBUFF ends the list with a warning.
void list_templates(int32_t KIND, std::vector<std::string>& BROKEN);
// The entry ENTRY of KIND taken: a region into GLOBBUFFWAVE (GLOBBUFFTYP region only when one was
// found; the last campaign holding it supplies it), or an environment into TEMPMISSION (its
// fields and its spawners, each only when the template has some).  True when something was taken.
bool import_template(int32_t KIND, const std::string& ENTRY, std::vector<std::string>& BROKEN);

// The import dialog: kind, list, OK and Cancel.  MISSION is the edited mission afterwards, with
// a new environment when one was taken; files that did not load are named in one alert.
void IMPORT_TEMPLATES();
