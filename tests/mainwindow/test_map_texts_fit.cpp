// Every map editor the pages make, at its own size, in every language and
// every view it allows: each text of its picture stays in its room, no two
// texts run into each other and each stands out from what it is drawn on. The pictures are left in the build folder
// (tests/map_pictures) for a person to look at.
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/pages.h"
#include "params/param_convert.h"
#include "test_menus_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using MapTextsFit = MainFormTest;

const char *const kLanguages[4] = {"English", "German", "French", "Czech"};
// A view preset button's whole box among the texts.
constexpr tabtext::Kind kButton = tabtext::Kind::None;

struct View {
    TabView mask; // the view shown
    int preset;  // the 3-D preset pressed, 0 for none (the second iso view)
    const char *name;
};
const View kViews[] = {{TabView::Table, 0, "table"},
                       {TabView::Graph2D, 0, "2-D"},
                       {TabView::Graph3D, 0, "3-D"},
                       {TabView::Graph3D, 16, "3-D top"},
                       {TabView::Graph3D, 17, "3-D iso1"}};

const char *KindName(tabtext::Kind kind)
{
    switch (kind) {
    case tabtext::Kind::Cell: return "cell";
    case tabtext::Kind::XHead: return "X head";
    case tabtext::Kind::YHead: return "Y head";
    case tabtext::Kind::XName: return "X name";
    case tabtext::Kind::YName: return "Y name";
    case tabtext::Kind::ColumnName: return "column name";
    case tabtext::Kind::RowName: return "row name";
    case tabtext::Kind::PointCount: return "point count";
    case tabtext::Kind::Title: return "title";
    case tabtext::Kind::HorizontalTick: return "tick label";
    case tabtext::Kind::ValueTick: return "value label";
    case tabtext::Kind::CurveLabel: return "curve label";
    case tabtext::Kind::AxisName: return "axis name";
    case tabtext::Kind::SheetTab: return "sheet tab";
    case tabtext::Kind::ZoneCaption: return "button caption";
    case tabtext::Kind::None: break;
    }
    return "text";
}

std::string Describe(const TabText &t)
{
    return std::string(KindName(t.Kind)) + " \"" + t.Text.toStdString() + "\"";
}

// How many pixels a box reaches out of its room on its worst side.
int Outside(const TabText &t)
{
    return std::max({t.Room.Left - t.Box.Left, t.Room.Top - t.Box.Top, t.Box.Right - t.Room.Right,
                     t.Box.Bottom - t.Room.Bottom, 0});
}

// The texts of the picture as it is shown now.
std::vector<TabText> ShownTexts(TTab &tab)
{
    std::vector<TabText> texts;
    const auto add = [&](const std::vector<TabText> &more) {
        texts.insert(texts.end(), more.begin(), more.end());
    };
    TabText title;
    if (tab.TitleText(title))
        texts.push_back(title);
    add(tab.SheetTabTexts());
    if (!tab.Current() || !tab.Current()->Enabled())
        return texts;
    add(tab.Zones().CaptionTexts());
    if (tab.ShownViews() & 1)
        add(tab.Table().TableTexts(false));
    if (tab.ShownViews() & 2)
        add(tab.Graph().Graph2DTexts());
    if (tab.ShownViews() & 4) {
        add(tab.Graph().Graph3DAxisNames());
        // The view preset buttons, whose captions are already in: their
        // whole boxes must stay clear of the axis names.
        for (int z = 16; z <= 18; ++z) {
            const HotZone &zone = tab.Zones().Zone(z);
            TabText t;
            t.Kind = kButton;
            t.Text = zone.Caption() + QStringLiteral(" button");
            t.Box = TRect{zone.Left(), zone.Top(), zone.Right() + 1, zone.Bottom() + 1};
            t.Room = t.Box;
            texts.push_back(t);
        }
    }
    return texts;
}

// A button's caption lies on its button: only other texts count.
bool OnItsButton(const TabText &a, const TabText &b)
{
    return (a.Kind == tabtext::Kind::ZoneCaption && b.Kind == kButton) ||
           (a.Kind == kButton && b.Kind == tabtext::Kind::ZoneCaption);
}

