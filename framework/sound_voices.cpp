// Voices: the effect groups, requests ranked by priority, fade-outs, the global fade and the
// 10 ms ticks that drive them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/myerror.h"
#include "framework/sound.h"
#include "framework/timer.h"

// SOURCEFXRESET overwrites this wish with the number of voices it settles on, so after a reset it
// holds the real division and no longer the wish.
int32_t AUDIOCHANNELCLAIM = 256;
int32_t SOURCEMUSICFIRST = 0, SOURCEMUSICMAXN = 1, SOURCESPEECHFIRST = 1, SOURCESPEECHMAXN = 1;
int32_t SOURCEFX2DFIRST = 2, SOURCEFX2DMAXN = 9, SOURCEFX3DFIRST = 11, SOURCEFX3DMAXN = 0;
// While SOURCEMAXN is 0, is_voice rejects every number and SOURCEFXGET returns -1, so requests
// made before SOURCEFXRESET do nothing.
int32_t SOURCEFXMAXN = 0, SOURCEMAXN = 0, SOURCENONMUSICFIRST = 1, SOURCENONMUSICMAXN = 0;

TSOURCEDESC SOURCEDESCS[SOURCEDESCMAXN];
uint32_t SOURCEFX2DHEAD = SOUNDNONE, SOURCEFX3DHEAD = SOUNDNONE;

float GAINNONMUSIC = 1.0f;
double GAINFADEVAL = 1.0, GAINFADESET = 1.0, GAINFADESTEP = 0.0;
int32_t GAINFADEPOST = 0;
bool GAINFADING = false;
float LISTENERX = 0, LISTENERY = 0;
// The front vector is what the game loop sets for a view angle of 0.
float SOUNDPOS[3] = {0, 0, 0}, SOUNDVEL[3] = {0, 0, 0}, SOUNDORIENTATION[6] = {-1, 0, 0, 0, 0, 1};

