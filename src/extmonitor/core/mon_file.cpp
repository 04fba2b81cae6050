#include "extmonitor/core/mon_file.h"

#include "extmonitor/core/mon_group.h"
#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_img.h"
#include "platform/cp1250.h"
#include "platform/messages.h"
#include "platform/datafolder.h"
#include "platform/read_file.h"
#include "platform/save_file.h"
#include "texts/lngkeys.h"
#include "texts/box_texts.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A BMP file image starts with "BM", its total length (u32) and two reserved
// words and the pixel offset: 14 bytes, then at least a 12-byte info header.
constexpr int kBmpFileHeader = 14;
constexpr int kBmpMinimum = kBmpFileHeader + 12;

void PutU32(QByteArray &out, uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

uint32_t GetU32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The item's text as stored: Windows-1250, ending at the first 0.
QByteArray StoredText(const CMyText &t)
{
    QByteArray bytes = platform::ToCp1250(t.text());
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

QByteArray BmpBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        bytes.clear();
    return bytes;
}

// A complete BMP file image of the item's bitmap. An item without a bitmap
// is stored with a 1 x 1 white one, so that the file stays readable.
QByteArray StoredBitmap(const CMyImage &img)
{
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const bool has = img.bitmap() && !img.bitmap()->isNull();
    QByteArray bytes = BmpBytes(has ? *img.bitmap() : blank);
    if (bytes.isEmpty())
        bytes = BmpBytes(blank);
    // The BMP reader gives some pictures back in another arrangement of the
    // same pixels (one-bit pictures with the palette the other way round);
    // the picture is stored as it reads back, so that a layout writes the
    // same bytes before and after it was read.
    const QImage back = QImage::fromData(bytes, "BMP");
    if (!back.isNull()) {
        const QByteArray again = BmpBytes(back);
        if (!again.isEmpty())
            bytes = again;
    }
    return bytes;
}

void ClampGeometry(CMyComponent &item)
{
    item.SetBounds(ClampMonCoord(item.Left()), ClampMonCoord(item.Top()), ClampMonCoord(item.Width()),
                   ClampMonCoord(item.Height()));
    item.SetOw(ClampMonCoord(item.ow()));
    item.SetOh(ClampMonCoord(item.oh()));
    item.SetMinw(ClampMonCoord(item.minw()));
    item.SetMinh(ClampMonCoord(item.minh()));
    item.SetMaxw(ClampMonCoord(item.maxw()));
    item.SetMaxh(ClampMonCoord(item.maxh()));
}

// A reference size as the header's 16-bit half holds it: 1 to 65535, or 0
// for none.
uint32_t StoredRefSize(int v)
{
    return v >= 1 && v <= 0xFFFF ? uint32_t(v) : 0u;
}

// One item read from its record, with the section index it waits for.
struct ReadItem {
    std::unique_ptr<CMyComponent> item;
    int index = 0;
};

// A new item for a record; null for a kind the file format does not know.
std::unique_ptr<CMyComponent> ItemFromRecord(const MonitorItemRecord &rec)
{
    std::unique_ptr<CMyComponent> item;
    switch (rec.kind) {
    case monkind::Image:
        item = std::make_unique<CMyImage>();
        break;
    case monkind::Text:
        item = std::make_unique<CMyText>();
        break;
    case monkind::Label: {
        auto l = std::make_unique<CMyLabel>();
        l->SetUnits(rec.index);
        l->SetColorMk(rec.ColorMk);
        item = std::move(l);
        break;
    }
    case monkind::Value: {
        auto v = std::make_unique<CMyValue>();
        v->SetColorMk(rec.ColorMk);
        item = std::move(v);
        break;
    }
    case monkind::Indicator: {
        auto in = std::make_unique<CMyIndicator>();
        in->SetStyle(rec.index);
        in->SetColorMk(rec.ColorMk);
        item = std::move(in);
        break;
    }
    default:
        return nullptr;
    }
    item->ReadRecord(rec);
    ClampGeometry(*item);
    // The record's first word chose the item's class; the kind the item
    // reports stays that class's kind whatever the record's last word says,
    // so that nothing takes the item for another kind than it is.
    item->SetKind(rec.kind);
    if (rec.kind == monkind::Label || rec.kind == monkind::Value ||
        rec.kind == monkind::Indicator)
        item->SetId(item->id());
    return item;
}

// Decodes one BMP file image that starts at data[pos]; advances pos past it.
// pixels counts the pixels of the file's pictures decoded so far; a picture
// that would take them beyond kMonMaxImagePixels is not decoded.
// Why a stored picture could not be read.
enum class BitmapRead { Read, Unreadable, TooLarge };

BitmapRead ReadBitmap(const QByteArray &data, qsizetype &pos, qint64 &pixels, QImage &out)
{
    const qsizetype left = data.size() - pos;
    if (left < kBmpMinimum)
        return BitmapRead::Unreadable;
    const auto *p = reinterpret_cast<const uint8_t *>(data.constData() + pos);
    if (p[0] != 'B' || p[1] != 'M')
        return BitmapRead::Unreadable;
    const uint32_t size = GetU32(p + 2);
    if (size < uint32_t(kBmpMinimum) || qsizetype(size) > left)
        return BitmapRead::Unreadable;
    // The pixels start after the headers and inside the image.
    const uint32_t offset = GetU32(p + 10);
    if (offset < uint32_t(kBmpMinimum) || offset >= size)
        return BitmapRead::Unreadable;
    QByteArray one = data.mid(pos, qsizetype(size));
    QBuffer buffer(&one);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // The size from the header, before anything is decoded.
    // (Rows stored top-down give a negative height.)
    const QSize header = reader.size();
    if (header.width() < 1 || header.height() == 0)
        return BitmapRead::Unreadable;
    const qint64 count = MonPicturePixels(header);
    if (count < 0 || count > kMonMaxImagePixels - pixels)
        return BitmapRead::TooLarge;
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return BitmapRead::Unreadable;
    pixels += count;
    out = std::move(picture);
    pos += qsizetype(size);
    return BitmapRead::Read;
}

// Every item of the list moves into the Place, in order, after the Place's
// own items were deleted.
void AdoptItems(CMyGroup &place, std::vector<ReadItem> &list)
{
    std::vector<std::unique_ptr<CMyComponent>> items;
    items.reserve(list.size());
    for (ReadItem &r : list)
        items.push_back(std::move(r.item));
    place.AdoptItems(std::move(items));
}

} // namespace

