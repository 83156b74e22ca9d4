// The player's Mine Layer in play, on the demo tree's definitions: a small world of the player's
// ship (and a Vesk raider where a case needs one) on the fixture mission, a fixed seed and a
// fixed 20 ms frame.  Fired, the item drops a mine behind the ship, where it stays; the ship that
// laid it is not hurt, neither at the laying nor when it runs into its own mine, and a hostile
// ship that runs into it sets it off and is hurt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "demoplay_fixture.h"
#include "framework/myrandom.h"
#include "framework/mystringlist.h"
#include "framework/myview.h"
#include "game/play/inventory.h"
#include "game/play/missioninit.h"
#include "game/play/window.h"
#include "missionfixture.h"
#include "model/gamectrl.h"
#include "model/items.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

constexpr int32_t FRAMEMS = 20;
constexpr int32_t LAYFRAMES = 150;     // 3 s: the throw is out and has become a mine well before
constexpr int32_t SETTLEFRAMES = 500;  // 10 s for the mine to brake to a halt
constexpr double SETTLEMAX = 400;      // how far it may glide on meanwhile
constexpr int32_t STAYFRAMES = 250;    // 5 s more: a mine that waits stands still that long
constexpr double STAYMAX = 3;          // how far it may drift in those 5 s
constexpr int32_t TOUCHFRAMES = 150;   // 3 s for a ship sent at the mine to reach it

int32_t named(const STRINGLIST& L, const char* NAME) { return SEARCH_STRINGLIST(L, NAME); }

// Distance of (X, Y) ahead of ship S along its heading (negative: behind it).
double ahead_of(int32_t S, double X, double Y) {
    const IOBJTYP& O = IOBJS[S];
    const double a = O.ANGLE * M_PI / 180;
    return (X - O.X) * std::cos(a) - (Y - O.Y) * std::sin(a);
}

