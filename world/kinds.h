// The world's shared pieces: record helpers, the object kinds, state and class bits, draw levels
// and the constants the routines share, and the encoded links of the draw and chain lists.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/drawx.h"  // COLORTYP, C_WHITE
#include "framework/kornum.h"
#include "model/kormain.h"     // WARPFIELDN
#include "model/kormission.h"  // VALPRIORTYP
#include "model/kortypes.h"
#include "model/play.h"

// ---- small shared pieces ----

// An array of N copies of V, for member initialisers of reference arrays.
template <class T, size_t N>
constexpr std::array<T, N> filled(T V) {
    std::array<T, N> A{};
    A.fill(V);
    return A;
}

// A short string (up to 255 characters) kept inside a record.  Longer texts are cut.
struct SHORTSTRTYP {
    static constexpr size_t MAXLEN = 255;
    char C[MAXLEN + 1] = {};
    SHORTSTRTYP& operator=(const std::string& S) {
        size_t N = S.size() < MAXLEN ? S.size() : MAXLEN;
        std::memcpy(C, S.data(), N);
        std::memset(C + N, 0, sizeof(C) - N);
        return *this;
    }
    std::string str() const { return std::string(C, strnlen(C, MAXLEN)); }
    bool empty() const { return C[0] == 0; }
};

// Entry I of a model table; nullptr for none or an index past the models.
template <class T>
T* model_at(std::vector<T>& A, int64_t I) {
    return in_table(I, static_cast<int64_t>(A.size())) ? &A[static_cast<size_t>(I)] : nullptr;
}
template <class T>
const T* model_at(const std::vector<T>& A, int64_t I) {
    return in_table(I, static_cast<int64_t>(A.size())) ? &A[static_cast<size_t>(I)] : nullptr;
}

// A model's colour, stored as red, green, blue and alpha.
inline COLORTYP model_color(const float (&C)[4]) { return COLORTYP{C[0], C[1], C[2], C[3]}; }

// Damage factors, one per damage kind (TDAMAGE).
using DAMFACTYP = std::array<double, DAMAGEN>;
// The damage factors of projectile model M.
inline DAMFACTYP damfac_of(const MISSLEMODELTYP& M) {
    DAMFACTYP F{};
    for (int32_t i = 0; i < DAMAGEN; i++) F[i] = M.DAMFAC[i];
    return F;
}

// A behaviour hook of ships and guns.
using AIPROCTYP = void (*)(int32_t OBJ);

// ---- object kinds and state ----

enum TIOBJKIND : int32_t {
    SHIP = 0,    // also stations, turrets, mines, freighters (told apart by TARGTYP)
    STRUCT = 1,  // a rigid group of joined stations and passives
    GUN = 2,
    MISSLE = 3,  // projectile, rocket, missile or beam
    EFFECT = 4,
    TEXPLOSION = 5,
    ASTEROID = 6,       // passive object
    PLACEHOLDER = 255,  // the invisible object in slot 0
};

// Behaviour, animation, fading and emitters advance in ticks of TICKMS of game time; an
// object's COUNTER is the game time of its next tick.
constexpr int32_t TICKMS = 50;

// STATE bits.
constexpr uint8_t KILL = 1;       // removed at the next purge
constexpr uint8_t INVISIBEL = 2;  // not drawn; set at creation: in no draw list

// Effect kinds (EFFECTTYP of the effect part).
enum TEFFECTKIND : int32_t { EFFECTINDEF = 0, EFFECTFLAME = 1, EFFECTRAY = 2, EFFECTPIPE = 3, EFFECTCHAIN = 4 };

// Target types named by the world (TARGTYP; 255 = none).
enum TTARGTYP : int32_t {
    TARGSFIGHTER = 0,
    TARGSTATION = 8,
    TARGASTEROID = 9,
    TARGSMALLMINERAL = 17,
    TARGMEDIUMMINERAL = 18,
    TARGLARGEMINERAL = 19,
};
constexpr uint8_t TARGNONE = 255;

