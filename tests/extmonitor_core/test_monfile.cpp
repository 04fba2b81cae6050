// The monitor-set file: the byte layout, the round trip of every item kind,
// the reader's result codes on broken files, and the writer's safe
// replacement of the old file.
#include "test_monfile_support.h"

#include "extmonitor/core/mon_builtin.h"
#include "link/live_values.h"
#include "platform/cp1250.h"
#include "platform/messages.h"
#include "support/lib/file_size_limit.h"
#include "support/lib/special_files.h"
#include "texts/lngstr.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The window rectangle used by most encodings here. The header keeps only the low 16 bits of its
// width and height in their words, so 300 and 200 come back unchanged.
const MonitorWindowRect kWindow{10, 20, 300, 200};

// Builds the four little-endian bytes of v. For example, Word(0x01850195) gives the bytes 95 01 85
// 01. Tests use it to patch header and record words in place.
QByteArray Word(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Reads the little-endian word at byte pos, the inverse of Word. Four bytes are read with no
// length check, so pos + 4 must lie within data.
uint32_t WordAt(const QByteArray &data, qsizetype pos)
{
    // The bytes are taken as uint8_t so that a byte above 0x7F is not sign-extended when it is
    // shifted into the upper parts of the word.
    const auto *p = reinterpret_cast<const uint8_t *>(data.constData() + pos);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A place holding one item that a failed read must leave where it is.
struct Occupied {
    // The group that a read is pointed at. It holds one value item at Left 1 with a reference size
    // of 77 x 55 and no dirty flags, so anything a failed read changes shows up in
    // ExpectUntouched.
    CMyGroup place;
    // Compared by identity: a read that put an equal but new item in its place would still fail
    // the check.
    CMyComponent *keep = nullptr;
    Occupied()
    {
        auto *v = new CMyValue();
        SetBox(*v, 1, 2, 3, 4);
        keep = v;
        place.Insert(v);
        place.SetOrigWidth(77);
        place.SetOrigHeight(55);
        // Cleared after the inserts and size setters, so the dirty() == 0 check in ExpectUntouched
        // sees only what the read itself set.
        place.ClearDirty();
    }
    void ExpectUntouched() const
    {
        // ASSERT rather than EXPECT, so the items()[0] below is reached only when there is exactly
        // one item.
        ASSERT_EQ(place.count(), 1);
        ASSERT_EQ(place.items().size(), 1u);
        EXPECT_EQ(place.items()[0], keep);
        EXPECT_EQ(keep->Left(), 1);
        EXPECT_EQ(place.origWidth(), 77);
        EXPECT_EQ(place.origHeight(), 55);
        EXPECT_EQ(place.dirty(), 0);
    }
};

} // namespace

// Encodes one item of every kind, decodes the bytes, compares each item field by field, and
// encodes once more. The second encoding must equal the first byte for byte.
TEST(MonitorSetFile, EveryKindRoundTripsAndWritesTheSameBytesAgain)
{
    // Value, label and indicator items are bound by id to rows of the live value table. Their s()
    // pointers below must be the table's own Lng members, so the table is reset first.
    ResetLiveValueTable();
    CMyGroup place;
    FillEveryKind(place);
    const QByteArray first = EncodeMonitorSet(place, kWindow);

    CMyGroup back;
    MonitorSetLayout layout;
    // The items are indexed below, so a failed decode stops the test here.
    ASSERT_EQ(DecodeMonitorSet(first, back, layout), MonSetOk);
    EXPECT_EQ(layout.window.Left, 10);
    EXPECT_EQ(layout.window.Top, 20);
    EXPECT_EQ(layout.window.Width, 300);
    EXPECT_EQ(layout.window.Height, 200);
    EXPECT_EQ(layout.origWidth, 410);
    EXPECT_EQ(layout.origHeight, 230);

    ASSERT_EQ(back.count(), place.count());
    ASSERT_EQ(back.items().size(), place.items().size());
    for (size_t i = 0; i < place.items().size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameStoredFields(*place.items()[i], *back.items()[i]);
        // Each decoded item is attached to the group it was decoded into.
        EXPECT_EQ(back.items()[i]->group(), &back);
    }
    // Items come back in record order: text, label, value, indicator, image, then the second text.
    auto *text = dynamic_cast<CMyText *>(back.items()[0]);
    auto *label = dynamic_cast<CMyLabel *>(back.items()[1]);
    auto *value = dynamic_cast<CMyValue *>(back.items()[2]);
    auto *indicator = dynamic_cast<CMyIndicator *>(back.items()[3]);
    auto *img = dynamic_cast<CMyImage *>(back.items()[4]);
    auto *second = dynamic_cast<CMyText *>(back.items()[5]);
    ASSERT_TRUE(text && label && value && indicator && img && second);
    // Quotes, a backslash and Czech letters all survive the CP1250 text section unchanged.
    EXPECT_EQ(text->text(), QString::fromUtf8("Teplota \"oleje\" \\ žluťoučký"));
    EXPECT_EQ(second->text(), QStringLiteral("[km/h]"));
    EXPECT_EQ(label->units(), 0);
    EXPECT_EQ(label->ColorMk(), 0x00FF00u);
    EXPECT_EQ(label->s(), &GetDef(1010)->Lng);
    EXPECT_EQ(value->ColorMk(), 0x123456u);
    EXPECT_EQ(value->s(), &GetDef(1020)->Lng);
    EXPECT_EQ(indicator->Style(), CMyIndicator::Round);
    EXPECT_EQ(indicator->ColorMk(), 0xFF0000u);
    EXPECT_EQ(indicator->s(), &GetDef(1160)->Lng);
    // Pixels are compared with the top byte masked off, so only the RGB part has to survive the
    // BMP.
    ASSERT_TRUE(img->bitmap());
    const QImage expected = TestPicture();
    ASSERT_EQ(img->bitmap()->size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            EXPECT_EQ(img->bitmap()->pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF);

    // The encoder takes the reference size from the group, not from the layout. It is copied onto
    // back so that the header words match the first encoding.
    back.SetOrigWidth(layout.origWidth);
    back.SetOrigHeight(layout.origHeight);
    EXPECT_EQ(EncodeMonitorSet(back, layout.window), first);
}

// Reads a fixture file made by hand, so the decoder is checked against a file the encoder did not
// produce.
TEST(MonitorSetFile, HandMadeFileReadsFieldByFieldAndWritesBackItsRecordsAndTexts)
{
    ResetLiveValueTable();
    const QByteArray file = ReadAll(Fixture("monset_valid.vmx"));
    ASSERT_FALSE(file.isEmpty());
    CMyGroup place;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(file, place, layout), MonSetOk);
    EXPECT_EQ(layout.window.Left, 10);
    EXPECT_EQ(layout.window.Top, 20);
    EXPECT_EQ(layout.window.Width, 300);
    EXPECT_EQ(layout.window.Height, 200);
    EXPECT_EQ(layout.origWidth, 280);
    EXPECT_EQ(layout.origHeight, 160);
    ASSERT_EQ(place.count(), 3);

    auto *label = dynamic_cast<CMyLabel *>(place.items()[0]);
    // A text item is ruled out, so the first record has to give a plain label.
    ASSERT_TRUE(label && !dynamic_cast<CMyText *>(label));
    EXPECT_EQ(label->units(), 1);
    EXPECT_EQ(label->ColorMk(), 0x0000FFu);
    EXPECT_EQ(label->Left(), 5);
    EXPECT_EQ(label->Top(), 6);
    EXPECT_EQ(label->Width(), 70);
    EXPECT_EQ(label->Height(), 20);
    EXPECT_EQ(label->focusable(), 1);
    EXPECT_EQ(label->Color(), 0xFF00000Fu);
    EXPECT_EQ(label->ltframe(), 0xFFFFFFu);
    EXPECT_EQ(label->dkframe(), 0xC0C0C0u);
    EXPECT_EQ(label->TextColor(), 0x000080u);
    EXPECT_EQ(label->AlignV(), -1);
    EXPECT_EQ(label->rszable(), 1);
    EXPECT_EQ(label->nprable(), 0);
    EXPECT_EQ(label->ow(), 105);
    EXPECT_EQ(label->oh(), 35);
    EXPECT_EQ(label->minw(), 4);
    EXPECT_EQ(label->minh(), 12);
    EXPECT_EQ(label->maxw(), 1000);
    EXPECT_EQ(label->maxh(), 1000);
    EXPECT_EQ(label->id(), 1010);
    EXPECT_EQ(label->kind(), monkind::Label);
    EXPECT_EQ(label->GetText(0), QStringLiteral("RPM"));

    auto *text = dynamic_cast<CMyText *>(place.items()[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QString::fromUtf8("Otáčky"));
    auto *img = dynamic_cast<CMyImage *>(place.items()[2]);
    ASSERT_TRUE(img && img->bitmap());
    ASSERT_EQ(img->bitmap()->size(), QSize(2, 2));
    EXPECT_EQ(img->bitmap()->pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // red
    EXPECT_EQ(img->bitmap()->pixel(1, 0) & 0xFFFFFF, 0x00FF00u);  // green
    EXPECT_EQ(img->bitmap()->pixel(0, 1) & 0xFFFFFF, 0x0000FFu);  // blue
    EXPECT_EQ(img->bitmap()->pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);  // white

    // Everything up to the image section is written back byte for byte; the
    // bitmap itself may be written in another BMP variant.
    place.SetOrigWidth(layout.origWidth);
    place.SetOrigHeight(layout.origHeight);
    const QByteArray again = EncodeMonitorSet(place, layout.window);
    // The header (24 bytes), three records of 108 bytes, then one text entry: index and length
    // words (8) plus "Otáčky" in CP1250 (6 bytes) and its terminating 0. That is 24 + 324 + 15 =
    // 363 bytes.
    const qsizetype before = 24 + 3 * 108 + 8 + 7;
    EXPECT_EQ(again.left(before), file.left(before));
    // The picture section opens with the image index word, followed directly by the BMP file's
    // "BM" mark.
    EXPECT_EQ(WordAt(again, before), 0u);  // image index 0
    EXPECT_EQ(again.mid(before + 4, 2), QByteArray("BM"));
}

// Checks how the window rectangle and the reference size are packed into the header. The width and
// height words carry the window size in the low half and the reference size in the high half.
TEST(MonitorSetFile, HeaderWordsCarryWindowAndReferenceSize)
{
    struct Case {
        MonitorWindowRect window;
        int origWidth, origHeight;
        uint32_t widthWord, heightWord;
    };
    // Worked case: window width 405 = 0x195 and reference width 389 = 0x185 give 0x01850195.
    // Height 236 = 0xEC and 189 = 0xBD give 0x00BD00EC.
    const Case cases[] = {
        {{176, 117, 405, 236}, 389, 189, 0x01850195u, 0x00BD00ECu},
        {{-30, -5, 640, 480}, 0, 0, 640u, 480u},
        // A size beyond 16 bits does not spill into the reference size.
        {{0, 0, 0x12345, 0x10000}, 7, 9, 0x00072345u, 0x00090000u},
        // A reference size outside 1..65535 is stored as none.
        {{0, 0, 10, 10}, -2, 65536, 0x0000000Au, 0x0000000Au},
        {{0, 0, 10, 10}, 65535, 40000, 0xFFFF000Au, 0x9C40000Au},
    };
    for (const Case &c : cases) {
        CMyGroup place;
        place.SetOrigWidth(c.origWidth);
        place.SetOrigHeight(c.origHeight);
        const QByteArray data = EncodeMonitorSet(place, c.window);
        // With no items, nothing follows the 24-byte header.
        ASSERT_EQ(data.size(), 24) << "an empty layout is the header alone";
        // The first word is the constant format word; a file that does not start with it is
        // refused (see monset_bad_magic.vmx below).
        EXPECT_EQ(WordAt(data, 0), 0x1001u);
        EXPECT_EQ(int32_t(WordAt(data, 4)), c.window.Left);
        EXPECT_EQ(int32_t(WordAt(data, 8)), c.window.Top);
        EXPECT_EQ(WordAt(data, 12), c.widthWord);
        EXPECT_EQ(WordAt(data, 16), c.heightWord);
        // Word 20 is the item count, 0 here.
        EXPECT_EQ(WordAt(data, 20), 0u);

        // Parsing the bytes and writing them back must give the same 24 bytes. WindowWidth keeps
        // only the low half of its word.
        const MonitorSetHeader h =
            MonitorSetHeader::FromBytes(reinterpret_cast<const uint8_t *>(data.constData()));
        EXPECT_EQ(h.WindowWidth(), c.window.Width & 0xFFFF);
        EXPECT_EQ(uint32_t(h.RefWidth()), c.widthWord >> 16);
        EXPECT_EQ(uint32_t(h.RefHeight()), c.heightWord >> 16);
        const auto bytes = h.ToBytes();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(bytes.data()), 24), data);
    }
}

// Checks the fixed 108-byte record layout, the text section after the records, and the picture
// section after that.
TEST(MonitorSetFile, RecordsCarryKindSpecificWordsAndZeroReservedOnes)
{
    CMyGroup place;
    FillEveryKind(place);
    const QByteArray data = EncodeMonitorSet(place, kWindow);
    // The count word holds all six items.
    ASSERT_EQ(WordAt(data, 20), 6u);
    struct Expect {
        uint32_t kind, index, colorMk;
    };
    // text 0, label (units 0), value, indicator (Style 2), image 0, text 1
    const Expect expect[] = {{1, 0, 0}, {2, 0, 0x00FF00}, {4, 0, 0x123456},
                             {8, 2, 0xFF0000}, {0, 0, 0}, {1, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Records follow the header back to back: record i starts at 24 + 108 * i.
        const qsizetype r = 24 + 108 * i;
        EXPECT_EQ(WordAt(data, r + 0), expect[i].kind);
        EXPECT_EQ(WordAt(data, r + 4), expect[i].index);
        // Word 8 holds the colour (ColorMk) the test expects for each kind; words 12 and 16 must
        // be written as zeros.
        EXPECT_EQ(WordAt(data, r + 8), expect[i].colorMk);
        EXPECT_EQ(WordAt(data, r + 12), 0u);
        EXPECT_EQ(WordAt(data, r + 16), 0u);
        EXPECT_EQ(WordAt(data, r + 20), uint32_t(place.items()[size_t(i)]->Left()));
        // AlignV is stored at offset 60; FillEveryKind's items all have -1 here.
        EXPECT_EQ(WordAt(data, r + 60), uint32_t(-1));  // AlignV
        EXPECT_EQ(WordAt(data, r + 100), uint32_t(place.items()[size_t(i)]->id()));
        // The kind is repeated in the last word of the record. The decoder takes the class from
        // word 0 (see ItemTakesTheKindOfItsClass below).
        EXPECT_EQ(WordAt(data, r + 104), expect[i].kind);
    }
    // Texts in record order, each with its length and terminating 0.
    const qsizetype t = 24 + 6 * 108;
    const QByteArray first = platform::ToCp1250(QString::fromUtf8("Teplota \"oleje\" \\ žluťoučký"));
    EXPECT_EQ(WordAt(data, t), 0u);
    EXPECT_EQ(WordAt(data, t + 4), uint32_t(first.size()));
    EXPECT_EQ(data.mid(t + 8, first.size()), first);
    EXPECT_EQ(data[t + 8 + first.size()], '\0');
    // The second entry starts right after the first one's terminator.
    const qsizetype t2 = t + 8 + first.size() + 1;
    EXPECT_EQ(WordAt(data, t2), 1u);
    EXPECT_EQ(WordAt(data, t2 + 4), 6u);
    EXPECT_EQ(data.mid(t2 + 8, 7), QByteArray("[km/h]\0", 7));
    // Then the one bitmap, a complete BMP file whose length ends the file.
    const qsizetype b = t2 + 8 + 7;
    EXPECT_EQ(WordAt(data, b), 0u);
    EXPECT_EQ(data.mid(b + 4, 2), QByteArray("BM"));
    EXPECT_EQ(qsizetype(WordAt(data, b + 6)), data.size() - b - 4);
}

// Each broken file must give its own result code and reason, and must leave both the group and the
// layout as they were.
TEST(MonitorSetFile, BrokenFilesGiveTheirResultAndChangeNothing)
{
    ResetLiveValueTable();
    // Files made here: empty, and short ones whose header promises more
    // items than they hold.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Count 0 gives a completely empty file. Any other count gives a 24-byte header followed by
    // 100 zero bytes, which is less than one 108-byte record. With 0xFFFFFFFF, count times 108
    // goes past 32 bits, and the file must still be reported as cut short.
    auto made = [&](const char *name, uint32_t count) {
        MonitorSetHeader h;
        h.count = count;
        const auto head = h.ToBytes();
        const QString path = dir.filePath(QLatin1String(name));
        WriteAll(path, count == 0 ? QByteArray()
                                  : QByteArray(reinterpret_cast<const char *>(head.data()), qsizetype(head.size()))
                                        + QByteArray(100, '\0'));
        return path;
    };
    struct Case {
        QString path;
        int result;
        const char *reason;
    };
    // Fixture("") is the fixture folder itself, which the reader must refuse as a folder.
    const Case cases[] = {
        {made("empty.vmx", 0), MonSetBadFormat, "the file is empty"},
        {made("3000.vmx", 3000), MonSetBadFormat, "it is cut short: its header counts more items than the file holds"},
        {made("all.vmx", 0xFFFFFFFF), MonSetBadFormat,
         "it is cut short: its header counts more items than the file holds"},
        {Fixture("monset_bad_magic.vmx"), MonSetBadFormat, "it is no monitor set: it does not begin as one does"},
        {Fixture("monset_short_header.vmx"), MonSetBadFormat, "it is too short to be a monitor set"},
        {Fixture("monset_cut_records.vmx"), MonSetBadFormat,
         "it is cut short: its header counts more items than the file holds"},
        {Fixture("monset_bad_count.vmx"), MonSetBadFormat,
         "it is cut short: its header counts more items than the file holds"},
        {Fixture("monset_bad_text_index.vmx"), MonSetBadText, "a text's place in the file is wrong"},
        {Fixture("monset_oversized_text.vmx"), MonSetBadText, "a text is longer than the rest of the file"},
        {Fixture("monset_bad_picture_index.vmx"), MonSetBadPicture, "a picture's place in the file is wrong"},
        {Fixture("monset_broken_bitmap.vmx"), MonSetBadPicture, "a picture in it is cut short or is no BMP picture"},
        {Fixture("monset_garbage_bitmap.vmx"), MonSetBadPicture, "a picture in it is cut short or is no BMP picture"},
        {Fixture("no_such_file.vmx"), MonSetOpenError, "there is no such file"},
        {Fixture(""), MonSetOpenError, "it is a folder"},  // the data folder itself
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Occupied o;
        MonitorSetLayout layout;
        // Preset so the test can show that a failed read leaves the reference size alone. The
        // window width staying 0 shows the same for the window.
        layout.origWidth = 5;
        EXPECT_EQ(ReadMonitorSetFile(c.path, o.place, layout), c.result);
        EXPECT_EQ(layout.reason.toStdString(), c.reason);
        o.ExpectUntouched();
        EXPECT_EQ(layout.origWidth, 5);
        EXPECT_EQ(layout.window.Width, 0);
    }
    // A sound file replaces the item in the Occupied group and sets the DirtyItem bit.
    Occupied o;
    MonitorSetLayout layout;
    EXPECT_EQ(ReadMonitorSetFile(Fixture("monset_valid.vmx"), o.place, layout), MonSetOk);
    EXPECT_EQ(o.place.count(), 3);
    EXPECT_EQ(o.place.dirty() & DirtyItem, DirtyItem);
}

namespace {

// label, text "A", picture 1, value, text "B", picture 2, indicator.
struct MixedLayout {
    CMyGroup place;
    // Seven items, with texts and pictures interleaved among the others. Damage in one section
    // then hits items in the middle of the list, not just at its end.
    MixedLayout()
    {
        place.SetOrigWidth(300);
        place.SetOrigHeight(150);
        auto *label = new CMyLabel();
        label->SetId(1010);
        place.Insert(label);
        auto *a = new CMyText();
        a->SetStr(QStringLiteral("A"));
        place.Insert(a);
        auto *p1 = new CMyImage();
        p1->SetBitmap(std::make_unique<QImage>(TestPicture(3, 2)));
        place.Insert(p1);
        auto *value = new CMyValue();
        value->SetId(1020);
        place.Insert(value);
        auto *b = new CMyText();
        b->SetStr(QStringLiteral("B"));
        place.Insert(b);
        auto *p2 = new CMyImage();
        p2->SetBitmap(std::make_unique<QImage>(TestPicture(4, 4)));
        place.Insert(p2);
        auto *in = new CMyIndicator();
        in->SetId(1160);
        place.Insert(in);
    }
};

// The kinds of the items, with the text of text items.
std::string Kinds(const CMyGroup &g)
{
    std::string out;
    for (const CMyComponent *item : g.items()) {
        // Items are separated by single blanks, with none before the first.
        if (!out.empty())
            out += ' ';
        if (const auto *t = dynamic_cast<const CMyText *>(item))
            out += "text:" + t->text().toStdString();
        else if (const auto *img = dynamic_cast<const CMyImage *>(item))
            out += "image" + std::to_string(img->bitmap() ? img->bitmap()->width() : 0);
        else
            out += std::to_string(item->kind());
    }
    return out;
}

} // namespace

TEST(MonitorSetFile, DamagedSectionsGiveTheItemsReadWholeOnlyWhenAsked)
{
    ResetLiveValueTable();
    MixedLayout source;
    const QByteArray good = EncodeMonitorSet(source.place, kWindow);
    // texts = 24 + 7 * 108 = 780, where the text section starts.
    const qsizetype texts = 24 + 7 * 108;
    // Each of the two text entries takes 8 + 2 bytes ("A" and its 0), so the pictures start at 780
    // + 20 = 800.
    const qsizetype pictures = texts + 2 * (8 + 2);
    struct Case {
        const char *name;
        QByteArray data;
        int result;
        std::string kept;
    };
    QByteArray badSecondText = good;
    // texts + 10 is the index word of the second text entry, since the first entry is 10 bytes.
    // Writing 7 there puts the entry out of place.
    badSecondText.replace(texts + 10, 4, Word(7));
    QByteArray badFirstPicture = good;
    // pictures + 4 is the 'B' of the first BMP's "BM", just after its index word.
    badFirstPicture[pictures + 4] = 'X';
    // In each kept list, the items of the damaged section from the damage on are missing, and so
    // is every item of the sections after it. A bad second text therefore drops text B and both
    // pictures.
    const Case cases[] = {
        {"ten bytes cut off the last picture", good.left(good.size() - 10), MonSetBadPicture,
         "2 text:A image3 4 text:B 8"},
        {"the second text out of place", badSecondText, MonSetBadText, "2 text:A 4 8"},
        {"the first picture broken", badFirstPicture, MonSetBadPicture,
         "2 text:A 4 text:B 8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Occupied o;
        MonitorSetLayout layout;
        // Without KeepWholeItems, a damaged file changes nothing and adopted stays false.
        EXPECT_EQ(DecodeMonitorSet(c.data, o.place, layout), c.result);
        o.ExpectUntouched();
        EXPECT_FALSE(layout.adopted);

        // The value inserted here is not in the kept list, so a KeepWholeItems read replaces the
        // group's items instead of adding to them.
        CMyGroup place;
        place.Insert(new CMyValue());
        EXPECT_EQ(DecodeMonitorSet(c.data, place, layout, MonSetDamage::KeepWholeItems), c.result);
        EXPECT_TRUE(layout.adopted);
        EXPECT_EQ(Kinds(place), c.kept);
        // fileItems is the header's count and readItems the number of items kept. The reference
        // size and window still come from the header.
        EXPECT_EQ(layout.fileItems, 7);
        EXPECT_EQ(layout.readItems, place.count());
        EXPECT_EQ(layout.origWidth, 300);
        EXPECT_EQ(layout.window.Width, kWindow.Width);
        for (const CMyComponent *item : place.items())
            EXPECT_EQ(item->group(), &place);
    }
    // A sound file reads whole either way.
    CMyGroup place;
    MonitorSetLayout layout;
    // A sound file with KeepWholeItems gives MonSetOk and all seven items.
    EXPECT_EQ(DecodeMonitorSet(good, place, layout, MonSetDamage::KeepWholeItems), MonSetOk);
    EXPECT_EQ(Kinds(place), "2 text:A image3 4 text:B image4 8");
    EXPECT_EQ(layout.readItems, 7);
}

// Checks which stored reference sizes a monitor read accepts, and the scale the read-only layout
// then gets in a 300 x 200 Place.
TEST(MonitorSetFile, AStoredReferenceSizeIsUsedUpToTheLargestPlace)
{
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ref.vmx");
    struct Case {
        uint32_t half;             // both halves of the header's size words
        int origWidth, origHeight; // the reference size used
        float scale;               // read-only in a Place of 300 x 200
    };
    // The largest Place is 1280 x 1024. None (0), and a size beyond it, is
    // the client size less the strip: 300 x 184 (the window's outer size
    // 308 x 231 less its frame). The halves are unsigned.
    const Case cases[] = {
        {0, 300, 184, 1.0f},
        {1, 1, 1, 200.0f},
        {1024, 1024, 1024, 200.0f / 1024.0f},
        {1025, 1025, 184, 300.0f / 1025.0f},
        {1280, 1280, 184, 300.0f / 1280.0f},
        {1281, 300, 184, 1.0f},
        {0x8000, 300, 184, 1.0f},
        {0xFFFF, 300, 184, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.half);
        CMyGroup source;
        // A single value item, whose scale() after LayoutAndScale shows the layout's scale.
        source.Insert(new CMyValue());
        QByteArray data = EncodeMonitorSet(source, {0, 0, 308, 231});
        // Puts c.half into the high half of the width word and keeps the window's outer width of
        // 308 in the low half. The next line does the same for the height.
        data.replace(12, 4, Word(c.half << 16 | 308u));
        data.replace(16, 4, Word(c.half << 16 | 231u));
        ASSERT_TRUE(WriteAll(path, data));
        // A different size is set before every read, so the check below shows what the read set.
        monitor.Place().SetOrigWidth(77);  // a layout shown before
        monitor.Place().SetOrigHeight(55);
        ASSERT_EQ(ReadMonitorSetFile(monitor, path), MonSetOk);
        // Each half is checked against its own limit. For half 1025, the width 1025 is within 1280
        // and is kept, while the height 1025 is beyond 1024 and falls back to 184. The scale is
        // then min(300 / 1025, 200 / 184) = 300 / 1025. 0x8000 is read as unsigned, which is
        // beyond the limit.
        EXPECT_EQ(monitor.Place().origWidth(), c.origWidth);
        EXPECT_EQ(monitor.Place().origHeight(), c.origHeight);
        // Read-only, the whole layout is drawn inside the window.
        monitor.SetMode(MonMode::ReadOnly);
        monitor.SetSize(300, 216);
        monitor.LayoutAndScale();
        EXPECT_FLOAT_EQ(monitor.Place().items()[0]->scale(), c.scale);
        // Set back to Loading before the next case's read.
        monitor.SetMode(MonMode::Loading);
    }
}

namespace {

// A BMP file image of w x h pixels with 8-bit run-length coding and no runs
// at all: a few dozen bytes that decode to w x h pixels.
QByteArray EmptyRleBmp(int w, int h)
{
    // The file is 14 + 40 + 8 + 2 = 64 bytes whatever w and h are, so the pixel count alone can be
    // tested without large inputs.
    QByteArray out;
    auto u16 = [&out](uint32_t v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Two palette entries of 4 bytes each, and 2 bytes of pixel data: the end-of-picture code.
    const uint32_t palette = 2 * 4, data = 2;
    out.append("BM");
    // File size: file header 14, info header 40, palette 8, data 2.
    u32(14 + 40 + palette + data);
    u32(0);
    // Pixel data offset 62, right after the palette.
    u32(14 + 40 + palette);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    // One plane, 8 bits per pixel, as run-length coding with 8 bits requires.
    u16(1);
    u16(8);
    u32(1);  // BI_RLE8
    u32(data);
    // The horizontal and vertical resolution fields, 2835 pixels per metre each.
    u32(2835);
    u32(2835);
    // Two colours used, and 0 for the important-colours field.
    u32(2);
    u32(0);
    // Palette: black, then white.
    u32(0x000000);
    u32(0xFFFFFF);
    out.append("\x00\x01", 2);  // end of the picture
    return out;
}

// A layout of image items whose picture section holds the given BMP files.
QByteArray LayoutWithBitmaps(const std::vector<QByteArray> &bitmaps)
{
    // Encodes one image item per bitmap, keeps only the header and records, then appends index
    // word i and the given BMP bytes for each bitmap. This gives a picture section the encoder
    // would not produce.
    CMyGroup place;
    for (size_t i = 0; i < bitmaps.size(); ++i)
        place.Insert(new CMyImage());
    QByteArray data = EncodeMonitorSet(place, kWindow).left(24 + qsizetype(bitmaps.size()) * 108);
    for (size_t i = 0; i < bitmaps.size(); ++i)
        data += Word(uint32_t(i)) + bitmaps[i];
    return data;
}

} // namespace

TEST(MonitorSetFile, PicturesOfOneFileAreDecodedOnlyUpTo4096x4096PixelsInAll)
{
    // 4096 x 4096 = 16,777,216 pixels from fewer than 100 bytes.
    const QByteArray full = EmptyRleBmp(4096, 4096);
    ASSERT_LT(full.size(), 100);
    {
        CMyGroup place;
        MonitorSetLayout layout;
        ASSERT_EQ(DecodeMonitorSet(LayoutWithBitmaps({full}), place, layout), MonSetOk);
        ASSERT_EQ(place.count(), 1);
        EXPECT_EQ(static_cast<CMyImage *>(place.items()[0])->bitmap()->size(), QSize(4096, 4096));
    }
    // One pixel more, in a second picture, is refused with the picture
    // section's error before it is decoded.
    const QByteArray data = LayoutWithBitmaps({full, EmptyRleBmp(1, 1)});
    Occupied o;
    MonitorSetLayout layout;
    EXPECT_EQ(DecodeMonitorSet(data, o.place, layout), MonSetBadPicture);
    o.ExpectUntouched();
    // The reason names the cause, not a picture that cannot be read.
    const QString tooLarge =
        QStringLiteral("its pictures are larger than a monitor set holds (4096 x 4096 pixels in all, no side over 8192)");
    EXPECT_EQ(layout.reason, tooLarge);
    CMyGroup place;
    // With KeepWholeItems, the first picture is still kept, so the group ends up with one item.
    EXPECT_EQ(DecodeMonitorSet(data, place, layout, MonSetDamage::KeepWholeItems), MonSetBadPicture);
    EXPECT_EQ(place.count(), 1);
    layout.reason.clear();
    // 8193 x 1 is only a few pixels in all, but one side exceeds 8192, which gives the same
    // refusal.
    EXPECT_EQ(DecodeMonitorSet(LayoutWithBitmaps({EmptyRleBmp(8193, 1)}), place, layout),
              MonSetBadPicture);
    EXPECT_EQ(layout.reason, tooLarge);
}

TEST(MonitorSetFile, TopDownBitmapsRead)
{
    const QImage picture = TestPicture(3, 2);
    CMyGroup place;
    MonitorSetLayout layout;
    // TopDownBmp stores the rows top first; the decoded pixels must still sit at the same (x, y).
    ASSERT_EQ(DecodeMonitorSet(LayoutWithBitmaps({TopDownBmp(picture)}), place, layout), MonSetOk);
    ASSERT_EQ(place.count(), 1);
    const QImage &back = *static_cast<CMyImage *>(place.items()[0])->bitmap();
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << x << y;
}

TEST(MonitorSetFile, ADamagedLastLayoutIsReportedKeptAndNotWrittenOver)
{
    ResetLiveValueTable();
    std::vector<platform::MessageRequest> shown;
    // Every message is recorded and answered Ok. The handler that was in place is put back at the
    // end.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("monitor.ini");
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);

    // No file yet: nothing to say, nothing changes, and it is written.
    monitor.Place().Insert(new CMyValue());
    EXPECT_EQ(ReadLastMonitorLayout(monitor, path), MonSetOk);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(monitor.Place().count(), 1);
    EXPECT_EQ(StoreLastMonitorLayout(monitor, path), MonSetOk);
    EXPECT_TRUE(QFile::exists(path));

    MixedLayout source;
    // Ten bytes cut from the last picture, the same damage as in DamagedSections: six of the seven
    // items read whole.
    const QByteArray damaged = EncodeMonitorSet(source.place, kWindow).chopped(10);
    ASSERT_TRUE(WriteAll(path, damaged));
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        // Language 0 and language 3 both phrase the message; the checks below match the English
        // and Czech wording.
        LanguageIndex = uint8_t(language);
        shown.clear();
        EXPECT_EQ(ReadLastMonitorLayout(monitor, path), MonSetBadPicture);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        EXPECT_TRUE(text.startsWith(TranslateText(2, lng2::kInvalidPictureStorage, LanguageIndex)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(language == 0 ? "6 of 7 items" : QString::fromUtf8("Načteno 6 z 7")))
            << text.toStdString();
        EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
        // The items read whole are there, in the file's window.
        EXPECT_EQ(monitor.Place().count(), 6);
        EXPECT_EQ(monitor.Place().origWidth(), 300);
        // The layout is marked as damaged. The store below then reports MonSetOk and leaves the
        // damaged file byte for byte as it is.
        EXPECT_EQ(monitor.LastLayoutDamaged(), 1);
        // Closing leaves the file as it is.
        EXPECT_EQ(StoreLastMonitorLayout(monitor, path), MonSetOk);
        EXPECT_EQ(ReadAll(path), damaged);
    }
    LanguageIndex = LangEnglish;

    // A layout chosen afterwards is the user's again: written at close.
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 1), 1);
    EXPECT_EQ(monitor.LastLayoutDamaged(), 0);
    EXPECT_EQ(StoreLastMonitorLayout(monitor, path), MonSetOk);
    EXPECT_NE(ReadAll(path), damaged);
    ASSERT_TRUE(WriteAll(path, damaged));
    ReadLastMonitorLayout(monitor, path);
    ASSERT_EQ(monitor.LastLayoutDamaged(), 1);
    const QString other = dir.filePath("other.vmx");
    // Reading another file also clears the mark.
    ASSERT_EQ(WriteMonitorSetFile(source.place, kWindow, other), MonSetOk);
    EXPECT_EQ(ReadMonitorSetFile(monitor, other), MonSetOk);
    EXPECT_EQ(monitor.LastLayoutDamaged(), 0);

    // A file that is there but cannot be read is kept too, and the message
    // says why.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString loop = dir.filePath("loop.ini");
    // loop and loop2.ini point at each other, so opening either one fails with too many levels of
    // symbolic links.
    ASSERT_TRUE(QFile::link(dir.filePath("loop2.ini"), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath("loop2.ini")));
    const std::pair<QString, QString> unreadable[] = {
        {folder, QStringLiteral("it is a folder")},
        {fifo, QStringLiteral("it is a pipe (FIFO), not a regular file")},
        {loop, QStringLiteral("too many levels of symbolic links")},
    };
    for (const auto &[file, reason] : unreadable) {
        SCOPED_TRACE(file.toStdString());
        shown.clear();
        // Reset so each case shows that the failed read sets the mark again.
        monitor.SetLastLayoutDamaged(0);
        testsupport::FifoWatch watch(fifo);
        EXPECT_EQ(ReadLastMonitorLayout(monitor, file), MonSetOpenError);
        // Stop() must return false: opening the pipe must not block waiting for a writer.
        EXPECT_FALSE(watch.Stop()) << "the reader waited for a writer";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith("Open file error...\n" + file + ": " + reason))
            << shown[0].text.toStdString();
        EXPECT_EQ(monitor.LastLayoutDamaged(), 1);
        // The seven items read from other.vmx stay in place through each failed read.
        EXPECT_EQ(monitor.Place().count(), 7) << "the layout in hand stays";
    }
    platform::SetMessageHandler(previous);
}

