// Audio devices, the samples in memory and their upload into buffers.
#include "framework/sound.h"

#include <AL/efx.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "framework/binfile.h"
#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/textfile.h"

// Finds the output devices OpenAL can open, opens one with its sources and buffers, and brings WAV
// samples from disk to it. SOUND_INIT probes, picks and opens; LOADSAMPLES then fills SOUNDBUFFERS
// from a folder, and TRANSFERSAMPLES, which needs the open device and the loaded samples, uploads
// them. One index stands for the same sample in SAMPLEFILES, SOUNDBUFFERS and SAMPLEDESCS. The
// library is reached through the table sound_api. Failures go to DOERROR and the function returns,
// so callers test ISERROR before going on.
STRINGLIST AUDIODEVICENAMELIST;
// Index into AUDIODEVICENAMELIST, as is AUDIOENTRYDEFAULT; -1 means no entry is chosen, or that
// the system's default device is not among the usable ones.
int32_t AUDIOENTRY = -1;
int32_t AUDIOENTRYDEFAULT = -1;
std::string AUDIODEVICE;
int32_t AUDIOCHANNELN = 0;
// Set when the library cannot list devices: the one list entry then holds a made-up name, so
// devices are opened with a null name instead.
bool AUDIODEFAULTONLY = false;
ALCdevice* AL_DEVICE = nullptr;
ALCcontext* AL_CONTEXT = nullptr;
// AL names, 0 while no device is open. Other code refers to a buffer by its index in this array,
// not by the AL name.
ALuint AL_BUFFERS[AL_BUFFERMAXN];
ALuint AL_SOURCES[SOURCEDESCMAXN];

STRINGLIST SAMPLEFILES;
TSOUNDBUFFER SOUNDBUFFERS[SAMPLEMAXN];
TSAMPLEDESC SAMPLEDESCS[SAMPLEMAXN];

// No effect slot is ever used: a context asks for no auxiliary sends, which spares each voice
// its send mixing buffers (several MB with OpenAL Soft's default of two sends).
const ALCint CONTEXTATTRIBUTES[3] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

