// The passive tool through its dialog, answered step by step: a child the data lacks opens as an
// empty slot, the list operations reach the definition, a save without a change reads back as
// the same record, and a save whose rename fails leaves the old file whole and no scratch file.
#include "editor/passivetool.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/editordialogs.h"
#include "framework/dialogx.h"
#include "framework/drawx.h"
#include "framework/myview.h"
#include "framework/timer.h"
#include "model/korcommon_kinds_fixture.h"

namespace {

// The dialog's answers: element ID given value V (none: -1), one per frame; then the back button.
std::vector<std::pair<int32_t, int32_t>> answers;
size_t next_answer = 0;

int32_t scripted_dialog() {
    if (next_answer >= answers.size()) return PT_BACK;
    const auto [id, v] = answers[next_answer++];
    const int32_t e = FIND_OBJ(id);
    if (v >= 0 && e >= 0) DIALOGOBJARRAY[e].V = v;
    return id;
}
void nothing() {}

struct PassiveTool : KindTree {
    void SetUp() override {
        KindTree::SetUp();
        reset_dialogx();
        set_list(PASSIVENAMELIST, {"ps_wreck", "ps_rock", "ps_shard", "ps_rich"});
        PASSIVEARRAY.assign(4, PASSIVEMODELTYP{});
        for (PASSIVEMODELTYP& p : PASSIVEARRAY) std::fill(std::begin(p.CHILD), std::end(p.CHILD), NONE);
        EDITORDIALOGSHOOKS.UPDATE_EVENT = nothing;
        EDITORDIALOGSHOOKS.SHOW = nothing;
        EDITORDIALOGSHOOKS.DO_DIALOG = scripted_dialog;
        answers.clear();
        next_answer = 0;
    }
    void TearDown() override {
        reset_editordialogs();
        reset_textfile();
        reset_dialogx();
        KindTree::TearDown();
    }
    PASSIVEMODELTYP& rich() { return PASSIVEARRAY[3]; }
    static std::string file() { return read_file("objectdef/passive/ps_rich.txt"); }
    static std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator("objectdef/passive"))
            names.push_back(e.path().filename().string());
        return names;
    }
    static std::string child_row(int32_t K) { return DIALOGOBJARRAY[FIND_OBJ(PT_CHILDREN)].P[K]; }
};

TEST_F(PassiveTool, AMissingChildIsAnEmptySlotAndTheListOperationsReachTheDefinition) {
    // The rich passive names ps_shard and ps_rock; its third slot names a passive we lack.
    ASSERT_TRUE(read_rich(FID_OPS, "ps_rich.txt", read_passive_def, rich(), {{"Child3", "ps_none"}}));
    EXPECT_EQ(rich().CHILD[2], NONE);
    answers = {{PT_PASSIVES, 3}};
    DO_PASSIVETOOL();
    EXPECT_EQ(child_row(0), "ps_shard");
    EXPECT_EQ(child_row(1), "ps_rock");
    EXPECT_EQ(child_row(2), "-");

    // Slot 4 gets ps_wreck from the right-hand list, slot 0 is duplicated into the first empty
    // slot, then deleted: the rest move up.
    answers = {{PT_PASSIVES, 3}, {PT_CHILDREN, 4},   {PT_CHOICE, 0},
               {PT_CHILDREN, 0}, {PT_DUPLICATE, -1}, {PT_DELETE, -1}};
    next_answer = 0;
    DO_PASSIVETOOL();
    const std::vector<int32_t> want = {1, 2, NONE, 0, NONE, NONE, NONE, NONE, NONE, NONE};
    EXPECT_EQ(std::vector<int32_t>(std::begin(rich().CHILD), std::end(rich().CHILD)), want);
    EXPECT_EQ(PASSIVETOOL.CHILDNR, 0);
    // The parents of ps_rock: the rich passive only.
    answers = {{PT_PASSIVES, 1}};
    next_answer = 0;
    DO_PASSIVETOOL();
    const DIALOGOBJTYP& parents = DIALOGOBJARRAY[FIND_OBJ(PT_PARENTS)];
    ASSERT_EQ(parents.N, 1);
    EXPECT_EQ(parents.P[0], "ps_rich");
}

