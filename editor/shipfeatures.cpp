// The object dialog.
#include "editor/shipfeatures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editordialogs.h"
#include "editor/elementnames.h"
#include "editor/listcells.h"
#include "editor/mapedit.h"
#include "editor/shiprules.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "world/world.h"  // PRIORMUSTER, PRIOR0MUSTER

namespace {

// Edits the properties of one object in a tabbed dialog: profile, ship model, weapons, rockets and
// target priorities. The page shown is built from the object in OBJECTEDIT, and an event writes
// its value back into that object. Elements that merely store a value leave the dialog standing,
// while others cause a rebuild because further lists depend on them. Model, weapon and rocket
// pages narrow their choice in steps, from race to type to model. The object's name is checked
// against the rest of the mission when OK is pressed, and the caller learns from the result
// whether to keep the edited object.
constexpr int32_t NAMELISTW = 200, SMALLLISTW = 100, CELLSIZE = 80, CELLVIEWN = 5, DISTSLIDERW = 200;
constexpr int32_t LISTINDEXN = 3;  // index lists one page needs at most

// What the dialog keeps between rebuilds; the captions live here because the elements point
// at them.  Only the page shown is built: the element table holds one priority page at a time
// with room to spare, and a page's lists are built again whenever it is shown.
struct shipdialog_state {
    // Needed at OK as the old name, since the name list overwrites SHIPNAME as soon as a row is
    // picked.
    std::string ENTRYNAME;  // SHIPNAME when the dialog opened
    int32_t PAGE = 0;
    int32_t ROCKETRACE = 0;  // shown on the rocket page; an empty launcher keeps it
    // The names behind the commander and escort rows, without the closing "none" row, so that a
    // row number can be turned back into a name.
    std::vector<std::string> LEADERS;
    std::string TABS[SHIPPAGEN];
    std::string FLAGS[4];
    std::string SIDES[8];
    std::string ATTDISTON;
    std::string OPTIONS[PRIORFIELDN][8];
    std::string BUTTONS[4];
    // The numbers behind the rows of lists that show a selection from a larger table. They must
    // stay in place while the dialog uses the lists.
    LISTTYP INDEX[LISTINDEXN];
};

// The object is edited in place. Cancel does not undo anything here; it merely makes
// EDIT_SHIPFEATURES return false.
WOBJTYP& obj() { return OBJECTEDIT.GLOBTEMPOBJ; }

std::string txt(int32_t IL, int32_t K) { return LTR[IL + K]; }
std::string none_entry(int32_t IL, int32_t K) { return "[" + txt(IL, K) + "]"; }

// Gives an empty text for a number outside TABLE, so NONE may be passed. LANGUAGE is held to the
// names a model has.
template <typename T>
std::string model_name(const std::vector<T>& TABLE, int32_t NR) {
    if (!in_table(NR, static_cast<int64_t>(TABLE.size()))) return "";
    return TABLE[static_cast<size_t>(NR)].NAM[static_cast<size_t>(std::clamp(LANGUAGE, 0, LANGNAMEN - 1))];
}

std::string list_entry(const STRINGLIST& L, int32_t NR) {
    return in_table(NR, L.N) ? L.LIST[static_cast<size_t>(NR)] : std::string();
}

// Turns a table number into the row showing it: in {2, 5, 9} the number 5 is row 1, while 4 gives
// NONE and so no selected row.
int32_t position_of(const std::vector<int32_t>& V, int32_t X) {
    const auto it = std::find(V.begin(), V.end(), X);
    return it == V.end() ? NONE : static_cast<int32_t>(it - V.begin());
}

void line() { INSERT_CR(-1, -1, -1, -1, false); }

// A text list of ROWS (added to TEXTBUFF) with its scroll bar SCROLL (0: ID + 1).  With an
// index list: INDEX gets ITEMS[k] behind row k.
void text_list(int32_t ID, const std::string& CAPTION, const std::vector<std::string>& ROWS, int32_t SELECTED,
               int32_t VIEWN, int32_t W, LISTTYP* INDEX = nullptr, const std::vector<int32_t>* ITEMS = nullptr,
               int32_t SCROLL = 0) {
    // The lists of a page share TEXTBUFF, each starting where the one before ended; build() sets
    // the count back to 0 first. Rows that no longer fit are dropped.
    const int32_t first = TEXTBUFFN;
    for (const std::string& r : ROWS) {
        if (TEXTBUFFN >= TEXTBUFFSIZE) break;
        TEXTBUFF_ADD(r);
    }
    INSERT_LIST(ID, CAPTION, &TEXTBUFF[first], TEXTBUFFN - first, SELECTED, VIEWN, W, nullptr);
    // With an index list, change() takes the list's value as the race or type number itself, not
    // as a row. ITEMS is copied, so the caller's vector may be local.
    if (INDEX != nullptr && ITEMS != nullptr) {
        for (size_t k = 0; k < ITEMS->size() && k < INDEX->size(); k++) (*INDEX)[k] = (*ITEMS)[k];
        MAKE_INDIRECT(INDEX);
    }
    INSERT_SLIDEBAR(SCROLL == 0 ? ID + 1 : SCROLL, false, 0);
}

void image_list(int32_t ID, const std::string& CAPTION, CELLDRAWPROCTYP DRAW, LISTTYP& INDEX,
                const std::vector<int32_t>& ITEMS, int32_t SELECTED) {
    // Items beyond the size of INDEX are not shown.
    const int32_t n = static_cast<int32_t>(std::min(ITEMS.size(), INDEX.size()));
    for (int32_t k = 0; k < n; k++) INDEX[static_cast<size_t>(k)] = ITEMS[static_cast<size_t>(k)];
    // The cells stand side by side; their scroll bar runs below them.
    BEGIN_CLUSTER();
    INSERT_IMGLIST(ID, CAPTION, DRAW, &INDEX, n, SELECTED, CELLVIEWN, CELLSIZE, CELLSIZE, true, false);
    line();
    INSERT_SLIDEBAR(ID + 1, false, 0);
    line();
    END_FRAME();
}

std::vector<std::string> names_of(const STRINGLIST& L, const std::vector<int32_t>& ITEMS) {
    std::vector<std::string> r;
    for (const int32_t i : ITEMS) r.push_back(list_entry(L, i));
    return r;
}

// ---- the pages ----

void build_profile(shipdialog_state& S) {
    const WOBJTYP& o = obj();
    BEGIN_CLUSTER();
    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 11));
    std::vector<std::string> rows = avatar_rows(o.SHIPNAME);
    // Starts on the row behind the last name, where the "none" entry is added below. With 3 names
    // that is row 3, which store_value finds outside the name table and turns into an empty name.
    int32_t selected = static_cast<int32_t>(rows.size());
    for (int32_t k = 0; k < static_cast<int32_t>(rows.size()); k++)
        if (!o.SHIPNAME.empty() && MISSION.AVATARNAMES[k] == o.SHIPNAME) selected = k;
    rows.push_back(none_entry(IL_EDITSHIPPROFIL, 22));
    text_list(OD_NAME, "", rows, selected, 8, NAMELISTW);
    line();
    S.FLAGS[0] = txt(IL_EDITSHIPPROFIL, 5);
    S.FLAGS[1] = txt(IL_EDITSHIPPROFIL, 28);
    S.FLAGS[2] = txt(IL_EDITSHIPPROFIL, 23);
    INSERT_CHECK(OD_PRIME, "", &S.FLAGS[0], 1, o.PRIME ? 1 : 0, 0, false, false);
    INSERT_CHECK(OD_RND, "", &S.FLAGS[1], 1, o.RND ? 1 : 0, 0, false, false);
    INSERT_CHECK(OD_FLASH, "", &S.FLAGS[2], 1, o.FLASH ? 1 : 0, 0, false, false);
    line();
    END_FRAME();

    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 4));
    // Kept without a "none" row; the loop below adds one to its own copy for each of the two
    // lists.
    S.LEADERS = leader_names(o.SHIPNAME);
    for (const auto& [id, name, caption, none] :
         {std::tuple{OD_COMMANDER, &o.COMMANDNAME, 24, 25}, std::tuple{OD_ESCORT, &o.ESCORTNAME, 26, 27}}) {
        std::vector<std::string> leaders = S.LEADERS;
        // A stored name that is not among the leaders also shows as "none", yet stays in the
        // object until a row is picked.
        int32_t sel = static_cast<int32_t>(leaders.size());
        for (size_t k = 0; k < leaders.size(); k++)
            if (leaders[k] == *name) sel = static_cast<int32_t>(k);
        leaders.push_back(none_entry(IL_EDITSHIPPROFIL, none));
        text_list(id, txt(IL_EDITSHIPPROFIL, caption), leaders, sel, 5, NAMELISTW);
    }
    line();
    END_FRAME();
    line();

    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 3));
    for (int32_t b = 0; b < 8; b++) S.SIDES[b] = txt(IL_EDITSHIPPROFIL, 13 + b);
    // FOF holds one bit per side: a value of 5 checks the first and the third box.
    INSERT_CHECK(OD_SIDES, "", S.SIDES, 8, o.FOF, 0, false, false);
    line();
    END_FRAME();
    line();

    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 8));
    std::vector<std::string> courses;
    int32_t course = NONE;
    const int32_t coursen = std::clamp(MISSION.COURSEN, 0, COURSEMAXN);
    for (int32_t k = 0; k < coursen; k++) {
        courses.push_back(MISSION.COURSES[k].COURSENAME);
        if (!o.COURSENAME.empty() && MISSION.COURSES[k].COURSENAME == o.COURSENAME) course = k;
    }
    // No course, or one that the mission does not have, selects the "none" row, which comes right
    // behind the last course.
    if (course == NONE) course = coursen;
    courses.push_back(none_entry(IL_EDITSHIPPROFIL, 7));
    text_list(OD_COURSE, "", courses, course, 5, NAMELISTW);
    line();
    END_FRAME();

    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 12));
    S.ATTDISTON = txt(IL_EDITSHIPPROFIL, 9);
    // NONE in ATTDIST means that no distance is set. The number is then built with 0 in place of
    // ATTDISTPOSN, which leaves the slider nothing to choose from.
    const bool on = o.ATTDIST != NONE;
    INSERT_CHECK(OD_ATTDISTON, "", &S.ATTDISTON, 1, on ? 1 : 0, 0, false, false);
    line();
    INSERT_NUMBER(OD_ATTDIST, txt(IL_EDITSHIPPROFIL, 10), nullptr, on ? ATTDISTPOSN : 0, attdist_position(o.ATTDIST), 0,
                  3, 0, false);
    INSERT_SLIDEBAR(OD_ATTDISTSLIDER, true, DISTSLIDERW);
    line();
    END_FRAME();
    line();
    END_FRAME();
}

