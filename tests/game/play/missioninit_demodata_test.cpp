// Every mission of our demo campaign starts with its whole script resolved: each condition,
// each action that names an element and each message speaker names something that exists,
// and no action value lies outside its range.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/dialogx.h"
#include "framework/textfile.h"
#include "game/campaign/campaigns.h"
#include "game/campaign/catalogue.h"
#include "game/play/missioninit.h"
#include "model/kormission.h"
#include "support/datadir_fixture.h"

namespace {

// The mission files of every episode of the selected campaign, each once.
std::vector<std::string> campaign_missions() {
    std::vector<std::string> files;
    for (int32_t e = 0; e < CMPHEAD.EPIN; e++) {
        // TEXTBUFF is shared, so its count starts at 0 for each episode and the loop below sees
        // only that episode's files.
        TEXTBUFFN = 0;
        GET_EPIMISSIONS(e);
        for (int32_t m = 0; m < TEXTBUFFN; m++)
            if (std::find(files.begin(), files.end(), TEXTBUFF[m]) == files.end()) files.push_back(TEXTBUFF[m]);
    }
    // Leaves the shared list empty for whatever uses it next; the names are already copied into
    // files.
    TEXTBUFFN = 0;
    return files;
}

// Call this after INIT_MISSION, which fills in the indices. The checks do not stop at a failure,
// so one run reports every unresolved name of a mission.
void expect_resolved(const MISSIONTYP& M) {
    for (int32_t b = 0; b < M.CONTROLN; b++) {
        const CONTROLTYP& block = M.CONTROLS[b];
        SCOPED_TRACE("controlblock " + block.CONTROLNAME);
        for (int32_t j = 0; j < block.CONDN; j++)
            EXPECT_NE(block.CONDS[j].CONDINDEX, NONE) << "condition \"" << block.CONDS[j].CONDNAME << "\"";
        for (int32_t j = 0; j < block.ACTN; j++) {
            const ACTTYP& a = block.ACTS[j];
            // Kinds from ACTTYPUSNONAMEINDEX on name nothing and keep NONE. Music is left out as
            // well, because the mission start leaves its index at NONE even when a name is given.
            const bool named = a.ACTTYPUS < ACTTYPUSNONAMEINDEX && a.ACTTYPUS != ACTPLAYMUSIC;
            // Set by the mission start when the value lies outside the range of its kind; such an
            // action is skipped in play.
            EXPECT_FALSE(a.ACTINVALID) << ACTTYPUSNAME[a.ACTTYPUS];
            if (named) {
                EXPECT_NE(a.ACTINDEX, NONE) << ACTTYPUSNAME[a.ACTTYPUS] << " \"" << a.ACTNAME << "\"";
            }
        }
    }
    for (int32_t s = 0; s < M.TEXTSERIESN; s++)
        for (int32_t m = 0; m < M.TEXTSERIES[s].TEXTN; m++) {
            const TEXTTYP& t = M.TEXTSERIES[s].TEXTS[m];
            // A message without a speaker is allowed, and both of its indices stay NONE.
            if (t.OBJNAME.empty()) continue;
            // One of the two is enough: an avatar sets NAMEINDEX, the player or a region object
            // sets OBJINDEX, and a name that is both sets both.
            EXPECT_TRUE(t.NAMEINDEX != NONE || t.OBJINDEX != NONE)
                << M.TEXTSERIES[s].TEXTSERIESNAME << " message " << m + 1 << " speaker \"" << t.OBJNAME << "\"";
        }
}

// The missions of the demo campaign, each started.
void start_every_mission(const DEMOTREETYP& TREE) {
    // A failed ASSERT returns from this helper only, so the cleanup calls in the test body still
    // run.
    ASSERT_TRUE(TREE.loaded) << error_message();
    GET_CAMPAIGNS(0);
    // SYSCAMPAIGN is used as an index into the campaign list next, and it is negative when there
    // is no system campaign.
    ASSERT_GE(SYSCAMPAIGN, 0);
    SET_CAMPAIGN(SYSCAMPAIGN);
    ASSERT_FALSE(ISERROR()) << error_message();

    // The list is complete before the first mission is loaded, so the loop does not depend on the
    // shared buffer. An empty list would let the test pass without checking anything, hence the
    // next line.
    const std::vector<std::string> files = campaign_missions();
    EXPECT_FALSE(files.empty());
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        LOADMISSION(f);
        // A mission that fails to load or start ends the whole walk; the trace above gives its
        // file name.
        ASSERT_FALSE(ISERROR()) << error_message();
        INIT_MISSION();
        ASSERT_FALSE(ISERROR()) << error_message();
        // Looking up gallery missions can switch to the system campaign, so the selection has to
        // be back in place after the start.
        EXPECT_EQ(CAMPAIGN, SYSCAMPAIGN);
        expect_resolved(MISSION);
    }
    // The count covers all missions together. An action value out of range logs one warning each.
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

}  // namespace

