// The definition store: the model records of every object kind, their arrays, and the race
// profiles that scale ship values.
//
// A model is referred to by its index in its kind's array, which is also its index in the
// kind's name list (kormain.h); -1 means none.  Records are plain C++ in memory; their packed
// byte layout is in packedlayout.h, the twelve kinds' table in defkinds.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- capacities and shared values ----

constexpr int32_t DEFARRAYMAXN = 10000;  // models of one kind
constexpr int32_t LANGNAMEN = 2;         // display names per model, one per interface language
constexpr int32_t SPECIALN = 7;          // special-ability factors of a ship
constexpr int32_t DAMAGEN = 7;           // damage kinds
constexpr int32_t BEHAVEN = 10;          // ship behaviour bits named in the files
constexpr int32_t TARGTYPN = 20;         // target types
constexpr int32_t GUNMOUNTMAXN = 20;     // gun mounts of a ship
constexpr int32_t ROCKETMOUNTMAXN = 10;  // rocket mounts of a ship
constexpr int32_t JETMAXN = 8;           // engines of a ship
constexpr int32_t PIPEMAXN = 4;          // barrels of a gun
constexpr int32_t EXPLOSIONSLOTN = 10;   // fragment slots of an explosion
constexpr int32_t PASSIVECHILDN = 10;    // children of a passive
constexpr int32_t RAYMAXN = 4;           // rays of a beam
constexpr int32_t SPAWNIMAGEMAXN = 20;   // images of a spawner
constexpr int32_t EMITTERSOUNDN = 10;    // samples of a sound emitter

constexpr int32_t EMITTERSOUNDBASE = 100000;  // a sound reference from here on names an emitter
constexpr float SFAKTORNORM = 1.5f;           // every image scale of a definition is multiplied by it

// Damage kinds, in the order of the damage factors.
enum TDAMAGE : int32_t { DAMSTRUCTURE, DAMIMPULS, DAMPILOT, DAMELECTRIC, DAMENERGY, DAMSHIELD, DAMMOVE };
// Ship module types that the game sets and tests by number.
enum TSUBTYP : int32_t { SUBTYPNORMAL = 0, SUBTYPGHOST = 1, SUBTYPHANGAR = 2, SUBTYPALLOUT = 3, SUBTYPPLAYERIN = 4 };
// Particle kinds, spring modes, ray shapes.
enum TPARTICLETYP : int32_t { PFREE, PCHILD, PECHO, PTRACE, PFREEX, PECHOX, PECHOCHILD, PLIGHT, PTRACECHILD };
enum TSPRINGMODE : int32_t { SPROPE, SPSPRING, SPAIRBAG };
enum TRAYTYP : int32_t { RAYSIMPLE, RAYFRACTAL, RAYSINUS, RAYRANDOM };
// Gun fire modes (GCTRLAUTO only at run time) and turning bits.
enum TGUNCTRL : int32_t { GCTRLNORMAL = 0, GCTRLAUTO = 2, GCTRLNEVER = 3, GCTRLALWAYS = 4, GCTRLRANDOM = 5 };
enum TTURNTYP : int32_t { TNOTURN = 0, TTURNABLE = 1, TPERMATURN = 2 };
// Ship behaviour bits (IRAM is the ram bit plus bit 8).
constexpr int32_t AVOID = 1, TURBO = 2, SHAKEOFF = 4, HUNT = 8, TURNAWAY = 16, CRUISE = 32, LURK = 64, RAM = 128,
                  IRAM = 384, GRAV = 512;

// ---- the race profile ----

struct RACEMODELTYP {  // multiplies a ship's race-relative factors
    double HPFACTOR = 0;
    double SHIELD = 0;
    double ENGINE = 0;
    double TURNING = 0;
    double FAHEAD = 0;  // thrust factors: a 0 makes the race unable to thrust that way
    double FBACK = 0;
    double FSIDE = 0;
    double SPECIAL[SPECIALN] = {};
    double IMMUNE[DAMAGEN] = {};  // damage factors, in damage kind order
};

// ---- the model records, fields in their packed order ----

