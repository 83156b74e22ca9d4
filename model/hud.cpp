// Readers of the HUD layout, the colour file and the system objects.
#include "model/hud.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "model/kormain.h"

THUDDEFELEMENT HUDDEFELEMENTS[HUDELEMENTN];
COLORTYP ICOLORS[ICOLORN];
SYSTEMOBJTYP SYSTEMOBJ;
// The first four index EFFECTNAMELIST, CONTACTIMAGE indexes SPRITENAMELIST and PSTYPITEM indexes
// PSTYPDEFNAMELIST; -1 stands for none, so test before indexing.
int32_t BEAMEFFECT = -1, DEBRIESEFFECT = -1, STRUCTDAMAGEEFFECT = -1, FIELDEFFECT = -1, CONTACTIMAGE = -1,
        PSTYPITEM = -1;

// Going through COLORFILEORDER reaches the colours that are defined elsewhere too, and all seven
// ICOLORS, so they need no loop of their own.
void reset_hud() {
    for (THUDDEFELEMENT& e : HUDDEFELEMENTS) e = THUDDEFELEMENT{};
    for (COLORTYP* c : COLORFILEORDER) *c = COLORTYP{};
    SYSTEMOBJ = SYSTEMOBJTYP{};
    BEAMEFFECT = DEBRIESEFFECT = STRUCTDAMAGEEFFECT = FIELDEFFECT = CONTACTIMAGE = PSTYPITEM = -1;
}

