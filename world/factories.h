// The factories and object operations the layers above call: objects, ships, guns, passives,
// particles, springs, spawners, and the few operations on placed objects.
#pragma once
#include "world/pools.h"

// ---- springs and chains ----

struct SPRINGARGTYP {  // the arguments of GET_SPRING
    int32_t EFFECTTYPUS = NONE;
    int32_t OFFSET = 0;
    double LEN = 0;
    double HARD = 1;
    double FRIC = 0;
    int32_t SMODE = SPROPE;
    bool ENG = false;
    int32_t OBJ1 = NONE;
    int32_t OBJ2 = NONE;
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    bool REL1 = true;
    bool REL2 = true;
    bool FIX1 = false;
    bool FIX2 = false;
};

// A new spring as SPRINGHEAD, or -1 when the pool is full (then nothing is made or changed).
int32_t GET_SPRING(const SPRINGARGTYP& ARGS);

// The first spring of chain CODE in OBJ's chain-spring list, -1 none.  The walk ends at the
// list's end marker and at anything else that is no spring, and a list that runs in a circle
// is left after one round of the pool.
int32_t chain_spring_on(int32_t OBJ, int32_t CODE);

// ---- the object store ----

struct IOBJARGTYP {  // the arguments of GET_IOBJ
    int32_t LEV = LEVOBJECT;
    uint8_t TYPUS = 0;
    int32_t PAR = NONE;
    int32_t ATC = NONE;
    int32_t XX = 0;
    int32_t YY = 0;
    int32_t ANG = 0;
    int32_t ANGR = 0;
    int32_t MAXANGR = 0;
    int32_t VEL = 0;
    int32_t IMG = NONE;
    int32_t IMGN = 1;
    double IMGR = 1;
    int32_t IMGC = 1;
    bool IMGH = false;
    int32_t IMGREW = 0;
    double SFAK = 1;
    uint8_t STATUS = 0;
    COLORTYP COL = C_WHITE;
    bool COLADD = false;
    uint8_t TTYP = TARGNONE;
    uint8_t FORF = 1;
};

// A new object as IOBJHEAD, returned; a full pool is a fatal error (-1 where that error only
// records itself, and nothing is made).
int32_t GET_IOBJ(const IOBJARGTYP& ARGS);

// Unlinks a live object from its lists and returns its slot at once.
void FREE_IOBJ(int32_t ANIOBJ);

// ---- quadrant grid ----

void MAKE_SOLID(int32_t OBJ, int32_t Q);

// ---- particles and particle sources ----

struct POBJARGTYP {  // the arguments of GET_POBJ
    int32_t PSRC = NONE;
    int32_t IMG = NONE;
    int32_t ECHO = NONE;
    int32_t PAR = NONE;
    int32_t SRC = NONE;
    bool CHAINED = false;
    int32_t MAXLEN = NONE;
    double XX = 0;
    double YY = 0;
    double IX = 0;
    double IY = 0;
    double ANG = 0;
    bool OPTRND = false;
    int32_t ANGALPHA = NONE;
    int32_t ANGBETA = 0;
    double ANGCHNG = 1;
    int32_t ANGJTTR = 0;
    bool SHAD = false;
    int32_t SIZ = 4;
    double SIZECHNG = 1;
    double SIZECHNGRT = 0;
    double SIZEJTTR = 0;
    int32_t DUR = 500;
    COLORTYP COL = C_WHITE;
    COLORTYP COLCHNG = C_TRANS;
    COLORTYP COLEDGE = C_WHITE;
    COLORTYP COLCHNGEDGE = C_TRANS;
    bool COLADD = false;
    int32_t FCOUNT = 250;
    int32_t SCOUNT = 0;
    double FREEFAK = 1;
    int32_t LVL = LEVCLOUD;
};

// One particle as POBJHEAD, entered in the draw list of LVL; a full pool creates nothing (and
// a caller skips whatever it would have done with the new particle).  PSRC -1: made without a
// source model, counted by none.  Returns the particle, or -1 when none was made.
int32_t GET_POBJ(const POBJARGTYP& ARGS);

// ---- shapes and contacts ----

// The newest live object of kind ATYP whose area overlaps ANOBJ's, -1 none.  Chain links and
// passives made by other objects do not count as passives here.
int32_t BIG_COLLIDING(int32_t ANOBJ, uint8_t ATYP);
// Moves OBJ to the first spot around (X, Y) where it overlaps no ship and no passive: DIST away
// in the directions HEADING, HEADING - 45, ... (whole degrees), DIST growing by STEP after each
// ring; then refiles it in the grid.  When no ring within reach is free, the last spot tried
// is taken, with a warning.
void PLACE_OBJ(int32_t OBJ, double X, double Y, int32_t HEADING, double DIST, double STEP);

