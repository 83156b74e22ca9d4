/*
 * Reads and writes text files line by line for entries of an installed table, each entry being
 * picked by its file id. An open call turns the entry's folder and name into a path, looks that
 * path up without regard to letter case and fills a channel, which the line calls then read from
 * or write to. Opens, removals and renames of entries share one retry loop and return codes, while
 * faults on an open channel are thrown. The last line read and the two copy-edit ids are globals,
 * so a copy-edit has to run from its start through the copying calls to one of its two endings.
 */
#include "framework/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "framework/mycrypto.h"
#include "framework/myerror.h"

FILETYP* PFILES = nullptr;
int32_t PFILEN = 0;
std::string TEXT_LASTLINE;
// -1 lies outside every table, so entry_of refuses it. A copying call made before TEXT_COPYSTART
// sees TEXT_EOF return true and copies nothing.
int32_t FIDCOPY = -1;
int32_t FIDTEMP = -1;

int32_t text_retry_attempts = 10;
int32_t text_retry_delay = 100;

namespace {

constexpr size_t READCHUNK = 64 * 1024;
constexpr int32_t CRYPTOFFSET = 1000;  // added to the code of a failed ".ctx" file
constexpr int32_t CODE_NOFOLDER = 3;   // the entry has no folder yet
constexpr int32_t CODE_BADHANDLE = 6;  // a file id outside the table
constexpr int32_t CODE_SHARING = 32;   // scratch and source are the same file
constexpr int32_t CODE_EXISTS = 80;    // the new name of a rename that may not replace is taken
constexpr int32_t CODE_BADNAME = 123;  // a file name that would leave its folder

bool contains(const std::string& S, const std::string& SUBS) {
    // An empty SUBS matches no line, although std::string::find would report it at position 0. A
    // search for "" therefore runs to the end of the file.
    return !SUBS.empty() && S.find(SUBS) != std::string::npos;
}

bool is_comment(const std::string& S) { return S.find("//") != std::string::npos; }

// Works on ASCII only, whatever the locale, so the bytes of other characters have to match
// exactly.
char ascii_lower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

bool same_ignoring_case(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); i++)
        if (ascii_lower(A[i]) != ascii_lower(B[i])) return false;
    return true;
}

bool path_exists(const std::string& PATH) {
    struct stat st;
    // lstat looks at the name itself, so a link whose target is gone still counts as an existing,
    // taken name.
    return lstat(PATH.c_str(), &st) == 0;
}

std::string join_path(const std::string& DIR, const std::string& NAME) {
    if (DIR.empty()) return NAME;
    if (DIR.back() == '/') return DIR + NAME;
    return DIR + "/" + NAME;
}

std::string parent_of(const std::string& PATH) {
    size_t slash = PATH.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return PATH.substr(0, slash);
}

// The ".ctx" twin of a path: only its last part changes.
std::string ctx_path_of(const std::string& PATH) {
    // Splitting at the last slash keeps a dot in a folder name from being taken for the extension:
    // "a.b/file" becomes "a.b/file.ctx", not "a.ctx".
    size_t slash = PATH.rfind('/');
    if (slash == std::string::npos) return text_ctx_name(PATH);
    return PATH.substr(0, slash + 1) + text_ctx_name(PATH.substr(slash + 1));
}

FILETYP* entry_of(int32_t FILEID) {
    // The null test on PFILES covers calls made before TEXT_INIT. Callers still have to test the
    // result, since a bad id yields nullptr once DOERROR returns.
    if (PFILES != nullptr && FILEID >= 0 && FILEID < PFILEN) return &PFILES[FILEID];
    DOERROR("file id out of range " + std::to_string(FILEID));
    return nullptr;
}

// Why the paths of an entry cannot be used (a code), or 0.
int32_t entry_unusable(const FILETYP& E) {
    // Checked at each open, erase and rename, because a table can be filled in directly, without
    // passing through TEXT_ASSIGN and TEXT_CHDIR.
    if (E.DIRNAME.empty()) return CODE_NOFOLDER;
    if (!text_plain_name(E.FNAME)) return CODE_BADNAME;
    return 0;
}

// The retry rule: OP is tried until it succeeds or the attempts are used up; the code is that
// of the last failure.
template <class OP>
int32_t with_retry(OP op, std::string& FAILEDPATH) {
    int err = 0;
    // A setting of 0 or less still gives one attempt, so the operation is never skipped and
    // reported as done.
    int32_t attempts = std::max<int32_t>(1, text_retry_attempts);
    for (int32_t attempt = 1; attempt <= attempts; attempt++) {
        // Cleared so that a failure which sets no errno is not reported with the number of an
        // earlier call; it then counts as EIO.
        errno = 0;
        if (op(FAILEDPATH)) return 0;
        err = errno != 0 ? errno : EIO;
        // There is no wait after the last attempt: with 10 attempts and a delay of 100, a lasting
        // failure costs 9 waits, about 900 ms.
        if (attempt < attempts && TEXTFILEHOOKS.sleep) TEXTFILEHOOKS.sleep(text_retry_delay);
    }
    // The path goes along because ENOENT becomes 2 or 3 depending on whether the folder of that
    // path exists.
    return text_error_code(err, FAILEDPATH);
}

