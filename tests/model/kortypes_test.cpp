// The definition store: packed record layouts, the arrays, the race profiles and the loader of
// the definition folders.
#include "kordefs_fixture.h"

namespace {

// Packs a record into a buffer of exactly its packed size. The buffer starts as 0xAA rather than
// zero, so a check for a zero byte proves that PACK_RECORD wrote it.
template <class REC>
std::vector<uint8_t> packed(const REC& R) {
    std::vector<uint8_t> b(static_cast<size_t>(packed_end<REC>()), 0xAA);
    PACK_RECORD(R, b.data());
    return b;
}

// Builds the value byte by byte, lowest byte first, so the result does not depend on the machine's
// byte order: 04 03 02 01 gives 0x01020304. The four bytes from OFS on must lie inside the buffer.
uint32_t u32_at(const std::vector<uint8_t>& B, int32_t OFS) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(B[static_cast<size_t>(OFS + i)]) << (8 * i);
    return v;
}

double f64_at(const std::vector<uint8_t>& B, int32_t OFS) {
    // The low half comes first. The high half is widened before the shift, since shifting a 32-bit
    // value by 32 is undefined.
    uint64_t u = u32_at(B, OFS) | static_cast<uint64_t>(u32_at(B, OFS + 4)) << 32;
    double d;
    // Copying the bits is the defined way to read them as a floating-point value; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&d, &u, 8);
    return d;
}

float f32_at(const std::vector<uint8_t>& B, int32_t OFS) {
    uint32_t u = u32_at(B, OFS);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Gives every field of a record a value of its own, from its offset.
struct fill_fields {
    // Shifts all values together. With seed 1 an int32_t at offset 512 gets 512 * 7 - 1000 + 1 =
    // 2585, and one at offset 0 gets -999, so negative numbers are covered as well.
    int32_t seed = 1;
    void set(int32_t OFS, int32_t& V) { V = OFS * 7 - 1000 + seed; }
    // The high bit is set, so a detour through a signed or narrower type would show.
    void set(int32_t OFS, uint32_t& V) { V = 0xF0000000u + static_cast<uint32_t>(OFS) + static_cast<uint32_t>(seed); }
    // Steps of an eighth, and of a half for float below, are exact in binary, so the values can be
    // compared without a tolerance.
    void set(int32_t OFS, double& V) { V = OFS + 0.125 * seed; }
    void set(int32_t OFS, float& V) { V = static_cast<float>(OFS) * 0.5f + static_cast<float>(seed); }
    // With seed 1 this is true at even offsets and false at odd ones.
    void set(int32_t OFS, bool& V) { V = (OFS + seed) % 2 == 1; }
    void set(int32_t OFS, std::string& V) { V = "text at " + std::to_string(OFS + seed); }
    template <class T, size_t N>
    void set(int32_t OFS, T (&V)[N]) {
        // Each element is filled by its own offset, so swapped elements are noticed. For an array
        // of arrays this overload calls itself: a row of four floats advances by 16, an element by
        // 4.
        for (size_t i = 0; i < N; i++) set(OFS + static_cast<int32_t>(i) * packed_size<T>(), V[i]);
    }
    template <class T>
    void operator()(int32_t OFS, T& F) {
        set(OFS, F);
    }
};

// Fills a record, packs it, unpacks it into a fresh one and compares both the fields and the bytes
// of a second packing. It cannot tell whether the offsets are right, as a shift made alike in both
// directions cancels out; the fixed offsets in the first test below cover that.
template <class REC>
void expect_round_trip(const char* NAME) {
    SCOPED_TRACE(NAME);
    REC r;
    PACKED_FIELDS(r, fill_fields{});
    std::vector<uint8_t> bytes = packed(r);
    REC back;
    std::string why;
    EXPECT_TRUE(UNPACK_RECORD(back, bytes.data(), why)) << why;
    // The result lists the offsets of fields that differ, so a failure names the place in the
    // record.
    EXPECT_EQ(differing_fields(back, r, 0), std::vector<int32_t>{});
    EXPECT_EQ(packed(back), bytes);
}

}  // namespace

