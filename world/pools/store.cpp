// The object store: taking, sizing and returning world objects, the resets of every pool, and
// the placeholder object of slot 0.
#include "world/pools/store.h"

#include <cmath>
#include <string>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/hud.h"  // CONTACTIMAGE
#include "world/pools/grid.h"
#include "world/world.h"

// Takes world objects from a fixed pool, fills in and sizes their records, and gives the slots
// back. GET_IOBJ sets a record up field by field, calls SIZE_IOBJ for the dimensions and enters a
// visible object in its draw-level list; FREE_IOBJ undoes that entry and any grid filing. The
// links left in the record tell FREE_IOBJ which of the two to undo. init_world_pools empties the
// pools and lists together, and the placeholder is made through the same GET_IOBJ path.
void INIT_IOBJS() { object_pool.reset(); }

void PSWITCHOFF(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    O.PSASWITCH = O.PSBSWITCH = false;
    O.PSALASTX = O.PSBLASTX = O.PSALASTY = O.PSBLASTY = 0;
}

// The sprite a frame number names; nullptr outside the sprite table.
static const SPRITETYP* sprite_at(int64_t S) { return in_table(S, SPRITEMAXN) ? &SPRITELIST[S] : nullptr; }

// For example, 1000 opaque pixels at scale 2 give 1000 * 0.009 * 4 = 36.
double sprite_pixel_area(int32_t SPRITE, double SFAKTOR) {
    const SPRITETYP* S = sprite_at(SPRITE);
    return S != nullptr ? S->PN * 0.009 * SFAKTOR * SFAKTOR : 0;
}

// Returns the new slot, or NONE after reporting an error when the pool is full, so callers must
// check before indexing IOBJS. With a carrier in ATC, XX, YY and ANG are relative to it; otherwise
// they are world values.
int32_t GET_IOBJ(const IOBJARGTYP& ARGS) {
    const auto& [LEV, TYPUS, PAR, ATC, XX, YY, ANG, ANGR, MAXANGR, VEL, IMG, IMGN, IMGR, IMGC, IMGH, IMGREW, SFAK,
                 STATUS, COL, COLADD, TTYP, FORF] = ARGS;
    if (object_pool.full()) {
        DOERROR("reaching limit of " + std::to_string(MAXIOBJS) + " objects");
        return NONE;
    }
    const int32_t N = object_pool.take();
    IOBJTYP& O = IOBJS[N];

    O.QUADRANT = NOLINK;
    O.SAMEOBJNEXT = NOLINK;
    O.PARTICLES = NOLINK;
    O.CHAINSPRING = NONE;
    O.LEVEL = LEV;
    O.TYP = TYPUS;
    // Comes after TYP is set, since the record is all it gets to tell the kind by, and before the
    // ship part is written below.
    make_kind_part(O);
    O.EMITTER = NONE;
    O.EMITTERTICKS = 0;
    O.CHANNEL = NONE;
    O.PARENT = PAR;
    O.ATTACHOBJ = ATC;
    O.HEIROBJ = NONE;

    if (ATC == NONE) {
        O.X = XX;
        O.Y = YY;
        O.ANGLE = angle_below_360(ANG);
    } else {
        const IOBJTYP& C = IOBJS[ATC];
        O.ATTACHX = XX;
        O.ATTACHY = YY;
        O.ATTACHANG = ANG;
        // ATTACHANG keeps the angle as given; only the sum is wrapped: 350 on a carrier at 20
        // makes 370, stored as 10.
        O.ANGLE = angle_below_360(O.ATTACHANG + C.ANGLE);
        RELTOABS(C, C.X, C.Y, O.ATTACHX, O.ATTACHY, O.X, O.Y);
    }

    O.LASTCOLLISIONXA = O.LASTCOLLISIONYA = O.LASTCOLLISIONXB = O.LASTCOLLISIONYB = 0;
    O.LASTCOLLISIONX = O.LASTCOLLISIONY = O.LASTCOLLISIONANG = O.LASTCOLLISIONFX = 0;
    O.OM = O.OJ = 0;
    O.RX = O.RY = O.ABSX = O.ABSY = 0;
    O.REALSPEED = O.ACCEL = O.VANGLE = O.ABSANG = 0;
    O.IMAGE = 0;
    O.KEEPX = O.X;
    O.KEEPY = O.Y;
    O.KEEPANG = O.ANGLE;

    O.SPEED = VEL;
    if (TYPUS == SHIP) O.ship.SPEEDSET = VEL;
    O.DEBITANGLE = NOLINK;
    O.VANGLESET = ANGR;
    O.VANGLEMAX = MAXANGR;

    O.FIRSTIMAGE = IMG;
    O.IMAGEN = IMGN;
    O.IMAGERATE = IMGR;
    O.IMAGECYCLE = IMGC;
    O.IMAGECYCLEBUFF = IMGC;
    O.IMAGEHOLD = IMGH;
    O.REWINDIMAGE = IMGREW;
    O.IMAGEREANIMATE = false;
    O.IMAGEPAUSED = false;
    O.COLOR = COL;
    O.COLORADD = COLADD;
    O.SFAKTOR = SFAK;

    O.SIZEB = O.SIZEH = O.SIZEMIN = O.SIZEMAX = O.SIZE = O.IMAGESIZE = 0;
    O.EDGEDIST = O.RADARSIZE = 0;
    // SIZE_IOBJ reads FIRSTIMAGE, IMAGE and SFAKTOR, so it can run only now. Without an image the
    // zeros above stand.
    if (O.FIRSTIMAGE != NONE) {
        if (const SPRITETYP* S = sprite_at(O.FIRSTIMAGE)) O.IMAGESIZE = S->H > S->B ? S->H : S->B;
        SIZE_IOBJ(N);
    }

    O.STRETCHX = O.STRETCHY = 1;
    O.PLAYERORIGIN = false;
    O.CREATEDBY = NONE;
    O.CREATORCOLLISION = NONE;
    O.COUNTER = time_add(WATCH[1].COUNT, 50);
    O.STATE = STATUS;
    O.TARGTYP = TTYP;
    O.FRIENDORFOE = FORF;
    O.TARGPRIOR = PRIORMUSTER;

    O.FADEFAK = 1;
    O.FADESTEP = 0;
    O.PSOURCEA = O.PSOURCEB = NONE;
    O.PSACOUNT = O.PSBCOUNT = 0;
    PSWITCHOFF(N);
    O.PSWITCHOFFPOST = false;
    O.PSAIMGNR = O.PSBIMGNR = 0;

    // Slot numbers differ, so no two live objects start with the same code.
    O.ATTACHCODE = -N;
    O.COVERCOUNTER = 0;
    O.SIGHTED = false;
    O.FOVOBJ = true;
    O.WARPVAL = 0;

    // An invisible object stays out of the draw lists; NONE in LEVELLISTPRED later tells FREE_IOBJ
    // that there is nothing to unlink.
    if (STATUS & INVISIBEL) {
        O.LEVELLISTNEXT = NONE;
        O.LEVELLISTPRED = NONE;
    } else {
        INSERT_LEVELLIST(N, LEVELENTRYOBJ);
    }

    // Linked last, when the record is completely filled in.
    object_pool.link_newest(N);
    return N;
}

