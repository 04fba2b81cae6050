// Waiting in a test for what it needs, by wall time.
//
// A test never waits by a count of ticks, of event-loop turns or by a short
// sleep: the suite runs beside builds and other suites, so a frame, a timer
// or a window manager may be late by seconds. It steps until what it needs
// holds, within a limit generous enough for a busy machine; a wait that is
// met returns at once, so the limit costs only a test that fails.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

// The longest a test waits for one thing.
inline constexpr std::chrono::milliseconds kWaitLimit {std::chrono::seconds(60)};

// Runs step until done() holds or `limit` of wall time has passed; done() is
// asked first, so nothing is stepped when it holds already. Without a step
// each step turns the event loop (posted events, timers, sockets) and gives
// the processor up for a moment. Fails with what was waited for, how long
// and how many steps ran:
//     ASSERT_TRUE(WaitUntil("the link up", [&] { return linked(); }, [&] { Tick(); }));
testing::AssertionResult WaitUntil(std::string_view what, const std::function<bool()> &done,
                                   const std::function<void()> &step = {},
                                   std::chrono::milliseconds limit = kWaitLimit);

// One turn of the event loop as WaitUntil takes it without a step.
void TurnEventLoop();

} // namespace testsupport
