#pragma once

// The symbol model's views in this program: the program-tree and program-inspector helpers
// (g_pProgramTreeMgr, g_pProgramInspectorMgr) and the main window's model (MainForm), each used
// while it exists. Made once and installed as the symbol model's views when the first of them is
// made; it stays installed, so a symbol shows itself exactly where those helpers are at that moment.
void InstallProgramSymbolViews();
