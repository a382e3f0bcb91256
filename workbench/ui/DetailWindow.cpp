#include "workbench/ui/DetailWindow.h"

#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int kDetailWindowSize = 250;

}  // namespace

TDetailAreaWindow::TDetailAreaWindow(TMainForm& form, TDetailFormKind /*kind*/) : m_Form(&form)
{
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    m_Window = form.AddDetailWindow(content);
    m_Window->resize(kDetailWindowSize, kDetailWindowSize);
}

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
    if (m_Window != nullptr) {
        m_Window->hide();
    }
}

void TDetailAreaWindow::HideToolButton(int /*button*/)
{
    // This window has no tool buttons.
}
