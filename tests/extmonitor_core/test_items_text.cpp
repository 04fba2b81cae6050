// Value, label and text items: the value text and its placeholder, the label
// text, font fitting and width fitting, placement and the colours they draw
// in.
#include "mon_test_support.h"

#include "extmonitor/core/mon_items.h"
#include "support/text_shades.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// A definition row of the table reshaped for a test; the guard puts the
// table back.
LiveValueDef &Row(uint32_t id, int displayKind, int width, int decimals, double value)
{
    LiveValueDef &d = *GetDef(id);
    d.DisplayKind = LiveDisplayKind(displayKind);
    d.Width = width;
    d.Decimals = decimals;
    d.Value = value;
    return d;
}

TEST(ValueText, FormatsByDisplayKindDataAndLanguage)
{
    struct Case {
        int displayKind, width, decimals;
        double value;
        int data;
        unsigned language;
        const char *expected;
    };
    const Case cases[] = {
        {0, 5, 1, 12.34, 1, 0, " 12.3"},
        {0, 5, 1, 12.34, 0, 0, "xxx.x"},
        {0, 5, -2, 0, 0, 0, "xxx00"},
        {0, 5, -2, 1234, 1, 0, " 1200"},
        {0, 5, -2, 1250, 1, 0, " 1300"},   // halves upward
        {0, 5, -2, -1250, 1, 0, "-1200"},
        {0, 4, 0, 0, 0, 0, "xxxx"},
        {0, 0, 0, 0, 0, 0, "xxxx"},        // width below 1: four places
        {0, 3, 5, 0, 0, 0, ".xx"},         // at most w - 1 places after the point
        {0, 3, -7, 0, 0, 0, "x00"},
        {0, 1, 0, 7, 1, 0, "7"},
        {1, 5, 0, 0.0001, 1, 0, "YES"},
        {1, 5, 0, 0, 1, 1, "NEIN"},
        {1, 5, 0, 1, 0, 3, "ANO"},          // states need no data
        {3, 5, 0, 0, 1, 0, "no signal"},
        {3, 5, 0, 1, 1, 2, "fonctionne"},
        {2, 5, 0, 1, 1, 0, " "},
    };
    LiveStateGuard guard;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        LiveValueDef &d = Row(1020, c.displayKind, c.width, c.decimals, c.value);
        EXPECT_EQ(CMyValue::FormatValueText(d, c.value, c.language, c.data),
                  QString::fromUtf8(c.expected));
        ItemsMonitor mon;
        CMyValue &v = mon.Add(std::make_unique<CMyValue>());
        v.SetS(&d.Lng);
        mon.Monitor.MonitorDataArrived = c.data;
        LanguageIndex = uint8_t(c.language);
        EXPECT_EQ(v.FormatLiveValue(), QString::fromUtf8(c.expected));
    }
}

TEST(ValueText, AHugeValueIsPrintedWhole)
{
    LiveStateGuard guard;
    LiveValueDef &d = Row(1020, 0, 5, 1, 1e300);
    const QString t = CMyValue::FormatValueText(d, d.Value, 0, 1);
    EXPECT_EQ(t.size(), 303);
    EXPECT_TRUE(t.endsWith(QStringLiteral(".0")));
}

TEST(LabelText, NameInTheLanguageWithUnitsWhenAskedFor)
{
    struct Case {
        uint32_t id;
        int units;
        unsigned language;
        const char *expected;
    };
    const Case cases[] = {
        {1020, 1, 0, "TPS [%]"},
        {1020, 0, 0, "TPS"},
        {1010, 1, 0, "RPM"},  // no units: no trailing blank
        {1160, 1, 1, "Geschwindigkeit [km/h]"},
        {1020, 1, 2, "TPS [%]"},  // no French name: the English one
        {1210, 1, 3, "Předstih [°]"},
        {4242, 1, 0, "?ID not found?"},
    };
    LiveStateGuard guard;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        CMyLabel l;
        l.SetId(int(c.id));
        l.SetUnits(c.units);
        LanguageIndex = uint8_t(c.language);
        EXPECT_EQ(l.GetText(), QString::fromUtf8(c.expected));
    }
}

TEST(LabelText, ANamelessDefinitionShowsABlank)
{
    LiveStateGuard guard;
    LiveValueDef &d = *GetDef(1010);
    d.Lng.English = "";
    CMyLabel l;
    l.SetS(&d.Lng);
    EXPECT_EQ(l.GetText(), QStringLiteral(" "));
    d.Units = "[x]";
    EXPECT_EQ(l.GetText(), QStringLiteral("  [x]"));
}

