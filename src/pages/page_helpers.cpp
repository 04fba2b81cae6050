/*
 * Builds the pieces the pages share: a page's map control registered in the pages' slot, named and
 * shown, plain group boxes placed by hand, caption labels sized to their text, and the fitting of
 * every caption on a sheet. Each helper returns the widget it made or found.
 */
#include "pages/page_helpers.h"

#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/pages.h"
#include "platform/gui/fit_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

TTab *CreateSheetTab(TPages &pages, PageMap map, QWidget *sheet, int width, int height, TabCreateFlags flags,
                     const QString &name)
{
    TTab *tab = pages.Host().CreateTab(width, height, flags, sheet);
    // The slot is set before the null check, so a host that makes no control leaves the slot
    // holding null.
    pages.SetMap(map, tab);
    if (tab) {
        tab->setObjectName(name);
        tab->move(0, 0);
        tab->show();
    }
    return tab;
}

QGroupBox *NewGroupBox(QWidget *parent, const char *name, const char *caption, int x, int y,
                       int w, int h, bool show)
{
    auto *g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, y, w, h);
    if (show)
        g->show();
    return g;
}

QGroupBox *NewGroupBox(QWidget *parent, const char *name, int x, int y, int w, int h, bool show)
{
    // The caption comes from the name through EnglishCaption, so only the name needs to be given.
    return NewGroupBox(parent, name, EnglishCaption(name), x, y, w, h, show);
}

QLabel *NewCaptionLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y)
{
    QLabel *l = nullptr;
    // CreateCaptionLabel fills l through its reference parameter; the function hands back whatever
    // it put there.
    CreateCaptionLabel(l, parent, x, y, caption, name);
    return l;
}

void FitCaptionControls(QWidget *sheet)
{
    platform::FitControls(sheet, QSize(kSheetClientWidth, kSheetClientHeight));
}
