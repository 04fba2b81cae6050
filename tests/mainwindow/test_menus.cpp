#include "extmonitor/monitor_window.h"
#include "mainwindow/core/file_commands.h"
#include "mainwindow/menus.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_place.h"
#include "support/lib/special_files.h"
#include "test_menus_rig.h"
#include "../support/texts_fit_report.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QCoreApplication>

namespace {

using MenuCommands = MainFormTest;

QString Utf8(const char *s) { return QString::fromUtf8(s); }

// Hides the tool tip and waits until it is gone (Qt lets it linger a moment
// after it is told to go).
void HideToolTip()
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) << "the tool tip did not go";
}

// The window shown at the size it opens with on a screen with room for it
// (the offscreen screen is narrower): its hint panel has its full width.
void ShowAtOpeningSize(QWidget &form)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    form.resize(LayoutNeed(&form));
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(MenuCommands, CaptionsChecksAndTheHiddenFrenchItemInEachLanguage)
{
    auto form = Start();
    struct Case {
        int language;
        const char *read, *file, *help, *english, *noLink;
    };
    const Case cases[] = {
        {0, "&Read", "&File", "&Help", "&English", "No connection with PC"},
        {1, "&Lesen", "&Datei", "&Hilfe", "&Englisch - English", "Keine Verbindung zum PC"},
        {2, "&Lire", "&Fichier", "&Aide", "&Anglais - English", "Pas de connexion avec le PC"},
        {3, "Cí&st", "&Soubor", "Nápověda", "&Anglicky - English", "Není spojení s PC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        form->MenuLanguageClick(c.language);
        EXPECT_EQ(LanguageIndex, c.language);
        EXPECT_EQ(Item(*form, "MenuRead")->text(), Utf8(c.read));
        EXPECT_EQ(Part<QPushButton>(*form, "ButtonRead")->text(), Utf8(c.read));
        EXPECT_EQ(Part<QMenu>(*form, "MenuFile")->title(), Utf8(c.file));
        EXPECT_EQ(Part<QMenu>(*form, "MenuHelp")->title(), Utf8(c.help));
        EXPECT_EQ(Item(*form, "MenuEnglish")->text(), Utf8(c.english));
        EXPECT_EQ(Item(*form, "MenuMonitorSet1")->text(), "Sada 1");
        EXPECT_EQ(Part<QLabel>(*form, "LabelSpojeni")->text(), Utf8(c.noLink));
        const std::array<QAction *, 4> items{Item(*form, "MenuEnglish"), Item(*form, "MenuGerman"),
                                             Item(*form, "MenuFrench"), Item(*form, "MenuCzech")};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items[size_t(i)]->isChecked(), i == c.language) << i;
        EXPECT_FALSE(Item(*form, "MenuFrench")->isVisible());
    }
    // The caption of the window follows the language too.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Torvik")));
}

TEST_F(MenuCommands, ButtonsAndMenuItemsShareTheirHints)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        EXPECT_EQ(Part<QPushButton>(*form, "ButtonRead")->toolTip(), Item(*form, "MenuRead")->toolTip());
        EXPECT_EQ(Part<QPushButton>(*form, "ButtonProgram")->statusTip(), Item(*form, "MenuProgram")->statusTip());
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonOpen")->toolTip(), Item(*form, "MenuOpen")->toolTip());
        EXPECT_FALSE(Part<QPushButton>(*form, "ButtonRead")->toolTip().isEmpty());
    }
    form->MenuLanguageClick(LangEnglish);
    EXPECT_EQ(Part<QMenu>(*form, "MenuLanguage")->menuAction()->toolTip(), "Language");
    EXPECT_EQ(Part<QMenu>(*form, "MenuLanguage")->menuAction()->statusTip(), "Set English or German or French");
    EXPECT_EQ(Part<QCheckBox>(*form, "CheckBoxProgHned")->toolTip(), "Programming at once after change");
}

