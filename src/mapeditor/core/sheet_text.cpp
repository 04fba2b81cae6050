// Clipboard texts of a table: writing them, taking them apart again, and the
// thin layer over the installed clipboard port.
#include "mapeditor/core/sheet_text.h"

#include "mapeditor/core/format_number.h"
#include "platform/cp1250.h"
#include "platform/tcanvas.h"
#include "texts/lngstr.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Characters past the limit are dropped, but the field still ends at its separator.
constexpr int kTokenLimit = 64;     // characters kept of one field
// A header line that runs past the limit stops the header reading.
constexpr int kHeaderLineLimit = 64; // a longer line ends the sheet header

// Only ASCII digits count, not other Unicode digits.
bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Example: Count 20, array limit 16 and 18 stored values give 16. The result is never negative.
int AxisPoints(const CAxe &axis, int arrayLimit)
{
    int n = std::min(axis.Count(), arrayLimit);
    n = std::min(n, int(axis.Values().size()));
    return std::max(n, 0);
}

int32_t CellValue(const CSheet &sheet, int column, int row)
{
    // A position outside the stored values reads as 0. A negative index wraps to a huge size_t and
    // so also reads as 0.
    const std::size_t i = std::size_t(row * kRowStride + column);
    return i < sheet.Data().Values().size() ? sheet.Data().Values()[i] : 0;
}

// The grid as a whole: the X heads after an empty corner, then one line per
// row with its Y head and its cells, all parted by tabs.
void AppendWholeGrid(QString &out, const CSheet &sheet, int columns, int rows)
{
    // The first line starts with a tab, which leaves the corner empty.
    for (int c = 0; c < columns; ++c)
        out += u'\t' + SheetAxisText(sheet.X(), c);
    for (int r = 0; r < rows; ++r) {
        // Each row starts with its line break, so the text ends without one.
        out += u'\n';
        out += SheetAxisText(sheet.Y(), r);
        for (int c = 0; c < columns; ++c)
            out += u'\t' + SheetCellText(sheet, c, r);
    }
}

} // namespace

// ---- writers ----

QString ApplyDecimalComma(QString text)
{
    // Every point is replaced, so this is meant for number texts only.
    if (LanguageIndex == LangCzech)
        text.replace(u'.', u',');
    return text;
}

bool SheetPercentDisplay(const CSheet &sheet)
{
    // All three conditions must hold: the Percent flag, a nonzero mode and stored base values.
    return (sheet.Flags() & SheetFlag::Percent) != 0 && sheet.Mode() != 0 &&
           !sheet.BaseValues().empty();
}

QString SheetAxisText(const CAxe &axis, int index)
{
    // An index past the stored values gives an empty text.
    if (index < 0 || index >= int(axis.Values().size()))
        return QString();
    const int32_t v = axis.Values()[std::size_t(index)];
    if (axis.TextIds())
        return TranslateTextById(3, uint32_t(v));
    return FormatNumber(v, axis.Scale());
}

QString SheetCellText(const CSheet &sheet, int column, int row)
{
    const int32_t v = CellValue(sheet, column, row);
    // Percent cells are written at scale 1, as stored.
    if (SheetPercentDisplay(sheet))
        return FormatNumber(v, 1.0);
    return FormatNumber(v, sheet.Data().Scale());
}

