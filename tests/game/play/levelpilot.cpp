#include "levelpilot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/myinput.h"
#include "game/play/keybindings.h"
#include "game/play/missionplay.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

namespace {

// The four thrust controls and the world direction each pushes the ship, learnt from the
// ship's own motion while the pilot tries each key in turn.
constexpr int32_t THRUST[4] = {GAMECTRL_AHEAD, GAMECTRL_BACK, GAMECTRL_LEFT, GAMECTRL_RIGHT};
constexpr int32_t TRYFRAMES = 12;

struct PILOTTYP {
    int32_t FRAMES = 0, WONAT = 0;
    int32_t FLOWN = 0;  // frames the ship could be flown
    bool DOWN[4] = {};
    double DIRX[4] = {}, DIRY[4] = {};
    double FROMX = 0, FROMY = 0;
    int32_t TARGET = NONE;  // the trigger flown to
    bool FIRING = false;
    int32_t LEG = 0;  // of the way home onto the carrier
    // The enemy fought and how its hits tell: one whose hull has not given for a while (out of
    // ammunition, or shots that do not reach it) is left, as a player flies on past it.
    int32_t FOUGHT = NONE, SINCEHIT = 0;
    double FOUGHTOHP = 0;
    int32_t LEFTN = 0;
    int32_t LEFT[16] = {};
    std::string SHOWN;  // every message the screen showed, one after the other
    int32_t FIRSTFIRE = 0;
    int32_t REPAIRSTEP = 0, REPAIRSLOT = NONE, WEAPONSLOT = 0;  // the repair kit's use, step by step
    // The floating item flown to, how long, and those given up as out of reach.
    int32_t ITEM = NONE, ITEMFRAMES = 0;
    bool PICKING = false;
    int32_t SKIPPEDN = 0;
    int32_t SKIPPED[32] = {};
    int32_t UNDERFIRE = NONE, UNDERFIREFRAMES = 0;
};
PILOTTYP pilot;
PILOTREPORT report;

// The key the player's binding gives CONTROL, down or up.
void press(int32_t CONTROL, bool DOWN) {
    SDL_Event e{};
    e.type = DOWN ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(GAMECTRLKEY[binding_row()][CONTROL]);
    SDL_PushEvent(&e);
}

// Thrust key K down or up, pressed only when that changes.
void key(int32_t K, bool DOWN) {
    if (pilot.DOWN[K] == DOWN) return;
    pilot.DOWN[K] = DOWN;
    press(THRUST[K], DOWN);
}

bool waited_on(const std::string& NAME) {
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
        for (int32_t k = 0; k < MISSION.CONTROLS[b].CONDN && k < CONDMAXN; k++)
            if (MISSION.CONTROLS[b].CONDS[k].CONDNAME == "trigger " + NAME) return true;
    return false;
}

// The ring of a goal the script shows and the player has not reached yet, nearest first: what
// the messages send the player to.
int32_t next_ring(double X, double Y) {
    int32_t best = NONE;
    double nearest = HUGE_VAL;
    for (int32_t t = 0; t < count_within(MISSION.TRIGGERN, TRIGGERMAXN) && t < 64; t++) {
        const TRIGGERTYP& T = MISSION.TRIGGERS[t];
        if (!(PLAY.SHOWTRIGGERS >> t & 1) || MISSION.RUN.TRIGGERS[t].LOCK ||
            MISSION.RUN.SWITCHES[SWITCHTRIGGERINDEX + t].SWITCHVAL)
            continue;
        if (!T.PLAYERFLAG || !waited_on(T.TRIGGERNAME)) continue;
        const double d = std::hypot(T.X - X, T.Y - Y);
        if (d < nearest) nearest = d, best = t;
    }
    return best;
}

// A push away from the large rocks close ahead, so the way to a goal bends round them; a rock
// farther than the goal (GOALD away) is not in the way.
void steer_clear(const IOBJTYP& S, double GOALD, double& WX, double& WY) {
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP != ASTEROID || O.SIZEMAX < 60) continue;
        const double dx = S.X - O.X, dy = S.Y - O.Y, d = std::hypot(dx, dy);
        if (d > GOALD) continue;
        const double clear = O.SIZEMAX + 250;
        if (d >= clear || d <= 0) continue;
        const double push = 14.0 * (clear - d) / clear;
        // Away from it and round it, to the side the ship already goes.
        const double side = (WX * -dy + WY * dx) >= 0 ? 1 : -1;
        WX += push * (dx / d - side * dy / d);
        WY += push * (dy / d + side * dx / d);
    }
}