namespace {

constexpr int32_t FX2DFIRST = 2, FX2DN = 9, FX3DFIRST = 11;
// Counting down from 1, five steps leave about 3e-8 instead of 0, and the sixth is clamped to 0.
// HANDLE_SOUND then stops the source on the seventh tick.
constexpr float DROPFADESTEP = 0.2f;  // single precision: the fade ends on the sixth tick
// Ten steps of 0.1 from 0 add up to slightly less than 1, so a full fade reaches its target on the
// eleventh tick.
constexpr double GAINFADESTEPSIZE = 0.1;
constexpr float ROLLOFF3D = 0.01f;

using LINK = uint32_t TSOURCEDESC::*;

// A negative number or "none" turns into a huge value as unsigned, so this one comparison rejects
// it together with voices beyond the claim.
bool is_voice(uint32_t V) { return V < static_cast<uint32_t>(std::min(SOURCEMAXN, SOURCEDESCMAXN)); }
bool is_sample(uint32_t S) { return S < static_cast<uint32_t>(std::min(SAMPLEFILES.N, SAMPLEMAXN)); }
bool valid_buffer(int32_t B) { return B >= 0 && B < AL_BUFFERMAXN; }
// A voice is occupied from the moment it is granted, even before its source has been started.
bool occupied(uint32_t V) { return SOURCEDESCS[V].SAMPLEREF != SOUNDNONE; }
bool in_3d_group(uint32_t V) { return static_cast<int32_t>(V) >= SOURCEFX3DFIRST; }
// The main buffer is required in every mode; an intro buffer alone does not make a sample
// playable.
bool playable(uint32_t S) { return is_sample(S) && valid_buffer(SAMPLEDESCS[S].BUFFERMAIN); }

// OpenAL never names a source 0, so 0 stands for a voice that has no source on the open device.
ALuint source_of(uint32_t V) { return V < static_cast<uint32_t>(sound_source_count()) ? AL_SOURCES[V] : 0; }

ALint state_of(uint32_t V) { return sound_source_state(static_cast<int32_t>(V)); }

float rank(uint32_t V) { return SOURCEDESCS[V].PRIOWORK; }

// Effective gain: the caller's factor, the sample's volume, the effect volume, the global
// fade and, while the voice fades out, its fade factor, so that moving a fading voice does
// not bring it back to full volume.
void apply_gain(uint32_t V) {
    const TSOURCEDESC& s = SOURCEDESCS[V];
    double sample = is_sample(s.SAMPLEREF) ? SAMPLEDESCS[s.SAMPLEREF].VOLUME : 1.0f;
    double gain = static_cast<double>(s.VOLUME) * sample * GAINNONMUSIC * GAINFADEVAL;
    // DROPFADEVAL counts only during a fade-out. SOURCEFXPREPARE leaves it at 0, so multiplying by
    // it unconditionally would silence every fresh voice. Example: caller 1, sample 0.5, effects
    // 0.8 and global fade 0.5 give 0.2; a fade factor of 0.6 lowers that to 0.12.
    if (s.DROPFADING > 0) gain *= s.DROPFADEVAL;
    sound_api.alSourcef(source_of(V), AL_GAIN, static_cast<float>(gain));
}

// The record keeps the caller's pitch without FTIME, so the product can be formed anew whenever
// FTIME changes and the factor never piles up.
void apply_pitch(uint32_t V) {
    sound_api.alSourcef(source_of(V), AL_PITCH, static_cast<float>(SOURCEDESCS[V].PITCH * FTIME));
}

void apply_direction(uint32_t V, float ANGLE) {
    // The angle is in degrees and y is negated: 0 points to (1, 0) and 90 to (0, -1).
    double rad = static_cast<double>(ANGLE) * std::numbers::pi / 180.0;
    sound_api.alSource3f(source_of(V), AL_DIRECTION, static_cast<float>(std::cos(rad)),
                         static_cast<float>(-std::sin(rad)), 0.0f);
}

// ---- doubly linked lists through the voice records ----

void list_unlink(uint32_t V, uint32_t& HEAD, LINK PRED, LINK NEXT) {
    TSOURCEDESC& s = SOURCEDESCS[V];
    // A voice without a predecessor is either the head or not linked at all. HEAD is therefore
    // moved only when it really names V, and unlinking an unlinked voice changes nothing.
    if (s.*PRED != SOUNDNONE)
        SOURCEDESCS[s.*PRED].*NEXT = s.*NEXT;
    else if (HEAD == V)
        HEAD = s.*NEXT;
    if (s.*NEXT != SOUNDNONE) SOURCEDESCS[s.*NEXT].*PRED = s.*PRED;
    // The links must be cleared, because list_holds takes a remaining predecessor as proof that
    // the voice is still in the list.
    s.*PRED = s.*NEXT = SOUNDNONE;
}

// Links V behind AFTER, or at the head when AFTER is none.
void list_insert_after(uint32_t V, uint32_t AFTER, uint32_t& HEAD, LINK PRED, LINK NEXT) {
    // V must not be in this list any more: its old links are overwritten without mending its
    // former neighbours.
    TSOURCEDESC& s = SOURCEDESCS[V];
    uint32_t next = AFTER == SOUNDNONE ? HEAD : SOURCEDESCS[AFTER].*NEXT;
    s.*PRED = AFTER;
    s.*NEXT = next;
    if (AFTER == SOUNDNONE)
        HEAD = V;
    else
        SOURCEDESCS[AFTER].*NEXT = V;
    if (next != SOUNDNONE) SOURCEDESCS[next].*PRED = V;
}

// Having no predecessor is not enough to tell, since that is true of the head as well as of an
// unlinked voice; the comparison with HEAD decides.
bool list_holds(uint32_t V, uint32_t HEAD, LINK PRED) { return SOURCEDESCS[V].*PRED != SOUNDNONE || HEAD == V; }

// The last of the voices from T on toward the tail that are ranked at most as high as V; none
// when T is not.
uint32_t last_not_above(uint32_t T, uint32_t V, LINK NEXT) {
    uint32_t last = SOUNDNONE;
    // Equal ranks are passed too, so a newcomer goes behind its equals and the older ones, nearer
    // the head, are taken over first. For V at 0.5 in the list 0.2, 0.5, 0.5, 0.9 the result is
    // the second 0.5. The guard ends the walk even if the links formed a ring.
    for (int32_t guard = 0; T != SOUNDNONE && rank(T) <= rank(V) && guard < SOURCEDESCMAXN; guard++) {
        last = T;
        T = SOURCEDESCS[T].*NEXT;
    }
    return last;
}

// Toward the tail past every following voice ranked at most as high.
void list_range_up(uint32_t V, uint32_t& HEAD, LINK PRED, LINK NEXT) {
    const uint32_t last = last_not_above(SOURCEDESCS[V].*NEXT, V, NEXT);
    // The next voice is already ranked higher, or V is the tail, so V stays where it is.
    if (last == SOUNDNONE) return;
    list_unlink(V, HEAD, PRED, NEXT);
    list_insert_after(V, last, HEAD, PRED, NEXT);
}

// Toward the head past every preceding voice ranked higher.
void list_range_down(uint32_t V, uint32_t& HEAD, LINK PRED, LINK NEXT) {
    uint32_t first = SOUNDNONE;
    uint32_t t = SOURCEDESCS[V].*PRED;
    // The comparison is strict, so equals keep their order. With 0.3, 0.6, 0.8 ahead of a V that
    // fell to 0.5, the walk ends with first at 0.6, and V is linked in behind 0.3.
    for (int32_t guard = 0; t != SOUNDNONE && rank(t) > rank(V) && guard < SOURCEDESCMAXN; guard++) {
        first = t;
        t = SOURCEDESCS[t].*PRED;
    }
    if (first == SOUNDNONE) return;
    list_unlink(V, HEAD, PRED, NEXT);
    // The predecessor of first lies ahead of V's old place, so unlinking V has not changed it.
    // When it is none, V becomes the head.
    list_insert_after(V, SOURCEDESCS[first].*PRED, HEAD, PRED, NEXT);
}

// SAMPLEREF is used as an index unchecked, so callers must test it with is_sample first.
uint32_t& sample_head(uint32_t V) { return SAMPLEDESCS[SOURCEDESCS[V].SAMPLEREF].SOURCEHEAD; }

// Back to the free state at the head of its group, out of its sample's list.
void free_voice(uint32_t V) {
    TSOURCEDESC& s = SOURCEDESCS[V];
    // Setting buffer 0 also empties the queue of a sample that was played in intro and loop parts.
    sound_api.alSourcei(source_of(V), AL_BUFFER, 0);
    // The voice goes to the head without comparing ranks, which fits the rank of 0 it gets below.
    // The next request for this group then finds it first.
    SOURCEGROUPHEAD(V, sound_group_head(V));
    // This has to happen while SAMPLEREF is still set, because the sample's list is found through
    // it.
    SOURCESAMPLEDELETE(V);
    s.NORMDIST = 1.0f;
    s.PRIOINIT = s.PRIOWORK = 0;
    s.DROPFADING = 0;
    s.EXTROSTATE = 0;
    s.SAMPLEREF = SOUNDNONE;
    s.OBJECTREF = SOUNDNONE;
}

// The fade-out of a voice being replaced has ended: it takes up the pending request.
void complete_replacement(uint32_t V) {
    TSOURCEDESC& s = SOURCEDESCS[V];
    s.OBJECTREF = SOUNDNONE;
    uint32_t sample = s.PEND_SAMPLETOPLAY;
    // Several ticks lie between the request and this point, so the sample is checked again; if it
    // can no longer be played, the voice is simply freed.
    if (!playable(sample)) {
        free_voice(V);
        return;
    }
    // PEND_SAMESAMPLE means the sample was at its limit and took over its own voice. That voice
    // keeps its place in the list and the count stays as it is.
    bool same = s.PEND_SAMESAMPLE && sample == s.SAMPLEREF;
    // The voice must leave the old sample's list before SOURCEFXPREPARE replaces SAMPLEREF, and it
    // can enter the new one only afterwards, when the new rank is known.
    if (!same) SOURCESAMPLEDELETE(V);
    SOURCEFXPREPARE(V, sample, s.PEND_OBJECTNR, s.PEND_NORMDISTNEW, s.PEND_PRIOEXTRA, s.PEND_PX, s.PEND_PY, s.PEND_VX,
                    s.PEND_VY, s.PEND_ANGLE, s.PEND_PITCH, s.PEND_VOLUME, s.PEND_RELATIVE);
    if (same) {
        // The new rank may lie on either side of the old one. Both directions are tried, and at
        // most one of them moves the voice; the same goes for the group list below.
        SOURCESAMPLERANGEUP(V);
        SOURCESAMPLERANGEDOWN(V);
    } else {
        SOURCESAMPLEINSERT(V);
    }
    SOURCEGROUPRANGEUP(V, sound_group_head(V));
    SOURCEGROUPRANGEDOWN(V, sound_group_head(V));
    // The flag is set only if SOURCEFXPLAY was called during the fade-out; otherwise the new sound
    // stays prepared and silent until that call.
    if (s.PEND_PLAY) sound_api.alSourcePlay(source_of(V));
    s.PEND_PLAY = false;
}

template <typename F>
void each_occupied_nonmusic(F DO) {
    // The walk goes by voice number and not by links, so DO may free voices or reorder the lists
    // without any being skipped.
    for (int32_t v = SOURCENONMUSICFIRST; v < std::min(SOURCEMAXN, SOURCEDESCMAXN); v++)
        if (occupied(static_cast<uint32_t>(v))) DO(static_cast<uint32_t>(v));
}

}  // namespace