TEST_F(PassiveTool, ASaveWithoutAChangeReadsBackTheSameAndAFailedOneLeavesTheFile) {
    ASSERT_TRUE(read_rich(FID_OPS, "ps_rich.txt", read_passive_def, rich()));
    const PASSIVEMODELTYP first = rich();
    answers = {{PT_PASSIVES, 3}, {PT_SAVE, -1}};
    DO_PASSIVETOOL();
    ASSERT_FALSE(ISERROR());
    rich() = PASSIVEMODELTYP{};
    ASSERT_TRUE(read_def(FID_OPS, "ps_rich", read_passive_def, rich()));
    EXPECT_EQ(differing_fields(rich(), first, 0), std::vector<int32_t>{});

    const std::string old = file();
    const std::vector<std::string> before = folder();
    TEXTFILEHOOKS.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    answers = {{PT_PASSIVES, 3}, {PT_DELETE, -1}, {PT_SAVE, -1}};
    next_answer = 0;
    EXPECT_THROW(DO_PASSIVETOOL(), HalvornError);
    EXPECT_EQ(error_message(), "file ps_rich.txt 5");
    EXPECT_EQ(file(), old);
    EXPECT_EQ(folder(), before);
    reset_myerror();
}

// The drawing calls as text, in order.
std::vector<std::string> drawn;
std::string num(double V) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", V);
    return b;
}

TEST_F(PassiveTool, ThePictureTurnsTheChildrenRoundThePassive) {
    // A 64 x 48 passive with children in slots 0 and 5 (a 32 x 32 one and a 16 x 16 one), the
    // game clock at 600 ms: the base angle is 600 div 20 = 30 degrees.
    SPRITEN = 3;
    const int32_t size[3][2] = {{64, 48}, {32, 32}, {16, 16}};
    for (int32_t i = 0; i < 3; i++) {
        SPRITELIST[i].B = size[i][0];
        SPRITELIST[i].H = size[i][1];
        SPRITELIST[i].LISTID = 100 + static_cast<uint32_t>(i);
    }
    for (int32_t p = 0; p < 3; p++) PASSIVEARRAY[static_cast<size_t>(p)].IMAGE = p;
    PASSIVEARRAY[0].CHILD[0] = 1;
    PASSIVEARRAY[0].CHILD[5] = 2;
    PASSIVETOOL.NR = 0;
    PASSIVETOOL.CHILDNR = 5;
    WATCH[1].COUNT = 600;
    VIEW.H = 600;
    drawn.clear();
    draw_backend.PUSHMATRIX = [] { drawn.push_back("push"); };
    draw_backend.POPMATRIX = [] { drawn.push_back("pop"); };
    draw_backend.TRANSLATE = [](double X, double Y, double) { drawn.push_back("move " + num(X) + " " + num(Y)); };
    draw_backend.ROTATE = [](double A, double, double, double) { drawn.push_back("turn " + num(A)); };
    draw_backend.SCALE = [](double X, double, double) { drawn.push_back("scale " + num(X)); };
    draw_backend.COLOR = [](const COLORTYP& C) { drawn.push_back(C.G == 0 ? "red" : "white"); };
    draw_backend.CALLLIST = [](uint32_t L) { drawn.push_back("sprite " + std::to_string(L)); };
    dialog_gl.CLIPSTART = [](int32_t X, int32_t Y, int32_t W, int32_t H) {
        drawn.push_back("clip " + std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(W) + " " +
                        std::to_string(H));
    };
    dialog_gl.CLIPEND = [] { drawn.push_back("unclip"); };
    // The cell of 40 x 40 at (10, 20): the passive's 64 x 1.25 = 80 gives the scale 0.5.
    DRAWPASSIVEIMG(0, 10, 20, 40, 40);
    reset_drawx();
    dialog_reset_gl();
    const std::vector<std::string> want = {"clip 10 540 40 40",
                                           // the passive at the cell's centre (30, 40 from the top), unturned
                                           "push", "move 30 560", "turn 0", "scale 0.5", "move -32 -24", "white",
                                           "sprite 100", "pop",
                                           // slot 0 at 30 + 0 x 180, a third of the cell out, turned by 30 itself
                                           "push", "move 30 560", "turn 30", "push", "move 0 13", "turn 30",
                                           "scale 0.5", "move -16 -16", "white", "sprite 101", "pop", "pop",
                                           // slot 5, the selected one, at 30 + 5 x 180 = 930
                                           "push", "move 30 560", "turn 930", "push", "move 0 13", "turn 30",
                                           "scale 0.5", "move -8 -8", "red", "sprite 102", "pop", "pop", "unclip"};
    EXPECT_EQ(drawn, want);
}

}  // namespace
