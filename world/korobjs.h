// The world: every thing in the play area is a record in one of the fixed pools below, and
// every reference between things is an index into a pool.  A pool keeps a live list from its
// head along PRED (newest first), a free list through NEXT, a live count and a high-water mark;
// NOLINK (2147483647) ends every list.
//
// A world object (IOBJTYP) is a common part plus one part per kind.  The kind parts are plain
// members side by side, not overlapping storage: some routines write one kind's fields on
// objects of every kind (the turn routine leaves the remaining turn in the projectile part's
// DIFFANG whatever the object is), and a factory resets its kind's part (part = PARTTYP{}) so
// a reused slot never hands a stale field of its previous kind to a new object.  The member
// initialisers are the values a new object of the kind starts from when the factory does not
// say otherwise; reference fields start at their "none".
//
// Records are trivially copyable (strings are fixed character arrays), so a pool is reset and
// compared as plain memory.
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
#include "model/play.h"  // PLAY, the play record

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

// Autopilot bits (the play record's AUTOPILOT).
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

// Steering, avoidance and equipment constants.
constexpr int32_t RAMPANGFREE = 10;       // degrees in which a free turn slows down
constexpr int32_t RAMPANGATT = 90;        // the same for attached objects
constexpr int32_t WARPDIST = 2000;        // nothing is void this close to the warp-field centre
constexpr int32_t SHADOWLISTMAXN = 250;   // obstacle candidates of one avoidance call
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

// ---- world objects ----

constexpr int32_t MAXIOBJS = 10000;
constexpr int32_t IOBJLIMIT = NOLINK;

constexpr int32_t OHPTICKN = 5;  // hit points of the last five ticks
constexpr int32_t SECTORN = 8;   // 45-degree sectors around a ship
constexpr int32_t ALTTARGETN = 20;
constexpr int32_t STRUCTNEIGHBORMAXN = 20;
constexpr int32_t ITEMINDEXN = 10;       // items a passive carries
constexpr int32_t IMPACTLISTMAXN = 100;  // objects a penetrating projectile remembers
constexpr int32_t RAYPTSN = 33;          // subdivided points of one ray
using RAYPTSTYP = std::array<double, RAYPTSN>;

struct SHIPPARTTYP {            // TYP = SHIP
    int32_t SHIPTYPUS = NONE;   // ship model
    SHORTSTRTYP SHIPNAME;       // mission name
    int32_t ENEMYINDEX = NONE;  // enemy catalogue entry
    int32_t STARTNR = NONE;     // mission start entry that made it
    int32_t REGIONNR = NONE;
    int32_t SHIPSPACENR = 0;
    AIPROCTYP AI_SHIP = nullptr;
    int32_t GUIDINGOBJ = -2;  // -1 free, -2 and below undecided
    int32_t LASTGUIDINGOBJ = -2;
    int32_t GUIDINGDIST = 0;
    int32_t SUPPRESSLEVEL = 150;  // 150: not raised to a carrier's level
    bool MIRROR = false;
    bool PROTECT = false;  // cannot be destroyed
    double SHIPSIZE = 0;
    double SIDESPEED = 0;
    int32_t SPEEDSET = 0;
    int32_t SIDESPEEDSET = 0;
    int32_t MAXSPEED = 0, BACKMAXSPEED = 0, SIDEMAXSPEED = 0;
    std::array<double, OHPTICKN> OHPTICKS{};
    int32_t HEADJET = NOLINK;  // newest engine flame (list through PREDEFFECT)
    int32_t HEADGUN = NOLINK;  // newest gun (list through PREDGUN)
    int32_t MAXALLWEAPONDIST = 0;
    int32_t ATTACKALERT = 0;  // hostile ships targeting this one
    int32_t ROCKETPROOF = 0;
    int32_t DESTINATIONTYP = NONE;  // -1 none, 0 target, 1 course point
    double DESTINATIONX = 0, DESTINATIONY = 0;
    bool DESTINATIONSEC = false;
    double DESTINATIONXSEC = 0, DESTINATIONYSEC = 0;
    int32_t AVOIDOBJ = NONE;
    double AVOIDDIST = 0;
    int32_t STUCKOBJ = NONE;
    int32_t STUCKCOUNTER = 0;
    bool STUCKING = false;
    double STUCKX = 0, STUCKY = 0;
    std::array<int32_t, SECTORN> SECTORFRIENDDIST = filled<int32_t, SECTORN>(NOLINK);
    std::array<int32_t, SECTORN> SECTORFOEOBJ = filled<int32_t, SECTORN>(NONE);
    std::array<int32_t, SECTORN> SECTORFOEDIST = filled<int32_t, SECTORN>(NOLINK);
    int32_t NEARESTFOEDIST = NOLINK;
    std::array<int32_t, ALTTARGETN> ALTTARGETOBJ = filled<int32_t, ALTTARGETN>(NONE);
    int32_t TARGETOBJ = NONE;
    int32_t TARGETDIST = NOLINK;
    int32_t TARGETSECTORS = 0;
    bool TARGETINFRONT = false;
    bool TARGETCOLLIDED = false;
    bool TARGETFRIENDLYBLOCKED = false;
    int32_t ATTACKDIST = NONE;  // -1 unlimited
    bool PRIME = false;
    int32_t FLASHCOUNTER = NOLINK;  // game time of the last hit flash
    int32_t SHIPTUGVAL = NONE;
    int32_t SHIPTUGTYP = 0;
    int32_t CONTROLMODE = 0;
    int32_t BEHAVE = 0;
    int32_t HUNTDURATION = 0;
    int32_t WAKEUPCOUNTER = 0;
    bool FLANKING = false;
    int32_t COURSE = NONE, LASTCOURSE = NONE;  // -2: re-join pending
    int32_t NAVPT = 0, LASTNAVPT = 0;
    int32_t COURSEBEFORE = NONE;
    bool NAVPAUSE = false, LANDINGFLAG = false;
    uint64_t TRIGGERENTERED = 0, TRIGGERLEFT = 0, TRIGGERCUR = 0;  // one bit per trigger
    int32_t CONTROLVAL = 0, ELECTRICVAL = 0, MOVEVAL = 0;
    double MOVEFAC = 1.0;
    int32_t HEADDAMAGE = NOLINK;  // newest damage smoke (list through PREDEFFECT)
    int32_t DAMPN = 0;
    bool PASSIVE_MOVE = true;
    bool PASSIVE_TARGET = true;
};

struct STRUCTPARTTYP {               // TYP = STRUCT
    int32_t HEADSTRUCTOBJ = NOLINK;  // newest member (list through NEXTSTRUCTOBJ)
    bool LOCKED = false;
    int32_t STRUCTOBJN = 0;
    double STRUCTSIZE = 0;
    SHORTSTRTYP STRUCTNAME;
    int32_t DRIVEOBJ = NONE;
};

struct GUNPARTTYP {            // TYP = GUN
    int32_t GTYP = NONE;       // weapon model
    int32_t MISSLETYP = NONE;  // projectile model fired
    int32_t AI_GUN_CONTROLVAL = 0;
    int32_t AI_GUN_STATE = AINONE;
    bool AI_GUN_TARGETLOST = false, AI_GUN_NEWTARGET = false;
    bool AI_GUN_FIRED = false;
    bool AI_GUN_GUNREADY = true;
    AIPROCTYP AI_GUN = nullptr;
    double PROJECTX = 0, PROJECTY = 0;
    int32_t PREDGUN = NOLINK;  // next older gun of the same ship
    int32_t GUNTARGET = NONE;
    int32_t GUNDIST = 0;
    int32_t LASTGUNTARGET = NONE;
    uint8_t GUNSECTORS = 0;
    int32_t STDANG = 0;
    int32_t LEFTMAXANG = 0, RIGHTMAXANG = 0;
    int32_t SHELLDIR = 0;
    int32_t TURNTYP = 0;
    int32_t FLASH = NONE;  // muzzle flash effect model
    int32_t GUNSALVO = 0;
    double GUNPHASE = 0;
    int32_t GUNSLOT = 0;
    uint8_t SLOTSCHEDULE = 0, SLOTSCHEDINIT = 0;
    std::array<uint8_t, PIPEMAXN> SCHEDGUN{};
    std::array<int32_t, PIPEMAXN> PIPE = filled<int32_t, PIPEMAXN>(NONE);
    std::array<int32_t, PIPEMAXN> BULLET = filled<int32_t, PIPEMAXN>(NONE);
    std::array<int32_t, PIPEMAXN> BEAM = filled<int32_t, PIPEMAXN>(NONE);
    int32_t LIGHT = NONE;           // light particle
    int32_t SELFDESTRUCTTICKS = 0;  // ticks left of a self-destruction countdown, 0 none running
};

struct MISSLEPARTTYP {                           // TYP = MISSLE
    const MISSLEMODELTYP* PMISSLETYP = nullptr;  // into ROCKETARRAY or MISSLEARRAY
    int32_t PREDMIS = NOLINK;
    int32_t SHIPSLOTNR = NONE;
    int32_t TARGET = NONE;
    int32_t SOURCEPIPE = NONE;
    int32_t ONESHOTBEAMGUN = NONE;
    int32_t DROPANG = 0, DROPSPEED = 0;
    double MISMAXSPEED = 0;
    double LASTX = 0, LASTY = 0;
    int32_t IMPACTMINDIST = NOLINK;
    int32_t IMPACTOBJ = NONE;
    uint8_t IMPACTBORDER = 0;
    double IMPACTX = 0, IMPACTY = 0;
    double IMPACTDIFF = 0;
    double IMPACTBUFFX = 0, IMPACTBUFFY = 0;
    int32_t IMPACTLISTN = 0;
    std::array<int32_t, IMPACTLISTMAXN> IMPACTOBJLIST = filled<int32_t, IMPACTLISTMAXN>(NONE);
    std::array<double, IMPACTLISTMAXN> IMPACTXLIST{};
    std::array<double, IMPACTLISTMAXN> IMPACTYLIST{};
    double IMPACTBLOCKLEN = 0;
    double ERG = 0;
    double RATE = 0;
    int32_t ECOUNT = 0;
    uint8_t CLAS = 0;
    int32_t HARPOONSPRING = NONE;
    int32_t MISBEAMTYP = NONE;  // beam model of a beam projectile
    bool ATTACHED = false;
    double DIFFANG = 0;           // remaining turn; written for every kind by the turn routine
    double DIFFX = 0, DIFFY = 0;  // beam: current and full length
    double OPTICANG = 0;
    double OPTICANGRATE = 0;
    double SIZECHANGE = 0, SIZECHANGERATE = 0;
    int32_t KILLCOUNT = NOLINK;
    int32_t STARTCOUNT = 0;
    int32_t CONTROLSTARTCOUNT = 0;
};

