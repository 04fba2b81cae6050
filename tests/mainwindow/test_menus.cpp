#include "hlav_test_access.h"
#include "mainwindow/menus.h"
#include "mainwindow/status_bar.h"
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
        EXPECT_EQ(form->Menus.MenuRead->text(), Utf8(c.read));
        EXPECT_EQ(form->Controls.ButtonRead->text(), Utf8(c.read));
        EXPECT_EQ(form->Menus.MenuFile->title(), Utf8(c.file));
        EXPECT_EQ(form->Menus.MenuHelp->title(), Utf8(c.help));
        EXPECT_EQ(form->Menus.MenuEnglish->text(), Utf8(c.english));
        EXPECT_EQ(form->Menus.MenuMonitorSet1->text(), "Sada 1");
        const std::array<QAction *, 4> items{form->Menus.MenuEnglish, form->Menus.MenuGerman,
                                             form->Menus.MenuFrench, form->Menus.MenuCzech};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items[size_t(i)]->isChecked(), i == c.language) << i;
        EXPECT_FALSE(form->Menus.MenuFrench->isVisible());
    }
    // The caption of the window follows the language too.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Torvik")));
}

TEST_F(MenuCommands, ButtonsAndMenuItemsShareTheirHints)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        EXPECT_EQ(form->Controls.ButtonRead->toolTip(), form->Menus.MenuRead->toolTip());
        EXPECT_EQ(form->Controls.ButtonProgram->statusTip(), form->Menus.MenuProgram->statusTip());
        EXPECT_EQ(form->Controls.SpeedButtonOpen->toolTip(), form->Menus.MenuOpen->toolTip());
        EXPECT_FALSE(form->Controls.ButtonRead->toolTip().isEmpty());
    }
    form->MenuLanguageClick(0);
    EXPECT_EQ(form->Menus.MenuLanguage->menuAction()->toolTip(), "Language");
    EXPECT_EQ(form->Menus.MenuLanguage->menuAction()->statusTip(), "Set English or German or French");
    EXPECT_EQ(form->Controls.CheckBoxProgHnedControl->toolTip(), "Programing at once after change");
}

