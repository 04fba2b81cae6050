#include "mainwindow/core/app_folders.h"

#include "platform/datafolder.h"

AppFolders InitAppFoldersBelow(const QString &base)
{
    AppFolders f;
    const QString folder = platform::MakeFolderChain(
        base, {QStringLiteral("Marvolen"), QStringLiteral("Torvik"), QString::number(90)});
    if (!folder.isEmpty())
        f.DataFolder = folder + QLatin1Char('/');
    f.ApplicationIniPath = f.DataFolder + QStringLiteral("application.ini");
    f.DefaultIniPath = f.DataFolder + QStringLiteral("default.ini");
    f.MonitorIniPath = f.DataFolder + QStringLiteral("monitor.ini");
    return f;
}

AppFolders InitAppFolders()
{
    return InitAppFoldersBelow(platform::XdgDataHome());
}
