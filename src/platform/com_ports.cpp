#include "platform/com_ports.h"

#include <QFile>
#include <sys/stat.h>

namespace platform {

namespace {

struct RuleRange {
    int first;       // first COM number of the range
    int count;       // how many numbers
    const char *stem; // device name without its index
};

constexpr RuleRange kRule[] = {
    {1, 10, "ttyUSB"},
    {11, 5, "ttyACM"},
    {16, 5, "ttyS"},
};

QString OverridePath(int n, const QString &dataFolder)
{
    QString folder = dataFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder + QStringLiteral("/ports/COM") + QString::number(n);
}

} // namespace

QString ComPortRuleDevice(int n, const QString &devRoot)
{
    for (const RuleRange &r : kRule) {
        if (n >= r.first && n < r.first + r.count)
            return devRoot + QLatin1Char('/') + QLatin1String(r.stem) + QString::number(n - r.first);
    }
    return {};
}

QString ComPortDevice(int n, const QString &dataFolder, const QString &devRoot)
{
    if (n < 1 || n > kComPortMax)
        return {};
    if (!dataFolder.isEmpty()) {
        const QString link = OverridePath(n, dataFolder);
        struct stat st {};
        if (::lstat(QFile::encodeName(link).constData(), &st) == 0)
            return link; // opened through the link, which the system follows
    }
    return ComPortRuleDevice(n, devRoot);
}

bool ComPortPresent(int n, const QString &dataFolder, const QString &devRoot)
{
    const QString device = ComPortDevice(n, dataFolder, devRoot);
    if (device.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(device).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::array<uint8_t, kComPortCount> ScanComPorts(const QString &dataFolder, const QString &devRoot)
{
    std::array<uint8_t, kComPortCount> flags {};
    for (int n = 1; n <= kComPortMax; ++n)
        flags[size_t(n)] = ComPortPresent(n, dataFolder, devRoot) ? 1 : 0;
    return flags;
}

} // namespace platform
