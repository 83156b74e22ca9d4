// The world: every thing in the play area is a record in one of the fixed pools below, and
// every reference between things is an index into a pool.  A pool (world/pool.h) keeps a live
// list from its head along PRED (newest first), a free list through NEXT, a live count and a
// high-water mark; NOLINK (2147483647) ends every list.
//
// A world object (IOBJTYP) is a common part plus one part per kind.  The kind parts share
// storage: only the part of the object's TYP is live, made fresh (make_kind_part) when the
// object is made, and nothing reads another kind's part.  The member initialisers are the
// values a new object of the kind starts from when the factory does not say otherwise;
// reference fields start at their "none".
//
// Records are trivially copyable (strings are fixed character arrays), so a pool is reset and
// compared as plain memory.
#pragma once
#include <algorithm>
#include <cstddef>

#include "framework/myview.h"  // VIEW
#include "framework/surveyor.h"
#include "world/kinds.h"
#include "world/pool.h"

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

constexpr int32_t GUIDEUNDECIDED = -2;  // GUIDINGOBJ of a new ship; -2 and below: undecided
constexpr int32_t NOSUPPRESS = 150;     // SUPPRESSLEVEL: not raised to a carrier's level

struct SHIPPARTTYP {           // TYP = SHIP
    int32_t SHIPTYPUS = NONE;  // ship model
    int32_t CONTROLVAL = 0, ELECTRICVAL = 0, MOVEVAL = 0;
    double MOVEFAC = 1.0;
    SHORTSTRTYP SHIPNAME;       // mission name
    int32_t ENEMYINDEX = NONE;  // enemy catalogue entry
    int32_t STARTNR = NONE;     // mission start entry that made it
    int32_t REGIONNR = NONE;
    int32_t SHIPSPACENR = 0;
    AIPROCTYP AI_SHIP = nullptr;
    int32_t GUIDINGOBJ = GUIDEUNDECIDED;  // -1 free
    int32_t LASTGUIDINGOBJ = GUIDEUNDECIDED;
    int32_t GUIDINGDIST = 0;
    int32_t SUPPRESSLEVEL = NOSUPPRESS;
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
    int32_t HEADDAMAGE = NOLINK;                                   // newest damage smoke (list through PREDEFFECT)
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
    double IMPACTBLOCKLEN = 0;
    double ERG = 0;
    double RATE = 0;
    int32_t ECOUNT = 0;
    uint8_t CLAS = 0;
    int32_t HARPOONSPRING = NONE;
    int32_t MISBEAMTYP = NONE;  // beam model of a beam projectile
    bool ATTACHED = false;
    double DIFFX = 0, DIFFY = 0;  // beam: current and full length
    double OPTICANG = 0;
    double OPTICANGRATE = 0;
    double SIZECHANGE = 0, SIZECHANGERATE = 0;
    int32_t KILLCOUNT = NOLINK;
    int32_t STARTCOUNT = 0;
    int32_t CONTROLSTARTCOUNT = 0;
    // What a penetrating shot went through, last: the large lists stay off the fields above.
    std::array<int32_t, IMPACTLISTMAXN> IMPACTOBJLIST = filled<int32_t, IMPACTLISTMAXN>(NONE);
    std::array<double, IMPACTLISTMAXN> IMPACTXLIST{};
    std::array<double, IMPACTLISTMAXN> IMPACTYLIST{};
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
    PIPEPARTTYP pipe;
    CHAINPARTTYP chain;
    RAYPARTTYP ray;  // the largest, last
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
    bool CHAINED = false;         // a chain link, moved by the spring pass
    bool PERMEABLE = false;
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
    bool STRUCTABLE = false;
    std::array<int32_t, STRUCTNEIGHBORMAXN> STRUCTNEIGHBOR = filled<int32_t, STRUCTNEIGHBORMAXN>(NONE);
    int32_t STRUCTNEIGHBORN = 0;
    int32_t DURATIONCOUNT = NOLINK;  // game time at which it ends
    bool CHAINPOSTPERM = true;
    int32_t EFFECTCOUNTER = 0;
    std::array<int32_t, ITEMINDEXN> ITEMINDEX = filled<int32_t, ITEMINDEXN>(NONE);
    int32_t ITEMCOUNTER = 0, ITEMSCANCOUNTER = 0;
    bool EMPTYMAGAZINE = false;
};