void Check(const std::string &where, const TTab &tab, const std::vector<TabText> &texts,
           std::vector<std::string> &offences)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const TabText &a = texts[i];
        if (a.Text.isEmpty())
            continue;
        if (const int out = Outside(a))
            offences.push_back(where + ": " + Describe(a) + " leaves its room by " + std::to_string(out) +
                               " px");
        // The control draws nothing past its own edges.
        const int past = std::max({-a.Box.Left, -a.Box.Top, a.Box.Right - tab.Width(), a.Box.Bottom - tab.Height(), 0});
        if (past > 0)
            offences.push_back(where + ": " + Describe(a) + " runs past the control's edge by " +
                               std::to_string(past) + " px");
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const TabText &b = texts[j];
            if (b.Text.isEmpty())
                continue;
            // The name boxes of the 3-D axes may cross each other where the
            // axes meet; they must stay clear of the buttons.
            if ((a.Kind == tabtext::Kind::AxisName && b.Kind == tabtext::Kind::AxisName) || OnItsButton(a, b))
                continue;
            // A gap of one pixel at least: touching texts read as one. An axis
            // name keeps a few pixels from the buttons.
            const int gap = (a.Kind == tabtext::Kind::AxisName && b.Kind == kButton) ||
                                    (a.Kind == kButton && b.Kind == tabtext::Kind::AxisName)
                                ? 6
                                : 1;
            const TRect grown{a.Box.Left - gap, a.Box.Top - (gap - 1), a.Box.Right + gap,
                              a.Box.Bottom + (gap - 1)};
            const int overlap = std::max(BoxOverlap(a.Box, b.Box), BoxOverlap(grown, b.Box) ? 1 : 0);
            if (overlap > 0)
                offences.push_back(where + ": " + Describe(a) + " and " + Describe(b) + " overlap by " +
                                   std::to_string(overlap) + " px");
        }
    }
}

// Relative luminance of a pixel (sRGB).
double Luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// The contrast of a text in its box of the picture: its ink (the pixel
// that stands out most from the box's usual brightness, by the contrast
// ratio, so that a light line beside a dark text on a middling ground is not
// taken for its ink) against that brightness.
double InkContrast(const QImage &picture, const TRect &box)
{
    std::vector<double> l;
    for (int y = std::max(0, box.Top); y < std::min(picture.height(), box.Bottom); ++y)
        for (int x = std::max(0, box.Left); x < std::min(picture.width(), box.Right); ++x)
            l.push_back(Luminance(picture.pixel(x, y)));
    if (l.empty())
        return 21.0;
    std::vector<double> sorted = l;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double ground = sorted[sorted.size() / 2];
    const auto ratio = [ground](double v) { return (std::max(v, ground) + 0.05) / (std::min(v, ground) + 0.05); };
    double best = 1.0;
    for (double v : l)
        best = std::max(best, ratio(v));
    return best;
}

// The 2-D graph's tick, value and curve labels stand out from what they are
// drawn on, also when the table was drawn before the graph.
void CheckGraphTexts(const std::string &where, TTab &tab, std::vector<std::string> &offences)
{
    if (!(tab.ShownViews() & TabView::Graph2D))
        return;
    const QImage &picture = tab.OffScreen();
    for (const TabText &t : tab.Graph().Graph2DTexts()) {
        if (t.Text.isEmpty())
            continue;
        const double contrast = InkContrast(picture, t.Box);
        if (contrast < 3.0)
            offences.push_back(where + ": " + Describe(t) + " stands out from the graph by " +
                               std::to_string(contrast).substr(0, 4) + " : 1 only");
    }
}

