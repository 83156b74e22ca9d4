// The sprite pack as the game reads it: records and knots read back, the tree fix-ups and ring
// links, the searches, damaged packs refused without reading out of bounds, packs written by
// our builder, and the demo data's own pack.
#include "framework/imagex.h"

#include <cmath>
#include <filesystem>
#include <functional>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "imagex_pack.h"
#include "support/krtest.h"

namespace {

using testpack::Knot;
using testpack::Layout;
using testpack::Sprite;

// Sprite 0: 2 x 2 BGRA with a second level, a tree of a root and two ring leaves, two scans.
// Sprite 1: 1 x 1 BGR, nothing else.
std::vector<Sprite> base_sprites() {
    // The sizes here reach into the expected messages below. The levels take 20 + 3 bytes, so the
    // knots start at 23, the scans at 230 and the records at 278; two records and the trailer
    // bring the pack to 988 bytes. Whoever changes a level, knot or scan must work out those
    // messages again.
    Sprite a;
    a.b = 2;
    a.h = 2;
    a.levels = {testpack::solid(2, 2, std::string("\x10\x20\x30\x40", 4)), testpack::solid(1, 1, "\x11\x22\x33\x44")};
    // The root has ring number -1 and its children at positions 1 and 2. The leaves, numbered 0
    // and 1, each name the other as both pred and next, which closes a ring of two.
    a.knots = {Knot{-1, -1, -1, 1, 2, 0.5, -0.5, 6, 8, 10}, Knot{0, 1, 1, -1, -1, -1, 2, 2, 4, 2},
               Knot{1, 0, 0, -1, -1, 1, -2, 2, 4, 8}};
    a.indexn = 2;
    a.pn = 4;
    a.scans = {{{0, 0}}, {{1, 1}, {0, 1}}};
    Sprite b;
    b.bpp = 3;
    b.levels = {testpack::solid(1, 1, "\x01\x02\x03")};
    b.pn = 1;
    return {a, b};
}

// Gives the fatal message of reading BYTES, or an empty string when the pack was accepted. The
// callers look for a text that is not empty, so a damaged pack that slips through fails their
// check. The file goes into the working folder, so the caller needs a TempDir first.
std::string read_pack_error(const std::string& BYTES) {
    write_file("imgpack.dat", BYTES);
    FatalTrap trap;
    try {
        READ_IMGPACK("imgpack.dat", 1.5);
    } catch (const HalvornError&) {
        return error_message();
    }
    return "";
}

// Sprite 0 fills the optional parts of a record and sprite 1 leaves them out, so both the read
// values and the null pointers for absent parts are covered.
TEST(ReadImgpack, RecordsLevelsAndScansReadBack) {
    TempDir dir;
    write_file("imgpack.dat", testpack::make(base_sprites()));
    READ_IMGPACK("imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, 2);
    const SPRITETYP& a = SPRITELIST[0];
    EXPECT_EQ(a.B, 2);
    EXPECT_EQ(a.H, 2);
    EXPECT_EQ(a.MIPMAPN, 1);
    EXPECT_EQ(a.B2[1], 1);
    // 2 x 2 pixels of 4 bytes.
    EXPECT_EQ(a.SIZE[0], 16);
    EXPECT_EQ(a.BPP, 4);
    EXPECT_EQ(a.PN, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.DATA[0]), 4), std::string("\x10\x20\x30\x40", 4));
    // The levels follow each other.
    EXPECT_EQ(a.DATA[1], a.DATA[0] + 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.DATA[1]), 4), "\x11\x22\x33\x44");
    // Slots above MIPMAPN must stay null, so that code walking the levels finds no stale pointer
    // there.
    EXPECT_EQ(a.DATA[2], nullptr);
    ASSERT_EQ(a.SCANN, 2);
    ASSERT_NE(a.SCAN, nullptr);
    ASSERT_EQ(a.SCAN[1].PIXN, 2);
    EXPECT_EQ(a.SCAN[1].FIRSTPIX[0].X, 1);
    EXPECT_EQ(a.SCAN[1].FIRSTPIX[1].Y, 1);
    EXPECT_EQ(a.SCAN[0].FIRSTPIX[0].X, 0);
    // Sprite 1 has neither a tree nor scans.
    const SPRITETYP& b = SPRITELIST[1];
    EXPECT_EQ(b.BPP, 3);
    EXPECT_EQ(b.TREE, nullptr);
    EXPECT_EQ(b.SCAN, nullptr);
    EXPECT_EQ(b.SCANN, 0);
    EXPECT_EQ(b.ID, 0u);
}

// Positions and sizes come out multiplied by the scale given to READ_IMGPACK, while offsets and
// ring numbers in the file have become pointers.
TEST(ReadImgpack, KnotsAreScaledAndTheRingLinked) {
    TempDir dir;
    write_file("imgpack.dat", testpack::make(base_sprites()));
    READ_IMGPACK("imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, 2);
    KNOTPTR root = SPRITELIST[0].TREE;
    ASSERT_NE(root, nullptr);
    // B 6, H 8 in the file: a 9 x 12 box at scale 1.5, half diagonal 7.5.
    EXPECT_DOUBLE_EQ(root->B, 9);
    EXPECT_DOUBLE_EQ(root->H, 12);
    // No 7.5 is written by make, so the reader must have worked this out itself: the 9 x 12 box
    // has a diagonal of 15, and half of it is 7.5.
    EXPECT_DOUBLE_EQ(root->EDGEDIST, 7.5);
    EXPECT_DOUBLE_EQ(root->X, 0.75);
    EXPECT_DOUBLE_EQ(root->Y, -0.75);
    EXPECT_EQ(root->BORDER, 10);
    KNOTPTR k0 = root->CHILD1, k1 = root->CHILD2;
    ASSERT_NE(k0, nullptr);
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k0->INDEX, 0);
    EXPECT_EQ(k1->INDEX, 1);
    EXPECT_EQ(k0->CHILD1, nullptr);
    // In a ring of two, the same neighbour is both NEXT and PRED.
    EXPECT_EQ(k0->NEXT, k1);
    EXPECT_EQ(k0->PRED, k1);
    EXPECT_EQ(k1->NEXT, k0);
    EXPECT_DOUBLE_EQ(k1->X, 1.5);
    EXPECT_DOUBLE_EQ(k1->Y, -3);
    // The root carries ring number -1 and is not part of the outline, so it gets no links.
    EXPECT_EQ(root->PRED, nullptr);
    EXPECT_EQ(FIND_KNOT_ANYINDEX(root), k0);
    EXPECT_EQ(FIND_KNOT_INDEX(root, 1), k1);
    // The ring numbers are 0 and 1; a number that no leaf carries gives null rather than the
    // nearest knot.
    EXPECT_EQ(FIND_KNOT_INDEX(root, 2), nullptr);
}

