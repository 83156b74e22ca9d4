// Reading and writing the key bindings: the default rows (objectdef/stdkeys.txt), the user's
// rows in the settings, and the joysticks the settings remember.
#pragma once
#include <cstdint>
#include <string>

#include "model/gamectrl.h"  // the controls and the rows of bound keys

// The default bindings (objectdef/stdkeys.txt); the user's are part of the settings file.
void LOAD_STDKEYS();
void SAVE_STDKEYS();

// The start-up's share of the joystick keys.  read_known_joysticks: the GUID texts the settings
// know into GUIDS[0 .. JOYSTICKGUIDMAXN - 1] (for INPUT_INIT), their steering into
// JOYSTICKCONFIGLIST; returns their count.  write_new_joysticks: after INPUT_INIT, records every
// GUID from index KNOWN on with its steering and the pad defaults under its row.
int32_t read_known_joysticks(std::string* GUIDS);
void write_new_joysticks(int32_t KNOWN);
