#pragma once

// The system panel: shows the model's system-panel surface (the picture that the host, its cards
// and its network objects draw of themselves through the surface's canvas, on the button face)
// and hands the mouse and the library drags that reach it to the main window's handlers, in
// the panel's own coordinates.

#include "workbench/config/LibraryTreeView.h"

#include <QWidget>

#include <functional>

class TLibraryDragData;
class TPaintSurface;

class TSystemPanel final : public QWidget {
    Q_OBJECT

public:
    // The surface must outlive the widget.
    explicit TSystemPanel(TPaintSurface& surface, QWidget* parent = nullptr);

    std::function<void(int x, int y, TMouseButton button)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnDblClick;
    // A library item dragged over the panel: true accepts it here.
    std::function<bool(const TLibraryDragData& drag, int x, int y)> OnDragOver;
    std::function<void(const TLibraryDragData& drag, int x, int y)> OnDragDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The pointer left the panel: a move to a point outside it, so that a card's hover
    // highlight goes with the pointer.
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TPaintSurface& m_Surface;
};

// Lets a widget (the detail area's panel) take library drags: its drag events go to the hooks,
// in the widget's coordinates. The filter belongs to the widget.
class TLibraryDropTarget final : public QObject {
    Q_OBJECT

public:
    explicit TLibraryDropTarget(QWidget& widget);

    std::function<bool(const TLibraryDragData& drag, int x, int y)> OnDragOver;
    std::function<void(const TLibraryDragData& drag, int x, int y)> OnDragDrop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_Widget;
};

// The mouse button of an event as the model counts them (any other button: none).
bool ModelMouseButton(Qt::MouseButton button, TMouseButton& result);
