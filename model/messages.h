// The message ring: messages the mission script posts, shown one after another on the game
// clock, each for its show time and, when nothing follows, its post time; kept ones go into the
// log as they end.  The ring lives in the play record (PLAY.MESSAGES ...), so a mission start
// empties it; the drawing only reads it.
#pragma once
#include <cstdint>
#include <string>

#include "model/play.h"

struct MESSAGE_HOOKS {
    void (*START_SOUND)(int32_t SAMPLE);  // a 2-D source of extra priority 0.5, -1 plays nothing
};
extern MESSAGE_HOOKS MESSAGEHOOKS;
void reset_message_hooks();

// Posts TEXT (cut to 255 bytes) behind the waiting ones: shown SHOWSEC seconds, then POSTSEC
// more when nothing follows.  With nine waiting the oldest waiting one is dropped first
// (archived when kept); the shown message is never overwritten.
void POST_MESSAGE(const std::string& TEXT, double SHOWSEC, double POSTSEC, bool KEEP, int32_t SOUND);

// Posts TEXT as POST_MESSAGE does, but ahead of the waiting ones, and ends the shown message at
// the ring's next step, so it shows at once (a warning that cannot wait).  A message cut short in
// its show time is shown again whole after it; one in its post time is done.
void POST_MESSAGE_NOW(const std::string& TEXT, double SHOWSEC, double POSTSEC, bool KEEP, int32_t SOUND);

// The ring's step on the game clock (WATCH[1].COUNT): ends the shown message when its time is
// up, archives it when kept, starts the next waiting one with its sound.  Sets
// PLAY.MESSAGESHOWN.  Mission play runs it in every frame whose scene draws the messages.
void STEP_MESSAGES();
// The shown message into the log if its keep flag is set; the 21st line drops the oldest.
void KEEPMESSAGE();
// Whether the message line is lit at CLOCK: during its first second it blinks with bit 7 of the
// clock, afterwards it is always lit.
bool MESSAGE_LIT(int32_t CLOCK);