constexpr size_t KINDPARTBYTES =
    std::max({sizeof(SHIPPARTTYP), sizeof(STRUCTPARTTYP), sizeof(GUNPARTTYP), sizeof(MISSLEPARTTYP),
              sizeof(EFFECTPARTTYP), sizeof(EXPLOSIONPARTTYP), sizeof(PASSIVEPARTTYP)});
constexpr size_t KINDPARTWORDS = (KINDPARTBYTES + sizeof(uint64_t) - 1) / sizeof(uint64_t);

// Aligned to a cache line, so the fields every pass reads lie in the record's first six.
struct alignas(64) IOBJTYP {
    // Not constexpr on purpose: a static table of records with member initialisers would
    // otherwise be stored whole in the program image (tens of MB).
    IOBJTYP() noexcept {}

    // What the passes over every object read comes first, packed into the record's first six
    // cache lines in the order the frame needs them: the walk, kind, grid and position; the
    // motion; the carried motion; the carrier offsets and the view; the contact and source
    // fields; the animation.  Then the kept sine and cosine of the heading, the kind's part,
    // whose own first fields are the ones its passes read, and last what only some moments
    // need.  A walk over the live list thus touches a few cache lines of each record, not the
    // whole of it.
    int32_t PRED = IOBJLIMIT;  // next older live object
    int32_t NEXT = IOBJLIMIT;  // next newer live object (not kept for the newest); free-list link
    int32_t PARENT = NONE;
    int32_t ATTACHOBJ = NONE;      // carrier, -1 free
    int32_t LEVELLISTPRED = NONE;  // both -1: in no draw list
    int32_t LEVELLISTNEXT = NONE;
    int32_t QUADRANT = NOLINK;     // grid cell, NOLINK not filed
    int32_t SAMEOBJNEXT = NOLINK;  // next object of the same cell list
    uint8_t TYP = PLACEHOLDER;
    uint8_t STATE = 0;
    bool MOVED = false;
    bool MOVING = false;  // inside MOVE_OBJ: carriers or guides that loop stop here
    bool INVIEW = false, POSINVIEW = false;
    uint8_t TARGTYP = TARGNONE;
    uint8_t FRIENDORFOE = 0;
    double X = 0, Y = 0;
    double ANGLE = 0;

    double RX = 0, RY = 0;  // per 200 ms
    double SPEED = 0;
    double EDGEDIST = 0;
    double KEEPX = 0, KEEPY = 0, KEEPANG = 0;
    double VANGLE = 0;

    double VANGLESET = 0;  // degrees per 30 ms
    double VANGLEMAX = 0;
    double ABSANG = 0;
    double ABSX = 0, ABSY = 0;
    double REALSPEED = 0;
    double ACCEL = 0;
    double DIFFANG = 0;  // remaining turn the turn routine leaves, for every kind

    double ATTACHX = 0, ATTACHY = 0, ATTACHANG = 0;
    double STRETCHX = 1, STRETCHY = 1;
    double XVIEW = 0, YVIEW = 0;
    double DEBITANGLE = NOLINK;  // NOLINK: no demanded heading

    int32_t ATTACHCODE = 0;  // -(own index) while in no structure
    int32_t CREATEDBY = NONE;
    int32_t CREATORCOLLISION = NONE;
    int32_t COUNTER = 0;  // game time of the next 50 ms tick
    int32_t EMITTER = NONE;
    int32_t PSOURCEA = NONE, PSOURCEB = NONE;
    int32_t LEVEL = 0;  // draw level 0..149
    int32_t SIZE = 0;
    int32_t HEIROBJ = NONE;
    int32_t PARTICLES = NOLINK;  // newest particle of the object's chain
    int32_t CHAINSPRING = NONE;  // first spring of the chain-spring list
    bool PSASWITCH = false, PSBSWITCH = false;
    bool PSWITCHOFFPOST = false;
    bool SIGHTED = false;
    bool FOVOBJ = true;
    bool COLORADD = false;
    bool PLAYERORIGIN = false;
    bool IMAGEHOLD = false;
    int32_t SIZEB = 0, SIZEH = 0;
    // The animation and the fade, stepped for every object.
    double IMAGE = 0;  // frame counted from FIRSTIMAGE; -1 animation ended
    int32_t FIRSTIMAGE = NONE;
    int32_t REWINDIMAGE = 0;
    int32_t IMAGEN = 0;
    int32_t IMAGECYCLE = 0;
    int32_t IMAGECYCLEBUFF = 0;
    double IMAGERATE = 0;
    double FADEFAK = 1;
    double FADESTEP = 0;
    bool IMAGEREANIMATE = false;
    bool IMAGEPAUSED = false;