namespace {

constexpr int32_t CODE_EOF = 38;            // Windows: the file ends before what was read
constexpr uint32_t SAMPLEFREQMAX = 192000;  // beyond this no device plays it
constexpr int32_t ATTRIBUTEMAXN = 65536;    // sanity bound of a device's attribute list
constexpr int32_t DEVICEMINMONO = 20;       // a usable device has this many mono sources
constexpr int32_t DEVICEMINSTEREO = 1;      // and a stereo one

const char* const DEFAULTDEVICENAME = "Default Audio Device";

int32_t al_buffern = 0;  // buffers generated on the open device
int32_t al_sourcen = 0;  // sources generated on the open device

std::string num(int64_t V) { return std::to_string(V); }

// Each slot owns its DATA block, and only that pointer is deleted. Assigning a fresh record
// afterwards also drops the lengths and the loop, intro and extro pointers, so nothing still
// refers to the freed block.
void free_sample_data() {
    for (TSOUNDBUFFER& b : SOUNDBUFFERS) {
        delete[] b.DATA;
        b = TSOUNDBUFFER();
    }
}

// ---- device probing ----

struct device_found {
    std::string NAME;
    int32_t MONO = 0;
    int32_t STEREO = 0;
};

// Turns the library's packed list into strings: "A\0BC\0\0" gives "A" and "BC". A null list gives
// none, and the count stops at 1000 should the closing empty name never come.
std::vector<std::string> split_names(const ALCchar* LIST) {
    std::vector<std::string> names;
    if (LIST == nullptr) return names;
    // A sequence of zero-terminated names, ended by an empty one.
    while (*LIST != '\0' && names.size() < 1000) {
        names.emplace_back(LIST);
        // The extra 1 steps over the name's own terminator, landing on the next name or on the
        // empty one that ends the list.
        LIST += names.back().size() + 1;
    }
    return names;
}

// Opens NAME, takes a context on it and reads its source counts; false when it does not open
// or takes no context.  A context that cannot be made current or a device that cannot report
// its attributes is fatal.
bool probe_device(device_found& D) {
    ALCdevice* dev = sound_api.alcOpenDevice(AUDIODEFAULTONLY ? nullptr : D.NAME.c_str());
    if (dev == nullptr) return false;
    ALCcontext* ctx = sound_api.alcCreateContext(dev, CONTEXTATTRIBUTES);
    if (ctx == nullptr) {
        sound_api.alcCloseDevice(dev);
        return false;
    }
    // Undoes the probe in the order OpenAL needs: a context must not be current when it is
    // destroyed, and a device closes only once its contexts are gone.
    auto release = [&]() {
        sound_api.alcMakeContextCurrent(nullptr);
        sound_api.alcDestroyContext(ctx);
        sound_api.alcCloseDevice(dev);
    };
    if (!sound_api.alcMakeContextCurrent(ctx)) {
        // The error is read before release(), because the device handle can no longer be asked
        // once it is closed.
        ALCenum err = sound_api.alcGetError(dev);
        release();
        DOERROR("openal context could not be activated - " + num(err));
        return false;
    }
    // Reading the error also clears it, so the check after the next query reports that query and
    // not an older failure.
    sound_api.alcGetError(dev);
    ALCint size = 0;
    sound_api.alcGetIntegerv(dev, ALC_ATTRIBUTES_SIZE, 1, &size);
    if (ALCenum err = sound_api.alcGetError(dev); err != ALC_NO_ERROR) {
        release();
        DOERROR("reading attributesize " + num(err));
        return false;
    }
    if (size < 0) size = 0;
    std::vector<ALCint> attrs;
    try {
        // An absurd size reported by the driver takes the same path as a failed allocation.
        if (size > ATTRIBUTEMAXN) throw std::bad_alloc();
        attrs.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        release();
        DOERROR("out of memory");
        return false;
    }
    if (size > 0) sound_api.alcGetIntegerv(dev, ALC_ALL_ATTRIBUTES, size, attrs.data());
    if (ALCenum err = sound_api.alcGetError(dev); err != ALC_NO_ERROR) {
        release();
        DOERROR("reading attributes " + num(err));
        return false;
    }
    // The attributes are pairs of key and value ended by a 0 key. Testing i + 1 keeps the value
    // inside the vector even when the list has an odd length or no terminator.
    for (size_t i = 0; i + 1 < attrs.size() && attrs[i] != 0; i += 2) {
        if (attrs[i] == ALC_MONO_SOURCES) D.MONO = attrs[i + 1];
        if (attrs[i] == ALC_STEREO_SOURCES) D.STEREO = attrs[i + 1];
    }
    release();
    // The counts stay 0 when the device does not report them, and it is then turned down like one
    // with too few sources. This false raises no error, so GET_DEVICES just moves on to the next
    // name.
    return D.MONO >= DEVICEMINMONO && D.STEREO >= DEVICEMINSTEREO;
}

// ---- WAV files ----

// The whole file; false with CODE set when it cannot be opened (OPENED false) or read.
bool read_whole_file(const std::string& PATH, std::vector<uint8_t>& DATA, int32_t& CODE, bool& OPENED, bool& NOMEM) {
    // The two flags let the caller word its message: NOMEM for a failed allocation, OPENED false
    // for a file that did not open, and otherwise a read error. CODE is left alone when NOMEM is
    // set.
    OPENED = false;
    NOMEM = false;
    std::string real = text_resolve_path(PATH);
    file_ptr f(std::fopen(real.c_str(), "rb"));
    if (!f) {
        CODE = text_error_code(errno, real);
        return false;
    }
    OPENED = true;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) {
        CODE = text_error_code(errno, real);
        return false;
    }
    long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) {
        CODE = text_error_code(errno, real);
        return false;
    }
    try {
        // Files of 2 GB and more are refused as out of memory, which keeps the size within 31
        // bits.
        if (size > 0x7fffffffL) throw std::bad_alloc();
        DATA.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        NOMEM = true;
        return false;
    }
    if (size > 0 && std::fread(DATA.data(), 1, DATA.size(), f.get()) != DATA.size()) {
        // A short read without a stream error means the file ended early; errno says nothing
        // useful then, so the fixed end-of-file code is given.
        CODE = std::ferror(f.get()) ? text_error_code(errno, real) : CODE_EOF;
        return false;
    }
    return true;
}