// The texts of the table view: each head and value stands out from the cell
// colour it is drawn on, and the ring of a live point round a cell and its
// heads draws nothing over their texts. The live point is put where the
// texts are widest: the widest value's cell, in the column of the widest X
// head and the row of the widest Y head.
void CheckTableTexts(const std::string &where, TTab &tab, std::vector<std::string> &offences)
{
    CSheet &s = *tab.Current();
    const int state = s.LiveState(), liveColumn = s.LiveColumn(), liveRow = s.LiveRow();
    s.SetLiveState(0);
    tab.Render();
    const QImage still = tab.OffScreen().copy();
    const std::vector<TabText> texts = tab.Table().TableTexts(false);
    int column = -2, row = -2, widestX = -1, widestY = -1;
    for (const TabText &t : texts) {
        if (t.Text.isEmpty() || (t.Kind != tabtext::Kind::Cell && t.Kind != tabtext::Kind::XHead && t.Kind != tabtext::Kind::YHead))
            continue;
        if (InkContrast(still, t.Box) < 3.0)
            offences.push_back(where + ": " + Describe(t) + " stands out from its cell by " +
                               std::to_string(InkContrast(still, t.Box)).substr(0, 4) + " : 1 only");
        if (t.Kind == tabtext::Kind::XHead && t.Box.Width() > widestX) {
            widestX = t.Box.Width();
            column = t.Column;
        }
        if (t.Kind == tabtext::Kind::YHead && t.Box.Width() > widestY) {
            widestY = t.Box.Width();
            row = t.Row;
        }
    }
    if (column < 0)
        column = s.X().Collapsed() ? s.X().CursorIndex() : s.X().FirstVisible();
    if (row < 0)
        row = s.Y().Collapsed() ? s.Y().CursorIndex() : s.Y().FirstVisible();
    s.SetLiveState(1);
    s.SetLiveColumn(column);
    s.SetLiveRow(row);
    tab.Render();
    const QImage live = tab.OffScreen().copy();
    s.SetLiveState(state);
    s.SetLiveColumn(liveColumn);
    s.SetLiveRow(liveRow);
    for (const TabText &t : texts) {
        const bool ringed = (t.Kind == tabtext::Kind::Cell && t.Column == column && t.Row == row) ||
                            (t.Kind == tabtext::Kind::XHead && t.Column == column) ||
                            (t.Kind == tabtext::Kind::YHead && t.Row == row);
        if (!ringed || t.Text.isEmpty())
            continue;
        int touched = 0;
        for (int y = t.Box.Top + 1; y < t.Box.Bottom - 1; ++y)
            for (int x = t.Box.Left + 1; x < t.Box.Right - 1; ++x)
                if (still.valid(x, y) && still.pixel(x, y) != live.pixel(x, y))
                    ++touched;
        if (touched > 0)
            offences.push_back(where + ": the live ring draws over " + Describe(t) + " (" +
                               std::to_string(touched) + " px)");
    }

    // The +/- buttons that the mouse brings beside an editable item, on the
    // widest X head, Y head and value: they cover no text, their own item's
    // included, which makes way beside them.
    std::vector<std::pair<int, int>> items;
    int widestCell = -1;
    std::pair<int, int> cell{-2, -2};
    for (const TabText &t : texts)
        if (t.Kind == tabtext::Kind::Cell && !t.Text.isEmpty() && t.Box.Width() > widestCell) {
            widestCell = t.Box.Width();
            cell = {t.Column, t.Row};
        }
    items = {{column, -1}, {-1, row}, cell};
    for (const auto &[c, r] : items) {
        if (c < -1 || r < -1 || (c == -1 && r == -1) || !static_cast<const TabCoreFace &>(tab).ItemEditable(c, r))
            continue;
        tab.Table().PlaceSpinButtons(c, r);
        if (!tab.Spin().SpinShown())
            continue;
        const TRect buttons{tab.Spin().SpinPlusRect().Left, tab.Spin().SpinPlusRect().Top, tab.Spin().SpinMinusRect().Right,
                            tab.Spin().SpinMinusRect().Bottom};
        for (const TabText &t : tab.Table().TableTexts(false)) {
            if (t.Text.isEmpty() || (t.Kind != tabtext::Kind::Cell && t.Kind != tabtext::Kind::XHead && t.Kind != tabtext::Kind::YHead))
                continue;
            if (const int overlap = BoxOverlap(buttons, t.Box))
                offences.push_back(where + ": the +/- buttons of item " + std::to_string(c) + "," +
                                   std::to_string(r) + " cover " + Describe(t) + " by " + std::to_string(overlap) +
                                   " px");
        }
        tab.Spin().Hide();
    }
}

} // namespace

