// Trigger areas: circles of the mission that count the ships passing through them and fire
// their switch (the condition "trigger <name>") once enough passes were counted.
#pragma once
#include <cstdint>

// Every ship of the grid against every trigger that is unlocked, not yet fired and admits it
// (side, prime): a pass is counted when the ship enters (or leaves, by the trigger's
// direction), at its first pass only unless the trigger counts every pass, and the user's ship
// is marked; the trigger fires when its count is reached and, where asked, the user's ship
// passed.  Inside means strictly closer than the radius.
void CHECK_TRIGGER();

// Trigger I armed afresh: unlocked, its count, its player mark and its switch cleared, and every
// ship of the world counted as outside it and as never having entered or left it, so a ship
// inside enters anew at the next check.  A number outside the mission's triggers does nothing.
void rearm_trigger(int32_t I);
