// Items, crafting recipes, the items of each level and the enemy catalogue: four positional
// files of objectdef/.  Record files hold one value per line; a line may carry a free label
// before its first ":".
#include "model/items.h"

#include <algorithm>

#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"

const std::string ITEMCLASSNAME[ITEMCLASSN] = {"weapon", "device", "oneshot", "consume", "scrap", "ammo", "armor"};
const std::string ENEMYCLASSNAME[ENEMYCLASSN] = {"hazard", "attacker", "boss"};

// After the tables above in this file, so they are built first.
const STRINGLIST ITEMCLASSNAMELIST = keyword_list(ITEMCLASSNAME);
const STRINGLIST ENEMYCLASSNAMELIST = keyword_list(ENEMYCLASSNAME);

ITEMTYP ITEMS[ITEMMAXN];
int32_t ITEMN = 0;
RECIPETYP RECIPES[RECIPEMAXN];
int32_t RECIPEN = 0;
int32_t LEVELITEMS[LEVELITEMMAXN];
int32_t LEVELITEMN = 0;
ENEMYTYP ENEMIES[ENEMYMAXN];
int32_t ENEMYN = 0;

AMMOTYP AMMOSTORE = {};
int32_t INVENTORYSIZE = 0;

void reset_inventory() {
    INVENTORY = INVTYP{};
    AMMOSTORE = AMMOTYP{};
    INVENTORYSIZE = 0;
    INVENTORYRUN = INVENTORYRUNTYP{};
}

int32_t occupied_slots() {
    return static_cast<int32_t>(
        std::count_if(INVENTORY.begin(), INVENTORY.end(), [](const INVENTORYTYP& S) { return S.ITEM != NONE; }));
}

void reset_items() {
    for (ITEMTYP& i : ITEMS) i = ITEMTYP{};
    ITEMN = 0;
    for (RECIPETYP& r : RECIPES) r = RECIPETYP{};
    RECIPEN = 0;
    for (int32_t& l : LEVELITEMS) l = 0;
    LEVELITEMN = 0;
    for (ENEMYTYP& e : ENEMIES) e = ENEMYTYP{};
    ENEMYN = 0;
}

