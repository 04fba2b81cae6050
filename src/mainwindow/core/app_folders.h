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
    // The folder stands there, but another user could change what it holds
    // (the level named belongs to another user, or others may write in it):
    // it is not used.
    bool NotUsersAlone = false;

    bool Made() const { return !DataFolder.isEmpty(); }
};

// Makes <XDG data folder>/Marvolen/Torvik/90, one level at a time, each new
// level with mode 0700 (below the user's home, which is never made), and
// fills the three paths when the folder is the user's alone: it and every
// level above it up to the home (or $XDG_DATA_HOME) belong to the user or
// root and no other user may write in them (platform::FoldersAreUsersAlone).
// The temporary files of a save that was stopped (a kill during the close)
// are removed from it.
AppFolders InitAppFolders();

// The same below a given base folder (tests use a temporary one): levels
// made below home when one is given (it must stand), the levels checked up
// to top (the base when none is given).
AppFolders InitAppFoldersBelow(const QString &base, const QString &home = QString(),
                               const QString &top = QString());

// Why the folder could not be made, in the interface language: the level
// and its reason ("/home/u/.local: Permission denied"). Empty when it was
// made.
QString UnmadeFolderReason(const AppFolders &folders);
