// The sound tool: the playback settings of the samples tried out by clicking into the running
// tool test mission, and written back to the sound definitions.
#pragma once
#include <cstdint>

// The tool: its dialog over the tool test mission, again after any other end of the mission,
// until the back button.  The world is the tools' (TOOLACTIVE) only meanwhile.
void DO_SOUNDTOOL();
// Its dialog procedure, once a frame of the mission play after the scene.
void DO_SOUNDTOOL_MENU();
// Sample S as the click at world point (X, Y) plays it: a positional sample from an effect of
// the structure damage effect model made there (the model lends its looks for the moment and
// keeps its own), any other, or any sample when there is no such model, as a voice at the
// listener.
void play_tool_sample(int32_t S, int32_t X, int32_t Y);
