// Files that are not regular files, made in a test's temporary folder: a
// FIFO, and the file of a bound Unix-domain socket.
#pragma once

#include <QString>

namespace testsupport {

// Makes a FIFO at path; false when that fails.
bool MakeFifo(const QString &path);
// Makes a character device node at path that works like /dev/null (only
// root may); false when that fails. Tests use it instead of /dev/null
// itself, so that a save that wrongly replaces its target can only spoil the
// test's own folder.
bool MakeNullDevice(const QString &path);

class SocketFile {
public:
    explicit SocketFile(const QString &path);
    ~SocketFile();
    SocketFile(const SocketFile &) = delete;
    SocketFile &operator=(const SocketFile &) = delete;
    bool Ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace testsupport
