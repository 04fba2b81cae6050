// Folders made for the program's data are private to the user, each level
// that is made.
#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(DataFolder, EachMissingLevelOfAPathIsMadePrivate)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString path = tmp.path() + QStringLiteral("/share/Marvolen/Torvik/90/ports");
    ASSERT_TRUE(platform::MakePrivateFolders(path));
    QString level = tmp.path();
    for (const char *name : {"share", "Marvolen", "Torvik", "90", "ports"}) {
        level += QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(S_ISDIR(ModeOf(level))) << name;
        EXPECT_EQ(ModeOf(level) & 0777, 0700u) << name;
    }
    // What was there stays as it was; a second call finds everything made.
    EXPECT_EQ(ModeOf(tmp.path()) & 0777, 0755u);
    EXPECT_TRUE(platform::MakePrivateFolders(path));

    // A file in the way.
    QFile blocker(tmp.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::FolderFault fault;
    EXPECT_FALSE(platform::MakePrivateFolders(tmp.path() + QStringLiteral("/file/90"), &fault));
    EXPECT_EQ(fault.Level, tmp.path() + QStringLiteral("/file"));
    EXPECT_EQ(fault.Errno, ENOTDIR);
}