    // The sine and cosine of ANGLE as RELTOABS takes them, derived: made again whenever the
    // heading differs from the one they belong to, so whatever sets ANGLE need not know, and
    // left out of the world's checksum.  On a line of their own beside the kind's part: only
    // the passes that place points on a body read them.
    mutable heading_sincos HEADINGSINCOS;

    // One kind's part at a time, right after the common fields, so a kind's first fields share
    // their pages; a fresh record's storage is zero until make_kind_part.  It starts a cache
    // line, so its first fields lie in as few lines as they can.
    union alignas(64) {
        std::array<uint64_t, KINDPARTWORDS> KINDSTORE{};
        SHIPPARTTYP ship;
        STRUCTPARTTYP strc;
        GUNPARTTYP gun;
        MISSLEPARTTYP mis;
        EFFECTPARTTYP eff;
        EXPLOSIONPARTTYP expl;
        PASSIVEPARTTYP pas;
    };

    // The rest, read by the passes of some kinds or at some moments.
    double LASTCOLLISIONXA = 0, LASTCOLLISIONYA = 0, LASTCOLLISIONXB = 0, LASTCOLLISIONYB = 0;
    double LASTCOLLISIONX = 0, LASTCOLLISIONY = 0, LASTCOLLISIONANG = 0, LASTCOLLISIONFX = 0;
    int32_t EMITTERTICKS = 0;
    int32_t CHANNEL = NONE;  // voice playing for this object: the sound's, left out of the checksum
    double OHP = 0;
    double OM = 0;
    double OJ = 0;
    int32_t COVERCOUNTER = 0;
    int32_t WARPVAL = 0;
    COLORTYP COLOR = C_WHITE;
    int32_t IMAGESIZE = 0;
    int32_t SIZEMIN = 0, SIZEMAX = 0;
    double RADARSIZE = 0;
    double SFAKTOR = 1;
    VALPRIORTYP TARGPRIOR = PRIORMUSTER;
    int32_t PSACOUNT = 0, PSBCOUNT = 0;
    double PSALASTX = 0, PSALASTY = 0, PSBLASTX = 0, PSBLASTY = 0;
    int32_t PSAIMGNR = 0, PSBIMGNR = 0;
    int32_t NEXTSTRUCTOBJ = NOLINK;
};

// The packing above, held: the walk and the position in the first cache line, every field the
// passes over all objects read in the first six.
static_assert(offsetof(IOBJTYP, ANGLE) + sizeof(double) <= 64);
static_assert(offsetof(IOBJTYP, IMAGEPAUSED) + sizeof(bool) <= 6 * 64);
// The kind's part starts on a cache line of its own, and the kept heading pair lies in one.
static_assert(offsetof(IOBJTYP, KINDSTORE) % 64 == 0);
static_assert(offsetof(IOBJTYP, HEADINGSINCOS) / 64 ==
              (offsetof(IOBJTYP, HEADINGSINCOS) + sizeof(heading_sincos) - 1) / 64);

// RELTOABS with O's heading, through the sine and cosine O keeps for it: the same values as
// RELTOABS(O.ANGLE, REFX, ...).  The point of reference stays the caller's, most often O's own.
inline void RELTOABS(const IOBJTYP& O, double REFX, double REFY, double RELX, double RELY, double& ABSX, double& ABSY) {
    RELTOABS(O.HEADINGSINCOS, O.ANGLE, REFX, REFY, RELX, RELY, ABSX, ABSY);
}

// Makes the part of O's kind (O.TYP) fresh, with its starting values; a kind without a part
// (the placeholder) gets zero storage.
inline void make_kind_part(IOBJTYP& O) {
    switch (O.TYP) {
        case SHIP: O.ship = SHIPPARTTYP{}; break;
        case STRUCT: O.strc = STRUCTPARTTYP{}; break;
        case GUN: O.gun = GUNPARTTYP{}; break;
        case MISSLE: O.mis = MISSLEPARTTYP{}; break;
        case EFFECT: O.eff = EFFECTPARTTYP{}; break;
        case TEXPLOSION: O.expl = EXPLOSIONPARTTYP{}; break;
        case ASTEROID: O.pas = PASSIVEPARTTYP{}; break;
        default: O.KINDSTORE = {}; break;
    }
}

