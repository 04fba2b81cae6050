// Program start: the application object and the five forms.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class TerminationSignals;
}

class TFormHlav;
class TFormAbout;
class TFormEM;
class TFormCIDList;
class TTFormIndiProp;

// The program's forms, created in this order and living until the program
// ends. The application owns them; each form is handed the others it uses.
struct AppForms {
    TFormHlav *FormHlav = nullptr;
    TFormAbout *FormAbout = nullptr;
    TFormEM *FormEM = nullptr;
    TFormCIDList *FormCIDList = nullptr;
    TTFormIndiProp *FormIndiProp = nullptr;
    // The forms in creation order.
    std::vector<QWidget *> Order() const;
};

// The application object: an exception that escapes an event handler is
// shown in an error dialog and the program goes on running.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Runs f; an exception escaping it is shown and false is returned.
    static bool CallGuarded(const std::function<bool()> &f);
    // Shows an escaped exception (an error box with the program's title).
    static void ShowException(const char *what);
};

// Creates the five forms in their order (the main form's start-up sequence
// runs as soon as it is constructed, before the others exist) and hands the
// main form the monitor and the About box, the monitor the picker.
AppForms CreateForms();

// While the returned object lives, SIGTERM, SIGHUP and SIGINT (a logout, a
// shutdown, a kill, the terminal going away, Ctrl+C in it) end the program
// through the main form's EndSession: as File > Exit, with the settings and
// the last parameter set stored and nothing asked.
std::unique_ptr<platform::TerminationSignals> EndSessionOnSignals(TFormHlav &form);

// Destroys the forms in reverse order (after the event loop ended) and
// clears the pointers.
void DestroyForms(AppForms &forms);

// The program's run in an application object that exists: creates the
// forms, ends the session on the termination signals, shows the main form,
// calls started (when given) and runs the event loop until the main form's
// close ends it; then destroys the forms. A termination signal that comes
// once the close has run (while the program tidies up) is ignored: the
// close it would ask for has been made, and the exit status stays that of a
// clean end. An exception escaping the loop is shown; the result is 0
// either way.
int RunForms(const std::function<void(AppForms &)> &started = {});

// The entry point: initialise, then RunForms.
int WinMain(int argc, char **argv);
