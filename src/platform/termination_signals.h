// The signals with which a desktop or a terminal ends a program that is still
// open: SIGTERM (a logout, a shutdown, a plain `kill`), SIGHUP (the terminal
// that started it went away) and SIGINT (Ctrl+C in that terminal). While a
// TerminationSignals lives, each of them is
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

    // Catches SIGTERM, SIGHUP and SIGINT; handler runs from the event loop
    // once for each signal that came. A signal that was ignored when the
    // program started (SIGHUP under nohup, SIGINT of a job a shell started
    // in the background) stays ignored. Only one object may catch them at a
    // time. False, with the reason in *error, when the pipe or a handler
    // cannot be set up (nothing is caught then).
    bool Catch(Handler handler, QString *error = nullptr);

    // The end has been handled (the program's close has run): from now on
    // to the end of the process the caught signals are ignored, so that a
    // further one that comes while the program tidies up does not kill it
    // and its exit status stays that of a clean end. The handler is not
    // called any more, and what the signals did before does not come back.
    void IgnoreUntilExit();

private:
    void TakeSignals();
    void Release();

    int readFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    Handler handler_;
    bool caught_[3] = {false, false, false};
};

} // namespace platform