// A menu's hint stands in the status bar: its title on the menu bar shows
// it, and so does each item without a hint of its own, while an item with
// one shows that. No menu shows a tool tip of its own over its items; the
// hint of the item comes over it only where the status bar has to cut it.
TEST_F(MenuCommands, MenuHintsStandInTheStatusBarAndOverTheItemsOnlyWhereCut)
{
    auto form = Start();
    ShowAtOpeningSize(*form);
    HideToolTip();
    auto *status = Part<TStatusBar1>(*form, "StatusBar1");
    auto *bar = form->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    const auto hint = [&] { return status->PanelText(TStatusBar1::PanelHint); };
    const auto hoverTitle = [&](QMenu *menu) {
        const QPoint at = bar->actionGeometry(menu->menuAction()).center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        return hint();
    };
    // The hint of each item as the keys highlight them, the first ones first.
    const auto itemHints = [&](QMenu *menu, int count) {
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QStringList hints;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            hints << hint();
            const QPoint at = menu->actionGeometry(menu->activeAction()).center();
            QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
            QCoreApplication::sendEvent(menu, &help);
            const bool cut = !status->PanelLabel(TStatusBar1::PanelHint)->toolTip().isEmpty();
            EXPECT_EQ(QToolTip::isVisible(), cut) << menu->activeAction()->text().toStdString();
            if (cut) {
                EXPECT_EQ(QToolTip::text(), hint());
            }
            HideToolTip();
        }
        menu->hide();
        QCoreApplication::processEvents();
        return hints;
    };
    const QString language = Utf8("Set English or German or French");
    const QString czechLanguage = Utf8("Nastavení jazyka na angličtinu, češtinu nebo němčinu");
    const QString com = Utf8("Set number of com");
    const struct {
        int language;
        const char *menu;
        QString title;
        QStringList items;
    } cases[] = {
        // English, German and Czech: the French item is hidden.
        {0, "MenuLanguage", language, {language, language, language}},
        {3, "MenuLanguage", czechLanguage, {czechLanguage, czechLanguage, czechLanguage}},
        {0, "MenuCom", com, {com, com}},
        // The File menu has no hint: New has its own, New for the page none.
        {0, "MenuFile", QString(), {Utf8("Set default parameters"), QString()}},
        {0, "MenuDevice", QString(), {Utf8("Reading parameters from ignition")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " in language " + std::to_string(c.language));
        form->MenuLanguageClick(c.language);
        auto *menu = Part<QMenu>(*form, c.menu);
        ASSERT_NE(menu, nullptr);
        // From a title with another hint.
        hoverTitle(Part<QMenu>(*form, c.title.isEmpty() ? "MenuLanguage" : "MenuFile"));
        EXPECT_EQ(hoverTitle(menu), c.title);
        EXPECT_EQ(itemHints(menu, int(c.items.size())), c.items);
    }
}

// A menu item's hint that the status bar has to cut (a long French or Czech
// one in a narrow window) is readable whole in the item's tool tip; one that
// the status bar shows whole (in a wide window, or a short one at the size
// the window opens with) brings no tool tip over the items.
TEST_F(MenuCommands, AMenuItemWhoseHintTheStatusBarCutsShowsItWholeAsItsToolTip)
{
    auto form = Start();
    ShowAtOpeningSize(*form);
    const int opening = form->width();
    HideToolTip();
    auto *status = Part<TStatusBar1>(*form, "StatusBar1");
    auto *bar = form->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    const struct {
        int language;
        const char *menu, *item;
        int windowWidth; // 0: the width the window opens with
        bool cut;
    } cases[] = {
        {2, "MenuFile", "MenuNew", 640, true},      // "Reprogrammation des paramètres ..."
        {3, "MenuDevice", "MenuVerify", 640, true}, // "Ověření zda nastavené parametry ..."
        {3, "MenuDevice", "MenuVerify", 0, true},
        {3, "MenuDevice", "MenuVerify", 1900, false},
        {0, "MenuFile", "MenuNew", 0, false},       // "Set default parameters"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " in language " + std::to_string(c.language) + " at width "
                     + std::to_string(c.windowWidth));
        form->MenuLanguageClick(c.language);
        form->resize(c.windowWidth ? c.windowWidth : opening, form->height());
        QCoreApplication::processEvents();
        auto *menu = Part<QMenu>(*form, c.menu);
        QAction *item = Item(*form, c.item);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(item, nullptr);
        const QString whole = item->statusTip();
        ASSERT_FALSE(whole.isEmpty());
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // The mouse rests on the item: it is highlighted, its hint stands in
        // the status bar, and the tool tip comes.
        const QPoint at = menu->actionGeometry(item).center();
        QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &move);
        QCoreApplication::processEvents();
        ASSERT_EQ(menu->activeAction(), item);
        ASSERT_EQ(status->PanelText(TStatusBar1::PanelHint), whole);
        QLabel *panel = status->PanelLabel(TStatusBar1::PanelHint);
        ASSERT_EQ(panel->text() != whole, c.cut) << panel->text().toStdString();
        QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QCoreApplication::sendEvent(menu, &help);
        EXPECT_EQ(QToolTip::isVisible(), c.cut);
        if (c.cut) {
            EXPECT_EQ(QToolTip::text(), whole);
        }
        HideToolTip();
        menu->hide();
        QCoreApplication::processEvents();
    }
}