class MineLayer : public DemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        saved_watch = WATCH[1];
        saved_view = VIEW;
        saved_mode = GAMEMODE;
        player_model = named(SHIPNAMELIST, "sh_terran_player");
        raider_model = named(SHIPNAMELIST, "sh_vesk_raider");
        mine_model = named(PASSIVENAMELIST, "ps_terran_mine");
        layer_item = named(ITEMDEFNAMELIST, "it_weapon_minelauncher");
        mines_item = named(ITEMDEFNAMELIST, "it_ammo_mines");
        ASSERT_GE(player_model, 0);
        ASSERT_GE(raider_model, 0);
        ASSERT_GE(mine_model, 0);
        ASSERT_GE(layer_item, 0);
        ASSERT_GE(mines_item, 0);
    }
    void TearDown() override {
        INIT_INVENTORY();
        init_world_pools();
        clear_mission(MISSION);
        PLAY = PLAYTYP{};
        WATCH[1] = saved_watch;
        VIEW = saved_view;
        GAMEMODE = saved_mode;
        reset_myrandom();
        DemoPlay::TearDown();
    }

    // A fresh world of the player's ship alone, at the origin heading along +X.
    void start() {
        // The view of a headless play: passives moving beyond its reach go.
        VIEW = VIEWS;
        size_view(VIEWS.W, VIEWS.H, WINDOWZOOM);
        VIEW.REFOBJ = NONE;
        PLAY = PLAYTYP{};
        init_world_pools();
        make_placeholder_object();
        make_fixture_mission(MISSION);
        INIT_MISSION();
        GAMEMODE = M_ACTION;
        set_game_clock(1000, FRAMEMS);
        random_seed(7);
        INIT_INVENTORY();
        player = GET_SHIP({.SHIPTYP = player_model, .X = 0, .Y = 0, .ANG = 0, .FOF = 1});
        ASSERT_GE(player, 0);
        MISSION.RUN.STARTNRLIST[STARTNRPLAYER] = player;
        VIEW.REFOBJ = player;
    }

    // The Mine Layer taken in from space (its magazine full) and chosen, and one crate of mines
    // into the store.
    void take_the_layer() const {
        const int32_t slot = ITEM_TO_INVENTORY(layer_item, false);
        ASSERT_GE(slot, 0);
        ASSERT_EQ(ITEM_TO_INVENTORY(mines_item, false), AMMOSLOT);
        INVENTORYRUN.INVENTORYFOCUS = slot;
        UPDATE_PLAYERWEAPONS();
        ASSERT_NE(PLAY.PLAYERWEAPONOBJS[0], NONE) << "no gun mounted for the Mine Layer";
    }
    static void fire() {
        PLAY.COMMAND = COMMANDTYP{.DOWN = control_bit(GAMECTRL_FIRE)};
        USE_ITEM();
        PLAY.COMMAND = COMMANDTYP{};
    }
    // The newest live mine (the first from the head of the object list), -1 none; COUNT: how many.
    int32_t live_mine(int32_t* COUNT = nullptr) const {
        int32_t found = NONE, n = 0;
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED)
            if (IOBJS[i].TYP == ASTEROID && is_alive(i) && IOBJS[i].pas.PASSIVETYPUS == mine_model) {
                if (found == NONE) found = i;
                n++;
            }
        if (COUNT != nullptr) *COUNT = n;
        return found;
    }
    // Fires the layer and plays on until the throw has become a mine; the mine, -1 when none came.
    int32_t lay() const {
        fire();
        for (int32_t f = 0; f < LAYFRAMES; f++) {
            world_frame(FRAMEMS);
            const int32_t m = live_mine();
            if (m != NONE) return m;
        }
        return NONE;
    }
    // Plays on until mine M is gone or FRAMES have passed; whether it went.  NEAREST: how near
    // ship S came to it, between the two bodies' reaches (0 or less: they touched).
    static bool play_until_gone(int32_t M, int32_t S, int32_t FRAMES, double& NEAREST) {
        NEAREST = NOLINK;
        for (int32_t f = 0; f < FRAMES; f++) {
            const double gap =
                std::hypot(IOBJS[M].X - IOBJS[S].X, IOBJS[M].Y - IOBJS[S].Y) - IOBJS[M].EDGEDIST - IOBJS[S].EDGEDIST;
            NEAREST = std::min(NEAREST, gap);
            world_frame(FRAMEMS);
            if (!is_alive(M) || IOBJS[M].TYP != ASTEROID) return true;
        }
        return false;
    }
    // Ship S sent at (X, Y) at SPEED (world units per 200 ms).
    static void send_at(int32_t S, double X, double Y, double SPEED) {
        IOBJTYP& O = IOBJS[S];
        const double d = std::hypot(X - O.X, Y - O.Y);
        O.RX = SPEED * (X - O.X) / d;
        O.RY = SPEED * (Y - O.Y) / d;
    }

    WATCHTYP saved_watch;
    VIEWTYP saved_view;
    int32_t saved_mode = M_INACTIVE;
    int32_t player_model = NONE, raider_model = NONE, mine_model = NONE, layer_item = NONE, mines_item = NONE;
    int32_t player = NONE;
};

