// The packed byte layout of the model records, the record format of the packed definition
// files: PACKED_FIELDS gives every field of a record with its byte offset, in layout order; the
// static assertions below prove the offsets gapless and the record sizes right, and
// PACK_RECORD / UNPACK_RECORD convert.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/kortypes.h"

// A text takes all 256 bytes whatever its length, which is what allows the offsets below to be
// constants.
constexpr int32_t PACKEDSTRINGSIZE = 256;  // length byte and up to 255 characters

// Bytes of a field in the packed form.
template <class T>
constexpr int32_t packed_size() {
    // An array peels off one dimension per call and multiplies: two texts give 2 * 256 = 512, the
    // width NAM has in the ship record.
    if constexpr (std::is_array_v<T>)
        return static_cast<int32_t>(std::extent_v<T>) * packed_size<std::remove_extent_t<T>>();
    else if constexpr (std::is_same_v<T, std::string>)
        return PACKEDSTRINGSIZE;
    else if constexpr (std::is_same_v<T, bool>)
        return 1;
    else {
        // Any other field type stops the build here. A new one needs its width in this function
        // and matching put and get overloads in packedlayout.cpp.
        static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, double> ||
                      std::is_same_v<T, float>);
        return static_cast<int32_t>(sizeof(T));
    }
}

// Calls V(OFFSET, FIELD) for every field of R in packed order; the static assertions below
// prove each list gapless and its end the record size.
template <class VISIT>
constexpr void PACKED_FIELDS(SHIPMODELTYP& R, VISIT&& V) {
    // Each offset is the one before plus that field's packed width, with no padding: BREAKSTRUCT
    // takes the one byte at 544, so HPFACTOR starts at the odd offset 545. Inserting or widening a
    // field therefore means raising every later offset and the record size by the same amount.
    // Because of the odd offsets the bytes must be converted field by field, not cast to a struct.
    V(0, R.NAM);
    V(512, R.RACE);
    V(516, R.TARGTYP);
    V(520, R.SUBTYP);
    V(524, R.DISCOVERSTATE);
    V(528, R.EXITUS);
    V(540, R.FOVGHOST);
    V(541, R.WARPSAVE);
    V(542, R.METAL);
    V(543, R.MINE);
    V(544, R.BREAKSTRUCT);
    V(545, R.HPFACTOR);
    V(553, R.SHIELD);
    V(561, R.ENGINE);
    V(569, R.TURNING);
    V(577, R.SPECIAL);
    V(633, R.IMMUNE);
    V(689, R.SHIELDTYP);
    V(693, R.FIRSTIMAGE);
    V(697, R.IMAGEN);
    V(701, R.IMAGERATE);
    V(709, R.IMAGECYCLE);
    V(713, R.KLON);
    V(717, R.LEVEL);
    V(721, R.SFAKTOR);
    V(729, R.SFAKTORFILE);
    V(737, R.FIELDMISSLE);
    V(741, R.FIELDN);
    V(745, R.FIELDMASK);
    V(749, R.BEHAV);
    V(753, R.FOLLOWDURATION);
    V(757, R.DISTVMAX);
    V(761, R.DISTV0);
    V(765, R.DISTFLANKON);
    V(769, R.DISTFLANKOFF);
    V(773, R.FLANKSPEED);
    V(781, R.TARGPRESET);
    // Five parallel arrays of 80 bytes each follow, from GUNS to GUNANG: 861 + 5 * 80 = 1261,
    // where MISSLES begins.
    V(861, R.GUNS);
    V(941, R.GUNLEVEL);
    V(1021, R.GUNX);
    V(1101, R.GUNY);
    V(1181, R.GUNANG);
    // The six arrays from MISSLES to MISDROPSPEED take 40 bytes each: 1261 + 6 * 40 = 1501, the
    // offset of CHILD.
    V(1261, R.MISSLES);
    V(1301, R.MISX);
    V(1341, R.MISY);
    V(1381, R.MISANG);
    V(1421, R.MISDROPANG);
    V(1461, R.MISDROPSPEED);
    V(1501, R.CHILD);
    V(1505, R.DAMFIRSTIMG);
    V(1509, R.DAMIMGN);
    V(1513, R.DAMPSA);
    V(1517, R.DAMPSB);
    V(1521, R.IMPACT);
    V(1525, R.EXPLOSIONTXT);
    // The text before it is a single one, so it adds 256 bytes: 1525 + 256 = 1781.
    V(1781, R.EXPLOSION);
    V(1785, R.JETN);
    // The six jet arrays are stored at their full 32 bytes each whatever JETN holds, so FAHEAD
    // stays at 1789 + 6 * 32 = 1981.
    V(1789, R.JETS);
    V(1821, R.JETTYP);
    V(1853, R.JETX);
    V(1885, R.JETY);
    V(1917, R.JETDIRMASK);
    V(1949, R.JETANG);
    V(1981, R.FAHEAD);
    V(1989, R.FBACK);
    V(1997, R.FSIDE);
    V(2005, R.JETSOUND);
    V(2009, R.WAKEUPSOUND);
    V(2013, R.HOVER);
}
// The end of the last field: HOVER at 2013 plus its one byte. The number is written by hand and
// compared with the field list by the assertions below.
constexpr int32_t SHIPMODELSIZE = 2014;

