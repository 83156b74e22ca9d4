// The definition store: the model records of every object kind, their arrays, and the race
// profiles that scale ship values.
//
// A model is referred to by its index in its kind's array, which is also its index in the
// kind's name list (kormain.h); -1 means none.  Records are plain C++ in memory.  Their packed
// byte layout (the record format of the packed definition files) is given by PACKED_FIELDS:
// every field with its byte offset, in layout order; the static assertions below prove the
// offsets gapless and the record sizes right, and PACK_RECORD / UNPACK_RECORD convert.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// ---- capacities and shared values ----

constexpr int32_t DEFARRAYMAXN = 10000;    // models of one kind
constexpr int32_t LANGNAMEN = 2;           // display names per model, one per interface language
constexpr int32_t SPECIALN = 7;            // special-ability factors of a ship
constexpr int32_t DAMAGEN = 7;             // damage kinds
constexpr int32_t BEHAVEN = 10;            // ship behaviour bits named in the files
constexpr int32_t TARGTYPN = 20;           // target types
constexpr int32_t GUNMOUNTMAXN = 20;       // gun mounts of a ship
constexpr int32_t ROCKETMOUNTMAXN = 10;    // rocket mounts of a ship
constexpr int32_t JETMAXN = 8;             // engines of a ship
constexpr int32_t PIPEMAXN = 4;            // barrels of a gun
constexpr int32_t EXPLOSIONSLOTN = 10;     // fragment slots of an explosion
constexpr int32_t PASSIVECHILDN = 10;      // children of a passive
constexpr int32_t RAYMAXN = 4;             // rays of a beam
constexpr int32_t SPAWNIMAGEMAXN = 20;     // images of a spawner
constexpr int32_t EMITTERSOUNDN = 10;      // samples of a sound emitter

constexpr int32_t EMITTERSOUNDBASE = 100000;  // a sound reference from here on names an emitter
constexpr float SFAKTORNORM = 1.5f;            // every image scale of a definition is multiplied by it

// Damage kinds, in the order of the damage factors.
enum TDAMAGE : int32_t { DAMSTRUCTURE, DAMIMPULS, DAMPILOT, DAMELECTRIC, DAMENERGY, DAMSHIELD, DAMMOVE };
// Ship module types that the game sets and tests by number.
enum TSUBTYP : int32_t { SUBTYPALLOUT = 3, SUBTYPPLAYERIN = 4 };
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

struct RACEMODELTYP {             // multiplies a ship's race-relative factors
    double HPFACTOR = 0;
    double SHIELD = 0;
    double ENGINE = 0;
    double TURNING = 0;
    double FAHEAD = 0;            // thrust factors: a 0 makes the race unable to thrust that way
    double FBACK = 0;
    double FSIDE = 0;
    double SPECIAL[SPECIALN] = {};
    double IMMUNE[DAMAGEN] = {};  // damage factors, in damage kind order
};

// ---- the model records, fields in their packed order ----

