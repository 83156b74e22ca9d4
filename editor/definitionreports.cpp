// The balance tables and the developer re-read of the definitions.
#include "editor/definitionreports.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/hud.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "world/world.h"

namespace {

const char* const REPORTFOLDER = "output";

std::string right(const std::string& S, size_t WIDTH) {
    return S.size() < WIDTH ? std::string(WIDTH - S.size(), ' ') + S : S;
}
std::string real(double F, size_t WIDTH) { return right(format_fixed(F, 3), WIDTH); }
std::string whole(int64_t N, size_t WIDTH) { return right(std::to_string(N), WIDTH); }

std::string entry(const STRINGLIST& L, int32_t I) {
    return I >= 0 && I < L.N && static_cast<size_t>(I) < L.LIST.size() ? L.LIST[static_cast<size_t>(I)] : std::string();
}
std::string shown(const std::string (&NAM)[LANGNAMEN]) {
    return LANGUAGE >= 0 && LANGUAGE < LANGNAMEN ? NAM[LANGUAGE] : std::string();
}
// The opaque pixels of sprite I; 0 for none.
double pixels(int32_t I) { return I >= 0 && I < SPRITEN ? SPRITELIST[I].PN : 0; }

void write_report(const std::string& NAME, const std::string& TEXT) {
    std::error_code e;
    std::filesystem::create_directories(REPORTFOLDER, e);
    const int32_t code = text_replace_file(std::string(REPORTFOLDER) + "/" + NAME, TEXT);
    if (code != 0) DOERROR("file " + NAME + " " + std::to_string(code));
}

std::string passive_table() {
    std::string t = right("filename", 60) + right("name", 40) + right("type", 40) + right("surface", 10) +
                    right("mass", 10) + "\r\n";
    for (size_t i = 0; i < PASSIVEARRAY.size(); i++) {
        const PASSIVEMODELTYP& p = PASSIVEARRAY[i];
        const double surface = 0.009 * pixels(p.IMAGE) * 1.5 * 1.5;
        t += right(entry(PASSIVENAMELIST, static_cast<int32_t>(i)), 60) + right(shown(p.NAM), 40) +
             right(entry(PSTYPNAMELIST, p.TYP), 40) + real(surface, 10) + real(p.HPFACTOR * surface, 10) + "\r\n";
    }
    return t;
}

std::string ship_table() {
    std::string t = right("name", 40) + right("race", 40) + right("surface", 8) + right("mass", 8) + right("accel", 8) +
                    right("agil", 8) + right("speed", 8) + right("explosion", 10) + "\r\n";
    for (size_t i = 0; i < SHIPARRAY.size(); i++) {
        const SHIPMODELTYP& m = SHIPARRAY[i];
        // Alone in an empty world, as a mission start leaves it, so the factory's values are
        // the model's own.
        init_world_pools();
        make_placeholder_object();
        const int32_t s = GET_SHIP({.SHIPTYP = static_cast<int32_t>(i)});
        if (ISERROR()) return t;
        const IOBJTYP& o = IOBJS[s];
        t += right(shown(m.NAM), 40) + right(entry(RACENAMELIST, m.RACE), 40) +
             real(0.009 * pixels(m.FIRSTIMAGE) * m.SFAKTOR * m.SFAKTOR, 8) + real(o.OM, 8) + real(50 * o.ACCEL, 8) +
             real(o.VANGLEMAX, 8) + whole(as_ship(s).MAXSPEED, 8) + " " + entry(EXPLOSIONNAMELIST, m.EXPLOSION) +
             "\r\n";
    }
    return t;
}

// The share of barrels that fire: the set mask bits of the gun's barrels over all its masks,
// per barrel.
double barrel_share(const WEAPONMODELTYP& G) {
    const int32_t n = std::clamp(G.PIPEN, 0, PIPEMAXN);
    if (n == 0) return 0;
    int32_t set = 0;
    for (int32_t k = 0; k < n; k++)
        for (int32_t j = 0; j < n; j++) set += (G.PIPEMASK[k] >> j) & 1;
    return static_cast<double>(set) / n;
}

std::string weapon_table() {
    std::string t = right("name", 40) + right("race", 40) + "   ";
    for (const char* h : {"erg", "rpt", "dur.", "speed"}) t += right(h, 8);
    t += "   ";
    for (const char* h : {"erg/rpt", "agil", "dur/15", "spd/150", "explos", "damage"}) t += right(h, 8);
    t += "\r\n";
    for (const WEAPONMODELTYP& g : WEAPONARRAY) {
        if (g.FIRESPEC == GCTRLNEVER || g.MISSLETYP < 0 || static_cast<size_t>(g.MISSLETYP) >= MISSLEARRAY.size())
            continue;
        const MISSLEMODELTYP& m = MISSLEARRAY[static_cast<size_t>(g.MISSLETYP)];
        const bool explodes = m.EXPLOSION >= 0;
        // A gun that never repeats or has no barrels fires nothing to divide.
        const double perrepeat = g.GUNREP > 0 && g.PIPEN > 0 ? g.SPREADN * m.ERG * barrel_share(g) / g.GUNREP : 0;
        const double explos = explodes ? 0.4 : (m.RATE < m.ERG && !m.STICKY ? 0.7 : 1);
        t += right(shown(g.NAM), 40) + right(entry(RACENAMELIST, g.RACE), 40) + " | " +
             real(g.SPREADN * m.ERG * g.PIPEN, 8) + whole(g.GUNREP, 8) + whole(m.DURATION, 8) + whole(m.MAXSPEED, 8) +
             " | " + real(perrepeat, 8) + real(m.CONTROL > 0 || (g.TURNTYP & TTURNABLE) != 0 ? 2 : 1, 8) +
             real(m.DURATION / 15.0, 8) + real(m.MAXSPEED / 150.0, 8) + real(explos, 8) +
             real(explodes ? 1 : CALC_MISSLEDAMAGE(&m), 8) + "\r\n";
    }
    return t;
}

// ---- the re-read ----

// The records of every kind as they were before a re-read, to put back those whose file went.
struct kept_records {
    std::vector<SHIPMODELTYP> SHIPS = SHIPARRAY;
    std::vector<WEAPONMODELTYP> WEAPONS = WEAPONARRAY;
    std::vector<MISSLEMODELTYP> ROCKETS = ROCKETARRAY, MISSLES = MISSLEARRAY;
    std::vector<EXPLOSIONMODELTYP> EXPLOSIONS = EXPLOSIONARRAY;
    std::vector<BEAMMODELTYP> BEAMS = BEAMARRAY;
    std::vector<CHAINMODELTYP> CHAINS = CHAINARRAY;
    std::vector<EFFECTMODELTYP> EFFECTS = EFFECTARRAY;
    std::vector<PARTICLEMODELTYP> PARTICLES = PARTICLEARRAY;
    std::vector<PASSIVEMODELTYP> PASSIVES = PASSIVEARRAY;
    std::vector<SPAWNMODELTYP> SPAWNS = SPAWNARRAY;
    std::vector<EMITTERMODELTYP> EMITTERS = EMITTERARRAY;
};

template <class T>
bool put_back(const STRINGLIST* NAMES, const STRINGLIST& LIST, std::vector<T>& ARRAY, const std::vector<T>& KEPT,
              size_t I) {
    if (NAMES != &LIST) return false;
    if (I < ARRAY.size() && I < KEPT.size()) ARRAY[I] = KEPT[I];
    return true;
}

// Record I of kind K as it was before: the derived values of a record nobody read again must
// not be derived a second time.
void put_back(const kept_records& R, int32_t K, size_t I) {
    const STRINGLIST* n = DEFKINDS[K].NAMES;
    put_back(n, SHIPNAMELIST, SHIPARRAY, R.SHIPS, I) || put_back(n, WEAPONNAMELIST, WEAPONARRAY, R.WEAPONS, I) ||
        put_back(n, ROCKETNAMELIST, ROCKETARRAY, R.ROCKETS, I) ||
        put_back(n, MISSLENAMELIST, MISSLEARRAY, R.MISSLES, I) ||
        put_back(n, EXPLOSIONNAMELIST, EXPLOSIONARRAY, R.EXPLOSIONS, I) ||
        put_back(n, BEAMNAMELIST, BEAMARRAY, R.BEAMS, I) || put_back(n, CHAINNAMELIST, CHAINARRAY, R.CHAINS, I) ||
        put_back(n, EFFECTNAMELIST, EFFECTARRAY, R.EFFECTS, I) ||
        put_back(n, PARTICLENAMELIST, PARTICLEARRAY, R.PARTICLES, I) ||
        put_back(n, PASSIVENAMELIST, PASSIVEARRAY, R.PASSIVES, I) ||
        put_back(n, SPAWNNAMELIST, SPAWNARRAY, R.SPAWNS, I) ||
        put_back(n, EMITTERNAMELIST, EMITTERARRAY, R.EMITTERS, I);
}

// READ again, when the file it reads (entry FID, named as the start-up named it) is still
// there; a file gone leaves what it gave as it was, with a warning.
bool read_again(void (*READ)(), int32_t FID) {
    if (!data_file_present(FID)) {
        DOWARNING("file " + FILES[FID].DIRNAME + "/" + FILES[FID].FNAME +
                  " is gone; what it gave stays as it was read before");
        return true;
    }
    READ();
    return !ISERROR();
}

}  // namespace

