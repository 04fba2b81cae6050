// The firmware loader's messages to this program.
//
// A firmware loader that wants to borrow the serial port, or that sends
// monitor characters, sends this program numbered messages (0x8309: port
// control, WParam the COM number, LParam the code; 0x405: one character in
// WParam). Here they arrive on local (Unix-domain) stream sockets that only
// the same user can reach.
//
// Where: LoaderSocketPath() below, the common socket -
//   $XDG_RUNTIME_DIR/marvolen-torvik-90-loader.sock when $XDG_RUNTIME_DIR is an
//   absolute path to a folder of the user's own with no access for others,
//   else "loader.sock" in the program's data folder (which is made with mode
//   0700); none (an empty path) without either.
// Beside it every copy of the program listens at a socket of its own, the
// common name with "-<pid>" before ".sock" (a second socket in the same
// process adds "-<n>"). One copy holds the common socket; the others look at
// it every few seconds and take it over when nobody holds it, or when its
// holder does not answer within a second (a copy stopped in its terminal).
// Each socket file is made under a name of its own, gets mode 0600 and then
// takes its place by rename(), so a socket file in place is always one that
// was listening.
//
// Format: a client connects, writes any number of 12-byte records and closes
// (or shuts down its writing side and reads on). Each record is three
// little-endian 32-bit fields:
//   bytes 0-3   message number (uint32): 0x8309 or 0x405
//   bytes 4-7   WParam (int32)
//   bytes 8-11  LParam (int32)
// A record with any other message number ends the connection (what follows
// it is dropped); so do bytes left over when the client closes in the middle
// of a record. A client whose user id (SO_PEERCRED) is not ours is closed at
// once, unread.
//
// Answers: every record is answered, in order, with one little-endian
// 32-bit number: the number of copies of the program that took it (0: none;
// for a port-control record, no copy uses that port), or kLoaderAnswerBusy
// when no copy took it and one said that the port is busy (lent to another
// loader, or being handed over to one). A port-control record with one of
// the three codes below that comes in at the common socket also goes on to
// every other copy's own socket and is answered when they have answered (at
// most a second). A copy acts on a hand-over sent on to it only while the
// holder still waits for its answer; one that gets it later (it was stopped)
// leaves it, as the holder has counted it out. A give-back sent on is taken
// also when it comes late: a port lent out comes back when that copy runs
// again (the answer, given without it, counts it out). The record {0x8309, 0, 0}
// only asks whether a copy is there: it is answered 0 and not handled. A
// client that does not read loses its answers, not its records.
//
// Time: a connection that gives no whole record (or, after an answer, no
// next one) for a second is closed, a piece of a record with it. At most
// kMaxClients connections are open at once; a new one makes room by closing
// the one that has been silent longest, and never one whose whole record
// has come in: that one is served first. A copy that finds the common
// socket taken over (it was stopped) serves the loaders that queued on it
// while they still wait for their answers, and closes, unserved, those that
// have gone. A holder that ends tells the other copies, and one of them
// takes the common socket over at once.
//
// Between the copies, at a copy's own socket only, two records of their own
// come as well: kMsgRelayed, a record sent on by the holder, with the time
// by which it is to be acted on (CLOCK_MONOTONIC milliseconds in WParam,
// low half, and LParam, high half), followed by the record itself; and
// kMsgCommonFree, the common socket's holder has ended.
//
// Everything runs on the GUI thread: socket notifiers and timers wake it,
// and the handler is called from the event loop, once per record, in order.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace platform {

constexpr uint32_t kMsgMonitorChar = 0x405;  // one character in WParam
constexpr uint32_t kMsgPortControl = 0x8309; // WParam COM number, LParam code
constexpr int kLoaderRecordSize = 12;
constexpr int kLoaderAnswerSize = 4;

// Between copies of the program (see above).
constexpr uint32_t kMsgRelayed = 0x10008309;
constexpr uint32_t kMsgCommonFree = 0x1000830A;

// The answer of a copy that did not take a port-control record because the
// port is lent to another loader, or is being handed over to one.
constexpr int32_t kLoaderAnswerBusy = -1;