// Position alone ties a value in the file to its colour, so an entry inserted or moved here shifts
// the meaning of the lines after it. The list must hold exactly COLORFILEN entries: with fewer,
// the rest would be null pointers, which reset_hud and READ_COLORS dereference.
COLORTYP* const COLORFILEORDER[COLORFILEN] = {
    // the dialog toolkit's
    &C_OUTLINE_EDGE,
    &C_CURSOR,
    &C_MENU_BG,
    &C_MENU_EDGE,
    &C_GROUP_EDGE,
    &C_BUTTON_BG_NORMAL,
    &C_BUTTON_BG_VOID,
    &C_BUTTON_BG_FOCUS,
    &C_BUTTON_BG_BLINK,
    &C_BUTTON_TXT_NORMAL,
    &C_BUTTON_TXT_VOID,
    &C_BUTTON_TXT_FOCUS,
    &C_BUTTON_EDGE_NORMAL,
    &C_BUTTON_EDGE_VOID,
    &C_BUTTON_EDGE_FOCUS,
    &C_ELEMENT_BG_NORMAL,
    &C_ELEMENT_BG_FOCUS,
    &C_HEADLINE,
    &C_LETTERING,
    &C_SLIDER_NORMAL,
    &C_SLIDER_FOCUS,
    &C_CONTENT_BG,
    &C_CONTENT_BG_INACTIVE,
    &C_CONTENT_SELECTED,
    &C_CONTENT_TXT,
    &C_CONTENT_TXT_INACTIVE,
    &C_CONTENT_TXT_BLOCKED,
    &C_CHECK_BG,
    &C_CELL_MARK_SELECTED_FRAME,
    &C_CELL_MARK_SELECTED_BG,
    &C_CELL_MARK_OVER,
    &C_CELL_MARK_OVER_BLOCKED,
    &C_TOOLTIP_BG,
    &C_TOOLTIP_EDGE,
    &C_BAR_NEUTRAL,
    // bars, mounts, squads
    &C_BAR_DAMAGE,
    &C_BAR_WRECK,
    &C_SLOT,
    &C_IMAGE_EMPTY,
    &C_SQUAD_LEADER,
    &C_SQUAD_NEUTRAL,
    // item classes
    &ICOLORS[0],
    &ICOLORS[1],
    &ICOLORS[2],
    &ICOLORS[3],
    &ICOLORS[4],
    &ICOLORS[5],
    &ICOLORS[6],
    // head-up display
    &C_HUD_WARNING,
    &C_HUD_RELOAD,
    &C_HUD_MSG_TXT,
    &C_HUD_MSG_TXT_E,
    &C_HUD_MSG_NAME,
    &C_HUD_SHIELD_PLAYER,
    &C_HUD_SHIELD_FRIEND,
    &C_HUD_SHIELD_FOE,
    &C_HUD_DAMAGE_PLAYER,
    &C_HUD_DAMAGE_FRIEND,
    &C_HUD_DAMAGE_FOE,
    &C_HUD_SHIELDHIT,
    &C_HUD_DAMAGEHIT,
    &C_HUD_SPEED,
    &C_HUD_SPEED_TXT,
    &C_HUD_SPECIAL,
    &C_HUD_SPECIAL_BLOCK,
    &C_HUD_DIST,
    &C_HUD_DIST_TXT,
    &C_HUD_TELE,
    &C_HUD_MASS_TXT,
    &C_HUD_TARGCLASS,
    &C_HUD_TARGTYP,
    &C_HUD_TARGNAME,
    &C_HUD_ROCKET_TXT,
    &C_HUD_INFO_NORMAL,
    &C_HUD_INFO_ACTIVE,
    &C_HUD_INFO_INACTIVE,
    &C_HUD_WEAPON_PIC_ACTIVE,
    &C_HUD_WEAPON_TXT_ACTIVE,
    &C_HUD_WEAPON_ERG_ACTIVE_NONBLOCK,
    &C_HUD_WEAPON_ERG_ACTIVE_BLOCK,
    &C_HUD_COMMAND,
    &C_HUD_COMMAND_TARGET,
    &C_HUD_COMMAND_SUB_TXT,
    &C_HUD_COMMAND_SUB_HP,
    // radar
    &C_RADAR_ASTEROID,
    &C_RADAR_COMMANDER,
    &C_RADAR_PLAYER,
    &C_RADAR_FRIEND,
    &C_RADAR_FOE,
    &C_RADAR_PRIME,
    &C_RADAR_ROCKET,
    &C_RADAR_BELT_INNER,
    &C_RADAR_BELT_OUTER,
    // world markers
    &C_MARK_NAVPOINT_TOVISIT,
    &C_MARK_NAVPOINT_VISITED,
    &C_MARK_ASTEROID,
    &C_MARK_FRIEND_HP,
    &C_MARK_FRIEND_DAMAGE,
    &C_MARK_FRIENDPRIME_HP,
    &C_MARK_FRIENDPRIME_DAMAGE,
    &C_MARK_COMMANDER_HP,
    &C_MARK_COMMANDER_DAMAGE,
    &C_MARK_SUBORDINATE_HP,
    &C_MARK_SUBORDINATE_DAMAGE,
    &C_MARK_FOE_HP,
    &C_MARK_FOE_DAMAGE,
    &C_MARK_FOEPRIME_HP,
    &C_MARK_FOEPRIME_DAMAGE,
    &C_MARK_CARRIER,
    &C_MARK_DREAD_WEAPON,
    &C_MARK_DREAD_ROCKET,
    &C_MARK_COLLISION,
    &C_MARK_RADIO,
    &C_MARK_CURSOR,
    &C_MARK_RANGE_WEAPON_PILOT_NEAR,
    &C_MARK_RANGE_WEAPON_PILOT_FAR,
    &C_MARK_RANGE_WEAPON_AUTO_NEAR,
    &C_MARK_RANGE_WEAPON_AUTO_FAR,
    &C_MARK_ROCKET_TARGET_INRANGE,
    &C_MARK_ROCKET_TARGET_NOTINRANGE,
    &C_MARK_WEAPON_AUTO_TARGET_INRANGE,
    &C_MARK_WEAPON_AUTO_TARGET_NOTINRANGE,
    &C_MARK_WEAPON_PILOT_TARGET_NOTINFRONT,
    &C_MARK_WEAPON_PILOT_TARGET_INRANGE,
    &C_MARK_WEAPON_PILOT_TARGET_NOTINRANGE,
    // mission editor
    &C_EDIT_CURSOR,
    &C_EDIT_GRID,
    &C_EDIT_ZERO,
    &C_EDIT_SPAWNER,
    &C_EDIT_PASSIVE,
    &C_EDIT_TRIGGER,
    &C_EDIT_COURSE,
    &C_EDIT_WAYPOINT,
    &C_EDIT_REGION,
    &C_EDIT_FOE,
    &C_EDIT_FOE_FOCUS,
    &C_EDIT_FRIEND,
    &C_EDIT_FRIEND_FOCUS,
    &C_EDIT_PLAYER,
    &C_EDIT_PASSIVE_RANDOM,
    &C_EDIT_VECTOR,
    &C_EDIT_ATTACKDIST,
};

