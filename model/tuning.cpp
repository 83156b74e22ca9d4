#include "model/tuning.h"

#include <algorithm>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "model/kormain.h"

TUNINGTYP TUNING;

void reset_tuning() { TUNING = TUNINGTYP{}; }

namespace {

double read_real() {
    std::string s;
    READSTRING(FID_TUN, s);
    double f = 0;
    if (!parse_double(s, f)) f = 0;
    return f;
}

int32_t read_int() {
    std::string s;
    READSTRING(FID_TUN, s);
    int32_t v = 0;
    if (!parse_int32(s, v)) v = 0;
    return v;
}

}  // namespace

void READ_TUNING() {
    const bool ok = read_data_file(FID_TUN, [] {
        TUNINGTYP& t = TUNING;
        for (double* f : {&t.ACCEL,        &t.TURNACCEL,        &t.ANGRATE,           &t.SPEED,
                          &t.SHIELD,       &t.SHIELDREGENERATE, &t.SPECIALREGENERATE, &t.ERUPTIONMAXCELL,
                          &t.FIELDMAXCELL, &t.FIELDPOWER,       &t.TURBOPOWER,        &t.TURBOMAXCELL,
                          &t.TURBORAMFAC,  &t.JUMPMAXCELL,      &t.JUMPSPEED,         &t.CLOAKMAXCELL,
                          &t.GUNDRAIN,     &t.GUNREGENERATE,    &t.COLLISION,         &t.IMPDECFAKS,
                          &t.IMPDECFAKR})
            *f = read_real();
        t.SIGHTTIME = read_int();
        for (double* f : {&t.SLIDERANGE, &t.SLIDESPEED, &t.SLIDETURN, &t.FTIMEMIN, &t.FTIMECHANGE}) *f = read_real();
        // The game speed glides by this factor per step, toward slow motion and back: at 1 or
        // more it never lands, at 0 or less it divides by zero.
        if (!(t.FTIMECHANGE >= FTIMECHANGEMIN && t.FTIMECHANGE <= FTIMECHANGEMAX)) {
            const double was = t.FTIMECHANGE;
            t.FTIMECHANGE = was > FTIMECHANGEMAX ? FTIMECHANGEMAX : FTIMECHANGEMIN;
            DOWARNING("file " + FILES[FID_TUN].FNAME + ": game speed change " + std::to_string(was) +
                      " outside (0, 1), taken as " + std::to_string(t.FTIMECHANGE));
        }
        // A distance in the file; negative distances count as 0 so the square always fits.
        int64_t dist = std::clamp<int64_t>(read_int(), 0, 30000);
        t.PASSIVEMAXDISTSQR = static_cast<int32_t>(dist * dist);
        t.HOVERSPRINGFAC = read_real();
        t.HOVERDISTFAC = read_real();
        t.EXPLOSIONCASCADEDUR = read_int();
    });
    if (ok) LOGENTRY("tuning-file read");
}
