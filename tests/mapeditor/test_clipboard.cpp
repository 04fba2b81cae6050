// The map editor's copy and paste through the application's real clipboard
// under the offscreen platform: tables from one control into another of the
// same kind (resized on the way), plain text both ways, and graph images.
#include "mapeditor/core/sheet_text.h"
#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "platform/cp1250.h"
#include "platform/gui/tab_clipboard.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts TabChanged notifications, so the first test can check that one paste reports exactly one
// change.
struct Host : TabHost {
    int changed = 0;
    void TabChanged(TTabCore *) override { ++changed; }
    void TabSelected(TTabCore *) override {}
};

// Builds a tab with one table. Its value arrays use a row stride of 50, whatever the visible
// column count. Data cell (c, r) holds base + 10*r + c, so base 5000 gives 5012 at (2, 1).
struct Control {
    std::unique_ptr<TTab> tab;
    Control(int columns, int rows, int base)
    {
        InstallTabClipboard();
        tab = std::make_unique<TTab>(640, 400, CreateFlag::AllViews);
        tab->SetClipboardFormat(RegisterTabClipboardFormat(kSheetClipboardFormat));
        tab->AddTable("Servo", "RPM", "TPS", "Advance", columns, rows, SheetFlag::LiveCursor);
        CSheet &s = tab->Sheet(0);
        s.X().SetCode("RPM");
        s.Y().SetCode("TPS");
        s.Data().SetCode("ADV");
        // These maximum counts size the arrays filled below: 50 X values, 30 Y values and 30*50
        // data cells.
        s.X().SetMaxCount(50);
        s.Y().SetMaxCount(30);
        s.Y().SetMax(100000);
        s.X().SetMax(100000);
        s.Data().SetMin(-10000);
        s.Data().SetMax(10000);
        // With scale 0.1, a stored 11 is shown as 1.1. A pasted 1000.5 is stored as 10005.
        s.Data().SetScale(0.1);
        for (int i = 0; i < 50; ++i)
            s.X().Values()[size_t(i)] = 100 * (i + 1);
        for (int j = 0; j < 30; ++j)
            s.Y().Values()[size_t(j)] = 10 * (j + 1);
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 50; ++i)
                s.Data().Values()[size_t(j * 50 + i)] = base + j * 10 + i;
        tab->SelectTable(0);
    }
    CSheet &Sheet() { return *tab->Current(); }
    // Uses the same stride of 50 as the fill in the constructor, not the table's column count.
    int Cell(int c, int r) { return Sheet().Data().Values()[size_t(r * 50 + c)]; }
};

// Marks the block's cells as pending first. Bounds then runs on those flags, and Commit turns them
// into the selection using the table's hits.
void SelectBlock(TTabCore &tab, int c0, int r0, int c1, int r1)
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

TEST(Clipboard, TableTravelsToAnotherControlAndResizesIt)
{
    Host host;
    Control from(20, 12, 0);
    Control to(15, 10, 5000);
    to.tab->SetHost(&host);
    // A table copy puts both the sheet format and plain text on the clipboard.
    from.tab->DoCommand(TabCommand::CopyTable);

    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasText());
    ASSERT_TRUE(m->hasFormat(kSheetClipboardFormat));
    // The sheet format's bytes are decoded as cp1250 before being compared.
    const QString sheet = platform::FromCp1250(m->data(kSheetClipboardFormat));
    EXPECT_TRUE(sheet.startsWith("Label:\tServo\nLabelX:\tRPM\nLabelY:\tTPS\nLabelData:\tADV\n"
                                 "SizeX:\t20\nSizeY:\t12\nOnlyXY:\t\n\t100\t200"))
        << sheet.toStdString();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\t100\t200\t"));
    // Probing gives 3 after a table copy, but 1 after the plain cell copy in the next test.
    EXPECT_EQ(ClipboardProbeFormats(to.tab->ClipboardFormat()), 3);

    // The paste resizes the 15x10 target to the source's 20x12. X value 19 is 100*(19+1) = 2000.
    to.tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to.Sheet().X().Count(), 20);
    EXPECT_EQ(to.Sheet().Y().Count(), 12);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 20; ++c)
            ASSERT_EQ(to.Cell(c, r), from.Cell(c, r)) << c << "," << r;
    EXPECT_EQ(to.Sheet().X().Values()[19], 2000);
    EXPECT_EQ(host.changed, 1);
}

