#include "mainwindow/menus.h"

#include "mainwindow/core/menu_texts.h"
#include "mainwindow/status_bar.h"
#include "platform/gui/plain_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

QAction *Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

QMenu *Menu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QMenu *SubMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QObject *Find(QObject *root, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (root->objectName() == n)
        return root;
    return root->findChild<QObject *>(n);
}

void SetCaption(QObject *o, const QString &text)
{
    if (auto *m = qobject_cast<QMenu *>(o))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
}

void SetHint(QObject *o, const QString &hint)
{
    const QString shortHint = ShortHint(hint);
    const QString longHint = LongHint(hint);
    if (auto *m = qobject_cast<QMenu *>(o)) {
        // A menu's hint is its title's: the status bar shows it while the
        // mouse is on the title or on an item without a hint of its own. The
        // menu itself holds none: a tool tip of its own would come up over
        // its items.
        m->menuAction()->setToolTip(shortHint);
        m->menuAction()->setStatusTip(longHint);
    } else if (auto *a = qobject_cast<QAction *>(o)) {
        a->setToolTip(shortHint);
        a->setStatusTip(longHint);
    } else if (auto *w = qobject_cast<QWidget *>(o)) {
        w->setToolTip(shortHint);
        w->setStatusTip(longHint);
    }
}

// Shows, over a menu's item, the whole hint that the status bar cuts.
class CutHintTips : public QObject {
public:
    CutHintTips(QObject *parent, TStatusBar1 *status) : QObject(parent), Status(status) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu)
            return QObject::eventFilter(watched, event);
        const auto *help = static_cast<QHelpEvent *>(event);
        QAction *item = menu->actionAt(help->pos());
        // The status bar shows the highlighted item's hint; its hint panel's
        // tool tip holds the whole hint exactly while the panel cuts it.
        QString tip;
        if (item && !item->isSeparator() && item == menu->activeAction() && Status)
            if (const QLabel *panel = Status->PanelLabel(TStatusBar1::PanelHint))
                tip = panel->toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, menu, menu->actionGeometry(item));
        return true;
    }

private:
    QPointer<TStatusBar1> Status;
};

// The tool bar's buttons and the menu items whose captions they show.
constexpr std::pair<const char *, const char *> kToolButtonItems[] = {
    {"SpeedButtonNew", "MenuNew"},   {"SpeedButtonOpen", "MenuOpen"}, {"SpeedButtonSave", "MenuSave"},
    {"SpeedButtonPrint", "MenuPrint"}, {"SpeedButtonZpet", "MenuZpet"}, {"SpeedButtonZnovu", "MenuZnovu"},
};

// The letter an accelerator mark gives a text: the key it stands for, 0
// for none.
int MnemonicKey(const QString &text)
{
    const QKeySequence keys = QKeySequence::mnemonic(text);
    return keys.isEmpty() ? 0 : int(keys[0].key());
}

