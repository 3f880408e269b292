// A test with a folder of its own under /tmp, removed when it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/daruriv_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
};
