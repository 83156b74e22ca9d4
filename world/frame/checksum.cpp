#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "framework/myrandom.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/kormission.h"
#include "model/kortypes.h"
#include "model/play.h"
#include "world/behaviour/ships.h"
#include "world/frame.h"
#include "world/weapons/guns.h"
#include "world/world.h"

namespace {

// FNV-1a over the bytes of each value in turn.
struct HASHER {
    uint64_t SUM = 14695981039346656037ull;

    void bytes(const void* P, size_t N) {
        const auto* b = static_cast<const unsigned char*>(P);
        for (size_t i = 0; i < N; i++) {
            SUM ^= b[i];
            SUM *= 1099511628211ull;
        }
    }
    template <class... T>
    void mix(const T&... V) {
        (one(V), ...);
    }
    template <class T>
    void one(const T& V);
};

template <class T>
struct is_std_array : std::false_type {};
template <class T, size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

// A behaviour routine as a number that is the same in every program built from these sources:
// its slot in the gun behaviours, or a code of its own.
int32_t behaviour_code(AIPROCTYP P) {
    if (P == nullptr) return -1;
    if (P == AI_SHIP_STD) return -2;
    if (P == AI_GUN_STD) return -3;
    for (int32_t i = 0; i < GUNBEHAVIOURN; i++)
        if (gun_behaviours[i] == P) return i;
    return -4;
}

// A projectile's model as table and index: addresses differ from run to run.
int64_t missle_model_code(const MISSLEMODELTYP* P) {
    if (P == nullptr) return -1;
    for (const std::vector<MISSLEMODELTYP>* table : {&ROCKETARRAY, &MISSLEARRAY}) {
        if (table->empty() || P < table->data() || P >= table->data() + table->size()) continue;
        return (table == &ROCKETARRAY ? 0 : 1000000) + (P - table->data());
    }
    return -2;
}

void hash_record(HASHER& H, const COLORTYP& C) { H.mix(C.R, C.G, C.B, C.A); }
void hash_record(HASHER& H, const SHORTSTRTYP& S) {
    const std::string s = S.str();
    H.mix(static_cast<uint64_t>(s.size()));
    H.bytes(s.data(), s.size());
}

template <class T>
void HASHER::one(const T& V) {
    if constexpr (std::is_same_v<T, AIPROCTYP>) {
        const int32_t c = behaviour_code(V);
        bytes(&c, sizeof c);
    } else if constexpr (std::is_same_v<T, const MISSLEMODELTYP*>) {
        const int64_t c = missle_model_code(V);
        bytes(&c, sizeof c);
    } else if constexpr (std::is_same_v<T, bool>) {
        const uint8_t b = V ? 1 : 0;
        bytes(&b, 1);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        static_assert(!std::is_same_v<T, long double>, "long double has padding bytes: hash it as double");
        bytes(&V, sizeof V);
    } else if constexpr (is_std_array<T>::value || std::is_array_v<T>) {
        for (const auto& e : V) one(e);
    } else {
        hash_record(*this, V);
    }
}

// Each record hashes every field.  The size checks (the sizes g++ gives the records on x86-64)
// catch a field added later: hash it here too.
constexpr size_t SIZE_SHIPPARTTYP = 824;
constexpr size_t SIZE_STRUCTPARTTYP = 288;
constexpr size_t SIZE_GUNPARTTYP = 176;
constexpr size_t SIZE_MISSLEPARTTYP = 2240;
constexpr size_t SIZE_FLAMEPARTTYP = 16;
constexpr size_t SIZE_RAYPARTTYP = 1320;
constexpr size_t SIZE_PIPEPARTTYP = 24;
constexpr size_t SIZE_CHAINPARTTYP = 16;
constexpr size_t SIZE_EFFECTPARTTYP = 1408;
constexpr size_t SIZE_EXPLOSIONPARTTYP = 296;
constexpr size_t SIZE_PASSIVEPARTTYP = 232;
constexpr size_t SIZE_IOBJTYP = 3008;
constexpr size_t SIZE_POBJTYP = 320;
constexpr size_t SIZE_SPRINGTYP = 216;
constexpr size_t SIZE_QOBJTYP = 64;
constexpr size_t SIZE_BGOBJTYP = 112;
constexpr size_t SIZE_SOBJTYP = 40;

void hash_record(HASHER& H, const SHIPPARTTYP& R) {
    static_assert(sizeof(SHIPPARTTYP) == SIZE_SHIPPARTTYP,
                  "SHIPPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.SHIPTYPUS, R.SHIPNAME, R.ENEMYINDEX, R.STARTNR, R.REGIONNR, R.SHIPSPACENR, R.AI_SHIP, R.GUIDINGOBJ,
          R.LASTGUIDINGOBJ, R.GUIDINGDIST, R.SUPPRESSLEVEL, R.MIRROR, R.PROTECT, R.SHIPSIZE, R.SIDESPEED, R.SPEEDSET,
          R.SIDESPEEDSET, R.MAXSPEED, R.BACKMAXSPEED, R.SIDEMAXSPEED, R.OHPTICKS, R.HEADJET, R.HEADGUN,
          R.MAXALLWEAPONDIST, R.ATTACKALERT, R.ROCKETPROOF, R.DESTINATIONTYP, R.DESTINATIONX, R.DESTINATIONY,
          R.DESTINATIONSEC, R.DESTINATIONXSEC, R.DESTINATIONYSEC, R.AVOIDOBJ, R.AVOIDDIST, R.STUCKOBJ, R.STUCKCOUNTER,
          R.STUCKING, R.STUCKX, R.STUCKY, R.SECTORFRIENDDIST, R.SECTORFOEOBJ, R.SECTORFOEDIST, R.NEARESTFOEDIST,
          R.ALTTARGETOBJ, R.TARGETOBJ, R.TARGETDIST, R.TARGETSECTORS, R.TARGETINFRONT, R.TARGETCOLLIDED,
          R.TARGETFRIENDLYBLOCKED, R.ATTACKDIST, R.PRIME, R.FLASHCOUNTER, R.SHIPTUGVAL, R.SHIPTUGTYP, R.CONTROLMODE,
          R.BEHAVE, R.HUNTDURATION, R.WAKEUPCOUNTER, R.FLANKING, R.COURSE, R.LASTCOURSE, R.NAVPT, R.LASTNAVPT,
          R.COURSEBEFORE, R.NAVPAUSE, R.LANDINGFLAG, R.TRIGGERENTERED, R.TRIGGERLEFT, R.TRIGGERCUR, R.CONTROLVAL,
          R.ELECTRICVAL, R.MOVEVAL, R.MOVEFAC, R.HEADDAMAGE, R.DAMPN, R.PASSIVE_MOVE, R.PASSIVE_TARGET);
}

void hash_record(HASHER& H, const STRUCTPARTTYP& R) {
    static_assert(sizeof(STRUCTPARTTYP) == SIZE_STRUCTPARTTYP,
                  "STRUCTPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.HEADSTRUCTOBJ, R.LOCKED, R.STRUCTOBJN, R.STRUCTSIZE, R.STRUCTNAME, R.DRIVEOBJ);
}

void hash_record(HASHER& H, const GUNPARTTYP& R) {
    static_assert(sizeof(GUNPARTTYP) == SIZE_GUNPARTTYP,
                  "GUNPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.GTYP, R.MISSLETYP, R.AI_GUN_CONTROLVAL, R.AI_GUN_STATE, R.AI_GUN_TARGETLOST, R.AI_GUN_NEWTARGET,
          R.AI_GUN_FIRED, R.AI_GUN_GUNREADY, R.AI_GUN, R.PROJECTX, R.PROJECTY, R.PREDGUN, R.GUNTARGET, R.GUNDIST,
          R.LASTGUNTARGET, R.GUNSECTORS, R.STDANG, R.LEFTMAXANG, R.RIGHTMAXANG, R.SHELLDIR, R.TURNTYP, R.FLASH,
          R.GUNSALVO, R.GUNPHASE, R.GUNSLOT, R.SLOTSCHEDULE, R.SLOTSCHEDINIT, R.SCHEDGUN, R.PIPE, R.BULLET, R.BEAM,
          R.LIGHT, R.SELFDESTRUCTTICKS);
}

// DIFFANG, the turn routine's remaining turn, lives in the common part but is hashed where the
// projectile part always had it.
void hash_missle(HASHER& H, const MISSLEPARTTYP& R, double DIFFANG) {
    static_assert(sizeof(MISSLEPARTTYP) == SIZE_MISSLEPARTTYP,
                  "MISSLEPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.PMISSLETYP, R.PREDMIS, R.SHIPSLOTNR, R.TARGET, R.SOURCEPIPE, R.ONESHOTBEAMGUN, R.DROPANG, R.DROPSPEED,
          R.MISMAXSPEED, R.LASTX, R.LASTY, R.IMPACTMINDIST, R.IMPACTOBJ, R.IMPACTBORDER, R.IMPACTX, R.IMPACTY,
          R.IMPACTDIFF, R.IMPACTBUFFX, R.IMPACTBUFFY, R.IMPACTLISTN, R.IMPACTOBJLIST, R.IMPACTXLIST, R.IMPACTYLIST,
          R.IMPACTBLOCKLEN, R.ERG, R.RATE, R.ECOUNT, R.CLAS, R.HARPOONSPRING, R.MISBEAMTYP, R.ATTACHED, DIFFANG,
          R.DIFFX, R.DIFFY, R.OPTICANG, R.OPTICANGRATE, R.SIZECHANGE, R.SIZECHANGERATE, R.KILLCOUNT, R.STARTCOUNT,
          R.CONTROLSTARTCOUNT);
}

void hash_record(HASHER& H, const FLAMEPARTTYP& R) {
    static_assert(sizeof(FLAMEPARTTYP) == SIZE_FLAMEPARTTYP,
                  "FLAMEPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.ENGINETYPE, R.ENGINEDIR, R.FLAMESIZE);
}

void hash_record(HASHER& H, const RAYPARTTYP& R) {
    static_assert(sizeof(RAYPARTTYP) == SIZE_RAYPARTTYP,
                  "RAYPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.EFFECTBEAMTYP, R.BEAMBULLET, R.RAY, R.POINTS, R.RNDOFS, R.TIMEMASK, R.WFRONT, R.WBACK, R.COLFRONT,
          R.COLBACK);
}

void hash_record(HASHER& H, const PIPEPARTTYP& R) {
    static_assert(sizeof(PIPEPARTTYP) == SIZE_PIPEPARTTYP,
                  "PIPEPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.KICKING, R.PIPEATTACHX, R.PIPETUGVAL);
}

void hash_record(HASHER& H, const CHAINPARTTYP& R) {
    static_assert(sizeof(CHAINPARTTYP) == SIZE_CHAINPARTTYP,
                  "CHAINPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.EFFECTCHAINCODE, R.CHAINDURATIONCOUNT, R.RETRACTSTEP, R.RETRACTCOUNT);
}

void hash_record(HASHER& H, const EFFECTPARTTYP& R) {
    static_assert(sizeof(EFFECTPARTTYP) == SIZE_EFFECTPARTTYP,
                  "EFFECTPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.EFFECTPHASE, R.FADECOUNT, R.FADEVAL, R.PREDEFFECT, R.BACKLINK, R.EFFECTTYP);
    // Only the part of the effect's kind, as for the object's kind.
    switch (R.EFFECTTYP) {
        case EFFECTFLAME: H.mix(R.flame); break;
        case EFFECTRAY: H.mix(R.ray); break;
        case EFFECTPIPE: H.mix(R.pipe); break;
        case EFFECTCHAIN: H.mix(R.chain); break;
        default: break;
    }
}

void hash_record(HASHER& H, const EXPLOSIONPARTTYP& R) {
    static_assert(sizeof(EXPLOSIONPARTTYP) == SIZE_EXPLOSIONPARTTYP,
                  "EXPLOSIONPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.EXPLOSIONPHASE, R.EXPLOSIONFULL, R.EXPLOSIONSHOCK, R.SHOCKMISSLE, R.RELMISN, R.AKKUMISN, R.STARTMIS,
          R.STOPMIS, R.SHOCKMISDUR, R.EXFREQFAC, R.EXPLOSIONTYP, R.EXPLOSIONMIR, R.EXPLOSIONTARGET, R.HUB, R.NOCHILDS);
}

void hash_record(HASHER& H, const PASSIVEPARTTYP& R) {
    static_assert(sizeof(PASSIVEPARTTYP) == SIZE_PASSIVEPARTTYP,
                  "PASSIVEPARTTYP changed: hash its new field here, then set the size");
    H.mix(R.PASSIVETYPUS, R.ASTEROIDSIZE, R.SIZETYP, R.MATERIAL, R.DAMAGEMIS, R.DAMAGECOUNT, R.SOURCECHAINCODE,
          R.SOURCECHAINSTATE, R.MOUNTEDGUN, R.EXTENDRESTX, R.EXTENDRESTY, R.CARRIERSPEED, R.ATTACKCHAIN, R.CHILLCHAIN,
          R.PERMEABLE, R.STRUCTABLE, R.STRUCTNEIGHBOR, R.STRUCTNEIGHBORN, R.DURATIONCOUNT, R.CHAINED, R.CHAINPOSTPERM,
          R.EFFECTCOUNTER, R.ITEMINDEX, R.ITEMCOUNTER, R.ITEMSCANCOUNTER, R.EMPTYMAGAZINE);
}

void hash_record(HASHER& H, const IOBJTYP& R) {
    static_assert(sizeof(IOBJTYP) == SIZE_IOBJTYP, "IOBJTYP changed: hash its new field here, then set the size");
    // CHANNEL, the voice the sound lends the object, is the sound's, not the world's: a voice
    // comes free when its sample has played out in real time, and without a sound device none
    // is lent, so it differs between runs of one world (windowed or headless, loaded or idle).
    // The world only hands it back to the sound; NONE is hashed in its place, as runs without
    // sound always had it.
    const int32_t NOVOICE = NONE;
    H.mix(R.LASTCOLLISIONXA, R.LASTCOLLISIONYA, R.LASTCOLLISIONXB, R.LASTCOLLISIONYB, R.LASTCOLLISIONX,
          R.LASTCOLLISIONY, R.LASTCOLLISIONANG, R.LASTCOLLISIONFX, R.PRED, R.NEXT, R.PARENT, R.LEVELLISTPRED,
          R.LEVELLISTNEXT, R.QUADRANT, R.SAMEOBJNEXT, R.PARTICLES, R.CHAINSPRING, R.LEVEL, R.STATE, R.EMITTER,
          R.EMITTERTICKS, NOVOICE, R.MOVED, R.MOVING, R.KEEPX, R.KEEPY, R.KEEPANG, R.OHP, R.OM, R.OJ, R.XVIEW, R.YVIEW,
          R.INVIEW, R.POSINVIEW, R.COVERCOUNTER, R.SIGHTED, R.FOVOBJ, R.WARPVAL, R.X, R.Y, R.RX, R.RY, R.ABSX, R.ABSY,
          R.ANGLE, R.DEBITANGLE, R.VANGLESET, R.VANGLE, R.VANGLEMAX, R.ABSANG, R.SPEED, R.REALSPEED, R.ACCEL, R.IMAGE,
          R.FIRSTIMAGE, R.REWINDIMAGE, R.IMAGEN, R.IMAGERATE, R.IMAGECYCLE, R.IMAGECYCLEBUFF, R.IMAGEHOLD,
          R.IMAGEREANIMATE, R.IMAGEPAUSED, R.COLOR, R.COLORADD, R.SIZE, R.IMAGESIZE, R.SIZEB, R.SIZEH, R.SIZEMIN,
          R.SIZEMAX, R.RADARSIZE, R.EDGEDIST, R.SFAKTOR, R.STRETCHX, R.STRETCHY, R.PLAYERORIGIN, R.CREATEDBY,
          R.CREATORCOLLISION, R.COUNTER, R.TARGTYP, R.FRIENDORFOE, R.TARGPRIOR, R.FADEFAK, R.FADESTEP, R.PSOURCEA,
          R.PSOURCEB, R.PSACOUNT, R.PSBCOUNT, R.PSASWITCH, R.PSBSWITCH, R.PSWITCHOFFPOST, R.PSALASTX, R.PSALASTY,
          R.PSBLASTX, R.PSBLASTY, R.PSAIMGNR, R.PSBIMGNR, R.ATTACHCODE, R.ATTACHOBJ, R.HEIROBJ, R.ATTACHX, R.ATTACHY,
          R.ATTACHANG, R.NEXTSTRUCTOBJ, R.TYP);
    // HEADINGSINCOS is left out: derived from ANGLE, and made only where something asked.
    // Only the part of the object's kind, the one live in the shared storage.  The turn
    // routine keeps DIFFANG for every kind.
    switch (R.TYP) {
        case SHIP: H.mix(R.ship); break;
        case STRUCT: H.mix(R.strc); break;
        case GUN: H.mix(R.gun); break;
        case MISSLE: hash_missle(H, R.mis, R.DIFFANG); break;
        case EFFECT: H.mix(R.eff); break;
        case TEXPLOSION: H.mix(R.expl); break;
        case ASTEROID: H.mix(R.pas); break;
        default: break;
    }
    if (R.TYP != MISSLE) H.mix(R.DIFFANG);
}

void hash_record(HASHER& H, const POBJTYP& R) {
    static_assert(sizeof(POBJTYP) == SIZE_POBJTYP, "POBJTYP changed: hash its new field here, then set the size");
    H.mix(R.PRED, R.NEXT, R.PARENT, R.SOURCE, R.LEVELLISTPRED, R.LEVELLISTNEXT, R.PREDLINK, R.NEXTLINK, R.XVIEW,
          R.YVIEW, R.INVIEW, R.POSINVIEW, R.X, R.Y, R.ATX, R.ATY, R.IMPRX, R.IMPRY, R.SIZE, R.REFSIZE, R.COLOR,
          R.COLORCHANGE, R.COLOREDGE, R.COLORCHANGEEDGE, R.COLORADD, R.ALPHAVAL, R.ALPHAVALEDGE, R.MAXLENGTH,
          R.DURATION, R.STARTWAIT, R.FADEWAIT, R.FREEWAIT, R.IMAGE, R.LASTSIZEFAK, R.SIZEFAK, R.SIZECHANGE,
          R.SIZECHANGERATE, R.CURSIZEJITTER, R.SIZEJITTER, R.ANGLE, R.OPTICRND, R.ANGLEA, R.ANGLEB, R.ANGLEWORK,
          R.ANGCHANGE, R.ANGJITTER, R.SHADOW, R.COUNTER, R.LEVEL, R.PSOURCE);
}

void hash_record(HASHER& H, const SPRINGTYP& R) {
    static_assert(sizeof(SPRINGTYP) == SIZE_SPRINGTYP, "SPRINGTYP changed: hash its new field here, then set the size");
    H.mix(R.PRED, R.NEXT, R.CHAINCHAIN, R.CHAINCODE, R.STATUS, R.LENGTH, R.CURLEN, R.MAXLEN, R.ENGAGE, R.SPRINGMODE,
          R.HARDNESS, R.FRICTION, R.OBJA, R.OBJB, R.FIXA, R.FIXB, R.MA, R.MB, R.JA, R.JB, R.RELXA, R.RELXB, R.RELYA,
          R.RELYB, R.XA, R.YA, R.XB, R.YB, R.ANGLE, R.CENTERED, R.EFFECTTYP, R.DRAWOFS, R.CUTSPRINGDUR,
          R.DURATIONCOUNT);
}

void hash_record(HASHER& H, const QOBJTYP& R) {
    static_assert(sizeof(QOBJTYP) == SIZE_QOBJTYP, "QOBJTYP changed: hash its new field here, then set the size");
    H.mix(R.PRED, R.NEXT, R.X, R.Y, R.ASTEROIDLIST, R.SHIPLIST, R.MISSLELIST, R.QNEIGHBOR, R.QCHECK);
}

void hash_record(HASHER& H, const BGOBJTYP& R) {
    static_assert(sizeof(BGOBJTYP) == SIZE_BGOBJTYP, "BGOBJTYP changed: hash its new field here, then set the size");
    H.mix(R.PRED, R.NEXT, R.SPAWNER, R.X, R.Y, R.IMPRX, R.IMPRY, R.ANGLE, R.ANGRATE, R.LEVEL, R.ZOOMFAK, R.SIZEFAK,
          R.FADEFAK, R.LIGHT, R.IMAGE);
}

void hash_record(HASHER& H, const SOBJTYP& R) {
    static_assert(sizeof(SOBJTYP) == SIZE_SOBJTYP, "SOBJTYP changed: hash its new field here, then set the size");
    H.mix(R.PRED, R.NEXT, R.X, R.Y, R.TYP, R.SIZE, R.BGN);
}

// A pool's live list from HEAD along PRED, each record with its slot; a list longer than the
// pool (a broken link) ends the walk.
template <class T, int32_t N, bool LAZY>
void hash_pool(HASHER& H, const free_list_pool<T, N, LAZY>& P) {
    const T* POOL = P.RECS;
    const int32_t HEAD = P.HEAD, LIMIT = P.END;
    H.mix(HEAD, P.FREE, P.N, P.MAXN);
    int32_t walked = 0;
    for (int32_t i = HEAD; i != LIMIT && i >= 0 && i < N && walked <= N; i = POOL[i].PRED) {
        H.mix(i);
        if (i == HEAD) {
            // The newest record has no newer one: its NEXT is not kept.
            T newest = POOL[i];
            newest.NEXT = LIMIT;
            hash_record(H, newest);
        } else {
            hash_record(H, POOL[i]);
        }
        walked++;
    }
}

void hash_view(HASHER& H) {
    const VIEWTYP& V = VIEW;
    // What the frame moves and glides; the window's size and the sizes derived from it are not
    // the world's.
    static_assert(sizeof(VIEWTYP) == 344, "VIEWTYP changed: hash its new simulation field here, then set the size");
    H.mix(V.X, V.Y, V.XOFS, V.YOFS, V.XOFSSET, V.YOFSSET, V.XOFSDELTA, V.YOFSDELTA, V.ANGLE, V.ANGLEOBJ, V.ANGLEOBJSET,
          V.ANGLEOBJDELTA, V.ANGLEVP, V.ANGLEVPSET, V.ANGLEVPDELTA, V.CX, V.CY, V.CXWORK, V.CYWORK, V.CXSET, V.CYSET,
          V.CXDELTA, V.CYDELTA, V.ZOOMSET, V.ZOOMSETCAMERA, V.ZOOMCUR, V.ZOOMDELTA, V.ZOOMDRAW, V.REFOBJ);
}

void hash_mission_run_time(HASHER& H) {
    const MISSIONTYP& M = MISSION;
    H.mix(M.NEXTMISSION, M.RUN.BREAK, M.RUN.LEAVE, M.SURVIVED, M.RUN.TOLAND, M.RUN.OUTCOME, M.RUN.UNLOCKEDCAMPAIGN,
          M.RUN.REVEALEDGALLERY, M.RUN.LANDINGSTATE, M.RUN.LANDINGCOUNTER, M.RUN.STARTNRLIST, M.RUN.OBJMARK,
          M.RUN.TARGETTYPEMARK, M.RUN.SPAWNCOURSE, M.RUN.SPAWNPT, M.RUN.SPAWNDX, M.RUN.SPAWNDY, M.RUN.CURTEXTSERIE,
          M.RUN.TEXTPHASE, M.RUN.INTERRUPTNR, M.RUN.CONTROLJUMPNR);
    for (const COUNTERRUNTYP& C : M.RUN.COUNTERS) H.mix(C.COUNTERVAL);
    for (int32_t c = 0; c < CLOCKTABLEN; c++) H.mix(M.CLOCKS[c].CLOCKVAL, M.RUN.CLOCKS[c].LOCK);
    for (const SWITCHRUNTYP& S : M.RUN.SWITCHES) H.mix(S.SWITCHVAL);
    for (int32_t r = 0; r < WAVEMAXN; r++) {
        const WAVERUNTYP& W = M.RUN.WAVES[r];
        H.mix(W.ACTIVATED, W.VISITED, W.REVEALED, M.WAVES[r].READ);
    }
    // The line of sight places areas at the player and unlocks note blocks; only the mission's
    // own are hashed, the slots past its counts may hold what an earlier mission left there.
    for (int32_t t = 0; t < std::clamp(M.TRIGGERN, 0, TRIGGERMAXN); t++)
        H.mix(M.TRIGGERS[t].X, M.TRIGGERS[t].Y, M.TRIGGERS[t].WAVEMASK);
    for (int32_t c = 0; c < std::clamp(M.CONTROLN, 0, CONTROLMAXN); c++) H.mix(M.RUN.CONTROLS[c].LOCK);
    // A course's first point follows the player's ship on a course that does.
    for (int32_t c = 0; c < COURSEMAXN; c++) {
        const COURSETYP& C = M.COURSES[c];
        H.mix(C.X, C.Y, M.RUN.COURSES[c].SWITCH, C.PTS[0].X, C.PTS[0].Y);
    }
}

// The state one mission owns: the mission's run-time part, the camera and the play record, in
// the order the pinned checksums were taken in (a field that moved into the play record is
// hashed where it was hashed before).
void hash_play_state(HASHER& H) {
    hash_mission_run_time(H);
    hash_view(H);
    H.mix(PLAY.WARPFIELDDIST, PLAY.WARPFIELDLASTDIST, PLAY.WARPFIELDF, PLAY.WARPFIELDLASTOFS, PLAY.WARPFIELDSWALLOWDIST,
          PLAY.WARPFIELDX, PLAY.WARPFIELDY, PLAY.NEXTWARPFIELDX, PLAY.NEXTWARPFIELDY, PLAY.WARPFIELDCOUNTER,
          PLAY.WARPFIELDINIT, PLAY.FIRSTSWALLOW, PLAY.WARPFIELDBLOCKED);
    H.mix(PLAY.VIEWSHADOWDIST, PLAY.VIEWSHADOWLASTDIST, PLAY.VIEWSHADOWOBJ, VIEWSHADOWBLOCKED);
    H.mix(PLAY.SHAKE_X, PLAY.SHAKE_Y, PLAY.SHAKEZOOM, PLAY.SHAKEANGLE, PLAY.SHAKECOUNTER, PLAY.DEATHTURNCOUNTER,
          PLAY.PLAYERDMGACCU, PLAY.PLAYERDMGORBIT, PLAY.PLAYERDMGCOUNTER);
    H.mix(PLAY.CARRIEROBJ, PLAY.DOORSTEP1OBJ, PLAY.DOORSTEP2OBJ, PLAY.CARRIERDRIVEOBJ, PLAY.TNAV, PLAY.SHOWTRIGGERS,
          PLAY.TARGETRECOM, PLAY.AUTOPILOT, PLAY.GAMEPAUSED, PLAY.FREECAMERAMODE);
    H.mix(PLAY.BUILDSTRUCTSFLAG, PLAY.ATTACHCOUNTER, PLAY.CURCHAINCODE, PLAY.NAVPTDELAY, PLAY.LASTTARGETOBJ,
          PLAY.REMOVEDPASSIVES, PLAY.PLAYERWEAPONOBJS, PLAY.PLAYERSPECIALOBJ, PLAY.PLAYERTURRETOBJ, PLAY.ACTIVEDEVICES,
          PLAY.SLOWMOTIONCOUNTER, PLAY.PLAYERSAVECOUNTER, PLAY.QCHECKCOUNTER, PLAY.SOBJFIRSTTIME);
    H.mix(LEVELLIST, LEVELLISTN, LEVELLISTNMAX);
    H.mix(FTIME, PLAY.FTIMESET);
    // The warnings said once a mission count only once one was said: the pinned checksums come
    // from runs that said none, before the warnings were hashed.
    if (PLAY.CELLPOOLWARNED || PLAY.KNOTSTACKWARNED || PLAY.EDGECELLSWARNED)
        H.mix(PLAY.CELLPOOLWARNED, PLAY.KNOTSTACKWARNED, PLAY.EDGECELLSWARNED);
}

}  // namespace

uint64_t world_checksum() {
    HASHER H;
    hash_pool(H, object_pool);
    hash_pool(H, particle_pool);
    hash_pool(H, spring_pool);
    hash_pool(H, cell_pool);
    hash_pool(H, decoration_pool);
    hash_pool(H, spawner_pool);
    hash_play_state(H);
    H.mix(IRANDOM);
    const std::string generator = random_state();
    H.bytes(generator.data(), generator.size());
    return H.SUM;
}

std::string world_checksum_text(uint64_t SUM) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(SUM));
    return text;
}
