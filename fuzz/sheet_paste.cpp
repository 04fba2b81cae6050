// The clipboard texts of the map editor on any bytes: the sheet exchange
// text (a whole table with its codes and sizes) and the plain tab-separated
// text, pasted into a table, or into the open cell editor. Whatever is
// pasted, the table keeps its counts and values within their limits; a table
// that took a sheet, copied and pasted into a fresh control, arrives there
// unchanged.
//
// The first byte chooses: bit 0 the sheet text (else the plain text), bit 1
// an open cell editor, bit 2 a collapsed X axis, bit 3 a collapsed Y axis,
// bit 4 the Czech decimal comma; bits 5 to 7 where the selection starts.
#include "fuzz_support.h"

#include "mapcore/test_commands_support.h"
#include "mapcore/test_table_fixture.h"
#include "mapeditor/core/sheet_text.h"
#include "platform/cp1250.h"
#include "texts/lngstr.h"

#include <memory>

namespace {

std::unique_ptr<TestTab> CodedTab(uint8_t mode)
{
    TableShape shape;
    shape.xCollapsed = (mode & 4) != 0;
    shape.yCollapsed = (mode & 8) != 0;
    auto tab = MakeTab(shape);
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    s.X().SetCode("RPM");
    s.Y().SetCode("TPS");
    s.Data().SetCode("ADV");
    return tab;
}

void CheckLimits(const TTabCore &tab)
{
    for (int i = 0; i < tab.SheetCount(); ++i) {
        const CSheet &s = tab.Sheet(i);
        FUZZ_CHECK(s.X().Count() >= 1 && s.X().Count() <= 50 && s.X().Count() <= s.X().MaxCount());
        FUZZ_CHECK(s.Y().Count() >= 1 && s.Y().Count() <= 30 && s.Y().Count() <= s.Y().MaxCount());
        for (int c = 0; c < s.X().Count(); ++c)
            FUZZ_CHECK(s.X().Values()[size_t(c)] >= s.X().Min() && s.X().Values()[size_t(c)] <= s.X().Max());
        for (int r = 0; r < s.Y().Count(); ++r)
            FUZZ_CHECK(s.Y().Values()[size_t(r)] >= s.Y().Min() && s.Y().Values()[size_t(r)] <= s.Y().Max());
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const uint8_t language = LanguageIndex;
    LanguageIndex = (mode & 16) ? 3 : 0;

    ClipboardGuard clip;
    CountingHost host;
    MessageRecorder messages;
    auto tab = CodedTab(mode);
    tab->SetHost(&host);
    if (mode & 1) {
        clip.clip.PutTextAndFormat(QString(), TabClipboardFormatName(tab->ClipboardFormat()), bytes);
    } else {
        clip.clip.SetText(platform::FromCp1250(bytes));
        if (mode & 2) {
            tab->Editor().Open(0, 0, QStringLiteral("12.5"));
            tab->Editor().SetCaret(2);
        } else {
            const int start = (mode >> 5) & 7;
            if (start == 7)
                SelectCells(*tab, 49, 29, 49, 29);
            else
                SelectCells(*tab, start * 2, start, start * 2 + 1, start + 1);
        }
    }
    tab->DoCommand(TabCommand::Paste);
    RunTicks(*tab, 3);
    CheckLimits(*tab);
    if (tab->Editor().EditOpen())
        FUZZ_CHECK(tab->Editor().EditText().size() <= 16);

    if (mode & 1) {
        // What the table now holds travels to a fresh control unchanged.
        tab->DoCommand(TabCommand::CopyTable);
        auto fresh = CodedTab(uint8_t(mode & 12));
        fresh->DoCommand(TabCommand::Paste);
        RunTicks(*fresh, 3);
        FUZZ_CHECK(SameTable(*fresh->Current(), *tab->Current()));
    }
    LanguageIndex = language;
    return 0;
}
