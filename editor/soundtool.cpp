// The sound tool.
#include "editor/soundtool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/toolcalc.h"
#include "editor/tooltest.h"
#include "framework/dialogx.h"
#include "framework/fontx.h"
#include "framework/kornum.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/myrandom.h"
#include "framework/sound.h"
#include "game/frontend/menuframe.h"
#include "model/hud.h"
#include "model/kormain.h"
#include "model/play.h"
#include "model/sounddef.h"
#include "world/world.h"

namespace {

// What the dialog keeps from its start on; each start begins it afresh.
struct SOUNDDIALOGTYP {
    // The number and not the list row is kept, because the rows follow sound_list_order(); build()
    // looks the row up again each time.
    int32_t NR = 0;            // the sample selected
    bool WAITRELEASE = false;  // a click was taken: the next needs the button let go first
};
SOUNDDIALOGTYP SOUNDDIALOG;
bool OBSERVERSTANDS = false;  // this run's observer ship stands in the world

constexpr int32_t LISTW = 300, SLIDERW = 101;

// A sample number indexes both SAMPLEFILES.LIST and SAMPLEDESCS, so the count is held to
// SAMPLEMAXN even when more files are listed.
int32_t sample_count() { return std::min(SAMPLEFILES.N, SAMPLEMAXN); }
bool is_sample(int32_t S) { return in_table(S, sample_count()); }

void line() { INSERT_CR(-1, -1, -1, -1, false); }

// A setting takes two ids: ID for the number and ID + 1 for its slider, so the id after each
// setting must stay free. N counts the values from 0: 101 gives 0 to 100.
void number_slider(int32_t ID, const std::string& NAME, int32_t N, int32_t V, int32_t DIGITS, int32_t W) {
    INSERT_NUMBER(ID, NAME, nullptr, N, V, 0, DIGITS, 0, false);
    INSERT_SLIDEBAR(ID + 1, true, W);
    line();
}

// The selection goes back to sample 0, but the zoom does not start over: TOOLZOOMSET keeps the
// last wheel step until DO_SOUNDTOOL() sets it again.
void setup() {
    SOUNDDIALOG = SOUNDDIALOGTYP{};
    tool_apply_zoom();
}

void build() {
    BEGIN_DIALOG("", nullptr, false, 0, 0);
    // The sample rows and the "Used by" rows share the scratch lines.
    TEXTBUFFN = 0;
    const std::vector<int32_t> order = sound_list_order(SAMPLEDESCS, sample_count());
    int32_t selected = NONE;
    // The rows end at LIST's size, since each row needs its sample number there. With the order 4,
    // 0, 2, row 1 shows sample 0 and LIST[1] holds 0.
    for (size_t r = 0; r < order.size() && r < LIST.size(); r++) {
        LIST[r] = order[r];
        if (order[r] == SOUNDDIALOG.NR) selected = static_cast<int32_t>(r);
        TEXTBUFF_ADD(SAMPLEFILES.LIST[static_cast<size_t>(order[r])]);
    }
    INSERT_LIST(ST_SOUNDS, "Sounds", TEXTBUFF, TEXTBUFFN, selected, 20, LISTW, nullptr);
    // With this the list answers with LIST's entry instead of the row, which is why act() can take
    // GET_DIALOG(ST_SOUNDS) for a sample number.
    MAKE_INDIRECT(&LIST);
    INSERT_SLIDEBAR(ST_SOUNDSCROLL, false, 0);
    line();
    if (is_sample(SOUNDDIALOG.NR)) {
        const SOUNDSLIDERTYP s = sound_sliders(SAMPLEDESCS[SOUNDDIALOG.NR]);
        number_slider(ST_PRIORITY, "Priority", 101, s.PRIORITY, 3, SLIDERW);
        number_slider(ST_MAXN, "Max N", 21, s.MAXN, 2, SLIDERW);
        number_slider(ST_VOLBASE, "Vol Base", 101, s.VOLBASE, 3, SLIDERW);
        number_slider(ST_VOLREAL, "Vol Real", 101, s.VOLREAL, 3, SLIDERW);
        number_slider(ST_MINDIST, "Min Dist", 101, s.MINDIST, 3, SLIDERW);
        number_slider(ST_MAXDIST, "Max Dist (10^X)", 10, s.MAXDIST, 1, SLIDERW);
        // Static, so that the pointer handed to the dialog stays valid after build() has returned.
        static std::string frontal = "Frontal";
        INSERT_CHECK(ST_FRONTAL, "", &frontal, 1, s.FRONTAL ? 1 : 0, 0, false, false);
        line();
    }
    // The users are appended behind the sample rows: after 40 samples the second list begins at
    // TEXTBUFF[40]. Clearing the buffer here would take the first list's lines away.
    const int32_t first = TEXTBUFFN;
    add_bounded_rows(sound_users(SOUNDDIALOG.NR),
                     "the users of " + SAMPLEFILES.LIST[static_cast<size_t>(SOUNDDIALOG.NR)]);
    INSERT_LIST(ST_USEDBY, "Used by", &TEXTBUFF[first], TEXTBUFFN - first, NONE, 10, LISTW, nullptr);
    INSERT_SLIDEBAR(ST_USEDBYSCROLL, false, 0);
    line();
    INSERT_BUTTON(ST_SAVE, "save", true);
    INSERT_BUTTON(ST_RESET, "reset", true);
    INSERT_BUTTON(ST_BACK, LTR[IL_BACK], true);
    line();
    END_DIALOG(-1, -1);
    ASSIGN_RETESC(ST_BACK, ST_BACK);
}

bool closes(int32_t ID) { return ID == ST_BACK; }
int32_t code(int32_t) { return 0; }

// The observer at the world origin, once a tool run.  An observer ship (invisible, without
// guns or flames): our first ship model is an armed turret, which must not join the fights.
void place_observer() {
    GET_SHIP({.SHIPTYP = 0, .X = 0, .Y = 0, .ANG = 0, .SPEED = 0, .FOF = 0, .ISCAMERA = true});
    OBSERVERSTANDS = true;
}

void act(int32_t ID) {
    switch (ID) {
        case ST_SOUNDS:
            if (!is_sample(GET_DIALOG(ST_SOUNDS))) return;
            // The sliders and the users belong to the selected sample, so a new selection needs
            // the whole dialog built again.
            SOUNDDIALOG.NR = GET_DIALOG(ST_SOUNDS);
            DIALOGSTATE = D_REINIT;
            return;
        // The sliders change SAMPLEDESCS as they move, so saving reads nothing from the dialog.
        case ST_SAVE: WRITE_SOUNDDEF(); return;
        case ST_RESET: fade_sound_out(); return;
        default: break;
    }
    if (!is_sample(SOUNDDIALOG.NR)) return;
    const bool slider = ID == ST_PRIORITY + 1 || ID == ST_MAXN + 1 || ID == ST_VOLBASE + 1 || ID == ST_VOLREAL + 1 ||
                        ID == ST_MINDIST + 1 || ID == ST_MAXDIST + 1;
    if (!slider && ID != ST_FRONTAL) return;
    // The check box holds its own value, while a slider's value is read from the number one id
    // below: slider 11 reads element 10.
    if (apply_sound_slider(SAMPLEDESCS[SOUNDDIALOG.NR], ID, GET_DIALOG(ID == ST_FRONTAL ? ID : ID - 1)))
        DIALOGSTATE = D_REINIT;
}

}  // namespace