// The letter asked for by a key press with Alt (and no other modifier), as
// the marks' keys are given; 0 for any other key press.
int AltLetter(const QKeyEvent &e)
{
    if ((e.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return 0;
    const int key = e.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return e.text().isEmpty() ? 0 : int(e.text().at(0).toUpper().unicode());
}

// Alt and a letter go to the menu bar's menus first. Qt takes a letter that
// two controls of a window claim (a menu and a tool bar button, or two
// menus) as claimed by none; here a letter that menus of the bar hold opens
// the next of them after the one open (the first when none of them is),
// from the window or from an open menu none of whose items holds it. A letter that no menu of the bar holds
// is Qt's to give (a button's click, an open menu's item). Alt held down
// for the next letter leaves an open menu open; Alt pressed and let go
// alone closes it.
class MenuBarLetters : public QObject {
public:
    explicit MenuBarLetters(QMenuBar *bar) : QObject(bar), Bar(bar)
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~MenuBarLetters() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            || !watched->isWidgetType())
            return false;
        const auto *widget = static_cast<QWidget *>(watched);
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (key.key() == Qt::Key_Alt && type != QEvent::ShortcutOverride && IsOwnMenu(widget)) {
            if (type == QEvent::KeyPress && !key.isAutoRepeat())
                AltAlone = true;
            else if (type == QEvent::KeyRelease && AltAlone)
                CloseMenus();
            return true;
        }
        if (type == QEvent::KeyRelease)
            return false;
        if (type == QEvent::KeyPress)
            AltAlone = false;
        const int letter = AltLetter(key);
        if (letter == 0 || !TakesKeysOf(widget, letter))
            return false;
        QAction *next = NextMenuWith(letter);
        if (!next)
            return false;
        // Taken before Qt's shortcuts see it; the press that follows opens
        // the menu.
        event->accept();
        if (type == QEvent::KeyPress)
            Open(next);
        return true;
    }

private:
    // A menu of the bar, or a submenu of one.
    bool IsOwnMenu(const QWidget *widget) const
    {
        if (!qobject_cast<const QMenu *>(widget))
            return false;
        for (const QObject *o = widget; o; o = o->parent())
            if (o == Bar)
                return true;
        return false;
    }

    // Whether a key press to widget is the bar's to take: the widget is in
    // the bar's window, or it is an open menu of the bar none of whose own
    // items holds the letter.
    bool TakesKeysOf(const QWidget *widget, int letter) const
    {
        if (const auto *menu = qobject_cast<const QMenu *>(widget)) {
            if (!IsOwnMenu(menu))
                return false;
            for (const QAction *a : menu->actions())
                if (a->isVisible() && !a->isSeparator() && MnemonicKey(a->text()) == letter)
                    return false;
            return true;
        }
        return widget->window() == Bar->window();
    }

    // The title of the bar's menu that is open, else the one the bar
    // highlights (null for none).
    QAction *CurrentTitle() const
    {
        for (QAction *a : Bar->actions())
            if (a->menu() && a->menu()->isVisible())
                return a;
        return Bar->activeAction();
    }

    // The menu of the bar that the letter opens: of those that hold it, the
    // one after the current one, else the first; null when none holds it.
    QAction *NextMenuWith(int letter) const
    {
        std::vector<QAction *> holders;
        for (QAction *a : Bar->actions())
            if (a->menu() && a->isVisible() && a->isEnabled() && MnemonicKey(a->text()) == letter)
                holders.push_back(a);
        if (holders.empty())
            return nullptr;
        const auto at = std::find(holders.begin(), holders.end(), CurrentTitle());
        return at == holders.end() || at + 1 == holders.end() ? holders.front() : *(at + 1);
    }

    // Opens the menu with its first item highlighted, as the keys open it.
    void Open(QAction *title)
    {
        QMenu *menu = title->menu();
        if (!menu->isVisible())
            Bar->setActiveAction(title);
        if (menu->activeAction())
            return;
        for (QAction *a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                menu->setActiveAction(a);
                break;
            }
    }

    void CloseMenus() const
    {
        while (QWidget *popup = QApplication::activePopupWidget()) {
            if (!IsOwnMenu(popup))
                break;
            popup->close();
        }
    }

    QMenuBar *Bar;
    // Alt went down in an open menu, and no other key since.
    bool AltAlone = false;
};

} // namespace

