// Every reader of a file that users keep or hand to the program, against
// files that are not what they seem: each ends at once with its refusal and
// never waits for a FIFO's writer.
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "mainwindow/core/ini_file.h"
#include "mainwindow/core/settings.h"
#include "params/device_image.h"
#include "params/param_file_reader.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What one reader took from a file (Took false is its refusal) and the
// reason it gives its caller, where it gives one.
struct ReaderOutcome {
    bool Took = false;
    QString Reason;
};

struct Reader {
    const char *name;
    // The largest file the reader takes, and sound content for the start of
    // a file that is one byte larger.
    qint64 maxSize;
    QByteArray soundStart;
    bool givesReason;
    std::function<ReaderOutcome(const QString &path)> read;
};

QByteArray MonitorSetWithOneValue()
{
    CMyGroup place;
    place.Insert(new CMyValue());
    return EncodeMonitorSet(place, MonitorWindowRect{10, 20, 300, 200});
}

QByteArray SmallBitmap()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

std::vector<Reader> Readers()
{
    return {
        {"parameter file", kMaxParamFileSize, "\r\nMARVOLEN_KEY      90 \r\nDWELL 2000\r\n", true,
         [](const QString &path) {
             QByteArray bytes;
             QString error;
             return ReaderOutcome{LoadParamFileBytes(path, &bytes, &error) && !bytes.isEmpty(), error};
         }},
        {"default.ini", kMaxDefaultIniSize, "7 7 7 7 7 7 7 7 7 7\r\n", true,
         [](const QString &path) {
             DeviceImage image;
             ExtraStoredBytesArray extra{};
             platform::FileError error;
             LoadDefaultIni(path, image, extra, &error);
             return ReaderOutcome{image.Byte(0) == 7, FileErrorText(error)};
         }},
        {"application.ini", IniFile::kMaxFileSize, "[BASIC]\r\nLanguage=3\r\n", true,
         [](const QString &path) {
             IniFile ini(path);
             platform::FileError error;
             ini.Load(&error);
             return ReaderOutcome{ini.ReadInteger(QStringLiteral("BASIC"), QStringLiteral("Language"), 0) == 3,
                                  FileErrorText(error)};
         }},
        {"monitor set", kMaxMonitorSetSize, MonitorSetWithOneValue(), true,
         [](const QString &path) {
             CMyGroup place;
             MonitorSetLayout layout;
             return ReaderOutcome{ReadMonitorSetFile(path, place, layout) == MonSetOk, layout.reason};
         }},
        {"picture for Add image", TMonImg::kMaxPictureFileSize, SmallBitmap(), false,
         [](const QString &path) {
             // The picture's kind comes from its name: reach the file under test through a
             // link named as a bitmap.
             const QString named = path + QStringLiteral(".link.bmp");
             QFile::remove(named);
             QFile::link(path, named);
             const bool took = !TMonImg::LoadImageFile(named).isNull();
             QFile::remove(named);
             return ReaderOutcome{took, {}};
         }},
        {"test-mode marker", kMaxMarkerFileSize, "DIAG_UNLOCK\n", false,
         [](const QString &path) { return ReaderOutcome{MarkerFileUnlocks(path), {}}; }},
    };
}

} // namespace

TEST(UserFileReaders, EachRefusesWhatIsNoFileItCanTakeWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString socket = dir.filePath(QStringLiteral("socket"));
    testsupport::SocketFile bound(socket);
    ASSERT_TRUE(bound.Ok());
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loop = dir.filePath(QStringLiteral("loop1"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop2")), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath(QStringLiteral("loop2"))));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));

    for (const Reader &reader : Readers()) {
        // Sound at its start, one byte beyond the reader's limit.
        const QString large = dir.filePath(QStringLiteral("large"));
        {
            QFile f(large);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(reader.soundStart), reader.soundStart.size());
            ASSERT_TRUE(f.resize(reader.maxSize + 1));
        }
        struct Kind {
            const char *name;
            QString path;
            QString reason;  // empty: the reader's own refusal of what it read
        };
        const Kind kinds[] = {
            {"FIFO without a writer", fifo, QStringLiteral("it is a pipe (FIFO), not a regular file")},
            {"socket", socket, QStringLiteral("it is a socket, not a regular file")},
            {"folder", folder, QStringLiteral("it is a folder")},
            {"loop of symbolic links", loop, QStringLiteral("too many levels of symbolic links")},
            {"too large", large, QStringLiteral("it is too large (more than %1 bytes)").arg(reader.maxSize)},
            {"empty", empty, {}},
        };
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
            testsupport::FifoWatch watch(fifo);
            const ReaderOutcome outcome = reader.read(kind.path);
            EXPECT_FALSE(watch.Stop()) << "the reader waited for a writer";
            EXPECT_FALSE(outcome.Took);
            if (reader.givesReason && !kind.reason.isEmpty()) {
                EXPECT_TRUE(outcome.Reason.endsWith(kind.reason)) << outcome.Reason.toStdString();
            }
        }
        QFile::remove(large);
    }
}
