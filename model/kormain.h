// The data model's shared state: the file table, the angle tables, the name lists, and the
// field tokenizer that every positional data file is read with.
#pragma once
#include <cstdint>
#include <string>

// ---- the file table's entries: every data file is opened by one of these ids ----

enum FILEID : int32_t {
    FID_EPI, FID_LVL, FID_SPL, FID_OCH, FID_MIS, FID_TMP1, FID_TMP2, FID_TMPMIS, FID_CFG, FID_HDF,
    FID_TMP0, FID_LOG, FID_OSH, FID_OWP, FID_ORC, FID_OMS, FID_OEX, FID_OEF, FID_OPR, FID_OPS,
    FID_OSP, FID_RAC, FID_TUN, FID_MLC, FID_STR, FID_IML, FID_SYS, FID_COL, FID_SHD, FID_SND,
    FID_OBM, FID_KEY, FID_CMP, FID_CMPFAN, FID_REC, FID_TPL, FID_TMP3, FID_PGL, FID_GAL, FID_LNG,
    FID_RCD, FID_PSD, FID_WPD, FID_TRD, FID_CLP, FID_ITM, FID_STS, FID_PRE, FID_ENM, FID_OEM,
    FID_CRD,
    FILEN  // 51 entries
};
static_assert(FID_SND == 29 && FID_LNG == 39 && FID_CRD == 50 && FILEN == 51);

// ---- field tokenizer: each call cuts the next comma-separated field off the front of S ----

void GETS(std::string& S, std::string& SUBS);   // text, leading blanks removed
void GETV(std::string& S, int32_t& V);          // integer ("$" for hex); 0 when malformed
void GETF(std::string& S, double& F);           // real, "." always; 0 when malformed
void GETFS(std::string& S, float& F);           // real rounded to single precision

// Strict, locale-free conversions behind GETV and GETF; false when TEXT is not a number.
bool parse_int32(const std::string& TEXT, int32_t& V);
bool parse_double(const std::string& TEXT, double& F);
// A double printed with DIGITS decimals and "." whatever the user's locale.
std::string format_fixed(double F, int DIGITS);

// ---- angle tables: N sectors, entry N repeats entry 0; the theta key rises from 0 to 4 around
// the circle, so a direction's sector is found by searching its own key ----

constexpr int32_t VIEWSHADOWN = 512;
constexpr int32_t LIGHTSHADOWN = 256;
constexpr int32_t WARPFIELDN = 1024;

extern long double VIEWSHADOWSIN[VIEWSHADOWN + 1], VIEWSHADOWCOS[VIEWSHADOWN + 1];
extern double VIEWSHADOWTHETA[VIEWSHADOWN + 1];
extern long double LIGHTSHADOWSIN[LIGHTSHADOWN + 1], LIGHTSHADOWCOS[LIGHTSHADOWN + 1];
extern double LIGHTSHADOWTHETA[LIGHTSHADOWN + 1];
extern long double WARPFIELDSIN[WARPFIELDN + 1], WARPFIELDCOS[WARPFIELDN + 1];
extern double WARPFIELDTHETA[WARPFIELDN + 1];
extern double WARPFIELDWAVE[WARPFIELDN];

// The pseudo-angle key of a direction given by its sine and cosine.
double theta_key(long double SIN, long double COS);
