// The list of recently used parameter files: up to ten paths, the most
// recent first, each with the caption its menu item shows. Entry 0 is the
// file in use and has no menu item; items 1 to 9 show entries 1 to 9.
#pragma once

#include <QString>
#include <array>

inline constexpr int kRecentFileCount = 10;
// Longest caption a menu item shows, in characters; a longer one is cut.
// The paths themselves are kept whole, however long.
inline constexpr int kRecentCaptionMax = 127;

struct RecentFileList {
    std::array<QString, kRecentFileCount> MenuHistoryFiles;
    // Entries in use, 0 to 10. Entries below it may be empty (a gap in the
    // stored list is kept).
    int MenuHistoryCount = 0;
    std::array<QString, kRecentFileCount> MenuHistoryCaptions;
};

// What the recent-file items of the File menu show.
struct HistoryMenuItem {
    QString Caption;
    bool Visible = false;
};
struct HistoryMenu {
    // Index n is MenuHistory<n>; index 0 is unused (the file in use has no item).
    std::array<HistoryMenuItem, kRecentFileCount> Items;
    // The separator after the items.
    bool EndVisible = false;
};

// A text cut to at most maxChars characters (UTF-16 units), never inside a
// surrogate pair.
QString CutText(const QString &text, int maxChars);

// Caption i from entry i: "<i> <name>", the name being the part after the
// entry's last '\' (with none, after its last '/'; with neither, the whole
// entry), cut at the caption's last '.', then to kRecentCaptionMax.
void MakeHistoryCaption(RecentFileList &list, int i);

// Puts the path at the top: an entry equal to it
// (exactly, case-sensitive) moves up, else every entry moves down one place
// and the count grows (the oldest falls off a full list). The captions of
// the entries that moved are rebuilt. The menu is not refreshed here.
void AddRecentFile(RecentFileList &list, const QString &path);

// The menu items as the list asks: item n shows caption n and is visible
// while n is below the count; the separator shows from two entries on.
HistoryMenu RefreshHistoryMenu(const RecentFileList &list);

// The path menu item n (1 to 9) opens; empty for any other n.
QString HistoryEntryToOpen(const RecentFileList &list, int n);
