#include "test_page_monitor_fixture.h"

#include "pages/live_display.h"
#include "pages/live_gauge.h"
#include "pages/page_monitor.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <array>
#include <memory>
#include <new>

namespace windowpages {
namespace {

using Frame = std::array<uint8_t, 152>;

// Stores `v` as a little-endian 16-bit word at word index `i`, in bytes `2i` and `2i+1`. For
// example, `SetWord(f, 11, 12500)` writes 0xD4 to `f[22]` and 0x30 to `f[23]`, since 12500 is
// 0x30D4.
void SetWord(Frame &f, int i, int v)
{
    f[size_t(2 * i)] = uint8_t(v & 0xFF);
    f[size_t(2 * i + 1)] = uint8_t((v >> 8) & 0xFF);
}

class LiveDisplayTest : public WindowPagesFixture {
protected:
    // The `ext` flag is passed straight into the inputs, so tests can compare the same frame with
    // and without it.
    LiveDisplayFrame Compute(bool ext = false)
    {
        LiveDisplayInputs in{&lang.MessageSlots, ext, &params.Image};
        return ComputeLiveDisplay(frame.data(), live, in);
    }
    QString Text(const LiveDisplayFrame &d, const char *name)
    {
        const LiveControlUpdate *u = d.Find(QString::fromLatin1(name));
        return u && u->Text ? *u->Text : QStringLiteral("<none>");
    }
    TColor Colour(const LiveDisplayFrame &d, const char *name)
    {
        const LiveControlUpdate *u = d.Find(QString::fromLatin1(name));
        return u && u->Colour ? *u->Colour : tc::clNone;
    }
    Frame frame{};
};

// The frame starts at all zeros, so with byte 141 cleared every input named here is read from its
// zero state.
TEST_F(LiveDisplayTest, InputStatesOfByte141)
{
    frame[141] = 0;
    live.LiveCoolantTemp = 120;
    live.LiveAirTemp = 120;
    const LiveDisplayFrame d = Compute();
    EXPECT_EQ(Text(d, "LabelMonTlStartIn"), "Switch start - YES");
    EXPECT_EQ(Colour(d, "LabelMonTlStartIn"), tc::clWhite);
    EXPECT_EQ(Colour(d, "LabelMonClutchIn"), tc::clFuchsia);
    EXPECT_EQ(Colour(d, "LabelMonSideStand"), tc::clFuchsia);
    EXPECT_EQ(Text(d, "LabelMonNeutral"), "Idle - NO");
    EXPECT_EQ(Colour(d, "LabelMonNeutral"), tc::clBtnFace);
    EXPECT_EQ(Text(d, "LabelMonPinBody35In"), "Pin body 35 - YES");
    EXPECT_EQ(Text(d, "LabelMonFan1"), "Fan 1 - NO");
    // Oil: normal while YES, red while NO.
    EXPECT_EQ(Colour(d, "LabelOilOk"), tc::clRed);
}

TEST_F(LiveDisplayTest, LimitersColourTheRpmAndTheBikeEdits)
{
    // Each row sets the three limiter flags together and gives the rpm label colour expected for
    // that mix. All three on gives red, some on gives fuchsia, and none gives the plain face
    // colour.
    struct Case {
        int ign, jet, retard;
        TColor rpm;
    };
    const Case cases[] = {{1, 1, 1, tc::clRed}, {1, 0, 0, tc::clFuchsia}, {0, 1, 1, tc::clFuchsia},
                          {0, 0, 0, tc::clBtnFace}};
    for (const Case &c : cases) {
        live.IgnLimiterActive = uint8_t(c.ign);
        live.JetLimiterActive = uint8_t(c.jet);
        live.RetardLimiterActive = uint8_t(c.retard);
        const LiveDisplayFrame d = Compute();
        EXPECT_EQ(Colour(d, "LabelRpm"), c.rpm);
        // Each limiter's own edit and label take fuchsia only while that limiter is on, whatever
        // the others do.
        EXPECT_EQ(Colour(d, "EditIgnLimiter"), c.ign ? tc::clFuchsia : tc::clWindow);
        EXPECT_EQ(Colour(d, "LabelMonRetardLimiter"), c.retard ? tc::clFuchsia : tc::clBtnFace);
    }
}

TEST_F(LiveDisplayTest, ValuesAndTheirFormats)
{
    struct Case {
        int word;
        int value;
        const char *name;
        const char *text;
        TColor colour;
    };
    // Each row fills one word of an otherwise empty frame and checks one label. For `LabelNapeti`
    // the word is millivolts shown with one decimal, so 12500 gives 12.5. The 7000 row shows the
    // number padded to the same width as a two-digit value.
    const Case cases[] = {
        {11, 12500, "LabelNapeti", "U = 12.5 V", tc::clBtnFace},
        {11, 15000, "LabelNapeti", "U = 15.0 V", tc::clYellow},
        {11, 18000, "LabelNapeti", "U = 18.0 V", tc::clRed},
        {11, 7000, "LabelNapeti", "U =  7.0 V", tc::clRed},
        {24, 900, "LabelKorNapeti", "U correction = -100 us", tc::clNone},
        {20, 1005, "LabelKorVodaJet", "TW correction = 100.5 %", tc::clNone},
        {37, 990, "LabelIdleKorAdv", "Idle correction = -1.0 °", tc::clNone},
        {40, 2000, "LabelMonPinEngine14In", "Pin engine 14 = 2000 mV", tc::clAqua},
        {40, 2001, "LabelMonPinEngine14In", "Pin engine 14 = 2001 mV", tc::clBtnFace},
        {30, 123, "LabelMonPomerRpmSpeed", "Rpm/Speed = 12.3 ", tc::clNone},
    };
    for (const Case &c : cases) {
        // Clearing the frame first means only the word of the current row is non-zero.
        frame = {};
        SetWord(frame, c.word, c.value);
        const LiveDisplayFrame d = Compute();
        EXPECT_EQ(Text(d, c.name), QString::fromUtf8(c.text)) << c.name << " " << c.value;
        EXPECT_EQ(Colour(d, c.name), c.colour) << c.name << " " << c.value;
    }
}

TEST_F(LiveDisplayTest, SensorErrors)
{
    live.LiveCoolantTemp = 0;
    live.LiveAirTemp = 0;
    // Word 9 carries the sensor millivolts that the error text repeats, here 4500.
    SetWord(frame, 9, 4500);
    LiveDisplayFrame d = Compute(true);
    EXPECT_EQ(Text(d, "LabelVoda"), QStringLiteral("Coolant = error = 4500 mV"));
    EXPECT_EQ(Colour(d, "LabelVoda"), tc::clRed);
    // The error also moves the coolant gauge to 80 and paints its bar red.
    EXPECT_EQ(*d.Find("CGaugeVoda")->Progress, 80);
    EXPECT_EQ(*d.Find("CGaugeVoda")->ForeColour, tc::clRed);
    d = Compute(false);
    EXPECT_EQ(Text(d, "LabelVzduch"), QString::fromUtf8("AT = 50 °C"));
    EXPECT_EQ(Colour(d, "LabelVzduch"), tc::clRed);

    live.TpsSensorError = 1;
    // With `TpsSensorError` set, the throttle label shows the raw 4900 mV and its gauge drops to
    // 0.
    SetWord(frame, 2, 4900);
    d = Compute();
    EXPECT_EQ(Text(d, "LabelTpsMon"), QStringLiteral("TP = error = 4900 mV"));
    EXPECT_EQ(*d.Find("CGaugeTps")->Progress, 0);
}

TEST_F(LiveDisplayTest, TuningMessages)
{
    // Byte 131 selects the tuning message. With 30 the update carries a colour but no text, so the
    // label keeps whatever text it had.
    frame[131] = 16;
    LiveDisplayFrame d = Compute();
    EXPECT_EQ(Text(d, "LabelLadeniMsg"), QStringLiteral("T: OK"));
    EXPECT_EQ(Colour(d, "LabelLadeniMsg"), tc::clLime);
    frame[131] = 30;
    d = Compute();
    EXPECT_FALSE(d.Find("LabelLadeniMsg")->Text.has_value());
    EXPECT_EQ(Colour(d, "LabelLadeniMsg"), tc::clFuchsia);
}

TEST_F(LiveDisplayTest, LambdaGaugesAndBands)
{
    // The first three checks fit a linear map from low to high onto 0..100, clamped at both ends.
    // For example, 150 between 100 and 200 gives (150-100)*100/100 = 50.
    EXPECT_EQ(LambdaProgress(99, 100, 200), 0);
    EXPECT_EQ(LambdaProgress(150, 100, 200), 50);
    EXPECT_EQ(LambdaProgress(201, 100, 200), 100);
    EXPECT_EQ(LambdaProgress(150, 150, 150), 0);  // equal bounds: no division
    EXPECT_EQ(LambdaProgress(151, 150, 150), 100);

    // With two lambda sensors, the AFR values are shown as tenths (132 reads 13.2), and the band
    // labels are placed under the second gauge.
    live.LambdaCount = 2;
    live.LiveAfr1 = 132;
    live.LiveAfr2 = 147;
    LiveDisplayFrame d = Compute();
    EXPECT_TRUE(*d.Find("CGaugeLambda2")->Visible);
    EXPECT_EQ(Text(d, "LabelLambda1"), QStringLiteral("LAMBDA = 13.2, 14.7 [AFR]"));
    EXPECT_EQ(d.BandLabelsUnder, QStringLiteral("CGaugeLambda2"));

    live.LambdaCount = 1;
    live.LiveLambda1Mv = 450;
    frame[142] = 1 << 5;  // lambda switched off
    d = Compute();
    EXPECT_FALSE(*d.Find("CGaugeLambda1")->Visible);
    EXPECT_EQ(Text(d, "LabelLambda1"), QStringLiteral("LAMBDA= Off"));
    frame[142] = 0;
    // The `ext` flag adds the sensor millivolts to the one-lambda text.
    d = Compute(true);
    EXPECT_TRUE(*d.Find("CGaugeLambda1")->Visible);
    EXPECT_EQ(Text(d, "LabelLambda1"), QStringLiteral("LAMBDA = 13.2 [AFR] = 450 mV"));
}

TEST_F(LiveDisplayTest, AppliedToTheMonitorPage)
{
    // Here the frame goes through `LiveDisplay::ShowLiveFrame` onto the real page widgets, not
    // just into a computed frame.
    SetWord(frame, 4, 1000);  // fuel: progress -25, held at 0
    frame[145] = 1 << 1;
    frame[124] = 12;
    LiveDisplay display(window.get());
    display.ShowLiveFrame(frame.data(), live, LiveDisplayInputs{&lang.MessageSlots, false, &params.Image});
    EXPECT_EQ(Ctl<QProgressBar>("CGaugeFuel")->value(), 0);
    QLabel *fuel = Ctl<QLabel>("LabelMonFuelMv");
    EXPECT_EQ(fuel->text(), QStringLiteral("Fuel = 1000 mV"));
    EXPECT_EQ(ControlColour(fuel), tc::clFuchsia);
    EXPECT_EQ(Ctl<QLabel>("LabelMon_Jet_2A")->text(), QStringLiteral("Injection time 2A = 1200 us"));

    // A second frame on the same display must replace both the gauge value and the fuchsia colour
    // set by the first.
    SetWord(frame, 4, 4000);
    frame[145] = 0;
    display.ShowLiveFrame(frame.data(), live, LiveDisplayInputs{&lang.MessageSlots, false, &params.Image});
    EXPECT_EQ(Ctl<QProgressBar>("CGaugeFuel")->value(), 100);
    EXPECT_EQ(ControlColour(fuel), tc::clBtnFace);
}

TEST(LiveColours, AColourGoesWithItsControl)
{
    // A control made where one with a colour stood before starts without
    // one, so that its first colour is set.
    alignas(QLabel) unsigned char place[sizeof(QLabel)];
    // Placement new into the same bytes gives the second label the very address of the first.
    // Expecting `clNone` for it shows that colour state does not outlive the label it was set on.
    auto *first = new (place) QLabel;
    SetControlColour(first, tc::clFuchsia);
    SetGaugeForeColour(first, tc::clYellow);
    EXPECT_EQ(ControlColour(first), tc::clFuchsia);
    EXPECT_EQ(GaugeForeColour(first), tc::clYellow);
    first->~QLabel();
    auto *second = new (place) QLabel;
    EXPECT_EQ(ControlColour(second), tc::clNone);
    EXPECT_EQ(GaugeForeColour(second), tc::clNone);
    SetControlColour(second, tc::clFuchsia);
    // Setting a colour must reach the palette's Window role as well, not just the stored value.
    EXPECT_EQ(second->palette().color(QPalette::Window), platform::ToQColor(tc::clFuchsia));
    second->~QLabel();
}

// A gauge as the live panel has them, shown, noting the areas it paints.
struct PaintedGauge : QProgressBar {
    QRegion painted;
    // The height of 14 and range of 0..100 match the loops below, which walk every pixel row and
    // every value.
    explicit PaintedGauge(int width)
    {
        setGeometry(0, 0, width, 14);
        setRange(0, 100);
        setTextVisible(false);
        show();
        // The events are processed so the first show-time paint is done before any test clears
        // `painted`.
        QApplication::processEvents();
    }
    void paintEvent(QPaintEvent *e) override
    {
        painted += e->region();
        QProgressBar::paintEvent(e);
    }
    // The gauge at a value as painted whole.
    QImage Whole(int value)
    {
        setValue(value);
        // `grab` renders the whole widget offscreen, giving the reference picture for that value.
        return grab().toImage();
    }
};

TEST(LiveGauges, AMovedGaugeIsPaintedAgainOnlyWhereItsPictureChanges)
{
    for (int width : {120, 150, 220}) {
        SCOPED_TRACE(width);
        PaintedGauge gauge(width);
        std::vector<QImage> whole;
        for (int v = 0; v <= 100; ++v)
            whole.push_back(gauge.Whole(v));
        // Every pixel that differs between two values lies in the area.
        for (int a = 0; a <= 100; ++a) {
            for (int b = 0; b <= 100; ++b) {
                const QRect area = GaugeChangeArea(gauge, a, b);
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < width; ++x)
                        if (!area.contains(x, y) && whole[size_t(a)].pixel(x, y) != whole[size_t(b)].pixel(x, y))
                            FAIL() << a << " to " << b << " changes " << x << "," << y << " outside the area";
            }
        }
        // On the screen the gauge shows each value as painted whole, though
        // only a few columns were painted for a small move.
        gauge.setValue(0);
        // The value is reset and drawn first, so the first measured move starts from a known
        // picture.
        QApplication::processEvents();
        int narrow = 0;
        // The list mixes one-step moves, large jumps, and out-of-range values (250, -7).
        // `SetGaugeValue` must clamp the out-of-range ones to 100 and 0.
        for (int v : {0, 3, 4, 50, 51, 49, 100, 99, 0, 100, 250, -7, 60}) {
            // Clearing `painted` before each move means the region afterwards holds only what that
            // one move repainted.
            gauge.painted = QRegion();
            SetGaugeValue(&gauge, v);
            QApplication::processEvents();
            const int held = std::clamp(v, 0, 100);
            EXPECT_EQ(gauge.value(), held);
            // The grab is converted to RGB32 because `QImage::operator==` also compares formats,
            // and the screen's format can differ from `grab`'s.
            const QImage screen = gauge.screen()->grabWindow(gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(screen == whole[size_t(held)].convertToFormat(QImage::Format_RGB32)) << "at " << v;
            // A move counts as narrow when it painted something less than 12 pixels wide. At least
            // three of the thirteen moves must qualify, so that partial repainting is actually in
            // use.
            if (!gauge.painted.isEmpty() && gauge.painted.boundingRect().width() < 12)
                ++narrow;
        }
        EXPECT_GE(narrow, 3);
    }
    // Another style may paint the whole bar anew for any value.
    PaintedGauge other(150);
    // Under this style the change area must fall back to the whole bar, since its drawing may
    // change pixels anywhere.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(windows);
    other.setStyle(windows.get());
    EXPECT_EQ(GaugeChangeArea(other, 40, 41), other.rect());
}

// A live gauge keeps the picture of each value it shows and copies it where
// it can: moved up, down and about, on grounds of two colours, in colours it
// changes while it moves, it shows on the screen what the style draws for the
// value, though most moves paint only a few columns.
TEST(LiveGauges, AGaugeShowsEachValueAsTheStyleDrawsIt)
{
    // The moves are 101 steps up, 34 steps down by three (100 to 1), then 16 scattered jumps: 151
    // in all.
    std::vector<int> moves;
    for (int v = 0; v <= 100; ++v)
        moves.push_back(v);
    for (int v = 100; v >= 0; v -= 3)
        moves.push_back(v);
    for (int v : {2, 5, 6, 97, 98, 96, 50, 52, 51, 0, 1, 100, 99, 40, 41, 40})
        moves.push_back(v);
    // Two grounds, one light and one dark, so that copied parts are checked against a ground that
    // is not the default.
    for (const QColor ground : {QColor(239, 239, 239), QColor(40, 90, 200)}) {
        for (int width : {120, 230}) {
            SCOPED_TRACE(width);
            // The gauge, and a plain progress bar of the same look that the
            // style draws whole each time (not shown: it would lie over the
            // gauge on a screen).
            LiveGauge gauge;
            QProgressBar plain;
            for (QProgressBar *bar : {static_cast<QProgressBar *>(&gauge), &plain}) {
                bar->setGeometry(0, 0, width, 14);
                bar->setRange(0, 100);
                bar->setTextVisible(false);
                QPalette palette = bar->palette();
                palette.setColor(QPalette::Window, ground);
                bar->setPalette(palette);
                // Both bars start with the same red bar colour, so only the repaint method differs
                // between them.
                SetGaugeForeColour(bar, tc::clRed);
            }
            gauge.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
            QApplication::processEvents();
            for (size_t i = 0; i < moves.size(); ++i) {
                // Every 37th move switches the bar colour between red and lime on both bars: at
                // moves 36, 73, 110 and 147. Parts copied from before a switch would then show the
                // old colour.
                if (i % 37 == 36) {
                    const TColor other = GaugeForeColour(&gauge) == tc::clRed ? tc::clLime : tc::clRed;
                    SetGaugeForeColour(&gauge, other);
                    SetGaugeForeColour(&plain, other);
                }
                SetGaugeValue(&gauge, moves[i]);
                plain.setValue(moves[i]);
                QApplication::processEvents();
                const QImage screen =
                    gauge.screen()->grabWindow(gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                const QImage whole = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_TRUE(screen == whole) << "at " << moves[i] << " after " << i << " moves";
            }
        }
    }
}

// A live label painted again only where its text changed shows on the
// screen what it shows painted whole: texts that share their start, grow,
// shrink, kern, carry accents or change whole, in plain, bold and italic.
TEST(LiveLabels, ALabelShowsEachTextAsPaintedWhole)
{
    // The texts share starts and then grow, shrink, carry kerning pairs and accents, or turn
    // empty, so that a repaint limited to the changed end would show any glyph left behind.
    const QStringList texts = {
        QStringLiteral("RPM = ---"), QStringLiteral("RPM = 6222 "), QStringLiteral("RPM = 6639 "),
        QStringLiteral("RPM = 10450 "), QStringLiteral("RPM = 7 "), QStringLiteral("RPM = 7"),
        QStringLiteral("RPM = 7.1"), QStringLiteral("TP = 62.7 %"), QStringLiteral("TP = 62.7 %AV"),
        QStringLiteral("TP = 62.7 %To"), QStringLiteral("TP = 62.7 %Tj"), QStringLiteral("TP = 62.7 %Wa"),
        QStringLiteral("TP = 62.7 %ff"), QStringLiteral("TP = 62.7 %fj"), QStringLiteral("Předstih = 12 °"),
        QStringLiteral("Předstih = 13 °"), QStringLiteral("Předstih = -3 °"), QStringLiteral("Vstřikování A = 5700 us"),
        QStringLiteral("Vstřikování A = 700 us"), QStringLiteral("Vstřikování B"), QStringLiteral("V"),
        QStringLiteral("VA"), QStringLiteral(""), QStringLiteral("Gang = 4 "), QStringLiteral("Gang = 5 "),
    };
    // Style 0 is plain, 1 is bold and 2 is italic, as set on the font below.
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        // The label, and one that is given each text whole (not shown: it
        // would lie over the label on a screen).
        QLabel label;
        QLabel whole;
        for (QLabel *l : {&label, &whole}) {
            l->setGeometry(0, 0, 180, 17);
            // An auto-filled background makes the label paint its ground, so leftover glyph pixels
            // would show up in the grab.
            l->setAutoFillBackground(true);
            QFont font = l->font();
            font.setBold(style == 1);
            font.setItalic(style == 2);
            l->setFont(font);
        }
        label.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
        QApplication::processEvents();
        // One memo serves both rounds, so the second round runs with widths already stored from
        // the first.
        TextWidthMemo memo;
        for (int round = 0; round < 2; ++round) {
            for (const QString &text : texts) {
                SetLabelText(&label, text, &memo);
                whole.setText(text);
                QApplication::processEvents();
                EXPECT_EQ(label.text(), text);
                const QImage screen =
                    label.screen()->grabWindow(label.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_TRUE(screen == whole.grab().toImage().convertToFormat(QImage::Format_RGB32)) << qPrintable(text);
            }
        }
    }
}

TEST(LiveLabels, OnlyTheChangedEndOfAPlainTextIsPaintedAgain)
{
    QLabel label;
    label.setGeometry(0, 0, 180, 17);
    const QString rpm = QStringLiteral("RPM = 6222 ");
    // Between "6222" and "6639" only the part after the shared prefix changes. The area must start
    // right of "RPM" and run to the label's right edge over its full height.
    const QRect moved = LabelChangeArea(label, rpm, QStringLiteral("RPM = 6639 "));
    EXPECT_GT(moved.left(), QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("RPM")));
    EXPECT_EQ(moved.right(), label.rect().right());
    EXPECT_EQ(moved.height(), label.height());
    EXPECT_TRUE(LabelChangeArea(label, rpm, rpm).isEmpty());
    // Nothing shared, a mnemonic, rich text, right-aligned or wrapped text:
    // the whole label.
    EXPECT_EQ(LabelChangeArea(label, rpm, QStringLiteral("TP = 1")), label.rect());
    // An ampersand, markup, right alignment and word wrap each make the whole label the change
    // area.
    EXPECT_EQ(LabelChangeArea(label, rpm, QStringLiteral("RPM = &6")), label.rect());
    EXPECT_EQ(LabelChangeArea(label, rpm, QStringLiteral("RPM = <b>6</b>")), label.rect());
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(LabelChangeArea(label, rpm, QStringLiteral("RPM = 6639 ")), label.rect());
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.setWordWrap(true);
    EXPECT_EQ(LabelChangeArea(label, rpm, QStringLiteral("RPM = 6639 ")), label.rect());
}

TEST_F(LiveDisplayTest, MonitorCaptionsInGerman)
{
    // `TearDown` sets `LanguageIndex` back to English, so the change does not leak into later
    // tests.
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QGroupBox>("GroupBoxMonInj")->title(), QStringLiteral("Einspritzung"));
    EXPECT_EQ(Ctl<QGroupBox>("GroupBoxMonAdvance")->title(), QStringLiteral("Vorzündung"));
}

} // namespace
} // namespace windowpages