// It returns a reference because the list routines must be able to change the head itself.
uint32_t& sound_group_head(uint32_t SOURCENR) { return in_3d_group(SOURCENR) ? SOURCEFX3DHEAD : SOURCEFX2DHEAD; }

// ---- list routines ----

void SOURCESAMPLEINSERT(uint32_t SOURCENR) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || !is_sample(SOURCEDESCS[SOURCENR].SAMPLEREF)) return;
    TSAMPLEDESC& d = SAMPLEDESCS[SOURCEDESCS[SOURCENR].SAMPLEREF];
    // The search compares PRIOWORK, so SAMPLEREF and the rank must both be set before this call,
    // and the voice must not be in the list already.
    const uint32_t last = last_not_above(d.SOURCEHEAD, SOURCENR, &TSOURCEDESC::SAMENEXT);
    list_insert_after(SOURCENR, last, d.SOURCEHEAD, &TSOURCEDESC::SAMEPRED, &TSOURCEDESC::SAMENEXT);
    d.PLAYBACKN++;
}

void SOURCESAMPLEDELETE(uint32_t SOURCENR) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || !is_sample(SOURCEDESCS[SOURCENR].SAMPLEREF)) return;
    TSAMPLEDESC& d = SAMPLEDESCS[SOURCEDESCS[SOURCENR].SAMPLEREF];
    // A voice that is not in the list is left alone, so a repeated call cannot lower the count
    // twice.
    if (!list_holds(SOURCENR, d.SOURCEHEAD, &TSOURCEDESC::SAMEPRED)) return;
    list_unlink(SOURCENR, d.SOURCEHEAD, &TSOURCEDESC::SAMEPRED, &TSOURCEDESC::SAMENEXT);
    if (d.PLAYBACKN > 0) d.PLAYBACKN--;
}

