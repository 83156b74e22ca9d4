// The shared data folder laid out like the data tree's definition folders, with every definition
// list and array empty; everything is restored afterwards.
#pragma once
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/packedlayout.h"
#include "support/datadir_fixture.h"

// The static vector is built once and hands out pointers to the global lists. clear_store() walks
// it, so a definition list left out here would carry its names into the next test.
inline const std::vector<STRINGLIST*>& definition_lists() {
    static const std::vector<STRINGLIST*> lists = {
        &SHIPNAMELIST,    &WEAPONNAMELIST, &ROCKETNAMELIST,   &MISSLENAMELIST,  &EXPLOSIONNAMELIST, &BEAMNAMELIST,
        &CHAINNAMELIST,   &EFFECTNAMELIST, &PARTICLENAMELIST, &PASSIVENAMELIST, &SPAWNNAMELIST,     &EMITTERNAMELIST,
        &RACEDEFNAMELIST, &SPRITENAMELIST, &WPTYPDEFNAMELIST, &WPTYPNAMELIST,   &PSTYPDEFNAMELIST,  &SAMPLEFILES};
    return lists;
}

// Gives each test an empty store: clear_store() runs once the folders are made and again before
// the base class tears down, so names, records and sprites of one test do not reach the next.
struct DefTree : DataFolder {
    void SetUp() override {
        DataFolder::SetUp();
        for (const char* kind : {"ship", "weapon", "rocket", "missile", "explosion", "beam", "chain", "effect",
                                 "particle", "passive", "spawn", "emitter"})
            std::filesystem::create_directories(std::string("objectdef/") + kind);
        clear_store();
    }
    void TearDown() override {
        clear_store();
        DataFolder::TearDown();
    }
    // Brings the global state back to one known start: no names, no definition records, no sprites
    // and LANGUAGE 1. PN is reset for the first 8 sprite entries only, so a test should set it for
    // no others.
    static void clear_store() {
        for (STRINGLIST* l : definition_lists()) FREE_STRINGLIST(*l);
        free_definition_arrays();
        for (int32_t i = 0; i < 8; i++) SPRITELIST[i].PN = 0;
        SPRITEN = 0;
        LANGUAGE = 1;
    }

    static void write_lines(const std::string& PATH, const std::vector<std::string>& LINES) {
        write_file(PATH, crlf(LINES));
    }
    // A warning line starts with the 9 characters of "WARNING: ", which substr removes; the tests
    // compare what remains.
    std::vector<std::string> warnings() const {
        std::vector<std::string> w;
        for (const std::string& l : log())
            if (l.rfind("WARNING: ", 0) == 0) w.push_back(l.substr(9));
        return w;
    }

    // Reads objectdef/<folder of FID>/NAME.txt with one kind's reader into M.
    template <class REC>
    static bool read_def(int32_t FID, const std::string& NAME, bool (*READ)(DEFREADER&, REC&), REC& M) {
        // The file is closed before the result goes back, so the same FID can be assigned again
        // for the next file. REC follows from both READ and M, which makes a reader of another
        // kind a compile error.
        DEFREADER r;
        r.FID = FID;
        r.FILENAME = NAME + ".txt";
        TEXT_ASSIGN(FID, r.FILENAME);
        EXPECT_EQ(TEXT_OPENREAD(FID), 0) << r.FILENAME;
        bool ok = READ(r, M);
        TEXT_CLOSE(FID);
        return ok;
    }
};

// The fields of a record in packed form: a double or single is an item of its own (arrays
// give one per element), any other field one item of its bytes.
struct packed_field_list {
    struct item {
        int32_t ofs, bytes;
        bool real;
    };
    std::vector<item> items;
    template <class T>
    void operator()(int32_t OFS, T&) {
        using E = std::remove_all_extents_t<T>;
        if constexpr (std::is_same_v<E, double> || std::is_same_v<E, float>) {
            // For a double[3] at offset 8 this gives items at 8, 16 and 24, so a differing element
            // is reported by its own offset.
            for (int32_t at = 0; at < packed_size<T>(); at += static_cast<int32_t>(sizeof(E)))
                items.push_back({OFS + at, static_cast<int32_t>(sizeof(E)), true});
        } else {
            // An integer array stays in one piece: however many elements differ, it is reported
            // once, at the offset of the field.
            items.push_back({OFS, packed_size<T>(), false});
        }
    }
};

// Compares two records field by field: reals within TOL, everything else exactly.  Returns
// the packed offsets of the fields that differ.
template <class REC>
std::vector<int32_t> differing_fields(const REC& A, const REC& B, double TOL) {
    // The walk over the empty probe yields only the layout. The values come from A and B, packed
    // into buffers of the same length, so one list of offsets serves both.
    packed_field_list fields;
    REC probe{};
    PACKED_FIELDS(probe, fields);
    std::vector<uint8_t> a(static_cast<size_t>(packed_end<REC>())), b(a.size());
    PACK_RECORD(A, a.data());
    PACK_RECORD(B, b.data());
    // Packed offsets need not suit the alignment of a double, so the bytes are copied out instead
    // of read through a pointer.
    auto real_at = [](const std::vector<uint8_t>& P, const packed_field_list::item& F) {
        if (F.bytes == 8) {
            double d;
            std::memcpy(&d, &P[static_cast<size_t>(F.ofs)], 8);
            return d;
        }
        float f;
        std::memcpy(&f, &P[static_cast<size_t>(F.ofs)], 4);
        return static_cast<double>(f);
    };
    std::vector<int32_t> diff;
    for (const packed_field_list::item& f : fields.items) {
        // A NaN on either side makes the comparison false and counts as a difference, even against
        // another NaN. A difference of exactly TOL still passes.
        bool same = f.real ? std::abs(real_at(a, f) - real_at(b, f)) <= TOL
                           : std::memcmp(&a[static_cast<size_t>(f.ofs)], &b[static_cast<size_t>(f.ofs)],
                                         static_cast<size_t>(f.bytes)) == 0;
        if (!same) diff.push_back(f.ofs);
    }
    return diff;
}

