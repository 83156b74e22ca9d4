/*
 * Loads the Steam client library at run time and mirrors the user's statistics and achievements in
 * two global tables. STEAM_INIT binds the functions, fetches the interfaces, registers two
 * callbacks and asks for the user's data. That data arrives later, when STEAM_UPDATE lets the
 * library call back through CALLBACK_RUN1 into ON_USERSTATSRECEIVED, which fills the tables and
 * sets STATS_INITIALIZED. Reads and writes by number are idle until then. STEAM_EXIT undoes
 * everything in reverse and leaves the state as it was before loading.
 */
#include "framework/steam.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "framework/exitchain.h"
#include "framework/mylog.h"
#include "framework/textfile.h"

// The position in this table is the STATNR callers pass, and STEAM_DEBUGUSERSTATS takes entry 0 as
// the version, so the order must stay. The strings go to the library as they are.
TSTAT STATS[NUM_STATS] = {
    {0, STAT_INT, "StatVersion"},
    {1, STAT_INT, "NumLosses"},
};

// Indexed by ACHNR: reordering the entries would make a caller's number unlock a different
// achievement. Fields not given here keep their defaults, so each entry starts as neither read nor
// achieved.
TACHIEVEMENT ACHIEVEMENTS[NUM_ACHIEVEMENTS] = {
    {0, "ACH_DEAD_LAZARUS"},    {1, "ACH_DEAD_CAT"},         {2, "ACH_DEAD_COYOTE"},      {3, "ACH_BOTTOM_OF_STAIRS"},
    {4, "ACH_RUNUP_TO_FIRST"},  {5, "ACH_FIRST_SAVEPOINT"},  {6, "ACH_SECOND_SAVEPOINT"}, {7, "ACH_RUNUP_TO_THIRD"},
    {8, "ACH_THIRD_SAVEPOINT"}, {9, "ACH_FOURTH_SAVEPOINT"}, {10, "ACH_RUNUP_TO_LAST"},   {11, "ACH_LAST_SAVEPOINT"},
    {12, "ACH_TOP_OF_STAIRS"},  {13, "ACH_BEAT_HARPOONER"},  {14, "ACH_BEAT_WITCHES"},    {15, "ACH_BEAT_FORTRESS"},
    {16, "ACH_BEAT_SPITTERS"},
};

bool STEAM_INITIALIZED = false;
bool STATS_INITIALIZED = false;
bool STATS_DEBUGED = false;
bool STEAM_OVERLAY = false;
uint32_t STEAM_APPID = 0;
void* STEAMLIB_HANDLE = nullptr;

std::string steam_library_file;

// Declared ahead of their definitions because MIMIC_VTABLE below takes their addresses.
void CALLBACK_RUN1(CCALLBACKTYP* SELF, void* P);
void CALLBACK_RUN2(CCALLBACKTYP* SELF, void* P, bool IOFAILURE, uint64_t APICALL);
int32_t GETCALLBACKSIZEBYTES(CCALLBACKTYP* SELF);

