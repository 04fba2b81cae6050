// The field table of the live frame: each field read at its place with its
// scale and offset, written back without touching its neighbours, and the
// live-value table's sources lying on fields of the table.
#include "link/live_frame.h"
#include "link/live_values.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using Frame = std::array<uint8_t, 152>;

TEST(LiveFrameFields, ReadTheirPlaceScaleAndOffset)
{
    struct Case {
        LiveField field;
        int byte;       // where the stored value starts
        int stored;     // written there (a word little-endian; a bit as its mask)
        int raw;
        double value;
    };
    const Case cases[] = {
        {LiveField::Rpm, 2, 0xFEDC, 0xFEDC, 65244},
        {LiveField::Tps, 6, 1234, 1234, 123.4},
        {LiveField::VoltageCorr, 48, 995, 995, -5},
        {LiveField::CoolantAdvCorr, 50, 1234, 1234, 23.4},
        {LiveField::IdleAdvCorr, 74, 990, 990, -1},
        {LiveField::LearnedRatio6, 72, 456, 456, 45.6},
        {LiveField::Test8, 102, 65535, 65535, 65535},
        {LiveField::Inj2A, 124, 40, 40, 4000},
        {LiveField::Coolant, 127, 120, 120, 20},
        {LiveField::Protocol, 150, 90, 90, 90},
        {LiveField::EditionBit0, 141, 0x01, 1, 1},
        {LiveField::StartSwitchIn, 141, 0x04, 1, 1},
        {LiveField::LambdaOff, 142, 0x20, 1, 1},
        {LiveField::BaseAdvance, 143, 0x40, 1, 1},
        {LiveField::ApOverCan, 144, 0x80, 1, 1},
        {LiveField::Body35In, 145, 0x80, 1, 1},
    };
    // Each case starts from a zeroed frame. Only the bytes written below are set, so a wrong place
    // or width shows up as a wrong raw value.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.field));
        Frame f{};
        f[size_t(c.byte)] = uint8_t(c.stored);
        // Only word fields get the high byte. For Rpm, 0xFEDC puts 0xDC at byte 2 and 0xFE at byte
        // 3, while a byte field such as Coolant stores just the low byte.
        if (LiveFieldOf(c.field).Width == LiveFieldWidth::Word)
            f[size_t(c.byte + 1)] = uint8_t(c.stored >> 8);
        EXPECT_EQ(LiveRaw(f.data(), c.field), c.raw);
        EXPECT_DOUBLE_EQ(LiveValue(f.data(), c.field), c.value);
        // Every other bit of a status byte is another field.
        if (LiveFieldOf(c.field).Width == LiveFieldWidth::Bit) {
            // Inverting the mask sets the seven neighbouring bits and clears this one. For
            // LambdaOff, 0x20 becomes 0xDF, and the raw value must then read 0.
            f[size_t(c.byte)] = uint8_t(~c.stored);
            EXPECT_EQ(LiveRaw(f.data(), c.field), 0);
        }
    }
    // Numbered series are reached by counting on from their first member. Five after LearnedRatio1
    // must be LearnedRatio6, the field read at byte 72 above.
    EXPECT_EQ(LiveFieldAfter(LiveField::LearnedRatio1, 5), LiveField::LearnedRatio6);
    EXPECT_EQ(LiveFieldAfter(LiveField::Test1, 7), LiveField::Test8);
}

TEST(LiveFrameFields, WriteOnlyTheirOwnBitsAndNoTwoShareOne)
{
    // Holds the bits claimed by the fields checked so far. A second claim on the same bit fails
    // the insert.
    std::set<int> taken; // byte * 8 + bit
    for (const LiveFrameField &field : LiveFrameFields()) {
        SCOPED_TRACE(int(field.Field));
        const int largest = field.Width == LiveFieldWidth::Word ? 0xFFFF : field.Width == LiveFieldWidth::Byte ? 0xFF : 1;
        for (const uint8_t background : {uint8_t(0x00), uint8_t(0xFF)}) {
            Frame f;
            f.fill(background);
            // Writing the opposite of the background makes every bit of the field flip. On zeros
            // the field is filled with ones, and on 0xFF it is cleared, so each pass finds exactly
            // the field's own bits.
            const int value = background ? 0 : largest;
            SetLiveRaw(f.data(), field.Field, value);
            EXPECT_EQ(LiveRaw(f.data(), field.Field), value);
            int changed = 0;
            for (size_t k = 0; k < f.size(); ++k)
                for (int bit = 0; bit < 8; ++bit)
                    if (((f[k] ^ background) >> bit) & 1) {
                        ++changed;
                        // Bits are recorded only in the zero-background pass. Both passes flip the
                        // same bits, so recording in both would report each field as overlapping
                        // itself.
                        if (background == 0) {
                            EXPECT_TRUE(taken.insert(int(k) * 8 + bit).second) << "byte " << k << " bit " << bit;
                        }
                    }
            // The count of changed bits must equal the width exactly: 16 for a word, 8 for a byte,
            // 1 for a bit. This proves the write left every neighbouring bit unchanged.
            EXPECT_EQ(changed, field.Width == LiveFieldWidth::Word ? 16 : field.Width == LiveFieldWidth::Byte ? 8 : 1);
        }
    }
}

TEST(LiveFrameFields, HoldEverySourceOfTheLiveValueTable)
{
    ResetLiveValueTable();
    for (const LiveValueDef &row : LiveValueTable) {
        if (row.SourceIndex == 0 || row.SourceKind == LiveSourceKind::Derived)
            continue;
        SCOPED_TRACE(row.Id());
        const LiveFieldWidth width = row.SourceKind == LiveSourceKind::Word ? LiveFieldWidth::Word : LiveFieldWidth::Byte;
        int found = 0;
        for (const LiveFrameField &field : LiveFrameFields())
            if (field.Width == width && field.Position == row.SourceIndex)
                ++found;
        EXPECT_EQ(found, 1);
    }
}

} // namespace
