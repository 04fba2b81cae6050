#include "platform/com_ports.h"
#include "support/lib/pty_pair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

void Symlink(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
}

void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ComPortRule, MapsEachNumberToOneDeviceName)
{
    const struct {
        int n;
        const char *device;
    } cases[] = {
        {1, "/dev/ttyUSB0"}, {2, "/dev/ttyUSB1"}, {10, "/dev/ttyUSB9"},
        {11, "/dev/ttyACM0"}, {15, "/dev/ttyACM4"},
        {16, "/dev/ttyS0"},   {20, "/dev/ttyS4"},
        {0, ""}, {21, ""}, {-1, ""}, {-2, ""}, {255, ""}, {256, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComPortRuleDevice(c.n).toStdString(), c.device) << "COM" << c.n;
    EXPECT_EQ(ComPortRuleDevice(3, QStringLiteral("/x")), QStringLiteral("/x/ttyUSB2"));
}

class ComPortFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dev.isValid());
        ASSERT_TRUE(data.isValid());
        // A fake device folder: two character devices, a plain file posing
        // as a port and a dangling link.
        Symlink(QStringLiteral("/dev/null"), dev.filePath(QStringLiteral("ttyUSB0")));
        Symlink(QStringLiteral("/dev/null"), dev.filePath(QStringLiteral("ttyACM2")));
        Touch(dev.filePath(QStringLiteral("ttyS1")));
        Symlink(dev.filePath(QStringLiteral("gone")), dev.filePath(QStringLiteral("ttyUSB4")));
        ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("ports"))));
    }
    QString Port(int n) const { return data.filePath(QStringLiteral("ports/COM%1").arg(n)); }
    QTemporaryDir dev;
    QTemporaryDir data;
};

TEST_F(ComPortFolders, APortIsPresentWhenItsDeviceIsACharacterDevice)
{
    const QString root = dev.path();
    const QString folder = data.path();
    EXPECT_TRUE(ComPortPresent(1, folder, root));   // ttyUSB0
    EXPECT_TRUE(ComPortPresent(13, folder, root));  // ttyACM2
    EXPECT_FALSE(ComPortPresent(17, folder, root)); // ttyS1 is a plain file
    EXPECT_FALSE(ComPortPresent(5, folder, root));  // ttyUSB4 dangles
    EXPECT_FALSE(ComPortPresent(2, folder, root));  // no ttyUSB1
    EXPECT_FALSE(ComPortPresent(0, folder, root));
    EXPECT_FALSE(ComPortPresent(300, folder, root));

    const auto flags = ScanComPorts(folder, root);
    for (int n = 0; n < kComPortCount; ++n)
        EXPECT_EQ(flags[size_t(n)], (n == 1 || n == 13) ? 1 : 0) << "COM" << n;
}

TEST_F(ComPortFolders, ALinkInTheDataFolderOverridesTheRule)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Open());
    const QString root = dev.path();
    const QString folder = data.path();

    // COM3 has no device by rule; its link names a pseudo-terminal.
    ASSERT_TRUE(testsupport::LinkComPort(folder, 3, pty.SlavePath()));
    EXPECT_EQ(ComPortDevice(3, folder, root), Port(3));
    EXPECT_TRUE(ComPortPresent(3, folder, root));

    // A link names a device for the numbers the program keeps, COM1 to
    // COM20, and for no other.
    for (int n : {20, 21, 42, 255})
        Symlink(QStringLiteral("/dev/null"), Port(n));
    EXPECT_TRUE(ComPortPresent(20, folder, root));
    for (int n : {21, 42, 255}) {
        EXPECT_EQ(ComPortDevice(n, folder, root), QString()) << n;
        EXPECT_FALSE(ComPortPresent(n, folder, root)) << n;
    }

    // A dangling link hides the rule's device: COM1 is not present.
    Symlink(data.filePath(QStringLiteral("nothing")), Port(1));
    EXPECT_EQ(ComPortDevice(1, folder, root), Port(1));
    EXPECT_FALSE(ComPortPresent(1, folder, root));

    // Without a data folder the rule holds.
    EXPECT_EQ(ComPortDevice(1, QString(), root), root + QStringLiteral("/ttyUSB0"));
    EXPECT_TRUE(ComPortPresent(1, QString(), root));

    // A trailing slash on the folder changes nothing.
    EXPECT_EQ(ComPortDevice(3, folder + QLatin1Char('/'), root), Port(3));

    // Only the exact name COMn overrides; other names there are passed over.
    Symlink(QStringLiteral("/dev/null"), data.filePath(QStringLiteral("ports/COM07")));
    Symlink(QStringLiteral("/dev/null"), data.filePath(QStringLiteral("ports/COM8x")));
    EXPECT_FALSE(ComPortPresent(7, folder, root));
    EXPECT_FALSE(ComPortPresent(8, folder, root));

    const auto flags = ScanComPorts(folder, root);
    EXPECT_EQ(flags[7], 0);
    EXPECT_EQ(flags[8], 0);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[13], 1);
    EXPECT_EQ(flags[20], 1);
    EXPECT_EQ(flags[21], 0);
    EXPECT_EQ(flags[42], 0);
    EXPECT_EQ(flags[0], 0);

    // Replacing a link moves the number to the new device.
    ASSERT_TRUE(testsupport::LinkComPort(folder, 3, data.filePath(QStringLiteral("nothing"))));
    EXPECT_FALSE(ComPortPresent(3, folder, root));
}

