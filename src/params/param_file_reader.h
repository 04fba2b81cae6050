// Reading a parameter file into the device image: the whole set (page -1) or
// only the sections of one page (0..14), chosen by the page flags that the
// defaults share. Format versions 90 (current), 89, 84, 78 and 63 are read;
// older versions lack some values or hold them in another layout. Values are
// stored as read, without clamping.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

struct ParamSet;
struct LanguageState;

// Larger files are refused: a parameter file is a few kilobytes.
inline constexpr qint64 kMaxParamFileSize = 4 * 1024 * 1024;

// How a file that ends before all that its format version holds ends, for
// the pages that were read (their page flags). A file of version 90 holds
// every section this program writes, from BIKE to MEMO; of a file of an
// older version only a section that stops in the middle of its values is
// known to be cut.
struct ParamFileCut {
    // The page (PageIndex) whose values the file ends in the middle of; -1
    // when it ends between sections (or is not cut).
    int EndsInPage = -1;
    // The pages whose values the file lacks (sections it does not hold),
    // each once, in the order the file would hold them.
    std::vector<int> MissingPages;
    // The file lacks the memo of the Bike page.
    bool MemoMissing = false;
    // A BIKE section was read: what the file lacks holds the bike's defaults;
    // else it keeps the values of the set that was shown.
    bool BikeRead = false;

    bool IsCut() const { return EndsInPage >= 0 || !MissingPages.empty() || MemoMissing; }
};

// The page (PageIndex) that shows the values of a page flag.
int PageOfFlag(int pageFlag);

// Reads the file's bytes into the set. After the call set.FileVersion holds
// the accepted format version, or 0 when the file held no accepted key (then
// nothing was read). With messages on, an older version shows message slot
// 28 and every version key that is not accepted shows slot 29. A file that
// ends early is read as far as it goes; *cut (when given) says how it ends.
void ReadParamFile(ParamSet &set, int page, bool messages, std::string_view content,
                   const LanguageState &language, ParamFileCut *cut = nullptr);

// Reads the whole file at path (platform::ReadUserFile): a file that is no
// regular file or is larger than kMaxParamFileSize is refused. Returns false
// with "Cannot open <path>: <reason>" in *error when the file is not read.
bool LoadParamFileBytes(const QString &path, QByteArray *content, QString *error);

// LoadParamFileBytes, then ReadParamFile. Returns false (and reads nothing)
// when the file cannot be read; the caller shows its message then.
bool ReadParamFileAt(ParamSet &set, const QString &path, int page, bool messages,
                     const LanguageState &language, QString *error);
