// The default main() of every test binary that links test_support. It sits alone in this
// file so that a test binary defining its own main() simply does not pull it in.
#include "tests/support/LeakSuppressions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    (void)testsupport::BuiltInLeakSuppressions();  // links the built-in leak suppressions in
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
