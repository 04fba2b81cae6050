#include "extmonitor/core/mon_window_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// ---- the shape, the limits and placing on displays ----

void PlaceRectOnDisplays(QRect &rect, const std::vector<QRect> &displays)
{
    // Edges as the window's bounds give them: right = left + width.
    int left = rect.x(), top = rect.y();
    int right = left + rect.width(), bottom = top + rect.height();
    long long best = 1000000000LL;
    int chosen = -1;
    for (size_t i = 0; i < displays.size(); ++i) {
        const QRect &d = displays[i];
        const int L = d.x(), T = d.y(), R = L + d.width(), B = T + d.height();
        long long dist = 0;
        if (left < L)
            dist += L - left;
        if (right > R)
            dist += right - R;
        if (top < T)
            dist += T - top;
        if (bottom > B)
            dist += bottom - B;
        if (dist < best) {
            best = dist;
            chosen = int(i);
        }
    }
    if (chosen < 0 || best == 0)
        return;
    const QRect &d = displays[size_t(chosen)];
    const int L = d.x(), T = d.y(), R = L + d.width(), B = T + d.height();
    if (right > R) {
        left -= right - R;
        right = R;
    }
    if (bottom > B) {
        top -= bottom - B;
        bottom = B;
    }
    if (left < L) {
        right += L - left;
        left = L;
    }
    if (top < T) {
        bottom += T - top;
        top = T;
    }
    right = std::min(right, R);
    bottom = std::min(bottom, B);
    rect = QRect(left, top, right - left, bottom - top);
}

bool MonCanResize(const MonResizeRequest &q, int &width, int &height)
{
    if (q.mode == MonMode::Resizing)
        return true;
    const int reqW = q.placeWidth + width - q.currentWidth;
    const int reqH = q.placeHeight + height - q.currentHeight;
    int lowW = q.minWidth, lowH = q.minHeight;
    if (q.mode == MonMode::Edit) {
        lowW = std::max(lowW, q.itemsRight);
        lowH = std::max(lowH, q.itemsBottom + q.stripHeight);
    }
    if ((width == q.currentWidth || width == q.lastWidth) &&
        (height == q.currentHeight || height == q.lastHeight))
        return false;

    if (q.mode == MonMode::ReadOnly) {
        const int w1 = std::max(reqW, 1);
        const int h1 = std::max(reqH, 1);
        if (q.origWidth < 1 || q.origHeight < 1)
            return true;
        const QSize reference(q.origWidth, q.origHeight);
        QSize limit(q.maxWidth, q.maxHeight);
        if (q.roomWidth > 0)
            limit.setWidth(std::min(limit.width(), q.roomWidth));
        if (q.roomHeight > 0)
            limit.setHeight(std::min(limit.height(), q.roomHeight));
        // The least size stands where the screen is smaller still.
        limit = limit.expandedTo(QSize(lowW, lowH));
        // The width leads, the height where the user drags the top or
        // bottom edge; the other side follows the layout's shape, and where
        // the cap (the largest Place, the screen) shortens it, it shortens
        // the leading one.
        const int leadW = std::max(w1, lowW), leadH = std::max(h1, lowH);
        const QSize room = q.heightLeads ? QSize(kMonCoordLimit, leadH) : QSize(leadW, kMonCoordLimit);
        QSize shaped = MonLayoutShape(room, reference, limit);
        // Below a least side that side leads at its least: the shape holds
        // there too, as far as the other side's limit lets it.
        if (shaped.width() < lowW)
            shaped = MonLayoutShape(QSize(lowW, kMonCoordLimit), reference, limit);
        else if (shaped.height() < lowH)
            shaped = MonLayoutShape(QSize(kMonCoordLimit, lowH), reference, limit);
        // A size of the shape already (the size a window manager restores)
        // is not asked to move by the pixel that rounding from the other
        // side gives.
        if (q.bothChange && std::abs(shaped.width() - w1) <= 1 && std::abs(shaped.height() - h1) <= 1 &&
            w1 >= lowW && h1 >= lowH && w1 <= limit.width() && h1 <= limit.height())
            return true;
        const int newW = std::max(shaped.width(), lowW);
        const int newH = std::max(shaped.height(), lowH);
        width += newW - w1;
        height += newH - h1;
        return true;
    }
    if (q.mode != MonMode::Edit && q.mode != MonMode::Loading)
        return true;

    if (reqW >= lowW && reqW <= q.maxWidth && reqH >= lowH && reqH <= q.maxHeight)
        return true;
    const int w = q.imageWidth, h = q.imageHeight;
    if ((w >= q.maxWidth && reqW >= q.maxWidth && h == reqH) ||
        (h >= q.maxHeight && reqH >= q.maxHeight && w == reqW) ||
        (w >= q.maxWidth && reqW >= q.maxWidth && h >= q.maxHeight && reqH >= q.maxHeight))
        return false;
    if ((w <= lowW && reqW <= lowW && h == reqH) || (h <= lowH && reqH <= lowH && w == reqW) ||
        (w <= lowW && reqW <= lowW && h <= lowH && reqH <= lowH))
        return false;
    int ww = reqW, hh = reqH;
    if (ww > q.maxWidth) {
        width -= ww - q.maxWidth;
        ww = q.maxWidth;
    }
    if (hh > q.maxHeight) {
        height -= hh - q.maxHeight;
        hh = q.maxHeight;
    }
    if (ww < lowW)
        width += lowW - ww;
    if (hh < lowH)
        height += lowH - hh;
    return true;
}

