/*
 * Draws the texts of the head-up display from the play, mission and inventory state, which it
 * reads and does not change. The drawing routines have HUDIMGALIGN place an element, then take its
 * rectangles from the shared HUDELEMENT; these are copied, since the next placement overwrites
 * them. Screen y grows upward, so lists step down by FONTH from the top, while the description
 * panel climbs from its bottom edge. Font and scale are shared state too, so text is measured
 * under the font it is drawn with.
 */
#include "render/frontdisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/timer.h"
#include "model/gamectrl.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/messages.h"
#include "model/play.h"
#include "render/hudlayout.h"

namespace {

constexpr COLORTYP SEQUENCEYELLOW{234 / 255.0f, 234 / 255.0f, 136 / 255.0f, 1};
const std::string DOT = "\x95";  // a centred dot in the game's fonts

void outlined(int32_t X, int32_t Y, const COLORTYP& C, const std::string& S) {
    PUT_TEXT_OUTLINE(X, Y, 1.0, C, C_OUTLINE_EDGE, S);
}

// Null for an index that names no loaded item, which callers treat as an empty slot. ITEMN is
// clamped to the table's size first, so a count that is too large cannot admit an index beyond
// ITEMS.
const ITEMTYP* item_of(int32_t I) { return in_table(I, std::clamp(ITEMN, 0, ITEMMAXN)) ? &ITEMS[I] : nullptr; }

// Classes beyond the colour table share its last colour.
const COLORTYP& class_colour(const ITEMTYP& T) { return ICOLORS[std::min<int32_t>(T.ITEMCLASS, ICOLORN - 1)]; }

std::string class_name(const ITEMTYP& T) { return LTR[IL_DEBRIEFING + 20 + T.ITEMCLASS]; }

// The leading space is the same for any N, so two calls drawn at one place line up. DRAW_INVENTORY
// uses this as a gauge: a capacity of 5 in grey with a stack of 3 in white over it leaves two grey
// dots showing.
std::string dots(int32_t N) {
    std::string s = " ";
    for (int32_t i = 0; i < std::clamp(N, 0, 254); i++) s += DOT;
    return s;
}

// The recipe that is focused and may be listed: craftable, its product an item.
const RECIPETYP* focused_recipe() {
    if (!in_table(INVENTORYRUN.RECIPEFOCUS, std::clamp(RECIPEN, 0, RECIPEMAXN))) return nullptr;
    const RECIPETYP& R = RECIPES[INVENTORYRUN.RECIPEFOCUS];
    // The item check here is what lets DRAW_INVENTORY index ITEMS with the focused recipe's ITEM
    // unchecked.
    return R.CRAFTABLE && item_of(R.ITEM) ? &R : nullptr;
}

// Indexed by a recipe's WARNING, where 0 means none; the caller must keep the index within 0 .. 3.
const char* const WARNINGTEXT[4] = {"", " Warning: Device already present or included",
                                    " Warning: Weapon stack already full",
                                    " Warning: Ammo not available (ingredients missing)"};

// The focused line, remembered while a list is drawn so that its frame can be drawn after the
// loop. ON stays false when the focus matches no drawn line.
struct CURSORLINE {
    bool ON = false;
    int32_t Y = 0, LEN = 0;
};

// Lettering lines of the key hints, after the game's own words.
constexpr int32_t HINTCRAFT = 4, HINTUSE = 5, HINTFIRE = 6;

// "Key: verb" for control F as the player has bound it; nothing for an unbound control or a
// strings file without the hint line, so a hint never names a key that does not do it.
std::string key_hint(int32_t F, int32_t VERB) {
    const std::string key = GET_KEYNAME(GAMECTRLKEY[binding_row()][F]);
    const std::string& verb = LTR[IL_GAME + VERB];
    if (key.empty() || verb.empty()) return "";
    return " " + key + ": " + verb;
}

// What the fire control does with the focused item, or else that the item is material for the
// crafting list.
std::string item_hint(const ITEMTYP& T) {
    if (T.ITEMCLASS == IWEAPON) return key_hint(GAMECTRL_FIRE, HINTFIRE);
    if (T.ITEMCLASS == IONESHOT || T.ITEMCLASS == ICONSUME) return key_hint(GAMECTRL_FIRE, HINTUSE);
    return key_hint(GAMECTRL_CRAFTING, HINTCRAFT);
}

// Y comes back two lines higher, so the caller goes on writing above the description.
void draw_description(const ITEMTYP& T, int32_t X, int32_t& Y) {
    outlined(X, Y, ICOLORS[6], " " + T.DESC[std::clamp(LANGUAGE, 0, LANGUAGEN - 1)]);
    Y += FONTH;
    outlined(X, Y, ICOLORS[6], " Item class: " + class_name(T));
    Y += FONTH;
}

}  // namespace

