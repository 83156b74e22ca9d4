// Store statistics and achievements.  When the store's client library lies beside the program it
// is loaded at run time and two integer statistics and 17 achievements are kept in step with
// the store; the overlay flag lets mission play pause.  Without the library (or with one that
// lacks a function we call) every operation does nothing and statistics read -1: the program
// runs unchanged.  The local copy changes only when the library confirmed the change.
#pragma once
#include <cstdint>
#include <string>

// The store's application id of this build; 0 is a build for no store.
#ifndef KR_STEAM_APPID
#define KR_STEAM_APPID 0
#endif
constexpr uint32_t STEAM_BUILD_APPID = KR_STEAM_APPID;

constexpr int32_t STAT_INT = 0;
constexpr int32_t STAT_FLOAT = 1;
constexpr int32_t STAT_AVGRATE = 2;
constexpr int32_t STAT_VERSION = 1;
constexpr int32_t NUM_STATS = 2;
constexpr int32_t NUM_ACHIEVEMENTS = 17;
constexpr int32_t K_ISTEAMFRIENDSCALLBACKS = 300;
constexpr int32_t K_ISTEAMUSERSTATSCALLBACKS = 1100;
constexpr int32_t GAMEOVERLAYACTIVATED_ID = K_ISTEAMFRIENDSCALLBACKS + 31;
constexpr int32_t USERSTATSRECEIVED_ID = K_ISTEAMUSERSTATSCALLBACKS + 1;
constexpr int32_t K_ERESULTOK = 1;

struct TSTAT {
    int32_t M_ID = 0;
    int32_t M_ESTATTYPE = STAT_INT;
    const char* M_PCHSTATNAME = "";  // the statistic's name at the store
    int32_t M_IVALUE = 0;
    float M_FLVALUE = 0;
    float M_FLAVGNUMERATOR = 0;
    float M_FLAVGDENOMINATOR = 0;
    bool M_ERROR = false;  // the last read succeeded
};

struct TACHIEVEMENT {
    int32_t M_EACHIEVEMENTID = 0;
    const char* M_PCHACHIEVEMENTID = "";
    char M_RGCHNAME[128] = {};
    char M_RGCHDESCRIPTION[256] = {};
    bool M_BACHIEVED = false;
    int32_t M_IICONIMAGE = 0;
    bool M_ERROR = false;  // the last read succeeded
};

extern TSTAT STATS[NUM_STATS];  // 0 "StatVersion", 1 "NumLosses"
extern TACHIEVEMENT ACHIEVEMENTS[NUM_ACHIEVEMENTS];

extern bool STEAM_INITIALIZED;  // the library started
extern bool STATS_INITIALIZED;  // the user's statistics arrived; until then every operation is idle
extern bool STATS_DEBUGED;      // the one-time check after arrival has run
extern bool STEAM_OVERLAY;      // the store's overlay is open
extern uint32_t STEAM_APPID;
extern void* STEAMLIB_HANDLE;

// Callback registration.  The library keeps a pointer to CCALLBACK and calls it as an object
// of its own callback class: a pointer to three entry points, a flags byte and the callback id
// (both the library's), then our back-reference to the record.
using CALLBACKPROCTYP = void (*)(const void* P);
struct TMIMIC;
struct CCALLBACKTYP;
struct VTABLETYP {
    void (*RUN1)(CCALLBACKTYP* SELF, void* P);
    void (*RUN2)(CCALLBACKTYP* SELF, void* P, bool IOFAILURE, uint64_t APICALL);
    int32_t (*GETCALLBACKSIZEBYTES)(CCALLBACKTYP* SELF);
};
struct CCALLBACKTYP {
    const VTABLETYP* VTABLE = nullptr;
    uint8_t FLAGS = 0;
    int32_t ID = 0;
    TMIMIC* OWNER = nullptr;
};
struct TMIMIC {
    bool REGISTERED = false;
    CALLBACKPROCTYP CALLBACKPROC = nullptr;
    int32_t DATASIZE = 0;
    CCALLBACKTYP CCALLBACK;
};

// Loads and starts the library for application APPID: 1 when the store features are on.
int32_t STEAM_INIT(uint32_t APPID);
void STEAM_UPDATE();  // runs the library's pending callbacks
void STEAM_EXIT();
void STEAM_DEBUGUSERSTATS();        // once, after the statistics arrived
int32_t GET_ISTAT(int32_t STATNR);  // -1 when not available
void INCANDSTORE_ISTAT(int32_t STATNR);
void SETANDSTORE_ACHIEVEMENT(int32_t ACHNR);
void MIMIC_INIT(TMIMIC& M, int32_t ID, CALLBACKPROCTYP PROC, int32_t DSIZE);
void ON_GAMEOVERLAYACTIVATED(const void* P);
void ON_USERSTATSRECEIVED(const void* P);

// The library file to load; empty: "libsteam_api.so" in the program's own folder.
extern std::string steam_library_file;
