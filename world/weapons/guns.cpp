// The gun factory and the gun routines it relies on: the gun's light, removing a gun with its
// parts, and the behaviour hooks a gun model can name.
#include "world/weapons/guns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/myrandom.h"
#include "framework/surveyor.h"
#include "model/hud.h"  // BEAMEFFECT
#include "world/effects/effects.h"
#include "world/effects/particles.h"
#include "world/effects/springs.h"
#include "world/motion/motion.h"
#include "world/pools/grid.h"
#include "world/pools/store.h"
#include "world/world.h"

// Builds a weapon as a group of objects in the shared store, linked by index, with NONE standing
// for a part that could not be made or is not wanted. GET_WEAPON makes the gun object on its
// parent first, then the optional carrier under it, then the pipes, and for a beam weapon a
// resident projectile and a ray effect on each pipe. Every later step writes into the gun section
// or hangs on an object made before it, so the order matters. KILL_WEAPON follows the same indices
// to mark the parts for removal, and GET_WEAPONLIGHT adds the light once the gun knows its model.
void AI_GUN_STD(int32_t) {}

namespace {

constexpr int32_t EDITONLY = 2;  // EDITTYP of weapons that only the editors place

// Sectors a gun covers at rest, by mount direction -1..7.
constexpr uint8_t SECTORSTART[9] = {0xFF, 0x03, 0x81, 0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06};

// The eight sectors form a ring, so the bit that falls off one end returns at the other: 0x03
// becomes 0x81, which is also the step from mount direction 0 to 1 in SECTORSTART.
uint8_t rotate_right(uint8_t B) { return static_cast<uint8_t>((B >> 1) | (B << 7)); }
uint8_t rotate_left(uint8_t B) { return static_cast<uint8_t>((B << 1) | (B >> 7)); }

// A limit in degrees 0..359.  Model limits of -7..7 steps need one correction at most; larger
// ones (bad data) are brought into range the same way.
int32_t limit_degrees(int64_t A) {
    // The remainder keeps the sign of A in C++, so -45 stays -45 here and the next line lifts it
    // to 315.
    int64_t R = A % 360;
    return static_cast<int32_t>(R < 0 ? R + 360 : R);
}

// A finite image animation rests on its last frame until firing starts it again.
void rest_on_last_frame(IOBJTYP& O) {
    if (O.IMAGECYCLE != NOLINK) {
        O.IMAGECYCLE = 0;
        // Frames count from 0, so 8 images rest on frame 7. The subtraction runs in 64 bits
        // because the smallest int32 would overflow.
        O.IMAGE = saturate_int32(int64_t{O.IMAGEN} - 1);
    }
}

// The gun object itself, with or without a case effect; -1 when the store is full.
int32_t make_gun_object(int32_t P, const WEAPONMODELTYP& W, int32_t GUNLEVEL, int32_t GUNX, int32_t GUNY,
                        int32_t GUNANG) {
    const IOBJTYP& PAR = IOBJS[P];
    // Mount offsets are in the parent's unscaled units: GUNX 10 on a parent scaled by 1.5 lands at
    // 15.
    const int32_t RX = ROUND_INT(GUNX * PAR.SFAKTOR), RY = ROUND_INT(GUNY * PAR.SFAKTOR);
    const EFFECTMODELTYP* E = model_at(EFFECTARRAY, W.CASEEFFECT);
    // Without a case effect the gun still needs an object, since the pipes hang on it and its
    // state lives there; it is merely invisible and has no images. Either way the gun sits one
    // level above GUNLEVEL, the pipes at GUNLEVEL and a carrier one below.
    if (E == nullptr) {
        return GET_IOBJ({.LEV = saturate_int32(int64_t{GUNLEVEL} + 1),
                         .TYPUS = GUN,
                         .PAR = P,
                         .ATC = P,
                         .XX = RX,
                         .YY = RY,
                         .ANG = GUNANG * 45,
                         .IMGN = 0,
                         .IMGR = 0,
                         .IMGC = 0,
                         .IMGH = true,
                         .STATUS = INVISIBEL,
                         .FORF = 255});
    }
    const COLORTYP COL = model_color(E->COLOR);
    const int32_t G = GET_IOBJ({.LEV = saturate_int32(int64_t{GUNLEVEL} + 1),
                                .TYPUS = GUN,
                                .PAR = P,
                                .ATC = P,
                                .XX = RX,
                                .YY = RY,
                                .ANG = GUNANG * 45,
                                .IMG = E->FIRSTIMAGE,
                                .IMGN = E->IMAGEN,
                                .IMGR = E->IMAGERATE,
                                .IMGC = E->IMAGECYCLE,
                                .IMGH = true,
                                .SFAK = E->SFAKTOR,
                                .COL = COL,
                                .COLADD = E->COLORADD,
                                .FORF = 255});
    if (G == NONE) return NONE;  // the store was full
    rest_on_last_frame(IOBJS[G]);
    IOBJS[G].PSOURCEA = E->PSOURCEA;
    IOBJS[G].PSOURCEB = E->PSOURCEB;
    PSWITCHON(G);
    return G;
}

// The passive that carries the gun (it turns and reaches out on its own), and the attack
// chain from the gun's place on the parent to it.
void mount_on_carrier(int32_t G, int32_t P, const WEAPONMODELTYP& W, const PASSIVEMODELTYP& C, int32_t GUNLEVEL) {
    // Copied before the gun is rehung on the carrier, because the attack chain at the end starts
    // from this place on the parent.
    const double GX = IOBJS[G].X, GY = IOBJS[G].Y;
    const int32_t A = GET_ASTEROID({.TYPUS = W.CARRIERPASSIVE,
                                    .X = ROUND_INT(GX),
                                    .Y = ROUND_INT(GY),
                                    .ANG = ROUND_INT(IOBJS[P].ANGLE),
                                    .LEV = saturate_int32(int64_t{GUNLEVEL} - 1)});
    // With no carrier made, the gun simply stays attached to the parent, and GET_WEAPON goes on to
    // its pipes.
    if (!in_table(A, MAXIOBJS)) return;
    IOBJTYP& CP = IOBJS[A];
    const IOBJTYP& PAR = IOBJS[P];
    // This back link is what lets KILL_WEAPON tell a carrier, which dies with its gun, from an
    // ordinary passive that merely has a gun on it.
    CP.pas.MOUNTEDGUN = G;
    CP.CREATEDBY = P;
    CP.VANGLEMAX = C.MAXANGRATE;
    CP.VANGLE = 0;
    CP.pas.CARRIERSPEED = C.SPEED;
    // The rest position is the gun's own offset on the parent, so it must be read before
    // CHANGE_ATTACHDATA below hangs the gun on the carrier with zero offsets.
    CP.pas.EXTENDRESTX = IOBJS[G].ATTACHX;
    CP.pas.EXTENDRESTY = IOBJS[G].ATTACHY;
    RELTOABS(PAR, PAR.X, PAR.Y, IOBJS[G].ATTACHX, IOBJS[G].ATTACHY, CP.X, CP.Y);
    // RELTOABS has just written the position directly, replacing the rounded one the carrier was
    // made with, so its grid cell has to be checked again. A passive left outside its cell makes
    // the reach lookups fall back to every live cell.
    CHECK_QUADRANT(A);
    CHANGE_ATTACHDATA(G, A, 0, 0, 0);
    CP.CREATORCOLLISION = NONE;
    if (W.CHAINATTACK != NONE) {
        CP.pas.SOURCECHAINCODE = PLAY.CURCHAINCODE;
        CP.pas.ATTACKCHAIN = W.CHAINATTACK;
        CP.pas.CHILLCHAIN = W.CHAINCHILL;
        BUILD_CHAIN(W.CHAINATTACK, P, A, GX, GY, 20, 0, false, true, false, false, NONE, 0);
    }
}

// Pipe K of gun G; -1 when the store is full (firing passes over a pipe that is missing).
int32_t make_pipe(int32_t G, int32_t P, const WEAPONMODELTYP& W, int32_t K, int32_t GUNLEVEL) {
    // Pipe offsets scale with the gun's own factor, which may come from the case effect, and not
    // with the parent's.
    const double gunsf = IOBJS[G].SFAKTOR;
    const int32_t PIPE = GET_IOBJ({.LEV = GUNLEVEL,
                                   .TYPUS = EFFECT,
                                   .PAR = P,
                                   .ATC = G,
                                   .XX = ROUND_INT(W.PIPEVER[K] * gunsf),
                                   .YY = ROUND_INT(W.PIPEHOR[K] * gunsf),
                                   .IMG = W.FIRSTIMAGE,
                                   .IMGN = W.IMAGEN,
                                   .IMGR = W.IMAGERATE,
                                   .IMGC = W.IMAGECYCLE,
                                   .IMGH = true,
                                   .SFAK = W.SFAKTOR,
                                   .FORF = 255});
    if (PIPE == NONE) return NONE;  // the store was full
    IOBJTYP& O = IOBJS[PIPE];
    rest_on_last_frame(O);
    // The whole effect section is reset first; the fields set below would be lost if this came
    // after them.
    O.eff = EFFECTPARTTYP{};
    O.eff.EFFECTTYP = EFFECTPIPE;
    O.eff.EFFECTPHASE = NOLINK;
    O.eff.FADECOUNT = NOLINK;
    O.eff.PREDEFFECT = NOLINK;
    O.eff.pipe.KICKING = false;
    // Keeps the unmoved offset along the pipe's X axis, so the pipe's place at rest stays known
    // apart from ATTACHX.
    O.eff.pipe.PIPEATTACHX = O.ATTACHX;
    O.eff.pipe.PIPETUGVAL = NONE;
    return PIPE;
}

// The resident projectile of a beam pipe: it stays on the pipe and is launched again at every
// shot.  -1 when nothing was made.
int32_t make_beam_bullet(int32_t G, int32_t P, int32_t PIPE, const WEAPONMODELTYP& W, const MISSLEMODELTYP& M,
                         const BEAMMODELTYP& B) {
    const int32_t BL =
        GET_MISSLE({.MP = &M, .X = IOBJS[PIPE].X, .Y = IOBJS[PIPE].Y, .SRC = P, .SRCGUN = G, .SRCPIPE = PIPE});
    if (!in_table(BL, MAXIOBJS)) return NONE;
    CHANGE_ATTACHDATA(BL, PIPE, 0, 0, 0);
    IOBJTYP& O = IOBJS[BL];
    O.PARENT = P;
    O.mis.ERG = 0;
    O.mis.MISBEAMTYP = W.SBEAM;
    if (M.ONESHOTBEAMGUNDEF != NONE) O.mis.ONESHOTBEAMGUN = G;
    O.mis.DIFFY = M.RANGE;
    // Sound numbers from EMITTERSOUNDBASE upwards name emitters, and the difference is the index
    // into their table. The emitter is attached only when its model exists and has a positive
    // PLAYTYPE.
    if (M.SOUND >= EMITTERSOUNDBASE) {
        const EMITTERMODELTYP* EM = model_at(EMITTERARRAY, M.SOUND - EMITTERSOUNDBASE);
        if (EM != nullptr && EM->PLAYTYPE > 0) O.EMITTER = M.SOUND - EMITTERSOUNDBASE;
    }
    // A beam that does not extend starts with its full range and speed; any other starts at
    // nothing. With a RANGE of 400, DIFFX begins at 400 or at 0, while DIFFY holds 400 in both
    // cases.
    if (B.EXTENDTYP == 0) {
        O.mis.DIFFX = O.mis.DIFFY;
        O.SPEED = M.MAXSPEED;
    } else {
        O.mis.DIFFX = 0;
        O.SPEED = 0;
    }
    if (B.ANIMATETYP != 0) O.IMAGEPAUSED = true;
    if (B.VISIBELTYP == 0) {
        PSWITCHON(BL);
    } else {
        O.STATE |= INVISIBEL;
        PSWITCHOFF(BL);
    }
    return BL;
}

// The beam effect of a pipe with its rays, created invisible.  -1 when there is no beam effect.
int32_t make_beam_effect(int32_t P, int32_t PIPE, int32_t BULLET, int32_t SBEAM, const BEAMMODELTYP& B) {
    // RAYN is model data, so it is clamped to the fixed ray arrays; KILL_WEAPON uses the same
    // clamp to find the rays again.
    const int32_t rays = std::clamp(B.RAYN, 0, RAYMAXN);
    // The beam effect takes its level from the first ray's model; with no rays or no such model,
    // NONE is passed as the override.
    const EFFECTMODELTYP* first = rays > 0 ? model_at(EFFECTARRAY, B.EFFECTTYP[0]) : nullptr;
    const int32_t LVL = first != nullptr ? first->LEVEL : NONE;
    const int32_t BE = GET_EFFECT({.EFFTYP = EFFECTRAY, .PAROBJ = P, .TYP = BEAMEFFECT, .LEVELOVERRIDE = LVL});
    if (!in_table(BE, MAXIOBJS)) return NONE;
    note_made(DKBEAM, SBEAM);
    CHANGE_ATTACHDATA(BE, PIPE, 0, 0, 0);
    IOBJS[BE].COUNTER = 0;
    RAYPARTTYP& R = IOBJS[BE].eff.ray;
    R.EFFECTBEAMTYP = SBEAM;
    IOBJS[BE].eff.EFFECTPHASE = NOLINK;
    R.BEAMBULLET = BULLET;
    for (int32_t J = 0; J < rays; J++) {
        const int32_t RAY = GET_EFFECT({.PAROBJ = P, .TYP = B.EFFECTTYP[J], .STATEOVERRIDE = INVISIBEL});
        // A ray that could not be made is still stored as NONE, so ray J keeps matching entry J of
        // the beam model.
        R.RAY[J] = RAY;
        if (in_table(RAY, MAXIOBJS)) IOBJS[RAY].eff.EFFECTPHASE = NOLINK;
        // Each sine ray draws its own offset and timing, so that rays of one beam do not swing in
        // step.
        if (B.RAYTYP[J] == RAYSINUS) {
            R.RNDOFS[J] = RANDOMX();
            R.TIMEMASK[J] = RANDOMX(ROUND_INT(B.VAL3[J])) + ROUND_INT(B.VAL2[J]);
        }
        R.POINTS[J].fill(0);
    }
    return BE;
}

// Firing sectors, rest angle and turning limits: the limits count 45-degree steps from the
// mount direction, and each step beyond the first widens the sectors by one on that side.
void sectors_and_limits(GUNPARTTYP& GP, const WEAPONMODELTYP& W, int32_t GUNANG) {
    // GUNANG must be -1..7, which GET_WEAPON ensures; -1 picks the first entry, 0xFF, covering all
    // sectors.
    uint8_t S = SECTORSTART[GUNANG + 1];
    GP.STDANG = GUNANG * 45;
    // For example, GUNANG 2 with LEFTMAXANG -3 gives -135 + 90 = -45, stored as 315.
    GP.LEFTMAXANG = limit_degrees(int64_t{W.LEFTMAXANG} * 45 + GUNANG * 45);
    // Seven widenings cover all eight sectors; more change nothing.
    const int64_t left = std::min<int64_t>(std::llabs(int64_t{W.LEFTMAXANG}), SECTORN);
    // Starts at 2 because the first step is already in the starting sectors. Mount direction 0
    // with LEFTMAXANG -3 widens twice: 0x03 to 0x83, then to 0xC3.
    for (int64_t k = 2; k <= left; k++) S = S | rotate_right(S);
    GP.RIGHTMAXANG = limit_degrees(int64_t{W.RIGHTMAXANG} * 45 + GUNANG * 45);
    // Taken with its sign, unlike the left limit: a right limit of 1 or less, negative ones
    // included, adds no sectors.
    const int64_t right = std::min<int64_t>(W.RIGHTMAXANG, SECTORN);
    for (int64_t k = 2; k <= right; k++) S = S | rotate_left(S);
    GP.GUNSECTORS = S;
}

}  // namespace

