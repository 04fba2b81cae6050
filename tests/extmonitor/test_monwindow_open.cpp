// Opening the monitor: the last layout once per run, the load dialog, the
// built-in and the empty layouts, what is left as it was when nothing
// loads, and the window placed onto a display.
#include "extmonitor/core/mon_file.h"
#include "platform/messages.h"
#include "test_monwindow_support.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace montest;

namespace {

class MonOpen : public ::testing::Test {
protected:
    MonitorTestState g;
    QTemporaryDir dir;
    int extMonVisible = 1;
    int layoutLoaded = 0;
    int storeEnabled = 0;
    bool linkLost = true;
    std::vector<platform::MessageRequest> messages;
    platform::MessageHandler oldHandler;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldHandler = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages.push_back(r);
            return platform::MsgResult::Ok;
        });
    }
    void TearDown() override { platform::SetMessageHandler(oldHandler); }

    QString IniPath() const { return dir.filePath("monitor.ini"); }

    ExtMonOpenContext Context()
    {
        return ExtMonOpenContext{extMonVisible, layoutLoaded, IniPath(), &linkLost,
                                 [this] { ++storeEnabled; }};
    }

    void Open(TFormEM &form, int mode)
    {
        ExtMonOpenContext ctx = Context();
        OpenExternalMonitor(form, ctx, mode);
    }

    // A layout file with n value items, written by a monitor of its own.
    void WriteLayout(const QString &path, int n)
    {
        TFormEM other(g.Monitor);
        for (int i = 0; i < n; ++i)
            AddItem<CMyValue>(other.Img(), 1010, 10, 10 + 40 * i, 50, 35);
        ASSERT_EQ(WriteMonitorSetFile(other.Img(), path), 0);
    }

    static bool OnADisplay(const QWidget &w)
    {
        for (const QRect &d : DisplayBounds())
            if (d.contains(w.frameGeometry()))
                return true;
        return false;
    }
};

TEST_F(MonOpen, FirstRunOpensEmptyAndTheNextRunReadsTheStoredLayout)
{
    {
        TFormEM form(g.Monitor);
        Open(form, 0);
        EXPECT_EQ(extMonVisible, 0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(layoutLoaded, 1) << "set also when there was no file";
        EXPECT_EQ(storeEnabled, 1);
        EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly);
        EXPECT_TRUE(form.Img().Place().items().empty());
        EXPECT_EQ(form.size(), QSize(592, 408)) << "the window's own size";
        EXPECT_TRUE(messages.empty()) << "a missing last layout is not reported";
        AddItem<CMyValue>(form.Img(), 1010, 10, 10, 50, 35);
        // At close the layout goes to "monitor.ini".
        ASSERT_EQ(WriteMonitorSetFile(form.Img(), IniPath()), 0);
    }
    // The next run.
    layoutLoaded = 0;
    storeEnabled = 0;
    TFormEM form(g.Monitor);
    Open(form, 0);
    ASSERT_EQ(form.Img().Place().items().size(), 1u);
    EXPECT_EQ(form.Img().Place().items()[0]->id(), 1010);
    EXPECT_TRUE(OnADisplay(form));

    // The layout in hand is kept: the file is not read again.
    WriteLayout(IniPath(), 3);
    form.hide();
    Open(form, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Img().Place().items().size(), 1u);
    EXPECT_EQ(storeEnabled, 1);
}

