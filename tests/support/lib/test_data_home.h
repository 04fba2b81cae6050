// A data home of a test's own: $XDG_DATA_HOME in a temporary folder, and no
// $XDG_RUNTIME_DIR, so that the loader's socket goes into the data folder.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace testsupport {

class TestDataHome : public QTemporaryDir {
public:
    // At a test's set-up, once the folder is valid.
    void Enter();
    // At its tear-down: $XDG_DATA_HOME unset, $XDG_RUNTIME_DIR as it was.
    void Leave() const;

private:
    QByteArray runtimeDir_;
};

} // namespace testsupport
