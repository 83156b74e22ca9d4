// The play record of the running (or the last) mission.
#include "model/play.h"

PLAYTYP PLAY;
