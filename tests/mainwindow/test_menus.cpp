#include "hlav_test_access.h"
#include "mainwindow/menus.h"
#include "mainwindow/status_bar.h"
#include "support/lib/special_files.h"
#include "test_menus_rig.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

using MenuCommands = MainFormTest;

QString Utf8(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST_F(MenuCommands, CaptionsChecksAndTheHiddenFrenchItemInEachLanguage)
{
    auto form = Start();
    struct Case {
        int language;
        const char *read, *file, *help, *english;
    };
    const Case cases[] = {
        {0, "&Read", "&File", "&Help", "&English"},
        {1, "&Lesen", "&Datei", "&Hilfe", "&Englisch - English"},
        {2, "&Lire", "&Fichier", "&Aide", "&Englais - English"},
        {3, "Cí&st", "&Soubor", "Nápoveda", "&Anglicky - English"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        form->MenuLanguageClick(c.language);
        EXPECT_EQ(LanguageIndex, c.language);
        EXPECT_EQ(HlavTestAccess::Menus(*form).MenuRead->text(), Utf8(c.read));
        EXPECT_EQ(HlavTestAccess::Controls(*form).ButtonRead->text(), Utf8(c.read));
        EXPECT_EQ(HlavTestAccess::Menus(*form).MenuFile->title(), Utf8(c.file));
        EXPECT_EQ(HlavTestAccess::Menus(*form).MenuHelp->title(), Utf8(c.help));
        EXPECT_EQ(HlavTestAccess::Menus(*form).MenuEnglish->text(), Utf8(c.english));
        EXPECT_EQ(HlavTestAccess::Menus(*form).MenuMonitorSet1->text(), "Sada 1");
        const std::array<QAction *, 4> items{HlavTestAccess::Menus(*form).MenuEnglish, HlavTestAccess::Menus(*form).MenuGerman,
                                             HlavTestAccess::Menus(*form).MenuFrench, HlavTestAccess::Menus(*form).MenuCzech};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items[size_t(i)]->isChecked(), i == c.language) << i;
        EXPECT_FALSE(HlavTestAccess::Menus(*form).MenuFrench->isVisible());
    }
    // The caption of the window follows the language too.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Torvik")));
}

TEST_F(MenuCommands, ButtonsAndMenuItemsShareTheirHints)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        EXPECT_EQ(HlavTestAccess::Controls(*form).ButtonRead->toolTip(), HlavTestAccess::Menus(*form).MenuRead->toolTip());
        EXPECT_EQ(HlavTestAccess::Controls(*form).ButtonProgram->statusTip(), HlavTestAccess::Menus(*form).MenuProgram->statusTip());
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonOpen->toolTip(), HlavTestAccess::Menus(*form).MenuOpen->toolTip());
        EXPECT_FALSE(HlavTestAccess::Controls(*form).ButtonRead->toolTip().isEmpty());
    }
    form->MenuLanguageClick(0);
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuLanguage->menuAction()->toolTip(), "Language");
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuLanguage->menuAction()->statusTip(), "Set English or German or French");
    EXPECT_EQ(HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->toolTip(), "Programing at once after change");
}

TEST_F(MenuCommands, ShortcutsOfTheLayout)
{
    auto form = Start();
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuZpet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuZnovu->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuToolsMinus->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuToolsPlus->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuLadeniOn->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuInterpol->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuContens->shortcut(), QKeySequence(Qt::Key_F1));
    // The transfer items show their keys.
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuRead->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuVerify->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuProgram->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_FALSE(HlavTestAccess::Menus(*form).MenuMonitorStore->isEnabled());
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
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonNew->text(), Utf8(c.newText));
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonOpen->text(), Utf8(c.open));
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonSave->text(), Utf8(c.save));
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonPrint->text(), Utf8(c.print));
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonZpet->text(), Utf8(c.undo));
        EXPECT_EQ(HlavTestAccess::Controls(*form).SpeedButtonZnovu->text(), Utf8(c.redo));
    }
}

