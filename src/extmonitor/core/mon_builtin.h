// The layouts built into the program and the empty layout. Each does what an
// exported layout text does: the window's Left, Top and size, the Place's
// reference size from the window's client area (less the strip), every old
// item deleted, then the items in drawing order; the image items hold a copy
// of the monitor's logo.
#pragma once

#include "extmonitor/core/mon_window_img.h"

#include <QImage>

#include <vector>

class CMyGroup;
class TMonImg;
struct MonitorWindowRect;

// One item of a built-in layout: what differs from item to item.
struct BuiltInItem {
    int kind = 0;  // monkind
    int id = 0;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int ow = 0, oh = 0;
    int Style = 0;        // indicators
    unsigned ColorMk = 0; // indicators
};

// A built-in layout's window size is its outer size with a frame of this
// many pixels across and down (the default frame): the client area, and so
// the reference size, is that size less the frame, whatever frame a window
// manager draws.
constexpr int kBuiltInFrameWidth = kMonDefaultFrameWidth;
constexpr int kBuiltInFrameHeight = kMonDefaultFrameHeight;

// The window of a built-in layout and its items in creation order; an empty
// list for a number that is not a built-in layout (1, 2, 3).
struct BuiltInLayout {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<BuiltInItem> items;
};
BuiltInLayout BuiltInMonitorLayout(int number);

// Deletes the Place's items and creates those of the layout with the values
// common to their kind, leaving out the live values the live-value table
// lacks; image items get a copy of logo (none when logo is null or empty).
void FillBuiltInItems(CMyGroup &place, const BuiltInLayout &layout, const QImage *logo);

// The number of the empty layout among the built-in ones.
constexpr int kEmptyMonitorSet = 1000;

// On the monitor: 1, 2, 3 build those layouts, kEmptyMonitorSet the empty
// one, each returning 1; any other number changes nothing and returns 0.
int LoadBuiltInMonitorSet(TMonImg &monitor, int number);
void BuildMonitorSet1(TMonImg &monitor);
void BuildMonitorSet2(TMonImg &monitor);
void BuildMonitorSet3(TMonImg &monitor);
// The window at 200, 320, 874 x 392 and no items; the reference size stays.
void EmptyMonitorSet(TMonImg &monitor);
