/*
 * Converts between file-name bytes and QString without losing a byte. FileNameFromBytes walks the
 * bytes, takes each valid UTF-8 sequence as its code point, and turns each other byte b into the
 * lone surrogate U+DC00 + b. FileNameBytes undoes this: it encodes runs of ordinary text as UTF-8
 * and writes each lone U+DC80 to U+DCFF back as its one byte. LocalFileOfUrl decodes a local URL's
 * percent-encoding to raw bytes first, so that a name that is not UTF-8 survives.
 */
#include "platform/file_name.h"

#include <QUrl>

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (at most end - p bytes), or 0.
int ValidSequence(const unsigned char *p, const unsigned char *end, char32_t *code)
{
    const unsigned char c = p[0];
    int length = 0;
    char32_t v = 0;
    char32_t least = 0;
    if (c < 0x80) {
        *code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        v = c & 0x1F;
        least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        v = c & 0x0F;
        least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        v = c & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes counts as invalid, so each of its bytes is
    // escaped on its own.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(p[i]))
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
    if (v < least || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF)
        return 0;
    *code = v;
    return length;
}

} // namespace

QString FileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const unsigned char *end = p + bytes.size();
    while (p < end) {
        char32_t code = 0;
        const int length = ValidSequence(p, end, &code);
        if (length == 0) {
            // Only the first byte is escaped; the loop then tries the next byte as the start of a
            // sequence. A byte below 0x80 always decodes, so a bad byte is at least 0x80 and its
            // escape lands in U+DC80 to U+DCFF; for example, 0xE9 gives U+DCE9.
            name += QChar(char16_t(kEscapeBase + *p));
            ++p;
            continue;
        }
        if (code >= 0x10000) {
            name += QChar(QChar::highSurrogate(code));
            name += QChar(QChar::lowSurrogate(code));
        } else {
            name += QChar(char16_t(code));
        }
        p += length;
    }
    return name;
}

QByteArray FileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;
    auto flush = [&](qsizetype to) {
        if (to > from)
            bytes += QStringView(name).mid(from, to - from).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            ++i;  // a pair: UTF-8 as it is
            continue;
        }
        if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            flush(i);
            bytes += char(u - kEscapeBase);
            from = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}

QString LocalFileOfUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // A name on another host keeps Qt's form ("//host/path").
    if (!url.host().isEmpty())
        return url.toLocalFile();
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return FileNameFromBytes(QByteArray::fromPercentEncoding(encoded));
}

} // namespace platform
