#include "extmonitor/monitor_window.h"

#include "extmonitor/live_value_picker.h"
#include "extmonitor/core/mon_export.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_builtin.h"
#include "extmonitor/mon_dialogs.h"
#include "platform/gui/files_by_name.h"
#include "platform/gui/first_exposure.h"
#include "platform/gui/key_modifiers.h"
#include "platform/key_codes.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/tcanvas.h"
#include "platform/window_state.h"
#include "texts/image_cache.h"
#include "texts/lngstr.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <utility>

TFormEM::TFormEM(MonitorMembers &monitor, QWidget *parent)
    : QWidget(parent, Qt::Window), monitor_(monitor)
{
    setObjectName(QStringLiteral("FormEM"));
    setWindowTitle(QStringLiteral("External Monitor"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(14);
    setFont(f);
    resize(592, 408);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    // Two placeholders; every right-click builds the menu anew.
    popupMenu_->addAction(QStringLiteral("Item1"));
    popupMenu_->addAction(QStringLiteral("Item2"));

    // Edit mode shows a Place larger than the screen in part.
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {hBar_, vBar_}) {
        bar->hide();
        bar->setSingleStep(20);
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            scroll_ = QPoint(hBar_->isHidden() ? 0 : hBar_->value(), vBar_->isHidden() ? 0 : vBar_->value());
            update();
        });
    }

    // A resize by keys ends when the window manager lets the keyboard go.
    platform::FollowKeyboardHolds();
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    connect(settleTimer_, &QTimer::timeout, this, &TFormEM::SettleResize);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerMonitor"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TFormEM::OnTimer);

    OnFormCreate();
    // The timer runs while the window is shown (see showEvent).
}

TFormEM::~TFormEM() = default;

void TFormEM::OnFormCreate()
{
    stayOnTop_ = 0;
    SetStayOnTopStyle(false);
    img_ = std::make_unique<TMonImg>(monitor_, this);
    img_->SetColor(tc::clBtnFace);
    minWidth_ = 200;
    minHeight_ = 35;
    maxWidth_ = std::max(kMonMaxPlaceWidth, width());
    maxHeight_ = std::max(kMonMaxPlaceHeight, height());
    // The window manager's maximize and size hints stay within what the
    // limits allow.
    setMaximumSize(maxWidth_, maxHeight_ + img_->StripHeight());
    // The picture is made at the first drawing and keeps its size: make it
    // at the largest size the window can reach, the strip below the largest
    // Place included.
    img_->SetSize(maxWidth_, maxHeight_ + img_->StripHeight());
    img_->Redraw();
    img_->SetSize(width(), height());
    img_->LayoutAndScale();
    captionState_ = -1;
}

void TFormEM::OnResize()
{
    UpdateEditView();
    const int strip = img_->StripHeight();
    if (Editing()) {
        // The image holds the whole Place and the strip; the strip is as
        // wide as the window.
        const QSize place = editPlace_.isEmpty() ? QSize(width(), std::max(0, height() - strip)) : editPlace_;
        img_->SetSize(place.width(), place.height() + strip);
        const int picture = img_->Picture().isNull() ? width() : img_->PictureSize().width();
        img_->SetStripWidth(std::min(width(), picture));
    } else {
        img_->SetStripWidth(0);
        img_->SetSize(width(), height());
    }
    img_->LayoutAndScale();
}

bool TFormEM::OnCanResize(int &w, int &h)
{
    return CanResizeFrom(SizingClient() + FrameSize(), w, h);
}

bool TFormEM::CanResizeFrom(QSize current, int &w, int &h)
{
    MonResizeRequest q = ResizeRequest(current);
    // Dragging the top or bottom edge changes the height alone: the height
    // then leads.
    q.heightLeads = w == q.currentWidth && h != q.currentHeight;
    q.bothChange = w != q.currentWidth && h != q.currentHeight;
    return MonCanResize(q, w, h);
}

MonResizeRequest TFormEM::ResizeRequest(QSize current) const
{
    const TMonImg &img = *img_;
    MonResizeRequest q;
    q.mode = img.Mode();
    q.currentWidth = current.width();
    q.currentHeight = current.height();
    q.lastWidth = lastWidth_;
    q.lastHeight = lastHeight_;
    q.placeWidth = img.Place().Width();
    q.placeHeight = img.Place().Height();
    q.imageWidth = img.Width();
    q.imageHeight = img.Height();
    q.origWidth = img.Place().origWidth();
    q.origHeight = img.Place().origHeight();
    q.minWidth = minWidth_;
    q.minHeight = minHeight_;
    q.maxWidth = maxWidth_;
    q.maxHeight = maxHeight_;
    q.stripHeight = img.StripHeight();
    const QSize room = PlaceRoom();
    q.roomWidth = room.width();
    q.roomHeight = room.height();
    for (const CMyComponent *item : img.Place().items()) {
        q.itemsRight = std::max(q.itemsRight, item->Left() + item->Width());
        q.itemsBottom = std::max(q.itemsBottom, item->Top() + item->Height());
    }
    return q;
}