void build_model(shipdialog_state& S) {
    const WOBJTYP& o = obj();
    const int32_t race = ship_race(o.TYP);
    // TYP may lie outside the ship table, so it is tested before it is used as an index.
    const int32_t targtyp = is_ship_model(o.TYP) ? SHIPARRAY[static_cast<size_t>(o.TYP)].TARGTYP : NONE;
    BEGIN_CLUSTER();
    BEGIN_GROUP(txt(IL_EDITSHIPPROFIL, 21));
    const std::vector<int32_t> races = ship_races();
    text_list(OD_RACE, txt(IL_EDITSHIPPROFIL, 1), names_of(RACENAMELIST, races), position_of(races, race), 9,
              SMALLLISTW, &S.INDEX[0], &races);
    const std::vector<int32_t> types = ship_targtypes(race);
    text_list(OD_TARGTYP, txt(IL_EDITSHIPPROFIL, 2), names_of(TARGTYPNAMELIST, types), position_of(types, targtyp), 9,
              SMALLLISTW, &S.INDEX[1], &types);
    // The lists depend on each other from left to right: the race decides which types are offered,
    // and both decide the models. This is why a new race or type needs a rebuild.
    const std::vector<int32_t> models = ship_models(race, targtyp);
    image_list(OD_MODEL, model_name(SHIPARRAY, o.TYP), DRAWSHIPLISTCELL, S.INDEX[2], models,
               position_of(models, o.TYP));
    line();
    END_FRAME();
    S.FLAGS[3] = txt(IL_EDITSHIPPROFIL, 6);
    INSERT_CHECK(OD_MIR, "", &S.FLAGS[3], 1, o.MIR ? 1 : 0, 0, false, false);
    line();
    END_FRAME();
}

