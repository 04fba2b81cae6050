#include "platform/save_file.h"

#include "platform/read_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Longer chains of symbolic links are refused (a loop never ends).
constexpr int kMaxLinkDepth = 40;

} // namespace

bool CheckSaveTarget(const QString &path, QString *error, QString *target)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };

    // The file that the save replaces: the end of the chain of links.
    QFileInfo end(path);
    for (int depth = 0; end.isSymLink(); ++depth) {
        if (depth == kMaxLinkDepth)
            return fail(SymbolicLinkLoopReason());
        end.setFile(end.symLinkTarget());
    }
    const QString endPath = end.filePath();
    const QByteArray native = QFile::encodeName(endPath);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return fail(NotARegularFileReason(st.st_mode));
        if (::access(native.constData(), W_OK) != 0 && errno == EACCES)
            return fail(QStringLiteral("it is read-only for this user"));
    }
    if (target)
        *target = endPath;
    if (error)
        error->clear();
    return true;
}

bool SaveFileReplacing(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };

    QString targetPath;
    if (!CheckSaveTarget(path, error, &targetPath))
        return false;

    QSaveFile file(targetPath);
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // the count that write() returns instead of getting lost in a flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("the disk is full or the file too large");
        file.cancelWriting();
        return fail(why);
    }
    // commit() flushes, syncs and renames the temporary file over the
    // target; on any failure the temporary file is removed.
    if (!file.commit())
        return fail(file.errorString());
    if (error)
        error->clear();
    return true;
}

} // namespace platform
