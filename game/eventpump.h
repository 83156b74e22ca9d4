// The event pump: every frame loop starts its frame here.
#pragma once

// Runs the pending window, input and timer events.
void UPDATE_EVENT();
// Runs P as a modal dialog until it leaves the dialog stack.
void DIALOGSERVER(void (*P)());
