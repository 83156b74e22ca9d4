// Korvath's entry routine.
#include <cstdio>

#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/sdlinit.h"

int main() {
    init_myerror();
    LOGCREATE("output", "log.txt");
    LOGENTRY("begin");
    ERROR_VERSION(17);
    LOGENTRY("version 17");
    INIT_SDL();
    ERROR_THREADSAFE();
    std::printf("Korvath: start-up is not built yet; the program ends here.\n");
    halt_program(ISERROR() ? 1 : 0);
}
