#include "platform/com_ports.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
    QByteArray DevFolder;
    std::array<QByteArray, kComPortMax + 1> Override; // whole paths
    std::array<QByteArray, kComPortMax + 1> Rule;
    std::array<QByteArray, kComPortMax + 1> OverrideName; // names within their folders
    std::array<QByteArray, kComPortMax + 1> RuleName;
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
    names.DevFolder = QFile::encodeName(devRoot + QLatin1Char('/'));
    for (int n = 1; n <= kComPortMax; ++n) {
        const auto i = size_t(n);
        names.Override[i] = dataFolder.isEmpty() ? QByteArray() : QFile::encodeName(OverridePath(n, dataFolder));
        names.Rule[i] = QFile::encodeName(ComPortRuleDevice(n, devRoot));
        names.OverrideName[i] = QByteArray("COM") + QByteArray::number(n);
        const int slash = names.Rule[i].lastIndexOf('/');
        names.RuleName[i] = names.Rule[i].mid(slash + 1);
    }
    made = true;
    return names;
}

enum class EntryKind : uint8_t {
    None,       // no such name in the folder
    CharDevice, // a character device
    Follow,     // a link, or a kind the folder does not tell: looked at by its path
    Other,      // a file or folder of another kind
};

// Per COM number, what a folder holds under that number's name.
using FolderEntries = std::array<EntryKind, kComPortMax + 1>;

// A folder's listing, kept while the folder stays as it was: a name made or
// removed there changes the folder's modification time. A listing taken
// less than two seconds after the last modification is taken again next
// time, as a change in the same clock step leaves the time as it was.
class FolderLook {
public:
    const FolderEntries &Entries(const QByteArray &folder, const std::array<QByteArray, kComPortMax + 1> &names)
    {
        struct stat st {};
        if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            valid_ = false;
            entries_.fill(EntryKind::None);
            return entries_;
        }
        if (valid_ && folder == folder_ && st.st_dev == dev_ && st.st_ino == ino_
            && st.st_mtim.tv_sec == mtime_.tv_sec && st.st_mtim.tv_nsec == mtime_.tv_nsec && !recent_)
            return entries_;
        List(folder, names);
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        folder_ = folder;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        mtime_ = st.st_mtim;
        recent_ = now.tv_sec - st.st_mtim.tv_sec < 2;
        return entries_;
    }

private:
    void List(const QByteArray &folder, const std::array<QByteArray, kComPortMax + 1> &names)
    {
        entries_.fill(EntryKind::None);
        valid_ = false;
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            return;
        while (const dirent *e = ::readdir(dir)) {
            for (int n = 1; n <= kComPortMax; ++n) {
                if (names[size_t(n)] != e->d_name)
                    continue;
                switch (e->d_type) {
                case DT_CHR:
                    entries_[size_t(n)] = EntryKind::CharDevice;
                    break;
                case DT_LNK:
                case DT_UNKNOWN:
                    entries_[size_t(n)] = EntryKind::Follow;
                    break;
                default:
                    entries_[size_t(n)] = EntryKind::Other;
                    break;
                }
            }
        }
        ::closedir(dir);
        valid_ = true;
    }

    FolderEntries entries_ {};
    QByteArray folder_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    timespec mtime_ {};
    bool valid_ = false;
    bool recent_ = false;
};

} // namespace

std::array<uint8_t, kComPortCount> ScanComPorts(const QString &dataFolder, const QString &devRoot)
{
    const ScanNames &names = NamesFor(dataFolder, devRoot);
    // The ports folder tells which numbers have an override, the device
    // folder which devices of the rule are there; both are listed again only
    // when they have changed. An override is looked at through its link every
    // time, as it may name a device in any folder.
    thread_local FolderLook portsLook;
    thread_local FolderLook devLook;
    static const FolderEntries none {};
    const FolderEntries &overrides = dataFolder.isEmpty() ? none : portsLook.Entries(names.PortsFolder, names.OverrideName);
    const FolderEntries &devices = devLook.Entries(names.DevFolder, names.RuleName);
    std::array<uint8_t, kComPortCount> flags {};
    for (int n = 1; n <= kComPortMax; ++n) {
        const auto i = size_t(n);
        const bool overridden = overrides[i] != EntryKind::None;
        const EntryKind kind = overridden ? EntryKind::Follow : devices[i];
        if (kind == EntryKind::CharDevice) {
            flags[i] = 1;
        } else if (kind == EntryKind::Follow) {
            const QByteArray &device = overridden ? names.Override[i] : names.Rule[i];
            struct stat st {};
            flags[i] = ::stat(device.constData(), &st) == 0 && S_ISCHR(st.st_mode) ? 1 : 0;
        }
    }
    return flags;
}

} // namespace platform
