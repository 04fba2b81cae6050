/*
 * Tests for UpdateLambdaBands, which takes four band bounds and spreads the blue, green and red
 * labels under the gauge. It also shows the hidden label and colours the check box red while it is
 * ticked. Each test builds a fresh BandForm and passes its widgets as a LambdaBandControls.
 */
#include "mainwindow/lambda_band_labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct BandForm {
    QWidget form;
    QWidget *gauge = new QWidget(&form);
    QLabel *blue = new QLabel(&form);
    QLabel *green = new QLabel(&form);
    QLabel *red = new QLabel(&form);
    QCheckBox *progHned = new QCheckBox(QStringLiteral("Programming after change"), &form);
    QLabel *snimac = new QLabel(&form);

    BandForm()
    {
        gauge->setGeometry(13, 604, 220, 15);
        // The labels start at x 0 and 10 wide, so an unchanged geometry proves no layout ran.
        for (QLabel *l : {blue, green, red})
            l->setGeometry(0, 620, 10, 8);
        // Starts hidden so a test can see the update show it.
        snimac->hide();
    }
    LambdaBandControls Controls() { return {gauge, blue, green, red, progHned, snimac}; }
};

TEST(LambdaBandLabels, LaidOutUnderTheGauge)
{
    BandForm f;
    UpdateLambdaBands({100, 133, 166, 200}, false, f.Controls());
    // The gauge's 220 pixels span 100 to 200, 2.2 per unit: 33 units give 72 (rounded down), and
    // red takes the rest up to 233.
    EXPECT_EQ(f.blue->geometry(), QRect(13, 620, 72, 8));
    EXPECT_EQ(f.green->geometry(), QRect(85, 620, 72, 8));
    EXPECT_EQ(f.red->geometry(), QRect(157, 620, 76, 8));
    EXPECT_FALSE(f.snimac->isHidden());
}

TEST(LambdaBandLabels, NegativeBandIsEmpty)
{
    BandForm f;
    UpdateLambdaBands({100, 99, 200, 200}, false, f.Controls());
    // A bound below the previous one gives a band of width 0; green starts at 99, about 2 pixels
    // left of the gauge.
    EXPECT_EQ(f.blue->geometry(), QRect(13, 620, 0, 8));
    EXPECT_EQ(f.green->geometry(), QRect(11, 620, 222, 8));
    EXPECT_EQ(f.red->geometry(), QRect(233, 620, 0, 8));
}

TEST(LambdaBandLabels, CheckBoxRedWhileTicked)
{
    BandForm f;
    const QColor red = platform::ToQColor(tc::clRed);
    const QColor face = platform::ToQColor(tc::clBtnFace);
    f.progHned->setChecked(true);
    UpdateLambdaBands({100, 133, 166, 200}, f.progHned->isChecked(), f.Controls());
    EXPECT_EQ(f.progHned->palette().color(QPalette::Window), red);
    EXPECT_TRUE(f.progHned->autoFillBackground());
    // Unticked: back to the button face at the next refresh.
    f.progHned->setChecked(false);
    UpdateLambdaBands({100, 133, 166, 200}, f.progHned->isChecked(), f.Controls());
    EXPECT_EQ(f.progHned->palette().color(QPalette::Window), face);
}

TEST(LambdaBandLabels, MissingControlsAreSkipped)
{
    BandForm f;
    LambdaBandControls c = f.Controls();
    c.CGaugeLambda1 = nullptr;
    c.LabelLambda1Green = nullptr;
    UpdateLambdaBands({100, 133, 166, 200}, true, c);
    // Without the gauge nothing is laid out; the check box is still coloured.
    EXPECT_EQ(f.blue->geometry(), QRect(0, 620, 10, 8));
    EXPECT_EQ(f.progHned->palette().color(QPalette::Window), platform::ToQColor(tc::clRed));
    // With every control null the call must simply return.
    UpdateLambdaBands({100, 133, 166, 200}, true, LambdaBandControls{});
}

} // namespace
