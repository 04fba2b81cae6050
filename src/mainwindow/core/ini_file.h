// A small ini file: "[SECTION]" lines and "key=value" lines, UTF-8 text with
// CR LF line ends. Each line is read on its own: one that is valid UTF-8
// keeps its text, one that is not (a file written by an older version in
// Windows-1250, or a single line pasted from one) is read as Windows-1250.
// A line ends at LF, CR LF or a lone CR. Keys are taken literally (they may
// hold "->", blanks or other characters), matched without regard to ASCII
// case, as are section names. Rewriting a file keeps the bytes of every line
// it does not change: other sections, unknown keys, comments, blank lines
// and a key written again with the value it holds stay as they were read
// (a Windows-1250 line too); only a changed or added line is written as
// UTF-8. Line ends are written as CR LF.
#pragma once

#include "platform/read_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
public:
    // A settings file is a few kilobytes; a larger one is not read.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    IniFile() = default;
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString &Path() const { return path_; }

    // Reads the file at Path() (platform::ReadOwnFile: the settings are the
    // user's alone). A file that is missing, unreadable, larger than
    // kMaxFileSize, no regular file (a FIFO, a device) or another user's (a
    // link of another user's too) leaves the object empty and returns false,
    // with why in *error when given.
    bool Load(platform::FileError *error = nullptr);
    // The same, telling a missing file (ReadResult::Missing) from one that
    // stands there but cannot be read (ReadResult::Refused).
    platform::ReadResult Read(platform::FileError *error = nullptr);
    // Writes the whole text to a temporary file beside Path() and renames it
    // over the old file, so a failed write leaves the old file as it was
    // (platform::SaveOwnFileReplacing: nothing is written through another
    // user's link or over another user's file). Returns false with why in
    // *error when given.
    bool Save(platform::FileError *error = nullptr) const;

    // The text in memory, without touching the disk.
    void Parse(const QByteArray &bytes);
    QByteArray Serialize() const;

    bool HasKey(const QString &section, const QString &key) const;
    // The value after '=' with blanks and tabs around it removed, or def when
    // the key is missing. A quoted value (see WriteString) gives its text.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The value as an integer (see ParseIniInteger), or def when the key is
    // missing or its value is not a number.
    int ReadInteger(const QString &section, const QString &key, int def) const;

    // Sets the key's value in place, or adds the key at the end of its
    // section (adding the section at the end of the file when needed). A
    // key that already reads as value is left as it stands in the file. A
    // value read back is the value written, whatever it holds: one that
    // would not read back as it stands (a line break, blanks at an end, a
    // leading '"', a lone surrogate: a byte of a file name that is not
    // UTF-8) is written in double quotes, with \\, \", \n, \r, \t and
    // \uXXXX inside; any other value as it stands, as older versions read it.
    void WriteString(const QString &section, const QString &key, const QString &value);
    // The same for a number: a key whose value already reads as that number
    // (a hexadecimal one too) is left as it stands.
    void WriteInteger(const QString &section, const QString &key, int value);

private:
    struct Line {
        QString text;
        // The bytes the line was read from; nothing for a line made or
        // changed since, which is written as UTF-8.
        std::optional<QByteArray> read;
    };

    // Index of the key's line within the section, or -1.
    int FindKey(const QString &section, const QString &key) const;
    // The value of the key's line (as ReadString gives it), or nothing when
    // the key is missing.
    std::optional<QString> Value(const QString &section, const QString &key) const;

    // Sets the key's line to value, or adds it as WriteString says.
    void SetLine(const QString &section, const QString &key, const QString &value);

    QString path_;
    QList<Line> lines_;
    // The file began with a UTF-8 byte-order mark, which is written back.
    bool byteOrderMark_ = false;
};

// An integer as the ini reads one: an optional sign, then decimal digits, or
// hexadecimal digits after "0x", "0X" or "$" (up to eight, taken as a 32-bit
// pattern). Blanks around it are allowed, nothing else. Returns false when
// the text is no such number or a decimal one does not fit in 32 bits.
bool ParseIniInteger(const QString &text, int *value);
