// Packed definitions: one binary file per kind, objectdef/<kind>/objpack.dat, holding the
// kind's records exactly as the text reader leaves them and the kind's names.  A normal
// installation reads these instead of the definition folders; our packer writes them.
//
// Nothing in a pack is trusted: its size must fit its count, every boolean byte must be 0 or 1
// and every reference must lie inside its target list, so a short, foreign or damaged pack is
// refused with a message instead of handing arbitrary indices to the game.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

#include "framework/binfile.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "model/packedlayout.h"

namespace {

// ---- references: what each field may hold ----

struct ref_check {
    // Stays empty as long as no check has failed, and pack_refs_inside takes exactly that as
    // success.
    std::string why;  // the first field found outside its range

    // Only the first failure is kept, so the message names the earliest bad field in the order of
    // the check_refs lines. A RACE of 7 with five races gives "RACE 7 is outside -1 .. 4".
    void fail(const std::string& FIELD, int32_t V, const std::string& RANGE) {
        if (why.empty()) why = FIELD + " " + std::to_string(V) + " is outside " + RANGE;
    }
    // -1, or an index below N.
    void ref(const std::string& FIELD, int32_t V, int32_t N) {
        // N itself is already outside. With an empty target list N is 0, so -1 is the only value
        // that passes.
        if (V < -1 || V >= N) fail(FIELD, V, "-1 .. " + std::to_string(N - 1));
    }
    // K is deduced from the array, so every slot is checked, used or not; unused slots have to
    // hold -1 or another valid index. The message names the slot, as in GUNS[2].
    template <size_t K>
    void ref(const std::string& FIELD, const int32_t (&V)[K], int32_t N) {
        for (size_t i = 0; i < K; i++) ref(FIELD + "[" + std::to_string(i) + "]", V[i], N);
    }
    // 0 .. MAXN.
    void count(const std::string& FIELD, int32_t V, int32_t MAXN) {
        // Unlike the N of ref, MAXN is itself allowed, and -1 is refused: with MAXN 2 the values
        // 0, 1 and 2 pass.
        if (V < 0 || V > MAXN) fail(FIELD, V, "0 .. " + std::to_string(MAXN));
    }
    // -1, a sample, or EMITTERSOUNDBASE + an emitter.
    void sound(const std::string& FIELD, int32_t V) {
        // One number covers two lists. From EMITTERSOUNDBASE upwards the rest after subtracting
        // the base is the emitter's index, so base + 3 needs at least four emitters. Everything
        // below the base is treated as a sample index, where -1 passes as well.
        if (V >= EMITTERSOUNDBASE) {
            if (V - EMITTERSOUNDBASE >= EMITTERNAMELIST.N)
                fail(FIELD, V, "the samples and " + std::to_string(EMITTERSOUNDBASE) + " + the emitters");
        } else {
            ref(FIELD, V, SAMPLEFILES.N);
        }
    }
    template <size_t K>
    void sound(const std::string& FIELD, const int32_t (&V)[K]) {
        for (size_t i = 0; i < K; i++) sound(FIELD + "[" + std::to_string(i) + "]", V[i]);
    }
};

// Gun types are found by definition name or, failing that, by their localised name.
int32_t weapon_types() { return std::max(WPTYPDEFNAMELIST.N, WPTYPNAMELIST.N); }

// One overload per record type; pack_refs_inside picks it by the type of its argument. Each field
// must be held against the same list its text reader searches, otherwise a pack written from good
// definitions is refused on reading. A new index field needs its line here, or its value goes to
// the game unchecked.
void check_refs(const SHIPMODELTYP& M, ref_check& C) {
    C.ref("RACE", M.RACE, RACEDEFNAMELIST.N);
    C.ref("TARGTYP", M.TARGTYP, TARGTYPN);
    C.ref("SUBTYP", M.SUBTYP, SUBTYPN);
    C.ref("SHIELDTYP", M.SHIELDTYP, EFFECTNAMELIST.N);
    C.ref("FIRSTIMAGE", M.FIRSTIMAGE, SPRITENAMELIST.N);
    C.ref("KLON", M.KLON, SHIPNAMELIST.N);
    C.ref("FIELDMISSLE", M.FIELDMISSLE, MISSLENAMELIST.N);
    C.ref("GUNS", M.GUNS, WEAPONNAMELIST.N);
    C.ref("GUNANG", M.GUNANG, DIRECTIONN);
    C.ref("MISSLES", M.MISSLES, ROCKETNAMELIST.N);
    C.ref("MISANG", M.MISANG, DIRECTIONN);
    C.ref("MISDROPANG", M.MISDROPANG, DIRECTIONN);
    C.ref("CHILD", M.CHILD, PASSIVENAMELIST.N);
    C.ref("DAMFIRSTIMG", M.DAMFIRSTIMG, SPRITENAMELIST.N);
    C.ref("DAMPSA", M.DAMPSA, PARTICLENAMELIST.N);
    C.ref("DAMPSB", M.DAMPSB, PARTICLENAMELIST.N);
    C.ref("IMPACT", M.IMPACT, EFFECTNAMELIST.N);
    C.ref("EXPLOSION", M.EXPLOSION, EXPLOSIONNAMELIST.N);
    C.ref("JETS", M.JETS, EFFECTNAMELIST.N);
    C.ref("JETTYP", M.JETTYP, ENGINETYPN);
    C.ref("JETANG", M.JETANG, DIRECTIONN);
    C.sound("JETSOUND", M.JETSOUND);
    // Checked as a plain reference and not with sound(): this field takes a sample only, never an
    // emitter.
    C.ref("WAKEUPSOUND", M.WAKEUPSOUND, SAMPLEFILES.N);
}

void check_refs(const WEAPONMODELTYP& M, ref_check& C) {
    C.ref("RACE", M.RACE, RACEDEFNAMELIST.N);
    C.ref("SIZECLASS", M.SIZECLASS, SIZECLASSN);
    // The index may come from either of two lists, because read_gun_def searches the definition
    // names first and the localised names after them. The longer list therefore sets the limit.
    C.ref("EDITTYP", M.EDITTYP, weapon_types());
    C.ref("MISSLETYP", M.MISSLETYP, MISSLENAMELIST.N);
    C.ref("FIRSTIMAGE", M.FIRSTIMAGE, SPRITENAMELIST.N);
    C.ref("SHELLIMAGE", M.SHELLIMAGE, SPRITENAMELIST.N);
    C.ref("CASEEFFECT", M.CASEEFFECT, EFFECTNAMELIST.N);
    C.ref("POSTPASSIVE", M.POSTPASSIVE, PASSIVENAMELIST.N);
    C.ref("FLASH", M.FLASH, EFFECTNAMELIST.N);
    C.ref("SBEAM", M.SBEAM, BEAMNAMELIST.N);
    C.ref("CARRIERPASSIVE", M.CARRIERPASSIVE, PASSIVENAMELIST.N);
    C.ref("DEKOIMAGE", M.DEKOIMAGE, SPRITENAMELIST.N);
    C.ref("CHAINATTACK", M.CHAINATTACK, CHAINNAMELIST.N);
    C.ref("CHAINCHILL", M.CHAINCHILL, CHAINNAMELIST.N);
    C.ref("LIGHTPARTICLE", M.LIGHTPARTICLE, PARTICLENAMELIST.N);
    C.sound("SOUND", M.SOUND);
}

// Rockets and missiles share this record. A missile always carries SIZECLASS -1, which ref lets
// through.
void check_refs(const MISSLEMODELTYP& M, ref_check& C) {
    C.ref("RACE", M.RACE, RACEDEFNAMELIST.N);
    C.ref("SIZECLASS", M.SIZECLASS, SIZECLASSN);
    C.ref("FIRSTIMAGE", M.FIRSTIMAGE, SPRITENAMELIST.N);
    C.ref("ONESHOTBEAMGUNDEF", M.ONESHOTBEAMGUNDEF, WEAPONNAMELIST.N);
    C.ref("CONTROL", M.CONTROL, CONTROLMODEN);
    C.ref("CHAIN", M.CHAIN, CHAINNAMELIST.N);
    C.ref("EXPLOSION", M.EXPLOSION, EXPLOSIONNAMELIST.N);
    C.ref("IMPACTOVRMETAL", M.IMPACTOVRMETAL, EFFECTNAMELIST.N);
    C.ref("IMPACTOVRNOMETAL", M.IMPACTOVRNOMETAL, EFFECTNAMELIST.N);
    // CREATEFLAG decides which list the index belongs to: with it set CREATEOBJ is a ship, without
    // it a passive. The same number can be valid for one and outside the other.
    C.ref("CREATEOBJ", M.CREATEOBJ, M.CREATEFLAG ? SHIPNAMELIST.N : PASSIVENAMELIST.N);
    C.ref("WARNING", M.WARNING, WARNINGN);
    C.sound("SOUND", M.SOUND);
    C.ref("PSOURCEA", M.PSOURCEA, PARTICLENAMELIST.N);
    C.ref("PSOURCEB", M.PSOURCEB, PARTICLENAMELIST.N);
}

void check_refs(const EXPLOSIONMODELTYP& M, ref_check& C) {
    C.ref("MISTYP", M.MISTYP, MISSLENAMELIST.N);
    C.sound("MISSOUND", M.MISSOUND);
    C.ref("SHOCKMISSLETYP", M.SHOCKMISSLETYP, MISSLENAMELIST.N);
    C.sound("SOUND", M.SOUND);
    C.ref("HUBPASSIVETYP", M.HUBPASSIVETYP, PASSIVENAMELIST.N);
}

void check_refs(const BEAMMODELTYP& M, ref_check& C) {
    C.ref("EXTENDTYP", M.EXTENDTYP, EXTENDN);
    C.ref("VISIBELTYP", M.VISIBELTYP, VISANIN);
    C.ref("ANIMATETYP", M.ANIMATETYP, VISANIN);
    // A bad count is only noted and the checks go on. That is why the loop over RAYORDER below
    // clamps RAYN before it indexes the array. With RAYN 3 the first three entries must each lie
    // in 0 .. 2; the entries after them are not looked at, since the reader leaves -1 there.
    C.count("RAYN", M.RAYN, RAYMAXN);
    C.ref("EFFECTTYP", M.EFFECTTYP, EFFECTNAMELIST.N);
    C.ref("RAYTYP", M.RAYTYP, RAYTYPN);
    // The drawing order covers the counted rays.
    for (int32_t k = 0; k < std::clamp(M.RAYN, 0, RAYMAXN); k++)
        if (M.RAYORDER[k] < 0 || M.RAYORDER[k] >= M.RAYN)
            C.fail("RAYORDER[" + std::to_string(k) + "]", M.RAYORDER[k], "0 .. " + std::to_string(M.RAYN - 1));
}

void check_refs(const CHAINMODELTYP& M, ref_check& C) {
    C.ref("PASSIVETYP", M.PASSIVETYP, PASSIVENAMELIST.N);
    C.ref("EFFECTTYP", M.EFFECTTYP, EFFECTNAMELIST.N);
    C.ref("SPRINGMODE", M.SPRINGMODE, SPTYPN);
}

void check_refs(const EFFECTMODELTYP& M, ref_check& C) {
    C.ref("FIRSTIMAGE", M.FIRSTIMAGE, SPRITENAMELIST.N);
    C.sound("SOUND", M.SOUND);
    C.ref("FXMISSLETYP", M.FXMISSLETYP, MISSLENAMELIST.N);
    C.ref("PSOURCEA", M.PSOURCEA, PARTICLENAMELIST.N);
    C.ref("PSOURCEB", M.PSOURCEB, PARTICLENAMELIST.N);
}

void check_refs(const PARTICLEMODELTYP& M, ref_check& C) {
    C.ref("TYP", M.TYP, PTYPN);
    C.ref("FIRSTIMAGE", M.FIRSTIMAGE, SPRITENAMELIST.N);
}

void check_refs(const PASSIVEMODELTYP& M, ref_check& C) {
    C.ref("TYP", M.TYP, PSTYPDEFNAMELIST.N);
    C.ref("DAMAGEMIS", M.DAMAGEMIS, MISSLENAMELIST.N);
    C.ref("IMAGE", M.IMAGE, SPRITENAMELIST.N);
    C.ref("CHILD", M.CHILD, PASSIVENAMELIST.N);
    C.ref("DAMFIRSTIMG", M.DAMFIRSTIMG, SPRITENAMELIST.N);
    C.ref("IMPACT", M.IMPACT, EFFECTNAMELIST.N);
    C.ref("EXPLOSION", M.EXPLOSION, EXPLOSIONNAMELIST.N);
    C.ref("REPLACEPS", M.REPLACEPS, PASSIVENAMELIST.N);
    C.ref("EFFECT", M.EFFECT, EFFECTNAMELIST.N);
    // A choice and not a reference: read_passive_def stores 1 for "edge", 2 for "tree" and 0 for
    // anything else, so -1 is refused here.
    C.count("EFFECTLOCATION", M.EFFECTLOCATION, 2);
    C.ref("CARRYEXPLOSION", M.CARRYEXPLOSION, EXPLOSIONNAMELIST.N);
}

void check_refs(const SPAWNMODELTYP& M, ref_check& C) {
    C.count("IMAGEN", M.IMAGEN, SPAWNIMAGEMAXN);
    C.ref("IMAGE", M.IMAGE, SPRITENAMELIST.N);
}

void check_refs(const EMITTERMODELTYP& M, ref_check& C) {
    C.count("SOUNDN", M.SOUNDN, EMITTERSOUNDN);
    // Samples only: an emitter cannot name another emitter.
    C.ref("SOUNDS", M.SOUNDS, SAMPLEFILES.N);
}

// Bytes of the model count that opens a pack. After it come n records of RECSIZE bytes each, then
// n name entries of PACKEDSTRINGSIZE bytes each, in the same order. read_pack and objpack_bytes
// both work out their offsets from this layout and have to change together.
constexpr int32_t COUNTSIZE = 4;

// The pack's path under ROOT, and as messages show it.
std::string pack_path(const std::string& ROOT, int32_t K) {
    return ROOT + "/objectdef/" + DEFKINDS[K].NAME + "/objpack.dat";
}
std::string pack_shown(const std::string& ROOT, int32_t K) {
    return ROOT == "." ? std::string("objectdef/") + DEFKINDS[K].NAME + "/objpack.dat" : pack_path(ROOT, K);
}

// The whole file, at most MAXBYTES; false when it cannot be opened or read.  TOOBIG tells a
// file longer than MAXBYTES (then nothing is read).
bool read_whole(const std::string& PATH, int64_t MAXBYTES, std::vector<uint8_t>& DATA, bool& TOOBIG) {
    // A file that is too long still returns true, with DATA empty, so the caller must look at
    // TOOBIG before it looks at DATA.
    TOOBIG = false;
    int64_t size = 0;
    file_ptr f = open_regular_file(text_resolve_path(PATH).c_str(), size);
    if (!f) return false;
    if (size > MAXBYTES) {
        TOOBIG = true;
        DATA.clear();
        return true;
    }
    DATA.resize(static_cast<size_t>(size));
    // An empty file counts as read, without calling fread for zero bytes; read_pack then refuses
    // it for its missing count. A read that delivers fewer bytes than the size promised returns
    // false.
    return DATA.empty() || std::fread(DATA.data(), 1, DATA.size(), f.get()) == DATA.size();
}

// One pack into its kind's list and array; false after the fatal error.
bool read_pack(const std::string& ROOT, int32_t K) {
    const DEFKINDTYP& kind = DEFKINDS[K];
    const std::string shown = "file " + pack_shown(ROOT, K);
    // Reports the reason and returns false, so that each check can end the function with a single
    // return.
    auto refuse = [&shown](const std::string& WHY) {
        DOERROR(shown + ": " + WHY);
        return false;
    };
    // Bytes one model takes in the file, record and name together. It is 64 bits wide so that the
    // products with model counts below are not computed in 32 bits.
    const int64_t entry = static_cast<int64_t>(kind.RECSIZE) + PACKEDSTRINGSIZE;
    std::vector<uint8_t> data;
    bool toobig = false;
    // The limit is the size of a pack with DEFARRAYMAXN models. Anything longer cannot be valid
    // and is turned down before memory is taken for it.
    if (!read_whole(pack_path(ROOT, K), COUNTSIZE + DEFARRAYMAXN * entry, data, toobig)) {
        DOERROR(shown);
        return false;
    }
    if (toobig) return refuse("more than " + std::to_string(DEFARRAYMAXN) + " models");
    if (data.size() < static_cast<size_t>(COUNTSIZE)) return refuse("no model count");
    const int32_t n = get_i32(data.data());
    // A kind without models is refused too; write_objpacks keeps to the same rule and never writes
    // a count of 0.
    if (n < 1 || n > DEFARRAYMAXN)
        return refuse("model count " + std::to_string(n) + " is outside 1 .. " + std::to_string(DEFARRAYMAXN));
    // The size must match exactly, so missing and surplus bytes are both refused. With records of
    // 100 bytes and name entries of 50, three models take 4 + 3 * 150 = 454 bytes. Every pointer
    // into the records and entries below relies on this check.
    const int64_t expected = COUNTSIZE + n * entry;
    if (static_cast<int64_t>(data.size()) != expected)
        return refuse(std::to_string(data.size()) + " bytes, " + std::to_string(n) + " models take " +
                      std::to_string(expected));

    // Up to here nothing but the local buffer has changed, so a pack refused by the size checks
    // leaves the kind's list and array as they were. From the next step on a refusal can leave
    // them partly filled.
    STRINGLIST& names = *kind.NAMES;
    try {
        FREE_STRINGLIST(names);
        GET_STRINGLIST(names, n, false);
    } catch (const std::bad_alloc&) {
        FREE_STRINGLIST(names);
    }
    // Decides for both ways the list can fail to come about: an exception caught above and a call
    // that returned with another count.
    if (names.N != n) {
        DOERROR(std::string(kind.LISTNAME) + " out of memory");
        return false;
    }
    // The array must have its n slots before UNPACK writes record i into slot i.
    if (!allocate_kind_array(K, n)) return false;

    const uint8_t* records = data.data() + COUNTSIZE;
    for (int32_t i = 0; i < n; i++) {
        std::string why;
        // UNPACK judges a record by itself and gives its reason in why. References are left for
        // later, since their target lists may belong to packs not yet read. The message can only
        // give the model's number, because the names follow after all the records.
        if (!kind.UNPACK(static_cast<size_t>(i), records + static_cast<int64_t>(i) * kind.RECSIZE, why))
            return refuse("model " + std::to_string(i) + ": " + why);
    }
    const uint8_t* entries = records + static_cast<int64_t>(n) * kind.RECSIZE;
    for (int32_t i = 0; i < n; i++) {
        const uint8_t* e = entries + static_cast<int64_t>(i) * PACKEDSTRINGSIZE;
        // The first byte of an entry is the name's length and the characters start right behind
        // it: 3, a, b, c gives "abc". No terminator is needed, and the bytes after the name are
        // ignored.
        if (e[0] == 0) return refuse("model " + std::to_string(i) + " has no name");
        names.LIST[static_cast<size_t>(i)].assign(reinterpret_cast<const char*>(e + 1), e[0]);
    }
    return true;
}

}  // namespace