namespace {

std::string file_of(int32_t FID) { return "file " + FILES[FID].FNAME; }

// The next line of values; false (after one warning) once the file has ended.
bool next_line(int32_t FID, bool& ENDED) {
    // ENDED belongs to the caller and lasts for the whole file, which is what limits the warning
    // to one.
    if (!ENDED && TEXT_EOF(FID)) {
        ENDED = true;
        DOWARNING(file_of(FID) + " ends early");
    }
    if (ENDED) return false;
    TEXT_READLINES(FID, 1);
    return true;
}

// The values of one call share one line, in the order of the list. After the end of the file the
// line stays empty, but GETV still runs for each value.
void read_values(int32_t FID, bool& ENDED, std::initializer_list<int32_t*> V) {
    std::string line;
    if (next_line(FID, ENDED)) line = TEXT_LASTLINE;
    for (int32_t* v : V) GETV(line, *v);
}

// READSTRING met the end of the file on a comment line: there was no value left.
bool only_comments_left(int32_t FID) { return TEXT_EOF(FID) && TEXT_LASTLINE.find("//") != std::string::npos; }

// Takes both cases, so 'c' and 'C' give 12; -1 marks a character that is no hexadecimal digit.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void READ_HUD() {
    read_data_file(FID_HDF, [] {
        bool ended = false;
        for (int32_t i = 0; i < HUDELEMENTN; i++) {
            THUDDEFELEMENT& e = HUDDEFELEMENTS[i];
            // Cleared first, so rectangles beyond the new count do not keep values from an earlier
            // reading.
            e = THUDDEFELEMENT{};
            // An element takes five lines before its rectangles: size, anchor, offset, spacing and
            // count. One line too few or too many would shift all that follows.
            read_values(FID_HDF, ended, {&e.B, &e.H});
            read_values(FID_HDF, ended, {&e.ALIGNH, &e.ALIGNV});
            read_values(FID_HDF, ended, {&e.OFSH, &e.OFSV});
            read_values(FID_HDF, ended, {&e.INTERH, &e.INTERV});
            int32_t n = 0;
            read_values(FID_HDF, ended, {&n});
            // n keeps the count as the file gives it, since the skipping below needs it. A count
            // of 6 stores four rectangles and passes over two lines; a count of -2 stores none and
            // skips none.
            if (n < 0 || n > HUDCONTENTMAXN) {
                DOWARNING(file_of(FID_HDF) + ": element " + std::to_string(i) + " has " + std::to_string(n) +
                          " content rectangles, " + std::to_string(std::clamp(n, 0, HUDCONTENTMAXN)) + " are used");
            }
            e.CONTENTN = std::clamp(n, 0, HUDCONTENTMAXN);
            for (int32_t k = 0; k < e.CONTENTN; k++) {
                THUDDEFREC& r = e.CONTENTRECS[k];
                read_values(FID_HDF, ended, {&r.X1, &r.Y1, &r.X2, &r.Y2});
            }
            // The lines of rectangles beyond the fourth are passed over, so the next element is
            // read from its own lines.
            for (int32_t k = HUDCONTENTMAXN; k < n && !ended; k++) {
                // One value is enough, because read_values moves on by a whole line. The loop's
                // test of ended stops a huge count from running on after the file is over.
                int32_t skip = 0;
                read_values(FID_HDF, ended, {&skip});
            }
        }
    });
}

// Decodes as much as it can and reports trouble only through MALFORMED, so the caller gets a
// usable colour in every case.
COLORTYP valcolor_checked(const std::string& S, bool& MALFORMED) {
    MALFORMED = false;
    COLORTYP c{};
    float* channel[4] = {&c.R, &c.G, &c.B, &c.A};
    // A single comma anywhere selects the form with reals; without one the text is taken as
    // hexadecimal.
    if (S.find(',') != std::string::npos) {
        std::string rest = S;
        for (int32_t i = 0; i < 4; i++) {
            std::string field;  // empty once the parts run out
            GETS(rest, field);
            double v = 0;
            // A bad part does not stop the others: "1,x,0,1" gives red 1, green 0, blue 0, alpha
            // 1, and is malformed.
            if (!parse_double(field, v)) {
                MALFORMED = true;
                // Set again so that the channel does not depend on what a failed parse left in v.
                v = 0;
            }
            *channel[i] = static_cast<float>(v);
        }
        if (!rest.empty()) MALFORMED = true;  // more than four parts
        return c;
    }
    // RRGGBBAA, each pair on its own; without its alpha pair a colour is opaque.
    if (S.size() != 8) MALFORMED = true;
    // "FF8000" gives red 1, green 128 / 255 (about 0.5), blue 0 and, with no alpha pair, alpha 1,
    // but its length still marks it malformed. Characters after the eighth are ignored.
    for (int32_t i = 0; i < 4; i++) {
        const size_t at = static_cast<size_t>(i) * 2;
        // Only a pair missing altogether comes here, and only for alpha is the substitute 1.
        if (at >= S.size()) {
            *channel[i] = i == 3 ? 1.0f : 0.0f;
            continue;
        }
        const int hi = hex_digit(S[at]);
        // Half a pair counts as bad, not as missing: "FF8000F" ends with alpha 0, where "FF8000"
        // ends with alpha 1.
        const int lo = at + 1 < S.size() ? hex_digit(S[at + 1]) : -1;
        if (hi < 0 || lo < 0) {
            MALFORMED = true;
            *channel[i] = 0;
            continue;
        }
        *channel[i] = static_cast<float>((hi * 16 + lo) / 255.0);
    }
    return c;
}

