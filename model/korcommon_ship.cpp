// Ship definition files: the reader, with its race scaling and explosion choice, and the
// writer of the ship editor.
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace {

// The race profile of a ship, nullptr when its race is unknown: then its factors stay as the
// file gives them.
const RACEMODELTYP* profile_of(int32_t RACE) {
    // The sign test comes before the cast, since a negative index would turn into a huge size_t.
    // The result points into RACEARRAY, which keeps ownership.
    if (RACE < 0 || static_cast<size_t>(RACE) >= RACEARRAY.size()) return nullptr;
    return &RACEARRAY[static_cast<size_t>(RACE)];
}

// FACTOR picks the profile's field, so one helper serves all the single factors; the SPECIAL and
// IMMUNE arrays are scaled in their own loops. A file value of 1.5 with a profile value of 2 gives
// 3, and stays 1.5 without a profile.
double scaled(double VALUE, const RACEMODELTYP* P, double RACEMODELTYP::*FACTOR) {
    return P ? VALUE * (P->*FACTOR) : VALUE;
}

// A priority: unsigned decimal, or any 32-bit integer ("-1" is every bit); anything else 0.
uint32_t preset_value(const std::string& S) {
    uint32_t u = 0;
    return parse_uint32(S, u) ? u : 0;
}

}  // namespace

