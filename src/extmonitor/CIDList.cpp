/*
 * Constructs the live-value picker as a top-level window and names it.
 */
#include "extmonitor/CIDList.h"

TFormCIDList::TFormCIDList(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormCIDList"));
}