// Returns the index of the gun, or NONE when the model is unknown or for editors only, or the
// store has no room for the gun object. PARENTOBJ must be a valid object index, as it is used
// without a test. Once the gun object exists the call succeeds: a carrier, pipe or beam part that
// cannot be made is just left out.
int32_t GET_WEAPON(const WEAPONARGTYP& ARGS) {
    auto [PARENTOBJ, GUNTYP, GUNLEVEL, GUNX, GUNY, GUNANG, GUNSLOT] = ARGS;
    const WEAPONMODELTYP* WP = model_at(WEAPONARRAY, GUNTYP);
    if (WP == nullptr || WP->EDITTYP == EDITONLY) return NONE;
    const WEAPONMODELTYP& W = *WP;
    // Any direction outside the table counts as -1, which keeps the lookup in SECTORSTART within
    // bounds.
    if (GUNANG < -1 || GUNANG > 7) GUNANG = -1;
    const int32_t P = PARENTOBJ;

    if (IOBJS[P].TYP == SHIP) {
        SHIPPARTTYP& SH = IOBJS[P].ship;
        // The flags are only ever cleared here, so one such gun is enough to end the ship's
        // passive state and guns added later do not restore it.
        if (W.FIRESPEC != 3) SH.PASSIVE_TARGET = SH.PASSIVE_MOVE = false;
        if (W.TARGETING) SH.PASSIVE_TARGET = false;
    }

    const int32_t G = make_gun_object(P, W, GUNLEVEL, GUNX, GUNY, GUNANG);
    if (G == NONE) return NONE;
    note_made(DKWEAPON, GUNTYP);
    IOBJS[G].gun = GUNPARTTYP{};

    if (const PASSIVEMODELTYP* C = model_at(PASSIVEARRAY, W.CARRIERPASSIVE)) mount_on_carrier(G, P, W, *C, GUNLEVEL);

    // A beam needs its projectile; a beam gun that fires nothing gets plain pipes.
    const BEAMMODELTYP* B = model_at(BEAMARRAY, W.SBEAM);
    const MISSLEMODELTYP* M = model_at(MISSLEARRAY, W.MISSLETYP);
    // Bounds K for the fixed pipe arrays of both the model and the gun; a negative count gives no
    // pipes.
    const int32_t pipes = std::clamp(W.PIPEN, 0, PIPEMAXN);
    for (int32_t K = 0; K < pipes; K++) {
        const int32_t PIPE = make_pipe(G, P, W, K, GUNLEVEL);
        GUNPARTTYP& GP = IOBJS[G].gun;
        // Stored even when NONE, so that pipe K keeps its slot and its schedule mask.
        GP.PIPE[K] = PIPE;
        GP.SCHEDGUN[K] = static_cast<uint8_t>(W.PIPEMASK[K] & 0xFF);
        GP.BULLET[K] = NONE;
        GP.BEAM[K] = NONE;
        if (PIPE != NONE && B != nullptr && M != nullptr) {
            const int32_t BL = make_beam_bullet(G, P, PIPE, W, *M, *B);
            IOBJS[G].gun.BULLET[K] = BL;
            // The effect records its projectile's index, so it is made only after the projectile
            // exists.
            if (BL != NONE) IOBJS[G].gun.BEAM[K] = make_beam_effect(P, PIPE, BL, W.SBEAM, *B);
        }
    }

    GUNPARTTYP& GP = IOBJS[G].gun;
    if (IOBJS[P].TYP == SHIP) {
        // A ship's guns form a linked list with the newest in front: after guns 12 and 15 are
        // added, HEADGUN is 15 and the PREDGUN of 15 is 12.
        GP.PREDGUN = IOBJS[P].ship.HEADGUN;
        IOBJS[P].ship.HEADGUN = G;
    }

    GP.GTYP = GUNTYP;
    GP.MISSLETYP = W.MISSLETYP;
    // A gun without pipes has nothing to schedule.
    GP.SLOTSCHEDINIT = pipes > 0 ? static_cast<uint8_t>(1u << (pipes - 1)) : 0;
    // The schedule starts on the bit of the last pipe: three pipes give 1 << 2 = 4.
    GP.SLOTSCHEDULE = GP.SLOTSCHEDINIT;
    // The maximum is a magnitude, while a permanently turning gun keeps the sign as its direction:
    // a factor of -6 gives VANGLEMAX 6 and VANGLESET -6.
    IOBJS[G].VANGLEMAX = std::fabs(W.TURNINGFACTOR);
    if (W.TURNTYP & TPERMATURN) IOBJS[G].VANGLESET = W.TURNINGFACTOR;
    // GET_WEAPONLIGHT returns at once unless LIGHT is NONE, and it finds the model through GTYP,
    // so both must be set before the call.
    GP.LIGHT = NONE;
    GET_WEAPONLIGHT(G);

    // A behaviour number outside the table gets the empty AI_GUN_STD, so AI_GUN does not depend on
    // the model naming a hook.
    GP.AI_GUN = in_table(W.CALLBACKNR, GUNBEHAVIOURN) ? gun_behaviours[W.CALLBACKNR] : AI_GUN_STD;
    GP.GUNTARGET = GP.LASTGUNTARGET = NONE;

    sectors_and_limits(GP, W, GUNANG);
    const bool ahead = GUNANG < 2 || GUNANG >= 6;
    // The direction flips with the side of the parent the gun sits on and again when it faces
    // backwards: GUNY 10 gives 285 at GUNANG 0 and 75 at GUNANG 4, while GUNY -10 at GUNANG 4
    // gives 285 again.
    GP.SHELLDIR = (GUNY >= 0) == ahead ? 285 : 75;

    GP.TURNTYP = W.TURNTYP;
    GP.FLASH = W.FLASH;
    GP.GUNSALVO = 0;
    GP.GUNPHASE = 0;
    GP.GUNSLOT = GUNSLOT;
    if (W.SOUND >= EMITTERSOUNDBASE) IOBJS[G].EMITTER = W.SOUND - EMITTERSOUNDBASE;
    return G;
}

