// The container of monitor items and all layout editing: selection by click,
// Ctrl-click and rubber band, moving the selection with the mouse or the
// arrow keys, resizing the focused item by its handles or with Shift and the
// arrows. The item list is the drawing order (index 0 at the back) and, read
// backwards, the hit order.
#pragma once

#include "extmonitor/core/mon_component.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMyGroup : public CMyComponent {
public:
    CMyGroup();
    ~CMyGroup() override;

    // The items (owned) in drawing order, index 0 at the back, and how many
    // there are.
    const std::vector<CMyComponent *> &items() const { return items_; }
    int count() const { return count_; }
    // The item with the focus, or none.
    CMyComponent *focused() const { return focused_; }
    // Gives the focus to item (one of the list, or none) as it stands, with
    // no change of selection or order; an item of another list is ignored.
    void SetFocused(CMyComponent *item)
    {
        if (!item || IndexOf(item) >= 0)
            focused_ = item;
    }
    // The reference size of the layout: the Place's size its items' places
    // and sizes are given for (scaled to the Place as it is now).
    int origWidth() const { return origWidth_; }
    int origHeight() const { return origHeight_; }
    void SetOrigWidth(int w) { origWidth_ = w; }
    void SetOrigHeight(int h) { origHeight_ = h; }

    // The room the list has before it grows (by 25 items at a time).
    int capacity() const { return capacity_; }
    // In edit mode a click selects, drags move and resize, and the arrow
    // keys move the selection; else clicks only press and focus.
    int editMode() const { return editMode_; }
    void SetEditMode(int on) { editMode_ = on; }
    // The rubber band of an edit-mode drag over empty space: whether one is
    // being drawn, where it started and where the pointer holds it now
    // (kept inside the group).
    int bandActive() const { return bandActive_; }
    int bandX0() const { return bandX0_; }
    int bandY0() const { return bandY0_; }
    int bandX1() const { return bandX1_; }
    int bandY1() const { return bandY1_; }
    // The number of selected items.
    int selCount() const { return selCount_; }
    // The cursor code the pointer's place asks for (edit mode).
    int16_t cursor() const { return cursor_; }
    // The size grip is drawn at the bottom right corner.
    int sizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(int on) { sizeGrip_ = on; }
    // The monitor the group belongs to (not owned); its items read the data
    // flag from it while drawing. Null for a group of its own.
    MonitorMembers *monitor() const { return monitor_; }
    void SetMonitor(MonitorMembers *m) { monitor_ = m; }

    // Appends item (in front of all others) and takes ownership; a null item
    // or one that is already in the list is ignored.
    void Insert(CMyComponent *item);
    // Removes and deletes item when it is in the list; else nothing.
    void Delete(CMyComponent *item);
    // Deletes every item, then takes these in order (a layout read from a
    // file): each with the group's canvas and scale, none selected; the
    // group is marked for redrawing its items.
    void AdoptItems(std::vector<std::unique_ptr<CMyComponent>> list);
    void FreeAll();
    void BringItemToFront(CMyComponent *item);
    // The selected items go to the back, the last selected one backmost,
    // each no longer selected; the others keep their order in front.
    void SendSelectedToBack();
    void ClearSelection();
    void CountSelection();
    void SelectItem(CMyComponent *item);
    void ResizeItem(CMyComponent *item, int handle, int x, int y);
    // Index of item in the list, -1 when it is not there.
    int IndexOf(const CMyComponent *item) const;

    void Draw() override;
    void DrawIfDirty();
    void DrawSizeGrip();

    void MouseDown() override;
    void MouseUp() override;
    void MouseMove() override;
    void MouseLeave() override;
    void MouseWheel(int delta) override;
    void DblClick() override;
    void KeyDown(int key) override;
    void SetCanvas(MonCanvas *c) override;
    void SetColor(TColor c) override;
    void SetScale(float factor) override;

private:
    std::vector<CMyComponent *> items_;
    int count_ = 0;
    CMyComponent *focused_ = nullptr;
    int origWidth_ = 0, origHeight_ = 0;
    int capacity_ = 10;
    int growth_ = 25;
    int editMode_ = 0;
    int bandActive_ = 0;
    int bandX0_ = 0, bandY0_ = 0;
    int bandX1_ = 0, bandY1_ = 0;
    int selCount_ = 0;
    int16_t cursor_ = 0;
    int sizeGrip_ = 0;
    MonitorMembers *monitor_ = nullptr;

    void ClampMove(int &dx, int &dy) const;
    void MoveSelection(int dx, int dy);
    void StartResize(CMyComponent *item) const;
};
