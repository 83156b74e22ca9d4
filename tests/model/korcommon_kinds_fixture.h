// The names, sprites and samples that the rich fixtures of projectiles, explosions, effects,
// particle sources, passives, beams, chains, spawners and emitters refer to, on top of the
// ship and gun fixtures' tree.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kordefs_fixture.h"

using CHANGES = std::vector<std::pair<std::string, std::string>>;

struct KindTree : RichTree {
    void SetUp() override {
        RichTree::SetUp();
        set_list(SPRITENAMELIST, {"im_hull", "im_debris", "im_glow", "im_spark"});
        SPRITEN = 4;
        set_list(MISSLENAMELIST, {"ms_field", "ms_shard", "ms_shock"});
        set_list(PASSIVENAMELIST, {"ps_wreck", "ps_rock", "ps_shard"});
        PASSIVEARRAY.assign(3, PASSIVEMODELTYP{});
        set_list(PSTYPDEFNAMELIST, {"rock", "metal", "wreck"});
        set_list(SAMPLEFILES, {"sn_engine.wav", "sn_wake.wav", "sn_boom.wav", "sn_hiss.wav"});
        set_list(EMITTERNAMELIST, {"em_hum", "em_crackle"});
    }

    // Writes fixture NAME of tests/fixtures/korcommon, with CHANGES, into the folder of file
    // entry FID and reads it with READ into M; false when a fatal error ended the reading.
    template <class REC>
    bool read_rich(int32_t FID, const std::string& NAME, bool (*READ)(DEFREADER&, REC&), REC& M,
                   const CHANGES& CHANGED = {}) {
        write_lines(FILES[FID].DIRNAME + "/" + NAME, fixture_lines(NAME, CHANGED));
        return read_def(FID, NAME.substr(0, NAME.rfind('.')), READ, M);
    }

    // The fixture's text as a writer writes it: its lines without comments, each ended by CR LF.
    static std::string fixture_text(const std::string& NAME) {
        std::string text;
        for (const std::string& l : fixture_lines(NAME)) text += l + "\r\n";
        return text;
    }
};

// The packed offsets of a record's fields, for messages.
inline std::string offsets_text(const std::vector<int32_t>& OFFSETS) {
    std::string s;
    for (int32_t o : OFFSETS) s += std::to_string(o) + " ";
    return s;
}