// The last layout is the user's alone: another user's file, or a link of
// another user's, is neither read nor written over at close.
TEST(MonitorSetFile, ALastLayoutOfAnotherUserIsNeitherReadNorWrittenOver)
{
    // Only root can give a file to another user with chown and lchown.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    ResetLiveValueTable();
    std::vector<platform::MessageRequest> shown;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MixedLayout source;
    const QString notes = dir.filePath("notes.txt");
    ASSERT_TRUE(WriteAll(notes, "notes"));
    const QString theirs = dir.filePath("theirs.ini");
    ASSERT_EQ(WriteMonitorSetFile(source.place, kWindow, theirs), MonSetOk);
    // The file is given to uid and gid 4242, which differ from the test's root user.
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 4242, 4242), 0);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(notes, link));
    // lchown changes the owner of the link itself; notes.txt stays root's.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
    const std::pair<QString, QString> cases[] = {
        {theirs, QStringLiteral("it belongs to another user")},
        {link, QStringLiteral("it is a symbolic link that belongs to another user")},
    };
    for (const auto &[path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        RecordingHost host;
        MonitorMembers members;
        TMonImg monitor(members, &host);
        const QByteArray before = ReadAll(path);
        shown.clear();
        EXPECT_EQ(ReadLastMonitorLayout(monitor, path), MonSetOpenError);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith("Open file error...\n" + path + ": " + reason)) << shown[0].text.toStdString();
        // A fresh monitor, so an empty Place shows that nothing was read.
        EXPECT_EQ(monitor.Place().count(), 0);
        // Even with a layout chosen since, the close writes nothing there.
        ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 1), 1);
        QString why;
        // The reason also comes back through why, in the same words the message used.
        EXPECT_EQ(StoreLastMonitorLayout(monitor, path, &why), MonSetOpenError);
        EXPECT_EQ(why, reason);
        EXPECT_EQ(ReadAll(path), before);
    }
    // Writing nothing through the link also leaves its target untouched.
    EXPECT_EQ(ReadAll(notes), "notes");
    platform::SetMessageHandler(previous);
}

