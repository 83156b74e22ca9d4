// The run record: the current run, the stored run in campaign/savegame.txt, the start equipment
// of objectdef/itempresets.txt and the progress statistics in campaign/stats.txt.
#include "game/campaign/runrecord.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/textfile.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/gamefiles.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kortypes.h"

GAMETYP AGAME;
KRGAMETYPE KRGAME;
int32_t MAXLEVEL = 0;
int32_t LOREDISCOVERSTATE[LORELEVELN][LOREREGIONN] = {};

void reset_runrecord() {
    AGAME = GAMETYP{};
    KRGAME = KRGAMETYPE{};
    reset_inventory();
    MAXLEVEL = 0;
    for (auto& level : LOREDISCOVERSTATE)
        for (int32_t& s : level) s = 0;
}

namespace {

std::string num(int64_t V) { return std::to_string(V); }
bool not_found(int32_t CODE) { return CODE == 2 || CODE == 1002; }
std::string file_name(int32_t FID) { return FILES[FID].FNAME; }

// Marks item I found unless it was found before.
void discover_item(int32_t I) {
    if (I >= 0 && I < ITEMN && ITEMS[I].DISCOVERSTATE == 0) ITEMS[I].DISCOVERSTATE = 1;
}

// Every ammunition item whose type has rounds in AMMO counts as found.
void discover_ammo(const AMMOTYP& AMMO) {
    for (int32_t i = 0; i < ITEMN; i++) {
        const int32_t t = ITEMS[i].AMMOTYP;
        if (ITEMS[i].ITEMCLASS == IAMMO && t >= 0 && t < AMMOSTOREMAXN && AMMO[static_cast<size_t>(t)] > 0)
            discover_item(i);
    }
}

// The next comma field of LINE as an integer: 0 when it is empty, and when it is no number
// (then with a warning naming the file).
int32_t field_int(int32_t FID, std::string& LINE) {
    std::string field;
    GETS(LINE, field);
    field = trim_blanks(field);
    int32_t v = 0;
    if (field.empty() || parse_int32(field, v)) return v;
    DOWARNING("file " + file_name(FID) + ": \"" + field + "\" is not a number");
    return 0;
}

// The 22 lines of the saved-run file.
bool write_savegame() {
    std::string hp = format_fixed(KRGAME.HP, 3);
    while (hp.size() < 5) hp = " " + hp;
    rewrite_line(num(KRGAME.LVL) + ", " + hp);
    for (const INVENTORYTYP& slot : KRGAME.INV) {
        std::string name;
        if (slot.ITEM >= 0 && slot.ITEM < ITEMDEFNAMELIST.N)
            name = ITEMDEFNAMELIST.LIST[static_cast<size_t>(slot.ITEM)];
        rewrite_line(name + ", " + num(slot.STACKSIZE) + ", " + num(slot.MAGAZINE));
    }
    std::string ammo;
    for (int32_t i = 0; i < AMMOSTOREMAXN; i++) ammo += (i > 0 ? ", " : "") + num(KRGAME.AMMO[static_cast<size_t>(i)]);
    rewrite_line(ammo);
    return true;
}

void close_quietly(int32_t FID) {
    try {
        TEXT_CLOSE(FID);
    } catch (const TextIoError&) {
        // read-only: nothing was lost
    }
}

}  // namespace

std::string two_digits(int32_t V) { return (V >= 0 && V < 10 ? "0" : "") + num(V); }

std::string lore_key(int32_t LEVEL, int32_t REGION) { return "lore_" + two_digits(LEVEL) + "_" + two_digits(REGION); }

void INIT_INV(INVTYP& INV) { INV.fill(INVENTORYTYP{}); }

void INIT_AMMO(AMMOTYP& AMMO) { AMMO.fill(0); }

