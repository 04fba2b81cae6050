#include "mapeditor/core/tab_host.h"

TabHost *TabHostForm = nullptr;
ParamRecord *TabHostRecord = nullptr;
int *TabHostChanged = nullptr;
int TabAutoscroll = 1;

void NotifyTabChanged(TTabCore *tab)
{
    if (TabHostForm)
        TabHostForm->TabChanged(tab);
}

void NotifyTabSelected(TTabCore *tab)
{
    if (TabHostForm)
        TabHostForm->TabSelected(tab);
}
