/*
 * Shows the rate a baud search is trying in a small window whose text blinks between two colours.
 * Create must run first: it builds the label and button and starts the blink timer, which runs
 * even while the window is hidden. Each reported rate then replaces the text, and the window is
 * shown and placed only when m_shown is false. The stop button reaches the view through its sink.
 */
#include "monitor/ui/CSearchBaudDlg.h"

#include "monitor/link/LinkSink.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace monitor::ui {

QColor SearchRed()
{
    return QColor(255, 0, 0);
}

QColor SearchBlue()
{
    return QColor(0, 0, 255);
}

SearchRateLabel::SearchRateLabel(QWidget* parent) : QWidget(parent)
{
    setObjectName("static1007");
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(260, 28);
}

void SearchRateLabel::SetText(const QString& text)
{
    m_text = text;
    update();
}

void SearchRateLabel::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

QFont SearchRateLabel::TextFont() const
{
    QFont font = this->font();
    font.setItalic(true);
    font.setPixelSize(std::max(1, height() - 2));
    // Every character gets the control's width divided by the text's length.
    if (!m_text.isEmpty()) {
        // With 26 characters in 260 pixels each gets 10; if the font's average is 12, the stretch
        // becomes 83 percent. The floors of 1 keep the division valid, and the clamp stays within
        // the range Qt accepts.
        const int wanted = std::max(1, static_cast<int>(width() / m_text.size()));
        const int average = std::max(1, QFontMetrics(font).averageCharWidth());
        font.setStretch(std::clamp(100 * wanted / average, 1, 4000));
    }
    return font;
}

void SearchRateLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(TextFont());
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

CSearchBaudDlg::CSearchBaudDlg(QWidget* parent, monitor::link::LinkSink* view)
    : QDialog(parent), m_view(view), m_textColor(SearchRed())
{
    setWindowTitle("Baud Rate");
    setModal(false);
}

CSearchBaudDlg::~CSearchBaudDlg()
{
    m_timer.stop();
}

void CSearchBaudDlg::Create()
{
    // A second call must not connect the timer again: two toggles per tick would cancel out and
    // stop the blink.
    if (m_static != nullptr) {
        return;
    }
    m_static = new SearchRateLabel(this);
    m_static->SetColor(m_textColor);
    m_stop = new QPushButton("Stop", this);
    m_stop->setObjectName("stop1002");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_static);
    layout->addLayout(buttons);
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(&m_timer, &QTimer::timeout, this, [this] { ToggleColor(); });
    hide();
    m_timer.start(200);
}

void CSearchBaudDlg::ShowSearchRate(std::uint32_t rate)
{
    // Kept even before Create, when there is no label to show it.
    m_rate = rate;
    if (m_static != nullptr) {
        m_static->SetText(QString("Searching at %1 Baud ...").arg(rate));
    }
    if (!m_shown) {
        m_shown = true;
        show();
        // Sized after the text is set and before the frame is measured, so that the centring uses
        // the final size.
        adjustSize();
        // Centred over the main window: the owner may be a child of it (the monitor view),
        // whose geometry is relative to its parent, so the window's own frame on the screen
        // gives the place.
        if (parentWidget() != nullptr) {
            const QWidget* window = parentWidget()->window();
            const QRect area = window->frameGeometry();
            const QSize size = frameGeometry().size();
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    update();
}

void CSearchBaudDlg::HideSearch()
{
    if (m_shown) {
        hide();
        // Lets the next reported rate show and centre the window again.
        m_shown = false;
    }
}

void CSearchBaudDlg::ToggleColor()
{
    m_textColor = m_textColor == SearchRed() ? SearchBlue() : SearchRed();
    if (m_static != nullptr) {
        m_static->SetColor(m_textColor);
    }
}

void CSearchBaudDlg::OnStop()
{
    if (m_view != nullptr) {
        m_view->Post(monitor::link::kPostStopSearch, 0);
    }
    hide();
}

}  // namespace monitor::ui