void SOURCESAMPLERANGEUP(uint32_t SOURCENR) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || !is_sample(SOURCEDESCS[SOURCENR].SAMPLEREF)) return;
    list_range_up(SOURCENR, sample_head(SOURCENR), &TSOURCEDESC::SAMEPRED, &TSOURCEDESC::SAMENEXT);
}

void SOURCESAMPLERANGEDOWN(uint32_t SOURCENR) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || !is_sample(SOURCEDESCS[SOURCENR].SAMPLEREF)) return;
    list_range_down(SOURCENR, sample_head(SOURCENR), &TSOURCEDESC::SAMEPRED, &TSOURCEDESC::SAMENEXT);
}

void SOURCEGROUPRANGEUP(uint32_t SOURCENR, uint32_t& HEAD) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN)) return;
    list_range_up(SOURCENR, HEAD, &TSOURCEDESC::GROUPPRED, &TSOURCEDESC::GROUPNEXT);
}

void SOURCEGROUPRANGEDOWN(uint32_t SOURCENR, uint32_t& HEAD) {
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN)) return;
    list_range_down(SOURCENR, HEAD, &TSOURCEDESC::GROUPPRED, &TSOURCEDESC::GROUPNEXT);
}

void SOURCEGROUPHEAD(uint32_t SOURCENR, uint32_t& HEAD) {
    // This does not look at ranks: the caller must give the voice the lowest rank of the group, or
    // the list is no longer sorted.
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || HEAD == SOURCENR) return;
    list_unlink(SOURCENR, HEAD, &TSOURCEDESC::GROUPPRED, &TSOURCEDESC::GROUPNEXT);
    list_insert_after(SOURCENR, SOUNDNONE, HEAD, &TSOURCEDESC::GROUPPRED, &TSOURCEDESC::GROUPNEXT);
}

// ---- groups ----

void sound_reset_voices() {
    // Only the tables are reset here. No library call is made, and the lists kept in SAMPLEDESCS
    // are cleared by SOURCEFXRESET.
    for (TSOURCEDESC& s : SOURCEDESCS) s = TSOURCEDESC();
    AUDIOCHANNELCLAIM = 256;
    SOURCEFX3DMAXN = SOURCEFXMAXN = SOURCEMAXN = SOURCENONMUSICMAXN = 0;
    SOURCEFX2DHEAD = SOURCEFX3DHEAD = SOUNDNONE;
    GAINNONMUSIC = 1.0f;
    GAINFADEVAL = GAINFADESET = 1.0;
    GAINFADESTEP = 0.0;
    GAINFADEPOST = 0;
    GAINFADING = false;
    LISTENERX = LISTENERY = 0;
    std::fill(std::begin(SOUNDPOS), std::end(SOUNDPOS), 0.0f);
    std::fill(std::begin(SOUNDVEL), std::end(SOUNDVEL), 0.0f);
    const float orientation[6] = {-1, 0, 0, 0, 0, 1};
    std::copy(std::begin(orientation), std::end(orientation), SOUNDORIENTATION);
}

void SOURCEFXRESET() {
    // A claim of 256 on a device with 64 voices becomes 64.
    AUDIOCHANNELCLAIM = std::min({AUDIOCHANNELCLAIM, AUDIOCHANNELN, SOURCEDESCMAXN});
    // The group chains need two positional voices at least.
    if (AUDIOCHANNELCLAIM < SOURCECLAIMMIN) {
        if (AUDIOCHANNELN < SOURCECLAIMMIN) {
            DOERROR("not enough audio voices");
            return;
        }
        // A smaller claim is raised if the device allows it: 5 on a device with 32 voices becomes
        // 13, which leaves voices 11 and 12 for positional effects.
        AUDIOCHANNELCLAIM = SOURCECLAIMMIN;
    }
    // With c = 32 the positional group is 11 to 31, 21 voices; both effect groups together have
    // 30, and everything except music has 31.
    const int32_t c = AUDIOCHANNELCLAIM;
    SOURCEMUSICFIRST = 0;
    SOURCEMUSICMAXN = 1;
    SOURCESPEECHFIRST = 1;
    SOURCESPEECHMAXN = 1;
    SOURCEFX2DFIRST = FX2DFIRST;
    SOURCEFX2DMAXN = FX2DN;
    SOURCEFX3DFIRST = FX3DFIRST;
    SOURCEFX3DMAXN = c - FX3DFIRST;
    SOURCEFXMAXN = SOURCEFX2DMAXN + SOURCEFX3DMAXN;
    SOURCEMAXN = c;
    SOURCENONMUSICFIRST = 1;
    SOURCENONMUSICMAXN = c - 1;

    // A voice forgotten while it plays would go on sounding with no one to stop it.
    for (int32_t v = 1; v < sound_source_count(); v++) {
        sound_api.alSourceStop(AL_SOURCES[v]);
        sound_api.alSourcei(AL_SOURCES[v], AL_BUFFER, 0);
    }

    GAINFADING = false;
    GAINFADEVAL = GAINFADESET = 1.0;
    GAINFADEPOST = 0;

    // The sample lists run through the voice records cleared below, so both must be emptied
    // together or a SOURCEHEAD would point at a voice that is no longer linked.
    for (TSAMPLEDESC& d : SAMPLEDESCS) {
        d.PLAYBACKN = 0;
        d.SOURCEHEAD = SOUNDNONE;
    }
    // Counting from 1 keeps the record of the music voice. The range goes past the claim, so
    // nothing is left over from an earlier, larger division.
    for (int32_t v = 1; v < SOURCEDESCMAXN; v++) {
        TSOURCEDESC& s = SOURCEDESCS[v];
        s.NORMDIST = 1.0f;
        s.PRIOINIT = s.PRIOWORK = 0;
        s.DROPFADING = 0;
        s.EXTROSTATE = 0;
        s.SAMPLEREF = s.OBJECTREF = SOUNDNONE;
        s.SAMEPRED = s.SAMENEXT = s.GROUPPRED = s.GROUPNEXT = SOUNDNONE;
        s.PEND_PLAY = false;
    }
    // All voices are free and have rank 0, so a chain in number order is already sorted. For 2 to
    // 10, voice 2 has no predecessor and voice 10 no successor.
    auto chain = [](int32_t FIRST, int32_t N) {
        for (int32_t v = FIRST; v < FIRST + N; v++) {
            SOURCEDESCS[v].GROUPPRED = v > FIRST ? static_cast<uint32_t>(v - 1) : SOUNDNONE;
            SOURCEDESCS[v].GROUPNEXT = v < FIRST + N - 1 ? static_cast<uint32_t>(v + 1) : SOUNDNONE;
        }
    };
    chain(SOURCEFX2DFIRST, SOURCEFX2DMAXN);
    chain(SOURCEFX3DFIRST, SOURCEFX3DMAXN);
    SOURCEFX2DHEAD = static_cast<uint32_t>(SOURCEFX2DFIRST);
    SOURCEFX3DHEAD = static_cast<uint32_t>(SOURCEFX3DFIRST);
}

