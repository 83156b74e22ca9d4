#include "framework/myerror.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>

#include "framework/exitchain.h"
#include "framework/mylog.h"

extern char** environ;

int32_t VERSION = -1;
std::atomic<bool> GLOBERROR{false};
std::string GLOBERRORS;
int32_t WARNINGCOUNT = 0;
MYERROR_HOOKS MYERRORHOOKS;

namespace {

const char* const REPORTNAME = "error.txt";
constexpr int MAXFRAMES = 64;

std::mutex error_mutex;
bool mutex_created = false;  // ERROR_THREADSAFE was called
std::terminate_handler saved_terminate = nullptr;
bool handlers_installed = false;
std::atomic<bool> report_written{false};  // the unhandled-error path wrote it already
std::atomic<bool> report_failed{false};   // the report could not be written; stderr has it

// ---- writing without the C library's buffered streams, so the crash path can use it too ----

struct report_text {
    char buf[8192];
    size_t len = 0;
    void put(char c) {
        if (len < sizeof buf) buf[len++] = c;
    }
    void add(const char* s) {
        while (*s && len < sizeof buf) buf[len++] = *s++;
    }
    void line(const char* s) {
        add(s);
        add("\r\n");
    }
    void hex(uintptr_t v) {
        char digits[2 * sizeof v + 1];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v != 0);
        while (n < 8) digits[n++] = '0';
        while (n > 0) put(digits[--n]);
    }
    void dec(long v) {
        char digits[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (neg) put('-');
        while (n > 0) put(digits[--n]);
    }
};

bool write_all(int fd, const char* data, size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// The report's full path, taken at start-up: the crash path cannot ask for the folder safely.
char report_path[4096] = "error.txt";

void note_report_path() {
    char cwd[sizeof report_path - 16];
    if (getcwd(cwd, sizeof cwd) == nullptr) return;
    report_text t;
    t.add(cwd);
    t.add("/");
    t.add(REPORTNAME);
    std::memcpy(report_path, t.buf, t.len);
    report_path[t.len] = 0;
}

// A report that could not be written (a full disk, a folder without write permission) still
// reaches the player: the block goes to standard error, without the report's CRs.
void report_to_stderr(const report_text& head) {
    report_text t;
    for (size_t i = 0; i < head.len; i++)
        if (head.buf[i] != '\r') t.put(head.buf[i]);
    t.add("The error report could not be written to ");
    t.add(report_path);
    t.add(".\n");
    write_all(STDERR_FILENO, t.buf, t.len);
}

// Date and time in fixed formats, so a report reads the same in every locale.
void add_stamp(report_text& t) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d - %H:%M:%S", &local);
    t.line(buf);
    if (VERSION != -1) {
        t.add("v ");
        t.dec(VERSION);
        t.add("\r\n");
    }
}

// Appends the block to error.txt, with one back-trace line per frame between the head and the
// final empty line.  A report that cannot be written in whole goes to standard error instead.
// A write that fails part way leaves the report as it was before: cut back to its old length, or
// removed when this write made it, so no empty or broken report stays behind.
void append_report(const report_text& head, void* const* frames, int nframes) {
    int fd = open(REPORTNAME, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) {
        report_failed = true;
        report_to_stderr(head);
        return;
    }
    struct stat before {};
    const off_t oldsize = fstat(fd, &before) == 0 ? before.st_size : 0;
    bool ok = write_all(fd, head.buf, head.len);
    for (int i = 0; i < nframes; i++) {
        // The formatter writes to a descriptor and ends with LF; report lines end with CR LF.
        int pipefd[2];
        if (pipe(pipefd) != 0) break;
        backtrace_symbols_fd(&frames[i], 1, pipefd[1]);
        close(pipefd[1]);
        char s[1024];
        ssize_t n = read(pipefd[0], s, sizeof s);
        close(pipefd[0]);
        while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) n--;
        ok = write_all(fd, "  ", 2) && ok;
        if (n > 0) ok = write_all(fd, s, static_cast<size_t>(n)) && ok;
        ok = write_all(fd, "\r\n", 2) && ok;
    }
    ok = write_all(fd, "\r\n", 2) && ok;
    if (!ok && oldsize > 0 && ftruncate(fd, oldsize) != 0) {
        // what could not be cut stays; the block goes to standard error all the same
    }
    if (close(fd) != 0) ok = false;
    if (!ok) {
        if (oldsize == 0) unlink(REPORTNAME);
        report_failed = true;
        report_to_stderr(head);
    }
}

