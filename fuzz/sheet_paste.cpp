// The clipboard texts of the map editor on any bytes: the sheet exchange
// text (a whole table with its codes and sizes) and the plain tab-separated
// text, pasted into a table, or into the open cell editor. Whatever is
// pasted, the table keeps its counts and values within their limits; a table
// that took a sheet, copied and pasted into a fresh control, arrives there
// unchanged.
//
// An input is up to eight pastes into the same control, parted by two NUL
// bytes, so that what one paste leaves meets the next (a single NUL stays in
// the text). The first byte of each chooses: bit 0 the sheet text (else the
// plain text), bit 1 an open cell editor, bit 4 the Czech decimal comma,
// bits 5 to 7 where the selection starts; bit 2 a collapsed X axis and bit 3
// a collapsed Y axis, of the first paste only (they choose the control).
// After every paste the axes rise by at least their gaps.
//
// Making a control costs many times what a paste does, so the controls are
// made once for each of the four table shapes and put back as they were
// made before every input (every 64th input compares the control put back
// with a new one).
#include "fuzz_support.h"

#include "mapcore/test_commands_support.h"
#include "mapcore/test_table_fixture.h"
#include "mapeditor/core/sheet_text.h"
#include "platform/cp1250.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

TableShape ShapeOf(uint8_t mode)
{
    TableShape shape;
    shape.xCollapsed = (mode & 4) != 0;
    shape.yCollapsed = (mode & 8) != 0;
    return shape;
}

// The table's codes, as the pages' maps have them, and room to grow.
void CodeTable(TTabCore &tab)
{
    AllowGrowth(tab);
    CSheet &s = *tab.Current();
    s.X().SetCode("RPM");
    s.Y().SetCode("TPS");
    s.Data().SetCode("ADV");
}

std::unique_ptr<TestTab> CodedTab(uint8_t mode)
{
    auto tab = MakeTab(ShapeOf(mode));
    CodeTable(*tab);
    return tab;
}

// What a paste, the cell editor and the ticks may have changed in a
// control, and how it lays out its table: equal for a control put back and
// a new one.
std::vector<int> Fingerprint(const TTabCore &tab)
{
    const TabCoreFace &face = tab;
    std::vector<int> f{tab.SheetCount(), tab.CurrentIndex(), face.TickCount() % 4, tab.Editor().EditOpen(),
                       face.ViewMode().toInt(), tab.ShownViews().toInt()};
    const CSheet &s = tab.Sheet(0);
    for (const CAxe *a : {&s.X(), &s.Y(), &s.Data()}) {
        f.insert(f.end(), {a->Count(), a->MaxCount(), a->MinCount(), a->Collapsed(), a->CursorIndex(),
                           a->CursorStart(), a->FirstVisible(), a->Min(), a->Max(), int(a->Code().size()),
                           a->MovedPoint()});
        f.insert(f.end(), a->Values().begin(), a->Values().end());
        // Past the count the last pass saw, they play no part: a pass over
        // another count spaces the axis as a whole.
        const auto prev = a->PrevValues().first(std::min(a->PrevValues().size(), size_t(std::max(a->Count(), 0))));
        f.insert(f.end(), prev.begin(), prev.end());
    }
    const TSel &sel = s.Sel();
    f.insert(f.end(), {int(sel.Kind()), int(sel.SelKind()), sel.SelCount(), sel.PendLeft(), sel.PendTop(),
                       sel.PendRight(), sel.PendBottom(), s.LiveColumn(), s.LiveRow(), s.LiveState()});
    f.insert(f.end(), sel.CellFlags().begin(), sel.CellFlags().end());
    const TabTableLayout &l = tab.Table().Layout();
    f.insert(f.end(), {l.ShownColumns, l.ShownRows, l.TableLeft, l.TableTop, l.HeadColumnWidth, l.HeadRowHeight,
                       l.CellsLeft, l.CellsTop, int(l.ColumnWidth * 64), int(l.RowHeight * 64)});
    return f;
}

// The controls of each shape (bits 2 and 3 of the mode): the one pasted
// into and the fresh one a copied table goes to.
struct Controls {
    std::unique_ptr<TestTab> tab;
    // Where a new control's axes and live marks stand; a paste that resizes
    // the table may scroll it, a tick moves the marks.
    std::array<int, 11> axes{};
};
std::array<Controls, 4> g_pasted, g_fresh;
unsigned g_inputs = 0;

