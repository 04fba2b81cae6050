#include "test_page_monitor_fixture.h"

#include "pages/page_idle.h"

namespace pagesc {
namespace {

class ReviewedPages : public PagesCFixture {};

// The idle curves show their unit after each value in the table view, like
// the other small curve tables; the axes keep theirs.
TEST_F(ReviewedPages, IdleCurvesShowTheirUnitAfterEachValue)
{
    TTab *idle = pages->TabIdle;
    TTab *adv = pages->TabIdleAdvance;
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(adv, nullptr);
    ASSERT_GE(idle->Sheets.size(), size_t(2));
    for (const CSheet *s : {&idle->Sheets[0], &idle->Sheets[1], &adv->Sheets[0]}) {
        EXPECT_EQ(s->Data.ShowUnit, 1) << s->Title.toStdString();
        EXPECT_EQ(s->Y.ShowUnit, 1) << s->Title.toStdString();
    }
    // A change of the idle mode replaces the data settings but not this.
    for (int mode : {1, 2}) {
        params.Record.IdleMode = mode;
        pages->RecordToPages(PgIdle);
        EXPECT_EQ(idle->Sheets[0].Data.ShowUnit, 1) << mode;
        EXPECT_EQ(idle->Sheets[1].Data.ShowUnit, 1) << mode;
    }
}

} // namespace
} // namespace pagesc
