// The population of a laid-out level template: selection rules, alternative groups, items and
// the removal of the objects marked for deletion.
#include "game/campaign/levelpopulate.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "model/kormain.h"
#include "world/world.h"  // ITEMINDEXN: the most items a passive carries

// Thins, varies and fills the level in TEMPMISSION in place, so the order of the steps matters.
// The selection rules work on the regions already active, then one variant per alternative group
// is switched on, so that its placeholders count when the items are dealt. Unwanted placeholders
// are only renamed to the delete mark there; the last step removes the marked objects. The rules
// and the dealing share one work list of region and object indices, and an entry stays right only
// while no earlier object of its region is deleted.
const std::string ITEMPLACEHOLDERMODEL = "sh_sonstige_item_placeholder";
const std::string DELETEMENAME = "deleteme";
LEVELPOPULATE_HOOKS LEVELPOPULATEHOOKS;

namespace {

// The working list of the selection rules and the item distribution.
TOBJSPAWNER OBJSPAWNER[OBJSPAWNERMAXN];
// Entries from here up are stale leftovers. Each user sets the count to 0 before listing and again
// when done.
int32_t OBJSPAWNERN = 0;

// The counts come with the mission data; clamping them keeps every loop inside the fixed arrays.
int32_t wave_count() { return std::clamp(TEMPMISSION.WAVEN, 0, WAVEMAXN); }
int32_t object_count(const WAVETYP& W) { return std::clamp(W.OBJN, 0, WOBJMAXN); }

bool begins_with(const std::string& S, const std::string& PREFIX) { return S.compare(0, PREFIX.size(), PREFIX) == 0; }

// The lowest matching index wins, so of two regions with the same prefix the second is not seen.
// "R1" also matches "R10", which lets CHOOSE_ALTERNATIVES test for a whole group with the same
// call.
int32_t find_wave(const std::string& PREFIX) {
    for (int32_t i = 0; i < wave_count(); i++)
        if (begins_with(TEMPMISSION.WAVES[i].WAVENAME, PREFIX)) return i;
    return NONE;
}

void list_object(int32_t W, int32_t O, std::string MATCH) {
    // Cannot fill: the list holds every object of every region.
    if (OBJSPAWNERN >= OBJSPAWNERMAXN) return;
    OBJSPAWNER[OBJSPAWNERN++] = {W, O, std::move(MATCH)};
}

// Shifts instead of swapping the last entry in: the list must stay in region and object order for
// the backward deletion in SELECT_SHIPS. P must be a listed index.
void remove_listed(int32_t P) {
    for (int32_t i = P; i < OBJSPAWNERN - 1; i++) OBJSPAWNER[i] = std::move(OBJSPAWNER[i + 1]);
    OBJSPAWNERN--;
}

// The later objects move down one index and the freed last slot is reset. Any index above O held
// for this region then points one object too far.
void delete_object(WAVETYP& W, int32_t O) {
    int32_t n = object_count(W);
    if (O < 0 || O >= n) return;
    for (int32_t i = O; i < n - 1; i++) W.OBJS[i] = W.OBJS[i + 1];
    W.OBJS[n - 1] = WOBJTYP{};
    W.OBJN = n - 1;
}

WOBJTYP& listed_object(const TOBJSPAWNER& E) { return TEMPMISSION.WAVES[E.WAVENR].OBJS[E.OBJNR]; }

// The level's items that name a defined item; an unknown name was kept as -1 by the reader.
void drop_unknown_levelitems(int32_t LVL) {
    int32_t n = std::clamp(LEVELITEMN, 0, LEVELITEMMAXN), kept = 0;
    // Compacts in place: kept never passes i, so no entry is overwritten before it has been read.
    for (int32_t i = 0; i < n; i++)
        if (LEVELITEMS[i] >= 0 && LEVELITEMS[i] < std::min(ITEMN, ITEMMAXN)) LEVELITEMS[kept++] = LEVELITEMS[i];
    if (kept < n) DOWARNING(std::to_string(n - kept) + " unknown items of level " + std::to_string(LVL) + " left out");
    LEVELITEMN = kept;
}

void log_left_out(const std::string& DEF) {
    LOGENTRY("item " + DEF + " left out: no item placeholder has room for it");
}

// The last item fills the gap, so the order changes and index K holds an item not yet looked at. A
// caller must stop or test K again; DEAL_LEVELITEMS breaks out of its loop.
void remove_levelitem(int32_t K) {
    LEVELITEMS[K] = LEVELITEMS[LEVELITEMN - 1];
    LEVELITEMN--;
}

}  // namespace

