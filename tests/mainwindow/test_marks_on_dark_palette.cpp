// The window's marks on a dark desktop palette: the unit's edition in its
// white label, "Programming after change" red while ticked, the live values
// marked in their colours above the pages and on them, each shows its text
// well apart from its ground, as on a light palette.
#include "pages/live_display.h"
#include "pages/pages.h"
#include "support/desktop_look.h"
#include "support/lib/sim_unit.h"
#include "support/text_contrast.h"
#include "test_menus_rig.h"
#include "window_sim_step.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class MarksOnADarkPalette : public MainFormTest {};

} // namespace

TEST_F(MarksOnADarkPalette, EveryColouredTextReads)
{
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 1));
    auto form = Start();
    MainLoopTimer(*form)->stop();
    ASSERT_TRUE(TickUntilLiveFrames(*form, sim));
    form->show();
    Part<QCheckBox>(*form, "CheckBoxProgHned")->setChecked(true);
    auto *tabs = Part<QTabWidget>(*form, "PageControl1");
    std::vector<std::string> seen;
    for (const int page : {PgBike, PgAdvance, PgMonitor, PgRace, PgGear}) {
        tabs->setCurrentIndex(page);
        TickWindowWithUnit(*form, sim);
        TickWindowWithUnit(*form, sim);
        for (QWidget *w : form->findChildren<QWidget *>()) {
            const TColor colour = ControlColour(w);
            if (!w->isVisible() || colour == tc::clNone || colour == tc::clBtnFace || colour == tc::clWindow)
                continue;
            const QString text = ShownText(w);
            if (text.trimmed().isEmpty())
                continue;
            const QImage picture = w->grab().toImage();
            const testsupport::DrawnText look = testsupport::LookAt(picture, picture.rect().adjusted(2, 2, -2, -2));
            EXPECT_GE(look.textContrast, 4.5) << "page " << page << ": " << w->objectName().toStdString() << " \""
                                              << text.toStdString() << "\" on " << look.ground.name().toStdString();
            seen.push_back(w->objectName().toStdString());
        }
    }
    // The unit's edition and the ticked box among them.
    for (const char *name : {"LabelVersion", "CheckBoxProgHned"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
    form->FormClose();
}
