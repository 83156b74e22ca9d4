// Sound through OpenAL: the audio devices, the samples of sound/samples held in memory and
// uploaded into buffers, and the voices (OpenAL sources) that every request for a sound
// competes for by priority.  A losing voice fades out over a few 10 ms ticks and is then
// restarted with the winning sound.
//
// Voice numbers: 0 music, 1 speech, 2 .. 10 non-positional effects, 11 .. claim - 1 positional
// effects.  Sample numbers are indices into SAMPLEFILES; a sample number outside the loaded
// samples (-1 for "no sound" included) plays nothing.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>

#include "framework/kornum.h"
#include "framework/mystringlist.h"

// ---- capacities and the "none" of the unsigned links and references ----

constexpr int32_t SAMPLEMAXN = 300;     // samples loaded from the folder
constexpr int32_t AL_BUFFERMAXN = 408;  // 0..3 music, 4..7 speech, 8..407 samples
constexpr int32_t AL_BUFFERSAMPLEFIRST = 8;
constexpr int32_t SOURCEDESCMAXN = 256;       // voices of the largest device we use
constexpr int32_t SOURCECLAIMMIN = 13;        // two positional voices at least
constexpr uint32_t SOUNDNONE = NOLINK;        // no voice, no sample, no owner in the unsigned fields
constexpr float DISTANCEMAX = 1000000000.0f;  // squared distance where the distance factor is 0

// ---- devices ----

extern STRINGLIST AUDIODEVICENAMELIST;  // usable devices: voice count, one blank, OpenAL name
extern int32_t AUDIOENTRY;              // chosen entry of the list
extern int32_t AUDIOENTRYDEFAULT;       // entry of the system's default device, -1 when not usable
extern std::string AUDIODEVICE;         // name of the chosen device
extern int32_t AUDIOCHANNELN;           // voices of the open device
extern bool AUDIODEFAULTONLY;           // the library cannot enumerate: only its default device
extern ALCdevice* AL_DEVICE;
extern ALCcontext* AL_CONTEXT;
extern const ALCint CONTEXTATTRIBUTES[3];  // what every context of ours asks for
extern ALuint AL_BUFFERS[AL_BUFFERMAXN];
extern ALuint AL_SOURCES[SOURCEDESCMAXN];  // one source per voice number, AUDIOCHANNELN used

// ---- samples ----

extern STRINGLIST SAMPLEFILES;  // file names of the sample folder; index = sample number

struct TSOUNDBUFFER {              // one sample in memory
    uint32_t DATALEN = 0;          // bytes of DATA, the leading silence included
    uint32_t SAMPLEFREQ = 0;       // Hz
    uint8_t* DATA = nullptr;       // 16-bit mono PCM in host order, 10 ms of silence first;
                                   // allocated with new[], released by SOUND_EXIT
    uint8_t* INTRODATA = nullptr;  // parts of DATA, nullptr when absent (the sound
    uint8_t* LOOPDATA = nullptr;   // definitions cut them)
    uint8_t* EXTRODATA = nullptr;
    uint32_t INTROLEN = 0;  // bytes
    uint32_t LOOPLEN = 0;
    uint32_t EXTROLEN = 0;
};
extern TSOUNDBUFFER SOUNDBUFFERS[SAMPLEMAXN];

struct TSAMPLEDESC {          // playback settings of a sample and its voice bookkeeping
    int32_t FILELINE = 9999;  // line of its entry in the sound definitions; 9999: none
    float PRIORITY = 0.5f;
    uint32_t MAXN = 10;               // most voices playing it at once
    uint32_t PLAYBACKN = 0;           // voices now holding it (length of its voice list)
    uint32_t SOURCEHEAD = SOUNDNONE;  // its lowest-ranked voice
    bool _3D = true;                  // positional; else played at the listener
    int32_t LOOP = 0;                 // 0 once, 1 the loop part repeats, 2 intro then loop part
    std::string SLOOPSTART;           // loop points as written in the definitions
    std::string SLOOPEND;
    float VOLUME = 1.0f;
    float VOLUMEPLUS = 0.0f;  // extra gain of the sound tool, included in VOLUME
    float MINDIST = 1.0f;     // full gain within it
    float MAXDIST = 1000000000.0f;
    int32_t IANGLE = 360;  // sound cone, degrees
    int32_t OANGLE = 360;
    float OUTVOL = 1.0f;          // gain outside the outer cone
    int32_t BUFFERMAIN = NOLINK;  // buffer of the whole sample or loop part
    int32_t BUFFERINTRO = NOLINK;
    int32_t BUFFEREXTRO = NOLINK;
};
extern TSAMPLEDESC SAMPLEDESCS[SAMPLEMAXN];

