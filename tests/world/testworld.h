// A headless world for the world layer's tests: every pool emptied in mission-start order with
// the placeholder in slot 0, hand-made sprites, knot trees and definitions, objects entered by
// the store at exact poses, a fixed random table, a game clock the test moves itself, and a
// silent sound layer that records what the world asked of it.  Use the fixture TestWorld, or
// call reset_test_world / clear_test_world yourself.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/imagex.h"  // KNOTPTR
#include "framework/sound.h"
#include "framework/timer.h"
#include "world/world.h"

// ---- sprites ----

// A rectangular sprite of B x H pixels, fully opaque (PN = B x H), with a knot tree of
// COLUMNS x ROWS leaf boxes: border bits on the sides that face out, the outline ring
// (INDEX, PRED, NEXT) counter-clockwise through the border leaves as the reader of the sprite
// pack builds it, coordinates at the standard scale.  Returns its sprite number; SPRITEN grows.
int32_t add_rect_sprite(int32_t B, int32_t H, int32_t COLUMNS = 2, int32_t ROWS = 2);
// A sprite without a knot tree.
int32_t add_plain_sprite(int32_t B, int32_t H);
// Degrees the outline of SPRITE turns about the sprite's centre, once round its ring from
// INDEX 0 along NEXT: +360 for the house direction (counter-clockwise on screen), -360 for the
// other; NaN when the sprite has no ring or the ring does not close after INDEXN steps.
double ring_turn(int32_t SPRITE);

// Border bits of a knot: the sides of its box that face out of the shape.
constexpr uint8_t BRIGHT = 1, BTOP = 2, BLEFT = 4, BBOTTOM = 8;

// Knot trees made knot by knot, in the knot frame (X down the image, toward the tail; Y to the
// left) as the pack stores them for the standard scale.  A box centred at (X, Y), B across and
// H along, with children CHILD1 and CHILD2 (nil for a leaf; CHILD2 may be nil alone).
KNOTPTR add_knot(double X, double Y, double B, double H, uint8_t BORDER = 0, KNOTPTR CHILD1 = nullptr,
                 KNOTPTR CHILD2 = nullptr);
// An inner knot bounding its children, with the border bits of both; C2 may be nil.
KNOTPTR add_inner_knot(KNOTPTR C1, KNOTPTR C2);
// A full rectangle LENGTH along by WIDTH across centred at knot (X, Y), cut at the middle of its
// longer side (a square along) down to leaves of at most CELL: the nose half first, across the
// right half first.  Border bits and outline ring as add_rect_sprite gives them.
KNOTPTR add_rect_tree(double LENGTH, double WIDTH, double CELL, double X = 0, double Y = 0);
// A sprite of B x H pixels (PN = B x H) with the tree TREE (nil: none); INDEXN counts TREE's
// outline ring.
int32_t add_tree_sprite(KNOTPTR TREE, int32_t B = 0, int32_t H = 0);

// ---- definitions: one model with sane defaults (references -1, one frame of SPRITE at the
// standard scale, level 40); each returns the new model's index ----

int32_t add_ship_model(int32_t SPRITE, const std::string& NAME = "test ship");
int32_t add_weapon_model(int32_t MISSLE, int32_t SPRITE = NONE);
int32_t add_missle_model(int32_t SPRITE);  // into MISSLEARRAY
int32_t add_rocket_model(int32_t SPRITE);  // into ROCKETARRAY
int32_t add_explosion_model();
int32_t add_effect_model(int32_t SPRITE);
int32_t add_particle_model(int32_t TYP = PFREE, int32_t SPRITE = NONE);
int32_t add_passive_model(int32_t SPRITE, const std::string& NAME = "test rock");
int32_t add_beam_model(int32_t RAYEFFECT);
int32_t add_chain_model(int32_t LINKPASSIVE, int32_t EFFECT);
int32_t add_spawn_model(int32_t SPRITE);
int32_t add_emitter_model(int32_t SAMPLE);

// ---- items and the inventory ----

// Item DEFNAME of class CLASS as ITEMS[ITEMN], known by its name in ITEMDEFNAMELIST; the
// class's fields keep their defaults for the test to fill.  Returns the item number.
int32_t add_item(const std::string& DEFNAME, uint8_t CLASS);
// Passive model MODEL known as NAME in PASSIVENAMELIST (the list grows as needed).
void name_passive_model(int32_t MODEL, const std::string& NAME);
// Slot SLOT holds STACK units of ITEM with MAGAZINE rounds loaded; INVENTORYSIZE counts it.
void put_in_slot(int32_t SLOT, int32_t ITEM, int32_t STACK, int32_t MAGAZINE = 0);

// ---- objects without their factories ----

// A ship of MODEL at (X, Y) with heading ANGLE, made by the object store alone: the common part
// from the model's sprite, level and scale, and SHIPTYPUS; the rest of the ship part as new.
// Not filed in the grid.  For tests of what happens to ships, not of how they are made.
int32_t add_plain_ship(int32_t MODEL, double X, double Y, double ANGLE = 0);

// ---- objects ----

