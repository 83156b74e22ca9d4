#include "framework/mycrypto.h"

#include <atomic>
#include <cassert>
#include <chrono>

namespace {

// Every call has its own generator, so the loading thread can read ".ctx" files while the main
// thread writes one, and the program's general random generator is left alone.
struct line_generator {
    uint32_t x;
    explicit line_generator(uint32_t SEED) : x(SEED) {}
    uint32_t next() {
        x = x * 1103515245u + 12345u;
        return x >> 16;
    }
    int32_t draw() { return static_cast<int32_t>(next() % CRYPTR); }
};

std::atomic<uint32_t> key_counter{0};

// Two lines written in the same clock tick still get independent keys.  The system clock here
// only picks the key byte a written line carries: the line reads back the same whatever key it
// got, so a repeatable run's files differ in bytes but never in what the game reads from them.
uint8_t fresh_key() {
    uint64_t t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint32_t seed = static_cast<uint32_t>(t) ^ static_cast<uint32_t>(t >> 32) ^
                    (key_counter.fetch_add(1, std::memory_order_relaxed) * 2654435761u);
    line_generator g(seed);
    g.next();
    return static_cast<uint8_t>(CRYPTKEYLOW + g.next() % (CRYPTKEYHIGH - CRYPTKEYLOW + 1));
}

}  // namespace

int32_t first_unscramblable(const std::string& S) {
    for (size_t i = 0; i < S.size(); i++) {
        unsigned char b = static_cast<unsigned char>(S[i]);
        if (b == 0 || b > CRYPTW) return static_cast<int32_t>(i);
    }
    return -1;
}

void encode_string_key(std::string& S, uint8_t K) {
    assert(K >= CRYPTKEYLOW && K <= CRYPTKEYHIGH);
    line_generator g(K);
    for (char& c : S) {
        int32_t b = static_cast<unsigned char>(c);
        if (b == 0 || b > CRYPTW) b = '?';
        int32_t t = b + g.draw();
        if (t > CRYPTW) t -= CRYPTW;
        if (t == 26)
            t = CRYPTESC26;
        else if (t == 10)
            t = CRYPTESC10;
        else if (t == 13)
            t = CRYPTESC13;
        c = static_cast<char>(t);
    }
    S.push_back(static_cast<char>(K));
}

void ENCODE_STRING(std::string& S) { encode_string_key(S, fresh_key()); }

void DECODE_STRING(std::string& S) {
    if (S.empty()) return;
    line_generator g(static_cast<unsigned char>(S.back()));
    S.pop_back();
    for (char& c : S) {
        int32_t r = g.draw();
        int32_t t = static_cast<unsigned char>(c);
        if (t == CRYPTESC26)
            t = 26;
        else if (t == CRYPTESC10)
            t = 10;
        else if (t == CRYPTESC13)
            t = 13;
        if (t <= r) t += CRYPTW;
        c = static_cast<char>(t - r);
    }
}
