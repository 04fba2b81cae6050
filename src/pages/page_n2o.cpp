#include "pages/page_n2o.h"

#include "pages/page_helpers.h"
#include "params/param_set.h"

#include <QVariant>
#include "texts/message_slots.h"

#include <QTabWidget>

namespace {

struct RowSpec {
    const char *name; // the name after "Edit" / "UpDown" / "Label"; "Label" + name has a caption row
    int min, max, step;
};

// The delays and build-up times end at 20000 ms and a build-up time starts
// at 100 ms, where the set's clamps hold them (bytes of 100 ms, at most 200,
// a build-up time at least 1), so that no value of a range snaps back.
constexpr RowSpec kRows[N2OPage::RowCount] = {
    {"Gas1", 0, 100, 1},
    {"Gas2", 0, 100, 1},
    {"GasD", 0, 20000, 100},
    {"GasT", 100, 20000, 100},
    {"Retard1", 0, 25, 1},
    {"Retard2", 0, 25, 1},
    {"RetardD", 0, 20000, 100},
    {"RetardT", 100, 20000, 100},
    {"GasJetKor1", 100, 350, 1},
    {"GasJetKor2", 100, 350, 1},
    {"N2O_RPMmin", 0, 25000, 100},
    {"N2O_TPSmin", 0, 100, 1},
    {"N2O_Repeat", 6, 20, 2},
};

// The record field of each row.
int &Field(ParamRecord &r, int row)
{
    if (row < 8)
        return r.N2OSettings[size_t(row)];
    switch (row) {
    case N2OPage::GasJetKor1: return r.N2OInjCorr[0];
    case N2OPage::GasJetKor2: return r.N2OInjCorr[1];
    case N2OPage::N2O_RPMmin: return r.N2OMinRpm;
    case N2OPage::N2O_TPSmin: return r.N2OMinTps;
    default: return r.N2ORepeat;
    }
}

} // namespace

N2OPage::N2OPage(TPages &pages) : PageBase(pages, PgN2O) {}

void N2OPage::Build()
{
    QWidget *sheet = Sheet();
    GroupBoxGas = new QGroupBox(EnglishText("GroupBoxGas"), sheet);
    GroupBoxGas->setObjectName(QStringLiteral("GroupBoxGas"));
    GroupBoxGas->setGeometry(8, 8, 330, 170);
    GroupBoxRetard = new QGroupBox(EnglishText("GroupBoxRetard"), sheet);
    GroupBoxRetard->setObjectName(QStringLiteral("GroupBoxRetard"));
    GroupBoxRetard->setGeometry(350, 8, 330, 170);

    for (int i = 0; i < RowCount; ++i) {
        const RowSpec &s = kRows[i];
        QWidget *parent = sheet;
        int left = 16, top = 0;
        if (i < 4) {
            parent = GroupBoxGas;
            top = 25 + 36 * i;
        } else if (i < 8) {
            parent = GroupBoxRetard;
            top = 25 + 36 * (i - 4);
        } else {
            left = 24;
            top = 195 + 36 * (i - 8);
        }
        Row &row = Rows[size_t(i)];
        const QString name = QString::fromLatin1(s.name);
        const QString labelName = QStringLiteral("Label") + name;
        CreateCaptionLabel(row.Label, parent, left, top + 3, EnglishText(labelName.toLatin1().constData()),
                           labelName);
        const int editLeft = i < 8 ? 220 : 330;
        CreateEditUpDown(Pages, row.Edit, row.UpDown, parent, editLeft, top, s.min, s.max, s.step, 60,
                         QStringLiteral("Edit") + name);
    }
}

void N2OPage::PageToRecord()
{
    ParamRecord &r = Record();
    for (int i = 0; i < RowCount; ++i)
        Field(r, i) = Rows[size_t(i)].UpDown->Position();
}

void N2OPage::RecordToPage()
{
    ParamRecord &r = Record();
    {
        UpdatingGuard guard(Pages);
        for (int i = 0; i < RowCount; ++i)
            SetUpDownValue(Rows[size_t(i)].UpDown, Rows[size_t(i)].Edit, Field(r, i));
    }
    UpdateN2OTabVisibility(Pages);
}

void UpdateN2OTabVisibility(TPages &pages)
{
    QWidget *sheet = pages.Sheet(PgN2O);
    QTabWidget *tabs = pages.PageControl();
    if (!sheet || !tabs)
        return;
    const int index = PageTabIndex(*tabs, sheet);
    // Hiding the tab shown moves to another page and the focus off an edit
    // of this one: the program's own doing, which commits nothing.
    const UpdatingGuard hiding(pages);
    if (index >= 0)
        tabs->setTabVisible(index, pages.Params().Record.PowerOut[1].OutMode == 3);
}