std::array<int, 11> AxesOf(const TTabCore &tab)
{
    const CSheet &s = tab.Sheet(0);
    return {s.X().CursorIndex(), s.X().CursorStart(), s.X().FirstVisible(), s.Y().CursorIndex(),
            s.Y().CursorStart(),  s.Y().FirstVisible(), s.LiveColumn(),      s.LiveRow(),
            s.LiveState(),        s.LiveRowCoolant(),   s.LiveRowAir()};
}

// The control of that shape as CodedTab makes it, in the language of
// LanguageIndex.
TestTab &Ready(std::array<Controls, 4> &set, uint8_t mode)
{
    Controls &c = set[size_t((mode >> 2) & 3)];
    if (!c.tab) {
        c.tab = CodedTab(mode);
        c.axes = AxesOf(*c.tab);
        return *c.tab;
    }
    TestTab &tab = *c.tab;
    tab.SetHost(nullptr);
    tab.Editor().Close();
    // A new control has followed no language yet and counts its ticks from
    // 0: the ticks that bring the control there run with English, as it was
    // made.
    const uint8_t language = LanguageIndex;
    LanguageIndex = LangEnglish;
    do
        tab.Tick();
    while (static_cast<const TabCoreFace &>(tab).TickCount() % 4 != 0);
    LanguageIndex = language;

    // The table as MakeTab leaves it, then coded as CodedTab codes it.
    const TableShape shape = ShapeOf(mode);
    CSheet &s = tab.Sheet(0);
    s.X().SetCount(shape.columns);
    s.X().SetMaxCount(shape.columns);
    s.Y().SetCount(shape.rows);
    s.Y().SetMaxCount(shape.rows);
    for (CAxe *a : {&s.X(), &s.Y(), &s.Data()})
        a->SetCode(QString());
    // The spacing rule remembers what AddTable's first pass left: the zeros
    // of new arrays spaced in the axes' first range.
    for (CAxe *a : {&s.X(), &s.Y()}) {
        a->SetMin(0);
        a->SetMax(100);
        std::fill(a->Values().begin(), a->Values().end(), 0);
        a->SetMovedPoint(-3);
    }
    tab.ValidateSheet(&s, DimFlag::X | DimFlag::Y);
    for (CAxe *a : {&s.X(), &s.Y()}) {
        a->SetMin(0);
        a->SetMax(100000);
    }
    for (int i = 0; i < 50; ++i)
        s.X().Values()[size_t(i)] = 100 * (i + 1);
    for (int j = 0; j < 30; ++j)
        s.Y().Values()[size_t(j)] = 10 * (j + 1);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            s.Data().Values()[size_t(j * 50 + i)] = j * 100 + i;
    s.X().SetCollapsed(shape.xCollapsed ? 1 : 0);
    s.Y().SetCollapsed(shape.yCollapsed ? 1 : 0);
    s.X().SetCursorIndex(c.axes[0]);
    s.X().SetCursorStart(c.axes[1]);
    s.X().SetFirstVisible(c.axes[2]);
    s.Y().SetCursorIndex(c.axes[3]);
    s.Y().SetCursorStart(c.axes[4]);
    s.Y().SetFirstVisible(c.axes[5]);
    s.SetLiveColumn(c.axes[6]);
    s.SetLiveRow(c.axes[7]);
    s.SetLiveState(c.axes[8]);
    s.SetLiveRowCoolant(c.axes[9]);
    s.SetLiveRowAir(c.axes[10]);
    s.Sel().Clear();
    tab.SelectTable(0);
    tab.ClearRedrawRequest();
    CodeTable(tab);
    if (++g_inputs % 64 == 0) {
        const std::vector<int> putBack = Fingerprint(tab), made = Fingerprint(*CodedTab(mode));
        const auto at = std::mismatch(putBack.begin(), putBack.end(), made.begin(), made.end());
        if (at.first != putBack.end())
            std::fprintf(stderr, "put back: field %d is %d, in a new control %d\n",
                         int(at.first - putBack.begin()), *at.first, at.second != made.end() ? *at.second : 0);
        FUZZ_CHECK(putBack == made);
    }
    return tab;
}

