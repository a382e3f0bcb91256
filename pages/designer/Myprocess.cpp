#include "pages/designer/Myprocess.h"

#include "pages/model/ProjectState.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace pages::designer {

namespace {

// The window's layout in dialog units (538 by 199, bar 392 by 28 at 63, 84) converted for
// the dialog font.
int DluX(int units)
{
    return units * 3 / 2;
}
int DluY(int units)
{
    return units * 13 / 8;
}

// The bar works in hundredths of a page; counts are kept inside what an int holds.
int Hundredths(int pages)
{
    return std::clamp(pages, 0, 1000000) * 100;
}

}  // namespace

Myprocess::Myprocess(const int* total, const int* done, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::Tool),
      m_total(total),
      m_done(done)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every pixel is painted here: nothing of the window is left to the system to fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowOpacity(140.0 / 255.0);
    setFixedSize(DluX(538), DluY(199));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress1018"));
    m_bar->setGeometry(DluX(63), DluY(84), DluX(392), DluY(28));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, Hundredths(*m_total));
    m_bar->setValue(Hundredths(*m_done));

    m_tick = new QTimer(this);
    m_tick->setInterval(150);
    connect(m_tick, &QTimer::timeout, this, &Myprocess::OnTick);
    m_finish = new QTimer(this);
    m_finish->setSingleShot(true);
    m_finish->setInterval(600);
    connect(m_finish, &QTimer::timeout, this, [this] { QTimer::singleShot(100, this, &QWidget::close); });
    m_tick->start();
    model::Designer().m_progressWindowUp = true;
}

Myprocess::~Myprocess()
{
    model::Designer().m_progressWindowUp = false;
}

void Myprocess::OnTick()
{
    raise();
    m_bar->setValue(Hundredths(*m_done));
    if (*m_done == *m_total && m_tick->isActive()) {
        m_tick->stop();
        m_finish->start();
    }
}

void Myprocess::ShowProgress()
{
    m_bar->setValue(Hundredths(*m_done));
    repaint();
}

void Myprocess::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape close the window early, as they would a dialog.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            close();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void Myprocess::paintEvent(QPaintEvent* /*event*/)
{
    // The window paints all of its own background, opaque: a desktop that blends windows shows it
    // at the window's opacity, one that cannot shows it as it is, a dark panel with a light edge
    // around the bar instead of a black box.
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColor());
    painter.setPen(EdgeColor());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_painted) {
        m_painted = true;
        emit FirstPainted();
    }
}

}  // namespace pages::designer
