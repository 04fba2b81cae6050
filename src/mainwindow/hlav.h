// The main form: owns the program's state and runs the 55 ms main loop. Its
// state, controls and steps are behind d (mainwindow/hlav_p.h); others reach
// its commands, its start-up and shut-down, the loop's tick and, read only,
// the state the window holds.
#pragma once

#include "platform/language.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QPrinter;
class TTab;
class TFormEM;
class TFormAbout;
struct MainState;
struct MonitorMembers;
struct FormHlavPrivate;

class TFormHlav : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormHlav(QWidget *owner = nullptr);
    ~TFormHlav() override;

    // The command-line arguments after the program name; taken from the
    // application unless set before FormCreate.
    void SetArguments(const QStringList &arguments);
    // Start-up sequence (runs once, right after construction).
    void FormCreate();
    // Shut-down sequence (runs when the window closes). False when a settings
    // file could not be written and the user chose to stay: the window then
    // goes on (the main loop opens the port again as after a lost link).
    bool FormClose();
    // The desktop session ends the program (SIGTERM, SIGHUP): the shut-down
    // of File > Exit, storing the settings and the last parameter set, with
    // nothing asked (nobody is there to answer); a transfer that runs ends
    // as a close ends it. An open question of the close is taken down.
    void EndSession();

    // One tick of the main loop: what Timer1 runs every 55 ms. A tick asked
    // for while one runs (from a nested event loop) is skipped, and message
    // boxes that the tick raises are shown only after it has returned.
    void Timer1Timer();
    bool InTick() const;

    // The program's state as the window holds it, read only: what no
    // control shows (the link's transfer and counters, the port, the
    // loader's messages, the undo history) is read here.
    const MainState &State() const;

    // What the window shares with the external monitor, the monitor's
    // window and the About box (CreateForms hands them over after the
    // start-up; without them the commands that show them do nothing).
    MonitorMembers &MonitorShared();
    void SetExternalMonitor(TFormEM *form);
    void SetAboutBox(TFormAbout *about);

    // The transfer commands (F9, F8, F7).
    void MenuProgramClick();
    void MenuVerifyClick();
    void MenuReadClick();
    // Undo and redo.
    void SpeedButtonZpetClick();
    void SpeedButtonZnovuClick();

    // ---- menu commands ----
    void MenuCom1Click(QAction *sender);
    void Menu_Jet123NormalClick();
    void Menu_Jet123CoupledClick();
    void Menu_Jet123StejnyClick();
    void MenuLadeniOnClick();
    void MenuExtMonStoreClick();
    void MenuLanguageClick(int language);
    void MenuEnglishClick() { MenuLanguageClick(LangEnglish); }
    void MenuCzechClick() { MenuLanguageClick(LangCzech); }
    void MenuContensClick();
    // Dropped files: the first whose name ends in ".vrt" (in any case)
    // opens as a whole parameter file, or is told when it cannot be read;
    // true when one was taken.
    bool DropFiles(const QStringList &paths);

    // ---- the map editor host ----
    // Tab, Enter, Space and the arrows go to the focused map editor first,
    // with the modifiers of their key event; true when it took the key (key
    // is the virtual key code).
    bool ShortCut(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The Advance and Injection pages' map editors (null without pages).
    TTab *TabAdvance() const;
    TTab *TabInjection() const;

protected:
    // Steps that reach past the window (the map editors, the monitor's
    // window, the Injection page's maps, the dialogs): tests stand in for
    // them to see that the commands take them, or to answer a dialog.

    // The live values to the map editors of the page shown.
    virtual void PushLiveValues();
    // Brings the external monitor on screen as mode (a MonitorOpening of
    // extmonitor/monitor_window.h) says; nothing while the monitor's window
    // does not exist yet.
    virtual void OpenExternalMonitor(int mode);
    // Writes the loaded external-monitor layout (Store monitor).
    virtual void StoreExternalMonitor();
    // The injection page's map steps of the mode menu: map 1 copied into
    // map 2, and one map re-sampled onto the other's axes.
    virtual void CopyInjection1To2();
    virtual void ResampleInjectionMap();
    // The open and the save dialog of the File menu: the chosen file, or
    // nothing when cancelled.
    virtual std::optional<QString> RunOpenDialog(const QString &fileName);
    virtual std::optional<QString> RunSaveDialog(const QString &fileName, int filterIndex);
    // The print dialog: false when cancelled.
    virtual bool ChoosePrinter(QPrinter &printer);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct FormHlavPrivate;
    std::unique_ptr<FormHlavPrivate> d;
};
