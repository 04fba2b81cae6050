// The main form: owns the program's state and runs the 55 ms main loop.
#pragma once

#include "mainwindow/core/app_folders.h"
#include "pages/core/pages_core_host.h"
#include "params/param_set.h"
#include "texts/message_slots.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>

class TFormHlav : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormHlav(QWidget *owner = nullptr);
    ~TFormHlav() override;

    // Start-up sequence (runs once, right after construction).
    void FormCreate();
    // Shut-down sequence (runs when the window closes).
    void FormClose();

    // The window caption while no hand-over note stands in it: slot 0,
    // seven blanks, slot 1.
    QString MainCaption() const;

    // The command-line arguments after the program name; taken from the
    // application unless a test sets them before FormCreate.
    QStringList Arguments;

    // Members the constructor sets.
    QString IniFileDir;
    QString DefaultFileName;
    std::array<QString, 3> SpareTexts;
    // MessageSlots and LanguageScratch.
    LanguageState Lang;
    // The Monitor page's labels that the language rewrites while the link is down.
    MonitorLinkDownLabels MonitorLabels;
    // DeviceImage, ParamRecord and the members the parameter set shares.
    ParamSet Params;
    PagesCoreHost Host;
    // The link-lost label is shown (the main loop sets it).
    bool LabelSpojeniVisible = false;
    int MonitorLayoutLoaded = 0;
    AppFolders Folders;
    int PagesBuilt = 0;
    int PortEnabled = 1;
    int TestRunning = 0;

    QTimer *Timer1 = nullptr;
    int TickCount = 0;
    bool FormCreated = false;

protected:
    void closeEvent(QCloseEvent *event) override;

    // The language switch: message slots, then the window's own captions.
    void ApplyLanguage();

private:
    void Timer1Timer();
    bool Closed = false;
};
