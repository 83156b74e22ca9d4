/*
 * Gives tests a scratch folder, child processes with captured output, an X display of their own,
 * small file and log readers, and a trap for fatal errors. TempDir, OwnDisplay and FatalTrap each
 * tie their effect to an object's lifetime, so it ends with the test's scope. The working folder
 * and the exit hooks belong to the whole process, so code running beside such an object sees the
 * change too. Both launchers build their argument lists with c_strings and hear from the child
 * over a pipe.
 */
#include "support/krtest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/exitchain.h"

extern char** environ;

namespace {

// The strings as the null-ended array of C strings that posix_spawn takes; they must outlive it.
std::vector<char*> c_strings(std::vector<std::string>& STRINGS) {
    std::vector<char*> out;
    for (std::string& s : STRINGS) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

TempDir::TempDir() {
    // A writable array, because mkdtemp puts the chosen name in place of the X's.
    char tmpl[] = "/tmp/kortest.XXXXXX";
    path = mkdtemp(tmpl);
    oldcwd = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

TempDir::~TempDir() {
    // The process leaves the folder before it is removed. The error_code form of remove_all keeps
    // a failed removal from throwing out of the destructor.
    std::filesystem::current_path(oldcwd);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

ProcessResult run_process(const std::string& PROGRAM, const std::vector<std::string>& ARGS, const std::string& CWD,
                          const std::vector<std::string>& ENV) {
    ProcessResult result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    // A variable of ENV replaces the one of the same name.
    auto named = [&](const std::string& E) {
        // The name keeps its '=', so a PATHX=1 in ENV does not push out an inherited PATH.
        const std::string name = E.substr(0, E.find('=') + 1);
        for (const std::string& e : ENV)
            if (e.starts_with(name)) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        if (!named(*e)) env.emplace_back(*e);
    for (const std::string& e : ENV) env.push_back(e);
    std::vector<char*> envp = c_strings(env);
    std::vector<std::string> args = {PROGRAM};
    args.insert(args.end(), ARGS.begin(), ARGS.end());
    std::vector<char*> argv = c_strings(args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    // The child changes folder before it executes the program, so a relative PROGRAM is looked up
    // from CWD.
    posix_spawn_file_actions_addchdir_np(&actions, CWD.c_str());
    pid_t pid;
    int rc = posix_spawn(&pid, PROGRAM.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the output.
    close(pipefd[1]);
    if (rc != 0) {
        close(pipefd[0]);
        return result;
    }
    char buf[4096];
    // The output is drained before waitpid: a child that fills the pipe blocks until someone
    // reads, and would never exit.
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.out.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

OwnDisplay::OwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb takes a free display number itself and writes it to the descriptor.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv = c_strings(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t p;
    const int rc = posix_spawnp(&p, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc == 0) {
        pid = p;
        // Waits until Xvfb has written its number and a newline, so "7\n" gives ":7". If Xvfb ends
        // without writing, the read ends too and name stays empty, while pid is kept for the
        // destructor to collect.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        if (!number.empty()) name = ":" + number;
    }
    close(fds[0]);
}

OwnDisplay::~OwnDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string helper_path(const std::string& NAME) { return std::string(KR_HELPER_DIR) + "/" + NAME; }

bool file_exists(const std::string& PATH) { return std::filesystem::exists(PATH); }

std::string read_file(const std::string& PATH) {
    std::ifstream in(PATH, std::ios::binary);
    // A file that cannot be opened gives "", the same as an empty one.
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& PATH, const std::string& DATA) {
    std::ofstream out(PATH, std::ios::binary | std::ios::trunc);
    out << DATA;
}

std::vector<std::string> split_lines(const std::string& TEXT) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < TEXT.size(); i++) {
        char c = TEXT[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // CR LF counts as one end, while empty lines are kept: "a\r\n\nb" gives "a", "" and
            // "b".
            if (c == '\r' && i + 1 < TEXT.size() && TEXT[i + 1] == '\n') i++;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

std::vector<std::string> log_texts(const std::string& PATH) {
    std::vector<std::string> out;
    for (const std::string& l : split_lines(read_file(PATH))) {
        // Cuts at the first " - " only: "12:00:00 - a - b" gives "a - b".
        size_t p = l.find(" - ");
        out.push_back(p == std::string::npos ? l : l.substr(p + 3));
    }
    return out;
}

namespace {
void throw_halt(int CODE) { throw HalvornError("halt " + std::to_string(CODE)); }
}  // namespace

FatalTrap::FatalTrap() {
    reset_myerror();
    EXITCHAINHOOKS.halt = throw_halt;
}

FatalTrap::~FatalTrap() {
    // All hooks return to their defaults, not to what they were before the trap.
    EXITCHAINHOOKS = EXITCHAIN_HOOKS{};
    reset_myerror();
}

std::string fatal_message(const std::function<void()>& CALL) {
    try {
        CALL();
    } catch (const HalvornError&) {
        // the recorded error says what happened
    }
    // The text comes from the recorded error, not from the exception, so an error that CALL
    // recorded before returning normally is reported too. It has to be fetched before the reset
    // forgets it.
    std::string m = ISERROR() ? error_message() : "";
    reset_myerror();
    return m;
}
