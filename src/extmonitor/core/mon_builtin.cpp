/*
 * Builds the monitor's built-in layouts from fixed item tables, and an empty layout as well.
 * LoadBuiltInMonitorSet picks one by number. Build gets the table through BuiltInMonitorLayout and
 * sizes the monitor's window and the place's original size from it. FillBuiltInItems then empties
 * the place and creates one item for each table row, giving it bounds and per-kind settings
 * through SetCommon. Items whose live value the table lacks are left out, and the place is
 * invalidated once at the end. A successful load clears the monitor's damaged-layout flag.
 */
#include "extmonitor/core/mon_builtin.h"

#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "link/live_values.h"
#include "platform/tcolor.h"

#include <memory>

namespace {

// Short aliases keep each table row on one line. H, Ve and R are indicator styles, and Red and
// Blue are the values placed in the ColorMk field.
constexpr int I = monkind::Image;
constexpr int T = monkind::Text;
constexpr int L = monkind::Label;
constexpr int V = monkind::Value;
constexpr int N = monkind::Indicator;
constexpr int H = CMyIndicator::Horizontal;
constexpr int Ve = CMyIndicator::Vertical;
constexpr int R = CMyIndicator::Round;
constexpr unsigned Red = tc::clRed;
constexpr unsigned Blue = tc::clBlue;

// kind, id, Left, Top, Width, Height, ow, oh, Style, ColorMk
const BuiltInItem kLayout1[] = {
    {I, 0, 168, 125, 60, 30, 0, 0, 0, 0},
    {N, 1170, 158, 17, 80, 64, 80, 32, R, Red},
    {N, 1160, 0, 0, 162, 160, 80, 32, R, Red},
    {T, 0, 57, 113, 48, 15, 87, 35, 0, 0},
    {N, 1020, 131, 172, 266, 15, 80, 32, H, Red},
    {L, 1020, 0, 167, 59, 20, 105, 35, 0, 0},
    {V, 1020, 72, 162, 50, 28, 64, 35, 0, 0},
    {V, 1160, 53, 130, 56, 22, 42, 35, 0, 0},
    {L, 1170, 159, 0, 78, 15, 167, 35, 0, 0},
    {V, 1170, 190, 61, 16, 15, 0, 0, 0, 0},
    {N, 1010, 235, 0, 162, 160, 80, 32, R, Red},
    {L, 1010, 301, 113, 30, 15, 0, 0, 0, 0},
    {V, 1010, 288, 130, 56, 22, 70, 35, 0, 0},
};

// Rows follow the kLayout1 field order. Style and ColorMk are read only for indicators. SetCommon
// replaces an indicator's ow and oh with 80 and 32, and a text row's id with 0, whatever the row
// holds.
const BuiltInItem kLayout2[] = {
    {I, 0, 184, 403, 109, 53, 0, 0, 0, 0},
    {N, 1030, 0, 74, 70, 60, 80, 32, R, Red},
    {N, 1020, 229, 74, 70, 60, 80, 32, R, Red},
    {N, 1110, 136, 314, 28, 32, 80, 32, Ve, Red},
    {N, 1120, 136, 349, 28, 32, 80, 32, Ve, Red},
    {N, 1130, 136, 384, 28, 32, 80, 32, Ve, Red},
    {V, 1130, 81, 380, 50, 35, 0, 0, 0, 0},
    {N, 1140, 136, 419, 28, 32, 80, 32, Ve, Red},
    {V, 1140, 86, 415, 42, 35, 0, 0, 0, 0},
    {V, 1110, 83, 310, 42, 35, 0, 0, 0, 0},
    {V, 1120, 83, 345, 42, 35, 0, 0, 0, 0},
    {N, 1210, 203, 175, 80, 20, 80, 32, H, Red},
    {N, 1220, 203, 208, 80, 20, 80, 32, H, Red},
    {N, 1230, 203, 244, 80, 20, 80, 32, H, Red},
    {L, 1210, 6, 177, 110, 20, 192, 35, 0, 0},
    {L, 1220, 6, 210, 126, 20, 220, 35, 0, 0},
    {N, 1240, 203, 277, 80, 20, 80, 32, H, Red},
    {L, 1240, 6, 280, 128, 20, 239, 35, 0, 0},
    {V, 1240, 148, 269, 50, 35, 0, 0, 0, 0},
    {L, 1110, 9, 320, 58, 20, 102, 35, 0, 0},
    {L, 1120, 9, 355, 52, 20, 94, 35, 0, 0},
    {L, 1140, 9, 425, 64, 20, 117, 35, 0, 0},
    {L, 1020, 226, 156, 70, 16, 105, 35, 0, 0},
    {V, 1020, 234, 135, 60, 18, 64, 35, 0, 0},
    {N, 1010, 66, 0, 166, 150, 80, 32, R, Red},
    {L, 1010, 134, 104, 30, 15, 0, 0, 0, 0},
    {V, 1010, 121, 121, 56, 20, 70, 35, 0, 0},
    {V, 1030, 8, 135, 54, 18, 50, 35, 0, 0},
    {L, 1030, 0, 156, 96, 16, 180, 35, 0, 0},
    {L, 1230, 6, 245, 128, 20, 239, 35, 0, 0},
    {V, 1210, 158, 166, 28, 35, 0, 0, 0, 0},
    {V, 1220, 150, 200, 42, 35, 0, 0, 0, 0},
    {V, 1230, 148, 234, 50, 35, 0, 0, 0, 0},
    {L, 1130, 9, 390, 62, 20, 107, 35, 0, 0},
    {L, 1150, 198, 321, 38, 20, 66, 35, 0, 0},
    {V, 1150, 203, 340, 35, 25, 50, 35, 0, 0},
};

// Rows whose id the live-value table lacks are dropped when the layout is filled, so the monitor
// may show fewer items than this table lists.
const BuiltInItem kLayout3[] = {
    {I, 0, 160, 0, 74, 37, 0, 0, 0, 0},
    {L, 9000, 0, 0, 145, 35, 0, 0, 0, 0},
    {L, 9010, 14, 38, 216, 32, 0, 0, 0, 0},
    {N, 1020, 253, 188, 156, 12, 80, 32, H, Red},
    {V, 1020, 340, 156, 64, 35, 0, 0, 0, 0},
    {N, 9014, 122, 185, 80, 20, 80, 32, H, Red},
    {L, 9014, 20, 175, 32, 35, 0, 0, 0, 0},
    {V, 9014, 64, 175, 50, 35, 0, 0, 0, 0},
    {N, 9013, 122, 150, 80, 20, 80, 32, H, Red},
    {L, 9013, 20, 140, 32, 35, 0, 0, 0, 0},
    {V, 9013, 64, 140, 50, 35, 0, 0, 0, 0},
    {L, 1020, 251, 160, 82, 27, 105, 35, 0, 0},
    {N, 9012, 122, 116, 80, 20, 80, 32, H, Red},
    {L, 9012, 20, 105, 32, 35, 0, 0, 0, 0},
    {V, 9012, 64, 105, 50, 35, 0, 0, 0, 0},
    {N, 9011, 122, 80, 80, 20, 80, 32, H, Red},
    {L, 9011, 20, 70, 32, 35, 0, 0, 0, 0},
    {V, 9011, 64, 70, 50, 35, 0, 0, 0, 0},
    {N, 1010, 233, 0, 199, 155, 80, 32, R, Red},
    {L, 1010, 317, 102, 30, 15, 0, 0, 0, 0},
    {V, 1010, 304, 126, 56, 22, 70, 35, 0, 0},
    {N, 9024, 122, 360, 80, 20, 80, 32, H, Red},
    {L, 9024, 20, 350, 32, 35, 0, 0, 0, 0},
    {V, 9024, 64, 350, 50, 35, 0, 0, 0, 0},
    {N, 9023, 122, 325, 80, 20, 80, 32, H, Red},
    {L, 9023, 20, 315, 32, 35, 0, 0, 0, 0},
    {V, 9023, 64, 315, 50, 35, 0, 0, 0, 0},
    {N, 9022, 122, 290, 80, 20, 80, 32, H, Red},
    {L, 9022, 20, 280, 32, 35, 0, 0, 0, 0},
    {V, 9022, 64, 280, 50, 35, 0, 0, 0, 0},
    {N, 9021, 122, 255, 80, 20, 80, 32, H, Red},
    {V, 9021, 64, 245, 50, 35, 0, 0, 0, 0},
    {N, 9040, 237, 430, 156, 20, 80, 32, H, Red},
    {L, 9040, 10, 420, 165, 35, 0, 0, 0, 0},
    {V, 9040, 185, 420, 42, 35, 0, 0, 0, 0},
    {N, 9030, 237, 395, 156, 20, 80, 32, H, Red},
    {V, 9030, 185, 385, 42, 35, 0, 0, 0, 0},
    {N, 9211, 312, 254, 80, 20, 80, 32, H, Blue},
    {V, 9211, 276, 245, 28, 35, 0, 0, 0, 0},
    {N, 9212, 312, 289, 80, 20, 80, 32, H, Blue},
    {L, 9212, 249, 280, 15, 35, 0, 0, 0, 0},
    {V, 9212, 276, 280, 28, 35, 0, 0, 0, 0},
    {N, 9213, 312, 324, 80, 20, 80, 32, H, Blue},
    {L, 9213, 249, 315, 15, 35, 0, 0, 0, 0},
    {V, 9213, 276, 315, 28, 35, 0, 0, 0, 0},
    {N, 9214, 312, 359, 80, 20, 80, 32, H, Blue},
    {L, 9214, 249, 350, 15, 35, 0, 0, 0, 0},
    {V, 9214, 276, 350, 28, 35, 0, 0, 0, 0},
    {L, 9050, 11, 454, 302, 35, 0, 0, 0, 0},
    {L, 9030, 10, 385, 165, 35, 0, 0, 0, 0},
    {V, 9050, 318, 455, 42, 35, 42, 35, 0, 0},
    {L, 9020, 10, 210, 215, 35, 0, 0, 0, 0},
    {L, 9200, 240, 210, 192, 35, 0, 0, 0, 0},
    {L, 9211, 249, 245, 15, 35, 0, 0, 0, 0},
    {L, 9021, 20, 245, 32, 35, 0, 0, 0, 0},
};

// Every built-in layout opens its window at 176, 117; only the size and the items differ. The
// items are copied into the vector, so the returned layout does not refer to the static table.
template <size_t Count>
BuiltInLayout Make(int width, int height, const BuiltInItem (&items)[Count])
{
    BuiltInLayout l;
    l.Left = 176;
    l.Top = 117;
    l.Width = width;
    l.Height = height;
    l.items.assign(items, items + Count);
    return l;
}

// The values every item but an image gets, then those of its kind.
void SetCommon(CMyObj &p, const BuiltInItem &b)
{
    p.SetLeft(b.Left);
    p.SetTop(b.Top);
    p.SetWidth(b.Width);
    p.SetHeight(b.Height);
    p.SetFocusable(1);
    p.SetColor(tc::clBtnFace);
    p.SetLtframe(0xFFFFFF);
    p.SetDkframe(0xC0C0C0);
    p.SetDown(0);
    p.SetTextColor(0);
    p.SetAlignH(0);
    p.SetRszable(1);
    p.SetOw(b.ow);
    p.SetOh(b.oh);
    p.SetMaxw(1000);
    p.SetMaxh(1000);
    p.SetKind(b.kind);
    switch (b.kind) {
    case monkind::Label:
        p.SetAlignV(-1);
        p.SetNprable(0);
        p.SetMinw(4);
        p.SetMinh(12);
        p.SetColorMk(0);
        break;
    case monkind::Value:
        p.SetAlignV(0);
        p.SetNprable(0);
        p.SetMinw(4);
        p.SetMinh(4);
        p.SetColorMk(0);
        break;
    case monkind::Indicator:
        p.SetAlignV(0);
        p.SetNprable(1);
        p.SetMinw(10);
        p.SetMinh(4);
        // These override the ow and oh set above, so every indicator gets 80 x 32 whatever its
        // table row holds.
        p.SetOw(80);
        p.SetOh(32);
        p.SetColorMk(b.ColorMk);
        break;
    // A text item gets no SetColorMk call here and keeps the value it was created with.
    case monkind::Text:
        p.SetAlignV(0);
        p.SetNprable(0);
        p.SetMinw(4);
        p.SetMinh(12);
        break;
    // Image rows never get here from FillBuiltInItems, which sets an image's bounds itself.
    default:
        break;
    }
    // The id is set last. A text item always gets 0, whatever id its table row carries.
    p.SetId(b.kind == monkind::Text ? 0 : b.id);
}

// The monitor's window gets the bounds.
void PlaceWindow(TMonImg &monitor, int left, int top, int width, int height)
{
    // Without a host, nothing is placed. Unlike Build, which sets a client size, this sets the
    // width and height through the window setters.
    if (MonWindowHost *host = monitor.Host()) {
        host->SetWindowLeft(left);
        host->SetWindowTop(top);
        host->SetWindowWidth(width);
        host->SetWindowHeight(height);
    }
}

void Build(TMonImg &monitor, int number)
{
    // Only 1 to 3 reach here; any other number would give an empty layout.
    const BuiltInLayout l = BuiltInMonitorLayout(number);
    // The client area is the layout's: the same whatever frame the window
    // manager draws, and before it has drawn one.
    const int width = l.Width - kBuiltInFrameWidth;
    const int height = l.Height - kBuiltInFrameHeight;
    if (MonWindowHost *host = monitor.Host()) {
        host->SetWindowLeft(l.Left);
        host->SetWindowTop(l.Top);
        host->SetClientSize(width, height);
    }
    monitor.Place().SetOrigWidth(width);
    // The place's original height leaves out the monitor's strip height.
    monitor.Place().SetOrigHeight(height - monitor.StripHeight());
    FillBuiltInItems(monitor.Place(), l, monitor.Logo());
}

} // namespace

