// The world on a full object pool: the motion pass alone (with the grid refiling it does); then
// the whole frame (world_frame) on busy fights of our demo ships, rocks, shots, explosions and
// particles, growing to 100, 1000 and 10000 objects.  Prints for each fight the mean frame, the
// medians of the even frames (trigger check) and the odd ones (target scan), each step's time
// per frame and per object, the peak use of the pools and any pool that filled; then the
// 10000/1000 ratio and the growth of the cost per object from the smallest fight.
//
//   korvath_world_bench [FRAMES]      FRAMES frames of 20 ms game time, 1000 by default
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "benchkit.h"
#include "framework/myerror.h"
#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/textfile.h"
#include "framework/timer.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "model/tuning.h"
#include "world/world.h"

namespace {

// The roles of one block of ten objects; carriers, guides and drivers are the block's ship.
enum ROLE : int32_t {
    R_SHIP,
    R_GUN,
    R_TURRETGUN,
    R_PIPE,
    R_ROCKET,
    R_BEAM,
    R_ASTEROID,
    R_ESCORT,
    R_EXPLOSION,
    R_STRUCT,
    ROLEN
};

constexpr int32_t FRAMEMS = 20;
constexpr double SPREAD = 15000;
// World sizes of the fights: the objects a fight may grow to.  It starts with a share of them,
// and its shots, debris and explosions fill the rest; the largest one grows toward the full
// object pool, which a real fight must never reach (a full pool is fatal).  A fight of our ships
// grows to about 2.5 times its start in 20 s; the largest starts a little fuller, so that its
// peak comes near the pool (9315 of 10000) and stays short of the stop at POOLHEADROOM (a start
// of 0.405 already reaches it within 200 frames).
struct FIGHTSIZE {
    int32_t SIZE;
    double START;  // the share of SIZE the fight starts with
};
constexpr FIGHTSIZE FIGHTSIZES[] = {{100, 0.35}, {1000, 0.35}, {MAXIOBJS, 0.40}};
constexpr int32_t SKIRMISHSPACING = 8000;  // between the centres of the separate skirmishes
constexpr int32_t ROUNDS = 3;              // plays of each fight, for the median time of each frame
constexpr int32_t POOLHEADROOM = 500;  // a fight this close to the full pool stops: one more frame could end the game

// N objects (MAXIOBJS: a full pool): the placeholder in slot 0, then blocks of ten objects of
// mixed kinds, live list and free list as the store leaves them.  Positions and rates come from
// a fixed seed, so every run measures the same world.  DRIVEN: the structure objects move with
// their block's ship; a memberless structure of a real mission has no drive, and its purge would
// not know the ship as the drive when the ship dies.
void fill_world(int32_t N, bool DRIVEN) {
    init_world_pools();
    TUNING.TURNACCEL = 0.002;
    BEAMARRAY.assign(1, BEAMMODELTYP{});
    BEAMARRAY[0].EXTENDTYP = 1;
    WEAPONARRAY.assign(1, WEAPONMODELTYP{});
    WEAPONARRAY[0].GUNREP = 400;
    WEAPONARRAY[0].KICK = -4;
    // One plain model of every other kind, so the per-object pass finds what each object was made of.
    SHIPARRAY.assign(1, SHIPMODELTYP{});
    MISSLEARRAY.assign(1, MISSLEMODELTYP{});
    ROCKETARRAY.assign(1, MISSLEMODELTYP{});
    EXPLOSIONARRAY.assign(1, EXPLOSIONMODELTYP{});
    EXPLOSIONARRAY[0].SHOCKMISSLETYP = NONE;  // a shock is a fan of shots: every explosion at once would fill the pool
    EFFECTARRAY.assign(1, EFFECTMODELTYP{});
    PASSIVEARRAY.assign(1, PASSIVEMODELTYP{});

    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> pos(-SPREAD, SPREAD), unit(-1, 1);
    for (int32_t i = 0; i < MAXIOBJS; i++) {
        IOBJS[i] = IOBJTYP{};
        if (i >= N) {  // free
            IOBJS[i].NEXT = i + 1;
            continue;
        }
        IOBJTYP& O = IOBJS[i];
        O.PRED = i == 0 ? IOBJLIMIT : i - 1;
        O.NEXT = i + 1;
        O.STATE = INVISIBEL;
        O.ATTACHCODE = -i;
        if (i == 0) continue;  // the placeholder
        int32_t role = (i - 1) % ROLEN;
        int32_t ship = i - role;
        O.X = pos(rng);
        O.Y = pos(rng);
        O.ANGLE = 180 + 180 * unit(rng);
        O.TARGTYP = TARGSFIGHTER;
        switch (role) {
            case R_SHIP:
                O.TYP = SHIP;
                make_kind_part(O);
                O.SPEED = 4;
                O.ship.SIDESPEED = unit(rng);
                O.VANGLE = O.VANGLESET = unit(rng);  // circling: the drive turns, the velocity stays bounded
                O.VANGLEMAX = 2;
                O.ship.GUIDINGOBJ = NONE;
                break;
            case R_GUN:
            case R_TURRETGUN:
                O.TYP = GUN;
                make_kind_part(O);
                O.PARENT = O.ATTACHOBJ = ship;
                O.ATTACHX = role == R_GUN ? -10 : 8;
                O.ATTACHANG = 0;
                O.gun.GTYP = 0;
                O.gun.GUNPHASE = 200;
                // The ship's gun list, newest first: the turret gun, then the fixed one.
                O.gun.PREDGUN = role == R_GUN ? NOLINK : i - 1;
                if (role == R_TURRETGUN) IOBJS[ship].ship.HEADGUN = i;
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
                make_kind_part(O);
                O.PARENT = O.ATTACHOBJ = ship + R_GUN - R_SHIP;
                O.eff.EFFECTTYP = EFFECTPIPE;
                O.eff.pipe.KICKING = true;
                O.eff.pipe.PIPEATTACHX = -6;
                break;
            case R_ROCKET:
                O.TYP = MISSLE;
                make_kind_part(O);
                O.SPEED = 2;
                O.ACCEL = 1;
                O.VANGLE = O.VANGLESET = unit(rng);
                O.RX = 10 * unit(rng);
                O.RY = 10 * unit(rng);
                break;
            case R_BEAM:
                O.TYP = MISSLE;
                make_kind_part(O);
                O.PARENT = O.ATTACHOBJ = ship + R_TURRETGUN - R_SHIP;
                O.mis.MISBEAMTYP = 0;
                O.mis.DIFFY = 600;
                O.SPEED = 40;
                break;
            case R_ASTEROID:
                O.TYP = ASTEROID;
                make_kind_part(O);
                O.TARGTYP = TARGASTEROID;
                O.RX = 3 * unit(rng);
                O.RY = 3 * unit(rng);
                O.VANGLE = O.VANGLESET = 0.3 * unit(rng);
                break;
            case R_ESCORT:
                O.TYP = SHIP;
                make_kind_part(O);
                O.ship.GUIDINGOBJ = ship;
                break;
            case R_EXPLOSION:
                O.TYP = TEXPLOSION;
                make_kind_part(O);
                O.expl.EXPLOSIONSHOCK = NONE;
                O.RX = unit(rng);
                O.RY = unit(rng);
                break;
            default:
                O.TYP = STRUCT;
                make_kind_part(O);
                O.strc.DRIVEOBJ = DRIVEN ? ship : NONE;
                break;
        }
    }
    IOBJHEAD = N - 1;
    IOBJFREE = N;
    IOBJN = IOBJMAXN = N;
    object_pool.mirror_links();
    for (int32_t i = 1; i < N; i++) {
        uint8_t T = IOBJS[i].TYP;
        if (T == SHIP || T == MISSLE || T == ASTEROID) MAKE_SOLID(i, NONE);
    }
}

// The time of each step of the frames of one fight, through the frame's step marks, in the
// order the steps first ran.
struct STEPCLOCKTYP {
    std::vector<std::pair<std::string, double>> MS;
    const char* CUR = nullptr;
    std::chrono::steady_clock::time_point T;
};
STEPCLOCKTYP STEPCLOCK;

void step_mark(const char* PASS) {
    const auto now = std::chrono::steady_clock::now();
    if (STEPCLOCK.CUR != nullptr) {
        auto it = std::find_if(STEPCLOCK.MS.begin(), STEPCLOCK.MS.end(),
                               [](const auto& E) { return E.first == STEPCLOCK.CUR; });
        if (it == STEPCLOCK.MS.end()) it = STEPCLOCK.MS.insert(it, {STEPCLOCK.CUR, 0.0});
        it->second += std::chrono::duration<double, std::milli>(now - STEPCLOCK.T).count();
    }
    STEPCLOCK.CUR = PASS;
    STEPCLOCK.T = now;
}

double mean(const std::vector<double>& V) {
    return V.empty() ? 0.0 : std::accumulate(V.begin(), V.end(), 0.0) / static_cast<double>(V.size());
}

// The median of the frames whose number has parity PARITY.
double median_of(const std::vector<double>& V, size_t PARITY) {
    std::vector<double> W;
    for (size_t f = PARITY; f < V.size(); f += 2) W.push_back(V[f]);
    return benchkit::median(W);
}

// The benchmark plays no sound: every voice request is refused.
WORLDSOUNDTYP silent_sound() {
    WORLDSOUNDTYP S{};
    S.fx_get = [](uint32_t, uint32_t, float, float, float, float, float, float, float, float, bool) { return NONE; };
    S.get_2d = [](uint32_t, float) { return NONE; };
    S.fx_play = [](int32_t) {};
    S.fx_move = [](int32_t, float, float, float, float, float, float, float) {};
    S.fx_stop = [](int32_t) {};
    S.pitch = [] {};
    S.fx_drop = [](int32_t) {};
    return S;
}

// Our demo definitions, loaded as the game loads them; false with the reason printed.
bool load_demo_tree() {
    std::error_code ec;
    std::filesystem::current_path(KR_TREE_DIR, ec);
    if (ec) {
        std::printf("world bench: no demo tree at %s (build the target datatree)\n", KR_TREE_DIR);
        return false;
    }
    set_installation(true);
    TEXT_INIT(FILES, FILEN);
    if (!run_load_steps(LOADFORGAME, "", nullptr) || ISERROR()) {
        std::printf("world bench: the demo tree does not load: %s\n", error_message().c_str());
        return false;
    }
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    return true;
}

int32_t fight_ship(const char* NAME, int32_t X, int32_t Y, int32_t ANG, uint8_t SIDE) {
    VALROCKETTYP rockets;
    rockets.fill(NONE);
    return GET_SHIP({.SHIPTYP = SEARCH_STRINGLIST(SHIPNAMELIST, NAME),
                     .X = X,
                     .Y = Y,
                     .ANG = ANG,
                     .FOF = SIDE,
                     .ATTDIST = 3000,
                     .NEWROCKETS = rockets,
                     .SHIPNAME = NAME});
}

// A busy fight of SIZE objects at most: skirmishes side by side, each two raiders and a
// marauder of one side against a raider and a laser turret of the other among drifting rocks,
// added until the world holds START x SIZE objects.  Fixed seeds: every run measures the same
// fight.
void fill_fight(int32_t SIZE, double START) {
    std::fill(std::begin(IOBJS), std::end(IOBJS), IOBJTYP{});
    std::fill(std::begin(POBJS), std::end(POBJS), POBJTYP{});
    init_world_pools();
    reset_equipment();
    PLAY.WARPFIELDINIT = false;
    PLAY.WARPFIELDCOUNTER = 0;
    // The fight's own clocks: FRAMEMS of game time per frame, the game clock from 0.
    WATCH[1].CLOCK = FRAMEMS;
    set_frame_clocks();
    make_placeholder_object();
    PLAY = PLAYTYP{};
    // The skirmishes lie far apart, beyond any warp field, which would swallow them at its
    // first tick: the field stands still here.
    PLAY.WARPFIELDBLOCKED = true;
    VIEW.REFOBJ = NONE;
    reset_myrandom();
    random_seed(20240611);
    WATCH[1].COUNT = 0;
    WATCH[1].FCOUNT = 0;
    const int32_t rock = SEARCH_STRINGLIST(PASSIVENAMELIST, "ps_rock_asteroid");
    const int32_t material = rock >= 0 ? PASSIVEARRAY[static_cast<size_t>(rock)].TYP : NONE;
    const int32_t start = static_cast<int32_t>(START * SIZE);
    for (int32_t k = 0; IOBJN < start; k++) {
        const int32_t cx = (k % 10) * SKIRMISHSPACING, cy = (k / 10) * SKIRMISHSPACING;
        fight_ship("sh_vesk_raider", cx - 400, cy - 100, 0, 1);
        if (IOBJN >= start) break;
        fight_ship("sh_vesk_raider", cx - 450, cy + 150, 0, 1);
        fight_ship("sh_vesk_marauder", cx - 700, cy, 0, 1);
        fight_ship("sh_vesk_raider", cx + 400, cy + 100, 180, 2);
        fight_ship("sh_outlaw_turret", cx + 250, cy - 250, 180, 2);
        for (int32_t r = 0; r < 6 && material != NONE; r++)
            GET_ASTEROID({.TYPUS = GET_ASTEROIDDEF(material),
                          .X = cx + random_int(1600) - 800,
                          .Y = cy + random_int(1600) - 800,
                          .ANG = random_int(360),
                          .SPEED = 2});
    }
}

}  // namespace