struct SHIPMODELTYP {                       // a vessel, turret, station or structure module
    std::string NAM[LANGNAMEN];
    int32_t RACE = 0;                       // -1: unknown race, factors not scaled
    int32_t TARGTYP = 0;
    int32_t SUBTYP = 0;
    int32_t DISCOVERSTATE = 0;              // game state: 0 unknown, 1 found, 2 recorded
    int32_t EXITUS[3] = {};                 // game state: kill and loss counters of a level
    bool FOVGHOST = false;                  // does not block sight
    bool WARPSAVE = false;
    bool METAL = false;
    bool MINE = false;
    bool BREAKSTRUCT = false;               // breaks into debris instead of leaving a wreck
    double HPFACTOR = 0;                    // race-scaled factors
    double SHIELD = 0;
    double ENGINE = 0;
    double TURNING = 0;
    double SPECIAL[SPECIALN] = {};
    double IMMUNE[DAMAGEN] = {};
    int32_t SHIELDTYP = 0;                  // effect
    int32_t FIRSTIMAGE = 0;                 // sprite
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;                 // NOLINK: endless
    int32_t KLON = 0;                       // ship whose mount points this one takes
    int32_t LEVEL = 0;                      // draw level
    double SFAKTOR = 0;                     // scale in use (the file's, then derived)
    double SFAKTORFILE = 0;                 // scale as written in the file
    int32_t FIELDMISSLE = 0;                // missile
    int32_t FIELDN = 0;                     // derived
    uint32_t FIELDMASK = 0;
    int32_t BEHAV = 0;                      // behaviour bits
    int32_t FOLLOWDURATION = 0;
    int32_t DISTVMAX = 0;
    int32_t DISTV0 = 0;
    int32_t DISTFLANKON = 0;
    int32_t DISTFLANKOFF = 0;
    double FLANKSPEED = 0;
    uint32_t TARGPRESET[TARGTYPN] = {};     // attack priority per target type
    int32_t GUNS[GUNMOUNTMAXN] = {};        // gun per mount, -1 none
    int32_t GUNLEVEL[GUNMOUNTMAXN] = {};
    int32_t GUNX[GUNMOUNTMAXN] = {};        // derived mount points
    int32_t GUNY[GUNMOUNTMAXN] = {};
    int32_t GUNANG[GUNMOUNTMAXN] = {};      // direction, eighths of a turn
    int32_t MISSLES[ROCKETMOUNTMAXN] = {};  // rocket per mount, -1 none
    int32_t MISX[ROCKETMOUNTMAXN] = {};
    int32_t MISY[ROCKETMOUNTMAXN] = {};
    int32_t MISANG[ROCKETMOUNTMAXN] = {};
    int32_t MISDROPANG[ROCKETMOUNTMAXN] = {};
    int32_t MISDROPSPEED[ROCKETMOUNTMAXN] = {};
    int32_t CHILD = 0;                      // wreck passive
    int32_t DAMFIRSTIMG = 0;                // sprite
    int32_t DAMIMGN = 0;
    int32_t DAMPSA = 0;                     // particle sources
    int32_t DAMPSB = 0;
    int32_t IMPACT = 0;                     // effect
    std::string EXPLOSIONTXT;               // as written: the explosion is chosen from it by size
    int32_t EXPLOSION = 0;
    int32_t JETN = 0;                       // derived
    int32_t JETS[JETMAXN] = {};             // flame effect per engine
    int32_t JETTYP[JETMAXN] = {};
    int32_t JETX[JETMAXN] = {};
    int32_t JETY[JETMAXN] = {};
    int32_t JETDIRMASK[JETMAXN] = {};       // directions the engine fires in, 4 bits
    int32_t JETANG[JETMAXN] = {};
    double FAHEAD = 0;                      // race-scaled thrust factors
    double FBACK = 0;
    double FSIDE = 0;
    int32_t JETSOUND = 0;                   // sound reference
    int32_t WAKEUPSOUND = 0;                // sample
    bool HOVER = false;
};

struct WEAPONMODELTYP {                     // a gun
    std::string NAM[LANGNAMEN];
    int32_t RACE = 0;
    int32_t SIZECLASS = 0;
    int32_t EDITTYP = 0;                    // weapon type of the editors
    int32_t MISSLETYP = 0;                  // missile fired
    int32_t FIRESPEC = 0;                   // fire mode, TGUNCTRL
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
    int32_t SHELLIMAGE = 0;                 // sprite
    int32_t CASEEFFECT = 0;                 // effect
    int32_t POSTPASSIVE = 0;                // passive
    bool TARGETING = false;                 // aims by itself
    int32_t LEFTMAXANG = 0;
    int32_t RIGHTMAXANG = 0;
    int32_t TURNTYP = 0;                    // TTURNABLE, TPERMATURN bits
    double TURNINGFACTOR = 0;
    double RANGEMOD = 0;
    bool FRONTONLY = false;
    bool FRIENDLYFIRE = false;
    double FPARENTMAXV = 0;
    double FPARENTMAXVANG = 0;
    int32_t CTRLADD = 0;
    int32_t PARENTCTRLADD = 0;
    double FIRESLOPE = 0;
    int32_t FLASH = 0;                      // effect
    int32_t SBEAM = 0;                      // beam
    int32_t CARRIERPASSIVE = 0;             // passive
    int32_t DEKOIMAGE = 0;                  // sprite
    int32_t CHAINATTACK = 0;                // chains
    int32_t CHAINCHILL = 0;
    int32_t LIGHTPARTICLE = 0;              // particle source
    int32_t CALLBACKNR = 0;                 // -1 none
    int32_t GRAINANG = 0;
    int32_t SPREADN = 0;                    // derived
    uint32_t SPREADMASK = 0;
    int32_t PIPEN = 0;
    int32_t PIPEHOR[PIPEMAXN] = {};
    int32_t PIPEVER[PIPEMAXN] = {};
    int32_t PIPEMASK[PIPEMAXN] = {};        // 4 bits per barrel
    int32_t SOUND = 0;                      // sound reference
};

