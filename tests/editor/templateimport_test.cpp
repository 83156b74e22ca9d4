// The template import over a tree of two campaigns: which files are offered, which campaign
// supplies a region, what an environment replaces, and that a broken file or Cancel leaves the
// edited mission as it was.
#include "editor/templateimport.h"

#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "editordir_fixture.h"
#include "scripteddialogs.h"

namespace {

using lines = std::vector<std::string>;

// SetUp fills this last with the mission being edited. The tests compare against it and copy it
// back before a new run.
MISSIONTYP edited;  // records are too big for the stack

// Builds the two campaigns on disk and the edited mission in memory. The order matters: each call
// of mission() overwrites MISSION, so the edited mission has to be made after all the template
// files, with beta still selected.
struct Templates : EditorDir {
    void SetUp() override {
        EditorDir::SetUp();
        numbered_letterings({&IL_OK, &IL_CANCEL, &IL_WARNING, &IL_IMPORTTEMPLATES}, 5);
        install_scripted_dialogs();
        set_list(SPAWNNAMELIST, {"sp_dust"});
        make_campaign("alpha", joined_lines(header_lines("Alpha", {" "}, {" "}), {"0"}));
        make_campaign("beta", joined_lines(header_lines("Beta", {" "}, {" "}), {"0"}));
        set_list(CAMPAIGNDEFNAMELIST, {"alpha", "beta"});
        select(0);
        mission("broken.mis", "TPL_REG_Broken", {"never"}, 0, 0);
        write_file("campaign/alpha/mission/broken.mis", crlf({"6", "#de#TPL_REG_Broken", "#en#TPL_REG_Broken", "x"}));
        // The mission name has the region prefix, so only the file name can keep dreg out of the
        // offer. The upper-case DUMMY.MIS in beta checks the same without regard to case.
        mission("dummy.mis", "TPL_REG_D", {"dreg"}, 0, 0);
        mission("lower.mis", "tpl_reg_low", {"lowreg"}, 0, 0);
        mission("m01.mis", "Normal", {"normreg"}, 1, 1);
        // Rocks has two fields and no spawners, and Dust three spawners and no fields, so each
        // import shows that the part its template lacks stays as it was.
        mission("tpl_env_f.mis", "TPL_ENV_Rocks", {}, 2, 0);
        mission("tpl_env_sp.mis", "TPL_ENV_Dust", {}, 0, 3);
        mission("tpl_reg.mis", "TPL_REG_Rocks", {"wing", "base"}, 0, 0);
        select(1);
        mission("DUMMY.MIS", "TPL_REG_X", {"dreg2"}, 0, 0);
        mission("t.mis", "TPL_REG_Other", {"wing"}, 0, 0);
        // mission() has already saved t.mis. The position is added and the file saved again, so
        // that 77 tells beta's wing from the wing in alpha.
        MISSION.WAVES[0].X = 77;
        SAVEMISSION();
        // The edited mission: one field, one spawner, one region, selected in beta.
        mission("edit.mis", "Edited", {"home"}, 1, 1);
        // Set after the save, so edit.mis still holds 100 and 10 here. A scan that read the file
        // again instead of putting the record back would fail the comparison.
        MISSION.AST[0].X = -5;
        MISSION.SPAWNER[0].X = -6;
        edited = MISSION;
        TEMPMISSION = MISSION;
        ASSERT_FALSE(ISERROR()) << error_message();
    }
    // A mission of the selected campaign named NAME in both languages with regions REGIONS,
    // FIELDS asteroid fields and SPAWNERS spawners; saved.
    static void mission(const std::string& FILE, const std::string& NAME, const lines& REGIONS, int32_t FIELDS,
                        int32_t SPAWNERS) {
        clear_mission(MISSION);
        MISSION.FILENAME = FILE;
        MISSION.NAM = {NAME, NAME};
        MISSION.DESCLINEN = {1, 1};
        MISSION.DESCRIPTION[0][0] = " ";
        MISSION.DESCRIPTION[1][0] = " ";
        MISSION.PLAYER.TYP = 0;
        MISSION.WAVEN = static_cast<int32_t>(REGIONS.size());
        for (size_t k = 0; k < REGIONS.size(); k++) MISSION.WAVES[k].WAVENAME = REGIONS[k];
        MISSION.ASTN = FIELDS;
        for (int32_t k = 0; k < FIELDS; k++) {
            MISSION.AST[k].X = 100 * (k + 1);
            MISSION.AST[k].SIZE = 5;
        }
        MISSION.SPAWNERN = SPAWNERS;
        for (int32_t k = 0; k < SPAWNERS; k++) MISSION.SPAWNER[k] = {0, 10 * (k + 1), 0, 2500};
        SAVEMISSION();
    }
    // Reads the shared scratch lines, so it must be called before anything else refills them.
    static lines offered() { return lines(TEXTBUFF, TEXTBUFF + TEXTBUFFN); }
    // After every scan: the edited mission in MISSION, beta selected.
    static void expect_restored(const MISSIONTYP& M) {
        EXPECT_TRUE(MISSION == M);
        EXPECT_EQ(CAMPAIGN, 1);
        EXPECT_FALSE(ISERROR()) << error_message();
    }
};

TEST_F(Templates, TheScanOffersTemplatesByExactPrefixWithoutDummiesAndSkipsBrokenFiles) {
    std::vector<std::string> broken;
    list_templates(TK_REGION, broken);
    // Alpha's tpl_reg.mis gives wing and base, beta's t.mis the second wing. A name held by both
    // campaigns is listed for each, and lowreg and normreg are left out.
    EXPECT_EQ(offered(), (lines{"wing", "base", "wing"}));
    expect_restored(edited);
    list_templates(TK_ENVIRONMENT, broken);
    EXPECT_EQ(offered(), (lines{"Rocks", "Dust"}));
    expect_restored(edited);
    // Both scans were given the same list, and the unreadable file is still in it once.
    EXPECT_EQ(broken, (lines{"alpha/broken.mis"}));
    bool named = false;
    for (const std::string& l : log()) named = named || l.find("alpha/mission/broken.mis line 2") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(Templates, ImportsTakeTheLastCampaignsRegionAndReplaceOnlyWhatTheTemplateHas) {
    struct {
        int32_t KIND;
        const char* ENTRY;
        bool TAKEN;
        int32_t CLIPKIND;  // GLOBBUFFTYP afterwards, from ME_OBJECT
        int32_t FIELDX;    // first field's X in TEMPMISSION afterwards
        int32_t SPAWNERX;  // first spawner's X
        int32_t FIELDN, SPAWNERN;
    } const cases[] = {
        {TK_REGION, "wing", true, ME_REGION, -5, -6, 1, 1},
        {TK_REGION, "nowhere", false, ME_OBJECT, -5, -6, 1, 1},
        {TK_ENVIRONMENT, "Dust", true, ME_OBJECT, -5, 10, 1, 3},
        {TK_ENVIRONMENT, "Rocks", true, ME_OBJECT, 100, -6, 2, 1},
        {TK_ENVIRONMENT, "dust", false, ME_OBJECT, -5, -6, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ENTRY);
        TEMPMISSION = edited;
        MISSION = edited;
        EDITORCLIPBOARD.GLOBBUFFTYP = ME_OBJECT;
        // An empty wave has no 77, so the position checked below can only come from this row's
        // import.
        EDITORCLIPBOARD.GLOBBUFFWAVE = WAVETYP{};
        std::vector<std::string> broken;
        EXPECT_EQ(import_template(c.KIND, c.ENTRY, broken), c.TAKEN);
        EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, c.CLIPKIND);
        if (c.CLIPKIND == ME_REGION) {
            EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFWAVE.X, 77);
        }
        EXPECT_EQ(TEMPMISSION.ASTN, c.FIELDN);
        EXPECT_EQ(TEMPMISSION.AST[0].X, c.FIELDX);
        EXPECT_EQ(TEMPMISSION.SPAWNERN, c.SPAWNERN);
        EXPECT_EQ(TEMPMISSION.SPAWNER[0].X, c.SPAWNERX);
        // MISSION has to equal the working copy after an import too, not the state before it.
        expect_restored(TEMPMISSION);
        EXPECT_EQ(TEMPMISSION.WAVES[0].WAVENAME, "home");
    }
}

