// Fitting controls laid out in pixels to their texts: a grown caption pushes
// the column beside it, an up-down follows its edit, an edit holds its
// range, a group box holds its children, a sheet keeps them inside, and a
// shorter text gives the layout's places back; at a large font the rows move
// down whole below the taller titles.
#include "pages/page_controls.h"
#include "platform/gui/fit_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QLabel *Label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

struct Row {
    QLabel *label;
    QLineEdit *edit;
    TUpDown *upDown;
};

Row MakeRow(QWidget *parent, int y, int width, int min, int max)
{
    Row r{Label(parent, QStringLiteral("Dwell"), 10, y + 3), new QLineEdit(parent), new TUpDown(parent)};
    r.edit->setGeometry(120, y, width, 21);
    r.upDown->setGeometry(120 + width, y, 16, 21);
    r.upDown->SetRange(min, max);
    r.upDown->SetAssociate(r.edit);
    return r;
}

TEST(FitControls, AGrownCaptionPushesItsColumnAndTheGroupGrows)
{
    QWidget sheet;
    sheet.resize(800, 500);
    auto *group = new QGroupBox(QStringLiteral("Limiters"), &sheet);
    group->setGeometry(10, 10, 200, 80);
    auto *beside = new QGroupBox(QStringLiteral("Other"), &sheet);
    beside->setGeometry(220, 10, 100, 80);
    Row a = MakeRow(group, 20, 60, 100, 25000);
    Row b = MakeRow(group, 45, 60, 0, 6);
    Row narrow = MakeRow(&sheet, 120, 30, 100, 25000);

    a.label->setText(QStringLiteral("Spätverstellungsbegrenzer [rpm]"));
    platform::FitControls(&sheet, QSize(800, 500));
    // The label keeps its place and gets its width; both edits of the
    // column move right of it together, each up-down stays at its edit.
    EXPECT_EQ(a.label->pos(), QPoint(10, 23));
    EXPECT_GE(a.label->width(), a.label->sizeHint().width());
    EXPECT_GT(a.edit->x(), a.label->geometry().right());
    EXPECT_EQ(b.edit->x(), a.edit->x());
    EXPECT_EQ(a.upDown->x(), a.edit->geometry().right() + 1);
    EXPECT_EQ(b.upDown->x(), b.edit->geometry().right() + 1);
    // An edit too narrow for the widest value of its range ("25,000") grows,
    // its up-down with it.
    EXPECT_GT(narrow.edit->width(), 30);
    EXPECT_GT(narrow.edit->width(), narrow.edit->fontMetrics().horizontalAdvance(QStringLiteral("25,000")));
    EXPECT_EQ(narrow.upDown->x(), narrow.edit->geometry().right() + 1);
    // The group holds its children; the group beside it moved right of it.
    EXPECT_GT(group->width(), a.upDown->geometry().right());
    EXPECT_GT(beside->x(), group->geometry().right());

    // Back to a short text: the layout's places come back.
    a.label->setText(QStringLiteral("Dwell"));
    platform::FitControls(&sheet, QSize(800, 500));
    EXPECT_EQ(a.edit->x(), 120);
    EXPECT_EQ(a.upDown->x(), a.edit->geometry().right() + 1);
    EXPECT_EQ(group->width(), 200);
    EXPECT_EQ(beside->pos(), QPoint(220, 10));
}

TEST(FitControls, ASheetKeepsItsControlsInside)
{
    QWidget sheet;
    sheet.resize(400, 300);
    auto *left = Label(&sheet, QStringLiteral("A caption"), 10, 10);
    auto *right = new QGroupBox(QStringLiteral("Right"), &sheet);
    // Wider than it needs and past the sheet's edge already.
    right->setGeometry(200, 5, 210, 60);
    Label(right, QStringLiteral("x"), 10, 20);
    left->setText(QStringLiteral("A caption that has grown a lot longer"));
    platform::FitControls(&sheet, QSize(400, 300));
    EXPECT_LE(right->geometry().right(), 399);
    EXPECT_GT(right->x(), left->geometry().right());
}

TEST(FitControls, AWindowGrowsToHoldItsControls)
{
    QWidget dialog;
    dialog.resize(200, 100);
    auto *label = Label(&dialog, QStringLiteral("short"), 8, 8);
    auto *button = new QWidget(&dialog);
    button->setGeometry(8, 60, 75, 25);
    label->setText(QStringLiteral("A long line that does not fit the dialog's width at all"));
    platform::FitControls(&dialog);
    EXPECT_GT(dialog.width(), label->geometry().right());
    EXPECT_EQ(button->pos(), QPoint(8, 60));
}

// A label of no text (a place the program fills later) is as wide as
// nothing; it moves with its column and stays there however often the fit
// runs again.
TEST(FitControls, AnEmptyLabelKeepsToItsColumnAtEveryFit)
{
    QWidget sheet;
    sheet.resize(600, 300);
    auto *caption = Label(&sheet, QStringLiteral("Caption"), 10, 10);
    auto *head = Label(&sheet, QStringLiteral("B"), 100, 10);
    auto *empty = new QLabel(&sheet);
    empty->setGeometry(100, 30, 0, 17);
    auto *count = Label(&sheet, QStringLiteral("Number of programmings: 12"), 100, 45);
    caption->setText(QStringLiteral("A caption that has grown longer"));
    for (int fit = 0; fit < 3; ++fit) {
        SCOPED_TRACE(fit);
        platform::FitControls(&sheet, QSize(600, 300));
        EXPECT_GT(head->x(), caption->geometry().right());
        EXPECT_EQ(empty->x(), head->x());
        EXPECT_EQ(count->x(), head->x());
    }
    caption->setText(QStringLiteral("Caption"));
    platform::FitControls(&sheet, QSize(600, 300));
    EXPECT_EQ(empty->pos(), QPoint(100, 30));
}

