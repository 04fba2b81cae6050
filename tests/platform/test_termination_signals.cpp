// SIGTERM, SIGHUP and SIGINT reach the event loop as calls, and what the
// signals did before comes back when nothing catches them any more; once the
// end is handled they are ignored to the process's end.
#include "platform/termination_signals.h"
#include "support/lib/wait_until.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

volatile sig_atomic_t g_earlier = 0;
extern "C" void EarlierHandler(int signal)
{
    g_earlier = signal;
}

// Lets the event loop run until the count of signals is reached.
testing::AssertionResult WaitFor(const std::vector<int> &came, size_t count)
{
    return testsupport::WaitUntil(std::to_string(count) + " signals at the event loop",
                                  [&] { return came.size() >= count; });
}

} // namespace

TEST(TerminationSignals, EachSignalReachesTheEventLoopAndTheEarlierHandlingComesBack)
{
    struct sigaction earlier {};
    earlier.sa_handler = EarlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction savedTerm {}, savedHup {}, savedInt {};
    ASSERT_EQ(::sigaction(SIGTERM, &earlier, &savedTerm), 0);
    ASSERT_EQ(::sigaction(SIGHUP, &earlier, &savedHup), 0);
    ASSERT_EQ(::sigaction(SIGINT, &earlier, &savedInt), 0);

    std::vector<int> came;
    {
        platform::TerminationSignals catcher;
        QString error;
        ASSERT_TRUE(catcher.Catch([&](int s) { came.push_back(s); }, &error)) << error.toStdString();
        platform::TerminationSignals second;
        EXPECT_FALSE(second.Catch([](int) {}));
        EXPECT_TRUE(came.empty()) << "nothing before a signal came";
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        ::raise(SIGINT);
        ::raise(SIGTERM);
        EXPECT_TRUE(came.empty()) << "not from inside the handler";
        EXPECT_TRUE(WaitFor(came, 4));
        EXPECT_EQ(came, (std::vector<int>{SIGTERM, SIGHUP, SIGINT, SIGTERM}));
        EXPECT_EQ(g_earlier, 0);
    }
    ::raise(SIGINT);
    EXPECT_EQ(g_earlier, SIGINT);
    ::raise(SIGTERM);
    EXPECT_EQ(g_earlier, SIGTERM);
    QCoreApplication::processEvents();
    EXPECT_EQ(came.size(), 4u);

    // Under nohup SIGHUP is ignored, and stays so.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, nullptr), 0);
    {
        platform::TerminationSignals catcher;
        ASSERT_TRUE(catcher.Catch([&](int s) { came.push_back(s); }));
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        EXPECT_TRUE(WaitFor(came, 5));
        EXPECT_EQ(came, (std::vector<int>{SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGTERM}));
    }
    ::sigaction(SIGTERM, &savedTerm, nullptr);
    ::sigaction(SIGHUP, &savedHup, nullptr);
    ::sigaction(SIGINT, &savedInt, nullptr);
}

// Once the close has run, a further signal while the program tidies up
// neither calls the handler nor ends the process (the default action of
// each would end it with "killed by signal").
TEST(TerminationSignals, AfterTheEndIsHandledFurtherSignalsAreIgnored)
{
    struct sigaction saved[3] {};
    const int kinds[3] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(::sigaction(kinds[i], &byDefault, &saved[i]), 0);

    std::vector<int> came;
    {
        platform::TerminationSignals catcher;
        ASSERT_TRUE(catcher.Catch([&](int s) { came.push_back(s); }));
        ::raise(SIGINT);
        WaitFor(came, 1);
        ASSERT_EQ(came, std::vector<int>{SIGINT});
        catcher.IgnoreUntilExit();
        for (int s : kinds)
            ::raise(s);
        QCoreApplication::processEvents();
    }
    // Still ignored after the object has gone.
    for (int i = 0; i < 3; ++i) {
        ::raise(kinds[i]);
        struct sigaction now {};
        ASSERT_EQ(::sigaction(kinds[i], nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << kinds[i];
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(came, std::vector<int>{SIGINT});
    for (int i = 0; i < 3; ++i)
        ::sigaction(kinds[i], &saved[i], nullptr);
}
