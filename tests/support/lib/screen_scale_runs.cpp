/*
 * Runs the current test again in child processes with Qt's screen-scale environment set, telling a
 * child from its parent by a marker variable. Also maps device pixels back to logical ones, to
 * check that a scaled drawing is the unscaled one enlarged.
 */
#include "screen_scale_runs.h"

#include "child_test_run.h"
#include "platform/tcanvas.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cmath>

namespace testsupport {

bool AlsoOnScaledScreens()
{
    static constexpr char kChild[] = "MARV_SCALED_SCREEN_CHILD";
    if (qEnvironmentVariableIsSet(kChild))
        return true;
    // One child per scale; QT_SCREEN_SCALE_FACTORS is removed so that only QT_SCALE_FACTOR sets
    // the scale.
    for (const char *scale : kScreenScales) {
        QProcessEnvironment env = ChildTestEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        EXPECT_TRUE(RunThisTestInAChild(env, kChild)) << "on a screen of scale " << scale;
    }
    return true;
}

bool OnAPlainAndAScaledScreen()
{
    static constexpr char kChild[] = "MARV_TWO_SCALED_SCREENS_CHILD";
    if (qEnvironmentVariableIsSet(kChild))
        return true;
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    // The offscreen platform reads its screens from this file, and their names let
    // QT_SCREEN_SCALE_FACTORS give them factors 1 and 2.
    config.write(R"({"screens": [
        {"name": "plain", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "scaled", "x": 1366, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    config.close();
    QProcessEnvironment env = ChildTestEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("plain=1;scaled=2"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    EXPECT_TRUE(RunThisTestInAChild(env, kChild)) << "on a plain and a scaled screen";
    // False tells the caller to end the test, because the parent's only work was running the
    // child.
    return false;
}

int LogicalPixelOf(int d, double ratio)
{
    // floor(d / ratio) is the first guess, for example 2 for d 4 at ratio 1.5; the two loops then
    // correct it so that it agrees with DevicePixel.
    int v = int(std::floor(d / ratio));
    while (DevicePixel(v + 1, ratio) <= d)
        ++v;
    while (DevicePixel(v, ratio) > d)
        --v;
    return v;
}

bool EnlargedFrom(const QImage &picture, const QImage &one)
{
    const double ratio = picture.devicePixelRatio();
    // Each device pixel is compared with the logical pixel it lies in, and the first mismatch
    // returns false.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != one.pixel(LogicalPixelOf(x, ratio), LogicalPixelOf(y, ratio)))
                return false;
    return true;
}

} // namespace testsupport
