#include "mainwindow/hlav.h"

#include "mainwindow/core/command_line.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/validate.h"
#include "texts/lngstr.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

TFormHlav::TFormHlav(QWidget *owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("FormHlav"));
    resize(800, 600);

    Params.Host = &Host;
    MonitorLayoutLoaded = 0;
    Folders = InitAppFolders();
    PagesBuilt = 0;
    PortEnabled = 1;
    TestRunning = 0;

    // The main loop's timer fires first once the event loop runs, so the
    // first tick sees the finished start-up state.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(55);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TFormHlav::Timer1Timer);
    Timer1->start();

    const QStringList all = QCoreApplication::arguments();
    Arguments = all.mid(1);
}

TFormHlav::~TFormHlav() = default;

void TFormHlav::FormCreate()
{
    // Centre the form on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }

    // COM1, bike 0 and the defaults of every page.
    Params.ComPort = 1;
    Params.Image.SetByte(950, 0);
    Params.ActivePageOnly = 0;
    NewParams(Params, -1);

    DefaultFileName = QCoreApplication::applicationDirPath() + QStringLiteral("/data.vrt");

    // The bike's fixed defaults, written over whatever image was loaded.
    SetBikeVariant(Params);
    MakeDefaultInjMaps(Params);
    DefaultOptionBytes(Params);
    DefaultFixedCurve(Params);
    DefaultVariantBytes(Params);

    if (const auto lang = LanguageFromArguments(Arguments))
        LanguageIndex = uint8_t(*lang);

    ValidateParams(Params);
    ApplyLanguage();
    ImageToRecord(Params);
    ApplyLanguage();
    FormCreated = true;
}

void TFormHlav::ApplyLanguage()
{
    ::ApplyLanguage(Lang, LabelSpojeniVisible, MonitorLabels, [this] {
        setWindowTitle(MainCaption());
    });
}

QString TFormHlav::MainCaption() const
{
    return Lang.MessageSlots[0] + QStringLiteral("       ") + Lang.MessageSlots[1];
}

void TFormHlav::FormClose()
{
    ValidateParams(Params);
}

void TFormHlav::closeEvent(QCloseEvent *event)
{
    if (!Closed) {
        Closed = true;
        Timer1->stop();
        FormClose();
    }
    event->accept();
    // The main form's close ends the program, whatever other windows show.
    QCoreApplication::quit();
}

void TFormHlav::Timer1Timer()
{
    ++TickCount;
}
