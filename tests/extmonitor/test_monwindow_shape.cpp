// The window keeps the shape of the layout it shows: a stored set loaded
// after another layout, a set whose Place needs more than the largest height,
// a size asked for at the largest the Place may be, a maximized window. The
// whole layout and the strip stay inside the window.
#include "extmonitor/core/mon_file.h"
#include "support/lib/child_test_run.h"
#include "support/lib/wait_until.h"
#include "test_monwindow_support.h"

#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace montest;


namespace {

// A stored set: the window's outer size and the layout's reference size.
// The window's frame is 2 pixels each side here, so that the client area is
// 4 x 4 pixels smaller.
struct StoredSet {
    const char *name;
    int outerWidth, outerHeight;
    int refWidth, refHeight;
};
const StoredSet kTall{"tall.vmx", 444, 533, 440, 513};
const StoredSet kWide{"wide.vmx", 884, 533, 880, 513};
// Stored at two and a half times its reference size: its Place would need
// more than the 1024 pixels a Place may have.
const StoredSet kHigh{"high.vmx", 1104, 1303, 440, 513};
// Nearly the largest Place, stored on a large screen.
const StoredSet kLarge{"large.vmx", 1284, 1020, 1280, 1000};

enum class Step { LoadFromMenu, LoadFromPopup, DragRightEdge, AskForSize, Maximize };

// The monitor on a screen whose available area (the screen less its panels)
// the test sets; an empty area is the screen's own.
class FormOnScreen : public TFormEM {
public:
    using TFormEM::TFormEM;
    QRect area;
    QRect AvailableArea() const override { return area.isEmpty() ? TFormEM::AvailableArea() : area; }
};

class MonShape : public ::testing::Test {
protected:
    MonitorTestState g;
    QTemporaryDir dir;
    int extMonVisible = 0;
    int layoutLoaded = 0;
    bool linkLost = false;

    QString Write(const StoredSet &set)
    {
        CMyGroup place;
        place.SetOrigWidth(set.refWidth);
        place.SetOrigHeight(set.refHeight);
        for (int i = 0; i < 4; ++i) {
            auto *v = new CMyValue();
            v->SetId(1010);
            v->SetLeft(10);
            v->SetTop(10 + i * (set.refHeight - 50) / 3);
            v->SetWidth(60);
            v->SetHeight(35);
            place.Insert(v);
        }
        const QString path = dir.filePath(QString::fromLatin1(set.name));
        EXPECT_EQ(WriteMonitorSetFile(place, MonitorWindowRect{100, 60, set.outerWidth, set.outerHeight},
                                      path),
                  0);
        return path;
    }

    // The file dialog answered with path; the monitor's timer ticks while
    // the dialog is open, as it does every 100 ms.
    ModalAnswerer<QFileDialog> Choose(TFormEM &form, const QString &path)
    {
        return ModalAnswerer<QFileDialog>([&form, path](QFileDialog &d) {
            form.OnTimer();
            EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
        });
    }

    void Open(TFormEM &form, int mode, const QString &path = QString())
    {
        ExtMonOpenContext ctx{extMonVisible, layoutLoaded, dir.filePath("monitor.ini"), &linkLost, nullptr};
        auto answer = Choose(form, path);
        OpenExternalMonitor(form, ctx, mode);
        ASSERT_TRUE(form.isVisible());
        // On the screen, its frame taken.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
    }

    // Waits until the window system's answer to a size request, and the
    // window's own to that (a size it did not set settles into its shape),
    // have made the window the size it is to be, its frame on the area.
    static void SettleAt(const TFormEM &form, QSize client, const QRect &area)
    {
        EXPECT_TRUE(testsupport::WaitUntil(
            "the window at " + std::to_string(client.width()) + " x " + std::to_string(client.height())
                + ", settled, its frame on the area",
            [&] {
                return form.size() == client && !form.ResizeSettling() && area.contains(form.frameGeometry());
            },
            [] { QTest::qWait(10); }))
            << form.width() << " x " << form.height();
    }

