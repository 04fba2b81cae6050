// The Tuning page: its controls against the record and the image, the rows
// that follow the tuning mode, the injection mode and the source, the marks,
// the permanent transfer of the compensations and the AFR table.
#include "pages/live_display.h"
#include "pages/page_tuning.h"
#include "test_page_bike_fixture.h"
#include "texts/message_slots.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>

namespace {

using builtpages::BuiltPagesFixture;

// Adds lookups of the Tuning page and of each value row's edit, up-down and label by object name,
// so a test names a row once as "LadeniHyster".
class TuningPageTest : public BuiltPagesFixture {
protected:
    TuningPage &Tuning() { return Page<TuningPage>(PgTuning); }
    // The parts of a value row, by the row's name ("LadeniHyster").
    TEdit *Edit(const char *row) const { return Ctl<TEdit>(QStringLiteral("Edit") + row); }
    TUpDown *UpDown(const char *row) const { return Ctl<TUpDown>(QStringLiteral("UpDown") + row); }
    QLabel *Label(const char *row) const
    {
        // Only the MaxAcc row's label drops the "Ladeni" part of its name, so that row is mapped
        // by hand; every other label is "Label" plus the row name.
        return Ctl<QLabel>(QByteArray(row) == "LadeniMaxAcc" ? QStringLiteral("LabelMaxAcc") : QStringLiteral("Label") + row);
    }
};

// Each row's fields are the name, the typed value, the image byte and the byte value expected
// there; the last shows the scaling, as 500 rpm stored as 50, 2500 rpm as 25 and -30 degrees as 70
// (offset 100).
TEST_F(TuningPageTest, ValueRowsRoundTripThroughTheImage)
{
    struct Case {
        pagetest::RowByteCase row;
        // Reads back the record field that the row fills, so the record is checked as well as the
        // image.
        int (*record)(const ParamRecord &);
    };
    const Case cases[] = {
        {{"LadeniHyster", 12, 1092, 12}, [](const ParamRecord &r) { return r.TuningAfrTol; }},
        {{"LadeniRpm", 500, 1093, 50}, [](const ParamRecord &r) { return r.TuningRpmTol; }},
        {{"LadeniTps", 7, 1094, 7}, [](const ParamRecord &r) { return r.TuningParams[0]; }},
        {{"LadeniCas", 40, 1095, 40}, [](const ParamRecord &r) { return r.TuningParams[1]; }},
        {{"LadeniKrok", 9, 1096, 9}, [](const ParamRecord &r) { return r.TuningParams[2]; }},
        {{"LadeniLimComp", 30, 1098, 30}, [](const ParamRecord &r) { return r.TuningParams[4]; }},
        {{"LadeniMaxAcc", 200, 1099, 200}, [](const ParamRecord &r) { return r.TuningParams[5]; }},
        {{"LadeniLambdaMin", 110, 1324, 110}, [](const ParamRecord &r) { return r.TuningLimits[0]; }},
        {{"LadeniLambdaMax", 180, 1325, 180}, [](const ParamRecord &r) { return r.TuningLimits[1]; }},
        {{"LadeniTpsMin", 5, 1326, 5}, [](const ParamRecord &r) { return r.TuningLimits[2]; }},
        {{"LadeniRpmMin", 2500, 1327, 25}, [](const ParamRecord &r) { return r.TuningMinRpm; }},
        {{"LadeniTempMin", -30, 1328, 70}, [](const ParamRecord &r) { return r.TuningTemp[0]; }},
        {{"LadeniTempMax", 150, 1329, 250}, [](const ParamRecord &r) { return r.TuningTemp[1]; }},
    };
    Show(PgTuning);
    // Rows shown whatever they depend on.
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(1)->click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.name);
        Edit(c.row.name)->setText(QString::number(c.row.value));
        // The typed text reaches the record and the image only on the commit.
        Commit();
        EXPECT_EQ(params.Image.Byte(c.row.byte), c.row.stored);
        EXPECT_EQ(c.record(params.Record), c.row.value);
        // The up-down's stored position must follow the committed value, not stay at its old one.
        EXPECT_EQ(UpDown(c.row.name)->StoredPosition(), c.row.value);
    }
}

