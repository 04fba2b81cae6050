/*
 * Exercises the main window's settings layer: LoadSettings, StoreSettings and the helpers for the
 * default file's image text, the page code, the diagnostic marker and the message boxes. A Form
 * bundles a temporary data folder, a ParamSet, the file name, a SettingsState and a
 * FakeSettingsHost that records what is done to the window, all bound into one SettingsContext.
 * Loading fills those members and the host from the application and default settings files.
 * Storing writes them back, keeps lines it does not own, and reports each file it could not write
 * with its reason. LanguageIndex is a global that many tests change, so the Settings fixture saves
 * and restores it around each test.
 */
#include "mainwindow/core/ini_file.h"
#include "mainwindow/core/settings.h"
#include "params/defaults.h"
#include "params/param_set.h"
#include "support/lib/child_process.h"
#include "support/lib/file_size_limit.h"
#include "support/lib/special_files.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// A missing or unreadable file gives an empty array, so callers compare against expected bytes
// without a separate existence check.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_ macros in a void helper return only from this helper, not from the test. A failed write
// therefore records a fatal failure, but the caller keeps running.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Records what the settings do to the window.
struct FakeSettingsHost : SettingsHost {
    // These starting bounds are what the fresh-machine test expects to find after a load that has
    // no stored keys.
    QRect Bounds{100, 50, 800, 600};
    int Page = 0;
    int InjTable = 0;
    bool ExtChecked = false;
    bool ExtWindowVisible = false;
    bool Updating = false;
    // Records whether SetUpdating(true) was in force at the moment the check box was set. This
    // lets the tests prove that the load wraps that change in the updating state.
    bool CheckedWhileUpdating = false;
    // Holds the host actions in the order they happen. Tests compare the first two entries with
    // "bounds" and "fit", and the rest with the table and page selections.
    QStringList Calls;
    QString MonitorPath;
    QString MonitorWriteFails;  // the reason the layout's write gives, if it fails

    QRect WindowBounds() const override { return Bounds; }
    void SetWindowBounds(const QRect &r) override
    {
        Bounds = r;
        Calls << QStringLiteral("bounds");
    }
    void FitFormToScreen() override { Calls << QStringLiteral("fit"); }
    int ActivePageIndex() const override { return Page; }
    void SetActivePageIndex(int p) override
    {
        Page = p;
        Calls << QStringLiteral("page %1").arg(p);
    }
    int InjectionTableIndex() const override { return InjTable; }
    void SelectInjectionTable(int t) override
    {
        InjTable = t;
        Calls << QStringLiteral("table %1").arg(t);
    }
    bool ExtMonitorChecked() const override { return ExtChecked; }
    void SetExtMonitorChecked(bool c) override
    {
        ExtChecked = c;
        CheckedWhileUpdating = Updating;
    }
    void SetUpdating(bool u) override { Updating = u; }
    bool ExtMonitorWindowVisible() const override { return ExtWindowVisible; }
    // With MonitorWriteFails empty, the write succeeds and leaves the bytes "layout" at the path
    // it was given. Otherwise it reports that text through *error.
    bool WriteMonitorLayout(const QString &path, QString *error) override
    {
        MonitorPath = path;
        if (!MonitorWriteFails.isEmpty()) {
            *error = MonitorWriteFails;
            return false;
        }
        WriteAll(path, "layout");
        return true;
    }
};

// A main form's worth of settings members in a temporary data folder.
struct Form {
    // Declared first, so it exists before the constructor derives Folders from its path and is
    // destroyed after every member that uses those paths.
    QTemporaryDir Dir;
    AppFolders Folders;
    std::unique_ptr<ParamSet> Params = std::make_unique<ParamSet>();
    QString FileName;
    SettingsState State;
    FakeSettingsHost Host;
    int MonitorLayoutLoaded = 0;
    // Ctx binds references to the members declared above it, which are therefore already
    // constructed. *Params dereferences the unique_ptr made one line earlier.
    SettingsContext Ctx{Folders, *Params, FileName, State, Host, MonitorLayoutLoaded};

    Form()
    {
        // Folders is assigned after Ctx has bound a reference to it, so Ctx sees these paths and
        // any later reassignment, such as b.Folders = a.Folders.
        Folders = InitAppFoldersBelow(Dir.path());
        Params->ComPort = 1;
        Params->Image.SetByte(AdrbBikeCode, 0);
        // Gives the image the defaults for bike code 0. The bike-code test repeats these same
        // three steps to build its expected image.
        NewParams(*Params, -1);
    }
    QString AppIni() const { return Folders.ApplicationIniPath; }
    QString DefIni() const { return Folders.DefaultIniPath; }
};

class Settings : public ::testing::Test {
protected:
    // LoadSettings and several tests write LanguageIndex, so it is saved here and restored in
    // TearDown to keep one test's language out of the next.
    void SetUp() override { savedLanguage_ = LanguageIndex; }
    void TearDown() override { LanguageIndex = savedLanguage_; }

private:
    uint8_t savedLanguage_ = 0;
};

// Fills byte i with (i*7+salt) mod 256, so salt 5 gives byte 2 the value 19. It then sets bike
// code 3, which the load accepts. Different salts give distinct images that survive loading
// unchanged.
DeviceImage PatternImage(int salt)
{
    DeviceImage img;
    for (int i = 0; i < DeviceImage::kSize; ++i)
        img.Bytes[size_t(i)] = uint8_t((i * 7 + salt) & 0xFF);
    img.SetByte(AdrbBikeCode, 3);
    return img;
}

} // namespace

// With no settings file in the data folder, values that have no stored key get fixed starting
// values: an empty file name, NewInstal 1 and the monitor flag 0. The bounds, COM port and image
// stay as the form had them.
TEST_F(Settings, FreshMachineKeepsTheFormsValues)
{
    Form f;
    LanguageIndex = LangGerman;
    f.Host.Page = 0;
    f.State.NewInstal = 7;
    f.State.ExtMonVisible = 5;
    f.FileName = QStringLiteral("stale");
    const DeviceImage before = f.Params->Image;

    LoadSettings(f.Ctx);

    EXPECT_EQ(f.Host.Bounds, QRect(100, 50, 800, 600));
    // The host still receives SetWindowBounds and then FitFormToScreen, first and in that order,
    // even though the bounds it is given are its own.
    EXPECT_EQ(f.Host.Calls.mid(0, 2), (QStringList{QStringLiteral("bounds"), QStringLiteral("fit")}));
    EXPECT_EQ(f.Params->ComPort, 1);
    EXPECT_EQ(LanguageIndex, 1);
    EXPECT_EQ(f.FileName, QString());
    EXPECT_EQ(f.State.ExtMonVisible, 0);
    EXPECT_EQ(f.State.NewInstal, 1);
    EXPECT_EQ(f.State.Recent.MenuHistoryCount, 0);
    EXPECT_EQ(f.Params->CurrentPage, 0);
    EXPECT_EQ(f.Params->Image, before);
    EXPECT_FALSE(QFile::exists(f.AppIni()));  // loading writes nothing
}

