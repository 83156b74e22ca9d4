// Explosion definition files with the explosion tool's writer; effect and particle source
// definition files.
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/sound.h"
#include "model/korcommon.h"
#include "model/kormain.h"

// ---- explosions ----

// An explosion is drawn SIZE pixels wide (-1: the size of what blew up); its fragments are
// spread over that size, so a size beyond any sprite's only makes fragments without end.
constexpr int32_t EXPLOSIONSIZEMAX = 4096;

// Relies on the order of the calls, since each def_ call takes the next value line and labels are
// not checked. A field inserted or moved here shifts every later value and needs the same change
// in WRITE_EXPLOSION. Only a bad mask gives false, and M then keeps the fields read up to that
// point.
bool read_explosion_def(DEFREADER& R, EXPLOSIONMODELTYP& M) {
    M.REFAREA = def_int(R);
    // An empty line reads as 0, not as -1, so an explosion sized by its source needs the -1
    // written out.
    M.SIZE = def_int_held(R, NONE, EXPLOSIONSIZEMAX, "Size");
    M.DURATION = def_int(R);
    // The slots are stored field by field, not slot by slot: first the names of all slots, then
    // all their rates, and so on.
    for (int32_t& t : M.MISTYP) t = def_name(R, MISSLENAMELIST);
    for (double& n : M.MISN) n = def_real(R);
    for (double& s : M.MISSTART) s = def_real(R);
    // A fraction of DURATION in CALC_MISSLEDUREXPLOSION: with DURATION 40, a stop of 0.5 adds 20
    // ticks to the fragment's own lifetime.
    for (double& s : M.MISSTOP) s = def_real(R);
    for (int32_t& s : M.MISSOUND) s = def_sound(R);
    for (int32_t& a : M.MISGRAINANG) a = def_int(R);
    // An empty scatter line throws one fragment per emission.
    for (uint32_t& m : M.MISSPREADMASK)
        if (!def_mask(R, m, 1u)) return false;
    M.SHOCKMISSLETYP = def_name(R, MISSLENAMELIST);
    M.SHOCKMISSLESTART = def_real(R);
    M.SOUND = def_sound(R);
    M.HUBPASSIVETYP = def_name(R, PASSIVENAMELIST);
    M.INHERITCREATOR = def_flag(R);
    return true;
}

namespace {

std::string slot_label(int32_t J, const char* FIELD) { return "Missile" + std::to_string(J + 1) + FIELD; }

}  // namespace

// Builds the whole text in memory in the line order read_explosion_def expects, then replaces the
// file in one go.
void WRITE_EXPLOSION(int32_t NR) {
    // The index must fit both the records and the name list, since the name gives the file its
    // name. The negative test comes first because the cast would turn -1 into a huge index.
    if (NR < 0 || static_cast<size_t>(NR) >= EXPLOSIONARRAY.size() || NR >= EXPLOSIONNAMELIST.N) {
        DOERROR("explosion model " + std::to_string(NR) + " is not loaded");
        return;
    }
    const EXPLOSIONMODELTYP& m = EXPLOSIONARRAY[static_cast<size_t>(NR)];
    std::string text;
    auto line = [&text](const std::string& LABEL, const std::string& VALUE) {
        text += def_line(LABEL, VALUE) + "\r\n";
    };
    // The lines of an unused slot stay bare, but for its sound, which stands on its own.
    auto used = [&m](int32_t J) { return m.MISTYP[J] != -1; };

    line("ReferenceSurface", std::to_string(m.REFAREA));
    line("Size", std::to_string(m.SIZE));
    line("Duration", std::to_string(m.DURATION));
    // Bare lines are still written for empty slots, because leaving one out would move all later
    // values up. A slot whose missile name was not found also holds -1 and is written bare.
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) line(slot_label(j, ""), list_name(MISSLENAMELIST, m.MISTYP[j]));
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++)
        line(slot_label(j, "NumberPerFrame"), used(j) ? real_text(m.MISN[j]) : "");
    // Three decimals are kept, so 0.12345 comes back as 0.123 when the file is read again.
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) line(slot_label(j, "Start"), used(j) ? real_text(m.MISSTART[j]) : "");
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) line(slot_label(j, "Stop"), used(j) ? real_text(m.MISSTOP[j]) : "");
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++) line(slot_label(j, "Sound"), sound_name(m.MISSOUND[j]));
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++)
        line(slot_label(j, "ScatterAngle"), used(j) ? std::to_string(m.MISGRAINANG[j]) : "");
    // All 32 digits are written, so a mask of 1 becomes 31 zeros and a 1. The bare line of an
    // unused slot reads back as mask 1, not 0.
    for (int32_t j = 0; j < EXPLOSIONSLOTN; j++)
        line(slot_label(j, "Scatter"), used(j) ? mask_text(m.MISSPREADMASK[j], 32) : "");
    line("ShockwaveMissile", list_name(MISSLENAMELIST, m.SHOCKMISSLETYP));
    line("ShockwaveStart", m.SHOCKMISSLETYP == -1 ? "" : real_text(m.SHOCKMISSLESTART));
    line("Sound", sound_name(m.SOUND));
    line("HubPassive", list_name(PASSIVENAMELIST, m.HUBPASSIVETYP));
    // The reader takes anything but "yes" as false, so an empty value is enough for no.
    line("InheritCreator", m.INHERITCREATOR ? "yes" : "");

    // The result can be ignored: a failure has already raised the fatal error and left the old
    // file in place.
    write_definition_file(FILES[FID_OEX].DIRNAME, EXPLOSIONNAMELIST.LIST[static_cast<size_t>(NR)], text);
}

