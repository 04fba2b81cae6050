// Helpers shared by the command, stepping, insertion and clipboard tests: a
// clipboard held in memory, a recorder of message boxes and quick ways to
// select cells, X values and Y values of the current table.
#pragma once

#include "mapeditor/core/sheet_text.h"
#include "mapeditor/core/tab_core.h"
#include "platform/messages.h"

#include <QImage>

#include <vector>

struct MemoryClipboard : TabClipboardPort {
    bool hasText = false;
    QString text;
    QString format;
    QByteArray data;
    bool hasData = false;
    QImage image;
    int ProbeFormats(const QString &f) override
    {
        return (hasText ? 1 : 0) | (hasData && f == format ? 2 : 0);
    }
    void PutText(const QString &t) override
    {
        hasText = true;
        text = t;
        hasData = false;
    }
    void PutTextAndFormat(const QString &t, const QString &f, const QByteArray &d) override
    {
        hasText = true;
        text = t;
        format = f;
        data = d;
        hasData = true;
    }
    int GetTextAndFormat(QString &t, const QString &f, QByteArray &d) override
    {
        int found = 0;
        if (hasText) {
            t = text;
            found |= 1;
        }
        if (hasData && f == format) {
            d = data;
            found |= 2;
        }
        return found;
    }
    void PutImage(const QImage &i) override { image = i; }
    void SetText(const QString &t)
    {
        hasText = true;
        text = t;
        hasData = false;
    }
};

// Installs a memory clipboard for the life of a test.
struct ClipboardGuard {
    MemoryClipboard clip;
    TabClipboardPort *old;
    ClipboardGuard() : old(SetTabClipboardPort(&clip)) {}
    ~ClipboardGuard() { SetTabClipboardPort(old); }
};

// Records every message box asked for (and answers Ok).
struct MessageRecorder {
    std::vector<platform::MessageRequest> seen;
    platform::MessageHandler old;
    MessageRecorder()
    {
        old = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            seen.push_back(r);
            return platform::MsgResult::Ok;
        });
    }
    ~MessageRecorder() { platform::SetMessageHandler(old); }
};

inline void SelectCells(TTabCore &tab, int c0, int r0, int c1, int r1)
{
    TSel &sel = tab.Current()->Sel();
    sel.Clear();
    sel.SetKind(TSel::KindCells);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            sel.CellFlag(c, r) = TSel::FlagPending;
    sel.Bounds();
    sel.Commit(tab.Table().TableHits());
}

// Selects the listed cells (column, row pairs).
inline void SelectCellList(TTabCore &tab, const std::vector<std::pair<int, int>> &cells)
{
    TSel &sel = tab.Current()->Sel();
    sel.Clear();
    sel.SetKind(TSel::KindCells);
    for (auto [c, r] : cells)
        sel.CellFlag(c, r) = TSel::FlagPending;
    sel.Bounds();
    sel.Commit(tab.Table().TableHits());
}

inline void SelectAxis(TTabCore &tab, bool xs, int first, int last)
{
    TSel &sel = tab.Current()->Sel();
    sel.Clear();
    sel.SetKind(xs ? TSel::KindX : TSel::KindY);
    for (int i = first; i <= last; ++i)
        (xs ? sel.XFlag(i) : sel.YFlag(i)) = TSel::FlagPending;
    sel.Bounds();
    sel.Commit(tab.Table().TableHits());
}

inline int32_t &Cell(TTabCore &tab, int c, int r)
{
    return tab.Current()->Data().Values()[size_t(r * 50 + c)];
}

// Runs ticks until a pending change has ended.
inline void RunTicks(TTabCore &tab, int n)
{
    for (int i = 0; i < n; ++i) {
        tab.Tick();
    }
}

// Lets every table of the control grow to the full array size.
inline void AllowGrowth(TTabCore &tab)
{
    for (int i = 0; i < TTabCore::kMaxSheets; ++i) {
        CSheet &s = tab.Sheet(i);
        s.X().SetMaxCount(50);
        s.Y().SetMaxCount(30);
    }
}