// A page of a model without mounts (N = 0) shows only the line TEXT; true when it did.
bool nothing_to_equip(int32_t N, int32_t ID, const std::string& TEXT) {
    if (N > 0) return false;
    INSERT_TEXTLINE(ID, TEXT);
    line();
    // Closes the cluster that the caller has opened, so the caller has to return at once when this
    // gives true; going on would close a frame too many.
    END_FRAME();
    return true;
}

void build_guns(shipdialog_state& S) {
    const WOBJTYP& o = obj();
    BEGIN_CLUSTER();
    const int32_t n = gun_mounts(o.TYP);
    if (nothing_to_equip(n, OD_NOMOUNTS, txt(IL_EDITSHIPWEAPON, 6))) return;
    const int32_t w = std::clamp(OBJECTEDIT.GLOBWEAPON, 0, n - 1);
    BEGIN_GROUP(txt(IL_EDITSHIPWEAPON, 2));
    std::vector<std::string> mounts;
    for (int32_t i = 0; i < n; i++) {
        const int32_t g = o.GUNS[static_cast<size_t>(i)];
        // NONE in GUNS means that the mount carries the model's own weapon. A weapon fitted in its
        // place is marked by a text in brackets.
        mounts.push_back(g == NONE ? model_name(WEAPONARRAY, own_weapon(o.TYP, i))
                                   : model_name(WEAPONARRAY, g) + " [" + txt(IL_EDITSHIPWEAPON, 1) + "]");
    }
    text_list(OD_MOUNTS, "", mounts, w, 8, NAMELISTW);
    // Packs two values into one index: 1 for weapon mounts from bit 16 up and the mount from bit 8
    // up. Mount 3 gives 65536 + 768 = 66304. The rocket page uses 2 in the upper part.
    INSERT_IMG(OD_MOUNTIMAGE, "", DRAWFULLSHIPIMG, true, 1 * 65536 + w * 256, 8 * FONTH, 8 * FONTH);
    line();
    // Selectable while the mount differs from the model's own fitting, as there is nothing to take
    // back otherwise.
    INSERT_BUTTON(OD_OWNWEAPON, txt(IL_EDITSHIPWEAPON, 4), o.GUNS[static_cast<size_t>(w)] != NONE);
    line();
    END_FRAME();
    line();

    // The lists open at the weapon in effect, whether it is the model's own or a fitted one.
    const int32_t weapon = effective_weapon(o, w);
    const int32_t race = weapon_race(weapon);
    const int32_t edittyp = in_table(weapon, static_cast<int64_t>(WEAPONARRAY.size()))
                                ? WEAPONARRAY[static_cast<size_t>(weapon)].EDITTYP
                                : NONE;
    BEGIN_GROUP(txt(IL_EDITSHIPWEAPON, 5));
    const std::vector<int32_t> races = weapon_races();
    text_list(OD_WEAPONRACE, txt(IL_EDITSHIPWEAPON, 3), names_of(RACENAMELIST, races), position_of(races, race), 9,
              SMALLLISTW, &S.INDEX[0], &races);
    const std::vector<int32_t> types = weapon_types(race);
    text_list(OD_WEAPONTYP, txt(IL_EDITSHIPPROFIL, 2), names_of(WPTYPNAMELIST, types), position_of(types, edittyp), 9,
              SMALLLISTW, &S.INDEX[1], &types);
    const std::vector<int32_t> weapons = weapon_models(race, edittyp);
    image_list(OD_WEAPON, model_name(WEAPONARRAY, weapon), DRAWWEAPONLISTCELL, S.INDEX[2], weapons,
               position_of(weapons, weapon));
    line();
    END_FRAME();
    line();
    END_FRAME();
}

