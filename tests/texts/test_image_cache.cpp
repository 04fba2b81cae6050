/*
 * Tests the image cache behind LoadBitmapResource, LoadJpegResource and LoadJpegData. Each picture
 * must load at its expected size and format, later requests for the same name must return the same
 * object, and ImageCacheState reports the entry count and capacity. The cache is shared across
 * tests, so counts are compared with a snapshot rather than checked as absolute values, and the
 * test that repaints pixels restores the image at its end. Names are keyed exactly, letter case
 * included, which lets the growth test make many distinct entries from one resource. Failed loads
 * return null and add no entry.
 */
#include "texts/image_cache.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The face colour of the map editor's glyphs, which the main window repaints
// in the button-face colour.
const QRgb kFace = qRgb(0xD4, 0xD2, 0xCC);

// One expected resource: its name, whether it goes through the JPEG loader, and the width and
// height the loaded image must have.
struct Picture {
    const char *name;
    bool jpeg;
    int width;
    int height;
};

// Covers both loaders. EveryPictureLoadsAtItsSizeOnce walks it in order, so the first load of each
// entry may create a cache entry.
const Picture kPictures[] = {
    {"CLBRD_COPY", false, 20, 20},   {"CLBRD_PAST", false, 20, 20},      {"CLBRD_COPY0", false, 20, 20},
    {"CLBRD_PAST0", false, 20, 20},  {"CLBRD_COPYSHEET", false, 20, 20}, {"CLBRD_PASTSHEET", false, 20, 20},
    {"BTTAB", false, 56, 22},        {"BT2D", false, 56, 22},            {"BT3D", false, 56, 22},
    {"BTCHK0", false, 13, 13},       {"BTCHK1", false, 13, 13},          {"BT_G", false, 12, 12},
    {"BT_T", false, 12, 12},         {"BTCHK", false, 10, 10},           {"BTCHKSOME", false, 10, 10},
    {"LOGO_MARVOLEN160x80", false, 160, 80},
    {"BGWA", true, 158, 23},         {"BGRAINBOW", true, 68, 110},       {"BGRAINBOW2", true, 68, 200},
    {"BGINJB", true, 880, 400},      {"BGINJG", true, 880, 400},
};

// Dispatches on the jpeg flag. Both loaders return a pointer to the cached object, or null when
// the name has no resource.
QImage *Load(const Picture &p)
{
    return p.jpeg ? LoadJpegResource(p.name) : LoadBitmapResource(p.name);
}

// Compares only the low 24 bits, so the alpha byte from pixel() doesn't affect the match. Returns
// at the first hit, and false for an empty image.
bool HasColour(const QImage &img, QRgb colour)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

// Reads the raw bytes of a Qt resource path. A path that can't be opened yields an empty array,
// which callers assert against. The resources must already be registered, which is why the
// decoding test loads a picture first.
QByteArray ResourceBytes(const char *path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TEST(ImageCache, EveryPictureLoadsAtItsSizeOnce)
{
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.name);
        QImage *first = Load(p);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width(), p.width);
        EXPECT_EQ(first->height(), p.height);
        EXPECT_EQ(first->format(), QImage::Format_RGB32);
        // The snapshot is taken after the first load, so only the second request is measured. A
        // cached hit must return the same pointer and leave the count unchanged.
        const ImageCacheSize before = ImageCacheState();
        EXPECT_EQ(Load(p), first);
        EXPECT_EQ(ImageCacheState().count, before.count) << "a second request created an entry";
    }
}

TEST(ImageCache, GlyphsCarryTheFaceColourThatIsRepainted)
{
    const char *glyphs[] = {"CLBRD_COPY", "CLBRD_PAST",      "CLBRD_COPY0", "CLBRD_PAST0", "CLBRD_COPYSHEET",
                            "CLBRD_PASTSHEET", "BTTAB",      "BT2D",        "BT3D"};
    for (const char *name : glyphs) {
        SCOPED_TRACE(name);
        QImage *img = LoadBitmapResource(name);
        ASSERT_NE(img, nullptr);
        // The top-left pixel of each glyph must be the face colour, again ignoring alpha.
        EXPECT_EQ(img->pixel(0, 0) & 0xFFFFFF, kFace & 0xFFFFFF);
    }
    // The glyphs are not blank: each has something besides its face colour.
    for (const char *name : glyphs) {
        QImage *img = LoadBitmapResource(name);
        QImage copy = *img;
        bool other = false;
        // Stops at the first pixel that differs from the face colour.
        for (int y = 0; y < copy.height() && !other; ++y)
            for (int x = 0; x < copy.width() && !other; ++x)
                other = (copy.pixel(x, y) & 0xFFFFFF) != (kFace & 0xFFFFFF);
        EXPECT_TRUE(other) << name;
    }
}

