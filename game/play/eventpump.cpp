#include "game/play/eventpump.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/exitchain.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/steam.h"
#include "framework/textfile.h"
#include "framework/timer.h"
#include "game/play/pause.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/kormain.h"

void eventpump_standins::sound_job() {
    HANDLE_SOUND();
    SOURCEFXUPDATE();
}

void eventpump_standins::sleep_a_round() { SDL_Delay(10); }

namespace {

// Bits of the wake mask: the window has keyboard focus; it may wake (fullscreen, or a mouse
// button was released inside it).  The pump holds while not both are set.
constexpr int32_t WAKEFOCUS = 1, WAKEPERMIT = 2, WAKEALL = 3;

// A regained focus gives each clock back the state it had when focus went, so a pause or the
// map view that had stopped the game clock still holds it.
bool clock_paused_at_loss[2] = {false, false};

// ---- the scripted input ----

enum script_kind : int32_t {
    S_FRAMES,
    S_WAITLOG,
    S_KEY,
    S_HOLD,
    S_CLICK,
    S_CLICKID,
    S_POINT,
    S_PRESS,
    S_MOVE,
    S_WHEEL,
    S_TEXT,
    S_SHOT,
    S_CLOSE,
    S_LOG
};

struct script_command {
    script_kind KIND = S_FRAMES;
    int32_t A = 0, B = 0, C = 0;  // count, scancode, coordinates, button as the kind needs
    std::string TEXT;
    int32_t LINE = 0;
};

struct pending_release {
    bool BUTTON = false;  // a mouse button, else a key
    int32_t CODE = 0;
    int32_t FRAMES = 0;  // pumps until it is released
};

constexpr uint32_t WAITLOGMS = 30000;  // longest wait for a log line
constexpr uint32_t HOLDMS = 10000;     // longest focus hold while a script runs

bool hooks_read = false;
std::string script_file;
std::vector<script_command> script;
size_t script_next = 0;
int32_t script_done = 0;
int32_t script_wait = 0;
bool script_waiting = false;  // a wait_log has begun; its start is in script_wait_since
uint32_t script_wait_since = 0;
std::vector<pending_release> releases;
size_t script_text_pos = 0;  // the next byte of a text being typed

// ---- the fixed tick ----

int32_t fixed_step = 0;  // ms per pump; 0 off
uint32_t fixed_now = 0;
uint32_t fixed_due[TIMERMAXN] = {};  // next post of each running slot, 0 not yet seen running
// Marks the timer events the fixed tick posts, so those of the system's timers are told apart.
int fixed_marker = 0;

uint32_t fixed_ticks() { return fixed_now; }

bool fixed_read = false;
uint32_t fixed_seed = 1;  // KR_SEED: the clock seed of a run on the fixed tick
uint32_t fixed_seed_source() { return fixed_seed; }

std::string num(int64_t V) { return std::to_string(V); }

[[noreturn]] void close_request() {
    LOGENTRY("close request");
    halt_program(0);
}

// ---- reading the hooks ----

void script_error(int32_t LINE, const std::string& WHAT) {
    DOERROR("script " + script_file + " line " + num(LINE) + ": " + WHAT);
}

bool parse_count(const std::string& S, int32_t& V) { return parse_int32(S, V) && V >= 0; }

bool parse_scancode(const std::string& S, int32_t& CODE) {
    if (parse_int32(S, CODE)) return CODE > 0 && CODE < SDL_NUM_SCANCODES;
    CODE = SDL_GetScancodeFromName(S.c_str());
    return CODE != SDL_SCANCODE_UNKNOWN;
}

bool parse_button(const std::string& S, int32_t& BUTTON) {
    if (S.empty() || S == "left")
        BUTTON = SDL_BUTTON_LEFT;
    else if (S == "middle")
        BUTTON = SDL_BUTTON_MIDDLE;
    else if (S == "right")
        BUTTON = SDL_BUTTON_RIGHT;
    else
        return false;
    return true;
}

// One line of the script: a command word, a blank and its arguments.  False (after a fatal
// error) for a line that is no command.
bool parse_script_line(const std::string& LINE, int32_t NR, script_command& C) {
    std::istringstream in(LINE);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in >> std::ws, rest);
    std::istringstream args(rest);
    std::string a, b, c;
    args >> a >> b >> c;
    C.LINE = NR;
    bool ok = true;
    if (word == "frames") {
        C.KIND = S_FRAMES;
        ok = parse_count(a, C.A) && b.empty();
    } else if (word == "wait_log") {
        C.KIND = S_WAITLOG;
        C.TEXT = rest;
        ok = !rest.empty();
    } else if (word == "key") {
        C.KIND = S_KEY;
        ok = parse_scancode(a, C.B) && b.empty();
    } else if (word == "hold") {
        C.KIND = S_HOLD;
        ok = parse_scancode(a, C.B) && parse_count(b, C.A) && C.A > 0 && c.empty();
    } else if (word == "click") {
        C.KIND = S_CLICK;
        ok = parse_int32(a, C.A) && parse_int32(b, C.B) && parse_button(c, C.C);
    } else if (word == "click_id") {
        // click_id ID [N] [button]: B is the row, cell or option, -1 for the whole element.
        C.KIND = S_CLICKID;
        C.B = NONE;
        std::string extra;
        args >> extra;
        if (parse_count(b, C.B))
            ok = parse_int32(a, C.A) && parse_button(c, C.C) && extra.empty();
        else
            ok = b != "-" && parse_int32(a, C.A) && parse_button(b, C.C) && c.empty();
    } else if (word == "point") {
        C.KIND = S_POINT;
        ok = parse_int32(a, C.A) && parse_int32(b, C.B) && c.empty();
    } else if (word == "press") {
        // press N [button]: down at the cursor, up N frames later; a drag is moves in between.
        C.KIND = S_PRESS;
        ok = parse_count(a, C.A) && C.A > 0 && parse_button(b, C.C) && c.empty();
    } else if (word == "move") {
        C.KIND = S_MOVE;
        ok = parse_int32(a, C.A) && parse_int32(b, C.B) && c.empty();
    } else if (word == "wheel") {
        C.KIND = S_WHEEL;
        ok = parse_int32(a, C.A) && b.empty();
    } else if (word == "text") {
        C.KIND = S_TEXT;
        C.TEXT = rest;
        // SDL carries a typed text in 32 bytes.
        ok = !rest.empty() && rest.size() < SDL_TEXTINPUTEVENT_TEXT_SIZE;
    } else if (word == "shot") {
        C.KIND = S_SHOT;
        C.TEXT = a;
        ok = !a.empty() && b.empty();
    } else if (word == "close") {
        C.KIND = S_CLOSE;
        ok = a.empty();
    } else if (word == "log") {
        C.KIND = S_LOG;
        C.TEXT = rest;
    } else {
        script_error(NR, "unknown command \"" + word + "\"");
        return false;
    }
    if (!ok) script_error(NR, "bad arguments \"" + rest + "\" for " + word);
    return ok;
}

