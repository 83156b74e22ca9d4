// Fatal errors, warnings and the crash report "error.txt".  DOERROR is the program's one way to
// fail: on the main thread the run ends at once (exit procedures, report, exit status 1); on a
// worker the error is only recorded and the worker marked finished.
#pragma once
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

extern int32_t VERSION;              // written into the report; -1: no version line
extern std::atomic<bool> GLOBERROR;  // a fatal error has been recorded
extern std::string GLOBERRORS;       // message of the fatal error recorded last
extern int32_t WARNINGCOUNT;

// The program's own exception: carries only a message.  Tests make halt_program throw it, so a
// fatal error can be watched without ending the test process.
struct HalvornError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Installs the unhandled-error handlers (uncaught exceptions and crash signals) and registers
// ERROREXIT; called first at start-up, so ERROREXIT is the last exit procedure to run.
void init_myerror();

void ERROR_VERSION(int32_t V);
void ERROR_THREADSAFE();
void DOERROR(const std::string& S);
bool ISERROR();
void DOWARNING(const std::string& S);
int32_t WARNINGCOUNTER();
void RESETWARNING();
void ERRORMUTEXEXIT();
void ERROREXIT();
void MYERRORMESSAGE(const std::string& MESSAGE);
void SHOWERRORMESSAGE();

// Shows the report to the user without waiting; returns whether a viewer was started.  The
// default starts the desktop's opener where a display exists and neither CI nor KR_NO_EDITOR
// is set.  Tests replace it.
using REPORTVIEWER = bool (*)(const char* FILENAME);
bool open_with_desktop(const char* FILENAME);
namespace myerror_standins {
inline bool no_worker() { return false; }
inline void no_quit() {}
}  // namespace myerror_standins
struct MYERROR_HOOKS {
    REPORTVIEWER report_viewer = open_with_desktop;
    // Whether the calling thread is not the main one, and telling its worker to quit: an error
    // there is recorded for the main thread to end the program.  The threads (sdlinit) fill
    // them once SDL is started or a worker is; until then every caller is the main thread.
    bool (*off_main_thread)() = myerror_standins::no_worker;
    void (*quit_worker)() = myerror_standins::no_quit;
};
extern MYERROR_HOOKS MYERRORHOOKS;

// The line said after the fatal error MESSAGE when its code ("file savegame.txt.tmp 112", the
// scrambled twin's 1112 too) means the player's machine rather than the game: a full disk, a
// game folder that is not writable (FOLDER, checked as it stands), a file access refused; ""
// for every other message.
std::string plain_cause(const std::string& MESSAGE, const std::string& FOLDER);

// The message of the recorded error, read under the error mutex.
std::string error_message();
// Forgets a recorded error and the version; for tests that run several cases in one process.
void reset_myerror();