void TFormEM::SettleResize()
{
    if (!settling_)
        return;
    if (Maximized() || img_->Mode() != MonMode::ReadOnly || !isVisible()) {
        settling_.reset();
        return;
    }
    const QRect now = WindowBounds();
    const MonSettleDecision d = MonSettleResize(*settling_, now, platform::PointerButtonHeld(),
                                                 platform::KeyboardHeldElsewhere(windowHandle()));
    switch (d.step) {
    case MonSettleStep::Wait:
        settleTimer_->start(d.delayMs);
        return;
    case MonSettleStep::Done:
        settling_.reset();
        KeepFrameInArea();
        return;
    case MonSettleStep::GiveUp:
        settling_.reset();
        return;
    case MonSettleStep::Answer:
        break;
    }
    ++settling_->answers;
    settling_->answered = d.answer.size();
    if (d.answer.size() != now.size()) {
        const QSize frame = FrameSize();
        fixingSize_ = true;
        ShowClient(QSize(std::max(1, d.answer.width() - frame.width()),
                         std::max(1, d.answer.height() - frame.height())));
        fixingSize_ = false;
    }
    if (d.answer.topLeft() != now.topLeft())
        MoveFrameTo(d.answer.topLeft());
    // Looked at again a while later: taken, the frame is brought onto the
    // work area; not taken, asked again.
    settleTimer_->start(d.delayMs);
}

bool TFormEM::ResizeSettling() const
{
    return settling_.has_value();
}

void TFormEM::ApplyOuterSize(int w, int h)
{
    const QSize frame = FrameSize();
    ShowClient(QSize(std::max(1, w - frame.width()), std::max(1, h - frame.height())));
}

void TFormEM::ShowClient(QSize client)
{
    // A size the program gives the window ends the answer to a resize it
    // did not make.
    if (!fixingSize_)
        settling_.reset();
    QSize shown = client;
    if (Editing()) {
        editPlace_ = QSize(client.width(), std::max(0, client.height() - img_->StripHeight()));
        shown = EditWindowFor(editPlace_);
    }
    expectedSize_ = shown;
    if (size() != shown)
        ResizeClient(shown);
    OnResize();
}

void TFormEM::ResizeClient(QSize client)
{
    // The program's sizes have passed the limits: the largest size that
    // read-only mode tells the window manager must not cut them.
    const QSize limits = QSize(maxWidth_, maxHeight_ + img_->StripHeight()).expandedTo(client);
    if (client.width() > maximumWidth() || client.height() > maximumHeight())
        setMaximumSize(limits);
    if (requestedSizes_.size() >= 4)
        requestedSizes_.erase(requestedSizes_.begin());
    requestedSizes_.push_back(client);
    resize(client);
    RefreshSizeHints();
}

void TFormEM::RefreshSizeHints()
{
    // Maximized, the window is the window manager's to size: told another
    // largest size, it would size the window again or take a size the
    // program sets as the one to restore.
    if (Maximized())
        return;
    const TMonImg &img = *img_;
    const int strip = img.StripHeight();
    QSize largest(maxWidth_, maxHeight_ + strip);
    if (Editing())
        largest = EditWindowFor(QSize(maxWidth_, maxHeight_));
    if (img.Mode() == MonMode::ReadOnly) {
        // A window manager's maximize then gives the largest window of the
        // layout's shape on the screen, and a drag stops there.
        const QSize room = PlaceRoom();
        QSize place(maxWidth_, maxHeight_);
        if (img.Place().origWidth() >= 1 && img.Place().origHeight() >= 1)
            place = MonLargestShape({img.Place().origWidth(), img.Place().origHeight()}, place, room);
        else if (!room.isEmpty())
            place = place.boundedTo(room);
        largest = QSize(std::max(place.width(), minWidth_), std::max(place.height(), minHeight_) + strip);
    }
    // Told, the size would cut the window as it is: it never goes below it.
    largest = largest.expandedTo(size());
    if (maximumSize() != largest)
        setMaximumSize(largest);
}

QRect TFormEM::AvailableArea() const
{
    const QScreen *s = screen();
    return s ? s->availableGeometry() : QRect();
}

QSize TFormEM::ClientRoom() const
{
    const QRect area = AvailableArea();
    if (area.isEmpty())
        return {};
    const QSize frame = FrameSize();
    return QSize(std::max(1, area.width() - frame.width()), std::max(1, area.height() - frame.height()));
}

QSize TFormEM::PlaceRoom() const
{
    const QSize room = ClientRoom();
    if (room.isEmpty())
        return {};
    return QSize(room.width(), std::max(1, room.height() - img_->StripHeight()));
}

bool TFormEM::Maximized() const
{
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
           platform::MaximizedAlongOneSide(windowHandle());
}

// ---- edit mode's view ----

bool TFormEM::Editing() const
{
    return img_ && (img_->Mode() == MonMode::Edit || img_->Mode() == MonMode::Resizing);
}

QSize TFormEM::SizingClient() const
{
    if (Editing() && !editPlace_.isEmpty())
        return QSize(editPlace_.width(), editPlace_.height() + img_->StripHeight());
    // A size the program set before, reported late: the window is about to
    // have the one set last.
    if (expectedSize_.isValid() && size() != expectedSize_ &&
        std::find(requestedSizes_.begin(), requestedSizes_.end(), size()) != requestedSizes_.end())
        return expectedSize_;
    return size();
}

int TFormEM::ScrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vBar_);
}