QRect MonFrameDragAnswer(MonResizeRequest q, QRect from, QRect to)
{
    if (from.size() == to.size())
        return to;
    q.currentWidth = q.lastWidth = from.width();
    q.currentHeight = q.lastHeight = from.height();
    q.heightLeads = to.width() == from.width();
    q.bothChange = to.width() != from.width() && to.height() != from.height();
    int width = to.width(), height = to.height();
    if (!MonCanResize(q, width, height))
        return to;
    QRect answer(to.topLeft(), QSize(width, height));
    if (to.right() == from.right() && to.left() != from.left())
        answer.moveRight(to.right());
    if (to.bottom() == from.bottom() && to.top() != from.top())
        answer.moveBottom(to.bottom());
    return answer;
}

int MonSettleDelay(int answers, bool buttonsKnown)
{
    int delay = buttonsKnown ? 100 : 250;
    for (int i = 0; i < answers && delay < 1000; ++i)
        delay *= 2;
    return std::min(delay, 1000);
}

MonSettleDecision MonSettleResize(const MonResizeSettle &settle, QRect now, std::optional<bool> buttonHeld,
                                  bool keyboardHeld)
{
    const bool known = buttonHeld.has_value();
    if (buttonHeld.value_or(false) || keyboardHeld)
        return {MonSettleStep::Wait, {}, MonSettleDelay(0, known)};
    const QRect answer = MonFrameDragAnswer(settle.before, settle.from, now);
    // Taken: the size asked for last, or one the answer leaves as it is.
    if (answer.size() == now.size() || (settle.answered.isValid() && now.size() == settle.answered))
        return {MonSettleStep::Done, answer, 0};
    if (settle.answers >= kMonSettleMaxAnswers)
        return {MonSettleStep::GiveUp, {}, 0};
    return {MonSettleStep::Answer, answer, MonSettleDelay(settle.answers + 1, known)};
}

QSize MonLayoutShape(QSize room, QSize reference, QSize limit)
{
    const int rw = std::max(reference.width(), 1), rh = std::max(reference.height(), 1);
    const int w = std::max(std::min(room.width(), limit.width()), 1);
    const int h = std::max(std::min(room.height(), limit.height()), 1);
    const float byWidth = float(w) / float(rw);
    const long long hw = (long long)(float(rh) * byWidth);
    if (hw <= h)
        return QSize(w, int(std::max(hw, 1LL)));
    const float byHeight = float(h) / float(rh);
    return QSize(int(std::clamp<long long>((long long)(float(rw) * byHeight), 1, w)), h);
}

QSize MonLargestShape(QSize reference, QSize limit, QSize screenRoom)
{
    if (!screenRoom.isEmpty())
        limit = limit.boundedTo(screenRoom);
    return MonLayoutShape(limit, reference, limit);
}

// ---- the window's geometry ----

MonWindowGeometry::MonWindowGeometry(MonWindowSystem &window) : window_(window)
{
}

