#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include "monitor/link/ProgramFrame.h"

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMenu;

namespace monitor::ui {

class CBitmapButtonEx;
class CSeldrunApp;
class CSeldrunDoc;
class CSeldrunView;
class CTextProgressCtrl;

// The bytes of a controller command as a person reads them ("ESC C D0 BF CR LF").
QString CommandBytesText(int index);
// The status tip of a menu command that sends a controller command; empty for the others.
QString CommandStatusTip(int command);
// The keyboard shortcut of a menu command; empty for those without one.
QKeySequence CommandShortcut(int command);

// The command bar: eight picture buttons with tooltips by control number.
class CCommandBar : public QWidget {
public:
    CCommandBar(CSeldrunApp* app, QWidget* parent);
    CBitmapButtonEx* Button(int id) const;
    // The tooltip of a button: the text whose number is its present control number.
    static QString TooltipFor(int controlId);

protected:
    bool event(QEvent* event) override;

private:
    std::map<int, CBitmapButtonEx*> m_buttons;  // owned by the bar (Qt parent)
};

// Seldrun's main window: fixed size, the command bar at the top, the monitor view, and a
// one-pane status bar that carries the transfer's progress bar.
class CMainFrame : public QMainWindow {
public:
    CMainFrame(CSeldrunApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CSeldrunView* View() const { return m_view; }
    CSeldrunDoc* Document() const { return m_doc.get(); }
    CCommandBar* CommandBar() const { return m_bar; }
    CTextProgressCtrl* Progress() const { return m_progress; }
    // Menu bar built from the string table in use; with the items' enabling.
    void BuildMenus();
    void OnCommand(int id);
    // Command 32781.
    void OnSwitchLanguage();
    // A file handed over by a second instance: raises the window, then the view's handler.
    // `identity`: which file the starter means (none: whatever stands at the path).
    void OnHandOver(const std::string& path, int targetFlag,
                    std::optional<monitor::link::ProgramIdentity> identity = std::nullopt);
    // The enabling of every menu item, as it shows when its menu opens.
    void UpdateMenuItems();
    QAction* Action(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceProgress();

    CSeldrunApp* m_app;  // not owned
    std::unique_ptr<CSeldrunDoc> m_doc;
    CTextProgressCtrl* m_progress = nullptr;  // owned by the status bar (Qt parent)
    CCommandBar* m_bar = nullptr;             // owned by the frame (Qt parent)
    QLabel* m_pane = nullptr;                 // owned by the status bar
    CSeldrunView* m_view = nullptr;           // owned by the frame (Qt parent)
    std::map<int, QAction*> m_actions;        // owned by the menus
};

}  // namespace monitor::ui
