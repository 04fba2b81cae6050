#include "platform/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Longer chains of symbolic links are refused (a loop never ends).
constexpr int kMaxLinkDepth = 40;

// Closes the descriptor and removes the temporary file unless the save got
// through.
struct Temporary {
    QByteArray name;
    int fd = -1;
    bool kept = false;
    ~Temporary()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty() && !kept)
            ::unlink(name.constData());
    }
};

// Makes a new file beside target, named after it with a random ending, with
// the mode a new file gets (the umask applied) or, when mode is given, that
// one. Returns false with the system's error in errno.
bool MakeTemporary(const QString &target, Temporary &temp, const mode_t *mode)
{
    const QFileInfo info(target);
    const QByteArray stem = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName());
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        temp.name = name;
        temp.fd = fd;
        // The file that is replaced keeps its access rights; a failure to
        // give them (a bit only its owner may set) leaves the new file's.
        if (mode)
            (void)::fchmod(fd, *mode & 07777);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

bool CheckSaveTarget(const QString &path, FileError *error, QString *target)
{
    auto fail = [&](const FileError &why) {
        if (error)
            *error = why;
        return false;
    };

    // The file that the save replaces: the end of the chain of links.
    QFileInfo end(path);
    for (int depth = 0; end.isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth)
            return fail(FileErrorOf(ELOOP, FileStep::WriteFile));
        end.setFile(end.symLinkTarget());
    }
    const QString endPath = end.filePath();
    const QByteArray native = QFile::encodeName(endPath);
    if (native.isEmpty())
        return fail(FileErrorOf(ENOENT, FileStep::WriteFolder));
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(NotARegularFile(st.st_mode));
        if (::access(native.constData(), W_OK) != 0)
            return fail(FileErrorOf(errno, FileStep::WriteFile));
    } else if (errno != ENOENT) {
        return fail(FileErrorOf(errno, FileStep::WriteFile));
    }
    // The temporary file is made in the target's folder, and renamed there.
    const QByteArray folder = QFile::encodeName(end.path());
    if (::stat(folder.constData(), &st) != 0)
        return fail(FileErrorOf(errno, FileStep::WriteFolder));
    if (!S_ISDIR(st.st_mode))
        return fail(FileErrorOf(ENOTDIR, FileStep::WriteFolder));
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return fail(FileErrorOf(errno, FileStep::WriteFolder));
    if (target)
        *target = endPath;
    if (error)
        *error = {};
    return true;
}

bool SaveFileReplacing(const QString &path, const QByteArray &bytes, FileError *error)
{
    auto fail = [&](FileStep step) {
        const int e = errno;
        if (error)
            *error = FileErrorOf(e, step);
        return false;
    };

    QString targetPath;
    if (!CheckSaveTarget(path, error, &targetPath))
        return false;
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat st {};
    const bool replacing = ::stat(target.constData(), &st) == 0;

    Temporary temp;
    if (!MakeTemporary(targetPath, temp, replacing ? &st.st_mode : nullptr))
        return fail(FileStep::WriteFolder);
    // Every byte on the disk before the rename: a full disk or a size limit
    // shows here, and the old file is left as it was.
    if (!WriteAll(temp.fd, bytes) || ::fsync(temp.fd) != 0)
        return fail(FileStep::WriteFile);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0)
        return fail(FileStep::WriteFile);
    if (::rename(temp.name.constData(), target.constData()) != 0)
        return fail(FileStep::WriteFolder);
    temp.kept = true;
    if (error)
        *error = {};
    return true;
}

} // namespace platform