TEST_F(Settings, ReadRulesOfTheStoredKeys)
{
    struct Case {
        const char *lines;
        int comPort, comPortAuto, language;
    };
    // The form starts with ComPort 1, ComPortAuto 4, language 3.
    const Case cases[] = {
        {"ComPort=0\r\nLanguage=2\r\n", -1, 4, 0},  // automatic port; French read as English
        {"ComPort=5\r\nComPortAuto=2\r\nLanguage=1\r\n", 5, 2, 1},
        {"ComPort=-2\r\nLanguage=0\r\n", -2, 4, 0},
        {"ComPort=COM3\r\nComPortAuto=\r\nLanguage=x\r\n", 1, 4, 3},  // not numbers: defaults
        {"ComPort=0x0A\r\n", 10, 4, 3},
    };
    // Each case uses a fresh Form, so no value carries over. ComPortAuto 4 and LangCzech are the
    // values that a key that is not a number must leave alone.
    for (const Case &c : cases) {
        Form f;
        f.Params->ComPortAuto = 4;
        LanguageIndex = LangCzech;
        WriteAll(f.AppIni(), QByteArray("[BASIC]\r\n") + c.lines);
        LoadSettings(f.Ctx);
        // ComPort 0 reads as -1 and a negative value is taken as written. "0x0A" parses as
        // hexadecimal 10, while "COM3" is not a number and keeps the form's 1.
        EXPECT_EQ(f.Params->ComPort, c.comPort) << c.lines;
        EXPECT_EQ(f.Params->ComPortAuto, c.comPortAuto) << c.lines;
        // Language 2 comes back as 0, and "x" keeps LangCzech, which these cases give as 3.
        EXPECT_EQ(LanguageIndex, c.language) << c.lines;
    }
}

TEST(PageCode, InjectionPageCarriesItsTable)
{
    struct Case {
        int page, table, code;
    };
    // Codes 2 to 6 all belong to page 2, one for each injection table 0 to 4. Every later page is
    // therefore shifted by four: page 3 is 7, page 13 is 17 and page 14 is 18. A table given with
    // any other page is dropped, so page 0 with table 3 is still code 0.
    const Case cases[] = {
        {0, 3, 0}, {1, 0, 1}, {2, 0, 2}, {2, 1, 3}, {2, 4, 6}, {3, 0, 7}, {13, 2, 17}, {14, 0, 18},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodePageCode(c.page, c.table), c.code) << c.page << "/" << c.table;
        const PageChoice back = DecodePageCode(c.code);
        EXPECT_TRUE(back.Valid);
        EXPECT_EQ(back.Page, c.page);
        // Decoding gives -1 as the table for every page but 2, so a round trip keeps the table
        // only where it has a code.
        EXPECT_EQ(back.InjectionTable, c.page == 2 ? c.table : -1);
    }
    // A table index without a code of its own is stored as the first table,
    // so it cannot read back as another page.
    EXPECT_EQ(EncodePageCode(2, 5), 2);
    EXPECT_EQ(EncodePageCode(2, -1), 2);
    // Codes that name no page.
    EXPECT_FALSE(DecodePageCode(-1).Valid);
    // 19 is one past 18, the code of page 14, the last page the cases above decode.
    EXPECT_FALSE(DecodePageCode(19).Valid);
}

TEST_F(Settings, StoredPageIsShownWithItsInjectionTable)
{
    struct Case {
        const char *line;
        int startPage;
        int page;
        QStringList calls;  // after "bounds", "fit"
    };
    // Code 3 decodes as page 2 with table 1, so the host gets the table before the page. Code 17
    // is page 13 and needs no table call.
    const Case cases[] = {
        {"PageControl1->ActivePageIndex=3", 0, 2, {QStringLiteral("table 1"), QStringLiteral("page 2")}},
        {"PageControl1->ActivePageIndex=17", 0, 13, {QStringLiteral("page 13")}},
        {"PageControl1->ActivePageIndex=1", 5, 1, {QStringLiteral("page 1")}},
        // Codes that name no page leave the page shown.
        {"PageControl1->ActivePageIndex=-4", 5, 5, {}},
        {"PageControl1->ActivePageIndex=40", 5, 5, {}},
        // No key: the page shown now stays (with its table).
        {"", 5, 5, {QStringLiteral("page 5")}},
    };
    for (const Case &c : cases) {
        Form f;
        f.Host.Page = c.startPage;
        WriteAll(f.AppIni(), QByteArray("[BASIC]\r\n") + c.line + "\r\n");
        LoadSettings(f.Ctx);
        // CurrentPage follows the page that ends up shown, including when an invalid code left the
        // host untouched.
        EXPECT_EQ(f.Params->CurrentPage, c.page) << c.line;
        EXPECT_EQ(f.Host.Page, c.page) << c.line;
        // A missing key sets the shown page again, giving "page 5", while a code that names no
        // page makes no call at all.
        EXPECT_EQ(f.Host.Calls.mid(2), c.calls) << c.line;
    }
}

TEST_F(Settings, CheckBoxesFileNamesAndFlags)
{
    Form f;
    f.Params->Record.GreenInjectionLook = 0;
    // A stored 2 counts as checked, and the Visible value becomes a flag. IniFileDir also seeds
    // the open and save dialog names, and the negative Left is kept as written.
    WriteAll(f.AppIni(), "[BASIC]\r\n"
                         "CheckBoxExtMonitor->Checked=2\r\n"
                         "CheckBoxZobrMs_Uni->Checked=1\r\n"
                         "FormEM->Visible=1\r\n"
                         "NEWINSTAL=0\r\n"
                         "File=/home/rider/street.vrt\r\n"
                         "IniFileDir=/home/rider/last.vrt\r\n"
                         "Left=-20\r\nTop=30\r\nWidth=1024\r\nHeight=700\r\n");
    LoadSettings(f.Ctx);
    EXPECT_TRUE(f.Host.ExtChecked);
    // The check box is set while the host is updating, and the updating state is off again once
    // the load returns.
    EXPECT_TRUE(f.Host.CheckedWhileUpdating);
    EXPECT_FALSE(f.Host.Updating);
    EXPECT_EQ(f.Params->Record.GreenInjectionLook, 1);
    EXPECT_EQ(f.State.ExtMonVisible, 1);
    EXPECT_EQ(f.State.NewInstal, 0);
    EXPECT_EQ(f.FileName, QStringLiteral("/home/rider/street.vrt"));
    EXPECT_EQ(f.State.IniFileDir, QStringLiteral("/home/rider/last.vrt"));
    EXPECT_EQ(f.State.OpenDialogFileName, f.State.IniFileDir);
    EXPECT_EQ(f.State.SaveDialogFileName, f.State.IniFileDir);
    EXPECT_EQ(f.Host.Bounds, QRect(-20, 30, 1024, 700));

    // A missing check-box key keeps the box's state.
    Form g;
    g.Host.ExtChecked = true;
    g.Params->Record.GreenInjectionLook = 1;
    // "0x" is not a number, so it acts like a missing key. CheckBoxZobrMs_Uni is absent, so
    // GreenInjectionLook keeps 1.
    WriteAll(g.AppIni(), "[BASIC]\r\nCheckBoxExtMonitor->Checked=0x\r\n");
    LoadSettings(g.Ctx);
    EXPECT_TRUE(g.Host.ExtChecked);
    EXPECT_EQ(g.Params->Record.GreenInjectionLook, 1);

    // The monitor's visible flag is a flag, whatever number stands there.
    for (const auto &[stored, flag] : {std::pair{"5", 1}, std::pair{"-1", 1}, std::pair{"0", 0}}) {
        Form h;
        WriteAll(h.AppIni(), QByteArray("[BASIC]\r\nFormEM->Visible=") + stored + "\r\n");
        LoadSettings(h.Ctx);
        EXPECT_EQ(h.State.ExtMonVisible, flag) << stored;
    }
}

