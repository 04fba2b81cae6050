/*
 * Opens the property dialog that fits the focused monitor item and writes the user's changes back
 * into it. ShowMonitorItemProperties picks the editor by the item's kind: text items get
 * RunTextDialog, labels a units check box, values an information-only dialog, and indicators the
 * TTFormIndiProp dialog. Editors that change an item invalidate the place with DirtyItem after OK
 * so it is redrawn; any other result leaves the item untouched. Button captions come from
 * dictionary 1 and monitor texts from dictionary 2, both in the current LanguageIndex.
 */
#include "extmonitor/mon_dialogs.h"

#include "extmonitor/indicator_dialog.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "link/live_values.h"
#include "platform/gui/fit_controls.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString ProgramText(const char *english)
{
    return TranslateText(1, english, LanguageIndex);
}

QString MonitorText(const char *english)
{
    return TranslateText(2, english, LanguageIndex);
}

// The Cancel and OK buttons of the run-time dialogs.
void AddButtons(QDialog &d, int top, int okResult)
{
    // Cancel always gives kTextDialogCancel and OK gives the caller's okResult, so each dialog
    // compares exec's result with the value it passed in.
    auto *cancel = new QPushButton(ProgramText(lng1::kCancel), &d);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(20, top, 80, 20);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &d, [&d] { d.done(kTextDialogCancel); });
    auto *ok = new QPushButton(ProgramText(lng1::kOK), &d);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setGeometry(120, top, 80, 20);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &d, [&d, okResult] { d.done(okResult); });
}

QString FullName(const CMyComponent &item)
{
    QString name;
    GetDefFullName(name, item.Def()->Id(), LanguageIndex, true);
    return name;
}

bool HasUnits(const LiveValueDef &def)
{
    return def.Units != nullptr && def.Units[0] != 0;
}

void EditTextItem(TMonImg &img, CMyText &t, QWidget *owner)
{
    QString text;
    if (RunTextDialog(owner, MonitorText(lng2::kEditText), t.text(), text) != kTextDialogOk)
        return;
    t.SetStr(text);
    // The item is resized to the new text and Ow/Oh take that size; then KeepInsidePlace is given
    // the item with its new size.
    t.FitToText();
    t.SetOw(t.Width());
    t.SetOh(t.Height());
    img.KeepInsidePlace(t);
    img.Place().Invalidate(DirtyItem);
}

void EditLabelItem(TMonImg &img, CMyLabel &l, QWidget *owner)
{
    QDialog d(owner);
    d.setObjectName(QStringLiteral("LabelProperties"));
    d.setWindowTitle(MonitorText(lng2::kProperties));
    d.resize(500, 130);
    auto *label = platform::NewPlainLabel(&d, MonitorText(lng2::kLabelOfParameter) + QLatin1Char(' ') + FullName(l));
    label->setGeometry(20, 20, 460, 20);
    // This stays null when the parameter has no units; such a label has nothing to edit, and OK
    // changes nothing.
    QCheckBox *units = nullptr;
    if (HasUnits(*l.Def())) {
        units = new QCheckBox(MonitorText(lng2::kUseUnits), &d);
        units->setObjectName(QStringLiteral("UseUnits"));
        units->setGeometry(20, 40, 460, 20);
        units->setChecked(l.units() != 0);
    }
    AddButtons(d, 70, 1);
    platform::FitControls(&d);
    // The buttons were given 1 for OK, so only OK with a units box present goes on to write the
    // setting.
    if (d.exec() != 1 || units == nullptr)
        return;
    l.SetUnits(units->isChecked() ? 1 : 0);
    l.FitToText();
    img.Place().Invalidate(DirtyItem);
}

