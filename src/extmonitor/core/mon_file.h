// The monitor-set file (".vmx", and "monitor.ini" for the last layout): the
// window's bounds, the Place's reference size, the items, their texts and
// pictures. A little-endian binary file: a 24-byte header (magic, the
// window's outer position and size with the layout's reference size in the
// upper halves of the size words, the record count), one 108-byte record per
// item in drawing order, then the free texts of the text items and the
// bitmaps (complete BMP file images) of the image items.
//
// The reader is bounded: every count, length and size is checked against the
// bytes that are there, a file holds at most kMonitorSetMaxItems items, and
// the pictures of one file together are decoded only up to kMonMaxImagePixels. The items are built aside and replace the
// Place's items only when the whole file has been read; a file damaged after
// its records may instead give the items read whole before the damage.
//
// The window's Width and Height in the header are its outer size: the
// client area with the frame this window manager draws around it, or with
// the default frame (kMonDefaultFrameWidth x kMonDefaultFrameHeight) where
// the window has not been on the screen yet. A set read back gives the
// client area that outer size less the frame; the window's frame, once it
// is there, puts the outer size and the place back as they were stored.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class CMyGroup;
class TMonImg;
enum class MonMode;

// What a read keeps of a file whose texts or pictures cannot be read (its
// header and records being sound).
enum class MonSetDamage {
    RefuseWhole,     // nothing changes
    KeepWholeItems,  // the items read whole replace the Place's items
};

// Writes the monitor's layout: 0 written, 1 the file cannot be created (or
// not be written whole; the old file then stays as it was), with the reason
// in *error when given. A target that is no regular file is refused; a
// symbolic link is saved through (platform::SaveFileReplacing).
int WriteMonitorSetFile(TMonImg &img, const QString &path, QString *error = nullptr);
// Reads a layout into the monitor: 0 read, 1 the file cannot be opened, 2
// not a monitor-set file, 3 the texts do not match their items, 4 the
// pictures do not match their items or are too large. When the file's items
// are taken (on success, and with KeepWholeItems for 3 and 4) the window
// gets the stored Left, Top and outer size, the Place the stored reference
// size (the client size less the strip where none is stored), the window's
// resize step runs and LastLayoutDamaged is cleared; otherwise nothing
// changes.
int ReadMonitorSetFile(TMonImg &img, const QString &path,
                       MonSetDamage damage = MonSetDamage::RefuseWhole);
// Opening the monitor with its last layout ("monitor.ini"). A missing file
// is no error: the Place keeps what it holds. A file that cannot be read
// whole gives the items read whole before the damage, is reported with its
// error, what was left out and that the file is kept, and sets
// LastLayoutDamaged so that the layout is not written over the file at
// close. Returns the reader's result (0 for a missing file).
int ReadLastMonitorLayout(TMonImg &img, const QString &path);
// At close: the layout to "monitor.ini", unless LastLayoutDamaged is set.
// 0 written or left alone on purpose, 1 the file cannot be written (the
// reason in *error when given).
int StoreLastMonitorLayout(TMonImg &img, const QString &path, QString *error = nullptr);
// "Load monitor set": the open dialog, the reader and its error box; the
// outcome in img.LoadResult() (-1 cancelled, else the reader's result).
void LoadMonitorSet(TMonImg &img);
// LoadMonitorSet in the loading mode, as an opening reads a layout: the
// window's resize steps then leave the file's reference size alone. The mode
// the layout had comes back where nothing was loaded; it goes to *before
// when given. True when a set was loaded.
bool LoadMonitorSetWhileLoading(TMonImg &img, MonMode *before = nullptr);
// "Store monitor set": the save dialog and the writer, with its error box.
void StoreMonitorSet(TMonImg &img);

// The monitor window's outer position and size in screen coordinates.
struct MonitorWindowRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The file's first 24 bytes.
struct MonitorSetHeader {
    static constexpr uint32_t kMagic = 0x1001;
    static constexpr int kSize = 24;

    uint32_t magic = kMagic;
    int32_t Left = 0;
    int32_t Top = 0;
    uint32_t widthWord = 0;   // window Width in bits 0-15, origWidth in bits 16-31
    uint32_t heightWord = 0;  // window Height in bits 0-15, origHeight in bits 16-31
    uint32_t count = 0;       // item records that follow

    std::array<uint8_t, kSize> ToBytes() const;
    static MonitorSetHeader FromBytes(const uint8_t *bytes);

