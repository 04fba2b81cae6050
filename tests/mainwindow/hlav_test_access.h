// What the main window's tests reach of its private glue: the contexts the
// logic works through, the answers that stand in for the file dialogs, the
// map editors' host and the language switch.
#pragma once

#include "mainwindow/hlav.h"

#include <QStringList>
#include <optional>

struct HlavTestAccess {
    static LinkContext &LinkCtx(TFormHlav &form) { return form.LinkCtx; }
    static PortContext &PortCtx(TFormHlav &form) { return form.PortCtx; }
    static UndoContext &UndoCtx(TFormHlav &form) { return form.UndoCtx; }
    static LinkHost &LinkGlue(TFormHlav &form) { return form.LinkGlue; }
    static const TabHost *TabGlue(const TFormHlav &form) { return &form.TabGlue; }
    // When set, called instead of the open and the save dialog.
    static auto &OpenDialogAnswer(TFormHlav &form) { return form.FileGlue.OpenDialogOverride; }
    static auto &SaveDialogAnswer(TFormHlav &form) { return form.FileGlue.SaveDialogOverride; }
    static void ApplyLanguage(TFormHlav &form) { form.ApplyLanguage(); }
    static std::optional<QString> PickDroppedFile(const QStringList &paths)
    {
        return TFormHlav::PickDroppedFile(paths);
    }
};