// Uploads LEN bytes at DATA into the next free buffer; false after the fatal error.
bool upload_part(int32_t& NEXT, const uint8_t* DATA, uint32_t LEN, uint32_t FREQ, int32_t& BUFFERNR,
                 const std::string& NAME, const char* WHAT) {
    // Clears any older error, so that the check below speaks for this upload alone.
    sound_api.alGetError();
    sound_api.alBufferData(AL_BUFFERS[NEXT], AL_FORMAT_MONO16, DATA, static_cast<ALsizei>(LEN),
                           static_cast<ALsizei>(FREQ));
    if (ALenum err = sound_api.alGetError(); err != AL_NO_ERROR) {
        DOERROR("wav " + NAME + WHAT + num(err));
        return false;
    }
    // BUFFERNR receives the index into AL_BUFFERS. NEXT moves on only after a successful upload,
    // so a failed one uses up no buffer.
    BUFFERNR = NEXT++;
    return true;
}

}  // namespace

// ---- the library table ----

namespace {
TSOUNDAPI real_api() {
    TSOUNDAPI a;
    a.alcIsExtensionPresent = alcIsExtensionPresent;
    a.alcGetString = alcGetString;
    a.alcOpenDevice = alcOpenDevice;
    a.alcCloseDevice = alcCloseDevice;
    a.alcCreateContext = alcCreateContext;
    a.alcDestroyContext = alcDestroyContext;
    a.alcMakeContextCurrent = alcMakeContextCurrent;
    a.alcGetIntegerv = alcGetIntegerv;
    a.alcGetError = alcGetError;
    a.alGetError = alGetError;
    a.alGenBuffers = alGenBuffers;
    a.alDeleteBuffers = alDeleteBuffers;
    a.alBufferData = alBufferData;
    a.alGenSources = alGenSources;
    a.alDeleteSources = alDeleteSources;
    a.alSourcePlay = alSourcePlay;
    a.alSourceStop = alSourceStop;
    a.alSourcePause = alSourcePause;
    a.alSourceRewind = alSourceRewind;
    a.alSourcei = alSourcei;
    a.alSourcef = alSourcef;
    a.alSource3f = alSource3f;
    a.alGetSourcei = alGetSourcei;
    a.alSourceQueueBuffers = alSourceQueueBuffers;
    a.alSourceUnqueueBuffers = alSourceUnqueueBuffers;
    a.alListenerfv = alListenerfv;
    return a;
}
}  // namespace

// Device and sample code calls OpenAL through this table, so replacing an entry redirects those
// calls; sound_api_reset puts the linked library's functions back.
TSOUNDAPI sound_api = real_api();

void sound_api_reset() { sound_api = real_api(); }

// The number of sources really generated, which is 0 while no device is open, unlike
// AUDIOCHANNELN, which holds the number asked for.
int32_t sound_source_count() { return al_sourcen; }

// ---- devices ----

void EVAL_AUDIODEVICE(const std::string& S, int32_t& CHN, std::string& DEV) {
    // Splits at the first blank only, since device names may contain blanks themselves: "32 My
    // Device" gives 32 and "My Device". Text without a blank is taken as a count alone and leaves
    // DEV empty.
    size_t blank = S.find(' ');
    std::string count = blank == std::string::npos ? S : S.substr(0, blank);
    DEV = blank == std::string::npos ? std::string() : S.substr(blank + 1);
    CHN = 0;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), v);
    // The whole word has to be a number that fits: "32x", an empty word or an overflowing value
    // all leave CHN at 0.
    if (ec == std::errc() && end == count.data() + count.size()) CHN = v;
}

// Compares names only, not the channel counts in front of them. The first match wins, and without
// a match AUDIOENTRY keeps its value, which is how SOUND_INIT falls back to the default device.
void FIND_AUDIOENTRY() {
    for (int32_t i = 0; i < AUDIODEVICENAMELIST.N; i++) {
        int32_t chn = 0;
        std::string dev;
        EVAL_AUDIODEVICE(AUDIODEVICENAMELIST.LIST[static_cast<size_t>(i)], chn, dev);
        if (dev == AUDIODEVICE) {
            AUDIOENTRY = i;
            return;
        }
    }
}