TEST_F(MenuCommands, ShortcutsOfTheLayout)
{
    auto form = Start();
    EXPECT_EQ(Item(*form, "MenuZpet")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Item(*form, "MenuZnovu")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(Item(*form, "MenuToolsMinus")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(Item(*form, "MenuToolsPlus")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Item(*form, "MenuLadeniOn")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(Item(*form, "MenuInterpol")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(Item(*form, "MenuContens")->shortcut(), QKeySequence(Qt::Key_F1));
    // The transfer items show their keys.
    EXPECT_EQ(Item(*form, "MenuRead")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(Item(*form, "MenuVerify")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(Item(*form, "MenuProgram")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_FALSE(Item(*form, "MenuMonitorStore")->isEnabled());
}

// The File menu's commands carry their keys.
TEST_F(MenuCommands, FileCommandsHaveTheirShortcuts)
{
    auto form = Start();
    const std::pair<const char *, QKeySequence> rows[] = {
        {"MenuNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"MenuNewActPage", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N)},
        {"MenuOpen", QKeySequence(Qt::Key_F3)},
        {"MenuOpenExeDir", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {"MenuOpenActPage", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"MenuSave", QKeySequence(Qt::Key_F2)},
        {"MenuSaveExeDir", QKeySequence(Qt::CTRL | Qt::Key_F2)},
    };
    for (const auto &[name, keys] : rows) {
        auto *a = form->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->shortcut(), keys) << name;
    }
}

// The tool bar's buttons say what the menu items they stand for say, in
// each language, without the accelerator marks.
TEST_F(MenuCommands, ToolBarTextsFollowTheLanguage)
{
    auto form = Start();
    struct Case {
        int language;
        const char *newText, *open, *save, *print, *undo, *redo;
    };
    const Case cases[] = {
        {0, "New", "Open", "Save", "Print", "Undo", "Redo"},
        {1, "Neu", "Öffnen", "Speichern", "Drucken", "Zurück", "Wieder"},
        {2, "Nouveau", "Ouvrir", "Mémoriser", "Imprimer", "Undo", "Redo"},
        {3, "Nový", "Otevřít", "Uložit", "Tisk", "Zpět", "Znovu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        form->MenuLanguageClick(c.language);
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonNew")->text(), Utf8(c.newText));
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonOpen")->text(), Utf8(c.open));
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonSave")->text(), Utf8(c.save));
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonPrint")->text(), Utf8(c.print));
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonZpet")->text(), Utf8(c.undo));
        EXPECT_EQ(Part<QToolButton>(*form, "SpeedButtonZnovu")->text(), Utf8(c.redo));
    }
}

// The window's own controls show its state as ControlsView says (whose
// rules the core's tests hold); here at a start without a unit.
TEST_F(MenuCommands, ControlsShowTheStateOfAStartWithoutAUnit)
{
    auto form = Start();
    ExpectControlsShow(*form, "at start");
    EXPECT_TRUE(Part<QLabel>(*form, "LabelHlaseni")->isHidden());
    EXPECT_EQ(Part<QProgressBar>(*form, "CGaugeProgram")->maximum(), 14);
    auto *bar = Part<TStatusBar1>(*form, "StatusBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->PanelText(TStatusBar1::PanelVersion).isEmpty());
    EXPECT_EQ(bar->PanelText(TStatusBar1::PanelStatus), "not connected");

    // The check box writes the flag the undo history reads.
    auto *box = Part<QCheckBox>(*form, "CheckBoxProgHned");
    box->setChecked(true);
    EXPECT_TRUE(form->State().States.CheckBoxProgHned);
    box->setChecked(false);
    EXPECT_FALSE(form->State().States.CheckBoxProgHned);
    ExpectControlsShow(*form, "after the check box");
}

TEST_F(MenuCommands, InjectionModeItemsCopyAndResampleAsTheModeWas)
{
    auto form = Start();
    form->Menu_Jet123StejnyClick();
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbInjectionMode), 2);
    EXPECT_TRUE(form->InjectionSteps.empty());
    // From "1=2" to "Normal": map 1 is copied into map 2 first.
    form->Menu_Jet123NormalClick();
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbInjectionMode), 0);
    EXPECT_EQ(form->State().Params.Record.InjectionMode, 0);
    ASSERT_EQ(form->InjectionSteps.size(), 1u);
    EXPECT_STREQ(form->InjectionSteps[0], "copy");
    // From "Normal" to "Coupled": nothing copied, one map re-sampled.
    form->InjectionSteps.clear();
    form->Menu_Jet123CoupledClick();
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbInjectionMode), 1);
    ASSERT_EQ(form->InjectionSteps.size(), 1u);
    EXPECT_STREQ(form->InjectionSteps[0], "resample");
}

TEST_F(MenuCommands, ExternalMonitorItems)
{
    auto form = Start();
    Item(*form, "MenuMonitorView")->trigger();
    Item(*form, "MenuMonitorLoad")->trigger();
    Item(*form, "MenuMonitorSet1")->trigger();
    Item(*form, "MenuMonitorSet2")->trigger();
    Item(*form, "MenuMonitorSet3")->trigger();
    Item(*form, "MenuMonitorSet0")->trigger();
    EXPECT_EQ(form->MonitorModes, (std::vector<int>{0, 1, -1, -2, -3, -1000}));
    // "Store monitor" does nothing until a layout was loaded.
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 0);
    TFormEM monitor(form->MonitorShared());
    form->SetExternalMonitor(&monitor);
    form->OpensTheMonitor = true;
    Item(*form, "MenuMonitorSet1")->trigger();
    ASSERT_EQ(form->State().MonitorLayoutLoaded, 1);
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 1);
    form->SetExternalMonitor(nullptr);
}

TEST_F(MenuCommands, MissingManualNamesTheManualOfTheLanguage)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        const QString name = form->State().Lang.MessageSlots[msg::Manual];
        ASSERT_FALSE(QFile::exists(ManualPath(QCoreApplication::applicationDirPath(), form->State().Lang)));
        boxes.clear();
        form->MenuContensClick();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(name)) << boxes[0].text.toStdString();
    }
    EXPECT_EQ(form->State().Lang.MessageSlots[msg::Manual], "Torvik_cz.pdf");
}

