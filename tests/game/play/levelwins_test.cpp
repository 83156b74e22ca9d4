// The levels of the demo campaign won as a player wins them, headless: each level is built on a
// fixed seed for a new game started there and played by the mission loop, and a pilot that goes
// by what the screen shows (the ship, the nav rings the script has shown, the enemies, what the
// message names to destroy) presses the thrust keys and the fire button of the player's binding
// and moves the mouse, each a real event through the event pump, until the level is won.  The
// frames each win took are printed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "demoplay_fixture.h"
#include "framework/myinput.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/play/eventpump.h"
#include "game/play/keybindings.h"
#include "game/play/missionplay.h"
#include "model/gamectrl.h"
#include "model/kormission.h"
#include "model/play.h"
#include "support/krtest.h"
#include "world/world.h"

namespace {

constexpr uint32_t SEED = 7;
constexpr int32_t FRAMELIMIT = 15000;  // five minutes of game time at 20 ms a frame
constexpr int32_t AFTERWIN = 50;       // frames played on after the win: its message shows

uint32_t fixed_seed() { return SEED; }
uint32_t fake_ticks = 1000;
uint32_t next_tick() { return fake_ticks += 20; }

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
};
PILOTTYP pilot;

void key(int32_t K, bool DOWN) {
    if (pilot.DOWN[K] == DOWN) return;
    pilot.DOWN[K] = DOWN;
    SDL_Event e{};
    e.type = DOWN ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(GAMECTRLKEY[binding_row()][THRUST[K]]);
    SDL_PushEvent(&e);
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

// A push away from the large rocks close ahead, so the way to a goal bends round them.
void steer_clear(const IOBJTYP& S, double& WX, double& WY) {
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const IOBJTYP& O = IOBJS[i];
        if (O.TYP != ASTEROID || O.SIZEMAX < 60) continue;
        const double dx = S.X - O.X, dy = S.Y - O.Y, d = std::hypot(dx, dy);
        const double clear = O.SIZEMAX + 250;
        if (d >= clear || d <= 0) continue;
        const double push = 14.0 * (clear - d) / clear;
        // Away from it and round it, to the side the ship already goes.
        const double side = (WX * -dy + WY * dx) >= 0 ? 1 : -1;
        WX += push * (dx / d - side * dy / d);
        WY += push * (dy / d + side * dx / d);
    }
}

constexpr double FIGHTRANGE = 900, ENGAGERANGE = 600;

bool hostile_ship(int32_t I) {
    const IOBJTYP& O = IOBJS[I];
    return O.TYP == SHIP && is_alive(I) && I != player_ship() && O.FADEFAK > 0 &&
           (O.FRIENDORFOE & IOBJS[player_ship()].FRIENDORFOE) == 0 && O.FRIENDORFOE != 0;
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

// The nearest hostile ship, or with NAMED the nearest the script waits for; NONE when none.
int32_t nearest_hostile(const IOBJTYP& S, bool NAMED, double& DIST) {
    int32_t best = NONE;
    DIST = HUGE_VAL;
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        if (!hostile_ship(i) || (NAMED && !named_target(i))) continue;
        const double d = std::hypot(IOBJS[i].X - S.X, IOBJS[i].Y - S.Y);
        if (d < DIST) DIST = d, best = i;
    }
    return best;
}

