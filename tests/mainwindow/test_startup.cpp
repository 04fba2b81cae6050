#include "extmonitor/indicator_dialog.h"
#include "extmonitor/live_value_picker.h"
#include "extmonitor/monitor_window.h"
#include "mainwindow/about_window.h"
#include "mainwindow/app.h"
#include "mainwindow/core/ini_file.h"
#include "mainwindow/core/main_state.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/hlav.h"
#include "window_parts.h"
#include "mapeditor/tab.h"
#include "pages/pages.h"
#include "platform/messages.h"
#include "platform/termination_signals.h"
#include "support/lib/wait_until.h"
#include "texts/lngstr.h"
#include "support/lib/child_test_run.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <stdexcept>

namespace {

// Every start-up test runs with its own empty data folder.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        LanguageIndex = LangEnglish;
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    std::unique_ptr<TFormHlav> Start(const QStringList &args)
    {
        auto form = std::make_unique<TFormHlav>();
        form->SetArguments(args);
        form->FormCreate();
        return form;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(StartUp, CaptionAndDataFolderOfAFreshStart)
{
    auto form = Start({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  Torvik       "));
    EXPECT_EQ(form->State().Folders.DataFolder, dir.path() + QStringLiteral("/Marvolen/Torvik/90/"));
    EXPECT_TRUE(form->State().DefaultFileName.endsWith(QStringLiteral("/data.vrt")));
    EXPECT_EQ(form->State().Params.ComPort, 1);
    EXPECT_EQ(form->State().Params.Image.Byte(950), 0);
}

TEST_F(StartUp, CommandLineWordChoosesTheLanguageExactly)
{
    struct Case {
        const char *word;
        int language;
    };
    // The settings gave Czech; only an exact word overrides it.
    for (const Case &c : {Case{"DEUTSCH", 1}, Case{"FRENCH", 2}, Case{"ENGLISH", 0},
                          Case{"deutsch", 3}, Case{"Cesky", 3}}) {
        LanguageIndex = LangCzech;
        auto form = Start({QString::fromLatin1(c.word)});
        EXPECT_EQ(LanguageIndex, c.language) << c.word;
        EXPECT_EQ(form->State().Lang.MessageSlots[msg::Manual],
                  QString::fromLatin1(std::array{"Torvik_en.pdf", "Torvik_de.pdf", "Torvik_fr.pdf",
                                                 "Torvik_cz.pdf"}[size_t(c.language)]))
            << c.word;
    }
}

// Qt's own texts (the standard buttons of a message box, the columns of the
// file dialog) speak the interface language from the start and follow a
// language switch.
TEST_F(StartUp, QtsOwnTextsSpeakTheInterfaceLanguage)
{
    struct Texts {
        const char *cancel;
        const char *dateColumn;
    };
    const Texts kTexts[4] = {{"Cancel", "Date Modified"},
                             {"Abbrechen", "Änderungsdatum"},
                             {"Annuler", "Dernière modification"},
                             {"Zrušit", "Datum změny"}};
    const auto expectIn = [&](int language, const char *when) {
        const QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), kTexts[language].cancel) << when;
        const QFileSystemModel files;
        EXPECT_EQ(files.headerData(3, Qt::Horizontal).toString().toStdString(), kTexts[language].dateColumn)
            << when;
    };
    {
        auto form = Start({QStringLiteral("DEUTSCH")});
        expectIn(1, "German start");
        form->MenuLanguageClick(LangEnglish);
        expectIn(0, "switched to English");
        form->MenuLanguageClick(LangCzech);
        expectIn(3, "switched to Czech");
    }
    auto form = Start({QStringLiteral("FRENCH")});
    expectIn(2, "French start");
    form->MenuLanguageClick(LangEnglish);
}

// The file dialog in German and in French shows its places and columns
// whole: every place of the side bar, every header and every entry of the
// size, type and date columns, and the name column keeps room.
TEST_F(StartUp, TheFileDialogShowsItsPlacesAndColumnsWhole)
{
    for (const char *language : {"DEUTSCH", "FRENCH"}) {
    SCOPED_TRACE(language);
    auto form = Start({QString::fromLatin1(language)});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"a.vrt", "bike with a longer name.vrt"}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MARVOLEN_KEY 90");
    }
    QDir().mkdir(folder.filePath(QStringLiteral("Unterordner")));
    QFileDialog dialog(form.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(folder.path());
    dialog.show();
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil("the folder's three entries in the dialog", [&] {
        return tree->model() && tree->model()->rowCount(tree->rootIndex()) == 3;
    }));
    const QHeaderView *header = tree->header();
    // A text and the margins the style keeps around it in a cell or a header.
    const auto room = [](const QWidget *w, const QString &text, QStyle::PixelMetric margin) {
        return w->fontMetrics().horizontalAdvance(text) + 2 * w->style()->pixelMetric(margin, nullptr, w);
    };
    // The details of the entries come in after their names, and the columns
    // follow them.
    ASSERT_TRUE(testsupport::WaitUntil("the entries' dates in the dialog", [&] {
        for (int row = 0; row < 3; ++row)
            if (tree->model()->index(row, 3, tree->rootIndex()).data().toString().isEmpty())
                return false;
        return true;
    }));
    EXPECT_TRUE(testsupport::WaitUntil("the dialog's columns as wide as their texts", [&] {
        for (int column = 1; column < 4; ++column) {
            if (header->sectionSize(column)
                < room(header, tree->model()->headerData(column, Qt::Horizontal).toString(), QStyle::PM_HeaderMargin))
                return false;
            for (int row = 0; row < 3; ++row)
                if (header->sectionSize(column) < room(tree, tree->model()->index(row, column, tree->rootIndex()).data().toString(),
                                                       QStyle::PM_FocusFrameHMargin))
                    return false;
        }
        return true;
    }));
    for (int column = 1; column < 4; ++column) {
        const QString title = tree->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), room(header, title, QStyle::PM_HeaderMargin)) << title.toStdString();
        for (int row = 0; row < 3; ++row) {
            const QString text = tree->model()->index(row, column, tree->rootIndex()).data().toString();
            EXPECT_GE(header->sectionSize(column), room(tree, text, QStyle::PM_FocusFrameHMargin))
                << title.toStdString() << ": " << text.toStdString();
        }
    }
    EXPECT_GE(header->sectionSize(0), room(tree, QStringLiteral("bike with a longer name.vrt"), QStyle::PM_FocusFrameHMargin) + tree->iconSize().width());
    EXPECT_LE(header->length(), tree->viewport()->width()) << "every column within the view";
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        EXPECT_GE(places->viewport()->width(), places->sizeHintForIndex(place).width())
            << place.data().toString().toStdString();
    }
    form->MenuLanguageClick(LangEnglish);
    }
}

