#pragma once

// The widget of a module window (a port card's or network object's TModuleForm) inside the main
// window's module area: it shows the surface the device paints, the list box of a port's
// symbols and the port's popup menu, and reports mouse-downs, double clicks, library items
// dragged over or dropped on it, list picks and activation to the model.

#include <QPointer>
#include <QWidget>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class TModuleForm;

class TModuleFormWidget final : public QWidget {
    Q_OBJECT

public:
    // Shows the form; the form tells the widget when it goes (the widget then closes itself).
    explicit TModuleFormWidget(TModuleForm& form);
    ~TModuleFormWidget() override;

    // Every module window shown from now on gets a widget in a sub-window of the area (made the
    // first time, brought up every time); activating the sub-window activates the form.
    static void Install(QMdiArea* area);

    TModuleForm* Form() const { return m_pForm; }

    // The frame of the window; null before the window is first shown.
    QMdiSubWindow* FrameWindow() const { return m_pWindow.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Takes the form's caption, size, visibility and list box.
    void Sync();
    void PopupAt(int x, int y);

    TModuleForm* m_pForm;  // null once the form is gone
    QListWidget* m_pListBox;
    QPointer<QMdiSubWindow> m_pWindow;
};
