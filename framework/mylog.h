// The run's log: one plain-text line per entry, "hh:mm:ss - text", on disk as soon as it is written.
#pragma once
#include <cstddef>
#include <string>

extern bool LOGCREATED;  // logging is on; false until LOGCREATE succeeds
extern std::string LOGDIRNAME;
extern std::string LOGFILENAME;

// Creates (empties) DIRNAME/FILENAME and turns logging on; on failure logging stays off, silently.
void LOGCREATE(const std::string& DIRNAME, const std::string& FILENAME);
// Appends one line, S shown as log_text shows it; dropped silently when logging is off or the
// file cannot be opened.
void LOGENTRY(const std::string& S);
// Logging off, as at program start.
void reset_mylog();

// S as printable Latin-1 text on one line, as the log and the error report show a message:
// bytes 32 .. 126 and 160 .. 255 stay, every other byte (line ends, tabs, other control
// bytes, DEL, 128 .. 159) becomes "\xNN" with two upper-case hex digits.  Messages quote
// broken data files, and the log must stay a text file of one line per entry.
std::string log_text(const std::string& S);

// "hh:mm:ss" of the local time, the same in every locale.
std::string log_time_text();

// For the crash handler: appends LEN bytes of S as one entry without the lock or the C
// library's streams, which may be in any state after a crash signal.
void log_entry_unlocked(const char* S, size_t LEN);
