#include "model/messages.h"

#include <algorithm>

#include "framework/kornum.h"
#include "framework/sound.h"
#include "framework/timer.h"

namespace {
void start_message_sound(int32_t SAMPLE) { SOURCEFXPLAY(SOURCE2DGET(static_cast<uint32_t>(SAMPLE), 0.5f)); }

int32_t next_slot(int32_t I) { return (I + 1) % MESSAGEMAXN; }

int32_t ms(double SEC) {
    const double v = SEC * 1000;
    if (!(v > 0)) return 0;  // negative or not a number: not shown
    return v >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

void archive(int32_t SLOT) {
    if (!PLAY.MESSAGEKEEP[SLOT]) return;
    if (PLAY.MESSAGELISTN >= MESSAGELISTMAXN) {
        for (int32_t i = 1; i < MESSAGELISTMAXN; i++) PLAY.MESSAGELIST[i - 1] = PLAY.MESSAGELIST[i];
        PLAY.MESSAGELISTN = MESSAGELISTMAXN - 1;
    }
    PLAY.MESSAGELIST[PLAY.MESSAGELISTN++] = PLAY.MESSAGES[SLOT];
    PLAY.MESSAGEKEEP[SLOT] = false;
}

void copy_slot(int32_t TO, int32_t FROM) {
    PLAY.MESSAGES[TO] = PLAY.MESSAGES[FROM];
    PLAY.MESSAGETIME[TO] = PLAY.MESSAGETIME[FROM];
    PLAY.MESSAGEPOSTTIME[TO] = PLAY.MESSAGEPOSTTIME[FROM];
    PLAY.MESSAGEKEEP[TO] = PLAY.MESSAGEKEEP[FROM];
    PLAY.MESSAGESOUND[TO] = PLAY.MESSAGESOUND[FROM];
}

// A full ring: the oldest waiting message goes (into the log when kept), the younger ones move
// up a slot, so the tail never reaches the shown one.
void drop_oldest_waiting() {
    const int32_t oldest = next_slot(PLAY.MESSAGEHEAD);
    archive(oldest);
    for (int32_t i = oldest; i != PLAY.MESSAGETAIL; i = next_slot(i)) copy_slot(i, next_slot(i));
    PLAY.MESSAGETAIL = (PLAY.MESSAGETAIL + MESSAGEMAXN - 1) % MESSAGEMAXN;
}

int32_t waiting() { return (PLAY.MESSAGETAIL - PLAY.MESSAGEHEAD + MESSAGEMAXN) % MESSAGEMAXN; }

// Makes room right behind the shown message, the waiting ones moving back a slot; returns the
// freed slot.  A full ring drops its oldest waiting message first.
int32_t open_slot_behind_head() {
    if (next_slot(PLAY.MESSAGETAIL) == PLAY.MESSAGEHEAD) drop_oldest_waiting();
    const int32_t to = next_slot(PLAY.MESSAGEHEAD);
    for (int32_t i = PLAY.MESSAGETAIL; i != PLAY.MESSAGEHEAD; i = (i + MESSAGEMAXN - 1) % MESSAGEMAXN)
        copy_slot(next_slot(i), i);
    PLAY.MESSAGETAIL = next_slot(PLAY.MESSAGETAIL);
    return to;
}

void fill_slot(int32_t SLOT, const std::string& TEXT, double SHOWSEC, double POSTSEC, bool KEEP, int32_t SOUND) {
    PLAY.MESSAGES[SLOT] = TEXT.substr(0, 255);
    PLAY.MESSAGETIME[SLOT] = ms(SHOWSEC);
    PLAY.MESSAGEPOSTTIME[SLOT] = ms(POSTSEC);
    PLAY.MESSAGEKEEP[SLOT] = KEEP;
    PLAY.MESSAGESOUND[SLOT] = SOUND;
}

// Head and tail come from the play record, which a test or a bad state may leave anywhere.
bool ring_sane() { return in_table(PLAY.MESSAGEHEAD, MESSAGEMAXN) && in_table(PLAY.MESSAGETAIL, MESSAGEMAXN); }
}  // namespace

MESSAGE_HOOKS MESSAGEHOOKS{start_message_sound};
void reset_message_hooks() { MESSAGEHOOKS = MESSAGE_HOOKS{start_message_sound}; }

void POST_MESSAGE(const std::string& TEXT, double SHOWSEC, double POSTSEC, bool KEEP, int32_t SOUND) {
    if (!ring_sane()) PLAY.MESSAGEHEAD = PLAY.MESSAGETAIL = 0;
    if (next_slot(PLAY.MESSAGETAIL) == PLAY.MESSAGEHEAD) drop_oldest_waiting();
    PLAY.MESSAGETAIL = next_slot(PLAY.MESSAGETAIL);
    fill_slot(PLAY.MESSAGETAIL, TEXT, SHOWSEC, POSTSEC, KEEP, SOUND);
}

void POST_MESSAGE_NOW(const std::string& TEXT, double SHOWSEC, double POSTSEC, bool KEEP, int32_t SOUND) {
    if (!ring_sane()) PLAY.MESSAGEHEAD = PLAY.MESSAGETAIL = 0;
    const int32_t clock = WATCH[1].COUNT;
    const int32_t head = PLAY.MESSAGEHEAD;
    // A message cut short in its show time comes again whole after this one, and only that
    // copy goes into the log.
    const bool cut = PLAY.MESSAGESHOWN && clock < PLAY.MESSAGECOUNTER;
    // Room for this one and the cut one, taken from the oldest waiting ones.
    const int32_t need = cut ? 2 : 1;
    while (waiting() > MESSAGEMAXN - 1 - need) drop_oldest_waiting();
    if (cut) {
        const int32_t again = open_slot_behind_head();
        copy_slot(again, head);
        PLAY.MESSAGEKEEP[head] = false;
    }
    fill_slot(open_slot_behind_head(), TEXT, SHOWSEC, POSTSEC, KEEP, SOUND);
    // The ring's next step ends the shown message and starts this one.
    PLAY.MESSAGECOUNTER = std::min(PLAY.MESSAGECOUNTER, clock);
}

void KEEPMESSAGE() {
    if (in_table(PLAY.MESSAGEHEAD, MESSAGEMAXN)) archive(PLAY.MESSAGEHEAD);
}

void STEP_MESSAGES() {
    PLAY.MESSAGESHOWN = false;
    if (!ring_sane()) return;
    const int32_t clock = WATCH[1].COUNT;
    if (clock >= PLAY.MESSAGECOUNTER) {
        if (PLAY.MESSAGEHEAD == PLAY.MESSAGETAIL) {
            if (clock >= PLAY.MESSAGEPOSTCOUNTER) {
                KEEPMESSAGE();
                return;
            }
        } else {
            KEEPMESSAGE();
            const int32_t h = PLAY.MESSAGEHEAD = next_slot(PLAY.MESSAGEHEAD);
            PLAY.MESSAGECOUNTER = time_add(clock, PLAY.MESSAGETIME[h]);
            PLAY.MESSAGEPOSTCOUNTER = time_add(PLAY.MESSAGECOUNTER, PLAY.MESSAGEPOSTTIME[h]);
            if (PLAY.MESSAGESOUND[h] != NONE) MESSAGEHOOKS.START_SOUND(PLAY.MESSAGESOUND[h]);
        }
    }
    PLAY.MESSAGESHOWN = true;
}

bool MESSAGE_LIT(int32_t CLOCK) {
    if (!in_table(PLAY.MESSAGEHEAD, MESSAGEMAXN)) return false;
    const int64_t shown = static_cast<int64_t>(CLOCK) + PLAY.MESSAGETIME[PLAY.MESSAGEHEAD] - PLAY.MESSAGECOUNTER;
    return shown > 1000 || (CLOCK & 128) == 0;
}
