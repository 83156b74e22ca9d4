/*
 * Holds the storage for the global model arrays, which start out empty, and the one routine that
 * sizes them. A call drops the old records, checks the count, then builds fresh ones; a bad count
 * and a lack of memory both end in DOERROR with the caller's message.
 */
#include "model/kortypes.h"

#include <new>

#include "framework/myerror.h"

std::vector<SHIPMODELTYP> SHIPARRAY;
std::vector<WEAPONMODELTYP> WEAPONARRAY;
std::vector<MISSLEMODELTYP> ROCKETARRAY;
std::vector<MISSLEMODELTYP> MISSLEARRAY;
std::vector<EXPLOSIONMODELTYP> EXPLOSIONARRAY;
std::vector<BEAMMODELTYP> BEAMARRAY;
std::vector<CHAINMODELTYP> CHAINARRAY;
std::vector<EFFECTMODELTYP> EFFECTARRAY;
std::vector<PARTICLEMODELTYP> PARTICLEARRAY;
std::vector<PASSIVEMODELTYP> PASSIVEARRAY;
std::vector<SPAWNMODELTYP> SPAWNARRAY;
std::vector<EMITTERMODELTYP> EMITTERARRAY;
std::vector<RACEMODELTYP> RACEARRAY;

template <class T>
bool allocate_objarray(std::vector<T>& P, int32_t N, const std::string& MESSAGE) {
    // Emptying first makes resize build every record from its member defaults; records still
    // present would keep their old values.
    FREE_OBJARRAY(P);
    // 0 and 10000 pass, -1 and 10001 do not. The sign test must precede the cast, since -1 as
    // size_t is a huge count.
    if (N < 0 || N > DEFARRAYMAXN) {
        DOERROR(MESSAGE);
        return false;
    }
    try {
        P.resize(static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        FREE_OBJARRAY(P);
        DOERROR(MESSAGE);
        return false;
    }
    return true;
}

// The template body is visible only here, so each record type needs its own line or callers
// elsewhere fail to link. ROCKETARRAY and MISSLEARRAY share the MISSLEMODELTYP one.
template bool allocate_objarray(std::vector<SHIPMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<WEAPONMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<MISSLEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EXPLOSIONMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<BEAMMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<CHAINMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EFFECTMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<PARTICLEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<PASSIVEMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<SPAWNMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<EMITTERMODELTYP>&, int32_t, const std::string&);
template bool allocate_objarray(std::vector<RACEMODELTYP>&, int32_t, const std::string&);
