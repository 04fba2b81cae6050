// Reading a parameter file into the device image: the whole set (page -1) or
// only the sections of one page (0..14), chosen by the page flags that the
// defaults share. Format versions 90 (current), 89, 84, 78 and 63 are read;
// older versions lack some values or hold them in another layout. Values are
// stored as read, without clamping.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

struct ParamSet;
struct LanguageState;

// Larger files are refused: a parameter file is a few kilobytes.
inline constexpr qint64 kMaxParamFileSize = 4 * 1024 * 1024;

// Reads the file's bytes into the set. After the call set.FileVersion holds
// the accepted format version, or 0 when the file held no accepted key (then
// nothing was read). With messages on, an older version shows message slot
// 28 and every version key that is not accepted shows slot 29.
void ReadParamFile(ParamSet &set, int page, bool messages, std::string_view content,
                   const LanguageState &language);

// Reads the whole file at path (platform::ReadUserFile): a file that is no
// regular file or is larger than kMaxParamFileSize is refused. Returns false
// with "Cannot open <path>: <reason>" in *error when the file is not read.
bool LoadParamFileBytes(const QString &path, QByteArray *content, QString *error);

// LoadParamFileBytes, then ReadParamFile. Returns false (and reads nothing)
// when the file cannot be read; the caller shows its message then.
bool ReadParamFileAt(ParamSet &set, const QString &path, int page, bool messages,
                     const LanguageState &language, QString *error);