void build_rockets(shipdialog_state& S) {
    const WOBJTYP& o = obj();
    BEGIN_CLUSTER();
    const int32_t n = rocket_launchers(o.TYP);
    if (nothing_to_equip(n, OD_NOLAUNCHERS, txt(IL_EDITSHIPROCKET, 8))) return;
    const int32_t l = std::clamp(OBJECTEDIT.GLOBROCKET, 0, n - 1);
    const int32_t rocket = effective_rocket(o, l);
    // An empty launcher has no rocket to take the race from, so the race shown last stays and the
    // rocket list does not jump.
    if (rocket != NONE) S.ROCKETRACE = rocket_race(rocket);
    BEGIN_GROUP(txt(IL_EDITSHIPROCKET, 3));
    std::vector<std::string> launchers;
    for (int32_t i = 0; i < n; i++) {
        // Three cases: ROCKETLEFTEMPTY is a launcher emptied on purpose, NONE one with the model's
        // own rocket, and another value a rocket fitted in its place.
        const int32_t r = o.ROCKETS[static_cast<size_t>(i)];
        launchers.push_back(r == ROCKETLEFTEMPTY ? txt(IL_EDITSHIPROCKET, 1)
                            : r == NONE          ? model_name(ROCKETARRAY, own_rocket(o.TYP, i))
                                                 : model_name(ROCKETARRAY, r) + " [" + txt(IL_EDITSHIPROCKET, 2) + "]");
    }
    text_list(OD_LAUNCHERS, "", launchers, l, 8, NAMELISTW, nullptr, nullptr, OD_LAUNCHERSCROLL);
    INSERT_IMG(OD_LAUNCHERIMAGE, "", DRAWFULLSHIPIMG, true, 2 * 65536 + l * 256, 8 * FONTH, 8 * FONTH);
    line();
    // An emptied launcher counts as changed too, so the own rocket can be brought back from that
    // state.
    INSERT_BUTTON(OD_OWNROCKET, txt(IL_EDITSHIPROCKET, 6), o.ROCKETS[static_cast<size_t>(l)] != NONE);
    line();
    END_FRAME();

    BEGIN_GROUP(txt(IL_EDITSHIPROCKET, 7));
    const std::vector<int32_t> races = rocket_races();
    text_list(OD_ROCKETRACE, txt(IL_EDITSHIPROCKET, 4), names_of(RACENAMELIST, races), position_of(races, S.ROCKETRACE),
              9, SMALLLISTW, &S.INDEX[0], &races);
    std::vector<int32_t> rockets = rocket_models(S.ROCKETRACE);
    int32_t selected = position_of(rockets, rocket);
    // The cell for an empty launcher is added after the selection was looked up and takes it over
    // when no rocket of the race matches. With 4 rockets it is cell 4.
    rockets.push_back(ROCKETEMPTYCELL);
    if (selected == NONE) selected = static_cast<int32_t>(rockets.size()) - 1;
    const std::string caption = rocket == NONE || position_of(rockets, rocket) == NONE
                                    ? txt(IL_EDITSHIPROCKET, 5)
                                    : model_name(ROCKETARRAY, rocket);
    image_list(OD_ROCKET, caption, DRAWROCKETLISTCELL, S.INDEX[1], rockets, selected);
    line();
    END_FRAME();
    line();
    END_FRAME();
}

