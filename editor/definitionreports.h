// Developer services over the definitions: the balance tables of passives, ships and guns, and
// the re-read of the text data that can change on disk while the program runs.
#pragma once

// Writes output/passives.txt, output/ships.txt and output/weapons.txt anew, plain text with CR
// LF lines, fields right-aligned to their widths, reals with 3 decimals and a decimal point
// whatever the locale; output/ is made when missing.  Each file replaces the one before in one
// step, so a failed write leaves the old report whole; the failure is fatal ("file ships.txt "
// and the error number).  The ship table measures every ship model made alone in emptied
// pools, so it runs outside mission play only and leaves the last ship in the world.
void WRITE_ANALYSIS();

// Reads the letterings, the sound definitions, the colours, the tuning, the race profiles, every
// definition file, the system objects and the derived values again, into the records there
// are: a definition added since start-up is not seen; a file gone since (a definition's or a
// whole file such as the tuning) is warned about, naming it, and what it gave stays as it was.  A broken file stops the
// re-read with its reader's fatal error naming the file and the line.
void REREAD_DEFS();
