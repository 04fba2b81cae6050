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

    std::vector<CMyComponent *> items;  // owned
    int count = 0;
    int capacity = 10;
    int growth = 25;
    CMyComponent *focused = nullptr;
    int origWidth = 0, origHeight = 0;
    int editMode = 0;
    int bandActive = 0;
    int bandX0 = 0, bandY0 = 0;
    int bandX1 = 0, bandY1 = 0;
    int selCount = 0;
    int16_t cursor = 0;
    int sizeGrip = 0;
    // The monitor the group belongs to (not owned); its items read the data
    // flag from it while drawing. Null for a group of its own.
    MonitorMembers *monitor = nullptr;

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
    void ClampMove(int &dx, int &dy) const;
    void MoveSelection(int dx, int dy);
    void StartResize(CMyComponent *item) const;
};