// Each object of region SHIP is a rule: its TYP picks the objects, its name gives the count to
// spare. What is left of the name after label and count makes it a swarm rule. Rules run in order
// and list afresh, so a later rule for the same TYP sees only what the earlier ones left.
bool SELECT_SHIPS() {
    random_seed_clock();
    int32_t r = find_wave("SHIP");
    if (r < 0) {
        DOERROR("region SHIP not found");
        return false;
    }
    // The rules are read before any object moves: a rule never thins its own region.
    std::vector<std::pair<int32_t, std::string>> rules;
    for (int32_t o = 0; o < object_count(TEMPMISSION.WAVES[r]); o++)
        rules.emplace_back(TEMPMISSION.WAVES[r].OBJS[o].TYP, TEMPMISSION.WAVES[r].OBJS[o].SHIPNAME);
    for (const auto& [typ, name] : rules) {
        std::string s = name, label;
        std::replace(s.begin(), s.end(), '_', ',');
        int32_t count = 0;
        GETS(s, label);
        GETV(s, count);
        bool swarm = !s.empty();
        OBJSPAWNERN = 0;
        for (int32_t w = 0; w < wave_count(); w++) {
            const WAVETYP& wave = TEMPMISSION.WAVES[w];
            if (w == r || !wave.ACTIVATEINIT) continue;
            for (int32_t o = 0; o < object_count(wave); o++)
                if (wave.OBJS[o].TYP == typ) list_object(w, o, "");
        }
        // Taking an entry off the list spares that object. With 5 listed and a count of 2, 3 stay
        // listed and are deleted or flagged; with a count of 5 or more the list runs empty and
        // nothing happens.
        for (int32_t k = 0; k < count && OBJSPAWNERN > 0; k++)
            remove_listed(OBJSPAWNERN == 1 ? 0 : random_int(OBJSPAWNERN));
        if (swarm) {
            // A swarm rule deletes nothing: the objects not spared stay and get bit 0 of FOF.
            for (int32_t i = 0; i < OBJSPAWNERN; i++) listed_object(OBJSPAWNER[i]).FOF |= 1;
        } else {
            // Last entry first: a region's later objects move up, the earlier entries stay right.
            for (int32_t i = OBJSPAWNERN - 1; i >= 0; i--)
                delete_object(TEMPMISSION.WAVES[OBJSPAWNER[i].WAVENR], OBJSPAWNER[i].OBJNR);
        }
    }
    OBJSPAWNERN = 0;
    return true;
}

// Groups R0 to R9 and their variants, such as R00 to R09, must be numbered without gaps, as the
// search stops at the first missing number. Each well-formed variant gets one draw and the highest
// wins, which gives equal chances without counting them first.
void CHOOSE_ALTERNATIVES() {
    random_seed_clock();
    for (int32_t g = 0; g <= 9; g++) {
        std::string group = "R" + std::to_string(g);
        if (find_wave(group) < 0) break;
        int32_t best = NONE;
        double bestdraw = -1;  // a draw of exactly 0 still keeps a variant
        for (int32_t v = 0; v <= 9; v++) {
            int32_t i = find_wave(group + std::to_string(v));
            if (i < 0) break;
            const std::string& name = TEMPMISSION.WAVES[i].WAVENAME;
            // The length test comes first so that positions 4 and 6 exist. A malformed variant is
            // passed over, but the ones after it still compete.
            if (name.size() < 7 || name[4] < '0' || name[4] > '9' || name[6] < '0' || name[6] > '9') {
                DOWARNING("alternative region " + name + " has no size digits at positions 5 and 7");
                continue;
            }
            double draw = random_real();
            if (draw > bestdraw) {
                bestdraw = draw;
                best = i;
            }
        }
        if (best < 0) continue;
        WAVETYP& wave = TEMPMISSION.WAVES[best];
        wave.ACTIVATEINIT = true;
        // "R12_3x4" gives a width of 3000 and a height of 4000.
        wave.WW = (wave.WAVENAME[4] - '0') * 1000;
        wave.WH = (wave.WAVENAME[6] - '0') * 1000;
    }
}

