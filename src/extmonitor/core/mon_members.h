// What the external monitor shares with the main window. The main window owns
// one and hands it to the monitor's drawing surface, whose groups hand it on
// to the items they draw.
#pragma once

class CMyGroup;

struct MonitorMembers {
    // The Place of the monitor, reached by MarkMonitorData; null until the
    // monitor's drawing surface exists.
    CMyGroup *MonitorPlace = nullptr;
    // The hidden test mode as the program took it at start: the popup then
    // also offers the layout's source export.
    int GlobalDiagnosticMode = 0;
    // Set once live values have first changed; until then value items show
    // red placeholders and indicators their minimum.
    int MonitorDataArrived = 0;
};

// After a live frame in which a value changed: the value items leave their
// placeholders and the Place is redrawn at the monitor's next tick. Nothing
// before the monitor exists.
void MarkMonitorData(MonitorMembers &monitor);
