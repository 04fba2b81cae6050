// The item properties dialogs: the indicator's type and colour, a label's
// units, a text's new text, the value's description; cancelling changes
// nothing.
#include "extmonitor/indicator_dialog.h"
#include "test_monwindow_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace montest;

namespace {

// A control of a dialog by its object name.
template <class W>
W *Part(const QWidget &dialog, const char *name)
{
    // findChild searches the whole widget tree below the dialog by object name. A missing control
    // is reported with its name.
    W *w = dialog.findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Members are built in declaration order: the monitor state, then the form built on it, then img
// referring into that form. SetUp puts every test in edit mode before an item is added.
class MonProps : public ::testing::Test {
protected:
    MonitorTestState g;
    TFormEM form{g.Monitor};
    TMonImg &img = form.Img();

    void SetUp() override { EnterEditMode(form); }

    template <class T>
    T *Focus(T *item)
    {
        // The item is selected and the Place's dirty flag cleared, so a later nonzero dirty can
        // only come from the dialog.
        img.Place().SelectItem(item);
        img.Place().ClearDirty();
        return item;
    }
};

TEST_F(MonProps, IndicatorDialogSetsStyleAndColour)
{
    // The label text shows that id 1020 sits under /Basic as TPS with unit %.
    auto *in = Focus(AddItem<CMyIndicator>(img, 1020, 10, 10, 80, 32));
    in->SetStyle(CMyIndicator::Vertical);
    in->SetColorMk(0x0000FF);
    // The answerer handles the modal dialog once it opens; Count tells how many it handled.
    ModalAnswerer<TTFormIndiProp> answer([](TTFormIndiProp &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Set indicator"));
        EXPECT_EQ(Part<QLabel>(f, "LabelType")->text(), QStringLiteral("Indicator of parameter: /Basic/TPS [%]"));
        EXPECT_EQ(Part<QLabel>(f, "LabelColor")->text(), QStringLiteral("Color of indicator"));
        EXPECT_FALSE(Part<QGroupBox>(f, "TypeOfIndi")->isHidden());
        EXPECT_EQ(Part<QGroupBox>(f, "TypeOfIndi")->title(), QStringLiteral("Type of indicator"));
        ASSERT_EQ(f.TypeItemCount(), 3);
        const auto radios = Part<QGroupBox>(f, "TypeOfIndi")->findChildren<QRadioButton *>();
        ASSERT_EQ(radios.size(), 3);
        EXPECT_EQ(radios[0]->text(), QStringLiteral("Horizontal"));
        EXPECT_EQ(radios[2]->text(), QStringLiteral("Round"));
        // The Vertical style shows as item 1, between Horizontal at 0 and Round at 2.
        EXPECT_EQ(f.ItemIndex(), 1) << "the item's style";
        ASSERT_EQ(Part<QComboBox>(f, "ColorBox1")->count(), 15);
        // A stored 0x0000FF is listed as Red and 0xFF0000 as Blue, so the lowest byte holds red.
        EXPECT_EQ(Part<QComboBox>(f, "ColorBox1")->currentText(), QStringLiteral("Red"));
        f.SetItemIndex(CMyIndicator::Round);
        f.SelectColour(0xFF0000);
        EXPECT_EQ(Part<QComboBox>(f, "ColorBox1")->currentText(), QStringLiteral("Blue"));
        Part<QPushButton>(f, "btOK")->click();
    });
    // RunCommand(Properties) opens the same dialog that ShowItemProperties opens in the later
    // tests.
    form.RunCommand(MonCommand::Properties);
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(in->Style(), CMyIndicator::Round);
    EXPECT_EQ(in->ColorMk(), 0xFF0000u);
    EXPECT_NE(img.Place().dirty(), 0);
    EXPECT_EQ(img.Place().focused(), in);
}

TEST_F(MonProps, CancellingTheIndicatorDialogChangesNothing)
{
    auto *in = Focus(AddItem<CMyIndicator>(img, 1020, 10, 10, 80, 32));
    in->SetColorMk(0x008000);
    ModalAnswerer<TTFormIndiProp> answer([](TTFormIndiProp &f) {
        // The choices are made in the dialog but dropped on Cancel. The style stays Horizontal,
        // the default, and dirty stays 0 as Focus left it.
        f.SetItemIndex(CMyIndicator::Round);
        f.SelectColour(0x000000);
        Part<QPushButton>(f, "btCancel")->click();
    });
    form.ShowItemProperties();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(in->Style(), CMyIndicator::Horizontal);
    EXPECT_EQ(in->ColorMk(), 0x008000u);
    EXPECT_EQ(img.Place().dirty(), 0);
}

TEST_F(MonProps, AnIndicatorOfWordsHasNoTypeChoice)
{
    // The header under 1090 holds words rather than a number: the type group is hidden and offers
    // no choices. OK keeps the Round style and still applies the colour.
    auto *in = Focus(AddItem<CMyIndicator>(img, 1090, 10, 10, 80, 32));
    in->SetStyle(CMyIndicator::Round);
    ModalAnswerer<TTFormIndiProp> answer([](TTFormIndiProp &f) {
        EXPECT_TRUE(Part<QGroupBox>(f, "TypeOfIndi")->isHidden());
        EXPECT_EQ(f.TypeItemCount(), 0);
        f.SelectColour(0x808000);
        Part<QPushButton>(f, "btOK")->click();
    });
    form.ShowItemProperties();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(in->Style(), CMyIndicator::Round);
    EXPECT_EQ(in->ColorMk(), 0x808000u);
}

TEST_F(MonProps, AColourOutsideTheTableIsKeptUnlessAnotherIsChosen)
{
    auto *in = Focus(AddItem<CMyIndicator>(img, 1020, 10, 10, 80, 32));
    in->SetColorMk(0x123456);
    ModalAnswerer<TTFormIndiProp> answer([](TTFormIndiProp &f) {
        // 0x123456 is not in the table, so no row is selected. OK with nothing chosen leaves the
        // colour as it was.
        EXPECT_EQ(Part<QComboBox>(f, "ColorBox1")->currentIndex(), -1);
        Part<QPushButton>(f, "btOK")->click();
    });
    form.ShowItemProperties();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(in->ColorMk(), 0x123456u);
}

TEST(MonIndiProp, ColourNamesFollowTheLanguage)
{
    TTFormIndiProp f;
    // The dialog and its controls have fixed sizes, and each language fills the same 15 rows of
    // the combo box.
    EXPECT_EQ(f.size(), QSize(366, 157));
    EXPECT_EQ(Part<QPushButton>(f, "btOK")->geometry(), QRect(264, 119, 75, 25));
    EXPECT_EQ(Part<QComboBox>(f, "ColorBox1")->geometry(), QRect(141, 39, 177, 22));
    struct Case {
        int language;
        int row;
        const char *name;
    } cases[] = {
        {0, 0, "Black"}, {3, 0, "Černá"}, {1, 3, "Yellow"}, {2, 14, "Navy"}, {3, 11, "Modrozelená"},
    };
    for (const Case &c : cases) {
        f.FillColours(c.language);
        ASSERT_EQ(Part<QComboBox>(f, "ColorBox1")->count(), 15);
        EXPECT_EQ(Part<QComboBox>(f, "ColorBox1")->itemText(c.row), QString::fromUtf8(c.name)) << c.language;
    }
    // Every colour of the table can be chosen and comes back.
    for (const IndicatorColourRow &row : kIndicatorColours) {
        f.SelectColour(row.Colour);
        ASSERT_TRUE(f.SelectedColour().has_value());
        EXPECT_EQ(*f.SelectedColour(), row.Colour);
    }
}

TEST_F(MonProps, LabelUnitsSwitchNarrowsAndWidensTheLabel)
{
    auto *l = Focus(AddItem<CMyLabel>(img, 1020, 10, 10, 10, 35));
    l->SetUnits(1);
    // FitToText sizes the label to its text including the unit, giving the width the later checks
    // compare against.
    l->FitToText();
    const int withUnits = l->Width();
    // Each call opens the dialog once. The first QLabel carries the parameter's path, and ok picks
    // the OK or Cancel button.
    auto setUnits = [this](bool on, bool ok) {
        ModalAnswerer<QDialog> answer([on, ok](QDialog &d) {
            auto *label = d.findChildren<QLabel *>().value(0);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QStringLiteral("Label of parameter: /Basic/TPS [%]"));
            auto *box = d.findChild<QCheckBox *>(QStringLiteral("UseUnits"));
            ASSERT_NE(box, nullptr);
            box->setChecked(on);
            d.findChild<QPushButton *>(ok ? QStringLiteral("OkButton")
                                          : QStringLiteral("CancelButton"))
                ->click();
        });
        form.ShowItemProperties();
        EXPECT_EQ(answer.Count(), 1);
    };
    // Cancel keeps the units on although the box was unchecked.
    setUnits(false, false);
    EXPECT_EQ(l->units(), 1) << "cancelled";
    // Turning units off and confirming refits the label narrower and marks the Place dirty.
    // Turning them back on restores the original width.
    setUnits(false, true);
    EXPECT_EQ(l->units(), 0);
    EXPECT_LT(l->Width(), withUnits);
    EXPECT_NE(img.Place().dirty(), 0);
    setUnits(true, true);
    EXPECT_EQ(l->units(), 1);
    EXPECT_EQ(l->Width(), withUnits);
}

TEST_F(MonProps, ALabelWithoutUnitsHasNoSwitchAndOkChangesNothing)
{
    // 1010 has no unit, so the dialog has no checkbox. OK leaves the 77-pixel width as it was,
    // without refitting, and dirty stays 0.
    auto *l = Focus(AddItem<CMyLabel>(img, 1010, 10, 10, 77, 35));
    ModalAnswerer<QDialog> answer([](QDialog &d) {
        EXPECT_EQ(d.findChild<QCheckBox *>(), nullptr);
        d.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    form.ShowItemProperties();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(l->Width(), 77);
    EXPECT_EQ(img.Place().dirty(), 0);
}

TEST_F(MonProps, EditingATextRefitsItAndKeepsItInsideThePlace)
{
    auto *t = Focus(AddText(img, QStringLiteral("ab"), 500, 10));
    struct Case {
        QString text;
        bool ok;
    } cases[] = {
        {QStringLiteral("a much longer text than before"), true},
        {QStringLiteral("xx"), false},
        {QString(), true},
    };
    // The text starts at x = 500, so the longer text must be moved left to stay inside the Place.
    // The cancelled case keeps both the text and the position.
    for (const Case &c : cases) {
        const QString before = t->text();
        const int left = t->Left();
        ModalAnswerer<QDialog> answer([&c, before](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit text"));
            auto *edit = d.findChild<QLineEdit *>(QStringLiteral("TextEdit"));
            EXPECT_EQ(edit->text(), before);
            edit->setText(c.text);
            d.findChild<QPushButton *>(c.ok ? QStringLiteral("OkButton")
                                            : QStringLiteral("CancelButton"))
                ->click();
        });
        form.ShowItemProperties();
        ASSERT_EQ(answer.Count(), 1);
        if (!c.ok) {
            EXPECT_EQ(t->text(), before);
            EXPECT_EQ(t->Left(), left);
            continue;
        }
        // An empty text is stored as one space. After OK, ow and oh match the new size, and the
        // text lies within the Place's width.
        EXPECT_EQ(t->text(), c.text.isEmpty() ? QStringLiteral(" ") : c.text);
        EXPECT_EQ(t->ow(), t->Width());
        EXPECT_EQ(t->oh(), t->Height());
        EXPECT_LE(t->Left() + t->Width(), img.Place().Width());
        EXPECT_GE(t->Left(), 0);
    }
    // Wider than the whole Place: at its left edge.
    form.SetWindowWidth(200);
    ModalAnswerer<QDialog> answer([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("TextEdit"))
            ->setText(QStringLiteral("a text far wider than two hundred pixels, surely"));
        d.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    form.ShowItemProperties();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_GT(t->Width(), img.Place().Width());
    EXPECT_EQ(t->Left(), 0);
}

TEST_F(MonProps, TheValueDialogOnlyInforms)
{
    auto *v = Focus(AddItem<CMyValue>(img, 1020, 10, 10, 60, 35));
    // Both buttons leave the value's rectangle and the dirty flag untouched, so the dialog changes
    // nothing either way.
    for (const char *button : {"OkButton", "CancelButton"}) {
        ModalAnswerer<QDialog> answer([button](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Properties"));
            EXPECT_EQ(d.findChildren<QLabel *>().value(0)->text(),
                      QStringLiteral("Value of parameter: /Basic/TPS [%]"));
            d.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
        form.ShowItemProperties();
        ASSERT_EQ(answer.Count(), 1);
        EXPECT_EQ(QRect(v->Left(), v->Top(), v->Width(), v->Height()), QRect(10, 10, 60, 35));
        EXPECT_EQ(img.Place().dirty(), 0);
    }
}

TEST_F(MonProps, NoDialogWithoutAFocusedItemOrForAnImage)
{
    // Any dialog that opened would be closed with result 2 and counted. A count of 0 shows that
    // neither an unfocused Place nor a focused image opens one.
    ModalAnswerer<QDialog> answer([](QDialog &d) { d.done(2); });
    form.ShowItemProperties();
    auto *pic = new CMyImage();
    img.Place().Insert(pic);
    Focus(pic);
    form.ShowItemProperties();
    EXPECT_EQ(answer.Count(), 0);
}

} // namespace
