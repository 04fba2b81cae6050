// Reading a file that users keep or hand to the program (a parameter file, a
// monitor set, a settings file, the test-mode marker): the one way every
// reader of such a file goes, beside the one way to save one (save_file.h).
//
// Only a regular file is read. Anything else is refused with the reason and
// is not opened at all: a FIFO would wait for a writer for good, a device may
// act on being opened (a serial line changes its modem lines), a socket
// cannot be read as a file. The file is then opened without blocking and
// looked at once more, so that something put in its place meanwhile is
// refused as well. Each kind of file has a size of its own; a larger file is
// refused, not cut.
#pragma once

#include "platform/file_error.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class ReadResult {
    Read,     // *bytes holds the whole file
    Missing,  // nothing stands at the path (or at the end of its links)
    Refused,  // no regular file, too large, or it cannot be opened or read
};

// Reads the file at path, at most maxSize bytes, as above. On any result but
// Read, *bytes is emptied and *error (when given) holds why (FileFault::Fifo,
// FileFault::Missing, ...); on Read it is cleared. The caller names the path.
ReadResult ReadUserFile(const QString &path, qint64 maxSize, QByteArray *bytes,
                        FileError *error = nullptr);

// The same for a file the program keeps for this user alone (a settings
// file in the data folder): also refused when it belongs to another user,
// or is a link of another user or to another user's file (OtherUsersEntry
// of datafolder.h); root's files are taken.
ReadResult ReadOwnFile(const QString &path, qint64 maxSize, QByteArray *bytes, FileError *error = nullptr);

// True when nothing stands at path, or at the end of its chain of links
// (ReadUserFile would give ReadResult::Missing). A loop of links, a folder
// or a file that cannot be read is something.
bool NothingAtPath(const QString &path);

} // namespace platform
