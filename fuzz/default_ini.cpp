// The "default.ini" reader on any bytes: the image and extra bytes it leaves,
// written and read again, come back the same, and the second writing gives
// the same text.
#include "fuzz_support.h"

#include "mainwindow/core/settings.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(kMaxDefaultIniSize))
        return 0;
    DeviceImage image;
    for (int i = 0; i < DeviceImage::kSize; ++i)
        image.Bytes[size_t(i)] = uint8_t(i * 31 + 7);
    ExtraStoredBytesArray extra{};
    extra.fill(0x5A);
    const int taken = ReadDefaultIni(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), image, extra);
    FUZZ_CHECK(taken >= 0 && taken <= kDefaultIniValueCount);

    const QByteArray written = WriteDefaultIni(image, extra);
    DeviceImage back;
    ExtraStoredBytesArray backExtra{};
    FUZZ_CHECK(ReadDefaultIni(written, back, backExtra) == kDefaultIniValueCount);
    FUZZ_CHECK(back == image);
    FUZZ_CHECK(backExtra == extra);
    FUZZ_CHECK(WriteDefaultIni(back, backExtra) == written);
    return 0;
}