// ---- steering ----

// Turns OBJ's demanded turn rate toward TURNANG degrees.  With TARGANG, TURNANG is the heading
// change still to go: the demand slows down near the goal, an attached object works in its
// carrier's frame and makes up for the carrier's own turning, and the rest goes to DIFFANG.
// Without it, TURNANG is a plain turn rate and there is no demanded heading.
void TURN(int32_t OBJ, double TURNANG, bool TARGANG);

// ---- ships and guns ----

struct SHIPARGTYP {  // the arguments of GET_SHIP
    int32_t SHIPTYP = NONE;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t ANG = 0;
    int32_t SPEED = 0;
    bool PLAYERORIG = false;
    uint8_t FOF = 0;
    bool PRIME = false;
    int32_t ATTDIST = 0;
    bool MIR = false;
    bool FLASH = false;
    VALWEAPONTYP NEWGUNS = VALWEAPONEMPTY;
    VALROCKETTYP NEWROCKETS = VALROCKETEMPTY;
    double PREDAMAGE = 0;
    int32_t SHIPSPACENR = 0;
    std::string SHIPNAME = "";
    std::string COURSENAME = "";
    std::string COMMANDNAME = "";
    std::string ESCORTNAME = "";
    bool ISCAMERA = false;
};

// -- ship factory --
// A ship of model SHIPTYP at (X, Y), heading ANG, starting at SPEED (at most its top speed):
// size, mass, hit points, motion limits, engine flames, damage smoke for PREDAMAGE (0..1 of the
// hit points lost) and the guns of its mounts, each replaced by NEWGUNS[mount] unless that is
// -1.  A model named "...Observer..." or ISCAMERA makes an invisible observer, unfiled, without
// flames or guns.  COURSENAME picks a mission course by name; a name starting with "E" joins the
// nearest point of the "E" courses.  NEWROCKETS, COMMANDNAME and ESCORTNAME are not used here.
// Returns the ship; IOBJHEAD is the newest of what was made (a gun, pipe or effect when it has
// any).  A model outside the store is a fatal error (-1).
int32_t GET_SHIP(const SHIPARGTYP& ARGS);

struct WEAPONARGTYP {  // the arguments of GET_WEAPON
    int32_t PARENTOBJ = NONE;
    int32_t GUNTYP = NONE;
    int32_t GUNLEVEL = LEVGUN;
    int32_t GUNX = 0;
    int32_t GUNY = 0;
    int32_t GUNANG = 0;
    int32_t GUNSLOT = 0;
};

// -- gun factory --
// One gun of model GUNTYP on PARENTOBJ at mount (GUNX, GUNY) in model units (scaled by the
// parent's SFAKTOR), facing GUNANG eighths of a turn (-1: no direction; values outside -1..7
// count as -1), drawn at GUNLEVEL + 1 with its pipes at GUNLEVEL, as mount GUNSLOT.  It gets
// its pipes, for a beam weapon a resident projectile and a beam effect with its rays per pipe,
// for a carrier weapon the passive that carries it (and its attack chain), its sectors and
// turning limits, and joins a ship parent's gun list.  Returns the gun; -1 and nothing made for
// GUNTYP -1, a model outside the store, an editor-only model (EDITTYP 2) or a full store.
int32_t GET_WEAPON(const WEAPONARGTYP& ARGS);
// Marks the gun dead with what belongs to it: its carrier passive, pipes, resident beam
// projectiles, beam effects and their rays.
void KILL_WEAPON(int32_t WEAPONOBJ);

// ---- passives, wrecks and explosions ----

struct ASTEROIDARGTYP {  // the arguments of GET_ASTEROID
    int32_t TYPUS = NONE;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t ANG = 0;
    int32_t SPEED = 0;
    int32_t LEV = NONE;
    bool NEWDIR = false;
    bool PLAYERORIG = false;
    double SFAC = SFAKTORNORM;
};

// A passive of model TYPUS at (X, Y), drifting at SPEED in direction ANG (whole degrees), on
// the model's level, else LEV, else LEVOBJECT; NEWDIR turns it to face a random way.  Filed in
// the grid; a model with a carried explosion gets it burning on the passive.  Returns the
// passive, -1 (with a warning) when TYPUS names no passive model.
int32_t GET_ASTEROID(const ASTEROIDARGTYP& ARGS);