TEST_F(MenuCommands, ControlsFollowTheLinkState)
{
    auto form = Start();
    struct Case {
        int progress;
        int shown;
    };
    // The gauge holds a progress outside its range at the nearer end.
    for (const Case c : {Case{5, 5}, Case{20, 14}, Case{-3, 0}, Case{14, 14}}) {
        HlavTestAccess::Link(*form).Display.Progress = c.progress;
        HlavTestAccess::UpdateControls(*form);
        EXPECT_EQ(HlavTestAccess::Controls(*form).CGaugeProgram->value(), c.shown) << c.progress;
        EXPECT_EQ(HlavTestAccess::Controls(*form).CGaugeProgram->maximum(), 14);
    }
    form->show();
    HlavTestAccess::Link(*form).Display.Text = QStringLiteral("Program error!");
    HlavTestAccess::Link(*form).Display.Colour = tc::clRed;
    HlavTestAccess::Link(*form).Display.LabelVisible = true;
    HlavTestAccess::Link(*form).Display.GaugeVisible = true;
    HlavTestAccess::Labels(*form).LabelSpojeniVisible = true;
    HlavTestAccess::Status(*form).LabelCom = QStringLiteral("COM= COM4");
    HlavTestAccess::States(*form).UndoEnabled = true;
    HlavTestAccess::States(*form).RedoEnabled = false;
    HlavTestAccess::States(*form).CheckBoxProgHned = true;
    HlavTestAccess::UpdateControls(*form);
    EXPECT_EQ(HlavTestAccess::Controls(*form).LabelHlaseni->text(), "Program error!");
    EXPECT_TRUE(HlavTestAccess::Controls(*form).LabelHlaseni->isVisible());
    EXPECT_EQ(HlavTestAccess::Controls(*form).LabelHlaseni->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(HlavTestAccess::Controls(*form).CGaugeProgram->isVisible());
    EXPECT_TRUE(HlavTestAccess::Controls(*form).LabelSpojeni->isVisible());
    EXPECT_EQ(HlavTestAccess::Controls(*form).LabelComPort->text(), "COM= COM4");
    EXPECT_TRUE(HlavTestAccess::Controls(*form).SpeedButtonZpet->isEnabled());
    EXPECT_FALSE(HlavTestAccess::Controls(*form).SpeedButtonZnovu->isEnabled());
    EXPECT_TRUE(HlavTestAccess::Menus(*form).MenuZpet->isEnabled());
    EXPECT_TRUE(HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->isChecked());
    EXPECT_FALSE(HlavTestAccess::Controls(*form).StatusBar1->PanelText(TStatusBar1::PanelVersion).isEmpty());
    EXPECT_EQ(HlavTestAccess::Controls(*form).StatusBar1->PanelText(TStatusBar1::PanelStatus), "not connected");

    // The check box writes the flag the undo history reads.
    HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->setChecked(false);
    EXPECT_FALSE(HlavTestAccess::States(*form).CheckBoxProgHned);

    HlavTestAccess::Link(*form).Display.LabelVisible = false;
    HlavTestAccess::Labels(*form).LabelSpojeniVisible = false;
    HlavTestAccess::UpdateControls(*form);
    EXPECT_FALSE(HlavTestAccess::Controls(*form).LabelHlaseni->isVisible());
    EXPECT_FALSE(HlavTestAccess::Controls(*form).LabelSpojeni->isVisible());
    form->hide();
}

TEST_F(MenuCommands, InjectionModeItemsCopyAndResampleAsTheModeWas)
{
    auto form = Start();
    form->Menu_Jet123StejnyClick();
    EXPECT_EQ(form->Params.Image.Byte(AdrbInjectionMode), 2);
    EXPECT_TRUE(form->InjectionSteps.empty());
    // From "1=2" to "Normal": map 1 is copied into map 2 first.
    form->Menu_Jet123NormalClick();
    EXPECT_EQ(form->Params.Image.Byte(AdrbInjectionMode), 0);
    EXPECT_EQ(form->Params.Record.InjectionMode, 0);
    ASSERT_EQ(form->InjectionSteps.size(), 1u);
    EXPECT_STREQ(form->InjectionSteps[0], "copy");
    // From "Normal" to "Coupled": nothing copied, one map re-sampled.
    form->InjectionSteps.clear();
    form->Menu_Jet123CoupledClick();
    EXPECT_EQ(form->Params.Image.Byte(AdrbInjectionMode), 1);
    ASSERT_EQ(form->InjectionSteps.size(), 1u);
    EXPECT_STREQ(form->InjectionSteps[0], "resample");
}

TEST_F(MenuCommands, ExternalMonitorItems)
{
    auto form = Start();
    HlavTestAccess::Menus(*form).MenuMonitorView->trigger();
    HlavTestAccess::Menus(*form).MenuMonitorLoad->trigger();
    HlavTestAccess::Menus(*form).MenuMonitorSet1->trigger();
    HlavTestAccess::Menus(*form).MenuMonitorSet2->trigger();
    HlavTestAccess::Menus(*form).MenuMonitorSet3->trigger();
    HlavTestAccess::Menus(*form).MenuMonitorSet0->trigger();
    EXPECT_EQ(form->MonitorModes, (std::vector<int>{0, 1, -1, -2, -3, -1000}));
    // "Store monitor" does nothing until a layout was loaded.
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 0);
    HlavTestAccess::MonitorLayoutLoaded(*form) = 1;
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 1);
}

