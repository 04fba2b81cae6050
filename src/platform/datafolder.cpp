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

QString MakeFolderChain(const QString &base, const QStringList &levels)
{
    // The base itself may be missing on a fresh account (~/.local/share):
    // the levels made of it are the user's alone, as the base-directory
    // rules ask of a base folder a program makes.
    if (!MakePrivateFolders(base))
        return {};
    QString path = base;
    for (const QString &level : levels) {
        path += QLatin1Char('/') + level;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return {};
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
    }
    return path;
}

bool MakePrivateFolders(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return false;
    // From the first level down; "/" and existing levels are passed over.
    qsizetype at = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), at);
        const QByteArray level = QFile::encodeName(slash < 0 ? clean : clean.left(slash));
        if (::mkdir(level.constData(), 0700) == 0) {
            // The mode asked for, whatever the umask took from it.
            if (::chmod(level.constData(), 0700) != 0)
                return false;
        } else if (errno != EEXIST) {
            return false;
        }
        if (slash < 0)
            break;
        at = slash + 1;
    }
    struct stat st {};
    return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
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
