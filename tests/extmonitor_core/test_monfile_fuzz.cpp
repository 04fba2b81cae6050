// The monitor-set reader on damaged files: a fixed-seed run of mutations of
// a valid file (flipped bytes, words set to edge values, cuts and inserted
// bytes). Every outcome is one of the reader's results, a failed read leaves
// the layout alone, and whatever reads writes and reads again the same way.
#include "test_monfile_support.h"

#include "link/live_values.h"

#include <random>

namespace {

QByteArray Mutate(const QByteArray &good, std::mt19937 &rng)
{
    QByteArray data = good;
    auto pick = [&](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n - 1, 0))(rng));
    };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        switch (rng() % 6) {
        case 0:  // one byte flipped
            data[pick(data.size())] = char(rng());
            break;
        case 1: {  // a word aligned to the records set to an edge value
            static const uint32_t edges[] = {0, 1, 0xFF, 0x100, 0x7FFFFFFF, 0x80000000,
                                             0xFFFFFFFF, 0x1001, 256, 257};
            const qsizetype at = (pick(data.size()) / 4) * 4;
            const uint32_t v = edges[rng() % std::size(edges)];
            for (int i = 0; i < 4 && at + i < data.size(); ++i)
                data[at + i] = char((v >> (8 * i)) & 0xFF);
            break;
        }
        case 2:  // cut short
            data.truncate(pick(data.size()));
            break;
        case 3:  // bytes inserted
            data.insert(pick(data.size()), QByteArray(int(1 + rng() % 9), char(rng())));
            break;
        case 4:  // a stretch removed
            data.remove(pick(data.size()), qsizetype(1 + rng() % 16));
            break;
        default:  // the record count changed
            if (data.size() >= 24)
                data[20] = char(rng() % 12);
            break;
        }
    }
    return data;
}

} // namespace

TEST(MonitorSetFuzz, MutatedFilesNeverHalfLoad)
{
    ResetLiveValueTable();
    CMyGroup source;
    FillEveryKind(source);
    const QByteArray good = EncodeMonitorSet(source, {1, 2, 300, 200});

    std::mt19937 rng(20261215);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray data = Mutate(good, rng);
        CMyGroup place;
        place.Insert(new CMyValue());
        CMyComponent *keep = place.items()[0];
        MonitorSetLayout layout;
        const int result = DecodeMonitorSet(data, place, layout);
        ASSERT_GE(result, MonSetOk) << round;
        ASSERT_LE(result, MonSetBadPicture) << round;
        if (result != MonSetOk) {
            ASSERT_EQ(place.count(), 1) << round;
            ASSERT_EQ(place.items()[0], keep) << round;
            continue;
        }
        ++read;
        ASSERT_EQ(size_t(place.count()), place.items().size());
        for (const CMyComponent *item : place.items()) {
            ASSERT_LE(std::abs(item->Left()), 65536);
            ASSERT_LE(std::abs(item->Width()), 65536);
        }
        place.SetOrigWidth(layout.origWidth);
        place.SetOrigHeight(layout.origHeight);
        const QByteArray again = EncodeMonitorSet(place, layout.window);
        CMyGroup second;
        MonitorSetLayout layout2;
        ASSERT_EQ(DecodeMonitorSet(again, second, layout2), MonSetOk) << round;
        second.SetOrigWidth(layout2.origWidth);
        second.SetOrigHeight(layout2.origHeight);
        ASSERT_EQ(EncodeMonitorSet(second, layout2.window), again) << round;
    }
    // The run reaches both the readable and the broken outcomes.
    EXPECT_GT(read, 100);
    EXPECT_LT(read, 2900);
}
