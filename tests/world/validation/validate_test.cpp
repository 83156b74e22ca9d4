/*
 * Checks VALIDATE_WORLD by damaging a small sound world in one way per case and looking for the
 * expected words in its report. The fixture builds that world in the global pools and proves it
 * sound first, so a report can only come from the damage. The table test builds the world anew for
 * each case, because the damage stays in the pools. Many expected texts contain slot numbers, so
 * they depend on the order in which SetUp makes its objects. The last test turns the question
 * round: a bad index in a part that belongs to another kind must raise no report.
 */
#include <functional>
#include <string>
#include <vector>

#include "world/testworld.h"

namespace {

// A small world: three visible objects, one invisible, particles with a chain on object A.
struct Validate : TestWorld {
    // After SetUp the slots are A 1, B 2, FREED 3, C 4 and HIDDEN 5, with slot 0 taken before
    // them, and the particles are P 0 and Q 1. The expected reports spell these numbers out.
    int32_t A = NONE, B = NONE, C = NONE, HIDDEN = NONE, P = NONE, Q = NONE, FREED = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        const int32_t s = add_rect_sprite(16, 16);
        // All the objects share one sprite and differ by kind and state. INVISIBEL keeps HIDDEN
        // out of the level lists, which is why level 40 has three entries though five objects
        // live.
        auto make = [&](uint8_t KIND, uint8_t STATUS) {
            return enter_object(KIND, 0, 0, 0, {.SPRITE = s, .STATE = STATUS});
        };
        A = make(SHIP, 0);
        B = make(ASTEROID, 0);
        FREED = make(ASTEROID, 0);
        C = make(GUN, 0);
        HIDDEN = make(EFFECT, INVISIBEL);
        // Freed after C and HIDDEN were made, so slot 3 is a hole among live slots: a valid index
        // that names no live object, which is what the cases about freed references need. C's PRED
        // then skips it and is 2.
        FREE_IOBJ(FREED);
        // Both go into A's chain, P first. Q is the newer, and P's PREDLINK names it.
        for (int32_t* p : {&P, &Q}) *p = GET_POBJ({.SRC = A, .CHAINED = true});
        // One live spring between A and B.
        SPRINGHEAD = 0;
        // The spring pool is filled by hand, so its fields must agree: slot 0 is live, slot 1
        // heads the free list, and count and high-water mark are both 1.
        SPRINGFREE = 1;
        SPRINGN = SPRINGMAXN = 1;
        SPRINGS[0].PRED = NOLINK;
        SPRINGS[0].OBJA = A;
        SPRINGS[0].OBJB = B;
        // If the world were unsound before any damage, the cases below would prove nothing.
        ASSERT_EQ(VALIDATE_WORLD(), "");
    }
};

}  // namespace

