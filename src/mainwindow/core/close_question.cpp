#include "mainwindow/core/close_question.h"

#include "link/link_host.h"
#include "link/link_state.h"
#include "mainwindow/core/main_loop.h"
#include "texts/lngkeys.h"

#include <algorithm>

CloseHold WhatHoldsTheClose(const LinkState &s)
{
    if (s.TransferMode == kTransferProgram)
        return CloseHold::Programming;
    // Only a unit that took some of the set and not the rest holds part of
    // it; a run that wrote no block left the unit's own set whole.
    LinkHost quiet;
    const auto missing = std::count_if(s.BlocksToProgram.begin(), s.BlocksToProgram.end(),
                                       [](uint8_t flagged) { return flagged != 0; });
    if (missing < kLinkBlockCount && !UnprogrammedBlocksNote(s, quiet).isEmpty())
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
