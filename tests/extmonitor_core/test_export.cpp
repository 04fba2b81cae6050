// The layout source export: the exact text for an empty and a small layout,
// the built-in layout given back row by row, and the file written only in
// the test mode.
#include "test_monfile_support.h"

#include "extmonitor/core/mon_builtin.h"
#include "extmonitor/core/mon_export.h"
#include "link/live_values.h"
#include "platform/messages.h"
#include "support/lib/special_files.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Tests for the layout source export: the text MonitorSourceText builds from a group and a window
// rectangle, and the two ways it reaches a file. kHead and Common hold the fixed fragments the
// expected texts are assembled from. An empty and a small layout are matched exactly or fragment
// by fragment, the built-in layout 1 is found again one item block after another in order, and the
// last test follows WriteMonitorSourceFile and StoreMonitorSource through the test-mode flag, the
// host's dialog, unwritable paths and the error message shown.
const char kHead[] =
    "//External Monitor Set******\n"
    "\t//Variables\n"
    "\tCMyText *t;\n"
    "\tCMyLabel *l;\n"
    "\tCMyValue *v;\n"
    "\tCMyIndicator *in;\n"
    "\tCMyComponent *p;\n"
    "\t//Position\n";

// Every exported item that is not a picture ends this way: its common values, the s pointer looked
// up by id, then the Insert. A skipped picture gets neither, which is why the small layout counts
// fewer Inserts than items.
QByteArray Common(const char *values)
{
    return QByteArray("\t\t//Common values...\n") + values +
           "\t\t//Insert...\n"
           "\tp->s=(CLngStr*)GetDef(p->id);\n"
           "\tPlace->Insert(p);\n"
           "\t\n";
}

} // namespace

TEST(LayoutExport, EmptyLayoutIsHeadPositionAndClear)
{
    CMyGroup place;
    place.SetOrigWidth(389);
    // A negative reference height is written as it stands, unclamped.
    place.SetOrigHeight(-3);
    // The Parent lines come from the rectangle passed to MonitorSourceText, not from the group;
    // origWidth and origHeight come from the group.
    const QByteArray expected = QByteArray(kHead) +
                                "\tParent->Left=-12;\n"
                                "\tParent->Top=117;\n"
                                "\tParent->Width=405;\n"
                                "\tParent->Height=236;\n"
                                "\tPlace->origWidth=389;\n"
                                "\tPlace->origHeight=-3;\n"
                                "\t\n"
                                "\t//Clear Place\n"
                                "\tPlace->FreeAll();\n"
                                "\t\n";
    // Even with no items, the FreeAll block is written, so loading the text clears the old items
    // first.
    EXPECT_EQ(MonitorSourceText(place, {-12, 117, 405, 236}), expected);
}

