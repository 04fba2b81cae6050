#include "platform/save_file.h"

#include "platform/datafolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Longer chains of symbolic links are refused (a loop never ends).
constexpr int kMaxLinkDepth = 40;
// The random ending of a temporary file's name: a 32-bit number in base 36.
constexpr int kMaxRandomLetters = 7;

// Closes the descriptor and removes the temporary file unless the save got
// through.
struct Temporary {
    QByteArray name;
    int fd = -1;
    bool kept = false;
    ~Temporary()
    {
        if (!name.isEmpty() && !kept)
            ::unlink(name.constData());
        if (fd >= 0)
            ::close(fd);
    }
};

// Makes a new file beside target, named after it with a random ending, with
// the mode a new file gets (the umask applied) or, when mode is given, that
// one, and locks it for as long as it is open. Returns false with the
// system's error in errno.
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
        // Between the open and the lock a start that clears leftovers may
        // have taken the file for one: it then holds the lock, or has
        // removed the name. Either way the file is not ours to write.
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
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

// The system's rule for links in a folder that every user may write in and
// that has the sticky bit: such a link is followed only when it belongs to
// the one who follows it or to the folder's owner.
bool LinkMayBeFollowed(const QByteArray &link, const struct stat &linkStat)
{
    if (linkStat.st_uid == ::geteuid())
        return true;
    const qsizetype slash = link.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : link.left(slash);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return true;  // the checks below say what is wrong with the folder
    if (!(st.st_mode & S_ISVTX) || !(st.st_mode & S_IWOTH))
        return true;
    return linkStat.st_uid == st.st_uid;
}

bool Save(const QString &path, const QByteArray &bytes, FileError *error, bool usersAlone)
{
    auto fail = [&](FileStep step) {
        const int e = errno;
        if (error)
            *error = FileErrorOf(e, step);
        return false;
    };

    if (usersAlone) {
        const FileError other = OtherUsersEntry(path);
        if (other.IsError()) {
            if (error)
                *error = other;
            return false;
        }
    }
    QString targetPath;
    if (!CheckSaveTarget(path, error, &targetPath))
        return false;
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat st {};
    const bool replacing = ::stat(target.constData(), &st) == 0;
    mode_t mode = replacing ? st.st_mode : mode_t(0600);
    if (usersAlone)
        mode &= ~mode_t(S_IWGRP | S_IWOTH);

    Temporary temp;
    if (!MakeTemporary(targetPath, temp, replacing || usersAlone ? &mode : nullptr)) {
        // A folder that stands and yet makes no new file (/proc, /sys) is
        // told as one this user may not write in, not as a missing one.
        const int made = errno;
        struct stat folder {};
        const bool stands = made == ENOENT
                            && ::stat(QFile::encodeName(QFileInfo(targetPath).path()).constData(), &folder) == 0
                            && S_ISDIR(folder.st_mode);
        errno = stands ? EACCES : made;
        return fail(FileStep::WriteFolder);
    }
    // Every byte on the disk before the rename: a full disk or a size limit
    // shows here, and the old file is left as it was.
    if (!WriteAll(temp.fd, bytes) || ::fsync(temp.fd) != 0)
        return fail(FileStep::WriteFile);
    // The lock stays with a second descriptor of the file until the rename
    // is done; the close of the first reports what the file system kept
    // back.
    const int lock = ::dup(temp.fd);
    const int fd = temp.fd;
    temp.fd = lock;
    if (::close(fd) != 0)
        return fail(FileStep::WriteFile);
    if (::rename(temp.name.constData(), target.constData()) != 0)
        return fail(FileStep::WriteFolder);
    temp.kept = true;
    if (error)
        *error = {};
    return true;
}

// A name as MakeTemporary makes one for one of names.
bool IsTemporaryName(const QByteArray &entry, const QList<QByteArray> &names)
{
    for (const QByteArray &name : names) {
        const QByteArray stem = '.' + name + '.';
        if (!entry.startsWith(stem))
            continue;
        const QByteArray letters = entry.mid(stem.size());
        if (letters.isEmpty() || letters.size() > kMaxRandomLetters)
            continue;
        if (std::all_of(letters.begin(), letters.end(),
                        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
            return true;
    }
    return false;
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
    QString endPath = path;
    for (int depth = 0;; ++depth) {
        const QByteArray link = QFile::encodeName(endPath);
        struct stat st {};
        if (link.isEmpty() || ::lstat(link.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (depth == kMaxLinkDepth)
            return fail(FileErrorOf(ELOOP, FileStep::WriteFile));
        if (!LinkMayBeFollowed(link, st))
            return fail({FileFault::SharedFolderLink, 0, 0});
        endPath = QFileInfo(endPath).symLinkTarget();
    }
    const QFileInfo end(endPath);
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
    return Save(path, bytes, error, false);
}

bool SaveOwnFileReplacing(const QString &path, const QByteArray &bytes, FileError *error)
{
    return Save(path, bytes, error, true);
}

int RemoveLeftoverTemporaries(const QString &folder, const QStringList &names)
{
    QList<QByteArray> nativeNames;
    for (const QString &name : names)
        nativeNames << QFile::encodeName(name);
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return 0;
    int removed = 0;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsTemporaryName(name, nativeNames))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        struct stat named {};
        // Only the user's own regular file that no save holds: a running
        // save keeps its temporary locked until it has renamed it. The name
        // must still be that file when it is removed.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev
            && named.st_ino == st.st_ino && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