struct MISSLEMODELTYP {                     // a rocket or a missile (projectile)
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
    int32_t DURATION = 0;                   // ticks of 50 ms
    int32_t DURATIONSCATTER = 0;
    int32_t STARTTIME = 0;
    int32_t FADEINDURATION = 0;
    int32_t FADEOUTPOSTDURATION = 0;
    int32_t TOTALDURATION = 0;              // derived
    int32_t RANGE = 0;                      // derived
    double MAXSPEEDREAL = 0;                // derived
    double ERG = 0;
    double RATE = 0;
    int32_t DELAY = 0;
    double USAGE = 0;
    double DAMFAC[DAMAGEN] = {};
    int32_t DAMDIRECT = 0;                  // bit per damage kind
    int32_t FIRSTIMAGE = 0;
    int32_t IMAGEN = 0;
    double IMAGERATE = 0;
    int32_t IMAGECYCLE = 0;
    bool IMAGEHOLD = false;
    int32_t REWINDIMAGE = 0;
    int32_t LEVEL = 0;
    double SFAKTOR = 0;
    bool STICKY = false;
    int32_t STICKDURATION = 0;              // 0: no limit
    bool STICKPARTICLES = false;
    bool FIXED = false;                     // derived
    int32_t ONESHOTBEAMGUNDEF = 0;          // gun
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
    int32_t IMPACTOVRMETAL = 0;             // effects
    int32_t IMPACTOVRNOMETAL = 0;
    bool IMPACTMISSILE = false;
    int32_t CREATEOBJ = 0;                  // ship when CREATEFLAG, else passive
    bool CREATEFLAG = false;
    bool REINFORCEMENT = false;
    int32_t TEMPLATEREGION = 0;             // run time
    int32_t TEMPLATEINDEX = 0;
    int32_t WARNING = 0;
    int32_t SOUND = 0;
    int32_t PSOURCEA = 0;
    int32_t PSOURCEB = 0;
    float COLOR[4] = {};
    bool COLORADD = false;
};

struct EXPLOSIONMODELTYP {
    int32_t REFAREA = 0;                    // area the fragment counts are meant for
    int32_t SIZE = 0;
    int32_t DURATION = 0;                   // steps; -1 from the exploding object's area
    int32_t MISTYP[EXPLOSIONSLOTN] = {};    // fragment missile per slot, -1 unused
    int32_t MISSOUND[EXPLOSIONSLOTN] = {};
    int32_t MISGRAINANG[EXPLOSIONSLOTN] = {};
    int32_t MISSPREADN[EXPLOSIONSLOTN] = {};        // derived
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
    int32_t FXSPREADN = 0;                  // derived
    uint32_t FXSPREADMASK = 0;
    int32_t PSOURCEA = 0;
    int32_t PSOURCEB = 0;
    float COLOR[4] = {};
    bool COLORADD = false;
};

struct PARTICLEMODELTYP {                   // a particle source
    int32_t TYP = 0;                        // TPARTICLETYP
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
    int32_t STATN = 0;                      // run time: live particles of this source model
    int32_t STATMAXN = 0;                   // and their high-water mark
};

