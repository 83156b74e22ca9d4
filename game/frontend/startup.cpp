/*
 * Takes the program from its command line through set-up and loading into the main loop.
 * KORVATH_MAIN prepares the log, files, input, sound and video in turn, then runs LOADING on a
 * second thread while the main thread keeps a load screen moving. The two meet at SPRITESLOADED:
 * the loader sets it under a lock once the sprite names are known, and the main thread then builds
 * the textures while the loader goes on with its remaining steps. Failures are kept as a pending
 * error that the stages test, and the main thread halts on it after the loader has ended, before
 * the saved run is read.
 */
#include "game/frontend/startup.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>
#include <filesystem>

#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/exitchain.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myrandom.h"
#include "framework/myshader.h"
#include "framework/mystringlist.h"
#include "framework/myvideo.h"
#include "framework/myview.h"
#include "framework/sdlinit.h"
#include "framework/sound.h"
#include "framework/steam.h"
#include "framework/surveyor.h"
#include "framework/textfile.h"
#include "framework/timer.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/gamefiles.h"
#include "game/campaign/runrecord.h"
#include "game/frontend/mainloop.h"
#include "game/play/carrier.h"
#include "game/play/eventpump.h"
#include "game/play/inventory.h"
#include "game/play/keybindings.h"
#include "game/play/settings.h"
#include "game/play/window.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "model/play.h"
#include "render/debugoverlay.h"
#include "render/scene.h"  // I_TARGET_CURSOR
#include "world/world.h"

// A global because LOADING makes no use of its thread argument; KORVATH_MAIN sets it before the
// thread starts.
std::string LANGUAGEPARAM;
uint32_t GLSL_PO = 0;
int32_t LOADINGTHREAD = -1;
// Shared between the two threads, so during loading it is read and written only between LOCK_HATCH
// and UNLOCK_HATCH.
bool SPRITESLOADED = false;
// The main thread's own note of what await_sprites returned. It stays true when a later loading
// step fails, so the fonts are built only after a test of ISERROR as well.
bool LOADED = false;
int32_t LOADIMGCOUNT = 0;

int32_t PROCESSINGSOUND = -1;
int32_t I_DUMMYGUN = -1, I_ARIALB = -1, I_ARIALBIG = -1;

STARTUP_HOOKS STARTUPHOOKS;

void reset_startup() {
    LANGUAGEPARAM.clear();
    INPUTFOCUS = false;
    GLSL_PO = 0;
    LOADINGTHREAD = -1;
    SPRITESLOADED = LOADED = false;
    LOADIMGCOUNT = 0;
    // 0 is a valid index, so an id that is not set has to be negative.
    for (int32_t* id : {&SHUTDOWNSOUND,    &STARTUPSOUND,        &CRAFTSOUND,
                        &EMERGENCYSOUND,   &EMPTYSOUND,          &DEFAULTRELOADSOUND,
                        &PICKUPSOUND,      &DROPSOUND,           &KEYSOUND,
                        &IMPACTMETALSOUND, &IMPACTNONMETALSOUND, &SWALLOW_XS_SOUND,
                        &SWALLOW_S_SOUND,  &SWALLOW_M_SOUND,     &SWALLOW_L_SOUND,
                        &SWALLOW_XL_SOUND, &PROCESSINGSOUND,     &I_TARGET_CURSOR,
                        &I_CIRCLE,         &I_DUMMYGUN,          &I_ARIALB,
                        &I_ARIALBIG})
        *id = -1;
}

