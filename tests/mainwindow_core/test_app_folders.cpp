#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/command_line.h"
#include "mainwindow/core/settings.h"
#include "platform/messages.h"
#include "platform/datafolder.h"
#include "texts/lngstr.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(AppFolders, CreatesEachLevelPrivateAndNamesTheThreeFiles)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // ~/.local/share, missing on a fresh account: each base level made is
    // private too, as the base-directory rules ask, whatever the umask.
    const QString base = tmp.path() + QStringLiteral("/.local/share");
    const mode_t umask = ::umask(022);
    const AppFolders f = InitAppFoldersBelow(base);
    ::umask(umask);

    const QString folder = base + QStringLiteral("/Marvolen/Torvik/90/");
    EXPECT_EQ(f.DataFolder, folder);
    EXPECT_EQ(f.ApplicationIniPath, folder + QStringLiteral("application.ini"));
    EXPECT_EQ(f.DefaultIniPath, folder + QStringLiteral("default.ini"));
    EXPECT_EQ(f.MonitorIniPath, folder + QStringLiteral("monitor.ini"));
    for (const char *level : {"/..", "", "/Marvolen", "/Marvolen/Torvik", "/Marvolen/Torvik/90"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(base + QLatin1String(level)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
    // A second run finds the folders in place.
    EXPECT_EQ(InitAppFoldersBelow(base).DataFolder, folder);
}

// A folder that cannot be made names no file at all (no settings file may
// land in the folder the program was started from) and tells which level
// could not be made and why.
TEST(AppFolders, AFolderThatCannotBeMadeNamesNoFileAndTellsWhy)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile blocker(tmp.path() + QStringLiteral("/Marvolen"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QString tooLong = tmp.path() + QLatin1Char('/') + QString(300, QLatin1Char('x'));
    struct Case {
        QString base;
        QString level;
        QString reason;
    };
    const Case cases[] = {
        {tmp.path(), tmp.path() + QStringLiteral("/Marvolen"), QStringLiteral("it is not a folder")},
        {tooLong, tooLong, QStringLiteral("the name is too long")},
    };
    LanguageIndex = LangEnglish;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        const AppFolders f = InitAppFoldersBelow(c.base);
        EXPECT_FALSE(f.Made());
        EXPECT_TRUE(f.DataFolder.isEmpty());
        EXPECT_TRUE(f.ApplicationIniPath.isEmpty());
        EXPECT_TRUE(f.DefaultIniPath.isEmpty());
        EXPECT_TRUE(f.MonitorIniPath.isEmpty());
        EXPECT_EQ(f.UnmadeFolder, c.base + QStringLiteral("/Marvolen/Torvik/90"));
        EXPECT_EQ(UnmadeFolderReason(f), c.level + QStringLiteral(": ") + c.reason);
    }
    LanguageIndex = LangGerman;
    EXPECT_EQ(UnmadeFolderReason(InitAppFoldersBelow(tmp.path())),
              tmp.path() + QStringLiteral("/Marvolen: es ist kein Ordner"));
    LanguageIndex = LangEnglish;
    EXPECT_TRUE(UnmadeFolderReason(InitAppFoldersBelow(tmp.path() + QStringLiteral("/ok"))).isEmpty());
}

TEST(CommandLine, LanguageWordIsMatchedExactly)
{
    struct Case {
        QStringList args;
        std::optional<int> lang;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{QStringLiteral("ENGLISH")}, 0},
        {{QStringLiteral("DEUTSCH")}, 1},
        {{QStringLiteral("FRENCH")}, 2},
        {{QStringLiteral("CESKY")}, 3},
        {{QStringLiteral("deutsch")}, std::nullopt},
        {{QStringLiteral("DEUTSCH ")}, std::nullopt},
        {{QStringLiteral("file.vrt"), QStringLiteral("CESKY")}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LanguageFromArguments(c.args), c.lang) << c.args.join(',').toStdString();
}

namespace {

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

// Levels made by hand (as "mkdir -p" makes them, open to everyone): the data
// folder itself becomes private; the levels above it, which other programs
// of the maker may share, and a data folder that is a link the user set up,
// stay as they are.
TEST(AppFolders, AnOpenDataFolderIsMadePrivateAndTheLevelsAboveAreLeft)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString base = tmp.path();
    const QString folder = base + QStringLiteral("/Marvolen/Torvik/90");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &level : {base + QStringLiteral("/Marvolen"), base + QStringLiteral("/Marvolen/Torvik"), folder})
        ASSERT_EQ(::chmod(QFile::encodeName(level).constData(), 0755), 0);

    EXPECT_EQ(InitAppFoldersBelow(base).DataFolder, folder + QLatin1Char('/'));
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
    EXPECT_EQ(ModeOf(base + QStringLiteral("/Marvolen")) & 0777, 0755u);
    EXPECT_EQ(ModeOf(base + QStringLiteral("/Marvolen/Torvik")) & 0777, 0755u);

    const QString elsewhere = base + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0750), 0);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_EQ(InitAppFoldersBelow(base).DataFolder, folder + QLatin1Char('/'));
    EXPECT_EQ(ModeOf(elsewhere) & 0777, 0750u);
}