TEST(ImageCache, ObjectsAreSharedAndChangesSeenByEveryHolder)
{
    QImage *glyph = LoadBitmapResource("BT2D");
    ASSERT_NE(glyph, nullptr);
    // A deep copy taken before repainting, so the cached object can be put back at the end.
    const QImage original = glyph->copy();
    ASSERT_TRUE(HasColour(*glyph, kFace));
    // Repaint the face colour in place, as the main window does.
    const QRgb buttonFace = qRgb(0xF0, 0xF0, 0xF0);
    for (int y = 0; y < glyph->height(); ++y)
        for (int x = 0; x < glyph->width(); ++x)
            if ((glyph->pixel(x, y) & 0xFFFFFF) == (kFace & 0xFFFFFF))
                glyph->setPixel(x, y, buttonFace);
    // The second request returns the same pointer, so it sees the repaint without any reload.
    QImage *again = LoadBitmapResource("BT2D");
    EXPECT_EQ(again, glyph);
    EXPECT_FALSE(HasColour(*again, kFace));
    EXPECT_TRUE(HasColour(*again, buttonFace));
    *glyph = original; // leave the shared object as it was for the other tests
}

TEST(ImageCache, OneCacheKeyedByNameWhateverTheKind)
{
    // Both loaders share one cache keyed only by name. A JPEG cached under BGWA is returned by the
    // bitmap loader too, and the same holds the other way round for BTTAB.
    QImage *jpeg = LoadJpegResource("BGWA");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(LoadBitmapResource("BGWA"), jpeg);
    QImage *glyph = LoadBitmapResource("BTTAB");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(LoadJpegResource("BTTAB"), glyph);
    // Uncached, a name of the other kind has no resource.
    EXPECT_EQ(LoadJpegResource("BTCHK1x"), nullptr);
    EXPECT_EQ(LoadBitmapResource("BGRAINBOWx"), nullptr);
}

TEST(ImageCache, LetterCaseMakesAnEntryOfItsOwn)
{
    QImage *upper = LoadBitmapResource("BT_T");
    ASSERT_NE(upper, nullptr);
    // Counting starts after BT_T is cached. The lowercase name adds exactly one entry, with equal
    // pixels at a different address, and a second request for it adds nothing.
    const int before = ImageCacheState().count;
    QImage *lower = LoadBitmapResource("bt_t");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(ImageCacheState().count, before + 1);
    EXPECT_EQ(LoadBitmapResource("bt_t"), lower);
    EXPECT_EQ(ImageCacheState().count, before + 1);
    // A mixed-case JPEG name still finds its resource: height 200 matches BGRAINBOW2. So finding
    // the resource ignores case, although the cache key does not.
    QImage *mixed = LoadJpegResource("BgRainBow2");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->height(), 200);
}

TEST(ImageCache, MissingPicturesAreNotCachedAndTriedAgain)
{
    const ImageCacheSize before = ImageCacheState();
    // Two rounds show that a miss is retried rather than remembered. Each round must return null
    // again and leave the count as it was, including for the empty and null names.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(LoadBitmapResource("NO_SUCH_BITMAP"), nullptr);
        EXPECT_EQ(LoadJpegResource("NO_SUCH_JPEG"), nullptr);
        EXPECT_EQ(LoadBitmapResource(""), nullptr);
        EXPECT_EQ(LoadBitmapResource(nullptr), nullptr);
        EXPECT_EQ(LoadJpegResource(nullptr), nullptr);
        EXPECT_EQ(ImageCacheState().count, before.count);
    }
}

