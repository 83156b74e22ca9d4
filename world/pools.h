// The world's other pools (particles, springs, grid cells, decorations and their spawners),
// the world state kept beside them, the sound table the world plays through, and the draw-level
// list operations.
#pragma once
#include <cstddef>

#include "world/objects.h"

// ---- particles ----

constexpr int32_t MAXPOBJS = 10000;
constexpr int32_t POBJLIMIT = NOLINK;

// Aligned to a cache line, the fields in the order the passes over every particle read them:
// the purge and the view read the first two lines only, the particle pass the rest as well.
struct alignas(64) POBJTYP {
    POBJTYP() noexcept {}  // not constexpr, see IOBJTYP
    int32_t PRED = POBJLIMIT, NEXT = POBJLIMIT;
    int32_t PARENT = NONE;      // attached to, -1 free
    int32_t SOURCE = NONE;      // emitted by, -1 once that object died
    int32_t PREDLINK = NOLINK;  // newer particle of the chain, or -(owner) for the newest
    int32_t NEXTLINK = NOLINK;  // older particle of the chain
    int32_t IMAGE = NONE;
    int32_t ANGLEA = NONE;  // light-cone opening, -1 no light cone
    double X = 0, Y = 0;
    double ATX = 0, ATY = 0;
    // The view's: where it lies on screen and whether it shows.
    double XVIEW = 0, YVIEW = 0;
    double SIZEFAK = 1;
    int32_t SIZE = 0;
    bool INVIEW = false, POSINVIEW = false;
    // The particle pass's, every frame.
    int32_t DURATION = 0;  // game times
    int32_t FREEWAIT = 0;
    int32_t FADEWAIT = 0;
    int32_t COUNTER = 0;
    double MAXLENGTH = -1;        // -1 unlimited
    double IMPRX = 0, IMPRY = 0;  // per 200 ms
    double LASTSIZEFAK = 1;
    double SIZECHANGE = 1, SIZECHANGERATE = 0;
    double CURSIZEJITTER = 1;
    int32_t REFSIZE = 0;
    int32_t STARTWAIT = 0;
    double ALPHAVAL = 0, ALPHAVALEDGE = 0;
    COLORTYP COLOR{}, COLORCHANGE{}, COLOREDGE{}, COLORCHANGEEDGE{};
    // The tick's and the drawing's.
    double SIZEJITTER = 0;
    double ANGLE = 0;
    double ANGCHANGE = 1;
    int32_t LEVELLISTPRED = NONE, LEVELLISTNEXT = NONE;
    int32_t ANGLEB = 0;
    int32_t ANGLEWORK = 0;
    int32_t ANGJITTER = 0;
    int32_t LEVEL = 0;
    int32_t PSOURCE = NONE;  // particle model
    bool COLORADD = false;
    bool OPTICRND = false;
    bool SHADOW = false;
};

// The packing above, held: what the purge and the view read lies in the first two lines.
static_assert(offsetof(POBJTYP, POSINVIEW) < 2 * 64);

#ifndef KR_READ_ONLY_STATE
extern free_list_pool<POBJTYP, MAXPOBJS, true> particle_pool;
#endif
STATE_REF POBJTYP (&POBJS)[MAXPOBJS] = POOL_STATE(POBJTYP, MAXPOBJS, true)::RECS;
STATE_REF int32_t &POBJHEAD = POOL_STATE(POBJTYP, MAXPOBJS, true)::HEAD,
                  &POBJFREE = POOL_STATE(POBJTYP, MAXPOBJS, true)::FREE,
                  &POBJN = POOL_STATE(POBJTYP, MAXPOBJS, true)::N,
                  &POBJMAXN = POOL_STATE(POBJTYP, MAXPOBJS, true)::MAXN;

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

#ifndef KR_READ_ONLY_STATE
extern free_list_pool<SPRINGTYP, MAXSPRINGS> spring_pool;
#endif
STATE_REF SPRINGTYP (&SPRINGS)[MAXSPRINGS] = POOL_STATE(SPRINGTYP, MAXSPRINGS)::RECS;
STATE_REF int32_t &SPRINGHEAD = POOL_STATE(SPRINGTYP, MAXSPRINGS)::HEAD,
                  &SPRINGFREE = POOL_STATE(SPRINGTYP, MAXSPRINGS)::FREE,
                  &SPRINGN = POOL_STATE(SPRINGTYP, MAXSPRINGS)::N,
                  &SPRINGMAXN = POOL_STATE(SPRINGTYP, MAXSPRINGS)::MAXN;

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

