// Exit procedures: every module that acquires something registers its release here when it
// starts; at the end of the run they run last-registered first, so the error unit, registered
// before the others, writes the crash report after windows, sound and SDL are shut down.
#pragma once

using EXITPROC = void (*)();

void add_exitproc(EXITPROC PROC);
// Runs and removes every registered procedure, newest first. Each is taken off the list before
// it runs, so a fatal error raised inside one never runs it (or those before it) again.
void run_exitprocs();
int exitproc_count();

// Ends the program: runs the exit procedures, flushes the standard streams and leaves with CODE.
[[noreturn]] void halt_program(int CODE);

// Tests replace the final process exit of halt_program (after the exit procedures ran) with a
// routine of their own, which must not return (it throws).
using HALTHOOK = void (*)(int CODE);
struct EXITCHAIN_HOOKS {
    HALTHOOK halt = nullptr;
};
extern EXITCHAIN_HOOKS EXITCHAINHOOKS;
