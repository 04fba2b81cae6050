#include "test_menus_rig.h"
#include "texts/message_slots.h"

#include "mainwindow/core/ini_file.h"
#include "platform/file_name.h"
#include "support/lib/file_size_limit.h"
#include "support/lib/special_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QFile>
#include <string>
#include <QTabWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

class SettingsWindow : public MainFormTest {
protected:
    // The boxes that told of settings files that could not be read.
    std::vector<platform::MessageRequest> SettingsBoxes() const
    {
        std::vector<platform::MessageRequest> told;
        for (const platform::MessageRequest &box : boxes)
            if (box.text.startsWith(TranslateText(1, lng1::kSettingsNotRead, LanguageIndex)))
                told.push_back(box);
        return told;
    }
};

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SettingsWindow, StoredAtCloseAndReadAtTheNextStart)
{
    QString dataFolder;
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString one = files.filePath(QStringLiteral("one.vrt"));
    const QString two = files.filePath(QStringLiteral("two.vrt"));
    {
        auto form = Start();
        dataFolder = form->State().Folders.DataFolder;
        form->MenuLanguageClick(LangCzech);
        // COM4, a port of the data folder, chosen in the COM menu.
        ASSERT_TRUE(QDir().mkpath(dataFolder + QStringLiteral("ports")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dataFolder + QStringLiteral("ports/COM4")));
        MainLoopTimer(*form)->stop();
        for (int i = 0; i < 8; ++i)
            form->Timer1Timer();
        QAction *com4 = nullptr;
        for (QAction *a : Part<QMenu>(*form, "MenuCom")->actions())
            if (a->isVisible() && a->text() == QStringLiteral("COM&4"))
                com4 = a;
        ASSERT_NE(com4, nullptr);
        com4->trigger();
        ASSERT_EQ(form->State().Params.ComPort, 4);
        // A set opened (the base advance at 9) and saved under another name:
        // the recent files, the older one first.
        OpenFile(*form, WriteFileWith(*form, one, {{AdrbBaseAdvance, 9}}));
        ASSERT_EQ(form->State().Params.Record.AdvanceBase, 9);
        SaveFile(*form, two);
        form->FormClose();
    }
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("application.ini")));
    EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("default.ini")));

    LanguageIndex = LangEnglish;
    auto form = Start();
    EXPECT_EQ(LanguageIndex, 3);
    EXPECT_EQ(form->State().Params.ComPort, 4);
    EXPECT_EQ(form->State().Settings.Recent.MenuHistoryFiles[0], two);
    EXPECT_EQ(form->State().Settings.Recent.MenuHistoryFiles[1], one);
    // The recent-file item shows the older file.
    EXPECT_TRUE(Item(*form, "MenuHistory1")->isVisible());
    EXPECT_TRUE(Item(*form, "MenuHistory1")->text().contains(QStringLiteral("one")));
    EXPECT_FALSE(Item(*form, "MenuHistory2")->isVisible());
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
    // The menus came up in the stored language.
    EXPECT_EQ(Item(*form, "MenuRead")->text(), QString::fromUtf8("Cí&st"));
}

TEST_F(SettingsWindow, TheWindowComesUpWhateverStandsInPlaceOfTheSettingsFiles)
{
    DeviceImage fresh;
    {
        auto form = Start();
        fresh = form->State().Params.Image;
    }
    const AppFolders folders = InitAppFolders();
    for (const QString &path : {folders.DefaultIniPath, folders.ApplicationIniPath, DiagnosticMarkerPath(folders)}) {
        QFile::remove(path);
        for (bool fifo : {true, false}) {
            SCOPED_TRACE(path.toStdString() + (fifo ? " as a FIFO" : " as a folder"));
            ASSERT_TRUE(fifo ? testsupport::MakeFifo(path) : QDir().mkpath(path));
            testsupport::FifoWatch watch(path);
            boxes.clear();
            auto form = Start();
            EXPECT_FALSE(fifo && watch.Stop()) << "the start waited for a writer";
            EXPECT_TRUE(form->State().FormCreated);
            EXPECT_EQ(form->State().Params.Image, fresh);
            EXPECT_EQ(form->State().Settings.DiagnosticMode, 0);
            // A settings file is told once, after the start-up, with its
            // reason; the test-mode marker is no settings file.
            EXPECT_TRUE(SettingsBoxes().empty()) << "not from inside the start-up";
            QCoreApplication::processEvents();
            const auto told = SettingsBoxes();
            if (path == DiagnosticMarkerPath(folders)) {
                EXPECT_TRUE(told.empty());
            } else {
                ASSERT_EQ(told.size(), 1u);
                const QString reason = fifo ? QStringLiteral(": it is a pipe (FIFO), not a regular file")
                                            : QStringLiteral(": it is a folder");
                EXPECT_TRUE(told[0].text.contains(path + reason)) << told[0].text.toStdString();
            }
            form.reset();
            ASSERT_TRUE(fifo ? QFile::remove(path) : QDir(path).removeRecursively());
        }
    }
}