struct SHIPMODELTYP {  // a vessel, turret, station or structure module
    std::string NAM[LANGNAMEN];
    int32_t RACE = 0;  // -1: unknown race, factors not scaled
    int32_t TARGTYP = 0;
    int32_t SUBTYP = 0;
    int32_t DISCOVERSTATE = 0;  // game state: 0 unknown, 1 found, 2 recorded
    int32_t EXITUS[3] = {};     // game state: kill and loss counters of a level
    bool FOVGHOST = false;      // does not block sight
    bool WARPSAVE = false;
    bool METAL = false;
    bool MINE = false;
    bool BREAKSTRUCT = false;  // breaks into debris instead of leaving a wreck
    double HPFACTOR = 0;       // race-scaled factors
    double SHIELD = 0;
    double ENGINE = 0;
    double TURNING = 0;
    double SPECIAL[SPECIALN] = {};
    double IMMUNE[DAMAGEN] = {};
    int32_t SHIELDTYP = 0;   // effect
    int32_t FIRSTIMAGE = 0;  // sprite
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;   // NOLINK: endless
    int32_t KLON = 0;         // ship whose mount points this one takes
    int32_t LEVEL = 0;        // draw level
    double SFAKTOR = 0;       // scale in use (the file's, then derived)
    double SFAKTORFILE = 0;   // scale as written in the file
    int32_t FIELDMISSLE = 0;  // missile
    int32_t FIELDN = 0;       // derived
    uint32_t FIELDMASK = 0;
    int32_t BEHAV = 0;  // behaviour bits
    int32_t FOLLOWDURATION = 0;
    int32_t DISTVMAX = 0;
    int32_t DISTV0 = 0;
    int32_t DISTFLANKON = 0;
    int32_t DISTFLANKOFF = 0;
    double FLANKSPEED = 0;
    uint32_t TARGPRESET[TARGTYPN] = {};  // attack priority per target type
    int32_t GUNS[GUNMOUNTMAXN] = {};     // gun per mount, -1 none
    int32_t GUNLEVEL[GUNMOUNTMAXN] = {};
    int32_t GUNX[GUNMOUNTMAXN] = {};  // derived mount points
    int32_t GUNY[GUNMOUNTMAXN] = {};
    int32_t GUNANG[GUNMOUNTMAXN] = {};      // direction, eighths of a turn
    int32_t MISSLES[ROCKETMOUNTMAXN] = {};  // rocket per mount, -1 none
    int32_t MISX[ROCKETMOUNTMAXN] = {};
    int32_t MISY[ROCKETMOUNTMAXN] = {};
    int32_t MISANG[ROCKETMOUNTMAXN] = {};
    int32_t MISDROPANG[ROCKETMOUNTMAXN] = {};
    int32_t MISDROPSPEED[ROCKETMOUNTMAXN] = {};
    int32_t CHILD = 0;        // wreck passive
    int32_t DAMFIRSTIMG = 0;  // sprite
    int32_t DAMIMGN = 0;
    int32_t DAMPSA = 0;  // particle sources
    int32_t DAMPSB = 0;
    int32_t IMPACT = 0;        // effect
    std::string EXPLOSIONTXT;  // as written: the explosion is chosen from it by size
    int32_t EXPLOSION = 0;
    int32_t JETN = 0;            // derived
    int32_t JETS[JETMAXN] = {};  // flame effect per engine
    int32_t JETTYP[JETMAXN] = {};
    int32_t JETX[JETMAXN] = {};
    int32_t JETY[JETMAXN] = {};
    int32_t JETDIRMASK[JETMAXN] = {};  // directions the engine fires in, 4 bits
    int32_t JETANG[JETMAXN] = {};
    double FAHEAD = 0;  // race-scaled thrust factors
    double FBACK = 0;
    double FSIDE = 0;
    int32_t JETSOUND = 0;     // sound reference
    int32_t WAKEUPSOUND = 0;  // sample
    bool HOVER = false;
};

