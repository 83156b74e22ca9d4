// Packed definitions: what the writer writes reads back as the same store, a hand-made pack
// reads as its layout says, every kind of broken pack is refused with a message, the demo
// tree's packs hold what its definition files hold, and our packer checks them.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/binfile.h"
#include "kordefs_fixture.h"

namespace {

// Fills the definition store in memory, writes it as one pack per kind, frees the store and reads
// the packs back. Two stores are compared by encoding them to pack bytes again, which covers the
// packed fields without naming them. Other tests patch bytes or store values and expect an exact
// fatal message from the reader. The last ones work on the built demo tree and run the packer as a
// separate process. Freeing the store before each read matters, since old contents could otherwise
// pass for what was read.
void put_int32(std::vector<uint8_t>& B, size_t AT, int32_t V) { put_i32(&B[AT], V); }

std::vector<uint8_t> file_bytes(const std::string& PATH) {
    const std::string s = read_file(PATH);
    return std::vector<uint8_t>(s.begin(), s.end());
}
void put_bytes(const std::string& PATH, const std::vector<uint8_t>& B) {
    // Building the string from a range keeps zero bytes, of which packs are full; building it from
    // a plain char pointer would stop at the first one.
    write_file(PATH, std::string(B.begin(), B.end()));
}

// The path is relative to the root of a tree, so callers either work in that root or put it in
// front.
std::string pack_of(int32_t K) { return std::string("objectdef/") + DEFKINDS[K].NAME + "/objpack.dat"; }

// Every kind's pack as the store holds it.
std::vector<std::vector<uint8_t>> store_image() {
    std::vector<std::vector<uint8_t>> s;
    for (int32_t k = 0; k < OBJPACKKINDN; k++) s.push_back(objpack_bytes(k));
    return s;
}

// A small store in which every reference has a target: two models of most kinds, with values
// of every field type.
struct PackTree : DefTree {
    void SetUp() override {
        // These lists are set once per test, while fill_store runs again for each broken pack.
        // They have to survive free_objdefs, because the range checks for sprites and samples
        // depend on their lengths.
        DefTree::SetUp();
        set_list(RACEDEFNAMELIST, {"terran"});
        set_list(SPRITENAMELIST, {"im_a", "im_b"});
        set_list(SAMPLEFILES, {"sn_a.wav"});
        set_list(PSTYPDEFNAMELIST, {"rock"});
        set_list(WPTYPDEFNAMELIST, {"cannon"});
        fill_store();
    }
    static void fill_store() {
        set_list(SHIPNAMELIST, {"sh_a", "sh_b"});
        set_list(WEAPONNAMELIST, {"wp_a"});
        set_list(ROCKETNAMELIST, {"rk_a"});
        set_list(MISSLENAMELIST, {"ms_a", "ms_b"});
        set_list(EXPLOSIONNAMELIST, {"ex_a"});
        set_list(BEAMNAMELIST, {"bm_a"});
        set_list(CHAINNAMELIST, {"ch_a", "ch_b"});
        set_list(EFFECTNAMELIST, {"fx_a", "fx_b"});
        set_list(PARTICLENAMELIST, {"pt_a"});
        // 255 is the longest name a slot can hold: a slot takes 256 bytes, the first of which is
        // the length.
        set_list(PASSIVENAMELIST, {"ps_a", std::string(255, 'p')});
        set_list(SPAWNNAMELIST, {"sp_a"});
        set_list(EMITTERNAMELIST, {"em_a"});
        // Each array gets as many records as its name list has entries; the two are packed side by
        // side, so they have to be changed together.
        SHIPARRAY.assign(2, SHIPMODELTYP{});
        // A single byte above 127 checks that text passes through unconverted. The escape ends at
        // the "n", which is no hex digit.
        SHIPARRAY[1].NAM[0] = "Pl\xfcnderer";
        SHIPARRAY[1].NAM[1] = "Marauder";
        // A third has no exact binary or short decimal form, so a detour through text or float
        // would change its bits.
        SHIPARRAY[1].HPFACTOR = 1.0 / 3;
        // The highest index of the array with all 32 bits set, which would expose a cut-off array
        // or a signed conversion.
        SHIPARRAY[1].TARGPRESET[19] = 0xFFFFFFFFu;
        SHIPARRAY[1].GUNS[5] = -1;
        SHIPARRAY[1].JETSOUND = EMITTERSOUNDBASE;
        SHIPARRAY[1].HOVER = true;
        SHIPARRAY[1].EXPLOSIONTXT = "ex_";
        WEAPONARRAY.assign(1, WEAPONMODELTYP{});
        WEAPONARRAY[0].MISSLETYP = 1;
        WEAPONARRAY[0].SBEAM = -1;
        ROCKETARRAY.assign(1, MISSLEMODELTYP{});
        ROCKETARRAY[0].COLOR[2] = 0.25f;
        MISSLEARRAY.assign(2, MISSLEMODELTYP{});
        MISSLEARRAY[1].CREATEFLAG = true;
        MISSLEARRAY[1].CREATEOBJ = 1;
        // Far below the range of a float, so it would come back as 0 if the field were stored in
        // single precision.
        MISSLEARRAY[1].ERG = -2.5e-300;
        EXPLOSIONARRAY.assign(1, EXPLOSIONMODELTYP{});
        EXPLOSIONARRAY[0].MISSPREADMASK[9] = 0x80000001u;
        BEAMARRAY.assign(1, BEAMMODELTYP{});
        // With two rays the order entries must lie in 0 .. 1, so the 1 is the largest one allowed
        // here.
        BEAMARRAY[0].RAYN = 2;
        BEAMARRAY[0].RAYORDER[0] = 1;
        BEAMARRAY[0].COLORJITTERBACK[3][3] = 1;
        CHAINARRAY.assign(2, CHAINMODELTYP{});
        CHAINARRAY[1].SPRINGN = 7;
        EFFECTARRAY.assign(2, EFFECTMODELTYP{});
        PARTICLEARRAY.assign(1, PARTICLEMODELTYP{});
        PARTICLEARRAY[0].LEVEL = 76;
        PASSIVEARRAY.assign(2, PASSIVEMODELTYP{});
        PASSIVEARRAY[1].DURATION = NOLINK;
        PASSIVEARRAY[1].CHILD[9] = 1;
        SPAWNARRAY.assign(1, SPAWNMODELTYP{});
        // The counter and the last image are both at their upper ends: 20 images, and sprite 1 of
        // the two sprites.
        SPAWNARRAY[0].IMAGEN = 20;
        SPAWNARRAY[0].IMAGE[19] = 1;
        EMITTERARRAY.assign(1, EMITTERMODELTYP{});
        EMITTERARRAY[0].SOUNDN = 10;
    }
    // A fatal error's message, "" when the call raised none.
    static std::string fatal(const std::function<void()>& CALL) { return fatal_message(CALL); }
};

using Packs = PackTree;

}  // namespace

