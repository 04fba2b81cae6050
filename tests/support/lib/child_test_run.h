#pragma once
// A test that runs itself again in a child process (on another platform or
// display) starts it from this environment: this one's, without the
// sharding variables, so that the child runs the test it is asked for
// whichever shard the parent belongs to.
#include <QProcessEnvironment>

namespace testsupport {

QProcessEnvironment ChildTestEnvironment();

} // namespace testsupport