// Speaks of an opened file only when a viewer showed it, and of the report only when it exists.
void print_apology(bool shown) {
    report_text t;
    t.add("Sorry, an error occurred!\n");
    if (report_failed) {
        t.add("The error message is printed above.\n");
    } else if (shown) {
        t.add("The opened text file contains the error message.\n");
    } else {
        t.add("The text file ");
        t.add(report_path);
        t.add(" contains the error message.\n");
    }
    t.add("\n");
    // No file to mail when none could be written.
    if (!report_failed) {
        t.add("You can help me to fix this by mailing\n");
        t.add("the text file to " KR_CONTACT "\n");
        t.add("\n");
        t.add("Thanks!\n");
        t.add("\n");
    }
    write_all(STDOUT_FILENO, t.buf, t.len);
}

// Starts the viewer (waiting a moment so it comes up before the program is gone) and apologises.
void show_report() {
    bool shown = false;
    if (!report_failed && MYERRORHOOKS.report_viewer && MYERRORHOOKS.report_viewer(REPORTNAME)) {
        shown = true;
        usleep(500 * 1000);
    }
    print_apology(shown);
}

void record_error(const std::string& S) {
    std::lock_guard<std::mutex> lock(error_mutex);
    GLOBERROR = true;
    GLOBERRORS = S;
}

// ---- the unhandled-error handlers ----

const char* signal_text(int sig, const char** name) {
    switch (sig) {
        case SIGSEGV: *name = "SIGSEGV"; return "invalid memory access";
        case SIGBUS: *name = "SIGBUS"; return "bus error";
        case SIGILL: *name = "SIGILL"; return "illegal instruction";
        case SIGFPE: *name = "SIGFPE"; return "arithmetic error";
        case SIGABRT: *name = "SIGABRT"; return "aborted";
        default: *name = "SIGNAL"; return "signal";
    }
}

uintptr_t fault_address([[maybe_unused]] siginfo_t* info, void* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return reinterpret_cast<uintptr_t>(info->si_addr);
#endif
}

// After a crash signal memory may be corrupted: write the report, note the error in the log and
// leave at once.  No exit procedure runs, so no user data is written from damaged state.
void crash_signal(int sig, siginfo_t* info, void* context) {
    const char* name;
    const char* text = signal_text(sig, &name);
    GLOBERROR = true;
    report_written = true;
    report_text head;
    add_stamp(head);
    uintptr_t at = fault_address(info, context);
    head.add("An unhandled exception occurred at $");
    head.hex(at);
    head.line(" :");
    head.add(name);
    head.add(" : ");
    head.line(text);
    // The faulting address first, then the frames of the handler's own stack.
    void* frames[MAXFRAMES];
    frames[0] = reinterpret_cast<void*>(at);
    int n = 1 + backtrace(frames + 1, MAXFRAMES - 1);
    append_report(head, frames, n);

    report_text entry;
    entry.add("ERROR: unhandled exception: ");
    entry.add(name);
    entry.add(" : ");
    entry.add(text);
    log_entry_unlocked(entry.buf, entry.len);
    show_report();
    _exit(1);
}

void uncaught_exception() {
    std::string cls = "unknown";
    std::string message;
    bool is_exception = false;
    if (std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        cls = (status == 0 && demangled) ? demangled : type->name();
        std::free(demangled);
    }
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            is_exception = true;
            message = e.what();
        } catch (...) {
        }
    }
    void* frames[MAXFRAMES];
    int n = backtrace(frames, MAXFRAMES);
    report_text head;
    add_stamp(head);
    head.add("An unhandled exception occurred at $");
    head.hex(n > 1 ? reinterpret_cast<uintptr_t>(frames[1]) : 0);
    head.line(" :");
    if (is_exception) {
        head.add(cls.c_str());
        head.add(" : ");
        head.line(log_text(message).c_str());
    } else {
        head.add("Exception object ");
        head.add(cls.c_str());
        head.line(" is not of class Exception.");
    }
    append_report(head, frames + 1, n > 1 ? n - 1 : 0);
    report_written = true;
    std::string recorded = "unhandled exception: " + cls + (is_exception ? " : " + message : "");
    record_error(recorded);
    SHOWERRORMESSAGE();
    if (MYERRORHOOKS.off_main_thread()) {
        // Exit procedures close windows and devices that belong to the main thread.
        LOGENTRY("ERROR: " + recorded);
        std::fflush(nullptr);
        std::_Exit(1);
    }
    halt_program(1);
}