TEST_F(Packs, WhatIsWrittenReadsBackAsTheSameStore) {
    // Taken before writing, so the test also shows whether the files hold the same bytes as the
    // encoder returns.
    const std::vector<std::vector<uint8_t>> before = store_image();
    ASSERT_TRUE(write_objpacks("."));
    for (int32_t k = 0; k < OBJPACKKINDN; k++) {
        EXPECT_EQ(file_bytes(pack_of(k)), before[static_cast<size_t>(k)]) << pack_of(k);
        // The writer must leave no temporary file beside a finished pack.
        EXPECT_FALSE(file_exists(std::string("objectdef/") + DEFKINDS[k].NAME + "/.objpack.dat.tmp"));
    }
    // A pack is a count of 4 bytes, then the records, then a name slot of 256 bytes per model. Two
    // ships take 4 + 2 * (2014 + 256) = 4544 bytes, two chains 4 + 2 * (54 + 256) = 624. A new
    // packed field changes the record size and with it these numbers.
    EXPECT_EQ(before[DKSHIP].size(), 4u + 2 * (2014 + 256));
    EXPECT_EQ(before[DKCHAIN].size(), 4u + 2 * (54 + 256));

    free_objdefs();
    read_objpacks(".");
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(store_image(), before);
    // Single values are checked too, since equal bytes alone do not show that a value reached the
    // right field.
    EXPECT_EQ(PASSIVENAMELIST.LIST[1], std::string(255, 'p'));
    EXPECT_EQ(SHIPARRAY[1].NAM[0], "Pl\xfcnderer");
    EXPECT_EQ(SHIPARRAY[1].HPFACTOR, 1.0 / 3);
    EXPECT_EQ(MISSLEARRAY[1].ERG, -2.5e-300);
    EXPECT_EQ(ROCKETARRAY[0].COLOR[2], 0.25f);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Packs, AHandMadeChainPackReadsAsItsLayoutSays) {
    // The reader wants the packs of all kinds, so a full set is written first and only the chain
    // pack is replaced.
    ASSERT_TRUE(write_objpacks("."));
    // Two chains: the count, two records of 54 bytes, the names from byte 112.
    std::vector<uint8_t> b(624, 0);
    // Offsets are the 4 bytes of the count plus 54 per earlier record plus the field's place in
    // its record. The names start at 4 + 2 * 54 = 112.
    put_int32(b, 0, 2);
    put_int32(b, 4 + 0, 1);        // chain 0: its link is passive 1
    put_int32(b, 4 + 4, -1);       // no effect
    put_int32(b, 4 + 54 + 24, 9);  // chain 1: nine springs
    b[4 + 54 + 44] = 1;            // its links collide
    const std::string names[2] = {"ch_first", "ch_second"};
    for (size_t i = 0; i < 2; i++) {
        // A name slot starts with its length, so the text begins one byte later, at 113 for the
        // first chain and 369 for the second.
        b[112 + 256 * i] = static_cast<uint8_t>(names[i].size());
        std::memcpy(&b[113 + 256 * i], names[i].data(), names[i].size());
    }
    b[112 + 255] = 'x';  // past a name's length nothing counts
    put_bytes(pack_of(DKCHAIN), b);
    free_objdefs();
    read_objpacks(".");
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(CHAINNAMELIST.LIST, (std::vector<std::string>{"ch_first", "ch_second"}));
    ASSERT_EQ(CHAINARRAY.size(), 2u);
    EXPECT_EQ(CHAINARRAY[0].PASSIVETYP, 1);
    EXPECT_EQ(CHAINARRAY[0].EFFECTTYP, -1);
    EXPECT_EQ(CHAINARRAY[1].SPRINGN, 9);
    EXPECT_TRUE(CHAINARRAY[1].COLLIDE);
    EXPECT_FALSE(CHAINARRAY[0].COLLIDE);
}

