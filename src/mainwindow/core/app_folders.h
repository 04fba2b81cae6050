// The data folder and the paths of the settings files kept in it.
#pragma once

#include "platform/file_error.h"

#include <QString>

struct AppFolders {
    // The folder with a trailing '/', and the three paths in it. All four
    // are empty when the folder could not be made: nothing is then read or
    // written anywhere else (no file lands in the folder the program was
    // started from).
    QString DataFolder;
    QString ApplicationIniPath;
    QString DefaultIniPath;
    QString MonitorIniPath;
    // When the folder could not be made: the folder meant, the first level
    // that could not be made and why (NotAFolder when what stands there is
    // no folder).
    QString UnmadeFolder;
    QString UnmadeLevel;
    platform::FileError DataFolderError;

    bool Made() const { return !DataFolder.isEmpty(); }
};

// Makes <XDG data folder>/Marvolen/Torvik/90, one level at a time, each new
// level with mode 0700, and fills the three paths.
AppFolders InitAppFolders();

// The same below a given base folder (tests use a temporary one).
AppFolders InitAppFoldersBelow(const QString &base);

// Why the folder could not be made, in the interface language: the level
// and its reason ("/home/u/.local: Permission denied"). Empty when it was
// made.
QString UnmadeFolderReason(const AppFolders &folders);
