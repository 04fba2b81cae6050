#include "mainwindow/core/ini_file.h"

#include "platform/cp1250.h"
#include "platform/read_file.h"
#include "platform/save_file.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <limits>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// The section name of a "[name]" line, or a null string for any other line.
QString SectionName(const QString &line)
{
    const QString t = TrimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    QString name = TrimBlanks(QStringView(t).mid(1, close - 1));
    if (name.isNull())
        name = QStringLiteral("");
    return name;
}

bool IsComment(const QString &line)
{
    const QString t = TrimBlanks(line);
    return t.startsWith(QLatin1Char(';'));
}

// Splits a "key=value" line; false for lines that hold no key.
bool SplitKeyLine(const QString &line, QString *key, QString *value)
{
    if (IsComment(line) || !SectionName(line).isNull())
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = TrimBlanks(QStringView(line).left(eq));
    if (key->isEmpty())
        return false;
    if (value)
        *value = TrimBlanks(QStringView(line).mid(eq + 1));
    return true;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool IsLoneSurrogate(const QString &s, qsizetype i)
{
    const char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u))
        return i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode());
    if (QChar::isLowSurrogate(u))
        return i == 0 || !QChar::isHighSurrogate(s[i - 1].unicode());
    return false;
}

// A value that would not read back as it is when written as it stands: a
// line break would end it, blanks at its ends are trimmed, a leading quote
// starts a quoted value, and a lone surrogate (a byte of a file name that is
// not UTF-8) has no UTF-8.
bool NeedsQuotes(const QString &v)
{
    if (v.isEmpty())
        return false;
    if (IsBlank(v.front()) || IsBlank(v.back()) || v.front() == QLatin1Char('"'))
        return true;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\r') || v[i] == QLatin1Char('\n') || IsLoneSurrogate(v, i))
            return true;
    }
    return false;
}

