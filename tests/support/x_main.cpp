// Test main for suites that need the toolkit on a real X server.
#include "platform/forms.h"
#include "tests/support/x_env.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Death tests start the binary afresh, so each child opens its own X connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const std::string mismatch = xtest::EnvironmentMismatch(); !mismatch.empty()) {
        std::fprintf(stderr, "%s\n", mismatch.c_str());
        return 1;
    }
    if (!forms::Initialise(argc, argv))
        return 1;
    return RUN_ALL_TESTS();
}