// At a large font the controls of a group box stand below its taller title,
// and its rows of a caption, an edit and its up-down move down whole: each
// caption stays level with its edit, each row below the one before; a radio
// group's items stand below its title, a combo box is as tall as its text, a
// caption right-aligned in a group grows left only as far as the frame, and
// a column's head pushed right takes its column along. At the layout's font
// again, every control is back at its place.
TEST(FitControls, AtALargeFontTheRowsMoveDownWholeBelowTheTitles)
{
    QWidget sheet;
    sheet.resize(800, 500);
    auto *group = new QGroupBox(QStringLiteral("Limiters"), &sheet);
    group->setGeometry(10, 10, 260, 100);
    const std::vector<Row> rows = {MakeRow(group, 20, 60, 100, 25000), MakeRow(group, 45, 60, 0, 6),
                                   MakeRow(group, 70, 60, 0, 6)};
    auto *right = new QLabel(QStringLiteral("Retard"), group);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setGeometry(8, 70, 40, 17);
    rows.back().label->move(60, 73);
    auto *radios = new TRadioGroup(&sheet);
    radios->setTitle(QStringLiteral("Function of pin Body 35"));
    radios->setGeometry(300, 10, 240, 44);
    radios->SetColumns(2);
    radios->SetItems({QStringLiteral("Power mode"), QStringLiteral("Fall sensor")});
    auto *below = Label(&sheet, QStringLiteral("SIM07"), 300, 60);
    auto *bike = new QGroupBox(QStringLiteral("Motorbike type"), &sheet);
    bike->setGeometry(560, 10, 200, 48);
    auto *combo = new QComboBox(bike);
    combo->addItems({QStringLiteral("Torvik Alder"), QStringLiteral("Torvik Cedar & Lambda")});
    combo->setGeometry(8, 20, 170, 18);
    // Two heads over their columns.
    auto *shiftHead = Label(&sheet, QStringLiteral("Shift light [rpm]"), 10, 150);
    auto *pauseHead = Label(&sheet, QStringLiteral("Pause [ms]"), 120, 150);
    auto *shiftEdit = new QLineEdit(&sheet);
    shiftEdit->setGeometry(10, shiftHead->geometry().bottom() + 3, 60, 21);
    auto *pauseEdit = new QLineEdit(&sheet);
    pauseEdit->setGeometry(130, shiftEdit->y(), 60, 21);
    sheet.show();
    const QList<QWidget *> all = sheet.findChildren<QWidget *>();
    std::vector<std::pair<QWidget *, QRect>> laid;
    for (QWidget *w : all)
        laid.emplace_back(w, w->geometry());

    const auto expectApart = [](QWidget *parent) {
        const QList<QWidget *> kids = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                EXPECT_FALSE(kids[i]->geometry().intersects(kids[j]->geometry()))
                    << kids[i]->objectName().toStdString() << kids[i]->metaObject()->className() << " and "
                    << kids[j]->metaObject()->className() << " in " << parent->metaObject()->className();
    };
    {
        const QFont layoutFont = sheet.font();
        QFont large = layoutFont;
        large.setPointSize(16);
        sheet.setFont(large);
        platform::FitControls(&sheet, QSize(800, 500));
        const int top = platform::GroupContentsTop(group);
        EXPECT_GT(top, 20);
        for (QWidget *w : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            EXPECT_GE(w->y(), top) << w->metaObject()->className();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Row &r = rows[i];
            const int middle = r.label->geometry().center().y();
            EXPECT_TRUE(middle >= r.edit->y() && middle <= r.edit->geometry().bottom())
                << "caption at " << r.label->y() << " + " << r.label->height() << ", edit at " << r.edit->y()
                << " + " << r.edit->height();
            EXPECT_EQ(r.upDown->geometry().topLeft(), r.edit->geometry().topRight() + QPoint(1, 0));
            if (i > 0) {
                EXPECT_GT(r.edit->y(), rows[i - 1].edit->geometry().bottom());
                EXPECT_GT(r.label->y(), rows[i - 1].label->geometry().bottom());
            }
        }
        EXPECT_GE(right->x(), 2);
        expectApart(&sheet);
        expectApart(group);
        EXPECT_GT(group->height(), rows.back().edit->geometry().bottom());
        for (int i = 0; i < 2; ++i)
            EXPECT_GE(radios->Button(i)->y(), platform::GroupContentsTop(radios));
        EXPECT_GE(radios->height(), radios->Button(0)->geometry().bottom());
        EXPECT_GT(below->y(), radios->geometry().bottom());
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        EXPECT_GE(field.height(), combo->fontMetrics().height());
        EXPECT_GE(combo->y(), platform::GroupContentsTop(bike));
        // The second head, pushed right by the first, keeps its column under
        // it.
        EXPECT_GT(pauseHead->x(), shiftHead->geometry().right());
        EXPECT_EQ(pauseEdit->x() - pauseHead->x(), 10);
        EXPECT_GT(pauseEdit->y(), pauseHead->geometry().bottom());
        EXPECT_EQ(shiftEdit->x(), shiftHead->x());
        sheet.setFont(layoutFont);
    }
    platform::FitControls(&sheet, QSize(800, 500));
    for (const auto &[w, place] : laid)
        EXPECT_EQ(w->geometry(), place) << w->metaObject()->className();
}

} // namespace
