// Saving a file that users keep (a parameter file, a monitor set, a settings
// file, a printout to a file) so that a failed save loses nothing: the bytes
// go to a temporary file beside the target, which is renamed over the target
// only when every byte was written and flushed to the disk.
//
// A symbolic link is saved through: the file it leads to is replaced and the
// link stays. A target that exists and is not a regular file (a folder, a
// device such as /dev/null, a FIFO, a socket) is refused, since the rename
// would put a plain file in its place.
#pragma once

#include "platform/file_error.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes to path as above. On failure returns false with why in *error
// when given (FileFault::Device, FileFault::DiskFull, ...), and whatever
// stood at path is left as it was. The caller names the path.
bool SaveFileReplacing(const QString &path, const QByteArray &bytes, FileError *error = nullptr);

// What SaveFileReplacing refuses before it writes anything, looked at
// without opening the target: a chain of links that does not end, a target
// that is no regular file, a file that this user may not write, a folder
// that is missing or in which this user may not write, a file system mounted
// read-only. True when a save may be tried; the file whose bytes a save
// would replace (the end of the chain of links) in *target when given.
bool CheckSaveTarget(const QString &path, FileError *error = nullptr, QString *target = nullptr);

} // namespace platform