void MonWindowGeometry::Attach(TMonImg &img, QSize smallestPlace, QSize largestPlace)
{
    img_ = &img;
    minWidth_ = smallestPlace.width();
    minHeight_ = smallestPlace.height();
    maxWidth_ = largestPlace.width();
    maxHeight_ = largestPlace.height();
}

QSize MonWindowGeometry::Client() const
{
    return window_.ClientRect().size();
}

bool MonWindowGeometry::CanResize(int &w, int &h) const
{
    return CanResizeFrom(SizingClient() + FrameSize(), w, h);
}

bool MonWindowGeometry::CanResizeFrom(QSize current, int &w, int &h) const
{
    MonResizeRequest q = ResizeRequest(current);
    // Dragging the top or bottom edge changes the height alone: the height
    // then leads.
    q.heightLeads = w == q.currentWidth && h != q.currentHeight;
    q.bothChange = w != q.currentWidth && h != q.currentHeight;
    return MonCanResize(q, w, h);
}

MonResizeRequest MonWindowGeometry::ResizeRequest(QSize current) const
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

void MonWindowGeometry::Settle()
{
    if (!settling_)
        return;
    if (window_.Maximized() || img_->Mode() != MonMode::ReadOnly || !window_.Shown()) {
        settling_.reset();
        return;
    }
    const QRect now = WindowBounds();
    const MonSettleDecision d = MonSettleResize(*settling_, now, window_.ButtonHeld(), window_.KeyboardHeld());
    switch (d.step) {
    case MonSettleStep::Wait:
        window_.SettleAfter(d.delayMs);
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
    window_.SettleAfter(d.delayMs);
}

void MonWindowGeometry::ApplyOuterSize(int w, int h)
{
    const QSize frame = FrameSize();
    ShowClient(QSize(std::max(1, w - frame.width()), std::max(1, h - frame.height())));
}

void MonWindowGeometry::ShowClient(QSize client)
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
    if (Client() != shown)
        ResizeClient(shown);
    window_.LayOut();
}

void MonWindowGeometry::ResizeClient(QSize client)
{
    // The program's sizes have passed the limits: the largest size that
    // read-only mode tells the window manager must not cut them.
    const QSize limits = QSize(maxWidth_, maxHeight_ + img_->StripHeight()).expandedTo(client);
    const QSize largest = window_.LargestSize();
    if (client.width() > largest.width() || client.height() > largest.height())
        window_.SetLargestSize(limits);
    if (requestedSizes_.size() >= 4)
        requestedSizes_.erase(requestedSizes_.begin());
    requestedSizes_.push_back(client);
    window_.Resize(client);
    RefreshSizeHints();
}

void MonWindowGeometry::RefreshSizeHints()
{
    // Maximized, the window is the window manager's to size: told another
    // largest size, it would size the window again or take a size the
    // program sets as the one to restore.
    if (window_.Maximized())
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
    largest = largest.expandedTo(Client());
    if (window_.LargestSize() != largest)
        window_.SetLargestSize(largest);
}

void MonWindowGeometry::LayOutImage()
{
    TMonImg &img = *img_;
    const QSize client = Client();
    const int strip = img.StripHeight();
    if (Editing()) {
        // The image holds the whole Place and the strip; the strip is as
        // wide as the window.
        const QSize place =
            editPlace_.isEmpty() ? QSize(client.width(), std::max(0, client.height() - strip)) : editPlace_;
        img.SetSize(place.width(), place.height() + strip);
        const int picture = img.Picture().isNull() ? client.width() : img.PictureSize().width();
        img.SetStripWidth(std::min(client.width(), picture));
    } else {
        img.SetStripWidth(0);
        img.SetSize(client.width(), client.height());
    }
    img.LayoutAndScale();
}

QSize MonWindowGeometry::ClientRoom() const
{
    const QRect area = window_.AvailableArea();
    if (area.isEmpty())
        return {};
    const QSize frame = FrameSize();
    return QSize(std::max(1, area.width() - frame.width()), std::max(1, area.height() - frame.height()));
}

QSize MonWindowGeometry::PlaceRoom() const
{
    const QSize room = ClientRoom();
    if (room.isEmpty())
        return {};
    return QSize(room.width(), std::max(1, room.height() - img_->StripHeight()));
}

// ---- edit mode ----

bool MonWindowGeometry::Editing() const
{
    return img_ && (img_->Mode() == MonMode::Edit || img_->Mode() == MonMode::Resizing);
}