// SizeX and SizeY carry the full Counts, while the grid below holds at most kMaxColumns by
// kMaxRows cells. ReadSheetHeader reads these lines back, and the grid starts at the first line
// beginning with a tab.
QString WriteSheetText(const CSheet &sheet)
{
    const int columns = AxisPoints(sheet.X(), kMaxColumns);
    const int rows = AxisPoints(sheet.Y(), kMaxRows);
    QString out;
    out += QStringLiteral("Label:\t") + sheet.Title() + u'\n';
    out += QStringLiteral("LabelX:\t") + sheet.X().Code() + u'\n';
    out += QStringLiteral("LabelY:\t") + sheet.Y().Code() + u'\n';
    out += QStringLiteral("LabelData:\t") + sheet.Data().Code();
    // MatchSheetHeader appends the same marker before it compares the data code.
    if (SheetPercentDisplay(sheet))
        out += QStringLiteral("[%]");
    out += u'\n';
    out += QStringLiteral("SizeX:\t") + FormatNumber(sheet.X().Count(), 1.0) + u'\n';
    out += QStringLiteral("SizeY:\t") + FormatNumber(sheet.Y().Count(), 1.0) + u'\n';
    // The axes shown collapsed: "X", "Y", or "XY" for a table reduced to one
    // cell.
    out += QStringLiteral("OnlyXY:\t");
    // Both-collapsed is tested first, because each single test would also match it.
    if (sheet.X().Collapsed() && sheet.Y().Collapsed())
        out += QStringLiteral("XY");
    else if (sheet.Y().Collapsed())
        out += u'Y';
    else if (sheet.X().Collapsed())
        out += u'X';
    out += u'\n';
    AppendWholeGrid(out, sheet, columns, rows);
    return out;
}

QString WriteTableText(const CSheet &sheet)
{
    const int columns = AxisPoints(sheet.X(), kMaxColumns);
    const int rows = AxisPoints(sheet.Y(), kMaxRows);
    // The cursor is clamped into the grid. With no columns it becomes 0.
    const int cx = std::clamp(sheet.X().CursorIndex(), 0, std::max(columns - 1, 0));
    const int cy = std::clamp(sheet.Y().CursorIndex(), 0, std::max(rows - 1, 0));
    QString out;
    // A single cell gives just its value, with no heads.
    if (sheet.X().Collapsed() && sheet.Y().Collapsed())
        return SheetCellText(sheet, cx, cy);
    if (sheet.X().Collapsed()) {
        // X collapsed: one line per row, holding the Y head, a tab and the cell in the cursor
        // column.
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                out += u'\n';
            out += SheetAxisText(sheet.Y(), r) + u'\t' + SheetCellText(sheet, cx, r);
        }
        return out;
    }
    // Y collapsed: a line of X heads with no corner field, then a line of the cursor row's cells.
    if (sheet.Y().Collapsed()) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += u'\t';
            out += SheetAxisText(sheet.X(), c);
        }
        out += u'\n';
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += u'\t';
            out += SheetCellText(sheet, c, cy);
        }
        return out;
    }
    AppendWholeGrid(out, sheet, columns, rows);
    return out;
}

// Cells come out as their bounding box. Unselected cells inside it stay empty fields but keep
// their tabs. For example, selected cells (0,0) and (2,1) give "v\t\t" and "\t\tv".
QString WriteSelectionText(const CSheet &sheet)
{
    const TSel &sel = sheet.Sel();
    if (sel.SelCount() == 0)
        return QString();
    const int columns = AxisPoints(sheet.X(), kMaxColumns);
    const int rows = AxisPoints(sheet.Y(), kMaxRows);
    QString out;
    if (sel.SelKind() == TSel::KindCells) {
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (sel.CellFlag(c, r)) {
                    if (left < 0 || c < left)
                        left = c;
                    if (c > right)
                        right = c;
                    // Rows are scanned from the top, so the first hit gives top and the last hit
                    // gives bottom.
                    if (top < 0)
                        top = r;
                    bottom = r;
                }
        if (left < 0)
            return QString();
        int r0 = top, r1 = bottom, c0 = left, c1 = right;
        // A collapsed axis narrows the box to its cursor index, whatever was flagged.
        if (sheet.Y().Collapsed())
            r0 = r1 = sheet.Y().CursorIndex();
        if (sheet.X().Collapsed())
            c0 = c1 = sheet.X().CursorIndex();
        // An index outside the grid gives an empty text.
        if (r0 < 0 || r1 >= rows || c0 < 0 || c1 >= columns)
            return QString();
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                if (sel.CellFlag(c, r))
                    out += SheetCellText(sheet, c, r);
                if (c != c1)
                    out += u'\t';
            }
            if (r != r1)
                out += u'\n';
        }
        return out;
    }
    // Axis heads are parted by tabs for X and by line breaks for Y. Unflagged heads between the
    // first and last flagged one stay empty. Any other selection kind gives an empty text.
    if (sel.SelKind() == TSel::KindX || sel.SelKind() == TSel::KindY) {
        const bool xs = sel.SelKind() == TSel::KindX;
        const CAxe &axis = xs ? sheet.X() : sheet.Y();
        const int n = xs ? columns : rows;
        const QChar sep = xs ? u'\t' : u'\n';
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i)
            if (xs ? sel.XFlags()[std::size_t(i)] : sel.YFlags()[std::size_t(i)]) {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first < 0)
            return QString();
        for (int i = first; i <= last; ++i) {
            if (i != first)
                out += sep;
            if (xs ? sel.XFlags()[std::size_t(i)] : sel.YFlags()[std::size_t(i)])
                out += SheetAxisText(axis, i);
        }
    }
    return out;
}

