// Windows-1250, the 8-bit code page of every text in files, frames and the
// device image. Everything inside the program is QString; conversion happens
// here and only here.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One byte to its character. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so that decoding never fails.
char16_t Cp1250ToUnicode(uint8_t byte);

// One character to its byte; characters the code page lacks become '?'.
uint8_t UnicodeToCp1250(char16_t ch);

QString FromCp1250(std::string_view bytes);
QString FromCp1250(const QByteArray &bytes);
QByteArray ToCp1250(const QString &text);
std::string ToCp1250String(const QString &text);

// Length of a text in Windows-1250 bytes (one byte per UTF-16 unit that the
// code page can hold; every other character counts as its '?').
int Cp1250Length(const QString &text);

} // namespace platform
