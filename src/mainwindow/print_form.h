// Printing the main window as it is shown, with the active page, as a record
// of the settings: the date and time go into the message label, the window
// turns white, the tool controls, spinners and the tabs of the other pages
// are hidden, the window is drawn onto the page scaled to fit, and then all
// is put back.
#pragma once

#include "link/link_state.h"

#include <QDateTime>
#include <QLocale>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QPrintDialog;
class QPrinter;
class QTabWidget;
class QWidget;

constexpr int kPrintPageCount = 15;

// The text of the message label while printing: the slot text, the date in
// the locale's short format, four blanks, the time in the locale's long
// format (without a time-zone name).
QString PrintStampText(const QString &slot31, const QDateTime &now,
                       const QLocale &locale = QLocale::system());

// What the print mode hides: the listed controls (StatusBar1, GroupBoxToolBar,
// LabelSpojeni, the spinners, the two TPS buttons, CheckBoxExtMonitor and
// the four live gauges) and the tab of every page but the active one.
struct PrintModeControls {
    std::vector<QWidget *> Hidden;          // null entries are skipped
    QTabWidget *PageControl = nullptr;       // PageControl1
    std::array<QWidget *, kPrintPageCount> PageSheets{}; // by PageIndex
};

// What the listed controls and the tabs showed before the print mode hid
// them.
struct PrintModeSaved {
    bool Taken = false;
    std::vector<bool> ControlHidden;                 // by the index in Hidden
    std::array<int8_t, kPrintPageCount> TabVisible{}; // -1 not touched, else 0 or 1
};

// Print mode on (printMode 1): every listed control and the tab of every page
// 0..14 but currentPage is hidden, what each showed before being kept in
// saved (a sheet that is not a page of PageControl is skipped). Print mode
// off (0): each gets back what saved holds, so a tab or a control that was
// hidden before the print (the N2O page's tab while the Power out page does
// not ask for it) stays hidden; without a saved state all are shown.
void SetPrintMode(int printMode, const PrintModeControls &controls, int currentPage,
                  PrintModeSaved &saved);

// The part of the window that is printed: the whole window but its menu bar.
QRect PrintedArea(const QWidget *form);
// Draws the printed area of form into page of painter, scaled to fit the
// page with its proportions kept, from the page's top-left corner. The area
// is drawn as a picture of the window, as the screen shows it, with the
// page's detail up to three times the screen's pixels.
void RenderFormToFit(QWidget *form, QPainter &painter, const QRect &page);
// Prints form on one page of printer, scaled to fit. False when the printer
// cannot start (nothing was printed).
bool PrintFormToFit(QWidget *form, QPrinter &printer);
// The same page as a PDF file at path, with the page layout, resolution and
// document name of printer, saved as every file users keep is
// (platform::SaveFileReplacing: a temporary file renamed over the old one,
// so a failed print loses no earlier file). False with the reason, which
// names the file, in *error when given.
bool PrintFormToPdfFile(QWidget *form, const QPrinter &printer, const QString &path,
                        QString *error = nullptr);

// The main window's members the print command works on.
struct PrintedWindowState {
    TransferDisplay &LabelHlaseni;        // the message label and CGaugeProgram
    bool &LabelSpojeniVisible;            // the link-lost label
    uint16_t &MessageCountdown;
    int &PrintMode;
};

// The print command of the main window (SpeedButtonPrint / MenuPrint,
// Ctrl+P) over the window's controls and the state it shows. The window and
// the state must outlive it.
class MainFormPrint {
public:
    // form: the window printed; controls: what the print mode hides;
    // currentPage: the page whose tab stays; stampCaption: message slot
    // msg::PrintStamp of the language.
    MainFormPrint(QWidget *form, PrintModeControls controls, int currentPage, QString stampCaption,
                  PrintedWindowState state);

    // Copies the label states into the window's controls; called right
    // before the window is drawn.
    void SetShowLabels(std::function<void()> showLabels) { ShowLabels = std::move(showLabels); }
    // Lays the lambda band labels out again (after printing).
    void SetUpdateLambdaBands(std::function<void()> update) { UpdateLambdaBands = std::move(update); }
    // The print time (the current time when not valid) and the locale the
    // stamp is written in (the system's until set).
    void SetClock(const QDateTime &now, const QLocale &locale);

    // The print on a given printer, in its fixed order: print stamp in the
    // message label (white, shown, 200 ticks), link-lost label and progress
    // gauge hidden, window white, print mode on, print, window back to its
    // colour, print mode off, lambda bands laid out. The window is restored
    // whether or not the printer could start; the result says whether it
    // did, with the reason in *error when one is known.
    //
    // A printer with an output file prints into that file through
    // PrintFormToPdfFile. What stands at its path is looked at first,
    // without opening it: a FIFO, a socket, a device or a folder is refused
    // with its reason before anything else happens (nothing would ever
    // read a FIFO, and opening one would wait for good).
    bool Print(QPrinter &printer, QString *error = nullptr);

    // Asks for the printer (with choosePrinter; the print dialog when none
    // is given), then Print. False when the user cancels or printing fails;
    // a failure is reported in a message box with its reason.
    bool SpeedButtonPrintClick(const std::function<bool(QPrinter &)> &choosePrinter = {});

private:
    QWidget *Form;
    PrintModeControls Controls;
    int CurrentPage;
    QString StampCaption;
    PrintedWindowState State;
    std::function<void()> ShowLabels;
    std::function<void()> UpdateLambdaBands;
    QDateTime Now;
    QLocale Locale = QLocale::system();
};

// The print dialog for printer over parent (a file target is offered
// there): false when cancelled. The output file is guarded as below.
bool RunPrintDialog(QPrinter &printer, QWidget *parent);
// Qt's print dialog tries the file it is to print to by opening it for
// appending before it closes: on a FIFO with no reader that open() would
// hold the window for good. This puts a look at the path without opening
// it (platform::CheckSaveTarget) before the dialog's own check: a FIFO, a
// socket, a device or a folder is refused with its reason in a message box
// and the dialog stays open. False when the dialog is not built as this
// Qt's is (its check is then left as it is).
bool GuardPrintDialogOutputFile(QPrintDialog &dialog);
// The dialog's file lists (its file name's completion, the "..." browser of
// the file to print to) go by names only and never open a listed file or
// the file named (platform::ListFilesByName). False when the dialog is not
// built as this Qt's is (its browser is then left as it is).
bool ListPrintDialogFilesByName(QPrintDialog &dialog);
