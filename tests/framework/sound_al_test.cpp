// The sound unit on a real OpenAL: the null device opens, samples upload and voices play
// without a single library error; on the wave-file writer a played sample is heard in the
// written file.
#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/sound.h"
#include "support/krtest.h"

namespace {

// Puts the low byte first by shifting, so the bytes are little-endian as WAV needs them, whatever
// the byte order of the host.
std::string u16(uint32_t V) { return std::string{static_cast<char>(V & 0xff), static_cast<char>((V >> 8) & 0xff)}; }
std::string u32(uint32_t V) { return u16(V & 0xffff) + u16(V >> 16); }

// A canonical 16-bit mono WAV of a sine tone.
std::string tone_wav(uint32_t RATE, double HZ, int MS, double AMPLITUDE) {
    std::string data;
    // Integer arithmetic: 22050 * 40 / 1000 gives 882 values for the click, 1764 bytes.
    int n = static_cast<int>(RATE) * MS / 1000;
    for (int i = 0; i < n; i++) {
        double v = AMPLITUDE * 32767.0 * std::sin(2 * M_PI * HZ * i / RATE);
        // The cast to int16_t comes first to hold the sign; the one to uint16_t then keeps the
        // same bits for the byte split.
        data += u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus the data.
    return "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(RATE) + u32(RATE * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// Every test starts with three samples on disk and the unit reset. The trap turns fatal errors
// into exceptions, and the exit procedures run before the log is reset, so that closing can still
// be logged.
struct NullDevice : testing::Test {
    TempDir dir;
    FatalTrap trap;
    void SetUp() override {
        reset_sound();
        LOGCREATE(dir.path, "log.txt");
        std::filesystem::create_directories("sound/samples");
        write_file("sound/samples/sn_a_click.wav", tone_wav(22050, 1000, 40, 0.5));
        write_file("sound/samples/sn_b_hum.wav", tone_wav(22050, 110, 500, 0.5));
        write_file("sound/samples/sn_c_turbo.wav", tone_wav(44100, 220, 300, 0.5));
    }
    void TearDown() override {
        run_exitprocs();
        reset_sound();
        reset_mylog();
    }
    // Takes a voice number, not an OpenAL id, and translates it through AL_SOURCES. The result
    // stays 0 if the library writes nothing.
    ALint source_int(int32_t V, ALenum P) {
        ALint i = 0;
        alGetSourcei(AL_SOURCES[V], P, &i);
        return i;
    }
    ALint buffer_int(int32_t B, ALenum P) {
        ALint i = 0;
        alGetBufferi(AL_BUFFERS[B], P, &i);
        return i;
    }
};

}  // namespace

TEST_F(NullDevice, OpensUploadsPlaysAndCloses) {
    std::string smode = "?";
    SOUND_INIT(smode);
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(smode, "256 No Output");
    EXPECT_EQ(AUDIOCHANNELN, 256);
    EXPECT_EQ(sound_source_count(), 256);

    LOADSAMPLES("sound/samples");
    ASSERT_EQ(SAMPLEFILES.N, 3);
    // Samples are numbered by the order of their file names, so the a, b and c in the names fix
    // these numbers.
    const int32_t click = 0, hum = 1, turbo = 2;
    SAMPLEDESCS[click]._3D = false;
    // Cut as the sound definitions would: the hum loops whole, the turbo has all three parts.
    TSOUNDBUFFER& h = SOUNDBUFFERS[hum];
    SAMPLEDESCS[hum].LOOP = 1;
    // Loading puts silence before the sound: 442 bytes at 22050 Hz, 882 at 44100 Hz. The loop must
    // begin after it, or the silence would be heard in every round.
    h.LOOPDATA = h.DATA + 442;
    h.LOOPLEN = h.DATALEN - 442;
    TSOUNDBUFFER& t = SOUNDBUFFERS[turbo];
    SAMPLEDESCS[turbo].LOOP = 2;
    // The three parts follow each other without a gap: 882 + 2000 is 2882, and 8000 more is 10882.
    // All offsets are even, so no 16-bit value is split.
    t.INTRODATA = t.DATA + 882;
    t.INTROLEN = 2000;
    t.LOOPDATA = t.DATA + 2882;
    t.LOOPLEN = 8000;
    t.EXTRODATA = t.DATA + 10882;
    t.EXTROLEN = t.DATALEN - 10882;
    TRANSFERSAMPLES();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(buffer_int(SAMPLEDESCS[click].BUFFERMAIN, AL_SIZE), static_cast<ALint>(SOUNDBUFFERS[click].DATALEN));
    EXPECT_EQ(buffer_int(SAMPLEDESCS[hum].BUFFERMAIN, AL_SIZE), static_cast<ALint>(h.LOOPLEN));
    EXPECT_EQ(buffer_int(SAMPLEDESCS[turbo].BUFFERINTRO, AL_SIZE), 2000);
    EXPECT_EQ(buffer_int(SAMPLEDESCS[turbo].BUFFERMAIN, AL_SIZE), 8000);
    EXPECT_EQ(buffer_int(SAMPLEDESCS[turbo].BUFFERMAIN, AL_FREQUENCY), 44100);
    EXPECT_EQ(buffer_int(SAMPLEDESCS[turbo].BUFFEREXTRO, AL_SIZE), static_cast<ALint>(t.EXTROLEN));

    // The claim has to be set before SOURCEFXRESET, which divides the voices by it.
    AUDIOCHANNELCLAIM = 256;
    SOURCEFXRESET();
    EXPECT_EQ(SOURCEMAXN, 256);
    // OpenAL keeps an error until it is read; reading it here drops whatever the set-up may have
    // left.
    alGetError();
    int32_t a = SOURCE2DGET(click, 0.5f);
    int32_t b = SOURCEFXGET(hum, 7, 1.0f, 100, 200, 1, 2, 45, 1.0f, 1.0f, false);
    int32_t c = SOURCEFXGET(turbo, 8, 2.0f, 0, 0, 0, 0, 180, 1.0f, 1.0f, true);
    // Voices 0 and 1 are music and speech, 2 to 10 serve interface sounds, and positional ones
    // start at 11.
    ASSERT_EQ(a, 2);
    ASSERT_GE(b, 11);
    ASSERT_GE(c, 11);
    for (int32_t v : {a, b, c}) SOURCEFXPLAY(v);
    EXPECT_EQ(source_int(a, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(source_int(b, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(source_int(b, AL_BUFFER), static_cast<ALint>(AL_BUFFERS[SAMPLEDESCS[hum].BUFFERMAIN]));
    // Intro and loop wait in the queue; the loop is not a looping source, as it is for the hum.
    EXPECT_EQ(source_int(c, AL_BUFFERS_QUEUED), 2);
    SOURCEFXMOVE(b, 300, 400, 0, 0, 90, 1.2f, 0.5f);
    SOURCEFXSTOP(b);
    // More rounds than the seven ticks a stopped voice needs to fade out and be freed.
    for (int i = 0; i < 12; i++) {
        HANDLE_SOUND();
        SOURCEFXUPDATE();
    }
    EXPECT_EQ(SOURCEDESCS[b].SAMPLEREF, SOUNDNONE) << "faded out, stopped and freed";
    SOUNDFADE(1);
    // Eleven ticks complete the fade, and mode 1 ends it in a pause. Mode 0 resumes the voices at
    // once, before the gain has risen.
    for (int i = 0; i < 11; i++) HANDLE_SOUND();
    EXPECT_EQ(source_int(c, AL_SOURCE_STATE), AL_PAUSED);
    SOUNDFADE(0);
    EXPECT_EQ(source_int(c, AL_SOURCE_STATE), AL_PLAYING);
    sound_apply_listener();
    EXPECT_EQ(alGetError(), AL_NO_ERROR) << "every call was one the library accepts";

    // A device switch: close, open the same entry again, upload, divide the voices.
    CLOSE_DEVICE();
    EXPECT_EQ(AL_DEVICE, nullptr);
    OPEN_DEVICE(AUDIODEVICENAMELIST.LIST[static_cast<size_t>(AUDIOENTRY)]);
    // The uploaded buffers went with the closed device, so the samples are uploaded again before
    // the voices are divided and claimed.
    TRANSFERSAMPLES();
    SOURCEFXRESET();
    ASSERT_FALSE(ISERROR()) << error_message();
    int32_t again = SOURCE2DGET(click, 0.5f);
    SOURCEFXPLAY(again);
    EXPECT_EQ(source_int(again, AL_SOURCE_STATE), AL_PLAYING);

    SOUND_EXIT();
    EXPECT_EQ(AL_DEVICE, nullptr);
    EXPECT_EQ(SOUNDBUFFERS[click].DATA, nullptr);
    std::string log = read_file(dir.path + "/log.txt");
    // The length 2206 in the sample's line is the 442 bytes of silence plus the 1764 bytes of the
    // click.
    for (const char* line : {"device 0: 256 No Output", "appropriate audiodevice determined: 256 No Output",
                             "audiodevice opened", "sound started", "3 samples found",
                             "sound/samples/sn_a_click.wav 22050 2206", "audiodevice closed", "sound done"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(WaveWriter, PlayedSampleIsHeardInTheWrittenFile) {
    TempDir dir;
    std::filesystem::create_directories("sound/samples");
    write_file("sound/samples/sn_tone.wav", tone_wav(22050, 440, 300, 0.5));
    const std::string out = dir.path + "/mix.wav";
    // Fixes the format of the mix as mono, 16-bit and 22050 Hz; the reading code below depends on
    // the sample width.
    write_file("alsoft.conf",
               "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
               "[wave]\nfile = " +
                   out + "\n");
    ProcessResult r = run_process(helper_path("sound_wave_helper"), {dir.path + "/alsoft.conf"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("device 256 Wave File Writer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("played 2"), std::string::npos) << r.out;

    // The writer's own header: chunks up to the data, 16-bit samples as configured.
    std::string wav = read_file(out);
    ASSERT_GT(wav.size(), 44u);
    ASSERT_EQ(wav.substr(0, 4), "RIFF");
    // The first chunk starts at 12, after "RIFF", the size and "WAVE".
    size_t pos = 12, data = 0, datalen = 0;
    uint16_t bits = 0;
    // Reads N bytes from the highest down, so the lowest address ends up in the lowest bits.
    auto le = [&](size_t P, int N) {
        uint32_t v = 0;
        for (int i = N - 1; i >= 0; i--) v = (v << 8) | static_cast<uint8_t>(wav[P + static_cast<size_t>(i)]);
        return v;
    };
    while (pos + 8 <= wav.size()) {
        std::string id = wav.substr(pos, 4);
        uint32_t len = le(pos + 4, 4);
        if (id == "fmt ") bits = static_cast<uint16_t>(le(pos + 8 + 14, 2));
        if (id == "data") {
            data = pos + 8;
            // Limits the length to what the file really holds, so the loop over the samples stays
            // inside the string even if the header says more.
            datalen = std::min<size_t>(len, wav.size() - data);
            break;
        }
        // The length field leaves out the padding byte that follows a chunk of odd length.
        pos += 8 + len + (len & 1);
    }
    ASSERT_EQ(bits, 16);
    ASSERT_GT(datalen, 0u);
    int peak = 0;
    for (size_t i = data; i + 1 < data + datalen; i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(le(i, 2))));
    // Half scale is a peak of about 16383. The limit lies far below it, so a quieter mix passes
    // while silence fails.
    EXPECT_GT(peak, 4000) << "the tone was played at half scale";
}
