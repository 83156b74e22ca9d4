// korpack: packs the definition folders of a developer data tree into the twelve
// objectdef/<kind>/objpack.dat files of a normal installation, and checks packs against the
// definition files.  It loads the tree with the game's own readers, in the game's order, so
// every name in a pack resolves to the index the game would give it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "framework/binfile.h"
#include "framework/exitchain.h"
#include "framework/imagex.h"
#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/defkinds.h"
#include "model/korcommon.h"
#include "model/kormain.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "usage: korpack [--check] [--out TREE] [DEVTREE]\n"
    "\n"
    "Reads the developer data tree DEVTREE (default: the working folder) the way the game\n"
    "does - sprite pack, name lists, letterings of language 1, samples, sprite names, race\n"
    "profiles and the twelve definition folders - and writes TREE/objectdef/<kind>/objpack.dat\n"
    "for every kind (TREE defaults to DEVTREE).  Each pack is written under a scratch name in\n"
    "its folder and renamed over the old one.  The packs written are then read back and their\n"
    "models, with every derived value worked out, compared with those of the definition files.\n"
    "\n"
    "--check   writes nothing: only compares the packs under TREE with the definition files.\n"
    "\n"
    "Warnings of the readers are printed on the standard error.  Exit status: 0 when the packs\n"
    "match the definition files, 1 after an error or a mismatch, 2 for a usage error.\n";

// An empty out means the packs go into the developer tree itself; main replaces it by an absolute
// path before run sees it.
struct options {
    bool check = false;
    std::string devtree = ".";
    std::string out;
};

// Carries no text, since the message is fetched from error_message() where it is caught. Throwing
// instead of ending the process lets main shut down and clear its scratch folder.
struct fatal_halt {};
[[noreturn]] void throw_halt(int) { throw fatal_halt{}; }

void report(const std::string& MESSAGE) { std::cerr << "korpack: " << MESSAGE << "\n"; }

// The store's kinds as pack bytes, after the derived values.
std::vector<std::vector<uint8_t>> completed_store() {
    // Works on whatever definitions the global store holds at the moment, so run calls it once for
    // the definition files and once for the packs. Both sides go through the same steps, which
    // makes their bytes comparable.
    PREPARE_OBJDEFS();
    COMPLETE_OBJDEFS();
    std::vector<std::vector<uint8_t>> kinds;
    for (int32_t k = 0; k < OBJPACKKINDN; k++) kinds.push_back(objpack_bytes(k));
    return kinds;
}

// A pack opens with its number of models in four bytes; anything shorter counts as holding none.
int32_t count_of(const std::vector<uint8_t>& PACK) { return PACK.size() < 4 ? 0 : get_i32(PACK.data()); }

// Where two images of one kind first differ: the model, and the byte in its record or its name.
std::string first_difference(const std::vector<uint8_t>& TEXT, const std::vector<uint8_t>& PACK) {
    // Images of different length are described by their counts alone. This also keeps n above 0
    // for the division below and lets the byte search use one length for both.
    const int32_t n = count_of(TEXT);
    if (TEXT.size() != PACK.size() || n <= 0)
        return std::to_string(count_of(TEXT)) + " models in the definition files, " + std::to_string(count_of(PACK)) +
               " in the pack";
    size_t at = 0;
    while (at < TEXT.size() && TEXT[at] == PACK[at]) at++;
    // A pack is the count, n records, then n names of 256 bytes, so the record size follows from
    // the length. With 3 models and 1072 bytes it is 1068 / 3 - 256 = 100. A difference at offset
    // 250 behind the count is then model 2, byte 50, and one at 600 lies in the name of model (600
    // - 300) / 256 = 1.
    const size_t records = (TEXT.size() - 4) / static_cast<size_t>(n) - 256;
    const size_t ofs = at - 4;
    if (ofs < records * static_cast<size_t>(n))
        return "model " + std::to_string(ofs / records) + ", record byte " + std::to_string(ofs % records);
    return "the name of model " + std::to_string((ofs - records * static_cast<size_t>(n)) / 256);
}