    // The window's Width and Height (bits 0-15) and the stored reference
    // size (bits 16-31, 1 to 65535; 0 where none was stored).
    int WindowWidth() const { return int(widthWord & 0xFFFF); }
    int WindowHeight() const { return int(heightWord & 0xFFFF); }
    int RefWidth() const { return int(widthWord >> 16); }
    int RefHeight() const { return int(heightWord >> 16); }
};

// Results of reading a monitor set.
enum MonitorSetResult {
    MonSetOk = 0,
    MonSetOpenError = 1,   // the file cannot be opened (or written, when writing)
    MonSetBadFormat = 2,   // wrong magic, or a header or records the file cannot hold
    MonSetBadText = 3,     // a text entry out of place, or longer than the file
    MonSetBadPicture = 4,  // a bitmap entry out of place, cut short, undecodable or too large
};

// At most this many text items and this many image items are stored; later
// ones are left out of the file (no record, no text, no bitmap).
constexpr int kMonitorSetMaxTexts = 256;
constexpr int kMonitorSetMaxImages = 256;
// A layout holds at most this many items, and a file of more is refused
// (and not written). A hand-made layout has a few hundred at most: the
// writer keeps 256 texts and 256 pictures, and each label, value and
// indicator shows one of the few dozen live values. Every item is drawn on
// each redraw of the monitor, so the limit also bounds what an idle monitor
// costs while live values arrive (about 2 % of a core for 30 items, 7 % at
// this limit, 11 % for twice as many).
constexpr int kMonitorSetMaxItems = 2048;

// Larger files are refused. The largest layout the reader takes holds
// pictures of kMonMaxImagePixels in all, at most 4 bytes a pixel (64 MiB);
// the rest leaves room for the records, texts and bitmap headers.
constexpr qint64 kMaxMonitorSetSize = 80LL * 1024 * 1024;

// What a monitor set holds besides its items.
struct MonitorSetLayout {
    MonitorWindowRect window;
    // The stored reference size; 0 where none was stored.
    int origWidth = 0;
    int origHeight = 0;
    // The Place took the file's items: all of them (fileItems), or those
    // read whole before the damage (readItems).
    bool adopted = false;
    int fileItems = 0;
    int readItems = 0;
    // Why the file was refused or read only in part ("the file is empty",
    // "its header promises 3000 items ..."): a text for the message after
    // the file's path; empty when it was read whole.
    QString reason;
};

// The pixels of the pictures a file written from the Place holds (an image
// item without a picture is stored with a 1 x 1 one; image items past the
// 256th are left out): the reader decodes at most kMonMaxImagePixels of them.
qint64 MonitorSetPicturePixels(const CMyGroup &place);

// The whole file for the Place's items, its reference size and the window.
QByteArray EncodeMonitorSet(const CMyGroup &place, const MonitorWindowRect &window);

// Reads a whole file image. On success (MonSetOk) the Place holds exactly the
// file's items (the old ones deleted, the new ones at the Place's canvas and
// scale, the Place marked dirty) and layout the header's values; on any error
// neither the Place nor layout is touched (but for layout.reason where there
// is one: more than kMonitorSetMaxItems items), except that with KeepWholeItems a
// file whose texts or pictures are damaged (3, 4) gives the items read whole:
// every label, value and indicator, and each text and image item whose text
// or picture was read before the damage.
int DecodeMonitorSet(const QByteArray &data, CMyGroup &place, MonitorSetLayout &layout,
                     MonSetDamage damage = MonSetDamage::RefuseWhole);

// EncodeMonitorSet written to path through a temporary file that replaces
// the old one only when every byte is written: 0 written, 1 not (also for a
// layout of more than kMonitorSetMaxItems items), with the reason in *error.
int WriteMonitorSetFile(const CMyGroup &place, const MonitorWindowRect &window,
                        const QString &path, QString *error = nullptr);
// The file at path (platform::ReadUserFile, at most kMaxMonitorSetSize
// bytes) through DecodeMonitorSet; 1, with the reason in layout.reason, when
// it is missing, no regular file, too large or cannot be read.
int ReadMonitorSetFile(const QString &path, CMyGroup &place, MonitorSetLayout &layout,
                       MonSetDamage damage = MonSetDamage::RefuseWhole);

// The English text (dictionary 2) of the message for a reader's result
// ("Unspecific error..." for a result it does not know); empty for 0.
const char *MonitorSetResultText(int result);
