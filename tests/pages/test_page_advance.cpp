// The Advance and Injection position pages: their map tables, their values
// against the record and the image, the base-advance line and the live mark.
#include "pages/live_display.h"
#include "pages/page_advance.h"
#include "pages/page_injposition.h"
#include "test_page_bike_fixture.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/format_number.h"
#include "support/with_field.h"

namespace {

using builtpages::BuiltPagesFixture;

class AdvancePageTest : public BuiltPagesFixture {
protected:
    AdvancePage &Advance() { return Page<AdvancePage>(PgAdvance); }
};

// Checks that the advance map editor sits on the Advance sheet and holds exactly one sheet. That
// sheet is the record's AdvanceTable object itself, not a copy, and is also the editor's current
// sheet.
TEST_F(AdvancePageTest, MapTable)
{
    TTab *tab = pages->Map(PageMap::Advance);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->parentWidget(), pages->Sheet(PgAdvance));
    EXPECT_EQ(tab->CreateFlags(), 0x71);
    EXPECT_EQ(tab->SheetCount(), 1);
    const CSheet &s = tab->Sheet(0);
    EXPECT_EQ(params.Record.AdvanceTable, &s);
    EXPECT_EQ(tab->Current(), &s);
    EXPECT_EQ(s.Title(), "Advance");
    EXPECT_EQ(s.Flags(), 0x701);
    EXPECT_EQ(s.X().Code(), "RPM");
    EXPECT_EQ(s.X().Min(), 1);
    EXPECT_EQ(s.X().Max(), 250);
    EXPECT_DOUBLE_EQ(s.X().Scale(), 100.0);
    EXPECT_EQ(s.X().Resizable(), 1);
    EXPECT_EQ(s.X().Count(), 15);
    EXPECT_EQ(s.Y().Code(), "TPS");
    EXPECT_EQ(s.Y().UseOption(), 1);
    EXPECT_EQ(s.Y().Editable(), 0);
    EXPECT_EQ(s.Y().Count(), 10);
    EXPECT_EQ(s.Data().Code(), "ADV");
    EXPECT_EQ(s.Data().Min(), -20);
    EXPECT_EQ(s.Data().Max(), 60);
    EXPECT_EQ(s.Data().Colour(), 0xFCE2F4u);
    EXPECT_EQ(s.X().StepCount(), 3);
    EXPECT_EQ(s.Data().StepCount(), 2);
    // The fixed throttle points come from the conversion.
    const int tps[10] = {0, 2, 5, 10, 20, 30, 40, 60, 80, 100};
    // The ten throttle points are compared in order, so a reordered or shifted conversion fails on
    // the first row that differs.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(s.Y().Values()[size_t(r)], tps[r]);
}

// Each case types the base advance and both cylinder corrections, commits, and reads the three
// image bytes. The base is stored as a signed byte, so -20 lands as 0xEC. Corrections are stored
// with an offset of 100: -15 gives 85, 0 gives 100 and 15 gives 115. The last case shows that
// typed values are held to -20..60 and -15..15: -90 stores 0xEC, 40 stores 115 and -40 stores 85.
TEST_F(AdvancePageTest, ValuesRoundTripThroughTheImage)
{
    Show(PgAdvance);
    struct Case {
        int base, cyl1, cyl2;
        uint8_t b982, b980, b981;
    };
    const Case cases[] = {
        {-20, -15, 15, 0xEC, 85, 115},
        {60, 0, 0, 60, 100, 100},
        {0, 15, -15, 0, 115, 85},
        {-90, 40, -40, 0xEC, 115, 85}, // typed beyond the up-downs' ranges
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        Ctl<TEdit>("EditBaseAdvance")->setText(QString::number(c.base));
        Ctl<TEdit>("EditCylinderCorr1")->setText(QString::number(c.cyl1));
        Ctl<TEdit>("EditCylinderCorr2")->setText(QString::number(c.cyl2));
        Commit();
        EXPECT_EQ(params.Image.Byte(982), c.b982);
        EXPECT_EQ(params.Image.Byte(980), c.b980);
        EXPECT_EQ(params.Image.Byte(981), c.b981);
        // After the commit the map's base-advance line and the edit both show the record's value,
        // which is the held value and not the typed one.
        EXPECT_EQ(pages->Map(PageMap::Advance)->HostLines().BaseAdvance, params.Record.AdvanceBase);
        EXPECT_EQ(Ctl<TEdit>("EditBaseAdvance")->text(), QString::number(params.Record.AdvanceBase));
    }
}