void WRITE_ANALYSIS() {
    write_report("passives.txt", passive_table());
    if (ISERROR()) return;
    const std::string ships = ship_table();
    if (ISERROR()) return;
    write_report("ships.txt", ships);
    if (ISERROR()) return;
    write_report("weapons.txt", weapon_table());
}

void REREAD_DEFS() {
    // The start-up's own steps for the files read whole, and the race profiles; then the
    // definitions, into the records there are, since the lists and arrays stay.
    const std::pair<void (*)(), int32_t> wholefiles[] = {{LOADSTEPS[LOAD_LETTERINGS].RUN, FID_STR},
                                                         {LOADSTEPS[LOAD_SOUNDDEF].RUN, FID_SND},
                                                         {LOADSTEPS[LOAD_COLORS].RUN, FID_COL},
                                                         {LOADSTEPS[LOAD_TUNING].RUN, FID_TUN},
                                                         {READ_RACEDEFS, FID_RAC}};
    for (const auto& [read, fid] : wholefiles)
        if (!read_again(read, fid)) return;
    const kept_records before;
    const std::vector<std::pair<int32_t, size_t>> removed = REREAD_OBJECTDEFS();
    if (ISERROR()) return;
    if (!read_again(LOADSTEPS[LOAD_SYSTEMOBJS].RUN, FID_SYS)) return;
    PREPARE_OBJDEFS();
    for (const auto& [kind, i] : removed) put_back(before, kind, i);
    LOGENTRY("definitions read again");
}
