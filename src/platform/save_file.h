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

#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes to path as above. On failure returns false with the reason
// (for example "it is a device, not a regular file") in *error when given,
// and whatever stood at path is left as it was. The reason never names the
// path: the caller puts it before the reason.
bool SaveFileReplacing(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// What SaveFileReplacing refuses before it writes anything, looked at
// without opening the target: a chain of links that does not end, a target
// that is no regular file, a file that this user may not write. True when a
// save may be tried; the file whose bytes a save would replace (the end of
// the chain of links) in *target when given.
bool CheckSaveTarget(const QString &path, QString *error = nullptr, QString *target = nullptr);

} // namespace platform
