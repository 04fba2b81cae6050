// A control core with one table laid out in a 640 x 400 client area, values
// set directly, and a host that counts the finished changes.
#pragma once

#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/tab_host.h"

#include <memory>

struct CountingHost : TabHost {
    int changed = 0;
    int selected = 0;
    void TabChanged(TTabCore *) override { ++changed; }
    void TabSelected(TTabCore *) override { ++selected; }
};

// A core whose text measurer is a fixed 6 pixels per character, so that the
// numbers do not depend on the fonts installed.
class TestTab : public TTabCore {
public:
    using TTabCore::TTabCore;
    int paints = 0;
    int popups = 0;
    void PaintNow() override { ++paints; }
    void ShowPopupMenu(int, int) override { ++popups; }
    int MeasureStyledWidth(const QString &text, int, bool, bool) override
    {
        return int(text.size()) * 6;
    }
    int MeasureStyledHeight(int, bool) override { return 14; }
};

struct TableShape {
    int columns = 15;
    int rows = 10;
    TabCreateFlags flags = CreateFlag::AllViews;
    SheetFlags sheetFlags = SheetFlag::LiveCursor;
    bool xCollapsed = false;
    bool yCollapsed = false;
    int width = 640;
    int height = 400;
};

// host, when given, hears the control's changes from its first table on.
inline std::unique_ptr<TestTab> MakeTab(const TableShape &shape = {}, TabHost *host = nullptr)
{
    auto tab = std::make_unique<TestTab>(shape.width, shape.height, shape.flags, 96);
    tab->SetHost(host);
    tab->AddTable("Table", "RPM", "TPS", "Advance", shape.columns, shape.rows, shape.sheetFlags);
    CSheet &s = tab->Sheet(0);
    s.X().SetMin(0);
    s.X().SetMax(100000);
    s.Y().SetMin(0);
    s.Y().SetMax(100000);
    s.Data().SetMin(-100000);
    s.Data().SetMax(100000);
    for (int i = 0; i < 50; ++i)
        s.X().Values()[size_t(i)] = 100 * (i + 1);
    for (int j = 0; j < 30; ++j)
        s.Y().Values()[size_t(j)] = 10 * (j + 1);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            s.Data().Values()[size_t(j * 50 + i)] = j * 100 + i;
    s.X().SetCollapsed(shape.xCollapsed ? 1 : 0);
    s.Y().SetCollapsed(shape.yCollapsed ? 1 : 0);
    tab->SetFocused(1);
    tab->SelectTable(0);
    tab->ClearRedrawRequest();
    return tab;
}

// Pixel centre of a shown cell, X head (row -1) or Y head (column -1).
inline void CentreOf(const TTabCore &tab, int column, int row, int &x, int &y)
{
    const CSheet &s = *tab.Current();
    const TabTableLayout &layout = tab.Table().Layout();
    if (column == -1)
        x = layout.TableLeft + layout.HeadColumnWidth / 2;
    else
        x = int(layout.CellsLeft + (column - s.X().FirstVisible() + 0.5) * layout.ColumnWidth);
    if (row == -1)
        y = layout.TableTop + layout.HeadRowHeight / 2;
    else
        y = int(layout.CellsTop + (row - s.Y().FirstVisible() + 0.5) * layout.RowHeight);
}
