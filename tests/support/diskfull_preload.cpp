// Preloaded (LD_PRELOAD) into a program a test starts, to fill the disk at a chosen moment: from
// the first time the program opens for writing a file whose name ends in $KR_DISKFULL_FROM, that
// file and every file opened for writing after it is made as usual but its descriptor writes to
// /dev/full, so each write fails with ENOSPC as on a full disk.  Files opened before (the log)
// and files opened only for reading work on.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

bool full = false;

bool writes(int FLAGS) { return (FLAGS & (O_WRONLY | O_RDWR)) != 0; }

bool ends_with(const char* S, const char* TAIL) {
    const size_t n = std::strlen(S), t = std::strlen(TAIL);
    return t > 0 && n >= t && std::strcmp(S + n - t, TAIL) == 0;
}

using OPENFN = int (*)(const char*, int, ...);

// The descriptor FD of a file just opened now writes to /dev/full, when the disk is full.
int filled(const char* PATH, int FLAGS, int FD, OPENFN REAL) {
    if (FD < 0 || !writes(FLAGS)) return FD;
    const char* from = std::getenv("KR_DISKFULL_FROM");
    if (!full && (from == nullptr || !ends_with(PATH, from))) return FD;
    full = true;
    const int dev = REAL("/dev/full", O_WRONLY | O_CLOEXEC);
    if (dev >= 0) {
        dup3(dev, FD, FLAGS & O_CLOEXEC);
        close(dev);
    }
    return FD;
}

int opened(OPENFN& REAL, const char* NAME, const char* PATH, int FLAGS, va_list MODE) {
    if (REAL == nullptr) REAL = reinterpret_cast<OPENFN>(dlsym(RTLD_NEXT, NAME));
    const mode_t mode = (FLAGS & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(MODE, mode_t) : 0;
    return filled(PATH, FLAGS, REAL(PATH, FLAGS, mode), REAL);
}

}  // namespace

extern "C" int open(const char* PATH, int FLAGS, ...) {
    va_list mode;
    va_start(mode, FLAGS);
    static OPENFN real = nullptr;
    const int fd = opened(real, "open", PATH, FLAGS, mode);
    va_end(mode);
    return fd;
}

extern "C" int open64(const char* PATH, int FLAGS, ...) {
    va_list mode;
    va_start(mode, FLAGS);
    static OPENFN real = nullptr;
    const int fd = opened(real, "open64", PATH, FLAGS, mode);
    va_end(mode);
    return fd;
}