TEST_F(TuningPageTest, AccelerationLimitFitsItsByte)
{
    Show(PgTuning);
    EXPECT_EQ(Label("LadeniMaxAcc")->objectName(), "LabelMaxAcc");
    // 2500 is above the byte's 255; wrapping it would give 196.
    Edit("LadeniMaxAcc")->setText("2500");
    Commit();
    EXPECT_EQ(params.Image.Byte(1099), 255) << "held at the byte's top, not wrapped";
}

TEST_F(TuningPageTest, RadioGroupsCommitAtOnce)
{
    TuningPage &page = Tuning();
    Show(PgTuning);
    struct Case {
        TRadioGroup *group;
        int item;
        int byte;
    };
    // Each group is clicked to two different items, so each click changes the stored value and
    // must commit by itself.
    const Case cases[] = {
        {Ctl<TRadioGroup>("RadioGroupLadeniMode"), 1, 1087},     {Ctl<TRadioGroup>("RadioGroupLadeniMode"), 0, 1087},
        {Ctl<TRadioGroup>("RadioGroupLadeniOnByTLS"), 3, 1088},  {Ctl<TRadioGroup>("RadioGroupLadeniOnByTLS"), 1, 1088},
        {Ctl<TRadioGroup>("RadioGroupTunningSource"), 1, 1089},  {Ctl<TRadioGroup>("RadioGroupTunningSource"), 0, 1089},
    };
    int commits = host.Commits;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group->objectName().toStdString());
        c.group->Button(c.item)->click();
        EXPECT_EQ(params.Image.Byte(c.byte), c.item);
        EXPECT_GT(host.Commits, commits);
        // The baseline moves after each click, so every click has to add its own commit.
        commits = host.Commits;
    }
    // Filling the page commits nothing.
    page.RecordToPage();
    EXPECT_EQ(host.Commits, commits);
}

TEST_F(TuningPageTest, RowsFollowModeInjectionAndSource)
{
    Show(PgTuning);
    // isHidden reports the edit's own hidden flag, so the check holds whatever the state of its
    // parents.
    auto shown = [&](const char *name) { return !Edit(name)->isHidden(); };

    // Mode 1 hides the rpm and throttle rows together with their labels; mode 0 shows them again.
    Ctl<TRadioGroup>("RadioGroupLadeniMode")->Button(1)->click(); // "All"
    EXPECT_FALSE(shown("LadeniRpm"));
    EXPECT_FALSE(shown("LadeniTps"));
    EXPECT_TRUE(Label("LadeniTps")->isHidden());
    Ctl<TRadioGroup>("RadioGroupLadeniMode")->Button(0)->click(); // "Points"
    EXPECT_TRUE(shown("LadeniRpm"));
    EXPECT_TRUE(shown("LadeniTps"));

    // Source 0 hides the LadeniLimComp row and source 1 shows it.
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(0)->click();
    EXPECT_FALSE(shown("LadeniLimComp"));
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(1)->click();
    EXPECT_TRUE(shown("LadeniLimComp"));

    // Normal injection: the channel row with its maximum 2.
    params.Image.SetByte(983, 0);
    ImageToRecord(params);
    // The page is refilled from the record so the rows follow the injection mode read from byte
    // 983.
    pages->RecordToPages(PgTuning);
    EXPECT_TRUE(shown("LadeniKanal"));
    EXPECT_EQ(UpDown("LadeniKanal")->Max(), 2);
    Edit("LadeniKanal")->setText("2");
    Commit();
    // With normal injection the channel value 2 is stored as it is in byte 1097.
    EXPECT_EQ(params.Image.Byte(1097), 2);

    // Coupled injection: the row hidden and the channel clamped to 1.
    params.Image.SetByte(983, 1);
    ImageToRecord(params);
    // No refill comes before this commit: the commit itself hides the row and stores 1 in place of
    // the 2 still in the edit.
    Commit();
    EXPECT_FALSE(shown("LadeniKanal"));
    EXPECT_EQ(params.Image.Byte(1097), 1);
}