struct PASSIVEMODELTYP {                    // asteroids, debris, pickups, chain links, ...
    std::string NAM[LANGNAMEN];
    int32_t TYP = 0;                        // passive type
    int32_t DISCOVERSTATE = 0;              // game state
    bool METAL = false;
    bool MINE = false;
    int32_t DAMAGEMIS = 0;                  // missile whose damage values apply
    bool PERMEABLE = false;
    bool COLLISIONNOSPIN = false;
    bool IMPULSEBREAKING = false;
    double HPFACTOR = 0;
    int32_t IMAGE = 0;
    int32_t LEVEL = 0;                      // -1: the caller's
    int32_t CHILD[PASSIVECHILDN] = {};
    int32_t DAMFIRSTIMG = 0;
    int32_t DAMIMGN = 0;
    int32_t IMPACT = 0;
    std::string EXPLOSIONTXT;
    int32_t EXPLOSION = 0;
    int32_t REPLACEPS = 0;
    int32_t DURATION = 0;                   // ms, NOLINK endless
    double IMMUNESTRUCTURE = 0;
    int32_t SPEED = 0;
    int32_t MAXANGRATE = 0;
    int32_t EFFECT = 0;
    int32_t EFFECTLOCATION = 0;             // 0 default, 1 edge, 2 tree
    int32_t EFFECTWAIT = 0;
    int32_t EFFECTWAITSCATTER = 0;
    int32_t EFFECTDURATION = 0;
    int32_t CARRYEXPLOSION = 0;
};

struct BEAMMODELTYP {                       // up to four rays between a gun and its hit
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
    int32_t RAYORDER[RAYMAXN] = {};         // rays in drawing order
};

struct CHAINMODELTYP {                      // a spring chain of passive links
    int32_t PASSIVETYP = 0;
    int32_t EFFECTTYP = 0;
    double SPRINGCONST = 0;
    double SPRINGLENGTH = 0;
    int32_t SPRINGN = 0;
    int32_t SPRINGMODE = 0;                 // TSPRINGMODE
    int32_t OFFSET = 0;
    double CHAINFRICTION = 0;
    bool COLLIDE = false;
    bool PERMANENT = false;
    int32_t CUTSPRINGDUR = 0;
    int32_t DURATION = 0;
};