void ShowCutMenuHintsAsToolTips(QMenuBar *bar, TStatusBar1 *status)
{
    if (!bar)
        return;
    constexpr char kName[] = "CutMenuHintTips";
    if (bar->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *tips = new CutHintTips(bar, status);
    tips->setObjectName(QString::fromLatin1(kName));
    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->installEventFilter(tips);
}

MainMenus BuildMainMenus(QMenuBar *bar)
{
    using enum MainMenus::Item;
    MainMenus::Actions items{};
    auto slot = [&items](MainMenus::Item item) -> QAction *& { return items[size_t(item)]; };
    MainMenus::HistoryActions history{};
    QMenu *file = Menu(bar, "MenuFile", QStringLiteral("&File"));
    slot(MenuNew) = Item(file, "MenuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    slot(MenuNewActPage) = Item(file, "MenuNewActPage", QStringLiteral("New for actual page"),
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    slot(MenuOpen) = Item(file, "MenuOpen", QStringLiteral("&Open"), QKeySequence(Qt::Key_F3));
    slot(MenuOpenExeDir) = Item(file, "MenuOpenExeDir", QStringLiteral("Open from exe dir"),
                                QKeySequence(Qt::CTRL | Qt::Key_F3));
    slot(MenuOpenActPage) = Item(file, "MenuOpenActPage", QStringLiteral("Open for actual page"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F3));
    file->addSeparator();
    slot(MenuSave) = Item(file, "MenuSave", QStringLiteral("&Save"), QKeySequence(Qt::Key_F2));
    slot(MenuSaveExeDir) = Item(file, "MenuSaveExeDir", QStringLiteral("Save to exe dir"),
                                QKeySequence(Qt::CTRL | Qt::Key_F2));
    file->addSeparator();
    slot(MenuPrint) = Item(file, "MenuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    for (int i = 1; i < 10; ++i) {
        const QByteArray name = "MenuHistory" + QByteArray::number(i);
        history[size_t(i)] = Item(file, name.constData(), QString());
        history[size_t(i)]->setVisible(false);
    }
    QAction *historyEnd = file->addSeparator();
    historyEnd->setObjectName(QStringLiteral("MenuHistoryEnd"));
    historyEnd->setVisible(false);
    slot(MenuExit) = Item(file, "MenuExit", QStringLiteral("E&xit"));

    QMenu *com = Menu(bar, "MenuCom", QStringLiteral("&Com"));

    QMenu *device = Menu(bar, "MenuDevice", QStringLiteral("&Ignition"));
    // F7 to F9 work wherever the focus is in the window, and the items show
    // them.
    slot(MenuRead) = Item(device, "MenuRead", QStringLiteral("&Read"), QKeySequence(Qt::Key_F7));
    slot(MenuVerify) = Item(device, "MenuVerify", QStringLiteral("&Verify"), QKeySequence(Qt::Key_F8));
    slot(MenuProgram) = Item(device, "MenuProgram", QStringLiteral("&Program"), QKeySequence(Qt::Key_F9));
    device->addSeparator();
    QMenu *jetMode = SubMenu(device, "Menu_Jet123Mode", QStringLiteral("Jet 14-23"));
    slot(Menu_Jet123Normal) = Item(jetMode, "Menu_Jet123Normal", QStringLiteral("Normal"));
    slot(Menu_Jet123Coupled) = Item(jetMode, "Menu_Jet123Coupled", QStringLiteral("Coupled"));
    slot(Menu_Jet123Stejny) = Item(jetMode, "Menu_Jet123Stejny", QStringLiteral("1=2"));
    for (QAction *a : {slot(Menu_Jet123Normal), slot(Menu_Jet123Coupled), slot(Menu_Jet123Stejny)})
        a->setCheckable(true);

    QMenu *tools = Menu(bar, "MenuTools", QStringLiteral("Tools"));
    slot(MenuToolsMinus) = Item(tools, "MenuToolsMinus", QStringLiteral("Minus"), QKeySequence(Qt::Key_F4));
    slot(MenuToolsPlus) = Item(tools, "MenuToolsPlus", QStringLiteral("Plus"), QKeySequence(Qt::Key_F5));
    slot(MenuZpet) = Item(tools, "MenuZpet", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    slot(MenuZnovu) = Item(tools, "MenuZnovu", QStringLiteral("Redo"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    slot(MenuLadeniOn) = Item(tools, "MenuLadeniOn", QStringLiteral("Tuning On-Off"), QKeySequence(Qt::Key_F6));
    slot(MenuLadeniOn)->setCheckable(true);
    slot(MenuInterpol) = Item(tools, "MenuInterpol", QStringLiteral("Interpolation"),
                              QKeySequence(Qt::CTRL | Qt::Key_I));

    QMenu *monitor = Menu(bar, "MenuExternalMonitor", QStringLiteral("External monitor"));
    slot(MenuMonitorView) = Item(monitor, "MenuMonitorView", QStringLiteral("View monitor"));
    slot(MenuMonitorLoad) = Item(monitor, "MenuMonitorLoad", QStringLiteral("Load monitor"));
    slot(MenuMonitorStore) = Item(monitor, "MenuMonitorStore", QStringLiteral("Store monitor"));
    slot(MenuMonitorStore)->setEnabled(false);
    monitor->addSeparator();
    slot(MenuMonitorSet1) = Item(monitor, "MenuMonitorSet1", QStringLiteral("Sada 1"));
    slot(MenuMonitorSet2) = Item(monitor, "MenuMonitorSet2", QStringLiteral("Sada 2"));
    slot(MenuMonitorSet3) = Item(monitor, "MenuMonitorSet3", QStringLiteral("Sada 3"));
    slot(MenuMonitorSet0) = Item(monitor, "MenuMonitorSet0", QStringLiteral("Empty"));

    QMenu *language = Menu(bar, "MenuLanguage", QStringLiteral("&Language"));
    slot(MenuEnglish) = Item(language, "MenuEnglish", QStringLiteral("&English"));
    slot(MenuGerman) = Item(language, "MenuGerman", QStringLiteral("&German"));
    slot(MenuFrench) = Item(language, "MenuFrench", QStringLiteral("&French"));
    slot(MenuCzech) = Item(language, "MenuCzech", QStringLiteral("&Czech"));
    for (QAction *a : {slot(MenuEnglish), slot(MenuGerman), slot(MenuFrench), slot(MenuCzech)})
        a->setCheckable(true);

    QMenu *help = Menu(bar, "MenuHelp", QStringLiteral("&Help"));
    slot(MenuContens) = Item(help, "MenuContens", QStringLiteral("&Contents..."), QKeySequence(Qt::Key_F1));
    slot(MenuAbout) = Item(help, "MenuAbout", QStringLiteral("&About..."));
    new MenuBarLetters(bar);
    return MainMenus(items, history, historyEnd, com);
}

void ApplyLanguageMenus(QObject *root, int language)
{
    bool checksDone = false;
    auto languageChecks = [&] {
        for (int i = 0; i < int(kLanguageMenuItems.size()); ++i)
            if (auto *a = qobject_cast<QAction *>(Find(root, kLanguageMenuItems[size_t(i)]))) {
                a->setCheckable(true);
                a->setChecked(i == language);
            }
        checksDone = true;
    };
    for (const MenuCaptionRow &row : MenuCaptionRows()) {
        if (!checksDone && std::strcmp(row.Item, kFirstCaptionAfterChecks) == 0)
            languageChecks();
        const QString text = MenuRowText(row.Texts, language);
        if (QObject *o = Find(root, row.Item))
            SetCaption(o, text);
        if (row.Button)
            if (QObject *b = Find(root, row.Button))
                SetCaption(b, text);
        // French is never offered in the menu.
        if (std::strcmp(row.Item, kHiddenLanguageItem) == 0)
            if (auto *a = qobject_cast<QAction *>(Find(root, row.Item)))
                a->setVisible(false);
    }
    if (!checksDone)
        languageChecks();
    // The tool bar's buttons say what their menu items say, without the
    // accelerator mark (the menu bar's letters stay the menus' own).
    for (const auto &[button, item] : kToolButtonItems) {
        auto *b = qobject_cast<QAbstractButton *>(Find(root, button));
        auto *a = qobject_cast<QAction *>(Find(root, item));
        if (b && a)
            b->setText(QString(a->text()).remove(QLatin1Char('&')));
    }
}

void ApplyLanguageHints(QObject *root, int language)
{
    for (const HintRow &row : HintRows()) {
        const QString text = MenuRowText(row.Texts, language);
        if (QObject *o = Find(root, row.First))
            SetHint(o, text);
        if (row.Second)
            if (QObject *o = Find(root, row.Second))
                SetHint(o, text);
    }
}

QAction *MainMenus::History(int n) const
{
    return n >= 1 && n <= kHistoryItems ? MenuHistory[size_t(n)] : nullptr;
}

void MainMenus::ShowHistory(const HistoryMenu &menu)
{
    for (int i = 1; i < kRecentFileCount; ++i)
        if (QAction *a = History(i)) {
            // The caption is a file's name: an '&' in it marks no letter.
            a->setText(platform::MenuTextAsIs(menu.Items[size_t(i)].Caption));
            a->setVisible(menu.Items[size_t(i)].Visible);
        }
    if (MenuHistoryEnd)
        MenuHistoryEnd->setVisible(menu.EndVisible);
}

void MainMenus::SetUndoEnabled(bool undo, bool redo)
{
    Action(Item::MenuZpet)->setEnabled(undo);
    Action(Item::MenuZnovu)->setEnabled(redo);
}

QString ComponentCaption(QObject *root, const char *name)
{
    QObject *o = Find(root, name);
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->title();
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    return {};
}