QSize MonWindowGeometry::SizingClient() const
{
    const QSize size = Client();
    if (Editing() && !editPlace_.isEmpty())
        return QSize(editPlace_.width(), editPlace_.height() + img_->StripHeight());
    // A size the program set before, reported late: the window is about to
    // have the one set last.
    if (expectedSize_.isValid() && size != expectedSize_ &&
        std::find(requestedSizes_.begin(), requestedSizes_.end(), size) != requestedSizes_.end())
        return expectedSize_;
    return size;
}

QSize MonWindowGeometry::EditWindowFor(QSize place) const
{
    const QSize whole(place.width(), place.height() + img_->StripHeight());
    const QSize room = ClientRoom();
    if (room.isEmpty())
        return whole;
    const int b = window_.ScrollBarExtent();
    bool across = false, down = false;
    for (int i = 0; i < 2; ++i) {
        down = whole.height() + (across ? b : 0) > room.height();
        across = whole.width() + (down ? b : 0) > room.width();
    }
    return QSize(std::min(whole.width() + (down ? b : 0), room.width()),
                 std::min(whole.height() + (across ? b : 0), room.height()));
}

MonEditView MonWindowGeometry::EditView() const
{
    MonEditView v;
    if (!Editing() || editPlace_.isEmpty())
        return v;
    const QSize client = Client();
    const int strip = img_->StripHeight();
    const int b = window_.ScrollBarExtent();
    for (int i = 0; i < 2; ++i) {
        v.down = editPlace_.height() > client.height() - strip - (v.across ? b : 0);
        v.across = editPlace_.width() > client.width() - (v.down ? b : 0);
    }
    v.shownWidth = std::max(1, client.width() - (v.down ? b : 0));
    v.shownHeight = std::max(1, client.height() - strip - (v.across ? b : 0));
    return v;
}

void MonWindowGeometry::RestoreReadOnlySize()
{
    const QSize before = std::exchange(readOnlySize_, QSize());
    if (!before.isEmpty() && !window_.Maximized() && before != Client()) {
        const QSize frame = FrameSize();
        ApplyOuterSize(before.width() + frame.width(), before.height() + frame.height());
    } else {
        window_.LayOut();
    }
    HoldLayoutShape();
}

void MonWindowGeometry::SetEditMode(int on)
{
    TMonImg &img = *img_;
    const bool leaving = !on && img.Mode() == MonMode::Edit;
    // The size to give back when edit mode ends: the one the user saw in
    // read-only mode. A layout opened straight in edit mode (the empty one)
    // had none: the window then keeps the size it is edited at.
    if (on && img.Mode() == MonMode::ReadOnly)
        readOnlySize_ = Client();
    img.SetEditMode(on);
    if (on) {
        // The window the Place's size gives stays on the available area.
        KeepFrameInArea();
    } else {
        editPlace_ = QSize();
        if (leaving)
            RestoreReadOnlySize();
        else if (QSize(img.Width(), img.Height()) != Client())
            window_.LayOut();
    }
    RefreshSizeHints();
}

// ---- the frame and the window's bounds ----

void MonWindowGeometry::KeepFrameInArea()
{
    // A maximized window is the window manager's to place; while it is
    // being maximized its place is not known yet.
    if (window_.Maximized())
        return;
    const QRect area = window_.AvailableArea();
    const QRect outer = WindowBounds();
    if (area.isEmpty() || area.contains(outer))
        return;
    QRect placed = outer;
    PlaceRectOnDisplays(placed, {area});
    if (placed.topLeft() != outer.topLeft())
        MoveFrameTo(placed.topLeft());
}

QRect MonWindowGeometry::WindowBounds() const
{
    const QRect client = window_.ClientRect();
    if (frameKnown_) {
        if (window_.Exposed()) {
            const QMargins margins = window_.FrameMargins();
            if (!margins.isNull())
                frame_ = margins;
        }
        const QRect outer = client.marginsAdded(frame_);
        // Moved by the program, the window is where it was put, before the
        // window system says so.
        return movedFrame_ ? QRect(*movedFrame_, outer.size()) : outer;
    }
    return QRect(wantedFrame_.value_or(client.topLeft()),
                 client.size() + QSize(kMonDefaultFrameWidth, kMonDefaultFrameHeight));
}

