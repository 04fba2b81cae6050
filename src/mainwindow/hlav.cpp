#include "mainwindow/hlav_p.h"

#include "link/transfer_start.h"
#include "mainwindow/about_window.h"
#include "mainwindow/app.h"
#include "mainwindow/click_button.h"
#include "mainwindow/core/command_line.h"
#include "mainwindow/core/version_texts.h"
#include "mainwindow/print_form.h"
#include "extmonitor/monitor_window.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_window_img.h"
#include "mainwindow/lambda_band_labels.h"
#include "mainwindow/core/lambda_band.h"
#include "pages/page_test.h"
#include "mainwindow/side_scroller.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_place.h"
#include "mapeditor/tab.h"
#include "pages/live_fit.h"
#include "pages/live_gauge.h"
#include "pages/page_bike.h"
#include "pages/page_injection.h"
#include "pages/page_tuning.h"
#include "platform/gui/caption_button.h"
#include "platform/gui/file_dialog_fit.h"
#include "platform/gui/files_by_name.h"
#include "platform/gui/fit_controls.h"
#include "platform/gui/plain_texts.h"
#include "platform/file_name.h"
#include "platform/key_codes.h"
#include "platform/messages.h"
#include "platform/qt_translations.h"
#include "platform/tcolor.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/validate.h"
#include "texts/lngstr.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The central area's margins, left and right together.
constexpr int kCentralMargins = 4;
// The room a window manager's frame takes left and right together, at
// least, while the window has none yet.
constexpr int kFrameAllowance = 16;

} // namespace

TFormHlav::TFormHlav(QWidget *owner) : QMainWindow(owner), d(std::make_unique<FormHlavPrivate>(*this))
{
    setObjectName(QStringLiteral("FormHlav"));
    resize(800, 600);
    d->Construct();
    setAcceptDrops(false);
}

FormHlavPrivate::FormHlavPrivate(TFormHlav &window) : q(window) {}

FormHlavPrivate::~FormHlavPrivate() = default;

void FormHlavPrivate::Construct()
{
    Params.Host = &Host;
    MapHost.SetRefreshPage([this](TTab *tab, bool changed) {
        if (Pages)
            Pages->RefreshTabPage(tab, changed);
    });
    MapHost.SetChangeWaiting([this] { UpdateUndoControls(); });
    MonitorLayoutLoaded = 0;
    Folders = InitAppFolders();
    Comms.Link.PortEnabled = 1;

    // The main loop's timer fires first once the event loop runs, so the
    // first tick sees the finished start-up state.
    Timer1 = new QTimer(&q);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(55);
    Timer1->setTimerType(Qt::PreciseTimer);
    QObject::connect(Timer1, &QTimer::timeout, &q, &TFormHlav::Timer1Timer);
    Timer1->start();

    const QStringList all = QCoreApplication::arguments();
    Arguments = all.mid(1);

    BuildLayout();
}

void TFormHlav::SetArguments(const QStringList &arguments)
{
    d->Arguments = arguments;
}

const MainState &TFormHlav::State() const
{
    return *d;
}

MonitorMembers &TFormHlav::MonitorShared()
{
    return d->ExtMon.Monitor;
}

void TFormHlav::SetExternalMonitor(TFormEM *form)
{
    d->ExtMon.FormEM = form;
}

void TFormHlav::SetAboutBox(TFormAbout *about)
{
    d->FormAbout = about;
}

bool FormHlavPrivate::WriteFrame(const uint8_t *data, std::size_t size)
{
    const bool ok = PortWriteFrame(Comms.Port, data, size);
    Comms.FramesWritten += ok ? 1 : 0;
    return ok;
}

