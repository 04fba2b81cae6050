// Opening a stored layout whose window was scaled in read-only mode: the
// items are drawn at the window's scale as soon as the window is shown.
#include "extmonitor/core/mon_file.h"
#include "test_monwindow_support.h"

#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace montest;

namespace {

// Modes 0 (the last layout) and 1 (the load dialog) read a file.
class MonReviewOpen : public ::testing::TestWithParam<int> {};

TEST_P(MonReviewOpen, AStoredScaledLayoutOpensAtTheWindowsScale)
{
    MonitorGlobals g;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("monitor.ini");
    {
        TFormEM other;
        other.MonImg->Place.origWidth = 300;
        other.MonImg->Place.origHeight = 200;
        AddItem<CMyValue>(*other.MonImg, 1010, 10, 10, 50, 35);
        // The window twice as wide as the reference size (client 600 x 416).
        const QRect outer = other.frameGeometry();
        const int fw = outer.width() - other.width();
        const int fh = outer.height() - other.height();
        ASSERT_EQ(WriteMonitorSetFile(other.MonImg->Place,
                                      MonitorWindowRect{100, 100, 600 + fw, 416 + fh}, path),
                  0);
    }
    int visible = 1, loaded = 0;
    bool linkLost = false;
    ExtMonOpenContext ctx{visible, loaded, path, &linkLost, nullptr};
    TFormEM form;
    ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
        d.selectFile(path);
        QMetaObject::invokeMethod(&d, "accept");
    });
    OpenExternalMonitor(form, ctx, GetParam());
    EXPECT_TRUE(form.isVisible());
    TMonImg &img = *form.MonImg;
    ASSERT_EQ(img.Place.items.size(), 1u);
    EXPECT_EQ(img.Mode, TMonImg::ReadOnly);
    EXPECT_EQ(img.Place.origWidth, 300);
    EXPECT_EQ(img.Place.origHeight, 200);
    // The window's frame, once it has one, may take a few pixels of the
    // stored outer size.
    ASSERT_GT(img.Place.Width, 580);
    EXPECT_FLOAT_EQ(img.Place.items[0]->scale, float(img.Place.Width) / 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, MonReviewOpen, ::testing::Values(0, 1));

} // namespace