// ---- voices ----

extern int32_t AUDIOCHANNELCLAIM;  // voices wanted by the settings, capped at AUDIOCHANNELN
extern int32_t SOURCEMUSICFIRST, SOURCEMUSICMAXN, SOURCESPEECHFIRST, SOURCESPEECHMAXN;
extern int32_t SOURCEFX2DFIRST, SOURCEFX2DMAXN, SOURCEFX3DFIRST, SOURCEFX3DMAXN;
extern int32_t SOURCEFXMAXN;  // both effect groups
extern int32_t SOURCEMAXN;    // voices in use (the claim); 0 until SOURCEFXRESET
extern int32_t SOURCENONMUSICFIRST, SOURCENONMUSICMAXN;

struct TSOURCEDESC {        // one voice
    float NORMDIST = 1.0f;  // distance factor 0..1, 1 at the listener and for 2-D sounds
    bool RELATIVE = false;  // position relative to the listener
    float X = 0, Y = 0;     // last position given
    float PITCH = 1.0f;     // caller's factor, before the game-time factor
    float VOLUME = 1.0f;    // caller's gain factor
    float PRIOINIT = 0;     // caller factor x sample priority
    float PRIOWORK = 0;     // NORMDIST x PRIOINIT: the rank of both lists
    int32_t EXTROSTATE = 0;
    uint32_t SAMPLEREF = SOUNDNONE;                         // sample playing; none: the voice is free
    uint32_t OBJECTREF = SOUNDNONE;                         // world object that asked for it; none for 2-D requests
    uint32_t SAMEPRED = SOUNDNONE, SAMENEXT = SOUNDNONE;    // the sample's voice list
    uint32_t GROUPPRED = SOUNDNONE, GROUPNEXT = SOUNDNONE;  // the group's voice list
    int32_t DROPFADING = 0;                                 // 0 none, 1 fading out to stop, 2 fading out to be replaced
    float DROPFADEVAL = 0;                                  // fade-out factor, 1 down to 0
    bool PEND_PLAY = false;                                 // the pending sound starts as soon as it is set up
    bool PEND_SAMESAMPLE = false;                           // the pending sound is the sample already playing
    float PEND_PRIOWORK = 0;
    uint32_t PEND_SAMPLETOPLAY = SOUNDNONE, PEND_OBJECTNR = SOUNDNONE;
    float PEND_NORMDISTNEW = 1.0f, PEND_PRIOEXTRA = 0;
    float PEND_PX = 0, PEND_PY = 0, PEND_VX = 0, PEND_VY = 0, PEND_ANGLE = 0, PEND_PITCH = 1.0f, PEND_VOLUME = 1.0f;
    bool PEND_RELATIVE = false;
};
extern TSOURCEDESC SOURCEDESCS[SOURCEDESCMAXN];
extern uint32_t SOURCEFX2DHEAD, SOURCEFX3DHEAD;  // lowest-ranked voice of each effect group

// Global gain, the global fade and the listener.
extern float GAINNONMUSIC;  // effect volume 0..1
extern double GAINFADEVAL;  // global fade factor; double, so ten steps of 0.1 stay short of the target
extern double GAINFADESET;
extern double GAINFADESTEP;
extern int32_t GAINFADEPOST;  // when the fade ends: 0 nothing, 1 pause effects, 2 stop them
extern bool GAINFADING;
extern float LISTENERX, LISTENERY;                           // listener position for the distance factor
extern float SOUNDPOS[3], SOUNDVEL[3], SOUNDORIENTATION[6];  // set by the game loop each frame

// ---- devices, samples and buffers ----

void SOUND_INIT(std::string& SMODE);
void GET_DEVICES();
void EVAL_AUDIODEVICE(const std::string& S, int32_t& CHN, std::string& DEV);
void FIND_AUDIOENTRY();
void OPEN_DEVICE(const std::string& SMODE);
void CLOSE_DEVICE();
void SOUND_EXIT();
void LOADWAVMONO16(const std::string& FILENAME, int32_t BUFFERNR);
void LOADSAMPLES(const std::string& SAMPLEFOLDER);
void TRANSFERSAMPLES();

// ---- voices ----

void SOURCEFXRESET();
int32_t SOURCEFXGET(uint32_t SAMPLETOPLAY, uint32_t OBJECTNR, float PRIOEXTRA, float PX, float PY, float VX, float VY,
                    float ANGLE, float PITCH, float VOLEXTRA, bool RELATIVE = false);