QSize TFormEM::EditWindowFor(QSize place) const
{
    const QSize whole(place.width(), place.height() + img_->StripHeight());
    const QSize room = ClientRoom();
    if (room.isEmpty())
        return whole;
    const int b = ScrollBarExtent();
    bool across = false, down = false;
    for (int i = 0; i < 2; ++i) {
        down = whole.height() + (across ? b : 0) > room.height();
        across = whole.width() + (down ? b : 0) > room.width();
    }
    return QSize(std::min(whole.width() + (down ? b : 0), room.width()),
                 std::min(whole.height() + (across ? b : 0), room.height()));
}

void TFormEM::UpdateEditView()
{
    const int strip = img_->StripHeight();
    bool across = false, down = false;
    if (Editing() && !editPlace_.isEmpty()) {
        const int b = ScrollBarExtent();
        for (int i = 0; i < 2; ++i) {
            down = editPlace_.height() > height() - strip - (across ? b : 0);
            across = editPlace_.width() > width() - (down ? b : 0);
        }
        const int shownWidth = std::max(1, width() - (down ? b : 0));
        const int shownHeight = std::max(1, height() - strip - (across ? b : 0));
        if (down) {
            vBar_->setGeometry(width() - b, 0, b, shownHeight);
            vBar_->setPageStep(shownHeight);
            vBar_->setRange(0, editPlace_.height() - shownHeight);
        }
        if (across) {
            hBar_->setGeometry(0, shownHeight, shownWidth, b);
            hBar_->setPageStep(shownWidth);
            hBar_->setRange(0, editPlace_.width() - shownWidth);
        }
    }
    hBar_->setVisible(across);
    vBar_->setVisible(down);
    scroll_ = QPoint(across ? hBar_->value() : 0, down ? vBar_->value() : 0);
}

QPoint TFormEM::ToImage(QPoint p) const
{
    if (!Editing())
        return p;
    if (pressOnPlace_)
        return p + scroll_;
    const int strip = img_->StripHeight();
    const int top = height() - strip;
    if (p.y() >= top)
        return QPoint(p.x(), p.y() - top + img_->Height() - strip);
    const int b = ScrollBarExtent();
    const int shownWidth = width() - (vBar_->isHidden() ? 0 : b);
    const int shownHeight = top - (hBar_->isHidden() ? 0 : b);
    const QPoint q = p + scroll_;
    // Between the scroll bars, or beyond a Place smaller than the window.
    if (p.x() >= shownWidth || p.y() >= shownHeight || q.x() > img_->Width() ||
        q.y() > img_->Height() - strip)
        return {-1, -1};
    return q;
}

void TFormEM::RestoreReadOnlySize()
{
    const QSize before = std::exchange(readOnlySize_, QSize());
    if (!before.isEmpty() && !Maximized() && before != size()) {
        const QSize frame = FrameSize();
        ApplyOuterSize(before.width() + frame.width(), before.height() + frame.height());
    } else {
        OnResize();
    }
    HoldLayoutShape();
}

void TFormEM::KeepFrameInArea()
{
    // A maximized window is the window manager's to place; while it is
    // being maximized its place is not known yet.
    if (Maximized())
        return;
    const QRect area = AvailableArea();
    const QRect outer = WindowBounds();
    if (area.isEmpty() || area.contains(outer))
        return;
    QRect placed = outer;
    PlaceRectOnDisplays(placed, {area});
    if (placed.topLeft() != outer.topLeft())
        MoveFrameTo(placed.topLeft());
}

void TFormEM::OnKeyDown(int key)
{
    img_->UpdateShiftCtrl();
    if (key != 0)
        img_->RouteKeyDown(key);
}

void TFormEM::OnKeyUp()
{
    img_->UpdateShiftCtrl();
}

void TFormEM::OnMouseWheel(int delta)
{
    if (wheelTaken_ != 0)
        return;
    wheelTaken_ = 1;
    img_->RouteMouseWheel(delta);
}

void TFormEM::SetStayOnTopStyle(bool on)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the window's flags hides it.
    if (shown)
        show();
}

void TFormEM::OnTimer()
{
    TMonImg &img = *img_;
    wheelTaken_ = 0;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        const QSize outer = SizingClient() + FrameSize();
        lastWidth_ = outer.width();
        lastHeight_ = outer.height();
    }
    img.UpdateShiftCtrl();
    if (img.Pin()->state() && stayOnTop_ == 0) {
        stayOnTop_ = 1;
        SetStayOnTopStyle(true);
    } else if (!img.Pin()->state() && stayOnTop_ == 1) {
        stayOnTop_ = 0;
        SetStayOnTopStyle(false);
    }
    // While a layout loads (a file dialog's loop runs this tick too) or the
    // window is sized for edit mode, the mode is the loader's to set.
    if (img.EditButton()->state() && img.Mode() == MonMode::ReadOnly)
        SetMonitorEditMode(this, 1);
    else if (!img.EditButton()->state() && img.Mode() == MonMode::Edit)
        SetMonitorEditMode(this, 0);
    img.DrawDirty();
    UpdateCaption();
    // Follows the mode and the screen the window is on.
    RefreshSizeHints();
}

void TFormEM::UpdateCaption()
{
    if (linkLabel_) {
        QString caption;
        if (MonCaptionStep(captionState_, captionLanguage_, *linkLabel_, LanguageIndex, caption))
            setWindowTitle(caption);
    }
}

