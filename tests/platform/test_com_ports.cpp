#include "platform/com_ports.h"
#include "support/lib/pty_pair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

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

    const auto flags = ScanComPorts(folder, root);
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
