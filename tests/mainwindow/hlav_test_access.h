// What the main window's tests reach of its private state and glue: the
// state's members, the contexts the logic works through, the answers that
// stand in for the file dialogs, the map editors' host and the language
// switch.
#pragma once

#include "mainwindow/hlav.h"

#include <QStringList>
#include <optional>
#include <utility>

// Holds only static members, and each one names a member or method of the window directly, so a
// rename in the window breaks the tests when they are built rather than when they run.
struct HlavTestAccess {
    // The window's state, for a window or a window of a test's own kind.
    template <class Form>
    static auto &Arguments(Form &form) { return form.Arguments; }
    // The return type auto& deduces a reference to the member itself, so a test that assigns
    // through it, as the COM menu tests do with Link(form).PortPresent, changes the running
    // window's state; the Form template lets a test's own subclass of the window pass without a
    // cast.
    template <class Form>
    static auto &ComMenu(Form &form) { return form.ComMenu; }
    template <class Form>
    static auto &Controls(Form &form) { return form.Controls; }
    template <class Form>
    static auto &DefaultFileName(Form &form) { return form.DefaultFileName; }
    template <class Form>
    static auto &Folders(Form &form) { return form.Folders; }
    template <class Form>
    static auto &FormCreated(Form &form) { return form.FormCreated; }
    template <class Form>
    static auto &Closed(Form &form) { return form.Closed; }
    // Ident, Labels, Lent, Link, Live, Loader, MonitorLine and Port are not members of the window
    // itself but of its Comms part; the accessor keeps that nesting out of the caller's code.
    template <class Form>
    static auto &Ident(Form &form) { return form.Comms.Ident; }
    template <class Form>
    static auto &Labels(Form &form) { return form.Comms.Labels; }
    template <class Form>
    static auto &Lang(Form &form) { return form.Lang; }
    template <class Form>
    static auto &Lent(Form &form) { return form.Comms.Lent; }
    template <class Form>
    static auto &Link(Form &form) { return form.Comms.Link; }
    template <class Form>
    static auto &Live(Form &form) { return form.Comms.Live; }
    template <class Form>
    static auto &Loader(Form &form) { return form.Comms.Loader; }
    template <class Form>
    static auto &Menus(Form &form) { return form.Menus; }
    // The only accessor here that reaches into the ExtMon part.
    template <class Form>
    static auto &MonitorLayoutLoaded(Form &form) { return form.ExtMon.MonitorLayoutLoaded; }
    template <class Form>
    static auto &MonitorLine(Form &form) { return form.Comms.MonitorLine; }
    template <class Form>
    static auto &Pages(Form &form) { return form.Pages; }
    template <class Form>
    static auto &Port(Form &form) { return form.Comms.Port; }
    template <class Form>
    static auto &Settings(Form &form) { return form.Settings; }
    template <class Form>
    static auto &States(Form &form) { return form.States; }
    template <class Form>
    static auto &Status(Form &form) { return form.Status; }
    template <class Form>
    static auto &Timer1(Form &form) { return form.Timer1; }
    template <class Form>
    static auto &History(Form &form) { return form.History; }

    // The window's own steps.
    template <class Form, class... Args>
    static decltype(auto) RecordToPagesAll(Form &form, Args &&...args)
    {
        // decltype(auto) gives back exactly what the window's method returns, so a reference stays
        // a reference and void stays void, and std::forward passes each argument on as the lvalue
        // or rvalue the caller gave, so the same overload of the step is reached as from inside
        // the window.
        return form.RecordToPagesAll(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) RefreshPages(Form &form, Args &&...args)
    {
        return form.RefreshPages(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) ShowPage(Form &form, Args &&...args)
    {
        return form.ShowPage(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) CommitEditNow(Form &form, Args &&...args)
    {
        return form.CommitEditNow(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) UpdateControls(Form &form, Args &&...args)
    {
        return form.UpdateControls(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) TuningSwitchOn(Form &form, Args &&...args)
    {
        return form.TuningSwitchOn(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) Tuning(Form &form, Args &&...args)
    {
        return form.Tuning(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) Injection(Form &form, Args &&...args)
    {
        return form.Injection(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) MainCaption(Form &form, Args &&...args)
    {
        return form.MainCaption(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) ManualPath(Form &form, Args &&...args)
    {
        return form.ManualPath(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) PrintContext(Form &form, Args &&...args)
    {
        return form.PrintContext(std::forward<Args>(args)...);
    }
    template <class Form, class... Args>
    static decltype(auto) RefreshComMenu(Form &form, Args &&...args)
    {
        // The COM menu tests call this after writing PortPresent, ComPort or Connected directly,
        // then read the items it has set.
        return form.RefreshComMenu(std::forward<Args>(args)...);
    }

    // These four take the window itself rather than a template Form; a test's subclass still binds
    // to the TFormHlav reference. Each returns its context by reference, in the form core
    // functions such as ComPortsScan take it.
    static LinkContext &LinkCtx(TFormHlav &form) { return form.LinkCtx; }
    static PortContext &PortCtx(TFormHlav &form) { return form.PortCtx; }
    static UndoContext &UndoCtx(TFormHlav &form) { return form.UndoCtx; }
    static LinkHost &LinkGlue(TFormHlav &form) { return form.LinkGlue; }
    // When set, called instead of the open and the save dialog.
    static auto &OpenDialogAnswer(TFormHlav &form) { return form.FileGlue.OpenDialogOverride; }
    static auto &SaveDialogAnswer(TFormHlav &form) { return form.FileGlue.SaveDialogOverride; }
    // Runs the window's language switch without going through the language menu.
    static void ApplyLanguage(TFormHlav &form) { form.ApplyLanguage(); }
    // A static of the window, so it is called with a list of paths alone and needs no started
    // window.
    static std::optional<QString> PickDroppedFile(const QStringList &paths)
    {
        return TFormHlav::PickDroppedFile(paths);
    }
};
