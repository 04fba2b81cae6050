// The data folder and the paths of the settings files kept in it.
#pragma once

#include "platform/file_error.h"

#include <QString>

struct AppFolders {
    // The folder with a trailing '/', or empty when it could not be made (the
    // settings files are then looked for in the current folder).
    QString DataFolder;
    QString ApplicationIniPath;
    QString DefaultIniPath;
    QString MonitorIniPath;
    // Why the data folder could not be made (none when it was).
    platform::FileError DataFolderError;
};

// Makes <XDG data folder>/Marvolen/Torvik/90, one level at a time, each new
// level with mode 0700, and fills the three paths.
AppFolders InitAppFolders();

// The same below a given base folder (tests use a temporary one).
AppFolders InitAppFoldersBelow(const QString &base);