void FormHlavPrivate::BuildLayout()
{
    Menus = BuildMainMenus(q.menuBar());

    // The toolbar: the file buttons, undo and redo, the transfer buttons and
    // "Programming after change".
    QToolBar *bar = q.addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    auto tool = [&]<class Button>(Button *&button, const char *name, const QString &text) {
        button = new Button(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        bar->addWidget(button);
    };
    tool(Controls.SpeedButtonNew, "SpeedButtonNew", QStringLiteral("New"));
    tool(Controls.SpeedButtonOpen, "SpeedButtonOpen", QStringLiteral("Open"));
    tool(Controls.SpeedButtonSave, "SpeedButtonSave", QStringLiteral("Save"));
    tool(Controls.SpeedButtonPrint, "SpeedButtonPrint", QStringLiteral("Print"));
    bar->addSeparator();
    tool(Controls.SpeedButtonZpet, "SpeedButtonZpet", QStringLiteral("Undo"));
    tool(Controls.SpeedButtonZnovu, "SpeedButtonZnovu", QStringLiteral("Redo"));
    bar->addSeparator();
    auto push = [&](QPushButton *&button, const char *name, const QString &text) {
        button = new platform::CaptionButton(text, bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    };
    push(Controls.ButtonRead, "ButtonRead", QStringLiteral("&Read"));
    push(Controls.ButtonVerify, "ButtonVerify", QStringLiteral("&Verify"));
    push(Controls.ButtonProgram, "ButtonProgram", QStringLiteral("&Program"));
    bar->addSeparator();
    Controls.CheckBoxProgHnedControl = new QCheckBox(EnglishText("CheckBoxProgHned"), bar);
    Controls.CheckBoxProgHnedControl->setObjectName(QStringLiteral("CheckBoxProgHned"));
    // Like the transfer buttons it leaves the focus where it is, so that its
    // commit takes what was typed on the page along and programs it.
    Controls.CheckBoxProgHnedControl->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(Controls.CheckBoxProgHnedControl);

    // The central area: the transfer line above the pages.
    auto *central = new QWidget(&q);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(kCentralMargins / 2, kCentralMargins / 2, kCentralMargins / 2, kCentralMargins / 2);
    auto *line = new QHBoxLayout();
    Controls.LabelHlaseni = platform::NewPlainLabel(central);
    Controls.LabelHlaseni->setObjectName(QStringLiteral("LabelHlaseni"));
    Controls.LabelHlaseni->setMinimumWidth(160);
    Controls.LabelHlaseni->hide();
    Controls.CGaugeProgram = new QProgressBar(central);
    Controls.CGaugeProgram->setObjectName(QStringLiteral("CGaugeProgram"));
    Controls.CGaugeProgram->setRange(0, 14);
    Controls.CGaugeProgram->setTextVisible(false);
    Controls.CGaugeProgram->hide();
    Controls.LabelSpojeni = platform::NewPlainLabel(central, QStringLiteral("No Connection"));
    Controls.LabelSpojeni->setObjectName(QStringLiteral("LabelSpojeni"));
    {
        QPalette pal = Controls.LabelSpojeni->palette();
        pal.setColor(QPalette::WindowText, platform::ToQColor(tc::clRed));
        Controls.LabelSpojeni->setPalette(pal);
        QFont f = Controls.LabelSpojeni->font();
        f.setBold(true);
        Controls.LabelSpojeni->setFont(f);
    }
    Controls.LabelSpojeni->hide();
    Controls.LabelVersion = platform::NewPlainLabel(central);
    Controls.LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    Controls.LabelVersion->hide();
    Controls.LabelComPort = platform::NewPlainLabel(central);
    Controls.LabelComPort->setObjectName(QStringLiteral("LabelCom"));
    line->addWidget(Controls.LabelHlaseni);
    line->addWidget(Controls.CGaugeProgram, 1);
    line->addStretch(0);
    line->addWidget(Controls.LabelSpojeni);
    line->addWidget(Controls.LabelVersion);
    line->addWidget(Controls.LabelComPort);
    // The line keeps its height whether the message, the gauge and the link
    // labels show or not, so the tab row and the page below never move: the
    // hidden ones keep their room, and the gauge is no taller than the texts
    // beside it.
    Controls.CGaugeProgram->setMaximumHeight(
        std::max(Controls.LabelSpojeni->sizeHint().height(), Controls.LabelHlaseni->fontMetrics().height()));
    for (QWidget *w : {static_cast<QWidget *>(Controls.LabelHlaseni), static_cast<QWidget *>(Controls.CGaugeProgram),
                       static_cast<QWidget *>(Controls.LabelSpojeni), static_cast<QWidget *>(Controls.LabelVersion)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    column->addLayout(line);
    column->addWidget(new SideScroller(BuildLivePanel(central), central));
    // The room the live values' texts take at the font, before the window
    // takes its bounds; each language fits them again.
    platform::FitControls(Controls.PanelLive);
    Controls.PageControl1 = new QTabWidget(central);
    Controls.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column->addWidget(Controls.PageControl1, 1);
    q.setCentralWidget(central);

    Controls.StatusBar1 = new TStatusBar1(&q);
    Controls.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    q.setStatusBar(Controls.StatusBar1);
    // A menu item's hint that the status bar cuts is shown whole over it.
    ShowCutMenuHintsAsToolTips(q.menuBar(), Controls.StatusBar1);

    // The commands.
    auto on = [this](QAction *a, auto f) { QObject::connect(a, &QAction::triggered, &q, f); };
    on(Menus.Action(MainMenus::Item::MenuNew), [this] { auto c = FileContext(); MenuNewClick(c); });
    on(Menus.Action(MainMenus::Item::MenuNewActPage), [this] { auto c = FileContext(); MenuNewActPageClick(c); });
    on(Menus.Action(MainMenus::Item::MenuOpen), [this] { auto c = FileContext(); MenuOpenClick(c, CommandSender::Menu); });
    on(Menus.Action(MainMenus::Item::MenuOpenExeDir), [this] { auto c = FileContext(); MenuOpenExeDirClick(c, CommandSender::Menu); });
    on(Menus.Action(MainMenus::Item::MenuOpenActPage), [this] { auto c = FileContext(); MenuOpenActPageClick(c); });
    on(Menus.Action(MainMenus::Item::MenuSave), [this] { auto c = FileContext(); MenuSaveClick(c, CommandSender::Menu); });
    on(Menus.Action(MainMenus::Item::MenuSaveExeDir), [this] { auto c = FileContext(); MenuSaveExeDirClick(c, CommandSender::Menu); });
    on(Menus.Action(MainMenus::Item::MenuPrint), [this] { MenuPrintClick(); });
    on(Menus.Action(MainMenus::Item::MenuExit), [this] { auto c = FileContext(); MenuExitClick(c); });
    for (int i = 1; i < 10; ++i)
        on(Menus.History(i), [this, i] { MenuHistoryClick(i); });
    on(Menus.Action(MainMenus::Item::MenuRead), [this] { q.MenuReadClick(); });
    on(Menus.Action(MainMenus::Item::MenuVerify), [this] { q.MenuVerifyClick(); });
    on(Menus.Action(MainMenus::Item::MenuProgram), [this] { q.MenuProgramClick(); });
    on(Menus.Action(MainMenus::Item::Menu_Jet123Normal), [this] { q.Menu_Jet123NormalClick(); });
    on(Menus.Action(MainMenus::Item::Menu_Jet123Coupled), [this] { q.Menu_Jet123CoupledClick(); });
    on(Menus.Action(MainMenus::Item::Menu_Jet123Stejny), [this] { q.Menu_Jet123StejnyClick(); });
    on(Menus.Action(MainMenus::Item::MenuToolsMinus), [this] { StepFocusedTab(-1); });
    on(Menus.Action(MainMenus::Item::MenuToolsPlus), [this] { StepFocusedTab(1); });
    on(Menus.Action(MainMenus::Item::MenuZpet), [this] { q.SpeedButtonZpetClick(); });
    on(Menus.Action(MainMenus::Item::MenuZnovu), [this] { q.SpeedButtonZnovuClick(); });
    on(Menus.Action(MainMenus::Item::MenuLadeniOn), [this] { q.MenuLadeniOnClick(); });
    on(Menus.Action(MainMenus::Item::MenuInterpol), [this] { InterpolateFocusedTab(); });
    on(Menus.Action(MainMenus::Item::MenuMonitorView), [this] { OpenExternalMonitor(MonOpenLastLayout); });
    on(Menus.Action(MainMenus::Item::MenuMonitorLoad), [this] { OpenExternalMonitor(MonOpenLoadDialog); });
    on(Menus.Action(MainMenus::Item::MenuMonitorStore), [this] { q.MenuExtMonStoreClick(); });
    for (QAction *a : {Menus.Action(MainMenus::Item::MenuMonitorSet1), Menus.Action(MainMenus::Item::MenuMonitorSet2),
                       Menus.Action(MainMenus::Item::MenuMonitorSet3), Menus.Action(MainMenus::Item::MenuMonitorSet0)})
        on(a, [this, a] { MenuMonitorSetClick(a); });
    on(Menus.Action(MainMenus::Item::MenuEnglish), [this] { q.MenuLanguageClick(LangEnglish); });
    on(Menus.Action(MainMenus::Item::MenuGerman), [this] { q.MenuLanguageClick(LangGerman); });
    on(Menus.Action(MainMenus::Item::MenuFrench), [this] { q.MenuLanguageClick(LangFrench); });
    on(Menus.Action(MainMenus::Item::MenuCzech), [this] { q.MenuLanguageClick(LangCzech); });
    on(Menus.Action(MainMenus::Item::MenuContens), [this] { q.MenuContensClick(); });
    on(Menus.Action(MainMenus::Item::MenuAbout), [this] { MenuAboutClick(); });

    QObject::connect(Controls.SpeedButtonNew, &QToolButton::clicked, &q, [this] { auto c = FileContext(); MenuNewClick(c); });
    QObject::connect(Controls.SpeedButtonOpen, &QToolButton::clicked, &q,
            [this] { auto c = FileContext(); MenuOpenClick(c, CommandSender::ToolButton); });
    QObject::connect(Controls.SpeedButtonSave, &QToolButton::clicked, &q,
            [this] { auto c = FileContext(); MenuSaveClick(c, CommandSender::ToolButton); });
    QObject::connect(Controls.SpeedButtonPrint, &QToolButton::clicked, &q, [this] { MenuPrintClick(); });
    QObject::connect(Controls.SpeedButtonZpet, &QToolButton::clicked, &q, [this] { q.SpeedButtonZpetClick(); });
    QObject::connect(Controls.SpeedButtonZnovu, &QToolButton::clicked, &q, [this] { q.SpeedButtonZnovuClick(); });
    QObject::connect(Controls.ButtonRead, &QPushButton::clicked, &q, [this] { q.MenuReadClick(); });
    QObject::connect(Controls.ButtonVerify, &QPushButton::clicked, &q, [this] { q.MenuVerifyClick(); });
    QObject::connect(Controls.ButtonProgram, &QPushButton::clicked, &q, [this] { q.MenuProgramClick(); });
    // A click commits like the pages' check boxes do (with the new state, so
    // ticking it programs what the commit changes).
    QObject::connect(Controls.CheckBoxProgHnedControl, &QCheckBox::toggled, &q, [this](bool on) {
        States.CheckBoxProgHned = on;
        if (Pages)
            Pages->CheckBoxClick(Controls.CheckBoxProgHnedControl);
        // What a failed programming left (or was changed while the box was
        // off) goes to the unit now, not with the next change.
        if (on) {
            StartProgramWaiting(Comms.Link, LinkGlue);
            UpdateControls();
        }
    });
}

QWidget *FormHlavPrivate::BuildLivePanel(QWidget *parent)
{
    // The live values sit at fixed places, as the lambda band labels are laid
    // out in pixels under their gauge.
    Controls.PanelLive = new QWidget(parent);
    Controls.PanelLive->setObjectName(QStringLiteral("PanelLive"));
    // Its height in the layout; the texts may ask for more.
    Controls.PanelLive->resize(Controls.PanelLive->width(), 130);
    Controls.PanelLive->setMinimumHeight(130);
    auto label = [&](const char *name, int x, int y, int w, const QString &text = QString()) {
        auto *l = platform::NewPlainLabel(Controls.PanelLive, text);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 17);
        return l;
    };
    auto gauge = [&](const char *name, int x, int y, int w) {
        auto *g = new LiveGauge(Controls.PanelLive);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(x, y, w, 14);
        g->setRange(0, 100);
        g->setValue(0);
        g->setTextVisible(false);
        return g;
    };
    auto band = [&](const char *name, TColor colour, int x) {
        auto *b = platform::NewPlainLabel(Controls.PanelLive);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 37, 73, 8);
        SetControlColour(b, colour);
        return b;
    };

    // Row one: the values with a gauge under them. The band labels lie 17
    // pixels below the top of the lambda gauge they belong to.
    label("LabelRpm", 4, 2, 150, QStringLiteral("RPM = ---"));
    gauge("CGaugeRpm", 4, 20, 150);
    label("LabelTpsMon", 160, 2, 150, QStringLiteral("TP = ---"));
    gauge("CGaugeTps", 160, 20, 150);
    label("LabelLambda1", 316, 2, 220, QStringLiteral("LAMBDA = ---"));
    Controls.CGaugeLambda1 = gauge("CGaugeLambda1", 316, 20, 220);
    Controls.LabelLambda1Blue = band("LabelLambda1Blue", tc::clBlue, 316);
    Controls.LabelLambda1Green = band("LabelLambda1Green", tc::clLime, 389);
    Controls.LabelLambda1Red = band("LabelLambda1Red", tc::clFuchsia, 462);
    gauge("CGaugeLambda2", 316, 46, 220)->hide();
    label("LabelVoda", 542, 2, 120);
    gauge("CGaugeVoda", 542, 20, 120);
    label("LabelMaxInjProcent", 668, 2, 120);
    gauge("CGaugeDuty", 668, 20, 120);

    // Rows two and three: the values without a gauge and the states.
    label("LabelNapeti", 4, 72, 110, QStringLiteral("U = ---"));
    label("LabelTlak", 118, 72, 150, QStringLiteral("AP = ---"));
    label("LabelVzduch", 272, 72, 120, QStringLiteral("AT = ---"));
    label("LabelMon_Ign", 396, 72, 130);
    label("LabelMon_Jet_A", 530, 72, 140);
    label("LabelGear", 674, 72, 110);
    label("LabelLadeniMsg", 4, 90, 220);
    label("LabelLadeniMsg2", 228, 90, 220);
    label("LabelMonServo", 452, 90, 150, QStringLiteral("Servo = ---"));
    label("LabelMonSpeed", 606, 90, 180);
    Controls.LabelSnimacCmps = label("LabelSnimacCmps", 4, 108, 200);
    label("LabelMonBlokOut", 208, 108, 120);
    Controls.LabelEeDataErr = label("LabelEeDataErr", 332, 108, 160, QStringLiteral("Programmed data error!"));
    SetControlColour(Controls.LabelEeDataErr, tc::clRed);
    Controls.CheckBoxExtMonitor = new QCheckBox(QStringLiteral("Extended Monitor"), Controls.PanelLive);
    Controls.CheckBoxExtMonitor->setObjectName(QStringLiteral("CheckBoxExtMonitor"));
    Controls.CheckBoxExtMonitor->setGeometry(496, 108, 180, 19);
    Controls.CheckBoxExtMonitor->setFocusPolicy(Qt::NoFocus);

    // The test values of the hidden test mode, beside the second lambda
    // gauge.
    static constexpr int kTestX[8] = {4, 80, 156, 232, 542, 604, 666, 728};
    for (int i = 1; i <= 8; ++i)
        label(QStringLiteral("LabelTest%1").arg(i).toLatin1().constData(), kTestX[i - 1], 46, 60)->hide();
    return Controls.PanelLive;
}

void FormHlavPrivate::UpdateControls()
{
    if (!Controls.LabelHlaseni)
        return;
    // Runs after every tick: only what differs is set, so that an unchanged
    // window costs no layout pass and no repaint.
    const auto setText = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
    };
    // A colour of its own comes with the text colour that reads on it.
    const auto setBackground = [](QWidget *w, TColor colour) { SetControlColour(w, colour); };
    const auto setVisible = [](QWidget *w, bool visible) {
        if (w->isHidden() == visible)
            w->setVisible(visible);
    };
    const MainControlsView v = ControlsView(*this);
    setText(Controls.LabelHlaseni, v.MessageText);
    setBackground(Controls.LabelHlaseni, v.MessageColour);
    setVisible(Controls.LabelHlaseni, v.MessageVisible);
    if (Controls.CGaugeProgram->maximum() != v.GaugeMaximum)
        Controls.CGaugeProgram->setRange(0, v.GaugeMaximum);
    Controls.CGaugeProgram->setValue(v.GaugeValue);
    setVisible(Controls.CGaugeProgram, v.GaugeVisible);

    setVisible(Controls.LabelSpojeni, v.LinkLostVisible);
    setText(Controls.LabelVersion, v.VersionText);
    setBackground(Controls.LabelVersion, v.VersionColour);
    setVisible(Controls.LabelVersion, v.VersionVisible);
    setText(Controls.LabelComPort, v.ComText);

    if (Controls.StatusBar1) {
        Controls.StatusBar1->SetPanelText(TStatusBar1::PanelVersion, v.VersionLine);
        Controls.StatusBar1->SetPanelText(TStatusBar1::PanelStatus, v.UnitStatus);
    }

    if (Controls.CheckBoxProgHnedControl->isChecked() != v.ProgramAfterChange) {
        const QSignalBlocker block(Controls.CheckBoxProgHnedControl);
        Controls.CheckBoxProgHnedControl->setChecked(v.ProgramAfterChange);
    }
    UpdateUndoControls();
}

void FormHlavPrivate::UpdateUndoControls()
{
    const UndoControlsView v = UndoControls(States, Pages && Pages->ChangeWaiting());
    Controls.SpeedButtonZpet->setEnabled(v.Undo);
    Controls.SpeedButtonZnovu->setEnabled(v.Redo);
    Menus.SetUndoEnabled(v.Undo, v.Redo);
}

TFormHlav::~TFormHlav()
{
    // The map editors' way up ends with this form: a control that its
    // children's teardown still reaches (a focus leaving a cell editor)
    // reports to no one.
    for (TTab *tab : findChildren<TTab *>()) {
        tab->SetHost(nullptr);
        tab->SetAutoscroll(nullptr);
    }
    d->Comms.Loader.Close();
    d->Comms.Port.PortHandle.Close();
}

void FormHlavPrivate::FormCreate()
{
    BuildPagesAndPlaceWindow();
    // The whole start-up is the program's own work: what it sets, selects
    // and fills commits nothing, flags no block and records no undo step.
    std::optional<UpdatingGuard> startingUp;
    startingUp.emplace(*Pages);
    ConnectPageMenus();
    MakeDefaultSetAndStatusTexts();
    const int storedPage = ReadStoredSettings();
    ApplyFixedDefaultsAndLanguage();
    OpenPortAndLoaderSocket();
    ShowStartState(storedPage);
    InstallWindowWideHooks();
    startingUp.reset();
    FormCreated = true;
}

void FormHlavPrivate::BuildPagesAndPlaceWindow()
{
    // The application's hints into status panel 0.
    if (!Controls.Hints)
        Controls.Hints = new HintRoute(&q, [this](const QString &hint) { Controls.StatusBar1->OnHint(hint); });

    BuildComMenu();

    // The pages and their map editors; the parameter set reaches them from
    // now on.
    Pages = std::make_unique<TPages>(Controls.PageControl1, PagesContext{Params, Lang, Comms.Link, Comms.Live, Comms.Ident, PagesGlue});
    Pages->BuildPages();
    // The live values go to the page shown; another page gets them when it
    // is shown.
    LiveView.SetPages(Controls.PageControl1);
    // Centre the form on the screen at the size its layout asks for, now
    // that the pages are in it (the constructor's size is only a first
    // guess). A layout larger than the screen is fitted when it is shown.
    q.resize(LayoutNeed(&q));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        q.move(s.x() + (s.width() - q.width()) / 2, s.y() + (s.height() - q.height()) / 2);
    }
}