struct FLAMEPARTTYP {  // EFFECTTYP = EFFECTFLAME
    int32_t ENGINETYPE = 0;
    uint32_t ENGINEDIR = 0;  // 1 ahead, 2 back, 4 and 8 sideways, 16 and 32 turning
    double FLAMESIZE = 0;
};

struct RAYPARTTYP {                // EFFECTTYP = EFFECTRAY
    int32_t EFFECTBEAMTYP = NONE;  // beam model
    int32_t BEAMBULLET = NONE;     // the beam's resident projectile
    std::array<int32_t, RAYMAXN> RAY = filled<int32_t, RAYMAXN>(NONE);
    std::array<RAYPTSTYP, RAYMAXN> POINTS{};
    std::array<double, RAYMAXN> RNDOFS{};
    std::array<int32_t, RAYMAXN> TIMEMASK{};
    std::array<double, RAYMAXN> WFRONT{}, WBACK{};
    std::array<COLORTYP, RAYMAXN> COLFRONT{}, COLBACK{};
};

struct PIPEPARTTYP {  // EFFECTTYP = EFFECTPIPE
    bool KICKING = false;
    double PIPEATTACHX = 0;     // rest attachment offset
    int32_t PIPETUGVAL = NONE;  // -1 free, NOLINK while a harpoon is out, else a chain code
};

struct CHAINPARTTYP {  // EFFECTTYP = EFFECTCHAIN
    int32_t EFFECTCHAINCODE = NONE;
    int32_t CHAINDURATIONCOUNT = NOLINK;
    int32_t RETRACTSTEP = 0;
    int32_t RETRACTCOUNT = 0;
};

struct EFFECTPARTTYP {             // TYP = EFFECT
    int32_t EFFECTPHASE = NOLINK;  // ticks left, NOLINK lasting
    int32_t FADECOUNT = NOLINK;    // game time at which fading starts
    double FADEVAL = 0;
    int32_t PREDEFFECT = NOLINK;  // next older effect of a ship's flame or smoke list
    int32_t BACKLINK = NOLINK;
    uint8_t EFFECTTYP = EFFECTINDEF;
    FLAMEPARTTYP flame;
    RAYPARTTYP ray;
    PIPEPARTTYP pipe;
    CHAINPARTTYP chain;
};

constexpr int32_t BURSTN = EXPLOSIONSLOTN;  // burst kinds of an explosion

struct EXPLOSIONPARTTYP {  // TYP = TEXPLOSION
    int32_t EXPLOSIONPHASE = 0;
    int32_t EXPLOSIONFULL = 0;
    int32_t EXPLOSIONSHOCK = NONE;
    int32_t SHOCKMISSLE = NONE;
    std::array<double, BURSTN> RELMISN{};
    std::array<double, BURSTN> AKKUMISN{};
    std::array<int32_t, BURSTN> STARTMIS{}, STOPMIS{};
    int32_t SHOCKMISDUR = 0;
    double EXFREQFAC = 1.0;
    int32_t EXPLOSIONTYP = NONE;
    bool EXPLOSIONMIR = false;
    int32_t EXPLOSIONTARGET = NONE;
    int32_t HUB = NONE;
    bool NOCHILDS = false;
};

struct PASSIVEPARTTYP {           // TYP = ASTEROID
    int32_t PASSIVETYPUS = NONE;  // passive model
    double ASTEROIDSIZE = 0;
    int32_t SIZETYP = 0;
    int32_t MATERIAL = NONE;  // passive type
    int32_t DAMAGEMIS = NONE;
    int32_t DAMAGECOUNT = 0;
    int32_t SOURCECHAINCODE = NONE;
    int32_t SOURCECHAINSTATE = 0;  // 1 attacking, -1 returning, -2 resting
    int32_t MOUNTEDGUN = NONE;
    double EXTENDRESTX = 0, EXTENDRESTY = 0;
    int32_t CARRIERSPEED = 0;
    int32_t ATTACKCHAIN = NONE, CHILLCHAIN = NONE;
    bool PERMEABLE = false;
    bool STRUCTABLE = false;
    std::array<int32_t, STRUCTNEIGHBORMAXN> STRUCTNEIGHBOR = filled<int32_t, STRUCTNEIGHBORMAXN>(NONE);
    int32_t STRUCTNEIGHBORN = 0;
    int32_t DURATIONCOUNT = NOLINK;  // game time at which it ends
    bool CHAINED = false;            // a chain link, moved by the spring pass
    bool CHAINPOSTPERM = true;
    int32_t EFFECTCOUNTER = 0;
    std::array<int32_t, ITEMINDEXN> ITEMINDEX = filled<int32_t, ITEMINDEXN>(NONE);
    int32_t ITEMCOUNTER = 0, ITEMSCANCOUNTER = 0;
    bool EMPTYMAGAZINE = false;
};

struct IOBJTYP {
    // Not constexpr on purpose: a pool of records with member initialisers would otherwise be
    // stored whole in every program image (tens of MB); this way it is filled at start-up.
    IOBJTYP() noexcept {}

    double LASTCOLLISIONXA = 0, LASTCOLLISIONYA = 0, LASTCOLLISIONXB = 0, LASTCOLLISIONYB = 0;
    double LASTCOLLISIONX = 0, LASTCOLLISIONY = 0, LASTCOLLISIONANG = 0, LASTCOLLISIONFX = 0;
    int32_t PRED = IOBJLIMIT;  // next older live object
    int32_t NEXT = IOBJLIMIT;  // next newer live object (not kept for the newest); free-list link
    int32_t PARENT = NONE;
    int32_t LEVELLISTPRED = NONE;  // both -1: in no draw list
    int32_t LEVELLISTNEXT = NONE;
    int32_t QUADRANT = NOLINK;     // grid cell, NOLINK not filed
    int32_t SAMEOBJNEXT = NOLINK;  // next object of the same cell list
    int32_t PARTICLES = NOLINK;    // newest particle of the object's chain
    int32_t CHAINSPRING = NONE;    // first spring of the chain-spring list
    int32_t LEVEL = 0;             // draw level 0..149
    uint8_t STATE = 0;
    int32_t EMITTER = NONE;
    int32_t EMITTERTICKS = 0;
    int32_t CHANNEL = NONE;  // voice playing for this object
    bool MOVED = false;
    bool MOVING = false;  // inside MOVE_OBJ: carriers or guides that loop stop here
    double KEEPX = 0, KEEPY = 0, KEEPANG = 0;
    double OHP = 0;
    double OM = 0;
    double OJ = 0;
    double XVIEW = 0, YVIEW = 0;
    bool INVIEW = false, POSINVIEW = false;
    int32_t COVERCOUNTER = 0;
    bool SIGHTED = false;
    bool FOVOBJ = true;
    int32_t WARPVAL = 0;
    double X = 0, Y = 0;
    double RX = 0, RY = 0;  // per 200 ms
    double ABSX = 0, ABSY = 0;
    double ANGLE = 0;
    double DEBITANGLE = NOLINK;  // NOLINK: no demanded heading
    double VANGLESET = 0;        // degrees per 30 ms
    double VANGLE = 0;
    double VANGLEMAX = 0;
    double ABSANG = 0;
    double SPEED = 0;
    double REALSPEED = 0;
    double ACCEL = 0;
    double IMAGE = 0;  // frame counted from FIRSTIMAGE; -1 animation ended
    int32_t FIRSTIMAGE = NONE;
    int32_t REWINDIMAGE = 0;
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;
    int32_t IMAGECYCLEBUFF = 0;
    bool IMAGEHOLD = false;
    bool IMAGEREANIMATE = false;
    bool IMAGEPAUSED = false;
    COLORTYP COLOR = C_WHITE;
    bool COLORADD = false;
    int32_t SIZE = 0;
    int32_t IMAGESIZE = 0;
    int32_t SIZEB = 0, SIZEH = 0;
    int32_t SIZEMIN = 0, SIZEMAX = 0;
    double RADARSIZE = 0;
    double EDGEDIST = 0;
    double SFAKTOR = 1;
    double STRETCHX = 1, STRETCHY = 1;
    bool PLAYERORIGIN = false;
    int32_t CREATEDBY = NONE;
    int32_t CREATORCOLLISION = NONE;
    int32_t COUNTER = 0;  // game time of the next 50 ms tick
    uint8_t TARGTYP = TARGNONE;
    uint8_t FRIENDORFOE = 0;
    VALPRIORTYP TARGPRIOR = PRIORMUSTER;
    double FADEFAK = 1;
    double FADESTEP = 0;
    int32_t PSOURCEA = NONE, PSOURCEB = NONE;
    int32_t PSACOUNT = 0, PSBCOUNT = 0;
    bool PSASWITCH = false, PSBSWITCH = false;
    bool PSWITCHOFFPOST = false;
    double PSALASTX = 0, PSALASTY = 0, PSBLASTX = 0, PSBLASTY = 0;
    int32_t PSAIMGNR = 0, PSBIMGNR = 0;
    int32_t ATTACHCODE = 0;    // -(own index) while in no structure
    int32_t ATTACHOBJ = NONE;  // carrier, -1 free
    int32_t HEIROBJ = NONE;
    double ATTACHX = 0, ATTACHY = 0, ATTACHANG = 0;
    int32_t NEXTSTRUCTOBJ = NOLINK;
    uint8_t TYP = PLACEHOLDER;

    SHIPPARTTYP ship;
    STRUCTPARTTYP strc;
    GUNPARTTYP gun;
    MISSLEPARTTYP mis;
    EFFECTPARTTYP eff;
    EXPLOSIONPARTTYP expl;
    PASSIVEPARTTYP pas;
};
static_assert(std::is_trivially_copyable_v<IOBJTYP>);

extern IOBJTYP IOBJS[MAXIOBJS];
extern int32_t IOBJHEAD;  // newest live object, IOBJLIMIT none
extern int32_t IOBJFREE;  // first free slot, MAXIOBJS none
extern int32_t IOBJN;
extern int32_t IOBJMAXN;

