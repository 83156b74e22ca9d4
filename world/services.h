// What mission play does to placed objects, one service per kind of change, so that the play
// names what it does and the world keeps the fields it changes.  None of them acts on an index
// outside the object store; the callers pick the object and check its kind.
#pragma once
#include <cstdint>

// Ship S holds at its course point (PAUSED) or flies its course on.
void pause_course(int32_t S, bool PAUSED);
// Ship S flies course C from its first point; the course is also its last one.
void give_course(int32_t S, int32_t C);
// Ship S cannot be destroyed (PROTECTED), or can again.
void protect_ship(int32_t S, bool PROTECTED);
// Object O is removed at the next purge.
void remove_object(int32_t O);
// Passive P gives up the first item it carries: its last other item takes that place (true),
// or, with none left, P is removed (false).
bool take_carried_item(int32_t P);
// Ship S loses its hit points and explodes with its model's explosion, leaving its remains.
void destroy_ship(int32_t S);
// Object S takes the side bit set FOF: every ship drops its target (sides changed, so must its
// choice) and the head counters move with the object's standing toward the user's side.
void change_side(int32_t S, uint8_t FOF);
// Ship S engages within DIST (NONE: at any distance) and drops its target to choose anew.
void set_attack_radius(int32_t S, int32_t DIST);
// Ship S shows a hit flash from game time AT on.
void flash_ship(int32_t S, int32_t AT);
// Field FIELDMASK of object O's priority word for target class CLASS := BITS.
void set_target_priority(int32_t O, int32_t CLASS, uint32_t FIELDMASK, uint32_t BITS);
// Ship S comes to rest: no turn, no speed asked or kept, no drift, no spin.
void halt_ship(int32_t S);
// Gun G powers down (no aiming, a turret that always turns stops) or up again.
void power_gun(int32_t G, bool ON);
// Object O shows the last image of its animation and holds it (one of a single image keeps it),
// or plays its animation again.
void hold_last_image(int32_t O);
void reanimate(int32_t O);
// The voice object O holds is stopped when it still belongs to it, and O holds none.
void silence_object(int32_t O);
