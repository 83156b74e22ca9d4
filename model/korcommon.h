// Object definition files: objectdef/<kind>/<name>.txt, one per model.  A definition file is
// positional: its N-th value line ("Label: value", or a line without a colon that is all value;
// lines holding "//" are comments) gives the N-th value of its kind.  This module holds the
// built-in keyword tables, the conversion of every kind of value, the resolution of names of
// other definitions, sprites and sounds with their warnings, the reader of all twelve kinds and
// the writers of ships, explosions and passives.
//
// Warnings name the file: " - sh_raider.txt - >fx_nothing< not found".  A mask line that is not
// binary is fatal: "file sh_raider.txt line 40: mask >12< is not binary".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/mystringlist.h"
#include "model/defreaders.h"  // the readers and writers of each kind
#include "model/kortypes.h"

// ---- built-in keyword tables: a keyword's value is its index ----

constexpr int32_t SUBTYPN = 5, DIRECTIONN = 8, ENGINETYPN = 2, CONTROLMODEN = 3, WARNINGN = 4, EXTENDN = 3, VISANIN = 3,
                  RAYTYPN = 4, PTYPN = 9, SPTYPN = 3, SIZECLASSN = 6;

extern const std::string TARGTYPNAME[TARGTYPN];  // target types, "hunter" .. "largemineral"
// The order in which the editor lists the target types: the small and the fighting ships first.
constexpr std::array<int32_t, TARGTYPN> TARGTYPINDEX = {10, 0,  1, 4,  3, 11, 2, 12, 5,  13,
                                                        14, 15, 6, 16, 7, 8,  9, 17, 18, 19};
extern const std::string SUBTYPNAME[SUBTYPN];            // ship module types
extern const std::string DIRECTIONNAME[DIRECTIONN];      // mount directions, "n" counter-clockwise
extern const std::string ENGINETYPNAME[ENGINETYPN];      // engine flame modes
extern const std::string CONTROLMODENAME[CONTROLMODEN];  // projectile steering
extern const std::string WARNINGNAME[WARNINGN];          // projectile warning kinds
extern const std::string EXTENDNAME[EXTENDN];            // beam extension
extern const std::string VISANINAME[VISANIN];            // beam visibility and animation
extern const std::string RAYTYPNAME[RAYTYPN];            // ray shapes
extern const std::string PTYPNAME[PTYPN];                // particle kinds
extern const std::string SPTYPNAME[SPTYPN];              // chain spring modes
extern const std::string SIZECLASSNAME[SIZECLASSN];      // size classes "xs" .. "xxl"
// Only in the ship writer's labels; the reader takes these lines by position.
extern const std::string BEHAVENAME[BEHAVEN];
extern const std::string DAMAGENAME[DAMAGEN];

// The same tables as lists, for searches and selection lists.
template <size_t N>
STRINGLIST keyword_list(const std::string (&TABLE)[N]) {
    STRINGLIST l;
    l.LIST.assign(TABLE, TABLE + N);
    l.N = static_cast<int32_t>(N);
    return l;
}
extern const STRINGLIST TRTYPDEFNAMELIST, SUBTYPNAMELIST, DIRECTIONNAMELIST, ENGINETYPNAMELIST, CONTROLMODENAMELIST,
    WARNINGNAMELIST, EXTENDNAMELIST, VISANINAMELIST, RAYTYPNAMELIST, PTYPNAMELIST, SPTYPNAMELIST, SIZECLASSNAMELIST;

// ---- the readers and the ship writer ----

