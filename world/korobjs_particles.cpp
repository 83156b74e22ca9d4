// The particle pool: light records drawn through the draw-level lists, never collided.
#include <cmath>

#include "framework/imagex.h"
#include "framework/timer.h"
#include "world/korobjs.h"

// The live statistics of particle model PSRC; nullptr for none or an index past the models.
static PARTICLEMODELTYP* particle_model(int32_t PSRC) {
    return in_table(PSRC, static_cast<int64_t>(PARTICLEARRAY.size())) ? &PARTICLEARRAY[PSRC] : nullptr;
}

// Free slots are threaded through NEXT: slot i points to i + 1, so the last one holds MAXPOBJS,
// the value at which GET_POBJ finds the pool full. PRED needs no reset, as GET_POBJ writes it when
// a slot is taken.
void INIT_POBJS() {
    POBJHEAD = POBJLIMIT;
    POBJFREE = 0;
    POBJN = 0;
    POBJMAXN = 0;
    for (int32_t i = 0; i < MAXPOBJS; i++) POBJS[i].NEXT = i + 1;
    for (PARTICLEMODELTYP& D : PARTICLEARRAY) {
        D.STATN = 0;
        D.STATMAXN = 0;
    }
}

void PSWITCHON(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    O.PSASWITCH = O.PSBSWITCH = true;
    // Both last positions start at the object's present place, so none is left over from an
    // earlier switch-on.
    O.PSALASTX = O.PSBLASTX = O.X;
    O.PSALASTY = O.PSBLASTY = O.Y;
}

void PSWITCHOFF(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    O.PSASWITCH = O.PSBSWITCH = false;
    O.PSALASTX = O.PSBLASTX = O.PSALASTY = O.PSBLASTY = 0;
}