// Enemies within FIGHTRANGE are aimed and fired at, and one within ENGAGERANGE is flown at.
constexpr double FIGHTRANGE = 900, ENGAGERANGE = 600;

constexpr int32_t GIVEUPFRAMES = 250;

bool left_alone(int32_t I) { return std::find(pilot.LEFT, pilot.LEFT + pilot.LEFTN, I) != pilot.LEFT + pilot.LEFTN; }

constexpr double PRESSRANGE = 350;  // an enemy left alone that comes this close is fought again

bool hostile_ship(int32_t I) {
    const IOBJTYP &O = IOBJS[I], &S = IOBJS[player_ship()];
    return O.TYP == SHIP && is_alive(I) && I != player_ship() && O.FADEFAK > 0 &&
           (O.FRIENDORFOE & S.FRIENDORFOE) == 0 && O.FRIENDORFOE != 0 &&
           (!left_alone(I) || std::hypot(O.X - S.X, O.Y - S.Y) < PRESSRANGE);
}

// A ship the script waits to see destroyed, as its message names it.
bool named_target(int32_t I) {
    if (!hostile_ship(I)) return false;
    const std::string name = IOBJS[I].ship.SHIPNAME.str();
    for (int32_t b = 0; b < count_within(MISSION.CONTROLN, CONTROLMAXN); b++)
        for (int32_t k = 0; k < MISSION.CONTROLS[b].CONDN && k < CONDMAXN; k++)
            if (MISSION.CONTROLS[b].CONDS[k].CONDNAME == "object " + name) return true;
    return false;
}

// The enemy under fire watched: one that takes no hurt for GIVEUPFRAMES is left alone, unless
// the script waits for its end.
void watch_the_fight(int32_t ENEMY) {
    PILOTTYP& p = pilot;
    if (ENEMY != p.FOUGHT) {
        p.FOUGHT = ENEMY;
        p.SINCEHIT = 0;
        if (ENEMY != NONE) p.FOUGHTOHP = IOBJS[ENEMY].OHP;
        return;
    }
    if (ENEMY == NONE) return;
    if (IOBJS[ENEMY].OHP < p.FOUGHTOHP) {
        p.FOUGHTOHP = IOBJS[ENEMY].OHP;
        p.SINCEHIT = 0;
    } else if (++p.SINCEHIT > GIVEUPFRAMES && p.LEFTN < 16 && !named_target(ENEMY)) {
        p.LEFT[p.LEFTN++] = ENEMY;
        p.FOUGHT = NONE;
    }
}

// An enemy worth the rounds, which are few and carry over to the next level: one that can move
// after the ship, or one the script waits to see destroyed.
bool worth_fighting(int32_t I) { return hostile_ship(I) && (IOBJS[I].ship.MAXSPEED > 0 || named_target(I)); }

// The nearest enemy worth fighting, or with NAMED the nearest the script waits for; NONE when
// none.
int32_t nearest_hostile(const IOBJTYP& S, bool NAMED, double& DIST) {
    int32_t best = NONE;
    DIST = HUGE_VAL;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (!worth_fighting(i) || (NAMED && !named_target(i))) continue;
        const double d = std::hypot(IOBJS[i].X - S.X, IOBJS[i].Y - S.Y);
        if (d < DIST) DIST = d, best = i;
    }
    return best;
}

void fire_button(bool DOWN) {
    if (pilot.FIRING == DOWN) return;
    pilot.FIRING = DOWN;
    if (DOWN && pilot.FIRSTFIRE == 0) pilot.FIRSTFIRE = pilot.FRAMES;
    SDL_Event e{};
    e.type = DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
}

