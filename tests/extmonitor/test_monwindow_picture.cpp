// The monitor window's picture on scaled screens: drawn at the screen's
// resolution in the image's own pixels, shown pixel for pixel in read-only
// and in edit mode, and drawn anew on a screen of another scale.
#include "extmonitor/core/mon_builtin.h"
#include "platform/tcanvas.h"
#include "support/lib/screen_scale_runs.h"
#include "support/lib/wait_until.h"
#include "test_monwindow_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace montest;

namespace {

// The image's rectangle r of the picture, in the picture's pixels.
QImage PicturePart(const QImage &picture, const QRect &r)
{
    const double ratio = std::max(1.0, picture.devicePixelRatio());
    const QRect device(QPoint(DevicePixel(r.left(), ratio), DevicePixel(r.top(), ratio)),
                       QPoint(DevicePixel(r.right() + 1, ratio) - 1, DevicePixel(r.bottom() + 1, ratio) - 1));
    QImage part = picture.copy(device).convertToFormat(QImage::Format_RGB32);
    part.setDevicePixelRatio(ratio);
    return part;
}

QImage Shown(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's pixels in r (in the window's own pixels) as the screen shows
// them.
QImage ShownPart(const QImage &shown, const QRect &r, double ratio)
{
    const QRect device(QPoint(DevicePixel(r.left(), ratio), DevicePixel(r.top(), ratio)),
                       QPoint(DevicePixel(r.right() + 1, ratio) - 1, DevicePixel(r.bottom() + 1, ratio) - 1));
    QImage part = shown.copy(device);
    part.setDevicePixelRatio(ratio);
    return part;
}

QImage Logo()
{
    QImage logo(160, 80, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 130; ++x)
            logo.setPixel(x, y, qRgb(250, 200, 0));
    return logo;
}

// Layout 1 on a window shown on the screen of the run, in read-only mode:
// the picture has the screen's ratio and the image's size in its own pixels;
// boxes cover the screen pixels of the image's pixels they cover at scale 1
// (the Place around the items, the strip's edge), labels, values and round
// dials are drawn with the screen's pixels, not the picture of scale 1
// enlarged, and the window shows the picture pixel for pixel. The same in
// edit mode, the Place and the strip each where the window shows them.
TEST(MonPicture, LayoutOneHasTheScreensPixelsOnEveryScale)
{
    testsupport::AlsoOnScaledScreens();
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    MonitorTestState g;
    const QImage logo = Logo();
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    img.SetLogo(&logo);
    ASSERT_EQ(LoadBuiltInMonitorSet(img, 1), 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.OnTimer();
    img.Redraw();
    ASSERT_EQ(img.ScreenRatio(), ratio);
    EXPECT_EQ(img.PictureRatio(), ratio);
    const QSize size = img.PictureSize();
    EXPECT_EQ(size, QSize(1280, 1040));
    EXPECT_EQ(img.Picture().size(), QSize(DevicePixel(size.width(), ratio), DevicePixel(size.height(), ratio)));

    // The same layout at the same size on a surface without a window: at
    // scale 1.
    MonitorMembers plainMembers;
    TMonImg plain(plainMembers);
    plain.SetLogo(&logo);
    plain.SetColor(img.Color());
    ASSERT_EQ(LoadBuiltInMonitorSet(plain, 1), 1);
    plain.SetSize(img.Width(), img.Height());
    plain.LayoutAndScale();
    ASSERT_EQ(plain.PictureRatio(), 1.0);
    ASSERT_EQ(plain.Place().Width(), img.Place().Width());
    ASSERT_EQ(plain.Place().scale(), img.Place().scale());
    const QRect area(0, 0, img.Width(), img.Height());
    const QImage one = PicturePart(plain.Picture(), area);
    const QImage picture = PicturePart(img.Picture(), area);
    if (ratio == 1.0) {
        EXPECT_EQ(picture, one);
    }

    // The Place clear of every item (a few pixels round each, for texts and
    // slanted lines drawn at the finer pixels) and the strip's top row.
    const float s = img.Place().scale();
    QRegion items;
    int texts = 0;
    for (const CMyComponent *item : img.Place().items()) {
        const QRect box(int(float(item->Left()) * s), int(float(item->Top()) * s), int(float(item->Width()) * s) + 1,
                        int(float(item->Height()) * s) + 1);
        items += box.adjusted(-4, -4, 4, 4);
        // Each label, value and round dial drawn at the screen's pixels (a
        // bar is boxes alone).
        const bool round = item->kind() == monkind::Indicator &&
                           static_cast<const CMyIndicator *>(item)->Style() == CMyIndicator::Round;
        if (item->kind() != monkind::Label && item->kind() != monkind::Value && !round)
            continue;
        const QRect inside = box & QRect(0, 0, img.Place().Width(), img.Place().Height());
        if (ratio > 1.0) {
            EXPECT_FALSE(testsupport::EnlargedFrom(PicturePart(img.Picture(), inside), one.copy(inside)))
                << "item of kind " << item->kind() << " at " << inside.x() << "," << inside.y();
        }
        ++texts;
    }
    EXPECT_GE(texts, 9);
    const QRegion clear = QRegion(0, 0, img.Place().Width(), img.Place().Height()) - items;
    ASSERT_FALSE(clear.isEmpty());
    int checked = 0;
    for (const QRect &r : clear)
        for (int y = r.top(); y <= r.bottom(); y += 3)
            for (int x = r.left(); x <= r.right(); x += 3) {
                const QImage part = PicturePart(img.Picture(), QRect(x, y, 1, 1));
                for (int dy = 0; dy < part.height(); ++dy)
                    for (int dx = 0; dx < part.width(); ++dx)
                        ASSERT_EQ(part.pixel(dx, dy), one.pixel(x, y)) << x << "," << y;
                ++checked;
            }
    EXPECT_GT(checked, 100);
    const int stripTop = img.Strip().Top();
    for (int x = 0; x < img.Width(); ++x) {
        const QImage part = PicturePart(img.Picture(), QRect(x, stripTop, 1, 1));
        for (int dx = 0; dx < part.width(); ++dx)
            ASSERT_EQ(part.pixel(dx, 0), one.pixel(x, stripTop)) << "the strip's top row at " << x;
    }

    // Shown pixel for pixel.
    const QImage shown = Shown(form);
    const QRect window(0, 0, std::min(form.width(), img.Width()), std::min(form.height(), img.Height()));
    EXPECT_EQ(ShownPart(shown, window, ratio), PicturePart(img.Picture(), window));

    // Edit mode: the Place at the window's top left, the strip at its
    // bottom.
    EnterEditMode(form);
    ASSERT_EQ(img.Mode(), MonMode::Edit);
    QApplication::processEvents();
    const QImage edit = Shown(form);
    const int strip = img.StripHeight();
    const QRect place(0, 0, std::min(form.width(), img.Width()), std::min(form.height() - strip, img.Height() - strip));
    EXPECT_EQ(ShownPart(edit, place, ratio), PicturePart(img.Picture(), place));
    const QRect stripArea(0, img.Height() - strip, img.StripWidth(), strip);
    EXPECT_EQ(ShownPart(edit, stripArea.translated(0, form.height() - img.Height()), ratio),
              PicturePart(img.Picture(), stripArea));
}

// A monitor moved to a screen of another scale draws its picture anew for
// it, also when the timer draws before the window is painted, and again
// when it comes back.
TEST(MonPicture, AMonitorMovedToAScreenOfAnotherScaleDrawsItsPictureAnew)
{
    if (!testsupport::OnAPlainAndAScaledScreen())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    ASSERT_EQ(LoadBuiltInMonitorSet(img, 1), 1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.OnTimer();
    QApplication::processEvents();
    ASSERT_EQ(img.PictureRatio(), 1.0);
    const QRect area(0, 0, img.Width(), img.Height());
    const QImage plain = PicturePart(img.Picture(), area);
    for (const bool timerFirst : {false, true}) {
        SCOPED_TRACE(timerFirst ? "the timer first" : "the paint first");
        for (int screen : {1, 0}) {
            const double ratio = screens[screen]->devicePixelRatio();
            form.windowHandle()->setScreen(screens[screen]);
            if (timerFirst) {
                ASSERT_EQ(img.ScreenRatio(), ratio);
                img.Place().Invalidate(DirtyItem);
                form.OnTimer();
                EXPECT_EQ(img.PictureRatio(), ratio) << screen;
            }
            EXPECT_TRUE(testsupport::WaitUntil("the picture drawn at the screen's ratio",
                                               [&] { return img.PictureRatio() == ratio; }))
                << screen;
            QApplication::processEvents();
            const QRect window(0, 0, std::min(form.width(), img.Width()), std::min(form.height(), img.Height()));
            EXPECT_EQ(ShownPart(Shown(form), window, ratio), PicturePart(img.Picture(), window)) << screen;
            EXPECT_EQ(img.PictureSize(), QSize(1280, 1040));
        }
        EXPECT_EQ(PicturePart(img.Picture(), area), plain);
    }
}

} // namespace
