// Folders made for the program's data are private to the user, each level
// that is made.
#include "platform/datafolder.h"
#include "support/lib/child_process.h"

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

    // A file in the way, in the path or as the last level of the chain.
    QFile blocker(tmp.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::FolderFault why;
    EXPECT_FALSE(platform::MakePrivateFolders(tmp.path() + QStringLiteral("/file/90"), &why));
    EXPECT_EQ(why.Level, tmp.path() + QStringLiteral("/file"));
    EXPECT_EQ(why.Error.fault, platform::FileFault::NotAFolder);
    why = {};
    EXPECT_TRUE(platform::MakeFolderChain(tmp.path(), {QStringLiteral("file")}, &why).isEmpty());
    EXPECT_EQ(why.Error.fault, platform::FileFault::NotAFolder);

    // A level this user may not make (root may make any, so an ordinary
    // user tries).
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0555), 0);
    const auto fault = testsupport::RunAsOrdinaryUser([&] {
        platform::FolderFault e;
        const QString made = platform::MakeFolderChain(tmp.path(), {QStringLiteral("Marvolen")}, &e);
        return made.toUtf8() + '|' + QByteArray::number(int(e.Error.fault));
    });
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(*fault, "|" + QByteArray::number(int(platform::FileFault::FolderNotWritable)));
}