void FormHlavPrivate::ConnectPageMenus()
{
    // The menu's check marks follow the Tuning and Injection pages.
    if (TuningPage *page = Tuning())
        page->SetMenuLadeniOnChecked([this](bool on) { Menus.Action(MainMenus::Item::MenuLadeniOn)->setChecked(on); });
    if (InjectionPage *page = Injection())
        page->SetModeMenuChecks([this](bool normal, bool coupled, bool same) {
            Menus.Action(MainMenus::Item::Menu_Jet123Normal)->setChecked(normal);
            Menus.Action(MainMenus::Item::Menu_Jet123Coupled)->setChecked(coupled);
            Menus.Action(MainMenus::Item::Menu_Jet123Stejny)->setChecked(same);
        });
    // The Bike page's "new" asks through the window's New command.
    if (auto *page = dynamic_cast<BikePage *>(Pages->Page(PgBike)))
        page->SetMenuNew([this] {
            auto c = FileContext();
            MenuNewClick(c);
        });
}

void FormHlavPrivate::MakeDefaultSetAndStatusTexts()
{
    // COM1, bike 0 and the defaults of every page.
    Params.ComPort = 1;
    Params.Image.SetByte(AdrbBikeCode, 0);
    Params.ActivePageOnly = 0;
    NewParams(Params, -1);

    {
        int statusState = 0;
        MakeBuildDateKey(statusState, Status.VersionLine, Status.StatusText, Status.BuildDateKey);
        Comms.Live.StatusState = statusState;
        MakeVersionLine(Status.VersionLine, Status.BuildDateKey);
        MakeStatusText(Status.StatusText, Comms.Live, Comms.Ident);
    }

    DefaultFileName = QCoreApplication::applicationDirPath() + QStringLiteral("/data.vrt");
}