// A kind's part of object I.  Debug builds check the kind; the one write across kinds that the
// game makes (DIFFANG, by the turn routine) goes to IOBJS[I].mis directly.
inline SHIPPARTTYP& as_ship(int32_t I) {
    assert(IOBJS[I].TYP == SHIP);
    return IOBJS[I].ship;
}
inline STRUCTPARTTYP& as_struct(int32_t I) {
    assert(IOBJS[I].TYP == STRUCT);
    return IOBJS[I].strc;
}
inline GUNPARTTYP& as_gun(int32_t I) {
    assert(IOBJS[I].TYP == GUN);
    return IOBJS[I].gun;
}
inline MISSLEPARTTYP& as_missle(int32_t I) {
    assert(IOBJS[I].TYP == MISSLE);
    return IOBJS[I].mis;
}
inline EFFECTPARTTYP& as_effect(int32_t I) {
    assert(IOBJS[I].TYP == EFFECT);
    return IOBJS[I].eff;
}
inline EXPLOSIONPARTTYP& as_explosion(int32_t I) {
    assert(IOBJS[I].TYP == TEXPLOSION);
    return IOBJS[I].expl;
}
inline PASSIVEPARTTYP& as_passive(int32_t I) {
    assert(IOBJS[I].TYP == ASTEROID);
    return IOBJS[I].pas;
}

// ---- draw-level lists ----

constexpr int32_t LEVELLISTMAXN = 150;
constexpr int32_t LEVELLISTLIMIT = NOLINK;
extern int32_t LEVELLIST[LEVELLISTMAXN];  // first entry of each level
extern int32_t LEVELLISTN[LEVELLISTMAXN];
extern int32_t LEVELLISTNMAX[LEVELLISTMAXN];
constexpr int32_t LEVELENTRYOBJ = 0, LEVELENTRYPOBJ = 1;  // ENTRYTYP

// ---- particles ----

constexpr int32_t MAXPOBJS = 10000;
constexpr int32_t POBJLIMIT = NOLINK;

struct POBJTYP {
    POBJTYP() noexcept {}  // filled at start-up, see IOBJTYP
    int32_t PRED = POBJLIMIT, NEXT = POBJLIMIT;
    int32_t PARENT = NONE;  // attached to, -1 free
    int32_t SOURCE = NONE;  // emitted by, -1 once that object died
    int32_t LEVELLISTPRED = NONE, LEVELLISTNEXT = NONE;
    int32_t PREDLINK = NOLINK;  // newer particle of the chain, or -(owner) for the newest
    int32_t NEXTLINK = NOLINK;  // older particle of the chain
    double XVIEW = 0, YVIEW = 0;
    bool INVIEW = false, POSINVIEW = false;
    double X = 0, Y = 0;
    double ATX = 0, ATY = 0;
    double IMPRX = 0, IMPRY = 0;  // per 200 ms
    int32_t SIZE = 0;
    int32_t REFSIZE = 0;
    COLORTYP COLOR{}, COLORCHANGE{}, COLOREDGE{}, COLORCHANGEEDGE{};
    bool COLORADD = false;
    double ALPHAVAL = 0, ALPHAVALEDGE = 0;
    double MAXLENGTH = -1;  // -1 unlimited
    int32_t DURATION = 0;   // game times
    int32_t STARTWAIT = 0;
    int32_t FADEWAIT = 0;
    int32_t FREEWAIT = 0;
    int32_t IMAGE = NONE;
    double LASTSIZEFAK = 1, SIZEFAK = 1;
    double SIZECHANGE = 1, SIZECHANGERATE = 0;
    double CURSIZEJITTER = 1, SIZEJITTER = 0;
    double ANGLE = 0;
    bool OPTICRND = false;
    int32_t ANGLEA = NONE;  // light-cone opening, -1 no light cone
    int32_t ANGLEB = 0;
    int32_t ANGLEWORK = 0;
    double ANGCHANGE = 1;
    int32_t ANGJITTER = 0;
    bool SHADOW = false;
    int32_t COUNTER = 0;
    int32_t LEVEL = 0;
    int32_t PSOURCE = NONE;  // particle model
};
static_assert(std::is_trivially_copyable_v<POBJTYP>);

extern POBJTYP POBJS[MAXPOBJS];
extern int32_t POBJHEAD, POBJFREE, POBJN, POBJMAXN;

// ---- springs ----

constexpr int32_t MAXSPRINGS = 1000;

struct SPRINGTYP {
    int32_t PRED = NOLINK, NEXT = NOLINK;
    int32_t CHAINCHAIN = NONE;  // next spring of end A's list; A + 100000 ends it
    int32_t CHAINCODE = NONE;
    double STATUS = 0;  // current force
    double LENGTH = 0;
    double CURLEN = 0;
    double MAXLEN = NOLINK;
    bool ENGAGE = false;
    int32_t SPRINGMODE = SPROPE;
    double HARDNESS = 0;
    double FRICTION = 0;
    int32_t OBJA = NONE, OBJB = NONE;  // -1: a fixed point
    bool FIXA = false, FIXB = false;
    double MA = 0, MB = 0;
    double JA = 0, JB = 0;
    double RELXA = 0, RELXB = 0, RELYA = 0, RELYB = 0;
    double XA = 0, YA = 0, XB = 0, YB = 0;
    double ANGLE = 0;
    int32_t CENTERED = 0;      // 1: end A centred or fixed, 2: end B
    int32_t EFFECTTYP = NONE;  // chain effect model
    int32_t DRAWOFS = 0;
    int32_t CUTSPRINGDUR = 0;
    int32_t DURATIONCOUNT = NOLINK;
};
static_assert(std::is_trivially_copyable_v<SPRINGTYP>);

extern SPRINGTYP SPRINGS[MAXSPRINGS];
extern int32_t SPRINGHEAD, SPRINGFREE, SPRINGN, SPRINGMAXN;

// ---- springs and chains (korobjs_springs.cpp) ----
// A chain with code C runs from its anchor (end A of its first spring) through link passives to
// an end object or a fixed point (end B of its last spring); spring k joins link k - 1 to link k.
// An object's chain-spring list (CHAINSPRING, then CHAINCHAIN) holds the springs whose end A it
// is and ends with chain_list_end(object).  A fixed point (end -1) is always fixed: a spring never
// moves it, whatever a retune asks.

// A new spring as SPRINGHEAD, or -1 when the pool is full (then nothing is made or changed).
int32_t GET_SPRING(int32_t EFFECTTYPUS, int32_t OFFSET, double LEN, double HARD, double FRIC, int32_t SMODE, bool ENG,
                   int32_t OBJ1, int32_t OBJ2, double X1, double Y1, double X2, double Y2, bool REL1, bool REL2,
                   bool FIX1, bool FIX2);
// Unlinks a live spring and returns its slot; chain-spring lists are left to CHAIN_CUTSPRING.
void FREE_SPRING(int32_t ASPRING);
// The frame's spring pass, after motion: sub-steps of 2 ms of game time.
void DO_SPRINGS();
// Takes SPR out of the chain-spring list of its end A (nothing when it is not in it).
void CHAIN_CUTSPRING(int32_t SPR);
// The newest chain effect of chain CODE, NOLINK none.
int32_t FIND_CHAINEFFECT(int32_t CODE);
// The first spring of chain CODE in OBJ's chain-spring list, -1 none.  The walk ends at the
// list's end marker and at anything else that is no spring, and a list that runs in a circle
// is left after one round of the pool.
int32_t chain_spring_on(int32_t OBJ, int32_t CODE);
// The first spring of the chain that CHAINEFFECT draws (on its anchor), -1 none.
int32_t FIND_FIRSTSPRING(int32_t CHAINEFFECT);
// Removes the link nearest the anchor; a chain of one spring stays as it is.
void SHORTEN_CHAIN(int32_t CODE);
// Detaches chain CODE from its anchor.
void CUT_CHAIN(int32_t CODE);
// Gives every spring of chain CODE a new rest length, hardness and friction, the anchor end AFIX
// and the far end BFIX.
void CHANGE_CHAIN(int32_t CODE, double LEN, double HARD, double FRIC, bool AFIX, bool BFIX);
// A chain of definition CHAINDEF from OBJ1 (the anchor, a live object) to OBJ2 (-1: the fixed
// point X2, Y2) with its chain effect on OBJ1; it takes code CURCHAINCODE, which moves on by one.
// Returns the last spring (end B = OBJ2), or -1 when the spring pool ran full first: the chain
// then ends at the last link made, and the links and springs made stay.
int32_t BUILD_CHAIN(int32_t CHAINDEF, int32_t OBJ1, int32_t OBJ2, double X1, double Y1, double X2, double Y2, bool REL1,
                    bool REL2, bool FIX1, bool FIX2, int32_t FADECNT, double FADEVL);
// The chain part of the effect section for chain effect EFFECTOBJ with TIMER ticks this frame:
// the cut once its duration is over, else the retraction, one step a tick.
void cut_or_retract_chain(int32_t EFFECTOBJ, int32_t TIMER);

// ---- quadrant grid ----

constexpr int32_t QUADRANTSIZE = 1024;
constexpr int32_t MAXQOBJS = 2500;
constexpr int32_t QOBJLIMIT = NOLINK;
constexpr int32_t QNEIGHBORN = 8;  // slot k: (0,+1) (-1,+1) (-1,0) (-1,-1) (0,-1) (+1,-1) (+1,0) (+1,+1)

struct QOBJTYP {
    int32_t PRED = QOBJLIMIT, NEXT = QOBJLIMIT;
    int32_t X = 0, Y = 0;              // cell coordinates
    int32_t ASTEROIDLIST = QOBJLIMIT;  // first passive, through SAMEOBJNEXT
    int32_t SHIPLIST = QOBJLIMIT;
    int32_t MISSLELIST = QOBJLIMIT;
    std::array<int32_t, QNEIGHBORN> QNEIGHBOR = filled<int32_t, QNEIGHBORN>(QOBJLIMIT);
    int32_t QCHECK = 0;  // visit mark of the collision pass
};
static_assert(std::is_trivially_copyable_v<QOBJTYP>);

extern QOBJTYP QOBJS[MAXQOBJS];
extern int32_t QOBJHEAD, QOBJFREE, QOBJN, QOBJMAXN;
extern int32_t QCHECKCOUNTER;

// ---- background decorations and their spawners ----

constexpr int32_t MAXBGOBJS = 500;
constexpr int32_t BGOBJLIMIT = NOLINK;