namespace {

bool is_comment(const std::string& LINE) { return LINE.find("//") != std::string::npos; }

bool blank_line(const std::string& LINE) {
    return std::all_of(LINE.begin(), LINE.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// One record file being read: the value read last stays when the file has no more (a record
// cut short repeats it), also when the file ends in comment lines.
struct record_file {
    int32_t fid;
    std::string s;

    const std::string& next() {
        if (TEXT_EOF(fid)) return s;
        std::string before = s;
        READSTRING(fid, s);
        if (is_comment(TEXT_LASTLINE)) s = before;
        return s;
    }
    // Before a record: passes blank lines; false when no value line is left, so blank or
    // comment lines after the last record start no record of their own.
    bool starts() {
        for (;;) {
            if (TEXT_EOF(fid)) return false;
            READSTRING(fid, s);
            if (is_comment(TEXT_LASTLINE)) return false;
            if (!blank_line(TEXT_LASTLINE)) return true;
        }
    }
    int32_t integer() {
        int32_t v = 0;
        return parse_int32(next(), v) ? v : 0;
    }
};

std::string file_name(int32_t FID) { return FILES[FID].DIRNAME + "/" + FILES[FID].FNAME; }

void warn_not_found(const std::string& NAME) { DOWARNING(" - >" + NAME + "< not found"); }

// A name in LIST: -1 silently when empty, -1 and the warning when unknown.
int32_t name_index(const STRINGLIST& LIST, const std::string& NAME) {
    int32_t i = SEARCH_STRINGLIST(LIST, NAME);
    if (i < 0 && !NAME.empty()) warn_not_found(NAME);
    return i;
}

// "A, B": two display names; one name serves both languages; "A," leaves the second empty.
void names_pair(const std::string& S, std::string (&NAME)[LANGUAGEN]) {
    size_t comma = S.find(',');
    NAME[0] = short_text(trimmed(S.substr(0, comma)));
    NAME[1] = comma == std::string::npos ? NAME[0] : short_text(trimmed(S.substr(comma + 1)));
}

// An unsigned decimal up to 4294967295, or any signed 32-bit number (its bits); else 0.
uint32_t unsigned_value(const std::string& S) {
    uint32_t u = 0;
    return parse_uint32(S, u) ? u : 0;
}

// The comma-separated item names of LINE into LIST (at most MAXN); N := the number of fields.
// False when the line held more fields than fit.
bool item_list(std::string LINE, int32_t* LIST, int32_t MAXN, int32_t& N) {
    N = 0;
    while (!LINE.empty()) {
        std::string field;
        GETS(LINE, field);
        if (N == MAXN) return false;
        LIST[N++] = name_index(ITEMDEFNAMELIST, field);
    }
    return true;
}

// An ammunition type the store has no place for: the item keeps it and uses no ammunition.
void check_ammo_type(const ITEMTYP& IT, int32_t A) {
    if (ammo_type_valid(A)) return;
    DOWARNING("file " + file_name(FID_ITM) + " line " + std::to_string(TEXT_LINENR(FID_ITM)) + ": item " + IT.DEFNAME +
              " has ammunition type " + std::to_string(A) + ", outside 0.." + std::to_string(AMMOSTOREMAXN - 1) +
              ": it uses no ammunition");
}

void read_item(record_file& F, ITEMTYP& IT) {
    const int32_t discovered = IT.DISCOVERSTATE;
    IT = ITEMTYP{};
    IT.DISCOVERSTATE = discovered;
    IT.DEFNAME = short_text(F.s);
    names_pair(F.next(), IT.NAME);
    IT.DESC[0] = short_text(F.next());
    IT.DESC[1] = short_text(F.next());
    IT.STACKMAXSIZE = F.integer();
    IT.PASSIVEDEF = name_index(PASSIVENAMELIST, F.next());
    const std::string& keyword = F.next();
    int32_t c = SEARCH_STRINGLIST(ITEMCLASSNAMELIST, keyword);
    if (c < 0) {
        warn_not_found(keyword);
        c = ISCRAP;
    }
    IT.ITEMCLASS = static_cast<uint8_t>(c);
    switch (c) {
        case IWEAPON:
            IT.WEAPONDEF = name_index(WEAPONNAMELIST, F.next());
            IT.ATYP = F.integer();
            check_ammo_type(IT, IT.ATYP);
            IT.RELOADTIME = F.integer();
            IT.RELOADSOUND = name_index(SAMPLEFILES, F.next());
            IT.MAGAZINESIZE = F.integer();
            // A single-shot weapon reloads at its gun's rate; an unknown gun keeps the file's time.
            if (IT.MAGAZINESIZE == 1 && IT.WEAPONDEF >= 0 && static_cast<size_t>(IT.WEAPONDEF) < WEAPONARRAY.size())
                IT.RELOADTIME = clamp_to_int32(static_cast<double>(
                    static_cast<int64_t>(WEAPONARRAY[static_cast<size_t>(IT.WEAPONDEF)].GUNREP) * 50));
            break;
        case IDEVICE: IT.DEVICECODE = unsigned_value(F.next()); break;
        case IONESHOT:
            IT.ONESHOTWDEF = name_index(WEAPONNAMELIST, F.next());
            IT.WARPSAVER = F.next() == "yes";
            break;
        case ICONSUME:
            IT.HPS = F.integer();
            IT.CONSUMESOUND = name_index(SAMPLEFILES, F.next());
            IT.REMAINS = short_text(F.next());
            break;
        case IAMMO:
            IT.AMMOTYP = F.integer();
            check_ammo_type(IT, IT.AMMOTYP);
            IT.CLIPSIZE = F.integer();
            break;
        default: break;
    }
}

void read_enemy(record_file& F, ENEMYTYP& E, bool& TOOMANYLOOT) {
    E = ENEMYTYP{};
    E.DEFNAME = short_text(F.s);
    names_pair(F.next(), E.NAME);
    E.DESC[0] = short_text(F.next());
    E.DESC[1] = short_text(F.next());
    const std::string& keyword = F.next();
    E.ENEMYCLASS = SEARCH_STRINGLIST(ENEMYCLASSNAMELIST, keyword);
    if (E.ENEMYCLASS < 0) {
        warn_not_found(keyword);
        E.ENEMYCLASS = EATTACKER;
    }
    E.DEFS = short_text(F.next());
    if (!item_list(F.next(), E.LOOT, LOOTMAXN, E.LOOTN) && !TOOMANYLOOT) {
        DOWARNING("file " + file_name(FID_ENM) + ": enemy " + E.DEFNAME + " drops more than " +
                  std::to_string(LOOTMAXN) + " items, the rest are left out");
        TOOMANYLOOT = true;
    }
    E.LOOTPROB = F.integer();
    E.LOOTNUM = F.integer();
}

// The warning of a record file that holds more records than its table.
void warn_full(int32_t FID, int32_t MAXN, const char* WHAT) {
    DOWARNING("file " + file_name(FID) + " holds more than " + std::to_string(MAXN) + " " + WHAT +
              ", the rest are left out");
}

}  // namespace

void READ_ITEMS() {
    record_file f{FID_ITM, ""};
    bool ok = read_data_file(FID_ITM, [&] {
        ITEMN = 0;
        while (f.starts()) {
            if (ITEMN == ITEMMAXN) {
                warn_full(FID_ITM, ITEMMAXN, "items");
                break;
            }
            read_item(f, ITEMS[ITEMN]);
            ITEMN++;
        }
    });
    if (!ok) return;
    FREE_STRINGLIST(ITEMDEFNAMELIST);
    if (ITEMN > 0) GET_STRINGLIST(ITEMDEFNAMELIST, ITEMN, false);
    if (ITEMDEFNAMELIST.N == 0) {
        DOERROR(file_name(FID_ITM));
        return;
    }
    for (int32_t i = 0; i < ITEMN; i++) ITEMDEFNAMELIST.LIST[static_cast<size_t>(i)] = ITEMS[i].DEFNAME;
    for (int32_t i = 0; i < ITEMN; i++)
        if (ITEMS[i].ITEMCLASS == ICONSUME) name_index(ITEMDEFNAMELIST, ITEMS[i].REMAINS);
    LOGENTRY(std::to_string(ITEMN) + " item definitions read");
}

void READ_RECIPES() {
    record_file f{FID_REC, ""};
    bool ok = read_data_file(FID_REC, [&] {
        RECIPEN = 0;
        bool toomany = false;
        while (f.starts()) {
            if (RECIPEN == RECIPEMAXN) {
                warn_full(FID_REC, RECIPEMAXN, "recipes");
                break;
            }
            RECIPETYP& r = RECIPES[RECIPEN];
            r = RECIPETYP{};
            r.ITEM = name_index(ITEMDEFNAMELIST, f.s);
            if (!item_list(f.next(), r.INGREDIENTS, INGREDIENTMAXN, r.INGREDIENTN) && !toomany) {
                DOWARNING("file " + file_name(FID_REC) + ": recipe " + std::to_string(RECIPEN + 1) + " has more than " +
                          std::to_string(INGREDIENTMAXN) + " ingredients, the rest are left out");
                toomany = true;
            }
            RECIPEN++;
        }
    });
    if (ok) LOGENTRY(std::to_string(RECIPEN) + " recipes read");
}

void READ_ENEMIES() {
    record_file f{FID_ENM, ""};
    bool ok = read_data_file(FID_ENM, [&] {
        ENEMYN = 0;
        bool toomanyloot = false;
        while (f.starts()) {
            if (ENEMYN == ENEMYMAXN) {
                warn_full(FID_ENM, ENEMYMAXN, "enemies");
                break;
            }
            read_enemy(f, ENEMIES[ENEMYN], toomanyloot);
            ENEMYN++;
        }
    });
    if (ok) LOGENTRY(std::to_string(ENEMYN) + " enemy definitions read");
}

void READ_ITEMLEVELINFO(int32_t LVL) {
    LEVELITEMN = 0;
    const std::string key = "level" + std::string(LVL >= 0 && LVL <= 9 ? "0" : "") + std::to_string(LVL);
    bool found = false;
    bool ok = read_data_file(FID_LVL, [&] {
        if (!TEXT_READSEARCH(FID_LVL, key) || TEXT_LASTLINE != key) return;
        found = true;
        record_file f{FID_LVL, ""};
        bool full = false;
        while (!TEXT_EOF(FID_LVL)) {
            std::string line = f.next();
            if (is_comment(TEXT_LASTLINE)) break;  // nothing but comments was left
            if (line.find("level") != std::string::npos) break;
            std::string name;
            int32_t count = 0;
            GETS(line, name);
            GETV(line, count);
            if (count <= 0) continue;
            const int32_t item = name_index(ITEMDEFNAMELIST, name);
            // Bounded by the table, not by the count: a count of millions costs nothing.
            const int32_t room = LEVELITEMMAXN - LEVELITEMN;
            for (int32_t k = 0; k < std::min(count, room); k++) LEVELITEMS[LEVELITEMN++] = item;
            if (count > room && !full) {
                DOWARNING("file " + file_name(FID_LVL) + ": " + key + " holds more than " +
                          std::to_string(LEVELITEMMAXN) + " items, the rest are left out");
                full = true;
            }
        }
    });
    if (ok && found) LOGENTRY(std::to_string(LEVELITEMN) + " items in level " + std::to_string(LVL) + " read");
}

// ---- the enemy of a model ----

namespace {

// DEFS names NAME when one of its comma-separated entries, leading blanks dropped, equals it.
bool defs_name(const std::string& DEFS, const std::string& NAME) {
    if (NAME.empty()) return false;
    std::string rest = DEFS, entry;
    while (!rest.empty()) {
        GETS(rest, entry);
        if (entry == NAME) return true;
    }
    return false;
}

int32_t enemy_index(const STRINGLIST& MODELS, int32_t NR) {
    if (NR < 0 || NR >= MODELS.N || static_cast<size_t>(NR) >= MODELS.LIST.size()) return -1;
    const int32_t n = std::clamp(ENEMYN, 0, ENEMYMAXN);
    for (int32_t e = 0; e < n; e++)
        if (defs_name(ENEMIES[e].DEFS, MODELS.LIST[static_cast<size_t>(NR)])) return e;
    return -1;
}

int32_t find_next(const STRINGLIST& MODELS, int32_t ENEMYNR, int32_t FIRST) {
    if (ENEMYNR < 0 || ENEMYNR >= std::clamp(ENEMYN, 0, ENEMYMAXN)) return -1;
    const int32_t n = std::min(MODELS.N, static_cast<int32_t>(MODELS.LIST.size()));
    for (int32_t m = std::max(FIRST, 0); m < n; m++)
        if (defs_name(ENEMIES[ENEMYNR].DEFS, MODELS.LIST[static_cast<size_t>(m)])) return m;
    return -1;
}

}  // namespace

int32_t ENEMY_SHIPINDEX(int32_t SHIPNR) { return enemy_index(SHIPNAMELIST, SHIPNR); }
int32_t ENEMY_PASSIVEINDEX(int32_t PASSIVENR) { return enemy_index(PASSIVENAMELIST, PASSIVENR); }
int32_t ENEMY_FINDNEXTSHIP(int32_t ENEMYNR, int32_t FIRSTSHIPNR) {
    return find_next(SHIPNAMELIST, ENEMYNR, FIRSTSHIPNR);
}
int32_t ENEMY_FINDNEXTPASSIVE(int32_t ENEMYNR, int32_t FIRSTPASSIVENR) {
    return find_next(PASSIVENAMELIST, ENEMYNR, FIRSTPASSIVENR);
}

bool ENEMY_HASDISCOVERSTATE(int32_t ENEMYNR, int32_t STATE) {
    for (int32_t s = ENEMY_FINDNEXTSHIP(ENEMYNR, 0); s >= 0; s = ENEMY_FINDNEXTSHIP(ENEMYNR, s + 1))
        if (static_cast<size_t>(s) < SHIPARRAY.size() && SHIPARRAY[static_cast<size_t>(s)].DISCOVERSTATE == STATE)
            return true;
    for (int32_t p = ENEMY_FINDNEXTPASSIVE(ENEMYNR, 0); p >= 0; p = ENEMY_FINDNEXTPASSIVE(ENEMYNR, p + 1))
        if (static_cast<size_t>(p) < PASSIVEARRAY.size() && PASSIVEARRAY[static_cast<size_t>(p)].DISCOVERSTATE == STATE)
            return true;
    return false;
}
