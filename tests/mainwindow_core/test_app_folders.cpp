#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/command_line.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(AppFolders, CreatesEachLevelPrivateAndNamesTheThreeFiles)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString base = tmp.path() + QStringLiteral("/share"); // missing on a fresh account
    const AppFolders f = InitAppFoldersBelow(base);

    const QString folder = base + QStringLiteral("/Marvolen/Torvik/90/");
    EXPECT_EQ(f.DataFolder, folder);
    EXPECT_EQ(f.ApplicationIniPath, folder + QStringLiteral("application.ini"));
    EXPECT_EQ(f.DefaultIniPath, folder + QStringLiteral("default.ini"));
    EXPECT_EQ(f.MonitorIniPath, folder + QStringLiteral("monitor.ini"));
    for (const char *level : {"/Marvolen", "/Marvolen/Torvik", "/Marvolen/Torvik/90"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(base + QLatin1String(level)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
    // A second run finds the folders in place.
    EXPECT_EQ(InitAppFoldersBelow(base).DataFolder, folder);
}

TEST(AppFolders, FolderThatCannotBeMadeLeavesBareFileNames)
{
    QTemporaryDir tmp;
    QFile blocker(tmp.path() + QStringLiteral("/Marvolen"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const AppFolders f = InitAppFoldersBelow(tmp.path());
    EXPECT_TRUE(f.DataFolder.isEmpty());
    EXPECT_EQ(f.ApplicationIniPath, QStringLiteral("application.ini"));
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