namespace {

constexpr int32_t PROGRAMVERSION = 17;
constexpr int32_t FONTGLYPHN = 256;

struct sound_id {
    int32_t* id;
    const char* file;
};

// after_load_step looks these up once the sound definitions are read. A file that is not in the
// list raises no error here, unlike a missing sprite.
const sound_id SOUNDIDS[] = {
    {&SHUTDOWNSOUND, "sn_terra_carrier_shutdown.wav"},
    {&STARTUPSOUND, "sn_terra_carrier_startup.wav"},
    {&CRAFTSOUND, "sn_player_craft.wav"},
    {&EMERGENCYSOUND, "sn_player_emergency.wav"},
    {&EMPTYSOUND, "sn_player_emptygun.wav"},
    {&DEFAULTRELOADSOUND, "sn_player_defaultreload.wav"},
    {&PICKUPSOUND, "sn_player_pickup.wav"},
    {&DROPSOUND, "sn_player_drop.wav"},
    {&KEYSOUND, "sn_player_key.wav"},
    {&IMPACTMETALSOUND, "sn_multi_impact_metal.wav"},
    {&IMPACTNONMETALSOUND, "sn_multi_impact_asteroid.wav"},
    {&SWALLOW_XS_SOUND, "sn_multi_swallow_xs.wav"},
    {&SWALLOW_S_SOUND, "sn_multi_swallow_s.wav"},
    {&SWALLOW_M_SOUND, "sn_multi_swallow_m.wav"},
    {&SWALLOW_L_SOUND, "sn_multi_swallow_l.wav"},
    {&SWALLOW_XL_SOUND, "sn_multi_swallow_xl.wav"},
    {&MOUSECLICKSOUND, "sn_player_click.wav"},
    {&MOUSEOVERSOUND, "sn_player_mouseover.wav"},
    {&PROCESSINGSOUND, "sn_player_processing.wav"},
};

struct sprite_id {
    int32_t* id;
    const char* name;
    int32_t run;  // sprites the id starts: 1, or a font's 256 glyphs
};

const sprite_id SPRITEIDS[] = {
    {&I_ELEMENT_BG, "im_element_bg", 1},
    {&I_ARROW, "im_player_arrow", 1},
    {&I_TARGET_CURSOR, "im_player_target_cursor", 1},
    {&I_CIRCLE, "im_multi_globe", 1},
    {&I_DUMMYGUN, "im_multi_weapon_dummy", 1},
    {&I_ARIALB, "im_arialb", FONTGLYPHN},
    {&I_ARIALBIG, "im_arialbig", FONTGLYPHN},
};

// A sprite the first frame draws must exist: an id of -1 would read outside the pack.
void find_sprite_ids() {
    for (const sprite_id& s : SPRITEIDS) {
        *s.id = SEARCH_STRINGLIST(SPRITENAMELIST, s.name);
        if (*s.id < 0) {
            DOERROR(std::string("sprite ") + s.name + " not found");
            return;
        }
        // The whole run must fit, not just its first sprite. A font starting at 1000 takes sprites
        // 1000 to 1255 and needs a SPRITEN of at least 1256.
        if (*s.id + s.run > SPRITEN) {
            DOERROR(std::string("sprite ") + s.name + " + " + std::to_string(s.run - 1) + " beyond sprite pack");
            return;
        }
    }
}

bool load_font(int32_t NR, const char* FILE) {
    int32_t r = LOAD_FONTDAT(NR, std::string("grafic/font/") + FILE);
    if (r != 0) {
        DOERROR(std::string("file ") + FILE + " " + std::to_string(r));
        return false;
    }
    return true;
}

// KORVATH_MAIN calls this first, before anything can raise an error or read a clock. The random
// seed comes after reset_myrandom, so the reset cannot undo it.
void init_modules() {
    init_myerror();
    reset_timer();
    reset_surveyor();
    reset_myrandom();
    init_imagex();
    init_fontx();
    reset_dialogx();
    plug_debug_overlays();
    random_seed_clock();
}

}  // namespace

COMMANDLINE parse_command_line(int ARGC, const char* const* ARGV) {
    COMMANDLINE c;
    for (int i = 1; i < ARGC; i++) {
        std::string a = ARGV[i] ? ARGV[i] : "";
        // rfind with position 0 is a test for a prefix. The value follows its switch without a
        // blank: "-llogs" gives "logs". A bare "-l" gives an empty text, which KORVATH_MAIN takes
        // as not given; of a repeated switch the last one counts.
        if (a.rfind("-s", 0) == 0)
            c.LANGUAGE = short_text(a.substr(2));
        else if (a.rfind("-l", 0) == 0)
            c.LOGDIR = a.substr(2);
        else if (a.rfind("-c", 0) == 0)
            c.CFGDIR = a.substr(2);
        else
            c.IGNORED.push_back(a);
    }
    return c;
}

// ---- the load screen ----

