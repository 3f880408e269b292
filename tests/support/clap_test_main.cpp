// Test entry of the CLAP host tests: the .clap comes as the first argument
// and the VST module to compare with as the second (after GoogleTest has
// taken its own flags).
#include <gtest/gtest.h>

#include "tests/support/clap_host.h"
#include "tests/support/host.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) setClapPath(argv[1]);
    if (argc > 2) setModulePath(argv[2]);
    return RUN_ALL_TESTS();
}