// One rock of an asteroid field as the general generator lays it out: the passive model, the
// offset from the field's centre (y drawn upward, as the map shows it), the random turn 0 .. 359
// and the spin, before a region moves it.
struct FIELDROCKTYP {
    int32_t KIND = NONE;
    int32_t DX = 0, DY = 0;
    int32_t TURN = 0;
    double SPIN = 0;  // degrees per tick, -0.05 .. 0.05
};
using FIELDROCKPROC = void (*)(const FIELDROCKTYP& ROCK, void* CONTEXT);
// The draws of field F from the general generator where it stands (the caller seeds it), in the
// one order the mission start and the map's preview share: trunc((SIZE / 5)^2 x DENSITY) + 1
// rocks in a square of SIZE x 500, each its model, x, y, turn and spin, handed to ROCK as it is
// drawn.  A material without passive models draws nothing.  Returns the number of rocks.
int32_t lay_out_asteroid_field(const MASTTYP& F, FIELDROCKPROC ROCK, void* CONTEXT);

// The rocks of mission asteroid field F, drawn from its seed (none: the generator goes on where
// it stands): trunc((SIZE / 5)^2 x DENSITY) + 1 rocks of the material's models in a square of
// SIZE x 500 around (X, Y), moved with the region WVNR when it has one, each turned and spun at
// random; a rock that lands on a ship or another rock is taken back.  A material without passive
// models makes nothing.
void make_asteroid_field(const MASTTYP& F);

// Ends OBJ with explosion model EXPTYP and returns the explosion object.  Unless NOKILL, OBJ
// dies (a beam lives on) and leaves its remains: a wreck or debris of a ship, debris or item
// carriers of a passive.  EXPTYP -1 (a model without an explosion) makes no explosion object
// and returns -1, but OBJ still dies and leaves its remains.  An object without a sprite makes
// an explosion of no area.  Every explosion lasts at least one step.
int32_t GET_EXPLOSION(int32_t OBJ, int32_t EXPTYP, int32_t TRG, bool NOKILL);

// ---- projectiles ----

// A fan: bit I of a spread mask launches one projectile at the heading plus I steps.
constexpr int32_t SPREADBITN = 32;
constexpr double SPREADSTEP = 11.25;  // degrees between neighbouring bits

struct MISSLEARGTYP {  // the arguments of GET_MISSLE
    const MISSLEMODELTYP* MP = nullptr;
    double X = 0;
    double Y = 0;
    double ANG = 0;
    int32_t CLAS = 0;
    int32_t SRC = NONE;
    int32_t SRCGUN = NONE;
    int32_t SRCPIPE = NONE;
    int32_t TRG = NONE;
    int32_t DUROVERRIDE = NONE;
    uint32_t SPREADMASK = 1;
    int32_t GRAINANG = 0;
    double ERGOVERRIDE = -1;
    double RATEOVERRIDE = -1;
};

// One projectile of model MP for every set bit of SPREADMASK, launched from (X, Y) toward ANG
// (with GRAINANG > 0 each scatters at random around ANG instead of spreading).  SRC is the
// firing object (-1 none: neutral friend-or-foe 255, not the player's, no priorities, no grid
// hint, nothing inherited), SRCGUN and SRCPIPE the firing gun and its pipe (the shot starts at
// the pipe's muzzle), TRG a homing target or -1.  DUROVERRIDE (ticks), ERGOVERRIDE and
// RATEOVERRIDE replace the model's values when above -1.  Returns the last projectile made
// (IOBJHEAD), -1 when the mask has no bit set.
int32_t GET_MISSLE(const MISSLEARGTYP& ARGS);

// ---- effects ----

struct EFFECTARGTYP {  // the arguments of GET_EFFECT
    int32_t EFFTYP = EFFECTINDEF;
    int32_t PAROBJ = NONE;
    int32_t RELX = 0;
    int32_t RELY = 0;
    int32_t ANG = 0;
    int32_t TYP = NONE;
    int32_t LEVELOVERRIDE = NONE;
    int32_t STATEOVERRIDE = NONE;
    int32_t FADECOUNTOVERRIDE = NONE;
    double FADEVALOVERRIDE = 0;
};

// A new effect of kind EFFTYP from effect model TYP, attached to PAROBJ at (RELX, RELY, ANG)
// (world position without a parent).  Overrides -1 take the model's level, state 0 and no
// fade; a fade count is the delay in ms before it fades with step FADEVALOVERRIDE per tick.
// Returns the effect, or -1 for no model (TYP -1): then nothing is made.  When the model
// launches projectiles IOBJHEAD is the last of them, not the effect.
int32_t GET_EFFECT(const EFFECTARGTYP& ARGS);

// ---- background decorations and their spawners ----

// A spawner of spawn model TYPUS at (XX, YY) with range SIZ.  Returns it, or -1 when 100 are
// live or there is no such model.
int32_t GET_SOBJ(int32_t TYPUS, double XX, double YY, int32_t SIZ);

// ---- warp field ----

// A passive definition of passive type TYPUS drawn with the general generator (the one an
// asteroid field seeds); -1 when the type has no definition.
int32_t GET_ASTEROIDDEF(int32_t TYPUS);
