// The sound definitions file (sound/sounddef.txt): the playback settings of every sample.
#pragma once

// Gives every loaded sample its playback settings from sound/sounddef.txt (file entry
// FID_SND) and cuts each looping sample into intro, loop and extro parts; runs after
// LOADSAMPLES and before TRANSFERSAMPLES.  A line naming no loaded sample is warned about and
// skipped; loop points that hold no loop part are warned about and the sample plays once.
void READ_SOUNDDEF();
// Rewrites the plain sound/sounddef.txt from SAMPLEDESCS: the listed samples in their file
// order, then the unlisted ones.  The old file stays whole when the new one cannot be written.
void WRITE_SOUNDDEF();