int FormHlavPrivate::ReadStoredSettings()
{
    // The settings, the recent files and the last parameter image. Read twice,
    // as start-up always has: the second run reads the same values over the
    // window and set the first run placed and filled, and changes nothing.
    {
        auto ctx = SettingsCtx();
        LoadSettings(ctx);
        LoadSettings(ctx);
    }
    // The page stored at close, shown again once the set is in place: on
    // the way a tab that the set shows (N2O) may still be hidden.
    const int storedPage = Params.CurrentPage;
    FileGlue.ShowHistoryMenu(RefreshHistoryMenu(Settings.Recent));
    if (Pages)
        Pages->PageControl1Change();
    return storedPage;
}

void FormHlavPrivate::ApplyFixedDefaultsAndLanguage()
{
    // The progress gauge counts blocks 0 to 13 (the Bike page's memo keeps
    // itself within 79 characters).
    Comms.Link.Display.Maximum = 14;
    Controls.CGaugeProgram->setRange(0, 14);

    // The bike's fixed defaults, written over whatever image was loaded.
    SetBikeVariant(Params);
    MakeDefaultInjMaps(Params);
    DefaultOptionBytes(Params);
    DefaultFixedCurve(Params);
    DefaultVariantBytes(Params);

    if (const auto lang = LanguageFromArguments(Arguments))
        LanguageIndex = uint8_t(*lang);

    // The link counts as present for the first 6 ticks.
    Comms.Link.LinkWatchdog = 18;

    ValidateParams(Params);
    ApplyLanguage();
    ImageToRecord(Params);
    History.Reset(UndoCtx);
}

