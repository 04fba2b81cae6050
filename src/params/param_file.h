// The parameter file (".vrt"): a sectioned text file holding the whole device
// image, the identified unit's firmware texts, the program's build stamp and
// the bike memo. Windows-1250 text, CR LF line ends, no final line break.
//
// WriteParamFile produces the bytes in memory; SaveParamFile writes them to a
// temporary file beside the target and renames it over the target only when
// everything was written and flushed, so a failed save leaves the earlier
// file as it was (platform::SaveFileReplacing).
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

struct ParamSet;
struct ParamField;
struct ParamFileSection;

// Texts that the file keeps on one line (the bike name, the HEX and EXE
// lines) hold no control characters: a line break in them would end the
// line early and let the rest be read as sections. The writer writes each
// control character as a blank, and the reader reads the name the same way.
inline char OneLineChar(char ch)
{
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 || u == 0x7F ? ' ' : ch;
}

// The program's build date and time as the file's EXE line shows them:
// "Mmm dd yyyy" (English month, the day in two columns with a leading blank)
// and "hh:mm:ss".
struct BuildStamp {
    QString Date;
    QString Time;
    static BuildStamp OfThisBuild();
};

// The writer's primitives over an in-memory buffer.
class ParamFileWriter {
public:
    // Number of values a run writes on one line before it starts a
    // continuation line; 15, and 5 for the lambda target cells.
    static constexpr int kValuesPerLine = 15;

    explicit ParamFileWriter(const ParamSet &set) : set_(set) {}

    // Line break and keyword, padded with blanks to 15 columns (keywords of
    // 1 to 14 characters) or 21 columns (16 to 20); an empty keyword gives a
    // blank line.
    void ParamKey(std::string_view keyword);
    void ParamBlankLine();
    // Line break and 15 blanks.
    void ParamContLine();
    // One value, right-aligned in 5 columns, then one blank.
    void ParamWriteInt(int value);
    // Field (start + i) as (raw + a) * m.
    void ParamWriteWord(int wordIndex, int i, int m, int a);
    void ParamWriteByte(int offset, int i, int m, int a);
    void ParamWriteSignedByte(int offset, int i, int m, int a);
    // n consecutive fields; a continuation line before every value whose
    // index (from 0) is a non-zero multiple of the per-line count. The count
    // returns to 15 when the run ends.
    void ParamWriteWords(int wordIndex, int n, int m, int a);
    void ParamWriteBytes(int offset, int n, int m, int a);
    // One field as its row describes it (param_fields.h), and a whole
    // section: keyword, fields, and the blank line after it when it has one.
    void ParamWriteField(const ParamField &field);
    void ParamWriteSection(const ParamFileSection &section);
    // The MEMO keyword line and one line per memo line.
    void ParamWriteMemo();
    // Raw 8-bit text.
    void WriteText(std::string_view text);

    void SetValuesPerLine(int n) { perLine_ = n > 0 ? n : kValuesPerLine; }

    const QByteArray &Bytes() const { return out_; }

private:
    void LineBreak();

    const ParamSet &set_;
    QByteArray out_;
    int perLine_ = kValuesPerLine;
};

// The whole parameter file of the set, as bytes.
QByteArray WriteParamFile(const ParamSet &set, const BuildStamp &stamp = BuildStamp::OfThisBuild());

// Writes the parameter file of the set to path (through a symbolic link to
// the file it leads to). On failure returns false, puts a description into
// *error (when given) and leaves whatever stood at path untouched; a target
// that is no regular file (a folder, a device, a FIFO, a socket) is refused.
// The caller shows the message.
bool SaveParamFile(const ParamSet &set, const QString &path, QString *error,
                   const BuildStamp &stamp = BuildStamp::OfThisBuild());