TEST_F(Packs, BrokenPacksAreRefused) {
    // A case changes the store before packing, or the bytes after it, or neither. With neither,
    // the pack is deleted.
    struct broken {
        const char* what;
        int32_t kind;
        std::function<void()> store;                       // a change made before packing
        std::function<void(std::vector<uint8_t>&)> bytes;  // a change of the written bytes
        std::string message;
    };
    const std::string ship = "file objectdef/ship/objpack.dat: ";
    const std::string weapon = "file objectdef/weapon/objpack.dat: ";
    // The size is checked against the count in the file. A ship pack in the weapon's place gives a
    // count of 2, and two weapons take 4 + 2 * (763 + 256) = 2042 bytes. References may run from
    // -1 for none to the last index of their list. A sound may also be an emitter, but only in
    // some fields: JETSOUND takes one, WAKEUPSOUND does not.
    const std::vector<broken> cases = {
        {"missing", DKPASSIVE, nullptr, nullptr, "file objectdef/passive/objpack.dat"},
        {"empty", DKEFFECT, nullptr, [](std::vector<uint8_t>& B) { B.clear(); },
         "file objectdef/effect/objpack.dat: no model count"},
        {"one byte short", DKCHAIN, nullptr, [](std::vector<uint8_t>& B) { B.pop_back(); },
         "file objectdef/chain/objpack.dat: 623 bytes, 2 models take 624"},
        {"one byte more", DKCHAIN, nullptr, [](std::vector<uint8_t>& B) { B.push_back(0); },
         "file objectdef/chain/objpack.dat: 625 bytes, 2 models take 624"},
        {"no models", DKSHIP, nullptr, [](std::vector<uint8_t>& B) { put_int32(B, 0, 0); },
         ship + "model count 0 is outside 1 .. 10000"},
        {"a negative count", DKSHIP, nullptr, [](std::vector<uint8_t>& B) { put_int32(B, 0, -2); },
         ship + "model count -2 is outside 1 .. 10000"},
        {"a count beyond the table", DKSHIP, nullptr, [](std::vector<uint8_t>& B) { put_int32(B, 0, 10001); },
         ship + "model count 10001 is outside 1 .. 10000"},
        {"another kind's records", DKWEAPON, nullptr, [](std::vector<uint8_t>& B) { B = objpack_bytes(DKSHIP); },
         weapon + "4544 bytes, 2 models take 2042"},
        {"a boolean byte of 2", DKSHIP, nullptr, [](std::vector<uint8_t>& B) { B[4 + 2014 + 2013] = 2; },
         ship + "model 1: boolean byte 2 at offset 2013"},
        {"a model without a name", DKSHIP, nullptr, [](std::vector<uint8_t>& B) { B[4 + 2 * 2014 + 256] = 0; },
         ship + "model 1 has no name"},
        {"a reference past its list", DKWEAPON, [] { WEAPONARRAY[0].MISSLETYP = 2; }, nullptr,
         weapon + "model 0 (wp_a): MISSLETYP 2 is outside -1 .. 1"},
        {"a reference below -1", DKSHIP, [] { SHIPARRAY[1].GUNS[19] = -2; }, nullptr,
         ship + "model 1 (sh_b): GUNS[19] -2 is outside -1 .. 0"},
        {"a keyword past its table", DKSHIP, [] { SHIPARRAY[0].TARGTYP = 20; }, nullptr,
         ship + "model 0 (sh_a): TARGTYP 20 is outside -1 .. 19"},
        {"a sprite past the sprite names", DKSHIP, [] { SHIPARRAY[0].DAMFIRSTIMG = 2; }, nullptr,
         ship + "model 0 (sh_a): DAMFIRSTIMG 2 is outside -1 .. 1"},
        {"a sound past the samples", DKSHIP, [] { SHIPARRAY[0].JETSOUND = 1; }, nullptr,
         ship + "model 0 (sh_a): JETSOUND 1 is outside -1 .. 0"},
        {"a sound past the emitters", DKSHIP, [] { SHIPARRAY[0].JETSOUND = EMITTERSOUNDBASE + 1; }, nullptr,
         ship + "model 0 (sh_a): JETSOUND 100001 is outside the samples and 100000 + the emitters"},
        {"an emitter where only a sample may stand", DKSHIP, [] { SHIPARRAY[0].WAKEUPSOUND = EMITTERSOUNDBASE; },
         nullptr, ship + "model 0 (sh_a): WAKEUPSOUND 100000 is outside -1 .. 0"},
        {"a created ship past the ships", DKMISSILE,
         [] { MISSLEARRAY[0].CREATEFLAG = true, MISSLEARRAY[0].CREATEOBJ = 2; }, nullptr,
         "file objectdef/missile/objpack.dat: model 0 (ms_a): CREATEOBJ 2 is outside -1 .. 1"},
        {"more rays than a beam has", DKBEAM, [] { BEAMARRAY[0].RAYN = 5; }, nullptr,
         "file objectdef/beam/objpack.dat: model 0 (bm_a): RAYN 5 is outside 0 .. 4"},
        {"a drawing order outside the rays", DKBEAM, [] { BEAMARRAY[0].RAYORDER[1] = 2; }, nullptr,
         "file objectdef/beam/objpack.dat: model 0 (bm_a): RAYORDER[1] 2 is outside 0 .. 1"},
        {"a passive type past the types", DKPASSIVE, [] { PASSIVEARRAY[1].TYP = 1; }, nullptr,
         "file objectdef/passive/objpack.dat: model 1 (" + std::string(255, 'p') + "): TYP 1 is outside -1 .. 0"},
        {"more samples than an emitter has", DKEMITTER, [] { EMITTERARRAY[0].SOUNDN = 11; }, nullptr,
         "file objectdef/emitter/objpack.dat: model 0 (em_a): SOUNDN 11 is outside 0 .. 10"},
    };
    for (const broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh store, as the one before ended in a failed read and may
        // have left altered values behind.
        free_objdefs();
        fill_store();
        if (c.store) c.store();
        // Writing succeeds even with values out of range; the refusal comes from the reader.
        ASSERT_TRUE(write_objpacks("."));
        const std::string path = pack_of(c.kind);
        if (c.bytes) {
            std::vector<uint8_t> b = file_bytes(path);
            c.bytes(b);
            put_bytes(path, b);
        } else if (!c.store) {
            std::filesystem::remove(path);
        }
        free_objdefs();
        EXPECT_EQ(fatal([] { read_objpacks("."); }), c.message);
    }
}