TEST_F(MenuCommands, MissingManualNamesTheManualOfTheLanguage)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        const QString name = HlavTestAccess::Lang(*form).MessageSlots[msg::Manual];
        ASSERT_FALSE(QFile::exists(HlavTestAccess::ManualPath(*form)));
        boxes.clear();
        form->MenuContensClick();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(name)) << boxes[0].text.toStdString();
    }
    EXPECT_EQ(HlavTestAccess::Lang(*form).MessageSlots[msg::Manual], "Torvik_cz.pdf");
}

TEST_F(MenuCommands, DroppedParameterFileOpensAsAWholeFile)
{
    auto form = Start();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // A parameter file written by the program itself.
    const QString saved = files.path() + QStringLiteral("/Tuned.VRT");
    HlavTestAccess::SaveDialogAnswer(*form) = [&](const QString &, int) { return std::optional<QString>(saved); };
    HlavTestAccess::Menus(*form).MenuSave->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    const QString text = files.path() + QStringLiteral("/notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    const QString folder = files.path() + QStringLiteral("/folder.vrt");
    ASSERT_TRUE(QDir().mkdir(folder));

    EXPECT_EQ(HlavTestAccess::PickDroppedFile({text, folder, saved}), saved);
    EXPECT_FALSE(HlavTestAccess::PickDroppedFile({text, folder}).has_value());
    EXPECT_FALSE(HlavTestAccess::PickDroppedFile({}).has_value());

    // A new set first, so that the open is seen.
    HlavTestAccess::Lang(*form).MessageSlots[msg::FileName].clear();
    HlavTestAccess::Settings(*form).Recent = RecentFileList{};
    boxes.clear();
    EXPECT_TRUE(form->DropFiles({text, saved}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(HlavTestAccess::Settings(*form).OpenDialogFileName, saved);
    EXPECT_EQ(HlavTestAccess::Settings(*form).SaveDialogFileName, saved);
    EXPECT_EQ(HlavTestAccess::Settings(*form).Recent.MenuHistoryFiles[0], saved);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Tuned")));

    EXPECT_FALSE(form->DropFiles({text, folder}));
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
        auto form = Start();
        if (fromRecentList) {
            AddRecentFile(HlavTestAccess::Settings(*form).Recent, fifo);
            AddRecentFile(HlavTestAccess::Settings(*form).Recent, files.filePath(QStringLiteral("now.vrt")));
        } else {
            HlavTestAccess::OpenDialogAnswer(*form) = [&](const QString &) { return std::optional<QString>(fifo); };
        }
        boxes.clear();
        testsupport::FifoWatch watch(fifo);
        if (fromRecentList)
            HlavTestAccess::Menus(*form).MenuHistory[1]->trigger();
        else
            HlavTestAccess::Menus(*form).MenuOpen->trigger();
        EXPECT_FALSE(watch.Stop()) << "the open waited for a writer";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_TRUE(HlavTestAccess::Lang(*form).MessageSlots[msg::FileName].isEmpty());

        HlavTestAccess::Menus(*form).MenuExit->trigger();
        EXPECT_TRUE(HlavTestAccess::Closed(*form));
        EXPECT_FALSE(HlavTestAccess::Timer1(*form)->isActive());
    }
}

TEST_F(MenuCommands, TuningSwitchAndModeChecksFollowThePages)
{
    auto form = Start();
    if (!HlavTestAccess::Tuning(*form) || !HlavTestAccess::Injection(*form))
        GTEST_SKIP() << "the Tuning or Injection page is not built";
    // F6 toggles the switch and the menu's check mark together.
    const bool before = HlavTestAccess::TuningSwitchOn(*form);
    HlavTestAccess::Menus(*form).MenuLadeniOn->trigger();
    EXPECT_NE(HlavTestAccess::TuningSwitchOn(*form), before);
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuLadeniOn->isChecked(), HlavTestAccess::TuningSwitchOn(*form));
    EXPECT_EQ(HlavTestAccess::States(*form).CheckBoxLadeniOn, HlavTestAccess::TuningSwitchOn(*form));
    form->MenuLadeniOnClick();
    EXPECT_EQ(HlavTestAccess::TuningSwitchOn(*form), before);
    EXPECT_EQ(HlavTestAccess::Menus(*form).MenuLadeniOn->isChecked(), before);

    // The injection-mode items are checked as the mode is.
    form->Menu_Jet123StejnyClick();
    EXPECT_TRUE(HlavTestAccess::Menus(*form).Menu_Jet123Stejny->isChecked());
    EXPECT_FALSE(HlavTestAccess::Menus(*form).Menu_Jet123Normal->isChecked());
    form->Menu_Jet123CoupledClick();
    EXPECT_TRUE(HlavTestAccess::Menus(*form).Menu_Jet123Coupled->isChecked());
    EXPECT_FALSE(HlavTestAccess::Menus(*form).Menu_Jet123Stejny->isChecked());
}
