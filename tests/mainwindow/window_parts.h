// The main window as its tests reach it: its controls and menu items by
// their object names, its main-loop timer, and a window whose dialogs the
// test answers in place of a person (the file dialogs and the print
// dialog), noting what each dialog was opened with.
#pragma once

#include "mainwindow/core/main_state.h"
#include "mainwindow/hlav.h"
#include "mainwindow/status_bar.h"
#include "pages/pages.h"
#include "params/param_file.h"
#include "params/param_set.h"
#include "platform/tcolor.h"
#include "support/file_dialog_choice.h"
#include "support/lib/wait_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <QMenu>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A control or menu of the window by its object name (null when none).
template <class T = QWidget>
T *Part(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// A menu item of the window by its object name (null when none).
inline QAction *Item(const QWidget &window, const char *name)
{
    return Part<QAction>(window, name);
}

// The text a label, a button or an edit shows; empty for another control.
inline QString ShownText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return {};
}

// The sheet of a page (its tab of the page control holds it in a scroller).
inline QWidget *PageSheet(const QWidget &window, int page)
{
    auto *tabs = Part<QTabWidget>(window, "PageControl1");
    auto *scroller = tabs ? qobject_cast<QScrollArea *>(tabs->widget(page)) : nullptr;
    return scroller ? scroller->widget() : nullptr;
}

// The main loop's 55 ms timer.
inline QTimer *MainLoopTimer(const QWidget &window)
{
    return Part<QTimer>(window, "Timer1");
}

// A parameter file of the window's set as change leaves it; the window's
// set itself stays as it is.
inline QString WriteSet(const TFormHlav &form, const QString &path, const std::function<void(ParamSet &)> &change)
{
    ParamSet set = form.State().Params;
    set.Host = nullptr;  // the window's pages and maps stay out of it
    change(set);
    QString error;
    EXPECT_TRUE(SaveParamFile(set, path, &error)) << error.toStdString();
    return path;
}

// The same with some bytes changed.
inline QString WriteFileWith(const TFormHlav &form, const QString &path,
                             std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    return WriteSet(form, path, [&](ParamSet &set) {
        for (const auto &[index, value] : bytes)
            set.Image.SetByte(index, value);
    });
}

// Runs act once, from the event loop, on the first modal window of type T
// that comes up within the longest wait of a test (wall time), *seen (when
// given) set first; act may wait in loops of its own.
template <class T>
inline void WhenModal(std::function<void(T &)> act, bool *seen)
{
    auto *poll = new QTimer;
    const auto giveUp = std::chrono::steady_clock::now() + testsupport::kWaitLimit;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, seen, giveUp] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            if (seen)
                *seen = true;
            act(*dialog);
            poll->deleteLater();
        } else if (std::chrono::steady_clock::now() > giveUp) {
            poll->deleteLater();
        }
    });
    poll->start(20);
}

// Answers the next file dialog that opens as a person would: the path
// chosen and the dialog accepted (*answered set when the dialog took it).
// Gives up when no dialog came within the longest wait of a test (wall
// time); then nothing is answered.
inline void AnswerNextFileDialog(const QString &path, bool *answered = nullptr)
{
    WhenModal<QFileDialog>(
        [path, answered](QFileDialog &dialog) {
            const testing::AssertionResult chosen = testsupport::ChooseInFileDialog(dialog, path);
            EXPECT_TRUE(chosen);
            if (answered)
                *answered = bool(chosen);
        },
        nullptr);
}

