#include "game/frontend/mainloop.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "framework/fontx.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/myview.h"
#include "framework/sdlinit.h"
#include "framework/sound.h"
#include "framework/steam.h"
#include "framework/textfile.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/menuframe.h"
#include "game/play/eventpump.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "world/world.h"

int32_t DEVSTARTLEVEL = 0;
bool INPUTRESETFLAG = false;

// ---- the stand-ins of what later work builds ----

namespace mainloop_standins {

void cancel_plain() { close_screen(0); }
void cancel_data() { close_screen(-1); }
void stub_nothing() {}
void stub_links(bool) {}

}  // namespace mainloop_standins

MAINLOOP_HOOKS MAINLOOPHOOKS;

namespace {

constexpr const char* MAINCAMPAIGN = "main";
constexpr int32_t ONEOFFLEVEL = 99;

// Selects campaign "main"; the start check made sure it is listed.
void select_main() {
    const int32_t c = campaign_index(MAINCAMPAIGN);
    if (c < 0) {
        DOERROR("campaign main not found");
        return;
    }
    SET_CAMPAIGN(c);
}

// The yes/no question with TEXT and no image; true for yes.
bool ask(const std::string& TEXT) {
    DIALOGSTRING = TEXT;
    DIALOGINOUT = -1;
    MAINLOOPHOOKS.DIALOGSERVER(BINARY_QUESTFX);
    return DIALOGINOUT == 1;
}

// Starts a run that the caller has created or resumed.
void start_run() { MAINLOOPHOOKS.GAMELOOP(); }

}  // namespace

void reset_mainloop() {
    DEVSTARTLEVEL = 0;
    TESTMODE = false;
    INPUTRESETFLAG = false;
    MAINLOOPHOOKS = MAINLOOP_HOOKS{};
}

// ---- the start checks ----

void check_front_end_campaigns() {
    if (campaign_index(MAINCAMPAIGN) < 0) {
        DOERROR("campaign main not found");
        return;
    }
    // What the menus, the tools, the database, the intro and the outro load.
    constexpr int32_t NEEDED[] = {2, 1, 1, 2, 1};
    constexpr int32_t EPISODES = static_cast<int32_t>(std::size(NEEDED));
    const int32_t before = CAMPAIGN;
    SET_CAMPAIGN(SYSCAMPAIGN);
    if (ISERROR()) return;
    const std::string name = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(SYSCAMPAIGN)];
    if (CMPHEAD.EPIN < EPISODES) {
        DOERROR("system campaign " + name + " has " + std::to_string(CMPHEAD.EPIN) + " episodes, " +
                std::to_string(EPISODES) + " needed");
        return;
    }
    for (int32_t e = 0; e < EPISODES; e++) {
        TEXTBUFFN = 0;
        GET_EPIMISSIONS(e);
        const int32_t n = TEXTBUFFN;
        TEXTBUFFN = 0;
        if (ISERROR()) return;
        if (n < NEEDED[e]) {
            DOERROR("system campaign " + name + ": episode " + std::to_string(e) + " has " + std::to_string(n) +
                    " missions, " + std::to_string(NEEDED[e]) + " needed");
            return;
        }
    }
    if (before != NONE && before != SYSCAMPAIGN) SET_CAMPAIGN(before);
}

// ---- the loop ----

void play_intro() {
    for (int32_t i = 0; i < 2; i++) {
        MENUFRAMEHOOKS.LOAD_MISSIONCEM(SYSCAMPAIGN, SCREENBG[BG_INTRO].EPI, SCREENBG[BG_INTRO].MIS + i);
        if (ISERROR()) return;
        play_self_running();
        if (MISSION.RUN.OUTCOME == OUTCOME_BROKENOFF) return;
    }
}

bool main_menu_round() {
    STEAM_DEBUGUSERSTATS();
    READ_MAXLEVEL();
    READ_DISCOVERSTATE();
    select_main();
    if (ISERROR()) return false;
    run_screen(DO_MAIN_MENU, BG_MAINMENU);
    if (ISERROR()) return false;
    return act_on_menu(DIALOGINOUT);
}

