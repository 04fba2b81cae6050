// Saving a file that users keep (a parameter file, a monitor set, a settings
// file, a printout to a file) so that a failed save loses nothing: the bytes
// go to a temporary file beside the target, which is renamed over the target
// only when every byte was written and flushed to the disk.
//
// A symbolic link is saved through: the file it leads to is replaced and the
// link stays. In a folder that every user may write in and that has the
// sticky bit (/tmp), a link is followed only when it belongs to this user
// or to the folder's owner, as the system's own rule for such folders has
// it: another user's link there is refused. A target that exists and is not
// a regular file (a folder, a device such as /dev/null, a FIFO, a socket)
// is refused, since the rename would put a plain file in its place.
//
// The temporary file is named ".<target's name>.<random letters>" and is
// locked (flock) from its making to its rename, so that a later start can
// tell what a save that was stopped left behind from what a running save
// writes (RemoveLeftoverTemporaries).
#pragma once

#include "platform/file_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Writes bytes to path as above. On failure returns false with why in *error
// when given (FileFault::Device, FileFault::DiskFull, ...), and whatever
// stood at path is left as it was. The caller names the path.
bool SaveFileReplacing(const QString &path, const QByteArray &bytes, FileError *error = nullptr);

// The same for a file the program keeps for this user alone (a settings
// file in the data folder): also refused when what stands at path belongs
// to another user, or is a link of another user or to another user's file
// (OtherUsersEntry). A new file is readable and writable by the user alone;
// a file replaced keeps its mode without the group's and others' write.
bool SaveOwnFileReplacing(const QString &path, const QByteArray &bytes, FileError *error = nullptr);

// What SaveFileReplacing refuses before it writes anything, looked at
// without opening the target: a chain of links that does not end, a target
// that is no regular file, a file that this user may not write, a folder
// that is missing or in which this user may not write, a file system mounted
// read-only. True when a save may be tried; the file whose bytes a save
// would replace (the end of the chain of links) in *target when given.
bool CheckSaveTarget(const QString &path, FileError *error = nullptr, QString *target = nullptr);

// Removes from folder what a save of one of the named files left there when
// it was stopped before its rename (a kill, a power cut): the files named as
// its temporary files are, that are regular files of this user and that no
// running save holds locked. Anything else is left alone. Returns how many
// were removed.
int RemoveLeftoverTemporaries(const QString &folder, const QStringList &names);

} // namespace platform
