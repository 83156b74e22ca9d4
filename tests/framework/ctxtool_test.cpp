// The ctxtool program, run as the build runs it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/mycrypto.h"
#include "framework/textfile.h"
#include "support/krtest.h"
#include "support/programrun.h"

namespace fs = std::filesystem;

namespace {

// Runs the built ctxtool program through a shell on small folder trees and files, and checks its
// exit status, its messages and the files it leaves. Inputs are written as a map of paths to
// bytes, encoded or decoded by the tool, then read back either as raw bytes or through the line
// reader of the game. The tests name files relative to their own working directory while the tool
// is started in dir.path, so both must be the same folder. Status 0 means done, 1 a refused
// conversion and 2 a command line or source that cannot be used.
const std::string TOOL = std::string(KR_BINARY_DIR) + "/tools/ctxtool/ctxtool";

// Runs the tool with its error messages on the captured output.
ProcessResult ctxtool(const std::string& ARGS, const std::string& CWD) {
    // The quotes keep a tool path with spaces in one piece, but a single quote in it would break
    // the command. ARGS stays unquoted so that the shell splits it into words.
    return run_process("/bin/sh", {"-c", "'" + TOOL + "' " + ARGS + " 2>&1"}, CWD);
}

// Relative path -> bytes; an empty folder is its path with a "/".
using tree_t = std::map<std::string, std::string>;

tree_t read_tree(const std::string& ROOT) {
    tree_t t;
    for (const auto& e : fs::recursive_directory_iterator(ROOT)) {
        std::string rel = fs::relative(e.path(), ROOT).string();
        // A folder with content gets no entry of its own, since the paths below it already imply
        // it.
        if (!e.is_directory())
            t[rel] = read_file(e.path().string());
        else if (fs::is_empty(e.path()))
            t[rel + "/"] = "";
    }
    return t;
}

// The order is the map's, sorted by byte value, so expected lists must be written in that order.
std::vector<std::string> paths_of(const tree_t& T) {
    std::vector<std::string> p;
    for (const auto& [rel, bytes] : T) p.push_back(rel);
    return p;
}

void make_tree(const std::string& ROOT, const tree_t& T) {
    for (const auto& [rel, bytes] : T) {
        // Keys must not be empty, as back() needs a last character.
        if (rel.back() == '/') {
            fs::create_directories(ROOT + "/" + rel);
            continue;
        }
        // For a key without a folder, such as "config.txt", the parent is ROOT itself, so this
        // also creates the root.
        fs::create_directories(fs::path(ROOT + "/" + rel).parent_path());
        write_file(ROOT + "/" + rel, bytes);
    }
}

// Lines of a ".ctx" file as the game reads them.
std::vector<std::string> game_lines(const std::string& PATH) {
    const fs::path p(PATH);
    return stored_lines(p.parent_path().string(), p.filename().string(), true);
}

std::string all_text_bytes() {
    std::string s;
    for (int b = 1; b <= CRYPTW; b++)
        if (b != 10 && b != 13) s += static_cast<char>(b);
    return s;
}

}  // namespace