// A column of the priority rows FIRST .. FIRST + 9 for field F (nullptr: the type names).
void priority_column(shipdialog_state& S, int32_t TITLE, const PRIORFIELDTYP* F, int32_t FIRST) {
    BEGIN_GROUP(txt(IL_EDITSHIPACTION, TITLE));
    for (int32_t i = FIRST; i < FIRST + PRIORROWN; i++) {
        // Row i shows the target type TARGTYPINDEX[i]. The element ids are built from the row and
        // not from the type, and change() passes the row on to set_priority.
        const int32_t t = TARGTYPINDEX[static_cast<size_t>(i)];
        const uint32_t word = obj().TARGPRIOR[static_cast<size_t>(t)];
        if (F == nullptr) {
            INSERT_TEXTLINE(OD_TARGNAME + i, list_entry(TARGTYPNAMELIST, t));
        } else {
            // The field's position in PRIORFIELDS selects its option texts, so F has to point into
            // that array.
            std::string* options = S.OPTIONS[F - PRIORFIELDS];
            if (F->CHECK)
                INSERT_CHECK(F->BASE + i, "", options, F->OPTIONS, prior_shown(word, *F), 0, false, false);
            else
                INSERT_RADIO(F->BASE + i, "", options, F->OPTIONS, 0, prior_shown(word, *F), 0, false, false, true);
        }
        line();
    }
    END_FRAME();
}

