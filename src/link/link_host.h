// What the link needs of the rest of the program: the clamps and the page
// refresh of the parameter set, the undo history, the window's caption and
// live display, the message slots of the current language, and a few states
// of page controls. Every call has a default that does nothing (or answers
// with a neutral value), so the link runs in tests without a window.
#pragma once

#include "platform/tcolor.h"

#include <QString>
#include <cstdint>

struct LiveMembers;

struct LinkHost {
    virtual ~LinkHost() = default;

    // The text of a message slot in the current language.
    virtual QString MessageSlot(int /*slot*/) { return QString(); }
    // The translation of an English text of dictionary 1 ("Reset error").
    virtual QString TranslateDict1(const QString &english) { return english; }

    // Parameter set and pages.
    virtual void ValidateParams() {}
    virtual void RefreshPages() {}
    virtual void RecordToPagesAll() {}
    // Reloads the advance, injection and compensation maps from the image
    // after block `block` was read back while idle.
    virtual void LoadInjectionMapsFromImage(int /*block*/) {}
    virtual void UpdateBikeControls() {}

    // Records the image in the undo history (flags the blocks that changed,
    // starts no programming run).
    virtual void UndoRecord() {}
    // Ends the map editors' merged changes (each is recorded as it ends)
    // before a block read back while idle replaces part of the image.
    virtual void EndPendingMapChanges() {}

    // Gives the port up (another program takes it over).
    virtual void ComPortDisable() {}
    virtual void SetMainCaption(const QString & /*caption*/) {}
    // The set shown has become the unit's (a Read has taken it): it is no
    // file's any more, and the file name leaves the caption.
    virtual void ForgetFileName() {}

    // States of page controls that go into the poll frame.
    virtual bool TuningSwitchOn() { return false; }  // CheckBoxLadeniOn
    virtual int TuningSourceIndex() { return 0; }    // RadioGroupLadeniOnByTLS
    // Which injection map the Injection page's map editor shows: 1 for the
    // first, 2 for the second, 0 for neither.
    virtual int InjectionMapShown() { return 0; }

    // Live decoding: the status-bar texts, the display of one good frame on
    // the window and its pages, the lambda bands, the test buttons and the
    // external monitor's redraw mark.
    virtual void MakeStatusTexts() {}
    virtual void ShowLiveFrame(const uint8_t * /*frame*/, const LiveMembers & /*live*/) {}
    virtual void UpdateLambdaBands() {}
    virtual void UpdateTestButtons() {}
    virtual void MarkMonitorData() {}
};
