// The developer overlays without GL: the text lines of the frame-time histogram, the voices and
// the pools, the course colours, the side ticks of the knot trees, the point velocity, and the
// quadrant grid read from a recorder of the drawing calls.
#include "render/debugoverlay.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/drawx_recorder.h"
#include "framework/fontx.h"
#include "framework/fontx_fake.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "model/kormain.h"
#include "model/play.h"
#include "world/testworld.h"
#include "world/world.h"

namespace {

// Checks the overlays in two ways: the functions that build text lines are compared as strings,
// and the drawing routines run while a drawrec::Recorder keeps their primitives. The tests write
// the pools, the voice table and the clocks directly, and the Overlay fixture puts the voice table
// and both clocks back before the base fixture tears down. Colours are compared for exact
// equality, since a course colour has to be the named constant itself.
bool same(const COLORTYP& A, const COLORTYP& B) { return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A; }

struct Overlay : TestWorld {
    void TearDown() override {
        for (TSOURCEDESC& v : SOURCEDESCS) v = TSOURCEDESC{};
        CLOCK = 0;
        CLOCK200 = 0;
        TestWorld::TearDown();
    }
};

TEST_F(Overlay, HistogramOfFrameTimes) {
    int32_t slow[30];
    for (int32_t& c : slow) c = 41;
    std::vector<std::string> l = histogram_lines(slow, 30);
    ASSERT_EQ(l.size(), 37u);
    for (int i = 0; i < 36; i++) EXPECT_EQ(l[static_cast<size_t>(i)], (i < 10 ? " 0" : " ") + std::to_string(i));
    // 41 lies past the last line, so the 30 frames are gathered under 36, which takes longer times
    // as well.
    EXPECT_EQ(l[36], std::string(30, '|') + " 36");

    // Mixed times, a negative one counted as 0.
    int32_t mixed[30] = {};
    // 20 frames of 16, 9 of 33 and one of -5, which is counted under 0; the bars add up to 30
    // again.
    for (int k = 0; k < 30; k++) mixed[k] = k < 20 ? 16 : (k < 29 ? 33 : -5);
    l = histogram_lines(mixed, 30);
    EXPECT_EQ(l[0], "| 00");
    EXPECT_EQ(l[16], std::string(20, '|') + " 16");
    EXPECT_EQ(l[33], std::string(9, '|') + " 33");
    EXPECT_EQ(l[36], " 36");
}

TEST_F(Overlay, VoiceLines) {
    // A voice without a sample: its number and state only, whatever the device says.
    struct Case {
        int32_t state;
        const char* text;
    };
    const std::vector<Case> states = {{AL_INITIAL, "3 INIT "},
                                      {AL_PLAYING, "3 PLAY "},
                                      {AL_PAUSED, "3 PAUS "},
                                      {AL_STOPPED, "3 STOP "},
                                      {0, "3 ???? "}};
    for (const Case& c : states) EXPECT_EQ(voice_line(3, c.state), c.text);

    // A SAMPLEREF opens the group part of the line. Without neighbours it shows < and >, which
    // GROUPPRED and GROUPNEXT then replace with 2 and 9.
    SOURCEDESCS[4].SAMPLEREF = 7;
    EXPECT_EQ(voice_line(4, AL_PLAYING), "4 PLAY < >");
    SOURCEDESCS[4].GROUPPRED = 2;
    SOURCEDESCS[4].GROUPNEXT = 9;
    EXPECT_EQ(voice_line(4, AL_PLAYING), "4 PLAY 2 9");

    const int32_t rock = enter_object(ASTEROID, 0, 0);
    SOURCEDESCS[4].OBJECTREF = static_cast<uint32_t>(rock);
    // For an asteroid the reference ends with its number; a ship's line goes on with NAM and CHN.
    EXPECT_EQ(voice_line(4, AL_PLAYING), "4 PLAY 2 9 REF " + std::to_string(rock));
    const int32_t ship = enter_object(SHIP, 0, 0);
    SOURCEDESCS[4].OBJECTREF = static_cast<uint32_t>(ship);
    const std::string l = voice_line(4, AL_PLAYING);
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // text after NAM open.
    EXPECT_EQ(l.rfind("4 PLAY 2 9 REF " + std::to_string(ship) + " NAM ", 0), 0u) << l;
    EXPECT_NE(l.find(" CHN "), std::string::npos) << l;
    // A voice number outside the table is no fault.
    EXPECT_EQ(voice_line(SOURCEDESCMAXN, 0), std::to_string(SOURCEDESCMAXN) + " ???? ");
}

TEST_F(Overlay, CourseColoursComeRoundAfterSeven) {
    EXPECT_TRUE(same(course_colour(0), C_LILA));
    EXPECT_TRUE(same(course_colour(1), C_GREEN));
    EXPECT_TRUE(same(course_colour(6), C_WHITE));
    EXPECT_TRUE(same(course_colour(7), course_colour(0)));
    // 15 - 2 x 7 = 1, the green entry.
    EXPECT_TRUE(same(course_colour(15), C_GREEN));
}

TEST_F(Overlay, SideTicksOfALeaf) {
    struct Case {
        uint8_t border;
        double nx, ny;
    };
    // Bits 1 and 4 pull the tick towards +x and -x, bits 2 and 8 towards +y and -y. Opposite sides
    // cancel: 2 | 8 | 4 leaves only -10 in x.
    const std::vector<Case> cases = {
        {1, 10, 0}, {4, -10, 0}, {2, 0, 10}, {8, 0, -10}, {1 | 4, 0, 0}, {1 | 8, 10, -10}, {2 | 8 | 4, -10, 0},
    };
    for (const Case& c : cases) {
        // Starting from 1 shows that border_tick writes the zeros itself and does not add to what
        // it finds.
        double nx = 1, ny = 1;
        border_tick(c.border, 10, nx, ny);
        EXPECT_EQ(nx, c.nx) << int(c.border);
        EXPECT_EQ(ny, c.ny) << int(c.border);
    }

    // Drawn: the box outline and the tick from its centre, at (-Y, -X) of the object's frame.
    KNOTTYP leaf;
    leaf.X = 5;
    leaf.Y = 20;
    leaf.B = 8;
    leaf.H = 6;
    leaf.BORDER = 1 | 2;
    KNOTTYP inner;
    inner.CHILD1 = &leaf;
    drawrec::Recorder rec;
    VISIT_KNOT(&inner);
    const std::vector<drawrec::Primitive> p = rec.primitives();
    // Two primitives, both from the leaf: the inner knot only leads to its child and draws nothing
    // of its own.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].mode, DM_LINE_LOOP);
    ASSERT_EQ(p[0].v.size(), 4u);
    // The centre is drawn at (-20, -5). B reaches 8 / 2 = 4 along drawn x and H 6 / 2 = 3 along
    // drawn y, so the first corner is (-24, -2).
    EXPECT_EQ(p[0].v[0].x, -24);
    EXPECT_EQ(p[0].v[0].y, -2);
    EXPECT_EQ(p[1].mode, DM_LINES);
    ASSERT_EQ(p[1].v.size(), 2u);
    EXPECT_EQ(p[1].v[0].x, -20);
    EXPECT_EQ(p[1].v[0].y, -5);
    // The tick is added in drawn coordinates, without the swap the centre goes through: -20 + 10 =
    // -10 and -5 + 10 = 5.
    EXPECT_EQ(p[1].v[1].x, -10);
    EXPECT_EQ(p[1].v[1].y, 5);
}

TEST_F(Overlay, PointVelocityPerTwoHundredMilliseconds) {
    const int32_t ship = enter_object(SHIP, 100, 50);
    IOBJS[ship].KEEPX = 90;
    IOBJS[ship].KEEPY = 50;
    // With equal angles, and the point at the object's origin, only the shift from KEEPX to X
    // counts.
    IOBJS[ship].KEEPANG = 0;
    IOBJS[ship].ANGLE = 0;
    CLOCK = 400;
    CLOCK200 = 2;
    double vx = 0, vy = 0;
    CALC_POINTVEL(ship, 0, 0, vx, vy);
    // The move of 100 - 90 = 10 took 400, two spans of 200, which gives 5 per span.
    EXPECT_DOUBLE_EQ(vx, 5);
    EXPECT_DOUBLE_EQ(vy, 0);
    // Paused: the step's move as it is, nothing divided by zero.
    CLOCK = 0;
    CLOCK200 = 0;
    CALC_POINTVEL(ship, 0, 0, vx, vy);
    EXPECT_DOUBLE_EQ(vx, 10);
    EXPECT_DOUBLE_EQ(vy, 0);
    // vx still holds 10 here, so the zero shows that the outputs are written for NONE too.
    CALC_POINTVEL(NONE, 0, 0, vx, vy);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 0);
}

