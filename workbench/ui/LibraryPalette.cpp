/*
 * Shows the pages and buttons of a palette model and turns button gestures into drags. The model
 * reports changes through OnChanged, and SyncWithModel then brings page selector, buttons, box
 * height and width into line with it. In the other direction, a page click sets the model's active
 * page, and a resize of the box writes the new height to the pages. A drag is packed by StartDrag
 * and carried out by a runner that can be replaced.
 */
#include "workbench/ui/LibraryPalette.h"

#include "workbench/config/LibraryTreeView.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/PageSelector.h"
#include "workbench/ui/PaletteButtonWidget.h"

#include <QDrag>
#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The panes a splitter sizes may not get narrower than this.
constexpr int kMinPaletteWidth = 75;

}  // namespace

TLibraryPalette::TLibraryPalette(TPaletteControl& control, TLibraryTreeView& tree, QWidget* parent)
    : QWidget(parent),
      m_Control(control),
      m_Tree(tree),
      m_PageSelector(new TPageSelector(this)),
      m_Box(new QScrollArea(this)),
      m_BoxContent(new QWidget)
{
    setMinimumWidth(kMinPaletteWidth);
    m_PageSelector->setObjectName(QStringLiteral("PageSelector"));
    m_Box->setObjectName(QStringLiteral("ButtonBox"));
    m_Box->setFrameShape(QFrame::Box);
    m_Box->setLineWidth(1);
    m_Box->setWidgetResizable(false);
    // The scroll area takes ownership of the content widget, which was made without a parent.
    m_Box->setWidget(m_BoxContent);
    // The viewport changes size with the scroll bars as well as with the window, so it is watched
    // rather than the palette.
    m_Box->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_PageSelector);
    layout->addWidget(m_Box, 1);

    connect(m_PageSelector, &TPageSelector::PageSelected, this, [this](int index) {
        // The model changes first, so that OnPageChange already sees the new active page.
        m_Control.SetActivePageIndex(index);
        if (OnPageChange) {
            OnPageChange(m_Control);
        }
    });
    m_DragRunner = [this](TLibraryDragData* data) {
        auto* drag = new QDrag(this);
        // The QDrag takes ownership of the data here, as every runner is expected to.
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    };
    m_Control.OnChanged = [this] { SyncWithModel(); };
    SyncWithModel();
}

TLibraryPalette::~TLibraryPalette()
{
    // The callback captures `this` and would dangle if the control reported a change after the
    // palette had gone.
    m_Control.OnChanged = nullptr;
}

void TLibraryPalette::SyncWithModel()
{
    // A change reported during a sync is dropped instead of starting a nested one.
    if (m_Syncing) {
        return;
    }
    m_Syncing = true;
    std::vector<std::string> captions;
    for (const TPalettePage* page : m_Control.Pages()) {
        captions.push_back(page->Caption);
    }
    m_PageSelector->SetPages(captions, m_Control.ActivePageIndex());
    TPalettePage* page = m_Control.ActivePage();
    RebuildButtons(page);
    TakeBoxHeight();
    FollowWidth();
    m_Syncing = false;
}

void TLibraryPalette::RebuildButtons(TPalettePage* page)
{
    std::vector<const TPaletteButton*> buttons;
    if (page != nullptr) {
        for (const auto& button : page->Box.Buttons) {
            buttons.push_back(button.get());
        }
    }
    // Widgets are made anew only when the page or its set or order of buttons differs. Otherwise
    // they stay, and FollowButton below brings them up to date.
    if (page != m_ShownPage || buttons != m_ShownButtons) {
        // The old widgets may be the very one whose event got here: they go once it has finished.
        for (TPaletteButtonWidget* widget : m_Buttons) {
            widget->hide();
            widget->deleteLater();
        }
        m_Buttons.clear();
        for (const TPaletteButton* button : buttons) {
            auto* widget = new TPaletteButtonWidget(*button, m_BoxContent);
            connect(widget, &TPaletteButtonWidget::Hovered, this, [this](const TPaletteButton* hovered) {
                if (OnButtonMouseMove) {
                    OnButtonMouseMove(*hovered);
                }
            });
            connect(widget, &TPaletteButtonWidget::DragWanted, this,
                    [this](const TPaletteButton* dragged) { StartDrag(*dragged); });
            // A child added to a parent that is already visible stays hidden until it is shown.
            widget->show();
            m_Buttons.push_back(widget);
        }
        m_ShownPage = page;
        m_ShownButtons = buttons;
    }
    int right = 0;
    int bottom = 0;
    for (TPaletteButtonWidget* widget : m_Buttons) {
        widget->FollowButton();
        // QRect::right() is the last pixel inside, hence the 1: a widget at x 10 with width 20 has
        // right() 29 and ends at 30. The content then becomes 31 wide; with no buttons it is 1 x
        // 1.
        right = std::max(right, widget->geometry().right() + 1);
        bottom = std::max(bottom, widget->geometry().bottom() + 1);
    }
    m_BoxContent->resize(right + 1, bottom + 1);
}

void TLibraryPalette::TakeBoxHeight()
{
    const int height = m_Box->viewport()->height();
    // Pages that are not shown get the height too, so they have it before they become active.
    for (TPalettePage* page : m_Control.Pages()) {
        page->Box.Height = height;
    }
}

void TLibraryPalette::FollowWidth()
{
    // The model's width never goes below the minimum: 60 becomes 75.
    const int wanted = std::max(m_Control.Width, minimumWidth());
    if (width() == wanted) {
        return;
    }
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int index = splitter != nullptr ? splitter->indexOf(this) : -1;
    // Outside a splitter, or as its only pane, the palette has no neighbour to trade width with
    // and is resized directly.
    if (index < 0 || splitter->count() < 2) {
        resize(wanted, height());
        return;
    }
    // The last pane (the one before the palette when the palette is last) gives or takes the
    // difference, as the area that fills the rest of the page.
    QList<int> sizes = splitter->sizes();
    const int last = static_cast<int>(sizes.size()) - 1;
    const int neighbour = index == last ? index - 1 : last;
    // With panes of 200 and 500, the palette first and 250 wanted, the neighbour gets 500 + 200 -
    // 250 = 450, so the total stays 700. The neighbour stops at 0 if the palette wants more than
    // both have.
    sizes[neighbour] = std::max(sizes[neighbour] + sizes[index] - wanted, 0);
    sizes[index] = wanted;
    splitter->setSizes(sizes);
    // A splitter that isn't visible may not have laid out its panes yet, so the width is set by
    // hand.
    if (width() != wanted && !splitter->isVisible()) {
        resize(wanted, height());
    }
}

void TLibraryPalette::StartDrag(const TPaletteButton& button)
{
    RunDrag(new TLibraryDragData(m_Tree, button));
}

void TLibraryPalette::RunDrag(TLibraryDragData* data)
{
    // The runner takes over the data; without one, the data is deleted here so that it doesn't
    // leak.
    if (m_DragRunner) {
        m_DragRunner(data);
    } else {
        delete data;
    }
}

void TLibraryPalette::SetDragRunner(DragRunner runner)
{
    // An empty runner turns drags off, as RunDrag then just discards the data.
    m_DragRunner = std::move(runner);
}

bool TLibraryPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Box->viewport() && event->type() == QEvent::Resize) {
        TakeBoxHeight();
    }
    // The resize is only observed and still passed on, so the viewport handles it as usual.
    return QWidget::eventFilter(watched, event);
}
