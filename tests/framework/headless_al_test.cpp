// The test harness gives sound tests a device: OpenAL Soft's null backend opens and takes a
// context.
#include <AL/al.h>
#include <AL/alc.h>

#include "support/krtest.h"

TEST(HeadlessHarness, OpenAlDeviceOpens) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(alcMakeContextCurrent(context));
    ALuint source = 0;
    alGenSources(1, &source);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    alDeleteSources(1, &source);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