void read_script(const std::string& FILE) {
    script_file = FILE;
    std::ifstream in(text_resolve_path(FILE), std::ios::binary);
    if (!in) {
        DOERROR("script " + FILE + " 2");
        return;
    }
    std::string line;
    for (int32_t nr = 1; std::getline(in, line); nr++) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        script_command c;
        if (!parse_script_line(line.substr(first), nr, c)) return;
        script.push_back(c);
    }
    LOGENTRY("script " + FILE + ": " + num(static_cast<int64_t>(script.size())) + " commands");
}

void read_hooks() {
    hooks_read = true;
    if (const char* s = std::getenv("KR_SCRIPT"); s != nullptr && *s != 0) read_script(s);
    if (ISERROR()) return;
    read_fixed_tick();
}

// ---- performing the script ----

void push(SDL_Event& E) {
    if (SDL_PushEvent(&E) < 0) DOWARNING(std::string("script: event not pushed: ") + SDL_GetError());
}

void push_key(int32_t CODE, bool DOWN) {
    SDL_Event e{};
    e.type = DOWN ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = DOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(CODE);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(CODE));
    push(e);
}

void push_button(int32_t BUTTON, bool DOWN) {
    SDL_Event e{};
    e.type = DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(BUTTON);
    e.button.state = DOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    push(e);
}