// ---- requests ----

float CALCNORMDIST(float X, float Y, bool RELATIVE) {
    // A relative position is already the offset from the listener. Working in double keeps the
    // squares of large coordinates from overflowing.
    double dx = RELATIVE ? X : static_cast<double>(LISTENERX) - X;
    double dy = RELATIVE ? Y : static_cast<double>(LISTENERY) - Y;
    double d = dx * dx + dy * dy;
    if (!(d <= DISTANCEMAX)) d = DISTANCEMAX;  // NaN counts as out of hearing
    // The factor falls with the squared distance: 10000 units away gives 1 - 0.1 = 0.9, and from
    // about 31623 units on it is 0.
    return static_cast<float>(1.0 - d / DISTANCEMAX);
}

void SOURCEFXPREPARE(uint32_t SOURCENR, uint32_t SAMPLETOPLAY, uint32_t OBJECTNR, float NORMDISTNEW, float PRIOEXTRA,
                     float PX, float PY, float VX, float VY, float ANGLE, float PITCH, float VOLEXTRA, bool RELATIVE) {
    // This sets up the source and the record but neither starts the sound nor touches any list;
    // the callers do both, and their list calls rely on the PRIOWORK set here.
    if (SOURCENR >= static_cast<uint32_t>(SOURCEDESCMAXN) || !is_sample(SAMPLETOPLAY)) return;
    const TSAMPLEDESC& d = SAMPLEDESCS[SAMPLETOPLAY];
    const ALuint src = source_of(SOURCENR);
    TSOURCEDESC& s = SOURCEDESCS[SOURCENR];

    // Buffers: a sample with intro and loop part plays the intro once and then keeps the loop
    // part queued (twice without an intro, so one is always waiting).
    const int32_t mode = sound_loop_mode(d, SOUNDBUFFERS[SAMPLETOPLAY]);
    if (mode == 2) {
        // A source that holds a single buffer cannot take a queue, so it is detached first.
        sound_api.alSourcei(src, AL_BUFFER, 0);
        ALuint queue[2];
        ALsizei n = 0;
        if (valid_buffer(d.BUFFERINTRO)) queue[n++] = AL_BUFFERS[d.BUFFERINTRO];
        if (valid_buffer(d.BUFFERMAIN)) {
            queue[n++] = AL_BUFFERS[d.BUFFERMAIN];
            if (n == 1) queue[n++] = AL_BUFFERS[d.BUFFERMAIN];
        }
        if (n > 0) sound_api.alSourceQueueBuffers(src, n, queue);
        // Looping would repeat the whole queue, intro included, and no buffer would ever be
        // reported as processed for SOURCEFXUPDATE to replace.
        sound_api.alSourcei(src, AL_LOOPING, AL_FALSE);
        // Rewinding puts a stopped source back to AL_INITIAL. Without it, SOURCEFXUPDATE would see
        // AL_STOPPED and free the voice before SOURCEFXPLAY starts it.
        sound_api.alSourceRewind(src);
    } else {
        sound_api.alSourcei(src, AL_BUFFER,
                            valid_buffer(d.BUFFERMAIN) ? static_cast<ALint>(AL_BUFFERS[d.BUFFERMAIN]) : 0);
        sound_api.alSourceRewind(src);
        sound_api.alSourcei(src, AL_LOOPING, mode == 1 ? AL_TRUE : AL_FALSE);
    }

    s.NORMDIST = NORMDISTNEW;
    s.RELATIVE = RELATIVE;
    s.X = PX;
    s.Y = PY;
    s.PITCH = PITCH;
    s.VOLUME = VOLEXTRA;
    s.EXTROSTATE = 0;
    s.PRIOINIT = PRIOEXTRA * d.PRIORITY;
    // A caller factor of 2 and a sample priority of 0.5 give PRIOINIT 1; at a distance factor of
    // 0.9 the voice is ranked 0.9.
    s.PRIOWORK = s.NORMDIST * s.PRIOINIT;
    // This must be cleared before apply_gain, or the new sound would be multiplied by the finished
    // fade factor of 0.
    s.DROPFADING = 0;
    s.DROPFADEVAL = 0;
    s.SAMPLEREF = SAMPLETOPLAY;
    s.OBJECTREF = OBJECTNR;

    apply_pitch(SOURCENR);
    apply_gain(SOURCENR);
    if (d._3D) {
        sound_api.alSourcef(src, AL_ROLLOFF_FACTOR, ROLLOFF3D);
        sound_api.alSource3f(src, AL_POSITION, PX, PY, 0.0f);
        sound_api.alSource3f(src, AL_VELOCITY, VX, VY, 0.0f);
        apply_direction(SOURCENR, ANGLE);
        sound_api.alSourcei(src, AL_SOURCE_RELATIVE, RELATIVE ? AL_TRUE : AL_FALSE);
        sound_api.alSourcef(src, AL_MAX_DISTANCE, d.MAXDIST);
        sound_api.alSourcef(src, AL_REFERENCE_DISTANCE, d.MINDIST);
        sound_api.alSourcef(src, AL_CONE_OUTER_GAIN, d.OUTVOL);
        sound_api.alSourcef(src, AL_CONE_INNER_ANGLE, static_cast<float>(d.IANGLE));
        sound_api.alSourcef(src, AL_CONE_OUTER_ANGLE, static_cast<float>(d.OANGLE));
    } else {
        // At the listener, and without what a positional sound may have left on the voice.
        sound_api.alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        sound_api.alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        sound_api.alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        sound_api.alSource3f(src, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        // With a full circle for both cones no direction lies outside them, so a direction or
        // outer gain left by an earlier sound has no effect.
        sound_api.alSourcef(src, AL_CONE_INNER_ANGLE, 360.0f);
        sound_api.alSourcef(src, AL_CONE_OUTER_ANGLE, 360.0f);
    }
}

int32_t SOURCEFXGET(uint32_t SAMPLETOPLAY, uint32_t OBJECTNR, float PRIOEXTRA, float PX, float PY, float VX, float VY,
                    float ANGLE, float PITCH, float VOLEXTRA, bool RELATIVE) {
    // "No sound", a sample that is not loaded or not uploaded, or voices not yet divided:
    // nothing plays.
    if (!playable(SAMPLETOPLAY) || SOURCEMAXN <= 0) return -1;
    TSAMPLEDESC& d = SAMPLEDESCS[SAMPLETOPLAY];
    float newdist = d._3D ? CALCNORMDIST(PX, PY, RELATIVE) : 1.0f;
    // This is the same product that SOURCEFXPREPARE stores as PRIOWORK, so the rank that wins here
    // is the rank the voice will get.
    float newprio = PRIOEXTRA * d.PRIORITY * newdist;
    // A NaN would pass the "less than" test below, win the voice and then upset the sorted lists.
    if (std::isnan(newprio)) return -1;

    // At its voice limit a sample can only take over its own weakest voice (none when the
    // limit is 0); otherwise the weakest voice of its group.
    bool limit = d.PLAYBACKN >= d.MAXN;
    uint32_t cand = limit ? d.SOURCEHEAD : (d._3D ? SOURCEFX3DHEAD : SOURCEFX2DHEAD);
    if (!is_voice(cand)) return -1;
    TSOURCEDESC& s = SOURCEDESCS[cand];
    // A voice being replaced is defended by the request waiting for it. If it plays at 0.2 with
    // 0.8 pending, a new 0.5 is refused, while 0.9 overwrites the pending request.
    float candrank = s.DROPFADING == 2 ? s.PEND_PRIOWORK : s.PRIOWORK;
    // A tie goes to the newcomer, so a sound with rank 0 can still take a free voice.
    if (newprio < candrank) return -1;

    if (!occupied(cand)) {
        SOURCEFXPREPARE(cand, SAMPLETOPLAY, OBJECTNR, newdist, PRIOEXTRA, PX, PY, VX, VY, ANGLE, PITCH, VOLEXTRA,
                        RELATIVE);
        SOURCESAMPLEINSERT(cand);
        // A free voice comes from the head of its group, so it can only move toward the tail.
        SOURCEGROUPRANGEUP(cand, sound_group_head(cand));
        // The voice is ready but silent; the caller starts it with SOURCEFXPLAY.
        return static_cast<int32_t>(cand);
    }

    s.PEND_PRIOWORK = newprio;
    s.PEND_SAMPLETOPLAY = SAMPLETOPLAY;
    s.PEND_OBJECTNR = OBJECTNR;
    s.PEND_NORMDISTNEW = newdist;
    s.PEND_PRIOEXTRA = PRIOEXTRA;
    s.PEND_PX = PX;
    s.PEND_PY = PY;
    s.PEND_VX = VX;
    s.PEND_VY = VY;
    s.PEND_ANGLE = ANGLE;
    s.PEND_PITCH = PITCH;
    s.PEND_VOLUME = VOLEXTRA;
    s.PEND_RELATIVE = RELATIVE;
    s.PEND_PLAY = false;
    s.PEND_SAMESAMPLE = limit;
    // A fade already under way goes on from its present level. Restarting at 1 would make a voice
    // that is down to 0.4 jump back to full volume.
    if (s.DROPFADING == 0) s.DROPFADEVAL = 1.0f;
    s.DROPFADING = 2;
    return static_cast<int32_t>(cand);
}

int32_t SOURCE2DGET(uint32_t SAMPLENR, float PRIOEXTRA) {
    return SOURCEFXGET(SAMPLENR, SOUNDNONE, PRIOEXTRA, 0, 0, 0, 0, 0, 1.0f, 1.0f, false);
}

void SOURCEFXPLAY(int32_t SOURCENR) {
    if (SOURCENR < 0 || !is_voice(static_cast<uint32_t>(SOURCENR))) return;
    uint32_t v = static_cast<uint32_t>(SOURCENR);
    if (!occupied(v)) return;
    // The source still plays the outgoing sound, so the start is noted and carried out by
    // complete_replacement.
    if (SOURCEDESCS[v].DROPFADING > 0)
        SOURCEDESCS[v].PEND_PLAY = true;
    else
        sound_api.alSourcePlay(source_of(v));
}

void SOURCEFXMOVE(int32_t SOURCENR, float PX, float PY, float VX, float VY, float ANGLE, float PITCH, float VOLEXTRA) {
    if (SOURCENR < 0 || !is_voice(static_cast<uint32_t>(SOURCENR))) return;
    uint32_t v = static_cast<uint32_t>(SOURCENR);
    if (!occupied(v)) return;
    TSOURCEDESC& s = SOURCEDESCS[v];
    ALuint src = source_of(v);
    sound_api.alSource3f(src, AL_POSITION, PX, PY, 0.0f);
    sound_api.alSource3f(src, AL_VELOCITY, VX, VY, 0.0f);
    apply_direction(v, ANGLE);
    // The position is stored but the rank is not recalculated here; SOURCEFXUPDATE does that for
    // looping positional sounds.
    s.X = PX;
    s.Y = PY;
    s.PITCH = PITCH;
    s.VOLUME = VOLEXTRA;
    apply_pitch(v);
    apply_gain(v);
}

void SOURCEFXSTOP(int32_t SOURCENR) {
    if (SOURCENR < 0 || !is_voice(static_cast<uint32_t>(SOURCENR))) return;
    TSOURCEDESC& s = SOURCEDESCS[SOURCENR];
    // A voice that is already fading keeps its mode and level.
    if (s.SAMPLEREF == SOUNDNONE || s.DROPFADING != 0) return;
    s.DROPFADEVAL = 1.0f;
    // HANDLE_SOUND lowers the gain and stops the source; the voice becomes free when
    // SOURCEFXUPDATE finds it stopped.
    s.DROPFADING = 1;
}

// ---- ticks ----

void HANDLE_SOUND() {
    if (GAINFADING) {
        if (GAINFADEVAL != GAINFADESET) {
            double next = GAINFADEVAL + GAINFADESTEP;
            // A step that would pass the target, or one that does not lead there, ends on it,
            // so the fade always ends.
            bool toward =
                (GAINFADESTEP > 0 && GAINFADESET > GAINFADEVAL) || (GAINFADESTEP < 0 && GAINFADESET < GAINFADEVAL);
            if (!toward || (GAINFADESTEP > 0 && next >= GAINFADESET) || (GAINFADESTEP < 0 && next <= GAINFADESET))
                next = GAINFADESET;
            GAINFADEVAL = std::clamp(next, 0.0, 1.0);
            each_occupied_nonmusic(apply_gain);
        }
        // The clamped target is compared as well, so a target outside 0 to 1 still lets the fade
        // end.
        if (GAINFADEVAL == GAINFADESET || GAINFADEVAL == std::clamp(GAINFADESET, 0.0, 1.0)) {
            // The follow-up waits until the target gain has been applied, so the pause or stop
            // after a fade to 0 is not heard as a cut.
            if (GAINFADEPOST == 1) SOUNDPAUSE(false, true, true);
            if (GAINFADEPOST == 2) SOUNDSTOP(false, true);
            GAINFADEPOST = 0;
            GAINFADING = false;
        }
    }

    each_occupied_nonmusic([](uint32_t V) {
        TSOURCEDESC& s = SOURCEDESCS[V];
        if (s.DROPFADING <= 0) return;
        if (s.DROPFADEVAL > 0) {
            s.DROPFADEVAL = std::max(s.DROPFADEVAL - DROPFADESTEP, 0.0f);
            apply_gain(V);
            return;
        }
        // This is reached on the tick after the factor became 0, so the source is already silent
        // when it stops.
        sound_api.alSourceStop(source_of(V));
        if (s.DROPFADING == 2) complete_replacement(V);
        // A voice that faded out to stop remains occupied here, and clearing the mode lets
        // SOURCEFXUPDATE release it.
        s.DROPFADING = 0;
    });
}

void SOURCEFXUPDATE() {
    // Stopped voices become free, except one whose fade-out hands it to a pending request:
    // the fade tick completes that hand-over, for interface and positional voices alike.
    auto release_stopped = [](int32_t FIRST, int32_t N) {
        for (int32_t v = FIRST; v < std::min(FIRST + N, SOURCEDESCMAXN); v++) {
            uint32_t u = static_cast<uint32_t>(v);
            if (!occupied(u) || SOURCEDESCS[u].DROPFADING == 2) continue;
            // Only AL_STOPPED counts. A voice granted but not yet started is in AL_INITIAL and a
            // paused one in AL_PAUSED, and both must keep their sound.
            if (state_of(u) == AL_STOPPED) free_voice(u);
        }
    };
    release_stopped(SOURCEFX2DFIRST, SOURCEFX2DMAXN);
    release_stopped(SOURCEFX3DFIRST, SOURCEFX3DMAXN);

    each_occupied_nonmusic([](uint32_t V) {
        TSOURCEDESC& s = SOURCEDESCS[V];
        if (!is_sample(s.SAMPLEREF) || state_of(V) == AL_STOPPED) return;
        const TSAMPLEDESC& d = SAMPLEDESCS[s.SAMPLEREF];
        ALuint src = source_of(V);
        if (sound_loop_mode(d, SOUNDBUFFERS[s.SAMPLEREF]) == 2) {
            ALint processed = 0;
            sound_api.alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
            // One played part is taken off and the loop part is added behind the one now playing.
            // The next update must come before that one ends, or the queue runs dry and the source
            // stops.
            if (processed > 0) {
                ALuint done = 0;
                sound_api.alSourceUnqueueBuffers(src, 1, &done);
                if (valid_buffer(d.BUFFERMAIN)) sound_api.alSourceQueueBuffers(src, 1, &AL_BUFFERS[d.BUFFERMAIN]);
            }
        }
        // A looping positional sound is ranked anew as the listener moves.
        if (in_3d_group(V) && d.LOOP != 0 && s.DROPFADING != 2) {
            float old = s.PRIOWORK;
            s.NORMDIST = CALCNORMDIST(s.X, s.Y, s.RELATIVE);
            s.PRIOWORK = s.NORMDIST * s.PRIOINIT;
            // The lists were sorted by the old rank, so the voice can only have to move in the
            // direction of the change.
            if (s.PRIOWORK > old) {
                SOURCESAMPLERANGEUP(V);
                SOURCEGROUPRANGEUP(V, sound_group_head(V));
            } else if (s.PRIOWORK < old) {
                SOURCESAMPLERANGEDOWN(V);
                SOURCEGROUPRANGEDOWN(V, sound_group_head(V));
            }
        }
    });
}

void SOUNDFADE(int32_t SELECT) {
    switch (SELECT) {
        case 0:
            // Paused effects are resumed first, so that there is something to hear while the gain
            // rises.
            SOUNDPAUSE(false, true, false);
            GAINFADESET = 1.0;
            GAINFADESTEP = GAINFADESTEPSIZE;
            GAINFADEPOST = 0;
            break;
        case 1:
        case 2:
            GAINFADESET = 0.0;
            GAINFADESTEP = -GAINFADESTEPSIZE;
            // GAINFADEVAL is not touched, so a fade that reverses another goes on from the level
            // reached. SELECT and GAINFADEPOST use the same numbers: 1 pauses, 2 stops.
            GAINFADEPOST = SELECT;
            break;
        default: break;
    }
    GAINFADING = true;
}

void SOUNDPAUSE(bool MUSIC, bool FX, bool SWITCH) {
    for (int32_t v = 0; v < std::min(SOURCEMAXN, sound_source_count()); v++) {
        // MUSIC governs the music voice alone; speech follows FX together with the effects.
        if (v == SOURCEMUSICFIRST ? !MUSIC : !FX) continue;
        ALint state = state_of(static_cast<uint32_t>(v));
        if (SWITCH && state == AL_PLAYING) sound_api.alSourcePause(AL_SOURCES[v]);
        // Only paused sources are resumed, so a voice that was prepared but never started stays
        // silent.
        if (!SWITCH && state == AL_PAUSED) sound_api.alSourcePlay(AL_SOURCES[v]);
    }
}

void SOUNDSTOP(bool MUSIC, bool FX) {
    (void)MUSIC;  // the music voice is never stopped here
    if (!FX) return;
    // The voice records are left as they are; SOURCEFXUPDATE frees the voices when it finds their
    // sources stopped.
    for (int32_t v = SOURCENONMUSICFIRST; v < std::min(SOURCEMAXN, sound_source_count()); v++)
        sound_api.alSourceStop(AL_SOURCES[v]);
}

// Sources keep the pitch they were last given, so this must be called after FTIME changes for
// running sounds to follow.
void SOUNDPITCH() { each_occupied_nonmusic(apply_pitch); }

void VOLUMENONMUSIC(float VOL) {
    // The value is stored as well as applied, so voices set up later use it too.
    GAINNONMUSIC = VOL;
    each_occupied_nonmusic(apply_gain);
}
