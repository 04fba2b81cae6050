#include "params/param_file_reader.h"

#include "params/defaults.h"
#include "params/param_fields.h"
#include "params/param_file.h"
#include "params/param_set.h"
#include "params/scan.h"
#include "platform/messages.h"
#include "platform/read_file.h"
#include "texts/message_slots.h"
#include "texts/reasons.h"

#include <QDir>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace {

constexpr int kBikeNameMax = 31;  // the 32nd byte is always the terminator
constexpr int kMemoSize = 80;     // the last byte is always the terminator

// The stored value of a number read: v / m - a, truncated toward zero (the
// caller cuts it to the field's width). Computed in 64 bits so that no
// number of the file can overflow it.
int64_t Stored(int v, int m, int a)
{
    return static_cast<int64_t>(v) / m - a;
}

class ParamFileReader {
public:
    ParamFileReader(ParamSet &set, std::string_view content) : set_(set), in_(content) {}

    void Run(int page, bool messages, const LanguageState &language);
    // How the file ended, for the pages read (after Run).
    ParamFileCut Cut() const;

private:
    bool Flag(PageFlag f) const { return set_.PageFlags[static_cast<std::size_t>(f)] != 0; }
    int Version() const { return set_.FileVersion; }

    // One number; false when none could be read (the text stays for the
    // next token). A number missing at the end of the file, in a section,
    // means the file ends in the middle of that section.
    bool ParamReadInt(int *value)
    {
        const bool read = in_.ReadInt(value);
        if (!read && in_.AtEnd() && sectionFlag_ >= 0 && endsInFlag_ < 0)
            endsInFlag_ = sectionFlag_;
        return read;
    }
    void ParamReadByte(bool flag, int offset, int i, int m, int a);
    void ParamReadWord(bool flag, int wordIndex, int i, int m, int a);
    void ParamReadBytes(bool flag, int offset, int n, int m, int a);
    void ParamReadWords(bool flag, int wordIndex, int n, int m, int a);
    // Reads and drops one number (the literals the writer puts in).
    void SkipInt() { ParamReadInt(nullptr); }
    void ParamReadMemo();
    void ReadFourBitMasks(const ParamField &field);
    void ReadSection(const ParamFileSection &section);
    void ReadBike(int page);
    void ReadOldTuning();
    void ReadOldSensorLambda(bool copyToSecondInput);
    void ShowSlot(const LanguageState &language, int slot);

    // Handles one section keyword; false when the token is no keyword whose
    // rule applies (it is then skipped). Sets done_ when reading ends.
    bool Section(std::string_view key, int page);

    ParamSet &set_;
    TextScanner in_;
    bool done_ = false;
    // The page flag of the section being read, -1 between sections.
    int sectionFlag_ = -1;
    // The page flag of the section the file ends in, -1 for none.
    int endsInFlag_ = -1;
    // The keywords of the sections read.
    std::set<std::string_view> seen_;
    bool bikeRead_ = false;
};

// The sections a file of the current version holds, in the writer's order,
// with their page flags.
std::vector<std::pair<std::string_view, int>> CurrentVersionSections()
{
    std::vector<std::pair<std::string_view, int>> out;
    out.emplace_back("BIKE", PfBike);
    for (const ParamFileSection &section : ParamFileSections())
        out.emplace_back(section.Keyword, section.Flag);
    out.emplace_back("MEMO", PfBike);
    return out;
}

constexpr int kCurrentVersion = 90;

void ParamFileReader::ParamReadByte(bool flag, int offset, int i, int m, int a)
{
    int v = 0;
    if (!ParamReadInt(&v))
        return;  // the field keeps its value
    if (flag)
        set_.Image.SetByte(offset + i, static_cast<uint8_t>(Stored(v, m, a) & 0xFF));
}

void ParamFileReader::ParamReadWord(bool flag, int wordIndex, int i, int m, int a)
{
    int v = 0;
    if (!ParamReadInt(&v))
        return;
    if (flag)
        set_.Image.SetWord(wordIndex + i, static_cast<uint16_t>(Stored(v, m, a) & 0xFFFF));
}

void ParamFileReader::ParamReadBytes(bool flag, int offset, int n, int m, int a)
{
    for (int i = 0; i < n; ++i)
        ParamReadByte(flag, offset, i, m, a);
}

void ParamFileReader::ParamReadWords(bool flag, int wordIndex, int n, int m, int a)
{
    for (int i = 0; i < n; ++i)
        ParamReadWord(flag, wordIndex, i, m, a);
}