TEST_F(TuningPageTest, TuningSwitchMarksAndMenu)
{
    TuningPage &page = Tuning();
    Show(PgTuning);
    std::vector<bool> menu;
    // The callback records every state passed to the menu, so the last entry is the latest switch
    // state.
    page.SetMenuLadeniOnChecked([&menu](bool on) { menu.push_back(on); });
    Ctl<QCheckBox>("CheckBoxLadeniOn")->click();
    // ControlColour gives the colour the page set for the control; the palette check below proves
    // it reached the widget's Window role.
    EXPECT_EQ(ControlColour(Ctl<QCheckBox>("CheckBoxLadeniOn")), tc::clRed);
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxLadeniOn")->palette().color(QPalette::Window),
              platform::ToQColor(tc::clRed));
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu.back());
    Ctl<QCheckBox>("CheckBoxLadeniOn")->click();
    EXPECT_EQ(ControlColour(Ctl<QCheckBox>("CheckBoxLadeniOn")), tc::clBtnFace);
    EXPECT_FALSE(menu.back());

    struct Case {
        int item;
        TColor colour;
    };
    // Only items 1 and 2 of the switch-on group mark it red; items 0 and 3 leave the button face.
    for (const Case &c : {Case{0, tc::clBtnFace}, Case{1, tc::clRed}, Case{2, tc::clRed},
                          Case{3, tc::clBtnFace}}) {
        Ctl<TRadioGroup>("RadioGroupLadeniOnByTLS")->Button(c.item)->click();
        EXPECT_EQ(ControlColour(Ctl<TRadioGroup>("RadioGroupLadeniOnByTLS")), c.colour) << c.item;
    }
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(1)->click();
    EXPECT_EQ(ControlColour(Ctl<TRadioGroup>("RadioGroupTunningSource")), tc::clBtnFace);
}

class PermanentTransferTest : public TuningPageTest {
protected:
    // Each transfer test starts with source 1 stored and known map and compensation values, with
    // no messages and a fresh commit baseline.
    void SetUp() override
    {
        TuningPageTest::SetUp();
        Show(PgTuning);
        Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(1)->click();
        // Map 1, row 0: 1000 at 110 %, 1 at 99 %; map 2 cell 0 at 110 %.
        params.Image.SetWord(75, 1000);
        params.Image.SetWord(76, 1);
        params.Image.SetWord(225, 60000);
        params.Image.SetByte(1650, 110);
        params.Image.SetByte(1651, 99);
        // Cleared so only the message asked by the transfer is counted.
        messages.clear();
        commits = host.Commits;
    }
    int commits = 0;
};

TEST_F(PermanentTransferTest, CancelKeepsSourceAndMaps)
{
    // The answer set here is returned by the next question the page asks.
    answer = platform::MsgResult::Cancel;
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(2)->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, lang.MessageSlots[msg::PermanentTransfer]);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(messages[0].defaultButton, platform::MsgResult::Cancel) << "Enter keeps the maps";
    // On Cancel the group goes back to item 1 and nothing in the maps, the compensations or byte
    // 1089 changes.
    EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupTunningSource")->ItemIndex(), 1);
    EXPECT_EQ(params.Image.Word(75), 1000);
    EXPECT_EQ(params.Image.Byte(1650), 110);
    EXPECT_EQ(params.Image.Byte(1089), 1);
    EXPECT_EQ(host.Commits, commits);
}

TEST_F(PermanentTransferTest, OkMovesTheCompensationsIntoTheMaps)
{
    answer = platform::MsgResult::Ok;
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(2)->click();
    ASSERT_EQ(messages.size(), 1u);
    // 1000 at 110 % gives 1100, 1 at 99 % gives 0.99 truncated to 0, and 60000 at 110 % gives
    // 66000, held at 65535.
    EXPECT_EQ(params.Image.Word(75), 1100);
    EXPECT_EQ(params.Image.Word(76), 0) << "truncated";
    EXPECT_EQ(params.Image.Word(225), 65535) << "held at the word's top";
    // After the transfer all 150 compensation bytes 1650..1799 are back at 100 %.
    for (int k = 1650; k < 1800; ++k)
        ASSERT_EQ(params.Image.Byte(k), 100) << k;
    EXPECT_EQ(params.Image.Byte(1089), 2);
    EXPECT_GT(host.Commits, commits);

    // Stored source already 2: a refresh or a click asks nothing.
    messages.clear();
    // The refresh shows the stored source 2, so a further click on item 2 changes nothing and asks
    // no question.
    pages->RefreshPages();
    Ctl<TRadioGroup>("RadioGroupTunningSource")->Button(2)->click();
    EXPECT_TRUE(messages.empty());
}