TEST_F(Packs, TheNormalLoaderReadsTheRaceProfilesFirst) {
    ASSERT_TRUE(write_objpacks("."));
    // The packs are in place here, yet the call fails on the profiles, which shows that they are
    // read before any pack.
    EXPECT_EQ(fatal([] { READ_OBJPACK(); }), "file profiles.txt 2");
    std::vector<std::string> profile;
    // Each line holds its own number, so a field's value tells which line it came from: FSIDE is
    // the 7th, IMMUNE[6] the 21st and last. These 21 lines serve the one race in the list.
    for (int32_t v = 0; v < 21; v++) profile.push_back("Factor: " + std::to_string(v + 1));
    write_lines("objectdef/profiles.txt", profile);
    free_objdefs();
    READ_OBJPACK();
    ASSERT_FALSE(ISERROR()) << error_message();
    ASSERT_EQ(RACEARRAY.size(), 1u);
    EXPECT_EQ(RACEARRAY[0].FSIDE, 7);
    EXPECT_EQ(RACEARRAY[0].IMMUNE[6], 21);
    EXPECT_EQ(SHIPNAMELIST.LIST, (std::vector<std::string>{"sh_a", "sh_b"}));
    EXPECT_EQ(MISSLEARRAY[1].CREATEOBJ, 1);
}