// WHY is always overwritten and comes back empty on success. The result is only meaningful once
// all lists the record points into are loaded, because the limits are their current lengths.
template <class REC>
bool pack_refs_inside(const REC& M, std::string& WHY) {
    ref_check c;
    check_refs(M, c);
    WHY = c.why;
    return WHY.empty();
}

// The template's body is visible in this file alone, so other files can only link against the
// record types named here. A new record type needs its own line. Rockets and missiles share the
// one for MISSLEMODELTYP.
template bool pack_refs_inside(const SHIPMODELTYP&, std::string&);
template bool pack_refs_inside(const WEAPONMODELTYP&, std::string&);
template bool pack_refs_inside(const MISSLEMODELTYP&, std::string&);
template bool pack_refs_inside(const EXPLOSIONMODELTYP&, std::string&);
template bool pack_refs_inside(const BEAMMODELTYP&, std::string&);
template bool pack_refs_inside(const CHAINMODELTYP&, std::string&);
template bool pack_refs_inside(const EFFECTMODELTYP&, std::string&);
template bool pack_refs_inside(const PARTICLEMODELTYP&, std::string&);
template bool pack_refs_inside(const PASSIVEMODELTYP&, std::string&);
template bool pack_refs_inside(const SPAWNMODELTYP&, std::string&);
template bool pack_refs_inside(const EMITTERMODELTYP&, std::string&);