// The same scheme for the weapon record. The one-byte fields, such as TARGETING at 600, make the
// offsets after them odd.
template <class VISIT>
constexpr void PACKED_FIELDS(WEAPONMODELTYP& R, VISIT&& V) {
    V(0, R.NAM);
    V(512, R.RACE);
    V(516, R.SIZECLASS);
    V(520, R.EDITTYP);
    V(524, R.MISSLETYP);
    V(528, R.FIRESPEC);
    V(532, R.SALVO);
    V(536, R.GUNREP);
    V(540, R.KICK);
    V(544, R.RECOIL);
    V(552, R.MISSLEPOS);
    V(560, R.FIRSTIMAGE);
    V(564, R.IMAGEN);
    V(568, R.IMAGERATE);
    V(576, R.IMAGECYCLE);
    V(580, R.SFAKTOR);
    V(588, R.SHELLIMAGE);
    V(592, R.CASEEFFECT);
    // PIPEHOR, PIPEVER and PIPEMASK take 16 bytes each, which puts SOUND at 711 + 3 * 16 = 759 and
    // the end at 763.
    V(596, R.POSTPASSIVE);
    V(600, R.TARGETING);
    V(601, R.LEFTMAXANG);
    V(605, R.RIGHTMAXANG);
    V(609, R.TURNTYP);
    V(613, R.TURNINGFACTOR);
    V(621, R.RANGEMOD);
    V(629, R.FRONTONLY);
    V(630, R.FRIENDLYFIRE);
    V(631, R.FPARENTMAXV);
    V(639, R.FPARENTMAXVANG);
    V(647, R.CTRLADD);
    V(651, R.PARENTCTRLADD);
    V(655, R.FIRESLOPE);
    V(663, R.FLASH);
    V(667, R.SBEAM);
    V(671, R.CARRIERPASSIVE);
    V(675, R.DEKOIMAGE);
    V(679, R.CHAINATTACK);
    V(683, R.CHAINCHILL);
    V(687, R.LIGHTPARTICLE);
    V(691, R.CALLBACKNR);
    V(695, R.GRAINANG);
    V(699, R.SPREADN);
    V(703, R.SPREADMASK);
    V(707, R.PIPEN);
    V(711, R.PIPEHOR);
    V(727, R.PIPEVER);
    V(743, R.PIPEMASK);
    V(759, R.SOUND);
}
constexpr int32_t WEAPONMODELSIZE = 763;