std::array<uint8_t, MonitorSetHeader::kSize> MonitorSetHeader::ToBytes() const
{
    std::array<uint8_t, kSize> out{};
    const uint32_t words[6] = {magic, uint32_t(Left), uint32_t(Top), widthWord, heightWord, count};
    for (int w = 0; w < 6; ++w)
        for (int b = 0; b < 4; ++b)
            out[size_t(w * 4 + b)] = uint8_t(words[w] >> (8 * b));
    return out;
}

MonitorSetHeader MonitorSetHeader::FromBytes(const uint8_t *bytes)
{
    MonitorSetHeader h;
    h.magic = GetU32(bytes);
    h.Left = int32_t(GetU32(bytes + 4));
    h.Top = int32_t(GetU32(bytes + 8));
    h.widthWord = GetU32(bytes + 12);
    h.heightWord = GetU32(bytes + 16);
    h.count = GetU32(bytes + 20);
    return h;
}

qint64 MonitorSetPicturePixels(const CMyGroup &place)
{
    qint64 pixels = 0;
    int stored = 0;
    for (const CMyComponent *item : place.items()) {
        const auto *img = dynamic_cast<const CMyImage *>(item);
        if (!img || item->kind() != monkind::Image || stored >= kMonitorSetMaxImages)
            continue;
        ++stored;
        const bool has = img->bitmap() && !img->bitmap()->isNull();
        pixels += has ? qint64(img->bitmap()->width()) * img->bitmap()->height() : 1;
    }
    return pixels;
}