void push_motion(int32_t XREL, int32_t YREL) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = XREL;
    e.motion.yrel = YREL;
    push(e);
}

// The cursor counts view units from the top left; the game reads only relative motion, so a
// pointer sent somewhere is a motion by the distance to go, in window pixels of the mouse's
// sensitivity.
void push_pointer_to(int32_t X, int32_t Y) {
    const double f = MAUSF != 0 ? MAUSF : 1;
    push_motion(ROUND_INT((X - MOUSEX) / f), ROUND_INT((Y - MOUSEY) / f));
}

void push_press(int32_t BUTTON, int32_t FRAMES) {
    push_button(BUTTON, true);
    releases.push_back({true, BUTTON, FRAMES});
}

void push_click(int32_t X, int32_t Y, int32_t BUTTON) {
    push_pointer_to(X, Y);
    push_press(BUTTON, 1);
}

// One character of T from byte POS on, as the keyboard types it: one UTF-8 character per event,
// and the input takes one typed character per frame.  POS moves past it.
void push_character(const std::string& T, size_t& POS) {
    size_t n = 1;
    while (POS + n < T.size() && (static_cast<unsigned char>(T[POS + n]) & 0xC0) == 0x80) n++;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    T.copy(e.text.text, n, POS);
    push(e);
    POS += n;
}

// The centre of item N of the celled element I (a list's row, an image list's cell, a radio
// group's option), which must be in view; false when it is not.
bool item_place(int32_t I, int32_t N, int32_t& X, int32_t& Y) {
    const DIALOGOBJTYP& o = DIALOGOBJARRAY[I];
    if (!o.CELLED || N < 0 || N >= o.N || N < o.FIRST || (o.VIEWN > 0 && N >= o.FIRST + o.VIEWN)) return false;
    GET_CELLXY(I, N - o.FIRST, X, Y);
    if (o.HV) {
        X += o.CELLW / 2;
        Y += o.CELLSIZE / 2;
    } else {
        X += o.CELLSIZE / 2;
        Y += o.CELLH / 2;
    }
    return true;
}

bool log_holds(const std::string& TEXT) {
    if (!LOGCREATED) return false;
    std::ifstream in(LOGDIRNAME + "/" + LOGFILENAME, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.find(TEXT) != std::string::npos) return true;
    return false;
}

void release_due() {
    for (size_t i = 0; i < releases.size();) {
        pending_release& r = releases[i];
        if (--r.FRAMES > 0) {
            i++;
            continue;
        }
        if (r.BUTTON)
            push_button(r.CODE, false);
        else
            push_key(r.CODE, false);
        releases.erase(releases.begin() + static_cast<long>(i));
    }
}

