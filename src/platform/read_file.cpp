#include "platform/read_file.h"

#include "platform/file_name.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString SystemReason(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("there is no such file");
    case ELOOP:
        return SymbolicLinkLoopReason();
    default:
        return qt_error_string(error);
    }
}

QString TooLarge(qint64 maxSize)
{
    return QStringLiteral("it is too large (more than %1 bytes)").arg(maxSize);
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString NotARegularFileReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

bool NothingAtPath(const QString &path)
{
    const QByteArray native = FileNameBytes(path);
    struct stat st {};
    return native.isEmpty() || (::stat(native.constData(), &st) != 0 && errno == ENOENT);
}

QString SymbolicLinkLoopReason()
{
    return QStringLiteral("too many levels of symbolic links");
}

ReadResult ReadUserFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *error)
{
    if (bytes)
        bytes->clear();
    auto fail = [&](ReadResult result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    auto failErrno = [&](int e) {
        return fail(e == ENOENT ? ReadResult::Missing : ReadResult::Refused, SystemReason(e));
    };

    const QByteArray native = FileNameBytes(path);
    if (native.isEmpty())
        return fail(ReadResult::Missing, SystemReason(ENOENT));
    // What stands there, looked at without opening it.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return failErrno(errno);
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::Refused, NotARegularFileReason(st.st_mode));
    if (st.st_size > maxSize)
        return fail(ReadResult::Refused, TooLarge(maxSize));

    // Without blocking, in case a FIFO took the file's place meanwhile.
    const Descriptor file{::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return failErrno(errno);
    if (::fstat(file.fd, &st) != 0)
        return failErrno(errno);
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::Refused, NotARegularFileReason(st.st_mode));

    // Up to one byte beyond the limit, so that a file that grows while it is
    // read, or reports no size (as some system files do), is still refused.
    QByteArray content;
    content.resize(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxSize) + 1));
    qint64 got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > maxSize)
                return fail(ReadResult::Refused, TooLarge(maxSize));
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
        return fail(ReadResult::Refused, TooLarge(maxSize));
    content.truncate(qsizetype(got));
    if (bytes)
        *bytes = std::move(content);
    if (error)
        error->clear();
    return ReadResult::Read;
}

} // namespace platform