// ---- the demo tree ----

namespace {

const std::string DEVTREE = std::string(KR_BINARY_DIR) + "/tree/dev";
const std::string NORMALTREE = std::string(KR_BINARY_DIR) + "/tree/normal";

// What the packer loads from the developer tree, then the store's packs.
std::vector<std::vector<uint8_t>> load_dev_tree() {
    load_pack_sources();
    return store_image();
}

std::vector<std::vector<uint8_t>> completed() {
    // Both steps work on the store in place, so an image of the store as it was read has to be
    // taken before this call.
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    return store_image();
}

struct DemoPacks : PackTree {
    void TearDown() override {
        // Loading the developer tree also fills the images, sounds and language lists, which the
        // base class's cleanup is preceded by here.
        IMAGE_EXIT();
        SOUND_EXIT();
        for (STRINGLIST* l : {&LANGUAGESHORTNAMELIST, &LETTERINGLIST}) FREE_STRINGLIST(*l);
        PackTree::TearDown();
    }
};

std::string tool() { return std::string(KR_BINARY_DIR) + "/tools/korpack/korpack"; }

ProcessResult korpack(const std::string& ARGS) {
    // The shell joins the error output to the normal output, so tests can search both in one text.
    // ARGS is pasted into the command line as it stands, so callers quote their paths themselves.
    return run_process("/bin/sh", {"-c", "'" + tool() + "' " + ARGS + " 2>&1"}, ".");
}

}  // namespace

