#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <cstdint>

class QPushButton;

namespace monitor::link {
class LinkSink;
}

namespace monitor::ui {

// The static control of the search dialog: one line of text, centred, transparent, in an
// italic font sized to the control.
class SearchRateLabel : public QWidget {
public:
    explicit SearchRateLabel(QWidget* parent);
    void SetText(const QString& text);
    void SetColor(const QColor& color);
    const QString& Text() const { return m_text; }
    const QColor& Color() const { return m_color; }
    // The font the text is drawn in at the control's present size.
    QFont TextFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

// The small modeless dialog that shows the rate a search tries, blinking red and blue, with
// a stop button that tells the view to stop the search.
class CSearchBaudDlg : public QDialog {
public:
    // The view's sink receives the stop (not owned).
    CSearchBaudDlg(QWidget* parent, monitor::link::LinkSink* view);
    ~CSearchBaudDlg() override;

    // Builds the dialog, hidden, and starts the 200 ms blink.
    void Create();
    // The first call shows the dialog centred on its parent; later ones only repaint.
    void ShowSearchRate(std::uint32_t rate);
    void HideSearch();

    bool IsShown() const { return m_shown; }
    std::uint32_t Rate() const { return m_rate; }
    const QColor& TextColor() const { return m_textColor; }
    SearchRateLabel* StaticControl() const { return m_static; }
    QPushButton* StopButton() const { return m_stop; }
    // The blink, also without a timer (tests).
    void ToggleColor();

private:
    void OnStop();

    SearchRateLabel* m_static = nullptr;        // owned by the dialog (Qt parent)
    monitor::link::LinkSink* m_view = nullptr;  // not owned: the view's
    QColor m_textColor;
    bool m_shown = false;
    std::uint32_t m_rate = 0;
    QPushButton* m_stop = nullptr;  // owned by the dialog (Qt parent)
    QTimer m_timer;
};

// The blink colours: red first, then blue.
QColor SearchRed();
QColor SearchBlue();

}  // namespace monitor::ui
