/*
 * Constructs the indicator properties dialog and sets its object name only.
 */
#include "extmonitor/IndiProp.h"

TTFormIndiProp::TTFormIndiProp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormIndiProp"));
}
