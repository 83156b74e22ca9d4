// The line files of the game: comments, key/value lines, and rewrites through a scratch file.
#include "game/campaign/gamefiles.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/myerror.h"
#include "framework/mylog.h"
#include "framework/textfile.h"
#include "model/kormain.h"

namespace {

constexpr int32_t CODE_NOTFOUND = 2;  // the text layer's "file not found", plain and ".ctx"
constexpr int32_t CODE_NOTFOUNDCTX = 1002;

// The "//" counts anywhere in the line, so a data line with "//" inside its value is passed over
// as a whole.
bool is_comment(const std::string& S) { return S.find("//") != std::string::npos; }
// The cast keeps characters from 128 up out of the blanks; where char is signed they would be
// negative and get trimmed.
bool is_blank(char C) { return static_cast<unsigned char>(C) <= 32; }
bool not_found(int32_t CODE) { return CODE == CODE_NOTFOUND || CODE == CODE_NOTFOUNDCTX; }
std::string num(int64_t V) { return std::to_string(V); }
std::string file_name(int32_t FID) { return FILES[FID].FNAME; }

// Creates the missing file of FID empty; 0 or the code of the failure.
int32_t create_empty(int32_t FID) {
    // TEXT_CREATE reports failure by its code but TEXT_CLOSE by an exception; both come out as a
    // code, so open_data_file and rewrite_file can treat them alike.
    int32_t r = TEXT_CREATE(FID);
    if (r != 0) return r;
    try {
        TEXT_CLOSE(FID);
    } catch (const TextIoError& e) {
        return text_io_code(e);
    }
    LOGENTRY("file " + file_name(FID) + " created");
    return 0;
}

std::string rewrite_failure;  // why the body of the rewrite in progress gave up

// Inside rewrite_softly a failed rewrite is a warning; softly_failed remembers that one came.
int32_t softly_depth = 0;
bool softly_failed = false;
// Inside rewrite_or_clean the first failure is kept for the fatal error after the cleaning.
bool held_failure = false;
std::string held_message;

// Holding comes before softness: inside rewrite_or_clean the message is only stored, even when
// rewrite_softly is active too. Of several held failures the first is kept, as the later ones may
// just follow from it.
void rewrite_error(const std::string& MESSAGE) {
    if (held_failure) {
        if (held_message.empty()) held_message = MESSAGE;
        return;
    }
    if (softly_depth == 0) {
        DOERROR(MESSAGE);
        return;
    }
    softly_failed = true;
    DOWARNING(MESSAGE);
}

// The scratch entry of a rewrite keeps its own folder and name outside the rewrite.
struct scratch_guard {
    int32_t FID;
    std::string DIRNAME, FNAME;
    explicit scratch_guard(int32_t F) : FID(F), DIRNAME(FILES[F].DIRNAME), FNAME(FILES[F].FNAME) {}
    ~scratch_guard() {
        FILES[FID].DIRNAME = DIRNAME;
        FILES[FID].FNAME = FNAME;
    }
    scratch_guard(const scratch_guard&) = delete;
    scratch_guard& operator=(const scratch_guard&) = delete;
};

// Closes both ends of an unfinished rewrite and removes the scratch file.
void abandon_rewrite(int32_t SCRATCH) {
    try {
        TEXT_COPYENDKEEP();
    } catch (const TextIoError&) {
        // the scratch goes in any case
    }
    // Runs while the scratch_guard of rewrite_file is still alive, so the entry still names the
    // ".tmp" file and not the entry's usual one.
    TEXT_ERASE(SCRATCH);
}

}  // namespace

std::string io_message(int32_t FID, const TextIoError& E) {
    return "file " + file_name(FID) + " " + num(text_io_code(E));
}

// ---- lines ----

std::string trim_blanks(const std::string& S) {
    // The range is half open; a line of blanks alone ends with from == to and gives "".
    size_t from = 0, to = S.size();
    while (from < to && is_blank(S[from])) from++;
    while (to > from && is_blank(S[to - 1])) to--;
    return S.substr(from, to - from);
}

// Without a colon find gives npos and substr takes the whole line. Only the first colon splits:
// "a: b: c" has the key "a" and the value "b: c".
std::string line_key(const std::string& LINE) { return trim_blanks(LINE.substr(0, LINE.find(':'))); }

std::string line_value(const std::string& LINE) {
    size_t colon = LINE.find(':');
    return colon == std::string::npos ? "" : trim_blanks(LINE.substr(colon + 1));
}

