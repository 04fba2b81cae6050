#include "mainwindow/core/ini_file.h"
#include "support/lib/special_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kBasic = QStringLiteral("BASIC");

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

IniFile Parsed(const QByteArray &bytes)
{
    IniFile ini;
    ini.Parse(bytes);
    return ini;
}

} // namespace

TEST(IniInteger, DecimalOrHexWithPrefixElseNoNumber)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"  -7 ", true, -7},
        {"+3", true, 3},
        {"0", true, 0},
        {"007", true, 7},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"$ff", true, 255},
        {"-$10", true, -16},
        {"0xFFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"0x123456789", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
        {"1.5", false, 0},
        {"0x1G", false, 0},
    };
    for (const Case &c : cases) {
        int v = 12345;
        const bool ok = ParseIniInteger(QString::fromUtf8(c.text), &v);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, 12345) << c.text;  // untouched
    }
    int v = 0;
    EXPECT_FALSE(ParseIniInteger(QStringLiteral("\uFF11\uFF12"), &v));  // full-width digits
}

TEST(IniFile, ReadsKeysLiterallyFromTheirOwnSection)
{
    const IniFile ini = Parsed(
        "; comment=1\r\n"
        "Left=999\r\n"  // before any section: belongs to none
        "[basic]\r\n"
        "  PageControl1->ActivePageIndex  =  17  \r\n"
        "left=-5\r\n"
        "File= C:\\data\\race.vrt \r\n"
        "Bad=12x\r\n"
        "Empty=\r\n"
        "Eq=a=b\r\n"
        ";Top=3\r\n"
        "[OTHER]\r\n"
        "Width=640\r\n"
        "[BASIC]\r\n"
        "Height=480\r\n");

    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("PageControl1->ActivePageIndex"), 0), 17);
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Left"), 0), -5);  // case of names ignored
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("File"), QStringLiteral("d")),
              QStringLiteral("C:\\data\\race.vrt"));
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("Eq"), {}), QStringLiteral("a=b"));
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_TRUE(ini.HasKey(kBasic, QStringLiteral("Empty")));

    // Missing, not a number, commented out, in another section, or in a
    // second section of the same name: the default.
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Bad"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Empty"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Top"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Width"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Height"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("OTHER"), QStringLiteral("Width"), 0), 640);
    EXPECT_EQ(ini.ReadString(QStringLiteral("NONE"), QStringLiteral("Width"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(IniFile, RewriteKeepsEveryLineItDoesNotChange)
{
    IniFile ini = Parsed(
        "; kept comment\n"
        "[BASIC]\n"
        "Left=1\n"
        "Unknown->Key=keep me\n"
        "\n"
        "[OTHER]\n"
        "Left=2\n");
    ini.WriteInteger(kBasic, QStringLiteral("left"), 77);  // in place, the file's spelling replaced
    ini.WriteString(kBasic, QStringLiteral("CheckBoxExtMonitor->Checked"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("NEW"), QStringLiteral("A"), QStringLiteral("b"));
    EXPECT_EQ(ini.Serialize(), QByteArray("; kept comment\r\n"
                                          "[BASIC]\r\n"
                                          "left=77\r\n"
                                          "Unknown->Key=keep me\r\n"
                                          "CheckBoxExtMonitor->Checked=1\r\n"
                                          "\r\n"
                                          "[OTHER]\r\n"
                                          "Left=2\r\n"
                                          "\r\n"
                                          "[NEW]\r\n"
                                          "A=b\r\n"));

    IniFile fresh;
    fresh.WriteInteger(kBasic, QStringLiteral("Left"), -3);
    fresh.WriteInteger(kBasic, QStringLiteral("Top"), 4);
    EXPECT_EQ(fresh.Serialize(), QByteArray("[BASIC]\r\nLeft=-3\r\nTop=4\r\n"));
}

// Whatever a value holds (a path with a line break, blanks at its ends, a
// byte of a name that is not UTF-8), it reads back as it was written, and
// none adds a key or a line of its own. Values that read back as they stand
// are written as they stand, as older versions wrote and read them.
TEST(IniFile, EveryValueReadsBackAsWrittenAndNoKeyCanBeSmuggledIn)
{
    struct Case {
        QString value;
        QByteArray line;  // empty: only the value read back is checked
    };
    const Case cases[] = {
        {QStringLiteral("/tmp/new\nline.vrt"), "File=\"/tmp/new\\nline.vrt\""},
        {QStringLiteral("/tmp/a.vrt\r\nComPort=7\n[X]"), {}},
        {QStringLiteral("/a\rb"), {}},
        {QStringLiteral(" lead.vrt"), "File=\" lead.vrt\""},
        {QStringLiteral("trail.vrt\t"), {}},
        {QStringLiteral("\"quoted\""), {}},
        {QStringLiteral("\"/a\\n\\\""), {}},
        {QStringLiteral("C:\\data\\race.vrt"), "File=C:\\data\\race.vrt"},
        {QStringLiteral("/d/a\"b\".vrt"), "File=/d/a\"b\".vrt"},
        {QStringLiteral("/d/bad") + QChar(0xDCE9) + QStringLiteral("name.vrt"), "File=\"/d/bad\\udce9name.vrt\""},
        {QStringLiteral("/d/") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral(".vrt"), "File=/d/\xF0\x9F\x98\x80.vrt"},
        {QString(), "File="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        IniFile ini;
        ini.WriteString(kBasic, QStringLiteral("File"), c.value);
        ini.WriteInteger(kBasic, QStringLiteral("Left"), 1);
        const QByteArray bytes = ini.Serialize();
        if (!c.line.isEmpty()) {
            EXPECT_EQ(bytes, "[BASIC]\r\n" + c.line + "\r\nLeft=1\r\n");
        }
        EXPECT_EQ(bytes.count("\r\n"), 3);
        const IniFile back = Parsed(bytes);
        EXPECT_EQ(back.ReadString(kBasic, QStringLiteral("File"), QStringLiteral("none")), c.value);
        EXPECT_FALSE(back.HasKey(kBasic, QStringLiteral("ComPort")));
        EXPECT_EQ(back.ReadInteger(kBasic, QStringLiteral("Left"), 0), 1);
    }

    // What only looks quoted (an older version wrote it as it stood) is
    // taken as it stands.
    for (const char *raw : {"\"C:\\x\"", "\"a\"b\"", "\"", "\"\\u12\""}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(Parsed(QByteArray("[BASIC]\r\nFile=") + raw + "\r\n")
                      .ReadString(kBasic, QStringLiteral("File"), {}),
                  QString::fromUtf8(raw));
    }
}

TEST(IniFile, TextIsUtf8AndAnOlderWindows1250FileStillReads)
{
    // Paths outside any 8-bit code page are kept as they are.
    const QString cyrillic = QString::fromUtf8("/home/\u044F/\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B/race.vrt");
    const QByteArray utf8 = "[BASIC]\r\nFile=" + cyrillic.toUtf8() + "\r\nX=\xC4\x8D\xE6\x97\xA5\r\n";
    IniFile ini = Parsed(utf8);
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("File"), {}), cyrillic);
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("X"), {}), QString::fromUtf8("\u010D\u65E5"));
    EXPECT_EQ(ini.Serialize(), utf8);
    ini.WriteString(kBasic, QStringLiteral("Y"), QString::fromUtf8("\u00F8\u00E5\u00F1\u00E8"));
    EXPECT_TRUE(ini.Serialize().endsWith("Y=\xC3\xB8\xC3\xA5\xC3\xB1\xC3\xA8\r\n"));

    // A byte-order mark at the start is passed over.
    EXPECT_EQ(Parsed("\xEF\xBB\xBF[BASIC]\r\nLeft=3\r\n").ReadInteger(kBasic, QStringLiteral("Left"), 0), 3);

    // A file that is not valid UTF-8 is Windows-1250 ("\u0160\u00E1rka" and
    // "\u010De\u0161tina"). What is not changed keeps its bytes; a value
    // changed is written as UTF-8.
    const QByteArray windows1250 = "[BASIC]\r\nFile=/d/\x8A\xE1rka.vrt\r\nX=\xE8" "e\x9Atina\r\n";
    IniFile old = Parsed(windows1250);
    EXPECT_EQ(old.ReadString(kBasic, QStringLiteral("File"), {}), QString::fromUtf8("/d/\u0160\u00E1rka.vrt"));
    EXPECT_EQ(old.ReadString(kBasic, QStringLiteral("X"), {}), QString::fromUtf8("\u010De\u0161tina"));
    old.WriteString(kBasic, QStringLiteral("File"), QString::fromUtf8("/d/\u0160\u00E1rka.vrt"));
    EXPECT_EQ(old.Serialize(), windows1250);
    old.WriteString(kBasic, QStringLiteral("X"), QString::fromUtf8("\u010De\u0161tina!"));
    EXPECT_EQ(old.Serialize(), QByteArray("[BASIC]\r\nFile=/d/\x8A\xE1rka.vrt\r\n"
                                          "X=\xC4\x8D" "e\xC5\xA1tina!\r\n"));
}

// One line that is not UTF-8 (a hand edit, a line pasted from an older
// file) is read as Windows-1250 alone: every other line keeps its UTF-8
// text, and every line not changed is written back byte for byte.
TEST(IniFile, EachLineIsReadOnItsOwnAndKeptAsItWasRead)
{
    const QString folder = QString::fromUtf8("/home/u/\u017Dlu\u0165ou\u010Dk\u00FD");
    const QString horse = QString::fromUtf8("\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148");
    const QByteArray bytes = "\xEF\xBB\xBF[BASIC]\r\n"
                             "MenuHistory00=" + (folder + QStringLiteral("/tune.vrt")).toUtf8() + "\r\n"
                             "Mine=" + horse.toUtf8() + "\n"
                             "Note=caf\xE9 \x9A\r\n"            // Windows-1250: "caf\u00E9 \u0161"
                             "Left=0x10\r\n"
                             "Top= 7 \r\n"
                             "; \xFF\xFE\r\n"                    // a comment that no code page holds
                             "Lone=\xC5\r\n";                     // a UTF-8 character cut short
    IniFile ini = Parsed(bytes);
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("MenuHistory00"), {}), folder + QStringLiteral("/tune.vrt"));
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("Mine"), {}), horse);
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("Note"), {}), QString::fromUtf8("caf\u00E9 \u0161"));
    EXPECT_EQ(ini.ReadString(kBasic, QStringLiteral("Lone"), {}), QString::fromUtf8("\u0139"));
    EXPECT_EQ(ini.ReadInteger(kBasic, QStringLiteral("Left"), 0), 16);

    // Written again with the values they hold, the lines stay as they were
    // (line ends become CR LF).
    for (const char *key : {"MenuHistory00", "Mine", "Note", "Lone", "Top"})
        ini.WriteString(kBasic, QLatin1String(key), ini.ReadString(kBasic, QLatin1String(key), {}));
    ini.WriteInteger(kBasic, QStringLiteral("Left"), 16);
    QByteArray expected = bytes;
    expected.replace(horse.toUtf8() + "\n", horse.toUtf8() + "\r\n");
    EXPECT_EQ(ini.Serialize(), expected);

    // A changed value is written as UTF-8; the other lines keep their bytes.
    ini.WriteString(kBasic, QStringLiteral("Note"), QString::fromUtf8("caf\u00E9 \u0161!"));
    ini.WriteInteger(kBasic, QStringLiteral("Left"), 17);
    expected.replace("Note=caf\xE9 \x9A", "Note=caf\xC3\xA9 \xC5\xA1!");
    expected.replace("Left=0x10", "Left=17");
    EXPECT_EQ(ini.Serialize(), expected);
    IniFile again = Parsed(ini.Serialize());
    EXPECT_EQ(again.ReadString(kBasic, QStringLiteral("Mine"), {}), horse);
    EXPECT_EQ(again.ReadString(kBasic, QStringLiteral("Note"), {}), QString::fromUtf8("caf\u00E9 \u0161!"));
}

