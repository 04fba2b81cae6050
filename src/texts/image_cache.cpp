#include "texts/image_cache.h"

#include "marv_resources.h"
#include "platform/cp1250.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr int kGrowth = 50;

struct CacheEntry {
    QByteArray name;
    std::unique_ptr<QImage> image;
};

// Entries are only ever appended; an object keeps its address for the life
// of the process.
std::vector<CacheEntry> &Entries()
{
    static std::vector<CacheEntry> entries;
    return entries;
}

QImage *Lookup(const char *name)
{
    for (const CacheEntry &e : Entries())
        if (e.name == name)
            return e.image.get();
    return nullptr;
}

// Room for one more entry: grows by kGrowth entries when full. False when
// the memory cannot be had; the cache keeps what it holds.
bool MakeRoom()
{
    auto &entries = Entries();
    if (entries.size() < entries.capacity())
        return true;
    try {
        entries.reserve(entries.capacity() + kGrowth);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

QImage *Append(const char *name, QImage &&image)
{
    try {
        auto object = std::make_unique<QImage>(std::move(image));
        QImage *result = object.get();
        Entries().push_back(CacheEntry{QByteArray(name), std::move(object)});
        return result;
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Resource names are found regardless of case: the resources are stored
// under upper-case names.
QString ResourcePath(const char *folder, const char *name)
{
    return QStringLiteral(":/") + QLatin1String(folder) + QLatin1Char('/') +
           platform::FromCp1250(std::string_view(name)).toUpper();
}

// Pictures become 32-bit pixels, so that any colour can be painted into
// them whatever palette the resource had.
std::optional<QImage> ToScreenFormat(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        return std::nullopt;
    return converted;
}

std::optional<QImage> DecodeJpeg(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    try {
        QBuffer buffer;
        buffer.setData(data);
        if (!buffer.open(QIODevice::ReadOnly))
            return std::nullopt;
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoDetectImageFormat(false);
        QImage image;
        if (!reader.read(&image))
            return std::nullopt;
        return ToScreenFormat(image);
    } catch (...) {
        return std::nullopt;
    }
}

bool ValidName(const char *name)
{
    return name != nullptr;
}

// The picture cached under name; else the one make gives, cached under it.
// Null for a null name, when make gives none, or when the cache cannot grow
// (make is not asked then).
template <class Make>
QImage *CachedOrMade(const char *name, Make make)
{
    if (!ValidName(name))
        return nullptr;
    if (QImage *cached = Lookup(name))
        return cached;
    if (!MakeRoom())
        return nullptr;
    std::optional<QImage> image = make();
    if (!image)
        return nullptr;
    return Append(name, std::move(*image));
}

} // namespace

QImage *LoadBitmapResource(const char *name)
{
    return CachedOrMade(name, [name]() -> std::optional<QImage> {
        MarvInitResources();
        QImage loaded;
        if (!QFile::exists(ResourcePath("bitmaps", name)) || !loaded.load(ResourcePath("bitmaps", name), "BMP"))
            return std::nullopt;
        return ToScreenFormat(loaded);
    });
}

QImage *LoadJpegData(const char *name, const QByteArray &data)
{
    return CachedOrMade(name, [&data] { return DecodeJpeg(data); });
}

QImage *LoadJpegResource(const char *name)
{
    if (!ValidName(name))
        return nullptr;
    if (QImage *cached = Lookup(name))
        return cached;
    MarvInitResources();
    QFile file(ResourcePath("jpg", name));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return LoadJpegData(name, file.readAll());
}

ImageCacheSize ImageCacheState()
{
    const auto &entries = Entries();
    return ImageCacheSize{int(entries.size()), int(entries.capacity())};
}