void build_priorities(shipdialog_state& S) {
    // The option texts of each field: bits 0-1, 2 and 3, 4-6, 7, 8-10.
    const int32_t firsttext[PRIORFIELDN] = {1, 4, 6, 19, 6};
    // Fields 2 and 4 both start at text 6 and so offer the same wording. Option 3 of either one is
    // text 9.
    for (int32_t f = 0; f < PRIORFIELDN; f++)
        for (int32_t k = 0; k < PRIORFIELDS[f].OPTIONS; k++) S.OPTIONS[f][k] = txt(IL_EDITSHIPACTION, firsttext[f] + k);
    // Twice the rows of one page are spread over two pages: 4 and 6 show the first half, the
    // others the second. Pages below 6 show the first three fields, the later ones the remaining
    // two.
    const int32_t first = S.PAGE == 4 || S.PAGE == 6 ? 0 : PRIORROWN;
    BEGIN_CLUSTER();
    priority_column(S, 14, nullptr, first);
    if (S.PAGE < 6) {
        priority_column(S, 15, &PRIORFIELDS[0], first);
        priority_column(S, 16, &PRIORFIELDS[1], first);
        priority_column(S, 18, &PRIORFIELDS[2], first);
    } else {
        priority_column(S, 17, &PRIORFIELDS[3], first);
        priority_column(S, 18, &PRIORFIELDS[4], first);
    }
    line();
    const WOBJTYP& o = obj();
    S.BUTTONS[0] = LTR[IL_STD];
    for (int32_t k = 1; k < 4; k++) S.BUTTONS[k] = txt(IL_EDITSHIP, 9 + k);
    ASSIGN_BUTTONWIDTH(TEXT_LENGTH(LTR[IL_STD]) + FONTH);
    // Each of these three buttons is selectable only while pressing it would change the
    // priorities.
    INSERT_BUTTON(OD_STANDARD, S.BUTTONS[0], priorities_differ(o, PRIORMUSTER));
    INSERT_BUTTON(OD_ALLZERO, S.BUTTONS[1], priorities_differ(o, PRIOR0MUSTER));
    INSERT_BUTTON(OD_PRESET, S.BUTTONS[2], priorities_differ(o, preset_priorities(o.TYP)));
    if (DEVMODE) INSERT_BUTTON(OD_STOREPRESET, S.BUTTONS[3], true);
    // Ends the fixed width, so that OK and Cancel are not built with it.
    ASSIGN_BUTTONWIDTH(-1);
    line();
    END_FRAME();
}

void build(shipdialog_state& S) {
    // The text table is filled anew by each build; without this reset the rows of earlier builds
    // would pile up until it is full.
    TEXTBUFFN = 0;
    BEGIN_DIALOG(txt(IL_EDITSHIP, 1), nullptr, false, 0, 0);
    for (int32_t p = 0; p < SHIPPAGEN; p++) S.TABS[p] = txt(IL_EDITSHIP, 2 + p);
    BEGIN_TAB(OD_TABS, S.TABS, SHIPPAGEN, S.PAGE);
    for (int32_t p = 0; p < SHIPPAGEN; p++) {
        if (p != S.PAGE) {
            BEGIN_CLUSTER();  // a page not shown: its place in the tab frame only
            END_FRAME();
            line();
            continue;
        }
        switch (p) {
            case 0: build_profile(S); break;
            case 1: build_model(S); break;
            case 2: build_guns(S); break;
            case 3: build_rockets(S); break;
            default: build_priorities(S); break;
        }
        line();  // the tab frame takes the page's size
    }
    END_FRAME();
    line();
    INSERT_BUTTON(OD_OK, LTR[IL_OK], true);
    INSERT_BUTTON(OD_CANCEL, LTR[IL_OK + 1], true);
    line();
    END_DIALOG(0, 0);
    ASSIGN_RETESC(OD_OK, OD_CANCEL);
}

