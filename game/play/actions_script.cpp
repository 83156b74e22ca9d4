// The script's own actions.  Every index is checked against its table, so a hand-made or broken
// record changes nothing it should not.
#include "game/play/actions_script.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/kornum.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/play/triggers.h"
#include "model/kormission.h"
#include "model/play.h"
#include "world/world.h"

// Draws one member of the group that entry INDEX belongs to, INDEX itself included if ELIGIBLE
// lets it through. A first pass counts the members, a second walks to the drawn one, so each has
// its turn in the draw without a list being built. NONE comes back for an index outside the table,
// a name without a group prefix, no members at all, or fewer than LEAST.
int32_t random_group_choice(int32_t INDEX, int32_t N, MEMBERNAME NAME, MEMBERTEST ELIGIBLE, int32_t LEAST) {
    if (!in_table(INDEX, N)) return NONE;
    const std::string prefix(group_prefix(NAME(INDEX)));
    // Every name starts with the empty string, so without this exit the whole table would count as
    // one group.
    if (prefix.empty()) return NONE;
    auto member = [&](int32_t i) { return NAME(i).starts_with(prefix) && (ELIGIBLE == nullptr || ELIGIBLE(i)); };
    int32_t n = 0;
    for (int32_t i = 0; i < N; i++)
        if (member(i)) n++;
    if (n == 0 || n < LEAST) return NONE;
    // A single member is taken without calling random_int.
    int32_t r = n == 1 ? 0 : random_int(n);
    // r drops only on members, because && skips r-- for the others. With members at 2, 5 and 7 and
    // r = 1, entry 2 lowers r to 0 and entry 5 is returned.
    for (int32_t i = 0; i < N; i++)
        if (member(i) && r-- == 0) return i;
    return NONE;
}

// Unsigned arithmetic wraps by definition, and the conversion back is modular.
int32_t counter_add(int32_t C, int32_t V) {
    // 2147483647 + 1 gives -2147483648; the plain signed sum would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(C) + static_cast<uint32_t>(V));
}

int32_t counter_mul(int32_t C, int32_t V) {
    // The low 32 bits of a product are the same signed or unsigned, so -3 * 2 still gives -6,
    // while 65536 * 65536 wraps to 0.
    return static_cast<int32_t>(static_cast<uint32_t>(C) * static_cast<uint32_t>(V));
}

// Division by 0 leaves the counter as it is. Other quotients are cut toward zero: -7 / 2 gives -3.
int32_t counter_div(int32_t C, int32_t V) {
    if (V == 0) return C;
    // -2147483648 / -1 would overflow, so the multiplication wraps it back to -2147483648.
    if (V == -1) return counter_mul(C, -1);  // the smallest value has no positive twin
    return C / V;
}