// Stations, asteroids and minerals: ships without a drive of their own.  They get no drive and
// no turn-rate ramp, their drift is not damped, and they never land on a carrier.
inline bool is_driveless(uint8_t TARGTYP) {
    switch (TARGTYP) {
        case TARGSTATION:
        case TARGASTEROID:
        case TARGSMALLMINERAL:
        case TARGMEDIUMMINERAL:
        case TARGLARGEMINERAL: return true;
        default: return false;
    }
}

// Projectile class bits (CLAS).
constexpr uint8_t MSECWEP = 1;  // launched from a rocket mount / one-shot weapon
constexpr uint8_t MSTICKY = 2;
constexpr uint8_t MPENE = 4;   // penetrating
constexpr uint8_t MSHOCK = 8;  // shock wave of an explosion

// Behaviour bits beyond those the ship files name (kortypes.h), and what the controller did
// (CONTROLMODE).  STUCK is 4069, not 4096.
constexpr int32_t FORMATION = 1024, ROLLING = 2048, STUCK = 4069;

// Gun aiming states (AI_GUN_STATE).
enum TAIGUNSTATE : int32_t {
    AINONE = 0,
    AITARGET = 1,
    AIINRANGE = 2,
    AIINFRONT = 3,
    AINOBLOCK = 4,
    AIINLOF = 5,
    AISPEC0 = 100,
    AISPEC1 = 101,
    AISPEC2 = 102,
    AIOFF = 200,
};

// Autopilot bits (AUTOPILOT, kormain.h).
constexpr uint32_t APROLLING = 1, APCONTROL = 2, APCINEMA = 4, APA = 8;

// Draw levels the factories use; definitions may carry any level 0..149.
constexpr int32_t LEVSUBLIGHT = 10, LEVCLOUD = 20, LEVROCKET = 30, LEVOBJECT = 40, LEVMISSLE = 50, LEVGUN = 60,
                  LEVEFFECT = 70;

// Attack priority of a new object: 142 for every target type except 7, 9, 17, 18 and 19.
constexpr VALPRIORTYP PRIORMUSTER = [] {
    VALPRIORTYP P{};
    for (int32_t i = 0; i < TARGTYPN; i++) P[i] = (i == 7 || i == 9 || i == 17 || i == 18 || i == 19) ? 0u : 142u;
    return P;
}();
// No target type attacked at all.
constexpr VALPRIORTYP PRIOR0MUSTER{};

// Steering, avoidance and equipment constants.
constexpr int32_t RAMPANGFREE = 10;       // degrees in which a free turn slows down
constexpr int32_t RAMPANGATT = 90;        // the same for attached objects
constexpr int32_t WARPDIST = 2000;        // nothing is void this close to the warp-field centre
constexpr int32_t SHADOWLISTMAXN = 250;   // candidates of the outline method (avoidance, sight, lights)
constexpr int32_t KNOTSTACKMAXN = 10000;  // knot references of each shape-test stack
constexpr int32_t MULUSDRILLSLOT = 4;     // the gun slot one gun behaviour re-arms
constexpr double SHAKEDOWN = 0.5;         // shake terms halve (and flip) every 25 ms
constexpr int32_t PLAYERTURRETSLOT = 7;
constexpr std::array<int32_t, PLAYERWEAPONN> PLAYERWEAPONSLOTS = {1, 4, 5};

// ---- encoded links ----

// A draw-level entry from here on is a particle: index + LEVELLISTPOBJBASE.
constexpr int32_t LEVELLISTPOBJBASE = 100000;
inline bool is_particle_entry(int32_t E) { return E >= LEVELLISTPOBJBASE; }
inline int32_t particle_entry(int32_t P) { return P + LEVELLISTPOBJBASE; }
inline int32_t entry_particle(int32_t E) { return E - LEVELLISTPOBJBASE; }

// The chain-spring list of object A ends with the value A + CHAINLISTENDBASE; a chain code in
// the same form names a chain by its first link object.
constexpr int32_t CHAINLISTENDBASE = 100000;
inline int32_t chain_list_end(int32_t A) { return A + CHAINLISTENDBASE; }
