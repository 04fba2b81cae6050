// Driving a test rig tick by tick until what it waits for is over.
#pragma once

#include <functional>

namespace testsupport {

// Calls tick while busy() holds, at most limit times; returns how many
// ticks ran.
int TickWhile(const std::function<bool()> &busy, const std::function<void()> &tick, int limit);

} // namespace testsupport
