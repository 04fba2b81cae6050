/*
 * Points $XDG_DATA_HOME at the temporary folder and hides $XDG_RUNTIME_DIR, saving it for Leave to
 * restore.
 */
#include "test_data_home.h"

#include <QtGlobal>

namespace testsupport {

void TestDataHome::Enter()
{
    qputenv("XDG_DATA_HOME", path().toLocal8Bit());
    runtimeDir_ = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
}

void TestDataHome::Leave() const
{
    qunsetenv("XDG_DATA_HOME");
    // A value that was unset or empty before stays unset.
    if (!runtimeDir_.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtimeDir_);
}

} // namespace testsupport
