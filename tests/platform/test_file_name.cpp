// File names that are not UTF-8 are good names: they go to their bytes and
// back exactly, and the one reader opens them.
#include "platform/file_name.h"
#include "platform/read_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

TEST(FileName, EveryNameGoesBackToItsBytes)
{
    struct Case {
        QByteArray bytes;
        int escaped;  // bytes held as U+DC80 to U+DCFF
    };
    const Case cases[] = {
        {"/home/u/race.vrt", 0},
        {"/d/\xC5\xA0koda \xE6\x97\xA5 \xF0\x9F\x98\x80.vrt", 0},  // UTF-8 of two, three and four bytes
        {"/d/bad\xE9name.vrt", 1},                               // Latin-1
        {"/d/\x8A\xE1rka.vrt", 2},                               // Windows-1250
        {"/d/\xE6\x97", 2},                                      // cut short at the end
        {"/d/\xC0\xAF", 2},                                      // overlong '/'
        {"/d/\xED\xB3\xA9", 3},                                  // a surrogate written as UTF-8
        {"/d/\xF4\x90\x80\x80", 4},                              // past U+10FFFF
        {"/d/\xFF\xFE", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = platform::FileNameFromBytes(c.bytes);
        EXPECT_EQ(platform::FileNameBytes(name), c.bytes);
        EXPECT_FALSE(name.contains(QChar(0xFFFD)));
        int escaped = 0;
        for (QChar ch : name)
            escaped += ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF ? 1 : 0;
        EXPECT_EQ(escaped, c.escaped);
        if (c.escaped == 0) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        }
    }
    // A name Qt made is its UTF-8.
    const QString plain = QString::fromUtf8("/d/\u0160koda.vrt");
    EXPECT_EQ(platform::FileNameBytes(plain), plain.toUtf8());
}

TEST(FileName, ADroppedNameThatIsNotUtf8IsReadByItsBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray native = QFile::encodeName(dir.path()) + "/bad\xE9name.vrt";
    // Qt cannot name it to remove it with its folder.
    struct Unlink {
        QByteArray path;
        ~Unlink() { ::unlink(path.constData()); }
    } unlink{native};
    {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "abc", 3), 3);
        ::close(fd);
    }
    // As a file manager puts it into a drop: the bytes percent-encoded.
    const QUrl url = QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
    ASSERT_TRUE(url.isLocalFile());
    const QString name = platform::LocalFileOfUrl(url);
    EXPECT_EQ(platform::FileNameBytes(name), native);
    QByteArray bytes;
    platform::FileError error;
    EXPECT_EQ(platform::ReadUserFile(name, 100, &bytes, &error), platform::ReadResult::Read)
        << int(error.fault) << ' ' << error.systemError;
    EXPECT_EQ(bytes, QByteArray("abc"));
    // Qt's own reading of the URL names no file.
    EXPECT_EQ(platform::ReadUserFile(url.toLocalFile(), 100, &bytes), platform::ReadResult::Missing);

    EXPECT_EQ(platform::LocalFileOfUrl(QUrl::fromLocalFile(QStringLiteral("/d/\u65E5.vrt"))),
              QStringLiteral("/d/\u65E5.vrt"));
    EXPECT_TRUE(platform::LocalFileOfUrl(QUrl(QStringLiteral("https://example.org/a.vrt"))).isEmpty());
}
