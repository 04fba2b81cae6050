#include "mapeditor/core/tab_host.h"

#include "mapeditor/core/tab_core.h"

namespace {

// The host a control tells, or null: no control, or no one hears.
TabHost *HostOf(TTabCore *tab)
{
    return tab ? static_cast<const TabCoreFace *>(tab)->Host() : nullptr;
}

} // namespace

void NotifyTabChanged(TTabCore *tab)
{
    if (TabHost *host = HostOf(tab))
        host->TabChanged(tab);
}

void NotifyTabSelected(TTabCore *tab)
{
    if (TabHost *host = HostOf(tab))
        host->TabSelected(tab);
}

void NotifyTabChangeWaiting(TTabCore *tab)
{
    if (TabHost *host = HostOf(tab))
        host->TabChangeWaiting(tab);
}
