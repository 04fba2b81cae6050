// The data folder, which holds the settings, the last parameter set and the
// external monitor's last layout: the program's own levels below the XDG data
// folder ($XDG_DATA_HOME, else ~/.local/share).
#pragma once

#include "platform/file_error.h"

#include <QString>
#include <QStringList>

namespace platform {

// $XDG_DATA_HOME when it is set to an absolute path, else $HOME/.local/share.
QString XdgDataHome();

// Why a folder could not be made: the first level that could not be made,
// or that stands there and is no folder (NotAFolder then), and why.
struct FolderFault {
    QString Level;
    FileError Error;
};

// Creates base/levels[0]/levels[1]/... one level at a time, each new level
// (of base too) with mode 0700 (an existing level is left as it is). Returns
// the full path, or an empty string when a level could not be made (with
// the level and why in *fault when given).
QString MakeFolderChain(const QString &base, const QStringList &levels, FolderFault *fault = nullptr);

// Creates every missing level of path, each with mode 0700 whatever the
// umask; levels that exist are left as they are. True when path is then a
// folder; else the level and why in *fault when given.
bool MakePrivateFolders(const QString &path, FolderFault *fault = nullptr);

// Takes the group's and others' access from the folder at path, when it is
// a folder of this user's and no symbolic link; anything else is left as it
// is.
void MakeFolderPrivate(const QString &path);

} // namespace platform
