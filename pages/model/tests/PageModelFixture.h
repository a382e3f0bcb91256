#pragma once

#include "pages/model/CDFCControl.h"
#include "pages/model/DesignerShell.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/PageStrings.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pages::model::testing {

// A design canvas: a zoom, a page at the front of its list, and a count of undo points.
class FakeView : public IControlView {
public:
    double Zoom() const override { return zoom; }
    CDFCControl* PageControl() const override { return page; }
    void PushUndo() override { ++undoPoints; }

    double zoom = 1.0;
    CDFCControl* page = nullptr;
    int undoPoints = 0;
};

// The designer around the model: the active canvas, the property pane, the document list and
// the file chooser, each written down.
class FakeShell : public IDesignerShell {
public:
    IControlView* ActiveView() override { return activeView; }
    void ShowProperties(CDFCControl* control) override { shown.push_back(control); }
    std::vector<DocumentEntry> Documents() const override { return documents; }
    std::optional<std::string> ChooseOpenFile(const std::string& initialPath, const std::string& filter) override
    {
        chooserCalls.push_back(initialPath + " | " + filter);
        if (chosenFiles.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> chosen = chosenFiles.front();
        chosenFiles.pop_front();
        return chosen;
    }

    IControlView* activeView = nullptr;
    std::vector<CDFCControl*> shown;
    std::vector<DocumentEntry> documents;
    std::deque<std::optional<std::string>> chosenFiles;
    std::vector<std::string> chooserCalls;
};

// Every test starts from the program's start state, with the model's texts, a fresh shell
// and a canvas at zoom 1 that is the active one.
class PageModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Project() = ProjectState{};
        Designer() = DesignerState{};
        BtnLock().RemoveAll();
        AddPageModelStrings(platform::ui::AppStrings());
        shell.activeView = &view;
        SetDesignerShell(&shell);
    }

    void TearDown() override
    {
        SetDesignerShell(nullptr);
        BtnLock().RemoveAll();
        Project() = ProjectState{};
        Designer() = DesignerState{};
    }

    FakeView view;
    FakeShell shell;
};

}  // namespace pages::model::testing
