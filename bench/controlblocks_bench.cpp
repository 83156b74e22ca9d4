// The mission script at its largest: 100 control blocks of 10 conditions and 20 actions each,
// every condition holding so every one is read, every action carried out through routines that
// do nothing.  The conditions go round the readings: user counters, "health (%)" of a marked
// ship, running clocks, switches, an object's course point and whether it is in the world.
// Prints the median time of CONTROL_MISSION per frame and per condition.  A second row: one
// block re-arming a trigger every frame with the ship pool full, so the re-arm walks every ship;
// a third: one block changing a ship's side every frame with the object pool full of ships, so
// every ship drops its target in every frame.
//
//   korvath_controlblocks_bench [FRAMES]      FRAMES frames, 1000 by default
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "benchkit.h"
#include "framework/timer.h"
#include "game/play/controlblocks.h"
#include "model/kormission.h"
#include "world/world.h"

namespace {

int32_t carried_out = 0;  // keeps the work observable
void counted(int32_t, const ACTTYP&) { carried_out++; }

// The state a mission start would leave, resolved indices set by hand: one ship under start
// number 0, marked, with half its hit points.
void fill_mission() {
    init_world_pools();
    make_placeholder_object();
    clear_mission(MISSION);
    const int32_t ship = 1;
    IOBJS[ship] = IOBJTYP{};
    IOBJS[ship].TYP = SHIP;
    make_kind_part(IOBJS[ship]);
    IOBJS[ship].OHP = 50;
    IOBJS[ship].OM = 100;
    IOBJS[ship].ship.NAVPT = 3;
    std::fill(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST), NONE);
    MISSION.RUN.STARTNRLIST[0] = ship;
    MISSION.RUN.OBJMARK = 0;

    MISSION.COUNTERN = 10;
    MISSION.CLOCKN = 10;
    MISSION.SWITCHN = 10;
    for (int32_t i = 0; i < 10; i++) {
        MISSION.RUN.COUNTERS[COUNTERRESERVEDN + i].COUNTERVAL = i;
        MISSION.RUN.CLOCKS[CLOCKRESERVEDN + i].LOCK = false;
        MISSION.RUN.SWITCHES[SWITCHRESERVEDN + i].SWITCHVAL = true;
    }
    MISSION.CONTROLN = CONTROLMAXN;
    for (int32_t b = 0; b < CONTROLMAXN; b++) {
        CONTROLTYP& B = MISSION.CONTROLS[b];
        B.CONDN = CONDMAXN;
        B.ACTN = ACTMAXN;
        for (int32_t j = 0; j < CONDMAXN; j++) {
            CONDTYP& C = B.CONDS[j];
            C.CONDOP = 1;
            C.CONDVAL = 0;
            switch ((b + j) % 6) {
                case 0: C.CONDTYPUS = CONDCOUNTER, C.CONDINDEX = COUNTERRESERVEDN + j; break;
                case 1: C.CONDTYPUS = CONDCOUNTER, C.CONDINDEX = COUNTERHEALTH; break;
                case 2: C.CONDTYPUS = CONDCLOCK, C.CONDINDEX = CLOCKRESERVEDN + j; break;
                case 3: C.CONDTYPUS = CONDSWITCH, C.CONDINDEX = SWITCHRESERVEDN + j; break;
                case 4: C.CONDTYPUS = CONDCOUNTER, C.CONDINDEX = 0, C.CONDBYPASS = 1; break;
                default: C.CONDTYPUS = CONDSWITCH, C.CONDINDEX = 0, C.CONDBYPASS = 1; break;
            }
        }
        for (int32_t j = 0; j < ACTMAXN; j++) {
            ACTTYP& A = B.ACTS[j];
            A.ACTTYPUS = ACTADDCOUNTER;
            A.ACTVAL = 1;
            A.ACTINDEX = COUNTERRESERVEDN + j % 10;
        }
    }
    CONTROLACTIONS.KIND.fill(counted);
}

// Every slot of the pool a ship inside trigger 0 and marked as having entered and left it; one
// block of no conditions re-arming that trigger through the game's own action.  The number of
// ships.
int32_t fill_rearm_mission() {
    init_world_pools();
    make_placeholder_object();
    clear_mission(MISSION);
    int32_t ships = 0;
    while (IOBJN < MAXIOBJS) {
        const int32_t o = GET_IOBJ({.TYPUS = SHIP});
        if (o < 0) break;
        SHIPPARTTYP& S = as_ship(o);
        S.TRIGGERCUR = S.TRIGGERENTERED = S.TRIGGERLEFT = ~uint64_t{0};
        ships++;
    }
    MISSION.TRIGGERN = 1;
    MISSION.CONTROLN = 1;
    CONTROLTYP& B = MISSION.CONTROLS[0];
    B.ACTN = 1;
    B.ACTS[0].ACTTYPUS = ACTUNLOCKTRIGGER;
    B.ACTS[0].ACTINDEX = 0;
    reset_control_actions();
    return ships;
}

