// The French texts are written with the letters of French: none shows a
// letter that French does not have (a "č" for "è", an "ŕ" for "à", as a text
// typed in one code page and read in another shows them). Every French row
// of the dictionaries, the live-value names, the message slots, the menus
// and hints, and every text the window shows in French are looked at.
#include "link/live_values.h"
#include "mainwindow/core/menu_texts.h"
#include "pages/page_controls.h"
#include "test_menus_rig.h"
#include "texts/message_slots.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

// Letters beyond ASCII that French writes.
const QString kFrenchLetters = QStringLiteral("àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ");
// Names that stay as their own language writes them: the Czech language's
// own name beside its French one in the language menu.
const QString kOwnNames[] = {QStringLiteral("Česky")};

// The letters of a text that French does not have.
QString ForeignLetters(QString text)
{
    for (const QString &name : kOwnNames)
        text.remove(name);
    QString foreign;
    for (const QChar c : text)
        if (c.isLetter() && c.unicode() > 127 && !kFrenchLetters.contains(c) && !foreign.contains(c))
            foreign += c;
    return foreign;
}

using FrenchTexts = MainFormTest;

} // namespace

TEST_F(FrenchTexts, EveryFrenchTextIsWrittenWithFrenchLetters)
{
    std::vector<std::pair<std::string, QString>> texts;
    const auto add = [&](const std::string &where, const QString &text) { texts.emplace_back(where, text); };
    const auto addRow = [&](const std::string &where, const CLngStr &row) {
        if (row.French)
            add(where + " \"" + std::string(row.English ? row.English : "") + "\"", QString::fromUtf8(row.French));
    };

    for (int d = 0; d < 5; ++d)
        for (int i = 0; i < LngDictionary[d].count; ++i)
            addRow("dictionary " + std::to_string(d), LngDictionary[d].rows[i]);
    for (const LiveValueDef &row : LiveValueTable)
        addRow("live value", row.Lng);
    for (const MenuCaptionRow &row : MenuCaptionRows())
        add(std::string("menu ") + row.Item, MenuRowText(row.Texts, 2));
    for (const HintRow &row : HintRows())
        add(std::string("hint of ") + row.First, MenuRowText(row.Texts, 2));
    {
        LanguageIndex = LangFrench;
        LanguageState lang;
        FillMessageSlots(lang);
        for (int slot = 0; slot < MessageSlotCount; ++slot)
            add("message slot " + std::to_string(slot), lang.MessageSlots[size_t(slot)]);
        LanguageIndex = LangEnglish;
    }

    // The window in French: every caption, item, tab, menu entry and hint.
    auto form = std::make_unique<RecordingForm>();
    form->SetArguments({QStringLiteral("FRENCH")});
    form->FormCreate();
    add("window title", form->windowTitle());
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
        if (auto *l = qobject_cast<QLabel *>(w))
            add(name, l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(name, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(name, g->title());
        if (auto *group = qobject_cast<TRadioGroup *>(w))
            for (const QString &item : group->Items())
                add(name + " item", item);
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(name + " tab " + std::to_string(i), tabs->tabText(i));
        add(name + " tool tip", w->toolTip());
        add(name + " hint", w->statusTip());
    }
    for (QAction *a : form->findChildren<QAction *>()) {
        const std::string name = a->objectName().isEmpty() ? a->text().toStdString() : a->objectName().toStdString();
        add("action " + name, a->text());
        add("action " + name + " hint", a->statusTip());
        add("action " + name + " tool tip", a->toolTip());
    }

    std::string report;
    for (const auto &[where, text] : texts)
        if (const QString foreign = ForeignLetters(text); !foreign.isEmpty())
            report += where + ": \"" + text.toStdString() + "\" has " + foreign.toStdString() + "\n";
    EXPECT_TRUE(report.empty()) << report;
}
