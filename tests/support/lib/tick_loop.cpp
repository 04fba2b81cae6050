/*
 * Runs tick while busy() holds, up to limit times; a limit of zero or less runs none.
 */
#include "tick_loop.h"

namespace testsupport {

int TickWhile(const std::function<bool()> &busy, const std::function<void()> &tick, int limit)
{
    int n = 0;
    while (busy() && n < limit) {
        tick();
        ++n;
    }
    return n;
}

} // namespace testsupport
