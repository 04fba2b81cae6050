#include "screen_scale_runs.h"

#include "child_test_run.h"

#include <QProcessEnvironment>

namespace testsupport {

bool AlsoOnScaledScreens()
{
    static constexpr char kChild[] = "MARV_SCALED_SCREEN_CHILD";
    if (qEnvironmentVariableIsSet(kChild))
        return true;
    for (const char *scale : kScreenScales) {
        QProcessEnvironment env = ChildTestEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        EXPECT_TRUE(RunThisTestInAChild(env, kChild)) << "on a screen of scale " << scale;
    }
    return true;
}

} // namespace testsupport