// The lines of a fixture file of tests/fixtures/korcommon, without its comment lines, with the
// values of the labels in CHANGES replaced.
inline std::vector<std::string> fixture_lines(const std::string& NAME,
                                              const std::vector<std::pair<std::string, std::string>>& CHANGES = {}) {
    std::vector<std::string> lines;
    for (const std::string& l :
         split_lines(read_file(std::string(KR_SOURCE_DIR) + "/tests/fixtures/korcommon/" + NAME)))
        if (l.find("//") == std::string::npos) lines.push_back(l);
    // With {"Name", "Bert"} the line "Name: Anna" becomes "Name: Bert". The label is all text
    // before the first colon and must match in full; every line bearing it is changed.
    for (const auto& [label, value] : CHANGES) {
        bool found = false;
        for (std::string& l : lines)
            if (l.substr(0, l.find(':')) == label) {
                l = value.empty() ? label + ":" : label + ": " + value;
                found = true;
            }
        // A label that the fixture lacks fails the test, since otherwise the change would be lost
        // and the unaltered file tested.
        EXPECT_TRUE(found) << label;
    }
    return lines;
}

// The names, profiles, sprites and explosions that the rich fixtures refer to.
struct RichTree : DefTree {
    void SetUp() override {
        // Comes first because it empties the lists and arrays that are filled below.
        DefTree::SetUp();
        set_list(RACEDEFNAMELIST, {"terran", "vesk"});
        RACEARRAY.assign(2, RACEMODELTYP{});
        RACEMODELTYP& v = RACEARRAY[1];
        v.HPFACTOR = 2, v.SHIELD = 0.5, v.ENGINE = 1.25, v.TURNING = 0.8, v.FAHEAD = 1.5, v.FBACK = 0.5, v.FSIDE = 2;
        // The braces should hold SPECIALN and DAMAGEN numbers: too many do not compile, too few
        // are filled up with 0.
        const double special[SPECIALN] = {1, 2, 0.5, 4, 1, 1, 0.25}, immune[DAMAGEN] = {1, 1, 2, 1, 0.5, 1, 2};
        for (int32_t j = 0; j < SPECIALN; j++) v.SPECIAL[j] = special[j];
        for (int32_t j = 0; j < DAMAGEN; j++) v.IMMUNE[j] = immune[j];
        set_list(EFFECTNAMELIST, {"fx_shield", "fx_impact", "fx_flame", "fx_glow"});
        set_list(SPRITENAMELIST, {"im_hull", "im_debris"});
        SPRITEN = 2;
        SPRITELIST[0].PN = 100;
        // sh_rich must stay at index 1, where read_rich_ship() puts its record.
        set_list(SHIPNAMELIST, {"sh_base", "sh_rich"});
        SHIPARRAY.assign(2, SHIPMODELTYP{});
        set_list(MISSLENAMELIST, {"ms_field"});
        set_list(WEAPONNAMELIST, {"wp_a", "wp_b"});
        set_list(ROCKETNAMELIST, {"rk_a"});
        set_list(PASSIVENAMELIST, {"ps_wreck"});
        set_list(PARTICLENAMELIST, {"pt_smoke", "pt_sparks"});
        set_list(EXPLOSIONNAMELIST, {"ex_hit_s", "ex_hit_l"});
        EXPLOSIONARRAY.assign(2, EXPLOSIONMODELTYP{});
        EXPLOSIONARRAY[0].REFAREA = 100;
        EXPLOSIONARRAY[1].REFAREA = 400;
        set_list(SAMPLEFILES, {"sn_engine.wav", "sn_wake.wav"});
        set_list(EMITTERNAMELIST, {"em_hum"});
        set_list(BEAMNAMELIST, {"bm_ray"});
        set_list(CHAINNAMELIST, {"ch_grab", "ch_hold"});
        set_list(WPTYPDEFNAMELIST, {"cannon", "laser"});
        set_list(WPTYPNAMELIST, {"Kanone", "Laser"});
    }

    // Writes the rich ship with CHANGES as objectdef/ship/sh_rich.txt and reads it into
    // SHIPARRAY[1]; false when a fatal error ended the reading.
    bool read_rich_ship(const std::vector<std::pair<std::string, std::string>>& CHANGES = {}) {
        // The file is written anew from the fixture on each call, so earlier CHANGES do not
        // linger.
        write_lines("objectdef/ship/sh_rich.txt", fixture_lines("sh_rich.txt", CHANGES));
        return read_def(FID_OSH, "sh_rich", read_ship_def, SHIPARRAY[1]);
    }
    // Unlike the ship, the gun is read into the caller's own record M.
    bool read_rich_gun(WEAPONMODELTYP& M, const std::vector<std::pair<std::string, std::string>>& CHANGES = {}) {
        write_lines("objectdef/weapon/wp_rich.txt", fixture_lines("wp_rich.txt", CHANGES));
        return read_def(FID_OWP, "wp_rich", read_gun_def, M);
    }
};