void GET_DEVICES() {
    AUDIOENTRYDEFAULT = -1;
    AUDIODEFAULTONLY = false;
    std::string defname;
    std::vector<std::string> names;
    auto text = [](const ALCchar* S) { return S == nullptr ? std::string() : std::string(S); };
    // The wider "enumerate all" extension is tried first, then the older one. Default name and
    // list come from the same extension, since the two are compared by text further down.
    if (sound_api.alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
        defname = text(sound_api.alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER));
        names = split_names(sound_api.alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    } else if (sound_api.alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")) {
        defname = text(sound_api.alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER));
        names = split_names(sound_api.alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    } else {
        defname = DEFAULTDEVICENAME;
        names.push_back(DEFAULTDEVICENAME);
        AUDIODEFAULTONLY = true;
    }

    std::vector<device_found> usable;
    for (const std::string& name : names) {
        device_found d;
        d.NAME = name;
        bool ok = probe_device(d);
        // A false from the probe may mean an unsuitable device or a fatal error; only the latter
        // ends the search.
        if (ISERROR()) return;
        if (ok) usable.push_back(d);
    }
    if (usable.empty()) {
        DOERROR("no appropriate audiodevice available");
        return;
    }
    GET_STRINGLIST(AUDIODEVICENAMELIST, static_cast<int32_t>(usable.size()), false);
    // A list of another length than asked for means its allocation failed, and the loop below
    // would write past its end.
    if (AUDIODEVICENAMELIST.N != static_cast<int32_t>(usable.size())) {
        DOERROR("audiodevicenamelist out of memory");
        return;
    }
    for (size_t n = 0; n < usable.size(); n++) {
        const device_found& d = usable[n];
        // The probe has made sure of at least one stereo source, so exactly one is added to the
        // mono ones: 31 mono and 4 stereo give 32 voices, as far as SOURCEDESCMAXN allows.
        int32_t voices = std::min(d.MONO + std::min(d.STEREO, 1), SOURCEDESCMAXN);
        // Count, blank, name: the form EVAL_AUDIODEVICE takes apart again when the entry is looked
        // up or opened.
        std::string entry = short_text(num(voices) + " " + d.NAME);
        AUDIODEVICENAMELIST.LIST[n] = entry;
        LOGENTRY("device " + num(static_cast<int64_t>(n)) + ": " + entry);
        if (d.NAME == defname) AUDIOENTRYDEFAULT = static_cast<int32_t>(n);
    }
    // May be -1 when the default device was not usable; SOUND_INIT turns that into entry 0.
    AUDIOENTRY = AUDIOENTRYDEFAULT;
}

void SOUND_INIT(std::string& SMODE) {
    // The handles are set to null without closing anything, so a device that is still open has to
    // go through CLOSE_DEVICE before this is called.
    AL_DEVICE = nullptr;
    AL_CONTEXT = nullptr;
    al_buffern = 0;
    al_sourcen = 0;
    free_sample_data();
    FREE_STRINGLIST(AUDIODEVICENAMELIST);
    add_exitproc(SOUND_EXIT);

    GET_DEVICES();
    if (ISERROR()) return;
    // A mode starting with '?' skips the lookup and keeps the default device. An empty one is
    // looked up, but matches no device name and so ends at the default as well.
    if (SMODE.empty() || SMODE[0] != '?') {
        EVAL_AUDIODEVICE(SMODE, AUDIOCHANNELN, AUDIODEVICE);
        FIND_AUDIOENTRY();
    }
    if (AUDIOENTRY < 0 || AUDIOENTRY >= AUDIODEVICENAMELIST.N) AUDIOENTRY = 0;

    // The caller's string is overwritten with the entry chosen. The device therefore opens with
    // the voice count found by the probe, not with the count that came in SMODE.
    SMODE = AUDIODEVICENAMELIST.LIST[static_cast<size_t>(AUDIOENTRY)];
    LOGENTRY("appropriate audiodevice determined: " + SMODE);
    OPEN_DEVICE(SMODE);
    if (ISERROR()) return;
    LOGENTRY("audiodevice opened");
    LOGENTRY("sound started");
}