int main(int argc, char** argv) {
    char usage[1024];
    std::snprintf(usage, sizeof usage,
                  "usage: korvath_world_bench [FRAMES]\n"
                  "Fills the world object pool (%d objects of mixed kinds), runs the motion pass with its\n"
                  "grid refiling for FRAMES frames of %d ms game time (default 1000), then runs the\n"
                  "whole world step as long on busy fights of our demo ships growing to 100, 1000 and\n"
                  "10000 objects, the fights played %d times in turn (a frame's time is its median\n"
                  "over the plays); prints for each fight the mean and medians (even and odd frames) per\n"
                  "frame and per object, each step's time, the peak use of the pools and any pool that\n"
                  "filled and the world checksum at its end, then the 10000/1000 ratio and the growth of\n"
                  "the cost per object.\n",
                  MAXIOBJS, FRAMEMS, ROUNDS);
    const int32_t FRAMES = benchkit::frames_argument(argc, argv, usage);
    if (FRAMES <= 0) return FRAMES == 0 ? 0 : 1;
    world_sound = silent_sound();
    fill_world(MAXIOBJS, true);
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
    double frame = benchkit::median(ms);
    std::printf("world bench: %d objects, %d frames of %d ms game time, %d grid cells at the end\n", IOBJN, FRAMES,
                FRAMEMS, QOBJN);
    std::printf("motion and grid pass: median %.3f ms per frame, %.1f ns per object\n", frame, frame * 1e6 / IOBJN);
    if (!faults.empty()) {
        std::printf("the world is not sound after the motion run:\n%s", faults.c_str());
        return 1;
    }

    // The whole step on busy fights of growing size, the game clock running.
    if (!load_demo_tree()) return 1;
    WORLDHOOKS.PASS_MARK = step_mark;
    struct FIGHTFIGURES {
        int32_t N;
        double mean, live;
    };
    // One play of one fight: each frame's time and what the play ended with.
    struct PLAYTYP {
        std::vector<double> MS;
        int32_t STARTN = 0, FRAMES = 0, PARTICLESFULL = 0, ENDN = 0;
        int64_t LIVESUM = 0, PARTICLESUM = 0;
        bool STOPPED = false;
        uint64_t CHECKSUM = 0;
        int32_t PEAKOBJECTS = 0, PEAKPARTICLES = 0, PEAKSPRINGS = 0, PEAKCELLS = 0;
        std::string FAULTS;
    };
    constexpr size_t FIGHTN = std::size(FIGHTSIZES);
    // The fights are played ROUNDS times one after the other, each from its start; a frame's
    // time is its median over the rounds, so neither an interruption nor a slow spell of the
    // machine moves one fight's figures against another's.  Every round of a fight must end in
    // the same world.  The mission's run-time fields (the kill and loss counters) carry over
    // from fight to fight, as they always did here: each play starts from what its fight found
    // in the first round.
    std::vector<MISSIONTYP> missions(FIGHTN);  // too big for the stack, one a fight
    std::vector<std::vector<PLAYTYP>> plays(FIGHTN, std::vector<PLAYTYP>(ROUNDS));
    std::vector<STEPCLOCKTYP> clocks(FIGHTN);
    for (int32_t r = 0; r < ROUNDS; r++)
        for (size_t k = 0; k < FIGHTN; k++) {
            const auto& [N, START] = FIGHTSIZES[k];
            PLAYTYP& R = plays[k][static_cast<size_t>(r)];
            if (r == 0)
                missions[k] = MISSION;
            else
                MISSION = missions[k];
            fill_fight(N, START);
            STEPCLOCK = clocks[k];
            R.STARTN = IOBJN;
            R.MS.reserve(FRAMES);
            for (; R.FRAMES < FRAMES; R.FRAMES++) {
                if (IOBJN > MAXIOBJS - POOLHEADROOM) {
                    R.STOPPED = true;
                    break;
                }
                WATCH[1].COUNT += FRAMEMS;
                WATCH[1].FCOUNT = WATCH[1].COUNT;
                auto t0 = std::chrono::steady_clock::now();
                world_frame();
                auto t1 = std::chrono::steady_clock::now();
                R.MS.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                R.LIVESUM += IOBJN;
                R.PARTICLESUM += POBJN;
                // A full particle pool makes no more particles, without a word to the game.
                if (POBJN >= MAXPOBJS) R.PARTICLESFULL++;
            }
            step_mark(nullptr);  // the last pass's clock stops with the play
            clocks[k] = STEPCLOCK;
            R.CHECKSUM = world_checksum();
            R.ENDN = IOBJN;
            R.PEAKOBJECTS = IOBJMAXN;
            R.PEAKPARTICLES = POBJMAXN;
            R.PEAKSPRINGS = SPRINGMAXN;
            R.PEAKCELLS = QOBJMAXN;
            R.FAULTS = VALIDATE_WORLD();
        }

    std::vector<FIGHTFIGURES> fights;
    for (size_t k = 0; k < FIGHTN; k++) {
        const int32_t N = FIGHTSIZES[k].SIZE;
        const PLAYTYP& first = plays[k].front();
        for (const PLAYTYP& R : plays[k])
            if (R.CHECKSUM != first.CHECKSUM || R.FRAMES != first.FRAMES || R.LIVESUM != first.LIVESUM ||
                R.PARTICLESUM != first.PARTICLESUM || R.PEAKOBJECTS != first.PEAKOBJECTS) {
                std::printf("the rounds of the fight of up to %d objects ended in different worlds\n", N);
                return 1;
            }
        const int32_t frames = first.FRAMES, particlesfull = first.PARTICLESFULL;
        ms.clear();
        for (int32_t f = 0; f < frames; f++) {
            std::vector<double> times;
            for (const PLAYTYP& R : plays[k]) times.push_back(R.MS[static_cast<size_t>(f)]);
            ms.push_back(benchkit::median(times));
        }
        const double live = frames > 0 ? static_cast<double>(first.LIVESUM) / frames : 0.0;
        const double perobj = live > 0 ? 1e6 / live : 0.0;  // ns per object of one ms a frame
        const double m = mean(ms);
        fights.push_back({N, m, live});
        std::printf(
            "fight of up to %5d objects: %5d at the start, %7.1f on average, %5.0f particles on average; "
            "peak use %d of %d objects, %d of %d particles, %d springs, %d cells\n",
            N, first.STARTN, live, frames > 0 ? static_cast<double>(first.PARTICLESUM) / frames : 0.0,
            first.PEAKOBJECTS, MAXIOBJS, first.PEAKPARTICLES, MAXPOBJS, first.PEAKSPRINGS, first.PEAKCELLS);
        std::printf(
            "  %d frames: mean %.3f ms per frame (%.1f ns per object), median %.3f ms; even frames (trigger "
            "check) median %.3f ms, odd frames (target scan) median %.3f ms\n",
            frames, m, m * perobj, benchkit::median(ms), median_of(ms, 0), median_of(ms, 1));
        // The world the fight ended in: a speed-up must leave it the same.
        std::printf("  world checksum at the end: %s (the same in each of %d rounds)\n",
                    world_checksum_text(first.CHECKSUM).c_str(), ROUNDS);
        if (first.STOPPED)
            std::printf("  the object pool nearly filled: stopped after %d frames at %d objects\n", frames, first.ENDN);
        if (particlesfull > 0)
            std::printf("  the particle pool was full at the end of %d of %d frames (new particles were dropped)\n",
                        particlesfull, frames);
        if (first.PEAKPARTICLES >= MAXPOBJS && particlesfull == 0)
            std::printf("  the particle pool filled during a frame (new particles were dropped)\n");
        // The fight measures the game's own world, whose particle pool is fixed at MAXPOBJS: a
        // larger cap would time a world no mission plays.  A full particle pool is the game's
        // ordinary limit, not a fault: GET_PARTICLE makes no more particles until some expire,
        // the objects and their rules go on unchanged.
        if (first.PEAKPARTICLES >= MAXPOBJS)
            std::printf(
                "  (the cap is the game's own: a mission's particle pool holds %d too and drops new particles "
                "when full, objects unchanged)\n",
                MAXPOBJS);
        // A pass's time is its mean over the rounds.
        for (const auto& [name, total] : clocks[k].MS) {
            const double per = frames > 0 ? total / (static_cast<double>(frames) * ROUNDS) : 0.0;
            std::printf("    %-22s %8.4f ms per frame %8.1f ns per object\n", name.c_str(), per, per * perobj);
        }
        for (const PLAYTYP& R : plays[k])
            if (!R.FAULTS.empty()) {
                std::printf("the world is not sound after the fight:\n%s", R.FAULTS.c_str());
                return 1;
            }
    }
    WORLDHOOKS.PASS_MARK = nullptr;
    const auto per_object = [](const FIGHTFIGURES& F) { return F.live > 0 ? F.mean * 1e6 / F.live : 0.0; };
    const FIGHTFIGURES &small = fights.front(), &mid = fights[fights.size() - 2], &big = fights.back();
    std::printf(
        "mean frame of the %d fight / the %d fight: x%.1f; cost per object from the %d to the %d fight: x%.2f\n", big.N,
        mid.N, mid.mean > 0 ? big.mean / mid.mean : 0.0, small.N, big.N,
        per_object(small) > 0 ? per_object(big) / per_object(small) : 0.0);
    return 0;
}