// Pins byte positions with literal numbers. Inserting, removing or resizing a field moves the ones
// behind it and fails here, even where packing and unpacking still agree with each other.
TEST(PackedLayout, FieldsSitAtTheirOffsets) {
    SHIPMODELTYP s;
    s.NAM[1] = "AB";
    s.RACE = 0x01020304;
    s.TARGPRESET[19] = 0xFFFFFFFEu;
    s.EXPLOSIONTXT = "ex_hit";
    s.FAHEAD = 1.5;
    s.HOVER = true;
    std::vector<uint8_t> b = packed(s);
    ASSERT_EQ(b.size(), 2014u);
    // A text is a length byte followed by its characters. A ship name takes 256 bytes, so NAM[1]
    // starts at 256 and RACE follows the two names at 512.
    EXPECT_EQ(b[256], 2);
    EXPECT_EQ(b[257], 'A');
    EXPECT_EQ(b[258], 'B');
    EXPECT_EQ(b[259], 0);  // the rest of a text entry is zero
    EXPECT_EQ(u32_at(b, 512), 0x01020304u);
    EXPECT_EQ(b[512], 0x04);  // little-endian
    // The last of twenty four-byte entries: the array starts at 857 - 19 * 4 = 781.
    EXPECT_EQ(u32_at(b, 857), 0xFFFFFFFEu);
    EXPECT_EQ(b[1525], 6);
    EXPECT_EQ(f64_at(b, 1981), 1.5);
    // HOVER is the last field, one byte at 2013, which gives the total of 2014 checked above.
    EXPECT_EQ(b[2013], 1);

    WEAPONMODELTYP w;
    w.TURNTYP = 3;
    w.SOUND = -1;
    b = packed(w);
    EXPECT_EQ(u32_at(b, 609), 3u);
    // The signed -1 is stored as four bytes of 0xFF.
    EXPECT_EQ(u32_at(b, 759), 0xFFFFFFFFu);

    MISSLEMODELTYP m;
    m.CREATEOBJ = 9;
    m.COLOR[3] = 0.25f;
    m.COLORADD = true;
    b = packed(m);
    EXPECT_EQ(u32_at(b, 806), 9u);
    EXPECT_EQ(f32_at(b, 848), 0.25f);
    // The flag follows COLOR[3] directly: 848 + 4 = 852, with no padding in between.
    EXPECT_EQ(b[852], 1);

    PARTICLEMODELTYP p;
    p.COLORCHANGING[0] = 2.0f;
    p.STATMAXN = 5;
    b = packed(p);
    EXPECT_EQ(f32_at(b, 183), 2.0f);
    EXPECT_EQ(u32_at(b, 224), 5u);

    BEAMMODELTYP bm;
    bm.COLORFRONT[1][2] = 0.5f;
    bm.RAYORDER[3] = 2;
    b = packed(bm);
    // Rows lie one after the other with four floats each, so entry [1][2] has index 6 and sits at
    // 371 + 24 = 395.
    EXPECT_EQ(f32_at(b, 371 + (4 + 2) * 4), 0.5f);
    EXPECT_EQ(u32_at(b, 655), 2u);

    PASSIVEMODELTYP ps;
    ps.EXPLOSIONTXT = "ex";
    ps.CARRYEXPLOSION = 4;
    b = packed(ps);
    EXPECT_EQ(b[597], 2);
    EXPECT_EQ(u32_at(b, 901), 4u);

    CHAINMODELTYP c;
    c.DURATION = 8;
    EXPECT_EQ(u32_at(packed(c), 50), 8u);
    SPAWNMODELTYP sp;
    sp.IMAGE[19] = 12;
    // Again the last of twenty entries, so the array starts at 380 - 76 = 304.
    EXPECT_EQ(u32_at(packed(sp), 380), 12u);
    EMITTERMODELTYP e;
    e.TEMPOOFS = -2;
    EXPECT_EQ(f64_at(packed(e), 68), -2.0);
    EXPLOSIONMODELTYP ex;
    ex.INHERITCREATOR = true;
    EXPECT_EQ(packed(ex)[472], 1);
    EFFECTMODELTYP fx;
    fx.FXSPREADMASK = 0x80000000u;
    EXPECT_EQ(u32_at(packed(fx), 49), 0x80000000u);
}

TEST(PackedLayout, EveryKindReadsBackWhatWasPacked) {
    expect_round_trip<SHIPMODELTYP>("ship");
    expect_round_trip<WEAPONMODELTYP>("gun");
    expect_round_trip<MISSLEMODELTYP>("missile");
    expect_round_trip<EXPLOSIONMODELTYP>("explosion");
    expect_round_trip<EFFECTMODELTYP>("effect");
    expect_round_trip<PARTICLEMODELTYP>("particle");
    expect_round_trip<PASSIVEMODELTYP>("passive");
    expect_round_trip<BEAMMODELTYP>("beam");
    expect_round_trip<CHAINMODELTYP>("chain");
    expect_round_trip<SPAWNMODELTYP>("spawn");
    expect_round_trip<EMITTERMODELTYP>("emitter");
}