// Why the data folder could not be made is kept for the start to tell.
TEST(AppFolders, KeepWhyTheDataFolderCannotBeMade)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile blocker(tmp.path() + QStringLiteral("/Marvolen"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(InitAppFoldersBelow(tmp.path()).DataFolderError.fault, platform::FileFault::NotAFolder);
    ASSERT_TRUE(blocker.remove());
    EXPECT_FALSE(InitAppFoldersBelow(tmp.path()).DataFolderError.IsError());
}

namespace {

bool MakeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets an environment variable for as long as it lives (unset: nullptr).
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const char *value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                               old_(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

} // namespace

// The levels go below the home, which must be there: a home that is gone
// (a mistyped $HOME, an account whose home was removed) is told as a folder
// that cannot be made, and nothing is made anywhere.
TEST(AppFolders, TheHomeIsNeverMadeOnlyTheLevelsBelowIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    LanguageIndex = LangEnglish;
    const QString gone = tmp.path() + QStringLiteral("/gone/home");
    const AppFolders missing = InitAppFoldersBelow(gone + QStringLiteral("/.local/share"), gone, gone);
    EXPECT_FALSE(missing.Made());
    EXPECT_EQ(UnmadeFolderReason(missing), gone + QStringLiteral(": there is no such folder"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/gone")));

    const QString home = tmp.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0751), 0);
    const AppFolders made = InitAppFoldersBelow(home + QStringLiteral("/.local/share"), home, home);
    EXPECT_EQ(made.DataFolder, home + QStringLiteral("/.local/share/Marvolen/Torvik/90/"));
    EXPECT_EQ(ModeOf(home) & 0777, 0751u);
    EXPECT_EQ(ModeOf(home + QStringLiteral("/.local")) & 0777, 0700u);
    EXPECT_EQ(ModeOf(home + QStringLiteral("/.local/share")) & 0777, 0700u);
}

// Where the levels go: below $XDG_DATA_HOME or the home; the home is the
// user database's one when $HOME is not set.
TEST(AppFolders, TheBaseIsTheXdgDataFolderOrTheHomesShare)
{
    struct Case {
        const char *xdg;
        const char *home;
        const char *base;
        const char *homeFolder;  // empty where the base is not below the home
        const char *top;
    };
    const Case cases[] = {
        {nullptr, "/home/u/", "/home/u/.local/share", "/home/u", "/home/u"},
        {"/home/u/data", "/home/u", "/home/u/data", "/home/u", "/home/u/data"},
        {"/srv/data", "/home/u", "/srv/data", "", "/srv/data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME " << (c.xdg ? c.xdg : "unset") << ", HOME " << c.home);
        const EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
        const EnvironmentVariable home("HOME", c.home);
        const platform::DataHome d = platform::DataHomeFolders();
        EXPECT_EQ(d.Base, QString::fromUtf8(c.base));
        EXPECT_EQ(d.Home, QString::fromUtf8(c.homeFolder));
        EXPECT_EQ(d.Top, QString::fromUtf8(c.top));
    }
    {
        const EnvironmentVariable xdg("XDG_DATA_HOME", "relative/data");
        const EnvironmentVariable home("HOME", nullptr);
        const passwd *pw = ::getpwuid(::geteuid());
        ASSERT_NE(pw, nullptr);
        const QString own = QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
        const platform::DataHome d = platform::DataHomeFolders();
        EXPECT_EQ(d.Home, own);
        EXPECT_EQ(d.Base, own + QStringLiteral("/.local/share"));
    }
}

// A data folder that another user could change is not used, and the start
// tells the level and why, as for a folder that cannot be made.
TEST(AppFolders, AFolderAnotherUserCouldChangeIsNotUsedAndTheLevelIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    LanguageIndex = LangEnglish;
    struct Case {
        const char *level;
        uid_t owner;
        mode_t mode;
        const char *reason;
    };
    const Case cases[] = {
        {"/Marvolen/Torvik/90", 4242, 0700, "it belongs to another user"},
        {"/Marvolen/Torvik", 0, 0777, "other users may write in it"},
        {"", 0, 0777, "other users may write in it"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString base = tmp.path();
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Marvolen/Torvik/90")));
        const QByteArray level = QFile::encodeName(base + QLatin1String(c.level));
        ASSERT_EQ(::chown(level.constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(level.constData(), c.mode), 0);
        const AppFolders f = InitAppFoldersBelow(base);
        EXPECT_FALSE(f.Made());
        EXPECT_TRUE(f.NotUsersAlone);
        EXPECT_TRUE(f.ApplicationIniPath.isEmpty());
        EXPECT_EQ(UnmadeFolderReason(f), base + QLatin1String(c.level) + QStringLiteral(": ") + QLatin1String(c.reason));
        // The start says so; the close names the folder for each file.
        QString shown;
        const platform::MessageHandler previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
            shown = r.text;
            return platform::MsgResult::Ok;
        });
        ReportUnmadeDataFolder(f, true, QStringLiteral("Torvik"));
        platform::SetMessageHandler(previous);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The data folder ") + base
                                     + QStringLiteral("/Marvolen/Torvik/90 is not used, as another user could change "
                                                      "what it holds:\n")
                                     + UnmadeFolderReason(f) + QStringLiteral("\n\n")))
            << shown.toStdString();
    }
    // A data folder of the user's that others could write in before the
    // start is made private and used; what they may have put in it is
    // judged file by file.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + QStringLiteral("/Marvolen/Torvik/90");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_TRUE(InitAppFoldersBelow(tmp.path()).Made());
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
}

