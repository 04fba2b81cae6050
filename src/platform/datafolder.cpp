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

// A level that could not be made or is no folder: why, from errno or from
// what stands there.
bool LevelFails(const QByteArray &native, FileError *error)
{
    struct stat st {};
    const FileError why = ::stat(native.constData(), &st) != 0 ? FileErrorOf(errno, FileStep::WriteFolder)
                          : !S_ISDIR(st.st_mode)               ? FileErrorOf(ENOTDIR, FileStep::WriteFolder)
                                                               : FileError{};
    if (error)
        *error = why;
    return why.IsError();
}

} // namespace

QString MakeFolderChain(const QString &base, const QStringList &levels, FileError *error)
{
    // The base itself may be missing on a fresh account (~/.local/share):
    // the levels made of it are the user's alone, as the base-directory
    // rules ask of a base folder a program makes.
    if (!MakePrivateFolders(base, error))
        return {};
    QString path = base;
    for (const QString &level : levels) {
        path += QLatin1Char('/') + level;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = FileErrorOf(errno, FileStep::WriteFolder);
            return {};
        }
        if (LevelFails(native, error))
            return {};
    }
    return path;
}

bool MakePrivateFolders(const QString &path, FileError *error)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty()) {
        if (error)
            *error = FileErrorOf(ENOENT, FileStep::WriteFolder);
        return false;
    }
    // From the first level down; "/" and existing levels are passed over.
    qsizetype at = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), at);
        const QByteArray level = QFile::encodeName(slash < 0 ? clean : clean.left(slash));
        if (::mkdir(level.constData(), 0700) == 0) {
            // The mode asked for, whatever the umask took from it.
            if (::chmod(level.constData(), 0700) != 0) {
                if (error)
                    *error = FileErrorOf(errno, FileStep::WriteFolder);
                return false;
            }
        } else if (errno != EEXIST) {
            if (error)
                *error = FileErrorOf(errno, FileStep::WriteFolder);
            return false;
        }
        if (slash < 0)
            break;
        at = slash + 1;
    }
    return !LevelFails(QFile::encodeName(clean), error);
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
