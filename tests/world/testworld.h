// A headless world for the world layer's tests: every pool emptied in mission-start order with
// the placeholder in slot 0, hand-made sprites and definitions, a fixed random table, a game
// clock the test moves itself, and a silent sound layer that records what the world asked of
// it.  Use the fixture TestWorld, or call reset_test_world / clear_test_world yourself.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/sound.h"
#include "world/korobjs.h"

// ---- sprites ----

// A rectangular sprite of B x H pixels, fully opaque (PN = B x H), with a knot tree of
// COLUMNS x ROWS leaf boxes: border bits on the sides that face out, the outline ring
// (INDEX, PRED, NEXT) counter-clockwise through the border leaves as the reader of the sprite
// pack builds it, coordinates at the standard scale.  Returns its sprite number; SPRITEN grows.
int32_t add_rect_sprite(int32_t B, int32_t H, int32_t COLUMNS = 2, int32_t ROWS = 2);
// A sprite without a knot tree.
int32_t add_plain_sprite(int32_t B, int32_t H);

// ---- definitions: one model with sane defaults (references -1, one frame of SPRITE at the
// standard scale, level 40); each returns the new model's index ----

int32_t add_ship_model(int32_t SPRITE, const std::string& NAME = "test ship");
int32_t add_weapon_model(int32_t MISSLE, int32_t SPRITE = NONE);
int32_t add_missle_model(int32_t SPRITE);      // into MISSLEARRAY
int32_t add_rocket_model(int32_t SPRITE);      // into ROCKETARRAY
int32_t add_explosion_model();
int32_t add_effect_model(int32_t SPRITE);
int32_t add_particle_model(int32_t TYP = PFREE, int32_t SPRITE = NONE);
int32_t add_passive_model(int32_t SPRITE, const std::string& NAME = "test rock");
int32_t add_beam_model(int32_t RAYEFFECT);
int32_t add_chain_model(int32_t LINKPASSIVE, int32_t EFFECT);
int32_t add_spawn_model(int32_t SPRITE);
int32_t add_emitter_model(int32_t SAMPLE);

// ---- time and chance ----

// The game clock (WATCH[1].COUNT) at NOW and the frame quantities (CLOCK, CLOCK200, CLOCK30,
// CLOCK25) for a frame of FRAMEMS.
void set_game_clock(int32_t NOW, int32_t FRAMEMS = 20);
// The game clock FRAMEMS later, and a frame of FRAMEMS.
void advance_game_clock(int32_t FRAMEMS);
// Every value of the pre-drawn table V, or the values of LIST repeated; the cycle restarts.
void set_random_table(double V);
void set_random_list(const std::vector<double>& LIST);

// ---- sound ----

struct SOUNDCALLTYP {
    std::string CALL;          // "fx_get", "get_2d", "fx_play", "fx_move", "fx_stop", "pitch"
    uint32_t SAMPLE = SOUNDNONE;
    uint32_t OBJECT = SOUNDNONE;
    int32_t VOICE = NONE;      // the voice asked for, or granted by a get
    float X = 0, Y = 0, PITCH = 0, VOLUME = 0;
};

// A granted voice is entered in SOURCEDESCS as the sound layer would: owned by the object that
// asked (OBJECTREF), so a test can hand it over by writing the record.
struct TESTSOUNDTYP {
    std::vector<SOUNDCALLTYP> CALLS;
    bool GRANT = true;         // false: every get is refused (-1)
    int32_t NEXTVOICE = 11;    // the voice the next get grants; counts up
};
extern TESTSOUNDTYP test_sound;

// ---- the whole world ----

// Every pool record fresh and the pools empty in mission-start order, a contact sprite (sprite 0) and the placeholder in slot 0,
// no definitions, clock at 0 with 20 ms frames, random table all 0.5 and the general generator
// seeded with 1, the recording sound layer in place.
void reset_test_world();
// Releases what reset_test_world and the builders made and puts the real sound layer back.
void clear_test_world();

struct TestWorld : ::testing::Test {
    void SetUp() override { reset_test_world(); }
    void TearDown() override { clear_test_world(); }
};
