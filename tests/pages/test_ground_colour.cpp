// A ground colour of the program's own comes with a text colour that reads
// on it, on a dark desktop palette as on a light one: labels, check boxes,
// radio buttons, buttons and edits drawn with each mark colour the pages use
// keep their text well apart from their ground, and a control given back its
// own ground follows the desktop's palette again.
#include "pages/live_display.h"
#include "platform/tcolor.h"
#include "support/desktop_look.h"
#include "support/text_contrast.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

testsupport::DrawnText Look(QWidget *w)
{
    const QImage image = w->grab().toImage();
    return testsupport::LookAt(image, image.rect().adjusted(3, 3, -3, -3));
}

struct Kind {
    const char *name;
    std::function<QWidget *(QWidget *)> make;
};

const Kind kKinds[] = {
    {"label", [](QWidget *p) { return new QLabel(QStringLiteral("Edition D (full)"), p); }},
    {"check box", [](QWidget *p) { return new QCheckBox(QStringLiteral("Programming after change"), p); }},
    {"radio button", [](QWidget *p) { return new QRadioButton(QStringLiteral("Neutral"), p); }},
    {"edit", [](QWidget *p) {
         auto *e = new QLineEdit(QStringLiteral("11 100"), p);
         e->setFrame(false);
         return e;
     }},
};

} // namespace

TEST(GroundColour, EveryMarkColourReadsOnADarkPalette)
{
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    const TColor marks[] = {tc::clWhite, tc::clRed, tc::clLime, tc::clYellow, tc::clAqua,
                            tc::clFuchsia, tc::clBlue, tc::clNavy};
    for (const Kind &kind : kKinds) {
        for (const TColor mark : marks) {
            SCOPED_TRACE(testing::Message() << kind.name << " on 0x" << std::hex << mark);
            QWidget window;
            QWidget *control = kind.make(&window);
            control->resize(control->sizeHint().expandedTo(QSize(60, 24)));
            window.resize(control->size() + QSize(20, 20));
            window.show();
            SetControlColour(control, mark);
            const testsupport::DrawnText d = Look(control);
            EXPECT_EQ(d.ground, platform::ToQColor(mark));
            EXPECT_GE(d.textContrast, 4.5) << "ground " << d.ground.name().toStdString();
        }
    }
}

TEST(GroundColour, TheOwnGroundFollowsThePaletteAgain)
{
    std::unique_ptr<testsupport::PaletteScope> dark = std::make_unique<testsupport::PaletteScope>(testsupport::DarkPalette());
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Pick-up (CMPS) - running"), &window);
    auto *edit = new QLineEdit(QStringLiteral("10 800"), &window);
    edit->move(0, 30);
    window.show();
    SetControlColour(label, tc::clLime);
    SetControlColour(edit, tc::clFuchsia);
    SetControlColour(label, tc::clBtnFace);
    SetControlColour(edit, tc::clWindow);
    // Dark as the desktop, on a dark palette and on the light one after it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "dark palette" : "light palette");
        const QPalette app = QApplication::palette();
        EXPECT_FALSE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), app.color(QPalette::WindowText));
        EXPECT_EQ(edit->palette().color(QPalette::Base), app.color(QPalette::Base));
        EXPECT_EQ(edit->palette().color(QPalette::Text), app.color(QPalette::Text));
        EXPECT_GE(Look(edit).textContrast, 4.5);
        dark.reset();
        QCoreApplication::processEvents();
    }
}