// Only sets KILL flags, on the gun and on the parts its section points to; no object is released
// here. An index outside the store is ignored.
void KILL_WEAPON(int32_t WEAPONOBJ) {
    if (!in_table(WEAPONOBJ, MAXIOBJS)) return;
    IOBJTYP& G = IOBJS[WEAPONOBJ];
    G.STATE |= KILL;
    // The range test lets empty slots, which hold NONE, be passed without a check at each call.
    auto kill = [](int32_t I) {
        if (in_table(I, MAXIOBJS)) IOBJS[I].STATE |= KILL;
    };
    const int32_t C = G.ATTACHOBJ;
    // All three tests are needed: the gun may hang straight on a ship, or on a passive that is its
    // parent and must survive it.
    if (in_table(C, MAXIOBJS) && IOBJS[C].TYP == ASTEROID && IOBJS[C].pas.MOUNTEDGUN == WEAPONOBJ) kill(C);
    const WEAPONMODELTYP* W = model_at(WEAPONARRAY, G.gun.GTYP);
    const BEAMMODELTYP* B = W != nullptr ? model_at(BEAMARRAY, W->SBEAM) : nullptr;
    const int32_t rays = B != nullptr ? std::clamp(B->RAYN, 0, RAYMAXN) : 0;
    for (int32_t K = 0; K < PIPEMAXN; K++) {
        kill(G.gun.PIPE[K]);
        kill(G.gun.BULLET[K]);
        const int32_t BE = G.gun.BEAM[K];
        // The ray indices lie in the beam effect's own section, so they can be read only when that
        // effect exists.
        if (!in_table(BE, MAXIOBJS)) continue;
        kill(BE);
        for (int32_t J = 0; J < rays; J++) kill(IOBJS[BE].eff.ray.RAY[J]);
    }
}

