#include "mainwindow/core/app_folders.h"

#include "platform/datafolder.h"
#include "platform/save_file.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"

#include <QDir>

AppFolders InitAppFoldersBelow(const QString &base, const QString &home, const QString &top)
{
    AppFolders f;
    const QStringList levels{QStringLiteral("Marvolen"), QStringLiteral("Torvik"), QString::number(90)};
    platform::FolderFault fault;
    const QString folder = platform::MakeFolderChain(base, levels, &fault, home);
    auto unmade = [&] {
        f.UnmadeFolder = QDir::cleanPath(base + QLatin1Char('/') + levels.join(QLatin1Char('/')));
        f.UnmadeLevel = fault.Level;
        f.DataFolderError = fault.Error;
        return f;
    };
    if (folder.isEmpty())
        return unmade();
    // The settings and the recent paths are the user's alone, also in a
    // folder made by hand (as "mkdir -p" makes it, open to everyone). The
    // levels above it are left as they are: other programs of the maker
    // may share them, and they hold only folder names.
    platform::MakeFolderPrivate(folder);
    // A folder that another user could change, or put something else in
    // the place of, is not used: its settings could choose the port, its
    // links lead a save anywhere.
    if (!platform::FoldersAreUsersAlone(folder, top.isEmpty() ? base : top, &fault)) {
        f.NotUsersAlone = true;
        return unmade();
    }
    f.DataFolder = folder + QLatin1Char('/');
    f.ApplicationIniPath = f.DataFolder + QStringLiteral("application.ini");
    f.DefaultIniPath = f.DataFolder + QStringLiteral("default.ini");
    f.MonitorIniPath = f.DataFolder + QStringLiteral("monitor.ini");
    platform::RemoveLeftoverTemporaries(folder, {QStringLiteral("application.ini"), QStringLiteral("default.ini"),
                                                 QStringLiteral("monitor.ini")});
    return f;
}

AppFolders InitAppFolders()
{
    const platform::DataHome home = platform::DataHomeFolders();
    return InitAppFoldersBelow(home.Base, home.Home, home.Top);
}

QString UnmadeFolderReason(const AppFolders &folders)
{
    if (folders.Made())
        return {};
    // The level named is itself no folder; the reasons' words for that
    // fault speak of a part of a path.
    const QString why = folders.DataFolderError.fault == platform::FileFault::NotAFolder
                            ? TranslateText(1, lng1::kNotAFolder, LanguageIndex)
                            : FileErrorText(folders.DataFolderError);
    return QDir::toNativeSeparators(folders.UnmadeLevel) + QStringLiteral(": ") + why;
}
