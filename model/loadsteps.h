// The data-reading steps of the loading, in the game's order, as one list for every loader: the
// game's loading thread runs its steps and does its own work between them (sound buffers, fixed
// ids, ...) through a hook; our packer runs the steps a pack is made from, so that every name
// gets the index the game gives it; the demo-data tests run the game's.
#pragma once
#include <cstdint>
#include <string>

enum TLOADSTEP : int32_t {
    LOAD_IMGPACK,
    LOAD_LANGUAGES,
    LOAD_LANGUAGECHOICE,
    LOAD_RACES,
    LOAD_PASSIVETYPES,
    LOAD_WEAPONTYPES,
    LOAD_LETTERINGS,
    LOAD_SAMPLES,
    LOAD_SOUNDDEF,
    LOAD_SPRITENAMES,
    LOAD_HUD,
    LOAD_COLORS,
    LOAD_TUNING,
    LOAD_DEFINITIONS,
    LOAD_SYSTEMOBJS,
    LOAD_ITEMS,
    LOAD_RECIPES,
    LOAD_ENEMIES
};
constexpr int32_t LOADSTEPN = 18;

// Who runs a step, as bits.
constexpr uint32_t LOADFORGAME = 1;
constexpr uint32_t LOADFORPACKER = 2;

struct LOADSTEPTYP {
    const char* NAME;  // for messages: "sprite pack"
    uint32_t USERS;    // LOADFORGAME, LOADFORPACKER
    void (*RUN)();
};
// In the order they run.
extern const LOADSTEPTYP LOADSTEPS[LOADSTEPN];

// Runs the steps of USER in order; after each, AFTER(step) when given.  The language choice
// picks LANGUAGESHORTNAME (choose_language).  Stops at the first fatal error, of a step or of
// the hook after it, and returns false then.
bool run_load_steps(uint32_t USER, const std::string& LANGUAGESHORTNAME, void (*AFTER)(int32_t STEP));

// Told of every step run_load_steps starts, with the user it runs for; nullptr (the start
// state) tells nobody.  Tests follow the loaders' order with it.
struct LOADSTEPS_HOOKS {
    void (*load_step_observer)(uint32_t USER, int32_t STEP) = nullptr;
};
extern LOADSTEPS_HOOKS LOADSTEPSHOOKS;
