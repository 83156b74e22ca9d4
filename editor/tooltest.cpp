// The tools' view and their hold on the world.
#include "editor/tooltest.h"

#include <cmath>
#include <numbers>

#include "framework/dialogx.h"
#include "framework/kornum.h"
#include "framework/myinput.h"
#include "framework/myview.h"
#include "world/world.h"

int32_t TOOLZOOMSET = 3;

void tool_apply_zoom() {
    if (VIEW.ZOOMSET != TOOLZOOMSET) SET_ZOOM(TOOLZOOMSET, true);
}

void tool_wheel_zoom() {
    if (MOUSEWHEEL == 0 || CURSOR_OVERDIALOG()) return;
    int32_t z = VIEW.ZOOMSET;
    if (MOUSEWHEEL > 0 && z > VIEW.ZOOMMIN) z--;
    if (MOUSEWHEEL < 0 && z < VIEW.ZOOMMAX) z++;
    if (z == VIEW.ZOOMSET) return;
    SET_ZOOM(z, true);
    TOOLZOOMSET = z;
}

TOOLPOINTTYP tool_cursor_point() {
    if (!(VIEW.ZOOMDRAW > 0)) return {ROUND_INT(VIEW.X), ROUND_INT(VIEW.Y)};
    // The inverse of the view transform: forward along the screen's vertical axis, side along
    // its horizontal one, turned by the view's rotation.
    const double fwd = (VIEW.CY - (VIEW.H - MOUSEY)) / VIEW.ZOOMDRAW, side = (VIEW.CX - MOUSEX) / VIEW.ZOOMDRAW;
    const double a = (360.0 - VIEW.ANGLE) * std::numbers::pi / 180.0, s = std::sin(a), c = std::cos(a);
    const double dx = fwd * c - side * s, dy = fwd * s + side * c;
    return {ROUND_INT(VIEW.X - dx), ROUND_INT(VIEW.Y - dy)};
}

TOOLACTIVEGUARD::TOOLACTIVEGUARD() { TOOLACTIVE = true; }
TOOLACTIVEGUARD::~TOOLACTIVEGUARD() { TOOLACTIVE = false; }
