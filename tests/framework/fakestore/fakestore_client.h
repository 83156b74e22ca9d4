// A test's handle on the fake store library (fakestore.cpp): the store unit loads the same file,
// so both share its state, and the test scripts the store's answers and reads its calls.
#pragma once
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/krtest.h"

// Loads a shared library at run time and looks up its C functions by name, so a test can drive it
// without linking to it. Every pointer is null until open has filled it, and close clears only the
// handle, so calls belong between the two. call_lines and count both fetch the library's call text
// afresh.
struct fake_store {
    void* handle = nullptr;
    void (*reset)() = nullptr;
    const char* (*calls)() = nullptr;
    void (*clear_calls)() = nullptr;
    void (*fail)(const char*) = nullptr;
    void (*set_stat)(const char*, int32_t) = nullptr;
    int32_t (*stat)(const char*) = nullptr;
    void (*set_achievement)(const char*, int32_t) = nullptr;
    int32_t (*achievement)(const char*) = nullptr;
    void (*set_reply)(uint64_t, int32_t) = nullptr;
    void (*queue_overlay)(int32_t) = nullptr;
    int32_t (*registered)(int32_t) = nullptr;

    template <typename F>
    void get(F& FN, const char* NAME) {
        // F is deduced from the member passed in, and dlsym knows no signatures, so each member's
        // type must match the library's function exactly.
        FN = reinterpret_cast<F>(dlsym(handle, NAME));
        ASSERT_NE(FN, nullptr) << NAME;
    }
    void open(const char* PATH) {
        handle = dlopen(PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        get(reset, "fakestore_reset");
        get(calls, "fakestore_calls");
        get(clear_calls, "fakestore_clear_calls");
        get(fail, "fakestore_fail");
        get(set_stat, "fakestore_set_stat");
        get(stat, "fakestore_stat");
        get(set_achievement, "fakestore_set_achievement");
        get(achievement, "fakestore_achievement");
        get(set_reply, "fakestore_set_reply");
        get(queue_overlay, "fakestore_queue_overlay");
        get(registered, "fakestore_registered");
        // dlopen returns the copy already loaded in the process, which may hold state from earlier
        // use.
        reset();
    }
    void close() {
        if (handle != nullptr) dlclose(handle);
        handle = nullptr;
    }
    std::vector<std::string> call_lines() { return split_lines(calls()); }
    // Only whole lines equal to CALL count, arguments included.
    int count(const std::string& CALL) {
        std::vector<std::string> l = call_lines();
        return static_cast<int>(std::count(l.begin(), l.end(), CALL));
    }
};