std::string apply_colour_code(const std::string& S, COLORTYP& C) {
    if (S.empty() || S[0] != '\\') return S;
    if (S.size() > 1 && S[1] == 'g') C = C_LETTERING;
    if (S.size() > 1 && S[1] == 'r') C = C_LLRED;
    // The min matters for a lone backslash: substr(2) on one character would throw, while
    // substr(1) gives an empty text.
    return S.substr(std::min<size_t>(2, S.size()));
}

void DRAW_MESSAGE() {
    CHANGE_FONT(0.4, 0.4);
    HUDIMGALIGN(1, 0);
    // A copy, later refilled from other elements; the log lines below use element 1.
    THUDREC C = HUDELEMENT.CONRECS[0];
    int32_t Y = C.Y1 - FONTH;
    for (int32_t i = 0; i < std::clamp(PLAY.MESSAGELISTN, 0, MESSAGELISTMAXN); i++) {
        COLORTYP colour = C_YELLOW;
        const std::string s = apply_colour_code(PLAY.MESSAGELIST[i], colour);
        outlined(C.X2 - TEXT_LENGTH(s), Y, colour, s);
        Y -= FONTH;
    }
    // Set before the early return, so the scale is 0.5 on leaving even when no message is shown.
    CHANGE_FONT(0.5, 0.5);
    if (!PLAY.MESSAGESHOWN || !in_table(PLAY.MESSAGEHEAD, MESSAGEMAXN)) return;
    const int32_t clock = WATCH[1].COUNT;
    if (GAMEMODE == M_DEMO) {
        HUDIMGALIGN(5, 0);
        C = HUDELEMENT.CONRECS[0];
        COLORTYP colour = SEQUENCEYELLOW;
        // The added ^ ends the last line as well, so the loop below needs no case for a remainder:
        // "A^B" becomes "A^B^" and yields A and B.
        const std::string text = apply_colour_code(PLAY.MESSAGES[PLAY.MESSAGEHEAD], colour) + "^";
        SELECT_FONT(1);
        CHANGE_FONT(0.4, 0.4);
        // Lines of its own: the shared text buffer holds the lists of screens.
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t at = text.find('^'); at != std::string::npos; at = text.find('^', from)) {
            lines.push_back(text.substr(from, at - from));
            from = at + 1;
        }
        // Centres the block on CY: half its height up, then one line down to the foot of the first
        // line. Two lines with FONTH 10 and CY 100 stand at 100 and 90 and fill 90 .. 110.
        Y = ROUND_INT(static_cast<double>(lines.size()) * FONTH * 0.5 + C.CY - FONTH);
        for (const std::string& line : lines) {
            PUT_TEXT_OUTLINE(ROUND_INT(C.CX - TEXT_LENGTH(line) / 2), Y, 2.0, colour, C_OUTLINE_EDGE, line);
            Y -= FONTH;
        }
        SELECT_FONT(0);
        CHANGE_FONT(0.5, 0.5);
        return;
    }
    HUDIMGALIGN(0, 0);
    C = HUDELEMENT.CONRECS[0];
    COLORTYP colour = C_YELLOW;
    const std::string text = apply_colour_code(PLAY.MESSAGES[PLAY.MESSAGEHEAD], colour);
    if (MESSAGE_LIT(clock)) outlined(ROUND_INT(C.CX - TEXT_LENGTH(text) / 2), C.Y1 - FONTH, colour, text);
}

void DRAW_NAV() {
    // A mission without its three nav areas has no panel.
    for (int32_t k = 0; k < TNAVN; k++)
        if (!in_table(PLAY.TNAV[k], std::clamp(MISSION.TRIGGERN, 0, TRIGGERMAXN)) ||
            !in_table(int64_t{MISSION.SWITCHTRIGGERINDEX} + PLAY.TNAV[k], SWITCHMAXN))
            return;
    // Reads without a range check, relying on the loop above having tested all the nav areas, so
    // it must stay below that loop.
    auto reached = [](int32_t k) { return MISSION.RUN.SWITCHES[MISSION.SWITCHTRIGGERINDEX + PLAY.TNAV[k]].SWITCHVAL; };
    HUDIMGALIGN(6, 0);
    const THUDREC C = HUDELEMENT.CONRECS[0];
    int32_t X = 0;
    const int32_t Y = C.Y1 - FONTH;
    outlined(C.X1 + X, Y, C_LETTERING, "Nav");
    X += TEXT_LENGTH("Nav") + FONTH;
    if (reached(0) && reached(1) && reached(2)) {
        outlined(C.X1 + X, Y, C_YELLOW, "Return");
        return;
    }
    for (int32_t k = 0; k < TNAVN; k++) {
        if (MISSION.RUN.TRIGGERS[PLAY.TNAV[k]].LOCK)
            outlined(C.X1 + X, Y, C_GRAY4, "?");
        else
            outlined(C.X1 + X, Y, reached(k) ? C_LETTERING : C_YELLOW, std::to_string(k + 1));
        // A fixed step whatever the character's width, so the places do not move when a "?" turns
        // into a number.
        X += FONTH;
    }
}

