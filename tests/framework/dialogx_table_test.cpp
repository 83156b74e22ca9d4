// The dialog toolkit's element table and dialog stack: ids and values, hotkey binding, the
// procedure stack and its states, the table limit, what survives a rebuild, interface sounds
// and the shared scratch lists.
#include <AL/al.h>

#include <string>
#include <vector>

#include "dialogx_fixture.h"
#include "framework/myerror.h"
#include "framework/sound.h"

using namespace dialogtest;

namespace {

using TableTest = DialogTest;

// The stack tests compare these three only by address, so empty bodies are enough.
void proc_a() {}
void proc_b() {}
void proc_c() {}

// One stack scenario. The script is replayed on a freshly reset toolkit, and proc, state and top
// are what must hold after its last step, not after each step.
struct stack_case {
    const char* name;
    std::vector<DIALOGPROCTYP> script;  // a procedure: DIALOGBEGIN of it; nullptr: DIALOGEND
    DIALOGPROCTYP proc;
    int32_t state;
    int32_t top;
};

TEST_F(TableTest, StackScriptsGiveTheCurrentProcedureAndItsState) {
    // In "nested ended, new one begun", proc_b is popped and proc_c takes its slot, so the top
    // ends at 1 rather than 2. An emptied stack has top -1, no procedure and the state D_FINISH.
    const std::vector<stack_case> cases = {
        {"begin from empty", {proc_a}, proc_a, D_INIT, 0},
        {"begin from empty, end", {proc_a, nullptr}, nullptr, D_FINISH, -1},
        {"two begins, one end", {proc_a, proc_b, nullptr}, proc_a, D_INIT, 0},
        {"three begins, two ends", {proc_a, proc_b, proc_c, nullptr, nullptr}, proc_a, D_INIT, 0},
        {"nested ended, new one begun", {proc_a, proc_b, nullptr, proc_c}, proc_c, D_INIT, 1},
        {"all ended", {proc_a, proc_b, nullptr, nullptr}, nullptr, D_FINISH, -1},
    };
    for (const stack_case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_dialogx();
        for (DIALOGPROCTYP p : c.script) {
            // The state is put to running before each step, so an expected D_INIT must have been
            // written by the step itself. That shows that ending a nested procedure restarts the
            // one below it in D_INIT.
            DIALOGSTATE = D_RUNNING;
            // Cleared each time, so the check after DIALOGBEGIN proves that this very call set the
            // flag again.
            RESETFOCUSFADING = false;
            if (p != nullptr) {
                DIALOGBEGIN(p);
                EXPECT_TRUE(RESETFOCUSFADING);
            } else {
                DIALOGEND();
            }
        }
        EXPECT_EQ(DIALOGPROC, c.proc);
        EXPECT_EQ(DIALOGSTATE, c.state);
        EXPECT_EQ(DIALOGSTACKTOP, c.top);
    }
}

TEST_F(TableTest, StackRefusesAnEleventhProcedureAndAnEndWithoutOne) {
    // The top is an index counted from 0, so DIALOGSTACKSIZE begins leave it at DIALOGSTACKSIZE -
    // 1.
    for (int32_t i = 0; i < DIALOGSTACKSIZE; i++) DIALOGBEGIN(proc_a);
    EXPECT_EQ(DIALOGSTACKTOP, DIALOGSTACKSIZE - 1);
    // The refused begin must leave the stack as it was: the top stays put and proc_a remains the
    // current procedure, not proc_b.
    EXPECT_THROW(DIALOGBEGIN(proc_b), HalvornError);
    EXPECT_EQ(error_message(), "dialog stack overflow");
    EXPECT_EQ(DIALOGSTACKTOP, DIALOGSTACKSIZE - 1);
    EXPECT_EQ(DIALOGPROC, proc_a);

    // The overflow error has to be cleared first, or the message checked below could still be the
    // one from the first half.
    reset_myerror();
    reset_dialogx();
    EXPECT_THROW(DIALOGEND(), HalvornError);
    EXPECT_EQ(error_message(), "dialog stack empty");
    EXPECT_EQ(DIALOGSTACKTOP, -1);
}

TEST_F(TableTest, DuplicateIdsAddressTheFirstElement) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(7, "first", false);
    // DIALOGOBJN counts the elements inserted so far, so the newest one sits at DIALOGOBJN - 1 and
    // the second button will follow at first + 1.
    const int32_t first = DIALOGOBJN - 1;
    INSERT_BUTTON(7, "second", true);
    // Different values in the two elements reveal which of them a lookup by id has reached.
    DIALOGOBJARRAY[first].V = 11;
    DIALOGOBJARRAY[first + 1].V = 22;
    INSERT_CR(-1, -1, -1, -1, false);
    // The first one is not selectable, so the hotkey stays unbound although the second is.
    ASSIGN_KEY(KEYRETURN, 7);
    END_DIALOG(0, 0);
    EXPECT_EQ(FIND_OBJ(7), first);
    EXPECT_EQ(GET_DIALOG(7), 11);
    EXPECT_EQ(GET_DIALOGDIRECT(7), 11);
    EXPECT_EQ(KEYID[KEYRETURN], -1);
    // SET_SELECTABLE also goes by id and so reaches the first button, after which the same binding
    // succeeds on the finished table. KEYID stores the element's id, 7, not its index.
    SET_SELECTABLE(7, true);
    ASSIGN_KEY(KEYRETURN, 7);
    EXPECT_EQ(KEYID[KEYRETURN], 7);
}

