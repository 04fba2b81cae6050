#include "mainwindow/core/close_question.h"

#include "link/link_host.h"
#include "link/link_state.h"
#include "mainwindow/core/main_loop.h"
#include "texts/lngkeys.h"

CloseHold WhatHoldsTheClose(const LinkState &s)
{
    if (s.TransferMode == kTransferProgram)
        return CloseHold::Programming;
    LinkHost quiet;
    if (!UnprogrammedBlocksNote(s, quiet).isEmpty())
        return CloseHold::PartOfSet;
    return CloseHold::None;
}

QString CloseQuestionText(CloseHold hold, const LinkState &s, LinkHost &host)
{
    switch (hold) {
    case CloseHold::None: return QString();
    case CloseHold::Programming: return host.TranslateDict1(QString::fromUtf8(lng1::kCloseWhileProgramming));
    case CloseHold::PartOfSet: break;
    }
    QString text;
    if (s.Display.LabelVisible && s.Display.Colour == tc::clRed && !s.Display.Text.isEmpty())
        text = s.Display.Text + QLatin1Char('\n');
    return text + UnprogrammedBlocksNote(s, host) + QStringLiteral("\n\n")
           + host.TranslateDict1(QString::fromUtf8(lng1::kCloseWithBlocksMissing));
}