// ---- readers ----

bool ReadDoubleToken(const QString &token, double &value)
{
    // The reader skips leading blanks and tabs, then reads an optional sign, digits, and an
    // optional point with more digits, and ignores the rest. " -12.5x" gives -12.5 and ".5" gives
    // 0.5. A lone "-" has no digits and fails. A comma is not read here.
    int i = 0;
    const int n = int(token.size());
    while (i < n && (token[i] == u' ' || token[i] == u'\t'))
        ++i;
    QByteArray number;
    if (i < n && (token[i] == u'-' || token[i] == u'+'))
        number += char(token[i++].unicode());
    int digits = 0;
    while (i < n && IsDigit(token[i])) {
        number += char(token[i++].unicode());
        ++digits;
    }
    if (i < n && token[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && IsDigit(token[i])) {
            number += char(token[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    bool ok = false;
    const double v = number.toDouble(&ok); // the C locale's reading
    if (!ok)
        return false;
    value = v;
    return true;
}

bool ReadIntField(const QString &text, int &value)
{
    // The base comes from the prefix: "0x1F" gives 31, "017" gives 15, and "019" stops at the 9
    // and gives 1.
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && text[i] == u'0') {
        // The leading 0 is not skipped, so "0" reads as one digit with value 0.
        base = 8;
    }
    int64_t v = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        int d;
        if (ch >= u'0' && ch <= u'9')
            d = ch - u'0';
        else if (ch >= u'a' && ch <= u'f')
            d = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            d = ch - u'A' + 10;
        else
            break;
        // A digit that is too large for the base ends the number, like any other character.
        if (d >= base)
            break;
        // The value saturates at INT_MAX + 1, so "-2147483648" still fits after negation, while
        // the positive case clamps to INT_MAX.
        v = std::min<int64_t>(v * base + d, int64_t(std::numeric_limits<int>::max()) + 1);
        ++digits;
    }
    // "0x" with no hex digits after it also fails.
    if (digits == 0)
        return false;
    if (negative)
        v = -v;
    value = int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()));
    return true;
}

namespace {

// A blank inside a field that groups thousands as the program writes them:
// after a digit, before exactly three digits and then a non-digit (or the
// end).
bool ThousandsBlankAt(const QString &text, int i)
{
    const int n = int(text.size());
    return i > 0 && i + 3 < n && IsDigit(text[i - 1]) && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
           IsDigit(text[i + 3]) && (i + 4 >= n || !IsDigit(text[i + 4]));
}

} // namespace