// With sharetree, both records hold the same root offset. The reader must then hand out one tree
// twice instead of taking the second use for a loop or building a copy, which is why the pointers
// themselves are compared.
TEST(ReadImgpack, SpritesMayShareATree) {
    TempDir dir;
    std::vector<Sprite> s = base_sprites();
    s[1].sharetree = 0;
    s[1].indexn = 2;
    write_file("imgpack.dat", testpack::make(s));
    READ_IMGPACK("imgpack.dat", 1.0);
    ASSERT_EQ(SPRITEN, 2);
    EXPECT_EQ(SPRITELIST[1].TREE, SPRITELIST[0].TREE);
    EXPECT_EQ(SPRITELIST[1].TREE->CHILD1->NEXT, SPRITELIST[0].TREE->CHILD2);
}

// Such a pack is the bare trailer of 12 zero bytes. It counts as whole only because nothing comes
// before the trailer; the damaged packs below include the same trailer with 4 bytes in front,
// which is refused.
TEST(ReadImgpack, AnEmptyPackHoldsNoSprites) {
    TempDir dir;
    write_file("imgpack.dat", testpack::make({}));
    READ_IMGPACK("imgpack.dat", 1.5);
    EXPECT_EQ(SPRITEN, 0);
}

struct BrokenPack {
    const char* what;
    // Takes the good bytes by value and returns the damaged ones, with the Layout to find the
    // fields by.
    std::function<std::string(std::string, const Layout&)> damage;
    const char* message;
};

