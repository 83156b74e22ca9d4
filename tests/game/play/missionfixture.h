// The fixture mission: a small mission record with some of every element the control blocks
// work on, built in code so a test shows the one thing it changes.  For the mission start and
// the control-block tests.
//
//   player      "falcon"                                     start number 2500
//   regions     0 "home" (active from the start): object 0 "scout", course "patrol_east"
//                                                                         start number 0
//               1 "raid_north": object 0 "raider", course "patrol_west"  start number 50
//               2 "raid_south": no objects ("raid_" is the group of 1 and 2)
//   messages    0 "briefing": 1 by avatar "Command", 2 by "scout"
//               1 "alarm": 1 by the player "falcon"
//   courses     0 "patrol_east" (3 points), 1 "patrol_west" (2 points), 2 "dock" (1 point)
//   triggers    0 "gate", 1 "nav_1" and 2 "nav_2" (both locked at the start; group "nav_")
//   user        counters "score", "waves"; clocks "countdown", "delay"; switches "alarm", "docked"
//   blocks      0 "start", once, no conditions: show message briefing 1, activate region
//                 raid_north, start clock countdown, show trigger gate
//               1 "gate", once, when trigger gate has fired: add 1 to score, switch on alarm,
//                 show message alarm 1, unlock trigger nav_1, unlock controlblock end
//               2 "end", locked at the start, once, when score >= 3, region raid_north's clock
//                 >= 10 s and object raider is gone: win mission
//               3 "patrol", once, when scout's course point >= 2: add 1 to waves
//               4 "defence", once, when 2 or more hostile ships target falcon: start clock delay
//               5 "campaign", once, when the system campaign "main" is there: switch on docked
//               6 "hold", once, when alarm is on: interrupt controlblocks (only patrol runs
//                 until it fires)
//
// Ship models (TYP) are 0 throughout; a test that spawns objects sets its own.
#pragma once
#include <cstdint>
#include <string>

#include "model/kormission.h"

constexpr int32_t FXHOME = 0, FXRAIDNORTH = 1, FXRAIDSOUTH = 2;                        // regions
constexpr int32_t FXSCOUTNR = FXHOME * WOBJMAXN, FXRAIDERNR = FXRAIDNORTH * WOBJMAXN;  // start numbers
constexpr int32_t FXBRIEFING = 0, FXALARM = 1;                                         // message series
constexpr int32_t FXPATROLEAST = 0, FXPATROLWEST = 1, FXDOCK = 2;                      // courses
constexpr int32_t FXGATE = 0, FXNAV1 = 1, FXNAV2 = 2;                                  // triggers
constexpr int32_t FXSTART = 0, FXGATEBLOCK = 1, FXEND = 2;                             // control blocks
constexpr int32_t FXPATROLBLOCK = 3, FXDEFENCE = 4, FXCAMPAIGNBLOCK = 5, FXHOLD = 6;
// Table indices of the user entries.
constexpr int32_t FXSCORE = COUNTERRESERVEDN, FXWAVES = COUNTERRESERVEDN + 1;
constexpr int32_t FXCOUNTDOWN = CLOCKRESERVEDN, FXDELAY = CLOCKRESERVEDN + 1;
constexpr int32_t FXALARMSWITCH = SWITCHRESERVEDN, FXDOCKED = SWITCHRESERVEDN + 1;

// M := the fixture mission, file name "FIXTURE.MIS"; everything else as after loading.
void make_fixture_mission(MISSIONTYP& M);

// Appends a block, a condition or an action and returns it (or its index).
int32_t add_block(MISSIONTYP& M, const std::string& NAME, bool LOCKINIT, bool LOCKPOST);
CONDTYP& add_condition(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME, int32_t OP, int32_t VAL);
ACTTYP& add_action(CONTROLTYP& B, int32_t TYPUS, const std::string& NAME, int32_t VAL = NOLINK);
// Appends an object to region R and returns its start number.
int32_t add_region_object(MISSIONTYP& M, int32_t R, const std::string& SHIPNAME);