// Text entries must appear in record order. Swapping the two entries keeps the file's size but
// must stop the read with MonSetBadText.
TEST(MonitorSetFile, SwappedTextEntriesStopWithTheTextResult)
{
    CMyGroup place;
    for (const char *s : {"first", "second"}) {
        auto *t = new CMyText();
        t->SetStr(QString::fromLatin1(s));
        place.Insert(t);
    }
    const QByteArray good = EncodeMonitorSet(place, kWindow);
    const qsizetype t = 24 + 2 * 108;
    // The entry for "first" is 8 + 6 bytes and the entry for "second" is 8 + 7.
    const QByteArray first = good.mid(t, 8 + 6), second = good.mid(t + 8 + 6, 8 + 7);
    QByteArray swapped = good.left(t) + second + first;
    ASSERT_EQ(swapped.size(), good.size());
    Occupied o;
    MonitorSetLayout layout;
    EXPECT_EQ(DecodeMonitorSet(swapped, o.place, layout), MonSetBadText);
    o.ExpectUntouched();
    // The same Occupied group then takes a sound file; its second item is the text "second".
    EXPECT_EQ(DecodeMonitorSet(good, o.place, layout), MonSetOk);
    EXPECT_EQ(dynamic_cast<CMyText *>(o.place.items()[1])->text(), QStringLiteral("second"));
}