// The file is positional: the order of the reads is the file format, and it must match the order
// in which WRITE_SHIP puts its lines. Returns false only when a mask cannot be read, and M is then
// filled just up to that point.
bool read_ship_def(DEFREADER& R, SHIPMODELTYP& M) {
    // These two have no line in the file, so they are cleared here to keep nothing from an earlier
    // load.
    M.DISCOVERSTATE = 0;
    for (int32_t& e : M.EXITUS) e = 0;
    def_names(R, M.NAM);
    M.RACE = def_name(R, RACEDEFNAMELIST, true);
    // R.S still holds the race text just read, which tells an empty race (no warning) from an
    // unknown name.
    if (M.RACE < 0 && !R.S.empty())
        DOWARNING(" - " + R.FILENAME + " - race >" + R.S + "< not found, factors not scaled");
    // Must follow the race line and come before the first factor, because every scaling below
    // depends on it.
    const RACEMODELTYP* p = profile_of(M.RACE);
    M.TARGTYP = def_keyword(R, TRTYPDEFNAMELIST);
    M.SUBTYP = def_keyword(R, SUBTYPNAMELIST);
    // The list fixes the order of the five reads, so it must stay the order of the flags in
    // WRITE_SHIP.
    for (bool* f : {&M.METAL, &M.MINE, &M.BREAKSTRUCT, &M.FOVGHOST, &M.WARPSAVE}) *f = def_flag(R);
    // The file holds factors relative to the race, the model their product: 1.2 in the file with a
    // profile value of 0.5 is kept as 0.6, and the writer divides it back to 1.2.
    M.HPFACTOR = scaled(def_real(R), p, &RACEMODELTYP::HPFACTOR);
    M.SHIELD = scaled(def_real(R), p, &RACEMODELTYP::SHIELD);
    M.ENGINE = scaled(def_real(R), p, &RACEMODELTYP::ENGINE);
    M.TURNING = scaled(def_real(R), p, &RACEMODELTYP::TURNING);
    for (int32_t j = 0; j < SPECIALN; j++) M.SPECIAL[j] = def_real(R) * (p ? p->SPECIAL[j] : 1.0);
    for (int32_t j = 0; j < DAMAGEN; j++) M.IMMUNE[j] = def_real(R) * (p ? p->IMMUNE[j] : 1.0);
    M.SHIELDTYP = def_name(R, EFFECTNAMELIST);
    M.FIRSTIMAGE = def_name(R, SPRITENAMELIST);
    M.IMAGEN = def_int(R);
    M.IMAGERATE = def_real(R);
    // NOLINK stands for an endless animation here; the writer turns it back into "endless".
    M.IMAGECYCLE = def_count(R);
    M.KLON = def_name(R, SHIPNAMELIST);
    M.LEVEL = def_int(R);
    M.SFAKTORFILE = def_real(R);
    // SFAKTORFILE keeps the file's own value for the writer, while SFAKTOR is the working copy. It
    // must be set before the explosion is chosen, which uses it for the ship's size.
    M.SFAKTOR = M.SFAKTORFILE;
    M.FIELDMISSLE = def_name(R, MISSLENAMELIST);
    if (!def_mask(R, M.FIELDMASK)) return false;
    // Cleared first because the loop only adds bits. Flag j becomes bit j, so flags 0 and 2 alone
    // give 1 + 4 = 5.
    M.BEHAV = 0;
    for (int32_t j = 0; j < BEHAVEN; j++)
        if (def_flag(R)) M.BEHAV |= 1 << j;
    for (int32_t* v : {&M.FOLLOWDURATION, &M.DISTVMAX, &M.DISTV0, &M.DISTFLANKON, &M.DISTFLANKOFF}) *v = def_int(R);
    M.FLANKSPEED = def_real(R);

    // 25 priorities on one line; the last five belong to no target type.
    def_next(R);
    // GETS eats the string it reads from, so it works on a copy and R.S stays whole.
    std::string line = R.S;
    // The five extra fields are cut but not stored. On a line that is too short GETS yields empty
    // fields, which preset_value turns into 0.
    for (int32_t k = 0; k < TARGTYPN + 5; k++) {
        std::string field;
        GETS(line, field);
        if (k < TARGTYPN) M.TARGPRESET[k] = preset_value(field);
    }

    // The file groups the mounts by property: all weapons, then all levels, then all directions.
    // That is why each array has its own loop, and joining them would read the lines in the wrong
    // order.
    for (int32_t& g : M.GUNS) g = def_name(R, WEAPONNAMELIST);
    for (int32_t& l : M.GUNLEVEL) l = def_int(R);
    for (int32_t& a : M.GUNANG) a = def_keyword(R, DIRECTIONNAMELIST);
    for (int32_t& m : M.MISSLES) m = def_name(R, ROCKETNAMELIST);
    for (int32_t& a : M.MISANG) a = def_keyword(R, DIRECTIONNAMELIST);
    for (int32_t& a : M.MISDROPANG) a = def_keyword(R, DIRECTIONNAMELIST);
    for (int32_t& s : M.MISDROPSPEED) s = def_int(R);
    M.CHILD = def_name(R, PASSIVENAMELIST);
    M.DAMFIRSTIMG = def_name(R, SPRITENAMELIST);
    M.DAMIMGN = def_int(R);
    M.IMPACT = def_name(R, EFFECTNAMELIST);
    def_next(R);
    M.EXPLOSIONTXT = short_text(R.S);
    // Needs FIRSTIMAGE and SFAKTOR from above, since the choice depends on the area of the scaled
    // sprite.
    M.EXPLOSION = choose_explosion(R, M.EXPLOSIONTXT, sprite_area(M.FIRSTIMAGE, SFAKTORNORM * M.SFAKTOR));
    M.DAMPSA = def_name(R, PARTICLENAMELIST);
    M.DAMPSB = def_name(R, PARTICLENAMELIST);
    for (int32_t& j : M.JETS) j = def_name(R, EFFECTNAMELIST);
    for (int32_t& t : M.JETTYP) t = def_keyword(R, ENGINETYPNAMELIST);
    for (int32_t& d : M.JETDIRMASK) {
        // def_mask fills an unsigned word but JETDIRMASK is signed, so the value goes through a
        // local; the writer casts it back.
        uint32_t mask = 0;
        if (!def_mask(R, mask)) return false;
        d = static_cast<int32_t>(mask);
    }
    for (int32_t& a : M.JETANG) a = def_keyword(R, DIRECTIONNAMELIST);
    M.FAHEAD = scaled(def_real(R), p, &RACEMODELTYP::FAHEAD);
    M.FBACK = scaled(def_real(R), p, &RACEMODELTYP::FBACK);
    M.FSIDE = scaled(def_real(R), p, &RACEMODELTYP::FSIDE);
    M.JETSOUND = def_sound(R);
    M.WAKEUPSOUND = def_sample(R);
    M.HOVER = def_flag(R);
    return true;
}

// ---- the writer ----

namespace {

// Collects the whole file in memory, so nothing reaches the disk before WRITE_SHIP hands over the
// finished text. The order of the calls is the order of the lines.
struct ship_text {
    std::string text;
    void line(const std::string& LABEL, const std::string& VALUE) { text += def_line(LABEL, VALUE) + "\r\n"; }
    // A flag that is off gets an empty value, not "no".
    void flag(const std::string& LABEL, bool F) { line(LABEL, F ? "yes" : ""); }
    void integer(const std::string& LABEL, int32_t V) { line(LABEL, std::to_string(V)); }
    void real(const std::string& LABEL, double F) { line(LABEL, real_text(F)); }
    // A factor relative to the race profile's value P: "1.000" when it is the profile's own
    // value, and when the profile's 0 leaves nothing to divide by.
    void relative(const std::string& LABEL, double F, const double* P) {
        // Without a profile the reader did not scale, so the value goes out as it is. This test
        // must come first, as the next one dereferences P. A model value of 3 with a profile value
        // of 2 is written as 1.5.
        if (P == nullptr)
            real(LABEL, F);
        else if (F == *P || *P == 0)
            line(LABEL, "1.000");
        else
            real(LABEL, F / *P);
    }
};

// Mounts count from 1 in the file and from 0 in the arrays: slot("Rocket", 0, "DropSpeed") gives
// "Rocket1DropSpeed".
std::string slot(const char* WHAT, int32_t J, const char* FIELD = "") { return WHAT + std::to_string(J + 1) + FIELD; }

}  // namespace