TEST(LayoutExport, SmallLayoutWritesEveryValueAsSignedNumbers)
{
    ResetLiveValueTable();
    CMyGroup place;
    place.SetOrigWidth(200);
    place.SetOrigHeight(100);
    auto *img = new CMyImage();
    img->SetBitmap(std::make_unique<QImage>(TestPicture()));
    place.Insert(img);
    auto *text = new CMyText();
    // Quotes, backslashes, line breaks and other control characters would
    // end the literal or the line: they are escaped, as is the second
    // question mark of a pair (a trigraph).
    text->SetStr(QStringLiteral("say \"hi\" C:\\x\r\n\tend\x01" "7 ?\?/"));
    SetBox(*text, 1, 2, 30, 12);
    // Colours are written as signed 32-bit values: 0xFF00000F is 4278190095, and less 2^32 that is
    // -16777201.
    text->SetColor(0xFF00000F);
    text->SetLtframe(0xFFFFFF);
    text->SetDkframe(0xC0C0C0);
    text->SetTextColor(0xFF0000);
    place.Insert(text);
    auto *label = new CMyLabel();
    label->SetId(1010);
    SetBox(*label, 5, 6, 54, 35);
    label->SetAlignV(-1);
    // 0x80000000 as a signed 32-bit value is -2147483648, the smallest int.
    label->SetColorMk(0x80000000);
    label->SetUnits(0);
    label->SetColor(0xFFFFFF);
    place.Insert(label);
    auto *indicator = new CMyIndicator();
    indicator->SetId(1160);
    // This style is written as Style=1, and the indicator's item header shows its kind as 8.
    indicator->SetStyle(CMyIndicator::Vertical);
    indicator->SetColorMk(0xFF0000);
    place.Insert(indicator);
    auto *value = new CMyValue();
    value->SetId(1020);
    value->SetColorMk(0);
    place.Insert(value);

    // A text item exports id 0 and kind 1, with the defaults a new text keeps for the fields not
    // set above, such as minh 12 and maxw 1000.
    const QByteArray common1 = Common(
        "\tp->Left=1;\n\tp->Top=2;\n\tp->Width=30;\n\tp->Height=12;\n\tp->focusable=1;\n"
        "\tp->Color=(TColor)-16777201;\n\tp->ltframe=(TColor)16777215;\n"
        "\tp->dkframe=(TColor)12632256;\n\tp->Down=0;\n\tp->TextColor=(TColor)16711680;\n"
        "\tp->AlignV=0;\n\tp->AlignH=0;\n\tp->rszable=1;\n\tp->nprable=0;\n\tp->ow=0;\n"
        "\tp->oh=0;\n\tp->minw=4;\n\tp->minh=12;\n\tp->maxw=1000;\n\tp->maxh=1000;\n"
        "\tp->id=0;\n\tp->kind=1;\n");
    const QByteArray expected =
        QByteArray(kHead) +
        "\tParent->Left=1;\n\tParent->Top=2;\n\tParent->Width=3;\n\tParent->Height=4;\n"
        "\tPlace->origWidth=200;\n\tPlace->origHeight=100;\n"
        "\t\n\t//Clear Place\n\tPlace->FreeAll();\n\t\n"
        "\t//Item 0 (0)\n"
        "\t\t//Picture skipped :(\n"
        "\t//Item 1 (1)\n"
        "\t\t//Text - create...\n"
        "\tt=new CMyText();\n"
        "\tt->SetStr(\"say \\\"hi\\\" C:\\\\x\\r\\n\\tend\\0017 ?\\?/\");\n"
        "\tp=t;\n" +
        common1;
    // Only the output up to the end of the text item is compared exactly; the later items are
    // checked by prefix and by contained fragments.
    const QByteArray text0 = MonitorSourceText(place, {1, 2, 3, 4});
    ASSERT_TRUE(text0.startsWith(expected)) << text0.left(expected.size() + 40).toStdString();

    const QByteArray rest = text0.mid(expected.size());
    const QByteArray labelPart =
        "\t//Item 2 (2)\n"
        "\t\t//Label - create...\n"
        "\tl=new CMyLabel();\n"
        "\tl->ColorMk=(TColor)-2147483648;\n"
        "\tl->units=0;\n"
        "\tp=l;\n"
        "\t\t//Common values...\n"
        "\tp->Left=5;\n\tp->Top=6;\n\tp->Width=54;\n\tp->Height=35;\n\tp->focusable=1;\n"
        "\tp->Color=(TColor)16777215;\n";
    EXPECT_TRUE(rest.startsWith(labelPart)) << rest.left(labelPart.size() + 40).toStdString();
    EXPECT_TRUE(rest.contains("\tp->AlignV=-1;\n\tp->AlignH=0;\n"));
    EXPECT_TRUE(rest.contains("\tp->id=1010;\n\tp->kind=2;\n"));
    EXPECT_TRUE(rest.contains("\t//Item 3 (8)\n\t\t//Indicator - create...\n\tin=new CMyIndicator();\n"
                              "\tin->Style=1;\n\tin->ColorMk=(TColor)16711680;\n\tp=in;\n"));
    EXPECT_TRUE(rest.contains("\t//Item 4 (4)\n\t\t//Value - create...\n\tv=new CMyValue();\n"
                              "\tv->ColorMk=(TColor)0;\n\tp=v;\n"));
    // Three Inserts follow the text item: those of the label, the indicator and the value. The
    // text's own Insert lies in common1, and the picture has none.
    EXPECT_EQ(rest.count("\tPlace->Insert(p);\n"), 3);
    EXPECT_TRUE(rest.endsWith("\tp->id=1020;\n\tp->kind=4;\n\t\t//Insert...\n"
                              "\tp->s=(CLngStr*)GetDef(p->id);\n\tPlace->Insert(p);\n\t\n"));
}