TEST(MonitorSetFile, UnknownKindsAreSkippedAndUnknownIdsShowTheNotFoundRow)
{
    ResetLiveValueTable();
    CMyGroup source;
    auto *label = new CMyLabel();
    label->SetId(4242);  // no such live value
    source.Insert(label);
    QByteArray data = EncodeMonitorSet(source, kWindow);
    // Put a record of kind 16 in front of the label's.
    QByteArray stray(108, '\0');
    // A stray record of kind 16 in both kind words, with all other words zero and no text or
    // picture.
    stray.replace(0, 4, Word(16));
    stray.replace(104, 4, Word(16));
    // The count becomes 2 and the stray record goes in front of the label's. The decoder skips it,
    // so only the label is read.
    data.replace(20, 4, Word(2));
    data.insert(24, stray);

    CMyGroup place;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(data, place, layout), MonSetOk);
    ASSERT_EQ(place.count(), 1);
    auto *back = dynamic_cast<CMyLabel *>(place.items()[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id(), 4242);
    // The unknown id is kept, and the label shows the table's "not found" text.
    EXPECT_EQ(back->GetText(0), QStringLiteral("?ID not found?"));
}

TEST(MonitorSetFile, ItemTakesTheKindOfItsClassAndGeometryIsClamped)
{
    CMyGroup source;
    auto *t = new CMyText();
    t->SetStr(QStringLiteral("x"));
    source.Insert(t);
    QByteArray data = EncodeMonitorSet(source, kWindow);
    const qsizetype r = 24;
    // Only the trailing copy of the kind is changed. The item stays a CMyText, so the class and
    // kind() follow word 0.
    data.replace(r + 104, 4, Word(monkind::Indicator));  // the kind again, but wrong
    data.replace(r + 20, 4, Word(0x7FFFFFF0u));           // Left
    data.replace(r + 28, 4, Word(0x7FFFFFF0u));           // Width
    // 0x80000005 is a large negative Top. Values are clamped to the range -65536..65536, so this
    // reads as -65536, and 0x7FFFFFF0 reads as 65536.
    data.replace(r + 24, 4, Word(0x80000005u));           // Top
    // The window's Left is clamped the same way.
    data.replace(4, 4, Word(0x7FFFFFFFu));                // window Left

    CMyGroup place;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(data, place, layout), MonSetOk);
    ASSERT_EQ(place.count(), 1);
    CMyComponent &item = *place.items()[0];
    EXPECT_NE(dynamic_cast<CMyText *>(&item), nullptr);
    EXPECT_EQ(item.kind(), monkind::Text);
    EXPECT_EQ(item.Left(), 65536);
    EXPECT_EQ(item.Width(), 65536);
    EXPECT_EQ(item.Top(), -65536);
    EXPECT_EQ(layout.window.Left, 65536);
}

