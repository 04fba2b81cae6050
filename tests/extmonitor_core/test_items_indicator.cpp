// The indicator: mark step search, dial ticks and labels, alarm colours, bar
// and dial drawing at known pixels, and definitions without a range.
#include "mon_test_support.h"

#include "extmonitor/core/mon_indicator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kGrey = 0xC0C0C0;

LiveValueDef &Range(uint32_t id, double minimum, double maximum, double value, int flags = 1,
                    int displayKind = 0)
{
    LiveValueDef &d = *GetDef(id);
    d.Min = minimum;
    d.Max = maximum;
    d.Value = value;
    d.Flags = flags;
    d.DisplayKind = LiveDisplayKind(displayKind);
    return d;
}

TEST(IndicatorScale, MarkStepSearch)
{
    struct Case {
        int length;
        double minimum, maximum;
        bool valid;
        double N, U, R;
    };
    const Case cases[] = {
        {800, 0, 20000, true, 20, 0.0005, 10},  // dial 200 x 200
        {800, 10, 18, true, 20, 1, 8},          // lambda: the step stays 1
        {98, 0, 100, true, 14.5, 0.05, 5},      // bar 100 wide: 10 > 7.25 halves
        {800, 0, 1, true, 20, 10, 10},
        {800, 0, 0.5, true, 20, 10, 5},
        {800, 0, 0.15, true, 20, 50, 7.5},      // twice a power of ten
        {800, 0, 0, false, 20, 1, 0},           // a group row: no step
        {800, 5, 1, false, 20, 1, 0},
        {4, 0, 100, false, 0, 1, 0},            // no room for a mark
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.minimum << ".." << c.maximum);
        const auto st = CMyIndicator::FindMarkStep(c.length, c.minimum, c.maximum);
        EXPECT_EQ(st.valid, c.valid);
        EXPECT_DOUBLE_EQ(st.N, c.N);
        if (c.valid) {
            EXPECT_NEAR(st.U, c.U, c.U * 1e-9);
            EXPECT_NEAR(st.R, c.R, 1e-9);
        }
    }
}

TEST(IndicatorScale, DialTicksAndTheirLabels)
{
    {
        const auto st = CMyIndicator::FindMarkStep(800, 0, 20000);
        EXPECT_EQ(CMyIndicator::DialLabelSize(200, 200, 1.0f), 8);
        const auto marks = CMyIndicator::DialMarks(st, 0, 20000, 8);
        ASSERT_EQ(marks.size(), 11u);
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_NEAR(marks[i].value, 2000.0 * double(i), 1e-6);
            EXPECT_TRUE(marks[i].labelled);
        }
        EXPECT_EQ(marks[5].label, QStringLiteral("10000"));
        EXPECT_EQ(marks[10].label, QStringLiteral("20000"));
    }
    {
        const auto st = CMyIndicator::FindMarkStep(800, 10, 18);
        const auto marks = CMyIndicator::DialMarks(st, 10, 18, 8);
        ASSERT_EQ(marks.size(), 9u);
        EXPECT_EQ(marks.front().label, QStringLiteral("10"));
        EXPECT_EQ(marks.back().label, QStringLiteral("18"));
    }
    {
        // A small dial labels only the first, middle and last tick.
        EXPECT_EQ(CMyIndicator::DialLabelSize(120, 100, 1.0f), 4);
        const auto st = CMyIndicator::FindMarkStep(4 * 110, 0, 20000);
        const auto marks = CMyIndicator::DialMarks(st, 0, 20000, 4);
        QStringList labels;
        for (const auto &m : marks)
            if (m.labelled)
                labels << m.label;
        EXPECT_EQ(labels, (QStringList{"0", "10000", "20000"}));
    }
    {
        // A tiny dial: ticks without labels.
        EXPECT_EQ(CMyIndicator::DialLabelSize(60, 60, 1.0f), 2);
        const auto st = CMyIndicator::FindMarkStep(240, 0, 100);
        const auto marks = CMyIndicator::DialMarks(st, 0, 100, 2);
        EXPECT_FALSE(marks.empty());
        for (const auto &m : marks)
            EXPECT_FALSE(m.labelled);
    }
    {
        // Steps of tenths and hundredths print their decimals.
        const auto st = CMyIndicator::FindMarkStep(800, 0, 1);
        const auto marks = CMyIndicator::DialMarks(st, 0, 1, 8);
        EXPECT_EQ(marks[3].label, QStringLiteral("0.3"));
        const auto st2 = CMyIndicator::FindMarkStep(800, 0, 0.15);
        EXPECT_EQ(CMyIndicator::DialMarks(st2, 0, 0.15, 8)[1].label, QStringLiteral("0.02"));
    }
}