void FormHlavPrivate::OpenPortAndLoaderSocket()
{
    // The port. A box about a port that cannot be opened (and one about a
    // settings file that could not be read) waits for the event loop: shown
    // here, its own event loop would run the main loop's first ticks before
    // the start-up has finished.
    Comms.Port.DataFolder = Folders.DataFolder;
    Comms.Port.FrameWaiting = [this] { FrameWaitingBetweenTicks(); };
    Comms.Link.PortErrorShown = 0;
    // Without a data folder (and no private runtime folder) the firmware
    // loader's socket has no place.
    const QString loaderPath = platform::LoaderSocketPath(Folders.DataFolder);
    // The firmware loader's messages, before the port is this copy's: a
    // record sent on by another copy for this port reaches it as soon as it
    // holds the port. Listening never waits, and the messages come from the
    // event loop, after the start-up; a socket that cannot be made is told
    // once the window is up. Without a place for it the box about the data
    // folder tells that loaders cannot reach the program.
    if (!loaderPath.isEmpty()) {
        DeferredMessages hold;
        platform::LoaderSocketError loaderError;
        if (!Comms.Loader.Listen(loaderPath,
                                 [this](uint32_t msg, int32_t w, int32_t l) { return LoaderMessage(msg, w, l); },
                                 &loaderError))
            ReportLoaderSocketProblem(loaderError, Lang.MessageSlots[msg::Title].trimmed());
        auto boxes = hold.Take();
        if (!boxes.empty())
            QTimer::singleShot(0, &q, [boxes] { ShowMessages(boxes); });
    }
    {
        DeferredMessages hold;
        // A data folder that could not be made, and a settings file that
        // could not be read, in the language now set.
        ReportUnmadeDataFolder(Folders, !loaderPath.isEmpty(), Lang.MessageSlots[msg::Title].trimmed());
        ReportUnreadSettings(Settings, Lang.MessageSlots[msg::Title].trimmed());
        ComPortOpen(PortCtx);
        auto boxes = hold.Take();
        if (!boxes.empty())
            QTimer::singleShot(0, &q, [boxes] { ShowMessages(boxes); });
    }
}

void FormHlavPrivate::ShowStartState(int storedPage)
{
    ApplyLanguage();
    RefreshPages();
    Comms.Link.Display.LabelVisible = false;
    Comms.Link.Display.GaugeVisible = false;
    Controls.LabelHlaseni->hide();
    Controls.CGaugeProgram->hide();
    Controls.LabelEeDataErr->hide();

    {
        auto ctx = SettingsCtx();
        CheckDiagnosticMode(ctx);
        ExtMon.Monitor.GlobalDiagnosticMode = Settings.DiagnosticMode;
        for (int i = 1; i <= 8; ++i)
            if (auto *label = q.findChild<QWidget *>(QStringLiteral("LabelTest%1").arg(i)))
                label->setVisible(Settings.DiagnosticMode != 0);
    }
    RecordToPagesAll();
    if (Pages && Controls.PageControl1->currentIndex() != storedPage && storedPage >= 0
        && storedPage < Controls.PageControl1->count() && Controls.PageControl1->isTabVisible(storedPage))
        Pages->ShowPage(storedPage);

    // Dropped parameter files open as whole files.
    q.setAcceptDrops(true);
    Controls.StatusBar1->SetPanelText(TStatusBar1::PanelHint, q.statusTip());
    Controls.StatusBar1->SetPanelText(TStatusBar1::PanelVersion, Status.VersionLine);
    if (Pages)
        UpdateTestButtons(*Pages);
    UpdateControls();
}

void FormHlavPrivate::InstallWindowWideHooks()
{
    // Keys for the map editors before the window handles them.
    qApp->installEventFilter(&q);
    // Qt's file dialogs show their columns whole in every language.
    platform::FitFileDialogColumns();
    // No dialog's file list opens a listed file.
    platform::ListFilesByNameInEveryDialog();
}

void FormHlavPrivate::ApplyLanguage()
{
    // The window follows what its texts need in the new language.
    const WindowLayoutState before = TakeLayoutState(&q);
    // The pages not shown take the last live frame in the language it was
    // shown in, before the captions of the new one are set.
    LiveView.ShowOnEveryPage();
    // Qt's own buttons and dialogs speak the language too.
    platform::UseQtTranslations(LanguageIndex);
    ::ApplyLanguage(Lang, Comms.Labels.LabelSpojeniVisible, MonitorLabels, [this] {
        ApplyLanguageMenus(&q, LanguageIndex);
        ApplyLanguageHints(&q, LanguageIndex);
        if (Pages)
            Pages->ApplyLanguageCaptions();
        // The live values above the pages at their widest.
        SetLiveLabelRoom(Controls.PanelLive, WidestLiveTexts(Lang.MessageSlots));
        platform::FitControls(Controls.PanelLive);
        // Every page's tab shown whole, without scrolling the tab row, also
        // the tabs that a page shows only in some settings (N2O).
        {
            std::vector<int> hidden;
            for (int i = 0; i < Controls.PageControl1->count(); ++i)
                if (!Controls.PageControl1->isTabVisible(i)) {
                    hidden.push_back(i);
                    Controls.PageControl1->setTabVisible(i, true);
                }
            // Where its screen is narrower than the row (a large font), the
            // row scrolls its tabs instead, so that the window fits.
            int room = QWIDGETSIZE_MAX;
            if (const QScreen *screen = q.screen())
                room = screen->availableGeometry().width() -
                       std::max(q.frameGeometry().width() - q.width(), kFrameAllowance) - kCentralMargins;
            Controls.PageControl1->setMinimumWidth(
                std::min(Controls.PageControl1->tabBar()->sizeHint().width() + 4, room));
            for (int i : hidden)
                Controls.PageControl1->setTabVisible(i, false);
        }
        q.setWindowTitle(platform::CaptionAsIs(::MainCaption(Lang)));
        if (ComMenuActions.ComMenuItemActions[0])
            RefreshComMenu();
    });
    FollowLayoutNeed(&q, before);
}