// One frame of the script: due releases, then at most one command.
void perform_script() {
    release_due();
    if (script_wait > 0) {
        script_wait--;
        return;
    }
    if (script_next >= script.size()) return;
    const script_command& c = script[script_next];
    switch (c.KIND) {
        case S_FRAMES: script_wait = c.A > 0 ? c.A - 1 : 0; break;
        case S_WAITLOG:
            if (!script_waiting) {
                script_waiting = true;
                script_wait_since = SDL_GetTicks();
            }
            if (!log_holds(c.TEXT)) {
                if (SDL_GetTicks() - script_wait_since > WAITLOGMS)
                    script_error(c.LINE, "\"" + c.TEXT + "\" not in the log after " + num(WAITLOGMS / 1000) + " s");
                return;
            }
            script_waiting = false;
            break;
        case S_KEY:
            push_key(c.B, true);
            releases.push_back({false, c.B, 1});
            break;
        case S_HOLD:
            push_key(c.B, true);
            releases.push_back({false, c.B, c.A});
            break;
        case S_CLICK: push_click(c.A, c.B, c.C); break;
        case S_CLICKID: {
            // By id, so a script keeps hitting its button when the layout changes.
            const int32_t e = FIND_OBJ(c.A);
            if (e < 0) {
                script_error(c.LINE, "the shown dialog has no element " + num(c.A));
                return;
            }
            const DIALOGOBJTYP& o = DIALOGOBJARRAY[e];
            if (c.B == NONE) {
                push_click(o.X + o.W / 2, o.Y + o.H / 2, c.C);
                break;
            }
            int32_t x = 0, y = 0;
            if (!item_place(e, c.B, x, y)) {
                script_error(c.LINE, "element " + num(c.A) + " of the shown dialog has no item " + num(c.B) +
                                         " in view (" + num(o.N) + " items, " + num(o.FIRST) + " the first shown)");
                return;
            }
            push_click(x, y, c.C);
            break;
        }
        case S_POINT: push_pointer_to(c.A, c.B); break;
        case S_PRESS: push_press(c.C, c.A); break;
        case S_MOVE: push_motion(c.A, c.B); break;
        case S_WHEEL: {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = c.A;
            push(e);
            break;
        }
        case S_TEXT:
            push_character(c.TEXT, script_text_pos);
            if (script_text_pos < c.TEXT.size()) return;  // the next character in the next frame
            script_text_pos = 0;
            break;
        case S_SHOT: WRITE_SHOT(c.TEXT); break;
        case S_CLOSE: {
            SDL_Event e{};
            e.type = SDL_QUIT;
            push(e);
            break;
        }
        case S_LOG: LOGENTRY(c.TEXT); break;
    }
    script_next++;
    script_done++;
}

// ---- the fixed tick's timer events ----

void post_fixed_timers() {
    fixed_now += static_cast<uint32_t>(fixed_step);
    for (int32_t s = 0; s < TIMERMAXN; s++) {
        const TTIMER& t = TIMER[s];
        if (t.ID == 0 || t.PAUSED || t.INTERVAL == 0) {
            // A restarted timer counts its interval from the restart, as SDL's do.
            fixed_due[s] = 0;
            continue;
        }
        if (fixed_due[s] == 0) fixed_due[s] = fixed_now - static_cast<uint32_t>(fixed_step) + t.INTERVAL;
        for (; fixed_due[s] <= fixed_now; fixed_due[s] += t.INTERVAL) {
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            e.user.code = s;
            e.user.data1 = &fixed_marker;
            push(e);
        }
    }
}

// ---- the focus hold ----

void lose_focus() {
    INPUTFOCUS = false;
    LOGENTRY("application lost focus");
    RESTORE_BRIGHTNATIVE();
    SDL_PumpEvents();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(SDL_FALSE);
    for (int32_t w = 0; w < 2; w++) {
        clock_paused_at_loss[w] = WATCH[w].PAUSEREQUEST;
        TIMER_PAUSE(w, true);
    }
    SOUNDPAUSE(false, true, true);
    for (int32_t s = 1; s <= 3; s++) PAUSE_TIMER(s);
}