void MAINLOOP() {
    SOURCEFXRESET();
    TESTMODE = false;
    START_TIMER(1, 10);
    FTIME = 1;
    PLAY.FTIMESET = 1;
    START_TIMER(2, 50);
    START_TIMER(3, 50);
    TIMER_UPDATE();
    GAMEMODE = M_INACTIVE;
    INPUTRESETFLAG = false;
    VIEWSHADOWBLOCKED = true;
    WARPFIELDOFF = true;
    DEVSTARTLEVEL = 0;

    check_front_end_campaigns();
    if (ISERROR()) return;
    play_intro();
    if (ISERROR()) return;
    while (main_menu_round()) {
    }
}

bool act_on_menu(int32_t CODE) {
    switch (CODE) {
        case MM_NEWGAME:
            if (!DEVMODE) {
                run_newgame();
                break;
            }
            select_main();
            if (ISERROR()) return false;
            DIALOGINOUT = 1;
            MAINLOOPHOOKS.INIT_INVENTORY();
            CREATE_GAME(DEVSTARTLEVEL);
            RESET_KRGAME();
            fill_developer_inventory();
            start_run();
            break;
        case MM_CONTINUE:
            select_main();
            if (ISERROR()) return false;
            DIALOGINOUT = 1;
            MAINLOOPHOOKS.INIT_INVENTORY();
            GET_KRGAME();
            start_run();
            break;
        case MM_OPTIONS: run_screen(MAINLOOPHOOKS.DO_OPTIONS, BG_SCREEN); break;
        case MM_DATABASE: run_database(); break;
        case MM_CREDITS: run_screen(MAINLOOPHOOKS.DO_CREDITS, BG_SCREEN); break;
        case MM_CHECKMISSIONS:
            if (ask(LTR[IL_MAINLOOP + 2])) check_all_missions();
            break;
        case MM_REPORTS:
            if (ask(LTR[IL_MAINLOOP + 1])) {
                MAINLOOPHOOKS.WRITE_ANALYSIS();
                LOGENTRY("reports written");
            }
            break;
        case MM_EXIT: return false;
        case MM_DEVMODE: DEVMODE = !DEVMODE; break;
        case MM_PASSIVETOOL: MAINLOOPHOOKS.DO_PASSIVETOOL(); break;
        case MM_EXPLOSIONTOOL: MAINLOOPHOOKS.DO_EXPLOSIONTOOL(); break;
        case MM_SOUNDTOOL: MAINLOOPHOOKS.DO_SOUNDTOOL(); break;
        case MM_REREADDEFS: MAINLOOPHOOKS.REREAD_DEFS(); break;
        case MM_EDITOR: MAINLOOPHOOKS.DO_EDITOR(); break;
        case MM_STARTLEVEL: {
            // The menu's table is still the one the choice was made in.
            const int32_t v = GET_DIALOG(MM_STARTLEVEL);
            DEVSTARTLEVEL = v <= 0 ? ONEOFFLEVEL : v - 1;
            break;
        }
        default: break;
    }
    return !ISERROR();
}

// ---- new game, database, mission check ----

void run_newgame() {
    int32_t c = 0;
    do {
        run_screen(MAINLOOPHOOKS.DO_NEWGAME, BG_SCREEN);
        if (ISERROR()) return;
        c = DIALOGINOUT;
        if ((c >= 1 && c <= 10) || c == NEWGAME_ONEOFF) {
            select_main();
            if (ISERROR()) return;
            DIALOGINOUT = 1;
            MAINLOOPHOOKS.INIT_INVENTORY();
            READ_ITEMPRESETS(c - 1);
            CREATE_GAME(c - 1);
            RESET_KRGAME();
            start_run();
            if (ISERROR()) return;
        }
    } while (c == NEWGAME_ONEOFF);
}

namespace {

// An enemy is discovered when one of its models has been recorded in the statistics.
bool enemy_discovered(int32_t E) { return ENEMY_HASDISCOVERSTATE(E, 2); }

std::string upper(std::string S) {
    for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return S;
}

}  // namespace