// The answer to a record from the answers of two copies: the copies that
// took it, else busy when one was busy, else 0.
int32_t CombineLoaderAnswers(int32_t a, int32_t b);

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
// after it comes out. A stream from another copy takes the copies' own
// records as well.
class LoaderRecordStream {
public:
    explicit LoaderRecordStream(bool fromCopies = false) : fromCopies_(fromCopies) {}
    void Append(const char *data, qsizetype size);
    // The next whole record; false when none is complete or the stream is
    // broken (Broken() tells which). A relayed record comes out as the
    // record it carries, with its time in Deadline().
    bool Next(LoaderRecord &record);
    bool Broken() const { return broken_; }
    // Bytes taken in and not yet handed out as records.
    qsizetype Pending() const { return bytes_.size() - start_; }
    // For the record Next gave last: the CLOCK_MONOTONIC millisecond by which
    // it is to be acted on when another copy relayed it; 0 otherwise.
    int64_t Deadline() const { return deadline_; }

private:
    QByteArray bytes_;
    qsizetype start_ = 0;
    bool broken_ = false;
    bool fromCopies_ = false;
    int64_t deadline_ = 0;
};

// The common socket path for the given data folder, by the rule above.
QString LoaderSocketPath(const QString &dataFolder);

// Why a socket could not be made.
struct LoaderSocketError {
    enum class Kind {
        None,
        PathTooLong, // longer than a socket address holds
        NotASocket,  // a file of another kind has the name
        System,      // a call failed: error holds its errno
    };
    Kind kind = Kind::None;
    QString path; // the socket concerned
    int error = 0;
};

class LoaderSocket {
public:
    // Called once per record: 1 when this copy took it (it was for this
    // copy's port, or a monitor character), 0 when not, kLoaderAnswerBusy
    // when the port is busy. Never waits for the user.
    using Handler = std::function<int32_t(uint32_t msg, int32_t wparam, int32_t lparam)>;

    struct Timing {
        int clientMs = 1000; // a connection without a whole record for this long is closed
        int answerMs = 1000; // how long another copy has to answer
        int checkMs = 2000;  // how often the common socket is looked at
    };

    LoaderSocket();
    ~LoaderSocket();
    LoaderSocket(const LoaderSocket &) = delete;
    LoaderSocket &operator=(const LoaderSocket &) = delete;

    // For the next Listen.
    void SetTiming(const Timing &timing) { timing_ = timing; }

    // Listens at this copy's own socket beside path, and at path itself (the
    // common socket) when nobody else holds it: a stale socket file (nobody
    // listens) and one whose listener accepts nobody are replaced; when the
    // listener has accepted the connection, its answer decides (later, from
    // the event loop). Never waits. False when one of the two cannot be made
    // (error says which and why; a file that is not a socket is left alone);
    // it goes on listening at the other, and keeps trying for the common one.
    // Needs a Qt event loop to deliver anything.
    bool Listen(const QString &path, Handler handler, LoaderSocketError *error = nullptr);

    // Stops listening, drops every client and removes the socket files it
    // made (the common one only while it is still this copy's).
    void Close();

    bool IsListening() const { return bool(own_) || bool(common_); }
    bool HoldsCommonSocket() const { return bool(common_); }
    const QString &Path() const { return path_; }
    const QString &OwnPath() const { return ownPath_; }
    int ClientCount() const { return int(clients_.size()); }

    // At most this many clients at once.
    static constexpr int kMaxClients = 32;

private:
    struct Listener;
    struct Client;
    struct Probe;
    struct Forward;

    std::unique_ptr<Listener> MakeListener(const QString &path, bool common, LoaderSocketError *error);
    bool TryCommon(LoaderSocketError *error);
    bool TakeCommon(LoaderSocketError *error);
    void OnProbeReadable();
    void OnCheck();
    void OnAccept(bool common);
    bool MakeRoom();
    void OnClientReadable(uint64_t id);
    void Serve(uint64_t id);
    void Answer(Client &client, int32_t count);
    std::vector<QByteArray> OtherCopySockets() const;
    void TellCopiesCommonIsFree();
    bool StartForward(uint64_t clientId, const LoaderRecord &record, int32_t answer);
    void OnPeerReadable(uint64_t forwardId, size_t peer);
    void FinishForward(uint64_t forwardId);
    void DropClient(uint64_t id);

    Timing timing_;
    Handler handler_;
    QString path_;
    QString ownPath_;
    QString tag_;
    std::unique_ptr<Listener> own_;
    std::unique_ptr<Listener> common_;
    std::unique_ptr<Probe> probe_;
    std::unique_ptr<QTimer> checkTimer_;
    std::map<uint64_t, std::unique_ptr<Client>> clients_;
    std::map<uint64_t, std::unique_ptr<Forward>> forwards_;
    uint64_t nextId_ = 1;
    bool acceptPaused_ = false;
};

// Client side, for the loader and for tests: connects to path and writes the
// records, without reading the answers. True when all were written.
bool SendLoaderRecords(const QString &path, const LoaderRecord *records, int count);

} // namespace platform
