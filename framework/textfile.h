// Text files by file id.  Every data file of the game is an entry of a table that the data
// model hands over once (TEXT_INIT); this layer opens, reads, writes, erases and renames the
// entry's file line by line, in plain form (DIRNAME/FNAME) or as its scrambled ".ctx" twin.
//
// Lines are bytes: nothing is transcoded.  Written lines end in CR LF; on reading CR, LF and
// CR LF all end a line, and a final line break gives no extra empty line.  A line containing
// "//" anywhere is a comment.
//
// Open, create, erase and rename failures come back as the Windows error numbers the messages
// of the game use ("file tuning.txt 2"): 2 file not found, 3 folder not found, 5 access denied,
// plus 1000 when the ".ctx" file failed.  A failure while reading or writing a line, or using
// an entry that is not open, throws TextIoError: that is a fault, not a missing file.
//
// Names on disk are found case-insensitively when the exact name does not exist (data files
// name missions in upper case, the files are lower case).  File names never leave their folder.
//
// One thread at a time: the table, TEXT_LASTLINE and the copy-edit ids are shared.
#pragma once
#include <unistd.h>  // unlink

#include <cstdint>
#include <cstdio>  // rename
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

constexpr int32_t MAXFILEN = 100;  // capacity of a file table
constexpr int32_t MNORMAL = 1;     // the plain file
constexpr int32_t MCRYPT = 2;      // the scrambled ".ctx" file

struct TEXTCHANNEL {  // one open file of an entry
    FILE* F = nullptr;
    std::string PATH;  // as opened, for messages
    bool WRITING = false;
    std::string BUF;  // read buffer; BUF[POS..] not yet consumed
    size_t POS = 0;
    int32_t LINE = 0;       // lines read or written so far
    std::thread::id OWNER;  // thread that opened it
};

struct FILETYP {              // one entry of the table
    std::string DIRNAME;      // relative to the working folder; "" until TEXT_CHDIR
    std::string FNAME;        // name with extension, or a pattern such as "*.txt"
    int32_t RMODE = MNORMAL;  // form read: MNORMAL plain, anything else ".ctx"
    int32_t WMODE = MNORMAL;  // forms written, bit set of MNORMAL and MCRYPT
    int32_t OMODE = 0;        // forms open, bit set; 0 closed
    TEXTCHANNEL NF;           // the plain file while open
    TEXTCHANNEL CF;           // the scrambled file while open
    std::string BUILDLINE;    // the line under construction
};

extern FILETYP* PFILES;            // the installed table
extern int32_t PFILEN;             // its entries in use
extern std::string TEXT_LASTLINE;  // the line read last by any entry, unscrambled
extern int32_t FIDCOPY;            // source and scratch entry of the copy-edit in progress
extern int32_t FIDTEMP;

// A read or write failure, or the use of an entry that is not open.
struct TextIoError : std::runtime_error {
    TextIoError(int32_t FILEID, const std::string& PATH, int ERRNO, const std::string& WHAT);
    int32_t FILEID;
    std::string PATH;
    int ERRNO;
};
// The Windows number of a failed read or write; one without an errno counts as an I/O error.
int32_t text_io_code(const TextIoError& E);

void TEXT_INIT(FILETYP* P, int32_t N);
// Data names only: a file name with a separator, "." or ".." and a folder with a ".." part are
// refused with a fatal error and leave the entry unchanged.  Folders the user gives on the
// command line are written into the table before TEXT_INIT.
void TEXT_ASSIGN(int32_t FILEID, const std::string& FNAME);
void TEXT_CHDIR(int32_t FILEID, const std::string& DIRNAME);

int32_t TEXT_OPENREAD(int32_t FILEID);
int32_t TEXT_OPENWRITE(int32_t FILEID);  // appends; the files must exist
int32_t TEXT_CREATE(int32_t FILEID);
void TEXT_CLOSE(int32_t FILEID);
bool TEXT_EOF(int32_t FILEID);
// The lines the open entry has read so far in the form it reads: the number of the line read
// last, for messages; 0 for an entry that is not open.
int32_t TEXT_LINENR(int32_t FILEID);
int32_t TEXT_ERASE(int32_t FILEID);
// Renames the entry's files to NAME (a path) and NAME with ".ctx"; an existing file of that
// name is replaced in one step.
int32_t TEXT_RENAME(int32_t FILEID, const std::string& NAME);
// The same, but a file that already has the new name (in any letter case) is never replaced:
// the rename is refused with 80 (the file exists) and the entry's files keep their names.
// The test and the rename are one step of the file system, so nothing written in between is lost.
int32_t TEXT_RENAME_NEW(int32_t FILEID, const std::string& NAME);