struct WEAPONMODELTYP {  // a gun
    std::string NAM[LANGNAMEN];
    int32_t RACE = 0;
    int32_t SIZECLASS = 0;
    int32_t EDITTYP = 0;    // weapon type of the editors
    int32_t MISSLETYP = 0;  // missile fired
    int32_t FIRESPEC = 0;   // fire mode, TGUNCTRL
    int32_t SALVO = 0;
    int32_t GUNREP = 0;
    int32_t KICK = 0;
    double RECOIL = 0;
    double MISSLEPOS = 0;
    int32_t FIRSTIMAGE = 0;
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;
    double SFAKTOR = 0;
    int32_t SHELLIMAGE = 0;   // sprite
    int32_t CASEEFFECT = 0;   // effect
    int32_t POSTPASSIVE = 0;  // passive
    bool TARGETING = false;   // aims by itself
    int32_t LEFTMAXANG = 0;
    int32_t RIGHTMAXANG = 0;
    int32_t TURNTYP = 0;  // TTURNABLE, TPERMATURN bits
    double TURNINGFACTOR = 0;
    double RANGEMOD = 0;
    bool FRONTONLY = false;
    bool FRIENDLYFIRE = false;
    double FPARENTMAXV = 0;
    double FPARENTMAXVANG = 0;
    int32_t CTRLADD = 0;
    int32_t PARENTCTRLADD = 0;
    double FIRESLOPE = 0;
    int32_t FLASH = 0;           // effect
    int32_t SBEAM = 0;           // beam
    int32_t CARRIERPASSIVE = 0;  // passive
    int32_t DEKOIMAGE = 0;       // sprite
    int32_t CHAINATTACK = 0;     // chains
    int32_t CHAINCHILL = 0;
    int32_t LIGHTPARTICLE = 0;  // particle source
    int32_t CALLBACKNR = 0;     // -1 none
    int32_t GRAINANG = 0;
    int32_t SPREADN = 0;  // derived
    uint32_t SPREADMASK = 0;
    int32_t PIPEN = 0;
    int32_t PIPEHOR[PIPEMAXN] = {};
    int32_t PIPEVER[PIPEMAXN] = {};
    int32_t PIPEMASK[PIPEMAXN] = {};  // 4 bits per barrel
    int32_t SOUND = 0;                // sound reference
};

struct MISSLEMODELTYP {  // a rocket or a missile (projectile)
    std::string NAM[LANGNAMEN];
    int32_t RACE = 0;
    int32_t SIZECLASS = 0;
    int32_t VALUE = 0;
    int32_t MAXSPEED = 0;
    int32_t SPEEDSCATTER = 0;
    int32_t ACCEL = 0;
    double SRCIMPULSE = 0;
    int32_t MAXANGRATE = 0;
    int32_t OPTICANGRATE = 0;
    double SIZECHANGE = 0;
    double SIZECHANGERATE = 0;
    double BLOCK = 0;
    int32_t DURATION = 0;  // ticks of 50 ms
    int32_t DURATIONSCATTER = 0;
    int32_t STARTTIME = 0;
    int32_t FADEINDURATION = 0;
    int32_t FADEOUTPOSTDURATION = 0;
    int32_t TOTALDURATION = 0;  // derived
    int32_t RANGE = 0;          // derived
    double MAXSPEEDREAL = 0;    // derived
    double ERG = 0;
    double RATE = 0;
    int32_t DELAY = 0;
    double USAGE = 0;
    double DAMFAC[DAMAGEN] = {};
    int32_t DAMDIRECT = 0;  // bit per damage kind
    int32_t FIRSTIMAGE = 0;
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;
    bool IMAGEHOLD = false;
    int32_t REWINDIMAGE = 0;
    int32_t LEVEL = 0;
    double SFAKTOR = 0;
    bool STICKY = false;
    int32_t STICKDURATION = 0;  // 0: no limit
    bool STICKPARTICLES = false;
    bool FIXED = false;             // derived
    int32_t ONESHOTBEAMGUNDEF = 0;  // gun
    int32_t CONTROL = 0;
    int32_t CONTROLSTARTTIME = 0;
    int32_t CHAIN = 0;
    double CHAINOFS = 0;
    double RETRACTFACTOR = 0;
    int32_t RETRACTSTEP = 0;
    double MASS = 0;
    int32_t EXPLOSION = 0;
    bool PENETRATE = false;
    int32_t COLLISIONDIST = 0;
    int32_t IMPACTOVRMETAL = 0;  // effects
    int32_t IMPACTOVRNOMETAL = 0;
    bool IMPACTMISSILE = false;
    int32_t CREATEOBJ = 0;  // ship when CREATEFLAG, else passive
    bool CREATEFLAG = false;
    bool REINFORCEMENT = false;
    int32_t TEMPLATEREGION = 0;  // run time
    int32_t TEMPLATEINDEX = 0;
    int32_t WARNING = 0;
    int32_t SOUND = 0;
    int32_t PSOURCEA = 0;
    int32_t PSOURCEB = 0;
    float COLOR[4] = {};
    bool COLORADD = false;
};

struct EXPLOSIONMODELTYP {
    int32_t REFAREA = 0;  // area the fragment counts are meant for
    int32_t SIZE = 0;
    int32_t DURATION = 0;                 // steps; -1 from the exploding object's area
    int32_t MISTYP[EXPLOSIONSLOTN] = {};  // fragment missile per slot, -1 unused
    int32_t MISSOUND[EXPLOSIONSLOTN] = {};
    int32_t MISGRAINANG[EXPLOSIONSLOTN] = {};
    int32_t MISSPREADN[EXPLOSIONSLOTN] = {};  // derived
    uint32_t MISSPREADMASK[EXPLOSIONSLOTN] = {};
    double MISN[EXPLOSIONSLOTN] = {};
    double MISSTART[EXPLOSIONSLOTN] = {};
    double MISSTOP[EXPLOSIONSLOTN] = {};
    int32_t SHOCKMISSLETYP = 0;
    double SHOCKMISSLESTART = 0;
    int32_t SOUND = 0;
    int32_t HUBPASSIVETYP = 0;
    bool INHERITCREATOR = false;
};