int32_t database_showcase(int32_t CODE) {
    const DATACODETYP c = unpack_data_code(CODE);
    if (c.TAB != DATATAB_ENEMIES) return 0;
    const int32_t cls = c.CLASS;
    int32_t row = c.ROW;
    // The row counts the entries of the class; an undiscovered one passes the choice on to the
    // next entry of the class.  The walk ends after the last enemy.
    int32_t chosen = NONE;
    int32_t j = 0;
    for (int32_t e = 0; e < ENEMYN && chosen == NONE; e++) {
        if (ENEMIES[e].ENEMYCLASS != cls) continue;
        if (j == row) {
            if (enemy_discovered(e))
                chosen = e;
            else
                row++;
        }
        j++;
    }
    if (chosen == NONE) return 0;
    const std::string file = upper(ENEMIES[chosen].DEFNAME) + ".MIS";
    const int32_t before = borrow_campaign(SYSCAMPAIGN);
    if (ISERROR()) return 0;
    int32_t epi = NONE, mis = NONE;
    GET_EPIMISPOS(file, false, epi, mis);
    give_back_campaign(before, SYSCAMPAIGN);
    return epi == NONE ? 0 : mis;
}

void run_database() {
    DIALOGINOUT = 0;
    int32_t m = 0;
    for (;;) {
        run_screen(MAINLOOPHOOKS.DO_DATA, BG_DATABASE, m);
        if (ISERROR() || DIALOGINOUT == -1) return;
        m = database_showcase(DIALOGINOUT);
        if (ISERROR()) return;
    }
}

void check_all_missions() {
    for (int32_t c = 0; c < CAMPAIGNDEFNAMELIST.N; c++) {
        SET_CAMPAIGN(c);
        if (ISERROR()) return;
        const std::string folder = CAMPAIGNDEFNAMELIST.LIST[static_cast<size_t>(c)];
        const std::vector<std::string> files = text_list_folder(FILES[FID_MIS].DIRNAME, MISEXTS);
        LOGENTRY(std::to_string(files.size()) + " " + folder);
        for (const std::string& f : files) {
            LOGENTRY("checking missionfile " + folder + "/" + f);
            // A broken mission is reported and the check goes on with the next.
            if (!LOADMISSION(f, true)) continue;
            TEXTBUFFN = 0;
            MAINLOOPHOOKS.CHECK_LINKS(true);
            for (int32_t i = 0; i < TEXTBUFFN; i++) LOGENTRY(TEXTBUFF[i]);
            TEXTBUFFN = 0;
        }
    }
    LOGENTRY("missions checked");
}

// ---- the developer start inventory ----

namespace {

struct devslot {
    const char* ITEM;
    int32_t STACK;
    int32_t MAGAZINE;  // -1: as the inventory start left it
};

const devslot DEVSTART[INVENTORYMAXN] = {
    {"it_consume_oildrum", 3, -1},     {"it_oneshot_barrelgun", 3, -1},      {"it_weapon_sawmg+", 2, 1},
    {"it_weapon_chiselrailgun", 3, 1}, {"it_weapon_plasmoidlauncher", 1, 1}, {"it_weapon_boltmg", 3, 15},
    {"it_weapon_gatlinggun", 1, 0},    {"it_weapon_minelauncher", 1, 1},     {"it_weapon_lightninggun", 1, 1},
    {"it_weapon_netlauncher", 1, 1},   {"it_device_tacticscanner", 1, -1},   {"it_weapon_chiselmg", 3, 20},
    {"it_oneshot_emp", 3, -1},         {"it_device_rambooster", 1, -1},      {"it_device_servodrive", 1, -1},
    {"it_weapon_dronelauncher", 1, 1}, {"it_device_emergencykit", 1, -1},    {"it_device_shockwavecompensator", 1, -1},
    {"it_device_rearturret", 1, -1},   {"it_weapon_rocketlauncher", 1, 1},
};

const int32_t DEVAMMO[] = {20, 50, 30, 50, 30, 30, 30, 30, 50, 30, 75, 10, 100};  // entries 1 .. 13

}  // namespace

void fill_developer_inventory() {
    for (int32_t s = 0; s < INVENTORYMAXN; s++) {
        const devslot& d = DEVSTART[s];
        INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(s)];
        const int32_t item = SEARCH_STRINGLIST(ITEMDEFNAMELIST, d.ITEM);
        // An item our definitions lack leaves its slot empty rather than a stack of nothing.
        if (item < 0) continue;
        slot.ITEM = item;
        slot.STACKSIZE = d.STACK;
        if (d.MAGAZINE >= 0) slot.MAGAZINE = d.MAGAZINE;
    }
    for (size_t a = 0; a < std::size(DEVAMMO); a++) AMMOSTORE[a + 1] = DEVAMMO[a];
    INVENTORYSIZE = occupied_slots();
}