TEST(Clipboard, PlainTextBothWaysWithTheCzechComma)
{
    Control a(15, 10, 0);
    SelectBlock(*a.tab, 1, 1, 2, 2);
    // The language is switched to Czech only around the copy, so the decimal comma applies there
    // and the global is restored afterwards.
    const uint8_t language = LanguageIndex;
    LanguageIndex = LangCzech;
    a.tab->DoCommand(TabCommand::Copy);
    LanguageIndex = language;
    // Cells (1,1), (2,1), (1,2) and (2,2) store 11, 12, 21 and 22. At scale 0.1 these print as 1,1
    // 1,2 2,1 2,2.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,1\t1,2\n2,1\t2,2");
    EXPECT_EQ(ClipboardProbeFormats(a.tab->ClipboardFormat()), 1);

    // Text from another program: a spreadsheet's rows with units and
    // thousands blanks.
    Control b(15, 10, 0);
    // Without this, the stored 10005 would be above the maximum of 10000 set in Control.
    b.Sheet().Data().SetMax(100000);
    // Thousands blanks and units are dropped. 7 ms becomes 70 and -2.5 becomes -25. Cell (4,5)
    // keeps its own value, 0 + 50 + 4 = 54.
    QGuiApplication::clipboard()->setText("1 000,5\t7 ms\r\n-2.5\t%");
    // The single selected cell anchors the pasted 2x2 block at its top-left corner.
    SelectBlock(*b.tab, 3, 4, 3, 4);
    b.tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(b.Cell(3, 4), 10005);
    EXPECT_EQ(b.Cell(4, 4), 70);
    EXPECT_EQ(b.Cell(3, 5), -25);
    EXPECT_EQ(b.Cell(4, 5), 54); // the "%" field is empty
    EXPECT_EQ(b.Sheet().Sel().SelCount(), 3);
}

TEST(Clipboard, SheetThatCannotBeResizedIsRefusedWithAMessage)
{
    std::vector<platform::MessageRequest> seen;
    // Captures messages instead of showing them. It is restored before the assertions, so a
    // failing check cannot leave it installed.
    auto old = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        seen.push_back(r);
        return platform::MsgResult::Ok;
    });
    Control from(20, 10, 0);
    Control to(15, 10, 5000);
    // A fixed X count cannot take 20 columns, so the target keeps 15 columns and its old value
    // 5000 at (0, 0).
    to.Sheet().X().SetResizable(0);
    from.tab->DoCommand(TabCommand::CopyTable);
    to.tab->DoCommand(TabCommand::Paste);
    platform::SetMessageHandler(old);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Error");
    EXPECT_EQ(to.Sheet().X().Count(), 15);
    EXPECT_EQ(to.Cell(0, 0), 5000);
}

TEST(Clipboard, GraphImageIsExactlyTheGraphArea)
{
    Control a(15, 10, 0);
    a.tab->SetViewMode(TabView::Graph2D);
    a.tab->Render();
    const std::array<int, 4> &area = a.tab->Graph().GraphArea();
    // GraphArea holds four margins. Entries 0 and 1 come off the width, and 2 and 3 off the
    // height.
    const int w = a.tab->Width() - area[1] - area[0];
    const int h = a.tab->Height() - area[3] - area[2];
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // Saved to check that CopyGraph sets the tab's colour back.
    const TColor colour = a.tab->Color();
    // Cleared so that the image read afterwards cannot be left over from an earlier test.
    QGuiApplication::clipboard()->clear();
    a.tab->DoCommand(TabCommand::CopyGraph);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), w);
    EXPECT_EQ(image.height(), h);
    EXPECT_EQ(a.tab->Color(), colour); // the colour is set back
    // The image was drawn on white: its corner is the graph's background.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST(Clipboard, DirectRectangleCopyClipsToThePicture)
{
    InstallTabClipboard();
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(Qt::black);
    source.setPixelColor(10, 5, Qt::red);
    // The rectangle runs from (10, 5) to (20, 25), giving a 10x20 image whose origin is the red
    // pixel.
    ClipboardPutCanvasRect(source, 10, 5, 20, 25);
    QImage image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(10, 20));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    // The rectangle is cut off at the 40x30 picture, leaving 10x10.
    ClipboardPutCanvasRect(source, 30, 20, 100, 100);
    image = QGuiApplication::clipboard()->image();
    EXPECT_EQ(image.size(), QSize(10, 10));
}

} // namespace