TEST(LayoutExport, BuiltInLayoutComesBackRowByRow)
{
    ResetLiveValueTable();
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    QImage logo = TestPicture();
    monitor.SetLogo(&logo);
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 1), 1);
    const QByteArray text = MonitorSourceText(monitor.Place(), {176, 117, 405, 236});
    const BuiltInLayout table = BuiltInMonitorLayout(1);

    EXPECT_TRUE(text.contains("\tParent->Width=405;\n\tParent->Height=236;\n"));
    EXPECT_TRUE(text.contains("\t//Item 0 (0)\n\t\t//Picture skipped :(\n\t//Item 1 (8)\n"));
    // Each header is searched from the end of the previous one, so the items must appear in table
    // order. Each block runs from its header to the next "//Item".
    qsizetype from = 0;
    for (size_t i = 0; i < table.items.size(); ++i) {
        SCOPED_TRACE(i);
        const BuiltInItem &row = table.items[i];
        const QByteArray head = "\t//Item " + QByteArray::number(qulonglong(i)) + " (" +
                                QByteArray::number(row.kind) + ")\n";
        const qsizetype at = text.indexOf(head, from);
        ASSERT_GE(at, from);
        from = at + head.size();
        if (row.kind == monkind::Image)
            continue;
        const QByteArray geometry = "\tp->Left=" + QByteArray::number(row.Left) + ";\n\tp->Top=" +
                                    QByteArray::number(row.Top) + ";\n\tp->Width=" +
                                    QByteArray::number(row.Width) + ";\n\tp->Height=" +
                                    QByteArray::number(row.Height) + ";\n";
        const qsizetype next = text.indexOf("\t//Item ", from);
        const QByteArray block = text.mid(from, next < 0 ? -1 : next - from);
        EXPECT_TRUE(block.contains(geometry)) << block.toStdString();
        // A text row exports id 0 whatever id its table row carries.
        EXPECT_TRUE(block.contains("\tp->id=" + QByteArray::number(row.kind == monkind::Text ? 0 : row.id) + ";\n"));
    }
    // Thirteen item headers, one for each row of layout 1, the logo included.
    EXPECT_EQ(text.count("\t//Item "), 13);
    EXPECT_EQ(text.count("\tt->SetStr(\"[km/h]\");\n"), 1);
}

TEST(LayoutExport, FileIsWrittenOnlyInTestMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    monitor.Place().Insert(new CMyValue());
    const QString path = dir.filePath("layout.cpp");

    // Without test mode nothing is written, and the call returns false.
    EXPECT_FALSE(WriteMonitorSourceFile(monitor, path, false));
    EXPECT_FALSE(QFile::exists(path));
    // Even in test mode, a path whose directory is missing fails.
    EXPECT_FALSE(WriteMonitorSourceFile(monitor, dir.filePath("no/such/dir/x.cpp"), true));

    ASSERT_TRUE(WriteMonitorSourceFile(monitor, path, true));
    // The file holds exactly the text MonitorSourceText gives for this rectangle.
    EXPECT_EQ(ReadAll(path), MonitorSourceText(monitor.Place(), {100, 50, 600, 400}));
    const QString fifo = dir.filePath("fifo.cpp");
    // A FIFO at the target path is refused and left a FIFO, not replaced by a regular file.
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    EXPECT_FALSE(WriteMonitorSourceFile(monitor, fifo, true));
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    // The popup command: its dialog, then the monitor's test mode decides.
    const QString second = dir.filePath("second.cpp");
    // A cancelled dialog writes nothing even in test mode. An accepted dialog writes nothing while
    // GlobalDiagnosticMode is 0; both are needed.
    host.dialogPath = second;
    host.dialogOk = false;
    monitorMembers.GlobalDiagnosticMode = 1;
    StoreMonitorSource(monitor);
    EXPECT_FALSE(QFile::exists(second));
    host.dialogOk = true;
    monitorMembers.GlobalDiagnosticMode = 0;
    StoreMonitorSource(monitor);
    EXPECT_FALSE(QFile::exists(second));
    monitorMembers.GlobalDiagnosticMode = 1;
    StoreMonitorSource(monitor);
    EXPECT_EQ(host.dialogFilter, QStringLiteral("C++ file|*.cpp"));
    EXPECT_EQ(host.dialogExt, QStringLiteral("*.cpp"));
    EXPECT_EQ(ReadAll(second), ReadAll(path));
    // Exporting leaves the group's items in place.
    EXPECT_EQ(monitor.Place().count(), 1);

    // A file that cannot be written is told with its reason, as every save.
    std::vector<platform::MessageRequest> shown;
    // The handler records each message instead of showing it; the previous handler is put back
    // afterwards.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    host.dialogPath = fifo;
    StoreMonitorSource(monitor);
    host.dialogPath = second;
    // A save to a writable path shows no message, so the single recorded message belongs to the
    // FIFO.
    StoreMonitorSource(monitor);
    platform::SetMessageHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(),
              "Save file error...\n" + fifo.toStdString() + ": it is a pipe (FIFO), not a regular file");
    EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}