void install_handlers() {
    if (handlers_installed) return;
    handlers_installed = true;
    // Load the unwinder now: the first backtrace() allocates, which a crash handler must not.
    void* warm[2];
    backtrace(warm, 2);
    tzset();
    saved_terminate = std::set_terminate(uncaught_exception);

    static char altstack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altstack;
    ss.ss_size = sizeof altstack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = crash_signal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(sig, &sa, nullptr);
}

}  // namespace

void init_myerror() {
    install_handlers();
    note_report_path();
    add_exitproc(ERROREXIT);
    VERSION = -1;
    GLOBERROR = false;
    WARNINGCOUNT = 0;
    mutex_created = false;
}

void ERROR_VERSION(int32_t V) { VERSION = V; }

void ERROR_THREADSAFE() {
    // The message is always guarded by a mutex; this keeps the start-up order and the exit
    // procedure of the original unit.
    mutex_created = true;
    add_exitproc(ERRORMUTEXEXIT);
}

void ERRORMUTEXEXIT() { mutex_created = false; }

void DOERROR(const std::string& S) {
    record_error(S);
    if (MYERRORHOOKS.off_main_thread()) {
        MYERRORHOOKS.quit_worker();
        return;
    }
    halt_program(1);
}

bool ISERROR() { return GLOBERROR; }

std::string error_message() {
    std::lock_guard<std::mutex> lock(error_mutex);
    return GLOBERRORS;
}

void DOWARNING(const std::string& S) {
    LOGENTRY("WARNING: " + S);
    WARNINGCOUNT++;
}

int32_t WARNINGCOUNTER() { return WARNINGCOUNT; }

void RESETWARNING() { WARNINGCOUNT = 0; }

void ERROREXIT() {
    if (GLOBERROR) {
        std::string message = error_message();
        LOGENTRY("ERROR: " + message);
        if (!report_written) MYERRORMESSAGE(message);
    } else {
        LOGENTRY("NO ERROR");
        if (saved_terminate) std::set_terminate(saved_terminate);
    }
}

std::string plain_cause(const std::string& MESSAGE, const std::string& FOLDER) {
    // The text layer's codes are Windows error codes; a scrambled twin's carry 1000 more.
    constexpr long DISKFULL = 112, HANDLEDISKFULL = 39, ACCESSDENIED = 5, TWINOFFSET = 1000;
    const size_t space = MESSAGE.rfind(' ');
    if (MESSAGE.rfind("file ", 0) != 0 || space == std::string::npos || space + 1 >= MESSAGE.size()) return "";
    // Only "file <name> <code>": a message that quotes a file's text says more than a code.
    const std::string name = MESSAGE.substr(5, space - 5), digits = MESSAGE.substr(space + 1);
    if (name.empty() || name.find_first_of(" :\"") != std::string::npos) return "";
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return "";
    const long code = std::strtol(digits.c_str(), nullptr, 10) % TWINOFFSET;
    if (code == DISKFULL || code == HANDLEDISKFULL)
        return "the disk is full: nothing was saved; free some space and start again";
    if (code != ACCESSDENIED) return "";
    if (access(FOLDER.c_str(), W_OK) != 0)
        return "the game's folder " + FOLDER +
               " is not writable: nothing was saved; let the game write there and start again";
    return "the game may not write or read " + name + " in its folder " + FOLDER + ": check who owns the files there";
}

void MYERRORMESSAGE(const std::string& MESSAGE) {
    report_text head;
    add_stamp(head);
    head.line(log_text(MESSAGE).c_str());
    char cwd[4096];
    const std::string plain = plain_cause(MESSAGE, getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".");
    if (!plain.empty()) head.line(plain.c_str());
    append_report(head, nullptr, 0);
    report_written = true;
    SHOWERRORMESSAGE();
}

void SHOWERRORMESSAGE() {
    std::fflush(stdout);
    show_report();
}

bool open_with_desktop(const char* FILENAME) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (std::getenv("CI") || std::getenv("KR_NO_EDITOR")) return false;
    // A fixed argument list and no shell: the file name cannot become a command.
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(FILENAME), nullptr};
    pid_t pid;
    return posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0;
}

void reset_myerror() {
    std::lock_guard<std::mutex> lock(error_mutex);
    GLOBERROR = false;
    GLOBERRORS.clear();
    VERSION = -1;
    WARNINGCOUNT = 0;
    report_written = false;
    report_failed = false;
}
