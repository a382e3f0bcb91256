#pragma once

// The compile result list's contents: one line per diagnostic record, the list's colour by the
// worst severity present, and the object a line leads to on a double click.

#include "platform/ui/Colors.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
class Tree;
class TreeNode;
}  // namespace platform::ui

class CBase_T;
class CLogicModule_T;
class CProject_T;
class CSignal_T;
class TErrors;

// Turns a record into its line; the compiler's FormatText unless a test replaces it.
using TCompileLineFormatter = std::function<std::string(const TErrors& record)>;

// Black with hints only or no records, olive 0x008080 with a warning, red 0x0000FF with an error.
platform::ui::WinColor CompileResultColor(const std::vector<TErrors*>& records);

// Where a result line leads: the record's symbol when it names one that the project still holds,
// else its signal when the project still holds it, else nowhere. A record's plain pointers are
// never followed once their object has left the project.
struct TCompileResultTarget {
    CLogicModule_T* Module = nullptr;
    CSignal_T* Signal = nullptr;
};
TCompileResultTarget ResolveCompileResultTarget(const TErrors& record, const CProject_T* project);

// The program-tree node that carries the device object (a port's node of the devices it keeps
// whose module is missing); null without one, also when the object has left the project (its
// node went with it). The object is only compared, never followed.
platform::ui::TreeNode* FindDeviceNode(const platform::ui::Tree& tree, const CBase_T* device);
