// The serial port to the unit, over POSIX termios.
//
// The port is opened non-blocking and for this process alone: the tty's
// exclusive mode (TIOCEXCL) keeps other openers out, and an advisory lock
// (flock) keeps out a second opener that would pass the exclusive mode
// (a privileged one, or a second SerialPort of this process). The line is set
// raw at 57600 baud, 8 data bits, no parity, 1 stop bit, no flow control; the
// settings found at open are written back on close.
//
// Nothing here blocks for long and there is no thread: the main timer polls
// Queued() and reads what is there. Between its ticks, a watch on the port
// can call back from the event loop as soon as a given number of bytes waits
// in the input queue (the line discipline wakes the reader only then).
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <termios.h>

class QSocketNotifier;

namespace platform {

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;
    SerialPort(SerialPort &&other) noexcept;
    SerialPort &operator=(SerialPort &&other) noexcept;

    // Opens the device. Fails (false, with the reason in *error when given)
    // when the device cannot be opened, is not a terminal, is this
    // program's own terminal (OwnTerminal), is in use, or the line settings
    // cannot be set. A port that is open is closed first.
    bool Open(const QString &devicePath, QString *error = nullptr);

    // Restores the saved line settings and closes. Harmless when closed.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // The last Open failed because another opener holds the device.
    bool InUseByOther() const { return inUse_; }
    // The last Open failed because the device is the terminal this program
    // runs in: its controlling terminal (/dev/tty, or the pseudo-terminal of
    // the window it was started from), or the terminal its standard input,
    // output or error is. Taken as a port it would be set raw at 57600 baud
    // and held exclusively, and frames would be written into it.
    bool OwnTerminal() const { return ownTerminal_; }
    const QString &DevicePath() const { return path_; }

    // Bytes waiting in the input queue (FIONREAD); -1 when the port is closed
    // or the device has gone.
    int Queued() const;
    // True when a read would not wait: input is there (while watched, as
    // much as the watch waits for), the device has hung up or failed, or the
    // port cannot be asked.
    bool Readable() const;

    // Reads at most maxBytes of what is queued, without waiting. Returns the
    // count read (0 when nothing was there), or -1 on an error (closed port,
    // device gone).
    long Read(uint8_t *buffer, size_t maxBytes);

    // Writes all of data. A full output queue is waited on in short steps for
    // at most timeoutMs in all. True only when every byte went out.
    bool Write(const uint8_t *data, size_t size, int timeoutMs = 500);

    // Discards what is queued in both directions (tcflush).
    void Purge();

    // The descriptor, for tests and diagnostics; -1 when closed.
    int Fd() const { return fd_; }

    // Watches the open port: `ready` runs from the event loop (which must
    // exist) whenever at least `bytes` (1 to 255) wait in the input queue, or
    // the device reports a hang-up. False when the port is closed or the
    // line cannot be set so. The watch ends with Close or StopWatch; while
    // paused it does not call. A caller that leaves the bytes queued pauses
    // the watch, or it is called again at once.
    bool WatchInput(int bytes, std::function<void()> ready);
    void PauseWatch();
    void ResumeWatch();
    void StopWatch();
    bool Watching() const;
    bool WatchPaused() const;

private:
    struct Watch;
    std::shared_ptr<Watch> watch_;
    int fd_ = -1;
    bool saved_ = false;
    bool inUse_ = false;
    bool ownTerminal_ = false;
    termios savedSettings_ {};
    QString path_;
};

} // namespace platform
