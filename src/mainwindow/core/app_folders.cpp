#include "mainwindow/core/app_folders.h"

#include "platform/datafolder.h"

AppFolders InitAppFoldersBelow(const QString &base)
{
    AppFolders f;
    const QString folder = platform::MakeFolderChain(
        base, {QStringLiteral("Marvolen"), QStringLiteral("Torvik"), QString::number(90)}, &f.DataFolderError);
    if (!folder.isEmpty()) {
        // The settings and the recent paths are the user's alone, also in a
        // folder made by hand (as "mkdir -p" makes it, open to everyone). The
        // levels above it are left as they are: other programs of the maker
        // may share them, and they hold only folder names.
        platform::MakeFolderPrivate(folder);
        f.DataFolder = folder + QLatin1Char('/');
    }
    f.ApplicationIniPath = f.DataFolder + QStringLiteral("application.ini");
    f.DefaultIniPath = f.DataFolder + QStringLiteral("default.ini");
    f.MonitorIniPath = f.DataFolder + QStringLiteral("monitor.ini");
    return f;
}

AppFolders InitAppFolders()
{
    return InitAppFoldersBelow(platform::XdgDataHome());
}