TEST_F(Validate, EachBrokenInvariantIsReported) {
    struct Case {
        const char* what;
        // Takes the fixture for its slot numbers; the damage itself goes into the global pools.
        std::function<void(Validate&)> BREAK;
        std::string report;  // a part of the report line
    };
    // The texts follow from the world above. With five live objects, IOBJN++ makes the count say
    // 6; LEVELLISTN raised by one says 4 for three entries.
    const std::vector<Case> cases = {
        {"count", [](Validate&) { IOBJN++; }, "objects: 5 on the live list, the count says 6"},
        {"high-water mark", [](Validate&) { IOBJMAXN = 1; }, "objects: high-water mark 1 below the count 5"},
        {"live cycle", [](Validate& w) { IOBJS[w.A].PRED = w.C; }, "objects: the live list comes back to slot"},
        {"live list off the pool", [](Validate& w) { IOBJS[w.A].PRED = MAXIOBJS + 7; }, "outside the pool"},
        {"newer link", [](Validate& w) { IOBJS[w.A].NEXT = w.C; }, "has NEXT"},
        // A record relinked by hand, past the pool: the walks' look-ahead would follow the old link.
        {"stale look-ahead", [](Validate& w) { object_pool.AHEAD[w.C] = w.FREED; },
         "objects: slot 4 has PRED 2, the pool's table of links says 3"},
        {"stale particle look-ahead", [](Validate& w) { particle_pool.AHEAD[w.Q] = w.Q; },
         "particles: slot 1 has PRED 0, the pool's table of links says 1"},
        {"live and free", [](Validate& w) { IOBJFREE = w.B; }, "is on the live list and on the free list"},
        {"free cycle", [](Validate& w) { IOBJS[w.FREED].NEXT = w.FREED; }, "the free list comes back"},
        {"particle count", [](Validate&) { POBJN = 5; }, "particles: 2 on the live list, the count says 5"},
        {"spring count", [](Validate&) { SPRINGN = 0; }, "springs: 1 on the live list, the count says 0"},
        {"level count", [](Validate&) { LEVELLISTN[LEVOBJECT]++; }, "level 40: 3 entries, LEVELLISTN says 4"},
        {"level of an entry", [](Validate& w) { IOBJS[w.B].LEVEL = 41; }, "has LEVEL 41"},
        {"back link", [](Validate& w) { IOBJS[w.A].LEVELLISTPRED = LEVELLISTLIMIT; }, "has LEVELLISTPRED"},
        {"entry of a free slot", [](Validate& w) { LEVELLIST[LEVGUN] = w.FREED, LEVELLISTN[LEVGUN] = 1; },
         "entry 3 is no live object"},
        {"listed object missing", [](Validate& w) { IOBJS[w.HIDDEN].LEVELLISTPRED = LEVELLISTLIMIT; },
         "has draw links but is in no level list"},
        {"half-unlisted", [](Validate& w) { IOBJS[w.HIDDEN].LEVELLISTNEXT = 3; },
         "LEVELLISTPRED -1 but LEVELLISTNEXT 3"},
        {"particle in no list",
         [](Validate& w) { LEVELLIST[LEVCLOUD] = particle_entry(w.P), LEVELLISTN[LEVCLOUD] = 1; }, "in no level list"},
        {"parent freed", [](Validate& w) { IOBJS[w.C].PARENT = w.FREED; }, "PARENT names 3, which is no live object"},
        {"ship target freed", [](Validate& w) { IOBJS[w.A].ship.TARGETOBJ = w.FREED; }, "TARGETOBJ names 3"},
        {"gun pipe freed", [](Validate& w) { IOBJS[w.C].gun.PIPE[2] = w.FREED; }, "PIPE names 3"},
        {"cell freed", [](Validate& w) { IOBJS[w.B].QUADRANT = 5; }, "QUADRANT 5 is no live cell"},
        {"chain spring freed", [](Validate& w) { IOBJS[w.B].CHAINSPRING = 4; }, "CHAINSPRING 4 is no live spring"},
        {"particle chain", [](Validate& w) { POBJS[w.P].PREDLINK = w.P; }, "has PREDLINK"},
        {"particle source", [](Validate& w) { POBJS[w.P].SOURCE = w.FREED; }, "SOURCE 3 is no live object"},
        {"chain left by its owner", [](Validate& w) { IOBJS[w.A].PARTICLES = NOLINK; }, "but in no chain"},
        {"trail broken",
         [](Validate& w) { IOBJS[w.A].PARTICLES = NOLINK, POBJS[w.Q].PREDLINK = NOLINK, POBJS[w.P].PREDLINK = 9; },
         "trail from particle 1: particle 0 of its chain has PREDLINK 9, expected 1"},
        {"model count", [](Validate&) { PARTICLEARRAY[add_particle_model()].STATN = 1; },
         "particle model 0: 0 live particles, STATN says 1"},
        {"model high-water mark",
         [](Validate& w) {
             // The first model added gets index 0, the number in the report.
             const int32_t d = add_particle_model();
             POBJS[w.P].PSOURCE = d;
             // One live particle, P, now has this model, so STATN is right and the high-water
             // mark, still 0, is the only thing wrong.
             PARTICLEARRAY[d].STATN = 1;
         },
         "particle model 0: STATMAXN 0 below STATN 1"},
        {"no such model", [](Validate& w) { POBJS[w.P].PSOURCE = 7; }, "particle 0: PSOURCE 7 is no particle model"},
        {"spring end", [](Validate& w) { SPRINGS[0].OBJB = w.FREED; }, "spring 0: OBJB 3 is no live object"},
        {"flame list through a passive", [](Validate& w) { IOBJS[w.A].ship.HEADJET = w.B; },
         "ship 1: its HEADJET list leads to 2, which is no live effect"},
        {"smoke in the flame list", [](Validate& w) { IOBJS[w.A].ship.HEADJET = w.HIDDEN; },
         "effect 5 of its HEADJET list is no flame"},
        {"smoke list cycle",
         [](Validate& w) { IOBJS[w.A].ship.HEADDAMAGE = w.HIDDEN, IOBJS[w.HIDDEN].eff.PREDEFFECT = w.HIDDEN; },
         "its HEADDAMAGE list comes back on itself"},
        {"effect kind", [](Validate& w) { IOBJS[w.HIDDEN].eff.EFFECTTYP = 9; }, "EFFECTTYP 9 is no effect kind"},
        {"kind without a part", [](Validate& w) { IOBJS[w.HIDDEN].TYP = 7; }, "object 5: of kind 7, which has no part"},
        {"passive model", [](Validate& w) { IOBJS[w.B].pas.PASSIVETYPUS = 5; },
         "passive 2: PASSIVETYPUS 5 is no passive model"},
        {"explosion of no length",
         [](Validate& w) {
             // The kind is set first because make_kind_part makes the part that belongs to it. The
             // new part has phase and length 0, which is the break wanted here.
             IOBJS[w.HIDDEN].TYP = TEXPLOSION;
             make_kind_part(IOBJS[w.HIDDEN]);
             // A real model, so that the fault lies in the length and not in the model.
             IOBJS[w.HIDDEN].expl.EXPLOSIONTYP = add_explosion_model();
         },
         "explosion 5: phase 0 of length 0"},
        {"explosion model",
         [](Validate& w) {
             IOBJS[w.HIDDEN].TYP = TEXPLOSION;
             make_kind_part(IOBJS[w.HIDDEN]);
             IOBJS[w.HIDDEN].expl.EXPLOSIONTYP = 9;
             // Phase 3 of length 3 is in range, which leaves the model number as the break.
             IOBJS[w.HIDDEN].expl.EXPLOSIONFULL = IOBJS[w.HIDDEN].expl.EXPLOSIONPHASE = 3;
         },
         "explosion 5: EXPLOSIONTYP 9 is no explosion model"},
        {"explosion hub freed",
         [](Validate& w) {
             IOBJS[w.HIDDEN].TYP = TEXPLOSION;
             make_kind_part(IOBJS[w.HIDDEN]);
             // Phase and length stay as make_kind_part left them; the case looks only for the
             // words about HUB.
             IOBJS[w.HIDDEN].expl.HUB = w.FREED;
         },
         "HUB names 3"},
        {"course of no mission course", [](Validate& w) { IOBJS[w.A].ship.COURSE = 0; },
         "ship 1: COURSE 0 is no course of the mission"},
        {"point of no course point",
         [](Validate& w) {
             MISSION.COURSEN = 1;
             // A course of two points has points 0 and 1, so NAVPT 2 below is the first number
             // past the end. COURSEN has to be 1, or course 0 itself would be reported as in the
             // case before.
             MISSION.COURSES[0].PTN = 2;
             IOBJS[w.A].ship.COURSE = 0;
             IOBJS[w.A].ship.NAVPT = 2;
         },
         "ship 1: NAVPT 2 is no point of its course 0"},
        {"creator rule", [](Validate& w) { IOBJS[w.HIDDEN].CREATORCOLLISION = 2; }, "CREATORCOLLISION 2"},
        {"raised above every level",
         [](Validate& w) {
             IOBJS[w.HIDDEN].TYP = SHIP;
             make_kind_part(IOBJS[w.HIDDEN]);
             // One more than 150, the value a ship has while nothing holds its level down.
             IOBJS[w.HIDDEN].ship.SUPPRESSLEVEL = 151;
         },
         "ship 5: SUPPRESSLEVEL 151"},
        {"stuck against nothing",
         [](Validate& w) {
             IOBJS[w.HIDDEN].TYP = SHIP;
             make_kind_part(IOBJS[w.HIDDEN]);
             // The flag alone is set. A ship that is really stuck also names in STUCKOBJ what it
             // is stuck against.
             IOBJS[w.HIDDEN].ship.STUCKING = true;
         },
         "ship 5: stuck against nothing"},
        {"carried item unknown",
         [](Validate& w) {
             IOBJS[w.HIDDEN].TYP = ASTEROID;
             make_kind_part(IOBJS[w.HIDDEN]);
             // This world has no item definitions, so any item number is out of range: item 3 of
             // 0.
             IOBJS[w.HIDDEN].pas.ITEMINDEX[0] = 3;
         },
         "passive 5: carries item 3 of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once, so the first round takes that world down before
        // building its own. The last round's world is left for gtest's own TearDown.
        TearDown();
        SetUp();
        c.BREAK(*this);
        const std::string report = VALIDATE_WORLD();
        // Looks for a part of the report, so a break that upsets several rules still passes as
        // long as the expected one is named. The whole report is printed on failure.
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        // One case fills MISSION with a course. Clearing it after each round lets the next case
        // start without courses.
        clear_mission(MISSION);
    }
}

TEST_F(Validate, FieldsOfAnotherKindAreNotReferences) {
    // A passive's ship part is no part of it: what lies there is not checked.
    IOBJS[B].ship.TARGETOBJ = FREED;
    // A is a ship, so its gun part is as foreign to it as the ship part is to B. The same freed
    // slot is reported in the table above when it stands in A's ship part or in C's gun part.
    IOBJS[A].gun.PIPE[0] = FREED;
    EXPECT_EQ(VALIDATE_WORLD(), "");
}