void OPEN_DEVICE(const std::string& SMODE) {
    if (AL_DEVICE != nullptr) CLOSE_DEVICE();
    EVAL_AUDIODEVICE(SMODE, AUDIOCHANNELN, AUDIODEVICE);
    // A negative count becomes 0, and one above the size of AL_SOURCES is cut, because
    // alGenSources writes that many names into the array.
    AUDIOCHANNELN = std::clamp(AUDIOCHANNELN, 0, SOURCEDESCMAXN);

    AL_DEVICE = sound_api.alcOpenDevice(AUDIODEFAULTONLY ? nullptr : AUDIODEVICE.c_str());
    if (AL_DEVICE == nullptr) {
        // With no device to ask, the error of a failed open is read from the null device.
        DOERROR("openal device could not be opened - " + num(sound_api.alcGetError(nullptr)));
        return;
    }
    AL_CONTEXT = sound_api.alcCreateContext(AL_DEVICE, CONTEXTATTRIBUTES);
    if (AL_CONTEXT == nullptr) {
        DOERROR("openal context could not be created - " + num(sound_api.alcGetError(AL_DEVICE)));
        return;
    }
    if (!sound_api.alcMakeContextCurrent(AL_CONTEXT)) {
        DOERROR("openal context could not be activated - " + num(sound_api.alcGetError(AL_DEVICE)));
        return;
    }

    sound_api.alGetError();
    sound_api.alGenBuffers(AL_BUFFERMAXN, AL_BUFFERS);
    if (ALenum err = sound_api.alGetError(); err != AL_NO_ERROR) {
        DOERROR("reserving al-buffers " + num(err));
        return;
    }
    // Set only after the names were generated; CLOSE_DEVICE relies on al_buffern and al_sourcen to
    // delete just what exists, even when opening stopped halfway.
    al_buffern = AL_BUFFERMAXN;
    if (AUDIOCHANNELN > 0) {
        sound_api.alGenSources(AUDIOCHANNELN, AL_SOURCES);
        if (ALenum err = sound_api.alGetError(); err != AL_NO_ERROR) {
            DOERROR("reserving al-sources " + num(err));
            return;
        }
    }
    al_sourcen = AUDIOCHANNELN;

    // Music and speech play at the listener.
    for (int32_t v = 0; v < std::min(al_sourcen, 2); v++) {
        sound_api.alSourcef(AL_SOURCES[v], AL_ROLLOFF_FACTOR, 0.0f);
        // A relative source takes its position from the listener, so moving the listener leaves it
        // where it is heard. Voices 0 and 1 are treated this way, or fewer if the device has fewer
        // sources.
        sound_api.alSourcei(AL_SOURCES[v], AL_SOURCE_RELATIVE, AL_TRUE);
        sound_api.alSourcei(AL_SOURCES[v], AL_LOOPING, AL_FALSE);
    }
}

// Takes things down in reverse order of OPEN_DEVICE. Each step tests its own count or handle and
// clears it, so a half-opened device is handled and a second call finds nothing to do.
void CLOSE_DEVICE() {
    if (al_sourcen > 0) {
        for (int32_t v = 0; v < al_sourcen; v++) {
            sound_api.alSourceStop(AL_SOURCES[v]);
            // Detaches the buffer, as OpenAL refuses to delete a buffer that a source still holds.
            sound_api.alSourcei(AL_SOURCES[v], AL_BUFFER, 0);
        }
        sound_api.alDeleteSources(al_sourcen, AL_SOURCES);
        std::fill(std::begin(AL_SOURCES), std::end(AL_SOURCES), 0u);
        al_sourcen = 0;
    }
    if (al_buffern > 0) {
        sound_api.alDeleteBuffers(al_buffern, AL_BUFFERS);
        std::fill(std::begin(AL_BUFFERS), std::end(AL_BUFFERS), 0u);
        al_buffern = 0;
    }
    if (AL_CONTEXT != nullptr) {
        sound_api.alcMakeContextCurrent(nullptr);
        sound_api.alcDestroyContext(AL_CONTEXT);
        AL_CONTEXT = nullptr;
    }
    if (AL_DEVICE != nullptr) {
        sound_api.alcCloseDevice(AL_DEVICE);
        AL_DEVICE = nullptr;
    }
}

