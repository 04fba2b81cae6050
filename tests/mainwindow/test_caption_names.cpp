// The captions and the live display find their controls by object name and
// skip a name that is not there; every name they use must name exactly one
// control of the window, so that a renamed control cannot fail silently.
#include "test_menus_rig.h"

#include "link/live.h"
#include "pages/live_display.h"
#include "pages/live_fit.h"
#include "pages/pages.h"

#include <QSet>
#include <QWidget>

#include <array>

namespace {

using CaptionNames = MainFormTest;

int ControlsNamed(QWidget &window, const QString &name)
{
    const int self = window.objectName() == name ? 1 : 0;
    return self + int(window.findChildren<QWidget *>(name).size());
}

TEST_F(CaptionNames, EveryCaptionAndLiveNameNamesOneControlInEveryLanguage)
{
    auto form = Start();
    // What the live display writes, over a silent and a busy frame, with
    // and without the detailed representation.
    QSet<QString> liveNames;
    for (uint8_t fill : {uint8_t(0), uint8_t(0x55), uint8_t(0xFF)}) {
        std::array<uint8_t, 152> frame{};
        frame.fill(fill);
        for (bool ext : {false, true}) {
            LiveDisplayInputs in{&form->State().Lang.MessageSlots, ext, &form->State().Params.Image};
            for (const LiveControlUpdate &u : ComputeLiveDisplay(frame.data(), form->State().Comms.Live, in).Updates)
                liveNames.insert(u.Name);
        }
    }
    ASSERT_FALSE(liveNames.isEmpty());
    for (uint8_t language = 0; language < 4; ++language) {
        SCOPED_TRACE(int(language));
        form->MenuLanguageClick(language);
        for (const QString &name : CaptionControlNames())
            EXPECT_EQ(ControlsNamed(*form, name), 1) << "caption row " << name.toStdString();
        for (const QString &name : WidestLiveTexts(form->State().Lang.MessageSlots).keys())
            EXPECT_EQ(ControlsNamed(*form, name), 1) << "live room " << name.toStdString();
        for (const QString &name : liveNames)
            EXPECT_EQ(ControlsNamed(*form, name), 1) << "live row " << name.toStdString();
    }
}

} // namespace
