/*
 * Checks the About window: the labels it is given by object name, the build date and time it shows
 * (passed in or, by default, its own), its fixed size, fonts and plain white look, and its
 * position at the centre of the screen. The tests also check the caption, which is rebuilt in the
 * current language each time the window is shown. Finally they check the OK label, which closes
 * the window both when it is shown plainly and when it is run modally.
 */
#include "mainwindow/about_window.h"
#include "texts/lngstr.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A label of the About window by its object name.
QLabel *Label(const TFormAbout &about, const char *name)
{
    return about.findChild<QLabel *>(QLatin1String(name));
}

// The window's "OK".
TClickLabel *Ok(const TFormAbout &about) { return about.findChild<TClickLabel *>(QStringLiteral("LabelExit")); }

// Every test starts and ends in English because LanguageIndex is a global the caption depends on,
// and the caption test changes it.
class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override { LanguageIndex = LangEnglish; }
    void TearDown() override { LanguageIndex = LangEnglish; }
};

TEST_F(AboutWindow, ShowsBuildStampsAndProtocol)
{
    // Both stamps are passed in, so the labels can be compared with fixed text; the date keeps two
    // spaces before a one-digit day.
    TFormAbout about(nullptr, QStringLiteral("Jan  5 2021"), QStringLiteral("10:29:26"));
    for (const char *name : {"Image1", "Label1", "LabelRsKey", "LabelDate", "LabelTime", "LabelExit"})
        ASSERT_NE(Label(about, name), nullptr) << name;
    ASSERT_NE(Ok(about), nullptr);
    EXPECT_EQ(Label(about, "LabelDate")->text(), QStringLiteral("Jan  5 2021"));
    EXPECT_EQ(Label(about, "LabelTime")->text(), QStringLiteral("10:29:26"));
    EXPECT_EQ(Label(about, "LabelRsKey")->text(), QStringLiteral("Version - 90"));
    EXPECT_EQ(Ok(about)->text(), QStringLiteral("OK"));
    // The layout's caption until the window is first shown.
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Vortamax"));
    // The fixed size; the centring test below derives its expected position from these same two
    // numbers.
    EXPECT_EQ(about.size(), QSize(295, 329));
    EXPECT_EQ(Label(about, "LabelDate")->font().pixelSize(), 15);
    EXPECT_EQ(Ok(about)->font().pixelSize(), 28);
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(Label(about, "Image1")->pixmap().toImage().size(), QSize(0, 0));

    // The program's own stamps by default.
    TFormAbout own;
    // Only the lengths are checked for the program's own stamps: 11 characters for a date shaped
    // like the one above, 8 for a time shaped like hh:mm:ss.
    EXPECT_EQ(Label(own, "LabelDate")->text().size(), 11);
    EXPECT_EQ(Label(own, "LabelTime")->text().size(), 8);
}

TEST_F(AboutWindow, CentredOnTheScreen)
{
    TFormAbout about;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer halves, for example a 1920x1080 screen at the origin gives x = 960 - 147 = 813 and y
    // = 540 - 164 = 376.
    EXPECT_EQ(about.x(), screen.left() + screen.width() / 2 - 295 / 2);
    EXPECT_EQ(about.y(), screen.top() + screen.height() / 2 - 329 / 2);
}

TEST_F(AboutWindow, CaptionFollowsTheLanguageAtEachShowing)
{
    const struct {
        uint8_t language;
        QString caption;
    } cases[] = {
        {0, QStringLiteral("About Torvik")},
        {1, QString::fromUtf8("\xC3\x9C" "ber Programm Torvik")},
        {2, QStringLiteral("Information Torvik")},
        {3, QStringLiteral("O programu Torvik")},
    };
    TFormAbout about;
    for (const auto &c : cases) {
        LanguageIndex = c.language;
        // Set while hidden: the caption changes only when the window shows.
        EXPECT_NE(about.windowTitle(), c.caption);
        about.show();
        EXPECT_EQ(about.windowTitle(), c.caption) << int(c.language);
        about.hide();
    }
    // A language byte out of range leaves the caption as it was.
    LanguageIndex = 7;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("O programu Torvik"));
    about.hide();
}

TEST_F(AboutWindow, OkClosesTheWindow)
{
    TFormAbout about;
    about.show();
    ASSERT_TRUE(about.isVisible());
    TClickLabel *ok = Ok(about);
    ASSERT_NE(ok, nullptr);
    // A press that is released outside the label is no click.
    QTest::mousePress(ok, Qt::LeftButton);
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(about.isVisible());
    // A right click does nothing either.
    QTest::mouseClick(ok, Qt::RightButton);
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutWindow, OkEndsAModalShowing)
{
    TFormAbout about;
    TClickLabel *ok = Ok(about);
    ASSERT_NE(ok, nullptr);
    // exec() blocks in its own event loop, so the click is queued with a zero timer to run inside
    // that loop; if OK did not end the modal showing, exec() would never return and the test would
    // hang.
    QTimer::singleShot(0, &about, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    about.exec();
    EXPECT_FALSE(about.isVisible());
}

} // namespace