void ParamFileReader::ParamReadMemo()
{
    for (int i = 0; i < kMemoSize; ++i)
        set_.Image.SetByte(AdrbMemo + i, 0);
    // The rest of the keyword's line (its padding) and its line end belong
    // to the keyword; the memo text starts on the next line. Leading blanks
    // and empty first lines of the memo itself are kept.
    in_.SkipBlanks();
    in_.SkipLineEnd();
    int at = 0;
    for (int ch = in_.ReadChar(); ch >= 0; ch = in_.ReadChar()) {
        if (at >= kMemoSize - 1)
            continue;  // text beyond the area is dropped
        set_.Image.SetByte(AdrbMemo + at, ch == '\n' ? 0 : static_cast<uint8_t>(ch));
        ++at;
    }
    set_.Image.SetByte(AdrbMemoLast, 0);
}

// Each mask is written as four values 0 or 1, bit 0 first. A complete group
// gives the mask alone; a bit whose number cannot be read keeps its value.
void ParamFileReader::ReadFourBitMasks(const ParamField &field)
{
    for (int r = 0; r < field.Count; ++r) {
        const int offset = field.Address + r;
        unsigned mask = set_.Image.Byte(offset);
        bool complete = true;
        for (int bit = 0; bit < 4; ++bit) {
            int v = 0;
            if (!ParamReadInt(&v)) {
                complete = false;
                continue;
            }
            mask = v != 0 ? (mask | (1u << bit)) : (mask & ~(1u << bit));
        }
        if (complete)
            mask &= 0x0Fu;
        set_.Image.SetByte(offset, static_cast<uint8_t>(mask));
    }
}

void ParamFileReader::ReadSection(const ParamFileSection &section)
{
    const bool f = Flag(section.Flag);
    if (section.ReadOnlyWhenChosen && !f)
        return;  // the values are skipped as unrecognised tokens
    for (const ParamField &field : SectionFields(section)) {
        if (Version() < field.SinceVersion)
            continue;
        switch (field.Kind) {
        case FieldKind::Literal0:
            SkipInt();  // the literal 0 the writer puts in
            break;
        case FieldKind::FourBitMasks:
            ReadFourBitMasks(field);
            break;
        case FieldKind::Value: {
            // Files of version 63 hold the first clutch values in tenths.
            const bool tenths = field.Address == AdrbClutchValues && field.Width == FieldWidth::Byte &&
                                Version() <= 63;
            const int scale = tenths ? 10 : field.Scale;
            if (field.Width == FieldWidth::Word)
                ParamReadWords(f, field.Address, field.Count, scale, field.Offset);
            else
                ParamReadBytes(f, field.Address, field.Count, scale, field.Offset);
            break;
        }
        }
    }
}

// The bike code, then the name on its own line: the rest of the keyword's
// line when text follows the code there, else the next line when it is a
// continuation line (it starts with a blank). A line that starts with a
// keyword is never taken as the name.
void ParamFileReader::ReadBike(int page)
{
    const bool wholeSet = set_.ActivePageOnly == 0;
    int code = 0;
    const bool haveCode = ParamReadInt(&code);  // at the end: the file ends in BIKE
    if (wholeSet) {
        if (haveCode)
            set_.Image.SetByte(AdrbBikeCode, static_cast<uint8_t>(static_cast<unsigned>(code) & 0xFFu));
        NewParams(set_, -1);
    } else {
        NewParams(set_, page);
    }

    in_.SkipBlanks();
    std::string_view name;
    if (haveCode) {
        if (in_.Peek() >= 0 && in_.Peek() != '\n') {
            name = in_.ReadRestOfLine();
        } else if (in_.SkipLineEnd()) {
            if (in_.Peek() == ' ' || in_.Peek() == '\t' || in_.Peek() == '\n')
                name = in_.ReadRestOfLine();
        }
    }
    if (!wholeSet)
        return;  // the code and the name belong to the whole set only

    // A carriage return ends the name; control characters read as blanks,
    // as the writer writes them. Blanks at both ends are trimmed, the end
    // again after the cut to the area, so that the name written next time
    // reads back the same.
    const std::size_t cr = name.find('\r');
    if (cr != std::string_view::npos)
        name = name.substr(0, cr);
    std::string text;
    for (char ch : name)
        text.push_back(OneLineChar(ch));
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.size() > static_cast<std::size_t>(kBikeNameMax))
        text.resize(kBikeNameMax);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();

    for (int i = 0; i < kBikeNameMax + 1; ++i)
        set_.Image.SetByte(AdrbBikeName + i, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        set_.Image.SetByte(AdrbBikeName + static_cast<int>(i), static_cast<uint8_t>(text[i]));
}