bool FormHlavPrivate::FormClose()
{
    qApp->removeEventFilter(&q);
    ComPortClose(PortCtx);
    EndPendingEdits();
    ValidateParams(Params);
    if (FormCreated) {
        auto ctx = SettingsCtx();
        const StoreSettingsResult stored = StoreSettings(ctx);
        InFormClose = true;
        // Ending with the session, nobody is there to answer.
        const bool close = EndingSession || CloseDespiteUnsavedSettings(stored, Lang.MessageSlots[msg::Title].trimmed());
        InFormClose = false;
        if (!close && !EndingSession) {
            // The user stays, to save the set elsewhere; what is on the disk
            // is as it was. The main loop opens the port again as after a
            // lost link.
            qApp->installEventFilter(&q);
            return false;
        }
        if (EndingSession)
            for (const QString &failure : stored.Failures)
                qWarning("Not saved: %s", qPrintable(failure));
    }
    Comms.Loader.Close();
    return true;
}

void TFormHlav::closeEvent(QCloseEvent *event)
{
    if (!d->Closed) {
        if (!d->MayCloseNow()) {
            event->ignore();
            return;
        }
        d->DismissCloseQuestion();
        d->Timer1->stop();
        if (!FormClose()) {
            d->Timer1->start();
            event->ignore();
            return;
        }
        d->Closed = true;
    }
    event->accept();
    // The main form's close ends the program, whatever other windows show.
    QCoreApplication::quit();
}

void TFormHlav::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The stored bounds were fitted before the layout had its last word on
    // the size (the language's captions come later): fit the window at the
    // size it shows with, before it is mapped, and once more when it is on
    // the screen with the frame a window manager gave it.
    if (!d->Shown) {
        d->Shown = true;
        FitWindowToScreen(this);
        FitOnScreenWhenExposed(this);
    }
}

void TFormHlav::Timer1Timer()
{
    // A box opened from inside the tick runs an event loop of its own, in
    // which this timer keeps firing: the tick must not run again inside
    // itself, so the boxes are held back and the nested ticks skipped.
    if (d->InTick_)
        return;
    d->RunLoopStep([](FormHlavPrivate &f) { MainLoopTick(f.LoopCtx); });
}

bool TFormHlav::InTick() const
{
    return d->InTick_;
}

void FormHlavPrivate::FrameWaitingBetweenTicks()
{
    // Inside a tick (a nested event loop) the frame waits for the next tick.
    if (InTick_) {
        Comms.Port.PortHandle.PauseWatch();
        return;
    }
    RunLoopStep([](FormHlavPrivate &f) { ComPortReceive(f.PortCtx); });
}

void FormHlavPrivate::RunLoopStep(void (*step)(FormHlavPrivate &))
{
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    };
    std::vector<platform::MessageRequest> boxes;
    {
        Guard guard(InTick_);
        DeferredMessages hold;
        step(*this);
        UpdateControls();
        boxes = hold.Take();
    }
    if (!boxes.empty())
        QTimer::singleShot(0, &q, [boxes] { ShowMessages(boxes); });
    FollowCloseQuestion();
}

TransferCommandContext FormHlavPrivate::CommandContext()
{
    return TransferCommandContext{Comms.Link, Params.Image, LinkGlue, Lang.MessageSlots[msg::FileName], [this] {
                                      EndPendingEdits();
                                      StoreActivePage();
                                  }};
}

void TFormHlav::MenuProgramClick()
{
    auto ctx = d->CommandContext();
    ProgramCommand(ctx);
    d->UpdateControls();
}

void TFormHlav::MenuVerifyClick()
{
    auto ctx = d->CommandContext();
    VerifyCommand(ctx);
    d->UpdateControls();
}

void TFormHlav::MenuReadClick()
{
    d->EndPendingEdits();
    auto ctx = d->CommandContext();
    ReadCommand(ctx);
    d->UpdateControls();
}

void TFormHlav::SpeedButtonZpetClick()
{
    // What the user did last is recorded first, so that it is what goes.
    d->EndPendingEdits();
    std::optional<UpdatingGuard> restoring;
    if (d->Pages)
        restoring.emplace(*d->Pages);
    d->History.Undo(d->UndoCtx);
}

void TFormHlav::SpeedButtonZnovuClick()
{
    d->EndPendingEdits();
    std::optional<UpdatingGuard> restoring;
    if (d->Pages)
        restoring.emplace(*d->Pages);
    d->History.Redo(d->UndoCtx);
}

int32_t FormHlavPrivate::LoaderMessage(uint32_t msg, int32_t wparam, int32_t lparam)
{
    if (msg == platform::kMsgMonitorChar) {
        MonitorCharMessage(Comms.MonitorLine, wparam);
        return 1;
    }
    if (msg != platform::kMsgPortControl)
        return 0;
    // The loader waits for the answer: a box that anything here raises is
    // shown after it, never in its way.
    DeferredMessages hold;
    const int32_t answer = PortControlMessage(PortCtx, Comms.Lent, HandOverGlue, wparam, lparam);
    UpdateControls();
    auto boxes = hold.Take();
    if (!boxes.empty())
        QTimer::singleShot(0, &q, [boxes] { ShowMessages(boxes); });
    // A hand-over may take the place of a programming run.
    FollowCloseQuestion();
    return answer;
}

void FormHlavPrivate::StoreActivePage()
{
    if (Pages)
        Pages->StoreActivePage();
}

void FormHlavPrivate::RefreshPages()
{
    // ParamRecord from the image, then the active page's controls.
    if (Pages)
        Pages->RefreshPages();
    else
        ImageToRecord(Params);
}

void FormHlavPrivate::RecordToPagesAll()
{
    if (Pages)
        Pages->RecordToPages(-1);
}

void FormHlavPrivate::LoadInjectionMapsFromImage(int block)
{
    if (Pages)
        Pages->LoadInjectionMapsFromImage(block);
}

void FormHlavPrivate::ShowPage(int page)
{
    if (Pages)
        Pages->ShowPage(page);
    else
        Params.CurrentPage = page;
}

void FormHlavPrivate::PollDeferredEdit()
{
    if (Pages)
        Pages->PollDeferredEdit();
}

void FormHlavPrivate::ShowLivePage()
{
    if (Pages)
        Pages->ShowLivePage();
}

