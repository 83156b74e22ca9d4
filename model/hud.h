// The display files: the HUD layout (grafic/hud/hud.txt), the colour file and the system
// objects, the definitions the program draws and plays by role.
#pragma once
#include <cstdint>
#include <string>

#include "framework/drawx.h"

// The HUD layout (grafic/hud/hud.txt): seven elements in view units, each with up to four
// content rectangles relative to its top-left corner, y growing downward.  Roles by index:
// 0 message line, 1 message log, 2 inventory, 3 unused, 4 description panel, 5 message line of
// self-running sequences, 6 nav-point panel.
constexpr int32_t HUDELEMENTN = 7;
constexpr int32_t HUDCONTENTMAXN = 4;

struct THUDDEFREC {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct THUDDEFELEMENT {
    int32_t B = 0, H = 0;            // size
    int32_t ALIGNH = 0, ALIGNV = 0;  // anchor: -1 left / top, 0 centred, 1 right / bottom
    int32_t OFSH = 0, OFSV = 0;      // offset from the anchor, rightward and downward
    int32_t INTERH = 0, INTERV = 0;  // spacing of repetitions, 0 none
    int32_t CONTENTN = 0;            // content rectangles in use, 0 .. 4
    THUDDEFREC CONTENTRECS[HUDCONTENTMAXN];
};

extern THUDDEFELEMENT HUDDEFELEMENTS[HUDELEMENTN];

// Fatal when the file cannot be opened.  A file that ends early leaves the rest 0 and is
// warned about; a count of rectangles above 4 keeps four (the lines of the others are read
// past), a negative one is 0; both are warned about.
void READ_HUD();

// The colours of the seven item classes, in class order.
constexpr int32_t ICOLORN = 7;
extern COLORTYP ICOLORS[ICOLORN];

// The colour file (grafic/color/color.txt): 142 values "label: r,g,b,a" (reals 0 .. 1) or
// "label: RRGGBBAA" (hexadecimal), in a fixed order: the dialog colours C_OUTLINE_EDGE ..
// C_BAR_NEUTRAL, the bars and squads, ICOLORS[0 .. 6], the HUD, radar, marker and editor colours.
constexpr int32_t COLORFILEN = 142;
// The colour of each place in the file.
extern COLORTYP* const COLORFILEORDER[COLORFILEN];
// Fatal when the file cannot be opened; malformed values and a file that ends early are warned
// about (a colour the file does not give keeps its value).  Logs "colors read".
void READ_COLORS();
// One colour value.  Comma form: four reals, a part that is no number gives 0.  Hexadecimal
// form: each pair on its own, a bad or missing pair gives 0, a missing alpha pair gives 1.
COLORTYP VALCOLOR(const std::string& S);
// The same; MALFORMED tells whether the value broke the format anywhere.
COLORTYP valcolor_checked(const std::string& S, bool& MALFORMED);

// The definitions the program uses by role (objectdef/systemobjs.txt): six names, resolved
// after the definitions, the sprite names and the passive types are known.  A name that is not
// found gives -1 without a warning.
struct SYSTEMOBJTYP {
    std::string BEAMEFFECTNAME;  // effect models
    std::string DEBRIESEFFECTNAME;
    std::string STRUCTDAMAGEEFFECTNAME;
    std::string FIELDEFFECTNAME;
    std::string CONTACTIMAGENAME;  // a sprite name
    std::string PSTYPITEMNAME;     // a passive type
};
extern SYSTEMOBJTYP SYSTEMOBJ;
extern int32_t BEAMEFFECT, DEBRIESEFFECT, STRUCTDAMAGEEFFECT, FIELDEFFECT, CONTACTIMAGE, PSTYPITEM;
// Fatal when the file cannot be opened; a file that ends early is warned about.  Logs
// "system-objects read".
void READ_SYSTEMOBJS();

// The HUD layout, every colour of the colour file and the system objects back to their state
// before the files are read: zero, transparent black, no names, every index -1.
void reset_hud();
