/*
 * Builds the indicator properties dialog at fixed pixel positions; the caller fills in the
 * captions, a grid of radio buttons for the type, and a combo box of the colour table with
 * swatches. The caller does this before exec and reads ItemIndex and SelectedColour after it. Each
 * colour row carries its colour as item data, so selecting and reading go by value, not by row
 * position.
 */
#include "extmonitor/indicator_dialog.h"
#include "platform/gui/plain_texts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

// Each row's Names are indexed by language; FillColours falls back to the English entry where one
// is null.
const std::array<IndicatorColourRow, 15> kIndicatorColours = {{
    {0x000000, {"Black", nullptr, nullptr, "Černá"}},
    {0xC0C0C0, {"Light gray", nullptr, nullptr, "Světle šedá"}},
    {0x808080, {"Dark gray", nullptr, nullptr, "Tmavě šedá"}},
    {0x00FFFF, {"Yellow", nullptr, nullptr, "Žlutá"}},
    {0x008080, {"Olive", nullptr, nullptr, "Olivová"}},
    {0xFF00FF, {"Fuchsia", nullptr, nullptr, "Růžová"}},
    {0x0000FF, {"Red", nullptr, nullptr, "Červená"}},
    {0x800080, {"Purple", nullptr, nullptr, "Fialová"}},
    {0x000080, {"Maroon", nullptr, nullptr, "Hnědá"}},
    {0x00FF00, {"Lime", nullptr, nullptr, "Světle zelená"}},
    {0x008000, {"Green", nullptr, nullptr, "Zelená"}},
    {0x808000, {"Teal", nullptr, nullptr, "Modrozelená"}},
    {0xFFFF00, {"Aqua", nullptr, nullptr, "Světle modrá"}},
    {0xFF0000, {"Blue", nullptr, nullptr, "Modrá"}},
    {0x800000, {"Navy", nullptr, nullptr, "Tmavě modrá"}},
}};

TTFormIndiProp::TTFormIndiProp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormIndiProp"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(366, 157);

    LabelType = platform::NewPlainLabel(this);
    LabelType->setObjectName(QStringLiteral("LabelType"));
    LabelType->move(8, 8);

    LabelColor = platform::NewPlainLabel(this);
    LabelColor->setObjectName(QStringLiteral("LabelColor"));
    LabelColor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned: the text ends just left of the colour box.
    LabelColor->setGeometry(8, 42, 133 - 8, 16);

    ColorBox1 = new QComboBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(141, 39, 177, 22);
    ColorBox1->setIconSize(QSize(16, 16));

    TypeOfIndi = new QGroupBox(QStringLiteral("Type of indicator"), this);
    TypeOfIndi->setObjectName(QStringLiteral("TypeOfIndi"));
    TypeOfIndi->setGeometry(8, 67, 350, 46);
    // Given the group box as parent, the grid becomes its layout. SetTypeItems casts
    // TypeOfIndi->layout() back to QGridLayout, so this must stay a grid.
    new QGridLayout(TypeOfIndi);
    // A button group is exclusive by default, so at most one type is checked, and its id is that
    // item's index.
    typeButtons_ = new QButtonGroup(this);

    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(24, 119, 75, 25);
    // Only OK is the default button, so Enter closes with kResultOk even while Cancel has the
    // focus.
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(264, 119, 75, 25);
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, [this] { done(kResultOk); });
}

void TTFormIndiProp::SetButtonTexts(const QString &cancel, const QString &ok)
{
    btCancel->setText(cancel);
    btOK->setText(ok);
}

void TTFormIndiProp::SetParameterText(const QString &text)
{
    LabelType->setText(text);
    // The label was only moved, never sized, so it is resized here to fit the new text.
    LabelType->adjustSize();
}

void TTFormIndiProp::SetColourText(const QString &text)
{
    LabelColor->setText(text);
}

void TTFormIndiProp::SetTypeTitle(const QString &title)
{
    TypeOfIndi->setTitle(title);
}

void TTFormIndiProp::HideTypeChoice()
{
    TypeOfIndi->hide();
}

void TTFormIndiProp::SetTypeItems(const QStringList &items)
{
    // Old buttons leave the group and are deleted, so the ids start at 0 again for the new items.
    // The loop walks the list that buttons() returned, which removing buttons does not alter.
    for (QAbstractButton *b : typeButtons_->buttons()) {
        typeButtons_->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(TypeOfIndi->layout());
    // Columns of zero or less would divide by zero below, so one column is the least.
    const int columns = std::max(1, Columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], TypeOfIndi);
        typeButtons_->addButton(b, i);
        // The grid fills row by row: with 3 columns, item 4 goes to row 1, column 1.
        grid->addWidget(b, i / columns, i % columns);
    }
}

int TTFormIndiProp::TypeItemCount() const
{
    return int(typeButtons_->buttons().size());
}

int TTFormIndiProp::ItemIndex() const
{
    // This is -1 when no button is checked, as after SetItemIndex with an index that has no
    // button.
    return typeButtons_->checkedId();
}

void TTFormIndiProp::SetItemIndex(int index)
{
    if (QAbstractButton *b = typeButtons_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: none checked.
    typeButtons_->setExclusive(false);
    for (QAbstractButton *b : typeButtons_->buttons())
        b->setChecked(false);
    typeButtons_->setExclusive(true);
}

void TTFormIndiProp::FillColours(int language)
{
    ColorBox1->clear();
    for (const IndicatorColourRow &row : kIndicatorColours) {
        // A language outside 0..kLanguageCount-1, or a null name, gives the English name; names
        // are read as UTF-8.
        const char *name = (language >= 0 && language < kLanguageCount && row.Names[language])
                               ? row.Names[language]
                               : row.Names[LangEnglish];
        QPixmap swatch(16, 16);
        swatch.fill(platform::ToQColor(row.Colour));
        // The colour stored as item data lets SelectColour and SelectedColour find a row whatever
        // the language or row order.
        ColorBox1->addItem(QIcon(swatch), QString::fromUtf8(name), QVariant::fromValue(uint(row.Colour)));
    }
}

void TTFormIndiProp::SelectColour(TColor colour)
{
    for (int i = 0; i < ColorBox1->count(); ++i) {
        if (ColorBox1->itemData(i).toUInt() == colour) {
            ColorBox1->setCurrentIndex(i);
            return;
        }
    }
    ColorBox1->setCurrentIndex(-1);
}

std::optional<TColor> TTFormIndiProp::SelectedColour() const
{
    // Index -1 comes from an empty box or from SelectColour finding no match.
    if (ColorBox1->currentIndex() < 0)
        return std::nullopt;
    return TColor(ColorBox1->currentData().toUInt());
}
