// Readers of the kinds whose file formats are not read yet: each takes its model's file as it
// is and leaves the record as the loader made it.  Each goes when its kind's reader arrives.
#include "model/korcommon.h"

bool read_rocket_def(DEFREADER&, MISSLEMODELTYP&) { return true; }
bool read_missile_def(DEFREADER&, MISSLEMODELTYP&) { return true; }
bool read_explosion_def(DEFREADER&, EXPLOSIONMODELTYP&) { return true; }
bool read_beam_def(DEFREADER&, BEAMMODELTYP&) { return true; }
bool read_chain_def(DEFREADER&, CHAINMODELTYP&) { return true; }
bool read_effect_def(DEFREADER&, EFFECTMODELTYP&) { return true; }
bool read_particle_def(DEFREADER&, PARTICLEMODELTYP&) { return true; }
bool read_passive_def(DEFREADER&, PASSIVEMODELTYP&) { return true; }
bool read_spawn_def(DEFREADER&, SPAWNMODELTYP&) { return true; }
bool read_emitter_def(DEFREADER&, EMITTERMODELTYP&) { return true; }