void SOUND_EXIT() {
    FREE_STRINGLIST(SAMPLEFILES);
    CLOSE_DEVICE();
    LOGENTRY("audiodevice closed");
    free_sample_data();
    FREE_STRINGLIST(AUDIODEVICENAMELIST);
    LOGENTRY("sound done");
}

// ---- samples ----

void LOADWAVMONO16(const std::string& FILENAME, int32_t BUFFERNR) {
    // The slot number is checked before the file is touched, as it later indexes SOUNDBUFFERS.
    if (BUFFERNR < 0 || BUFFERNR >= SAMPLEMAXN) {
        DOERROR("wav " + FILENAME + " has no sample slot " + num(BUFFERNR));
        return;
    }
    std::vector<uint8_t> file;
    int32_t code = 0;
    bool opened = false, nomem = false;
    if (!read_whole_file(FILENAME, file, code, opened, nomem)) {
        if (nomem)
            DOERROR("reserving working-mem for wav " + FILENAME + " out of memory");
        else if (!opened)
            DOERROR("opening wav " + FILENAME + " " + num(code));
        else
            DOERROR("reading wav-header " + FILENAME + " " + num(code));
        return;
    }
    const size_t size = file.size();
    // 44 bytes is the smallest plain file: 12 for the RIFF header, 8 + 16 for the format chunk and
    // 8 for the data chunk's header. It also covers the fixed offsets compared below.
    if (size < 44) {
        DOERROR("reading wav-header " + FILENAME + " " + num(CODE_EOF));
        return;
    }
    const std::string nopcm = "wav " + FILENAME + " is no wave pcm (uncompressed)";
    const uint8_t* p = file.data();
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        DOERROR(nopcm);
        return;
    }

    // Walk the chunks: each is an id, a length and the body, padded to an even length.  The
    // format chunk may be longer than the 16 bytes we read, and other chunks may come anywhere.
    bool fmtseen = false;
    uint32_t rate = 0;
    size_t datapos = 0;
    uint32_t datalen = 0;
    bool dataseen = false;
    // The first chunk follows the 12-byte RIFF header. The position has 64 bits, so adding a chunk
    // length near the 32-bit limit cannot wrap around and send the walk backwards.
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* c = p + pos;
        uint32_t len = get_u32(c + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            // Leaving the loop here, or at a data chunk that comes before the format, keeps
            // dataseen false, and the file is reported as no PCM wave.
            if (len < 16 || body + 16 > size) break;
            const uint8_t* f = p + body;
            uint16_t tag = get_u16(f), channels = get_u16(f + 2), bits = get_u16(f + 14);
            rate = get_u32(f + 4);
            if (tag != 1) {
                DOERROR(nopcm);
                return;
            }
            if (channels != 1) {
                DOERROR("wav " + FILENAME + " is not mono");
                return;
            }
            if (bits != 16) {
                DOERROR("wav " + FILENAME + " is " + num(bits) + "-bit, not 16-bit");
                return;
            }
            fmtseen = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!fmtseen) break;
            // Written as a subtraction so that no sum can overflow; the loop condition guarantees
            // that body is not beyond size.
            if (len > size - body) {
                DOERROR("reading wav-data " + FILENAME + " " + num(CODE_EOF));
                return;
            }
            datapos = static_cast<size_t>(body);
            datalen = len & ~1u;  // whole 16-bit samples only
            dataseen = true;
            break;
        }
        // The length field leaves out the padding byte: a 5-byte body at 44 puts the next chunk at
        // 44 + 5 + 1 = 50.
        pos = body + len + (len & 1u);
    }
    if (!dataseen) {
        DOERROR(nopcm);
        return;
    }
    if (rate == 0 || rate > SAMPLEFREQMAX) {
        DOERROR("wav " + FILENAME + " has an unplayable sample rate of " + num(rate) + " Hz");
        return;
    }

    // 10 ms of silence in whole 16-bit samples; taken from the rate, so it always matches the
    // lead-in the sound definitions count their loop positions from.
    uint32_t silence = rate * 2 / 100;
    // At 44100 Hz this is 882 bytes, or 441 samples. At 22050 Hz it comes to 441 bytes, half a
    // sample too many, and is raised to 442; an odd lead-in would shift the bytes of every sample
    // after it.
    if (silence % 2 != 0) silence++;
    uint32_t total = silence + datalen;
    uint8_t* block = new (std::nothrow) uint8_t[total];
    if (block == nullptr) {
        DOERROR("reserving working-mem for wav " + FILENAME + " out of memory");
        return;
    }
    std::memset(block, 0, silence);
    // WAV samples are little-endian while AL_FORMAT_MONO16 expects the machine's own order, so a
    // big-endian machine converts them one by one.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(block + silence, p + datapos, datalen);
    } else {
        for (uint32_t i = 0; i < datalen; i += 2) {
            uint16_t v = get_u16(p + datapos + i);
            std::memcpy(block + silence + i, &v, 2);
        }
    }

    TSOUNDBUFFER& b = SOUNDBUFFERS[BUFFERNR];
    // The old block goes only now that the new one is complete; each failure above returns with
    // the slot unchanged. The fresh record also clears part pointers into the old block, so loop
    // parts have to be set again after loading.
    delete[] b.DATA;
    b = TSOUNDBUFFER();
    b.DATALEN = total;
    b.SAMPLEFREQ = rate;
    b.DATA = block;
    LOGENTRY(FILENAME + " " + num(rate) + " " + num(total));
}

