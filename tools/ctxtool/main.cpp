// ctxtool: turns plain data files into their scrambled ".ctx" twins and back, with the game's
// own text-file reader and line scrambler.  Every file it writes is first written under a
// scratch name beside the target and read back the way the game reads it; only when every line
// comes back unchanged does it replace the target.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/mycrypto.h"
#include "framework/textfile.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "usage: ctxtool encode SOURCE [TARGET]\n"
    "       ctxtool decode SOURCE [TARGET] [--ext EXT]\n"
    "\n"
    "encode  scrambles plain text data files (*.txt, *.mis) into their \".ctx\" twins\n"
    "decode  turns \".ctx\" files back into plain text files\n"
    "\n"
    "SOURCE is a file or a folder.  A folder is converted as a whole into the folder TARGET\n"
    "(required): text files are converted, every other file is copied unchanged, folders are\n"
    "made, empty ones too.  For a file, TARGET is the file to write or a folder to write it\n"
    "into; without TARGET the twin is written beside SOURCE.\n"
    "\n"
    "decode names a plain file NAME.mis inside folders named \"mission\" and NAME.txt elsewhere;\n"
    "--ext EXT names every plain file NAME.EXT instead.\n"
    "\n"
    "Plain files are read with CR, LF or CR LF line ends and written with CR LF.  Lines may hold\n"
    "the bytes 1..252 only: a line with 0 or 253..255 cannot be scrambled and is refused.  A\n"
    "target that would not read back line for line as its source is not written.  The exit\n"
    "status is 0 when every file was converted, 1 when a file was refused, 2 for a usage error.\n";

// The table has a single slot, which read_lines refills on each call, so two reads can never be
// open at once.
constexpr int32_t READENTRY = 0;
FILETYP table[1];

struct options {
    bool encode = true;
    std::string source;
    // Empty means that no TARGET was given: convert_one then writes beside the source, while main
    // turns a folder source down.
    std::string target;
    std::string ext;  // forced plain extension for decode
};

// One object is shared by the whole run. A file adds to at most one of the three numbers, and
// refused decides the exit status in main.
struct counts {
    int converted = 0;
    int copied = 0;
    int refused = 0;
};

// Prints without counting, so convert_file can name several bad lines of one file and still count
// that file as one refusal.
void report(const std::string& MESSAGE) { std::cerr << "ctxtool: " << MESSAGE << "\n"; }

// One refused file: its messages, counted once.
void refuse(counts& C, const std::string& MESSAGE) {
    report(MESSAGE);
    C.refused++;
}

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string lower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return S;
}

std::string extension_of(const std::string& NAME) {
    // The text after the last dot counts: "a.b.TXT" gives "txt", while a name without a dot gives
    // an empty string and so matches no known type.
    size_t dot = NAME.rfind('.');
    return dot == std::string::npos ? "" : lower(NAME.substr(dot + 1));
}

bool is_plain_text(const std::string& NAME) {
    std::string e = extension_of(NAME);
    return e == "txt" || e == "mis";
}

std::string plain_name_of(const fs::path& CTX, const options& O) {
    std::string stem = CTX.filename().string();
    // Cuts at the last dot only, so "a.b.ctx" keeps the stem "a.b". Without a dot rfind gives npos
    // and the whole name stays.
    stem = stem.substr(0, stem.rfind('.'));
    if (!O.ext.empty()) return stem + "." + O.ext;
    std::string folder = CTX.has_parent_path() ? CTX.parent_path().filename().string() : "";
    return stem + (lower(folder) == "mission" ? ".mis" : ".txt");
}