namespace {

constexpr const char* LIBRARYNAME = "libsteam_api.so";

// The library's functions, as far as we call them.  Handles are 32-bit, interfaces opaque.
struct library_functions {
    bool (*INIT)() = nullptr;
    void (*SHUTDOWN)() = nullptr;
    int32_t (*GETHSTEAMPIPE)() = nullptr;
    int32_t (*GETHSTEAMUSER)() = nullptr;
    void (*RUNCALLBACKS)() = nullptr;
    void (*REGISTERCALLBACK)(void* CALLBACK, int32_t ID) = nullptr;
    void (*UNREGISTERCALLBACK)(void* CALLBACK) = nullptr;
    void* (*CREATEINTERFACE)(const char* VERSION) = nullptr;
    void* (*GETISTEAMFRIENDS)(void* CLIENT, int32_t USER, int32_t PIPE, const char* VERSION) = nullptr;
    void* (*GETISTEAMUTILS)(void* CLIENT, int32_t PIPE, const char* VERSION) = nullptr;
    void* (*GETISTEAMUSERSTATS)(void* CLIENT, int32_t USER, int32_t PIPE, const char* VERSION) = nullptr;
    bool (*REQUESTCURRENTSTATS)(void* STATS) = nullptr;
    // Integer and float reads are separate library functions; resolve_all binds this one to
    // GetStat and the float one to GetStat0. Swapping them would make the library write the wrong
    // type through DATA.
    bool (*GETSTATINT)(void* STATS, const char* NAME, int32_t* DATA) = nullptr;
    bool (*GETSTATFLOAT)(void* STATS, const char* NAME, float* DATA) = nullptr;
    bool (*SETSTATINT)(void* STATS, const char* NAME, int32_t DATA) = nullptr;
    bool (*GETACHIEVEMENT)(void* STATS, const char* NAME, bool* ACHIEVED) = nullptr;
    bool (*SETACHIEVEMENT)(void* STATS, const char* NAME) = nullptr;
    bool (*STORESTATS)(void* STATS) = nullptr;
    bool (*RESETALLSTATS)(void* STATS, bool ACHIEVEMENTSTOO) = nullptr;
};

library_functions LIB;
int32_t HSTEAMPIPE = 0;
int32_t HSTEAMUSER = 0;
void* STEAMCLIENT = nullptr;
void* STEAMFRIENDS = nullptr;
void* STEAMUTILS = nullptr;
void* STEAMUSERSTATS = nullptr;

// Every registered record points at this one table, so it must outlive all registrations; the
// entry order is the one the library calls by.
const VTABLETYP MIMIC_VTABLE = {CALLBACK_RUN1, CALLBACK_RUN2, GETCALLBACKSIZEBYTES};
// These records have static storage because the library keeps the address of the CCALLBACK inside
// them until it is unregistered.
TMIMIC OVERLAYMIMIC;
TMIMIC STATSMIMIC;

// FOLDER/NAME as it is on disk, its letter case as the text-file layer resolves it; empty when
// that is no file.
std::string find_in_folder(const std::filesystem::path& FOLDER, const std::string& NAME) {
    // With an error code passed, is_regular_file answers false for a missing or unreadable path
    // instead of throwing.
    std::error_code ec;
    const std::string path = text_resolve_path((FOLDER / NAME).string());
    return std::filesystem::is_regular_file(path, ec) ? path : "";
}

std::filesystem::path program_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current directory stands in for the program's folder.
    if (ec) return ".";
    return exe.parent_path();
}

std::string library_path() {
    if (steam_library_file.empty()) return find_in_folder(program_folder(), LIBRARYNAME);
    std::filesystem::path p(steam_library_file);
    // A bare file name has no parent path, so it is looked for in the current directory, not in
    // the program's folder.
    std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    return find_in_folder(folder, p.filename().string());
}

// F is deduced from the field passed in, so the cast always takes the field's declared signature.
// Nothing checks that signature against the library; a wrong declaration in library_functions
// shows up only when the function is called.
template <typename F>
bool resolve(const char* NAME, F& FN) {
    void* p = dlsym(STEAMLIB_HANDLE, NAME);
    if (p == nullptr) {
        LOGENTRY(std::string("steam_api.dll lacks ") + NAME + ", store features off");
        return false;
    }
    FN = reinterpret_cast<F>(p);
    return true;
}

// Every function is looked up before any is called: a library that lacks one is not used at all.
bool resolve_all() {
    // The && chain stops at the first name that is missing, so only that one is logged and the
    // later fields stay null.
    return resolve("SteamAPI_Init", LIB.INIT) && resolve("SteamAPI_Shutdown", LIB.SHUTDOWN) &&
           resolve("SteamAPI_GetHSteamPipe", LIB.GETHSTEAMPIPE) &&
           resolve("SteamAPI_GetHSteamUser", LIB.GETHSTEAMUSER) && resolve("SteamAPI_RunCallbacks", LIB.RUNCALLBACKS) &&
           resolve("SteamAPI_RegisterCallback", LIB.REGISTERCALLBACK) &&
           resolve("SteamAPI_UnregisterCallback", LIB.UNREGISTERCALLBACK) &&
           resolve("SteamInternal_CreateInterface", LIB.CREATEINTERFACE) &&
           resolve("SteamAPI_ISteamClient_GetISteamFriends", LIB.GETISTEAMFRIENDS) &&
           resolve("SteamAPI_ISteamClient_GetISteamUtils", LIB.GETISTEAMUTILS) &&
           resolve("SteamAPI_ISteamClient_GetISteamUserStats", LIB.GETISTEAMUSERSTATS) &&
           resolve("SteamAPI_ISteamUserStats_RequestCurrentStats", LIB.REQUESTCURRENTSTATS) &&
           resolve("SteamAPI_ISteamUserStats_GetStat", LIB.GETSTATINT) &&
           resolve("SteamAPI_ISteamUserStats_GetStat0", LIB.GETSTATFLOAT) &&
           resolve("SteamAPI_ISteamUserStats_SetStat", LIB.SETSTATINT) &&
           resolve("SteamAPI_ISteamUserStats_GetAchievement", LIB.GETACHIEVEMENT) &&
           resolve("SteamAPI_ISteamUserStats_SetAchievement", LIB.SETACHIEVEMENT) &&
           resolve("SteamAPI_ISteamUserStats_StoreStats", LIB.STORESTATS) &&
           resolve("SteamAPI_ISteamUserStats_ResetAllStats", LIB.RESETALLSTATS);
}