int32_t GET_POBJ(int32_t PSRC, int32_t IMG, int32_t ECHO, int32_t PAR, int32_t SRC, bool CHAINED, int32_t MAXLEN,
                 double XX, double YY, double IX, double IY, double ANG, bool OPTRND, int32_t ANGALPHA,
                 int32_t ANGBETA, double ANGCHNG, int32_t ANGJTTR, bool SHAD, int32_t SIZ, double SIZECHNG,
                 double SIZECHNGRT, double SIZEJTTR, int32_t DUR, const COLORTYP& COL, const COLORTYP& COLCHNG,
                 const COLORTYP& COLEDGE, const COLORTYP& COLCHNGEDGE, bool COLADD, int32_t FCOUNT,
                 int32_t SCOUNT, double FREEFAK, int32_t LVL) {
    // A full pool is refused before any count or link changes, so the caller gets NONE and the
    // state stays as it was.
    if (POBJFREE >= MAXPOBJS) return NONE;
    POBJN++;
    if (POBJN > POBJMAXN) POBJMAXN = POBJN;
    if (PARTICLEMODELTYP* D = particle_model(PSRC)) {
        D->STATN++;
        if (D->STATN > D->STATMAXN) D->STATMAXN = D->STATN;
    }
    const int32_t N = POBJFREE;
    POBJTYP& P = POBJS[N];

    P.PREDLINK = P.NEXTLINK = NOLINK;
    P.SOURCE = SRC;
    if (CHAINED) {
        IOBJTYP& S = IOBJS[SRC];
        // The new particle goes in front of the owner's chain. With owner 7, whose newest is 12,
        // and N = 3: slot 3 gets PREDLINK -7 and NEXTLINK 12, slot 12 gets PREDLINK 3, and the
        // owner's PARTICLES becomes 3.
        P.PREDLINK = -SRC;
        P.NEXTLINK = S.PARTICLES;
        if (S.PARTICLES != NOLINK) POBJS[S.PARTICLES].PREDLINK = N;
        S.PARTICLES = N;
    }

    P.MAXLENGTH = MAXLEN;
    P.PSOURCE = PSRC;
    P.PARENT = PAR;
    P.LEVEL = LVL;
    if (PAR != NONE) {
        P.ATX = XX;
        P.ATY = YY;
        P.X = P.Y = 0;
    } else {
        P.ATX = P.ATY = 0;
        P.X = XX;
        P.Y = YY;
    }

    P.COLOR = COL;
    P.COLORCHANGE = COLCHNG;
    P.COLOREDGE = COLEDGE;
    P.COLORCHANGEEDGE = COLCHNGEDGE;
    P.COLORADD = COLADD;
    P.IMPRX = IX;
    P.IMPRY = IY;
    P.SIZE = SIZ;
    P.SIZECHANGE = SIZECHNG;
    P.SIZECHANGERATE = SIZECHNGRT;
    P.SIZEJITTER = SIZEJTTR;
    P.CURSIZEJITTER = 1;

    const int32_t now = WATCH[1].COUNT;
    P.DURATION = time_add(now, DUR);
    P.STARTWAIT = time_add(now, SCOUNT);
    P.FADEWAIT = time_add(now, FCOUNT);
    // The waits are absolute counts on the same watch. With now 1000, DUR 400 and FREEFAK 0.5,
    // DURATION is 1400 and FREEWAIT 1200.
    P.FREEWAIT = time_add(now, ROUND_INT64(DUR * FREEFAK));
    P.ALPHAVAL = COL.A;
    P.ALPHAVALEDGE = COLEDGE.A;
    P.COUNTER = time_add(now, 50);

    P.ANGLE = ANG;
    P.OPTICRND = OPTRND;
    P.ANGLEA = ANGALPHA;
    P.ANGLEB = ANGBETA;
    P.ANGLEWORK = P.ANGLEA;
    P.ANGCHANGE = ANGCHNG;
    P.ANGJITTER = ANGJTTR;
    P.SHADOW = SHAD;

    // An echo copies the look of object ECHO at this moment and overrides both IMG and SIZ.
    // FIRSTIMAGE 40 with IMAGE 2.6 gives image 43.
    if (ECHO != NONE) {
        const IOBJTYP& E = IOBJS[ECHO];
        P.IMAGE = E.FIRSTIMAGE + ROUND_INT(E.IMAGE);
        P.LASTSIZEFAK = E.SFAKTOR;
        P.SIZE = E.SIZE;
        P.REFSIZE = E.IMAGESIZE;
    } else {
        P.IMAGE = CHAINED ? NONE : IMG;
        if (P.IMAGE != NONE && in_table(P.IMAGE, SPRITEMAXN)) {
            // The reference is the sprite's smaller side.
            const SPRITETYP& S = SPRITELIST[P.IMAGE];
            if (S.B < S.H) {
                P.REFSIZE = S.B;
                // SIZ 30 on a sprite with B 20 and H 60 gives REFSIZE 20 and factor 1.5; the cast
                // keeps the fraction.
                P.LASTSIZEFAK = static_cast<double>(P.SIZE) / S.B;
            } else {
                P.REFSIZE = S.H;
                P.LASTSIZEFAK = static_cast<double>(P.SIZE) / S.H;
            }
        } else {
            P.LASTSIZEFAK = 1;
            P.REFSIZE = P.SIZE;
        }
    }
    P.SIZEFAK = P.LASTSIZEFAK;

    INSERT_LEVELLIST(N, LEVELENTRYPOBJ);
    if (POBJHEAD != POBJLIMIT) POBJS[POBJHEAD].NEXT = N;
    P.PRED = POBJHEAD;
    POBJHEAD = N;
    // Until here P.NEXT still holds the next free slot, so nothing above may overwrite it. It
    // stays stale while N is the head; the next particle taken sets it to the newer neighbour.
    POBJFREE = P.NEXT;
    return N;
}

// The slot must be live: a second call would thread it into the free list twice and lower the
// counts again. The head is handled apart because its NEXT names no live neighbour.
void FREE_POBJ(int32_t ANPOBJ) {
    POBJTYP& P = POBJS[ANPOBJ];
    if (ANPOBJ == POBJHEAD) {
        POBJHEAD = P.PRED;
    } else {
        if (P.PRED != POBJLIMIT) POBJS[P.PRED].NEXT = P.NEXT;
        POBJS[P.NEXT].PRED = P.PRED;
    }
    // Out of the owner's chain: a negative PREDLINK names the owner of the newest particle.
    if (P.PREDLINK != NOLINK) {
        if (P.PREDLINK < 0)
            IOBJS[-P.PREDLINK].PARTICLES = P.NEXTLINK;
        else
            POBJS[P.PREDLINK].NEXTLINK = P.NEXTLINK;
    }
    // The follower inherits PREDLINK, the negative owner mark included, so it becomes the newest
    // when the chain's first particle goes.
    if (P.NEXTLINK != NOLINK) POBJS[P.NEXTLINK].PREDLINK = P.PREDLINK;
    P.NEXT = POBJFREE;
    POBJFREE = ANPOBJ;
    POBJN--;
    if (PARTICLEMODELTYP* D = particle_model(P.PSOURCE)) D->STATN--;
    DELETE_LEVELLIST(ANPOBJ, LEVELENTRYPOBJ);
}