void SetMonitorEditMode(TFormEM *form, int on)
{
    if (!form)
        return;
    TMonImg &img = form->Img();
    const bool leaving = !on && img.Mode() == MonMode::Edit;
    // The size to give back when edit mode ends: the one the user saw in
    // read-only mode. A layout opened straight in edit mode (the empty one)
    // had none: the window then keeps the size it is edited at.
    if (on && img.Mode() == MonMode::ReadOnly)
        form->readOnlySize_ = form->size();
    img.SetEditMode(on);
    if (on) {
        // The window the Place's size gives stays on the available area.
        form->KeepFrameInArea();
    } else {
        form->editPlace_ = QSize();
        if (leaving)
            form->RestoreReadOnlySize();
        else if (QSize(img.Width(), img.Height()) != form->size())
            form->OnResize();
    }
    form->RefreshSizeHints();
}

// ---- commands ----

void TFormEM::RunCommand(MonCommand command)
{
    TMonImg &img = *img_;
    switch (command) {
    case MonCommand::Separator:
        break;
    case MonCommand::StoreSource:
        StoreSource();
        break;
    case MonCommand::TogglePin:
        img.TogglePin();
        break;
    case MonCommand::ToggleEditMode:
        img.ToggleEditMode();
        break;
    case MonCommand::LoadMonitorSet:
        LoadMonitorSetCommand();
        break;
    case MonCommand::StoreMonitorSet:
        StoreMonitorSet(img);
        break;
    case MonCommand::InsertText:
        InsertText();
        break;
    case MonCommand::AddImage:
        AddImage();
        break;
    case MonCommand::AddWatch:
        AddWatch();
        break;
    case MonCommand::Delete:
        img.DeleteSelectedItems();
        break;
    case MonCommand::Backwards:
        img.SendItemsBackwards();
        break;
    case MonCommand::Properties:
        ShowItemProperties();
        break;
    }
}

void TFormEM::BuildPopupMenu()
{
    popupMenu_->clear();
    for (const MonPopupEntry &e : img_->PopupEntries()) {
        if (e.command == MonCommand::Separator) {
            popupMenu_->addSeparator();
            continue;
        }
        const MonCommand c = e.command;
        QAction *a = popupMenu_->addAction(e.caption);
        connect(a, &QAction::triggered, this, [this, c] { RunCommand(c); });
    }
}

void TFormEM::InsertText()
{
    QString text;
    if (RunTextDialog(this, TranslateText(2, lng2::kInsertText), QString(), text) ==
        kTextDialogOk)
        img_->InsertTextItem(text);
}

