// Running part of a test in a forked child process, for what this process
// should not or cannot do itself: give up root to meet the checks of an
// ordinary user, run with a controlling terminal of the test's choice, or
// see a file system that is mounted read-only.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace testsupport {

// Runs work in a child process that gives up root first (for the user and
// group 65534), where this process runs as root; returns what work gave
// back, or nullopt when the child could not give up root. A child that
// fails gives back a text that says so.
std::optional<QByteArray> RunAsOrdinaryUser(const std::function<QByteArray()> &work);

// Runs work in a child process in a session of its own whose controlling
// terminal is the terminal at ttyPath (a pseudo-terminal's slave side), as
// for a program started from that terminal. Returns what work gave back, or
// nullopt when the child could not take the terminal.
std::optional<QByteArray> RunWithControllingTerminal(const QString &ttyPath, const std::function<QByteArray()> &work);

// Runs work in a child process with a mount namespace of its own, in which
// folder (an empty folder the test made) holds a fresh file system: fill
// writes into it, then it is mounted read-only and work runs. Returns what
// work gave back, or nullopt when this system does not let the test make
// such a mount (the test then skips).
std::optional<QByteArray> RunOnReadOnlyMount(const QString &folder, const std::function<void()> &fill,
                                             const std::function<QByteArray()> &work);

} // namespace testsupport