// The cursor moved toward the point (X, Y) of the world as the screen shows it, the ship turning
// after it; the thrust keys' learnt directions give the screen's axes (0 ahead = up, 3 right).
void aim_at(const IOBJTYP& S, double X, double Y) {
    const double dx = X - S.X, dy = Y - S.Y, d = std::hypot(dx, dy);
    if (d <= 0) return;
    const double right = (dx * pilot.DIRX[3] + dy * pilot.DIRY[3]) / d,
                 up = (dx * pilot.DIRX[0] + dy * pilot.DIRY[0]) / d;
    const int32_t mx = static_cast<int32_t>(std::lround(150 * right)),
                  my = static_cast<int32_t>(std::lround(-150 * up));
    if (mx == MOUSEX && my == MOUSEY) return;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = mx - MOUSEX;
    e.motion.yrel = my - MOUSEY;
    SDL_PushEvent(&e);
}

constexpr double ITEMRANGE = 1200;   // how far an item in sight draws the pilot
constexpr int32_t ITEMGIVEUP = 400;  // frames spent on one item before it is left
constexpr double PICKUPNEAR = 40;    // within this of the ship's edge the pick-up key takes it

bool skipped(int32_t I) {
    return std::find(pilot.SKIPPED, pilot.SKIPPED + pilot.SKIPPEDN, I) != pilot.SKIPPED + pilot.SKIPPEDN;
}

// The nearest floating item the screen shows within ITEMRANGE, NONE when none.
int32_t item_in_sight(const IOBJTYP& S) {
    int32_t best = NONE;
    double nearest = ITEMRANGE;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP != ASTEROID || (O.STATE & KILL) != 0 || O.pas.ITEMINDEX[0] == NONE || !O.SIGHTED || skipped(i))
            continue;
        const double d = std::hypot(O.X - S.X, O.Y - S.Y);
        if (d < nearest) nearest = d, best = i;
    }
    return best;
}

// The item flown to: the pick-up key pressed once near it (down one frame, up the next); one
// not taken within ITEMGIVEUP frames is left.  True while an item is the goal, (X, Y) its place.
bool goal_is_an_item(const IOBJTYP& S, double& X, double& Y) {
    PILOTTYP& p = pilot;
    if (p.PICKING) {
        press(GAMECTRL_PICKUP, false);
        p.PICKING = false;
    }
    const int32_t item = item_in_sight(S);
    if (item != p.ITEM) p.ITEMFRAMES = 0;
    p.ITEM = item;
    if (item == NONE) return false;
    if (++p.ITEMFRAMES > ITEMGIVEUP) {
        if (p.SKIPPEDN < 32) p.SKIPPED[p.SKIPPEDN++] = item;
        p.ITEM = NONE;
        return false;
    }
    X = IOBJS[item].X;
    Y = IOBJS[item].Y;
    if (std::hypot(X - S.X, Y - S.Y) < S.EDGEDIST + PICKUPNEAR) {
        press(GAMECTRL_PICKUP, true);
        p.PICKING = true;
    }
    return true;
}

constexpr double REPAIRBELOW = 0.5;  // the hull's share under which a repair kit is used

// The slot of a repair kit among the first ten (those the number keys choose), NONE when none.
int32_t repair_kit_slot() {
    for (int32_t k = 0; k < 10; k++) {
        const int32_t item = INVENTORY[k].ITEM;
        if (in_table(item, ITEMN) && ITEMS[item].DEFNAME.find("repair") != std::string::npos) return k;
    }
    return NONE;
}

// A hull worn below REPAIRBELOW is mended as a player mends it: the kit's number key, fire, and
// the number key of the slot chosen before; one step a frame.  True while that goes on.
bool mend_the_hull(const IOBJTYP& S) {
    PILOTTYP& p = pilot;
    if (p.REPAIRSTEP == 0) {
        if (S.OM <= 0 || S.OHP / S.OM >= REPAIRBELOW) return false;
        p.REPAIRSLOT = repair_kit_slot();
        if (p.REPAIRSLOT == NONE) return false;
        p.WEAPONSLOT = INVENTORYRUN.INVENTORYFOCUS;
        fire_button(false);
    }
    switch (p.REPAIRSTEP++) {
        case 0: press(GAMECTRL_SELECT1 + p.REPAIRSLOT, true); break;
        case 1: press(GAMECTRL_SELECT1 + p.REPAIRSLOT, false); break;
        case 2: fire_button(true); break;
        case 3: fire_button(false); break;
        case 4: press(GAMECTRL_SELECT1 + std::clamp(p.WEAPONSLOT, 0, 9), true); break;
        default:
            press(GAMECTRL_SELECT1 + std::clamp(p.WEAPONSLOT, 0, 9), false);
            p.REPAIRSTEP = 0;
            break;
    }
    return true;
}