struct BGOBJTYP {
    int32_t PRED = BGOBJLIMIT, NEXT = BGOBJLIMIT;  // the live list runs in ascending LEVEL
    int32_t SPAWNER = NONE;
    double X = 0, Y = 0;
    double IMPRX = 0, IMPRY = 0;  // per 200 ms
    double ANGLE = 0;
    double ANGRATE = 0;  // per 30 ms
    int32_t LEVEL = 0;
    double ZOOMFAK = 0;  // LEVEL / 100
    double SIZEFAK = 1;
    double FADEFAK = 1;
    double LIGHT = 1;
    int32_t IMAGE = NONE;
};
static_assert(std::is_trivially_copyable_v<BGOBJTYP>);

extern BGOBJTYP BGOBJS[MAXBGOBJS];
extern int32_t BGOBJHEAD, BGOBJFREE, BGOBJN, BGOBJMAXN;

constexpr int32_t MAXSOBJS = 100;
constexpr int32_t SOBJLIMIT = NOLINK;

struct SOBJTYP {
    int32_t PRED = SOBJLIMIT, NEXT = SOBJLIMIT;
    double X = 0, Y = 0;
    int32_t TYP = NONE;  // spawn model
    int32_t SIZE = 0;    // range; NOLINK for a single landmark
    int32_t BGN = 0;     // its live decorations
};
static_assert(std::is_trivially_copyable_v<SOBJTYP>);

extern SOBJTYP SOBJS[MAXSOBJS];
extern int32_t SOBJHEAD, SOBJFREE, SOBJN, SOBJMAXN;
extern bool SOBJFIRSTTIME;

// ---- other world state ----

// The structures, the player's equipment, the warp field's centre and timing and the camera
// shake are play state: fields of PLAY (model/play.h).
extern int32_t CURCHAINCODE;   // code of the next chain; never reset
extern bool WARPFIELDBLOCKED;  // switched off (level builder, editor); set before a mission starts

// The explosion tool's hold on the world.
extern bool TOOLACTIVE;
extern int32_t EXPLOSIONTOOLEXNR;
extern uint32_t EXPLOSIONTOOLFILTER;

// ---- sound: the world asks for voices only through this table, so tests can listen in ----

struct WORLDSOUNDTYP {
    int32_t (*fx_get)(uint32_t SAMPLETOPLAY, uint32_t OBJECTNR, float PRIOEXTRA, float PX, float PY, float VX, float VY,
                      float ANGLE, float PITCH, float VOLEXTRA, bool RELATIVE);
    int32_t (*get_2d)(uint32_t SAMPLENR, float PRIOEXTRA);
    void (*fx_play)(int32_t SOURCENR);
    void (*fx_move)(int32_t SOURCENR, float PX, float PY, float VX, float VY, float ANGLE, float PITCH, float VOLEXTRA);
    void (*fx_stop)(int32_t SOURCENR);
    void (*pitch)();
    // A voice fading out to be replaced by another sound fades out to stop instead.
    void (*fx_drop)(int32_t SOURCENR);
};
extern WORLDSOUNDTYP world_sound;
// SAMPLE once at (X, Y), moving with (VX, VY) and heading ANGLE, owned by no object, at the
// usual priority and pitch and at gain VOLEXTRA; nothing for a sample below 0 or when no voice
// is granted.
void play_sound_once(int32_t SAMPLE, double X, double Y, double VX, double VY, double ANGLE, double VOLEXTRA = 1,
                     double PITCH = 1);
// Back to the sound layer's own routines.
void reset_world_sound();

// ---- the object store ----

// Every slot free, no live object.
void INIT_IOBJS();
// A new object as IOBJHEAD, returned; a full pool is a fatal error (-1 where that error only
// records itself, and nothing is made).
int32_t GET_IOBJ(int32_t LEV, uint8_t TYPUS, int32_t PAR, int32_t ATC, int32_t XX, int32_t YY, int32_t ANG,
                 int32_t ANGR, int32_t MAXANGR, int32_t VEL, int32_t IMG, int32_t IMGN, double IMGR, int32_t IMGC,
                 bool IMGH, int32_t IMGREW, double SFAK, uint8_t STATUS, const COLORTYP& COL, bool COLADD, uint8_t TTYP,
                 uint8_t FORF);
// The size fields from the current animation frame.
void SIZE_IOBJ(int32_t ANIOBJ);
// Unlinks a live object from its lists and returns its slot at once.
void FREE_IOBJ(int32_t ANIOBJ);
// The area of sprite SPRITE drawn at scale SFAKTOR: its opaque pixels x 0.009 x the square of
// the scale; 0 for a frame outside the sprite table.
double sprite_pixel_area(int32_t SPRITE, double SFAKTOR);

// ---- draw-level lists ----

void INIT_LEVELLISTS();
void INSERT_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP);
void DELETE_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP);

// ---- pools of the other records ----

void INIT_POBJS();
void INIT_SPRINGS();
void INIT_BGOBJS();
void INIT_SOBJS();
void INIT_QOBJS();

// ---- effects (korobjs_effects.cpp) ----

// A new effect of kind EFFTYP from effect model TYP, attached to PAROBJ at (RELX, RELY, ANG)
// (world position without a parent).  Overrides -1 take the model's level, state 0 and no
// fade; a fade count is the delay in ms before it fades with step FADEVALOVERRIDE per tick.
// Returns the effect, or -1 for no model (TYP -1): then nothing is made.  When the model
// launches projectiles IOBJHEAD is the last of them, not the effect.
int32_t GET_EFFECT(int32_t EFFTYP, int32_t PAROBJ, int32_t RELX, int32_t RELY, int32_t ANG, int32_t TYP,
                   int32_t LEVELOVERRIDE, int32_t STATEOVERRIDE, int32_t FADECOUNTOVERRIDE, double FADEVALOVERRIDE);
// The effect fades out over the last TIMESLICE (0..1) of the ticks it has left; a slice of 0,
// or an effect with no ticks left, changes nothing.
void APPLY_EFFECTFADE(int32_t EFFECTOBJ, double TIMESLICE);
// Midpoint displacement of PTS[PT] between PTS[PT - IV] and PTS[PT + IV], then of the halves.
void PTSFRAC(RAYPTSTYP& PTS, int32_t PT, int32_t IV);
// The effect section of the per-object pass for effect OBJ, with TIMER the 50 ms ticks it ran
// this frame: flames follow their ship's demand, rays jitter and change shape, pipes take
// their gun's fade, chains are cut or pulled in, a scheduled fade starts, and a timed effect
// counts down and dies (one with no ticks left is marked dead at once).
void AUTO_EFFECT(int32_t OBJ, int32_t TIMER);

// ---- quadrant grid (korobjs_grid.cpp) ----
// Only ships, projectiles and passives are filed.  GET_QOBJ and PROVIDE_QNEIGHBOR answer
// QOBJLIMIT when the cell pool is full: a walk over cells stops there.  An object that finds
// no cell stays unfiled with SAMEOBJNEXT = QUADRANTWAIT, and CHECK_QUADRANT tries it again;
// MAKE_GHOST drops the mark, and a new object starts without it (SAMEOBJNEXT = NOLINK).
constexpr int32_t QUADRANTWAIT = -2;

int32_t GET_QOBJ(int32_t XX, int32_t YY);
void FREE_QOBJ(int32_t AQOBJ);
void GET_QXY(double X, double Y, int32_t& QX, int32_t& QY);
int32_t SEARCH_QUADRANT(int32_t QX, int32_t QY);
int32_t SEARCH_QNEIGHBOR(int32_t Q, int32_t QX, int32_t QY);
void INSERT_QENTRY(int32_t OBJ, int32_t Q);
void DELETE_QENTRY(int32_t OBJ);
void CHECK_QUADRANT(int32_t OBJ);
void MAKE_GHOST(int32_t OBJ);
void MAKE_SOLID(int32_t OBJ, int32_t Q);
int32_t PROVIDE_QNEIGHBOR(int32_t Q, double X, double Y);
// The position that decides an object's cell: its own, or a beam's carrier's.
void grid_reference_xy(int32_t OBJ, double& X, double& Y);
// The list of cell Q that objects of kind TYP are filed in; nullptr for kinds never filed.
int32_t* grid_list(QOBJTYP& Q, uint8_t TYP);
// Objects of kind TYP are filed in the grid.
bool is_filed_kind(uint8_t TYP);

// ---- motion (korobjs_motion.cpp) ----

// The frame's motion of every object, for CLOCK ms of game time: the pose before it kept in
// KEEPX, KEEPY, KEEPANG, turn rates ramped, drives added, free objects moved by their velocity,
// attached ones carried by their carriers, moved objects refiled in the grid.
void MOVE_IOBJS();
// One object (its carrier or guide first, when they have not moved yet).
void MOVE_OBJ(int32_t OBJ);
// One frame of turning: the heading of a free object, the heading on its carrier of an
// attached one.
void CHANGE_ANGLE(int32_t OBJ);

// ---- particles and particle sources (korobjs_particles.cpp) ----

// Both particle sources of an object on (from its current position) or off.
void PSWITCHON(int32_t OBJ);
void PSWITCHOFF(int32_t OBJ);

// One particle as POBJHEAD, entered in the draw list of LVL; a full pool creates nothing (and
// a caller skips whatever it would have done with the new particle).  PSRC -1: made without a
// source model, counted by none.  Returns the particle, or -1 when none was made.
int32_t GET_POBJ(int32_t PSRC, int32_t IMG, int32_t ECHO, int32_t PAR, int32_t SRC, bool CHAINED, int32_t MAXLEN,
                 double XX, double YY, double IX, double IY, double ANG, bool OPTRND, int32_t ANGALPHA, int32_t ANGBETA,
                 double ANGCHNG, int32_t ANGJTTR, bool SHAD, int32_t SIZ, double SIZECHNG, double SIZECHNGRT,
                 double SIZEJTTR, int32_t DUR, const COLORTYP& COL, const COLORTYP& COLCHNG, const COLORTYP& COLEDGE,
                 const COLORTYP& COLCHNGEDGE, bool COLADD, int32_t FCOUNT, int32_t SCOUNT, double FREEFAK, int32_t LVL);
// The N particles of model PSOURCE from object IOBJ, at (OX, OY) instead of the model's point
// on the object when XYOVERRIDE.  INR counts the frames of a model whose images are used in
// turn, from call to call.  Returns the last particle made, -1 when the call made none.
int32_t GET_PARTICLE(int32_t IOBJ, int32_t PSOURCE, bool XYOVERRIDE, double OX, double OY, int32_t& INR);
// Unlinks a live particle from its lists and its owner's chain and returns its slot at once.
void FREE_POBJ(int32_t ANPOBJ);
// An attached particle becomes free where it is now, moving on as it moves now.
void UNPARENT_POBJ(int32_t POBJ);
// The particle pass of a frame: ageing, growth, cones, colours, fading, motion and release.
void CHANGE_POBJS();
// The emission pass of a frame: every switched-on source of every object.
void DO_PSOURCES();

