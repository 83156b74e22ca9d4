// The fake store client library.  The exported SteamAPI_* functions behave as the store unit
// expects of the real ones; the fakestore_* functions let a test script the store's side
// (statistics, achievements, which calls fail, the reply to a statistics request) and read back
// every call the unit made, one line each.
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// How the library sees a registered callback object: a pointer to its entry points (run,
// run with call result, size of the parameter block), a flags byte and the callback id.
struct callback_object {
    void* const* ENTRIES;
    uint8_t FLAGS;
    int32_t ID;
};
using run1_fn = void (*)(callback_object* SELF, void* P);
using run2_fn = void (*)(callback_object* SELF, void* P, bool IOFAILURE, uint64_t APICALL);
using size_fn = int32_t (*)(callback_object* SELF);

struct pending_callback {
    int32_t ID;
    std::vector<uint8_t> DATA;
};

constexpr int32_t PIPE = 7;
constexpr int32_t USER = 3;
constexpr int32_t OVERLAY_ID = 331;
constexpr int32_t STATSRECEIVED_ID = 1101;

// Stand-ins for the interfaces; only their addresses matter.
char CLIENT = 'c', FRIENDS = 'f', UTILS = 'u', USERSTATS = 's';

struct store_state {
    std::string CALLS;
    std::set<std::string> FAILING;
    std::map<std::string, int32_t> STATS;
    std::map<std::string, bool> ACHIEVED;
    std::vector<callback_object*> REGISTERED;
    std::vector<pending_callback> PENDING;
    uint64_t REPLYGAME = 0;
    int32_t REPLYRESULT = 1;
};
store_state STATE;

void note(const std::string& S) { STATE.CALLS += S + "\n"; }

// A call fails when the test named it, alone or with its first argument.
bool fails(const std::string& CALL, const std::string& ARG = "") {
    return STATE.FAILING.count(CALL) != 0 || (!ARG.empty() && STATE.FAILING.count(CALL + " " + ARG) != 0);
}

bool is_userstats(void* P) {
    if (P == &USERSTATS) return true;
    note("bad interface");
    return false;
}

void queue(int32_t ID, const void* DATA, size_t SIZE) {
    pending_callback p{ID, std::vector<uint8_t>(SIZE)};
    std::memcpy(p.DATA.data(), DATA, SIZE);
    STATE.PENDING.push_back(p);
}

}  // namespace

// ---- the test's side ----

EXPORT void fakestore_reset() { STATE = store_state{}; }
EXPORT const char* fakestore_calls() { return STATE.CALLS.c_str(); }
EXPORT void fakestore_clear_calls() { STATE.CALLS.clear(); }
EXPORT void fakestore_fail(const char* CALL) { STATE.FAILING.insert(CALL); }
EXPORT void fakestore_set_stat(const char* NAME, int32_t V) { STATE.STATS[NAME] = V; }
EXPORT int32_t fakestore_stat(const char* NAME) {
    auto it = STATE.STATS.find(NAME);
    return it == STATE.STATS.end() ? -999 : it->second;
}
EXPORT void fakestore_set_achievement(const char* NAME, int32_t ACHIEVED) { STATE.ACHIEVED[NAME] = ACHIEVED != 0; }
EXPORT int32_t fakestore_achievement(const char* NAME) { return STATE.ACHIEVED[NAME] ? 1 : 0; }
// The answer to the next statistics requests: the game id and the result code.
EXPORT void fakestore_set_reply(uint64_t GAME, int32_t RESULT) {
    STATE.REPLYGAME = GAME;
    STATE.REPLYRESULT = RESULT;
}
EXPORT void fakestore_queue_overlay(int32_t ACTIVE) {
    uint8_t b = static_cast<uint8_t>(ACTIVE);
    queue(OVERLAY_ID, &b, 1);
}
EXPORT int32_t fakestore_registered(int32_t ID) {
    int32_t n = 0;
    for (callback_object* o : STATE.REGISTERED) n += o->ID == ID;
    return n;
}

// ---- the library's side ----

EXPORT bool SteamAPI_Init() {
    note("Init");
    return !fails("Init");
}
EXPORT void SteamAPI_Shutdown() { note("Shutdown"); }
EXPORT int32_t SteamAPI_GetHSteamPipe() { return PIPE; }
EXPORT int32_t SteamAPI_GetHSteamUser() { return USER; }

EXPORT void SteamAPI_RegisterCallback(void* CALLBACK, int32_t ID) {
    note("RegisterCallback " + std::to_string(ID));
    callback_object* o = static_cast<callback_object*>(CALLBACK);
    o->ID = ID;
    o->FLAGS |= 1;
    STATE.REGISTERED.push_back(o);
}

EXPORT void SteamAPI_UnregisterCallback(void* CALLBACK) {
    callback_object* o = static_cast<callback_object*>(CALLBACK);
    note("UnregisterCallback " + std::to_string(o->ID));
    for (size_t i = 0; i < STATE.REGISTERED.size(); i++)
        if (STATE.REGISTERED[i] == o) {
            STATE.REGISTERED.erase(STATE.REGISTERED.begin() + static_cast<long>(i));
            break;
        }
    o->FLAGS &= static_cast<uint8_t>(~1u);
}