// Once the script has permitted landing, the way home: clear of the hull to the side of the
// first doorstep, behind it, up its ramp and onto the deck, one point after the other.  The
// points are taken in the carrier's own axes, which its doorsteps show: behind is where they
// stand from its middle, the side is the first one's.
bool goal_is_the_deck(const IOBJTYP& S, double& X, double& Y) {
    if (!MISSION.RUN.TOLAND || PLAY.CARRIEROBJ == NONE || PLAY.DOORSTEP1OBJ == NONE || PLAY.DOORSTEP2OBJ == NONE)
        return false;
    const IOBJTYP &D = IOBJS[PLAY.DOORSTEP1OBJ], &E = IOBJS[PLAY.DOORSTEP2OBJ], &C = IOBJS[PLAY.CARRIEROBJ];
    double ux = (D.X + E.X) / 2 - C.X, uy = (D.Y + E.Y) / 2 - C.Y;
    const double ul = std::hypot(ux, uy);
    if (ul <= 0) return false;
    ux /= ul, uy /= ul;
    double vx = -uy, vy = ux;
    if ((D.X - C.X) * vx + (D.Y - C.Y) * vy < 0) vx = -vx, vy = -vy;
    auto along = [&](double X0, double Y0, double& A, double& B) {
        A = (X0 - C.X) * ux + (Y0 - C.Y) * uy;
        B = (X0 - C.X) * vx + (Y0 - C.Y) * vy;
    };
    double sa = 0, sb = 0, da = 0, db = 0;
    along(S.X, S.Y, sa, sb);
    along(D.X, D.Y, da, db);
    constexpr double SIDE = 400, BEHIND = 250;
    const double way[][2] = {{sa, SIDE}, {da + BEHIND, SIDE}, {da + BEHIND, db}, {da, db}, {0, 0}};
    constexpr int32_t LEGS = 5;
    auto point = [&](int32_t L, double& PX, double& PY) {
        PX = C.X + way[L][0] * ux + way[L][1] * vx;
        PY = C.Y + way[L][0] * uy + way[L][1] * vy;
    };
    point(pilot.LEG, X, Y);
    if (pilot.LEG < LEGS - 1 && std::hypot(X - S.X, Y - S.Y) < 60) point(++pilot.LEG, X, Y);
    return true;
}

}  // namespace

void start_pilot() { pilot = PILOTTYP{}; }

void release_controls() {
    for (int32_t j = 0; j < 4; j++) key(j, false);
    fire_button(false);
}

const PILOTREPORT& pilot_report() {
    report.FRAMES = pilot.FRAMES;
    report.WONAT = pilot.WONAT;
    report.TARGET = pilot.TARGET;
    report.FIRSTFIRE = pilot.FIRSTFIRE;
    report.SHOWN = pilot.SHOWN;
    report.UNDERFIRE = pilot.UNDERFIRE;
    report.UNDERFIREFRAMES = pilot.UNDERFIREFRAMES;
    return report;
}

