// Test entry of the host-level tests: the module path comes as the first
// argument (after GoogleTest has taken its own flags).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/host.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) setModulePath(argv[1]);
    return RUN_ALL_TESTS();
}