// The whole store from the definition folders, in a developer installation: the race
// profiles, the name list of every kind from its folder ("objectdef/ship", ...), the arrays,
// then every definition file.  Failures are fatal (DOERROR); the caller tests ISERROR.
void READ_DEFS();
// RACEARRAY sized to the races; false after the fatal "racearray out of memory".
bool allocate_race_array();
// Reads objectdef/profiles.txt into the allocated RACEARRAY: 21 values per race, in race order.
void READ_RACEDEFS();
// Reads the definition file of every listed model of the twelve kinds into the allocated
// arrays: explosions first (ships and passives choose theirs by size), then ships, guns,
// rockets, missiles, beams, chains, effects, particle sources, passives, spawners, emitters.
// A file that cannot be opened or read, or a mask that is not binary, is fatal and ends the
// reading; unknown names are warnings.  Fields the files do not give (mount points, derived
// values) are kept, so a developer re-read leaves them as they are.
void READ_OBJECTDEFS();
// READ_OBJECTDEFS again into the existing records, for the developer re-read: a definition
// file removed since start-up is warned about (naming it) and its record left as it was; the
// result lists those records as (kind of DEFKINDS, record).
std::vector<std::pair<int32_t, size_t>> REREAD_OBJECTDEFS();
// Whether the file entry FID names (as last assigned) is there, plain or scrambled, in any
// letter case.
bool data_file_present(int32_t FID);

// ---- counted slots: a beam's rays, a spawner's images, an emitter's samples ----

// The counts are kept as read: RAYN and SOUNDN count the found rays and samples, IMAGEN is one
// past the highest found image.  Definitions fill their slots from the first without gaps (the
// readers warn otherwise), but a count can still reach an empty slot; these give only filled
// entries and -1 where there is none, whatever the count.
// The ray drawn K-th (RAYORDER[K]) when it has an effect; -1 otherwise.
int32_t beam_ray(const BEAMMODELTYP& B, int32_t K);
// The sprite of image slot K, K below IMAGEN; -1 for an empty slot.
int32_t spawn_image(const SPAWNMODELTYP& S, int32_t K);
// The K-th found sample, K below SOUNDN, skipping empty slots.
int32_t emitter_sample(const EMITTERMODELTYP& E, int32_t K);

// ---- for the readers of each kind ----

// One definition file being read.
struct DEFREADER {
    int32_t FID = 0;       // the kind's file entry, open for reading
    std::string FILENAME;  // "<name>.txt", for messages
    std::string S;         // the value read last; past the end of the file it stays
};

// The next value line into R.S.
void def_next(DEFREADER& R);
// The next line as each kind of value.  Empty or malformed numbers give 0, flags are true only
// for "yes", keywords not in their table give -1.
int32_t def_int(DEFREADER& R);
double def_real(DEFREADER& R);
float def_single(DEFREADER& R);
bool def_flag(DEFREADER& R);
int32_t def_keyword(DEFREADER& R, const STRINGLIST& TABLE);
int32_t def_count(DEFREADER& R);  // "endless" gives NOLINK
// def_int and def_real held to LO .. HI, for the fields whose value play multiplies into places
// and counts: a value outside (NaN too) gives one warning naming file, line and FIELD.
int32_t def_int_held(DEFREADER& R, int32_t LO, int32_t HI, const char* FIELD);
double def_real_held(DEFREADER& R, double LO, double HI, const char* FIELD);
// A name in LIST (exact, first match); an empty text gives -1 silently, an unknown one -1 and
// the not-found warning unless SILENT.
int32_t def_name(DEFREADER& R, const STRINGLIST& LIST, bool SILENT = false);
int32_t name_ref(const DEFREADER& R, const std::string& TEXT, const STRINGLIST& LIST, bool SILENT = false);
// A sound: a sample file name, else EMITTERSOUNDBASE + the emitter's index; -1 none.
int32_t def_sound(DEFREADER& R);
// A sample file name only.
int32_t def_sample(DEFREADER& R);
// The names pair "A, B" of the first line: one name gives it twice, "A," an empty second.
void def_names(DEFREADER& R, std::string (&NAM)[LANGNAMEN]);
// A binary mask, most significant digit first, at most 32 digits.  An empty line gives EMPTY
// when the kind has such a default; otherwise, and for any other text, the fatal error and
// false.
bool def_mask(DEFREADER& R, uint32_t& MASK, std::optional<uint32_t> EMPTY = std::nullopt);
// The not-found warning for TEXT.
void warn_not_found(const DEFREADER& R, const std::string& TEXT);

// The explosion of a ship or passive: the explosion whose name contains TEXT and whose
// reference area lies nearest to AREA, the earlier one on a tie; -1 with a warning when none.
int32_t choose_explosion(const DEFREADER& R, const std::string& TEXT, int32_t AREA);
// Area of an object drawn with sprite IMAGE at scale SCALE: its opaque pixels x 0.009 x the
// square of the scale, rounded; 0 without a sprite.
int32_t sprite_area(int32_t IMAGE, double SCALE);

