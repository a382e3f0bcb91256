#pragma once

#include "workbench/compiler/CompileProgress.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

// The modal compile dialog ("Compile"): the project's path, the current step, the counts of hints,
// warnings and errors, and Button1, which reads "Cancel" and is disabled while the run goes on and
// becomes an enabled "OK" (modal result 1) when it is over. Until then the dialog cannot be closed:
// it has no close box and ignores Escape and close requests. Once it is over, a close request (the
// frame's close, Alt+F4) ends it as Button1 does, with the result 1.
//
// The compile worker writes through TCompileProgress from its own thread. Those calls only store
// the new texts and post one queued call to the GUI thread, which applies whatever is pending then;
// so a fast run cannot flood the event queue, and no widget is touched off the GUI thread.
class TCompileForm : public QDialog, public TCompileProgress {
public:
    explicit TCompileForm(QWidget* owner = nullptr);
    ~TCompileForm() override;

    // ---- TCompileProgress: any thread ----

    void ShowLabel(TCompileLabel label, const std::string& text) override;
    void EnableButton() override;
    // Button1 becomes "OK" and enabled.
    void CompileFinished() override;

    // True once CompileFinished has been applied on the GUI thread.
    bool IsFinished() const { return m_Finished; }
    // Widget writes that were asked for off the GUI thread and applied there; a widget write that
    // ran on another thread would be counted in OffThreadWidgetWrites (never expected to grow).
    int GuiThreadWidgetWrites() const { return m_GuiWrites.load(); }
    int OffThreadWidgetWrites() const { return m_OffThreadWrites.load(); }

    // ---- controls ----

    QFrame* Bevel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel6 = nullptr;
    QFrame* Bevel7 = nullptr;
    QFrame* Bevel8 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* ProjectName = nullptr;
    QLabel* StatusShow = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Hints = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Warnings = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Errors = nullptr;

    // The label a TCompileLabel names.
    QLabel* LabelOf(TCompileLabel label) const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr std::size_t kLabelCount = 5;

    // Runs the change now on the GUI thread, or stores it and posts one flush from another thread.
    void Post();
    // GUI thread: applies the pending texts, then the button changes.
    void ApplyPending();

    std::mutex m_Mutex;
    std::array<std::optional<std::string>, kLabelCount> m_PendingTexts;
    bool m_PendingEnable = false;
    bool m_PendingFinish = false;
    bool m_FlushPosted = false;

    bool m_Finished = false;
    std::atomic<int> m_GuiWrites{0};
    std::atomic<int> m_OffThreadWrites{0};
};
