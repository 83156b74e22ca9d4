// Test helpers: a temporary working folder per test, helper programs run as child processes,
// files read back byte for byte or as lines.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/myerror.h"

// Makes a fresh folder, changes into it, and on destruction changes back and removes it.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string oldcwd;
};

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;  // standard output
};

// Runs PROGRAM with ARGS in folder CWD, with ENV ("NAME=value") added to the environment.
ProcessResult run_process(const std::string& PROGRAM, const std::vector<std::string>& ARGS, const std::string& CWD,
                          const std::vector<std::string>& ENV = {});
std::string helper_path(const std::string& NAME);

// An X server of its own (Xvfb) for a program a test starts, so no window of a test running
// beside it can take its input focus.  NAME is its display (":N"), empty when it did not start.
struct OwnDisplay {
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    std::string name;
    int pid = -1;
};

bool file_exists(const std::string& PATH);
std::string read_file(const std::string& PATH);
void write_file(const std::string& PATH, const std::string& DATA);
// Lines without their CR LF, LF or CR ends.
std::vector<std::string> split_lines(const std::string& TEXT);
// The entries of a log file without their "hh:mm:ss - " stamps.
std::vector<std::string> log_texts(const std::string& PATH);

// Makes fatal errors observable inside a test: while it lives, halt_program runs the exit
// procedures and then throws HalvornError instead of ending the process; it also forgets any
// error recorded before and after.
struct FatalTrap {
    FatalTrap();
    ~FatalTrap();
};

// Runs CALL (under a FatalTrap of the caller's) and returns the message of the fatal error it
// recorded, "" when there was none; the error is forgotten afterwards.
std::string fatal_message(const std::function<void()>& CALL);
