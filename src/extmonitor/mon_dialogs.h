// The small dialogs of the external monitor: the one-line text dialog of
// "Insert text" and "Edit text", and the properties dialog of the Place's
// focused item (text, label, value or indicator).
#pragma once

#include <QString>

class QWidget;
class TMonImg;

// The modal results of the text dialog's buttons.
constexpr int kTextDialogOk = 6;
constexpr int kTextDialogCancel = 2;

// A 300 x 120 dialog with one edit box holding initial; returns the modal
// result and, on OK, the edited text in text.
int RunTextDialog(QWidget *owner, const QString &caption, const QString &initial, QString &text);

// The properties dialog of the focused item: nothing when there is none or
// it is an image.
void ShowMonitorItemProperties(TMonImg &img, QWidget *owner);
