// Gun definitions: every field of a rich file and the lines with rules of their own.
#include "kordefs_fixture.h"

namespace {

// Builds by hand the record that the gun fixture should yield, then reads that fixture from disk
// and compares the two. The later tests read it again with a few lines replaced, given as label
// and value pairs, and check just the fields or warnings those lines decide. Each read goes into a
// fresh record. Unknown text has different outcomes depending on the line: a silent default, a
// logged warning, or a fatal error that is thrown.
WEAPONMODELTYP rich_gun() {
    WEAPONMODELTYP m;
    m.NAM[0] = "Rich Gun";
    m.NAM[1] = "Reiche Kanone";
    m.RACE = 1, m.SIZECLASS = 4, m.EDITTYP = 1, m.MISSLETYP = 0, m.FIRESPEC = GCTRLRANDOM;
    m.SALVO = 3, m.GUNREP = 12, m.KICK = -2, m.RECOIL = 0.25, m.MISSLEPOS = 1.5;
    m.FIRSTIMAGE = 1, m.IMAGEN = 2, m.IMAGERATE = 0.5, m.IMAGECYCLE = 7, m.SFAKTOR = 0.6;
    m.SHELLIMAGE = 0, m.CASEEFFECT = 3, m.POSTPASSIVE = 0, m.TARGETING = true;
    m.LEFTMAXANG = 45, m.RIGHTMAXANG = 30, m.TURNTYP = TTURNABLE | TPERMATURN, m.TURNINGFACTOR = -0.75;
    m.RANGEMOD = 1.25, m.FRONTONLY = true, m.FRIENDLYFIRE = true, m.FPARENTMAXV = 0.5, m.FPARENTMAXVANG = 0.4;
    m.CTRLADD = 3, m.PARENTCTRLADD = -4, m.FIRESLOPE = 2.5, m.FLASH = 2, m.SBEAM = 0, m.CARRIERPASSIVE = 0;
    m.DEKOIMAGE = 0, m.CHAINATTACK = 0, m.CHAINCHILL = 1, m.LIGHTPARTICLE = 1, m.CALLBACKNR = 6, m.GRAINANG = 9;
    m.SPREADMASK = 21, m.PIPEN = 3;
    // PIPEN is 3, so the fourth entry of each list stays 0. A mask holds one bit per flag of a
    // barrel: 9 is flags 0 and 3, 15 is all four.
    const int32_t hor[PIPEMAXN] = {-6, 0, 6, 0}, ver[PIPEMAXN] = {12, 14, 12, 0}, mask[PIPEMAXN] = {9, 2, 15, 0};
    for (int32_t j = 0; j < PIPEMAXN; j++) m.PIPEHOR[j] = hor[j], m.PIPEVER[j] = ver[j], m.PIPEMASK[j] = mask[j];
    m.SOUND = 0;
    return m;
}

using GunDefs = RichTree;

}  // namespace

TEST_F(GunDefs, EveryFieldOfARichFileIsReadWithoutWarnings) {
    WEAPONMODELTYP m;
    ASSERT_TRUE(read_rich_gun(m));
    EXPECT_TRUE(warnings().empty()) << testing::PrintToString(warnings());
    // The comparison yields the fields that differ, so an empty list means equal; doubles may be
    // off by 1e-12.
    EXPECT_EQ(differing_fields(m, rich_gun(), 1e-12), std::vector<int32_t>{});
}

TEST_F(GunDefs, TurningType) {
    struct Row {
        const char *factor, *perma;
        int32_t left, right, turntyp;
    };
    // A gun turns when it has room on at least one side and also a reason to: a factor other than
    // 0, of either sign, or the permanent flag. That flag counts only as lower-case "yes", so the
    // last row is turnable through its factor of 0.500 alone.
    const std::vector<Row> rows = {
        {"0.500", "", 0, 0, TNOTURN},  // no room to turn: fixed, whatever the factor
        {"0.000", "yes", 30, 0, TTURNABLE | TPERMATURN},
        {"0.000", "yes", 0, 0, TNOTURN},
        {"0.500", "", 10, 0, TTURNABLE},
        {"-0.500", "", 0, 5, TTURNABLE},
        {"0.000", "", 10, 10, TNOTURN},
        {"0.500", "Yes", 10, 10, TTURNABLE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.factor) + " " + r.perma + " " + std::to_string(r.left) + " " +
                     std::to_string(r.right));
        WEAPONMODELTYP m;
        ASSERT_TRUE(read_rich_gun(m, {{"TURNINGFACTOR", r.factor},
                                      {"PERMATURN", r.perma},
                                      {"LEFTMAXANG", std::to_string(r.left)},
                                      {"RIGHTMAXANG", std::to_string(r.right)}}));
        EXPECT_EQ(m.TURNTYP, r.turntyp);
    }
}

