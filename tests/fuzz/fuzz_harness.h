// The frame every fuzz target shares: the input becomes one file of a private copy of a demo
// tree, and the target reads it as the program does.  A fatal error is a clean end (it is the
// program's answer to a broken file); a crash, a sanitizer report, a leak or a hang is a finding.
#pragma once
#include <cstdint>
#include <string>

struct FUZZTARGETTYP {
    const char* FILE;  // the tree's file the input replaces, relative to the tree
    bool NORMAL;       // the normal (scrambled, packed) tree; else the developer tree
    void (*RUN)();     // reads the file as the program does, with the tree as working folder
    // Folder of the tree the target may rewrite (an import writes into the campaign): put
    // back from the pristine tree before every input; nullptr when nothing is written.
    const char* RESTORE = nullptr;
    // Writes FILE in the tree with the program's own writer, for a target whose file the demo
    // tree does not hold (the exchange files appear at the first start); it becomes the seed.
    void (*MAKESEED)() = nullptr;
    // Further files of the tree the input carries after FILE, each behind a line FILEMARK, so
    // that one input varies files that are read together; a part the input lacks is the
    // pristine file.  The seeds carry the pristine ones.  nullptr-ended; nullptr for none.
    const char* const* ALSO = nullptr;
    // The seeds are the files beside FILE whose names begin with this; "" for all of them.
    const char* SEEDPREFIX = "";
};
// The line between the parts of an input that carries several files.
inline constexpr const char* FILEMARK = "\n%%next file%%\n";
// Each target defines its one record.
extern const FUZZTARGETTYP FUZZ_TARGET;

// The loading steps of the game up to and including STEP, on a fresh start (nothing loaded):
// the steps before it read the demo data, so STEP's reader finds what it needs in place.
void load_steps_through(int32_t STEP);
// The whole loading of the game and the campaign list, once per process: for the targets
// whose readers come after the loading (settings, the run, campaigns, missions).
void load_tree_once();
// Loads the campaign's mission FILE (collecting, as the mission list does: a mission with
// warnings plays too), builds the world and plays a few frames headless, the world checked
// after every frame (an unsound one aborts: a finding).
void play_mission(const char* FILE);
// Plays the loaded MISSION in MODE for FRAMES frames headless, checked as play_mission does.
void play_loaded_mission(int32_t MODE, int32_t FRAMES);
// Forgets what the loading read (definitions, lists, items, pack, samples).
void forget_loading();