TEST_F(Settings, RecentListCountsUpToTheLastStoredPath)
{
    Form f;
    const QString longPath = QStringLiteral("/") + QString(300, QLatin1Char('q'));
    // MenuHistory01 is empty but 02 and 03 hold paths, so the count reaches 4, one past the last
    // index that has a path. MenuHistory10 lies past the list's ten slots and is not read.
    WriteAll(f.AppIni(), "[BASIC]\r\n"
                         "MenuHistory00=C:\\data\\race.new.vrt\r\n"
                         "MenuHistory01=\r\n"
                         "MenuHistory02=/home/rider/street.vrt\r\n"
                         "MenuHistory03=" + longPath.toLatin1() + "\r\n"
                         "MenuHistory10=/not/read.vrt\r\n");
    LoadSettings(f.Ctx);
    const RecentFileList &r = f.State.Recent;
    EXPECT_EQ(r.MenuHistoryCount, 4);
    EXPECT_EQ(r.MenuHistoryFiles[1], QString());
    EXPECT_EQ(r.MenuHistoryCaptions[0], QStringLiteral("0 race.new"));
    EXPECT_EQ(r.MenuHistoryCaptions[2], QStringLiteral("2 street"));
    EXPECT_EQ(r.MenuHistoryFiles[3], longPath);  // kept whole

    // The second run of start-up reads the same list again.
    LoadSettings(f.Ctx);
    // A second load rebuilds the list instead of appending to it, so the count stays at 4.
    EXPECT_EQ(r.MenuHistoryCount, 4);

    Form g;
    // The gap sits in the middle before a stored path, so it counts: entry 1 stays empty and the
    // count is 3.
    WriteAll(g.AppIni(), "[BASIC]\r\nMenuHistory00=/a.vrt\r\nMenuHistory01=\r\nMenuHistory02=/c.vrt\r\n");
    LoadSettings(g.Ctx);
    EXPECT_EQ(g.State.Recent.MenuHistoryCount, 3);
    EXPECT_EQ(g.State.Recent.MenuHistoryFiles[1], QString());
}

TEST(DefaultIni, LayoutOfTheImageText)
{
    DeviceImage img;
    for (int i = 0; i < DeviceImage::kSize; ++i)
        img.Bytes[size_t(i)] = uint8_t(i);
    ExtraStoredBytesArray extra{};
    for (int i = 0; i < kExtraStoredByteCount; ++i)
        extra[size_t(i)] = uint8_t(250 + i % 6);
    const QByteArray text = WriteDefaultIni(img, extra);

    // Each value is right-aligned in five characters and followed by a blank, so 0 becomes "    0
    // ". Each line holds ten values and ends in \r\n.
    EXPECT_TRUE(text.startsWith("    0     1     2     3     4     5     6     7     8     9 \r\n"
                                "   10    11"));
    const QList<QByteArray> lines = text.split('\n');
    // 195 image lines of ten values hold 1950 bytes, 19 of the elements are blank lines, and the
    // last element is the 15 extra bytes, which have no line end. In the expected last image line,
    // 148 to 157 are bytes 1940 to 1949 mod 256.
    ASSERT_EQ(lines.size(), 195 + 19 + 1);
    int empty = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r')) << i;
        if (lines[i] == "\r") {
            ++empty;
            EXPECT_EQ(i % 11, 10) << "an empty line after every tenth line";
        } else {
            // Ten six-character fields plus the \r that split on '\n' leaves on each line.
            EXPECT_EQ(lines[i].size(), 10 * 6 + 1) << i;
        }
    }
    EXPECT_EQ(empty, 19);
    EXPECT_EQ(lines[lines.size() - 2], QByteArray("  148   149   150   151   152   153   154   155   156   157 \r"));
    EXPECT_EQ(lines.last(), QByteArray("  250   251   252   253   254   255   250   251   252   253 "
                                       "  254   255   250   251   252 "));
}

// The reader stores each number's low eight bits: 300 gives 44, 256 gives 0 and -1 gives 255. It
// returns how many bytes it stored. It stops at the first character that cannot continue a number
// but keeps the digits read before it, so "12abc" stores 12 and "2-" stores 2. Bytes past the stop
// keep their 99.
TEST(DefaultIni, ReaderTakesLowBitsAndStopsAtTheEnd)
{
    struct Case {
        const char *text;
        int taken;
        std::vector<int> firstBytes;
    };
    const Case cases[] = {
        {"300 5\t\t7\r\n\r\n8", 4, {44, 5, 7, 8}},
        {"  65535 256 -1 +9", 4, {255, 0, 255, 9}},
        {"1 2 x 4", 2, {1, 2, 99}},      // not a number: the values end
        {"1 2- 3", 2, {1, 2, 99}},
        {"12abc 5", 1, {12, 99}},
        {"", 0, {99}},
        {"99999999999999999999999 1", 2, {255, 1}},  // (10^23 - 1) mod 256
    };
    for (const Case &c : cases) {
        DeviceImage img;
        img.Bytes.fill(99);
        ExtraStoredBytesArray extra{};
        extra.fill(98);
        EXPECT_EQ(ReadDefaultIni(QByteArray(c.text), img, extra), c.taken) << c.text;
        for (size_t i = 0; i < c.firstBytes.size(); ++i)
            EXPECT_EQ(img.Bytes[i], c.firstBytes[i]) << c.text << " at " << i;
        // extra[0] keeping 98 shows that none of these short texts reached the extra bytes, which
        // come after the image values.
        EXPECT_EQ(extra[0], 98);
    }
}

TEST_F(Settings, ShortDefaultIniFillsOnlyWhatItHolds)
{
    Form f;
    const DeviceImage before = f.Params->Image;
    f.State.ExtraStoredBytes.fill(7);
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += QByteArray::number((i + 1) % 256) + ' ';
    WriteAll(f.DefIni(), text);

    // Only the first 100 image bytes are replaced. The rest of the image and every extra byte keep
    // their earlier values, here the sevens.
    LoadSettings(f.Ctx);
    for (int i = 0; i < DeviceImage::kSize; ++i)
        ASSERT_EQ(f.Params->Image.Bytes[size_t(i)],
                  i < 100 ? uint8_t((i + 1) % 256) : before.Bytes[size_t(i)]) << i;
    ExtraStoredBytesArray sevens;
    sevens.fill(7);
    EXPECT_EQ(f.State.ExtraStoredBytes, sevens);
}