TEST_F(MapTextsFit, EveryTextOfEveryMapEditorHasItsRoomInEveryLanguage)
{
    auto form = Start();
    const QList<TTab *> tabs = form->findChildren<TTab *>();
    ASSERT_GT(tabs.size(), 0);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/map_pictures");
    QDir().mkpath(folder);
    std::vector<std::string> offences;
    // Every map editor as the window starts; then the Idle page's in the idle
    // modes that give its tables other titles.
    struct State {
        const char *name;
        int idleMode; // -1: as started
    };
    for (const State &state : {State{"", -1}, State{" idle mode 1", 1}, State{" idle mode 2", 2}})
    for (int language = 0; language < 4; ++language) {
        if (state.idleMode >= 0) {
            // The user picks the idle mode on the Idle page.
            auto *mode = Part<TRadioGroup>(*form, "RadioGroupIdleMode");
            ASSERT_NE(mode, nullptr);
            Part<QTabWidget>(*form, "PageControl1")->setCurrentIndex(PgIdle);
            mode->SetItemIndex(state.idleMode);
            QCoreApplication::processEvents();
            ASSERT_EQ(form->State().Params.Record.IdleMode, state.idleMode);
        }
        form->MenuLanguageClick(language);
        for (int n = 0; n < int(tabs.size()); ++n) {
            TTab &tab = *tabs[n];
            const QString name = (tab.objectName().isEmpty() ? QStringLiteral("Tab%1").arg(n) : tab.objectName()) +
                                 QString::fromLatin1(state.name).replace(u' ', u'-');
            if (state.idleMode >= 0 && !tab.objectName().startsWith(QStringLiteral("TabIdle")))
                continue;
            const int sheetBefore = tab.CurrentIndex();
            const TabViews viewBefore = static_cast<const TabCoreFace &>(tab).ViewMode();
            for (int k = 0; k < tab.SheetCount(); ++k) {
                if (tab.Sheet(size_t(k)).Hidden())
                    continue;
                tab.SelectTable(k);
                // A table switched off shows nothing; its texts are looked at
                // as they would be when it is switched on.
                const int enabled = tab.Current()->Enabled();
                tab.Current()->SetEnabled(1);
                for (const View &view : kViews) {
                    const CreateFlag flag =
                        view.mask == TabView::Table
                            ? CreateFlag::TableView
                            : (view.mask == TabView::Graph2D ? CreateFlag::Graph2D : CreateFlag::Graph3D);
                    if (!(tab.CreateFlags() & flag))
                        continue;
                    tab.LayoutControls();
                    tab.SetViewMode(view.mask);
                    if (view.preset)
                        tab.DoCommand(TabCommand(view.preset));
                    tab.Render();
                    const std::string where = name.toStdString() + " table " + std::to_string(k) + " \"" +
                                              tab.Current()->Title().toStdString() + "\", " + view.name + ", " +
                                              kLanguages[language];
                    Check(where, tab, ShownTexts(tab), offences);
                    CheckGraphTexts(where, tab, offences);
                    if (view.mask == TabView::Table)
                        CheckTableTexts(where, tab, offences);
                    tab.OffScreen().save(QStringLiteral("%1/%2-%3-%4-%5.png")
                                           .arg(folder, name)
                                           .arg(k)
                                           .arg(QString::fromLatin1(view.name).replace(u' ', u'-'),
                                                QString::fromLatin1(kLanguages[language])),
                                       "PNG");
                }
                // Back to the second iso view.
                if (tab.CreateFlags() & CreateFlag::Graph3D)
                    tab.DoCommand(TabCommand::PresetIso2);
                tab.Current()->SetEnabled(enabled);
            }
            tab.SelectTable(sheetBefore);
            tab.SetViewMode(viewBefore);
        }
    }
    std::string report;
    for (const std::string &o : offences)
        report += o + "\n";
    EXPECT_TRUE(offences.empty()) << offences.size() << " offences:\n" << report;
}


