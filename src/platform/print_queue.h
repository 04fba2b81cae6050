// What the print system says of a queue before a print goes to it, and of
// the job the print became. Qt hands a print to the print system without
// telling whether it was taken; these looks tell a queue that takes no
// jobs, a stopped one, a job refused and a job the system stopped, aborted
// or cancelled at once. Without a print system to ask (a build without its
// library, no server) nothing is told, and a print goes as before.
#pragma once

#include <QString>

namespace platform {

struct PrintQueueFault {
    enum Kind {
        None,
        NotAccepting,  // the queue takes no jobs now
        Stopped,       // the queue is stopped: a job would wait in it
        Refused,       // the print system did not take the job
        JobStopped,    // the job was taken, then stopped
        JobAborted,    // the job was taken, then aborted
        JobCanceled,   // the job was taken, then cancelled
    };
    Kind Why = None;
    // The print system's own words on it (its message on the queue or the
    // job, or its answer), as it gives them; may be empty.
    QString Detail;
    bool Ok() const { return Why == None; }
};

// True when this build asks a print system at all.
bool PrintSystemAsked();

// The queue named as Qt names a printer ("name" or "name/instance"), before
// a print: NotAccepting or Stopped with the queue's message, else None (also
// when the queue or the print system cannot be asked).
PrintQueueFault LookAtPrintQueue(const QString &printerName);

// Around a print handed to the print system on this thread: made before
// it, notes the user's last job on the queue; After() tells what became of
// the print: refused, or the new job stopped, aborted or cancelled, waiting
// up to waitMs while the job is still starting or printing. A job that is
// held, done or still printing after that is taken (None).
class PrintJobWatch {
public:
    explicit PrintJobWatch(const QString &printerName);
    PrintQueueFault After(int waitMs) const;

private:
    QString Queue;
    int LastJobBefore = 0;
    bool Asked = false;
};

// For tests: the print system's server from now on (a socket's path or
// "host:port"); empty: the one the system has.
void UsePrintServer(const QString &server);

} // namespace platform