TEST_F(GunDefs, FireModeCallbackAndBarrels) {
    // The keywords are matched with their case, and text that matches none gives the normal mode
    // without failing the read.
    const std::vector<std::pair<const char*, int32_t>> modes = {{"never", GCTRLNEVER},   {"always", GCTRLALWAYS},
                                                                {"random", GCTRLRANDOM}, {"Never", GCTRLNORMAL},
                                                                {"", GCTRLNORMAL},       {"auto", GCTRLNORMAL}};
    for (const auto& [text, mode] : modes) {
        WEAPONMODELTYP m;
        ASSERT_TRUE(read_rich_gun(m, {{"FIRESPEC", text}}));
        EXPECT_EQ(m.FIRESPEC, mode) << text;
    }
    // An empty line means no callback, -1, while text that is no number reads as 0, which differs
    // from having none.
    const std::vector<std::pair<const char*, int32_t>> callbacks = {{"", -1}, {"7", 7}, {"-3", -3}, {"x", 0}};
    for (const auto& [text, nr] : callbacks) {
        WEAPONMODELTYP m;
        ASSERT_TRUE(read_rich_gun(m, {{"CALLBACKNR", text}}));
        EXPECT_EQ(m.CALLBACKNR, nr) << text;
    }
    // The sixth barrel flag is barrel 1, bit 1.
    std::vector<std::pair<std::string, std::string>> flags;
    // Labels count barrels from 1 but bits from 0. For j = 1 and k = 1 the label is
    // PIPEMASK2_BIT1, entry 4 * 1 + 1 = 5 of the list, and the mask becomes 1 << 1 = 2.
    for (int32_t j = 0; j < PIPEMAXN; j++)
        for (int32_t k = 0; k < 4; k++)
            flags.push_back(
                {"PIPEMASK" + std::to_string(j + 1) + "_BIT" + std::to_string(k), j == 1 && k == 1 ? "yes" : ""});
    WEAPONMODELTYP m;
    ASSERT_TRUE(read_rich_gun(m, flags));
    EXPECT_EQ(std::vector<int32_t>(m.PIPEMASK, m.PIPEMASK + PIPEMAXN), (std::vector<int32_t>{0, 2, 0, 0}));
}

TEST_F(GunDefs, ProjectileEditorTypeAndSpreadMask) {
    struct Row {
        const char* label;
        const char* value;
        std::vector<std::string> warnings;
    };
    // An unknown name of a projectile, sprite or beam is logged, and an empty projectile has a
    // warning of its own. Unknown race, size class and weapon type pass silently.
    const std::vector<Row> rows = {
        {"MISSLETYP", "", {" - wp_rich.txt - > no missile"}},
        {"MISSLETYP", "ms_none", {" - wp_rich.txt - >ms_none< not found"}},
        {"SHELLIMAGE", "im_none", {" - wp_rich.txt - >im_none< not found"}},
        {"SBEAM", "bm_none", {" - wp_rich.txt - >bm_none< not found"}},
        {"RACE", "zorg", {}},
        {"SIZECLASS", "XL", {}},
        {"EDITTYP", "Kanone", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + ": " + r.value);
        // The log outlives a read, so it is removed to leave only this row's warnings for the
        // comparison.
        std::filesystem::remove(dir.path + "/log.txt");
        WEAPONMODELTYP m;
        ASSERT_TRUE(read_rich_gun(m, {{r.label, r.value}}));
        EXPECT_EQ(warnings(), r.warnings);
    }

    // The weapon type by its definition name, else by its name in the interface language.
    const std::vector<std::pair<const char*, int32_t>> types = {{"laser", 1},  {"Laser", 1},   {"Kanone", 0},
                                                                {"cannon", 0}, {"Cannon", -1}, {"", -1}};
    // "Kanone" matches as the interface name but "Cannon" does not, so changing the interface
    // language of the fixture changes these results.
    for (const auto& [text, type] : types) {
        WEAPONMODELTYP m;
        ASSERT_TRUE(read_rich_gun(m, {{"EDITTYP", text}}));
        EXPECT_EQ(m.EDITTYP, type) << text;
    }

    WEAPONMODELTYP m;
    // An empty mask is fatal, not 0. The message gives the line's position in the fixture, so
    // adding or removing lines above it changes the expected 42.
    EXPECT_THROW(read_rich_gun(m, {{"SPREADMASK", ""}}), HalvornError);
    EXPECT_EQ(error_message(), "file wp_rich.txt line 42: mask >< is not binary");
}
