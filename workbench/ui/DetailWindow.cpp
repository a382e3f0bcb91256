/*
 * Hosts a symbol's sheet widget inside a window that the main form frames in its detail area, and
 * forwards each call to one of the two. Caption, visibility and position go to the frame; client
 * width, canvas and height go to the sheet. The forwarding methods test their pointer first, so a
 * call after the frame or sheet is gone does nothing or yields a neutral value.
 */
#include "workbench/ui/DetailWindow.h"

#include "platform/ui/QtCanvas.h"
#include "workbench/ui/DetailSheetWidget.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int kDetailWindowSize = 250;

}  // namespace

TDetailAreaWindow::TDetailAreaWindow(TMainForm& form, CLogicModule_T& symbol, TDetailFormKind /*kind*/) : m_Form(&form)
{
    m_Sheet = new TDetailSheetWidget(&symbol);
    m_Window = form.AddDetailWindow(m_Sheet);
    m_Window->resize(kDetailWindowSize, kDetailWindowSize);
}

TDetailAreaWindow::TDetailAreaWindow(TMainForm& form, TDetailFormKind /*kind*/) : m_Form(&form)
{
    m_Sheet = new TDetailSheetWidget(nullptr);
    m_Window = form.AddDetailWindow(m_Sheet);
    m_Window->resize(kDetailWindowSize, kDetailWindowSize);
}

// The form forgets this object before the frame is deleted, so it keeps no entry for a
// half-destroyed window.
TDetailAreaWindow::~TDetailAreaWindow()
{
    if (m_Form != nullptr) {
        m_Form->ForgetDetailForm(this);
    }
    delete m_Window.data();
}

void TDetailAreaWindow::SetCaption(const std::string& caption)
{
    if (m_Window != nullptr) {
        m_Window->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }
}

void TDetailAreaWindow::Show()
{
    if (m_Window != nullptr) {
        m_Window->show();
        if (QMdiArea* area = m_Window->mdiArea()) {
            area->setActiveSubWindow(m_Window);
        }
    }
}

void TDetailAreaWindow::RestoreNormal()
{
    // showNormal also makes a window visible, so the test keeps a hidden window of ordinary size
    // hidden.
    if (m_Window != nullptr && (m_Window->isMaximized() || m_Window->isMinimized())) {
        m_Window->showNormal();
    }
}

void TDetailAreaWindow::MoveTo(int left, int top)
{
    if (m_Window != nullptr) {
        m_Window->move(left, top);
    }
}

void TDetailAreaWindow::Close()
{
    // Hiding keeps the frame and its sheet, so Show can bring them back.
    if (m_Window != nullptr) {
        m_Window->hide();
    }
}

void TDetailAreaWindow::HideToolButton(int /*button*/)
{
    // This window has no tool buttons.
}

int TDetailAreaWindow::SheetClientWidth() const
{
    return m_Sheet != nullptr ? m_Sheet->SheetClientWidth() : 0;
}

platform::ui::Canvas& TDetailAreaWindow::SheetCanvas()
{
    if (m_Sheet != nullptr) {
        return m_Sheet->SheetCanvas();
    }
    // The method must return a reference even without a sheet, so a one-pixel canvas is made once
    // and reused.
    if (m_FallbackCanvas == nullptr) {
        m_FallbackImage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        m_FallbackCanvas = std::make_unique<platform::ui::QtCanvas>(*m_FallbackImage);
    }
    return *m_FallbackCanvas;
}

void TDetailAreaWindow::SetSheetHeight(int height)
{
    if (m_Sheet != nullptr) {
        m_Sheet->SetSheetHeight(height);
    }
}
