#include "platform/datafolder.h"

#include "platform/file_name.h"

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Longer chains of symbolic links are taken for a loop.
constexpr int kMaxLinkDepth = 40;

QString UsersHome()
{
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    // No HOME (a service, a cleared environment): the home the user
    // database names, never the root folder.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    return {};
}

bool LiesIn(const QString &path, const QString &folder)
{
    return path == folder || (folder == QLatin1String("/") ? path.startsWith(folder)
                                                           : path.startsWith(folder + QLatin1Char('/')));
}

} // namespace

DataHome DataHomeFolders()
{
    DataHome d;
    const QString home = UsersHome();
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        d.Base = QDir::cleanPath(QString::fromLocal8Bit(xdg));
        d.Top = d.Base;
        if (!home.isEmpty() && home != QLatin1String("/") && LiesIn(d.Base, home))
            d.Home = home;
        return d;
    }
    // Without a home the base names a home that is not there, which the
    // start tells as a folder that cannot be made.
    d.Home = home.isEmpty() ? QStringLiteral("$HOME") : home;
    d.Base = d.Home + QStringLiteral("/.local/share");
    d.Top = d.Home;
    return d;
}

QString XdgDataHome()
{
    return DataHomeFolders().Base;
}

namespace {

// mkdir of one level with mode 0700; an existing folder is no failure.
bool MakeLevel(const QByteArray &native, bool exactMode, int *error)
{
    if (::mkdir(native.constData(), 0700) == 0) {
        // The mode asked for, whatever the umask took from it.
        if (exactMode && ::chmod(native.constData(), 0700) != 0) {
            *error = errno;
            return false;
        }
        return true;
    }
    if (errno != EEXIST) {
        *error = errno;
        return false;
    }
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = ENOTDIR;
        return false;
    }
    return true;
}

bool Fail(FolderFault *fault, const QString &level, const FileError &error)
{
    if (fault) {
        fault->Level = level;
        fault->Error = error;
    }
    return false;
}

bool Fail(FolderFault *fault, const QString &level, int error)
{
    return Fail(fault, level, FileErrorOf(error, FileStep::WriteFolder));
}

// Makes the missing levels of path that lie below the first `from`
// characters (a level that exists there, or the root).
bool MakeLevelsFrom(const QString &clean, qsizetype from, FolderFault *fault)
{
    qsizetype at = from;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), at);
        const QString level = slash < 0 ? clean : clean.left(slash);
        int error = 0;
        if (!MakeLevel(QFile::encodeName(level), true, &error))
            return Fail(fault, level, error);
        if (slash < 0)
            break;
        at = slash + 1;
    }
    return true;
}

FileError Fault(FileFault fault)
{
    return {fault, 0, 0};
}

// The user's own private group: the group of the user's name whose only
// member, if it lists any, is the user. Its members' writing is the user's.
bool IsUsersPrivateGroup(gid_t gid)
{
    const passwd *pw = ::getpwuid(::geteuid());
    if (!pw || !pw->pw_name || pw->pw_gid != gid)
        return false;
    const QByteArray user = pw->pw_name;
    const group *gr = ::getgrgid(gid);
    if (!gr || !gr->gr_name || user != gr->gr_name)
        return false;
    for (char **member = gr->gr_mem; member && *member; ++member)
        if (user != *member)
            return false;
    return true;
}

bool OthersMayWrite(const struct stat &st)
{
    if (st.st_mode & S_IWOTH)
        return true;
    return (st.st_mode & S_IWGRP) && !IsUsersPrivateGroup(st.st_gid);
}

