// Folders made for the program's data are private to the user, each level
// that is made.
#include "platform/datafolder.h"
#include "support/lib/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Another user, as whom the tests plant folders, files and links (only root
// can give a file away; without root these tests skip).
constexpr uid_t kOtherUser = 4242;

bool GiveAway(const QString &path, uid_t uid = kOtherUser, gid_t gid = kOtherUser)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool SetMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

// The data folder is used only when nobody but the user (or root) can
// change it or a level above it up to the top: another user's folder or
// link, and a folder that others may write in, are named with why.
TEST(DataFolder, EveryLevelUpToTheTopMustBeTheUsersAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    using platform::FileFault;
    struct Case {
        const char *what;
        std::function<bool(const QString &top)> plant;
        const char *level;  // below top; nullptr: the folder may be used
        FileFault fault;
    };
    const Case cases[] = {
        {"private levels", [](const QString &) { return true; }, nullptr, FileFault::None},
        {"levels others may read", [](const QString &t) { return SetMode(t + "/a", 0755) && SetMode(t + "/a/b", 0755); },
         nullptr, FileFault::None},
        {"the folder of another user", [](const QString &t) { return GiveAway(t + "/a/b"); }, "/a/b", FileFault::OtherUsers},
        {"a level above of another user", [](const QString &t) { return GiveAway(t + "/a"); }, "/a", FileFault::OtherUsers},
        {"a level above open to all", [](const QString &t) { return SetMode(t + "/a", 0777); }, "/a", FileFault::OpenToOthers},
        {"the top open to all", [](const QString &t) { return SetMode(t, 01777); }, "", FileFault::OpenToOthers},
        {"a level its group may write in",
         [](const QString &t) { return GiveAway(t + "/a", 0, kOtherUser) && SetMode(t + "/a", 0770); }, "/a",
         FileFault::OpenToOthers},
        // root's group is root's own: its writing is root's.
        {"a level the user's own group may write in", [](const QString &t) { return SetMode(t + "/a", 0770); },
         nullptr, FileFault::None},
        {"the folder a link of another user",
         [](const QString &t) {
             return QDir(t + "/a/b").removeRecursively() && QDir().mkpath(t + "/elsewhere")
                    && QFile::link(t + "/elsewhere", t + "/a/b") && GiveAway(t + "/a/b");
         },
         "/a/b", FileFault::OtherUsersLink},
        {"the folder the user's link to another user's folder",
         [](const QString &t) {
             return QDir(t + "/a/b").removeRecursively() && QDir().mkpath(t + "/elsewhere")
                    && GiveAway(t + "/elsewhere") && QFile::link(t + "/elsewhere", t + "/a/b");
         },
         "/a/b", FileFault::LinkToOtherUsers},
        {"the folder the user's link to a folder of the user's",
         [](const QString &t) {
             return QDir(t + "/a/b").removeRecursively() && QDir().mkpath(t + "/elsewhere")
                    && SetMode(t + "/elsewhere", 0750) && QFile::link(t + "/elsewhere", t + "/a/b");
         },
         nullptr, FileFault::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString top = tmp.path();
        ASSERT_TRUE(platform::MakePrivateFolders(top + "/a/b"));
        ASSERT_TRUE(c.plant(top));
        platform::FolderFault why;
        const bool alone = platform::FoldersAreUsersAlone(top + "/a/b", top, &why);
        EXPECT_EQ(alone, c.level == nullptr);
        if (c.level) {
            EXPECT_EQ(why.Level, top + QLatin1String(c.level));
            EXPECT_EQ(why.Error.fault, c.fault);
        }
        // Levels above the top are not looked at; a folder outside the top
        // is looked at alone.
        ASSERT_TRUE(SetMode(top, 0700));
        EXPECT_TRUE(platform::FoldersAreUsersAlone(top, top));
    }

    // As an ordinary user, root's levels count as safe ones; another user's
    // do not.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(SetMode(tmp.path(), 0755));
    const QString mine = tmp.path() + "/mine";
    ASSERT_TRUE(QDir().mkpath(mine + "/90"));
    ASSERT_TRUE(GiveAway(mine, 65534, 65534) && GiveAway(mine + "/90", 65534, 65534));
    const QString theirs = tmp.path() + "/theirs";
    ASSERT_TRUE(QDir().mkpath(theirs + "/90"));
    ASSERT_TRUE(GiveAway(theirs + "/90"));
    ASSERT_TRUE(GiveAway(theirs, 65534, 65534));
    const auto seen = testsupport::RunAsOrdinaryUser([&] {
        platform::FolderFault why;
        const bool mineOk = platform::FoldersAreUsersAlone(mine + "/90", tmp.path());
        const bool theirsOk = platform::FoldersAreUsersAlone(theirs + "/90", tmp.path(), &why);
        return QByteArray::number(mineOk) + QByteArray::number(theirsOk) + QByteArray::number(int(why.Error.fault));
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, "10" + QByteArray::number(int(FileFault::OtherUsers)));
}

// A file kept for the user alone (a settings file) is the user's or root's;
// a link there is the user's and leads to the user's file.
TEST(DataFolder, AFileOrLinkOfAnotherUserIsNamedAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    using platform::FileFault;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    auto file = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    ASSERT_TRUE(file(d + "/own") && file(d + "/theirs") && GiveAway(d + "/theirs"));
    ASSERT_TRUE(QFile::link(d + "/own", d + "/own-link"));
    ASSERT_TRUE(QFile::link(d + "/own", d + "/their-link") && GiveAway(d + "/their-link"));
    ASSERT_TRUE(QFile::link(d + "/theirs", d + "/link-to-theirs"));
    ASSERT_TRUE(QFile::link(d + "/link-to-theirs", d + "/chain"));
    ASSERT_TRUE(QFile::link("their-link", d + "/relative-chain"));
    ASSERT_TRUE(QFile::link(d + "/missing", d + "/dangling"));
    ASSERT_TRUE(QFile::link(d + "/loop", d + "/loop"));
    const std::pair<const char *, FileFault> cases[] = {
        {"/nothing", FileFault::None},
        {"/own", FileFault::None},
        {"/own-link", FileFault::None},
        {"/dangling", FileFault::None},
        {"/theirs", FileFault::OtherUsers},
        {"/their-link", FileFault::OtherUsersLink},
        {"/link-to-theirs", FileFault::LinkToOtherUsers},
        {"/chain", FileFault::LinkToOtherUsers},
        {"/relative-chain", FileFault::OtherUsersLink},
        {"/loop", FileFault::LinkLoop},
    };
    for (const auto &[name, fault] : cases)
        EXPECT_EQ(platform::OtherUsersEntry(d + QLatin1String(name)).fault, fault) << name;
}