// A step click on the up-down does not commit at once. The commit waits until the tick count has
// moved five times while PollDeferredEdit is called. Four ticks leave the commit count unchanged,
// and the fifth commits 10 + 1 = 11 into byte 982.
TEST_F(AdvancePageTest, UpDownClickCommitsFiveTicksLater)
{
    Show(PgAdvance);
    Ctl<TEdit>("EditBaseAdvance")->setText("10");
    Commit();
    const int commits = host.Commits;
    Ctl<TUpDown>("UpDownBaseAdvance")->ClickStep(+1);
    for (int i = 0; i < 4; ++i) {
        ++link.TickCount;
        pages->PollDeferredEdit();
    }
    EXPECT_EQ(host.Commits, commits);
    ++link.TickCount;
    pages->PollDeferredEdit();
    EXPECT_EQ(host.Commits, commits + 1);
    EXPECT_EQ(params.Image.Signed(982), 11);
}

// For each cylinder count, the first correction row shows only from count 1 and the second only
// from count 2. The shared correction label and the base-advance edit stay visible even at count
// 0.
TEST_F(AdvancePageTest, CylinderRowsFollowTheCount)
{
    AdvancePage &page = Advance();
    for (int count : {0, 1, 2, 4}) {
        params.Record.CylinderCount = count;
        page.RecordToPage();
        EXPECT_EQ(!Ctl<TEdit>("EditCylinderCorr1")->isHidden(), count >= 1) << count;
        EXPECT_EQ(!Ctl<TUpDown>("UpDownCylinderCorr2")->isHidden(), count >= 2) << count;
        EXPECT_FALSE(Ctl<QLabel>("LabelCylinderCorr")->isHidden());
        EXPECT_FALSE(Ctl<TEdit>("EditBaseAdvance")->isHidden());
    }
}

// The first rpm point is set to 12, which reads as 1200 rpm with the X scale of 100. A live rpm
// below that point (1199, or 0) marks the base-advance label lime. At 1200 and above (9000) the
// label gets the button-face ground. The palette check shows that the mark colour reaches the
// label's Window role as well as its stored colour.
TEST_F(AdvancePageTest, LiveMarkBelowTheFirstRpmPoint)
{
    CSheet &s = *pages->Map(PageMap::Advance)->Current();
    s.X().Values()[0] = 12; // 1200 rpm
    struct Case {
        uint16_t rpm;
        TColor colour;
    };
    const Case cases[] = {{1199, tc::clLime}, {1200, tc::clBtnFace}, {0, tc::clLime},
                          {9000, tc::clBtnFace}};
    for (const Case &c : cases) {
        live.LiveRpm = c.rpm;
        Show(PgAdvance);
        pages->ShowLivePage();
        EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelBaseAdvance")), c.colour) << c.rpm;
        EXPECT_EQ(Ctl<QLabel>("LabelBaseAdvance")->palette().color(QPalette::Window),
                  platform::ToQColor(c.colour));
    }
}

// UseOnlyX is reported through the map host, which counts the change and commits. The commit
// writes 0 to byte 979, and the sheet is read back with the throttle axis collapsed. UseBoth
// writes 1 and clears the collapse.
TEST_F(AdvancePageTest, MapChangeTakesTheAxisUseAndTheDraggedLine)
{
    Show(PgAdvance);
    TTab *tab = pages->Map(PageMap::Advance);
    // The throttle axis switched off on the map.
    tab->DoCommand(TabCommand::UseOnlyX);
    EXPECT_GE(mapHost.Changes, 1);
    EXPECT_EQ(params.Image.Byte(979), 0);
    EXPECT_EQ(tab->Current()->Y().Collapsed(), 1) << "read back collapsed";
    tab->DoCommand(TabCommand::UseBoth);
    EXPECT_EQ(params.Image.Byte(979), 1);
    EXPECT_EQ(tab->Current()->Y().Collapsed(), 0);

    // A dragged base-advance line reaches the record, the edit and the image.
    tab->SetHostLines(With(tab->HostLines(), &HostLine::BaseAdvance, 17));
    // With copies the host lines with only BaseAdvance set to 17. MapChanged then CommitEditNow
    // carry that copy into the record, the image and the edit, in that order.
    pages->MapChanged(tab);
    pages->CommitEditNow();
    EXPECT_EQ(params.Image.Signed(982), 17);
    EXPECT_EQ(Ctl<TEdit>("EditBaseAdvance")->text(), "17");
}

// With a cylinder count of 2 the German correction caption lists cylinders "1,2". The base-advance
// caption is compared against the translation lookup itself, not against a literal.
TEST_F(AdvancePageTest, CaptionsInGerman)
{
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    params.Record.CylinderCount = 2;
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QLabel>("LabelCylinderCorr")->text(), QString::fromUtf8("Korrektion für Zylinder 1,2"));
    EXPECT_EQ(Ctl<QLabel>("LabelBaseAdvance")->text(), TranslateText(4, "Base advance (°)", 1));
}

class InjPositionPageTest : public BuiltPagesFixture {};

