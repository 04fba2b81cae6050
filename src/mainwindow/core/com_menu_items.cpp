/*
 * Builds the COM menu from the port state, and maps a click back to a port. RefreshComMenuItems
 * counts the listed ports first, so it knows how many items to show, and hides the rest. It then
 * fills the three fixed items and walks the ports in order, giving each listed port the next item.
 * ComMenuChoice reads the port from the caption's digits, not from the item's position.
 */
#include "mainwindow/core/com_menu_items.h"

namespace {

QString PortCaption(int port)
{
    // The ampersand sits before the digits, so ComMenuChoice, which skips to the first digit,
    // still reads 12 from "COM&12".
    return QStringLiteral("COM&%1").arg(port);
}

bool Present(const ComMenuInput &in, int p)
{
    // A null table or an index outside it counts as absent. The chosen port is still listed
    // through the p == ComPort test.
    return in.PortPresent && p >= 0 && p < int(in.PortPresent->size()) && (*in.PortPresent)[size_t(p)] != 0;
}

} // namespace

QString InitialComItemCaption(int index)
{
    return QStringLiteral("COM%1").arg(index + 1);
}

void RefreshComMenuItems(ComMenuItems &items, const ComMenuInput &in)
{
    // How many items the listed ports fill, the three fixed ones included.
    int n = kComMenuFirstPort;
    // Example: ports 1 and 4 present and ComPort 7 gives n = 3 + 3 = 6, so items 6 to 29 are
    // hidden.
    for (int p = 0; p < 256; ++p)
        if (Present(in, p) || p == in.ComPort)
            ++n;
    // More listed ports than items: the walk runs out before the end.
    const bool itemsRunOut = n > kComMenuItemCount;
    if (itemsRunOut)
        n = kComMenuItemCount;
    for (int i = n; i < kComMenuItemCount; ++i)
        items[size_t(i)].Visible = false;

    ComMenuItem &offline = items[0];
    offline.Visible = true;
    offline.Separator = false;
    offline.Enabled = true;
    offline.Radio = false;
    offline.Caption = in.OfflineCaption;
    offline.Checked = in.ComPort == -2;

    ComMenuItem &autoItem = items[1];
    autoItem.Visible = true;
    autoItem.Separator = false;
    autoItem.Enabled = true;
    autoItem.Radio = false;
    autoItem.Caption = in.AutoCaption;
    autoItem.Checked = in.ComPort == -1;

    ComMenuItem &sep = items[2];
    sep.Visible = true;
    sep.Caption = QStringLiteral("-");
    sep.Separator = true;
    sep.Checked = false;

    const bool automatic = in.ComPort == -1;
    int next = kComMenuFirstPort;
    int lastListed = -1;
    // Stops at n, so at most 27 ports fill items 3 to 29.
    for (int p = 0; p < 256 && next < n; ++p) {
        if (!(Present(in, p) || p == in.ComPort))
            continue;
        ComMenuItem &item = items[size_t(next)];
        item.Separator = false;
        item.Radio = automatic;
        item.Caption = PortCaption(p);
        // In automatic mode the mark shows the port the search uses, and only while the link is
        // up.
        item.Checked = automatic ? (in.Connected && p == in.ComPortAuto) : p == in.ComPort;
        item.Enabled = Present(in, p);
        lastListed = p;
        ++next;
    }
    // The chosen port is always in the menu: when the items ran out before
    // it, the last one shows it.
    if (itemsRunOut && next > kComMenuFirstPort && in.ComPort > lastListed) {
        ComMenuItem &item = items[size_t(next - 1)];
        item.Caption = PortCaption(in.ComPort);
        item.Checked = true;
        item.Enabled = Present(in, in.ComPort);
    }
    for (int i = kComMenuFirstPort; i < n; ++i)
        items[size_t(i)].Visible = true;
}

std::optional<int> ComMenuChoice(int index, const QString &caption)
{
    if (index == 0)
        return -2;
    if (index == 1)
        return -1;
    if (index < kComMenuFirstPort || index >= kComMenuItemCount)
        return std::nullopt;
    qsizetype i = 0;
    while (i < caption.size() && !(caption[i] >= QLatin1Char('0') && caption[i] <= QLatin1Char('9')))
        ++i;
    qsizetype j = i;
    int value = 0;
    // At most nine digits are read, so value stays below 10^9 and fits an int.
    while (j < caption.size() && caption[j] >= QLatin1Char('0') && caption[j] <= QLatin1Char('9')
           && j - i < 9) {
        value = value * 10 + (caption[j].unicode() - '0');
        ++j;
    }
    if (j == i)
        return std::nullopt;
    return value;
}
