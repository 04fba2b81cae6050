// A pseudo-terminal pair for tests: the master side stands for the far end of
// a serial cable, the slave path is what the program opens as its port.
#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace platform {
class SerialPort;
}

namespace testsupport {

class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // Opens the pair and puts the slave into raw mode. The pair also keeps a
    // descriptor of the slave open, so that the line stays up and bytes sent
    // before the program opens its port (or between two opens) are kept.
    bool Open();

    // Closes the master: to the program it looks like a vanished device.
    void CloseMaster();
    // Closes everything.
    void Close();

    int MasterFd() const { return master_; }
    int SlaveFd() const { return slave_; }
    const QString &SlavePath() const { return slavePath_; }

    // Bytes waiting on the slave side, not yet read by the program.
    int SlaveQueued() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

// Creates dataFolder/ports/COMn as a symbolic link to target (replacing an
// old one), so that the port layer maps COMn to it.
bool LinkComPort(const QString &dataFolder, int n, const QString &target);

// The pseudo-terminal hands bytes over asynchronously: waits (WaitUntil)
// until at least atLeast bytes wait on the port; fails when they never came.
testing::AssertionResult WaitQueued(const platform::SerialPort &port, int atLeast);

} // namespace testsupport
