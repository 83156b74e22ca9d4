// The main of every test program: a fatal report never opens a viewer, and sound tests get
// OpenAL Soft's null device unless the caller chose another.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("KR_NO_EDITOR", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
