// Mission play in a process of its own, for a test to drive with KR_SCRIPT: started in one of
// our demo trees, it loads the tree as the program does (sprites, sounds, definitions, fonts)
// into an 800x600 window, logs "demo mission loaded", plays the campaign's demo mission
// mis001 self-running until its phases stop, and logs the outcome.  Exit status 0, or 1 after
// a fatal error.
#include <filesystem>
#include <string>

#include "framework/exitchain.h"
#include "framework/fontx.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/myinput.h"
#include "framework/mylog.h"
#include "framework/myshader.h"
#include "framework/myvideo.h"
#include "framework/sdlinit.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/frontend/startup.h"
#include "game/play/missionplay.h"
#include "game/play/window.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kormission.h"

namespace {

void no_callback() {}

void stop_on_error() {
    if (ISERROR()) halt_program(1);
}

}  // namespace

int main() {
    init_myerror();
    init_imagex();
    init_fontx();
    std::filesystem::create_directories("output");
    LOGCREATE("output", "log.txt");
    INIT_SDL();
    set_installation(std::filesystem::exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    INPUT_INIT(nullptr, 0);
    std::string audio = "?";
    SOUND_INIT(audio);
    std::string display = "?", full = "?", window = "800x600";
    INIT_VIDEO(display, full, window, false, false, 1.0, "korvath.bmp", "Korvath Reach");
    stop_on_error();
    RAISE_WINDOW();
    OPENGL_RESET();
    GLSL_PO = GLSL_CREATEPROGRAM(FID_SHD, "vs001.txt", "fs001.txt");
    GLSL_LINKPROGRAM(GLSL_PO);
    stop_on_error();

    // The loading thread's work, here on the main thread: nothing else runs meanwhile.
    LOADING(nullptr);
    stop_on_error();
    IMAGE_GLBUILD(no_callback);
    BUILD_FONT(0, I_ARIALB);
    BUILD_FONT(1, I_ARIALBIG);
    stop_on_error();

    const int32_t main_campaign = campaign_index("main");
    if (main_campaign < 0) DOERROR("campaign main not found");
    stop_on_error();
    SET_CAMPAIGN(main_campaign);
    LOADMISSION("mis001." + MISEXTS);
    stop_on_error();
    INPUTFOCUS = true;
    LOGENTRY("demo mission loaded");
    GAME(M_DEMO);
    stop_on_error();
    LOGENTRY("outcome " + std::to_string(MISSION.OUTCOME));
    halt_program(0);
}