// Files before version 89 hold one lambda target for the whole table in the
// middle of the section, the revolutions in tens and nothing after the
// maximum acceleration.
void ParamFileReader::ReadOldTuning()
{
    const bool f = Flag(PfTuning);
    ParamReadByte(f, AdrbTuningMode, 0, 1, 0);
    ParamReadByte(f, AdrbTuningRpmTol, 0, 10, 0);
    ParamReadByte(f, AdrbTuningTpsTol, 0, 1, 0);
    ParamReadByte(f, AdrbTuningLambda, 0, 1, 0);
    if (f) {
        const uint8_t axis[5] = {10, 20, 40, 80, 160};
        for (int i = 0; i < 5; ++i)
            set_.Image.SetByte(AdrbTuningLambdaRpm + i, axis[i]);
        for (int i = 1; i < 25; ++i)
            set_.Image.SetByte(AdrbTuningLambda + i, set_.Image.Byte(AdrbTuningLambda));
    }
    ParamReadByte(f, AdrbTuningAfrTol, 0, 1, 0);
    ParamReadByte(f, AdrbTuningRevs, 0, 10, 0);
    ParamReadByte(f, AdrbTuningStep, 0, 1, 0);
    ParamReadByte(f, AdrbTuningLambdaChannel, 0, 1, 0);
    ParamReadByte(f, AdrbTuningMaxAccel, 0, 1, 0);
}

// Files before version 90 know one lambda input of five points; in the
// section of the whole set, the second input gets a copy of it.
void ParamFileReader::ReadOldSensorLambda(bool copyToSecondInput)
{
    const bool f = Flag(PfSensors);
    ParamReadByte(f, AdrbLambda1Type, 0, 1, 0);
    ParamReadBytes(f, AdrbLambda1Afr, 5, 1, 0);
    ParamReadWords(f, AdrwLambda1Mv, 5, 1, 0);
    if (f && copyToSecondInput) {
        DeviceImage &img = set_.Image;
        img.SetByte(AdrbLambda2Type, img.Byte(AdrbLambda1Type));
        for (int i = 0; i < 5; ++i) {
            img.SetByte(AdrbLambda2Afr + i, img.Byte(AdrbLambda1Afr + i));
            img.SetWord(AdrwLambda2Mv + i, img.Word(AdrwLambda1Mv + i));
        }
    }
}

bool ParamFileReader::Section(std::string_view key, int page)
{
    const int ver = Version();
    if (key == "BIKE") {
        seen_.insert("BIKE");
        sectionFlag_ = PfBike;
        ReadBike(page);
        bikeRead_ = true;
        return true;
    }
    if (key == "MEMO") {
        seen_.insert("MEMO");
        // The rest of the file is the memo: it is never read as sections.
        if (Flag(PfBike))
            ParamReadMemo();
        done_ = true;
        return true;
    }
    if (key == "VERSIONS") {
        // The firmware and build lines hold free text (the unit's captions,
        // which may hold any word): none of it is read as a keyword. Only the
        // memo follows, on a line that starts with its keyword.
        for (;;) {
            in_.ReadRestOfLine();
            while (in_.Peek() != '\n' && TextScanner::IsSpace(in_.Peek()))
                in_.ReadChar();
            if (in_.AtEnd())
                break;
            if (in_.Peek() != '\n' && in_.ReadToken() == "MEMO")
                return Section("MEMO", page);
        }
        done_ = true;
        return true;
    }
    if (key == "EXITATION")
        key = "DWELL";  // the older name of the section
    if (key == "SENSOR_LAMBDA1" || (key == "SENSOR_LAMBDA" && ver < 90)) {
        seen_.insert("SENSOR_LAMBDA");
        sectionFlag_ = PfSensors;
        ReadOldSensorLambda(key == "SENSOR_LAMBDA");
        return true;
    }
    if (key == "LAMBDA_BAR") {
        seen_.insert("LAMBDA1_BAR");
        seen_.insert("LAMBDA2_BAR");
        sectionFlag_ = PfMonitor;
        // Older files hold one set of bars for both lambda inputs.
        ParamReadBytes(Flag(PfMonitor), AdrbLambda1Bar, 4, 1, 0);
        if (Flag(PfMonitor))
            for (int i = 0; i < 4; ++i)
                set_.Image.SetByte(AdrbLambda2Bar + i, set_.Image.Byte(AdrbLambda1Bar + i));
        return true;
    }
    const ParamFileSection *section = FindParamFileSection(key);
    if (!section || ver < section->SinceVersion)
        return false;
    seen_.insert(section->Keyword);
    sectionFlag_ = section->Flag;
    if (key == "TUNING" && ver < 89)
        ReadOldTuning();
    else
        ReadSection(*section);
    return true;
}