struct SPAWNMODELTYP {                      // background decoration spawned at depth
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

struct EMITTERMODELTYP {                    // a set of samples played with a pattern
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

// Releases every definition array that is allocated; arrays not (yet) loaded are left alone,
// so it may run at any point of the loading and more than once.
void free_definition_arrays();
// The array of one of the twelve kinds, numbered ship, weapon, rocket, missile, explosion, beam,
// chain, effect, particle, passive, spawn, emitter (the order of the packs), made to hold N
// zeroed records as allocate_objarray does, with its message ("shiparray out of memory").
bool allocate_kind_array(int32_t KIND, int32_t N);

// The whole store from the definition folders, in a developer installation: the race
// profiles, the name list of every kind from its folder ("objectdef/ship", ...), the arrays,
// then every definition file.  Failures are fatal (DOERROR); the caller tests ISERROR.
void READ_DEFS();
// RACEARRAY sized to the races; false after the fatal "racearray out of memory".
bool allocate_race_array();
// Reads objectdef/profiles.txt into the allocated RACEARRAY: 21 values per race, in race order.
void READ_RACEDEFS();

// ---- packed layouts ----

constexpr int32_t PACKEDSTRINGSIZE = 256;   // length byte and up to 255 characters

// Bytes of a field in the packed form.
template <class T>
constexpr int32_t packed_size() {
    if constexpr (std::is_array_v<T>)
        return static_cast<int32_t>(std::extent_v<T>) * packed_size<std::remove_extent_t<T>>();
    else if constexpr (std::is_same_v<T, std::string>)
        return PACKEDSTRINGSIZE;
    else if constexpr (std::is_same_v<T, bool>)
        return 1;
    else {
        static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, double> ||
                      std::is_same_v<T, float>);
        return static_cast<int32_t>(sizeof(T));
    }
}

// Calls V(OFFSET, FIELD) for every field of R in packed order; the static assertions below
// prove each list gapless and its end the record size.
template <class VISIT>
constexpr void PACKED_FIELDS(SHIPMODELTYP& R, VISIT&& V) {
    V(0, R.NAM); V(512, R.RACE); V(516, R.TARGTYP); V(520, R.SUBTYP); V(524, R.DISCOVERSTATE);
    V(528, R.EXITUS); V(540, R.FOVGHOST); V(541, R.WARPSAVE); V(542, R.METAL); V(543, R.MINE);
    V(544, R.BREAKSTRUCT); V(545, R.HPFACTOR); V(553, R.SHIELD); V(561, R.ENGINE); V(569, R.TURNING);
    V(577, R.SPECIAL); V(633, R.IMMUNE); V(689, R.SHIELDTYP); V(693, R.FIRSTIMAGE); V(697, R.IMAGEN);
    V(701, R.IMAGERATE); V(709, R.IMAGECYCLE); V(713, R.KLON); V(717, R.LEVEL); V(721, R.SFAKTOR);
    V(729, R.SFAKTORFILE); V(737, R.FIELDMISSLE); V(741, R.FIELDN); V(745, R.FIELDMASK); V(749, R.BEHAV);
    V(753, R.FOLLOWDURATION); V(757, R.DISTVMAX); V(761, R.DISTV0); V(765, R.DISTFLANKON);
    V(769, R.DISTFLANKOFF); V(773, R.FLANKSPEED); V(781, R.TARGPRESET); V(861, R.GUNS); V(941, R.GUNLEVEL);
    V(1021, R.GUNX); V(1101, R.GUNY); V(1181, R.GUNANG); V(1261, R.MISSLES); V(1301, R.MISX);
    V(1341, R.MISY); V(1381, R.MISANG); V(1421, R.MISDROPANG); V(1461, R.MISDROPSPEED); V(1501, R.CHILD);
    V(1505, R.DAMFIRSTIMG); V(1509, R.DAMIMGN); V(1513, R.DAMPSA); V(1517, R.DAMPSB); V(1521, R.IMPACT);
    V(1525, R.EXPLOSIONTXT); V(1781, R.EXPLOSION); V(1785, R.JETN); V(1789, R.JETS); V(1821, R.JETTYP);
    V(1853, R.JETX); V(1885, R.JETY); V(1917, R.JETDIRMASK); V(1949, R.JETANG); V(1981, R.FAHEAD);
    V(1989, R.FBACK); V(1997, R.FSIDE); V(2005, R.JETSOUND); V(2009, R.WAKEUPSOUND); V(2013, R.HOVER);
}
constexpr int32_t SHIPMODELSIZE = 2014;

template <class VISIT>
constexpr void PACKED_FIELDS(WEAPONMODELTYP& R, VISIT&& V) {
    V(0, R.NAM); V(512, R.RACE); V(516, R.SIZECLASS); V(520, R.EDITTYP); V(524, R.MISSLETYP);
    V(528, R.FIRESPEC); V(532, R.SALVO); V(536, R.GUNREP); V(540, R.KICK); V(544, R.RECOIL);
    V(552, R.MISSLEPOS); V(560, R.FIRSTIMAGE); V(564, R.IMAGEN); V(568, R.IMAGERATE); V(576, R.IMAGECYCLE);
    V(580, R.SFAKTOR); V(588, R.SHELLIMAGE); V(592, R.CASEEFFECT); V(596, R.POSTPASSIVE);
    V(600, R.TARGETING); V(601, R.LEFTMAXANG); V(605, R.RIGHTMAXANG); V(609, R.TURNTYP);
    V(613, R.TURNINGFACTOR); V(621, R.RANGEMOD); V(629, R.FRONTONLY); V(630, R.FRIENDLYFIRE);
    V(631, R.FPARENTMAXV); V(639, R.FPARENTMAXVANG); V(647, R.CTRLADD); V(651, R.PARENTCTRLADD);
    V(655, R.FIRESLOPE); V(663, R.FLASH); V(667, R.SBEAM); V(671, R.CARRIERPASSIVE); V(675, R.DEKOIMAGE);
    V(679, R.CHAINATTACK); V(683, R.CHAINCHILL); V(687, R.LIGHTPARTICLE); V(691, R.CALLBACKNR);
    V(695, R.GRAINANG); V(699, R.SPREADN); V(703, R.SPREADMASK); V(707, R.PIPEN); V(711, R.PIPEHOR);
    V(727, R.PIPEVER); V(743, R.PIPEMASK); V(759, R.SOUND);
}
constexpr int32_t WEAPONMODELSIZE = 763;

template <class VISIT>
constexpr void PACKED_FIELDS(MISSLEMODELTYP& R, VISIT&& V) {
    V(0, R.NAM); V(512, R.RACE); V(516, R.SIZECLASS); V(520, R.VALUE); V(524, R.MAXSPEED);
    V(528, R.SPEEDSCATTER); V(532, R.ACCEL); V(536, R.SRCIMPULSE); V(544, R.MAXANGRATE);
    V(548, R.OPTICANGRATE); V(552, R.SIZECHANGE); V(560, R.SIZECHANGERATE); V(568, R.BLOCK);
    V(576, R.DURATION); V(580, R.DURATIONSCATTER); V(584, R.STARTTIME); V(588, R.FADEINDURATION);
    V(592, R.FADEOUTPOSTDURATION); V(596, R.TOTALDURATION); V(600, R.RANGE); V(604, R.MAXSPEEDREAL);
    V(612, R.ERG); V(620, R.RATE); V(628, R.DELAY); V(632, R.USAGE); V(640, R.DAMFAC); V(696, R.DAMDIRECT);
    V(700, R.FIRSTIMAGE); V(704, R.IMAGEN); V(708, R.IMAGERATE); V(716, R.IMAGECYCLE); V(720, R.IMAGEHOLD);
    V(721, R.REWINDIMAGE); V(725, R.LEVEL); V(729, R.SFAKTOR); V(737, R.STICKY); V(738, R.STICKDURATION);
    V(742, R.STICKPARTICLES); V(743, R.FIXED); V(744, R.ONESHOTBEAMGUNDEF); V(748, R.CONTROL);
    V(752, R.CONTROLSTARTTIME); V(756, R.CHAIN); V(760, R.CHAINOFS); V(768, R.RETRACTFACTOR);
    V(776, R.RETRACTSTEP); V(780, R.MASS); V(788, R.EXPLOSION); V(792, R.PENETRATE);
    V(793, R.COLLISIONDIST); V(797, R.IMPACTOVRMETAL); V(801, R.IMPACTOVRNOMETAL); V(805, R.IMPACTMISSILE);
    V(806, R.CREATEOBJ); V(810, R.CREATEFLAG); V(811, R.REINFORCEMENT); V(812, R.TEMPLATEREGION);
    V(816, R.TEMPLATEINDEX); V(820, R.WARNING); V(824, R.SOUND); V(828, R.PSOURCEA); V(832, R.PSOURCEB);
    V(836, R.COLOR); V(852, R.COLORADD);
}
constexpr int32_t MISSLEMODELSIZE = 853;

template <class VISIT>
constexpr void PACKED_FIELDS(EXPLOSIONMODELTYP& R, VISIT&& V) {
    V(0, R.REFAREA); V(4, R.SIZE); V(8, R.DURATION); V(12, R.MISTYP); V(52, R.MISSOUND);
    V(92, R.MISGRAINANG); V(132, R.MISSPREADN); V(172, R.MISSPREADMASK); V(212, R.MISN); V(292, R.MISSTART);
    V(372, R.MISSTOP); V(452, R.SHOCKMISSLETYP); V(456, R.SHOCKMISSLESTART); V(464, R.SOUND);
    V(468, R.HUBPASSIVETYP); V(472, R.INHERITCREATOR);
}
constexpr int32_t EXPLOSIONMODELSIZE = 473;

template <class VISIT>
constexpr void PACKED_FIELDS(EFFECTMODELTYP& R, VISIT&& V) {
    V(0, R.FIRSTIMAGE); V(4, R.IMAGEN); V(8, R.IMAGERATE); V(16, R.IMAGECYCLE); V(20, R.IMAGEHOLD);
    V(21, R.LEVEL); V(25, R.SFAKTOR); V(33, R.SOUND); V(37, R.FXMISSLETYP); V(41, R.FXGRAINANG);
    V(45, R.FXSPREADN); V(49, R.FXSPREADMASK); V(53, R.PSOURCEA); V(57, R.PSOURCEB); V(61, R.COLOR);
    V(77, R.COLORADD);
}
constexpr int32_t EFFECTMODELSIZE = 78;

template <class VISIT>
constexpr void PACKED_FIELDS(PARTICLEMODELTYP& R, VISIT&& V) {
    V(0, R.TYP); V(4, R.FIRSTIMAGE); V(8, R.IMAGEN); V(12, R.IMAGERND); V(13, R.N); V(17, R.DELAY);
    V(21, R.DELAYSCATTER); V(25, R.INTERVAL); V(33, R.XSCATTER); V(37, R.YSCATTER); V(41, R.POSXFACTOR);
    V(49, R.POSYFACTOR); V(57, R.DIR); V(61, R.DIRSCATTER); V(65, R.OPTICANGRND); V(66, R.ANGALPHA);
    V(70, R.ANGBETA); V(74, R.ANGCHANGING); V(82, R.ANGJITTERING); V(86, R.SHADOWFLAG); V(87, R.SIZE);
    V(91, R.SIZESCATTER); V(95, R.SIZEJITTERING); V(103, R.SIZECHANGING); V(111, R.SIZECHANGINGRATE);
    V(119, R.SPEED); V(123, R.SPEEDSCATTER); V(127, R.MAXLENGTH); V(131, R.DURATION); V(135, R.STARTCOUNT);
    V(139, R.FADECOUNT); V(143, R.UNPARENTTIME); V(151, R.COLOR); V(167, R.COLOREDGE);
    V(183, R.COLORCHANGING); V(199, R.COLORCHANGINGEDGE); V(215, R.COLORADD); V(216, R.LEVEL);
    V(220, R.STATN); V(224, R.STATMAXN);
}
constexpr int32_t PARTICLEMODELSIZE = 228;

template <class VISIT>
constexpr void PACKED_FIELDS(PASSIVEMODELTYP& R, VISIT&& V) {
    V(0, R.NAM); V(512, R.TYP); V(516, R.DISCOVERSTATE); V(520, R.METAL); V(521, R.MINE);
    V(522, R.DAMAGEMIS); V(526, R.PERMEABLE); V(527, R.COLLISIONNOSPIN); V(528, R.IMPULSEBREAKING);
    V(529, R.HPFACTOR); V(537, R.IMAGE); V(541, R.LEVEL); V(545, R.CHILD); V(585, R.DAMFIRSTIMG);
    V(589, R.DAMIMGN); V(593, R.IMPACT); V(597, R.EXPLOSIONTXT); V(853, R.EXPLOSION); V(857, R.REPLACEPS);
    V(861, R.DURATION); V(865, R.IMMUNESTRUCTURE); V(873, R.SPEED); V(877, R.MAXANGRATE); V(881, R.EFFECT);
    V(885, R.EFFECTLOCATION); V(889, R.EFFECTWAIT); V(893, R.EFFECTWAITSCATTER); V(897, R.EFFECTDURATION);
    V(901, R.CARRYEXPLOSION);
}
constexpr int32_t PASSIVEMODELSIZE = 905;

template <class VISIT>
constexpr void PACKED_FIELDS(BEAMMODELTYP& R, VISIT&& V) {
    V(0, R.EXTENDTYP); V(4, R.HITQUIT); V(5, R.POSTHITSPEEDFACTOR); V(13, R.VISIBELTYP); V(17, R.ANIMATETYP);
    V(21, R.FADEFRONT); V(22, R.STEPSIZE); V(26, R.RAYN); V(30, R.EFFECTTYP); V(46, R.RAYTYP); V(62, R.VAL1);
    V(94, R.VAL2); V(126, R.VAL3); V(158, R.HIDEMAIN); V(159, R.REL); V(163, R.SCATTERFRONT);
    V(195, R.SCATTERBACK); V(227, R.SCATTERDAMPFRONT); V(231, R.SCATTERDAMPBACK); V(235, R.WIDTHDAMPFRONT);
    V(239, R.WIDTHDAMPBACK); V(243, R.WIDTHFRONT); V(275, R.WIDTHBACK); V(307, R.WIDTHJITTERFRONT);
    V(339, R.WIDTHJITTERBACK); V(371, R.COLORFRONT); V(435, R.COLORBACK); V(499, R.COLORJITTERFRONT);
    V(563, R.COLORJITTERBACK); V(627, R.LOCALLEVEL); V(643, R.RAYORDER);
}
constexpr int32_t BEAMMODELSIZE = 659;

template <class VISIT>
constexpr void PACKED_FIELDS(CHAINMODELTYP& R, VISIT&& V) {
    V(0, R.PASSIVETYP); V(4, R.EFFECTTYP); V(8, R.SPRINGCONST); V(16, R.SPRINGLENGTH); V(24, R.SPRINGN);
    V(28, R.SPRINGMODE); V(32, R.OFFSET); V(36, R.CHAINFRICTION); V(44, R.COLLIDE); V(45, R.PERMANENT);
    V(46, R.CUTSPRINGDUR); V(50, R.DURATION);
}
constexpr int32_t CHAINMODELSIZE = 54;

template <class VISIT>
constexpr void PACKED_FIELDS(SPAWNMODELTYP& R, VISIT&& V) {
    V(0, R.NAM); V(256, R.MOVEFAK); V(264, R.ANGFAK); V(272, R.MINZ); V(276, R.MAXZ); V(280, R.SIZE);
    V(288, R.LIGHT); V(296, R.MAXN); V(300, R.IMAGEN); V(304, R.IMAGE);
}
constexpr int32_t SPAWNMODELSIZE = 384;

template <class VISIT>
constexpr void PACKED_FIELDS(EMITTERMODELTYP& R, VISIT&& V) {
    V(0, R.SOUNDN); V(4, R.SOUNDS); V(44, R.PLAYTYPE); V(48, R.DELAY); V(52, R.DELAYSCATTER);
    V(56, R.TEMPOTYPE); V(60, R.TEMPORANGE); V(68, R.TEMPOOFS);
}
constexpr int32_t EMITTERMODELSIZE = 76;

// Follows the fields of a record: gapless while every field starts where the one before ended.
struct packed_layout_check {
    int32_t at = 0;
    bool gapless = true;
    template <class T>
    constexpr void operator()(int32_t OFS, T&) {
        gapless = gapless && OFS == at;
        at += packed_size<T>();
    }
};

// End of the packed record when its fields are gapless; -1 otherwise.
template <class REC>
constexpr int32_t packed_end() {
    packed_layout_check check;
    REC r{};
    PACKED_FIELDS(r, check);
    return check.gapless ? check.at : -1;
}

static_assert(packed_end<SHIPMODELTYP>() == SHIPMODELSIZE);
static_assert(packed_end<WEAPONMODELTYP>() == WEAPONMODELSIZE);
static_assert(packed_end<MISSLEMODELTYP>() == MISSLEMODELSIZE);
static_assert(packed_end<EXPLOSIONMODELTYP>() == EXPLOSIONMODELSIZE);
static_assert(packed_end<EFFECTMODELTYP>() == EFFECTMODELSIZE);
static_assert(packed_end<PARTICLEMODELTYP>() == PARTICLEMODELSIZE);
static_assert(packed_end<PASSIVEMODELTYP>() == PASSIVEMODELSIZE);
static_assert(packed_end<BEAMMODELTYP>() == BEAMMODELSIZE);
static_assert(packed_end<CHAINMODELTYP>() == CHAINMODELSIZE);
static_assert(packed_end<SPAWNMODELTYP>() == SPAWNMODELSIZE);
static_assert(packed_end<EMITTERMODELTYP>() == EMITTERMODELSIZE);

// Writes R in its packed form into OUT, which holds at least the record's size: numbers
// little-endian, booleans as 0 or 1, texts as a length byte and at most 255 characters, the
// unused bytes of a text entry zero.
template <class REC>
void PACK_RECORD(const REC& R, uint8_t* OUT);
// Reads a packed record; false with a message (field offset included) when a boolean byte is
// neither 0 nor 1.  R is complete either way.
template <class REC>
bool UNPACK_RECORD(REC& R, const uint8_t* IN, std::string& WHY);