TEST(FreeText, SetStrStoresACopyAndNeverAnEmptyText)
{
    CMyText t;
    t.SetStr(QString());
    EXPECT_EQ(t.text(), QStringLiteral(" "));
    t.SetStr(QStringLiteral(""));
    EXPECT_EQ(t.text(), QStringLiteral(" "));
    t.SetStr(QStringLiteral("Žluťoučký"));
    EXPECT_EQ(t.text(), QStringLiteral("Žluťoučký"));
}

TEST(TextPlacement, ByAlignmentScaleAndDown)
{
    struct Case {
        int alignV, alignH, down;
        float scale;
        int x, y;
    };
    // Item (100, 40) 60 x 20, a text 30 x 10.
    const Case cases[] = {
        {0, 0, 0, 1.0f, 115, 45},
        {-1, -1, 0, 1.0f, 103, 40},
        {1, 1, 0, 1.0f, 128, 50},
        {-1, 0, 0, 0.5f, 53, 20},   // 3 pixels inside the scaled left edge
        {1, 0, 0, 0.5f, 48, 20},    // 50 + 30 - 30 - 2: 2 inside, whatever the scale
        {0, 1, 0, 0.5f, 50, 20},
        {0, -1, 1, 1.0f, 116, 40},  // Down: one to the right, not down
        {0, 0, 0, 0.3f, 24, 10},    // (18 - 30) * 0.5 + 30; (6 - 10) * 0.5 + 12
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignV << "," << c.alignH << " s=" << c.scale);
        CMyText t;
        Place(t, 100, 40, 60, 20);
        t.SetAlignV(c.alignV);
        t.SetAlignH(c.alignH);
        t.SetDown(c.down);
        t.SetScale(c.scale);
        const QPoint p = montext::PlaceText(t, 30, 10);
        EXPECT_EQ(p.x(), c.x);
        EXPECT_EQ(p.y(), c.y);
    }
}

// At fractional scales every term is the field times the 32-bit scale, so
// a product that rounds up to a whole number in float must not lose a pixel
// to a wider intermediate.
TEST(TextPlacement, ScaledTermsAreFloatProducts)
{
    // 0.7f is just below 0.7: 10 x 0.7f is 6.99999988 exactly but 7.0 as a
    // float, and the drawn coordinates follow the float.
    const float s = 0.7f;
    ASSERT_EQ(float(10) * s, 7.0f);
    ASSERT_LT(double(s) * 10, 7.0);

    struct Case {
        int alignV, alignH;
        int x, y;
    };
    // Item (10, 10) 10 x 10, a text 4 x 2.
    const Case cases[] = {
        {-1, -1, 10, 7},  // 7 + 3; top 7
        {1, 1, 8, 12},    // 7 + 7 - 4 - 2; 7 + 7 - 2
        {0, 0, 8, 9},     // (7 - 4) / 2 + 7; (7 - 2) / 2 + 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignV << "," << c.alignH);
        CMyText t;
        Place(t, 10, 10, 10, 10);
        t.SetAlignV(c.alignV);
        t.SetAlignH(c.alignH);
        t.SetScale(s);
        const QPoint p = montext::PlaceText(t, 4, 2);
        EXPECT_EQ(p.x(), c.x);
        EXPECT_EQ(p.y(), c.y);
    }
}

TEST(FontFitting, FontFillsTheHeightAndTheSizeIsRestored)
{
    Surface sf;
    sf.canvas.SetFontSize(8);
    const int h8 = sf.canvas.TextHeight(QStringLiteral("x"));
    EXPECT_EQ(montext::FittedFontSize(sf.canvas, QStringLiteral("x"), 40), 8 * 40 / h8);

    CMyText t;
    Place(t, 10, 10, 100, 40);
    t.SetStr(QStringLiteral("Hello"));
    t.SetCanvas(&sf.canvas);
    t.FitToText();
    QImage probeImage(8, 8, QImage::Format_RGB32);
        MonCanvas probe(probeImage);
    probe.SetFontSize(8 * 40 / h8);
    EXPECT_EQ(t.Width(), probe.TextWidth(QStringLiteral("Hello")));
    EXPECT_EQ(t.Height(), 40);
    EXPECT_EQ(sf.canvas.FontSize(), 8);
    t.Draw();
    EXPECT_EQ(sf.canvas.FontSize(), 8);
    EXPECT_EQ(sf.canvas.FontColour(), 0u);
}

