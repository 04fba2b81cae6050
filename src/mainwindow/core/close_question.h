// What a close of the main window asks about the unit before it goes on.
// A close with nothing pending goes on at once; while the unit is being
// programmed, or holds only part of the set shown, the close asks first.
#pragma once

#include <QString>

struct LinkState;
struct LinkHost;

enum class CloseHold {
    None,         // the close goes on at once
    Programming,  // a programming run is going on
    PartOfSet,    // a run stopped (failed or was replaced) after some blocks, before its last
};

CloseHold WhatHoldsTheClose(const LinkState &state);

// The question for a hold, in the interface language: for a programming run
// whether to close once it has finished; for part of a set the failure the
// transfer line shows (when it shows one), the blocks that are not in the
// unit and whether to close anyway. Empty for CloseHold::None.
QString CloseQuestionText(CloseHold hold, const LinkState &state, LinkHost &host);