void TEXT_READLN(int32_t FILEID);
void TEXT_READLINES(int32_t FILEID, int32_t N);
// Reads up to the next non-comment line containing SUBS; true when TEXT_LASTLINE is such a line
// (also when it is the file's last line).
bool TEXT_READSEARCH(int32_t FILEID, const std::string& SUBS);
void READSTRING(int32_t FILEID, std::string& S);
void TEXT_WRITE(int32_t FILEID, const std::string& S);
void TEXT_WRITELN(int32_t FILEID);
void TEXT_WRITELN(int32_t FILEID, const std::string& S);

// Copy-edit: rewrites the file of FID_CPY through the scratch entry FID_TMP, which is pointed
// at FID_CPY's folder so that the end of the edit is one rename over the file: the old file
// stays whole until the new one replaces it.
int32_t TEXT_COPYSTART(int32_t FID_CPY, int32_t FID_TMP, int32_t& FID_ERR);
void TEXT_COPYLINES(int32_t N, bool LAST);
void TEXT_COPYSEARCH(const std::string& SUBS, bool LAST);
int32_t TEXT_COPYENDMOVE(int32_t& FID_ERR);
void TEXT_COPYENDKEEP();
int32_t TEXT_COPY(int32_t FID_SRC, int32_t FID_TRG, int32_t& FID_ERR);
int32_t TEXT_APPEND(int32_t FID_SRC, int32_t FID_TRG, int32_t& FID_ERR);

// Closes entry FID when a reading or writing is left early (a fatal error on the way, a
// return from a loop).  A close that fails then is not reported again: the way out has said
// what went wrong, and a normal end closes and checks the entry itself.
struct text_close_guard {
    int32_t FID;
    explicit text_close_guard(int32_t F) : FID(F) {}
    ~text_close_guard();
    text_close_guard(const text_close_guard&) = delete;
    text_close_guard& operator=(const text_close_guard&) = delete;
};

// ---- the file layer below the entries, also used by the string lists ----

// The plain and the scrambled path of an entry as written in the table.
std::string text_plain_path(const FILETYP& E);
std::string text_crypt_path(const FILETYP& E);
// NAME with its extension (from the last ".") replaced by ".ctx", or ".ctx" appended.
std::string text_ctx_name(const std::string& NAME);
// PATH as it is on disk: each part that does not exist exactly is matched case-insensitively
// (ASCII letters) in its folder, the first match in byte order winning; parts that match
// nothing are kept as given.
std::string text_resolve_path(const std::string& PATH);
// Names of the plain files DIRNAME/*.EXT in byte order: regular files and links to them, no
// folders, no names starting with "."; the extension is matched without regard to case.
// A missing folder gives no names.
std::vector<std::string> text_list_folder(const std::string& DIRNAME, const std::string& EXT);
// A name that stays inside its folder: not empty, no "/" or "\", not "." or "..", no NUL.
bool text_plain_name(const std::string& NAME);
// A folder with no ".." part and no NUL.
bool text_safe_folder(const std::string& DIRNAME);
// The Windows number of an errno from an operation on PATH.
int32_t text_error_code(int ERRNO, const std::string& PATH);
// Makes TEXT the whole content of the file at PATH (resolved as text_resolve_path does): it is
// written to a hidden scratch file beside it (".<name>.tmp", out of every listing), synced and
// renamed over the old file, so a failure leaves the old file whole and no scratch behind.
// Returns 0, or the error code of the failed step.
int32_t text_replace_file(const std::string& PATH, const std::string& TEXT);

// The retry rule of every open, create, erase and rename, and the calls behind it; tests
// count attempts or make an operation fail.  reset_textfile restores the defaults.
extern int32_t text_retry_attempts;  // 10
extern int32_t text_retry_delay;     // ms between attempts, 100
enum TEXTOPENHOW : int32_t { TOPEN_READ, TOPEN_CREATE, TOPEN_APPEND };
using TEXTOPENHOOK = FILE* (*)(const char* PATH, TEXTOPENHOW HOW);  // nullptr and errno on failure
using TEXTPATHHOOK = int (*)(const char* FROM, const char* TO);     // rename(2) semantics
// rename(2) that fails with EEXIST instead of replacing TO
int rename_noreplace(const char* FROM, const char* TO);
using TEXTREMOVEHOOK = int (*)(const char* PATH);  // unlink(2) semantics
using TEXTSLEEPHOOK = void (*)(int32_t MS);
FILE* text_open_file(const char* PATH, TEXTOPENHOW HOW);  // the default opener
namespace textfile_standins {
void sleep_ms(int32_t MS);
}  // namespace textfile_standins
struct TEXTFILE_HOOKS {
    TEXTOPENHOOK open = text_open_file;
    TEXTPATHHOOK rename = ::rename;
    TEXTPATHHOOK rename_new = rename_noreplace;
    TEXTREMOVEHOOK remove = ::unlink;
    TEXTSLEEPHOOK sleep = textfile_standins::sleep_ms;
};
extern TEXTFILE_HOOKS TEXTFILEHOOKS;
// The retry rule and the calls back to their defaults, no line read, no copy under way.  The
// file table stays installed: TEXT_INIT replaces it.
void reset_textfile();
