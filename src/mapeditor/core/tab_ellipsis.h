// The mark a word abbreviated to fit its box ends with, shared by the texts
// of the control and of its table view.
#pragma once

#include <QString>

inline const QString kEllipsis = QStringLiteral("\u2026");