// Numbers outside 1 to 3 come back value-initialized: no items and default bounds.
BuiltInLayout BuiltInMonitorLayout(int number)
{
    switch (number) {
    case 1:
        return Make(405, 236, kLayout1);
    case 2:
        return Make(301, 499, kLayout2);
    case 3:
        return Make(442, 554, kLayout3);
    default:
        return {};
    }
}

void FillBuiltInItems(CMyGroup &place, const BuiltInLayout &layout, const QImage *logo)
{
    // The place is emptied first, so loading a layout replaces its items instead of adding to
    // them.
    place.FreeAll();
    for (const BuiltInItem &b : layout.items) {
        // A live value the table lacks would show the not-found caption: a
        // built-in layout leaves it out.
        const bool live = b.kind == monkind::Label || b.kind == monkind::Value ||
                          b.kind == monkind::Indicator;
        // Image and text rows skip this check.
        if (live && GetDef(uint32_t(b.id)) == &LiveValueTable[0])
            continue;
        CMyObj *item = nullptr;
        switch (b.kind) {
        case monkind::Image: {
            auto *img = new CMyImage();
            // A null or empty logo leaves the image without a bitmap. Otherwise the image gets its
            // own copy, not the caller's picture.
            if (logo && !logo->isNull())
                img->SetBitmap(std::make_unique<QImage>(*logo));
            img->SetLeft(b.Left);
            img->SetTop(b.Top);
            img->SetWidth(b.Width);
            img->SetHeight(b.Height);
            place.Insert(img);
            // Continuing here skips SetCommon, so an image gets its bounds alone and none of the
            // shared frame, colour or kind settings.
            continue;
        }
        case monkind::Text: {
            auto *t = new CMyText();
            // Every text item shows this fixed caption.
            t->SetStr(QStringLiteral("[km/h]"));
            item = t;
            break;
        }
        case monkind::Label: {
            auto *lb = new CMyLabel();
            lb->SetUnits(1);
            item = lb;
            break;
        }
        case monkind::Value:
            item = new CMyValue();
            break;
        case monkind::Indicator: {
            auto *in = new CMyIndicator();
            in->SetStyle(b.Style);
            item = in;
            break;
        }
        default:
            // An unknown kind creates nothing.
            continue;
        }
        SetCommon(*item, b);
        place.Insert(item);
    }
    // The place is invalidated once after all inserts, even when every row was skipped.
    place.Invalidate(DirtyGroup);
}