// What a save that was stopped (a kill during the close) left in the data
// folder is gone after the next start; a save that runs keeps its file, as
// does anything that only looks like one.
TEST(AppFolders, TheStartRemovesTheTemporariesOfAStoppedSave)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = InitAppFoldersBelow(tmp.path()).DataFolder;
    ASSERT_FALSE(folder.isEmpty());
    for (const char *name : {".default.ini.1k3zq", ".application.ini.0", ".monitor.ini.zzzzzzz", ".default.ini.running",
                             ".default.ini.ABC", ".default.ini.", ".default.ini.12345678", ".vrt.abc", "default.ini.abc"})
        ASSERT_TRUE(MakeFile(folder + QLatin1String(name))) << name;
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("default.ini"), folder + QStringLiteral(".default.ini.link")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral(".default.ini.dir")));
    // A copy of the program that is saving now holds its temporary locked.
    const int running = ::open(QFile::encodeName(folder + QStringLiteral(".default.ini.running")).constData(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_TRUE(InitAppFoldersBelow(tmp.path()).Made());
    ::close(running);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({".default.ini.", ".default.ini.12345678", ".default.ini.ABC", ".default.ini.dir",
                                 ".default.ini.link", ".default.ini.running", ".vrt.abc", "default.ini.abc"}));
}