// The longest run of single values among the records here, with one-byte fields scattered through
// it, so widths have to be followed field by field when offsets are moved.
template <class VISIT>
constexpr void PACKED_FIELDS(MISSLEMODELTYP& R, VISIT&& V) {
    V(0, R.NAM);
    V(512, R.RACE);
    V(516, R.SIZECLASS);
    V(520, R.VALUE);
    V(524, R.MAXSPEED);
    V(528, R.SPEEDSCATTER);
    V(532, R.ACCEL);
    V(536, R.SRCIMPULSE);
    V(544, R.MAXANGRATE);
    V(548, R.OPTICANGRATE);
    V(552, R.SIZECHANGE);
    V(560, R.SIZECHANGERATE);
    V(568, R.BLOCK);
    V(576, R.DURATION);
    V(580, R.DURATIONSCATTER);
    V(584, R.STARTTIME);
    V(588, R.FADEINDURATION);
    V(592, R.FADEOUTPOSTDURATION);
    V(596, R.TOTALDURATION);
    V(600, R.RANGE);
    V(604, R.MAXSPEEDREAL);
    V(612, R.ERG);
    V(620, R.RATE);
    V(628, R.DELAY);
    V(632, R.USAGE);
    // An array of 56 bytes, as wide as IMMUNE in the ship record: 640 + 56 = 696.
    V(640, R.DAMFAC);
    V(696, R.DAMDIRECT);
    V(700, R.FIRSTIMAGE);
    V(704, R.IMAGEN);
    V(708, R.IMAGERATE);
    V(716, R.IMAGECYCLE);
    V(720, R.IMAGEHOLD);
    V(721, R.REWINDIMAGE);
    V(725, R.LEVEL);
    V(729, R.SFAKTOR);
    V(737, R.STICKY);
    V(738, R.STICKDURATION);
    V(742, R.STICKPARTICLES);
    V(743, R.FIXED);
    V(744, R.ONESHOTBEAMGUNDEF);
    V(748, R.CONTROL);
    V(752, R.CONTROLSTARTTIME);
    V(756, R.CHAIN);
    V(760, R.CHAINOFS);
    V(768, R.RETRACTFACTOR);
    V(776, R.RETRACTSTEP);
    V(780, R.MASS);
    V(788, R.EXPLOSION);
    V(792, R.PENETRATE);
    V(793, R.COLLISIONDIST);
    V(797, R.IMPACTOVRMETAL);
    V(801, R.IMPACTOVRNOMETAL);
    V(805, R.IMPACTMISSILE);
    V(806, R.CREATEOBJ);
    V(810, R.CREATEFLAG);
    V(811, R.REINFORCEMENT);
    V(812, R.TEMPLATEREGION);
    V(816, R.TEMPLATEINDEX);
    V(820, R.WARNING);
    V(824, R.SOUND);
    V(828, R.PSOURCEA);
    V(832, R.PSOURCEB);
    V(836, R.COLOR);
    V(852, R.COLORADD);
}
constexpr int32_t MISSLEMODELSIZE = 853;

// This record has no NAM, so its first number sits at offset 0.
template <class VISIT>
constexpr void PACKED_FIELDS(EXPLOSIONMODELTYP& R, VISIT&& V) {
    V(0, R.REFAREA);
    V(4, R.SIZE);
    V(8, R.DURATION);
    // Five arrays of 40 bytes run from here to MISSPREADMASK, ending at 12 + 5 * 40 = 212. MISN,
    // MISSTART and MISSTOP are twice as wide, which gives 212 + 3 * 80 = 452.
    V(12, R.MISTYP);
    V(52, R.MISSOUND);
    V(92, R.MISGRAINANG);
    V(132, R.MISSPREADN);
    V(172, R.MISSPREADMASK);
    V(212, R.MISN);
    V(292, R.MISSTART);
    V(372, R.MISSTOP);
    V(452, R.SHOCKMISSLETYP);
    V(456, R.SHOCKMISSLESTART);
    V(464, R.SOUND);
    V(468, R.HUBPASSIVETYP);
    V(472, R.INHERITCREATOR);
}
constexpr int32_t EXPLOSIONMODELSIZE = 473;