COLORTYP VALCOLOR(const std::string& S) {
    bool malformed = false;
    return valcolor_checked(S, malformed);
}

void READ_COLORS() {
    const bool ok = read_data_file(FID_COL, [] {
        for (int32_t i = 0; i < COLORFILEN; i++) {
            // At this point i colours have been stored, which is the number the warning gives.
            // Leaving the loop keeps the remaining colours as they were.
            if (TEXT_EOF(FID_COL)) {
                DOWARNING(file_of(FID_COL) + " ends after " + std::to_string(i) + " of " + std::to_string(COLORFILEN) +
                          " colours");
                break;
            }
            std::string s;
            READSTRING(FID_COL, s);
            // Tested after the read, as trailing comment lines hide the end from the test above.
            // Without it the comment's text would be decoded as a colour.
            if (only_comments_left(FID_COL)) {
                DOWARNING(file_of(FID_COL) + " ends after " + std::to_string(i) + " of " + std::to_string(COLORFILEN) +
                          " colours");
                break;
            }
            bool malformed = false;
            COLORTYP c = valcolor_checked(s, malformed);
            // The message counts colours from 1. The decoded colour is stored even when malformed.
            if (malformed) DOWARNING(file_of(FID_COL) + ": colour " + std::to_string(i + 1) + " >" + s + "< malformed");
            *COLORFILEORDER[i] = c;
        }
    });
    // The callback returns nothing, so a warning about an early end or a bad value does not by
    // itself hold this entry back.
    if (ok) LOGENTRY("colors read");
}

void READ_SYSTEMOBJS() {
    const bool ok = read_data_file(FID_SYS, [] {
        // Ties a name's field to the index it sets and the list it is looked up in.
        struct role {
            std::string* name;
            int32_t* index;
            const STRINGLIST* list;
        };
        // The order is that of the values in the file; the lookup goes by place, not by label.
        const role roles[] = {
            {&SYSTEMOBJ.BEAMEFFECTNAME, &BEAMEFFECT, &EFFECTNAMELIST},
            {&SYSTEMOBJ.DEBRIESEFFECTNAME, &DEBRIESEFFECT, &EFFECTNAMELIST},
            {&SYSTEMOBJ.STRUCTDAMAGEEFFECTNAME, &STRUCTDAMAGEEFFECT, &EFFECTNAMELIST},
            {&SYSTEMOBJ.FIELDEFFECTNAME, &FIELDEFFECT, &EFFECTNAMELIST},
            {&SYSTEMOBJ.CONTACTIMAGENAME, &CONTACTIMAGE, &SPRITENAMELIST},
            {&SYSTEMOBJ.PSTYPITEMNAME, &PSTYPITEM, &PSTYPDEFNAMELIST},
        };
        bool ended = false;
        // Goes through all six roles even after the file has ended, so the remaining ones get an
        // empty name and a fresh lookup instead of keeping old values.
        for (const role& r : roles) {
            std::string s;
            if (!ended && TEXT_EOF(FID_SYS)) {
                ended = true;
                DOWARNING(file_of(FID_SYS) + " ends early");
            }
            if (!ended) {
                READSTRING(FID_SYS, s);
                if (only_comments_left(FID_SYS)) {
                    ended = true;
                    // The string may hold the comment READSTRING stopped on, which must not become
                    // the role's name.
                    s.clear();
                    DOWARNING(file_of(FID_SYS) + " ends early");
                }
            }
            *r.name = short_text(s);
            *r.index = SEARCH_STRINGLIST(*r.list, *r.name);
        }
    });
    if (ok) LOGENTRY("system-objects read");
}
