/*
 * Keeps the one installed shell pointer and answers the page model's questions through it. The
 * helpers that need the shell fetch it anew on each call, so a replaced or removed shell takes
 * effect at once; with none installed they do nothing or return an empty list.
 */
#include "pages/model/DesignerShell.h"

#include <filesystem>

namespace pages::model {

namespace {

// Returns a reference to the pointer, so SetDesignerShell writes the same static that
// DesignerShell reads.
IDesignerShell*& InstalledShell()
{
    static IDesignerShell* shell = nullptr;
    return shell;
}

}  // namespace

IDesignerShell* DesignerShell()
{
    return InstalledShell();
}

void SetDesignerShell(IDesignerShell* shell)
{
    InstalledShell() = shell;
}

void PushUndoOnActiveView()
{
    if (IDesignerShell* shell = DesignerShell()) {
        if (IControlView* view = shell->ActiveView()) {
            view->PushUndo();
        }
    }
}

std::vector<std::string> ListDocumentNames()
{
    std::vector<std::string> names;
    if (const IDesignerShell* shell = DesignerShell()) {
        for (const DocumentEntry& entry : shell->Documents()) {
            names.push_back(entry.title);
        }
    }
    return names;
}

std::vector<std::string> ListPageNames()
{
    std::vector<std::string> names;
    if (const IDesignerShell* shell = DesignerShell()) {
        for (const DocumentEntry& entry : shell->Documents()) {
            if (entry.isPage) {
                names.push_back(entry.title);
            }
        }
    }
    return names;
}

std::vector<std::string> NamesExcept(const std::vector<std::string>& names, const std::string& own)
{
    std::vector<std::string> rest;
    for (const std::string& name : names) {
        // Drops each match, not just the first: A, B, A without A leaves B.
        if (name != own) {
            rest.push_back(name);
        }
    }
    return rest;
}

bool FileExists(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    // The error_code overload makes a failed lookup return false instead of throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace pages::model