void TFormEM::AddImage()
{
    if (!img_->EditButton()->state())
        return;
    QString path;
    if (!RunOpenDialog(QStringLiteral("Image files|*.JPG;*JPEG;*.BMP"), path))
        return;
    QString why;
    const QImage picture = TMonImg::LoadImageFile(path, &why);
    if (picture.isNull()) {
        platform::ShowMessage(TMonImg::PictureRefusedText(path, why),
                              TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
        return;
    }
    if (!img_->PictureFits(picture)) {
        platform::ShowMessage(TMonImg::PicturesFullText(path),
                              TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
        return;
    }
    img_->AddImageItem(picture);
}

void TFormEM::AddWatch()
{
    TFormCIDList *picker = picker_;
    if (picker == nullptr)
        return;
    TMonImg &img = *img_;
    const CIDPickResult r = picker->Pick([&img](int id) { return img.KindsOfId(id); },
                                         LanguageIndex, [&img] { img.Place().ClearSelection(); });
    if (!r.shown)
        return;
    img.ApplyWatchChanges(r.result == TFormCIDList::kResultOk, r.changes);
}

void TFormEM::ShowItemProperties()
{
    ShowMonitorItemProperties(*img_, this);
}

void TFormEM::StoreSource()
{
    StoreMonitorSource(*img_);
}

// ---- window host ----

QRect TFormEM::WindowBounds() const
{
    // The client area and the frame around it, as the window system has
    // them now (hidden, or between two frames, the frame as last seen);
    // before the frame is known, the default frame at the place the program
    // gave it.
    if (frameKnown_) {
        if (const QWindow *handle = windowHandle(); handle && handle->isExposed()) {
            const QMargins margins = handle->frameMargins();
            if (!margins.isNull())
                frame_ = margins;
        }
        const QRect outer = geometry().marginsAdded(frame_);
        // Moved by the program, the window is where it was put, before the
        // window system says so.
        return movedFrame_ ? QRect(*movedFrame_, outer.size()) : outer;
    }
    return QRect(wantedFrame_.value_or(geometry().topLeft()),
                 size() + QSize(kMonDefaultFrameWidth, kMonDefaultFrameHeight));
}

QSize TFormEM::FrameSize() const
{
    return WindowBounds().size() - size();
}

void TFormEM::MoveFrameTo(QPoint p)
{
    const QWindow *handle = windowHandle();
    if (!frameKnown_) {
        // Where the frame will be is known only once it is there: the place
        // is set again then (TakeFrame).
        wantedFrame_ = p;
        move(p);
    } else if (handle && handle->isExposed()) {
        // The client area where the frame puts it (the frame a window moved
        // by its frame's corner is taken to have may be one the window
        // system told while it was still framing the window).
        setGeometry(QRect(p + QPoint(frame_.left(), frame_.top()), size()));
        // Until the window system reports the place.
        if (movedFrames_.size() >= 4)
            movedFrames_.erase(movedFrames_.begin());
        movedFrames_.push_back(p);
        movedFrame_ = p;
    } else {
        // Hidden: the client area where the frame as last seen puts it.
        movedFrame_.reset();
        movedFrames_.clear();
        setGeometry(QRect(p + QPoint(frame_.left(), frame_.top()), size()));
    }
}

void TFormEM::TakeFrame()
{
    const QWindow *handle = windowHandle();
    if (frameKnown_ || !handle || !handle->isExposed())
        return;
    // A window manager may frame the window a moment after it is first on
    // the screen: the frame is waited for a while; none then is the frame
    // of an undecorated window.
    const QMargins margins = handle->frameMargins();
    if (margins.isNull() && frameWaits_ < kFrameWaits) {
        ++frameWaits_;
        QTimer::singleShot(kFrameWaitMs, this, [this] { TakeFrame(); });
        return;
    }
    const std::optional<QPoint> wanted = std::exchange(wantedFrame_, std::nullopt);
    const std::optional<QSize> outer = std::exchange(wantedOuter_, std::nullopt);
    const QSize defaultFrame(kMonDefaultFrameWidth, kMonDefaultFrameHeight);
    // The bounds as the program set them, with the default frame.
    const QRect before(wanted.value_or(geometry().topLeft()), size() + defaultFrame);
    frameKnown_ = true;
    frame_ = margins;
    const bool otherFrame = FrameSize() != defaultFrame;
    // A frame other than the default one: the outer size set before stands
    // (read-only, in the layout's shape); edit mode keeps the Place's size
    // and fits the window to the room this frame leaves.
    if (otherFrame && !Maximized()) {
        if (Editing()) {
            ShowClient(SizingClient());
        } else if (outer && size() + FrameSize() != *outer) {
            int w = outer->width(), h = outer->height();
            if (OnCanResize(w, h))
                ApplyOuterSize(w, h);
        }
    }
    if (wanted && WindowBounds().topLeft() != *wanted)
        MoveFrameTo(*wanted);
    // A window that was on the available area with the default frame stays
    // there with this one.
    if (otherFrame && AvailableArea().contains(before))
        KeepFrameInArea();
}

void TFormEM::SetWindowLeft(int left)
{
    MoveFrameTo(QPoint(left, WindowBounds().y()));
}

void TFormEM::SetWindowTop(int top)
{
    MoveFrameTo(QPoint(WindowBounds().x(), top));
}

// An outer size that changes the window before its frame is known is set
// again with the frame (TakeFrame); the size it has already is no outer
// size asked for.
void TFormEM::SetWindowWidth(int w)
{
    const QSize outer = SizingClient() + FrameSize();
    int h = outer.height();
    if (OnCanResize(w, h))
        ApplyOuterSize(w, h);
    if (!frameKnown_ && w != outer.width())
        wantedOuter_ = size() + FrameSize();
}

void TFormEM::SetWindowHeight(int h)
{
    const QSize outer = SizingClient() + FrameSize();
    int w = outer.width();
    if (OnCanResize(w, h))
        ApplyOuterSize(w, h);
    if (!frameKnown_ && h != outer.height())
        wantedOuter_ = size() + FrameSize();
}

void TFormEM::SetWindowSize(int w, int h)
{
    const QSize frame = FrameSize();
    SetClientSize(w - frame.width(), h - frame.height());
    if (!frameKnown_)
        wantedOuter_ = size() + frame;
}

QSize TFormEM::ClientSize() const
{
    return size();
}

QSize TFormEM::MaxPlaceSize() const
{
    return {maxWidth_, maxHeight_};
}

void TFormEM::HoldLayoutShape()
{
    const TMonImg &img = *img_;
    // Maximized, the layout is drawn in its shape inside the window.
    if (img.Mode() != MonMode::ReadOnly || img.Place().origWidth() < 1 || img.Place().origHeight() < 1 ||
        Maximized())
        return;
    const QSize place(img.Place().Width(), img.Place().Height());
    QSize limit = MaxPlaceSize();
    if (const QSize room = PlaceRoom(); !room.isEmpty())
        limit = limit.boundedTo(room);
    const QSize shaped = MonLayoutShape(place, {img.Place().origWidth(), img.Place().origHeight()}, limit);
    // A window within a pixel of the shape (the rounding of a size stored
    // scaled) keeps its size.
    if (std::abs(shaped.width() - place.width()) > 1 || std::abs(shaped.height() - place.height()) > 1) {
        // The shape is the limits' answer already: applied as it is.
        const QSize frame = FrameSize();
        ApplyOuterSize(std::max(shaped.width(), minWidth_) + frame.width(),
                       std::max(shaped.height(), minHeight_) + img.StripHeight() + frame.height());
    }
    KeepFrameInArea();
}

void TFormEM::SetClientSize(int w, int h)
{
    // A client size stands as it is, whatever frame the window gets.
    wantedOuter_.reset();
    // A reference size from a damaged layout must not make a window larger
    // than the Place may ever be.
    w = std::clamp(w, 1, maxWidth_);
    h = std::clamp(h, 1, maxHeight_ + img_->StripHeight());
    const QSize frame = FrameSize();
    int ow = w + frame.width();
    int oh = h + frame.height();
    if (OnCanResize(ow, oh))
        ApplyOuterSize(ow, oh);
}

void TFormEM::RunResize()
{
    OnResize();
}

void TFormEM::SetCursorShape(int code)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case moncursor::Cross: shape = Qt::CrossCursor; break;
    case moncursor::SizeAll: shape = Qt::SizeAllCursor; break;
    case moncursor::SizeNS: shape = Qt::SizeVerCursor; break;
    case moncursor::SizeWE: shape = Qt::SizeHorCursor; break;
    case moncursor::SizeNESW: shape = Qt::SizeBDiagCursor; break;
    case moncursor::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
    default: break;
    }
    if (code == moncursor::Default)
        unsetCursor();
    else
        setCursor(shape);
}