bool ReadPasteField(const QString &field, double &value)
{
    // The field without its outer blanks and carriage returns, and without
    // the blanks that group thousands.
    QString f;
    // Example: " 1 234,5ms\r" becomes "1234,5ms" and reads as 1234.5. "12 3456" keeps its blank
    // and fails.
    const int n = int(field.size());
    for (int i = 0; i < n; ++i) {
        const QChar ch = field[i];
        if (ch == u'\r')
            continue;
        if (ch == u' ' && ThousandsBlankAt(field, i))
            continue;
        f += ch;
    }
    f = f.trimmed();
    // A cell quoted as CSV files and spreadsheets quote them is read as what
    // the quotes hold.
    if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"'))
        f = f.mid(1, f.size() - 2).trimmed();
    int i = 0;
    const int m = int(f.size());
    QByteArray number;
    // A sign is accepted only as the first character.
    if (i < m && (f[i] == u'-' || f[i] == u'+'))
        number += char(f[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < m; ++i) {
        const QChar ch = f[i];
        if (IsDigit(ch)) {
            number += char(ch.unicode());
            ++digits;
        } else if ((ch == u'.' || ch == u',') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and fails.
    if (digits == 0)
        return false;
    // What follows the number is its unit ("ms", "°", "%"): no digit, sign,
    // point or blank in it. Letters between digits (an exponent, "12abc3"),
    // a hex prefix or a second point make the field no number.
    for (; i < m; ++i) {
        const QChar ch = f[i];
        // "12%" reads as 12, while "12abc3", "1e5" and "12 ms" fail.
        if (IsDigit(ch) || ch == u'.' || ch == u',' || ch == u'-' || ch == u'+' || ch.isSpace())
            return false;
    }
    bool ok = false;
    const double v = number.toDouble(&ok); // the C locale's reading
    if (!ok)
        return false;
    value = v;
    return true;
}

// Fields are placed by column and row. A field that does not read as a number is skipped but still
// takes up its column.
std::vector<PasteField> TokenizePasteText(const QString &text)
{
    std::vector<PasteField> fields;
    QString field;
    int column = 0;
    int row = 0;
    bool numberOnLine = false;
    // Inside a field that opened with a double quote, up to the quote that
    // closes it ("" inside stands for one quote): its blanks are its own.
    bool quoted = false;
    const int n = int(text.size());

    // Every field end also clears the quoted state.
    auto endField = [&] {
        double v = 0.0;
        if (!field.isEmpty() && ReadPasteField(field, v))
            fields.push_back(PasteField{column, row, v});
        field.clear();
        quoted = false;
    };
    auto add = [&](QChar ch) {
        if (field.size() < kTokenLimit)
            field += ch;
    };
    auto isFieldEnd = [&](int i) { return i >= n || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'; };

    for (int i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch == u'\t') {
            endField();
            ++column;
        } else if (ch == u'\n') {
            endField();
            // '\r' is skipped below, so CRLF and LF line ends both count as one row.
            ++row;
            column = 0;
            numberOnLine = false;
        } else if (ch == u'\r') {
            continue;
        } else if (ch == u'"' && (quoted || field.isEmpty())) {
            if (quoted && i + 1 < n && text[i + 1] == u'"') {
                add(ch);
                add(ch);
                ++i;
            } else {
                quoted = !quoted;
                add(ch);
            }
        } else if (ch == u' ' && quoted) {
            add(ch);
        } else if (ch == u' ') {
            // A thousands blank inside a number is dropped, so "1 234" stays one field.
            if (!field.isEmpty() && ThousandsBlankAt(text, i))
                continue;
            while (i + 1 < n && text[i + 1] == u' ')
                ++i;
            // A run of blanks between two numbers parts them like a tab;
            // blanks before the first number of a line, or at the end of a
            // field, are no field of their own.
            if (numberOnLine && !field.isEmpty() && !isFieldEnd(i + 1)) {
                endField();
                ++column;
            }
        } else {
            // A digit, minus, point or comma marks the line as holding a number, and from then on
            // blanks split fields.
            if (IsDigit(ch) || ch == u'-' || ch == u'.' || ch == u',')
                numberOnLine = true;
            add(ch);
        }
    }
    // This ends the last field of a text that has no final tab or line break.
    endField();
    return fields;
}

namespace {

// Whether a pasted field is the head the axis writes at index.
bool IsOwnHead(const CAxe &axis, int index, const QString &field)
{
    // A head matches when its text equals the written head, with or without the decimal comma. For
    // numeric axes it also matches when the pasted value converts to the same stored value.
    const QString t = field.trimmed();
    const QString own = SheetAxisText(axis, index);
    if (t == own || t == ApplyDecimalComma(own))
        return true;
    if (axis.TextIds())
        return false;
    double x = 0.0;
    int v = 0;
    return ReadPasteField(t, x) && PastedToStored(x, axis.Scale(), axis.Min(), axis.Max(), v) &&
           v == axis.Values()[std::size_t(index)];
}

void AddCell(std::vector<PasteField> &cells, const QString &field, int column, int row)
{
    // A field that does not read as a number adds no cell.
    double v = 0.0;
    if (ReadPasteField(field, v))
        cells.push_back(PasteField{column, row, v});
}

} // namespace

bool ReadOwnTableText(const QString &text, const CSheet &sheet, std::vector<PasteField> &cells)
{
    // cells is emptied first, so a false result leaves it empty.
    cells.clear();
    const int columns = AxisPoints(sheet.X(), kMaxColumns);
    const int rows = AxisPoints(sheet.Y(), kMaxRows);
    if (columns == 0 || rows == 0)
        return false;
    QString clean = text;
    clean.remove(u'\r');
    QStringList lines = clean.split(u'\n');
    // A spreadsheet ends its copy with a newline.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    std::vector<QStringList> grid;
    for (const QString &line : lines)
        grid.push_back(line.split(u'\t'));
    const int n = int(grid.size());

    // The line must have exactly first + columns fields, each matching this sheet's X head at its
    // position.
    auto headsOfX = [&](const QStringList &line, int first) {
        if (int(line.size()) != first + columns)
            return false;
        for (int c = 0; c < columns; ++c)
            if (!IsOwnHead(sheet.X(), c, line[first + c]))
                return false;
        return true;
    };
    // rows lines starting at firstLine must each have at most maxFields fields and begin with this
    // sheet's Y head for that row.
    auto headsOfY = [&](int firstLine, int maxFields) {
        for (int r = 0; r < rows; ++r) {
            const QStringList &line = grid[std::size_t(firstLine + r)];
            if (int(line.size()) > maxFields || !IsOwnHead(sheet.Y(), r, line[0]))
                return false;
        }
        return true;
    };

    // The whole grid.
    if (n == rows + 1 && grid[0][0].trimmed().isEmpty() && headsOfX(grid[0], 1) && headsOfY(1, columns + 1)) {
        // A line with fewer fields leaves its last cells out, while cells that do not read as
        // numbers are skipped in place.
        for (int r = 0; r < rows; ++r) {
            const QStringList &line = grid[std::size_t(r + 1)];
            for (int c = 0; c + 1 < int(line.size()); ++c)
                AddCell(cells, line[c + 1], c, r);
        }
        return true;
    }
    // X collapsed: the Y heads and the cursor column.
    if (n == rows && headsOfY(0, 2)) {
        // The second field of each line goes to the cursor column.
        const int cx = std::clamp(sheet.X().CursorIndex(), 0, columns - 1);
        for (int r = 0; r < rows; ++r) {
            const QStringList &line = grid[std::size_t(r)];
            if (line.size() > 1)
                AddCell(cells, line[1], cx, r);
        }
        return true;
    }
    // Y collapsed: the X heads and the cursor row.
    if (n == 2 && headsOfX(grid[0], 0) && int(grid[1].size()) <= columns) {
        // Up to columns fields of the second line go into the cursor row.
        const int cy = std::clamp(sheet.Y().CursorIndex(), 0, rows - 1);
        for (int c = 0; c < int(grid[1].size()); ++c)
            AddCell(cells, grid[1][c], c, cy);
        return true;
    }
    return false;
}

// Both counters start at -1, so the head line is row -1 and each line's first field is column -1.
// For example, "\t10\t20\n5\t1\t2" gives 10 and 20 at row -1, 5 at column -1 of row 0, and 1 and 2
// at columns 0 and 1. The empty corner adds nothing.
std::vector<PasteField> TokenizeSheetGrid(const QString &text, int from)
{
    std::vector<PasteField> fields;
    QString token;
    int column = -1;
    int row = -1;
    auto endField = [&] {
        double v = 0.0;
        if (!token.isEmpty() && ReadDoubleToken(token, v))
            fields.push_back(PasteField{column, row, v});
        token.clear();
    };
    const int n = int(text.size());
    for (int i = std::max(from, 0); i < n; ++i) {
        const QChar ch = text[i];
        // Any other character, letters and blanks included, is silently dropped, so "1 234" reads
        // as 1234.
        if (ch == u',' || ch == u'.' || ch == u'-' || IsDigit(ch)) {
            if (token.size() < kTokenLimit)
                token += ch == u',' ? QChar(u'.') : ch;
        } else if (ch == u'\t') {
            endField();
            ++column;
        } else if (ch == u'\n') {
            endField();
            ++row;
            column = -1;
        }
    }
    endField();
    return fields;
}

QString CleanEditorPaste(const QString &text)
{
    // Only the first field is kept. "12,5 ms\t7" gives "12.5 ".
    QString out;
    for (QChar ch : text) {
        if (ch == u'\t' || ch == u'\n')
            break;
        if (ch == u',')
            out += u'.';
        else if (IsDigit(ch) || ch == u'-' || ch == u'.' || ch == u' ')
            out += ch;
    }
    return out;
}

SheetTextHeader ReadSheetHeader(const QString &text)
{
    SheetTextHeader h;
    int pos = 0;
    const int n = int(text.size());
    // The grid's first line starts with the corner tab, so reaching a tab at a line start ends the
    // header. A last line without a line break also ends it.
    while (pos < n && text[pos] != u'\t') {
        const int nl = int(text.indexOf(u'\n', pos));
        if (nl < 0 || nl - pos > kHeaderLineLimit)
            break;
        const QString line = text.mid(pos, nl - pos);
        pos = nl + 1;
        const int tab = int(line.indexOf(u'\t'));
        // A line with no tab is skipped.
        if (tab < 0)
            continue;
        const QString key = line.left(tab);
        const QString value = line.mid(tab + 1);
        if (key == QLatin1String("LabelX:")) {
            h.HasX = true;
            h.XCode = value;
        } else if (key == QLatin1String("LabelY:")) {
            h.HasY = true;
            h.YCode = value;
        } else if (key == QLatin1String("LabelData:")) {
            h.HasData = true;
            h.DataCode = value;
        } else if (key == QLatin1String("SizeX:")) {
            // A size that does not read as a number leaves SizeX as it was.
            ReadIntField(value, h.SizeX);
        } else if (key == QLatin1String("SizeY:")) {
            ReadIntField(value, h.SizeY);
        } else if (key == QLatin1String("OnlyXY:")) {
            // "XY" sets OnlyX here and OnlyY below, so both are set.
            if (value.startsWith(u'X'))
                h.OnlyX = true;
            else if (value.startsWith(u'Y'))
                h.OnlyY = true;
            if (value.startsWith(QLatin1String("XY")))
                h.OnlyY = true;
        }
        // "Label:" and unknown keys are read and ignored.
    }
    // This is the offset to pass to TokenizeSheetGrid.
    h.GridStart = pos;
    return h;
}

int MatchSheetHeader(const SheetTextHeader &header, const CSheet &sheet)
{
    // Bit 1 is set for a matching X code, 2 for Y and 4 for data, so a full match gives 7.
    int bits = 0;
    if (header.HasX && header.XCode == sheet.X().Code())
        bits |= 1;
    if (header.HasY && header.YCode == sheet.Y().Code())
        bits |= 2;
    if (header.HasData) {
        QString code = sheet.Data().Code();
        if (SheetPercentDisplay(sheet))
            code += QStringLiteral("[%]");
        if (header.DataCode == code)
            bits |= 4;
    }
    return bits;
}

bool PastedToStored(double x, double scale, int min, int max, int &stored)
{
    // Example: 12.5 at scale 0.1 gives 125 stored. A zero scale gives infinity, which is clamped,
    // or NaN for 0/0, which fails.
    double q = x / scale;
    if (std::isnan(q))
        return false;
    // Raised to the minimum, then lowered to the maximum (which wins when
    // the range is empty), while still a double.
    q = std::max(q, double(min));
    q = std::min(q, double(max));
    stored = RoundHalfAway(q);
    return true;
}

// ---- the clipboard ----

namespace {

std::vector<QString> &FormatNames()
{
    // Position i in the list has id kFirstFormatId + i.
    static std::vector<QString> names;
    return names;
}

constexpr unsigned kFirstFormatId = 0xC000;

} // namespace

unsigned RegisterTabClipboardFormat(const QString &name)
{
    auto &names = FormatNames();
    // A name registered again gets its earlier id. The first name gets 0xC000 and the second
    // 0xC001.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return kFirstFormatId + unsigned(i);
    names.push_back(name);
    return kFirstFormatId + unsigned(names.size() - 1);
}

QString TabClipboardFormatName(unsigned id)
{
    const auto &names = FormatNames();
    if (id >= kFirstFormatId && id - kFirstFormatId < names.size())
        return names[id - kFirstFormatId];
    // An id that was never handed out falls back to the default sheet format name.
    return QString::fromLatin1(kSheetClipboardFormat);
}

void ClipboardPutText(const QString &text)
{
    // Without an installed port, the clipboard calls do nothing.
    if (TabClipboardPort *port = GetTabClipboardPort())
        port->PutText(text);
}

void ClipboardPutTextAndFormat(const QString &text, unsigned format, const QString &sheetText)
{
    if (TabClipboardPort *port = GetTabClipboardPort())
        port->PutTextAndFormat(text, TabClipboardFormatName(format), platform::ToCp1250(sheetText));
}

int ClipboardGetTextAndFormat(QString &text, unsigned format, QString &sheetText)
{
    text.clear();
    sheetText.clear();
    TabClipboardPort *port = GetTabClipboardPort();
    if (!port)
        return 0;
    QByteArray data;
    const int found = port->GetTextAndFormat(text, TabClipboardFormatName(format), data);
    // Bit 2 marks that format data was found. Only bits 1 and 2 are returned.
    if (found & 2) {
        // The data is read by its length. It may carry a terminating zero,
        // which is dropped; a zero inside it reads as a blank.
        while (data.endsWith('\0'))
            data.chop(1);
        data.replace('\0', ' ');
        sheetText = platform::FromCp1250(data);
    }
    return found & 3;
}

int ClipboardProbeFormats(unsigned format)
{
    TabClipboardPort *port = GetTabClipboardPort();
    return port ? (port->ProbeFormats(TabClipboardFormatName(format)) & 3) : 0;
}

void ClipboardPutCanvasRect(const QImage &source, int left, int top, int right, int bottom)
{
    TabClipboardPort *port = GetTabClipboardPort();
    if (!port)
        return;
    // Right and bottom are exclusive: the image is exactly the rectangle,
    // in the picture's own pixels (those of a scaled screen).
    const double ratio = source.devicePixelRatio();
    // The rectangle is converted to the picture's pixels and clamped to its size. If nothing
    // remains, nothing is put.
    left = std::max(DevicePixel(left, ratio), 0);
    top = std::max(DevicePixel(top, ratio), 0);
    right = std::min(DevicePixel(right, ratio), source.width());
    bottom = std::min(DevicePixel(bottom, ratio), source.height());
    if (right <= left || bottom <= top)
        return;
    QImage part = source.copy(left, top, right - left, bottom - top);
    // The ratio is reset to 1 so the copy reports its plain pixel size.
    part.setDevicePixelRatio(1.0);
    port->PutImage(part);
}