void ShowValueItem(CMyValue &v, QWidget *owner)
{
    QDialog d(owner);
    d.setObjectName(QStringLiteral("ValueProperties"));
    d.setWindowTitle(MonitorText(lng2::kProperties));
    d.resize(500, 120);
    auto *label = platform::NewPlainLabel(&d, MonitorText(lng2::kValueOfParameter) + QLatin1Char(' ') + FullName(v));
    label->setGeometry(20, 20, 460, 20);
    AddButtons(d, 60, kTextDialogOk);
    platform::FitControls(&d);
    // Only informs: either button leaves the item as it is.
    d.exec();
}

void EditIndicatorItem(TMonImg &img, CMyIndicator &in, QWidget *owner)
{
    TTFormIndiProp f(owner);
    f.setWindowTitle(MonitorText(lng2::kSetIndicator));
    f.SetButtonTexts(ProgramText(lng1::kCancel), ProgramText(lng1::kOK));
    // Only Number parameters have a type choice; for the others the group box is hidden and the
    // style is never written.
    const bool typeShown = in.Def()->DisplayKind == LiveDisplayKind::Number;
    if (!typeShown) {
        f.HideTypeChoice();
    } else {
        f.SetTypeTitle(MonitorText(lng2::kTypeOfIndicator));
        f.SetColumns(3);
        // The items get ids 0, 1 and 2 in this order, so the indicator's Style indexes them
        // directly; a style outside that range leaves none checked.
        f.SetTypeItems({MonitorText(lng2::kHorizontal), MonitorText(lng2::kVertical), MonitorText(lng2::kRound)});
        f.SetItemIndex(in.Style());
    }
    f.SetParameterText(MonitorText(lng2::kIndicatorOfParameter) + QLatin1Char(' ') + FullName(in));
    f.SetColourText(MonitorText(lng2::kColorOfIndicator));
    f.FillColours(LanguageIndex);
    f.SelectColour(in.ColorMk());
    // Every caption whole in the language shown.
    platform::FitControls(&f);
    if (f.exec() != TTFormIndiProp::kResultOk)
        return;
    img.Place().Invalidate(DirtyItem);
    // An ItemIndex of -1 means no type was checked, which keeps the current style.
    if (typeShown && f.ItemIndex() >= 0)
        in.SetStyle(f.ItemIndex());
    // A colour the table lacks stays as it was unless another one is chosen.
    if (const auto c = f.SelectedColour())
        in.SetColorMk(*c);
}

} // namespace

int RunTextDialog(QWidget *owner, const QString &caption, const QString &initial, QString &text)
{
    QDialog d(owner);
    d.setObjectName(QStringLiteral("TextDialog"));
    d.setWindowTitle(caption);
    d.resize(300, 120);
    auto *edit = new QLineEdit(initial, &d);
    edit->setObjectName(QStringLiteral("TextEdit"));
    edit->setGeometry(20, 20, 260, 20);
    AddButtons(d, 60, kTextDialogOk);
    platform::FitControls(&d);
    // The edit takes the focus so that typing goes to it at once, with the initial text already in
    // place.
    edit->setFocus();
    const int result = d.exec();
    // The text is written only on OK; on Cancel or close it keeps what the caller passed in.
    if (result == kTextDialogOk)
        text = edit->text();
    return result;
}

void ShowMonitorItemProperties(TMonImg &img, QWidget *owner)
{
    CMyComponent *item = img.Place().focused();
    if (item == nullptr)
        return;
    switch (item->kind()) {
    case monkind::Text:
        // The cast guards against an item whose kind does not match its class; then no dialog
        // opens.
        if (auto *t = dynamic_cast<CMyText *>(item))
            EditTextItem(img, *t, owner);
        break;
    case monkind::Label:
        if (auto *l = dynamic_cast<CMyLabel *>(item))
            EditLabelItem(img, *l, owner);
        break;
    case monkind::Value:
        if (auto *v = dynamic_cast<CMyValue *>(item))
            ShowValueItem(*v, owner);
        break;
    case monkind::Indicator:
        if (auto *in = dynamic_cast<CMyIndicator *>(item))
            EditIndicatorItem(img, *in, owner);
        break;
    // Other kinds have no properties dialog.
    default:
        break;
    }
}