// Shares many field names with the missile record, but the offsets are its own; a change in one
// list does not carry over to the other.
template <class VISIT>
constexpr void PACKED_FIELDS(EFFECTMODELTYP& R, VISIT&& V) {
    V(0, R.FIRSTIMAGE);
    V(4, R.IMAGEN);
    V(8, R.IMAGERATE);
    V(16, R.IMAGECYCLE);
    V(20, R.IMAGEHOLD);
    V(21, R.LEVEL);
    V(25, R.SFAKTOR);
    V(33, R.SOUND);
    V(37, R.FXMISSLETYP);
    V(41, R.FXGRAINANG);
    V(45, R.FXSPREADN);
    V(49, R.FXSPREADMASK);
    V(53, R.PSOURCEA);
    V(57, R.PSOURCEB);
    V(61, R.COLOR);
    V(77, R.COLORADD);
}
constexpr int32_t EFFECTMODELSIZE = 78;

// Made of single values and colours. Each of the four colour fields from 151 on takes 16 bytes, so
// COLORADD lands at 151 + 4 * 16 = 215.
template <class VISIT>
constexpr void PACKED_FIELDS(PARTICLEMODELTYP& R, VISIT&& V) {
    V(0, R.TYP);
    V(4, R.FIRSTIMAGE);
    V(8, R.IMAGEN);
    V(12, R.IMAGERND);
    V(13, R.N);
    V(17, R.DELAY);
    V(21, R.DELAYSCATTER);
    V(25, R.INTERVAL);
    V(33, R.XSCATTER);
    V(37, R.YSCATTER);
    V(41, R.POSXFACTOR);
    V(49, R.POSYFACTOR);
    V(57, R.DIR);
    V(61, R.DIRSCATTER);
    V(65, R.OPTICANGRND);
    V(66, R.ANGALPHA);
    V(70, R.ANGBETA);
    V(74, R.ANGCHANGING);
    V(82, R.ANGJITTERING);
    V(86, R.SHADOWFLAG);
    V(87, R.SIZE);
    V(91, R.SIZESCATTER);
    V(95, R.SIZEJITTERING);
    V(103, R.SIZECHANGING);
    V(111, R.SIZECHANGINGRATE);
    V(119, R.SPEED);
    V(123, R.SPEEDSCATTER);
    V(127, R.MAXLENGTH);
    V(131, R.DURATION);
    V(135, R.STARTCOUNT);
    V(139, R.FADECOUNT);
    V(143, R.UNPARENTTIME);
    V(151, R.COLOR);
    V(167, R.COLOREDGE);
    V(183, R.COLORCHANGING);
    V(199, R.COLORCHANGINGEDGE);
    V(215, R.COLORADD);
    V(216, R.LEVEL);
    V(220, R.STATN);
    V(224, R.STATMAXN);
}
constexpr int32_t PARTICLEMODELSIZE = 228;