void LOADSAMPLES(const std::string& SAMPLEFOLDER) {
    free_sample_data();
    GET_STRINGLIST_FROM_DIR(SAMPLEFOLDER, "*", SAMPLEFILES, false, false);
    if (ISERROR()) return;
    if (SAMPLEFILES.N == 0) {
        DOERROR("no samples found in " + SAMPLEFOLDER);
        return;
    }
    LOGENTRY(num(SAMPLEFILES.N) + " samples found");
    // Tested before the loop because the position in the list becomes the slot number.
    if (SAMPLEFILES.N > SAMPLEMAXN) {
        DOERROR("too many samples (more than " + num(SAMPLEMAXN) + ")");
        return;
    }
    for (int32_t i = 0; i < SAMPLEFILES.N; i++) {
        LOADWAVMONO16(SAMPLEFOLDER + "/" + SAMPLEFILES.LIST[static_cast<size_t>(i)], i);
        if (ISERROR()) return;
    }
}

void TRANSFERSAMPLES() {
    // Relies on LOADSAMPLES having put file i into slot i. Slots without data are skipped in both
    // passes.
    int32_t n = std::min(SAMPLEFILES.N, SAMPLEMAXN);
    // Count the parts first, so that a set too large for the buffers uploads nothing.
    int32_t parts = 0;
    // Must count exactly what the second pass uploads. For example, a mode 2 sample with an intro
    // but no extro counts 1 + 1 + 0 = 2 and a plain one 1, so the pair needs 3 buffers.
    for (int32_t i = 0; i < n; i++) {
        const TSOUNDBUFFER& b = SOUNDBUFFERS[i];
        if (b.DATA == nullptr) continue;
        if (sound_loop_mode(SAMPLEDESCS[i], b) == 2)
            parts += (b.INTRODATA != nullptr && b.INTROLEN > 0) + 1 + (b.EXTRODATA != nullptr && b.EXTROLEN > 0);
        else
            parts++;
    }
    if (parts > AL_BUFFERMAXN - AL_BUFFERSAMPLEFIRST) {
        DOERROR("too many sample parts (more than " + num(AL_BUFFERMAXN - AL_BUFFERSAMPLEFIRST) + ")");
        return;
    }

    // Each transfer starts again at the first sample buffer and refills from there; the buffers
    // below AL_BUFFERSAMPLEFIRST are left alone.
    int32_t next = AL_BUFFERSAMPLEFIRST;
    for (int32_t i = 0; i < n; i++) {
        TSAMPLEDESC& d = SAMPLEDESCS[i];
        const TSOUNDBUFFER& b = SOUNDBUFFERS[i];
        const std::string& name = SAMPLEFILES.LIST[static_cast<size_t>(i)];
        // Cleared first, so that a missing intro or extro, or a slot without data, reads as NOLINK
        // and not as a buffer from an earlier transfer.
        d.BUFFERMAIN = d.BUFFERINTRO = d.BUFFEREXTRO = NOLINK;
        if (b.DATA == nullptr) continue;
        switch (sound_loop_mode(d, b)) {
            // Mode 1 uploads the loop part alone; whatever lies around it in DATA never reaches
            // the device.
            case 1:
                if (!upload_part(next, b.LOOPDATA, b.LOOPLEN, b.SAMPLEFREQ, d.BUFFERMAIN, name,
                                 " transfering data to al-buffer "))
                    return;
                break;
            // The parts go into separate buffers, with the intro and extro optional. These
            // conditions have to stay the same as those in the counting pass.
            case 2:
                if (b.INTRODATA != nullptr && b.INTROLEN > 0 &&
                    !upload_part(next, b.INTRODATA, b.INTROLEN, b.SAMPLEFREQ, d.BUFFERINTRO, name,
                                 " transfering data (Intro) to al-buffer "))
                    return;
                if (!upload_part(next, b.LOOPDATA, b.LOOPLEN, b.SAMPLEFREQ, d.BUFFERMAIN, name,
                                 " transfering data (Loop) to al-buffer "))
                    return;
                if (b.EXTRODATA != nullptr && b.EXTROLEN > 0 &&
                    !upload_part(next, b.EXTRODATA, b.EXTROLEN, b.SAMPLEFREQ, d.BUFFEREXTRO, name,
                                 " transfering data (Extro) to al-buffer "))
                    return;
                break;
            // Without a usable loop the whole block is uploaded, leading silence included.
            default:
                if (!upload_part(next, b.DATA, b.DATALEN, b.SAMPLEFREQ, d.BUFFERMAIN, name,
                                 " transfering data to al-buffer "))
                    return;
                break;
        }
    }
}