// Must be called again whenever the frame or SFAKTOR changes, as the sizes are stored, not derived
// on use.
void SIZE_IOBJ(int32_t ANIOBJ) {
    IOBJTYP& O = IOBJS[ANIOBJ];
    // No sprite, or a frame outside the sprite table (bad data): no size, every size field 0.
    const SPRITETYP* S = sprite_at(static_cast<int64_t>(O.FIRSTIMAGE) + ROUND_INT64(O.IMAGE));
    if (S == nullptr) {
        O.SIZEB = O.SIZEH = O.SIZEMIN = O.SIZEMAX = O.SIZE = 0;
        O.EDGEDIST = O.RADARSIZE = 0;
        return;
    }
    const int32_t H = S->H, B = S->B;
    // The first extent comes from the sprite's height: the world is drawn with its axes
    // exchanged.
    O.SIZEB = ROUND_INT(H * O.SFAKTOR);
    // A sprite with H 40 and B 100 at scale 0.5 gets SIZEB 20 and SIZEH 50.
    O.SIZEH = ROUND_INT(B * O.SFAKTOR);
    const double SB = O.SIZEB, SH = O.SIZEH;
    // Half the diagonal, the distance from centre to corner: 60 by 80 gives 50.
    O.EDGEDIST = std::sqrt(SB * SB * 0.25 + SH * SH * 0.25);
    if (O.SIZEB > O.SIZEH) {
        O.SIZEMIN = O.SIZEH;
        O.SIZEMAX = O.SIZEB;
    } else {
        O.SIZEMIN = O.SIZEB;
        O.SIZEMAX = O.SIZEH;
    }
    O.SIZE = O.SIZEMAX;
    // Logarithmic, so large objects don't swamp small ones: 100 gives 0.4, 1000 gives 0.8.
    O.RADARSIZE = std::log10(O.SIZEMAX / 10.0) * 0.4;
}

// The links are read after the slot is given back, so this relies on give_back leaving those
// fields as they were.
void FREE_IOBJ(int32_t ANIOBJ) {
    const IOBJTYP& O = IOBJS[ANIOBJ];
    object_pool.give_back(ANIOBJ);
    if (O.LEVELLISTPRED != NONE) DELETE_LEVELLIST(ANIOBJ, LEVELENTRYOBJ);
    if (O.QUADRANT != NOLINK) DELETE_QENTRY(ANIOBJ);
}

// ---- the other pools' resets ----

void INIT_SPRINGS() { spring_pool.reset(); }

void INIT_BGOBJS() { decoration_pool.reset(); }

void INIT_SOBJS() {
    spawner_pool.reset();
    PLAY.SOBJFIRSTTIME = true;
}

// Level lists and grid cells refer to objects by slot number, so they are emptied along with the
// pools.
void init_world_pools() {
    INIT_LEVELLISTS();
    INIT_IOBJS();
    INIT_SPRINGS();
    INIT_POBJS();
    INIT_BGOBJS();
    INIT_SOBJS();
    INIT_QOBJS();
}

// Gets slot 0 only as the first object taken after a reset.
void make_placeholder_object() {
    GET_IOBJ({.TYPUS = PLACEHOLDER, .IMG = CONTACTIMAGE, .STATUS = INVISIBEL, .FORF = 255});
}