// Unpacking is strict about booleans, while packing shortens a long text without an error.
TEST(PackedLayout, LongTextsAreCutAndBadBooleansRefused) {
    SPAWNMODELTYP s;
    s.NAM = std::string(300, 'n');
    std::vector<uint8_t> b = packed(s);
    // The length is held in one byte, so 255 characters are the most a text can have; the other 45
    // of the 300 are lost.
    EXPECT_EQ(b[0], 255);
    SPAWNMODELTYP back;
    std::string why;
    EXPECT_TRUE(UNPACK_RECORD(back, b.data(), why));
    EXPECT_EQ(back.NAM, std::string(255, 'n'));

    CHAINMODELTYP c;
    b = packed(c);
    b[45] = 2;  // PERMANENT
    CHAINMODELTYP cb;
    // A refused record gives false, and the reason names the byte and its offset.
    EXPECT_FALSE(UNPACK_RECORD(cb, b.data(), why));
    EXPECT_EQ(why, "boolean byte 2 at offset 45");
}

// Allocation takes the array, the number of records and the text for the fatal error.
TEST_F(DefTree, ArraysAreAllocatedZeroedAndFreedOnce) {
    ASSERT_TRUE(allocate_objarray(CHAINARRAY, 3, "chainarray out of memory"));
    ASSERT_EQ(CHAINARRAY.size(), 3u);
    EXPECT_EQ(CHAINARRAY[2].SPRINGN, 0);
    EXPECT_FALSE(CHAINARRAY[2].COLLIDE);

    // One record more than DEFARRAYMAXN is refused with the caller's text, and the array stays
    // empty.
    EXPECT_THROW(allocate_objarray(SHIPARRAY, DEFARRAYMAXN + 1, "shiparray out of memory"), HalvornError);
    EXPECT_EQ(error_message(), "shiparray out of memory");
    EXPECT_TRUE(SHIPARRAY.empty());
    reset_myerror();

    // Some arrays loaded, some not: the release frees what there is, and may run again.
    PASSIVEARRAY.resize(2);
    free_definition_arrays();
    free_definition_arrays();
    EXPECT_TRUE(CHAINARRAY.empty());
    EXPECT_TRUE(PASSIVEARRAY.empty());
    // Capacity 0 means the memory itself was given back; clear() alone would keep it.
    EXPECT_EQ(CHAINARRAY.capacity(), 0u);

    // At exit the data model logs what it released.
    WEAPONARRAY.resize(1);
    PROGEXIT();
    EXPECT_TRUE(WEAPONARRAY.empty());
    const std::vector<std::string> l = log();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()),
              (std::vector<std::string>{"object-definitions released", "namelists released", "end"}));
}

// The file holds 21 values per race in one run, so value v of race r is number r * 21 + v. Labels
// and comment lines play no part in the assignment.
TEST_F(DefTree, RaceProfiles) {
    // The list comes first, because the array gets one profile per listed race.
    set_list(RACEDEFNAMELIST, {"terran", "vesk", "korr"});
    ASSERT_TRUE(allocate_race_array());
    ASSERT_EQ(RACEARRAY.size(), 3u);
    std::vector<std::string> lines = {"// three races, 21 values each"};
    // Number i has the value i + 0.5, so an expected value shows its own place in the file.
    for (int32_t i = 0; i < 63; i++) {
        if (i % 21 == 0) lines.push_back("// race " + std::to_string(i / 21));
        lines.push_back("Value" + std::to_string(i) + ": " + std::to_string(i) + ".5");
    }
    // Two comment lines come first, so value 0 is at lines[2] and value 3 at lines[5]. Its label
    // says HPFactor, yet HPFACTOR keeps the 0.5 from value 0.
    lines[5] = "HPFactor: much";  // the fourth value of race 0
    lines[6] = "Shield:";         // and the fifth
    write_lines("objectdef/profiles.txt", lines);
    READ_RACEDEFS();
    EXPECT_FALSE(ISERROR());
    EXPECT_EQ(RACEARRAY[0].HPFACTOR, 0.5);
    EXPECT_EQ(RACEARRAY[0].TURNING, 0.0);
    EXPECT_EQ(RACEARRAY[0].FAHEAD, 0.0);
    EXPECT_EQ(RACEARRAY[0].FBACK, 5.5);
    EXPECT_EQ(RACEARRAY[1].HPFACTOR, 21.5);
    // Number 21 + 7 = 28; the last value of this race is number 21 + 20 = 41.
    EXPECT_EQ(RACEARRAY[1].SPECIAL[0], 28.5);
    EXPECT_EQ(RACEARRAY[1].IMMUNE[6], 41.5);
    EXPECT_EQ(RACEARRAY[2].IMMUNE[6], 62.5);
    EXPECT_EQ(log().back(), "race-profiles read");

    // A short file: every missing value is its last value line's.
    write_lines("objectdef/profiles.txt", {"HPFactor: 2", "ShieldFactor: 0.75"});
    READ_RACEDEFS();
    EXPECT_EQ(RACEARRAY[0].HPFACTOR, 2.0);
    EXPECT_EQ(RACEARRAY[0].SHIELD, 0.75);
    EXPECT_EQ(RACEARRAY[0].IMMUNE[6], 0.75);
    // The repeat carries on across races: this is number 62, the last of all, and still 0.75.
    EXPECT_EQ(RACEARRAY[2].IMMUNE[6], 0.75);

    std::filesystem::remove("objectdef/profiles.txt");
    EXPECT_THROW(READ_RACEDEFS(), HalvornError);
    EXPECT_EQ(error_message(), "file profiles.txt 2");
}

