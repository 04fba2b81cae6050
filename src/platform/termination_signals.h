// The signals with which a desktop ends a program that is still open: SIGTERM
// (a logout, a shutdown, a plain `kill`) and SIGHUP (the terminal that
// started it went away). While a TerminationSignals lives, each of them is
// caught and handed to the event loop: the handler only writes the signal's
// number into a pipe, which a socket notifier reads, so that no Qt call and
// nothing else that is unsafe in a signal handler runs inside it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    TerminationSignals();
    // Puts back what the signals did before and closes the pipe.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Catches SIGTERM and SIGHUP; handler runs from the event loop once for
    // each signal that came. A signal that was ignored when the program
    // started (SIGHUP under nohup) stays ignored. Only one object may catch
    // them at a time. False, with the reason in *error, when the pipe or a
    // handler cannot be set up (nothing is caught then).
    bool Catch(Handler handler, QString *error = nullptr);

private:
    void TakeSignals();
    void Release();

    int readFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    Handler handler_;
    bool caught_[2] = {false, false};
};

} // namespace platform