QSize MonWindowGeometry::FrameSize() const
{
    return WindowBounds().size() - Client();
}

void MonWindowGeometry::MoveFrameTo(QPoint p)
{
    if (!frameKnown_) {
        // Where the frame will be is known only once it is there: the place
        // is set again then (TakeFrame).
        wantedFrame_ = p;
        window_.MoveFrame(p);
    } else if (window_.Exposed()) {
        // The client area where the frame puts it (the frame a window moved
        // by its frame's corner is taken to have may be one the window
        // system told while it was still framing the window).
        window_.SetClientRect(QRect(p + QPoint(frame_.left(), frame_.top()), Client()));
        // Until the window system reports the place.
        if (movedFrames_.size() >= 4)
            movedFrames_.erase(movedFrames_.begin());
        movedFrames_.push_back(p);
        movedFrame_ = p;
    } else {
        // Hidden: the client area where the frame as last seen puts it.
        movedFrame_.reset();
        movedFrames_.clear();
        window_.SetClientRect(QRect(p + QPoint(frame_.left(), frame_.top()), Client()));
    }
}

void MonWindowGeometry::TakeFrame()
{
    if (frameKnown_ || !window_.Exposed())
        return;
    // A window manager may frame the window a moment after it is first on
    // the screen: the frame is waited for a while; none then is the frame
    // of an undecorated window.
    const QMargins margins = window_.FrameMargins();
    if (margins.isNull() && frameWaits_ < kFrameWaits) {
        ++frameWaits_;
        window_.TakeFrameAfter(kFrameWaitMs);
        return;
    }
    const std::optional<QPoint> wanted = std::exchange(wantedFrame_, std::nullopt);
    const std::optional<QSize> outer = std::exchange(wantedOuter_, std::nullopt);
    const QSize defaultFrame(kMonDefaultFrameWidth, kMonDefaultFrameHeight);
    // The bounds as the program set them, with the default frame.
    const QRect before(wanted.value_or(window_.ClientRect().topLeft()), Client() + defaultFrame);
    frameKnown_ = true;
    frame_ = margins;
    const bool otherFrame = FrameSize() != defaultFrame;
    // A frame other than the default one: the outer size set before stands
    // (read-only, in the layout's shape); edit mode keeps the Place's size
    // and fits the window to the room this frame leaves.
    if (otherFrame && !window_.Maximized()) {
        if (Editing()) {
            ShowClient(SizingClient());
        } else if (outer && Client() + FrameSize() != *outer) {
            // Asked of both sides, as every size the program sets: the
            // width leads also where the frame changes the height alone (a
            // frame as wide as the default one), which a drag of the bottom
            // edge would let lead. Asked from the size the window has, the
            // one its Place is laid out at, also where the window system has
            // reported late a size the program set before.
            MonResizeRequest q = ResizeRequest(Client() + FrameSize());
            q.bothChange = true;
            int w = outer->width(), h = outer->height();
            if (MonCanResize(q, w, h))
                ApplyOuterSize(w, h);
        }
    }
    if (wanted && WindowBounds().topLeft() != *wanted)
        MoveFrameTo(*wanted);
    // A window that was on the available area with the default frame stays
    // there with this one.
    if (otherFrame && window_.AvailableArea().contains(before))
        KeepFrameInArea();
}

void MonWindowGeometry::PlaceOnDisplays(const std::vector<QRect> &displays)
{
    QRect r(WindowBounds().topLeft(), SizingClient() + FrameSize());
    PlaceRectOnDisplays(r, displays);
    SetWindowLeft(r.x());
    SetWindowWidth(r.width());
    SetWindowTop(r.y());
    SetWindowHeight(r.height());
}

// ---- the window's place and size, asked for ----

void MonWindowGeometry::SetWindowLeft(int left)
{
    MoveFrameTo(QPoint(left, WindowBounds().y()));
}

void MonWindowGeometry::SetWindowTop(int top)
{
    MoveFrameTo(QPoint(WindowBounds().x(), top));
}

// An outer size that changes the window before its frame is known is set
// again with the frame (TakeFrame); the size it has already is no outer
// size asked for.
void MonWindowGeometry::SetWindowWidth(int w)
{
    const QSize outer = SizingClient() + FrameSize();
    int h = outer.height();
    if (CanResize(w, h))
        ApplyOuterSize(w, h);
    if (!frameKnown_ && w != outer.width())
        wantedOuter_ = Client() + FrameSize();
}