TEST_F(MenuCommands, DroppedParameterFileOpensAsAWholeFile)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // A parameter file written by the program itself.
    const QString saved = files.path() + QStringLiteral("/Tuned.VRT");
    {
        auto writer = Start();
        writer->SaveAnswer = [&](const QString &, int) { return std::optional<QString>(saved); };
        Item(*writer, "MenuSave")->trigger();
        ASSERT_TRUE(QFile::exists(saved));
    }
    const QString text = files.path() + QStringLiteral("/notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    const QString folder = files.path() + QStringLiteral("/folder.vrt");
    ASSERT_TRUE(QDir().mkdir(folder));

    // A fresh window, so that the open is seen.
    auto form = Start();
    ASSERT_FALSE(form->windowTitle().contains(QStringLiteral("Tuned")));
    boxes.clear();
    EXPECT_TRUE(form->DropFiles({text, saved}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->State().Settings.Recent.MenuHistoryFiles[0], saved);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Tuned")));
    // Both file dialogs start at the dropped file.
    Item(*form, "MenuOpen")->trigger();
    Item(*form, "MenuSave")->trigger();
    ASSERT_EQ(form->OpenAskedWith.size(), 1u);
    ASSERT_EQ(form->SaveAskedWith.size(), 1u);
    EXPECT_EQ(form->OpenAskedWith[0], saved);
    EXPECT_EQ(form->SaveAskedWith[0], saved);

    EXPECT_FALSE(form->DropFiles({text}));
}

// A dropped ".vrt" that cannot be read (a folder, a FIFO, a device, a loop
// of links, nothing at all) is the one taken all the same: the reader tells
// why, at once, and the parameter file dropped behind it is not opened in
// its place.
TEST_F(MenuCommands, ADroppedVrtThatCannotBeReadIsToldAndNoOtherFileOpens)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString folder = files.filePath(QStringLiteral("x.vrt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = files.filePath(QStringLiteral("pipe.vrt"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString loop = files.filePath(QStringLiteral("loop.vrt"));
    ASSERT_TRUE(QFile::link(files.filePath(QStringLiteral("loop2.vrt")), loop));
    ASSERT_TRUE(QFile::link(loop, files.filePath(QStringLiteral("loop2.vrt"))));
    const QString missing = files.filePath(QStringLiteral("gone.vrt"));
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {folder, QStringLiteral("it is a folder")},
        {fifo, QStringLiteral("it is a pipe (FIFO), not a regular file")},
        {loop, QStringLiteral("too many levels of symbolic links")},
        {missing, QStringLiteral("there is no such file")},
    };
    auto form = Start();
    const QString good = WriteFileWith(*form, files.filePath(QStringLiteral("good.vrt")), {{AdrbBaseAdvance, 9}});
    ASSERT_NE(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        boxes.clear();
        testsupport::FifoWatch watch(fifo);
        EXPECT_TRUE(form->DropFiles({c.path, good}));
        EXPECT_FALSE(watch.Stop()) << "the drop waited for a writer";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Open file error!\nCannot open %1: %2").arg(c.path, c.reason));
        EXPECT_NE(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
        EXPECT_TRUE(form->State().Lang.MessageSlots[msg::FileName].isEmpty());
    }
}

TEST_F(MenuCommands, AFifoChosenToOpenIsToldAndExitStillCloses)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString fifo = files.filePath(QStringLiteral("pipe.vrt"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString expected = QStringLiteral("Open file error!\nCannot open %1: it is a pipe (FIFO), not a regular file")
                                 .arg(fifo);
    for (bool fromRecentList : {false, true}) {
        SCOPED_TRACE(fromRecentList ? "recent list" : "open dialog");
        // The recent files as the settings keep them: the file used last,
        // then the FIFO (item 1).
        if (fromRecentList)
            WriteSettings("MenuHistory00=" + files.filePath(QStringLiteral("now.vrt")).toUtf8() +
                          "\r\nMenuHistory01=" + fifo.toUtf8() + "\r\n");
        auto form = Start();
        if (!fromRecentList)
            form->OpenAnswer = [&](const QString &) { return std::optional<QString>(fifo); };
        boxes.clear();
        testsupport::FifoWatch watch(fifo);
        if (fromRecentList)
            Item(*form, "MenuHistory1")->trigger();
        else
            Item(*form, "MenuOpen")->trigger();
        EXPECT_FALSE(watch.Stop()) << "the open waited for a writer";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_TRUE(form->State().Lang.MessageSlots[msg::FileName].isEmpty());

        Item(*form, "MenuExit")->trigger();
        EXPECT_TRUE(form->State().Closed);
        EXPECT_FALSE(MainLoopTimer(*form)->isActive());
    }
}

TEST_F(MenuCommands, TuningSwitchAndModeChecksFollowThePages)
{
    auto form = Start();
    auto *tuningSwitch = Part<QCheckBox>(*form, "CheckBoxLadeniOn");
    ASSERT_NE(tuningSwitch, nullptr);
    // F6 toggles the switch and the menu's check mark together.
    const bool before = tuningSwitch->isChecked();
    Item(*form, "MenuLadeniOn")->trigger();
    EXPECT_NE(tuningSwitch->isChecked(), before);
    EXPECT_EQ(Item(*form, "MenuLadeniOn")->isChecked(), tuningSwitch->isChecked());
    EXPECT_EQ(form->State().States.CheckBoxLadeniOn, tuningSwitch->isChecked());
    form->MenuLadeniOnClick();
    EXPECT_EQ(tuningSwitch->isChecked(), before);
    EXPECT_EQ(Item(*form, "MenuLadeniOn")->isChecked(), before);

    // The injection-mode items are checked as the mode is.
    form->Menu_Jet123StejnyClick();
    EXPECT_TRUE(Item(*form, "Menu_Jet123Stejny")->isChecked());
    EXPECT_FALSE(Item(*form, "Menu_Jet123Normal")->isChecked());
    form->Menu_Jet123CoupledClick();
    EXPECT_TRUE(Item(*form, "Menu_Jet123Coupled")->isChecked());
    EXPECT_FALSE(Item(*form, "Menu_Jet123Stejny")->isChecked());
}

// Ctrl held on the Open or Save button starts both dialogs in the program's
// folder. Ctrl counts as the click's own event says: here the window
// system's idea of the keys (which on X11 lags behind its events) never
// hears of it, and a click that no event carries holds no Ctrl.
TEST_F(MenuCommands, CtrlOnTheOpenAndSaveButtonsCountsAsTheClickSays)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString there = files.path() + QStringLiteral("/there.vrt");
    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/data.vrt");
    auto form = Start();
    form->show();
    // Both dialogs start at a file of the user's.
    const auto startThere = [&] {
        SaveFile(*form, there);
        ASSERT_TRUE(QFile::exists(there));
        OpenFile(*form, there);
        form->SaveAnswer = nullptr;
        form->OpenAnswer = nullptr;
        form->OpenAskedWith.clear();
        form->SaveAskedWith.clear();
    };
    const auto click = [](QToolButton *button, Qt::KeyboardModifiers modifiers) {
        const QPointF at = QRectF(button->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QCoreApplication::sendEvent(button, &e);
        }
    };
    for (const char *name : {"SpeedButtonOpen", "SpeedButtonSave"}) {
        SCOPED_TRACE(name);
        startThere();
        auto *button = Part<QToolButton>(*form, name);
        const std::vector<QString> &asked =
            std::string_view(name) == "SpeedButtonOpen" ? form->OpenAskedWith : form->SaveAskedWith;
        click(button, Qt::NoModifier);
        click(button, Qt::ControlModifier);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], there);
        EXPECT_EQ(asked[1], programFolder);
        // A click of the program's own after a Ctrl click.
        startThere();
        click(button, Qt::ControlModifier);
        startThere();
        button->click();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], there);
    }
}