TEST_F(StartUp, TheFirstTickComesOnlyFromTheEventLoop)
{
    auto form = Start({});
    EXPECT_EQ(form->State().Comms.Link.TickCount, 0);
    EXPECT_TRUE(MainLoopTimer(*form)->isActive());
    EXPECT_EQ(MainLoopTimer(*form)->interval(), 55);
    EXPECT_TRUE(testsupport::WaitUntil("a tick of the main loop's timer",
                                       [&] { return form->State().Comms.Link.TickCount >= 1; }));
}

TEST_F(StartUp, FormsAreCreatedInTheirOrder)
{
    AppForms forms = CreateForms();
    const std::vector<QWidget *> order = forms.Order();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_NE(dynamic_cast<TFormHlav *>(order[0]), nullptr);
    EXPECT_NE(dynamic_cast<TFormAbout *>(order[1]), nullptr);
    EXPECT_NE(dynamic_cast<TFormEM *>(order[2]), nullptr);
    EXPECT_NE(dynamic_cast<TFormCIDList *>(order[3]), nullptr);
    EXPECT_NE(dynamic_cast<TTFormIndiProp *>(order[4]), nullptr);
    // The main form's start-up has run before the other forms exist; then
    // it is handed the monitor and the About box, the monitor the picker.
    EXPECT_TRUE(forms.FormHlav->State().FormCreated);
    // The monitor's and the About box's commands show those forms.
    MainLoopTimer(*forms.FormHlav)->stop();
    Item(*forms.FormHlav, "MenuMonitorSet1")->trigger();
    EXPECT_TRUE(forms.FormEM->isVisible());
    forms.FormEM->hide();
    bool aboutShown = false;
    QTimer::singleShot(0, forms.FormAbout, [&] {
        aboutShown = forms.FormAbout->isVisible();
        forms.FormAbout->reject();
    });
    Item(*forms.FormHlav, "MenuAbout")->trigger();
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(forms.FormEM->Picker(), forms.FormCIDList);
    DestroyForms(forms);
    EXPECT_EQ(forms.FormHlav, nullptr);
}

// The page shown at close is the page shown at the next start, and the next
// close stores it again: also the N2O page, whose tab the start hides until
// the loaded set (power output 2 in the N2O mode, as the default set has
// it) shows it.
TEST_F(StartUp, ThePageShownAtCloseIsShownAtTheNextStart)
{
    const auto storedCode = [](const TFormHlav &form) {
        IniFile ini(form.State().Folders.ApplicationIniPath);
        if (!ini.Load())
            return -2;
        return ini.ReadInteger(QStringLiteral("BASIC"), QStringLiteral("PageControl1->ActivePageIndex"), -1);
    };
    for (int page = 0; page < PageCount; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const int code = page < 2 ? page : page == PgInjection ? 2 : page + 4;
        {
            auto form = Start({});
            ASSERT_EQ(form->State().Params.Record.PowerOut[1].OutMode, 3);
            auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            ASSERT_NE(tabs, nullptr);
            if (TTab *tab = form->TabInjection())
                tab->SelectTable(0);
            tabs->setCurrentIndex(page);
            ASSERT_EQ(tabs->currentIndex(), page);
            form->FormClose();
            EXPECT_EQ(storedCode(*form), code);
        }
        auto form = Start({});
        EXPECT_EQ(form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), page);
        EXPECT_EQ(form->State().Params.CurrentPage, page);
        form->FormClose();
        EXPECT_EQ(storedCode(*form), code);
    }
}

