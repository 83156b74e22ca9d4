/*
 * Tests the pools of objects and particles: how slots are taken, freed and reused, what a new
 * record holds, and how records are threaded into draw levels and particle chains. The fixture's
 * helpers create a record and read the links back as vectors, so a test compares whole lists with
 * the order it expects. Many tests end with VALIDATE_WORLD, which returns an empty string while
 * the tables agree. The tests share the global tables, and their slot numbers depend on what the
 * set-up or a fresh init_world_pools left there, so the order of creating and freeing within a
 * test matters.
 */
#include "world/pools/store.h"

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/imagex.h"
#include "framework/surveyor.h"
#include "model/hud.h"
#include "support/krtest.h"
#include "world/effects/particles.h"
#include "world/testworld.h"

namespace {

// The base set-up has to run before the sprite is added. It leaves an invisible placeholder in
// slot 0, so a test that expects its first object in slot 0 calls init_world_pools first.
struct Store : TestWorld {
    int32_t SPRITE = NONE;
    void SetUp() override {
        TestWorld::SetUp();
        SPRITE = add_rect_sprite(20, 40);
    }
    // A plain visible object at (X, Y) on level LEV; returns it.
    int32_t make(int32_t LEV = LEVOBJECT, uint8_t STATUS = 0, int32_t X = 0, int32_t Y = 0, uint8_t KIND = ASTEROID,
                 int32_t ATC = NONE, int32_t ANG = 0) {
        GET_IOBJ(
            {.LEV = LEV, .TYPUS = KIND, .ATC = ATC, .XX = X, .YY = Y, .ANG = ANG, .IMG = SPRITE, .STATUS = STATUS});
        // A new object becomes the head of the live list, so its slot is read from there. After a
        // failed creation this would be the older head, which is why the full-pool test looks at
        // the message and the count instead.
        return IOBJHEAD;
    }
    std::vector<int32_t> live_list() const {
        std::vector<int32_t> L;
        // PRED leads from a newer object to the next older one, and IOBJLIMIT, not NONE, ends the
        // list.
        for (int32_t i = IOBJHEAD; i != IOBJLIMIT; i = IOBJS[i].PRED) L.push_back(i);
        return L;
    }
    // Level L from its first entry on.
    static std::vector<int32_t> level(int32_t L) {
        // One level list threads through two tables. An entry's encoding tells whether it is a
        // particle or an object, and so which table holds the link to the next entry; reading the
        // wrong table would follow an unrelated record.
        std::vector<int32_t> E;
        for (int32_t e = LEVELLIST[L]; e != LEVELLISTLIMIT;)
            E.push_back(e), e = is_particle_entry(e) ? POBJS[entry_particle(e)].LEVELLISTNEXT : IOBJS[e].LEVELLISTNEXT;
        return E;
    }
    // Unlike make, this passes on the creator's own result, so a full pool shows up as NONE.
    int32_t particle(int32_t LVL, int32_t SRC = NONE, bool CHAINED = false) {
        return GET_POBJ({.SRC = SRC, .CHAINED = CHAINED, .LVL = LVL});
    }
};

}  // namespace

