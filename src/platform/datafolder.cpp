#include "platform/datafolder.h"

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString XdgDataHome()
{
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return QString::fromLocal8Bit(xdg);
    const char *home = std::getenv("HOME");
    QString h = home && home[0] ? QString::fromLocal8Bit(home) : QDir::homePath();
    return h + QStringLiteral("/.local/share");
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

bool Fail(FolderFault *fault, const QString &level, int error)
{
    if (fault) {
        fault->Level = level;
        fault->Error = FileErrorOf(error, FileStep::WriteFolder);
    }
    return false;
}

} // namespace

QString MakeFolderChain(const QString &base, const QStringList &levels, FolderFault *fault)
{
    // The base itself may be missing on a fresh account (~/.local/share):
    // the levels made of it are the user's alone, as the base-directory
    // rules ask of a base folder a program makes.
    if (!MakePrivateFolders(base, fault))
        return {};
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
    qsizetype at = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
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

void MakeFolderPrivate(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if ((st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 07700);
}

} // namespace platform
