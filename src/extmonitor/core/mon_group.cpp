/*
 * A component that owns a list of child components in drawing order, draws them and passes mouse
 * and keyboard input on to them; the end of the list is drawn last and so lies in front, and hit
 * tests walk the list from that end. It keeps one focused item and a count of the selected ones.
 * In edit mode a click selects, a drag moves the selection or resizes one item by its handles, and
 * a drag on empty space draws a dashed band that selects the items wholly inside it. Moves and
 * resizes are held inside the group's own rectangle and the stored coordinate range. The group
 * deletes its items when they are removed, replaced or when it is destroyed.
 */
#include "extmonitor/core/mon_group.h"

#include "platform/key_codes.h"

#include <algorithm>
#include <cmath>

CMyGroup::CMyGroup()
{
    // capacity_ is counted apart from the vector and grows by growth_; the vector reserves to
    // match it.
    items_.reserve(size_t(capacity_));
}

CMyGroup::~CMyGroup()
{
    // The group owns its items, so each one is deleted here; no item may be held elsewhere past
    // this point.
    for (CMyComponent *item : items_)
        delete item;
    items_.clear();
    count_ = 0;
    focused_ = nullptr;
}

int CMyGroup::IndexOf(const CMyComponent *item) const
{
    // A linear search over the drawing order: the position from the back, or -1 when the item is
    // not held.
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// Appends the item at the end, so a new item is drawn in front of all others.
void CMyGroup::Insert(CMyComponent *item)
{
    // An item held twice would be deleted twice; the group itself would own
    // itself.
    if (!item || item == this || IndexOf(item) >= 0)
        return;
    // When count_ reaches capacity_, capacity_ grows by growth_ and the vector reserves that much.
    if (count_ == capacity_) {
        capacity_ += growth_;
        items_.reserve(size_t(capacity_));
    }
    items_.push_back(item);
    item->JoinGroup(this);
    ++count_;
}

// An item that is not in the list is left alone and is not deleted. After the call the pointer is
// dangling, the focus no longer points at it, and selCount_ is counted again without it.
void CMyGroup::Delete(CMyComponent *item)
{
    const int i = IndexOf(item);
    if (i < 0)
        return;
    items_.erase(items_.begin() + i);
    --count_;
    item->LeaveGroup();
    if (focused_ == item)
        focused_ = nullptr;
    delete item;
    CountSelection();
}

// Replaces every item by those of the list, whose ownership passes from the unique_ptrs to the
// group. Each new item gets the group's scale, and the group is marked dirty so the next redraw
// shows them.
void CMyGroup::AdoptItems(std::vector<std::unique_ptr<CMyComponent>> list)
{
    FreeAll();
    items_.reserve(list.size());
    for (std::unique_ptr<CMyComponent> &owned : list) {
        CMyComponent *item = owned.release();
        items_.push_back(item);
        item->JoinGroup(this);
        item->SetOwnScale(scale());
        ++count_;
    }
    // The step is at least 1, so the loop ends even when growth_ is 0 or negative; for example,
    // capacity 16, growth 16 and 40 items give 32 and then 48.
    while (capacity_ < count_)
        capacity_ += std::max(growth_, 1);
    MarkDirty(DirtyItem);
}

// Deletes every item and clears the focus; selCount_ comes back as 0.
void CMyGroup::FreeAll()
{
    for (CMyComponent *item : items_)
        delete item;
    items_.clear();
    count_ = 0;
    focused_ = nullptr;
    CountSelection();
}

// Moves the item to the end of the list: it is drawn last and tested first. The others keep their
// order.
void CMyGroup::BringItemToFront(CMyComponent *item)
{
    const int i = IndexOf(item);
    if (i < 0)
        return;
    items_.erase(items_.begin() + i);
    items_.push_back(item);
}

// Deselects the selected items and puts them at the start of the list. Inserting each one at the
// front reverses their order; A, B(selected), C, D(selected) becomes D, B, A, C.
void CMyGroup::SendSelectedToBack()
{
    std::vector<CMyComponent *> moved;
    std::vector<CMyComponent *> rest;
    for (CMyComponent *item : items_) {
        if (item->selected()) {
            item->SetSelected(0);
            moved.insert(moved.begin(), item);
        } else {
            rest.push_back(item);
        }
    }
    moved.insert(moved.end(), rest.begin(), rest.end());
    items_ = std::move(moved);
}

void CMyGroup::ClearSelection()
{
    for (CMyComponent *item : items_)
        item->SetSelected(0);
    // Set directly, since every item has just been deselected.
    selCount_ = 0;
}

void CMyGroup::CountSelection()
{
    selCount_ = int(std::count_if(items_.begin(), items_.end(),
                                 [](const CMyComponent *i) { return i->selected() != 0; }));
}

// Focusing the focused item again does nothing and does not call GotFocus a second time. Passing
// null takes the focus away after LostFocus.
void CMyGroup::SelectItem(CMyComponent *item)
{
    if (item == focused_)
        return;
    // Only an item of this list can hold the focus, so that the focus never
    // outlives its item.
    if (item && IndexOf(item) < 0)
        return;
    if (focused_)
        focused_->LostFocus();
    focused_ = item;
    if (!item)
        return;
    if (editMode_) {
        item->SetSelected(1);
        CountSelection();
    }
    BringItemToFront(item);
    // For an indicator, the label and then the value that share its id are brought forward. For
    // [L1, I1, V1, X] the order becomes [X, I1, L1, V1], so the value ends up on top.
    if (item->kind() == monkind::Indicator) {
        // The indicator's own label, then its value, go in front of it.
        for (int k : {monkind::Label, monkind::Value}) {
            // The partners are collected first, because BringItemToFront erases from items_ and
            // would upset a loop running over it.
            std::vector<CMyComponent *> partners;
            for (CMyComponent *other : items_)
                if (other->kind() == k && other->id() == item->id())
                    partners.push_back(other);
            for (CMyComponent *other : partners)
                BringItemToFront(other);
        }
    }
    item->GotFocus();
}

void CMyGroup::Draw()
{
    // The group's own drawing comes first, then every item in list order, each with its dirty
    // flags cleared. The band and the grip are drawn last, so they lie on top.
    CMyComponent::Draw();
    for (CMyComponent *item : items_) {
        item->Draw();
        item->ClearDirty();
    }
    ClearDirty();
    if (bandActive_ == 1 && canvas()) {
        MonCanvas &c = *canvas();
        // The band is drawn as a dashed outline with no fill. Pen and brush go back to solid, with
        // the group's colour, for the drawing that follows.
        c.SetBrushStyle(MonCanvas::BrushStyle::Clear);
        c.SetPenColour(0);
        c.SetPenStyle(MonCanvas::PenStyle::Dash);
        c.Rectangle(Sc(bandX0_), Sc(bandY0_), Sc(bandX1_), Sc(bandY1_));
        c.SetPenStyle(MonCanvas::PenStyle::Solid);
        c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
        c.SetBrushColour(Color());
    }
    if (sizeGrip_)
        DrawSizeGrip();
}

void CMyGroup::DrawIfDirty()
{
    // The DirtyGroup bit asks for a full redraw. Any other bit redraws only the dirty items; the
    // band is drawn only by the full Draw.
    if (dirty() & DirtyGroup) {
        Draw();
        return;
    }
    if (dirty() != 0) {
        bool drawn = false;
        for (CMyComponent *item : items_) {
            if (item->dirty() == 0)
                continue;
            item->Draw();
            item->ClearDirty();
            drawn = true;
        }
        // The grip is redrawn only when an item was drawn, because an item may have painted over
        // that corner.
        if (drawn && sizeGrip_)
            DrawSizeGrip();
    }
    ClearDirty();
}

void CMyGroup::DrawSizeGrip()
{
    if (!canvas())
        return;
    MonCanvas &c = *canvas();
    for (int i = 1; i <= 12; ++i) {
        TColor pen = 0xC0C0C0;
        if (i % 4 == 0)
            pen = Color();
        else if (i % 4 == 3)
            pen = 0xFFFFFF;
        c.SetPenColour(pen);
        c.MoveTo(Sc(Left() + Width() - 2), Sc(Top() + Height() - 3 - i));
        c.LineTo(Sc(Left() + Width() - 3 - i), Sc(Top() + Height() - 2));
    }
}

// Reduces (dx, dy) so that every selected item stays inside the group.
void CMyGroup::ClampMove(int &dx, int &dy) const
{
    // Each selected item can only shrink the step toward zero. With the group's Left at 0, an item
    // at 5 and dx -8, dx becomes -5. A later item's clamp may override an earlier one's.
    for (const CMyComponent *it : items_) {
        if (!it->selected())
            continue;
        if (it->Left() + dx < Left())
            dx = Left() - it->Left();
        if (it->Top() + dy < Top())
            dy = Top() - it->Top();
        if (it->Left() + it->Width() + dx > Left() + Width())
            dx = Left() + Width() - it->Left() - it->Width();
        if (it->Top() + it->Height() + dy > Top() + Height())
            dy = Top() + Height() - it->Top() - it->Height();
    }
}

void CMyGroup::MoveSelection(int dx, int dy)
{
    // Items from a file may lie far outside the group, where the clamps of
    // two of them pull the move both ways: none leaves the stored range.
    for (CMyComponent *it : items_) {
        if (!it->selected())
            continue;
        // The sum is formed in long long, so it cannot overflow int before ClampMonCoord takes it.
        it->SetLeft(ClampMonCoord((long long)it->Left() + dx));
        it->SetTop(ClampMonCoord((long long)it->Top() + dy));
    }
}

void CMyGroup::StartResize(CMyComponent *item) const
{
    // Runs before a resize by handle or by keys. An aspect reference of 0 on either axis is
    // replaced by the present size (at least 1 each), so the ratios in ResizeItem have a divisor.
    item->TakeResizeStart();
    if (item->ow() == 0 || item->oh() == 0) {
        item->SetOw(std::max(1, item->Width()));
        item->SetOh(std::max(1, item->Height()));
    }
}

void CMyGroup::MouseMove()
{
    // Edit mode gives priority first to an item being sized, then to an item being moved (the
    // anchor), then to the band. Only the first of these that applies is handled.
    if (editMode_) {
        for (CMyComponent *it : items_) {
            if (it->sizingHandle() != 0) {
                ResizeItem(it, it->sizingHandle(), mouseX() - it->grabX(), mouseY() - it->grabY());
                return;
            }
        }
        for (CMyComponent *anchor : items_) {
            if (!anchor->moving())
                continue;
            // How far the anchor must travel to bring its grab point under the pointer: Left 100,
            // grab 10, pointer 115 gives dx 5. The whole selection then moves that far.
            int dx = mouseX() - anchor->Left() - anchor->grabX();
            int dy = mouseY() - anchor->Top() - anchor->grabY();
            ClampMove(dx, dy);
            if (dx != 0 || dy != 0) {
                MoveSelection(dx, dy);
                Invalidate(DirtyItem);
            }
            cursor_ = moncursor::SizeAll;
            return;
        }
        if (bandActive_ == 1) {
            // The end of the band is held inside the group.
            bandX1_ = std::clamp(mouseX(), Left(), Left() + Width());
            bandY1_ = std::clamp(mouseY(), Top(), Top() + Height());
            Invalidate(DirtyItem);
            cursor_ = moncursor::Cross;
            return;
        }
    }

    // Every item hears of the pointer, front-most first; the loop does not stop at the first hit.
    // The focused item also gets MouseMove when the pointer is outside it, so it can follow a drag
    // past its edges.
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        CMyComponent *it = items_[size_t(i)];
        it->TakeKeys(shift(), ctrl());
        // The right and bottom edges count as inside.
        const bool outside = mouseX() < it->Left() || mouseX() > it->Left() + it->Width() ||
                             mouseY() < it->Top() || mouseY() > it->Top() + it->Height();
        if (outside) {
            it->PointerLeaves();
            if (it == focused_) {
                it->TakePointer(mouseX(), mouseY());
                it->MouseMove();
            }
        } else {
            it->PointerOver(mouseX(), mouseY());
            it->MouseMove();
        }
    }
    if (!editMode_)
        return;
    // Each hot, selected item sets the cursor, and the last in the list wins. Handles show their
    // direction only when exactly one item is selected: 1 and 5 are top and bottom, 3 and 7 right
    // and left, 2 and 6 the diagonal corners, and the rest the other diagonal.
    cursor_ = moncursor::Default;
    for (const CMyComponent *it : items_) {
        if (!it->hot() || !it->selected())
            continue;
        if (it->hoverHandle() == 0 || selCount_ != 1) {
            cursor_ = moncursor::SizeAll;
            continue;
        }
        switch (it->hoverHandle()) {
        case 1:
        case 5:
            cursor_ = moncursor::SizeNS;
            break;
        case 2:
        case 6:
            cursor_ = moncursor::SizeNESW;
            break;
        case 3:
        case 7:
            cursor_ = moncursor::SizeWE;
            break;
        default:
            cursor_ = moncursor::SizeNWSE;
            break;
        }
    }
}

