// The default main() of every test binary that links test_support. It sits alone in this
// file so that a test binary defining its own main() simply does not pull it in.
#include "platform/ui/MessageBox.h"
#include "tests/support/LeakSuppressions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    (void)testsupport::BuiltInLeakSuppressions();  // links the built-in leak suppressions in
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that the running test did not script fails it at once, with its text: shown
    // headless it would wait for an answer until the test run's time-out.
    platform::ui::SetUnscriptedMessageBoxReporter([](const std::string& message) { ADD_FAILURE() << message; });
    return RUN_ALL_TESTS();
}
