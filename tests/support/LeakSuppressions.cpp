#include "tests/support/LeakSuppressions.h"

#include <sanitizer/lsan_interface.h>

namespace testsupport {

const char* BuiltInLeakSuppressions()
{
    // fontconfig keeps its pattern cache for the life of the process; Qt fills it the first
    // time text is laid out.
    return "leak:libfontconfig.so\n";
}

}  // namespace testsupport

// Read by LeakSanitizer at start-up when the binary is built with it; unused otherwise.
extern "C" const char* __lsan_default_suppressions()
{
    return testsupport::BuiltInLeakSuppressions();
}