void CheckLimits(const TTabCore &tab)
{
    for (int i = 0; i < tab.SheetCount(); ++i) {
        const CSheet &s = tab.Sheet(i);
        FUZZ_CHECK(s.X().Count() >= 1 && s.X().Count() <= 50 && s.X().Count() <= s.X().MaxCount());
        FUZZ_CHECK(s.Y().Count() >= 1 && s.Y().Count() <= 30 && s.Y().Count() <= s.Y().MaxCount());
        for (const CAxe *a : {&s.X(), &s.Y()})
            for (int i = 0; i < a->Count(); ++i) {
                const int v = a->Values()[size_t(i)];
                FUZZ_CHECK(v >= a->Min() && v <= a->Max());
                if (i > 0)
                    FUZZ_CHECK(int64_t(v) - a->Values()[size_t(i - 1)] >= a->MinGap());
            }
        for (int r = 0; r < s.Y().Count(); ++r)
            for (int c = 0; c < s.X().Count(); ++c) {
                const int v = s.Data().Values()[size_t(r * 50 + c)];
                FUZZ_CHECK(v >= s.Data().Min() && v <= s.Data().Max());
            }
    }
}

bool SameTable(const CSheet &a, const CSheet &b)
{
    if (a.X().Count() != b.X().Count() || a.Y().Count() != b.Y().Count() ||
        a.X().Collapsed() != b.X().Collapsed() || a.Y().Collapsed() != b.Y().Collapsed())
        return false;
    for (int c = 0; c < a.X().Count(); ++c)
        if (a.X().Values()[size_t(c)] != b.X().Values()[size_t(c)])
            return false;
    for (int r = 0; r < a.Y().Count(); ++r)
        if (a.Y().Values()[size_t(r)] != b.Y().Values()[size_t(r)])
            return false;
    for (int r = 0; r < a.Y().Count(); ++r)
        for (int c = 0; c < a.X().Count(); ++c)
            if (a.Data().Values()[size_t(r * 50 + c)] != b.Data().Values()[size_t(r * 50 + c)])
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    return 0;
}

namespace {

// One paste of an input into tab (mode: its first byte; text: the rest).
void PasteOnce(TestTab &tab, uint8_t mode, const QByteArray &bytes, uint8_t shape)
{
    LanguageIndex = (mode & 16) ? 3 : 0;
    ClipboardGuard clip;
    if (mode & 1) {
        clip.clip.PutTextAndFormat(QString(), TabClipboardFormatName(tab.ClipboardFormat()), bytes);
    } else {
        clip.clip.SetText(platform::FromCp1250(bytes));
        if (mode & 2) {
            tab.Editor().Open(0, 0, QStringLiteral("12.5"));
            tab.Editor().SetCaret(2);
        } else {
            const int start = (mode >> 5) & 7;
            if (start == 7)
                SelectCells(tab, 49, 29, 49, 29);
            else
                SelectCells(tab, start * 2, start, start * 2 + 1, start + 1);
        }
    }
    tab.DoCommand(TabCommand::Paste);
    RunTicks(tab, 3);
    CheckLimits(tab);
    if (tab.Editor().EditOpen())
        FUZZ_CHECK(tab.Editor().EditText().size() <= 16);

    if (mode & 1) {
        // What the table now holds travels to a fresh control unchanged.
        tab.DoCommand(TabCommand::CopyTable);
        TestTab &fresh = Ready(g_fresh, shape);
        fresh.DoCommand(TabCommand::Paste);
        RunTicks(fresh, 3);
        FUZZ_CHECK(SameTable(*fresh.Current(), *tab.Current()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray separator("\0\0", 2);
    std::vector<QByteArray> pastes;
    for (qsizetype from = 0; from <= input.size() && pastes.size() < 8;) {
        qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            at = input.size();
        if (at > from)
            pastes.push_back(input.mid(from, at - from));
        from = at + separator.size();
    }
    if (pastes.empty())
        return 0;
    const uint8_t shape = uint8_t(uint8_t(pastes[0][0]) & 12);
    const uint8_t language = LanguageIndex;

    CountingHost host;
    MessageRecorder messages;
    LanguageIndex = LangEnglish;
    TestTab &tab = Ready(g_pasted, shape);
    tab.SetHost(&host);
    for (const QByteArray &paste : pastes)
        PasteOnce(tab, uint8_t(paste[0]), paste.mid(1), shape);
    tab.SetHost(nullptr);
    LanguageIndex = language;
    return 0;
}