TEST_F(TuningPageTest, AfrTable)
{
    TTab *tab = pages->Map(PageMap::Tuning);
    ASSERT_NE(tab, nullptr);
    // Inside the group box, as its child.
    EXPECT_EQ(tab->parentWidget(), Ctl<QGroupBox>("GroupBoxLambdaPoz"));
    // The position is relative to the group box, since the tab is its child.
    EXPECT_EQ(tab->pos(), QPoint(5, 20));
    EXPECT_EQ(tab->Table().VisibleColumns(), 5);
    EXPECT_EQ(tab->Table().VisibleRows(), 10);
    const CSheet &s = tab->Sheet(0);
    // The record points at the tab's own first sheet, so edits on the sheet are what a commit
    // reads.
    EXPECT_EQ(params.Record.LambdaTargetTable, &s);
    EXPECT_EQ(s.Title(), "Lambda [AFR]");
    EXPECT_EQ(s.Flags(), 1);
    EXPECT_EQ(s.TitleFontSize(), 9);
    EXPECT_EQ(s.X().Count(), 5);
    EXPECT_EQ(s.Y().Count(), 5);
    EXPECT_EQ(s.X().Resizable(), 0);
    EXPECT_DOUBLE_EQ(s.Data().Scale(), 0.1);
    EXPECT_EQ(s.Data().Code(), "Lambda");
    const int tps[5] = {2, 5, 20, 60, 100};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(s.Y().Values()[size_t(r)], tps[r]);
    // The AFR values and rpm points go to their image bytes.
    Show(PgTuning);
    // The cell is changed in the sheet's data directly; only the commit copies it to byte 1359.
    tab->Sheet(0).Data().Values()[size_t(s.CellIndex(4, 4))] = 151;
    Commit();
    EXPECT_EQ(params.Image.Byte(1359), 151);
}

// The AFR map stands on its group box's face, as the style paints it there:
// the map's empty room around its table shows no box of another shade, on
// the screen and on a print's white.
TEST_F(TuningPageTest, TheAfrMapHasItsGroupBoxsFace)
{
    TTab *tab = pages->Map(PageMap::Tuning);
    ASSERT_NE(tab, nullptr);
    auto *box = Ctl<QGroupBox>("GroupBoxLambdaPoz");
    // The top-level control has to be shown so that render and grab paint real widgets.
    control->show();
    Show(PgTuning);
    QWidget *window = box->window();
    // The same check runs with the window's own palette and with a white Window, as on a print.
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "on the screen");
        QPalette white = window->palette();
        if (printed)
            white.setColor(QPalette::Window, Qt::white);
        window->setPalette(white);
        // Lets the palette change reach the widgets before they are painted.
        QCoreApplication::processEvents();
        // The group box alone and with its children; the map's lower right
        // corner lies outside its table.
        QImage bare(box->size(), QImage::Format_ARGB32_Premultiplied);
        // Filled with the box's Window colour and rendered with no flags, so neither children nor
        // a window background are drawn: this image is the box alone.
        bare.fill(box->palette().color(QPalette::Window));
        box->render(&bare, QPoint(), QRegion(), QWidget::RenderFlags());
        const QImage full = box->grab().toImage();
        // Three pixels inside the tab's bottom-right corner, in the box's coordinates; the full
        // grab must show the box's face there too.
        const QPoint corner = tab->geometry().bottomRight() - QPoint(3, 3);
        EXPECT_EQ(QColor(full.pixel(corner)), QColor(bare.pixel(corner)))
            << "the group's face " << QColor(bare.pixel(corner)).name().toStdString();
    }
    // The default palette is restored so later tests are not painted on white.
    window->setPalette(QPalette());
}

TEST_F(TuningPageTest, CaptionsInGerman)
{
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    // The language index is set and the message slots refilled before the captions are applied, in
    // that order.
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxLadeniOn")->text(), "Abstimmung ein");
    EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupLadeniMode")->Items().value(0), "Punkte");
    EXPECT_EQ(Label("LadeniKanal")->text(), "Kanal");
}

} // namespace
