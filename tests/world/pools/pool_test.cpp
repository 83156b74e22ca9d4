#include "world/pool.h"

#include <random>
#include <vector>

#include "support/krtest.h"

namespace {

struct TINYREC {
    int32_t PRED = NOLINK, NEXT = NOLINK;
    int32_t LEVEL = 0;
};
constexpr int32_t TINYCAP = 64;
using TINYPOOL = free_list_pool<TINYREC, TINYCAP>;

struct Pool : ::testing::Test {
    TINYPOOL P;
    void SetUp() override { P.reset(); }
    std::vector<int32_t> live() const {
        std::vector<int32_t> L;
        for (int32_t i = P.HEAD; i != TINYPOOL::END; i = P.RECS[i].PRED) L.push_back(i);
        return L;
    }
    // Every live slot's table entry names the same older record as its PRED.
    void expect_mirrored() const {
        for (int32_t i : live()) EXPECT_EQ(TINYPOOL::AHEAD[i], P.RECS[i].PRED) << "slot " << i;
    }
    // Slot I by LEVEL, in front of the first from the head whose level is not below, as the
    // decorations sort.
    void insert_sorted(int32_t I) {
        int32_t newer = TINYPOOL::END, at = P.HEAD;
        while (at != TINYPOOL::END && P.RECS[at].LEVEL < P.RECS[I].LEVEL) newer = at, at = P.RECS[at].PRED;
        P.link_between(I, at, newer);
    }
};

}  // namespace

TEST_F(Pool, EveryLinkingRoutineKeepsTheTable) {
    // Records made newest, sorted into the middle and at both ends, and given back from the
    // head, the middle and the tail, in an order from a fixed seed.
    std::mt19937 rng(7);
    for (int32_t k = 0; k < 2000; k++) {
        const std::vector<int32_t> L = live();
        const bool make = L.empty() || (!P.full() && rng() % 3 != 0);
        if (make) {
            const int32_t I = P.take();
            P.RECS[I].LEVEL = static_cast<int32_t>(rng() % 5);
            if (rng() % 2)
                P.link_newest(I);
            else
                insert_sorted(I);
        } else {
            P.give_back(L[rng() % L.size()]);
        }
        ASSERT_NO_FATAL_FAILURE(expect_mirrored()) << "after step " << k;
    }
}

TEST_F(Pool, TheLookAheadRunsItsStepsInFrontOfTheWalk) {
    for (int32_t k = 0; k < 40; k++) P.link_newest(P.take());
    const std::vector<int32_t> L = live();
    ahead_walk<TINYPOOL, offsetof(TINYREC, PRED)> ahead(P);
    for (size_t k = 0; k < L.size(); k++) {
        const size_t at = k + AHEADSTEPS;
        EXPECT_EQ(ahead.AT, at < L.size() ? L[at] : TINYPOOL::END) << "step " << k;
        ahead.step();
    }
}

TEST_F(Pool, AWalkThatGivesBackWhereItStandsEndsAndTheTableHolds) {
    for (int32_t k = 0; k < 50; k++) P.link_newest(P.take());
    ahead_walk<TINYPOOL, offsetof(TINYREC, PRED)> ahead(P);
    int32_t visited = 0;
    for (int32_t i = P.HEAD; i != TINYPOOL::END && visited <= TINYCAP; i = P.RECS[i].PRED, visited++) {
        ahead.step();
        if (i % 2 == 0) P.give_back(i);
    }
    EXPECT_EQ(visited, 50);
    EXPECT_EQ(P.N, 25);
    expect_mirrored();
}

TEST_F(Pool, AListLinkedByHandIsMirroredOnRequest) {
    // Five records, oldest in slot 0, linked as a benchmark fills its pool.
    for (int32_t i = 0; i < 5; i++) P.RECS[i].PRED = i == 0 ? TINYPOOL::END : i - 1, P.RECS[i].NEXT = i + 1;
    P.HEAD = 4;
    P.FREE = 5;
    P.N = P.MAXN = 5;
    P.mirror_links();
    expect_mirrored();
    EXPECT_EQ(TINYPOOL::AHEAD[0], TINYPOOL::END);
}