namespace {

// Blocks and triggers are checked against the mission's own count, not merely the table size, so
// an index past the last one in use finds nothing.
int32_t block_count() { return count_within(MISSION.CONTROLN, CONTROLMAXN); }
int32_t trigger_count() { return count_within(MISSION.TRIGGERN, TRIGGERMAXN); }

// The run-time parts the actions change, by the element's index.
CONTROLRUNTYP* block(int32_t I) { return in_table(I, block_count()) ? &MISSION.RUN.CONTROLS[I] : nullptr; }
TRIGGERRUNTYP* trigger(int32_t I) { return in_table(I, trigger_count()) ? &MISSION.RUN.TRIGGERS[I] : nullptr; }
// A trigger's area itself: the script moves it (written during play, as the actions say).
TRIGGERTYP* trigger_area(int32_t I) { return in_table(I, trigger_count()) ? &MISSION.TRIGGERS[I] : nullptr; }
// Counters, clocks and switches have no count per mission here; the fixed table size is their only
// limit.
COUNTERRUNTYP* counter(int32_t I) { return in_table(I, COUNTERMAXN) ? &MISSION.RUN.COUNTERS[I] : nullptr; }
CLOCKRUNTYP* clock(int32_t I) { return in_table(I, CLOCKTABLEN) ? &MISSION.RUN.CLOCKS[I] : nullptr; }
SWITCHRUNTYP* user_switch(int32_t I) { return in_table(I, SWITCHMAXN) ? &MISSION.RUN.SWITCHES[I] : nullptr; }

// No range check of its own: random_group_choice tests INDEX first and otherwise passes only
// indexes below N.
const std::string& block_name(int32_t I) { return MISSION.CONTROLS[I].CONTROLNAME; }
const std::string& trigger_name(int32_t I) { return MISSION.TRIGGERS[I].TRIGGERNAME; }

// ---- control blocks ----

void lock_block(int32_t, const ACTTYP& A) {
    if (CONTROLRUNTYP* b = block(A.ACTINDEX)) b->LOCK = true;
}

void unlock_block(int32_t, const ACTTYP& A) {
    if (CONTROLRUNTYP* b = block(A.ACTINDEX)) b->LOCK = false;
}

// Locked or not, every block of the group is a member.
void unlock_block_random(int32_t, const ACTTYP& A) {
    // LEAST is 2, so a block alone in its group stays locked; the NONE returned then makes block()
    // give null.
    const int32_t chosen = random_group_choice(A.ACTINDEX, block_count(), block_name, nullptr, 2);
    if (CONTROLRUNTYP* b = block(chosen)) b->LOCK = false;
}

void enable_jump(int32_t, const ACTTYP& A) {
    // An invalid index leaves an earlier jump target in force.
    if (block(A.ACTINDEX) != nullptr) MISSION.RUN.CONTROLJUMPNR = A.ACTINDEX;
}

void disable_jump(int32_t, const ACTTYP&) { MISSION.RUN.CONTROLJUMPNR = NONE; }

// The interpreter reads INTERRUPTNR at the start of a frame only, so the blocks after this one
// still run in this frame.
void interrupt(int32_t, const ACTTYP& A) {
    CONTROLRUNTYP* b = block(A.ACTINDEX);
    if (b == nullptr) return;
    b->LOCK = false;
    MISSION.RUN.INTERRUPTNR = A.ACTINDEX;
}

// ---- triggers ----

void lock_trigger(int32_t, const ACTTYP& A) {
    if (TRIGGERRUNTYP* t = trigger(A.ACTINDEX)) t->LOCK = true;
}

void unlock_trigger(int32_t, const ACTTYP& A) {
    // The lookup serves only as the range check; the unlocking itself is left to rearm_trigger,
    // where blocks just clear LOCK.
    if (trigger(A.ACTINDEX) != nullptr) rearm_trigger(A.ACTINDEX);
}

void unlock_trigger_random(int32_t, const ACTTYP& A) {
    const int32_t chosen = random_group_choice(A.ACTINDEX, trigger_count(), trigger_name, nullptr, 2);
    if (trigger(chosen) != nullptr) rearm_trigger(chosen);
}

// The marked object's index, or NONE when it does not fit IOBJS, so callers need only compare with
// NONE before indexing.
int32_t marked() {
    const int32_t o = marked_object();
    return in_table(o, MAXIOBJS) ? o : NONE;
}

void move_trigger_to_object(int32_t, const ACTTYP& A) {
    TRIGGERTYP* t = trigger_area(A.ACTINDEX);
    const int32_t o = marked();
    if (t == nullptr || o == NONE) return;
    t->X = ROUND_INT(IOBJS[o].X);
    t->Y = ROUND_INT(IOBJS[o].Y);
}

// Only ships fly courses; the course must be one of the mission's and hold point VALUE.
void move_trigger_to_waypoint(int32_t, const ACTTYP& A) {
    TRIGGERTYP* t = trigger_area(A.ACTINDEX);
    const int32_t o = marked();
    // The type test must come before as_ship, which is meant for ships only.
    if (t == nullptr || o == NONE || IOBJS[o].TYP != SHIP) return;
    const int32_t c = as_ship(o).LASTCOURSE;
    if (!in_table(c, count_within(MISSION.COURSEN, COURSEMAXN))) return;
    const COURSETYP& course = MISSION.COURSES[c];
    // Points are numbered from 1: on a course of 4 points, 1 to 4 are accepted and 4 reads PTS[3].
    if (A.ACTVAL < 1 || count_within(course.PTN, COURSEPTSMAXN) < A.ACTVAL) return;
    t->X = course.PTS[A.ACTVAL - 1].X;
    t->Y = course.PTS[A.ACTVAL - 1].Y;
}

void show_trigger(int32_t, const ACTTYP& A) {
    // One bit per trigger: index 3 sets the value 8. The 1 must be 64 bits wide for indexes from
    // 31 on, and the index must stay below 64.
    if (trigger(A.ACTINDEX) != nullptr) PLAY.SHOWTRIGGERS |= uint64_t{1} << A.ACTINDEX;
}

void hide_trigger(int32_t, const ACTTYP& A) {
    if (trigger(A.ACTINDEX) != nullptr) PLAY.SHOWTRIGGERS &= ~(uint64_t{1} << A.ACTINDEX);
}

// Sets all 64 bits, whether or not the mission has a trigger for each; hide_trigger can still take
// single ones out afterwards.
void show_triggers(int32_t, const ACTTYP&) { PLAY.SHOWTRIGGERS = ~uint64_t{0}; }
void hide_triggers(int32_t, const ACTTYP&) { PLAY.SHOWTRIGGERS = 0; }

// ---- counters ----

void set_counter(int32_t, const ACTTYP& A) {
    if (COUNTERRUNTYP* c = counter(A.ACTINDEX)) c->COUNTERVAL = A.ACTVAL;
}

void add_counter(int32_t, const ACTTYP& A) {
    if (COUNTERRUNTYP* c = counter(A.ACTINDEX)) c->COUNTERVAL = counter_add(c->COUNTERVAL, A.ACTVAL);
}

void mul_counter(int32_t, const ACTTYP& A) {
    if (COUNTERRUNTYP* c = counter(A.ACTINDEX)) c->COUNTERVAL = counter_mul(c->COUNTERVAL, A.ACTVAL);
}

void div_counter(int32_t, const ACTTYP& A) {
    if (COUNTERRUNTYP* c = counter(A.ACTINDEX)) c->COUNTERVAL = counter_div(c->COUNTERVAL, A.ACTVAL);
}

// 1 .. value; the mission start let only values from 2 on through.
void randomize_counter(int32_t, const ACTTYP& A) {
    COUNTERRUNTYP* c = counter(A.ACTINDEX);
    // The draw needs at least one possible value; with 6 the result is 1 to 6.
    if (c == nullptr || A.ACTVAL < 1) return;
    c->COUNTERVAL = 1 + random_int(A.ACTVAL);
}

// ---- clocks ----

void start_clock(int32_t, const ACTTYP& A) {
    CLOCKRUNTYP* k = clock(A.ACTINDEX);
    if (k == nullptr) return;
    // The start mark is taken from watch 1, the one START_BREAK pauses. Starting a clock that
    // already runs moves its mark to the present.
    MISSION.CLOCKS[A.ACTINDEX].CLOCKVAL = WATCH[1].COUNT;
    k->LOCK = false;
}

void stop_clock(int32_t, const ACTTYP& A) {
    // The start mark stays, but a later start_clock overwrites it, so a stopped clock begins anew
    // and does not resume.
    if (CLOCKRUNTYP* k = clock(A.ACTINDEX)) k->LOCK = true;
}

// Only recorded: the countdown display is a later feature's.  The range (0 .. 999999 s) keeps
// the milliseconds within 32 bits.
void show_clock(int32_t, const ACTTYP& A) {
    // The upper limit is 2147483, whose 2147483000 ms still fit; a refused value leaves the
    // earlier countdown record untouched.
    if (clock(A.ACTINDEX) == nullptr || A.ACTVAL < 0 || A.ACTVAL > std::numeric_limits<int32_t>::max() / 1000) return;
    PLAY.COUNTDOWNSHOW = true;
    PLAY.COUNTDOWNCLOCK = A.ACTINDEX;
    PLAY.COUNTDOWNVAL = A.ACTVAL * 1000;
}

void hide_clock(int32_t, const ACTTYP&) { PLAY.COUNTDOWNSHOW = false; }

// ---- switches ----

void switch_on(int32_t, const ACTTYP& A) {
    if (SWITCHRUNTYP* s = user_switch(A.ACTINDEX)) s->SWITCHVAL = true;
}

void switch_off(int32_t, const ACTTYP& A) {
    if (SWITCHRUNTYP* s = user_switch(A.ACTINDEX)) s->SWITCHVAL = false;
}

void no_effect(int32_t, const ACTTYP&) {}

}  // namespace