// An application.ini over its size cap, with a section of the user's own:
// told at start, and File > Exit leaves it byte for byte, while default.ini
// is stored as always.
TEST_F(SettingsWindow, AnApplicationIniThatCannotBeReadIsToldAtStartAndKeptThroughExit)
{
    const AppFolders folders = InitAppFolders();
    const QByteArray held = "[BASIC]\r\nLanguage=1\r\n\r\n[MY TOOLS]\r\nPath=/opt/mine\r\n"
                            + QByteArray(int(IniFile::kMaxFileSize), '\n');
    {
        QFile ini(folders.ApplicationIniPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ASSERT_EQ(ini.write(held), held.size());
    }
    QFile::remove(folders.DefaultIniPath);
    auto form = Start();
    EXPECT_EQ(LanguageIndex, 0) << "nothing of the file is read";
    QCoreApplication::processEvents();
    const auto told = SettingsBoxes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, TranslateText(1, lng1::kSettingsNotRead, 0) + QLatin1Char('\n')
                                + folders.ApplicationIniPath
                                + QStringLiteral(": it is too large (more than 1048576 bytes)\n\n")
                                + TranslateText(1, lng1::kFileKept, 0));

    boxes.clear();
    Item(*form, "MenuExit")->trigger();
    EXPECT_TRUE(form->State().Closed);
    EXPECT_TRUE(boxes.empty()) << "the close asks nothing";
    EXPECT_EQ(FileBytes(folders.ApplicationIniPath), held);
    EXPECT_TRUE(QFile::exists(folders.DefaultIniPath));
}

