#include "platform/loader_socket.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Connections waiting to be accepted: a burst of loaders queues here.
constexpr int kBacklog = 64;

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

void WriteRecord(uint8_t *p, const LoaderRecord &r)
{
    WriteLe32(p, r.msg);
    WriteLe32(p + 4, uint32_t(r.wparam));
    WriteLe32(p + 8, uint32_t(r.lparam));
}

bool PrivateFolderOfOurs(const QByteArray &dir)
{
    struct stat st {};
    return ::stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

void SetError(LoaderSocketError *error, LoaderSocketError::Kind kind, const QString &path, int err = 0)
{
    if (error && error->kind == LoaderSocketError::Kind::None)
        *error = LoaderSocketError {kind, path, err};
}

// The question "is a copy there?": answered 0 and not handled.
constexpr LoaderRecord kPing {kMsgPortControl, 0, 0};

bool IsPing(const LoaderRecord &r)
{
    return r.msg == kPing.msg && r.wparam == kPing.wparam && r.lparam == kPing.lparam;
}

// The port-control records that go on to every copy.
bool GoesToEveryCopy(const LoaderRecord &r)
{
    return r.msg == kMsgPortControl
        && (r.lparam == kPortHandOverGoOn || r.lparam == kPortHandOverFresh || r.lparam == kPortGivenBack);
}

// The socket names of one common path: the folder, the stem ("loader" of
// "loader.sock") and the name of a copy's own socket.
struct SocketNames {
    QByteArray folder; // with its trailing '/'
    QByteArray stem;   // the common file name without ".sock"

    explicit SocketNames(const QString &common)
    {
        QByteArray native = QFile::encodeName(common);
        const qsizetype slash = native.lastIndexOf('/');
        folder = native.left(slash + 1);
        stem = native.mid(slash + 1);
        if (stem.endsWith(".sock"))
            stem.chop(5);
    }
    QByteArray Own(const QString &tag) const { return folder + stem + '-' + QFile::encodeName(tag) + ".sock"; }
    QByteArray Temporary(const QString &tag) const { return folder + stem + '-' + QFile::encodeName(tag) + ".new"; }
    // A file name of another copy's own socket: the stem, '-', digits and
    // dashes, ".sock".
    bool IsCopySocket(const QByteArray &name) const
    {
        if (!name.startsWith(stem + '-') || !name.endsWith(".sock"))
            return false;
        const QByteArray tag = name.mid(stem.size() + 1, name.size() - stem.size() - 1 - 5);
        if (tag.isEmpty())
            return false;
        for (char c : tag)
            if (!(c >= '0' && c <= '9') && c != '-')
                return false;
        return true;
    }
};

QString NextTag()
{
    static std::atomic<int> made {0};
    const int n = made++;
    QString tag = QString::number(qint64(::getpid()));
    if (n > 0)
        tag += QLatin1Char('-') + QString::number(n);
    return tag;
}

bool SameFile(const QByteArray &path, dev_t dev, ino_t ino)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
}

int64_t MonotonicMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A copy's answer as it is counted: what is no count is 0.
int32_t AnswerOf(int32_t answer)
{
    return answer >= 0 || answer == kLoaderAnswerBusy ? answer : 0;
}

