// The developer tools' arithmetic on plain records: the sound sliders against the stored
// settings, the list orders, the child list operations and the orbit, the fragment rate
// sliders, the emission marks, expected counts and peaks.
#include "editor/toolcalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/myerror.h"
#include "model/kormain.h"

namespace {

using names = std::vector<std::string>;

// Sets the entries and the count together, since the list keeps its length in N apart from the
// vector.
void set_names(STRINGLIST& L, const names& N) {
    L.LIST = N;
    L.N = static_cast<int32_t>(N.size());
}

// A small store: every test starts from empty arrays and leaves them so.
struct ToolCalc : ::testing::Test {
    // The name lists and model arrays are globals, so a test that left entries behind would change
    // what the next one finds.
    void TearDown() override {
        for (STRINGLIST* l :
             {&EXPLOSIONNAMELIST, &MISSLENAMELIST, &ROCKETNAMELIST, &EFFECTNAMELIST, &SHIPNAMELIST, &PASSIVENAMELIST})
            *l = STRINGLIST{};
        FREE_OBJARRAY(EXPLOSIONARRAY);
        FREE_OBJARRAY(MISSLEARRAY);
        FREE_OBJARRAY(ROCKETARRAY);
        FREE_OBJARRAY(EFFECTARRAY);
        FREE_OBJARRAY(SHIPARRAY);
        FREE_OBJARRAY(PASSIVEARRAY);
    }
    // Passives with the given child lists (shorter lists are padded with empty slots).
    static void passives(const std::vector<std::vector<int32_t>>& CHILDREN) {
        PASSIVEARRAY.assign(CHILDREN.size(), PASSIVEMODELTYP{});
        for (size_t i = 0; i < CHILDREN.size(); i++) {
            // Unused slots must be NONE, because 0 is a valid index and would make passive 0 a
            // child. The copy below has no bound, so a list must not be longer than CHILD.
            std::fill(std::begin(PASSIVEARRAY[i].CHILD), std::end(PASSIVEARRAY[i].CHILD), NONE);
            for (size_t k = 0; k < CHILDREN[i].size(); k++) PASSIVEARRAY[i].CHILD[k] = CHILDREN[i][k];
        }
    }
};

// Gives a base volume of 0.8 - 0.2 = 0.6. The cone is set last because its outside volume follows
// from VOLUME: 0.4 is half of 0.8.
TSAMPLEDESC frontal_sample() {
    TSAMPLEDESC d;
    d.VOLUME = 0.8f;
    d.VOLUMEPLUS = 0.2f;
    set_sound_cone(d, true);
    return d;
}

TEST_F(ToolCalc, SoundSlidersStoreTheirValuesWithinTheClamps) {
    struct Case {
        int32_t ID, V;
        float TSAMPLEDESC::*FIELD;  // the stored value, or MAXN below
        double WANT;
    };
    // Priority is stored as a hundredth of the slider and held to 0..1, the minimum distance to
    // 1..100. The maximum distance is a power of ten with the exponent held to 2..9: position 3
    // gives 1000, position 0 gives 100 and position 12 gives 1e9.
    const Case cases[] = {
        {ST_PRIORITY + 1, 37, &TSAMPLEDESC::PRIORITY, 0.37}, {ST_PRIORITY + 1, 0, &TSAMPLEDESC::PRIORITY, 0},
        {ST_PRIORITY + 1, 150, &TSAMPLEDESC::PRIORITY, 1},   {ST_MINDIST + 1, 0, &TSAMPLEDESC::MINDIST, 1},
        {ST_MINDIST + 1, 1, &TSAMPLEDESC::MINDIST, 1},       {ST_MINDIST + 1, 55, &TSAMPLEDESC::MINDIST, 55},
        {ST_MINDIST + 1, 300, &TSAMPLEDESC::MINDIST, 100},   {ST_MAXDIST + 1, 0, &TSAMPLEDESC::MAXDIST, 100},
        {ST_MAXDIST + 1, 1, &TSAMPLEDESC::MAXDIST, 100},     {ST_MAXDIST + 1, 2, &TSAMPLEDESC::MAXDIST, 100},
        {ST_MAXDIST + 1, 3, &TSAMPLEDESC::MAXDIST, 1000},    {ST_MAXDIST + 1, 9, &TSAMPLEDESC::MAXDIST, 1e9},
        {ST_MAXDIST + 1, 12, &TSAMPLEDESC::MAXDIST, 1e9},
    };
    for (const Case& c : cases) {
        TSAMPLEDESC d;
        apply_sound_slider(d, c.ID, c.V);
        EXPECT_FLOAT_EQ(d.*c.FIELD, static_cast<float>(c.WANT)) << "slider " << c.ID << " at " << c.V;
    }
    // MAXN is not a float, so the member pointer of the table above cannot reach it. Its range is
    // 1 to 20.
    for (auto [v, want] : {std::pair{0, 1u}, {1, 1u}, {7, 7u}, {20, 20u}, {33, 20u}}) {
        TSAMPLEDESC d;
        apply_sound_slider(d, ST_MAXN + 1, v);
        EXPECT_EQ(d.MAXN, want) << "Max N at " << v;
    }
    // What the sliders show reads the stored values back.
    TSAMPLEDESC d = frontal_sample();
    d.PRIORITY = 0.456f;
    d.MAXN = 4;
    d.MINDIST = 12;
    d.MAXDIST = 25000;
    // Priority 0.456 shows as 46, rounded to the nearest hundredth. The distance 25000 lies
    // between 10^4 and 10^5 and shows as 4.
    const SOUNDSLIDERTYP s = sound_sliders(d);
    EXPECT_EQ(s.PRIORITY, 46);
    EXPECT_EQ(s.MAXN, 4);
    EXPECT_EQ(s.VOLBASE, 60);
    EXPECT_EQ(s.VOLREAL, 80);
    EXPECT_EQ(s.MINDIST, 12);
    EXPECT_EQ(s.MAXDIST, 4);
    EXPECT_TRUE(s.FRONTAL);
}

TEST_F(ToolCalc, VolumeSlidersKeepTheOtherVolumeAndTheFrontalCone) {
    struct Case {
        const char* WHAT;
        bool FRONTAL;
        int32_t ID, V;
        float VOLUME, VOLUMEPLUS, OUTVOL;
    };
    // Both start at a played volume of 0.8 of which 0.2 is the tool's extra gain (base 0.6).
    const Case cases[] = {
        {"real on frontal", true, ST_VOLREAL + 1, 50, 0.5f, -0.1f, 0.25f},
        {"real on omni", false, ST_VOLREAL + 1, 50, 0.5f, -0.1f, 1.0f},
        {"base on frontal", true, ST_VOLBASE + 1, 40, 0.8f, 0.4f, 0.4f},
        {"base on omni", false, ST_VOLBASE + 1, 90, 0.8f, -0.1f, 1.0f},
    };
    for (const Case& c : cases) {
        TSAMPLEDESC d = frontal_sample();
        set_sound_cone(d, c.FRONTAL);
        // Taken before the slider moves, because the real volume slider has to leave this
        // difference unchanged.
        const float base = d.VOLUME - d.VOLUMEPLUS;
        EXPECT_TRUE(apply_sound_slider(d, c.ID, c.V)) << c.WHAT;  // the other slider moves
        EXPECT_NEAR(d.VOLUME, c.VOLUME, 1e-6) << c.WHAT;
        EXPECT_NEAR(d.VOLUMEPLUS, c.VOLUMEPLUS, 1e-6) << c.WHAT;
        EXPECT_NEAR(d.OUTVOL, c.OUTVOL, 1e-6) << c.WHAT;
        const double want_base = c.ID == ST_VOLREAL + 1 ? base : c.V / 100.0;
        EXPECT_NEAR(d.VOLUME - d.VOLUMEPLUS, want_base, 1e-6) << c.WHAT;
    }
    // The check box switches the cone both ways.
    TSAMPLEDESC d = frontal_sample();
    // The check box uses its plain id, without the + 1 of the sliders, and a value of 0 or 1.
    apply_sound_slider(d, ST_FRONTAL, 0);
    EXPECT_EQ(d.IANGLE, 360);
    EXPECT_EQ(d.OANGLE, 360);
    EXPECT_FLOAT_EQ(d.OUTVOL, 1);
    apply_sound_slider(d, ST_FRONTAL, 1);
    EXPECT_EQ(d.IANGLE, 180);
    EXPECT_EQ(d.OANGLE, 270);
    EXPECT_FLOAT_EQ(d.OUTVOL, 0.4f);
}

TEST_F(ToolCalc, SoundListPutsFileEntriesFirstAndUsersInKindOrder) {
    TSAMPLEDESC d[6];
    for (auto [i, line] : {std::pair{0, 9999}, {1, 2}, {2, 0}, {3, 9999}, {4, 1}, {5, 3}}) d[i].FILELINE = line;
    EXPECT_EQ(sound_list_order(d, 6), (std::vector<int32_t>{2, 4, 1, 5, 0, 3}));

    const int32_t s = 7;
    EXPLOSIONARRAY.assign(3, EXPLOSIONMODELTYP{});
    EXPLOSIONARRAY[0].SOUND = s;
    EXPLOSIONARRAY[0].MISSOUND[4] = s;  // its own and a fragment's: listed once
    EXPLOSIONARRAY[1].MISSOUND[9] = s;
    // A neighbouring sample number, so ex_c must not appear among the users of s.
    EXPLOSIONARRAY[2].SOUND = s + 1;
    MISSLEARRAY.assign(2, MISSLEMODELTYP{});
    MISSLEARRAY[1].SOUND = s;
    ROCKETARRAY.assign(1, MISSLEMODELTYP{});
    ROCKETARRAY[0].SOUND = s;
    EFFECTARRAY.assign(2, EFFECTMODELTYP{});
    EFFECTARRAY[0].SOUND = s;
    SHIPARRAY.assign(2, SHIPMODELTYP{});
    SHIPARRAY[1].JETSOUND = s;
    SHIPARRAY[0].JETSOUND = s + 2;
    // Names belong to models by index, so each list is as long as its array.
    set_names(EXPLOSIONNAMELIST, {"ex_a", "ex_b", "ex_c"});
    set_names(MISSLENAMELIST, {"ms_a", "ms_b"});
    set_names(ROCKETNAMELIST, {"rk_a"});
    set_names(EFFECTNAMELIST, {"fx_a", "fx_b"});
    set_names(SHIPNAMELIST, {"sh_a", "sh_b"});
    // Explosions come first, then missiles, rockets, effects and ships, and within a kind the
    // index decides.
    EXPECT_EQ(sound_users(s), (names{"ex_a", "ex_b", "ms_b", "rk_a", "fx_a", "sh_b"}));
    EXPECT_EQ(sound_users(s + 2), (names{"sh_a"}));
    EXPECT_TRUE(sound_users(NONE).empty());  // no sample: the empty fields (-1) are no users
}

TEST_F(ToolCalc, RowsStopAtTheEndOfTheScratchLinesWithOneWarning) {
    // Leaves room for two rows, so of the five offered only ex_a and ex_b fit. The result is the
    // number of rows added.
    TEXTBUFFN = TEXTBUFFSIZE - 2;
    RESETWARNING();
    EXPECT_EQ(add_bounded_rows({"ex_a", "ex_b", "ms_a", "rk_a", "sh_a"}, "the users of s.wav"), 2);
    EXPECT_EQ(TEXTBUFFN, TEXTBUFFSIZE);
    EXPECT_EQ(TEXTBUFF[TEXTBUFFSIZE - 1], "ex_b");
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    TEXTBUFFN = 0;
    EXPECT_EQ(add_bounded_rows({"ex_a", "ex_b"}, "the users of s.wav"), 2);
    // Both rows fitted this time, so the count stays at the one warning from before.
    EXPECT_EQ(WARNINGCOUNTER(), 1);
    // The scratch lines and the warning counter are shared, so they are emptied for the tests that
    // follow.
    TEXTBUFFN = 0;
    RESETWARNING();
}

TEST_F(ToolCalc, ChildListOperations) {
    CHILDLISTTYP full = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(child_first_empty(full), NONE);
    EXPECT_FALSE(child_duplicate(full, 3));  // no empty slot
    // Deleting closes the gap: 13 to 19 each move down one slot and the last slot becomes NONE.
    EXPECT_TRUE(child_delete(full, 2));
    const CHILDLISTTYP after = {10, 11, 13, 14, 15, 16, 17, 18, 19, NONE};
    EXPECT_TRUE(std::equal(std::begin(full), std::end(full), std::begin(after)));
    EXPECT_EQ(child_count(full), 9);

    CHILDLISTTYP gaps = {4, NONE, NONE, NONE, NONE, 6, NONE, NONE, NONE, NONE};
    EXPECT_FALSE(child_delete(gaps, 1));     // an empty slot
    EXPECT_FALSE(child_duplicate(gaps, 2));  // nothing to duplicate
    // The slots are 0 to 9, so 10 is refused like an empty slot.
    EXPECT_FALSE(child_delete(gaps, 10));
    // The copy goes into the first empty slot, here 1, not behind its source. The next free slot
    // is then 2.
    EXPECT_TRUE(child_duplicate(gaps, 5));
    EXPECT_EQ(gaps[1], 6);
    EXPECT_EQ(child_first_empty(gaps), 2);

    // Slots 0 and 5 of two children circle half a turn apart: 5 x 180 = 900.
    const CHILDLISTTYP two = {4, NONE, NONE, NONE, NONE, 6, NONE, NONE, NONE, NONE};
    // Each angle is the start angle plus the slot number times 360 over the child count. Slot 5
    // gives 30 + 900 = 930, which is not reduced to one turn.
    const std::vector<ORBITTYP> o = orbit_angles(two, 30);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].SLOT, 0);
    EXPECT_DOUBLE_EQ(o[0].ANGLE, 30);
    EXPECT_EQ(o[1].SLOT, 5);
    EXPECT_DOUBLE_EQ(o[1].ANGLE, 930);
    EXPECT_DOUBLE_EQ(std::fmod(o[1].ANGLE - o[0].ANGLE, 360), 180);
    const CHILDLISTTYP none = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
    EXPECT_TRUE(orbit_angles(none, 0).empty());
}