// ---- the handlers ----

// The lowest-index model of TABLE that KEEP takes, -1 when none.
template <typename T, typename F>
int32_t first_model(const std::vector<T>& TABLE, F KEEP) {
    for (size_t k = 0; k < TABLE.size(); k++)
        if (KEEP(TABLE[k])) return static_cast<int32_t>(k);
    return NONE;
}

// For an element with a single box: bit 0 is its state.
bool checked(int32_t ID) { return (GET_DIALOG(ID) & 1) != 0; }

// The elements that only store their value; true when ID was one of them.
bool store_value(shipdialog_state& S, int32_t ID) {
    WOBJTYP& o = obj();
    const int32_t v = GET_DIALOG(ID);
    auto leader = [&](int32_t ROW) {
        // The "none" row lies just behind the last leader and, like a missing selection, gives an
        // empty name. S.LEADERS is refilled only by a build, so it matches the rows on screen.
        return in_table(ROW, static_cast<int64_t>(S.LEADERS.size())) ? S.LEADERS[static_cast<size_t>(ROW)] : "";
    };
    switch (ID) {
        case OD_PRIME: o.PRIME = checked(ID); return true;
        case OD_RND: o.RND = checked(ID); return true;
        case OD_FLASH: o.FLASH = checked(ID); return true;
        case OD_MIR: o.MIR = checked(ID); return true;
        case OD_NAME:
            o.SHIPNAME = in_table(v, std::clamp(MISSION.AVATARNAMEN, 0, AVATARNAMEMAXN)) ? MISSION.AVATARNAMES[v] : "";
            return true;
        case OD_COMMANDER: o.COMMANDNAME = leader(v); return true;
        case OD_ESCORT: o.ESCORTNAME = leader(v); return true;
        case OD_COURSE:
            o.COURSENAME = in_table(v, std::clamp(MISSION.COURSEN, 0, COURSEMAXN)) ? MISSION.COURSES[v].COURSENAME : "";
            return true;
        // The slider reports the event, but the position is read from the number field that it
        // belongs to.
        case OD_ATTDISTSLIDER: move_attdist(o, GET_DIALOG(OD_ATTDIST)); return true;
        default: return false;
    }
}

