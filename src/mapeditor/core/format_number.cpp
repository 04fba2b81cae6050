// The one number format of the map editor: cells, heads, graph labels,
// hints and clipboard texts.
#include "mapeditor/core/format_number.h"

#include <cmath>

namespace {

int DecimalsForScale(double scale)
{
    if (!(scale < 1.0))
        return 0; // 1.0 and above (and NaN)
    if (!(scale > 0.0))
        return 0; // no decimals can be derived from a zero or negative scale
    const double d = 0.99 - std::log10(scale);
    if (d > 15.0)
        return 15;
    return int(d);
}

} // namespace

void FormatNumber(QString &buffer, int value, double scale, const QString *unit, int unitSwitch)
{
    const int decimals = DecimalsForScale(scale);
    const QString raw = QString::asprintf("%.*f", decimals, double(value) * scale);

    // Split off the sign, the integer digits and the rest (point and decimals).
    int start = 0;
    if (start < raw.size() && (raw[start] == u'-' || raw[start] == u'+'))
        ++start;
    int point = raw.indexOf(u'.', start);
    const int intEnd = point < 0 ? int(raw.size()) : point;

    QString out = raw.left(start);
    const int digits = intEnd - start;
    for (int k = 0; k < digits; ++k) {
        if (k > 0 && (digits - k) % 3 == 0)
            out += u' ';
        out += raw[start + k];
    }
    QString tail = raw.mid(intEnd);
    if (point >= 0) {
        while (tail.endsWith(u'0'))
            tail.chop(1);
        if (tail.endsWith(u'.'))
            tail.chop(1);
    }
    out += tail;
    // An empty unit is no unit: no blank after the number.
    if (unit && unitSwitch && !unit->isEmpty())
        out += u' ' + *unit;
    buffer = out;
}

QString FormatNumber(int value, double scale, const QString *unit, int unitSwitch)
{
    QString s;
    FormatNumber(s, value, scale, unit, unitSwitch);
    return s;
}
