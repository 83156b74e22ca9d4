// Korvath's entry routine.
#include "framework/exitchain.h"
#include "game/korvath.h"

int main(int argc, char** argv) {
    int status = KORVATH_MAIN(argc, argv);
    halt_program(status);
}