// ---- for the writers ----

// Entry INDEX of LIST, "" for -1 or an index outside the list.
std::string list_name(const STRINGLIST& LIST, int32_t INDEX);
// A sound reference as its emitter or sample file name.
std::string sound_name(int32_t SOUND);
// A real with three decimals, whatever the locale.
std::string real_text(double F);
// A mask in binary, at least DIGITS digits.
std::string mask_text(uint32_t MASK, int32_t DIGITS);
// "Label: value", or "Label:" when the value is empty.
std::string def_line(const std::string& LABEL, const std::string& VALUE);
// Replaces DIRNAME/<NAME>.txt by TEXT through a scratch file in the same folder; on failure the
// old file stays, the fatal error "file <NAME>.txt <code>" is raised and false returned.
bool write_definition_file(const std::string& DIRNAME, const std::string& NAME, const std::string& TEXT);

// ---- packed definitions: objectdef/<kind>/objpack.dat ----

// A pack holds a kind's models as the text reader leaves them: N (int32), the N records in
// their packed layout, the N names as 256-byte entries (length byte, characters).  The kinds
// and their order are those of DEFKINDS (defkinds.h).

// A normal installation's store: the race profiles (text, as in READ_DEFS), then the twelve
// packs.  Runs after the sprite names, samples, races, passive and weapon types are loaded,
// since every reference in a pack is checked against its list.  Failures are fatal; the caller
// tests ISERROR.
void READ_OBJPACK();
// The twelve packs under ROOT into the kinds' name lists and arrays.  A pack that is missing
// ("file objectdef/ship/objpack.dat"), whose size does not fit its count, whose count is not
// 1 .. DEFARRAYMAXN, or that holds a boolean byte other than 0 and 1, an empty name, or a
// reference outside its target list is refused: "file objectdef/ship/objpack.dat: " + why.
void read_objpacks(const std::string& ROOT);
// The pack of kind K from the store as it stands.
std::vector<uint8_t> objpack_bytes(int32_t K);
// Writes the twelve packs from the store under ROOT, each through a scratch file in its folder
// renamed over it (folders made as needed); false after the fatal error "file <path> <code>".
bool write_objpacks(const std::string& ROOT);
// What packs are made from, read from the developer tree in the working folder: the packer's
// steps of the loading (loadsteps.h), so every name gets the index the game gives it.
// Failures are fatal.
void load_pack_sources();

// ---- derived values, once the store, the sprite pack and the tuning are loaded ----

// Passive models per passive type (index = type), sized to the passive type list.
extern std::vector<int32_t> PSTYPESN;
// The derived values forgotten; the store itself is free_objdefs'.
void reset_korcommon();

// Scales the image sizes, counts the spread bits, rates the projectiles and works out their
// lifetimes and ranges, counts the passives per type, and warns of ships and passives without
// shape trees.  Runs once on freshly read records (again after a developer re-read).
void PREPARE_OBJDEFS();
// The gun, rocket and engine mounts of every ship from its sprite's three scans; clones copy
// their original's.  Once per load, after PREPARE_OBJDEFS.
void COMPLETE_OBJDEFS();
// The damage of a projectile: the sum of its damage factors' magnitudes; 0 for nullptr.
double CALC_MISSLEDAMAGE(const MISSLEMODELTYP* MP);
// The energy rating: the file energy without an explosion, else the explosion's length times
// the damage-weighted energy it throws out per step (the shock wave weighted 32).
double CALC_MISSLEERG(const MISSLEMODELTYP* MP);
// Lifetime (TOTALDURATION, ticks of 50 ms) before and with the explosion's fragments; NOLINK
// is endless and sums saturate there.
void CALC_MISSLEDURBASE(MISSLEMODELTYP* MP);
void CALC_MISSLEDUREXPLOSION(MISSLEMODELTYP* MP);
// Reach (RANGE, NOLINK unlimited) and the highest speed reached (MAXSPEEDREAL).
void CALC_RANGE(MISSLEMODELTYP* MP);