void MonWindowGeometry::SetWindowHeight(int h)
{
    const QSize outer = SizingClient() + FrameSize();
    int w = outer.width();
    if (CanResize(w, h))
        ApplyOuterSize(w, h);
    if (!frameKnown_ && h != outer.height())
        wantedOuter_ = Client() + FrameSize();
}

void MonWindowGeometry::SetWindowSize(int w, int h)
{
    const QSize frame = FrameSize();
    SetClientSize(w - frame.width(), h - frame.height());
    if (!frameKnown_)
        wantedOuter_ = Client() + frame;
}

void MonWindowGeometry::SetClientSize(int w, int h)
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
    if (CanResize(ow, oh))
        ApplyOuterSize(ow, oh);
}

void MonWindowGeometry::HoldLayoutShape()
{
    const TMonImg &img = *img_;
    // Maximized, the layout is drawn in its shape inside the window.
    if (img.Mode() != MonMode::ReadOnly || img.Place().origWidth() < 1 || img.Place().origHeight() < 1 ||
        window_.Maximized())
        return;
    const QSize place(img.Place().Width(), img.Place().Height());
    QSize limit = MaxPlace();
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

// ---- the window's events ----

void MonWindowGeometry::Tick(bool leftButtonHeld)
{
    if (!leftButtonHeld) {
        const QSize outer = SizingClient() + FrameSize();
        lastWidth_ = outer.width();
        lastHeight_ = outer.height();
    }
}

void MonWindowGeometry::Shown()
{
    clientPos_ = window_.ClientRect().topLeft();
}

void MonWindowGeometry::Hidden()
{
    settling_.reset();
}

void MonWindowGeometry::Moved(bool spontaneous)
{
    // A resize that moves the window is reported before its move: where the
    // window was before it is known until then.
    clientPos_ = window_.ClientRect().topLeft();
    if (!movedFrame_ || !spontaneous)
        return;
    // The place the program set last is reached; one it set before is
    // reported late; any other the window manager or the user chose.
    const QPoint frame = clientPos_ - QPoint(frame_.left(), frame_.top());
    if (frame == *movedFrame_ ||
        std::find(movedFrames_.begin(), movedFrames_.end(), frame) == movedFrames_.end()) {
        movedFrame_.reset();
        movedFrames_.clear();
    }
}

void MonWindowGeometry::Resized(QSize oldSize, bool spontaneous)
{
    const QSize size = Client();
    // A size the user asked for passes the limits first; sizes the program
    // set have passed them already.
    // The window system reports each size the program set, late: one the
    // program has set again since is no size the user asked for.
    bool echo = false;
    if (spontaneous) {
        echo = std::find(requestedSizes_.begin(), requestedSizes_.end(), size) != requestedSizes_.end();
        if (size == expectedSize_)
            requestedSizes_.clear();
    }
    // Maximized (or full screen) the window is the window manager's to size:
    // the layout is drawn inside it (in read-only mode in its shape), and the
    // window manager restores the size it had.
    if (window_.Maximized() || fixingSize_ || !spontaneous || size == expectedSize_ || echo ||
        !oldSize.isValid())
        return;
    const QSize frame = FrameSize();
    // Read-only, a size the program did not set (the user drags the frame
    // with the mouse or resizes the window by keys, another program asks for
    // one): while it is being resized the window manager sizes the window
    // and takes no other size, so the layout is drawn in its shape inside
    // the window, and the window is given the shape once, when the sizes
    // have stopped changing and no button is held (Settle).
    if (img_->Mode() == MonMode::ReadOnly) {
        if (!settling_) {
            const QPoint frameTopLeft = clientPos_ - QPoint(frame_.left(), frame_.top());
            MonResizeSettle settle;
            settle.from = QRect(frameTopLeft, oldSize + frame);
            settle.before = ResizeRequest(oldSize + frame);
            settling_ = settle;
        }
        window_.SettleAfter(MonSettleDelay(settling_->answers, window_.ButtonHeld().has_value()));
        return;
    }
    // In edit mode the window may show only a part of its Place: the
    // window's change is asked of the Place.
    const QSize shown = Editing() ? SizingClient() : oldSize;
    const QSize asked = shown + (size - oldSize);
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