template <class VISIT>
constexpr void PACKED_FIELDS(PASSIVEMODELTYP& R, VISIT&& V) {
    V(0, R.NAM);
    V(512, R.TYP);
    V(516, R.DISCOVERSTATE);
    V(520, R.METAL);
    V(521, R.MINE);
    V(522, R.DAMAGEMIS);
    V(526, R.PERMEABLE);
    V(527, R.COLLISIONNOSPIN);
    V(528, R.IMPULSEBREAKING);
    V(529, R.HPFACTOR);
    V(537, R.IMAGE);
    V(541, R.LEVEL);
    // Here CHILD takes 40 bytes, while in the ship record it takes 4 (1501 to 1505). An equal name
    // does not mean an equal width, so offsets cannot be copied between lists.
    V(545, R.CHILD);
    V(585, R.DAMFIRSTIMG);
    V(589, R.DAMIMGN);
    V(593, R.IMPACT);
    V(597, R.EXPLOSIONTXT);
    V(853, R.EXPLOSION);
    V(857, R.REPLACEPS);
    V(861, R.DURATION);
    V(865, R.IMMUNESTRUCTURE);
    V(873, R.SPEED);
    V(877, R.MAXANGRATE);
    V(881, R.EFFECT);
    V(885, R.EFFECTLOCATION);
    V(889, R.EFFECTWAIT);
    V(893, R.EFFECTWAITSCATTER);
    V(897, R.EFFECTDURATION);
    V(901, R.CARRYEXPLOSION);
}
constexpr int32_t PASSIVEMODELSIZE = 905;

// The arrays come in three widths: 16 bytes such as EFFECTTYP, 32 such as VAL1 and 64 such as
// COLORFRONT, where each element is itself an array and packed_size recurses twice.
template <class VISIT>
constexpr void PACKED_FIELDS(BEAMMODELTYP& R, VISIT&& V) {
    V(0, R.EXTENDTYP);
    V(4, R.HITQUIT);
    V(5, R.POSTHITSPEEDFACTOR);
    V(13, R.VISIBELTYP);
    V(17, R.ANIMATETYP);
    V(21, R.FADEFRONT);
    V(22, R.STEPSIZE);
    V(26, R.RAYN);
    V(30, R.EFFECTTYP);
    V(46, R.RAYTYP);
    V(62, R.VAL1);
    V(94, R.VAL2);
    V(126, R.VAL3);
    V(158, R.HIDEMAIN);
    V(159, R.REL);
    V(163, R.SCATTERFRONT);
    V(195, R.SCATTERBACK);
    V(227, R.SCATTERDAMPFRONT);
    V(231, R.SCATTERDAMPBACK);
    V(235, R.WIDTHDAMPFRONT);
    V(239, R.WIDTHDAMPBACK);
    V(243, R.WIDTHFRONT);
    V(275, R.WIDTHBACK);
    V(307, R.WIDTHJITTERFRONT);
    V(339, R.WIDTHJITTERBACK);
    V(371, R.COLORFRONT);
    V(435, R.COLORBACK);
    V(499, R.COLORJITTERFRONT);
    V(563, R.COLORJITTERBACK);
    V(627, R.LOCALLEVEL);
    V(643, R.RAYORDER);
}
constexpr int32_t BEAMMODELSIZE = 659;

// The two one-byte fields COLLIDE and PERMANENT move CUTSPRINGDUR to 46, so the record ends at 54
// and not at a multiple of four.
template <class VISIT>
constexpr void PACKED_FIELDS(CHAINMODELTYP& R, VISIT&& V) {
    V(0, R.PASSIVETYP);
    V(4, R.EFFECTTYP);
    V(8, R.SPRINGCONST);
    V(16, R.SPRINGLENGTH);
    V(24, R.SPRINGN);
    V(28, R.SPRINGMODE);
    V(32, R.OFFSET);
    V(36, R.CHAINFRICTION);
    V(44, R.COLLIDE);
    V(45, R.PERMANENT);
    V(46, R.CUTSPRINGDUR);
    V(50, R.DURATION);
}
constexpr int32_t CHAINMODELSIZE = 54;

// NAM is one text of 256 bytes here, not the 512 it takes in the ship, weapon, missile and passive
// records.
template <class VISIT>
constexpr void PACKED_FIELDS(SPAWNMODELTYP& R, VISIT&& V) {
    V(0, R.NAM);
    V(256, R.MOVEFAK);
    V(264, R.ANGFAK);
    V(272, R.MINZ);
    V(276, R.MAXZ);
    V(280, R.SIZE);
    V(288, R.LIGHT);
    V(296, R.MAXN);
    V(300, R.IMAGEN);
    // Stored at its full 80 bytes whatever IMAGEN holds: 304 + 80 = 384.
    V(304, R.IMAGE);
}
constexpr int32_t SPAWNMODELSIZE = 384;

