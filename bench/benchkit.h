// What every benchmark program shares: the frame count from its command line and the median
// of its timings.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace benchkit {

// The frame count of "PROGRAM [FRAMES]" (1000 without one).  "--help" prints USAGE and gives
// 0, anything else that is no positive count prints it and gives -1.
inline int frames_argument(int ARGC, char** ARGV, const char* USAGE) {
    if (ARGC < 2) return 1000;
    if (std::strcmp(ARGV[1], "--help") == 0 || std::atoi(ARGV[1]) <= 0) {
        std::fputs(USAGE, stdout);
        return std::strcmp(ARGV[1], "--help") == 0 ? 0 : -1;
    }
    return std::atoi(ARGV[1]);
}

inline double median(std::vector<double> V) {
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    const size_t N = V.size();
    return N % 2 == 1 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

}  // namespace benchkit