#ifndef KR_READ_ONLY_STATE
extern free_list_pool<QOBJTYP, MAXQOBJS> cell_pool;
#endif
STATE_REF QOBJTYP (&QOBJS)[MAXQOBJS] = POOL_STATE(QOBJTYP, MAXQOBJS)::RECS;
STATE_REF int32_t &QOBJHEAD = POOL_STATE(QOBJTYP, MAXQOBJS)::HEAD, &QOBJFREE = POOL_STATE(QOBJTYP, MAXQOBJS)::FREE,
                  &QOBJN = POOL_STATE(QOBJTYP, MAXQOBJS)::N, &QOBJMAXN = POOL_STATE(QOBJTYP, MAXQOBJS)::MAXN;
// The collision pass's visit mark counter is the play record's PLAY.QCHECKCOUNTER.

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

#ifndef KR_READ_ONLY_STATE
extern free_list_pool<BGOBJTYP, MAXBGOBJS> decoration_pool;
#endif
STATE_REF BGOBJTYP (&BGOBJS)[MAXBGOBJS] = POOL_STATE(BGOBJTYP, MAXBGOBJS)::RECS;
STATE_REF int32_t &BGOBJHEAD = POOL_STATE(BGOBJTYP, MAXBGOBJS)::HEAD,
                  &BGOBJFREE = POOL_STATE(BGOBJTYP, MAXBGOBJS)::FREE, &BGOBJN = POOL_STATE(BGOBJTYP, MAXBGOBJS)::N,
                  &BGOBJMAXN = POOL_STATE(BGOBJTYP, MAXBGOBJS)::MAXN;

constexpr int32_t MAXSOBJS = 100;
constexpr int32_t SOBJLIMIT = NOLINK;

struct SOBJTYP {
    int32_t PRED = SOBJLIMIT, NEXT = SOBJLIMIT;
    double X = 0, Y = 0;
    int32_t TYP = NONE;  // spawn model
    int32_t SIZE = 0;    // range; NOLINK for a single landmark
    int32_t BGN = 0;     // its live decorations
};

#ifndef KR_READ_ONLY_STATE
extern free_list_pool<SOBJTYP, MAXSOBJS> spawner_pool;
#endif
STATE_REF SOBJTYP (&SOBJS)[MAXSOBJS] = POOL_STATE(SOBJTYP, MAXSOBJS)::RECS;
STATE_REF int32_t &SOBJHEAD = POOL_STATE(SOBJTYP, MAXSOBJS)::HEAD, &SOBJFREE = POOL_STATE(SOBJTYP, MAXSOBJS)::FREE,
                  &SOBJN = POOL_STATE(SOBJTYP, MAXSOBJS)::N, &SOBJMAXN = POOL_STATE(SOBJTYP, MAXSOBJS)::MAXN;
// Whether the spawners fill the whole view next (a mission's first frame, a jump of the camera) is
// the play record's PLAY.SOBJFIRSTTIME.

// ---- other world state ----

// The code of the next chain is the play record's PLAY.CURCHAINCODE.

// Camera shake requests.

// The explosion tool's hold on the world.
extern bool TOOLACTIVE;
extern int32_t EXPLOSIONTOOLEXNR;
extern uint32_t EXPLOSIONTOOLFILTER;              // bit i lets fragment slot i fire
constexpr uint32_t EXPLOSIONTOOLSHOCKBIT = 1024;  // and this bit the shock projectile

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

// ---- draw-level lists ----

void INIT_LEVELLISTS();
void INSERT_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP);
void DELETE_LEVELLIST(int32_t ENTRYOBJ, int32_t ENTRYTYP);

// ---- touch sounds ----

// The samples of a metal and of a plain touch (-1 absent); the start-up finds them.
extern int32_t IMPACTMETALSOUND, IMPACTNONMETALSOUND;
