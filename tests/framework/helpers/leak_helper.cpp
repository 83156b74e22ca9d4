// Leaks one block of LEAKSIZE bytes from our own code and ends normally, so a test can show
// that the leak check of the test command still reports leaks of ours, whatever it forgives
// the system libraries.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t LEAKSIZE = 4321;

// Not inlined, so the report names it; the only pointer to the block is dropped.
[[gnu::noinline]] void leak_one_block() {
    char* volatile block = static_cast<char*>(std::malloc(LEAKSIZE));
    std::memset(block, 'k', LEAKSIZE);
    block = nullptr;
}

}  // namespace

int main() {
    leak_one_block();
    std::printf("one block of %zu bytes leaked\n", LEAKSIZE);
    return 0;
}