TEST_F(TableTest, ValuesDirectAndThroughTheIndexList) {
    static LISTTYP items{};
    items[0] = 40;
    items[1] = 41;
    items[2] = 42;
    std::string names[3] = {"a", "b", "c"};
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_LIST(1, "", names, 3, 2, 3, 50, nullptr);
    // With the list attached, GET_DIALOG uses the selection as an index into items: selection 2
    // gives items[2], which is 42. GET_DIALOGDIRECT still returns the 2.
    MAKE_INDIRECT(&items);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    const int32_t list = FIND_OBJ(1);
    EXPECT_EQ(GET_DIALOG(1), 42);
    EXPECT_EQ(GET_DIALOGDIRECT(1), 2);
    DIALOGOBJARRAY[list].V = -1;  // no selection is no item, not items[-1]
    EXPECT_EQ(GET_DIALOG(1), -1);
    EXPECT_EQ(GET_DIALOGDIRECT(1), -1);
    // An unknown id reads as 0, unlike a list without a selection, which reads as -1. A caller
    // can't tell that 0 from a stored value of 0.
    EXPECT_EQ(GET_DIALOG(99), 0);
    EXPECT_EQ(GET_DIALOGDIRECT(99), 0);
}

TEST_F(TableTest, HotkeysBindOnlySelectableElementsOfTheTable) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "on", true);
    INSERT_BUTTON(2, "off", false);
    INSERT_CR(-1, -1, -1, -1, false);
    ASSIGN_KEY(5, 1);
    ASSIGN_KEY(6, 2);  // unselectable
    ASSIGN_KEY(7, 3);  // no such element
    // The first argument is for return and the second for escape; -1 leaves return unbound.
    ASSIGN_RETESC(-1, 1);
    // Read only now, so the difference counts just the two calls with a key out of range and not
    // whatever the earlier bindings added.
    const int32_t warnings = WARNINGCOUNTER();
    ASSIGN_KEY(KEYIDN, 1);  // beyond the hotkey table
    ASSIGN_KEY(-1, 1);
    EXPECT_EQ(WARNINGCOUNTER(), warnings + 2);
    END_DIALOG(0, 0);
    EXPECT_EQ(KEYID[5], 1);
    EXPECT_EQ(KEYID[6], -1);
    EXPECT_EQ(KEYID[7], -1);
    EXPECT_EQ(KEYID[KEYRETURN], -1);
    EXPECT_EQ(KEYID[KEYESCAPE], 1);
    // A new build starts with every key unbound.
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    EXPECT_EQ(KEYID[5], -1);
    EXPECT_EQ(KEYID[KEYESCAPE], -1);
}

