// The markers over the world: the selected weapon's aiming guides under the objects, and over
// them blips on hidden enemies, launcher warnings, flotsam brackets and names, nav rings and the
// hull readout; in the free camera the map's marks and the markers on the screen border.  The
// decisions and the geometry are plain functions the drawing calls; the drawing writes nothing
// (the flotsam scan timer and the focused note are kept by the mission's play).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/drawx.h"

// ---- constants ----
constexpr double GUIDEWIDTH = 4;       // half width of a guide, world units
constexpr double GUIDELEN = 2000;      // guide length
constexpr double GUIDESTEP = 50;       // dashes are twice this apart
constexpr double AMMOOFS = 120;        // the ammunition ticks start here
constexpr double AMMOSTEP = 16;        // tick pitch
constexpr double AMMOSIZE = 8;         // tick length
constexpr double AMMOWIDTH = 8;        // half width of a tick
constexpr int32_t SCANDURATION = 500;  // ms to type a scan text
constexpr int32_t PLAYERDMGORBITN = 5;
constexpr int32_t PLAYERDMGORBITSIZE[PLAYERDMGORBITN] = {11, 14, 17, 20, 23};  // ring radii, pixels
constexpr double HULLREADOUTOFS = 120;  // behind and left of the ship, world units
constexpr double MAPDISCR = 60;         // carrier and nav discs, world units
constexpr double LINKWIDTH = 8;         // half width of a link line
constexpr double CENTERDIST = 32;       // a note this near the centre (pixels) is focused
constexpr double NOTEDIAMOND = 40, NOTEREADDIAMOND = 20;
constexpr int32_t NOTELINEMAXN = 3;
constexpr uint32_t DEVICE_WARNER = 1, DEVICE_SCANNER = 2;  // ACTIVEDEVICES bits
constexpr double LAUNCHERWARNDIST2 = 2250000;              // beyond the gun's reach, squared

// ---- aiming guides ----
enum GUIDELOOK : int32_t { GL_INRANGE, GL_GREY, GL_TRANS };
struct GUIDEBARTYP {  // a quad x -HALFW .. HALFW, y Y1 .. Y2 in the gun's frame
    double HALFW = GUIDEWIDTH, Y1 = 0, Y2 = 0;
    GUIDELOOK LOOK = GL_INRANGE;
};
struct GUIDESTATETYP {  // the selected weapon slot at time NOW
    int32_t NOW = 0, RELOADCOUNTER = 0, RELOADTIME = 0, MAGAZINE = 0, MAGAZINESIZE = 0;
};
// One gun's guide; MAGSHOWN tells whether an earlier gun of this frame carried the ticks and is
// set when this one does.  TICKSOK false (a gun of no known model) keeps the ticks back.
std::vector<GUIDEBARTYP> guide_shape(const GUIDESTATETYP& S, bool TICKSOK, bool& MAGSHOWN);
// All guns of the weapon, drawn in the order 2, 1, 0: no guides when gun 0 is -1.
std::array<std::vector<GUIDEBARTYP>, 3> weapon_guides(const std::array<int32_t, 3>& GUNS, const GUIDESTATETYP& S,
                                                      const std::array<bool, 3>& TICKSOK);
// The selected slot's state when it holds a weapon item and gun 0 exists.
bool focused_weapon(GUIDESTATETYP& S);

// ---- hull readout ----
enum HULLLOOK : int32_t { HL_NONE, HL_NORMAL, HL_WARNING };
struct HULLREADOUTTYP {
    HULLLOOK LOOK = HL_NONE;
    std::string TEXT;
};
HULLREADOUTTYP hull_readout(double OHP, double OM, int32_t NOW);

// ---- front mark conditions (object numbers) ----
bool shows_blip(int32_t I);
bool shows_launcher_pulse(int32_t I);
bool shows_flotsam(int32_t I);
bool flotsam_near(int32_t I);  // within 100 of the reference object's edge
// The name a flotsam shows ("NAME [...]" for two or more items) and how much of it is typed.
std::string scan_text(int32_t I);
int32_t scan_typed(int32_t LEN, int32_t SCANCOUNTER, int32_t NOW);
// The near flotsam of this frame, nearest to the reference object first, and which of them
// show their name: one whose name would cover the box of a nearer one's shown name is left
// without, so items drifting together stay readable.  Past the table the farthest go nameless.
constexpr int32_t FLOTSAMNAMEMAXN = 64;
struct FLOTSAMNAMESTYP {
    int32_t N = 0;
    int32_t OBJ[FLOTSAMNAMEMAXN] = {};
    bool SHOWN[FLOTSAMNAMEMAXN] = {};
    bool shows(int32_t I) const;
};
FLOTSAMNAMESTYP flotsam_names();

// ---- triggers ----
// Shown: its bit in SHOWTRIGGERS, unlocked, waiting for the player in one direction, not fired.
bool trigger_shown(int32_t T);
bool shows_nav_ring(int32_t T);  // shown and ordinary

// ---- map ----
void map_font(int32_t ZOOMSET, int32_t& FONT, double& SCALE);
struct LINKSEGTYP {  // a bar along the link's y axis, coloured from C1 at Y1 to C2 at Y2
    double Y1 = 0, Y2 = 0;
    COLORTYP C1{}, C2{};
};
// The end colour of a link side by its region's state.
COLORTYP link_end_colour(bool VISITED, bool REVEALED, double TEXTFADE);
std::vector<LINKSEGTYP> link_segments(bool VA, bool VB, const COLORTYP& CA, const COLORTYP& CB, double L, double F);
// A region trigger's label: false when its region is unvisited.
bool region_label(int32_t T, std::string& TEXT, COLORTYP& C);
// The note trigger nearest the view centre within CENTERDIST pixels, -1 none.
int32_t focused_note(double ZOOMDRAW);
// A note's lines: the text without its first character, cut at "^", three at most.
std::vector<std::string> note_lines(const std::string& TEXT);
bool carrier_present();

// ---- edge ----
void CALC_EDGEOBJ(double RELX, double RELY, double& EDGEX, double& EDGEY);

// ---- the passes (scene hooks) ----
void DRAW_BACKOBJMARKS();
void DRAW_FRONTOBJMARKS();
void DRAW_MAPOBJMARKS();
void DRAW_EDGEOBJS();