// A file's name shows as it is wherever the window shows it: in a recent
// file's item an '&' marks no letter, and in the caption a "[*]" is no
// placeholder, whichever way the caption was made (a save, a language
// switch, an open from the recent list).
TEST_F(MenuCommands, FileNamesShowAsTheyAreInTheRecentListAndTheCaption)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    auto form = Start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const auto caption = [&] { return form->windowHandle()->title(); };
    for (const char *name : {"R&D.vrt", "A && B.vrt", "v[*]2.vrt"}) {
        SaveFile(*form, files.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(caption().endsWith(QLatin1String(name))) << caption().toStdString();
    }
    const auto expectItem = [&](int n, const char *shown) {
        const QString text = Item(*form, ("MenuHistory" + std::to_string(n)).c_str())->text();
        EXPECT_EQ(textsfit::Shown(text), QString::fromLatin1(shown)) << text.toStdString();
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
    };
    expectItem(1, "1 A && B");
    expectItem(2, "2 R&D");
    form->MenuLanguageClick(LangGerman);
    EXPECT_TRUE(caption().endsWith(QStringLiteral("v[*]2.vrt"))) << caption().toStdString();
    Item(*form, "MenuHistory2")->trigger();
    EXPECT_TRUE(caption().endsWith(QStringLiteral("R&D.vrt"))) << caption().toStdString();
    expectItem(1, "1 v[*]2");
    expectItem(2, "2 A && B");
}