// Follows a whole load through its log, then breaks single folders to see it stop.
TEST_F(DefTree, TheLoaderListsEveryFolderThenReadsTheFiles) {
    // Folder name and the word used in the log, in the order in which folders are listed. The
    // plural is written out because "spawners" does not follow from "spawn".
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"ship", "ships"},           {"weapon", "weapons"},   {"rocket", "rockets"}, {"missile", "missiles"},
        {"explosion", "explosions"}, {"beam", "beams"},       {"chain", "chains"},   {"effect", "effects"},
        {"particle", "particles"},   {"passive", "passives"}, {"spawn", "spawners"}, {"emitter", "emitters"}};
    // One-line files: every value "0", a valid mask and an unknown name.
    for (const auto& [kind, what] : kinds) write_lines(std::string("objectdef/") + kind + "/b_" + kind + ".txt", {"0"});
    // Written after b_ship.txt but expected before it, so the list does not keep the order of
    // creation. The next two files must not be listed: one has another extension, the other a
    // leading dot.
    write_lines("objectdef/ship/a_second.txt", {"0"});
    write_lines("objectdef/ship/readme.md", {"not a definition"});
    write_lines("objectdef/ship/.hidden.txt", {"0"});
    set_list(RACEDEFNAMELIST, {"terran"});
    // A single value is enough, since the missing ones repeat it; IMMUNE[6] is therefore 1.0.
    write_lines("objectdef/profiles.txt", {"Factor: 1"});

    READ_DEFS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(SHIPNAMELIST.LIST, (std::vector<std::string>{"a_second", "b_ship"}));
    EXPECT_EQ(SHIPARRAY.size(), 2u);
    EXPECT_EQ(EMITTERARRAY.size(), 1u);
    EXPECT_EQ(RACEARRAY[0].IMMUNE[6], 1.0);
    std::vector<std::string> expected = {"race-profiles read"};
    for (const auto& [kind, what] : kinds)
        expected.push_back((std::string(kind) == "ship" ? "2 " : "1 ") + std::string(what) + " listed");
    // The reading order differs from the listing order: explosions are read before ships, although
    // ships are listed first. No file is read before all twelve folders are listed.
    for (const char* k : {"explosions", "ships", "weapons", "rockets", "missiles", "beams", "chains", "effects",
                          "particles", "passives", "spawners", "emitters"})
        expected.push_back(std::string(k) + " read");
    std::vector<std::string> seen;
    // Lines that begin with WARNING are left out, so that only the steps and their order are
    // compared.
    for (const std::string& l : log())
        if (l.rfind("WARNING", 0) != 0) seen.push_back(l);
    EXPECT_EQ(seen, expected);

    // A folder without definitions stops the load, like a missing one.
    for (const char* kind : {"chain", "ship"}) {
        // The order of the two kinds matters. Ships are listed first, so chain must fail while
        // ship is still complete; afterwards ship fails first, although chain is missing by then.
        SCOPED_TRACE(kind);
        for (const auto& f : std::filesystem::directory_iterator(std::string("objectdef/") + kind))
            std::filesystem::remove(f.path());
        EXPECT_THROW(READ_DEFS(), HalvornError);
        EXPECT_EQ(error_message(), std::string("directory objectdef/") + kind + " could not be read");
        reset_myerror();
        // This removes a folder only when it is empty, which the loop above has seen to.
        std::filesystem::remove(std::string("objectdef/") + kind);
        EXPECT_THROW(READ_DEFS(), HalvornError);
        EXPECT_EQ(error_message(), std::string("directory objectdef/") + kind + " could not be read");
        reset_myerror();
    }
}