void INITLOADSCREEN() {
    // Stays off until EXITLOADSCREEN turns it on again, so the two calls belong together.
    OUTPUTBLOCKTIME = false;
    TIMER_UPDATE();
    LOADIMGCOUNT = WATCH[0].COUNT;
    double d = std::max(VIEW.W, VIEW.H) / 16.0;
    // In a view 1600 wide d is 100, and each distance starts at 100 plus a random part of 50.
    for (int32_t i = 0; i < WARPFIELDN; i++) PLAY.WARPFIELDDIST[i] = d + random_real() * d / 2;
    // Smoothed in place: entries below i already hold this pass's values.
    for (int pass = 0; pass < 10; pass++) {
        for (int32_t i = 0; i < WARPFIELDN; i++) {
            double sum = 0;
            // The field is a ring. Adding WARPFIELDN before the remainder keeps the index from
            // going negative: i = 0 with k = -2 reads entry WARPFIELDN - 2.
            for (int32_t k = -2; k <= 2; k++) sum += PLAY.WARPFIELDDIST[(i + k + WARPFIELDN) % WARPFIELDN];
            PLAY.WARPFIELDDIST[i] = sum / 5;
        }
        // The extra entry repeats the first, so the outline, drawn from 0 to WARPFIELDN inclusive,
        // closes without a step.
        PLAY.WARPFIELDDIST[WARPFIELDN] = PLAY.WARPFIELDDIST[0];
    }
}

void DOLOADSCREEN() {
    // The load screen answers nothing, not even a close request.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    TIMER_UPDATE();
    CLOCK = WATCH[0].CLOCK;
    // await_sprites and KORVATH_MAIN call this in loops that do not wait, so the pace is set here:
    // after an image the next one is due 20 counts later, and calls in between only drain events
    // and update the clocks.
    if (WATCH[0].COUNT < LOADIMGCOUNT) return;
    LOADIMGCOUNT = WATCH[0].COUNT + 20;

    CLS();
    glPushMatrix();
    glTranslated(VIEW.W / 2.0, VIEW.H / 2.0, 0);
    glColor4f(C_GRAY8.R, C_GRAY8.G, C_GRAY8.B, C_GRAY8.A);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(STIPPLE4);
    double t = WATCH[1].COUNT;
    // Moves the ripple one entry round the ring every 5 counts, while the distances themselves
    // stay in place.
    int32_t n = static_cast<int32_t>(WATCH[1].COUNT / 5);
    double breathing = 0.1 * std::sin(t / 500);
    // Each pair of vertices is the centre and a point on the rim, so the quads collapse into
    // triangles that fill the shape.
    glBegin(GL_QUAD_STRIP);
    for (int32_t i = 0; i <= WARPFIELDN; i++) {
        int32_t j = (i + n) % WARPFIELDN;
        // 20 pi over the ring makes ten full waves, so the ripple meets itself where j wraps to 0.
        // It adds at most 3 to a distance, and the breathing scales the result between 0.9 and
        // 1.1.
        double r = (1 + breathing) * (PLAY.WARPFIELDDIST[i] + 3 * std::sin(20 * M_PI * j / WARPFIELDN));
        glVertex2d(0, 0);
        glVertex2d(r * static_cast<double>(WARPFIELDCOS[i]), r * static_cast<double>(WARPFIELDSIN[i]));
    }
    glEnd();
    glDisable(GL_POLYGON_STIPPLE);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
    SUPDATE();
}

void EXITLOADSCREEN() {
    CLS();
    SUPDATE();
    // Input gathered while loading is dropped, so that a key or click made then is not answered by
    // what follows.
    MOUSEBUT = 0;
    CLEAR_KEY();
    OUTPUTBLOCKTIME = true;
}

// ---- the loading thread ----

bool await_sprites(void (*SCREEN)()) {
    for (;;) {
        // The thread's end first: a thread that loads the sprites and ends between the two reads
        // has still loaded them.
        const bool quit = QUITTED(LOADINGTHREAD);
        // The lock is held only for the read and is free again while SCREEN draws, so the loader
        // does not wait for an image to finish.
        LOCK_HATCH(LOADINGTHREAD);
        const bool loaded = SPRITESLOADED;
        UNLOCK_HATCH(LOADINGTHREAD);
        // False means the thread ended without reaching the sprite names; there is then nothing to
        // build textures from.
        if (loaded || quit) return loaded;
        SCREEN();
    }
}