bool read_data_line(int32_t FID, std::string& LINE) {
    // LINE is set only when a data line is found; at the end of the file it keeps what the caller
    // had in it.
    while (!TEXT_EOF(FID)) {
        TEXT_READLN(FID);
        if (!is_comment(TEXT_LASTLINE)) {
            LINE = TEXT_LASTLINE;
            return true;
        }
    }
    return false;
}

bool open_data_file(int32_t FID, bool CREATEMISSING) {
    int32_t r = TEXT_OPENREAD(FID);
    if (r != 0 && CREATEMISSING && not_found(r)) {
        r = create_empty(FID);
        if (r == 0) r = TEXT_OPENREAD(FID);
    }
    if (r != 0) {
        DOERROR("file " + file_name(FID) + " " + num(r));
        return false;
    }
    return true;
}

std::string scratch_name(int32_t FID) { return file_name(FID) + ".tmp"; }

void remove_stale_scratches(const std::vector<int32_t>& FIDS) {
    for (const int32_t fid : FIDS) {
        // A copy of the entry, so the scratch name never gets into FILES itself.
        FILETYP scratch = FILES[fid];
        scratch.FNAME = scratch_name(fid);
        for (const std::string& path : {text_plain_path(scratch), text_crypt_path(scratch)}) {
            std::string found = text_resolve_path(path);
            if (found.rfind("./", 0) == 0) found.erase(0, 2);
            // The error_code overloads report through ec instead of throwing; a path that is
            // absent or no regular file is just skipped.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(found, ec)) continue;
            if (std::filesystem::remove(found, ec))
                LOGENTRY("stale scratch file " + found + " removed");
            else
                DOWARNING("stale scratch file " + found + " cannot be removed " +
                          num(text_error_code(ec.value(), found)));
        }
    }
}

bool rewrite_file(int32_t FID, int32_t SCRATCH, bool CREATEMISSING, const std::function<bool()>& BODY) {
    // Set up before the entry is renamed, so that every return below gives the entry its own
    // folder and name back.
    scratch_guard guard(SCRATCH);
    // Named after its file: two files of one folder never share a scratch, and a file of the
    // user's that happens to be called like a fixed scratch name is never overwritten.
    FILES[SCRATCH].FNAME = scratch_name(FID);
    // Tells which of the two entries failed. Only a missing source file is created; a "not found"
    // on the scratch side stays an error.
    int32_t err = FID;
    int32_t r = TEXT_COPYSTART(FID, SCRATCH, err);
    if (r != 0 && CREATEMISSING && err == FID && not_found(r)) {
        r = create_empty(FID);
        if (r == 0) r = TEXT_COPYSTART(FID, SCRATCH, err);
    }
    if (r != 0) {
        rewrite_error("file " + file_name(err) + " " + num(r));
        return false;
    }
    // Cleared so that the reason of an earlier rewrite cannot be reported for this one.
    rewrite_failure.clear();
    std::string fault;
    bool ok = false;
    try {
        ok = BODY();
        // BODY may return false without having called rewrite_fail; the general message then
        // stands in.
        if (!ok) fault = rewrite_failure.empty() ? "file " + file_name(FID) + " not rewritten" : rewrite_failure;
    } catch (const TextIoError& e) {
        fault = io_message(e.FILEID == FID ? FID : SCRATCH, e);
    }
    if (!ok) {
        // The scratch goes before the report, because rewrite_error may raise the fatal error.
        abandon_rewrite(SCRATCH);
        rewrite_error(fault);
        return false;
    }
    try {
        // The move can fail by code, with err naming the entry, or by exception, which is put down
        // to the scratch; both meet in r.
        r = TEXT_COPYENDMOVE(err);
    } catch (const TextIoError& e) {
        err = SCRATCH;
        r = text_io_code(e);
    }
    if (r != 0) {
        std::string message = "file " + file_name(err) + " " + num(r);
        abandon_rewrite(SCRATCH);
        rewrite_error(message);
        return false;
    }
    return true;
}

// Only the outermost call clears the flag, so a nested call also returns false when a rewrite
// failed earlier in the outer one.
bool rewrite_softly(const std::function<void()>& WRITE) {
    const bool outer = softly_depth == 0;
    if (outer) softly_failed = false;
    softly_depth++;
    WRITE();
    softly_depth--;
    return !softly_failed;
}

bool rewrite_or_clean(const std::function<void()>& WRITE, const std::function<void()>& CLEAN) {
    // A nested call neither cleans nor reports: it returns whether a failure is held and leaves
    // the rest to the outermost call.
    const bool outer = !held_failure;
    if (outer) held_message.clear();
    held_failure = true;
    WRITE();
    if (!outer) return held_message.empty();
    // Holding ends before CLEAN runs, so a rewrite failing inside CLEAN is reported at once and
    // does not vanish into the held message.
    held_failure = false;
    if (held_message.empty()) return true;
    CLEAN();
    DOERROR(held_message);
    return false;
}