// A hook that is neither null nor CLICK_ELEMENT_STD, so a value left over from the first build
// would show.
void my_drop(int32_t) {}

TEST_F(TableTest, ARebuildKeepsScrollPositionButNotHooksOrBlockedItems) {
    std::string names[20];
    auto build = [&] {
        BEGIN_DIALOG("Pick", nullptr, false, 0, 0);
        INSERT_LIST(1, "", names, 20, 0, 5, 80, nullptr);
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(0, 0);
    };
    build();
    const int32_t list = FIND_OBJ(1);
    DIALOGOBJARRAY[list].FIRST = 7;
    DIALOGOBJARRAY[list].ONDROP = my_drop;
    DIALOGOBJARRAY[list].ONCLICK = my_drop;
    // Blocks items 1 and 3, so a mask that survived the rebuild would not be zero.
    SET_BLOCKBITS(1, 0b1010);
    build();
    // The checks below read the table by index, so they mean something only if the rebuilt list
    // landed in the same place.
    ASSERT_EQ(FIND_OBJ(1), list);
    const DIALOGOBJTYP& e = DIALOGOBJARRAY[list];
    // Selection 0 is above the window, so the list scrolls back to show it.
    EXPECT_EQ(e.FIRST, 0);
    EXPECT_EQ(e.ONDROP, nullptr);
    EXPECT_EQ(e.ONCLICK, CLICK_ELEMENT_STD);
    EXPECT_EQ(e.BLOCKBITS, 0u);

    // With the selection inside the window the window stays where it was.
    DIALOGOBJARRAY[list].FIRST = 7;
    BEGIN_DIALOG("Pick", nullptr, false, 0, 0);
    // Selection 9 with FIRST at 7 and five rows: the window covers items 7 to 11, so there is no
    // need to scroll.
    INSERT_LIST(1, "", names, 20, 9, 5, 80, nullptr);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    EXPECT_EQ(DIALOGOBJARRAY[list].FIRST, 7);
}

TEST_F(TableTest, TheFourHundredNinetyNinthElementIsFatal) {
    BEGIN_DIALOG("", nullptr, false, 0, 0);  // the outer frame is element 1
    // Counting from 1 allows for the frame: 497 wedges and the frame make 498 elements.
    for (int32_t i = 1; i < DIALOGOBJMAXN - 1; i++) INSERT_WEDGE();
    EXPECT_EQ(DIALOGOBJN, DIALOGOBJMAXN - 1);  // 498 elements fit
    EXPECT_FALSE(ISERROR());
    EXPECT_THROW(INSERT_WEDGE(), HalvornError);
    EXPECT_EQ(error_message(), "dialog objects reaching limit: 499");
    // The exact count after the refusal is left open; what matters is that it never reaches the
    // size of the table.
    EXPECT_LT(DIALOGOBJN, DIALOGOBJMAXN);
}

TEST_F(TableTest, ANewProcedureStartsWithoutFocusOrHighlight) {
    auto build = [] {
        BEGIN_DIALOG("", nullptr, false, 0, 0);
        INSERT_BUTTON(1, "one", true);
        INSERT_BUTTON(2, "two", true);
        INSERT_CR(-1, -1, -1, -1, false);
        END_DIALOG(-1, -1);
    };
    build();
    const int32_t one = FIND_OBJ(1), two = FIND_OBJ(2);
    aim(one);
    frame();
    // The highlight is only checked after this second frame, which is given a step of 20; the
    // value just has to have left 0 by then.
    frame(20);
    EXPECT_EQ(DIALOGFOCUS, one);
    EXPECT_GT(DIALOGOBJARRAY[one].FOCUSFADEVAL, 0);

    // A rebuild of the same procedure keeps focus and highlight.
    build();
    EXPECT_EQ(DIALOGFOCUS, one);
    EXPECT_GT(DIALOGOBJARRAY[one].FOCUSFADEVAL, 0);

    // A new procedure starts dark, and the entry that was fading in stays dark while the mouse
    // rests on another element.
    DIALOGBEGIN(proc_a);
    build();
    EXPECT_EQ(DIALOGFOCUS, -1);
    EXPECT_EQ(DIALOGOBJARRAY[one].FOCUSFADEVAL, 0);
    aim(two);
    // Ten steps of 20 bring the highlight of the second button to its full value. The check for
    // exactly 1 also proves that the fade stops there and does not overshoot.
    for (int32_t t = 0; t < 10; t++) frame(20);
    EXPECT_EQ(DIALOGFOCUS, two);
    EXPECT_EQ(DIALOGOBJARRAY[one].FOCUSFADEVAL, 0);
    EXPECT_EQ(DIALOGOBJARRAY[two].FOCUSFADEVAL, 1);
}

