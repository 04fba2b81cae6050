#include "wait_until.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

namespace testsupport {

void TurnEventLoop()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // What is awaited comes from elsewhere (a child process, the kernel,
    // an X server): leave it the processor rather than spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

testing::AssertionResult WaitUntil(std::string_view what, const std::function<bool()> &done,
                                   const std::function<void()> &step, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long steps = 0;
    for (;;) {
        if (done())
            return testing::AssertionSuccess();
        if (Clock::now() - start >= limit)
            break;
        if (step)
            step();
        else
            TurnEventLoop();
        ++steps;
    }
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    return testing::AssertionFailure() << "waited " << waited << " s for " << what << " (" << steps
                                       << " steps), and it did not come";
}

} // namespace testsupport
