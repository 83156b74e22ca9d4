// Breaks each house rule once, beside what keeps them.
#pragma once
#include <cstdint>

struct TIDYTYP {  // one case: kept
    int32_t COUNT = 0;
    void (*CHANGED)(int32_t N) = nullptr;
    bool is_full() const { return COUNT > 9; }
};
struct UNTIDYTYP {
    int32_t COUNT = 0, LIMIT = 9;
    int32_t spare_count = 0;  // a lower-case field among upper-case ones
};
extern TIDYTYP TIDY;                   // a loose variable nobody listed
inline int32_t shared_counter = 0;     // exported, changeable, lower case
inline constexpr int32_t LIMITN = 10;  // a constant: kept
extern const int32_t FIXEDN;           // a constant: kept
#ifndef UNRULY_QUIET
extern int32_t HIDDENN;  // a loose variable right after a directive
#endif
