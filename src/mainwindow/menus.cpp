#include "mainwindow/menus.h"

#include "mainwindow/core/menu_texts.h"
#include "platform/gui/plain_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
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

MainMenus BuildMainMenus(QMenuBar *bar)
{
    using enum MainMenus::Item;
    MainMenus m;
    m.MenuFile = Menu(bar, "MenuFile", QStringLiteral("&File"));
    m.Slot(MenuNew) = Item(m.MenuFile, "MenuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    m.Slot(MenuNewActPage) = Item(m.MenuFile, "MenuNewActPage", QStringLiteral("New for actual page"),
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    m.Slot(MenuOpen) = Item(m.MenuFile, "MenuOpen", QStringLiteral("&Open"), QKeySequence(Qt::Key_F3));
    m.Slot(MenuOpenExeDir) = Item(m.MenuFile, "MenuOpenExeDir", QStringLiteral("Open from exe dir"),
                            QKeySequence(Qt::CTRL | Qt::Key_F3));
    m.Slot(MenuOpenActPage) = Item(m.MenuFile, "MenuOpenActPage", QStringLiteral("Open for actual page"),
                             QKeySequence(Qt::SHIFT | Qt::Key_F3));
    m.MenuFile->addSeparator();
    m.Slot(MenuSave) = Item(m.MenuFile, "MenuSave", QStringLiteral("&Save"), QKeySequence(Qt::Key_F2));
    m.Slot(MenuSaveExeDir) = Item(m.MenuFile, "MenuSaveExeDir", QStringLiteral("Save to exe dir"),
                            QKeySequence(Qt::CTRL | Qt::Key_F2));
    m.MenuFile->addSeparator();
    m.Slot(MenuPrint) = Item(m.MenuFile, "MenuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    m.MenuFile->addSeparator();
    for (int i = 1; i < 10; ++i) {
        const QByteArray name = "MenuHistory" + QByteArray::number(i);
        m.MenuHistory[size_t(i)] = Item(m.MenuFile, name.constData(), QString());
        m.MenuHistory[size_t(i)]->setVisible(false);
    }
    m.MenuHistoryEnd = m.MenuFile->addSeparator();
    m.MenuHistoryEnd->setObjectName(QStringLiteral("MenuHistoryEnd"));
    m.MenuHistoryEnd->setVisible(false);
    m.Slot(MenuExit) = Item(m.MenuFile, "MenuExit", QStringLiteral("E&xit"));

    m.MenuCom = Menu(bar, "MenuCom", QStringLiteral("&Com"));

    m.MenuDevice = Menu(bar, "MenuDevice", QStringLiteral("&Ignition"));
    // F7 to F9 work wherever the focus is in the window, and the items show
    // them.
    m.Slot(MenuRead) = Item(m.MenuDevice, "MenuRead", QStringLiteral("&Read"), QKeySequence(Qt::Key_F7));
    m.Slot(MenuVerify) = Item(m.MenuDevice, "MenuVerify", QStringLiteral("&Verify"), QKeySequence(Qt::Key_F8));
    m.Slot(MenuProgram) = Item(m.MenuDevice, "MenuProgram", QStringLiteral("&Program"), QKeySequence(Qt::Key_F9));
    m.MenuDevice->addSeparator();
    m.Menu_Jet123Mode = SubMenu(m.MenuDevice, "Menu_Jet123Mode", QStringLiteral("Jet 14-23"));
    m.Slot(Menu_Jet123Normal) = Item(m.Menu_Jet123Mode, "Menu_Jet123Normal", QStringLiteral("Normal"));
    m.Slot(Menu_Jet123Coupled) = Item(m.Menu_Jet123Mode, "Menu_Jet123Coupled", QStringLiteral("Coupled"));
    m.Slot(Menu_Jet123Stejny) = Item(m.Menu_Jet123Mode, "Menu_Jet123Stejny", QStringLiteral("1=2"));
    for (QAction *a : {m.Slot(Menu_Jet123Normal), m.Slot(Menu_Jet123Coupled), m.Slot(Menu_Jet123Stejny)})
        a->setCheckable(true);

    m.MenuTools = Menu(bar, "MenuTools", QStringLiteral("Tools"));
    m.Slot(MenuToolsMinus) = Item(m.MenuTools, "MenuToolsMinus", QStringLiteral("Minus"), QKeySequence(Qt::Key_F4));
    m.Slot(MenuToolsPlus) = Item(m.MenuTools, "MenuToolsPlus", QStringLiteral("Plus"), QKeySequence(Qt::Key_F5));
    m.Slot(MenuZpet) = Item(m.MenuTools, "MenuZpet", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.Slot(MenuZnovu) = Item(m.MenuTools, "MenuZnovu", QStringLiteral("Redo"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    m.Slot(MenuLadeniOn) = Item(m.MenuTools, "MenuLadeniOn", QStringLiteral("Tunning On-Off"), QKeySequence(Qt::Key_F6));
    m.Slot(MenuLadeniOn)->setCheckable(true);
    m.Slot(MenuInterpol) = Item(m.MenuTools, "MenuInterpol", QStringLiteral("Interpolation"),
                          QKeySequence(Qt::CTRL | Qt::Key_I));

    m.MenuExternalMonitor = Menu(bar, "MenuExternalMonitor", QStringLiteral("External monitor"));
    m.Slot(MenuMonitorView) = Item(m.MenuExternalMonitor, "MenuMonitorView", QStringLiteral("View monitor"));
    m.Slot(MenuMonitorLoad) = Item(m.MenuExternalMonitor, "MenuMonitorLoad", QStringLiteral("Load monitor"));
    m.Slot(MenuMonitorStore) = Item(m.MenuExternalMonitor, "MenuMonitorStore", QStringLiteral("Store monitor"));
    m.Slot(MenuMonitorStore)->setEnabled(false);
    m.MenuExternalMonitor->addSeparator();
    m.Slot(MenuMonitorSet1) = Item(m.MenuExternalMonitor, "MenuMonitorSet1", QStringLiteral("Sada 1"));
    m.Slot(MenuMonitorSet2) = Item(m.MenuExternalMonitor, "MenuMonitorSet2", QStringLiteral("Sada 2"));
    m.Slot(MenuMonitorSet3) = Item(m.MenuExternalMonitor, "MenuMonitorSet3", QStringLiteral("Sada 3"));
    m.Slot(MenuMonitorSet0) = Item(m.MenuExternalMonitor, "MenuMonitorSet0", QStringLiteral("Empty"));

    m.MenuLanguage = Menu(bar, "MenuLanguage", QStringLiteral("&Language"));
    m.Slot(MenuEnglish) = Item(m.MenuLanguage, "MenuEnglish", QStringLiteral("&English"));
    m.Slot(MenuGerman) = Item(m.MenuLanguage, "MenuGerman", QStringLiteral("&German"));
    m.Slot(MenuFrench) = Item(m.MenuLanguage, "MenuFrench", QStringLiteral("&French"));
    m.Slot(MenuCzech) = Item(m.MenuLanguage, "MenuCzech", QStringLiteral("&Czech"));
    for (QAction *a : {m.Slot(MenuEnglish), m.Slot(MenuGerman), m.Slot(MenuFrench), m.Slot(MenuCzech)})
        a->setCheckable(true);

    m.MenuHelp = Menu(bar, "MenuHelp", QStringLiteral("&Help"));
    m.Slot(MenuContens) = Item(m.MenuHelp, "MenuContens", QStringLiteral("&Contents..."), QKeySequence(Qt::Key_F1));
    m.Slot(MenuAbout) = Item(m.MenuHelp, "MenuAbout", QStringLiteral("&About..."));
    new MenuBarLetters(bar);
    return m;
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
    Slot(Item::MenuZpet)->setEnabled(undo);
    Slot(Item::MenuZnovu)->setEnabled(redo);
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