// Only starts the request; the values come later through ON_USERSTATSRECEIVED. Failure is logged
// and otherwise ignored, which leaves the statistics idle.
void request_stats() {
    if (STEAMUSERSTATS != nullptr && LIB.REQUESTCURRENTSTATS(STEAMUSERSTATS))
        LOGENTRY("user stats requested");
    else
        LOGENTRY("user stats could not be requested");
}

std::string float_text(float V) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(V));
    return buf;
}

void forget_library() {
    // The pointers lead into a library that is closed by now. Nulling them is what makes the
    // checks in MIMIC_INIT and STEAM_UPDATE work.
    LIB = library_functions{};
    HSTEAMPIPE = 0;
    HSTEAMUSER = 0;
    STEAMCLIENT = STEAMFRIENDS = STEAMUTILS = STEAMUSERSTATS = nullptr;
    STEAM_INITIALIZED = false;
    STATS_INITIALIZED = false;
    STATS_DEBUGED = false;
    STEAM_OVERLAY = false;
    STEAM_APPID = 0;
    for (TSTAT& s : STATS) {
        s.M_IVALUE = 0;
        s.M_FLVALUE = s.M_FLAVGNUMERATOR = s.M_FLAVGDENOMINATOR = 0;
        // False means "not read" here, so readable_istat refuses the entry until a new read
        // succeeds.
        s.M_ERROR = false;
    }
    for (TACHIEVEMENT& a : ACHIEVEMENTS) {
        a.M_BACHIEVED = false;
        a.M_ERROR = false;
    }
}

// The statistics the user's data can be trusted for: arrived, integer, and read successfully.
// A statistic whose read failed holds no value of the user's, and writing one computed from it
// would overwrite the stored value.
const TSTAT* readable_istat(int32_t STATNR) {
    if (!STATS_INITIALIZED || STATNR < 0 || STATNR >= NUM_STATS) return nullptr;
    const TSTAT& s = STATS[STATNR];
    // M_ERROR is true after a successful read, despite its name, so the negation rejects failed
    // reads.
    if (s.M_ESTATTYPE != STAT_INT || !s.M_ERROR) return nullptr;
    return &s;
}

}  // namespace

void CALLBACK_RUN1(CCALLBACKTYP* SELF, void* P) {
    if (SELF != nullptr && SELF->OWNER != nullptr && SELF->OWNER->CALLBACKPROC != nullptr && P != nullptr)
        SELF->OWNER->CALLBACKPROC(P);
}

// The I/O failure flag and the call handle are dropped; both entry points deliver the data the
// same way.
void CALLBACK_RUN2(CCALLBACKTYP* SELF, void* P, bool, uint64_t) { CALLBACK_RUN1(SELF, P); }

int32_t GETCALLBACKSIZEBYTES(CCALLBACKTYP* SELF) {
    return SELF != nullptr && SELF->OWNER != nullptr ? SELF->OWNER->DATASIZE : 0;
}

void MIMIC_INIT(TMIMIC& M, int32_t ID, CALLBACKPROCTYP PROC, int32_t DSIZE) {
    M.CALLBACKPROC = PROC;
    M.DATASIZE = DSIZE;
    M.CCALLBACK.VTABLE = &MIMIC_VTABLE;
    M.CCALLBACK.FLAGS = 0;
    M.CCALLBACK.ID = 0;
    // The back-reference must be set before registration, since it is the only way from the
    // library's SELF to our handler and size. It also means a TMIMIC must not be moved or copied
    // while registered.
    M.CCALLBACK.OWNER = &M;
    M.REGISTERED = false;
    if (LIB.REGISTERCALLBACK == nullptr) return;
    LIB.REGISTERCALLBACK(&M.CCALLBACK, ID);
    M.REGISTERED = true;
}