TEST_F(Overlay, QuadrantGridWithCellTextsOnlyCloseUp) {
    MAKE_SOLID(enter_object(SHIP, 10, 10), NONE);
    MAKE_SOLID(enter_object(SHIP, 3000, -2000), NONE);
    // The counts below are compared with QOBJN, so it must not be zero, or they would prove
    // nothing.
    ASSERT_EQ(QOBJN, 2);
    fake_font(0, 1000);
    for (int16_t& w : FONTS[0].FONTDAT) w = 10;
    VIEW.W = 960;
    VIEW.H = 600;
    VIEW.ZOOMDRAW = 1;
    auto run = [](int32_t ZOOMSET, int& QUADS, int& TEXTS) {
        // Only ZOOMSET changes between the runs while ZOOMDRAW stays 1, so the cell texts depend
        // on the zoom step: none at 3, one per quadrant at 4.
        VIEW.ZOOMSET = ZOOMSET;
        drawrec::Recorder rec;
        DRAW_QUADRANTS();
        QUADS = 0;
        for (const drawrec::Primitive& p : rec.primitives()) QUADS += p.mode == DM_QUADS;
        TEXTS = 0;
        TEXTS = static_cast<int>(drawrec::recorded_texts(rec).size());
    };
    int quads = 0, texts = 0;
    run(3, quads, texts);
    EXPECT_EQ(quads, QOBJN);
    EXPECT_EQ(texts, 0);
    run(4, quads, texts);
    EXPECT_EQ(quads, QOBJN);
    EXPECT_EQ(texts, QOBJN);
}

TEST_F(Overlay, PoolAndObjectLinesNameEachCount) {
    enter_object(SHIP, 0, 0);
    enter_object(ASTEROID, 3000, 0);
    PLAY.REMOVEDPASSIVES = 4;
    const std::vector<std::string> l = motion_lines();
    ASSERT_EQ(l.size(), 24u);
    // Only the label is compared, which leaves the value behind it open.
    EXPECT_EQ(l[0].rfind("speed ", 0), 0u);
    EXPECT_EQ(l[6], "Qu n " + std::to_string(QOBJN));
    EXPECT_EQ(l[15], "Ob maxn " + std::to_string(IOBJMAXN));
    EXPECT_EQ(l[17], "Schiffe 1");
    // The 1 is the asteroid, the number in brackets is PLAY.REMOVEDPASSIVES. The checks go by
    // position, so a line added further up shifts the indices here.
    EXPECT_EQ(l[23], "Passive 1 (4)");
}

}  // namespace
