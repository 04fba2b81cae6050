/*
 * Keeps the recent parameter file list and derives what the File menu shows from it. AddRecentFile
 * reorders the paths and rebuilds, through MakeHistoryCaption, only the captions of the entries
 * that moved. RefreshHistoryMenu then copies captions and visibility into a HistoryMenu, and
 * HistoryEntryToOpen maps a chosen item back to its path, so the caller refreshes the menu after
 * each add.
 */
#include "mainwindow/core/recent_files.h"

QString CutText(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype n = maxChars;
    // A high surrogate as the last kept unit would be parted from its low half; with maxChars 127
    // and a pair at units 126 and 127, it gives 126 units.
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

void MakeHistoryCaption(RecentFileList &list, int i)
{
    if (i < 0 || i >= kRecentFileCount)
        return;
    const QString &entry = list.MenuHistoryFiles[size_t(i)];
    qsizetype slash = entry.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        slash = entry.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? entry : entry.mid(slash + 1);
    QString caption = QString::number(i) + QLatin1Char(' ') + name;
    // The index prefix holds no dot, so only a dot in the name cuts: "3 setup.v2.ini" becomes "3
    // setup.v2", and a name without a dot stays whole.
    const qsizetype dot = caption.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        caption.truncate(dot);
    list.MenuHistoryCaptions[size_t(i)] = CutText(caption, kRecentCaptionMax);
}

void AddRecentFile(RecentFileList &list, const QString &path)
{
    const QString entry = path;  // a copy: path may be one of the entries
    auto &files = list.MenuHistoryFiles;
    // A stored count out of range is clamped, so no loop below indexes past the ten entries.
    int count = qBound(0, list.MenuHistoryCount, kRecentFileCount);

    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (files[size_t(i)] == entry) {
            found = i;
            break;
        }
    }

    int moved;  // entries 0..moved changed place
    if (found >= 0) {
        // Shifting entries found-1 down to 0 one place overwrites the found entry, so the path
        // never appears twice; with found 3, entries 2, 1 and 0 move to 3, 2 and 1.
        for (int i = found; i > 0; --i)
            files[size_t(i)] = files[size_t(i - 1)];
        moved = found;
    } else {
        // On a full list the count stays 10 and the shift writes over entry 9, dropping the oldest
        // path.
        if (count < kRecentFileCount)
            ++count;
        for (int i = count - 1; i > 0; --i)
            files[size_t(i)] = files[size_t(i - 1)];
        moved = count - 1;
    }
    files[0] = entry;
    list.MenuHistoryCount = count;
    // Each caption starts with its index, so every moved entry needs a new one; entries past moved
    // keep both place and caption.
    for (int i = 0; i <= moved; ++i)
        MakeHistoryCaption(list, i);
}

HistoryMenu RefreshHistoryMenu(const RecentFileList &list)
{
    HistoryMenu menu;
    // Starts at 1 because entry 0, the file in use, has no item.
    for (int n = 1; n < kRecentFileCount; ++n) {
        menu.Items[size_t(n)].Caption = list.MenuHistoryCaptions[size_t(n)];
        menu.Items[size_t(n)].Visible = n < list.MenuHistoryCount;
    }
    // Two entries mean item 1 is visible, so the separator follows at least one item.
    menu.EndVisible = list.MenuHistoryCount >= 2;
    return menu;
}

QString HistoryEntryToOpen(const RecentFileList &list, int n)
{
    if (n < 1 || n >= kRecentFileCount)
        return {};
    return list.MenuHistoryFiles[size_t(n)];
}
