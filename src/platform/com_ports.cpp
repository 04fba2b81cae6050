#include "platform/com_ports.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

QString PortsFolder(const QString &dataFolder)
{
    QString folder = dataFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder + QStringLiteral("/ports/");
}

QString OverridePath(int n, const QString &dataFolder)
{
    return PortsFolder(dataFolder) + QStringLiteral("COM") + QString::number(n);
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

namespace {

// The file names a scan looks at, made once for the folders last scanned:
// the scan runs every few ticks of the main loop.
struct ScanNames {
    QString DataFolder;
    QString DevRoot;
    QByteArray PortsFolder;
    std::array<QByteArray, kComPortMax + 1> Override;
    std::array<QByteArray, kComPortMax + 1> Rule;
};

const ScanNames &NamesFor(const QString &dataFolder, const QString &devRoot)
{
    thread_local ScanNames names;
    thread_local bool made = false;
    if (made && names.DataFolder == dataFolder && names.DevRoot == devRoot)
        return names;
    names.DataFolder = dataFolder;
    names.DevRoot = devRoot;
    names.PortsFolder = dataFolder.isEmpty() ? QByteArray() : QFile::encodeName(PortsFolder(dataFolder));
    for (int n = 1; n <= kComPortMax; ++n) {
        names.Override[size_t(n)] = dataFolder.isEmpty() ? QByteArray() : QFile::encodeName(OverridePath(n, dataFolder));
        names.Rule[size_t(n)] = QFile::encodeName(ComPortRuleDevice(n, devRoot));
    }
    made = true;
    return names;
}

} // namespace

std::array<uint8_t, kComPortCount> ScanComPorts(const QString &dataFolder, const QString &devRoot)
{
    const ScanNames &names = NamesFor(dataFolder, devRoot);
    // One look into the ports folder tells which numbers have an override;
    // only those and the numbers of the rule have a device to look at.
    std::array<bool, kComPortCount> overridden {};
    if (!dataFolder.isEmpty()) {
        if (DIR *dir = ::opendir(names.PortsFolder.constData())) {
            while (const dirent *e = ::readdir(dir)) {
                const char *name = e->d_name;
                if (std::strncmp(name, "COM", 3) != 0 || name[3] < '1' || name[3] > '9')
                    continue;
                char *end = nullptr;
                const long n = std::strtol(name + 3, &end, 10);
                if (*end == '\0' && n >= 1 && n <= kComPortMax)
                    overridden[size_t(n)] = true;
            }
            ::closedir(dir);
        }
    }
    std::array<uint8_t, kComPortCount> flags {};
    for (int n = 1; n <= kComPortMax; ++n) {
        const QByteArray &device = overridden[size_t(n)] ? names.Override[size_t(n)] : names.Rule[size_t(n)];
        struct stat st {};
        flags[size_t(n)] = ::stat(device.constData(), &st) == 0 && S_ISCHR(st.st_mode) ? 1 : 0;
    }
    return flags;
}

} // namespace platform