void CMyGroup::MouseDown()
{
    // With the left button in edit mode, a handle of the single selected, focused item starts a
    // resize. Otherwise the front-most hot selected item starts a move. Only when neither applies
    // does the click change the focus.
    if (button() == 1 && editMode_ && focused_ && focused_->hot() && focused_->hoverHandle() &&
        selCount_ == 1) {
        StartResize(focused_);
        focused_->BeginSizing(focused_->hoverHandle(), mouseX(), mouseY());
        return;
    }
    if (button() == 1 && editMode_) {
        for (int i = int(items_.size()) - 1; i >= 0; --i) {
            CMyComponent *it = items_[size_t(i)];
            if (it->hot() && it->selected()) {
                it->BeginMoving(mouseX() - it->Left(), mouseY() - it->Top());
                return;
            }
        }
    }

    CMyComponent *clicked = nullptr;
    // The front-most hot item that can take the focus.
    for (int i = int(items_.size()) - 1; i >= 0 && !clicked; --i) {
        CMyComponent *it = items_[size_t(i)];
        if (it->hot() && it->focusable())
            clicked = it;
    }
    // Read before SetSelected. A click on an item that was already selected, or a click with ctrl,
    // keeps the other selected items, so a group can be dragged together.
    const bool onSelected = clicked && clicked->selected();
    if (clicked && editMode_)
        clicked->SetSelected(1);
    SelectItem(clicked);
    if (!ctrl() && !onSelected) {
        for (CMyComponent *it : items_) {
            if (it != focused_ && it->selected()) {
                it->SetSelected(0);
                it->Invalidate(DirtyItem);
            }
        }
    }
    CountSelection();

    // A click on empty space clears the focus. The right button redraws. The left button in edit
    // mode starts a band at the pointer, dropping the selection first unless ctrl is held.
    if (!clicked || !focused_) {
        SelectItem(nullptr);
        if (button() == 2) {
            Draw();
        } else if (button() == 1 && editMode_) {
            if (!ctrl())
                ClearSelection();
            bandActive_ = 1;
            bandX0_ = bandX1_ = mouseX();
            bandY0_ = bandY1_ = mouseY();
            MouseMove();
        }
        return;
    }
    focused_->TakeKeys(shift(), ctrl());
    if (button() == 1)
        focused_->MouseDown();
    // In edit mode the clicked item becomes the anchor of a move, held at the pointer's offset
    // from its top-left corner.
    if (button() == 1 && editMode_ && focused_)
        focused_->BeginMoving(mouseX() - focused_->Left(), mouseY() - focused_->Top());
    MouseMove();
    if (button() == 2)
        Draw();
}

