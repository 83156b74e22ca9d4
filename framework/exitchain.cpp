/*
 * Keeps a mutex-guarded stack of release procedures and empties it before the process ends.
 */
#include "framework/exitchain.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

EXITCHAIN_HOOKS EXITCHAINHOOKS;

namespace {

// The loading thread registers too, so registration is locked; the procedures run unlocked.
std::mutex chain_mutex;

std::vector<EXITPROC>& chain() {
    static std::vector<EXITPROC> procs;
    return procs;
}

}  // namespace

void add_exitproc(EXITPROC PROC) {
    std::lock_guard<std::mutex> lock(chain_mutex);
    chain().push_back(PROC);
}

int exitproc_count() {
    std::lock_guard<std::mutex> lock(chain_mutex);
    return static_cast<int>(chain().size());
}

void run_exitprocs() {
    for (;;) {
        EXITPROC proc;
        {
            // The lock ends before the call: a procedure that registers another would otherwise
            // deadlock; the newcomer runs next.
            std::lock_guard<std::mutex> lock(chain_mutex);
            if (chain().empty()) return;
            proc = chain().back();
            chain().pop_back();
        }
        proc();
    }
}

void halt_program(int CODE) {
    run_exitprocs();
    // _Exit runs no atexit handlers or static destructors and may drop buffered output, hence the
    // flush.
    std::fflush(nullptr);
    if (EXITCHAINHOOKS.halt) EXITCHAINHOOKS.halt(CODE);
    std::_Exit(CODE);
}
