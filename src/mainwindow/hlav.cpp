#include "mainwindow/hlav.h"

#include "link/transfer_start.h"
#include "mainwindow/core/command_line.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/validate.h"
#include "texts/lngstr.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

TFormHlav::TFormHlav(QWidget *owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("FormHlav"));
    resize(800, 600);

    Params.Host = &Host;
    MonitorLayoutLoaded = 0;
    Folders = InitAppFolders();
    PagesBuilt = 0;
    Link.PortEnabled = 1;
    TestRunning = 0;

    // The main loop's timer fires first once the event loop runs, so the
    // first tick sees the finished start-up state.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(55);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TFormHlav::Timer1Timer);
    Timer1->start();

    // The transfer commands' keys, wherever the focus is in the window.
    ShortcutRead = new QShortcut(QKeySequence(Qt::Key_F7), this, [this] { MenuReadClick(); });
    ShortcutVerify = new QShortcut(QKeySequence(Qt::Key_F8), this, [this] { MenuVerifyClick(); });
    ShortcutProgram = new QShortcut(QKeySequence(Qt::Key_F9), this, [this] { MenuProgramClick(); });

    const QStringList all = QCoreApplication::arguments();
    Arguments = all.mid(1);
}

TFormHlav::~TFormHlav()
{
    Loader.Close();
    Port.PortHandle.Close();
}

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

    // The progress gauge counts blocks 0 to 13.
    Link.Display.Maximum = 14;

    // The bike's fixed defaults, written over whatever image was loaded.
    SetBikeVariant(Params);
    MakeDefaultInjMaps(Params);
    DefaultOptionBytes(Params);
    DefaultFixedCurve(Params);
    DefaultVariantBytes(Params);

    if (const auto lang = LanguageFromArguments(Arguments))
        LanguageIndex = uint8_t(*lang);

    // The link counts as present for the first 6 ticks.
    Link.LinkWatchdog = 18;

    ValidateParams(Params);
    ApplyLanguage();
    ImageToRecord(Params);
    UndoHistory::Instance().Reset(UndoCtx);

    // The port. A box about a port that cannot be opened waits for the event
    // loop: shown here, its own event loop would run the main loop's first
    // ticks before the start-up has finished.
    Port.DataFolder = Folders.DataFolder;
    Link.PortErrorShown = 0;
    {
        DeferredMessages hold;
        ComPortOpen(PortCtx);
        auto boxes = hold.Take();
        if (!boxes.empty())
            QTimer::singleShot(0, this, [boxes] { ShowMessages(boxes); });
    }

    ApplyLanguage();
    RefreshPages();
    Link.Display.LabelVisible = false;
    Link.Display.GaugeVisible = false;
    RecordToPagesAll();

    // The firmware loader's messages.
    Loader.Listen(platform::LoaderSocketPath(Folders.DataFolder),
                  [this](uint32_t msg, int32_t w, int32_t l) { LoaderMessage(msg, w, l); });
    FormCreated = true;
}

void TFormHlav::ApplyLanguage()
{
    ::ApplyLanguage(Lang, Labels.LabelSpojeniVisible, MonitorLabels, [this] {
        setWindowTitle(MainCaption());
    });
}

QString TFormHlav::MainCaption() const
{
    return Lang.MessageSlots[0] + QStringLiteral("       ") + Lang.MessageSlots[1];
}

void TFormHlav::FormClose()
{
    ComPortClose(PortCtx);
    CommitEditNow();
    ValidateParams(Params);
    Loader.Close();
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
    // A box opened from inside the tick runs an event loop of its own, in
    // which this timer keeps firing: the tick must not run again inside
    // itself, so the boxes are held back and the nested ticks skipped.
    if (InTick_)
        return;
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    };
    std::vector<platform::MessageRequest> boxes;
    {
        Guard guard(InTick_);
        DeferredMessages hold;
        MainLoopTick(LoopCtx);
        boxes = hold.Take();
    }
    if (!boxes.empty())
        QTimer::singleShot(0, this, [boxes] { ShowMessages(boxes); });
}

TransferCommandContext TFormHlav::CommandContext()
{
    return TransferCommandContext{Link, Params.Image, LinkGlue, Lang.MessageSlots[msg::FileName],
                                  [this] { StoreActivePage(); }};
}

void TFormHlav::MenuProgramClick()
{
    auto ctx = CommandContext();
    ProgramCommand(ctx);
}

void TFormHlav::MenuVerifyClick()
{
    auto ctx = CommandContext();
    VerifyCommand(ctx);
}

void TFormHlav::MenuReadClick()
{
    auto ctx = CommandContext();
    ReadCommand(ctx);
}

void TFormHlav::SpeedButtonZpetClick()
{
    UndoHistory::Instance().Undo(UndoCtx);
}

void TFormHlav::SpeedButtonZnovuClick()
{
    UndoHistory::Instance().Redo(UndoCtx);
}

void TFormHlav::LoaderMessage(uint32_t msg, int32_t wparam, int32_t lparam)
{
    if (msg == platform::kMsgMonitorChar)
        MonitorCharMessage(MonitorLine, wparam);
    else if (msg == platform::kMsgPortControl)
        PortControlMessage(PortCtx, Lent, HandOverGlue, wparam, lparam);
}

void TFormHlav::RefreshPages()
{
    // ParamRecord from the image; the pages' controls follow once they exist.
    ImageToRecord(Params);
}

void TFormHlav::ShowPage(int page)
{
    Params.CurrentPage = page;
}