TEST(IniFile, ValueReadIsTheValueTheNextStoreWrites)
{
    // A lone CR ends a line as LF does, so no value holds a line break that
    // the next store would cut; reading, storing and reading again gives
    // the same value and, from the first store on, the same bytes.
    struct Case {
        QByteArray bytes;
        QString value;
    };
    const Case cases[] = {
        {"[BASIC]\r\nFile=\r/a.vrt\r\n", QString()},
        {"[BASIC]\r\nFile=/a\rComPort=7\r\n", QStringLiteral("/a")},
        {"[BASIC]\r\nFile=/a.vrt\r\r\n", QStringLiteral("/a.vrt")},
        {"[BASIC]\rFile=/a.vrt\r", QStringLiteral("/a.vrt")},
        {"[BASIC]\nFile= /a.vrt \n", QStringLiteral("/a.vrt")},
        {"[BASIC]\r\nFile=/\xE8.vrt\r\n", QString::fromUtf8("/\u010D.vrt")},
        {QByteArray("[BASIC]\r\nFile=/a\0b\r\n", 20), QString::fromUtf8("/a\0b", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        IniFile ini = Parsed(c.bytes);
        const QString first = ini.ReadString(kBasic, QStringLiteral("File"), QStringLiteral("none"));
        EXPECT_EQ(first, c.value);
        ini.WriteString(kBasic, QStringLiteral("File"), first);
        const QByteArray stored = ini.Serialize();
        IniFile again = Parsed(stored);
        EXPECT_EQ(again.ReadString(kBasic, QStringLiteral("File"), QStringLiteral("none")), first);
        again.WriteString(kBasic, QStringLiteral("File"), first);
        EXPECT_EQ(again.Serialize(), stored);
    }
    EXPECT_EQ(Parsed("[BASIC]\r\nFile=/a\rComPort=7\r\n").ReadInteger(kBasic, QStringLiteral("ComPort"), 0), 7);
}

TEST(IniFile, SaveReplacesTheFileAndLoadRefusesMissingOrHugeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("application.ini"));

    IniFile missing(path);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.ReadInteger(kBasic, QStringLiteral("Left"), 5), 5);

    IniFile ini(path);
    ini.WriteInteger(kBasic, QStringLiteral("Left"), 10);
    platform::FileError error;
    ASSERT_TRUE(ini.Save(&error)) << int(error.fault);
    EXPECT_EQ(ReadAll(path), QByteArray("[BASIC]\r\nLeft=10\r\n"));

    IniFile back(path);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.ReadInteger(kBasic, QStringLiteral("Left"), 0), 10);

    // A FIFO in its place is not replaced by a plain file.
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    IniFile onFifo(fifo);
    onFifo.WriteInteger(kBasic, QStringLiteral("Left"), 1);
    EXPECT_FALSE(onFifo.Save(&error));
    EXPECT_EQ(error.fault, platform::FileFault::Fifo);
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_FALSE(onFifo.Load());  // and not read: nobody writes into it

    IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/application.ini")));
    nowhere.WriteInteger(kBasic, QStringLiteral("Left"), 1);
    error = {};
    EXPECT_FALSE(nowhere.Save(&error));
    EXPECT_EQ(error.fault, platform::FileFault::FolderMissing);

    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("[BASIC]\r\nLeft=3\r\n");
        big.write(QByteArray(int(IniFile::kMaxFileSize), ' '));
    }
    IniFile huge(path);
    EXPECT_FALSE(huge.Load());
    EXPECT_EQ(huge.ReadInteger(kBasic, QStringLiteral("Left"), 9), 9);
}