TEST(FontFitting, HeightsAndScalesFromAFileGiveAFontOfAtMost1000Pixels)
{
    EXPECT_EQ(MonCanvas::PointsToPixels(25000000), 1000);
    EXPECT_EQ(MonCanvas::PointsToPixels(INT32_MAX), 1000);
    EXPECT_EQ(MonCanvas::PointsToPixels(-7), 1);
    Surface sf;
    sf.canvas.SetFontSize(8);
    EXPECT_EQ(montext::FittedFontSize(sf.canvas, QStringLiteral("x"), 65536 * 4),
              MonCanvas::kMaxFontPoints);
    EXPECT_EQ(montext::FittedFontSize(sf.canvas, QStringLiteral("x"), -65536), 1);

    // A label 65536 high drawn at a large scale, and a text of a negative
    // height: drawn, and the canvas's own size is back afterwards.
    CMyLabel l;
    Place(l, 0, 0, 10, 65536);
    l.SetId(1010);
    l.SetScale(300.0f);
    l.SetCanvas(&sf.canvas);
    l.Draw();
    CMyText t;
    Place(t, 0, 0, 10, -65536);
    t.SetStr(QStringLiteral("x"));
    t.SetCanvas(&sf.canvas);
    t.Draw();
    t.FitToText();
    EXPECT_EQ(sf.canvas.FontSize(), 8);
}

TEST(WidthFitting, LabelsAndStatesFitTheirWidestLanguage)
{
    LiveStateGuard guard;
    Surface sf;
    auto widthAt = [&](const QString &text, int height) {
        QImage probeImage(8, 8, QImage::Format_RGB32);
        MonCanvas probe(probeImage);
        probe.SetFontSize(8);
        probe.SetFontSize(montext::FittedFontSize(probe, text, height));
        return probe.TextWidth(text);
    };
    CMyLabel l;
    l.SetS(&GetDef(1160)->Lng);
    l.SetHeight(20);
    l.SetCanvas(&sf.canvas);
    LanguageIndex = LangFrench;
    l.FitToText();
    EXPECT_EQ(l.Width(), widthAt(QStringLiteral("Geschwindigkeit [km/h]"), 20));
    EXPECT_EQ(LanguageIndex, 2);

    CMyValue v;
    v.SetS(&Row(3010, 3, 1, 0, 0.0).Lng);
    v.SetHeight(20);
    v.SetCanvas(&sf.canvas);
    v.FitToText();
    int widest = 0;
    for (const char *t : {"is running", "no signal", "läuft", "kein Signal", "fonctionne",
                          "pas de signal", "pracuje", "bez signálu"})
        widest = std::max(widest, widthAt(QString::fromUtf8(t), 20));
    EXPECT_EQ(v.Width(), widest);
    EXPECT_EQ(GetDef(3010)->Value, 0.0);

    // A number before data fits its placeholder, which has the field's width.
    CMyValue n;
    n.SetS(&Row(1020, 0, 5, 1, 0.0).Lng);
    n.SetHeight(20);
    n.FitToText();  // no canvas yet: measured on a scratch surface
    EXPECT_EQ(n.Width(), widthAt(QStringLiteral("xxx.x"), 20));
    EXPECT_EQ(sf.canvas.FontSize(), 8);
}

// The pixels of the text's colour (its strokes) and of no shade of it over
// the white ground in the item's rectangle after drawing on white.
struct Drawn {
    int textColour = 0, other = 0;
};
Drawn DrawAndCount(CMyComponent &item, TColor colour)
{
    Surface sf(200, 60, kWhite);
    item.SetCanvas(&sf.canvas);
    item.Draw();
    Drawn d;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const TColor c = sf.At(x, y);
            const int share = testsupport::ShareOf(c, colour, kWhite);
            if (share >= 128)
                ++d.textColour; // the strokes, the glyphs' edges being shades of them
            else if (share < 0)
                ++d.other;
        }
    item.SetCanvas(nullptr);
    return d;
}