// SOUNDS is stored whole in 40 bytes, so PLAYTYPE stays at 44 however many entries SOUNDN counts.
template <class VISIT>
constexpr void PACKED_FIELDS(EMITTERMODELTYP& R, VISIT&& V) {
    V(0, R.SOUNDN);
    V(4, R.SOUNDS);
    V(44, R.PLAYTYPE);
    V(48, R.DELAY);
    V(52, R.DELAYSCATTER);
    V(56, R.TEMPOTYPE);
    V(60, R.TEMPORANGE);
    V(68, R.TEMPOOFS);
}
constexpr int32_t EMITTERMODELSIZE = 76;

// Follows the fields of a record: gapless while every field starts where the one before ended.
struct packed_layout_check {
    // The offset the next field must have, summed from the field widths and not from the offsets
    // given.
    int32_t at = 0;
    bool gapless = true;
    template <class T>
    constexpr void operator()(int32_t OFS, T&) {
        // Once false it stays false, so a single wrong offset fails the record even when later
        // ones fit again. Only widths are compared: swapping the names of two neighbours of equal
        // width, such as GUNX and GUNY, goes unnoticed here and changes the stored format.
        gapless = gapless && OFS == at;
        at += packed_size<T>();
    }
};

// End of the packed record when its fields are gapless; -1 otherwise.
template <class REC>
constexpr int32_t packed_end() {
    packed_layout_check check;
    // The values do not matter; the record exists only so that the list can name its fields with
    // their types.
    REC r{};
    // The check is passed as a variable, so the sums it gathers can be read after the walk.
    PACKED_FIELDS(r, check);
    // No record size is negative, so the single comparison in each assertion proves both the
    // missing gaps and the end.
    return check.gapless ? check.at : -1;
}

// Checked by the g++ build: clang 14 cannot run libstdc++ 12's constexpr strings.
#if !defined(__clang__)
static_assert(packed_end<SHIPMODELTYP>() == SHIPMODELSIZE);
static_assert(packed_end<WEAPONMODELTYP>() == WEAPONMODELSIZE);
static_assert(packed_end<MISSLEMODELTYP>() == MISSLEMODELSIZE);
static_assert(packed_end<EXPLOSIONMODELTYP>() == EXPLOSIONMODELSIZE);
static_assert(packed_end<EFFECTMODELTYP>() == EFFECTMODELSIZE);
static_assert(packed_end<PARTICLEMODELTYP>() == PARTICLEMODELSIZE);
static_assert(packed_end<PASSIVEMODELTYP>() == PASSIVEMODELSIZE);
static_assert(packed_end<BEAMMODELTYP>() == BEAMMODELSIZE);
static_assert(packed_end<CHAINMODELTYP>() == CHAINMODELSIZE);
static_assert(packed_end<SPAWNMODELTYP>() == SPAWNMODELSIZE);
// A new record type needs its field list, its size constant, an assertion here and a KR_PACKED
// line in packedlayout.cpp.
static_assert(packed_end<EMITTERMODELTYP>() == EMITTERMODELSIZE);
#endif

// Writes R in its packed form into OUT, which holds at least the record's size: numbers
// little-endian, booleans as 0 or 1, texts as a length byte and at most 255 characters, the
// unused bytes of a text entry zero.
template <class REC>
void PACK_RECORD(const REC& R, uint8_t* OUT);
// Reads a packed record; false with a message (field offset included) when a boolean byte is
// neither 0 nor 1.  R is complete either way.
template <class REC>
bool UNPACK_RECORD(REC& R, const uint8_t* IN, std::string& WHY);
