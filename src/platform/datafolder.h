// The data folder, which holds the settings, the last parameter set and the
// external monitor's last layout: the program's own levels below the XDG data
// folder ($XDG_DATA_HOME, else ~/.local/share).
//
// What the program keeps there is the user's alone: the folder is used only
// when it and every level above it up to the user's home (or to
// $XDG_DATA_HOME) is the user's own or root's and no other user may write
// in it, so that nobody can plant a file in it or put another folder in its
// place while the program runs. A file in it is read or written only when
// it is the user's (or root's), and a symbolic link there only when the link
// and what it leads to are.
#pragma once

#include "platform/file_error.h"

#include <QString>
#include <QStringList>

struct stat;

namespace platform {

// Where the data folder's levels go.
struct DataHome {
    // $XDG_DATA_HOME when it is set to an absolute path, else
    // <home>/.local/share.
    QString Base;
    // The user's home ($HOME, else the home the user database names) when
    // the base lies in it: it must stand already and is never made; the
    // levels below it are. Empty when the base lies elsewhere: every missing
    // level of it is made.
    QString Home;
    // The highest level that must be the user's alone: $XDG_DATA_HOME, else
    // the home.
    QString Top;
};
DataHome DataHomeFolders();

// DataHomeFolders().Base.
QString XdgDataHome();

// Why a folder could not be made or cannot be used: the first level that
// could not be made, or that stands there and is no folder (NotAFolder
// then), or that another user could change (OtherUsers, OpenToOthers, ...),
// and why.
struct FolderFault {
    QString Level;
    FileError Error;
};

// Creates base/levels[0]/levels[1]/... one level at a time, each new level
// (of base too) with mode 0700 (an existing level is left as it is). When
// home is given, base lies in it and home must stand already (NoSuchFolder
// else): only the levels below it are made. Returns the full path, or an
// empty string when a level could not be made (with the level and why in
// *fault when given).
QString MakeFolderChain(const QString &base, const QStringList &levels, FolderFault *fault = nullptr,
                        const QString &home = QString());

// Creates every missing level of path, each with mode 0700 whatever the
// umask; levels that exist are left as they are. True when path is then a
// folder; else the level and why in *fault when given.
bool MakePrivateFolders(const QString &path, FolderFault *fault = nullptr);

// Takes the group's and others' access from the folder at path, when it is
// a folder of this user's and no symbolic link; anything else is left as it
// is.
void MakeFolderPrivate(const QString &path);

// True when the user the program runs as, or root, owns what st describes.
bool OwnedByUserOrRoot(const struct stat &st);

// True when folder and every level above it up to top (top included; only
// folder when it does not lie in top) is a folder that no other user can
// change: it, and a symbolic link on the way, belongs to this user or root,
// and neither others nor its group may write in it (its group may when that
// group is the user's own private group). Else false, with the first level
// that is not and why in *fault when given.
bool FoldersAreUsersAlone(const QString &folder, const QString &top, FolderFault *fault = nullptr);

// Why what stands at path may not be used as a file the program keeps for
// this user alone (a settings file): it belongs to another user
// (OtherUsers), it is a symbolic link of another user (OtherUsersLink), or
// a link of the user's leads to another user's file (LinkToOtherUsers), or
// the links do not end (LinkLoop). No fault when nothing stands there, and
// for what the user or root owns.
FileError OtherUsersEntry(const QString &path);

} // namespace platform