int32_t STEAM_INIT(uint32_t APPID) {
    // A loaded library is never started twice. After a failed LIB.INIT the handle stays set, so
    // further calls return 0 without another try until STEAM_EXIT has cleared it.
    if (STEAMLIB_HANDLE != nullptr) return STEAM_INITIALIZED ? 1 : 0;
    if (APPID == 0) {
        LOGENTRY("no store application id, store features off");
        return 0;
    }
    std::string path = library_path();
    if (path.empty()) {
        LOGENTRY("no steam_api.dll found");
        return 0;
    }
    // RTLD_NOW makes unresolved symbols fail here, where it can be handled, rather than at some
    // later call; RTLD_LOCAL keeps the library's symbols from serving other loaded objects.
    STEAMLIB_HANDLE = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (STEAMLIB_HANDLE == nullptr) {
        const char* why = dlerror();
        LOGENTRY("steam_api.dll could not be loaded: " + std::string(why ? why : path));
        return 0;
    }
    if (!resolve_all()) {
        // Nothing of the library has been called yet, so closing it is enough; forget_library then
        // drops the pointers already bound.
        dlclose(STEAMLIB_HANDLE);
        STEAMLIB_HANDLE = nullptr;
        forget_library();
        return 0;
    }
    // Registered before LIB.INIT so that the library is closed at exit even when starting it
    // fails.
    add_exitproc(STEAM_EXIT);
    if (!LIB.INIT()) {
        LOGENTRY("steamapi_init failed");
        return 0;
    }
    STEAM_INITIALIZED = true;
    // Set before the callbacks are registered, because ON_USERSTATSRECEIVED compares each result
    // with it. LIB.INIT itself takes no application id.
    STEAM_APPID = APPID;
    HSTEAMPIPE = LIB.GETHSTEAMPIPE();
    HSTEAMUSER = LIB.GETHSTEAMUSER();
    STEAMCLIENT = LIB.CREATEINTERFACE("SteamClient019");
    if (STEAMCLIENT != nullptr) {
        STEAMFRIENDS = LIB.GETISTEAMFRIENDS(STEAMCLIENT, HSTEAMUSER, HSTEAMPIPE, "SteamFriends017");
        STEAMUTILS = LIB.GETISTEAMUTILS(STEAMCLIENT, HSTEAMPIPE, "SteamUtils009");
        STEAMUSERSTATS =
            LIB.GETISTEAMUSERSTATS(STEAMCLIENT, HSTEAMUSER, HSTEAMPIPE, "STEAMUSERSTATS_INTERFACE_VERSION011");
    }
    // The last argument is the size of the callback's data in bytes, which the library can ask for
    // through GETCALLBACKSIZEBYTES.
    MIMIC_INIT(OVERLAYMIMIC, GAMEOVERLAYACTIVATED_ID, ON_GAMEOVERLAYACTIVATED, 1);
    MIMIC_INIT(STATSMIMIC, USERSTATSRECEIVED_ID, ON_USERSTATSRECEIVED, 24);
    // Comes after registering STATSMIMIC, so that the answer finds a receiver. A missing
    // statistics interface does not fail the start: the result is still 1.
    request_stats();
    LOGENTRY("steam_api.dll loaded");
    return 1;
}

void STEAM_UPDATE() {
    if (STEAM_INITIALIZED && LIB.RUNCALLBACKS != nullptr) LIB.RUNCALLBACKS();
}

void STEAM_EXIT() {
    if (STEAMLIB_HANDLE != nullptr) {
        // Unregistering comes first, while the library is still running and mapped; shutdown and
        // dlclose follow. A second call finds a null handle and skips all of this.
        for (TMIMIC* m : {&OVERLAYMIMIC, &STATSMIMIC}) {
            if (m->REGISTERED) LIB.UNREGISTERCALLBACK(&m->CCALLBACK);
            m->REGISTERED = false;
        }
        if (STEAM_INITIALIZED) LIB.SHUTDOWN();
        dlclose(STEAMLIB_HANDLE);
        STEAMLIB_HANDLE = nullptr;
    }
    forget_library();
    LOGENTRY("steam done");
}

void ON_GAMEOVERLAYACTIVATED(const void* P) { STEAM_OVERLAY = *static_cast<const uint8_t*>(P) != 0; }

void ON_USERSTATSRECEIVED(const void* P) {
    uint64_t game = 0;
    int32_t result = 0;
    // Copied bytewise, which needs no alignment of P: the game id is in bytes 0 to 7, the result
    // in bytes 8 to 11.
    std::memcpy(&game, P, sizeof game);
    std::memcpy(&result, static_cast<const char*>(P) + 8, sizeof result);
    // Results for another application or with an error leave the tables untouched. As a null
    // interface also returns here, STATS_INITIALIZED implies a usable STEAMUSERSTATS, and later
    // functions do not test it again.
    if (game != STEAM_APPID || result != K_ERESULTOK || STEAMUSERSTATS == nullptr) return;
    STATS_INITIALIZED = true;
    for (TSTAT& s : STATS) {
        if (s.M_ESTATTYPE == STAT_INT) {
            int32_t v = 0;
            s.M_ERROR = LIB.GETSTATINT(STEAMUSERSTATS, s.M_PCHSTATNAME, &v);
            // A failed read keeps the previous value, but M_ERROR is then false and readable_istat
            // hides it.
            if (s.M_ERROR) s.M_IVALUE = v;
        } else {
            float v = 0;
            s.M_ERROR = LIB.GETSTATFLOAT(STEAMUSERSTATS, s.M_PCHSTATNAME, &v);
            if (s.M_ERROR) s.M_FLVALUE = v;
        }
    }
    for (TACHIEVEMENT& a : ACHIEVEMENTS) {
        bool achieved = false;
        a.M_ERROR = LIB.GETACHIEVEMENT(STEAMUSERSTATS, a.M_PCHACHIEVEMENTID, &achieved);
        if (a.M_ERROR) a.M_BACHIEVED = achieved;
    }
}

