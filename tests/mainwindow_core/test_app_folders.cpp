#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/command_line.h"
#include "texts/lngstr.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>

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
