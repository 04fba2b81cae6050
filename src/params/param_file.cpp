/*
 * Builds the parameter file in memory and saves it. WriteParamFile drives one ParamFileWriter:
 * format key and version, bike code and name, each table-described section in ParamFileSections
 * order, the VERSIONS text lines and the memo last. Every primitive appends to out_, and LineBreak
 * puts CR LF before a line rather than after it, so the memo's last line has no line break behind
 * it. perLine_ is shared state: SetValuesPerLine changes it for the next ParamWriteWords or
 * ParamWriteBytes run only, which resets it to 15.
 */
#include "params/param_file.h"

#include "params/param_fields.h"
#include "params/param_set.h"
#include "platform/cp1250.h"
#include "platform/save_file.h"
#include "texts/reasons.h"

#include <QDir>
#include <cstdio>
#include <string>

namespace {

constexpr const char *kEol = "\r\n";

// Each control character becomes a blank, so a name or caption cannot end its line early.
std::string OnOneLine(std::string text)
{
    for (char &ch : text)
        ch = OneLineChar(ch);
    return text;
}

std::string OnOneLine(const QString &text)
{
    return OnOneLine(platform::ToCp1250String(text));
}

// The format version this program writes.
constexpr int kFormatVersion = 90;

} // namespace

BuildStamp BuildStamp::OfThisBuild()
{
    // __DATE__ and __TIME__ already have the "Mmm dd yyyy" and "hh:mm:ss" forms the EXE line uses.
    return BuildStamp{QString::fromLatin1(__DATE__), QString::fromLatin1(__TIME__)};
}

void ParamFileWriter::LineBreak()
{
    out_.append(kEol);
}

void ParamFileWriter::WriteText(std::string_view text)
{
    out_.append(text.data(), static_cast<qsizetype>(text.size()));
}

void ParamFileWriter::ParamKey(std::string_view keyword)
{
    LineBreak();
    WriteText(keyword);
    const int len = static_cast<int>(keyword.size());
    // Example: "MARVOLEN_KEY" has 12 characters and gets 3 blanks to reach column 15; a keyword of
    // exactly 15, or of more than 20, characters gets no padding.
    int column = len;
    if (len >= 1 && len <= 14)
        column = 15;
    else if (len >= 16 && len <= 20)
        column = 21;
    for (int i = len; i < column; ++i)
        out_.append(' ');
}

void ParamFileWriter::ParamBlankLine()
{
    LineBreak();
}

void ParamFileWriter::ParamContLine()
{
    LineBreak();
    out_.append(QByteArray(15, ' '));
}

void ParamFileWriter::ParamWriteInt(int value)
{
    char buf[24];
    // snprintf returns the length it wanted, so the length is clamped to what the buffer holds
    // without its NUL.
    const int n = std::snprintf(buf, sizeof buf, "%5i ", value);
    if (n > 0)
        out_.append(buf, n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1);
}

void ParamFileWriter::ParamWriteWord(int wordIndex, int i, int m, int a)
{
    // Example: raw 25 with a 0 and m 10 writes 250.
    ParamWriteInt((static_cast<int>(set_.Image.Word(wordIndex + i)) + a) * m);
}

void ParamFileWriter::ParamWriteByte(int offset, int i, int m, int a)
{
    ParamWriteInt((static_cast<int>(set_.Image.Byte(offset + i)) + a) * m);
}

void ParamFileWriter::ParamWriteSignedByte(int offset, int i, int m, int a)
{
    ParamWriteInt((static_cast<int>(set_.Image.Signed(offset + i)) + a) * m);
}

void ParamFileWriter::ParamWriteWords(int wordIndex, int n, int m, int a)
{
    for (int i = 0; i < n; ++i) {
        // Example: 20 values at 15 per line start a continuation line before index 15, giving 15
        // values and then 5.
        if (i >= 1 && i % perLine_ == 0)
            ParamContLine();
        ParamWriteWord(wordIndex, i, m, a);
    }
    // Resetting here confines a SetValuesPerLine call to this one run.
    perLine_ = kValuesPerLine;
}

void ParamFileWriter::ParamWriteBytes(int offset, int n, int m, int a)
{
    for (int i = 0; i < n; ++i) {
        if (i >= 1 && i % perLine_ == 0)
            ParamContLine();
        ParamWriteByte(offset, i, m, a);
    }
    perLine_ = kValuesPerLine;
}

