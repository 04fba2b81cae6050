/*
 * Builds what the main window's own controls, caption and manual path show, reading only the
 * state's groups and touching no widget. ControlsView gathers the transfer display, the labels the
 * main loop set, the unit's version and the status texts into one view; UndoControls, MainCaption
 * and ManualPath each take just the group they need, so they run without a whole MainState.
 */
#include "mainwindow/core/main_state.h"

MainControlsView ControlsView(const MainState &state)
{
    const TransferDisplay &d = state.Comms.Link.Display;
    MainControlsView v;
    v.MessageText = d.Text;
    v.MessageColour = d.Colour;
    v.MessageVisible = d.LabelVisible;
    // A negative maximum is shown as 0; the progress is then clamped to 0..maximum. With Maximum
    // 100 a progress of 120 shows 100 and one of -3 shows 0; with Maximum -5 every progress shows
    // 0.
    v.GaugeMaximum = d.Maximum > 0 ? d.Maximum : 0;
    v.GaugeValue = d.Progress < 0 ? 0 : (d.Progress > v.GaugeMaximum ? v.GaugeMaximum : d.Progress);
    v.GaugeVisible = d.GaugeVisible;
    const MainLabels &labels = state.Comms.Labels;
    v.LinkLostVisible = labels.LabelSpojeniVisible;
    v.VersionText = state.Comms.Live.VersionCaption;
    v.VersionColour = state.Comms.Live.VersionColour;
    v.VersionVisible = labels.LabelVersionVisible;
    v.ComText = state.Status.LabelCom;
    v.VersionLine = state.Status.VersionLine;
    // The main loop's link note takes panel 4 while it has one; an empty one falls back to the
    // unit's own status text.
    v.UnitStatus = labels.StatusPanel4.isEmpty() ? state.Status.StatusText : labels.StatusPanel4;
    v.ProgramAfterChange = state.States.CheckBoxProgHned;
    return v;
}

UndoControlsView UndoControls(const ControlStates &states, bool changeWaiting)
{
    // A change still waiting to be recorded enables undo even when the history has no step yet.
    return UndoControlsView{states.UndoEnabled || changeWaiting, states.RedoEnabled};
}

QString MainCaption(const LanguageState &lang)
{
    return lang.MessageSlots[msg::Title] + QStringLiteral("       ") + lang.MessageSlots[msg::FileName];
}

QString ManualPath(const QString &programFolder, const LanguageState &lang)
{
    return programFolder + QLatin1Char('/') + lang.MessageSlots[msg::Manual];
}
