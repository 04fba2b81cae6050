// A layout written as source statements that rebuild it item by item: the
// window's position and size, the Place's reference size, then every item
// with all its values. Only offered in the hidden test mode; image items are
// not carried.
#pragma once

#include <QByteArray>
#include <QString>

class CMyGroup;
class TMonImg;
struct MonitorWindowRect;

// The text for the Place's items, its reference size and the window.
QByteArray MonitorSourceText(const CMyGroup &place, const MonitorWindowRect &window);

// Writes the text to path (replacing the file only when it is written whole)
// when testMode is set; false when nothing was written, with the reason in
// *error when the file could not be written.
bool WriteMonitorSourceFile(const CMyGroup &place, const MonitorWindowRect &window,
                            const QString &path, bool testMode, QString *error = nullptr);
// The monitor's own form: the window's bounds from the monitor's host.
bool WriteMonitorSourceFile(TMonImg &monitor, const QString &path, bool testMode,
                            QString *error = nullptr);

// The popup command "***Store source***": the save dialog ("C++ file|*.cpp"),
// then the text written to the chosen file when the hidden test mode (the
// monitor's GlobalDiagnosticMode) is on. A cancelled dialog ends the command
// silently; a file that cannot be written is told as a failed save of a
// monitor set is. The layout is never touched.
void StoreMonitorSource(TMonImg &img);
