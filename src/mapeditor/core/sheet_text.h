// The texts in which tables travel over the clipboard: tab-separated plain
// text (what spreadsheets read and write) and the sheet exchange text that
// carries a whole table with its codes and sizes. Writers, the tokenizers of
// a paste and the sheet header reader live here, free of any window; the
// clipboard itself is reached through TabClipboardPort, which the GUI
// installs.
#pragma once

#include "mapdata/sheet.h"
#include "mapeditor/core/format_number.h"
#include "platform/clipboard_port.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QImage;

// Name of the registered clipboard format that carries the sheet text.
inline constexpr char kSheetClipboardFormat[] = "CF_MARVOLEN_SHEET";

// ---- writers ----

// In Czech (LanguageIndex LangCzech) every '.' of a finished copy text
// becomes ','.
QString ApplyDecimalComma(QString text);

// True when the sheet shows its cells as percent of its base table.
bool SheetPercentDisplay(const CSheet &sheet);

// An axis value as the clipboard writes it: FormatNumber with the axis
// scale, or the word of a text id on a TextIds axis.
QString SheetAxisText(const CAxe &axis, int index);
// A cell as the clipboard writes it (the stored percent in percent display).
QString SheetCellText(const CSheet &sheet, int column, int row);

// The sheet exchange text: header lines, the head line of X values, one line
// per row; "\n" between lines and none after the last.
QString WriteSheetText(const CSheet &sheet);
// The plain text that goes with it: the grid without the header, a collapsed
// axis leaving out its values.
QString WriteTableText(const CSheet &sheet);
// The plain text of the committed selection; empty when there is none.
QString WriteSelectionText(const CSheet &sheet);

// ---- readers ----

// "%lf" of a token of digits, '-' and '.': reads the longest number at its
// start; false when there is none.
bool ReadDoubleToken(const QString &token, double &value);
// "%i" of a header value (leading blanks, sign, 0x hexadecimal, leading 0
// octal); false when no digit is read.
bool ReadIntField(const QString &text, int &value);

// One field of a pasted text that read as a number, at its column and row.
struct PasteField {
    int Column = 0;
    int Row = 0;
    double Value = 0.0;
};

// One field of a pasted text as a number: a sign, digits with the blanks
// that group thousands as the program writes them, one decimal point or
// comma, and a unit or "%" after it ("12.5ms", "19°"); blanks around it and
// carriage returns do not count; a field in double quotes (as CSV files and
// spreadsheets quote cells) is read as what they hold. False for a field that
// is no such number (letters or an exponent between digits, a hex prefix, a
// second point).
bool ReadPasteField(const QString &field, double &value);

// Plain-text paste: fields by column and row counted from 0 at the start of
// the text. Tabs part fields; a run of blanks between two numbers parts them
// too, unless it groups thousands; blanks before the first number of a line
// or at the end of a field are none of their own, and blanks inside a field
// in double quotes belong to it; carriage returns are dropped. Only the
// fields that ReadPasteField reads are listed.
std::vector<PasteField> TokenizePasteText(const QString &text);

// A plain text in the form "Copy table" writes for this sheet: its own X
// heads in the first line (after an empty field) and its own Y heads in the
// first field of each row; with X collapsed the Y heads and one cell a line
// (the cells of column X CursorIndex); with Y collapsed the X heads and one
// line of cells (row Y CursorIndex). Heads match by the stored value they
// read as (so "1000" matches "1 000") or, on a text-id axis, by their words.
// True for such a text, with the readable cells at their own column and row
// in cells.
bool ReadOwnTableText(const QString &text, const CSheet &sheet, std::vector<PasteField> &cells);

// The grid of a sheet text read from position from on: the first line is the
// head line (row -1), the first field of each line the Y value (column -1).
// Only digits, '-', '.' and ',' (as '.') make a token.
std::vector<PasteField> TokenizeSheetGrid(const QString &text, int from);

// The first field of a text as the cell editor takes it: ',' as '.', digits,
// '-', '.' and blanks kept, the rest dropped, a tab or newline ends it.
QString CleanEditorPaste(const QString &text);

struct SheetTextHeader {
    bool HasX = false, HasY = false, HasData = false;
    QString XCode, YCode, DataCode;
    int SizeX = 0;
    int SizeY = 0;
    bool OnlyX = false;
    bool OnlyY = false;
    int GridStart = 0; // where the header reading stopped
};
SheetTextHeader ReadSheetHeader(const QString &text);
// Bits of the dimensions whose codes match the sheet: 1 X, 2 Y, 4 data.
int MatchSheetHeader(const SheetTextHeader &header, const CSheet &sheet);

// A pasted display value x into stored units of a dimension with the given
// scale: the quotient is clamped into min..max as a double (so that no value
// overflows the conversion), then rounded half away from zero. False for a
// quotient that is not a number.
bool PastedToStored(double x, double scale, int min, int max, int &stored);

// ---- the clipboard ----

// Format ids stand for names registered here; the same name always gets the
// same id (never 0).
unsigned RegisterTabClipboardFormat(const QString &name);
// The name of an id; the sheet format's name for 0 or an unknown id.
QString TabClipboardFormatName(unsigned id);

void ClipboardPutText(const QString &text);
// The sheet text travels as Windows-1250 bytes under the format.
void ClipboardPutTextAndFormat(const QString &text, unsigned format, const QString &sheetText);
// 0 nothing found, 1 text only, 2 sheet format only, 3 both.
int ClipboardGetTextAndFormat(QString &text, unsigned format, QString &sheetText);
// Bit 0 text, bit 1 the sheet format.
int ClipboardProbeFormats(unsigned format);
// Puts the rectangle left..right, top..bottom (right and bottom exclusive) of
// the source picture on the clipboard as an image of exactly that size: of
// the picture's pixels there, as many as its device pixel ratio gives.
void ClipboardPutCanvasRect(const QImage &source, int left, int top, int right, int bottom);
