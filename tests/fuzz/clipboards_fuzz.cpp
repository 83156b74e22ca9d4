// The translators' text exchange file of the campaign, imported into its episode and missions.
#include "editor/clipboards.h"
#include "fuzz_harness.h"

const FUZZTARGETTYP FUZZ_TARGET = {
    .FILE = "clipboard_main.xml",
    .NORMAL = false,
    .RUN =
        [] {
            load_tree_once();
            IMPORT_CLIPBOARDS();
        },
    .RESTORE = "campaign",
    .MAKESEED =
        [] {
            load_tree_once();
            TEXTCHANGES = true;
            EXPORT_CLIPBOARDS();
        },
};