TEST_F(MenuCommands, ShortcutsOfTheLayout)
{
    auto form = Start();
    EXPECT_EQ(form->Menus.MenuZpet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form->Menus.MenuZnovu->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(form->Menus.MenuToolsMinus->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form->Menus.MenuToolsPlus->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->Menus.MenuLadeniOn->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(form->Menus.MenuInterpol->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(form->Menus.MenuContens->shortcut(), QKeySequence(Qt::Key_F1));
    // The transfer items show their keys.
    EXPECT_EQ(form->Menus.MenuRead->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(form->Menus.MenuVerify->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(form->Menus.MenuProgram->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_FALSE(form->Menus.MenuMonitorStore->isEnabled());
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
        {2, "Nouveau", "Ouvrir", "Mcmoriser", "Imprimer", "Undo", "Redo"},
        {3, "Nový", "Otevřít", "Uložit", "Tisk", "Zpět", "Znovu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        form->MenuLanguageClick(c.language);
        EXPECT_EQ(form->Controls.SpeedButtonNew->text(), Utf8(c.newText));
        EXPECT_EQ(form->Controls.SpeedButtonOpen->text(), Utf8(c.open));
        EXPECT_EQ(form->Controls.SpeedButtonSave->text(), Utf8(c.save));
        EXPECT_EQ(form->Controls.SpeedButtonPrint->text(), Utf8(c.print));
        EXPECT_EQ(form->Controls.SpeedButtonZpet->text(), Utf8(c.undo));
        EXPECT_EQ(form->Controls.SpeedButtonZnovu->text(), Utf8(c.redo));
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
        form->Link.Display.Progress = c.progress;
        form->UpdateControls();
        EXPECT_EQ(form->Controls.CGaugeProgram->value(), c.shown) << c.progress;
        EXPECT_EQ(form->Controls.CGaugeProgram->maximum(), 14);
    }
    form->show();
    form->Link.Display.Text = QStringLiteral("Program error!");
    form->Link.Display.Colour = tc::clRed;
    form->Link.Display.LabelVisible = true;
    form->Link.Display.GaugeVisible = true;
    form->Labels.LabelSpojeniVisible = true;
    form->Status.LabelCom = QStringLiteral("COM= COM4");
    form->States.UndoEnabled = true;
    form->States.RedoEnabled = false;
    form->States.CheckBoxProgHned = true;
    form->UpdateControls();
    EXPECT_EQ(form->Controls.LabelHlaseni->text(), "Program error!");
    EXPECT_TRUE(form->Controls.LabelHlaseni->isVisible());
    EXPECT_EQ(form->Controls.LabelHlaseni->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(form->Controls.CGaugeProgram->isVisible());
    EXPECT_TRUE(form->Controls.LabelSpojeni->isVisible());
    EXPECT_EQ(form->Controls.LabelComPort->text(), "COM= COM4");
    EXPECT_TRUE(form->Controls.SpeedButtonZpet->isEnabled());
    EXPECT_FALSE(form->Controls.SpeedButtonZnovu->isEnabled());
    EXPECT_TRUE(form->Menus.MenuZpet->isEnabled());
    EXPECT_TRUE(form->Controls.CheckBoxProgHnedControl->isChecked());
    EXPECT_FALSE(form->Controls.StatusBar1->PanelText(TStatusBar1::PanelVersion).isEmpty());
    EXPECT_EQ(form->Controls.StatusBar1->PanelText(TStatusBar1::PanelStatus), "not connected");

    // The check box writes the flag the undo history reads.
    form->Controls.CheckBoxProgHnedControl->setChecked(false);
    EXPECT_FALSE(form->States.CheckBoxProgHned);

    form->Link.Display.LabelVisible = false;
    form->Labels.LabelSpojeniVisible = false;
    form->UpdateControls();
    EXPECT_FALSE(form->Controls.LabelHlaseni->isVisible());
    EXPECT_FALSE(form->Controls.LabelSpojeni->isVisible());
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
    form->Menus.MenuMonitorView->trigger();
    form->Menus.MenuMonitorLoad->trigger();
    form->Menus.MenuMonitorSet1->trigger();
    form->Menus.MenuMonitorSet2->trigger();
    form->Menus.MenuMonitorSet3->trigger();
    form->Menus.MenuMonitorSet0->trigger();
    EXPECT_EQ(form->MonitorModes, (std::vector<int>{0, 1, -1, -2, -3, -1000}));
    // "Store monitor" does nothing until a layout was loaded.
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 0);
    form->MonitorLayoutLoaded = 1;
    form->MenuExtMonStoreClick();
    EXPECT_EQ(form->Stored, 1);
}

TEST_F(MenuCommands, MissingManualNamesTheManualOfTheLanguage)
{
    auto form = Start();
    for (int language : {0, 3}) {
        form->MenuLanguageClick(language);
        const QString name = form->Lang.MessageSlots[msg::Manual];
        ASSERT_FALSE(QFile::exists(form->ManualPath()));
        boxes.clear();
        form->MenuContensClick();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(name)) << boxes[0].text.toStdString();
    }
    EXPECT_EQ(form->Lang.MessageSlots[msg::Manual], "Torvik_cz.pdf");
}

TEST_F(MenuCommands, DroppedParameterFileOpensAsAWholeFile)
{
    auto form = Start();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // A parameter file written by the program itself.
    const QString saved = files.path() + QStringLiteral("/Tuned.VRT");
    HlavTestAccess::SaveDialogAnswer(*form) = [&](const QString &, int) { return std::optional<QString>(saved); };
    form->Menus.MenuSave->trigger();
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
    form->Lang.MessageSlots[msg::FileName].clear();
    form->Settings.Recent = RecentFileList{};
    boxes.clear();
    EXPECT_TRUE(form->DropFiles({text, saved}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->Settings.OpenDialogFileName, saved);
    EXPECT_EQ(form->Settings.SaveDialogFileName, saved);
    EXPECT_EQ(form->Settings.Recent.MenuHistoryFiles[0], saved);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Tuned")));

    EXPECT_FALSE(form->DropFiles({text, folder}));
}

TEST_F(MenuCommands, TuningSwitchAndModeChecksFollowThePages)
{
    auto form = Start();
    if (!form->Tuning() || !form->Injection())
        GTEST_SKIP() << "the Tuning or Injection page is not built";
    // F6 toggles the switch and the menu's check mark together.
    const bool before = form->TuningSwitchOn();
    form->Menus.MenuLadeniOn->trigger();
    EXPECT_NE(form->TuningSwitchOn(), before);
    EXPECT_EQ(form->Menus.MenuLadeniOn->isChecked(), form->TuningSwitchOn());
    EXPECT_EQ(form->States.CheckBoxLadeniOn, form->TuningSwitchOn());
    form->MenuLadeniOnClick();
    EXPECT_EQ(form->TuningSwitchOn(), before);
    EXPECT_EQ(form->Menus.MenuLadeniOn->isChecked(), before);

    // The injection-mode items are checked as the mode is.
    form->Menu_Jet123StejnyClick();
    EXPECT_TRUE(form->Menus.Menu_Jet123Stejny->isChecked());
    EXPECT_FALSE(form->Menus.Menu_Jet123Normal->isChecked());
    form->Menu_Jet123CoupledClick();
    EXPECT_TRUE(form->Menus.Menu_Jet123Coupled->isChecked());
    EXPECT_FALSE(form->Menus.Menu_Jet123Stejny->isChecked());
}