TEST(IndicatorColours, HighestAlarmBitWins)
{
    struct Case {
        int flags;
        TColor colour;
    };
    const Case cases[] = {{0, kWhite},       {1, kWhite},       {0x11, 0x00FFFF},
                          {0x51, 0xFF00FF}, {0x90, kRed},      {0xD1, kRed}};
    for (const Case &c : cases)
        EXPECT_EQ(CMyIndicator::AlarmColour(c.flags), c.colour) << std::hex << c.flags;
}

struct IndicatorFixture : testing::Test {
    LiveStateGuard guard;
    Surface sf{300, 300, kGreen};
    ItemsMonitor mon;
    CMyIndicator &ind = mon.Add(std::make_unique<CMyIndicator>());
    void SetUp() override
    {
        Place(ind, 10, 10, 100, 20);
        ind.SetS(&GetDef(1020)->Lng);
        ind.SetCanvas(&sf.canvas);
        ind.SetColorMk(kRed);
    }
};

TEST_F(IndicatorFixture, HorizontalBarLengthByValue)
{
    struct Case {
        double value;
        int data;
        int lastRed;  // last x of the bar, or 0 for none
    };
    const Case cases[] = {
        {50, 1, 59},    // from Left + 1 to Left + 1 + 49, end left out
        {150, 1, 108},  // above the maximum: a full bar
        {-5, 1, 0},     // below the minimum: no bar
        {80, 0, 12},    // before data: 2 pixels at the minimum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        sf.Clear(kGreen);
        Range(1020, 0, 100, c.value);
        mon.Monitor.MonitorDataArrived = c.data;
        ind.Draw();
        EXPECT_EQ(sf.At(10, 20), 0u);        // the box outline
        EXPECT_EQ(sf.At(109, 20), 0u);
        if (c.lastRed) {
            EXPECT_EQ(sf.At(11, 11), kRed);
            EXPECT_EQ(sf.At(c.lastRed, 28), kRed);
            EXPECT_EQ(sf.At(c.lastRed + 1, 20), c.lastRed + 1 < 109 ? kWhite : 0u);
        } else {
            EXPECT_EQ(sf.At(11, 20), kWhite);
        }
        EXPECT_EQ(sf.Count(kRed, 0, 0, 300, 300), c.lastRed ? (c.lastRed - 10) * 18 : 0);
    }
}

TEST_F(IndicatorFixture, VerticalBarGrowsUpFromTheBottom)
{
    Place(ind, 10, 10, 20, 100);
    ind.SetStyle(CMyIndicator::Vertical);
    Range(1020, 0, 100, 25);
    mon.Monitor.MonitorDataArrived = 1;
    ind.Draw();
    // b = trunc(0.25 * 98) = 24: rows 109 - 24 = 85 .. 108.
    EXPECT_EQ(sf.At(20, 108), kRed);
    EXPECT_EQ(sf.At(20, 85), kRed);
    EXPECT_EQ(sf.At(20, 84), kWhite);
    EXPECT_EQ(sf.At(11, 100), kRed);
    EXPECT_EQ(sf.At(28, 100), kRed);
    EXPECT_EQ(sf.At(29, 100), 0u);
}

