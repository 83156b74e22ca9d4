// The template import.  Templates are read in the collecting mode of the mission reader, so a
// broken or outdated file in any campaign is skipped instead of ending the program with the map
// edits, which live only in memory.
#include "editor/templateimport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/campaignorganiser.h"
#include "editor/editordialogs.h"
#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

// Searches the missions of every campaign for templates, and either lists what they offer or
// copies one entry out. MISSION is the loading buffer of a scan while the edited mission waits in
// TEMPMISSION. An environment is written into TEMPMISSION, so the copy back at the end of the scan
// brings it into MISSION; a region goes to EDITORCLIPBOARD. Listing and importing share one scan
// and differ in the callback they pass. The list holds names alone, so OK scans again to fetch the
// contents.
const char* const PREFIX[2] = {"TPL_REG_", "TPL_ENV_"};
// Must equal the length of both prefixes: it is where "TPL_ENV_DUST" is cut to leave "DUST".
constexpr size_t PREFIXLEN = 8;
constexpr int32_t LISTROWS = 15, LISTW = 200;

std::string upper(std::string S) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold for letters beyond ASCII.
    for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return S;
}

std::string mission_name() {
    // The prefix is therefore looked for in the mission name of the current language, with an
    // out-of-range LANGUAGE held to the nearest valid one.
    const int32_t l = std::clamp(LANGUAGE, 0, LANGUAGEN - 1);
    return MISSION.NAM[static_cast<size_t>(l)];
}

// BODY runs for every template of KIND, loaded into MISSION, with its name; BODY true ends the
// scan of that campaign.  The edited mission and the selection come back at the end.
void scan_templates(int32_t KIND, std::vector<std::string>& BROKEN,
                    const std::function<bool(const std::string&)>& BODY) {
    const int32_t before = CAMPAIGN;
    const std::string dummy = "DUMMY." + upper(MISEXTS);
    for (int32_t c = 0; c < CAMPAIGNDEFNAMELIST.N && !ISERROR(); c++) {
        SET_CAMPAIGN(c);
        // Selecting a campaign can itself raise an error; its folder is then not read.
        if (ISERROR()) break;
        const std::string folder = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(c)];
        for (const std::string& f : text_list_folder(FILES[FID_MIS].DIRNAME, MISEXTS)) {
            if (upper(f) == dummy) continue;
            if (!LOADMISSION(f, true)) {
                LOGENTRY("template scan skips mission " + folder + "/" + f + ": it does not load");
                const std::string name = folder + "/" + f;
                // One dialog run scans several times with the same BROKEN, so a file already named
                // is not added again.
                if (std::find(BROKEN.begin(), BROKEN.end(), name) == BROKEN.end()) BROKEN.push_back(name);
                continue;
            }
            const std::string name = mission_name();
            // The comparison gives index 0 for regions and 1 for environments. Searching backwards
            // from position 0 can match at the start of the name only.
            if (name.rfind(PREFIX[KIND == TK_ENVIRONMENT], 0) != 0) continue;
            // This leaves the file loop but not the campaign loop, so a later campaign with the
            // same entry is still visited and its copy replaces the earlier one.
            if (BODY(name)) break;
        }
    }
    // Reached after an error too, so the last template loaded does not stay in MISSION as the
    // edited mission.
    MISSION = TEMPMISSION;
    if (before != NONE && CAMPAIGN != before) SET_CAMPAIGN(before);
}

bool add_entry(const std::string& S) {
    if (TEXTBUFFN >= TEXTBUFFSIZE) return false;
    TEXTBUFF_ADD(S);
    return true;
}

}  // namespace

void list_templates(int32_t KIND, std::vector<std::string>& BROKEN) {
    TEXTBUFFN = 0;
    bool full = false;
    scan_templates(KIND, BROKEN, [&](const std::string& NAME) {
        if (KIND == TK_ENVIRONMENT) {
            full = full || !add_entry(NAME.substr(PREFIXLEN));
        } else {
            // A region template offers one entry for each of its waves, whatever the mission
            // itself is called.
            for (int32_t w = 0; w < count_within(MISSION.WAVEN, WAVEMAXN) && !full; w++)
                full = !add_entry(MISSION.WAVES[w].WAVENAME);
        }
        // The scan goes on even when the buffer is full, so broken files further on still get into
        // BROKEN.
        return false;
    });
    if (full) DOWARNING("template list full at " + std::to_string(TEXTBUFFSIZE) + " entries; the rest is left out");
}

