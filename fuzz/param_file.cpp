// The parameter-file reader on any bytes. Whatever it reads, the set it
// leaves is what the file stands for: writing that set and reading it again
// gives the same values in every byte the file carries (an older version may
// set bytes that the current one does not carry, such as the second lambda
// input), and from then on writing and reading change nothing at all.
#include "fuzz_support.h"

#include "pages/page_bike.h"
#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "params/param_set.h"
#include "platform/cp1250.h"
#include "texts/message_slots.h"
#include "params/test_param_file_util.h"

#include <QByteArray>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const BuildStamp kStamp{QStringLiteral("Jan  1 2025"), QStringLiteral("12:00:00")};

// A set as the program starts with: the defaults of the first bike.
std::unique_ptr<ParamSet> StartSet()
{
    auto set = std::make_unique<ParamSet>();
    set->Image.SetByte(AdrbBikeCode, 0);
    NewParams(*set, -1);
    return set;
}

// What the Bike page shows of a set read: its memo lines from the image,
// and the unit's captions; the type caption is taken from the bytes after
// the file's own HEX line keyword (up to 30, any bytes), since that text
// comes from the unit and may hold anything.
void ShowOnBikePage(ParamSet &set, std::string_view file)
{
    set.MemoLines = MemoLinesFromImage(set.Image);
    const std::size_t hex = file.rfind("HEX");
    const std::string_view type = hex == std::string_view::npos ? std::string_view() : file.substr(hex + 3, 30);
    set.LabelVerze1 = platform::FromCp1250(QByteArray(type.data(), qsizetype(type.size())));
    set.LabelVerze2 = QStringLiteral(" 1. 1.2020");
    set.LabelVerze3 = QStringLiteral("10:00");
}

QByteArray Bytes(const DeviceImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.Bytes.data()), qsizetype(image.Bytes.size()));
}

// The bytes whose values the file carries: the fields of its sections, the
// bike name and the memo.
const std::vector<int> &Carried()
{
    static const std::vector<int> bytes = [] {
        std::vector<int> out = pftest::CarriedBytes();
        for (int i = 0; i < 32; ++i)
            out.push_back(AdrbBikeName + i);
        for (int i = 0; i < 80; ++i)
            out.push_back(AdrbMemo + i);
        return out;
    }();
    return bytes;
}

// Names the bytes that differ, for the log of a failed run.
void ReportDifferences(const DeviceImage &a, const DeviceImage &b)
{
    int shown = 0;
    for (int i = 0; i < DeviceImage::kSize && shown < 20; ++i)
        if (a.Byte(i) != b.Byte(i)) {
            std::fprintf(stderr, "byte %d: %d read, %d after writing and reading again\n", i, a.Byte(i), b.Byte(i));
            ++shown;
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const std::string_view file = fuzz::View(data, size);
    const LanguageState language;

    auto first = StartSet();
    ReadParamFile(*first, -1, true, file, language);
    FUZZ_CHECK(first->Image.Byte(AdrbBikeNameLast) == 0);
    FUZZ_CHECK(first->Image.Byte(AdrbMemoLast) == 0);
    if (first->FileVersion == 0)
        return 0;
    ShowOnBikePage(*first, file);
    const QByteArray written = WriteParamFile(*first, kStamp);

    auto second = StartSet();
    ReadParamFile(*second, -1, true, std::string_view(written.constData(), size_t(written.size())), language);
    FUZZ_CHECK(second->FileVersion == 90);
    for (int off : Carried()) {
        if (first->Image.Byte(off) != second->Image.Byte(off))
            ReportDifferences(first->Image, second->Image);
        FUZZ_CHECK(first->Image.Byte(off) == second->Image.Byte(off));
    }

    second->MemoLines = MemoLinesFromImage(second->Image);
    second->LabelVerze1 = first->LabelVerze1;
    second->LabelVerze2 = first->LabelVerze2;
    second->LabelVerze3 = first->LabelVerze3;
    const QByteArray again = WriteParamFile(*second, kStamp);
    FUZZ_CHECK(again == written);
    auto third = StartSet();
    ReadParamFile(*third, -1, true, std::string_view(again.constData(), size_t(again.size())), language);
    if (Bytes(third->Image) != Bytes(second->Image))
        ReportDifferences(second->Image, third->Image);
    FUZZ_CHECK(Bytes(third->Image) == Bytes(second->Image));

    // One page of the same file, as the Open-active-page command reads it.
    auto one = StartSet();
    one->ActivePageOnly = 1;
    ReadParamFile(*one, int(data[size - 1] % 15), false, file, language);
    FUZZ_CHECK(one->Image.Byte(AdrbBikeNameLast) == 0);
    FUZZ_CHECK(one->Image.Byte(AdrbMemoLast) == 0);
    return 0;
}