// ---- the main menu ----

namespace {

std::string LEVELOPTIONS[11] = {"T", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
std::string devcheck_label;

void begin_menu_cluster() {
    BEGIN_CLUSTER();
    DIALOGOBJARRAY[CURFRAME].DRAWCNTBG = MY_DRAW_BG;
}

void menu_button(int32_t ID, const std::string& LABEL, bool SELECTABLE) {
    INSERT_BUTTON(ID, LABEL, SELECTABLE);
    INSERT_CR(0, -1, -1, -1, false);
}

// A cluster ends as one line of the column, centred across it.
void end_menu_cluster() {
    END_FRAME();
    INSERT_CR(0, -1, -1, -1, false);
}

void build_main_menu() {
    BEGIN_DIALOG("", nullptr, true, VIEW.W, VIEW.H);
    // A canvas puts each of its lines against its own edges, so lines of their own would all
    // land at its top, one over the other: the menu is one column that flows top to bottom
    // inside a single line of the canvas.
    BEGIN_CLUSTER();
    INSERT_CR(0, -1, -1, 200, true);

    begin_menu_cluster();
    ASSIGN_BUTTONWIDTH(182);
    const int32_t lvl = KRGAME.LVL;
    const bool resumable = lvl >= 1 && lvl <= 9;
    menu_button(MM_CONTINUE,
                resumable ? LTR[IL_MAINMENU + 3] + "  Lvl " + std::to_string(lvl + 1) : LTR[IL_MAINMENU + 3],
                resumable);
    menu_button(MM_NEWGAME, LTR[IL_MAINMENU + 2], true);
    menu_button(MM_DATABASE, LTR[IL_MAINMENU + 6], true);
    menu_button(MM_OPTIONS, LTR[IL_MAINMENU + 4], true);
    if (DEVPLACE) {
        devcheck_label = LTR[IL_MAINMENU + 11];
        INSERT_CHECK(MM_DEVMODE, "", &devcheck_label, 1, DEVMODE ? 1 : 0, 0, true, false);
        INSERT_CR(0, -1, -1, -1, false);
    }
    menu_button(MM_EXIT, LTR[IL_EXIT], true);
    end_menu_cluster();

    begin_menu_cluster();
    menu_button(MM_CREDITS, LTR[IL_MAINMENU + 5], true);
    end_menu_cluster();

    if (DEVMODE) {
        begin_menu_cluster();
        INSERT_RADIO(MM_STARTLEVEL, "LVL", LEVELOPTIONS, 11, 0, DEVSTARTLEVEL == ONEOFFLEVEL ? 0 : DEVSTARTLEVEL + 1, 0,
                     false, true, false);
        INSERT_CR(0, -1, -1, -1, false);
        // Two rows side by side, the program's tools and the definitions' tools: a column of
        // seven more buttons would run the menu off the bottom of the screen.
        INSERT_BUTTON(MM_EDITOR, LTR[IL_MAINMENU + 20], true);
        INSERT_BUTTON(MM_CHECKMISSIONS, LTR[IL_MAINMENU + 7], true);
        INSERT_BUTTON(MM_REPORTS, LTR[IL_MAINMENU + 1], true);
        INSERT_CR(0, -1, -1, -1, false);
        INSERT_BUTTON(MM_PASSIVETOOL, "Passive Tool", true);
        INSERT_BUTTON(MM_EXPLOSIONTOOL, "Explosion Tool", true);
        INSERT_BUTTON(MM_SOUNDTOOL, "Sound Tool", true);
        INSERT_BUTTON(MM_REREADDEFS, "Read Definitions", true);
        INSERT_CR(0, -1, -1, -1, false);
        end_menu_cluster();
    }
    AUTO_BUTTONWIDTH();
    END_FRAME();
    INSERT_CR(0, -1, -1, -1, false);
    END_DIALOG(0, 0);
    ASSIGN_RETESC(-1, MM_EXIT);
}

bool menu_closes(int32_t ID) { return ID >= 1 && ID <= MAINMENUIDMAX; }

}  // namespace

void DO_MAIN_MENU() {
    CHANGE_FONT(0.7, 0.7);
    screen_frame({nullptr, build_main_menu, menu_closes, nullptr});
    CHANGE_FONT(0.5, 0.5);
}