int32_t SOURCE2DGET(uint32_t SAMPLENR, float PRIOEXTRA);
void SOURCEFXPLAY(int32_t SOURCENR);
void SOURCEFXMOVE(int32_t SOURCENR, float PX, float PY, float VX, float VY, float ANGLE, float PITCH, float VOLEXTRA);
void SOURCEFXSTOP(int32_t SOURCENR);
float CALCNORMDIST(float X, float Y, bool RELATIVE);
void SOURCEFXPREPARE(uint32_t SOURCENR, uint32_t SAMPLETOPLAY, uint32_t OBJECTNR, float NORMDISTNEW, float PRIOEXTRA,
                     float PX, float PY, float VX, float VY, float ANGLE, float PITCH, float VOLEXTRA, bool RELATIVE);
void SOURCEFXUPDATE();
void HANDLE_SOUND();
void SOUNDFADE(int32_t SELECT);
void SOUNDPAUSE(bool MUSIC, bool FX, bool SWITCH);
void SOUNDSTOP(bool MUSIC, bool FX);
void SOUNDPITCH();
void VOLUMENONMUSIC(float VOL);

// The voice lists, kept sorted by PRIOWORK from the lowest at the head.  HEAD is the group's
// head variable (SOURCEFX2DHEAD or SOURCEFX3DHEAD).
void SOURCESAMPLEINSERT(uint32_t SOURCENR);
void SOURCESAMPLEDELETE(uint32_t SOURCENR);
void SOURCESAMPLERANGEUP(uint32_t SOURCENR);
void SOURCESAMPLERANGEDOWN(uint32_t SOURCENR);
void SOURCEGROUPRANGEUP(uint32_t SOURCENR, uint32_t& HEAD);
void SOURCEGROUPRANGEDOWN(uint32_t SOURCENR, uint32_t& HEAD);
void SOURCEGROUPHEAD(uint32_t SOURCENR, uint32_t& HEAD);

// ---- helpers for the game loop and the developer display ----

// Hands SOUNDPOS, SOUNDVEL and SOUNDORIENTATION to the library's listener.
void sound_apply_listener();
// The library's state of a voice's source (AL_INITIAL, AL_PLAYING, AL_PAUSED, AL_STOPPED), 0
// for a voice outside the open device.
ALint sound_source_state(int32_t SOURCENR);
// The group head variable a voice belongs to.
uint32_t& sound_group_head(uint32_t SOURCENR);
// Sources generated on the open device (0 while closed).
int32_t sound_source_count();
// How a sample is uploaded and played: LOOP, except that a loop mode without a loop part
// falls back to 0 (the whole sample once), so no missing part is ever queued.
int32_t sound_loop_mode(const TSAMPLEDESC& D, const TSOUNDBUFFER& B);
// The voice tables and the global fade back to their start values.
void sound_reset_voices();

// ---- the calls into the library ----

// Every OpenAL call of this unit goes through this table, so tests can put a fake device,
// with sources whose state they control, in place of the real one.
struct TSOUNDAPI {
    LPALCISEXTENSIONPRESENT alcIsExtensionPresent;
    LPALCGETSTRING alcGetString;
    LPALCOPENDEVICE alcOpenDevice;
    LPALCCLOSEDEVICE alcCloseDevice;
    LPALCCREATECONTEXT alcCreateContext;
    LPALCDESTROYCONTEXT alcDestroyContext;
    LPALCMAKECONTEXTCURRENT alcMakeContextCurrent;
    LPALCGETINTEGERV alcGetIntegerv;
    LPALCGETERROR alcGetError;
    LPALGETERROR alGetError;
    LPALGENBUFFERS alGenBuffers;
    LPALDELETEBUFFERS alDeleteBuffers;
    LPALBUFFERDATA alBufferData;
    LPALGENSOURCES alGenSources;
    LPALDELETESOURCES alDeleteSources;
    LPALSOURCEPLAY alSourcePlay;
    LPALSOURCESTOP alSourceStop;
    LPALSOURCEPAUSE alSourcePause;
    LPALSOURCEREWIND alSourceRewind;
    LPALSOURCEI alSourcei;
    LPALSOURCEF alSourcef;
    LPALSOURCE3F alSource3f;
    LPALGETSOURCEI alGetSourcei;
    LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers;
    LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers;
    LPALLISTENERFV alListenerfv;
};
extern TSOUNDAPI sound_api;
// The real OpenAL calls.
void sound_api_reset();

// Every table and global back to its start value, sample data released; the device must be
// closed.  The library calls stay as they are (sound_api_reset puts the real ones back).
void reset_sound();
