#include "mainwindow/app.h"

#include "extmonitor/indicator_dialog.h"
#include "extmonitor/live_value_picker.h"
#include "extmonitor/monitor_window.h"
#include "mainwindow/about_window.h"
#include "mainwindow/gui_messages.h"
#include "mainwindow/hlav.h"

#include "platform/gui/plain_texts.h"
#include "platform/messages.h"
#include "platform/termination_signals.h"

#include <cstdio>
#include <exception>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Torvik"));
    setQuitOnLastWindowClosed(false);
    // The dialogs are Qt's own: they speak the program's language (the
    // desktop's dialogs would speak the desktop's).
    setAttribute(Qt::AA_DontUseNativeDialogs);
    // Their boxes quote the names typed into them.
    platform::ShowMessageBoxesAsPlainText();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    return CallGuarded([&] { return QApplication::notify(receiver, event); });
}

bool TApplication::CallGuarded(const std::function<bool()> &f)
{
    try {
        return f();
    } catch (const std::exception &e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
    return false;
}

void TApplication::ShowException(const char *what)
{
    platform::ShowMessage(QString::fromLocal8Bit(what), QStringLiteral("Torvik"),
                          platform::MsgIcon::Error);
}

std::vector<QWidget *> AppForms::Order() const
{
    return {FormHlav, FormAbout, FormEM, FormCIDList, FormIndiProp};
}

AppForms CreateForms()
{
    AppForms forms;
    forms.FormHlav = new TFormHlav();
    forms.FormHlav->FormCreate();
    forms.FormAbout = new TFormAbout();
    forms.FormEM = new TFormEM(forms.FormHlav->MonitorShared());
    forms.FormCIDList = new TFormCIDList();
    forms.FormIndiProp = new TTFormIndiProp();
    forms.FormHlav->SetAboutBox(forms.FormAbout);
    forms.FormHlav->SetExternalMonitor(forms.FormEM);
    forms.FormEM->SetPicker(forms.FormCIDList);
    return forms;
}

std::unique_ptr<platform::TerminationSignals> EndSessionOnSignals(TFormHlav &form)
{
    auto catcher = std::make_unique<platform::TerminationSignals>();
    QString error;
    if (!catcher->Catch([&form](int) { form.EndSession(); }, &error))
        std::fprintf(stderr, "The end of the session is not caught: %s\n", qPrintable(error));
    return catcher;
}

void DestroyForms(AppForms &forms)
{
    if (forms.FormHlav) {
        forms.FormHlav->SetAboutBox(nullptr);
        forms.FormHlav->SetExternalMonitor(nullptr);
    }
    if (forms.FormEM)
        forms.FormEM->SetPicker(nullptr);
    delete forms.FormIndiProp;
    delete forms.FormCIDList;
    delete forms.FormEM;
    delete forms.FormAbout;
    delete forms.FormHlav;
    forms = AppForms{};
}

int RunForms(const std::function<void(AppForms &)> &started)
{
    AppForms forms;
    std::unique_ptr<platform::TerminationSignals> ending;
    TApplication::CallGuarded([&] {
        forms = CreateForms();
        ending = EndSessionOnSignals(*forms.FormHlav);
        forms.FormHlav->show();
        if (started)
            started(forms);
        QApplication::exec();
        return true;
    });
    // The loop has ended: the close has stored the work (or the loop left
    // by an exception). What the signals did before is not put back, so a
    // further one while the forms go cannot end the process as killed.
    if (ending)
        ending->IgnoreUntilExit();
    DestroyForms(forms);
    return 0;
}

int WinMain(int argc, char **argv)
{
    TApplication app(argc, argv);
    InstallGuiMessageHandler();
    return RunForms();
}
