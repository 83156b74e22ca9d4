// The tuning file (objectdef/tuning.txt): the factors that scale movement, shields, fields and
// the other run-time rules.
#pragma once
#include <cstdint>

struct TUNINGTYP {
    double ACCEL = 0, TURNACCEL = 0, ANGRATE = 0, SPEED = 0, SHIELD = 0, SHIELDREGENERATE = 0, SPECIALREGENERATE = 0,
           ERUPTIONMAXCELL = 0, FIELDMAXCELL = 0, FIELDPOWER = 0, TURBOPOWER = 0, TURBOMAXCELL = 0, TURBORAMFAC = 0,
           JUMPMAXCELL = 0, JUMPSPEED = 0, CLOAKMAXCELL = 0, GUNDRAIN = 0, GUNREGENERATE = 0, COLLISION = 0,
           IMPDECFAKS = 0, IMPDECFAKR = 0;
    int32_t SIGHTTIME = 0;
    double SLIDERANGE = 0, SLIDESPEED = 0, SLIDETURN = 0, FTIMEMIN = 0, FTIMECHANGE = 0;
    int32_t PASSIVEMAXDISTSQR = 0;  // given in the file as a distance, stored squared
    double HOVERSPRINGFAC = 0, HOVERDISTFAC = 0;
    int32_t EXPLOSIONCASCADEDUR = 0;
};
extern TUNINGTYP TUNING;
// The game-speed glide factor read is kept inside these bounds.
constexpr double FTIMECHANGEMIN = 0.01, FTIMECHANGEMAX = 0.99;

void READ_TUNING();
// Every factor back to 0, as before the file is read.
void reset_tuning();