namespace {

// The game's own work after a shared reading step.
void after_load_step(int32_t STEP) {
    switch (STEP) {
        case LOAD_IMGPACK: LOGENTRY("spritepack loaded"); break;
        case LOAD_SPRITENAMES:
            // The main thread builds the textures once the names tell which sprites are the
            // glyphs: those are only copied into the font textures and get none of their own.
            find_sprite_ids();
            // Returning here leaves SPRITESLOADED false, so the main thread waits for the thread's
            // end instead of building textures with bad ids.
            if (ISERROR()) return;
            IMAGE_PIXELSONLY(I_ARIALB, FONTGLYPHN);
            IMAGE_PIXELSONLY(I_ARIALBIG, FONTGLYPHN);
            LOCK_HATCH();
            // Has to come after the glyphs are marked: the main thread starts IMAGE_GLBUILD as
            // soon as it sees the flag.
            SPRITESLOADED = true;
            UNLOCK_HATCH();
            break;
        case LOAD_SOUNDDEF:
            TRANSFERSAMPLES();
            if (ISERROR()) return;
            LOGENTRY("sound features loaded");
            for (const sound_id& s : SOUNDIDS) *s.id = SEARCH_STRINGLIST(SAMPLEFILES, s.file);
            break;
        default: break;
    }
}

}  // namespace

// The thread's body. It returns 0 on failure as well; the failure itself travels as the pending
// error, which KORVATH_MAIN tests once the thread has ended.
int32_t LOADING(void*) {
    LOGENTRY("begin of loading thread");
    if (!run_load_steps(LOADFORGAME, LANGUAGEPARAM, after_load_step)) return 0;
    GET_CAMPAIGNS(0);
    if (ISERROR()) return 0;

    if (!load_font(0, "arialb.dat") || !load_font(1, "arialbig.dat")) return 0;
    // Needs the glyph ids that find_sprite_ids set during the reading steps, so it cannot move
    // ahead of run_load_steps.
    ASSIGN_FONTH(0, I_ARIALB);
    ASSIGN_FONTH(1, I_ARIALBIG);
    if (ISERROR()) return 0;
    SELECT_FONT(0);
    CHANGE_FONT(0.5, 0.5);

    PREPARE_OBJDEFS();
    LOGENTRY("object-definitions prepared");
    COMPLETE_OBJDEFS();
    LOGENTRY("objects, points of function determined");
    ID_WP_BOWL_LG_N01 = SEARCH_STRINGLIST(WEAPONNAMELIST, "wp_terra_deco_radar_bowl_lg_n01");
    READKEY_ENABLE();
    LOGENTRY("switched to readable chars");

    // Only a successful import may write the exchange files back at exit: a failed one must
    // not replace translators' files with what the program holds.
    if (DEVPLACE && STARTUPHOOKS.import_clipboards_proc != nullptr) {
        STARTUPHOOKS.import_clipboards_proc();
        if (ISERROR()) return 0;
        if (STARTUPHOOKS.export_clipboards_proc != nullptr) add_exitproc(STARTUPHOOKS.export_clipboards_proc);
    }

    LOAD_CFG();
    if (ISERROR()) return 0;
    // Writing straight after reading puts the values the program now works with into the file; a
    // failed read returns first and leaves the file alone.
    SAVE_CFG();
    if (ISERROR()) return 0;
    LOGENTRY("end of loading thread");
    SIGNALQUIT();
    return 0;
}

// ---- the entry routine ----

