// What the sound tool and the explosion tool share: the zoom of their view over the tool test
// mission, the world point under the cursor, and the hold on the world while their mission runs.
#pragma once
#include <cstdint>

extern int32_t TOOLZOOMSET;  // zoom step of the tools' view, 3 when a tool opens

// The view to TOOLZOOMSET at once when it shows another step (each start of a tool's dialog).
void tool_apply_zoom();
// The mouse wheel steps the zoom while the cursor is off the dialog: up zooms out, down in,
// within the view's steps; TOOLZOOMSET follows.
void tool_wheel_zoom();
// The world point under the cursor, to the nearest unit.
struct TOOLPOINTTYP {
    int32_t X = 0, Y = 0;
};
TOOLPOINTTYP tool_cursor_point();

// TOOLACTIVE for as long as it lives: a tool's run ends with the world unfiltered again, by
// whatever way it ends (a fatal error included).
struct TOOLACTIVEGUARD {
    TOOLACTIVEGUARD();
    ~TOOLACTIVEGUARD();
    TOOLACTIVEGUARD(const TOOLACTIVEGUARD&) = delete;
    TOOLACTIVEGUARD& operator=(const TOOLACTIVEGUARD&) = delete;
};