TEST_F(ComPortFolders, AScanSeesEveryChangeAlsoOfFoldersLongUnchanged)
{
    // The devices stand behind links of a folder of their own, which go when
    // the devices are pulled out. (A closed pseudo-terminal's name would not
    // do: another process may be given the same name at once.)
    QTemporaryDir plugged;
    ASSERT_TRUE(plugged.isValid());
    const QString ruleTarget = plugged.filePath(QStringLiteral("rule"));
    const QString overrideTarget = plugged.filePath(QStringLiteral("override"));
    Symlink(QStringLiteral("/dev/null"), ruleTarget);
    Symlink(QStringLiteral("/dev/null"), overrideTarget);
    const QString root = dev.path();
    const QString folder = data.path();
    Symlink(ruleTarget, dev.filePath(QStringLiteral("ttyUSB1")));
    ASSERT_TRUE(testsupport::LinkComPort(folder, 4, overrideTarget));
    // Both folders last changed an hour ago, as on a machine where nothing
    // was plugged in for long.
    const auto age = [](const QString &path) {
        timespec times[2] {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const auto ageBoth = [&] {
        age(root);
        age(data.filePath(QStringLiteral("ports")));
    };
    const auto present = [&] {
        std::vector<int> numbers;
        const auto flags = ScanComPorts(folder, root);
        for (int n = 0; n < kComPortCount; ++n)
            if (flags[size_t(n)])
                numbers.push_back(n);
        return numbers;
    };
    ageBoth();
    EXPECT_EQ(present(), (std::vector<int>{1, 2, 4, 13}));
    EXPECT_EQ(present(), (std::vector<int>{1, 2, 4, 13}));

    // Devices behind links go without their folders changing.
    ASSERT_TRUE(QFile::remove(ruleTarget));
    ASSERT_TRUE(QFile::remove(overrideTarget));
    EXPECT_EQ(present(), (std::vector<int>{1, 13}));

    // A device removed and another plugged in; an override made and one
    // removed.
    ageBoth();
    ASSERT_EQ(present(), (std::vector<int>{1, 13}));
    ASSERT_TRUE(QFile::remove(dev.filePath(QStringLiteral("ttyACM2"))));
    Symlink(QStringLiteral("/dev/null"), dev.filePath(QStringLiteral("ttyS3")));
    EXPECT_EQ(present(), (std::vector<int>{1, 19}));
    ageBoth();
    ASSERT_EQ(present(), (std::vector<int>{1, 19}));
    ASSERT_TRUE(testsupport::LinkComPort(folder, 6, QStringLiteral("/dev/null")));
    ASSERT_TRUE(QFile::remove(Port(4)));
    EXPECT_EQ(present(), (std::vector<int>{1, 6, 19}));

    // A second change within the clock step of the first.
    Symlink(QStringLiteral("/dev/null"), dev.filePath(QStringLiteral("ttyS4")));
    EXPECT_EQ(present(), (std::vector<int>{1, 6, 19, 20}));
    Symlink(QStringLiteral("/dev/null"), dev.filePath(QStringLiteral("ttyACM0")));
    EXPECT_EQ(present(), (std::vector<int>{1, 6, 11, 19, 20}));
}

TEST_F(ComPortFolders, ACharacterDeviceInTheDeviceFolderIsPresentWhileItIsThere)
{
    const QString node = dev.filePath(QStringLiteral("ttyUSB7"));
    const auto makeNode = [&] { return ::mknod(node.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; };
    if (!makeNode())
        GTEST_SKIP() << "no device nodes can be made here";
    const QString root = dev.path();
    timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, root.toLocal8Bit().constData(), times, 0), 0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ScanComPorts(QString(), root)[8], 1);
        ASSERT_TRUE(QFile::remove(node));
        EXPECT_EQ(ScanComPorts(QString(), root)[8], 0);
        ASSERT_TRUE(makeNode());
    }
}