TEST_F(ToolCalc, ParentsAndCycles) {
    // 0 -> 1, 2; 1 -> 2, 2; 2 -> none; 3 -> 3 (its own child); 4 -> 5 -> 4.
    passives({{1, 2}, {2, 2}, {}, {3}, {5}, {4}});
    EXPECT_EQ(passive_parents(2), (std::vector<int32_t>{0, 1}));  // 1 names it twice, listed once
    // No child list names passive 0, so it has no parents.
    EXPECT_TRUE(passive_parents(0).empty());
    EXPECT_EQ(passive_parents(3), (std::vector<int32_t>{3}));
    // Passives 0 and 1 lead only to 2, which ends there, so they are in no cycle. Index 9 is
    // outside the table and gives false.
    for (auto [p, cycle] : {std::pair{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {9, false}})
        EXPECT_EQ(passive_in_cycle(p), cycle) << "passive " << p;
}

TEST_F(ToolCalc, FragmentRateSlidersSplitAndJoin) {
    struct Case {
        double MISN;
        int32_t WHOLE, HUNDREDTHS;
    };
    // The rate is rounded to hundredths before it is split, so 2.999 carries over to 3 and 0.
    // Rates past the sliders' ends stop there: 35 shows as 20 and 99, and -1 as 0 and 0.
    const Case cases[] = {
        {0, 0, 0}, {0.5, 0, 50}, {1, 1, 0}, {2.35, 2, 35}, {2.999, 3, 0}, {20.5, 20, 50}, {35, 20, 99}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        const MISNSPLITTYP s = misn_split(c.MISN);
        EXPECT_EQ(s.WHOLE, c.WHOLE) << c.MISN;
        EXPECT_EQ(s.HUNDREDTHS, c.HUNDREDTHS) << c.MISN;
    }
    // These rates have at most two decimals and lie within the sliders' range, so they survive the
    // round trip. 35 would come back as 20.99.
    for (double m : {0.0, 0.5, 1.0, 2.35, 7.07, 19.99})
        EXPECT_NEAR(misn_join(misn_split(m).WHOLE, misn_split(m).HUNDREDTHS), m, 1e-9) << m;
    // The fraction slider moved alone keeps the whole part.
    const MISNSPLITTYP s = misn_split(2.35);
    EXPECT_DOUBLE_EQ(misn_join(s.WHOLE, 50), 2.5);
}

TEST_F(ToolCalc, EmissionMarksAndExpectedCounts) {
    struct Case {
        double MISN, START, STOP;
        int32_t FULL;
        std::vector<int32_t> MARKS;  // worked by hand
        int32_t EXPECTED;
    };
    // The rate adds up frame by frame, and a frame is marked when the sum reaches a whole number;
    // the remainder carries on. A rate above 1 still marks a frame once. The count is rate times
    // share of the run times frames, rounded: 0.35 x 10 = 3.5 gives 4. From 0.2 to 0.5 both end
    // frames are marked, four in all, while the count is 0.3 x 10 = 3.
    const Case cases[] = {
        {0.5, 0, 1, 10, {1, 3, 5, 7, 9}, 5},
        {0.35, 0, 1, 10, {2, 5, 8}, 4},  // 0.35 .. 1.05, 0.40 .. 1.10, 0.45 .. 1.15
        {1, 0.2, 0.5, 10, {2, 3, 4, 5}, 3},
        {2.5, 0, 1, 4, {0, 1, 2, 3}, 10},
        {2.5, 0.5, 1, 10, {5, 6, 7, 8, 9}, 13},
        {0, 0, 1, 10, {}, 0},
        {3, 0, 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emission_marks(c.MISN, c.START, c.STOP, c.FULL), c.MARKS) << c.MISN << " over " << c.FULL;
        EXPECT_EQ(expected_count(c.MISN, c.START, c.STOP, c.FULL), c.EXPECTED) << c.MISN << " over " << c.FULL;
    }
}

TEST_F(ToolCalc, PeaksKeepTheHighestCounts) {
    EXPLOSIONPEAKTYP p;
    // One count for each slot with the shock count last. The result is their sum, 3 + 1 + 2 + 1 =
    // 7.
    int32_t c[EXPLOSIONSLOTN + 1] = {3, 0, 1, 0, 0, 0, 0, 0, 0, 2, 1};
    EXPECT_EQ(update_peaks(p, c), 7);
    int32_t d[EXPLOSIONSLOTN + 1] = {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The result is the present sum, 1 + 4 = 5, not the peak.
    EXPECT_EQ(update_peaks(p, d), 5);
    EXPECT_EQ(p.SLOT[0], 3);
    EXPECT_EQ(p.SLOT[1], 4);
    EXPECT_EQ(p.SLOT[2], 1);
    EXPECT_EQ(p.SLOT[9], 2);
    EXPECT_EQ(p.SHOCK, 1);
    // The highest sum of a single update, not the sum of the separate peaks, which would be 3 + 4
    // + 1 + 2 + 1 = 11.
    EXPECT_EQ(p.TOTAL, 7);
}

}  // namespace