void DEAL_LEVELITEMS(int32_t LVL) {
    LEVELPOPULATEHOOKS.read_levelitems(LVL);
    // A negative index means the model is not in the list; then no placeholder is listed and the
    // items are logged as left out.
    int32_t ph = SEARCH_STRINGLIST(SHIPNAMELIST, ITEMPLACEHOLDERMODEL);
    random_seed_clock();
    drop_unknown_levelitems(LVL);

    // The placeholders, shuffled as they are listed.
    OBJSPAWNERN = 0;
    for (int32_t w = 0; w < wave_count() && ph >= 0; w++) {
        const WAVETYP& wave = TEMPMISSION.WAVES[w];
        if (!wave.ACTIVATEINIT) continue;
        for (int32_t o = 0; o < object_count(wave); o++) {
            if (wave.OBJS[o].TYP != ph) continue;
            const std::string& name = wave.OBJS[o].SHIPNAME;
            // The first two characters are not part of the match text: "x_key" asks for "key". A
            // name of two characters or fewer gives an empty text and makes a general container.
            list_object(w, o, name.size() > 2 ? name.substr(2) : "");
            int32_t n = OBJSPAWNERN;
            if (n >= 2) {
                int32_t i = random_int(n);
                if (i < n - 1) std::swap(OBJSPAWNER[i], OBJSPAWNER[n - 1]);
            }
        }
    }
    // Longest match first; equal lengths keep their shuffled order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        // The strict comparison keeps equal lengths in place. Longer, more specific texts choose
        // their item first, and the empty ones end up last, where the next loop stops.
        for (int32_t i = 0; i + 1 < OBJSPAWNERN; i++)
            if (OBJSPAWNER[i].MATCH.size() < OBJSPAWNER[i + 1].MATCH.size()) {
                std::swap(OBJSPAWNER[i], OBJSPAWNER[i + 1]);
                swapped = true;
            }
    }

    // Placeholders with a match text take the first item that contains it.
    int32_t first = 0;
    for (; first < OBJSPAWNERN && !OBJSPAWNER[first].MATCH.empty(); first++) {
        const std::string& match = OBJSPAWNER[first].MATCH;
        WOBJTYP& obj = listed_object(OBJSPAWNER[first]);
        // Marked beforehand, so a placeholder whose text no remaining item contains is removed at
        // the end.
        obj.SHIPNAME = DELETEMENAME;
        for (int32_t k = 0; k < LEVELITEMN; k++)
            if (ITEMS[LEVELITEMS[k]].DEFNAME.find(match) != std::string::npos) {
                obj.SHIPNAME = ITEMS[LEVELITEMS[k]].DEFNAME;
                remove_levelitem(k);
                break;
            }
    }
    int32_t entries = OBJSPAWNERN - first;
    if (entries <= 0) {
        // Nothing to deal them to: said as when the containers are full, so the log names them.
        for (int32_t k = 0; k < LEVELITEMN; k++) log_left_out(ITEMS[LEVELITEMS[k]].DEFNAME);
        OBJSPAWNERN = 0;
        return;
    }

    // The rest go to a few containers; each holds at most what a passive carries.
    int32_t n = std::max(1, std::min(LEVELITEMN / 2, entries / 3));
    // Rounded up, the fewest containers that can hold the items. 10 items and 9 placeholders first
    // give min(5, 3) = 3 containers; this raises the number if 3 are too few, but not beyond the
    // placeholders there are.
    int32_t needed = (LEVELITEMN + ITEMINDEXN - 1) / ITEMINDEXN;
    if (n < needed) n = std::min(needed, entries);
    for (int32_t i = first + n; i < OBJSPAWNERN; i++) listed_object(OBJSPAWNER[i]).SHIPNAME = DELETEMENAME;
    std::vector<int32_t> dealt(static_cast<size_t>(n), 0);
    int32_t next = 0, left = 0;
    for (int32_t k = 0; k < LEVELITEMN; k++) {
        const std::string& def = ITEMS[LEVELITEMS[k]].DEFNAME;
        bool placed = false;
        // Tries each container once, starting after the one that took the last item, so the items
        // spread evenly. An item too long for one joined name may still fit another.
        for (int32_t t = 0; t < n && !placed; t++) {
            int32_t e = (next + t) % n;
            std::string& name = listed_object(OBJSPAWNER[first + e]).SHIPNAME;
            std::string joined = name.empty() ? def : name + "#" + def;
            if (dealt[static_cast<size_t>(e)] >= ITEMINDEXN || joined.size() > STRLISTLEN) continue;
            name = joined;
            dealt[static_cast<size_t>(e)]++;
            next = (e + 1) % n;
            placed = true;
        }
        if (placed) continue;
        log_left_out(def);
        // Items without a place are gathered at the front, and LEVELITEMN ends as their number.
        LEVELITEMS[left++] = LEVELITEMS[k];
    }
    LEVELITEMN = left;
    // A container that got nothing, as when there are no items at all, must not stay in the level
    // as a bare placeholder.
    for (int32_t e = 0; e < n; e++)
        if (dealt[static_cast<size_t>(e)] == 0) listed_object(OBJSPAWNER[first + e]).SHIPNAME = DELETEMENAME;
    OBJSPAWNERN = 0;
}

void DELETE_MARKED_OBJECTS() {
    for (int32_t w = 0; w < wave_count(); w++) {
        WAVETYP& wave = TEMPMISSION.WAVES[w];
        if (!wave.ACTIVATEINIT) continue;
        // Backward, because delete_object moves the later objects down; going forward would skip
        // the one after each deletion.
        for (int32_t o = object_count(wave) - 1; o >= 0; o--)
            if (wave.OBJS[o].SHIPNAME == DELETEMENAME) delete_object(wave, o);
    }
}

void POPULATE_LEVEL(int32_t LVL) {
    // Without the SHIP region nothing has been changed yet, and the later steps are not run.
    if (!SELECT_SHIPS()) return;
    CHOOSE_ALTERNATIVES();
    DEAL_LEVELITEMS(LVL);
    DELETE_MARKED_OBJECTS();
}