// The lines of a file as the game reads them: plain (MODE 1) or unscrambled (MODE 2).
bool read_lines(const fs::path& PATH, int32_t MODE, std::vector<std::string>& LINES, std::string& WHY) {
    // LINES is filled as the reading goes on, so after a failure halfway it still holds the lines
    // read before it; convert_file uses them to work out the line number it reports.
    LINES.clear();
    FILETYP& e = table[READENTRY];
    // A bare file name has an empty parent path, so the current folder is named explicitly.
    e.DIRNAME = PATH.has_parent_path() ? PATH.parent_path().string() : ".";
    e.FNAME = PATH.filename().string();
    e.RMODE = MODE;
    e.WMODE = MODE;
    try {
        int32_t code = TEXT_OPENREAD(READENTRY);
        if (code != 0) {
            // Only the last three digits are shown: a code of 1002 is printed as error 2.
            WHY = "cannot be read (error " + std::to_string(code % 1000) + ")";
            return false;
        }
        while (!TEXT_EOF(READENTRY)) {
            TEXT_READLN(READENTRY);
            LINES.push_back(TEXT_LASTLINE);
        }
        TEXT_CLOSE(READENTRY);
    } catch (const TextIoError& err) {
        // The slot is closed on this way out too, because the next file reuses the same entry.
        TEXT_CLOSE(READENTRY);
        WHY = err.what();
        return false;
    }
    return true;
}

// The scratch stays in the target's own folder, so the later rename does not cross file systems:
// data/a.ctx is first written as data/.ctxtool-a.ctx. convert_tree skips names with this prefix,
// so the two spellings must change together.
fs::path scratch_for(const fs::path& TARGET) {
    return TARGET.parent_path() / (".ctxtool-" + TARGET.filename().string());
}

// DATA as the whole of the scratch file PATH; false, with no scratch left behind, when it
// cannot be written.
bool write_scratch(const fs::path& PATH, const std::string& DATA, std::string& WHY) {
    std::ofstream out(PATH, std::ios::binary | std::ios::trunc);
    out.write(DATA.data(), static_cast<std::streamsize>(DATA.size()));
    // Closing comes before the test because buffered data may fail only when it is flushed. The
    // stream keeps its failed state, so the one test covers opening, writing and closing.
    out.close();
    if (out) return true;
    // The errno text is taken before the remove below, which could overwrite it.
    WHY = std::string("cannot be written: ") + std::strerror(errno);
    std::error_code ec;
    fs::remove(PATH, ec);
    return false;
}

// Replaces TARGET by SCRATCH in one step; the old TARGET stays whole when that fails.
bool put_in_place(const fs::path& SCRATCH, const fs::path& TARGET, std::string& WHY) {
    // On POSIX systems rename replaces an existing target in one step, so a reader finds either
    // the old file or the new one.
    if (std::rename(SCRATCH.c_str(), TARGET.c_str()) == 0) return true;
    WHY = std::string("cannot be replaced: ") + std::strerror(errno);
    std::error_code ec;
    fs::remove(SCRATCH, ec);
    return false;
}

std::string show(const fs::path& P) { return P.string(); }

// Converts one text file; returns false (after reporting) when it was refused.
bool convert_file(const fs::path& SOURCE, const fs::path& TARGET, bool ENCODE, counts& C) {
    // In both directions this list holds the plain form of the lines: encoding reads a plain
    // source, decoding reads a scrambled one. The result is later read in the opposite mode, which
    // gives plain lines again, so the two lists can be compared directly.
    std::vector<std::string> lines;
    std::string why;
    if (!read_lines(SOURCE, ENCODE ? MNORMAL : MCRYPT, lines, why)) {
        refuse(C, show(SOURCE) + " " + why);
        return false;
    }
    std::string out;
    bool bad = false;
    // The loop goes on after a bad line so that one run reports them all. From then on out lacks
    // lines, and the check of bad below keeps it from being written.
    for (size_t i = 0; i < lines.size(); i++) {
        // Works on a copy, since ENCODE_STRING changes its argument and the plain line is still
        // needed for the comparison at the end.
        std::string line = lines[i];
        if (ENCODE) {
            int32_t at = first_unscramblable(line);
            if (at >= 0) {
                // The cast makes the byte print as 0..255: where char is signed, byte 253 would
                // otherwise appear as -3. Line and column are counted from 0 here and shown from
                // 1.
                report(show(SOURCE) + " line " + std::to_string(i + 1) + ": byte " +
                       std::to_string(static_cast<unsigned char>(line[static_cast<size_t>(at)])) + " at column " +
                       std::to_string(at + 1) + " cannot be scrambled (lines hold the bytes 1..252 only)");
                bad = true;
                continue;
            }
            ENCODE_STRING(line);
        } else if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            // Written out, such a line would be split or cut when read again. The search set is
            // built with an explicit length of 3, as a plain C string would end before its NUL.
            report(show(SOURCE) + " line " + std::to_string(i + 1) +
                   ": unscrambles to a line break or a NUL byte, which a plain file cannot hold");
            bad = true;
            continue;
        }
        // Each line gets its own line end, the last one included, so decoded lines "a" and "b"
        // become the six bytes a CR LF b CR LF. A source without lines gives an empty file.
        out += line;
        out += "\r\n";
    }
    if (bad) {
        refuse(C, show(TARGET) + " not written");
        return false;
    }

    // From here the order matters: write the scratch, read it back, and only then rename it. Each
    // failure before the rename leaves the old target as it was.
    fs::path scratch = scratch_for(TARGET);
    if (!write_scratch(scratch, out, why)) {
        refuse(C, show(TARGET) + " " + why);
        return false;
    }
    std::vector<std::string> back;
    if (!read_lines(scratch, ENCODE ? MCRYPT : MNORMAL, back, why) || back != lines) {
        size_t n = 0;
        while (n < back.size() && n < lines.size() && back[n] == lines[n]) n++;
        refuse(C, show(TARGET) + " not written: it would not read back as " + show(SOURCE) + " (line " +
                      std::to_string(n + 1) + " differs)");
        std::error_code ec;
        fs::remove(scratch, ec);
        return false;
    }
    if (!put_in_place(scratch, TARGET, why)) {
        refuse(C, show(TARGET) + " " + why);
        return false;
    }
    C.converted++;
    return true;
}