TEST_F(Settings, BikeCodeOutsideTheListResetsTheWholeSet)
{
    struct Case {
        int storedBike;
        bool reset;
    };
    // Bike code 10 is accepted and the stored image taken as it is, while 11 and 255 make the load
    // replace the whole set.
    for (const Case c : {Case{10, false}, Case{11, true}, Case{255, true}}) {
        Form f;
        DeviceImage stored = PatternImage(1);
        stored.SetByte(AdrbBikeCode, uint8_t(c.storedBike));
        ASSERT_TRUE(SaveDefaultIni(f.DefIni(), stored, ExtraStoredBytesArray{}));
        LoadSettings(f.Ctx);
        if (!c.reset) {
            EXPECT_EQ(f.Params->Image, stored) << c.storedBike;
            continue;
        }
        // The defaults of bike 0 over the whole set.
        ParamSet bike0;
        bike0.Image = stored;
        bike0.Image.SetByte(AdrbBikeCode, 0);
        NewParams(bike0, -1);
        EXPECT_EQ(f.Params->Image.Byte(AdrbBikeCode), 0) << c.storedBike;
        EXPECT_EQ(f.Params->Image, bike0.Image) << c.storedBike;
        // The limiter byte must differ from the stored pattern, which proves that the reset
        // overwrote bytes beyond the bike code too.
        EXPECT_NE(f.Params->Image.Byte(AdrbLimiterIgnition), stored.Byte(AdrbLimiterIgnition));
    }
}

TEST_F(Settings, StoreThenLoadGivesBackTheSameState)
{
    Form a;
    a.Host.Bounds = QRect(-8, 12, 1111, 777);
    a.Host.Page = 2;
    a.Host.InjTable = 4;
    a.Host.ExtChecked = true;
    a.Host.ExtWindowVisible = true;
    a.Params->ComPort = 7;
    a.Params->ComPortAuto = 3;
    a.Params->Record.GreenInjectionLook = 1;
    LanguageIndex = LangCzech;
    // Paths in any script: the settings file is UTF-8.
    a.FileName = QStringLiteral("/home/rider/\u0160koda.vrt");
    a.State.IniFileDir = QStringLiteral("/home/\u0414\u043E\u043A/\u65E5.vrt");
    a.State.NewInstal = 0;
    a.Params->Image = PatternImage(5);
    for (int i = 0; i < kExtraStoredByteCount; ++i)
        a.State.ExtraStoredBytes[size_t(i)] = uint8_t(200 + i);
    for (const char *p : {"/r/one.vrt", "/r/two.vrt", "/r/three.vrt"})
        AddRecentFile(a.State.Recent, QString::fromUtf8(p));

    // Both files are new here. StoreSettings reports each file separately, with one error text.
    const StoreSettingsResult res = StoreSettings(a.Ctx);
    EXPECT_TRUE(res.ApplicationIniWritten);
    EXPECT_TRUE(res.DefaultIniWritten);
    // In the expected text below, the page key 6 is page 2 with table 4, Height is written before
    // Width, and paths are UTF-8 bytes.
    EXPECT_TRUE(res.Error.isEmpty());

    // The keys of a new file, in their order.
    EXPECT_EQ(ReadAll(a.AppIni()),
              QByteArray("[BASIC]\r\n"
                         "Left=-8\r\nTop=12\r\nHeight=777\r\nWidth=1111\r\n"
                         "ComPort=7\r\nComPortAuto=3\r\nLanguage=3\r\n"
                         "File=/home/rider/\xC5\xA0koda.vrt\r\n"
                         "IniFileDir=/home/\xD0\x94\xD0\xBE\xD0\xBA/\xE6\x97\xA5.vrt\r\n"
                         "PageControl1->ActivePageIndex=6\r\n"
                         "CheckBoxExtMonitor->Checked=1\r\n"
                         "FormEM->Visible=1\r\n"
                         "NEWINSTAL=0\r\n"
                         "CheckBoxZobrMs_Uni->Checked=1\r\n"
                         "MenuHistory00=/r/three.vrt\r\n"
                         "MenuHistory01=/r/two.vrt\r\n"
                         "MenuHistory02=/r/one.vrt\r\n"));

    Form b;
    // Load into the same folder.
    b.Folders = a.Folders;
    // English is set before loading, so reading back language 3 proves the value came from the
    // file.
    LanguageIndex = LangEnglish;
    LoadSettings(b.Ctx);
    EXPECT_EQ(b.Host.Bounds, a.Host.Bounds);
    EXPECT_EQ(b.Host.Page, 2);
    EXPECT_EQ(b.Host.InjTable, 4);
    EXPECT_TRUE(b.Host.ExtChecked);
    EXPECT_EQ(b.State.ExtMonVisible, 1);
    EXPECT_EQ(b.Params->ComPort, 7);
    EXPECT_EQ(b.Params->ComPortAuto, 3);
    EXPECT_EQ(b.Params->Record.GreenInjectionLook, 1);
    EXPECT_EQ(LanguageIndex, 3);
    EXPECT_EQ(b.FileName, a.FileName);
    EXPECT_EQ(b.State.IniFileDir, a.State.IniFileDir);
    EXPECT_EQ(b.State.NewInstal, 0);
    EXPECT_EQ(b.Params->Image, a.Params->Image);
    EXPECT_EQ(b.State.ExtraStoredBytes, a.State.ExtraStoredBytes);
    EXPECT_EQ(b.State.Recent.MenuHistoryCount, 3);
    EXPECT_EQ(b.State.Recent.MenuHistoryFiles, a.State.Recent.MenuHistoryFiles);
    // Captions are compared one index at a time, for the three entries the count covers.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.State.Recent.MenuHistoryCaptions[size_t(i)],
                  a.State.Recent.MenuHistoryCaptions[size_t(i)]);
}