TEST_F(TableTest, TheScratchListRefusesToGrowPastItsEnd) {
    TEXTBUFFN = 0;
    // An entry holds at most 255 characters; the 300 given here are cut without an error.
    TEXTBUFF_ADD(std::string(300, 'x'));
    EXPECT_EQ(TEXTBUFFN, 1);
    EXPECT_EQ(TEXTBUFF[0].size(), 255u);
    while (TEXTBUFFN < TEXTBUFFSIZE) TEXTBUFF_ADD("line " + std::to_string(TEXTBUFFN));
    EXPECT_EQ(TEXTBUFF[TEXTBUFFSIZE - 1], "line 999");
    EXPECT_THROW(TEXTBUFF_ADD("one too many"), HalvornError);
    EXPECT_EQ(error_message(), "text buffer reaching limit: 1000");
    // A refused add changes neither the count nor the last entry.
    EXPECT_EQ(TEXTBUFFN, TEXTBUFFSIZE);
    EXPECT_EQ(TEXTBUFF[TEXTBUFFSIZE - 1], "line 999");
}

// ---- interface sounds on a fake OpenAL ----

struct played {
    // Source names in the order in which they were started, one entry per alSourcePlay call.
    std::vector<ALuint> plays;
    // Each AL_GAIN value set, in call order and without its source, so back() is the latest gain
    // set on any source.
    std::vector<float> gains;
};
// Global because the fakes are lambdas turned into plain function pointers, which can't capture
// anything.
played SND;

// Replaces the OpenAL entry points with functions that need no audio device. Apart from starts and
// gains, which go to SND, the calls have no effect and report no error.
void install_fake_sound() {
    TSOUNDAPI& a = sound_api;
    a.alcIsExtensionPresent = [](ALCdevice*, const ALCchar*) -> ALCboolean { return ALC_FALSE; };
    a.alcGetString = [](ALCdevice*, ALCenum) -> const ALCchar* { return ""; };
    a.alcOpenDevice = [](const ALCchar*) -> ALCdevice* { return nullptr; };
    a.alcCloseDevice = [](ALCdevice*) -> ALCboolean { return ALC_TRUE; };
    a.alcCreateContext = [](ALCdevice*, const ALCint*) -> ALCcontext* { return nullptr; };
    a.alcDestroyContext = [](ALCcontext*) {};
    a.alcMakeContextCurrent = [](ALCcontext*) -> ALCboolean { return ALC_TRUE; };
    a.alcGetIntegerv = [](ALCdevice*, ALCenum, ALCsizei, ALCint*) {};
    a.alcGetError = [](ALCdevice*) -> ALCenum { return ALC_NO_ERROR; };
    a.alGetError = []() -> ALenum { return AL_NO_ERROR; };
    // Writes no names into the caller's array, so a test must set the buffer numbers it relies on
    // by itself, as SetUp does.
    a.alGenBuffers = [](ALsizei, ALuint*) {};
    a.alDeleteBuffers = [](ALsizei, const ALuint*) {};
    a.alBufferData = [](ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) {};
    a.alGenSources = [](ALsizei, ALuint*) {};
    a.alDeleteSources = [](ALsizei, const ALuint*) {};
    a.alSourcePlay = [](ALuint S) { SND.plays.push_back(S); };
    a.alSourceStop = [](ALuint) {};
    a.alSourcePause = [](ALuint) {};
    a.alSourceRewind = [](ALuint) {};
    a.alSourcei = [](ALuint, ALenum, ALint) {};
    a.alSourcef = [](ALuint, ALenum P, ALfloat V) {
        // Other float parameters are dropped, so gains holds nothing but volumes.
        if (P == AL_GAIN) SND.gains.push_back(V);
    };
    a.alSource3f = [](ALuint, ALenum, ALfloat, ALfloat, ALfloat) {};
    // Answers AL_STOPPED whatever is asked, so to a query of its state no source ever looks busy.
    a.alGetSourcei = [](ALuint, ALenum, ALint* V) { *V = AL_STOPPED; };
    a.alSourceQueueBuffers = [](ALuint, ALsizei, const ALuint*) {};
    a.alSourceUnqueueBuffers = [](ALuint, ALsizei, ALuint*) {};
    a.alListenerfv = [](ALenum, const ALfloat*) {};
}

