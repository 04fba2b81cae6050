// Program start: the application object and the five forms.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>
#include <vector>

class TFormHlav;
class TFormAbout;
class TFormEM;
class TFormCIDList;
class TTFormIndiProp;

// The forms, created in this order and living until the program ends.
extern TFormHlav *FormHlav;
extern TFormAbout *FormAbout;
extern TFormEM *FormEM;
extern TFormCIDList *FormCIDList;
extern TTFormIndiProp *FormIndiProp;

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
// runs as soon as it is constructed) and returns them in creation order.
std::vector<QWidget *> CreateForms();

// Destroys the forms in reverse order (after the event loop ended).
void DestroyForms();

// The entry point: initialise, create the forms, run the event loop. An
// exception escaping the loop is shown; the result is 0 either way.
int WinMain(int argc, char **argv);
