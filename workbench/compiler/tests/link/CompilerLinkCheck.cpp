// Links the compiler library on its own: this program does not build when the library needs a
// symbol of a library it does not link, and the test beside it fails when the program loads the
// Qt widgets.

#include "workbench/compiler/Compile.h"

int main()
{
    Compile_T compiler(nullptr, nullptr, nullptr);
    compiler.Compile();  // no project: nothing to do
    return Compile_T::DispatchEmitter(300) != nullptr ? 0 : 1;
}
