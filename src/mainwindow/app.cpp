#include "mainwindow/app.h"

#include "extmonitor/CIDList.h"
#include "extmonitor/ExtMon.h"
#include "extmonitor/IndiProp.h"
#include "mainwindow/About.h"
#include "mainwindow/gui_messages.h"
#include "mainwindow/hlav.h"

#include "platform/messages.h"

#include <exception>

TFormHlav *FormHlav = nullptr;
TFormAbout *FormAbout = nullptr;
TFormEM *FormEM = nullptr;
TFormCIDList *FormCIDList = nullptr;
TTFormIndiProp *FormIndiProp = nullptr;

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Torvik"));
    setQuitOnLastWindowClosed(false);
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

std::vector<QWidget *> CreateForms()
{
    std::vector<QWidget *> order;
    FormHlav = new TFormHlav();
    FormHlav->FormCreate();
    order.push_back(FormHlav);
    FormAbout = new TFormAbout();
    order.push_back(FormAbout);
    FormEM = new TFormEM();
    order.push_back(FormEM);
    FormCIDList = new TFormCIDList();
    order.push_back(FormCIDList);
    FormIndiProp = new TTFormIndiProp();
    order.push_back(FormIndiProp);
    return order;
}

void DestroyForms()
{
    delete FormIndiProp;
    FormIndiProp = nullptr;
    delete FormCIDList;
    FormCIDList = nullptr;
    delete FormEM;
    FormEM = nullptr;
    delete FormAbout;
    FormAbout = nullptr;
    delete FormHlav;
    FormHlav = nullptr;
}

int WinMain(int argc, char **argv)
{
    TApplication app(argc, argv);
    InstallGuiMessageHandler();
    TApplication::CallGuarded([&] {
        CreateForms();
        FormHlav->show();
        app.exec();
        return true;
    });
    DestroyForms();
    return 0;
}