void FormHlavPrivate::EndPendingEdits()
{
    if (Pages)
        Pages->EndPendingEdits();
}

int FormHlavPrivate::InjectionMapShown()
{
    // The Injection page's map editor shows map 1 or 2 as its first two tables.
    TTab *tab = q.TabInjection();
    if (!tab || !Pages || Pages->CurrentPage() != PgInjection)
        return 0;
    if (tab->CurrentIndex() == 0)
        return 1;
    if (tab->CurrentIndex() == 1)
        return 2;
    return 0;
}

TTab *TFormHlav::TabAdvance() const
{
    return d->Pages ? d->Pages->Map(PageMap::Advance) : nullptr;
}

TTab *TFormHlav::TabInjection() const
{
    return d->Pages ? d->Pages->Map(PageMap::Injection) : nullptr;
}

SettingsContext FormHlavPrivate::SettingsCtx()
{
    return SettingsContext{Folders, Params, Lang.MessageSlots[msg::FileName], Settings, SettingsGlue,
                           MonitorLayoutLoaded};
}

FileCommandContext FormHlavPrivate::FileContext()
{
    return FileCommandContext{Params, Lang, Settings, DefaultFileName, FileGlue};
}

void FormHlavPrivate::MenuHistoryClick(int n)
{
    auto ctx = FileContext();
    MenuHistory(ctx, n);
}

bool TFormHlav::DropFiles(const QStringList &paths)
{
    const auto path = PickDroppedFile(paths);
    if (!path)
        return false;
    auto ctx = d->FileContext();
    // A file refused while a transfer runs leaves the dialogs where they
    // were: a Save must not start at a file the window's set is not from.
    if (!TransferHoldsTheSet(ctx)) {
        d->Settings.OpenDialogFileName = *path;
        d->Settings.SaveDialogFileName = *path;
    }
    OpenParamFile(ctx, *path);
    d->UpdateControls();
    return true;
}

void TFormHlav::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormHlav::dropEvent(QDropEvent *event)
{
    QStringList paths;
    // By their bytes: a name that is not UTF-8 is a good name too.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << platform::LocalFileOfUrl(url);
    event->acceptProposedAction();
    DropFiles(paths);
}

// ---- menu commands ----

void FormHlavPrivate::SetInjectionMode(int mode)
{
    Params.Image.SetByte(AdrbInjectionMode, uint8_t(mode));
    Params.Record.InjectionMode = mode;
}

void FormHlavPrivate::RecordInjectionMode()
{
    RecordToPagesAll();
    ValidateParams(Params);
    History.RecordAndProgram(UndoCtx);
}

void TFormHlav::Menu_Jet123NormalClick()
{
    d->EndPendingEdits();
    if (d->Params.Image.Byte(AdrbInjectionMode) == 2)
        CopyInjection1To2();
    d->SetInjectionMode(0);
    d->RecordInjectionMode();
}

void TFormHlav::Menu_Jet123CoupledClick()
{
    d->EndPendingEdits();
    if (d->Params.Image.Byte(AdrbInjectionMode) == 2)
        CopyInjection1To2();
    d->SetInjectionMode(1);
    // The re-sampled "Inj. 2" goes into the image with the mode, so that the
    // undo step and the unit get it.
    ResampleInjectionMap();
    RecordToImage(d->Params);
    d->RecordInjectionMode();
}

void TFormHlav::Menu_Jet123StejnyClick()
{
    d->EndPendingEdits();
    d->SetInjectionMode(2);
    d->RecordInjectionMode();
}

TuningPage *FormHlavPrivate::Tuning() const
{
    return Pages ? dynamic_cast<TuningPage *>(Pages->Page(PgTuning)) : nullptr;
}

InjectionPage *FormHlavPrivate::Injection() const
{
    return Pages ? dynamic_cast<InjectionPage *>(Pages->Page(PgInjection)) : nullptr;
}

bool FormHlavPrivate::TuningSwitchOn() const
{
    const TuningPage *page = Tuning();
    return (page ? page->SwitchOn() : std::nullopt).value_or(States.CheckBoxLadeniOn);
}

int FormHlavPrivate::TuningSourceIndex() const
{
    const TuningPage *page = Tuning();
    return (page ? page->SwitchSourceIndex() : std::nullopt).value_or(States.RadioGroupLadeniOnByTLSIndex);
}

void TFormHlav::MenuLadeniOnClick()
{
    // The check box's own click handler commits the change.
    TuningPage *page = d->Tuning();
    if (!page || !page->ClickSwitch())
        d->States.CheckBoxLadeniOn = !d->States.CheckBoxLadeniOn;
    d->UpdateTuningControls();
}

void FormHlavPrivate::UpdateTuningControls()
{
    States.CheckBoxLadeniOn = TuningSwitchOn();
    if (TuningPage *page = Tuning())
        page->UpdateTuningControls();
    Menus.Action(MainMenus::Item::MenuLadeniOn)->setChecked(States.CheckBoxLadeniOn);
}

void TFormHlav::CopyInjection1To2()
{
    if (InjectionPage *page = d->Injection())
        page->CopyInjection1To2();
}

void TFormHlav::ResampleInjectionMap()
{
    if (InjectionPage *page = d->Injection())
        page->ResampleInjectionMap();
}

void FormHlavPrivate::SetInjectionMapLook()
{
    if (InjectionPage *page = Injection())
        page->SetInjectionMapLook();
}

void FormHlavPrivate::UpdateBikeControls()
{
    if (auto *page = Pages ? dynamic_cast<BikePage *>(Pages->Page(PgBike)) : nullptr)
        page->UpdateBikeControls();
}

void TFormHlav::OpenExternalMonitor(int mode)
{
    // The monitor's window is made after the main form: a request before it
    // exists is dropped.
    if (!d->ExtMon.FormEM)
        return;
    ExtMonOpenContext ctx{d->Settings.ExtMonVisible, d->MonitorLayoutLoaded, d->Folders.MonitorIniPath,
                          &d->Comms.Labels.LabelSpojeniVisible,
                          [this] { d->Menus.Action(MainMenus::Item::MenuMonitorStore)->setEnabled(true); }};
    ::OpenExternalMonitor(*d->ExtMon.FormEM, ctx, mode);
}

void TFormHlav::StoreExternalMonitor()
{
    if (d->ExtMon.FormEM)
        StoreMonitorSet(d->ExtMon.FormEM->Img());
}

void FormHlavPrivate::OpenExternalMonitor(int mode)
{
    q.OpenExternalMonitor(mode);
}

bool FormHlavPrivate::ExtMonitorChecked() const
{
    return Controls.CheckBoxExtMonitor && Controls.CheckBoxExtMonitor->isChecked();
}

