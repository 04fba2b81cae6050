/*
 * Reruns the current GoogleTest test in a fresh run of the test binary and turns that child's
 * output into an assertion result. ChildTestEnvironment strips the sharding and filter variables
 * so the child runs exactly the test named by its own --gtest_filter. RunThisTestInAChild adds a
 * marker variable by which the test can know it is the child, waits for the run, and reads the
 * merged output to decide passed, skipped with a reason, or failed.
 */
#include "child_test_run.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

QProcessEnvironment ChildTestEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited shard setting could assign the single filtered test to another shard, and the
    // child would then run nothing.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    env.remove(QStringLiteral("GTEST_FILTER"));
    return env;
}

testing::AssertionResult RunThisTestInAChild(QProcessEnvironment env, const char *mark, QString *skippedBecause,
                                             int timeoutMs)
{
    if (skippedBecause)
        skippedBecause->clear();
    const testing::TestInfo *me = testing::UnitTest::GetInstance()->current_test_info();
    // The marker value lets the test's code choose its child branch instead of starting another
    // child.
    env.insert(QString::fromLatin1(mark), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    // Merging stderr into stdout puts every failure message into the text the assertion reports.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(me->test_suite_name()), QString::fromLatin1(me->name()))});
    // A child that hangs is killed and reaped, and its output so far goes into the failure.
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        return testing::AssertionFailure() << "the child run did not end:\n"
                                           << child.readAll().toStdString();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return testing::AssertionFailure() << output.toStdString();
    if (skippedBecause && output.contains(QStringLiteral("[  SKIPPED ] 1 test"))) {
        // GoogleTest writes "<file>:<line>: Skipped", the reason, and the
        // test's line.
        const QString head = QStringLiteral(": Skipped\n");
        const qsizetype from = output.indexOf(head);
        const qsizetype to = from >= 0 ? output.indexOf(QStringLiteral("[  SKIPPED ]"), from) : -1;
        *skippedBecause = to > from ? output.mid(from + head.size(), to - from - head.size()).trimmed() : QString();
        if (skippedBecause->isEmpty())
            *skippedBecause = QStringLiteral("skipped in the child run");
        return testing::AssertionSuccess();
    }
    // A child that exits 0 without running the test, such as a filter that matched nothing, fails
    // here.
    if (!output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return testing::AssertionFailure() << "the test did not run:\n" << output.toStdString();
    return testing::AssertionSuccess();
}

} // namespace testsupport
