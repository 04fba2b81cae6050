/*
 * Reads a whole file into memory in two passes. The first looks at the path without opening it and
 * requires a regular file no larger than maxSize. The second opens it without blocking and checks
 * the descriptor the same way, so a replacement made in between is caught. ReadUserFile and
 * ReadOwnFile both go through Read, which for own files also refuses other users' entries before
 * opening and files owned by neither the user nor root after. ENOENT gives Missing; any other
 * failure gives Refused.
 */
#include "platform/read_file.h"

#include "platform/datafolder.h"
#include "platform/file_name.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
    // Holds -1 when the open failed, and the destructor then closes nothing.
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool NothingAtPath(const QString &path)
{
    const QByteArray native = FileNameBytes(path);
    struct stat st {};
    // An empty native name counts as nothing there; a stat failure other than ENOENT (a loop of
    // links, no access) counts as something.
    return native.isEmpty() || (::stat(native.constData(), &st) != 0 && errno == ENOENT);
}

namespace {

ReadResult Read(const QString &path, qint64 maxSize, QByteArray *bytes, FileError *error, bool usersAlone)
{
    if (bytes)
        bytes->clear();
    auto fail = [&](ReadResult result, const FileError &why) {
        if (error)
            *error = why;
        return result;
    };
    auto failErrno = [&](int e) {
        return fail(e == ENOENT ? ReadResult::Missing : ReadResult::Refused, FileErrorOf(e, FileStep::Read));
    };
    const FileError tooLarge{FileFault::TooLarge, 0, maxSize};
    if (usersAlone) {
        const FileError other = OtherUsersEntry(path);
        if (other.IsError())
            return fail(ReadResult::Refused, other);
    }

    const QByteArray native = FileNameBytes(path);
    if (native.isEmpty())
        return failErrno(ENOENT);
    // What stands there, looked at without opening it.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return failErrno(errno);
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::Refused, NotARegularFile(st.st_mode));
    // Refused before opening, so a large file is never opened at all.
    if (st.st_size > maxSize)
        return fail(ReadResult::Refused, tooLarge);

    // Without blocking, in case a FIFO took the file's place meanwhile.
    const Descriptor file{::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return failErrno(errno);
    if (::fstat(file.fd, &st) != 0)
        return failErrno(errno);
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::Refused, NotARegularFile(st.st_mode));
    // Checked on the open descriptor, since OtherUsersEntry only looked at the path before the
    // open.
    if (usersAlone && !OwnedByUserOrRoot(st))
        return fail(ReadResult::Refused, FileError{FileFault::OtherUsers, 0, 0});

    // Up to one byte beyond the limit, so that a file that grows while it is
    // read, or reports no size (as some system files do), is still refused.
    QByteArray content;
    // Example: a size of 100 with maxSize 1000 gives 101 bytes; a reported size of 0 gives 1 byte,
    // and the loop grows it.
    content.resize(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxSize) + 1));
    qint64 got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > maxSize)
                return fail(ReadResult::Refused, tooLarge);
            // Example: got 1 with maxSize 10000 gives 4098. The cap of maxSize + 1 makes the check
            // above refuse once that extra byte is filled.
            content.resize(qsizetype(std::min<qint64>(got * 2 + 4096, maxSize + 1)));
        }
        const ssize_t n = ::read(file.fd, content.data() + got, size_t(content.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxSize)
        return fail(ReadResult::Refused, tooLarge);
    content.truncate(qsizetype(got));
    if (bytes)
        *bytes = std::move(content);
    if (error)
        *error = {};
    return ReadResult::Read;
}

} // namespace

ReadResult ReadUserFile(const QString &path, qint64 maxSize, QByteArray *bytes, FileError *error)
{
    return Read(path, maxSize, bytes, error, false);
}

ReadResult ReadOwnFile(const QString &path, qint64 maxSize, QByteArray *bytes, FileError *error)
{
    return Read(path, maxSize, bytes, error, true);
}

} // namespace platform
