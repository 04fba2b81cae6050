// Where the main window comes up: stored bounds narrower than its layout,
// off every screen, or on the second of two screens, with the frame that the
// platform draws around it; on a laptop's screen, where every control and the
// status bar stay within reach in every language; and its width after a
// language switch. The placing cases run in a child run of this test
// program: on the offscreen platform with screens of its own, and on an
// X server with a window manager that draws frames when one can be had
// (MARV_TEST_X_DISPLAY names one; else Xvfb and openbox are started when
// installed; else that test is skipped).
#include "mapeditor/tab.h"
#include "support/desktop_look.h"
#include "support/lib/child_test_run.h"
#include "support/lib/framed_display.h"
#include "support/lib/wait_until.h"
#include "test_menus_rig.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <memory>

namespace {

constexpr char kChildMark[] = "MARV_WINDOW_PLACE_CHILD";
const char *const kLanguageWords[4] = {"ENGLISH", "DEUTSCH", "FRENCH", "CESKY"};

class WindowPlace : public MainFormTest {
protected:
    // The window of a start with the given application.ini lines, shown and
    // settled: exposed, framed and fitted.
    std::unique_ptr<RecordingForm> ShowWith(const QByteArray &basic, const char *language = nullptr)
    {
        if (!basic.isEmpty()) {
            QFile ini(InitAppFolders().ApplicationIniPath);
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[BASIC]\r\nComPort=-2\r\n" + basic);
        }
        auto form = std::make_unique<RecordingForm>();
        form->SetArguments(language ? QStringList{QString::fromLatin1(language)} : QStringList{});
        form->FormCreate();
        form->show();
        const auto framed = [&] {
            const QWindow *w = form->windowHandle();
            return w && w->isExposed() && form->frameGeometry() != form->geometry() && OnScreen(*form) != nullptr;
        };
        const auto turn = [] { QTest::qWait(10); };
        // On a heavily loaded X server a window mapped while the window
        // manager is busy can stay unframed; shown once more, it is framed
        // like any other. The place checks below hold for both.
        if (!testsupport::WaitUntil("the window framed", framed, turn, std::chrono::seconds(10))) {
            form->hide();
            EXPECT_TRUE(testsupport::WaitUntil("the window hidden",
                                               [&] { return !form->windowHandle() || !form->windowHandle()->isExposed(); },
                                               turn));
            form->show();
        }
        EXPECT_TRUE(testsupport::WaitUntil("the window framed", framed, turn)) << Describe(*form);
        Settle(*form);
        return form;
    }

