// Helpers shared by the parameter file tests: a set whose carried fields hold
// varied values, the list of image bytes the file carries, a language state
// with the two version messages, and a recorder of the messages shown.
#pragma once

#include "params/param_set.h"
#include "platform/messages.h"
#include "texts/message_slots.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pftest {

inline const QString kOlderText = QStringLiteral("Older version of *.vrt file!");
inline const QString kUnmatchedText = QStringLiteral("Unmatched version of *.vrt file!");

inline LanguageState Language()
{
    LanguageState state;
    state.MessageSlots[0] = QStringLiteral("  Tuning tool");
    state.MessageSlots[28] = kOlderText;
    state.MessageSlots[29] = kUnmatchedText;
    return state;
}

// Records every message shown while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            texts.push_back(r.text);
            captions.push_back(r.caption);
            return platform::MsgResult::Ok;
        });
    }
    ~MessageRecorder() { platform::SetMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList texts;
    QStringList captions;

private:
    platform::MessageHandler previous_;
};

inline std::unique_ptr<ParamSet> NewSet()
{
    return std::make_unique<ParamSet>();
}

// The image bytes whose values the file carries (the memo travels through
// the memo lines, the bike name separately).
inline std::vector<int> CarriedBytes()
{
    std::vector<int> out;
    auto range = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            out.push_back(i);
    };
    auto words = [&](int from, int to) { range(2 * from, 2 * to + 1); };
    words(0, 28);
    words(38, 47);
    words(54, 63);
    words(75, 384);
    range(950, 950);
    range(954, 954);
    range(956, 1070);
    range(1087, 1114);
    range(1122, 1243);
    range(1324, 1389);
    range(1423, 1434);
    range(1500, 1949);
    return out;
}

inline std::string_view View(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Fills every carried field with a value that the file's scale keeps exact:
// multiplied fields may hold any byte, mask bytes only their four bits.
inline void FillCarried(ParamSet &set, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int off : CarriedBytes())
        set.Image.SetByte(off, static_cast<uint8_t>(byte(rng)));
    for (int i = 1374; i <= 1379; ++i)
        set.Image.SetByte(i, static_cast<uint8_t>(set.Image.Byte(i) & 0x0F));
    // A bike code the defaults know, so that the model-dependent defaults are
    // well defined when the file is read back.
    set.Image.SetByte(950, static_cast<uint8_t>(byte(rng) % 11));
    const char name[] = "Red Racer 750";
    for (int i = 0; i < 32; ++i)
        set.Image.SetByte(1390 + i, 0);
    for (int i = 0; name[i]; ++i)
        set.Image.SetByte(1390 + i, static_cast<uint8_t>(name[i]));
}

// The file split into its lines (at CR LF).
inline std::vector<std::string> Lines(const QByteArray &file)
{
    std::vector<std::string> out;
    const std::string all = file.toStdString();
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = all.find("\r\n", start);
        if (at == std::string::npos) {
            out.push_back(all.substr(start));
            return out;
        }
        out.push_back(all.substr(start, at - start));
        start = at + 2;
    }
}

// The line that starts with the keyword (followed by a blank or the end)
// and the count lines after it; empty when the keyword is missing.
inline std::vector<std::string> SectionLines(const QByteArray &file, const std::string &keyword,
                                             int count)
{
    const auto lines = Lines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.rfind(keyword, 0) == 0 && (l.size() == keyword.size() || l[keyword.size()] == ' ')) {
            std::vector<std::string> out;
            for (std::size_t j = i; j < lines.size() && j <= i + static_cast<std::size_t>(count); ++j)
                out.push_back(lines[j]);
            return out;
        }
    }
    return {};
}

} // namespace pftest