void ParamFileReader::ShowSlot(const LanguageState &language, int slot)
{
    platform::ShowMessage(language.MessageSlots[static_cast<std::size_t>(slot)],
                          language.MessageSlots[msg::Title].trimmed());
}

void ParamFileReader::Run(int page, bool messages, const LanguageState &language)
{
    SelectDefaultPages(set_, page);
    set_.FileVersion = 0;

    // Key search: the first accepted format key starts the reading.
    for (std::string_view t = in_.ReadToken(); !t.empty(); t = in_.ReadToken()) {
        if (t != "MARVOLEN_KEY")
            continue;
        int version = 0;
        const bool haveVersion = in_.ReadInt(&version);
        if (haveVersion && version == 90) {
            set_.FileVersion = 90;
            break;
        }
        if (haveVersion && (version == 63 || version == 78 || version == 84 || version == 89)) {
            if (messages)
                ShowSlot(language, msg::OlderFileVersion);
            set_.FileVersion = static_cast<uint8_t>(version);
            break;
        }
        if (messages)
            ShowSlot(language, msg::FileVersionMismatch);
    }

    if (set_.FileVersion != 0) {
        while (!done_) {
            const std::string_view t = in_.ReadToken();
            if (t.empty())
                break;
            Section(t, page);  // a token that is no keyword is skipped
            sectionFlag_ = -1;
        }
    }

    // The terminators of the name and the memo hold 0 whatever the image
    // came from.
    set_.Image.SetByte(AdrbBikeNameLast, 0);
    set_.Image.SetByte(AdrbMemoLast, 0);
}

ParamFileCut ParamFileReader::Cut() const
{
    ParamFileCut cut;
    if (Version() == 0)
        return cut;
    cut.BikeRead = bikeRead_;
    // Only what was read for the pages chosen counts (all of them for a
    // whole set, one page's for a page).
    if (endsInFlag_ >= 0 && Flag(static_cast<PageFlag>(endsInFlag_)))
        cut.EndsInPage = PageOfFlag(endsInFlag_);
    // The memo is the last section of a file of the current version: a file
    // that ends before it lacks what it does not hold. Of an older version's
    // end nothing is known.
    if (Version() == kCurrentVersion && seen_.count("MEMO") == 0) {
        for (const auto &[keyword, flag] : CurrentVersionSections()) {
            if (seen_.count(keyword) != 0 || !Flag(static_cast<PageFlag>(flag)))
                continue;
            if (keyword == "MEMO") {
                cut.MemoMissing = true;
                continue;
            }
            const int page = PageOfFlag(flag);
            if (std::find(cut.MissingPages.begin(), cut.MissingPages.end(), page) == cut.MissingPages.end())
                cut.MissingPages.push_back(page);
        }
    }
    return cut;
}

} // namespace

int PageOfFlag(int pageFlag)
{
    switch (pageFlag) {
    case PfBike: return 0;
    case PfAdvance: return 1;
    case PfInjMap1:
    case PfInjMap2:
    case PfCompMap: return 2;
    case PfInjPosition: return 3;
    case PfCorrections: return 4;
    case PfSensors: return 5;
    case PfServo: return 6;
    case PfPowerOut: return 7;
    case PfRace: return 8;
    case PfGear: return 9;
    case PfIdle: return 10;
    case PfN2O: return 11;
    case PfTuning: return 12;
    case PfMonitor: return 13;
    case PfTest: return 14;
    default: return -1;
    }
}

void ReadParamFile(ParamSet &set, int page, bool messages, std::string_view content,
                   const LanguageState &language, ParamFileCut *cut)
{
    ParamFileReader reader(set, content);
    reader.Run(page, messages, language);
    if (cut)
        *cut = reader.Cut();
}

bool LoadParamFileBytes(const QString &path, QByteArray *content, QString *error)
{
    QByteArray bytes;
    platform::FileError fault;
    if (platform::ReadUserFile(path, kMaxParamFileSize, &bytes, &fault) != platform::ReadResult::Read) {
        if (error)
            *error = ReasonText(why::kCannotOpen).arg(QDir::toNativeSeparators(path), FileErrorText(fault));
        return false;
    }
    if (content)
        *content = std::move(bytes);
    if (error)
        error->clear();
    return true;
}

bool ReadParamFileAt(ParamSet &set, const QString &path, int page, bool messages,
                     const LanguageState &language, QString *error)
{
    QByteArray bytes;
    if (!LoadParamFileBytes(path, &bytes, error))
        return false;
    ReadParamFile(set, page, messages, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  language);
    return true;
}
