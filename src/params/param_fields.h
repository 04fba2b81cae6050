// The plain fields of the parameter set, described once: where each lives in
// the device image, how its stored value becomes the value the pages show,
// which record member holds it and where the parameter file carries it. The
// conversion (param_convert.cpp), the file writer (param_file.cpp) and the
// file reader (param_file_reader.cpp) all walk these tables; maps, the bike
// name, the memo and the other special cases stay hand-written there.
//
// A field is one value or a run of Count consecutive values (bytes, or words
// of the word view). Its shown value is (stored + Offset) * Scale, in the
// record and in the file alike, unless the row says otherwise.
#pragma once

#include "params/device_image.h"
#include "params/param_file.h"
#include "params/param_record.h"
#include "params/param_set.h"

#include <span>
#include <string_view>
#include <type_traits>

enum class FieldWidth : uint8_t { Byte, Word };

enum class FieldSign : uint8_t {
    Unsigned,
    Signed,          // a signed byte in the record and in the file
    SignedInRecord,  // signed in the record, written to the file as its raw byte
};

enum class FieldKind : uint8_t {
    Value,
    Literal0,       // a 0 the file holds at this place; no image byte behind it
    FourBitMasks,   // each value written to the file as its four bits, one line each
};

// The record values of a field: Count ints, the first of them at the member.
using RecordValues = std::span<int> (*)(ParamRecord &);

template <auto Member, std::size_t First = 0, std::size_t N = 1>
std::span<int> RecordAt(ParamRecord &record)
{
    auto &m = record.*Member;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(m)>, int>) {
        static_assert(First == 0 && N == 1);
        return {&m, 1};
    } else {
        static_assert(First + N <= std::tuple_size_v<std::remove_cvref_t<decltype(m)>>);
        return {m.data() + First, N};
    }
}

// The whole array member.
template <auto Member>
std::span<int> RecordAll(ParamRecord &record)
{
    return record.*Member;
}

template <int Group, auto Member>
std::span<int> PowerOutAt(ParamRecord &record)
{
    auto &m = record.PowerOut[Group].*Member;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(m)>, int>)
        return {&m, 1};
    else
        return m;
}

struct ParamField {
    // Section of the parameter file; empty when the file does not carry it.
    std::string_view Keyword;
    int Address = 0;  // byte offset, or word index for words
    int Count = 1;
    FieldWidth Width = FieldWidth::Byte;
    int Scale = 1;
    int Offset = 0;
    FieldSign Sign = FieldSign::Unsigned;
    // The record member; null for values that only maps or counts use.
    RecordValues Record = nullptr;
    // The record holds the stored value itself; the scale is the file's only.
    bool RecordStored = false;
    // The file starts a continuation line before the value.
    bool ContinuationLine = false;
    // The reader skips the value in files older than this version.
    int SinceVersion = 0;
    // Values per line in the file, for long runs.
    int PerLine = ParamFileWriter::kValuesPerLine;
    FieldKind Kind = FieldKind::Value;
};

// The fields of one reset and load unit (PageFlag), in the order the file
// carries them.
struct ParamArea {
    PageFlag Flag;
    std::span<const ParamField> Fields;
};

std::span<const ParamArea> ParamAreas();
const ParamArea &ParamAreaOf(PageFlag flag);

// A section of the parameter file, in the order the writer writes them.
struct ParamFileSection {
    std::string_view Keyword;
    PageFlag Flag;
    // The reader does not take the keyword in files older than this version.
    int SinceVersion = 0;
    // A blank line follows the section.
    bool BlankLineAfter = false;
    // With its page not chosen, the reader leaves the values to be skipped
    // as unrecognised tokens instead of reading them.
    bool ReadOnlyWhenChosen = false;
};

std::span<const ParamFileSection> ParamFileSections();
// The section of a keyword, or null.
const ParamFileSection *FindParamFileSection(std::string_view keyword);
// The fields of a section, in file order.
std::span<const ParamField> SectionFields(const ParamFileSection &section);

// Stored value -> shown value of one field value (index i of the run).
int StoredToShown(const ParamField &field, const DeviceImage &image, int i, bool forFile);
// Shown value -> image, for one record value.
void ShownToImage(const ParamField &field, DeviceImage &image, int i, int value);

// Copies every plain field of the area between the image and the record.
void AreaToRecord(const DeviceImage &image, ParamRecord &record, PageFlag flag);
void AreaToImage(ParamRecord &record, DeviceImage &image, PageFlag flag);