TEST(MonitorSetFile, AtMost256TextItemsAreStored)
{
    CMyGroup place;
    for (int i = 0; i < 300; ++i) {
        auto *t = new CMyText();
        t->SetStr(QString::number(i));
        place.Insert(t);
    }
    auto *v = new CMyValue();
    place.Insert(v);
    const QByteArray data = EncodeMonitorSet(place, kWindow);
    // 300 texts and one value: only texts 0 to 255 are stored, followed by the value, for a count
    // of 257.
    EXPECT_EQ(WordAt(data, 20), 257u);
    CMyGroup back;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(data, back, layout), MonSetOk);
    ASSERT_EQ(back.count(), 257);
    EXPECT_EQ(dynamic_cast<CMyText *>(back.items()[0])->text(), QStringLiteral("0"));
    EXPECT_EQ(dynamic_cast<CMyText *>(back.items()[255])->text(), QStringLiteral("255"));
    EXPECT_NE(dynamic_cast<CMyValue *>(back.items()[256]), nullptr);
}

TEST(MonitorSetFile, MoreItemsThanALayoutMayHoldAreRefusedAndNeverWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CMyGroup place;
    // Exactly kMonitorSetMaxItems items still encode and decode in full.
    for (int i = 0; i < kMonitorSetMaxItems; ++i)
        place.Insert(new CMyValue());
    const QByteArray full = EncodeMonitorSet(place, kWindow);
    {
        CMyGroup back;
        MonitorSetLayout layout;
        ASSERT_EQ(DecodeMonitorSet(full, back, layout), MonSetOk);
        EXPECT_EQ(back.count(), kMonitorSetMaxItems);
    }

    const QString path = dir.filePath("set.vmx");
    ASSERT_EQ(WriteMonitorSetFile(place, kWindow, path), MonSetOk) << "the old file";
    const QByteArray old = ReadAll(path);
    // Two items over the limit make the writer refuse, and the old file is left as it was.
    place.Insert(new CMyValue());
    place.Insert(new CMyValue());
    QString error;
    EXPECT_EQ(WriteMonitorSetFile(place, kWindow, path, &error), MonSetOpenError);
    EXPECT_EQ(error, QStringLiteral("the layout has %1 items, more than the %2 a monitor set may hold")
                         .arg(kMonitorSetMaxItems + 2)
                         .arg(kMonitorSetMaxItems));
    EXPECT_EQ(ReadAll(path), old);

    // A file of that many items, however made, is refused like a damaged one.
    ASSERT_TRUE(WriteAll(path, EncodeMonitorSet(place, kWindow)));
    Occupied o;
    MonitorSetLayout layout;
    EXPECT_EQ(ReadMonitorSetFile(path, o.place, layout), MonSetBadFormat);
    o.ExpectUntouched();
    EXPECT_EQ(layout.reason, QStringLiteral("its header counts more items than the %1 a monitor set may hold")
                                 .arg(kMonitorSetMaxItems));
}