TEST(ImageCache, JpegThatFailsToDecodeGivesNullAndCachesNothing)
{
    ASSERT_NE(LoadJpegResource("BGRAINBOW"), nullptr); // registers the resources
    const QByteArray good = ResourceBytes(":/jpg/BGRAINBOW");
    ASSERT_GT(good.size(), 200);
    const QByteArray bitmap = ResourceBytes(":/bitmaps/BTTAB");
    ASSERT_FALSE(bitmap.isEmpty());

    struct Case {
        const char *what;
        QByteArray data;
    };
    // Each case is fed to LoadJpegData under the same name. None may decode and none may add an
    // entry: empty bytes, plain text, bitmap bytes, a JPEG start marker followed by filler, and
    // the first 100 bytes of a real JPEG.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is not a picture")},
        {"bitmap data", bitmap},
        {"start marker then garbage", QByteArray::fromHex("FFD8") + QByteArray(300, '\x55')},
        {"header cut short", good.left(100)},
    };
    const ImageCacheSize before = ImageCacheState();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadJpegData("TEST_BROKEN_JPEG", c.data), nullptr);
        EXPECT_EQ(ImageCacheState().count, before.count);
    }
    // Nothing was cached under the name: good data decodes and is kept.
    QImage *decoded = LoadJpegData("TEST_BROKEN_JPEG", good);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->size(), QSize(68, 110));
    // Once an entry exists, the name outweighs the data: junk bytes still return the cached image,
    // and the resource loader finds the same image under that name.
    EXPECT_EQ(LoadJpegData("TEST_BROKEN_JPEG", QByteArray("junk")), decoded);
    EXPECT_EQ(LoadJpegResource("TEST_BROKEN_JPEG"), decoded);
}

// Every letter-case spelling of a name is an entry of its own, which gives
// as many distinct names as the test needs.
std::vector<std::string> CaseVariants(const std::string &name, size_t count)
{
    std::vector<std::string> out;
    // Each mask value chooses which uppercase letters to lowercase, with bit i controlling the
    // i-th uppercase letter. The mask starts at 1, so the unchanged name, which the caller has
    // already cached, is never produced. For "AB", masks 1, 2 and 3 give "aB", "Ab" and "ab".
    for (unsigned mask = 1; out.size() < count; ++mask) {
        std::string s = name;
        unsigned bit = 0;
        for (char &ch : s) {
            // Only A to Z advance the bit position, so underscores and digits don't shift the
            // mapping.
            if (ch >= 'A' && ch <= 'Z') {
                if (mask & (1u << bit))
                    ch = char(ch - 'A' + 'a');
                ++bit;
            }
        }
        out.push_back(s);
    }
    return out;
}

TEST(ImageCache, GrowsByFiftyAndKeepsItsObjects)
{
    // Caches the base name before the snapshot, so every variant CaseVariants returns is a new
    // entry.
    ASSERT_NE(LoadBitmapResource("CLBRD_PASTSHEET"), nullptr);
    const ImageCacheSize start = ImageCacheState();
    // Capacity is expected in whole steps of 50.
    ASSERT_GE(start.capacity, 50);
    ASSERT_EQ(start.capacity % 50, 0);
    // Fill up to the capacity, then one more.
    const size_t toFill = size_t(start.capacity - start.count);
    const std::vector<std::string> names = CaseVariants("CLBRD_PASTSHEET", toFill + 1);
    std::vector<QImage *> objects;
    for (size_t i = 0; i < toFill; ++i) {
        objects.push_back(LoadBitmapResource(names[i].c_str()));
        ASSERT_NE(objects.back(), nullptr);
    }
    EXPECT_EQ(ImageCacheState().count, start.capacity);
    EXPECT_EQ(ImageCacheState().capacity, start.capacity);
    QImage *beyond = LoadBitmapResource(names[toFill].c_str());
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(ImageCacheState().count, start.capacity + 1);
    // One entry past capacity grows the capacity by exactly 50.
    EXPECT_EQ(ImageCacheState().capacity, start.capacity + 50);
    // After the growth, every earlier name still returns its object at the same address, so growth
    // must not move or recreate cached images.
    for (size_t i = 0; i < toFill; ++i)
        EXPECT_EQ(LoadBitmapResource(names[i].c_str()), objects[i]) << names[i];
    EXPECT_EQ(ImageCacheState().count, start.capacity + 1);
}

} // namespace