// The largest pool: its free list is threaded as it is used, so a mission touches only the
// slots it takes.
#ifndef KR_READ_ONLY_STATE
extern free_list_pool<IOBJTYP, MAXIOBJS, true> object_pool;
#endif
STATE_REF IOBJTYP (&IOBJS)[MAXIOBJS] = POOL_STATE(IOBJTYP, MAXIOBJS, true)::RECS;
STATE_REF int32_t& IOBJHEAD = POOL_STATE(IOBJTYP, MAXIOBJS, true)::HEAD;  // newest live object, IOBJLIMIT none
STATE_REF int32_t& IOBJFREE = POOL_STATE(IOBJTYP, MAXIOBJS, true)::FREE;  // first free slot, MAXIOBJS none
STATE_REF int32_t& IOBJN = POOL_STATE(IOBJTYP, MAXIOBJS, true)::N;
STATE_REF int32_t& IOBJMAXN = POOL_STATE(IOBJTYP, MAXIOBJS, true)::MAXN;

// A kind's part of object I.  Debug builds check the kind.
STATE_ACCESS SHIPPARTTYP& as_ship(int32_t I) {
    assert(IOBJS[I].TYP == SHIP);
    return IOBJS[I].ship;
}
STATE_ACCESS STRUCTPARTTYP& as_struct(int32_t I) {
    assert(IOBJS[I].TYP == STRUCT);
    return IOBJS[I].strc;
}
STATE_ACCESS GUNPARTTYP& as_gun(int32_t I) {
    assert(IOBJS[I].TYP == GUN);
    return IOBJS[I].gun;
}
STATE_ACCESS MISSLEPARTTYP& as_missle(int32_t I) {
    assert(IOBJS[I].TYP == MISSLE);
    return IOBJS[I].mis;
}
STATE_ACCESS EFFECTPARTTYP& as_effect(int32_t I) {
    assert(IOBJS[I].TYP == EFFECT);
    return IOBJS[I].eff;
}
STATE_ACCESS EXPLOSIONPARTTYP& as_explosion(int32_t I) {
    assert(IOBJS[I].TYP == TEXPLOSION);
    return IOBJS[I].expl;
}
STATE_ACCESS PASSIVEPARTTYP& as_passive(int32_t I) {
    assert(IOBJS[I].TYP == ASTEROID);
    return IOBJS[I].pas;
}

// ---- draw-level lists ----

constexpr int32_t LEVELLISTMAXN = 150;
constexpr int32_t LEVELLISTLIMIT = NOLINK;
struct LEVELLISTSTYP {
    int32_t FIRST[LEVELLISTMAXN];  // first entry of each level
    int32_t N[LEVELLISTMAXN];
    int32_t NMAX[LEVELLISTMAXN];
};
extern LEVELLISTSTYP LEVELLISTS;
STATE_REF int32_t (&LEVELLIST)[LEVELLISTMAXN] = LEVELLISTS.FIRST;
STATE_REF int32_t (&LEVELLISTN)[LEVELLISTMAXN] = LEVELLISTS.N;
STATE_REF int32_t (&LEVELLISTNMAX)[LEVELLISTMAXN] = LEVELLISTS.NMAX;
STATE_HIDE(LEVELLISTS)
constexpr int32_t LEVELENTRYOBJ = 0, LEVELENTRYPOBJ = 1;  // ENTRYTYP

// ---- which object ----

// I names a ship of the store.
inline bool is_ship(int32_t I) { return in_table(I, MAXIOBJS) && IOBJS[I].TYP == SHIP; }
// I names an object of the store that is not marked dead.
inline bool is_alive(int32_t I) { return in_table(I, MAXIOBJS) && (IOBJS[I].STATE & KILL) == 0; }
// Two objects are foes when their side bit sets share no bit.
inline bool are_foes(int32_t A, int32_t B) { return (IOBJS[A].FRIENDORFOE & IOBJS[B].FRIENDORFOE) == 0; }

// The player's ship: the object the view follows, as the view names it (it may be dead, gone or
// none), and whether that is a ship of the store.
inline int32_t player_ship() { return VIEW.REFOBJ; }
inline bool player_ship_live() { return is_ship(player_ship()); }