void fly_level() {
    CONTROL_MISSIONSCOPE();
    if (GAMEMODE != M_ACTION) return;
    PILOTTYP& p = pilot;
    p.FRAMES++;
    const int32_t underfire = p.UNDERFIRE;
    p.UNDERFIRE = NONE;
    if (MISSION.RUN.OUTCOME == OUTCOME_WON && p.WONAT == 0) p.WONAT = p.FRAMES;
    if (PLAY.MESSAGESHOWN && in_table(PLAY.MESSAGEHEAD, MESSAGEMAXN) &&
        p.SHOWN.find(PLAY.MESSAGES[PLAY.MESSAGEHEAD] + "|") == std::string::npos)
        p.SHOWN += PLAY.MESSAGES[PLAY.MESSAGEHEAD] + "|";
    if (p.FRAMES >= FRAMELIMIT || (p.WONAT > 0 && p.FRAMES >= p.WONAT + AFTERWIN) || MISSION.RUN.OUTCOME < 0)
        PLAY.INGAMESTATE = IGS_STOP;
    if (!player_ship_live() || PLAY.INGAMESTATE < IGS_RUNNING) return;
    const IOBJTYP& S = IOBJS[player_ship()];
    // A ship still carried by a deck, or rolling off it by itself, moves as the deck and the roll
    // move it, not as the keys push it: the keys are tried once it is free and has come to rest.
    if (p.FLOWN == 0 && (S.ship.GUIDINGOBJ != NONE || (PLAY.AUTOPILOT & APROLLING) != 0 || std::hypot(S.RX, S.RY) > 1))
        return;
    p.FLOWN++;
    // Each key tried for a few frames, the way it moved the ship noted.
    const int32_t trying = (p.FLOWN - 1) / TRYFRAMES;
    if (trying < 4 * 2) {
        const int32_t k = trying / 2;
        const bool push = trying % 2 == 0;
        if ((p.FLOWN - 1) % TRYFRAMES == 0) {
            if (push) {
                p.FROMX = S.RX;
                p.FROMY = S.RY;
            } else {
                const double dx = S.RX - p.FROMX, dy = S.RY - p.FROMY, d = std::hypot(dx, dy);
                p.DIRX[k] = d > 0 ? dx / d : 0;
                p.DIRY[k] = d > 0 ? dy / d : 0;
            }
        }
        for (int32_t j = 0; j < 4; j++) key(j, push && j == k);
        return;
    }
    // What is near is fought: the cursor on it and the fire button held, unless the hull is
    // being mended.
    double enemyd = 0;
    const int32_t enemy = nearest_hostile(S, false, enemyd);
    if (enemy != NONE && enemyd < FIGHTRANGE) aim_at(S, IOBJS[enemy].X, IOBJS[enemy].Y);
    if (!mend_the_hull(S)) {
        fire_button(enemy != NONE && enemyd < FIGHTRANGE);
        watch_the_fight(enemy != NONE && enemyd < FIGHTRANGE ? enemy : NONE);
        if (p.FIRING) p.UNDERFIRE = enemy;
    }
    p.UNDERFIREFRAMES = p.UNDERFIRE == NONE ? 0 : p.UNDERFIRE == underfire ? p.UNDERFIREFRAMES + 1 : 1;
    double gx = 0, gy = 0, keep = 0;  // the goal and how near to stop
    if (!goal_is_the_deck(S, gx, gy)) {
        p.TARGET = next_ring(S.X, S.Y);
        double stationd = 0;
        const int32_t st = p.TARGET == NONE ? nearest_hostile(S, true, stationd) : NONE;
        if (enemy != NONE && enemyd < ENGAGERANGE) {
            // One close by is fought off first, held at the guns' range.
            gx = IOBJS[enemy].X;
            gy = IOBJS[enemy].Y;
            keep = 400;
        } else if (goal_is_an_item(S, gx, gy)) {
            // What floats in sight is picked up on the way: ammunition and kits for later.
        } else if (p.TARGET != NONE) {
            gx = MISSION.TRIGGERS[p.TARGET].X;
            gy = MISSION.TRIGGERS[p.TARGET].Y;
        } else if (st != NONE) {
            // No ring to fly to: what the message names to destroy is the goal.
            gx = IOBJS[st].X;
            gy = IOBJS[st].Y;
            keep = 450;
        } else {
            for (int32_t j = 0; j < 4; j++) key(j, false);
            return;
        }
    }
    // The speed wanted toward the goal, slower near it; each key pressed while it pushes the
    // ship's motion toward that speed.
    const double dx = gx - S.X, dy = gy - S.Y, d = std::hypot(dx, dy);
    const double want = std::clamp((d - keep) / 400.0, -0.5, 1.0) * 12.0;
    double wx = d > 0 ? want * dx / d : 0, wy = d > 0 ? want * dy / d : 0;
    steer_clear(S, d, wx, wy);
    const double ex = wx - S.RX, ey = wy - S.RY;
    for (int32_t j = 0; j < 4; j++) key(j, ex * p.DIRX[j] + ey * p.DIRY[j] > 0.5);
}