// A full disk stands in as a limit on the size of the files this process
// writes.
TEST_F(SettingsWindow, ACloseOntoAFullDiskTellsWhatIsNotKeptAndTheUserMayStay)
{
    AppFolders folders;
    {
        auto form = Start();
        folders = form->State().Folders;
        form->FormClose();
    }
    const QByteArray oldApp = FileBytes(folders.ApplicationIniPath);
    const QByteArray oldDefault = FileBytes(folders.DefaultIniPath);
    ASSERT_FALSE(oldDefault.isEmpty());

    auto form = Start();
    ASSERT_EQ(form->State().Params.Record.StartLimiterRpm, 5400);
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    OpenFile(*form, WriteFileWith(*form, files.filePath(QStringLiteral("6000.vrt")), {{AdrbLimiterStart, 60}}));
    ASSERT_EQ(form->State().Params.Record.StartLimiterRpm, 6000);
    std::vector<platform::MessageRequest> asked;
    platform::MsgResult answer = platform::MsgResult::No;
    platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        asked.push_back(r);
        return answer;
    });
    {
        testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.Ok());
        EXPECT_FALSE(form->close()) << "No keeps the program open";
    }
    ASSERT_EQ(asked.size(), 1u);
    const QString &text = asked[0].text;
    EXPECT_TRUE(text.startsWith(TranslateText(1, lng1::kSettingsNotSaved, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains(folders.ApplicationIniPath + QStringLiteral(": "))) << text.toStdString();
    EXPECT_TRUE(text.contains(folders.DefaultIniPath + QStringLiteral(": "))) << text.toStdString();
    EXPECT_EQ(asked[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_FALSE(form->State().Closed);
    EXPECT_TRUE(MainLoopTimer(*form)->isActive());
    EXPECT_EQ(form->State().Params.Record.StartLimiterRpm, 6000);
    EXPECT_EQ(FileBytes(folders.ApplicationIniPath), oldApp);
    EXPECT_EQ(FileBytes(folders.DefaultIniPath), oldDefault);

    answer = platform::MsgResult::Yes;
    asked.clear();
    {
        testsupport::FileSizeLimit full(16);
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(form->State().Closed);
    EXPECT_EQ(FileBytes(folders.ApplicationIniPath), oldApp);
    EXPECT_EQ(FileBytes(folders.DefaultIniPath), oldDefault);
    form.reset();
    EXPECT_EQ(Start()->State().Params.Record.StartLimiterRpm, 5400);
}

TEST_F(SettingsWindow, TestModeMarkerIsReadAtStart)
{
    {
        auto probe = Start();
        QFile marker(DiagnosticMarkerPath(probe->State().Folders));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("x DIAG_UNLOCK y");
    }
    auto form = Start();
    EXPECT_EQ(form->State().Settings.DiagnosticMode, 1);
}

// Paths in any script and of any length come back from the settings as they
// were saved, and their recent-file items open them.
TEST_F(SettingsWindow, RecentFilesInNonLatinAndLongPathsReopenAfterARestart)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString docs = files.path() + QString::fromUtf8("/\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B");
    QString deep = docs;
    for (int i = 0; i < 3; ++i)
        deep += QLatin1Char('/') + QString(90, QLatin1Char('a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString near = docs + QString::fromUtf8("/\u0160koda \u65E5.vrt");
    const QString far = deep + QStringLiteral("/race.vrt");
    ASSERT_GT(far.size(), 255);

    QString dataFolder;
    {
        auto form = Start();
        dataFolder = form->State().Folders.DataFolder;
        for (const QString &path : {near, far}) {
            SaveFile(*form, path);
            ASSERT_TRUE(QFile::exists(path));
        }
        form->FormClose();
    }
    QFile ini(dataFolder + QStringLiteral("application.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains(("MenuHistory01=" + near).toUtf8()));

    auto form = Start();
    ASSERT_EQ(form->State().Settings.Recent.MenuHistoryCount, 2);
    EXPECT_EQ(form->State().Settings.Recent.MenuHistoryFiles[0], far);
    EXPECT_EQ(form->State().Settings.IniFileDir, far);
    EXPECT_EQ(form->State().Lang.MessageSlots[msg::FileName], far);
    boxes.clear();
    // Item 1 is the file used before the last one; each open puts its file
    // on top, so the item names the other file then.
    for (const QString &expected : {near, far}) {
        Item(*form, "MenuHistory1")->trigger();
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text.toStdString());
        EXPECT_EQ(form->State().Lang.MessageSlots[msg::FileName], expected);
        EXPECT_EQ(form->State().Settings.Recent.MenuHistoryFiles[0], expected);
        EXPECT_TRUE(form->windowTitle().endsWith(expected));
    }
}

namespace {

// Writes "application.ini" with only the stored page code.
void StorePageCode(const AppFolders &folders, int code)
{
    IniFile ini(folders.ApplicationIniPath);
    ini.WriteInteger(QStringLiteral("BASIC"), QStringLiteral("PageControl1->ActivePageIndex"), code);
    ASSERT_TRUE(ini.Save());
}

// The bytes in which two images differ, as "index: a -> b" (at most eight
// listed), or empty when they are equal.
std::string Differences(const DeviceImage &a, const DeviceImage &b)
{
    std::string out;
    int n = 0;
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        if (a.Bytes[size_t(i)] == b.Bytes[size_t(i)])
            continue;
        if (++n <= 8)
            out += std::to_string(i) + ": " + std::to_string(a.Bytes[size_t(i)]) + " -> "
                   + std::to_string(b.Bytes[size_t(i)]) + "  ";
    }
    return n ? std::to_string(n) + " bytes differ: " + out : std::string();
}

bool AnyBlockFlagged(const TFormHlav &form)
{
    for (uint8_t b : form.State().Comms.Link.BlocksToProgram)
        if (b)
            return true;
    return false;
}

} // namespace

TEST_F(SettingsWindow, StartUpCommitsNothingWhicheverPageIsStored)
{
    const AppFolders folders = InitAppFolders();
    // The set a fresh start makes, kept as the complete "default.ini".
    DeviceImage fresh;
    {
        auto form = Start();
        fresh = form->State().Params.Image;
    }
    enum class Defaults { Missing, Short, Complete };
    for (Defaults state : {Defaults::Missing, Defaults::Short, Defaults::Complete}) {
        QFile::remove(folders.DefaultIniPath);
        if (state == Defaults::Short) {
            QFile f(folders.DefaultIniPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(WriteDefaultIni(fresh, {}).left(600));
        } else if (state == Defaults::Complete) {
            ASSERT_TRUE(SaveDefaultIni(folders.DefaultIniPath, fresh, {}));
        }
        const QByteArray defaultIni = [&] {
            QFile f(folders.DefaultIniPath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The Bike page stored: nothing on it selects a table at start.
        StorePageCode(folders, 0);
        DeviceImage expected;
        {
            auto form = Start();
            expected = form->State().Params.Image;
        }
        if (state == Defaults::Complete) {
            EXPECT_EQ(Differences(fresh, expected), "");
        }
        for (int code = 0; code <= 18; ++code) {
            SCOPED_TRACE(testing::Message() << "default.ini " << int(state) << ", page code " << code);
            StorePageCode(folders, code);
            if (!defaultIni.isEmpty()) {
                QFile f(folders.DefaultIniPath);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(defaultIni);
            }
            auto form = Start();
            EXPECT_EQ(Differences(expected, form->State().Params.Image), "");
            EXPECT_FALSE(AnyBlockFlagged(*form));
            EXPECT_FALSE(form->State().History.CanUndo());
            EXPECT_FALSE(form->State().History.CanRedo());
            // Closing stores the set as it came.
            form->FormClose();
            DeviceImage stored;
            ExtraStoredBytesArray extra{};
            ASSERT_TRUE(LoadDefaultIni(folders.DefaultIniPath, stored, extra));
            EXPECT_EQ(Differences(expected, stored), "");
            QFile::remove(folders.DefaultIniPath);
        }
    }
}

namespace {

// Files and folders in a folder, by name.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Drops the files the URLs name on the window, as a file manager does.
void DropUrls(QWidget &window, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    // The drag enters first: the drop goes to the widget that took it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

// The data folder cannot be made (a file stands where a level should be, as
// a read-only home does it for a user): the start says so once, with the
// level and why, and no file lands anywhere else, the folder the program
// was started from least of all. The close tells that the settings and the
// set cannot be kept, and the user may stay to save the set.
TEST_F(SettingsWindow, AStartWithoutItsDataFolderSaysSoAndLeavesNoFileBehind)
{
    const QString blocker = dir.filePath(QStringLiteral("Marvolen"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("in the way");
    }
    QTemporaryDir started;
    ASSERT_TRUE(started.isValid());
    struct Surroundings {
        QString home = QDir::currentPath();
        QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        ~Surroundings()
        {
            QDir::setCurrent(home);
            if (!runtime.isEmpty())
                qputenv("XDG_RUNTIME_DIR", runtime);
        }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    qunsetenv("XDG_RUNTIME_DIR");  // the loader's socket would go into the data folder

    const QString folder = dir.path() + QStringLiteral("/Marvolen/Torvik/90");
    auto told = [&] {
        std::vector<platform::MessageRequest> found;
        for (const platform::MessageRequest &box : boxes)
            if (box.text.startsWith(TranslateText(1, lng1::kDataFolderNotMade, LanguageIndex).arg(folder)))
                found.push_back(box);
        return found;
    };
    auto form = Start();
    EXPECT_TRUE(told().empty()) << "not from inside the start-up";
    QCoreApplication::processEvents();
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].text, TranslateText(1, lng1::kDataFolderNotMade, 0).arg(folder) + QLatin1Char('\n')
                                  + blocker + QStringLiteral(": it is not a folder\n\n")
                                  + TranslateText(1, lng1::kNothingKeptAtClose, 0) + QStringLiteral("\n\n")
                                  + TranslateText(1, lng1::kNoLoaderSocketFolder, 0));
    EXPECT_TRUE(SettingsBoxes().empty());
    EXPECT_FALSE(form->State().Comms.Loader.IsListening());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    OpenFile(*form, WriteFileWith(*form, files.filePath(QStringLiteral("set.vrt")), {{AdrbBaseAdvance, 9}}));

    std::vector<platform::MessageRequest> asked;
    platform::MsgResult answer = platform::MsgResult::No;
    platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        asked.push_back(r);
        return answer;
    });
    EXPECT_FALSE(form->close()) << "No stays, to save the set";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(TranslateText(1, lng1::kSettingsNotSaved, 0) + QLatin1Char('\n') + folder
                                         + QStringLiteral(": the data folder could not be made (") + blocker
                                         + QStringLiteral(": it is not a folder)\n\n")))
        << asked[0].text.toStdString();
    EXPECT_FALSE(form->State().Closed);
    answer = platform::MsgResult::Yes;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->State().Closed);
    form.reset();

    EXPECT_EQ(Entries(started.path()), QStringList());
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Marvolen")});
    EXPECT_EQ(FileBytes(blocker), QByteArray("in the way"));
}

// Without its data folder the program has a loader socket only in a private
// runtime folder. The box about the folder says whether loaders can reach
// the program, and what to do before one takes the port when they cannot.
TEST_F(SettingsWindow, AStartWithoutItsDataFolderTellsWhetherLoadersCanReachIt)
{
    {
        QFile f(dir.filePath(QStringLiteral("Marvolen")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("in the way");
    }
    struct Runtime {
        QByteArray was = qgetenv("XDG_RUNTIME_DIR");
        ~Runtime()
        {
            if (was.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", was);
        }
    } restore;
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner));
    const QString loaderSentence = TranslateText(1, lng1::kNoLoaderSocketFolder, 0);
    ASSERT_TRUE(loaderSentence.contains(QStringLiteral("\"COM offline\"")));
    for (const bool privateRuntime : {true, false}) {
        SCOPED_TRACE(privateRuntime ? "a private runtime folder" : "no runtime folder");
        if (privateRuntime)
            qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        boxes.clear();
        auto form = Start();
        QCoreApplication::processEvents();
        std::vector<platform::MessageRequest> told;
        for (const platform::MessageRequest &box : boxes)
            if (box.text.contains(TranslateText(1, lng1::kNothingKeptAtClose, 0)))
                told.push_back(box);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(form->State().Comms.Loader.IsListening(), privateRuntime);
        EXPECT_EQ(told[0].text.endsWith(QStringLiteral("\n\n") + loaderSentence), !privateRuntime)
            << told[0].text.toStdString();
        form->EndSession();
    }
}

// A path with a line break, or a name that is not UTF-8 (dropped from a
// file manager), comes back from the settings exactly as it was: in the
// caption, the file dialogs and the recent files, which open it again.
TEST_F(SettingsWindow, PathsWithALineBreakOrBytesThatAreNotUtf8ComeBackAfterARestart)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString broken = files.filePath(QStringLiteral("new\nline.vrt"));
    const QByteArray rawBytes = QFile::encodeName(files.path()) + "/bad\xE9name.vrt";
    const QString raw = platform::FileNameFromBytes(rawBytes);
    // Qt cannot name it to remove it with its folder.
    struct Unlink {
        QByteArray path;
        ~Unlink() { ::unlink(path.constData()); }
    } unlink{rawBytes};
    {
        auto form = Start();
        // The file a cut path would name stands there too.
        WriteFileWith(*form, files.filePath(QStringLiteral("new")), {{AdrbBaseAdvance, 3}});
        SaveFile(*form, broken);
        ASSERT_TRUE(QFile::exists(broken));
        const QString made = WriteFileWith(*form, files.filePath(QStringLiteral("made.vrt")), {{AdrbBaseAdvance, 9}});
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), rawBytes.constData()), 0);
        boxes.clear();
        DropUrls(*form, {QUrl::fromEncoded("file://" + rawBytes.toPercentEncoding("/"))});
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
        EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
        EXPECT_EQ(form->State().Lang.MessageSlots[msg::FileName], raw);
        form->FormClose();
    }

    auto form = Start();
    const SettingsState &st = form->State().Settings;
    ASSERT_EQ(st.Recent.MenuHistoryCount, 2);
    EXPECT_EQ(platform::FileNameBytes(st.Recent.MenuHistoryFiles[0]), rawBytes);
    EXPECT_EQ(st.Recent.MenuHistoryFiles[1], broken);
    EXPECT_EQ(platform::FileNameBytes(st.IniFileDir), rawBytes);
    EXPECT_EQ(platform::FileNameBytes(form->State().Lang.MessageSlots[msg::FileName]), rawBytes);
    EXPECT_TRUE(form->windowTitle().endsWith(raw));
    Item(*form, "MenuOpen")->trigger();
    ASSERT_EQ(form->OpenAskedWith.size(), 1u);
    EXPECT_EQ(form->OpenAskedWith[0], raw);
    boxes.clear();
    Item(*form, "MenuHistory1")->trigger();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
    EXPECT_EQ(form->State().Lang.MessageSlots[msg::FileName], broken);
    EXPECT_NE(form->State().Params.Image.Byte(AdrbBaseAdvance), 3) << "not the file a cut path names";
    Item(*form, "MenuHistory1")->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
}

// The session ends while the close asks whether to stay (the settings could
// not be saved): nobody is there to answer, and the program ends.
TEST_F(SettingsWindow, TheEndOfTheSessionWhileTheCloseAsksWhetherToStayEndsIt)
{
    auto form = Start();
    int asked = 0;
    platform::SetMessageHandler([&](const platform::MessageRequest &) {
        ++asked;
        form->EndSession();  // the box the question shows is taken down
        return platform::MsgResult::No;
    });
    testsupport::FileSizeLimit full(16);
    ASSERT_TRUE(full.Ok());
    form->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->State().Closed);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(MainLoopTimer(*form)->isActive());
}