void TFormEM::Present()
{
    update();
}

double TFormEM::ScreenRatio() const
{
    return std::max(1.0, devicePixelRatioF());
}

// The keys as the last input event of the window carried them.
bool TFormEM::ShiftKeyDown() const
{
    return inputModifiers_ & Qt::ShiftModifier;
}

bool TFormEM::CtrlKeyDown() const
{
    return inputModifiers_ & Qt::ControlModifier;
}

QString TFormEM::DialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool TFormEM::RunOpenDialog(const QString &filter, QString &path)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(DialogFilter(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

bool TFormEM::RunSaveDialog(const QString &filter, const QString &defaultExt, QString &path)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(DialogFilter(filter));
    QString ext = defaultExt;
    ext.remove(QStringLiteral("*."));
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first();
    return true;
}

// ---- events ----

int TFormEM::KeyCodeOf(int qtKey)
{
    // Shift+Tab steps through nothing: only Tab walks the items.
    if (qtKey == Qt::Key_Backtab)
        return 0;
    switch (const Key key = platform::KeyFromQt(qtKey)) {
    case Key::Tab:
    case Key::Insert:
    case Key::Delete:
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
    case Key::Shift:
    case Key::Ctrl: return KeyNumber(key);
    default: return 0;
    }
}

void TFormEM::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A window just moved to a screen of another scale draws its picture
    // anew for it before it shows it.
    if (!img_->Picture().isNull() && img_->ScreenRatio() != img_->PictureRatio())
        img_->Redraw();
    // The picture's parts pixel for pixel, in the image's pixels.
    const QImage &pic = img_->Picture();
    const QRect picRect(QPoint(0, 0), img_->PictureSize());
    if (Editing()) {
        // The part of the Place the window shows, and the strip at the
        // window's bottom.
        p.fillRect(rect(), platform::ToQColor(img_->Color()));
        const int strip = img_->StripHeight();
        const int b = ScrollBarExtent();
        const QSize shown(width() - (vBar_->isHidden() ? 0 : b),
                          height() - strip - (hBar_->isHidden() ? 0 : b));
        const QRect place = QRect(scroll_, shown)
                                .intersected(QRect(0, 0, img_->Width(), img_->Height() - strip))
                                .intersected(picRect);
        DrawPicturePart(p, place.topLeft() - scroll_, pic, place);
        const QRect stripPart =
            QRect(0, img_->Height() - strip, img_->StripWidth(), strip).intersected(picRect);
        DrawPicturePart(p, QPoint(0, height() - strip), pic, stripPart);
        return;
    }
    DrawPicturePart(p, QPoint(0, 0), pic,
                    QRect(0, 0, std::min(width(), picRect.width()), std::min(height(), picRect.height())));
    if (width() > picRect.width() || height() > picRect.height()) {
        const QColor face = platform::ToQColor(img_->Color());
        p.fillRect(QRect(picRect.width(), 0, width() - picRect.width(), height()), face);
        p.fillRect(QRect(0, picRect.height(), width(), height() - picRect.height()), face);
    }
}

void TFormEM::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A resize that moves the window is reported before its move: where the
    // window was before it is known until then.
    clientPos_ = geometry().topLeft();
    if (!movedFrame_ || !event->spontaneous())
        return;
    // The place the program set last is reached; one it set before is
    // reported late; any other the window manager or the user chose.
    const QPoint frame = geometry().topLeft() - QPoint(frame_.left(), frame_.top());
    if (frame == *movedFrame_ ||
        std::find(movedFrames_.begin(), movedFrames_.end(), frame) == movedFrames_.end()) {
        movedFrame_.reset();
        movedFrames_.clear();
    }
}