int32_t open_channel(TEXTCHANNEL& CH, const std::string& PATH, TEXTOPENHOW HOW) {
    std::string failed;
    return with_retry(
        [&](std::string& tried) {
            // Resolved again on each attempt, as the file may appear meanwhile under another
            // letter case.
            tried = text_resolve_path(PATH);
            FILE* f = TEXTFILEHOOKS.open(tried.c_str(), HOW);
            if (f == nullptr) return false;
            // The channel is changed only after the open has succeeded, so a failed attempt leaves
            // it as it was.
            CH.F = f;
            CH.PATH = tried;
            CH.WRITING = HOW != TOPEN_READ;
            CH.BUF.clear();
            CH.POS = 0;
            CH.LINE = 0;
            CH.OWNER = std::this_thread::get_id();
            return true;
        },
        failed);
}

int32_t remove_file(const std::string& PATH) {
    std::string failed;
    return with_retry(
        [&](std::string& tried) {
            tried = text_resolve_path(PATH);
            return TEXTFILEHOOKS.remove(tried.c_str()) == 0;
        },
        failed);
}

// FROM must exist; TO is replaced in one step when it exists (under any letter case), unless
// KEEP: then an existing TO refuses the rename at once (trying again would not change that).
int32_t rename_file(const std::string& FROM, const std::string& TO, bool KEEP = false) {
    std::string failed;
    bool exists = false;
    const int32_t r = with_retry(
        [&](std::string& tried) {
            tried = text_resolve_path(FROM);
            std::string to = text_resolve_path(TO);
            if ((KEEP ? TEXTFILEHOOKS.rename_new : TEXTFILEHOOKS.rename)(tried.c_str(), to.c_str()) == 0) return true;
            // ENOENT while the source is there means that the target's folder is missing, so the
            // target's path has to be the one that decides between codes 2 and 3.
            if (errno != ENOENT || path_exists(tried)) tried = to;  // the failure is the target's
            exists = KEEP && errno == EEXIST;
            return exists;  // taken: no retry
        },
        failed);
    // A taken name ends the retry loop by returning true, which makes r 0, so the refusal has to
    // be read from the flag instead.
    return exists ? CODE_EXISTS : r;
}

bool exists_resolved(const std::string& PATH) { return path_exists(text_resolve_path(PATH)); }

[[noreturn]] void io_fault(int32_t FILEID, const std::string& PATH, int ERRNO, const std::string& WHAT) {
    throw TextIoError(FILEID, PATH, ERRNO, WHAT);
}

void check_owner([[maybe_unused]] const TEXTCHANNEL& CH) {
    // With NDEBUG the assert vanishes and CH goes unused, which is why the parameter is marked
    // maybe_unused.
    assert(CH.OWNER == std::this_thread::get_id() && "a text entry is used by a second thread");
}

// Whether a byte is left to read; refills the buffer when needed.
bool fill(int32_t FILEID, TEXTCHANNEL& CH) {
    if (CH.POS < CH.BUF.size()) return true;
    CH.BUF.resize(READCHUNK);
    // The buffer is enlarged to a full chunk for the read and then cut to the bytes received, so
    // BUF.size() marks the end of valid data. Zero bytes without ferror is the end of the file.
    size_t n = std::fread(CH.BUF.data(), 1, READCHUNK, CH.F);
    if (n == 0 && std::ferror(CH.F)) {
        // Saved before the buffer is tidied, as later calls may change errno.
        int err = errno;
        CH.BUF.clear();
        CH.POS = 0;
        io_fault(FILEID, CH.PATH, err, "read error");
    }
    CH.BUF.resize(n);
    CH.POS = 0;
    return n > 0;
}

TEXTCHANNEL& reading_channel(int32_t FILEID, FILETYP& E) {
    // OMODE 0 selects no channel, so using a closed entry ends in the "not open" fault rather than
    // in a null FILE.
    TEXTCHANNEL* ch = (E.OMODE & MNORMAL) ? &E.NF : (E.OMODE & MCRYPT) ? &E.CF : nullptr;
    if (ch == nullptr || ch->F == nullptr) io_fault(FILEID, text_plain_path(E), 0, "not open");
    if (ch->WRITING) io_fault(FILEID, ch->PATH, 0, "not open for reading");
    check_owner(*ch);
    return *ch;
}