void regain_focus() {
    INPUTFOCUS = true;
    LOGENTRY("application got focus");
    QUERY_BRIGHTNATIVE();
    CHANGE_BRIGHTNESS(static_cast<float>(CALC_BRIGHTF(BRIGHTUSER)));
    SDL_PumpEvents();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(SDL_TRUE);
    for (int32_t w = 0; w < 2; w++) TIMER_PAUSE(w, clock_paused_at_loss[w]);
    SOUNDPAUSE(false, true, false);
    MOUSEBUT = 0;
    CLEAR_KEY();
    for (int32_t s = 1; s <= 3; s++) RESUME_TIMER(s);
}

void hold_while_unfocused() {
    int32_t mask = WAKEALL;
    if (!EVENTPUMPHOOKS.window_focus()) mask &= ~WAKEFOCUS;
    if (!EVENTPUMPHOOKS.mouse_focus()) mask &= ~WAKEFOCUS;
    // System time only for the scripted run's time-out below, as for wait_log: the game's clocks
    // stand while the program holds.
    const uint32_t since = SDL_GetTicks();
    while (mask != WAKEALL) {
        if (INPUTFOCUS) lose_focus();
        mask = FULLSCREEN ? WAKEPERMIT : 0;
        if (EVENTPUMPHOOKS.window_focus()) mask |= WAKEFOCUS;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) close_request();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) mask = WAKEALL;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED && DISPLAY_CHANGED()) {
                CHANGE_DISPLAY();
                if (GAMEMODE == M_ACTION) INIT_GAMEMOUSE();
            }
            if (e.type == SDL_MOUSEBUTTONUP) mask |= WAKEPERMIT;
        }
        if (mask == WAKEALL) break;
        // A scripted run has nobody to click the window: it fails rather than waits for ever.
        if (script_running() && SDL_GetTicks() - since > HOLDMS) {
            DOERROR("window without input focus for " + num(HOLDMS / 1000) + " s while script " + script_file +
                    " runs");
            return;
        }
        EVENTPUMPHOOKS.hold_wait();
    }
    if (!INPUTFOCUS) regain_focus();
}

void dispatch(const SDL_Event& E) {
    switch (E.type) {
        case SDL_QUIT: close_request();
        case SDL_USEREVENT: {
            // Under the fixed tick only its own timer events count.
            if (fixed_step > 0 && E.user.data1 != &fixed_marker) return;
            int32_t code = E.user.code;
            if (code >= 0 && code < TIMERMAXN && EVENTPUMPHOOKS.TIMERJOB[code] != nullptr)
                EVENTPUMPHOOKS.TIMERJOB[code]();
            return;
        }
        case SDL_MOUSEMOTION:
            // Moving the mouse while a pad steers hands the steering back to the mouse.
            if (GAMEMODE == M_ACTION && STEERINGDEVICE != 0) {
                STEERINGDEVICE = 0;
                INIT_GAMEMOUSE();
            }
            feed_input_event(E);
            return;
        default:
            // Keys, text, buttons, wheel and the open joysticks' events; window and game
            // controller events are the input module's to refuse.
            feed_input_event(E);
            return;
    }
}

}  // namespace