void CMyGroup::MouseUp()
{
    // A release ends whatever MouseMove was serving, in the same order of priority: sizing, then
    // moving, then the band.
    if (editMode_) {
        for (CMyComponent *it : items_) {
            if (it->sizingHandle() != 0) {
                it->EndSizing();
                Invalidate(DirtyItem);
                MouseMove();
                return;
            }
        }
        for (CMyComponent *it : items_) {
            if (it->moving()) {
                it->EndMoving();
                Invalidate(DirtyItem);
                MouseMove();
                return;
            }
        }
        if (bandActive_ == 1) {
            bandActive_ = 0;
            // The corners are sorted, so a band dragged up or to the left selects like any other.
            if (bandX0_ > bandX1_)
                std::swap(bandX0_, bandX1_);
            if (bandY0_ > bandY1_)
                std::swap(bandY0_, bandY1_);
            CMyComponent *lastSelected = nullptr;
            for (CMyComponent *it : items_) {
                if (bandX0_ <= it->Left() && it->Left() + it->Width() <= bandX1_ && bandY0_ <= it->Top() &&
                    it->Top() + it->Height() <= bandY1_)
                    it->SetSelected(1);
                // lastSelected also picks up items selected before the band. If nothing holds the
                // focus, the last of them gets it and is brought to the front.
                if (it->selected())
                    lastSelected = it;
            }
            if (!focused_ && lastSelected)
                SelectItem(lastSelected);
            CountSelection();
            Invalidate(DirtyItem);
            MouseMove();
            return;
        }
    }
    if (focused_) {
        focused_->TakeKeys(shift(), ctrl());
        focused_->MouseUp();
    }
}