// One line without its break; false when the file had no byte left (OUT is then empty).
bool read_line(int32_t FILEID, TEXTCHANNEL& CH, std::string& OUT) {
    OUT.clear();
    // A read past the end returns before LINE is raised, so the line count covers real lines only.
    if (!fill(FILEID, CH)) return false;
    for (;;) {
        const char* begin = CH.BUF.data() + CH.POS;
        const char* end = CH.BUF.data() + CH.BUF.size();
        const char* brk = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        // A line longer than what is left in the buffer is gathered piece by piece: the part up to
        // the buffer's end is appended, the next chunk is loaded and the search for a break goes
        // on.
        OUT.append(begin, brk);
        if (brk != end) {
            char c = *brk;
            CH.POS = static_cast<size_t>(brk - CH.BUF.data()) + 1;
            // The CR may be the last byte of a chunk with its LF first in the next one, so fill
            // runs before the look ahead. "a\r\n\r\nb" thus gives "a", "" and "b", wherever the
            // chunks are cut.
            if (c == '\r' && fill(FILEID, CH) && CH.BUF[CH.POS] == '\n') CH.POS++;
            break;
        }
        CH.POS = CH.BUF.size();
        if (!fill(FILEID, CH)) break;  // last line without a break
    }
    CH.LINE++;
    return true;
}

// Reads the next line of the open form into TEXT_LASTLINE; false past the end.
bool read_entry_line(int32_t FILEID, FILETYP& E) {
    TEXTCHANNEL& ch = reading_channel(FILEID, E);
    bool real = read_line(FILEID, ch, TEXT_LASTLINE);
    // Only the scrambled form is decoded. Comment and search tests run on TEXT_LASTLINE after this
    // step, so they work alike for both forms.
    if (&ch == &E.CF) DECODE_STRING(TEXT_LASTLINE);
    return real;
}

void write_line(int32_t FILEID, const FILETYP& E, TEXTCHANNEL& CH, const std::string& S) {
    if (CH.F == nullptr || !CH.WRITING) io_fault(FILEID, text_plain_path(E), 0, "not open for writing");
    check_owner(CH);
    if (std::fwrite(S.data(), 1, S.size(), CH.F) != S.size() || std::fwrite("\r\n", 1, 2, CH.F) != 2)
        io_fault(FILEID, CH.PATH, errno, "write error");
    CH.LINE++;
}

// Closes one channel; a failed close (the last buffered bytes could not be written) is a fault.
void close_channel(TEXTCHANNEL& CH, int& ERR, std::string& ERRPATH) {
    if (CH.F == nullptr) return;
    // fclose comes first in the condition so that it runs whatever the other tests say. Only the
    // first failure is kept, and one on a channel that was read is ignored, as no data is lost by
    // it.
    if (std::fclose(CH.F) != 0 && CH.WRITING && ERR == 0) {
        ERR = errno != 0 ? errno : EIO;
        ERRPATH = CH.PATH;
    }
    // The stream is gone even after a failed fclose, so F is cleared in either case; closing it
    // again would be undefined.
    CH.F = nullptr;
    CH.BUF.clear();
    CH.BUF.shrink_to_fit();
    CH.POS = 0;
    CH.WRITING = false;
}

// Puts the scratch file's bytes on disk before it replaces the source.
void flush_to_disk(int32_t FILEID, TEXTCHANNEL& CH) {
    if (CH.F == nullptr || !CH.WRITING) return;
    // fflush has to come before fsync, which covers only what has already left the stdio buffer.
    if (std::fflush(CH.F) != 0) io_fault(FILEID, CH.PATH, errno, "write error");
    fsync(fileno(CH.F));
}

int32_t open_for_writing(int32_t FILEID, TEXTOPENHOW HOW) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return CODE_BADHANDLE;
    // This may throw TextIoError when the last bytes of the earlier use cannot be written.
    if (e->OMODE != 0) TEXT_CLOSE(FILEID);
    // Drops what a TEXT_WRITE without its TEXT_WRITELN left over, so it cannot start the first
    // line of the new file.
    e->BUILDLINE.clear();
    if (int32_t bad = entry_unusable(*e)) return (e->WMODE & MCRYPT) ? bad + CRYPTOFFSET : bad;
    if (e->WMODE & MCRYPT) {
        int32_t r = open_channel(e->CF, text_crypt_path(*e), HOW);
        if (r != 0) return r + CRYPTOFFSET;
        // Noted as soon as the form is open, so that TEXT_CLOSE below also closes the ".ctx"
        // channel when the plain file then fails to open.
        e->OMODE = MCRYPT;
    }
    if (e->WMODE & MNORMAL) {
        int32_t r = open_channel(e->NF, text_plain_path(*e), HOW);
        if (r != 0) {
            TEXT_CLOSE(FILEID);
            return r;
        }
        e->OMODE |= MNORMAL;
    }
    return 0;
}