void read_objpacks(const std::string& ROOT) {
    // The first pack that fails ends the loading. Nothing is returned: failure shows only through
    // the error raised, and the kinds read before it stay filled.
    for (int32_t k = 0; k < OBJPACKKINDN; k++)
        if (!read_pack(ROOT, k)) return;
    // References cross kinds, so they are checked once every list is known.
    for (int32_t k = 0; k < OBJPACKKINDN; k++) {
        const DEFKINDTYP& kind = DEFKINDS[k];
        for (size_t i = 0; i < kind.COUNT(); i++) {
            std::string why;
            if (!kind.CHECK(i, why)) {
                // By now the names are loaded, so the message can give the model's name beside its
                // number.
                DOERROR("file " + pack_shown(ROOT, k) + ": model " + std::to_string(i) + " (" + kind.NAMES->LIST[i] +
                        "): " + why);
                return;
            }
        }
    }
}

void READ_OBJPACK() {
    // The races have to be there first, since the RACE fields in the packs are checked against
    // RACEDEFNAMELIST. An error while reading them stops before any pack is opened.
    if (!allocate_race_array()) return;
    READ_RACEDEFS();
    if (ISERROR()) return;
    read_objpacks(".");
}

// The counterpart of read_pack: builds the whole file in memory from the kind's array and names. A
// K outside the packed kinds gives an empty vector.
std::vector<uint8_t> objpack_bytes(int32_t K) {
    if (K < 0 || K >= OBJPACKKINDN) return {};
    const DEFKINDTYP& kind = DEFKINDS[K];
    const size_t n = kind.COUNT();
    const int64_t entry = static_cast<int64_t>(kind.RECSIZE) + PACKEDSTRINGSIZE;
    // Filled with zeros, so the bytes behind a short name are defined and do not vary from run to
    // run.
    std::vector<uint8_t> out(static_cast<size_t>(COUNTSIZE + static_cast<int64_t>(n) * entry), 0);
    put_i32(out.data(), static_cast<int32_t>(n));
    uint8_t* records = out.data() + COUNTSIZE;
    for (size_t i = 0; i < n; i++) kind.PACK(i, records + static_cast<int64_t>(i) * kind.RECSIZE);
    uint8_t* entries = records + static_cast<int64_t>(n) * kind.RECSIZE;
    for (size_t i = 0; i < n; i++) {
        // A model without a list entry gets a name of length 0, which read_pack would refuse.
        // write_objpacks prevents this by comparing both counts beforehand.
        const std::string name = i < kind.NAMES->LIST.size() ? kind.NAMES->LIST[i] : std::string();
        uint8_t* e = entries + static_cast<int64_t>(i) * PACKEDSTRINGSIZE;
        // One byte of the entry is the length, so longer names are cut: with entries of 32 bytes a
        // name of 40 characters keeps its first 31.
        const size_t len = std::min(name.size(), static_cast<size_t>(PACKEDSTRINGSIZE - 1));
        e[0] = static_cast<uint8_t>(len);
        std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(len), e + 1);
    }
    return out;
}