// Takes the bytes as they are, through memory and a scratch file, without the line-by-line
// read-back of convert_file.
bool copy_file(const fs::path& SOURCE, const fs::path& TARGET, counts& C) {
    std::ifstream in(SOURCE, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    // A failed open sets the fail state without end of file and is refused here, before a scratch
    // exists. An empty source passes, because inserting nothing marks data as failed, not in.
    if (!in && !in.eof()) {
        refuse(C, show(SOURCE) + " cannot be read");
        return false;
    }
    fs::path scratch = scratch_for(TARGET);
    std::string why;
    if (!write_scratch(scratch, data.str(), why)) {
        refuse(C, show(TARGET) + " " + why);
        return false;
    }
    if (!put_in_place(scratch, TARGET, why)) {
        refuse(C, show(TARGET) + " " + why);
        return false;
    }
    C.copied++;
    return true;
}

bool is_regular(const fs::path& P) {
    // The error code overload does not throw; a path that cannot be examined simply counts as not
    // being a regular file.
    std::error_code ec;
    return fs::is_regular_file(P, ec);  // follows links
}

bool is_folder(const fs::path& P) {
    std::error_code ec;
    return fs::is_directory(P, ec);
}

// Keeps the folder part of SOURCE as given. convert_tree passes a path relative to the source
// folder, so the result can be joined to the target folder.
fs::path twin_of(const fs::path& SOURCE, const options& O) {
    return O.encode ? SOURCE.parent_path() / text_ctx_name(SOURCE.filename().string())
                    : SOURCE.parent_path() / plain_name_of(SOURCE, O);
}

// Returns 2 for an unusable target and 1 when folders cannot be read or made. Refused files still
// give 0, as they are counted in C and main turns them into exit status 1.
int convert_tree(const options& O, counts& C) {
    fs::path src = O.source, dst = O.target;
    std::error_code ec;
    // The weak form is used because the target folder need not exist yet.
    fs::path srcabs = fs::weakly_canonical(src, ec), dstabs = fs::weakly_canonical(dst, ec);
    bool in_place = srcabs == dstabs;
    if (!in_place) {
        // The added slash makes the prefix test respect folder names: /x/data2 does not count as
        // lying inside /x/data, but /x/data/out does.
        std::string s = srcabs.string() + "/", d = dstabs.string() + "/";
        if (d.compare(0, s.size(), s) == 0) {
            std::cerr << "ctxtool: target folder " << dst.string() << " lies inside the source folder\n";
            return 2;
        }
    }
    // Everything is listed first, in byte order, so the run never sees its own output.
    std::vector<fs::path> folders, files;
    for (auto it = fs::recursive_directory_iterator(src, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::path rel = fs::relative(it->path(), src);
        if (rel.filename().string().rfind(".ctxtool-", 0) == 0) continue;  // scratch of a broken run
        if (is_folder(it->path()))
            folders.push_back(rel);
        else if (is_regular(it->path()))
            files.push_back(rel);
        else
            refuse(C, show(it->path()) + " is neither a file nor a folder");
    }
    // A walk that breaks off ends the run before a folder or file has been made, so a partial
    // listing is never converted.
    if (ec) {
        std::cerr << "ctxtool: folder " << src.string() << " cannot be read: " << ec.message() << "\n";
        return 1;
    }
    // Sorting also settles which of two sources wins a contested target name, whatever order the
    // file system lists them in.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());

    fs::create_directories(dst, ec);
    for (const fs::path& f : folders) fs::create_directories(dst / f, ec);
    if (ec) {
        std::cerr << "ctxtool: folders in " << dst.string() << " cannot be made: " << ec.message() << "\n";
        return 1;
    }

    std::map<std::string, fs::path> written;  // target -> the source that made it
    for (const fs::path& rel : files) {
        std::string name = rel.filename().string();
        bool text = O.encode ? is_plain_text(name) : extension_of(name) == "ctx";
        fs::path out = text ? twin_of(rel, O) : rel;
        // emplace keeps an existing entry and returns it, so the first source in byte order owns
        // the name. Decoding a folder with a.ctx and a.txt, a.ctx claims a.txt and the plain a.txt
        // is then refused.
        auto [at, fresh] = written.emplace(out.string(), rel);
        if (!fresh) {
            refuse(C, show(src / rel) + " and " + show(src / at->second) + " would both become " + show(dst / out));
            continue;
        }
        // The results are not looked at: a refusal is already counted in C, and the remaining
        // files are still handled. In place, other files need no copy as they are already there.
        if (text)
            convert_file(src / rel, dst / out, O.encode, C);
        else if (!in_place)
            copy_file(src / rel, dst / out, C);
    }
    return 0;
}

int convert_one(const options& O, counts& C) {
    fs::path src = O.source;
    fs::path dst = O.target.empty() ? twin_of(src, O) : fs::path(O.target);
    // Only the file name of the twin is appended, so the source's own folders are not repeated
    // under the target folder.
    if (is_folder(dst)) dst /= twin_of(src, O).filename();
    // Compares the spelling after tidying, without asking the file system: ./a.txt and a.txt count
    // as the same file.
    if (dst.lexically_normal() == src.lexically_normal()) {
        std::cerr << "ctxtool: " << src.string() << " would replace itself\n";
        return 2;
    }
    convert_file(src, dst, O.encode, C);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    options o;
    std::vector<std::string> plain;
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << USAGE;
            return 0;
        }
        // --ext and its value may stand anywhere among the arguments. The value matters for
        // decoding only, since encoding does not call plain_name_of.
        if (args[i] == "--ext" && i + 1 < args.size()) {
            o.ext = args[++i];
            continue;
        }
        plain.push_back(args[i]);
    }
    // Two or three words must remain: the verb, SOURCE and perhaps TARGET.
    if (plain.size() < 2 || plain.size() > 3 || (plain[0] != "encode" && plain[0] != "decode")) {
        std::cerr << USAGE;
        return 2;
    }
    o.encode = plain[0] == "encode";
    o.source = plain[1];
    if (plain.size() == 3) o.target = plain[2];

    // Files the tool has just listed are there or not: no waiting between attempts.
    text_retry_attempts = 1;
    // Registers the table with the reader, so it has to come before the first read_lines call.
    TEXT_INIT(table, 1);

    counts c;
    int status;
    if (is_folder(o.source)) {
        if (o.target.empty()) {
            std::cerr << "ctxtool: converting a folder needs a target folder\n";
            return 2;
        }
        status = convert_tree(o, c);
    } else if (is_regular(o.source)) {
        status = convert_one(o, c);
    } else {
        std::cerr << "ctxtool: " << o.source << " is neither a file nor a folder\n";
        return 2;
    }
    // A non-zero status already had its message printed, so the summary is left out.
    if (status != 0) return status;
    std::cout << "ctxtool: " << c.converted << (o.encode ? " scrambled" : " unscrambled") << ", " << c.copied
              << " copied, " << c.refused << " refused\n";
    return c.refused > 0 ? 1 : 0;
}
