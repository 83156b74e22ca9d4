// The line files of the game: comment lines, key/value lines, and rewrites that replace a file
// only once its new text is complete.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/textfile.h"

// The next line of the open entry FID that is not a comment; false at the end of the file.
bool read_data_line(int32_t FID, std::string& LINE);
// S without the blanks and control characters at both ends.
std::string trim_blanks(const std::string& S);
// The key of a key/value line ("key: value"): the trimmed text before its first ":"; the whole
// trimmed line when it has none.  A line belongs to a key only when its key equals it exactly,
// so "x" never takes the line of "x+" and a value never matches another key.
std::string line_key(const std::string& LINE);
// The value: the trimmed text after the first ":", "" when there is none.
std::string line_value(const std::string& LINE);

// Rewrites the file of entry FID: BODY reads the old lines through rewrite_next (comments are
// carried over on the way) and writes the new file with rewrite_line.  The new lines go to a
// scratch file beside the file, through entry SCRATCH (named after the file meanwhile), which
// replaces the file only when it is complete: a failure anywhere is fatal ("file " + name + " "
// + code) and leaves the old file as it was.  A missing file is first created empty and logged
// when CREATEMISSING.  BODY returns false when the old file cannot be rewritten: through
// rewrite_fail, whose message becomes the fatal error once the scratch file is gone.
bool rewrite_file(int32_t FID, int32_t SCRATCH, bool CREATEMISSING, const std::function<bool()>& BODY);
// The name of the scratch file a rewrite of entry FID writes beside it.
std::string scratch_name(int32_t FID);
// Removes the scratch files of the rewrites of FIDS (plain and scrambled) that a write broken off
// (a kill, a power cut) left behind, each removal logged.  At start-up, before any rewrite: no
// write of this program holds one then.  A scratch that cannot be removed is a warning.
void remove_stale_scratches(const std::vector<int32_t>& FIDS);
bool rewrite_fail(const std::string& MESSAGE);
// Runs WRITE (rewrites, WRITE_INI, whole-file writers) with a failed rewrite logged as a warning
// instead of being fatal: the file stays as it was and the caller goes on.  False when one of
// its rewrites failed.
bool rewrite_softly(const std::function<void()>& WRITE);
// Runs WRITE; a failed rewrite in it stops WRITE's rewrites and runs CLEAN (which removes what
// the caller made for the write, a work file) before the failure becomes the fatal error, so
// a failure that ends the program leaves nothing behind.  False after the failure.
bool rewrite_or_clean(const std::function<void()>& WRITE, const std::function<void()>& CLEAN);
// The next non-comment line of the old file, not yet copied; false at its end.
bool rewrite_next(std::string& LINE);
// Copies the rest of the old file.
void rewrite_rest();
void rewrite_line(const std::string& S);

// Opens FID for reading; a missing file is created empty and logged first when CREATEMISSING.
// Any other failure is fatal with "file " + name + " " + code; false then.
bool open_data_file(int32_t FID, bool CREATEMISSING);
// "file " + name + " " + code for the read error E on entry FID.
std::string io_message(int32_t FID, const TextIoError& E);

// ---- key/value files ----

// The value of KEY in the key/value file FID, or DEFAULT.  A missing file is created empty.
std::string READ_INI(int32_t FID, const std::string& KEY, const std::string& DEFAULT);
// Replaces the line of KEY, or appends one, with KEY + ": " + VALUE; every other line stays.
void WRITE_INI(int32_t FID, const std::string& KEY, const std::string& VALUE);
// An integer value; a value that is no number gives DEFAULT, with a warning naming the key.
int32_t read_ini_int(int32_t FID, const std::string& KEY, int32_t DEFAULT);
// read_ini_int held to LO .. HI as held_value holds it.
int32_t read_ini_held(int32_t FID, const std::string& KEY, int32_t DEFAULT, int32_t LO, int32_t HI);

// V held to LO .. HI; a value outside gives one warning naming the file of FID, the line LINE
// and FIELD: "file stats.txt line 2: maxlevel -1 held to 0".
int32_t held_value(int32_t FID, int32_t LINE, const std::string& FIELD, int32_t V, int32_t LO, int32_t HI);