int KORVATH_MAIN(int ARGC, const char* const* ARGV) {
    init_modules();
    COMMANDLINE cl = parse_command_line(ARGC, ARGV);
    LANGUAGEPARAM = cl.LANGUAGE;
    // The directories are replaced before LOGCREATE and before the first READ_INI, so the log and
    // the settings are used in the places asked for.
    if (!cl.LOGDIR.empty()) FILES[FID_LOG].DIRNAME = cl.LOGDIR;
    if (!cl.CFGDIR.empty()) FILES[FID_CFG].DIRNAME = cl.CFGDIR;

    LOGCREATE(FILES[FID_LOG].DIRNAME, FILES[FID_LOG].FNAME);
    LOGENTRY("begin");
    LOGENTRY("v " + std::to_string(PROGRAMVERSION));
    for (const std::string& a : cl.IGNORED) LOGENTRY("argument ignored: " + a);
    // Before the load screen's clocks first run: on a fixed tick no system time enters them.
    read_fixed_tick();

    add_exitproc(PROGEXIT);
    ERROR_VERSION(PROGRAMVERSION);
    INIT_SDL();
    ERROR_THREADSAFE();
    STEAM_INIT(STEAM_BUILD_APPID);

    set_installation(std::filesystem::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    // A save broken off by a kill leaves its scratch file; the files are whole without it.
    remove_stale_scratches({FID_CFG, FID_KEY, FID_SPL, FID_STS});

    INPUTFOCUS = true;
    LOAD_STDKEYS();

    std::string guids[JOYSTICKGUIDMAXN];
    int32_t known = read_known_joysticks(guids);
    INPUT_INIT(guids, known);
    write_new_joysticks(known);

    AUDIODEFAULT = READ_INI(FID_CFG, "audio_default", "1") == "1";
    // "?" stands for no particular device. The string goes into SOUND_INIT as the wish, is logged
    // afterwards as the result, and is written back in either mode.
    std::string audio = AUDIODEFAULT ? "?" : READ_INI(FID_CFG, "audio_device", "?");
    LOGENTRY("desired audiodevice loaded");
    SOUND_INIT(audio);
    LOGENTRY("result: " + audio);
    WRITE_INI(FID_CFG, "audio_device", audio);

    read_display_settings();

    INIT_VIDEO(SDISPLAY, SMODEFULL, SMODEWIN, FULLSCREEN, VSYNC, CALC_BRIGHTF(BRIGHTUSER), "korvath.bmp",
               "Korvath Reach");
    WRITE_INI(FID_CFG, "display", SDISPLAY);
    WRITE_INI(FID_CFG, "resolution_fullscreen", SMODEFULL);
    WRITE_INI(FID_CFG, "resolution_window", SMODEWIN);

    // Shader programs belong to core OpenGL from 2.0 on, so this must precede GLSL_CREATEPROGRAM.
    require_opengl20();
    LOGENTRY("opengl extensions loaded");
    OPENGL_RESET();
    QUERY_OGLVERSION();
    LOGENTRY("OpenGL-Version " + std::to_string(OGLMAJOR) + "." + std::to_string(OGLMINOR));
    GLSL_PO = GLSL_CREATEPROGRAM(FID_SHD, "vs001.txt", "fs001.txt");
    GLSL_LINKPROGRAM(GLSL_PO);

    INITLOADSCREEN();
    // Cleared before the thread starts; clearing it afterwards could wipe out the loader's signal,
    // and the wait would then run on to the thread's end.
    SPRITESLOADED = false;
    LOADINGTHREAD = START_THREAD(LOADING);
    LOADED = await_sprites(DOLOADSCREEN);
    // The load screen is passed in so that it can keep moving during the building of the textures.
    if (LOADED) IMAGE_GLBUILD(DOLOADSCREEN);
    while (!QUITTED(LOADINGTHREAD)) DOLOADSCREEN();
    STOP_THREAD(LOADINGTHREAD);
    // The fonts copy their glyphs' levels from the pack's bytes while they are held.
    if (LOADED && !ISERROR()) {
        // The loader reads the font files after it has signalled the sprites, so the fonts have to
        // wait for the thread's end and not just for LOADED.
        BUILD_FONT(0, I_ARIALB);
        BUILD_FONT(1, I_ARIALBIG);
    }
    // The textures hold the sprites' pixels now; our copy of them is not read again.
    if (LOADED) IMAGE_DROPLEVELS();
    EXITLOADSCREEN();
    // A failed load ends here, before the saved run could be written over.
    if (ISERROR()) halt_program(1);

    LOGENTRY("data loaded");
    LOGENTRY("memory, object-instances: " + std::to_string(sizeof(IOBJS)));
    LOGENTRY("memory, particle-instances: " + std::to_string(sizeof(POBJS)));
    LOAD_KRGAME();
    // Registered only once the saved run has been read, so an exit at an earlier point cannot
    // write a run that was not loaded.
    add_exitproc(WRITE_KRGAME);

    SDL_PumpEvents();
    // In this mode SDL hides the cursor and reports movement instead of positions; it is switched
    // on only when loading is over.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    RAISE_WINDOW();
    LOGENTRY("begin main loop");
    MAINLOOP();
    LOGENTRY("end main loop");
    return ISERROR() ? 1 : 0;
}