int32_t copy_into(int32_t FID_SRC, int32_t FID_TRG, int32_t& FID_ERR, bool APPEND) {
    // The source is opened first, so a source that cannot be opened leaves the target uncreated
    // and untruncated. Lines pass through TEXT_LASTLINE unscrambled, so a plain source can fill a
    // ".ctx" target and the reverse; comment lines are copied too.
    int32_t r = TEXT_OPENREAD(FID_SRC);
    if (r != 0) {
        FID_ERR = FID_SRC;
        return r;
    }
    r = APPEND ? TEXT_OPENWRITE(FID_TRG) : TEXT_CREATE(FID_TRG);
    if (r != 0) {
        TEXT_CLOSE(FID_SRC);
        FID_ERR = FID_TRG;
        return r;
    }
    while (!TEXT_EOF(FID_SRC)) {
        TEXT_READLN(FID_SRC);
        TEXT_WRITELN(FID_TRG, TEXT_LASTLINE);
    }
    TEXT_CLOSE(FID_SRC);
    TEXT_CLOSE(FID_TRG);
    return 0;
}

}  // namespace

void textfile_standins::sleep_ms(int32_t MS) { std::this_thread::sleep_for(std::chrono::milliseconds(MS)); }

TEXTFILE_HOOKS TEXTFILEHOOKS;

void reset_textfile() {
    TEXT_LASTLINE.clear();
    FIDCOPY = FIDTEMP = -1;
    text_retry_attempts = 10;
    text_retry_delay = 100;
    TEXTFILEHOOKS = TEXTFILE_HOOKS{};
}