TEST_F(MonOpen, OpenCloseOpenGivesTheSameWindowAndScale)
{
    // A layout stored scaled: reference 280 x 150, the window's outer size
    // 308 x 183, its client area 304 x 179 (the Place 304 x 163) in the
    // offscreen platform's frame of 2 pixels each side.
    {
        CMyGroup place;
        place.SetOrigWidth(280);
        place.SetOrigHeight(150);
        auto *v = new CMyValue();
        v->SetId(1010);
        place.Insert(v);
        ASSERT_EQ(WriteMonitorSetFile(place, MonitorWindowRect{120, 140, 308, 183}, IniPath()), 0);
    }
    QRect outer;
    QSize client;
    float scale = 0;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        layoutLoaded = 0;
        TFormEM form(g.Monitor);
        Open(form, 0);
        ASSERT_TRUE(form.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        // The offscreen platform draws a frame of its own around the window.
        ASSERT_GT(form.frameGeometry().width(), form.width());
        if (run == 0) {
            outer = form.frameGeometry();
            client = form.size();
            scale = form.Img().Place().items()[0]->scale();
            EXPECT_EQ(client, QSize(304, 179));
            EXPECT_EQ(outer, QRect(120, 140, 308, 183));
        } else {
            EXPECT_EQ(form.frameGeometry(), outer);
            EXPECT_EQ(form.size(), client);
            EXPECT_FLOAT_EQ(form.Img().Place().items()[0]->scale(), scale);
        }
        EXPECT_EQ(form.Img().Place().origWidth(), 280);
        EXPECT_EQ(form.Img().Place().origHeight(), 150);
        // The program's close.
        ASSERT_EQ(StoreLastMonitorLayout(form.Img(), IniPath()), 0);
    }
}

TEST_F(MonOpen, LoadFromThePopupInEditModeEditsTheLayoutAtItsOwnSize)
{
    // Stored at twice its reference size, far off every display.
    const QString path = dir.filePath("big.vmx");
    {
        CMyGroup place;
        place.SetOrigWidth(405);
        place.SetOrigHeight(220);
        auto *v = new CMyValue();
        v->SetId(1010);
        v->SetLeft(10);
        v->SetTop(10);
        v->SetWidth(50);
        v->SetHeight(35);
        place.Insert(v);
        ASSERT_EQ(WriteMonitorSetFile(place, MonitorWindowRect{5000, 4000, 810, 456}, path), 0);
    }
    TFormEM form(g.Monitor);
    Open(form, -1000);  // the empty layout, in edit mode
    ASSERT_EQ(form.Img().Mode(), MonMode::Edit);
    {
        ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
            EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
        });
        form.RunCommand(MonCommand::LoadMonitorSet);
        EXPECT_EQ(answer.Count(), 1);
    }
    QApplication::processEvents();
    // The command keeps the mode: the layout is edited at its reference
    // size, at scale 1, on a display.
    TMonImg &img = form.Img();
    EXPECT_EQ(img.LoadResult(), 0);
    EXPECT_EQ(img.Mode(), MonMode::Edit);
    EXPECT_EQ(img.EditButton()->state(), 1);
    EXPECT_EQ(img.Place().origWidth(), 405);
    EXPECT_EQ(img.Place().origHeight(), 220);
    EXPECT_EQ(form.size(), QSize(405, 220 + 16));
    EXPECT_TRUE(OnADisplay(form));
    ASSERT_EQ(img.Place().items().size(), 1u);
    EXPECT_FLOAT_EQ(img.Place().items()[0]->scale(), 1.0f);
    form.BuildPopupMenu();
    QStringList captions;
    for (const QAction *a : PopupOf(form)->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("End edit mode"))) << captions.join(", ").toStdString();

    // Stored again, the reference size is the file's.
    const QString again = dir.filePath("again.vmx");
    ASSERT_EQ(WriteMonitorSetFile(img, again), 0);
    CMyGroup back;
    MonitorSetLayout layout;
    ASSERT_EQ(ReadMonitorSetFile(again, back, layout), 0);
    EXPECT_EQ(layout.origWidth, 405);
    EXPECT_EQ(layout.origHeight, 220);
    // Read-only, it takes the window's width at the layout's shape.
    img.ToggleEditMode();
    form.OnTimer();
    EXPECT_EQ(img.Mode(), MonMode::ReadOnly);
    EXPECT_FLOAT_EQ(img.Place().items()[0]->scale(), float(img.Place().Width()) / 405.0f);
}

TEST_F(MonOpen, TheCaptionFollowsTheMainWindowsLinkLabel)
{
    TFormEM form(g.Monitor);
    Open(form, 0);
    EXPECT_EQ(form.LinkLabel(), &linkLost);
    form.OnTimer();
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("External monitor   (!!! No connection with PC !!!)"));
    linkLost = false;
    form.OnTimer();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External monitor   (Connected)"));
}