// Alt and a letter open the menu of the menu bar that holds the letter,
// also where a tool bar button holds it too; where two menus hold it, each
// press opens the next of them (Alt held down in an open menu leaves it
// open). A button's letter that no menu holds clicks the button.
TEST_F(MenuCommands, AltLettersOpenTheMenuBarsMenusFirst)
{
    auto form = Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key goes where the window system sends it: to an open menu, else
    // to the focus widget.
    const auto press = [&](Qt::Key key) {
        QWidget *to = QApplication::activePopupWidget();
        if (!to)
            to = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(to, key, Qt::AltModifier);
        QCoreApplication::processEvents();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            EXPECT_NE(menu->activeAction(), nullptr) << "the first item is highlighted";
        }
        return menu ? menu->objectName() : QString();
    };
    const auto closeMenus = [] {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::processEvents();
    };
    struct Case {
        int language;
        Qt::Key key;
        std::vector<QString> opened;
    };
    const Case cases[] = {
        {0, Qt::Key_F, {"MenuFile"}},
        {1, Qt::Key_S, {"MenuLanguage"}},
        // Cí&st and &Programovat on the tool bar.
        {3, Qt::Key_S, {"MenuFile", "MenuFile"}},
        {3, Qt::Key_P, {"MenuCom"}},
        // &Lire on the tool bar.
        {2, Qt::Key_L, {"MenuLanguage"}},
        // &Allumage and &Aide.
        {2, Qt::Key_A, {"MenuDevice", "MenuHelp", "MenuDevice"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", Alt+" << char(c.key));
        form->MenuLanguageClick(c.language);
        // The switch has reached every control before the user types.
        QCoreApplication::processEvents();
        std::vector<QString> opened;
        for (size_t i = 0; i < c.opened.size(); ++i)
            opened.push_back(press(c.key));
        EXPECT_EQ(opened, c.opened);
        closeMenus();
    }
    // From an open menu to another menu's letter.
    form->MenuLanguageClick(LangCzech);
    QCoreApplication::processEvents();
    EXPECT_EQ(press(Qt::Key_S), "MenuFile");
    EXPECT_EQ(press(Qt::Key_J), "MenuLanguage");
    closeMenus();
    // Alt alone closes an open menu.
    EXPECT_EQ(press(Qt::Key_S), "MenuFile");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Alt);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // &Verifikace: no Czech menu holds V.
    QSignalSpy verify(Part<QPushButton>(*form, "ButtonVerify"), &QPushButton::clicked);
    EXPECT_EQ(press(Qt::Key_V), QString());
    EXPECT_TRUE(verify.count() == 1 || verify.wait());
    closeMenus();
}

