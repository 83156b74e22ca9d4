// The world's motion pass (with the grid refiling it does) on a full object pool: prints the
// median time of a frame and of one object.
//
//   korvath_world_bench [FRAMES]      FRAMES frames of 20 ms game time, 1000 by default
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/timer.h"
#include "model/tuning.h"
#include "model/kortypes.h"
#include "world/korobjs.h"

namespace {

// The roles of one block of ten objects; carriers, guides and drivers are the block's ship.
enum ROLE : int32_t {
    R_SHIP, R_GUN, R_TURRETGUN, R_PIPE, R_ROCKET, R_BEAM, R_ASTEROID, R_ESCORT, R_EXPLOSION, R_STRUCT, ROLEN
};

constexpr int32_t FRAMEMS = 20;
constexpr double SPREAD = 15000;   // objects start within +-SPREAD of the origin

// A full pool: the placeholder in slot 0, then blocks of ten objects of mixed kinds, live list
// and free list as the store leaves them when no slot is free.  Positions and rates come from
// a fixed seed, so every run measures the same world.
void fill_world() {
    init_world_pools();
    TUNING.TURNACCEL = 0.002;
    BEAMARRAY.assign(1, BEAMMODELTYP{});
    BEAMARRAY[0].EXTENDTYP = 1;
    WEAPONARRAY.assign(1, WEAPONMODELTYP{});
    WEAPONARRAY[0].GUNREP = 400;
    WEAPONARRAY[0].KICK = -4;

    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> pos(-SPREAD, SPREAD), unit(-1, 1);
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJS[i] = IOBJTYP{};
        IOBJTYP& O = IOBJS[i];
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.STATE = INVISIBEL;
        O.ATTACHCODE = -i;
        if (i == 0) continue;   // the placeholder
        int32_t role = (i - 1) % ROLEN;
        int32_t ship = i - role;
        O.X = pos(rng);
        O.Y = pos(rng);
        O.ANGLE = 180 + 180 * unit(rng);
        O.TARGTYP = TARGSFIGHTER;
        switch (role) {
            case R_SHIP:
                O.TYP = SHIP;
                O.SPEED = 4;
                O.ship.SIDESPEED = unit(rng);
                O.VANGLE = O.VANGLESET = unit(rng);   // circling: the drive turns, the velocity stays bounded
                O.VANGLEMAX = 2;
                O.ship.GUIDINGOBJ = NONE;
                break;
            case R_GUN:
            case R_TURRETGUN:
                O.TYP = GUN;
                O.PARENT = O.ATTACHOBJ = ship;
                O.ATTACHX = role == R_GUN ? -10 : 8;
                O.ATTACHANG = 0;
                O.gun.GTYP = 0;
                O.gun.GUNPHASE = 200;
                if (role == R_TURRETGUN) {
                    O.gun.TURNTYP = TTURNABLE;
                    O.gun.LEFTMAXANG = -60;
                    O.gun.RIGHTMAXANG = 60;
                    O.VANGLE = O.VANGLESET = 2 * unit(rng);
                    O.VANGLEMAX = 3;
                }
                break;
            case R_PIPE:
                O.TYP = EFFECT;
                O.PARENT = O.ATTACHOBJ = ship + R_GUN - R_SHIP;
                O.eff.EFFECTTYP = EFFECTPIPE;
                O.eff.pipe.KICKING = true;
                O.eff.pipe.PIPEATTACHX = -6;
                break;
            case R_ROCKET:
                O.TYP = MISSLE;
                O.SPEED = 2;
                O.ACCEL = 1;
                O.VANGLE = O.VANGLESET = unit(rng);
                O.RX = 10 * unit(rng);
                O.RY = 10 * unit(rng);
                break;
            case R_BEAM:
                O.TYP = MISSLE;
                O.PARENT = O.ATTACHOBJ = ship + R_TURRETGUN - R_SHIP;
                O.mis.MISBEAMTYP = 0;
                O.mis.DIFFY = 600;
                O.SPEED = 40;
                break;
            case R_ASTEROID:
                O.TYP = ASTEROID;
                O.TARGTYP = TARGASTEROID;
                O.RX = 3 * unit(rng);
                O.RY = 3 * unit(rng);
                O.VANGLE = O.VANGLESET = 0.3 * unit(rng);
                break;
            case R_ESCORT:
                O.TYP = SHIP;
                O.ship.GUIDINGOBJ = ship;
                break;
            case R_EXPLOSION:
                O.TYP = TEXPLOSION;
                O.RX = unit(rng);
                O.RY = unit(rng);
                break;
            default:
                O.TYP = STRUCT;
                O.strc.DRIVEOBJ = ship;
                break;
        }
    }
    IOBJHEAD = MAXIOBJS - 1;
    IOBJFREE = MAXIOBJS;
    IOBJN = IOBJMAXN = MAXIOBJS;
    for (int32_t i = 1; i < MAXIOBJS; i++) {
        uint8_t T = IOBJS[i].TYP;
        if (T == SHIP || T == MISSLE || T == ASTEROID) MAKE_SOLID(i, NONE);
    }
}

double median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    size_t N = V.size();
    return N % 2 == 1 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t FRAMES = 1000;
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0 || std::atoi(argv[1]) <= 0) {
            std::printf("usage: korvath_world_bench [FRAMES]\n"
                        "Fills the world object pool (%d objects of mixed kinds), runs the motion pass with its\n"
                        "grid refiling for FRAMES frames of %d ms game time (default 1000) and prints the\n"
                        "median time per frame and per object.\n",
                        MAXIOBJS, FRAMEMS);
            return std::strcmp(argv[1], "--help") == 0 ? 0 : 1;
        }
        FRAMES = std::atoi(argv[1]);
    }
    fill_world();
    WATCH[1].CLOCK = FRAMEMS;
    set_frame_clocks();

    std::vector<double> ms;
    ms.reserve(FRAMES);
    for (int32_t f = 0; f < FRAMES; f++) {
        auto t0 = std::chrono::steady_clock::now();
        MOVE_IOBJS();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::string faults = VALIDATE_WORLD();
    double frame = median(ms);
    std::printf("world bench: %d objects, %d frames of %d ms game time, %d grid cells at the end\n", IOBJN, FRAMES,
                FRAMEMS, QOBJN);
    std::printf("motion and grid pass: median %.3f ms per frame, %.1f ns per object\n", frame,
                frame * 1e6 / IOBJN);
    if (!faults.empty()) {
        std::printf("the world is not sound after the run:\n%s", faults.c_str());
        return 1;
    }
    return 0;
}