TEST_F(MonOpen, TheLoadDialogCancelledOrFailedShowsNothing)
{
    TFormEM form(g.Monitor);
    {
        ModalAnswerer<QFileDialog> answer([](QFileDialog &d) { d.reject(); });
        Open(form, 1);
        EXPECT_EQ(answer.Count(), 1);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(layoutLoaded, 0);
    EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly) << "the mode is restored";
    EXPECT_EQ(form.Img().LoadResult(), -1);

    const QString bad = dir.filePath("bad.vmx");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a monitor set, not at all");
    f.close();
    {
        ModalAnswerer<QFileDialog> answer([&bad](QFileDialog &d) {
            EXPECT_TRUE(testsupport::ChooseInFileDialog(d, bad));
        });
        Open(form, 1);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(layoutLoaded, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), "Invalid format or version of file...\n" + bad.toStdString()
                                                  + ": it is no monitor set: it does not begin as one does");
}

TEST_F(MonOpen, TheLoadDialogOpensTheChosenLayoutReadOnly)
{
    const QString path = dir.filePath("two.vmx");
    WriteLayout(path, 2);
    TFormEM form(g.Monitor);
    EnterEditMode(form);
    ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
    });
    Open(form, 1);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(layoutLoaded, 1);
    EXPECT_EQ(storeEnabled, 1);
    EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly);
    EXPECT_EQ(form.Img().EditButton()->state(), 0);
    EXPECT_EQ(form.Img().Place().items().size(), 2u);
}

TEST_F(MonOpen, BuiltInLayoutsOpenReadOnlyAndTheEmptyOneInEditMode)
{
    struct Case {
        int mode;
        MonMode expectedMode;
        bool someItems;
    } cases[] = {
        {-1, MonMode::ReadOnly, true},
        {-2, MonMode::ReadOnly, true},
        {-3, MonMode::ReadOnly, true},
        {-1000, MonMode::Edit, false},
    };
    for (const Case &c : cases) {
        TFormEM form(g.Monitor);
        layoutLoaded = 0;
        storeEnabled = 0;
        Open(form, c.mode);
        EXPECT_TRUE(form.isVisible()) << c.mode;
        EXPECT_EQ(layoutLoaded, 1) << c.mode;
        EXPECT_EQ(storeEnabled, 0) << "the store item keeps its state";
        EXPECT_EQ(form.Img().Mode(), c.expectedMode) << c.mode;
        EXPECT_EQ(form.Img().Place().items().empty(), !c.someItems) << c.mode;
        EXPECT_TRUE(OnADisplay(form)) << c.mode;
    }
}

// The empty layout opens straight in edit mode: leaving edit mode and
// entering it again keeps the size it is edited at, the one the user saw,
// in a window never shown before as in one that showed layout 3 read-only
// (whose size the empty layout's own window bounds replaced while it
// loaded).
TEST_F(MonOpen, TheEmptyLayoutKeepsTheSizeItIsEditedAtWhenEditModeEnds)
{
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "after layout 3" : "a fresh window");
        TFormEM form(g.Monitor);
        if (shownBefore) {
            Open(form, -3);
            QApplication::processEvents();
        }
        Open(form, -1000);
        QApplication::processEvents();
        TMonImg &img = form.Img();
        ASSERT_EQ(img.Mode(), MonMode::Edit);
        const QSize edited = form.size();
        EXPECT_EQ(edited, QSize(img.Place().origWidth(), img.Place().origHeight() + 16));
        for (const MonMode mode : {MonMode::ReadOnly, MonMode::Edit}) {
            img.ToggleEditMode();
            form.OnTimer();
            QApplication::processEvents();
            EXPECT_EQ(img.Mode(), mode);
            EXPECT_EQ(form.size(), edited);
        }
    }
}