// One level of the data folder's path, as FoldersAreUsersAlone takes it.
FileError LevelFault(const QByteArray &native)
{
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? Fault(FileFault::NoSuchFolder) : FileErrorOf(errno, FileStep::Read);
    if (S_ISLNK(st.st_mode)) {
        if (!OwnedByUserOrRoot(st))
            return Fault(FileFault::OtherUsersLink);
        if (::stat(native.constData(), &st) != 0)
            return errno == ENOENT ? Fault(FileFault::NoSuchFolder) : FileErrorOf(errno, FileStep::Read);
        if (!S_ISDIR(st.st_mode))
            return Fault(FileFault::NotAFolder);
        if (!OwnedByUserOrRoot(st))
            return Fault(FileFault::LinkToOtherUsers);
    } else {
        if (!S_ISDIR(st.st_mode))
            return Fault(FileFault::NotAFolder);
        if (!OwnedByUserOrRoot(st))
            return Fault(FileFault::OtherUsers);
    }
    if (OthersMayWrite(st))
        return Fault(FileFault::OpenToOthers);
    return {};
}

} // namespace

QString MakeFolderChain(const QString &base, const QStringList &levels, FolderFault *fault, const QString &home)
{
    if (!home.isEmpty()) {
        // The home is the user's account: a missing one is not made (a
        // mistyped $HOME would have the program make folders anywhere).
        struct stat st {};
        const QString cleanHome = QDir::cleanPath(home);
        if (::stat(QFile::encodeName(cleanHome).constData(), &st) != 0) {
            Fail(fault, home, errno == ENOENT ? Fault(FileFault::NoSuchFolder) : FileErrorOf(errno, FileStep::Read));
            return {};
        }
        if (!S_ISDIR(st.st_mode)) {
            Fail(fault, home, ENOTDIR);
            return {};
        }
        const QString clean = QDir::cleanPath(base);
        const qsizetype below = cleanHome.size() + (cleanHome == QLatin1String("/") ? 0 : 1);
        if (clean != cleanHome && !MakeLevelsFrom(clean, below, fault))
            return {};
    } else if (!MakePrivateFolders(base, fault)) {
        // The base itself may be missing on a fresh account: the levels
        // made of it are the user's alone, as the base-directory rules ask
        // of a base folder a program makes.
        return {};
    }
    QString path = base;
    for (const QString &level : levels) {
        path += QLatin1Char('/') + level;
        int error = 0;
        if (!MakeLevel(QFile::encodeName(path), false, &error)) {
            Fail(fault, path, error);
            return {};
        }
    }
    return path;
}

bool MakePrivateFolders(const QString &path, FolderFault *fault)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return Fail(fault, path, ENOENT);
    // From the first level down; "/" and existing levels are passed over.
    return MakeLevelsFrom(clean, clean.startsWith(QLatin1Char('/')) ? 1 : 0, fault);
}

void MakeFolderPrivate(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 07700);
}

bool OwnedByUserOrRoot(const struct stat &st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

bool FoldersAreUsersAlone(const QString &folder, const QString &top, FolderFault *fault)
{
    QString level = QDir::cleanPath(folder);
    const QString last = QDir::cleanPath(top);
    const bool inTop = !top.isEmpty() && LiesIn(level, last);
    for (;;) {
        const FileError why = LevelFault(QFile::encodeName(level));
        if (why.IsError())
            return Fail(fault, level, why);
        if (!inTop || level == last)
            return true;
        const qsizetype slash = level.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return true;
        level = slash == 0 ? QStringLiteral("/") : level.left(slash);
    }
}

FileError OtherUsersEntry(const QString &path)
{
    QByteArray at = FileNameBytes(path);
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (at.isEmpty() || ::lstat(at.constData(), &st) != 0)
            return {};  // nothing there: the reader or the writer says what it meets
        if (!S_ISLNK(st.st_mode)) {
            if (OwnedByUserOrRoot(st))
                return {};
            return Fault(depth == 0 ? FileFault::OtherUsers : FileFault::LinkToOtherUsers);
        }
        if (!OwnedByUserOrRoot(st))
            return Fault(FileFault::OtherUsersLink);
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size())
            return {};
        target.truncate(qsizetype(n));
        if (!target.startsWith('/')) {
            const qsizetype slash = at.lastIndexOf('/');
            target = (slash < 0 ? QByteArray() : at.left(slash + 1)) + target;
        }
        at = target;
    }
    return Fault(FileFault::LinkLoop);
}

} // namespace platform
