// The control's own texts: fitting a text or a word into a box, the title
// line and the sheet tabs (the hot zones lay out their captions themselves,
// TabZones::CaptionTexts). Every text is measured with the control's measuring hooks and gets a smaller font (a
// word, at the smallest, an abbreviation) rather than running out of its box;
// a title keeps its size or one step below it and is abbreviated beyond that.
#include "mapeditor/core/format_number.h"
#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/table_metrics.h"
#include "platform/tcanvas.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using tabtext::Rect;
using tabtext::PlaceAt;

int TTabCore::FitFontSize(const QString &text, int size, bool bold, bool italic, int width,
                          int height)
{
    size = std::max(1, size);
    if (text.isEmpty())
        return size;
    return LargestFittingFontSize(
        size, width, height, [&](int s) { return MeasureStyledWidth(text, s, bold, italic); },
        [&](int s) { return MeasureStyledHeight(s, bold); });
}

namespace {

// The text cut at its end, with an ellipsis, until it is at most width
// pixels wide at size (the ellipsis alone where nothing of it fits).
template <class Measure> QString Abbreviated(const QString &text, int width, Measure measure)
{
    QString cut = text;
    while (!cut.isEmpty()) {
        cut.chop(1);
        const QString shown = cut.trimmed() + kEllipsis;
        if (measure(shown) <= width)
            return shown;
    }
    return kEllipsis;
}

} // namespace

void TTabCore::FitWord(QString &text, int &size, bool bold, int width, int height)
{
    const int start = std::max(1, size);
    size = FitFontSize(text, start, bold, false, width, height);
    if (size >= kMinTextFontSize || size >= start)
        return;
    size = std::min(start, kMinTextFontSize);
    if (MeasureStyledWidth(text, size, bold) <= width)
        return;
    const int at = size;
    text = Abbreviated(text, width, [&](const QString &t) { return MeasureStyledWidth(t, at, bold); });
}

bool TTabCore::TitleText(TabText &t)
{
    const TabTableLayout &layout = table_.Layout();
    if (sheetCount_ != 1 || !(createFlags_ & CreateFlag::TitleLine))
        return false;
    const CSheet &s = sheets_[0];
    int x = (table_.VisibleColumns() * layout.ColumnWidth < 200.0) ? 0 : 10;
    if (s.Flags() & SheetFlag::EnableBox)
        x += 25;
    t = TabText{};
    t.Kind = tabtext::Kind::Title;
    t.Text = TranslateText(3, s.Title(), LanguageIndex);
    t.FontSize = std::max(1, s.TitleFontSize());
    // Up to the control's buttons on the same line.
    int right = width_ - 2;
    for (int i = 0; i < zones_.ZoneCount() && i < kZoneCount; ++i) {
        const HotZone &z = zones_.Zone(i);
        if ((z.Enabled() || (z.Style() & HotZone::StyleGreyed)) && z.Top() < layout.MarginTop &&
            z.Left() > x)
            right = std::min(right, z.Left() - 6);
    }
    t.Room = Rect(x, 0, right, std::max(layout.MarginTop, 3));
    // A title reads at its size or one step below it; where it is longer
    // than that, it is cut (and its whole text is the hint over it).
    const int width = t.Room.Width(), height = t.Room.Height() - 3;
    const int smallest = std::max(1, t.FontSize - 1);
    t.FontSize = std::max(FitFontSize(t.Text, t.FontSize, false, false, width, height), smallest);
    if (MeasureStyledWidth(t.Text, t.FontSize, false) > width) {
        const int size = t.FontSize;
        t.Text = Abbreviated(t.Text, width, [&](const QString &text) { return MeasureStyledWidth(text, size, false); });
    }
    PlaceAt(t, x, 3, MeasureStyledWidth(t.Text, t.FontSize, false), MeasureStyledHeight(t.FontSize, false));
    return true;
}

QString TTabCore::CutTitleUnder(int x, int y)
{
    TabText t;
    if (!TitleText(t) || x < t.Box.Left || x >= t.Box.Right || y < t.Box.Top || y >= t.Box.Bottom)
        return {};
    const QString whole = TranslateText(3, sheets_[0].Title(), LanguageIndex);
    return t.Text == whole ? QString() : whole;
}

SheetTabStrip SheetTabWidths(const TTabCore &tab)
{
    SheetTabStrip strip;
    if (tab.SheetCount() <= 1)
        return strip;
    int total = 0;
    for (int i = 0; i < tab.SheetCount() && i < TTabCore::kMaxSheets; ++i) {
        const CSheet &s = tab.Sheet(std::size_t(i));
        if (s.Hidden())
            continue;
        strip.Tabs.emplace_back(i, s.TabWidth());
        total += s.TabWidth();
    }
    // The strip starts at 2, the current tab stands 2 wider on the right, and
    // its right edge is the control's last pixel at most.
    const int room = tab.Width() - 5;
    if (tab.Width() <= 0 || total <= room)
        return strip;
    const auto fit = [&](int size, int margin) {
        total = 0;
        for (auto &[index, width] : strip.Tabs) {
            const QString title = TranslateText(3, tab.Sheet(std::size_t(index)).Title(), LanguageIndex);
            width = tab.TextWidth(title, size) + margin;
            total += width;
        }
        strip.FontSize = size;
        return total <= room;
    };
    for (int size = 9; size >= 7; --size)
        if (fit(size, 15))
            return strip;
    if (fit(7, 6))
        return strip;
    // Shared out: each tab its part of the room.
    const int over = std::max(1, total);
    for (auto &tabWidth : strip.Tabs)
        tabWidth.second = std::max(1, tabWidth.second * room / over);
    return strip;
}

std::vector<SheetTabBox> SheetTabBoxes(const TTabCore &tab)
{
    std::vector<SheetTabBox> boxes;
    if (tab.SheetCount() <= 1)
        return boxes;
    const SheetTabStrip strip = SheetTabWidths(tab);
    int x = 1;
    for (const auto &[i, width] : strip.Tabs) {
        SheetTabBox b;
        b.Index = i;
        b.FontSize = strip.FontSize;
        b.Left = x + 1;
        b.Right = b.Left + width;
        x = b.Right;
        b.Current = i == tab.CurrentIndex();
        if (b.Current) {
            b.Left -= 2;
            b.Right += 2;
        }
        b.Bottom = b.Current ? 20 : 18;
        boxes.push_back(b);
    }
    return boxes;
}

std::vector<TabText> TTabCore::SheetTabTexts()
{
    std::vector<TabText> out;
    if (sheetCount_ <= 1)
        return out;
    for (const SheetTabBox &b : SheetTabBoxes(*this)) {
        const CSheet &s = sheets_[std::size_t(b.Index)];
        TabText t;
        t.Kind = tabtext::Kind::SheetTab;
        t.Column = b.Index;
        t.Text = TranslateText(3, s.Title(), LanguageIndex);
        t.FontSize = b.FontSize;
        t.Italic = !s.Enabled() || (!s.X().Editable() && !s.Y().Editable() && !s.Data().Editable());
        t.Colour = s.Enabled() ? 0x000000 : 0x808080;
        t.Room = Rect(b.Left + 1, 0, b.Right - 1, b.Bottom);
        const int h = MeasureStyledHeight(b.FontSize, false);
        const int w = MeasureStyledWidth(t.Text, b.FontSize, false, t.Italic);
        PlaceAt(t, (b.Left + b.Right - w) / 2, b.Bottom - 16, w, h);
        out.push_back(t);
    }
    return out;
}