QString Quoted(const QString &v)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (IsLoneSurrogate(v, i))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The text of a quoted value, or nothing when v is no quoted value as
// Quoted writes one (it is then taken as it stands).
std::optional<QString> Unquoted(const QString &v)
{
    if (v.size() < 2 || v.front() != QLatin1Char('"') || v.back() != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    const qsizetype end = v.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('"'))
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= end)
            return std::nullopt;
        switch (v[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            if (end - (i + 1) < 4)
                return std::nullopt;
            char16_t u = 0;
            for (int k = 1; k <= 4; ++k) {
                const int d = HexDigit(v[i + k]);
                if (d < 0)
                    return std::nullopt;
                u = char16_t(u * 16 + d);
            }
            out += QChar(u);
            i += 4;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

bool ParseIniInteger(const QString &text, int *value)
{
    const QString t = TrimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < t.size() && t[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == QLatin1Char('0')
               && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= t.size())
        return false;

    if (hex) {
        if (t.size() - i > 8)
            return false;
        uint32_t v = 0;
        for (; i < t.size(); ++i) {
            const int d = HexDigit(t[i]);
            if (d < 0)
                return false;
            v = v * 16 + uint32_t(d);
        }
        if (negative)
            v = 0u - v;
        *value = int(int32_t(v));
        return true;
    }

    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u < '0' || u > '9')
            return false;
        v = v * 10 + (u - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return false;
    *value = int(v);
    return true;
}

bool IniFile::Load(platform::FileError *error)
{
    return Read(error) == platform::ReadResult::Read;
}

platform::ReadResult IniFile::Read(platform::FileError *error)
{
    lines_.clear();
    byteOrderMark_ = false;
    QByteArray bytes;
    const platform::ReadResult result = platform::ReadOwnFile(path_, kMaxFileSize, &bytes, error);
    if (result == platform::ReadResult::Read)
        Parse(bytes);
    return result;
}

namespace {

// One line's text: UTF-8 when it is valid UTF-8, else Windows-1250.
QString LineText(const QByteArray &bytes)
{
    // Each line on its own, and a mark inside the text kept as the
    // character it is: only the file's first bytes can be its byte-order
    // mark.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = platform::FromCp1250(bytes);
    return text;
}

} // namespace

void IniFile::Parse(const QByteArray &bytes)
{
    lines_.clear();
    QByteArrayView rest(bytes);
    byteOrderMark_ = rest.startsWith("\xEF\xBB\xBF");
    if (byteOrderMark_)
        rest = rest.sliced(3);
    // Lines end at LF, CR LF or a lone CR: a CR never stays inside a value,
    // as none can be written. Neither byte occurs inside a character of
    // UTF-8 or Windows-1250, so the bytes split as the text does.
    qsizetype start = 0;
    auto add = [&](qsizetype end) {
        const QByteArray raw = rest.sliced(start, end - start).toByteArray();
        lines_.append(Line{LineText(raw), raw});
    };
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c != '\r' && c != '\n')
            continue;
        add(i);
        if (c == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final line break ends the last line; it does not start another.
    if (start < rest.size())
        add(rest.size());
}

QByteArray IniFile::Serialize() const
{
    QByteArray out;
    if (byteOrderMark_)
        out += "\xEF\xBB\xBF";
    for (const Line &l : lines_) {
        out += l.read ? *l.read : l.text.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(platform::FileError *error) const
{
    return platform::SaveOwnFileReplacing(path_, Serialize(), error);
}

int IniFile::FindKey(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = SectionName(lines_[i].text);
        if (!name.isNull()) {
            // Only the first section of that name counts.
            if (inSection)
                return -1;
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        QString k;
        if (SplitKeyLine(lines_[i].text, &k, nullptr) && SameName(k, key))
            return i;
    }
    return -1;
}

bool IniFile::HasKey(const QString &section, const QString &key) const
{
    return FindKey(section, key) >= 0;
}

std::optional<QString> IniFile::Value(const QString &section, const QString &key) const
{
    const int i = FindKey(section, key);
    if (i < 0)
        return std::nullopt;
    QString k;
    QString v;
    SplitKeyLine(lines_[i].text, &k, &v);
    return v;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const std::optional<QString> v = Value(section, key);
    if (!v)
        return def;
    return Unquoted(*v).value_or(*v);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> v = Value(section, key);
    int n = 0;
    return v && ParseIniInteger(*v, &n) ? n : def;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A value the user did not change keeps the bytes it was read from.
    if (const std::optional<QString> v = Value(section, key); v && Unquoted(*v).value_or(*v) == value)
        return;
    SetLine(section, key, value);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    int stored = 0;
    if (const std::optional<QString> v = Value(section, key); v && ParseIniInteger(*v, &stored) && stored == value)
        return;
    SetLine(section, key, QString::number(value));
}

void IniFile::SetLine(const QString &section, const QString &key, const QString &value)
{
    const Line line{key + QLatin1Char('=') + (NeedsQuotes(value) ? Quoted(value) : value), std::nullopt};
    const int at = FindKey(section, key);
    if (at >= 0) {
        lines_[at] = line;
        return;
    }

    // Find the first section of that name and its last non-blank line.
    int header = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = SectionName(lines_[i].text);
        if (!name.isNull() && SameName(name, section)) {
            header = i;
            break;
        }
    }
    if (header < 0) {
        if (!lines_.isEmpty() && !TrimBlanks(lines_.last().text).isEmpty())
            lines_.append(Line{});
        lines_.append(Line{QLatin1Char('[') + section + QLatin1Char(']'), std::nullopt});
        lines_.append(line);
        return;
    }
    int last = header;
    for (int i = header + 1; i < lines_.size(); ++i) {
        if (!SectionName(lines_[i].text).isNull())
            break;
        if (!TrimBlanks(lines_[i].text).isEmpty())
            last = i;
    }
    lines_.insert(last + 1, line);
}
