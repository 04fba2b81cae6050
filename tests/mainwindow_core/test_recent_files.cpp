#include "mainwindow/core/recent_files.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Entries(const RecentFileList &l)
{
    QStringList out;
    for (int i = 0; i < l.MenuHistoryCount; ++i)
        out << l.MenuHistoryFiles[size_t(i)];
    return out;
}

QStringList Captions(const RecentFileList &l)
{
    QStringList out;
    for (int i = 0; i < l.MenuHistoryCount; ++i)
        out << l.MenuHistoryCaptions[size_t(i)];
    return out;
}

QString P(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(RecentFiles, CaptionIsNumberAndNameWithoutFolderAndLastExtension)
{
    struct Case {
        int index;
        const char *entry;
        const char *caption;
    };
    const Case cases[] = {
        {3, "C:\\data\\race.new.vrt", "3 race.new"},
        {1, "/home/rider/maps/street.vrt", "1 street"},
        {2, "/home/rider/maps.old/street", "2 street"},   // a dot in a folder does not count
        {4, "C:\\maps/x\\tune.vrt", "4 tune"},              // the last '\' wins over '/'
        {5, "D:\\a\\sub/dir/file.vrt", "5 sub/dir/file"},  // '/' is looked at only without '\'
        {6, "plain", "6 plain"},
        {7, "/home/rider/.hidden", "7 "},
        {8, "", "8 "},
        {9, "v1.2/", "9 "},
    };
    for (const Case &c : cases) {
        RecentFileList l;
        l.MenuHistoryFiles[size_t(c.index)] = P(c.entry);
        MakeHistoryCaption(l, c.index);
        EXPECT_EQ(l.MenuHistoryCaptions[size_t(c.index)], P(c.caption)) << c.entry;
    }

    // A long name gives a caption of at most 127 characters.
    RecentFileList l;
    l.MenuHistoryFiles[1] = QStringLiteral("/m/") + QString(200, QLatin1Char('n'))
                            + QStringLiteral(".vrt");
    MakeHistoryCaption(l, 1);
    EXPECT_EQ(l.MenuHistoryCaptions[1], QStringLiteral("1 ") + QString(125, QLatin1Char('n')));
    // An index outside the list is passed over.
    MakeHistoryCaption(l, 10);
    MakeHistoryCaption(l, -1);
}

TEST(RecentFiles, AddMovesToTopAndDropsTheOldest)
{
    RecentFileList l;
    AddRecentFile(l, P("/a/one.vrt"));
    AddRecentFile(l, P("/a/two.vrt"));
    AddRecentFile(l, P("/a/three.vrt"));
    EXPECT_EQ(Entries(l), (QStringList{P("/a/three.vrt"), P("/a/two.vrt"), P("/a/one.vrt")}));
    EXPECT_EQ(Captions(l), (QStringList{P("0 three"), P("1 two"), P("2 one")}));

    // The same file again: one entry, at the top.
    AddRecentFile(l, P("/a/three.vrt"));
    EXPECT_EQ(l.MenuHistoryCount, 3);
    // A file from the middle moves up; the ones above it move down.
    AddRecentFile(l, P("/a/one.vrt"));
    EXPECT_EQ(Entries(l), (QStringList{P("/a/one.vrt"), P("/a/three.vrt"), P("/a/two.vrt")}));
    EXPECT_EQ(Captions(l), (QStringList{P("0 one"), P("1 three"), P("2 two")}));
    // Names compare exactly: another case is another file.
    AddRecentFile(l, P("/a/ONE.vrt"));
    EXPECT_EQ(l.MenuHistoryCount, 4);

    RecentFileList full;
    for (int i = 0; i < 11; ++i)
        AddRecentFile(full, QStringLiteral("/f/%1.vrt").arg(i));
    EXPECT_EQ(full.MenuHistoryCount, 10);
    EXPECT_EQ(full.MenuHistoryFiles[0], P("/f/10.vrt"));
    EXPECT_EQ(full.MenuHistoryFiles[9], P("/f/1.vrt"));  // "/f/0.vrt" fell off
    EXPECT_EQ(full.MenuHistoryCaptions[9], P("9 1"));
}

TEST(RecentFiles, GapsFromTheStoredListStayAndLongPathsAreKeptWhole)
{
    RecentFileList l;
    l.MenuHistoryFiles[0] = P("/x/a.vrt");
    l.MenuHistoryFiles[2] = P("/x/c.vrt");
    l.MenuHistoryCount = 3;
    AddRecentFile(l, P("/x/c.vrt"));
    EXPECT_EQ(Entries(l), (QStringList{P("/x/c.vrt"), P("/x/a.vrt"), QString()}));

    // Only the caption is cut; the entry and what its item opens stay whole.
    const QString folder = QStringLiteral("/") + QString(300, QLatin1Char('p'));
    const QString longPath = folder + QLatin1Char('/') + QString(200, QLatin1Char('n')) + QStringLiteral(".vrt");
    RecentFileList whole;
    AddRecentFile(whole, longPath);
    AddRecentFile(whole, folder + QStringLiteral("/short.vrt"));
    AddRecentFile(whole, longPath.left(255));  // another path, not the long one cut
    EXPECT_EQ(whole.MenuHistoryCount, 3);
    EXPECT_EQ(whole.MenuHistoryFiles[2], longPath);
    EXPECT_EQ(HistoryEntryToOpen(whole, 2), longPath);
    EXPECT_EQ(whole.MenuHistoryCaptions[2], QStringLiteral("2 ") + QString(kRecentCaptionMax - 2, QLatin1Char('n')));
    EXPECT_EQ(whole.MenuHistoryCaptions[1], QStringLiteral("1 short"));

    // A cut never splits a character outside the 16-bit range.
    const QString wide = QString(254, QLatin1Char('w')) + QString::fromUcs4(U"\U0001F3CD");
    EXPECT_EQ(CutText(wide, 255), QString(254, QLatin1Char('w')));
}

TEST(RecentFiles, MenuShowsEntriesAfterTheFirstAndTheSeparatorFromTwo)
{
    struct Case {
        int count;
        int visibleItems;  // MenuHistory1 .. MenuHistory<visibleItems>
        bool end;
    };
    for (const Case &c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 1, true},
                          Case{10, 9, true}}) {
        RecentFileList l;
        for (int i = 0; i < c.count; ++i)
            AddRecentFile(l, QStringLiteral("/m/f%1.vrt").arg(c.count - 1 - i));
        const HistoryMenu m = RefreshHistoryMenu(l);
        EXPECT_FALSE(m.Items[0].Visible);
        for (int n = 1; n < kRecentFileCount; ++n)
            EXPECT_EQ(m.Items[size_t(n)].Visible, n <= c.visibleItems)
                << "count " << c.count << " item " << n;
        EXPECT_EQ(m.EndVisible, c.end) << c.count;
        if (c.count >= 2) {
            EXPECT_EQ(m.Items[1].Caption, P("1 f1"));
            EXPECT_EQ(HistoryEntryToOpen(l, 1), P("/m/f1.vrt"));
        }
    }
    RecentFileList l;
    AddRecentFile(l, P("/m/a.vrt"));
    EXPECT_TRUE(HistoryEntryToOpen(l, 0).isEmpty());
    EXPECT_TRUE(HistoryEntryToOpen(l, 10).isEmpty());
}