void CREATE_GAME(int32_t STARTLEVEL) {
    AGAME = GAMETYP{};
    AGAME.GAMENR = 0;
    AGAME.PLAYNAME = "Pilot";
    AGAME.PLAYERLEVEL = STARTLEVEL;
    AGAME.PLAYERSTRUCTURE = 1.0;
    AGAME.EPINR = 0;
    AGAME.MISNR = 0;
    AGAME.MISFILENAME = GET_MISFILENAME(0, 0);
}

void PUT_KRGAME() {
    KRGAME.LVL = AGAME.PLAYERLEVEL;
    KRGAME.HP = AGAME.PLAYERSTRUCTURE;
    KRGAME.INV = INVENTORY;
    KRGAME.AMMO = AMMOSTORE;
}

void GET_KRGAME() {
    AGAME.PLAYERLEVEL = KRGAME.LVL;
    AGAME.PLAYERSTRUCTURE = KRGAME.HP;
    INVENTORY = KRGAME.INV;
    AMMOSTORE = KRGAME.AMMO;
    INVENTORYSIZE = occupied_slots();
    for (const INVENTORYTYP& slot : INVENTORY) discover_item(slot.ITEM);
    discover_ammo(AMMOSTORE);
    // Taken over: a run resumed and not won again leaves nothing to continue.
    RESET_KRGAME();
}

void RESET_KRGAME() {
    KRGAME.LVL = 0;
    KRGAME.HP = 1.0;
    INIT_INV(KRGAME.INV);
    INIT_AMMO(KRGAME.AMMO);
}

void READ_INVENTORY(int32_t F, INVTYP& INV, AMMOTYP& AMMO) {
    std::string line;
    for (INVENTORYTYP& slot : INV) {
        if (!read_data_line(F, line)) {
            DOWARNING("file " + file_name(F) + " ends inside an inventory");
            return;
        }
        std::string name;
        GETS(line, name);
        name = trim_blanks(name);
        bool unknown = false;
        if (!name.empty()) {
            slot.ITEM = SEARCH_STRINGLIST(ITEMDEFNAMELIST, name);
            if (slot.ITEM < 0) {
                DOWARNING("file " + file_name(F) + ": item " + name + " is not defined, its slot stays empty");
                unknown = true;
            }
        }
        slot.STACKSIZE = field_int(F, line);
        slot.MAGAZINE = field_int(F, line);
        if (unknown) {
            // An item that does not exist leaves a clean empty slot, not a stack of nothing.
            slot.STACKSIZE = slot.MAGAZINE = 0;
        } else {
            // An empty slot holds nothing; a stack holds no more than its item allows, and no
            // count is below none.
            const int32_t lineno = TEXT_LINENR(F);
            const ITEMTYP* item = !name.empty() && slot.ITEM >= 0 && slot.ITEM < ITEMN ? &ITEMS[slot.ITEM] : nullptr;
            const int32_t most = item == nullptr ? 0 : INT32_MAX;
            const int32_t stackmax = item != nullptr && item->STACKMAXSIZE > 0 ? item->STACKMAXSIZE : most;
            slot.STACKSIZE = held_value(F, lineno, "stack", slot.STACKSIZE, 0, stackmax);
            slot.MAGAZINE = held_value(F, lineno, "magazine", slot.MAGAZINE, 0, most);
        }
        discover_item(slot.ITEM);
    }
    if (!read_data_line(F, line)) {
        DOWARNING("file " + file_name(F) + " ends before its ammunition line");
        return;
    }
    const int32_t lineno = TEXT_LINENR(F);
    for (int32_t& rounds : AMMO) rounds = held_value(F, lineno, "ammunition", field_int(F, line), 0, INT32_MAX);
    discover_ammo(AMMO);
}