// ---- target scan and target choice (korobjs_targeting.cpp) ----
// A ship's attack priority for target class c is the word TARGPRIOR[c]: bits 0-1 the hunting
// manner (0: never a target), bits 4-6 the target rank (higher preferred), bit 7 the class is
// engaged by the guns sector by sector, bits 8-10 the sector rank.  Every member of a
// structure is priced with the word of class TARGSTATION.
constexpr uint32_t PRIORHUNTBITS = 3;
constexpr uint32_t PRIORSECTORGUNS = 128;

inline bool prior_hunts(uint32_t WORD) { return (WORD & PRIORHUNTBITS) != 0; }
inline int32_t prior_rank(uint32_t WORD) { return static_cast<int32_t>((WORD >> 4) & 7); }
inline bool prior_sector_guns(uint32_t WORD) { return (WORD & PRIORSECTORGUNS) != 0; }
inline int32_t prior_sector_rank(uint32_t WORD) { return static_cast<int32_t>((WORD >> 8) & 7); }
// The word of class TARGTYP; a class outside the table (TARGNONE) has none, so it is never a target.
inline uint32_t class_prior(const VALPRIORTYP& PRIOR, uint8_t TARGTYP) {
    return TARGTYP < TARGTYPN ? PRIOR[TARGTYP] : 0u;
}
// The word object T is priced with: its class's, or the structure word for a structure member.
inline uint32_t member_prior(const VALPRIORTYP& PRIOR, int32_t T) {
    return IOBJS[T].ATTACHCODE > NONE ? PRIOR[TARGSTATION] : class_prior(PRIOR, IOBJS[T].TARGTYP);
}
// Two objects are foes when their side bit sets share no bit.
inline bool are_foes(int32_t A, int32_t B) { return (IOBJS[A].FRIENDORFOE & IOBJS[B].FRIENDORFOE) == 0; }

// Every gridded ship that takes part looks at every gridded ship and passive: its target (kept
// until a drop condition holds), alternative targets, nearest foe, per sector the most wanted
// foe and the nearest friend, and where its target lies.  The player's own choice is never
// changed; TARGETRECOM gets the scan's recommendation instead.  A dying object (KILL) is never
// chosen, and a ship's dying target is dropped.  DROPALLTARGETS holds for one scan.
void SCAN_TARGET();
// OBJ's target becomes ATARGET (-1 none); a hostile ship counts one more attacker.
void SET_TARGET(int32_t OBJ, int32_t ATARGET);
// OBJ has no target; a hostile ship it had counts one attacker less.
void DROP_TARGET(int32_t OBJ);
// The best target for a homing projectile by its own priorities and side; -1 none.
int32_t PICK_TARGET(int32_t OBJ);
// The ship's controller and guns pause for 10 ticks and it counts as woken for 1500 ms.
void WAKEUP_ENEMY(int32_t SHIPOBJ);

// ---- mission start ----

// Every pool empty, in the order mission play relies on: draw lists, objects, springs,
// particles, decorations, spawners, grid cells.
void init_world_pools();
// The invisible placeholder of kind PLACEHOLDER that takes slot 0 right after the pools are
// emptied, so that no real object is ever object 0.
void make_placeholder_object();

// ---- checks for tests and the developer ----

// Every invariant of the pools, in turn; "" when the world is sound, else one line per fault.
std::string VALIDATE_WORLD();

// ==== shapes and contacts (korobjs_shapes.cpp, korobjs_contact.cpp) ====

#include "framework/imagex.h"  // KNOTTYP, SPRITELIST

// -- shape tests on knot trees --
// Ships and passives are compared by the knot tree of their first sprite; any other object, and
// one whose sprite has no tree, is a single leaf of its own size (radius half its EDGEDIST, plus
// the model's COLLISIONDIST for a projectile).  Knots are stored for scale SFAKTORNORM and
// scaled by SFAKTOR / SFAKTORNORM.  AREA compares whole areas; without it the descent keeps to
// border knots (outlines).  On a true result XA, YA, XB, YB are the two contact knots' world
// centres, BORDERA, BORDERB their border bits and DIFF the depth sqrt((rA + rB)^2 - d^2); on a
// false one DIFF is 0.

// The knot tree an object is tested by, nullptr when it is a single leaf.
KNOTPTR object_tree(int32_t OBJ);
// A copy of K (a knot of OBJ's tree) with its centre in world coordinates and its box scaled.
KNOTTYP knot_in_world(int32_t OBJ, const KNOTTYP& K);
// KNOTA (a world copy of a knot of OBJA) becomes the child to follow toward KNOTB.
void GET_CHILD(int32_t OBJA, KNOTTYP& KNOTA, const KNOTTYP& KNOTB, bool AREA);
// Greedy: one child per tree and level, fast, may miss a contact another branch would show.
bool COLLIDING(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
               uint8_t& BORDERA, uint8_t& BORDERB);
// Exhaustive: true when some leaf of A overlaps some leaf of B.  Not re-entrant.
bool COLLIDING_BIG(int32_t OBJA, int32_t OBJB, bool AREA, double& XA, double& YA, double& XB, double& YB, double& DIFF,
                   uint8_t& BORDERA, uint8_t& BORDERB);
// The newest live object of kind ATYP whose area overlaps ANOBJ's, -1 none.  Chain links and
// passives made by other objects do not count as passives here.
int32_t BIG_COLLIDING(int32_t ANOBJ, uint8_t ATYP);

// -- contact normal, push-apart and impulse --
// Masses and inertias below 0.001 count as 0.001.

// The unit normal of a contact, from A toward B, out of the heavier body's border bits
// (B's when the masses are equal).
void COLLISION_NORMAL(int32_t OBJA, int32_t OBJB, double ANGLEA, double ANGLEB, uint8_t BORDERA, uint8_t BORDERB,
                      double& NX, double& NY);
// Moves bodies OBJA and OBJB apart by DIFF along the normal, in the ratio of their inverse
// masses (a fixed one stays), and refiles the grid objects UOBJA, UOBJB that moved.
void INTERSECT_RESPONSE(int32_t UOBJA, int32_t UOBJB, int32_t OBJA, int32_t OBJB, double NX, double NY, double DIFF,
                        bool FIXA, bool FIXB);
// The impulse of the contact along the normal, applied to velocities and spins (not to fixed
// bodies) and remembered in A's LASTCOLLISION fields; returns its strength |FX / 100|.  With
// SIMULATE only the strength, nothing changes.
double COLLISION_RESPONSE(int32_t OBJA, int32_t OBJB, double XA, double YA, double XB, double YB, double NX, double NY,
                          bool SIMULATE, bool FIXA, bool FIXB, bool NOSPINA, bool NOSPINB);
// The kick of projectile BOLT hitting OBJ at (X, Y) with energy ERG: pushed along the flight,
// spun about the hit unless NOSPIN.
void BOLT_RESPONSE(int32_t OBJ, int32_t BOLT, double X, double Y, double ERG, bool NOSPIN);

// ==== end of shapes and contacts ====

// ==== steering, sectors, placement (korobjs_steering.cpp) and camera shake (korobjs_shake.cpp) ====

// Turns OBJ's demanded turn rate toward TURNANG degrees.  With TARGANG, TURNANG is the heading
// change still to go: the demand slows down near the goal, an attached object works in its
// carrier's frame and makes up for the carrier's own turning, and the rest goes to DIFFANG.
// Without it, TURNANG is a plain turn rate and there is no demanded heading.
void TURN(int32_t OBJ, double TURNANG, bool TARGANG);
// Where a shot of SPEED from SOURCE meets TARGET, DIST apart, on straight lines; false (and the
// target's own position) when it cannot meet it, or not within MAXDURATION.
bool PROJECT_TARGET(int32_t SOURCE, int32_t TARGET, double DIST, double SPEED, double MAXDURATION, double& PX,
                    double& PY);
// The 45-degree sector (0..7, 0 and 1 ahead) of a point in a ship's frame as SURVEY gives it,
// and its left and right neighbours when a disc of RADIUS around the point reaches them (-1
// when not).
void GET_SECTOR(double RELX, double RELY, double RADIUS, int32_t& SEC, int32_t& LSEC, int32_t& RSEC);
// A random leaf of the object's shape, in the object's frame; (0, 0) for a sprite without a tree.
void GET_KNOT_XY(int32_t IOBJ, double& X, double& Y);
// Moves OBJ to the first spot around (X, Y) where it overlaps no ship and no passive: DIST away
// in the directions HEADING, HEADING - 45, ... (whole degrees), DIST growing by STEP after each
// ring; then refiles it in the grid.  When no ring within reach is free, the last spot tried
// is taken, with a warning.
void PLACE_OBJ(int32_t OBJ, double X, double Y, int32_t HEADING, double DIST, double STEP);
// Fastens OBJ to carrier ATCOBJ where it is now, or with -1 lets it go (keeping its attach data).
void CHANGE_ATTACHOBJ(int32_t OBJ, int32_t ATCOBJ);
// Fastens OBJ to ATCOBJ at the given pose in the carrier's frame and moves it there; a filed
// object is refiled in the cell of its new place.
void CHANGE_ATTACHDATA(int32_t OBJ, int32_t ATCOBJ, double ATCX, double ATCY, double ATCANG);

// Camera shake requests; mission play applies and decays SHAKE_X, SHAKE_Y, SHAKEZOOM, SHAKEANGLE.
// A jolt of ADD in a random direction, no limit.
void SHAKE_XY(double ADD);
// The zoom pulse grown by ADD, within -0.25..0.25; the steering joystick rumbles with it.
void SHAKE_ZOOM(double ADD);
// The roll grown by ADD, within -4..4 degrees.
void SHAKE_ANGLE(double ADD);

// ==== end of steering and shake ====

// ==== projectile factory (korobjs_missiles.cpp) ====

// A fan: bit I of a spread mask launches one projectile at the heading plus I steps.
constexpr int32_t SPREADBITN = 32;
constexpr double SPREADSTEP = 11.25;  // degrees between neighbouring bits

