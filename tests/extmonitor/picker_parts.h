// The picker dialog's controls as the user meets them, found by their names.
#pragma once

#include "extmonitor/live_value_picker.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

// Holds pointers to the picker form's controls, found by object name and type when constructed. A
// pointer is null when the form has no such child. The form keeps ownership, so the pointers are
// valid only while the form lives.
struct PickerParts {
    TCIDList *List;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QScrollBar *ScrollBar;
    // Unnamed: the first QTimer among the form's direct children, whatever its name.
    QTimer *TimerCIDList;

    explicit PickerParts(const TFormCIDList &form)
        : List(form.findChild<TCIDList *>(QStringLiteral("CIDList"))),
          OkButton(form.findChild<QPushButton *>(QStringLiteral("OkButton"))),
          CancelButton(form.findChild<QPushButton *>(QStringLiteral("CancelButton"))),
          ScrollBar(form.findChild<QScrollBar *>(QStringLiteral("ScrollBar"))),
          TimerCIDList(form.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
    {
    }
};