void change(shipdialog_state& S, int32_t ID) {
    WOBJTYP& o = obj();
    const int32_t v = GET_DIALOG(ID);
    const int32_t race = ship_race(o.TYP);
    const int32_t w = OBJECTEDIT.GLOBWEAPON, l = OBJECTEDIT.GLOBROCKET;
    int32_t row = 0;
    // Priority elements have ids made of a base and a row, so they are looked up as ranges before
    // the switch. The call also sets row.
    if (const PRIORFIELDTYP* f = prior_field_of(ID, row)) {
        set_priority(o, *f, row, v);
        return;
    }
    switch (ID) {
        case OD_TABS:
            S.PAGE = std::clamp(v, 0, SHIPPAGEN - 1);
            // The model may change on another page and then have fewer mounts. Both selections
            // therefore return to 0 with each page change, as the cases below use them as indices
            // without a check.
            OBJECTEDIT.GLOBWEAPON = OBJECTEDIT.GLOBROCKET = 0;
            return;
        case OD_SIDES:
            // An object needs at least one side: unchecking the last box gives 0, which is not
            // stored, and the rebuild checks the box again.
            if ((v & 0xFF) != 0) o.FOF = static_cast<uint8_t>(v & 0xFF);
            return;
        case OD_ATTDISTON: o.ATTDIST = checked(ID) ? ATTDISTON : NONE; return;
        case OD_RACE:
            // A race alone does not name a model, so the first ship of that race is taken; the
            // type and model lists then follow from it.
            set_ship_model(o, first_model(SHIPARRAY, [&](const SHIPMODELTYP& M) { return M.RACE == v; }));
            return;
        case OD_TARGTYP:
            set_ship_model(
                o, first_model(SHIPARRAY, [&](const SHIPMODELTYP& M) { return M.RACE == race && M.TARGTYP == v; }));
            return;
        case OD_MODEL: set_ship_model(o, v); return;
        case OD_MOUNTS:
            if (v >= 0) OBJECTEDIT.GLOBWEAPON = v;
            return;
        case OD_OWNWEAPON: o.GUNS[static_cast<size_t>(w)] = NONE; return;
        case OD_WEAPONRACE:
            set_mount_weapon(o, w, first_model(WEAPONARRAY, [&](const WEAPONMODELTYP& M) { return M.RACE == v; }));
            return;
        case OD_WEAPONTYP: {
            // The race comes from the weapon in effect, which is the one the race list shows as
            // selected.
            const int32_t shown = weapon_race(effective_weapon(o, w));
            set_mount_weapon(o, w, first_model(WEAPONARRAY, [&](const WEAPONMODELTYP& M) {
                                 return M.RACE == shown && M.EDITTYP == v;
                             }));
            return;
        }
        case OD_WEAPON: set_mount_weapon(o, w, v); return;
        case OD_LAUNCHERS:
            if (v >= 0) OBJECTEDIT.GLOBROCKET = v;
            return;
        case OD_OWNROCKET: o.ROCKETS[static_cast<size_t>(l)] = NONE; return;
        case OD_ROCKETRACE:
            if (v < 0) return;
            S.ROCKETRACE = v;
            // A new race has no rocket chosen yet, so the launcher is emptied. With the old rocket
            // left in, build_rockets would take the race from it and undo the choice.
            set_launcher_rocket(o, l, ROCKETLEFTEMPTY);
            return;
        // The added cell has its own number in the list and is translated to the value that the
        // object uses for an empty launcher.
        case OD_ROCKET: set_launcher_rocket(o, l, v == ROCKETEMPTYCELL ? ROCKETLEFTEMPTY : v); return;
        case OD_STANDARD: o.TARGPRIOR = PRIORMUSTER; return;
        case OD_ALLZERO: o.TARGPRIOR = PRIOR0MUSTER; return;
        case OD_PRESET: o.TARGPRIOR = preset_priorities(o.TYP); return;
        case OD_STOREPRESET:
            // The ship is written only when store_preset reports success.
            if (DEVMODE && store_preset(o)) WRITE_SHIP(o.TYP);
            return;
        default: return;
    }
}

void act(shipdialog_state& S, int32_t ID, EDITORLOOPTYP& L, bool& OK) {
    if (ID < 0) return;
    if (ID == OD_CANCEL) {
        L.FINISH = true;
        return;
    }
    if (ID == OD_OK) {
        // An emptied name that a message, condition or action still names is refused like a
        // taken one: the name at entry comes back and the dialog stays.
        const int32_t result = CHECK_ELEMENTNAME(ELEMENTOBJECT, S.ENTRYNAME, obj().SHIPNAME, true);
        // On acceptance both flags are set together, so the result is true only when the dialog
        // ends this way.
        if (elementname_accepted(result, obj().SHIPNAME)) {
            OK = L.FINISH = true;
            return;
        }
        // Has to happen before the dialog is shown again, so that the name list selects the old
        // name.
        obj().SHIPNAME = S.ENTRYNAME;
        after_nested_dialog(L);
        return;
    }
    // A stored value changes no other element, so the dialog is not rebuilt for it.
    if (store_value(S, ID)) return;
    change(S, ID);
    L.REBUILD = true;
}

}  // namespace

bool EDIT_SHIPFEATURES() {
    shipdialog_state s;
    // Paired with close_priorities after the dialog, which runs after Cancel as well as after OK.
    open_priorities(obj());
    // Has to be taken before the dialog runs, because picking a row changes SHIPNAME.
    s.ENTRYNAME = obj().SHIPNAME;
    s.ROCKETRACE = opening_rocket_race(obj());
    OBJECTEDIT.GLOBWEAPON = OBJECTEDIT.GLOBROCKET = 0;
    bool ok = false;
    RUN_EDITORDIALOG([&]() { build(s); }, [&](int32_t ID, EDITORLOOPTYP& L) { act(s, ID, L, ok); }, true);
    close_priorities(obj());
    return ok;
}
