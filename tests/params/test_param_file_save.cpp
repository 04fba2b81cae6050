/*
 * Checks that SaveParamFile puts exactly the bytes of WriteParamFile at a path, and that
 * ReadParamFileAt refuses paths that hold no parameter file. Each test works in its own
 * QTemporaryDir, and the small helpers read a file whole, write one whole, and list a folder's
 * entries so that a leftover temporary file would show. A successful save must clear the error
 * text, leave one entry in the folder and write through a symbolic link to its target. A failing
 * save or read must return false, set a non-empty error, and leave the old file, the special file
 * or the parameter set as it was.
 */
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "support/lib/file_size_limit.h"
#include "support/lib/special_files.h"
#include "test_param_file_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The same stamp goes to SaveParamFile and to WriteParamFile, so the saved bytes and the expected
// bytes can be compared whole.
const BuildStamp kStamp{QStringLiteral("Mar  4 2025"), QStringLiteral("09:08:07")};
// This content differs from any generated file, so a comparison shows whether the old file was
// replaced.
const QByteArray kOldContent("old parameter file");

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, which never equals a non-empty
    // expectation.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // In a void helper a failing ASSERT records the failure and returns from the helper only.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Entries(const QString &dir)
{
    // Hidden entries are listed too, so a hidden temporary file left by the save would break the
    // comparison.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(ParamFileSave, WritesTheBytesAndReplacesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.vrt"));
    // The target exists beforehand, so the save has to replace it rather than create it.
    WriteAll(path, kOldContent);

    auto set = pftest::NewSet();
    pftest::FillCarried(*set, 5);
    // The error is preset, so the check below proves that a successful save empties it.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(SaveParamFile(*set, path, &error, kStamp)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), WriteParamFile(*set, kStamp));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("data.vrt")});  // no temporary left

    // Saving through a symbolic link replaces the file it leads to.
    const QString link = dir.filePath(QStringLiteral("link.vrt"));
    ASSERT_TRUE(QFile::link(path, link));
    // Changing one byte makes the second save differ from the first, so the content at the real
    // path shows that the save reached it through the link.
    set->Image.SetByte(954, 77);
    ASSERT_TRUE(SaveParamFile(*set, link, &error, kStamp)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), WriteParamFile(*set, kStamp));

    auto back = pftest::NewSet();
    QString readError;
    // Reading back must yield version 90 and every carried byte, so the saved file is complete and
    // readable.
    ASSERT_TRUE(ReadParamFileAt(*back, path, -1, false, pftest::Language(), &readError));
    EXPECT_EQ(back->FileVersion, 90);
    for (int off : pftest::CarriedBytes())
        ASSERT_EQ(back->Image.Byte(off), set->Image.Byte(off)) << off;
}

TEST(ParamFileSave, FailuresAreReportedAndKeepTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto set = pftest::NewSet();
    pftest::FillCarried(*set, 6);

    // The target is a folder.
    {
        const QString path = dir.filePath(QStringLiteral("folder.vrt"));
        ASSERT_TRUE(QDir().mkpath(path));
        QString error;
        EXPECT_FALSE(SaveParamFile(*set, path, &error, kStamp));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    // The folder does not exist.
    {
        QString error;
        EXPECT_FALSE(SaveParamFile(*set, dir.filePath(QStringLiteral("missing/data.vrt")), &error, kStamp));
        EXPECT_FALSE(error.isEmpty());
    }
    // The target is no regular file: a FIFO, or a link to one. The save
    // would put a plain file in its place; it is refused and says why.
    {
        const QString fifo = dir.filePath(QStringLiteral("fifo.vrt"));
        ASSERT_TRUE(testsupport::MakeFifo(fifo));
        const QString toFifo = dir.filePath(QStringLiteral("tofifo.vrt"));
        ASSERT_TRUE(QFile::link(fifo, toFifo));
        for (const QString &path : {fifo, toFifo}) {
            QString error;
            EXPECT_FALSE(SaveParamFile(*set, path, &error, kStamp)) << path.toStdString();
            // The message names the path as it was given, so for the link it is the link's path,
            // not the FIFO's.
            EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write ") + path)) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QStringLiteral("not a regular file"))) << error.toStdString();
        }
        struct stat st {};
        // stat follows links; a FIFO at the path proves that the save did not put a plain file
        // there.
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(QFileInfo(toFifo).isSymLink());
    }
    // The disk runs out of room in the middle of the file: the earlier file
    // stays as it was and no temporary file is left behind.
    {
        const QString sub = dir.filePath(QStringLiteral("full"));
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString path = sub + QStringLiteral("/data.vrt");
        WriteAll(path, kOldContent);
        QString error;
        bool saved = true;
        {
            // The limit lives only inside this block, so the checks after it run without it.
            testsupport::FileSizeLimit limit(1000);
            saved = SaveParamFile(*set, path, &error, kStamp);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(path), kOldContent);
        EXPECT_EQ(Entries(sub), QStringList{QStringLiteral("data.vrt")});
    }
}

TEST(ParamFileSave, ReadingRefusesWhatIsNoParameterFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto set = pftest::NewSet();
    // The marker value and the FileVersion of a new set must survive every refused read.
    set->Image.SetByte(954, 33);
    QString error;

    EXPECT_FALSE(ReadParamFileAt(*set, dir.filePath(QStringLiteral("none.vrt")), -1, false,
                                 pftest::Language(), &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_FALSE(ReadParamFileAt(*set, dir.path(), -1, false, pftest::Language(), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString big = dir.filePath(QStringLiteral("big.vrt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text starts like a real file, so the refusal below can only come from its size,
        // which resize extends past kMaxParamFileSize.
        f.write("\r\nMARVOLEN_KEY      90 \r\nDWELL 2000\r\n");
        ASSERT_TRUE(f.resize(kMaxParamFileSize + 1));
    }
    error.clear();
    EXPECT_FALSE(ReadParamFileAt(*set, big, -1, false, pftest::Language(), &error));
    // Besides failing, the read names the size as its reason.
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    EXPECT_EQ(set->Image.Byte(954), 33);
    EXPECT_EQ(set->FileVersion, 0);
}
