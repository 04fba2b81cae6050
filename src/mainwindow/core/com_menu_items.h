// The COM menu's contents: 30 run-time items, item 0 "offline", item 1
// "automatic search", item 2 a separator, then one item per listed port
// (every present port and the chosen one), the rest hidden. The window keeps
// the items; this works out what each shows and what a click chooses.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kComMenuItemCount = 30;
inline constexpr int kComMenuFirstPort = 3;

struct ComMenuItem {
    QString Caption;
    bool Visible = false;
    bool Checked = false;
    bool Enabled = true;
    bool Radio = false;     // radio-item style (automatic mode), else check mark
    bool Separator = false;
};
using ComMenuItems = std::array<ComMenuItem, kComMenuItemCount>;

struct ComMenuInput {
    int ComPort = -1;     // -2 offline, -1 automatic, n for COMn
    int ComPortAuto = 0;  // the port the automatic search uses now
    int Connected = 0;    // 1 while the link is alive
    const std::array<uint8_t, 256> *PortPresent = nullptr;
    QString OfflineCaption; // message slot 119
    QString AutoCaption;    // message slot 120
};

// The captions the items get when they are made: "COM1" to "COM30".
QString InitialComItemCaption(int index);

// Re-captions, checks, enables and shows the items. Items that the walk does
// not reach keep their captions and styles but are hidden.
void RefreshComMenuItems(ComMenuItems &items, const ComMenuInput &in);

// The port choice a click on item index with the given caption makes: -2 for
// item 0, -1 for item 1, the number after the caption's first decimal digit
// run for a port item; nothing for an index out of range or a caption
// without digits.
std::optional<int> ComMenuChoice(int index, const QString &caption);