void CMyGroup::MouseLeave()
{
    // Only hot items are told the pointer left.
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        CMyComponent *it = items_[size_t(i)];
        if (!it->hot())
            continue;
        it->TakeKeys(shift(), ctrl());
        it->PointerLeaves();
    }
}

void CMyGroup::MouseWheel(int delta)
{
    // The wheel goes only to the focused item, together with the modifier keys.
    if (!focused_)
        return;
    focused_->TakeKeys(shift(), ctrl());
    focused_->MouseWheel(delta);
}

void CMyGroup::DblClick()
{
    if (!focused_)
        return;
    focused_->TakeKeys(shift(), ctrl());
    focused_->DblClick();
}

void CMyGroup::KeyDown(int key)
{
    // Tab gives the focus to the front-most focusable item other than the focused one. In edit
    // mode it moves the selection along with the focus.
    if (key == KeyNumber(Key::Tab)) {
        for (int i = int(items_.size()) - 1; i >= 0; --i) {
            CMyComponent *it = items_[size_t(i)];
            if (it == focused_ || !it->focusable())
                continue;
            if (editMode_) {
                if (focused_)
                    focused_->SetSelected(0);
                it->SetSelected(1);
            }
            SelectItem(it);
            Invalidate(DirtyItem);
            return;
        }
    }
    // The arrow keys are taken to be the key numbers from Left to Down.
    const bool arrow = key >= KeyNumber(Key::Left) && key <= KeyNumber(Key::Down);
    if (editMode_ && arrow) {
        const int dx = key == KeyNumber(Key::Left) ? -1 : key == KeyNumber(Key::Right) ? 1 : 0;
        const int dy = key == KeyNumber(Key::Up) ? -1 : key == KeyNumber(Key::Down) ? 1 : 0;
        // Without shift, the selection moves one unit, held inside the group; a move clamped to
        // nothing is dropped. With shift, the focused item is resized by one unit through handle
        // 4.
        if (!shift()) {
            int mx = dx, my = dy;
            ClampMove(mx, my);
            if (mx == 0 && my == 0)
                return;
            MoveSelection(mx, my);
            Invalidate(DirtyItem);
            return;
        }
        if (!focused_)
            return;
        StartResize(focused_);
        int dw = dx, dh = dy;
        // An item whose nprable() is false changes both axes together, so Right or Down gives +1,
        // +1 and Left or Up gives -1, -1.
        if (!focused_->nprable()) {
            if (dx != 0)
                dh = dx;
            else
                dw = dy;
        }
        ResizeItem(focused_, 4, dw, dh);
        return;
    }
    if (focused_) {
        focused_->TakeKeys(shift(), ctrl());
        focused_->KeyDown(key);
    }
}

