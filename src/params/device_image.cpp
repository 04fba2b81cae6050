/*
 * Implements the DeviceImage accessors: byte and signed-byte access, little-endian word access and
 * pointers to the 150-byte link blocks. Each accessor asserts its index in debug builds. When
 * checks are compiled out, a bad index reads 0, writes nothing or yields a null block pointer, so
 * no access falls outside the array.
 */
#include "params/device_image.h"

#include <cassert>

namespace {

bool ValidOffset(int offset) { return offset >= 0 && offset < DeviceImage::kSize; }
bool ValidWord(int index) { return index >= 0 && index < DeviceImage::kWordCount; }

} // namespace

uint8_t DeviceImage::Byte(int offset) const
{
    assert(ValidOffset(offset));
    return ValidOffset(offset) ? Bytes[static_cast<std::size_t>(offset)] : 0;
}

void DeviceImage::SetByte(int offset, uint8_t value)
{
    assert(ValidOffset(offset));
    if (ValidOffset(offset))
        Bytes[static_cast<std::size_t>(offset)] = value;
}

int8_t DeviceImage::Signed(int offset) const
{
    const int v = Byte(offset);
    // Maps 128..255 onto -128..-1, so a stored 200 reads as -56; SetSigned stores the same two's
    // complement bit pattern back, so -56 is written as 200.
    return static_cast<int8_t>(v >= 128 ? v - 256 : v);
}

void DeviceImage::SetSigned(int offset, int8_t value)
{
    SetByte(offset, static_cast<uint8_t>(value));
}

uint16_t DeviceImage::Word(int index) const
{
    assert(ValidWord(index));
    if (!ValidWord(index))
        return 0;
    const auto lo = Bytes[static_cast<std::size_t>(2 * index)];
    const auto hi = Bytes[static_cast<std::size_t>(2 * index + 1)];
    // The bytes promote to int before the shift, so low 0x34 and high 0x12 combine to 0x1234
    // without losing the high byte.
    return static_cast<uint16_t>(lo | (hi << 8));
}

void DeviceImage::SetWord(int index, uint16_t value)
{
    assert(ValidWord(index));
    if (!ValidWord(index))
        return;
    Bytes[static_cast<std::size_t>(2 * index)] = static_cast<uint8_t>(value & 0xFF);
    Bytes[static_cast<std::size_t>(2 * index + 1)] = static_cast<uint8_t>(value >> 8);
}

uint8_t *DeviceImage::Block(int n)
{
    // Blocks are numbered from 1, so block 1 starts at byte 0 and block 13 covers bytes 1800 to
    // 1949, the last byte of the image.
    if (n < 1 || n > kBlockCount)
        return nullptr;
    return Bytes.data() + (n - 1) * kBlockSize;
}

const uint8_t *DeviceImage::Block(int n) const
{
    if (n < 1 || n > kBlockCount)
        return nullptr;
    return Bytes.data() + (n - 1) * kBlockSize;
}
