/*
 * Runs argument lists through parse_command_line and compares the language, log folder, settings
 * folder and ignored arguments it returns with a table, then tries one overlong language value.
 */
#include <string>
#include <vector>

#include "game/startup.h"
#include "support/krtest.h"

TEST(CommandLine, SwitchesCountOnlyAtTheStartOfAnArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string language, logdir, cfgdir;
        std::vector<std::string> ignored;
    };
    // In the last row the later of two language switches wins, and xx-sde goes to IGNORED.
    const std::vector<Case> cases = {
        {{}, "", "", "", {}},
        {{"-sde"}, "de", "", "", {}},
        {{"-loutput2", "-c/home/me/my-saves"}, "", "output2", "/home/me/my-saves", {}},
        // A folder whose name holds "-s" or "-l" is still the settings folder.
        {{"-c/tmp/x-sde-lfoo"}, "", "", "/tmp/x-sde-lfoo", {}},
        {{"xx-sde", "-sen", "-sde"}, "de", "", "", {"xx-sde"}},
    };
    for (const Case& c : cases) {
        // A program name comes first, as in main, so the empty row still passes a count of 1.
        std::vector<const char*> argv = {"korvath"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        COMMANDLINE cl = parse_command_line(static_cast<int>(argv.size()), argv.data());
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(cl.LANGUAGE, c.language) << shown;
        EXPECT_EQ(cl.LOGDIR, c.logdir) << shown;
        EXPECT_EQ(cl.CFGDIR, c.cfgdir) << shown;
        EXPECT_EQ(cl.IGNORED, c.ignored) << shown;
    }
    // Of the 300 letters after the switch, 255 are kept.
    std::string longname = "-s" + std::string(300, 'a');
    const char* argv[] = {"korvath", longname.c_str()};
    EXPECT_EQ(parse_command_line(2, argv).LANGUAGE.size(), 255u);
}