// Enters each handler under its action's number, so the order of these lines does not matter, and
// entries of other actions are left alone. The handlers ignore NR but must take it to match the
// table's type.
void enter_script_actions(std::array<void (*)(int32_t NR, const ACTTYP& A), ACTTYPUSN>& T) {
    T[ACTLOCKCONTROLBLOCK] = lock_block;
    T[ACTUNLOCKCONTROLBLOCK] = unlock_block;
    T[ACTUNLOCKCONTROLBLOCKRND] = unlock_block_random;
    T[ACTENABLECONTROLJUMP] = enable_jump;
    T[ACTDISABLECONTROLJUMP] = disable_jump;
    T[ACTCALLINTERRUPT] = interrupt;
    T[ACTLOCKTRIGGER] = lock_trigger;
    T[ACTUNLOCKTRIGGER] = unlock_trigger;
    T[ACTUNLOCKTRIGGERRND] = unlock_trigger_random;
    T[ACTMOVETRIGGERTOOBJECT] = move_trigger_to_object;
    T[ACTMOVETRIGGERTOWAYPOINT] = move_trigger_to_waypoint;
    T[ACTSHOWTRIGGER] = show_trigger;
    T[ACTHIDETRIGGER] = hide_trigger;
    T[ACTSHOWTRIGGERS] = show_triggers;
    T[ACTHIDETRIGGERS] = hide_triggers;
    T[ACTSETCOUNTER] = set_counter;
    T[ACTADDCOUNTER] = add_counter;
    T[ACTMULCOUNTER] = mul_counter;
    T[ACTDIVCOUNTER] = div_counter;
    T[ACTRANDOMIZECOUNTER] = randomize_counter;
    T[ACTCOUNTERTOPOINTS] = no_effect;  // accepted in missions, nothing in play counts points
    T[ACTSTARTCLOCK] = start_clock;
    T[ACTSTOPCLOCK] = stop_clock;
    T[ACTSHOWCLOCK] = show_clock;
    T[ACTHIDECLOCK] = hide_clock;
    T[ACTSWITCHON] = switch_on;
    T[ACTSWITCHOFF] = switch_off;
}