// The client at the other end has closed its socket (not only its writing
// side): nobody reads an answer any more.
bool PeerHasGone(int fd)
{
    pollfd p {fd, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

// Connects without waiting: 0, or the errno of the refusal (EAGAIN: the
// listener's queue is full).
int ConnectNow(int fd, const QByteArray &path)
{
    sockaddr_un addr {};
    if (!MakeAddress(path, addr))
        return ENAMETOOLONG;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
        return 0;
    return errno == EINPROGRESS ? EAGAIN : errno;
}

} // namespace

int32_t CombineLoaderAnswers(int32_t a, int32_t b)
{
    a = AnswerOf(a);
    b = AnswerOf(b);
    const int32_t took = std::max(a, 0) + std::max(b, 0);
    if (took > 0)
        return took;
    return a == kLoaderAnswerBusy || b == kLoaderAnswerBusy ? kLoaderAnswerBusy : 0;
}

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
    uint32_t msg = ReadLe32(p);
    int64_t deadline = 0;
    qsizetype size = kLoaderRecordSize;
    if (fromCopies_ && msg == kMsgRelayed) {
        if (Pending() < 2 * kLoaderRecordSize)
            return false;
        deadline = int64_t(uint64_t(ReadLe32(p + 4)) | (uint64_t(ReadLe32(p + 8)) << 32));
        p += kLoaderRecordSize;
        size += kLoaderRecordSize;
        msg = ReadLe32(p);
    }
    const bool copies = fromCopies_ && msg == kMsgCommonFree && size == kLoaderRecordSize;
    if (msg != kMsgPortControl && msg != kMsgMonitorChar && !copies) {
        broken_ = true;
        bytes_.clear();
        start_ = 0;
        return false;
    }
    record.msg = msg;
    record.wparam = int32_t(ReadLe32(p + 4));
    record.lparam = int32_t(ReadLe32(p + 8));
    deadline_ = deadline;
    start_ += size;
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

// A listening socket and the file it made.
struct LoaderSocket::Listener {
    int fd = -1;
    QByteArray path;
    dev_t dev = 0;
    ino_t ino = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    bool StillOurs() const { return SameFile(path, dev, ino); }
    ~Listener()
    {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

struct LoaderSocket::Client {
    int fd = -1;
    bool common = false;      // came in at the common socket
    bool peerDone = false;    // the client has closed its writing side
    bool answersLost = false; // it reads no more: no answers are written
    bool busy = false;        // a record of it is being handled or sent on
    std::chrono::steady_clock::time_point lastWhole;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timer;
    LoaderRecordStream stream;
    ~Client()
    {
        notifier.reset();
        timer.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

// The question to the holder of the common socket whether it is there.
struct LoaderSocket::Probe {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timer;
    ~Probe()
    {
        notifier.reset();
        timer.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

// A record sent on to the other copies, waiting for their answers.
struct LoaderSocket::Forward {
    struct Peer {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray answer;
        bool done = false;
    };
    uint64_t client = 0;
    int32_t count = 0; // the answer so far (CombineLoaderAnswers)
    std::vector<Peer> peers;
    std::unique_ptr<QTimer> timer;
    ~Forward()
    {
        timer.reset();
        for (Peer &p : peers) {
            p.notifier.reset();
            if (p.fd >= 0)
                ::close(p.fd);
        }
    }
};

LoaderSocket::LoaderSocket() : tag_(NextTag()) {}

LoaderSocket::~LoaderSocket()
{
    Close();
}

std::unique_ptr<LoaderSocket::Listener> LoaderSocket::MakeListener(const QString &path, bool common,
                                                                   LoaderSocketError *error)
{
    const QByteArray native = QFile::encodeName(path);
    const QByteArray temporary = SocketNames(path_).Temporary(tag_);
    sockaddr_un finalAddr {};
    sockaddr_un addr {};
    if (!MakeAddress(native, finalAddr) || !MakeAddress(temporary, addr)) {
        SetError(error, LoaderSocketError::Kind::PathTooLong, path);
        return nullptr;
    }
    // Made under a name of its own and moved into place when it listens: a
    // socket file in place always had a listener.
    ::unlink(temporary.constData());
    auto l = std::make_unique<Listener>();
    l->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    struct stat st {};
    if (l->fd < 0 || ::bind(l->fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        SetError(error, LoaderSocketError::Kind::System, path, errno);
        return nullptr;
    }
    // Nobody can connect before listen(), so setting the mode here leaves no
    // window in which others could reach the socket.
    if (::chmod(temporary.constData(), 0600) != 0 || ::listen(l->fd, kBacklog) != 0
        || ::lstat(temporary.constData(), &st) != 0 || ::rename(temporary.constData(), native.constData()) != 0) {
        SetError(error, LoaderSocketError::Kind::System, path, errno);
        ::unlink(temporary.constData());
        return nullptr;
    }
    l->path = native;
    l->dev = st.st_dev;
    l->ino = st.st_ino;
    l->notifier = std::make_unique<QSocketNotifier>(l->fd, QSocketNotifier::Read);
    QObject::connect(l->notifier.get(), &QSocketNotifier::activated, [this, common] { OnAccept(common); });
    if (acceptPaused_)
        l->notifier->setEnabled(false);
    return l;
}

bool LoaderSocket::Listen(const QString &path, Handler handler, LoaderSocketError *error)
{
    Close();
    if (error)
        *error = LoaderSocketError {};
    LoaderSocketError first;
    sockaddr_un addr {};
    if (!MakeAddress(QFile::encodeName(path), addr)) {
        SetError(&first, LoaderSocketError::Kind::PathTooLong, path);
        if (error)
            *error = first;
        return false;
    }
    path_ = path;
    ownPath_ = QFile::decodeName(SocketNames(path).Own(tag_));
    handler_ = std::move(handler);

    // This copy's own socket: its name is this process's, so a file left
    // under it is a stale one of ours.
    ::unlink(QFile::encodeName(ownPath_).constData());
    own_ = MakeListener(ownPath_, false, &first);
    TryCommon(&first);

    checkTimer_ = std::make_unique<QTimer>();
    QObject::connect(checkTimer_.get(), &QTimer::timeout, [this] { OnCheck(); });
    checkTimer_->start(timing_.checkMs);
    if (error)
        *error = first;
    return first.kind == LoaderSocketError::Kind::None;
}

bool LoaderSocket::TryCommon(LoaderSocketError *error)
{
    const QByteArray native = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT) {
            SetError(error, LoaderSocketError::Kind::System, path_, errno);
            return false;
        }
        return TakeCommon(error);
    }
    if (!S_ISSOCK(st.st_mode)) {
        SetError(error, LoaderSocketError::Kind::NotASocket, path_);
        return false;
    }
    // A socket file: its listener is asked whether it is there, without
    // waiting. Refused: nobody listens (left over); a full queue: its
    // listener accepts nobody.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetError(error, LoaderSocketError::Kind::System, path_, errno);
        return false;
    }
    const int refused = ConnectNow(fd, native);
    if (refused != 0) {
        ::close(fd);
        if (refused == ECONNREFUSED || refused == ENOENT || refused == EAGAIN)
            return TakeCommon(error);
        SetError(error, LoaderSocketError::Kind::System, path_, refused);
        return false;
    }
    // Connected: the holder answers the question, or closes on it if it is a
    // build that does not answer; one that stays silent is not running.
    uint8_t ping[kLoaderRecordSize];
    WriteRecord(ping, kPing);
    if (::send(fd, ping, sizeof ping, MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(sizeof ping)) {
        ::close(fd);
        return TakeCommon(error);
    }
    ::shutdown(fd, SHUT_WR);
    probe_ = std::make_unique<Probe>();
    probe_->fd = fd;
    probe_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(probe_->notifier.get(), &QSocketNotifier::activated, [this] { OnProbeReadable(); });
    probe_->timer = std::make_unique<QTimer>();
    probe_->timer->setSingleShot(true);
    QObject::connect(probe_->timer.get(), &QTimer::timeout, [this] {
        probe_.reset();
        TakeCommon(nullptr);
    });
    probe_->timer->start(timing_.answerMs);
    return true;
}

void LoaderSocket::OnProbeReadable()
{
    if (!probe_)
        return;
    uint8_t answer[kLoaderAnswerSize];
    const ssize_t r = ::recv(probe_->fd, answer, sizeof answer, MSG_DONTWAIT);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // An answer, or a close: the holder runs. Reset: it has gone meanwhile.
    const bool gone = r < 0;
    probe_.reset();
    if (gone)
        TakeCommon(nullptr);
}

bool LoaderSocket::TakeCommon(LoaderSocketError *error)
{
    probe_.reset();
    common_.reset();
    // Whatever is there now (a stale file, or the socket of a holder that
    // does not answer) is replaced in one step; a file of another kind that
    // took its place meanwhile is left alone.
    struct stat st {};
    if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
        SetError(error, LoaderSocketError::Kind::NotASocket, path_);
        return false;
    }
    common_ = MakeListener(path_, true, error);
    return bool(common_);
}

void LoaderSocket::OnCheck()
{
    if (common_) {
        if (common_->StillOurs())
            return;
        // Another copy took the common socket over (this one did not answer
        // in time): the loaders that queued here meanwhile are served, and
        // this copy goes on at its own socket.
        OnAccept(true);
        common_.reset();
    }
    if (!probe_ && !path_.isEmpty())
        TryCommon(nullptr);
}

void LoaderSocket::Close()
{
    checkTimer_.reset();
    probe_.reset();
    forwards_.clear();
    clients_.clear();
    const bool heldCommon = common_ && common_->StillOurs();
    for (std::unique_ptr<Listener> *l : {&common_, &own_}) {
        if (*l && (*l)->StillOurs())
            ::unlink((*l)->path.constData());
        l->reset();
    }
    // Loaders find the common socket again as soon as another copy holds it.
    if (heldCommon)
        TellCopiesCommonIsFree();
    acceptPaused_ = false;
    path_.clear();
    ownPath_.clear();
}

std::vector<QByteArray> LoaderSocket::OtherCopySockets() const
{
    const SocketNames names(path_);
    const QByteArray own = names.Own(tag_);
    std::vector<QByteArray> peers;
    if (DIR *d = ::opendir(names.folder.isEmpty() ? "." : names.folder.constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (names.IsCopySocket(name) && names.folder + name != own)
                peers.push_back(names.folder + name);
        }
        ::closedir(d);
    }
    return peers;
}

void LoaderSocket::TellCopiesCommonIsFree()
{
    uint8_t bytes[kLoaderRecordSize];
    WriteRecord(bytes, LoaderRecord {kMsgCommonFree, 0, 0});
    for (const QByteArray &peer : OtherCopySockets()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // A copy that does not run (its queue is full) looks for itself.
        if (ConnectNow(fd, peer) == 0)
            ::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
    }
}

bool LoaderSocket::MakeRoom()
{
    // What the clients have sent is taken first: one whose whole record is
    // in is served, not closed, and one that is done makes room by itself.
    std::vector<uint64_t> ids;
    for (const auto &[id, client] : clients_)
        if (!client->busy)
            ids.push_back(id);
    for (uint64_t id : ids)
        OnClientReadable(id);
    if (int(clients_.size()) < kMaxClients)
        return true;
    auto victim = clients_.end();
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        const Client &c = *it->second;
        if (!c.busy && c.stream.Pending() < kLoaderRecordSize
            && (victim == clients_.end() || c.lastWhole < victim->second->lastWhole))
            victim = it;
    }
    if (victim == clients_.end())
        return false;
    DropClient(victim->first);
    return true;
}

void LoaderSocket::OnAccept(bool common)
{
    for (;;) {
        Listener *l = common ? common_.get() : own_.get();
        if (!l)
            return;
        if (int(clients_.size()) >= kMaxClients) {
            pollfd p {l->fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                return; // nobody waiting
            if (!MakeRoom()) {
                // Every client has a record on its way: the new ones wait in
                // the queue until one is done.
                acceptPaused_ = true;
                for (Listener *each : {own_.get(), common_.get()})
                    if (each)
                        each->notifier->setEnabled(false);
                return;
            }
            continue; // serving may have changed everything (even closed the socket)
        }
        // The common socket that another copy took over while this one was
        // stopped: what queued here waited for longer than a second.
        const bool late = common && !l->StillOurs();
        const int fd = ::accept4(l->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // EAGAIN: nothing more waiting; anything else: try next time
        ucred cred {};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred
            || cred.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        // A loader that has given up waiting (and maybe asked another copy
        // since) would never learn what its late record did: it is left.
        if (late && PeerHasGone(fd)) {
            ::close(fd);
            continue;
        }
        const uint64_t id = nextId_++;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->common = common;
        client->stream = LoaderRecordStream(!common);
        client->lastWhole = std::chrono::steady_clock::now();
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(client->notifier.get(), &QSocketNotifier::activated, [this, id] { OnClientReadable(id); });
        client->timer = std::make_unique<QTimer>();
        client->timer->setSingleShot(true);
        QObject::connect(client->timer.get(), &QTimer::timeout, [this, id] { DropClient(id); });
        client->timer->start(timing_.clientMs);
        clients_.emplace(id, std::move(client));
        // What it has sent already is taken at once: a loader that writes
        // and closes is done before the next one is accepted.
        OnClientReadable(id);
    }
}

void LoaderSocket::DropClient(uint64_t id)
{
    clients_.erase(id);
    if (acceptPaused_ && int(clients_.size()) < kMaxClients) {
        acceptPaused_ = false;
        for (Listener *l : {own_.get(), common_.get()})
            if (l)
                l->notifier->setEnabled(true);
    }
}

void LoaderSocket::OnClientReadable(uint64_t id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client &c = *it->second;
    if (c.busy || c.peerDone)
        return;
    uint8_t chunk[1024];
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
        c.peerDone = true; // end of stream or an error
        c.notifier->setEnabled(false);
        break;
    }
    Serve(id);
}

void LoaderSocket::Serve(uint64_t id)
{
    // One record at a time. The handler may run a nested event loop or close
    // this socket, so the client is looked up again after each call; while a
    // record is on its way, the client is not read.
    for (;;) {
        auto it = clients_.find(id);
        if (it == clients_.end())
            return;
        Client &c = *it->second;
        if (c.busy)
            return;
        LoaderRecord record {};
        if (!c.stream.Next(record)) {
            if (c.stream.Broken() || c.peerDone) {
                DropClient(id); // a partial record left at the end is dropped with it
                return;
            }
            c.notifier->setEnabled(true);
            return;
        }
        c.busy = true;
        c.notifier->setEnabled(false);
        c.timer->stop();
        const bool common = c.common;
        const int64_t deadline = c.stream.Deadline();
        int32_t answer = 0;
        if (record.msg == kMsgCommonFree) {
            // The holder has ended: the common socket is taken over now
            // rather than at the next look.
            if (!common_ && !probe_ && !path_.isEmpty())
                TryCommon(nullptr);
        } else if (deadline != 0 && MonotonicMs() > deadline && record.lparam != kPortGivenBack) {
            // A hand-over sent on by the holder, which has counted this copy
            // out of its answer by now (this copy was stopped): left alone,
            // as the loader was told that nobody lets the port go. A
            // give-back is taken all the same: a port lent out comes back.
        } else if (handler_ && !IsPing(record)) {
            Handler h = handler_; // the handler may replace itself through Listen
            answer = AnswerOf(h(record.msg, record.wparam, record.lparam));
        }
        it = clients_.find(id);
        if (it == clients_.end())
            return;
        if (common && GoesToEveryCopy(record) && StartForward(id, record, answer))
            return; // answered when the other copies have answered
        Client &cur = *it->second;
        Answer(cur, answer);
        cur.busy = false;
        cur.lastWhole = std::chrono::steady_clock::now();
        cur.timer->start(timing_.clientMs);
    }
}

void LoaderSocket::Answer(Client &client, int32_t count)
{
    if (client.answersLost)
        return;
    uint8_t bytes[kLoaderAnswerSize];
    WriteLe32(bytes, uint32_t(count));
    const ssize_t w = ::send(client.fd, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT);
    // A client that does not read loses the answers that find no room; one
    // that has gone loses the rest.
    if (w != ssize_t(sizeof bytes) && !(w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
        client.answersLost = true;
}

bool LoaderSocket::StartForward(uint64_t clientId, const LoaderRecord &record, int32_t answer)
{
    const std::vector<QByteArray> peers = OtherCopySockets();
    auto f = std::make_unique<Forward>();
    f->client = clientId;
    f->count = answer;
    // A copy acts on it only within the first half of the time its answer
    // is waited for: an answer of one that acted is in before the holder
    // gives up on it, also when it is slow to send it.
    const int64_t deadline = MonotonicMs() + timing_.answerMs / 2;
    uint8_t bytes[2 * kLoaderRecordSize];
    WriteRecord(bytes, LoaderRecord {kMsgRelayed, int32_t(uint32_t(uint64_t(deadline))),
                                     int32_t(uint32_t(uint64_t(deadline) >> 32))});
    WriteRecord(bytes + kLoaderRecordSize, record);
    for (const QByteArray &peer : peers) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const int refused = ConnectNow(fd, peer);
        if (refused != 0) {
            ::close(fd);
            // Refused: its copy has gone without removing it (a copy's own
            // socket file is in place only while it listens). A full queue:
            // a copy that does not run now; it is passed over.
            if (refused == ECONNREFUSED)
                ::unlink(peer.constData());
            continue;
        }
        if (::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(sizeof bytes)) {
            ::close(fd);
            continue;
        }
        ::shutdown(fd, SHUT_WR);
        Forward::Peer p;
        p.fd = fd;
        f->peers.push_back(std::move(p));
    }
    if (f->peers.empty())
        return false;
    const uint64_t fid = nextId_++;
    for (size_t i = 0; i < f->peers.size(); ++i) {
        f->peers[i].notifier = std::make_unique<QSocketNotifier>(f->peers[i].fd, QSocketNotifier::Read);
        QObject::connect(f->peers[i].notifier.get(), &QSocketNotifier::activated,
                         [this, fid, i] { OnPeerReadable(fid, i); });
    }
    f->timer = std::make_unique<QTimer>();
    f->timer->setSingleShot(true);
    QObject::connect(f->timer.get(), &QTimer::timeout, [this, fid] { FinishForward(fid); });
    f->timer->start(timing_.answerMs);
    forwards_.emplace(fid, std::move(f));
    return true;
}

namespace {

// Takes what a copy has answered so far; done when its answer is whole or it
// has closed.
template <class Peer>
void TakePeerAnswer(Peer &p, int32_t &count)
{
    while (!p.done) {
        char chunk[kLoaderAnswerSize];
        const ssize_t r = ::recv(p.fd, chunk, size_t(kLoaderAnswerSize - p.answer.size()), MSG_DONTWAIT);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (r > 0)
            p.answer.append(chunk, r);
        if (r <= 0 || p.answer.size() == kLoaderAnswerSize) {
            if (p.answer.size() == kLoaderAnswerSize)
                count = CombineLoaderAnswers(
                    count, int32_t(ReadLe32(reinterpret_cast<const uint8_t *>(p.answer.constData()))));
            p.done = true;
            p.notifier->setEnabled(false);
        }
    }
}

} // namespace

void LoaderSocket::OnPeerReadable(uint64_t forwardId, size_t peer)
{
    auto it = forwards_.find(forwardId);
    if (it == forwards_.end())
        return;
    Forward &f = *it->second;
    TakePeerAnswer(f.peers[peer], f.count);
    for (const Forward::Peer &each : f.peers)
        if (!each.done)
            return;
    FinishForward(forwardId);
}

void LoaderSocket::FinishForward(uint64_t forwardId)
{
    auto it = forwards_.find(forwardId);
    if (it == forwards_.end())
        return;
    // The time is up, or this copy was stopped and its timer comes before
    // the answers that came in meanwhile: those count.
    for (Forward::Peer &p : it->second->peers)
        TakePeerAnswer(p, it->second->count);
    const uint64_t clientId = it->second->client;
    const int32_t count = it->second->count;
    forwards_.erase(it);
    auto c = clients_.find(clientId);
    if (c == clients_.end())
        return;
    Client &cur = *c->second;
    Answer(cur, count);
    cur.busy = false;
    cur.lastWhole = std::chrono::steady_clock::now();
    cur.timer->start(timing_.clientMs);
    Serve(clientId); // the records that came in meanwhile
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
    for (int i = 0; i < count; ++i)
        WriteRecord(p + i * kLoaderRecordSize, records[i]);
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
