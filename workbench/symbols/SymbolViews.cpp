/*
 * Holds the one pointer to the installed views, null until set.
 */
#include "workbench/symbols/SymbolViews.h"

namespace {

TSymbolViews* g_SymbolViews = nullptr;

}  // namespace

TSymbolViews* SymbolViews()
{
    return g_SymbolViews;
}

void SetSymbolViews(TSymbolViews* views)
{
    g_SymbolViews = views;
}
