#include "mapeditor/core/tab_host.h"

#include "mapeditor/core/tab_core.h"

void NotifyTabChanged(TTabCore *tab)
{
    if (tab && tab->Host())
        tab->Host()->TabChanged(tab);
}

void NotifyTabSelected(TTabCore *tab)
{
    if (tab && tab->Host())
        tab->Host()->TabSelected(tab);
}

void NotifyTabChangeWaiting(TTabCore *tab)
{
    if (tab && tab->Host())
        tab->Host()->TabChangeWaiting(tab);
}
