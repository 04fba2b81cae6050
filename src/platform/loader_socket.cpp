#include "platform/loader_socket.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString ErrnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool MakeAddress(const QByteArray &native, sockaddr_un &addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    return true;
}

uint32_t ReadLe32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

bool PrivateFolderOfOurs(const QByteArray &dir)
{
    struct stat st {};
    return ::stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

} // namespace

void LoaderRecordStream::Append(const char *data, qsizetype size)
{
    if (broken_ || size <= 0)
        return;
    // Drop what was handed out before the buffer grows again.
    if (start_ > 0 && start_ >= bytes_.size() / 2) {
        bytes_.remove(0, start_);
        start_ = 0;
    }
    bytes_.append(data, size);
}

bool LoaderRecordStream::Next(LoaderRecord &record)
{
    if (broken_ || Pending() < kLoaderRecordSize)
        return false;
    const auto *p = reinterpret_cast<const uint8_t *>(bytes_.constData() + start_);
    const uint32_t msg = ReadLe32(p);
    if (msg != kMsgPortControl && msg != kMsgMonitorChar) {
        broken_ = true;
        bytes_.clear();
        start_ = 0;
        return false;
    }
    record.msg = msg;
    record.wparam = int32_t(ReadLe32(p + 4));
    record.lparam = int32_t(ReadLe32(p + 8));
    start_ += kLoaderRecordSize;
    return true;
}

QString LoaderSocketPath(const QString &dataFolder)
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && PrivateFolderOfOurs(QByteArray(runtime)))
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/marvolen-torvik-90-loader.sock");
    // Without a data folder there is no place of the user's own for it.
    if (dataFolder.isEmpty())
        return {};
    QString folder = dataFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder + QStringLiteral("/loader.sock");
}

struct LoaderSocket::Client {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    LoaderRecordStream stream;
    ~Client()
    {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

LoaderSocket::LoaderSocket() = default;

LoaderSocket::~LoaderSocket()
{
    Close();
}

bool LoaderSocket::Listen(const QString &path, Handler handler, QString *error)
{
    Close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr {};
    if (!MakeAddress(native, addr)) {
        SetError(error, QStringLiteral("socket path too long or empty"));
        return false;
    }

    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            SetError(error, QStringLiteral("a file that is not a socket is in the way"));
            return false;
        }
        // A socket file: live when someone accepts on it, else left over.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0) {
            SetError(error, ErrnoText("socket"));
            return false;
        }
        const bool live = ::connect(probe, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        ::close(probe);
        if (live) {
            SetError(error, QStringLiteral("another instance is listening"));
            return false;
        }
        if (::unlink(native.constData()) != 0) {
            SetError(error, ErrnoText("unlink"));
            return false;
        }
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetError(error, ErrnoText("socket"));
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        SetError(error, ErrnoText("bind"));
        ::close(fd);
        return false;
    }
    // Nobody can connect before listen(), so setting the mode here leaves no
    // window in which others could reach the socket.
    if (::chmod(native.constData(), 0600) != 0 || ::listen(fd, 4) != 0) {
        SetError(error, ErrnoText("listen"));
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    listenFd_ = fd;
    path_ = path;
    handler_ = std::move(handler);
    acceptNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(acceptNotifier_.get(), &QSocketNotifier::activated, [this] { OnAccept(); });
    return true;
}

void LoaderSocket::Close()
{
    clients_.clear();
    acceptNotifier_.reset();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(QFile::encodeName(path_).constData());
    }
    path_.clear();
}

void LoaderSocket::OnAccept()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // EAGAIN: nothing more waiting; anything else: try next time
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred
            || cred.uid != ::geteuid() || int(clients_.size()) >= kMaxClients) {
            ::close(fd);
            continue;
        }
        const uint64_t id = nextId_++;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(client->notifier.get(), &QSocketNotifier::activated, [this, id] { OnClientReadable(id); });
        clients_.emplace(id, std::move(client));
    }
}

void LoaderSocket::DropClient(uint64_t id)
{
    clients_.erase(id);
}

void LoaderSocket::OnClientReadable(uint64_t id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client &c = *it->second;
    uint8_t chunk[1024];
    bool closed = false;
    for (;;) {
        const ssize_t r = ::read(c.fd, chunk, sizeof chunk);
        if (r > 0) {
            c.stream.Append(reinterpret_cast<const char *>(chunk), r);
            if (c.stream.Pending() >= 4096)
                break; // deliver what we have before reading on
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        closed = true; // end of stream or an error
        break;
    }

    // Deliver one record at a time. The handler may run a nested event loop
    // or close this socket, so the client is looked up again after each call.
    for (;;) {
        it = clients_.find(id);
        if (it == clients_.end())
            return;
        Client &cur = *it->second;
        LoaderRecord record {};
        if (!cur.stream.Next(record)) {
            if (cur.stream.Broken()) {
                DropClient(id);
                return;
            }
            break;
        }
        if (handler_) {
            Handler h = handler_; // the handler may replace itself through Listen
            h(record.msg, record.wparam, record.lparam);
        }
    }
    if (closed)
        DropClient(id); // a partial record left at the end is dropped with it
}

bool SendLoaderRecords(const QString &path, const LoaderRecord *records, int count)
{
    sockaddr_un addr {};
    if (!MakeAddress(QFile::encodeName(path), addr) || count < 0)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    QByteArray bytes(count * kLoaderRecordSize, '\0');
    auto *p = reinterpret_cast<uint8_t *>(bytes.data());
    for (int i = 0; i < count; ++i) {
        WriteLe32(p + i * kLoaderRecordSize, records[i].msg);
        WriteLe32(p + i * kLoaderRecordSize + 4, uint32_t(records[i].wparam));
        WriteLe32(p + i * kLoaderRecordSize + 8, uint32_t(records[i].lparam));
    }
    size_t done = 0;
    bool ok = true;
    while (done < size_t(bytes.size())) {
        const ssize_t w = ::send(fd, bytes.constData() + done, size_t(bytes.size()) - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += size_t(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace platform