TEST(MissionStartDemoData, EveryDemoMissionStartsFullyResolved) {
    FatalTrap trap;
    DEMOTREETYP tree;
    copy_demo_tree(tree);
    load_demo_tree(tree);
    ASSERT_TRUE(tree.tree_ok) << "the build makes " << tree.DIR;
    start_every_mission(tree);
    // MISSION and the campaign state are global, so they are reset here for the tests that follow.
    clear_mission(MISSION);
    reset_kormain_play();
    reset_campaigns();
    unload_demo_tree(tree);
}

// The control-block editor's demo mission of the user campaign (in no episode): every
// condition kind, an implied name of each form and actions of several groups, all resolved.
TEST(MissionStartDemoData, TheScriptEditorsDemoMissionUsesEveryFormAndResolves) {
    FatalTrap trap;
    DEMOTREETYP tree;
    copy_demo_tree(tree);
    load_demo_tree(tree);
    ASSERT_TRUE(tree.tree_ok) << "the build makes " << tree.DIR;
    GET_CAMPAIGNS(0);
    // The search needs the list that GET_CAMPAIGNS fills, and gives a negative result when the
    // name is missing.
    const int32_t frontier = SEARCH_STRINGLIST(CAMPAIGNDEFNAMELIST, "frontier");
    ASSERT_GE(frontier, 0);
    SET_CAMPAIGN(frontier);
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_TRUE(LOADMISSION("zenith.mis")) << error_message();
    // Checks that the expected mission was read, with its names in language order, German first.
    EXPECT_EQ(MISSION.NAM, (MULTINAMETYP{"Zenit", "Zenith"}));
    INIT_MISSION();
    ASSERT_FALSE(ISERROR()) << error_message();
    expect_resolved(MISSION);
    std::vector<std::string> forms;  // "kind prefix" of every condition, the plain names as "kind"
    std::vector<int32_t> groups;
    const char* const prefixes[] = {SWAYPOINT, SAGGRESSORS, SREGION, STRIGGER, SOBJECT, SCAMPAIGN};
    for (int32_t b = 0; b < MISSION.CONTROLN; b++) {
        const CONTROLTYP& block = MISSION.CONTROLS[b];
        for (int32_t j = 0; j < block.CONDN; j++) {
            const CONDTYP& c = block.CONDS[j];
            std::string form = CONDTYPUSNAME[c.CONDTYPUS];
            // Only an implied name gets its word added: "region home" on a clock counts as "clock
            // region", a plain "countdown" as "clock".
            if (implied_condition_name(c.CONDTYPUS, c.CONDNAME))
                for (const char* p : prefixes)
                    if (c.CONDNAME.starts_with(p)) form += std::string(" ") + p;
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
        }
        for (int32_t j = 0; j < block.ACTN; j++) {
            // Counts groups, not kinds: two actions of the same group add one entry.
            const int32_t g = ACTTYPUSGROUP[block.ACTS[j].ACTTYPUS];
            if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
        }
    }
    // Sorted so that the comparison does not depend on the order of the conditions in the script.
    std::sort(forms.begin(), forms.end());
    // An exact match: the three plain kinds and the six prefixes make nine forms, and a missing or
    // an additional one fails.
    EXPECT_EQ(forms,
              (std::vector<std::string>{"clock", "clock region", "counter", "counter aggressors", "counter waypoint",
                                        "switch", "switch campaign", "switch object", "switch trigger"}));
    // A lower bound, so the demo mission may gain actions of further groups without breaking the
    // test.
    EXPECT_GE(groups.size(), 6u);
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    clear_mission(MISSION);
    reset_kormain_play();
    reset_campaigns();
    unload_demo_tree(tree);
}