    // A left click at a point of the window.
    static void Click(TFormEM &form, QPoint at)
    {
        QTest::mouseMove(&form, at);
        QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The cases need a screen larger than the largest window: the test runs
    // again in a child on a screen of 1600 x 1200. True in the child.
    bool OnALargeScreen()
    {
        static constexpr char kChild[] = "MARV_MONITOR_SHAPE_CHILD";
        if (qEnvironmentVariableIsSet(kChild))
            return true;
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [{"name": "one", "x": 0, "y": 0, "width": 1600, "height": 1200,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        QProcessEnvironment env = testsupport::ChildTestEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        EXPECT_TRUE(testsupport::RunThisTestInAChild(env, kChild));
        return false;
    }
};

TEST_F(MonShape, TheWindowTakesTheShapeOfTheLayoutItShows)
{
    if (!OnALargeScreen())
        return;
    // A laptop's screen, and the same with a panel 28 pixels high along its
    // bottom edge.
    const QRect laptop(0, 0, 1366, 768), panel(0, 0, 1366, 740);
    struct Case {
        const char *what;
        QRect area;              // the screen's available area; empty: 1600 x 1200
        const StoredSet *shown;  // null: built-in layout 1
        Step step;
        const StoredSet *loaded;
        QSize asked;             // the client size asked for
        QSize client;            // the client size then
        int refWidth, refHeight;
        MonMode mode = MonMode::ReadOnly;
    };
    const Case cases[] = {
        {"a stored set from the menu after layout 1", {}, nullptr, Step::LoadFromMenu, &kTall, {},
         {440, 529}, 440, 513},
        {"a wider set from the menu after it", {}, &kTall, Step::LoadFromMenu, &kWide, {}, {880, 529}, 880, 513},
        // Loaded in edit mode, the layout is edited at its own size.
        {"a stored set from the popup after layout 1", {}, nullptr, Step::LoadFromPopup, &kTall, {},
         {440, 529}, 440, 513, MonMode::Edit},
        {"a set whose Place needs more than the largest height", {}, nullptr, Step::LoadFromMenu, &kHigh, {},
         {878, 1040}, 440, 513},
        {"the right edge dragged past the largest height", {}, &kTall, Step::DragRightEdge, nullptr,
         {900, 529}, {878, 1040}, 440, 513},
        // Wider than the shape: the width leads, as far as the largest Place
        // and the screen let it.
        {"a size wider than the layout's shape", {}, &kTall, Step::AskForSize, nullptr, {1000, 300},
         {878, 1040}, 440, 513},
        {"a size wider than the shape above a panel", panel, &kTall, Step::AskForSize, nullptr,
         {1000, 300}, {617, 736}, 440, 513},
        // At the least width the shape holds: the height follows it.
        {"a size below the least width", {}, &kTall, Step::AskForSize, nullptr, {200, 100}, {200, 249},
         440, 513},
        // Maximized, the window is the window system's to size (this one
        // gives it the whole screen, less the frame): the layout is drawn
        // in its shape inside it, no larger than the largest Place.
        {"maximized", {}, &kTall, Step::Maximize, nullptr, {}, {1596, 1196}, 440, 513},
        // On a laptop the screen's available area is the cap, less the
        // frame (2 pixels each side here).
        {"a huge size asked for on a laptop", laptop, &kTall, Step::AskForSize, nullptr, {2000, 2000},
         {641, 764}, 440, 513},
        {"a huge size asked for above a panel", panel, &kTall, Step::AskForSize, nullptr, {2000, 2000},
         {617, 736}, 440, 513},
        {"a wide set asked for more above a panel", panel, &kWide, Step::AskForSize, nullptr, {3000, 3000},
         {1235, 736}, 880, 513},
        {"a set whose Place needs more than the screen", panel, nullptr, Step::LoadFromMenu, &kHigh, {},
         {617, 736}, 440, 513},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FormOnScreen form(g.Monitor);
        form.area = c.area;
        if (c.shown)
            Open(form, 1, Write(*c.shown));
        else
            Open(form, -1);
        TMonImg &img = form.Img();
        switch (c.step) {
        case Step::LoadFromMenu:
            Open(form, 1, Write(*c.loaded));
            break;
        case Step::LoadFromPopup: {
            EnterEditMode(form);
            auto answer = Choose(form, Write(*c.loaded));
            form.RunCommand(MonCommand::LoadMonitorSet);
            ASSERT_EQ(answer.Count(), 1);
            break;
        }
        case Step::DragRightEdge:
        case Step::AskForSize:
            form.windowHandle()->resize(c.asked);
            SettleAt(form, c.client, c.area.isEmpty() ? QRect(0, 0, 1600, 1200) : c.area);
            break;
        case Step::Maximize:
            form.setWindowState(Qt::WindowMaximized);
            SettleAt(form, c.client, c.area.isEmpty() ? QRect(0, 0, 1600, 1200) : c.area);
            break;
        }
        EXPECT_EQ(img.Mode(), c.mode);
        EXPECT_EQ(std::pair(form.width(), form.height()), std::pair(c.client.width(), c.client.height()));
        // The whole window, frame included, on the screen's available area.
        const QRect area = c.area.isEmpty() ? QRect(0, 0, 1600, 1200) : c.area;
        EXPECT_TRUE(area.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        EXPECT_EQ(img.Place().origWidth(), c.refWidth);
        EXPECT_EQ(img.Place().origHeight(), c.refHeight);
        ASSERT_FALSE(img.Place().items().empty());
        const float scale = img.Place().items()[0]->scale();
        if (c.step == Step::Maximize) {
            EXPECT_TRUE(form.isMaximized());
            // The largest scale at which the layout fits the Place and the
            // largest Place.
            const float fit = std::min({float(img.Place().Width()) / float(c.refWidth),
                                        float(img.Place().Height()) / float(c.refHeight),
                                        1280.0f / float(c.refWidth), 1024.0f / float(c.refHeight)});
            EXPECT_FLOAT_EQ(scale, fit);
        } else {
            // Scaled to the width; the whole layout inside the Place.
            EXPECT_FLOAT_EQ(scale, float(form.width()) / float(c.refWidth));
            EXPECT_LE(float(c.refHeight) * scale, float(img.Place().Height()) + 1.0f);
        }
        // The strip at the window's bottom, drawn into the picture.
        EXPECT_EQ(img.Place().Height() + img.StripHeight(), form.height());
        EXPECT_EQ(img.StatusItem()->Top() + img.StatusItem()->Height(), form.height() + 1);
        EXPECT_GE(img.Picture().height(), form.height());
    }
}

// A layout larger than the screen's available area, edited: the window
// stays on the area and shows the Place at its size through a scroll bar,
// every item within reach and the strip at the window's bottom; ending edit
// mode gives the window back the size it had.
TEST_F(MonShape, EditModeKeepsALargeLayoutInsideTheWorkArea)
{
    if (!OnALargeScreen())
        return;
    FormOnScreen form(g.Monitor);
    form.area = QRect(0, 0, 1366, 740);
    Open(form, 1, Write(kLarge));
    TMonImg &img = form.Img();
    const QSize readOnly = form.size();
    // Read-only, the layout is scaled into the area in its shape.
    ASSERT_EQ(readOnly, QSize(921, 736));
    const CMyComponent *lowest = img.Place().items().back();
    ASSERT_EQ(lowest->Top(), 960);

    EnterEditMode(form);
    ASSERT_EQ(img.Mode(), MonMode::Edit);
    EXPECT_TRUE(form.area.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width()
        << "x" << form.frameGeometry().height();
    EXPECT_EQ(QSize(img.Place().Width(), img.Place().Height()), QSize(1280, 1000));
    EXPECT_EQ(QSize(img.Place().origWidth(), img.Place().origHeight()), QSize(1280, 1000));
    EXPECT_FLOAT_EQ(lowest->scale(), 1.0f);
    QScrollBar *bar = nullptr;
    for (QScrollBar *b : form.findChildren<QScrollBar *>())
        if (b->isVisible() && b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr) << "no scroll bar";
    // Scrolled to the end, the lowest item is picked where it shows.
    bar->setValue(bar->maximum());
    Click(form, QPoint(30, lowest->Top() - bar->value() + 10));
    EXPECT_EQ(img.Place().focused(), lowest);

    // "Edit" in the strip at the window's bottom ends edit mode.
    Click(form, QPoint(30, form.height() - 8));
    form.OnTimer();
    EXPECT_EQ(img.Mode(), MonMode::ReadOnly);
    EXPECT_EQ(form.size(), readOnly);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FLOAT_EQ(lowest->scale(), 921.0f / 1280.0f);

    // The empty layout keeps the reference size: opened in edit mode in a
    // window not yet on the screen, it is edited at that size once the
    // window is there.
    FormOnScreen empty(g.Monitor);
    empty.area = form.area;
    empty.Img().Place().SetOrigWidth(1280);
    empty.Img().Place().SetOrigHeight(1000);
    Open(empty, -1000);
    EXPECT_EQ(empty.Img().Mode(), MonMode::Edit);
    EXPECT_EQ(QSize(empty.Img().Place().Width(), empty.Img().Place().Height()), QSize(1280, 1000));
    EXPECT_TRUE(form.area.contains(empty.frameGeometry()))
        << empty.frameGeometry().x() << "," << empty.frameGeometry().y() << " "
        << empty.frameGeometry().width() << "x" << empty.frameGeometry().height();
}

} // namespace