// One projectile of model MP for every set bit of SPREADMASK, launched from (X, Y) toward ANG
// (with GRAINANG > 0 each scatters at random around ANG instead of spreading).  SRC is the
// firing object (-1 none: neutral friend-or-foe 255, not the player's, no priorities, no grid
// hint, nothing inherited), SRCGUN and SRCPIPE the firing gun and its pipe (the shot starts at
// the pipe's muzzle), TRG a homing target or -1.  DUROVERRIDE (ticks), ERGOVERRIDE and
// RATEOVERRIDE replace the model's values when above -1.  Returns the last projectile made
// (IOBJHEAD), -1 when the mask has no bit set.
int32_t GET_MISSLE(const MISSLEMODELTYP* MP, double X, double Y, double ANG, int32_t CLAS, int32_t SRC, int32_t SRCGUN,
                   int32_t SRCPIPE, int32_t TRG, int32_t DUROVERRIDE, uint32_t SPREADMASK, int32_t GRAINANG,
                   double ERGOVERRIDE, double RATEOVERRIDE);

// ==== end of projectile factory ====

// ==== ships and guns (korobjs_ships.cpp, korobjs_guns.cpp) ====

// -- ship factory --
// A ship of model SHIPTYP at (X, Y), heading ANG, starting at SPEED (at most its top speed):
// size, mass, hit points, motion limits, engine flames, damage smoke for PREDAMAGE (0..1 of the
// hit points lost) and the guns of its mounts, each replaced by NEWGUNS[mount] unless that is
// -1.  A model named "...Observer..." or ISCAMERA makes an invisible observer, unfiled, without
// flames or guns.  COURSENAME picks a mission course by name; a name starting with "E" joins the
// nearest point of the "E" courses.  NEWROCKETS, COMMANDNAME and ESCORTNAME are not used here.
// Returns the ship; IOBJHEAD is the newest of what was made (a gun, pipe or effect when it has
// any).  A model outside the store is a fatal error (-1).
int32_t GET_SHIP(int32_t SHIPTYP, int32_t X, int32_t Y, int32_t ANG, int32_t SPEED, bool PLAYERORIG, uint8_t FOF,
                 bool PRIME, int32_t ATTDIST, bool MIR, bool FLASH, const VALWEAPONTYP& NEWGUNS,
                 const VALROCKETTYP& NEWROCKETS, double PREDAMAGE, int32_t SHIPSPACENR, const std::string& SHIPNAME,
                 const std::string& COURSENAME, const std::string& COMMANDNAME, const std::string& ESCORTNAME,
                 bool ISCAMERA);
// The ship joins the nearest point of any mission course whose name begins with "E" (COURSE,
// LASTCOURSE, NAVPT, LASTNAVPT); all four -1 when there is none.
void ASSIGN_COURSEPT(int32_t SHIPOBJ);
// MAXALLWEAPONDIST := the largest reach of the ship's live targeting guns.
void SCAN_WEAPONS(int32_t SHIPOBJ);
// The ship behaviour hook every ship carries; it does nothing.
void AI_SHIP_STD(int32_t OBJ);

// -- gun factory --
// One gun of model GUNTYP on PARENTOBJ at mount (GUNX, GUNY) in model units (scaled by the
// parent's SFAKTOR), facing GUNANG eighths of a turn (-1: no direction; values outside -1..7
// count as -1), drawn at GUNLEVEL + 1 with its pipes at GUNLEVEL, as mount GUNSLOT.  It gets
// its pipes, for a beam weapon a resident projectile and a beam effect with its rays per pipe,
// for a carrier weapon the passive that carries it (and its attack chain), its sectors and
// turning limits, and joins a ship parent's gun list.  Returns the gun; -1 and nothing made for
// GUNTYP -1, a model outside the store, an editor-only model (EDITTYP 2) or a full store.
int32_t GET_WEAPON(int32_t PARENTOBJ, int32_t GUNTYP, int32_t GUNLEVEL, int32_t GUNX, int32_t GUNY, int32_t GUNANG,
                   int32_t GUNSLOT);
// Marks the gun dead with what belongs to it: its carrier passive, pipes, resident beam
// projectiles, beam effects and their rays.
void KILL_WEAPON(int32_t WEAPONOBJ);
// A gun without a light gets its model's light particle, attached to it (none when the model
// has no light or the particle pool is full).
void GET_WEAPONLIGHT(int32_t OBJ);
// The gun behaviour hook of a gun whose model names no behaviour; it does nothing.
void AI_GUN_STD(int32_t OBJ);
// The behaviour a gun model's CALLBACKNR 0..12 selects: AI_GUN_0 .. AI_GUN_12 (korobjs_gunai.cpp).
constexpr int32_t GUNBEHAVIOURN = 13;
extern AIPROCTYP gun_behaviours[GUNBEHAVIOURN];

// ==== end of ships and guns ====

// ==== passives, wrecks and explosions (korobjs_passives.cpp, korobjs_explosions.cpp) ====

// A passive of model TYPUS at (X, Y), drifting at SPEED in direction ANG (whole degrees), on
// the model's level, else LEV, else LEVOBJECT; NEWDIR turns it to face a random way.  Filed in
// the grid; a model with a carried explosion gets it burning on the passive.  Returns the
// passive, -1 (with a warning) when TYPUS names no passive model.
int32_t GET_ASTEROID(int32_t TYPUS, int32_t X, int32_t Y, int32_t ANG, int32_t SPEED, int32_t LEV, bool NEWDIR,
                     bool PLAYERORIG, double SFAC);
// A ship whose model leaves a wreck dies and leaves it, without an explosion; any other
// object is left alone.
void GET_WRECK(int32_t OBJ);
// Ends a passive: replaced by its model's follower (false), or exploded (true).
bool KILL_ASTEROID(int32_t OBJ);
// The wreck passive CHILD of dying ship SHIPOBJ, where the ship is, with its scale and velocity.
// A station's wreck may join structures and keeps the station's side; inside a structure it
// waits as a ghost, and ends a second after a structure that has no other ship.  -1 when no
// passive was made.
int32_t make_ship_wreck(int32_t SHIPOBJ, int32_t CHILD);

// Ends OBJ with explosion model EXPTYP and returns the explosion object.  Unless NOKILL, OBJ
// dies (a beam lives on) and leaves its remains: a wreck or debris of a ship, debris or item
// carriers of a passive.  EXPTYP -1 (a model without an explosion) makes no explosion object
// and returns -1, but OBJ still dies and leaves its remains.  An object without a sprite makes
// an explosion of no area.  Every explosion lasts at least one step.
int32_t GET_EXPLOSION(int32_t OBJ, int32_t EXPTYP, int32_t TRG, bool NOKILL);

// ==== end of passives, wrecks and explosions ====

// ==== projectile, passive and explosion sections (korobjs_missiles_update.cpp, korobjs_passives_update.cpp,
// korobjs_explosions_update.cpp) ==== The per-object pass calls one of these for every object of the kind each frame,
// with TIMER the 50 ms ticks the object ran this frame (0, 1 or more); per-tick work is done TIMER times.

// A projectile: at the end of its life it explodes, turns into a ship or a passive, fades out
// (a beam draws back instead, and its temporary gun goes); until then it waits out its start
// delay, then homes and thrusts unless attached.  Every frame it spins its optic, grows by
// ticks, and an accelerating or homing one has its velocity damped.  A projectile already dead
// does not end a second time.
void AUTO_MISSLE(int32_t OBJ, int32_t TIMER);
// A passive: ends when its time is up, sends out its model's effect now and then, flies as a
// drone between its carrier and the carrier's gun target, brakes when its model says so, shows
// its items in turn, counts its damage ticks down, and a lone drifting one far from the view
// is removed.  An unfiled passive is never a lone one.
void AUTO_PASSIVE(int32_t OBJ, int32_t TIMER);
// An explosion, tick by tick while its phase lasts: its shock once its phase reaches the shock
// phase, its children of every burst kind whose window holds the phase, then the phase counts
// down and the explosion dies at 0 (the one the explosion tool keeps stays).  The tool, while
// active, lets only the kinds of its filter emit (bit 10: the shock).
void AUTO_EXPLOSION(int32_t OBJ, int32_t TIMER);
constexpr uint32_t EXPLOSIONTOOLSHOCKBIT = 1024;

// The ship model of ship S and the passive model of passive P; nullptr for a model index past
// the models.
inline SHIPMODELTYP* ship_model_of(int32_t S) { return model_at(SHIPARRAY, IOBJS[S].ship.SHIPTYPUS); }
inline const PASSIVEMODELTYP* passive_model_of(int32_t P) { return model_at(PASSIVEARRAY, IOBJS[P].pas.PASSIVETYPUS); }

// I names a ship of the store.
inline bool is_ship(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].TYP == SHIP; }
// I names an object of the store that is not marked dead.
inline bool is_alive(int32_t I) { return in_table(I, MAXIOBJS) && (IOBJS[I].STATE & KILL) == 0; }

// The factor a velocity component is damped with this frame: 1 - CLOCK x F, within 0..1.
double velocity_damping(double F);
// (korobjs.cpp) The sound reference SOUND given to object OWNER: an emitter that plays and lists sounds
// becomes OWNER's emitter; a plain sample is played once where object AT is, moving with it, at
// PITCH; an emitter that lists no sounds plays nothing.
void sound_or_emitter(int32_t OWNER, int32_t SOUND, int32_t AT, double PITCH);

// ==== end of projectile, passive and explosion sections ====

// ==== background decorations and their spawners (korobjs_background.cpp) ====
// Decorations are far scenery: drawn behind the world with parallax, never collided.  The
// decoration list from BGOBJHEAD runs from the lowest level to the highest (equal levels newest
// first), which is the order they are drawn in.  A spawner keeps up to its model's MAXN around
// the camera while the camera is within its range; a spawner whose model allows one decoration
// is a landmark: unlimited range, its decoration placed at the spawner on the first pass and
// never dropped for distance.  A depth level below 1 counts as 1, so no decoration is
// infinitely far.  A spawner model without images spawns nothing.

// A new decoration of spawner SPAWNOBJ (-1 none) in level order; the spawner counts one more.
// Returns it, or -1 when the pool is full.
int32_t GET_BGOBJ(int32_t SPAWNOBJ, int32_t IMG, double XX, double YY, double IX, double IY, double ANG, double ARATE,
                  int32_t LEV, double SIZ, double LIT);
