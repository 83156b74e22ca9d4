// Mission play state shared by the mission loop, its phases and the drawing.
#include "model/kormain.h"
#include "model/play.h"

bool VIEWSHADOWBLOCKED = false;

void reset_kormain_play() {
    PLAY = PLAYTYP{};
    VIEWSHADOWBLOCKED = false;
}