// ---- shared helpers ----

void sound_apply_listener() {
    // AL calls act on the current context, so without one nothing is sent; the listener values
    // stay in their variables for a later call.
    if (AL_CONTEXT == nullptr) return;
    sound_api.alListenerfv(AL_POSITION, SOUNDPOS);
    sound_api.alListenerfv(AL_VELOCITY, SOUNDVEL);
    sound_api.alListenerfv(AL_ORIENTATION, SOUNDORIENTATION);
}

// Gives the mode that can really be played: a description asking for loop 1 or 2 falls back to 0
// when the buffer has no loop part. Both passes of TRANSFERSAMPLES decide by it, which keeps their
// counts alike.
int32_t sound_loop_mode(const TSAMPLEDESC& D, const TSOUNDBUFFER& B) {
    if ((D.LOOP == 1 || D.LOOP == 2) && B.LOOPDATA != nullptr && B.LOOPLEN > 0) return D.LOOP;
    return 0;
}

ALint sound_source_state(int32_t SOURCENR) {
    // A number outside the generated sources gives 0, which is none of OpenAL's source states, so
    // comparing it with AL_PLAYING or AL_STOPPED is simply false.
    if (SOURCENR < 0 || SOURCENR >= al_sourcen) return 0;
    ALint state = 0;
    sound_api.alGetSourcei(AL_SOURCES[SOURCENR], AL_SOURCE_STATE, &state);
    return state;
}

void reset_sound() {
    free_sample_data();
    for (TSAMPLEDESC& d : SAMPLEDESCS) d = TSAMPLEDESC();
    FREE_STRINGLIST(SAMPLEFILES);
    FREE_STRINGLIST(AUDIODEVICENAMELIST);
    AUDIOENTRY = AUDIOENTRYDEFAULT = -1;
    AUDIODEVICE.clear();
    AUDIOCHANNELN = 0;
    AUDIODEFAULTONLY = false;
    // The handles and AL names are forgotten without a library call, so this does not replace
    // CLOSE_DEVICE for a device that is open.
    AL_DEVICE = nullptr;
    AL_CONTEXT = nullptr;
    al_buffern = al_sourcen = 0;
    std::fill(std::begin(AL_BUFFERS), std::end(AL_BUFFERS), 0u);
    std::fill(std::begin(AL_SOURCES), std::end(AL_SOURCES), 0u);
    sound_reset_voices();
}