void play_tool_sample(int32_t S, int32_t X, int32_t Y) {
    if (!is_sample(S)) return;
    if (SAMPLEDESCS[S]._3D && in_table(STRUCTDAMAGEEFFECT, static_cast<int64_t>(EFFECTARRAY.size()))) {
        // The model lends its sound, image and hold flag for this one effect only.
        EFFECTMODELTYP& m = EFFECTARRAY[static_cast<size_t>(STRUCTDAMAGEEFFECT)];
        // The model is shared by all effects of its type. Its three fields are saved before the
        // change and put back after GET_EFFECT(), so a return added in between would leave them
        // altered for later effects.
        const int32_t sound = m.SOUND, image = m.FIRSTIMAGE;
        const bool hold = m.IMAGEHOLD;
        m.SOUND = S;
        m.FIRSTIMAGE = I_CIRCLE;
        m.IMAGEHOLD = true;
        const int32_t e = GET_EFFECT({.RELX = X, .RELY = Y, .ANG = random_int(360), .TYP = STRUCTDAMAGEEFFECT});
        // The index and the type are both checked before the cast, so a result that is no effect
        // is left alone.
        if (in_table(e, MAXIOBJS) && IOBJS[e].TYP == EFFECT) as_effect(e).EFFECTPHASE = 20;
        m.SOUND = sound;
        m.FIRSTIMAGE = image;
        m.IMAGEHOLD = hold;
        return;
    }
    // Through the world's voice table, as everything the test mission plays.
    const int32_t v = world_sound.get_2d(static_cast<uint32_t>(S), 1);
    // A negative voice number means that there is nothing to play.
    if (v >= 0) world_sound.fx_play(v);
}

void DO_SOUNDTOOL_MENU() {
    CHANGE_FONT(0.3, 0.3);
    const int32_t id = screen_frame({setup, build, closes, code, nullptr});
    if (DIALOGSTATE == D_RUNNING) {
        if (!OBSERVERSTANDS) place_observer();
        // A held button plays the sample once: the click sets the flag, and a frame with the
        // button up clears it. This stands before the cursor test, so letting go over the dialog
        // counts too.
        if ((MOUSEBUT & 1) == 0) SOUNDDIALOG.WAITRELEASE = false;
        if (!CURSOR_OVERDIALOG()) {
            tool_wheel_zoom();
            if ((MOUSEBUT & 1) != 0 && !SOUNDDIALOG.WAITRELEASE) {
                SOUNDDIALOG.WAITRELEASE = true;
                const TOOLPOINTTYP p = tool_cursor_point();
                play_tool_sample(SOUNDDIALOG.NR, p.X, p.Y);
            }
        }
        act(id);
    }
    CHANGE_FONT(0.5, 0.5);
}

void DO_SOUNDTOOL() {
    OBSERVERSTANDS = false;
    TOOLZOOMSET = 3;
    const TOOLACTIVEGUARD active;
    do {
        // NONE differs from 0, so a mission that ends without a dialog result is run again; code()
        // gives 0 for the back button.
        DIALOGINOUT = NONE;
        run_screen(DO_SOUNDTOOL_MENU, BG_TOOLTEST);
    } while (DIALOGINOUT != 0 && !ISERROR());
}