struct EFFECTMODELTYP {
    int32_t FIRSTIMAGE = 0;
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;
    bool IMAGEHOLD = false;
    int32_t LEVEL = 0;
    double SFAKTOR = 0;
    int32_t SOUND = 0;
    int32_t FXMISSLETYP = 0;
    int32_t FXGRAINANG = 0;
    int32_t FXSPREADN = 0;  // derived
    uint32_t FXSPREADMASK = 0;
    int32_t PSOURCEA = 0;
    int32_t PSOURCEB = 0;
    float COLOR[4] = {};
    bool COLORADD = false;
};

struct PARTICLEMODELTYP {  // a particle source
    int32_t TYP = 0;       // TPARTICLETYP
    int32_t FIRSTIMAGE = 0;
    int32_t IMAGEN = 0;
    bool IMAGERND = false;
    int32_t N = 0;
    int32_t DELAY = 0;
    int32_t DELAYSCATTER = 0;
    double INTERVAL = 0;
    int32_t XSCATTER = 0;
    int32_t YSCATTER = 0;
    double POSXFACTOR = 0;
    double POSYFACTOR = 0;
    int32_t DIR = 0;
    int32_t DIRSCATTER = 0;
    bool OPTICANGRND = false;
    int32_t ANGALPHA = 0;
    int32_t ANGBETA = 0;
    double ANGCHANGING = 0;
    int32_t ANGJITTERING = 0;
    bool SHADOWFLAG = false;
    int32_t SIZE = 0;
    int32_t SIZESCATTER = 0;
    double SIZEJITTERING = 0;
    double SIZECHANGING = 0;
    double SIZECHANGINGRATE = 0;
    int32_t SPEED = 0;
    int32_t SPEEDSCATTER = 0;
    int32_t MAXLENGTH = 0;
    int32_t DURATION = 0;
    int32_t STARTCOUNT = 0;
    int32_t FADECOUNT = 0;
    double UNPARENTTIME = 0;
    float COLOR[4] = {};
    float COLOREDGE[4] = {};
    float COLORCHANGING[4] = {};
    float COLORCHANGINGEDGE[4] = {};
    bool COLORADD = false;
    int32_t LEVEL = 0;
    int32_t STATN = 0;     // run time: live particles of this source model
    int32_t STATMAXN = 0;  // and their high-water mark
};

struct PASSIVEMODELTYP {  // asteroids, debris, pickups, chain links, ...
    std::string NAM[LANGNAMEN];
    int32_t TYP = 0;            // passive type
    int32_t DISCOVERSTATE = 0;  // game state
    bool METAL = false;
    bool MINE = false;
    int32_t DAMAGEMIS = 0;  // missile whose damage values apply
    bool PERMEABLE = false;
    bool COLLISIONNOSPIN = false;
    bool IMPULSEBREAKING = false;
    double HPFACTOR = 0;
    int32_t IMAGE = 0;
    int32_t LEVEL = 0;  // -1: the caller's
    int32_t CHILD[PASSIVECHILDN] = {};
    int32_t DAMFIRSTIMG = 0;
    int32_t DAMIMGN = 0;
    int32_t IMPACT = 0;
    std::string EXPLOSIONTXT;
    int32_t EXPLOSION = 0;
    int32_t REPLACEPS = 0;
    int32_t DURATION = 0;  // ms, NOLINK endless
    double IMMUNESTRUCTURE = 0;
    int32_t SPEED = 0;
    int32_t MAXANGRATE = 0;
    int32_t EFFECT = 0;
    int32_t EFFECTLOCATION = 0;  // 0 default, 1 edge, 2 tree
    int32_t EFFECTWAIT = 0;
    int32_t EFFECTWAITSCATTER = 0;
    int32_t EFFECTDURATION = 0;
    int32_t CARRYEXPLOSION = 0;
};