// The injection-position sheet has one throttle row that is collapsed and cannot be switched on
// (use option 2). Its data code is cut to 7 characters. With a scale of 5, the maximum stored
// value 144 is shown as 720.
TEST_F(InjPositionPageTest, OneRowTable)
{
    TTab *tab = pages->Map(PageMap::InjPosition);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->CreateFlags(), 0x1111);
    EXPECT_EQ(tab->Height(), 210);
    EXPECT_EQ(tab->Table().VisibleRows(), 5);
    const CSheet &s = tab->Sheet(0);
    EXPECT_EQ(params.Record.PositionTable, &s);
    EXPECT_EQ(s.Title(), "Position of Injection A");
    EXPECT_EQ(s.Flags(), 0x601);
    EXPECT_EQ(s.Y().Count(), 1);
    EXPECT_EQ(s.Y().UseOption(), 2) << "the throttle axis cannot be switched on";
    EXPECT_EQ(s.Y().Collapsed(), 1);
    EXPECT_EQ(s.Y().Code(), "no");
    EXPECT_EQ(s.Data().Code(), QString("Position").left(7)) << "codes keep 7 characters";
    EXPECT_EQ(s.Data().Max(), 144);
    EXPECT_DOUBLE_EQ(s.Data().Scale(), 5.0);
    EXPECT_EQ(s.Data().NumericAxis(), 1);
    EXPECT_EQ(s.Data().StepCount(), 4);
    EXPECT_EQ(FormatNumber(144, s.Data().Scale()), "720");
}

TEST_F(InjPositionPageTest, ReferenceRoundTrip)
{
    Show(PgInjPosition);
    TTab *tab = pages->Map(PageMap::InjPosition);
    // The references are visited in the order 1, 2, 0, so each step changes the previous value.
    // The three position commands are consecutive from PositionBeginning. Each command must reach
    // the image byte, the record, the editor and the matching zone 20 + ref.
    for (int ref : {1, 2, 0}) {
        SCOPED_TRACE(ref);
        tab->DoCommand(TabCommand(int(TabCommand::PositionBeginning) + ref)); // the "Beginning" / "Centre" / "End" zones
        EXPECT_EQ(params.Image.Byte(984), ref);
        EXPECT_EQ(params.Record.InjPositionRef, ref);
        EXPECT_EQ(tab->PositionRef(), ref);
        EXPECT_EQ(tab->Zones().Zone(20 + ref).Down(), 1)
            << "its check mark after the refresh";
    }
    // From the record into the map editor.
    params.Record.InjPositionRef = 2;
    pages->RecordToPages(PgInjPosition);
    EXPECT_EQ(tab->PositionRef(), 2);

    // The values: a stored 144 is read as 144 (720 degrees).
    params.Image.SetByte(1167, 144);
    ImageToRecord(params);
    EXPECT_EQ(tab->Sheet(0).Data().Values()[0], 144);
}

// The advance rows are 15 cells wide, so cell (4,3) is at 1500 + 15*3 + 4 = 1549. The byte written
// there always differs from the current cell (34 if it was 33, otherwise 33), so loading block 7
// sees a change.
TEST_F(AdvancePageTest, ReadBackOfTheAdvanceMapAsksTheInjectionEditorToRedraw)
{
    ASSERT_NE(pages->Map(PageMap::Injection), nullptr);
    ASSERT_NE(pages->Map(PageMap::Advance), nullptr);
    CSheet *adv = params.Record.AdvanceTable;
    ASSERT_NE(adv, nullptr);

    // Block 7 holds none of the injection or compensation maps: only the
    // advance map is reloaded, and its change still asks for the redraw.
    const int cell = pagetest::Cell(*adv, 4, 3);
    params.Image.SetSigned(1500 + 15 * 3 + 4, int8_t(cell == 33 ? 34 : 33));
    pages->Map(PageMap::Injection)->ClearRedrawRequest();
    pages->Map(PageMap::Advance)->ClearRedrawRequest();
    // Reloading block 7 must ask both the advance and the injection editors for a picture redraw,
    // even though only the advance map changed.
    pages->LoadMapsFromImage(7);
    EXPECT_EQ(pagetest::Cell(*adv, 4, 3), cell == 33 ? 34 : 33);
    EXPECT_NE(pages->Map(PageMap::Injection)->RedrawRequest() & RedrawFlag::Picture, 0);
    EXPECT_NE(pages->Map(PageMap::Advance)->RedrawRequest() & RedrawFlag::Picture, 0);

    // Nothing changed: no redraw is asked for.
    pages->Map(PageMap::Injection)->ClearRedrawRequest();
    pages->Map(PageMap::Advance)->ClearRedrawRequest();
    // The second load reads the same bytes again, so neither editor may ask for a redraw.
    pages->LoadMapsFromImage(7);
    EXPECT_EQ(pages->Map(PageMap::Injection)->RedrawRequest() & RedrawFlag::Picture, 0);
    EXPECT_EQ(pages->Map(PageMap::Advance)->RedrawRequest() & RedrawFlag::Picture, 0);
}

} // namespace
