// A working folder for the file tests of the model layer and above: the real file table
// installed in a fresh temporary folder, the log in it, fatal errors caught; the table, the text
// layer's hooks and the data modes are put back afterwards.  Each layer's fixture adds the
// folders and globals its files need.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/korcommon.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/loadsteps.h"
#include "model/namelists.h"
#include "model/tuning.h"
#include "support/krtest.h"

struct DataFolder : testing::Test {
    TempDir dir;
    FatalTrap trap;
    INSTALLATIONTYP saved = save_installation();

    void SetUp() override {
        LOGCREATE(dir.path, "log.txt");
        TEXT_INIT(FILES, FILEN);
        text_retry_delay = 0;  // missing files are the point here, not the waiting
        RESETWARNING();
    }
    void TearDown() override {
        // A file a failed test left open is closed before its entry is put back.
        for (int32_t i = 0; i < FILEN; i++) {
            try {
                TEXT_CLOSE(i);
            } catch (const TextIoError&) {
            }
        }
        restore_installation(saved);
        reset_mylog();
        reset_textfile();
    }

    // The log's texts, without their times.
    std::vector<std::string> log() const { return log_texts(dir.path + "/log.txt"); }
    bool logged(const std::string& TEXT) const {
        std::vector<std::string> l = log();
        return std::find(l.begin(), l.end(), TEXT) != l.end();
    }
};

// Forgets what a whole loading read: the store and what is derived from it, the name lists, the
// localised texts, the items, HUD files and tuning, the sprite pack and the samples (the sound
// device closes too).
inline void forget_loaded_data() {
    free_objdefs();
    reset_korcommon();
    reset_kormain();
    reset_namelists();
    reset_items();
    reset_hud();
    reset_tuning();
    IMAGE_EXIT();
    SOUND_EXIT();
}

// The demo tree of the build, loaded as the game loads it (definitions prepared and completed),
// with the working folder and the installation put back by unload_demo_tree.  The tree's
// folder; tree_ok and loaded tell how far it got.  A fatal error while loading (under the
// caller's FatalTrap) leaves it not loaded, its message kept.
struct DEMOTREETYP {
    std::string DIR = std::string(KR_BINARY_DIR) + "/tree/dev";
    bool tree_ok = false, loaded = false;
    INSTALLATIONTYP saved;
    std::string oldcwd;
    std::unique_ptr<TempDir> COPY;  // the temporary folder of a copied tree, removed at unloading
};
// Makes T's tree a copy of it in a fresh temporary folder, for a test that writes into the tree
// (the settings are rewritten at every start, a lost ship goes into the statistics).
inline void copy_demo_tree(DEMOTREETYP& T) {
    if (!file_exists(T.DIR)) return;
    T.COPY = std::make_unique<TempDir>();
    std::filesystem::copy(T.DIR, "tree", std::filesystem::copy_options::recursive);
    T.DIR = T.COPY->path + "/tree";
}
inline void load_demo_tree(DEMOTREETYP& T) {
    T.tree_ok = file_exists(T.DIR);
    if (!T.tree_ok) return;
    T.saved = save_installation();
    T.oldcwd = std::filesystem::current_path().string();
    std::filesystem::current_path(T.DIR);
    set_installation(file_exists("devflag.txt"));
    TEXT_INIT(FILES, FILEN);
    RESETWARNING();
    try {
        run_load_steps(LOADFORGAME, "", nullptr);
        T.loaded = !ISERROR();
        if (!T.loaded) return;
        PREPARE_OBJDEFS();
        COMPLETE_OBJDEFS();
    } catch (const HalvornError&) {
        T.loaded = false;
    }
}
// The caller empties what it built on the definitions (the world's pools) first.
inline void unload_demo_tree(DEMOTREETYP& T) {
    if (T.tree_ok) {
        forget_loaded_data();
        std::filesystem::current_path(T.oldcwd);
        restore_installation(T.saved);
    }
    T.COPY.reset();
}

// The demo data's effects and particles that show drawings of their own, once a whole loading
// has read them: each names its first frame in the pack, and all the frames it counts are
// frames of its one sprite set (im_fx_<set>_00, _01, ...), none a stand-in picture.
inline void expect_demo_fx_sprites() {
    struct FXTYP {
        const char* NAME;
        const char* SET;
        bool EFFECT;
    };
    const std::vector<FXTYP> fx = {
        {"fx_engine_flame", "flame", true},      {"fx_muzzle_flash", "muzzle", true},
        {"fx_impact_spark", "impact", true},     {"fx_structure_damage", "damage", true},
        {"pt_engine_exhaust", "exhaust", false}, {"pt_smoke", "smoke", false},
        {"pt_rocket_trail", "trail", false},
    };
    for (const FXTYP& f : fx) {
        SCOPED_TRACE(f.NAME);
        const int32_t i = SEARCH_STRINGLIST(f.EFFECT ? EFFECTNAMELIST : PARTICLENAMELIST, f.NAME);
        ASSERT_GE(i, 0);
        const int32_t first = f.EFFECT ? EFFECTARRAY[static_cast<size_t>(i)].FIRSTIMAGE
                                       : PARTICLEARRAY[static_cast<size_t>(i)].FIRSTIMAGE;
        const int32_t n =
            f.EFFECT ? EFFECTARRAY[static_cast<size_t>(i)].IMAGEN : PARTICLEARRAY[static_cast<size_t>(i)].IMAGEN;
        EXPECT_GT(n, 1);
        ASSERT_GE(first, 0);
        ASSERT_LE(first + n, SPRITEN);
        ASSERT_LE(first + n, SPRITENAMELIST.N);
        for (int32_t k = 0; k < n; k++) {
            char want[64];
            std::snprintf(want, sizeof want, "im_fx_%s_%02d", f.SET, k);
            EXPECT_EQ(SPRITENAMELIST.LIST[static_cast<size_t>(first + k)], want);
            EXPECT_GT(SPRITELIST[first + k].PN, 0) << want << " shows something";
        }
    }
}

// A name list holding NAMES.
inline void set_list(STRINGLIST& L, const std::vector<std::string>& NAMES) {
    L.LIST = NAMES;
    L.N = static_cast<int32_t>(NAMES.size());
}

// LINES as a data file holds them, each ended by CR LF.
inline std::string crlf(const std::vector<std::string>& LINES) {
    std::string s;
    for (const std::string& l : LINES) s += l + "\r\n";
    return s;
}
