// Writes the seed corpora of the fuzz targets: small files and texts the
// program writes itself, and frames and records as the tests build them.
// Run it as "make_seeds <fuzz/corpus>" after a format changed; the fixtures
// of the tests (old parameter-file versions, damaged monitor sets) are
// copied beside them by hand.
#include "extmonitor/core/mon_builtin.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_items.h"
#include "link/host_frame.h"
#include "link/link_fixture.h"
#include "mainwindow/core/recent_files.h"
#include "mainwindow/core/settings.h"
#include "mapcore/test_commands_support.h"
#include "mapcore/test_table_fixture.h"
#include "mapeditor/core/sheet_text.h"
#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_set.h"
#include "platform/cp1250.h"
#include "platform/loader_socket.h"
#include "texts/lngstr.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Corpus root, set once in main from argv[1] before any writer runs; every Put builds its path
// below it, so it must be set first.
QString g_root;

// Writes bytes to g_root/target/name and creates the folder first. A file that cannot be opened or
// fully written is only reported on stderr, so the run goes on and still exits with 0.
void Put(const char *target, const char *name, const QByteArray &bytes)
{
    const QString dir = g_root + u'/' + QLatin1String(target);
    QDir().mkpath(dir);
    QFile f(dir + u'/' + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
}

// The bike code is put into the image before NewParams runs, as the param_file target's start set
// does with bike 0.
std::unique_ptr<ParamSet> DefaultSet(int bike)
{
    auto set = std::make_unique<ParamSet>();
    set->Image.SetByte(AdrbBikeCode, uint8_t(bike));
    NewParams(*set, -1);
    return set;
}

// Both seeds use the same fixed build stamp, so running the tool again gives the same bytes.
void ParamFiles()
{
    const BuildStamp stamp{QStringLiteral("Jan  1 2025"), QStringLiteral("12:00:00")};
    auto plain = DefaultSet(0);
    Put("param_file", "defaults_bike0.vrt", WriteParamFile(*plain, stamp));
    auto named = DefaultSet(7);
    const char name[] = "Red Racer 750";
    // Copies the 13 characters of the name and stops at the array's terminating NUL, which is not
    // written.
    for (int i = 0; name[i]; ++i)
        named->Image.SetByte(AdrbBikeName + i, uint8_t(name[i]));
    named->LabelVerze1 = QStringLiteral("TRV07");
    named->LabelVerze2 = QStringLiteral(" 3. 3.2018");
    named->LabelVerze3 = QStringLiteral("10:11");
    // The memo holds an empty line and a line with leading spaces and non-ASCII letters.
    named->MemoLines = {QStringLiteral("first line"), QString(), QStringLiteral("  \u010Dtvrt\u00FD")};
    Put("param_file", "named_with_memo.vrt", WriteParamFile(*named, stamp));
}

// A built-in layout, filled with a 4x3 logo picture, gets one extra text item. Its reference size
// is the layout's width and its height minus 16, while the window rectangle keeps the full height.
QByteArray MonitorSet(int layout)
{
    CMyGroup place;
    const BuiltInLayout built = BuiltInMonitorLayout(layout);
    const QImage logo(4, 3, QImage::Format_RGB32);
    FillBuiltInItems(place, built, &logo);
    auto *text = new CMyText();
    text->SetLeft(10);
    text->SetTop(10);
    text->SetWidth(80);
    text->SetHeight(20);
    place.Insert(text);
    place.SetOrigWidth(built.Width);
    place.SetOrigHeight(built.Height - 16);
    return EncodeMonitorSet(place, {built.Left, built.Top, built.Width, built.Height});
}

void MonitorSets()
{
    // Writes builtin1.vmx to builtin3.vmx. The Latin-1 name lives until the end of the full
    // expression, which covers the call to Put.
    for (int n = 1; n <= 3; ++n)
        Put("monitor_set", QStringLiteral("builtin%1.vmx").arg(n).toLatin1().constData(), MonitorSet(n));
    // A group with no items and a fixed window rectangle.
    CMyGroup empty;
    Put("monitor_set", "empty.vmx", EncodeMonitorSet(empty, {200, 320, 874, 392}));
}

void SettingsFiles()
{
    // The settings are stored below a temporary folder that is removed when dir goes out of scope,
    // so the application ini is read back inside this function. If it cannot be opened, no seed is
    // written and nothing is reported.
    QTemporaryDir dir;
    const AppFolders folders = InitAppFoldersBelow(dir.path());
    auto set = DefaultSet(0);
    QString fileName = QStringLiteral("/home/user/data.vrt");
    SettingsState state;
    state.IniFileDir = fileName;
    AddRecentFile(state.Recent, fileName);
    AddRecentFile(state.Recent, QStringLiteral("/home/user/\u010Derven\u00FD.vrt"));
    SettingsHost host;
    const int loaded = 0;
    SettingsContext ctx{folders, *set, fileName, state, host, loaded};
    StoreSettings(ctx);
    QFile app(folders.ApplicationIniPath);
    if (app.open(QIODevice::ReadOnly))
        Put("application_ini", "stored.ini", app.readAll());
    // A hand-written ini with CRLF line ends, a comment, a foreign section before BASIC, a
    // negative value and a key holding "->".
    Put("application_ini", "foreign_lines.ini",
        "; comment\r\n[OTHER]\r\nx=1\r\n[BASIC]\r\nLeft=-20\r\nComPort=0\r\nLanguage=2\r\n"
        "PageControl1->ActivePageIndex=4\r\nMenuHistory03=/a.vrt\r\n");
    Put("default_ini", "defaults.ini", WriteDefaultIni(set->Image, state.ExtraStoredBytes));
    // A few whitespace-separated numbers, a negative and a hex one among them, with no final
    // newline.
    Put("default_ini", "short.ini", "1 2 3\n 300 -1 0x10 7");
}

// Each seed starts with the mode byte that the sheet_paste target reads, followed by what
// CopyTable put on the clipboard for that table shape.
void SheetTexts()
{
    CountingHost host;
    ClipboardGuard clip;
    for (int mode : {1, 1 | 4, 1 | 8, 1 | 16}) {
        TableShape shape;
        shape.xCollapsed = (mode & 4) != 0;
        shape.yCollapsed = (mode & 8) != 0;
        auto tab = MakeTab(shape, &host);
        CSheet &s = *tab->Current();
        s.X().SetCode("RPM");
        s.Y().SetCode("TPS");
        s.Data().SetCode("ADV");
        // Bit 16 copies in language 3. English is set back after the copy, so the next shape and
        // later writers start from English.
        LanguageIndex = (mode & 16) ? 3 : 0;
        tab->DoCommand(TabCommand::CopyTable);
        LanguageIndex = LangEnglish;
        Put("sheet_paste", QStringLiteral("sheet_mode%1.txt").arg(mode).toLatin1().constData(),
            char(mode) + clip.clip.data);
        if (mode == 1)
            Put("sheet_paste", "plain_table.txt", char(0) + platform::ToCp1250(clip.clip.text));
    }
    // Mode 0x20 gives (0x20 >> 5) & 7 = 1, so the target selects cells from column 2, row 1 before
    // pasting. The text has a unit suffix, a space inside a number and a decimal comma.
    Put("sheet_paste", "plain_cells.txt", char(0x20) + QByteArray("12.5 ms\t7\n1 234\t-0,25"));
    // Mode 2 opens the cell editor with "12.5" and the caret at 2 before the paste.
    Put("sheet_paste", "editor.txt", char(2) + QByteArray("3,75\tx"));

    // Three pastes into one control: 10 rows, 1 row, then 10 rows that differ
    // from the first only in their first and last Y value, the first out of
    // order with the rest.
    auto rows = [](std::initializer_list<int> ys) {
        // Sheet text (mode byte 0x01) with 15 columns. SizeY is the count of Y values, the head
        // row holds X values 100 to 1500, and each row is a Y value with one data cell of 5.
        QByteArray text = "\x01Label:\tTable\nLabelX:\tRPM\nLabelY:\tTPS\nLabelData:\tADV\nSizeX:\t15\nSizeY:\t" +
                          QByteArray::number(int(ys.size())) + "\nOnlyXY:\t\n";
        for (int c = 0; c < 15; ++c)
            text += '\t' + QByteArray::number(100 * (c + 1));
        for (int y : ys)
            text += '\n' + QByteArray::number(y) + "\t5";
        return text;
    };
    // The length is given because a literal of two NULs read up to its first NUL would make an
    // empty separator.
    const QByteArray separator("\0\0", 2);
    Put("sheet_paste", "count_change_10_1_10_rows.txt",
        rows({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) + separator + rows({60}) + separator +
            rows({60, 20, 30, 40, 50, 60, 70, 80, 90, 110}));
}

// One control byte followed by the whole frame.
QByteArray Record(uint8_t control, const HostFrame &frame)
{
    return char(control) + QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

// RPM goes little-endian into bytes 2 and 3: 3000 = 0x0BB8 gives 0xB8, 0x0B. The check byte is
// computed last, over a frame whose other bytes are already set.
HostFrame LiveFrame(uint16_t rpm)
{
    HostFrame f{};
    f[0] = 0xB0;
    f[2] = uint8_t(rpm & 0xFF);
    f[3] = uint8_t(rpm >> 8);
    f[127] = 180;
    f[136] = 2;
    f[150] = kLinkProtocol;
    f[151] = FrameCheckByte(f.data());
    return f;
}

void UnitFrames()
{
    DeviceImage image;
    // i*7+3 truncated to a byte: byte 0 is 3, byte 1 is 10, byte 37 is 262 mod 256 = 6.
    for (int i = 0; i < DeviceImage::kSize; ++i)
        image.Bytes[size_t(i)] = uint8_t(i * 7 + 3);
    // Program: the identification, then the echoes of blocks 1 and 2.
    QByteArray program("\x01\x00\x03\xff", 4);
    program += Record(0, IdentReply(0x00, kLinkProtocol));
    program += Record(0, EchoOf(0x01, image));
    program += Record(0, EchoOf(0x02, image));
    Put("unit_frames", "program.bin", program);
    // Read: the identification and the first blocks, with a live frame.
    QByteArray read("\x03\x40\x00\xff", 4);
    read += Record(0, IdentReply(0x40, kLinkProtocol));
    read += Record(2, EchoOf(0x41, image));
    read += Record(0, LiveFrame(3000));
    Put("unit_frames", "read.bin", read);
    // Verify, hand-over and idle.
    QByteArray verify("\x02\x41\x00\xff", 4);
    verify += Record(0, EchoOf(0x41, image));
    Put("unit_frames", "verify.bin", verify);
    QByteArray handover("\x09\x00\x00\xff", 4);
    // This identification reply carries 89 in place of kLinkProtocol.
    handover += Record(0, IdentReply(0x00, 89));
    Put("unit_frames", "handover.bin", handover);
    QByteArray idle("\x00\x4c\x00\xfe", 4);
    idle += Record(0, EchoOf(0x4C, image));
    idle += Record(0, LiveFrame(12000));
    Put("unit_frames", "idle.bin", idle);
}

void LoaderRecords()
{
    // Each record is three 32-bit little-endian words: message, w and l, after one leading byte
    // per file.
    auto le = [](QByteArray &out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto rec = [&](QByteArray &out, uint32_t msg, int32_t w, int32_t l) {
        le(out, msg);
        le(out, uint32_t(w));
        le(out, uint32_t(l));
    };
    QByteArray line(1, char(0x08));
    // Loops over the 19 characters, newlines included; the literal's closing NUL is not part of
    // the QByteArray.
    for (char c : QByteArray("WMMON=ON\nWMMON=OFF\n"))
        rec(line, platform::kMsgMonitorChar, c, 0);
    Put("loader_stream", "monitor_lines.bin", line);
    QByteArray port(1, char(0x00));
    rec(port, platform::kMsgPortControl, -2, platform::kPortHandOverFresh);
    rec(port, platform::kMsgPortControl, -2, platform::kPortGivenBack);
    rec(port, platform::kMsgPortControl, 3, platform::kPortHandOverGoOn);
    rec(port, 0x406, 0, 0);
    Put("loader_stream", "port_control.bin", port);
    // From another copy: a relayed give-back and monitor character, the
    // common socket free, a relay of an unknown record.
    QByteArray copies(1, char(0x80 | 0x14));
    // The negative w keeps its bits through the uint32_t cast and is written as EF CD AB 89.
    rec(copies, platform::kMsgRelayed, int32_t(0x89ABCDEF), 0x12);
    rec(copies, platform::kMsgPortControl, 5, platform::kPortGivenBack);
    rec(copies, platform::kMsgRelayed, 1000, 0);
    rec(copies, platform::kMsgMonitorChar, 'x', 0);
    rec(copies, platform::kMsgCommonFree, 0, 0);
    rec(copies, platform::kMsgRelayed, 0, 0);
    rec(copies, platform::kMsgCommonFree, 0, 0);
    Put("loader_stream", "from_copies.bin", copies);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Set before QGuiApplication is constructed, since Qt picks its platform plugin then, so the
    // tool runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    g_root = QString::fromLocal8Bit(argv[1]);
    // The writers are independent, but each one sets LanguageIndex back to English before the next
    // runs.
    ParamFiles();
    MonitorSets();
    SettingsFiles();
    SheetTexts();
    UnitFrames();
    LoaderRecords();
    return 0;
}
