// A print system of the test's own: the system's print server (cupsd) run
// as a child of the test on a socket in a temporary folder, with queues the
// test makes. Nothing of the machine's own print system is used or changed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class PrintServer {
public:
    // Starts the server and waits (a generous deadline) until it answers.
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    // Empty when the server runs; else why it does not (for a skip).
    QString SkipReason() const { return skip_; }
    // Where the server listens (for platform::UsePrintServer).
    QString Socket() const;

    // A queue that takes jobs and prints them into nothing, with more
    // lpadmin options; false when it could not be made.
    bool AddQueue(const QString &name, const QStringList &options = {});
    // A queue whose printing fails at its first step (a filter that fails).
    bool AddFailingQueue(const QString &name);
    // cupsreject and cupsdisable, with the reason given.
    bool Reject(const QString &name, const QString &reason);
    bool Disable(const QString &name, const QString &reason);
    // How many jobs of the queue are done.
    int CompletedJobs(const QString &name);

private:
    bool Run(const QString &program, const QStringList &args, QString *out = nullptr);

    QTemporaryDir dir_;
    QProcess server_;
    QString skip_;
};

} // namespace testsupport
