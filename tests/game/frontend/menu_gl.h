// The menu screens drawn for real in the GL tests: the toolkit on GL, the demo tree's font in
// place of the fixed-width test font, and the menu's colours with CLUSTER behind the clusters.
#pragma once
#include <gtest/gtest.h>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/fontx.h"
#include "framework/gl_screen.h"

namespace menutest {

inline void real_menu_drawing(const COLORTYP& CLUSTER) {
    reset_drawx();
    dialog_reset_gl();
    const int32_t first = glscreen::DemoGraphics::index(glscreen::DEMO_FONT_FIRST[0]);
    ASSERT_EQ(LOAD_FONTDAT(0, glscreen::DemoGraphics::tree() + "font/arialb.dat"), 0);
    ASSIGN_FONTH(0, first);
    BUILD_FONT(0, first);
    CHANGE_FONT(0.5, 0.5);
    auto c = [](float R, float G, float B) { return COLORTYP{R, G, B, 1}; };
    C_CONTENT_BG_INACTIVE = CLUSTER;
    C_BUTTON_BG_NORMAL = C_BUTTON_BG_FOCUS = c(0.16f, 0.3f, 0.5f);
    C_BUTTON_BG_VOID = c(0.15f, 0.15f, 0.18f);
    C_BUTTON_TXT_NORMAL = C_BUTTON_TXT_FOCUS = C_BUTTON_TXT_VOID = c(0.95f, 0.95f, 1);
    C_CONTENT_BG = C_CHECK_BG = c(0.05f, 0.08f, 0.15f);
    C_CONTENT_TXT = C_LETTERING = c(0.95f, 0.95f, 0.9f);
}

}  // namespace menutest
