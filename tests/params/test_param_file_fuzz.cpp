// Mutated and random inputs for the reader, from a fixed seed: whatever the
// text, the reader stays inside the image and its terminators hold 0.
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "test_param_file_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Tokens that Mutate splices in: section keywords, number forms (hex prefix, bare signs, a leading
// zero, values past 32 bits), line ends and blanks, and the version numbers the final assertion
// accepts.
const char *const kWords[] = {
    "MARVOLEN_KEY", "BIKE", "MEMO", "VERSIONS", "POWER_OUT1", "POWER_OUT2", "TUNING", "IDLE",
    "SENSOR_LAMBDA", "LAMBDA_BAR", "CLUTCH", "N2O", "0x", "-", "+", "08", "0xFFFFFFFF",
    "-2147483648", "99999999999", "\r", "\n", "\r\n", " ", "\t", "90", "63", "78", "84", "89",
};

// Applies 1 to 12 random edits to a copy of s; the seeded generator makes every run produce the
// same inputs.
std::string Mutate(std::string s, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_int_distribution<int> byte(0, 255);
    const int steps = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < steps; ++k) {
        // The edit position is inside the string, or 0 when it is empty, so every case below
        // indexes validly.
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (op(rng)) {
        case 0:
            if (!s.empty())
                s[at] = static_cast<char>(byte(rng));
            break;
        case 1:
            s.insert(at, 1, static_cast<char>(byte(rng)));
            break;
        case 2:
            if (!s.empty())
                s.erase(at, 1 + rng() % 40);
            break;
        case 3:
            s.insert(at, std::string(" ") + kWords[rng() % std::size(kWords)] + " ");
            break;
        case 4:
            // Cuts the text at the chosen point, leaving an unfinished section or number.
            s.resize(at);
            break;
        default: {
            // Duplicate a slice somewhere else.
            const std::size_t len = s.empty() ? 0 : rng() % std::min<std::size_t>(s.size() - at, 300);
            // The copy may land anywhere from the start to just past the end.
            s.insert(rng() % (s.size() + 1), s.substr(at, len));
            break;
        }
        }
    }
    return s;
}

} // namespace

TEST(ParamFileFuzz, MutatedAndRandomInputsStayInBounds)
{
    auto source = pftest::NewSet();
    pftest::FillCarried(*source, 99);
    // A memo line that looks like a section tests that memo text starts no section.
    source->MemoLines = {QStringLiteral("fuzz memo"), QStringLiteral("BIKE 3")};
    const QByteArray file = WriteParamFile(*source, BuildStamp{QStringLiteral("Jan  1 2020"),
                                                                QStringLiteral("00:00:00")});
    const std::string valid = file.toStdString();

    pftest::MessageRecorder messages;  // keeps the messages out of the log
    const LanguageState language = pftest::Language();
    std::mt19937 rng(20240611u);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        // One round in ten is random bytes up to 2999 long. Half of those get a valid key in
        // front, so the reader gets past the key search into the garbage.
        if (round % 10 == 9) {
            input.resize(rng() % 3000);
            for (char &c : input)
                c = static_cast<char>(rng() & 0xFF);
            if (round % 20 == 9)
                input = "MARVOLEN_KEY 90 " + input;
        } else {
            input = Mutate(valid, rng);
        }

        auto set = pftest::NewSet();
        // Random starting bytes mean the terminator checks below only pass if the reader itself
        // writes 0 there.
        for (int i = 0; i < DeviceImage::kSize; ++i)
            set->Image.SetByte(i, static_cast<uint8_t>(rng()));
        // Pages run from -1 to 14: -1 reads the whole set with ActivePageOnly cleared, any other
        // value reads one page.
        const int page = static_cast<int>(rng() % 16) - 1;
        set->ActivePageOnly = page >= 0 ? 1 : 0;
        ReadParamFile(*set, page, true, input, language);

        // Whatever the input, the name terminator at 1421 and the memo terminator at 1323 must
        // hold 0 after the read.
        ASSERT_EQ(set->Image.Byte(1421), 0) << "round " << round;
        ASSERT_EQ(set->Image.Byte(1323), 0) << "round " << round;
        const int v = set->FileVersion;
        // FileVersion is 0 when no key was accepted, otherwise one of the versions the reader
        // knows.
        ASSERT_TRUE(v == 0 || v == 63 || v == 78 || v == 84 || v == 89 || v == 90) << v;
    }
}