// The window's own controls show what ControlsView says of its state (the
// undo controls: what the history allows, or more while a change waits).
inline void ExpectControlsShow(const TFormHlav &form, const char *when)
{
    const MainControlsView v = ControlsView(form.State());
    auto *message = Part<QLabel>(form, "LabelHlaseni");
    auto *gauge = Part<QProgressBar>(form, "CGaugeProgram");
    auto *linkLost = Part<QLabel>(form, "LabelSpojeni");
    auto *version = Part<QLabel>(form, "LabelVersion");
    auto *com = Part<QLabel>(form, "LabelCom");
    auto *bar = Part<TStatusBar1>(form, "StatusBar1");
    auto *programAfterChange = Part<QCheckBox>(form, "CheckBoxProgHned");
    auto *undo = Part<QToolButton>(form, "SpeedButtonZpet");
    auto *redo = Part<QToolButton>(form, "SpeedButtonZnovu");
    ASSERT_TRUE(message && gauge && linkLost && version && com && bar && programAfterChange && undo && redo) << when;
    EXPECT_EQ(message->text(), v.MessageText) << when;
    EXPECT_EQ(message->palette().color(QPalette::Window), platform::ToQColor(v.MessageColour)) << when;
    EXPECT_EQ(!message->isHidden(), v.MessageVisible) << when;
    EXPECT_EQ(gauge->maximum(), v.GaugeMaximum) << when;
    EXPECT_EQ(gauge->value(), v.GaugeValue) << when;
    EXPECT_EQ(!gauge->isHidden(), v.GaugeVisible) << when;
    EXPECT_EQ(!linkLost->isHidden(), v.LinkLostVisible) << when;
    EXPECT_EQ(version->text(), v.VersionText) << when;
    EXPECT_EQ(version->palette().color(QPalette::Window), platform::ToQColor(v.VersionColour)) << when;
    EXPECT_EQ(!version->isHidden(), v.VersionVisible) << when;
    EXPECT_EQ(com->text(), v.ComText) << when;
    EXPECT_EQ(bar->PanelText(TStatusBar1::PanelVersion), v.VersionLine) << when;
    EXPECT_EQ(bar->PanelText(TStatusBar1::PanelStatus), v.UnitStatus) << when;
    EXPECT_EQ(programAfterChange->isChecked(), v.ProgramAfterChange) << when;
    const ControlStates &states = form.State().States;
    EXPECT_TRUE(undo->isEnabled() || !states.UndoEnabled) << when;
    EXPECT_EQ(redo->isEnabled(), states.RedoEnabled) << when;
}

// A window whose dialogs the test answers: the open and the save dialog
// give what OpenAnswer and SaveAnswer give (cancelled while they are not
// set), the print dialog sets the printer up with PrinterAnswer (cancelled
// while it is not set). The file names the dialogs started with are kept.
class AnsweringForm : public TFormHlav {
public:
    std::function<std::optional<QString>(const QString &)> OpenAnswer;
    std::function<std::optional<QString>(const QString &, int)> SaveAnswer;
    std::function<bool(QPrinter &)> PrinterAnswer;
    std::vector<QString> OpenAskedWith;
    std::vector<QString> SaveAskedWith;

    // Both file dialogs answer with path.
    void AnswerFileDialogsWith(const QString &path)
    {
        OpenAnswer = [path](const QString &) { return std::optional<QString>(path); };
        SaveAnswer = [path](const QString &, int) { return std::optional<QString>(path); };
    }

protected:
    std::optional<QString> RunOpenDialog(const QString &fileName) override
    {
        OpenAskedWith.push_back(fileName);
        return OpenAnswer ? OpenAnswer(fileName) : std::nullopt;
    }
    std::optional<QString> RunSaveDialog(const QString &fileName, int filterIndex) override
    {
        SaveAskedWith.push_back(fileName);
        return SaveAnswer ? SaveAnswer(fileName, filterIndex) : std::nullopt;
    }
    bool ChoosePrinter(QPrinter &printer) override { return PrinterAnswer && PrinterAnswer(printer); }
};

// The user opens a parameter file through the File menu.
inline void OpenFile(AnsweringForm &form, const QString &path)
{
    form.OpenAnswer = [path](const QString &) { return std::optional<QString>(path); };
    Item(form, "MenuOpen")->trigger();
    QCoreApplication::processEvents();
}

// The user saves the set through the File menu.
inline void SaveFile(AnsweringForm &form, const QString &path)
{
    form.SaveAnswer = [path](const QString &, int) { return std::optional<QString>(path); };
    Item(form, "MenuSave")->trigger();
}
