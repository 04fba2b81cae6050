/*
 * Runs a private cupsd as a child process, configured entirely from files written into a temporary
 * folder, listening only on a socket there, and drives it with the CUPS command-line tools. The
 * constructor either leaves the server answering lpstat or sets skip_ to a reason. Every later
 * call goes through Run, which points each tool at the private socket with -h. Queues print to
 * /dev/null, either raw or through a printer description whose filters are /bin/false. The
 * destructor stops the server, killing it after a deadline.
 */
#include "print_server.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace testsupport {

namespace {

// Deadline for cupsd to start; the next is for each tool run and each shutdown step.
constexpr int kStartDeadlineMs = 30000;
constexpr int kToolDeadlineMs = 30000;

// True only if the whole text was written; an existing file is overwritten.
bool WriteText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Searches these system folders directly rather than PATH; an empty result means the tool was not
// found.
QString Tool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// A printer description whose one filter is a program that fails.
constexpr char kFailingPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FAIL.PPD"
*Manufacturer: "Test"
*Product: "(Fail)"
*ModelName: "Fail"
*ShortNickName: "Fail"
*NickName: "Fail"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 /bin/false"
*cupsFilter: "application/vnd.cups-pdf 0 /bin/false"
*cupsFilter: "application/postscript 0 /bin/false"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

} // namespace

PrintServer::PrintServer()
{
    const QString cupsd = Tool(QStringLiteral("cupsd"));
    // All five tools are checked up front, so a missing one gives a skip reason instead of a
    // failing call later.
    if (cupsd.isEmpty() || Tool(QStringLiteral("lpadmin")).isEmpty() || Tool(QStringLiteral("lpstat")).isEmpty()
        || Tool(QStringLiteral("cupsreject")).isEmpty() || Tool(QStringLiteral("cupsdisable")).isEmpty()) {
        skip_ = QStringLiteral("no print server (cupsd and its tools lpadmin, lpstat, cupsreject, cupsdisable; "
                               "scripts/setup-debian.sh installs them)");
        return;
    }
    if (!dir_.isValid()) {
        skip_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = dir_.path();
    // The server's helpers run as another user, who has to reach in.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    // The request, cache, state, log and temp folders that cups-files.conf names below.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // 0x7777 sets every read, write and execute flag of QFileDevice, so any user can write in the
    // temp folder.
    QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
    const QByteArray r = root.toLocal8Bit();
    // Listens on the socket only, allows every request without authentication, and turns off
    // browsing and the web interface.
    const QByteArray conf = "Listen " + r + "/cups.sock\n"
                            "LogLevel warn\n"
                            "Browsing No\n"
                            "DefaultAuthType None\n"
                            "WebInterface No\n"
                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    // All server state stays under root, while filters and data come from the system's CUPS
    // installation; FileDevice Yes permits the file:/dev/null device the queues use.
    const QByteArray files = "FileDevice Yes\n"
                             "ServerRoot " + r + "\n"
                             "RequestRoot " + r + "/spool\n"
                             "CacheDir " + r + "/cache\n"
                             "StateDir " + r + "/state\n"
                             "TempDir " + r + "/tmp\n"
                             "ErrorLog " + r + "/log/error_log\n"
                             "AccessLog " + r + "/log/access_log\n"
                             "PageLog " + r + "/log/page_log\n"
                             "ServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\n"
                             "Sandboxing Relaxed\n";
    if (!WriteText(root + QStringLiteral("/cupsd.conf"), conf)
        || !WriteText(root + QStringLiteral("/cups-files.conf"), files)
        || !WriteText(root + QStringLiteral("/fail.ppd"), kFailingPpd)) {
        skip_ = QStringLiteral("the print server's settings could not be written");
        return;
    }
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so it stays this QProcess's child; -c and -s name the two
    // configuration files.
    server_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!server_.waitForStarted(kStartDeadlineMs)) {
        skip_ = QStringLiteral("cupsd could not be started: ") + server_.errorString();
        return;
    }
    bool answers = false;
    // The wait ends either when lpstat -r succeeds on the socket or when cupsd has exited, so a
    // crashed server does not use up the whole wait.
    const testing::AssertionResult up = WaitUntil(
        "the print server answering",
        [&] {
            answers = QFileInfo::exists(Socket()) && Run(Tool(QStringLiteral("lpstat")), {QStringLiteral("-r")});
            return answers || server_.state() != QProcess::Running;
        },
        [] { QThread::msleep(50); });
    // Otherwise up tells the cases apart: true means the wait stopped because cupsd ended, false
    // means it ran out.
    if (answers)
        return;
    QFile log(root + QStringLiteral("/log/error_log"));
    log.open(QIODevice::ReadOnly);
    // The reason carries cupsd's merged output and the last 2000 bytes of its error log.
    skip_ = (up ? QStringLiteral("cupsd ended before it answered: ")
                : QStringLiteral("cupsd did not answer (%1): ").arg(QString::fromUtf8(up.message())))
            + QString::fromLocal8Bit(server_.readAll()) + QString::fromLocal8Bit(log.readAll().right(2000));
}

PrintServer::~PrintServer()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(kToolDeadlineMs)) {
            server_.kill();
            server_.waitForFinished(kToolDeadlineMs);
        }
    }
}

QString PrintServer::Socket() const
{
    return dir_.path() + QStringLiteral("/cups.sock");
}

// Each tool gets -h and the socket before its own arguments, so it talks to this server and not
// the system's. True only on a normal exit with code 0; a tool that times out is killed and false
// returned without its output. out receives stdout and stderr merged.
bool PrintServer::Run(const QString &program, const QStringList &args, QString *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, QStringList{QStringLiteral("-h"), Socket()} + args);
    if (!p.waitForFinished(kToolDeadlineMs)) {
        p.kill();
        p.waitForFinished(kToolDeadlineMs);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrintServer::AddQueue(const QString &name, const QStringList &options)
{
    // -m raw sends jobs on without filtering, and -E enables the queue and lets it accept jobs;
    // options are appended after these.
    return Run(Tool(QStringLiteral("lpadmin")),
               QStringList{QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:/dev/null"),
                           QStringLiteral("-m"), QStringLiteral("raw"), QStringLiteral("-E")}
                   + options);
}

bool PrintServer::AddFailingQueue(const QString &name)
{
    // -P installs the description written by the constructor, so every job in this queue reaches a
    // /bin/false filter.
    return Run(Tool(QStringLiteral("lpadmin")),
               {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:/dev/null"),
                QStringLiteral("-P"), dir_.path() + QStringLiteral("/fail.ppd"), QStringLiteral("-E")});
}

bool PrintServer::Reject(const QString &name, const QString &reason)
{
    return Run(Tool(QStringLiteral("cupsreject")), {QStringLiteral("-r"), reason, name});
}

bool PrintServer::Disable(const QString &name, const QString &reason)
{
    return Run(Tool(QStringLiteral("cupsdisable")), {QStringLiteral("-r"), reason, name});
}

int PrintServer::CompletedJobs(const QString &name)
{
    QString out;
    // -1 when lpstat fails, which is distinct from a queue with no completed jobs.
    if (!Run(Tool(QStringLiteral("lpstat")), {QStringLiteral("-W"), QStringLiteral("completed"),
                                              QStringLiteral("-o"), name},
             &out))
        return -1;
    // One line per completed job; empty pieces are dropped, so "a\nb\n" counts 2, not 3.
    return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace testsupport