TEST(MonitorSetFile, BitmapsOfEveryFormatReadBackAndWriteStably)
{
    // Half-transparent ARGB, an 8-bit indexed copy, and a 1-bit picture 9 pixels wide, whose rows
    // do not fill whole bytes.
    QImage alpha(4, 3, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 100, 50, 128));
    QImage indexed = TestPicture(5, 2).convertToFormat(QImage::Format_Indexed8);
    QImage mono(9, 2, QImage::Format_Mono);
    mono.fill(1);
    const QImage *pictures[] = {nullptr, &alpha, &indexed, &mono};
    CMyGroup place;
    for (const QImage *picture : pictures) {
        auto *img = new CMyImage();
        if (picture)
            img->SetBitmap(std::make_unique<QImage>(*picture));
        place.Insert(img);
    }
    const QByteArray first = EncodeMonitorSet(place, kWindow);
    CMyGroup back;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(first, back, layout), MonSetOk);
    ASSERT_EQ(back.count(), 4);
    // An image item without a bitmap is stored with a 1 x 1 one, so that the
    // image section stays a sequence of complete bitmaps.
    auto *none = dynamic_cast<CMyImage *>(back.items()[0]);
    ASSERT_TRUE(none && none->bitmap());
    EXPECT_EQ(none->bitmap()->size(), QSize(1, 1));
    for (int i = 1; i < 4; ++i) {
        auto *img = dynamic_cast<CMyImage *>(back.items()[size_t(i)]);
        ASSERT_TRUE(img && img->bitmap());
        EXPECT_EQ(img->bitmap()->size(), pictures[i]->size());
    }
    // Only the bytes from 24 on are compared. The header's reference size comes from the group,
    // and back's group never had it copied from the layout.
    EXPECT_EQ(EncodeMonitorSet(back, layout.window).mid(24), first.mid(24));
}