TEST_F(Settings, StoreKeepsForeignLinesAndHigherHistoryKeys)
{
    Form f;
    WriteAll(f.AppIni(), "[BASIC]\r\n"
                         "Left=1\r\n"
                         "Toolbar->Visible=1\r\n"
                         "MenuHistory00=/old/zero.vrt\r\n"
                         "MenuHistory05=/old/five.vrt\r\n"
                         "\r\n"
                         "[PRINT]\r\n"
                         "Copies=2\r\n");
    AddRecentFile(f.State.Recent, QStringLiteral("/new/a.vrt"));
    // Only the program's own keys are rewritten. Toolbar->Visible, the [PRINT] section and
    // MenuHistory05, which lies past the one-entry list, stay. MenuHistory00 takes the new file
    // and Left takes the window's 100.
    StoreSettings(f.Ctx);

    IniFile ini(f.AppIni());
    ASSERT_TRUE(ini.Load());
    const QString basic = QStringLiteral("BASIC");
    EXPECT_EQ(ini.ReadString(basic, QStringLiteral("Toolbar->Visible"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(basic, QStringLiteral("MenuHistory00"), {}), QStringLiteral("/new/a.vrt"));
    EXPECT_EQ(ini.ReadString(basic, QStringLiteral("MenuHistory05"), {}), QStringLiteral("/old/five.vrt"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PRINT"), QStringLiteral("Copies"), 0), 2);
    EXPECT_EQ(ini.ReadInteger(basic, QStringLiteral("Left"), 0), 100);
    // The foreign section keeps its place at the end of the file, with its \r\n line ends.
    EXPECT_TRUE(ReadAll(f.AppIni()).endsWith("[PRINT]\r\nCopies=2\r\n"));
}

// A settings file with UTF-8 paths and one line that is not UTF-8: every
// path opens as it was stored, and the close writes back what it did not
// change byte for byte, so the stray line damages nothing, now or later.
TEST_F(Settings, OneStrayByteLeavesEveryOtherLineAsItWas)
{
    Form f;
    const QString folder = QString::fromUtf8("/home/u/\u017Dlu\u0165ou\u010Dk\u00FD");
    // The stray bytes are not valid UTF-8 and sit between UTF-8 lines.
    const QByteArray stray = "Note=from an old file: \x8A\xE1rka\r\n";
    const QByteArray lines = "[BASIC]\r\n"
                             "File=" + (folder + "/tune.vrt").toUtf8() + "\r\n"
                             "IniFileDir=" + (folder + "/tune.vrt").toUtf8() + "\r\n"
                             + stray +
                             "MenuHistory00=" + (folder + "/tune.vrt").toUtf8() + "\r\n"
                             "MenuHistory01=" + (folder + "/k\u016F\u0148.vrt").toUtf8() + "\r\n"
                             "Mine=" + QString::fromUtf8("\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148").toUtf8() + "\r\n";
    WriteAll(f.AppIni(), lines);
    LoadSettings(f.Ctx);
    EXPECT_EQ(f.FileName, folder + "/tune.vrt");
    EXPECT_EQ(f.State.IniFileDir, folder + "/tune.vrt");
    ASSERT_EQ(f.State.Recent.MenuHistoryCount, 2);
    EXPECT_EQ(f.State.Recent.MenuHistoryFiles[1], folder + QString::fromUtf8("/k\u016F\u0148.vrt"));
    StoreSettings(f.Ctx);
    const QByteArray stored = ReadAll(f.AppIni());
    // The store may add its own keys after these lines, but every original line, the stray one
    // included, must come first unchanged.
    EXPECT_TRUE(stored.startsWith(lines)) << stored.toStdString();

    // The next start reads the same, and its close writes the same again.
    Form g;
    g.Folders = f.Folders;
    LoadSettings(g.Ctx);
    EXPECT_EQ(g.State.Recent.MenuHistoryFiles, f.State.Recent.MenuHistoryFiles);
    EXPECT_EQ(g.FileName, f.FileName);
    StoreSettings(g.Ctx);
    // A second load and store over the same file gives identical bytes, so repeated runs do not
    // drift.
    EXPECT_EQ(ReadAll(f.AppIni()), stored);
}

TEST_F(Settings, FailedStoreKeepsTheOldFiles)
{
    Form f;
    const QByteArray oldApp("[BASIC]\r\nLeft=5\r\n");
    const QByteArray oldDef = WriteDefaultIni(PatternImage(9), ExtraStoredBytesArray{});
    WriteAll(f.AppIni(), oldApp);
    WriteAll(f.DefIni(), oldDef);
    StoreSettingsResult res;
    {
        testsupport::FileSizeLimit limit(16);  // every file bigger than this fails to write
        // The limit lives only in the braces, so the read-backs below are not cut short by it.
        res = StoreSettings(f.Ctx);
    }
    EXPECT_FALSE(res.ApplicationIniWritten);
    EXPECT_FALSE(res.DefaultIniWritten);
    EXPECT_FALSE(res.Error.isEmpty());
    EXPECT_EQ(ReadAll(f.AppIni()), oldApp);
    EXPECT_EQ(ReadAll(f.DefIni()), oldDef);
    // Only the two original files remain: nothing the store wrote on the way is left behind after
    // a failed write.
    EXPECT_EQ(QDir(f.Folders.DataFolder).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file left";
}

// On a file system mounted read-only each settings file is named once with
// its reason, in the user's language.
TEST_F(Settings, AStoreOntoAReadOnlyFileSystemNamesEachFileOnce)
{
    Form f;
    const QString folder = QDir::cleanPath(f.Folders.DataFolder);
    // The first lambda prepares both files, and the second stores onto them on the read-only
    // mount. failures is empty when no mount could be made, and the test is then skipped.
    const auto failures = testsupport::RunOnReadOnlyMount(
        folder,
        [&] {
            WriteAll(f.AppIni(), "[BASIC]\r\nLeft=5\r\n");
            WriteAll(f.DefIni(), WriteDefaultIni(PatternImage(9), ExtraStoredBytesArray{}));
        },
        [&] {
            LanguageIndex = LangGerman;
            const StoreSettingsResult res = StoreSettings(f.Ctx);
            // The failure texts are joined with '|' and the application file's bytes appended, so
            // one string checks both the messages and that the file stayed as written.
            return res.Failures.join(u'|').toUtf8() + '|' + ReadAll(f.AppIni());
        });
    if (!failures)
        GTEST_SKIP() << "this system lets no test mount a file system";
    // The reason is in German, the language set inside the store lambda just before StoreSettings.
    const QString said = QStringLiteral(": das Dateisystem ist schreibgeschützt eingehängt");
    EXPECT_EQ(failures->toStdString(),
              (f.AppIni() + said + u'|' + f.DefIni() + said + QStringLiteral("|[BASIC]\r\nLeft=5\r\n")).toStdString());
}

// A settings file that is no regular file is not replaced by a plain one;
// a link to a regular file is saved through.
TEST_F(Settings, StoreRefusesTargetsThatAreNoRegularFile)
{
    Form f;
    // The application file is a FIFO, and the default file is a symbolic link to that FIFO.
    // Neither is written, and the single error names the application file.
    ASSERT_TRUE(testsupport::MakeFifo(f.AppIni()));
    ASSERT_TRUE(QFile::link(f.AppIni(), f.DefIni()));
    StoreSettingsResult res = StoreSettings(f.Ctx);
    EXPECT_FALSE(res.ApplicationIniWritten);
    EXPECT_FALSE(res.DefaultIniWritten);
    EXPECT_EQ(res.Error, f.AppIni() + QStringLiteral(": it is a pipe (FIFO), not a regular file"));
    EXPECT_FALSE(QFileInfo(f.AppIni()).isFile());
    EXPECT_TRUE(QFileInfo(f.DefIni()).isSymLink());

    ASSERT_TRUE(QFile::remove(f.AppIni()));
    ASSERT_TRUE(QFile::remove(f.DefIni()));
    const QString real = f.Folders.DataFolder + QStringLiteral("kept.ini");
    WriteAll(real, "old");
    // A link to a regular file: the store writes through it, so the link stays and its target
    // receives the image text.
    ASSERT_TRUE(QFile::link(real, f.DefIni()));
    res = StoreSettings(f.Ctx);
    EXPECT_TRUE(res.DefaultIniWritten) << res.Error.toStdString();
    EXPECT_TRUE(QFileInfo(f.DefIni()).isSymLink());
    EXPECT_EQ(ReadAll(real), WriteDefaultIni(f.Params->Image, f.State.ExtraStoredBytes));
}

TEST_F(Settings, EveryFileThatCannotBeWrittenIsNamedWithItsReason)
{
    Form f;
    // With a layout loaded, the store also writes the monitor layout, so all three files are
    // checked here.
    f.MonitorLayoutLoaded = 1;
    StoreSettingsResult res = StoreSettings(f.Ctx);
    EXPECT_TRUE(res.Failures.isEmpty()) << res.Failures.join('|').toStdString();

    ASSERT_TRUE(QFile::remove(f.AppIni()));
    ASSERT_TRUE(testsupport::MakeFifo(f.AppIni()));
    ASSERT_TRUE(QFile::remove(f.DefIni()));
    // mkpath turns the default file's path into a folder.
    ASSERT_TRUE(QDir().mkpath(f.DefIni()));
    f.Host.MonitorWriteFails = QStringLiteral("the disk is full or the file too large");
    res = StoreSettings(f.Ctx);
    // Failures are listed in the order application file, default file, monitor layout. Each is the
    // path, a colon and the reason.
    EXPECT_EQ(res.Failures, (QStringList{
                                f.AppIni() + QStringLiteral(": it is a pipe (FIFO), not a regular file"),
                                f.DefIni() + QStringLiteral(": it is a folder"),
                                f.Folders.MonitorIniPath +
                                    QStringLiteral(": the disk is full or the file too large"),
                            }));
    EXPECT_FALSE(res.MonitorLayoutWritten);
}

// A settings file that stands there but cannot be read at start (larger
// than its cap, here) gives the defaults, is named once with its reason for
// the box at start, and comes through the close with its bytes; the other
// file is read and written as always.
TEST_F(Settings, AFileThatCannotBeReadAtStartIsKeptAsItIs)
{
    const QByteArray userSection = "[BASIC]\r\nLeft=7\r\n\r\n[MINE]\r\nKeep=1\r\n";
    // kMaxFileSize filler bytes after a section that parses push the file over IniFile's cap. The
    // default file is one byte over kMaxDefaultIniSize. Both caps print as 1048576 bytes.
    const QByteArray overCap = userSection + QByteArray(int(IniFile::kMaxFileSize), ';');
    const QByteArray defaultOverCap = QByteArray(int(kMaxDefaultIniSize) + 1, ' ');
    struct Case {
        bool application;  // else default.ini
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.application ? "application.ini" : "default.ini");
        Form f;
        const QString unread = c.application ? f.AppIni() : f.DefIni();
        const QString other = c.application ? f.DefIni() : f.AppIni();
        const QByteArray bytes = c.application ? overCap : defaultOverCap;
        WriteAll(unread, bytes);
        if (c.application)
            SaveDefaultIni(other, PatternImage(5), ExtraStoredBytesArray{});
        else
            WriteAll(other, "[BASIC]\r\nLeft=7\r\n");
        const DeviceImage startUp = f.Params->Image;

        LoadSettings(f.Ctx);
        // Loading twice still leaves one entry in UnreadFiles, so a repeated load does not list
        // the same file twice.
        LoadSettings(f.Ctx);
        ASSERT_EQ(f.State.UnreadFiles.size(), 1);
        // Text(0) renders the stored reason in language 0.
        EXPECT_EQ(f.State.UnreadFiles[0].Text(0),
                  unread + QStringLiteral(": it is too large (more than 1048576 bytes)"));
        EXPECT_EQ(f.State.ApplicationIniKept, c.application);
        EXPECT_EQ(f.State.DefaultIniKept, !c.application);
        if (c.application) {
            EXPECT_EQ(f.Host.Bounds.x(), 100) << "the window keeps its own bounds";
            EXPECT_EQ(f.Params->Image, PatternImage(5));
        } else {
            EXPECT_EQ(f.Host.Bounds.x(), 7);
            EXPECT_EQ(f.Params->Image, startUp);
        }

        // Moving the window shows the readable file is still written with fresh values, Left 300,
        // while the unread one keeps its bytes.
        f.Host.Bounds.moveLeft(300);
        const StoreSettingsResult res = StoreSettings(f.Ctx);
        EXPECT_TRUE(res.Failures.isEmpty()) << res.Failures.join('|').toStdString();
        EXPECT_EQ(res.ApplicationIniKept, c.application);
        EXPECT_EQ(res.DefaultIniKept, !c.application);
        EXPECT_EQ(ReadAll(unread), bytes);
        if (c.application) {
            EXPECT_TRUE(res.DefaultIniWritten);
        } else {
            IniFile ini(other);
            ASSERT_TRUE(ini.Load());
            EXPECT_EQ(ini.ReadInteger(QStringLiteral("BASIC"), QStringLiteral("Left"), 0), 300);
        }
    }
}

// Settings files another user planted in the data folder (while it was open
// to others, before the start made it private) are neither read nor
// written through: the start names each with why, and the close leaves
// them, and the files they lead to, as they are.
TEST_F(Settings, SettingsFilesOfAnotherUserAreToldAndNotFollowed)
{
    // Giving a file to another owner needs root, so the test is skipped without it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    Form f;
    const QString notes = f.Dir.filePath(QStringLiteral("notes.txt"));
    WriteAll(notes, "the victim's notes");
    ASSERT_TRUE(QFile::link(notes, f.DefIni()));
    // lchown changes the owner of the link itself, not of notes.txt, so only the link belongs to
    // uid 4242.
    ASSERT_EQ(::lchown(QFile::encodeName(f.DefIni()).constData(), 4242, 4242), 0);
    WriteAll(f.AppIni(), "[BASIC]\r\nComPort=7\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(f.AppIni()).constData(), 4242, 4242), 0);
    // The marker holds the default word but belongs to the other user, so it must not switch the
    // test mode on.
    const QString marker = DiagnosticMarkerPath(f.Folders);
    WriteAll(marker, kDefaultTestModeWord);
    ASSERT_EQ(::chown(QFile::encodeName(marker).constData(), 4242, 4242), 0);

    LoadSettings(f.Ctx);
    EXPECT_EQ(f.Params->ComPort, 1) << "another user's settings chose the port";
    ASSERT_EQ(f.State.UnreadFiles.size(), 2);
    EXPECT_EQ(f.State.UnreadFiles[0].Text(0), f.AppIni() + QStringLiteral(": it belongs to another user"));
    EXPECT_EQ(f.State.UnreadFiles[1].Text(0),
              f.DefIni() + QStringLiteral(": it is a symbolic link that belongs to another user"));
    CheckDiagnosticMode(f.Ctx);
    EXPECT_EQ(f.State.DiagnosticMode, 0);

    const StoreSettingsResult res = StoreSettings(f.Ctx);
    EXPECT_TRUE(res.Failures.isEmpty()) << res.Failures.join('|').toStdString();
    // The store leaves the other user's files and the file the link leads to as they are, and
    // reports no failure for them.
    EXPECT_EQ(ReadAll(notes), "the victim's notes");
    EXPECT_TRUE(QFileInfo(f.DefIni()).isSymLink());
    EXPECT_EQ(ReadAll(f.AppIni()), "[BASIC]\r\nComPort=7\r\n");

    // The user's own link to the user's own file is read and written
    // through, as before.
    Form g;
    const QString kept = g.Dir.filePath(QStringLiteral("kept.ini"));
    SaveDefaultIni(kept, PatternImage(9), ExtraStoredBytesArray{});
    ASSERT_TRUE(QFile::link(kept, g.DefIni()));
    LoadSettings(g.Ctx);
    EXPECT_TRUE(g.State.UnreadFiles.isEmpty());
    // An own link to an own file is read through, and the store later writes back through it.
    EXPECT_EQ(g.Params->Image, PatternImage(9));
    g.Params->Image = PatternImage(10);
    EXPECT_TRUE(StoreSettings(g.Ctx).DefaultIniWritten);
    EXPECT_TRUE(QFileInfo(g.DefIni()).isSymLink());
    DeviceImage back;
    ExtraStoredBytesArray extra{};
    ASSERT_TRUE(LoadDefaultIni(kept, back, extra));
    EXPECT_EQ(back, PatternImage(10));
}

// An application.ini that could be read at start but no longer at close is
// not replaced by the program's keys alone: the close tells it, as a file
// that cannot be written.
TEST_F(Settings, AnApplicationIniThatCannotBeReadAtCloseIsNotReplaced)
{
    Form f;
    WriteAll(f.AppIni(), "[BASIC]\r\nLeft=7\r\n");
    LoadSettings(f.Ctx);
    ASSERT_TRUE(f.State.UnreadFiles.isEmpty());
    // The file grew past the cap after the start read it. It can no longer be merged, so the store
    // must not overwrite it with only the program's keys.
    const QByteArray grown = "[BASIC]\r\nLeft=7\r\n[MINE]\r\n" + QByteArray(int(IniFile::kMaxFileSize), ';');
    WriteAll(f.AppIni(), grown);
    const StoreSettingsResult res = StoreSettings(f.Ctx);
    EXPECT_FALSE(res.ApplicationIniWritten);
    EXPECT_EQ(res.Failures, QStringList{f.AppIni() + QStringLiteral(": it is too large (more than 1048576 bytes)")});
    EXPECT_EQ(ReadAll(f.AppIni()), grown);
    // The default file does not depend on the application file and is still written.
    EXPECT_TRUE(res.DefaultIniWritten);
}

TEST_F(Settings, FilesThatCouldNotBeReadAreToldInOneBox)
{
    std::vector<platform::MessageRequest> shown;
    // SetMessageHandler returns the handler it replaces. The test collects every box and puts the
    // old handler back at the end.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    SettingsState state;
    // With no unread files, no box is shown.
    ReportUnreadSettings(state, QStringLiteral("Torvik"));
    EXPECT_TRUE(shown.empty());

    // Each file's reason is put into words when the box is shown, in the
    // language then set (the start sets it after the files were read).
    LanguageIndex = LangEnglish;
    // The reason is stored as a fault kind and an errno. It is put into words in German, the
    // language at show time, not English, the language when it was recorded.
    state.UnreadFiles = {FileReason{QStringLiteral("/d/application.ini"), {platform::FileFault::Folder, EISDIR, 0}}};
    LanguageIndex = LangGerman;
    ReportUnreadSettings(state, QStringLiteral("Torvik"));
    state.UnreadFiles << FileReason{QStringLiteral("/d/default.ini"), {platform::FileFault::NotReadable, EACCES, 0}};
    ReportUnreadSettings(state, QStringLiteral("Torvik"));
    ASSERT_EQ(shown.size(), 2u);
    // One file ends with the singular kept text and two with the plural. Each call lists every
    // file recorded so far.
    EXPECT_EQ(shown[0].text, TranslateText(1, lng1::kSettingsNotRead, 1)
                                 + QStringLiteral("\n/d/application.ini: es ist ein Ordner\n\n")
                                 + TranslateText(1, lng1::kFileKept, 1));
    EXPECT_EQ(shown[1].text, TranslateText(1, lng1::kSettingsNotRead, 1)
                                 + QStringLiteral("\n/d/application.ini: es ist ein Ordner"
                                                  "\n/d/default.ini: dieser Benutzer darf die Datei nicht lesen\n\n")
                                 + TranslateText(1, lng1::kFilesKept, 1));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Torvik"));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Warning);
    // Makes sure TranslateText did not return its key unchanged, which would let the comparisons
    // above pass without checking a translation.
    EXPECT_NE(TranslateText(1, lng1::kSettingsNotRead, 1), QLatin1String(lng1::kSettingsNotRead));
    platform::SetMessageHandler(previous);
}

TEST_F(Settings, SettingsThatCannotBeWrittenAskWhetherToCloseAnyway)
{
    std::vector<platform::MessageRequest> shown;
    platform::MsgResult answer = platform::MsgResult::Yes;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return answer;
    });
    StoreSettingsResult stored;
    // With no failures, the close goes ahead without asking.
    EXPECT_TRUE(CloseDespiteUnsavedSettings(stored, QStringLiteral("Torvik")));
    EXPECT_TRUE(shown.empty());

    stored.Failures = QStringList{QStringLiteral("/d/application.ini: it is a folder"),
                                  QStringLiteral("/d/default.ini: No space left on device")};
    struct Case {
        int language;
        platform::MsgResult answer;
        bool closes;
    };
    for (const Case &c : {Case{0, platform::MsgResult::Yes, true}, Case{0, platform::MsgResult::No, false},
                          Case{3, platform::MsgResult::No, false}}) {
        SCOPED_TRACE(c.language);
        LanguageIndex = uint8_t(c.language);
        answer = c.answer;
        shown.clear();
        // Yes closes and No keeps the program open, for language 0 and for language 3 alike.
        EXPECT_EQ(CloseDespiteUnsavedSettings(stored, QStringLiteral("Torvik")), c.closes);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, TranslateText(1, lng1::kSettingsNotSaved, LanguageIndex) +
                                     QStringLiteral("\n/d/application.ini: it is a folder"
                                                    "\n/d/default.ini: No space left on device\n\n") +
                                     TranslateText(1, lng1::kCloseAnyway, LanguageIndex));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Torvik"));
        EXPECT_EQ(shown[0].icon, platform::MsgIcon::Warning);
        EXPECT_EQ(shown[0].buttons, platform::MsgButtons::YesNo);
        // Enter keeps the program open: the safe answer.
        EXPECT_EQ(shown[0].defaultButton, platform::MsgResult::No);
    }
    platform::SetMessageHandler(previous);
}

// Without its data folder the program reads and writes no settings file
// anywhere, the folder it was started from least of all: the start tells
// once which level could not be made and why, and the close names the
// folder as what cannot be saved.
TEST_F(Settings, WithoutTheDataFolderNothingIsReadOrWrittenAndTheFolderIsTold)
{
    QTemporaryDir base;
    QTemporaryDir started;
    ASSERT_TRUE(base.isValid() && started.isValid());
    // A plain file where the data folder's first level must go, so the folder below base cannot be
    // made.
    const QString blocker = base.filePath(QStringLiteral("Marvolen"));
    WriteAll(blocker, "in the way");
    // What a start in that folder would find, had the settings fallen back
    // to it.
    WriteAll(started.filePath(QStringLiteral("application.ini")), "[BASIC]\r\nLanguage=3\r\nLeft=7\r\n");
    WriteAll(started.filePath(QStringLiteral("default.ini")), WriteDefaultIni(PatternImage(1), {}));
    // Had the settings fallen back to this folder, this marker would turn the test mode on.
    WriteAll(started.filePath(QStringLiteral("test_kolbin.txt")), "DIAG_UNLOCK");
    const QStringList before = QDir(started.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Restores the working folder when the test ends, including after an early ASSERT return.
    struct CurrentFolder {
        QString home = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(home); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(started.path()));

    Form f;
    f.Folders = InitAppFoldersBelow(base.path());
    // Made() being false confirms the folder levels could not be created below base.
    ASSERT_FALSE(f.Folders.Made());
    const DeviceImage fresh = f.Params->Image;
    LanguageIndex = LangEnglish;
    LoadSettings(f.Ctx);
    CheckDiagnosticMode(f.Ctx);
    EXPECT_EQ(LanguageIndex, 0);
    EXPECT_EQ(f.Host.Bounds.x(), 100);
    EXPECT_EQ(f.Params->Image, fresh);
    EXPECT_EQ(f.State.DiagnosticMode, 0);
    EXPECT_TRUE(f.State.UnreadFiles.isEmpty());

    std::vector<platform::MessageRequest> shown;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::No;
    });
    ReportUnmadeDataFolder(f.Folders, true, QStringLiteral("Torvik"));
    ReportUnmadeDataFolder(InitAppFoldersBelow(f.Dir.path()), false, QStringLiteral("Torvik"));
    ASSERT_EQ(shown.size(), 1u) << "a folder that was made is not told";
    // The box names the whole intended data folder, three levels below base, while the reason
    // names the blocking file.
    const QString folder = base.path() + QStringLiteral("/Marvolen/Torvik/90");
    EXPECT_EQ(shown[0].text, TranslateText(1, lng1::kDataFolderNotMade, 0).arg(folder) + QLatin1Char('\n')
                                 + blocker + QStringLiteral(": it is not a folder\n\n")
                                 + TranslateText(1, lng1::kNothingKeptAtClose, 0));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Warning);

    f.MonitorLayoutLoaded = 1;
    f.FileName = QStringLiteral("/d/race.vrt");
    const StoreSettingsResult stored = StoreSettings(f.Ctx);
    EXPECT_FALSE(stored.ApplicationIniWritten);
    EXPECT_FALSE(stored.DefaultIniWritten);
    EXPECT_FALSE(stored.MonitorLayoutWritten);
    EXPECT_TRUE(f.Host.MonitorPath.isEmpty());
    EXPECT_EQ(stored.Failures, QStringList{folder + QStringLiteral(": the data folder could not be made (")
                                           + blocker + QStringLiteral(": it is not a folder)")});
    shown.clear();
    // The handler answers No, so the close is refused, and the box contains the folder failure.
    EXPECT_FALSE(CloseDespiteUnsavedSettings(stored, QStringLiteral("Torvik")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(stored.Failures[0]));
    platform::SetMessageHandler(previous);

    // The start folder's entries and the application file's bytes are unchanged, so nothing was
    // read from there or written there in place of the data folder.
    EXPECT_EQ(QDir(started.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(ReadAll(started.filePath(QStringLiteral("application.ini"))),
              QByteArray("[BASIC]\r\nLanguage=3\r\nLeft=7\r\n"));
    EXPECT_EQ(ReadAll(blocker), QByteArray("in the way"));
}

TEST_F(Settings, MonitorLayoutIsKeptOnlyWhenOneWasLoaded)
{
    Form f;
    // MonitorLayoutLoaded is 0, so the store does not call WriteMonitorLayout and creates no
    // layout file.
    StoreSettings(f.Ctx);
    EXPECT_TRUE(f.Host.MonitorPath.isEmpty());
    EXPECT_FALSE(QFile::exists(f.Folders.MonitorIniPath));

    f.MonitorLayoutLoaded = 1;
    StoreSettings(f.Ctx);
    EXPECT_EQ(f.Host.MonitorPath, f.Folders.MonitorIniPath);
    EXPECT_EQ(ReadAll(f.Folders.MonitorIniPath), QByteArray("layout"));
    // default.ini still holds the image text.
    DeviceImage back;
    ExtraStoredBytesArray extra{};
    ASSERT_TRUE(LoadDefaultIni(f.DefIni(), back, extra));
    EXPECT_EQ(back, f.Params->Image);
}

TEST_F(Settings, MarkerWordSwitchesTheTestModeOn)
{
    const QString longWord = QString(300, QLatin1Char('x')) + QStringLiteral("DIAG_UNLOCK");
    struct Case {
        QByteArray text;
        bool on;
    };
    // The word must stand as a whole token. Tab, CR, LF, vertical tab and form feed all separate
    // words, and case must match exactly. A prefix, a longer word or a split word does not count.
    const Case cases[] = {
        {"service DIAG_UNLOCK now", true},
        {"\tDIAG_UNLOCK\r\n", true},
        {"DIAG_UNLOCK", true},
        {"a\vb\fDIAG_UNLOCK", true},
        {"diag_unlock", false},
        {"DIAG_UNLOCKED", false},
        {"XDIAG_UNLOCK", false},
        {"DIAG UNLOCK", false},
        {"", false},
        {longWord.toLatin1(), false},  // a long word is cut, never split
        {QByteArray(255, 'y') + "\nDIAG_UNLOCK", true},
    };
    for (const Case &c : cases) {
        Form f;
        // DiagnosticMode starts at 1, so every false case proves the check clears it.
        f.State.DiagnosticMode = 1;
        WriteAll(DiagnosticMarkerPath(f.Folders), c.text);
        CheckDiagnosticMode(f.Ctx);
        EXPECT_EQ(f.State.DiagnosticMode, c.on ? 1 : 0) << c.text.left(40).constData();
    }

    // The marker word is a setting of application.ini; an empty one keeps
    // the test mode off.
    const struct {
        QByteArray ini;
        QByteArray marker;
        bool on;
    } words[] = {
        {"[BASIC]\r\nTestModeWord=open_sesame\r\n", "open_sesame", true},
        {"[BASIC]\r\nTestModeWord=open_sesame\r\n", "DIAG_UNLOCK", false},
        {"[BASIC]\r\nTestModeWord=\r\n", "DIAG_UNLOCK", false},
        {"[OTHER]\r\nTestModeWord=open_sesame\r\n", "DIAG_UNLOCK", true},
    };
    for (const auto &w : words) {
        Form f;
        WriteAll(f.Folders.ApplicationIniPath, w.ini);
        WriteAll(DiagnosticMarkerPath(f.Folders), w.marker);
        CheckDiagnosticMode(f.Ctx);
        EXPECT_EQ(f.State.DiagnosticMode, w.on ? 1 : 0) << w.ini.constData() << w.marker.constData();
    }

    Form none;
    none.State.DiagnosticMode = 1;
    // DataFolder ends with a separator, since the marker path is the folder followed directly by
    // the file name.
    EXPECT_EQ(DiagnosticMarkerPath(none.Folders), none.Folders.DataFolder + QStringLiteral("test_kolbin.txt"));
    CheckDiagnosticMode(none.Ctx);
    // With no marker file, the mode is switched off.
    EXPECT_EQ(none.State.DiagnosticMode, 0);
}