// The last presented frame as a binary PPM, top row first.  Read from the back buffer: a GLX
// window's front buffer reads black under Xvfb, while Mesa keeps the back buffer as it was swapped.
void WRITE_SHOT(const std::string& FILE) {
    if (WINDOW == nullptr || GLCONTEXT == nullptr) {
        DOWARNING("script: no window for shot " + FILE);
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(WINDOW, &w, &h);
    // One buffer, the header and the rows read straight into place: a frame is some MB.
    std::string ppm = "P6\n" + num(w) + " " + num(h) + "\n255\n";
    const size_t header = ppm.size();
    const size_t row = static_cast<size_t>(w) * 3;
    ppm.resize(header + row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    for (int y = 0; y < h; y++)
        glReadPixels(0, h - 1 - y, w, 1, GL_RGB, GL_UNSIGNED_BYTE, ppm.data() + header + static_cast<size_t>(y) * row);
    int32_t code = text_replace_file(FILE, ppm);
    if (code != 0) DOERROR("file " + FILE + " " + num(code));
}

void read_fixed_tick() {
    if (fixed_read) return;
    fixed_read = true;
    const char* t = std::getenv("KR_FIXED_TICK");
    if (t == nullptr || *t == 0) return;
    int32_t step = 0;
    if (!parse_int32(t, step) || step < 1 || step > 500) {
        DOERROR(std::string("KR_FIXED_TICK ") + t + " is no step of 1 .. 500 ms");
        return;
    }
    int32_t seed = 1;
    if (const char* k = std::getenv("KR_SEED"); k != nullptr && *k != 0 && !parse_int32(k, seed)) {
        DOERROR(std::string("KR_SEED ") + k + " is no integer");
        return;
    }
    fixed_step = step;
    // Time goes on from where the clocks stand, so the first fixed frame is no hiccup.
    fixed_now = LASTTC != 0 ? LASTTC : 1000;
    TIMERHOOKS.tick_source = fixed_ticks;
    fixed_seed = static_cast<uint32_t>(seed);
    MYRANDOMHOOKS.clock_seed_source = fixed_seed_source;
    // The start-up seeded before it could know the run is a fixed one.
    random_seed_clock();
    LOGENTRY("fixed tick of " + num(step) + " ms");
    LOGENTRY("clock seed " + num(seed));
}

int32_t fixed_tick_ms() { return fixed_step; }

bool eventpump_standins::window_has_focus() { return WINDOW == nullptr || GET_WINDOWFOCUS(); }
bool eventpump_standins::mouse_has_focus() { return WINDOW == nullptr || GET_MOUSEFOCUS(); }

EVENTPUMP_HOOKS EVENTPUMPHOOKS;

int32_t script_line_count() { return script_done; }
bool script_running() { return script_next < script.size() || !releases.empty(); }

void reset_eventpump() {
    EVENTPUMPHOOKS = EVENTPUMP_HOOKS{};
    clock_paused_at_loss[0] = clock_paused_at_loss[1] = false;
    hooks_read = false;
    script_file.clear();
    script.clear();
    script_next = 0;
    script_done = 0;
    script_wait = 0;
    script_waiting = false;
    script_wait_since = 0;
    releases.clear();
    script_text_pos = 0;
    if (fixed_step > 0 && TIMERHOOKS.tick_source == fixed_ticks) TIMERHOOKS.tick_source = TIMER_HOOKS{}.tick_source;
    if (fixed_step > 0 && MYRANDOMHOOKS.clock_seed_source == fixed_seed_source)
        MYRANDOMHOOKS.clock_seed_source = MYRANDOM_HOOKS{}.clock_seed_source;
    fixed_read = false;
    fixed_seed = 1;
    fixed_step = 0;
    fixed_now = 0;
    for (uint32_t& d : fixed_due) d = 0;
}

void UPDATE_EVENT() {
    if (!hooks_read) {
        read_hooks();
        if (ISERROR()) return;
    }
    STEAM_UPDATE();
    hold_while_unfocused();
    if (ISERROR()) return;

    begin_input_frame();
    if (fixed_step > 0) post_fixed_timers();
    if (!script.empty()) perform_script();
    if (ISERROR()) return;

    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
    if (CURSORUPDATE != nullptr) CURSORUPDATE();
}

void DIALOGSERVER(void (*P)()) {
    // A question asked from inside a running screen ends when its own procedure leaves, not
    // when the whole stack is empty: the screen under it is the caller's to run again.
    const int32_t depth = DIALOGSTACKTOP;
    DIALOGBEGIN(P);
    if (ISERROR()) return;
    do {
        UPDATE_EVENT();
        TIMER_UPDATE();
        CLS();
        if (DIALOGPROC != nullptr) DIALOGPROC();
        SUPDATE();
    } while (DIALOGSTATE != D_FINISH && DIALOGSTACKTOP > depth && !ISERROR());
}
