#include "mainwindow/side_scroller.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The least width it lets the window have: room for the scroll bar's
// arrows and some of the row.
constexpr int kLeastWidth = 120;

} // namespace

SideScroller::SideScroller(QWidget *row, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(row->objectName() + QStringLiteral("Scroller"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The window's face shows through, as it does behind a row that is not
    // scrolled.
    viewport()->setAutoFillBackground(false);
    setWidget(row);
    row->setAutoFillBackground(false);
}

int SideScroller::HeightAt(int width) const
{
    const QWidget *row = widget();
    if (!row)
        return 0;
    int height = row->minimumSize().height();
    if (width < row->minimumSize().width())
        height += horizontalScrollBar()->sizeHint().height();
    return height;
}

QSize SideScroller::sizeHint() const
{
    const QWidget *row = widget();
    const int width = row ? row->minimumSize().width() : 0;
    // Before it is shown it counts on the room it asks for.
    return QSize(width, HeightAt(isVisible() ? this->width() : width));
}

QSize SideScroller::minimumSizeHint() const
{
    const QWidget *row = widget();
    const int width = row ? std::min(kLeastWidth, row->minimumSize().width()) : 0;
    return QSize(width, sizeHint().height());
}

void SideScroller::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The scroll bar comes or goes with the width: the height follows.
    if (HeightAt(width()) != height())
        updateGeometry();
}

bool SideScroller::viewportEvent(QEvent *event)
{
    // The row's need changed (its texts did).
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}