// Statistics blocks go through the first entry point, overlay blocks through the second, so
// both are exercised; a size that differs from the block is reported instead of delivered.
EXPORT void SteamAPI_RunCallbacks() {
    std::vector<pending_callback> due;
    due.swap(STATE.PENDING);
    for (pending_callback& p : due) {
        std::vector<callback_object*> targets = STATE.REGISTERED;
        for (callback_object* o : targets) {
            if (o->ID != p.ID) continue;
            int32_t size = reinterpret_cast<size_fn>(o->ENTRIES[2])(o);
            if (size != static_cast<int32_t>(p.DATA.size())) {
                note("size mismatch " + std::to_string(p.ID) + " " + std::to_string(size));
                continue;
            }
            if (p.ID == OVERLAY_ID)
                reinterpret_cast<run2_fn>(o->ENTRIES[1])(o, p.DATA.data(), false, 0);
            else
                reinterpret_cast<run1_fn>(o->ENTRIES[0])(o, p.DATA.data());
        }
    }
}

EXPORT void* SteamInternal_CreateInterface(const char* VERSION) {
    note(std::string("CreateInterface ") + VERSION);
    return std::strcmp(VERSION, "SteamClient019") == 0 ? &CLIENT : nullptr;
}

EXPORT void* SteamAPI_ISteamClient_GetISteamFriends(void* C, int32_t U, int32_t P, const char* VERSION) {
    note(std::string("GetISteamFriends ") + VERSION + " " + std::to_string(U) + " " + std::to_string(P));
    return C == &CLIENT && std::strcmp(VERSION, "SteamFriends017") == 0 ? &FRIENDS : nullptr;
}

EXPORT void* SteamAPI_ISteamClient_GetISteamUtils(void* C, int32_t P, const char* VERSION) {
    note(std::string("GetISteamUtils ") + VERSION + " " + std::to_string(P));
    return C == &CLIENT && std::strcmp(VERSION, "SteamUtils009") == 0 ? &UTILS : nullptr;
}

EXPORT void* SteamAPI_ISteamClient_GetISteamUserStats(void* C, int32_t U, int32_t P, const char* VERSION) {
    note(std::string("GetISteamUserStats ") + VERSION + " " + std::to_string(U) + " " + std::to_string(P));
    bool ok =
        C == &CLIENT && U == USER && P == PIPE && std::strcmp(VERSION, "STEAMUSERSTATS_INTERFACE_VERSION011") == 0;
    return ok ? &USERSTATS : nullptr;
}

// The reply block: game id (64 bits), result (32 bits, then 4 bytes of padding), user id.
EXPORT bool SteamAPI_ISteamUserStats_RequestCurrentStats(void* S) {
    note("RequestCurrentStats");
    if (!is_userstats(S) || fails("RequestCurrentStats")) return false;
    uint8_t block[24] = {};
    uint64_t user = 76561197960265731ull;
    std::memcpy(block, &STATE.REPLYGAME, 8);
    std::memcpy(block + 8, &STATE.REPLYRESULT, 4);
    std::memcpy(block + 16, &user, 8);
    queue(STATSRECEIVED_ID, block, sizeof block);
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_GetStat(void* S, const char* NAME, int32_t* DATA) {
    note(std::string("GetStat ") + NAME);
    if (!is_userstats(S) || fails("GetStat", NAME)) return false;
    auto it = STATE.STATS.find(NAME);
    if (it == STATE.STATS.end()) return false;
    *DATA = it->second;
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_GetStat0(void* S, const char* NAME, float* DATA) {
    note(std::string("GetStat0 ") + NAME);
    if (!is_userstats(S) || fails("GetStat0", NAME)) return false;
    auto it = STATE.STATS.find(NAME);
    if (it == STATE.STATS.end()) return false;
    *DATA = static_cast<float>(it->second);
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_SetStat(void* S, const char* NAME, int32_t DATA) {
    note(std::string("SetStat ") + NAME + " " + std::to_string(DATA));
    if (!is_userstats(S) || fails("SetStat", NAME)) return false;
    STATE.STATS[NAME] = DATA;
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_GetAchievement(void* S, const char* NAME, bool* ACHIEVED) {
    if (!is_userstats(S) || fails("GetAchievement", NAME)) return false;
    *ACHIEVED = STATE.ACHIEVED[NAME];
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_SetAchievement(void* S, const char* NAME) {
    note(std::string("SetAchievement ") + NAME);
    if (!is_userstats(S) || fails("SetAchievement", NAME)) return false;
    STATE.ACHIEVED[NAME] = true;
    return true;
}

EXPORT bool SteamAPI_ISteamUserStats_StoreStats(void* S) {
    note("StoreStats");
    return is_userstats(S) && !fails("StoreStats");
}

#ifndef FAKESTORE_WITHOUT_RESETALLSTATS
EXPORT bool SteamAPI_ISteamUserStats_ResetAllStats(void* S, bool ACHIEVEMENTSTOO) {
    note(std::string("ResetAllStats ") + (ACHIEVEMENTSTOO ? "1" : "0"));
    if (!is_userstats(S) || fails("ResetAllStats")) return false;
    for (auto& s : STATE.STATS) s.second = 0;
    if (ACHIEVEMENTSTOO)
        for (auto& a : STATE.ACHIEVED) a.second = false;
    return true;
}
#endif
