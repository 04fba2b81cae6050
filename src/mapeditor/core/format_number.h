// The one number format of the map editor: cells, heads, graph labels,
// hints and clipboard texts.
#pragma once

#include <QString>

// The text of value x scale: decimals from the scale, integer digits grouped
// by threes with a blank, trailing zeros trimmed, and " unit" appended when a
// unit is given, not empty, and unitSwitch is non-zero.
void FormatNumber(QString &buffer, int value, double scale, const QString *unit = nullptr,
                  int unitSwitch = 0);
QString FormatNumber(int value, double scale, const QString *unit = nullptr, int unitSwitch = 0);