TEST(CtxTool, ATreeGoesBothWaysByteForByte) {
    TempDir dir;
    reset_textfile();
    // Both .txt and .mis turn into .ctx, so decoding has to find the right ending again:
    // mission/m01 must return as .mis and episode as .txt. The explicit length 9 keeps the zero
    // byte and what follows it in the sample.
    tree_t plain = {
        {"config.txt", ""},
        {"objectdef/tuning.txt", "// tuning\r\nspeed: 1.5\r\n\r\nname: \xc6r\xf8\r\n"},
        {"objectdef/bytes.txt", all_text_bytes() + "\r\n"},
        {"campaign/main/mission/m01.mis", "// mission\r\nMISSION 1\r\n"},
        {"campaign/main/episode.txt", "#en#First\r\n1\r\nM01.MIS\r\n"},
        {"sound/samples/boom.wav", std::string("RIFF\0\n\r\xff\x1a", 9)},
        {"grafic/imgpack.dat", std::string(1000, '\0')},
        {"output/", ""},
    };
    make_tree("plain", plain);

    ProcessResult r = ctxtool("encode plain normal", dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    tree_t normal = read_tree("normal");
    EXPECT_EQ(paths_of(normal),
              (std::vector<std::string>{"campaign/main/episode.ctx", "campaign/main/mission/m01.ctx", "config.ctx",
                                        "grafic/imgpack.dat", "objectdef/bytes.ctx", "objectdef/tuning.ctx", "output/",
                                        "sound/samples/boom.wav"}));
    EXPECT_EQ(normal["sound/samples/boom.wav"], plain["sound/samples/boom.wav"]);
    EXPECT_EQ(normal["grafic/imgpack.dat"], plain["grafic/imgpack.dat"]);
    EXPECT_EQ(normal["config.ctx"], "");
    EXPECT_EQ(game_lines("normal/objectdef/tuning.ctx"),
              (std::vector<std::string>{"// tuning", "speed: 1.5", "", "name: \xc6r\xf8"}));
    EXPECT_EQ(game_lines("normal/objectdef/bytes.ctx"), (std::vector<std::string>{all_text_bytes()}));

    r = ctxtool("decode normal again", dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    tree_t again = read_tree("again");
    // This must hold before the loop below: again[rel] would add an empty entry for a missing
    // file, and a lost config.txt, which is empty, would pass as equal.
    ASSERT_EQ(paths_of(again), paths_of(plain));
    for (const auto& [rel, bytes] : plain) EXPECT_TRUE(again[rel] == bytes) << rel << " differs";
}

TEST(CtxTool, ALineItCannotCarryIsRefusedNamingFileAndLine) {
    TempDir dir;
    // Lines and columns count from 1: "byte " fills columns 1 to 5 of the second line, which puts
    // the byte 255 at column 6.
    make_tree("plain", {{"objectdef/bad.txt", "fine\r\nbyte \xff here\r\n"}, {"objectdef/good.txt", "ok\r\n"}});
    make_tree("normal", {{"objectdef/bad.ctx", "previous twin"}});
    ProcessResult r = ctxtool("encode plain normal", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("plain/objectdef/bad.txt line 2: byte 255 at column 6 cannot be scrambled"), std::string::npos)
        << r.out;
    // A refused file leaves its old twin untouched, while good.txt from the same run is still
    // converted.
    EXPECT_EQ(read_file("normal/objectdef/bad.ctx"), "previous twin");
    EXPECT_EQ(game_lines("normal/objectdef/good.ctx"), (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(file_exists("normal/objectdef/.ctxtool-bad.ctx"));
}

TEST(CtxTool, AScrambledLineThatUnscramblesToABreakIsRefused) {
    TempDir dir;
    std::string good = "good", broken = "two\nlines";
    encode_string_key(good, 'A');
    encode_string_key(broken, 'B');
    write_file("x.ctx", good + "\r\n" + broken + "\r\n");
    write_file("x.txt", "previous plain");
    ProcessResult r = ctxtool("decode x.ctx", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("x.ctx line 2"), std::string::npos) << r.out;
    EXPECT_EQ(read_file("x.txt"), "previous plain");
}

TEST(CtxTool, OneFileBesideItselfOrIntoAFolder) {
    TempDir dir;
    fs::create_directory("out");
    // Bare line feeds and no break at the end: decoding gives CR LF after both lines, so this text
    // does not come back byte for byte.
    write_file("tuning.txt", "a: 1\nb: 2");
    ProcessResult r = ctxtool("encode tuning.txt", dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    // The "./" gives game_lines a folder to pass on; the parent path of a bare file name is empty.
    EXPECT_EQ(game_lines("./tuning.ctx"), (std::vector<std::string>{"a: 1", "b: 2"}));
    r = ctxtool("decode tuning.ctx out", dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file("out/tuning.txt"), "a: 1\r\nb: 2\r\n");
    // A target that is not a folder is taken as the file name, ending included.
    r = ctxtool("decode tuning.ctx out/m.mis", dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file("out/m.mis"), "a: 1\r\nb: 2\r\n");
}

TEST(CtxTool, TwoSourcesForOneTwinAreRefused) {
    TempDir dir;
    // The message names the .txt first, although a.mis sorts before a.txt.
    make_tree("plain", {{"m/a.txt", "from txt\r\n"}, {"m/a.mis", "from mis\r\n"}});
    ProcessResult r = ctxtool("encode plain normal", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("plain/m/a.txt and plain/m/a.mis would both become normal/m/a.ctx"), std::string::npos)
        << r.out;
}

TEST(CtxTool, HelpAndUsageErrors) {
    TempDir dir;
    ProcessResult r = ctxtool("--help", dir.path);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: ctxtool encode SOURCE [TARGET]"), std::string::npos) << r.out;
    EXPECT_EQ(ctxtool("", dir.path).status, 2);
    EXPECT_EQ(ctxtool("shuffle a b", dir.path).status, 2);
    // A missing source counts as a usage error with status 2, not as a refused conversion with
    // status 1.
    r = ctxtool("encode missing.txt", dir.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("missing.txt"), std::string::npos) << r.out;
    fs::create_directories("tree/inner");
    r = ctxtool("encode tree tree/inner", dir.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("lies inside the source folder"), std::string::npos) << r.out;
}
