#include "platform/datafolder.h"

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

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
    // The base itself may be missing on a fresh account (~/.local/share).
    if (!QDir().mkpath(base))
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

} // namespace platform
