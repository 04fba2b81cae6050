/*
 * Constructs the external monitor as a top-level window with name and title.
 */
#include "extmonitor/ExtMon.h"

TFormEM::TFormEM(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormEM"));
    setWindowTitle(QStringLiteral("External monitor"));
}