TEST(Application, AnEscapingExceptionIsShownAndTheProgramGoesOn)
{
    std::vector<platform::MessageRequest> shown;
    auto old = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    EXPECT_FALSE(TApplication::CallGuarded([]() -> bool { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(TApplication::CallGuarded([] { return true; }));
    platform::SetMessageHandler(old);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("boom"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Torvik"));
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
}

// A logout, a shutdown or a kill (SIGTERM), the terminal going away
// (SIGHUP), or Ctrl+C in it (SIGINT), ends the program as File > Exit does:
// the settings and the last parameter set are stored, and nothing is asked.
TEST_F(StartUp, SigtermAndSighupEndTheProgramAsExitDoes)
{
    std::vector<platform::MessageRequest> asked;
    auto old = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        asked.push_back(r);
        return platform::MsgResult::No;
    });
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        AppForms forms = CreateForms();
        auto ending = EndSessionOnSignals(*forms.FormHlav);
        forms.FormHlav->show();
        // An unsaved change: a dropped set with another base advance.
        const uint8_t advance = signal == SIGTERM ? 9 : signal == SIGHUP ? 11 : 13;
        const QString set = WriteFileWith(*forms.FormHlav, files.filePath(QStringLiteral("%1.vrt").arg(signal)),
                                          {{AdrbBaseAdvance, advance}});
        ASSERT_TRUE(forms.FormHlav->DropFiles({set}));
        ASSERT_EQ(forms.FormHlav->State().Params.Image.Byte(AdrbBaseAdvance), advance);
        QCoreApplication::processEvents();
        asked.clear();
        ::raise(signal);
        EXPECT_TRUE(testsupport::WaitUntil("the window closed by the signal",
                                           [&] { return forms.FormHlav->State().Closed; }));
        EXPECT_FALSE(forms.FormHlav->isVisible());
        EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
        const AppFolders folders = forms.FormHlav->State().Folders;
        ending.reset();
        DestroyForms(forms);

        DeviceImage stored;
        ExtraStoredBytesArray extra{};
        ASSERT_TRUE(LoadDefaultIni(folders.DefaultIniPath, stored, extra));
        EXPECT_EQ(stored.Byte(AdrbBaseAdvance), advance);
        IniFile ini(folders.ApplicationIniPath);
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.ReadString(QStringLiteral("BASIC"), QStringLiteral("File"), {}), set);
    }
    platform::SetMessageHandler(old);
}

// Ctrl+C twice in the terminal, or a kill while the close runs: the program
// ends as a clean end does (exit status 0, not killed by the signal), with
// the work stored. The whole run of the forms goes in a child process, whose
// end this test reads; a signal after the close has run (while the program
// tidies up) must not end it either.
TEST_F(StartUp, FurtherSignalsWaitForTheCloseAndTheEndIsClean)
{
    constexpr char kChild[] = "MARV_SIGNALS_CHILD";
    if (!qEnvironmentVariableIsSet(kChild)) {
        EXPECT_TRUE(testsupport::RunThisTestInAChild(testsupport::ChildTestEnvironment(), kChild));
        return;
    }
    // The start's box (no unit on the port) is answered.
    auto old = platform::SetMessageHandler([](const platform::MessageRequest &) { return platform::MsgResult::Ok; });
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    constexpr uint8_t kAdvance = 7;
    QString set;
    AppFolders folders;
    const int result = RunForms([&](AppForms &forms) {
        set = WriteFileWith(*forms.FormHlav, files.filePath(QStringLiteral("typed.vrt")),
                            {{AdrbBaseAdvance, kAdvance}});
        forms.FormHlav->DropFiles({set});
        folders = forms.FormHlav->State().Folders;
        // Once the loop runs: Ctrl+C, and a second one before the first
        // has been taken.
        QTimer::singleShot(0, [] {
            ::raise(SIGINT);
            ::raise(SIGINT);
        });
        // A loop that is never ended fails the test by its deadline.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    });
    // The close has run; the program is tidying up.
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    platform::SetMessageHandler(old);
    EXPECT_EQ(result, 0);
    DeviceImage stored;
    ExtraStoredBytesArray extra{};
    ASSERT_TRUE(LoadDefaultIni(folders.DefaultIniPath, stored, extra));
    EXPECT_EQ(stored.Byte(AdrbBaseAdvance), kAdvance);
}