// Each numbered set is Build with its own number.
void BuildMonitorSet1(TMonImg &monitor)
{
    Build(monitor, 1);
}

void BuildMonitorSet2(TMonImg &monitor)
{
    Build(monitor, 2);
}

void BuildMonitorSet3(TMonImg &monitor)
{
    Build(monitor, 3);
}

void EmptyMonitorSet(TMonImg &monitor)
{
    // Unlike the numbered sets, the window gets fixed bounds rather than a client size, and the
    // place's original size is left as it was.
    PlaceWindow(monitor, 200, 320, 874, 392);
    monitor.Place().FreeAll();
    monitor.Place().Invalidate(DirtyGroup);
}

int LoadBuiltInMonitorSet(TMonImg &monitor, int number)
{
    // Numbers 1 to 3 and kEmptyMonitorSet load a layout. Any other number returns 0 before the
    // damaged flag is touched, so the monitor stays as it was.
    switch (number) {
    case 1:
        BuildMonitorSet1(monitor);
        break;
    case 2:
        BuildMonitorSet2(monitor);
        break;
    case 3:
        BuildMonitorSet3(monitor);
        break;
    case kEmptyMonitorSet:
        EmptyMonitorSet(monitor);
        break;
    default:
        return 0;
    }
    // A layout chosen now replaces whatever a damaged last layout left.
    monitor.SetLastLayoutDamaged(0);
    return 1;
}