TEST_F(MineLayer, TheLayerDropsAMineBehindTheShipThatWaitsThereAndSparesTheShip) {
    struct CASE {
        const char* WHAT;
        double SPEED;  // the ship's speed ahead when it fires (world units per 200 ms, as the world counts)
    };
    for (const CASE& c : {CASE{"standing", 0}, CASE{"flying ahead", 40}}) {
        SCOPED_TRACE(c.WHAT);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(take_the_layer());
        IOBJTYP& P = IOBJS[player];
        P.ANGLE = 30;
        P.RX = c.SPEED * std::cos(P.ANGLE * M_PI / 180);
        P.RY = -c.SPEED * std::sin(P.ANGLE * M_PI / 180);
        const double hull = P.OHP;
        const int32_t store = AMMOSTORE[static_cast<size_t>(ITEMS[layer_item].ATYP)];

        const int32_t m = lay();
        ASSERT_NE(m, NONE) << "the layer laid no mine";
        const double behind = -ahead_of(player, IOBJS[m].X, IOBJS[m].Y);
        std::printf("%s: the mine came %.1f behind the ship\n", c.WHAT, behind);
        EXPECT_GT(behind, IOBJS[player].EDGEDIST) << "the mine is not clear behind the ship";
        EXPECT_EQ(IOBJS[player].OHP, hull) << "laying the mine hurt the ship";
        // One mine out, and the magazine loaded again from the mines in store.
        const INVENTORYTYP& slot = INVENTORY[static_cast<size_t>(INVENTORYRUN.INVENTORYFOCUS)];
        EXPECT_EQ(slot.MAGAZINE, 1);
        EXPECT_EQ(AMMOSTORE[static_cast<size_t>(ITEMS[layer_item].ATYP)], store - 1);

        const double X0 = IOBJS[m].X, Y0 = IOBJS[m].Y;
        for (int32_t f = 0; f < SETTLEFRAMES; f++) world_frame(FRAMEMS);
        ASSERT_EQ(live_mine(), m) << "the mine did not wait";
        const double X = IOBJS[m].X, Y = IOBJS[m].Y;
        std::printf("%s: it glided %.1f on\n", c.WHAT, std::hypot(X - X0, Y - Y0));
        EXPECT_LT(std::hypot(X - X0, Y - Y0), SETTLEMAX) << "the mine drifted off";
        for (int32_t f = 0; f < STAYFRAMES; f++) world_frame(FRAMEMS);
        int32_t n = 0;
        ASSERT_EQ(live_mine(&n), m) << "the mine did not wait";
        EXPECT_EQ(n, 1);
        EXPECT_LT(std::hypot(IOBJS[m].X - X, IOBJS[m].Y - Y), STAYMAX) << "the mine did not come to rest";
        EXPECT_EQ(IOBJS[player].OHP, hull);
    }
}

TEST_F(MineLayer, AHostileShipThatRunsIntoTheMineSetsItOffAndTheLayersOwnShipDoesNot) {
    struct CASE {
        const char* WHAT;
        bool HOSTILE;  // a raider runs into the mine, else the ship that laid it
    };
    for (const CASE& c : {CASE{"the layer's own ship", false}, CASE{"a hostile raider", true}}) {
        SCOPED_TRACE(c.WHAT);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(take_the_layer());
        const int32_t m = lay();
        ASSERT_NE(m, NONE);
        for (int32_t f = 0; f < 50; f++) world_frame(FRAMEMS);
        ASSERT_TRUE(is_alive(m));
        const double hull = IOBJS[player].OHP;

        int32_t runner = player;
        if (c.HOSTILE) {
            // The raider comes from beyond the mine, the ship flies away ahead, out of the blast.
            const double X = IOBJS[m].X, Y = IOBJS[m].Y;
            const double bx = X - IOBJS[player].X, by = Y - IOBJS[player].Y, d = std::hypot(bx, by);
            runner = GET_SHIP({.SHIPTYP = raider_model,
                               .X = static_cast<int32_t>(X + 150 * bx / d),
                               .Y = static_cast<int32_t>(Y + 150 * by / d),
                               .FOF = 2});
            ASSERT_GE(runner, 0);
            send_at(player, IOBJS[player].X - 1000 * bx / d, IOBJS[player].Y - 1000 * by / d, 60);
        }
        const double runner_hull = IOBJS[runner].OHP;
        send_at(runner, IOBJS[m].X, IOBJS[m].Y, 40);
        double nearest = 0;
        const bool gone = play_until_gone(m, runner, TOUCHFRAMES, nearest);
        std::printf("%s: came within %.1f of the mine's reach\n", c.WHAT, nearest);
        EXPECT_LE(nearest, 0) << "the ship never reached the mine";
        // The blast takes a few frames to reach round the mine.
        for (int32_t f = 0; f < 25; f++) world_frame(FRAMEMS);
        if (c.HOSTILE) {
            EXPECT_TRUE(gone) << "the raider ran into the mine and it did not go off";
            EXPECT_LT(IOBJS[runner].OHP, runner_hull) << "the blast did not hurt the raider";
        } else {
            EXPECT_FALSE(gone) << "the ship set off its own mine";
            EXPECT_EQ(IOBJS[player].OHP, hull) << "the ship was hurt by its own mine";
        }
    }
}

}  // namespace
