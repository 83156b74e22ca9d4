// The sound unit without a sound card: WAV files read or refused, the sample folder, the
// device list and the voice management, all on a fake OpenAL whose sources the tests stop,
// pause and drain themselves.
#include "framework/sound.h"

#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/timer.h"
#include "support/krtest.h"

namespace {

// ---- a fake OpenAL ----

struct FakeDevice {
    std::string name;
    // When false, fake_open returns a null pointer for this device and counts no opening.
    bool opens = true;
    bool context = true;  // a context can be created
    bool current = true;  // and made current
    // Reported through the attribute list. The unit adds both numbers to get its voices, so the
    // defaults give 256.
    ALCint mono = 255;
    ALCint stereo = 1;
};

// What the fake knows of one source. Nothing advances with time: a sound ends or a buffer counts
// as processed only when a test writes these fields, which makes each tick predictable.
struct FakeSource {
    ALint state = AL_INITIAL;
    ALuint buffer = 0;
    std::vector<ALuint> queue;
    ALint processed = 0;
    // The setters keep the last value given for each parameter here, so tests can read back
    // settings the fake itself does not interpret.
    std::map<ALenum, ALint> ints;
    std::map<ALenum, float> floats;
    std::map<ALenum, std::vector<float>> vecs;
    int plays = 0;
};

// All state of the fake library in one object, so that assigning a new one resets every counter,
// list and id together.
struct Fake {
    bool enumerate_all = true;
    bool enumerate = true;
    std::vector<FakeDevice> devices;
    std::string default_name;
    std::string all_list;  // zero-separated names
    std::string default_list;
    // Openings and closings are counted apart, as are contexts made and destroyed. Equal pairs
    // show that nothing was left open on any path, fatal ones included.
    int opens = 0, closes = 0, contexts = 0, destroyed = 0;
    int sendless_contexts = 0;              // asked for no auxiliary sends
    // Holds the pointers as passed, not copies of the text, so the entries serve to tell a null
    // pointer from a name and are not meant to be read later.
    std::vector<const char*> opened_names;  // nullptr: the default device
    std::map<ALuint, FakeSource> sources;
    std::map<ALuint, std::vector<uint8_t>> buffers;
    std::map<ALuint, ALsizei> buffer_freq;
    int uploads = 0;
    ALenum pending_error = AL_NO_ERROR;
    // No upload has a negative size, so -1 lets all uploads through until a test sets a real size.
    ALenum fail_upload_of_size = -1;  // an upload of this many bytes fails
    // Source ids begin far above voice numbers and buffer ids, so code that passes a voice number
    // where an id belongs reaches a source no test looks at.
    ALuint next_source = 1000;
    ALuint next_buffer = 1;
    char context_tag = 0;
    std::vector<float> listener_pos;
};
Fake F;

// A device handle is simply the address of an element of F.devices. It holds only until
// install_fake or set_devices replaces that vector, so an open device has to be closed before.
ALCdevice* as_device(FakeDevice* D) { return reinterpret_cast<ALCdevice*>(D); }
FakeDevice* as_fake(ALCdevice* D) { return reinterpret_cast<FakeDevice*>(D); }

ALCboolean fake_ext(ALCdevice*, const ALCchar* NAME) {
    std::string n = NAME;
    if (n == "ALC_ENUMERATE_ALL_EXT") return F.enumerate_all;
    if (n == "ALC_ENUMERATION_EXT") return F.enumerate;
    return ALC_FALSE;
}
// The full list and the basic list are separate texts, but both ways of asking for the default
// give the same name. Other requests yield a null pointer.
const ALCchar* fake_string(ALCdevice*, ALCenum P) {
    if (P == ALC_ALL_DEVICES_SPECIFIER) return F.all_list.c_str();
    if (P == ALC_DEVICE_SPECIFIER) return F.default_list.c_str();
    if (P == ALC_DEFAULT_ALL_DEVICES_SPECIFIER || P == ALC_DEFAULT_DEVICE_SPECIFIER) return F.default_name.c_str();
    return nullptr;
}
ALCdevice* fake_open(const ALCchar* NAME) {
    // Noted before the search, so failed attempts are recorded as well. A null name then stands
    // for the default device.
    F.opened_names.push_back(NAME);
    std::string want = NAME == nullptr ? F.default_name : std::string(NAME);
    // By reference, because the address of the element becomes the handle; the address of a copy
    // would be dead after the loop.
    for (FakeDevice& d : F.devices)
        if (d.name == want && d.opens) {
            F.opens++;
            return as_device(&d);
        }
    return nullptr;
}
ALCboolean fake_close(ALCdevice*) {
    F.closes++;
    return ALC_TRUE;
}
ALCcontext* fake_create(ALCdevice* D, const ALCint* ATTRS) {
    if (!as_fake(D)->context) return nullptr;
    F.contexts++;
    // The attributes are pairs of key and value ended by a zero key, hence the step of 2. A null
    // pointer means no attributes and skips the loop.
    for (const ALCint* a = ATTRS; a != nullptr && a[0] != 0; a += 2)
        if (a[0] == ALC_MAX_AUXILIARY_SENDS && a[1] == 0) F.sendless_contexts++;
    // The context handle is the device pointer again, which lets fake_current look up whether this
    // device's context may become current.
    return reinterpret_cast<ALCcontext*>(D);
}
void fake_destroy(ALCcontext*) { F.destroyed++; }
ALCboolean fake_current(ALCcontext* C) {
    // Passing null releases the current context and succeeds for every device.
    if (C == nullptr) return ALC_TRUE;
    return reinterpret_cast<FakeDevice*>(C)->current;
}
void fake_integerv(ALCdevice* D, ALCenum P, ALCsizei SIZE, ALCint* V) {
    FakeDevice* d = as_fake(D);
    const ALCint attrs[] = {ALC_FREQUENCY, 44100, ALC_MONO_SOURCES, d->mono, ALC_STEREO_SOURCES, d->stereo, 0};
    // Seven entries: three pairs and the closing zero. The number has to follow the array above,
    // and the copy below is limited to the room the caller offers.
    if (P == ALC_ATTRIBUTES_SIZE && SIZE >= 1) *V = 7;
    if (P == ALC_ALL_ATTRIBUTES)
        for (ALCsizei i = 0; i < std::min<ALCsizei>(SIZE, 7); i++) V[i] = attrs[i];
}
ALCenum fake_alc_error(ALCdevice*) { return ALC_NO_ERROR; }

ALenum fake_error() {
    // Reading an error clears it, as in OpenAL, so each failure is reported once.
    ALenum e = F.pending_error;
    F.pending_error = AL_NO_ERROR;
    return e;
}
// Ids only count upwards and deleting does nothing, so a buffer id is not handed out twice within
// one fake.
void fake_gen_buffers(ALsizei N, ALuint* B) {
    for (ALsizei i = 0; i < N; i++) B[i] = F.next_buffer++;
}
void fake_del_buffers(ALsizei, const ALuint*) {}
void fake_buffer_data(ALuint B, ALenum, const ALvoid* DATA, ALsizei SIZE, ALsizei FREQ) {
    // A refused upload leaves only the pending error: no bytes are stored and the counter stays,
    // so tests can tell it from a completed one.
    if (SIZE == F.fail_upload_of_size) {
        F.pending_error = AL_INVALID_VALUE;
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(DATA);
    // Copies the bytes, so a test can compare what was uploaded with the sample memory later.
    F.buffers[B].assign(p, p + SIZE);
    F.buffer_freq[B] = FREQ;
    F.uploads++;
}
void fake_gen_sources(ALsizei N, ALuint* S) {
    for (ALsizei i = 0; i < N; i++) {
        S[i] = F.next_source++;
        F.sources[S[i]] = FakeSource();
    }
}
void fake_del_sources(ALsizei, const ALuint*) {}
void fake_play(ALuint S) {
    F.sources[S].state = AL_PLAYING;
    F.sources[S].plays++;
}
void fake_stop(ALuint S) {
    FakeSource& s = F.sources[S];
    s.state = AL_STOPPED;
    // Stopping marks every queued buffer as processed, as OpenAL does, so the whole queue can be
    // taken off afterwards.
    s.processed = static_cast<ALint>(s.queue.size());
}
void fake_pause(ALuint S) {
    // Pausing affects a playing source alone; one that is stopped or not yet started keeps its
    // state.
    if (F.sources[S].state == AL_PLAYING) F.sources[S].state = AL_PAUSED;
}
void fake_rewind(ALuint S) {
    F.sources[S].state = AL_INITIAL;
    F.sources[S].processed = 0;
}
void fake_sourcei(ALuint S, ALenum P, ALint V) {
    FakeSource& s = F.sources[S];
    // Setting a buffer replaces the queue with that one entry, and 0 empties it. The processed
    // count goes back to 0 because it referred to the old queue.
    if (P == AL_BUFFER) {
        s.buffer = static_cast<ALuint>(V);
        s.queue.clear();
        s.processed = 0;
        if (V != 0) s.queue.push_back(static_cast<ALuint>(V));
    }
    s.ints[P] = V;
}
void fake_sourcef(ALuint S, ALenum P, ALfloat V) { F.sources[S].floats[P] = V; }
void fake_source3f(ALuint S, ALenum P, ALfloat A, ALfloat B, ALfloat C) { F.sources[S].vecs[P] = {A, B, C}; }
// Answers three parameters and leaves the target untouched for others, so the caller's own
// starting value remains.
void fake_get_sourcei(ALuint S, ALenum P, ALint* V) {
    FakeSource& s = F.sources[S];
    if (P == AL_SOURCE_STATE) *V = s.state;
    if (P == AL_BUFFERS_PROCESSED) *V = s.processed;
    if (P == AL_BUFFER) *V = static_cast<ALint>(s.buffer);
}
void fake_queue(ALuint S, ALsizei N, const ALuint* B) {
    for (ALsizei i = 0; i < N; i++) F.sources[S].queue.push_back(B[i]);
}
void fake_unqueue(ALuint S, ALsizei N, ALuint* B) {
    FakeSource& s = F.sources[S];
    // Only processed buffers can leave, from the front. Both the queue and the count shrink in
    // each round, so asking for more than is there takes what is available and ends.
    for (ALsizei i = 0; i < N && !s.queue.empty() && s.processed > 0; i++) {
        B[i] = s.queue.front();
        s.queue.erase(s.queue.begin());
        s.processed--;
    }
}
void fake_listener(ALenum P, const ALfloat* V) {
    if (P == AL_POSITION) F.listener_pos.assign(V, V + 3);
}

// Gives a new fake state and points the library table at the functions above. Calling it again
// within a test sets all counters to zero, but also drops the devices, so set_devices has to
// follow before anything can be opened.
void install_fake() {
    F = Fake();
    sound_api.alcIsExtensionPresent = fake_ext;
    sound_api.alcGetString = fake_string;
    sound_api.alcOpenDevice = fake_open;
    sound_api.alcCloseDevice = fake_close;
    sound_api.alcCreateContext = fake_create;
    sound_api.alcDestroyContext = fake_destroy;
    sound_api.alcMakeContextCurrent = fake_current;
    sound_api.alcGetIntegerv = fake_integerv;
    sound_api.alcGetError = fake_alc_error;
    sound_api.alGetError = fake_error;
    sound_api.alGenBuffers = fake_gen_buffers;
    sound_api.alDeleteBuffers = fake_del_buffers;
    sound_api.alBufferData = fake_buffer_data;
    sound_api.alGenSources = fake_gen_sources;
    sound_api.alDeleteSources = fake_del_sources;
    sound_api.alSourcePlay = fake_play;
    sound_api.alSourceStop = fake_stop;
    sound_api.alSourcePause = fake_pause;
    sound_api.alSourceRewind = fake_rewind;
    sound_api.alSourcei = fake_sourcei;
    sound_api.alSourcef = fake_sourcef;
    sound_api.alSource3f = fake_source3f;
    sound_api.alGetSourcei = fake_get_sourcei;
    sound_api.alSourceQueueBuffers = fake_queue;
    sound_api.alSourceUnqueueBuffers = fake_unqueue;
    sound_api.alListenerfv = fake_listener;
}

void set_devices(const std::vector<FakeDevice>& DEVICES, const std::string& DEFAULT) {
    F.devices = DEVICES;
    F.default_name = DEFAULT;
    F.all_list.clear();
    // The list format is one zero after each name and one more at the end. Appending the zero as a
    // character matters, since a string literal holding just a zero would append nothing.
    for (const FakeDevice& d : DEVICES) F.all_list += d.name + '\0';
    F.all_list += '\0';
    F.default_list = F.all_list;
}

// Translates a voice number into the fake source behind it. A reference comes back, so tests can
// change the state through it.
FakeSource& source(int32_t V) { return F.sources[AL_SOURCES[V]]; }

// ---- WAV bytes ----

std::string u16(uint32_t V) { return std::string{static_cast<char>(V & 0xff), static_cast<char>((V >> 8) & 0xff)}; }
std::string u32(uint32_t V) { return u16(V & 0xffff) + u16(V >> 16); }
// The size field gives the length of the body without the padding: "abc" is stored with size 3 and
// takes 4 bytes.
std::string chunk(const std::string& ID, const std::string& BODY, bool PAD = true) {
    std::string c = ID + u32(static_cast<uint32_t>(BODY.size())) + BODY;
    if (PAD && BODY.size() % 2 != 0) c += '\0';
    return c;
}
std::string fmt_body(uint32_t TAG, uint32_t CHANNELS, uint32_t RATE, uint32_t BITS) {
    // Bytes for one value of all channels: 1 * 16 / 8 is 2 for 16-bit mono, so 22050 Hz has a byte
    // rate of 44100.
    uint32_t align = CHANNELS * BITS / 8;
    return u16(TAG) + u16(CHANNELS) + u32(RATE) + u32(RATE * align) + u16(align) + u16(BITS);
}
std::string pcm(const std::vector<int16_t>& S) {
    std::string d;
    for (int16_t v : S) d += u16(static_cast<uint16_t>(v));
    return d;
}
std::string riff(const std::string& CHUNKS) {
    // The size counts the "WAVE" mark and the chunks, not the first 8 bytes.
    return "RIFF" + u32(static_cast<uint32_t>(CHUNKS.size() + 4)) + "WAVE" + CHUNKS;
}
std::string wav(uint32_t RATE, const std::vector<int16_t>& S) {
    return riff(chunk("fmt ", fmt_body(1, 1, RATE, 16)) + chunk("data", pcm(S)));
}

// Reads the values after SKIP bytes, normally the silence at the front. Copying the bytes avoids
// reading 16-bit values through a byte pointer. SKIP must not exceed DATALEN, as the subtraction
// is unsigned.
std::vector<int16_t> samples_of(const TSOUNDBUFFER& B, uint32_t SKIP) {
    std::vector<int16_t> s((B.DATALEN - SKIP) / 2);
    std::memcpy(s.data(), B.DATA + SKIP, s.size() * 2);
    return s;
}

// ---- fixtures ----

struct SoundTest : testing::Test {
    TempDir dir;
    FatalTrap trap;
    // The fake is in place before reset_sound and before any device is opened. FTIME is a factor
    // of the pitch, so 1.0 leaves a requested pitch unchanged.
    void SetUp() override {
        install_fake();
        reset_sound();
        LOGCREATE(dir.path, "log.txt");
        FTIME = 1.0;
    }
    // The order counts: exit procedures and CLOSE_DEVICE still need the fake table, because an
    // open handle is a fake one. Only then is the table reset, and the log goes last.
    void TearDown() override {
        run_exitprocs();
        CLOSE_DEVICE();
        reset_sound();
        sound_api_reset();
        reset_mylog();
    }
    std::vector<std::string> log() {
        std::vector<std::string> lines;
        // Cuts the first 11 characters, the prefix in front of each message. A line shorter than
        // that would make substr throw.
        for (const std::string& l : split_lines(read_file(dir.path + "/log.txt"))) lines.push_back(l.substr(11));
        return lines;
    }
    bool logged(const std::string& S) {
        std::vector<std::string> l = log();
        return std::find(l.begin(), l.end(), S) != l.end();
    }
    // The message of the fatal error RUN raises, "" when it raises none; the error is
    // forgotten again either way.
    std::string fatal(void (*RUN)()) {
        // Clears an earlier error first, so the message returned belongs to RUN. A plain function
        // pointer is taken, so a lambda passed here cannot capture anything.
        reset_myerror();
        std::string message;
        try {
            RUN();
        } catch (const HalvornError&) {
            message = error_message();
        }
        reset_myerror();
        return message;
    }
};

// A fake device with VOICES sources opened, and samples in memory ready to upload.
struct VoiceTest : SoundTest {
    void open(int32_t VOICES, int32_t CLAIM) {
        // The one stereo source is part of the total, so VOICES - 1 mono sources make exactly
        // VOICES.
        set_devices({{"Fake", true, true, true, VOICES - 1, 1}}, "Fake");
        OPEN_DEVICE(std::to_string(VOICES) + " Fake");
        // Set between opening and dividing: SOURCEFXRESET reads the claim and the number of
        // sources the device gave.
        AUDIOCHANNELCLAIM = CLAIM;
        SOURCEFXRESET();
    }
    // A sample of N 16-bit values at 22050 Hz (lead-in 442 bytes) with the given settings.
    int32_t add_sample(const std::string& NAME, bool POSITIONAL, float PRIORITY, uint32_t MAXN = 10, int32_t LOOP = 0,
                       uint32_t N = 1000) {
        // The number of the new sample is the list's length before it grows; name, buffer and
        // description all use this index.
        int32_t nr = SAMPLEFILES.N;
        GET_STRINGLIST(SAMPLEFILES, 1, true);
        SAMPLEFILES.LIST.back() = NAME;
        TSOUNDBUFFER& b = SOUNDBUFFERS[nr];
        b.SAMPLEFREQ = 22050;
        b.DATALEN = 442 + 2 * N;
        b.DATA = new uint8_t[b.DATALEN];
        // A running byte pattern shifted by the sample number, so that a part uploaded from the
        // wrong offset or the wrong sample differs from what is expected.
        for (uint32_t i = 0; i < b.DATALEN; i++) b.DATA[i] = static_cast<uint8_t>(nr + i);
        TSAMPLEDESC& d = SAMPLEDESCS[nr];
        d._3D = POSITIONAL;
        d.PRIORITY = PRIORITY;
        d.MAXN = MAXN;
        d.LOOP = LOOP;
        // In mode 1 the loop is all but the silence. Mode 2 cuts three parts in a row: intro from
        // 442, loop from 642, extro from 1042. With 1000 values the lengths are 200, 400 and 1400
        // bytes, all different, so a part can be recognised by its size.
        if (LOOP == 1) {
            b.LOOPDATA = b.DATA + 442;
            b.LOOPLEN = 2 * N;
        } else if (LOOP == 2) {
            b.INTRODATA = b.DATA + 442;
            b.INTROLEN = 200;
            b.LOOPDATA = b.DATA + 642;
            b.LOOPLEN = 400;
            b.EXTRODATA = b.DATA + 1042;
            b.EXTROLEN = b.DATALEN - 1042;
        }
        return nr;
    }
    // One tick is the global fade followed by the update of the voices. The tests count in these
    // units, so both calls have to stay paired and in this order.
    void ticks(int N) {
        for (int i = 0; i < N; i++) {
            HANDLE_SOUND();
            SOURCEFXUPDATE();
        }
    }
    int32_t get2d(int32_t S, float PRIO = 1.0f) { return SOURCE2DGET(static_cast<uint32_t>(S), PRIO); }
    // Leaves y, speed and angle at 0, which makes the rank depend on x, the sample's priority and
    // PRIO alone.
    int32_t get3d(int32_t S, uint32_t OBJ, float X, float PRIO = 1.0f) {
        return SOURCEFXGET(static_cast<uint32_t>(S), OBJ, PRIO, X, 0, 0, 0, 0, 1.0f, 1.0f, false);
    }
    std::vector<uint32_t> group(uint32_t HEAD) {
        std::vector<uint32_t> v;
        // The size limit ends the walk when a damaged list runs in a circle; the result is then
        // longer than any correct group and the comparison fails.
        for (uint32_t t = HEAD; t != SOUNDNONE && v.size() <= SOURCEDESCMAXN; t = SOURCEDESCS[t].GROUPNEXT)
            v.push_back(t);
        return v;
    }
    ALuint buffer_of(int32_t S) { return AL_BUFFERS[SAMPLEDESCS[S].BUFFERMAIN]; }
};

// Every list well formed: each group holds each of its voices once in rank order with
// consistent back links; each sample's list holds exactly its voices, sorted, PLAYBACKN long.
::testing::AssertionResult lists_consistent() {
    // The link fields are passed as pointers to members, so the same walk checks the groups and
    // the lists of each sample. It returns an empty text for a sound list, otherwise what is
    // wrong.
    auto walk = [](uint32_t HEAD, uint32_t TSOURCEDESC::*PRED, uint32_t TSOURCEDESC::*NEXT,
                   std::vector<uint32_t>& OUT) -> std::string {
        uint32_t prev = SOUNDNONE;
        for (uint32_t t = HEAD; t != SOUNDNONE; t = SOURCEDESCS[t].*NEXT) {
            if (OUT.size() > SOURCEDESCMAXN) return "list does not end";
            if (SOURCEDESCS[t].*PRED != prev) return "bad back link at voice " + std::to_string(t);
            // Ranks rise along the list, so the head is the weakest voice, the one to be replaced
            // first. Equal ranks may stand in either order.
            if (prev != SOUNDNONE && SOURCEDESCS[prev].PRIOWORK > SOURCEDESCS[t].PRIOWORK)
                return "voice " + std::to_string(t) + " ranked below its predecessor";
            OUT.push_back(t);
            prev = t;
        }
        return "";
    };
    for (auto [head, first, n] : {std::tuple{SOURCEFX2DHEAD, SOURCEFX2DFIRST, SOURCEFX2DMAXN},
                                  std::tuple{SOURCEFX3DHEAD, SOURCEFX3DFIRST, SOURCEFX3DMAXN}}) {
        std::vector<uint32_t> seen;
        std::string err = walk(head, &TSOURCEDESC::GROUPPRED, &TSOURCEDESC::GROUPNEXT, seen);
        if (!err.empty()) return ::testing::AssertionFailure() << "group: " << err;
        // The voices a group must hold follow from its first number and its length. Comparing
        // sorted copies finds lost, doubled and foreign voices at once.
        std::vector<uint32_t> want;
        for (int32_t v = first; v < first + n; v++) want.push_back(static_cast<uint32_t>(v));
        std::sort(seen.begin(), seen.end());
        if (seen != want) return ::testing::AssertionFailure() << "group from " << first << " lost or doubled voices";
        for (uint32_t v : want)
            if (SOURCEDESCS[v].SAMPLEREF == SOUNDNONE && SOURCEDESCS[v].PRIOWORK != 0)
                return ::testing::AssertionFailure() << "free voice " << v << " has a rank";
    }
    for (int32_t s = 0; s < SAMPLEFILES.N; s++) {
        std::vector<uint32_t> seen;
        std::string err = walk(SAMPLEDESCS[s].SOURCEHEAD, &TSOURCEDESC::SAMEPRED, &TSOURCEDESC::SAMENEXT, seen);
        if (!err.empty()) return ::testing::AssertionFailure() << "sample " << s << ": " << err;
        if (seen.size() != SAMPLEDESCS[s].PLAYBACKN)
            return ::testing::AssertionFailure() << "sample " << s << " PLAYBACKN " << SAMPLEDESCS[s].PLAYBACKN
                                                 << " but " << seen.size() << " voices listed";
        // Collected from the voices themselves and not from any link, so it is an independent
        // record of who plays the sample. Voice 0, the music, is left out.
        std::vector<uint32_t> holders;
        for (int32_t v = 1; v < SOURCEMAXN; v++)
            if (SOURCEDESCS[v].SAMPLEREF == static_cast<uint32_t>(s)) holders.push_back(static_cast<uint32_t>(v));
        std::sort(seen.begin(), seen.end());
        if (seen != holders) return ::testing::AssertionFailure() << "sample " << s << " list differs from its voices";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// ---- WAV files ----

TEST_F(SoundTest, WavFilesLoadOrAreRefusedWithTheirMessage) {
    const std::vector<int16_t> tone = {100, -200, 300, -400, 32767, -32768};
    const std::string fmt16 = chunk("fmt ", fmt_body(1, 1, 22050, 16));
    const std::string data = chunk("data", pcm(tone));
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;  // "" loads; "%" stands for the file name
        uint32_t silence = 442;
        uint32_t rate = 22050;
        std::vector<int16_t> sound = {100, -200, 300, -400, 32767, -32768};
    };
    // The silence lasts about 10 ms: 220.5 values at 22050 Hz become 221, or 442 bytes; 44100 Hz
    // gives 882 and 8000 Hz gives 160. The 13 data bytes of the odd case yield six whole values.
    // Refused files differ from a good one in a single respect, so each message belongs to one
    // rule.
    const std::vector<Case> cases = {
        {"canonical 22050 Hz", wav(22050, tone), ""},
        {"canonical 44100 Hz", wav(44100, tone), "", 882, 44100},
        {"8000 Hz", wav(8000, tone), "", 160, 8000},
        {"list chunk before the data", riff(fmt16 + chunk("LIST", "INFOISFT" + u32(4) + "sfx!") + data), ""},
        {"18-byte format chunk", riff(chunk("fmt ", fmt_body(1, 1, 22050, 16) + u16(0)) + data), ""},
        {"odd chunk padded", riff(fmt16 + chunk("note", "abc") + data), ""},
        {"chunk before the format", riff(chunk("JUNK", std::string(28, '\0')) + fmt16 + data), ""},
        {"odd data length drops the half sample", riff(fmt16 + chunk("data", pcm(tone) + "x")), ""},
        {"8-bit", riff(chunk("fmt ", fmt_body(1, 1, 22050, 8)) + data), "wav % is 8-bit, not 16-bit"},
        {"stereo", riff(chunk("fmt ", fmt_body(1, 2, 22050, 16)) + data), "wav % is not mono"},
        {"float", riff(chunk("fmt ", fmt_body(3, 1, 22050, 32)) + data), "wav % is no wave pcm (uncompressed)"},
        {"not riff", "RIFX" + wav(22050, tone).substr(4), "wav % is no wave pcm (uncompressed)"},
        {"not wave", wav(22050, tone).substr(0, 8) + "AVI " + wav(22050, tone).substr(12),
         "wav % is no wave pcm (uncompressed)"},
        {"truncated header", wav(22050, tone).substr(0, 30), "reading wav-header % 38"},
        {"no data chunk", riff(fmt16 + chunk("LIST", std::string(40, 'x'))), "wav % is no wave pcm (uncompressed)"},
        {"data before the format", riff(data + fmt16), "wav % is no wave pcm (uncompressed)"},
        {"short format chunk", riff(chunk("fmt ", fmt_body(1, 1, 22050, 16).substr(0, 14)) + data),
         "wav % is no wave pcm (uncompressed)"},
        {"chunk length past the end", riff(fmt16 + "LIST" + u32(0xfffffff0u) + data),
         "wav % is no wave pcm (uncompressed)"},
        {"data length past the end", riff(fmt16 + "data" + u32(4000) + pcm(tone)), "reading wav-data % 38"},
        {"sample rate 0", riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + data),
         "wav % has an unplayable sample rate of 0 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 3 and the error state are used again by every case, so both are emptied before the
        // next file is loaded.
        reset_sound();
        reset_myerror();
        write_file("s.wav", c.bytes);
        std::string error;
        try {
            LOADWAVMONO16("s.wav", 3);
        } catch (const HalvornError&) {
            error = error_message();
        }
        std::string want = c.error;
        // Puts the file name in place of the first "%". Messages without one, the empty text
        // included, stay as they are.
        if (size_t p = want.find('%'); p != std::string::npos) want.replace(p, 1, "s.wav");
        EXPECT_EQ(error, want);
        const TSOUNDBUFFER& b = SOUNDBUFFERS[3];
        if (!want.empty()) {
            // A refused file must leave no sample memory behind in its slot.
            EXPECT_EQ(b.DATA, nullptr);
            continue;
        }
        ASSERT_NE(b.DATA, nullptr);
        EXPECT_EQ(b.SAMPLEFREQ, c.rate);
        EXPECT_EQ(b.DATALEN, c.silence + 2 * c.sound.size());
        EXPECT_TRUE(std::all_of(b.DATA, b.DATA + c.silence, [](uint8_t x) { return x == 0; }));
        EXPECT_EQ(samples_of(b, c.silence), c.sound);
        EXPECT_EQ(b.LOOPDATA, nullptr);
        EXPECT_TRUE(logged("s.wav " + std::to_string(c.rate) + " " + std::to_string(b.DATALEN)));
    }
}

TEST_F(SoundTest, MissingWavFileNamesTheFile) {
    // The number at the end tells the two causes apart: 3 while the folder itself is missing, 2
    // once the folder exists and only the file is missing.
    EXPECT_EQ(fatal([] { LOADWAVMONO16("sound/samples/gone.wav", 0); }), "opening wav sound/samples/gone.wav 3");
    std::filesystem::create_directories("sound/samples");
    EXPECT_EQ(fatal([] { LOADWAVMONO16("sound/samples/gone.wav", 0); }), "opening wav sound/samples/gone.wav 2");
}

// ---- the sample folder ----

TEST_F(SoundTest, SamplesAreNumberedInByteOrderOfTheirNames) {
    std::filesystem::create_directories("sound/samples");
    // Written out of order; each file's first value tells which one it is.
    const std::vector<std::pair<std::string, int16_t>> files = {
        {"sn_b.wav", 2}, {"Sn_z.wav", 0}, {"sn_a.wav", 1}, {"sn_c.wav", 3}, {".hidden.wav", 99}};
    for (const auto& [name, mark] : files) write_file("sound/samples/" + name, wav(22050, {mark, 0}));
    // A folder whose name ends in .wav is no sample. It and the hidden file must not be counted,
    // or the numbers of the others would shift.
    std::filesystem::create_directories("sound/samples/folder.wav");
    LOADSAMPLES("sound/samples");
    ASSERT_FALSE(ISERROR()) << error_message();
    // Upper case comes before lower case in byte order, so "Sn_z.wav" is first, although a sort
    // that ignores case would put it last.
    EXPECT_EQ(SAMPLEFILES.LIST, (std::vector<std::string>{"Sn_z.wav", "sn_a.wav", "sn_b.wav", "sn_c.wav"}));
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(samples_of(SOUNDBUFFERS[i], 442)[0], i);
    EXPECT_EQ(SOUNDBUFFERS[4].DATA, nullptr);
    EXPECT_TRUE(logged("4 samples found"));
}

TEST_F(SoundTest, FolderRulesStopLoading) {
    EXPECT_EQ(fatal([] { LOADSAMPLES("sound/samples"); }), "no samples found in sound/samples");
    std::filesystem::create_directories("sound/samples");
    EXPECT_EQ(fatal([] { LOADSAMPLES("sound/samples"); }), "no samples found in sound/samples");

    // Starting at 1000 keeps all numbers at four digits, so name order equals number order. The
    // 301 files are one too many, and removing one tests the limit of exactly 300.
    for (int i = 0; i < 301; i++) write_file("sound/samples/s" + std::to_string(1000 + i) + ".wav", wav(22050, {1}));
    EXPECT_EQ(fatal([] { LOADSAMPLES("sound/samples"); }), "too many samples (more than 300)");
    EXPECT_TRUE(logged("301 samples found"));
    std::filesystem::remove("sound/samples/s1300.wav");
    EXPECT_EQ(fatal([] { LOADSAMPLES("sound/samples"); }), "");
    EXPECT_EQ(SAMPLEFILES.N, 300);

    // The first broken file ends the loading; the files after it are not read.
    std::filesystem::remove_all("sound/samples");
    std::filesystem::create_directories("sound/samples");
    write_file("sound/samples/a.wav", wav(22050, {1}));
    write_file("sound/samples/b.wav", "not a wave file at all, but long enough for a header");
    write_file("sound/samples/c.wav", wav(22050, {1}));
    EXPECT_EQ(fatal([] { LOADSAMPLES("sound/samples"); }), "wav sound/samples/b.wav is no wave pcm (uncompressed)");
    EXPECT_NE(SOUNDBUFFERS[0].DATA, nullptr);
    EXPECT_EQ(SOUNDBUFFERS[2].DATA, nullptr);
}

// ---- devices ----

TEST(SoundDevice, EvalAudioDeviceSplitsCountAndName) {
    struct Case {
        const char* text;
        int32_t chn;
        const char* dev;
    };
    // The count is what stands before the first blank and must be a number as a whole: "12x Card"
    // gives 0, yet the name is still taken. Later blanks belong to the name, even one at the end,
    // and without a blank there is no name.
    for (const Case& c : {Case{"256 No Output", 256, "No Output"}, Case{"21 A B ", 21, "A B "}, Case{"x", 0, ""},
                          Case{"", 0, ""}, Case{"12x Card", 0, "Card"}}) {
        // Values no case expects, so a result that is not written would be noticed.
        int32_t chn = -5;
        std::string dev = "old";
        EVAL_AUDIODEVICE(c.text, chn, dev);
        EXPECT_EQ(chn, c.chn) << c.text;
        EXPECT_EQ(dev, c.dev) << c.text;
    }
}

TEST_F(SoundTest, DeviceListKeepsUsableDevicesWithTheirVoices) {
    struct Case {
        const char* what;
        bool all, enumerate;
        std::vector<FakeDevice> devices;
        std::string defname;
        std::vector<std::string> list;
        int32_t entrydefault;
    };
    // Voices are mono plus stereo sources, at most 256: 255 + 2 and 300 + 4 both give 256. A
    // device needs 21, so 20 + 1 is listed and 19 + 1 is not, and at least one stereo source. A
    // default device that is not listed leaves the entry at -1.
    const std::vector<Case> cases = {
        {"255 mono and 2 stereo give 256 voices",
         true,
         true,
         {{"Big", true, true, true, 255, 2}},
         "Big",
         {"256 Big"},
         0},
        {"too few sources, or none stereo, or no context, or no device",
         true,
         true,
         {{"Few", true, true, true, 19, 1},
          {"Mono", true, true, true, 60, 0},
          {"Ok", true, true, true, 20, 1},
          {"NoCtx", true, false, true, 255, 1},
          {"Gone", false, true, true, 255, 1},
          {"Also", true, true, true, 300, 4}},
         "Ok",
         {"21 Ok", "256 Also"},
         0},
        {"default not usable",
         true,
         true,
         {{"A", true, true, true, 30, 1}, {"B", true, true, true, 19, 1}},
         "B",
         {"31 A"},
         -1},
        {"second default",
         true,
         true,
         {{"A", true, true, true, 30, 1}, {"B", true, true, true, 40, 1}},
         "B",
         {"31 A", "41 B"},
         1},
        {"no enumeration: the default device only",
         false,
         false,
         {{"Sys", true, true, true, 63, 1}},
         "Sys",
         {"64 Default Audio Device"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fake for each case, so the counts of openings and contexts compared below belong
        // to this case alone.
        install_fake();
        F.enumerate_all = c.all;
        F.enumerate = c.enumerate;
        set_devices(c.devices, c.defname);
        GET_DEVICES();
        EXPECT_EQ(AUDIODEVICENAMELIST.LIST, c.list);
        EXPECT_EQ(AUDIOENTRYDEFAULT, c.entrydefault);
        EXPECT_EQ(AUDIOENTRY, c.entrydefault);
        EXPECT_EQ(AUDIODEFAULTONLY, !c.all && !c.enumerate);
        EXPECT_EQ(F.opens, F.closes) << "every probe closes its device";
        EXPECT_EQ(F.contexts, F.destroyed);
        if (AUDIODEFAULTONLY) {
            // A single null entry means the system was asked once, for its default device, and
            // never by name.
            EXPECT_EQ(F.opened_names, std::vector<const char*>{nullptr});
        }
    }
    EXPECT_TRUE(logged("device 0: 64 Default Audio Device"));
}

TEST_F(SoundTest, EnumerateAllIsPreferredOverTheBasicList) {
    set_devices({{"Speakers", true, true, true, 30, 1}, {"Headset", true, true, true, 30, 1}}, "Headset");
    // Makes the basic list shorter than the full one, so the resulting names show which of the two
    // was read.
    F.default_list = std::string("Speakers") + '\0' + '\0';
    GET_DEVICES();
    EXPECT_EQ(AUDIODEVICENAMELIST.N, 2);
    EXPECT_EQ(AUDIOENTRYDEFAULT, 1);
    F.enumerate_all = false;
    GET_DEVICES();
    EXPECT_EQ(AUDIODEVICENAMELIST.LIST, std::vector<std::string>{"31 Speakers"});
}

TEST_F(SoundTest, SoundInitChoosesTheNamedThenTheDefaultThenTheFirstDevice) {
    struct Case {
        std::string setting;
        std::string defname;
        std::string chosen;
    };
    // Tiny has only 6 sources and is never listed. As the default it forces the last choice, the
    // first device of the list.
    const std::vector<FakeDevice> devices = {
        {"Card A", true, true, true, 30, 1}, {"Card B", true, true, true, 62, 1}, {"Tiny", true, true, true, 5, 1}};
    for (const Case& c : {Case{"?", "Card B", "63 Card B"}, Case{"31 Card A", "Card B", "31 Card A"},
                          Case{"99 Unplugged", "Card B", "63 Card B"}, Case{"?", "Tiny", "31 Card A"},
                          Case{"40 Unplugged", "Tiny", "31 Card A"}, Case{"", "Card A", "31 Card A"}}) {
        SCOPED_TRACE(c.setting + " / " + c.defname);
        // The open handle points into the old fake's device vector, so it is closed before
        // install_fake replaces that vector.
        CLOSE_DEVICE();
        install_fake();
        set_devices(devices, c.defname);
        std::string smode = c.setting;
        SOUND_INIT(smode);
        EXPECT_EQ(smode, c.chosen);
        EXPECT_EQ(AUDIODEVICENAMELIST.LIST[static_cast<size_t>(AUDIOENTRY)], c.chosen);
        ASSERT_NE(AL_DEVICE, nullptr);
        // The handle is turned back into the fake device to see which one is really open,
        // independent of the text that was reported.
        EXPECT_EQ(as_fake(AL_DEVICE)->name, AUDIODEVICE);
        EXPECT_EQ(sound_source_count(), AUDIOCHANNELN);
        EXPECT_EQ(std::to_string(AUDIOCHANNELN) + " " + AUDIODEVICE, c.chosen);
    }
    EXPECT_TRUE(logged("appropriate audiodevice determined: 31 Card A"));
    EXPECT_TRUE(logged("sound started"));
    // Music and speech play at the listener.
    EXPECT_EQ(source(0).floats[AL_ROLLOFF_FACTOR], 0.0f);
    EXPECT_EQ(source(1).ints[AL_SOURCE_RELATIVE], AL_TRUE);
    // No effect slot is used: neither the probes nor the device's own context take sends.
    EXPECT_GT(F.contexts, 0);
    EXPECT_EQ(F.sendless_contexts, F.contexts);
    SOUND_EXIT();
    EXPECT_EQ(AL_DEVICE, nullptr);
    EXPECT_EQ(F.opens, F.closes);
    EXPECT_TRUE(logged("sound done"));
}

TEST_F(SoundTest, DeviceFailuresAreFatal) {
    set_devices({{"Dead", true, true, true, 10, 1}}, "Dead");
    EXPECT_EQ(fatal(GET_DEVICES), "no appropriate audiodevice available");
    // Opens and creates its context but cannot make it current, so the failure comes at the last
    // step, with a device and a context to give back. The counts after it check that the device
    // was closed.
    set_devices({{"Stuck", true, true, false, 30, 1}}, "Stuck");
    EXPECT_EQ(fatal(GET_DEVICES), "openal context could not be activated - 0");
    EXPECT_EQ(F.opens, F.closes);
    install_fake();
    // The fresh fake has no devices at all, so opening fails whatever the name.
    EXPECT_EQ(fatal([] { OPEN_DEVICE("30 Missing"); }), "openal device could not be opened - 0");
}

// ---- buffers ----

TEST_F(VoiceTest, TransferUploadsEachPartIntoTheNextBuffer) {
    open(64, 64);
    int32_t once = add_sample("once.wav", false, 1, 10, 0);
    int32_t loop = add_sample("loop.wav", true, 1, 10, 1);
    int32_t parts = add_sample("parts.wav", true, 1, 10, 2);
    int32_t nointro = add_sample("nointro.wav", true, 1, 10, 2);
    SOUNDBUFFERS[nointro].INTRODATA = nullptr;
    SOUNDBUFFERS[nointro].INTROLEN = 0;
    // Without loop data the sample is treated like one without parts: it goes up whole, silence
    // included, into one buffer.
    int32_t broken = add_sample("broken.wav", true, 1, 10, 2);  // loop mode without a loop part
    SOUNDBUFFERS[broken].LOOPDATA = nullptr;
    SOUNDBUFFERS[broken].LOOPLEN = 0;
    TRANSFERSAMPLES();
    ASSERT_FALSE(ISERROR()) << error_message();

    struct Row {
        int32_t sample, main, intro, extro;
        uint32_t mainoffset, mainlen;
    };
    // Sample parts begin at buffer 8 and take the next number only if the part exists: once 8,
    // loop 9, parts 10 to 12, nointro 13 and 14, broken 15. That makes the 8 uploads counted at
    // the end. An absent part is marked NOLINK.
    for (const Row& r : {Row{once, 8, NOLINK, NOLINK, 0, 2442}, Row{loop, 9, NOLINK, NOLINK, 442, 2000},
                         Row{parts, 11, 10, 12, 642, 400}, Row{nointro, 13, NOLINK, 14, 642, 400},
                         Row{broken, 15, NOLINK, NOLINK, 0, 2442}}) {
        SCOPED_TRACE(SAMPLEFILES.LIST[static_cast<size_t>(r.sample)]);
        const TSAMPLEDESC& d = SAMPLEDESCS[r.sample];
        EXPECT_EQ(d.BUFFERMAIN, r.main);
        EXPECT_EQ(d.BUFFERINTRO, r.intro);
        EXPECT_EQ(d.BUFFEREXTRO, r.extro);
        const TSOUNDBUFFER& b = SOUNDBUFFERS[r.sample];
        EXPECT_EQ(F.buffers[AL_BUFFERS[d.BUFFERMAIN]],
                  std::vector<uint8_t>(b.DATA + r.mainoffset, b.DATA + r.mainoffset + r.mainlen));
        EXPECT_EQ(F.buffer_freq[AL_BUFFERS[d.BUFFERMAIN]], 22050);
    }
    EXPECT_EQ(F.buffers[AL_BUFFERS[10]].size(), 200u);
    EXPECT_EQ(F.buffers[AL_BUFFERS[12]].size(), 1400u);
    EXPECT_EQ(F.uploads, 8);
}

TEST_F(VoiceTest, TransferRefusesWhatDoesNotFitOrDoesNotUpload) {
    open(64, 64);
    // 134 samples of three parts make 402, just over the limit. No upload may have happened, so
    // the parts are counted before the first one is sent.
    for (int i = 0; i < 134; i++) add_sample("s" + std::to_string(i) + ".wav", true, 1, 10, 2);  // 402 parts
    EXPECT_EQ(fatal(TRANSFERSAMPLES), "too many sample parts (more than 400)");
    EXPECT_EQ(F.uploads, 0);

    reset_sound();
    open(64, 64);
    add_sample("fine.wav", true, 1, 10, 0);
    add_sample("bad.wav", true, 1, 10, 2);
    // Of all the parts here only the loop has 400 bytes, so the first sample and the intro pass
    // and the error has to name the loop.
    F.fail_upload_of_size = 400;
    EXPECT_EQ(fatal(TRANSFERSAMPLES),
              "wav bad.wav transfering data (Loop) to al-buffer " + std::to_string(AL_INVALID_VALUE));
}

// ---- voices ----

TEST_F(VoiceTest, ClaimsDivideTheVoicesIntoGroups) {
    struct Case {
        int32_t device, claim;
        int32_t used, fx3dn;
    };
    // Two voices go to music and speech and nine to the interface; the rest, at least two, are
    // positional. So 13 leaves 2, 64 leaves 53 and 256 leaves 245. A claim below 13 is raised to
    // it, and one above the device's number is cut to that number.
    for (const Case& c : {Case{256, 13, 13, 2}, Case{256, 64, 64, 53}, Case{256, 256, 256, 245}, Case{64, 256, 64, 53},
                          Case{256, 5, 13, 2}, Case{21, 0, 13, 2}}) {
        SCOPED_TRACE(std::to_string(c.device) + " voices, claim " + std::to_string(c.claim));
        CLOSE_DEVICE();
        reset_sound();
        open(c.device, c.claim);
        EXPECT_EQ(SOURCEMAXN, c.used);
        EXPECT_EQ(AUDIOCHANNELCLAIM, c.used);
        EXPECT_EQ(SOURCEFX2DFIRST, 2);
        EXPECT_EQ(SOURCEFX2DMAXN, 9);
        EXPECT_EQ(SOURCEFX3DFIRST, 11);
        EXPECT_EQ(SOURCEFX3DMAXN, c.fx3dn);
        EXPECT_EQ(SOURCEFXMAXN, 9 + c.fx3dn);
        EXPECT_EQ(SOURCENONMUSICMAXN, c.used - 1);
        // After a reset all ranks are 0 and the voices stand in the order of their numbers, which
        // is why later tests can predict which voice they get.
        EXPECT_EQ(group(SOURCEFX2DHEAD), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
        std::vector<uint32_t> g3 = group(SOURCEFX3DHEAD);
        ASSERT_EQ(g3.size(), static_cast<size_t>(c.fx3dn));
        EXPECT_EQ(g3.front(), 11u);
        EXPECT_EQ(g3.back(), static_cast<uint32_t>(c.used - 1));
        EXPECT_TRUE(lists_consistent());
    }
    CLOSE_DEVICE();
    reset_sound();
    set_devices({{"Small", true, true, true, 11, 1}}, "Small");
    OPEN_DEVICE("12 Small");
    // One voice short of the least division of 2 + 9 + 2. Here raising the claim cannot help, so
    // it is fatal.
    AUDIOCHANNELCLAIM = 12;
    EXPECT_EQ(fatal(SOURCEFXRESET), "not enough audio voices");
}

TEST(SoundDistance, FactorFallsWithTheSquaredDistance) {
    LISTENERX = 100;
    LISTENERY = -50;
    struct Case {
        float x, y;
        bool relative;
        float factor;
    };
    // The values fit 1 minus the squared distance over 1e9: 20000 squared is 4e8, which leaves
    // 0.6, and 40000 gives a negative value, held at 0. A huge coordinate and a NaN also end at 0.
    // Relative coordinates are measured from the listener already, so its position is not
    // subtracted.
    for (const Case& c : {Case{100, -50, false, 1.0f}, Case{20100, -50, false, 0.6f}, Case{100, 19950, false, 0.6f},
                          Case{40100, -50, false, 0.0f}, Case{1e30f, 0, false, 0.0f}, Case{0, 20000, true, 0.6f},
                          Case{0, 0, true, 1.0f}, Case{std::nanf(""), 0, false, 0.0f}}) {
        EXPECT_FLOAT_EQ(CALCNORMDIST(c.x, c.y, c.relative), c.factor) << c.x << ", " << c.y;
    }
    // The listener is global, and other tests expect it at the origin.
    LISTENERX = LISTENERY = 0;
}

TEST_F(VoiceTest, NoSoundAndUnknownSamplesPlayNothing) {
    add_sample("click.wav", false, 1);
    // Before the voices are divided, nothing can be claimed.
    EXPECT_EQ(get2d(0), -1);
    open(64, 64);
    EXPECT_EQ(get2d(0), -1) << "not uploaded yet";
    TRANSFERSAMPLES();
    // With one sample loaded, 0 is the only valid number. These are the first number past the
    // list, both sides of the limit of 300, and two very large values that would index far outside
    // the arrays if they were not checked.
    for (uint32_t s : {static_cast<uint32_t>(-1), 1u, 299u, 300u, SOUNDNONE}) {
        EXPECT_EQ(SOURCE2DGET(s, 0.5f), -1) << s;
        EXPECT_EQ(SOURCEFXGET(s, 7, 1, 0, 0, 0, 0, 0, 1, 1, false), -1) << s;
    }
    // A refused request returns -1, and callers may pass that straight on to play, stop or move,
    // so voice numbers outside the range have to be ignored.
    SOURCEFXPLAY(-1);
    SOURCEFXPLAY(5000);
    SOURCEFXSTOP(-1);
    SOURCEFXMOVE(-1, 0, 0, 0, 0, 0, 1, 1);
    for (int32_t v = 0; v < SOURCEMAXN; v++) EXPECT_EQ(source(v).plays, 0);
    EXPECT_TRUE(lists_consistent());
    // The refused requests must not have used up a voice: the first interface voice is still free.
    EXPECT_EQ(get2d(0), 2);
}

TEST_F(VoiceTest, FreeVoiceIsSetUpAndStartsWhenPlayed) {
    open(64, 64);
    int32_t hum = add_sample("hum.wav", true, 0.8f, 10, 1);
    SAMPLEDESCS[hum].VOLUME = 0.5f;
    SAMPLEDESCS[hum].MINDIST = 50;
    SAMPLEDESCS[hum].MAXDIST = 5000;
    SAMPLEDESCS[hum].IANGLE = 180;
    SAMPLEDESCS[hum].OANGLE = 270;
    SAMPLEDESCS[hum].OUTVOL = 0.25f;
    TRANSFERSAMPLES();
    GAINNONMUSIC = 0.5f;
    FTIME = 0.5;
    int32_t v = SOURCEFXGET(static_cast<uint32_t>(hum), 42, 2.0f, 300, 400, 5, 6, 90, 1.5f, 0.8f, false);
    ASSERT_EQ(v, 11);
    const TSOURCEDESC& s = SOURCEDESCS[v];
    EXPECT_EQ(s.SAMPLEREF, static_cast<uint32_t>(hum));
    EXPECT_EQ(s.OBJECTREF, 42u);
    // The rank is the request's priority times the sample's times the distance factor. The
    // distance is 500 here, so the factor is 0.99975 and the rank about 1.5996.
    EXPECT_FLOAT_EQ(s.PRIOWORK, 2.0f * 0.8f * CALCNORMDIST(300, 400, false));
    EXPECT_EQ(SAMPLEDESCS[hum].PLAYBACKN, 1u);
    FakeSource& src = source(v);
    EXPECT_EQ(src.buffer, buffer_of(hum));
    EXPECT_EQ(src.ints[AL_LOOPING], AL_TRUE);
    // Requested gain times sample volume times the volume of everything but music: 0.8 * 0.5 * 0.5
    // is 0.2. The pitch is 1.5 * FTIME, 0.75.
    EXPECT_FLOAT_EQ(src.floats[AL_GAIN], 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(src.floats[AL_PITCH], 0.75f);
    EXPECT_FLOAT_EQ(src.floats[AL_ROLLOFF_FACTOR], 0.01f);
    EXPECT_EQ(src.vecs[AL_POSITION], (std::vector<float>{300, 400, 0}));
    EXPECT_EQ(src.vecs[AL_VELOCITY], (std::vector<float>{5, 6, 0}));
    // An angle of 90 points to negative y. The check is approximate because the cosine of 90
    // degrees comes out as a tiny number instead of 0.
    EXPECT_NEAR(src.vecs[AL_DIRECTION][0], 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(src.vecs[AL_DIRECTION][1], -1.0f);
    EXPECT_EQ(src.floats[AL_REFERENCE_DISTANCE], 50.0f);
    EXPECT_EQ(src.floats[AL_MAX_DISTANCE], 5000.0f);
    EXPECT_EQ(src.floats[AL_CONE_INNER_ANGLE], 180.0f);
    EXPECT_EQ(src.floats[AL_CONE_OUTER_GAIN], 0.25f);
    // Claiming a voice sets it up completely but does not start it, so the owner has to call
    // SOURCEFXPLAY.
    EXPECT_EQ(src.state, AL_INITIAL);
    SOURCEFXPLAY(v);
    EXPECT_EQ(src.state, AL_PLAYING);

    // The moving owner keeps position, pitch and gain up to date.
    SOURCEFXMOVE(v, 10, 20, 0, 0, 180, 1.0f, 1.0f);
    EXPECT_EQ(src.vecs[AL_POSITION], (std::vector<float>{10, 20, 0}));
    EXPECT_FLOAT_EQ(src.floats[AL_GAIN], 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(src.vecs[AL_DIRECTION][0], -1.0f);
    EXPECT_FLOAT_EQ(SOURCEDESCS[v].X, 10);

    int32_t click = add_sample("click.wav", false, 1, 10, 0);
    // Uploads both samples again, since the new one needs a buffer before it can be claimed.
    TRANSFERSAMPLES();
    int32_t w = get2d(click, 0.5f);
    ASSERT_EQ(w, 2);
    EXPECT_EQ(source(w).ints[AL_SOURCE_RELATIVE], AL_TRUE);
    EXPECT_EQ(source(w).floats[AL_ROLLOFF_FACTOR], 0.0f);
    EXPECT_EQ(source(w).ints[AL_LOOPING], AL_FALSE);
    // An interface sound has no owner in the world, which SOUNDNONE expresses, and it is placed
    // relative to the listener without any loss over distance.
    EXPECT_EQ(SOURCEDESCS[w].OBJECTREF, SOUNDNONE);
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, FullGroupGivesItsWeakestVoiceToAnEqualOrStrongerRequest) {
    open(64, 64);
    int32_t a = add_sample("a.wav", false, 1.0f, 100);
    int32_t b = add_sample("b.wav", false, 1.0f, 100);
    TRANSFERSAMPLES();
    // Ranks 1.0 .. 1.8 on the nine interface voices.
    for (int i = 0; i < 9; i++) {
        int32_t v = get2d(a, 1.0f + 0.1f * static_cast<float>(i));
        ASSERT_EQ(v, 2 + i);
        SOURCEFXPLAY(v);
    }
    // Weaker than the lowest rank of 1.0, so the request is refused and voice 2 must not begin to
    // fade.
    EXPECT_EQ(get2d(b, 0.99f), -1);
    EXPECT_EQ(SOURCEDESCS[2].DROPFADING, 0);
    int32_t v = get2d(b, 1.0f);
    EXPECT_EQ(v, 2) << "an equal rank wins";
    // The old sound is not cut off: the voice is marked for a hand-over, and the new request waits
    // in the PEND fields until the fade is done.
    EXPECT_EQ(SOURCEDESCS[2].DROPFADING, 2);
    EXPECT_EQ(SOURCEDESCS[2].PEND_SAMPLETOPLAY, static_cast<uint32_t>(b));
    EXPECT_FALSE(SOURCEDESCS[2].PEND_SAMESAMPLE);
    // While it is being replaced, its rank is the pending one.
    EXPECT_EQ(get2d(b, 0.99f), -1);
    // The pending rank of 1.0 is still the lowest in the group, the others being 1.1 to 1.8, so
    // 1.5 takes the same voice again. The request that waited there is dropped without ever being
    // heard.
    EXPECT_EQ(get2d(a, 1.5f), 2) << "a later request overwrites the pending one";
    EXPECT_EQ(SOURCEDESCS[2].PEND_SAMPLETOPLAY, static_cast<uint32_t>(a));
    EXPECT_FLOAT_EQ(SOURCEDESCS[2].PEND_PRIOWORK, 1.5f);
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, VoiceLimitTakesTheSamplesOwnWeakestVoice) {
    open(64, 64);
    // At most two voices at a time. The sample added next has a far lower priority and the one
    // after it a limit of 0, to show that neither matters for this limit.
    int32_t gun = add_sample("gun.wav", true, 1.0f, 2);
    int32_t other = add_sample("other.wav", true, 0.1f, 10);
    int32_t never = add_sample("never.wav", true, 5.0f, 0);
    TRANSFERSAMPLES();
    int32_t o = get3d(other, 1, 0);
    int32_t g1 = get3d(gun, 2, 0, 2.0f);
    int32_t g2 = get3d(gun, 3, 0, 3.0f);
    ASSERT_EQ(o, 11);
    ASSERT_EQ(g1, 12);
    ASSERT_EQ(g2, 13);
    // Free voices are there, and "other" ranks far lower, but the limit is the sample's own.
    EXPECT_EQ(get3d(gun, 4, 0, 1.9f), -1);
    int32_t g3 = get3d(gun, 4, 0, 2.5f);
    // Taken from the sample's own list, so the number playing stays at 2. The flag records that
    // old and new sound are the same sample.
    EXPECT_EQ(g3, g1);
    EXPECT_TRUE(SOURCEDESCS[g1].PEND_SAMESAMPLE);
    EXPECT_EQ(SOURCEDESCS[g1].PEND_OBJECTNR, 4u);
    EXPECT_EQ(SOURCEDESCS[o].DROPFADING, 0);
    // A limit of 0 with nothing playing: nothing to take over, nothing plays.
    EXPECT_EQ(get3d(never, 5, 0), -1);
    EXPECT_EQ(SAMPLEDESCS[never].PLAYBACKN, 0u);

    // The hand-over keeps the voice in the sample's list, now ranked by the new request.
    SOURCEFXPLAY(g3);
    ticks(7);
    EXPECT_EQ(SOURCEDESCS[g1].OBJECTREF, 4u);
    EXPECT_FLOAT_EQ(SOURCEDESCS[g1].PRIOWORK, 2.5f);
    EXPECT_EQ(SAMPLEDESCS[gun].PLAYBACKN, 2u);
    // The ranks are now 2.5 and 3.0, so the voice handed over is again the weakest and stays the
    // head of the list.
    EXPECT_EQ(SAMPLEDESCS[gun].SOURCEHEAD, static_cast<uint32_t>(g1));
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, ReplacedVoiceFadesOutAndStartsTheNewSoundOnTheSeventhTick) {
    // The smallest division has two positional voices, 11 and 12, so two sounds fill the group.
    open(13, 13);
    int32_t old = add_sample("old.wav", true, 1.0f);
    int32_t fresh = add_sample("new.wav", true, 1.0f);
    TRANSFERSAMPLES();
    for (uint32_t obj : {1u, 2u}) SOURCEFXPLAY(get3d(old, obj, 0));
    int32_t v = get3d(fresh, 9, 0, 2.0f);
    ASSERT_EQ(v, 11);
    SOURCEFXPLAY(v);
    EXPECT_EQ(source(v).plays, 1) << "only the old sound has started";
    // Playing a voice that is being handed over must not restart the old sound; the wish is noted
    // and carried out when the new one takes over.
    EXPECT_TRUE(SOURCEDESCS[v].PEND_PLAY);

    // The gain drops by 0.2 a tick and reaches 0 on the fifth. The sixth tick stays silent, and
    // the seventh brings the new sound.
    const float fades[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (int t = 0; t < 6; t++) {
        ticks(1);
        SCOPED_TRACE("tick " + std::to_string(t + 1));
        EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, static_cast<uint32_t>(old));
        EXPECT_EQ(SOURCEDESCS[v].OBJECTREF, 1u) << "still the old owner's";
        EXPECT_NEAR(source(v).floats[AL_GAIN], fades[t], 1e-6);
        EXPECT_EQ(source(v).state, AL_PLAYING);
    }
    // The old owner moving its voice does not undo the fade.
    SOURCEFXMOVE(v, 0, 0, 0, 0, 0, 1, 1);
    EXPECT_NEAR(source(v).floats[AL_GAIN], 0.0f, 1e-6);
    ticks(1);
    EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, static_cast<uint32_t>(fresh));
    EXPECT_EQ(SOURCEDESCS[v].OBJECTREF, 9u);
    EXPECT_EQ(SOURCEDESCS[v].DROPFADING, 0);
    // Only at the hand-over do buffer, owner and list membership change together, which is why
    // each sample then counts one voice.
    EXPECT_EQ(source(v).buffer, buffer_of(fresh));
    EXPECT_EQ(source(v).state, AL_PLAYING);
    EXPECT_EQ(source(v).plays, 2);
    EXPECT_FLOAT_EQ(source(v).floats[AL_GAIN], 1.0f);
    EXPECT_EQ(SAMPLEDESCS[old].PLAYBACKN, 1u);
    EXPECT_EQ(SAMPLEDESCS[fresh].PLAYBACKN, 1u);
    // Voice 11 now has rank 2.0 and has moved behind voice 12 with 1.0, so 12 would be replaced
    // next.
    EXPECT_EQ(group(SOURCEFX3DHEAD), (std::vector<uint32_t>{12, 11}));
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, StoppedVoicesAreFreedButHandOversComplete) {
    open(13, 13);
    int32_t s = add_sample("s.wav", false, 1.0f);
    int32_t p = add_sample("p.wav", true, 1.0f);
    TRANSFERSAMPLES();
    // A sound that ends frees its voice at the next update.
    int32_t v = get2d(s);
    SOURCEFXPLAY(v);
    // The fake does not end sounds by itself, so the test sets the state a finished sound would
    // have.
    source(v).state = AL_STOPPED;
    ticks(1);
    EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, SOUNDNONE);
    EXPECT_EQ(SAMPLEDESCS[s].PLAYBACKN, 0u);
    // Freeing also takes the buffer off the source, so no old sound can start when the voice is
    // used again.
    EXPECT_EQ(source(v).buffer, 0u);

    // A stop request fades out and stops on the seventh tick; the voice is then free.
    v = get3d(p, 3, 0);
    SOURCEFXPLAY(v);
    SOURCEFXSTOP(v);
    // Six ticks are still part of the fade; the source is stopped on the next one and freed within
    // the same tick.
    ticks(6);
    EXPECT_EQ(source(v).state, AL_PLAYING);
    ticks(1);
    EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, SOUNDNONE);
    EXPECT_EQ(SOURCEDESCS[v].OBJECTREF, SOUNDNONE);

    // The old sound ends while its voice is being handed over: the new one still comes, on
    // interface voices as on positional ones.
    for (bool positional : {false, true}) {
        SCOPED_TRACE(positional ? "positional" : "interface");
        // The second round needs all voices free and the lists empty, whatever the first one left
        // behind.
        SOURCEFXRESET();
        int32_t sample = positional ? p : s;
        std::vector<int32_t> voices;
        // Fills the group completely, 2 positional or 9 interface voices, since otherwise the next
        // request would get a free voice and no hand-over would happen.
        for (int i = 0; i < (positional ? 2 : 9); i++) {
            voices.push_back(positional ? get3d(sample, 1, 0) : get2d(sample));
            SOURCEFXPLAY(voices.back());
        }
        int32_t w = positional ? get3d(sample, 77, 0, 2.0f) : get2d(sample, 2.0f);
        ASSERT_EQ(w, voices.front());
        SOURCEFXPLAY(w);
        ticks(2);
        // The source stops two ticks into the fade. A voice that is being handed over must not be
        // freed for that, or the waiting request would be lost; with five more ticks it comes at
        // its usual time, the seventh.
        source(w).state = AL_STOPPED;
        ticks(5);
        EXPECT_EQ(SOURCEDESCS[w].SAMPLEREF, static_cast<uint32_t>(sample));
        // A freed voice would have rank 0; the 2.0 is that of the request that waited.
        EXPECT_FLOAT_EQ(SOURCEDESCS[w].PRIOWORK, 2.0f);
        EXPECT_EQ(source(w).state, AL_PLAYING);
        EXPECT_EQ(SOURCEDESCS[w].OBJECTREF, positional ? 77u : SOUNDNONE);
        EXPECT_TRUE(lists_consistent());
    }
}

TEST_F(VoiceTest, IntroLoopSamplesKeepTheirLoopPartQueued) {
    open(64, 64);
    int32_t parts = add_sample("parts.wav", true, 1.0f, 10, 2);
    int32_t nointro = add_sample("nointro.wav", true, 1.0f, 10, 2);
    SOUNDBUFFERS[nointro].INTRODATA = nullptr;
    SOUNDBUFFERS[nointro].INTROLEN = 0;
    TRANSFERSAMPLES();
    ALuint intro = AL_BUFFERS[SAMPLEDESCS[parts].BUFFERINTRO];
    ALuint loop = buffer_of(parts);
    int32_t v = get3d(parts, 1, 0);
    SOURCEFXPLAY(v);
    EXPECT_EQ(source(v).queue, (std::vector<ALuint>{intro, loop}));
    // The source's own looping would repeat the whole queue, the intro included, so the loop is
    // kept going by queueing its buffer again.
    EXPECT_EQ(source(v).ints[AL_LOOPING], AL_FALSE);
    ticks(1);
    EXPECT_EQ(source(v).queue.size(), 2u) << "nothing processed, nothing requeued";
    // Pretends the intro has been played. The update takes it off and adds the loop at the end, so
    // one buffer always waits behind the one being played and no gap arises.
    source(v).processed = 1;
    ticks(1);
    EXPECT_EQ(source(v).queue, (std::vector<ALuint>{loop, loop}));
    source(v).processed = 1;
    ticks(1);
    EXPECT_EQ(source(v).queue, (std::vector<ALuint>{loop, loop}));

    int32_t w = get3d(nointro, 1, 0);
    // Without an intro the loop part takes its place, so the queue has its two entries from the
    // start.
    EXPECT_EQ(source(w).queue, (std::vector<ALuint>{buffer_of(nointro), buffer_of(nointro)}));
}

TEST_F(VoiceTest, LoopingPositionalVoicesAreRankedAnewAsTheListenerMoves) {
    open(13, 13);
    int32_t hum = add_sample("hum.wav", true, 1.0f, 10, 1);
    int32_t shot = add_sample("shot.wav", true, 1.0f, 10, 0);
    TRANSFERSAMPLES();
    int32_t near = get3d(hum, 1, 0);
    int32_t far = get3d(hum, 2, 20000);
    SOURCEFXPLAY(near);
    SOURCEFXPLAY(far);
    // With the listener at the origin the far voice has rank 0.6 and the near one 1.0, so the far
    // one is the head.
    EXPECT_EQ(group(SOURCEFX3DHEAD), (std::vector<uint32_t>{static_cast<uint32_t>(far), static_cast<uint32_t>(near)}));
    // The listener now stands at the far voice. The next tick computes both ranks anew, which
    // swaps them and therefore reorders the group and the sample's list.
    LISTENERX = 20000;
    ticks(1);
    EXPECT_EQ(group(SOURCEFX3DHEAD), (std::vector<uint32_t>{static_cast<uint32_t>(near), static_cast<uint32_t>(far)}));
    EXPECT_FLOAT_EQ(SOURCEDESCS[far].PRIOWORK, 1.0f);
    EXPECT_EQ(SAMPLEDESCS[hum].SOURCEHEAD, static_cast<uint32_t>(near));
    // So a new request now competes with the voice that has become the weaker one.
    EXPECT_EQ(get3d(shot, 3, 20000, 0.7f), near);
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, GlobalFadeTakesElevenTicksAndThenPausesOrStops) {
    open(13, 13);
    int32_t s = add_sample("s.wav", false, 1.0f);
    TRANSFERSAMPLES();
    int32_t v = get2d(s);
    SOURCEFXPLAY(v);
    fake_play(AL_SOURCES[0]);  // something on the music voice, which effects fades never touch

    // Mode 1 fades to silence and then pauses, mode 0 fades back in, and mode 2 fades out and then
    // stops.
    SOUNDFADE(1);
    // Each tick changes the gain by 0.1, so it is about 0.5 after five. Ten ticks do not yet
    // complete the fade; the eleventh does and sets the value to exactly 0.
    for (int t = 1; t <= 10; t++) {
        ticks(1);
        EXPECT_TRUE(GAINFADING) << "tick " << t;
        EXPECT_EQ(source(v).state, AL_PLAYING);
        if (t == 5) {
            EXPECT_NEAR(source(v).floats[AL_GAIN], 0.5f, 1e-6);
        }
    }
    ticks(1);
    EXPECT_FALSE(GAINFADING);
    EXPECT_EQ(GAINFADEVAL, 0.0);
    EXPECT_EQ(source(v).state, AL_PAUSED);
    EXPECT_EQ(source(0).state, AL_PLAYING);

    SOUNDFADE(0);
    // Resuming has to come before the rise, or the fade-in would run on paused sources and not be
    // heard.
    EXPECT_EQ(source(v).state, AL_PLAYING) << "resumed at once";
    ticks(10);
    EXPECT_TRUE(GAINFADING);
    EXPECT_LT(GAINFADEVAL, 1.0);
    ticks(1);
    EXPECT_FALSE(GAINFADING);
    EXPECT_EQ(GAINFADEVAL, 1.0);
    EXPECT_FLOAT_EQ(source(v).floats[AL_GAIN], 1.0f);

    SOUNDFADE(2);
    ticks(11);
    EXPECT_EQ(source(v).state, AL_STOPPED);
    EXPECT_EQ(source(0).state, AL_PLAYING);
    // The stopped voice is still an ordinary ended sound, so the update of the voices frees it
    // like any other.
    ticks(1);
    EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, SOUNDNONE);

    // A fade asked for without a new target still ends.
    SOUNDFADE(7);
    ticks(1);
    EXPECT_FALSE(GAINFADING);
}

TEST_F(VoiceTest, PauseStopVolumeAndPitchReachEveryEffectVoice) {
    open(64, 64);
    int32_t s = add_sample("s.wav", false, 1.0f);
    int32_t p = add_sample("p.wav", true, 1.0f);
    SAMPLEDESCS[p].VOLUME = 0.5f;
    TRANSFERSAMPLES();
    int32_t a = get2d(s), b = get3d(p, 1, 0);
    SOURCEFXPLAY(a);
    SOURCEFXPLAY(b);
    fake_play(AL_SOURCES[0]);
    // The first flag selects the music, the second the other voices, and the third says whether to
    // pause or to resume.
    SOUNDPAUSE(false, true, true);
    EXPECT_EQ(source(a).state, AL_PAUSED);
    EXPECT_EQ(source(b).state, AL_PAUSED);
    EXPECT_EQ(source(0).state, AL_PLAYING);
    SOUNDPAUSE(true, false, true);
    EXPECT_EQ(source(0).state, AL_PAUSED);
    SOUNDPAUSE(true, true, false);
    EXPECT_EQ(source(a).state, AL_PLAYING);
    EXPECT_EQ(source(0).state, AL_PLAYING);

    // Each voice keeps its own share: the interface sound gets 0.4, the positional one 0.4 * 0.5 =
    // 0.2 because of its sample volume.
    VOLUMENONMUSIC(0.4f);
    EXPECT_FLOAT_EQ(source(a).floats[AL_GAIN], 0.4f);
    EXPECT_FLOAT_EQ(source(b).floats[AL_GAIN], 0.2f);
    FTIME = 0.25;
    // Applies a changed FTIME to sounds already playing; without the call they would keep the
    // pitch they started with.
    SOUNDPITCH();
    EXPECT_FLOAT_EQ(source(b).floats[AL_PITCH], 0.25f);

    // Stops interface and positional voices together; the music source is not part of it.
    SOUNDSTOP(true, true);
    EXPECT_EQ(source(a).state, AL_STOPPED);
    EXPECT_EQ(source(b).state, AL_STOPPED);
    EXPECT_EQ(source(0).state, AL_PLAYING);
}

TEST_F(VoiceTest, ResetStopsWhatStillPlays) {
    open(64, 64);
    int32_t hum = add_sample("hum.wav", true, 1.0f, 10, 1);
    TRANSFERSAMPLES();
    int32_t v = get3d(hum, 1, 0);
    SOURCEFXPLAY(v);
    // Resets in the middle of a looping sound, which would never end by itself. The voice has to
    // be stopped and its buffer taken off, and the sample's count has to return to 0.
    SOURCEFXRESET();
    EXPECT_EQ(source(v).state, AL_STOPPED);
    EXPECT_EQ(source(v).buffer, 0u);
    EXPECT_EQ(SOURCEDESCS[v].SAMPLEREF, SOUNDNONE);
    EXPECT_EQ(SAMPLEDESCS[hum].PLAYBACKN, 0u);
    EXPECT_TRUE(lists_consistent());
}

TEST_F(VoiceTest, ListsStayConsistentThroughRandomPlay) {
    // 24 voices leave 13 positional ones next to the nine for the interface, few enough that
    // groups fill up and voices are taken over often.
    open(24, 24);
    std::vector<int32_t> samples;
    // The six samples mix the cases: even numbers are positional, priorities run from 0.5 to 1.75,
    // the loop mode takes turns, and the limit equals the number, so sample 0 may never play.
    for (int i = 0; i < 6; i++)
        samples.push_back(add_sample("s" + std::to_string(i) + ".wav", i % 2 == 0, 0.5f + 0.25f * static_cast<float>(i),
                                     static_cast<uint32_t>(i), i % 3));
    TRANSFERSAMPLES();
    // The fixed seed repeats the same run with the same build, so a step reported as failing can
    // be reached again.
    std::mt19937 rng(20240611);
    auto pick = [&](int N) { return static_cast<int>(rng() % static_cast<uint32_t>(N)); };
    for (int step = 0; step < 4000; step++) {
        int what = pick(10);
        // Of ten outcomes four are requests, two are ticks, and one each is a stop, an ended
        // sound, a moved listener and a processed buffer.
        if (what < 4) {
            int32_t s = samples[static_cast<size_t>(pick(6))];
            float prio = 0.1f * static_cast<float>(pick(20));
            int32_t v = SAMPLEDESCS[s]._3D
                            ? SOURCEFXGET(static_cast<uint32_t>(s), static_cast<uint32_t>(pick(50)), prio,
                                          static_cast<float>(pick(40000) - 20000),
                                          static_cast<float>(pick(40000) - 20000), 0, 0, 0, 1, 1, pick(4) == 0)
                            : get2d(s, prio);
            // About one claimed voice in five is not started, which covers owners that never call
            // play. A refused request passes -1 on here.
            if (pick(5) != 0) SOURCEFXPLAY(v);
        } else if (what == 4) {
            // Starts at 2, because voices 0 and 1 belong to music and speech and are in neither
            // group.
            int32_t v = 2 + pick(SOURCEMAXN - 2);
            if (SOURCEDESCS[v].SAMPLEREF != SOUNDNONE) SOURCEFXSTOP(v);
        } else if (what == 5) {
            int32_t v = 2 + pick(SOURCEMAXN - 2);
            if (SOURCEDESCS[v].SAMPLEREF != SOUNDNONE) source(v).state = AL_STOPPED;  // the sound ended
        } else if (what == 6) {
            LISTENERX = static_cast<float>(pick(40000) - 20000);
            LISTENERY = static_cast<float>(pick(40000) - 20000);
        } else if (what == 7) {
            int32_t v = 2 + pick(SOURCEMAXN - 2);
            // Only queues with more than one entry qualify, so a sound with a single buffer is not
            // marked as processed.
            if (source(v).queue.size() > 1) source(v).processed = 1;
        } else {
            ticks(1);
        }
        // Checked after each step and not just at the end, so the message names the step that
        // broke a list. The assertion ends the test there, before the damage can spread.
        ASSERT_TRUE(lists_consistent()) << "after step " << step << " (" << what << ")";
    }
}