// ---- effects ----

bool read_effect_def(DEFREADER& R, EFFECTMODELTYP& M) {
    M.FIRSTIMAGE = def_name(R, SPRITENAMELIST);
    M.IMAGEN = def_int(R);
    M.IMAGERATE = def_real(R);
    M.IMAGECYCLE = def_count(R);
    M.IMAGEHOLD = def_flag(R);
    M.LEVEL = def_int(R);
    // Kept as the file gives it; PREPARE_OBJDEFS multiplies it by SFAKTORNORM afterwards, so it
    // must run once after each fresh read.
    M.SFAKTOR = def_real(R);
    M.FXMISSLETYP = def_name(R, MISSLENAMELIST);
    M.FXGRAINANG = def_int(R);
    // Without a default mask an empty line is fatal here, unlike the scatter lines of an
    // explosion.
    if (!def_mask(R, M.FXSPREADMASK)) return false;
    M.SOUND = def_sound(R);
    M.PSOURCEA = def_name(R, PARTICLENAMELIST);
    M.PSOURCEB = def_name(R, PARTICLENAMELIST);
    for (float& c : M.COLOR) c = def_single(R);
    M.COLORADD = def_flag(R);
    return true;
}

// ---- particle sources ----

bool read_particle_def(DEFREADER& R, PARTICLEMODELTYP& M) {
    M.TYP = def_keyword(R, PTYPNAMELIST);
    M.FIRSTIMAGE = def_name(R, SPRITENAMELIST);
    M.IMAGEN = def_int(R);
    M.IMAGERND = def_flag(R);
    M.N = def_int(R);
    M.DELAY = def_int(R);
    // An empty or malformed line reads as 0 and so becomes a delay of 1.
    if (M.DELAY == 0) M.DELAY = 1;
    M.DELAYSCATTER = def_int(R);
    M.POSXFACTOR = def_real(R);
    M.POSYFACTOR = def_real(R);
    M.INTERVAL = def_real(R);
    // Smaller values, including the 0 of an empty line and negative ones, are raised to 0.1.
    if (M.INTERVAL < 0.1) M.INTERVAL = 0.1;
    M.XSCATTER = def_int(R);
    M.YSCATTER = def_int(R);
    M.DIR = def_int(R);
    M.DIRSCATTER = def_int(R);
    M.OPTICANGRND = def_flag(R);
    M.ANGALPHA = def_int(R);
    M.ANGBETA = def_int(R);
    M.ANGCHANGING = def_real(R);
    M.ANGJITTERING = def_int(R);
    M.SHADOWFLAG = def_flag(R);
    M.SIZE = def_int(R);
    M.SIZESCATTER = def_int(R);
    M.SIZEJITTERING = def_real(R);
    M.SIZECHANGING = def_real(R);
    M.SIZECHANGINGRATE = def_real(R);
    M.SPEED = def_int(R);
    M.SPEEDSCATTER = def_int(R);
    M.MAXLENGTH = def_int(R);
    M.DURATION = def_int(R);
    M.STARTCOUNT = def_int(R);
    M.FADECOUNT = def_int(R);
    M.UNPARENTTIME = def_real(R);
    // The file gives the change of the inner colour before the edge colour.
    for (float& c : M.COLOR) c = def_single(R);
    for (float& c : M.COLORCHANGING) c = def_single(R);
    for (float& c : M.COLOREDGE) c = def_single(R);
    for (float& c : M.COLORCHANGINGEDGE) c = def_single(R);
    M.COLORADD = def_flag(R);
    // The line is fetched as text because it may hold a keyword or a number: "top" gives 51, "30"
    // gives 30, and text that is neither gives 0.
    def_next(R);
    if (R.S == "bottom")
        M.LEVEL = 11;
    else if (R.S == "top")
        M.LEVEL = 51;
    else if (R.S == "super")
        M.LEVEL = 76;
    else if (!parse_int32(R.S, M.LEVEL))
        M.LEVEL = 0;
    // No line of this kind is a mask, so reading the values never ends early with false.
    return true;
}