    // Settled when the window manager has stopped moving the window: the
    // same place for a second (a loaded window manager answers late).
    static void Settle(const QWidget &form)
    {
        const auto place = [&] { return std::pair(form.frameGeometry(), form.geometry()); };
        auto last = place();
        auto since = std::chrono::steady_clock::now();
        EXPECT_TRUE(testsupport::WaitUntil(
            "the window manager done moving the window",
            [&] {
                if (place() != last) {
                    last = place();
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >= std::chrono::seconds(1);
            },
            [] { QTest::qWait(20); }));
    }

    // The screen that holds the whole window, frame included.
    static QScreen *OnScreen(const QWidget &form)
    {
        for (QScreen *s : QGuiApplication::screens())
            if (s->geometry().contains(form.frameGeometry()))
                return s;
        return nullptr;
    }

    static std::string Describe(const QWidget &form)
    {
        const QRect f = form.frameGeometry();
        const QRect g = form.geometry();
        return QStringLiteral("frame %1,%2 %3x%4, client %5,%6 %7x%8")
            .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
            .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
            .toStdString();
    }

    static QByteArray Bounds(int left, int top, int width, int height)
    {
        return QStringLiteral("Left=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
            .arg(left).arg(top).arg(width).arg(height)
            .toLatin1();
    }

    // The cases themselves, on whatever platform this run has.
    void PlaceCases()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        ASSERT_FALSE(screens.isEmpty());
        QScreen *first = screens.front();
        QScreen *last = screens.back();

        struct Case {
            const char *what;
            QByteArray basic;
            QScreen *screen;  // the window ends fully on this one
            bool widened;     // narrower than the layout: it grows
        };
        std::vector<Case> cases = {
            {"narrower than its layout, far right", Bounds(5000, 100, 900, 700), last, true},
            {"far left and below", Bounds(-5000, 5000, 1200, 700), first, false},
        };
        if (screens.size() > 1) {
            const QRect s = screens[1]->geometry();
            cases.push_back({"on the second screen", Bounds(s.x() + 40, s.y() + 60, 1200, 700), screens[1], false});
            cases.push_back({"over the edge to the second screen", Bounds(s.x() - 60, s.y() + 60, 1200, 700),
                             screens[1], false});
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

            QRect shown;
            {
                auto form = ShowWith(c.basic);
                EXPECT_EQ(OnScreen(*form), c.screen) << Describe(*form);
                if (c.widened) {
                    EXPECT_GT(form->width(), 900);
                }
                shown = form->geometry();
                form->FormClose();
            }
            // Stored at close and shown again at the same place.
            auto again = ShowWith(QByteArray());
            EXPECT_EQ(again->geometry(), shown) << Describe(*again);
            again->FormClose();
        }
        if (screens.size() > 1) {
            // Placed fully on the second screen, it is not moved at all.
            const QRect s = screens[1]->geometry();
            QTemporaryDir data;
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
            auto form = ShowWith(Bounds(s.x() + 40, s.y() + 60, 1200, 700));
            EXPECT_EQ(form->geometry().topLeft(), QPoint(s.x() + 40, s.y() + 60)) << Describe(*form);
            form->FormClose();
        }
    }

    // Whether a point of a page's sheet can be brought onto the screen's
    // work area inside the window, scrolling the page where it scrolls.
    static bool Reachable(QWidget *sheet, QPoint at, const QRect &area)
    {
        for (QWidget *w = sheet->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (auto *scroller = qobject_cast<QScrollArea *>(w); scroller && scroller->widget() == sheet) {
                scroller->ensureVisible(at.x(), at.y(), 1, 1);
                QCoreApplication::processEvents();
                break;
            }
        // Inside every widget from the sheet up to the window, none of which
        // draws outside itself.
        QPoint p = at;
        for (const QWidget *w = sheet; w; w = w->parentWidget()) {
            if (!w->rect().contains(p))
                return false;
            if (w->isWindow())
                break;
            p = w->mapToParent(p);
        }
        return area.contains(sheet->mapToGlobal(at));
    }

    // The status bar, the tool bar and every control of every page within
    // reach on the screen that holds the window.
    static void ExpectAllWithinReach(TFormHlav &form, const std::string &where)
    {
        const QScreen *screen = form.screen();
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        EXPECT_TRUE(area.contains(form.frameGeometry())) << where << ": " << Describe(form);
        for (QWidget *bar : {static_cast<QWidget *>(form.statusBar()),
                             static_cast<QWidget *>(form.findChild<QToolBar *>(QStringLiteral("ToolBar1")))}) {
            ASSERT_NE(bar, nullptr);
            const QRect shown(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_TRUE(bar->isVisible() && area.contains(shown) && form.geometry().contains(shown))
                << where << ": " << bar->objectName().toStdString() << " at " << shown.y() << " + "
                << shown.height() << ", " << Describe(form);
        }
        for (int page = 0; page < PageCount; ++page) {
            Part<QTabWidget>(form, "PageControl1")->setCurrentIndex(page);
            QCoreApplication::processEvents();
            QWidget *sheet = PageSheet(form, page);
            // The tool rows of the page's maps: each control is shown
            // together with them.
            std::vector<QRect> toolRows;
            for (const TTab *map : sheet->findChildren<TTab *>(Qt::FindDirectChildrenOnly))
                if (map->isVisible() && (map->CreateFlags() & CreateFlag::HotZones))
                    toolRows.push_back(QRect(map->x(), map->y(), map->width(), map->Table().Layout().TableTop));
            const QWidget *view = sheet->parentWidget();
            for (QObject *o : sheet->children()) {
                auto *control = qobject_cast<QWidget *>(o);
                if (!control || control->isWindow() || !control->isVisible())
                    continue;
                const QRect r = control->geometry();
                for (const QPoint corner : {r.topLeft(), r.bottomRight()})
                    if (!Reachable(sheet, corner, area))
                        ADD_FAILURE() << where << ", page " << page << ": "
                                      << control->objectName().toStdString() << " cannot be reached at "
                                      << corner.x() << "," << corner.y() << " of the " << sheet->width() << " x "
                                      << sheet->height() << " sheet, shown at "
                                      << sheet->mapTo(&form, QPoint(0, 0)).y() << " in the window, "
                                      << Describe(form);
                for (const QRect &row : toolRows) {
                    const QRect both = row | r;
                    EXPECT_LE(both.height(), view->height())
                        << where << ", page " << page << ": " << control->objectName().toStdString() << " at "
                        << r.y() << " + " << r.height() << " cannot be shown with the map's tool row at " << row.y()
                        << " + " << row.height() << " in a view " << view->height() << " px high";
                }
            }
        }
    }

    // The scroll bars of the page shown: a page scrolls only where its
    // controls do not fit the room the window gives it, and then as far as
    // the controls and the sheet's margin reach, no further.
    static void ExpectPageScrollsOnlyAsFarAsItsControls(TFormHlav &form, int page, const std::string &where)
    {
        QWidget *sheet = PageSheet(form, page);
        // A page whose tab is hidden (the N2O page without its output) is
        // not shown.
        if (!sheet->isVisible())
            return;
        QScrollArea *scroller = nullptr;
        for (QWidget *w = sheet->parentWidget(); w && !w->isWindow() && !scroller; w = w->parentWidget())
            scroller = qobject_cast<QScrollArea *>(w);
        ASSERT_NE(scroller, nullptr) << where << ", page " << page;
        QRect controls;
        for (QObject *o : sheet->children())
            if (auto *control = qobject_cast<QWidget *>(o); control && !control->isWindow() && control->isVisible())
                controls |= control->geometry();
        const QSize view = scroller->viewport()->size();
        const struct {
            const char *axis;
            int reach;  // past the last control's pixels
            int room;
            int travel;
        } sides[] = {
            {"down", controls.bottom() + 1, view.height(), scroller->verticalScrollBar()->maximum()},
            {"right", controls.right() + 1, view.width(), scroller->horizontalScrollBar()->maximum()},
        };
        for (const auto &side : sides) {
            if (side.reach <= side.room)
                EXPECT_EQ(side.travel, 0) << where << ", page " << page << " scrolls " << side.axis << " by "
                                          << side.travel << " px though its controls end at " << side.reach
                                          << " of " << side.room;
            else
                EXPECT_TRUE(side.travel >= side.reach - side.room &&
                            side.travel <= side.reach + kSheetMargin - side.room)
                    << where << ", page " << page << " scrolls " << side.axis << " by " << side.travel
                    << " px; its controls end at " << side.reach << " of " << side.room;
        }
    }

    // A first start on a laptop's screen in each language; the screen the
    // platform gives is the laptop's.
    void LaptopCases()
    {
        const auto expectPages = [](TFormHlav &form, const std::string &where) {
            ExpectAllWithinReach(form, where);
            for (int page = 0; page < PageCount; ++page) {
                Part<QTabWidget>(form, "PageControl1")->setCurrentIndex(page);
                QCoreApplication::processEvents();
                ExpectPageScrollsOnlyAsFarAsItsControls(form, page, where);
            }
        };
        for (const char *language : kLanguageWords) {
            SCOPED_TRACE(language);
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
            auto form = ShowWith(QByteArray(), language);
            expectPages(*form, language);
            form->FormClose();
        }
        // A language switch that widens the window keeps it on the screen.
        {
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
            auto form = ShowWith(QByteArray(), kLanguageWords[0]);
            for (int language : {1, 3, 0}) {
                form->MenuLanguageClick(language);
                Settle(*form);
                expectPages(*form, std::string("switched to ") + kLanguageWords[language]);
            }
            form->FormClose();
        }
        // A large general font on a dark palette: the window, wider and
        // taller than the screen would need, fits it all the same and
        // scrolls what does not fit.
        const testsupport::PaletteScope dark(testsupport::DarkPalette());
        const testsupport::FontScope large(16);
        for (const char *language : kLanguageWords) {
            SCOPED_TRACE(std::string("16 pt, ") + language);
            QTemporaryDir data;
            ASSERT_TRUE(data.isValid());
            qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
            auto form = ShowWith(QByteArray(), language);
            expectPages(*form, std::string("16 pt, ") + language);
            form->FormClose();
        }
    }

    // A language with wider texts widens the window as far as its layout
    // needs; one with narrower texts gives that room back, unless the window
    // was made wider than the layout needed. A first start shows the whole
    // layout centred on a screen where it fits.
    void LanguageSwitchCases()
    {
        // Each start in a data folder of its own, so that none starts with
        // the bounds the one before stored.
        std::vector<std::unique_ptr<QTemporaryDir>> folders;
        const auto startIn = [&](int language) {
            folders.push_back(std::make_unique<QTemporaryDir>());
            qputenv("XDG_DATA_HOME", folders.back()->path().toLocal8Bit());
            return ShowWith(QByteArray(), kLanguageWords[language]);
        };
        const auto widthIn = [&](int language) {
            auto form = startIn(language);
            const int width = form->width();
            // Where the whole layout fits, it shows whole and centred.
            const QRect screen = form->screen()->availableGeometry();
            EXPECT_LE(std::abs(form->frameGeometry().center().x() - screen.center().x()), 2)
                << kLanguageWords[language] << ": " << Describe(*form);
            EXPECT_LE(std::abs(form->frameGeometry().center().y() - screen.center().y()), 2)
                << kLanguageWords[language] << ": " << Describe(*form);
            for (int page = 0; page < PageCount; ++page) {
                Part<QTabWidget>(*form, "PageControl1")->setCurrentIndex(page);
                QCoreApplication::processEvents();
                auto *scroller = qobject_cast<QScrollArea *>(Part<QTabWidget>(*form, "PageControl1")->currentWidget());
                EXPECT_NE(scroller, nullptr);
                if (scroller) {
                    EXPECT_TRUE(scroller->verticalScrollBar()->maximum() == 0 &&
                                scroller->horizontalScrollBar()->maximum() == 0)
                        << kLanguageWords[language] << ": " << scroller->objectName().toStdString() << " scrolls";
                }
            }
            form->FormClose();
            return width;
        };
        int started[4];
        for (int language = 0; language < 4; ++language)
            started[language] = widthIn(language);
        // The status bar, with its hint panel at 400 pixels, may set the
        // width in every language; German is never narrower.
        ASSERT_GE(started[1], started[0]) << "German needs the widest window";

        struct Case {
            const char *what;
            int start;
            std::vector<int> switches;
        };
        const Case cases[] = {
            {"English, German, English", 0, {1, 0}},
            {"German, Czech", 1, {3}},
            {"German, English, German", 1, {0, 1}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            auto form = startIn(c.start);
            for (int language : c.switches) {
                form->MenuLanguageClick(language);
                QCoreApplication::processEvents();
                EXPECT_EQ(form->width(), started[language]) << kLanguageWords[language];
            }
            form->FormClose();
        }

        // Made wider by the user, the window keeps its width.
        auto form = startIn(0);
        form->resize(started[1] + 100, form->height());
        QCoreApplication::processEvents();
        for (int language : {1, 0}) {
            form->MenuLanguageClick(language);
            QCoreApplication::processEvents();
            EXPECT_EQ(form->width(), started[1] + 100) << kLanguageWords[language];
        }
        form->FormClose();
    }

    // Runs this test again in a child program with the given platform; false
    // with its output when any case failed there.
    static testing::AssertionResult RunChild(QProcessEnvironment env)
    {
        const testing::TestInfo *me = testing::UnitTest::GetInstance()->current_test_info();
        env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(me->test_suite_name()),
                                                                 QString::fromLatin1(me->name()))});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            return testing::AssertionFailure() << "the child run did not end";
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return testing::AssertionFailure() << output.toStdString();
        if (!output.contains(QStringLiteral("[  PASSED  ] 1 test")))
            return testing::AssertionFailure() << "the case did not run:\n" << output.toStdString();
        return testing::AssertionSuccess();
    }

    // Runs this test again in a child program on an X server of its own
    // with openbox (and a panel of bottomPanel pixels). On a heavily loaded
    // machine the window manager now and then leaves a window unframed or
    // frames it late, and the places differ by its frame; a second run on a
    // fresh display tells that from a fault of the window, which shows in
    // every run. whyNot says why there is no such display (then the test
    // skips).
    static testing::AssertionResult RunChildOnFramedDisplay(const QString &screenSize, int bottomPanel,
                                                            QString *whyNot)
    {
        testing::AssertionResult first = testing::AssertionSuccess();
        for (int attempt = 0; attempt < 2; ++attempt) {
            testsupport::FramedDisplay x;
            if (!x.Start(screenSize, whyNot, bottomPanel))
                return testing::AssertionFailure() << whyNot->toStdString();
            QProcessEnvironment env = testsupport::ChildTestEnvironment();
            env.insert(QStringLiteral("DISPLAY"), x.Display());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            // What the X libraries keep until the end is not this program's leak.
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            const testing::AssertionResult run = RunChild(env);
            if (run)
                return run;
            if (attempt == 1)
                return testing::AssertionFailure() << "first run: " << first.message()
                                                   << "\nsecond run: " << run.message();
            first = run;
            std::fprintf(stderr, "window place: first run failed, running once more:\n%s\n", run.message());
        }
        return first;
    }
};

} // namespace

TEST_F(WindowPlace, OnTwoScreensOfTheOffscreenPlatform)
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        PlaceCases();
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "right", "x": 1600, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }
    QProcessEnvironment env = testsupport::ChildTestEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    EXPECT_TRUE(RunChild(env));
}