// Unlinks it and returns its slot at once; its spawner counts one less.
void FREE_BGOBJ(int32_t ABGOBJ);
// The frame's drift and turn of every decoration; those beyond twice their range from the camera
// on either axis are dropped, except a landmark's.
void CHANGE_BGOBJS();
// Every decoration freed; the spawners refill at their next pass.
void CLEAN_BGOBJS();
// A spawner of spawn model TYPUS at (XX, YY) with range SIZ.  Returns it, or -1 when 100 are
// live or there is no such model.
int32_t GET_SOBJ(int32_t TYPUS, double XX, double YY, int32_t SIZ);
// The frame's spawning: passes over the spawners, one decoration each per pass, until a pass
// makes none or the decoration pool is full.  The first call after INIT_SOBJS scatters each
// spawner's decorations around the spawner; later ones place new ones just out of view.
void DO_SOBJS();

// ==== end of background decorations ====

// ==== obstacle and void avoidance (korobjs_avoidance.cpp) ====

// The obstacle candidates of the last avoidance call, nearest first (squared distances); the
// scene drawing fills the same list for its shadows.
extern int32_t SHADOWLISTOBJ[SHADOWLISTMAXN];
extern double SHADOWLISTDIST[SHADOWLISTMAXN];
extern int32_t SHADOWLISTN;

// A disc of radius SIZE at (X, Y) reaches the void: nothing within WARPDIST - SIZE of the
// centre does, anything else does from its entry's radius - SIZE on.
bool INVOID(double X, double Y, double SIZE);
// OBJ moves out along its own direction from the centre to 250 beyond the field's edge (the
// caller refiles it).
void MOVE_OBJINVOID(int32_t OBJ);
// True when ship OBJ's straight way to its destination crosses the void: it then turns toward
// the centre at half its top speed.  Ship and goal both near the centre, or fewer than 3
// entries apart, are never turned.
bool AVOID_VOID(int32_t OBJ);
// Ship OBJ's nearest large obstacle on the straight way to its destination, from its own and
// the neighbouring grid cells: AVOIDOBJ (-1 none) and AVOIDDIST, its distance along the way.
// Without a destination both stay as they were; a ship that does not steer itself gets none.
void DETERMINE_AVOIDOBJ(int32_t OBJ);

// ==== end of obstacle and void avoidance ====

// ==== purge and structures (korobjs_purge.cpp, korobjs_structs.cpp) ====

// Removes every object marked KILL, once per frame before the behaviour pass: death spreads to
// what the dead own, particles are let go, springs whose ends die are freed and chains cut,
// survivors drop their references to the dead, structures with a dead member are dissolved,
// voices stopped, the mission's kill and loss counters kept, and the slots returned.  The
// player's ship is never freed: it stays as an invisible ghost and the mission is lost.  Only
// chain links and chain effects marked during the purge itself survive it with KILL set.
void PURGE_IOBJS();
// Ship SHIP joins (STEP +1) or leaves (STEP -1) the mission's head counters: the living enemies
// or friends of the camera's side (all foes when the camera follows no ship), and among them
// "prime" or "other".
void count_heads(int32_t SHIP, int32_t STEP);

// Sprite of the invisible structure objects (looked up at start-up; -1 none).
extern int32_t I_CIRCLE;

// Joins touching stations and structurable passives into structures, in passes until a pass
// joins nothing (each followed by a purge), then completes and locks every new structure.
void BUILD_STRUCTS();
// OBJ joins structure ASTRUCT; NOLINK makes a new structure object first (when the store is
// full OBJ stays free).
void ADDTO_STRUCT(int32_t OBJ, int32_t ASTRUCT);
// Dissolves the structure OBJ belongs to: every member becomes free with the structure's
// motion, and the structure object dies with an empty member list.
void DESTROY_STRUCT(int32_t OBJ);

// ==== end of purge and structures ====

// ==== warp field (korobjs_warpfield.cpp) ====
// The play area's boundary: a radius per pseudo-angle cell around the centre (WARPFIELDDIST,
// WARPFIELDLASTDIST of kormain.h, entry WARPFIELDN repeating entry 0).  The centre follows the
// mean position of the objects that count for the field one recalculation late; the radius
// never drops below WARPDIST, and bulges out around every counting object beyond it.

// Cell I of the field, wrapped into 0..WARPFIELDN-1 from either side.
inline int32_t wrap_cell(int64_t I) {
    const int64_t c = I % WARPFIELDN;
    return static_cast<int32_t>(c < 0 ? c + WARPFIELDN : c);
}

constexpr int32_t WARPFIELDPERIOD = 1000;    // ms of game time between recalculations
constexpr int32_t WARPCOUNTSIZE = 300;       // size from which an object counts for the field
constexpr uint32_t DEVICEEMERGENCYKIT = 16;  // ACTIVEDEVICES: the player carries an emergency kit

// Sample numbers of the swallow sounds by mass and of the rescue, -1 while absent; the start-up
// finds them by file name.
extern int32_t SWALLOW_XS_SOUND, SWALLOW_S_SOUND, SWALLOW_M_SOUND, SWALLOW_L_SOUND, SWALLOW_XL_SOUND;
extern int32_t EMERGENCYSOUND;

// The cell (0..WARPFIELDN - 1) of the direction (DX, DY) from the centre: the one whose key is
// nearest among the first key above the direction's and the one before it.
int32_t warpfield_cell(double DX, double DY);
// The size an object counts with (0 for every kind but ships and passives), and whether it
// counts at all: a structure member always does, anything else from WARPCOUNTSIZE on.
int32_t warpfield_size(int32_t OBJ);
bool counts_for_warpfield(int32_t OBJ);

// The field's state as a mission starts it, before its first recalculation: centres at 0, the
// next recalculation due at once, not set up, no pass run.
void reset_warpfield();
// A new computed radius per cell around the centre the last call found; the next centre is the
// mean of the counting objects now (kept as it is when none counts).
void CALC_WARPFIELD();
// Marks every gridded ship (but a protected one) and passive beyond the current radius, with a
// swallow sound by its mass unless the pass is the mission's first, and dents the radius there.
// The player's ship with an emergency kit is rescued instead.
void SWALLOW_WARPFIELD();
// The rescue of the player's ship from the warp field or from a deadly hit: the equipment's
// emergency_rescue; a hook, so tests of the field can count rescues instead.
using EMERGENCYKITPROC = void (*)();
extern EMERGENCYKITPROC EMERGENCYKIT;
// The scene drawing's call every frame: once the game clock reaches WARPFIELDCOUNTER (and
// unless the field is blocked), the next one is due in WARPFIELDPERIOD ms and the field is
// recalculated and swallows.
void WARP_TICK();
// A passive definition of passive type TYPUS drawn with the general generator (the one an
// asteroid field seeds); -1 when the type has no definition.
int32_t GET_ASTEROIDDEF(int32_t TYPUS);

// ==== end of warp field ====

// ==== per-object pass and guns (korobjs_update.cpp, korobjs_gunai.cpp) ====

// Behaviour, animation, fading and emitters advance in ticks of TICKMS of game time; an
// object's COUNTER is the game time of its next tick.
constexpr int32_t TICKMS = 50;

// The attack priorities of a ship lying in wait before it warps in: it engages nothing by
// itself (no hunting manner), its guns still take their sector targets.
constexpr VALPRIORTYP PRIORLURKMUSTER = [] {
    VALPRIORTYP P = PRIORMUSTER;
    for (auto& W : P) W &= ~PRIORHUNTBITS;
    return P;
}();

// A sound reference as a sample: a plain sample as it is, an emitter reference as one of that
// emitter's samples (drawn at random when it has several); -1 for an emitter that does not
// exist or has no samples.
int32_t SOLVE_SOUND(int32_t SOUND);

// The behaviour pass of a frame: every object that was live when it started, newest first,
// dying ones included, runs its ticks (animation, fading, warp distortion), its sound emitter
// and the section of its kind.  Objects made during the pass wait for the next frame.
void AUTO_IOBJS();

// The gun section for gun OBJ with TIMER ticks this frame: target by sector, aim state, turning,
// reload and schedule, firing by the model's fire mode, then the gun's behaviour hook.
void AUTO_GUN(int32_t OBJ, int32_t TIMER);
// One discharge of every due pipe of GUNOBJ on carrier PARENTOBJ; true when a pipe fired.
// Nothing fires before the carrier is fully visible (unless IGNOREFADE), while the gun
// reloads, or when it has no projectile model.
bool FIRE(int32_t PARENTOBJ, int32_t GUNOBJ, bool IGNOREFADE);

// Gun behaviours, chosen by a gun model's CALLBACKNR (gun_behaviours[]).
void AI_GUN_0(int32_t OBJ);   // search light by aim state
void AI_GUN_1(int32_t OBJ);   // light while switched on
void AI_GUN_2(int32_t OBJ);   // removed after one shot, the carrier stops behaving
void AI_GUN_3(int32_t OBJ);   // removed after its salvo
void AI_GUN_4(int32_t OBJ);   // re-arms the carrier's drill slot
void AI_GUN_5(int32_t OBJ);   // search light, removed after its salvo
void AI_GUN_6(int32_t OBJ);   // after its salvo replaced by an empty cargo rack
void AI_GUN_7(int32_t OBJ);   // carrier explodes after 200 ticks
void AI_GUN_8(int32_t OBJ);   // warp-in
void AI_GUN_9(int32_t OBJ);   // carrier explodes after 300 ticks
void AI_GUN_10(int32_t OBJ);  // carrier explodes after 500 ticks, or when the gun fires
void AI_GUN_11(int32_t OBJ);  // warp-in from hiding, then the alarm light
void AI_GUN_12(int32_t OBJ);  // alarm light while the carrier is woken

// ==== end of per-object pass and guns ====

// ==== ship and structure behaviour (korobjs_shipai.cpp) ====

// Course point actions (ACTION of a course point; a branch point adds COURSEBRANCH to one of
// them and names its course in the upper 16 bits of ACTIONPT, its point in the low 8).
constexpr int32_t COURSENEXT = 0, COURSEEND = 1, COURSELAND = 2, COURSEJUMP = 3, COURSESWITCHJUMP = 4;
constexpr int32_t COURSEBRANCH = 0x10;
constexpr int32_t NAVPTNONE = 100;    // NAVPT of a ship whose course has ended
constexpr int32_t COURSEREJOIN = -2;  // COURSE: join the nearest "E" course point next
constexpr int32_t STUNTICKS = 10;     // stun after a heavy loss of hit points
constexpr double STUNLOSS = 0.1;      // the loss within five ticks, of the mass, that stuns