bool rewrite_fail(const std::string& MESSAGE) {
    // Only stored here; rewrite_file reports it after BODY has returned false, so BODY can end
    // with "return rewrite_fail(...)".
    rewrite_failure = MESSAGE;
    return false;
}

// Comments passed on the way are copied in their place, but the line returned is not: a caller
// that does not hand it to rewrite_line drops it from the new file.
bool rewrite_next(std::string& LINE) {
    while (!TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        if (!is_comment(TEXT_LASTLINE)) {
            LINE = TEXT_LASTLINE;
            return true;
        }
        TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
    }
    return false;
}

// Copies comments and data lines alike. A line already fetched by rewrite_next is not part of the
// rest and has to be written first.
void rewrite_rest() {
    while (!TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
    }
}

void rewrite_line(const std::string& S) { TEXT_WRITELN(FIDTEMP, S); }

// ---- key/value access ----

namespace {

// READ_INI, and the line the value stood on (0 for the default).
std::string read_ini_at(int32_t FID, const std::string& KEY, const std::string& DEFAULT, int32_t& LINE) {
    LINE = 0;
    // An empty key would equal the key of a blank line, so it gives the default without opening
    // the file.
    if (KEY.empty() || !open_data_file(FID, true)) return DEFAULT;
    std::string value = DEFAULT;
    try {
        std::string line;
        while (read_data_line(FID, line)) {
            if (line_key(line) == KEY) {
                value = line_value(line);
                // The line number is asked for while the entry is still open; the first matching
                // line ends the search.
                LINE = TEXT_LINENR(FID);
                break;
            }
        }
    } catch (const TextIoError& e) {
        TEXT_CLOSE(FID);
        DOERROR(io_message(FID, e));
        return DEFAULT;
    }
    TEXT_CLOSE(FID);
    return value;
}

}  // namespace

std::string READ_INI(int32_t FID, const std::string& KEY, const std::string& DEFAULT) {
    int32_t line = 0;
    return read_ini_at(FID, KEY, DEFAULT, line);
}

void WRITE_INI(int32_t FID, const std::string& KEY, const std::string& VALUE) {
    // An empty key would match the first blank line and overwrite it.
    if (KEY.empty()) {
        DOWARNING("file " + file_name(FID) + ": a value without a key is not written");
        return;
    }
    rewrite_file(FID, FID_TMP0, true, [&]() {
        bool written = false;
        std::string line;
        while (rewrite_next(line)) {
            // Only the first line of the key is replaced, the one READ_INI finds; later duplicates
            // are copied. Writing 5 to "x: 1", "x: 2" leaves "x: 5", "x: 2".
            if (!written && line_key(line) == KEY) {
                rewrite_line(KEY + ": " + VALUE);
                written = true;
            } else {
                rewrite_line(line);
            }
        }
        // By now rewrite_next has copied everything up to the end, so the new line comes last,
        // after closing comments too.
        if (!written) rewrite_line(KEY + ": " + VALUE);
        return true;
    });
}

namespace {

int32_t read_ini_int_at(int32_t FID, const std::string& KEY, int32_t DEFAULT, int32_t& LINE) {
    // The default travels as text, so a missing key parses back to DEFAULT without a warning.
    std::string text = read_ini_at(FID, KEY, num(DEFAULT), LINE);
    int32_t v = 0;
    if (parse_int32(text, v)) return v;
    DOWARNING("file " + file_name(FID) + ": " + KEY + " \"" + text + "\" is not a number, " + num(DEFAULT) + " taken");
    return DEFAULT;
}

}  // namespace

int32_t read_ini_int(int32_t FID, const std::string& KEY, int32_t DEFAULT) {
    int32_t line = 0;
    return read_ini_int_at(FID, KEY, DEFAULT, line);
}

int32_t read_ini_held(int32_t FID, const std::string& KEY, int32_t DEFAULT, int32_t LO, int32_t HI) {
    int32_t line = 0;
    const int32_t v = read_ini_int_at(FID, KEY, DEFAULT, line);
    return held_value(FID, line, KEY, v, LO, HI);
}

int32_t held_value(int32_t FID, int32_t LINE, const std::string& FIELD, int32_t V, int32_t LO, int32_t HI) {
    if (V >= LO && V <= HI) return V;
    // std::clamp needs LO <= HI; the caller has to see to that.
    const int32_t h = std::clamp(V, LO, HI);
    DOWARNING("file " + file_name(FID) + " line " + num(LINE) + ": " + FIELD + " " + num(V) + " held to " + num(h));
    return h;
}
