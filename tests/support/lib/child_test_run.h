#pragma once
// A test that runs itself again in a child process (on another platform or
// display) starts it from this environment: this one's, without the
// sharding variables, so that the child runs the test it is asked for
// whichever shard the parent belongs to.
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

QProcessEnvironment ChildTestEnvironment();

// Runs the test that is running now once more in a child run of this
// program with env and the variable mark set to 1 (the test's body tells the
// child by it); a failure with the child's output when the test failed there,
// did not run or did not end within timeoutMs. With skippedBecause, a test
// the child skipped counts as run, and the child's reason is told there (the
// caller skips as well); without it, such a test did not run.
testing::AssertionResult RunThisTestInAChild(QProcessEnvironment env, const char *mark,
                                             QString *skippedBecause = nullptr, int timeoutMs = 240000);

} // namespace testsupport
