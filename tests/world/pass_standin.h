// STAND-IN for the per-object pass and the frame around it, for the tests of the kind
// sections until the pass is in the library: each object's 50 ms ticks and fading, then its
// kind's section, as the pass runs them (objects made during the pass wait for the next frame).
// Animation and sound emitters are left out: the sections tested here do not depend on them.
// At merge, frame_standin calls the real pass instead and pass_standin goes.
#pragma once
#include <cmath>
#include <cstdint>

#include "framework/timer.h"
#include "world/testworld.h"

// The ticks object OBJ runs now, with its fading; returns how many.
inline int32_t ticks_standin(int32_t OBJ) {
    IOBJTYP& O = IOBJS[OBJ];
    int32_t TIMER = 0;
    while (WATCH[1].COUNT >= O.COUNTER) {
        O.COUNTER += 50;
        TIMER++;
        if (O.FADESTEP != 0) {
            O.FADEFAK += O.FADESTEP;
            if (O.FADEFAK <= 0) {
                O.FADEFAK = 0;
                O.FADESTEP = 0;
            } else if (O.FADEFAK >= 1) {
                O.FADEFAK = 1;
                O.FADESTEP = 0;
            }
        }
        if (O.WARPVAL > 0) O.WARPVAL--;
    }
    return TIMER;
}

inline void pass_standin() {
    for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) {
        const int32_t TIMER = ticks_standin(i);
        switch (IOBJS[i].TYP) {
            case MISSLE: AUTO_MISSLE(i, TIMER); break;
            case ASTEROID: AUTO_PASSIVE(i, TIMER); break;
            case TEXPLOSION: AUTO_EXPLOSION(i, TIMER); break;
            case EFFECT: AUTO_EFFECT(i, TIMER); break;
            default: break;
        }
    }
}

// One frame of the world step as far as these sections need it, FRAMEMS of game time later:
// purge, behaviour, motion, springs.
inline void frame_standin(int32_t FRAMEMS) {
    advance_game_clock(FRAMEMS);
    PURGE_IOBJS();
    pass_standin();
    MOVE_IOBJS();
    DO_SPRINGS();
}

// Frames at FPS from game time START until END ms: frame k ends at START + round(k x 1000 /
// FPS), so frames of 7 and 6 ms alternate at 144 frames a second as a real clock gives them.
// CHECK runs after every frame.
template <class CHECK>
void frames_at_standin(double FPS, int32_t START, int32_t END, CHECK check) {
    for (int32_t k = 1;; k++) {
        const int32_t at = START + static_cast<int32_t>(std::nearbyint(k * 1000.0 / FPS));
        if (at > END) break;
        frame_standin(at - WATCH[1].COUNT);
        check();
    }
}