// The ship section of the per-object pass for ship OBJ, with TIMER the 50 ms ticks it ran this
// frame: course points with their branches and actions, the controller (for the camera's ship
// only under the autopilot), the tick counters and the stun rule, then, unless stunned, the
// speeds stepped toward their demands by CLOCK x ACCEL and the drift damped.
void AUTO_SHIP(int32_t OBJ, int32_t TIMER);
// The structure section for structure OBJ: it turns as its driving ship asks, within its own
// turn limit, and its drift is damped; a structure without driver is left alone.  TIMER is not
// used; the pass calls every kind section the same way.
void AUTO_STRUCT(int32_t OBJ, int32_t TIMER);
// One decision of ship OBJ's controller: rolled by a guide, idle, backing out of a collision,
// hunting its target (facing it, or attack runs with flanking and side-steps round friends),
// cruising its course, avoiding the void and obstacles on the way to its goal.  Writes the
// speed demands, the turn demand, CONTROLMODE, the goals and FLANKING.
void CONTROL_SHIP(int32_t OBJ);

// ==== end of ship and structure behaviour ====

// ==== player equipment (korobjs_equipment.cpp) ====
// The inventory (model/items.h) acting on the player's ship, VIEW.REFOBJ: guns and devices
// mounted from it, a unit taken from a slot, repairs, one-shot items, items dropped into
// space, slow motion and the emergency kit's rescue.  Without a player ship (VIEW.REFOBJ no
// live ship) the routines that act on it do nothing to the world.

constexpr uint32_t DEVICEREARTURRET = 64;      // ACTIVEDEVICES: a turret on PLAYERTURRETSLOT
constexpr int32_t SLOWMOTIONDURATION = 30000;  // ms of game time
constexpr int32_t PLAYERSAVEDURATION = 15000;  // ms a warp-saving shot keeps the player protected
constexpr int32_t EMERGENCYREPAIR = 50;        // percent of the mass the rescue repairs

// No gun mounted, no device active, no slow motion or protection pending, no turret model.
void reset_equipment();
// ACTIVEDEVICES := the device codes of the inventory's device items; the turret is mounted anew
// on PLAYERTURRETSLOT while DEVICEREARTURRET is among them.
void UPDATE_DEVICES();
// The player's weapon guns mounted anew for the weapon item in the focused slot, by its stack:
// 1 in slot 1; 2 in slots 4 and 5; 3 in slots 1, 4 and 5 (PLAYERWEAPONOBJS 0, 1, 2 in that
// order); none for any other stack or item.
void UPDATE_PLAYERWEAPONS();
// One unit taken from slot SLOTNR (a weapon's loaded rounds go back to the ammunition store,
// and the rest of its stack is left unloaded); an emptied focused slot hands the focus to the
// nearest occupied slot below it, wrapping from 0 to 19.  Then devices and guns are updated.
// An empty slot or one outside the inventory is left alone.
void DEC_SLOT(int32_t SLOTNR);
// The player's ship repaired by HPS percent of its mass, at most to full; as many damage
// effects end (in two ticks) as the ship shows damage stages fewer.
void APPLY_REPAIR(int32_t HPS);
// The projectile of gun model WEAPONDEF launched from the player's ship, with its sound; with
// WARPSAVE the ship is protected for PLAYERSAVEDURATION and the warp field is recalculated at
// its next tick.  An emitter without samples plays nothing.
void FIRE_ONESHOT(int32_t WEAPONDEF, bool WARPSAVE);
// A passive carrying item ITEMDEFNAME (or the items of a list "a#b#c", in the flotsam
// container) placed near (X, Y) as PLACE_OBJ places it.  Returns the passive; -1 when a name
// is no item (nothing is made) or a list holds more than ITEMINDEXN names (with a warning);
// -2 when there is no passive model for it.
int32_t CREATE_ITEM_PASSIVE(const std::string& ITEMDEFNAME, double X, double Y, int32_t HEADING, double DIST,
                            double STEP);
// SLOWMOTIONDURATION of slow motion toward TUNING.FTIMEMIN, with a zoom and roll shake;
// mission play glides the game speed there and back.
void INIT_SLOWMOTION();
// The rescue the warp field's EMERGENCYKIT hook runs: the rescue sound, one emergency kit used
// up, the warp-saving one-shot fired, the ship repaired by EMERGENCYREPAIR and slow motion
// started; a step whose item or slot is missing is skipped.  It is called from inside object
// walks (the swallow pass, the hit code), so the guns it takes off are not purged at once:
// they die at the frame's own purge.
void emergency_rescue();
// The purge lets the equipment forget OBJ, which dies now.
void forget_equipment_object(int32_t OBJ);

// ==== end of player equipment ====

// ==== collisions, damage, game speed (korobjs_collision.cpp, korobjs_damage.cpp, korobjs_gamespeed.cpp) ====

// The frame's collision pass, after motion and springs: per-frame fields reset; ships against
// ships, passives against passives, ships against passives (each pair of the same or adjacent
// grid cells once); then the projectile phases; then a last pass that settles ships and
// projectiles.  Overlapping bodies are pushed apart and bounce in up to five rounds, a
// structure member's structure held fixed; a ship over a carrier that takes it lands instead
// (no push, drawn above it, guided by it); an object and what it made touch as areas only
// until they have been apart once; a ship pressing against a structure member for more than
// 500 ms is marked STUCKING; passives with a damage model hurt what they touch.  The pairs of
// a phase are listed from the grid before the phase resolves any of them.
void DETECT_COLLISION();
// The projectile phases (korobjs_hits.cpp): every projectile swept along its path of the frame
// in 8-unit steps against the ships, then the passives, of its cell and the neighbours (a beam
// along its length from the muzzle, in 512-unit segments through the grid, stopping where the
// cell pool is full); the nearest hit is kept, a penetrating shot lists each step inside a body.
// Its maker, the maker's structure, see-through passives and passives of the same maker are
// never hit.
void projectile_hit_phases();
// The last pass for a projectile with a hit: nothing if the body is dying by now (the shot goes
// back); a beam is cut to the hit and shows; a sticky shot sticks, a harpoon fastens its chain
// to the body, then the energy is spent as damage (the shot dies when it is gone, else flies on)
// or the shot explodes.
void settle_projectile_hit(int32_t MISSLEOBJ);

// The samples of a metal and of a plain touch (-1 absent); the start-up finds them.
extern int32_t IMPACTMETALSOUND, IMPACTNONMETALSOUND;

// The touch of TRGOBJ and SRCOBJ at (SRCX, SRCY) with summed impulse IERG: below 1, and no mine
// involved, nothing.  Otherwise each side shows its model's impact effect, or as a mine touched
// by a non-mine goes off; the touch sounds (metal when either side is metal, none when a mine
// went off), and the player's view shakes when the player's ship is one of them.  No hit points
// change.
void GET_COLLISION_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG);
// A damaging hit of energy IERG and damage factors DAMFAC on ship or passive TRGOBJ at
// (SRCX, SRCY), from SRCOBJ (a projectile, or a passive with a damage model), showing the impact
// effects of projectile model MISPTR (nullptr none) on the side IMPBORDER.  A ship: pushed by a
// projectile, hit points lost by its immunities, a smoke effect per new damage stage, a scrap
// piece per whole hit point lost (at most 10), pilot stun for the player, electric stun,
// slowing, drain; at 0 hit points (unless PROTECT) it explodes, the kill is counted and an
// enemy drops its loot.  A free passive: pushed, loses hit points, scrap, drain, and ends at 0;
// a structure member passive shows the hit and loses nothing.  Nothing for IERG 0.
void GET_IMPACT(int32_t TRGOBJ, int32_t SRCOBJ, int32_t SRCX, int32_t SRCY, double IERG, const DAMFACTYP& DAMFAC,
                const MISSLEMODELTYP* MISPTR, uint8_t IMPBORDER);
// The impact effect of projectile model MP on OBJ at (X, Y) of its frame, facing away from the
// side BORDER names (opposite sides cancel; nothing for none): IMPACTOVRMETAL when IMPACTSND is
// 1 (metal), else IMPACTOVRNOMETAL.  An effect with its own sound silences the hit (IMPACTSND
// -1).  ANG is not used.
void GET_MISIMPACT(int32_t OBJ, int32_t ANG, int32_t X, int32_t Y, const MISSLEMODELTYP* MP, uint8_t BORDER,
                   int32_t& IMPACTSND);
// min(SP, 10) scrap pieces flying from (X, Y): debris effects with a random image of
// IMGFIRST .. IMGFIRST + IMGN - 1 (the effect's own when IMGFIRST is -1), spinning and fading.
void GET_SCRAP(int32_t SP, int32_t X, int32_t Y, int32_t IMGFIRST, int32_t IMGN);
// The damage smoke of one stage on ship S at (RELX, RELY) of its frame, newest of its
// HEADDAMAGE list (korobjs_ships.cpp); -1 when no effect was made.
int32_t add_damage_smoke(int32_t S, const SHIPMODELTYP& M, int32_t RELX, int32_t RELY);

// The game-time factor FTIME := FS at once, the voices' pitch following; HARD also makes it
// the factor the speed glides toward (FTIMESET).
void CHANGE_TIME(double FS, bool HARD);
// AUTOPILOT := VALUE; nothing when it already is.  Every change drops the player's target and
// the recommended one; switching off also stops the player's ship and clears its heading goal.
void SET_AUTOPILOT(uint32_t VALUE);

// ==== end of collisions, damage, game speed ====

// ==== world step (korobjs_step.cpp) ====

// The trigger check of mission play, run by the world step on the frames the target scan skips;
// mission play fills it in, and until then it does nothing.
using TRIGGERCHECKPROC = void (*)();
extern TRIGGERCHECKPROC TRIGGER_CHECK;
// Counts the steps taken; its parity chooses between the trigger check and the target scan.
extern uint32_t WORLDSTEPN;

// One frame of the world with the frame's clocks as set_frame_clocks left them; nothing while
// the game is paused.  In turn: trigger check or target scan (alternating), the purge pass,
// the body pass, particles, the scenery pass, then the warp field's tick (which acts once per
// WARPFIELDPERIOD of game time).  Mission play runs the same groups itself, with its own steps
// between them and the warp tick left to the scene drawing.
void WORLD_STEP();
// The purge of the dead, and the structures rebuilt when the purge dissolved one.
void world_purge_pass();
// The per-object pass, motion, springs and collisions, after the player's course-point mark
// (NAVPTDELAY) is cleared for the frame.
void world_body_pass();
// Particle sources, background spawners and decorations.
void world_scenery_pass();

// ==== end of world step ====
