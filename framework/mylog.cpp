/*
 * Appends time-stamped lines to one log file, opening and closing it around each entry so nothing
 * waits in a buffer if the program dies. LOGCREATE has to succeed first; until then the entry
 * functions return without writing. Normal entries pass through the mutex and log_text, while the
 * crash path uses neither and relies on the path LOGCREATE left in a fixed buffer.
 */
#include "framework/mylog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

bool LOGCREATED = false;
std::string LOGDIRNAME;
std::string LOGFILENAME;

namespace {

// Held across open, append and close, so lines of different threads never mix.
std::mutex log_mutex;
char crash_log_path[4096];  // the log's path, ready for the crash handler

std::string log_path() { return LOGDIRNAME + "/" + LOGFILENAME; }

}  // namespace

std::string log_text(const std::string& S) {
    std::string out;
    out.reserve(S.size());
    // Unsigned matters: as signed values, bytes from 128 up would be negative and index before the
    // digit string. A tab (9) becomes \x09.
    for (unsigned char c : S) {
        if ((c >= 32 && c <= 126) || c >= 160) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 15];
        }
    }
    return out;
}

std::string log_time_text() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

void LOGCREATE(const std::string& DIRNAME, const std::string& FILENAME) {
    std::lock_guard<std::mutex> lock(log_mutex);
    std::FILE* f = std::fopen((DIRNAME + "/" + FILENAME).c_str(), "wb");
    // No global has changed yet, so a log already running carries on.
    if (!f) return;
    std::fclose(f);
    LOGDIRNAME = DIRNAME;
    LOGFILENAME = FILENAME;
    std::string path = log_path();
    std::snprintf(crash_log_path, sizeof crash_log_path, "%s", path.c_str());
    // Raised last, because log_entry_unlocked tests it without the lock and then uses
    // crash_log_path.
    LOGCREATED = true;
}

void LOGENTRY(const std::string& S) {
    std::lock_guard<std::mutex> lock(log_mutex);
    if (!LOGCREATED) return;
    std::FILE* f = std::fopen(log_path().c_str(), "ab");
    if (!f) return;
    std::string line = log_time_text() + " - " + log_text(S) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void log_entry_unlocked(const char* S, size_t LEN) {
    if (!LOGCREATED) return;
    int fd = open(crash_log_path, O_WRONLY | O_APPEND);
    if (fd < 0) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char line[1024];
    size_t n = std::strftime(line, sizeof line, "%H:%M:%S - ", &local);
    // The time prefix takes 11 bytes and the line end 2, so at most 1011 bytes of S fit; the rest
    // is cut off.
    if (LEN > sizeof line - n - 2) LEN = sizeof line - n - 2;
    std::memcpy(line + n, S, LEN);
    n += LEN;
    line[n++] = '\r';
    line[n++] = '\n';
    ssize_t written = write(fd, line, n);
    (void)written;  // nothing more can be done about a lost entry here
    close(fd);
}

void reset_mylog() {
    std::lock_guard<std::mutex> lock(log_mutex);
    LOGCREATED = false;
    LOGDIRNAME.clear();
    LOGFILENAME.clear();
    crash_log_path[0] = 0;
}