// Files dropped anywhere on the window open as files dropped on it: the
// memo and the edits, which take dropped text, never take a file's name
// into the parameter set. Dropped text stays theirs.
TEST_F(MenuCommands, FilesDroppedOnAnEditOrTheMemoOpenAsDroppedOnTheWindow)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    auto form = Start();
    const QString good = WriteFileWith(*form, files.filePath(QStringLiteral("good.vrt")), {{AdrbBaseAdvance, 9}});
    ASSERT_NE(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
    auto *memo = Part<QPlainTextEdit>(*form, "Memo1");
    ASSERT_NE(memo, nullptr);
    const QString memoBefore = memo->toPlainText();
    auto drop = [](QWidget *target, QMimeData *data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    };
    QMimeData withFile;
    withFile.setUrls({QUrl::fromLocalFile(good)});
    withFile.setText(QUrl::fromLocalFile(good).toString());
    drop(memo->viewport(), &withFile);
    EXPECT_EQ(memo->toPlainText(), memoBefore);
    EXPECT_EQ(form->State().Params.Image.Byte(AdrbBaseAdvance), 9);
    EXPECT_FALSE(form->State().Lang.MessageSlots[msg::FileName].isEmpty());

    QMimeData justText;
    justText.setText(QStringLiteral("note"));
    drop(memo->viewport(), &justText);
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("note")));
}