// Gives the gun its light particle if the model names one. Repeated calls are harmless while LIGHT
// holds an index, so the light is not made twice.
void GET_WEAPONLIGHT(int32_t OBJ) {
    GUNPARTTYP& GP = IOBJS[OBJ].gun;
    if (GP.LIGHT != NONE) return;
    const WEAPONMODELTYP* W = model_at(WEAPONARRAY, GP.GTYP);
    const PARTICLEMODELTYP* D = W != nullptr ? model_at(PARTICLEARRAY, W->LIGHTPARTICLE) : nullptr;
    if (D == nullptr) return;
    // Any negative image number is passed on as NONE.
    const int32_t IMG = D->FIRSTIMAGE < 0 ? NONE : D->FIRSTIMAGE;
    GP.LIGHT = GET_POBJ({.PSRC = W->LIGHTPARTICLE,
                         .IMG = IMG,
                         .PAR = OBJ,
                         .SRC = OBJ,
                         .MAXLEN = D->MAXLENGTH,
                         .ANG = static_cast<double>(D->DIR),
                         .OPTRND = D->OPTICANGRND,
                         .ANGALPHA = D->ANGALPHA,
                         .ANGBETA = 360,
                         .ANGCHNG = D->ANGCHANGING,
                         .ANGJTTR = D->ANGJITTERING,
                         .SHAD = D->SHADOWFLAG,
                         .SIZ = D->SIZE,
                         .SIZECHNG = D->SIZECHANGING,
                         .SIZECHNGRT = D->SIZECHANGINGRATE,
                         .SIZEJTTR = D->SIZEJITTERING,
                         .DUR = D->DURATION,
                         .COL = model_color(D->COLOR),
                         .COLCHNG = model_color(D->COLORCHANGING),
                         .COLEDGE = model_color(D->COLOREDGE),
                         .COLCHNGEDGE = model_color(D->COLORCHANGINGEDGE),
                         .COLADD = D->COLORADD,
                         .FCOUNT = D->FADECOUNT,
                         .SCOUNT = D->STARTCOUNT,
                         .FREEFAK = D->UNPARENTTIME,
                         .LVL = D->LEVEL});
}
