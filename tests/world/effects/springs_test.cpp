#include "world/effects/springs.h"

#include <cstring>
#include <string>
#include <vector>

#include "world/testworld.h"

namespace {

struct Springs : TestWorld {
    int32_t LINKMODEL = NONE, EFFECTMODEL = NONE;

    void SetUp() override {
        TestWorld::SetUp();
        LINKMODEL = add_passive_model(NONE, "test link");
        EFFECTMODEL = add_effect_model(NONE);
    }

    // A free object of KIND at (X, Y) with mass OM and moment OJ.
    static int32_t make(uint8_t KIND, int32_t X, int32_t Y, double OM = 1, double OJ = 1) {
        return enter_object(KIND, X, Y, 0, {.OM = OM, .OJ = OJ});
    }
    // A chain link: a passive the spring pass moves.
    static int32_t make_link(int32_t X, int32_t Y) {
        const int32_t P = make(ASTEROID, X, Y);
        IOBJS[P].pas.CHAINED = true;
        return P;
    }
    // A spring joining the centres of A and B (either may be -1: a fixed point at X, Y).
    static int32_t centre_spring(int32_t A, int32_t B, double LEN, double HARD, double FRIC, int32_t MODE,
                                 bool ENG = false, double BX = 0, double BY = 0) {
        return GET_SPRING({.LEN = LEN,
                           .HARD = HARD,
                           .FRIC = FRIC,
                           .SMODE = MODE,
                           .ENG = ENG,
                           .OBJ1 = A,
                           .OBJ2 = B,
                           .X2 = BX,
                           .Y2 = BY,
                           .REL2 = B != NONE});
    }
    int32_t chain_model(int32_t N, double LEN = 20) {
        const int32_t C = add_chain_model(LINKMODEL, EFFECTMODEL);
        CHAINARRAY[C].SPRINGN = N;
        CHAINARRAY[C].SPRINGLENGTH = LEN;
        return C;
    }
    static double rest_length(int32_t CODE) {
        double L = 0;
        for (int32_t s : chain_springs(CODE)) L += SPRINGS[s].LENGTH;
        return L;
    }
    // A chain of one spring of length LEN from A to a fixed point, its effect set to retract
    // COUNT ticks by STEP; returns the effect.
    int32_t retracting_chain(int32_t A, double LEN, int32_t STEP, int32_t COUNT) {
        BUILD_CHAIN(chain_model(1, LEN), A, NONE, 0, 0, 100, 0, false, false, false, false, NONE, 0);
        const int32_t E = FIND_CHAINEFFECT(PLAY.CURCHAINCODE - 1);
        IOBJS[E].eff.chain.RETRACTSTEP = STEP;
        IOBJS[E].eff.chain.RETRACTCOUNT = COUNT;
        return E;
    }
    static void pass(int32_t FRAMEMS) {
        advance_game_clock(FRAMEMS);
        DO_SPRINGS();
    }
};

}  // namespace