void ParamFileWriter::ParamWriteMemo()
{
    // The keyword already carries its padding, and each memo line starts with its own line break.
    WriteText("\r\nMEMO         ");
    for (const QString &line : set_.MemoLines) {
        LineBreak();
        out_.append(platform::ToCp1250(line));
    }
}

void ParamFileWriter::ParamWriteField(const ParamField &field)
{
    if (field.ContinuationLine)
        ParamContLine();
    switch (field.Kind) {
    case FieldKind::Literal0:
        ParamWriteInt(0);
        return;
    case FieldKind::FourBitMasks:
        // Only bits 0 to 3 of each byte are written, bit 0 first; mask 0x05 gives 1 0 1 0 on its
        // own continuation line.
        for (int r = 0; r < field.Count; ++r) {
            ParamContLine();
            const uint8_t mask = set_.Image.Byte(field.Address + r);
            for (int bit = 0; bit < 4; ++bit)
                ParamWriteInt((mask >> bit) & 1);
        }
        return;
    case FieldKind::Value:
        for (int i = 0; i < field.Count; ++i) {
            if (i >= 1 && i % field.PerLine == 0)
                ParamContLine();
            // StoredToShown applies the row's offset, scale and sign for the file, and a
            // continuation line comes after every PerLine values.
            ParamWriteInt(StoredToShown(field, set_.Image, i, true));
        }
        return;
    }
}

void ParamFileWriter::ParamWriteSection(const ParamFileSection &section)
{
    ParamKey(section.Keyword);
    for (const ParamField &field : SectionFields(section))
        ParamWriteField(field);
    if (section.BlankLineAfter)
        ParamBlankLine();
}

QByteArray WriteParamFile(const ParamSet &set, const BuildStamp &stamp)
{
    ParamFileWriter w(set);

    w.ParamKey("MARVOLEN_KEY");
    w.ParamWriteInt(kFormatVersion);
    w.ParamBlankLine();

    // The bike code and then its name, as text on a line of its own.
    w.ParamKey("BIKE");
    // The code is written raw, with no offset or scale.
    w.ParamWriteByte(AdrbBikeCode, 0, 1, 0);
    w.ParamContLine();
    {
        // The name ends at its NUL; the last byte of the area is always its
        // terminator, so at most 31 characters are written.
        std::string name;
        // The loop stops at the first NUL, so a full area gives 31 characters.
        for (int i = 0; i < 31; ++i) {
            const uint8_t b = set.Image.Byte(AdrbBikeName + i);
            if (b == 0)
                break;
            name.push_back(static_cast<char>(b));
        }
        w.WriteText(OnOneLine(name));
    }

    // The reader's CurrentVersionSections assumes this same order when it reports pages missing
    // from a cut-off file.
    for (const ParamFileSection &section : ParamFileSections())
        w.ParamWriteSection(section);

    // Free text: the firmware date, firmware time and unit type, as the Bike
    // page shows them, and the program's build stamp.
    w.ParamKey("VERSIONS");
    w.WriteText("\r\nHEX  ");
    w.WriteText(OnOneLine(set.LabelVerze2));
    w.WriteText("  ");
    w.WriteText(OnOneLine(set.LabelVerze3));
    w.WriteText("   ");
    w.WriteText(OnOneLine(set.LabelVerze1));

    w.WriteText("\r\nEXE  ");
    w.WriteText(OnOneLine(stamp.Date));
    w.WriteText("   ");
    w.WriteText(OnOneLine(stamp.Time));
    w.WriteText("\r\n");

    // The memo must stay last: the reader takes everything after MEMO as memo text.
    w.ParamWriteMemo();
    return w.Bytes();
}

bool SaveParamFile(const ParamSet &set, const QString &path, QString *error,
                   const BuildStamp &stamp)
{
    platform::FileError fault;
    if (!platform::SaveFileReplacing(path, WriteParamFile(set, stamp), &fault)) {
        if (error)
            *error = ReasonText(why::kCannotWrite).arg(QDir::toNativeSeparators(path), FileErrorText(fault));
        return false;
    }
    // Clearing the message on success keeps an earlier failure's text from reaching the caller.
    if (error)
        error->clear();
    return true;
}
