// GLSL programs built from a vertex and a fragment shader whose sources are text files of the
// file table (lines containing "//" are dropped by the reader, so sources carry no such
// comments; lines are cut at 255 bytes).  Every failure is fatal.  Main thread, GL 2.0 context.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t POMAXN = 100;

extern uint32_t POS[POMAXN];  // program ids made so far
extern int32_t PON;
extern bool CLEANUP;           // SHADEREXIT is registered
extern std::string LOGSTRING;  // the last info log read

uint32_t GLSL_CREATEPROGRAM(int32_t FILEID, const std::string& VS_FILE, const std::string& FS_FILE);
void GLSL_LINKPROGRAM(uint32_t PO);
void SHADEREXIT();

// The source handed to GL for FNAME of entry FILEID: its lines, each followed by CR LF.  A file
// that cannot be opened is fatal: "file " + FNAME + " " + code.
std::string glsl_source(int32_t FILEID, const std::string& FNAME);
