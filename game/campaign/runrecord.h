// The run: its record, the saved run, the start equipment and the progress statistics.  The
// inventory they fill is the data model's (model/items.h), where the world reads it too.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/kornum.h"
#include "model/items.h"  // INVENTORYTYP, INVTYP, AMMOTYP

struct GAMETYP {  // the current run
    std::string PLAYNAME;
    std::string EPINAME, MISNAME, MISFILENAME;
    int32_t GAMENR = 0;
    int32_t ENTRYN = 0;
    int32_t EPINR = 0, MISNR = 0;
    int32_t MISN = 0, ALLEPIMISNR = 0, ALLEPIMISN = 0;
    bool DEMO = false;
    int32_t PLAYERLEVEL = 0;       // 0 .. 9, 10 finished, 99 the one-off level
    double PLAYERSTRUCTURE = 1.0;  // hull fraction carried between levels
};

struct KRGAMETYPE {   // the stored run
    int32_t LVL = 0;  // level to continue at; 0: none
    double HP = 1.0;
    INVTYP INV{};
    AMMOTYP AMMO{};
};

constexpr int32_t LORELEVELN = 10;
constexpr int32_t LOREREGIONN = 50;

extern GAMETYP AGAME;
extern KRGAMETYPE KRGAME;
extern int32_t MAXLEVEL;  // levels reached, 0 .. MAXLEVELN
constexpr int32_t MAXLEVELN = 10;
extern int32_t LOREDISCOVERSTATE[LORELEVELN][LOREREGIONN];
// No run, no record, an empty inventory and no lore found: the state before any file is read.
void reset_runrecord();

void INIT_INV(INVTYP& INV);
void INIT_AMMO(AMMOTYP& AMMO);
void CREATE_GAME(int32_t STARTLEVEL);
void PUT_KRGAME();
void GET_KRGAME();
void RESET_KRGAME();
void LOAD_KRGAME();
void WRITE_KRGAME();
void READ_INVENTORY(int32_t F, INVTYP& INV, AMMOTYP& AMMO);
void READ_ITEMPRESETS(int32_t LEVEL);
void READ_MAXLEVEL();
void READ_DISCOVERSTATE();

// V in decimal with at least two digits: "03", "10", "99".
std::string two_digits(int32_t V);
// The statistics key of the lore of region REGION in level LEVEL: "lore_03_07".
std::string lore_key(int32_t LEVEL, int32_t REGION);
