// The firmware loader's messages to this program.
//
// A firmware loader that wants to borrow the serial port, or that sends
// monitor characters, sends this program numbered messages (0x8309: port
// control, WParam the COM number, LParam the code; 0x405: one character in
// WParam). Here they arrive on a local (Unix-domain) stream socket that only
// the same user can reach.
//
// Where: LoaderSocketPath() below -
//   $XDG_RUNTIME_DIR/marvolen-torvik-90-loader.sock when $XDG_RUNTIME_DIR is an
//   absolute path to a folder of the user's own with no access for others,
//   else "loader.sock" in the program's data folder (which is made with mode
//   0700); none (an empty path) without either. The socket file itself gets
//   mode 0600.
//
// Format: a client connects, writes any number of 12-byte records and closes.
// Each record is three little-endian 32-bit fields:
//   bytes 0-3   message number (uint32): 0x8309 or 0x405
//   bytes 4-7   WParam (int32)
//   bytes 8-11  LParam (int32)
// A record with any other message number ends the connection (what follows
// it is dropped); so do bytes left over when the client closes in the middle
// of a record. A client whose user id (SO_PEERCRED) is not ours is closed at
// once, unread.
//
// Everything runs on the GUI thread: socket notifiers wake it, and the
// handler is called from the event loop, once per record, in order.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace platform {

constexpr uint32_t kMsgMonitorChar = 0x405;  // one character in WParam
constexpr uint32_t kMsgPortControl = 0x8309; // WParam COM number, LParam code
constexpr int kLoaderRecordSize = 12;

// The codes of a port-control message (its LParam).
constexpr int32_t kPortHandOverGoOn = 0x7FFFFFA1;  // hand over, going on from the present command
constexpr int32_t kPortHandOverFresh = 0x7FFFFFA2; // hand over, with a fresh request
constexpr int32_t kPortGivenBack = 0x7FFFFFA4;     // the port is given back

struct LoaderRecord {
    uint32_t msg;
    int32_t wparam;
    int32_t lparam;
};

// The record stream of one client: bytes go in as they arrive, in pieces of
// any size, and whole records come out in order. A record with a message
// number other than the two above breaks the stream: neither it nor anything
// after it comes out.
class LoaderRecordStream {
public:
    void Append(const char *data, qsizetype size);
    // The next whole record; false when none is complete or the stream is
    // broken (Broken() tells which).
    bool Next(LoaderRecord &record);
    bool Broken() const { return broken_; }
    // Bytes taken in and not yet handed out as records.
    qsizetype Pending() const { return bytes_.size() - start_; }

private:
    QByteArray bytes_;
    qsizetype start_ = 0;
    bool broken_ = false;
};

// The socket path for the given data folder, by the rule above.
QString LoaderSocketPath(const QString &dataFolder);

class LoaderSocket {
public:
    using Handler = std::function<void(uint32_t msg, int32_t wparam, int32_t lparam)>;

    LoaderSocket();
    ~LoaderSocket();
    LoaderSocket(const LoaderSocket &) = delete;
    LoaderSocket &operator=(const LoaderSocket &) = delete;

    // Starts listening on path. A stale socket file left by an earlier run
    // (nobody accepts on it) is replaced; a live one (another instance is
    // listening) or a file that is not a socket is left alone and Listen
    // fails. Needs a Qt event loop to deliver anything.
    bool Listen(const QString &path, Handler handler, QString *error = nullptr);

    // Stops listening, drops every client and removes the socket file.
    void Close();

    bool IsListening() const { return listenFd_ >= 0; }
    const QString &Path() const { return path_; }
    int ClientCount() const { return int(clients_.size()); }

    // At most this many clients at once; further ones are closed at once.
    static constexpr int kMaxClients = 8;

private:
    struct Client;
    void OnAccept();
    void OnClientReadable(uint64_t id);
    void DropClient(uint64_t id);

    int listenFd_ = -1;
    QString path_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    std::map<uint64_t, std::unique_ptr<Client>> clients_;
    uint64_t nextId_ = 1;
};

// Client side, for the loader and for tests: connects to path and writes the
// records. True when all were written.
bool SendLoaderRecords(const QString &path, const LoaderRecord *records, int count);

} // namespace platform