QByteArray EncodeMonitorSet(const CMyGroup &place, const MonitorWindowRect &window)
{
    std::vector<QByteArray> records;
    std::vector<QByteArray> texts;
    std::vector<const CMyImage *> images;

    for (const CMyComponent *item : place.items()) {
        if (!item)
            continue;
        MonitorItemRecord rec;
        item->WriteRecord(rec);
        rec.kind = item->kind();
        switch (item->kind()) {
        case monkind::Image: {
            const auto *img = dynamic_cast<const CMyImage *>(item);
            if (!img || int(images.size()) >= kMonitorSetMaxImages)
                continue;
            rec.index = int32_t(images.size());
            images.push_back(img);
            break;
        }
        case monkind::Text: {
            const auto *t = dynamic_cast<const CMyText *>(item);
            if (!t || int(texts.size()) >= kMonitorSetMaxTexts)
                continue;
            rec.index = int32_t(texts.size());
            texts.push_back(StoredText(*t));
            break;
        }
        case monkind::Label: {
            const auto *l = dynamic_cast<const CMyLabel *>(item);
            if (!l)
                continue;
            rec.index = l->units();
            rec.ColorMk = l->ColorMk();
            break;
        }
        case monkind::Value: {
            const auto *v = dynamic_cast<const CMyValue *>(item);
            if (!v)
                continue;
            rec.ColorMk = v->ColorMk();
            break;
        }
        case monkind::Indicator: {
            const auto *in = dynamic_cast<const CMyIndicator *>(item);
            if (!in)
                continue;
            rec.index = in->Style();
            rec.ColorMk = in->ColorMk();
            break;
        }
        default:
            break;
        }
        const auto bytes = rec.ToBytes();
        records.emplace_back(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }

    MonitorSetHeader h;
    h.Left = window.Left;
    h.Top = window.Top;
    h.widthWord = (uint32_t(window.Width) & 0xFFFF) | StoredRefSize(place.origWidth()) << 16;
    h.heightWord = (uint32_t(window.Height) & 0xFFFF) | StoredRefSize(place.origHeight()) << 16;
    h.count = uint32_t(records.size());

    QByteArray out;
    const auto head = h.ToBytes();
    out.append(reinterpret_cast<const char *>(head.data()), qsizetype(head.size()));
    for (const QByteArray &r : records)
        out.append(r);
    for (size_t i = 0; i < texts.size(); ++i) {
        PutU32(out, uint32_t(i));
        PutU32(out, uint32_t(texts[i].size()));
        out.append(texts[i]);
        out.append('\0');
    }
    for (size_t i = 0; i < images.size(); ++i) {
        PutU32(out, uint32_t(i));
        out.append(StoredBitmap(*images[i]));
    }
    return out;
}

int DecodeMonitorSet(const QByteArray &data, CMyGroup &place, MonitorSetLayout &layout,
                     MonSetDamage damage)
{
    if (data.isEmpty()) {
        layout.reason = ReasonText(why::kEmptyFile);
        return MonSetBadFormat;
    }
    if (data.size() < MonitorSetHeader::kSize) {
        layout.reason = ReasonText(why::kMonitorSetTooShort);
        return MonSetBadFormat;
    }
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    const MonitorSetHeader h = MonitorSetHeader::FromBytes(bytes);
    if (h.magic != MonitorSetHeader::kMagic) {
        layout.reason = ReasonText(why::kNoMonitorSet);
        return MonSetBadFormat;
    }
    const qsizetype after = data.size() - MonitorSetHeader::kSize;
    if (uint64_t(h.count) * MonitorItemRecord::kSize > uint64_t(after)) {
        layout.reason = ReasonText(why::kMonitorSetCutShort);
        return MonSetBadFormat;
    }
    if (h.count > uint32_t(kMonitorSetMaxItems)) {
        layout.reason = ReasonText(why::kMonitorSetTooManyItems).arg(kMonitorSetMaxItems);
        return MonSetBadFormat;
    }

    std::vector<ReadItem> list;
    list.reserve(h.count);
    qsizetype pos = MonitorSetHeader::kSize;
    for (uint32_t i = 0; i < h.count; ++i, pos += MonitorItemRecord::kSize) {
        const MonitorItemRecord rec = MonitorItemRecord::FromBytes(bytes + pos);
        std::unique_ptr<CMyComponent> item = ItemFromRecord(rec);
        if (item)
            list.push_back({std::move(item), rec.index});
    }
    const int records = int(list.size());

    // The sections after the records: a text or picture that cannot be read
    // ends the read with the section's result. firstLost is then the list
    // entry of the first item whose text or picture was not read; that item,
    // every later one of its kind and, after a broken text, every image item
    // (their pictures follow the texts) are not read whole.
    int result = MonSetOk;
    int brokenKind = -1;
    size_t firstLost = 0;
    for (size_t n = 0; n < list.size() && result == MonSetOk; ++n) {
        ReadItem &r = list[n];
        if (r.item->kind() != monkind::Text)
            continue;
        const bool placed = data.size() - pos >= 8 && int32_t(GetU32(bytes + pos)) == r.index;
        const uint32_t length = placed ? GetU32(bytes + pos + 4) : 0;
        // The text and its terminating 0 must lie within the file.
        if (!placed || uint64_t(length) + 1 > uint64_t(data.size() - pos - 8)) {
            layout.reason = ReasonText(data.size() - pos < 8 ? why::kTextsCutShort
                                       : !placed             ? why::kTextOutOfPlace
                                                             : why::kTextTooLong);
            result = MonSetBadText;
            brokenKind = monkind::Text;
            firstLost = n;
            break;
        }
        pos += 8;
        QByteArray text(data.constData() + pos, qsizetype(length));
        const qsizetype nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
        static_cast<CMyText &>(*r.item).SetText(platform::FromCp1250(text));
        pos += qsizetype(length) + 1;
    }

    qint64 pixels = 0;
    for (size_t n = 0; n < list.size() && result == MonSetOk; ++n) {
        ReadItem &r = list[n];
        if (r.item->kind() != monkind::Image)
            continue;
        QImage picture;
        // A file that ends before the picture counts as one cut short.
        const bool present = data.size() - pos >= 4;
        const bool placed = present && int32_t(GetU32(bytes + pos)) == r.index;
        BitmapRead read = BitmapRead::Unreadable;
        if (placed) {
            pos += 4;
            read = ReadBitmap(data, pos, pixels, picture);
        }
        if (read != BitmapRead::Read) {
            layout.reason = ReasonText(present && !placed                ? why::kPictureOutOfPlace
                                       : read == BitmapRead::TooLarge     ? why::kPicturesTooLarge
                                                                           : why::kPictureUnreadable);
            result = MonSetBadPicture;
            brokenKind = monkind::Image;
            firstLost = n;
            break;
        }
        static_cast<CMyImage &>(*r.item).SetBitmap(std::make_unique<QImage>(std::move(picture)));
    }

    if (result != MonSetOk) {
        if (damage != MonSetDamage::KeepWholeItems)
            return result;
        std::vector<ReadItem> whole;
        for (size_t n = 0; n < list.size(); ++n) {
            const int kind = list[n].item->kind();
            const bool lost = (kind == brokenKind && n >= firstLost) ||
                              (brokenKind == monkind::Text && kind == monkind::Image);
            if (!lost)
                whole.push_back(std::move(list[n]));
        }
        list = std::move(whole);
    }

    layout.window.Left = ClampMonCoord(h.Left);
    layout.window.Top = ClampMonCoord(h.Top);
    layout.window.Width = h.WindowWidth();
    layout.window.Height = h.WindowHeight();
    layout.origWidth = h.RefWidth();
    layout.origHeight = h.RefHeight();
    layout.fileItems = records;
    layout.readItems = int(list.size());
    layout.adopted = true;
    AdoptItems(place, list);
    return result;
}

int WriteMonitorSetFile(const CMyGroup &place, const MonitorWindowRect &window,
                        const QString &path, QString *error)
{
    const QByteArray data = EncodeMonitorSet(place, window);
    // A file that the reader would refuse is not written.
    const uint32_t count =
        MonitorSetHeader::FromBytes(reinterpret_cast<const uint8_t *>(data.constData())).count;
    if (count > uint32_t(kMonitorSetMaxItems)) {
        if (error)
            *error = ReasonText(why::kLayoutTooManyItems).arg(count).arg(kMonitorSetMaxItems);
        return MonSetOpenError;
    }
    platform::FileError fault;
    if (platform::SaveFileReplacing(path, data, &fault))
        return MonSetOk;
    if (error)
        *error = FileErrorText(fault);
    return MonSetOpenError;
}

int ReadMonitorSetFile(const QString &path, CMyGroup &place, MonitorSetLayout &layout,
                       MonSetDamage damage)
{
    QByteArray data;
    platform::FileError fault;
    if (platform::ReadUserFile(path, kMaxMonitorSetSize, &data, &fault) != platform::ReadResult::Read) {
        layout.reason = FileErrorText(fault);
        return MonSetOpenError;
    }
    return DecodeMonitorSet(data, place, layout, damage);
}

namespace {

// The window's outer position and size: its frame the window manager's, or
// the default frame while it has none yet.
MonitorWindowRect HostBounds(const TMonImg &monitor)
{
    MonitorWindowRect r;
    if (monitor.Host()) {
        const QRect b = monitor.Host()->WindowBounds();
        r.Left = b.x();
        r.Top = b.y();
        r.Width = b.width();
        r.Height = b.height();
    }
    return r;
}


} // namespace

int WriteMonitorSetFile(TMonImg &monitor, const QString &path, QString *error)
{
    return WriteMonitorSetFile(monitor.Place(), HostBounds(monitor), path, error);
}

namespace {

int ReadIntoMonitor(TMonImg &monitor, const QString &path, MonSetDamage damage,
                    MonitorSetLayout &layout)
{
    const int result = ReadMonitorSetFile(path, monitor.Place(), layout, damage);
    if (!layout.adopted)
        return result;
    CMyGroup &place = monitor.Place();
    // A stored reference size larger than the Place may ever be is no
    // layout's: it counts as none, as 0 does.
    const QSize limit = monitor.Host() ? monitor.Host()->MaxPlaceSize()
                                     : QSize(kMonMaxPlaceWidth, kMonMaxPlaceHeight);
    const bool ownWidth = layout.origWidth >= 1 && layout.origWidth <= limit.width();
    const bool ownHeight = layout.origHeight >= 1 && layout.origHeight <= limit.height();
    // The new reference size comes first, so that whatever holds the
    // window to a layout's shape while it is sized holds it to this one's.
    if (ownWidth)
        place.SetOrigWidth(layout.origWidth);
    if (ownHeight)
        place.SetOrigHeight(layout.origHeight);
    if (MonWindowHost *host = monitor.Host()) {
        host->SetWindowLeft(layout.window.Left);
        host->SetWindowTop(layout.window.Top);
        host->SetWindowSize(layout.window.Width, layout.window.Height);
        const QSize client = host->ClientSize();
        if (!ownWidth)
            place.SetOrigWidth(client.width());
        if (!ownHeight)
            place.SetOrigHeight(client.height() - monitor.StripHeight());
    }
    if (monitor.Host())
        monitor.Host()->RunResize();
    place.MarkDirty(DirtyItem);
    monitor.SetLastLayoutDamaged(0);
    return result;
}

} // namespace

int ReadMonitorSetFile(TMonImg &monitor, const QString &path, MonSetDamage damage)
{
    MonitorSetLayout layout;
    return ReadIntoMonitor(monitor, path, damage, layout);
}

int ReadLastMonitorLayout(TMonImg &monitor, const QString &path)
{
    // A loop of links counts as a file that cannot be read, not as none.
    if (platform::NothingAtPath(path))
        return MonSetOk;
    MonitorSetLayout layout;
    // The last layout is the user's alone: another user's file, or a link
    // of another user's, is not read (and so not written over at close).
    const platform::FileError other = platform::OtherUsersEntry(path);
    if (other.IsError())
        layout.reason = FileErrorText(other);
    const int result =
        other.IsError() ? MonSetOpenError : ReadIntoMonitor(monitor, path, MonSetDamage::KeepWholeItems, layout);
    if (result == MonSetOk)
        return result;
    // The layout in hand is not the file's: the file stays for the user to
    // mend or replace.
    monitor.SetLastLayoutDamaged(1);
    QString text = TranslateText(2, MonitorSetResultText(result), LanguageIndex);
    text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
    if (!layout.reason.isEmpty())
        text += QStringLiteral(": ") + layout.reason;
    text += QStringLiteral("\n\n");
    if (layout.adopted && layout.readItems < layout.fileItems)
        text += BoxText(box::kItemsLeftOut).arg(layout.readItems).arg(layout.fileItems) + QLatin1Char('\n');
    text += TranslateText(1, lng1::kFileKept, LanguageIndex);
    platform::ShowMessage(text, TranslateText(1, lng1::kError, LanguageIndex),
                          platform::MsgIcon::Error, platform::MsgButtons::Ok);
    return result;
}

int StoreLastMonitorLayout(TMonImg &monitor, const QString &path, QString *error)
{
    if (monitor.LastLayoutDamaged())
        return MonSetOk;
    // Nothing is written through another user's link or over another
    // user's file.
    if (const platform::FileError other = platform::OtherUsersEntry(path); other.IsError()) {
        if (error)
            *error = FileErrorText(other);
        return MonSetOpenError;
    }
    return WriteMonitorSetFile(monitor, path, error);
}

const char *MonitorSetResultText(int result)
{
    switch (result) {
    case MonSetOk:
        return lng::kEmpty;
    case MonSetOpenError:
        return lng2::kOpenFileError;
    case MonSetBadFormat:
        return lng2::kInvalidFormatOrVersion;
    case MonSetBadText:
        return lng2::kInvalidStringStorage;
    case MonSetBadPicture:
        return lng2::kInvalidPictureStorage;
    default:
        return lng2::kUnspecificError;
    }
}

void LoadMonitorSet(TMonImg &img)
{
    img.SetLoadResult(-1);
    QString path;
    if (!img.Host() ||
        !img.Host()->RunOpenDialog(TranslateText(2, lng2::kMonitorFileFilter, LanguageIndex), path))
        return;
    MonitorSetLayout layout;
    img.SetLoadResult(ReadIntoMonitor(img, path, MonSetDamage::RefuseWhole, layout));
    if (img.LoadResult() != MonSetOk) {
        QString text = TranslateText(2, MonitorSetResultText(img.LoadResult()), LanguageIndex);
        if (!layout.reason.isEmpty())
            text += QLatin1Char('\n') + PathReason(path, layout.reason);
        platform::ShowMessage(text, TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
    }
}

bool LoadMonitorSetWhileLoading(TMonImg &img, MonMode *before)
{
    const MonMode saved = img.Mode();
    if (before)
        *before = saved;
    img.SetMode(MonMode::Loading);
    LoadMonitorSet(img);
    if (img.LoadResult() != 0) {
        img.SetMode(saved);
        return false;
    }
    return true;
}

void StoreMonitorSet(TMonImg &img)
{
    QString path;
    if (!img.Host() || !img.Host()->RunSaveDialog(TranslateText(2, lng2::kMonitorFileFilter, LanguageIndex),
                                              QStringLiteral("*.vmx"), path))
        return;
    QString why;
    if (WriteMonitorSetFile(img, path, &why) != MonSetOk)
        platform::ShowMessage(TranslateText(2, lng2::kSaveFileError, LanguageIndex) + QLatin1Char('\n') +
                                  PathReason(path, why),
                              TranslateText(1, lng1::kError, LanguageIndex),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
}
