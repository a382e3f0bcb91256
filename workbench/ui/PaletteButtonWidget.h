#pragma once

// One picture button of a library palette page: the item's picture (pixels of the transparent
// colour let the button face show), and its caption where the button puts it (a place outside
// the button hides it). Moving the mouse over it reports its hint; a move with the left button
// held starts dragging its item at once.

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

struct TPaletteButton;

class TPaletteButtonWidget final : public QWidget {
    Q_OBJECT

public:
    // The button must outlive the widget (its palette rebuilds the widgets when pages change).
    explicit TPaletteButtonWidget(const TPaletteButton& button, QWidget* parent = nullptr);

    const TPaletteButton& Button() const { return m_Button; }
    // Position and size from the button.
    void FollowButton();
    // The caption as drawn: whole when it fits its place (wrapped at words, or inside a word that
    // is wider than the button), else cut at the end with "...". The whole caption is then the
    // widget's tooltip.
    QString ShownCaption() const;

signals:
    void Hovered(const TPaletteButton* button);
    void DragWanted(const TPaletteButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the caption is drawn; empty when the button puts it outside itself.
    QRect CaptionRect() const;
    // How the caption wraps to fit its place (Qt::TextWordWrap or Qt::TextWrapAnywhere); 0 when it
    // does not fit either way and is cut.
    int CaptionWrap() const;
    // The tooltip follows what the caption shows.
    void UpdateToolTip();

    const TPaletteButton& m_Button;
    QPixmap m_Picture;
    bool m_LeftDown = false;
    QPoint m_PressPoint;
};