// The object pool full of ships; the one under start number 0 changes sides.  The ships carry
// no model: only the side change's walk over them is measured.
int32_t fill_ship_pool() {
    init_world_pools();
    make_placeholder_object();
    clear_mission(MISSION);
    std::fill(std::begin(MISSION.RUN.STARTNRLIST), std::end(MISSION.RUN.STARTNRLIST), NONE);
    int32_t ships = 0;
    while (IOBJFREE != MAXIOBJS && GET_IOBJ({.TYPUS = SHIP, .FORF = 2}) != NONE) ships++;
    MISSION.RUN.STARTNRLIST[0] = IOBJHEAD;
    MISSION.CONTROLN = 1;
    CONTROLTYP& B = MISSION.CONTROLS[0];
    B = CONTROLTYP{};
    B.ACTN = 1;
    B.ACTS[0].ACTINDEX = 0;
    B.ACTS[0].ACTVAL = 1;
    reset_control_actions();
    return ships;
}

// Whether every ship has forgotten trigger 0 and kept the others.
bool rearmed() {
    for (int32_t o = IOBJHEAD; o != IOBJLIMIT; o = IOBJS[o].PRED) {
        if (IOBJS[o].TYP != SHIP) continue;
        const SHIPPARTTYP& S = as_ship(o);
        for (const uint64_t bits : {S.TRIGGERCUR, S.TRIGGERENTERED, S.TRIGGERLEFT})
            if (bits != ~uint64_t{1}) return false;
    }
    return true;
}

double median_frame(int32_t FRAMES) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(FRAMES));
    for (int32_t f = 0; f < FRAMES; f++) {
        WATCH[1].COUNT += 20;
        auto t0 = std::chrono::steady_clock::now();
        CONTROL_MISSION();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return benchkit::median(ms);
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t FRAMES = benchkit::frames_argument(
        argc, argv,
        "usage: korvath_controlblocks_bench [FRAMES]\n"
        "Runs the mission script of 100 control blocks (10 conditions that all hold, 20 actions\n"
        "whose routines do nothing) for FRAMES frames (default 1000) and prints the median time\n"
        "of CONTROL_MISSION per frame and per condition; then one block re-arming a trigger every\n"
        "frame with the ship pool full, and one block changing a ship's side every frame with the\n"
        "object pool full of ships, and prints their median times per frame.\n");
    if (FRAMES <= 0) return FRAMES == 0 ? 0 : 1;
    fill_mission();

    const double frame = median_frame(FRAMES);
    const int32_t conditions = CONTROLMAXN * CONDMAXN;
    std::printf("controlblocks bench: %d blocks of %d conditions and %d actions, %d frames (actions carried out: %d)\n",
                CONTROLMAXN, CONDMAXN, ACTMAXN, FRAMES, carried_out);
    std::printf("CONTROL_MISSION: median %.4f ms per frame, %.1f ns per condition\n", frame, frame * 1e6 / conditions);
    // Every block fires in every frame; fewer actions mean a condition failed and the figure
    // measured less than it says.
    const bool all_fired = carried_out == FRAMES * CONTROLMAXN * ACTMAXN;

    const int32_t ships = fill_rearm_mission();
    const double rearm = median_frame(FRAMES);
    std::printf("re-arming a trigger with %d ships: median %.4f ms per frame\n", ships, rearm);
    const bool sound = rearmed() && ships == MAXIOBJS - 1;

    const int32_t pool = fill_ship_pool();
    const int32_t changer = MISSION.RUN.STARTNRLIST[0];
    int32_t changes = 0;
    std::vector<double> ms;
    for (int32_t f = 0; f < FRAMES; f++) {
        // Into group 1 and out of it again, frame by frame.
        MISSION.CONTROLS[0].ACTS[0].ACTTYPUS = f % 2 == 0 ? ACTPUTOBJECTINTOGROUP : ACTTAKEOBJECTFROMGROUP;
        const uint8_t before = IOBJS[changer].FRIENDORFOE;
        auto t0 = std::chrono::steady_clock::now();
        CONTROL_MISSION();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (IOBJS[changer].FRIENDORFOE != before) changes++;
    }
    std::printf("side change with %d ships in the pool: median %.4f ms per frame (%d changes)\n", pool,
                benchkit::median(ms), changes);
    init_world_pools();
    return all_fired && sound && changes == FRAMES ? 0 : 1;
}