// Stops at the first kind that fails; packs already written for earlier kinds stay on disk.
bool write_objpacks(const std::string& ROOT) {
    for (int32_t k = 0; k < OBJPACKKINDN; k++) {
        const DEFKINDTYP& kind = DEFKINDS[k];
        const std::string target = pack_path(ROOT, k);
        // Both cases would give a pack that read_pack turns down: a count of 0, or a model without
        // a name.
        if (kind.COUNT() == 0 || kind.COUNT() != kind.NAMES->LIST.size()) {
            DOERROR("file " + target + ": " + std::to_string(kind.COUNT()) + " " + kind.NAME + " models and " +
                    std::to_string(kind.NAMES->LIST.size()) + " names cannot be packed");
            return false;
        }
        const std::vector<uint8_t> bytes = objpack_bytes(k);
        std::error_code ec;
        // The error code is not examined: if the folder is missing afterwards, writing the file
        // fails and reports it.
        std::filesystem::create_directories(ROOT + "/objectdef/" + kind.NAME, ec);
        // The string serves as a plain byte container. Building it from the iterator range keeps
        // the zero bytes inside the pack.
        const int32_t code = text_replace_file(target, std::string(bytes.begin(), bytes.end()));
        if (code != 0) {
            DOERROR("file " + target + " " + std::to_string(code));
            return false;
        }
    }
    return true;
}

// Loading has to come before write_objpacks, which packs whatever the kinds' arrays hold at that
// moment.
void load_pack_sources() {
    set_installation(true);
    TEXT_INIT(FILES, FILEN);
    run_load_steps(LOADFORPACKER, "", nullptr);
}