TEST(MonitorSetFile, WriteReplacesTheFileOnlyWhenWrittenWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("layout.vmx");
    ASSERT_TRUE(WriteAll(path, "old contents"));

    CMyGroup place;
    FillEveryKind(place);
    const QByteArray expected = EncodeMonitorSet(place, kWindow);
    ASSERT_GT(expected.size(), 400);

    // A file size limit makes the write stop short, as a full disk would.
    int failed = 0;
    {
        // A 200-byte limit is well under the encoding, which is larger than 400 bytes. The scope
        // lifts the limit before the checks below.
        testsupport::FileSizeLimit limit(200);
        ASSERT_TRUE(limit.Ok());
        failed = WriteMonitorSetFile(place, kWindow, path);
    }

    EXPECT_EQ(failed, MonSetOpenError);
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    // The failed write leaves the old contents and no other file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"layout.vmx"});

    EXPECT_EQ(WriteMonitorSetFile(place, kWindow, path), MonSetOk);
    EXPECT_EQ(ReadAll(path), expected);
    // A path whose folder does not exist gives MonSetOpenError.
    EXPECT_EQ(WriteMonitorSetFile(place, kWindow, dir.filePath("no/such/folder/x.vmx")),
              MonSetOpenError);

    // A target that is no regular file is refused with the reason, and stays.
    const QString fifo = dir.filePath("fifo.vmx");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    QString why;
    EXPECT_EQ(WriteMonitorSetFile(place, kWindow, fifo, &why), MonSetOpenError);
    EXPECT_EQ(why, "it is a pipe (FIFO), not a regular file");
    // The pipe stays a pipe; it is not replaced by a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(MonitorSetFile, MonitorReadSetsTheWindowThenTheReferenceSizeThenLaysOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    const QString path = dir.filePath("set.vmx");

    struct Case {
        int origWidth, origHeight;    // stored; 0 = none
        int wantWidth, wantHeight;    // the Place's reference size after reading
    };
    // The stored size is the window's outer size: the client area is that
    // less the frame (8 x 31 here), and the reference size where none is
    // stored is the client area less the 16-pixel strip.
    const Case cases[] = {{389, 189, 389, 189}, {0, 0, 292, 153}, {0, 150, 292, 150}};
    for (const Case &c : cases) {
        CMyGroup source;
        source.SetOrigWidth(c.origWidth);
        source.SetOrigHeight(c.origHeight);
        source.Insert(new CMyValue());
        ASSERT_EQ(WriteMonitorSetFile(source, {176, 117, 300, 200}, path), MonSetOk);
        host.calls.clear();
        ASSERT_EQ(ReadMonitorSetFile(monitor, path), MonSetOk);
        // The window is placed and sized before the layout is resized.
        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{"Left=176", "Top=117", "Outer=300x200", "resize"}));
        EXPECT_EQ(monitor.Place().origWidth(), c.wantWidth);
        EXPECT_EQ(monitor.Place().origHeight(), c.wantHeight);
        EXPECT_EQ(monitor.Place().count(), 1);
    }

    // The monitor's writer takes the window's outer position and size from
    // the host.
    host.bounds = QRect(-20, 30, 512, 256);
    monitor.Place().SetOrigWidth(400);
    monitor.Place().SetOrigHeight(200);
    ASSERT_EQ(WriteMonitorSetFile(monitor, path), MonSetOk);
    const QByteArray data = ReadAll(path);
    EXPECT_EQ(int32_t(WordAt(data, 4)), -20);
    EXPECT_EQ(int32_t(WordAt(data, 8)), 30);
    EXPECT_EQ(WordAt(data, 12), (400u << 16) | 512u);
    EXPECT_EQ(WordAt(data, 16), (200u << 16) | 256u);

    // A broken file leaves the window alone.
    host.calls.clear();
    EXPECT_EQ(ReadMonitorSetFile(monitor, Fixture("monset_bad_text_index.vmx")), MonSetBadText);
    // A broken file makes no call on the host and keeps the previous reference size.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(monitor.Place().origWidth(), 400);
}

