// Plays of the demo levels flown by the level pilot (levelpilot.h), headless on a copy of the
// demo tree: the event subsystem carries the pilot's key and mouse events, a fresh
// installation's bindings give the default keys of the mouse and keyboard, the random sources
// take the fixed seed and the game clock goes 20 ms a frame, so a play is the same every run.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "demoplay_fixture.h"
#include "framework/myinput.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "game/play/keybindings.h"
#include "support/krtest.h"

constexpr uint32_t PILOTSEED = 7;

class PilotPlay : public CopiedDemoPlay {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoPlay::SetUp());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        LOAD_STDKEYS();
        ASSERT_FALSE(ISERROR()) << error_message();
        STEERINGDEVICE = 0;
        MYRANDOMHOOKS.clock_seed_source = [] { return PILOTSEED; };
        TIMERHOOKS.tick_source = [] { return ticks += 20; };
        VIEW = VIEWS;
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        DemoPlay::TearDown();
    }

private:
    static inline uint32_t ticks = 1000;
};
