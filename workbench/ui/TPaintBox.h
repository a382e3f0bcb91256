#pragma once

// The system panel: shows the model's system-panel surface (the picture the host draws of itself,
// its cards and its network objects, on the button face), and the button face around it.

#include <QWidget>

class TPaintSurface;

class TPaintBox final : public QWidget {
    Q_OBJECT

public:
    // The surface must outlive the widget.
    explicit TPaintBox(TPaintSurface& surface, QWidget* parent = nullptr);

signals:
    void MouseDown(QPoint point, Qt::MouseButton button);
    void MouseMove(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TPaintSurface& m_Surface;
};