// The inverse of read_ship_def: a line added, moved or dropped here needs the same change there.
void WRITE_SHIP(int32_t NR) {
    // NR indexes both SHIPARRAY and the name list that supplies the file name, so it must lie
    // within both.
    if (NR < 0 || static_cast<size_t>(NR) >= SHIPARRAY.size() || NR >= SHIPNAMELIST.N) {
        DOERROR("ship model " + std::to_string(NR) + " is not loaded");
        return;
    }
    const SHIPMODELTYP& m = SHIPARRAY[static_cast<size_t>(NR)];
    // Dividing by this profile undoes the reader's scaling only while the ship's race and the
    // profile's values are those it was read with.
    const RACEMODELTYP* p = profile_of(m.RACE);
    // Turns a field of the profile into its address, or into nullptr without a profile, which is
    // the form relative() expects.
    auto of = [p](double RACEMODELTYP::*F) { return p ? &(p->*F) : nullptr; };
    ship_text w;

    w.line("Name", m.NAM[0] + ", " + m.NAM[1]);
    w.line("Race", list_name(RACEDEFNAMELIST, m.RACE));
    w.line("Type", list_name(TRTYPDEFNAMELIST, m.TARGTYP));
    w.line("ModuleType", list_name(SUBTYPNAMELIST, m.SUBTYP));
    w.flag("Metal", m.METAL);
    w.flag("Mine", m.MINE);
    w.flag("BreakStructure", m.BREAKSTRUCT);
    w.flag("FOVGhost", m.FOVGHOST);
    w.flag("WarpSave", m.WARPSAVE);
    w.relative("HPFactor", m.HPFACTOR, of(&RACEMODELTYP::HPFACTOR));
    w.relative("ShieldFactor", m.SHIELD, of(&RACEMODELTYP::SHIELD));
    w.relative("EngineFactor", m.ENGINE, of(&RACEMODELTYP::ENGINE));
    w.relative("TurningFactor", m.TURNING, of(&RACEMODELTYP::TURNING));
    for (int32_t j = 0; j < SPECIALN; j++)
        w.relative("SpecialFactor" + std::to_string(j), m.SPECIAL[j], p ? &p->SPECIAL[j] : nullptr);
    for (int32_t j = 0; j < DAMAGEN; j++)
        w.relative("DamageFactor" + DAMAGENAME[j], m.IMMUNE[j], p ? &p->IMMUNE[j] : nullptr);
    w.line("ShieldEffect", list_name(EFFECTNAMELIST, m.SHIELDTYP));
    w.line("ImageFirst", list_name(SPRITENAMELIST, m.FIRSTIMAGE));
    w.integer("ImageNumber", m.IMAGEN);
    w.real("ImagePerFrame", m.IMAGERATE);
    w.line("AnimationRepeatNumber", m.IMAGECYCLE == NOLINK ? "endless" : std::to_string(m.IMAGECYCLE));
    w.line("KlonOfObject", list_name(SHIPNAMELIST, m.KLON));
    w.integer("GraficLevel", m.LEVEL);
    // The value from the file, not SFAKTOR, so a change to the working copy does not end up in the
    // definition.
    w.real("SizeFactor", m.SFAKTORFILE);
    w.line("ForcefieldMissile", list_name(MISSLENAMELIST, m.FIELDMISSLE));
    w.line("ForcefieldScatter", mask_text(m.FIELDMASK, 32));
    // The shift binds tighter than the &, so this tests bit j, the reverse of the reader's loop.
    for (int32_t j = 0; j < BEHAVEN; j++) w.flag("Behavior" + BEHAVENAME[j], (m.BEHAV >> j & 1) != 0);
    w.integer("FollowDuration", m.FOLLOWDURATION);
    w.integer("DistVmax", m.DISTVMAX);
    w.integer("DistV0", m.DISTV0);
    w.integer("DistFlankOn", m.DISTFLANKON);
    w.integer("DistFlankOff", m.DISTFLANKOFF);
    w.real("FlankSpeed", m.FLANKSPEED);
    std::string presets;
    // A word with every bit set goes out as "-1" instead of 4294967295; preset_value reads both as
    // the same bits.
    for (int32_t k = 0; k < TARGTYPN; k++)
        presets += (m.TARGPRESET[k] == 0xFFFFFFFFu ? std::string("-1") : std::to_string(m.TARGPRESET[k])) + ", ";
    // Each preset already ends in ", ", so the five fixed fields can follow directly. Their values
    // do not matter to the reader, which skips them.
    w.line("TargetPresets", presets + "-1, -1, -1, -1, -1");

    // An empty mount is written as bare labels; so is the direction of a mount that has none.
    for (int32_t j = 0; j < GUNMOUNTMAXN; j++) w.line(slot("Weapon", j), list_name(WEAPONNAMELIST, m.GUNS[j]));
    // A mount counts as empty when its index has no name in the list. Its level is then left
    // blank, whatever number the array still holds.
    for (int32_t j = 0; j < GUNMOUNTMAXN; j++)
        w.line(slot("Weapon", j, "Level"),
               list_name(WEAPONNAMELIST, m.GUNS[j]).empty() ? "" : std::to_string(m.GUNLEVEL[j]));
    for (int32_t j = 0; j < GUNMOUNTMAXN; j++)
        w.line(slot("Weapon", j, "Orientation"),
               list_name(WEAPONNAMELIST, m.GUNS[j]).empty() ? "" : list_name(DIRECTIONNAMELIST, m.GUNANG[j]));
    // The same test for rocket mounts, shared by the three loops that write a rocket's directions
    // and drop speed.
    auto rocket = [&m](int32_t J) { return !list_name(ROCKETNAMELIST, m.MISSLES[J]).empty(); };
    for (int32_t j = 0; j < ROCKETMOUNTMAXN; j++) w.line(slot("Rocket", j), list_name(ROCKETNAMELIST, m.MISSLES[j]));
    for (int32_t j = 0; j < ROCKETMOUNTMAXN; j++)
        w.line(slot("Rocket", j, "Orientation"), rocket(j) ? list_name(DIRECTIONNAMELIST, m.MISANG[j]) : "");
    for (int32_t j = 0; j < ROCKETMOUNTMAXN; j++)
        w.line(slot("Rocket", j, "DropDirection"), rocket(j) ? list_name(DIRECTIONNAMELIST, m.MISDROPANG[j]) : "");
    for (int32_t j = 0; j < ROCKETMOUNTMAXN; j++)
        w.line(slot("Rocket", j, "DropSpeed"), rocket(j) ? std::to_string(m.MISDROPSPEED[j]) : "");

    w.line("Child", list_name(PASSIVENAMELIST, m.CHILD));
    w.line("DebrisImageFirst", list_name(SPRITENAMELIST, m.DAMFIRSTIMG));
    w.integer("DebrisImageNumber", m.DAMIMGN);
    w.line("ImpactEffect", list_name(EFFECTNAMELIST, m.IMPACT));
    // The text, not the model chosen from it: the choice by size is made again on loading.
    w.line("Explosion", m.EXPLOSIONTXT);
    w.line("DamageParticleSourceA", list_name(PARTICLENAMELIST, m.DAMPSA));
    w.line("DamageParticleSourceB", list_name(PARTICLENAMELIST, m.DAMPSB));
    for (int32_t j = 0; j < JETMAXN; j++) w.line(slot("Engine", j, "Effect"), list_name(EFFECTNAMELIST, m.JETS[j]));
    for (int32_t j = 0; j < JETMAXN; j++) w.line(slot("Engine", j, "Type"), list_name(ENGINETYPNAMELIST, m.JETTYP[j]));
    for (int32_t j = 0; j < JETMAXN; j++)
        w.line(slot("Engine", j, "DirectionMask"), mask_text(static_cast<uint32_t>(m.JETDIRMASK[j]), 4));
    for (int32_t j = 0; j < JETMAXN; j++)
        w.line(slot("Engine", j, "Orientation"), list_name(DIRECTIONNAMELIST, m.JETANG[j]));
    w.relative("AheadFactor", m.FAHEAD, of(&RACEMODELTYP::FAHEAD));
    w.relative("BackFactor", m.FBACK, of(&RACEMODELTYP::FBACK));
    w.relative("SideFactor", m.FSIDE, of(&RACEMODELTYP::FSIDE));
    w.line("EngineSound", sound_name(m.JETSOUND));
    w.line("WakeUpSound", list_name(SAMPLEFILES, m.WAKEUPSOUND));
    w.flag("Hover", m.HOVER);

    // The folder comes from the file table and the file name from the ship list; the text is
    // passed on in one piece.
    write_definition_file(FILES[FID_OSH].DIRNAME, SHIPNAMELIST.LIST[static_cast<size_t>(NR)], w.text);
}