TEST_F(DemoPacks, PacksOfTheDefinitionFilesLoadAsTheSameStore) {
    ASSERT_TRUE(file_exists(DEVTREE + "/devflag.txt")) << "the build makes " << DEVTREE;
    // The packs go to the test's own folder, not into the built tree, which becomes the current
    // folder in the next step.
    const std::string out = dir.path;
    std::filesystem::current_path(DEVTREE);
    const std::vector<std::vector<uint8_t>> read = load_dev_tree();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(WARNINGCOUNTER(), 0);
    ASSERT_TRUE(write_objpacks(out));
    // The build's normal tree holds exactly these packs.
    for (int32_t k = 0; k < OBJPACKKINDN; k++)
        EXPECT_EQ(file_bytes(NORMALTREE + "/" + pack_of(k)), read[static_cast<size_t>(k)]) << pack_of(k);

    // Completing changes the store, so it comes after the packs are written and compared in their
    // raw form.
    const std::vector<std::vector<uint8_t>> text = completed();
    free_objdefs();
    read_objpacks(out);
    ASSERT_FALSE(ISERROR()) << error_message();
    // The raw store is compared first and the completed one after it. This order is needed because
    // completed() alters the store that store_image() would encode.
    EXPECT_EQ(store_image(), read);
    EXPECT_EQ(completed(), text);
    EXPECT_EQ(WARNINGCOUNTER(), 0);
}

TEST(Korpack, ChecksPacksAgainstTheDefinitionFiles) {
    TempDir tmp;
    ProcessResult help = korpack("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: korpack"), std::string::npos);
    // The exit status tells the outcomes apart: 0 for success or a match, 1 for a failed check, 2
    // for an unknown option.
    EXPECT_EQ(korpack("--bogus").status, 2);

    ProcessResult good = korpack("--check '" + DEVTREE + "' --out '" + NORMALTREE + "'");
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("the packs match the definition files"), std::string::npos) << good.out;

    // Packs made here, then one of them changed: the check names the kind and the model.
    ProcessResult made = korpack("'" + DEVTREE + "' --out packs");
    ASSERT_EQ(made.status, 0) << made.out;
    std::vector<uint8_t> ships = file_bytes("packs/objectdef/ship/objpack.dat");
    // Guards the patch below, which would otherwise write past the end of a pack that is too
    // short.
    ASSERT_GT(ships.size(), 4u + 2014 + 600);
    // The count takes 4 bytes and model 0's record 2014, so this is byte 545 of model 1, the place
    // the message has to name. Flipping a bit changes the byte whatever its value is.
    ships[4 + 2014 + 545] ^= 1;  // model 1's hit-point factor, a bit of its double
    put_bytes("packs/objectdef/ship/objpack.dat", ships);
    ProcessResult stale = korpack("--check '" + DEVTREE + "' --out packs");
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(
        stale.out.find("objectdef/ship/objpack.dat does not match the definition files: model 1, record byte 545"),
        std::string::npos)
        << stale.out;

    // The altered ship pack is still there, but the report must name the beam pack that can no
    // longer be read.
    std::filesystem::remove("packs/objectdef/beam/objpack.dat");
    ProcessResult missing = korpack("--check '" + DEVTREE + "' --out packs");
    EXPECT_EQ(missing.status, 1);
    // Only the end of the path is compared, because the part before it depends on where the test
    // runs.
    EXPECT_NE(missing.out.find("/packs/objectdef/beam/objpack.dat"), std::string::npos) << missing.out;
}