void TFormEM::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size the user asked for passes the limits first; sizes the program
    // set have passed them already.
    // The window system reports each size the program set, late: one the
    // program has set again since is no size the user asked for.
    bool echo = false;
    if (event->spontaneous()) {
        echo = std::find(requestedSizes_.begin(), requestedSizes_.end(), size()) != requestedSizes_.end();
        if (size() == expectedSize_)
            requestedSizes_.clear();
    }
    // Maximized (or full screen) the window is the window manager's to size:
    // the layout is drawn inside it (in read-only mode in its shape), and the
    // window manager restores the size it had.
    if (!Maximized() && !fixingSize_ && event->spontaneous() && size() != expectedSize_ && !echo &&
        event->oldSize().isValid()) {
        const QSize frame = FrameSize();
        // Read-only, a size the program did not set (the user drags the
        // frame with the mouse or resizes the window by keys, another
        // program asks for one): while it is being resized the window
        // manager sizes the window and takes no other size, so the layout
        // is drawn in its shape inside the window, and the window is given
        // the shape once, when the sizes have stopped changing and no button
        // is held (SettleResize).
        if (img_->Mode() == MonMode::ReadOnly) {
            if (!settling_) {
                const QPoint frameTopLeft = clientPos_ - QPoint(frame_.left(), frame_.top());
                MonResizeSettle settle;
                settle.from = QRect(frameTopLeft, event->oldSize() + frame);
                settle.before = ResizeRequest(event->oldSize() + frame);
                settling_ = settle;
            }
            settleTimer_->start(MonSettleDelay(settling_->answers, platform::PointerButtonHeld().has_value()));
            OnResize();
            return;
        }
        // In edit mode the window may show only a part of its Place: the
        // window's change is asked of the Place.
        const QSize shown = Editing() ? SizingClient() : event->oldSize();
        const QSize asked = shown + (size() - event->oldSize());
        const QSize before = shown + frame;
        int w = asked.width() + frame.width();
        int h = asked.height() + frame.height();
        if (!CanResizeFrom(before, w, h)) {
            w = before.width();
            h = before.height();
        }
        fixingSize_ = true;
        ShowClient(QSize(std::max(1, w - frame.width()), std::max(1, h - frame.height())));
        fixingSize_ = false;
    }
    OnResize();
}

void TFormEM::TakeModifiers(Qt::KeyboardModifiers modifiers)
{
    inputModifiers_ = modifiers;
    img_->UpdateShiftCtrl();
}

void TFormEM::mouseMoveEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    img_->ImageMouseMove(p.x(), p.y());
}

void TFormEM::mousePressEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint at = event->position().toPoint();
    const QPoint p = ToImage(at);
    if (event->button() == Qt::LeftButton && Editing() && at.y() < height() - img_->StripHeight() &&
        p.x() >= 0)
        pressOnPlace_ = true;
    if (event->button() == Qt::LeftButton) {
        img_->ImageMouseDown(1, p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        img_->ImageMouseDown(2, p.x(), p.y());
        if (!popupMenu_->actions().isEmpty())
            popupMenu_->popup(event->globalPosition().toPoint());
    }
}

void TFormEM::mouseReleaseEvent(QMouseEvent *event)
{
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressOnPlace_ = false;
    if (event->button() == Qt::LeftButton)
        img_->ImageMouseUp(1, p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        img_->ImageMouseUp(2, p.x(), p.y());
}

void TFormEM::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TakeModifiers(event->modifiers());
    const QPoint p = ToImage(event->position().toPoint());
    // The second press of a double click comes as this event: the double
    // click first, then the press, which the double click asks to skip.
    img_->ImageDblClick();
    img_->ImageMouseDown(1, p.x(), p.y());
}

void TFormEM::wheelEvent(QWheelEvent *event)
{
    TakeModifiers(event->modifiers());
    OnMouseWheel(event->angleDelta().y());
}

void TFormEM::keyPressEvent(QKeyEvent *event)
{
    TakeModifiers(platform::ModifiersAfter(*event));
    OnKeyDown(KeyCodeOf(event->key()));
}

void TFormEM::keyReleaseEvent(QKeyEvent *event)
{
    TakeModifiers(platform::ModifiersAfter(*event));
    OnKeyUp();
}

void TFormEM::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Keys pressed for another window are none of this one's.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        TakeModifiers(Qt::NoModifier);
}

void TFormEM::showEvent(QShowEvent *event)
{
    // Hidden, the window draws nothing: what changed meanwhile is drawn
    // and the caption follows the link before the window is painted; then
    // the timer takes over again.
    QWidget::showEvent(event);
    clientPos_ = geometry().topLeft();
    if (!frameKnown_ && !watchingExposure_) {
        watchingExposure_ = true;
        platform::RunWhenFirstExposed(this, [this] {
            watchingExposure_ = false;
            TakeFrame();
        });
    }
    img_->DrawDirty();
    UpdateCaption();
    if (!timer_->isActive())
        timer_->start();
}

void TFormEM::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer_->stop();
    settleTimer_->stop();
    settling_.reset();
}

bool TFormEM::focusNextPrevChild(bool)
{
    // Tab moves the focus between the layout's items, not between widgets.
    return false;
}

// ---- opening ----

std::vector<QRect> DisplayBounds()
{
    std::vector<QRect> out;
    for (QScreen *s : QGuiApplication::screens())
        out.push_back(s->geometry());
    return out;
}

void PlaceRectOnScreen(QWidget *, QRect &rect)
{
    PlaceRectOnDisplays(rect, DisplayBounds());
}