void DRAW_INVENTORY() {
    HUDIMGALIGN(2, 0);
    // Both rectangles are taken now, because placing element 4 further down overwrites CONRECS.
    // The first holds the slots, the third the recipe list.
    const THUDREC C1 = HUDELEMENT.CONRECS[0], C3 = HUDELEMENT.CONRECS[2];
    const int32_t AMMOLEN = TEXT_LENGTH("0000");
    const double FH2 = FONTH * 0.5;
    // MINY and MAXY gather the lowest and highest row tied to the focused recipe; they become the
    // ends of the vertical connecting line.
    int32_t MINY = NOLINK, MAXY = 0;
    const int32_t clock = WATCH[1].COUNT;
    // Null outside crafting mode, so the slot loop needs no mode test of its own before marking
    // ingredients.
    const RECIPETYP* focus = INVENTORYRUN.CRAFTINGMODE ? focused_recipe() : nullptr;
    const int32_t language = std::clamp(LANGUAGE, 0, LANGUAGEN - 1);
    CURSORLINE cursor;

    int32_t Y = C1.Y1 - FONTH;
    for (int32_t I = 0; I < INVENTORYMAXN; I++, Y -= FONTH) {
        const INVENTORYTYP& S = INVENTORY[static_cast<size_t>(I)];
        const ITEMTYP* T = item_of(S.ITEM);
        std::string text = " " + DOT + " ", rounds;
        COLORTYP colour = ICOLORS[6];
        int32_t shift = 0;
        if (T) {
            text = " " + T->NAME[language] + " ";
            if (S.STACKSIZE > 1) text += "(" + std::to_string(S.STACKSIZE) + ") ";
            colour = class_colour(*T);
            if (T->ITEMCLASS == IWEAPON) {
                // A weapon of no known ammunition counts its magazines only.
                int64_t n = int64_t{S.STACKSIZE} * S.MAGAZINE;
                // Loaded magazines and stored rounds are shown as one sum: a stack of 2 with 30
                // each and 100 in store reads 160. The product is formed in 64 bits, so it cannot
                // overflow.
                if (ammo_type_valid(T->ATYP)) n += AMMOSTORE[static_cast<size_t>(T->ATYP)];
                rounds = std::to_string(n);
                // Moves a weapon's name right by a column four digits wide; the rounds are
                // right-aligned in that column below. LEN includes the shift, so the flash, the
                // marking and the cursor frame cover both.
                shift = AMMOLEN;
            }
        }
        const int32_t LEN = TEXT_LENGTH(text) + shift;
        if (clock < S.PICKUPCOUNTER) {
            COLORTYP flash = C_WHITE;
            // PICKUPCOUNTER is the clock time at which the flash ends. It stays at full strength
            // until 2000 counts remain and then fades evenly: 3000 left gives 1, 500 left gives
            // 0.25.
            flash.A = static_cast<float>(std::min(1.0, (static_cast<double>(S.PICKUPCOUNTER) - clock) / 2000));
            QUAD(C1.X1, Y + FONTH, C1.X1 + LEN, Y, flash);
        }
        // SLOTS holds one bit per slot: the value 5 marks slots 0 and 2. The test I < 32 must come
        // first, as it bounds the shift.
        if (focus && I < 32 && (focus->SLOTS >> I & 1u)) {
            QUAD(C1.X1, Y + FONTH, C1.X1 + LEN, Y, C_GRAY8);
            // A thin line from the end of the text to the panel's edge, at the middle of the row,
            // where it meets the vertical line.
            QUAD(C1.X1 + LEN, Y + FH2 + 1, C1.X2 - 1, Y + FH2 - 1, C_GRAY8);
            MINY = std::min(MINY, Y);
            MAXY = std::max(MAXY, Y);
        }
        outlined(C1.X1 + shift, Y, colour, text);
        if (!rounds.empty()) outlined(C1.X1 + AMMOLEN - TEXT_LENGTH(rounds), Y, C_GRAY8, rounds);
        if (I == INVENTORYRUN.INVENTORYFOCUS && T) cursor = {true, Y, LEN};
    }

    if (!INVENTORYRUN.CRAFTINGMODE) {
        if (cursor.ON) OUTERFRAME(C1.X1, cursor.Y + FONTH, C1.X1 + cursor.LEN, cursor.Y, 1.0, -1, -1, C_WHITE);
    } else {
        // Drops the slot cursor found above; in crafting mode the frame belongs to a recipe, and
        // none is drawn if the focused one is not listed.
        cursor = CURSORLINE{};
        Y = C3.Y1 - FONTH;
        for (int32_t r = 0; r < std::clamp(RECIPEN, 0, RECIPEMAXN); r++) {
            const RECIPETYP& R = RECIPES[r];
            const ITEMTYP* T = item_of(R.ITEM);
            // Skipped recipes leave Y alone, so the list has no gaps. A recipe's row therefore
            // differs from its table index, and the focus is compared with the index.
            if (!R.CRAFTABLE || !T) continue;
            const std::string text = (R.WARNING > 0 ? " (!) " : " ") + T->NAME[language] + " ";
            outlined(C3.X1, Y, class_colour(*T), text);
            if (r == INVENTORYRUN.RECIPEFOCUS) cursor = {true, Y, TEXT_LENGTH(text)};
            Y -= FONTH;
        }
        // The list's last line says how to craft, while a line of the list is left for it.
        const std::string hint = key_hint(GAMECTRL_FIRE, HINTCRAFT);
        // Y is below its starting value only if at least one recipe was listed, so an empty list
        // gets no hint.
        if (Y < C3.Y1 - FONTH && Y >= C3.Y2 && !hint.empty()) outlined(C3.X1, Y, ICOLORS[6], hint);
        if (cursor.ON) {
            QUAD(C1.X2 + 3, cursor.Y + FH2 + 1, C3.X1, cursor.Y + FH2 - 1, C_GRAY8);
            OUTERFRAME(C3.X1, cursor.Y + FONTH, C3.X1 + cursor.LEN, cursor.Y, 1.0, -1, -1, C_WHITE);
            MINY = std::min(MINY, cursor.Y);
            MAXY = std::max(MAXY, cursor.Y);
            // Drawn after the recipe's row has joined the range, so the line reaches it even when
            // it lies outside the slots' rows. Slots at 300 and 260 with the recipe at 320 give a
            // line from row 260 to row 320.
            QUAD(C1.X2, MAXY + FH2 + 1, C1.X2 + 2, MINY + FH2 - 1, C_GRAY8);
        }
    }

    HUDIMGALIGN(4, 0);
    const THUDREC C = HUDELEMENT.CONRECS[0];
    Y = C.Y2;
    if (!INVENTORYRUN.CRAFTINGMODE) {
        if (!in_table(INVENTORYRUN.INVENTORYFOCUS, INVENTORYMAXN)) return;
        const INVENTORYTYP& S = INVENTORY[static_cast<size_t>(INVENTORYRUN.INVENTORYFOCUS)];
        const ITEMTYP* T = item_of(S.ITEM);
        if (!T) return;
        draw_description(*T, C.X1, Y);
        outlined(C.X1, Y, C_GRAY8, dots(T->STACKMAXSIZE));
        outlined(C.X1, Y, C_WHITE, dots(S.STACKSIZE));
        Y += FONTH;
        // One line above the capacity bar, inside the panel: what the player does with it.
        const std::string hint = item_hint(*T);
        if (Y + FONTH <= C.Y1 + 1 && !hint.empty()) outlined(C.X1, Y, ICOLORS[6], hint);
    } else if (focus) {
        draw_description(ITEMS[focus->ITEM], C.X1, Y);
        // The upper bound guards the table: a larger WARNING still shows "(!)" in the list but has
        // no text here.
        if (focus->WARNING > 0 && focus->WARNING <= 3) outlined(C.X1, Y, ICOLORS[2], WARNINGTEXT[focus->WARNING]);
    }
}

// DRAW_INVENTORY sets no scale itself and takes the 0.5 that DRAW_MESSAGE leaves behind, so their
// order matters.
void DRAW_FRONTDISPLAY() {
    CHANGE_FONT(0.5, 0.5);
    DRAW_NAV();
    DRAW_MESSAGE();
    DRAW_INVENTORY();
    CHANGE_FONT(0.5, 0.5);
}