TEST_F(IndicatorFixture, AlarmFillsTheBoxAndDrawsNoBar)
{
    Range(1020, 0, 100, 50, 0x91);
    mon.Monitor.MonitorDataArrived = 1;
    ind.SetColorMk(0xFF0000);
    ind.Draw();
    EXPECT_EQ(sf.At(30, 20), kRed);
    EXPECT_EQ(sf.At(80, 20), kRed);
    EXPECT_EQ(sf.Count(0xFF0000, 0, 0, 300, 300), 0);
}

TEST_F(IndicatorFixture, DisabledDrawsGreyAndAPaleMarker)
{
    Range(1020, 0, 100, 50, 0);
    mon.Monitor.MonitorDataArrived = 1;
    ind.SetTextColor(0x000000);
    ind.Draw();
    EXPECT_EQ(sf.At(10, 20), kGrey);
    EXPECT_EQ(sf.At(30, 20), BlendColor(0, kWhite));
    EXPECT_EQ(sf.At(80, 20), kWhite);
}

TEST_F(IndicatorFixture, YesNoValueShowsItsBarWithoutABoxOnceDataFlows)
{
    Range(1020, 0, 1, 1, 1, 1);
    mon.Monitor.MonitorDataArrived = 1;
    ind.Draw();
    EXPECT_EQ(sf.At(10, 20), kGreen);  // no box
    EXPECT_EQ(sf.At(50, 20), kRed);
    sf.Clear(kGreen);
    mon.Monitor.MonitorDataArrived = 0;
    ind.Draw();
    EXPECT_EQ(sf.At(10, 20), 0u);     // before data the box is there
}

TEST_F(IndicatorFixture, RoundDialNeedleHubAndDialColours)
{
    Place(ind, 0, 0, 200, 200);
    ind.SetStyle(CMyIndicator::Round);
    Range(1020, 0, 20000, 0);
    mon.Monitor.MonitorDataArrived = 1;
    sf.canvas.SetFontSize(11);
    ind.Draw();
    // Hub in the line colour at the centre; the needle at the minimum points
    // to the lower left (225 degrees).
    EXPECT_EQ(sf.At(100, 100), 0u);
    const double a = 5 * M_PI / 4;
    EXPECT_EQ(sf.At(100 + int(std::cos(a) * 50), 100 - int(std::sin(a) * 50)), kRed);
    // Opposite side: the counterweight, in the dial's (alarm) colour, the
    // dial face white, outside the dial the ground.
    EXPECT_EQ(sf.At(140, 40), kWhite);
    EXPECT_EQ(sf.At(1, 1), kGreen);
    // The canvas is left as the indicator promises.
    EXPECT_EQ(sf.canvas.FontSize(), 11);
    EXPECT_EQ(sf.canvas.BrushColour(), kWhite);
    EXPECT_EQ(sf.canvas.FontColour(), 0u);

    // The maximum puts the needle at the lower right; an alarm turns it black.
    sf.Clear(kGreen);
    Range(1020, 0, 20000, 20000, 0x81);
    ind.Draw();
    const double b = -M_PI / 4;
    EXPECT_EQ(sf.At(100 + int(std::cos(b) * 50), 100 - int(std::sin(b) * 50)), 0u);
    EXPECT_EQ(sf.At(60, 40), kRed);  // the dial face in the alarm colour
}

TEST_F(IndicatorFixture, ARowWithoutARangeDrawsWithoutFaulting)
{
    // The table's group row has maximum == minimum.
    ind.SetS(&GetDef(9020)->Lng);
    ASSERT_EQ(GetDef(9020)->Max, GetDef(9020)->Min);
    mon.Monitor.MonitorDataArrived = 1;
    for (int style : {0, 1, 2}) {
        ind.SetStyle(style);
        Place(ind, 10, 10, style == 2 ? 100 : 60, style == 2 ? 100 : 20);
        ind.Draw();
    }
    GetDef(9020)->Value = std::nan("");
    GetDef(9020)->Max = 10;
    ind.Draw();
    ind.SetStyle(0);
    ind.Draw();
    // A dial too small for any mark.
    Place(ind, 0, 0, 1, 1);
    ind.SetStyle(2);
    ind.Draw();
    SUCCEED();
}

} // namespace