// Two ends held in place (not chain links) 3 sub-steps of 2 ms; hand-computed velocities.
TEST_F(Springs, ModesPushPullAndDampOverSubSteps) {
    struct Case {
        const char* what;
        int32_t MODE;
        int32_t DIST;  // B on the x axis, A at 0
        double FRIC;
        double VA;  // A's velocity before
        double STATUS, RXA, RXB;
    };
    const std::vector<Case> cases = {
        {"rope taut pulls both ends in", SPROPE, 110, 0, 0, -10, 0.3, -0.3},
        {"rope taut, damped", SPROPE, 110, 0.5, 0, -10, 0.2940399, -0.2940399},
        {"rope slack only damps", SPROPE, 90, 0.5, 1, 0, 0.9851495, 0.0148505},
        {"rope at its length is slack", SPROPE, 100, 0, 0, 0, 0, 0},
        {"airbag pressed pushes apart", SPAIRBAG, 90, 0, 0, 10, -0.3, 0.3},
        {"airbag at its length still pushes nothing", SPAIRBAG, 100, 0, 0, 0, 0, 0},
        {"airbag stretched does nothing", SPAIRBAG, 110, 0, 0, 0, 0, 0},
        {"spring pressed pushes", SPSPRING, 90, 0, 0, 10, -0.3, 0.3},
        {"spring stretched pulls", SPSPRING, 110, 0, 0, -10, 0.3, -0.3},
        // Two ends on one point: a force, but no line to push along.
        {"airbag with both ends on one point", SPAIRBAG, 0, 0, 0, 100, 0, 0},
        {"spring with both ends on one point", SPSPRING, 0, 0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t A = make(ASTEROID, 0, 0), B = make(ASTEROID, c.DIST, 0);
        IOBJS[A].RX = c.VA;
        const int32_t S = centre_spring(A, B, 100, 1, c.FRIC, c.MODE);
        ASSERT_EQ(SPRINGS[S].CENTERED, 3);
        pass(6);
        EXPECT_NEAR(SPRINGS[S].STATUS, c.STATUS, 1e-12);
        EXPECT_NEAR(SPRINGS[S].CURLEN, c.DIST, 1e-12);
        EXPECT_NEAR(IOBJS[A].RX, c.RXA, 1e-12);
        EXPECT_NEAR(IOBJS[B].RX, c.RXB, 1e-12);
        EXPECT_EQ(IOBJS[A].RY, 0);
        // Only chain links are moved by the spring pass.
        EXPECT_EQ(IOBJS[B].X, c.DIST);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// An engaging spring is a rope until it is first stretched to its length, then pushes too.
TEST_F(Springs, EngagingSpringIsARopeUntilStretched) {
    const int32_t A = make(ASTEROID, 0, 0), B = make(ASTEROID, 90, 0);
    const int32_t S = centre_spring(A, B, 100, 1, 0, SPSPRING, true);
    EXPECT_EQ(SPRINGS[S].SPRINGMODE, SPROPE);
    pass(2);
    EXPECT_EQ(IOBJS[A].RX, 0);
    EXPECT_TRUE(SPRINGS[S].ENGAGE);
    IOBJS[B].X = 100;  // reaches its length: engaged, no force yet
    pass(2);
    EXPECT_EQ(IOBJS[A].RX, 0);
    EXPECT_FALSE(SPRINGS[S].ENGAGE);
    EXPECT_EQ(SPRINGS[S].SPRINGMODE, SPSPRING);
    IOBJS[B].X = 90;  // now it pushes like a spring
    pass(2);
    EXPECT_NEAR(IOBJS[A].RX, -0.1, 1e-12);
    EXPECT_NEAR(IOBJS[B].RX, 0.1, 1e-12);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Damping against a fixed point shows the sub-steps: 2 ms each and a shorter last one.
TEST_F(Springs, FrameRunsWholeSubStepsAndAShorterLast) {
    struct Case {
        int32_t FRAMEMS;
        double RX;
    };
    const std::vector<Case> cases = {
        {50, 0.7778213593991467},  // 25 sub-steps of 0.01: 0.99^25
        {20, 0.9043820750088044},  // 10
        {5, 0.9751995},            // 0.01, 0.01, 0.005
        {3, 0.98505},              // 0.01, 0.005
        {0, 1},                    // one sub-step of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FRAMEMS);
        TearDown();
        SetUp();
        const int32_t A = make(ASTEROID, 0, 0);
        IOBJS[A].RX = 1;
        const int32_t S = centre_spring(A, NONE, 100, 1, 1, SPROPE, false, 50, 0);
        EXPECT_TRUE(SPRINGS[S].FIXB);
        pass(c.FRAMEMS);
        EXPECT_NEAR(IOBJS[A].RX, c.RX, 1e-12);
        EXPECT_EQ(SPRINGS[S].CURLEN, 50);  // measured also in a frame without game time
    }
}

// Off-centre: the force turns the end about its centre; hand-computed for one sub-step.
TEST_F(Springs, OffCentreEndIsTurned) {
    const int32_t A = make(ASTEROID, 0, 0);
    // (0, -10) in A's frame is (0, 10) in the world; B is a fixed point 110 further along x.
    const int32_t S = GET_SPRING({.LEN = 100, .OBJ1 = A, .Y1 = -10, .X2 = 110, .Y2 = 10, .REL2 = false});
    EXPECT_EQ(SPRINGS[S].CENTERED, 2);
    pass(2);
    EXPECT_NEAR(SPRINGS[S].XA, 0, 1e-12);
    EXPECT_NEAR(SPRINGS[S].YA, 10, 1e-12);
    EXPECT_NEAR(SPRINGS[S].STATUS, -10, 1e-12);
    EXPECT_NEAR(IOBJS[A].RX, 0.1, 1e-12);
    EXPECT_NEAR(IOBJS[A].RY, 0, 1e-12);
    EXPECT_NEAR(IOBJS[A].VANGLE, 8.59437, 1e-9);  // 0.1 x lever 10 / inertia 1, in degrees per 30 ms
}

// Masses and inertias of the ends: at least 1, kept at single precision; a fixed point has none.
TEST_F(Springs, EndWeights) {
    const int32_t A = make(SHIP, 0, 0, 0.25, 0), B = make(SHIP, 10, 0, 2.1, 7.3);
    const int32_t S = centre_spring(A, B, 10, 1, 0, SPROPE);
    EXPECT_EQ(SPRINGS[S].MA, 1);
    EXPECT_EQ(SPRINGS[S].JA, 1);
    EXPECT_EQ(SPRINGS[S].MB, static_cast<double>(2.1f));
    EXPECT_EQ(SPRINGS[S].JB, static_cast<double>(7.3f));
    const int32_t F = centre_spring(A, NONE, 10, 1, 0, SPROPE, false, 5, 5);
    EXPECT_EQ(SPRINGS[F].MB, 0);
    EXPECT_EQ(SPRINGS[F].XB, 5);
}

// A chain link is moved by the pass itself, between the sub-steps.
TEST_F(Springs, ChainLinkIsPulledAndMoved) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t P = make_link(110, 0);
    const int32_t S = GET_SPRING({.LEN = 100, .OBJ1 = A, .OBJ2 = P, .FIX1 = true});
    pass(4);
    EXPECT_EQ(IOBJS[A].RX, 0);  // fixed
    EXPECT_NEAR(IOBJS[P].RX, -0.19999, 1e-12);
    EXPECT_NEAR(IOBJS[P].X, 109.9970001, 1e-12);
    EXPECT_NEAR(IOBJS[P].REALSPEED, 0.19999, 1e-12);
    EXPECT_NEAR(SPRINGS[S].STATUS, -9.999, 1e-12);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// After the pass each link points along its incoming spring, or midway to its outgoing one.
TEST_F(Springs, LinksPointAlongTheirSprings) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t P1 = make_link(100, 0), P2 = make_link(100, 100);
    const int32_t S1 = centre_spring(A, P1, 100, 0, 0, SPROPE);
    const int32_t S2 = centre_spring(P1, P2, 100, 0, 0, SPROPE);
    IOBJS[A].CHAINSPRING = S1;
    SPRINGS[S1].CHAINCHAIN = chain_list_end(A);
    IOBJS[P1].CHAINSPRING = S2;
    SPRINGS[S2].CHAINCHAIN = chain_list_end(P1);
    IOBJS[P1].VANGLE = 3;
    pass(0);
    EXPECT_DOUBLE_EQ(SPRINGS[S1].ANGLE, 0);
    EXPECT_DOUBLE_EQ(SPRINGS[S2].ANGLE, -90);
    EXPECT_DOUBLE_EQ(IOBJS[P1].ANGLE, -45);
    EXPECT_DOUBLE_EQ(IOBJS[P2].ANGLE, -90);  // not brought into 0..360
    EXPECT_EQ(IOBJS[P1].VANGLE, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A chain of SPRINGN springs: links evenly between the ends, lists ending in their end markers,
// its effect on the anchor; a definition of 0 springs still joins its two ends.
TEST_F(Springs, BuildChain) {
    struct Case {
        int32_t SPRINGN;
        int32_t LINKS;
    };
    for (const Case& c : std::vector<Case>{{4, 3}, {1, 0}, {0, 0}}) {
        SCOPED_TRACE(c.SPRINGN);
        TearDown();
        SetUp();
        const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 400, 200);
        IOBJS[A].RX = 2;
        const int32_t D = chain_model(c.SPRINGN);
        CHAINARRAY[D].PERMANENT = false;
        CHAINARRAY[D].CUTSPRINGDUR = 300;
        CHAINARRAY[D].DURATION = 5000;
        set_game_clock(1000);
        const int32_t code = PLAY.CURCHAINCODE;
        const int32_t last = BUILD_CHAIN(D, A, B, 0, 0, 0, 0, true, true, false, false, NONE, 0);
        EXPECT_EQ(PLAY.CURCHAINCODE, code + 1);
        EXPECT_EQ(VALIDATE_WORLD(), "");

        const int32_t E = FIND_CHAINEFFECT(code);
        ASSERT_NE(E, NOLINK);
        EXPECT_EQ(IOBJS[E].PARENT, A);
        EXPECT_EQ(IOBJS[E].eff.EFFECTTYP, EFFECTCHAIN);
        EXPECT_EQ(IOBJS[E].eff.EFFECTPHASE, NOLINK);
        EXPECT_EQ(IOBJS[E].eff.chain.CHAINDURATIONCOUNT, 6000);

        const std::vector<int32_t> springs = chain_springs(code);
        ASSERT_EQ(springs.size(), static_cast<size_t>(c.LINKS + 1));
        EXPECT_EQ(springs.back(), last);
        EXPECT_EQ(SPRINGS[last].OBJB, B);
        EXPECT_EQ(SPRINGS[springs.front()].OBJA, A);
        EXPECT_EQ(SPRINGS[springs.front()].CHAINCHAIN, chain_list_end(A));
        for (size_t k = 0; k < springs.size(); k++) {
            const SPRINGTYP& S = SPRINGS[springs[k]];
            EXPECT_EQ(S.CHAINCODE, code);
            EXPECT_EQ(S.CUTSPRINGDUR, 300);
            EXPECT_EQ(S.LENGTH, 20);
            EXPECT_EQ(S.CENTERED, 3);
            if (k == 0) continue;
            const IOBJTYP& L = IOBJS[S.OBJA];  // link k
            EXPECT_EQ(L.X, 100.0 * k);
            EXPECT_EQ(L.Y, 50.0 * k);
            EXPECT_TRUE(L.pas.CHAINED);
            EXPECT_FALSE(L.pas.CHAINPOSTPERM);
            EXPECT_EQ(L.RX, 2);
            EXPECT_EQ(L.CHAINSPRING, springs[k]);
            EXPECT_EQ(S.CHAINCHAIN, chain_list_end(S.OBJA));
        }
        EXPECT_EQ(IOBJS[B].CHAINSPRING, NONE);
        pass(20);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// Ends given relative to their objects, turned; an engaging definition; a fixed far end.
TEST_F(Springs, BuildChainFromRelativePointsToAFixedPoint) {
    const int32_t A = make(SHIP, 100, 100);
    IOBJS[A].ANGLE = 90;
    const int32_t D = chain_model(2);
    CHAINARRAY[D].SPRINGMODE = SPSPRING;
    // (-10, 0) in A's frame is 10 units ahead; at heading 90 that is (100, 90) in the world.
    const int32_t last = BUILD_CHAIN(D, A, NONE, -10, 0, 100, 210, true, false, false, false, NONE, 0);
    ASSERT_NE(last, NONE);
    const std::vector<int32_t> springs = chain_springs(PLAY.CURCHAINCODE - 1);
    ASSERT_EQ(springs.size(), 2u);
    const SPRINGTYP& S1 = SPRINGS[springs[0]];
    EXPECT_NEAR(S1.XA, 100, 1e-12);
    EXPECT_NEAR(S1.YA, 90, 1e-12);
    EXPECT_EQ(S1.CENTERED, 2);
    EXPECT_TRUE(S1.ENGAGE);
    EXPECT_EQ(S1.SPRINGMODE, SPROPE);
    const IOBJTYP& L = IOBJS[S1.OBJB];
    EXPECT_EQ(L.X, 100);
    EXPECT_EQ(L.Y, 150);
    EXPECT_EQ(SPRINGS[last].OBJB, NONE);
    EXPECT_TRUE(SPRINGS[last].FIXB);
    EXPECT_EQ(SPRINGS[last].XB, 100);
    EXPECT_EQ(SPRINGS[last].YB, 210);
    pass(20);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Springs, BuildChainRefusesWhatIsNoChain) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t D = chain_model(3);
    const int32_t code = PLAY.CURCHAINCODE;
    EXPECT_EQ(BUILD_CHAIN(D + 1, A, NONE, 0, 0, 50, 0, false, false, false, false, NONE, 0), NONE);
    EXPECT_EQ(BUILD_CHAIN(NONE, A, NONE, 0, 0, 50, 0, false, false, false, false, NONE, 0), NONE);
    EXPECT_EQ(BUILD_CHAIN(D, NONE, A, 0, 0, 50, 0, false, false, false, false, NONE, 0), NONE);
    EXPECT_EQ(BUILD_CHAIN(D, A, MAXIOBJS, 0, 0, 50, 0, false, false, false, false, NONE, 0), NONE);
    EXPECT_EQ(PLAY.CURCHAINCODE, code);
    EXPECT_EQ(SPRINGN, 0);
    EXPECT_EQ(IOBJN, 2);
}

// A full pool ends the chain at the last link made and changes no spring already there.
TEST_F(Springs, FullPoolEndsTheChainWhereItIs) {
    const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 400, 0);
    while (SPRINGN < MAXSPRINGS - 2) centre_spring(A, NONE, 10, 1, 0, SPROPE, false, SPRINGN, 0);
    static SPRINGTYP before[MAXSPRINGS];
    std::memcpy(before, SPRINGS, sizeof SPRINGS);
    const int32_t oldhead = SPRINGHEAD, objects = IOBJN;

    const int32_t last = BUILD_CHAIN(chain_model(4), A, B, 0, 0, 400, 0, false, false, false, false, NONE, 0);
    EXPECT_EQ(last, NONE);
    EXPECT_EQ(SPRINGN, MAXSPRINGS);
    EXPECT_EQ(IOBJN, objects + 3);  // the chain effect and two links
    const std::vector<int32_t> springs = chain_springs(PLAY.CURCHAINCODE - 1);
    ASSERT_EQ(springs.size(), 2u);
    const int32_t end = SPRINGS[springs[1]].OBJB;
    EXPECT_TRUE(IOBJS[end].pas.CHAINED);
    EXPECT_EQ(IOBJS[end].CHAINSPRING, NONE);
    EXPECT_EQ(IOBJS[end].X, 200);
    // Of the springs there before, only the old head has a newer neighbour now.
    EXPECT_EQ(SPRINGS[oldhead].NEXT, springs[0]);
    SPRINGS[oldhead].NEXT = before[oldhead].NEXT;
    for (int32_t s = 0; s < MAXSPRINGS; s++) {
        if (s == springs[0] || s == springs[1]) continue;
        EXPECT_EQ(std::memcmp(&SPRINGS[s], &before[s], sizeof(SPRINGTYP)), 0) << s;
    }
    SPRINGS[oldhead].NEXT = springs[0];
    EXPECT_EQ(GET_SPRING({.LEN = 1, .OBJ1 = A, .OBJ2 = B}), NONE);
    EXPECT_EQ(SPRINGN, MAXSPRINGS);
    pass(20);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Two chains on one anchor: cutting one leaves the other as it was, whichever comes first in
// the anchor's list, and whether the cut chain has links or not.
TEST_F(Springs, TwoChainsOnOneAnchorOneCut) {
    struct Case {
        const char* what;
        int32_t SPRINGN;
        bool CUTNEWER;
    };
    const std::vector<Case> cases = {
        {"newer chain, one spring", 1, true},
        {"older chain, one spring", 1, false},
        {"newer chain with links", 3, true},
        {"older chain with links", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t A = make(SHIP, 0, 0);
        const int32_t D = chain_model(c.SPRINGN);
        const int32_t first = PLAY.CURCHAINCODE;
        BUILD_CHAIN(D, A, NONE, 0, 0, 0, 300, false, false, false, false, NONE, 0);
        const int32_t second = PLAY.CURCHAINCODE;
        BUILD_CHAIN(D, A, NONE, 0, 0, 300, 0, false, false, false, false, NONE, 0);
        const std::vector<int32_t> kept = chain_springs(c.CUTNEWER ? first : second);
        const int32_t cut = c.CUTNEWER ? second : first;
        const int32_t cutspring = chain_springs(cut).front();
        EXPECT_EQ(VALIDATE_WORLD(), "");

        CUT_CHAIN(cut);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        EXPECT_EQ(chain_springs(c.CUTNEWER ? first : second), kept);
        if (c.SPRINGN == 1) {
            EXPECT_TRUE(chain_springs(cut).empty());
            EXPECT_EQ(SPRINGN, 1);
            EXPECT_EQ(IOBJS[A].CHAINSPRING, kept.front());
            EXPECT_EQ(SPRINGS[kept.front()].CHAINCHAIN, chain_list_end(A));
        } else {
            // The first link dies; the purge cuts the rest.
            EXPECT_NE(IOBJS[SPRINGS[cutspring].OBJB].STATE & KILL, 0);
            EXPECT_EQ(IOBJS[SPRINGS[kept.front()].OBJB].STATE & KILL, 0);
        }
        pass(20);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// Cutting a spring that is not (or no longer) in its anchor's list leaves the list alone.
TEST_F(Springs, CutSpringNotInTheListStopsAtTheEndMarker) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t D = chain_model(1);
    BUILD_CHAIN(D, A, NONE, 0, 0, 0, 300, false, false, false, false, NONE, 0);
    BUILD_CHAIN(D, A, NONE, 0, 0, 300, 0, false, false, false, false, NONE, 0);
    const int32_t stray = centre_spring(A, NONE, 10, 1, 0, SPROPE, false, 5, 5);
    SPRINGS[stray].CHAINCODE = 77;
    SPRINGS[stray].CHAINCHAIN = chain_list_end(A);
    const int32_t head = IOBJS[A].CHAINSPRING, second = SPRINGS[head].CHAINCHAIN;
    CHAIN_CUTSPRING(stray);
    EXPECT_EQ(IOBJS[A].CHAINSPRING, head);
    EXPECT_EQ(SPRINGS[head].CHAINCHAIN, second);
    EXPECT_EQ(SPRINGS[second].CHAINCHAIN, chain_list_end(A));
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

TEST_F(Springs, ShortenChain) {
    const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 0, 300);
    const int32_t D = chain_model(3);
    BUILD_CHAIN(D, A, B, 0, 0, 0, 300, false, false, false, false, NONE, 0);
    const int32_t code = PLAY.CURCHAINCODE - 1;
    std::vector<int32_t> springs = chain_springs(code);
    ASSERT_EQ(springs.size(), 3u);
    const int32_t link1 = SPRINGS[springs[0]].OBJB, link2 = SPRINGS[springs[1]].OBJB;
    SPRINGS[springs[1]].LENGTH = 33;

    SHORTEN_CHAIN(code);
    EXPECT_EQ(VALIDATE_WORLD(), "");
    EXPECT_NE(IOBJS[link1].STATE & KILL, 0);
    EXPECT_EQ(IOBJS[link1].CHAINSPRING, NONE);
    EXPECT_EQ(chain_springs(code), (std::vector<int32_t>{springs[0], springs[2]}));
    EXPECT_EQ(SPRINGS[springs[0]].OBJB, link2);
    EXPECT_EQ(SPRINGS[springs[0]].LENGTH, 33);
    EXPECT_EQ(SPRINGS[springs[0]].YB, 200);

    SHORTEN_CHAIN(code);
    EXPECT_EQ(chain_springs(code), std::vector<int32_t>{springs[0]});
    EXPECT_EQ(SPRINGS[springs[0]].OBJB, B);
    // One spring left: nothing more to shorten.
    SHORTEN_CHAIN(code);
    EXPECT_EQ(chain_springs(code), std::vector<int32_t>{springs[0]});
    EXPECT_EQ(SPRINGS[springs[0]].OBJB, B);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A chain of one spring to a fixed point has no link to drop.
TEST_F(Springs, ShortenStopsAtAFixedPoint) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t last = BUILD_CHAIN(chain_model(1), A, NONE, 0, 0, 0, 50, false, false, false, false, NONE, 0);
    SHORTEN_CHAIN(PLAY.CURCHAINCODE - 1);
    EXPECT_EQ(SPRINGS[last].OBJB, NONE);
    EXPECT_EQ(SPRINGS[last].YB, 50);
    EXPECT_EQ(IOBJS[A].STATE & KILL, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// The end a shortened first spring takes over keeps pulling at its own attachment point.
TEST_F(Springs, ShortenedChainKeepsAnOffCentreEnd) {
    const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 0, 300);
    BUILD_CHAIN(chain_model(2), A, B, 0, 0, 10, 0, true, true, false, false, NONE, 0);
    const int32_t code = PLAY.CURCHAINCODE - 1;
    const int32_t S1 = chain_springs(code).front();
    SHORTEN_CHAIN(code);
    EXPECT_EQ(SPRINGS[S1].CENTERED, 1);
    pass(2);
    // (10, 0) in B's frame is 10 units behind it; at heading 0 that is 10 units down x.
    EXPECT_NEAR(SPRINGS[S1].XB, -10, 1e-12);
    EXPECT_NEAR(SPRINGS[S1].YB, 300, 1e-12);
}

// Retuning walks the whole chain and stops at a fixed far end, which stays fixed.
TEST_F(Springs, ChangeChain) {
    struct Case {
        const char* what;
        bool TOFIXEDPOINT;
        bool FIXB;  // what the far end is afterwards
    };
    for (const Case& c : std::vector<Case>{{"to an object", false, false}, {"to a fixed point", true, true}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 300, 0);
        BUILD_CHAIN(chain_model(3), A, c.TOFIXEDPOINT ? NONE : B, 0, 0, 300, 0, false, false, false, true, NONE, 0);
        const int32_t code = PLAY.CURCHAINCODE - 1;
        CHANGE_CHAIN(code, 40, 2, 0.3, true, false);
        const std::vector<int32_t> springs = chain_springs(code);
        ASSERT_EQ(springs.size(), 3u);
        for (int32_t s : springs) {
            EXPECT_EQ(SPRINGS[s].LENGTH, 40);
            EXPECT_EQ(SPRINGS[s].HARDNESS, 2);
            EXPECT_EQ(SPRINGS[s].FRICTION, 0.3);
        }
        EXPECT_TRUE(SPRINGS[springs.front()].FIXA);
        EXPECT_EQ(SPRINGS[springs.back()].FIXB, c.FIXB);
        EXPECT_EQ(VALIDATE_WORLD(), "");
        pass(20);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
}

// Chain routines given a code without a chain do nothing.
TEST_F(Springs, UnknownChainCodeDoesNothing) {
    const int32_t A = make(SHIP, 0, 0);
    BUILD_CHAIN(chain_model(3), A, NONE, 0, 0, 90, 0, false, false, false, false, NONE, 0);
    static SPRINGTYP before[MAXSPRINGS];
    std::memcpy(before, SPRINGS, sizeof SPRINGS);
    const int32_t code = PLAY.CURCHAINCODE;
    EXPECT_EQ(FIND_CHAINEFFECT(code), NOLINK);
    SHORTEN_CHAIN(code);
    CUT_CHAIN(code);
    CHANGE_CHAIN(code, 1, 1, 1, true, true);
    EXPECT_EQ(std::memcmp(before, SPRINGS, sizeof SPRINGS), 0);
    EXPECT_EQ(FIND_FIRSTSPRING(NONE), NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// Five ticks of retraction by 10 pull a chain of three 20-unit springs in by 50, dropping the
// first link whenever its spring is 10 or shorter.
TEST_F(Springs, RetractionPullsTheChainIn) {
    const int32_t A = make(SHIP, 0, 0), B = make(SHIP, 60, 0);
    BUILD_CHAIN(chain_model(3), A, B, 0, 0, 60, 0, false, false, false, false, NONE, 0);
    const int32_t code = PLAY.CURCHAINCODE - 1;
    const int32_t E = FIND_CHAINEFFECT(code);
    IOBJS[E].eff.chain.RETRACTSTEP = 10;
    IOBJS[E].eff.chain.RETRACTCOUNT = 5;
    const std::vector<double> lengths = {50, 40, 30, 20, 10};
    const std::vector<size_t> springs = {3, 2, 2, 1, 1};
    for (size_t t = 0; t < lengths.size(); t++) {
        SCOPED_TRACE(t);
        cut_or_retract_chain(E, 1);
        EXPECT_EQ(rest_length(code), lengths[t]);
        EXPECT_EQ(chain_springs(code).size(), springs[t]);
        EXPECT_EQ(IOBJS[E].eff.chain.RETRACTCOUNT, static_cast<int32_t>(4 - t));
        pass(20);
        EXPECT_EQ(VALIDATE_WORLD(), "");
    }
    cut_or_retract_chain(E, 3);  // retraction over
    EXPECT_EQ(rest_length(code), 10);
}

// Only a chain effect has a chain to retract.
TEST_F(Springs, RetractionNeedsAChainEffect) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t E = retracting_chain(A, 100, 10, 5);
    IOBJS[E].eff.EFFECTTYP = EFFECTINDEF;
    cut_or_retract_chain(E, 1);
    cut_or_retract_chain(NONE, 1);
    EXPECT_EQ(SPRINGS[IOBJS[A].CHAINSPRING].LENGTH, 100);
    EXPECT_EQ(IOBJS[E].eff.chain.RETRACTCOUNT, 5);
}

TEST_F(Springs, RetractionRunsOneStepATick) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t E = retracting_chain(A, 100, 4, 5);
    cut_or_retract_chain(E, 0);
    EXPECT_EQ(rest_length(PLAY.CURCHAINCODE - 1), 100);
    cut_or_retract_chain(E, 3);
    EXPECT_EQ(rest_length(PLAY.CURCHAINCODE - 1), 88);
    EXPECT_EQ(IOBJS[E].eff.chain.RETRACTCOUNT, 2);
}

// A chain effect whose anchor holds no spring of its chain has nothing to retract.
TEST_F(Springs, RetractionWithoutFirstSpringEnds) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t E = retracting_chain(A, 20, 10, 5);
    CUT_CHAIN(PLAY.CURCHAINCODE - 1);
    ASSERT_EQ(FIND_FIRSTSPRING(E), NONE);
    cut_or_retract_chain(E, 2);
    EXPECT_EQ(IOBJS[E].eff.chain.RETRACTCOUNT, 0);
    EXPECT_EQ(SPRINGN, 0);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// A chain with a duration is cut when it is over, once; the retraction waits for no cut.
TEST_F(Springs, ChainIsCutAtItsDuration) {
    const int32_t A = make(SHIP, 0, 0);
    const int32_t D = chain_model(1);
    CHAINARRAY[D].DURATION = 1000;
    BUILD_CHAIN(D, A, NONE, 0, 0, 100, 0, false, false, false, false, NONE, 0);
    const int32_t code = PLAY.CURCHAINCODE - 1;
    const int32_t E = FIND_CHAINEFFECT(code);
    EXPECT_EQ(IOBJS[E].eff.chain.CHAINDURATIONCOUNT, 1000);
    set_game_clock(999);
    cut_or_retract_chain(E, 1);
    EXPECT_EQ(SPRINGN, 1);
    set_game_clock(1000);
    cut_or_retract_chain(E, 1);
    EXPECT_EQ(SPRINGN, 0);
    EXPECT_EQ(IOBJS[E].eff.chain.CHAINDURATIONCOUNT, NOLINK);
    EXPECT_EQ(IOBJS[A].CHAINSPRING, NONE);
    EXPECT_EQ(VALIDATE_WORLD(), "");
}

// The world check on springs: one broken rule a case.
TEST_F(Springs, WorldCheckReportsBrokenSpringsAndLists) {
    struct Case {
        const char* what;
        void (*BREAK)(int32_t A, int32_t S);
        const char* report;
    };
    const std::vector<Case> cases = {
        {"free end object", [](int32_t, int32_t S) { SPRINGS[S].OBJB = 9000; }, "OBJB 9000 is no live object"},
        {"loose fixed point", [](int32_t, int32_t S) { SPRINGS[S].FIXB = false; }, "end B is a fixed point but FIXB"},
        {"chain on a fixed point", [](int32_t, int32_t S) { SPRINGS[S].OBJA = NONE, SPRINGS[S].FIXA = true; },
         "but its end A is a fixed point"},
        {"list head freed", [](int32_t A, int32_t) { IOBJS[A].CHAINSPRING = 900; },
         "CHAINSPRING 900 is no live spring"},
        {"list without its end marker", [](int32_t, int32_t S) { SPRINGS[S].CHAINCHAIN = NONE; },
         "list ends in -1, not in its end marker"},
        {"another object's end marker", [](int32_t A, int32_t S) { SPRINGS[S].CHAINCHAIN = chain_list_end(A + 1); },
         "not in its end marker"},
        {"spring of another object", [](int32_t A, int32_t S) { SPRINGS[S].OBJA = A + 1; }, "has OBJA"},
        {"list in a circle", [](int32_t, int32_t S) { SPRINGS[S].CHAINCHAIN = S; }, "does not end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int32_t A = make(SHIP, 0, 0);
        make(SHIP, 50, 0);  // A + 1
        const int32_t S = BUILD_CHAIN(chain_model(1), A, NONE, 0, 0, 100, 0, false, false, false, false, NONE, 0);
        ASSERT_EQ(VALIDATE_WORLD(), "");
        c.BREAK(A, S);
        const std::string report = VALIDATE_WORLD();
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}
