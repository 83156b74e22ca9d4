#include "game/frontend/startup.h"

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "framework/sdlinit.h"
#include "support/krtest.h"

TEST(CommandLine, SwitchesCountOnlyAtTheStartOfAnArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string language, logdir, cfgdir;
        std::vector<std::string> ignored;
    };
    const std::vector<Case> cases = {
        {{}, "", "", "", {}},
        {{"-sde"}, "de", "", "", {}},
        {{"-loutput2", "-c/home/me/my-saves"}, "", "output2", "/home/me/my-saves", {}},
        // A folder whose name holds "-s" or "-l" is still the settings folder.
        {{"-c/tmp/x-sde-lfoo"}, "", "", "/tmp/x-sde-lfoo", {}},
        {{"xx-sde", "-sen", "-sde"}, "de", "", "", {"xx-sde"}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"korvath"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        COMMANDLINE cl = parse_command_line(static_cast<int>(argv.size()), argv.data());
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cl.LANGUAGE, c.language) << shown;
        EXPECT_EQ(cl.LOGDIR, c.logdir) << shown;
        EXPECT_EQ(cl.CFGDIR, c.cfgdir) << shown;
        EXPECT_EQ(cl.IGNORED, c.ignored) << shown;
    }
    std::string longname = "-s" + std::string(300, 'a');
    const char* argv[] = {"korvath", longname.c_str()};
    EXPECT_EQ(parse_command_line(2, argv).LANGUAGE.size(), 255u);
}

// The loading thread can load the sprites and end while the load screen is being drawn; the
// wait must still see the sprites loaded, or the game runs with no textures at all.
namespace {
std::atomic<bool> screen_shown{false};

int32_t load_sprites_once_screen_shows(void*) {
    while (!screen_shown) SDL_Delay(1);
    LOCK_HATCH();
    SPRITESLOADED = true;
    UNLOCK_HATCH();
    SIGNALQUIT();
    return 0;
}

// The load screen of this test: it lets the thread finish, and waits until it has ended.
void screen_while_thread_ends() {
    screen_shown = true;
    while (!QUITTED(LOADINGTHREAD)) SDL_Delay(1);
}
}  // namespace

TEST(Loading, SpritesLoadedByAThreadEndingDuringTheLoadScreenCount) {
    reset_startup();
    screen_shown = false;
    LOADINGTHREAD = START_THREAD(load_sprites_once_screen_shows);
    EXPECT_TRUE(await_sprites(screen_while_thread_ends));
    STOP_THREAD(LOADINGTHREAD);
    reset_startup();
}