TEST_F(Store, ObjectsAreTakenNewestFirstAndFreedSlotsComeBackFirst) {
    // Drops the placeholder, so that the numbering below starts at slot 0.
    init_world_pools();
    EXPECT_EQ(make(), 0);
    EXPECT_EQ(make(), 1);
    FREE_IOBJ(1);
    EXPECT_EQ(make(), 1);
    // The one freed slot was used up by the call before, so this one takes the first slot not used
    // yet.
    EXPECT_EQ(make(), 2);
    EXPECT_EQ(make(), 3);
    EXPECT_EQ(live_list(), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Freeing one in the middle and then the head: the list closes up, the head's PRED leads on.
    FREE_IOBJ(1);
    EXPECT_EQ(live_list(), (std::vector<int32_t>{3, 2, 0}));
    FREE_IOBJ(3);
    EXPECT_EQ(IOBJHEAD, 2);
    EXPECT_EQ(IOBJS[3].PRED, 2) << "a pass that frees the object it stands on steps on through PRED";
    EXPECT_EQ(IOBJN, 2);
    // Four objects were live at once before the two were freed; the maximum keeps that number
    // while IOBJN falls to 2.
    EXPECT_EQ(IOBJMAXN, 4);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // Last freed, first taken again.
    EXPECT_EQ(make(), 3);
    EXPECT_EQ(make(), 1);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, AFullPoolIsAFatalErrorAndCreatesNothing) {
    // Has to be in place before the creation that fails.
    FatalTrap trap;
    while (IOBJN < MAXIOBJS) make(LEVOBJECT, INVISIBEL);
    // With every slot taken, the free index stands one past the last slot.
    EXPECT_EQ(IOBJFREE, MAXIOBJS);
    const int32_t head = IOBJHEAD;
    EXPECT_EQ(fatal_message([&] { make(); }), "reaching limit of 10000 objects");
    EXPECT_EQ(IOBJN, MAXIOBJS);
    EXPECT_EQ(IOBJHEAD, head);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // One freed slot is enough again.
    FREE_IOBJ(5000);
    // An empty message means that no fatal error was raised. Slot 5000 is the only free one, so
    // the new object must land there.
    EXPECT_EQ(fatal_message([&] { make(); }), "");
    EXPECT_EQ(IOBJHEAD, 5000);
}

TEST_F(Store, SizesComeFromTheCurrentFrameWithItsAxesExchanged) {
    // B and H are the sprite's width and height; SIZEB and SIZEH are the scaled extents expected
    // of the object, with the axes exchanged. For 20 x 40 at 1.5 that is 40 * 1.5 = 60 and 20 *
    // 1.5 = 30.
    struct Case {
        int32_t B, H;
        double SFAK;
        int32_t SIZEB, SIZEH;
    };
    const std::vector<Case> cases = {
        {20, 40, 1.5, 60, 30},  // the sprite's height gives the first extent
        {5, 3, 1.5, 4, 8},      // 4.5 and 7.5: ties go to the even neighbour
        {40, 40, 0.5, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.B << "x" << c.H << " at " << c.SFAK);
        const int32_t s = add_plain_sprite(c.B, c.H);
        GET_IOBJ({.TYPUS = ASTEROID, .IMG = s, .SFAK = c.SFAK});
        const IOBJTYP& O = IOBJS[IOBJHEAD];
        EXPECT_EQ(O.SIZEB, c.SIZEB);
        EXPECT_EQ(O.SIZEH, c.SIZEH);
        EXPECT_EQ(O.SIZEMAX, std::max(c.SIZEB, c.SIZEH));
        EXPECT_EQ(O.SIZEMIN, std::min(c.SIZEB, c.SIZEH));
        EXPECT_EQ(O.SIZE, O.SIZEMAX);
        // The image size is the longer side before scaling: 40 in the first case, where SIZEMAX is
        // 60.
        EXPECT_EQ(O.IMAGESIZE, std::max(c.B, c.H));
        // Half the diagonal of the scaled box: for 60 x 30 the root of 900 + 225, about 33.5.
        EXPECT_DOUBLE_EQ(O.EDGEDIST, std::sqrt(c.SIZEB * c.SIZEB * 0.25 + c.SIZEH * c.SIZEH * 0.25));
        // The logarithm is not cut off at zero: the 4 x 8 object gives log10(0.8) * 0.4, about
        // -0.04.
        EXPECT_DOUBLE_EQ(O.RADARSIZE, std::log10(O.SIZEMAX / 10.0) * 0.4);
    }
    // The frame of the animation picks the sprite: frame 1 is the next sprite.
    const int32_t big = add_plain_sprite(100, 10);
    (void)big;
    const int32_t o = make();
    // First image big - 1 plus frame 1 gives big, the 100 x 10 sprite, whose exchanged extents are
    // 10 and 100. The sizes are stored values, so SIZE_IOBJ must run after the image fields
    // change.
    IOBJS[o].FIRSTIMAGE = big - 1;
    IOBJS[o].IMAGE = 1;
    SIZE_IOBJ(o);
    EXPECT_EQ(IOBJS[o].SIZEB, 10);
    EXPECT_EQ(IOBJS[o].SIZEH, 100);
    // A frame past the sprite table sizes the object as spriteless instead of reading beyond it.
    IOBJS[o].IMAGE = SPRITEMAXN;
    SIZE_IOBJ(o);
    EXPECT_EQ(IOBJS[o].SIZEMAX, 0);
    EXPECT_DOUBLE_EQ(IOBJS[o].EDGEDIST, 0);
}

TEST_F(Store, PosesOfFreeAndAttachedObjects) {
    const int32_t carrier = make(LEVOBJECT, 0, 100, 50, SHIP, NONE, 350);
    const int32_t gun = make(LEVGUN, 0, 10, 0, GUN, carrier, 20);
    // An attached object's heading is its carrier's plus its own: 350 + 20 = 370, less a whole
    // turn. The angle and place given at creation are kept apart as ATTACHANG and ATTACHX.
    EXPECT_DOUBLE_EQ(IOBJS[gun].ANGLE, 10);
    EXPECT_DOUBLE_EQ(IOBJS[gun].ATTACHANG, 20);
    EXPECT_DOUBLE_EQ(IOBJS[gun].ATTACHX, 10);
    double x = 0, y = 0;
    // The offset is turned by the carrier's heading of 350, not by the gun's resulting 10.
    RELTOABS(350, 100, 50, 10, 0, x, y);
    EXPECT_DOUBLE_EQ(IOBJS[gun].X, x);
    EXPECT_DOUBLE_EQ(IOBJS[gun].Y, y);
    EXPECT_DOUBLE_EQ(IOBJS[gun].KEEPX, x);
    EXPECT_DOUBLE_EQ(IOBJS[gun].KEEPANG, 10);
    // Free objects: whole turns come off, negative headings stay.
    EXPECT_DOUBLE_EQ(IOBJS[make(LEVOBJECT, 0, 0, 0, ASTEROID, NONE, 725)].ANGLE, 5);
    EXPECT_DOUBLE_EQ(IOBJS[make(LEVOBJECT, 0, 0, 0, ASTEROID, NONE, -30)].ANGLE, -30);
}

TEST_F(Store, ANewObjectInAReusedSlotStartsFromItsCreationValues) {
    set_game_clock(1000);
    const int32_t o = make(LEVOBJECT, 0, 0, 0, SHIP);
    // The reference is bound to the slot, not to the object in it, so it shows the next object
    // after the free and reuse. The assertion on IOBJHEAD below guards this.
    IOBJTYP& O = IOBJS[o];
    // Each value set here differs from what a new object should start with, so a field left over
    // from the old object would show.
    O.OM = 5;
    O.RX = 3;
    O.VANGLE = 2;
    O.FADEFAK = 0.2;
    O.CREATEDBY = 0;
    O.STATE = KILL;
    O.TARGPRIOR[0] = 7;
    O.PSASWITCH = true;
    FREE_IOBJ(o);
    GET_IOBJ({.TYPUS = SHIP, .ANGR = 3, .MAXANGR = 9, .VEL = 40, .IMG = SPRITE, .TTYP = 0});
    ASSERT_EQ(IOBJHEAD, o);
    EXPECT_EQ(O.OM, 0);
    EXPECT_EQ(O.RX, 0);
    EXPECT_EQ(O.VANGLE, 0);
    EXPECT_EQ(O.FADEFAK, 1);
    EXPECT_EQ(O.CREATEDBY, NONE);
    EXPECT_EQ(O.STATE, 0);
    EXPECT_EQ(O.TARGPRIOR, PRIORMUSTER);
    EXPECT_FALSE(O.PSASWITCH);
    EXPECT_EQ(O.ATTACHCODE, -o);
    // The counter starts 50 past the game clock of 1000.
    EXPECT_EQ(O.COUNTER, 1050);
    EXPECT_EQ(O.DEBITANGLE, NOLINK);
    EXPECT_EQ(O.VANGLESET, 3);
    EXPECT_EQ(O.VANGLEMAX, 9);
    EXPECT_EQ(O.SPEED, 40);
    EXPECT_EQ(O.ship.SPEEDSET, 40) << "a ship's demanded speed starts at its speed";
    EXPECT_EQ(PRIORMUSTER[7], 0u);
    EXPECT_EQ(PRIORMUSTER[8], 142u);
}

// What the store does not set keeps nothing of the slot's last object either: the record starts
// from its member initialisers, as in a slot never used.
TEST_F(Store, AReusedSlotKeepsNothingOfItsLastObject) {
    const int32_t carrier = make(LEVOBJECT, 0, 0, 0, SHIP);
    const int32_t o = make(LEVGUN, 0, 7, 8, GUN, carrier, 30);
    IOBJTYP& O = IOBJS[o];
    O.OHP = 55;
    O.MOVED = true;
    O.XVIEW = 12, O.INVIEW = true;
    O.NEXTSTRUCTOBJ = carrier;
    O.gun.GUNTARGET = carrier;
    FREE_IOBJ(o);
    // A ship now, whose part shares storage with the gun's part the slot held.
    ASSERT_EQ(make(LEVOBJECT, 0, 0, 0, SHIP), o);
    // A default-built record gives the expected values, so the checks follow the member
    // initialisers if those change.
    const IOBJTYP fresh;
    EXPECT_EQ(O.OHP, fresh.OHP);
    EXPECT_EQ(O.ATTACHX, fresh.ATTACHX);
    EXPECT_EQ(O.ATTACHY, fresh.ATTACHY);
    EXPECT_EQ(O.ATTACHANG, fresh.ATTACHANG);
    EXPECT_EQ(O.MOVED, fresh.MOVED);
    EXPECT_EQ(O.XVIEW, fresh.XVIEW);
    EXPECT_EQ(O.INVIEW, fresh.INVIEW);
    EXPECT_EQ(O.NEXTSTRUCTOBJ, fresh.NEXTSTRUCTOBJ);
    EXPECT_EQ(O.ship.TARGETOBJ, NONE) << "the new kind's part starts fresh over the old kind's";

    const int32_t p = particle(LEVCLOUD);
    POBJS[p].XVIEW = 3, POBJS[p].INVIEW = true, POBJS[p].POSINVIEW = true;
    FREE_POBJ(p);
    ASSERT_EQ(particle(LEVCLOUD), p);
    EXPECT_EQ(POBJS[p].XVIEW, 0);
    EXPECT_FALSE(POBJS[p].INVIEW);
    EXPECT_FALSE(POBJS[p].POSINVIEW);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, ThePlaceholderHoldsSlotZeroInvisibly) {
    const IOBJTYP& P = IOBJS[0];
    EXPECT_EQ(IOBJHEAD, 0);
    EXPECT_EQ(P.TYP, PLACEHOLDER);
    EXPECT_EQ(P.STATE, INVISIBEL);
    EXPECT_EQ(P.LEVEL, LEVOBJECT);
    EXPECT_EQ(P.LEVELLISTPRED, NONE);
    // The placeholder has a level but is invisible, so it is in no draw list and the list of its
    // level is empty.
    EXPECT_EQ(LEVELLIST[LEVOBJECT], LEVELLISTLIMIT);
    EXPECT_EQ(P.FIRSTIMAGE, CONTACTIMAGE);
    EXPECT_EQ(P.TARGTYP, 255);
    EXPECT_EQ(P.FRIENDORFOE, 255);
    EXPECT_EQ(P.QUADRANT, NOLINK);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, TheMissionStartEmptiesEveryPool) {
    for (int32_t i = 0; i < 5; i++) make();
    particle(LEVCLOUD);
    // Set to false so that the check below proves the mission start turns it back on.
    PLAY.SOBJFIRSTTIME = false;
    init_world_pools();
    EXPECT_EQ(IOBJHEAD, IOBJLIMIT);
    EXPECT_EQ(IOBJN, 0);
    EXPECT_EQ(IOBJMAXN, 0);
    EXPECT_EQ(POBJHEAD, POBJLIMIT);
    EXPECT_EQ(POBJN, 0);
    EXPECT_EQ(LEVELLIST[LEVOBJECT], LEVELLISTLIMIT);
    // The mission start clears the high-water mark too, which freeing entries does not.
    EXPECT_EQ(LEVELLISTNMAX[LEVOBJECT], 0);
    EXPECT_TRUE(PLAY.SOBJFIRSTTIME);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_EQ(make(), 0);
}

// The free list of a mission before, freed slots first, is not followed after the next start:
// the slots come in index order again, also those the last mission's free list ran through.
TEST_F(Store, AfterTheMissionStartSlotsComeInIndexOrder) {
    for (int32_t i = 0; i < 6; i++) make(), particle(LEVCLOUD);
    // Leaves a free list that would hand out 3, 1, 4 next; following it after the restart would
    // break the order expected below.
    for (int32_t i : {4, 1, 3}) FREE_IOBJ(i), FREE_POBJ(i);
    init_world_pools();
    std::vector<int32_t> objects, particles;
    for (int32_t i = 0; i < 8; i++) objects.push_back(make()), particles.push_back(particle(LEVCLOUD));
    const std::vector<int32_t> want = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(objects, want);
    EXPECT_EQ(particles, want);
    // Slots 0 to 7 are taken, so the next free index is 8.
    EXPECT_EQ(IOBJFREE, 8);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, DrawLevelsListObjectsAndParticlesNewestFirst) {
    const int32_t a = make(LEVCLOUD);
    const int32_t p = particle(LEVCLOUD);
    const int32_t b = make(LEVCLOUD);
    const int32_t q = particle(LEVCLOUD);
    const int32_t other = make(LEVGUN);
    const int32_t hidden = make(LEVCLOUD, INVISIBEL);
    EXPECT_EQ(level(LEVCLOUD), (std::vector<int32_t>{particle_entry(q), b, particle_entry(p), a}));
    EXPECT_EQ(level(LEVGUN), (std::vector<int32_t>{other}));
    // Two objects and two particles; the hidden object and the one on the other level do not
    // count.
    EXPECT_EQ(LEVELLISTN[LEVCLOUD], 4);
    // NONE marks an object that is in no list, while LEVELLISTLIMIT marks the two ends of a list.
    EXPECT_EQ(IOBJS[hidden].LEVELLISTPRED, NONE);
    EXPECT_EQ(IOBJS[hidden].LEVELLISTNEXT, NONE);
    EXPECT_EQ(POBJS[q].LEVELLISTPRED, LEVELLISTLIMIT);
    EXPECT_EQ(IOBJS[a].LEVELLISTNEXT, LEVELLISTLIMIT);
    EXPECT_EQ(VALIDATE_WORLD(), "");

    // Out of the middle, at the front, at the end; the invisible one touches no list.
    FREE_IOBJ(b);
    EXPECT_EQ(level(LEVCLOUD), (std::vector<int32_t>{particle_entry(q), particle_entry(p), a}));
    // The entry behind the removed front must take over the end mark as its predecessor, or a
    // later removal would treat it as a middle entry.
    FREE_POBJ(q);
    EXPECT_EQ(level(LEVCLOUD), (std::vector<int32_t>{particle_entry(p), a}));
    EXPECT_EQ(POBJS[p].LEVELLISTPRED, LEVELLISTLIMIT);
    FREE_IOBJ(hidden);
    FREE_IOBJ(a);
    EXPECT_EQ(level(LEVCLOUD), (std::vector<int32_t>{particle_entry(p)}));
    FREE_POBJ(p);
    EXPECT_EQ(LEVELLIST[LEVCLOUD], LEVELLISTLIMIT);
    EXPECT_EQ(LEVELLISTN[LEVCLOUD], 0);
    EXPECT_EQ(LEVELLISTNMAX[LEVCLOUD], 4) << "the high-water mark is never lowered";
    EXPECT_EQ(level(LEVGUN), (std::vector<int32_t>{other}));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, ALevelOutsideTheListsIsKeptInRange) {
    // Levels are clamped to 0 through LEVELLISTMAXN - 1, so a bad level cannot index outside the
    // list table, and freeing finds the object in the list it was really put in.
    const int32_t hi = make(LEVELLISTMAXN + 5);
    const int32_t lo = make(-3);
    EXPECT_EQ(IOBJS[hi].LEVEL, LEVELLISTMAXN - 1);
    EXPECT_EQ(IOBJS[lo].LEVEL, 0);
    EXPECT_EQ(LEVELLIST[LEVELLISTMAXN - 1], hi);
    FREE_IOBJ(hi);
    FREE_IOBJ(lo);
    EXPECT_EQ(LEVELLIST[0], LEVELLISTLIMIT);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, ParticleChainsOfAnObjectRunNewestFirst) {
    const int32_t o = make();
    const int32_t p1 = particle(LEVCLOUD, o, true);
    const int32_t p2 = particle(LEVCLOUD, o, true);
    EXPECT_EQ(IOBJS[o].PARTICLES, p2);
    // The first particle of a chain names its owner as a negated object slot; the others name the
    // particle before them. The placeholder holds slot 0, so -o is below zero here and cannot be
    // taken for a particle slot.
    EXPECT_EQ(POBJS[p2].PREDLINK, -o);
    EXPECT_EQ(POBJS[p2].NEXTLINK, p1);
    EXPECT_EQ(POBJS[p1].PREDLINK, p2);
    EXPECT_EQ(POBJS[p2].IMAGE, NONE) << "chained particles have no image";
    EXPECT_EQ(VALIDATE_WORLD(), "");
    // Freeing the first of the chain must move the owner's link to p1 and hand p1 the negated
    // owner slot.
    FREE_POBJ(p2);
    EXPECT_EQ(IOBJS[o].PARTICLES, p1);
    EXPECT_EQ(POBJS[p1].PREDLINK, -o);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, AFullParticlePoolCreatesNothing) {
    while (POBJN < MAXPOBJS) ASSERT_NE(particle(LEVCLOUD), NONE);
    const int32_t head = POBJHEAD;
    // A full particle pool is reported by NONE, without the fatal error that a full object pool
    // raises, and leaves the list head as it was.
    EXPECT_EQ(particle(LEVCLOUD), NONE);
    EXPECT_EQ(POBJHEAD, head);
    EXPECT_EQ(LEVELLISTN[LEVCLOUD], MAXPOBJS);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Store, ParticleModelsCountTheirLiveParticles) {
    const int32_t d = add_particle_model();
    GET_POBJ({.PSRC = d});
    const int32_t first = POBJHEAD;
    GET_POBJ({.PSRC = d});
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 2);
    FREE_POBJ(first);
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 1);
    // The maximum stays at 2 when a particle is freed; INIT_POBJS below resets both numbers.
    EXPECT_EQ(PARTICLEARRAY[d].STATMAXN, 2);
    INIT_POBJS();
    EXPECT_EQ(PARTICLEARRAY[d].STATN, 0);
    EXPECT_EQ(PARTICLEARRAY[d].STATMAXN, 0);
}