void fire_button(bool DOWN) {
    if (pilot.FIRING == DOWN) return;
    pilot.FIRING = DOWN;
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

// Once the script has permitted landing, the way home: clear of the hull to the side of the
// first doorstep, behind it, up its ramp and onto the deck, one point after the other.
bool goal_is_the_deck(const IOBJTYP& S, double& X, double& Y) {
    if (!MISSION.RUN.TOLAND || PLAY.CARRIEROBJ == NONE || PLAY.DOORSTEP1OBJ == NONE) return false;
    const IOBJTYP &D = IOBJS[PLAY.DOORSTEP1OBJ], &C = IOBJS[PLAY.CARRIEROBJ];
    const double way[][2] = {{C.X - 400, S.Y}, {C.X - 400, D.Y + 400}, {D.X, D.Y + 400}, {D.X, D.Y}, {C.X, C.Y}};
    constexpr int32_t LEGS = 5;
    if (pilot.LEG < LEGS - 1 && std::hypot(way[pilot.LEG][0] - S.X, way[pilot.LEG][1] - S.Y) < 60) pilot.LEG++;
    X = way[pilot.LEG][0];
    Y = way[pilot.LEG][1];
    return true;
}

void fly() {
    CONTROL_MISSIONSCOPE();
    PILOTTYP& p = pilot;
    p.FRAMES++;
    if (MISSION.RUN.OUTCOME == OUTCOME_WON && p.WONAT == 0) p.WONAT = p.FRAMES;
    if (p.FRAMES >= FRAMELIMIT || (p.WONAT > 0 && p.FRAMES >= p.WONAT + AFTERWIN) || MISSION.RUN.OUTCOME < 0)
        PLAY.INGAMESTATE = IGS_STOP;
    if (!player_ship_live() || PLAY.INGAMESTATE < IGS_RUNNING) return;
    p.FLOWN++;
    const IOBJTYP& S = IOBJS[player_ship()];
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
    // What is near is fought: the cursor on it and the fire button held.
    double enemyd = 0;
    const int32_t enemy = nearest_hostile(S, false, enemyd);
    if (enemy != NONE && enemyd < FIGHTRANGE) aim_at(S, IOBJS[enemy].X, IOBJS[enemy].Y);
    fire_button(enemy != NONE && enemyd < FIGHTRANGE);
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
    steer_clear(S, wx, wy);
    const double ex = wx - S.RX, ey = wy - S.RY;
    for (int32_t j = 0; j < 4; j++) key(j, ex * p.DIRX[j] + ey * p.DIRY[j] > 0.5);
}

class LevelWins : public CopiedDemoPlay, public testing::WithParamInterface<int32_t> {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // A fresh installation's bindings: the default keys of the mouse and keyboard.
        LOAD_STDKEYS();
        ASSERT_FALSE(ISERROR()) << error_message();
        STEERINGDEVICE = 0;
        MYRANDOMHOOKS.clock_seed_source = fixed_seed;
        TIMERHOOKS.tick_source = next_tick;
        VIEW = VIEWS;
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        DemoPlay::TearDown();
    }
};

// The second level is won by docking on the carrier, which its own test flies.
TEST_P(LevelWins, TheLevelIsWonByFlyingToItsGoalsAndFightingWithThePlayersKeys) {
    const int32_t level = GetParam();
    // A new game started at the level: its start equipment, a whole hull.
    ASSERT_EQ(fatal_message([level] {
                  INIT_INV(INVENTORY);
                  INIT_AMMO(AMMOSTORE);
                  READ_ITEMPRESETS(level);
                  GET_CAMPAIGNS(0);
                  SET_CAMPAIGN(SYSCAMPAIGN);
                  AGAME = GAMETYP{};
                  AGAME.PLAYERLEVEL = level;
                  AGAME.PLAYERSTRUCTURE = 1.0;
                  EXPECT_EQ(BUILD_LEVEL(nullptr), 0);
              }),
              "");
    pilot = PILOTTYP{};
    MISSIONHOOKS.CONTROL_MISSIONSCOPE = fly;
    GAME(M_ACTION);
    ASSERT_FALSE(ISERROR()) << error_message();
    for (int32_t j = 0; j < 4; j++) key(j, false);
    fire_button(false);
    ASSERT_GT(pilot.WONAT, 0) << MISSION.NAM[1] << " not won in " << pilot.FRAMES << " frames, outcome "
                              << MISSION.RUN.OUTCOME << ", flying to trigger " << pilot.TARGET;
    std::printf("%s won after %d frames\n", MISSION.NAM[1].c_str(), pilot.WONAT);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, LevelWins, testing::Values(0, 2, 3, 4, 5, 6, 7, 8, 9, 99),
                         [](const testing::TestParamInfo<int32_t>& I) { return "L" + two_digits(I.param); });

}  // namespace