TEST_F(Templates, TheDialogTakesAnEnvironmentOrLeavesTheMissionAndNamesBrokenFilesOnce) {
    // The list counts from 0 and holds Rocks and Dust, so choice 1 is Dust, which the three
    // spawners below confirm.
    answers = {choose(TI_KIND, TK_ENVIRONMENT), choose(TI_LIST, 1), press(TI_OK)};
    IMPORT_TEMPLATES();
    EXPECT_EQ(MISSION.SPAWNERN, 3);
    EXPECT_EQ(MISSION.ASTN, 1);
    EXPECT_EQ(MISSION.AST[0].X, -5);
    EXPECT_EQ(MISSION.WAVES[0].WAVENAME, "home");
    EXPECT_EQ(MOUSEBUT, 0u);
    ASSERT_EQ(alerts.size(), 1u);  // three scans, one alert
    EXPECT_EQ(alerts[0][1], "alpha/broken.mis");

    // The first import left three spawners in MISSION, so the edited state is put back before
    // Cancel is tried.
    MISSION = edited;
    answers = {choose(TI_KIND, TK_ENVIRONMENT), press(TI_CANCEL)};
    IMPORT_TEMPLATES();
    expect_restored(edited);

    // OK on an empty list keeps the clipboard as it was.
    make_campaign("gamma", joined_lines(header_lines("Gamma", {" "}, {" "}), {"0"}));
    make_campaign("delta", joined_lines(header_lines("Delta", {" "}, {" "}), {"0"}));
    set_list(CAMPAIGNDEFNAMELIST, {"gamma", "delta"});
    // Beta's place in the new list is taken by delta, because expect_restored wants campaign 1
    // selected.
    select(1);
    EDITORCLIPBOARD.GLOBBUFFTYP = ME_OBJECT;
    answers = {press(TI_OK)};
    IMPORT_TEMPLATES();
    EXPECT_EQ(EDITORCLIPBOARD.GLOBBUFFTYP, ME_OBJECT);
    expect_restored(edited);
    // The dialog used up its scripted answer, so it did open and was closed by OK.
    EXPECT_TRUE(answers.empty());
}

}  // namespace