// What enter_object hands the store besides kind and pose; the defaults make a visible object
// of level LEVOBJECT without sprite, parent or carrier, at scale 1, white, of class TARGNONE on
// side 1, without mass, standing still and not turning.
struct ENTRYTYP {
    int32_t SPRITE = NONE;
    double SFAKTOR = 1;
    int32_t IMAGECYCLE = 1;
    int32_t ATC = NONE;  // carrier: the pose is then relative to it
    int32_t PARENT = NONE;
    uint8_t STATE = 0;  // INVISIBEL: in no draw list
    int32_t LEVEL = LEVOBJECT;
    uint8_t TARGTYP = TARGNONE;
    uint8_t FRIENDORFOE = 1;
    double VANGLEMAX = 0;   // the fastest turn
    double OM = 0, OJ = 0;  // mass and moment of inertia
    bool SOLID = false;     // filed in the grid (MAKE_SOLID), where its kind is filed
};
// A new object of kind TYP made by the store (GET_IOBJ) as IOBJHEAD, then set at exactly
// (X, Y) with heading ANG (below 360), or at that pose on its carrier; the pose before
// the move (KEEPX, KEEPY, KEEPANG) is the same.  Returns its slot.
int32_t enter_object(uint8_t TYP, double X, double Y, double ANG = 0, const ENTRYTYP& E = {});
// OBJ moved to (X, Y) and refiled in the grid, as the motion pass leaves a moved object.
void move_and_refile(int32_t OBJ, double X, double Y);

// A body for shape and contact tests: kind TYP drawn with SPRITE (NONE: none) at (X, Y) with
// heading ANG and scale SFAKTOR, of mass and moment 1, reaching as far as its tree's root
// (EDGEDIST; 0 without a tree).
int32_t enter_body(uint8_t TYP, int32_t SPRITE, double X, double Y, double ANG = 0, double SFAKTOR = SFAKTORNORM);

// What one shape test between two objects answers.
struct TOUCHTYP {
    bool touch = false;
    double XA = 0, YA = 0, XB = 0, YB = 0, DIFF = 0;
    uint8_t BORDERA = 0, BORDERB = 0;
};
TOUCHTYP colliding(int32_t A, int32_t B, bool AREA);
TOUCHTYP colliding_big(int32_t A, int32_t B, bool AREA);

// ---- structures ----

// A structure of MEMBERS as a joining pass of BUILD_STRUCTS leaves it: every member takes the
// next structure code (ATTACHCOUNTER counts on), the first makes the structure object
// (ADDTO_STRUCT with NOLINK) and the others join it, so the member list runs newest first.
// The members' motion passes to the structure.  Not yet completed or locked: BUILD_STRUCTS
// does that.  Returns the structure object.
int32_t add_structure(const std::vector<int32_t>& MEMBERS);

// ---- springs and chains ----

// The springs of chain CODE from its anchor (the parent of the chain's effect) outwards, link
// by link; empty when the chain has no effect.
std::vector<int32_t> chain_springs(int32_t CODE);

// ---- time and chance ----

// The game clock (WATCH[1].COUNT) at NOW and the frame quantities (CLOCK, CLOCK200, CLOCK30,
// CLOCK25) for a frame of FRAMEMS.
void set_game_clock(int32_t NOW, int32_t FRAMEMS = 20);
// The game clock FRAMEMS later, and a frame of FRAMEMS.
void advance_game_clock(int32_t FRAMEMS);
// The world's frame (world_frame) FRAMEMS of game time later, then the world validator: a
// finding fails the test, naming the frame's end.
void world_frame(int32_t FRAMEMS);
// Frames at FPS from game time START until END ms: frame k ends at START + round(k x 1000 /
// FPS), so frames of 7 and 6 ms alternate at 144 frames a second as a real clock gives them.
// CHECK runs after every frame.
template <class CHECK>
void frames_at(double FPS, int32_t START, int32_t END, CHECK check) {
    for (int32_t k = 1;; k++) {
        const int32_t at = START + static_cast<int32_t>(std::nearbyint(k * 1000.0 / FPS));
        if (at > END) break;
        world_frame(at - WATCH[1].COUNT);
        check();
    }
}
// Every value of the pre-drawn table V, or the values of LIST repeated; the cycle restarts.
void set_random_table(double V);
void set_random_list(const std::vector<double>& LIST);

// ---- sound ----

struct SOUNDCALLTYP {
    std::string CALL;  // "fx_get", "get_2d", "fx_play", "fx_move", "fx_stop", "pitch", "fx_drop"
    uint32_t SAMPLE = SOUNDNONE;
    uint32_t OBJECT = SOUNDNONE;
    int32_t VOICE = NONE;  // the voice asked for, or granted by a get
    float X = 0, Y = 0, PITCH = 0, VOLUME = 0;
    float PRIO = 0;  // get_2d: the extra priority asked for
};

// A granted voice is entered in SOURCEDESCS as the sound layer would: owned by the object that
// asked (OBJECTREF), so a test can hand it over by writing the record.
struct TESTSOUNDTYP {
    std::vector<SOUNDCALLTYP> CALLS;
    bool GRANT = true;       // false: every get is refused (-1)
    int32_t NEXTVOICE = 11;  // the voice the next get grants; counts up
};
extern TESTSOUNDTYP test_sound;
// The recording sound layer in place of the real one, with no calls recorded and every voice
// free (reset_test_world does this too; for tests that bring their own definitions).
void record_world_sound();

// ---- the whole world ----

// Every pool record fresh and the pools empty in mission-start order, a contact sprite
// (sprite 0) and the placeholder in slot 0, the view at its defaults (camera at the origin,
// spawn distance 0), a cleared mission record, the camera on slot 0, no recommended or last
// target, no player's turret, the warp field not set up, no structure (codes count from 0), no
// definitions, clock at 0 with 20 ms frames, random table all 0.5 and the general generator
// seeded with 1, the recording sound layer in place, no items, an empty inventory and no
// equipment mounted.
void reset_test_world();
// Releases what reset_test_world and the builders made and puts the real sound layer back.
void clear_test_world();
// Object I is on the live list.
bool object_live(int32_t I);

struct TestWorld : ::testing::Test {
    void SetUp() override { reset_test_world(); }
    void TearDown() override { clear_test_world(); }
};
