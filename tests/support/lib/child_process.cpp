/*
 * Builds every child-process helper on one fork-and-pipe routine. RunInChild forks; the child runs
 * a prepare step and then the work, and writes the work's bytes into a pipe, while the parent
 * reads the pipe to its end before it reaps the child. The exit status picks the result: exit 77
 * gives nullopt, any other non-zero or abnormal end gives a text naming the status, and exit 0
 * gives the bytes. Each public helper only supplies its own prepare step: dropping root, taking a
 * controlling terminal, or mounting a private read-only tmpfs.
 */
#include "child_process.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// This value differs from the 3 used for a failed pipe write and from 0, so the parent can tell
// "could not prepare" apart from the other outcomes.
constexpr int kCannotPrepare = 77;

// Forks; the child runs prepare (false: it cannot, exit kCannotPrepare),
// then work, and sends its bytes back through a pipe. A child that ends
// otherwise than after work gives a text that says so.
std::optional<QByteArray> RunInChild(const std::function<bool()> &prepare, const std::function<QByteArray()> &work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        // _exit skips atexit handlers and static destructors, so the forked copy of the test
        // process does not run cleanup that belongs to the parent.
        if (!prepare())
            ::_exit(kCannotPrepare);
        const QByteArray out = work();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[4096];
    // read returns 0 only once all write ends are closed; the parent closed its own copy above, so
    // end-of-file comes when the child exits.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        out.append(buf, qsizetype(n));
    }
    ::close(fds[0]);
    int status = -1;
    // The loop retries the wait when a signal interrupts it; otherwise the status could be left at
    // -1.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotPrepare)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed with status " + QByteArray::number(status);
    return out;
}

bool WriteProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A failed write returns -1, which never equals a size, so it reads as false.
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// A mount namespace of this process's own: as root directly, else inside a
// user namespace in which this user is root.
bool OwnMountNamespace()
{
    // When the process has the privilege, a mount namespace alone is enough.
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // setgroups has to be denied before an unprivileged process may write gid_map.
    WriteProcFile("/proc/self/setgroups", "deny");
    // This maps root inside the namespace onto the caller's single id; uid 1000, for example,
    // gives "0 1000 1".
    return WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") && WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace

std::optional<QByteArray> RunAsOrdinaryUser(const std::function<QByteArray()> &work)
{
    return RunInChild(
        [] { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }, work);
}

std::optional<QByteArray> RunWithControllingTerminal(const QString &ttyPath, const std::function<QByteArray()> &work)
{
    const QByteArray tty = QFile::encodeName(ttyPath);
    return RunInChild(
        [&] {
            // A process can take a controlling terminal only when it leads a session that has
            // none, which setsid gives it.
            if (::setsid() < 0)
                return false;
            const int fd = ::open(tty.constData(), O_RDWR | O_CLOEXEC);
            return fd >= 0 && ::ioctl(fd, TIOCSCTTY, 0) == 0;
        },
        work);
}

std::optional<QByteArray> RunOnReadOnlyMount(const QString &folder, const std::function<void()> &fill,
                                             const std::function<QByteArray()> &work)
{
    const QByteArray at = QFile::encodeName(folder);
    return RunInChild(
        [&] {
            if (!OwnMountNamespace())
                return false;
            // What is mounted here stays out of the parent's view.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return false;
            if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=4m,mode=0777") != 0)
                return false;
            fill();
            // The file system is writable while fill runs, and it turns read-only only afterwards,
            // before work runs.
            return ::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
        },
        work);
}

} // namespace testsupport
