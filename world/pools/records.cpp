// The world's pools and shared state.  The routines live in the topic folders of world/.
#include "world/pools/records.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "framework/myrandom.h"
#include "framework/sound.h"
#include "world/world.h"

free_list_pool<IOBJTYP, MAXIOBJS, true> object_pool;

LEVELLISTSTYP LEVELLISTS;

free_list_pool<POBJTYP, MAXPOBJS, true> particle_pool;

// The passes walk the two large tables whole every frame, a record or more a 4 kB page, and
// each page's address translation missed.  On 2 MB pages a walk misses it once a page; the
// kernel takes the advice only where it offers such pages on request.  Given before any slot
// is touched, and slots are taken from the table's start, so at most one page past the slots
// in use becomes resident.
template <class POOL>
static bool advise_large_pages() {
    constexpr uintptr_t PAGE = uintptr_t{1} << 21;
    const auto first = reinterpret_cast<uintptr_t>(&POOL::RECS[0]);
    const auto end = first + sizeof(POOL::RECS);
    const uintptr_t from = (first + PAGE - 1) & ~(PAGE - 1), to = end & ~(PAGE - 1);
    return from < to && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}
[[maybe_unused]] static const bool large_object_pages = advise_large_pages<decltype(object_pool)>();
[[maybe_unused]] static const bool large_particle_pages = advise_large_pages<decltype(particle_pool)>();

free_list_pool<SPRINGTYP, MAXSPRINGS> spring_pool;

free_list_pool<QOBJTYP, MAXQOBJS> cell_pool;

free_list_pool<BGOBJTYP, MAXBGOBJS> decoration_pool;

free_list_pool<SOBJTYP, MAXSOBJS> spawner_pool;
int32_t I_CIRCLE = NONE;

bool TOOLACTIVE = false;
int32_t EXPLOSIONTOOLEXNR = NONE;
uint32_t EXPLOSIONTOOLFILTER = 0;

// The sound layer has no routine of its own for this: the voice's fade state is its record's.
static void drop_pending_sound(int32_t SOURCENR) {
    if (in_table(SOURCENR, SOURCEDESCMAXN)) SOURCEDESCS[SOURCENR].DROPFADING = 1;
}

static const WORLDSOUNDTYP framework_sound = {SOURCEFXGET,  SOURCE2DGET, SOURCEFXPLAY,      SOURCEFXMOVE,
                                              SOURCEFXSTOP, SOUNDPITCH,  drop_pending_sound};
WORLDSOUNDTYP world_sound = framework_sound;

void reset_world_sound() { world_sound = framework_sound; }

void play_sound_once(int32_t SAMPLE, double X, double Y, double VX, double VY, double ANGLE, double VOLEXTRA,
                     double PITCH) {
    if (SAMPLE < 0) return;
    const int32_t voice =
        world_sound.fx_get(static_cast<uint32_t>(SAMPLE), SOUNDNONE, 1, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(VX), static_cast<float>(VY), static_cast<float>(ANGLE),
                           static_cast<float>(PITCH), static_cast<float>(VOLEXTRA), false);
    if (voice != NONE) world_sound.fx_play(voice);
}

int32_t pick_sample(const EMITTERMODELTYP& M) {
    const int32_t n = std::min(M.SOUNDN, EMITTERSOUNDN);
    if (n <= 0) return NONE;
    return n > 1 ? M.SOUNDS[RANDOMX(n)] : M.SOUNDS[0];
}

int32_t SOLVE_SOUND(int32_t SOUND) {
    if (SOUND < EMITTERSOUNDBASE) return SOUND;
    const EMITTERMODELTYP* M = model_at(EMITTERARRAY, static_cast<int64_t>(SOUND) - EMITTERSOUNDBASE);
    return M != nullptr ? pick_sample(*M) : NONE;
}

void sound_or_emitter(int32_t OWNER, int32_t SOUND, int32_t AT, double PITCH) {
    if (SOUND >= EMITTERSOUNDBASE) {
        const int64_t e = static_cast<int64_t>(SOUND) - EMITTERSOUNDBASE;
        if (!in_table(e, static_cast<int64_t>(EMITTERARRAY.size()))) return;
        const EMITTERMODELTYP& M = EMITTERARRAY[static_cast<size_t>(e)];
        if (M.SOUNDN <= 0) return;
        if (M.PLAYTYPE > 0) {
            IOBJS[OWNER].EMITTER = static_cast<int32_t>(e);
            return;
        }
    }
    const IOBJTYP& O = IOBJS[AT];
    play_sound_once(SOLVE_SOUND(SOUND), O.X, O.Y, O.RX, O.RY, O.ANGLE, 1, PITCH);
}