TEST(TextColours, RedBeforeDataFadedWhenDisabledTextNeverFaded)
{
    LiveStateGuard guard;
    LiveValueDef &d = Row(1020, 0, 5, 1, 42.0);
    struct Case {
        const char *name;
        int kind;  // 4 value, 2 label, 1 text
        int data, flags;
        TColor expected;
    };
    const Case cases[] = {
        {"value before data", 4, 0, 1, kRed},
        {"value before data, disabled", 4, 0, 0, BlendColor(kRed, kWhite)},
        {"value with data", 4, 1, 1, kBlue},
        {"value disabled", 4, 1, 0, BlendColor(kBlue, kWhite)},
        {"label", 2, 0, 1, kBlue},
        {"label disabled", 2, 1, 0, BlendColor(kBlue, kWhite)},
        {"text, never faded", 1, 1, 0, kBlue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemsMonitor mon;
        mon.Monitor.MonitorDataArrived = c.data;
        d.Flags = c.flags;
        std::unique_ptr<CMyObj> item;
        if (c.kind == 4)
            item = std::make_unique<CMyValue>();
        else if (c.kind == 2)
            item = std::make_unique<CMyLabel>();
        else {
            auto t = std::make_unique<CMyText>();
            t->SetStr(QStringLiteral("88888"));
            item = std::move(t);
        }
        CMyObj &added = mon.Add(std::move(item));
        Place(added, 10, 10, 150, 30);
        added.SetS(c.kind == 1 ? added.s() : &d.Lng);
        added.SetTextColor(kBlue);
        added.SetAlignV(-1);
        const Drawn drawn = DrawAndCount(added, c.expected);
        EXPECT_GT(drawn.textColour, 10);
        EXPECT_EQ(drawn.other, 0);
    }
}

TEST(TextDrawing, TextIsDrawnTransparentlyInsideTheScaledItem)
{
    LiveStateGuard guard;
    Surface sf(200, 100, 0x00FF00);
    CMyText t;
    Place(t, 40, 40, 200, 60);
    t.SetScale(0.5f);
    t.SetStr(QStringLiteral("MMMM"));
    t.SetTextColor(0);
    t.SetAlignV(-1);
    t.SetCanvas(&sf.canvas);
    t.Draw();
    const QRect ink = sf.Ink(0x00FF00, 0, 0, 200, 100);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 23);
    EXPECT_LE(ink.left(), 25);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 50);
    // Only black text on the green ground (its glyphs' edges shades of black
    // over green): the brush was clear.
    int foreign = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            foreign += testsupport::ShareOf(sf.At(x, y), 0x000000, 0x00FF00) < 0;
    EXPECT_EQ(foreign, 0);
}

TEST(TextDrawing, ATextWiderThanItsItemIsDrawnSmallerInsideIt)
{
    LiveStateGuard guard;
    enum class Size { Filling, Smaller, LeastCutShort, LeastCutAtTheEdges };
    using enum Size;
    struct Case {
        int alignV;
        float scale;
        const char *text;
        Size size;
        int height = 30;
    };
    // An item 80 x 30 at (20, 10): a short text fills its height, a long one
    // is drawn smaller to keep inside it, whatever the alignment and scale;
    // never below the least readable size, where a text still too wide ends
    // in an ellipsis and one too high is cut at the item's edges.
    const Case cases[] = {
        {-1, 1.0f, "Gear", Filling},
        {-1, 1.0f, "Einspritzzeit A [ms]", Smaller},
        {0, 1.0f, "Einspritzzeit A [ms]", Smaller},
        {1, 1.0f, "Einspritzzeit A [ms]", Smaller},
        {-1, 0.75f, "Inj. time A [ms]", Smaller},
        {0, 2.0f, "65535", Filling},
        {0, 2.0f, "6553.5 65535", Smaller},
        {-1, 0.5f, "Einspritzzeit A [ms]", LeastCutShort},
        {0, 0.25f, "Einspritzzeit A [ms]", LeastCutShort},
        {-1, 1.0f, "Gear", LeastCutAtTheEdges, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.alignV << " s=" << c.scale << " h=" << c.height);
        Surface sf(260, 120, kWhite);
        CMyText t;
        Place(t, 20, 10, 80, c.height);
        t.SetStr(QString::fromUtf8(c.text));
        t.SetAlignV(c.alignV);
        t.SetScale(c.scale);
        t.SetCanvas(&sf.canvas);
        const std::vector<MonTextBox> boxes = t.TextBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        const MonTextBox &b = boxes[0];
        const double filled = double(float(montext::FittedFontSize(sf.canvas, t.text(), c.height)) * c.scale);
        switch (c.size) {
        case Filling:
            EXPECT_EQ(b.fontSize, int(filled));
            EXPECT_EQ(b.text, t.text());
            break;
        case Smaller:
            EXPECT_LT(b.fontSize, int(filled));
            EXPECT_GE(b.fontSize, montext::kLeastReadableFontSize);
            EXPECT_EQ(b.text, t.text());
            break;
        case LeastCutShort:
            EXPECT_EQ(b.fontSize, montext::kLeastReadableFontSize);
            EXPECT_TRUE(b.text.endsWith(QChar(0x2026))) << b.text.toStdString();
            EXPECT_TRUE(t.text().startsWith(b.text.chopped(1))) << b.text.toStdString();
            break;
        case LeastCutAtTheEdges:
            EXPECT_EQ(b.fontSize, montext::kLeastReadableFontSize);
            EXPECT_EQ(b.text, t.text());
            EXPECT_FALSE(b.clip.isEmpty());
            break;
        }
        t.Draw();
        const QRect item(t.Sc(20), t.Sc(10), t.Sc(100) - t.Sc(20) + 1, t.Sc(10 + c.height) - t.Sc(10) + 1);
        EXPECT_TRUE(item.contains(b.box));
        const QRect ink = sf.Ink(kWhite, 0, 0, 260, 120);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(item.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                        << ink.height();
        EXPECT_EQ(sf.canvas.FontSize(), 8) << "the canvas's size is back";
    }
}

} // namespace