// The sine and cosine a body keeps for its heading place points exactly as the surveyor does
// from the heading itself: after each turn, from +0 to -0 and back, for the headings that are
// no number, in a copy of the record and in the record a copy was assigned to, and in a slot
// freed and taken again.  The point of reference at -0 shows the sign of a zero sine.
TEST_F(Store, AKeptHeadingPairPlacesPointsAsTheHeadingDoesToTheBit) {
    init_world_pools();
    const double inf = std::numeric_limits<double>::infinity();
    // Compares the call that takes the record, and may use its kept pair, with the one that works
    // from the bare heading.
    const auto same = [](const IOBJTYP& O) {
        // Adding to -0 keeps the sign of a zero term: -0 + -0 is -0, but -0 + +0 is +0. At a place
        // such as 40 that sign would be lost.
        const double refs[][2] = {{O.X, O.Y}, {-0.0, -0.0}};
        const double points[][2] = {{1, 0}, {0, 1}, {-3.25, 7.5}};
        for (const auto& R : refs)
            for (const auto& P : points) {
                double kx, ky, ex, ey;
                RELTOABS(O, R[0], R[1], P[0], P[1], kx, ky);
                RELTOABS(O.ANGLE, R[0], R[1], P[0], P[1], ex, ey);
                // Compared as bits, because == calls +0 and -0 equal and a NaN unequal even to
                // itself.
                if (std::bit_cast<uint64_t>(kx) != std::bit_cast<uint64_t>(ex) ||
                    std::bit_cast<uint64_t>(ky) != std::bit_cast<uint64_t>(ey))
                    return false;
            }
        return true;
    };
    const int32_t A = make(LEVOBJECT, 0, 40, -20, ASTEROID, NONE, 30);
    // The order matters, since each heading meets the pair kept for the one before. The repeated
    // 30 lets the pair be used again; 0.0 and -0.0 compare equal although their sines differ in
    // sign; after an infinity or a NaN, 45 must give ordinary numbers again.
    const double headings[] = {30, 30,   31.5, 0.0,          -0.0,          0.0,     -0.0, 359.99999999999994,
                               90, 180,  270,  -90,          1e-300,        -1e-300, inf,  -inf,
                               45, -inf, 45,   std::nan(""), -std::nan(""), 45,      720.5};
    for (double h : headings) {
        // The heading is written straight into the field with no call to announce it, so the
        // change has to be noticed when the pair is next used.
        IOBJS[A].ANGLE = h;
        EXPECT_TRUE(same(IOBJS[A])) << h;
        EXPECT_TRUE(same(IOBJS[A])) << h << ", asked again";
    }

    IOBJS[A].ANGLE = -0.0;
    ASSERT_TRUE(same(IOBJS[A]));
    IOBJTYP copy = IOBJS[A];
    EXPECT_TRUE(same(copy)) << "a copy with the same heading";
    copy.ANGLE = 0.0;
    EXPECT_TRUE(same(copy)) << "the copy turned from -0 to +0";
    EXPECT_TRUE(same(IOBJS[A])) << "the original still at -0";
    // The slot now holds what the copy kept for +0, so turning it to -0 shows whether that pair is
    // wrongly used again.
    IOBJS[A] = copy;
    IOBJS[A].ANGLE = -0.0;
    EXPECT_TRUE(same(IOBJS[A])) << "assigned the copy's pair, then turned back to -0";

    // Leaves the slot with a pair for 75 before it is freed; the new object has heading 0, so a
    // pair left over would place the points visibly wrong.
    IOBJS[A].ANGLE = 75;
    ASSERT_TRUE(same(IOBJS[A]));
    FREE_IOBJ(A);
    ASSERT_EQ(make(LEVOBJECT, 0, 5, 5), A) << "the freed slot comes back first";
    EXPECT_EQ(IOBJS[A].ANGLE, 0);
    EXPECT_TRUE(same(IOBJS[A])) << "a slot taken again";
}