int run(const options& O) {
    // Reads from the working folder, which main has already set to the developer tree.
    load_pack_sources();
    if (!O.check) {
        // Done while the store is still as loaded, before completed_store works out the derived
        // values in it.
        write_objpacks(O.out);
        for (int32_t k = 0; k < OBJPACKKINDN; k++)
            std::cout << O.out << "/objectdef/" << DEFKINDS[k].NAME << "/objpack.dat: " << count_of(objpack_bytes(k))
                      << " models\n";
    }
    const std::vector<std::vector<uint8_t>> text = completed_store();
    // Empties the store so that the second image comes from the packs and not from definitions
    // left over from the first load.
    free_objdefs();
    read_objpacks(O.out);
    const std::vector<std::vector<uint8_t>> packed = completed_store();
    // Counts on instead of stopping, so one run reports each kind that differs.
    int mismatches = 0;
    for (int32_t k = 0; k < OBJPACKKINDN; k++)
        if (text[static_cast<size_t>(k)] != packed[static_cast<size_t>(k)]) {
            report(std::string("objectdef/") + DEFKINDS[k].NAME + "/objpack.dat does not match the definition files: " +
                   first_difference(text[static_cast<size_t>(k)], packed[static_cast<size_t>(k)]));
            mismatches++;
        }
    if (mismatches == 0) std::cout << "the packs match the definition files\n";
    return mismatches == 0 ? 0 : 1;
}

// The warnings of the log, on the standard error.
void show_log(const std::string& PATH) {
    std::string text;
    // A log that can't be opened leaves the text empty, and no warnings are shown.
    if (FILE* f = std::fopen(PATH.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    size_t from = 0;
    while (from < text.size()) {
        // A last line without a line end runs to the end of the text; from then passes the end and
        // the loop stops.
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        std::string line = text.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Drops what stands before the first " - ", so "12:00 - WARNING: no sprite" is reported as
        // "no sprite". Later dashes stay part of the message.
        const size_t dash = line.find(" - ");
        const std::string entry = dash == std::string::npos ? line : line.substr(dash + 3);
        if (entry.rfind("WARNING: ", 0) == 0) report("warning: " + entry.substr(9));
        from = to + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    bool tree_given = false;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--out" && i + 1 < argc) {
            o.out = argv[++i];
        } else if (!a.empty() && a[0] != '-' && !tree_given) {
            // Only one tree is accepted; a second one falls through to the usage error, as does
            // --out without a folder behind it.
            o.devtree = a;
            tree_given = true;
        } else {
            std::cerr << USAGE;
            return 2;
        }
    }
    std::error_code ec;
    const fs::path start = fs::current_path(ec);
    // Must come before the change of folder below. Started in /work with "--out build", the packs
    // belong in /work/build, not in a build folder inside the developer tree.
    o.out = fs::absolute(o.out.empty() ? fs::path(o.devtree) : fs::path(o.out), ec).lexically_normal().string();
    while (o.out.size() > 1 && o.out.back() == '/') o.out.pop_back();
    fs::current_path(o.devtree, ec);
    if (ec) {
        report(o.devtree + ": " + ec.message());
        return 1;
    }

    // The log goes to a scratch folder: the tree gets only the packs.
    char scratch[] = "/tmp/korpack-XXXXXX";
    // mkdtemp writes the final name over the X's, so scratch has to be a writable array.
    if (mkdtemp(scratch) == nullptr) {
        report("no scratch folder for the log");
        return 1;
    }
    LOGCREATE(scratch, "korpack.log");
    EXITCHAINHOOKS.halt = throw_halt;
    int status = 1;
    try {
        status = run(o);
    } catch (const fatal_halt&) {
        report(error_message());
    } catch (const TextIoError& e) {
        report(e.what());
    }
    // Puts the default hooks back before shutting down: a fatal_halt thrown from here on would be
    // outside the try block and end the program uncaught.
    EXITCHAINHOOKS = EXITCHAIN_HOOKS{};
    PROGEXIT();
    IMAGE_EXIT();
    SOUND_EXIT();
    // Read after the shutdown calls, so warnings they log are shown too, and before the folder
    // with the log is removed.
    show_log(std::string(scratch) + "/korpack.log");
    LOGCREATED = false;
    fs::remove_all(scratch, ec);
    fs::current_path(start, ec);
    return status;
}