// x and y are the pointer's travel since the grab, or one key step. Handles run clockwise from 1
// at the top to 8 at the top left. Moving a left or top edge outward (a negative x or y) grows the
// item.
void CMyGroup::ResizeItem(CMyComponent *item, int handle, int x, int y)
{
    if (!item || handle < 1 || handle > 8)
        return;
    // Sizes and edges are worked out in double: limits and sizes from a file
    // may lie anywhere in the stored range, and the aspect step multiplies
    // them.
    const double SL = item->startLeft(), ST = item->startTop();
    const double SW = item->startWidth(), SH = item->startHeight();
    const double minw = item->minw(), minh = item->minh();
    const double maxw = item->maxw(), maxh = item->maxh();
    double dw = 0, dh = 0;
    switch (handle) {
    case 1: dw = 0; dh = -double(y); break;
    case 2: dw = x; dh = -double(y); break;
    case 3: dw = x; dh = 0; break;
    case 4: dw = x; dh = y; break;
    case 5: dw = 0; dh = y; break;
    case 6: dw = -double(x); dh = y; break;
    case 7: dw = -double(x); dh = 0; break;
    default: dw = -double(x); dh = -double(y); break;
    }

    // The minimum and maximum are applied to the start size, and after that the edges being
    // dragged are kept inside the group.
    if (SW + dw < minw)
        dw = minw - SW;
    if (SH + dh < minh)
        dh = minh - SH;
    if (SW + dw > maxw)
        dw = maxw - SW;
    if (SH + dh > maxh)
        dh = maxh - SH;

    const bool leftEdge = handle == 6 || handle == 7 || handle == 8;
    const bool rightEdge = handle == 2 || handle == 3 || handle == 4;
    const bool topEdge = handle == 1 || handle == 2 || handle == 8;
    const bool bottomEdge = handle == 4 || handle == 5 || handle == 6;
    const double GL = Left(), GT = Top(), GW = Width(), GH = Height();
    if (leftEdge && SL - dw < GL)
        dw = SL - GL;
    if (rightEdge && SL + SW + dw > GL + GW)
        dw = GL + GW - SL - SW;
    if (topEdge && ST - dh < GT)
        dh = ST - GT;
    if (bottomEdge && ST + SH + dh > GT + GH)
        dh = GT + GH - ST - SH;

    // The smaller of the two ratios is kept, and the other axis follows it. With a reference of
    // 100 x 50 and a start of 100 x 50, dragging handle 4 by (20, 20) gives rw 1.2 and rh 1.4, so
    // dh = trunc(50 * 1.2 - 50) = 10 and the result is 120 x 60.
    if (!item->nprable()) {
        // The aspect reference is filled when a resize starts; one that a
        // file left at 0 or below is taken from the start size instead, so
        // that nothing divides by zero.
        const double ow = item->ow() > 0 ? item->ow() : std::max(1.0, SW);
        const double oh = item->oh() > 0 ? item->oh() : std::max(1.0, SH);
        const double rw = (SW + dw) / ow;
        const double rh = (SH + dh) / oh;
        if (rw > rh)
            dw = std::trunc(ow * rh - SW);
        else if (rh > rw)
            dh = std::trunc(oh * rw - SH);
        if (SW + dw < minw) {
            dw = minw - SW;
            dh = std::trunc(oh * ((SW + dw) / ow) - SH);
        }
        if (SH + dh < minh) {
            dh = minh - SH;
            dw = std::trunc(ow * ((SH + dh) / oh) - SW);
        }
    }

    // The new size stays within the item's limits (either way round when a
    // file gave a minimum above the maximum) and the stored range, so that
    // it is an int and reads back from a file as it is.
    const auto limit = [](double v, double a, double b) {
        const double lo = std::max(std::min(a, b), double(-kMonCoordLimit));
        const double hi = std::min(std::max(a, b), double(kMonCoordLimit));
        // max(lo, hi) keeps the lower bound no greater than the upper one, which std::clamp needs.
        return std::clamp(v, lo, std::max(lo, hi));
    };
    const int newWidth = int(limit(SW + dw, minw, maxw));
    const int newHeight = int(limit(SH + dh, minh, maxh));

    // The changes relative to the present size.
    int cw = int(std::clamp<long long>(
        (long long)newWidth - item->Width(), -2LL * kMonCoordLimit, 2LL * kMonCoordLimit));
    int ch = int(std::clamp<long long>(
        (long long)newHeight - item->Height(), -2LL * kMonCoordLimit, 2LL * kMonCoordLimit));
    // cw and ch are tested after AdjustResize has had them.
    item->AdjustResize(cw, ch);
    if (cw == 0 && ch == 0)
        return;
    // A left or top edge moves by the change in size, so the opposite edge stays where it was.
    if (leftEdge)
        item->SetLeft(ClampMonCoord((long long)item->Left() - cw));
    if (topEdge)
        item->SetTop(ClampMonCoord((long long)item->Top() - ch));
    item->SetWidth(ClampMonCoord((long long)item->Width() + cw));
    item->SetHeight(ClampMonCoord((long long)item->Height() + ch));
    Invalidate(DirtyItem);
}

void CMyGroup::SetCanvas(MonCanvas *c)
{
    // Each item is handed the same canvas as the group.
    CMyComponent::SetCanvas(c);
    for (CMyComponent *item : items_)
        item->SetCanvas(c);
}

void CMyGroup::SetColor(TColor c)
{
    // Setting the group's colour also sets it on every item.
    CMyComponent::SetColor(c);
    for (CMyComponent *item : items_)
        item->SetColor(c);
}

void CMyGroup::SetScale(float factor)
{
    // Passes the factor to each item in turn; AdoptItems hands new items the group's scale().
    for (CMyComponent *item : items_)
        item->SetScale(factor);
}