// Most cases change a single field of a good pack, so that the message can be pinned to one check
// of the reader. The message is looked for as a part of the whole text, except that the first case
// also spells out its beginning.
TEST(ReadImgpack, DamagedPacksAreRefused) {
    const std::vector<BrokenPack> cases = {
        {"shorter than a trailer", [](std::string, const Layout&) { return std::string("abcdefgh"); },
         "imgpack corrupt: imgpack.dat: cut short or damaged: 8 bytes are too few for a sprite pack"},
        {"front cut off", [](std::string s, const Layout&) { return s.substr(400); },
         "cut short or damaged: its end announces 2 sprites, more than its 588 bytes hold"},
        {"10001 sprites",
         [](std::string s, const Layout&) {
             // This many records would not fit into the file either, so the expected text also
             // shows that the limit of 10000 is tested before the room.
             testpack::patch32(s, static_cast<int64_t>(s.size()) - 12, 10001);
             return s;
         },
         "cut short or damaged: its end announces 10001 sprites, more than 10000"},
        {"negative sprite count",
         [](std::string s, const Layout&) {
             testpack::patch32(s, static_cast<int64_t>(s.size()) - 12, -1);
             return s;
         },
         "cut short or damaged: its end announces a negative sprite count"},
        {"more records than bytes",
         [](std::string s, const Layout&) {
             // Exactly at the limit, so the count itself passes; 10000 records of 349 bytes need
             // 3490000 bytes, far more than the file has.
             testpack::patch32(s, static_cast<int64_t>(s.size()) - 12, 10000);
             return s;
         },
         "its end announces 10000 sprites, more than its 988 bytes hold"},
        {"no sprites, yet bytes before the trailer",
         [](std::string, const Layout&) { return "junk" + testpack::make({}); },
         "its end announces no sprites, yet 4 bytes come before it"},
        {"17 mip levels",
         [](std::string s, const Layout& l) {
             // Levels are numbered 0 to MIPMAPN and the record has slots 0 to 16, so 16 is the
             // highest index and 17 would read past the slots.
             testpack::patch32(s, l.record(0) + testpack::R_MIPMAPN, 17);
             return s;
         },
         "sprite 0: mip level count 17"},
        {"negative mip level count",
         [](std::string s, const Layout& l) {
             testpack::patch32(s, l.record(1) + testpack::R_MIPMAPN, -1);
             return s;
         },
         "sprite 1: mip level count -1"},
        {"level beyond the data area",
         [](std::string s, const Layout& l) {
             // The data area ends at 278. The level's 3 bytes start at 276 and would end at 279,
             // one byte into the records.
             testpack::patch32(s, l.record(1) + testpack::R_FPOSDATA, static_cast<int32_t>(l.d) - 2);
             return s;
         },
         "sprite 1: level 0 outside the data area"},
        {"negative level offset",
         [](std::string s, const Layout& l) {
             // Starting at -3, the 3 bytes end at 0, so a check of the end alone would let this
             // pass; the start has to be tested as well.
             testpack::patch32(s, l.record(1) + testpack::R_FPOSDATA, -3);
             return s;
         },
         "sprite 1: level 0 outside the data area"},
        {"level size beyond the data area",
         [](std::string s, const Layout& l) {
             // R_SIZE + 4 is the size of level 1. Level 0 before it stays intact, so the message
             // must name level 1.
             testpack::patch32(s, l.record(0) + testpack::R_SIZE + 4, 1 << 30);
             return s;
         },
         "sprite 0: level 1 outside the data area"},
        {"level smaller than its pixels",
         [](std::string s, const Layout& l) {
             // 300 x 2 pixels of 4 bytes need 2400 bytes, but the level still has its 16.
             testpack::patch32(s, l.record(0) + testpack::R_B2, 300);
             return s;
         },
         "sprite 0: level 0 shorter than its pixels"},
        {"level of no pixels",
         [](std::string s, const Layout& l) {
             testpack::patch32(s, l.record(1) + testpack::R_H2, 0);
             return s;
         },
         "sprite 1: level 0 size 1x0"},
        {"5 bytes a pixel",
         [](std::string s, const Layout& l) {
             testpack::patch32(s, l.record(0) + testpack::R_BPP, 5);
             return s;
         },
         "sprite 0: bytes per pixel 5"},
        {"knot run past the data area",
         [](std::string s, const Layout& l) {
             // The last four bytes of the file are the end of the knot run, here moved beyond the
             // data area and into the records.
             testpack::patch32(s, static_cast<int64_t>(s.size()) - 4, static_cast<int32_t>(l.d) + 69);
             return s;
         },
         "knot run"},
        {"knot run not whole records",
         [](std::string s, const Layout& l) {
             // The run is 3 * 69 = 207 bytes long; one byte less is no whole number of knots.
             testpack::patch32(s, static_cast<int64_t>(s.size()) - 4, static_cast<int32_t>(l.knotend) - 1);
             return s;
         },
         "knot run"},
        {"tree off the knot grid",
         [](std::string s, const Layout& l) {
             testpack::patch32(s, l.record(0) + testpack::R_FPOSTREE, static_cast<int32_t>(l.treepos[0]) + 1);
             return s;
         },
         "sprite 0: tree off the knot run"},
        {"child off the knot grid",
         [](std::string s, const Layout& l) {
             // The second knot starts at 23 + 69 = 92. Offset 93 lies inside the run but one byte
             // off its start, so a range check alone would not catch it.
             testpack::patch32(s, l.treepos[0] + testpack::K_FPOSCHILD2, static_cast<int32_t>(l.treepos[0]) + 70);
             return s;
         },
         "child offset off the knot run"},
        {"child outside the knot run",
         [](std::string s, const Layout& l) {
             // The end of the run, 230, is on the grid of 69 bytes but one knot past the last, the
             // opposite of the case before.
             testpack::patch32(s, l.treepos[0] + testpack::K_FPOSCHILD1, static_cast<int32_t>(l.knotend));
             return s;
         },
         "child offset off the knot run"},
        {"second child without a first",
         [](std::string s, const Layout& l) {
             // Changes the first leaf, which has no children. A second child alone breaks the rule
             // that where CHILD2 is set, CHILD1 is set too.
             testpack::patch32(s, l.treepos[0] + 69 + testpack::K_FPOSCHILD2, static_cast<int32_t>(l.treepos[0]));
             return s;
         },
         "second child without a first"},
        {"tree that loops",
         [](std::string s, const Layout& l) {
             // The root becomes its own second child; without the check, building the tree would
             // never end.
             testpack::patch32(s, l.treepos[0] + testpack::K_FPOSCHILD2, static_cast<int32_t>(l.treepos[0]));
             return s;
         },
         "knots shared between trees or in a loop"},
        {"ring index missing",
         [](std::string s, const Layout& l) {
             // The ring holds only the numbers 0 and 1, so there is no knot 7 to link to.
             testpack::patch32(s, l.treepos[0] + 69 + testpack::K_NEXT, 7);
             return s;
         },
         "outline knot 0 links to a missing index"},
        {"ring link to an interior knot",
         [](std::string s, const Layout& l) {
             // The root does carry the number -1, so a plain search for an equal number could link
             // the outline to an interior knot; the reader must refuse it instead.
             testpack::patch32(s, l.treepos[0] + 2 * 69 + testpack::K_PRED, -1);
             return s;
         },
         "outline knot 1 links to a missing index"},
        {"scan array beyond the data area",
         [](std::string s, const Layout& l) {
             // 1000 scan records of 12 bytes from offset 230 run far past the end of the data area
             // at 278.
             testpack::patch32(s, l.record(0) + testpack::R_SCANN, 1000);
             return s;
         },
         "sprite 0: scans outside the data area"},
        {"scan pixels beyond the data area",
         [](std::string s, const Layout& l) {
             // Skips the first scan record of 12 bytes and then two numbers, which leads to the
             // pixel count of scan 1.
             testpack::patch32(s, l.scanpos[0] + 12 + 8, 1000);
             return s;
         },
         "sprite 0: scan 1 outside the data area"},
        {"scan pixels at a negative offset",
         [](std::string s, const Layout& l) {
             // The second number of a scan record is the offset of its pixels. Scan 0 has one
             // pixel of 8 bytes, so from -8 it would end exactly at 0, and only a check of the
             // start finds it.
             testpack::patch32(s, l.scanpos[0] + 4, -8);
             return s;
         },
         "sprite 0: scan 0 outside the data area"},
    };
    TempDir dir;
    for (const BrokenPack& c : cases) {
        Layout lay;
        // Built afresh for each case, so that damages do not add up.
        std::string good = testpack::make(base_sprites(), &lay);
        std::string msg = read_pack_error(c.damage(good, lay));
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        // A refused pack leaves nothing behind.
        EXPECT_EQ(SPRITEN, 0) << c.what;
        EXPECT_FALSE(IMAGE_PACKHELD()) << c.what;
    }
}