// A title line reads at its size or one step below it in every language;
// the Corrections page gives its three maps the room their titles take
// whole at their size, as the other titles read.
TEST_F(MapTextsFit, TitlesKeepTheirSizeAndTheCorrectionsTitlesReadWhole)
{
    auto form = Start();
    const QStringList corrections = {QStringLiteral("TabCorrInjection"), QStringLiteral("TabCorrAdvance"),
                                     QStringLiteral("TabCorrStart")};
    int titles = 0;
    for (int language = 0; language < 4; ++language) {
        form->MenuLanguageClick(language);
        for (TTab *tab : form->findChildren<TTab *>()) {
            TabText title;
            if (!tab->TitleText(title))
                continue;
            ++titles;
            const CSheet &s = *tab->Current();
            const QString whole = TranslateText(3, s.Title(), LanguageIndex);
            const std::string where = tab->objectName().toStdString() + " \"" + whole.toStdString() + "\", " +
                                      kLanguages[language];
            EXPECT_GE(title.FontSize, s.TitleFontSize() - 1) << where;
            EXPECT_TRUE(title.Fits()) << where;
            if (corrections.contains(tab->objectName())) {
                EXPECT_EQ(title.FontSize, 9) << where;
                EXPECT_EQ(title.Text, whole) << where;
            }
        }
    }
    EXPECT_GT(titles, 0);
}

// The labels under a 2-D plot: every tick of the label step gets one, the
// first always; a tick is left without one only where its label would
// overlap the one drawn before it or come closer to it than a blank
// (Advance "only RPM" starts at "0k", Servo "only TPS" at 0, 2, 4 ...).
TEST_F(MapTextsFit, HorizontalLabelsStartAtTheFirstTickAndSkipOnlyWhereTheyWouldOverlap)
{
    auto form = Start();
    int checked = 0;
    for (TTab *tab : form->findChildren<TTab *>()) {
        if (!(tab->CreateFlags() & CreateFlag::Graph2D))
            continue;
        for (int k = 0; k < tab->SheetCount(); ++k) {
            if (tab->Sheet(size_t(k)).Hidden())
                continue;
            tab->SelectTable(k);
            const int enabled = tab->Current()->Enabled();
            tab->Current()->SetEnabled(1);
            for (TabCommand use : {TabCommand::UseBoth, TabCommand::UseOnlyX, TabCommand::UseOnlyY}) {
                tab->DoCommand(use);
                tab->SetViewMode(TabView::Graph2D);
                tab->Render();
                TTabGraph &g = tab->Graph();
                const CAxe &h = *g.HorizontalAxis();
                const std::string where = tab->objectName().toStdString() + " table " + std::to_string(k) +
                                          " use " + std::to_string(int(use));
                if (!h.NumericAxis())
                    continue; // an index axis labels its points' values
                std::vector<TabText> labels;
                for (const TabText &t : g.Graph2DTexts())
                    if (t.Kind == tabtext::Kind::HorizontalTick)
                        labels.push_back(t);
                ASSERT_FALSE(labels.empty()) << where;
                const double step = h.Step().LabelStep / h.Scale();
                const int blank = std::max(2, tab->MeasureStyledWidth(QStringLiteral(" "), tab->BaseFontSize(), false));
                size_t drawn = 0;
                int lastRight = 0;
                int tick = 0;
                for (double v = h.GraphLow(); v <= h.GraphHigh() && tick < 2000; v += step, ++tick) {
                    const QString text = FormatTickLabel(h.Step().LabelStep, v * h.Scale());
                    const int x = g.PlotLeft() + int(std::floor((v - h.GraphLow()) * g.Scales()[0] + 0.5));
                    const int w = tab->MeasureStyledWidth(text, tab->BaseFontSize(), false);
                    if (drawn < labels.size() && labels[drawn].Text == text) {
                        if (drawn > 0) {
                            EXPECT_GE(labels[drawn].Box.Left, lastRight + blank)
                                << where << ": \"" << text.toStdString() << "\" stands clear of the label before";
                        }
                        lastRight = labels[drawn++].Box.Right;
                        continue;
                    }
                    EXPECT_NE(tick, 0) << where << ": the first tick's label \"" << text.toStdString()
                                       << "\" is drawn";
                    EXPECT_LT(x - w / 2, lastRight + blank) << where << ": the label \"" << text.toStdString()
                                                    << "\" is left out without overlapping the one before";
                    if (step <= 0)
                        break;
                }
                EXPECT_EQ(drawn, labels.size()) << where << ": every label drawn is a tick's, in order";
                ++checked;
            }
            tab->DoCommand(TabCommand::UseBoth);
            tab->Current()->SetEnabled(enabled);
        }
    }
    EXPECT_GT(checked, 10);
}
