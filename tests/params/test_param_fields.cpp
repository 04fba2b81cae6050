/*
 * Walks every ParamField of ParamAreas to check two things. Values must survive both image to
 * record to image, and image to file to image to record. No two fields may claim the same image
 * byte or record value, and each keyword must map to a written section with its area's flag.
 * StoredAt and SetStored address an element by the field's width, Where labels failures, and
 * ForEachRecordValue picks the elements whose value must come back unchanged.
 */
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_fields.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "test_param_file_util.h"
#include "test_record_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using testfix::WiredSet;

const BuildStamp kStamp{QStringLiteral("Mar  4 2025"), QStringLiteral("09:08:07")};

int StoredAt(const DeviceImage &img, const ParamField &f, int i)
{
    // Word fields count Address in words and byte fields in bytes, matching DeviceImage's Word and
    // Byte accessors.
    return f.Width == FieldWidth::Word ? img.Word(f.Address + i) : img.Byte(f.Address + i);
}

void SetStored(DeviceImage &img, const ParamField &f, int i, int v)
{
    // The casts truncate to the field width, so 0x1FF stored in a byte field becomes 0xFF.
    if (f.Width == FieldWidth::Word)
        img.SetWord(f.Address + i, static_cast<uint16_t>(v));
    else
        img.SetByte(f.Address + i, static_cast<uint8_t>(v));
}

// The conversion orders the three throttle calibration values; every other
// field keeps whatever value it holds.
bool OrderedByConversion(const ParamField &f)
{
    return f.Address == AdrbTps0 || f.Address == AdrbTps100 ||
           (f.Width == FieldWidth::Word && f.Address == AdrwTps3ptMiddle);
}

std::string Where(const ParamField &f, int i)
{
    // A word field keyed "X" at address 10 and element 3 gives "X at 10w+3"; a field with no
    // keyword shows "(no file)".
    return std::string(f.Keyword.empty() ? "(no file)" : f.Keyword) + " at " + std::to_string(f.Address) +
           (f.Width == FieldWidth::Word ? "w" : "b") + "+" + std::to_string(i);
}

template <class Visit>
void ForEachRecordValue(Visit visit)
{
    // Literal0 fields and the throttle values that the conversion reorders are skipped, because
    // neither keeps an arbitrary stored value.
    for (const ParamArea &area : ParamAreas())
        for (const ParamField &f : area.Fields)
            if (f.Record && f.Kind != FieldKind::Literal0 && !OrderedByConversion(f))
                for (int i = 0; i < f.Count; ++i)
                    visit(f, i);
}

// Every field with a record member, at the ends and the middle of its
// stored range: image -> record -> image, and image -> file -> image ->
// record, keep its value.
TEST(ParamFields, EveryFieldGoesTheSameWayThroughConversionAndFile)
{
    struct Case {
        int byte, word;
    };
    // The byte and word values sit at the bottom, the signed boundary (0x7F/0x80, 0x7FFF/0x8000)
    // and the top of each width.
    const Case cases[] = {{0, 0}, {1, 1}, {0x7F, 0x7FFF}, {0x80, 0x8000}, {0xFE, 0xFFFE}, {0xFF, 0xFFFF}};
    for (const Case &c : cases) {
        auto src = std::make_unique<WiredSet>();
        // The whole set gets defaults first, so bytes not visited below hold defined values when
        // the file is written and read.
        NewParams(src->Set, -1);
        ForEachRecordValue([&](const ParamField &f, int i) {
            const int v = f.Width == FieldWidth::Word ? c.word : c.byte;
            // The file holds four bits of each output mask.
            SetStored(src->Set.Image, f, i, f.Kind == FieldKind::FourBitMasks ? v & 0x0F : v);
        });
        // Both round trips are compared with this snapshot, taken before any conversion runs.
        const DeviceImage before = src->Set.Image;
        ImageToRecord(src->Set);
        const ParamRecord shown = src->Set.Record;

        // The file is written from the image that the record rebuilt, so a conversion loss would
        // also show in the file checks.
        RecordToImage(src->Set);
        const QByteArray file = WriteParamFile(src->Set, kStamp);
        auto read = std::make_unique<WiredSet>();
        // Page -1 reads the whole set, and false keeps the reader from showing messages.
        ReadParamFile(read->Set, -1, false, std::string_view(file.constData(), std::size_t(file.size())),
                      pftest::Language());
        ImageToRecord(read->Set);

        ForEachRecordValue([&](const ParamField &f, int i) {
            const int stored = StoredAt(before, f, i);
            EXPECT_EQ(StoredAt(src->Set.Image, f, i), stored) << "record -> image, " << Where(f, i);
            if (f.Keyword.empty())
                return;  // not in the file
            EXPECT_EQ(StoredAt(read->Set.Image, f, i), stored) << "file -> image, " << Where(f, i);
            // f.Record takes a non-const record and returns a span into it, so both records are
            // copied before they are indexed.
            ParamRecord readShown = read->Set.Record;
            ParamRecord expected = shown;
            EXPECT_EQ(f.Record(readShown)[std::size_t(i)], f.Record(expected)[std::size_t(i)])
                << "file -> record, " << Where(f, i);
        });
    }
}

// No two fields claim the same image byte or the same record value, every
// record member is as long as its run, and every field of a keyword belongs
// to a section the writer writes.
TEST(ParamFields, FieldsClaimDistinctBytesAndRecordValues)
{
    // Bytes are tracked by byte offset, so a word field at address a claims bytes 2a and 2a + 1
    // and overlaps with byte fields are caught.
    std::set<int> bytes;
    // Pointers into one ParamRecord: two fields that map to the same member insert the same
    // address twice and fail.
    std::set<const int *> values;
    ParamRecord record;
    for (const ParamArea &area : ParamAreas()) {
        for (const ParamField &f : area.Fields) {
            if (f.Kind == FieldKind::Literal0)
                continue;
            const int width = f.Width == FieldWidth::Word ? 2 : 1;
            // A word field at address 384 with Count 2 covers bytes 768 to 771.
            const int first = f.Address * width;
            for (int b = first; b < first + f.Count * width; ++b) {
                EXPECT_TRUE(b >= 0 && b < DeviceImage::kSize) << Where(f, 0);
                EXPECT_TRUE(bytes.insert(b).second) << "byte " << b << " twice, " << Where(f, 0);
            }
            if (f.Record) {
                const std::span<int> v = f.Record(record);
                EXPECT_EQ(v.size(), std::size_t(f.Count)) << Where(f, 0);
                for (const int &x : v)
                    EXPECT_TRUE(values.insert(&x).second) << "record value twice, " << Where(f, 0);
            }
            if (!f.Keyword.empty()) {
                const ParamFileSection *s = FindParamFileSection(f.Keyword);
                ASSERT_NE(s, nullptr) << Where(f, 0);
                // The section a keyword belongs to must carry the same flag as the area that holds
                // the field.
                EXPECT_EQ(s->Flag, area.Flag) << Where(f, 0);
            }
        }
    }
    // The reverse check: no section the writer knows is left without fields.
    for (const ParamFileSection &s : ParamFileSections())
        EXPECT_FALSE(SectionFields(s).empty()) << s.Keyword;
}

} // namespace