// A broken download or copy: the pack ends early, and its last bytes are taken for the trailer.
TEST(ReadImgpack, APackCutShortSaysSo) {
    // Sprite 1 gets 48 bytes of a value whose top bit is set, so a cut among its pixels leaves a
    // trailer that reads as a negative count. The data area now ends at 323 and the whole pack has
    // 1033 bytes.
    std::vector<Sprite> sprites = base_sprites();
    sprites[1].b = sprites[1].h = 4;
    sprites[1].levels = {testpack::solid(4, 4, "\xDE\xDE\xDE")};
    Layout lay;
    const std::string good = testpack::make(sprites, &lay);
    struct Cut {
        const char* what;
        int64_t keep;
        const char* message;
    };
    // Each message follows from what the last 12 bytes happen to be. At the end of the data area
    // they are 1, 0, 1 from the scan pixels, hence one sprite. In the last record they are unused
    // level heights, hence none. With one byte of the trailer gone, the count is read one byte
    // early, and 2 becomes 2 * 256 = 512.
    const std::vector<Cut> cases = {
        {"nothing left", 0, "0 bytes are too few for a sprite pack"},
        {"less than a trailer", 11, "11 bytes are too few for a sprite pack"},
        {"in the pixels", 40, "its end announces a negative sprite count"},
        {"at the end of the data area", lay.d, "its end announces 1 sprite, more than its 323 bytes hold"},
        {"in the last record", lay.record(1) + 100, "its end announces no sprites, yet 760 bytes come before it"},
        {"the trailer gone", static_cast<int64_t>(good.size()) - 12,
         "its end announces no sprites, yet 1009 bytes come before it"},
        {"one byte of the trailer gone", static_cast<int64_t>(good.size()) - 1,
         "its end announces 512 sprites, more than its 1032 bytes hold"},
    };
    TempDir dir;
    for (const Cut& c : cases) {
        std::string msg = read_pack_error(good.substr(0, static_cast<size_t>(c.keep)));
        EXPECT_EQ(msg, std::string("imgpack corrupt: imgpack.dat: cut short or damaged: ") + c.message) << c.what;
    }
    // Wherever it is cut, the pack is refused and leaves nothing behind.
    for (size_t keep = 0; keep < good.size(); keep++) {
        std::string msg = read_pack_error(good.substr(0, keep));
        EXPECT_EQ(msg.rfind("imgpack corrupt: imgpack.dat: ", 0), 0u) << keep << ": " << msg;
        EXPECT_EQ(SPRITEN, 0) << keep;
        EXPECT_FALSE(IMAGE_PACKHELD()) << keep;
    }
}

