// The text reader and writer of each definition kind (korcommon_<kind>.cpp) and the reference
// check of its packed records: what the rows of the kinds table (defkinds.h) call.
#pragma once
#include <cstdint>
#include <string>

#include "model/kortypes.h"

struct DEFREADER;

// The readers of each kind, called by READ_OBJECTDEFS with R open on the model's file; false
// when a fatal error ended the file.
bool read_ship_def(DEFREADER& R, SHIPMODELTYP& M);
bool read_gun_def(DEFREADER& R, WEAPONMODELTYP& M);
bool read_rocket_def(DEFREADER& R, MISSLEMODELTYP& M);
bool read_missile_def(DEFREADER& R, MISSLEMODELTYP& M);
bool read_explosion_def(DEFREADER& R, EXPLOSIONMODELTYP& M);
bool read_beam_def(DEFREADER& R, BEAMMODELTYP& M);
bool read_chain_def(DEFREADER& R, CHAINMODELTYP& M);
bool read_effect_def(DEFREADER& R, EFFECTMODELTYP& M);
bool read_particle_def(DEFREADER& R, PARTICLEMODELTYP& M);
bool read_passive_def(DEFREADER& R, PASSIVEMODELTYP& M);
bool read_spawn_def(DEFREADER& R, SPAWNMODELTYP& M);
bool read_emitter_def(DEFREADER& R, EMITTERMODELTYP& M);

// Rewrites objectdef/ship/<name>.txt from SHIPARRAY[NR] in the reader's line order: race-
// relative factors divided by the race profile, names of references, the file's explosion
// text.  The file is replaced in one step; on failure the old file stays and the error is
// fatal ("file <name>.txt <code>").
void WRITE_SHIP(int32_t NR);
// Rewrite objectdef/explosion/<name>.txt and objectdef/passive/<name>.txt from the record, in
// the reader's line order and the same safe way; reals keep three decimals.  An unused fragment
// slot of an explosion is written as bare labels (its sound line stands on its own); a passive's
// defaults (no level, endless life, no speed, ...) as bare labels too.
void WRITE_EXPLOSION(int32_t NR);
void WRITE_PASSIVE(int32_t NR);

// Every reference of model M lies inside its target list (-1 for none), as a pack must hold
// it; false with WHY naming the first field outside ("KLON 7 is outside -1 .. 1").
template <class REC>
bool pack_refs_inside(const REC& M, std::string& WHY);