namespace {

// The slots a walk's near read was handed, in order.
std::vector<int32_t> near_asked;
void note_near(int32_t I) { near_asked.push_back(I); }

using TINYBRINGS = brings<far_lines<offsetof(TINYREC, LEVEL)>, near_reads<note_near, 5>>;

}  // namespace

TEST_F(Pool, EveryWalkVisitsTheLiveRecordsNewestFirst) {
    for (int32_t k = 0; k < 40; k++) P.link_newest(P.take());
    for (int32_t i : {0, 17, 39, 22}) P.give_back(i);
    const std::vector<int32_t> L = live();
    std::vector<int32_t> plain, brought, by_table, stepping_first;
    P.each([&](int32_t i) { plain.push_back(i); });
    P.walk<TINYBRINGS>([&](int32_t i) { stepping_first.push_back(i); });
    near_asked.clear();
    P.each<TINYBRINGS>([&](int32_t i) { brought.push_back(i); });
    EXPECT_EQ(near_asked, L) << "the near read passes each record once, in the walk's order";
    P.each_by_table<TINYBRINGS>([&](int32_t i) { by_table.push_back(i); });
    EXPECT_EQ(plain, L);
    EXPECT_EQ(brought, L);
    EXPECT_EQ(by_table, L);
    EXPECT_EQ(stepping_first, L);
}

TEST_F(Pool, AWalkMayGiveBackWhereItStandsAndMakeNewRecords) {
    for (int32_t k = 0; k < 30; k++) P.link_newest(P.take());
    const std::vector<int32_t> before = live();
    std::vector<int32_t> visited;
    P.each<TINYBRINGS>([&](int32_t i) {
        visited.push_back(i);
        // The slots given back are taken again by the new records, which lie behind the walk.
        if (i % 3 == 0)
            P.give_back(i);
        else if (i % 5 == 0)
            P.link_newest(P.take());
    });
    EXPECT_EQ(visited, before);
    expect_mirrored();

    // The walk that learns its next step first may give back its record and then make one in
    // the same slot.
    const std::vector<int32_t> now = live();
    visited.clear();
    P.walk([&](int32_t i) {
        visited.push_back(i);
        if (i % 2 == 0) {
            P.give_back(i);
            P.link_newest(P.take());
        }
    });
    EXPECT_EQ(visited, now);
    EXPECT_EQ(P.N, static_cast<int32_t>(now.size()));
    expect_mirrored();
}

TEST_F(Pool, FindStopsAtTheFirstMatchAndAWalkAtALinkOffThePool) {
    for (int32_t k = 0; k < 10; k++) {
        const int32_t I = P.take();
        P.RECS[I].LEVEL = k % 4;
        P.link_newest(I);
    }
    // Newest first: slot 9 (level 1) is met before slot 5.
    EXPECT_EQ(P.find<TINYBRINGS>([&](int32_t i) { return P.RECS[i].LEVEL == 1; }), 9);
    EXPECT_EQ(P.find([&](int32_t i) { return P.RECS[i].LEVEL == 7; }), TINYPOOL::END);

    // A damaged link ends every walk there instead of reading outside the table.
    for (int32_t bad : {TINYCAP, TINYCAP + 1000, -1}) {
        P.RECS[6].PRED = bad;
        std::vector<int32_t> visited;
        P.each([&](int32_t i) { visited.push_back(i); });
        EXPECT_EQ(visited, (std::vector<int32_t>{9, 8, 7, 6})) << "link " << bad;
        EXPECT_EQ(P.find([](int32_t) { return false; }), TINYPOOL::END) << "link " << bad;
    }
}