struct BEAMMODELTYP {  // up to four rays between a gun and its hit
    int32_t EXTENDTYP = 0;
    bool HITQUIT = false;
    double POSTHITSPEEDFACTOR = 0;
    int32_t VISIBELTYP = 0;
    int32_t ANIMATETYP = 0;
    bool FADEFRONT = false;
    int32_t STEPSIZE = 0;
    int32_t RAYN = 0;
    int32_t EFFECTTYP[RAYMAXN] = {};
    int32_t RAYTYP[RAYMAXN] = {};
    double VAL1[RAYMAXN] = {};
    double VAL2[RAYMAXN] = {};
    double VAL3[RAYMAXN] = {};
    bool HIDEMAIN = false;
    bool REL[RAYMAXN] = {};
    double SCATTERFRONT[RAYMAXN] = {};
    double SCATTERBACK[RAYMAXN] = {};
    bool SCATTERDAMPFRONT[RAYMAXN] = {};
    bool SCATTERDAMPBACK[RAYMAXN] = {};
    bool WIDTHDAMPFRONT[RAYMAXN] = {};
    bool WIDTHDAMPBACK[RAYMAXN] = {};
    double WIDTHFRONT[RAYMAXN] = {};
    double WIDTHBACK[RAYMAXN] = {};
    double WIDTHJITTERFRONT[RAYMAXN] = {};
    double WIDTHJITTERBACK[RAYMAXN] = {};
    float COLORFRONT[RAYMAXN][4] = {};
    float COLORBACK[RAYMAXN][4] = {};
    float COLORJITTERFRONT[RAYMAXN][4] = {};
    float COLORJITTERBACK[RAYMAXN][4] = {};
    int32_t LOCALLEVEL[RAYMAXN] = {};
    int32_t RAYORDER[RAYMAXN] = {};  // rays in drawing order
};

struct CHAINMODELTYP {  // a spring chain of passive links
    int32_t PASSIVETYP = 0;
    int32_t EFFECTTYP = 0;
    double SPRINGCONST = 0;
    double SPRINGLENGTH = 0;
    int32_t SPRINGN = 0;
    int32_t SPRINGMODE = 0;  // TSPRINGMODE
    int32_t OFFSET = 0;
    double CHAINFRICTION = 0;
    bool COLLIDE = false;
    bool PERMANENT = false;
    int32_t CUTSPRINGDUR = 0;
    int32_t DURATION = 0;
};

struct SPAWNMODELTYP {  // background decoration spawned at depth
    std::string NAM;
    double MOVEFAK = 0;
    double ANGFAK = 0;
    int32_t MINZ = 0;
    int32_t MAXZ = 0;
    double SIZE = 0;
    double LIGHT = 0;
    int32_t MAXN = 0;
    int32_t IMAGEN = 0;
    int32_t IMAGE[SPAWNIMAGEMAXN] = {};
};

struct EMITTERMODELTYP {  // a set of samples played with a pattern
    int32_t SOUNDN = 0;
    int32_t SOUNDS[EMITTERSOUNDN] = {};
    int32_t PLAYTYPE = 0;
    int32_t DELAY = 0;
    int32_t DELAYSCATTER = 0;
    int32_t TEMPOTYPE = 0;
    double TEMPORANGE = 0;
    double TEMPOOFS = 0;
};

// ---- the store ----

// Sized once by the loader from the kind's name list and never resized afterwards, so indices
// stay valid; empty until loaded.
extern std::vector<SHIPMODELTYP> SHIPARRAY;
extern std::vector<WEAPONMODELTYP> WEAPONARRAY;
extern std::vector<MISSLEMODELTYP> ROCKETARRAY;
extern std::vector<MISSLEMODELTYP> MISSLEARRAY;
extern std::vector<EXPLOSIONMODELTYP> EXPLOSIONARRAY;
extern std::vector<BEAMMODELTYP> BEAMARRAY;
extern std::vector<CHAINMODELTYP> CHAINARRAY;
extern std::vector<EFFECTMODELTYP> EFFECTARRAY;
extern std::vector<PARTICLEMODELTYP> PARTICLEARRAY;
extern std::vector<PASSIVEMODELTYP> PASSIVEARRAY;
extern std::vector<SPAWNMODELTYP> SPAWNARRAY;
extern std::vector<EMITTERMODELTYP> EMITTERARRAY;
extern std::vector<RACEMODELTYP> RACEARRAY;

// Releases one array; an empty one is left alone, so it may be called again.
template <class T>
void FREE_OBJARRAY(std::vector<T>& P) {
    std::vector<T>().swap(P);
}

// Makes P hold N zeroed records.  More than DEFARRAYMAXN, or no memory: the fatal error
// MESSAGE ("shiparray out of memory"), P left empty, false.
template <class T>
bool allocate_objarray(std::vector<T>& P, int32_t N, const std::string& MESSAGE);
