// The map editor's picture in the program itself: korvath in a copy of the developer tree under
// a display of its own, driven by an input script on a fixed tick, opens the demo user
// campaign's map sampler on the map; the shot shows the grid where the view puts its lines and
// the sprites of the placed objects where the transform puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editordir_fixture.h"
#include "support/programrun.h"

namespace {

// The mission list's row of WORKSHOP.MIS (after TPL_ENV_DUST, TPL_ENV_ROCKS, TPL_REGIONS), Edit,
// the hub's map button.  (Functions: the shared steps are globals of another file.)
std::string to_map() {
    return TO_MAIN_MENU + TO_USER_MISSIONS +
           "click_id 1 7\n"
           "frames 3\n"
           "click_id 6\n"
           "frames 5\n"
           "click_id 12\n"
           "frames 10\n";
}
// A shot of the map; Cancel on the map, leave the hub, close.
std::string show_map() {
    return to_map() +
           "shot map.ppm\n"
           "click_id 1\n"
           "frames 5\n"
           "click_id 15\n"
           "frames 5\n"
           "close\n" +
           NOTENDED;
}

struct MapRun : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        copy_demo_tree(dir, "dev");
    }
    void keep_shot(const std::string& SHOT) const {
        const std::string artifacts = std::string(KR_BINARY_DIR) + "/artifacts";
        std::filesystem::create_directories(artifacts);
        if (file_exists(dir.path + "/" + SHOT))
            std::filesystem::copy_file(dir.path + "/" + SHOT, artifacts + "/mapdraw_e2e_" + SHOT,
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

// The map's view: zoom step 3 (a quarter view unit per world unit), world (0, 0) at the centre
// of a view 600 units tall; the shot's pixel of world point (X, Y).
struct MapView {
    int w, h;
    int view_w() const { return 600 * w / h; }
    int px(double X) const { return static_cast<int>(std::lround((view_w() / 2 + 0.25 * X) * h / 600.0)); }
    int py(double Y) const { return static_cast<int>(std::lround((300 + 0.25 * Y) * h / 600.0)); }
};

// The grid colour (edit_grid 334D66 at half cover) over the black map.
bool grid(Picture::Rgb C) {
    return std::abs(C.r - 0x1A) <= 6 && std::abs(C.g - 0x27) <= 6 && std::abs(C.b - 0x33) <= 6;
}
bool sprite_pixel(Picture::Rgb C) { return C.r + C.g + C.b > 120 && !grid(C); }

}  // namespace

TEST_F(MapRun, TheMapShowsTheGridAndTheObjectsWhereTheViewPutsThem) {
    ProgramRun run = run_korvath(dir, show_map());
    keep_shot("map.ppm");
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.report << all_of(run);
    const Picture shot = read_ppm(dir.path + "/map.ppm");
    ASSERT_GT(shot.w, 0);
    const MapView v{shot.w, shot.h};
    // The vertical grid line at x = 1000 and the horizontal one at y = 1000, below the panel and
    // clear of the elements.
    const int gx = v.px(1000), gy = v.py(1000);
    EXPECT_GT(shot.count(gx - 1, v.py(300), gx + 2, v.py(900), grid), v.py(900) - v.py(300) - 4)
        << "grid column at " << gx;
    EXPECT_GT(shot.count(v.px(1100), gy - 1, v.px(1900), gy + 2, grid), v.px(1900) - v.px(1100) - 4)
        << "grid row at " << gy;
    // Between the lines the map is dark.
    EXPECT_EQ(shot.count(v.px(1100), v.py(300), v.px(1400), v.py(600), sprite_pixel), 0);
    // The tug of region "helpers" at (-800, 600) and the player start at the origin: their
    // sprites' pixels round the places the transform gives.
    struct Place {
        const char* what;
        double x, y;
    };
    for (const Place& p : {Place{"tug", -800, 600}, Place{"player start", 0, 0}}) {
        const int x = v.px(p.x), y = v.py(p.y), r = shot.h / 100;
        EXPECT_GT(shot.count(x - r, y - r, x + r + 1, y + r + 1, sprite_pixel), r * r)
            << p.what << " at " << x << ", " << y;
    }
}