TEST(MonitorSetFile, LoadAndStoreCommandsReportInTheCurrentLanguage)
{
    std::vector<platform::MessageRequest> shown;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);

    host.dialogOk = false;
    LoadMonitorSet(monitor);
    // A cancelled dialog gives LoadResult -1 and shows no message.
    EXPECT_EQ(monitor.LoadResult(), -1);
    EXPECT_EQ(host.dialogFilter, QStringLiteral("Marvolen external monitor|*.vmx"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.vmx");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString empty = dir.filePath("empty.vmx");
    ASSERT_TRUE(WriteAll(empty, {}));
    struct Case {
        QString path;
        int result;
        QString message;
    };
    // Result codes: 0 read, 1 open error, 2 format, 3 text section, 4 picture section. Each
    // failure shows one message with a heading line, the path, a colon and the reason.
    const Case cases[] = {
        {Fixture("monset_valid.vmx"), 0, {}},
        {Fixture("no_such_file.vmx"), 1,
         "Open file error...\n" + Fixture("no_such_file.vmx") + ": there is no such file"},
        {fifo, 1, "Open file error...\n" + fifo + ": it is a pipe (FIFO), not a regular file"},
        {Fixture("monset_bad_magic.vmx"), 2,
         "Invalid format or version of file...\n" + Fixture("monset_bad_magic.vmx")
             + ": it is no monitor set: it does not begin as one does"},
        {empty, 2, "Invalid format or version of file...\n" + empty + ": the file is empty"},
        {Fixture("monset_bad_text_index.vmx"), 3,
         "Invalid string storage...\n" + Fixture("monset_bad_text_index.vmx")
             + ": a text's place in the file is wrong"},
        {Fixture("monset_broken_bitmap.vmx"), 4,
         "Invalid picture storage...\n" + Fixture("monset_broken_bitmap.vmx")
             + ": a picture in it is cut short or is no BMP picture"},
    };
    host.dialogOk = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        shown.clear();
        host.dialogPath = c.path;
        testsupport::FifoWatch watch(fifo);
        LoadMonitorSet(monitor);
        EXPECT_FALSE(watch.Stop()) << "the reader waited for a writer";
        EXPECT_EQ(monitor.LoadResult(), c.result);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
    }
    // A code with no known meaning gets the general text.
    EXPECT_STREQ(MonitorSetResultText(9), "Unspecific error...");

    // A damaged set is refused in the user's language, the reason in words.
    const QString damaged = Fixture("monset_bad_text_index.vmx");
    const struct {
        uint8_t language;
        const char *text;
        const char *caption;
    } languages[] = {
        {1, "Fehlerhaft gespeicherter Text...\n%1: ein Text steht an der falschen Stelle der Datei", "Fehler"},
        {2, "Texte mal enregistré...\n%1: un texte est mal placé dans le fichier", "Erreur"},
        {3, "Chybné uložení řetězce...\n%1: text je v souboru na špatném místě", "Chyba"},
    };
    for (const auto &l : languages) {
        LanguageIndex = l.language;
        shown.clear();
        host.dialogPath = damaged;
        LoadMonitorSet(monitor);
        // The language is set back before any assertion, so a failed case cannot leave it changed.
        LanguageIndex = LangEnglish;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(l.text).arg(damaged));
        EXPECT_EQ(shown[0].caption, QString::fromUtf8(l.caption));
    }

    shown.clear();
    // Storing to a missing folder shows a save error.
    host.dialogPath = QStringLiteral("/no/such/folder/x.vmx");
    StoreMonitorSet(monitor);
    EXPECT_EQ(host.dialogExt, QStringLiteral("*.vmx"));
    ASSERT_EQ(shown.size(), 1u);
    // The message is headed as a failed save and names the file and the
    // reason on a line of its own.
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Save file error...\n/no/such/folder/x.vmx: ")))
        << shown[0].text.toStdString();
    LanguageIndex = LangCzech;
    shown.clear();
    StoreMonitorSet(monitor);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8("Chyba při ukládání souboru...\n")))
        << shown[0].text.toStdString();
    LanguageIndex = LangEnglish;

    shown.clear();
    host.dialogPath = dir.filePath("stored.vmx");
    StoreMonitorSet(monitor);
    EXPECT_TRUE(shown.empty());
    CMyGroup stored;
    MonitorSetLayout layout;
    // The store succeeds silently. The file holds the three items of monset_valid.vmx, the last
    // set that loaded; the failed loads after it left those items in place.
    EXPECT_EQ(ReadMonitorSetFile(host.dialogPath, stored, layout), MonSetOk);
    EXPECT_EQ(stored.count(), 3);
    platform::SetMessageHandler(previous);
}