// 1366 x 768 less a 40-pixel panel and a 20-pixel title bar: the offscreen
// platform draws neither, so its screen is the room they leave.
TEST_F(WindowPlace, EverythingWithinReachOnALaptopScreenOfTheOffscreenPlatform)
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        LaptopCases();
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 708, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }
    QProcessEnvironment env = testsupport::ChildTestEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    EXPECT_TRUE(RunChild(env));
}

TEST_F(WindowPlace, EverythingWithinReachOnALaptopScreenOnAnXServerWithAPanel)
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        LaptopCases();
        return;
    }
    QString whyNot;
    const testing::AssertionResult run = RunChildOnFramedDisplay(QStringLiteral("1366x768"), 40, &whyNot);
    if (!whyNot.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    EXPECT_TRUE(run);
}

TEST_F(WindowPlace, OnAnXServerWithAFramingWindowManager)
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        PlaceCases();
        return;
    }
    QString whyNot;
    const testing::AssertionResult run = RunChildOnFramedDisplay(QStringLiteral("1600x1000"), 0, &whyNot);
    if (!whyNot.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    EXPECT_TRUE(run);
}

TEST_F(WindowPlace, OnALargeScreenTheWindowShowsWholeAndFollowsItsLanguage)
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        LanguageSwitchCases();
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "large", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }
    QProcessEnvironment env = testsupport::ChildTestEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    EXPECT_TRUE(RunChild(env));
}