void FormHlavPrivate::UpdateLambdaBands()
{
    ::UpdateLambdaBands(LambdaBarPoints(Params.Image), States.CheckBoxProgHned,
                        LambdaBandControls{Controls.CGaugeLambda1, Controls.LabelLambda1Blue, Controls.LabelLambda1Green, Controls.LabelLambda1Red,
                                           Controls.CheckBoxProgHnedControl, Controls.LabelSnimacCmps});
}

void TFormHlav::MenuExtMonStoreClick()
{
    if (!d->MonitorLayoutLoaded)
        return;
    StoreExternalMonitor();
    // The window whose layout was stored comes to the front again.
    if (d->ExtMon.FormEM)
        d->ExtMon.FormEM->show();
}

void FormHlavPrivate::MenuMonitorSetClick(QAction *sender)
{
    if (sender == Menus.Action(MainMenus::Item::MenuMonitorSet0))
        OpenExternalMonitor(MonOpenEmptyLayout);
    else if (sender == Menus.Action(MainMenus::Item::MenuMonitorSet1))
        OpenExternalMonitor(MonOpenBuiltIn1);
    else if (sender == Menus.Action(MainMenus::Item::MenuMonitorSet2))
        OpenExternalMonitor(MonOpenBuiltIn2);
    else if (sender == Menus.Action(MainMenus::Item::MenuMonitorSet3))
        OpenExternalMonitor(MonOpenBuiltIn3);
}

void TFormHlav::MenuLanguageClick(int language)
{
    // The refresh below takes the record from the image.
    d->EndPendingEdits();
    LanguageIndex = uint8_t(language);
    d->ApplyLanguage();
    d->RefreshPages();
}

void TFormHlav::MenuContensClick()
{
    // The manual opens in the desktop's viewer, and only when it is there.
    const QString path = ::ManualPath(QCoreApplication::applicationDirPath(), d->Lang);
    const QFileInfo info(path);
    if (info.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    platform::ShowMessage(d->Lang.MessageSlots[msg::ManualOpenError], d->Lang.MessageSlots[msg::Title].trimmed());
}

MainFormPrint FormHlavPrivate::PrintCommand()
{
    PrintModeControls controls;
    controls.Hidden = {Controls.StatusBar1, q.findChild<QToolBar *>(QStringLiteral("ToolBar1")), Controls.LabelSpojeni};
    // The tool controls, the spinners and the live gauges are left off the
    // printed window.
    for (const char *name :
         {"GroupBoxToolBar", "UpDownStartJet", "UpDownTps0", "UpDownTps100", "ButtonTps0", "ButtonTps100",
          "UpDownAkcelPrah", "UpDownAkcelJet", "CheckBoxExtMonitor", "UpDownFan1", "UpDownFan2", "UpDownGas1",
          "UpDownGas2", "UpDownGasD", "UpDownGasT", "UpDownRetard1", "UpDownRetard2", "UpDownRetardD",
          "UpDownRetardT", "CGaugeRpm", "CGaugeTps", "CGaugeLambda1", "CGaugeVoda"})
        for (QWidget *w : q.findChildren<QWidget *>(QString::fromLatin1(name)))
            controls.Hidden.push_back(w);
    // The page prints whole, without the scroll bars it has in a small window.
    for (QScrollArea *area : Controls.PageControl1->findChildren<QScrollArea *>()) {
        controls.Hidden.push_back(area->verticalScrollBar());
        controls.Hidden.push_back(area->horizontalScrollBar());
    }
    controls.PageControl = Controls.PageControl1;
    if (Pages)
        for (int i = 0; i < kPrintPageCount && i < PageCount; ++i)
            controls.PageSheets[size_t(i)] = Pages->Sheet(i);
    MainFormPrint print(&q, std::move(controls), Params.CurrentPage, Lang.MessageSlots[msg::PrintStamp],
                        {Comms.Link.Display, Comms.Labels.LabelSpojeniVisible, Comms.Link.MessageCountdown, PrintMode});
    print.SetShowLabels([this] { UpdateControls(); });
    print.SetUpdateLambdaBands([this] { UpdateLambdaBands(); });
    return print;
}

void FormHlavPrivate::MenuPrintClick()
{
    MainFormPrint print = PrintCommand();
    print.SpeedButtonPrintClick([this](QPrinter &printer) { return q.ChoosePrinter(printer); });
    UpdateControls();
}

void FormHlavPrivate::MenuAboutClick()
{
    if (FormAbout)
        FormAbout->exec();
}

bool TFormHlav::eventFilter(QObject *watched, QEvent *event)
{
    // Files dragged anywhere over the window are the window's: an edit or
    // the memo under the pointer would take their names as text into the
    // parameter set. Dragged text stays the edits'.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *drag = static_cast<QDropEvent *>(event);
        if (w && w != this && w->window() == this && drag->mimeData() && drag->mimeData()->hasUrls()) {
            if (event->type() == QEvent::Drop)
                dropEvent(drag);
            else
                drag->acceptProposedAction();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // A key press travels from the focus widget up its parents; it is
        // taken once, at the focus widget.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && w == QApplication::focusWidget()) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Only the map editors' short-cut keys are taken (ShortCut
            // leaves every other key).
            const int vk = KeyNumber(platform::KeyFromQt(key->key()));
            if (vk && ShortCut(vk, key->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

std::optional<QString> TFormHlav::RunOpenDialog(const QString &fileName)
{
    QFileDialog dialog(this);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vrt"));
    dialog.setNameFilters({QStringLiteral("Ignition Parameters (*.vrt)"), QStringLiteral("All Files (*.*)")});
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> TFormHlav::RunSaveDialog(const QString &fileName, int)
{
    QFileDialog dialog(this);
    platform::ListFilesByName(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Save asks before a file is replaced, naming the file a link leads to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("vrt"));
    dialog.setNameFilters({QStringLiteral("Ignition Parameters (*.vrt)")});
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

bool TFormHlav::ChoosePrinter(QPrinter &printer)
{
    return RunPrintDialog(printer, this);
}

// ---- the commands, run by the window's insides ----

void TFormHlav::FormCreate() { d->FormCreate(); }
bool TFormHlav::FormClose() { return d->FormClose(); }

// The steps tests stand in for, as the insides take them.
std::optional<QString> FormHlavPrivate::RunOpenDialog(const QString &fileName)
{
    return q.RunOpenDialog(fileName);
}

std::optional<QString> FormHlavPrivate::RunSaveDialog(const QString &fileName, int filterIndex)
{
    return q.RunSaveDialog(fileName, filterIndex);
}
