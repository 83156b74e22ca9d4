// The event pump and the modal dialog runner.
#pragma once

void UPDATE_EVENT();
void DIALOGSERVER(void (*P)());
