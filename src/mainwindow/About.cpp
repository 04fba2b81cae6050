/*
 * A dialog constructor that only sets the FormAbout object name.
 */
#include "mainwindow/About.h"

TFormAbout::TFormAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
}