FILE* text_open_file(const char* PATH, TEXTOPENHOW HOW) {
    int flags = O_CLOEXEC;
    const char* mode = "rb";
    switch (HOW) {
        case TOPEN_READ: flags |= O_RDONLY; break;
        case TOPEN_CREATE:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            mode = "wb";
            break;
        case TOPEN_APPEND:
            // Without O_CREAT an append to a missing file fails with ENOENT instead of starting a
            // new one.
            flags |= O_WRONLY | O_APPEND;
            mode = "ab";
            break;
    }
    int fd = ::open(PATH, flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // The system lets a folder be opened for reading, and the failure would show up only at the
    // first read. Refused here, it comes back as an open error with code 5.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE* f = fdopen(fd, mode);
    if (f == nullptr) {
        // close may overwrite errno, and the retry loop reads errno to find the reason.
        int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

// The number is added only when there is an errno: EIO on a read gives "file data/x.txt read error
// 5", while a closed entry gives "file data/x.txt not open".
TextIoError::TextIoError(int32_t FILEID_, const std::string& PATH_, int ERRNO_, const std::string& WHAT)
    : std::runtime_error("file " + PATH_ + " " + WHAT +
                         (ERRNO_ != 0 ? " " + std::to_string(text_error_code(ERRNO_, PATH_)) : "")),
      FILEID(FILEID_),
      PATH(PATH_),
      ERRNO(ERRNO_) {}

int32_t text_io_code(const TextIoError& E) { return text_error_code(E.ERRNO != 0 ? E.ERRNO : EIO, E.PATH); }

// ---- names and paths ----

std::string text_ctx_name(const std::string& NAME) {
    // Only the last extension goes: "a.b.txt" becomes "a.b.ctx". Names that differ only in their
    // extension share one twin, which TEXT_COPYSTART has to watch for.
    size_t dot = NAME.rfind('.');
    if (dot == std::string::npos) return NAME + ".ctx";
    return NAME.substr(0, dot) + ".ctx";
}

std::string text_plain_path(const FILETYP& E) { return E.DIRNAME + "/" + E.FNAME; }

std::string text_crypt_path(const FILETYP& E) { return E.DIRNAME + "/" + text_ctx_name(E.FNAME); }

bool text_plain_name(const std::string& NAME) {
    if (NAME == "." || NAME == "..") return false;
    // The length 3 is given because the string would otherwise end before its NUL, and NUL would
    // not be among the refused bytes.
    return NAME.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool text_safe_folder(const std::string& DIRNAME) {
    if (DIRNAME.find('\0') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        size_t slash = DIRNAME.find('/', start);
        std::string part = DIRNAME.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole parts are compared, so "a..b/c" passes and "a/../b" is refused.
        if (part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

int32_t text_error_code(int ERRNO, const std::string& PATH) {
    switch (ERRNO) {
        case ENOENT: {
            struct stat st;
            // The folder is resolved like any other path, so "DATA/x.txt" gives 2 and not 3 when
            // only "data" exists.
            std::string parent = text_resolve_path(parent_of(PATH));
            return (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? 2 : 3;
        }
        case ENOTDIR: return 3;
        case EEXIST: return CODE_EXISTS;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return 5;
        // No room left, or a file grown past the size the system allows: the disk is full.
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 112;
        default: return ERRNO;
    }
}

int32_t text_replace_file(const std::string& PATH, const std::string& TEXT) {
    // Resolved first, so that "LIST.TXT" replaces an existing "list.txt" instead of adding a
    // second file beside it.
    const std::string target = text_resolve_path(PATH);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // For "conf/list.txt" this is "conf/.list.txt.tmp". Being in the same folder keeps the rename
    // on one file system.
    const std::string scratch = folder + "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    FILE* f = TEXTFILEHOOKS.open(scratch.c_str(), TOPEN_CREATE);
    if (f == nullptr) return text_error_code(errno, scratch);
    bool ok =
        std::fwrite(TEXT.data(), 1, TEXT.size(), f) == TEXT.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // Saved before fclose, which may change errno; a failure of fclose counts only if the steps
    // before it went well.
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The old file is touched only here, once the new content has been written, synced and closed
    // without an error.
    if (ok && TEXTFILEHOOKS.rename(scratch.c_str(), target.c_str()) == 0) return 0;
    if (ok) err = errno;
    const std::string& failed = ok ? target : scratch;
    TEXTFILEHOOKS.remove(scratch.c_str());
    return text_error_code(err, failed);
}

std::string text_resolve_path(const std::string& PATH) {
    // An exact match wins over other letter cases, and the folder scans below are then not needed.
    if (PATH.empty() || path_exists(PATH)) return PATH;
    std::string cur = PATH[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start <= PATH.size()) {
        size_t slash = PATH.find('/', start);
        size_t stop = slash == std::string::npos ? PATH.size() : slash;
        std::string part = PATH.substr(start, stop - start);
        start = stop + 1;
        if (part.empty()) continue;
        std::string exact = join_path(cur, part);
        if (part == "." || part == ".." || path_exists(exact)) {
            cur = exact;
            continue;
        }
        std::string best;
        if (DIR* d = opendir(cur.empty() ? "." : cur.c_str())) {
            while (dirent* de = readdir(d)) {
                std::string name = de->d_name;
                // Folder order is not fixed, so the smallest name is kept to make the choice
                // repeatable: with "Map.txt" and "MAP.txt" present, "map.txt" gives "MAP.txt".
                if (same_ignoring_case(name, part) && (best.empty() || name < best)) best = name;
            }
            closedir(d);
        }
        if (best.empty()) {
            // Nothing matches: the rest stays as given (a file about to be created, say).
            std::string rest = stop < PATH.size() ? PATH.substr(stop) : "";
            // The parts matched so far keep their spelling on disk: "DATA/New/a.txt" becomes
            // "data/New/a.txt" when "data" exists and holds no match for "New".
            return exact + rest;
        }
        cur = join_path(cur, best);
    }
    return cur;
}

std::vector<std::string> text_list_folder(const std::string& DIRNAME, const std::string& EXT) {
    std::vector<std::string> names;
    std::string dir = text_resolve_path(DIRNAME.empty() ? "." : DIRNAME);
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* de = readdir(d)) {
        std::string name = de->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (EXT == "*") {
            // "*" stands for any extension, but there has to be a dot in the name.
            if (name.find('.') == std::string::npos) continue;
        } else {
            // The 2 leaves room for the dot and at least one character before it, and keeps the
            // index from running below zero: for "txt" the shortest name is five bytes, as in
            // "a.txt".
            if (name.size() < EXT.size() + 2 || name[name.size() - EXT.size() - 1] != '.') continue;
            if (!same_ignoring_case(name.substr(name.size() - EXT.size()), EXT)) continue;
        }
        struct stat st;
        // stat follows links, so a link to a regular file is listed and a dangling one is left
        // out.
        if (stat(join_path(dir, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// ---- the table ----

void TEXT_INIT(FILETYP* P, int32_t N) {
    // A refused table leaves the one installed before in use.
    if (P == nullptr || N < 0 || N > MAXFILEN) {
        DOERROR("file table of " + std::to_string(N) + " entries");
        return;
    }
    // Only the pointer is kept, so the caller's array has to stay alive as long as entries are
    // used.
    PFILES = P;
    PFILEN = N;
    for (int32_t i = 0; i < N; i++) P[i].OMODE = 0;
}

void TEXT_ASSIGN(int32_t FILEID, const std::string& FNAME) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    if (!text_plain_name(FNAME)) {
        DOERROR("file name leaves its folder: " + FNAME);
        return;
    }
    e->FNAME = FNAME;
}

void TEXT_CHDIR(int32_t FILEID, const std::string& DIRNAME) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    if (!text_safe_folder(DIRNAME)) {
        DOERROR("folder leaves the data tree: " + DIRNAME);
        return;
    }
    e->DIRNAME = DIRNAME;
}

// ---- opening and closing ----

int32_t TEXT_OPENREAD(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return CODE_BADHANDLE;
    if (e->OMODE != 0) TEXT_CLOSE(FILEID);
    bool plain = e->RMODE == MNORMAL;
    if (int32_t bad = entry_unusable(*e)) return plain ? bad : bad + CRYPTOFFSET;
    if (plain) {
        int32_t r = open_channel(e->NF, text_plain_path(*e), TOPEN_READ);
        if (r != 0) return r;
        e->OMODE = MNORMAL;
    } else {
        int32_t r = open_channel(e->CF, text_crypt_path(*e), TOPEN_READ);
        // A missing ".ctx" file in an existing folder comes back as 1002, and the entry stays
        // closed.
        if (r != 0) return r + CRYPTOFFSET;
        e->OMODE = MCRYPT;
    }
    return 0;
}

int32_t TEXT_CREATE(int32_t FILEID) { return open_for_writing(FILEID, TOPEN_CREATE); }

int32_t TEXT_OPENWRITE(int32_t FILEID) { return open_for_writing(FILEID, TOPEN_APPEND); }

void TEXT_CLOSE(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    // Closing a closed entry does nothing, so error paths and text_close_guard can call this
    // without knowing the state.
    if (e == nullptr || e->OMODE == 0) return;
    int err = 0;
    std::string errpath;
    if (e->OMODE & MCRYPT) close_channel(e->CF, err, errpath);
    if (e->OMODE & MNORMAL) close_channel(e->NF, err, errpath);
    e->OMODE = 0;
    // Thrown last, when both channels are closed and OMODE is 0, so a later close of the same
    // entry, by a guard for instance, finds nothing left to do.
    if (err != 0) io_fault(FILEID, errpath, err, "write error");
}

bool TEXT_EOF(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    // True for a bad id, so loops that run until the end of the file stop.
    if (e == nullptr) return true;
    TEXTCHANNEL& ch = reading_channel(FILEID, *e);
    // Looks ahead without consuming anything. After the last line break no byte is left, so the
    // file is at its end and yields no extra empty line.
    return !fill(FILEID, ch);
}

int32_t TEXT_LINENR(int32_t FILEID) {
    const FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return 0;
    return (e->OMODE & MCRYPT) ? e->CF.LINE : e->NF.LINE;
}

int32_t TEXT_ERASE(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return CODE_BADHANDLE;
    if (int32_t bad = entry_unusable(*e)) return (e->WMODE & MCRYPT) ? bad + CRYPTOFFSET : bad;
    // A form that is not on disk is skipped, so erasing an entry without files succeeds with 0.
    if ((e->WMODE & MCRYPT) && exists_resolved(text_crypt_path(*e))) {
        int32_t r = remove_file(text_crypt_path(*e));
        if (r != 0) return r + CRYPTOFFSET;
    }
    if ((e->WMODE & MNORMAL) && exists_resolved(text_plain_path(*e))) {
        int32_t r = remove_file(text_plain_path(*e));
        if (r != 0) return r;
    }
    return 0;
}

namespace {

int32_t rename_entry(int32_t FILEID, const std::string& NAME, bool KEEP) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return CODE_BADHANDLE;
    if (int32_t bad = entry_unusable(*e)) return (e->WMODE & MCRYPT) ? bad + CRYPTOFFSET : bad;
    // Only forms that are written by the entry and exist on disk are moved; with neither present
    // the result is 0. The entry keeps its FNAME, so later opens still look for the old name.
    const bool crypt = (e->WMODE & MCRYPT) && exists_resolved(text_crypt_path(*e));
    const bool plain = (e->WMODE & MNORMAL) && exists_resolved(text_plain_path(*e));
    // Neither form is moved while the other's new name is taken, so a refusal leaves both.
    if (KEEP && ((crypt && exists_resolved(ctx_path_of(NAME))) || (plain && exists_resolved(NAME))))
        return crypt && exists_resolved(ctx_path_of(NAME)) ? CODE_EXISTS + CRYPTOFFSET : CODE_EXISTS;
    if (crypt) {
        // KEEP is passed on although the names were tested above, because another process may take
        // the name in between. A refusal of the ".ctx" form comes back as 1080.
        int32_t r = rename_file(text_crypt_path(*e), ctx_path_of(NAME), KEEP);
        if (r != 0) return r + CRYPTOFFSET;
    }
    if (plain) {
        int32_t r = rename_file(text_plain_path(*e), NAME, KEEP);
        if (r != 0) return r;
    }
    return 0;
}

}  // namespace

int32_t TEXT_RENAME(int32_t FILEID, const std::string& NAME) { return rename_entry(FILEID, NAME, false); }

int32_t TEXT_RENAME_NEW(int32_t FILEID, const std::string& NAME) { return rename_entry(FILEID, NAME, true); }

int rename_noreplace(const char* FROM, const char* TO) {
    if (::renameat2(AT_FDCWD, FROM, AT_FDCWD, TO, RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the flag is not supported. Any other errno, EEXIST included, is the real
    // answer and must not lead to the fallback.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (::link(FROM, TO) != 0) return -1;
    return ::unlink(FROM);
}

// ---- reading ----

void TEXT_READLN(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    // Comment lines are not skipped here. Past the end TEXT_LASTLINE becomes empty and no fault is
    // raised.
    read_entry_line(FILEID, *e);
}

void TEXT_READLINES(int32_t FILEID, int32_t N) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    // Past the end every read gives an empty line, which counts: the loop always ends.
    for (int32_t i = 0; i < N; i++) {
        // Comments do not count: with the lines "// head", "10", "// x" and "20", N = 2 leaves
        // "20" in TEXT_LASTLINE.
        do read_entry_line(FILEID, *e);
        while (is_comment(TEXT_LASTLINE));
    }
}

bool TEXT_READSEARCH(int32_t FILEID, const std::string& SUBS) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return false;
    bool real;
    for (;;) {
        // real tells a line that was read from the empty result past the end. With "// wing"
        // followed by a final "wing=3", the comment is passed over, "wing=3" is read and the loop
        // stops at the end of the file; the test after the loop still reports the match.
        real = read_entry_line(FILEID, *e);
        while (!TEXT_EOF(FILEID) && is_comment(TEXT_LASTLINE)) real = read_entry_line(FILEID, *e);
        if (TEXT_EOF(FILEID) || contains(TEXT_LASTLINE, SUBS)) break;
    }
    // Decided on the line itself: a match on the file's last line is a match.
    return real && !is_comment(TEXT_LASTLINE) && contains(TEXT_LASTLINE, SUBS);
}

void READSTRING(int32_t FILEID, std::string& S) {
    FILETYP* e = entry_of(FILEID);
    // At the end of the file S is left as it was, so a default set by the caller survives.
    if (e == nullptr || TEXT_EOF(FILEID)) return;
    do read_entry_line(FILEID, *e);
    while (is_comment(TEXT_LASTLINE) && !TEXT_EOF(FILEID));
    // Everything up to the first colon is a label and is dropped; later colons belong to the
    // value, so "TITLE: a: b " gives "a: b". Without a colon the whole trimmed line is the value.
    size_t colon = TEXT_LASTLINE.find(':');
    size_t from = colon == std::string::npos ? 0 : colon + 1;
    size_t to = TEXT_LASTLINE.size();
    // The cast matters where char is signed: bytes from 128 up would be negative and get trimmed
    // as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (from < to && blank(TEXT_LASTLINE[from])) from++;
    while (to > from && blank(TEXT_LASTLINE[to - 1])) to--;
    S = TEXT_LASTLINE.substr(from, to - from);
}

// ---- writing ----

void TEXT_WRITE(int32_t FILEID, const std::string& S) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    e->BUILDLINE += S;
}

void TEXT_WRITELN(int32_t FILEID) {
    FILETYP* e = entry_of(FILEID);
    if (e == nullptr) return;
    // The forms are taken from WMODE, not OMODE, so a form that is asked for but not open for
    // writing raises a fault instead of being left out silently.
    if (e->WMODE & MNORMAL) write_line(FILEID, *e, e->NF, e->BUILDLINE);
    if (e->WMODE & MCRYPT) {
        std::string line = e->BUILDLINE;
        // Has to run before ENCODE_STRING changes the line. LINE counts the lines already written,
        // hence the + 1 in the message, which names the first such byte only.
        int32_t bad = first_unscramblable(line);
        if (bad >= 0)
            DOWARNING("file " + text_crypt_path(*e) + " line " + std::to_string(e->CF.LINE + 1) + ": byte " +
                      std::to_string(static_cast<unsigned char>(line[static_cast<size_t>(bad)])) +
                      " cannot be scrambled, written as ?");
        ENCODE_STRING(line);
        write_line(FILEID, *e, e->CF, line);
    }
    e->BUILDLINE.clear();
}

void TEXT_WRITELN(int32_t FILEID, const std::string& S) {
    // S is added to what TEXT_WRITE has gathered: TEXT_WRITE of "a" and then this call with "b"
    // writes "ab".
    TEXT_WRITE(FILEID, S);
    TEXT_WRITELN(FILEID);
}

// ---- the copy-edit ----

int32_t TEXT_COPYSTART(int32_t FID_CPY, int32_t FID_TMP, int32_t& FID_ERR) {
    FIDCOPY = FID_CPY;
    FIDTEMP = FID_TMP;
    FILETYP* src = entry_of(FID_CPY);
    if (src == nullptr) {
        FID_ERR = FID_CPY;
        return CODE_BADHANDLE;
    }
    FILETYP* tmp = entry_of(FID_TMP);
    if (tmp == nullptr) {
        FID_ERR = FID_TMP;
        return CODE_BADHANDLE;
    }
    // Opened before the scratch is created, so a missing source leaves no scratch file behind.
    int32_t r = TEXT_OPENREAD(FID_CPY);
    if (r != 0) {
        FID_ERR = FID_CPY;
        return r;
    }
    // The scratch lives beside the file it replaces, so the final rename stays on one file
    // system and replaces the file in one step.
    tmp->DIRNAME = src->DIRNAME;
    // Creating a scratch under the source's own name would truncate the source. Case is ignored
    // because path lookup ignores it too, and the ".ctx" names are compared separately since
    // "a.txt" and "a.tmp" both map to "a.ctx".
    if (((tmp->WMODE & MNORMAL) && same_ignoring_case(tmp->FNAME, src->FNAME)) ||
        ((tmp->WMODE & MCRYPT) && same_ignoring_case(text_ctx_name(tmp->FNAME), text_ctx_name(src->FNAME)))) {
        TEXT_CLOSE(FID_CPY);
        FID_ERR = FID_TMP;
        return CODE_SHARING;
    }
    r = TEXT_CREATE(FID_TMP);
    if (r != 0) {
        TEXT_CLOSE(FID_CPY);
        FID_ERR = FID_TMP;
        return r;
    }
    return 0;
}

void TEXT_COPYLINES(int32_t N, bool LAST) {
    int32_t counter = 0;
    while (counter < N && !TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        // Comments are copied along without being counted.
        if (!is_comment(TEXT_LASTLINE)) counter++;
        // With LAST false the Nth line is read but not written, and stays in TEXT_LASTLINE for the
        // caller to write a changed one: N = 3 copies two lines and holds back the third.
        if (counter < N || LAST) TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
    }
}

void TEXT_COPYSEARCH(const std::string& SUBS, bool LAST) {
    bool found = false;
    while (!found && !TEXT_EOF(FIDCOPY)) {
        TEXT_READLN(FIDCOPY);
        // When nothing matches, the whole rest of the file is copied. With LAST false a matching
        // line is held back in TEXT_LASTLINE, as in TEXT_COPYLINES.
        found = !is_comment(TEXT_LASTLINE) && contains(TEXT_LASTLINE, SUBS);
        if (!found || LAST) TEXT_WRITELN(FIDTEMP, TEXT_LASTLINE);
    }
}

int32_t TEXT_COPYENDMOVE(int32_t& FID_ERR) {
    // Source lines not yet read are not copied here, so the caller has to copy the rest before
    // ending the edit, or they are missing from the new file.
    FILETYP* src = entry_of(FIDCOPY);
    FILETYP* tmp = entry_of(FIDTEMP);
    if (src == nullptr || tmp == nullptr) {
        FID_ERR = src == nullptr ? FIDCOPY : FIDTEMP;
        return CODE_BADHANDLE;
    }
    // Flushing and closing come before the first rename, so a write fault thrown here leaves the
    // source untouched.
    flush_to_disk(FIDTEMP, tmp->CF);
    flush_to_disk(FIDTEMP, tmp->NF);
    TEXT_CLOSE(FIDCOPY);
    TEXT_CLOSE(FIDTEMP);
    // Each form of the source is replaced by one rename over it, never erased first: if the
    // rename fails, the old file is still there and the scratch keeps its own name.
    if (tmp->WMODE & MCRYPT) {
        int32_t r = rename_file(text_crypt_path(*tmp), text_crypt_path(*src));
        if (r != 0) {
            FID_ERR = FIDTEMP;
            return r + CRYPTOFFSET;
        }
    }
    if (tmp->WMODE & MNORMAL) {
        int32_t r = rename_file(text_plain_path(*tmp), text_plain_path(*src));
        if (r != 0) {
            FID_ERR = FIDTEMP;
            return r;
        }
    }
    // A form the source had but the scratch did not write goes, as the whole file is replaced.
    int32_t stale = src->WMODE & ~tmp->WMODE;
    // With source forms 3 and scratch form 1, stale is 3 & ~1 = 2: the old ".ctx" is removed, as
    // it would otherwise still hold the content from before the edit. This comes after the
    // renames, so the new content is already in place if the removal fails.
    if ((stale & MCRYPT) && exists_resolved(text_crypt_path(*src))) {
        int32_t r = remove_file(text_crypt_path(*src));
        if (r != 0) {
            FID_ERR = FIDCOPY;
            return r + CRYPTOFFSET;
        }
    }
    if ((stale & MNORMAL) && exists_resolved(text_plain_path(*src))) {
        int32_t r = remove_file(text_plain_path(*src));
        if (r != 0) {
            FID_ERR = FIDCOPY;
            return r;
        }
    }
    return 0;
}

void TEXT_COPYENDKEEP() {
    // Nothing is renamed: the source stays as it was and the scratch file remains on disk under
    // its own name.
    TEXT_CLOSE(FIDCOPY);
    TEXT_CLOSE(FIDTEMP);
}

int32_t TEXT_COPY(int32_t FID_SRC, int32_t FID_TRG, int32_t& FID_ERR) {
    return copy_into(FID_SRC, FID_TRG, FID_ERR, false);
}

int32_t TEXT_APPEND(int32_t FID_SRC, int32_t FID_TRG, int32_t& FID_ERR) {
    return copy_into(FID_SRC, FID_TRG, FID_ERR, true);
}

text_close_guard::~text_close_guard() {
    // Destructors are noexcept by default, so a TextIoError leaving this one would end the
    // program.
    try {
        TEXT_CLOSE(FID);
    } catch (const TextIoError&) {
        // reported by the way out, or nothing was written that could be lost
    }
}