bool import_template(int32_t KIND, const std::string& ENTRY, std::vector<std::string>& BROKEN) {
    bool taken = false;
    scan_templates(KIND, BROKEN, [&](const std::string& NAME) {
        if (KIND == TK_ENVIRONMENT) {
            if (NAME.substr(PREFIXLEN) != ENTRY) return false;
            // Fields and spawners are taken separately: a template with fields but no spawners
            // replaces the fields and leaves the edited mission's spawners as they are.
            if (MISSION.ASTN > 0) {
                TEMPMISSION.ASTN = count_within(MISSION.ASTN, MASTMAXN);
                std::copy(std::begin(MISSION.AST), std::end(MISSION.AST), std::begin(TEMPMISSION.AST));
            }
            if (MISSION.SPAWNERN > 0) {
                TEMPMISSION.SPAWNERN = count_within(MISSION.SPAWNERN, MSPAWNERMAXN);
                std::copy(std::begin(MISSION.SPAWNER), std::end(MISSION.SPAWNER), std::begin(TEMPMISSION.SPAWNER));
            }
            taken = taken || MISSION.ASTN > 0 || MISSION.SPAWNERN > 0;
            // A matching name ends this campaign's scan even if the template was empty; taken then
            // keeps its value.
            return true;
        }
        for (int32_t w = 0; w < count_within(MISSION.WAVEN, WAVEMAXN); w++)
            if (MISSION.WAVES[w].WAVENAME == ENTRY) {
                // The wave has to be copied here, as the next mission loaded overwrites MISSION.
                EDITORCLIPBOARD.GLOBBUFFWAVE = MISSION.WAVES[w];
                taken = true;
                return true;
            }
        return false;
    });
    // Only a region really copied makes the clipboard a region.
    if (taken && KIND == TK_REGION) EDITORCLIPBOARD.GLOBBUFFTYP = 1;
    return taken;
}

void IMPORT_TEMPLATES() {
    // Has to come before the first scan, which ends by copying TEMPMISSION back over MISSION.
    TEMPMISSION = MISSION;
    int32_t kind = TK_REGION, nr = 0;
    std::vector<std::string> broken;
    std::string kinds[2];
    auto txt = [](int32_t K) { return LTR[IL_IMPORTTEMPLATES + K]; };
    RUN_EDITORDIALOG(
        [&]() {
            // Every rebuild scans all campaigns anew, and the selection returns to the first row
            // because the old row may not exist in the new list.
            list_templates(kind, broken);
            nr = 0;
            kinds[0] = txt(2);
            kinds[1] = txt(3);
            BEGIN_DIALOG(txt(1), nullptr, false, 0, 0);
            INSERT_RADIO(TI_KIND, "", kinds, 2, 0, kind, 0, false, false, true);
            INSERT_CR(0, -1, -1, -1, false);
            INSERT_LIST(TI_LIST, "", TEXTBUFF, TEXTBUFFN, nr, LISTROWS, LISTW, nullptr);
            INSERT_SLIDEBAR(TI_SCROLL, false, 0);
            INSERT_CR(0, -1, -1, -1, false);
            INSERT_BUTTON(TI_OK, LTR[IL_OK], true);
            INSERT_BUTTON(TI_CANCEL, LTR[IL_CANCEL], true);
            END_DIALOG(0, 0);
            ASSIGN_RETESC(TI_OK, TI_CANCEL);
        },
        [&](int32_t ID, EDITORLOOPTYP& L) {
            switch (ID) {
                case TI_KIND:
                    // The radio's choices 0 and 1 are the values of TK_REGION and TK_ENVIRONMENT,
                    // so the answer serves as the kind directly.
                    kind = std::clamp(GET_DIALOG(TI_KIND), 0, 1);
                    L.REBUILD = true;
                    break;
                case TI_LIST: nr = GET_DIALOG(TI_LIST); break;
                case TI_OK: {
                    // The entry is read before the scan refills the list.
                    const std::string entry = nr >= 0 && nr < TEXTBUFFN ? TEXTBUFF[nr] : "";
                    // With an empty list the entry is empty, and OK closes the dialog without a
                    // scan.
                    if (!entry.empty()) import_template(kind, entry, broken);
                    L.FINISH = true;
                    break;
                }
                case TI_CANCEL: L.FINISH = true; break;
                default: break;
            }
        },
        true);
    MOUSEBUT = 0;
    // After Cancel, TEMPMISSION is still the copy made at the start, so the mission comes back
    // unchanged.
    MISSION = TEMPMISSION;
    if (!broken.empty() && !ISERROR()) {
        std::string names;
        for (const std::string& b : broken) names += (names.empty() ? "" : ", ") + b;
        ALERT(txt(4), names, "");
    }
}