TEST_F(MonOpen, ABuiltInLayoutHasTheSameSizeAtItsFirstOpeningAsLater)
{
    for (int mode : {-1, -2, -3}) {
        SCOPED_TRACE(mode);
        TFormEM form(g.Monitor);
        // The first opening: the window has no frame yet.
        Open(form, mode);
        QApplication::processEvents();
        const QSize client = form.size();
        const QSize reference(form.Img().Place().origWidth(), form.Img().Place().origHeight());
        EXPECT_EQ(reference, client - QSize(0, 16));
        // Another layout, sized by the user, and the first one again.
        Open(form, mode == -1 ? -2 : -1);
        QApplication::processEvents();
        form.windowHandle()->resize(2000, 2000);
        QApplication::processEvents();
        Open(form, mode);
        QApplication::processEvents();
        EXPECT_EQ(form.size(), client);
        EXPECT_EQ(QSize(form.Img().Place().origWidth(), form.Img().Place().origHeight()), reference);
    }
}

TEST_F(MonOpen, AShownMonitorComesToTheFrontWithEveryLayoutShown)
{
    QWidget mainWindow;
    mainWindow.show();
    TFormEM form(g.Monitor);
    Open(form, -1);
    for (int mode : {-2, -3, -1000, 0}) {
        SCOPED_TRACE(mode);
        mainWindow.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &mainWindow);
        Open(form, mode);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &form);
    }
}

TEST_F(MonOpen, AnUnknownLayoutOrModeLeavesEverythingAsItWas)
{
    TFormEM form(g.Monitor);
    AddItem<CMyValue>(form.Img(), 1010, 10, 10, 50, 35);
    for (int mode : {-4, -999, 2, 7}) {
        extMonVisible = 1;
        Open(form, mode);
        EXPECT_EQ(extMonVisible, 0) << mode;
        EXPECT_FALSE(form.isVisible()) << mode;
        EXPECT_EQ(layoutLoaded, 0) << mode;
        EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly) << mode;
        EXPECT_EQ(form.Img().Place().items().size(), 1u) << mode;
        EXPECT_EQ(form.LinkLabel(), &linkLost) << "the label is taken in any case";
    }
}

// A stored layout whose window was scaled in read-only mode: the items are
// drawn at the window's scale as soon as the window is shown, whether the
// layout is read as the last one (mode 0) or through the load dialog (1).
class MonOpenScaled : public ::testing::TestWithParam<int> {};

TEST_P(MonOpenScaled, AStoredScaledLayoutOpensAtTheWindowsScale)
{
    MonitorTestState g;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("monitor.ini");
    {
        TFormEM other(g.Monitor);
        other.Img().Place().SetOrigWidth(300);
        other.Img().Place().SetOrigHeight(200);
        AddItem<CMyValue>(other.Img(), 1010, 10, 10, 50, 35);
        // The window twice as wide as the reference size (client 600 x 416),
        // in the frame the window counts with before it is shown.
        const QRect outer = other.WindowBounds();
        const int fw = outer.width() - other.width();
        const int fh = outer.height() - other.height();
        ASSERT_EQ(WriteMonitorSetFile(other.Img().Place(),
                                      MonitorWindowRect{100, 100, 600 + fw, 416 + fh}, path),
                  0);
    }
    int visible = 1, loaded = 0;
    bool linkLost = false;
    ExtMonOpenContext ctx{visible, loaded, path, &linkLost, nullptr};
    TFormEM form(g.Monitor);
    ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
    });
    OpenExternalMonitor(form, ctx, GetParam());
    EXPECT_TRUE(form.isVisible());
    TMonImg &img = form.Img();
    ASSERT_EQ(img.Place().items().size(), 1u);
    EXPECT_EQ(img.Mode(), MonMode::ReadOnly);
    EXPECT_EQ(img.Place().origWidth(), 300);
    EXPECT_EQ(img.Place().origHeight(), 200);
    // The window's frame, once it has one, may take a few pixels of the
    // stored outer size.
    ASSERT_GT(img.Place().Width(), 580);
    EXPECT_FLOAT_EQ(img.Place().items()[0]->scale(), float(img.Place().Width()) / 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, MonOpenScaled, ::testing::Values(0, 1));

} // namespace