void STEAM_DEBUGUSERSTATS() {
    if (!STATS_INITIALIZED || STATS_DEBUGED) return;
    // Set before the work, so the data arriving after the reset below does not start a second
    // check.
    STATS_DEBUGED = true;
    for (int32_t i = 0; i < NUM_STATS; i++) {
        const TSTAT& s = STATS[i];
        std::string line = std::string(s.M_ERROR ? "1" : "0") + " STAT " + std::to_string(i) + ": " + s.M_PCHSTATNAME;
        if (s.M_ESTATTYPE == STAT_INT)
            line += " ival " + std::to_string(s.M_IVALUE);
        else
            line += " fval " + float_text(s.M_FLVALUE);
        LOGENTRY(line);
    }
    for (int32_t i = 0; i < NUM_ACHIEVEMENTS; i++) {
        const TACHIEVEMENT& a = ACHIEVEMENTS[i];
        LOGENTRY(std::string(a.M_ERROR ? "1" : "0") + " ACH " + std::to_string(i) + ": " + a.M_PCHACHIEVEMENTID +
                 " achieved " + (a.M_BACHIEVED ? "1" : "0"));
    }
    // Only a version that was read and is older than ours is migrated: a failed read, or the
    // data of a newer program, must never cost the user the achievements.
    const TSTAT& version = STATS[0];
    // With STAT_VERSION 1, a stored 0 goes on to the reset, while a stored 1 or 2 returns here.
    if (!version.M_ERROR || version.M_IVALUE >= STAT_VERSION) return;
    if (!LIB.RESETALLSTATS(STEAMUSERSTATS, true)) {
        LOGENTRY("steam stats could not be reset");
        return;
    }
    LOGENTRY("all steam stats reset");
    if (LIB.SETSTATINT(STEAMUSERSTATS, version.M_PCHSTATNAME, STAT_VERSION) && LIB.STORESTATS(STEAMUSERSTATS)) {
        STATS[0].M_IVALUE = STAT_VERSION;
        LOGENTRY("new stat version stored");
    }
    // The other local entries still hold values from before the reset; the new answer refreshes
    // them.
    request_stats();
}

int32_t GET_ISTAT(int32_t STATNR) {
    const TSTAT* s = readable_istat(STATNR);
    return s ? s->M_IVALUE : -1;
}

void INCANDSTORE_ISTAT(int32_t STATNR) {
    const TSTAT* s = readable_istat(STATNR);
    // At the largest int32_t the count stays put, because adding 1 would overflow.
    if (s == nullptr || s->M_IVALUE == std::numeric_limits<int32_t>::max()) return;
    if (!LIB.SETSTATINT(STEAMUSERSTATS, s->M_PCHSTATNAME, s->M_IVALUE + 1)) return;
    if (!LIB.STORESTATS(STEAMUSERSTATS)) return;
    // Reached only when both calls succeeded. From 4, the library is given 5 and the copy becomes
    // 5; if storing fails the copy stays 4, and the next call sends 5 again rather than 6.
    STATS[STATNR].M_IVALUE++;
}

void SETANDSTORE_ACHIEVEMENT(int32_t ACHNR) {
    if (!STATS_INITIALIZED || ACHNR < 0 || ACHNR >= NUM_ACHIEVEMENTS) return;
    TACHIEVEMENT& a = ACHIEVEMENTS[ACHNR];
    // Already achieved means no call to the library at all. M_ERROR is not consulted: unlike a
    // count, an achievement sent after a failed read overwrites nothing.
    if (a.M_BACHIEVED) return;
    if (!LIB.SETACHIEVEMENT(STEAMUSERSTATS, a.M_PCHACHIEVEMENTID)) return;
    if (!LIB.STORESTATS(STEAMUSERSTATS)) return;
    a.M_BACHIEVED = true;
}