// The reader has to tell two things apart: sprites naming the very same scan array, which costs
// nothing extra, and arrays that merely overlap, whose records add up to more than the data area
// can hold.
TEST(ReadImgpack, ScanArraysMayBeSharedButNotOverlapOverAndOver) {
    TempDir dir;
    // Ten 1 x 1 sprites whose scan arrays all end at the same record: 55 scan records named
    // in a data area that holds 10.
    std::vector<Sprite> s(10);
    for (Sprite& sp : s) {
        sp.bpp = 3;
        sp.levels = {testpack::solid(1, 1, "\1\2\3")};
    }
    // Ten scans of a single pixel (1, 2); the other sprites have none until their records are
    // patched.
    s[0].scans = std::vector<std::vector<std::pair<int32_t, int32_t>>>(10, {{1, 2}});
    Layout lay;
    std::string good = testpack::make(s, &lay);
    std::string shared = good;
    // Offset and count are both made equal to those of sprite 0, so all ten name one array.
    for (size_t i = 1; i < 10; i++) {
        testpack::patch32(shared, lay.record(i) + testpack::R_FPOSSCAN, static_cast<int32_t>(lay.scanpos[0]));
        testpack::patch32(shared, lay.record(i) + testpack::R_SCANN, 10);
    }
    write_file("imgpack.dat", shared);
    READ_IMGPACK("imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, 10);
    EXPECT_EQ(SPRITELIST[9].SCAN, SPRITELIST[0].SCAN);
    EXPECT_EQ(SPRITELIST[9].SCAN[9].FIRSTPIX[0].Y, 2);
    std::string overlapping = good;
    // Sprite i starts i records later and names 10 - i of them, so each array stays inside the
    // real one and passes a range check: 10 + 9 + ... + 1 = 55.
    for (size_t i = 1; i < 10; i++) {
        testpack::patch32(overlapping, lay.record(i) + testpack::R_FPOSSCAN,
                          static_cast<int32_t>(lay.scanpos[0] + 12 * static_cast<int64_t>(i)));
        testpack::patch32(overlapping, lay.record(i) + testpack::R_SCANN, 10 - static_cast<int32_t>(i));
    }
    EXPECT_NE(read_pack_error(overlapping).find("scans overlap"), std::string::npos);
}

// Tests both sides of the limit: one knot too deep is refused, and exactly KNOTTREEMAXDEPTH knots
// in a line are accepted.
TEST(ReadImgpack, TreesDeeperThanTheLimitAreRefused) {
    TempDir dir;
    Sprite s;
    s.levels = {testpack::solid(1, 1, std::string(4, '\0'))};
    // A chain in which each knot has the next as its only child. With the plain leaf added after
    // the loop it is KNOTTREEMAXDEPTH + 1 knots deep.
    for (int32_t i = 0; i < KNOTTREEMAXDEPTH; i++) s.knots.push_back(Knot{-1, -1, -1, i + 1, -1, 0, 0, 1, 1, 0});
    s.knots.push_back(Knot{});
    EXPECT_NE(read_pack_error(testpack::make({s})).find("knot tree too deep"), std::string::npos);
    // Takes the old root away, which moves every knot one position down. The child positions must
    // be set again, or the new root would skip a knot and the last link would point past the end.
    s.knots.erase(s.knots.begin());
    for (size_t i = 0; i + 1 < s.knots.size(); i++) s.knots[i].child1 = static_cast<int32_t>(i) + 1;
    write_file("imgpack.dat", testpack::make({s}));
    READ_IMGPACK("imgpack.dat", 1.5);
    EXPECT_EQ(SPRITEN, 1);
}

// The message ends in a number that tells the cases apart: 3 when the folder is missing and 2 when
// only the file is. For a folder in place of the file only the beginning is compared.
TEST(ReadImgpack, MissingFilesAndFoldersAreFileErrors) {
    TempDir dir;
    FatalTrap trap;
    EXPECT_THROW(READ_IMGPACK("grafic/imgpack.dat", 1.5), HalvornError);
    EXPECT_EQ(error_message(), "file grafic/imgpack.dat 3");
    EXPECT_THROW(READ_IMGPACK("nothing.dat", 1.5), HalvornError);
    EXPECT_EQ(error_message(), "file nothing.dat 2");
    std::filesystem::create_directory("folder.dat");
    EXPECT_THROW(READ_IMGPACK("folder.dat", 1.5), HalvornError);
    EXPECT_EQ(error_message().rfind("file folder.dat ", 0), 0u) << error_message();
}

// Folder and file are both asked for in lower case but written in mixed case, so each part of the
// path has to be matched without regard to case.
TEST(ReadImgpack, ANameIsFoundWhateverItsCase) {
    TempDir dir;
    std::filesystem::create_directory("Grafic");
    write_file("Grafic/ImgPack.DAT", testpack::make(base_sprites()));
    READ_IMGPACK("grafic/imgpack.dat", 1.5);
    EXPECT_EQ(SPRITEN, 2);
}

// ---- searches on trees made knot by knot ----

struct OwnTree {
    // root -> (a -> (interior leaf, nil), b -> (leaf 1, leaf 0))
    KNOTPTR root = new KNOTTYP, a = new KNOTTYP, b = new KNOTTYP, inner = new KNOTTYP, l1 = new KNOTTYP,
            l0 = new KNOTTYP;
    // Sets the ring by number only, since VISIT_KNOT_INDEX is what turns PREDINDEX and NEXTINDEX
    // into pointers. Leaf 1 is put before leaf 0 on purpose: a depth-first search then meets 1
    // first, and a search for the lowest number would give itself away.
    OwnTree() {
        root->CHILD1 = a;
        root->CHILD2 = b;
        a->CHILD1 = inner;
        b->CHILD1 = l1;
        b->CHILD2 = l0;
        l1->INDEX = 1;
        l1->PREDINDEX = l1->NEXTINDEX = 0;
        l0->INDEX = 0;
        l0->PREDINDEX = l0->NEXTINDEX = 1;
    }
    // The tree is freed from its root, so a test must not free a branch of it.
    ~OwnTree() { FREE_KNOT(root); }
};

// Branch a has only a first child, and that is a leaf without a ring number. The search must go
// through it without following the null CHILD2 and then go on to b.
TEST(KnotSearch, DepthFirstChild1BeforeChild2AndOnlyChild1WhereChild2IsNil) {
    OwnTree t;
    EXPECT_EQ(FIND_KNOT_ANYINDEX(t.root), t.l1);
    EXPECT_EQ(FIND_KNOT_ANYINDEX(t.a), nullptr);
    EXPECT_EQ(FIND_KNOT_ANYINDEX(nullptr), nullptr);
    EXPECT_EQ(FIND_KNOT_INDEX(t.root, 0), t.l0);
    // The root and a come earlier on the way, yet the answer is the leaf inner, so only leaves are
    // matched, even for -1.
    EXPECT_EQ(FIND_KNOT_INDEX(t.root, -1), t.inner);
    EXPECT_EQ(FIND_KNOT_INDEX(t.root, 5), nullptr);
    // Afterwards only the leaves with ring numbers are linked; an interior knot and the leaf
    // without a number keep null links.
    VISIT_KNOT_INDEX(t.root, t.root);
    EXPECT_EQ(t.l1->NEXT, t.l0);
    EXPECT_EQ(t.l0->PRED, t.l1);
    EXPECT_EQ(t.inner->NEXT, nullptr);
    EXPECT_EQ(t.b->NEXT, nullptr);
}

// ---- the version text ----

TEST(GlVersion, MajorAndMinorFromTheVersionText) {
    // Covers numbers of more than one digit, a text that ends right after the minor number, and a
    // second version in brackets, where the first one counts.
    struct Case {
        const char* text;
        int32_t major, minor;
    };
    const std::vector<Case> cases = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
        {"4.6.0 NVIDIA 535.54.03", 4, 6},
        {"2.1 Mesa 7.0.4", 2, 1},
        {"2.1", 2, 1},
        {"3.0 Mesa", 3, 0},
        {"10.12.1", 10, 12},
        {"1.4 (2.1 Mesa 7.0)", 1, 4},
        {"", 0, 0},
        {"garbage", 0, 0},
    };
    for (const Case& c : cases) {
        // Started at -1, so the 0 expected for an empty or unreadable text must have been written
        // by the function and not left over.
        int32_t major = -1, minor = -1;
        gl_version_numbers(c.text, major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}

// ---- the exit procedure ----

TEST(ImageExit, ReleasesThePackAndSaysSo) {
    // IMAGE_EXIT is called twice, the second time with the pack already gone. The log shows that
    // the second call also runs to its end and reports something else as released, so calling it
    // again does no harm.
    TempDir dir;
    LOGCREATE(".", "log.txt");
    write_file("imgpack.dat", testpack::make(base_sprites()));
    READ_IMGPACK("imgpack.dat", 1.5);
    IMAGE_EXIT();
    EXPECT_FALSE(IMAGE_PACKHELD());
    EXPECT_EQ(SPRITEN, 0);
    IMAGE_EXIT();
    reset_mylog();
    std::vector<std::string> lines = split_lines(read_file("log.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("image mempack released"), std::string::npos);
    EXPECT_NE(lines[1].find("image done"), std::string::npos);
    EXPECT_NE(lines[2].find("image sprite memory released"), std::string::npos);
    EXPECT_NE(lines[3].find("image done"), std::string::npos);
}

TEST(ImageExit, ModuleStartRegistersIt) {
    // The difference is compared, not the count itself, because other procedures may already be
    // registered.
    int before = exitproc_count();
    init_imagex();
    EXPECT_EQ(exitproc_count(), before + 1);
    run_exitprocs();
}

// ---- packs from our builder ----

const std::string TOOL = std::string(KR_BINARY_DIR) + "/tools/imgpack/imgpack";

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes an RGBA image in the PAM format: a text header, then 4 bytes per pixel, top row first and
// each row from left to right. AT is called once for each pixel and gives its colour.
void write_pam(const std::string& PATH, int32_t W, int32_t H, const std::function<Rgba(int32_t, int32_t)>& AT) {
    std::string s = "P7\nWIDTH " + std::to_string(W) + "\nHEIGHT " + std::to_string(H) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int32_t y = 0; y < H; y++)
        for (int32_t x = 0; x < W; x++) {
            Rgba p = AT(x, y);
            s += static_cast<char>(p.r);
            s += static_cast<char>(p.g);
            s += static_cast<char>(p.b);
            s += static_cast<char>(p.a);
        }
    write_file(PATH, s);
}

// The tool's messages go to its standard error; the shell joins them to what we read.
ProcessResult run_tool(const std::string& ARGS) {
    // The path of the tool is quoted against spaces, while ARGS is left for the shell to split
    // into words. It runs in the current folder, so the relative names in ARGS are files of the
    // test's TempDir.
    return run_process("/bin/sh", {"-c", "'" + TOOL + "' " + ARGS + " 2>&1"}, ".");
}

// Twice the signed area of the ring's polygon as seen on screen (x right, y up): positive
// when NEXT runs counter-clockwise.  A knot's screen place is (-Y, -X).
double ring_area2(KNOTPTR START, int32_t N) {
    // Sums the cross products of neighbouring knots (the shoelace formula). The ring must be
    // closed and have N knots: a null NEXT would be followed, and a wrong N would leave the
    // polygon open. The callers use only the sign.
    double a = 0;
    KNOTPTR k = START;
    for (int32_t i = 0; i < N; i++) {
        KNOTPTR n = k->NEXT;
        a += (-k->Y) * (-n->X) - (-n->Y) * (-k->X);
        k = n;
    }
    return a;
}

TEST(Imgpack, BuiltPackReadsBackWithTreeRingAndScans) {
    // Goes the whole way from images and a manifest through the tool to the game's reader, so it
    // fails when the two disagree about the format.
    TempDir dir;
    // A 20 x 10 opaque block, cells of 5: two rows of four leaves, all on the outline.
    write_pam("block.pam", 20, 10, [](int32_t x, int32_t y) {
        return Rgba{uint8_t(x * 10), uint8_t(y * 20), 200, 255};
    });
    // The marker image has the default name, as the manifest does not give one. Red marks scan 0
    // and green marks scan 1; the green is 0, 250, 10, so a colour need not match exactly. No
    // pixel marks scan 2.
    write_pam("block.scan.pam", 20, 10, [](int32_t x, int32_t y) {
        if (y == 2 && (x == 3 || x == 15)) return Rgba{255, 0, 0, 255};
        if (y == 8 && x == 10) return Rgba{0, 250, 10, 255};
        return Rgba{0, 0, 0, 0};
    });
    // An L whose inner corner is transparent, with alpha.
    write_pam("ell.pam", 12, 12, [](int32_t x, int32_t y) {
        bool in = x < 4 || y >= 8;
        return Rgba{255, 255, 255, uint8_t(in ? 255 : 0)};
    });
    // The comment and the blank line must not become sprites, and the order of the rest decides
    // the sprite numbers.
    write_file("sprites.txt",
               "# test sprites\r\n"
               "block  block.pam  tree cell=5 scans=3\r\n"
               "\r\n"
               "ell    ell.pam    tree cell=4 repeat\r\n"
               "plain  ell.pam\r\n");
    ProcessResult r = run_tool("--pack imgpack.dat --list imglist.txt sprites.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file("imglist.txt"), "block\r\nell\r\nplain\r\n");

    READ_IMGPACK("imgpack.dat", 1.5);
    ASSERT_EQ(SPRITEN, 3);
    const SPRITETYP& b = SPRITELIST[0];
    EXPECT_EQ(b.B, 20);
    EXPECT_EQ(b.H, 10);
    EXPECT_EQ(b.PN, 200);
    // Every pixel is opaque, so the tool drops the alpha byte; the L below has clear pixels and
    // keeps 4 bytes.
    EXPECT_EQ(b.BPP, 3);
    EXPECT_EQ(b.INTFORM, -1);
    EXPECT_DOUBLE_EQ(b.BFAK, 1.0);
    // A full chain: 20x10, 10x5, 5x2, 2x1, 1x1.
    ASSERT_EQ(b.MIPMAPN, 4);
    // Each side is halved and rounded down but never below 1, so the height stays at 1 while the
    // width still goes from 2 to 1.
    const int32_t w[] = {20, 10, 5, 2, 1}, h[] = {10, 5, 2, 1, 1};
    for (int j = 0; j <= 4; j++) {
        EXPECT_EQ(b.B2[j], w[j]);
        EXPECT_EQ(b.H2[j], h[j]);
        EXPECT_EQ(b.SIZE[j], w[j] * h[j] * 3);
    }
    // Row 0 first, blue-green-red: pixel (3, 1) is red 30, green 20, blue 200.
    const uint8_t* p = b.DATA[0] + (1 * 20 + 3) * 3;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 30);
    // Scans in marker order, row by row.
    ASSERT_EQ(b.SCANN, 3);
    ASSERT_EQ(b.SCAN[0].PIXN, 2);
    EXPECT_EQ(b.SCAN[0].FIRSTPIX[0].X, 3);
    EXPECT_EQ(b.SCAN[0].FIRSTPIX[0].Y, 2);
    EXPECT_EQ(b.SCAN[0].FIRSTPIX[1].X, 15);
    ASSERT_EQ(b.SCAN[1].PIXN, 1);
    EXPECT_EQ(b.SCAN[1].FIRSTPIX[0].X, 10);
    EXPECT_EQ(b.SCAN[1].FIRSTPIX[0].Y, 8);
    // A scan without markers keeps its place with no pixels, so that scan numbers do not shift.
    EXPECT_EQ(b.SCAN[2].PIXN, 0);

    // The tree: eight leaves on the ring; the top left one faces up and left.
    ASSERT_NE(b.TREE, nullptr);
    ASSERT_EQ(b.INDEXN, 8);
    EXPECT_DOUBLE_EQ(b.TREE->B, 30);
    EXPECT_DOUBLE_EQ(b.TREE->H, 15);
    EXPECT_DOUBLE_EQ(b.TREE->X, 0);
    EXPECT_DOUBLE_EQ(b.TREE->Y, 0);
    KNOTPTR topleft = nullptr;
    // Walks by ring number and checks that each NEXT is answered by the PRED of its neighbour and
    // that leaf 7 leads back to leaf 0.
    for (int32_t i = 0; i < 8; i++) {
        KNOTPTR k = FIND_KNOT_INDEX(b.TREE, i);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->NEXT->PRED, k);
        EXPECT_EQ(k->NEXT->INDEX, (i + 1) % 8);
        EXPECT_DOUBLE_EQ(k->B, 7.5);
        // The centres have a Y of 11.25, 3.75, -3.75 or -11.25, so only the leftmost column is
        // above 10; a negative X picks its upper leaf.
        if (k->X < 0 && k->Y > 10) topleft = k;
    }
    ASSERT_NE(topleft, nullptr);
    // The knot's X runs down the image and its Y to the left, both from the centre and scaled: the
    // cell centre (2.5, 2.5) gives X = -3.75 and Y = 11.25.
    EXPECT_DOUBLE_EQ(topleft->X, (2.5 - 5) * 1.5);
    EXPECT_DOUBLE_EQ(topleft->Y, (10 - 2.5) * 1.5);
    EXPECT_EQ(topleft->BORDER, 2 | 4);
    // Counter-clockwise on screen: from the top left corner down the left side.
    EXPECT_GT(topleft->NEXT->X, topleft->X);
    EXPECT_DOUBLE_EQ(topleft->NEXT->Y, topleft->Y);
    // The leaf below shares the bit 4 with the top left one, so 4 is the left side, which leaves 2
    // for up and 8 for down.
    EXPECT_EQ(topleft->NEXT->BORDER, 4 | 8);
    // The leaf centres span 22.5 x 7.5, so one full round counter-clockwise gives 337.5, and the
    // wrong direction gives the same number negative.
    EXPECT_GT(ring_area2(topleft, 8), 0);

    // The L: alpha kept, the inner corner's leaves face into the notch, the ring goes round.
    const SPRITETYP& l = SPRITELIST[1];
    EXPECT_EQ(l.BPP, 4);
    EXPECT_TRUE(l.REPEATABLE);
    // The left column has 4 * 12 pixels and the rest of the foot 8 * 4, together 80.
    EXPECT_EQ(l.PN, 4 * 12 + 8 * 4);
    ASSERT_NE(l.TREE, nullptr);
    EXPECT_EQ(l.INDEXN, 5);  // 3 x 3 cells less the 2 x 2 notch, all on the outline
    KNOTPTR start = FIND_KNOT_ANYINDEX(l.TREE);
    ASSERT_NE(start, nullptr);
    // The five centres close to a triangle with two sides of 12, so twice its area is 144.
    EXPECT_GT(ring_area2(start, l.INDEXN), 0);
    // The leaf beside the notch at the left column's middle faces right into it.
    bool facing_notch = false;
    for (int32_t i = 0; i < l.INDEXN; i++) {
        KNOTPTR k = FIND_KNOT_INDEX(l.TREE, i);
        // In the middle row only the left column is opaque, so X at 0 and Y above 0 fit one leaf.
        // The bit 1 is the right side, where the notch is.
        if (std::fabs(k->X - 0) < 1e-9 && k->Y > 0) facing_notch = (k->BORDER & 1) != 0;
    }
    EXPECT_TRUE(facing_notch);
    // A sprite without the tree option has none, nor scans.
    EXPECT_EQ(SPRITELIST[2].TREE, nullptr);
    EXPECT_EQ(SPRITELIST[2].SCAN, nullptr);
    EXPECT_EQ(SPRITELIST[2].PN, 80);
}

// Each manifest has one mistake, and the message must name the line or the image it comes from. No
// case may leave a pack behind, which also keeps the check for the next case meaningful.
TEST(Imgpack, BadInputIsReportedWithItsPlace) {
    struct Case {
        const char* manifest;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a one.pam\r\na one.pam\r\n", "sprites.txt:2: a is named twice"},
        {"a one.pam fancy\r\n", "sprites.txt:1: unknown option fancy"},
        {"a one.pam cell=0\r\n", "sprites.txt:1: 0 is not a number from 1 to 256"},
        {"a//b one.pam\r\n", "sprites.txt:1: a//b cannot be a sprite name"},
        {"a\r\n", "sprites.txt:1: a name and a source are needed"},
        {"a missing.pam\r\n", "missing.pam: cannot be read"},
        {"a one.pam scans=1\r\n", "one.scan.pam: cannot be read"},
        {"a one.pam scans=1 marks=small.pam\r\n", "small.pam: is 2x2, not the size asked"},
        {"a one.pam scans=1 marks=stray.pam\r\n", "stray.pam pixel 1,0 has no marker colour of scans 0..0"},
        {"a one.pam scans=1 marks=two.pam\r\n", "two.pam pixel 0,0 has no marker colour of scans 0..0"},
        {"a empty.pam tree\r\n", "a has no opaque pixel for its knot tree"},
        {"a notes.txt\r\n", "notes.txt: unknown image kind"},
    };
    TempDir dir;
    write_pam("one.pam", 4, 4, [](int32_t, int32_t) { return Rgba{9, 9, 9, 255}; });
    write_pam("empty.pam", 4, 4, [](int32_t, int32_t) { return Rgba{9, 9, 9, 0}; });
    write_pam("small.pam", 2, 2, [](int32_t, int32_t) { return Rgba{0, 0, 0, 0}; });
    // One grey pixel, which is no marker colour; the clear pixels around it must not be reported
    // although they are grey too.
    write_pam("stray.pam", 4, 4, [](int32_t x, int32_t y) {
        return Rgba{128, 128, 128, uint8_t(x == 1 && y == 0 ? 255 : 0)};
    });
    // Green is the marker of scan 1, but the manifest asks for one scan, so only scan 0 exists.
    write_pam("two.pam", 4, 4, [](int32_t x, int32_t y) {
        return Rgba{0, 255, 0, uint8_t(x == 0 && y == 0 ? 255 : 0)};
    });
    write_file("notes.txt", "hello");
    for (const Case& c : cases) {
        write_file("sprites.txt", c.manifest);
        ProcessResult r = run_tool("--pack imgpack.dat --list imglist.txt sprites.txt");
        EXPECT_EQ(r.status, 1) << c.manifest;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.manifest << " -> " << r.out;
        EXPECT_FALSE(file_exists("imgpack.dat")) << c.manifest;
    }
    ProcessResult help = run_tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: imgpack"), std::string::npos);
    // A command line without a manifest ends with 2, which sets wrong use apart from bad input,
    // reported with 1.
    EXPECT_EQ(run_tool("--pack x.dat").status, 2);
}

// In the icon pure black means transparent, so the tool has to move opaque black to the nearest
// visible colour, 1, 1, 1.
TEST(Imgpack, IconIsABmpWithBlackForTransparent) {
    TempDir dir;
    write_pam("icon.pam", 3, 2, [](int32_t x, int32_t y) {
        if (x == 0) return Rgba{0, 0, 0, 255};  // opaque black must stay visible
        if (x == 1) return Rgba{200, 100, 50, 255};
        // In row 1 the alpha is 10 and not 0, so this also shows that a faint pixel counts as
        // transparent.
        return Rgba{250, 250, 250, uint8_t(y * 10)};  // transparent
    });
    write_pam("one.pam", 1, 1, [](int32_t, int32_t) { return Rgba{1, 2, 3, 255}; });
    write_file("sprites.txt", "one one.pam\n");
    ProcessResult r = run_tool("--pack p.dat --list l.txt --icon icon.pam icon.bmp sprites.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    std::string bmp = read_file("icon.bmp");
    // 54 bytes of header, then two rows: 3 pixels of 3 bytes are 9, padded to 12, as BMP rows end
    // on a multiple of 4.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Bottom row first: row y = 1, then y = 0; pixels blue, green, red.
    const std::string row1 = bmp.substr(54, 9);
    // The length is given because the text ends in zero bytes, at which a plain literal would
    // stop.
    EXPECT_EQ(row1, std::string("\x01\x01\x01\x32\x64\xc8\x00\x00\x00", 9));
}

// ---- the demo data's pack, as the game will see it ----

TEST(DemoPack, HoldsTheSpritesStartUpNeedsWithTreesAndMounts) {
    const std::string grafic = std::string(KR_BINARY_DIR) + "/tree-gen/grafic/";
    ASSERT_TRUE(file_exists(grafic + "imgpack.dat")) << "the build makes it";
    READ_IMGPACK(grafic + "imgpack.dat", 1.5);
    std::vector<std::string> names = split_lines(read_file(grafic + "imglist.txt"));
    // A sprite is found by the position of its name in the list, so the two must have the same
    // length before any name is looked up.
    ASSERT_EQ(static_cast<int32_t>(names.size()), SPRITEN);
    // Returns null for an unknown name; the result points into SPRITELIST and holds only until
    // another pack is read.
    auto sprite = [&](const std::string& NAME) -> const SPRITETYP* {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == NAME) return &SPRITELIST[i];
        return nullptr;
    };
    for (const char* n :
         {"im_element_bg", "im_player_arrow", "im_player_target_cursor", "im_multi_globe", "im_multi_weapon_dummy"})
        EXPECT_NE(sprite(n), nullptr) << n;
    ASSERT_NE(sprite("im_element_bg"), nullptr);
    EXPECT_TRUE(sprite("im_element_bg")->REPEATABLE);
    for (const char* n : {"im_terran_ship_player", "im_vesk_ship_raider"}) {
        const SPRITETYP* s = sprite(n);
        ASSERT_NE(s, nullptr) << n;
        ASSERT_NE(s->TREE, nullptr) << n;
        EXPECT_EQ(s->SCANN, 3) << n;
        EXPECT_GT(s->SCAN[0].PIXN, 0) << n << " has guns";
        EXPECT_GT(s->SCAN[2].PIXN, 0) << n << " has engines";
        // Engines sit in the lower half (the tail), guns above them.
        EXPECT_GT(s->SCAN[2].FIRSTPIX[0].Y, s->H / 2) << n;
        EXPECT_LT(s->SCAN[0].FIRSTPIX[0].Y, s->SCAN[2].FIRSTPIX[0].Y) << n;
    }
    for (const char* n : {"im_terran_ship_player", "im_vesk_ship_raider", "im_rock_asteroid_01"}) {
        const SPRITETYP* s = sprite(n);
        ASSERT_NE(s, nullptr) << n;
        ASSERT_GT(s->INDEXN, 8) << n;
        KNOTPTR k = FIND_KNOT_INDEX(s->TREE, 0);
        ASSERT_NE(k, nullptr) << n;
        // Confirms the ring's direction before the loop below relies on NEXT to visit each outline
        // knot.
        EXPECT_GT(ring_area2(k, s->INDEXN), 0) << n;
        // Every outline knot lies within the sprite's drawn half size (scale 1.5).
        for (int32_t i = 0; i < s->INDEXN; i++, k = k->NEXT) {
            // Half the size times 1.5 is 0.75 of it. X is held against the height and Y against
            // the width because the knot axes are turned against the image.
            EXPECT_LE(std::fabs(k->X), s->H * 0.75) << n;
            EXPECT_LE(std::fabs(k->Y), s->B * 0.75) << n;
            // A leaf on the outline must have at least one open side.
            EXPECT_NE(k->BORDER, 0) << n;
        }
        // At least a quarter of the image is opaque, so a nearly empty picture would be noticed.
        EXPECT_GT(s->PN, s->B * s->H / 4) << n;
    }
}

}  // namespace
