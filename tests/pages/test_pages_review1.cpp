// The idle read-back's redraw requests and the fitting of the Bike and
// Tuning captions after a language switch.
#include "pages/page_bike.h"
#include "pages/page_tuning.h"
#include "test_page_bike_fixture.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using pagesa::PagesAFixture;

class PagesReviewTest : public PagesAFixture {};

TEST_F(PagesReviewTest, ReadBackOfTheAdvanceMapAsksTheInjectionEditorToRedraw)
{
    ASSERT_NE(pages->TabInjection, nullptr);
    ASSERT_NE(pages->TabAdvance, nullptr);
    CSheet *adv = params.Record.AdvanceTable;
    ASSERT_NE(adv, nullptr);

    // Block 7 holds none of the injection or compensation maps: only the
    // advance map is reloaded, and its change still asks for the redraw.
    const int cell = pagetest::Cell(*adv, 4, 3);
    params.Image.SetSigned(1500 + 15 * 3 + 4, int8_t(cell == 33 ? 34 : 33));
    pages->TabInjection->RedrawRequest = 0;
    pages->TabAdvance->RedrawRequest = 0;
    pages->LoadMapsFromImage(7);
    EXPECT_EQ(pagetest::Cell(*adv, 4, 3), cell == 33 ? 34 : 33);
    EXPECT_NE(pages->TabInjection->RedrawRequest & redraw::Picture, 0);
    EXPECT_NE(pages->TabAdvance->RedrawRequest & redraw::Picture, 0);

    // Nothing changed: no redraw is asked for.
    pages->TabInjection->RedrawRequest = 0;
    pages->TabAdvance->RedrawRequest = 0;
    pages->LoadMapsFromImage(7);
    EXPECT_EQ(pages->TabInjection->RedrawRequest & redraw::Picture, 0);
    EXPECT_EQ(pages->TabAdvance->RedrawRequest & redraw::Picture, 0);
}

// Every caption label and captioned check box on a sheet is at least as
// wide as its text needs.
void ExpectCaptionsFit(QWidget *sheet)
{
    for (QLabel *l : sheet->findChildren<QLabel *>())
        if (!l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        }
    for (QCheckBox *c : sheet->findChildren<QCheckBox *>())
        if (!c->text().isEmpty()) {
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
        }
}

TEST_F(PagesReviewTest, BikeAndTuningCaptionsFitTheirTextsInEveryLanguage)
{
    for (int language : {1, 2, 3, 0}) {
        SCOPED_TRACE(language);
        LanguageIndex = language;
        FillMessageSlots(lang);
        pages->ApplyLanguageCaptions();
        ExpectCaptionsFit(pages->PageSheets[PgBike]);
        ExpectCaptionsFit(pages->PageSheets[PgTuning]);
    }
    // The German caption of the bike's dwell row is the translated one.
    LanguageIndex = 1;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_NE(Page<BikePage>(PgBike).LabelDwellTime->text(), QStringLiteral("Dwell [us]"));
}

TEST_F(PagesReviewTest, SeparatorWhileTheSpecialBikeIsSetKeepsItsName)
{
    BikePage &page = Page<BikePage>(PgBike);
    Show(PgBike);
    page.ComboBoxBike->setCurrentIndex(0);
    page.ComboBoxBikeChange();
    page.EditNameSpec->setText(QStringLiteral("My racer"));
    Commit();
    ASSERT_EQ(params.Image.Byte(1390), 'M');
    const int commits = host.Commits;

    page.ComboBoxBike->setCurrentIndex(11);
    page.ComboBoxBikeChange();
    EXPECT_EQ(params.Image.Byte(950), 8);
    EXPECT_EQ(page.EditNameSpec->text(), QStringLiteral("My racer"));
    EXPECT_EQ(params.Image.Byte(1390), 'M');
    EXPECT_FALSE(page.EditNameSpec->isHidden());
    EXPECT_EQ(page.ComboBoxBike->currentIndex(), 0);
    EXPECT_EQ(host.Commits, commits);
    EXPECT_TRUE(messages.empty());
}

} // namespace