// Gives each test two loaded samples, 0 and 1, and an empty recording. The fakes go in after
// reset_sound, and SND is cleared after that.
struct SoundTest : TableTest {
    void SetUp() override {
        TableTest::SetUp();
        reset_sound();
        install_fake_sound();
        SND = played{};
        // Two interface samples, uploaded, played at the listener.
        GET_STRINGLIST(SAMPLEFILES, 2, false);
        for (int32_t s = 0; s < 2; s++) {
            // Sample s gets buffer AL_BUFFERSAMPLEFIRST + s. No data is uploaded, as the fakes
            // never look at a buffer.
            SAMPLEDESCS[s].BUFFERMAIN = AL_BUFFERSAMPLEFIRST + s;
            SAMPLEDESCS[s]._3D = false;
        }
        AUDIOCHANNELN = 16;
        AUDIOCHANNELCLAIM = 16;
        SOURCEFXRESET();
        ASSERT_FALSE(ISERROR());
    }
    void TearDown() override {
        // Runs while the fakes are still installed, so any OpenAL call it makes ends in them. Only
        // then is sound_api reset, and the base fixture is taken down last.
        reset_sound();
        sound_api_reset();
        TableTest::TearDown();
    }
};

TEST_F(SoundTest, InterfaceSoundsPlayAtFullVolumeThroughAFade) {
    GAINFADEVAL = 0.25;  // the game's sound faded out
    SOUNDPLAY(1);
    ASSERT_EQ(SND.plays.size(), 1u);
    ASSERT_FALSE(SND.gains.empty());
    // The gain must be 1 and not the faded 0.25; the last value written counts, as a source may
    // get several before it starts.
    EXPECT_FLOAT_EQ(SND.gains.back(), 1.0f);
    // The fade itself has to come out unchanged, or a click would bring the game's sound back.
    // 0.25 is exact in binary, so a plain comparison is fine.
    EXPECT_EQ(GAINFADEVAL, 0.25);
}

TEST_F(SoundTest, AMissingInterfaceSamplePlaysNothing) {
    // One number below the range, the first one past the two samples, and one far beyond.
    for (int32_t snd : {-1, 2, 5000}) {
        SOUNDPLAY(snd);
        EXPECT_TRUE(SND.plays.empty()) << snd;
    }
    // The standard hooks use the sample numbers the loading step left, -1 when absent.
    MOUSEOVERSOUND = -1;
    MOUSECLICKSOUND = 0;
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    INSERT_BUTTON(1, "go", true);
    INSERT_CR(-1, -1, -1, -1, false);
    END_DIALOG(0, 0);
    aim(FIND_OBJ(1));
    // The mouse is on the button now, but with the hover sound at -1 this frame must stay silent.
    frame();
    EXPECT_TRUE(SND.plays.empty());
    press();
    // The frame after the press returns 1, and the click's sample 0 is the only play recorded so
    // far.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(SND.plays.size(), 1u);
}

}  // namespace