void LOAD_KRGAME() {
    int32_t r = TEXT_OPENREAD(FID_SPL);
    if (not_found(r)) {
        // No stored run yet: the file is made with an empty one.
        RESET_KRGAME();
        WRITE_KRGAME();
        return;
    }
    if (r != 0) {
        DOERROR("file " + file_name(FID_SPL) + " " + num(r));
        return;
    }
    RESET_KRGAME();
    try {
        std::string line;
        if (read_data_line(FID_SPL, line)) {
            // The level to go on at: none (0) up to a finished campaign.
            KRGAME.LVL = held_value(FID_SPL, TEXT_LINENR(FID_SPL), "level", field_int(FID_SPL, line), 0, MAXLEVELN);
            std::string field;
            GETS(line, field);
            field = trim_blanks(field);
            if (!parse_double(field, KRGAME.HP)) {
                DOWARNING("file " + file_name(FID_SPL) + ": hull \"" + field + "\" is not a number, 1.000 taken");
                KRGAME.HP = 1.0;
            }
            READ_INVENTORY(FID_SPL, KRGAME.INV, KRGAME.AMMO);
        }
    } catch (const TextIoError& e) {
        close_quietly(FID_SPL);
        RESET_KRGAME();
        DOERROR(e.what());
        return;
    }
    close_quietly(FID_SPL);
    LOGENTRY("savegame read");
}

void WRITE_KRGAME() {
    if (rewrite_file(FID_SPL, FID_TMP1, true, write_savegame)) LOGENTRY("savegame written");
}

void READ_ITEMPRESETS(int32_t LEVEL) {
    if (!open_data_file(FID_PRE, false)) return;
    const std::string block = "level" + two_digits(LEVEL);
    try {
        std::string line;
        bool found = false;
        while (!found && read_data_line(FID_PRE, line)) found = line.find(block) != std::string::npos;
        if (!found)
            LOGENTRY("file " + file_name(FID_PRE) + " holds no block " + block);
        else if (line != block)
            DOWARNING("file " + file_name(FID_PRE) + ": line \"" + line + "\" stands where block " + block +
                      " is searched");
        else
            READ_INVENTORY(FID_PRE, INVENTORY, AMMOSTORE);
    } catch (const TextIoError& e) {
        close_quietly(FID_PRE);
        DOERROR(e.what());
        return;
    }
    close_quietly(FID_PRE);
}

// A broken statistics file cannot reach more levels than the campaign has, nor fewer than none.
void READ_MAXLEVEL() { MAXLEVEL = read_ini_held(FID_STS, "maxlevel", 0, 0, MAXLEVELN); }

void READ_DISCOVERSTATE() {
    if (!open_data_file(FID_STS, true)) return;
    std::unordered_set<std::string> keys;
    int32_t lines = 0;
    try {
        std::string line;
        while (read_data_line(FID_STS, line)) {
            lines++;
            keys.insert(line_key(line));
        }
    } catch (const TextIoError& e) {
        close_quietly(FID_STS);
        DOERROR(e.what());
        return;
    }
    close_quietly(FID_STS);
    if (lines == 0) return;

    // A name is recorded when a line carries exactly it as its key: "x" is not found in "x+".
    auto recorded = [&](const std::string& NAME) { return !NAME.empty() && keys.count(NAME) > 0; };
    const size_t ships = std::min(SHIPARRAY.size(), static_cast<size_t>(std::max(SHIPNAMELIST.N, 0)));
    for (size_t i = 0; i < ships; i++) SHIPARRAY[i].DISCOVERSTATE = recorded(SHIPNAMELIST.LIST[i]) ? 2 : 0;
    const size_t passives = std::min(PASSIVEARRAY.size(), static_cast<size_t>(std::max(PASSIVENAMELIST.N, 0)));
    for (size_t i = 0; i < passives; i++) PASSIVEARRAY[i].DISCOVERSTATE = recorded(PASSIVENAMELIST.LIST[i]) ? 2 : 0;
    for (int32_t i = 0; i < ITEMN; i++) ITEMS[i].DISCOVERSTATE = recorded(ITEMS[i].DEFNAME) ? 2 : 0;
    for (int32_t l = 0; l < LORELEVELN; l++)
        for (int32_t r = 0; r < LOREREGIONN; r++) LOREDISCOVERSTATE[l][r] = recorded(lore_key(l, r)) ? 2 : 0;
}