namespace {

void ApplyBounds(QWidget &w, const QRect &r)
{
    if (auto *em = qobject_cast<TFormEM *>(&w)) {
        em->SetWindowLeft(r.x());
        em->SetWindowWidth(r.width());
        em->SetWindowTop(r.y());
        em->SetWindowHeight(r.height());
        return;
    }
    const QRect outer = w.frameGeometry();
    const QSize frame = outer.size() - w.size();
    w.move(r.x(), outer.y());
    w.resize(std::max(1, r.width() - frame.width()), w.height());
    w.move(w.frameGeometry().x(), r.y());
    w.resize(w.width(), std::max(1, r.height() - frame.height()));
}

// The window's bounds, frame included as far as it is known, moved onto a
// display: its place, and the size the program's sizing counts with (a size
// reported late is not taken for the window's).
void PlaceOnScreen(TFormEM &form)
{
    QRect r(form.WindowBounds().topLeft(), form.SizingClient() + form.FrameSize());
    PlaceRectOnScreen(&form, r);
    ApplyBounds(form, r);
}

void PlaceAndShow(TFormEM &form)
{
    PlaceOnScreen(form);
    const QWindow *handle = form.windowHandle();
    const bool exposed = handle && handle->isExposed();
    form.show();
    // Shown again while it is on the screen, it comes to the front as a
    // first showing does.
    form.raise();
    form.activateWindow();
    // Where the window is on the screen at once, its frame is known now.
    form.TakeFrame();
    // The window's frame is known only once it is shown: place the bounds
    // it has now, frame included, once more; and, where a window manager
    // frames the window only after this, once more when it is on the screen
    // and its frame is known.
    PlaceOnScreen(form);
    if (!exposed)
        platform::RunWhenFirstExposed(&form, [&form] {
            form.TakeFrame();
            PlaceOnScreen(form);
        });
}

// A layout just read: placed on a display while it still loads, shown, and
// in read-only mode scaled to the window at once (the read left the scale as
// it was).
void ShowLoadedLayout(TFormEM &form)
{
    PlaceAndShow(form);
    SetMonitorEditMode(&form, 0);
    form.HoldLayoutShape();
    form.show();
    form.RunResize();
}

// A layout just read in edit mode: placed while it still loads (so that
// placing changes no reference size), then edited at its own size, its frame
// on the screen.
void ShowLoadedLayoutForEditing(TFormEM &form)
{
    PlaceAndShow(form);
    SetMonitorEditMode(&form, 1);
    form.KeepFrameInArea();
    form.show();
    form.RunResize();
}

} // namespace

void TFormEM::LoadMonitorSetCommand()
{
    // Read as the opening reads a layout: the window's resize steps then
    // leave the file's reference size alone whatever mode the popup was in.
    // The command keeps that mode.
    TMonImg &img = *img_;
    const MonMode saved = img.Mode();
    img.SetMode(MonMode::Loading);
    LoadMonitorSet(img);
    if (img.LoadResult() != 0) {
        img.SetMode(saved);
        return;
    }
    if (saved == MonMode::Edit)
        ShowLoadedLayoutForEditing(*this);
    else
        ShowLoadedLayout(*this);
}

void FitFormToScreen(QWidget *form)
{
    if (form == nullptr)
        return;
    QRect r = form->frameGeometry();
    PlaceRectOnScreen(form, r);
    ApplyBounds(*form, r);
}

void OpenExternalMonitor(TFormEM &form, ExtMonOpenContext &ctx, int mode)
{
    TMonImg &img = form.Img();
    ctx.ExtMonVisible = 0;
    form.SetLinkLabel(ctx.LabelSpojeniVisible);
    img.SetLogo(LoadBitmapResource("LOGO_MARVOLEN160x80"));
    if (mode < 0) { // a built-in layout
        const MonMode saved = img.Mode();
        img.SetMode(MonMode::Loading);
        if (LoadBuiltInMonitorSet(img, -mode) == 0) {
            img.SetMode(saved);
            return;
        }
        ctx.MonitorLayoutLoaded = 1;
        // The empty layout is edited: the window takes the size it is
        // edited at before it is placed and shown, so that the window
        // manager frames it at its place and size at once (a window sized
        // while it is being framed may have its client area put where its
        // frame belongs).
        const bool edit = mode == MonOpenEmptyLayout;
        if (edit)
            SetMonitorEditMode(&form, 1);
        PlaceAndShow(form);
        if (!edit)
            SetMonitorEditMode(&form, 0);
        form.show();
        img.Redraw();
    } else if (mode == MonOpenLastLayout) {
        if (ctx.MonitorLayoutLoaded == 0) {
            img.SetMode(MonMode::Loading);
            // A missing last layout is not an error: the window opens with
            // what the Place holds. A damaged one is reported and kept.
            ReadLastMonitorLayout(img, ctx.MonitorIniPath);
            ctx.MonitorLayoutLoaded = 1;
            if (ctx.EnableMenuMonitorStore)
                ctx.EnableMenuMonitorStore();
            // Placed while the layout still loads, so that the aspect the
            // read-only mode holds does not take a window cut to the display
            // back beyond it.
            ShowLoadedLayout(form);
        } else {
            PlaceAndShow(form);
            form.show();
        }
    } else if (mode == MonOpenLoadDialog) {
        const MonMode saved = img.Mode();
        img.SetMode(MonMode::Loading);
        LoadMonitorSet(img);
        if (img.LoadResult() != 0) {
            img.SetMode(saved);
            return;
        }
        ctx.MonitorLayoutLoaded = 1;
        if (ctx.EnableMenuMonitorStore)
            ctx.EnableMenuMonitorStore();
        ShowLoadedLayout(form);
    }
}
